/*
 * Keeps one error object per thread and moves it from the failing member to its caller.
 * ReportError creates an object, fills it through ICreateErrorInfo and stores its IErrorInfo side
 * in a thread-local slot, which owns one reference. GetErrorInfo empties that slot and gives the
 * reference away, so an error can be fetched once, and on the thread that set it.
 */
#include "platform/com/ErrorInfo.h"

#include <atomic>

namespace {

// The error object: written once by the failing member, then read.
class ErrorObject final : public IErrorInfo, public ICreateErrorInfo {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown is answered through the IErrorInfo base, since both bases derive from it and COM
    // identity needs the same pointer every time.
    if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
      *object = static_cast<IErrorInfo*>(this);
    } else if (riid == IID_ICreateErrorInfo) {
      *object = static_cast<ICreateErrorInfo*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because refs_ is gone after delete.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  STDMETHODIMP GetGUID(GUID* guid) override { return guid ? (*guid = guid_, S_OK) : E_INVALIDARG; }
  STDMETHODIMP GetSource(BSTR* text) override { return Copy(source_, text); }
  STDMETHODIMP GetDescription(BSTR* text) override { return Copy(description_, text); }
  STDMETHODIMP GetHelpFile(BSTR* text) override { return Copy(helpFile_, text); }
  STDMETHODIMP GetHelpContext(DWORD* context) override {
    return context ? (*context = helpContext_, S_OK) : E_INVALIDARG;
  }

  STDMETHODIMP SetGUID(REFGUID guid) override { return guid_ = guid, S_OK; }
  STDMETHODIMP SetSource(LPOLESTR text) override { return Store(&source_, text); }
  STDMETHODIMP SetDescription(LPOLESTR text) override { return Store(&description_, text); }
  STDMETHODIMP SetHelpFile(LPOLESTR text) override { return Store(&helpFile_, text); }
  STDMETHODIMP SetHelpContext(DWORD context) override { return helpContext_ = context, S_OK; }

 private:
  ~ErrorObject() {
    SysFreeString(source_);
    SysFreeString(description_);
    SysFreeString(helpFile_);
  }
  // The caller gets a string of its own to free. Copying by length keeps embedded zeros, and a
  // text that was never set comes back as null with S_OK.
  static HRESULT Copy(BSTR from, BSTR* to) {
    if (!to) return E_INVALIDARG;
    *to = from ? SysAllocStringLen(from, SysStringLen(from)) : nullptr;
    return (from && !*to) ? E_OUTOFMEMORY : S_OK;
  }
  // Null text counts as success whatever SysReAllocString returns; only a failed copy of real text
  // is E_OUTOFMEMORY.
  static HRESULT Store(BSTR* to, LPOLESTR text) { return SysReAllocString(to, text) || !text ? S_OK : E_OUTOFMEMORY; }

  // Starts at 1, the reference that CreateErrorInfo hands to its caller.
  std::atomic<ULONG> refs_{1};
  GUID guid_ = GUID_NULL;
  BSTR source_ = nullptr;
  BSTR description_ = nullptr;
  BSTR helpFile_ = nullptr;
  DWORD helpContext_ = 0;
};

// Releases the thread's error object when the thread ends.
struct ThreadError {
  IErrorInfo* info = nullptr;
  ~ThreadError() {
    if (info) info->Release();
  }
};
thread_local ThreadError t_error;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** errorInfo) {
  if (!errorInfo) return E_INVALIDARG;
  *errorInfo = static_cast<ICreateErrorInfo*>(new ErrorObject);
  return S_OK;
}

HRESULT SetErrorInfo(DWORD, IErrorInfo* errorInfo) {
  // AddRef comes before the old object's Release, so setting the object already in the slot cannot
  // destroy it.
  if (errorInfo) errorInfo->AddRef();
  IErrorInfo* previous = t_error.info;
  t_error.info = errorInfo;
  if (previous) previous->Release();
  return S_OK;
}

HRESULT GetErrorInfo(DWORD, IErrorInfo** errorInfo) {
  if (!errorInfo) return E_INVALIDARG;
  *errorInfo = t_error.info;
  // Cleared without a Release: the slot's reference now belongs to the caller, and a second call
  // returns S_FALSE.
  t_error.info = nullptr;
  return *errorInfo ? S_OK : S_FALSE;
}

namespace yrel::com {
HRESULT ReportError(HRESULT hr, REFGUID iid, const char16_t* source, const char16_t* description) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) return hr;
  create->SetGUID(iid);
  create->SetSource(const_cast<LPOLESTR>(source));
  create->SetDescription(const_cast<LPOLESTR>(description));
  IErrorInfo* info = nullptr;
  // References run 1 from creation, 2 here, 3 once the slot holds it; the two Releases below leave
  // the slot's one.
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    info->Release();
  }
  create->Release();
  return hr;
}
}  // namespace yrel::com
