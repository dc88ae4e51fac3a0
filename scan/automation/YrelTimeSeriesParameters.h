#pragma once
// CYrelTimeSeriesParameters: the time-series part of one parameter set:
// series start, markers, timers, bleach entries and time stages. Attached
// writable to the requested set it is the plain object; attached read-only
// to the current set it is the "Running" one.
//
// Owner: the scan controller, which keeps one of each for its life (made by
// Create, reference counted). Threads: see CParameterObjectBase.
#include "interfaces/scan/TimeSeriesParameters.h"
#include "scan/automation/ControllerChild.h"
#include "scan/automation/ParameterObjectBase.h"

class CYrelTimeSeriesParameters final
    : public CControllerChild<IYrelRunningTimeSeriesParameters, IYrelTimeSeriesParameters>,
      public CParameterObjectBase {
 public:
  static CYrelTimeSeriesParameters* Create(IUnknown* controller);

  YREL_DISP_OVERRIDES(IYRELTIMESERIESPARAMETERS_MEMBERS)

 private:
  explicit CYrelTimeSeriesParameters(IUnknown* controller)
      : CControllerChild<IYrelRunningTimeSeriesParameters, IYrelTimeSeriesParameters>(controller) {}
  ~CYrelTimeSeriesParameters() = default;
};
