#pragma once
// CYrelStackBrightnessCorrectionParameters: the stack brightness correction
// positions and first and last detector and attenuator values of one
// parameter set. Attached writable to the requested set it is the plain
// object; attached read-only to the current set it is the "Running" one.
//
// Owner: the scan controller, which keeps one of each for its life (made by
// Create, reference counted). Threads: see CParameterObjectBase.
#include <atomic>

#include "interfaces/scan/StackBrightnessCorrectionParameters.h"
#include "platform/atl/IDispatchImpl.h"
#include "scan/automation/ParameterObjectBase.h"

class CYrelStackBrightnessCorrectionParameters final
    : public IDispatchImpl<IYrelRunningStackBrightnessCorrectionParameters>,
      public CParameterObjectBase {
 public:
  // A new unattached object with one reference; controller (not counted)
  // answers the interfaces this object does not have.
  static CYrelStackBrightnessCorrectionParameters* Create(IUnknown* controller);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  // Stops handing interfaces on to the controller (it is going).
  void ForgetController() { controller_ = nullptr; }
  YREL_DISP_OVERRIDES(IYRELSTACKBRIGHTNESSCORRECTIONPARAMETERS_MEMBERS)

 private:
  explicit CYrelStackBrightnessCorrectionParameters(IUnknown* controller) : controller_(controller) {}
  ~CYrelStackBrightnessCorrectionParameters() = default;

  using DetectorField = double (CScanParameterSet::*)(int, int) const;
  using DetectorStore = bool (CScanParameterSet::*)(int, int, double);
  HRESULT GetDetectorValue(LONG track, LONG detector, double* value, DetectorField field) const;
  HRESULT PutDetectorValue(LONG track, LONG detector, double value, DetectorStore store);
  HRESULT GetAttenuatorValue(LONG track, LONG attenuator, double* value, DetectorField field) const;
  HRESULT PutAttenuatorValue(LONG track, LONG attenuator, double value, DetectorStore store);

  std::atomic<ULONG> references_{1};
  IUnknown* controller_;
};
