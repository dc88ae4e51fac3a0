#pragma once
// The objects of the hardware server double: every member of a declared
// interface is a logged E_NOTIMPL (YREL_FAKE_STUB_ over the member list)
// until the double overrides the members it plays, and references only
// count, since the double owns its objects. One thread at a time.
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/atl/IDispatchImpl.h"

// Every member of a declared interface as a logged E_NOTIMPL; the doubles
// below override the members they play.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define YREL_FAKE_STUB_(kind, dispid, name, params) YREL_FAKE_STUB_##kind(name, params)
#define YREL_FAKE_STUB_METHOD(name, params) \
  STDMETHOD(name) params override { return Unplayed(#name); }
#define YREL_FAKE_STUB_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return Unplayed("get_" #name); }
#define YREL_FAKE_STUB_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return Unplayed("put_" #name); }
#define YREL_FAKE_STUB_PROPPUTREF(name, params) \
  STDMETHOD(putref_##name) params override { return Unplayed("putref_" #name); }
#define YREL_FAKE_STUB_NAME(name, params)

namespace yrel::hardware::testing {

// IUnknown of an object the double owns: references only count, and the
// interfaces it answers are the ones Answers names.
template <class Interface, class Base = Interface>
class Owned : public Base {
 public:
  explicit Owned(FakeHardwareServer& server) : server_(server) {}
  virtual ~Owned() = default;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = Answers(iid) ? static_cast<Interface*>(this) : nullptr;
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override { return --references_; }

 protected:
  virtual bool Answers(REFIID iid) { return iid == IID_IUnknown || iid == __uuidof(Interface); }
  // Logs the call; false when the test made the member fail.
  bool Enter(const char* name) {
    server_.Log(name);
    return server_.failing.count(name) == 0;
  }
  HRESULT Unplayed(const char* name) {
    server_.Log(name);
    return E_NOTIMPL;
  }
  FakeHardwareServer& server_;

 private:
  ULONG references_ = 1;
};

}  // namespace yrel::hardware::testing
