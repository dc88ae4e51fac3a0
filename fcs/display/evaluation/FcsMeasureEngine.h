#pragma once
// CFcsMeasureEngine: the display server's side of one FCS measurement. The
// start checks the parameters and the auto-save target, chooses or makes
// the document, adds a data set whose result arrays are the shared buffers
// the controller writes, hands the controller the buffers, raw-data and
// moving parameters and starts it, with a fit job that fits each finished
// element. Its thread polls the controller every 150 ms: elements become
// running, then done and queued for the fit; progress and the time left go
// to the views; at the end the root tells its clients.
//
// Owner: reference counted like every job (the document manager's
// reference, released after the start; the thread's own; the document job
// list's). Threads: the start on the main thread; Run on its own thread;
// the fit job on its own below normal priority. The current element (the
// item queue's head), progress and status texts are locked or atomic.
#include <atomic>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/document/FcsMeasureJob.h"

class CFcsFitJob;
class IFcsMeasureHost;
struct IDispatch;

class CFcsMeasureEngine : public CFcsMeasureJob {
 public:
  explicit CFcsMeasureEngine(IFcsMeasureHost* host);
  ~CFcsMeasureEngine() override;

  // The document the measurement fills (null before the start succeeded).
  CFcsDocument* GetMeasuredDocument() const { return m_document; }
  // The result of the thread: 1 when the measurement ended by itself.
  LONG GetRunResult() const { return m_result; }

  BOOL CheckMeasureParameters(CFcsMeasureParameters* parameters);
  BOOL CheckAutoSaveFile(CFcsMeasureParameters* parameters);
  // Makes the directory absolute in place; TRUE when it exists or was made.
  static BOOL CheckAutoSaveDirectory(CSafeString& directory);
  BOOL CanReuseDocument(CFcsDocument* document);

  // The time-left text of the status line: empty below one second.
  static CSafeString TimeLeftText(double seconds);

 protected:
  BOOL StartEngine(CFcsControllerSession* session, CFcsDocument* document, CFcsMeasureParameters* parameters,
                   LONG position, LONG chamber) override;
  DWORD Run() override;

 private:
  BOOL PrepareDocument(CFcsDocument* document, CFcsMeasureParameters* parameters, LONG position, LONG chamber);
  // Marks the elements from..to (linear indices) done and queues their fits.
  void FinishElements(int from, int to);
  void Cleanup(CFcsDocument* created);

  IFcsMeasureHost* const m_host;
  CFcsDocument* m_document = nullptr;
  CFcsFitJob* m_fitJob = nullptr;
  CFcsControllerSession* m_session = nullptr;
  int m_dataSet = -1;
  int m_correlations = 0, m_repeats = 0, m_kinetics = 0, m_positions = 0;
  std::atomic<LONG> m_result{0};
};
