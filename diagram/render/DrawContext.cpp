/*
 * Draws fills, text, lines, curves, polygons and aligned text blocks through GDI on a window,
 * device context, memory DC, bitmap or metafile. The DC is obtained on first need by Attach, which
 * also sets m_raster: raster targets are clipped with GDI regions, the others by arithmetic on the
 * coordinates. Attribute setters store a value and undo the old GDI state; the next drawing call
 * selects the new one. Between BeginBands and Settle a fill and the thin polylines over it may be
 * held back and painted together, so other drawing settles first to keep the painting order.
 * Release undoes everything and allows a new Attach.
 */
#include "diagram/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/ModuleThreadLocal.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/ThinLines.h"

namespace {

constexpr HRESULT kDrawingResources = static_cast<HRESULT>(0x8010001B);
constexpr HRESULT kInvalidDevice = static_cast<HRESULT>(0x8010001C);
constexpr DWORD kObjMetaDc = 4;
// The most points handed to one PolylineTo when the mix mode is not R2_COPYPEN.
constexpr int kPolylineRun = 50;

// Bytes of the UTF-8 sequence that starts at text (at least 1, at most left).
int CodePointLength(const char* text, int left) {
  // Plain char may be signed, and a lead byte such as 0xC3 would then compare as negative and pass
  // for ASCII.
  unsigned char lead = static_cast<unsigned char>(*text);
  // A lead of 0xE2 gives 3. A stray continuation byte (0x80 to 0xBF) gives 1, so the loops over a
  // text still advance.
  int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, left);
}

// The terminating zero counts as a break, which is what ends the scan in NextBlockLine on the last
// line.
bool IsBreak(char c) { return c == '\0' || c == '\n' || c == '\r'; }

}  // namespace

CDrawContext::CDrawContext(HANDLE target) : m_target(target) {}

CDrawContext::~CDrawContext() { Release(); }

// Besides recording the error it keeps the code in m_lastError, so a method that ignores the
// results of its inner calls can still report a failure through TakeLastError.
HRESULT CDrawContext::Fail(HRESULT code) {
  RecordError(code);
  m_lastError = code;
  return code;
}

// Reading the code also clears it; 0, which equals S_OK, means nothing was stored since the last
// call.
HRESULT CDrawContext::TakeLastError() {
  HRESULT code = m_lastError;
  m_lastError = 0;
  return code;
}

bool CDrawContext::IsMetafileTarget() const {
  DWORD type = m_target ? GetObjectType(m_target) : 0;
  return type == OBJ_ENHMETADC || type == kObjMetaDc;
}

// The order matters: Settle still needs the DC and its state, and pens, brushes and fonts must be
// selected out before they are deleted, because GDI does not free an object that a DC still holds.
// The returned result is that of Settle; the cleanup goes on whatever it was.
HRESULT CDrawContext::Release() {
  const HRESULT settled = Settle();
  if (m_drawDc && m_previousDrawFont) SelectObject(m_drawDc, m_previousDrawFont);
  if (m_measureDc && m_previousMeasureFont) SelectObject(m_measureDc, m_previousMeasureFont);
  m_previousDrawFont = m_previousMeasureFont = nullptr;
  if (m_drawFont) DeleteObject(m_drawFont);
  if (m_measureFont) DeleteObject(m_measureFont);
  m_drawFont = m_measureFont = nullptr;
  DropBrush();
  DropPen();
  RestoreBackground();
  RestoreTextColour();
  if (m_ownMemoryDc) {
    // The bitmap is the caller's, and GDI lets a bitmap be selected into one DC at a time, so it
    // is given up here for use elsewhere.
    if (m_displacedBitmap) SelectObject(m_ownMemoryDc, m_displacedBitmap);
    DeleteDC(m_ownMemoryDc);  // lets go of the bitmap
  }
  // GetObjectType yields 0 for a window handle, so this condition picks out the DC that
  // AttachWindow got from GetDC. A DC passed in as the target is left to its owner.
  if (m_drawDc && m_target && GetObjectType(m_target) == 0 && m_drawDc != m_target)
    ReleaseDC(static_cast<HWND>(m_target), m_drawDc);  // the window's DC
  if (m_screenDc) ReleaseDC(nullptr, m_screenDc);
  m_ownMemoryDc = nullptr;
  m_displacedBitmap = nullptr;
  m_screenDc = nullptr;
  m_drawDc = m_measureDc = nullptr;
  // A size of -1 stands for unknown; the clip getters then report unlimited bounds.
  m_deviceWidth = m_deviceHeight = -1;
  m_savedBackColour = m_savedTextColour = -1;
  m_savedBackMode = 0;
  m_bands = false;
  return settled;
}

// Safe to call at the head of each operation: once m_drawDc is set it returns at once. Otherwise
// the kind of handle decides how the drawing DC, the measuring DC, the device size and m_raster
// are set.
HRESULT CDrawContext::Attach() {
  if (m_drawDc) return S_OK;
  if (!m_target) return Fail(kInvalidDevice);
  switch (GetObjectType(m_target)) {
    case OBJ_DC: return AttachDeviceContext(static_cast<HDC>(m_target));
    case OBJ_ENHMETADC:
    case kObjMetaDc:
      // Drawing goes to the metafile while text is measured on a screen DC, so here m_measureDc
      // and m_drawDc differ and each needs a font of its own.
      m_screenDc = GetDC(nullptr);
      if (!m_screenDc) return FailGdi();
      m_measureDc = m_screenDc;
      m_drawDc = static_cast<HDC>(m_target);
      m_raster = false;
      return S_OK;
    case OBJ_BITMAP: return AttachBitmap(static_cast<HBITMAP>(m_target));
    case OBJ_MEMDC: {
      HDC dc = static_cast<HDC>(m_target);
      m_drawDc = m_measureDc = dc;
      m_raster = false;
      BITMAP bitmap{};
      HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
      // A memory DC has no window to ask for its size, so the bitmap selected into it supplies the
      // bounds. If that cannot be read, the target stays non-raster with unknown size.
      if (selected && GetObjectA(selected, sizeof(BITMAP), &bitmap) == static_cast<int>(sizeof(BITMAP))) {
        m_deviceWidth = bitmap.bmWidth;
        m_deviceHeight = bitmap.bmHeight;
        m_raster = true;
      }
      return S_OK;
    }
    default: return AttachWindow(static_cast<HWND>(m_target));
  }
}

HRESULT CDrawContext::AttachDeviceContext(HDC dc) {
  m_drawDc = m_measureDc = dc;
  m_raster = false;
  // A DC without a window, such as a printer's, gives null here and stays non-raster with unknown
  // size.
  HWND window = WindowFromDC(dc);
  RECT client{};
  SIZE windowExt{}, viewportExt{};
  POINT windowOrg{}, viewportOrg{};
  if (window && GetClientRect(window, &client) && GetWindowExtEx(dc, &windowExt) &&
      GetViewportExtEx(dc, &viewportExt) && GetWindowOrgEx(dc, &windowOrg) && GetViewportOrgEx(dc, &viewportOrg)) {
    m_raster = true;
    // The client size is in device pixels and can serve as logical bounds only when both systems
    // coincide. Equal extents give a scale of one and equal origins cancel out; on a scaled DC the
    // size stays -1, that is, unlimited.
    if (windowExt.cx == viewportExt.cx && windowExt.cy == viewportExt.cy && windowOrg.x == viewportOrg.x &&
        windowOrg.y == viewportOrg.y) {
      m_deviceWidth = client.right;
      m_deviceHeight = client.bottom;
    }
  }
  return S_OK;
}

