// The surface pane's manual tilt as the bar's "Manual tilt" mode drives it:
// its two bars in place of the angle bars, the area they leave for the
// surface, scrolling them with and without Ctrl, the value tip, and the
// drag, with the commands the topography view hears.
#include <cmath>
#include <vector>

#include "dataserver/topography/views/tests/TopographyViewTest.h"
#include "platform/win/InputState.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"

namespace TopographySurfaceTiltTests {
namespace {

// Radians in one degree, for std::tan. The bar keeps tilts as slopes, while the tests are written
// in degrees.
constexpr double kDegree = 3.14159265358979323846 / 180;

// The WM_COMMAND ids the topography view gets while a test listens.
std::vector<UINT> g_commands;
// The view's own window procedure while Listen stands in its place, otherwise null. It is a global
// because a window procedure is a plain function with no fixture to refer to.
WNDPROC g_viewProc = nullptr;

// The command id is noted before the message is passed on, so the list follows the order of
// arrival, and commands that the view sends itself while handling one come after it. Forwarding
// everything keeps the view working as usual. The low word is the id; the high word carries the
// notification code.
LRESULT CALLBACK Listen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
  return ::CallWindowProc(g_viewProc, hwnd, message, wParam, lParam);
}

int Count(UINT id) {
  int n = 0;
  for (UINT c : g_commands) n += c == id;
  return n;
}

// The child's outer rectangle in the pane's client coordinates, comparable with GetClientRect and
// GetImageRect of the pane.
RECT InPane(HWND pane, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The fixture shows the surface, then puts Listen in front of the view's window procedure, so a
// test can check which commands the pane sends and when. The list and the saved procedure are
// globals, so OpenSurface() clears the one and TearDown() the other.
class TopographySurfaceTiltTest : public TopographyViewTest {
 protected:
  // The order matters: the bar is set to the filled surface first, the diagram command makes the
  // view show it, and the maximum command starts the run that is waited for. Listening starts
  // last, so none of these commands reaches the list.
  void OpenSurface() {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(kCmdTopo3d, TRUE);
    bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
    Command(kCmdTopoDiagram);
    Command(kCmdTopoMaximum);
    ASSERT_TRUE(WaitForRun());
    pane_ = view_->GetPseudo3dPane();
    ASSERT_TRUE(pane_ && pane_->m_hWnd && ::IsWindowVisible(pane_->m_hWnd));
    // No table at the side: the surface's area is what the bars leave.
    bar->m_measure.PressButton(kCmdTopoRoughness, FALSE);
    bar->m_measure.PressButton(kCmdTopoVolume, FALSE);
    bar->m_showProcessing = bar->m_showValidRatio = FALSE;
    // The buttons and flags above are changed without a command, so the pane is told to take them
    // in before any area is measured.
    pane_->RefreshSurface();
    g_commands.clear();
    // SetWindowLongPtr returns the procedure it replaces, which Listen needs for passing messages
    // on.
    g_viewProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(view_->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Listen)));
  }
  // The view gets its procedure back before the base class takes the window down. If OpenSurface()
  // stopped early, the saved pointer is still null and nothing is put back.
  void TearDown() override {
    if (g_viewProc && view_ && view_->m_hWnd)
      ::SetWindowLongPtr(view_->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));
    g_viewProc = nullptr;
    TopographyViewTest::TearDown();
  }
  // Pitch and yaw are slopes, that is tangents, not angles. They and the mode are set on the bar
  // first, and the command then makes the view apply them. That may start a computation, which is
  // waited for if there is a worker, so that later checks see a settled pane.
  void SetTilt(BOOL on, double pitch, double yaw) {
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_tiltX = pitch, bar->m_tiltY = yaw;
    bar->SetTiltActive(on);
    Command(kCmdTopoManualTilt);
    ASSERT_TRUE(view_->GetWorker() == nullptr || WaitForRun());
  }
  // The tilt bars and the base's bars are kept apart and asked for through different methods. A
  // bar that was not made counts as not shown.
  bool Shown(UINT id) const {
    CScrollBar* bar = id == CTopographyPseudo3dView::kPitchBar || id == CTopographyPseudo3dView::kYawBar
                          ? pane_->GetTiltBar(id)
                          : pane_->GetBar(id);
    return bar && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd);
  }
  CTopographyPseudo3dView* pane_ = nullptr;
};

