/*
 * Drives the toolbar control through its own calls and through mouse messages, while an owner
 * frame records the commands it receives. Make builds a strip, Inside and Click turn button ids
 * into client positions, and Commands runs the queue and takes what has arrived, so a test can
 * tell at which step a command was posted. Popup tests send messages straight to the popup window.
 * The tests near the end draw faces and swatches onto memory canvases and compare single pixels.
 */
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "dataserver/toolbars/controls/ToolbarButtonFace.h"
#include "dataserver/toolbars/testing/ButtonImages.h"
#include "interfaces/dataserver/ToolbarButtonQuery.h"
#include "platform/afx/Afx.h"
#include "platform/win/Resources.h"

namespace {

constexpr int kA = 4101, kB = 4102, kC = 4103, kD = 4104, kE = 4105, kToggle = 4106, kPlain = 4107;
// Module strings: 4128 has a tip after its line break, 4057 ("Ready") none.
constexpr int kZoomTip = 4128, kNoTip = 4057, kTextString = 4057, kPopupButton = 4120, kColorButton = 4121;

// Records the commands that reach it: id, code and the sending window.
class OwnerFrame : public CFrameWnd {
 public:
  struct Command {
    int id, code;
    HWND from;
  };
  std::vector<Command> commands;
  // The low word holds the button id and the high word the notification code, which is 0 for
  // toolbar clicks. TRUE ends the routing here.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return TRUE;
  }
};

class ToolbarControlTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    owner = new OwnerFrame;
    ASSERT_TRUE(owner->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 420, 320}));
  }
  void TearDown() override {
    // The strip is destroyed before the owner window that contains it. The IsWindow test covers a
    // SetUp that failed before the window existed; the frame object frees itself when its window
    // goes.
    control.reset();
    if (owner && ::IsWindow(owner->m_hWnd)) owner->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Replaces the fixture's control, which destroys the one made before, so a reference from an
  // earlier call must not be used afterwards. The default rectangle is just 10 x 10; tests that
  // click call SetLayout and MoveTo first.
  CKqvToolbarControl& Make(std::vector<CKqvToolbarControl::ButtonSpec> specs, RECT rect = RECT{0, 0, 10, 10}) {
    control = std::make_unique<CKqvToolbarControl>();
    EXPECT_TRUE(control->CreateInWindow(owner, &rect, static_cast<int>(specs.size()), specs.data()));
    return *control;
  }
  // Posted commands reach the owner only when the queue runs.
  std::vector<OwnerFrame::Command> Commands() {
    Pump();
    auto got = owner->commands;
    owner->commands.clear();
    return got;
  }
  // The middle of a button in client coordinates. A hidden button has an empty rectangle and would
  // give 0,0, which may belong to another button.
  POINT Inside(int id) {
    RECT r{};
    control->GetButtonRectById(id, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Sent rather than posted, so the control has handled the message when the call returns; only
  // the commands it posts wait for the queue.
  void Mouse(UINT message, POINT p) { control->SendMessage(message, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
  void Click(int id) {
    Mouse(WM_LBUTTONDOWN, Inside(id));
    Mouse(WM_LBUTTONUP, Inside(id));
  }

  OwnerFrame* owner = nullptr;
  std::unique_ptr<CKqvToolbarControl> control;
};

constexpr int kRadio = kButtonRadio, kToggleStyle = kButtonToggle, kSep = kButtonSeparator, kOn = kButtonEnabled;

// The shared strip by index: A, B and C are radio members at 0 to 2, the separator is 3, D and E
// are radio members at 4 and 5, the toggle is 6 and the plain button 7. A and E start down, one in
// each group.
std::vector<CKqvToolbarControl::ButtonSpec> Groups() {
  return {{kA, 0, 0, kRadio, kOn | kButtonDown}, {kB, 0, 0, kRadio, kOn}, {kC, 0, 0, kRadio, kOn},
          {0, 0, 0, kSep, kOn},                  {kD, 0, 0, kRadio, kOn}, {kE, 0, 0, kRadio, kOn | kButtonDown},
          {kToggle, 0, 0, kToggleStyle, kOn},    {kPlain, 0, 0, 0, kOn}};
}

}  // namespace

TEST_F(ToolbarControlTest, ButtonsMeasureImageAndTextPlusSeven) {
  CKqvToolbarControl& c = Make({{0, 0, 0, kSep, kOn}});
  RECT none{};
  ASSERT_TRUE(c.AddButtonFromHandle(kA, MakeTestImage(kA), nullptr, 0, kOn));
  ASSERT_TRUE(c.AddButtonFromHandle(kB, nullptr, "One", 0, kOn));
  ASSERT_TRUE(c.AddButtonFromHandle(kC, nullptr, "One\nTwo", 0, kOn));
  const SIZE separator = c.GetButton(0)->GetNaturalSize(), image = c.GetButton(1)->GetNaturalSize();
  // A separator measures the bare 7 that the other buttons add to their content.
  EXPECT_EQ(separator.cx, 7);
  EXPECT_EQ(separator.cy, 7);
  EXPECT_EQ(image.cx, kTestImageWidth + 7);
  EXPECT_EQ(image.cy, kTestImageHeight + 7);
  const SIZE one = c.GetButton(2)->GetNaturalSize(), two = c.GetButton(3)->GetNaturalSize();
  EXPECT_GT(one.cx, 7);
  // The fixed 7 is taken off on both sides, since the text height alone doubles.
  EXPECT_EQ(two.cy - 7, 2 * (one.cy - 7)) << "a line break is measured on two lines";
  // A changed text is measured anew.
  ASSERT_TRUE(c.SetButtonText(kB, "One\nTwo\nThree"));
  EXPECT_EQ(c.GetButton(2)->GetNaturalSize().cy - 7, 3 * (one.cy - 7));
  // A missing resource adds nothing.
  EXPECT_FALSE(c.AddButton(kD, 0, 4999, 0, kOn));
  EXPECT_FALSE(c.AddButton(kD, 4998, 0, 0, kOn));
  EXPECT_EQ(c.GetButtonCount(), 4);
  ASSERT_TRUE(c.AddButton(kD, 0, kTextString, 0, kOn));
  EXPECT_EQ(c.GetButton(4)->GetText(), "Ready");
  c.RemoveAllButtons();
  ASSERT_TRUE(c.CalcSize(&none));
  EXPECT_TRUE(IsRectEmpty(&none)) << "no buttons need an empty rectangle";
}

TEST_F(ToolbarControlTest, RadioGroupsTogglesAndPlainButtons) {
  CKqvToolbarControl& c = Make(Groups());
  struct Step {
    const char* what;
    std::function<BOOL()> act;
    BOOL result;
    std::vector<int> down;  // ids down afterwards
  };
  // The steps share one strip and run in order, each starting from the state the one before left
  // behind. At the start A and E are down.
  const std::vector<Step> steps = {
      {"pressing B releases A", [&] { return c.PressButton(kB, TRUE); }, TRUE, {kB, kE}},
      {"pressing a down member again succeeds at once", [&] { return c.PressButton(kB, TRUE); }, TRUE, {kB, kE}},
      {"a separator bounds the group", [&] { return c.PressButton(kD, TRUE); }, TRUE, {kB, kD}},
      {"a radio member can be released", [&] { return c.PressButton(kD, FALSE); }, TRUE, {kB}},
      {"a toggle goes down", [&] { return c.PressButton(kToggle, TRUE); }, TRUE, {kB, kToggle}},
      {"and up", [&] { return c.PressButton(kToggle, FALSE); }, TRUE, {kB}},
      {"a plain button cannot be pressed", [&] { return c.PressButton(kPlain, TRUE); }, FALSE, {kB}},
      {"an unknown id fails", [&] { return c.PressButton(9999, TRUE); }, FALSE, {kB}},
      {"a plain button by index fails", [&] { return c.PressButtonAt(7, TRUE); }, FALSE, {kB}},
      {"releasing the radio members keeps the toggle", [&] {
         // The toggle is pressed inside this step so that it stands beside B, a radio member that
         // is down; afterwards the toggle must be the one left.
         c.PressButton(kToggle, TRUE);
         c.ReleaseRadioButtons();
         return TRUE;
       }, TRUE, {kToggle}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.act(), s.result);
    // All seven ids are checked after each step, so an unwanted change elsewhere in the strip
    // shows up too.
    for (int id : {kA, kB, kC, kD, kE, kToggle, kPlain}) {
      const bool wanted = std::find(s.down.begin(), s.down.end(), id) != s.down.end();
      EXPECT_EQ(c.IsButtonDown(id) != FALSE, wanted) << "button " << id;
    }
  }
  c.ReleaseAllButtons();
  // GetDownFlag reads the stored flag itself, whether or not the button is enabled.
  EXPECT_FALSE(c.GetDownFlag(kToggle));
}

TEST_F(ToolbarControlTest, GroupQueriesStopAtSeparatorsAndOtherStyles) {
  CKqvToolbarControl& c = Make(Groups());
  // From C the scan passes B and reaches A before it meets any separator, so the group is
  // answered.
  EXPECT_EQ(c.GetGroupDownId(kC), kA);
  EXPECT_EQ(c.GetGroupDownIndex(kB), 0);
  EXPECT_EQ(c.GetGroupDownId(kD), kE) << "scanning right finds E";
  // The two queries treat D differently: by id the separator on its left does not hide E on its
  // right, but by index it ends the search.
  EXPECT_EQ(c.GetGroupDownIndex(kD), -1) << "a separator met by index answers none";
  // With A up no member of the first group is down. The id query then answers 0 and the index
  // query -1, their values for none.
  ASSERT_TRUE(c.PressButton(kA, FALSE));
  EXPECT_EQ(c.GetGroupDownId(kB), 0) << "the separator to the right of C fails the query";
  EXPECT_EQ(c.GetGroupDownIndex(kB), -1);
}

TEST_F(ToolbarControlTest, PressingByIndexNextToASeparatorChangesNothing) {
  CKqvToolbarControl& c = Make(Groups());
  // D's group meets the separator on its left: the press fails before E is released.
  EXPECT_FALSE(c.PressButtonAt(4, TRUE));
  EXPECT_TRUE(c.IsButtonDown(kE));
  EXPECT_FALSE(c.IsButtonDown(kD));
  EXPECT_FALSE(c.PressButtonAt(2, TRUE)) << "C's group meets the separator on its right";
  EXPECT_TRUE(c.IsButtonDown(kA));
  EXPECT_FALSE(c.IsButtonDown(kC));
  EXPECT_FALSE(c.PressButtonAt(3, TRUE)) << "a separator itself";
  EXPECT_FALSE(c.PressButtonAt(99, TRUE));
  // A group bounded by another style and the end is pressed by index.
  CKqvToolbarControl& other = Make({{kPlain, 0, 0, 0, kOn}, {kA, 0, 0, kRadio, kOn | kButtonDown}, {kB, 0, 0, kRadio, kOn}});
  // The first control is gone since the second Make. Here a plain button bounds the group on the
  // left and the end of the strip on the right, so no separator blocks the press and A is released
  // for B.
  EXPECT_TRUE(other.PressButtonAt(2, TRUE));
  EXPECT_TRUE(other.IsButtonDown(kB));
  EXPECT_FALSE(other.IsButtonDown(kA));
  // The index query counts over the whole strip: the plain button is 0, A is 1, B is 2.
  EXPECT_EQ(other.GetGroupDownIndex(kA), 2);
}

TEST_F(ToolbarControlTest, HiddenAndDisabledButtons) {
  CKqvToolbarControl& c = Make({{kA, 0, 0, kToggleStyle, kOn | kButtonDown}, {kB, 0, 0, 0, kOn}, {kC, 0, 0, 0, kOn}});
  ASSERT_TRUE(c.AddButtonFromHandle(kD, MakeTestImage(kD), nullptr, 0, kOn));
  // One column, in an area tall enough to give each of the four buttons a place to click.
  c.SetLayout(0, 1, TRUE);
  c.MoveTo(RECT{0, 0, 40, 200}, TRUE);
  EXPECT_EQ(c.GetVisibleCount(), 4);
  EXPECT_TRUE(c.ShowButton(kB, FALSE, TRUE));
  // The result tells whether the visibility changed, not whether the button exists.
  EXPECT_FALSE(c.ShowButton(kB, FALSE, TRUE)) << "no change reports 0";
  RECT r{};
  c.GetButtonRectById(kB, &r);
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_EQ(c.GetVisibleCount(), 3);
  // B still has its enabled flag, but a hidden button cannot be used and so does not count as
  // enabled.
  EXPECT_FALSE(c.IsButtonEnabled(kB));
  // C has moved up into B's place; Inside asks for its rectangle anew, so the click still finds
  // it.
  Click(kC);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_TRUE(c.EnableButton(kA, FALSE));
  EXPECT_FALSE(c.IsButtonDown(kA)) << "a disabled button reports not down";
  // Disabling hides the down state from IsButtonDown but keeps the flag, so it is there again once
  // the button is enabled.
  EXPECT_TRUE(c.GetDownFlag(kA));
  Click(kA);
  EXPECT_TRUE(Commands().empty()) << "a disabled button ignores the mouse";
  // A is a toggle, so a click that got through would have lifted it; the flag still being set
  // shows that the press was ignored.
  EXPECT_TRUE(c.GetDownFlag(kA));
  EXPECT_TRUE(c.ShowButton(kB, TRUE, TRUE));
  c.GetButtonRectById(kB, &r);
  EXPECT_FALSE(IsRectEmpty(&r));
  EXPECT_FALSE(c.EnableButton(9999, TRUE));
}

TEST_F(ToolbarControlTest, ShowingAButtonRepaintsEverythingOrOnlyWhatChanged) {
  const struct {
    const char* name;
    BOOL changedOnly;
    int command;  // hidden, then shown again
    bool part;    // only a part of the toolbar changes
  } cases[] = {{"all buttons", FALSE, kD, true},
               {"the last button and the one that takes its room", TRUE, kD, true},
               {"the first and every button it moves", TRUE, kA, false}};
  const int ids[] = {kA, kB, kC, kD};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a fresh strip of four equal buttons, so no state carries over from the
    // case before.
    CKqvToolbarControl& t = Make({{kA, 0, 0, 0, kOn}, {kB, 0, 0, 0, kOn}, {kC, 0, 0, 0, kOn}, {kD, 0, 0, 0, kOn}});
    t.SetRepaintChangedOnly(c.changedOnly);
    t.SetLayout(0, 1, TRUE);
    // Room for two and a half buttons: the column is not stretched.
    RECT need{};
    t.CalcSize(&need);
    // Four equal buttons need the full height, so 5/8 of it holds 4 * 5 / 8 = 2.5 of them. With
    // spare room the remaining buttons would stretch when one is hidden, and every rectangle would
    // change.
    t.MoveTo(RECT{0, 0, need.right, need.bottom * 5 / 8}, TRUE);
    RECT client{}, before[4]{}, after[4]{};
    t.GetClientRect(&client);
    for (int i = 0; i < 4; ++i) t.GetButtonRectById(ids[i], &before[i]);
    ::ValidateRect(t.m_hWnd, nullptr);
    ASSERT_TRUE(t.ShowButton(c.command, FALSE, TRUE));
    RECT changed{};
    // Builds the area that should be repainted: old and new rectangles of the buttons that moved,
    // appeared or vanished. Empty ones are skipped, since a hidden button has no place.
    for (int i = 0; i < 4; ++i) {
      t.GetButtonRectById(ids[i], &after[i]);
      if (EqualRect(&before[i], &after[i])) continue;
      for (const RECT& r : {before[i], after[i]})
        if (!IsRectEmpty(&r)) UnionRect(&changed, &changed, &r);
    }
    // Buttons beyond the window's lower edge still have rectangles, but the update area never
    // reaches outside the client.
    IntersectRect(&changed, &changed, &client);
    // Hiding the last button touches a part of the client, hiding the first moves them all. Were
    // the changed area the whole client in a partial case, both repaint modes would look alike and
    // the test would prove nothing.
    EXPECT_EQ(!EqualRect(&changed, &client), c.part) << "the case tells the two ways apart";
    // Read before the queue runs, because painting would validate the window and empty the update
    // area.
    RECT dirty{};
    ::GetUpdateRect(t.m_hWnd, &dirty, FALSE);
    const RECT& expected = c.changedOnly ? changed : client;
    EXPECT_TRUE(EqualRect(&dirty, &expected)) << dirty.left << "," << dirty.top << "," << dirty.right << ","
                                              << dirty.bottom;
    ::ValidateRect(t.m_hWnd, nullptr);
    EXPECT_FALSE(t.ShowButton(c.command, FALSE, TRUE)) << "already hidden";
    EXPECT_FALSE(::GetUpdateRect(t.m_hWnd, &dirty, FALSE)) << "and nothing repainted";
    EXPECT_TRUE(t.ShowButton(c.command, TRUE, TRUE));
    RECT back{};
    t.GetButtonRectById(c.command, &back);
    // The comparison uses the index of the button in ids: A is 0 and D is 3.
    EXPECT_TRUE(EqualRect(&back, &before[c.command == kA ? 0 : 3])) << "shown in its place again";
  }
}

TEST_F(ToolbarControlTest, AClickPostsExactlyOneCommandOnRelease) {
  CKqvToolbarControl& c =
      Make({{kA, 0, 0, kRadio, kOn}, {kB, 0, 0, kRadio, kOn | kButtonDown}, {kToggle, 0, 0, kToggleStyle, kOn},
            {kPlain, 0, 0, 0, kOn}});
  // Text makes the buttons wide enough to click apart, and the strip is then given exactly the
  // size it needs in one row.
  for (int id : {kA, kB, kToggle, kPlain}) c.SetButtonText(id, "Wide text");
  c.SetLayout(1, 0, FALSE);
  RECT need{};
  c.CalcSize(&need);
  c.MoveTo(need, TRUE);

  Mouse(WM_LBUTTONDOWN, Inside(kPlain));
  // The press shows in the look at once, while the command waits for the release.
  EXPECT_TRUE(c.GetButton(3)->IsPushed());
  EXPECT_TRUE(Commands().empty()) << "nothing before the release";
  Mouse(WM_LBUTTONUP, Inside(kPlain));
  auto got = Commands();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, kPlain);
  EXPECT_EQ(got[0].code, 0);
  // The sender is the strip's window, since its buttons have no windows of their own.
  EXPECT_EQ(got[0].from, c.m_hWnd);
  EXPECT_FALSE(c.GetButton(3)->IsPushed());

  // A and B are neighbouring radio members, so the click on A also has to release B.
  Click(kA);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_TRUE(c.IsButtonDown(kA));
  EXPECT_FALSE(c.IsButtonDown(kB));
  // Each click posts its own command even though together they leave the toggle as it was.
  Click(kToggle);
  Click(kToggle);
  EXPECT_EQ(Commands().size(), 2u);
  EXPECT_FALSE(c.IsButtonDown(kToggle)) << "two clicks flip it twice";

  // Leaving the button before the release cancels the press for good.
  Mouse(WM_LBUTTONDOWN, Inside(kB));
  // The move ends up outside the client area and then returns. Coming back must not revive the
  // press, so the release posts nothing and B stays up.
  Mouse(WM_MOUSEMOVE, POINT{need.right + 5, need.bottom + 5});
  Mouse(WM_MOUSEMOVE, Inside(kB));
  Mouse(WM_LBUTTONUP, Inside(kB));
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(c.IsButtonDown(kB));
  EXPECT_FALSE(c.GetButton(1)->IsPushed());

  // Fire on press posts at mouse-down, and not again on release.
  c.SetFireOnPress(kPlain, TRUE);
  Mouse(WM_LBUTTONDOWN, Inside(kPlain));
  // Taken between press and release to show that the press alone posted it.
  EXPECT_EQ(Commands().size(), 1u);
  Mouse(WM_LBUTTONUP, Inside(kPlain));
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(c.SetButtonPushed(kPlain, FALSE));

  // With the owner gone, commands go to the parent; a click on no button posts nothing.
  Mouse(WM_LBUTTONDOWN, POINT{need.right + 50, 2});
  // The point lies 50 pixels right of the strip, so no button is hit by either message.
  Mouse(WM_LBUTTONUP, POINT{need.right + 50, 2});
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarControlTest, TooltipsAreTheTextAfterTheLineBreak) {
  CKqvToolbarControl& c = Make({{kZoomTip, 0, 0, 0, kOn}, {kNoTip, 0, 0, 0, kOn}, {kA, 0, 0, 0, kOn}});
  c.SetLayout(1, 0, FALSE);
  c.MoveTo(RECT{0, 0, 90, 20}, TRUE);
  TOOLINFOA info{};
  info.cbSize = sizeof(info);
  // A hit answers the button's id. Below, -1 stands for a button without a tip and 0 for a place
  // without a button.
  ASSERT_EQ(c.OnToolHitTest(Inside(kZoomTip), &info), kZoomTip);
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_STREQ(info.lpszText, "Toggle statusbar");
  EXPECT_EQ(info.hwnd, c.m_hWnd);
  // The tool is identified by the strip's window handle; the rectangle narrows it to the single
  // button.
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(c.m_hWnd));
  RECT r{};
  c.GetButtonRectById(kZoomTip, &r);
  EXPECT_TRUE(EqualRect(&info.rect, &r));
  // The tip text comes as a malloc block that the caller has to free.
  free(info.lpszText);
  // Passing no TOOLINFO asks for the answer alone.
  EXPECT_EQ(c.OnToolHitTest(Inside(kNoTip), nullptr), -1) << "no text after a line break";
  EXPECT_EQ(c.OnToolHitTest(Inside(kA), nullptr), -1) << "no string";
  EXPECT_EQ(c.OnToolHitTest(POINT{200, 200}, nullptr), 0) << "no button";
}

