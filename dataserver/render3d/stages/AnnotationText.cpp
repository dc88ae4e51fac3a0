/*
 * Draws text with GDI and copies its pixels into a picture. Each step builds on the one before: a
 * font is made, the text's extent is measured on a memory DC, a surface is resized to that extent
 * and drawn on, and the stamp reads that surface as a mask for setting the picture's pixels in the
 * caller's colour. A font lives for one call and is deleted before the call returns. The target
 * picture is written only in the last step, so an earlier failure leaves it as it was.
 */
#include "dataserver/render3d/stages/AnnotationText.h"

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

HFONT MakeFont(const char* fontName, int height) {
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     PROOF_QUALITY, FF_SWISS | VARIABLE_PITCH, fontName ? fontName : "");
}

// The text's extent in the font, measured on a memory DC of the screen (the
// screen's own DC would be made with a surface of the whole desktop).
HRESULT Measure(const char* text, HFONT font, SIZE* size) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return RecordOsError(kErrOsError);
  HGDIOBJ previous = SelectObject(dc, font);
  const BOOL ok = GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), size);
  // The old font goes back before the DC is deleted, because the caller deletes its font next and
  // GDI does not delete a font that is still selected.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return ok ? S_OK : RecordOsError(kErrOsError);
}

HRESULT Stamp(CDibSurface* target, const CMultiDimArray* depth, double x, double y, double z, const char* text,
              const char* fontName, int height, DWORD colour) {
  if (!target) return RecordError(E_INVALIDARG);
  if (!text || !*text) return S_OK;
  CDibSurface glyphs;
  // The glyphs serve as a mask: text in red value 1 on black. A smoothed edge can only come out as
  // 0 or 1, so a pixel either belongs to the text or does not.
  HRESULT hr = RenderTextToSurface(&glyphs, text, fontName, height, 0x000001, 0x000000);
  if (hr < 0) return hr;
  const int w = glyphs.GetWidth(), h = glyphs.GetHeight();
  int right = target->GetWidth(), bottom = target->GetHeight();
  const float* const* depthRows = nullptr;
  if (depth) {
    if (depth->GetDimensionCount() != 2) return RecordError(E_INVALIDARG);
    // A depth buffer smaller than the target limits the stamp to the area both cover, so no depth
    // outside the buffer is read.
    if (depth->GetDimension(0) < bottom) bottom = depth->GetDimension(0);
    if (depth->GetDimension(1) < right) right = depth->GetDimension(1);
    depthRows = static_cast<const float* const*>(depth->GetAccessRoot());
  }
  // For x = 10 and w = 5 this gives 7.5, cut to column 7. The cast cuts towards zero, so -1.5
  // becomes -1.
  const int left = static_cast<int>(x - w * 0.5), top = static_cast<int>(y - h * 0.5);
  const int x0 = left > 0 ? left : 0, y0 = top > 0 ? top : 0;
  const int x1 = left + w < right ? left + w : right, y1 = top + h < bottom ? top + h : bottom;
  if (x0 >= x1 || y0 >= y1 || !target->GetBits()) return S_OK;
  const DWORD* from = static_cast<const DWORD*>(glyphs.GetBits());
  DWORD* to = static_cast<DWORD*>(target->GetBits());
  const int stride = target->GetWidth();
  for (int r = y0; r < y1; ++r)
    for (int c = x0; c < x1; ++c) {
      if ((from[static_cast<size_t>(r - top) * w + (c - left)] & 0x00FFFFFF) == 0) continue;
      // An equal depth still draws; the negated test also skips a pixel whose depth is NaN.
      if (depthRows && !(z >= depthRows[r][c])) continue;
      to[static_cast<size_t>(r) * stride + c] = colour;
    }
  return S_OK;
}

}  // namespace

HRESULT MeasureText(const char* text, const char* fontName, int height, SIZE* size) {
  if (!size) return RecordError(E_INVALIDARG);
  size->cx = size->cy = 0;
  if (!text || !*text) return S_OK;
  HFONT font = MakeFont(fontName, height);
  if (!font) return RecordOsError(kErrOsError);
  const HRESULT hr = Measure(text, font, size);
  DeleteObject(font);
  return hr;
}

HRESULT RenderTextToSurface(CDibSurface* surface, const char* text, const char* fontName, int height,
                            COLORREF textColour, COLORREF backColour) {
  if (!surface) return RecordError(E_INVALIDARG);
  if (!text || !*text) {
    surface->Release();
    return S_OK;
  }
  HFONT font = MakeFont(fontName, height);
  if (!font) return RecordOsError(kErrOsError);
  SIZE size{0, 0};
  HRESULT hr = Measure(text, font, &size);
  if (hr >= 0) hr = surface->Resize(size.cx, size.cy);
  if (hr >= 0) {
    HDC dc = surface->GetDC();
    if (!dc) {
      hr = GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_UNEXPECTED);
    } else {
      HGDIOBJ previous = SelectObject(dc, font);
      const COLORREF oldText = SetTextColor(dc, textColour), oldBack = SetBkColor(dc, backColour);
      // ETO_OPAQUE fills this whole rectangle with backColour, so no pixel keeps earlier content.
      const RECT all{0, 0, size.cx, size.cy};
      if (!ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, text, static_cast<UINT>(std::strlen(text)), nullptr))
        hr = RecordOsError(kErrOsError);
      // GDI may batch its drawing; the flush completes it before Stamp reads the bits directly.
      GdiFlush();
      SetTextColor(dc, oldText);
      SetBkColor(dc, oldBack);
      SelectObject(dc, previous);
    }
  }
  DeleteObject(font);
  return hr;
}

HRESULT StampText(CDibSurface* target, double x, double y, const char* text, const char* fontName, int height,
                  DWORD colour) {
  return Stamp(target, nullptr, x, y, 0.0, text, fontName, height, colour);
}

HRESULT StampTextDepth(CDibSurface* target, const CMultiDimArray* depth, double x, double y, double z,
                       const char* text, const char* fontName, int height, DWORD colour) {
  // Stamp takes a null depth to mean no depth test, so it is refused here.
  if (!depth) return RecordError(E_INVALIDARG);
  return Stamp(target, depth, x, y, z, text, fontName, height, colour);
}
