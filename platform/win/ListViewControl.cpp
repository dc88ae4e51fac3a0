// The list view class in report style: columns of texts, rows with item
// data and a selection, and the notifications of selection changes. A text
// set as LPSTR_TEXTCALLBACKA is asked of the parent whenever it is needed;
// rows sort by a comparison of their item data. Rows above the first one
// shown are scrolled away; a row is scrolled into view on request.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/ControlBase.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

// Keeps the columns and rows of a report-style list in per-window state, and answers the LVM_
// messages, clicks, scrolling and painting from it. ListViewProc is the entry point: it lets
// CommonControlMessage take a message first, and then works on the vectors of rows and columns
// directly. Texts are stored through SetText and read back through TextOf, which may call out to
// the parent. Later changes of a row's state go through SetState, so that the parent hears of each
// real change. The heights here are shared by hit testing, item rectangles, paging and painting,
// which have to agree.
constexpr int kHeaderHeight = 18;
constexpr int kRowHeight = 16;

struct ListViewState : ControlState {
  struct Column {
    std::string text;
    // Stays at 60 when a column is inserted without LVCF_WIDTH.
    int width = 60;
  };
  struct Row {
    // May be shorter than the list of columns: SetText grows it on demand, and TextOf reads a
    // missing entry as empty.
    std::vector<std::string> texts;
    std::vector<bool> asked;  // texts the parent supplies
    // The item data: the sort comparison and the notifications identify a row by it, since its
    // index changes as rows come and go.
    LPARAM param = 0;
    UINT state = 0;
  };
  std::vector<Column> columns;
  std::vector<Row> rows;
  int top = 0;  // the first row shown
  DWORD extendedStyle = 0;
};

// Takes the wide signed type so that a negative or very large index from a message is tested
// before anything narrows it to int.
bool Valid(const ListViewState& s, intptr_t i) { return i >= 0 && i < static_cast<intptr_t>(s.rows.size()); }

// The rows that fit below the header (at least one).
int RowsPerPage(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // A row cut off by the bottom edge does not count: a client area 200 high gives (200 - 18) / 16
  // = 11 rows.
  return std::max(1, static_cast<int>(client.bottom - client.top - kHeaderHeight) / kRowHeight);
}

int ColumnsWidth(const ListViewState& s) {
  int width = 0;
  for (const auto& c : s.columns) width += c.width;
  return width;
}

// The first row shown stays within the rows.
void ClampTop(HWND hwnd, ListViewState& s) {
  // With 30 rows and 11 to a page the last allowed top is 19. With 5 rows it is -6, so the outer
  // max must come last to bring it back to 0.
  const int last = static_cast<int>(s.rows.size()) - RowsPerPage(hwnd);
  s.top = std::max(0, std::min(s.top, last));
}

// The size max includes the terminating zero: "Hello" with max 4 writes "Hel" and returns 3.
// Without a buffer nothing is written and the full length is returned.
LRESULT CopyText(const std::string& text, LPSTR out, int max) {
  if (!out || max <= 0) return static_cast<LRESULT>(text.size());
  size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

// Stores a text of a row, or marks it as the parent's.
void SetText(ListViewState::Row& row, size_t column, LPCSTR text) {
  // Both vectors grow to the same length, so a text set far to the right leaves empty, unasked
  // entries before it.
  if (column >= row.texts.size()) row.texts.resize(column + 1);
  if (column >= row.asked.size()) row.asked.resize(column + 1);
  row.asked[column] = text == LPSTR_TEXTCALLBACKA;
  // LPSTR_TEXTCALLBACKA is a marker value and not a readable string, so it must be ruled out
  // before the pointer is copied. A null text is stored as empty.
  row.texts[column] = text && text != LPSTR_TEXTCALLBACKA ? text : "";
}

// A text of a row as shown: the parent's answer for texts it supplies.
std::string TextOf(HWND hwnd, const ListViewState::Row& row, int item, size_t column) {
  if (column < row.asked.size() && row.asked[column]) {
    char buffer[1024] = {};
    NMLVDISPINFOA info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = static_cast<int>(column);
    info.item.lParam = row.param;
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof buffer;
    // The parent may fill the buffer or point pszText at a string of its own, so the result is
    // read through pszText afterwards. The answer is not stored; the next use asks again.
    NotifyHeader(hwnd, &info.hdr, LVN_GETDISPINFOA);
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACKA) return std::string();
    return std::string(info.item.pszText, strnlen(info.item.pszText, sizeof buffer - 1));
  }
  return column < row.texts.size() ? row.texts[column] : std::string();
}

