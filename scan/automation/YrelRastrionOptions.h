#pragma once
// CYrelRastrionOptions: the integration-time options of the current user.
// Gets read the registry (they need no set-up); a put stores the value in the
// requested set, applies the scan parameters and then writes the registry.
//
// Owner: the scan controller (made by Create, reference counted). Threads:
// the put takes no lock itself; the apply takes the set-up's.
#include <atomic>

#include "interfaces/scan/RastrionOptions.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/base/CriticalSection.h"
#include "scan/automation/ScanSetupOperations.h"

class CYrelRastrionOptions final : public IDispatchImpl<IYrelRastrionOptions> {
 public:
  static CYrelRastrionOptions* Create(IUnknown* controller);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  // Stops handing interfaces on to the controller (it is going).
  void ForgetController() { controller_ = nullptr; }
  YREL_DISP_OVERRIDES(IYRELRASTRIONOPTIONS_MEMBERS)

  // The set-up to store into and apply (null detaches); lock kept, not taken.
  void Attach(IScanSetupOperations* setup, CRITICAL_SECTION* lock);
  CRITICAL_SECTION* GetLock() const { return lock_; }

 private:
  explicit CYrelRastrionOptions(IUnknown* controller) : controller_(controller) {}
  ~CYrelRastrionOptions() = default;

  std::atomic<ULONG> references_{1};
  IUnknown* controller_;
  IScanSetupOperations* setup_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
};
