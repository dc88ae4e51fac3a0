// The tab control class: a row of labelled tabs, one selected, each as
// wide as its title; a row longer than the control scrolls with two arrows.
// With TCS_MULTILINE the tabs wrap into as many rows as they need instead,
// the selected tab's row next to the page; TCS_FIXEDWIDTH gives every tab
// the width of TCM_SETITEMSIZE (whose height applies to all tabs).
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/ControlBase.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

constexpr int kTabHeight = 20;
constexpr int kTabPadding = 16;   // beside a title, both sides together
constexpr int kSmallestTab = 40;
constexpr int kArrowWidth = 16;   // each of the two scroll arrows

struct TabState : ControlState {
  struct Tab {
    std::string text;
    LPARAM param = 0;
  };
  std::vector<Tab> tabs;
  int current = -1;
  int first = 0;  // the first tab shown when they do not all fit
  SIZE itemSize{0, 0};  // TCM_SETITEMSIZE: 0 keeps the default
};

bool Multiline(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & TCS_MULTILINE) != 0; }
int TabHeight(const TabState& s) { return s.itemSize.cy > 0 ? s.itemSize.cy : kTabHeight; }

bool Valid(const TabState& s, int i) { return i >= 0 && i < static_cast<int>(s.tabs.size()); }

// The width of each tab: its title in the control's font and a margin.
std::vector<int> TabWidths(HWND hwnd, const TabState& s) {
  std::vector<int> widths;
  if ((GetWindowLongPtrA(hwnd, GWL_STYLE) & TCS_FIXEDWIDTH) && s.itemSize.cx > 0)
    return std::vector<int>(s.tabs.size(), s.itemSize.cx);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = dc ? SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
  for (const TabState::Tab& tab : s.tabs) {
    SIZE size{};
    if (!dc || !GetTextExtentPoint32A(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size)) size.cx = 64;
    widths.push_back(std::max(kSmallestTab, static_cast<int>(size.cx) + kTabPadding));
  }
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  return widths;
}

// Where the tabs lie: one row; when they do not fit, the row starts at the
// first shown tab and two arrows at its right end scroll it. A tab that
// does not fit whole before the arrows is not shown (an empty rectangle).
struct TabLayout {
  std::vector<RECT> tabs;
  bool arrows = false;
  RECT left{}, right{};
  int lastFirst = 0;  // the largest first tab that still fills the row
  int rows = 1;
  int header = kTabHeight;  // the height above the page
};

// Several rows: the tabs fill each row from the left and wrap; the row of
// the selected tab moves next to the page, the others keep their order above it.
TabLayout MultilineLayout(HWND hwnd, TabState& s) {
  TabLayout layout;
  const std::vector<int> widths = TabWidths(hwnd, s);
  RECT client{};
  GetClientRect(hwnd, &client);
  const int height = TabHeight(s);
  std::vector<int> rowOf(widths.size(), 0), xOf(widths.size(), 0);
  int row = 0, x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (x > 0 && x + widths[i] > client.right) ++row, x = 0;
    rowOf[i] = row;
    xOf[i] = x;
    x += widths[i];
  }
  layout.rows = widths.empty() ? 1 : row + 1;
  layout.header = layout.rows * height;
  const int selectedRow = Valid(s, s.current) ? rowOf[static_cast<size_t>(s.current)] : layout.rows - 1;
  s.first = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    // Rows below the selected one move up by one; the selected row goes last.
    const int place = rowOf[i] == selectedRow ? layout.rows - 1 : rowOf[i] > selectedRow ? rowOf[i] - 1 : rowOf[i];
    layout.tabs.push_back(RECT{xOf[i], place * height, xOf[i] + widths[i], (place + 1) * height});
  }
  return layout;
}

TabLayout Layout(HWND hwnd, TabState& s) {
  if (Multiline(hwnd)) return MultilineLayout(hwnd, s);
  TabLayout layout;
  const std::vector<int> widths = TabWidths(hwnd, s);
  RECT client{};
  GetClientRect(hwnd, &client);
  const int height = TabHeight(s);
  layout.header = height;
  int total = 0;
  for (int w : widths) total += w;
  layout.arrows = total > client.right;
  const int room = layout.arrows ? client.right - 2 * kArrowWidth : client.right;
  if (layout.arrows) {
    // The first tab from which the rest fits: scrolling further shows nothing new.
    int tail = 0;
    layout.lastFirst = static_cast<int>(widths.size()) - 1;
    for (int i = static_cast<int>(widths.size()) - 1; i >= 0; --i) {
      tail += widths[static_cast<size_t>(i)];
      if (tail > room) break;
      layout.lastFirst = i;
    }
    layout.left = RECT{room, 0, room + kArrowWidth, height - 2};
    layout.right = RECT{room + kArrowWidth, 0, room + 2 * kArrowWidth, height - 2};
  }
  s.first = layout.arrows ? std::clamp(s.first, 0, layout.lastFirst) : 0;
  int x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    RECT r{};
    if (static_cast<int>(i) >= s.first && x + widths[i] <= room) {
      r = RECT{x, 0, x + widths[i], height};
      x += widths[i];
    } else if (static_cast<int>(i) >= s.first) {
      x = room + 1;  // the rest stays hidden
    }
    layout.tabs.push_back(r);
  }
  return layout;
}

bool Shown(const RECT& r) { return r.right > r.left; }

