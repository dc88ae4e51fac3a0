/*
 * Checks the table view of a database of 30 recordings as a child of a plain parent window, with a
 * fake host that stores column order, widths and opened recordings. Mouse, key and scroll messages
 * go to the view, and results are read from its table, the document's selection and the host.
 * Focus and selection are separate states here: a plain click or move sets the focus row and
 * empties the selection. Modifier keys are injected as keyboard state, so they have to be pressed
 * before and released after the key they modify.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DataBaseListView.h"
#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/testing/FakeDatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/Menus.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Owns the document and the parent window, while the view is held by a raw pointer and the fixture
// never deletes it directly. Its window goes when TearDown destroys the parent.
class ListViewTest : public ImageDatabaseTest {
 protected:
  void SetUp() override {
    ImageDatabaseTest::SetUp();
    path = MakeDatabase();
    // ids[i] is the database key of record i, which lets tests go from a row in the table to a row
    // in the database.
    for (int i = 0; i < 30; ++i) ids.push_back(AddRow(path, "Recording " + std::to_string(i)));
    doc = std::make_unique<CDatabaseDocument>();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->AttachSession(&host);
    host.documents.push_back(doc.get());
    doc->SetViewModeValue(CDatabaseDocument::kTableView);
    parent = std::make_unique<CWnd>();
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "database", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 300}, nullptr, 0));
    view = new CDataBaseListView;
    ASSERT_TRUE(view->Create(nullptr, "list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 260}, parent.get(), 1));
    // The document is open and has its host before the view is attached, because the first update
    // fills the table from the records. The size message then gives the table its 600 x 260 area.
    view->Attach(doc.get());
    view->OnInitialUpdate();
    ::SendMessageA(view->m_hWnd, WM_SIZE, 0, MAKELPARAM(600, 260));
  }
  void TearDown() override {
    // A failed ASSERT can leave a test with a modifier down, so both are released here while the
    // view's window still exists to receive the message.
    Key(VK_SHIFT, false);
    Key(VK_CONTROL, false);
    // The windows go before the document, so the view is not left attached to a deleted one.
    parent->DestroyWindow();
    doc.reset();
    ImageDatabaseTest::TearDown();
  }
  // A point inside record row r of the visible rows.
  CPoint Row(int r) const {
    const CDatabaseTable& t = view->Table();
    // Counts from the first visible row: with first row 10, row 12 is two row heights below the
    // titles, plus 2 pixels to be inside it. A row above the first visible one gives a point
    // outside the records.
    return CPoint(20, t.GetTitleHeight() + (r - t.GetFirstRow()) * t.GetRowHeight() + 2);
  }
  void Click(int r, WPARAM flags = 0) {
    CPoint p = Row(r);
    ::SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(p.x, p.y));
    ::SendMessageA(view->m_hWnd, WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y));
  }
  // For modifiers: it changes the injected key state and pumps, which also dispatches messages
  // waiting in the queue.
  void Key(int key, bool down) {
    yrel::platform::InjectKey(down ? WM_KEYDOWN : WM_KEYUP, key, view ? view->m_hWnd : nullptr);
    Pump();
  }
  // Sends the key directly and does not pump, so a command the view posts in answer is still in
  // the queue afterwards.
  void Press(int key) { ::SendMessageA(view->m_hWnd, WM_KEYDOWN, key, 0); }
  std::vector<int> Selected() {
    std::vector<int> rows;
    for (int i = 0; i < doc->GetRecordCount(); ++i)
      if (doc->IsRecordSelected(i)) rows.push_back(i);
    return rows;
  }

  std::string path;
  std::vector<long> ids;
  FakeDatabaseDocumentHost host;
  std::unique_ptr<CDatabaseDocument> doc;
  std::unique_ptr<CWnd> parent;
  CDataBaseListView* view = nullptr;
};

TEST_F(ListViewTest, RowsShowTheRecordsAndTheTitles) {
  CDatabaseTable& t = view->Table();
  EXPECT_EQ(t.GetRecordCount(), 30);
  EXPECT_EQ(t.GetColumnCount(), CDataBaseListView::kColumnCount);
  // Text row 0 holds the titles, so record r is in text row r + 1 and the last record, 29, is in
  // row 30.
  EXPECT_STREQ(t.Texts().GetAt(0, 0), "Name");
  EXPECT_STREQ(t.Texts().GetAt(0, 6), "Stack Size\n( Pixel )");
  EXPECT_STREQ(t.Texts().GetAt(1, 0), "Recording 0");
  EXPECT_STREQ(t.Texts().GetAt(30, 0), "Recording 29");
  EXPECT_GT(t.GetTitleHeight(), t.GetRowHeight()) << "two-line titles";
  EXPECT_TRUE(view->IsRowBarShown()) << "30 rows do not fit";
  EXPECT_TRUE(view->IsColumnBarShown()) << "19 columns of 100 pixels do not fit";
  EXPECT_EQ(t.GetColumnWidth(3), 100) << "no stored width";
}

TEST_F(ListViewTest, ClicksSelectLikeAnExtendedList) {
  Click(2);
  EXPECT_EQ(doc->GetShownRecord(), 2) << "the focus row becomes current";
  EXPECT_TRUE(Selected().empty()) << "a plain click selects nothing; the focus row is highlighted";
  // The range starts at row 2, which the plain click focused without selecting it.
  Click(5, MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
  Click(8, MK_CONTROL);
  // Ctrl adds single rows and keeps the range: neither 1 nor 6 and 7 come in between.
  Click(0, MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 3, 4, 5, 8}));
  Click(8, MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 3, 4, 5})) << "Ctrl toggles";
  Click(7);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(view->Table().GetFocusRow(), 7);
  // A click below the last record is one on the last record.
  view->Table().SetFirstRow(29);
  CPoint below(20, view->Table().GetTitleHeight() + (view->Table().GetRowsInView() - 1) * view->Table().GetRowHeight() + 2);
  ::SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
  ::SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
  EXPECT_EQ(view->Table().GetFocusRow(), 29);
}

TEST_F(ListViewTest, KeysMoveTheFocusAndShiftAndAddModeSelect) {
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(view->Table().GetFocusRow(), 2);
  EXPECT_EQ(doc->GetShownRecord(), 2);
  // The focus is on row 2 when Shift goes down, so two steps select 2 to 4.
  Key(VK_SHIFT, true);
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4}));
  Key(VK_SHIFT, false);
  Click(2);
  EXPECT_TRUE(Selected().empty());
  Key(VK_SHIFT, true);
  Press(VK_F8);
  EXPECT_TRUE(view->IsAddMode());
  Key(VK_SHIFT, false);
  EXPECT_EQ(Selected(), std::vector<int>{2}) << "add mode selects the focus row";
  // In add mode plain moves keep the selection. The focus passes 3 without adding it, Space adds
  // 4, and Return adds 5 after one more step.
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_SPACE);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 5})) << "Space and Return add rows one by one";
  Key(VK_SHIFT, true);
  Press(VK_F8);
  Key(VK_SHIFT, false);
  EXPECT_FALSE(view->IsAddMode());
  Press(VK_UP);
  EXPECT_TRUE(Selected().empty()) << "a plain move deselects";
  // With Ctrl, End and Home go to the last and first record. Without it, Home at the end of this
  // test only returns the horizontal offset to 0.
  Key(VK_CONTROL, true);
  Press(VK_END);
  EXPECT_EQ(view->Table().GetFocusRow(), 29);
  Press(VK_HOME);
  EXPECT_EQ(view->Table().GetFocusRow(), 0);
  Key(VK_CONTROL, false);
  // The focus is on row 0 here, so after Page Down its row number equals the page size.
  int page = view->Table().GetRowsPerPage();
  Press(VK_NEXT);
  EXPECT_EQ(view->Table().GetFocusRow(), page);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  // Each press of Right scrolls by 10 pixels.
  EXPECT_EQ(view->Table().GetOffset(), 20) << "Left and Right only scroll";
  EXPECT_EQ(view->Table().GetFocusRow(), page);
  Press(VK_HOME);
  EXPECT_EQ(view->Table().GetOffset(), 0);
}

TEST_F(ListViewTest, ScrollBarsNeverMoveTheFocus) {
  Click(1);
  ::SendMessageA(view->m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(view->Table().GetFirstRow(), view->Table().GetRowsPerPage());
  ::SendMessageA(view->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 500), 0);
  // Thumb position 500 is beyond the 30 records, and the first row is held where the last page is
  // still full.
  EXPECT_EQ(view->Table().GetFirstRow(), 30 - view->Table().GetRowsPerPage()) << "limited to the last page";
  ::SendMessageA(view->m_hWnd, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(view->Table().GetOffset(), 10);
  ::SendMessageA(view->m_hWnd, WM_HSCROLL, SB_LINELEFT, 0);
  ::SendMessageA(view->m_hWnd, WM_HSCROLL, SB_LINELEFT, 0);
  // The second step to the left would give -10 and stops at 0.
  EXPECT_EQ(view->Table().GetOffset(), 0);
  // Row 1 has been scrolled out of view by now, and the focus still stays on it.
  EXPECT_EQ(view->Table().GetFocusRow(), 1);
}

TEST_F(ListViewTest, MovingAndResizingColumnsIsStoredAndAppliedEverywhere) {
  CDatabaseTable& t = view->Table();
  // Drag "Objective" (column 10, display position 11) onto the left half of "Name".
  int x = 0;
  // Ten columns of 100 pixels give x = 1000, and 30 more is inside the eleventh. Widths are looked
  // up through the display order, since positions and column numbers can differ.
  for (int p = 0; p < 10; ++p) x += t.GetColumnWidth(t.GetDisplayEntry(p));
  x += 30;
  ::SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x - t.GetOffset(), 5));
  ::SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  ASSERT_EQ(host.order.size(), static_cast<size_t>(CDataBaseListView::kColumnCount));
  // The order lists column numbers by display position. The release at x = 10 is in the left half
  // of the first column, so column 10 goes in front of column 0.
  EXPECT_EQ(host.order[0], 10);
  EXPECT_EQ(host.order[1], 0);
  EXPECT_EQ(host.viewUpdates, 1);
  // Resize the first shown column's border from 100 to 140.
  ::SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
  ::SendMessageA(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 5));
  ::SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(140, 5));
  ASSERT_EQ(host.widths.size(), static_cast<size_t>(CDataBaseListView::kColumnCount));
  // Widths are stored by column number, not by position: the border dragged was that of the first
  // shown column, which is now column 10.
  EXPECT_EQ(host.widths[10], 140);
  // The press, move and release of one resize count as a single update, as the column move did
  // before.
  EXPECT_EQ(host.viewUpdates, 2);
  // A new view takes the stored layout.
  EXPECT_TRUE(view->ApplyColumns());
  EXPECT_EQ(t.GetDisplayEntry(0), 10);
  EXPECT_EQ(t.GetColumnWidth(10), 140);
  // Automatic arrangement takes the natural widths and passes over the stored ones.
  host.autoArrange = TRUE;
  EXPECT_TRUE(view->ApplyColumns());
  EXPECT_EQ(t.GetColumnWidth(0), t.GetColumn(0)->naturalWidth) << "automatic widths";
  // The host's list has one flag per column number, so column 2 is hidden wherever the order puts
  // it.
  host.shown.assign(CDataBaseListView::kColumnCount, TRUE);
  host.shown[2] = FALSE;
  EXPECT_TRUE(view->ApplyColumns());
  EXPECT_FALSE(t.IsColumnVisible(2));
}

// The mouse as a user moves it over the grid: the sizing arrow over a
// column border (also for the press that starts the resize), the
// module's column-move cursor while a title is dragged, and no sizing
// arrow when the widths are automatic.
TEST_F(ListViewTest, TheCursorShowsWhatAPressOnTheGridWouldDo) {
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW), sizing = ::LoadCursor(nullptr, IDC_SIZEWE);
  const HCURSOR moving = ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(1558));
  // The cursor has to load and differ from the two standard ones, or the comparisons below would
  // prove nothing.
  ASSERT_NE(moving, nullptr) << "the module carries the column-move cursor";
  ASSERT_NE(moving, arrow);
  ASSERT_NE(moving, sizing);
  const HWND root = ::GetAncestor(view->m_hWnd, GA_ROOT);
  // Injected mouse input uses screen coordinates and enters at the top-level window, so the view
  // gets it by normal routing. The cursor is read after pumping, once the view has answered.
  auto mouse = [&](UINT message, int x, int y, WPARAM keys = 0) {
    POINT at{x, y};
    ::ClientToScreen(view->m_hWnd, &at);
    yrel::platform::InjectMouse(message, at, keys, root);
    Pump();
    return ::GetCursor();
  };
  const int rowY = Row(3).y;
  ::SetCursor(nullptr);
  // The cursor was cleared just before, so an arrow here must have been set in response to the
  // move.
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 50, rowY), arrow) << "inside a column";
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 100, rowY), sizing) << "on the first border";
  // One pixel beside the border at 100 still counts as on it.
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 101, 5), sizing) << "on the border in the title row";
  EXPECT_EQ(mouse(WM_LBUTTONDOWN, 101, 5, MK_LBUTTON), sizing) << "the press keeps the arrow";
  EXPECT_TRUE(view->Table().IsResizing());
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 130, 5, MK_LBUTTON), sizing) << "while the border follows the mouse";
  mouse(WM_LBUTTONUP, 130, 5);
  // The border is now near 130, so x = 60 is well inside the first column.
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 60, rowY), arrow) << "away from the borders again";

  // A press on a title away from its borders picks the column up.
  mouse(WM_LBUTTONDOWN, 50, 5, MK_LBUTTON);
  // GetMoveColumn is 0 when no title is being dragged, so a nonzero value means the press picked
  // one up.
  ASSERT_NE(view->Table().GetMoveColumn(), 0);
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 200, 5, MK_LBUTTON), moving);
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 320, 5, MK_LBUTTON), moving);
  mouse(WM_LBUTTONUP, 320, 5);
  EXPECT_EQ(view->Table().GetMoveColumn(), 0);
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 60, rowY), arrow);

  host.autoArrange = TRUE;
  ASSERT_TRUE(view->ApplyColumns());
  const CDatabaseTable& t = view->Table();
  // The border is worked out again because the automatic widths have replaced the ones used above,
  // and it is shifted by the horizontal offset.
  const int border = t.GetColumnWidth(t.GetDisplayEntry(0)) - t.GetOffset();
  EXPECT_EQ(mouse(WM_MOUSEMOVE, border, rowY), arrow) << "automatic widths are not sized by hand";
}

TEST_F(ListViewTest, DoubleClickOpensAndCommandKeysGoToTheFrame) {
  CPoint p = Row(4);
  ::SendMessageA(view->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0].id, ids[4]);
  EXPECT_EQ(view->Table().GetFocusRow(), 4);
  struct Case {
    int key;
    int modifier;
    WPARAM command;
  };
  // Copy and paste have two shortcuts each: Ctrl+C and Ctrl+Insert give 1619, Ctrl+V and
  // Shift+Insert give 1644.
  const Case cases[] = {{VK_DELETE, 0, 1637}, {'C', VK_CONTROL, 1619}, {'V', VK_CONTROL, 1644},
                        {VK_INSERT, VK_CONTROL, 1619}, {VK_INSERT, VK_SHIFT, 1644}};
  for (const Case& k : cases) {
    if (k.modifier) Key(k.modifier, true);
    Press(k.key);
    MSG msg{};
    // The view posts the command to its parent. It is taken out of the queue before the modifier
    // is released, because Key pumps and would dispatch it.
    ASSERT_TRUE(PeekMessageA(&msg, parent->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << k.key;
    EXPECT_EQ(msg.wParam, k.command) << k.key;
    if (k.modifier) Key(k.modifier, false);
  }
  // The document carries the commands out.
  answer = IDYES;
  // Fetched once before the command, so that the list read after it holds just what the deletion
  // showed.
  Messages();
  EXPECT_TRUE(doc->OnDatabaseCommand(1637));
  std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u) << "the question only";
  // rfind with position 0 tests for a prefix, which leaves the rest of the question open.
  EXPECT_EQ(shown[0].rfind("Warning !\nDelete image \"Recording 0\"", 0), 0u) << shown[0];
  EXPECT_EQ(doc->GetRecordCount(), 29);
  EXPECT_EQ(view->Table().GetRecordCount(), 29) << "the view follows the re-query";
  // A command the document does not know is reported as not handled.
  EXPECT_FALSE(doc->OnDatabaseCommand(4242));
}

TEST_F(ListViewTest, AReQueryKeepsTheTopRecordAtTheTop) {
  ::SendMessageA(view->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  ASSERT_EQ(view->Table().GetFirstRow(), 10);
  Click(12);
  // The rows are deleted behind the document's back, so it learns of them only from Reload. Keys
  // grow with insertion, so this removes recordings 0 to 4 and leaves 25.
  Execute(path, "DELETE FROM [Recordings] WHERE [IDRecording] < ?", {COleVariant(ids[5])});
  ASSERT_TRUE(doc->Reload(-1));
  EXPECT_EQ(view->Table().GetRecordCount(), 25);
  // Recording 10 moves from row 10 to row 5 because five rows before it are gone. Keeping the row
  // number instead would show Recording 15 at the top.
  EXPECT_EQ(view->Table().GetFirstRow(), 5) << "Recording 10 stays at the top";
  EXPECT_STREQ(view->Table().Texts().GetAt(view->Table().GetFirstRow() + 1, 0), "Recording 10");
}

TEST_F(ListViewTest, TheFirstUpdateTakesTheFramesMenuAway) {
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 300}, nullptr,
                            nullptr, 0, nullptr));
  HMENU menu = ::CreateMenu();
  ASSERT_TRUE(::AppendMenuA(menu, MF_STRING, 3199, "Table"));
  ASSERT_TRUE(::SetMenu(frame->m_hWnd, menu));
  // The frame keeps the handle here as well as on its window, so both places must be cleared when
  // the view destroys the menu.
  frame->m_hMenuDefault = menu;
  auto* framed = new CDataBaseListView;
  ASSERT_TRUE(framed->Create(nullptr, "list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 260}, frame, 2));
  // This second view shares the fixture's document, and the text check below shows that it loaded
  // the same records.
  framed->Attach(doc.get());
  framed->OnInitialUpdate();
  EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
  EXPECT_FALSE(::IsMenu(menu)) << "destroyed";
  EXPECT_EQ(frame->m_hMenuDefault, nullptr) << "the frame does not destroy it again";
  EXPECT_STREQ(framed->Table().Texts().GetAt(30, 0), "Recording 29");
  // Also takes the child view's window down, before TearDown deletes the document it is attached
  // to.
  frame->DestroyWindow();
}

}  // namespace
