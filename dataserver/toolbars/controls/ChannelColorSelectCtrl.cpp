/*
 * Lays out, draws and runs a grid of clickable items: one per image channel, then a monochrome
 * switch and a button for editing the predefined colours. Painting, hit testing and tool tips take
 * their rectangles from GetItemRect, so what is drawn and what can be clicked stay in step. A
 * press records the item and, for a channel, opens the colour popup; the two extra items act on
 * release. The popup's choice comes back through OnCommand, which writes it to the shared colour
 * table. A table obtained from Table must be given back with DropUse.
 */
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "dataserver/toolbars/controls/ControlWindowClass.h"
#include "dataserver/toolbars/controls/ToolTipText.h"

IMPLEMENT_DYNCREATE(CChannelColorSelectCtrl, CWnd)

BEGIN_MESSAGE_MAP(CChannelColorSelectCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kMonoString = 3575, kColorsString = 3803;
constexpr UINT kChannelTip = 1472, kMonoTip = 1470, kColorsTip = 1467;
// Nine stops bound the eight segments that DrawItem blends across, so the last segment starts at
// index 7.
const COLORREF kRainbow[9] = {RGB(0, 0, 175),   RGB(0, 0, 255),   RGB(0, 205, 205), RGB(0, 230, 0),  RGB(210, 230, 0),
                              RGB(250, 240, 0), RGB(255, 120, 0), RGB(255, 0, 0),   RGB(175, 0, 0)};

SIZE TextSize(const char* text) {
  RECT r{};
  if (!MeasureTextInWindow(text, nullptr, &r, "MS Sans Serif", 8)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

CSafeString ModuleText(UINT id) {
  CSafeString text;
  text.LoadString(id);
  return text;
}

// A 32-bit DIB section with a context, for one item drawn off screen.
class ItemLayer {
 public:
  // The negative height makes the bitmap top-down. If either handle can't be made, dc() is null
  // and DrawItem reports failure.
  ItemLayer(int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = m_bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (m_dc) m_old = SelectObject(m_dc, m_bitmap);
  }
  ~ItemLayer() {
    if (m_dc) {
      // A bitmap can't be deleted while it is selected into a context, so the old one goes back
      // first.
      SelectObject(m_dc, m_old);
      DeleteDC(m_dc);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }

 private:
  HBITMAP m_bitmap = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

// DT_NOPREFIX keeps an ampersand in a channel name visible instead of turning it into an
// underline.
void Caption(HDC dc, const char* text, RECT band) {
  DrawTextWithFontName(nullptr, dc, text, &band, "MS Sans Serif", 8, DT_CENTER | DT_NOPREFIX, RGB(0, 0, 0), kNoColor,
                       TRANSPARENT);
}

}  // namespace

// Fits n + 2 items into columns of at most 17 rows; both divisions round up. With n = 15, the 17
// items fill one column and the swatch shrinks to 2 * (21 - 17) = 8. With n = 16, the 18 items
// take two columns of 9 rows, with swatches of 20 and gaps of 4.
CChannelColorSelectCtrl::Geometry CChannelColorSelectCtrl::GeometryFor(int n, int textHeight) {
  Geometry g{};
  g.columns = (n + 18) / 17;
  g.rows = (n + 2 + g.columns - 1) / g.columns;
  g.swatchHeight = g.rows <= 10 ? 20 : 2 * (21 - g.rows);
  g.gap = g.rows < 10 ? 4 : 0;
  g.itemHeight = g.swatchHeight + textHeight + 8;
  return g;
}

CChannelColorSelectCtrl::~CChannelColorSelectCtrl() {
  // The popup was opened with pointers to this window and to m_colors, so it must go before either
  // of them.
  m_popup.reset();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CChannelColorSelectCtrl::CreateIn(CWnd* parent, UINT id, const RECT* rect) {
  LPCSTR className = OwnDrawnControlClass();
  return parent && className &&
         CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, rect ? *rect : RECT{0, 0, 10, 10}, parent, id);
}

CChannelColorTable* CChannelColorSelectCtrl::Table() {
  CChannelColorTable* table = nullptr;
  if (!m_imageData.GetChannelColorTable(reinterpret_cast<LinkWord>(&table))) return nullptr;
  return table;
}

int CChannelColorSelectCtrl::TextHeight() const { return TextSize("C").cy; }

// Gives the preferred size, or an empty rectangle and TRUE when there are no channels. With 3
// channels, captions 13 high and the widest 40, there is one column of 5 rows: 40 + 8 = 48 wide
// and (4 + 20 + 13 + 8) * 5 = 225 high.
BOOL CChannelColorSelectCtrl::CalcSize(RECT* out) {
  if (!out) return FALSE;
  *out = RECT{};
  if (m_channels <= 0) return TRUE;
  const Geometry g = GeometryFor(m_channels, TextHeight());
  SIZE widest = TextSize(ModuleText(kMonoString));
  if (CChannelColorTable* table = Table()) {
    for (int i = 0; i < m_channels; ++i) {
      CSafeString name;
      table->GetChannelName(name, i);
      const SIZE s = TextSize(name);
      widest = SIZE{std::max(widest.cx, s.cx), std::max(widest.cy, s.cy)};
    }
    table->DropUse();
  }
  const int w = std::max<int>(widest.cx, 35);
  *out = RECT{0, 0, g.columns * w + 8, (g.gap + g.swatchHeight + static_cast<int>(widest.cy) + 8) * g.rows};
  return TRUE;
}

// Returns 0 when there is no table, the same value as black.
COLORREF CChannelColorSelectCtrl::GetChannelColor(int channel) {
  CChannelColorTable* table = Table();
  if (!table) return 0;
  const COLORREF color = static_cast<COLORREF>(table->GetChannelColor(channel));
  table->DropUse();
  return color;
}

BOOL CChannelColorSelectCtrl::GetChannelName(CSafeString& out, int channel) {
  CChannelColorTable* table = Table();
  if (!table) return FALSE;
  const BOOL ok = table->GetChannelName(out, channel) != 0;
  table->DropUse();
  return ok;
}

BOOL CChannelColorSelectCtrl::SetChannelColor(int channel, COLORREF color) {
  CChannelColorTable* table = Table();
  if (!table) return FALSE;
  const BOOL ok = table->SetChannelColor(channel, static_cast<int>(color)) != 0;
  table->DropUse();
  // The display reads the colours from the lookup tables.
  CImageDataStore* store = nullptr;
  if (ok && m_imageData.GetMainImageStore(reinterpret_cast<LinkWord>(&store)) && store) store->ApplyChannelColors();
  return ok;
}

BOOL CChannelColorSelectCtrl::IsMonochrome() {
  CChannelColorTable* table = Table();
  if (!table) return FALSE;
  const BOOL mono = table->GetSingleChannel() != 0;
  table->DropUse();
  return mono;
}

void CChannelColorSelectCtrl::SetMonochrome(BOOL on) {
  if (CChannelColorTable* table = Table()) {
    table->SetSingleChannel(on ? 1 : 0);
    table->DropUse();
  }
  // The mono item's pressed look is read from the table while drawing, so a change shows only
  // after a repaint.
  if (m_hWnd) Invalidate(FALSE);
}

HWND CChannelColorSelectCtrl::GetPopupWindow() const {
  return m_popup && m_popup->m_hWnd && ::IsWindow(m_popup->m_hWnd) ? m_popup->m_hWnd : nullptr;
}

// Items run down each column before the next begins. Any item outside 0 to m_channels + 1 gets an
// empty rectangle, which DrawItem skips and ItemAt can't hit.
RECT CChannelColorSelectCtrl::GetItemRect(int item) const {
  if (m_channels <= 0 || item < 0 || item > m_channels + 1) return RECT{};
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  const Geometry g = GeometryFor(m_channels, TextHeight());
  const int column = item / g.rows, row = item % g.rows;
  const int spare = client.bottom - g.rows * g.itemHeight;
  // Spare height is shared between the rows when it covers at least one gap. In a client 225 high
  // with 5 rows of 41, spare is 20 and the step 5, so row 2 starts at (41 + 5) * 2 = 92.
  const double step = (g.gap > spare || g.rows < 2) ? g.gap : static_cast<double>(spare) / (g.rows - 1);
  const int columnWidth = client.right / g.columns;
  RECT r{column * columnWidth, static_cast<int>((g.itemHeight + step) * row), 0, 0};
  // The last column takes the pixels left over from the integer division.
  r.right = column == g.columns - 1 ? client.right : r.left + columnWidth;
  r.bottom = r.top + g.itemHeight;
  // The last row is pinned to the bottom edge, which absorbs rounding; in a client that is too
  // short it may overlap the rows above.
  if (row == g.rows - 1) {
    r.bottom = client.bottom;
    r.top = r.bottom - g.itemHeight;
  }
  return r;
}

// Returns the first item that contains the point, or -1 for a gap or when there are no channels.
int CChannelColorSelectCtrl::ItemAt(POINT point) const {
  for (int i = 0; i <= m_channels + 1 && m_channels > 0; ++i) {
    const RECT r = GetItemRect(i);
    if (::PtInRect(&r, point)) return i;
  }
  return -1;
}

INT_PTR CChannelColorSelectCtrl::OnToolHitTest(POINT point, TOOLINFOA* info) const {
  const int item = ItemAt(point);
  if (item < 0) return 0;
  const UINT stringId = item < m_channels ? kChannelTip : item == m_channels ? kMonoTip : kColorsTip;
  char* tip = CopyToolTipText(stringId);
  if (!tip) return -1;
  if (info) {
    info->hwnd = m_hWnd;
    info->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    info->uFlags |= TTF_IDISHWND;
    info->rect = GetItemRect(item);
    info->lpszText = tip;  // the caller frees it
  } else {
    std::free(tip);
  }
  // Shifted by one so that item 0 differs from the "no item" result of 0.
  return item + 1;
}

// Draws the item off screen and copies it to the target in one step, which avoids flicker. The
// caller keeps its use of the table throughout.
BOOL CChannelColorSelectCtrl::DrawItem(HDC target, int item, CChannelColorTable& table) {
  const RECT r = GetItemRect(item);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // An item with no area counts as drawn; a failure here would make PaintInto blank the whole
  // control.
  if (w <= 0 || h <= 0) return TRUE;
  ItemLayer layer(w, h);
  HDC dc = layer.dc();
  if (!dc) return FALSE;
  const Geometry g = GeometryFor(m_channels, TextHeight());
  const bool pressed = item == m_pressedItem;
  const bool mono = item == m_channels, colors = item == m_channels + 1;
  // Only the mono item stays down after release, for as long as the table is in single-channel
  // mode.
  const bool down = mono && table.GetSingleChannel() != 0;
  if (!DrawToolButtonFrame(dc, RECT{0, 0, w, h}, pressed, down, FALSE)) return FALSE;
  if (!mono && !colors) {
    const RECT swatch{4, 4, w - 4, g.swatchHeight + 2};
    HBITMAP bitmap = CreateColorSwatchDib(RECT{0, 0, swatch.right - swatch.left, swatch.bottom - swatch.top},
                                          static_cast<COLORREF>(table.GetChannelColor(item)), TRUE);
    if (!bitmap) return FALSE;
    DrawBitmapAt(dc, bitmap, swatch.left, swatch.top);
    DeleteObject(bitmap);
    CSafeString name;
    table.GetChannelName(name, item);
    Caption(dc, name, RECT{1, swatch.bottom + 1, w - 1, h - 2});
    return BitBlt(target, r.left, r.top, w, h, dc, 0, 0, SRCCOPY);
  }
  const RECT swatch = mono ? RECT{4, 4, w - 4, g.swatchHeight + 4} : RECT{2, 2, w - 4, g.swatchHeight + 4};
  FrameRectColor(dc, swatch, RGB(0, 0, 0));
  // The one-pixel frame on each side is left out. If nothing remains, the loop doesn't run and
  // there is no division by zero.
  const int inside = swatch.right - swatch.left - 2;
  for (int x = 0; x < inside; ++x) {
    COLORREF c;
    if (mono) {
      const int v = 255 * x / inside;
      c = RGB(v, v, v);
    } else {
      // Maps x to a position t from 0 up to 8 along the rainbow. With inside = 64 and x = 12, t is
      // 1.5 and i is 1, so stops 1 and 2 mix equally into RGB(0, 102, 230).
      const double t = 8.0 * x / inside;
      const int i = std::min(static_cast<int>(std::floor(t)), 7);
      auto mix = [&](int shift) {
        const double a = (kRainbow[i] >> shift) & 0xFF, b = (kRainbow[i + 1] >> shift) & 0xFF;
        return static_cast<int>((i + 1 - t) * a + (t - i) * b);
      };
      c = RGB(mix(0), mix(8), mix(16));
    }
    FillRectFast(dc, RECT{swatch.left + 1 + x, swatch.top + 1, swatch.left + 2 + x, swatch.bottom - 1}, c);
  }
  Caption(dc, ModuleText(mono ? kMonoString : kColorsString), RECT{1, swatch.bottom + 1, w - 1, h - 2});
  return BitBlt(target, r.left, r.top, w, h, dc, 0, 0, SRCCOPY);
}

void CChannelColorSelectCtrl::PaintInto(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  CChannelColorTable* table = m_channels > 0 ? Table() : nullptr;
  bool ok = table != nullptr;
  if (ok) {
    FillRectFast(dc, client, GetSysColor(COLOR_BTNFACE));  // the space between the items
    for (int i = 0; ok && i <= m_channels + 1; ++i) ok = DrawItem(dc, i, *table) != FALSE;
  }
  if (table) table->DropUse();
  // One failed item replaces the whole control with the plain button colour, so a half-drawn grid
  // isn't left behind.
  if (!ok) FillRectFast(dc, client, GetSysColor(COLOR_BTNFACE));
}

void CChannelColorSelectCtrl::OnPaint() {
  // BeginPaint and EndPaint must stay paired even without a context, since they clear the update
  // region that causes WM_PAINT.
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc) PaintInto(dc);
  ::EndPaint(m_hWnd, &paint);
}

// Posted rather than sent, so the parent reacts after the current mouse or command handler has
// returned.
void CChannelColorSelectCtrl::Post() {
  ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CChannelColorSelectCtrl::OnLButtonDown(UINT, CPoint point) {
  const int item = ItemAt(point);
  if (item < 0) return;
  ::SetCapture(m_hWnd);
  m_pressedItem = item;
  Invalidate(FALSE);
  // The mono and colour-editing items wait for the button to come up, so the user can still slide
  // off to cancel.
  if (item >= m_channels) return;
  m_popup.reset();  // destroys the earlier popup's window first
  m_popup = std::make_unique<CPredefinedColorPopup>(TRUE);
  // OnCommand needs this index later, because the popup's command doesn't say which channel it is
  // for.
  m_editedChannel = item;
  RECT anchor = GetItemRect(item);
  ClientToScreen(&anchor);
  m_popup->Open(this, GetChannelColor(item), &m_colors, anchor);
}

// Leaving the pressed item cancels the press for good; moving back doesn't restore it, and the
// later release does nothing.
void CChannelColorSelectCtrl::OnMouseMove(UINT, CPoint point) {
  if (m_pressedItem < 0 || ItemAt(point) == m_pressedItem) return;
  m_pressedItem = -1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate(FALSE);
}

void CChannelColorSelectCtrl::OnLButtonUp(UINT, CPoint) {
  if (m_pressedItem < 0) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_pressedItem == m_channels) {
    SetMonochrome(!IsMonochrome());
  } else if (m_pressedItem == m_channels + 1) {
    m_colors.EditPredefinedColors();
  }
  // Invalidate only marks the area, so the repaint comes after m_pressedItem is cleared below and
  // shows the item released.
  Invalidate(FALSE);
  Post();
  m_pressedItem = -1;
}

// Treats the second press of a double click as a full click, so two quick clicks on the mono item
// toggle it twice. The button release that follows finds m_pressedItem at -1 and is ignored.
void CChannelColorSelectCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  OnLButtonDown(flags, point);
  OnLButtonUp(flags, point);
}

// Accepts the command only from the popup now held; the handle check passes one from a replaced
// popup on to the base class. The parent is told even if the table refuses the colour.
BOOL CChannelColorSelectCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kColorPopupCommand && m_popup && m_editedChannel >= 0 &&
      reinterpret_cast<HWND>(lParam) == m_popup->m_hWnd) {
    SetChannelColor(m_editedChannel, m_popup->GetCurrentColor());
    Post();
    m_pressedItem = -1;
    Invalidate(FALSE);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}
