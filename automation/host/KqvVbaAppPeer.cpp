// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/KqvVbaAppPeer.h"
#include "platform/vba/Apc.h"

STDMETHODIMP CKqvVbaAppPeer::get_VBE(IDispatch** value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  if (!app->GetEngine()) return E_FAIL;
  return app->GetEngine()->get_VBE(value);
}

STDMETHODIMP CKqvVbaAppPeer::get_Kqv7(IKqv** value) {
  if (!value) return E_INVALIDARG;
  if (*value) (*value)->Release();
  *value = nullptr;
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  IDispatch* root = app->GetRootDispatch();
  if (!root) return S_OK;
  root->QueryInterface(IID_IKqv, reinterpret_cast<void**>(value));  // a root without IKqv hands out none
  root->Release();
  return S_OK;
}
