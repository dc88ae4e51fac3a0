#pragma once
// CFcsFitJob: fits the diffusion model to a document's correlation curves
// through its own correlator component (ICorrFit), on its own thread.
// Queue mode (0): the measurement engine queues every finished element;
// each is fitted into its fit record (which writes the design record too),
// auto-saved after the last correlation of its point and auto-printed. Single run (1):
// one element fitted with its design settings; the kinds deriving from it
// fit every correlation of a name (Apply to all) or refit an average.
//
// The correlator's units: lag, diffusion and triplet times go over as
// milliseconds (stored seconds x 1000); the chi value comes back scaled by
// 1000 for storing.
//
// Owner: reference counted like every job: its creator's reference, the
// thread's own and the document job list's. Threads: Setup on the main
// thread; EnqueueFit and EndOfQueue from the engine's polling thread;
// RequestStop from any thread (it stops a running fit under the job's
// lock, which also guards the ICorrFit pointer); the rest on the job's own.
#include <atomic>
#include <mutex>

#include "fcs/display/data/WorkQueue.h"
#include "fcs/display/document/FcsJob.h"
#include "fcs/display/files/FcsDataFile.h"

struct ICorrFit;
class CFcsDocument;
class CFcsMeasureParameters;
class IFcsData;
class IFcsDocumentHost;
struct FcsFitParameters;

inline constexpr int kFcsFitQueueMode = 0;
inline constexpr int kFcsFitSingleRun = 1;

class CFcsFitJob : public CFcsJob {
 public:
  CFcsFitJob();
  ~CFcsFitJob() override;

  // Attaches the job to the document and starts its thread; FALSE after
  // the report.
  BOOL Setup(IFcsDocumentHost* root, CFcsDocument* document, int mode, int first, int second);
  BOOL EnqueueFit(LONG position, LONG kinetic, LONG repeat, LONG correlation, LONG dataSet);
  void EndOfQueue();
  BOOL RequestStop() override;

  // Fits the curve of (g, repeat) with the settings of (templateG,
  // templateRepeat) (design record when readDesign, else fit record) and
  // writes the results to the records chosen. TRUE when fitted or when
  // every parameter is fixed.
  BOOL FitCorrelation(BOOL writeDesign, BOOL writeFit, BOOL readDesign, int g, int repeat, int templateG,
                      int templateRepeat);
  BOOL AppendAutoSavePoint(LONG position, LONG kinetic, LONG repeat, LONG dataSet);
  BOOL MakeAutoSaveFileName(CSafeString& name);

  // Copies the design results of (g, repeat) into the method's correlation
  // entry of the same channels; throws CFcsException pointers.
  static BOOL WriteFitParametersToMethod(CFcsMeasureParameters* parameters, IFcsData* data, int g, int repeat);

  // Fits before the job runs on a thread of its own (tests, the kinds).
  BOOL OpenCorrelator();
  void CloseCorrelator();
  void UseDocumentForTesting(CFcsDocument* document) { m_document = document; }
  // A fit object in place of the correlator's (a reference is taken).
  void UseFitForTesting(ICorrFit* fit);
  BOOL IsNormalEnd() const { return m_normalEnd; }

 protected:
  DWORD Run() override;
  // The single run of the kind: Fit for this class.
  virtual BOOL RunSingle(int first, int second);
  IFcsData* Data() const;
  CFcsDocument* Document() const { return m_document; }
  BOOL IsStopped() const { return m_stop.load(); }
  // The common end of every run: stop and forget the document when the run
  // failed, release the correlator.
  void EndRun(BOOL success);

 private:
  BOOL RunQueue();
  BOOL TakeRequest(FcsElement& request);
  // The print run of a measurement: a PDF file beside the auto-save file,
  // opened only when the run's auto-print mode is not 0, one page per
  // element. Each FALSE after "Auto print failed.".
  BOOL BeginAutoPrint(int g);
  BOOL AutoPrintElement(int g, int repeat);
  BOOL EndAutoPrint(int g);
  // The element's auto-print mode; throws when g has no parameters.
  LONG AutoPrintModeOf(int g);

  int m_first = -1, m_second = -1;
  CFcsDocument* m_document = nullptr;
  ICorrFit* m_fit = nullptr;  // guarded by m_lock
  int m_mode = kFcsFitQueueMode;
  std::atomic<bool> m_stop{false};
  CFcsWorkQueue m_requests;
  std::atomic<bool> m_endOfQueue{false};
  std::atomic<bool> m_normalEnd{false};
  bool m_oleInitialised = false;
  void* m_correlator = nullptr;  // IDEZArezadirid*
  CFcsDataFile m_autoSave;       // remembers the archive's block depth between points
  mutable std::mutex m_lock;
};
