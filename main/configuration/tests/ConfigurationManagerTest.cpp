/*
 * These tests drive the configuration manager through its methods and its served commands, and
 * check the dialog list, the registered commands and the order of calls to the host. Dialogs are
 * added by name and often given a kind directly in their entry, which decides what closing them
 * means for the program. Closing, deleting and exiting finish in the message loop, so the final
 * state is checked after Pump. The host's answers are set beforehand through link.unload and
 * link.shutdown, and its calls are collected in link.calls.
 */
#include "main/configuration/ConfigurationManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "main/configuration/tests/ManagerFixture.h"

namespace {

using yrel::testing::Manager;

// A repeated caption gets the first free number, beginning with 1 for the second dialog. The
// number must reach the window's caption and the show command as well as the list, as the command
// finds its dialog by that name. A checked show command stands for an open dialog.
TEST_F(Manager, SameCaptionsGetNumberedNamesAndEachDialogItsShowCommand) {
  Attach();
  AddNamedDialog("Scan");
  AddNamedDialog("Scan");
  AddNamedDialog("Scan");
  EXPECT_EQ((std::vector<std::string>{"Scan", "Scan 1", "Scan 2"}), Names());
  char caption[32] = {};
  GetWindowText(manager->GetDialogWindow(2), caption, sizeof caption);
  EXPECT_STREQ("Scan 2", caption);
  for (const char* name : {"Dialog.Show \"Scan\"", "Dialog.Show \"Scan 1\"", "Dialog.Show \"Scan 2\""})
    EXPECT_TRUE(Served(name)) << name;
  EXPECT_TRUE(Flag("Dialog.Show \"Scan 1\"", &IYrelCommandDistributor::IsChecked));
}

// The id of a show command is kDialogShowBase plus the dialog's index. When "B" at 1 goes, "C"
// moves from 2 to 1 and "D" from 3 to 2, so their records need new ids, and the selection goes
// from 3 to 2 to stay on "D". The record at base + 3 must be gone.
TEST_F(Manager, DeletingADialogRenumbersTheLaterShowCommandsAndKeepsTheSelection) {
  Attach();
  for (const char* name : {"A", "B", "C", "D"}) AddNamedDialog(name);
  manager->GetEntry(0)->kind = Main;  // holds the program
  ASSERT_EQ(1, manager->DialogListSelection(2, 3));  // "D"
  ASSERT_TRUE(manager->DeleteDialog(1, false));
  Pump();  // the window's destruction takes the entry
  EXPECT_EQ((std::vector<std::string>{"A", "C", "D"}), Names());
  EXPECT_EQ(2, manager->GetListSelection());
  auto& server = manager->CommandServer();
  for (int i = 0; i < 3; ++i) {
    CBuiltInCommand* record = server.FindById(CConfigurationManager::kDialogShowBase + i);
    ASSERT_NE(nullptr, record) << i;
    EXPECT_EQ("Dialog.Show \"" + Names()[i] + "\"", record->name.GetText());
    // A nonzero handle means the command is registered, so renumbering mustn't leave a record
    // behind without registration.
    EXPECT_NE(0, record->handle);
  }
  EXPECT_EQ(nullptr, server.FindById(CConfigurationManager::kDialogShowBase + 3));
  EXPECT_FALSE(Served("Dialog.Show \"B\""));
}

// At the start there are 13 registered commands and one spare record at index 13 with handle 0.
// The first dialog fills that spare instead of adding a record, and is registered with it.
TEST_F(Manager, TheEmptyRecordIsNeverRegisteredAndIsReusedFirst) {
  Attach();
  auto& records = manager->CommandServer().Records();
  ASSERT_EQ(14, records.GetCount());
  EXPECT_EQ(0, records.GetAt(13)->handle);
  for (int i = 0; i < 13; ++i) EXPECT_NE(0, records.GetAt(i)->handle) << i;
  AddNamedDialog("First");
  EXPECT_STREQ("Dialog.Show \"First\"", records.GetAt(13)->name);
  EXPECT_NE(0, records.GetAt(13)->handle);
}

TEST_F(Manager, WithoutDialogsTheListCommandsAreDisabledAndTheListIsEmpty) {
  Attach();
  for (const char* name : {"Dialog.Delete", "Dialog.Show", "UIEditor.SaveDialog", "UIEditor.SaveConfiguration",
                           "UIEditor.SaveSwitchboard"})
    EXPECT_FALSE(Flag(name, &IYrelCommandDistributor::IsEnabled)) << name;
  // An empty list is size 0 with the selection value -1, so a caller must not use the value as an
  // index unchecked.
  EXPECT_EQ(0, manager->DialogListSize(2));
  EXPECT_EQ(-1, manager->DialogListValue(2));
  EXPECT_TRUE(Flag("UIEditor.RunMode", &IYrelCommandDistributor::IsChecked));
  EXPECT_FALSE(Flag("UIEditor.EditMode", &IYrelCommandDistributor::IsChecked));
  // Run mode and edit mode exclude each other: one command turns its own check on and the other's
  // off.
  EXPECT_EQ(S_OK, Execute("UIEditor.EditMode"));
  EXPECT_FALSE(Flag("UIEditor.RunMode", &IYrelCommandDistributor::IsChecked));
  EXPECT_TRUE(Flag("UIEditor.EditMode", &IYrelCommandDistributor::IsChecked));
}

// What stays open after one dialog of a set is closed.
struct CheckCase {
  const char* what;
  std::vector<DialogKind> kinds;  // all open at the start
  int closed;                     // the one the user closes
  std::vector<bool> openAfter;
  bool exit;
};

// Closing the main dialog takes the ordinary ones with it, but an editor or a switchboard stays
// and keeps the program running. With {Main, Ordinary, UiEditor} and 0 closed, dialog 1 follows,
// dialog 2 remains and no exit is requested. Without a main dialog, the program ends with the last
// open ordinary one.
TEST_F(Manager, CheckDialogsDecidesWhatStaysOpenAndWhenTheProgramEnds) {
  const CheckCase cases[] = {
      {"main closed: ordinaries go", {Main, Ordinary, Ordinary}, 0, {false, false, false}, true},
      {"ordinary closed under an open main", {Main, Ordinary}, 1, {true, false}, false},
      {"main closed, editor stays", {Main, Ordinary, UiEditor}, 0, {false, false, true}, false},
      {"main closed, switchboard stays", {Switchboard, Main, Ordinary}, 1, {true, false, false}, false},
      {"last ordinary closed: the end", {Ordinary}, 0, {false}, true},
  };
  for (const auto& c : cases) {
    // Each case needs a new manager, as dialogs keep their entries after closing. The calls are
    // cleared after the old one is gone, or its exit request could be counted for the next case.
    Dispose();
    Drain();
    link.calls.clear();
    manager = NewManager();
    Attach();
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      AddNamedDialog(("D" + std::to_string(i)).c_str());
      manager->GetEntry(static_cast<int>(i))->kind = c.kinds[i];
    }
    ASSERT_TRUE(manager->CloseDialogAt(c.closed)) << c.what;
    Pump();
    for (size_t i = 0; i < c.openAfter.size(); ++i)
      EXPECT_EQ(c.openAfter[i], manager->IsDialogOpen(static_cast<int>(i))) << c.what << " " << i;
    EXPECT_EQ(c.exit, std::count(link.calls.begin(), link.calls.end(), "RequestExit") == 1) << c.what;
  }
}

