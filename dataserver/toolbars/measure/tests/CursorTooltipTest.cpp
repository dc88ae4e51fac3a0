#include "dataserver/toolbars/measure/CursorTooltip.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/InputState.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/TimerClock.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using yrel::platform::InjectMouse;
namespace clock = yrel::platform::win;

// The owner sits at (100, 100)-(400, 300) on the 1280 x 1024 desktop.
class CursorTooltipTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    clock::UseManualClock(10000);
    owner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    MoveMouse(POINT{200, 200});
  }
  void TearDown() override {
    tip.reset();
    ::DestroyWindow(owner);
    InjectMouse(WM_MOUSEMOVE, POINT{0, 0}, 0);
    Pump();
    clock::UseRealClock();
    ReportingTest::TearDown();
  }
  // The cursor moves and the move is taken from the queue, so that it is the
  // last message's position.
  void MoveMouse(POINT at, WPARAM buttons = 0) {
    InjectMouse(WM_MOUSEMOVE, at, buttons);
    Pump();
  }
  void Advance(int ms) {
    for (int passed = 0; passed < ms; passed += 20) {
      clock::AdvanceManualClock(20);
      Pump();
    }
  }
  bool Visible() const { return tip->GetTipWindow() && ::IsWindowVisible(tip->GetTipWindow()); }
  void Hover() {
    tip->SetOwner(owner);
    tip->SetText("500 nm");
    ASSERT_TRUE(tip->StartHover());
    ASSERT_NE(tip->GetTimer(), 0u);
  }
  RECT TipRect() const {
    RECT r{};
    ::GetWindowRect(tip->GetTipWindow(), &r);
    return r;
  }

  HWND owner = nullptr;
  std::unique_ptr<CCursorTooltip> tip = std::make_unique<CCursorTooltip>();
};

}  // namespace

TEST_F(CursorTooltipTest, StartingWithoutTextOrOwnerMakesNothing) {
  tip->SetOwner(owner);
  EXPECT_TRUE(tip->StartHover());
  EXPECT_EQ(tip->GetTipWindow(), nullptr);
  EXPECT_EQ(tip->GetTimer(), 0u);
  CCursorTooltip ownerless;
  ownerless.SetText("x");
  EXPECT_TRUE(ownerless.StartHover());
  EXPECT_EQ(ownerless.GetTipWindow(), nullptr);
  EXPECT_EQ(ownerless.GetTimer(), 0u);
}

TEST_F(CursorTooltipTest, ShowsAfterTheHoverTimeBelowTheCursorAndHidesAfterFiveSeconds) {
  Hover();
  Advance(400);
  EXPECT_FALSE(Visible()) << "at most the hover time has passed";
  Advance(20);
  ASSERT_TRUE(Visible());
  EXPECT_TRUE(tip->IsShownFlag());
  const RECT r = TipRect();
  EXPECT_EQ(r.left, 200);
  EXPECT_GT(r.top, 200) << "dropped below the cursor";
  EXPECT_LE(r.top, 200 + ::GetSystemMetrics(SM_CYCURSOR));
  Advance(4980);
  EXPECT_TRUE(Visible()) << "less than 5001 ms";
  Advance(40);
  EXPECT_FALSE(Visible());
  EXPECT_NE(tip->GetTimer(), 0u) << "the timer runs on while the cursor stays";
  Advance(1000);
  EXPECT_FALSE(Visible()) << "shown once per stay over the owner";
  MoveMouse(POINT{50, 50});
  Advance(20);
  EXPECT_EQ(tip->GetTimer(), 0u);
  EXPECT_FALSE(tip->IsShownFlag());
}

TEST_F(CursorTooltipTest, AVisibleTipHidesWhenTheCursorLeavesOrAButtonGoesDown) {
  struct Case {
    const char* what;
    POINT at;
    WPARAM buttons;
  } cases[] = {{"left the owner", {450, 200}, 0},
               {"left button", {200, 200}, MK_LBUTTON},
               {"right button", {200, 200}, MK_RBUTTON},
               {"middle button", {200, 200}, MK_MBUTTON}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tip = std::make_unique<CCursorTooltip>();
    MoveMouse(POINT{200, 200});
    Hover();
    Advance(440);
    ASSERT_TRUE(Visible());
    MoveMouse(c.at, c.buttons);
    Advance(20);
    EXPECT_FALSE(Visible());
    MoveMouse(POINT{200, 200});
  }
}

