// The status bar of an FCS document window in a frame owned by the test
// host's window: what a change repaints, the layout for wide and narrow
// frames, the progress drawn as the window shows it, and "Stop" reaching
// the frame as command 8502 while the host's loop runs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/testing/TestHost.h"
#include "fcs/display/ui/FcsStatusBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using yrel::fcs::testing::TestHost;

// A frame that notes the commands it receives.
class RecordingFrame : public CFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the command number; the high word can carry a notification code.
    // The command is noted before the base class sees it, so it counts whether or not anything
    // handles it.
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
  std::vector<UINT> commands;
};

// Tests call Open themselves because the frame width matters to the layout, and may do so
// repeatedly with a Close in between. The bar object outlives its window and is replaced by the
// next Open.
class FcsStatusBarTest : public ::testing::Test {
 protected:
  void Open(int width) {
    frame = new RecordingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Measurement", WS_OVERLAPPEDWINDOW, RECT{10, 10, 10 + width, 310},
                              CWnd::FromHandle(host.Window())));
    bar = std::make_unique<CFcsStatusBar>();
    ASSERT_TRUE(bar->CreateBar(frame));
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    // Works off the pending paint messages, so that any update region found later comes from the
    // test's own SetStatus calls.
    TestHost::Drain();
  }
  void TearDown() override { Close(); }
  // The frame object goes with its window.
  void Close() {
    // The check for a live window and the reset to null make a second Close harmless, as when
    // TearDown follows a test that has already closed its frame.
    if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    frame = nullptr;
    TestHost::Drain();
  }
  // The width the bar can fill: the frame window's width less its left and right sizing borders.
  int Available() const {
    RECT r{};
    ::GetWindowRect(frame->GetSafeHwnd(), &r);
    return r.right - r.left - 2 * ::GetSystemMetrics(SM_CXFRAME);
  }

  FcsTestApp app;
  TestHost host;
  RecordingFrame* frame = nullptr;  // deleted with its window
  std::unique_ptr<CFcsStatusBar> bar;
};

TEST_F(FcsStatusBarTest, AProgressChangeRepaintsTheProgressBarAndNothingElse) {
  Open(700);
  FcsStatusRecord status;
  // The address merely serves as a job that stays the same through the test, so the job never
  // counts as a change.
  status.job = &status;
  status.progressShown = 1;
  status.progress = 0.25;
  bar->SetStatus(status);
  TestHost::Drain();
  RECT update{};
  EXPECT_FALSE(::GetUpdateRect(bar->GetSafeHwnd(), &update, FALSE)) << "painted";
  status.progress = 0.5;
  // The update region has to be read before the next Drain, because painting empties it.
  bar->SetStatus(status);
  ASSERT_TRUE(::GetUpdateRect(bar->GetSafeHwnd(), &update, FALSE));
  EXPECT_TRUE(::EqualRect(&update, &bar->GetProgressRect()));
  TestHost::Drain();
  // The extra text is appended to the message as it stands, so its leading blank separates it from
  // "Ready".
  status.extraText = " 50 %";
  bar->SetStatus(status);
  ASSERT_TRUE(::GetUpdateRect(bar->GetSafeHwnd(), &update, FALSE));
  RECT client{};
  ::GetClientRect(bar->GetSafeHwnd(), &client);
  EXPECT_TRUE(::EqualRect(&update, &client)) << "another text repaints the bar";
  EXPECT_STREQ(bar->GetMessageText(), "Ready 50 %");
  TestHost::Drain();
  bar->SetStatus(status);
  EXPECT_FALSE(::GetUpdateRect(bar->GetSafeHwnd(), &update, FALSE)) << "nothing changed";
}

