/*
 * Drives the region editor dialog through the window messages a user's actions would cause and
 * checks what reaches the overlay, the view and the client. A fake owner hands the editor a real
 * recording and a scripted view pipe, and logs the events fired. The fixture's helpers change a
 * control and then send the notification the dialog listens for, so each test reads as a list of
 * user steps. Regions live in the recording's overlays and not in the window, so they survive
 * closing and reopening. A derived fixture adds saved region lists on disk and scripted answers to
 * dialogs and message boxes.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/tools/AddRoiListDialog.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "dataserver/toolbars/tools/RoiColorPopup.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/toolbars/tools/RoiEditorDialog.h"
#include "dataserver/toolbars/tools/RoiEditorTemplate.h"
#include "dataserver/toolbars/tools/tests/RoiListFixture.h"
#include "platform/win/Controls.h"

namespace {

using namespace roi_editor;
namespace fs = std::filesystem;

// The view end of the overlay-edit pipe: the overlay it draws and its slice.
struct ViewEnd final : IOverlayEditPipe {
  // The comma operator counts the call first and then yields the result; 0 tells the editor that
  // this view cannot draw an overlay.
  LinkResult EnterOverlayMode() override { return ++entered, canDraw ? 1 : 0; }
  LinkResult RefreshOverlay() override { return ++refreshed, 1; }
  // The link word carries the overlay's address. It is stored without taking a reference, so
  // attached is only good for comparison; null means detached.
  LinkResult AttachOverlay(LinkWord overlay) override {
    attached = reinterpret_cast<CVectorOverlay*>(overlay);
    ++attaches;
    return 1;
  }
  // The word is the address of the caller's int. With a negative currentSlice the call returns 0
  // and leaves that int untouched, as a view without a slice would.
  LinkResult GetCurrentSlice(LinkWord slice) override {
    if (currentSlice < 0) return 0;
    *reinterpret_cast<int*>(slice) = currentSlice;
    return 1;
  }
  bool canDraw = true;
  int entered = 0, refreshed = 0, attaches = 0, currentSlice = -1;
  CVectorOverlay* attached = nullptr;
};

struct Session final : IRoiEditorOwner {
  COleRecording* GetScanRecording() override { return recording; }
  IOverlayEditPipe* GetOverlayEditPipe() override { return &view; }
  // Packs both numbers into one so that a test can compare a single value: event 501 with
  // parameter 0 is logged as 5010.
  void FireDataServerEvent(LONG event, LONG parameter) override { events.push_back(event * 10 + parameter); }
  COleRecording* recording = nullptr;
  ViewEnd view;
  std::vector<LONG> events;
};

class RoiEditorTest : public RoiListTest {
 protected:
  void SetUp() override {
    RoiListTest::SetUp();
    session.recording = new COleRecording;
    editor = std::make_unique<CRoiEditorDialog>();
  }
  void TearDown() override {
    // The editor goes first because it works on the recording's overlays; the recording is then
    // let go through its reference count. Pump clears messages still queued for the closed windows
    // before the base fixture tears down.
    editor.reset();
    session.recording->Release();
    Pump();
    RoiListTest::TearDown();
  }
  CVectorOverlay* Scan() { return session.recording->GetRoiOverlay(); }
  void Open(BOOL bleach = FALSE) { ASSERT_TRUE(editor->Show(&session, bleach, 0)); }
  // Adds n rectangles as a view draws them and tells the editor.
  void Draw(CVectorOverlay* overlay, int n) {
    // Rectangle i spans x from 10i to 10i + 4 and y from 5 to 9, so its centre is (10i + 2, 7) and
    // both sides are 4. The index restarts at 0 for each call, so a second batch lies on top of
    // the first.
    for (int i = 0; i < n; ++i) {
      const OverlayPoint knots[] = {{10.0 * i, 5.0}, {10.0 * i + 4, 9.0}};
      overlay->AddElement(kOverlayRectangle, knots, 2);
    }
    editor->OnOverlayChanged();
  }
  HWND Item(int id) const { return ::GetDlgItem(editor->m_hWnd, id); }
  // Reads the control's own style bit, which IsWindowVisible would combine with that of its
  // parents. A control that does not exist counts as hidden.
  bool Visible(int id) const { return Item(id) && (::GetWindowLongPtrA(Item(id), GWL_STYLE) & WS_VISIBLE); }
  std::string Text(int id) const {
    char text[128] = {};
    ::GetWindowTextA(Item(id), text, sizeof text);
    return text;
  }
  // The notification goes straight to the dialog, not through the button, so it arrives even if
  // the button is disabled. Tests that care about that check IsWindowEnabled.
  void Click(int id) {
    ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
  }
  // Text set by code does not count as a user's edit, so the modify flag is raised by hand. Losing
  // the focus is the moment the dialog takes the value over, hence EN_KILLFOCUS at the end.
  void Type(int id, const char* text) {
    ::SetWindowTextA(Item(id), text);
    ::SendMessageA(Item(id), EM_SETMODIFY, TRUE, 0);
    ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(Item(id)));
  }
  // A bare BN_CLICKED does not toggle the box, so its state has to be set before the dialog is
  // told to read it.
  void Check(int id, bool on) {
    ::SendMessageA(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    Click(id);
  }
  // LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the notification follows by hand;
  // without it no list would be loaded.
  void Select(int index) {
    ::SendMessageA(Item(kListBox), LB_SETCURSEL, index, 0);
    ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(kListBox, LBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(kListBox)));
  }
  Session session;
  std::unique_ptr<CRoiEditorDialog> editor;
};

TEST_F(RoiEditorTest, TheTableShowsSixRowsAndScrollsToTheCurrentElement) {
  Open();
  EXPECT_TRUE(::IsWindowVisible(editor->m_hWnd)) << "the editor shows once it is opened";
  EXPECT_EQ(session.view.attached, Scan()) << "the editor attaches the scan regions";
  EXPECT_EQ(Text(0), "");
  int drawn = 0;
  // Totals, not batch sizes: the loop draws only the difference, 0, 1, 5, 1, 3 and 10 elements. 6
  // and 7 sit on either side of the point where the six rows overflow and the scroll bar appears.
  for (int n : {0, 1, 6, 7, 10, 20}) {
    Draw(Scan(), n - drawn);
    drawn = n;
    const int top = n > 6 ? n - 6 : 0;  // the last drawn element is current
    EXPECT_EQ(editor->GetTopRow(), top) << n;
    for (int row = 0; row < 6; ++row) {
      EXPECT_EQ(Visible(kRowCheck + row), row < n) << n << " row " << row;
      EXPECT_EQ(Visible(kCenterX + row), row < n) << n << " row " << row;
    }
    EXPECT_EQ(Visible(kScrollBar), n > 6) << n;
    EXPECT_EQ(Visible(kHeaderType), n > 0) << n;
    if (n > 0) {
      // Row labels count from 1 and follow the scrolling: with 20 elements the top row is 14, so
      // the first label is 15.
      EXPECT_EQ(Text(kRowCheck), std::to_string(top + 1)) << n;
      EXPECT_EQ(Text(kRowType), "Rectangle");
    }
  }
  // Scrolling keeps the top row within 0..count-6.
  struct Scroll {
    int code, position, top;
  } scrolls[] = {{SB_LINEUP, 0, 13}, {SB_PAGEUP, 0, 7}, {SB_PAGEUP, 0, 1}, {SB_LINEUP, 0, 0}, {SB_LINEUP, 0, 0},
                 {SB_THUMBTRACK, 9, 9}, {SB_PAGEDOWN, 0, 14}, {SB_LINEDOWN, 0, 14}};
  // The steps build on each other, starting from top row 14. A page is six rows, so 13 goes to 7
  // and then 1. From 9 a page down would reach 15 and is held at 20 - 6 = 14.
  for (const Scroll& s : scrolls) {
    ::SendMessageA(editor->m_hWnd, WM_VSCROLL, MAKEWPARAM(s.code, s.position), reinterpret_cast<LPARAM>(Item(kScrollBar)));
    EXPECT_EQ(editor->GetTopRow(), s.top) << s.code;
  }
  EXPECT_EQ(Text(kRowCheck + 5), "20");
  EXPECT_EQ(Text(kCenterX + 5), "92.00") << "element 20, the tenth of its batch";
}

TEST_F(RoiEditorTest, TypedValuesMoveTheElementAndACircleKeepsEqualSides) {
  Open();
  // Centre and a point on the rim: radius 5, so both sides start at 10. The circle becomes element
  // 0, and the notice sent by the following Draw covers it too.
  const OverlayPoint circle[] = {{50, 50}, {55, 50}};
  Scan()->AddElement(kOverlayCircle, circle, 2);
  Draw(Scan(), 1);  // a rectangle in row 1
  Type(kWidth, "30");
  double cx, cy, w, h;
  ASSERT_TRUE(Scan()->GetElementCenterSize(0, &cx, &cy, &w, &h));
  EXPECT_DOUBLE_EQ(w, 30);
  EXPECT_DOUBLE_EQ(h, 30);
  EXPECT_EQ(Text(kHeight), "30.00");
  // Adding the row to a column's first id gives the cell, so these two edit row 1, the rectangle.
  // It began 4 by 4, and only its height may change.
  Type(kCenterX + 1, "100");
  Type(kHeight + 1, "12");
  ASSERT_TRUE(Scan()->GetElementCenterSize(1, &cx, &cy, &w, &h));
  EXPECT_DOUBLE_EQ(cx, 100);
  EXPECT_DOUBLE_EQ(w, 4) << "a rectangle's width stays";
  EXPECT_DOUBLE_EQ(h, 12);
  EXPECT_GT(session.view.refreshed, 0);
}

TEST_F(RoiEditorTest, RowChecksEnableTheirElements) {
  Open();
  Draw(Scan(), 3);
  Check(kRowCheck + 1, false);
  EXPECT_FALSE(Scan()->IsElementEnabled(1));
  EXPECT_TRUE(Scan()->IsElementEnabled(0));
  EXPECT_TRUE(editor->IsModified());
  Check(kRowCheck + 1, true);
  EXPECT_TRUE(Scan()->IsElementEnabled(1));
}

TEST_F(RoiEditorTest, TheZColumnsShowWithTheLimitedRangeAndStartNeverPassesEnd) {
  Open();
  Draw(Scan(), 2);
  EXPECT_FALSE(Visible(kStartZ));
  EXPECT_FALSE(Visible(kSetStartZ));
  // Kept to compare with the same column after the Z fields appear: the columns must get narrower
  // to make room for two more.
  RECT four{};
  ::GetWindowRect(Item(kCenterX), &four);
  Check(kLimitedZ, true);
  EXPECT_TRUE(Visible(kStartZ));
  EXPECT_TRUE(Visible(kEndZ + 1));
  EXPECT_TRUE(Visible(kSetEndZ));
  RECT six{};
  ::GetWindowRect(Item(kCenterX), &six);
  EXPECT_LT(six.right - six.left, four.right - four.left) << "six columns share the row";
  EXPECT_EQ(Text(kStartZ), "1");
  EXPECT_EQ(Text(kEndZ), "9999") << "a new element's open range";
  // The fields count slices from 1 while the overlay stores them from 0: 5 and 8 become 4 and 7.
  Type(kStartZ, "5");
  Type(kEndZ, "8");
  EXPECT_EQ(Scan()->GetElementRangeFirst(0), 4);
  EXPECT_EQ(Scan()->GetElementRangeLast(0), 7);
  Type(kStartZ, "12");  // beyond the end: the end follows
  EXPECT_EQ(Scan()->GetElementRangeFirst(0), 11);
  EXPECT_EQ(Scan()->GetElementRangeLast(0), 11);
  Type(kEndZ, "3");  // before the start: the start follows
  EXPECT_EQ(Scan()->GetElementRangeFirst(0), 2);
  EXPECT_EQ(Scan()->GetElementRangeLast(0), 2);
  // From the view's slice, for the current element (the last).
  session.view.currentSlice = 40;
  // The view's slice is already counted from 0, so 40 is stored as it is, unlike a typed 40, which
  // would become 39.
  Click(kSetStartZ);
  EXPECT_EQ(Scan()->GetElementRangeFirst(1), 40);
  Click(kSetEndZ);
  EXPECT_EQ(Scan()->GetElementRangeLast(1), 40);
  // Start moves first, to 20 while the end is still 40, so neither step crosses the other and both
  // simply land on 20.
  session.view.currentSlice = 20;
  Click(kSetStartZ);
  Click(kSetEndZ);
  EXPECT_EQ(Scan()->GetElementRangeFirst(1), 20);
  EXPECT_EQ(Scan()->GetElementRangeLast(1), 20);
  session.view.currentSlice = 10;
  Click(kSetEndZ);  // before the start
  EXPECT_EQ(Scan()->GetElementRangeFirst(1), 10);
  EXPECT_EQ(Scan()->GetElementRangeLast(1), 10);
  // Unchecking hides the columns but must not reset the stored ranges, or checking the box again
  // would have lost them.
  Check(kLimitedZ, false);
  EXPECT_FALSE(Visible(kStartZ));
  EXPECT_EQ(Scan()->GetElementRangeFirst(1), 10) << "ranges stay";
}

TEST_F(RoiEditorTest, ToolsSetTheDrawingModeAndAutoColoursFollowTheCount) {
  Open();
  struct Case {
    int button, mode;
  } cases[] = {{kToolRectangle, kOverlayRectangle}, {kToolBezier, kOverlayClosedBezier},
               {kToolEllipse, kOverlayEllipse},     {kToolCircle, kOverlayCircle},
               {kToolPolyline, kOverlayClosedPolyLine}, {kToolSelect, kOverlaySelect}};
  for (const Case& c : cases) {
    Click(c.button);
    EXPECT_EQ(Scan()->GetDrawingMode(), c.mode) << c.button;
    EXPECT_EQ(editor->GetCurrentTool(), c.button);
  }
  ASSERT_EQ(editor->GetColor(), kAutoRoiColor);
  // Seven elements take automatic colours 0 to 6, so the next one to be drawn gets index 7. The
  // number is also one more than the table's six rows, which matters for the scroll bar below.
  Draw(Scan(), 7);
  EXPECT_EQ(editor->GetCurrentTool(), kToolSelect) << "a completed element ends the drawing tool";
  Click(kToolRectangle);
  EXPECT_EQ(static_cast<COLORREF>(Scan()->GetColor()), GetAutoRoiColor(7));
  // The drawing tool's mode change drops the selection; with an element
  // chosen again, Delete removes it and keeps the tool.
  EXPECT_EQ(Scan()->GetSelectedElement(), -1);
  // Delete works on the current element, so one has to be chosen again after the mode change
  // cleared it; 6 is the last of the seven.
  Scan()->SetCurrentElement(6);
  Click(kToolDelete);
  EXPECT_EQ(Scan()->GetElementCount(), 6);
  EXPECT_EQ(editor->GetCurrentTool(), kToolRectangle);
  // Six elements fit the six rows again.
  EXPECT_FALSE(Visible(kScrollBar));
  // A view's mouse mode change drops the tool.
  editor->OnMouseModeChanged();
  EXPECT_EQ(editor->GetCurrentTool(), 0);
}

TEST_F(RoiEditorTest, ThePopupsSetTheColourAndLineWidthOfAllRegions) {
  Open();
  Draw(Scan(), 2);
  Click(kColorButton);
  ASSERT_NE(editor->GetColorPopup(), nullptr);
  RECT cell{};
  ASSERT_TRUE(editor->GetColorPopup()->GetItemRect(5, &cell));  // red
  // The release alone makes the choice; no earlier move is needed. Its point is in the popup's
  // client coordinates, 2 pixels inside the cell.
  editor->GetColorPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
  EXPECT_EQ(editor->GetColor(), RGB(255, 0, 0));
  OverlayElementInfo e;
  // The second element was drawn before the colour was chosen, so this shows that existing regions
  // are recoloured, not just later ones.
  ASSERT_TRUE(Scan()->GetElement(1, e));
  EXPECT_EQ(static_cast<COLORREF>(e.colour), RGB(255, 0, 0));
  Click(kLineWidthButton);
  ASSERT_NE(editor->GetLineWidthPopup(), nullptr);
  // Widths start at 1 while cells start at 0, so cell 4 means width 5.
  ASSERT_TRUE(editor->GetLineWidthPopup()->GetItemRect(4, &cell));
  editor->GetLineWidthPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
  EXPECT_EQ(editor->GetLineWidth(), 5);
  ASSERT_TRUE(Scan()->GetElement(0, e));
  EXPECT_EQ(e.lineWidth, 5);
  // Back to Auto: each region its own colour.
  Click(kColorButton);
  ASSERT_TRUE(editor->GetColorPopup()->GetItemRect(0, &cell));
  editor->GetColorPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
  // Auto is resolved by position: element 1 gets automatic colour 1, green, rather than one colour
  // shared by the regions.
  ASSERT_TRUE(Scan()->GetElement(1, e));
  EXPECT_EQ(static_cast<COLORREF>(e.colour), GetAutoRoiColor(1));
}

TEST_F(RoiEditorTest, APressOnTheColourOrWidthButtonOpensItsPopupAndTheReleaseInItChooses) {
  // Destroying the window also destroys its buttons. The second round proves that the buttons of
  // the newly made window react to a press as the first ones did.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first window" : "window made again after Close");
    Open();
    // Drawn once only: the regions stay in the recording when the window goes, so the second round
    // finds them again.
    if (round == 0) Draw(Scan(), 2);
    ::SendMessageA(Item(kColorButton), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    CRoiColorPopup* colors = editor->GetColorPopup();
    ASSERT_NE(colors, nullptr) << "the press opens the popup";
    EXPECT_TRUE(::IsWindowVisible(colors->m_hWnd));
    // Without the capture the release would go to the button that was pressed, and dragging from
    // the button into the popup could not choose a cell.
    EXPECT_EQ(::GetCapture(), colors->m_hWnd) << "the popup has the mouse for the rest of the press";
    RECT cell{};
    ASSERT_TRUE(colors->GetItemRect(5, &cell));  // red
    colors->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
    EXPECT_EQ(editor->GetColor(), RGB(255, 0, 0));
    OverlayElementInfo e;
    ASSERT_TRUE(Scan()->GetElement(1, e));
    EXPECT_EQ(static_cast<COLORREF>(e.colour), RGB(255, 0, 0));

    ::SendMessageA(Item(kLineWidthButton), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    CLineWidthPopup* widths = editor->GetLineWidthPopup();
    ASSERT_NE(widths, nullptr);
    EXPECT_EQ(::GetCapture(), widths->m_hWnd);
    ASSERT_TRUE(widths->GetItemRect(4, &cell));
    widths->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
    EXPECT_EQ(editor->GetLineWidth(), 5);
    ASSERT_TRUE(Scan()->GetElement(0, e));
    EXPECT_EQ(e.lineWidth, 5);

    // Back to Auto and width 3 for the next round.
    Click(kColorButton);
    // The reset makes the next round meaningful: red and width 5 left over from this one would
    // pass the checks even if the press did nothing.
    ASSERT_TRUE(editor->GetColorPopup()->GetItemRect(0, &cell));
    editor->GetColorPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
    ASSERT_EQ(editor->GetColor(), kAutoRoiColor);
    Click(kLineWidthButton);
    ASSERT_TRUE(editor->GetLineWidthPopup()->GetItemRect(2, &cell));
    editor->GetLineWidthPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
    ASSERT_EQ(editor->GetLineWidth(), 3);
    editor->DestroyWindow();
    Pump();
  }
}

// The owner-drawn buttons show their pictures: each tool its own (drawn
// pressed while it is the current tool, Delete never), the width button a
// line of the current width.
TEST_F(RoiEditorTest, TheToolButtonsShowTheirPicturesAndTheCurrentOnePressed) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  Open();
  // Asks the dialog to paint one button into a memory canvas and returns its pixels row by row, so
  // two renderings can be compared whole and without reading the screen.
  auto render = [this](int id) {
    RECT r{};
    ::GetClientRect(Item(id), &r);
    DibCanvas canvas(r.right, r.bottom);
    // itemState stays 0, so the system reports no pressed button. A pressed look can then only
    // come from the editor's own current tool.
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = static_cast<UINT>(id);
    draw.hwndItem = Item(id);
    draw.hDC = canvas.Dc();
    draw.rcItem = r;
    ::SendMessageA(editor->m_hWnd, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&draw));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
  };
  auto holds = [](const std::vector<COLORREF>& pixels, COLORREF c) { return std::count(pixels.begin(), pixels.end(), c) > 0; };
  // A colour each picture has and no button face has.
  struct Case {
    int id;
    COLORREF own;
  } cases[] = {{kToolRectangle, RGB(224, 0, 0)},   {kToolBezier, RGB(160, 200, 255)}, {kToolEllipse, RGB(160, 200, 255)},
               {kToolCircle, RGB(160, 200, 255)},  {kToolPolyline, RGB(160, 200, 255)}, {kToolDelete, RGB(224, 0, 0)},
               {kToolSelect, RGB(255, 255, 255)}};
  std::vector<std::vector<COLORREF>> faces;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_NE(CRoiEditorDialog::ToolPicture(c.id), 0);
    // Rendering the tool while another is current gives its raised look. The rectangle tool itself
    // needs a different partner, hence the ellipse.
    Click(c.id == kToolRectangle ? kToolEllipse : kToolRectangle);  // another tool is current
    const std::vector<COLORREF> up = render(c.id);
    EXPECT_TRUE(holds(up, c.own)) << "the picture is drawn";
    // Several tools share the same test colour, so finding it does not tell them apart; comparing
    // against the faces collected so far does.
    for (const auto& other : faces) EXPECT_NE(up, other) << "each tool its own picture";
    faces.push_back(up);
    Click(c.id);
    const std::vector<COLORREF> now = render(c.id);
    if (c.id == kToolDelete) EXPECT_EQ(now, up) << "Delete is never drawn pressed";
    else EXPECT_NE(now, up) << "the current tool is drawn pressed";
  }
  // Counts the black pixels, which measure how much line the width button shows.
  auto ink = [](const std::vector<COLORREF>& pixels) { return std::count(pixels.begin(), pixels.end(), RGB(0, 0, 0)); };
  Click(kLineWidthButton);
  RECT cell{};
  ASSERT_TRUE(editor->GetLineWidthPopup()->GetItemRect(0, &cell));
  editor->GetLineWidthPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
  ASSERT_EQ(editor->GetLineWidth(), 1);
  const auto thin = ink(render(kLineWidthButton));
  Click(kLineWidthButton);
  ASSERT_TRUE(editor->GetLineWidthPopup()->GetItemRect(5, &cell));
  editor->GetLineWidthPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
  ASSERT_EQ(editor->GetLineWidth(), 6);
  EXPECT_GT(ink(render(kLineWidthButton)), thin + 20) << "a line six pixels thick";
}

class RoiEditorListTest : public RoiEditorTest {
 protected:
  // Prepares the answer to the name dialog, so it has to be called before the click that opens it.
  // The name is committed with EN_KILLFOCUS before IDOK is returned. The lambda keeps the bare
  // pointer, so pass a literal or something else that lives until then.
  static void Name(const char* name) {
    Respond([name](HWND dialog) {
      ::SetDlgItemTextA(dialog, CAddRoiListDialog::kNameEdit, name);
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CAddRoiListDialog::kNameEdit, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CAddRoiListDialog::kNameEdit)));
      return IDOK;
    });
  }
  static void Answer(int box, const char* name) { AnswerBoxesAndName(box, name); }
  // Counts the message boxes since the last call, because taking the calls also empties the
  // record. Other kinds of calls taken along are dropped uncounted.
  int Boxes() {
    int boxes = 0;
    for (const auto& call : yrel::platform::TakeUiCalls()) boxes += call.kind == yrel::platform::UiKind::Box;
    return boxes;
  }
};

TEST_F(RoiEditorListTest, AddingAListSavesTheRegionsAndTellsTheClient) {
  CVectorOverlay* three = Regions(3);
  // The file has to exist before the editor opens for its list box to show one entry at once.
  Put("a.rls", FileBytes("three", Block(*three)));
  three->DropUse();
  Open();
  EXPECT_EQ(::SendMessageA(Item(kListBox), LB_GETCOUNT, 0, 0), 1);
  EXPECT_FALSE(::IsWindowEnabled(Item(kAddToLists)));
  Draw(Scan(), 2);
  EXPECT_TRUE(::IsWindowEnabled(Item(kAddToLists)));
  Name("Two cells");
  Click(kAddToLists);
  EXPECT_EQ(session.events, std::vector<LONG>{5010});
  // The space is left out of the file name: "Two cells" is saved as Twocells.rls.
  EXPECT_TRUE(fs::exists(folder / "Twocells.rls"));
  EXPECT_EQ(::SendMessageA(Item(kListBox), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(editor->GetSelectedList(), 1) << "the new list is selected";
  EXPECT_FALSE(editor->IsModified());
}

TEST_F(RoiEditorListTest, LoadingAsksToSaveModifiedRegionsFirst) {
  CVectorOverlay* three = Regions(3);
  Put("a.rls", FileBytes("three", Block(*three)));
  three->DropUse();
  Open();
  // Discards what opening recorded, so that the next count covers the selection alone.
  yrel::platform::TakeUiCalls();
  Select(0);  // unchanged regions: no question
  EXPECT_EQ(Boxes(), 0);
  EXPECT_EQ(Scan()->GetElementCount(), 3);
  EXPECT_FALSE(editor->IsModified());

  // The fourth region makes the overlay differ from the loaded list, which is what brings up the
  // question.
  Draw(Scan(), 1);
  Answer(IDCANCEL, "unused");
  Select(0);
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(Scan()->GetElementCount(), 4) << "cancel keeps the regions";
  // After a cancel no list is marked, since the four regions on screen match none of the saved
  // ones.
  EXPECT_EQ(editor->GetSelectedList(), -1);

  Answer(IDNO, "unused");
  Select(0);
  EXPECT_EQ(Boxes(), 1);
  // No throws the drawn region away: the list's own three are loaded in place of the four.
  EXPECT_EQ(Scan()->GetElementCount(), 3);

  Draw(Scan(), 2);
  // Three loaded regions and two new ones make five. Saving adds a second list, and the selection
  // ends on that one, index 1, although entry 0 was clicked.
  Answer(IDYES, "Five");
  Select(0);
  EXPECT_TRUE(fs::exists(folder / "Five.rls")) << "saved first";
  EXPECT_EQ(session.events, std::vector<LONG>{5010});
  EXPECT_EQ(Scan()->GetElementCount(), 5) << "then the list just saved is loaded";
  EXPECT_EQ(editor->GetSelectedList(), 1);
}

TEST_F(RoiEditorListTest, RemovingDeletesTheFileWithoutAskingAndReportsAFailure) {
  CVectorOverlay* three = Regions(3);
  Put("a.rls", FileBytes("three", Block(*three)));
  Put("b.rls", FileBytes("again", Block(*three)));
  three->DropUse();
  Open();
  EXPECT_FALSE(::IsWindowEnabled(Item(kRemove)));
  Select(1);
  EXPECT_TRUE(::IsWindowEnabled(Item(kRemove)));
  yrel::platform::TakeUiCalls();
  Click(kRemove);
  EXPECT_EQ(Boxes(), 0);
  EXPECT_FALSE(fs::exists(folder / "b.rls"));
  EXPECT_EQ(::SendMessageA(Item(kListBox), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(session.events, std::vector<LONG>{5010});

  Select(0);
  fs::remove(folder / "a.rls");  // gone behind the editor's back
  Click(kRemove);
  // Nothing has been taken since the first removal, so a size of 1 also shows that selecting the
  // unchanged list asked no question.
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("C:\\ROIS\\a.rls\nUnable to delete the ROI list file."), std::string::npos)
      << calls[0].text;
  // The single event is the one from the first removal; a failed one must not tell the client that
  // the lists changed.
  EXPECT_EQ(session.events.size(), 1u) << "nothing was removed";
}

TEST_F(RoiEditorTest, TheBleachModeEditsTheBleachRegionsWithoutTheScanOptions) {
  Open(TRUE);
  EXPECT_EQ(Text(0), "");
  char title[64] = {};
  ::GetWindowTextA(editor->m_hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Bleach Regions");
  EXPECT_EQ(session.view.attached, session.recording->GetBleachOverlay());
  EXPECT_FALSE(Visible(kFitFrame));
  EXPECT_FALSE(Visible(kLimitedZ));
  Draw(session.recording->GetBleachOverlay(), 2);
  EXPECT_TRUE(Visible(kRowCheck + 1));
  // The two overlays are separate: drawing bleach regions leaves the scan regions empty.
  EXPECT_EQ(Scan()->GetElementCount(), 0);
  // Calling Show on the open window switches it over in place, title, options and attached overlay
  // included.
  ASSERT_TRUE(editor->Show(&session, FALSE, 0));  // back to the scan regions
  ::GetWindowTextA(editor->m_hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Edit ROI");
  EXPECT_EQ(session.view.attached, Scan());
  EXPECT_TRUE(Visible(kFitFrame));
  // The table now follows the scan overlay, which has no elements, so the rows shown for the
  // bleach regions are gone.
  EXPECT_FALSE(Visible(kRowCheck));
}

TEST_F(RoiEditorTest, ViewChangesReattachTheRegionsAndClosingDetachesThem) {
  Open();
  // Clearing the record by hand lets the next checks tell a fresh attach from the one made by
  // Open.
  session.view.attached = nullptr;
  editor->OnViewDetaching();
  EXPECT_EQ(session.view.attached, nullptr);
  EXPECT_EQ(editor->OnViewAttached(), 1);
  EXPECT_EQ(session.view.attached, Scan());
  session.view.canDraw = false;
  session.view.attached = nullptr;
  EXPECT_EQ(editor->OnViewChanged(), 0) << "a view that cannot draw gets nothing";
  EXPECT_EQ(session.view.attached, nullptr);
  session.view.canDraw = true;
  // Attaches the regions again, so that the null seen after the close is the editor's doing and
  // not left over from above.
  editor->OnViewChanged();
  Check(kFitFrame, true);
  EXPECT_NE(session.recording->GetFitFramesizeToROIs(), 0);
  Click(kClose);
  EXPECT_EQ(editor->m_hWnd, nullptr);
  EXPECT_EQ(session.view.attached, nullptr) << "closing detaches the regions";
  // Reopened, the fit-frame box remembers its state.
  Open();
  EXPECT_EQ(::SendMessageA(Item(kFitFrame), BM_GETCHECK, 0, 0), BST_CHECKED);
  // Without a scan recording a change notice closes the window.
  COleRecording* kept = session.recording;
  session.recording = nullptr;
  EXPECT_EQ(editor->OnOverlayChanged(), 0);
  EXPECT_EQ(editor->m_hWnd, nullptr);
  session.recording = kept;
}

}  // namespace
