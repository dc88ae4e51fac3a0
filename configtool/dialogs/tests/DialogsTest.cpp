#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "configtool/dialogs/AccessCode.h"
#include "configtool/dialogs/FormChangeLaserLine.h"
#include "configtool/dialogs/FormEditConf.h"
#include "configtool/dialogs/FormFlash.h"
#include "platform/base/Sha256.h"
#include "configtool/dialogs/frmAbout.h"
#include "configtool/dialogs/frmLogin.h"
#include "configtool/forms/FormWindow.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Controls.h"
#include "platform/win/IconMessages.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using yrel::platform::UiAnswer;
using yrel::platform::UiKind;

using yrel::setarn::testing::DialogScript;

TEST(Sha256, KnownDigests) {
  const auto hex = [](std::string_view text) {
    std::string out;
    for (uint8_t b : yrel::platform::Sha256(text)) {
      out += "0123456789abcdef"[b >> 4];
      out += "0123456789abcdef"[b & 15];
    }
    return out;
  };
  EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

class Login : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    ASSERT_TRUE(yrel::setarn::SetAccessCode("Kvist77"));
  }
  void TearDown() override { yrel::platform::ClearUiScript(); }
};

TEST_F(Login, OnlyTheExactCodeIsAcceptedWhateverTheUserName) {
  struct Case {
    std::vector<UiAnswer> script;  // OK (1) or Cancel (2), close box (0), with the typed password
    bool succeeded;
    int refusals;
  } cases[] = {
      {{{1, "Kvist77"}}, true, 0},
      {{{1, "kvist77"}, {1, "Kvist77"}}, true, 1},
      {{{1, "KVIST77"}, {2, ""}}, false, 1},
      {{{1, "Kvist7"}, {1, "Kvist777"}, {0, ""}}, false, 2},
      {{{1, ""}, {2, "Kvist77"}}, false, 1},
  };
  yrel::setarn::frmLogin login;
  for (const Case& c : cases) {
    DialogScript script(c.script);
    login.ShowModal();
    EXPECT_EQ(login.LoginSucceeded, c.succeeded);
    const auto boxes = script.Boxes();
    EXPECT_EQ(boxes.size(), static_cast<size_t>(c.refusals));
    for (const auto& box : boxes) EXPECT_EQ(box, "Invalid Password, try again!|Login");
  }
}

TEST_F(Login, ARefusalSelectsTheTypedTextAndAShowingStartsUnsucceeded) {
  yrel::setarn::frmLogin login;
  login.LoginSucceeded = true;
  DialogScript script({{1, "wrong1"}, {0, ""}});
  login.ShowModal();
  EXPECT_FALSE(login.LoginSucceeded);
  EXPECT_EQ(login.SelectionStart(), 0);
  EXPECT_EQ(login.SelectionLength(), 6);
}

