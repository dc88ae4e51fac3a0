#pragma once
// The drawing device of the 3D library's hardware renderers: it answers
// capability questions, takes render state, matrices, one light and one
// material, draws lines, triangles, textured quadrilaterals and text,
// manages textures, a palette and display lists, and books render-resource
// memory for its window. A render window makes one for one use (a frame, a
// resize, a resource release) bound to itself; it keeps no drawing state of
// its own between uses.
//
// Threads: AddRef and Release from any thread; every other call on the
// thread whose graphics context the window made current, one user at a time.
//
// Failures are recorded for the calling thread and returned: E_UNEXPECTED
// when the device is not bound to a window (every member but
// GetErrorSource), E_INVALIDARG for a missing out pointer or inconsistent
// counts, E_NOTIMPL for what the implementation lacks. A failed call leaves
// the device, its textures, lists and palette usable.
//
// Values: flags are 32-bit, only their low 16 bits count; flag results are
// VARIANT_BOOL. Colours are COLORREF (a value above 0x00FFFFFF is the
// system colour COLOR_BACKGROUND). Matrices are 16 floats in column order
// (elements 12 to 14 the translation). A lit or line vertex is 6 floats
// (x, y, z, nx, ny, nz), a textured vertex 9 (x, y, z, nx, ny, nz, s, t, r).
// A palette is 256 entries of red, green, blue and alpha bytes in memory
// order. Texture and display list ids are non-zero. Memory amounts are bytes.
//
// Calling order: capability questions first; then per frame Clear, state
// and matrices, SetLight and SetMaterial before lit drawing, textures and
// palette before DrawTexturedQuad, drawing, Finish when a frame is timed,
// Present last.
#include "interfaces/dataserver/LastErrorSource.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchInterface.h"
#include "platform/com/VarType.h"
#include "platform/win/gdi/WinGdi.h"  // DrawText is a name of the window system's

// Texture formats: the texel layout and the creation member.
enum RenderTextureFormat : LONG {
  kTexturePalette = 0,         // one byte, an index into the palette (CreateTexturePalette)
  kTextureIntensityAlpha = 1,  // intensity, alpha (CreateTextureIntensityAlpha)
  kTextureRgba = 2,            // red, green, blue, alpha (CreateTextureRgba)
  kTextureBgra = 3,            // blue, green, red, alpha (CreateTextureBgra)
};

