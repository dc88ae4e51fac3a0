// CBackEndRenderDevice::DrawText: the lines are drawn by GDI into a square
// 32-bit DIB, turned into a texture (text opaque in its colour, the rest
// transparent white) and drawn as a quad aligned to the pixel grid with
// blending on and culling and depth testing off.
#include <cmath>
#include <new>

#include "dataserver/foundation/ErrorMessageTable.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/BackEndRenderDevice.h"
#include "dataserver/render3d/device/TextLines.h"
#include "platform/win/OleColor.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The GDI objects of one text, released in reverse order.
struct BackEndTextGdi {
  // Each handle stays null until its step succeeds, so the destructor can run after a failure at
  // any point and frees just what exists.
  HFONT font = nullptr;
  HDC desktop = nullptr;
  HDC memory = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ oldBitmap = nullptr, oldFont = nullptr;
  ~BackEndTextGdi() {
    // GDI does not properly delete a font or bitmap that is still selected into a DC, so the old
    // objects go back in before the deletes below.
    if (memory && oldFont) SelectObject(memory, oldFont);
    if (memory && oldBitmap) SelectObject(memory, oldBitmap);
    if (memory) DeleteDC(memory);
    if (dib) DeleteObject(dib);
    if (desktop) ReleaseDC(nullptr, desktop);
    if (font) DeleteObject(font);
  }
};

HRESULT TextGdiFailed() { return RecordOsError(kErrOsError); }

}  // namespace

// Guards the drawing done by DrawTextQuad: it checks the view, splits the text, translates the
// colour, turns exceptions into HRESULTs and puts the three switches back.
STDMETHODIMP CBackEndRenderDevice::DrawText(BSTR text, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR fontName, LONG height,
                                            COLORREF color, LONG centred) {
  if (!m_backEnd) return RecordError(E_UNEXPECTED);
  RECT client{};
  if (HRESULT hr = m_backEnd->GetClientRect(&client); FAILED(hr)) return Failed(hr);
  const LONG viewWidth = client.right - client.left, viewHeight = client.bottom - client.top;
  // A view one pixel wide or high would make DrawTextQuad divide by zero in 2 / (viewWidth - 1);
  // so small a view succeeds with nothing drawn.
  if (viewWidth < 2 || viewHeight < 2) return S_OK;
  const BOOL blending = m_blending, culling = m_culling, depthTest = m_depthTest;
  HRESULT result = S_OK;
  try {
    const std::vector<std::string> lines = SplitTextLines(text);
    // Leaving here skips the restore below, which is fine because no switch has been touched yet.
    if (lines.empty()) return S_OK;
    COLORREF ink = color;  // an untranslatable value is taken as it is
    if (FAILED(OleTranslateColor(color, nullptr, &ink))) ink = color;
    // Just the low 16 bits count, the width of a VARIANT_BOOL: -1 and 1 both centre the text,
    // while 0x10000 does not.
    result = DrawTextQuad(lines, x, y, z, fontName, height, ink, (centred & 0xFFFF) != 0, viewWidth, viewHeight);
  } catch (const std::bad_alloc&) {
    result = RecordOutOfMemory();
  } catch (...) {
    result = RecordError(E_UNEXPECTED);
  }
  // The switches as they were, whatever failed.
  if (m_blending != blending) EnableBlending(blending);
  if (m_culling != culling) EnableCulling(culling);
  if (m_depthTest != depthTest) EnableDepthTest(depthTest);
  // The results of the restoring calls are dropped; the caller gets the outcome of the drawing,
  // with any success code reduced to S_OK.
  if (FAILED(result)) return result;
  return S_OK;
}

