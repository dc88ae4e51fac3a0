/*
 * Holds a stand controller together with the sub-objects fetched from it, and releases them as one
 * set when the controller is replaced or the object is destroyed.
 */
#include "uiroot/framework/MicroscopeLinks.h"

#include "uiroot/framework/HeldInterface.h"

namespace frontis {

CMicroscopeLinks::~CMicroscopeLinks() { ReleaseController(); }

void CMicroscopeLinks::ReleaseController() {
  ReleaseHeld(settings_);
  ReleaseHeld(maintain_);
  ReleaseHeld(ctl_);
  ReleaseHeld(info_);
  ReleaseHeld(controller_);
}

HRESULT CMicroscopeLinks::SetMicroscopeController(IMicroscopeController* controller) {
  ReleaseController();
  if (!controller) return S_OK;
  controller->AddRef();
  controller_ = controller;
  HRESULT hr = controller_->get_MicroscopeInfo(&info_);
  // On a failure the controller and the objects fetched so far stay held; the remaining pointers
  // are null.
  if (FAILED(hr)) return hr;
  hr = controller_->get_MicroscopeCtl(&ctl_);
  if (FAILED(hr)) return hr;
  hr = controller_->get_MicroscopeMaintain(&maintain_);
  if (FAILED(hr)) return hr;
  return controller_->get_MicroscopeSettings(&settings_);
}

}  // namespace frontis