HRESULT CDrawContext::AttachBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof(BITMAP), &info) != static_cast<int>(sizeof(BITMAP))) return FailGdi();
  HWND desktop = GetDesktopWindow();
  // This DC is only the model for CreateCompatibleDC, so it can be released before the memory DC
  // is used.
  HDC desktopDc = GetDC(desktop);
  HDC memory = CreateCompatibleDC(desktopDc);
  if (desktopDc) ReleaseDC(desktop, desktopDc);
  if (!memory) return FailGdi();
  HGDIOBJ displaced = SelectObject(memory, bitmap);
  // Selecting fails when the bitmap is already held by another DC. The members are set after this
  // check, so a refusal leaves the context unattached.
  if (GetCurrentObject(memory, OBJ_BITMAP) != bitmap) {
    DeleteDC(memory);
    return Fail(E_ACCESSDENIED);
  }
  m_ownMemoryDc = memory;
  m_displacedBitmap = displaced;
  m_drawDc = m_measureDc = memory;
  m_deviceWidth = info.bmWidth;
  // The sign of a bitmap height can express row order; the bounds need the magnitude.
  m_deviceHeight = std::abs(info.bmHeight);
  m_raster = true;
  return S_OK;
}

HRESULT CDrawContext::AttachWindow(HWND window) {
  RECT client{};
  // The default case of Attach sends every handle that is not one of the listed GDI types here, so
  // it must first prove to be a window.
  if (!IsWindow(window) || !GetClientRect(window, &client)) return Fail(kInvalidDevice);
  HDC dc = GetDC(window);
  if (!dc) return FailGdi();
  m_drawDc = m_measureDc = dc;
  SIZE windowExt{}, viewportExt{};
  POINT windowOrg{}, viewportOrg{};
  if (!GetWindowExtEx(dc, &windowExt) || !GetViewportExtEx(dc, &viewportExt) || !GetWindowOrgEx(dc, &windowOrg) ||
      !GetViewportOrgEx(dc, &viewportOrg))
    return Fail(kInvalidDevice);
  m_raster = true;
  if (windowExt.cx == viewportExt.cx && windowExt.cy == viewportExt.cy && windowOrg.x == viewportOrg.x &&
      windowOrg.y == viewportOrg.y) {
    m_deviceWidth = client.right;
    m_deviceHeight = client.bottom;
  }
  return S_OK;
}

// Text can be measured without a target: a screen DC is used and m_drawDc stays null. With a
// target, Attach supplies both DCs.
HRESULT CDrawContext::EnsureMeasureDc() {
  if (m_measureDc) return S_OK;
  if (!m_target) {
    m_screenDc = GetDC(nullptr);
    if (!m_screenDc) return FailGdi();
    m_measureDc = m_screenDc;
    return S_OK;
  }
  return Attach();
}

// Attributes.

void CDrawContext::RestoreBackground() {
  // -1 for the colour and 0 for the mode mean that nothing was changed on the DC. Resetting these
  // marks is what lets EnsureBackground apply a new colour.
  if (!m_drawDc) return;
  if (m_savedBackColour != -1) SetBkColor(m_drawDc, static_cast<COLORREF>(m_savedBackColour));
  if (m_savedBackMode != 0) SetBkMode(m_drawDc, m_savedBackMode);
  m_savedBackColour = -1;
  m_savedBackMode = 0;
}

// Also clears the saved mark; while it is set, EnsureTextColour takes the current colour as
// already applied.
void CDrawContext::RestoreTextColour() {
  if (!m_drawDc) return;
  if (m_savedTextColour != -1) SetTextColor(m_drawDc, static_cast<COLORREF>(m_savedTextColour));
  m_savedTextColour = -1;
}

// The pen is built from colour and width together, so a change of either comes here and the next
// SelectPen makes a new one.
void CDrawContext::DropPen() {
  if (m_previousPen && m_drawDc) SelectObject(m_drawDc, m_previousPen);
  m_previousPen = nullptr;
  if (m_pen) DeleteObject(m_pen);
  m_pen = nullptr;
}

void CDrawContext::DropBrush() {
  if (m_previousBrush && m_drawDc) SelectObject(m_drawDc, m_previousBrush);
  m_previousBrush = nullptr;
  if (m_brush) DeleteObject(m_brush);
  m_brush = nullptr;
}

// m_measureFont exists only where measuring has a DC of its own. Both fonts derive from the same
// kind and height, so both go together.
void CDrawContext::DropFonts() {
  if (m_previousDrawFont && m_drawDc) SelectObject(m_drawDc, m_previousDrawFont);
  if (m_previousMeasureFont && m_measureDc) SelectObject(m_measureDc, m_previousMeasureFont);
  m_previousDrawFont = m_previousMeasureFont = nullptr;
  if (m_drawFont) DeleteObject(m_drawFont);
  if (m_measureFont) DeleteObject(m_measureFont);
  m_drawFont = m_measureFont = nullptr;
}

// ColourNegate is refused for text. A new colour is not sent to the DC here; EnsureTextColour does
// that before the next output.
HRESULT CDrawContext::SetTextColour(LONG colour) {
  if (colour == ColourNegate) return Fail(E_INVALIDARG);
  if (colour == m_textColour) return S_OK;
  RestoreTextColour();
  m_textColour = colour;
  return S_OK;
}

// The background colour lives in two places, the DC's background attributes and the solid brush,
// and both must be dropped. A fill held back for Settle is not affected, as it carries its own
// resolved colour.
HRESULT CDrawContext::SetBackColour(LONG colour) {
  if (colour == m_backColour) return S_OK;
  RestoreBackground();
  DropBrush();
  m_backColour = colour;
  return S_OK;
}

// No Settle is needed: each kept polyline stores the colour it was given with.
HRESULT CDrawContext::SetLineColour(LONG colour) {
  if (colour == m_lineColour) return S_OK;
  DropPen();
  m_lineColour = colour;
  return S_OK;
}

HRESULT CDrawContext::SetLineWidth(int width) {
  if (width == m_lineWidth) return S_OK;
  DropPen();
  m_lineWidth = width;
  return S_OK;
}

HRESULT CDrawContext::SetFontKind(int kind) {
  if (kind == m_fontKind) return S_OK;
  DropFonts();
  m_fontKind = kind;
  return S_OK;
}

HRESULT CDrawContext::SetFontHeight(int height) {
  if (height == m_fontHeight) return S_OK;
  DropFonts();
  m_fontHeight = height;
  return S_OK;
}

// Right and bottom lie just outside the rectangle, and the units are logical. GDI is not told;
// each drawing method applies the rectangle itself.
void CDrawContext::SetClipRect(int left, int top, int right, int bottom) {
  m_clipLeft = left;
  m_clipTop = top;
  m_clipRight = right;
  m_clipBottom = bottom;
  m_clipSet = true;
}

// When Attach fails all four getters return 0, which makes the bounds empty and so drops the
// drawing. A clip rectangle that was set replaces the device size and is not intersected with it.
int CDrawContext::ClipLeft() {
  if (FAILED(Attach())) return 0;
  if (m_clipSet) return m_clipLeft;
  return m_deviceWidth < 0 ? INT_MIN : 0;
}

int CDrawContext::ClipTop() {
  if (FAILED(Attach())) return 0;
  if (m_clipSet) return m_clipTop;
  return m_deviceHeight < 0 ? INT_MIN : 0;
}

