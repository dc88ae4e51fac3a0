// The tree view class: items with children, one selected, expanded or
// collapsed, with the selection and expansion notifications.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win/ControlBase.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

constexpr int kRowHeight = 16;
constexpr int kIndent = 16;

// The tree is a map from ids to nodes linked by id in both directions. Ids grow and are not handed
// out again, so the handle of a deleted item does not come to mean a newer one.
struct TreeViewState : ControlState {
  struct Node {
    uintptr_t parent = 0;  // 0: the root
    std::vector<uintptr_t> children;
    std::string text;
    LPARAM param = 0;
    UINT state = 0;
  };
  std::map<uintptr_t, Node> nodes;  // 0 is the invisible root
  // Starts at 1, because 0 stands for the root as a parent and for no item as a selection.
  uintptr_t next = 1;
  uintptr_t selected = 0;
  // Naming the entry creates the root, which Visible and the insertion code expect to find.
  TreeViewState() { nodes[0]; }
};

// The expand box of a row at a depth: 9 x 9 pixels left of the text.
RECT ExpandBox(int depth, int row) {
  const int left = depth * kIndent + 2;
  return RECT{left, row * kRowHeight + 4, left + 9, row * kRowHeight + 13};
}

// A handle is the id cast to a pointer type; it is a map key and must not be dereferenced.
uintptr_t Id(HTREEITEM item) { return reinterpret_cast<uintptr_t>(item); }
HTREEITEM Handle(uintptr_t id) { return reinterpret_cast<HTREEITEM>(id); }

// The root does not count as an item here, so callers that accept it test for 0 themselves.
bool Exists(const TreeViewState& s, uintptr_t id) { return id != 0 && s.nodes.count(id); }

// Builds the item description that notifications carry. For 0 or a deleted id, the parameter and
// state stay zero.
TVITEMA ItemOf(const TreeViewState& s, uintptr_t id) {
  TVITEMA item{};
  item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  item.hItem = Handle(id);
  if (Exists(s, id)) item.lParam = s.nodes.at(id).param, item.state = s.nodes.at(id).state;
  return item;
}

// The rows shown: items whose ancestors are all expanded, in order.
void Visible(const TreeViewState& s, uintptr_t id, std::vector<std::pair<uintptr_t, int>>& out, int depth) {
  // Walks depth first, putting a parent before its children. With A open over B, followed by C,
  // the rows are (A, 0), (B, 1), (C, 0). The index in the list is the row on screen, which
  // painting, clicks and TVM_GETITEMRECT all rely on.
  for (uintptr_t child : s.nodes.at(id).children) {
    out.emplace_back(child, depth);
    if (s.nodes.at(child).state & TVIS_EXPANDED) Visible(s, child, out, depth + 1);
  }
}

// Moves the selection, with 0 meaning none. The parent is asked first and can refuse with a
// nonzero answer; on success the state bits, the selected id and the repaint come before
// TVN_SELCHANGEDA, so its handler sees the new selection.
bool SelectItem(HWND hwnd, TreeViewState& s, uintptr_t id, UINT action) {
  // Selecting the current item again counts as success and sends no notification.
  if (id == s.selected) return true;
  if (id && !Exists(s, id)) return false;
  NMTREEVIEWA change{};
  change.action = action;
  change.itemOld = ItemOf(s, s.selected);
  change.itemNew = ItemOf(s, id);
  if (NotifyHeader(hwnd, &change.hdr, TVN_SELCHANGINGA)) return false;  // refused
  // The old selection may be 0, and the check keeps the flag change away from the root.
  if (Exists(s, s.selected)) s.nodes[s.selected].state &= ~TVIS_SELECTED;
  s.selected = id;
  if (id) s.nodes[id].state |= TVIS_SELECTED;
  // Both descriptions are built again because the TVIS_SELECTED bits have changed since the first
  // notification.
  change.itemOld = ItemOf(s, change.itemOld.hItem ? Id(change.itemOld.hItem) : 0);
  change.itemNew = ItemOf(s, id);
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyHeader(hwnd, &change.hdr, TVN_SELCHANGEDA);
  return true;
}

