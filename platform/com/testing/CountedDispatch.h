#pragma once
// An IDispatch for tests that only needs to exist: it counts its references
// without ever deleting itself, answers IUnknown, IDispatch and one more
// interface of the test's, and takes every call.
#include "platform/com/Dispatch.h"

namespace yrel::com::testing {

class CountedDispatch : public IDispatch {
 public:
  explicit CountedDispatch(const IID& also = IID_IDispatch) : also_(also) {}
  virtual ~CountedDispatch() = default;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IDispatch || iid == also_) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }

  ULONG refs = 1;

 private:
  IID also_;
};

}  // namespace yrel::com::testing
