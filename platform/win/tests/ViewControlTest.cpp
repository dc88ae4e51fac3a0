// List views and tree views driven by messages, with their notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

// Gives the tests a parent window that records what its list or tree reports and plays the
// parent's part in the exchange: it supplies texts on request and can refuse a change of
// selection.
class ViewControlTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    parent_ = Make();
    recorder().Answer(WM_NOTIFY, [this](HWND, WPARAM, LPARAM l) -> LRESULT {
      auto* header = reinterpret_cast<NMHDR*>(l);
      codes_.push_back(header->code);
      if (header->code == LVN_ITEMCHANGED) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(l);
        changes_.emplace_back(change->iItem, change->uNewState);
      }
      if (header->code == LVN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(l);
        asked_.emplace_back(static_cast<int>(info->item.lParam), info->item.iSubItem);
        // The row's item data serves as the index into supplied_, so a test must fill supplied_
        // before a row with a call-back text can be asked for. The copy is cut to the size of the
        // control's buffer.
        const std::string& text = supplied_[static_cast<size_t>(info->item.lParam)][static_cast<size_t>(info->item.iSubItem)];
        if (info->item.mask & LVIF_TEXT) snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "%s", text.c_str());
      }
      // A non-zero answer to TVN_SELCHANGING forbids the change; other notifications get 0.
      return header->code == TVN_SELCHANGING && refuse_ ? TRUE : 0;
    });
  }
  // The size of 200 by 150 matters: the click positions and the rows per page in the tests are
  // worked out from it.
  HWND Child(const char* cls, DWORD style) {
    HWND h = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 150, parent_, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    created_.push_back(h);
    return h;
  }
  // Looks at everything since codes_ was last cleared, so a test that wants to know about one step
  // must clear it first.
  bool Heard(UINT code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }
  HWND parent_ = nullptr;
  std::vector<UINT> codes_;
  // Row and new state from each LVN_ITEMCHANGED, in order.
  std::vector<std::pair<int, UINT>> changes_;
  bool refuse_ = false;
  std::vector<std::vector<std::string>> supplied_;  // texts by item data and column
  // Item data and column of each request for a text, in order.
  std::vector<std::pair<int, int>> asked_;
};

TEST_F(ViewControlTest, ListViewRowsColumnsAndSelection) {
  HWND list = Child(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL);
  LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPSTR>("Dye"), 0, 0};
  ASSERT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)), 0);
  column.pszText = const_cast<LPSTR>("Peak");
  ASSERT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)), 1);
  const char* dyes[] = {"FITC", "Cy5", "DAPI"};
  for (int i = 0; i < 3; ++i) {
    // The data starts at 100 so that it cannot be mistaken for a row number when it is read back.
    LVITEMA item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, const_cast<LPSTR>(dyes[i]), 0, 0, 100 + i};
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
  }
  LVITEMA sub{};
  sub.iSubItem = 1;
  sub.pszText = const_cast<LPSTR>("667 nm");
  // The row travels in wParam and the column in the structure, so this sets the second column of
  // "Cy5".
  SendMessageA(list, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&sub));
  char text[16];
  LVCOLUMNA read{LVCF_TEXT | LVCF_WIDTH, 0, 0, text, sizeof text, 0};
  ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&read)));
  EXPECT_STREQ(text, "Peak");
  // The second column was inserted from the same structure with just its text changed, so it has
  // the first one's width.
  EXPECT_EQ(read.cx, 80);
  EXPECT_FALSE(SendMessageA(list, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&read)));
  LVITEMA get{};
  get.iSubItem = 1;
  get.pszText = text;
  get.cchTextMax = sizeof(text);
  // The result is the number of characters copied, 6 for "667 nm".
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&get)), 6);
  EXPECT_STREQ(text, "667 nm");
  // A click on the third row selects it alone and reports the change.
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 18 + 2 * 16 + 3));
  // The click was at y 53: below the 18-pixel header and two rows of 16, it is 3 pixels into row
  // 2.
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_TRUE(Heard(LVN_ITEMCHANGED));
  EXPECT_TRUE(Heard(NM_CLICK));
  // Stops the test here if nothing was recorded, because back() needs an element.
  ASSERT_FALSE(changes_.empty());
  EXPECT_EQ(changes_.back().first, 2);
  EXPECT_TRUE(changes_.back().second & LVIS_SELECTED);
  // Selecting another by message takes the selection from the first in a single-selection list.
  LVITEMA state{};
  // The mask names the bits to change and the state gives their new values; bits outside the mask
  // keep theirs.
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), 0);
  // The focus moves: only one row has it.
  LVITEMA focus{};
  focus.state = focus.stateMask = LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&focus));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_FOCUSED), 0);
  // Both bits are asked for and just the focus comes back: row 1 has the focus while row 0 keeps
  // the selection.
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_FOCUSED | LVIS_SELECTED), LVIS_FOCUSED);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), LVIS_SELECTED) << "the selection stays";
  LVITEMA param{};
  param.mask = LVIF_PARAM;
  param.iItem = 0;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&param));
  EXPECT_EQ(param.lParam, 100);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
  // Deleting all the rows at once still reports each of the three.
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), LVN_DELETEITEM), 3);
}