// Creating the strip in a dialog bar registers each button's id with the bar's helper for
// forwarding. The separator's id 0 must stay out.
TEST_F(ToolbarControlTest, ABarOwnerForwardsTheButtonsCommands) {
  CExtendedDialogBar bar;
  ASSERT_TRUE(bar.Create(owner, WS_VISIBLE | CBRS_RIGHT, 0xE820));
  CKqvToolbarControl strip;
  const CKqvToolbarControl::ButtonSpec specs[] = {{kA, 0, 0, 0, kOn}, {0, 0, 0, kSep, kOn}, {kB, 0, 0, 0, kOn}};
  ASSERT_TRUE(strip.CreateInWindow(&bar, nullptr, 3, specs));
  EXPECT_TRUE(bar.m_helper.IsForwardId(kA));
  EXPECT_TRUE(bar.m_helper.IsForwardId(kB));
  EXPECT_FALSE(bar.m_helper.IsForwardId(0));
  RECT r{};
  strip.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 10) << "made at 0,0,10,10 without a rectangle";
  // Strip first, then the bar that holds it.
  strip.DestroyWindow();
  bar.DestroyWindow();
}

TEST_F(ToolbarControlTest, APopupChoicePostsTheCommandAndUpdatesTheButton) {
  // The popup button starts up beside B, which is down, so opening it also has to move the radio
  // state.
  CKqvToolbarControl& c = Make({{kPopupButton, 0, 0, kRadio, kOn}, {kB, 0, 0, kRadio, kOn | kButtonDown}});
  c.SetButtonText(kPopupButton, "Width");
  c.SetLayout(0, 1, TRUE);
  c.MoveTo(RECT{0, 0, 60, 80}, TRUE);
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(c.AddPopupItemFromHandle(kPopupButton, 500 + i, MakeTestImage(500 + i), nullptr));
  ASSERT_TRUE(c.SetPopupUpdatesImage(kPopupButton, TRUE));
  // Two columns, filled down each column first: items 0 and 1 in the left one, 2 and 3 in the
  // right one.
  c.SetPopupLayout(kPopupButton, 0, 2, TRUE);
  CKqvToolbarPopup* popup = c.GetPopup(kPopupButton);
  ASSERT_NE(popup, nullptr);

  // The popup opens on the press itself, while the button is still held.
  Mouse(WM_LBUTTONDOWN, Inside(kPopupButton));
  ASSERT_TRUE(popup->IsWindowVisible());
  // Activation is simulated by messages to the popup, which sets and clears the registration that
  // both getters read.
  popup->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetActiveModelessWindow(), popup->m_hWnd) << "an active popup registers as the modeless window";
  EXPECT_EQ(CExtendedDialog::GetActiveDialog(), popup->m_hWnd) << "the message hook reads the same registration";
  popup->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(GetActiveModelessWindow(), nullptr);
  auto got = Commands();
  ASSERT_EQ(got.size(), 1u) << "a radio member that was up posts at the press";
  EXPECT_TRUE(c.IsButtonDown(kPopupButton));
  EXPECT_FALSE(c.IsButtonDown(kB));
  // The popup's client area holds 2 x 2 cells of 23 x 22 and its frame.
  RECT client{};
  popup->GetClientRect(&client);
  // Two cells and one pixel of frame on either side give 48 across; the height follows in the same
  // way with 46.
  EXPECT_EQ(client.right, 2 * 23 + 2);
  EXPECT_EQ(client.bottom, 2 * 22 + 2);
  RECT popupRect{}, button{};
  popup->GetWindowRect(&popupRect);
  c.GetButtonRectById(kPopupButton, &button);
  // GetWindowRect answers in screen coordinates, so the button's rectangle is converted before the
  // two are compared.
  c.ClientToScreen(&button);
  EXPECT_EQ(popupRect.left, button.right) << "beside the button";
  EXPECT_EQ(popupRect.top, button.top);

  // Released on item 3 (column 1, row 1) during the opening press: chosen, closed.
  const RECT item = popup->GetItem(3)->m_rect;
  // The button is still held from the opening press. Dragging over the popup marks the item under
  // the pointer, and letting go there chooses it.
  popup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
  EXPECT_EQ(popup->m_hotIndex, 3);
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 2, item.top + 2));
  EXPECT_FALSE(popup->IsWindowVisible());
  got = Commands();
  // This is the second command in the sequence: one came from the press that put the button down,
  // this one from the choice.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, kPopupButton);
  EXPECT_EQ(c.GetPopupSelectedId(kPopupButton), 503);
  EXPECT_EQ(c.GetPopupSelectedIndex(kPopupButton), 3);
  // The strip never saw a button-up, so closing the popup has to end its press and take the pushed
  // look away.
  EXPECT_EQ(c.m_pressedIndex, -1);
  EXPECT_FALSE(c.GetButton(0)->IsPushed());
  // The button took the item's image.
  DibCanvas canvas(60, 80);
  c.PaintInto(canvas.Dc());
  const POINT mid = Inside(kPopupButton);
  EXPECT_EQ(canvas.At(mid.x, mid.y), TestImageColor(503));

  // Clicking the down member opens the popup without a command; choosing then posts it.
  Mouse(WM_LBUTTONDOWN, Inside(kPopupButton));
  // The member was already down, so the press changes no state and posts nothing.
  EXPECT_TRUE(Commands().empty());
  ASSERT_TRUE(popup->IsWindowVisible());
  const RECT first = popup->GetItem(0)->m_rect;
  // This release belongs to the press that opened the popup. Ending that press outside the items
  // must not close it, or a plain click on the button would never leave it open.
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right + 30, client.bottom + 30));
  EXPECT_TRUE(popup->IsWindowVisible()) << "released outside the items it stays open";
  // A complete click of its own now chooses item 0.
  popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 1, first.top + 1));
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(first.left + 1, first.top + 1));
  EXPECT_FALSE(popup->IsWindowVisible());
  EXPECT_EQ(Commands().size(), 1u);
  EXPECT_EQ(c.GetPopupSelectedId(kPopupButton), 500);

  // A later click outside every item closes it without a choice and without a command.
  Mouse(WM_LBUTTONDOWN, Inside(kPopupButton));
  // The first release ends the opening press and leaves the popup open. The full click after it,
  // also outside the items, is what closes it.
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right + 30, 1));
  popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right + 30, 1));
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right + 30, 1));
  EXPECT_FALSE(popup->IsWindowVisible());
  EXPECT_TRUE(Commands().empty());
  // The earlier choice survives a popup that is closed without a new one.
  EXPECT_EQ(c.GetPopupSelectedId(kPopupButton), 500);

  // A key closes it without a choice too.
  Mouse(WM_LBUTTONDOWN, Inside(kPopupButton));
  popup->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(popup->IsWindowVisible());
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarControlTest, PopupsStayOnTheDesktop) {
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  // The single button fills the 30 x 30 strip at the owner's client origin, so its top left corner
  // on the screen is that origin.
  CKqvToolbarControl& c = Make({{kPopupButton, 0, 0, 0, kOn}}, RECT{0, 0, 30, 30});
  for (int i = 0; i < 6; ++i) c.AddPopupItemFromHandle(kPopupButton, 600 + i, MakeTestImage(600 + i), nullptr);
  c.SetPopupLayout(kPopupButton, 0, 1, TRUE);  // one column of six: 25 x 134
  CKqvToolbarPopup* popup = c.GetPopup(kPopupButton);
  struct Place {
    const char* where;
    POINT button;  // the button's top-left corner on the screen
    POINT expected;
  };
  // Six items of 22 and the frame make 134 high; one item of 23 and the frame make 25 wide.
  const int w = 23 + 2, h = 6 * 22 + 2;
  // Beside the button means x = 100 + 30 = 130. With the button 40 from the right edge just 10
  // pixels remain beside it, too few for 25, so the popup goes below at y = 130. In the corner
  // even that place runs over the bottom, so it moves up to end at the desktop's edge, and left
  // for the same reason.
  const std::vector<Place> places = {
      {"in the open, beside the button", {100, 100}, {130, 100}},
      {"at the bottom edge, moved up", {100, desktop.bottom - 40}, {130, desktop.bottom - h}},
      {"at the right edge, below the button", {desktop.right - 40, 100}, {desktop.right - 40, 130}},
      {"in the bottom right corner, below then up and left",
       {desktop.right - 10, desktop.bottom - 40},
       {desktop.right - w, desktop.bottom - h}},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.where);
    POINT origin{0, 0};
    owner->ClientToScreen(&origin);
    const RECT ownerRect = [&] {
      RECT r{};
      owner->GetWindowRect(&r);
      return r;
    }();
    // Moves the frame so that its client origin lands on the wanted point. With the frame at 20
    // and its client at 24, a target of 100 gives 20 + 100 - 24 = 96.
    owner->MoveWindow(ownerRect.left + p.button.x - origin.x, ownerRect.top + p.button.y - origin.y,
                      ownerRect.right - ownerRect.left, ownerRect.bottom - ownerRect.top, TRUE);
    Mouse(WM_LBUTTONDOWN, POINT{5, 5});
    ASSERT_TRUE(popup->IsWindowVisible());
    RECT r{};
    popup->GetWindowRect(&r);
    EXPECT_EQ(r.left, p.expected.x);
    EXPECT_EQ(r.top, p.expected.y);
    EXPECT_LE(r.right, desktop.right);
    EXPECT_LE(r.bottom, desktop.bottom);
    // Escape closes the popup, so each place starts with a fresh opening.
    popup->SendMessage(WM_KEYDOWN, 27, 0);
    EXPECT_TRUE(Commands().empty()) << "a plain button with a popup posts nothing";
  }
}

