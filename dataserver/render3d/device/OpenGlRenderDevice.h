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
#include <atomic>
#include <vector>

#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/device/OpenGlBinding.h"
#include "dataserver/render3d/device/RenderSurfaceServices.h"
#include "interfaces/render3d/RenderDevice.h"

class COpenGlRenderDevice final : public IRenderDevice, public IErrorSourceImpl {
 public:
  COpenGlRenderDevice();
  COpenGlRenderDevice(const COpenGlRenderDevice&) = delete;
  COpenGlRenderDevice& operator=(const COpenGlRenderDevice&) = delete;

  // Binds the device (no reference taken); once, right after construction.
  void Attach(CRenderSurfaceServices* window, COpenGlBinding* binding);

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderDevice)

  STDMETHODIMP GetVideoMemoryBudget(LONG* bytes) override;
  STDMETHODIMP GetTextureSizeRange(LONG* minimum, LONG* maximum) override;
  STDMETHODIMP GetTexture3DSizeRange(LONG* minimum, LONG* maximum) override;
  STDMETHODIMP SupportsNonSquareTextures(VARIANT_BOOL* supported) override;
  STDMETHODIMP SupportsPaletteTextures(VARIANT_BOOL* supported) override;
  STDMETHODIMP SupportsIntensityAlphaTextures(VARIANT_BOOL* supported) override;
  STDMETHODIMP SupportsBgraTextures(VARIANT_BOOL* supported) override;
  STDMETHODIMP SupportsRgbaTextures(VARIANT_BOOL* supported) override;
  STDMETHODIMP SupportsTextures3D(VARIANT_BOOL* supported) override;
  STDMETHODIMP SupportsDisplayLists(VARIANT_BOOL* supported) override;
  STDMETHODIMP GetViewportWidth(LONG* width) override;
  STDMETHODIMP GetViewportHeight(LONG* height) override;
  STDMETHODIMP SetFlatShading() override;
  STDMETHODIMP SetSmoothShading() override;
  STDMETHODIMP EnableDepthTest(LONG on) override;
  STDMETHODIMP EnableNormalize(LONG on) override;
  STDMETHODIMP EnableLighting(LONG on) override;
  STDMETHODIMP EnableCulling(LONG on) override;
  STDMETHODIMP EnableBlending(LONG on) override;
  STDMETHODIMP SetModelViewMatrix(const FLOAT* matrix) override;
  STDMETHODIMP SetProjectionMatrix(const FLOAT* matrix) override;
  STDMETHODIMP SetLight(FLOAT x, FLOAT y, FLOAT z, COLORREF specular, COLORREF ambient) override;
  STDMETHODIMP SetMaterial(COLORREF specular, COLORREF ambient, FLOAT shininess) override;
  STDMETHODIMP Clear(COLORREF color) override;
  STDMETHODIMP BeginScene() override;
  STDMETHODIMP EndScene() override;
  STDMETHODIMP Present() override;
  STDMETHODIMP DrawLine(const FLOAT* vertices, FLOAT width, LONG smooth, COLORREF color) override;
  STDMETHODIMP DrawTriangleStrips(const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                  LONG stripCount) override;
  STDMETHODIMP DrawTriangleFans(const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                LONG stripCount) override;
  STDMETHODIMP DrawTriangles(const FLOAT* vertices, LONG count) override;
  STDMETHODIMP DrawTexturedQuad(ULONG texture, const FLOAT* vertices, LONG dimension, COLORREF color) override;
  STDMETHODIMP Finish() override;
  STDMETHODIMP SetPalette(const ULONG* palette) override;
  STDMETHODIMP CreateTextureBgra(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth,
                                 ULONG* texture) override;
  STDMETHODIMP CreateTextureRgba(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth,
                                 ULONG* texture) override;
  STDMETHODIMP CreateTextureIntensityAlpha(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth,
                                           ULONG* texture) override;
  STDMETHODIMP CreateTexturePalette(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth,
                                    ULONG* texture) override;
  STDMETHODIMP DeleteTexture(ULONG texture) override;
  STDMETHODIMP DrawText(BSTR text, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR fontName, LONG height, COLORREF color,
                        LONG centred) override;
  STDMETHODIMP BeginDisplayList() override;
  STDMETHODIMP EndDisplayList(ULONG* list) override;
  STDMETHODIMP CallDisplayList(ULONG list) override;
  STDMETHODIMP DeleteDisplayList(ULONG list) override;
  STDMETHODIMP GetVideoMemoryInUse(LONG* bytes) override;
  STDMETHODIMP BookVideoMemory(LONG bytes, VARIANT_BOOL* overBudget) override;
  STDMETHODIMP ReturnVideoMemory(LONG bytes) override;
  STDMETHODIMP GetTrimRequest(LONG* bytes) override;
  ILastErrorSource* GetErrorSource() override { return this; }

 private:
  ~COpenGlRenderDevice();
  HRESULT Check() { return COpenGlBinding::CheckGlError(m_binding); }
  HRESULT Flag(VARIANT_BOOL* out, bool value);
  HRESULT Strips(GLenum mode, const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount);
  HRESULT CreateTexture(GLint internal2d, GLint internal3d, GLenum format, const BYTE* texels, LONG width,
                        LONG height, LONG depth, ULONG* texture);

  std::atomic<ULONG> m_refs{0};
  COpenGlBinding* m_binding = nullptr;
  CRenderSurfaceServices* m_window = nullptr;
  std::vector<ULONG> m_palette;
  GLuint m_openList = 0;
};
