#pragma once
// CBackEndRenderDevice: IRenderDevice for the Direct3D renderer kinds. It
// keeps no drawing state beyond three switches and a palette and turns each
// operation into calls of its window's IRenderBackEnd. Operations from
// EnableNormalize on belong to the Direct3D back-ends' drawing side and
// answer E_NOTIMPL (recorded) until it is there.
//
// Owner: reference counted (starts at 0); the window makes one per use and
// binds it with Attach; the back-end and window are not owned. A live device
// holds the render library's module lock. Threads: one user at a time (the
// render thread during a frame, the window thread for a resize or release).
#include <vector>

#include "dataserver/render3d/device/RenderDeviceBase.h"
#include "dataserver/render3d/direct3d/RenderBackEnd.h"

class CBackEndRenderDevice final : public CRenderDeviceBase {
 public:
  CBackEndRenderDevice();

  // Binds the device (no references); once, right after construction.
  void Attach(CRenderSurfaceServices* window, IRenderBackEnd* backEnd);

  BOOL IsBlending() const { return m_blending; }
  BOOL IsDepthTest() const { return m_depthTest; }
  BOOL IsCulling() const { return m_culling; }

  YREL_DISP_OVERRIDES(IRENDERDEVICE_MEMBERS)

 private:
  ~CBackEndRenderDevice() override;
  bool IsBound() const override;
  bool IsAccelerated() const override;
  HRESULT Flag(VARIANT_BOOL* out, bool value);
  HRESULT Viewport(LONG* out, bool width);
  HRESULT NotYet();

  IRenderBackEnd* m_backEnd = nullptr;
  std::vector<BYTE> m_palette;
  BOOL m_blending = FALSE;
  BOOL m_depthTest = FALSE;
  BOOL m_culling = FALSE;
};