// Names from A to Z, by the rows' item data (indexes into the texts).
int CALLBACK ByName(LPARAM a, LPARAM b, LPARAM data) {
  // The third argument is what the sender of LVM_SORTITEMS passed as wParam, here the address of
  // supplied_. The comparison reads the first column there and not the text the list holds, so a
  // row with a text of its own is still placed by its supplied one.
  const auto& texts = *reinterpret_cast<const std::vector<std::vector<std::string>>*>(data);
  return texts[static_cast<size_t>(a)][0].compare(texts[static_cast<size_t>(b)][0]);
}

TEST_F(ViewControlTest, ListViewAsksItsParentForTextsAndSortsRowsByTheirData) {
  HWND list = Child(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL);
  LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPSTR>("Dye"), 0, 0};
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
  supplied_ = {{"FITC", "494"}, {"Cy5", "649"}, {"DAPI", "358"}, {"Cy3", "550"}};
  for (int i = 0; i < 4; ++i) {
    // The data equals the row's index into supplied_ and goes with the row, so the right texts are
    // found after sorting too.
    LVITEMA item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, LPSTR_TEXTCALLBACKA, 0, 0, i};
    ASSERT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
    LVITEMA sub{};
    sub.iSubItem = 1;
    sub.pszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
  }
  auto text = [&](int row, int sub) {
    char buffer[32] = {};
    LVITEMA get{};
    get.iSubItem = sub;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&get));
    return std::string(buffer);
  };
  // Asks for the data alone, which identifies a row whatever text it shows.
  auto data = [&](int row) {
    LVITEMA get{};
    get.mask = LVIF_PARAM;
    get.iItem = row;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
    return static_cast<int>(get.lParam);
  };
  // Forgets requests made while the rows were set up, so that the next check counts one read.
  asked_.clear();
  EXPECT_EQ(text(1, 1), "649");
  EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{1, 1}}));
  supplied_[1][1] = "650";
  EXPECT_EQ(text(1, 1), "650") << "asked every time, never kept";
  // A text of its own is the list's.
  LVITEMA own{};
  own.pszText = const_cast<LPSTR>("Hoechst");
  SendMessageA(list, LVM_SETITEMTEXTA, 2, reinterpret_cast<LPARAM>(&own));
  asked_.clear();
  EXPECT_EQ(text(2, 0), "Hoechst");
  EXPECT_TRUE(asked_.empty());
  // Painting asks for what it shows.
  ShowWindow(parent_, SW_SHOW);
  // RDW_UPDATENOW has the list painted before the call returns, so the requests are there to
  // check.
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_FALSE(asked_.empty());

  // Sorting moves whole rows, with their data, texts and selection.
  LVITEMA state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));  // FITC
  EXPECT_EQ(SendMessageA(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&supplied_), reinterpret_cast<LPARAM>(&ByName)),
            TRUE);
  // By the supplied names the order is Cy3, Cy5, DAPI, FITC, whose data are 3, 1, 2, 0. Sorting by
  // the shown text "Hoechst" would have put FITC before it and given 3, 1, 0, 2.
  EXPECT_EQ((std::vector<int>{data(0), data(1), data(2), data(3)}), (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(text(0, 0), "Cy3");
  EXPECT_EQ(text(2, 0), "Hoechst") << "its own text went with it";
  // FITC was selected in row 0 and is now in row 3.
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
  EXPECT_EQ(SendMessageA(list, LVM_SORTITEMS, 0, 0), FALSE) << "no comparison";
}

// Returns the new item's handle, by which the tests name it as a parent or compare it with the
// selection. By default an item goes after its siblings.
HTREEITEM Insert(HWND tree, HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPSTR>(text);
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::string TextOf(HWND tree, HTREEITEM item) {
  // Zero-filled, so an item that gives no text reads as an empty string.
  char text[32] = {};
  TVITEMA tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = sizeof(text);
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

TEST_F(ViewControlTest, TreeViewNavigationExpansionAndSelection) {
  HWND tree = Child(WC_TREEVIEW, TVS_HASBUTTONS);
  HTREEITEM objectives = Insert(tree, TVI_ROOT, "Objectives");
  HTREEITEM filters = Insert(tree, TVI_ROOT, "Filters");
  Insert(tree, objectives, "63x Oil");
  // Inserted second but sorted by text among its siblings, "10x Air" comes before "63x Oil".
  Insert(tree, objectives, "10x Air", TVI_SORT);
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 4);
  // The relation goes in wParam and the starting item in lParam; the root and the selection need
  // no starting item.
  auto next = [&](UINT how, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
  };
  EXPECT_EQ(next(TVGN_ROOT, nullptr), objectives);
  EXPECT_EQ(next(TVGN_NEXT, objectives), filters);
  HTREEITEM first = next(TVGN_CHILD, objectives);
  EXPECT_EQ(TextOf(tree, first), "10x Air") << "sorted insertion";
  EXPECT_EQ(next(TVGN_PARENT, first), objectives);
  // Clicks reach only the rows shown: a collapsed branch shows none of its items.
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 16 + 3));
  // The click at y 19 hit the second row shown, which is "Filters" while "Objectives" is closed.
  EXPECT_EQ(next(TVGN_CARET, nullptr), filters);
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(objectives)));
  EXPECT_TRUE(Heard(TVN_ITEMEXPANDED));
  // The same height as the click before, but the open group has put its first child into that row.
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 16 + 3));
  EXPECT_EQ(next(TVGN_CARET, nullptr), first);
  // The key moves the selection to the next row shown, the second child.
  SendMessageA(tree, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(TextOf(tree, next(TVGN_CARET, nullptr)), "63x Oil");
  EXPECT_TRUE(Heard(TVN_SELCHANGED));
  // The parent may refuse a change; collapsing moves the selection up.
  refuse_ = true;
  EXPECT_FALSE(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(filters)));
  // Lets changes through again before the collapse below, which has to move the selection.
  refuse_ = false;
  SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(objectives));
  // The selected child is hidden by the collapse, so its parent takes the selection.
  EXPECT_EQ(next(TVGN_CARET, nullptr), objectives);
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(objectives));
  // Deleting a group takes its children along: of 4 items 3 go and "Filters" remains.
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(next(TVGN_CARET, nullptr), nullptr);
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), TVN_DELETEITEMA), 3);
}