TEST_F(ToolbarControlTest, SelectingByValue) {
  CKqvToolbarControl& c = Make({{kColorButton, 0, 0, 0, kOn}});
  // The items at index 0 and 2 share the same red, which lets the test show which of the two wins.
  ASSERT_TRUE(c.AddPopupColorItem(kColorButton, 1, 20, 12, RGB(255, 0, 0), FALSE));
  ASSERT_TRUE(c.AddPopupColorItem(kColorButton, 2, 20, 12, RGB(0, 255, 0), FALSE));
  ASSERT_TRUE(c.AddPopupColorItem(kColorButton, 3, 20, 12, RGB(255, 0, 0), FALSE));
  EXPECT_EQ(c.GetPopupSelectedValue(kColorButton), -1) << "nothing remembered yet";
  ASSERT_TRUE(c.SelectPopupItemByValue(kColorButton, RGB(255, 0, 0)));
  EXPECT_EQ(c.GetPopupSelectedIndex(kColorButton), 2) << "the last item with the value";
  EXPECT_EQ(c.GetPopupSelectedValue(kColorButton), static_cast<int>(RGB(255, 0, 0)));
  // Succeeds although no item matches: the value is remembered and can be read back, while the
  // index becomes -1 and the id 0.
  ASSERT_TRUE(c.SelectPopupItemByValue(kColorButton, RGB(1, 2, 3)));
  EXPECT_EQ(c.GetPopupSelectedIndex(kColorButton), -1) << "a value no item has clears the selection";
  EXPECT_EQ(c.GetPopupSelectedValue(kColorButton), static_cast<int>(RGB(1, 2, 3)));
  EXPECT_EQ(c.GetPopupSelectedId(kColorButton), 0);
  ASSERT_TRUE(c.SelectPopupItemById(kColorButton, 2));
  EXPECT_EQ(c.GetPopupSelectedValue(kColorButton), static_cast<int>(RGB(0, 255, 0)));
  // An index beyond the three items is accepted too and clears the selection.
  ASSERT_TRUE(c.SelectPopupItemByIndex(kColorButton, 7));
  EXPECT_EQ(c.GetPopupSelectedIndex(kColorButton), -1);
  EXPECT_EQ(c.GetPopupSelectedValue(9999), -1) << "unknown button";
  EXPECT_EQ(c.GetPopupSelectedIndex(9999), -1);
  EXPECT_FALSE(c.AddPopupColorItem(9999, 1, 20, 12, 0, TRUE));
  EXPECT_TRUE(c.ClearPopupItems(kColorButton));
  EXPECT_EQ(c.GetPopup(kColorButton)->GetItemCount(), 0);
}