int CDrawContext::ClipRight() {
  if (FAILED(Attach())) return 0;
  if (m_clipSet) return m_clipRight;
  // Without a known width the range is open, INT_MIN to INT_MAX, so calculations with these limits
  // must mind overflow.
  return m_deviceWidth < 0 ? INT_MAX : m_deviceWidth;
}

int CDrawContext::ClipBottom() {
  if (FAILED(Attach())) return 0;
  if (m_clipSet) return m_clipBottom;
  return m_deviceHeight < 0 ? INT_MAX : m_deviceHeight;
}

COLORREF CDrawContext::ResolveColour(LONG colour) {
  // Negative values name a system colour by the index in their low 24 bits: 0x8000000F gives index
  // 15.
  if (colour < 0) return GetSysColor(static_cast<int>(colour & 0xFFFFFF));
  return static_cast<COLORREF>(colour);
}

// GDI state.

HFONT CDrawContext::MakeFont() const {
  int kind = m_fontKind;
  // Kind 0 leaves the choice to the target: 3 for a metafile, 1 for the rest.
  if (kind == 0) kind = IsMetafileTarget() ? 3 : 1;
  int h = m_fontHeight;
  switch (kind) {
    case 1:
      // The average character width is given explicitly instead of being left to the font mapper:
      // a height of 16 asks for 10 here and for 7 in the Arial kinds below.
      return CreateFontA(h, static_cast<int>(h * 0.625), 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                         CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | VARIABLE_PITCH, "MS Sans Serif");
    case 2:
    case 3:
      return CreateFontA(h, static_cast<int>(h * 0.44), 0, 0, kind == 2 ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                         OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY, 6, "ARIAL");
    // A kind outside 0 to 3 yields no font, and selecting it then fails in SelectDrawFont or
    // SelectMeasureFont.
    default: return nullptr;
  }
}

HRESULT CDrawContext::SelectDrawFont() {
  if (HRESULT failed = Attach()) return failed;
  // The displaced font doubles as the sign that ours is selected; SelectPen and SelectBrush use
  // their displaced objects in the same way.
  if (m_previousDrawFont) return S_OK;
  if (!m_drawFont) m_drawFont = MakeFont();
  if (!m_drawFont) return FailGdi();
  m_previousDrawFont = SelectObject(m_drawDc, m_drawFont);
  if (!m_previousDrawFont) return FailGdi();
  return S_OK;
}

HRESULT CDrawContext::SelectMeasureFont() {
  if (HRESULT failed = EnsureMeasureDc()) return failed;
  if (m_previousMeasureFont) return S_OK;
  // With one DC for both purposes the drawing font serves for measuring too. Selecting a second
  // font there would displace the first.
  if (m_measureDc == m_drawDc) {
    if (HRESULT failed = SelectDrawFont()) return failed;
    return S_OK;
  }
  if (!m_measureFont) m_measureFont = MakeFont();
  if (!m_measureFont) return FailGdi();
  m_previousMeasureFont = SelectObject(m_measureDc, m_measureFont);
  if (!m_previousMeasureFont) return FailGdi();
  return S_OK;
}

HRESULT CDrawContext::EnsureBackground() {
  if (HRESULT failed = Attach()) return failed;
  // SetBkMode returns a non-zero mode on success, so a non-zero saved mode shows that the
  // background is already applied.
  if (m_savedBackMode != 0) return S_OK;
  bool transparent = m_backColour == ColourNegate || m_backColour == ColourNone;
  int mode = SetBkMode(m_drawDc, transparent ? TRANSPARENT : OPAQUE);
  if (mode == 0) return FailGdi();
  m_savedBackMode = mode;
  COLORREF old = SetBkColor(m_drawDc, ResolveColour(transparent ? 0xFFFFFF : m_backColour));
  if (old == CLR_INVALID) return FailGdi();
  m_savedBackColour = static_cast<LONG>(old);
  return S_OK;
}

HRESULT CDrawContext::EnsureTextColour() {
  if (HRESULT failed = Attach()) return failed;
  if (m_textColour == ColourNone || m_savedTextColour != -1) return S_OK;
  COLORREF old = SetTextColor(m_drawDc, ResolveColour(m_textColour));
  if (old == CLR_INVALID) return FailGdi();
  // CLR_INVALID, which is -1 as a LONG, was ruled out above, so a saved colour cannot be mistaken
  // for the mark of nothing saved.
  m_savedTextColour = static_cast<LONG>(old);
  return S_OK;
}

HRESULT CDrawContext::SelectPen() {
  if (HRESULT failed = Attach()) return failed;
  if (m_previousPen) return S_OK;
  // ColourNone gets a null pen, so shapes have no outline. For ColourNegate the pen's colour does
  // not matter, because LineTo draws it with R2_NOT, which only inverts what is there.
  if (!m_pen)
    m_pen = CreatePen(m_lineColour == ColourNone ? PS_NULL : PS_SOLID, m_lineWidth,
                      m_lineColour == ColourNegate ? RGB(0, 0, 0) : ResolveColour(m_lineColour));
  if (!m_pen) return FailGdi();
  m_previousPen = SelectObject(m_drawDc, m_pen);
  if (!m_previousPen) return FailGdi();
  return S_OK;
}

HRESULT CDrawContext::SelectBrush() {
  if (HRESULT failed = Attach()) return failed;
  if (m_previousBrush) return S_OK;
  if (!m_brush) m_brush = CreateSolidBrush(ResolveColour(m_backColour));
  if (!m_brush) return FailGdi();
  m_previousBrush = SelectObject(m_drawDc, m_brush);
  if (!m_previousBrush) return FailGdi();
  return S_OK;
}

// The rectangle is filled in even when the result is false, which means there is nothing to draw
// in. Right and bottom are exclusive.
bool CDrawContext::Bounds(RECT* bounds) {
  *bounds = RECT{ClipLeft(), ClipTop(), ClipRight(), ClipBottom()};
  return bounds->left < bounds->right && bounds->top < bounds->bottom;
}

HRGN CDrawContext::SelectBoundsRegion() {
  RECT b{};
  Bounds(&b);
  // The bounds are logical units, a clip region is in device units: on a
  // scaled window DC they differ.
  POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
  // With an axis that runs the other way the corners swap in device units, so min and max put them
  // back in order. If the conversion fails the logical values are used.
  if (LPtoDP(m_drawDc, corners, 2))
    b = RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
             std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
  HRGN region = CreateRectRgn(b.left, b.top, b.right, b.bottom);
  // GDI works on a copy of the region, so the handle remains ours; the caller passes it to
  // RemoveRegion after drawing.
  if (region) SelectClipRgn(m_drawDc, region);
  return region;
}

void CDrawContext::RemoveRegion(HRGN region) {
  // Null means that no region was selected for this operation, and the DC's clipping is left
  // alone.
  if (!region) return;
  SelectClipRgn(m_drawDc, nullptr);
  DeleteObject(region);
}

// Rectangles and text.

