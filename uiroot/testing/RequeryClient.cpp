#include "uiroot/testing/RequeryClient.h"

#include "platform/com/Bstr.h"

namespace frontis::testing {

CRequeryClient::CRequeryClient(IYrelCommandDistributor* distributor) : distributor_(distributor) {
  if (distributor_) distributor_->AddRef();
}

CRequeryClient::~CRequeryClient() {
  if (!distributor_) return;
  for (const auto& [name, handle] : handles_) distributor_->UnregisterCommandClient(handle, this);
  distributor_->Release();
}

STDMETHODIMP CRequeryClient::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IYrelCommandClient) {
    *out = static_cast<IYrelCommandClient*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CRequeryClient::SetCommandDistributor(IYrelCommandDistributor*) { return S_OK; }

HRESULT CRequeryClient::Bind(const std::string& name) {
  BSTR text = yrel::com::BstrFromUtf8(name);
  LONG handle = 0;
  const HRESULT hr = distributor_->RegisterCommandClient(text, this, &handle);
  SysFreeString(text);
  if (FAILED(hr)) return hr;
  handles_[name] = handle;
  Read(handle);
  return hr;
}

const CRequeryClient::View& CRequeryClient::Of(const std::string& name) const {
  static const View none;
  const auto handle = handles_.find(name);
  if (handle == handles_.end()) return none;
  const auto view = views_.find(handle->second);
  return view == views_.end() ? none : view->second;
}

void CRequeryClient::ReadAll() {
  for (const auto& [name, handle] : handles_) Read(handle);
}

void CRequeryClient::Read(LONG handle) {
  View& view = views_[handle];
  VARIANT_BOOL flag = 0;
  view.visibleResult = distributor_->IsVisible(handle, &flag);
  view.visible = flag != 0;
  flag = 0;
  view.enabledResult = distributor_->IsEnabled(handle, &flag);
  view.enabled = flag != 0;
  flag = 0;
  view.checkedResult = distributor_->IsChecked(handle, &flag);
  view.checked = flag != 0;
  view.longResult = distributor_->GetLongValue(handle, &view.longValue);
  view.doubleResult = distributor_->GetDoubleValue(handle, &view.doubleValue);
  BSTR text = nullptr;
  view.stringResult = distributor_->GetStringValue(handle, &text);
  view.text = text ? yrel::com::BstrToUtf8(text) : "";
  SysFreeString(text);
  LONG size = 0;
  view.list.clear();
  view.listResult = distributor_->GetListSize(handle, &size);
  for (LONG i = 0; SUCCEEDED(view.listResult) && i < size; ++i) {
    BSTR entry = nullptr;
    if (SUCCEEDED(distributor_->GetListString(handle, i, &entry))) view.list.push_back(yrel::com::BstrToUtf8(entry));
    SysFreeString(entry);
  }
}

STDMETHODIMP CRequeryClient::OnCommandChanged(LONG lHandle) {
  ++views_[lHandle].notices;
  Read(lHandle);
  return S_OK;
}

STDMETHODIMP CRequeryClient::OnCommandListChanged(LONG lHandle) {
  ++views_[lHandle].notices;
  Read(lHandle);
  return S_OK;
}

}  // namespace frontis::testing
