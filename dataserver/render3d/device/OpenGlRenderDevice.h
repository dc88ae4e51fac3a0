#pragma once
// COpenGlRenderDevice: IRenderDevice drawn with OpenGL 1.1 and a few
// extensions through the binding of the render window it is bound to.
// The device of renderer kinds 0 and 1 and of the off-screen windows.
//
// Owner: reference counted (starts at 0; the creator takes the first
// reference); the window makes one for one use and binds it with Attach.
// Threads: AddRef and Release from any; every other call on the thread
// whose context the window made current. Textures and display lists belong
// to the caller, which deletes them through the device; the palette copy is
// its only memory. A live device holds the render library's module lock.
#include <vector>

#include "dataserver/render3d/device/OpenGlBinding.h"
#include "dataserver/render3d/device/RenderDeviceBase.h"

class COpenGlRenderDevice final : public CRenderDeviceBase {
 public:
  COpenGlRenderDevice();

  // Binds the device (no reference taken); once, right after construction.
  void Attach(CRenderSurfaceServices* window, COpenGlBinding* binding);

  YREL_DISP_OVERRIDES(IRENDERDEVICE_MEMBERS)

 private:
  ~COpenGlRenderDevice() override;
  bool IsBound() const override;
  bool IsAccelerated() const override;
  HRESULT Check() { return COpenGlBinding::CheckGlError(m_binding); }
  HRESULT Flag(VARIANT_BOOL* out, bool value);
  HRESULT Strips(GLenum mode, const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount);
  struct TextDrawing;
  HRESULT DrawTextLines(TextDrawing& gdi, BSTR text, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR fontName, LONG height,
                        COLORREF color, LONG centred);
  HRESULT CreateTexture(GLint internal2d, GLint internal3d, GLenum format, const BYTE* texels, LONG width,
                        LONG height, LONG depth, ULONG* texture);

  COpenGlBinding* m_binding = nullptr;
  std::vector<ULONG> m_palette;
  GLuint m_openList = 0;
};
