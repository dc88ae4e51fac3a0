#pragma once
// CBackEndRenderDevice: IRenderDevice for the Direct3D renderer kinds. It
// keeps no drawing state beyond three switches and turns each operation
// into calls of its window's IRenderBackEnd, keeping the interface's OpenGL
// conventions: column-major matrices, depth -1..1 (mapped to 0..1), texture
// handles one above the back-end's ids. Text is drawn as a textured quad.
// Display lists, RGBA, intensity-alpha and 3D textures answer E_NOTIMPL.
//
// Owner: reference counted (starts at 0); the window makes one per use and
// binds it with Attach; the back-end and window are not owned. A live device
// holds the render library's module lock. Threads: one user at a time (the
// render thread during a frame, the window thread for a resize or release).
#include <initializer_list>
#include <string>
#include <utility>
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
  // A failed back-end call recorded its own error; keep that one.
  static HRESULT Failed(HRESULT hr);
  // Render states in order; the first failure ends them.
  HRESULT States(std::initializer_list<std::pair<LONG, LONG>> states);
  HRESULT Unsupported();
  HRESULT CreateTexture(const BYTE* texels, LONG width, LONG height, LONG kind, bool paletted, ULONG* texture);
  HRESULT Strips(bool fans, const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount);
  HRESULT WideLine(const FLOAT* vertices, FLOAT width, float red, float green, float blue);
  HRESULT DrawTextQuad(const std::vector<std::string>& lines, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR fontName,
                       LONG height, COLORREF color, bool centred, LONG viewWidth, LONG viewHeight);

  IRenderBackEnd* m_backEnd = nullptr;
  BOOL m_blending = FALSE;
  BOOL m_depthTest = FALSE;
  BOOL m_culling = FALSE;
};
