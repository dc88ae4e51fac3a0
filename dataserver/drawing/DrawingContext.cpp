/*
 * Turns calls in pixel coordinates into GDI calls on a target that is examined at first use.
 * Setters store a value and drop the GDI state built from the old one; the Ensure and Apply
 * methods build it again when a drawing call needs it, and Release undoes it. FillRect, LineTo and
 * DrawTextAt limit themselves through the clip getters, which need the target's size and so come
 * after EnsureDrawContext. Text blocks are cut into lines by LayOutBlock, which serves both
 * measuring and drawing, so the two agree on the breaks.
 */
#include "dataserver/drawing/DrawingContext.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"

namespace {

constexpr BYTE kClipTrueTypeAlways = 0x20;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Length of a line break at text (0, 1 or 2: CR LF and LF CR are one break).
int BreakLength(const char* text) {
  // Reading text[1] below is within the string, because text[0] is a line end and therefore not
  // the terminator.
  if (!IsLineEnd(text[0])) return 0;
  // Two equal characters are two breaks: "\n\n" gives 1 and then 1, which keeps the empty line
  // between them, while "\r\n" gives 2 at once.
  if (IsLineEnd(text[1]) && text[1] != text[0]) return 2;
  return 1;
}

}  // namespace

// Makes no GDI call, so a target that cannot be drawn on is reported by the first method that
// needs a context.
CDrawingContext::CDrawingContext(HANDLE target) : m_target(target) {}

HRESULT CDrawingContext::Fail() { return RecordOsError(kErrDrawingGdi); }

// Pen, fonts and colours go first, because putting back the old ones needs m_draw and m_measure,
// which are given up afterwards. The fields are reset, so a second call finds nothing to do.
// Target, clip and chosen colours stay, and a later drawing call sets the contexts up again.
void CDrawingContext::Release() {
  ReleasePen();
  ReleaseBrush();
  ReleaseFonts();
  RestoreBackColor();
  RestoreTextColor();
  if (m_memory) {
    // Selecting the old bitmap back frees the caller's bitmap from this context, so that it can be
    // selected elsewhere.
    if (m_memoryOld) SelectObject(m_memory, m_memoryOld);
    DeleteDC(m_memory);
  }
  // m_window is set only when m_draw came from GetDC on a window target. A device context passed
  // in by the caller leaves it null and is not released here.
  if (m_window && m_draw) ReleaseDC(m_window, m_draw);
  if (m_screen) ReleaseDC(nullptr, m_screen);
  m_memory = nullptr;
  m_memoryOld = nullptr;
  m_window = nullptr;
  m_screen = nullptr;
  m_draw = nullptr;
  m_measure = nullptr;
  m_sizeKnown = false;
  m_metafile = false;
  m_width = m_height = -1;
}

// Sorts the target by its GDI object type and fills in the two contexts and, where it can be
// found, the size. Once m_draw is set, further calls return at once.
HRESULT CDrawingContext::EnsureDrawContext() {
  if (m_draw) return S_OK;
  if (!m_target) return RecordError(kErrDrawingTarget);
  HGDIOBJ object = static_cast<HGDIOBJ>(m_target);
  // A window handle is not a GDI object, so GetObjectType returns 0 for it and it reaches the
  // default branch, where IsWindow decides.
  switch (GetObjectType(object)) {
    case OBJ_DC: {
      m_draw = m_measure = static_cast<HDC>(m_target);
      // Its size is the client size of the window it belongs to.
      RECT client{};
      // A context without a window keeps the size at -1. The clip getters then fall back to the
      // int limits and DrawTextAt places single characters.
      if (HWND window = WindowFromDC(m_draw); window && GetClientRect(window, &client)) {
        m_width = client.right - client.left;
        m_height = client.bottom - client.top;
      }
      break;
    }
    case OBJ_ENHMETADC:
      // Text for a metafile is measured on the screen's context. The size stays unknown, which
      // selects the character by character paths in MeasureText and DrawTextAt.
      m_screen = GetDC(nullptr);
      if (!m_screen) return Fail();
      m_draw = static_cast<HDC>(m_target);
      m_measure = m_screen;
      m_metafile = true;
      break;
    case OBJ_BITMAP: {
      BITMAP bitmap{};
      if (!GetObjectA(object, sizeof bitmap, &bitmap)) return Fail();
      m_memory = CreateCompatibleDC(nullptr);
      if (!m_memory) return Fail();
      m_memoryOld = SelectObject(m_memory, object);
      // A bitmap can be selected into only one context at a time, so the selection fails if
      // another holds it. Asking for the current object shows whether it took effect.
      if (GetCurrentObject(m_memory, OBJ_BITMAP) != object) {
        DeleteDC(m_memory);
        m_memory = nullptr;
        return Fail();
      }
      m_draw = m_measure = m_memory;
      m_width = bitmap.bmWidth;
      m_height = bitmap.bmHeight;
      break;
    }
    case OBJ_MEMDC: {
      m_draw = m_measure = static_cast<HDC>(m_target);
      BITMAP bitmap{};
      HGDIOBJ selected = GetCurrentObject(m_draw, OBJ_BITMAP);
      if (selected && GetObjectA(selected, sizeof bitmap, &bitmap)) {
        m_width = bitmap.bmWidth;
        m_height = bitmap.bmHeight;
      }
      break;
    }
    default: {
      HWND window = static_cast<HWND>(m_target);
      RECT client{};
      if (!IsWindow(window) || !GetClientRect(window, &client)) return RecordError(kErrDrawingTarget);
      m_draw = GetDC(window);
      if (!m_draw) return Fail();
      // Recorded only after GetDC has succeeded, since it tells Release that m_draw must be given
      // back.
      m_window = window;
      m_measure = m_draw;
      m_width = client.right - client.left;
      m_height = client.bottom - client.top;
      break;
    }
  }
  m_sizeKnown = m_width >= 0 && m_height >= 0;
  return S_OK;
}