TEST_F(Login, EachShowingStartsWithEmptyBoxesWhateverTheLastOneLeft) {
  yrel::setarn::frmLogin login;
  auto& password = login.Get<yrel::setarn::forms::TextBox>("txtPassword");
  auto& user = login.Get<yrel::setarn::forms::TextBox>("txtUserName");
  struct Case {
    const char* name;
    std::vector<UiAnswer> script;
  } cases[] = {
      {"the right code typed, then Cancel", {{2, "Kvist77"}}},
      {"a wrong code refused, then the close box", {{1, "Wrongly"}, {0, ""}}},
      {"the right code accepted", {{1, "Kvist77"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      DialogScript script(c.script);
      login.ShowModal();
    }
    user.SetText("service");
    // The next showing, left by its close box, shows what it started with.
    DialogScript script({{0, ""}});
    login.ShowModal();
    EXPECT_EQ(password.Text(), "");
    EXPECT_EQ(user.Text(), "");
    EXPECT_FALSE(login.LoginSucceeded);
  }
}

TEST_F(Login, TheCodeIsStoredOnlyAsASaltedHash) {
  const std::string salt = yrel::setarn::Tools::GetMachineRegistryString(yrel::setarn::kSettingsKey, "Access Salt");
  const std::string hash = yrel::setarn::Tools::GetMachineRegistryString(yrel::setarn::kSettingsKey, "Access Hash");
  EXPECT_EQ(salt.size(), 32u);
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(hash.find("Kvist77"), std::string::npos);
  ASSERT_TRUE(yrel::setarn::SetAccessCode("Kvist77"));
  EXPECT_NE(yrel::setarn::Tools::GetMachineRegistryString(yrel::setarn::kSettingsKey, "Access Hash"), hash)
      << "a new salt makes a new hash";
  EXPECT_TRUE(yrel::setarn::CheckAccessCode("Kvist77"));
  // Without a stored code nothing is accepted, not even the empty text.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, yrel::setarn::kSettingsKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  RegDeleteValueA(key, "Access Hash");
  RegCloseKey(key);
  EXPECT_FALSE(yrel::setarn::CheckAccessCode("Kvist77"));
  EXPECT_FALSE(yrel::setarn::CheckAccessCode(""));
}

// With no access code stored every password is refused with a message that
// says none is set and how an administrator sets one; the password is masked.
TEST(LoginWithoutCode, SaysNoCodeIsSetAndHowOneIsSet) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, yrel::setarn::kSettingsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, "Access Salt");
    RegDeleteValueA(key, "Access Hash");
    RegCloseKey(key);
  }
  ASSERT_FALSE(yrel::setarn::HasAccessCode());
  yrel::setarn::frmLogin login;
  EXPECT_EQ(login.Get<yrel::setarn::forms::TextBox>("txtPassword").PasswordChar(), '*');
  DialogScript script({{1, "Kvist77"}, {1, ""}, {2, ""}});
  login.ShowModal();
  EXPECT_FALSE(login.LoginSucceeded);
  const auto boxes = script.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box, std::string(yrel::setarn::kNoAccessCode) + "|Login");
    EXPECT_NE(box.find("setarn --set-access-code"), std::string::npos);
  }
  ASSERT_TRUE(yrel::setarn::SetAccessCode("Kvist77"));
  EXPECT_TRUE(yrel::setarn::HasAccessCode());
  yrel::platform::ClearUiScript();
}

// Every button of the dialogs shows its caption: the one the dialog's
// buttons are named by.
TEST(DialogButtons, EveryButtonHasItsCaption) {
  yrel::setarn::frmLogin login;
  yrel::setarn::frmAbout about("Setarn", {3, 2, 0});
  yrel::setarn::FormEditConf edit;
  yrel::setarn::FormChangeLaserLine change(514);
  const std::pair<const yrel::setarn::forms::Form*, std::vector<std::pair<const char*, const char*>>> dialogs[] = {
      {&login, {{"OK", "OK"}, {"Cancel", "Cancel"}}},
      {&about, {{"OK", "OK"}, {"&System Info...", "&System Info..."}}},
      {&edit, {{"Apply", "Apply"}, {"Cancel", "Cancel"}}},
      {&change, {{"Apply", "Apply"}, {"Cancel", "Cancel"}}}};
  for (const auto& [dialog, buttons] : dialogs)
    for (const auto& [name, caption] : buttons)
      EXPECT_EQ(dialog->Get<yrel::setarn::forms::CommandButton>(name).Caption(), caption) << dialog->Caption();
  // Each field has a label, and the About text spans the window on lines enough for it.
  EXPECT_EQ(edit.Get<yrel::setarn::forms::Label>("LabelConf").Caption(), "Configuration Name:");
  EXPECT_GE(about.Get<yrel::setarn::forms::Label>("lblDescription").Lines(), 2);
  EXPECT_EQ(about.Get<yrel::setarn::forms::Label>("lblDescription").Span(), yrel::setarn::forms::Control::kWholeRow);
}

