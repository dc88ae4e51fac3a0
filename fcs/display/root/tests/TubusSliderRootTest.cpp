// The tubus slider window for any position, asking the session root bound
// to the hardware server's double: the system state follows the request at
// once, after some polls, never, or not at all for a slider moved by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "fcs/display/CorvistoResource.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/ui/TubusSliderDialogs.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace TubusSliderRoot {
namespace {

class TubusSliderOnTheRoot : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    root = std::make_unique<CFcsSessionRoot>();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(root->Bind(program));
    program->Release();
  }
  void TearDown() override {
    root.reset();
    FcsSessionFixture::TearDown();
  }
  // Pumps an opened window until it has ended by itself (at most 5 s); the
  // answer for a window still open is the user's OK.
  // moduleTemplate: the window is the module's info dialog (its text area
  // and icon).
  void PumpUntilClosed(bool& closedByItself, bool& moduleTemplate) {
    yrel::platform::SetUiResponder([&closedByItself, &moduleTemplate](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      moduleTemplate = ::GetDlgItem(call.window, IDC_FCS_INFO_TEXT) && ::GetDlgItem(call.window, IDI_FCS_INFO_MESSAGE);
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (std::chrono::steady_clock::now() < end && ::IsWindowVisible(call.window)) {
        Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      closedByItself = !::IsWindowVisible(call.window);
      return answer;
    });
  }
  std::unique_ptr<CFcsSessionRoot> root;
};

TEST_F(TubusSliderOnTheRoot, TheWindowOpensOnlyWhenThePositionIsNotReachedAndClosesWhenItIs) {
  struct Case {
    const char* name;
    LONG kind;  // 2 motorised, 1 by hand
    LONG initial, requested;
    int polls;
    BOOL result;
    bool window, closedByItself;
    LONG finalState;
  };
  const Case cases[] = {
      {"already there", 2, 2, 2, 0, TRUE, false, false, 2},
      {"follows at once", 2, 1, 3, 0, TRUE, false, false, 3},
      {"follows after some polls", 2, 1, 4, 5, TRUE, true, true, 4},
      {"never follows: the user's OK", 2, 1, 3, -1, TRUE, true, false, 1},
      {"moved by hand: the user's OK", 1, 1, 3, 0, TRUE, true, false, 1},
      {"a position outside 1..4", 2, 1, 7, -1, FALSE, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.systemKind = c.kind;
    server.systemState = c.initial;
    server.systemStatePolls = c.polls;
    yrel::platform::TakeUiCalls();
    bool closedByItself = false, moduleTemplate = false;
    PumpUntilClosed(closedByItself, moduleTemplate);
    CFcsTubusSliderDialog dialog;
    EXPECT_EQ(dialog.Show(c.requested, root.get()), c.result);
    bool opened = false;
    for (const auto& call : yrel::platform::TakeUiCalls()) opened = opened || call.kind == yrel::platform::UiKind::Dialog;
    EXPECT_EQ(opened, c.window);
    if (c.window) EXPECT_EQ(closedByItself, c.closedByItself);
    if (c.window) EXPECT_TRUE(moduleTemplate) << "the display server's info dialog";
    EXPECT_EQ(server.systemState, c.finalState);
    yrel::platform::ClearUiScript();
  }
  CFcsTubusSliderDialog none;
  EXPECT_FALSE(none.Show(2, nullptr)) << "no root";
}

}  // namespace
}  // namespace TubusSliderRoot