// The button query finds a button a user could press, by text or by id,
// and a click at the middle of the place it answers presses that button.
TEST_F(ToolbarControlTest, TheButtonQueryAnswersThePlaceOfAPressableButton) {
  // C has no enabled flag and D is hidden further down; both exist with a caption but cannot be
  // pressed.
  CKqvToolbarControl& c = Make({{kA, 0, 0, 0, kOn}, {kB, 0, 0, 0, kOn}, {kC, 0, 0, 0, 0}, {kD, 0, 0, 0, kOn}});
  c.SetButtonText(kA, "Load");
  c.SetButtonText(kB, "Subset");
  c.SetButtonText(kC, "Reuse");
  c.SetButtonText(kD, "Copy");
  c.SetLayout(0, 1, TRUE);
  c.MoveTo(RECT{0, 0, 80, 200}, TRUE);
  c.ShowButton(kD, FALSE, TRUE);
  // Registering the same name gives the same message number everywhere, so asker and strip agree
  // on it without a shared constant.
  const UINT query = RegisterWindowMessageA(kToolbarButtonQuery);
  struct Case {
    const char* caption;
    int id;
    bool found;
    int pressed;
  } cases[] = {
      {"Load", 0, true, kA},     {"Subset", 0, true, kB}, {nullptr, kB, true, kB},
      {"Reuse", 0, false, 0},    // disabled
      {"Copy", 0, false, 0},     // hidden
      {"Paste", 0, false, 0},    {nullptr, 9999, false, 0},
      {"load", 0, false, 0},     // the caption as it stands
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption ? k.caption : std::to_string(k.id));
    // A caption is searched for as text; a null caption makes the query search by id.
    ToolbarButtonQuery asked = {k.caption, k.id, {}};
    ASSERT_EQ(c.SendMessage(query, 0, reinterpret_cast<LPARAM>(&asked)), k.found ? 1 : 0);
    if (!k.found) continue;
    // The question was asked with id 0 in the caption cases, so the strip must have written the id
    // it found.
    EXPECT_EQ(asked.commandId, k.pressed);
    RECT r{};
    c.GetButtonRectById(k.pressed, &r);
    // The place is in the strip's client coordinates, so its middle can serve directly as a mouse
    // position.
    EXPECT_TRUE(EqualRect(&r, &asked.place));
    const POINT middle{(asked.place.left + asked.place.right) / 2, (asked.place.top + asked.place.bottom) / 2};
    Mouse(WM_LBUTTONDOWN, middle);
    Mouse(WM_LBUTTONUP, middle);
    const auto got = Commands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, k.pressed);
  }
  EXPECT_EQ(c.SendMessage(query, 0, 0), 0) << "no question, no answer";
}

