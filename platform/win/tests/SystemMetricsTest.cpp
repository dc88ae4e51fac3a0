// Monitors and metrics follow the injected display description.
#include <gtest/gtest.h>

#include "platform/win/SystemMetrics.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

class SystemMetricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A primary monitor and a second one to its left, a little higher.
    yrel::platform::SetDisplayMonitors({{RECT{0, 0, 1600, 1200}, RECT{0, 0, 1600, 1160}},
                                        {RECT{-1280, -100, 0, 924}, RECT{-1280, -100, 0, 924}}});
  }
  // Passes an empty list, because the monitors are set outside the fixture and would otherwise
  // outlast the test.
  void TearDown() override { yrel::platform::SetDisplayMonitors({}); }
};

TEST_F(SystemMetricsTest, ScreenAndVirtualScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1200);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  // The virtual screen is the smallest rectangle around both monitors: x runs from -1280 to 1600,
  // which is 2880 wide, and y from -100 to 1200, which is 1300 high.
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -100);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2880);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1300);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  // The work area is the primary monitor's second rectangle, which ends 40 pixels above the
  // monitor's own bottom edge of 1200.
  EXPECT_EQ(work.bottom, 1160);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop.right, 1600) << "the desktop window covers the primary monitor";
}

TEST_F(SystemMetricsTest, MonitorsByPointRectAndFallback) {
  // The point (-200, 950) lies on neither monitor, so its three rows show the flags at work. It is
  // just below the second monitor, which ends at 924, but 200 pixels left of the primary, so the
  // second is nearest.
  struct Case {
    POINT point;
    DWORD flags;
    int monitor;  // 0: none, 1: primary, 2: second
  } cases[] = {
      {{10, 10}, MONITOR_DEFAULTTONULL, 1},        {{-10, 10}, MONITOR_DEFAULTTONULL, 2},
      {{-200, 950}, MONITOR_DEFAULTTONULL, 0},     {{-200, 950}, MONITOR_DEFAULTTOPRIMARY, 1},
      {{-200, 950}, MONITOR_DEFAULTTONEAREST, 2},  {{5000, 10}, MONITOR_DEFAULTTONEAREST, 1},
  };
  for (const Case& c : cases) {
    HMONITOR m = MonitorFromPoint(c.point, c.flags);
    // A null handle has no monitor to describe, so the case ends here.
    if (c.monitor == 0) {
      EXPECT_EQ(m, nullptr);
      continue;
    }
    MONITORINFO info{sizeof(info)};
    ASSERT_TRUE(GetMonitorInfoA(m, &info)) << c.point.x << "," << c.point.y;
    EXPECT_EQ((info.dwFlags & MONITORINFOF_PRIMARY) != 0, c.monitor == 1) << c.point.x << "," << c.point.y;
  }
  // A rectangle belongs to the monitor with most of it.
  RECT mostlyLeft{-400, 0, 100, 100};
  MONITORINFO info{sizeof(info)};
  // Of the rectangle's 500 columns 400 lie left of x 0, on the second monitor.
  GetMonitorInfoA(MonitorFromRect(&mostlyLeft, MONITOR_DEFAULTTONULL), &info);
  EXPECT_EQ(info.rcMonitor.left, -1280);
  EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(7), &info));
}

}  // namespace
