/*
 * Runs the image window's status bar inside a real frame window and checks its text, pane
 * rectangles, repaint counts and Stop button. The fixture creates the frame, then the bar, then
 * lays the frame out; the tests drive the bar mostly through SetStatus. Drawing is checked by
 * letting the bar paint into a memory bitmap and counting pixels of a known colour.
 */
#include "dataserver/views/status/RecordingViewStatusBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/afx/Afx.h"

namespace {

// Records the commands that reach it.
class CommandFrame : public CFrameWnd {
 public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The command is noted before the base class sees it, so it is recorded whether or not
    // anything handles it.
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
};

// A 32-bit DIB section the bar draws into.
class Surface {
 public:
  Surface(int cx, int cy) : m_cx(cx) {
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so row 0 is the top one. At 32 bits a row
    // needs no padding, which lets At index with y * width + x.
    info.bmiHeader = BITMAPINFOHEADER{40, cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~Surface() {
    // The bitmap must be out of the DC before it is deleted; GDI does not delete one that is still
    // selected.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }
  COLORREF At(int x, int y) const {
    // The DIB keeps red in bits 16 to 23 while a COLORREF keeps it in the low byte, so the
    // channels are reordered before comparing.
    const DWORD p = m_bits[y * m_cx + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Right and bottom are exclusive, as in any RECT.
  int Count(const RECT& r, COLORREF color) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == color;
    return n;
  }

 private:
  int m_cx;
  DWORD* m_bits = nullptr;
  HBITMAP m_bitmap = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

// Each test gets a fresh frame of 700 by 200 pixels with the bar docked in it.
class ImageStatusBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    frame = new CommandFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    ::MoveWindow(frame->m_hWnd, 0, 0, 700, 200, TRUE);
    ASSERT_TRUE(bar.Create(frame));
    // The bar gets its place in the frame only through this layout pass.
    frame->RecalcLayout();
  }
  void TearDown() override {
    // An MFC frame deletes itself when its window is destroyed, so no delete follows.
    if (::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    ReportingTest::TearDown();
  }
  RECT Client() const {
    RECT r{};
    ::GetClientRect(bar.m_hWnd, &r);
    return r;
  }
  HWND Stop() const { return ::GetDlgItem(bar.m_hWnd, kStatusStopButton); }
  CommandFrame* frame = nullptr;
  CRecordingViewStatusBar bar;
};

}  // namespace

TEST_F(ImageStatusBarTest, StartsReadyAndAlongTheBottomWithAHiddenStop) {
  EXPECT_STREQ(bar.GetText(), "Ready");
  EXPECT_EQ(::GetDlgCtrlID(bar.m_hWnd), static_cast<int>(kStatusBarId));
  RECT frameClient{}, barRect{};
  ::GetClientRect(frame->m_hWnd, &frameClient);
  ::GetWindowRect(bar.m_hWnd, &barRect);
  ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&barRect), 2);
  // Both rectangles are in the frame's client coordinates by now, so the edges can be compared
  // directly.
  EXPECT_EQ(barRect.bottom, frameClient.bottom);
  ASSERT_NE(Stop(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(Stop()));
}

TEST_F(ImageStatusBarTest, ChangesRepaintOnlyWhatChanged) {
  bar.SetStatus(TRUE, TRUE, TRUE, "Scanning", nullptr, 0.25);
  EXPECT_EQ(bar.GetRepaintCount(), 1);
  EXPECT_TRUE(::IsWindowVisible(Stop()));
  EXPECT_TRUE(::IsWindowEnabled(Stop()));
  bar.OnUpdateCmdUI(frame, TRUE);
  EXPECT_TRUE(::IsWindowEnabled(Stop())) << "no handler in the frame leaves it enabled";
  // The empty alert also stands for the null one of the first call, so nothing counts as changed.
  bar.SetStatus(TRUE, TRUE, TRUE, "SCANNING", "", 0.25);
  EXPECT_EQ(bar.GetRepaintCount(), 1) << "a change of letter case is no change";
  EXPECT_STREQ(bar.GetText(), "Scanning");
  bar.SetStatus(TRUE, TRUE, TRUE, "Scanning", nullptr, 0.5);
  // A new fraction alone redraws the progress part and leaves the full repaint count as it was.
  EXPECT_EQ(bar.GetRepaintCount(), 1);
  EXPECT_EQ(bar.GetProgressRedrawCount(), 1);
  EXPECT_DOUBLE_EQ(bar.GetFraction(), 0.5);
  bar.SetStatus(FALSE, FALSE, FALSE, "Ready 512 x 512", nullptr, 0);
  EXPECT_EQ(bar.GetRepaintCount(), 2);
  EXPECT_FALSE(::IsWindowVisible(Stop()));
  EXPECT_FALSE(::IsWindowEnabled(Stop()));
}

TEST_F(ImageStatusBarTest, StopPostsTheStopCommandToTheFrame) {
  bar.SetStatus(TRUE, TRUE, TRUE, "Scanning", nullptr, 0.1);
  ::SendMessageA(bar.m_hWnd, WM_COMMAND, MAKEWPARAM(kStatusStopButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Stop()));
  // SendMessage has returned by now, so a command sent directly would already be recorded. The
  // posted one arrives when Pump runs the queue.
  EXPECT_TRUE(frame->commands.empty()) << "posted, not sent";
  Pump();
  ASSERT_FALSE(frame->commands.empty());
  EXPECT_EQ(frame->commands.back(), kStopJobCommand);
}

TEST_F(ImageStatusBarTest, ANarrowWindowKeepsStopInsideTheBar) {
  bar.SetStatus(TRUE, TRUE, TRUE, "A rather long status text that needs room", nullptr, 0.5);
  ::MoveWindow(frame->m_hWnd, 0, 0, 180, 200, TRUE);
  frame->RecalcLayout();
  // Taken after the new layout, since the bar's width has changed with the frame's.
  const RECT client = Client();
  RECT stop{};
  ::GetWindowRect(Stop(), &stop);
  ::MapWindowPoints(nullptr, bar.m_hWnd, reinterpret_cast<POINT*>(&stop), 2);
  EXPECT_GE(stop.left, 0);
  EXPECT_LE(stop.right, client.right);
  // Together these two checks demand the order text, progress, Stop without overlap.
  EXPECT_LE(bar.GetProgressRect().right, stop.left);
  EXPECT_LE(bar.GetTextRect().right, bar.GetProgressRect().left);
}

TEST_F(ImageStatusBarTest, ProgressFillsTheInnerBarByTheFraction) {
  const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  const RECT client = Client();
  for (double fraction : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(fraction);
    bar.SetStatus(TRUE, TRUE, TRUE, "Scanning", nullptr, fraction);
    Surface surface(client.right, client.bottom);
    bar.DrawBar(surface.dc());
    const RECT p = bar.GetProgressRect();
    // Two pixels on each side are left out, so the border does not disturb the counts.
    const RECT inner{p.left + 2, p.top + 2, p.right - 2, p.bottom - 2};
    const int area = (inner.right - inner.left) * (inner.bottom - inner.top);
    // The cast rounds down: an inner width of 101 at 0.5 gives 50 dark columns.
    const int darkWidth = static_cast<int>((inner.right - inner.left) * fraction);
    EXPECT_EQ(surface.Count(inner, dark), darkWidth * (inner.bottom - inner.top));
    // Every pixel that is not dark must have the face colour, so the two counts cover the whole
    // area.
    EXPECT_EQ(surface.Count(inner, GetSysColor(COLOR_BTNFACE)), area - darkWidth * (inner.bottom - inner.top));
  }
}

TEST_F(ImageStatusBarTest, AnAlertHidesTheProgressButNotStop) {
  const RECT client = Client();
  // At a fraction of 1.0 a drawn progress bar would be all dark, so a count of zero shows that it
  // was left out.
  bar.SetStatus(TRUE, TRUE, TRUE, "Scanning", "Laser off", 1.0);
  Surface surface(client.right, client.bottom);
  bar.DrawBar(surface.dc());
  const RECT p = bar.GetProgressRect();
  EXPECT_EQ(surface.Count(RECT{p.left + 2, p.top + 2, p.right - 2, p.bottom - 2}, GetSysColor(COLOR_3DDKSHADOW)), 0);
  const RECT t = bar.GetTextRect();
  // The alert may use the text and progress panes together, so the search runs from the left of
  // one to the right of the other.
  EXPECT_GT(surface.Count(RECT{t.left + 1, t.top + 1, p.right - 1, p.bottom - 1}, RGB(207, 0, 0)), 0);
  EXPECT_GT(surface.Count(RECT{t.left + 1, t.top + 1, p.right - 1, p.bottom - 1}, RGB(255, 255, 255)), 0);
  EXPECT_TRUE(::IsWindowVisible(Stop()));
}