// Opens or closes an item, asking the parent first. An item already in the wanted state succeeds
// without notifications. Children are not required, so a leaf can be opened too.
bool Expand(HWND hwnd, TreeViewState& s, uintptr_t id, UINT code) {
  if (!Exists(s, id)) return false;
  // References into a std::map survive the insertion of other nodes, so a handler can add children
  // during TVN_ITEMEXPANDINGA while this one is in use.
  TreeViewState::Node& node = s.nodes[id];
  bool open = node.state & TVIS_EXPANDED;
  // Codes other than TVE_TOGGLE and TVE_EXPAND are taken as a request to close.
  bool want = code == TVE_TOGGLE ? !open : code == TVE_EXPAND;
  if (want == open) return true;
  NMTREEVIEWA change{};
  change.action = want ? TVE_EXPAND : TVE_COLLAPSE;
  change.itemNew = ItemOf(s, id);
  if (NotifyHeader(hwnd, &change.hdr, TVN_ITEMEXPANDINGA)) return false;
  if (want) node.state |= TVIS_EXPANDED;
  else node.state &= ~TVIS_EXPANDED;
  // A collapsed branch cannot keep the selection.
  if (!want) {
    // Climbs from the selected item toward the root until it meets a child of the closing item,
    // which proves the selection lies inside the branch. With 1 over 2 over 3 and 3 selected,
    // closing 1 steps from 3 to 2, finds parent 1 and selects 1. If the closing item itself is
    // selected, nothing changes.
    for (uintptr_t p = s.selected; p; p = s.nodes[p].parent)
      if (s.nodes[p].parent == id) {
        SelectItem(hwnd, s, id, TVC_UNKNOWN);
        break;
      }
  }
  change.itemNew = ItemOf(s, id);
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyHeader(hwnd, &change.hdr, TVN_ITEMEXPANDEDA);
  return true;
}

// Removes an item and its whole branch, children before parents. Called with 0 it empties the tree
// and keeps the root node.
void Delete(HWND hwnd, TreeViewState& s, uintptr_t id) {
  // A copy, because each recursive call erases its id from the original list and would upset the
  // loop.
  std::vector<uintptr_t> children = s.nodes[id].children;
  for (uintptr_t child : children) Delete(hwnd, s, child);
  if (id == 0) return;
  NMTREEVIEWA gone{};
  gone.itemOld = ItemOf(s, id);
  // Sent while the node still exists, so itemOld carries the parameter and the owner can release
  // what it refers to.
  NotifyHeader(hwnd, &gone.hdr, TVN_DELETEITEMA);
  auto& siblings = s.nodes[s.nodes[id].parent].children;
  std::erase(siblings, id);
  // The selection is dropped here without any selection notification.
  if (s.selected == id) s.selected = 0;
  s.nodes.erase(id);
}

LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& s = StateOf<TreeViewState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  auto item = reinterpret_cast<HTREEITEM>(lParam);
  switch (message) {
    case TVM_INSERTITEMA: {
      auto* insert = reinterpret_cast<const TVINSERTSTRUCTA*>(lParam);
      if (!insert) return 0;
      // A null parent and TVI_ROOT both mean the top level.
      uintptr_t parent = insert->hParent == TVI_ROOT || !insert->hParent ? 0 : Id(insert->hParent);
      if (parent && !Exists(s, parent)) return 0;
      TreeViewState::Node node;
      node.parent = parent;
      if ((insert->item.mask & TVIF_TEXT) && insert->item.pszText) node.text = insert->item.pszText;
      if (insert->item.mask & TVIF_PARAM) node.param = insert->item.lParam;
      // Only the expanded bit is accepted. A selected bit taken from the caller would disagree
      // with s.selected, which decides what is selected.
      if (insert->item.mask & TVIF_STATE) node.state = insert->item.state & insert->item.stateMask & TVIS_EXPANDED;
      uintptr_t id = s.next++;
      auto& siblings = s.nodes[parent].children;
      auto at = siblings.end();
      if (insert->hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
      } else if (insert->hInsertAfter == TVI_SORT) {
        // Goes before the first sibling whose text is greater, ignoring case, so equal texts keep
        // their order of insertion. This expects the siblings to be sorted already: B put among a
        // and C lands before C.
        at = std::find_if(siblings.begin(), siblings.end(), [&](uintptr_t other) { return strcasecmp(s.nodes[other].text.c_str(), node.text.c_str()) > 0; });
      } else if (insert->hInsertAfter != TVI_LAST) {
        auto after = std::find(siblings.begin(), siblings.end(), Id(insert->hInsertAfter));
        // When the named sibling is not under this parent, the item goes to the end.
        if (after != siblings.end()) at = after + 1;
      }
      // Adding a map entry does not move the parent's child list, so the position found above
      // still holds for the insert below.
      s.nodes[id] = node;
      s.nodes[parent].children.insert(at, id);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(Handle(id));
    }
    case TVM_DELETEITEM: {
      // A null item or TVI_ROOT clears the tree.
      uintptr_t id = item == TVI_ROOT || !item ? 0 : Id(item);
      if (id && !Exists(s, id)) return FALSE;
      Delete(hwnd, s, id);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    // The root is in the map but is not an item, hence the minus one.
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.nodes.size() - 1);
    case TVM_GETNEXTITEM: {
      uintptr_t id = Id(item);
      switch (wParam) {
        case TVGN_ROOT: return s.nodes[0].children.empty() ? 0 : static_cast<LRESULT>(s.nodes[0].children.front());
        case TVGN_CARET: return static_cast<LRESULT>(s.selected);
        case TVGN_CHILD:
          if (id && !Exists(s, id)) return 0;
          // A null item reaches the root here, so asking for its child gives the first top-level
          // item.
          return s.nodes[id].children.empty() ? 0 : static_cast<LRESULT>(s.nodes[id].children.front());
        case TVGN_PARENT: return Exists(s, id) ? static_cast<LRESULT>(s.nodes[id].parent) : 0;
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
          if (!Exists(s, id)) return 0;
          auto& siblings = s.nodes[s.nodes[id].parent].children;
          auto it = std::find(siblings.begin(), siblings.end(), id);
          // Siblings are neighbours in the parent's list, and 0 is returned past either end.
          if (wParam == TVGN_NEXT) return it + 1 < siblings.end() ? static_cast<LRESULT>(*(it + 1)) : 0;
          return it > siblings.begin() ? static_cast<LRESULT>(*(it - 1)) : 0;
        }
      }
      return 0;
    }
    case TVM_GETITEMRECT: {
      // lParam holds the item in and receives its row (wParam TRUE: its text only); FALSE when it is not shown.
      auto* place = reinterpret_cast<RECT*>(lParam);
      if (!place) return FALSE;
      // The handle shares its memory with the result, so it has to be read before the rectangle is
      // written.
      const uintptr_t wanted = Id(*reinterpret_cast<HTREEITEM*>(place));
      std::vector<std::pair<uintptr_t, int>> rows;
      Visible(s, 0, rows, 0);
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].first != wanted) continue;
        RECT client{};
        GetClientRect(hwnd, &client);
        *place = RECT{0, static_cast<int>(i) * kRowHeight, client.right, static_cast<int>(i + 1) * kRowHeight};
        if (wParam) {
          HDC hdc = GetDC(hwnd);
          HGDIOBJ old = SelectObject(hdc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
          SIZE extent{};
          const std::string& text = s.nodes[wanted].text;
          GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
          SelectObject(hdc, old);
          ReleaseDC(hwnd, hdc);
          // The text starts 14 pixels right of the indent, as in WM_PAINT, with 2 pixels of room
          // on both sides. At depth 1 a text 40 pixels wide spans 30 to 74.
          place->left = rows[i].second * kIndent + 14;
          place->right = place->left + extent.cx + 4;
        }
        return TRUE;
      }
      return FALSE;
    }
    // A null item clears the selection; kinds other than TVGN_CARET are answered with FALSE.
    case TVM_SELECTITEM: return wParam == TVGN_CARET ? SelectItem(hwnd, s, item ? Id(item) : 0, TVC_UNKNOWN) : FALSE;
    case TVM_EXPAND: return Expand(hwnd, s, Id(item), static_cast<UINT>(wParam));
    case TVM_GETITEMA:
    case TVM_SETITEMA: {
      auto* tv = reinterpret_cast<TVITEMA*>(lParam);
      if (!tv || !Exists(s, Id(tv->hItem))) return FALSE;
      TreeViewState::Node& node = s.nodes[Id(tv->hItem)];
      if (message == TVM_GETITEMA) {
        if ((tv->mask & TVIF_TEXT) && tv->pszText && tv->cchTextMax > 0) {
          // One place is left for the terminator: a buffer of 5 receives "Fold" from "Folder".
          size_t n = std::min(node.text.size(), static_cast<size_t>(tv->cchTextMax - 1));
          std::memcpy(tv->pszText, node.text.data(), n);
          tv->pszText[n] = 0;
        }
        if (tv->mask & TVIF_PARAM) tv->lParam = node.param;
        if (tv->mask & TVIF_STATE) tv->state = node.state & tv->stateMask;
        if (tv->mask & TVIF_CHILDREN) tv->cChildren = node.children.empty() ? 0 : 1;
        return TRUE;
      }
      if ((tv->mask & TVIF_TEXT) && tv->pszText) node.text = tv->pszText;
      if (tv->mask & TVIF_PARAM) node.param = tv->lParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      std::vector<std::pair<uintptr_t, int>> rows;
      Visible(s, 0, rows, 0);
      // Rows have a fixed height and start at the top, so y = 37 falls on row 2. A negative
      // quotient becomes a huge size_t and fails the range checks below.
      size_t row = static_cast<size_t>(GET_Y_LPARAM(lParam) / kRowHeight);
      // A click on a row's expand box opens or closes it and leaves the selection.
      if (row < rows.size() && !s.nodes[rows[row].first].children.empty()) {
        const RECT box = ExpandBox(rows[row].second, static_cast<int>(row));
        const int x = GET_X_LPARAM(lParam);
        // The box takes clicks 2 pixels beyond its sides and over the full height of the row: at
        // depth 0 it spans 2 to 10, and x from 0 to 12 counts.
        if (x >= box.left - 2 && x < box.right + 2) {
          Expand(hwnd, s, rows[row].first, TVE_TOGGLE);
          // Returns before NM_CLICK and NM_DBLCLK. The second press of a quick pair arrives as a
          // double click and toggles again, so fast clicks on the box are not lost.
          return 0;
        }
      }
      if (row < rows.size()) {
        // The first press of a double click has already selected the item, so the second just
        // toggles it.
        if (message == WM_LBUTTONDOWN) SelectItem(hwnd, s, rows[row].first, TVC_BYMOUSE);
        else Expand(hwnd, s, rows[row].first, TVE_TOGGLE);
      }
      NMHDR click{};
      NotifyHeader(hwnd, &click, message == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: {
      std::vector<std::pair<uintptr_t, int>> rows;
      Visible(s, 0, rows, 0);
      // The end iterator means that no shown row is selected. Down then starts at the first row,
      // while Up does nothing.
      auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == s.selected; });
      if (wParam == VK_DOWN && at != rows.end() && at + 1 != rows.end()) SelectItem(hwnd, s, (at + 1)->first, TVC_BYKEYBOARD);
      else if (wParam == VK_DOWN && at == rows.end() && !rows.empty()) SelectItem(hwnd, s, rows.front().first, TVC_BYKEYBOARD);
      else if (wParam == VK_UP && at != rows.end() && at != rows.begin()) SelectItem(hwnd, s, (at - 1)->first, TVC_BYKEYBOARD);
      else if (wParam == VK_RIGHT && s.selected) Expand(hwnd, s, s.selected, TVE_EXPAND);
      else if (wParam == VK_LEFT && s.selected) Expand(hwnd, s, s.selected, TVE_COLLAPSE);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      PaintTextControl(hwnd, hdc, WM_CTLCOLOREDIT, "", 0);
      HGDIOBJ old = SelectObject(hdc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
      std::vector<std::pair<uintptr_t, int>> rows;
      Visible(s, 0, rows, 0);
      for (size_t i = 0; i < rows.size(); ++i) {
        const auto& node = s.nodes[rows[i].first];
        RECT r{rows[i].second * kIndent + 14, static_cast<int>(i) * kRowHeight, 2000, static_cast<int>(i + 1) * kRowHeight};
        if (!node.children.empty()) {
          // The expand box: "+" while closed, "-" while open.
          const RECT box = ExpandBox(rows[i].second, static_cast<int>(i));
          FrameRect(hdc, &box, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
          // A one pixel line across the middle of the box forms the minus; the upright line below
          // turns it into a plus.
          const RECT across{box.left + 2, box.top + 4, box.right - 2, box.top + 5};
          FillRect(hdc, &across, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
          if (!(node.state & TVIS_EXPANDED)) {
            const RECT down{box.left + 4, box.top + 2, box.left + 5, box.bottom - 2};
            FillRect(hdc, &down, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
          }
        }
        bool selected = rows[i].first == s.selected;
        SIZE extent{};
        // Measured with the font selected above, so that the highlight covers the text and not the
        // whole row.
        GetTextExtentPoint32A(hdc, node.text.c_str(), static_cast<int>(node.text.size()), &extent);
        if (selected) {
          RECT band{r.left, r.top, r.left + extent.cx + 4, r.bottom};
          FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        r.left += 2;
        DrawTextA(hdc, node.text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      // The old font goes back before EndPaint, so the control's font is not left selected in the
      // device context.
      SelectObject(hdc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS; without it the double click
// branch would not run.
void RegisterTreeViewClass() { RegisterControlClass(WC_TREEVIEW, TreeViewProc, CS_DBLCLKS); }

}  // namespace yrel::platform::win