HRESULT CDrawingContext::EnsureMeasureContext() {
  if (m_measure) return S_OK;
  // Without a target, text can still be measured on the screen. m_draw stays null, so
  // EnsureDrawContext goes on reporting the missing target.
  if (!m_target) {
    m_screen = GetDC(nullptr);
    if (!m_screen) return Fail();
    m_measure = m_screen;
    return S_OK;
  }
  return EnsureDrawContext();
}

HRESULT CDrawingContext::SetPenColor(LONG color) {
  // A GDI pen has its colour and width fixed when created, so the old one is dropped and EnsurePen
  // makes another for the next line.
  ReleasePen();
  m_penColor = color;
  return S_OK;
}

HRESULT CDrawingContext::SetPenWidth(int width) {
  ReleasePen();
  m_penWidth = width;
  return S_OK;
}

HRESULT CDrawingContext::SetBackColor(LONG color) {
  // This also resets m_oldBackColor to -1. Without that, ApplyBackColor would take the colour as
  // already applied and keep the previous one.
  RestoreBackColor();
  ReleaseBrush();
  m_backColor = color;
  return S_OK;
}

HRESULT CDrawingContext::SetTextColor(LONG color) {
  // Text has no complement or draw-nothing mode, and ApplyTextColor passes the value to GDI
  // unchecked.
  if (color == kNegate || color == kNone) return RecordError(E_INVALIDARG);
  RestoreTextColor();
  m_textColor = color;
  return S_OK;
}

HRESULT CDrawingContext::SetTextAlignment(int mode) {
  // The value is horizontal * 3 + vertical, each from 0 to 2, so 5 is centred and at the bottom.
  // The range is checked later, in DrawTextBlock.
  m_alignment = mode;
  return S_OK;
}

HRESULT CDrawingContext::SetFontKind(int kind) {
  ReleaseFonts();
  m_fontKind = kind;
  return S_OK;
}

HRESULT CDrawingContext::SetFontHeight(int height) {
  ReleaseFonts();
  m_fontHeight = height;
  return S_OK;
}

HRESULT CDrawingContext::SetWordWrap(int on) {
  m_wordWrap = on;
  return S_OK;
}

HRESULT CDrawingContext::SetLineClipByRegion(int on) {
  m_clipByRegion = on;
  return S_OK;
}

// Right and bottom are exclusive, as in a RECT. No method takes the clip away again, and Release
// keeps it too; it can only be replaced.
HRESULT CDrawingContext::SetClipRect(int left, int top, int right, int bottom) {
  m_clipLeft = left;
  m_clipTop = top;
  m_clipRight = right;
  m_clipBottom = bottom;
  m_clipSet = true;
  return S_OK;
}

