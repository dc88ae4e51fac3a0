#include "uiroot/framework/MicroscopeLinks.h"

namespace frontis {

namespace {
template <class I>
void Drop(I*& held) {
  if (held) held->Release();
  held = nullptr;
}
}  // namespace

CMicroscopeLinks::~CMicroscopeLinks() { ReleaseController(); }

void CMicroscopeLinks::ReleaseController() {
  Drop(settings_);
  Drop(maintain_);
  Drop(ctl_);
  Drop(info_);
  Drop(controller_);
}

HRESULT CMicroscopeLinks::SetMicroscopeController(IMicroscopeController* controller) {
  ReleaseController();
  if (!controller) return S_OK;
  controller->AddRef();
  controller_ = controller;
  HRESULT hr = controller_->get_MicroscopeInfo(&info_);
  if (FAILED(hr)) return hr;
  hr = controller_->get_MicroscopeCtl(&ctl_);
  if (FAILED(hr)) return hr;
  hr = controller_->get_MicroscopeMaintain(&maintain_);
  if (FAILED(hr)) return hr;
  return controller_->get_MicroscopeSettings(&settings_);
}

}  // namespace frontis