// Whether the tree's picture shows a "+" (a closed group) in the expand box
// of the row: the box is 9 x 9 pixels at x 2, 4 pixels below the row's top;
// "-" is its middle line across, "+" adds the line down.
std::string ExpandSign(HWND tree, int row) {
  // Paints what is still pending, so that the picture shows the tree's present state.
  UpdateWindow(tree);
  HBITMAP picture = yrel::platform::win::CaptureWindow(tree);
  if (!picture) return "no picture";
  DIBSECTION dib{};
  GetObjectA(picture, sizeof dib, &dib);
  auto dark = [&](int x, int y) {
    // The top byte is no part of the colour and is masked off before the comparison with black.
    const DWORD pixel = static_cast<const DWORD*>(dib.dsBm.bmBits)[y * dib.dsBm.bmWidth + x] & 0xFFFFFF;
    return pixel == 0;
  };
  const int top = row * 16 + 4;
  // For row 1 the top is 20, so the line across is tested at (4, 24) and (8, 24) and the line down
  // at (6, 22) and (6, 26). The centre (6, 24) lies on both lines and could not tell them apart,
  // so it is not looked at.
  const bool across = dark(4, top + 4) && dark(8, top + 4), down = dark(6, top + 2) && dark(6, top + 6);
  // The pixels belong to the bitmap, so both signs are worked out before it is deleted.
  DeleteObject(picture);
  return across ? (down ? "+" : "-") : "none";
}

