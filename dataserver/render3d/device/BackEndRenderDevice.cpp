/*
 * Turns the calls of a COM-style render device into calls on an IRenderBackEnd with Direct3D-like
 * render states, texture stages and primitives. Attach must bind the back-end first; until then
 * the state, drawing and texture calls answer E_UNEXPECTED. A call usually checks the binding,
 * then its arguments, converts flags, matrices, colours or handles to the back-end's form, and
 * passes a failure through Failed, which settles the code the caller sees. Depth test, culling and
 * blending are also remembered in members once the back-end has taken them. Texture handles run
 * one above the back-end's ids, and the video memory calls go to the Window helpers instead of the
 * back-end.
 */
#include "dataserver/render3d/device/BackEndRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/LibraryMessages.h"

namespace {

// Looks at the low 16 bits only, as for a VARIANT_BOOL passed in a LONG: VARIANT_TRUE (-1) and 1
// both give 1, while 0x10000 gives 0.
LONG On(LONG flag) { return (flag & 0xFFFF) != 0 ? 1 : 0; }

// Distances between vertices, counted in floats and not in bytes. The first three floats of a lit
// vertex are its position.
constexpr int kLitStride = 6, kTexturedStride = 9;

// Reads 16 floats stored column by column, so elements[13] is column 3, row 1. SetElement takes
// the row first; swapping the two would transpose each matrix handed to the back-end.
CMatrix4 ColumnMajor(const FLOAT* elements) {
  CMatrix4 matrix;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) matrix.SetElement(row, column, elements[column * 4 + row]);
  return matrix;
}

// Writes four floats, so out needs room for four. Alpha is fixed at 1 because a COLORREF carries
// none.
void Rgba(float* out, COLORREF color) {
  out[0] = float(ColorRedFraction(color));
  out[1] = float(ColorGreenFraction(color));
  out[2] = float(ColorBlueFraction(color));
  out[3] = 1;
}

// Vertices or lengths missing but counted, a negative count, or strips that
// need more vertices than there are.
bool CountsFit(const FLOAT* vertices, LONG vertexCount, const LONG* lengths, LONG stripCount) {
  // A null pointer is accepted as long as its count is zero, so an empty draw call is valid.
  if (vertexCount < 0 || stripCount < 0 || (vertexCount > 0 && !vertices) || (stripCount > 0 && !lengths))
    return false;
  // Summed in 64 bits, since two lengths near the LONG maximum would already overflow a 32-bit
  // total and could appear to fit.
  int64_t total = 0;
  for (LONG i = 0; i < stripCount; ++i) {
    // A negative length must be refused by itself: lengths 10 and -6 add up to 4 and would pass
    // the total check with just 4 vertices, though the first strip reads 10.
    if (lengths[i] < 0) return false;
    total += lengths[i];
  }
  // Vertices left over after the last strip are allowed.
  return total <= vertexCount;
}

}  // namespace

CBackEndRenderDevice::CBackEndRenderDevice() = default;

// An error that is already recorded wins over hr, so the caller may get a different, earlier
// recorded code than the one the back-end call returned. Only when none is recorded does hr itself
// get recorded and returned.
HRESULT CBackEndRenderDevice::Failed(HRESULT hr) {
  const HRESULT recorded = GetRecordedError();
  return FAILED(recorded) ? recorded : RecordError(hr);
}

CBackEndRenderDevice::~CBackEndRenderDevice() = default;

// A null back-end leaves the device unbound, and the checked methods then return E_UNEXPECTED.
void CBackEndRenderDevice::Attach(CRenderSurfaceServices* window, IRenderBackEnd* backEnd) {
  m_window = window;
  m_backEnd = backEnd;
}

bool CBackEndRenderDevice::IsBound() const { return m_backEnd != nullptr; }

// Call this only while IsBound() is true, because m_backEnd is dereferenced without a check.
bool CBackEndRenderDevice::IsAccelerated() const { return m_backEnd->IsHardwareAccelerated(); }

// Shared end of the capability queries. The caller works out value before the binding is checked
// here, so an expression that asks the back-end has to guard against null itself.
HRESULT CBackEndRenderDevice::Flag(VARIANT_BOOL* out, bool value) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!out) return RecordError(E_INVALIDARG);
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::GetVideoMemoryBudget(LONG* bytes) { return WindowBudget(bytes); }

