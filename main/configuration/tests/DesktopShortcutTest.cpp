#include "main/configuration/DesktopShortcut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
    fs::remove_all(desktop);
    fs::create_directories(desktop);
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
  }
  void TearDown() override {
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
  WriteFile(desktop + "/Test.lnk", "old contents that are longer than the entry: " + std::string(500, 'x'));
  EXPECT_EQ(S_OK, Execute("UIEditor.CreateDesktopIcon"));
  EXPECT_EQ(first, ReadFile(desktop + "/Test.lnk"));
}

TEST_F(DesktopShortcuts, SavingAConfigurationOffersAShortcutToItWithTheRootsCommandLine) {
  Attach();
  AddNamedDialog("Main");
  manager->SetMainDialogRole(manager->GetDialog(0), true);
  link.commandLine = "-online";
  fs::create_directories(Path("UI"));
  const std::string saved = Path("UI") + "/Lab.yrel";  // proposes the name Lab
  yrel::platform::SetUiScript({{1, saved, 0, 0}, {IDYES, {}, 0, 0}});
  EXPECT_EQ(S_OK, Execute("UIEditor.SaveConfiguration"));
  const std::string entry = ReadFile(desktop + "/Lab.lnk");
  EXPECT_NE(std::string::npos, entry.find(" \"" + saved + "\" -online\n")) << entry;
  EXPECT_EQ(2u, yrel::platform::TakeUiCalls().size());
}

}  // namespace
