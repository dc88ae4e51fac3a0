// The hover tooltip of the controls, driven through a bitmap button that
// forwards its mouse moves: it shows after the hover time on the platform
// clock just below the cursor and inside the desktop, hides after five
// seconds or when the mouse leaves or a button goes down, and comes back
// only after the cursor left the owner.
#include "dataserver/render3d/controls/Tooltip.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/controls/SimpleBitmapButton.h"
#include "dataserver/render3d/controls/tests/ControlTestSupport.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"

namespace yrel::testing {
namespace {

namespace clock = yrel::platform::win;

// Runs the tooltip on a clock that moves only when a test advances it, so that hover and display
// times are exact and need no real waiting.
class TooltipTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    clock::UseManualClock(50000);
  }
  void TearDown() override {
    // The window teardown still pumps messages, so it runs on the manual clock; the real clock
    // comes back last, for the tests of other fixtures.
    ControlTest::TearDown();
    clock::UseRealClock();
  }
  // A button at (20, 30)-(60, 60) of the parent (screen (120, 130)-(160, 160)).
  void Make(const char* text, HWND owner = nullptr) {
    ASSERT_EQ(button.Create(owner ? owner : parent, RECT{20, 30, 60, 60}, 4, kPicture, FALSE, text), S_OK);
    ASSERT_EQ(button.PlaceControl(20, 30, 60, 60, TRUE), S_OK);
    PumpMessages();
  }
  // Moves in steps of 20 ms, the tooltip's timer period, and pumps after each one. Pending
  // WM_TIMER messages are merged into one, so a single large jump would deliver one tick instead
  // of many. Times are rounded up to whole steps: 50 would advance 60.
  void Advance(int ms) {
    for (int passed = 0; passed < ms; passed += 20) {
      clock::AdvanceManualClock(20);
      PumpMessages();
    }
  }
  bool Shown() {
    // The popup is made on first use, so the handle is null until then.
    HWND popup = button.GetTooltip().GetPopup();
    return popup && IsWindowVisible(popup);
  }
  RECT PopupRect() {
    RECT r{};
    GetWindowRect(button.GetTooltip().GetPopup(), &r);
    return r;
  }
  static constexpr POINT kRest{140, 145};
  CSimpleBitmapButton button;
};

TEST_F(TooltipTest, AnEmptyTextNeverMakesThePopup) {
  Make("");
  Mouse(WM_MOUSEMOVE, kRest);
  Advance(1000);
  // Stronger than not being visible: with an empty text the popup window is not even created.
  EXPECT_EQ(button.GetTooltip().GetPopup(), nullptr);
}

TEST_F(TooltipTest, ItShowsAfterTheHoverTimeBelowTheCursor) {
  Make("Rotates the object");
  Mouse(WM_MOUSEMOVE, kRest);
  HWND popup = button.GetTooltip().GetPopup();
  ASSERT_NE(popup, nullptr);
  char name[64] = {};
  GetClassNameA(popup, name, sizeof name);
  EXPECT_STREQ(name, "Yrel3DTooltip");
  EXPECT_TRUE(GetWindowLongPtrA(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
  Advance(400);
  EXPECT_FALSE(Shown()) << "not before the hover time has passed";
  // Two more ticks: the popup has to appear later than 400 ms and no later than 440 ms after the
  // move.
  Advance(40);
  ASSERT_TRUE(Shown());
  const RECT r = PopupRect();
  EXPECT_EQ(r.left, kRest.x);
  EXPECT_GT(r.top, kRest.y) << "below the cursor";
  // The top may lie at most one cursor height below the hot spot.
  EXPECT_LE(r.top, kRest.y + GetSystemMetrics(SM_CYCURSOR));
  EXPECT_GT(r.right - r.left, 20) << "as wide as its text";
}

TEST_F(TooltipTest, AfterFiveSecondsItHidesAndReturnsOnlyAfterTheCursorLeft) {
  Make("Zoom");
  Mouse(WM_MOUSEMOVE, kRest);
  Advance(440);
  ASSERT_TRUE(Shown());
  // The popup came up between 400 and 440 ms, so it has now been visible for 4900 to 4940 ms, just
  // under the limit of 5000. The next 200 ms take it past the limit.
  Advance(4900);
  EXPECT_TRUE(Shown());
  Advance(200);
  EXPECT_FALSE(Shown()) << "gone after 5000 ms";
  // A further move on the owner must not start a new hover; only leaving does.
  Mouse(WM_MOUSEMOVE, kRest);
  Advance(2000);
  EXPECT_FALSE(Shown()) << "the mouse still rests on the owner";
  Mouse(WM_MOUSEMOVE, POINT{250, 250});
  // Timer ticks pass while the cursor is off the owner, before it returns.
  Advance(100);
  Mouse(WM_MOUSEMOVE, kRest);
  Advance(440);
  EXPECT_TRUE(Shown()) << "a new hover after leaving";
  Mouse(WM_MOUSEMOVE, POINT{250, 250});
  Advance(40);
  EXPECT_FALSE(Shown()) << "leaving hides it";
}

TEST_F(TooltipTest, WhileAMouseButtonIsDownItDoesNotAppear) {
  Make("Zoom");
  Mouse(WM_MOUSEMOVE, kRest);
  Mouse(WM_RBUTTONDOWN, kRest, MK_RBUTTON);
  // A negative key state means the button is down; this confirms that the injected press reached
  // the input state.
  ASSERT_LT(GetKeyState(VK_RBUTTON), 0);
  Advance(1000);
  EXPECT_FALSE(Shown());
  Mouse(WM_RBUTTONUP, kRest);
}

TEST_F(TooltipTest, AtTheDesktopsEdgesThePopupIsShiftedInside) {
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // The 80 x 70 window fills the bottom right corner of the screen. The button in it covers (cx -
  // 60, cy - 40) to (cx - 20, cy - 10), so the resting point (cx - 40, cy - 20) is on it with only
  // 40 pixels left to its right.
  HWND corner = CreateWindowExA(0, "ControlTestParent", "", WS_POPUP | WS_VISIBLE, cx - 80, cy - 70, 80, 70, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(corner, nullptr);
  Make("A long text that does not fit beside the corner", corner);
  const POINT rest{cx - 40, cy - 20};
  Mouse(WM_MOUSEMOVE, rest);
  Advance(440);
  ASSERT_TRUE(Shown());
  const RECT r = PopupRect();
  EXPECT_EQ(r.right, cx);
  EXPECT_EQ(r.bottom, cy);
  EXPECT_LT(r.left, rest.x);
  // The fixture's teardown destroys only its own parent, so this window and the button in it are
  // removed here.
  DestroyWindow(button.GetWindow());
  DestroyWindow(corner);
}

}  // namespace
}  // namespace yrel::testing
