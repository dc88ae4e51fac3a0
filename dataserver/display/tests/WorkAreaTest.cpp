#include "dataserver/display/WorkArea.h"

#include <gtest/gtest.h>

namespace {
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

TEST(WorkArea, MonitorCellsOfTheDesktop) {
  struct Case {
    const char* name;
    SIZE screen, desktopRes;
    RECT desktop, window;
    bool first;
    RECT expected;
    bool firstAfter;
  } cases[] = {
      {"one monitor", {1280, 1024}, {1280, 1024}, {0, 0, 1280, 1024}, {10, 10, 50, 50}, true, {0, 0, 1280, 1024}, true},
      {"one wide screen: the second half first", {3840, 1080}, {3840, 1080}, {0, 0, 3840, 1080}, {0, 0, 100, 100},
       true, {1920, 0, 3840, 1080}, false},
      {"later: the cell the window overlaps most", {3840, 1080}, {3840, 1080}, {0, 0, 3840, 1080},
       {1800, 0, 2000, 100}, false, {0, 0, 1920, 1080}, false},
      {"two monitors reported apart", {1920, 1080}, {1920, 1080}, {0, 0, 3840, 1080}, {2000, 10, 2400, 400}, false,
       {1920, 0, 3840, 1080}, false},
      {"stacked monitors: the lower first", {1920, 1080}, {1920, 1080}, {0, 0, 1920, 2160}, {0, 0, 10, 10}, true,
       {0, 1080, 1920, 2160}, false},
      {"no overlap: the first cell", {1920, 1080}, {1920, 1080}, {0, 0, 3840, 1080}, {-500, -500, -400, -400},
       false, {0, 0, 1920, 1080}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool first = c.first;
    const RECT cell = ChooseMonitorCell(DesktopDescription{c.screen, c.desktopRes, c.desktop}, c.window, first);
    EXPECT_TRUE(Same(cell, c.expected)) << cell.left << "," << cell.top << "," << cell.right << "," << cell.bottom;
    EXPECT_EQ(first, c.firstAfter) << "a grid uses up the first placement";
  }
}

TEST(WorkArea, WindowsAreFittedIntoTheArea) {
  const RECT work{0, 0, 1000, 800};
  struct Case {
    const char* name;
    RECT window, expected;
  } cases[] = {
      {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
      {"larger than the area becomes the area", {-50, -50, 2000, 1500}, {0, 0, 1000, 800}},
      {"too wide takes the width and a bar's height", {100, 100, 1200, 300}, {0, 100, 1000, 317}},
      {"too tall grows left by a bar", {500, 0, 700, 900}, {483, 0, 700, 800}},
      {"below moves up", {100, 700, 300, 900}, {100, 600, 300, 800}},
      {"left moves right", {-100, 10, 100, 110}, {0, 10, 200, 110}},
      {"right moves left", {900, 10, 1100, 110}, {800, 10, 1000, 110}},
      {"small grows to 100 x 100", {10, 10, 20, 20}, {10, 10, 110, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT r = FitWindowToWorkArea(c.window, work, 17, 17);
    EXPECT_TRUE(Same(r, c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}
