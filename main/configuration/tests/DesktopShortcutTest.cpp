/*
 * These tests create desktop shortcuts in a temporary desktop folder and read the link files back.
 * The fixture points the desktop lookup at that folder through an environment variable. The link
 * is made directly, by the icon command, or by the offer that follows saving a configuration,
 * where a responder plays the user in the file dialog, the question box and the name dialog.
 */
#include "main/configuration/DesktopShortcut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "main/configuration/DesktopIconDialog.h"

#include "main/configuration/tests/ManagerFixture.h"
#include "platform/base/Module.h"

namespace {

using yrel::testing::Manager;
namespace fs = std::filesystem;

class DesktopShortcuts : public Manager {
 protected:
  void SetUp() override {
    Manager::SetUp();
    desktop = Path("Desktop");
    // Links left from an earlier run would spoil the checks that count the files, so the folder
    // starts out empty.
    fs::remove_all(desktop);
    fs::create_directories(desktop);
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the variable must not outlive the test that
    // set it.
    unsetenv("XDG_DESKTOP_DIR");
    Manager::TearDown();
  }
  std::string desktop;
};

TEST_F(DesktopShortcuts, TheDesktopFolderComesFromTheShellAndMustExist) {
  CSmallString path;
  ASSERT_TRUE(GetDesktopDirectory(path));
  EXPECT_EQ(desktop, path.GetText());
  setenv("XDG_DESKTOP_DIR", (desktop + "/missing").c_str(), 1);
  EXPECT_FALSE(GetDesktopDirectory(path));
  EXPECT_EQ(E_FAIL, CreateDesktopShortcut("Test", nullptr, "", nullptr, 1));
  // The folder is still missing here, yet the result is E_POINTER and not E_FAIL: the name is
  // checked before the desktop is looked up.
  EXPECT_EQ(E_POINTER, CreateDesktopShortcut(nullptr, nullptr, "", nullptr, 1));
}

TEST_F(DesktopShortcuts, CreateDesktopIconWritesTestAndReplacesItTheSecondTime) {
  Attach();
  EXPECT_EQ(S_OK, Execute("UIEditor.CreateDesktopIcon"));
  const std::string first = ReadFile(desktop + "/Test.lnk");
  char program[4096] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  EXPECT_NE(std::string::npos, first.find("Exec=" + std::string(program) + "\n")) << first;
  EXPECT_NE(std::string::npos, first.find("Icon=" + std::string(program) + "\n")) << first;
  // The filler is meant to be longer than a link entry, so a leftover tail would make the file
  // differ from the first one.
  WriteFile(desktop + "/Test.lnk", "old contents that are longer than the entry: " + std::string(500, 'x'));
  EXPECT_EQ(S_OK, Execute("UIEditor.CreateDesktopIcon"));
  EXPECT_EQ(first, ReadFile(desktop + "/Test.lnk"));
}

// What the user does in the name dialog, step by step: the text typed
// (null: left as it is) and the button pressed then.
struct NameDialogStep {
  // Null and "" differ: null keeps the present text, "" empties the field and with it disables the
  // button.
  const char* typed;
  int button;
};
struct NameDialogCase {
  const char* what;
  std::vector<NameDialogStep> steps;
  const char* link;  // the link file made, or null
  bool succeeds;
};

// Cancelling the name dialog still counts as success, as the configuration is saved by then.
// Characters a file name can't have are dropped, so "Lab/Scan ?" becomes "LabScan", while "///"
// leaves nothing and the command fails.
TEST_F(DesktopShortcuts, SavingAConfigurationOffersAShortcutWhoseNameTheUserEdits) {
  const NameDialogCase cases[] = {
      {"the proposed name", {{nullptr, IDOK}}, "Lab.lnk", true},
      {"an edited name", {{"Lab-Scan", IDOK}}, "Lab-Scan.lnk", true},
      {"characters a file name cannot have", {{"Lab/Scan ?", IDOK}}, "LabScan.lnk", true},
      {"an emptied name cannot be accepted", {{"", IDOK}, {nullptr, IDCANCEL}}, nullptr, true},
      {"an emptied name typed again", {{"", IDOK}, {"Kestrel", IDOK}}, "Kestrel.lnk", true},
      {"cancelled after an edit", {{"Other", IDCANCEL}}, nullptr, true},
      {"nothing that a file name can have", {{"///", IDOK}}, nullptr, false},
  };
  Attach();
  AddNamedDialog("Main");
  manager->SetMainDialogRole(manager->GetDialog(0), true);
  link.commandLine = "-online";
  fs::create_directories(Path("UI"));
  const std::string saved = Path("UI") + "/Lab.yrel";  // proposes the name Lab
  for (const NameDialogCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(desktop);
    fs::create_directories(desktop);
    std::string proposed;
    std::vector<bool> okEnabled;  // before each press
    size_t next = 0;
    // The responder is called again for as long as the name dialog stays open. With an emptied
    // name the first IDOK meets a disabled button, so the dialog remains and the next call takes
    // the second step.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::SaveFile) {
        answer.text = saved;
      } else if (call.kind == yrel::platform::UiKind::Box) {
        answer.result = IDYES;
      } else if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Desktop Icon") {
        HWND edit = GetDlgItem(call.window, kDesktopIconNameId);
        // The proposed name can be read only before the first step types over it.
        if (next == 0) {
          char text[64] = {};
          GetWindowTextA(edit, text, sizeof text);
          proposed = text;
        }
        // Cancel is the answer once the steps have run out, so a dialog that stays open longer
        // than expected is ended instead of asking forever.
        answer.result = IDCANCEL;
        if (next < c.steps.size()) {
          if (c.steps[next].typed) SetWindowTextA(edit, c.steps[next].typed);
          // Read after the text is set, so it shows how the dialog reacted to the new name.
          okEnabled.push_back(IsWindowEnabled(GetDlgItem(call.window, IDOK)) != FALSE);
          answer.result = c.steps[next++].button;
        }
      }
      return answer;
    });
    EXPECT_EQ(c.succeeds, SUCCEEDED(Execute("UIEditor.SaveConfiguration")));
    EXPECT_EQ("Lab", proposed);
    ASSERT_EQ(c.steps.size(), okEnabled.size());  // a press on a disabled "&Ok" ends nothing
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const bool empty = c.steps[i].typed && !*c.steps[i].typed;
      // Steps without typed text are left out, since their button depends on what the field held
      // before.
      if (c.steps[i].typed) EXPECT_EQ(!empty, okEnabled[i]) << i;
    }
    if (c.link) {
      const std::string entry = ReadFile(desktop + "/" + c.link);
      // The link passes the saved file in quotes, followed by the host's own command line.
      EXPECT_NE(std::string::npos, entry.find(" \"" + saved + "\" -online\n")) << entry;
      EXPECT_EQ(1, std::distance(fs::directory_iterator(desktop), fs::directory_iterator{}));
    } else {
      EXPECT_TRUE(fs::is_empty(desktop));
    }
    EXPECT_TRUE(fs::exists(saved));  // the save stands whatever the offer does
    // The responder refers to locals of this loop pass, so it has to go before they do.
    yrel::platform::ClearUiScript();
  }
}

}  // namespace