// The About box shows the application icon above its texts on the screen.
TEST(About, ShowsTheApplicationIconAboveItsTexts) {
  yrel::setarn::frmAbout about("Setarn", {3, 2, 0});
  yrel::setarn::forms::FormWindow window(about, {});
  window.Refresh();
  HWND icon = window.ControlWindow("picIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(icon, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)), LoadIconA(nullptr, IDI_APPLICATION));
  RECT picture{}, title{};
  GetWindowRect(icon, &picture);
  GetWindowRect(window.ControlWindow("lblTitle"), &title);
  EXPECT_GE(picture.bottom - picture.top, 32) << "room for the whole icon";
  EXPECT_LE(picture.bottom, title.top) << "the title under the icon";
}

TEST(About, TheVersionLabelAndTheSystemInformationProgram) {
  struct Case {
    const char* name;
    const char* msinfoPath;    // "PATH" of Shared Tools\MSINFO, nullptr: none
    const char* msinfoFolder;  // "MSINFO" of Shared Tools Location
    bool makeFile;
    bool started;
  } cases[] = {
      {"no registry entry", nullptr, nullptr, false, false},
      {"a named program", "C:\\Tools\\sysinfo", nullptr, false, true},
      {"a folder with the program", nullptr, "C:\\Msinfo", true, true},
      {"a folder without it", nullptr, "C:\\Empty", false, false},
  };
  for (const Case& c : cases) {
    for (const char* key : {"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "SOFTWARE\\Microsoft\\Shared Tools Location"})
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
    const auto write = [](const char* path, const char* name, const char* value) {
      HKEY key = nullptr;
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
      RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), std::strlen(value) + 1);
      RegCloseKey(key);
    };
    if (c.msinfoPath) write("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", c.msinfoPath);
    if (c.msinfoFolder) write("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", c.msinfoFolder);
    if (c.makeFile) {
      std::filesystem::create_directories(yrel::testing::TestHome() + "/Msinfo");
      std::ofstream(yrel::testing::TestHome() + "/Msinfo/MSINFO32.EXE") << "x";
    }
    std::string started;
    yrel::setarn::frmAbout about("Setarn", {3, 1, 7}, [&](const std::string& path) {
      started = path;
      return true;
    });
    EXPECT_EQ(about.Caption(), "About Setarn");
    EXPECT_EQ(about.Get<yrel::setarn::forms::Label>("lblVersion").Caption(),
              "Version 3.1.7          Distributed Version : 2");
    DialogScript script({{2, ""}, {1, ""}});
    EXPECT_EQ(about.ShowModal(), 1);
    EXPECT_EQ(!started.empty(), c.started) << c.name;
    const auto boxes = script.Boxes();
    EXPECT_EQ(boxes.size(), c.started ? 0u : 1u) << c.name;
    if (!boxes.empty()) EXPECT_EQ(boxes[0], "System Information Is Unavailable At This Time|About Setarn");
  }
  yrel::platform::ClearUiScript();
}

class EditConf : public ::testing::Test {
 protected:
  void Open(const std::string& rows) {
    path_ = yrel::dao::testing::NewTestDatabasePath("editconf");
    yrel::dao::testing::BuildDatabase(path_, "CREATE TABLE [Available Systems] ([ID Configuration] TEXT(50));" + rows);
    database_.Open(path_.c_str());
    yrel::setarn::SetSystemDatabase(&database_);
  }
  void TearDown() override {
    yrel::setarn::SetSystemDatabase(nullptr);
    yrel::platform::ClearUiScript();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, "Available Systems");
    for (; !records.IsEOF(); records.MoveNext())
      names.push_back(yrel::dao::VariantText(records.GetFieldValue("ID Configuration")));
    return names;
  }
  std::string path_;
  CDaoDatabase database_;
};

