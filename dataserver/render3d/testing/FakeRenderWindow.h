#pragma once
// A stand-in for the 3D rendering library's render window: renderer 0 is
// "OpenGL software" without a version, renderer 1 "OpenGL hardware" with
// the version "Mesa 23.2"; renderers 2 to 4 fail, as on a machine without
// Direct3D. Header-only; reference counted, starts with one reference.
#include <atomic>

#include "interfaces/render3d/RenderWindow.h"

namespace yrel::testing {

class FakeRenderWindow final : public IRenderWindow {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRenderWindow) {
      *object = static_cast<IRenderWindow*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

  STDMETHODIMP GetRendererName(LONG renderer, BSTR* name) override {
    static const char* const kNames[] = {"OpenGL software", "OpenGL hardware"};
    return Text(renderer, name, kNames);
  }
  STDMETHODIMP GetRendererVersion(LONG renderer, BSTR* version) override {
    static const char* const kVersions[] = {"", "Mesa 23.2"};
    return Text(renderer, version, kVersions);
  }

 private:
  ~FakeRenderWindow() = default;

  static HRESULT Text(LONG renderer, BSTR* out, const char* const (&texts)[2]) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (renderer < 0 || renderer > 1) return E_FAIL;
    *out = yrel::com::BstrFromUtf8(texts[renderer]);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  std::atomic<ULONG> refs_{1};
};

}  // namespace yrel::testing
