#pragma once
// CYrelRastrionOptions: the integration-time options of the current user.
// Gets read the registry (they need no set-up); a put stores the value in the
// requested set, applies the scan parameters and then writes the registry.
//
// Owner: the scan controller (made by Create, reference counted). Threads:
// the put takes no lock itself; the apply takes the set-up's.
#include "interfaces/scan/RastrionOptions.h"
#include "scan/automation/ControllerChild.h"
#include "platform/base/CriticalSection.h"
#include "scan/automation/ScanSetupOperations.h"

class CYrelRastrionOptions final : public CControllerChild<IYrelRastrionOptions> {
 public:
  static CYrelRastrionOptions* Create(IUnknown* controller);

  YREL_DISP_OVERRIDES(IYRELRASTRIONOPTIONS_MEMBERS)

  // The set-up to store into and apply (null detaches); lock kept, not taken.
  void Attach(IScanSetupOperations* setup, CRITICAL_SECTION* lock);
  CRITICAL_SECTION* GetLock() const { return lock_; }

 private:
  explicit CYrelRastrionOptions(IUnknown* controller) : CControllerChild<IYrelRastrionOptions>(controller) {}
  ~CYrelRastrionOptions() = default;

  IScanSetupOperations* setup_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
};