TEST_F(ViewControlTest, TreeViewExpandBoxShowsItsStateAndAClickOnItOpensAndClosesTheGroup) {
  HWND tree = Child(WC_TREEVIEW, TVS_HASBUTTONS);
  ShowWindow(parent_, SW_SHOW);  // a picture is taken of windows shown
  HTREEITEM favourites = Insert(tree, TVI_ROOT, "Favourite Objectives");
  Insert(tree, favourites, "Plan-Neofluar 10x");
  HTREEITEM potential = Insert(tree, TVI_ROOT, "Potential Objectives");
  Insert(tree, potential, "Plan-Apochromat 63x");
  auto selected = [&] { return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)); };
  // Reads the state from the tree itself, so that the drawn sign can be checked against it.
  auto expanded = [&](HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = TVIS_EXPANDED;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return (tv.state & TVIS_EXPANDED) != 0;
  };
  EXPECT_EQ(ExpandSign(tree, 0), "+");
  EXPECT_EQ(ExpandSign(tree, 1), "+");
  // A click on the second group's box opens it, without selecting it.
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 16 + 8));
  // The click at (6, 24) is the centre of the second row's box.
  EXPECT_TRUE(expanded(potential));
  EXPECT_TRUE(Heard(TVN_ITEMEXPANDEDA));
  EXPECT_EQ(selected(), nullptr) << "a click on the box leaves the selection";
  EXPECT_EQ(ExpandSign(tree, 1), "-");
  EXPECT_EQ(ExpandSign(tree, 0), "+");
  // Its child shows in the row below; the first group's box still opens it.
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 8));
  EXPECT_TRUE(expanded(favourites));
  EXPECT_EQ(ExpandSign(tree, 0), "-");
  // The rows are now the first group, its child, the second group and its child.
  EXPECT_EQ(ExpandSign(tree, 2), "-") << "the second group moved a row down";
  // A second click closes it; a click on a group's text selects and leaves it as it is.
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 8));
  EXPECT_FALSE(expanded(favourites));
  EXPECT_EQ(ExpandSign(tree, 0), "+");
  // With the first group closed the second is back in row 1, and x 60 is well to the right of its
  // box, which ends at x 10.
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 16 + 8));
  EXPECT_EQ(selected(), potential);
  EXPECT_TRUE(expanded(potential));
  // Two quick clicks on the box open and close, and are no double click on the tree.
  codes_.clear();
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 16 + 8));
  SendMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(6, 16 + 8));
  // The group was open: the first click closed it and the double-click message opened it again.
  // Had the second message been ignored, it would be closed now.
  EXPECT_TRUE(expanded(potential));
  EXPECT_FALSE(Heard(NM_DBLCLK));
}

// The list is 150 pixels high: an 18-pixel header and eight 16-pixel rows.
TEST_F(ViewControlTest, ListViewScrollsARowIntoViewAndGivesItsRectangle) {
  HWND list = Child(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL);
  LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPSTR>("Dye"), 0, 0};
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  column.cx = 50;
  SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 20; ++i) {
    LVITEMA item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, const_cast<LPSTR>("row"), 0, 0, i};
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Below the header 132 pixels remain, room for 8 whole rows; the 4 left over do not count.
  ASSERT_EQ(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0), 8);
  // The cases build on each other, as each starts from the top row the last one left. Row 15 must
  // become the last of 8, so the top is 8; row 10 is then in view and nothing moves; row 2 lies
  // above and becomes the top itself. Row 25 does not exist and leaves the top at 12.
  const struct {
    int row, top;
  } cases[] = {{3, 0}, {15, 8}, {10, 8}, {2, 2}, {19, 12}, {25, 12}};
  for (const auto& c : cases) {
    SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(c.row), FALSE);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), c.top) << c.row;
  }
  // Row 14 is the third shown; its rectangle spans both columns, and a click
  // there selects it.
  RECT rect{};
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, 14, reinterpret_cast<LPARAM>(&rect)));
  EXPECT_EQ(rect.left, 0);
  // The two columns are 80 and 50 pixels wide.
  EXPECT_EQ(rect.right, 130);
  EXPECT_EQ(rect.top, 18 + 2 * 16);
  EXPECT_EQ(rect.bottom, 18 + 3 * 16);
  // The 20 rows are numbered 0 to 19, so 20 is the first number refused.
  EXPECT_FALSE(SendMessageA(list, LVM_GETITEMRECT, 20, reinterpret_cast<LPARAM>(&rect)));
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, rect.top + 3));
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 14);
  // Deleting rows keeps a page shown.
  for (int i = 0; i < 10; ++i) SendMessageA(list, LVM_DELETEITEM, 0, 0);
  // Ten rows are left and a page holds 8, so the top row can be 2 at most, though it was 12
  // before.
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 2);
  // Extended styles: the old ones answered, the mask chooses what changes.
  EXPECT_EQ(SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | 1), 0);
  // The mask covers just the lowest bit, so the new value 0 clears that one and
  // LVS_EX_FULLROWSELECT stays.
  EXPECT_EQ(SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 1, 0), LVS_EX_FULLROWSELECT | 1);
  EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
}

}  // namespace
