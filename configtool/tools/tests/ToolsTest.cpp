#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/ManualClock.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/UiService.h"

namespace {

namespace Tools = yrel::setarn::Tools;
using yrel::dao::VariantText;

// A working copy with the catalogue and device tables the module reads.
class ToolsOnDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = yrel::dao::testing::NewTestDatabasePath("tools");
    yrel::dao::testing::BuildDatabase(
        path_,
        "CREATE TABLE [Potential Filters] ([ID Potential] TEXT(50), [Kvist Code No] TEXT(50), [Type] TEXT(50));"
        "INSERT INTO [Potential Filters] VALUES ('BP 505-530', '1234', 'BP');"
        "INSERT INTO [Potential Filters] VALUES ('Kvist''s own', NULL, NULL);"
        "CREATE TABLE [Available FilterPlacement] ([ID Available] TEXT(50), [Position] LONG, "
        "[ID Potential] TEXT(50), [Not Include] YESNO);"
        "INSERT INTO [Available FilterPlacement] VALUES ('FW1', 1, 'BP 505-530', 0);"
        "INSERT INTO [Available FilterPlacement] VALUES ('FW1', 2, 'None', -1);"
        "INSERT INTO [Available FilterPlacement] VALUES ('FW1', 3, 'LP 560', NULL);"
        "INSERT INTO [Available FilterPlacement] VALUES ('FW1', 4, 'LP 650', 0);"
        "INSERT INTO [Available FilterPlacement] VALUES ('fw1', 1, 'LP 650', 0);"
        "CREATE TABLE [Available Interfaces] ([ID Available] TEXT(50), [Status] TEXT(50), [Address] TEXT(50));"
        "INSERT INTO [Available Interfaces] VALUES ('cano', 'Do not use', 'lower');"
        "INSERT INTO [Available Interfaces] VALUES ('CANO', ' ', 'upper');"
        "INSERT INTO [Available Interfaces] VALUES ('HCS1', NULL, NULL);"
        "INSERT INTO [Available Interfaces] VALUES ('COM1', 'Do Not Use', '1');"
        "CREATE TABLE [Available Attenuator Channels] ([Wavelength] DOUBLE, [Channel No] LONG);"
        "INSERT INTO [Available Attenuator Channels] VALUES (488, 2);"
        "INSERT INTO [Available Attenuator Channels] VALUES (543.5, 0);"
        "CREATE TABLE [Available Systems] ([ID Configuration] TEXT(50));"
        "INSERT INTO [Available Systems] VALUES ('first');"
        "INSERT INTO [Available Systems] VALUES ('second')");
    database_.Open(path_.c_str());
    yrel::setarn::SetSystemDatabase(&database_);
  }
  void TearDown() override {
    yrel::setarn::SetSystemDatabase(nullptr);
    database_.Close();
  }
  std::string path_;
  CDaoDatabase database_;
};

TEST_F(ToolsOnDatabase, LookupsFindTheExactKeyWhateverItHolds) {
  struct Case {
    const char* key;
    const char* address;  // nullptr: Null
  } cases[] = {{"CANO", "upper"}, {"cano", "lower"}, {"Cano", nullptr}, {"HCS1", nullptr}, {"", nullptr}};
  for (const Case& c : cases) {
    const COleVariant value = Tools::LookupField("Available Interfaces", "ID Available", c.key, "Address");
    if (c.address)
      EXPECT_EQ(VariantText(value), c.address) << c.key;
    else
      EXPECT_EQ(value.vt, VT_NULL) << c.key;
  }
  EXPECT_EQ(VariantText(Tools::LookupField("Potential Filters", "ID Potential", "Kvist's own", "ID Potential")),
            "Kvist's own");
  EXPECT_EQ(Tools::LookupFieldByNumber("Available Attenuator Channels", "Wavelength", 488, "Channel No").lVal, 2);
  EXPECT_EQ(Tools::LookupFieldByNumber("Available Attenuator Channels", "Wavelength", 543, "Channel No").vt, VT_NULL);
}