HRESULT CDrawContext::FillRect(int left, int top, int right, int bottom) {
  if (m_backColour == ColourNone) return S_OK;
  if (HRESULT failed = Attach()) return failed;
  RECT bounds{};
  Bounds(&bounds);
  RECT r{std::max(left, static_cast<int>(bounds.left)), std::max(top, static_cast<int>(bounds.top)),
         std::min(right, static_cast<int>(bounds.right)), std::min(bottom, static_cast<int>(bounds.bottom))};
  // Nothing visible to paint, so held back drawing need not be settled either.
  if (r.left >= r.right || r.top >= r.bottom) return S_OK;
  // The fill is held back only while bands are on, no other fill is waiting, and the target and
  // colour suit FillAndThinPolylines. A second fill finds m_fillKept set, makes Settle paint the
  // first one and is then painted directly; a third can be kept again.
  const bool keep = m_bands && !m_fillKept && m_raster && m_backColour != ColourNegate && ThinPolylinesFit(m_drawDc);
  if (!keep)
    if (HRESULT failed = Settle()) return failed;
  if (m_backColour == ColourNegate) {
    int old = SetROP2(m_drawDc, R2_NOT);
    BOOL done = ::FillRect(m_drawDc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetROP2(m_drawDc, old);
    return done ? S_OK : FailGdi();
  }
  if (HRESULT failed = EnsureBackground()) return failed;
  if (keep) {
    m_fillKept = true, m_keptMoved = false;
    // Rectangle and colour are stored ready for use, so later changes of the clip or background
    // colour do not reach back to this fill.
    m_keptFill = r, m_keptFillColour = ResolveColour(m_backColour);
    return S_OK;
  }
  // ETO_OPAQUE with a length of 0 paints just the rectangle in the DC's background colour, so no
  // brush is needed.
  if (!ExtTextOutA(m_drawDc, r.left, r.top, ETO_OPAQUE, &r, "", 0, nullptr)) return FailGdi();
  return S_OK;
}

namespace {
// The kept points' room, from one drawing pass to the next on a thread: a
// diagram keeps hundreds of kilobytes of them, and fresh room each pass
// costs page faults. Not a thread_local object: that would keep the
// server that drew loaded.
struct SparePoints {
  std::vector<POINT> points;
};
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<SparePoints> g_sparePoints;
}  // namespace

void CDrawContext::BeginBands() {
  m_bands = m_bandsAllowed;
  // Spare room is taken only when this context has none of its own. Without a spare the vector
  // simply grows as usual.
  if (!m_bands || m_keptPoints.capacity() != 0) return;
  if (SparePoints* spare = g_sparePoints.Get()) m_keptPoints.swap(spare->points);
}

// Called by PolyCurve while a fill is kept, with a clip rectangle set and at least two points.
// Nothing is drawn yet: points, colour and clip are noted for Settle.
HRESULT CDrawContext::KeepPolyline(int count, const int* xs, const int* ys) {
  if (HRESULT failed = SelectPen()) return failed;
  RECT b{};
  if (!Bounds(&b)) return S_OK;
  // As DrawRasterCurve draws it: the path, then one pixel on from its end.
  const size_t first = m_keptPoints.size();
  for (int i = 0; i < count; ++i) m_keptPoints.push_back(POINT{xs[i], ys[i]});
  m_keptPoints.push_back(POINT{xs[count - 1] + 1, ys[count - 1]});
  // The start is kept as an index because m_keptPoints may move when it grows. A first line of 3
  // points takes 4 entries from 0, and the next line starts at 4.
  m_keptLines.push_back(KeptLine{first, static_cast<size_t>(count) + 1, ResolveColour(m_lineColour), b});
  // The position is noted as if the line had been drawn; Settle moves the DC's own position there
  // later.
  m_currentX = xs[count - 1] + 1, m_currentY = ys[count - 1];
  m_keptMoved = true;
  return S_OK;
}

// Paints the kept fill and the lines over it in one call. Lines are kept only while a fill is, so
// without one there is nothing to do. Whatever draws directly must call this first, or the kept
// fill would later cover it.
HRESULT CDrawContext::Settle() {
  if (!m_fillKept) return S_OK;
  m_fillKept = false;
  std::vector<ThinPolyline> lines;
  lines.reserve(m_keptLines.size());
  // Pointers into m_keptPoints can be formed now, since no more points are added before the call
  // below.
  for (const KeptLine& kept : m_keptLines)
    lines.push_back(ThinPolyline{m_keptPoints.data() + kept.first, kept.count, kept.colour, kept.clip});
  bool ok = FillAndThinPolylines(m_drawDc, m_keptFill, m_keptFillColour, lines.data(), lines.size()) != 0;
  // Only kept lines move the DC's position; a fill alone leaves it where it was.
  if (ok && m_keptMoved) ok = MoveToEx(m_drawDc, m_currentX, m_currentY, nullptr) != 0;
  m_keptPoints.clear();
  m_keptLines.clear();
  SparePoints* spare = g_sparePoints.Get();
  // clear() kept the capacity. The larger of the two buffers goes to the thread's spare for the
  // next pass, and the smaller stays here.
  if (spare && spare->points.capacity() < m_keptPoints.capacity()) m_keptPoints.swap(spare->points);
  return ok ? S_OK : FailGdi();
}

// Adds up the extents of single characters, because TextOut advances in the same way on non-raster
// targets and the two must agree. The bytes 61 C3 A9 are measured as one piece of 1 byte and one
// of 2.
HRESULT CDrawContext::MeasureCharacters(const char* text, int length, int* width, int* height) {
  int w = 0, h = 0;
  for (int at = 0; at < length;) {
    int n = CodePointLength(text + at, length - at);
    SIZE size{};
    if (!GetTextExtentPoint32A(m_measureDc, text + at, n, &size)) return FailGdi();
    w += size.cx;
    h = std::max(h, static_cast<int>(size.cy));
    at += n;
  }
  *width = w;
  *height = h;
  return S_OK;
}

HRESULT CDrawContext::MeasureText(const char* text, int length, int* width, int* height) {
  *width = *height = 0;
  if (!text) return S_OK;
  if (HRESULT failed = SelectMeasureFont()) return failed;
  if (!m_raster) return MeasureCharacters(text, length, width, height);
  SIZE size{};
  if (!GetTextExtentPoint32A(m_measureDc, text, length, &size)) return FailGdi();
  *width = size.cx;
  *height = size.cy;
  return S_OK;
}

HRESULT CDrawContext::TextOut(int x, int y, int left, int top, int width, int height, const char* text, int length) {
  if (HRESULT failed = Settle()) return failed;
  int right = left + width, bottom = top + height;
  // With no text to write the box still gets its background.
  if (!text || length <= 0 || m_textColour == ColourNone) return FillRect(left, top, right, bottom);
  if (HRESULT failed = SelectDrawFont()) return failed;
  if (HRESULT failed = EnsureTextColour()) return failed;
  if (HRESULT failed = EnsureBackground()) return failed;
  RECT bounds{};
  Bounds(&bounds);
  RECT box{std::max(left, static_cast<int>(bounds.left)), std::max(top, static_cast<int>(bounds.top)),
           std::min(right, static_cast<int>(bounds.right)), std::min(bottom, static_cast<int>(bounds.bottom))};
  bool negated = false;
  // The background is handled by FillRect before the text goes on top, and the flag keeps the
  // non-raster path below from filling a second time.
  if (m_backColour == ColourNegate) {
    if (HRESULT failed = FillRect(left, top, right, bottom)) return failed;
    negated = true;
  }
  bool transparent = m_backColour == ColourNegate || m_backColour == ColourNone;
  if (m_raster) {
    // On raster targets one call clips the text to the box and, unless the background is
    // transparent, fills the box as well.
    UINT options = ETO_CLIPPED | (transparent ? 0 : ETO_OPAQUE);
    if (box.left >= box.right || box.top >= box.bottom) return S_OK;
    if (!ExtTextOutA(m_drawDc, x, y, options, &box, text, static_cast<UINT>(length), nullptr)) return FailGdi();
    return S_OK;
  }
  if (!negated)
    if (HRESULT failed = FillRect(left, top, right, bottom)) return failed;
  if (HRESULT failed = SelectMeasureFont()) return failed;
  for (int at = 0; at < length;) {
    int n = CodePointLength(text + at, length - at);
    SIZE size{};
    if (!GetTextExtentPoint32A(m_measureDc, text + at, n, &size)) return FailGdi();
    // No region clips here, so a character is written only if its whole cell fits. In a box from 0
    // to 20 with cells 8 wide, those at 0 and 8 appear and the one at 16 does not. x advances for
    // skipped characters too.
    if (x >= box.left && y >= box.top && x + size.cx <= box.right && y + size.cy <= box.bottom)
      if (!ExtTextOutA(m_drawDc, x, y, 0, nullptr, text + at, static_cast<UINT>(n), nullptr)) return FailGdi();
    x += size.cx;
    at += n;
  }
  return S_OK;
}

// Lines.

HRESULT CDrawContext::MoveTo(int x, int y) {
  // Settle has to precede the move, since it may set the DC's position to the end of the last kept
  // line.
  if (HRESULT failed = Settle()) return failed;
  if (HRESULT failed = Attach()) return failed;
  if (!MoveToEx(m_drawDc, x, y, nullptr)) return FailGdi();
  // LineTo starts from these members and not from the DC's position, so they must follow each
  // move.
  m_currentX = x;
  m_currentY = y;
  return S_OK;
}

bool CDrawContext::ClipSegment(int* x0, int* y0, int* x1, int* y1) {
  // The limits are inclusive, hence the -1, and are held as doubles because unlimited bounds would
  // overflow int arithmetic.
  const double left = ClipLeft(), right = static_cast<double>(ClipRight()) - 1, top = ClipTop(),
               bottom = static_cast<double>(ClipBottom()) - 1;
  auto beyondOneEdge = [&](double ax, double ay, double bx, double by) {
    return (ax < left && bx < left) || (ax > right && bx > right) || (ay < top && by < top) ||
           (ay > bottom && by > bottom);
  };
  double ax = *x0, ay = *y0, bx = *x1, by = *y1;
  // A quick rejection when both ends lie beyond the same edge. A line that passes outside a corner
  // gets through and is caught by the last test.
  if (beyondOneEdge(ax, ay, bx, by)) return false;
  // Moves an end beyond an edge onto it; the other coordinate interpolated.
  auto cutX = [&](double edge, bool below) {
    auto beyond = [&](double v) { return below ? v < edge : v > edge; };
    if (beyond(ax) && bx != ax) {
      // The other coordinate is computed before the end is moved, as it needs the old value. For
      // the end below, a line from (0,0) to (20,10) with a right limit of 9 gives y = 10 - 5.5,
      // cut to 4, so it ends at (9,4).
      ay = std::trunc(ay + (by - ay) * (edge - ax) / (bx - ax));
      ax = edge;
    }
    if (beyond(bx) && bx != ax) {
      by = std::trunc(by + (ay - by) * (edge - bx) / (ax - bx));
      bx = edge;
    }
  };
  auto cutY = [&](double edge, bool below) {
    auto beyond = [&](double v) { return below ? v < edge : v > edge; };
    if (beyond(ay) && by != ay) {
      ax = std::trunc(ax + (bx - ax) * (edge - ay) / (by - ay));
      ay = edge;
    }
    if (beyond(by) && by != ay) {
      bx = std::trunc(bx + (ax - bx) * (edge - by) / (ay - by));
      by = edge;
    }
  };
  cutX(left, true);
  cutX(right, false);
  cutY(top, true);
  cutY(bottom, false);
  // Cutting at y can push x out again. With limits 0 to 9, the line (-4,2) to (2,-4) becomes
  // (0,-2) to (2,-4) after the x cuts and then collapses at (-2,0), so nothing is visible.
  if (beyondOneEdge(ax, ay, bx, by) || ax < left || ax > right || bx < left || bx > right || ay < top ||
      ay > bottom || by < top || by > bottom)
    return false;
  *x0 = static_cast<int>(ax);
  *y0 = static_cast<int>(ay);
  *x1 = static_cast<int>(bx);
  *y1 = static_cast<int>(by);
  return true;
}

HRESULT CDrawContext::LineTo(int x, int y) {
  if (HRESULT failed = Settle()) return failed;
  if (HRESULT failed = Attach()) return failed;
  int sx = m_currentX, sy = m_currentY, ex = x, ey = y;
  // The position becomes the requested end, not the clipped one, and does so even when nothing was
  // visible; the next segment would otherwise start from the wrong point.
  auto done = [&]() {
    m_currentX = x;
    m_currentY = y;
    return S_OK;
  };
  if (m_lineColour == ColourNone) return done();
  HRGN region = nullptr;
  if (m_clipSet) {
    RECT b{};
    if (!Bounds(&b)) return done();
    auto outside = [&](int px, int py) { return px < b.left || px >= b.right || py < b.top || py >= b.bottom; };
    if (m_raster) {
      // A rectangle is convex, so a line with both ends inside stays inside and needs no region.
      if (outside(sx, sy) || outside(ex, ey)) region = SelectBoundsRegion();
    } else if (!ClipSegment(&sx, &sy, &ex, &ey)) {
      return done();
    }
  }
  HRESULT result = SelectPen();
  if (result == S_OK) {
    bool ok = true;
    if (m_lineColour == ColourNegate) {
      int old = SetROP2(m_drawDc, R2_NOT);
      // GDI leaves out the last pixel of a line. Going from end to start and then one step on
      // paints each pixel of a thin line once, which inversion needs, as a second pass would undo
      // it. From 2 to 5 the pixels are 5, 4, 3 and then 2.
      ok = MoveToEx(m_drawDc, ex, ey, nullptr) && ::LineTo(m_drawDc, sx, sy) && ::LineTo(m_drawDc, sx + 1, sy) &&
           MoveToEx(m_drawDc, ex, ey, nullptr);
      SetROP2(m_drawDc, old);
    } else if (sx == ex && sy == ey) {
      // Start and end coincide, so a line of one pixel to the right stands for the point.
      ok = MoveToEx(m_drawDc, ex, ey, nullptr) && ::LineTo(m_drawDc, ex + 1, ey) && MoveToEx(m_drawDc, ex, ey, nullptr);
    } else {
      // Drawn back and forth so that both ends are painted: from 2 to 5 the first line covers 5,
      // 4, 3 and the second 2, 3, 4. It also leaves the DC's position at the end.
      ok = MoveToEx(m_drawDc, ex, ey, nullptr) && ::LineTo(m_drawDc, sx, sy) && ::LineTo(m_drawDc, ex, ey);
    }
    if (!ok) result = FailGdi();
  }
  RemoveRegion(region);
  if (result != S_OK) return result;
  return done();
}

HRESULT CDrawContext::DrawCurvePoint(int x, int y) {
  if (HRESULT failed = Attach()) return failed;
  if (HRESULT failed = Settle()) return failed;
  if (m_lineColour == ColourNone) return S_OK;
  RECT b{};
  // A single pixel is either in or out, so a comparison replaces the clip region.
  if ((m_clipSet || !m_raster) && (!Bounds(&b) || x < b.left || x >= b.right || y < b.top || y >= b.bottom))
    return S_OK;
  if (HRESULT failed = SelectPen()) return failed;
  if (!MoveToEx(m_drawDc, x, y, nullptr) || !::LineTo(m_drawDc, x + 1, y)) return FailGdi();
  m_currentX = x + 1;
  m_currentY = y;
  return S_OK;
}

// Expects an attached, settled raster target and at least one segment; the arrays hold segments *
// kind + 1 points. Consecutive segments share the point between them.
HRESULT CDrawContext::DrawRasterCurve(int kind, int segments, const int* xs, const int* ys) {
  if (HRESULT failed = SelectPen()) return failed;
  RECT b{};
  HRGN region = nullptr;
  if (m_clipSet) {
    if (!Bounds(&b)) return S_OK;
    region = SelectBoundsRegion();
  }
  bool ok = MoveToEx(m_drawDc, xs[0], ys[0], nullptr) != 0;
  int last = segments * kind;
  if (kind == 1) {
    // A pen that paints by cover draws the same pixels however the path is
    // cut, and the platform draws a long path faster in one call.
    const int length = GetROP2(m_drawDc) == R2_COPYPEN ? last : std::min(last, kPolylineRun);
    std::vector<POINT> run(static_cast<size_t>(length));
    for (int i = 1; ok && i <= last;) {
      int n = 0;
      while (n < length && i <= last) run[n++] = POINT{xs[i], ys[i]}, ++i;
      ok = PolylineTo(m_drawDc, run.data(), static_cast<DWORD>(n)) != 0;
    }
    // PolylineTo omits its final pixel; one step to the right paints it.
    if (ok) ok = ::LineTo(m_drawDc, xs[last] + 1, ys[last]) != 0;
  } else {
    auto controls = [&](int s, POINT out[3]) {
      if (kind == 3) {
        for (int k = 0; k < 3; ++k) out[k] = POINT{xs[s + 1 + k], ys[s + 1 + k]};
      } else {
        // Writes a quadratic curve as the equal cubic, each inner control lying two thirds of the
        // way to the quadratic's control point. x values 0, 30, 60 give controls 20 and 40 and the
        // end 60, rounded by integer division.
        out[0] = POINT{(xs[s] + 2 * xs[s + 1]) / 3, (ys[s] + 2 * ys[s + 1]) / 3};
        out[1] = POINT{(2 * xs[s + 1] + xs[s + 2]) / 3, (2 * ys[s + 1] + ys[s + 2]) / 3};
        out[2] = POINT{xs[s + 2], ys[s + 2]};
      }
    };
    POINT cubic[3];
    for (int seg = 0; ok && seg < segments; ++seg) {
      controls(seg * kind, cubic);
      ok = PolyBezierTo(m_drawDc, cubic, 3) != 0;
    }
    if (ok) {
      // The last segment once more, backwards to its start.
      int s = (segments - 1) * kind;
      controls(s, cubic);
      // The same curve with its controls in reverse order. It begins at the end point, which the
      // forward pass left unpainted.
      POINT back[3] = {cubic[1], cubic[0], POINT{xs[s], ys[s]}};
      ok = PolyBezierTo(m_drawDc, back, 3) != 0;
    }
  }
  RemoveRegion(region);
  POINT at{};
  // The position is read back because it depends on the kind: one pixel past the end for straight
  // lines, the start of the last segment for curves.
  GetCurrentPositionEx(m_drawDc, &at);
  m_currentX = at.x;
  m_currentY = at.y;
  return ok ? S_OK : FailGdi();
}

// Tells whether painting a pixel twice gives the same result as painting it once, on a raster
// target with one logical unit per pixel. A target that cannot be attached answers false.
bool CDrawContext::PaintsPolylinesByCover() {
  if (FAILED(Attach()) || !m_raster) return false;
  return GetROP2(m_drawDc) == R2_COPYPEN && GetMapMode(m_drawDc) == MM_TEXT;
}

// kind is the number of points each segment adds: 1 for straight lines, 2 for quadratic and 3 for
// cubic curves. A count below 1 is accepted before the arrays are looked at, so they may then be
// null.
HRESULT CDrawContext::PolyCurve(int kind, int count, const int* xs, const int* ys) {
  if (kind < 1 || kind > 3) return Fail(E_INVALIDARG);
  if (count < 1) return S_OK;
  if (!xs || !ys) return Fail(E_INVALIDARG);
  if (HRESULT failed = Attach()) return failed;
  // Points that do not complete a segment are ignored: 9 points of kind 3 make 2 segments and use
  // 7. With too few for one segment only the first point is drawn.
  int segments = (count - 1) / kind;
  if (segments == 0) return DrawCurvePoint(xs[0], ys[0]);
  if (m_lineColour == ColourNone) return S_OK;
  // Past some millions of points (graphs drawn point by point) the kept
  // points would outgrow the cache gain: drawn as they come.
  constexpr size_t kKeptPointsMost = size_t(1) << 21;
  // Keeping needs a waiting fill, a clip rectangle to store with the line, a straight path and a
  // thin pen that does not invert. A path that fails any of these is drawn at once, after Settle.
  if (m_raster && kind == 1 && m_fillKept && m_clipSet && m_lineColour != ColourNegate && m_lineWidth >= 0 &&
      m_lineWidth <= 1 && m_keptPoints.size() + static_cast<size_t>(count) < kKeptPointsMost)
    return KeepPolyline(count, xs, ys);
  if (HRESULT failed = Settle()) return failed;
  if (m_raster) return DrawRasterCurve(kind, segments, xs, ys);
  // Non-raster targets get the path as single LineTo calls, so that each piece is clipped by
  // ClipSegment.
  if (HRESULT failed = MoveTo(xs[0], ys[0])) return failed;
  if (kind == 1) {
    for (int i = 1; i < count; ++i)
      if (HRESULT failed = LineTo(xs[i], ys[i])) return failed;
    return S_OK;
  }
  for (int seg = 0; seg < segments; ++seg) {
    int s = seg * kind;
    double p[4][2];
    p[0][0] = xs[s], p[0][1] = ys[s];
    if (kind == 3) {
      for (int k = 1; k <= 3; ++k) p[k][0] = xs[s + k], p[k][1] = ys[s + k];
    } else {
      p[1][0] = (xs[s] + 2 * xs[s + 1]) / 3, p[1][1] = (ys[s] + 2 * ys[s + 1]) / 3;
      p[2][0] = (2 * xs[s + 1] + xs[s + 2]) / 3, p[2][1] = (2 * ys[s + 1] + ys[s + 2]) / 3;
      p[3][0] = xs[s + 2], p[3][1] = ys[s + 2];
    }
    // The curve is approximated by 100 straight pieces. At step 50 the weights are 0.125, 0.375,
    // 0.375, 0.125, so controls 0, 20, 40, 60 give 30; at step 100 they are 0, 0, 0, 1 and the
    // path ends exactly on the last point.
    for (int step = 1; step <= 100; ++step) {
      double t = step / 100.0, u = 1 - t;
      double c[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
      double x = 0, y = 0;
      for (int k = 0; k < 4; ++k) x += c[k] * p[k][0], y += c[k] * p[k][1];
      if (HRESULT failed = LineTo(static_cast<int>(x), static_cast<int>(y))) return failed;
    }
  }
  return S_OK;
}

// Polygons.

bool CDrawContext::ClipPolygon(CDynArray<Point>& points) {
  // Cuts the polygon against one edge after another, each pass working on the result of the one
  // before. The limits are inclusive, so right and bottom are reduced by 1. False means that
  // memory ran out, not that the polygon vanished.
  const double edges[4] = {static_cast<double>(ClipRight()) - 1, static_cast<double>(ClipLeft()),
                           static_cast<double>(ClipBottom()) - 1, static_cast<double>(ClipTop())};
  for (int pass = 0; pass < 4; ++pass) {
    const bool onX = pass < 2, keepBelow = pass % 2 == 0;
    const double edge = edges[pass];
    auto coord = [&](const Point& p) { return static_cast<double>(onX ? p.x : p.y); };
    auto inside = [&](const Point& p) { return keepBelow ? coord(p) <= edge : coord(p) >= edge; };
    auto onEdge = [&](const Point& from, const Point& to) {
      // The crossing of from..to with the edge, seen from `to`.
      double fraction = (edge - coord(to)) / (coord(from) - coord(to));
      Point cut = to;
      if (onX) {
        cut.x = static_cast<int>(edge);
        cut.y = static_cast<int>(to.y + (from.y - to.y) * fraction);
      } else {
        cut.y = static_cast<int>(edge);
        cut.x = static_cast<int>(to.x + (from.x - to.x) * fraction);
      }
      return cut;
    };
    // Nothing is left inside; the caller learns this from the size.
    if (points.GetSize() == 0) return true;
    CDynArray<Point> out;
    const int n = points.GetSize();
    // Closed by a copy of the first point.
    for (int i = 0; i < n; ++i) {
      Point previous = points.GetAt(i), current = points.GetAt((i + 1) % n);
      bool pin = inside(previous), cin = inside(current);
      // Each side contributes its end if it stays inside, the crossing if it leaves, the crossing
      // and its end if it enters, and nothing if it stays outside.
      if (pin && cin) {
        if (!out.Add(current)) return false;
      } else if (pin && !cin) {
        if (!out.Add(onEdge(previous, current))) return false;
      } else if (!pin && cin) {
        if (!out.Add(onEdge(previous, current)) || !out.Add(current)) return false;
      }
    }
    points.Free();
    for (int i = 0; i < out.GetSize(); ++i)
      if (!points.Add(out.GetAt(i))) return false;
  }
  return true;
}

HRESULT CDrawContext::Polygon(int count, const int* xs, const int* ys) {
  if (HRESULT failed = Settle()) return failed;
  // Without a fill only the outline is drawn, as a path closed by repeating the first point. Here
  // one or two points are enough, while a filled polygon needs three.
  if (m_backColour == ColourNone) {
    if (count < 1) return S_OK;
    if (!xs || !ys) return Fail(E_INVALIDARG);
    CDynArray<int> cx, cy;
    if (!cx.SetFromBuffer(xs, count) || !cy.SetFromBuffer(ys, count) || !cx.Add(xs[0]) || !cy.Add(ys[0]))
      return Fail(RecordOutOfMemory());
    return PolyCurve(1, count + 1, cx.GetData(), cy.GetData());
  }
  if (count < 3) return S_OK;
  if (!xs || !ys) return Fail(E_INVALIDARG);
  if (HRESULT failed = Attach()) return failed;
  CDynArray<Point> points;
  for (int i = 0; i < count; ++i)
    if (!points.Add(Point{xs[i], ys[i]})) return Fail(RecordOutOfMemory());
  HRGN region = nullptr;
  bool clipped = false;
  if (m_clipSet) {
    RECT b{};
    if (!Bounds(&b)) return S_OK;
    bool anyOutside = false;
    for (int i = 0; i < count; ++i)
      if (xs[i] < b.left || xs[i] >= b.right || ys[i] < b.top || ys[i] >= b.bottom) anyOutside = true;
    if (anyOutside) {
      // A raster target keeps the full shape and lets the region cut it; elsewhere the points
      // themselves are clipped.
      if (m_raster) {
        region = SelectBoundsRegion();
      } else {
        if (!ClipPolygon(points)) return Fail(RecordOutOfMemory());
        clipped = true;
        if (points.GetSize() < 2) return S_OK;
      }
    }
  }
  HRESULT result = S_OK;
  // From here on there is no early return, so that the fill mode, the pen and the region are put
  // back on failure too.
  int oldMode = SetPolyFillMode(m_drawDc, WINDING);
  HPEN nullPen = nullptr;
  HGDIOBJ displacedPen = nullptr;
  if ((result = SelectBrush()) == S_OK && (result = SelectPen()) == S_OK) {
    if (clipped) {
      // The clipped shape has sides along the clip edges that are not part of the outline. It is
      // therefore filled without a pen, and the original outline is drawn afterwards.
      nullPen = CreatePen(PS_NULL, m_lineWidth, 0);
      if (!nullPen) result = FailGdi();
      else displacedPen = SelectObject(m_drawDc, nullPen);
    }
  }
  if (result == S_OK) {
    std::vector<POINT> gdiPoints;
    for (int i = 0; i < points.GetSize(); ++i) gdiPoints.push_back(POINT{points.GetAt(i).x, points.GetAt(i).y});
    if (!::Polygon(m_drawDc, gdiPoints.data(), static_cast<int>(gdiPoints.size()))) result = FailGdi();
  }
  // The real pen has to return before PolyCurve runs: m_previousPen says it is selected, so
  // SelectPen would not select it again.
  if (displacedPen) SelectObject(m_drawDc, displacedPen);
  if (nullPen) DeleteObject(nullPen);
  if (result == S_OK && clipped) {
    CDynArray<int> cx, cy;
    if (!cx.SetFromBuffer(xs, count) || !cy.SetFromBuffer(ys, count) || !cx.Add(xs[0]) || !cy.Add(ys[0]))
      result = Fail(RecordOutOfMemory());
    else
      result = PolyCurve(1, count + 1, cx.GetData(), cy.GetData());
  }
  SetPolyFillMode(m_drawDc, oldMode);
  RemoveRegion(region);
  return result;
}

// Frames.

HRESULT CDrawContext::FrameRect(int left, int top, int right, int bottom) {
  if (HRESULT failed = Settle()) return failed;
  // Equal sides are allowed and give a line or a point. Right and bottom are coordinates that get
  // drawn, unlike the exclusive sides of FillRect.
  if (right < left || bottom < top) return S_OK;
  if (HRESULT failed = MoveTo(left, top)) return failed;
  const int path[4][2] = {{right, top}, {right, bottom}, {left, bottom}, {left, top}};
  for (const auto& p : path)
    if (HRESULT failed = LineTo(p[0], p[1])) return failed;
  return S_OK;
}

HRESULT CDrawContext::FocusRect(int left, int top, int right, int bottom) {
  if (HRESULT failed = Settle()) return failed;
  if (HRESULT failed = Attach()) return failed;
  if (!m_raster || right < left || bottom < top) return S_OK;
  // The line width becomes the number of nested one-pixel rectangles, at least one. DrawFocusRect
  // works by XOR, so the same call repeated removes them.
  int rings = std::max(1, m_lineWidth);
  RECT r{left, top, right, bottom};
  for (int i = 0; i < rings && r.right >= r.left && r.bottom >= r.top; ++i) {
    if (!DrawFocusRect(m_drawDc, &r)) return FailGdi();
    InflateRect(&r, -1, -1);
  }
  return S_OK;
}

HRESULT CDrawContext::Frame3d(int left, int top, int right, int bottom, bool doubleFrame) {
  if (HRESULT failed = Settle()) return failed;
  if (left >= right || top >= bottom) return S_OK;
  LONG saved = m_backColour;
  // Light goes on the top and left, dark on the right and bottom. The dark strips start one pixel
  // in, which leaves the top right and bottom left corner pixels light. The sides are captured by
  // reference, so the second ring uses the reduced rectangle.
  auto ring = [&](LONG light, LONG dark) {
    SetBackColour(light);
    FillRect(left, top, right, top + 1);
    FillRect(left, top, left + 1, bottom);
    SetBackColour(dark);
    FillRect(right - 1, top + 1, right, bottom);
    FillRect(left + 1, bottom - 1, right, bottom);
  };
  if (doubleFrame) {
    ring(Colour3dLight, Colour3dDarkShadow);
    ++left, ++top, --right, --bottom;
  }
  ring(ColourButtonHighlight, ColourButtonShadow);
  SetBackColour(saved);
  // The results of the fills were not checked one by one; a failure stored on the way is returned
  // here.
  return TakeLastError();
}

HRESULT CDrawContext::FillFrame(int innerLeft, int innerTop, int innerRight, int innerBottom, int outerLeft,
                                int outerTop, int outerRight, int outerBottom) {
  if (HRESULT failed = Settle()) return failed;
  if (HRESULT failed = Attach()) return failed;
  // The outer rectangle is limited to the bounds first. Four strips then cover the space around
  // the inner one, sharing the corners, and FillRect drops a strip that is empty.
  outerLeft = std::max(outerLeft, ClipLeft());
  outerTop = std::max(outerTop, ClipTop());
  outerRight = std::min(outerRight, ClipRight());
  outerBottom = std::min(outerBottom, ClipBottom());
  if (HRESULT failed = FillRect(outerLeft, outerTop, innerLeft, outerBottom)) return failed;
  if (HRESULT failed = FillRect(outerLeft, outerTop, outerRight, innerTop)) return failed;
  if (HRESULT failed = FillRect(innerRight, outerTop, outerRight, outerBottom)) return failed;
  return FillRect(outerLeft, innerBottom, outerRight, outerBottom);
}

// Text blocks.

HRESULT CDrawContext::NextBlockLine(const char* text, int wrap, int* length, int* width, int* height,
                                    const char** next) {
  // Finds one line of the block: its length in bytes, its size, and where the next begins, or null
  // after the last. The text itself is not changed or copied.
  int end = 0;
  while (!IsBreak(text[end])) ++end;
  int cut = end;
  *width = *height = 0;
  if (cut == 0) {
    // An empty line has no width but takes the height of a space, so blank lines keep their place
    // in the block.
    if (HRESULT failed = MeasureText(" ", 1, width, height)) return failed;
    *width = 0;
  } else {
    if (HRESULT failed = MeasureText(text, cut, width, height)) return failed;
    // Gives up one word at a time from the end and measures again until the line fits. A wrap of 0
    // turns this off.
    while (wrap > 0 && *width > wrap) {
      int space = cut - 1;
      while (space > 0 && text[space] != ' ') --space;
      if (space <= 0) break;  // the first word alone is wider
      // A run of spaces before the cut is dropped as a whole: "ab  cd" is cut to "ab", and the
      // next line starts at "cd".
      int trimmed = space;
      while (trimmed > 0 && text[trimmed - 1] == ' ') --trimmed;
      // Only spaces precede the word, so cutting there would leave an empty line without progress;
      // the line stays too wide instead.
      if (trimmed == 0) break;
      cut = trimmed;
      if (HRESULT failed = MeasureText(text, cut, width, height)) return failed;
    }
  }
  *length = cut;
  const char* rest = text + cut;
  // A line that reached its break consumes it; a wrapped one goes on within the same paragraph.
  if (cut == end) {
    if (*rest == '\0') {
      *next = nullptr;
      return S_OK;
    }
    char first = *rest++;
    // CR LF and LF CR count as one break, two equal characters as two, which gives an empty line
    // between them.
    if ((first == '\r' && *rest == '\n') || (first == '\n' && *rest == '\r')) ++rest;
  }
  while (*rest == ' ') ++rest;
  *next = rest;
  return S_OK;
}

HRESULT CDrawContext::MeasureTextBlock(int* width, int* height, const char* text) {
  int wrap = m_wordWrap ? *width : 0;
  if (!text) {
    *width = *height = 0;
    return S_OK;
  }
  // On entry *width is the wrapping width when word wrap is on. The block is then reported at
  // least that wide, and wider if a single word does not fit.
  int blockWidth = m_wordWrap ? *width : 0, blockHeight = 0;
  for (const char* line = text; line;) {
    int length = 0, w = 0, h = 0;
    if (HRESULT failed = NextBlockLine(line, wrap, &length, &w, &h, &line)) return failed;
    blockWidth = std::max(blockWidth, w);
    blockHeight += h;
  }
  *width = blockWidth;
  *height = blockHeight;
  return S_OK;
}

HRESULT CDrawContext::DrawTextBlock(int left, int top, int width, int height, const char* text) {
  if (HRESULT failed = Settle()) return failed;
  int bottom = top + height, right = left + width;
  if (!text) return FillRect(left, top, right, bottom);
  // The alignment packs two choices: the remainder by 3 is vertical (top, middle, bottom) and the
  // quotient horizontal (left, centre, right). A value of 5 means bottom and centred.
  if (m_textAlign < 0 || m_textAlign > 8) return Fail(E_UNEXPECTED);
  int wrap = m_wordWrap ? width : 0;
  int y = top;
  if (m_textAlign != 0) {
    int blockWidth = width, blockHeight = 0;
    bool wrapping = m_wordWrap;
    if (HRESULT failed = MeasureTextBlock(&blockWidth, &blockHeight, text)) return failed;
    m_wordWrap = wrapping;
    int vertical = m_textAlign % 3;
    // A block taller than the area starts above top: with height 40 and a block of 100, middle
    // alignment gives y = top - 30.
    if (vertical == 2) y = bottom - blockHeight;
    else if (vertical == 1) y = top - (blockHeight - height) / 2;
    // The strip above the first line is filled here, the lines bring their own background, and the
    // last fill covers the rest, so the whole area is painted.
    if (y > top)
      if (HRESULT failed = FillRect(left, top, right, y)) return failed;
  }
  const int horizontal = m_textAlign / 3;
  for (const char* line = text; line && y < bottom;) {
    const char* start = line;
    int length = 0, w = 0, h = 0;
    if (HRESULT failed = NextBlockLine(line, wrap, &length, &w, &h, &line)) return failed;
    // Lines wholly above the area are measured but not drawn. One that straddles an edge gets a
    // box cut to the area, while its text keeps its true y and is clipped by TextOut.
    if (y + h > top) {
      int x = horizontal == 0 ? left : horizontal == 1 ? left - (w - width) / 2 : left + width - w;
      int boxTop = std::max(y, top), boxBottom = std::min(y + h, bottom);
      if (HRESULT failed = TextOut(x, y, left, boxTop, width, boxBottom - boxTop, start, length)) return failed;
    }
    y += h;
  }
  // The text ended before the area did; if it ran past the bottom nothing remains to fill.
  if (y < bottom) return FillRect(left, y, right, bottom);
  return S_OK;
}
