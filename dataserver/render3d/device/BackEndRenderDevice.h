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
#include <atomic>
#include <vector>

#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/device/RenderSurfaceServices.h"
#include "dataserver/render3d/direct3d/RenderBackEnd.h"
#include "interfaces/render3d/RenderDevice.h"

class CBackEndRenderDevice final : public IRenderDevice, public IErrorSourceImpl {
 public:
  CBackEndRenderDevice();
  CBackEndRenderDevice(const CBackEndRenderDevice&) = delete;
  CBackEndRenderDevice& operator=(const CBackEndRenderDevice&) = delete;

  // Binds the device (no references); once, right after construction.
  void Attach(CRenderSurfaceServices* window, IRenderBackEnd* backEnd);

  BOOL IsBlending() const { return m_blending; }
  BOOL IsDepthTest() const { return m_depthTest; }
  BOOL IsCulling() const { return m_culling; }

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
  STDMETHODIMP DrawTriangleStrips(const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount) override;
  STDMETHODIMP DrawTriangleFans(const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount) override;
  STDMETHODIMP DrawTriangles(const FLOAT* vertices, LONG count) override;
  STDMETHODIMP DrawTexturedQuad(ULONG texture, const FLOAT* vertices, LONG dimension, COLORREF color) override;
  STDMETHODIMP Finish() override;
  STDMETHODIMP SetPalette(const ULONG* palette) override;
  STDMETHODIMP CreateTextureBgra(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture) override;
  STDMETHODIMP CreateTextureRgba(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture) override;
  STDMETHODIMP CreateTextureIntensityAlpha(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture) override;
  STDMETHODIMP CreateTexturePalette(const BYTE* texels, LONG texelCount, LONG width, LONG height, LONG depth, ULONG* texture) override;
  STDMETHODIMP DeleteTexture(ULONG texture) override;
  STDMETHODIMP DrawText(BSTR text, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR fontName, LONG height, COLORREF color, LONG centred) override;
  STDMETHODIMP BeginDisplayList() override;
  STDMETHODIMP EndDisplayList(ULONG * list) override;
  STDMETHODIMP CallDisplayList(ULONG list) override;
  STDMETHODIMP DeleteDisplayList(ULONG list) override;
  STDMETHODIMP GetVideoMemoryInUse(LONG * bytes) override;
  STDMETHODIMP BookVideoMemory(LONG bytes, VARIANT_BOOL* overBudget) override;
  STDMETHODIMP ReturnVideoMemory(LONG bytes) override;
  STDMETHODIMP GetTrimRequest(LONG * bytes) override;
  ILastErrorSource* GetErrorSource() override { return this; }

 private:
  ~CBackEndRenderDevice();
  HRESULT Flag(VARIANT_BOOL* out, bool value);
  HRESULT Viewport(LONG* out, bool width);
  HRESULT NotYet();

  std::atomic<ULONG> m_refs{0};
  IRenderBackEnd* m_backEnd = nullptr;
  CRenderSurfaceServices* m_window = nullptr;
  std::vector<BYTE> m_palette;
  BOOL m_blending = FALSE;
  BOOL m_depthTest = FALSE;
  BOOL m_culling = FALSE;
};
