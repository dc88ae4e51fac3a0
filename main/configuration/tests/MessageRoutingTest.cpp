/*
 * Hands messages to the manager's PreTranslateMessage, directly or through the queue, and checks
 * which ones it takes and what they do to windows, dialog entries and the link's call log.
 * Handmade messages go straight to the filter and act before it returns; posted loads and
 * Dialog.Close are checked after Pump.
 */
#include <gtest/gtest.h>

#include "main/configuration/tests/ManagerFixture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

using yrel::testing::Manager;

TEST_F(Manager, TheApplicationWindowGoesBackOutOfSightWhenMovedOnScreen) {
  HWND app = manager->GetAppWindow();
  ASSERT_NE(nullptr, app);
  char caption[16] = {};
  GetWindowText(app, caption, sizeof caption);
  EXPECT_STREQ("YREL", caption);
  // A left edge of 19000 is sent to 30000 while 20000 stays where it is, so the limit lies above
  // 19000 and no higher than 20000.
  struct Move {
    int x;
    int expectedLeft;
  } moves[] = {{100, 30000}, {19000, 30000}, {20000, 20000}, {25000, 25000}};  // WM_MOVE gives the client origin
  for (const auto& m : moves) {
    MoveWindow(app, m.x, 50, 10, 10, TRUE);
    RECT place = {};
    GetWindowRect(app, &place);
    EXPECT_EQ(m.expectedLeft, place.left) << m.x;
  }
}

TEST_F(Manager, PostedLoadsAreHandledOnlyForTheirOwnCopiesAndNotDuringALoad) {
  Attach();
  ASSERT_EQ(S_OK, manager->EnumerateConfigurations());
  ASSERT_EQ(5, manager->GetConfigurationCount());
  // A stranger's lParam is taken as handled and neither read nor freed.
  static char foreign[] = "KQV770";
  MSG message = {nullptr, manager->LoadConfigMessage(), 0, reinterpret_cast<LPARAM>(foreign), 0, {0, 0}};
  EXPECT_TRUE(manager->PreTranslateMessage(&message));
  message.lParam = 0;
  EXPECT_TRUE(manager->PreTranslateMessage(&message));
  message.message = manager->OpenFileMessage();
  EXPECT_TRUE(manager->PreTranslateMessage(&message));
  EXPECT_EQ(0, manager->GetDialogCount());
  EXPECT_TRUE(link.calls.empty());
  // Two loads posted: the second arrives while the first pumps, and is dropped.
  ASSERT_EQ(S_OK, manager->PostLoadConfiguration(1));
  ASSERT_EQ(S_OK, manager->PostLoadConfiguration(0));
  // Both copies are pending until Pump. Afterwards none is left, yet the log below holds a single
  // pair of load calls: the dropped post gave up its copy too.
  EXPECT_EQ(2u, manager->PendingPostCount());
  Pump();
  EXPECT_EQ(0u, manager->PendingPostCount());
  EXPECT_EQ((std::vector<std::string>{"PreConfigurationLoad", "PostConfigurationLoad"}), link.calls);
  // Five configurations were enumerated, so 4 is the last valid index.
  EXPECT_EQ(E_INVALIDARG, manager->PostLoadConfiguration(5));
}

TEST_F(Manager, AnUnhandledPostedCopyIsFreedWithTheManager) {
  Attach();
  ASSERT_EQ(S_OK, manager->EnumerateConfigurations());
  ASSERT_EQ(S_OK, manager->PostLoadConfiguration(0));
  EXPECT_EQ(1u, manager->PendingPostCount());
  // Nothing was pumped, so the copy still belongs to the manager. It has to go before Drain, which
  // then meets the message without its owner.
  Dispose();  // the sanitized run finds no leak of the copy
  Drain();    // the message left behind names nothing any more
}

TEST_F(Manager, MessagesOfDisabledWindowsPassUnfiltered) {
  Attach();
  AddNamedDialog("Main");
  manager->GetEntry(0)->kind = Main;
  HWND window = manager->GetDialogWindow(0);
  EnableWindow(window, FALSE);
  MSG click = {window, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
  // The filter returns FALSE for the disabled and the enabled window alike, which leaves the click
  // to normal dispatch. Only the active dialog window tells the two cases apart.
  EXPECT_FALSE(manager->PreTranslateMessage(&click));
  EXPECT_EQ(nullptr, manager->GetActiveDialogWindow());
  EnableWindow(window, TRUE);
  EXPECT_FALSE(manager->PreTranslateMessage(&click));
  EXPECT_EQ(window, manager->GetActiveDialogWindow());  // a click activates its dialog
}

TEST_F(Manager, TheDestroyMessageDestroysTheWindowAndToldUnloadsFollow) {
  Attach();
  AddNamedDialog("Main");
  AddNamedDialog("Other");
  manager->GetEntry(0)->kind = Main;
  HWND other = manager->GetDialogWindow(1);
  // Given to the filter directly, so the window is already gone when the call returns.
  MSG destroy = {other, manager->DestroyWindowMessage(), 0, 1, 0, {0, 0}};
  EXPECT_TRUE(manager->PreTranslateMessage(&destroy));
  EXPECT_FALSE(IsWindow(other));
  EXPECT_EQ((std::vector<std::string>{"PostConfigurationUnload"}), link.calls);
  EXPECT_EQ(1, manager->GetDialogCount());  // it had no saved state
}

TEST_F(Manager, DialogCloseClosesTheTopmostDialogWithoutFocus) {
  Attach();
  AddNamedDialog("Main");
  AddNamedDialog("Second");
  manager->GetEntry(0)->kind = Main;
  BringWindowToTop(manager->GetDialogWindow(1));
  // With no focus to go by, the choice of dialog has to rest on the window order set just above.
  SetFocus(nullptr);
  EXPECT_EQ(S_OK, Execute("Dialog.Close"));
  Pump();
  EXPECT_TRUE(manager->IsDialogOpen(0));
  EXPECT_FALSE(manager->IsDialogOpen(1));
  EXPECT_TRUE(Flag("Dialog.Show \"Main\"", &IYrelCommandDistributor::IsChecked));
  // A closed dialog keeps its entry and merely loses its check mark, so Dialog.Show can open it
  // again, this time without a Pump.
  EXPECT_FALSE(Flag("Dialog.Show \"Second\"", &IYrelCommandDistributor::IsChecked));
  EXPECT_EQ(S_OK, Execute("Dialog.Show \"Second\""));  // reopens as it was
  EXPECT_TRUE(manager->IsDialogOpen(1));
}

}  // namespace
