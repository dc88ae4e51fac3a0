/*
 * Wraps GDI calls in helpers that report failure as FALSE or null and put back the objects,
 * colours and modes they changed in the device context. Bitmap drawing and copying take the size
 * from GetBitmapRect and the pixels through a MemoryDC, so a bitmap that cannot be selected makes
 * them fail. Larger operations build on smaller ones: bevels on opaque fills, centred drawing on a
 * plain blit plus surrounding bands, fitted drawing on a stretch.
 */
#include "dataserver/drawing/GdiHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "dataserver/drawing/GdiScopes.h"
#include "platform/win/WinUser.h"

using namespace gdi_scope;

namespace {
constexpr BYTE kClipTrueTypeAlways = 0x20;
}  // namespace


// The size is scaled per face and cut to whole units: size 10 gives Arial a height of 16 and a
// width of 7, bold Arial 15 and 7, Courier New 16 and 8. Other faces get height 16 and the
// unscaled size, 10, as width. Names compare without regard to case.
HFONT CreateFontByName(const char* face, int size) {
  auto scaled = [&](double factor) { return static_cast<int>(size * factor); };
  auto is = [&](const char* name) { return face && strcasecmp(face, name) == 0; };
  if (is("ARIAL") || is("ARIAL BOLD"))
    return CreateFontA(scaled(is("ARIAL") ? 1.6 : 1.5), scaled(0.7), 0, 0, is("ARIAL") ? 400 : 700, FALSE, FALSE, FALSE,
                       ANSI_CHARSET, OUT_TT_PRECIS, kClipTrueTypeAlways, PROOF_QUALITY, 6, "ARIAL");
  if (is("Courier New"))
    return CreateFontA(scaled(1.6), scaled(0.8), 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       kClipTrueTypeAlways, PROOF_QUALITY, 5, "Courier New");
  bool bold = is("MS Sans Serif Bold");
  return CreateFontA(scaled(1.6), size, 0, 0, bold ? 700 : 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                     CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0x22, bold ? "MS Sans Serif" : face ? face : "");
}

bool IsMetafileDC(HDC hdc) {
  return hdc && (GetObjectType(hdc) == OBJ_ENHMETADC || GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE);
}

BOOL GetTextExtentSafe(HDC hdc, const char* text, int length, SIZE* out) {
  if (!out) return FALSE;
  if (!text) text = "C", length = 1;
  if (hdc && !IsMetafileDC(hdc)) return GetTextExtentPoint32A(hdc, text, length, out);
  ScreenDC screen;
  if (!screen.get()) return FALSE;
  HGDIOBJ old = nullptr;
  if (hdc) {
    // Move the metafile's font onto the screen for the measurement.
    HGDIOBJ font = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    // SelectObject returns the font it replaces, so selecting a stock font reveals the metafile's
    // own, which goes straight back before the screen borrows it.
    if (font) {
      SelectObject(hdc, font);
      old = SelectObject(screen.get(), font);
    }
  }
  BOOL ok = GetTextExtentPoint32A(screen.get(), text, length, out);
  if (old) SelectObject(screen.get(), old);
  return ok;
}

BOOL FillRectFast(HDC hdc, const RECT& rect, COLORREF color) {
  COLORREF old = SetBkColor(hdc, color);
  if (old == CLR_INVALID) return FALSE;
  // An opaque text call with no characters paints the whole rectangle in the background colour, so
  // no brush has to be created or deleted.
  BOOL ok = ExtTextOutA(hdc, rect.left, rect.top, ETO_OPAQUE, &rect, "", 0, nullptr);
  SetBkColor(hdc, old);
  return ok;
}