// The larger of the two minima is reported, so that one size satisfies both directions: minima of
// 1 by 4 give 4.
STDMETHODIMP CBackEndRenderDevice::GetTextureSizeRange(LONG* minimum, LONG* maximum) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!minimum || !maximum) return RecordError(E_INVALIDARG);
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  const HRESULT hr = m_backEnd->GetTextureSizeRange(&minWidth, &minHeight, &maxWidth, &maxHeight);
  if (FAILED(hr)) return Failed(hr);
  *minimum = std::max(minWidth, minHeight);
  *maximum = std::max(maxWidth, maxHeight);
  // An empty range or a largest size below 2 counts as having no usable textures. Both outputs
  // have been written by then, so callers must go by the return code.
  if (*maximum < *minimum || *maximum < 2) return RecordError(kErrDirect3dTextures);
  return S_OK;
}

// The range 0 to 0 agrees with SupportsTextures3D, which answers false, and with CreateTexture,
// which refuses a depth of 2 or more.
STDMETHODIMP CBackEndRenderDevice::GetTexture3DSizeRange(LONG* minimum, LONG* maximum) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!minimum || !maximum) return RecordError(E_INVALIDARG);
  *minimum = *maximum = 0;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::SupportsNonSquareTextures(VARIANT_BOOL* supported) {
  // The null test comes first because this argument is evaluated before Flag can report an unbound
  // device.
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

// Takes right and bottom as width and height, which relies on the client rectangle starting at 0,
// 0.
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
  const BOOL flag = On(on);
  const HRESULT hr = m_backEnd->SetRenderState(kD3dRenderStateZEnable, flag);
  if (FAILED(hr)) return Failed(hr);
  // Remembered only after the back-end accepted the state, so a failed call leaves the member at
  // its former value.
  m_depthTest = flag;
  return S_OK;
}

// Switches, transforms, light and material.

HRESULT CBackEndRenderDevice::States(std::initializer_list<std::pair<LONG, LONG>> states) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  // Applied in list order and stopped at the first failure; states set before it stay set.
  for (const auto& [state, value] : states)
    if (HRESULT hr = m_backEnd->SetRenderState(state, value); FAILED(hr)) return Failed(hr);
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::EnableNormalize(LONG on) {
  return States({{kD3dRenderStateNormalizeNormals, On(on)}});
}

