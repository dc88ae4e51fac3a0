// The main window's part in device reports: reports from other threads wait
// for the main window's thread, suppressed reports and reports without an
// object are dropped, and without a main window nothing is posted.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "hardware/core/KetraApp.h"
#include "hardware/core/ServerWindow.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {

void PumpWindowMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class ServerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetReportsSuppressed(false); }
  void TearDown() override {
    KetraApplication::End();
    SetReportsSuppressed(false);
  }
};

TEST_F(ServerWindowTest, DeviceNotificationsReachTheLogUnlessSuppressedOrWithoutObject) {
  struct Case {
    bool suppressed;
    const char* object;
    long code;
    const char* text;
    const char* logged;  // null: nothing reaches the log
  } cases[] = {
      {false, "Dsp1", 0, "Write Error here", "Write Error here"},
      {false, "HCS1", 203, "ignored", "Time Out"},
      {true, "Dsp1", 0, "Write Error here", nullptr},
      {false, "", 0, "no object", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::ErrorRecorder recorder;
    SetReportsSuppressed(c.suppressed);
    auto record = std::make_unique<DeviceNotificationRecord>();
    record->object = c.object;
    record->code = c.code;
    record->text = c.text;
    HandleDeviceNotification(std::move(record));
    if (c.logged) {
      EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.logged});
    } else {
      EXPECT_TRUE(recorder.Texts().empty());
    }
  }
}

TEST_F(ServerWindowTest, AReportFromAnotherThreadIsLoggedOnTheMainWindowsThread) {
  ASSERT_TRUE(KetraApplication::Start());
  ASSERT_NE(ServerMainWindow(), nullptr);
  testing::ErrorRecorder recorder;
  std::thread worker([] { ReportDeviceError("Dsp1", "from the transceiver"); });
  worker.join();
  EXPECT_TRUE(recorder.Texts().empty());
  PumpWindowMessages();
  EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"from the transceiver"});
  // On the main window's thread the report is logged at once.
  ReportDeviceError("Dsp1", "on the main thread");
  EXPECT_TRUE(recorder.Contains("on the main thread"));
}

TEST_F(ServerWindowTest, WithoutAMainWindowNothingIsPosted) {
  KetraApplication::End();
  ASSERT_EQ(ServerMainWindow(), nullptr);
  EXPECT_FALSE(PostHardwareEvent(std::make_unique<HardwareEventRecord>()));
  EXPECT_FALSE(PostDeviceNotification("Dsp1", 0, "lost"));
  testing::ErrorRecorder recorder;
  std::thread worker([] { ReportDeviceError("Dsp1", "straight to the log"); });
  worker.join();
  EXPECT_TRUE(recorder.Contains("straight to the log"));
}

// A posted record is handed out once, to the value that was posted; a value
// this server never posted (a foreign message 1025) hands out nothing.
TEST_F(ServerWindowTest, APostedRecordIsHandedOutOnceAndAForeignValueNever) {
  ASSERT_TRUE(KetraApplication::Start());
  HWND window = ServerMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TakePostedHardwareEvent(0x1234), nullptr);
  EXPECT_EQ(TakePostedDeviceNotification(0x1234), nullptr);
  // Posted while the window is left without its messages being pumped.
  ASSERT_TRUE(PostDeviceNotification("Dsp1", 0, "waiting"));
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, window, kDeviceNotificationMessage, kDeviceNotificationMessage, PM_REMOVE));
  auto record = TakePostedDeviceNotification(message.lParam);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->text, "waiting");
  EXPECT_EQ(TakePostedDeviceNotification(message.lParam), nullptr) << "handed out twice";
  // A message whose window goes first is dropped; its record stays with the
  // server, which frees it (leak checks see it freed at unload).
  ASSERT_TRUE(PostHardwareEvent(std::make_unique<HardwareEventRecord>()));
  KetraApplication::End();
  PumpWindowMessages();
}

TEST_F(ServerWindowTest, TheFrameCarriesTheFrameMenuUntilADocumentOpens) {
  ASSERT_TRUE(KetraApplication::Start());
  HMENU menu = GetMenu(ServerMainWindow());
  ASSERT_NE(menu, nullptr);
  struct Item {
    int popup;
    UINT command;
    bool grayed;
  } frameItems[] = {{0, kCommandFileNew, false}, {0, kCommandRecentFile, true}, {1, kCommandAbout, false}};
  for (const Item& item : frameItems) {
    SCOPED_TRACE(item.command);
    const UINT state = GetMenuState(GetSubMenu(menu, item.popup), item.command, MF_BYCOMMAND);
    ASSERT_NE(state, UINT(-1));
    EXPECT_EQ((state & MF_GRAYED) != 0, item.grayed);
  }
  EXPECT_FALSE(IsWindowVisible(ServerMainWindow()));
}

}  // namespace
}  // namespace yrel::hardware
