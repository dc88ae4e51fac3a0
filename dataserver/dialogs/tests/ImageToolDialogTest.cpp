/*
 * Checks a tool window that is visible while three attachments are set and that reports to its
 * owner by posting commands. The fixture registers the template, makes a main frame to act as
 * owner and destroys the tool window before the base fixture is torn down. Placement beside the
 * owner is tested as plain arithmetic, without a window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/Resources.h"

namespace {

constexpr UINT kToolTemplate = 3914;

class ImageToolDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // SetUp runs before every test, but the static is initialised once, so the template is added a
    // single time.
    static const bool made = [] {
      DialogTemplate tool;
      tool.caption = "Tool";
      tool.style = WS_POPUP | WS_CAPTION;
      tool.cx = 100;
      tool.cy = 60;
      tool.items.push_back({WC_BUTTON, "Close", IDCANCEL, WS_VISIBLE, 0, 10, 10, 50, 14});
      yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kToolTemplate), tool);
      return true;
    }();
    (void)made;
    MakeMainFrame();
  }
  void TearDown() override {
    if (dialog.m_hWnd) dialog.DestroyWindow();
    ReportingTest::TearDown();
  }
  bool Shown() const { return ::IsWindowVisible(dialog.m_hWnd) != FALSE; }
  CImageToolDialog dialog;
};

TEST_F(ImageToolDialogTest, TheWindowShowsExactlyWhileAllThreeConditionsHold) {
  EXPECT_FALSE(dialog.SetAttachment1(&dialog)) << "no window yet: the condition is only kept";
  CWnd* owner = CWnd::FromHandle(frame);
  EXPECT_FALSE(dialog.CreateTool(kToolTemplate, nullptr));
  ASSERT_TRUE(dialog.CreateTool(kToolTemplate, owner));
  EXPECT_FALSE(dialog.CreateTool(kToolTemplate, owner)) << "only one window";
  EXPECT_FALSE(Shown());
  ASSERT_TRUE(dialog.SetAttachment2(&dialog));
  EXPECT_FALSE(Shown());
  ASSERT_TRUE(dialog.SetAttachment3(&dialog));
  // The first attachment was set before the window existed, so showing now proves that it was
  // remembered.
  EXPECT_TRUE(Shown());
  dialog.SetAttachment2(nullptr);
  EXPECT_FALSE(Shown());
  // Restored before the first one is cleared, so that the missing first attachment alone must hide
  // the window.
  dialog.SetAttachment2(&dialog);
  dialog.SetAttachment1(nullptr);
  EXPECT_FALSE(Shown());
}

TEST_F(ImageToolDialogTest, ChangesArePostedToTheOwner) {
  ASSERT_TRUE(dialog.CreateTool(kToolTemplate, CWnd::FromHandle(frame)));
  dialog.PostToOwner(2335);
  MSG msg{};
  // The command is posted and not sent, so it waits in the frame's queue and can be picked up
  // here.
  ASSERT_TRUE(PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 2335);
  EXPECT_EQ(msg.lParam, 0);
}

TEST_F(ImageToolDialogTest, ActivationAndDeactivationTellTheOwner) {
  ASSERT_TRUE(dialog.CreateTool(kToolTemplate, CWnd::FromHandle(frame)));
  dialog.SetAttachment2(&dialog);
  dialog.SetAttachment3(&dialog);
  dialog.SetAttachment1(&dialog);
  auto posted = [&] {
    std::vector<UINT> commands;
    MSG msg{};
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(LOWORD(msg.wParam));
    return commands;
  };
  ::SetActiveWindow(frame);
  // Throws away what the set-up has queued, so that the comparisons below see the posts of one
  // activation change at a time.
  posted();
  ::SetActiveWindow(dialog.m_hWnd);
  ASSERT_EQ(::GetActiveWindow(), dialog.m_hWnd);
  EXPECT_EQ(posted(), std::vector<UINT>{1003});
  ::SetActiveWindow(frame);
  EXPECT_EQ(posted(), std::vector<UINT>{1003}) << "leaving the tool window tells the owner as well";
  ::SetActiveWindow(frame);
  EXPECT_TRUE(posted().empty()) << "no change of activation, no post";
}

TEST(ImageToolDialogPlacement, GoesToTheRoomierSideAndStaysOnTheScreen) {
  const RECT screen{0, 0, 1000, 800}, window{0, 0, 200, 300};
  struct Case {
    RECT owner;
    RECT expected;
  };
  // The last argument, 100, is the distance below the owner's top: 50 gives 150. In the fourth row
  // 600 gives 700, the bottom would be 1000, and the window moves up to 500 to end at 800. In the
  // last row the right side has 50 against 0, so the left edge starts at 950 and is pulled back to
  // 800.
  const Case cases[] = {
      {{100, 50, 500, 400}, {500, 150, 700, 450}},   // more room right
      {{600, 50, 900, 400}, {400, 150, 600, 450}},   // more room left
      {{300, 50, 700, 400}, {700, 150, 900, 450}},   // equal room: right
      {{100, 600, 500, 700}, {500, 500, 700, 800}},  // pushed up to stay on the screen
      {{0, 0, 950, 400}, {800, 100, 1000, 400}},     // pushed left
  };
  for (const Case& c : cases) {
    const RECT r = CImageToolDialog::PlaceBeside(c.owner, window, screen, 100);
    EXPECT_EQ(r.left, c.expected.left) << c.owner.left;
    EXPECT_EQ(r.top, c.expected.top) << c.owner.left;
    EXPECT_EQ(r.right, c.expected.right) << c.owner.left;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.owner.left;
  }
}

}  // namespace
