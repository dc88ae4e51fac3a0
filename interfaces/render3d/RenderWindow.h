#pragma once
// The 3D rendering library's render window, as the data server's 3D view
// drives it: the image it renders (an image data bridge), the child window
// it makes inside the host's window and places, renders into the window and
// into bitmaps, its render properties and progress record (their IDispatch,
// from which IRenderProperties and IRenderProgress are queried), the
// descriptions of renderers 0..4 (OpenGL software, OpenGL hardware,
// Direct3D software, Direct3D hardware rasterizer, Direct3D hardware; the
// caller frees the texts) and the per-user options. Events go to the sinks
// advised at its connection point for IRenderWindowEvents.
//
// Without a window, the operations that need one return 0x8015000D. Slot
// order as the library declares them; IDispatch calls them by DISPID
// (window and bitmap handles are slot-only).
#include "interfaces/render3d/RenderLibraryIds.h"
#include "interfaces/render3d/RenderWindowEvents.h"
#include "platform/base/WinTypes.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchInterface.h"
#include "platform/com/VarType.h"

#define IRENDERWINDOW_MEMBERS(M)                                                        \
  /* a new window as a child of parent; the settings and image carried over */          \
  M(METHOD, 1, Create, (HWND parent))                                                   \
  M(PROPGET, 2, Window, (RETVAL HWND * window))                                         \
  /* in the parent's client coordinates; shown or hidden */                             \
  M(METHOD, 3, Move, (LONG x, LONG y, LONG width, LONG height, VARIANT_BOOL show))      \
  /* pixels of the render view */                                                       \
  M(METHOD, 4, GetViewSize, (LONG * width, LONG* height))                               \
  /* null lets go */                                                                    \
  M(METHOD, 5, SetImage, (IUnknown * image))                                            \
  M(METHOD, 6, RenderToBitmap, (HBITMAP bitmap))                                        \
  /* brings the display up to date with the settings; force renders anew */             \
  M(METHOD, 7, Update, (VARIANT_BOOL force))                                            \
  YREL_DISP_RO(M, 8, Properties, IDispatch*)                                            \
  YREL_DISP_RO(M, 9, Progress, IDispatch*)                                              \
  YREL_DISP_RO(M, 10, Rendering, VARIANT_BOOL)                                          \
  M(METHOD, 11, GetRendererName, (LONG kind, RETVAL BSTR * text))                       \
  M(METHOD, 12, GetRendererVersion, (LONG kind, RETVAL BSTR * text))                    \
  M(METHOD, 13, GetRendererCapabilities, (LONG kind, RETVAL BSTR * text))               \
  /* bytes */                                                                           \
  YREL_DISP_RO(M, 14, VideoMemorySize, LONG)                                            \
  YREL_DISP_RW(M, 15, BenchmarkDisplay, VARIANT_BOOL)                                   \
  YREL_DISP_RW(M, 16, DetailsDisplay, VARIANT_BOOL)                                     \
  YREL_DISP_RW(M, 17, HwUseDisplayLists, VARIANT_BOOL)                                  \
  YREL_DISP_RW(M, 18, HwEnableTexturesIA, VARIANT_BOOL)                                 \
  YREL_DISP_RW(M, 19, HwEnablePaletteTextures, VARIANT_BOOL)                            \
  YREL_DISP_RW(M, 20, HwUseXyTexturesOnly, VARIANT_BOOL)                                \
  YREL_DISP_RW(M, 21, HwEnable3DTextures, VARIANT_BOOL)                                 \
  YREL_DISP_RW(M, 22, HwEnable3DTextureInterpolation, VARIANT_BOOL)                     \
  /* the share of the video memory the renderers may use */                             \
  YREL_DISP_RW(M, 23, HwVideoMemoryUsageRatio, DOUBLE)                                  \
  /* seconds */                                                                         \
  YREL_DISP_RO(M, 24, LastRenderTime, DOUBLE)                                           \
  M(METHOD, 25, GetRendererValue, (LONG index, RETVAL VARIANT * value))

YREL_DUAL_INTERFACE(IRenderWindow, IDispatch, IRENDERWINDOW_MEMBERS, 0xD3E4210A, 0x7FBE, 0x4AE2, 0xA2, 0xA4, 0x4D,
                    0x5B, 0x8D, 0xB1, 0xAF, 0x9A);
