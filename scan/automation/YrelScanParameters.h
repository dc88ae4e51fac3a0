#pragma once
// CYrelScanParameters: the scan-wide settings and the scan regions of one
// parameter set. Attached writable to the requested set it is the plain
// object; attached read-only to the current set it is the "Running" one.
// Each put stores its value (limited where the set's range asks) and applies
// its group.
//
// Owner: the scan controller, which keeps one of each for its life (made by
// Create, reference counted). Threads: see CParameterObjectBase.
#include <atomic>

#include "interfaces/scan/ScanParameters.h"
#include "platform/atl/IDispatchImpl.h"
#include "scan/automation/ParameterObjectBase.h"

class CYrelScanParameters final : public IDispatchImpl<IYrelRunningScanParameters>, public CParameterObjectBase {
 public:
  // A new unattached object with one reference; controller (not counted)
  // answers the interfaces this object does not have.
  static CYrelScanParameters* Create(IUnknown* controller);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  YREL_DISP_OVERRIDES(IYRELSCANPARAMETERS_MEMBERS)

  // Stops handing interfaces on to the controller (it is going).
  void ForgetController() { controller_ = nullptr; }

 private:
  explicit CYrelScanParameters(IUnknown* controller) : controller_(controller) {}
  ~CYrelScanParameters() = default;

  std::atomic<ULONG> references_{1};
  IUnknown* controller_;
};
