#pragma once
// CFcsRawRecorrelation: correlates a raw photon data file of a measurement
// again, with options chosen afresh (channels, dust filter, thresholds,
// pulse-density integration time, average rule), into one new data set per
// correlation of an empty document: the auto-correlation of each chosen
// channel and, with both, their cross-correlation. The new data sets are
// then fitted by a fit job.
//
// Owner: the open job, one object per raw file (set up, then correlated).
// Threads: the job's, with OLE initialised; the correlator made here stays
// on that thread.
#include <vector>

#include "fcs/display/document/FcsRawDataOptions.h"
#include "platform/base/WinTypes.h"

struct IDEZArezadirid;
class CFcsDocument;
class CFcsMeasureParameters;
class IFcsData;
class IFcsDocumentHost;

class CFcsRawRecorrelation {
 public:
  CFcsRawRecorrelation();
  ~CFcsRawRecorrelation();
  CFcsRawRecorrelation(const CFcsRawRecorrelation&) = delete;
  CFcsRawRecorrelation& operator=(const CFcsRawRecorrelation&) = delete;

  // Keeps the options in the session's current parameters and sets up a
  // correlator; FALSE ends the open job (nothing is shown).
  // A given correlator is used (with a reference) instead of a new one.
  BOOL SetUp(const FcsRawDataOptions& options, CFcsMeasureParameters& current, IDEZArezadirid* correlator = nullptr);
  // Correlates the file into new data sets of data (their indices in made);
  // FALSE when the file cannot be read or a result cannot be taken (the
  // data sets made so far stay, marked complete).
  BOOL Recorrelate(IFcsData& data, const char* path, std::vector<int>& made);
  // Recorrelate, then a fit job on the document for every data set made.
  BOOL RecorrelateRawFile(CFcsDocument* document, const char* path, IFcsDocumentHost* host);
  // The document's raw file correlated again into fresh data, which take
  // the place of the document's only when the whole file was correlated
  // (FALSE leaves its data as they were); then fitted like an opened file.
  // Throws CLowOnMemoryError.
  BOOL ReloadRawFile(CFcsDocument* document, const char* path, IFcsDocumentHost* host);

  // Cut marks of a trace from the cut sections (start, end seconds).
  static void MarkCuts(const double* times, int n, const double* sections, int values, double* marks);

 private:
  void Release();
  BOOL FitDataSets(CFcsDocument* document, const std::vector<int>& made, IFcsDocumentHost* host);

  IDEZArezadirid* m_correlator = nullptr;
  int m_modules = 0;
  int m_firstChannel = 1;
  double m_integrationTime = 2e-4;
  int m_traceSize = 500, m_histogramSize = 500, m_densitySize = 500;
  BOOL m_autoCut = FALSE;
  double m_thresholdHigh = 70, m_thresholdLow = 70;
};