// Without a clip of its own, the context is limited to the target, or to nothing at all when the
// size is unknown.
int CDrawingContext::GetClipLeft() const { return m_clipSet ? m_clipLeft : IsSizeKnown() ? 0 : INT_MIN; }
int CDrawingContext::GetClipTop() const { return m_clipSet ? m_clipTop : IsSizeKnown() ? 0 : INT_MIN; }
int CDrawingContext::GetClipRight() const { return m_clipSet ? m_clipRight : IsSizeKnown() ? m_width : INT_MAX; }
int CDrawingContext::GetClipBottom() const { return m_clipSet ? m_clipBottom : IsSizeKnown() ? m_height : INT_MAX; }

int CDrawingContext::IsClipActive() const {
  if (!m_clipSet) return 0;
  // A clip that covers the whole target has no effect, so LineTo is spared a region or a ClipLine
  // call. With an unknown size a set clip always counts as active.
  if (IsSizeKnown() && m_clipLeft <= 0 && m_clipTop <= 0 && m_clipRight >= m_width && m_clipBottom >= m_height) return 0;
  return 1;
}

COLORREF CDrawingContext::GetFaceColor() { return GetSysColor(COLOR_BTNFACE); }
COLORREF CDrawingContext::GetHighlightColor() { return GetSysColor(COLOR_BTNHIGHLIGHT); }
COLORREF CDrawingContext::GetShadowColor() { return GetSysColor(COLOR_BTNSHADOW); }