// The ambient material source runs opposite to the flag: 0 with lighting on, 1 with it off.
STDMETHODIMP CBackEndRenderDevice::EnableLighting(LONG on) {
  const LONG flag = On(on);
  if (HRESULT hr = States({{kD3dRenderStateLighting, flag},
                           {kD3dRenderStateSpecularEnable, flag},
                           {kD3dRenderStateAmbientMaterialSource, flag ? 0 : 1}});
      FAILED(hr))
    return hr;
  // No binding check is needed here, as States has already returned E_UNEXPECTED for an unbound
  // device. Index 0 is the light that SetLight fills in.
  const HRESULT hr = m_backEnd->LightEnable(0, flag);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::EnableCulling(LONG on) {
  const BOOL flag = On(on);
  if (HRESULT hr = States({{kD3dRenderStateCullMode, flag ? kD3dCullClockwise : kD3dCullNone}}); FAILED(hr))
    return hr;
  m_culling = flag;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::EnableBlending(LONG on) {
  const BOOL flag = On(on);
  // Switching on sets the usual mix by source alpha: a pixel with alpha 0.25 gives a quarter of
  // its colour over three quarters of what was there. Switching off leaves the two factors alone,
  // since they are set again at the next switch-on.
  const HRESULT hr = flag ? States({{kD3dRenderStateAlphaBlendEnable, 1},
                                    {kD3dRenderStateAlphaTestEnable, 1},
                                    {kD3dRenderStateSrcBlend, kD3dBlendSourceAlpha},
                                    {kD3dRenderStateDestBlend, kD3dBlendInverseSourceAlpha}})
                          : States({{kD3dRenderStateAlphaBlendEnable, 0}, {kD3dRenderStateAlphaTestEnable, 0}});
  if (FAILED(hr)) return hr;
  m_blending = flag;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::SetModelViewMatrix(const FLOAT* matrix) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!matrix) return RecordError(E_INVALIDARG);
  const HRESULT hr = m_backEnd->SetModelTransform(ColumnMajor(matrix));
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::SetProjectionMatrix(const FLOAT* matrix) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!matrix) return RecordError(E_INVALIDARG);
  // Depth -1..1 becomes 0..1: z' = z / 2 + w / 2.
  CMatrix4 depthRange;
  // With w = 1, z = -1 becomes 0, z = 0 becomes 0.5 and z = 1 becomes 1.
  depthRange.SetElement(2, 2, 0.5);
  depthRange.SetElement(2, 3, 0.5);
  CMatrix4 projection;
  // The depth change stands on the left because it must act on the clip coordinates that the
  // caller's projection produces, not on its input.
  CMatrix4::Multiply(projection, depthRange, ColumnMajor(matrix));
  const HRESULT hr = m_backEnd->SetProjection(projection);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::SetLight(FLOAT x, FLOAT y, FLOAT z, COLORREF specular, COLORREF ambient) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  // The light's own colour contributions are limited to specular and ambient; the remaining colour
  // is passed as black, in line with the black diffuse part in SetMaterial.
  const float black[4] = {0, 0, 0, 1};
  float specularColour[4], ambientColour[4];
  Rgba(specularColour, specular);
  Rgba(ambientColour, ambient);
  const HRESULT hr = m_backEnd->SetPointLight(0, x, y, z, black, specularColour, ambientColour);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::SetMaterial(COLORREF specular, COLORREF ambient, FLOAT shininess) {
  if (HRESULT hr = States({{kD3dRenderStateLocalViewer, 1},
                           {kD3dRenderStateSpecularMaterialSource, 0},
                           {kD3dRenderStateDiffuseMaterialSource, 0}});
      FAILED(hr))
    return hr;
  // Diffuse, specular, ambient, emissive, power.
  float material[17] = {0, 0, 0, 1};
  // Each colour takes four floats: diffuse at 0 to 3, specular at 4 to 7, ambient at 8 to 11,
  // emissive at 12 to 15, and the power at 16. Diffuse and emissive stay black from the
  // initializer.
  Rgba(material + 4, specular);
  Rgba(material + 8, ambient);
  // The alpha of the emissive colour, whose other three parts stay zero.
  material[15] = 1;
  material[16] = shininess;
  const HRESULT hr = m_backEnd->SetMaterial(material);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

// Frames.

STDMETHODIMP CBackEndRenderDevice::Clear(COLORREF color) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  const HRESULT hr = m_backEnd->Clear(color);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::BeginScene() {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  const HRESULT hr = m_backEnd->BeginScene();
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::EndScene() {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  const HRESULT hr = m_backEnd->EndScene();
  return FAILED(hr) ? Failed(hr) : S_OK;
}

// Only a frame drawn into a back buffer has anything to show.
STDMETHODIMP CBackEndRenderDevice::Present() {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!m_backEnd->HasBackBuffer()) return S_OK;
  const HRESULT hr = m_backEnd->Present();
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::Finish() {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  return m_backEnd->Flush();
}

// Primitives.

STDMETHODIMP CBackEndRenderDevice::DrawLine(const FLOAT* vertices, FLOAT width, LONG smooth, COLORREF color) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!vertices) return RecordError(E_INVALIDARG);
  // Antialiasing is switched on for this one line and off again below.
  const bool antialias = On(smooth);
  if (antialias)
    if (HRESULT hr = States({{kD3dRenderStateEdgeAntialias, 1}}); FAILED(hr)) return hr;
  const float red = float(ColorRedFraction(color)), green = float(ColorGreenFraction(color)),
              blue = float(ColorBlueFraction(color));
  HRESULT result = S_OK;
  // Widths of 1 and less, zero and negative ones included, draw a single device line. Only the
  // positions of the two vertices are used; the colour comes from the argument.
  if (width <= 1) {
    const FLOAT* end = vertices + kLitStride;
    if (HRESULT hr = m_backEnd->DrawLine(vertices[0], vertices[1], vertices[2], end[0], end[1], end[2], red, green,
                                         blue);
        FAILED(hr))
      result = Failed(hr);
  } else {
    result = WideLine(vertices, width, red, green, blue);
  }
  // Runs after a failed draw too, so that edge antialiasing does not stay on for later primitives.
  // The error of the draw takes precedence over one from this switch.
  if (antialias) {
    const HRESULT hr = States({{kD3dRenderStateEdgeAntialias, 0}});
    if (SUCCEEDED(result)) result = hr;
  }
  return result;
}

// A wide line: one device line per pixel offset within the line's disc,
// shifted in normalized device coordinates.
HRESULT CBackEndRenderDevice::WideLine(const FLOAT* vertices, FLOAT width, float red, float green, float blue) {
  RECT client{};
  if (HRESULT hr = m_backEnd->GetClientRect(&client); FAILED(hr)) return Failed(hr);
  // At least 1, so that an empty client area does not lead to a division by zero below.
  const double viewWidth = std::max<LONG>(1, client.right - client.left);
  const double viewHeight = std::max<LONG>(1, client.bottom - client.top);
  float ends[2][3];
  for (int e = 0; e < 2; ++e) {
    const FLOAT* v = vertices + e * kLitStride;
    // FALSE projects the end points into normalized device coordinates, where a shift by whole
    // pixels is the same at any depth.
    if (HRESULT hr = m_backEnd->Project(&ends[e][0], &ends[e][1], &ends[e][2], v[0], v[1], v[2], FALSE); FAILED(hr))
      return Failed(hr);
  }
  // The square of offsets reaches a little beyond the disc, and the test in the loop trims it. For
  // width 3 the offsets run from -2 to 2 and the radius is 2; offsets with i * i + j * j below 4
  // remain, which is the 3 by 3 block, so 9 lines are drawn.
  const int low = static_cast<int>(std::trunc(-width / 2.0 - 1)), high = static_cast<int>(std::trunc(width / 2.0 + 1));
  const double radius = (width + 1) / 2.0;
  for (int i = low; i <= high; ++i) {
    for (int j = low; j <= high; ++j) {
      if (i * i + j * j >= radius * radius) continue;
      // Normalized coordinates span 2 units across the view, hence the factor 2: in a view 400
      // pixels wide, one pixel is 0.005.
      const float dx = float(2 * i / viewWidth), dy = float(2 * j / viewHeight);
      float shifted[2][3];
      // TRUE takes the shifted ends back through the projection, because the back-end's DrawLine
      // expects the same coordinates as the unshifted vertices and projects them again.
      for (int e = 0; e < 2; ++e)
        if (HRESULT hr = m_backEnd->Project(&shifted[e][0], &shifted[e][1], &shifted[e][2], ends[e][0] + dx,
                                            ends[e][1] + dy, ends[e][2], TRUE);
            FAILED(hr))
          return Failed(hr);
      if (HRESULT hr = m_backEnd->DrawLine(shifted[0][0], shifted[0][1], shifted[0][2], shifted[1][0], shifted[1][1],
                                           shifted[1][2], red, green, blue);
          FAILED(hr))
        return Failed(hr);
    }
  }
  return S_OK;
}

HRESULT CBackEndRenderDevice::Strips(bool fans, const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                     LONG stripCount) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  // The back-end gets no vertex count, only the lengths, so this is the last point where lengths
  // running past the vertices can be refused.
  if (!CountsFit(vertices, vertexCount, lengths, stripCount)) return RecordError(E_INVALIDARG);
  const HRESULT hr = fans ? m_backEnd->DrawTriangleFans(vertices, lengths, stripCount)
                          : m_backEnd->DrawTriangleStrips(vertices, lengths, stripCount);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::DrawTriangleStrips(const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                                      LONG stripCount) {
  return Strips(false, vertices, vertexCount, lengths, stripCount);
}

STDMETHODIMP CBackEndRenderDevice::DrawTriangleFans(const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                                    LONG stripCount) {
  return Strips(true, vertices, vertexCount, lengths, stripCount);
}

STDMETHODIMP CBackEndRenderDevice::DrawTriangles(const FLOAT* vertices, LONG count) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (count < 0 || (count > 0 && !vertices)) return RecordError(E_INVALIDARG);
  // Too few vertices for one triangle is a success that draws nothing.
  if (count < 3) return S_OK;
  // Incomplete triangles are dropped: 8 vertices draw 2 triangles and the last 2 vertices are
  // ignored.
  const HRESULT hr = m_backEnd->DrawTriangles(vertices, count / 3);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

STDMETHODIMP CBackEndRenderDevice::DrawTexturedQuad(ULONG texture, const FLOAT* vertices, LONG dimension,
                                                    COLORREF) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (dimension != 2) return RecordError(E_NOTIMPL);
  if (!vertices) return RecordError(E_INVALIDARG);
  // Colour and alpha both come from the texture alone, which is why the colour parameter has no
  // name or use. Clamping keeps the linear filter from blending in texels of the opposite edge at
  // the border.
  const LONG stageStates[][2] = {{kD3dStageColorOp, kD3dOpSelectArg1},   {kD3dStageAlphaOp, kD3dOpSelectArg1},
                                 {kD3dStageColorArg1, kD3dArgTexture},   {kD3dStageAlphaArg1, kD3dArgTexture},
                                 {kD3dStageAddressU, kD3dAddressClamp},  {kD3dStageAddressV, kD3dAddressClamp},
                                 {kD3dStageMagFilter, kD3dFilterLinear}, {kD3dStageMinFilter, kD3dFilterLinear}};
  for (const auto& state : stageStates)
    if (HRESULT hr = m_backEnd->SetTextureStageState(0, state[0], state[1]); FAILED(hr)) return Failed(hr);
  if (HRESULT hr = m_backEnd->BindTexture(0, static_cast<int>(texture) - 1); FAILED(hr)) return Failed(hr);
  // The interface's quad runs round its corners; the back-end draws a strip.
  float quad[4 * 8];
  // With corners 0 to 3 running round the quad, the strip 1, 0, 2, 3 forms the triangles 1-0-2 and
  // 0-2-3, which share the diagonal 0-2. In the order 0, 1, 2, 3 the second triangle would be
  // 1-2-3, overlapping the first and leaving part of the quad open.
  const int order[4] = {1, 0, 2, 3};
  // Copies the first 8 floats of each 9-float vertex; the ninth is not passed on.
  for (int i = 0; i < 4; ++i) std::copy_n(vertices + order[i] * kTexturedStride, 8, quad + i * 8);
  HRESULT result = m_backEnd->DrawTexturedQuad(quad);
  result = FAILED(result) ? Failed(result) : S_OK;
  // Unbinds even when the draw failed, so the texture does not affect later primitives. A draw
  // error is kept in preference to an unbinding error.
  const HRESULT unbound = m_backEnd->BindTexture(0, -1);
  if (SUCCEEDED(result) && FAILED(unbound)) result = Failed(unbound);
  return result;
}