TEST_F(FcsStatusBarTest, WideFramesPutStopAtTheRightEndAndNarrowOnesBehindTheMessage) {
  struct Case {
    int frameWidth;
    // In a wide frame Stop is placed from the right and the progress bar takes the space up to it.
    // In a narrow one everything runs from the left: text, a progress bar of 100 pixels, then
    // Stop, with gaps of 3.
    bool narrow;
  } cases[] = {{700, false}, {160, true}};
  for (const Case& c : cases) {
    Open(c.frameWidth);
    FcsStatusRecord status;
    status.stop = 1;
    status.progressShown = 1;
    bar->SetStatus(status);
    const RECT text = bar->GetTextRect(), progress = bar->GetProgressRect(), stop = bar->GetStopRect();
    EXPECT_EQ(text.left, 3);
    EXPECT_EQ(text.top, 3);
    EXPECT_EQ(progress.left, text.right + 3);
    if (c.narrow) {
      EXPECT_EQ(progress.right - progress.left, 100);
      EXPECT_EQ(stop.left, progress.right + 3);
    } else {
      EXPECT_EQ(stop.right, Available() - 3);
      EXPECT_EQ(progress.right, stop.left - 3);
    }
    RECT button{};
    ::GetWindowRect(bar->GetStopButton(), &button);
    EXPECT_EQ(button.right - button.left, stop.right - stop.left) << "the button sits in its rectangle";
    // Needed before the next round, since Open overwrites the frame pointer.
    Close();
  }
}

TEST_F(FcsStatusBarTest, StopIsShownWhileARunAsksForItAndPressingItSends8502ToTheFrame) {
  Open(700);
  EXPECT_FALSE(::IsWindowVisible(bar->GetStopButton()));
  FcsStatusRecord status;
  status.stop = 1;
  bar->SetStatus(status);
  EXPECT_TRUE(::IsWindowVisible(bar->GetStopButton()));
  EXPECT_TRUE(::IsWindowEnabled(bar->GetStopButton()));
  ::SendMessageA(bar->GetStopButton(), BM_CLICK, 0, 0);
  // The click has to travel from the button through the bar to the frame, so the host's loop runs
  // until the command has arrived. The whole list is searched because the frame may receive other
  // commands too.
  ASSERT_TRUE(host.PumpUntil([&] {
    for (UINT command : frame->commands)
      if (command == kFcsStopJobCommand) return true;
    return false;
  }));
  status.stop = 0;
  bar->SetStatus(status);
  EXPECT_FALSE(::IsWindowVisible(bar->GetStopButton()));
  EXPECT_FALSE(::IsWindowEnabled(bar->GetStopButton()));
}

TEST_F(FcsStatusBarTest, TheProgressBarIsShadedInProportion) {
  Open(700);
  FcsStatusRecord status;
  status.progressShown = 1;
  status.progress = 0.25;
  bar->SetStatus(status);
  TestHost::Drain();
  HBITMAP picture = yrel::platform::win::CaptureWindow(bar->GetSafeHwnd());
  ASSERT_NE(picture, nullptr);
  DIBSECTION dib{};
  ASSERT_TRUE(GetObjectA(picture, sizeof dib, &dib));
  // The capture's pixels are read in place as 32-bit values 0xRRGGBB, while COLORREF keeps red in
  // the low byte. The lambda below therefore swaps red and blue before comparing with system
  // colours.
  const auto* pixels = static_cast<const DWORD*>(dib.dsBm.bmBits);
  auto at = [&](int x, int y) {
    const DWORD p = pixels[y * dib.dsBm.bmWidth + x] & 0xFFFFFF;
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  const RECT r = bar->GetProgressRect();
  // The bar has a border of one pixel on each side. If the inside is 200 wide, a progress of 0.25
  // shades 50 pixels; the probes at 25 and 100 fall clearly on either side of that edge.
  const int y = (r.top + r.bottom) / 2, inner = r.right - r.left - 2;
  EXPECT_EQ(at(r.left + 1 + inner / 8, y), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(at(r.left + 1 + inner / 2, y), GetSysColor(COLOR_BTNFACE));
  // Two pixels right of the bar lies in the gap before the next part, which must stay unshaded.
  EXPECT_EQ(at(r.right + 2, y), GetSysColor(COLOR_BTNFACE));
  // Deleted after the last probe, because the pixel pointer belongs to the bitmap.
  DeleteObject(picture);
}

}  // namespace
