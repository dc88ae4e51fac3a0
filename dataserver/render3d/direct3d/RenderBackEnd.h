#pragma once
// IRenderBackEnd: the narrow drawing interface behind the Direct3D renderer
// kinds (2 to 4). A render window owns one back-end; its render thread wraps
// it in a CBackEndRenderDevice, the window itself initialises, resizes,
// presents, copies and describes it.
//
// Adapters: one device per display adapter the back-end could set up, all
// showing the same window; state, transform, texture and drawing operations
// repeat on every device in adapter order, the first failure ends the
// operation. Present and the drawing members act on visible adapters only.
// Texture ids are non-negative, chosen with GetFreeTextureId; -1 binds none.
// Render and texture-stage states are the Direct3D numbers (the same in
// versions 7 and 8 for every value used), passed on unchanged.
// Vertices: 6 floats (x, y, z, nx, ny, nz) for triangles, strips and fans,
// 8 (plus u, v) for the textured quad. Transforms are CMatrix4 (column
// vectors); Clear takes a COLORREF, material and light colours RGBA floats.
//
// Failures are recorded for the calling thread before they are returned;
// device errors as 0x8015000F with the interface's own description. Queries
// answering a flag, count or size record nothing.
//
// Threads: not locked. The window thread initialises it; the render thread
// draws a frame; the window thread presents, resizes, copies and describes
// only while the render thread is idle.
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "platform/win/gdi/GdiTypes.h"

// Direct3D render states, shade modes and the values the library sends.
enum : LONG {
  kD3dRenderStateZEnable = 7,
  kD3dRenderStateShadeMode = 9,
  kD3dRenderStateSrcBlend = 19,
  kD3dRenderStateDestBlend = 20,
  kD3dRenderStateCullMode = 22,
  kD3dRenderStateAlphaTestEnable = 15,
  kD3dRenderStateAlphaBlendEnable = 27,
  kD3dRenderStateSpecularEnable = 29,
  kD3dRenderStateLighting = 137,
  kD3dRenderStateNormalizeNormals = 143,
  kD3dRenderStateAmbientMaterialSource = 147,
  kD3dRenderStateEdgeAntialias = 40,
  kD3dRenderStateLocalViewer = 142,
  kD3dRenderStateDiffuseMaterialSource = 145,
  kD3dRenderStateSpecularMaterialSource = 146,
  kD3dShadeFlat = 1,
  kD3dShadeGouraud = 2,
  kD3dCullNone = 1,
  kD3dCullClockwise = 2,
  kD3dBlendSourceAlpha = 5,
  kD3dBlendInverseSourceAlpha = 6,
};

// Texture-stage states and the values the library sends.
enum : LONG {
  kD3dStageColorOp = 1,
  kD3dStageColorArg1 = 2,
  kD3dStageAlphaOp = 4,
  kD3dStageAlphaArg1 = 5,
  kD3dStageAddressU = 13,
  kD3dStageAddressV = 14,
  kD3dStageMagFilter = 16,
  kD3dStageMinFilter = 17,
  kD3dOpSelectArg1 = 2,
  kD3dArgTexture = 2,
  kD3dAddressClamp = 3,
  kD3dFilterLinear = 2,
};

class IRenderBackEnd {
 public:
  // Releases everything, as Shutdown.
  virtual ~IRenderBackEnd() = default;
  // Releases a previous set-up, loads the API at run time, finds the
  // adapters and creates one device each for the window's client size.
  virtual HRESULT Initialize(BOOL hardwareRasterizer, BOOL hardwareVertexProcessing, BOOL backBuffer, BOOL zBuffer,
                             HWND window) = 0;
  // Safe to call repeatedly.
  virtual void Shutdown() = 0;
  // Empty and failing once the window is gone.
  virtual HRESULT GetClientRect(RECT* rect) = 0;
  // Non-positive sizes do nothing and succeed.
  virtual HRESULT Resize(int width, int height) = 0;
  virtual HRESULT Present() = 0;
  virtual HRESULT GetFreeTextureId(int* id) = 0;
  // Rows of width 32-bit A8R8G8B8 texels, no padding.
  virtual HRESULT CreateTextureArgb(int id, int width, int height, const DWORD* pixels) = 0;
  virtual HRESULT CreateTexturePaletted(int id, int width, int height, const BYTE* indices) = 0;
  virtual HRESULT SetTexturePalette(const PALETTEENTRY* entries) = 0;  // 256 entries
  virtual void ReleaseAllTextures() = 0;
  // An id below 0 or never used does nothing.
  virtual void DeleteTexture(int id) = 0;
  virtual HRESULT BindTexture(int stage, int id) = 0;
  // dc: a 32-bit DIB section of the client size.
  virtual HRESULT CopyToDC(HDC dc, BOOL fromBackBuffer) = 0;
  virtual HRESULT Flush() = 0;
  // E_INVALIDARG for an unknown adapter.
  virtual HRESULT GetDeviceName(CSafeString* text, int adapter) = 0;
  virtual HRESULT GetVersionText(CSafeString* text) = 0;
  virtual BOOL SupportsPalettedTextures() = 0;
  virtual BOOL IsHardwareAccelerated() = 0;
  virtual DWORD GetTextureMemory() = 0;
  virtual BOOL HasZBuffer() = 0;
  virtual BOOL HasBackBuffer() = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT SetModelTransform(const CMatrix4& model) = 0;
  virtual HRESULT SetProjection(const CMatrix4& projection) = 0;
  // Through the remembered projection x model matrix (or its inverse); the
  // viewport is not applied.
  virtual HRESULT Project(float* x, float* y, float* z, float inX, float inY, float inZ, BOOL invert) = 0;
  // Diffuse, specular, ambient and emissive RGBA, then the power.
  virtual HRESULT SetMaterial(const float* material) = 0;
  virtual HRESULT SetPointLight(int index, float x, float y, float z, const float* diffuse, const float* specular,
                                const float* ambient) = 0;
  virtual HRESULT LightEnable(int index, BOOL on) = 0;
  virtual HRESULT SetRenderState(LONG state, LONG value) = 0;
  virtual HRESULT Clear(COLORREF color) = 0;
  virtual HRESULT DrawTriangles(const float* vertices, int triangleCount) = 0;
  virtual HRESULT DrawTriangleStrips(const float* vertices, const int* counts, int stripCount) = 0;
  virtual HRESULT DrawTriangleFans(const float* vertices, const int* counts, int fanCount) = 0;
  virtual HRESULT DrawTexturedQuad(const float* vertices) = 0;
  virtual HRESULT DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g,
                           float b) = 0;
  virtual HRESULT SetTextureStageState(int stage, LONG type, LONG value) = 0;
  virtual BOOL RequiresSquareTextures() = 0;
  virtual HRESULT GetTextureSizeRange(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight) = 0;
  virtual int GetAdapterCount() = 0;
};

// The back-ends a window tries for renderer kinds 2 to 4, in order
// (Direct3D 8, then Direct3D 7). Each row makes an unset-up back-end, or
// null when its library is not there.
using RenderBackEndMaker = IRenderBackEnd* (*)();
constexpr int kRenderBackEndRows = 2;
// Fills row 0 or 1; a null maker empties it. Called once by the module that
// provides the back-end, before windows are made.
void SetRenderBackEndMaker(int row, RenderBackEndMaker maker);
RenderBackEndMaker GetRenderBackEndMaker(int row);