HFONT CDrawingContext::CreateKindFont() const {
  // Kind 0 picks a default by target: 3 for a metafile, otherwise 1. This needs m_metafile, so
  // EnsureFonts obtains the contexts before coming here.
  int kind = m_fontKind != 0 ? m_fontKind : m_metafile ? 3 : 1;
  // The width follows from the height and is truncated: height 16 gives 10 for kind 1 and 7 for
  // the others.
  int h = m_fontHeight;
  if (kind == 1)
    return CreateFontA(h, static_cast<int>(0.625 * h), 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  return CreateFontA(h, static_cast<int>(0.44 * h), 0, 0, kind == 2 ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     ANSI_CHARSET, OUT_TT_PRECIS, kClipTrueTypeAlways, PROOF_QUALITY, 6, "ARIAL");
}

HRESULT CDrawingContext::EnsureFonts() {
  HRESULT hr = EnsureMeasureContext();
  if (FAILED(hr)) return hr;
  if (m_draw && !m_drawFont) {
    m_drawFont = CreateKindFont();
    if (!m_drawFont) return Fail();
    m_drawFontOld = SelectObject(m_draw, m_drawFont);
  }
  // A second font is needed only where measuring has its own context, as for a metafile or without
  // a target. Otherwise the draw font serves both purposes.
  if (m_measure != m_draw && !m_measureFont) {
    m_measureFont = CreateKindFont();
    if (!m_measureFont) return Fail();
    m_measureFontOld = SelectObject(m_measure, m_measureFont);
  }
  return S_OK;
}

HRESULT CDrawingContext::EnsurePen() {
  if (m_pen) return S_OK;
  // A complementing line ignores the pen's colour, so 0 stands in for kNegate. kNone does not get
  // this far, because LineTo returns earlier.
  m_pen = CreatePen(PS_SOLID, m_penWidth, m_penColor == kNegate ? 0 : static_cast<COLORREF>(m_penColor));
  if (!m_pen) return Fail();
  m_penOld = SelectObject(m_draw, m_pen);
  return S_OK;
}

HRESULT CDrawingContext::ApplyBackColor() {
  // An old colour of -1 means "not applied yet". It cannot be a real one, since -1 is CLR_INVALID,
  // which is treated as failure below. Negative back colours are modes and are never sent to GDI.
  if (m_oldBackColor != -1 || m_backColor < 0) return S_OK;
  COLORREF old = SetBkColor(m_draw, static_cast<COLORREF>(m_backColor));
  if (old == CLR_INVALID) return Fail();
  m_oldBackColor = static_cast<LONG>(old);
  return S_OK;
}

HRESULT CDrawingContext::ApplyTextColor() {
  if (m_oldTextColor != -1) return S_OK;
  // The leading :: selects the GDI function; without it the member of the same name would be
  // called.
  COLORREF old = ::SetTextColor(m_draw, static_cast<COLORREF>(m_textColor));
  if (old == CLR_INVALID) return Fail();
  m_oldTextColor = static_cast<LONG>(old);
  return S_OK;
}

void CDrawingContext::ReleasePen() {
  if (!m_pen) return;
  // GDI does not delete a pen that is still selected, so the old pen goes back in first.
  if (m_draw) SelectObject(m_draw, m_penOld);
  DeleteObject(m_pen);
  m_pen = nullptr;
  m_penOld = nullptr;
}

void CDrawingContext::ReleaseBrush() {
  if (m_brush) DeleteObject(m_brush);
  m_brush = nullptr;
}

void CDrawingContext::ReleaseFonts() {
  if (m_drawFont) {
    if (m_draw) SelectObject(m_draw, m_drawFontOld);
    DeleteObject(m_drawFont);
  }
  if (m_measureFont) {
    if (m_measure) SelectObject(m_measure, m_measureFontOld);
    DeleteObject(m_measureFont);
  }
  m_drawFont = m_measureFont = nullptr;
  m_drawFontOld = m_measureFontOld = nullptr;
}

void CDrawingContext::RestoreBackColor() {
  if (m_oldBackColor != -1 && m_draw) SetBkColor(m_draw, static_cast<COLORREF>(m_oldBackColor));
  m_oldBackColor = -1;
}

void CDrawingContext::RestoreTextColor() {
  if (m_oldTextColor != -1 && m_draw) ::SetTextColor(m_draw, static_cast<COLORREF>(m_oldTextColor));
  m_oldTextColor = -1;
}

// Cuts the rectangle to the clip, then leaves it alone, complements it or paints it, depending on
// the back colour. A rectangle that is empty after clipping counts as success. On a 100 x 50
// target without a clip, (-5, 0, 200, 10) becomes (0, 0, 100, 10).
HRESULT CDrawingContext::FillRect(int left, int top, int right, int bottom) {
  HRESULT hr = EnsureDrawContext();
  if (FAILED(hr)) return hr;
  RECT area{std::max(left, GetClipLeft()), std::max(top, GetClipTop()), std::min(right, GetClipRight()),
            std::min(bottom, GetClipBottom())};
  if (m_backColor == kNone || area.left >= area.right || area.top >= area.bottom) return S_OK;
  if (m_backColor == kNegate) return InvertRect(m_draw, &area) ? S_OK : Fail();
  if (FAILED(hr = ApplyBackColor())) return hr;
  // With ETO_OPAQUE and no characters, this paints the rectangle in the context's background
  // colour and needs no brush. That is why ApplyBackColor must come before it.
  return ExtTextOutA(m_draw, area.left, area.top, ETO_OPAQUE, &area, "", 0, nullptr) ? S_OK : Fail();
}

HRESULT CDrawingContext::MoveTo(int x, int y) {
  m_x = x;
  m_y = y;
  return S_OK;
}

HRESULT CDrawingContext::LineTo(int x, int y) {
  int x1 = m_x, y1 = m_y, x2 = x, y2 = y;
  // The position moves on before anything can fail or be clipped, so the next line starts at the
  // point that was asked for and not at a clipped one.
  m_x = x;
  m_y = y;
  if (m_penColor == kNone) return S_OK;
  HRESULT hr = EnsureDrawContext();
  if (FAILED(hr) || FAILED(hr = EnsurePen())) return hr;
  HRGN region = nullptr;
  if (IsClipActive()) {
    if (m_clipByRegion) {
      region = CreateRectRgn(GetClipLeft(), GetClipTop(), GetClipRight(), GetClipBottom());
      if (!region) return Fail();
      SelectClipRgn(m_draw, region);
    } else if (!ClipLine(&x1, &y1, &x2, &y2)) {
      return S_OK;
    }
  }
  // SetROP2 returns the previous mode, which is never 0 on success, so 0 can mean that there is
  // nothing to put back.
  int oldMix = m_penColor == kNegate ? SetROP2(m_draw, R2_NOT) : 0;
  // GDI leaves out the last pixel: (0, 0) to (5, 0) paints x from 0 to 4, and the way back adds 5.
  BOOL ok = MoveToEx(m_draw, x1, y1, nullptr) && ::LineTo(m_draw, x2, y2);
  // Back again so that both end points are drawn; complementing twice would undo it.
  if (ok && m_penColor != kNegate) ok = ::LineTo(m_draw, x1, y1);
  if (oldMix) SetROP2(m_draw, oldMix);
  if (region) {
    SelectClipRgn(m_draw, nullptr);
    DeleteObject(region);
  }
  return ok ? S_OK : Fail();
}

// Moves the end points onto the clip edges one at a time until both are inside or share an outside
// side. Returns 1 with the points updated, or 0 with them unchanged when nothing is visible.
int CDrawingContext::ClipLine(int* x1, int* y1, int* x2, int* y2) const {
  const long long left = GetClipLeft(), top = GetClipTop();
  // The last visible pixel is one less than the exclusive edge. The wider type keeps this and the
  // differences below from overflowing int.
  const long long right = static_cast<long long>(GetClipRight()) - 1, bottom = static_cast<long long>(GetClipBottom()) - 1;
  long long ax = *x1, ay = *y1, bx = *x2, by = *y2;
  // One bit per side: 1 left, 2 right, 4 above, 8 below. A corner region has two bits, and 0 means
  // inside.
  auto code = [&](long long x, long long y) {
    return (x < left ? 1 : 0) | (x > right ? 2 : 0) | (y < top ? 4 : 0) | (y > bottom ? 8 : 0);
  };
  for (int pass = 0; pass < 8; ++pass) {
    int ca = code(ax, ay), cb = code(bx, by);
    if (!(ca | cb)) {
      *x1 = static_cast<int>(ax), *y1 = static_cast<int>(ay), *x2 = static_cast<int>(bx), *y2 = static_cast<int>(by);
      return 1;
    }
    // Both points lie beyond the same edge, so the line cannot cross the clip. Past this test the
    // other point is not beyond the edge being handled, so the divisors below are not zero.
    if (ca & cb) return 0;
    bool first = ca != 0;
    int c = first ? ca : cb;
    long long &px = first ? ax : bx, &py = first ? ay : by;
    long long qx = first ? bx : ax, qy = first ? by : ay;
    if (c & 1) {
      // The new py needs the old px, so px is set last. With left at 0, the line (-10, 0) to (10,
      // 20) gives py = 0 + 20 * 10 / 20 = 10 and then px = 0.
      py = py + (qy - py) * (left - px) / (qx - px), px = left;
    } else if (c & 2) {
      py = py + (qy - py) * (right - px) / (qx - px), px = right;
    } else if (c & 4) {
      px = px + (qx - px) * (top - py) / (qy - py), py = top;
    } else {
      px = px + (qx - px) * (bottom - py) / (qy - py), py = bottom;
    }
  }
  return 0;
}

// Right and bottom are drawn on, unlike in FillRect: (0, 0, 9, 9) covers 10 x 10 pixels with a pen
// of width 1. When complementing, each side omits its last pixel and the next side starts there,
// so corners are inverted once.
HRESULT CDrawingContext::DrawFrame(int left, int top, int right, int bottom) {
  HRESULT hr;
  MoveTo(left, top);
  if (FAILED(hr = LineTo(right, top)) || FAILED(hr = LineTo(right, bottom)) || FAILED(hr = LineTo(left, bottom)))
    return hr;
  return LineTo(left, top);
}

HRESULT CDrawingContext::Draw3dFrame(int left, int top, int right, int bottom) {
  // The edges are painted by FillRect, which uses the back colour, so the caller's colour is saved
  // here and put back even after a failure.
  LONG back = m_backColor;
  SetBackColor(static_cast<LONG>(GetHighlightColor()));
  HRESULT hr = FillRect(left, top, right, top + 1);
  if (SUCCEEDED(hr)) hr = FillRect(left, top, left + 1, bottom);
  if (SUCCEEDED(hr)) {
    SetBackColor(static_cast<LONG>(GetShadowColor()));
    hr = FillRect(right - 1, top, right, bottom);
    if (SUCCEEDED(hr)) hr = FillRect(left, bottom - 1, right, bottom);
  }
  SetBackColor(back);
  return hr;
}

HRESULT CDrawingContext::DrawFocusFrame(int left, int top, int right, int bottom) {
  HRESULT hr = EnsureDrawContext();
  if (FAILED(hr) || !IsSizeKnown()) return hr;
  RECT frame{left, top, right, bottom};
  // Draws one nested frame per pixel of pen width, at least one, and stops when the rectangle is
  // used up. DrawFocusRect works by XOR, so the same call again removes the frame.
  for (int i = 0; i < std::max(m_penWidth, 1) && frame.left < frame.right && frame.top < frame.bottom; ++i) {
    if (!DrawFocusRect(m_draw, &frame)) return Fail();
    InflateRect(&frame, -1, -1);
  }
  return S_OK;
}

HRESULT CDrawingContext::MeasureText(int* cx, int* cy, const char* text, int count) {
  *cx = 0;
  *cy = 0;
  if (!text) return S_OK;
  HRESULT hr = EnsureFonts();
  if (FAILED(hr)) return hr;
  SIZE size{};
  // For a metafile the widths of single characters are added up, because DrawTextAt also places
  // them singly there. Measuring the whole string could give a different width.
  if (!IsSizeKnown() && m_metafile) {
    for (int i = 0; i < count; ++i) {
      if (!GetTextExtentPoint32A(m_measure, text + i, 1, &size)) return Fail();
      *cx += size.cx;
      *cy = std::max(*cy, static_cast<int>(size.cy));
    }
    return S_OK;
  }
  if (!GetTextExtentPoint32A(m_measure, text, count, &size)) return Fail();
  *cx = size.cx;
  *cy = size.cy;
  return S_OK;
}

// Text starts at (x, y), while left, top, width and height give the cell to paint behind it. The
// two are separate so that aligned or partly hidden lines can begin outside their cell. Empty text
// just fills the cell.
HRESULT CDrawingContext::DrawTextAt(int x, int y, int left, int top, int width, int height, const char* text,
                                    int count) {
  if (!text || count <= 0) return FillRect(left, top, left + width, top + height);
  HRESULT hr = EnsureFonts();
  if (FAILED(hr)) return hr;
  RECT cell{std::max(left, GetClipLeft()), std::max(top, GetClipTop()), std::min(left + width, GetClipRight()),
            std::min(top + height, GetClipBottom())};
  if (cell.left >= cell.right || cell.top >= cell.bottom) return S_OK;
  if (m_backColor == kNegate && !InvertRect(m_draw, &cell)) return Fail();
  if (FAILED(hr = ApplyTextColor()) || FAILED(hr = ApplyBackColor())) return hr;
  // The cell's background is painted as a rectangle, so the characters must not paint boxes of
  // their own.
  int oldMode = SetBkMode(m_draw, TRANSPARENT);
  if (IsSizeKnown()) {
    UINT options = ETO_CLIPPED | (m_backColor >= 0 ? ETO_OPAQUE : 0);
    BOOL ok = ExtTextOutA(m_draw, x, y, options, &cell, text, static_cast<UINT>(count), nullptr);
    SetBkMode(m_draw, oldMode);
    return ok ? S_OK : Fail();
  }
  SetBkMode(m_draw, oldMode);
  if (FAILED(hr = FillRect(cell.left, cell.top, cell.right, cell.bottom))) return hr;
  oldMode = SetBkMode(m_draw, TRANSPARENT);
  int cx = x;
  for (int i = 0; i < count; ++i) {
    SIZE size{};
    if (!GetTextExtentPoint32A(m_measure, text + i, 1, &size)) break;
    // Nothing clips here, so only characters wholly inside the cell are drawn: one 8 wide at x 45
    // is left out of a cell ending at 50. The position still advances past it.
    if (cx >= cell.left && cx + size.cx <= cell.right && y >= cell.top && y + size.cy <= cell.bottom)
      ExtTextOutA(m_draw, cx, y, 0, nullptr, text + i, 1, nullptr);
    cx += size.cx;
  }
  SetBkMode(m_draw, oldMode);
  return S_OK;
}

// Calls visit for each line from top to bottom and stops at the first failure. A Line points into
// the caller's text and has no terminator, so its count must be used. Text ending in a break
// yields a last empty line: "A\n" makes two.
template <typename Visit>
HRESULT CDrawingContext::LayOutBlock(const char* text, int width, Visit visit) {
  int blankCx = 0, blankCy = 0;
  // An empty line takes the height of a blank, which is measured once in advance.
  HRESULT hr = MeasureText(&blankCx, &blankCy, " ", 1);
  if (FAILED(hr)) return hr;
  const char* p = text;
  while (true) {
    int length = 0;
    while (p[length] && !IsLineEnd(p[length])) ++length;
    const char* piece = p;
    int rest = length;
    do {
      int cx = 0, cy = 0;
      int take = rest;
      if (FAILED(hr = MeasureText(&cx, &cy, piece, take))) return hr;
      if (m_wordWrap && cx > width) {
        // The longest prefix that ends before a blank and fits.
        int fit = 0;
        // Only the first blank of a run is a candidate, so blanks before a break are not measured:
        // "ab  cd ef" is tried at 2 and 6. Widths grow with i, so the first that is too wide ends
        // the search.
        for (int i = 1; i < rest; ++i) {
          if (piece[i] != ' ' || piece[i - 1] == ' ') continue;
          int wx = 0, wy = 0;
          if (FAILED(hr = MeasureText(&wx, &wy, piece, i))) return hr;
          if (wx > width) break;
          fit = i;
        }
        // A word wider than the block is allowed to stick out. Taking it whole guarantees
        // progress; a take of 0 would repeat forever.
        if (fit == 0) {  // no blank to break at: the first word whole
          fit = rest;
          for (int i = 1; i < rest; ++i)
            if (piece[i] == ' ') {
              fit = i;
              break;
            }
        }
        take = fit;
        // cx still holds the width of the whole rest, which would misplace the shorter line when
        // it is centred or set right.
        if (take < rest && FAILED(hr = MeasureText(&cx, &cy, piece, take))) return hr;
      }
      if (take == 0) cy = blankCy;
      if (FAILED(hr = visit(Line{piece, take, cx, cy}))) return hr;
      // Blanks at a wrap are swallowed, so the next line starts with a word. Those after a real
      // line break are kept.
      piece += take;
      rest -= take;
      while (rest > 0 && *piece == ' ') ++piece, --rest;
    } while (rest > 0);
    p += length;
    if (!*p) break;
    p += BreakLength(p);
  }
  return S_OK;
}

// On entry *width is the width to wrap at, on return the widest line, but no less than the entry
// value when wrapping is on. Null text has height 0, an empty string that of one line. A failure
// leaves both outputs as they were.
HRESULT CDrawingContext::MeasureTextBlock(int* width, int* height, const char* text) {
  int maximum = m_wordWrap ? *width : 0;
  int total = 0;
  if (!text) {
    *width = maximum;
    *height = 0;
    return S_OK;
  }
  HRESULT hr = LayOutBlock(text, *width, [&](const Line& line) {
    maximum = std::max(maximum, line.width);
    total += line.height;
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  *width = maximum;
  *height = total;
  return S_OK;
}

HRESULT CDrawingContext::DrawTextBlock(int left, int top, int width, int height, const char* text) {
  if (m_alignment > 8 || m_alignment < 0) return RecordError(E_UNEXPECTED);
  if (!text || !*text) return FillRect(left, top, left + width, top + height);
  HRESULT hr;
  int h = m_alignment / 3, v = m_alignment % 3;
  int y = top;
  if (m_alignment != 0) {
    // blockWidth starts as the same width that is given to LayOutBlock below, so both passes break
    // the lines alike.
    int blockWidth = width, blockHeight = 0;
    if (FAILED(hr = MeasureTextBlock(&blockWidth, &blockHeight, text))) return hr;
    // A block taller than the cell starts above it: with height 20 and blockHeight 50, y is top -
    // 15.
    if (v == 1) y = top - (blockHeight - height) / 2;
    if (v == 2) y = top + height - blockHeight;
    // The lines paint just their own bands, so the space above them is filled here and the space
    // below at the end.
    if (y > top && FAILED(hr = FillRect(left, top, left + width, y))) return hr;
  }
  hr = LayOutBlock(text, width, [&](const Line& line) {
    // Lines below the cell are passed over with success, since an error would become the result of
    // the whole call.
    if (y >= top + height) return S_OK;
    int x = left;
    if (m_alignment != 0 && h == 1) x = left - (line.width - width) / 2;
    if (m_alignment != 0 && h == 2) x = left - line.width + width;
    // The band is cut to the cell while y keeps the true start of the text, so a line half above
    // the cell shows its lower part. One wholly above gets a height of 0 or less and draws
    // nothing.
    int lineTop = std::max(y, top);
    int lineBottom = std::min(y + line.height, top + height);
    HRESULT step = DrawTextAt(x, y, left, lineTop, width, lineBottom - lineTop, line.text, line.count);
    y += line.height;
    return step;
  });
  if (FAILED(hr)) return hr;
  if (y < top + height) return FillRect(left, std::max(y, top), left + width, top + height);
  return S_OK;
}
