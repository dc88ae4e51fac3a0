// The stand-in of the outside dialog control library: one creatable class,
// the multi-page frame, created by ProgID in-process.
#include "main/controls/MultiPageFrame.h"
#include "platform/base/Module.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"

LONG FrameObjectCount();

namespace {

DEFINE_GUID(CLSID_YrelMultiPageFrame, 0x2A7E5D31, 0x6C0B, 0x4E8F, 0x9A, 0x14, 0x5B, 0x3D, 0x72, 0xC8, 0x90, 0x1E);

// A static object that is never deleted: AddRef and Release return fixed numbers, and
// QueryInterface hands out the pointer without counting.
class FrameFactory : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // A frame cannot be made part of an outer object.
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* frame = new CMultiPageFrame;
    const HRESULT hr = frame->QueryInterface(iid, object);
    // Gives up the creator's own reference. After a successful QueryInterface the caller's keeps
    // the frame alive; after a failed one this was the last and the frame is deleted.
    frame->Release();
    return hr;
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
};
FrameFactory g_factory;

const yrel::com::ClassRegistration kFrameRegistration = {CLSID_YrelMultiPageFrame, "Yrel multi-page frame",
                                                  kMultiPageFrameProgId, "Yrel.MultiPageFrame", "Apartment", nullptr};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != CLSID_YrelMultiPageFrame) return CLASS_E_CLASSNOTAVAILABLE;
  // A request for anything but IUnknown or IClassFactory fails here with E_NOINTERFACE.
  return g_factory.QueryInterface(iid, object);
}

// Only live frames hold the library; their constructor and destructor keep the count.
STDAPI DllCanUnloadNow() { return FrameObjectCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  char path[4096] = {};
  // The path must be this library's own, not that of the program that loaded it, since it is what
  // gets registered.
  GetModuleFileName(YREL_THIS_MODULE(), path, sizeof path);
  return yrel::com::RegisterServerClass(kFrameRegistration, path);
}

STDAPI DllUnregisterServer() { return yrel::com::UnregisterServerClass(kFrameRegistration); }
