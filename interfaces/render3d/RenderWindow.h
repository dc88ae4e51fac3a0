#pragma once
// The 3D rendering library's render window: the names and versions of its
// renderers 0..4 (OpenGL software, OpenGL hardware, Direct3D software,
// Direct3D hardware rasterizer, Direct3D hardware; the caller frees the
// returned texts), and what the 3D view uses: a child window that renders
// the image data source it is given with its render properties, reports
// through its progress record and fires the events below through its
// connection-point container.
#include "interfaces/render3d/RenderLibraryIds.h"
#include "interfaces/render3d/RenderWindowEvents.h"
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/base/WinTypes.h"

struct IRenderProperties;
struct IRenderProgress;

struct IRenderWindow : IDispatch {
  STDMETHOD(GetRendererName)(LONG renderer, BSTR* name) PURE;
  STDMETHOD(GetRendererVersion)(LONG renderer, BSTR* version) PURE;
  // Makes the window as a child of parent.
  STDMETHOD(CreateInParent)(HWND parent) PURE;
  // An image data bridge (IImageDataProvider and IImageBufferLock); null lets go.
  STDMETHOD(put_DataSource)(IUnknown* source) PURE;
  // Pixels of the rendered picture.
  STDMETHOD(GetImageSize)(LONG* width, LONG* height) PURE;
  // Renders into a DIB section of the image size (24 or 32 bits).
  STDMETHOD(RenderIntoDib)(HBITMAP dib) PURE;
  // newData 1 after new image data, 0 after new settings.
  STDMETHOD(Render)(LONG newData) PURE;
  STDMETHOD(Place)(LONG x, LONG y, LONG cx, LONG cy, VARIANT_BOOL visible) PURE;
  // The render board features, the texture share (of the reference size)
  // and the reference size in bytes, which is only read.
  STDMETHOD(GetHardwareSettings)(LONG* paletteTextures, LONG* intensityAlphaTextures, LONG* xyTexturesOnly,
                                 LONG* displayLists, double* textureShare, double* referenceSize) PURE;
  STDMETHOD(SetHardwareSettings)(LONG paletteTextures, LONG intensityAlphaTextures, LONG xyTexturesOnly,
                                 LONG displayLists, double textureShare) PURE;
  // Add-referenced.
  STDMETHOD(get_Properties)(IRenderProperties** properties) PURE;
  STDMETHOD(get_Progress)(IRenderProgress** progress) PURE;

 protected:
  ~IRenderWindow() = default;
};
YREL_DECLARE_IID(IRenderWindow, 0xD3E4210A, 0x7FBE, 0x4AE2, 0xA2, 0xA4, 0x4D, 0x5B, 0x8D, 0xB1, 0xAF, 0x9A);
