/*
 * Refits a correlation's average after one of its repeats is handed in, lists the average as an
 * element and posts the result to the document's views.
 */
#include "fcs/display/evaluation/FcsAverageFitJob.h"

#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsDocument.h"

BOOL CFcsAverageFitJob::RunSingle(int g, int repeat) {
  IFcsData* data = Data();
  // Having nothing to refit counts as success: repeat -1 is the average itself, and an unmeasured
  // or excluded average stays untouched.
  if (repeat < 0 || !data || !data->IsMeasured(g, -1) || data->GetExcluded(g, -1)) return TRUE;
  const int repeats = data->GetRepeatCount(g);
  // With 3 repeats, 0 to 2 go on and 3 returns here.
  if (repeats <= 1 || repeat >= repeats) return TRUE;
  int set = -1, position = 0, kinetics = 0, correlation = 0;
  int channels = 0, correlations = 0, count = 0, kineticSteps = 0, positions = 0;
  if (!data->GetCorrelationLocation(g, set, position, kinetics, correlation) ||
      !data->GetDataSetDimensions(set, channels, correlations, count, kineticSteps, positions)) {
    throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
  }
  OpenCorrelator();
  SetProgressStep(1.0);
  // The refit's own failure is in the records' fit state.
  FitCorrelation(TRUE, TRUE, FALSE, g, -1, g, -1);
  Items().Push(position, kinetics, -1, correlation, set);
  AdvanceProgress(1.0);
  if (Document()) Document()->PostCommandToViews(kFcsCommandFitResults);
  return TRUE;
}
