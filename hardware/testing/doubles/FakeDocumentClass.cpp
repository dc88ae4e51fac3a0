/*
 * Registers a class factory with COM for the lifetime of one object, so that creating the class in
 * this process ends in a QueryInterface on the server double's existing document. No new document
 * is made, so all creators share one state. The factory counts the requests that get past its
 * argument checks.
 */
#include "hardware/testing/doubles/FakeDocumentClass.h"

#include "platform/atl/AtlBase.h"
#include "platform/com/ClassObjects.h"
#include "platform/registry/Registry.h"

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
  // The count never frees the factory; its owner deletes it.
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
  // COM holds the factory pointer, so it is revoked before the delete; a zero cookie means nothing
  // was registered.
  if (cookie_) CoRevokeClassObject(cookie_);
  delete factory_;
}

int FakeDocumentClass::Creations() const { return factory_->creations; }

bool FakeDocumentClass::RegisterProgId() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, "Ketra.Document\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const char clsid[] = "{FDF93F09-3E18-11D1-9D9B-00C04FC34C0D}";
  // REG_SZ data includes the terminating null, which sizeof counts: 38 characters give 39 bytes.
  const bool written =
      RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), sizeof clsid) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

}  // namespace yrel::hardware::testing