// The layout is measured before, during and after the mode. The first measurement is kept so that
// the last can show that leaving the mode brings back the very same area.
TEST_F(TopographySurfaceTiltTest, InManualTiltTheTiltBarsReplaceTheAngleBarsAndTheSurfaceTakesTheAreaTheyLeave) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  RECT client{};
  ::GetClientRect(pane_->m_hWnd, &client);
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  ASSERT_NE(pane_->GetTiltBar(CTopographyPseudo3dView::kPitchBar), nullptr) << "made at the first update";
  EXPECT_FALSE(Shown(CTopographyPseudo3dView::kPitchBar));
  EXPECT_FALSE(Shown(CTopographyPseudo3dView::kYawBar));
  EXPECT_TRUE(Shown(CPseudo3dView::kHeightBar));
  const RECT normal = pane_->GetImageRect();
  EXPECT_EQ(normal.right, client.right - 2 * v) << "the base's own layout beside its two vertical bars";

  ASSERT_NO_FATAL_FAILURE(SetTilt(TRUE, std::tan(5 * kDegree), std::tan(-12.3 * kDegree)));
  CScrollBar* pitch = pane_->GetTiltBar(CTopographyPseudo3dView::kPitchBar);
  CScrollBar* yaw = pane_->GetTiltBar(CTopographyPseudo3dView::kYawBar);
  ASSERT_TRUE(pitch && yaw);
  EXPECT_TRUE(Shown(CTopographyPseudo3dView::kPitchBar));
  EXPECT_TRUE(Shown(CTopographyPseudo3dView::kYawBar));
  for (UINT base : {CPseudo3dView::kHeightBar, CPseudo3dView::kTippingBar, CPseudo3dView::kTurningBar})
    EXPECT_FALSE(Shown(base)) << base;
  // Position 800 is level and one step is a tenth of a degree: 5 degrees gives 800 + 50 = 850, and
  // -12.3 degrees gives 800 - 123 = 677.
  EXPECT_EQ(pitch->GetScrollPos(), 850);
  EXPECT_EQ(yaw->GetScrollPos(), 677);
  for (CScrollBar* b : {pitch, yaw}) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(b->GetScrollInfo(&info));
    EXPECT_EQ(info.nMin, 0);
    // A Windows scroll bar with a page stops at maximum - page + 1, here 1699 - 100 + 1 = 1600.
    // Positions 0 to 1600 thus cover -80.0 to +80.0 degrees around 800.
    EXPECT_EQ(info.nMax, 1699);
    EXPECT_EQ(info.nPage, 100u);
  }
  const RECT yawRect = InPane(pane_->m_hWnd, yaw->m_hWnd), pitchRect = InPane(pane_->m_hWnd, pitch->m_hWnd);
  EXPECT_EQ(yawRect.right, client.right);
  EXPECT_EQ(yawRect.top, 0);
  // The yaw bar stops one bar's height above the bottom and the pitch bar one bar's width short of
  // the right edge, so the two do not overlap in the corner.
  EXPECT_EQ(yawRect.bottom, client.bottom - h);
  EXPECT_EQ(pitchRect.left, 0);
  EXPECT_EQ(pitchRect.bottom, client.bottom);
  EXPECT_EQ(pitchRect.right, client.right - v) << "the corner square stays free";
  const RECT area = pane_->GetImageRect();
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, yawRect.left) << "the surface reaches the yaw bar";
  EXPECT_EQ(area.bottom, pitchRect.top) << "and the pitch bar";

  ASSERT_NO_FATAL_FAILURE(SetTilt(FALSE, 0, 0));
  EXPECT_FALSE(Shown(CTopographyPseudo3dView::kPitchBar));
  EXPECT_FALSE(Shown(CTopographyPseudo3dView::kYawBar));
  EXPECT_TRUE(Shown(CPseudo3dView::kHeightBar));
  EXPECT_TRUE(Shown(CPseudo3dView::kTurningBar));
  const RECT back = pane_->GetImageRect();
  EXPECT_EQ(back.right, normal.right);
  EXPECT_EQ(back.bottom, normal.bottom);
}

