#pragma once
// TDirect3DScene: the scene, transform, state and clearing members that the
// Direct3D 8 and 7 back-ends share, on top of their device set (Base): each
// call is repeated on every adapter's device (Device) in adapter order, a
// missing device is unexpected and the first failure ends the loop with
// the device's error. Matrices go to the devices transposed; the model and
// projection matrices are remembered only when every device took them.
//
// Header-only (a template); threads as IRenderBackEnd.
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/direct3d/BackEndTransforms.h"

template <typename Base, typename Device, typename Viewport, BOOL (Base::*Visible)(int)>
class TDirect3DScene : public Base {
 public:
  HRESULT BeginScene() override {
    return EachDevice(false, [](Device* d) { return d->BeginScene(); });
  }
  HRESULT EndScene() override {
    return EachDevice(false, [](Device* d) { return d->EndScene(); });
  }
  HRESULT SetModelTransform(const CMatrix4& model) override {
    D3DMATRIX world = ToD3dMatrix(model);
    if (HRESULT hr = EachDevice(false, [&](Device* d) { return d->SetTransform(D3DTS_WORLD, &world); }); FAILED(hr))
      return hr;
    m_model.Assign(model);
    return S_OK;
  }
  // World and view identity, the viewport of the client area (when not
  // empty), the projection, then the model again.
  HRESULT SetProjection(const CMatrix4& projection) override {
    RECT client{};
    if (HRESULT hr = this->GetClientRect(&client); FAILED(hr)) return hr;
    Viewport viewport{DWORD(client.left), DWORD(client.top), DWORD(client.right - client.left),
                      DWORD(client.bottom - client.top), 0.0f, 1.0f};
    const bool empty = client.right <= client.left || client.bottom <= client.top;
    D3DMATRIX identity = ToD3dMatrix(CMatrix4()), matrix = ToD3dMatrix(projection), world = ToD3dMatrix(m_model);
    if (HRESULT hr = EachDevice(false,
                                [&](Device* d) {
                                  HRESULT r = d->SetTransform(D3DTS_WORLD, &identity);
                                  if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_VIEW, &identity);
                                  if (SUCCEEDED(r) && !empty) r = d->SetViewport(&viewport);
                                  if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_PROJECTION, &matrix);
                                  if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_WORLD, &world);
                                  return r;
                                });
        FAILED(hr))
      return hr;
    m_projection.Assign(projection);
    return S_OK;
  }
  HRESULT Project(float* x, float* y, float* z, float inX, float inY, float inZ, BOOL invert) override {
    return ProjectThrough(m_projection, m_model, x, y, z, inX, inY, inZ, invert);
  }
  HRESULT LightEnable(int index, BOOL on) override {
    if (index < 0) return RecordError(E_INVALIDARG);
    return EachDevice(false, [&](Device* d) { return d->LightEnable(DWORD(index), on); });
  }
  HRESULT SetRenderState(LONG state, LONG value) override {
    return EachDevice(false, [&](Device* d) { return d->SetRenderState(DWORD(state), DWORD(value)); });
  }
  HRESULT SetTextureStageState(int stage, LONG type, LONG value) override {
    return EachDevice(false,
                      [&](Device* d) { return d->SetTextureStageState(DWORD(stage), DWORD(type), DWORD(value)); });
  }
  // The depth buffer to 1.0 where there is one, then the target.
  HRESULT Clear(COLORREF color) override {
    const DWORD target = ColorSwapRedBlue(color);
    const bool depth = this->HasZBuffer();
    return EachDevice(false, [&](Device* d) {
      HRESULT r = depth ? d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0) : S_OK;
      if (SUCCEEDED(r)) r = d->Clear(0, nullptr, D3DCLEAR_TARGET, target, 1.0f, 0);
      return r;
    });
  }

 protected:
  template <typename Call>
  HRESULT EachDevice(bool visibleOnly, Call call) {
    for (int i = 0; i < this->GetAdapterCount(); ++i) {
      if (visibleOnly && !(this->*Visible)(i)) continue;
      Device* device = this->GetDevice(i);
      if (!device) return RecordError(E_UNEXPECTED);
      if (FAILED(call(device))) return Base::DeviceFailed(device);
    }
    return S_OK;
  }
  // Light `index` set between a view of identity and the model again.
  template <typename Light>
  HRESULT SetLightOnEach(int index, Light& light) {
    if (index < 0) return RecordError(E_INVALIDARG);
    D3DMATRIX identity = ToD3dMatrix(CMatrix4()), view = ToD3dMatrix(m_model);
    return EachDevice(false, [&](Device* d) {
      HRESULT r = d->SetTransform(D3DTS_VIEW, &identity);
      if (SUCCEEDED(r)) r = d->SetLight(DWORD(index), &light);
      if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_VIEW, &view);
      return r;
    });
  }

  CMatrix4 m_model;
  CMatrix4 m_projection;
};