TEST_F(ToolsOnDatabase, AMissingTableOrFieldReachesTheCallerAsADatabaseError) {
  for (auto call : {+[] { Tools::LookupField("Available Nothing", "ID Available", "x", "Status"); },
                    +[] { Tools::LookupField("Available Interfaces", "ID Available", "CANO", "No Field"); },
                    +[] { Tools::LookupField("Available Interfaces] WHERE 1=1 --", "ID Available", "x", "Status"); }}) {
    bool thrown = false;
    try {
      call();
    } catch (CDaoException* e) {
      e->Delete();
      thrown = true;
    }
    EXPECT_TRUE(thrown);
  }
}

TEST_F(ToolsOnDatabase, UpdateFieldWritesOnlyTheRecordOfAGivenKey) {
  EXPECT_TRUE(Tools::UpdateField("Available Interfaces", "ID Available", "CANO", "Address", COleVariant("it's")));
  EXPECT_EQ(VariantText(Tools::LookupField("Available Interfaces", "ID Available", "CANO", "Address")), "it's");
  EXPECT_EQ(VariantText(Tools::LookupField("Available Interfaces", "ID Available", "cano", "Address")), "lower");
  EXPECT_TRUE(Tools::UpdateField("Available Interfaces", "ID Available", "HCS1", "Address", yrel::dao::NullVariant()));
  // An empty key or an unknown one writes nothing.
  EXPECT_FALSE(Tools::UpdateField("Available Interfaces", "ID Available", "", "Address", COleVariant("x")));
  EXPECT_FALSE(Tools::UpdateField("Available Interfaces", "ID Available", "COM9", "Address", COleVariant("x")));
  CDaoRecordset records(&database_);
  records.Open(dbOpenSnapshot, "SELECT * FROM [Available Interfaces] WHERE [Address] = 'x'");
  EXPECT_TRUE(records.IsEOF());
  records.Close();
  // The first record of a one-record table is addressed explicitly.
  EXPECT_TRUE(Tools::UpdateFirstRecord("Available Systems", "ID Configuration", COleVariant("renamed")));
  records.Open(dbOpenSnapshot, "Available Systems");
  EXPECT_EQ(VariantText(records.GetFieldValue("ID Configuration")), "renamed");
  records.MoveNext();
  EXPECT_EQ(VariantText(records.GetFieldValue("ID Configuration")), "second");
}

TEST_F(ToolsOnDatabase, FilterLookupsGiveTheirStandInsForNull) {
  EXPECT_EQ(VariantText(Tools::LookupFilterCodeNumber("BP 505-530")), "1234");
  EXPECT_EQ(VariantText(Tools::LookupFilterCodeNumber("Kvist's own")), "0");
  EXPECT_EQ(Tools::LookupFilterCodeNumber("unknown").vt, VT_NULL);
  EXPECT_EQ(VariantText(Tools::LookupFilterType("BP 505-530")), "BP");
  EXPECT_EQ(VariantText(Tools::LookupFilterType("Kvist's own")), " ");
  EXPECT_EQ(Tools::LookupFilterType("unknown").vt, VT_NULL);
  EXPECT_EQ(VariantText(Tools::LookupFilterAtPosition("FW1", 4)), "LP 650");
  EXPECT_EQ(VariantText(Tools::LookupFilterAtPosition("fw1", 1)), "LP 650");
  EXPECT_EQ(Tools::LookupFilterAtPosition("FW1", 5).vt, VT_NULL);
  // Position 2 is excluded, position 3's Null does not count as included.
  EXPECT_EQ(Tools::CountIncludedFilterPlacements("FW1"), 2);
  EXPECT_EQ(Tools::CountIncludedFilterPlacements("FW9"), 0);
}

