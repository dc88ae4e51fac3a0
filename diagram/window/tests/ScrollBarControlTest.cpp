// Scroll bars inside a library window: the logical range, its mapping onto
// the 16-bit control, creation after the range was set and geometry read
// from the system.
#include "diagram/window/ScrollBarControl.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/win/Controls.h"

namespace {

class ScrollBarControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(bar.SetParentWindow(parent), S_OK);
    ASSERT_EQ(bar.Reposition(280, 0, 296, 180), S_OK);
  }
  void TearDown() override {
    bar.DestroyHandle();
    DestroyWindow(parent);
    ClearRecordedError();
  }
  struct Range {
    LONG minimum, maximum, page, position;
    bool operator==(const Range&) const = default;
  };
  Range Read() {
    Range r{};
    EXPECT_EQ(bar.GetRange(&r.minimum, &r.maximum, &r.page, &r.position), S_OK);
    return r;
  }
  SCROLLINFO Shown() {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar.GetHwnd(), SB_CTL, &info);
    return info;
  }
  HWND parent = nullptr;
  CScrollBarControl bar;
};

TEST_F(ScrollBarControlTest, TheRangeIsBroughtIntoOrder) {
  struct Case {
    Range given, stored;
  } cases[] = {
      {{0, 0, 5, 3}, {0, 1, 1, 0}},
      {{0, 100, 10, 95}, {0, 100, 10, 90}},
      {{10, 20, 0, 2}, {10, 20, 1, 10}},
      {{0, 50, 80, 7}, {0, 50, 50, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(bar.SetRange(c.given.minimum, c.given.maximum, c.given.page, c.given.position), S_OK);
    EXPECT_EQ(Read(), c.stored) << c.given.maximum;  // no window: the stored values
  }
}

TEST_F(ScrollBarControlTest, ARangeBeyondSixteenBitsIsDividedOntoTheControl) {
  ASSERT_EQ(bar.SetRange(0, 100000, 500, 1001), S_OK);
  ASSERT_EQ(bar.CreateHandle(), S_OK);  // the range reaches the new control
  SCROLLINFO info = Shown();
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 24999);
  EXPECT_EQ(info.nPage, 125u);
  EXPECT_EQ(info.nPos, 250);
  EXPECT_EQ(Read().position, 1000);  // the control resolves 4 values
  // The user scrolls: the position is read back from the control.
  SetScrollPos(bar.GetHwnd(), SB_CTL, 3000, TRUE);
  EXPECT_EQ(Read().position, 12000);
  // Unchanged values leave the control alone.
  SetScrollPos(bar.GetHwnd(), SB_CTL, 10, TRUE);
  ASSERT_EQ(bar.SetRange(0, 100000, 500, 12000), S_OK);
  EXPECT_EQ(Shown().nPos, 10);
}

TEST_F(ScrollBarControlTest, ABarMadeAgainAfterItsParentWentShowsTheSameRange) {
  bar.m_vertical = false;
  ASSERT_EQ(bar.SetRange(0, 40, 10, 20), S_OK);
  ASSERT_EQ(bar.SetVisible(true), S_OK);
  EXPECT_FALSE(GetWindowLongPtrA(bar.GetHwnd(), GWL_STYLE) & 1);  // horizontal
  EXPECT_EQ(GetParent(bar.GetHwnd()), parent);
  EXPECT_EQ(bar.GetWidth(), 16);
  EXPECT_EQ(bar.GetHeight(), 180);
  DestroyWindow(parent);
  EXPECT_EQ(bar.GetHwnd(), nullptr);
  EXPECT_EQ(bar.GetWidth(), 16);  // the rectangle is kept for the next window
  parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(bar.SetParentWindow(parent), S_OK);
  ASSERT_EQ(bar.SetRange(0, 40, 10, 20), S_OK);
  ASSERT_EQ(bar.CreateHandle(), S_OK);
  EXPECT_EQ(Shown().nPos, 20);
  EXPECT_EQ(Shown().nMax, 39);
}

TEST_F(ScrollBarControlTest, AControlWindowWithoutAClassIsUnexpected) {
  CControlWindow plain;
  EXPECT_EQ(plain.CreateHandle(), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  EXPECT_GT(CScrollBarControl::GetVerticalScrollBarWidth(), 0);
  EXPECT_GT(CScrollBarControl::GetHorizontalScrollBarHeight(), 0);
}

}  // namespace