void SetState(HWND hwnd, ListViewState& s, int item, UINT state, UINT mask) {
  ListViewState::Row& row = s.rows[static_cast<size_t>(item)];
  // Bits outside the mask are kept. A row with selected and focused set (3), given state 0 and
  // mask 2, ends as 1: focused only.
  UINT next = (row.state & ~mask) | (state & mask);
  // No change means no notification and no repaint, so callers may apply a state to all rows
  // without flooding the parent.
  if (next == row.state) return;
  NMLISTVIEW change{};
  change.iItem = item;
  change.uOldState = row.state;
  change.uNewState = next;
  change.uChanged = LVIF_STATE;
  change.lParam = row.param;
  // Stored before the parent is told, so that a handler asking for the item's state gets the new
  // one.
  row.state = next;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyHeader(hwnd, &change.hdr, LVN_ITEMCHANGED);
}

// A click selects one row (and takes the selection from the others).
void Select(HWND hwnd, ListViewState& s, int item) {
  // The others lose their state first, so the parent never hears of two selected rows on the way,
  // and the gain is the last change reported. The parent's handlers run inside this loop, hence
  // the fresh size on each pass and the check of the item after it.
  for (int i = 0; i < static_cast<int>(s.rows.size()); ++i)
    if (i != item) SetState(hwnd, s, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (Valid(s, item)) SetState(hwnd, s, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& s = StateOf<ListViewState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  // Signed, because -1 has a meaning of its own: every item for LVM_SETITEMSTATE, and "from the
  // start" for LVM_GETNEXTITEM.
  auto index = static_cast<intptr_t>(wParam);
  switch (message) {
    case LVM_INSERTCOLUMNA: {
      auto* c = reinterpret_cast<const LVCOLUMNA*>(lParam);
      if (!c) return -1;
      ListViewState::Column column;
      if ((c->mask & LVCF_TEXT) && c->pszText) column.text = c->pszText;
      if (c->mask & LVCF_WIDTH) column.width = c->cx;
      // An index below 0 inserts at the front and one past the end appends; the reply tells where
      // the column went.
      size_t at = std::min<size_t>(static_cast<size_t>(std::max<intptr_t>(0, index)), s.columns.size());
      s.columns.insert(s.columns.begin() + static_cast<ptrdiff_t>(at), column);
      // Existing texts and their asked marks move right together, so that they stay under their
      // own columns. Rows too short to reach this column need no entry.
      for (auto& row : s.rows) {
        if (row.texts.size() > at) row.texts.insert(row.texts.begin() + static_cast<ptrdiff_t>(at), std::string());
        if (row.asked.size() > at) row.asked.insert(row.asked.begin() + static_cast<ptrdiff_t>(at), false);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(at);
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<intptr_t>(s.columns.size())) return FALSE;
      s.columns.erase(s.columns.begin() + index);
      // Texts and marks are removed in step; otherwise the columns to the right would show their
      // neighbour's text or ask the parent for the wrong one.
      for (auto& row : s.rows) {
        if (static_cast<intptr_t>(row.texts.size()) > index) row.texts.erase(row.texts.begin() + index);
        if (static_cast<intptr_t>(row.asked.size()) > index) row.asked.erase(row.asked.begin() + index);
      }
      return TRUE;
    case LVM_GETCOLUMNA: {
      auto* c = reinterpret_cast<LVCOLUMNA*>(lParam);
      if (!c || index < 0 || index >= static_cast<intptr_t>(s.columns.size())) return FALSE;
      const ListViewState::Column& column = s.columns[static_cast<size_t>(index)];
      if (c->mask & LVCF_WIDTH) c->cx = column.width;
      if (c->mask & LVCF_TEXT) CopyText(column.text, c->pszText, c->cchTextMax);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: return index >= 0 && index < static_cast<intptr_t>(s.columns.size()) ? s.columns[static_cast<size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (index < 0 || index >= static_cast<intptr_t>(s.columns.size())) return FALSE;
      s.columns[static_cast<size_t>(index)].width = static_cast<short>(LOWORD(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_INSERTITEMA: {
      auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      // A row is created by its first column only; the other texts follow through
      // LVM_SETITEMTEXTA.
      if (!item || item->iSubItem != 0) return -1;
      ListViewState::Row row;
      SetText(row, 0, (item->mask & LVIF_TEXT) ? item->pszText : nullptr);
      if (item->mask & LVIF_PARAM) row.param = item->lParam;
      // The initial state is stored directly, so inserting a selected row sends no
      // LVN_ITEMCHANGED.
      if (item->mask & LVIF_STATE) row.state = item->state & item->stateMask;
      size_t at = std::min<size_t>(static_cast<size_t>(std::max(0, item->iItem)), s.rows.size());
      s.rows.insert(s.rows.begin() + static_cast<ptrdiff_t>(at), row);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(at);
    }
    case LVM_DELETEITEM: {
      if (!Valid(s, index)) return FALSE;
      NMLISTVIEW gone{};
      gone.iItem = static_cast<int>(index);
      gone.lParam = s.rows[static_cast<size_t>(index)].param;
      // Sent while the row still exists, so the parent can release what the item data refers to.
      NotifyHeader(hwnd, &gone.hdr, LVN_DELETEITEM);
      s.rows.erase(s.rows.begin() + index);
      // Needs the new row count: deleting near the end can leave the top row beyond the last full
      // page.
      ClampTop(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    // Goes through LVM_DELETEITEM for each row, so the parent gets LVN_DELETEITEM for every one,
    // from the last to the first.
    case LVM_DELETEALLITEMS:
      while (!s.rows.empty()) SendMessageA(hwnd, LVM_DELETEITEM, s.rows.size() - 1, 0);
      return TRUE;
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(s.rows.size());
    case LVM_SETITEMTEXTA:
    case LVM_GETITEMTEXTA: {
      auto* item = reinterpret_cast<LVITEMA*>(lParam);
      if (!Valid(s, index) || !item || item->iSubItem < 0) return message == LVM_SETITEMTEXTA ? FALSE : 0;
      auto& row = s.rows[static_cast<size_t>(index)];
      if (message == LVM_GETITEMTEXTA)
        return CopyText(TextOf(hwnd, row, static_cast<int>(index), static_cast<size_t>(item->iSubItem)), item->pszText,
                        item->cchTextMax);
      SetText(row, static_cast<size_t>(item->iSubItem), item->pszText);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETITEMA:
    case LVM_SETITEMA: {
      auto* item = reinterpret_cast<LVITEMA*>(lParam);
      if (!item || !Valid(s, item->iItem)) return FALSE;
      auto& row = s.rows[static_cast<size_t>(item->iItem)];
      if (message == LVM_GETITEMA) {
        if (item->mask & LVIF_PARAM) item->lParam = row.param;
        if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
        // Passes the same structure on, so iSubItem, pszText and cchTextMax choose the column and
        // the buffer.
        if (item->mask & LVIF_TEXT) SendMessageA(hwnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(item->iItem), lParam);
        return TRUE;
      }
      if (item->mask & LVIF_PARAM) row.param = item->lParam;
      if (item->mask & LVIF_TEXT) SendMessageA(hwnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(item->iItem), lParam);
      // Comes after the item data is stored, because the notification carries the row's current
      // lParam.
      if (item->mask & LVIF_STATE) SetState(hwnd, s, item->iItem, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      if (!item) return FALSE;
      // Item -1 means every item.
      if (index == -1) {
        for (int i = 0; i < static_cast<int>(s.rows.size()); ++i) SetState(hwnd, s, i, item->state, item->stateMask);
        return TRUE;
      }
      if (!Valid(s, index)) return FALSE;
      // One row has the focus.
      UINT others = item->state & item->stateMask & LVIS_FOCUSED;
      // Only bits being switched on are taken from the other rows. Selecting and focusing a row in
      // a multiple-selection list removes just the focus elsewhere; with LVS_SINGLESEL the
      // selection goes too.
      if ((item->state & item->stateMask & LVIS_SELECTED) && (GetWindowLongPtrA(hwnd, GWL_STYLE) & LVS_SINGLESEL))
        others |= LVIS_SELECTED;
      if (others)
        for (int i = 0; i < static_cast<int>(s.rows.size()); ++i)
          if (i != index) SetState(hwnd, s, i, 0, others);
      SetState(hwnd, s, static_cast<int>(index), item->state, item->stateMask);
      return TRUE;
    }
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare) return FALSE;
      const auto data = static_cast<LPARAM>(wParam);
      // The callback receives the item data of two rows, not their indexes. Whole rows move, so
      // texts and selection travel along, and rows that compare equal keep their order.
      std::stable_sort(s.rows.begin(), s.rows.end(), [&](const ListViewState::Row& a, const ListViewState::Row& b) {
        return compare(a.param, b.param, data) < 0;
      });
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_ENSUREVISIBLE: {
      if (!Valid(s, index)) return FALSE;
      const int row = static_cast<int>(index), page = RowsPerPage(hwnd);
      // Scrolls no further than needed. With 11 rows to a page and top 0, row 15 gives 15 - 11 + 1
      // = 5, which makes it the bottom row; a row already in view changes nothing.
      if (row < s.top) s.top = row;
      else if (row >= s.top + page) s.top = row - page + 1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETTOPINDEX: return s.top;
    case LVM_GETCOUNTPERPAGE: return RowsPerPage(hwnd);
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !Valid(s, index)) return FALSE;
      // Relative to the scrolled view: with top 1, row 3 starts at 18 + 2 * 16 = 50. Rows scrolled
      // away get positions above the first row's place.
      const int top = kHeaderHeight + (static_cast<int>(index) - s.top) * kRowHeight;
      *rect = RECT{0, top, ColumnsWidth(s), top + kRowHeight};
      return TRUE;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD before = s.extendedStyle;
      // A mask of 0 means that all bits are replaced; otherwise bits outside the mask survive. The
      // reply is the style before the change.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~0u;
      s.extendedStyle = (before & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return before;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s.extendedStyle;
    case LVM_GETITEMSTATE: return Valid(s, index) ? static_cast<LRESULT>(s.rows[static_cast<size_t>(index)].state & lParam) : 0;
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s.rows.begin(), s.rows.end(), [](const ListViewState::Row& r) { return r.state & LVIS_SELECTED; });
    case LVM_GETNEXTITEM: {
      // Other flags are dropped. A row must have all the wanted bits, and with none wanted the
      // very next row matches. The search starts after the given index.
      UINT want = static_cast<UINT>(lParam) & (LVNI_SELECTED | LVNI_FOCUSED);
      for (intptr_t i = index + 1; i < static_cast<intptr_t>(s.rows.size()); ++i)
        if ((s.rows[static_cast<size_t>(i)].state & want) == want) return i;
      return -1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      int y = GET_Y_LPARAM(lParam), x = GET_X_LPARAM(lParam);
      if (y < kHeaderHeight) {
        int left = 0;
        for (size_t c = 0; c < s.columns.size(); ++c) {
          // The right edge belongs to the next column, so a click on a border hits one column. A
          // click beyond the last column notifies nobody.
          if (x >= left && x < left + s.columns[c].width) {
            NMLISTVIEW click{};
            click.iItem = -1;
            click.iSubItem = static_cast<int>(c);
            NotifyHeader(hwnd, &click.hdr, LVN_COLUMNCLICK);
          }
          left += s.columns[c].width;
        }
        return 0;
      }
      // With top 3 and y 40 this is 3 + (40 - 18) / 16 = row 4.
      int row = s.top + (y - kHeaderHeight) / kRowHeight;
      // Selects before the click is reported, so the parent's click handler sees the new
      // selection. A click below the last row leaves the selection alone.
      if (Valid(s, row)) Select(hwnd, s, row);
      NMHDR click{};
      NotifyHeader(hwnd, &click, message == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_VSCROLL:
      s.top = TopRowAfter(wParam, s.top, RowsPerPage(hwnd), static_cast<int>(s.rows.size()));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      PaintTextControl(hwnd, hdc, WM_CTLCOLORLISTBOX, "", 0);
      HGDIOBJ old = SelectObject(hdc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
      int left = 0;
      // Leaves the total width in left, which the highlight bands below use as their right edge.
      for (const auto& c : s.columns) {
        RECT head{left, 0, left + c.width, kHeaderHeight};
        FillRect(hdc, &head, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(hdc, &head, EDGE_RAISED, BF_RECT);
        head.left += 3;
        DrawTextA(hdc, c.text.c_str(), -1, &head, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        left += c.width;
      }
      for (size_t r = static_cast<size_t>(s.top); r < s.rows.size(); ++r) {
        int top = kHeaderHeight + (static_cast<int>(r) - s.top) * kRowHeight;
        bool selected = s.rows[r].state & LVIS_SELECTED;
        if (selected) {
          RECT band{0, top, left, top + kRowHeight};
          FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        int x = 0;
        for (size_t c = 0; c < s.columns.size(); ++c) {
          RECT cell{x + 3, top, x + s.columns[c].width, top + kRowHeight};
          // May call the parent in the middle of painting. The local copy keeps the characters
          // alive while they are drawn.
          const std::string text = TextOf(hwnd, s.rows[r], static_cast<int>(r), c);
          DrawTextA(hdc, text.c_str(), -1, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
          x += s.columns[c].width;
        }
      }
      // The font is not owned by the device context, so the earlier object goes back before
      // EndPaint.
      SelectObject(hdc, old);
      ShowRowsOnBar(hwnd, s.top, RowsPerPage(hwnd), static_cast<int>(s.rows.size()));
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Reports the background as done; WM_PAINT draws it, which avoids a flash between erasing and
    // drawing.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Without CS_DBLCLKS the second press would arrive as another WM_LBUTTONDOWN, and NM_DBLCLK would
// never be sent.
void RegisterListViewClass() { RegisterControlClass(WC_LISTVIEW, ListViewProc, CS_DBLCLKS); }

}  // namespace yrel::platform::win