TEST_F(ToolbarControlTest, SettingImagesAndTexts) {
  CKqvToolbarControl& c = Make({{kA, 0, 0, 0, kOn}});
  HBITMAP kept = MakeTestImage(1);
  EXPECT_FALSE(c.SetButtonBitmap(9999, kept)) << "an unknown id leaves the bitmap to the caller";
  // The handle still being a live bitmap shows that the failed call did not delete it. After the
  // successful call below the test no longer deletes it either.
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_TRUE(c.SetButtonBitmap(kA, kept));
  EXPECT_EQ(c.GetButton(0)->GetNaturalSize().cx, kTestImageWidth + 7);
  EXPECT_TRUE(c.SetButtonBitmapFromResource(kA, 0)) << "resource id 0 does nothing";
  // Registers a bitmap under 4140 so that the resource calls below find one to load.
  ASSERT_TRUE(yrel::platform::AddBitmapResource(nullptr, MAKEINTRESOURCEA(4140), TestImageFile(4140)));
  EXPECT_FALSE(c.SetButtonBitmapFromResource(9999, 4140));
  EXPECT_TRUE(c.SetButtonBitmapFromResource(kA, 4140));
  EXPECT_TRUE(c.SetButtonTextFromResource(kA, kTextString));
  EXPECT_EQ(c.GetButton(0)->GetText(), "Ready");
  // Unlike the bitmap call, where id 0 changes nothing, id 0 here clears the text.
  EXPECT_TRUE(c.SetButtonTextFromResource(kA, 0));
  EXPECT_EQ(c.GetButton(0)->GetText(), "");
  EXPECT_TRUE(c.SetButtonColorSwatch(kA, RECT{0, 0, 30, 14}, RGB(0, 0, 255), FALSE));
  // The text is empty by now, so the width comes from the swatch alone: 30 + 7 = 37.
  EXPECT_EQ(c.GetButton(0)->GetNaturalSize().cx, 37);
  EXPECT_FALSE(c.SetButtonColorSwatch(9999, RECT{0, 0, 30, 14}, 0, FALSE));
}

