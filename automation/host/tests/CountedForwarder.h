#pragma once
// A test's IDispatch in front of a server object: reference counted, holding
// one reference on the object behind it, to which everything goes; a derived
// class changes what Invoke does.
#include "platform/com/Dispatch.h"

namespace kqv::testing {

class CountedForwarder : public IDispatch {
 public:
  // Takes over the reference the caller holds on inner.
  explicit CountedForwarder(IDispatch* inner) : inner_(inner) {}
  virtual ~CountedForwarder() { inner_->Release(); }
  CountedForwarder(const CountedForwarder&) = delete;
  CountedForwarder& operator=(const CountedForwarder&) = delete;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return inner_->QueryInterface(iid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  STDMETHOD(GetTypeInfo)(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
  STDMETHOD(GetIDsOfNames)(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
    return inner_->GetIDsOfNames(r, n, c, l, d);
  }
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    return inner_->Invoke(id, r, l, flags, p, v, e, a);
  }

 protected:
  IDispatch* inner_;

 private:
  ULONG refs_ = 1;
};

}  // namespace kqv::testing
