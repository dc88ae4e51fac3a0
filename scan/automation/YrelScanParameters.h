#pragma once
// CYrelScanParameters: one scan parameter set: the scan-wide settings and
// the scan regions (YrelScanParameters.cpp), the tracks with their lists
// (YrelScanParametersTracks.cpp), the ratios, scanner positions and dump
// (YrelScanParametersRatios.cpp). Attached writable to the requested set it is the plain
// object; attached read-only to the current set it is the "Running" one.
// Each put stores its value (limited where the set's range asks) and applies
// its group.
//
// Owner: the scan controller, which keeps one of each for its life (made by
// Create, reference counted). Threads: see CParameterObjectBase.
#include "interfaces/scan/ScanParameters.h"
#include "scan/automation/ControllerChild.h"
#include "scan/automation/ParameterObjectBase.h"

class CYrelScanParameters final
    : public CControllerChild<IYrelRunningScanParameters, IYrelScanParameters>,
      public CParameterObjectBase {
 public:
  // A new unattached object with one reference; controller (not counted)
  // answers the interfaces this object does not have.
  static CYrelScanParameters* Create(IUnknown* controller);

  YREL_DISP_OVERRIDES(IYRELSCANPARAMETERS_MEMBERS)

 private:
  explicit CYrelScanParameters(IUnknown* controller)
      : CControllerChild<IYrelRunningScanParameters, IYrelScanParameters>(controller) {}
  ~CYrelScanParameters() = default;
};