TEST_F(CursorTooltipTest, SmallMovesAroundTheAnchorKeepTheHoverTime) {
  Hover();
  Advance(200);
  MoveMouse(POINT{202, 198});  // within half the 4 x 4 hover rectangle
  Advance(220);
  EXPECT_TRUE(Visible());

  tip = std::make_unique<CCursorTooltip>();
  MoveMouse(POINT{200, 200});
  Hover();
  Advance(200);
  MoveMouse(POINT{203, 200});  // beyond it: the hover starts again here
  Advance(220);
  EXPECT_FALSE(Visible());
  Advance(200);
  EXPECT_FALSE(Visible()) << "400 ms since the restart at the first step after the move";
  Advance(20);
  EXPECT_TRUE(Visible());
}

TEST_F(CursorTooltipTest, WaitingEndsWhenAButtonIsDown) {
  Hover();
  MoveMouse(POINT{200, 200}, MK_LBUTTON);
  Advance(20);
  EXPECT_EQ(tip->GetTimer(), 0u);
  Advance(600);
  EXPECT_FALSE(Visible());
}

TEST_F(CursorTooltipTest, ATipAtTheDesktopCornerIsMovedWhollyOntoTheDesktop) {
  HWND corner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 1180, 924, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(corner, nullptr);
  Hover();
  MoveMouse(POINT{1278, 1022});
  ::DestroyWindow(corner);
  ASSERT_TRUE(tip->ShowAtCursor());
  const RECT r = TipRect();
  EXPECT_EQ(r.right, 1280);
  EXPECT_EQ(r.bottom, 1024);
  EXPECT_LT(r.left, 1278);
  EXPECT_GT(r.right - r.left, 10) << "sized to the text";
}

TEST_F(CursorTooltipTest, AnUnchangedVisibleTipIsNeitherMovedNorResized) {
  Hover();
  ASSERT_TRUE(tip->ShowAtCursor());
  const RECT before = TipRect();
  MoveMouse(POINT{300, 250});
  ASSERT_TRUE(tip->ShowAtCursor());
  RECT after = TipRect();
  EXPECT_TRUE(::EqualRect(&before, &after));
  tip->SetText("500 nm");  // the same text is no change
  ASSERT_TRUE(tip->ShowAtCursor());
  after = TipRect();
  EXPECT_TRUE(::EqualRect(&before, &after));
  tip->RequestReposition();
  ASSERT_TRUE(tip->ShowAtCursor());
  after = TipRect();
  EXPECT_EQ(after.left, 300);
  tip->SetText("500 nm - 600 nm");
  MoveMouse(POINT{310, 250});
  ASSERT_TRUE(tip->ShowAtCursor());
  const RECT wider = TipRect();
  EXPECT_EQ(wider.left, 310);
  EXPECT_GT(wider.right - wider.left, after.right - after.left);
}

TEST_F(CursorTooltipTest, DeactivationAndALostCaptureHideTheTip) {
  Hover();
  struct Case {
    UINT message;
    WPARAM wParam;
    bool hides;
  } cases[] = {{WM_ACTIVATEAPP, 0, true}, {WM_ACTIVATE, 0, true}, {WM_CAPTURECHANGED, 0, true},
               {WM_ACTIVATEAPP, 1, false}};
  for (const Case& c : cases) {
    tip->RequestReposition();
    ASSERT_TRUE(tip->ShowAtCursor());
    ASSERT_TRUE(Visible());
    ::SendMessageA(tip->GetTipWindow(), c.message, c.wParam, 0);
    EXPECT_EQ(!Visible(), c.hides) << c.message << " " << c.wParam;
  }
}

TEST_F(CursorTooltipTest, PaintsTheTextOnTheTooltipColours) {
  Hover();
  ASSERT_TRUE(tip->ShowAtCursor());
  HWND window = tip->GetTipWindow();
  ::InvalidateRect(window, nullptr, FALSE);
  ::UpdateWindow(window);
  RECT client{};
  ::GetClientRect(window, &client);
  HDC dc = ::GetDC(window);
  const COLORREF back = ::GetSysColor(COLOR_INFOBK), ink = ::GetSysColor(COLOR_INFOTEXT);
  EXPECT_EQ(::GetPixel(dc, 0, 0), back);
  EXPECT_EQ(::GetPixel(dc, client.right - 1, client.bottom - 1), back);
  int inked = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) inked += ::GetPixel(dc, x, y) == ink;
  ::ReleaseDC(window, dc);
  EXPECT_GT(inked, 10);
}
