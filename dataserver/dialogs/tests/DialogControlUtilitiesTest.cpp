/*
 * Exercises the dialog helpers on live windows: the fixture gives each test a host window with a
 * combo box, list box, slider and edit field, and the helpers find a control by its parent and id.
 * Results are compared with what the control itself reports, or with pixels read back from the
 * host. Batched moves go through a helper object that holds state between its begin and end calls,
 * while most other helpers are static. Forwarded commands are posted, so the message queue must be
 * run before the recorder is read. Tests without the fixture cover rectangle measures, screen
 * area, mouse forwarding and the id sets per module.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/dialogs/DialogBarControlHelper.h"
#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/dialogs/MouseForwardButton.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/afx/Afx.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// SetUp makes the first four; a test that needs kButton creates it itself. No control ever gets id
// 999, which the tests use for a control that does not exist.
constexpr int kCombo = 21, kList = 22, kSlider = 23, kEdit = 24, kButton = 25;

// A window that records the commands posted to it.
class Recorder : public CWnd {
 public:
  std::vector<std::pair<int, int>> commands;  // id, code
  HWND lastSource = nullptr;
  // A control packs its id into the low word of wParam and the notification code into the high
  // word, and passes its own window in lParam. TRUE marks the command as handled, so it goes no
  // further.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    lastSource = reinterpret_cast<HWND>(lParam);
    return TRUE;
  }
};

// Drains what is already queued and returns without waiting. A posted command reaches Recorder
// only through this, so a check made before it would still see an empty list.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
}

// googletest builds a new fixture object for each test, so items, selections and moved controls
// never carry over from one test to the next.
class UtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    // CBS_SORT makes the box choose each item's index, so tests must not expect indexes in the
    // order of adding. The list box below has no sort style and keeps that order.
    Make(WC_COMBOBOX, kCombo, CBS_DROPDOWNLIST | CBS_SORT, CRect(5, 5, 105, 25));
    Make(WC_LISTBOX, kList, LBS_NOTIFY, CRect(5, 30, 105, 100));
    Make(TRACKBAR_CLASS, kSlider, 0, CRect(120, 5, 220, 30));
    Make(WC_EDIT, kEdit, 0, CRect(120, 40, 220, 60));
  }
  void TearDown() override { host.DestroyWindow(); }
  // The rectangle is in the host's client coordinates, and for a child window the menu argument
  // carries the control id. A failed ASSERT_NE leaves only this function, so the calling test
  // would run on.
  void Make(const char* cls, int id, DWORD style, const CRect& r) {
    ASSERT_NE(::CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.Width(), r.Height(),
                                host.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
              nullptr);
  }
  CWnd host;
  // Needed for the layout batch, which spans several calls; the static helpers are called on the
  // class instead.
  CDialogControlHelper helper;
};

}  // namespace

TEST_F(UtilitiesTest, ComboItemsKeepTheirDataInASortedBoxAndAClearedSelectionIsAccepted) {
  using H = CDialogControlHelper;
  HWND owner = host.m_hWnd;
  // The items are added out of alphabetical order and with different data values, so data that
  // failed to follow its text through the sorting would show up below.
  ASSERT_TRUE(H::AddComboString(owner, kCombo, "Zeta", 26));
  ASSERT_TRUE(H::AddComboString(owner, kCombo, "Alpha", 1));
  ASSERT_TRUE(H::AddComboString(owner, kCombo, "Mu", 13));
  EXPECT_FALSE(H::AddComboString(owner, kCombo, nullptr, 0));
  EXPECT_EQ(H::GetComboCount(owner, kCombo), 3);
  // A start index of -1 searches from the first item. The match takes the whole text, so "M" does
  // not find "Mu", though case is ignored.
  int mu = H::FindComboStringExact(owner, kCombo, -1, "Mu");
  ASSERT_EQ(mu, 1);  // sorted: Alpha, Mu, Zeta
  EXPECT_EQ(H::FindComboStringExact(owner, kCombo, -1, "mU"), 1);  // ignoring case
  EXPECT_EQ(H::FindComboStringExact(owner, kCombo, -1, "M"), -1);
  ASSERT_TRUE(H::SetComboSel(owner, kCombo, mu));
  EXPECT_EQ(H::GetComboSelData(owner, kCombo), 13u);
  CSafeString text;
  ASSERT_TRUE(H::GetComboSelText(owner, kCombo, text));
  EXPECT_STREQ(text, "Mu");
  ASSERT_TRUE(H::GetComboItemText(owner, kCombo, 2, text));
  EXPECT_STREQ(text, "Zeta");
  // Indexes run from 0 to 2 here, so reading item 7 and selecting item 9 must both be refused.
  EXPECT_FALSE(H::GetComboItemText(owner, kCombo, 7, text));
  EXPECT_FALSE(H::SetComboSel(owner, kCombo, 9));

  // CB_SETCURSEL answers CB_ERR for -1 even though it does clear the selection, so the helper has
  // to treat this index apart from a real failure such as 9 above.
  EXPECT_TRUE(H::SetComboSel(owner, kCombo, -1));
  EXPECT_EQ(H::GetComboSel(owner, kCombo), -1);
  // No selection reads as data 0, the same as an item stored with 0. Callers that use 0 as data
  // must ask GetComboSel to tell the two apart.
  EXPECT_EQ(H::GetComboSelData(owner, kCombo), 0u);
  EXPECT_FALSE(H::GetComboSelText(owner, kCombo, text));
  EXPECT_TRUE(H::SetComboItemHeight(owner, kCombo, 0, 18));
  EXPECT_EQ(::SendDlgItemMessageA(owner, kCombo, CB_GETITEMHEIGHT, 0, 0), 18);

  ASSERT_TRUE(H::ResetCombo(owner, kCombo));
  EXPECT_EQ(H::GetComboCount(owner, kCombo), 0);
  // A missing control.
  EXPECT_EQ(H::GetComboCount(owner, 999), -1);
  // Without a control the selection reads 0, not the -1 of a box with nothing selected. The count
  // is the query that tells them apart: it gives -1 here.
  EXPECT_EQ(H::GetComboSel(owner, 999), 0);
  EXPECT_FALSE(H::AddComboString(owner, 999, "x", 0));
  EXPECT_EQ(H::FindComboStringExact(owner, 999, -1, "x"), -1);
}

TEST_F(UtilitiesTest, ListBoxQueriesAnswerNoneWhenNothingIsSelected) {
  using H = CDialogControlHelper;
  EXPECT_EQ(H::GetListBoxSel(&host, kList), -1);
  EXPECT_EQ(H::GetListBoxSelData(&host, kList), 0u);
  // A null pointer means nothing is selected; an empty string is not used for that.
  EXPECT_EQ(H::GetListBoxSelTextCopy(&host, kList), nullptr);
  ASSERT_TRUE(H::AddListBoxString(&host, kList, "Green channel"));
  ASSERT_TRUE(H::AddListBoxString(&host, kList, "Red channel"));
  // Unlike the exact combo search, this one matches the beginning of an item: "Red" finds "Red
  // channel", at index 1 because it was added second.
  EXPECT_EQ(H::FindListBoxString(&host, kList, -1, "Red"), 1);
  EXPECT_EQ(H::FindListBoxString(&host, kList, -1, "Blue"), -1);
  ASSERT_TRUE(H::SetListBoxSel(&host, kList, 1));
  // The text comes back as an array the caller owns, so it must be released with delete[], which
  // this pointer type does.
  std::unique_ptr<char[]> copy(H::GetListBoxSelTextCopy(&host, kList));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy.get(), "Red channel");
  // An item is selected now, but it was added without data and so reads 0, just like the empty
  // selection above.
  EXPECT_EQ(H::GetListBoxSelData(&host, kList), 0u);
  ASSERT_TRUE(H::ResetListBox(&host, kList));
  EXPECT_EQ(H::GetListBoxSel(&host, kList), -1);
  EXPECT_FALSE(H::ResetListBox(&host, 999));
  EXPECT_EQ(H::GetListBoxSel(nullptr, kList), -1);
}

TEST_F(UtilitiesTest, ControlTextsAndRectanglesFailQuietlyForMissingControls) {
  using H = CDialogControlHelper;
  ASSERT_TRUE(H::SetControlText(&host, kEdit, "12.5"));
  CSafeString text;
  ASSERT_TRUE(H::GetControlText(&host, kEdit, text));
  EXPECT_STREQ(text, "12.5");
  // A null text is accepted and empties the field; it does not count as a failure.
  ASSERT_TRUE(H::SetControlText(&host, kEdit, nullptr));
  ASSERT_TRUE(H::GetControlText(&host, kEdit, text));
  EXPECT_STREQ(text, "");
  // The old content proves that a failed read empties the output string, so a caller ignoring the
  // result cannot go on with a stale text.
  text.Assign("old");
  EXPECT_FALSE(H::GetControlText(&host, 999, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(H::GetControlTextCopy(&host, 999), nullptr);

  // Starts out non-empty for the same reason: a failed query must leave an empty rectangle behind,
  // not the caller's old numbers.
  RECT r{1, 2, 3, 4};
  EXPECT_FALSE(H::GetControlRect(&host, 999, &r));
  EXPECT_TRUE(::IsRectEmpty(&r));
  ASSERT_TRUE(H::GetControlRect(&host, kEdit, &r));
  // The position is relative to the parent's client area, so it equals the 120, 40 given when the
  // edit field was created, wherever the host stands on the screen.
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(H::GetCheck(&host, 999), BST_UNCHECKED);
  EXPECT_EQ(H::GetTabSel(&host, 999), 0);
  EXPECT_FALSE(H::EnableControl(&host, 999, TRUE));
}

TEST_F(UtilitiesTest, MovesAndHidesInsideABatchTakeEffectWhenItEnds) {
  // From here until EndControlLayout, moves and visibility changes made through this same helper
  // object are only collected. The calls report success although nothing has changed on the screen
  // yet.
  helper.BeginControlLayout();
  ASSERT_TRUE(helper.MoveControl(&host, kEdit, RECT{10, 200, 60, 220}));
  ASSERT_TRUE(helper.OffsetControl(&host, kList, 0, 5));
  ASSERT_TRUE(helper.ShowControl(&host, kSlider, FALSE));
  RECT r;
  CDialogControlHelper::GetControlRect(&host, kEdit, &r);
  EXPECT_EQ(r.top, 40);  // not yet
  EXPECT_TRUE(CDialogControlHelper::IsControlVisible(&host, kSlider));
  EXPECT_TRUE(helper.EndControlLayout());
  CDialogControlHelper::GetControlRect(&host, kEdit, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right, 60);
  CDialogControlHelper::GetControlRect(&host, kList, &r);
  // The list started at top 30 and bottom 100: an offset of 5 gives top 35, and the height stays
  // at 100 - 30 = 70.
  EXPECT_EQ(r.top, 35);
  EXPECT_EQ(r.bottom - r.top, 70);
  EXPECT_FALSE(CDialogControlHelper::IsControlVisible(&host, kSlider));
  // The first end closed the batch, so a second one has nothing to apply and reports failure.
  EXPECT_FALSE(helper.EndControlLayout());  // none open
  // Outside a batch at once.
  ASSERT_TRUE(helper.EnableAndShowControl(&host, kSlider, TRUE));
  EXPECT_TRUE(CDialogControlHelper::IsControlVisible(&host, kSlider));
  EXPECT_TRUE(CDialogControlHelper::IsControlEnabled(&host, kSlider));
  ASSERT_TRUE(helper.EnableAndShowControl(&host, kSlider, FALSE));
  EXPECT_FALSE(CDialogControlHelper::IsControlEnabled(&host, kSlider));
}

TEST_F(UtilitiesTest, SlidersRunTheWayTheirRectangleIsLongAndHideWhenEmpty) {
  CWnd* slider = host.GetDlgItem(kSlider);
  struct Case {
    RECT rect;
    bool upright, visible;
  } cases[] = {{{0, 0, 20, 80}, true, true}, {{0, 0, 80, 20}, false, true}, {{5, 5, 5, 5}, false, false}};
  // The cases run in turn on one slider, so their order matters: the second must take off the
  // TBS_VERT that the first set, and the third must hide a slider that was visible until then.
  for (const Case& c : cases) {
    ASSERT_TRUE(CDialogControlHelper::PlaceSlider(slider, c.rect, TRUE));
    // 20 wide by 80 high turns the slider upright and 80 by 20 lays it flat. The empty rectangle
    // counts as lying.
    EXPECT_EQ((slider->GetStyle() & TBS_VERT) != 0, c.upright) << c.rect.right;
    EXPECT_EQ((slider->GetStyle() & WS_VISIBLE) != 0, c.visible) << c.rect.right;
  }
  EXPECT_FALSE(CDialogControlHelper::PlaceSlider(nullptr, RECT{0, 0, 20, 80}, TRUE));
}

TEST_F(UtilitiesTest, ComboBoxesAreDroppedBelowTheirPlaceForTheirItems) {
  HWND owner = host.m_hWnd;
  for (const char* item : {"a", "b", "c"}) CDialogControlHelper::AddComboString(owner, kCombo, item, 0);
  RECT c{};
  // The line height depends on the font in use, so it is measured from a box of one character and
  // not written as a fixed number.
  ASSERT_TRUE(CDialogControlHelper::MeasureCharBox(host.GetDlgItem(kCombo), 1, 1, &c));
  const int charHeight = c.bottom - 2;  // one line: height + 1, plus 1
  ASSERT_TRUE(CDialogControlHelper::PlaceComboBox(host.GetDlgItem(kCombo), RECT{10, 10, 110, 30}));
  RECT r;
  CDialogControlHelper::GetControlRect(&host, kCombo, &r);
  // The box is set one pixel below the requested top: 10 becomes 11.
  EXPECT_EQ(r.top, 11);
  // The field keeps its height; the height given is the dropped-down box's.
  RECT dropped{};
  ASSERT_TRUE(::SendMessageA(host.GetDlgItem(kCombo)->m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
  EXPECT_LT(r.bottom - r.top, dropped.bottom - dropped.top);
  // The requested height 30 - 10 = 20 is extended by one line for each of the three items, plus 4.
  // With lines of 13 pixels that would make 20 + 39 + 4 = 63.
  EXPECT_EQ(dropped.bottom - dropped.top, 20 + 3 * charHeight + 4);
}

TEST(DialogControlMeasures, DefaultsAndLargestRectangles) {
  RECT spin, upright, lying;
  CDialogControlHelper::GetDefaultSpinRect(&spin);
  CDialogControlHelper::GetDefaultSliderRects(&upright, &lying);
  EXPECT_EQ(spin.right, 18);
  EXPECT_EQ(spin.bottom, 30);
  EXPECT_EQ(upright.right, 27);
  EXPECT_EQ(upright.bottom, 100);
  EXPECT_EQ(lying.right, 100);
  EXPECT_EQ(lying.bottom, 27);
  CDialogControlHelper::GetDefaultSliderRects(nullptr, &lying);  // either may be null
  RECT a{0, 0, 10, 40}, b{5, 5, 35, 15};
  // The rectangles are 10 by 40 and 30 by 10, so the widest and the highest differ: width and
  // height are each looked up over the whole list, not taken from one winning rectangle.
  EXPECT_EQ(CDialogControlHelper::MaxRectWidth({&a, &b}), 30);
  EXPECT_EQ(CDialogControlHelper::MaxRectHeight({&a, &b}), 40);
  // b is never reached, so the answer is a's width of 10 and not 30. An empty list gives 0.
  EXPECT_EQ(CDialogControlHelper::MaxRectWidth({&a, nullptr, &b}), 10);  // the scan stops at null
  EXPECT_EQ(CDialogControlHelper::MaxRectWidth({}), 0);
}

// The cases are one normal monitor, one reported as 2560 wide that is really a pair, and two
// reported separately. The wide one is halved, 2560 / 2 = 1280, so all three give the same area.
// The height is the full 1024, not the work area's 1000.
TEST(DialogControlScreen, OneDisplaySpanningTwoMonitorsCountsAsItsLeftHalf) {
  struct Case {
    std::vector<yrel::platform::MonitorRect> monitors;
    LONG width, height;
  } cases[] = {
      {{{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 1000}}}, 1280, 1024},
      {{{RECT{0, 0, 2560, 1024}, RECT{0, 0, 2560, 1000}}}, 1280, 1024},
      {{{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 1000}}, {RECT{1280, 0, 2560, 1024}, RECT{1280, 0, 2560, 1000}}},
       1280, 1024},
  };
  for (const Case& c : cases) {
    yrel::platform::SetDisplayMonitors(c.monitors);
    RECT area{};
    CDialogControlHelper::GetScreenArea(nullptr, &area);
    EXPECT_EQ(area.right, c.width) << c.monitors.size();
    EXPECT_EQ(area.bottom, c.height) << c.monitors.size();
  }
  // The monitor list is shared state outside this test, so it is emptied again. The loop uses
  // EXPECT and not ASSERT, so a failed case cannot skip this.
  yrel::platform::SetDisplayMonitors({});
}

TEST_F(UtilitiesTest, CommandsAreForwardedOnlyForTheIdsTheHelperRegistered) {
  Recorder notify;
  ASSERT_TRUE(notify.CreateEx(0, nullptr, "notify", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  CDialogBarControlHelper bar(&host);
  CWnd* source = host.GetDlgItem(kEdit);
  EXPECT_FALSE(bar.ForwardCommand(source, kEdit, EN_CHANGE, FALSE));  // no notification window yet
  bar.SetNotifyWindow(&notify);
  // The last argument asks for the id to be looked up in the helper's list. The edit field was
  // made by the fixture and not by the helper, so it is refused.
  EXPECT_FALSE(bar.ForwardCommand(source, kEdit, EN_CHANGE, TRUE));
  // Id 0 is refused even when the list is not consulted.
  EXPECT_FALSE(bar.ForwardCommand(source, 0, EN_CHANGE, FALSE));
  // Creating the box through the helper also registers its id, which is what lets the checked
  // forward below succeed.
  CButton* check = bar.CreateCheckBox(nullptr, kButton, 0, 0, 0);
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->GetStyle() & WS_VISIBLE);
  // The low four bits of a button's style hold its kind, so they are compared as a number and not
  // tested as single flags.
  EXPECT_EQ(check->GetStyle() & 0xF, static_cast<DWORD>(BS_AUTOCHECKBOX));
  EXPECT_TRUE(bar.ForwardCommand(check, kButton, BN_CLICKED, TRUE));
  Pump();
  ASSERT_EQ(notify.commands.size(), 1u);
  EXPECT_EQ(notify.commands[0], std::make_pair(kButton, static_cast<int>(BN_CLICKED)));
  EXPECT_EQ(notify.lastSource, check->m_hWnd);
  // Not listed, but forwarded when the list is not asked.
  EXPECT_TRUE(bar.ForwardCommand(source, kEdit, EN_CHANGE, FALSE));
  Pump();
  EXPECT_EQ(notify.commands.size(), 2u);
  // The caller owns the returned button: its window is destroyed first, then the object is
  // deleted.
  check->DestroyWindow();
  delete check;
  notify.DestroyWindow();
}

TEST_F(UtilitiesTest, TextMeasuresAddTheirMarginsToTheTextsExtent) {
  CWnd* edit = host.GetDlgItem(kEdit);
  RECT plain{}, measured{};
  // The bare extent of the text is the base for the sums below, because font sizes differ between
  // systems and only the margins are fixed.
  ASSERT_TRUE(MeasureTextInWindow("Zoom factor", edit, &plain, nullptr, 0));
  ASSERT_TRUE(CDialogControlHelper::MeasureText(edit, "Zoom factor", &measured));
  EXPECT_EQ(measured.right, plain.right + 4);
  EXPECT_EQ(measured.bottom, plain.bottom + 4);

  Make(WC_BUTTON, kButton, BS_AUTOCHECKBOX, CRect(5, 120, 105, 140));
  CWnd* check = host.GetDlgItem(kButton);
  RECT box{};
  ASSERT_TRUE(CDialogControlHelper::MeasureCheckBox(check, nullptr, &box));  // its own text is empty
  EXPECT_EQ(box.right, 15);
  EXPECT_EQ(box.bottom, 15);
  ASSERT_TRUE(CDialogControlHelper::MeasureCheckBox(check, "Zoom factor", &box));
  // The text's width gets 20 added for the box and gap. The height is whichever is larger, text or
  // the 15 pixel box, so a small font cannot cut the box off.
  EXPECT_EQ(box.right, plain.right + 20);
  EXPECT_EQ(box.bottom, std::max<LONG>(plain.bottom, 15));

  HWND owner = host.m_hWnd;
  CDialogControlHelper::AddComboString(owner, kCombo, "a", 0);
  CDialogControlHelper::AddComboString(owner, kCombo, "Zoom factor", 0);
  RECT combo{};
  // The width must fit the widest of the items and the text passed in. "Zoom factor" is wider than
  // "a" and "x", so it decides the result, with 28 added across and 9 down.
  ASSERT_TRUE(CDialogControlHelper::MeasureComboWidth(host.GetDlgItem(kCombo), "x", &combo));
  RECT item{};
  MeasureTextInWindow("Zoom factor", host.GetDlgItem(kCombo), &item, nullptr, 0);
  EXPECT_EQ(combo.right, item.right + 28);
  EXPECT_EQ(combo.bottom, item.bottom + 9);
  EXPECT_FALSE(CDialogControlHelper::MeasureText(nullptr, "x", &measured));
}

TEST_F(UtilitiesTest, CentredTextsClearTheirRectangleOnTheButtonFace) {
  // The host is created hidden, and a hidden window's device context is clipped to nothing. It
  // must be shown before pixels can be drawn or read back.
  host.ShowWindow(SW_SHOW);
  RECT r{200, 150, 260, 170};
  // Left and right are both 5, so there is no area to paint and the call reports failure.
  EXPECT_FALSE(CDialogControlHelper::PaintCenteredText(&host, "x", RECT{5, 5, 5, 20}));
  ASSERT_TRUE(CDialogControlHelper::PaintCenteredText(&host, "", r));
  HDC hdc = ::GetDC(host.m_hWnd);
  // The empty text still clears its rectangle. The samples lie one pixel inside two opposite
  // corners: 200 + 1, 150 + 1 and 260 - 2, 170 - 2.
  EXPECT_EQ(::GetPixel(hdc, 201, 151), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(::GetPixel(hdc, 258, 168), ::GetSysColor(COLOR_BTNFACE));
  ::ReleaseDC(host.m_hWnd, hdc);
  ASSERT_TRUE(CDialogControlHelper::PaintCenteredResourceText(&host, 4051, r));  // "Scanning"
  hdc = ::GetDC(host.m_hWnd);
  bool black = false;
  // Where the glyphs fall depends on the font, so the whole rectangle is searched for at least one
  // black pixel. The corner checked afterwards must still have the face colour.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) black |= ::GetPixel(hdc, x, y) == RGB(0, 0, 0);
  EXPECT_TRUE(black);
  EXPECT_EQ(::GetPixel(hdc, 201, 151), ::GetSysColor(COLOR_BTNFACE));
  ::ReleaseDC(host.m_hWnd, hdc);
}

TEST_F(UtilitiesTest, OwnerDrawnButtonsShowFocusAndPressedState) {
  Make(WC_BUTTON, kButton, BS_OWNERDRAW, CRect(5, 120, 65, 150));
  HWND button = ::GetDlgItem(host.m_hWnd, kButton);
  ::SetWindowTextA(button, "Go");
  // Draws the button into a fresh 60 by 30 canvas for one combination of states, so nothing is
  // left over from the previous drawing. It checks with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  auto corner = [&](BOOL focus, BOOL pressed) {
    DibCanvas canvas(60, 30);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = kButton;
    item.hwndItem = button;
    item.hDC = canvas.Dc();
    item.rcItem = RECT{0, 0, 60, 30};
    item.itemState = (focus ? ODS_FOCUS : 0) | (pressed ? ODS_SELECTED : 0);
    EXPECT_TRUE(CDialogControlHelper::DrawButtonItem(&item, 0, nullptr, 0));
    return std::make_pair(canvas.At(0, 0), canvas.At(30, 2));
  };
  EXPECT_EQ(corner(TRUE, FALSE).first, RGB(0, 0, 0));  // the focus frame
  EXPECT_NE(corner(FALSE, FALSE).first, RGB(0, 0, 0));
  EXPECT_NE(corner(FALSE, FALSE).first, corner(FALSE, TRUE).first);  // raised and sunken edges
  EXPECT_FALSE(CDialogControlHelper::DrawButtonItem(nullptr, 0, nullptr, 0));
  CDialogControlHelper helper;
  // This form finds the button from its owner window and id and needs no draw item, so an unknown
  // id is a failure.
  EXPECT_TRUE(helper.DrawButton(host.m_hWnd, kButton, 0, nullptr, 0, FALSE));
  EXPECT_FALSE(helper.DrawButton(host.m_hWnd, 999, 0, nullptr, 0, FALSE));
}

namespace {

// A parent that records the mouse messages it gets.
class MouseParent : public CWnd {
 public:
  std::vector<std::pair<UINT, POINT>> seen;
  // Looks at the message before the normal handling and then passes it on, so recording does not
  // change how the parent behaves.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN ||
        message == WM_RBUTTONUP || message == WM_MOUSEMOVE)
      seen.emplace_back(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

TEST(MouseForwardButton, PassesItsMouseMessagesToTheParentInTheParentsCoordinates) {
  MouseParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  HWND button = ::CreateWindowExA(0, WC_BUTTON, "Pick", WS_CHILD | WS_VISIBLE, 40, 30, 60, 20, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButton)), nullptr, nullptr);
  CMouseForwardButton forward;
  // Messages go through the forwarding class only after this call, so the subclassing has to come
  // before the first message is sent.
  ASSERT_TRUE(forward.SubclassDlgItem(kButton, &parent));
  const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
  // SendMessage returns after the message is handled, so no pumping is needed. The button stands
  // at 40, 30 in its parent, so the point 5, 7 must arrive as 45, 37.
  for (UINT m : messages) ::SendMessageA(button, m, 0, MAKELPARAM(5, 7));
  ::SendMessageA(button, WM_KEYDOWN, 'A', 0);  // not a mouse message: stays with the button
  ASSERT_EQ(parent.seen.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(parent.seen[i].first, messages[i]);
    EXPECT_EQ(parent.seen[i].second.x, 45);
    EXPECT_EQ(parent.seen[i].second.y, 37);
  }
  ::DestroyWindow(button);
  parent.DestroyWindow();
}

namespace DialogWindowFrames {
namespace {

TEST_F(UtilitiesTest, AWindowsFrameHasItsLightAndShadowEdgesByItsSinking) {
  host.ShowWindow(SW_SHOW);
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  struct Case {
    RECT rect;
    BOOL sunken;
    COLORREF topLeft, bottomRight;
  };
  // Both cases use the same rectangle with the two edge colours swapped: raised has light at the
  // top left, sunken has shadow there.
  const Case cases[] = {{RECT{250, 100, 300, 140}, FALSE, light, shadow}, {RECT{250, 100, 300, 140}, TRUE, shadow, light}};
  for (const Case& c : cases) {
    // Blue is painted again for each case, so a pixel that is still blue was not touched by the
    // frame.
    HDC hdc = ::GetDC(host.m_hWnd);
    ::FillRectFast(hdc, RECT{240, 90, 310, 150}, RGB(0, 0, 255));
    ASSERT_TRUE(DrawFrame3D(host.m_hWnd, c.rect, c.sunken));
    EXPECT_EQ(::GetPixel(hdc, 250, 120), c.topLeft) << c.sunken;   // left edge
    EXPECT_EQ(::GetPixel(hdc, 275, 100), c.topLeft) << c.sunken;   // top edge
    // The right and bottom of a RECT lie just outside it, so for 300 and 140 the last edge pixels
    // are at 299 and 139.
    EXPECT_EQ(::GetPixel(hdc, 299, 120), c.bottomRight) << c.sunken;  // right edge
    EXPECT_EQ(::GetPixel(hdc, 275, 139), c.bottomRight) << c.sunken;  // bottom edge
    EXPECT_EQ(::GetPixel(hdc, 275, 120), RGB(0, 0, 255)) << "the inside is left alone";
    EXPECT_EQ(::GetPixel(hdc, 300, 120), RGB(0, 0, 255)) << "the right end is outside";
    ::ReleaseDC(host.m_hWnd, hdc);
  }
  HDC hdc = ::GetDC(host.m_hWnd);
  ::FillRectFast(hdc, RECT{240, 90, 310, 150}, RGB(0, 0, 255));
  ::ReleaseDC(host.m_hWnd, hdc);
  EXPECT_TRUE(DrawFrame3D(host.m_hWnd, RECT{260, 110, 260, 130}, TRUE)) << "empty: nothing to draw";
  // Emptiness is decided before the window is looked at: a null window is fine with an empty
  // rectangle but fails below with one of 5 by 5.
  EXPECT_TRUE(DrawFrame3D(nullptr, RECT{0, 0, 0, 0}, FALSE));
  hdc = ::GetDC(host.m_hWnd);
  EXPECT_EQ(::GetPixel(hdc, 260, 120), RGB(0, 0, 255));
  ::ReleaseDC(host.m_hWnd, hdc);
  EXPECT_FALSE(DrawFrame3D(nullptr, RECT{0, 0, 5, 5}, FALSE));
}

TEST_F(UtilitiesTest, AControlsFontIsSentToTheControlOnly) {
  // A control does not take over a font sent to it, so the test keeps ownership. At the end it
  // takes the font off the edit field before deleting it, or the field would hold a dead handle.
  HFONT font = ::CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  ASSERT_NE(font, nullptr);
  // The neighbouring list box is the control sample: its font must be the same afterwards.
  const HFONT before = reinterpret_cast<HFONT>(::SendMessageA(::GetDlgItem(host.m_hWnd, kList), WM_GETFONT, 0, 0));
  struct Case {
    HWND window;
    int id;
    BOOL result;
  };
  for (const Case& c : {Case{host.m_hWnd, kEdit, TRUE}, Case{host.m_hWnd, 999, FALSE}, Case{nullptr, kEdit, FALSE}})
    EXPECT_EQ(CDialogControlHelper::SetDlgItemFont(c.window, c.id, font), c.result) << c.id;
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(::GetDlgItem(host.m_hWnd, kEdit), WM_GETFONT, 0, 0)), font);
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(::GetDlgItem(host.m_hWnd, kList), WM_GETFONT, 0, 0)), before);
  ::SendMessageA(::GetDlgItem(host.m_hWnd, kEdit), WM_SETFONT, 0, FALSE);
  ::DeleteObject(font);
}

}  // namespace
}  // namespace DialogWindowFrames

namespace DialogFrameworkIdSets {
namespace {

TEST(DialogFrameworkIds, EachModuleAnswersItsOwnSetAndAnyOtherTheDataServers) {
  // Two stand-in module handles; only their identity matters here.
  static const char first = 0, second = 0;
  // The addresses are only compared, never used as modules. Static storage keeps them distinct for
  // the whole run, so the set left registered under the first cannot match another module later.
  HINSTANCE a = reinterpret_cast<HINSTANCE>(const_cast<char*>(&first));
  HINSTANCE b = reinterpret_cast<HINSTANCE>(const_cast<char*>(&second));
  RegisterDialogFrameworkIds(a, {1, 2, 3, 4});
  // The set is replaced as a whole: the lookup below gives 11 to 14 and none of 1 to 4.
  RegisterDialogFrameworkIds(a, {11, 12, 13, 14});  // again: the new set
  RegisterDialogFrameworkIds(nullptr, {21, 22, 23, 24});  // no module: ignored
  struct Case {
    HINSTANCE module;
    UINT icon, bar, unparsable, outOfRange;
  };
  // The second handle was never registered and the third is null. Both get the default set, so the
  // 21 to 24 passed with a null module must not appear.
  for (const Case& c : {Case{a, 11, 12, 13, 14}, Case{b, kProgramIcon, kDialogBarTemplate, 3716, 3267},
                        Case{nullptr, kProgramIcon, kDialogBarTemplate, 3716, 3267}}) {
    const DialogFrameworkIds ids = DialogFrameworkIdsOf(c.module);
    EXPECT_EQ(ids.icon, c.icon);
    EXPECT_EQ(ids.barTemplate, c.bar);
    EXPECT_EQ(ids.unparsable, c.unparsable);
    EXPECT_EQ(ids.outOfRange, c.outOfRange);
  }
  HINSTANCE iconModule = nullptr;
  {
    // Makes the module current for resource lookups until the closing brace. The same query after
    // it therefore falls back to the defaults.
    CAfxResourceScope scope(a);
    EXPECT_EQ(CurrentDialogFrameworkIds(&iconModule).icon, 11u);
    EXPECT_EQ(iconModule, a) << "a registered module's icon is its own";
  }
  EXPECT_EQ(CurrentDialogFrameworkIds(&iconModule).icon, kProgramIcon);
  EXPECT_EQ(iconModule, ::GetModuleHandleA(nullptr)) << "the data server's icon is the program's";
}

}  // namespace
}  // namespace DialogFrameworkIdSets

namespace DialogComboTexts {
namespace {

TEST_F(UtilitiesTest, ATextAloneIsAddedToTheComboOnlyWhenTheBoxAnswers) {
  struct Case {
    int id;
    const char* text;
    BOOL result;
    int countAfter;
  };
  // The counts build up over the loop: 1, then 2, and still 2 after the unknown control and the
  // null text. The count is read from the real box even for id 999.
  for (const Case& c : {Case{kCombo, "Beta", TRUE, 1}, Case{kCombo, "Alpha", TRUE, 2}, Case{999, "Gamma", FALSE, 2},
                        Case{kCombo, nullptr, FALSE, 2}}) {
    EXPECT_EQ(CDialogControlHelper::AddComboString(host.m_hWnd, c.id, c.text), c.result) << c.id;
    EXPECT_EQ(CDialogControlHelper::GetComboCount(host.m_hWnd, kCombo), c.countAfter) << (c.text ? c.text : "null");
  }
  CSafeString first;
  ASSERT_TRUE(CDialogControlHelper::GetComboItemText(host.m_hWnd, kCombo, 0, first));
  EXPECT_STREQ(first, "Alpha") << "the sorted box places it";
  // Adding a text without a data argument stores 0 for the item.
  EXPECT_EQ(::SendMessageA(::GetDlgItem(host.m_hWnd, kCombo), CB_GETITEMDATA, 0, 0), 0);
}

}  // namespace
}  // namespace DialogComboTexts
