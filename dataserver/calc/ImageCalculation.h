#pragma once
// CImageCalculation: one image operation as a background job of its
// destination window: the 13-word source description, the operation kind
// (ImageOperationKind.h), the operation's parameter set (a copy of whichever
// set or record the kind takes; a kind without one uses its stored
// defaults), data handed over with it (the clipboard's bitmap of a paste)
// and the result's name. The launcher fills it and launches it with the
// stores it works on; the registered calculation engine checks the sources,
// names, sizes and calibrates the destination in Launch and computes in Run.
//
// Owner: reference counted (CWorkerThread): the launcher's reference, the
// destination window's job list and the running thread. The job holds a use
// of each store from Launch until its run has ended (or the launch failed),
// so a source window closed meanwhile leaves its data to the job.
// Threads: filled and launched on the main thread; Run on the job's thread;
// the progress and stop members from any thread.
#include <any>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/calc/CalculationDescriptor.h"
#include "dataserver/calc/ImageOperationKind.h"
#include "dataserver/foundation/JobThread.h"

class CImageDataStore;
class CImageCalculation;

// The stores of one calculation: the destination's main store, the
// sources' (null when not given), the sources' titles, the session's
// temporary folder and whether image data may be kept on disk.
struct CalculationStores {
  CImageDataStore* destination = nullptr;
  CImageDataStore* source1 = nullptr;
  CImageDataStore* source2 = nullptr;
  std::string source1Name;
  std::string source2Name;
  std::string temporaryFolder;
  BOOL diskMode = FALSE;
};

// What computes the operations. One per process, registered by the engine.
class IImageCalculationEngine {
 public:
  virtual ~IImageCalculationEngine() = default;
  // Checks the operands, names, shapes and calibrates the destination and
  // creates the job's thread suspended; FALSE after reporting.
  virtual BOOL Prepare(CImageCalculation& job, const CalculationStores& stores) = 0;
  // On the job's thread: computes into the prepared destination; 1 when
  // done or stopped, 0 when it failed (reported).
  virtual DWORD Run(CImageCalculation& job) = 0;
  // The body of a job of its own (operations 18 and 21, whose jobs run
  // another engine's job): the plain job's Run ends those kinds with 0.
  virtual DWORD RunOwnJob(CImageCalculation& job) { return Run(job); }
};
// The previous engine.
IImageCalculationEngine* SetImageCalculationEngine(IImageCalculationEngine* engine);
IImageCalculationEngine* GetImageCalculationEngine();

inline constexpr DWORD kMsgCalculationUnavailable = 0x080013ECu;  // "Image calculations are not available."

class CImageCalculation : public CJobThread {
 public:
  CImageCalculation() { SetName("Calculating"); }

  CCalculationDescriptor& Description() { return m_description; }
  const CCalculationDescriptor& Description() const { return m_description; }
  // The operation kind (ImageOperationKind); a copy (8) until set.
  int GetCode() const { return m_code; }
  void SetCode(int code) { m_code = code; }
  const std::string& GetResultName() const { return m_resultName; }
  void SetResultName(std::string name) { m_resultName = std::move(name); }

  // The kind's fixed texts (ImageOperationKind.h).
  UINT GetTitleId() const { return TextsOfOperation(m_code).title; }
  UINT GetProgressTextId() const { return TextsOfOperation(m_code).progress; }
  UINT GetInvalidParameterMessageId() const { return TextsOfOperation(m_code).invalidParameter; }
  UINT GetCannotStartMessageId() const { return TextsOfOperation(m_code).cannotStart; }
  const char* GetResultSuffix() const { return TextsOfOperation(m_code).suffix; }
  // The result name from a title (string id, 0 for none) and the source
  // names: "title - first , second", "first" without a title, "title -
  // Preview" for a preview, the title alone without names. FALSE (reported)
  // when memory runs out.
  BOOL BuildResultName(UINT titleId, const char* first, const char* second);

  // A copy of the operation's set; Parameters<Set>() is null for another type.
  template <class Set>
  void SetParameters(const Set& set) {
    m_parameters = set;
  }
  template <class Set>
  const Set* Parameters() const {
    return std::any_cast<Set>(&m_parameters);
  }
  const std::any& AnyParameters() const { return m_parameters; }
  // Data handed over with the job (the clipboard's packed bitmap for a paste).
  std::vector<BYTE> m_sourceData;

  // The engine's Prepare; FALSE (reported) without an engine. On failure the
  // job lets go of the stores and its result name is empty.
  BOOL Launch(const CalculationStores& stores);
  BOOL Prepare(const CalculationStores& stores) { return Launch(stores); }
  const CalculationStores& GetStores() const { return m_stores; }

  // Progress and stop while a job of another kind (the deconvolution, the
  // render series) works on this job's thread: the progress, its text and
  // a stop request go to that job. Set and cleared by the engine around it.
  void SetDelegate(CProgressThread* job);
  double GetProgress() const override;
  BOOL GetProgressText(CSafeString& text) const override;
  BOOL GetProgressText(char* text, int size) override;
  BOOL RequestStop() override;

  // What the destination's views follow: TRUE once for each finished line
  // or plane since the last call, and where the job stands (the plane and
  // time point written last, as whole frames).
  void NoteNewData(LONG plane, LONG time);
  // Whether the run should give up the rest of its time slice after the
  // line it has just written: after every kYieldLines lines, so that a run
  // of short lines does not spend itself in the scheduler.
  static constexpr int kYieldLines = 32;
  bool YieldDue() {
    if (++m_sinceYield < kYieldLines) return false;
    m_sinceYield = 0;
    return true;
  }
  BOOL TakeNewData() override { return m_newData.exchange(false) ? TRUE : FALSE; }
  BOOL GetScanProgress(ScanProgressReport* report) override;

 protected:
  ~CImageCalculation() override;
  DWORD Run() override;
  void OnRunEnd() override;

 private:
  void HoldStores(const CalculationStores& stores);
  void ReleaseStores();

  CCalculationDescriptor m_description;
  std::any m_parameters;
  int m_code = eOpCopy;
  std::string m_resultName;
  CalculationStores m_stores;  // each store with a use of the job's
  IImageCalculationEngine* m_engine = nullptr;  // the engine that prepared the job
  friend class CInnerJobCalculation;
  mutable std::mutex m_delegateLock;
  CProgressThread* m_delegate = nullptr;
  int m_sinceYield = 0;  // the job's thread's only
  std::atomic<bool> m_newData{false};
  std::atomic<LONG> m_framesDone{0};
  std::atomic<LONG> m_framePlane{0}, m_frameTime{0};
};

// The job of the 3D reconstruction (18) and of the deconvolution (21): its
// Run is the engine's RunOwnJob in place of the plain job's Run.
class CInnerJobCalculation : public CImageCalculation {
 protected:
  DWORD Run() override;
};

// A new job for the operation kind: CInnerJobCalculation for 18 and 21, a
// plain job for the others; null when memory runs out.
CImageCalculation* NewImageCalculation(int kind);
