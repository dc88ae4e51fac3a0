#pragma once
// CYrelScanHardwareInfo: the identified scan hardware as the scan engine's
// hardware model holds it, read under the set-up's lock (the engine
// rebuilds the model in place after a device reboot). Stores nothing.
//
// Owner: the scan controller (made by Create, reference counted). Threads:
// any; every member holds the lock while it reads the model.
#include "interfaces/scan/ScanHardwareInfo.h"
#include "scan/automation/ControllerChild.h"
#include "platform/base/CriticalSection.h"
#include "scan/automation/ScanSetupOperations.h"

class CSafeString;

class CYrelScanHardwareInfo final : public CControllerChild<IYrelScanHardwareInfo> {
 public:
  static CYrelScanHardwareInfo* Create(IUnknown* controller);

  YREL_DISP_OVERRIDES(IYRELSCANHARDWAREINFO_MEMBERS)

  // Replaces the three under the lock held before; all null detaches.
  void Attach(IScanSetupOperations* setup, const CScanHardwareModel* model, CRITICAL_SECTION* lock);
  CRITICAL_SECTION* GetLock() const { return lock_; }

 private:
  explicit CYrelScanHardwareInfo(IUnknown* controller) : CControllerChild<IYrelScanHardwareInfo>(controller) {}
  ~CYrelScanHardwareInfo() = default;

  // read(model, out) after the null and model tests, under the lock.
  template <class T, class Read>
  HRESULT Answer(T* out, Read read);
  // A name of the model as a new BSTR; E_OUTOFMEMORY when there is none.
  static HRESULT Name(int ok, const CSafeString& text, BSTR* out);

  IScanSetupOperations* setup_ = nullptr;
  const CScanHardwareModel* model_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
};
