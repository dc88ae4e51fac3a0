#include "hardware/testing/doubles/FakeDocumentClass.h"

#include "platform/atl/AtlBase.h"
#include "platform/com/ClassObjects.h"

namespace yrel::hardware::testing {

struct FakeDocumentClass::Factory final : IClassFactory {
  explicit Factory(FakeHardwareServer& s) : server(s) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  STDMETHOD_(ULONG, Release)() override { return --references; }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ++creations;
    return server.Document()->QueryInterface(iid, out);
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }

  FakeHardwareServer& server;
  ULONG references = 1;
  int creations = 0;
};

FakeDocumentClass::FakeDocumentClass(FakeHardwareServer& server) : factory_(new Factory(server)) {
  CoRegisterClassObject(CLSID_KetraDocument, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
}

FakeDocumentClass::~FakeDocumentClass() {
  if (cookie_) CoRevokeClassObject(cookie_);
  delete factory_;
}

int FakeDocumentClass::Creations() const { return factory_->creations; }

}  // namespace yrel::hardware::testing
