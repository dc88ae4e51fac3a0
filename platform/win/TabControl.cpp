// The tab control class: a row of labelled tabs, one selected.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/ControlBase.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

constexpr int kTabHeight = 20;
constexpr int kTabWidth = 80;

struct TabState : ControlState {
  struct Tab {
    std::string text;
    LPARAM param = 0;
  };
  std::vector<Tab> tabs;
  int current = -1;
};

bool Valid(const TabState& s, int i) { return i >= 0 && i < static_cast<int>(s.tabs.size()); }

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
    case TCM_DELETEALLITEMS: s.tabs.clear(); s.current = -1; return TRUE;
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(s.tabs.size());
    case TCM_GETCURSEL: return s.current;
    case TCM_SETCURSEL: {
      if (!Valid(s, index)) return -1;
      int old = s.current;
      s.current = index;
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
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!Valid(s, index) || !r) return FALSE;
      *r = RECT{index * kTabWidth, 0, (index + 1) * kTabWidth, kTabHeight};
      return TRUE;
    }
    case TCM_ADJUSTRECT: {
      // TRUE: from a display area to the whole control; FALSE: the other way.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      if (wParam) r->top -= kTabHeight, r->left -= 2, r->right += 2, r->bottom += 2;
      else r->top += kTabHeight, r->left += 2, r->right -= 2, r->bottom -= 2;
      return 0;
    }
    case WM_LBUTTONDOWN: {
      int hit = GET_Y_LPARAM(lParam) < kTabHeight ? GET_X_LPARAM(lParam) / kTabWidth : -1;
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
      RECT page{0, kTabHeight - 1, client.right, client.bottom};
      DrawEdge(hdc, &page, EDGE_RAISED, BF_RECT);
      HGDIOBJ old = SelectObject(hdc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
      for (size_t i = 0; i < s.tabs.size(); ++i) {
        RECT tab{static_cast<int>(i) * kTabWidth, static_cast<int>(i) == s.current ? 0 : 2,
                 static_cast<int>(i + 1) * kTabWidth, kTabHeight};
        DrawEdge(hdc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        DrawTextA(hdc, s.tabs[i].text.c_str(), -1, &tab, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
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
