/*
 * Starts the main window on an installed tool in the test home and checks what Load does: the
 * working copy, the hidden copy, the refusals and the handling of a second instance. A test first
 * arranges files, registry or token groups and then builds a Form1 and calls Load, which acts on
 * them. SystemDatabase() tells the outcome: it is set while a working copy is open and null after
 * a refusal or an Unload. Where a test needs two starts in a row, the first window lives in an
 * inner block, so that it is gone before the second looks for a running instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "configtool/mainwindow/FileSystem.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"
#include "platform/base/MutexObject.h"
#include "platform/win/InputState.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace {

using namespace yrel::setarn;
namespace fs = std::filesystem;
namespace tool = yrel::setarn::testing;

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override { tool::InstallTool(); }
  // Takes back the token groups that a test may have replaced; they would otherwise stay in force
  // for the tests after it.
  void TearDown() override { yrel::platform::SetTokenGroupsForTesting(std::nullopt); }
  // Puts in a wait that returns at once, so that the tests do not sit through the pauses of the
  // start-up.
  static Form1Options Options() {
    Form1Options options;
    options.wait = [](long) {};
    return options;
  }
  // Locked: the tabs, store, restore, history and save-as disabled, and every
  // control of the pages but the labels, the database path and the pages'
  // inner tabs (on pages the disabled tabs keep out of sight); Exit usable.
  static bool Locked(const Form1& form) {
    if (!(!form.Tabs().Enabled() && !form.Button("CmdStore").Enabled() && !form.Button("mnuSaveas").Enabled() &&
          !form.Button("CmdRestore").Enabled() && !form.Combo("ComboHistory").Enabled() &&
          !form.Button("CmdClearHistory").Enabled() && form.Button("CmdCancel").Enabled()))
      return false;
    // Goes through the window's own list of names, so a control added to a page later is covered
    // without a change here.
    for (const std::string& name : form.Order()) {
      const auto& control = form.Get<yrel::setarn::forms::Control>(name);
      if (control.Page() >= 0 && control.Enabled() && name != "LDatabasePath" &&
          !dynamic_cast<const yrel::setarn::forms::Label*>(&control) &&
          !dynamic_cast<const yrel::setarn::forms::TabControl*>(&control)) {
        // Names the control at fault, because the caller's EXPECT_TRUE could only say that the
        // result was false.
        ADD_FAILURE() << name << " is enabled in the locked window";
        return false;
      }
    }
    return true;
  }
};

// Follows one undisturbed start to its end and then Unload, which must close the working copy and
// leave the global pointer null.
TEST_F(StartUp, TheInstalledDatabaseOpensAsAWorkingCopyWithEveryPageLoaded) {
  Form1 form(Options());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  EXPECT_EQ(form.Message(), "");
  // The tool keeps the path in its drive form, while the page shows the place on disk; both name
  // the same file.
  EXPECT_EQ(form.DatabasePath, "C:\\Database\\KetraHardware.mdb");
  EXPECT_EQ(form.Text("LDatabasePath").Text(), fs::canonical(tool::SystemDatabaseFile()).string())
      << "the path shows where the file lies";
  EXPECT_EQ(form.WorkingCopyPath, "C:\\Database\\BackupDB\\Temp.mdb");
  EXPECT_EQ(form.Caption("LVersion").Caption(), "3.2");
  EXPECT_TRUE(fs::exists(tool::BackupFolder() + "/Temp.mdb"));
  EXPECT_TRUE(form.HandlersActive);
  EXPECT_FALSE(form.Flash().Shown());
  // Shown() is false again by now, so the count is what proves that the flash window did appear.
  EXPECT_EQ(form.Flash().Showings(), 1);
  EXPECT_FALSE(form.Button("CmdSetSCSI").Enabled());
  EXPECT_FALSE(form.Button("CmdFocusStep").Enabled());
  EXPECT_EQ(form.Combo("ComboNDDTransm").ListCount(), 2);
  EXPECT_EQ(form.Combo("ComboNDDRefl").Text(), "NDD2");
  // Filling the pages sets many controls, which must not count as edits of the user.
  EXPECT_FALSE(form.UnsavedEdits);
  // The hidden copy is made once, read-only and hidden.
  const std::string hidden = yrel::testing::TestHome() + "/Database/KetraHardware.hid";
  EXPECT_TRUE(fs::exists(hidden));
  EXPECT_TRUE(files::IsReadOnly("C:\\Database\\KetraHardware.hid"));
  EXPECT_TRUE(files::IsHidden("C:\\Database\\KetraHardware.hid"));
  form.Unload();
  EXPECT_EQ(SystemDatabase(), nullptr);
  EXPECT_TRUE(form.Unloaded());
}

// Each refusal has to come before the working copy is made, which is why not even the backup
// folder may exist afterwards.
TEST_F(StartUp, TheThreeRefusalsLockTheWindowAndTouchNoFile) {
  // The arrange function spoils the fresh installation in one way. The showings count the flash
  // window: 0 without administrator rights, since that check comes before it appears, and 1 for
  // the refusals found later.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* message;
    int showings;
  } cases[] = {
      {"no administrator", [] { yrel::platform::SetTokenGroupsForTesting(std::vector<yrel::platform::TokenGroup>{}); },
       "You have no administrator rights ! Exit!", 0},
      {"no database file", [] { fs::remove(tool::SystemDatabaseFile()); },
       "No system database found ! Exit configuration tool !", 1},
      {"release 2", [] { tool::SetVersionName("2.81"); }, "Database Version < 3.0 not allowed ! Exit!", 1},
      {"a version without a dot", [] { tool::SetVersionName("3"); }, "Database Version < 3.0 not allowed ! Exit!",
       1},
  };
  for (const Case& c : cases) {
    // The case before has removed the database or changed its version, so each one installs anew.
    // The token groups emptied by the first case must be back as well, or the later cases would
    // get its message.
    tool::InstallTool();
    c.arrange();
    Form1 form(Options());
    form.Load();
    EXPECT_EQ(form.Message(), c.message) << c.name;
    EXPECT_TRUE(Locked(form)) << c.name;
    EXPECT_EQ(SystemDatabase(), nullptr) << c.name;
    EXPECT_FALSE(fs::exists(tool::BackupFolder())) << c.name;
    EXPECT_EQ(form.Flash().Showings(), c.showings) << c.name;
    EXPECT_FALSE(form.Flash().Shown()) << c.name;
    // With 0 showings the start-up ended before it came to the path, so the box is empty.
    // weakly_canonical is used because canonical would fail for the file that the second case
    // removed.
    EXPECT_EQ(form.Text("LDatabasePath").Text(),
              c.showings ? fs::weakly_canonical(tool::SystemDatabaseFile()).string() : "")
        << c.name;
  }
}

// The part before the dot counts as a number: "10.1" is accepted, though as text it would sort
// before "3". What follows the dot plays no part, so "3.2 S" passes too.
TEST_F(StartUp, VersionsAreComparedByTheirNumberBeforeTheFirstDot) {
  struct Case {
    const char* version;
    bool accepted;
  } cases[] = {{"3.2", true}, {"3.0", true}, {"10.1", true}, {"2.5", false}, {"3.2 S", true}};
  for (const Case& c : cases) {
    tool::InstallTool();
    tool::SetVersionName(c.version);
    Form1 form(Options());
    form.Load();
    EXPECT_EQ(SystemDatabase() != nullptr, c.accepted) << c.version << ": " << form.Message();
  }
}

// Both windows live in this process. The second must end during its own Load, without a flash
// window and without touching the working copy of the first.
TEST_F(StartUp, AnotherInstanceBeepsBringsTheRunningOneToTheFrontAndEnds) {
  int broughtToFront = 0;
  Form1Options options = Options();
  options.bringToFront = [&broughtToFront] { ++broughtToFront; };
  Form1 first(options);
  first.Load();
  ASSERT_TRUE(SystemDatabase());
  CDaoDatabase* workingCopy = SystemDatabase();
  // The beeps are counted from here, because the counter may already hold those of other tests.
  const unsigned beeps = yrel::platform::BeepCount();
  Form1 second(Options());
  second.Load();
  EXPECT_TRUE(second.Unloaded());
  EXPECT_EQ(yrel::platform::BeepCount(), beeps + 1);
  EXPECT_EQ(second.Flash().Showings(), 0);
  EXPECT_EQ(first.HandOverRequests(), 1) << "answered before the second start ends";
  EXPECT_EQ(broughtToFront, 1);
  EXPECT_EQ(SystemDatabase(), workingCopy) << "the first instance keeps its working copy";
}

// A plain mutex stands in for the running instance, so nothing answers the hand-over. The second
// start must still beep and end, not wait for a reply or go on alone.
TEST_F(StartUp, ASecondStartEndsAlsoWhenTheRunningInstanceCannotBeReached) {
  // The running instance holds the single-instance mutex but does not listen.
  HANDLE other = CreateMutexA(nullptr, FALSE, Form1::kMutexName);
  ASSERT_NE(other, nullptr);
  const unsigned beeps = yrel::platform::BeepCount();
  {
    Form1 second(Options());
    second.Load();
    EXPECT_TRUE(second.Unloaded());
    EXPECT_EQ(yrel::platform::BeepCount(), beeps + 1);
    EXPECT_EQ(SystemDatabase(), nullptr) << "it never opens the databases";
    EXPECT_FALSE(fs::exists(tool::BackupFolder()));
  }
  // Closing the last handle removes the named mutex. Left open, it would make the windows of later
  // tests take themselves for a second instance.
  CloseHandle(other);
}

// The first window leaves a working copy with an edit that was not stored. The second start must
// not pick it up.
TEST_F(StartUp, TheWorkingCopyIsFreshAndTheSystemDatabaseMadeWritable) {
  {
    Form1 form(Options());
    form.Load();
    Tools::UpdateFirstRecord("Available Systems", "ID Configuration", COleVariant("edited, never stored"));
  }
  // Both files are made read-only, so the start has to replace a write-protected Temp.mdb and
  // clear the attribute of the system database.
  files::MakeReadOnly("C:\\Database\\KetraHardware.mdb");
  files::MakeReadOnly("C:\\Database\\BackupDB\\Temp.mdb");
  Form1 form(Options());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  // "Simulation" is the installed value; a reused working copy would show the edit made above.
  EXPECT_EQ(form.Caption("LConfiguration").Caption(), "Simulation");
  EXPECT_FALSE(files::IsReadOnly("C:\\Database\\KetraHardware.mdb"));
}

// MakeOldRelease leaves one relation in the system database. The start drops it in the working
// copy, and the count of 1 at the end shows that the installed file still has it.
TEST_F(StartUp, TheStartUpRemovesTheInterfaceShutterRelationFromTheWorkingCopyOnly) {
  tool::MakeOldRelease();
  Form1 form(Options());
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  EXPECT_EQ(SystemDatabase()->GetRelationCount(), 0);
  form.Unload();
  CDaoDatabase system;
  system.Open(tool::SystemDatabaseFile().c_str());
  EXPECT_EQ(system.GetRelationCount(), 1);
}

// The letters "hid" take the place of the extension and are cut to its length: ".mdb" gives
// ".hid", ".db" gives ".hi" and ".m" gives ".h".
TEST_F(StartUp, TheHiddenCopyTakesHidInPlaceOfTheExtension) {
  struct Case {
    const char* file;
    const char* hidden;
  } cases[] = {{"Hardware.mdb", "Hardware.hid"}, {"Hardware.db", "Hardware.hi"}, {"Hardware.m", "Hardware.h"}};
  for (const Case& c : cases) {
    tool::InstallTool();
    fs::copy_file(tool::SystemDatabaseFile(), yrel::testing::TestHome() + "/Database/" + c.file);
    HKEY key = nullptr;
    // The Path value under this key is what leads the start-up to the database file, so pointing
    // it to the copy is enough to start on another name.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, Tools::kDatabaseKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const std::string path = std::string("C:\\Database\\") + c.file;
    // The size of REG_SZ data includes the closing zero, hence the + 1.
    RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
    Form1 form(Options());
    form.Load();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    EXPECT_TRUE(fs::exists(yrel::testing::TestHome() + "/Database/" + c.hidden)) << c.file;
  }
}

// The first start makes the hidden copy, and the system database is changed after that. The second
// start must leave the copy alone, so it still reads "Simulation".
TEST_F(StartUp, AnExistingHiddenCopyKeepsItsContent) {
  {
    Form1 form(Options());
    form.Load();
  }
  tool::SetSystemField("ID Configuration", "changed after the hidden copy");
  Form1 form(Options());
  form.Load();
  CDaoDatabase hidden;
  // Opened shared and read-only, since the file carries the read-only attribute.
  hidden.Open("C:\\Database\\KetraHardware.hid", FALSE, TRUE);
  CDaoRecordset systems(&hidden);
  systems.Open(dbOpenSnapshot, "Available Systems");
  EXPECT_EQ(Tools::NullToEmpty(systems.GetFieldValue("ID Configuration")), "Simulation");
}

}  // namespace
