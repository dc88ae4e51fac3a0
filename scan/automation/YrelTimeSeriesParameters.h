#pragma once
// CYrelTimeSeriesParameters: the time-series part of one parameter set:
// series start, markers, timers, bleach entries and time stages. Attached
// writable to the requested set it is the plain object; attached read-only
// to the current set it is the "Running" one.
//
// Owner: the scan controller, which keeps one of each for its life (made by
// Create, reference counted). Threads: see CParameterObjectBase.
#include <atomic>

#include "interfaces/scan/TimeSeriesParameters.h"
#include "platform/atl/IDispatchImpl.h"
#include "scan/automation/ParameterObjectBase.h"

class CYrelTimeSeriesParameters final : public IDispatchImpl<IYrelRunningTimeSeriesParameters>,
                                        public CParameterObjectBase {
 public:
  static CYrelTimeSeriesParameters* Create(IUnknown* controller);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  // Stops handing interfaces on to the controller (it is going).
  void ForgetController() { controller_ = nullptr; }
  YREL_DISP_OVERRIDES(IYRELTIMESERIESPARAMETERS_MEMBERS)

 private:
  explicit CYrelTimeSeriesParameters(IUnknown* controller) : controller_(controller) {}
  ~CYrelTimeSeriesParameters() = default;

  std::atomic<ULONG> references_{1};
  IUnknown* controller_;
};
