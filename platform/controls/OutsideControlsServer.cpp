// The outside dialog control library as an in-process server: one class
// factory per kind, created by class identifier.
#include "platform/base/Module.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/controls/OutsideControlKinds.h"

namespace outside {
long ObjectCount();
}

namespace {

// The factory has no fields, so one static object per control type serves any number of clients.
template <class Control>
class Factory final : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // The factories are statics and are not counted. A client that must keep the library loaded
  // calls LockServer instead of relying on a held factory pointer.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* control = new Control;
    // QueryInterface takes the caller's reference before Release drops the one from creation. If
    // the interface is refused, that Release is the last one and the new control goes away.
    const HRESULT hr = control->QueryInterface(iid, object);
    control->Release();
    return hr;
  }
  STDMETHOD(LockServer)(BOOL lock) override {
    if (lock) outside::LockModule();
    else outside::UnlockModule();
    return S_OK;
  }
};

// Pairs what the registry stores about a class with the static factory that makes it; the pointer
// owns nothing.
struct Kind {
  yrel::com::ClassRegistration registration;
  IClassFactory* factory;
};

Factory<COutsideLabel> g_label;
Factory<COutsideFrame> g_frame;
Factory<COutsidePushButton> g_push;
Factory<COutsideOptionButton> g_option;
Factory<COutsideRadioButton> g_radio;
Factory<COutsideSlider> g_slider;
Factory<COutsideTable> g_table;
Factory<COutsideCamera> g_camera;

// Lookup, registration and removal all walk this table, so a new kind needs a factory above and a
// row here.
const Kind kKinds[] = {
    {{CLSID_OutsideLabel, "Outside label control", "OutsideControls.Label.1", "OutsideControls.Label", "Apartment", nullptr}, &g_label},
    {{CLSID_OutsideFrame, "Outside frame control", "OutsideControls.Frame.1", "OutsideControls.Frame", "Apartment", nullptr}, &g_frame},
    {{CLSID_OutsidePushButton, "Outside push button control", "OutsideControls.PushButton.1", "OutsideControls.PushButton", "Apartment", nullptr}, &g_push},
    {{CLSID_OutsideOptionButton, "Outside option button control", "OutsideControls.OptionButton.1", "OutsideControls.OptionButton", "Apartment", nullptr}, &g_option},
    {{CLSID_OutsideRadioButton, "Outside radio button control", "OutsideControls.RadioButton.1", "OutsideControls.RadioButton", "Apartment", nullptr}, &g_radio},
    {{CLSID_OutsideSlider, "Outside slider control", "OutsideControls.Slider.1", "OutsideControls.Slider", "Apartment", nullptr}, &g_slider},
    {{CLSID_OutsideTable, "Outside table control", "OutsideControls.Table.1", "OutsideControls.Table", "Apartment", nullptr}, &g_table},
    {{CLSID_OutsideCamera, "Outside camera view control", "OutsideControls.Camera.1", "OutsideControls.Camera", "Apartment", nullptr}, &g_camera},
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The factory's own QueryInterface decides the result, so a known class asked for an interface
  // other than IUnknown or IClassFactory gives E_NOINTERFACE.
  for (const Kind& kind : kKinds)
    if (kind.registration.clsid == clsid) return kind.factory->QueryInterface(iid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE is also a success code, so callers must compare with S_OK and not use SUCCEEDED.
STDAPI DllCanUnloadNow() { return outside::ObjectCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  char path[4096] = {};
  GetModuleFileName(YREL_THIS_MODULE(), path, sizeof path);
  // Stops at the first failure and leaves the classes before it registered.
  for (const Kind& kind : kKinds)
    if (HRESULT hr = yrel::com::RegisterServerClass(kind.registration, path); FAILED(hr)) return hr;
  return S_OK;
}

STDAPI DllUnregisterServer() {
  HRESULT result = S_OK;
  // Unlike registration, this goes on after a failure so that one bad entry does not keep the rest
  // registered. The last failure is the one returned.
  for (const Kind& kind : kKinds)
    if (HRESULT hr = yrel::com::UnregisterServerClass(kind.registration); FAILED(hr)) result = hr;
  return result;
}
