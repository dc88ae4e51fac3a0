#include "dataserver/render3d/device/BackEndRenderDevice.h"

#include <algorithm>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"

namespace {

// A failed back-end call recorded its own error; keep that one.
HRESULT Failed(HRESULT hr) {
  const HRESULT recorded = GetRecordedError();
  return FAILED(recorded) ? recorded : RecordError(hr);
}

}  // namespace

CBackEndRenderDevice::CBackEndRenderDevice() = default;

CBackEndRenderDevice::~CBackEndRenderDevice() = default;

void CBackEndRenderDevice::Attach(CRenderSurfaceServices* window, IRenderBackEnd* backEnd) {
  m_window = window;
  m_backEnd = backEnd;
}

bool CBackEndRenderDevice::IsBound() const { return m_backEnd != nullptr; }

bool CBackEndRenderDevice::IsAccelerated() const { return m_backEnd->IsHardwareAccelerated(); }

HRESULT CBackEndRenderDevice::Flag(VARIANT_BOOL* out, bool value) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!out) return RecordError(E_INVALIDARG);
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::GetVideoMemoryBudget(LONG* bytes) { return WindowBudget(bytes); }

STDMETHODIMP CBackEndRenderDevice::GetTextureSizeRange(LONG* minimum, LONG* maximum) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!minimum || !maximum) return RecordError(E_INVALIDARG);
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  const HRESULT hr = m_backEnd->GetTextureSizeRange(&minWidth, &minHeight, &maxWidth, &maxHeight);
  if (FAILED(hr)) return Failed(hr);
  *minimum = std::max(minWidth, minHeight);
  *maximum = std::max(maxWidth, maxHeight);
  if (*maximum < *minimum || *maximum < 2) return RecordError(kErrDirect3dTextures);
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::GetTexture3DSizeRange(LONG* minimum, LONG* maximum) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!minimum || !maximum) return RecordError(E_INVALIDARG);
  *minimum = *maximum = 0;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::SupportsNonSquareTextures(VARIANT_BOOL* supported) {
  return Flag(supported, m_backEnd && !m_backEnd->RequiresSquareTextures());
}

STDMETHODIMP CBackEndRenderDevice::SupportsPaletteTextures(VARIANT_BOOL* supported) {
  return Flag(supported, m_backEnd && m_backEnd->SupportsPalettedTextures());
}

STDMETHODIMP CBackEndRenderDevice::SupportsIntensityAlphaTextures(VARIANT_BOOL* supported) {
  return Flag(supported, false);
}

STDMETHODIMP CBackEndRenderDevice::SupportsBgraTextures(VARIANT_BOOL* supported) { return Flag(supported, true); }

STDMETHODIMP CBackEndRenderDevice::SupportsRgbaTextures(VARIANT_BOOL* supported) { return Flag(supported, false); }

STDMETHODIMP CBackEndRenderDevice::SupportsTextures3D(VARIANT_BOOL* supported) { return Flag(supported, false); }

STDMETHODIMP CBackEndRenderDevice::SupportsDisplayLists(VARIANT_BOOL* supported) { return Flag(supported, false); }

HRESULT CBackEndRenderDevice::Viewport(LONG* out, bool width) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!out) return RecordError(E_INVALIDARG);
  RECT rect{};
  const HRESULT hr = m_backEnd->GetClientRect(&rect);
  if (FAILED(hr)) return Failed(hr);
  *out = width ? rect.right : rect.bottom;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::GetViewportWidth(LONG* width) { return Viewport(width, true); }

STDMETHODIMP CBackEndRenderDevice::GetViewportHeight(LONG* height) { return Viewport(height, false); }

STDMETHODIMP CBackEndRenderDevice::SetFlatShading() {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  const HRESULT hr = m_backEnd->SetRenderState(kD3dRenderStateShadeMode, kD3dShadeFlat);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::SetSmoothShading() {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  const HRESULT hr = m_backEnd->SetRenderState(kD3dRenderStateShadeMode, kD3dShadeGouraud);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::EnableDepthTest(LONG on) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  const BOOL flag = (on & 0xFFFF) != 0;
  const HRESULT hr = m_backEnd->SetRenderState(kD3dRenderStateZEnable, flag);
  if (FAILED(hr)) return Failed(hr);
  m_depthTest = flag;
  return S_OK;
}

// The drawing side of the Direct3D back-ends.
HRESULT CBackEndRenderDevice::NotYet() { return RecordError(m_backEnd ? E_NOTIMPL : E_UNEXPECTED); }

STDMETHODIMP CBackEndRenderDevice::EnableNormalize(LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::EnableLighting(LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::EnableCulling(LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::EnableBlending(LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::SetModelViewMatrix(const FLOAT*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::SetProjectionMatrix(const FLOAT*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::SetLight(FLOAT, FLOAT, FLOAT, COLORREF, COLORREF) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::SetMaterial(COLORREF, COLORREF, FLOAT) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::Clear(COLORREF) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::BeginScene() { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::EndScene() { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::Present() { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DrawLine(const FLOAT*, FLOAT, LONG, COLORREF) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DrawTriangleStrips(const FLOAT*, LONG, const LONG*, LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DrawTriangleFans(const FLOAT*, LONG, const LONG*, LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DrawTriangles(const FLOAT*, LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DrawTexturedQuad(ULONG, const FLOAT*, LONG, COLORREF) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::Finish() { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::SetPalette(const ULONG*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::CreateTextureBgra(const BYTE*, LONG, LONG, LONG, LONG, ULONG*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::CreateTextureRgba(const BYTE*, LONG, LONG, LONG, LONG, ULONG*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::CreateTextureIntensityAlpha(const BYTE*, LONG, LONG, LONG, LONG, ULONG*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::CreateTexturePalette(const BYTE*, LONG, LONG, LONG, LONG, ULONG*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DeleteTexture(ULONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DrawText(BSTR, FLOAT, FLOAT, FLOAT, LPCOLESTR, LONG, COLORREF, LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::BeginDisplayList() { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::EndDisplayList(ULONG *) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::CallDisplayList(ULONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::DeleteDisplayList(ULONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::GetVideoMemoryInUse(LONG *) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::BookVideoMemory(LONG, VARIANT_BOOL*) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::ReturnVideoMemory(LONG) { return NotYet(); }
STDMETHODIMP CBackEndRenderDevice::GetTrimRequest(LONG *) { return NotYet(); }