// Textures: handle = back-end id + 1, so 0 is no texture.

STDMETHODIMP CBackEndRenderDevice::SetPalette(const ULONG* palette) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!palette) return RecordError(E_INVALIDARG);
  // Entries are red, green, blue and alpha bytes from the low one up.
  PALETTEENTRY entries[256];
  // The cast to BYTE keeps the low 8 bits after each shift: 0x80FF4020 gives red 0x20, green 0x40,
  // blue 0xFF and alpha 0x80.
  for (int i = 0; i < 256; ++i)
    entries[i] = PALETTEENTRY{BYTE(palette[i]), BYTE(palette[i] >> 8), BYTE(palette[i] >> 16),
                              BYTE(palette[i] >> 24)};
  const HRESULT hr = m_backEnd->SetTexturePalette(entries);
  return FAILED(hr) ? Failed(hr) : S_OK;
}

// The public methods pass their depth as kind, so a volume texture ends in E_NOTIMPL before its
// texels are looked at. The handle is written only on success.
HRESULT CBackEndRenderDevice::CreateTexture(const BYTE* texels, LONG width, LONG height, LONG kind, bool paletted,
                                            ULONG* texture) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!texture) return RecordError(E_INVALIDARG);
  if (kind >= 2) return RecordError(E_NOTIMPL);
  if (!texels || width <= 0 || height <= 0) return RecordError(E_INVALIDARG);
  int id = -1;
  if (HRESULT hr = m_backEnd->GetFreeTextureId(&id); FAILED(hr)) return Failed(hr);
  HRESULT hr = S_OK;
  if (paletted) {
    hr = m_backEnd->CreateTexturePaletted(id, width, height, texels);
  } else if (reinterpret_cast<uintptr_t>(texels) % alignof(DWORD) == 0) {
    hr = m_backEnd->CreateTextureArgb(id, width, height, reinterpret_cast<const DWORD*>(texels));
  } else {
    // A DWORD must not be read through a misaligned pointer, so such texels go through an aligned
    // copy. It assumes rows packed without padding, 4 bytes per texel. The allocation can throw,
    // which CreateTextureBgra catches.
    std::vector<DWORD> aligned(static_cast<size_t>(width) * height);
    std::memcpy(aligned.data(), texels, aligned.size() * sizeof(DWORD));
    hr = m_backEnd->CreateTextureArgb(id, width, height, aligned.data());
  }
  if (FAILED(hr)) return Failed(hr);
  *texture = static_cast<ULONG>(id) + 1;
  return S_OK;
}