TEST_F(EditConf, ApplyStoresTheNameInTheFirstRecordAndCancelNothing) {
  Open("INSERT INTO [Available Systems] VALUES ('Old');INSERT INTO [Available Systems] VALUES ('Second')");
  yrel::setarn::FormEditConf dialog;
  dialog.EConf().SetText("Old");
  DialogScript script({{2, "Typed & cancelled"}, {1, "Lab's & scope"}});
  EXPECT_EQ(dialog.ShowModal(), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Old", "Second"}));
  EXPECT_EQ(dialog.ShowModal(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Lab's & scope", "Second"}));
}

TEST_F(EditConf, ANameLongerThanItsFieldIsRefusedByNameAndTheDialogStays) {
  Open("INSERT INTO [Available Systems] VALUES ('Old')");
  yrel::setarn::FormEditConf dialog;
  DialogScript script({{1, std::string(300, 'x')}, {2, ""}});
  EXPECT_EQ(dialog.ShowModal(), 2);
  EXPECT_EQ(script.Boxes(), std::vector<std::string>{"The configuration name has 300 characters; the database takes "
                                                     "at most 50. Nothing was changed.|Edit Configuration Name"});
  EXPECT_EQ(Names(), std::vector<std::string>{"Old"});
}

TEST_F(EditConf, AnEmptyTableStoresNothingAndCloses) {
  Open("");
  yrel::setarn::FormEditConf dialog;
  DialogScript script({{1, "Name"}});
  EXPECT_EQ(dialog.ShowModal(), 1);
  EXPECT_TRUE(Names().empty());
}

// On the screen the splash's two lines stand bold and centred in a tool
// window, and the Change Laserline dialog's explanation bold above its
// plain captions.
TEST(DialogTexts, TheSplashIsAToolWindowOfBoldCentredLinesAndChangeLaserlineExplainsInBoldWithoutACloseBox) {
  yrel::setarn::FormFlash flash;
  yrel::setarn::FormChangeLaserLine change(514);
  yrel::setarn::forms::FormWindow flashWindow(flash, {});
  yrel::setarn::forms::FormWindow changeWindow(change, {});
  const auto weight = [](HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA given{};
    if (font) GetObjectA(font, sizeof given, &given);
    return static_cast<long>(given.lfWeight);
  };
  const auto centred = [](HWND control) { return (GetWindowLongPtrA(control, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER; };
  for (const char* line : {"LWait", "LStarting"}) {
    ASSERT_NE(flashWindow.ControlWindow(line), nullptr) << line;
    EXPECT_EQ(weight(flashWindow.ControlWindow(line)), FW_BOLD) << line;
    EXPECT_TRUE(centred(flashWindow.ControlWindow(line))) << line;
  }
  char text[80] = {};
  GetWindowTextA(flashWindow.ControlWindow("LWait"), text, sizeof text);
  EXPECT_STREQ(text, "  Wait !");
  ASSERT_NE(changeWindow.ControlWindow("Label1"), nullptr);
  EXPECT_EQ(weight(changeWindow.ControlWindow("Label1")), FW_BOLD);
  EXPECT_NE(weight(changeWindow.ControlWindow("Label2")), FW_BOLD) << "\"Line to remove:\" stays plain";
  EXPECT_FALSE(centred(changeWindow.ControlWindow("Label2")));
  // The splash has a tool window's frame; Change Laserline no close box:
  // it is left through "Apply" or "Cancel".
  EXPECT_TRUE(GetWindowLongPtrA(flashWindow.Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(GetWindowLongPtrA(changeWindow.Window(), GWL_STYLE) & WS_SYSMENU);
  EXPECT_FALSE(GetWindowLongPtrA(changeWindow.Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  yrel::setarn::FormEditConf edit;
  yrel::setarn::forms::FormWindow editWindow(edit, {});
  EXPECT_TRUE(GetWindowLongPtrA(editWindow.Window(), GWL_STYLE) & WS_SYSMENU) << "other dialogs keep theirs";
}

// The splash shows the program's picture on either side of "Wait !", the
// line about the start below them.
TEST(Flash, ShowsTwoPicturesOfTheProgramBesideTheWaitLine) {
  yrel::setarn::FormFlash flash;
  yrel::setarn::forms::FormWindow window(flash, {});
  flash.Show();
  window.Refresh();
  RECT wait{}, starting{};
  GetWindowRect(window.ControlWindow("LWait"), &wait);
  GetWindowRect(window.ControlWindow("LStarting"), &starting);
  RECT pictures[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string name = "Picture" + std::to_string(i + 1);
    HWND picture = window.ControlWindow(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_EQ(GetWindowLongPtrA(picture, GWL_STYLE) & SS_TYPEMASK, SS_ICON) << name;
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(picture, STM_GETICON, 0, 0)), LoadIconA(nullptr, IDI_APPLICATION))
        << name;
    GetWindowRect(picture, &pictures[i]);
    EXPECT_GE(pictures[i].bottom - pictures[i].top, 32) << name << ": room for the whole picture";
    EXPECT_LE(pictures[i].bottom, starting.top) << name << ": above the line about the start";
  }
  EXPECT_LE(pictures[0].right, wait.left) << "the first left of \"Wait !\"";
  EXPECT_GE(pictures[1].left, wait.right) << "the second right of it";
}

TEST(Flash, ShowsTheHourglassWhileShown) {
  yrel::setarn::FormFlash flash;
  EXPECT_EQ(flash.Get<yrel::setarn::forms::Label>("LStarting").Caption(), "YREL Configuration Tool is  starting");
  flash.Show();
  EXPECT_TRUE(flash.Shown());
  EXPECT_EQ(flash.MousePointer(), yrel::setarn::forms::kHourglass);
  flash.Unload();
  EXPECT_FALSE(flash.Shown());
}

}  // namespace
