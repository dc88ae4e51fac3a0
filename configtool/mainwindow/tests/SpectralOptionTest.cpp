/*
 * Presses the CheckBRIX box of the main window and checks in the working copy of the system
 * database what that writes: device statuses, input channels, detector routing, the DSP software
 * file and the mark in ID Scan Unit. A test hands its preparing SQL or callback to Start, then
 * works the box through f() and reads the records back. Channels, Routing and EditionStatuses
 * flatten many records into one string, so a single comparison covers the whole set in either
 * state. Dumps of the database are compared where the point is that something stayed as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// "id=number" of each channel record, in the order of the tool's table.
std::string Channels() {
  // The order here must match kOnChannels and kOffChannels, because the joined text is compared as
  // a whole. A device added here needs its entry at the same place in both constants.
  const std::pair<const char*, const char*> records[] = {
      {"Available Point Detectors", "NDD_Pmt6"}, {"Available Point Detectors", "NDD_Pmt7"},
      {"Available Point Detectors", "NDD_Pmt8"}, {"Available Point Detectors", "Pmt1"},
      {"Available Point Detectors", "Pmt2"},     {"Available Point Detectors", "Pmt3"},
      {"Available Point Detectors", "Pmt4"},     {"Available Point Detectors", "PmtD"},
      {"Available Point Detectors", "PmtM"},     {"Available Integrators", "Integrator6"},
      {"Available Integrators", "Integrator7"},  {"Available Integrators", "Integrator8"},
      {"Available Integrators", "IntegratorD"}};
  std::string text;
  // The text is empty just on the first pass, so items are parted by one blank with none at either
  // end, as in "NDD_Pmt6=2 NDD_Pmt7=3".
  for (const auto& [table, id] : records)
    text += (text.empty() ? "" : " ") + std::string(id) + "=" +
            Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, "Input Channel No"));
  return text;
}

// Joins the Next Electrical Device of four detectors without their ids, so the result is read by
// position: the second word belongs to Pmt3. With the option on the four words are alike, with it
// off they differ.
std::string Routing() {
  std::string text;
  for (const char* id : {"Pmt2", "Pmt3", "Pmt4", "PmtM"})
    text += (text.empty() ? "" : " ") +
            Tools::NullToEmpty(Tools::LookupField("Available Point Detectors", "ID Available", id, "Next Electrical Device"));
  return text;
}

// With the option on, Pmt1 to Pmt4 and PmtM share input 0 and the other detectors take 1 to 4. An
// integrator has the channel of the detector with the same ending: NDD_Pmt6 and Integrator6 both
// read 2.
constexpr const char* kOnChannels =
    "NDD_Pmt6=2 NDD_Pmt7=3 NDD_Pmt8=4 Pmt1=0 Pmt2=0 Pmt3=0 Pmt4=0 PmtD=1 PmtM=0 Integrator6=2 Integrator7=3 "
    "Integrator8=4 IntegratorD=1";
// With the option off the channels run from 1 to 8. They are not unique here either: PmtM shares 8
// with NDD_Pmt8 and Integrator8.
constexpr const char* kOffChannels =
    "NDD_Pmt6=6 NDD_Pmt7=7 NDD_Pmt8=8 Pmt1=1 Pmt2=2 Pmt3=3 Pmt4=4 PmtD=5 PmtM=8 Integrator6=6 Integrator7=7 "
    "Integrator8=8 IntegratorD=5";

// The edition's devices, by table, as the template has them.
const std::pair<const char*, const char*> kEditionDevices[] = {
    {"Available Interfaces", "CAN2"},     {"Available DACs", "DACZOV1"},
    {"Available DIOs", "DIOZOV1"},        {"Available Servos", "ZOV Grating"},
    {"Available Integrators", "IntegratorZOV"}, {"Available High Voltage Supplies", "HVZOV"},
    {"Available Point Detectors", "PmtZOV2"},   {"Available Amplifiers", "AmplifierZOV"}};

// Adds two text helpers to the shared fixture, one that reads the statuses of the edition's
// devices and one that builds the text expected from it.
class SpectralOption : public tool::MicroscopeFixture {
 protected:
  // Puts each status in brackets, because a device in use has a single blank as its status, which
  // would be lost in plain joined text. Eight devices in use read "[ ]" eight times; an empty
  // status would give "[]" and fail the comparison.
  std::string EditionStatuses() {
    std::string text;
    for (const auto& [table, id] : kEditionDevices) text += "[" + Field(table, id, "Status") + "]";
    return text;
  }
  // Builds the text to compare with EditionStatuses. The count passed must equal the number of
  // entries in kEditionDevices, so a ninth device there means changing the 8 in the calls.
  static std::string Repeat(const std::string& item, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += item;
    return text;
  }
};

// Takes one window through on, off, on and grayed. Each stage starts from what the stage before
// wrote, so the order of the blocks matters.
TEST_F(SpectralOption, SwitchingOnAndOffChangesDevicesChannelsRoutingAndTheUnitMark) {
  // Puts the AOM and IntegratorM in use together with the laser and the detector they depend on.
  // Switching on turns the first two off; switching off brings them back just because Chameleon
  // and PmtM are in use.
  Start("UPDATE [Available Lasers] SET [Status] = ' ' WHERE [ID Available] = 'Chameleon';"
        "UPDATE [Available AOMs] SET [Status] = ' ' WHERE [ID Available] = 'AOM NLO';"
        "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'PmtM';"
        "UPDATE [Available Integrators] SET [Status] = ' ' WHERE [ID Available] = 'IntegratorM';");
  ASSERT_TRUE(f().Check("CheckBRIX").Enabled());
  ASSERT_EQ(SystemField("ID Scan Unit"), "KQV7");
  // Taken before the first press, so that the query already in the database can be shown to come
  // through it unchanged.
  const auto queryBefore = tool::DumpDatabase(*SystemDatabase())["query Ketra Video Switches"];

  f().Check("CheckBRIX").Press();
  EXPECT_EQ(SystemField("ID Scan Unit"), "KQV7 ZOV");
  EXPECT_TRUE(f().Check("CheckBRIX").Checked());
  EXPECT_EQ(Field("Available Dsps", "Dsp1", "Software File"), "kvistbrix.bin");
  EXPECT_EQ(Channels(), kOnChannels);
  EXPECT_EQ(Routing(), "I/IntegratorZOV I/IntegratorZOV I/IntegratorZOV I/IntegratorZOV");
  EXPECT_EQ(EditionStatuses(), Repeat("[ ]", 8));
  // Seven of the eight edition devices are looked up in a calibration table; the interface CAN2 is
  // the one not in this list.
  const std::pair<const char*, const char*> calibrations[] = {
      {"Calibration DACs", "DACZOV1"},           {"Calibration DIOs", "DIOZOV1"},
      {"Calibration Servos", "ZOV Grating"},     {"Calibration Integrators", "IntegratorZOV"},
      {"Calibration High Voltage Supplies", "HVZOV"}, {"Calibration Point Detectors", "PmtZOV2"},
      {"Calibration Amplifiers", "AmplifierZOV"}};
  for (const auto& [table, id] : calibrations)
    EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), table, "ID Available", id)) << table;
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential DIOs", "ID Potential", "Register ZOV"));
  // The replaced devices are off.
  EXPECT_EQ(Field("Available AOMs", "AOM NLO", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Integrators", "IntegratorM", "Status"), "Do not use");
  // Existing video switch tables are left as they are.
  EXPECT_FALSE(Tools::RecordExists(*SystemDatabase(), "Available Video Switches", "ID Available", "VideoSwitchZOV"));
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["query Ketra Video Switches"], queryBefore);

  f().Check("CheckBRIX").Press();
  EXPECT_EQ(SystemField("ID Scan Unit"), "KQV7");
  EXPECT_FALSE(f().Check("CheckBRIX").Checked());
  EXPECT_EQ(Field("Available Dsps", "Dsp1", "Software File"), "kvistdsp.bin");
  EXPECT_EQ(Channels(), kOffChannels);
  EXPECT_EQ(Routing(), "I/Integrator2 I/Integrator3 I/Integrator4 I/IntegratorM");
  EXPECT_EQ(EditionStatuses(), Repeat("[Do not use]", 8)) << "the merged devices stay, switched off";
  EXPECT_EQ(Field("Available AOMs", "AOM NLO", "Status"), " ") << "its laser is in use";
  EXPECT_EQ(Field("Available Integrators", "IntegratorM", "Status"), " ") << "its detector is in use";

  // Switching on again finds the devices and merges none twice.
  const auto rows = tool::DumpDatabase(*SystemDatabase())["table Available DACs"].size();
  f().Check("CheckBRIX").Press();
  // The size is compared with the one before the press and not with a fixed number, so the test
  // does not depend on how many DACs the template has. DACZOV1 is still there from the first
  // press, and a second merge would add a row.
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["table Available DACs"].size(), rows);
  EXPECT_EQ(EditionStatuses(), Repeat("[ ]", 8));
  // A grayed box counts as unchecked.
  f().Check("CheckBRIX").SetValue(forms::CheckBox::kGrayed);
  // The box was checked until now, so going to grayed has to switch the option off again, with the
  // same unit and channels as an unchecking press.
  EXPECT_EQ(SystemField("ID Scan Unit"), "KQV7");
  EXPECT_EQ(Channels(), kOffChannels);
}

// The AOM starts in use but nothing puts its laser in use. After on and off it must read "Do not
// use", which shows that switching off decides by the laser's status and does not bring back the
// status from before.
TEST_F(SpectralOption, AReplacedDeviceWhoseConditionIsOffStaysOff) {
  Start("UPDATE [Available AOMs] SET [Status] = ' ' WHERE [ID Available] = 'AOM NLO';");
  f().Check("CheckBRIX").Press();
  f().Check("CheckBRIX").Press();
  EXPECT_EQ(Field("Available AOMs", "AOM NLO", "Status"), "Do not use") << "the Chameleon is not in use";
}

TEST_F(SpectralOption, NothingIsWrittenWhileTheWindowFillsItsControls) {
  Start();
  const auto before = tool::DumpDatabase(*SystemDatabase());
  // With this flag off a change of the box must not write. The window fills its controls from the
  // database in this state, and a handler that wrote then would change the very data being shown.
  f().HandlersActive = false;
  f().Check("CheckBRIX").SetChecked(true);
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
}

// Presses the box on a database without the two video switch tables. Both must be made with one
// record each, while the query is made only if none of that name exists.
TEST_F(SpectralOption, TheVideoSwitchTablesAndQueryAreMadeWhenMissing) {
  struct Case {
    const char* name;
    bool keepQuery;
  } cases[] = {{"no tables, no query", false}, {"no tables, an own query", true}};
  for (const Case& c : cases) {
    // The second case puts a query of the same name back that reads another table, so its text
    // tells it apart from the one the tool makes.
    Start("", [&](CDaoDatabase& database) {
      database.DeleteQueryDef("Ketra Video Switches");
      database.DeleteTableDef("Available Video Switches");
      database.DeleteTableDef("Potential Video Switches");
      if (!c.keepQuery) return;
      CDaoQueryDef own(&database);
      own.Create("Ketra Video Switches", "SELECT * FROM [Available Systems];");
      own.Append();
    });
    f().Check("CheckBRIX").Press();
    // Indexing the map with an absent key gives an empty list, so a table that was not made fails
    // its comparison below instead of stopping the test with an exception. The indexing is also
    // why the dump is not const.
    auto dump = tool::DumpDatabase(*SystemDatabase());
    // The first row holds the field names and the others the records, with a bar after each value.
    // The status of a device in use shows as the blank between two bars.
    EXPECT_EQ(dump["table Available Video Switches"],
              (std::vector<std::string>{"ID Available|Status|ID Potential|Control|Summary|",
                                        "VideoSwitchZOV| |Video Switch 4x8|CAN2|Video switch of the spectral detector|"}))
        << c.name;
    EXPECT_EQ(dump["table Potential Video Switches"],
              (std::vector<std::string>{"ID Potential|Kind|Input Channels|Output Channels|Track Registers|",
                                        "Video Switch 4x8|Video Switch|4|8|16|"}))
        << c.name;
    // This has to end the test on failure, since the next line reads element 0.
    ASSERT_EQ(dump["query Ketra Video Switches"].size(), 1u) << c.name;
    const std::string sql = dump["query Ketra Video Switches"][0];
    if (c.keepQuery) {
      EXPECT_EQ(sql, "SELECT * FROM [Available Systems];") << c.name;
    } else {
      EXPECT_NE(sql.find("[Potential Video Switches].[Track Registers]"), std::string::npos) << sql;
      // Opening the query shows that its SQL runs on the new tables and yields a record, which the
      // search in its text cannot show.
      CDaoRecordset view(SystemDatabase());
      view.Open(dbOpenSnapshot, "Ketra Video Switches");
      ASSERT_FALSE(view.IsEOF());
      EXPECT_EQ(Tools::NullToEmpty(view.GetFieldValue("Input Channels")), "4");
    }
    // Switching off switches the listed switch off and keeps the tables.
    f().Check("CheckBRIX").Press();
    EXPECT_EQ(Field("Available Video Switches", "VideoSwitchZOV", "Status"), "Do not use") << c.name;
    // Called by hand because the next pass starts another window. The test framework calls it once
    // more after the body, so TearDown must bear two calls in a row.
    TearDown();
  }
}

// Checks WithUnitMark on plain strings first, then the same rules through the two boxes that share
// the ID Scan Unit field.
TEST_F(SpectralOption, TheUnitMarkIsAWordBesideTheFiberOutMark) {
  // The unit is the text before, present says whether the mark is wanted, result is the text
  // after. A mark already there is not doubled. Removing takes the word with its blank, so "KQV7
  // ZOV FiberOut" becomes "KQV7 FiberOut", while "KQV7 ZOVX" stays because ZOVX is a different
  // word.
  struct Case {
    const char* unit;
    bool present;
    const char* result;
  } marks[] = {{"KQV7", true, "KQV7 ZOV"},
               {"KQV7 ZOV", true, "KQV7 ZOV"},
               {"KQV7 ZOV FiberOut", false, "KQV7 FiberOut"},
               {"KQV7 FiberOut ZOV", false, "KQV7 FiberOut"},
               {"KQV7 ZOVX", false, "KQV7 ZOVX"},
               {"KQV7", false, "KQV7"},
               {"", false, ""}};
  for (const Case& c : marks) EXPECT_EQ(Form1::WithUnitMark(c.unit, "ZOV", c.present), c.result) << c.unit;

  // Through the boxes, in either order.
  Start();
  f().Tabs().SetTab(3);
  f().Check("CheckBRIX").Press();
  f().Check("CheckFiberOut").Press();
  ASSERT_EQ(SystemField("ID Scan Unit"), "KQV7 ZOV FiberOut");
  f().Check("CheckBRIX").Press();
  EXPECT_EQ(SystemField("ID Scan Unit"), "KQV7 FiberOut");
  // Now the mark joins a unit that already carries FiberOut, and taking FiberOut away afterwards
  // must leave ZOV in place.
  f().Check("CheckBRIX").Press();
  f().Check("CheckFiberOut").Press();
  EXPECT_EQ(SystemField("ID Scan Unit"), "KQV7 ZOV");
  EXPECT_TRUE(f().Check("CheckBRIX").Checked());
}

}  // namespace