TEST_F(TopographySurfaceTiltTest, ScrollingATiltBarSetsTheSlopeShowsTheAngleWithTheDegreeSignAndTellsTheView) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  ASSERT_NO_FATAL_FAILURE(SetTilt(TRUE, std::tan(5 * kDegree), 0));
  CTopographyDialogBar* bar = view_->Bar();
  CScrollBar* pitch = pane_->GetTiltBar(CTopographyPseudo3dView::kPitchBar);
  CScrollBar* yaw = pane_->GetTiltBar(CTopographyPseudo3dView::kYawBar);
  ASSERT_TRUE(pitch && yaw);
  // The cases build on each other, each bar starting where its last case left it. A line is 10
  // positions (1 degree), a line with Ctrl 1 position, a page 100. The pitch goes from 850 to 860,
  // 861, 860, 760 and 0, where a further line up changes nothing. The yaw starts at 800, and a
  // thumb at 5000 is held at 1600. The thumb value matters for the two thumb codes alone.
  struct Case {
    bool pitch, ctrl;
    UINT code;
    int thumb, position;
    const char* tip;
  } cases[] = {{true, false, SB_LINEDOWN, 0, 860, "  6.0°  "},    {true, true, SB_LINEDOWN, 0, 861, "  6.1°  "},
               {true, true, SB_LINEUP, 0, 860, "  6.0°  "},       {true, false, SB_PAGEUP, 0, 760, "  -4.0°  "},
               {true, false, SB_THUMBTRACK, 0, 0, "  -80.0°  "},  {true, false, SB_LINEUP, 0, 0, "  -80.0°  "},
               {false, false, SB_THUMBPOSITION, 1234, 1234, "  43.4°  "},
               {false, false, SB_PAGEDOWN, 0, 1334, "  53.4°  "}, {false, false, SB_THUMBTRACK, 5000, 1600, "  80.0°  "},
               {false, true, SB_LINEUP, 0, 1599, "  79.9°  "},    {false, false, SB_LINEUP, 0, 1589, "  78.9°  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    CScrollBar* scrolled = c.pitch ? pitch : yaw;
    // Scroll messages carry no key state, so Ctrl is pressed through the injected input. It is
    // released right after the message, or it would shrink the steps of the cases that follow.
    if (c.ctrl) yrel::platform::InjectKey(WM_KEYDOWN, VK_CONTROL, pane_->m_hWnd);
    const size_t heard = g_commands.size();
    ::SendMessage(pane_->m_hWnd, c.pitch ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(c.code, c.thumb),
                  reinterpret_cast<LPARAM>(scrolled->m_hWnd));
    if (c.ctrl) yrel::platform::InjectKey(WM_KEYUP, VK_CONTROL, pane_->m_hWnd);
    EXPECT_EQ(scrolled->GetScrollPos(), c.position);
    EXPECT_EQ(pane_->GetTiltTip(), c.tip);
    // The bar receives the slope of the position reached: 860 is 60 steps above 800, so 6.0
    // degrees and a slope of about 0.105.
    EXPECT_NEAR(c.pitch ? bar->m_tiltX : bar->m_tiltY, std::tan((c.position - 800) * 0.1 * kDegree), 1e-12);
    // Fatal, because the next line reads the first command noted since the scroll. No messages are
    // pumped in between, so a posted command would not be in the list yet.
    ASSERT_GT(g_commands.size(), heard);
    EXPECT_EQ(g_commands[heard], static_cast<UINT>(kCmdTopoManualTilt)) << "sent before the scroll returns";
    CAnnotationWindow* tip = pane_->GetTiltTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), c.tip);
    EXPECT_TRUE(::IsWindowVisible(tip->m_hWnd));
    // The command may have started a computation; it ends before the next case scrolls.
    ASSERT_TRUE(view_->GetWorker() == nullptr || WaitForRun());
  }
  // The bare handle is kept, because after the end of scrolling the tip object can no longer be
  // asked for its window.
  const HWND tipWindow = pane_->GetTiltTipWindow()->m_hWnd;
  const size_t heard = g_commands.size();
  ::SendMessage(pane_->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(yaw->m_hWnd));
  EXPECT_TRUE(pane_->GetTiltTip().empty());
  EXPECT_FALSE(::IsWindow(tipWindow)) << "the tip goes at the end of scrolling";
  EXPECT_EQ(g_commands.size(), heard) << "the end of scrolling changes nothing";
}