// Works in two halves: GDI renders the lines into a DIB that becomes a texture, then the quad is
// placed in view coordinates and projected back to the scene. The switches are changed last and
// left changed for DrawText to restore.
HRESULT CBackEndRenderDevice::DrawTextQuad(const std::vector<std::string>& lines, FLOAT x, FLOAT y, FLOAT z,
                                           LPCOLESTR fontName, LONG height, COLORREF color, bool centred,
                                           LONG viewWidth, LONG viewHeight) {
  BackEndTextGdi gdi;
  gdi.font = CreateLabelFont(fontName, height);
  if (!gdi.font) return TextGdiFailed();
  gdi.desktop = GetDC(nullptr);
  if (!gdi.desktop) return TextGdiFailed();
  LONG widest = 0, total = 0;
  std::vector<LONG> heights;
  {
    // A DC without a font of its own answers null here: no failure.
    HGDIOBJ previous = SelectObject(gdi.desktop, gdi.font);
    const bool measured = MeasureTextLines(gdi.desktop, lines, &widest, &total, &heights);
    // The font leaves the shared screen DC before the result is tested, so a failed measurement
    // does not release the DC with it still selected.
    SelectObject(gdi.desktop, previous);
    if (!measured) return TextGdiFailed();
  }
  // The square's side: a power of two from the device's minimum up to
  // the block (and one row more).
  LONG minimum = 0, maximum = 0;
  if (HRESULT hr = GetTextureSizeRange(&minimum, &maximum); FAILED(hr)) return hr;
  // With a minimum of 1, a widest line of 100 and a total height of 128, side doubles to 256,
  // because 128 is less than 128 + 1. The loop also stops once side passes the maximum, which the
  // next test reports.
  LONG side = 1;
  while (side < minimum) side *= 2;
  while ((side < widest || side < total + 1) && side <= maximum) side *= 2;
  if (side > maximum) return RecordError(kErrDirect3dTextures);

  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so the first row in memory is the top of the text
  // and matches texture coordinate 0 at the quad's upper edge.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  gdi.memory = CreateCompatibleDC(gdi.desktop);
  if (!gdi.memory) return TextGdiFailed();
  gdi.dib = CreateDIBSection(gdi.memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!gdi.dib || !bits) return TextGdiFailed();
  auto* pixels = static_cast<DWORD*>(bits);
  const size_t count = static_cast<size_t>(side) * side;
  std::fill(pixels, pixels + count, 0u);
  gdi.oldBitmap = SelectObject(gdi.memory, gdi.dib);
  gdi.oldFont = SelectObject(gdi.memory, gdi.font);
  // The colour here is just a marker: a non-zero value on a zero background tells text from
  // background in the pixel loop below.
  SetTextColor(gdi.memory, RGB(1, 0, 0));
  SetBkColor(gdi.memory, RGB(0, 0, 0));
  LONG top = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const RECT line{0, top, side, top + heights[i]};
    if (!ExtTextOutA(gdi.memory, 0, top, ETO_OPAQUE, &line, lines[i].c_str(), static_cast<UINT>(lines[i].size()),
                     nullptr))
      return TextGdiFailed();
    top += heights[i];
  }
  const RECT rest{0, top, side, side};
  if (!ExtTextOutA(gdi.memory, 0, top, ETO_OPAQUE, &rest, " ", 1, nullptr)) return TextGdiFailed();
  // GDI may batch its calls; the flush makes sure the text is in the DIB before its memory is read
  // directly.
  GdiFlush();
  // A COLORREF holds red in its low byte, a DIB pixel holds blue there. Pure red 0x000000FF
  // therefore becomes 0xFFFF0000 with the opaque alpha added.
  const DWORD ink = 0xFF000000u | ColorSwapRedBlue(color);
  for (size_t i = 0; i < count; ++i) pixels[i] = (pixels[i] & 0xFFFFFFu) ? ink : 0x00FFFFFFu;

  ULONG texture = 0;
  if (HRESULT hr = CreateTextureBgra(static_cast<const BYTE*>(bits), static_cast<LONG>(count), side, side, 1,
                                     &texture);
      FAILED(hr))
    return hr;
  // From here the texture goes whatever happens.
  struct TextureHold {
    CBackEndRenderDevice* device;
    ULONG texture;
    ~TextureHold() { device->DeleteTexture(texture); }
  } hold{this, texture};

  float anchor[3];
  if (HRESULT hr = m_backEnd->Project(&anchor[0], &anchor[1], &anchor[2], x, y, z, FALSE); FAILED(hr))
    return Failed(hr);
  // The view spans 2 units from -1 to 1, so in a view 101 pixels wide one pixel step is 0.02 and a
  // 50 pixel line is 1.0 wide.
  const double pixelX = 2.0 / (viewWidth - 1), pixelY = 2.0 / (viewHeight - 1);
  const double w = widest * pixelX, h = total * pixelY;
  double centreX = anchor[0], centreY = anchor[1];
  // Without centring the anchor is the top left corner of the text: with w 0.4 and h 0.1 an anchor
  // at 0, 0 gives the centre 0.2, -0.05.
  if (!centred) {
    centreX += w / 2;
    centreY -= h / 2;
  }
  // Shifts the text by less than a pixel so that its left and upper edges fall on pixel centres.
  // In a view 100 wide a left edge at 0.005 has the remainder -0.005 and moves to 0.01, the middle
  // of the pixel from 0 to 0.02.
  centreX -= std::fmod(centreX - 1 - w / 2 + 1.0 / viewWidth, 2.0 / viewWidth);
  centreY -= std::fmod(1.0 / viewHeight + (centreY - 1) + h / 2, 2.0 / viewHeight);
  const double left = centreX - w / 2, upper = centreY + h / 2;
  // The quad covers the whole square texture, not just the text, so that one texel stays one pixel
  // step; the surplus is transparent.
  const double right = left + side * pixelX, lower = upper - side * pixelY;
  const double corners[4][4] = {{left, upper, 0, 0}, {right, upper, 1, 0}, {right, lower, 1, 1}, {left, lower, 0, 1}};
  FLOAT quad[4 * 9];
  for (int i = 0; i < 4; ++i) {
    FLOAT* v = quad + i * 9;
    // The corners go back through the opposite projection at the anchor's depth, since
    // DrawTexturedQuad is given scene coordinates like the caller's x, y and z.
    if (HRESULT hr = m_backEnd->Project(&v[0], &v[1], &v[2], float(corners[i][0]), float(corners[i][1]), anchor[2],
                                        TRUE);
        FAILED(hr))
      return Failed(hr);
    v[3] = 0, v[4] = 0, v[5] = 1;
    v[6] = float(corners[i][2]), v[7] = float(corners[i][3]), v[8] = 0;
  }
  if (HRESULT hr = EnableBlending(1); FAILED(hr)) return hr;
  if (HRESULT hr = EnableCulling(0); FAILED(hr)) return hr;
  if (HRESULT hr = EnableDepthTest(0); FAILED(hr)) return hr;
  return DrawTexturedQuad(texture, quad, 2, 0);
}