#define IRENDERDEVICE_MEMBERS(M)                                                                                   \
  /* the budget the render-memory manager grants; 0 when not accelerated */                                       \
  M(METHOD, 1, GetVideoMemoryBudget, (LONG * bytes))                                                               \
  /* edge lengths of 2D textures */                                                                                \
  M(METHOD, 2, GetTextureSizeRange, (LONG * minimum, LONG* maximum))                                              \
  /* edge lengths of 3D textures; 0 and 0 without them */                                                         \
  M(METHOD, 3, GetTexture3DSizeRange, (LONG * minimum, LONG* maximum))                                            \
  M(METHOD, 4, SupportsNonSquareTextures, (VARIANT_BOOL * supported))                                             \
  M(METHOD, 5, SupportsPaletteTextures, (VARIANT_BOOL * supported))                                               \
  M(METHOD, 6, SupportsIntensityAlphaTextures, (VARIANT_BOOL * supported))                                        \
  M(METHOD, 7, SupportsBgraTextures, (VARIANT_BOOL * supported))                                                  \
  M(METHOD, 8, SupportsRgbaTextures, (VARIANT_BOOL * supported))                                                  \
  /* textures of a depth above 1 */                                                                                \
  M(METHOD, 9, SupportsTextures3D, (VARIANT_BOOL * supported))                                                    \
  /* the display list members work */                                                                              \
  M(METHOD, 10, SupportsDisplayLists, (VARIANT_BOOL * supported))                                                 \
  /* the window's client area in pixels */                                                                         \
  M(METHOD, 11, GetViewportWidth, (LONG * width))                                                                  \
  M(METHOD, 12, GetViewportHeight, (LONG * height))                                                                \
  M(METHOD, 13, SetFlatShading, ())                                                                                \
  M(METHOD, 14, SetSmoothShading, ())                                                                              \
  /* less-or-equal depth test */                                                                                   \
  M(METHOD, 15, EnableDepthTest, (LONG on))                                                                        \
  /* normals renormalised after the model-view transform */                                                       \
  M(METHOD, 16, EnableNormalize, (LONG on))                                                                        \
  /* light 0 and lighting; off keeps light 0's switch */                                                           \
  M(METHOD, 17, EnableLighting, (LONG on))                                                                         \
  /* counter-clockwise front faces, back faces culled */                                                          \
  M(METHOD, 18, EnableCulling, (LONG on))                                                                          \
  /* source x source alpha + destination x (1 - source alpha) */                                                  \
  M(METHOD, 19, EnableBlending, (LONG on))                                                                         \
  M(METHOD, 20, SetModelViewMatrix, (const FLOAT* matrix))                                                         \
  /* the viewport becomes the whole client area */                                                                 \
  M(METHOD, 21, SetProjectionMatrix, (const FLOAT* matrix))                                                        \
  /* light 0 at (x, y, z, 1) in eye coordinates; black diffuse colour */                                           \
  M(METHOD, 22, SetLight, (FLOAT x, FLOAT y, FLOAT z, COLORREF specular, COLORREF ambient))                        \
  /* front and back faces; black diffuse and emission colours */                                                   \
  M(METHOD, 23, SetMaterial, (COLORREF specular, COLORREF ambient, FLOAT shininess))                              \
  /* the colour buffer, and the depth buffer to 1.0 while the depth test is on */                                  \
  M(METHOD, 24, Clear, (COLORREF color))                                                                           \
  M(METHOD, 25, BeginScene, ())                                                                                    \
  M(METHOD, 26, EndScene, ())                                                                                      \
  /* shows a frame drawn into a back buffer */                                                                     \
  M(METHOD, 27, Present, ())                                                                                       \
  /* two line vertices; a width of 0 or less is 0 */                                                               \
  M(METHOD, 28, DrawLine, (const FLOAT* vertices, FLOAT width, LONG smooth, COLORREF color))                       \
  /* strip i is made of the next lengths[i] lit vertices */                                                        \
  M(METHOD, 29, DrawTriangleStrips, (const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount)) \
  M(METHOD, 30, DrawTriangleFans, (const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount))   \
  /* count / 3 triangles */                                                                                        \
  M(METHOD, 31, DrawTriangles, (const FLOAT* vertices, LONG count))                                                \
  /* four textured vertices; dimension 2 (s, t) or 3 (s, t, r); texels times the colour */                         \
  M(METHOD, 32, DrawTexturedQuad, (ULONG texture, const FLOAT* vertices, LONG dimension, COLORREF color))          \
  /* returns when all drawing issued so far is done */                                                             \
  M(METHOD, 33, Finish, ())                                                                                        \
  /* 256 entries, for palette textures */                                                                          \
  M(METHOD, 34, SetPalette, (const ULONG* palette))                                                                \
  /* width x height texels, x depth when depth is 2 or more (3D); the count is for information */                  \
  M(METHOD, 35, CreateTextureBgra,                                                                                 \
    (const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture))                    \
  M(METHOD, 36, CreateTextureRgba,                                                                                 \
    (const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture))                    \
  M(METHOD, 37, CreateTextureIntensityAlpha,                                                                       \
    (const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture))                    \
  M(METHOD, 38, CreateTexturePalette,                                                                              \
    (const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture))                    \
  M(METHOD, 39, DeleteTexture, (ULONG texture))                                                                    \
  /* lines split at "\n", upright at the projected point; height in pixels; centred: the block's centre */         \
  M(METHOD, 40, DrawText,                                                                                          \
    (BSTR text, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR fontName, LONG height, COLORREF color, LONG centred))         \
  /* records the following drawing (nothing drawn); a list being recorded is dropped */                            \
  M(METHOD, 41, BeginDisplayList, ())                                                                              \
  /* E_FAIL when no recording is open */                                                                           \
  M(METHOD, 42, EndDisplayList, (ULONG * list))                                                                    \
  M(METHOD, 43, CallDisplayList, (ULONG list))                                                                     \
  M(METHOD, 44, DeleteDisplayList, (ULONG list))                                                                   \
  /* booked by all render windows together; 0 when not accelerated */                                             \
  M(METHOD, 45, GetVideoMemoryInUse, (LONG * bytes))                                                               \
  /* overBudget: the bytes were not booked and the windows that booked longest ago were asked to trim */          \
  M(METHOD, 46, BookVideoMemory, (LONG bytes, VARIANT_BOOL* overBudget))                                           \
  /* gives booked bytes back; E_INVALIDARG for a negative amount */                                                \
  M(METHOD, 47, ReturnVideoMemory, (LONG bytes))                                                                   \
  /* the bytes the render-memory manager asks the window to give back */                                          \
  M(METHOD, 48, GetTrimRequest, (LONG * bytes))

struct IRenderDevice : IDispatch {
  IRENDERDEVICE_MEMBERS(YREL_DISP_SLOT_)
  // The device's ILastErrorSource, without a reference added.
  virtual ILastErrorSource* GetErrorSource() = 0;

 protected:
  ~IRenderDevice() = default;
};
YREL_DECLARE_IID(IRenderDevice, 0x0C4D0097, 0xE8CC, 0x4E30, 0xB6, 0xC5, 0x7D, 0x26, 0x7D, 0x86, 0xF7, 0x2C);
YREL_DISPATCH_TABLE(IRenderDevice, IDispatch, IRENDERDEVICE_MEMBERS, true);
