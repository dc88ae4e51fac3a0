#pragma once
// The 3D rendering library's render window, as far as the render dialogs
// use it: the names and versions of its renderers 0..4 (OpenGL software,
// OpenGL hardware, Direct3D software, Direct3D hardware rasterizer, Direct3D
// hardware). The caller frees the returned texts.
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IRenderWindow : IDispatch {
  STDMETHOD(GetRendererName)(LONG renderer, BSTR* name) PURE;
  STDMETHOD(GetRendererVersion)(LONG renderer, BSTR* version) PURE;

 protected:
  ~IRenderWindow() = default;
};
YREL_DECLARE_IID(IRenderWindow, 0xD3E4210A, 0x7FBE, 0x4AE2, 0xA2, 0xA4, 0x4D, 0x5B, 0x8D, 0xB1, 0xAF, 0x9A);

// "Yrel3D.RenderWindow"
DEFINE_GUID(CLSID_RenderWindow, 0x813389A4, 0xB4AD, 0x4651, 0xA6, 0x8A, 0x9A, 0x13, 0xF5, 0x7A, 0xD6, 0x52);