STDMETHODIMP CBackEndRenderDevice::CreateTextureBgra(const BYTE* texels, LONG, LONG width, LONG height, LONG depth,
                                                     ULONG* texture) {
  try {
    return CreateTexture(texels, width, height, depth, false, texture);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
}

STDMETHODIMP CBackEndRenderDevice::CreateTexturePalette(const BYTE* texels, LONG, LONG width, LONG height,
                                                        LONG depth, ULONG* texture) {
  // Needs no handler for bad_alloc as CreateTextureBgra does, since the paletted branch of
  // CreateTexture skips the aligned copy.
  return CreateTexture(texels, width, height, depth, true, texture);
}

// A missing back-end is reported ahead of the missing feature, as in the supported calls.
HRESULT CBackEndRenderDevice::Unsupported() { return RecordError(m_backEnd ? E_NOTIMPL : E_UNEXPECTED); }

STDMETHODIMP CBackEndRenderDevice::CreateTextureRgba(const BYTE*, LONG, LONG, LONG, LONG, ULONG*) {
  return Unsupported();
}

STDMETHODIMP CBackEndRenderDevice::CreateTextureIntensityAlpha(const BYTE*, LONG, LONG, LONG, LONG, ULONG*) {
  return Unsupported();
}

STDMETHODIMP CBackEndRenderDevice::DeleteTexture(ULONG texture) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  // Undoes the offset of CreateTexture: handle 5 deletes back-end texture 4. A bound device
  // reports success whatever the handle.
  m_backEnd->DeleteTexture(static_cast<int>(texture) - 1);
  return S_OK;
}