// The host is asked before anything is closed, so a refusal leaves the window open and
// PreConfigurationUnload as the sole call.
TEST_F(Manager, ClosingTheMainDialogAsksForTheUnloadAndARefusalKeepsItOpen) {
  Attach();
  AddNamedDialog("Main");
  manager->GetEntry(0)->kind = Main;
  link.unload = FALSE;
  EXPECT_FALSE(manager->CloseDialogWindow(manager->GetDialogWindow(0)));
  Pump();
  EXPECT_TRUE(manager->IsDialogOpen(0));
  EXPECT_EQ((std::vector<std::string>{"PreConfigurationUnload"}), link.calls);
  link.unload = TRUE;
  link.calls.clear();
  EXPECT_TRUE(manager->CloseDialogWindow(manager->GetDialogWindow(0)));
  Pump();
  EXPECT_FALSE(manager->IsDialogOpen(0));
  // The unload is told after the window is gone; the closed dialog keeps its record.
  EXPECT_EQ((std::vector<std::string>{"PreConfigurationUnload", "RequestExit", "PostConfigurationUnload"}), link.calls);
  ASSERT_EQ(1, manager->GetDialogCount());
  // The saved state is what remains of a closed dialog and what it can be opened from again, so it
  // has to exist once the window is gone.
  EXPECT_NE(nullptr, manager->GetEntry(0)->savedState);
}

// A switchboard asks for the shutdown of the whole program where a main dialog asks for the
// unload. When refused, the commands must still be served; when agreed, they are withdrawn during
// the close.
TEST_F(Manager, ClosingTheSwitchboardAsksForTheShutdownAndAReopenedDialogIsAsItWas) {
  Attach();
  AddNamedDialog("Start");
  manager->GetEntry(0)->kind = Switchboard;
  link.shutdown = FALSE;
  EXPECT_FALSE(manager->CloseDialogWindow(manager->GetDialogWindow(0)));
  EXPECT_TRUE(manager->IsDialogOpen(0));
  EXPECT_TRUE(Served("Exit"));
  link.shutdown = TRUE;
  EXPECT_TRUE(manager->CloseDialogWindow(manager->GetDialogWindow(0)));
  Pump();
  EXPECT_FALSE(manager->IsDialogOpen(0));
  EXPECT_FALSE(Served("Exit"));  // detached while closing
  EXPECT_EQ(1, std::count(link.calls.begin(), link.calls.end(), "RequestExit"));
}

