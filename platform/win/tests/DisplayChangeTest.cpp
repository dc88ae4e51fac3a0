// A change of the display reaches every top-level window, posted, with the
// colour depth and the primary screen's size; child windows hear nothing.
#include "platform/win/DisplayChangeWatch.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using DisplayChangeTest = WinTest;

TEST_F(DisplayChangeTest, EveryTopLevelWindowHearsTheNewScreenSize) {
  const std::vector<yrel::platform::MonitorRect> before = yrel::platform::DisplayMonitors();
  // The two monitors differ in size and stand side by side, so 1600 x 900 can only be the primary
  // one, not the second (1024 x 768) or the whole desktop (2624 wide). The work area, 870 high,
  // must not be reported either.
  yrel::platform::SetDisplayMonitors({{{0, 0, 1600, 900}, {0, 0, 1600, 870}}, {{1600, 0, 2624, 768}, {1600, 0, 2624, 768}}});
  HWND frame = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND hidden = Make(nullptr, WS_POPUP, RECT{0, 0, 0, 0});
  HWND child = Make(frame, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50});
  ASSERT_TRUE(frame && hidden && child);
  // Creating the windows leaves messages behind. Draining first and clearing the log after keeps
  // them out of the counts below.
  DrainQueue();
  recorder().Clear();

  yrel::platform::win::NotifyDisplayChanged();
  EXPECT_TRUE(recorder().Messages(nullptr, {WM_DISPLAYCHANGE}).empty()) << "posted, not sent";
  DrainQueue();
  for (HWND window : {frame, hidden}) {
    int heard = 0;
    for (const auto& m : recorder().Log())
      if (m.hwnd == window && m.message == WM_DISPLAYCHANGE) {
        ++heard;
        EXPECT_EQ(LOWORD(m.lParam), 1600) << "the primary screen's width";
        EXPECT_EQ(HIWORD(m.lParam), 900) << "and height";
        EXPECT_GT(m.wParam, 0u) << "bits per pixel";
      }
    // Exactly one: the hidden, empty popup hears it as the visible frame does, and neither hears
    // it twice.
    EXPECT_EQ(heard, 1);
  }
  EXPECT_TRUE(recorder().Messages(child, {WM_DISPLAYCHANGE}).empty()) << "a child window is not told";
  yrel::platform::SetDisplayMonitors(before);
}

}  // namespace
