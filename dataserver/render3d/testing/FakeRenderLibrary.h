#pragma once
// Registers the render library's stand-ins under their class ids for the
// life of the object, so code that makes a render series or a render window
// by class id gets a FakeRenderSeries or a FakeRenderWindow. `failCreate`
// makes creation fail; `created` counts the series made.
// Needs an initialised COM apartment.
#include <atomic>

#include "dataserver/render3d/testing/FakeRenderSeries.h"
#include "dataserver/render3d/testing/FakeRenderWindow.h"
#include "platform/com/ClassObjects.h"

namespace yrel::testing {

class FakeRenderLibrary {
 public:
  FakeRenderLibrary() {
    CoRegisterClassObject(CLSID_RenderSeries, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
    CoRegisterClassObject(CLSID_RenderWindow, &windows_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &windowCookie_);
  }
  ~FakeRenderLibrary() {
    CoRevokeClassObject(cookie_);
    CoRevokeClassObject(windowCookie_);
  }
  FakeRenderLibrary(const FakeRenderLibrary&) = delete;
  FakeRenderLibrary& operator=(const FakeRenderLibrary&) = delete;

  bool& failCreate() { return factory_.fail; }
  bool& failWindow() { return windows_.fail; }
  int created() const { return factory_.created; }

 private:
  template <typename Object>
  struct Factory final : IClassFactory {
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
      if (!object) return E_POINTER;
      if (riid == IID_IUnknown || riid == IID_IClassFactory) return *object = this, S_OK;
      return *object = nullptr, E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
      if (!object) return E_POINTER;
      *object = nullptr;
      if (outer) return CLASS_E_NOAGGREGATION;
      if (fail) return E_OUTOFMEMORY;
      auto* made = new Object;
      const HRESULT hr = made->QueryInterface(riid, object);
      made->Release();
      if (SUCCEEDED(hr)) ++created;
      return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    bool fail = false;
    std::atomic<int> created{0};
  };

  Factory<FakeRenderSeries> factory_;
  Factory<FakeRenderWindow> windows_;
  DWORD cookie_ = 0, windowCookie_ = 0;
};

}  // namespace yrel::testing
