#include "uiroot/framework/AutomationLinks.h"

#include "uiroot/framework/HeldInterface.h"

namespace frontis {

CAutomationLinks::~CAutomationLinks() { ReleaseAutomationObjects(); }

void CAutomationLinks::ReleaseAutomationObjects() {
  ReleaseHeld(scanControl_);
  ReleaseHeld(hardware_);
  ReleaseHeld(recording_);
  ReleaseHeld(options_);
  ReleaseHeld(constants_);
  ReleaseHeld(info_);
  ReleaseHeld(tools_);
  ReleaseHeld(fcs_);
  ReleaseHeld(kqv_);
  ReleaseHeld(application_);
}

HRESULT CAutomationLinks::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools,
                                               IKqvInfo* info, IKqvConstants* constants, IDispatch* options) {
  KeepHeld(application_, application);
  KeepHeld(kqv_, kqv);
  KeepHeld(fcs_, fcs);
  KeepHeld(tools_, tools);
  KeepHeld(info_, info);
  KeepHeld(constants_, constants);
  KeepHeld(options_, options);
  ReleaseHeld(recording_);
  ReleaseHeld(hardware_);
  ReleaseHeld(scanControl_);
  if (!kqv_) return E_POINTER;
  HRESULT hr = kqv_->DarvoRecording(&recording_);
  if (FAILED(hr)) return hr;
  hr = kqv_->Hardware(&hardware_);
  if (FAILED(hr)) return hr;
  if (!hardware_) return S_FALSE;
  return hardware_->KetraScancontrol(&scanControl_);
}

}  // namespace frontis
