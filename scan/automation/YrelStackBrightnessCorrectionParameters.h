#pragma once
// CYrelStackBrightnessCorrectionParameters: the stack brightness correction
// positions and first and last detector and attenuator values of one
// parameter set. Attached writable to the requested set it is the plain
// object; attached read-only to the current set it is the "Running" one.
//
// Owner: the scan controller, which keeps one of each for its life (made by
// Create, reference counted). Threads: see CParameterObjectBase.
#include "interfaces/scan/StackBrightnessCorrectionParameters.h"
#include "scan/automation/ControllerChild.h"
#include "scan/automation/ParameterObjectBase.h"

class CYrelStackBrightnessCorrectionParameters final
    : public CControllerChild<IYrelRunningStackBrightnessCorrectionParameters,
                              IYrelStackBrightnessCorrectionParameters>,
      public CParameterObjectBase {
 public:
  // A new unattached object with one reference; controller (not counted)
  // answers the interfaces this object does not have.
  static CYrelStackBrightnessCorrectionParameters* Create(IUnknown* controller);

  YREL_DISP_OVERRIDES(IYRELSTACKBRIGHTNESSCORRECTIONPARAMETERS_MEMBERS)

 private:
  explicit CYrelStackBrightnessCorrectionParameters(IUnknown* controller)
      : CControllerChild<IYrelRunningStackBrightnessCorrectionParameters,
                         IYrelStackBrightnessCorrectionParameters>(controller) {}
  ~CYrelStackBrightnessCorrectionParameters() = default;

  using DetectorField = double (CScanParameterSet::*)(int, int) const;
  using DetectorStore = bool (CScanParameterSet::*)(int, int, double);
  HRESULT GetDetectorValue(LONG track, LONG detector, double* value, DetectorField field) const;
  HRESULT PutDetectorValue(LONG track, LONG detector, double value, DetectorStore store);
  HRESULT GetAttenuatorValue(LONG track, LONG attenuator, double* value, DetectorField field) const;
  HRESULT PutAttenuatorValue(LONG track, LONG attenuator, double value, DetectorStore store);
};
