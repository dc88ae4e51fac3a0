#pragma once
// CImageCalculation: one image calculation as a background job of its
// destination window: the 13-word source description, the operation's
// parameter set (a copy of whichever set the operation takes), the engine's
// operation code and the result's name. The launcher fills it, prepares it
// with the stores it works on and starts it; the registered calculation
// engine shapes the destination in Prepare and computes in Run.
//
// Owner: reference counted (CWorkerThread): the launcher's reference and the
// destination window's job list. Threads: filled and prepared on the main
// thread; Run on the job's thread.
#include <any>
#include <string>
#include <vector>

#include "dataserver/calc/CalculationDescriptor.h"
#include "dataserver/foundation/JobThread.h"

class CImageDataStore;
class CImageCalculation;

// The stores of one calculation: the destination's main store, the
// sources' (null when not given), the session's temporary folder and
// whether image data may be kept on disk.
struct CalculationStores {
  CImageDataStore* destination = nullptr;
  CImageDataStore* source1 = nullptr;
  CImageDataStore* source2 = nullptr;
  std::string temporaryFolder;
  BOOL diskMode = FALSE;
};

// What computes the operations. One per process, registered by the engine.
class IImageCalculationEngine {
 public:
  virtual ~IImageCalculationEngine() = default;
  // Checks the operands and shapes the destination; FALSE after reporting.
  virtual BOOL Prepare(CImageCalculation& job, const CalculationStores& stores) = 0;
  // On the job's thread: computes into the prepared destination.
  virtual DWORD Run(CImageCalculation& job) = 0;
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
  int GetCode() const { return m_code; }
  void SetCode(int code) { m_code = code; }
  const std::string& GetResultName() const { return m_resultName; }
  void SetResultName(std::string name) { m_resultName = std::move(name); }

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
  // Data handed over with the job (the clipboard's for a paste).
  std::vector<BYTE> m_sourceData;

  // The engine's Prepare; FALSE (reported) without an engine.
  BOOL Prepare(const CalculationStores& stores);
  const CalculationStores& GetStores() const { return m_stores; }

 protected:
  ~CImageCalculation() override = default;
  DWORD Run() override;

 private:
  CCalculationDescriptor m_description;
  std::any m_parameters;
  int m_code = -1;
  std::string m_resultName;
  CalculationStores m_stores;
  IImageCalculationEngine* m_engine = nullptr;  // the engine that prepared the job
};