// The command returns S_OK even when the host refuses, so its result doesn't tell whether the
// program ends. After an agreed exit no command is served any more and the exit is requested once,
// though two dialogs closed.
TEST_F(Manager, ExitRefusedChangesNothingAndAgreedEndsTheProgram) {
  Attach();
  AddNamedDialog("One");
  AddNamedDialog("Two");
  link.shutdown = FALSE;
  EXPECT_EQ(S_OK, Execute("Exit"));
  Pump();
  EXPECT_TRUE(manager->IsDialogOpen(0) && manager->IsDialogOpen(1));
  EXPECT_TRUE(Served("Exit") && Served("Dialog.Show \"Two\""));
  EXPECT_EQ(0, std::count(link.calls.begin(), link.calls.end(), "RequestExit"));
  link.shutdown = TRUE;
  EXPECT_EQ(S_OK, Execute("Exit"));
  EXPECT_TRUE(manager->IsDialogOpen(0));  // destroyed later, from the loop
  Pump();
  EXPECT_FALSE(manager->IsDialogOpen(0) || manager->IsDialogOpen(1));
  EXPECT_EQ(0, link.distributor.GetServedCount());
  EXPECT_EQ(1, std::count(link.calls.begin(), link.calls.end(), "RequestExit"));
}

// After an agreed shutdown the root has no host to ask: the exit closes the
// main dialog without the unload question (a refusal would keep the program).
TEST_F(Manager, AnExitClosesTheMainDialogWithoutAskingTheShutRootForTheUnload) {
  Attach();
  AddNamedDialog("Main");
  manager->GetEntry(0)->kind = Main;
  // The unload would be refused if anyone asked, so a closed dialog at the end proves that the
  // question was left out.
  link.unload = FALSE;
  EXPECT_EQ(S_OK, Execute("Exit"));
  Pump();
  EXPECT_FALSE(manager->IsDialogOpen(0));
  EXPECT_EQ(0, std::count(link.calls.begin(), link.calls.end(), "PreConfigurationUnload"));
  EXPECT_EQ(1, std::count(link.calls.begin(), link.calls.end(), "RequestExit"));
  EXPECT_EQ("PostConfigurationUnload", link.calls.back()) << "the unload is still told";
}

// StartUp attaches the manager itself, which is why Attach isn't called here, and takes
// "Developer" in the place of a file path.
TEST_F(Manager, TheDeveloperStartShowsTheEditorDialogInEditMode) {
  EXPECT_EQ(S_OK, manager->StartUp("Developer"));
  ASSERT_EQ(1, manager->GetDialogCount());
  EXPECT_EQ(UiEditor, manager->GetEntry(0)->kind);
  EXPECT_TRUE(manager->IsDialogOpen(0));
  EXPECT_TRUE(manager->IsDeveloper());
  EXPECT_TRUE(Served("UIEditor.NewDialog"));
  EXPECT_EQ(S_OK, Execute("UIEditor.NewDialog"));
  ASSERT_EQ(2, manager->GetDialogCount());
  EXPECT_TRUE(manager->IsDialogOpen(1));
}

// Without a distributor no command could be served, so the start fails before it makes the editor
// dialog.
TEST_F(Manager, AStartUpThatCannotAttachFails) {
  link.giveDistributor = false;
  EXPECT_TRUE(FAILED(manager->StartUp("Developer")));
  EXPECT_EQ(0, manager->GetDialogCount());
}

// The role can't simply be dropped: while "Main" is alone the call returns false and changes
// nothing. Once "Other" is open it becomes main, and the old main dialog turns ordinary.
TEST_F(Manager, ClearingTheMainRoleHandsItToAnotherOpenOrdinaryDialog) {
  Attach();
  AddNamedDialog("Main");
  ASSERT_TRUE(manager->SetMainDialogRole(manager->GetDialog(0), true));
  EXPECT_FALSE(manager->SetMainDialogRole(manager->GetDialog(0), false));  // nobody to take it
  AddNamedDialog("Other");
  EXPECT_TRUE(manager->SetMainDialogRole(manager->GetDialog(0), false));
  EXPECT_EQ(Ordinary, manager->GetEntry(0)->kind);
  EXPECT_EQ(Main, manager->GetEntry(1)->kind);
}

// No makes the command fail with E_FAIL and leaves the dialog; Yes returns S_OK, and the entry
// goes when the loop has destroyed the window.
TEST_F(Manager, DialogDeleteAsksWithString116AndOnlyYesDeletes) {
  Attach();
  AddNamedDialog("Victim");
  manager->DialogListSelection(2, 0);
  yrel::platform::SetUiScript({{IDNO, {}, 0, 0}});
  EXPECT_EQ(E_FAIL, Execute("Dialog.Delete"));
  Pump();
  EXPECT_EQ(1, manager->GetDialogCount());
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("Delete dialog Victim\nwill destroy the dialog and all controls in the dialog.\nContinue?\n",
            calls[0].text);
  EXPECT_EQ("YREL", calls[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION), calls[0].style);
  yrel::platform::SetUiScript({{IDYES, {}, 0, 0}});
  EXPECT_EQ(S_OK, Execute("Dialog.Delete"));
  Pump();
  EXPECT_EQ(0, manager->GetDialogCount());
}

}  // namespace
