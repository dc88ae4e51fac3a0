#include "fcs/display/evaluation/FcsApplyToAllFitJob.h"

#include <cstring>

#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsDocument.h"

BOOL CFcsApplyToAllFitJob::RunSingle(int templateG, int templateRepeat) {
  OpenCorrelator();
  IFcsData* data = Data();
  CSafeString name;
  if (!data || !data->GetCorrelationName(templateG, name)) throw new CInternalError(IDS_FCS_FIT_INVALID_PARAMETER);
  // Walks the correlations of the template's name: count gives the number
  // of fits, otherwise each is fitted.
  auto walk = [&](bool count) {
    int n = 0;
    CSafeString other;
    for (int i = 0; data->GetCorrelationName(i, other); ++i) {
      if (std::strcmp(other, name) != 0) continue;
      int set = -1, position = 0, kinetics = 0, correlation = 0;
      int channels = 0, correlations = 0, repeats = 0, kineticSteps = 0, positions = 0;
      if (!data->GetCorrelationLocation(i, set, position, kinetics, correlation) ||
          !data->GetDataSetDimensions(set, channels, correlations, repeats, kineticSteps, positions)) {
        break;
      }
      // The repeats, then the average when there are several.
      for (int j = 0; j <= repeats; ++j) {
        const int repeat = j < repeats ? j : -1;
        if (repeat == -1 && repeats <= 1) break;
        if (!data->IsMeasured(i, repeat)) continue;
        const bool fits = repeat == -1 || !data->GetExcluded(i, repeat);
        if (count) {
          if (fits) ++n;
          continue;
        }
        if (fits && !FitCorrelation(TRUE, TRUE, TRUE, i, repeat, templateG, templateRepeat)) {
          m_allFitted = FALSE;
          return n;
        }
        if (!Items().Push(position, kinetics, repeat, correlation, set)) throw new CLowOnMemoryError();
        AdvanceProgress(1.0);
        if (IsStopped()) return n;
      }
    }
    return n;
  };
  const int n = walk(true);
  if (n > 0) SetProgressStep(1.0 / n);
  walk(false);
  if (Document()) Document()->PostCommandToViews(kFcsCommandFitResults);
  // A failed fit ends the walk; its element's state tells of it, and the
  // run itself still ends as a successful one (AllFitted says which).
  return TRUE;
}
