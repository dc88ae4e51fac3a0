/*
 * Covers storing, restoring, clearing the history, saving as and leaving. A store replaces the
 * system database by the working copy, keeps the old file as a numbered backup with a history
 * record, and starts the window again on the new file. The answers to message boxes are queued in
 * a DialogScript before the button is pressed, in the order the boxes come up, and its Boxes()
 * then gives the texts shown. ID Configuration serves as the tag that tells one database from
 * another: "Simulation" is the installed one, and Rename sets a new tag in the working copy.
 * Results are read from the files, the history and the registry as well as from the controls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "configtool/mainwindow/FileSystem.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;
namespace fs = std::filesystem;

// Opens the file shared and read-only, apart from the window's own databases, and reads the tag
// from the first record. The recordset is declared after the database, so it is destroyed before
// it.
std::string ConfigurationOf(const std::string& posixPath) {
  CDaoDatabase database;
  database.Open(posixPath.c_str(), FALSE, TRUE);
  CDaoRecordset systems(&database);
  systems.Open(dbOpenSnapshot, "Available Systems");
  return Tools::NullToEmpty(systems.GetFieldValue("ID Configuration"));
}

// Has a window running from SetUp on. The tests press its buttons and may replace it through
// StartWindow.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    tool::InstallTool();
    // The dampening voltages lie under this key. Without it a test starts with none stored, and
    // Voltage gives an empty text until a store writes one.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, Tools::kStepDacKey);
    StartWindow({});
  }
  // Ends the running window first, because a new one started beside it would take itself for a
  // second instance and end. The function passed is called during a store while the databases are
  // closed; if it returns false, the store fails.
  void StartWindow(std::function<bool()> beforeReplace) {
    form.reset();
    Form1Options options;
    options.wait = [](long) {};
    options.beforeReplace = std::move(beforeReplace);
    form = std::make_unique<Form1>(options);
    form->Load();
    ASSERT_TRUE(SystemDatabase()) << form->Message();
  }
  void TearDown() override {
    form.reset();
    yrel::platform::SetTokenGroupsForTesting(std::nullopt);
  }
  // Writes to the working copy directly and not through a control, so a test can tag its data
  // without depending on a page.
  void Rename(const std::string& name) {
    Tools::UpdateFirstRecord("Available Systems", "ID Configuration", COleVariant(name));
  }
  // Reads the records as "number path", sorted by number. They come from the window's template
  // database, so a window with its databases open is needed.
  std::vector<std::string> History() {
    std::vector<std::string> rows;
    CDaoRecordset history(form->TemplateDatabase());
    history.Open(dbOpenSnapshot, "SELECT * FROM [History] ORDER BY [No]");
    for (; !history.IsEOF(); history.MoveNext())
      rows.push_back(Tools::NullToEmpty(history.GetFieldValue("No")) + " " +
                     Tools::NullToEmpty(history.GetFieldValue("Path")));
    return rows;
  }
  // The index follows the boxes from the strongest step down: 0 is EU100, 1 is EU10, 2 is EU1 and
  // 3 is EU01.
  static std::string Voltage(int i) {
    return Tools::GetMachineRegistryString(Tools::kStepDacKey, "Voltage " + std::to_string(i));
  }
  std::unique_ptr<Form1> form;
};

// Stores twice, because the second backup must hold what the first store wrote: Temp1 has
// "Simulation" and Temp2 has "First store".
TEST_F(Store, StoringKeepsTheOldDatabaseAsANumberedBackupAndStartsAfresh) {
  Rename("First store");
  {
    // The block ends this script before the one for the second store is set up.
    tool::DialogScript script({}, {IDYES});
    form->Button("CmdStore").Press();
    EXPECT_EQ(script.Boxes(), std::vector<std::string>{"Are you sure, you want to store the new system database ?|Setarn"});
  }
  EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "First store");
  // The backup is the database from before the store and bears the number of its history record.
  EXPECT_EQ(ConfigurationOf(tool::BackupFolder() + "/Temp1.mdb"), "Simulation");
  EXPECT_EQ(History(), std::vector<std::string>{"1 C:\\Database\\BackupDB\\Temp1.mdb"});
  // The window runs again on the new database.
  ASSERT_TRUE(SystemDatabase());
  EXPECT_EQ(form->Caption("LConfiguration").Caption(), "First store");
  EXPECT_EQ(form->Combo("ComboHistory").ListCount(), 1);
  EXPECT_EQ(form->Combo("ComboHistory").ListIndex(), 0);
  EXPECT_EQ(form->Combo("ComboHistory").Text().substr(0, 6), "1. -  ");
  EXPECT_TRUE(form->Button("CmdCancel").Enabled());
  EXPECT_TRUE(form->Enabled());
  EXPECT_FALSE(form->UnsavedEdits);
  // The new database is first written beside the old one under this name, and a finished store
  // must leave nothing of it behind.
  EXPECT_FALSE(fs::exists(tool::SystemDatabaseFile() + ".new"));
  Rename("Second store");
  tool::DialogScript script({}, {IDYES});
  form->Button("CmdStore").Press();
  EXPECT_EQ(History().size(), 2u);
  EXPECT_EQ(ConfigurationOf(tool::BackupFolder() + "/Temp2.mdb"), "First store");
  // The item data holds the history number, not the list index: entry 1 of the list is record 2.
  EXPECT_EQ(form->Combo("ComboHistory").ItemData(1), 2);
}

// Loading the pages and storing them untouched must not write values of its own. An empty list
// from ChangedRows means that the rows are the same before and after.
TEST_F(Store, AStoreOfAnUnchangedConfigurationLeavesEveryTableAsInstalled) {
  std::map<std::string, std::vector<std::string>> installed;
  {
    // The block closes the file again before the store, which has to replace it.
    CDaoDatabase system;
    system.Open(tool::SystemDatabaseFile().c_str(), FALSE, TRUE);
    installed = tool::DumpDatabase(system);
  }
  tool::DialogScript script({}, {IDYES});
  form->Button("CmdStore").Press();
  ASSERT_TRUE(SystemDatabase()) << form->Message();
  CDaoDatabase stored;
  stored.Open(tool::SystemDatabaseFile().c_str(), FALSE, TRUE);
  EXPECT_EQ(tool::ChangedRows(installed, tool::DumpDatabase(stored)), std::vector<std::string>{});
}

// Three kinds of edit are waiting: a record, a check box and a voltage that goes to the registry.
// The answer No must keep all of them from being stored.
TEST_F(Store, AnsweringNoChangesNothing) {
  Rename("Not stored");
  form->Check("CheckNDD").SetChecked(true);
  form->Text("EU100").SetText("9.5");
  tool::DialogScript script({}, {IDNO});
  form->Button("CmdStore").Press();
  EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "Simulation");
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(Voltage(0), "");
  EXPECT_FALSE(fs::exists(tool::BackupFolder() + "/Temp1.mdb"));
}

// The first three cases are a sequence in one window, and each finds the registry as the one
// before left it.
TEST_F(Store, OnlyChangedDampeningVoltagesReachTheRegistry) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // EU100, EU10, EU1, EU01
    std::vector<std::string> stored;
  } cases[] = {
      {"first store writes the texts shown", {"10.0", "3.8", "2.5", "1.3"}, {"10.0", "3.8", "2.5", "1.3"}},
      {"unchanged texts write nothing", {"10.0", "3.8", "2.5", "1.3"}, {"10.0", "3.8", "2.5", "1.3"}},
      {"an empty box writes nothing", {"", "3.8", "2.5", "1.3"}, {"10.0", "3.8", "2.5", "1.3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* boxes[] = {"EU100", "EU10", "EU1", "EU01"};
    for (int i = 0; i < 4; ++i) form->Text(boxes[i]).SetText(c.typed[i]);
    // Sets the values that the boxes are compared with to what the registry holds now. In the
    // first case these are empty, so the four texts count as changed and are written. In the third
    // the empty EU100 box does not erase the stored "10.0".
    form->StepDacVoltage0 = Voltage(0), form->StepDacVoltage1 = Voltage(1), form->StepDacVoltage2 = Voltage(2),
    form->StepDacVoltage3 = Voltage(3);
    tool::DialogScript script({}, {IDYES});
    form->Button("CmdStore").Press();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Voltage(i), c.stored[i]) << i;
  }
  // One changed box writes only its own value; a text that is no number stores nothing at all.
  form->StepDacVoltage0 = "10.0", form->StepDacVoltage1 = "3.8", form->StepDacVoltage2 = "2.5",
  form->StepDacVoltage3 = "1.3";
  form->Text("EU100").SetText("10.0"), form->Text("EU10").SetText("3.8"), form->Text("EU1").SetText("2.75"),
  form->Text("EU01").SetText("1.3");
  tool::DialogScript script({}, {IDYES, IDYES});
  form->Button("CmdStore").Press();
  EXPECT_EQ(Voltage(2), "2.75");
  // Taken after the good store, so that the refused one can be seen to add no history record.
  const size_t stores = History().size();
  // The comma and the unit make this text no number. The whole store is refused, not just this
  // voltage.
  form->Text("EU1").SetText("2,5 V");
  form->Button("CmdStore").Press();
  EXPECT_EQ(History().size(), stores);
  EXPECT_EQ(Voltage(2), "2.75");
  EXPECT_NE(form->Message().find("is not a number"), std::string::npos);
}

// The flag needs CheckNDD together with at least one of the two detectors. The last case is no
// refusal: detectors without the switch are stored normally, with the flag false.
TEST_F(Store, TheNddFlagIsStoredOnlyWithADetectorBesideTheSwitch) {
  struct Case {
    bool ndd, ndd1, ndd2, stored;
  } cases[] = {{true, false, false, false}, {true, true, false, true}, {true, false, true, true},
               {false, true, true, false}};
  for (const Case& c : cases) {
    form->Check("CheckNDD").SetChecked(c.ndd);
    form->Check("CheckNDD1").SetChecked(c.ndd1);
    form->Check("CheckNDD2").SetChecked(c.ndd2);
    // The switch without a detector stores nothing, and the store says why.
    const bool refused = c.ndd && !c.stored;
    const size_t stores = History().size();
    // A refusal brings up a second box, which needs its own answer after the Yes to the store
    // question.
    tool::DialogScript script({}, refused ? std::vector<int>{IDYES, IDOK} : std::vector<int>{IDYES});
    form->Button("CmdStore").Press();
    const auto boxes = script.Boxes();
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                            [](const std::string& box) { return box.find("NDD is not stored") == 0; }),
              refused ? 1 : 0);
    EXPECT_EQ(History().size(), stores + (refused ? 0 : 1));
    if (refused) EXPECT_TRUE(form->Check("CheckNDD").Checked());
    CDaoDatabase system;
    system.Open(tool::SystemDatabaseFile().c_str(), FALSE, TRUE);
    CDaoRecordset systems(&system);
    systems.Open(dbOpenSnapshot, "Available Systems");
    // A VARIANT_BOOL holds -1 for true, so it is compared with VARIANT_FALSE and not with 1.
    EXPECT_EQ(systems.GetFieldValue("NDD").boolVal != VARIANT_FALSE, c.stored);
  }
}

// A store that fails keeps the old system database, the edits in the page
// and the working copy, and adds no history record or backup; the message
// gives the cause in the system's words. The edit is then stored by a
// second try once the cause is gone.
TEST_F(Store, AFailedStoreKeepsTheEditsForAnotherTryAndAddsNoHistory) {
  const std::string blocked = tool::SystemDatabaseFile() + ".new";
  // The block and unblock functions set up and remove an outside obstacle, while beforeReplace
  // makes the store itself fail. The counter in the first case lives in the closure: the first
  // call finds 0 and returns false, the second finds 1 and returns true, so the second try goes
  // through.
  struct Case {
    const char* name;
    std::function<bool()> beforeReplace;
    std::function<void()> block, unblock;
    std::string cause;
  } cases[] = {
      // Fails the first time only.
      {"the replacement fails", [tries = 0]() mutable { return tries++ > 0; }, [] {}, [] {},
       // The path as the page shows it, not the drive form the tool keeps.
       "Replacing " + tool::SystemDatabaseFile() + " failed."},
      // The new file's place is taken by a folder: the compaction cannot write it.
      {"the new file cannot be written", {},
       [&] {
         // The inner folder keeps the outer one from being empty, so a plain remove of that name
         // cannot clear the way.
         fs::create_directories(blocked + "/taken");
       },
       [&] { fs::remove_all(blocked); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the window before InstallTool lays down new files, since it has the old ones open.
    form.reset();
    tool::InstallTool();
    StartWindow(c.beforeReplace);
    form->Check("CheckLine543").Press();
    // Whether the press checked or unchecked the box does not matter; the state is kept to be
    // compared after the failed store.
    const bool checked = form->Check("CheckLine543").Checked();
    Rename("Kept edit");
    c.block();
    {
      tool::DialogScript script({}, {IDYES, IDOK});
      form->Button("CmdStore").Press();
      const auto boxes = script.Boxes();
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_NE(boxes[1].find("The system database was not replaced, it is unchanged: "), std::string::npos) << boxes[1];
      EXPECT_NE(boxes[1].find(c.cause), std::string::npos) << boxes[1];
      EXPECT_NE(boxes[1].find("The changes are kept"), std::string::npos) << boxes[1];
      EXPECT_EQ(boxes[1].find("(error"), std::string::npos) << "a code in place of words: " << boxes[1];
      // The message line holds the box's sentences apart, on one line.
      EXPECT_EQ(form->Message() + "|Setarn", [&] {
        // A box is recorded as its text, a bar and its title. The message line has blanks where
        // the box has line breaks, so the breaks are replaced before comparing.
        std::string line = boxes[1];
        for (char& ch : line)
          if (ch == '\n') ch = ' ';
        return line;
      }());
    }
    c.unblock();
    EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "Simulation");
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(form->Combo("ComboHistory").ListCount(), 0);
    EXPECT_FALSE(fs::exists(tool::BackupFolder() + "/Temp1.mdb")) << "a backup for a store that did not happen";
    // The window runs on with the edits: the page, the working copy, the flag.
    ASSERT_TRUE(SystemDatabase());
    EXPECT_TRUE(form->Enabled());
    EXPECT_TRUE(form->Button("CmdCancel").Enabled());
    EXPECT_TRUE(form->UnsavedEdits);
    EXPECT_EQ(form->Check("CheckLine543").Checked(), checked);
    // Fills the controls from the working copy again. Without this the check before would prove
    // just that the control kept its state, not that the edit is in the database.
    form->LoadAllPages();
    EXPECT_EQ(form->Check("CheckLine543").Checked(), checked) << "the working copy lost the edit";
    EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Systems", "ID Available", "YREL simulated confocal",
                                                    "ID Configuration")),
              "Kept edit");
    // Once the cause is gone the same edits are stored.
    tool::DialogScript script({}, {IDYES});
    form->Button("CmdStore").Press();
    EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "Kept edit");
    // The failed try has used up no number, so the first store that succeeds is entry 1.
    EXPECT_EQ(History(), std::vector<std::string>{"1 C:\\Database\\BackupDB\\Temp1.mdb"});
    EXPECT_EQ(form->Message(), "The new system database is stored; the one before is history entry 1.");
  }
}

// Voltages no dampening step can have are refused before anything is
// stored: each lies within the DAC's range and between its neighbours.
TEST_F(Store, ImpossibleDampeningVoltagesAreRefusedAndNothingIsStored) {
  // A step must lie between its neighbours, with 0.00 and 10.00 V as the outer ends. 2.0 at 10% is
  // refused because 2.5 at 1% makes its range 2.50 to 10.00. With 99999 at 1% the 3.80 at 10% is
  // also below its lower neighbour, yet the message names the value that is beyond the DAC's
  // range.
  struct Case {
    std::vector<std::string> typed;  // EU100, EU10, EU1, EU01
    const char* refusal;             // "" when stored
  } cases[] = {
      {{"10.00", "3.80", "99999", "1.30"},
       "The dampening voltage 99999 for 1% is outside 1.30 to 3.80 V (the DAC's range 0.00 to 10.00 V, between the "
       "neighbouring steps) ! Nothing stored."},
      {{"12", "3.8", "2.5", "1.3"},
       "The dampening voltage 12 for 100% is outside 3.80 to 10.00 V (the DAC's range 0.00 to 10.00 V, between the "
       "neighbouring steps) ! Nothing stored."},
      {{"10.0", "3.8", "2.5", "-1"},
       "The dampening voltage -1 for 0.1% is outside 0.00 to 2.50 V (the DAC's range 0.00 to 10.00 V, between the "
       "neighbouring steps) ! Nothing stored."},
      {{"10.0", "2.0", "2.5", "1.3"},
       "The dampening voltage 2.0 for 10% is outside 2.50 to 10.00 V (the DAC's range 0.00 to 10.00 V, between the "
       "neighbouring steps) ! Nothing stored."},
      {{"10.0", "3.8", "2,5 V", "1.3"}, "The dampening voltage 2,5 V for 1% is not a number ! Nothing stored."},
      {{"9.5", "3.8", "2.5", "1.3"}, ""},
  };
  const char* boxes[] = {"EU100", "EU10", "EU1", "EU01"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed[2]);
    Rename("With voltages");
    for (int i = 0; i < 4; ++i) form->Text(boxes[i]).SetText(c.typed[i]);
    tool::DialogScript script({}, {IDYES, IDOK});
    form->Button("CmdStore").Press();
    const auto shown = script.Boxes();
    if (*c.refusal) {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[1], std::string(c.refusal) + "|Setarn");
      EXPECT_EQ(form->Message(), c.refusal);
      // None of the four may be written, the valid ones included: the check of the whole set comes
      // before the first write.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(Voltage(i), "") << i;
      EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "Simulation");
      EXPECT_TRUE(History().empty());
    } else {
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_EQ(Voltage(0), "9.5");
      EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "With voltages");
    }
  }
}

// The function handed to StartWindow looks at the window in the middle of a store, when both
// databases are closed, and returns true so that the store goes on. What it saw is checked
// afterwards.
TEST_F(Store, TheWindowTakesNoInputWhileNoDatabaseIsOpen) {
  bool disabled = false, closed = false;
  StartWindow([&] {
    disabled = !form->Enabled();
    closed = SystemDatabase() == nullptr && !form->TemplateDatabase();
    return true;
  });
  tool::DialogScript script({}, {IDYES});
  form->Button("CmdStore").Press();
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(form->Enabled());
  // One showing comes from StartWindow and one from the restart after the store.
  EXPECT_EQ(form->Flash().Showings(), 2) << "the start-up ran again";
}

// Restore replaces just the working copy. The system database and the history stay as they are
// until the user stores.
TEST_F(Store, RestoreLoadsABackupIntoTheWorkingCopyOnly) {
  Rename("Stored once");
  {
    tool::DialogScript script({}, {IDYES});
    form->Button("CmdStore").Press();
  }
  ASSERT_EQ(form->Combo("ComboHistory").ListCount(), 1);
  // Entry 0 is the backup made by the store above. It holds the state before it, so the page goes
  // back to "Simulation" while the system database keeps "Stored once".
  form->Combo("ComboHistory").SetListIndex(0);
  form->Button("CmdRestore").Press();
  EXPECT_EQ(form->Message(), "You must store this restored configuraton to make it active !");
  EXPECT_EQ(form->Caption("LConfiguration").Caption(), "Simulation");
  EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "Stored once");
  EXPECT_EQ(History().size(), 1u);
  // A restored configuration is not active yet, so it counts as an unsaved edit and leaving or
  // restoring again must ask.
  EXPECT_TRUE(form->UnsavedEdits);
  // With unsaved edits Restore asks first; No keeps them.
  Rename("Unsaved");
  {
    tool::DialogScript script({}, {IDNO});
    form->Button("CmdRestore").Press();
    EXPECT_EQ(script.Boxes().size(), 1u);
  }
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Systems", "ID Available", "YREL simulated confocal",
                                                  "ID Configuration")),
            "Unsaved");
}

// A record whose file is gone stays in the list and is marked there. Restore then names the
// missing file and does not drop the record.
TEST_F(Store, AMissingBackupIsShownAsMissingAndKept) {
  {
    tool::DialogScript script({}, {IDYES});
    form->Button("CmdStore").Press();
  }
  fs::remove(tool::BackupFolder() + "/Temp1.mdb");
  // The file was removed without the window knowing, so the list has to be built again to show it.
  form->LoadHistoryList();
  ASSERT_EQ(form->Combo("ComboHistory").ListCount(), 1);
  EXPECT_NE(form->Combo("ComboHistory").Text().find("(backup missing)"), std::string::npos);
  form->Button("CmdRestore").Press();
  EXPECT_EQ(form->Message(), "File: C:\\Database\\BackupDB\\Temp1.mdb not found !");
  EXPECT_EQ(History().size(), 1u);
}

// The answer No keeps both records. Yes removes the records together with their files, so the
// number 1 and the name Temp1.mdb are free for the next store.
TEST_F(Store, ClearHistoryDeletesBackupsAndRecordsAfterItsQuestion) {
  for (int i = 0; i < 2; ++i) {
    tool::DialogScript script({}, {IDYES});
    form->Button("CmdStore").Press();
  }
  {
    tool::DialogScript script({}, {IDNO});
    form->Button("CmdClearHistory").Press();
  }
  EXPECT_EQ(History().size(), 2u);
  {
    tool::DialogScript script({}, {IDYES});
    form->Button("CmdClearHistory").Press();
    EXPECT_EQ(script.Boxes(), std::vector<std::string>{"Are you sure ? All older versions are lost !|Setarn"});
  }
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(form->Combo("ComboHistory").ListCount(), 0);
  EXPECT_FALSE(fs::exists(tool::BackupFolder() + "/Temp1.mdb"));
  EXPECT_FALSE(fs::exists(tool::BackupFolder() + "/Temp2.mdb"));
  // Numbering starts again at 1.
  tool::DialogScript script({}, {IDYES});
  form->Button("CmdStore").Press();
  EXPECT_EQ(History(), std::vector<std::string>{"1 C:\\Database\\BackupDB\\Temp1.mdb"});
}

// Saving as is not a store: the system database keeps its content and no history record is added.
TEST_F(Store, SaveAsCopiesTheWorkingCopyToTheChosenFile) {
  Rename("Saved as");
  const std::string target = yrel::testing::TestHome() + "/Copy.mdb";
  {
    // The result 0 without a path is a file dialog left without a choice, after which nothing may
    // be written.
    tool::DialogScript script({{0, ""}});
    form->Button("mnuSaveas").Press();
  }
  EXPECT_FALSE(fs::exists(target));
  // The drive path C:\Copy.mdb leads to Copy.mdb in the test home, which is where the target is
  // looked for. The script is cleared after the press so that no answer is left for a later
  // dialog.
  yrel::platform::SetUiScript({{1, "C:\\Copy.mdb"}});
  form->Button("mnuSaveas").Press();
  yrel::platform::ClearUiScript();
  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(ConfigurationOf(target), "Saved as");
  EXPECT_EQ(ConfigurationOf(tool::SystemDatabaseFile()), "Simulation");
  EXPECT_TRUE(History().empty());
}

// Uses Press and not Rename for the edit, since the question depends on UnsavedEdits, which the
// box's handler sets.
TEST_F(Store, LeavingWithUnsavedEditsAsksFirst) {
  form->Check("CheckNDD").Press();
  ASSERT_TRUE(form->UnsavedEdits);
  {
    tool::DialogScript script({}, {IDNO});
    form->Button("CmdCancel").Press();
    EXPECT_EQ(script.Boxes().size(), 1u);
  }
  EXPECT_FALSE(form->Unloaded());
  EXPECT_TRUE(SystemDatabase());
  tool::DialogScript script({}, {IDYES});
  // Goes through QueryClose this time instead of the button. With Yes as the answer it returns
  // true, and the window is unloaded and the working copy closed.
  EXPECT_TRUE(form->QueryClose());
  EXPECT_TRUE(form->Unloaded());
  EXPECT_EQ(SystemDatabase(), nullptr);
}

}  // namespace