// Display lists.

STDMETHODIMP CBackEndRenderDevice::BeginDisplayList() { return Unsupported(); }

STDMETHODIMP CBackEndRenderDevice::EndDisplayList(ULONG* list) {
  // Cleared before the checks, so a caller that ignores the error is left with 0 and not a stale
  // list number.
  if (list) *list = 0;
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  if (!list) return RecordError(E_INVALIDARG);
  return RecordError(E_NOTIMPL);
}

STDMETHODIMP CBackEndRenderDevice::CallDisplayList(ULONG) { return Unsupported(); }

STDMETHODIMP CBackEndRenderDevice::DeleteDisplayList(ULONG) { return Unsupported(); }

// Render memory.

STDMETHODIMP CBackEndRenderDevice::GetVideoMemoryInUse(LONG* bytes) { return WindowMemoryInUse(bytes); }

// The other memory calls hand their pointer or amount straight to the Window helpers; none of them
// looks at m_backEnd here.
STDMETHODIMP CBackEndRenderDevice::BookVideoMemory(LONG bytes, VARIANT_BOOL* overBudget) {
  // Like the total in use, a booking without its out flag is unexpected here.
  if (!overBudget) return RecordError(E_UNEXPECTED);
  return WindowBook(bytes, overBudget);
}

STDMETHODIMP CBackEndRenderDevice::ReturnVideoMemory(LONG bytes) { return WindowReturn(bytes); }

STDMETHODIMP CBackEndRenderDevice::GetTrimRequest(LONG* bytes) { return WindowTrimRequest(bytes); }