TEST_F(ToolsOnDatabase, ExistenceTestsCompareNamesAndKeysExactly) {
  EXPECT_TRUE(Tools::TableExists(database_, "Available Interfaces"));
  EXPECT_FALSE(Tools::TableExists(database_, "available interfaces"));
  EXPECT_FALSE(Tools::TableExists(database_, "Available Cameras"));
  EXPECT_TRUE(Tools::RecordExists(database_, "Available Interfaces", "ID Available", "cano"));
  EXPECT_FALSE(Tools::RecordExists(database_, "Available Interfaces", "ID Available", "Cano"));
  EXPECT_TRUE(Tools::RecordExists(database_, "Potential Filters", "ID Potential", "Kvist's own"));
  EXPECT_TRUE(Tools::RecordExistsByTextAndNumber(database_, "Available FilterPlacement", "ID Available", "FW1",
                                                 "Position", 3));
  EXPECT_FALSE(Tools::RecordExistsByTextAndNumber(database_, "Available FilterPlacement", "ID Available", "fw1",
                                                  "Position", 3));
  EXPECT_TRUE(Tools::RecordExistsByValue(database_, "Available Attenuator Channels", "Wavelength", COleVariant(488L)));
  EXPECT_TRUE(Tools::RecordExistsByValue(database_, "Available Attenuator Channels", "Wavelength", COleVariant(543.5)));
  EXPECT_FALSE(Tools::RecordExistsByValue(database_, "Available Attenuator Channels", "Wavelength", COleVariant(633L)));
}

TEST_F(ToolsOnDatabase, AStatusIsUnusableOnlyInTheThreeOffSpellings) {
  struct Case {
    COleVariant status;
    bool usable;
  } cases[] = {{COleVariant("Do not use"), false}, {COleVariant("do not use"), false},
               {COleVariant("Do not Use"), false}, {COleVariant("DO NOT USE"), true},
               {COleVariant("Do Not Use"), true},  {COleVariant(""), true},
               {COleVariant(" "), true},           {COleVariant("Dummy"), true},
               {yrel::dao::NullVariant(), true},   {COleVariant(), true}};
  for (const Case& c : cases) EXPECT_EQ(Tools::IsStatusUsable(c.status), c.usable) << Tools::NullToEmpty(c.status);
  EXPECT_TRUE(Tools::IsAvailableEntryUsable("Available Interfaces", "CANO"));
  EXPECT_FALSE(Tools::IsAvailableEntryUsable("Available Interfaces", "cano"));
  EXPECT_TRUE(Tools::IsAvailableEntryUsable("Available Interfaces", "HCS1"));
  EXPECT_TRUE(Tools::IsAvailableEntryUsable("Available Interfaces", "COM1"));
  EXPECT_FALSE(Tools::IsAvailableEntryUsable("Available Interfaces", "COM2"));
}

TEST(ToolsValues, NullToEmptyGivesTextForEveryValue) {
  EXPECT_EQ(Tools::NullToEmpty(yrel::dao::NullVariant()), "");
  EXPECT_EQ(Tools::NullToEmpty(COleVariant()), "");
  EXPECT_EQ(Tools::NullToEmpty(COleVariant("HeNe1")), "HeNe1");
  EXPECT_EQ(Tools::NullToEmpty(COleVariant(1000L)), "1000");
}