// Faces ------------------------------------------------------------------------------

TEST(ToolbarButtonFace, RaisedSunkenDitheredAndEmbossed) {
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                 face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0);
  struct FaceCase {
    const char* name;
    bool pushed, down, enabled, dither;
    COLORREF topLeft, bottomRight, inside;
  };
  // Sunken swaps the two edge colours. Pushed keeps the plain face inside even though dither is
  // on, because the checkerboard needs a button that is down.
  const std::vector<FaceCase> cases = {
      {"raised", false, false, true, true, highlight, black, face},
      {"pushed is sunken", true, false, true, true, black, highlight, face},
      {"down without dither", false, true, true, false, black, highlight, face},
  };
  for (const FaceCase& f : cases) {
    SCOPED_TRACE(f.name);
    // Without image or text the face consists of the frame alone, so the centre pixel shows what
    // lies inside it.
    CToolbarButton button(1, 0, kButtonEnabled);
    DibCanvas canvas(30, 30);
    ASSERT_TRUE(DrawToolbarButtonFace(canvas.Dc(), button, RECT{0, 0, 30, 30}, f.pushed, f.down, f.enabled, f.dither));
    EXPECT_EQ(canvas.At(0, 0), f.topLeft);
    EXPECT_EQ(canvas.At(29, 29), f.bottomRight);
    EXPECT_EQ(canvas.At(15, 15), f.inside);
  }
  // Down, released, with dither: a checkerboard of highlight and face.
  CToolbarButton button(1, 0, kButtonEnabled);
  DibCanvas canvas(30, 30);
  ASSERT_TRUE(DrawToolbarButtonFace(canvas.Dc(), button, RECT{0, 0, 30, 30}, false, true, true, true));
  // Horizontal neighbours differ and diagonal ones match, which is the pattern of a checkerboard.
  EXPECT_NE(canvas.At(10, 10), canvas.At(11, 10));
  EXPECT_EQ(canvas.At(10, 10), canvas.At(11, 11));
  EXPECT_TRUE(canvas.Holds(3, 3, 27, 27, highlight));
  EXPECT_TRUE(canvas.Holds(3, 3, 27, 27, face));
}

