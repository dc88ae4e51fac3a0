#include "uiroot/framework/AutomationLinks.h"

namespace frontis {

namespace {

template <class I>
void Keep(I*& held, I* given) {
  if (given) given->AddRef();
  if (held) held->Release();
  held = given;
}

template <class I>
void Drop(I*& held) {
  if (held) held->Release();
  held = nullptr;
}

}  // namespace

CAutomationLinks::~CAutomationLinks() { ReleaseAutomationObjects(); }

void CAutomationLinks::ReleaseAutomationObjects() {
  Drop(scanControl_);
  Drop(hardware_);
  Drop(recording_);
  Drop(options_);
  Drop(constants_);
  Drop(info_);
  Drop(tools_);
  Drop(fcs_);
  Drop(kqv_);
  Drop(application_);
}

HRESULT CAutomationLinks::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools,
                                               IKqvInfo* info, IKqvConstants* constants, IDispatch* options) {
  Keep(application_, application);
  Keep(kqv_, kqv);
  Keep(fcs_, fcs);
  Keep(tools_, tools);
  Keep(info_, info);
  Keep(constants_, constants);
  Keep(options_, options);
  Drop(recording_);
  Drop(hardware_);
  Drop(scanControl_);
  if (!kqv_) return E_POINTER;
  HRESULT hr = kqv_->DarvoRecording(&recording_);
  if (FAILED(hr)) return hr;
  hr = kqv_->Hardware(&hardware_);
  if (FAILED(hr)) return hr;
  if (!hardware_) return S_FALSE;
  return hardware_->KetraScancontrol(&scanControl_);
}

}  // namespace frontis