BOOL Draw3dFrame(HDC hdc, const RECT& r, BOOL sunken) {
  COLORREF topLeft = GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  COLORREF bottomRight = GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  // The right and bottom strips come last and so own the shared corners: for (0, 0, 10, 10), pixel
  // (9, 0) is painted as top edge, then again as right edge.
  return FillRectFast(hdc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft) &&
         FillRectFast(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft) &&
         FillRectFast(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight) &&
         FillRectFast(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

BOOL DrawFrame3D(HWND window, const RECT& rect, BOOL sunken) {
  // Tested before the window, so an empty rectangle succeeds even with a null window. Otherwise a
  // null window must not reach GetDC, which would return the screen's context.
  if (::IsRectEmpty(&rect)) return TRUE;
  if (!window) return FALSE;
  HDC dc = ::GetDC(window);
  if (!dc) return FALSE;
  const BOOL drawn = Draw3dFrame(dc, rect, sunken);
  ::ReleaseDC(window, dc);
  return drawn;
}

BOOL FillRectBrush(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return FALSE;
  BOOL ok = FillRect(hdc, &rect, brush) != 0;
  DeleteObject(brush);
  return ok;
}

BOOL FrameRectColor(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return FALSE;
  BOOL ok = FrameRect(hdc, &rect, brush) != 0;
  DeleteObject(brush);
  return ok;
}

BOOL DrawLineColor(HDC hdc, int x1, int y1, int x2, int y2, int width, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, width, color);
  if (!pen) return FALSE;
  HGDIOBJ old = SelectObject(hdc, pen);
  // LineTo leaves out its end pixel, so the stroke back to the start is what paints (x2, y2).
  BOOL ok = old && MoveToEx(hdc, x1, y1, nullptr) && LineTo(hdc, x2, y2) && LineTo(hdc, x1, y1);
  if (old) SelectObject(hdc, old);
  DeleteObject(pen);
  return ok;
}

BOOL DrawLineSegment(HDC hdc, int x1, int y1, int x2, int y2) {
  return MoveToEx(hdc, x1, y1, nullptr) && LineTo(hdc, x2, y2);
}

BOOL DrawEllipse(HDC hdc, const RECT& rect, COLORREF penColor, int penWidth, COLORREF fillColor) {
  HPEN pen = CreatePen(PS_SOLID, penWidth, penColor);
  HBRUSH brush = fillColor == kNoColor ? nullptr : CreateSolidBrush(fillColor);
  if (!pen || (fillColor != kNoColor && !brush)) {
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    return FALSE;
  }
  HGDIOBJ oldPen = SelectObject(hdc, pen);
  // Without a fill colour the null brush keeps Ellipse from painting the inside with whatever
  // brush was selected.
  HGDIOBJ oldBrush = SelectObject(hdc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  BOOL ok = oldPen && oldBrush && Ellipse(hdc, rect.left, rect.top, rect.right, rect.bottom);
  if (oldBrush) SelectObject(hdc, oldBrush);
  if (oldPen) SelectObject(hdc, oldPen);
  DeleteObject(pen);
  if (brush) DeleteObject(brush);
  return ok;
}

BOOL FillRectAroundInner(HDC hdc, const RECT& inner, const RECT& outer, COLORREF color) {
  // The side bands take the full outer height and the other two only the inner width, so they do
  // not overlap. Outer (0, 0, 100, 50) with inner (30, 10, 70, 40) gives sides 30 wide and strips
  // 10 high. Bands without width or height are skipped.
  const RECT bands[4] = {
      {outer.left, outer.top, inner.left, outer.bottom},
      {inner.left, outer.top, inner.right, inner.top},
      {inner.right, outer.top, outer.right, outer.bottom},
      {inner.left, inner.bottom, inner.right, outer.bottom},
  };
  for (const RECT& band : bands)
    if (band.left < band.right && band.top < band.bottom && !FillRectBrush(hdc, band, color)) return FALSE;
  return TRUE;
}

BOOL IsDarkColor(COLORREF color) {
  return (color & 0xFF) <= 128 && ((color >> 8) & 0xFF) <= 128 && ((color >> 16) & 0xFF) <= 128;
}

BOOL GetBitmapRect(HBITMAP bitmap, RECT* out) {
  BITMAP info{};
  if (!bitmap || !out || !GetObjectA(bitmap, sizeof info, &info)) return FALSE;
  *out = RECT{0, 0, info.bmWidth, info.bmHeight};
  return TRUE;
}

HBITMAP CopyBitmap(HBITMAP bitmap) {
  RECT r{};
  if (!GetBitmapRect(bitmap, &r)) return nullptr;
  ScreenDC screen;
  HBITMAP copy = CreateCompatibleBitmap(screen.get(), r.right, r.bottom);
  if (!copy) return nullptr;
  {
    // The inner block ends both memory contexts before the DeleteObject below, since a bitmap that
    // is still selected cannot be deleted. On success the same destructors release the copy for
    // the caller.
    MemoryDC from(screen.get(), bitmap), to(screen.get(), copy);
    if (from.ok() && to.ok() && BitBlt(to.get(), 0, 0, r.right, r.bottom, from.get(), 0, 0, SRCCOPY)) return copy;
  }
  DeleteObject(copy);
  return nullptr;
}

BOOL DrawBitmapAt(HDC hdc, HBITMAP bitmap, int x, int y) {
  RECT r{};
  if (!GetBitmapRect(bitmap, &r)) return FALSE;
  MemoryDC source(hdc, bitmap);
  return source.ok() && BitBlt(hdc, x, y, r.right, r.bottom, source.get(), 0, 0, SRCCOPY);
}

BOOL DrawBitmapCentered(HDC hdc, HBITMAP bitmap, const RECT& rect, COLORREF color) {
  RECT r{};
  if (!GetBitmapRect(bitmap, &r)) return FALSE;
  // A bitmap larger than the rectangle gets a negative offset and overhangs on both sides: width
  // 100 and a bitmap 140 wide give x = left - 20.
  int x = rect.left + (rect.right - rect.left - r.right) / 2;
  int y = rect.top + (rect.bottom - rect.top - r.bottom) / 2;
  if (!DrawBitmapAt(hdc, bitmap, x, y)) return FALSE;
  if (color == kNoColor) return TRUE;
  return FillRectAroundInner(hdc, RECT{x, y, x + r.right, y + r.bottom}, rect, color);
}

BOOL DrawBitmapStretched(HDC hdc, HBITMAP bitmap, const RECT& dest) {
  RECT r{};
  if (!GetBitmapRect(bitmap, &r)) return FALSE;
  MemoryDC source(hdc, bitmap);
  if (!source.ok()) return FALSE;
  int oldMode = SetStretchBltMode(hdc, COLORONCOLOR);
  BOOL ok = StretchBlt(hdc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.get(), 0, 0,
                       r.right, r.bottom, SRCCOPY);
  if (oldMode) SetStretchBltMode(hdc, oldMode);
  return ok;
}

BOOL DrawBitmapFitted(HDC hdc, const RECT& rect, HBITMAP bitmap) {
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return TRUE;
  RECT r{};
  if (!GetBitmapRect(bitmap, &r) || r.right <= 0 || r.bottom <= 0) return FALSE;
  LONG fw = w, fh = h;
  // Cross-multiplying compares the proportions without division, in 64 bits so the products cannot
  // overflow. A 200 by 100 bitmap in a 100 by 100 rectangle gives 20000 > 10000: the width fills,
  // the height becomes 100 * 100 / 200 = 50, placed 25 down. The minimum of 1 keeps a very thin
  // image from vanishing.
  if (static_cast<long long>(r.right) * h > static_cast<long long>(r.bottom) * w)
    fh = std::max<LONG>(1, static_cast<LONG>(static_cast<long long>(r.bottom) * w / r.right));
  else
    fw = std::max<LONG>(1, static_cast<LONG>(static_cast<long long>(r.right) * h / r.bottom));
  LONG x = rect.left + (w - fw) / 2, y = rect.top + (h - fh) / 2;
  return DrawBitmapStretched(hdc, bitmap, RECT{x, y, x + fw, y + fh});
}

BYTE* BitmapToBmpImage(HDC hdc, HBITMAP bitmap, std::size_t* size) {
  RECT r{};
  if (!GetBitmapRect(bitmap, &r)) return nullptr;
  ScreenDC screen;
  if (!hdc) hdc = screen.get();
  const LONG width = r.right, height = r.bottom;
  // Rows are padded to four bytes: 5 pixels need 15 bytes, and (120 + 31) / 32 * 4 gives 16.
  const DWORD rowBytes = static_cast<DWORD>((width * 24 + 31) / 32 * 4);
  const DWORD imageSize = rowBytes * static_cast<DWORD>(height);
  const std::size_t total = 54 + static_cast<std::size_t>(imageSize);
  BYTE* block = static_cast<BYTE*>(std::calloc(1, total));
  if (!block) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, width, height, 1, 24, BI_RGB, imageSize, 2953, 2953, 0, 0};
  // The positive height in the header asks for rows from the bottom up, the usual BMP order. Any
  // line count other than the full height is a failure.
  if (GetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), block + 54, &info, DIB_RGB_COLORS) != height) {
    std::free(block);
    return nullptr;
  }
  // Fields such as the length at offset 2 are not aligned for a direct DWORD store, hence memcpy.
  // Header bytes not written below stay zero from calloc.
  auto put16 = [&](std::size_t at, WORD v) { std::memcpy(block + at, &v, 2); };
  auto put32 = [&](std::size_t at, DWORD v) { std::memcpy(block + at, &v, 4); };
  block[0] = 'B';
  block[1] = 'M';
  put32(2, static_cast<DWORD>(total));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<DWORD>(width));
  put32(22, static_cast<DWORD>(height));
  put16(26, 1);
  put16(28, 24);
  put32(30, BI_RGB);
  put32(34, imageSize);
  put32(38, 2953);
  put32(42, 2953);
  if (size) *size = total;
  return block;
}