TEST(ToolbarButtonFace, ImagesAreCentredKeyColourIsTransparentAndDisabledIsEmbossed) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), highlight = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  // A 10 x 10 image: red with a key-coloured 2 x 2 hole in its centre.
  HBITMAP image = MakeTestImage(7, 10, 10);
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    FillRectFast(dc, RECT{4, 4, 6, 6}, kFaceKeyColor);
    // The image must leave this context before the button takes it, since a bitmap can be selected
    // into one context at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  CToolbarButton button(1, 0, kButtonEnabled);
  // From here the button holds the image, and the test does not delete it.
  ASSERT_TRUE(button.TakeImage(image));
  DibCanvas canvas(31, 31);
  // Image only: centred in the face inset by 3, 3, 4, 4 -> 24 x 24 at (3, 3): image at (10, 10).
  ASSERT_TRUE(DrawToolbarButtonFace(canvas.Dc(), button, RECT{0, 0, 31, 31}, false, false, true, false));
  EXPECT_EQ(canvas.At(10, 10), TestImageColor(7));
  EXPECT_EQ(canvas.At(19, 19), TestImageColor(7));
  EXPECT_EQ(canvas.At(9, 9), face);
  EXPECT_EQ(canvas.At(20, 20), face);
  // The hole begins at 4,4 in the image, which is 14,14 on the canvas.
  EXPECT_EQ(canvas.At(14, 14), face) << "key-colour pixels of the image stay transparent";
  // Pushed: one pixel right and down.
  ASSERT_TRUE(DrawToolbarButtonFace(canvas.Dc(), button, RECT{0, 0, 31, 31}, true, false, true, false));
  EXPECT_EQ(canvas.At(10, 10), face);
  EXPECT_EQ(canvas.At(11, 11), TestImageColor(7));
  EXPECT_EQ(canvas.At(20, 20), TestImageColor(7));
  // Disabled: the silhouette in shadow, its highlight one pixel right and down.
  ASSERT_TRUE(DrawToolbarButtonFace(canvas.Dc(), button, RECT{0, 0, 31, 31}, false, false, false, false));
  EXPECT_EQ(canvas.At(10, 10), shadow);
  EXPECT_EQ(canvas.At(19, 19), shadow);
  // The silhouette covers 10 to 19 both ways. The highlight survives where the shadow does not
  // cover it, in column 20 and row 20; the point 20,11 comes from 19,10.
  EXPECT_EQ(canvas.At(20, 20), highlight);
  EXPECT_EQ(canvas.At(20, 11), highlight);
  EXPECT_EQ(canvas.At(20, 10), GetSysColor(COLOR_BTNFACE)) << "nothing above the silhouette's top row";
  EXPECT_FALSE(canvas.Holds(0, 0, 31, 31, TestImageColor(7)));
}

TEST_F(ToolbarControlTest, ColourSwatchesAndOff) {
  DibCanvas canvas(40, 20);
  struct SwatchCase {
    COLORREF color;
    BOOL off;
    bool white;
  };
  // Black appears with and without the flag, and blue with it, so white may appear in just one of
  // the three cases.
  for (const SwatchCase& s : {SwatchCase{RGB(0, 0, 200), TRUE, false}, SwatchCase{0, FALSE, false},
                              SwatchCase{0, TRUE, true}}) {
    HBITMAP swatch = CreateColorSwatchBitmap(RECT{0, 0, 40, 20}, s.color, s.off);
    ASSERT_NE(swatch, nullptr);
    // A dark grey that no case uses, so a copy that failed could not pass for a swatch.
    canvas.Fill(RGB(9, 9, 9));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, swatch);
    BitBlt(canvas.Dc(), 0, 0, 40, 20, dc, 0, 0, SRCCOPY);
    // The swatch is taken out of the context before either of them is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(swatch);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(39, 19), RGB(0, 0, 0));
    // Close to the corner, inside the frame and clear of the OFF text, so the fill colour shows in
    // each case.
    EXPECT_EQ(canvas.At(2, 2), s.color);
    EXPECT_EQ(canvas.Holds(1, 1, 39, 19, RGB(255, 255, 255)), s.white) << "OFF in white only for black with the flag";
  }
  // A swatch without width is refused with a null handle.
  EXPECT_EQ(CreateColorSwatchBitmap(RECT{0, 0, 0, 5}, 0, FALSE), nullptr);
}

TEST_F(ToolbarControlTest, PaintingFillsOnlyOutsideTheButtons) {
  CKqvToolbarControl& c = Make({{kA, 0, 0, 0, kOn}, {0, 0, 0, kSep, kOn}, {kB, 0, 0, 0, kOn}});
  c.SetButtonBitmap(kA, MakeTestImage(kA));
  c.SetButtonBitmap(kB, MakeTestImage(kB));
  c.SetLayout(0, 1, TRUE);
  // The strip is as wide as one button and taller than needed. The column needs 22 + 7 + 22 = 51,
  // so at 80 the edges scale by about 1.57: the first button ends at 34 and the second begins at
  // 45.
  c.MoveTo(RECT{0, 0, 23, 80}, TRUE);
  DibCanvas canvas(23, 80);
  c.PaintInto(canvas.Dc());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT a{}, b{};
  c.GetButtonRectById(kA, &a);
  c.GetButtonRectById(kB, &b);
  EXPECT_EQ(canvas.At(11, (a.top + a.bottom) / 2), TestImageColor(kA));
  EXPECT_EQ(canvas.At(11, (b.top + b.bottom) / 2), TestImageColor(kB));
  // Two pixels below the first button lies inside the separator's stretch, where no button face is
  // drawn.
  EXPECT_EQ(canvas.At(11, a.bottom + 2), face) << "the separator is background";
  // The left edge pixel belongs to the raised frame, so the face is not painted over by the
  // background.
  EXPECT_EQ(canvas.At(0, a.top), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(b.bottom, 80) << "the last button reaches the bottom";
}