// Scrolls the row so that the tab is shown whole.
void Reveal(HWND hwnd, TabState& s, int index) {
  if (!Valid(s, index)) return;
  if (index < s.first) s.first = index;
  for (int guard = 0; guard < static_cast<int>(s.tabs.size()); ++guard) {
    const TabLayout layout = Layout(hwnd, s);
    if (Shown(layout.tabs[static_cast<size_t>(index)]) || s.first >= layout.lastFirst) break;
    ++s.first;
  }
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

LRESULT CALLBACK TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& s = StateOf<TabState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    case TCM_INSERTITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (!item) return -1;
      TabState::Tab tab{(item->mask & TCIF_TEXT) && item->pszText ? item->pszText : "", (item->mask & TCIF_PARAM) ? item->lParam : 0};
      int at = std::clamp(index, 0, static_cast<int>(s.tabs.size()));
      s.tabs.insert(s.tabs.begin() + at, tab);
      if (s.current < 0) s.current = 0;
      else if (s.current >= at && s.tabs.size() > 1) ++s.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case TCM_DELETEITEM:
      if (!Valid(s, index)) return FALSE;
      s.tabs.erase(s.tabs.begin() + index);
      if (s.current == index) s.current = s.tabs.empty() ? -1 : 0;
      else if (s.current > index) --s.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS: s.tabs.clear(); s.current = -1; s.first = 0; return TRUE;
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(s.tabs.size());
    case TCM_GETCURSEL: return s.current;
    case TCM_SETCURSEL: {
      if (!Valid(s, index)) return -1;
      int old = s.current;
      s.current = index;
      Reveal(hwnd, s, index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_GETITEMA: {
      auto* item = reinterpret_cast<TCITEMA*>(lParam);
      if (!Valid(s, index) || !item) return FALSE;
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        size_t n = std::min<size_t>(s.tabs[static_cast<size_t>(index)].text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, s.tabs[static_cast<size_t>(index)].text.data(), n);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_PARAM) item->lParam = s.tabs[static_cast<size_t>(index)].param;
      return TRUE;
    }
    case TCM_SETITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (!Valid(s, index) || !item) return FALSE;
      if ((item->mask & TCIF_TEXT) && item->pszText) s.tabs[static_cast<size_t>(index)].text = item->pszText;
      if (item->mask & TCIF_PARAM) s.tabs[static_cast<size_t>(index)].param = item->lParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETITEMRECT: {
      // A tab scrolled out of the row has an empty rectangle (FALSE).
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!Valid(s, index) || !r) return FALSE;
      *r = Layout(hwnd, s).tabs[static_cast<size_t>(index)];
      return Shown(*r) ? TRUE : FALSE;
    }
    case TCM_ADJUSTRECT: {
      // TRUE: from a display area to the whole control; FALSE: the other way.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      const int header = Layout(hwnd, s).header;
      if (wParam) r->top -= header, r->left -= 2, r->right += 2, r->bottom += 2;
      else r->top += header, r->left += 2, r->right -= 2, r->bottom -= 2;
      return 0;
    }
    case TCM_SETITEMSIZE: {
      const SIZE old = s.itemSize.cx > 0 || s.itemSize.cy > 0 ? s.itemSize : SIZE{kSmallestTab, kTabHeight};
      s.itemSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
      InvalidateRect(hwnd, nullptr, TRUE);
      return MAKELPARAM(old.cx, old.cy);
    }
    case TCM_GETROWCOUNT: return Layout(hwnd, s).rows;
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      const TabLayout layout = Layout(hwnd, s);
      if (layout.arrows && (Inside(layout.left, x, y) || Inside(layout.right, x, y))) {
        s.first = std::clamp(s.first + (Inside(layout.left, x, y) ? -1 : 1), 0, layout.lastFirst);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      int hit = -1;
      for (size_t i = 0; i < layout.tabs.size(); ++i)
        if (Inside(layout.tabs[i], x, y)) hit = static_cast<int>(i);
      if (!Valid(s, hit) || hit == s.current) return 0;
      NMHDR header{};
      if (NotifyHeader(hwnd, &header, TCN_SELCHANGING)) return 0;  // the parent keeps the page
      s.current = hit;
      InvalidateRect(hwnd, nullptr, TRUE);
      NMHDR changed{};
      NotifyHeader(hwnd, &changed, TCN_SELCHANGE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      PaintTextControl(hwnd, hdc, WM_CTLCOLORSTATIC, "", 0);
      RECT client;
      GetClientRect(hwnd, &client);
      const TabLayout layout = Layout(hwnd, s);
      RECT page{0, layout.header - 1, client.right, client.bottom};
      DrawEdge(hdc, &page, EDGE_RAISED, BF_RECT);
      HGDIOBJ old = SelectObject(hdc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
      for (size_t i = 0; i < s.tabs.size(); ++i) {
        RECT tab = layout.tabs[i];
        if (!Shown(tab)) continue;
        if (static_cast<int>(i) != s.current) tab.top += 2;
        DrawEdge(hdc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        if (GetWindowLongPtrA(hwnd, GWL_STYLE) & TCS_OWNERDRAWFIXED) {
          // The parent draws the tab's face (its title, greyed when it cannot be chosen).
          DRAWITEMSTRUCT item{ODT_TAB, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(i), ODA_DRAWENTIRE,
                              static_cast<int>(i) == s.current ? static_cast<UINT>(ODS_SELECTED) : 0u, hwnd, hdc, tab,
                              static_cast<ULONG_PTR>(s.tabs[i].param)};
          SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        } else {
          DrawTextA(hdc, s.tabs[i].text.c_str(), -1, &tab, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
      }
      if (layout.arrows) {
        for (const auto& [box, text] : {std::pair{layout.left, "<"}, std::pair{layout.right, ">"}}) {
          RECT r = box;
          DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
          DrawTextA(hdc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
      }
      SelectObject(hdc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterTabClass() { RegisterControlClass(WC_TABCONTROL, TabProc); }

}  // namespace yrel::platform::win