TEST(ToolsValues, LeadingNumberReadsTheNumberATextStartsWith) {
  const std::pair<const char*, double> cases[] = {{"12.5 mW", 12.5},  {"", 0},          {"mW", 0},
                                                  {" 1 2.5", 12.5},   {"\t-3\n.25x", -3.25}, {"40x", 40},
                                                  {"1.5E2", 150},     {"2D1", 20},       {"7e", 7},
                                                  {".5", 0.5},        {"-", 0},          {"1.2.3", 1.2},
                                                  {"1e999", 0},       {"+8", 8},         {"0x10", 0}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(Tools::LeadingNumber(text), value) << '"' << text << '"';
}

class ToolsRegistry : public ::testing::Test {
 protected:
  static void Write(const std::string& path, const std::string& name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
  }
};

TEST_F(ToolsRegistry, ValuesOfAnyLengthAreReadWhole) {
  for (size_t length : {0u, 1u, 248u, 249u, 250u, 1000u}) {
    const std::string text(length, 'x');
    Write("SOFTWARE\\Gorm Kvist Pelm GmbH\\Ketra\\Database", "Path", text);
    EXPECT_EQ(Tools::GetMachineRegistryString(Tools::kDatabaseKey, "Path"), text) << length;
  }
  EXPECT_EQ(Tools::GetMachineRegistryString("SOFTWARE\\Gorm Kvist Pelm GmbH\\Missing", "Path"), "");
  EXPECT_EQ(Tools::GetMachineRegistryString(Tools::kDatabaseKey, "Missing"), "");
}

TEST_F(ToolsRegistry, TheStepConverterKeyIsMadeOnceAndWrittenAfter) {
  EXPECT_FALSE(Tools::SetMachineRegistryString("\\Ketra\\NoSuchKey", "Voltage 0", "10.0"));
  EXPECT_TRUE(Tools::CreateMachineRegistryKey("\\Ketra\\StepDAC"));
  EXPECT_TRUE(Tools::CreateMachineRegistryKey("\\Ketra\\StepDAC"));
  EXPECT_TRUE(Tools::SetMachineRegistryString("\\Ketra\\StepDAC", "Voltage 0", "10.0"));
  EXPECT_EQ(Tools::GetMachineRegistryString(Tools::kStepDacKey, "Voltage 0"), "10.0");
  EXPECT_EQ(Tools::GetMachineRegistryString("SOFTWARE\\Gorm Kvist Pelm GmbH\\Ketra\\NoSuchKey", "Voltage 0"), "");
}

TEST(ToolsWait, RoundsAreHalfOfAHundredMillisecondsRoundedToEvenPlusOne) {
  struct Case {
    long ms;
    int rounds;
  } cases[] = {{0, 1}, {24, 1}, {25, 1}, {26, 2}, {75, 3}, {125, 3}, {1000, 21}, {2000, 41}};
  for (const Case& c : cases) {
    yrel::platform::ManualClock clock(1000);
    std::atomic<int> pumped{0};
    std::thread waiter([&] { Tools::WaitMilliseconds(c.ms, [&] { ++pumped; }); });
    for (int round = 0; round < c.rounds; ++round) {
      ASSERT_TRUE(clock.WaitForTimedWaiters(1));
      EXPECT_EQ(pumped.load(), round + 1) << c.ms;
      clock.Advance(50);
    }
    waiter.join();
    EXPECT_EQ(pumped.load(), c.rounds) << c.ms;
    EXPECT_EQ(clock.Now(), 1000u + 50u * c.rounds) << c.ms;
  }
}

TEST(ToolsSaveDialog, OffersTheNamedFilterFirstAndKeepsTheNameOnCancel) {
  struct Case {
    const char* filterName;
    const char* filters;
  } cases[] = {{"mdb files", "mdb files (*.mdb)|*.mdb|All Files (*.*)|*.*"}, {"", "All Files (*.*)|*.*"}};
  for (const Case& c : cases) {
    yrel::platform::TakeUiCalls();
    yrel::platform::SetUiScript({{0, ""}, {1, "/tmp/Saved.mdb"}});
    std::string name = "C:\\Database\\KetraHardware.mdb";
    EXPECT_FALSE(Tools::ShowSaveFileDialog(name, c.filterName, "*.mdb"));
    EXPECT_EQ(name, "C:\\Database\\KetraHardware.mdb");
    EXPECT_TRUE(Tools::ShowSaveFileDialog(name, c.filterName, "*.mdb"));
    EXPECT_EQ(name, "/tmp/Saved.mdb");
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::SaveFile);
    EXPECT_EQ(calls[0].caption, "Save");
    EXPECT_EQ(calls[0].text, c.filters);
    // The dialog starts at the database's file, in the program folder's database folder.
    const std::string start = "/Database/KetraHardware.mdb";
    EXPECT_EQ(calls[0].path.substr(calls[0].path.size() - std::min(calls[0].path.size(), start.size())), start);
    EXPECT_EQ(calls[0].style & (OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY),
              static_cast<UINT>(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY));
    yrel::platform::ClearUiScript();
  }
}

}  // namespace