TEST_F(TopographySurfaceTiltTest, ADragInManualTiltTiltsByTheMovedPixelsAndTheReleaseEndsTheMode) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  ASSERT_NO_FATAL_FAILURE(SetTilt(TRUE, 0, 0));
  CTopographyDialogBar* bar = view_->Bar();
  // A plane fit is chosen so that the release has something to change: the fit must read "no fit"
  // afterwards.
  bar->m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoPlane);
  // SetTilt() has sent a tilt command of its own; the counts below start from zero.
  g_commands.clear();
  double turning = 0, tipping = 0, height = 0;
  pane_->GetAnglePositions(&turning, &tipping, &height);
  ::SendMessage(pane_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  EXPECT_FALSE(pane_->IsDragging()) << "the press does not start the base's turning";
  ::SendMessage(pane_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 40));
  // From (50, 50) to (70, 40) is 20 pixels right and 10 up. At 0.005 of slope per pixel that gives
  // a pitch of 0.1 and a yaw of -0.05. The step is one of slope and not of angle, so the bars'
  // positions are worked out from the slopes.
  EXPECT_NEAR(bar->m_tiltX, 0.1, 1e-12);
  EXPECT_NEAR(bar->m_tiltY, -0.05, 1e-12);
  EXPECT_EQ(pane_->GetTiltBar(CTopographyPseudo3dView::kPitchBar)->GetScrollPos(), CTopographyTiltBars::TiltPosition(0.1));
  EXPECT_EQ(pane_->GetTiltBar(CTopographyPseudo3dView::kYawBar)->GetScrollPos(), CTopographyTiltBars::TiltPosition(-0.05));
  EXPECT_EQ(Count(kCmdTopoManualTilt), 1);
  ::SendMessage(pane_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 40));
  EXPECT_EQ(Count(kCmdTopoManualTilt), 1) << "no move, no change";
  ::SendMessage(pane_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 60));
  // Ten pixels right of and below the press give 0.05 for both. The result depends on where the
  // pointer is now, not on the way it took.
  EXPECT_NEAR(bar->m_tiltX, 0.05, 1e-12);
  EXPECT_NEAR(bar->m_tiltY, 0.05, 1e-12);
  EXPECT_EQ(Count(kCmdTopoManualTilt), 2);
  double turning2 = 0, tipping2 = 0, height2 = 0;
  pane_->GetAnglePositions(&turning2, &tipping2, &height2);
  // Compared exactly, since the drag must leave the viewing angles untouched and not merely close.
  EXPECT_EQ(turning2, turning) << "the drag tilts the map, not the view";
  EXPECT_EQ(tipping2, tipping);
  ::SendMessage(pane_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(60, 60));
  EXPECT_FALSE(bar->IsTiltActive());
  EXPECT_EQ(bar->m_geometry.GetPopupSelectedId(kCmdTopoFit), static_cast<int>(kCmdTopoNoFit));
  EXPECT_EQ(Count(CTopographyView::kCmdTiltDragEnded), 0) << "posted, not sent";
  // The posted command is dispatched here, and the view answers it by changing the bars. Before
  // this line the mode is already off at the bar, but the view has not heard of it.
  Pump();
  EXPECT_EQ(Count(CTopographyView::kCmdTiltDragEnded), 1);
  EXPECT_FALSE(Shown(CTopographyPseudo3dView::kPitchBar)) << "the view's answer hides the tilt bars";
  EXPECT_TRUE(Shown(CPseudo3dView::kHeightBar));
  // Out of the mode the press is the base's again.
  ::SendMessage(pane_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  EXPECT_TRUE(pane_->IsDragging());
  ::SendMessage(pane_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  // A press and release outside the mode leaves the slopes from the earlier drag as they were.
  EXPECT_NEAR(bar->m_tiltX, 0.05, 1e-12);
}

}  // namespace
}  // namespace TopographySurfaceTiltTests
