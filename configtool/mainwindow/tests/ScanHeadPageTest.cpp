/*
 * Checks that the boxes of the scan head page and the device records agree in both directions.
 * Loading the page sets boxes and captions from the database, and pressing a box writes the status
 * of its device and of further devices that the records lead to. A status of one blank means in
 * use, "Do not use" means off. Tests load the page through ShowPage(), with the handlers switched
 * off, and then press boxes and compare records. The last test changes tabs instead, with the
 * handlers on, because there the load itself has to bring the records into line.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/tools/Tools.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

class ScanHeadPage : public tool::LaserPageFixture {
 protected:
  // The status of each named record, "table/id=status", for comparing a chain.
  std::string Statuses(const std::vector<std::pair<const char*, const char*>>& records) {
    // The table serves for the lookup and is not part of the text, which reads like "Pmt1= ;HV1=
    // ;". The entries keep the order of the argument, so one string checks a whole chain.
    std::string text;
    for (const auto& [table, id] : records) text += std::string(id) + "=" + Field(table, id, "Status") + ";";
    return text;
  }
  void ShowPage() {
    // Loading sets the boxes, and with the handlers on that can write to the database, as the tab
    // test at the end shows. The flag goes up again afterwards because the tests press boxes next.
    f().HandlersActive = false;
    f().LoadScanHeadPage();
    f().HandlersActive = true;
  }
};

// The first two detectors switched off, each on the chain of devices the
// tool's records name: supply, integrator with its port and DAC, emission
// wheel, pinhole and its servos.
constexpr const char* kChains =
    "UPDATE [Available Point Detectors] SET [Status] = 'Do not use', [Control Gain] = 'HV1', "
    "[Next Electrical Device] = 'I/Int1', [Next Optical Device] = 'F/EF1' WHERE [ID Available] = 'Pmt1';"
    "UPDATE [Available Point Detectors] SET [Status] = 'Do not use', [Control Gain] = 'HV2', "
    "[Next Electrical Device] = 'I/Int2', [Next Optical Device] = 'F/EF2' WHERE [ID Available] = 'Pmt2';"
    "UPDATE [Available Integrators] SET [Status] = 'Do not use', [Control DIO] = 'DIO1', [Control DAC] = 'DAC6' "
    "WHERE [ID Available] = 'Int1';"
    "UPDATE [Available Integrators] SET [Status] = 'Do not use', [Control DIO] = 'DIO2', [Control DAC] = '' "
    "WHERE [ID Available] = 'Int2';"
    "UPDATE [Available Pinholes] SET [Status] = 'Do not use', [Control Size] = 'PH1 Size', [Control X] = 'PH1 X', "
    "[Control Y] = 'PH1 Y', [Control Z] = 'PH1 Z' WHERE [ID Available] = 'PH1';"
    "UPDATE [Available Pinholes] SET [Status] = 'Do not use', [Control Size] = 'PH2 Size', [Control X] = '', "
    "[Control Y] = NULL, [Control Z] = ' ' WHERE [ID Available] = 'PH2';"
    "UPDATE [Available Servos] SET [Status] = 'Do not use' "
    "WHERE [ID Available] IN ('PH1 Size', 'PH1 X', 'PH1 Y', 'PH1 Z', 'PH2 Size');"
    "UPDATE [Available Filtersets] SET [Status] = 'Do not use', [Next Optical Device] = 'N/NT1' "
    "WHERE [ID Available] = 'EF1';"
    // The visible lines' collimator of the tool's records.
    "UPDATE [Available Collimators] SET [Status] = ' ' WHERE [ID Available] = 'VIS';";

constexpr const char* kDetectors = "Available Point Detectors";
constexpr const char* kSupplies = "Available High Voltage Supplies";
constexpr const char* kDacs = "Available DACs";
constexpr const char* kIntegrators = "Available Integrators";
constexpr const char* kDios = "Available DIOs";
constexpr const char* kSets = "Available Filtersets";
constexpr const char* kPinholes = "Available Pinholes";
constexpr const char* kServos = "Available Servos";

TEST_F(ScanHeadPage, ADetectorSwitchesEveryDeviceOnItsPaths) {
  Start(kChains);
  ShowPage();
  // Pmt1 names the supply HV1 as its gain control, the integrator Int1 as its electrical device
  // and the wheel EF1 as its optical one. Int1 in turn names DIO1 and DAC6, and PH1 names its four
  // servos. NT1 follows EF1 by the reference "N/NT1" and is listed to show where the walk stops.
  const std::vector<std::pair<const char*, const char*>> chain = {
      {kDetectors, "Pmt1"}, {kSupplies, "HV1"},    {kDacs, "DAC2"},        {kIntegrators, "Int1"}, {kDios, "DIO1"},
      {kDacs, "DAC6"},      {kSets, "EF1"},        {kPinholes, "PH1"},     {kServos, "PH1 Size"},  {kServos, "PH1 X"},
      {kServos, "PH1 Y"},   {kServos, "PH1 Z"},    {kSets, "NT1"}};
  f().Check("CheckPmt1").Press();
  EXPECT_EQ(Statuses(chain), "Pmt1= ;HV1= ;DAC2= ;Int1= ;DIO1= ;DAC6= ;EF1= ;PH1= ;PH1 Size= ;PH1 X= ;PH1 Y= ;"
                             "PH1 Z= ;NT1=Do not use;");  // no second filter set off KALTOR
  // The second press has to undo the first along the same paths. NT1 reads as before, since
  // neither press reaches it.
  f().Check("CheckPmt1").Press();
  EXPECT_EQ(Statuses(chain), "Pmt1=Do not use;HV1=Do not use;DAC2=Do not use;Int1=Do not use;DIO1=Do not use;"
                             "DAC6=Do not use;EF1=Do not use;PH1=Do not use;PH1 Size=Do not use;PH1 X=Do not use;"
                             "PH1 Y=Do not use;PH1 Z=Do not use;NT1=Do not use;");
}

TEST_F(ScanHeadPage, EmptyReferencesNameNoDevice) {
  Start(kChains);
  ShowPage();
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Check("CheckPmt4").Press();  // its supply names the DAC " "
  auto after = tool::DumpDatabase(*SystemDatabase());
  // The whole table is compared, because a blank reference mistaken for an id could change a
  // record that a list of expected ids would miss.
  EXPECT_EQ(after["table Available DACs"], before.at("table Available DACs"));
  EXPECT_EQ(Field(kSupplies, "HV4", "Status"), " ");
  f().Check("CheckPmt2").Press();  // its pinhole names servos by "", Null and " "
  // Empty references are passed over without ending the walk: PH2 Size, named by the same pinhole
  // record, is still switched, and so are Int2 and its DIO2.
  EXPECT_EQ(Field(kServos, "PH2 Size", "Status"), " ");
  EXPECT_EQ(Field(kIntegrators, "Int2", "Status"), " ");
  EXPECT_EQ(Field(kDios, "DIO2", "Status"), " ");
}

TEST_F(ScanHeadPage, TheSpectralAndMonitorDetectorsFollowTheirOwnRules) {
  // Starts with the spectral detector in use, together with PH1, its servos and EF1, so that the
  // first press has something to switch off and EF1 can be seen to stay on.
  Start(kChains + std::string("UPDATE [Available Point Detectors] SET [Next Optical Device] = NULL WHERE [ID Available] = 'PmtM';"
        "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'PmtZOV1';"
        "UPDATE [Available Servos] SET [Status] = ' ' WHERE [ID Available] IN ('PH1 Size', 'PH1 X', 'PH1 Y', 'PH1 Z');"
        "UPDATE [Available Pinholes] SET [Status] = ' ' WHERE [ID Available] = 'PH1';"
        "UPDATE [Available Filtersets] SET [Status] = ' ' WHERE [ID Available] = 'EF1';"));
  ShowPage();
  EXPECT_TRUE(f().Check("CheckBrixDetector").Checked());
  // The two detectors exclude each other: the box of Pmt1 is disabled while the spectral detector
  // is in use.
  EXPECT_FALSE(f().Check("CheckPmt1").Enabled());
  EXPECT_EQ(f().Caption("LGS1Default").Caption(), "42");
  EXPECT_TRUE(f().Caption("Label50").Visible()) << "\"GS1:\" beside its value";
  f().Check("CheckBrixDetector").Press();  // off
  // Loaded again, so that the captions are judged by the records the press has written.
  ShowPage();
  EXPECT_FALSE(f().Caption("Label50").Visible()) << "\"GS1:\" without a value";
  EXPECT_FALSE(f().Caption("LGS1Default").Visible());
  EXPECT_EQ(Field(kDetectors, "PmtZOV1", "Status"), "Do not use");
  EXPECT_EQ(Field(kSupplies, "HVZ", "Status"), "Do not use");
  EXPECT_EQ(Field(kIntegrators, "ZOV Int", "Status"), "Do not use");  // was off already: not touched either way
  EXPECT_EQ(Field(kPinholes, "PH1", "Status"), "Do not use");
  EXPECT_EQ(Field(kServos, "PH1 Z", "Status"), "Do not use");
  EXPECT_EQ(Field(kSets, "EF1", "Status"), " ");  // the spectral detector never switches a filter set
  f().Check("CheckBrixDetector").Press();  // on
  // Switching on leaves the spectral detector's integrator and DIO5 off, unlike Pmt1, whose box
  // switches Int1 and DIO1 both ways.
  EXPECT_EQ(Field(kIntegrators, "ZOV Int", "Status"), "Do not use");
  EXPECT_EQ(Field(kDios, "DIO5", "Status"), "Do not use");
  f().Check("CheckMonitorDiode").Press();
  EXPECT_EQ(Field(kDetectors, "PmtM", "Status"), " ");
  // The optical reference of PmtM was set to Null at the start, so EF5 is not found through it.
  EXPECT_EQ(Field(kSets, "EF5", "Status"), " ");
  EXPECT_EQ(Field(kPinholes, "PHM", "Status"), "");
}

TEST_F(ScanHeadPage, AMissingGratingDefaultShowsAsAnEmptyValueBesideItsLabel) {
  Start("UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'PmtZOV1';"
        "UPDATE [Available Servos] SET [Default Value] = NULL WHERE [ID Available] = 'GS1';");
  // Null comes before and after 17. The last row shows that the old caption "17" is cleared when
  // the value goes, which the first row alone could not show.
  const struct {
    bool null;
    long value;
    const char* shown;
  } cases[] = {{true, 0, ""}, {false, 17, "17"}, {true, 0, ""}};
  for (const auto& c : cases) {
    COleVariant value(c.value);
    // An integer variant owns no memory, so changing its type tag is enough to turn it into a Null
    // for the field.
    if (c.null) value.vt = VT_NULL;
    Tools::UpdateField("Available Servos", "ID Available", "GS1", "Default Value", value);
    ShowPage();
    // Asserted first because the visibility of both labels depends on this detector being in use:
    // with it off they are hidden, with it on they stay, even for a Null.
    ASSERT_TRUE(f().Check("CheckBrixDetector").Checked()) << c.shown;
    EXPECT_EQ(f().Caption("LGS1Default").Caption(), c.shown);
    EXPECT_TRUE(f().Caption("Label50").Visible()) << "\"GS1:\" stays beside the value of the BRIX detector's servo";
    EXPECT_TRUE(f().Caption("LGS1Default").Visible()) << c.shown;
  }
}

TEST_F(ScanHeadPage, KaltorSwitchesTheSecondFilterSetAndPinholeTwo) {
  Start(kChains + std::string(tool::kKaltor) + "CREATE TABLE [Available Channel Controls] ([Channel No] LONG, [Control Attenuation] TEXT(50));");
  ShowPage();
  for (const char* box : {"CheckPmt3", "CheckPmt4", "CheckMonitorDiode", "CheckFiberOut", "CheckColliVis"})
    EXPECT_FALSE(f().Check(box).Enabled()) << box;
  f().Check("CheckPmt2").Press();
  // On KALTOR the walk goes one filter set further than in the tests above: Pmt2 leads to EF2 and
  // from there to HT2.
  EXPECT_EQ(Field(kSets, "EF2", "Status"), " ");
  EXPECT_EQ(Field(kSets, "HT2", "Status"), " ");  // "N/HT2/x" names HT2
  EXPECT_EQ(Field(kPinholes, "PH2", "Status"), " ");
  // Pinhole 2 is switched without its size servo, and further down Pmt1 leaves pinhole 1 off
  // altogether. Both differ from the chain that Pmt1 switches on other systems.
  EXPECT_EQ(Field(kServos, "PH2 Size", "Status"), "Do not use");
  f().Check("CheckPmt1").Press();
  EXPECT_EQ(Field(kSets, "NT1", "Status"), " ");
  EXPECT_EQ(Field(kPinholes, "PH1", "Status"), "Do not use");
}

TEST_F(ScanHeadPage, FiberOutIsAWordOfTheScanUnitAndExcludesPmt4) {
  // FiberOut counts as a whole word. Taking it out of "KQV7 FiberOut ZOV" leaves "KQV7 ZOV" with a
  // single blank, while "KQV7 FiberOutX" is not matched and gets the word added behind it. Adding
  // a word that is there, or removing one that is not, changes nothing.
  const std::tuple<const char*, bool, const char*> marks[] = {
      {"KQV7", true, "KQV7 FiberOut"},          {"KQV7 FiberOut", true, "KQV7 FiberOut"},
      {"KQV7 FiberOut ZOV", false, "KQV7 ZOV"}, {"KQV7 ZOV FiberOut", false, "KQV7 ZOV"},
      {"KQV7 FiberOutX", false, "KQV7 FiberOutX"}, {"KQV7 FiberOutX", true, "KQV7 FiberOutX FiberOut"},
      {"KQV7", false, "KQV7"}};
  for (const auto& [unit, on, result] : marks) EXPECT_EQ(Form1::WithFiberOut(unit, on), result) << unit << on;

  // The unit starts with a second word, ZOV, to show that it survives both the adding and the
  // removing of FiberOut in the database.
  Start(kChains + std::string("UPDATE [Available Systems] SET [ID Scan Unit] = 'KQV7 ZOV';"
        "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'Pmt4';"));
  ShowPage();
  ASSERT_TRUE(f().Check("CheckPmt4").Checked());
  f().Check("CheckFiberOut").Press();
  EXPECT_FALSE(f().Check("CheckPmt4").Checked());
  EXPECT_EQ(Field(kDetectors, "Pmt4", "Status"), "Do not use");
  // The exclusion switches Pmt4 itself off but not the optics behind it: PH4 and its servos for
  // size, X and Y still read as in use.
  EXPECT_EQ(Statuses({{kPinholes, "PH4"}, {kServos, "PH4 Size"}, {kServos, "PH4 X"}, {kServos, "PH4 Y"}, {kServos, "PH4 Z"}}),
            "PH4= ;PH4 Size= ;PH4 X= ;PH4 Y= ;PH4 Z=Do not use;");
  EXPECT_EQ(Field("Available Systems", "YREL simulated confocal", "ID Scan Unit"), "KQV7 ZOV FiberOut");
  // The exclusion works the other way too: switching Pmt4 on clears the fiber box and takes the
  // word out of the stored unit.
  f().Check("CheckPmt4").Press();
  EXPECT_FALSE(f().Check("CheckFiberOut").Checked());
  EXPECT_EQ(Field("Available Systems", "YREL simulated confocal", "ID Scan Unit"), "KQV7 ZOV");
  EXPECT_EQ(Field(kDetectors, "Pmt4", "Status"), " ");
  ShowPage();
  EXPECT_EQ(f().Caption("LScanHeadConf").Caption(), "KQV7 ZOV");
}

TEST_F(ScanHeadPage, TheCollimatorBoxesFollowTheirRecords) {
  Start(kChains);
  ShowPage();
  EXPECT_TRUE(f().Check("CheckColliVis").Checked());
  EXPECT_EQ(f().Caption("LDefaultVis").Caption(), "30");
  EXPECT_FALSE(f().Check("CheckColliUV").Checked());
  // A collimator that is not in use shows no default value, whereas VIS shows its 30.
  EXPECT_EQ(f().Caption("LDefaultUV").Caption(), "");
  f().Check("CheckColliUV").Press();
  EXPECT_EQ(Field("Available Collimators", "UV/Vis", "Status"), " ");
  // A slash separates the parts of a reference, and this id contains one itself, so it is stored
  // in quotes.
  EXPECT_EQ(Field("Available Switches", "MainShutter2", "Next Optical Device"), "C/\"UV/Vis\"");
  f().Check("CheckColliVis").Press();
  EXPECT_EQ(Field("Available Collimators", "VIS", "Status"), "Do not use");
  // Switching the collimator off also takes it out of the light path: the shutter's reference
  // becomes the word "none".
  EXPECT_EQ(Field("Available Switches", "MainShutter1", "Next Optical Device"), "none");

  Start(kChains + std::string("DELETE FROM [Available Collimators] WHERE [ID Available] = 'VIS'"));
  ShowPage();
  EXPECT_FALSE(f().Check("CheckColliVis").Checked());
  // Without a record for VIS the press has nothing to switch. Dumping the whole database shows
  // that the shutter's reference is left alone as well.
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Check("CheckColliVis").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
}

TEST_F(ScanHeadPage, ATabChangeWritesAgainTheDevicesWhoseBoxTheDatabaseContradicts) {
  tool::DialogScript script({});  // the wheels' missing placements are only reported
  Start(kChains);
  // The handlers have to be on here, unlike during ShowPage(), since this test is about what a
  // load through the tabs writes.
  ASSERT_TRUE(f().HandlersActive);
  // A first visit settles the page, so that whatever it writes falls before the dump. Leaving
  // again makes the next Choose(3) a real change of tab.
  ASSERT_TRUE(f().Tabs().Choose(3));
  ASSERT_TRUE(f().Tabs().Choose(0));
  // A page that agrees with the database writes nothing.
  auto before = tool::DumpDatabase(*SystemDatabase());
  ASSERT_TRUE(f().Tabs().Choose(3));
  EXPECT_EQ(tool::ChangedRows(before, tool::DumpDatabase(*SystemDatabase())), std::vector<std::string>{});
  ASSERT_TRUE(f().Tabs().Choose(0));

  // The detector and a collimator were switched on behind the page's back,
  // without the devices that hang on them.
  ASSERT_FALSE(f().Check("CheckPmt1").Checked());
  // Both boxes must still be clear at this point: the writing is set off by a box that disagrees
  // with its record, here off on the page and on in the database.
  ASSERT_FALSE(f().Check("CheckColliUV").Checked());
  Tools::UpdateField(kDetectors, "ID Available", "Pmt1", "Status", COleVariant(" "));
  Tools::UpdateField("Available Collimators", "ID Available", "UV/Vis", "Status", COleVariant(" "));
  // Taken after the two updates, so Pmt1 and UV/Vis themselves are not among the changed rows
  // expected below.
  before = tool::DumpDatabase(*SystemDatabase());
  ASSERT_TRUE(f().Tabs().Choose(3));
  EXPECT_TRUE(f().Check("CheckPmt1").Checked());
  EXPECT_TRUE(f().Check("CheckColliUV").Checked());
  // Thirteen rows: eleven from the chain of Pmt1, and Servo UV and MainShutter2 from the
  // collimator. NT1 is absent, as it is when the box is pressed by hand.
  EXPECT_EQ(tool::ChangedRows(before, tool::DumpDatabase(*SystemDatabase())),
            (std::vector<std::string>{"Available DACs: DAC2", "Available DACs: DAC6", "Available DIOs: DIO1",
                                      "Available Filtersets: EF1", "Available High Voltage Supplies: HV1",
                                      "Available Integrators: Int1", "Available Pinholes: PH1",
                                      "Available Servos: PH1 Size", "Available Servos: PH1 X",
                                      "Available Servos: PH1 Y", "Available Servos: PH1 Z", "Available Servos: Servo UV",
                                      "Available Switches: MainShutter2"}));
  EXPECT_EQ(Statuses({{kSupplies, "HV1"}, {kIntegrators, "Int1"}, {kPinholes, "PH1"}, {kServos, "Servo UV"}}),
            "HV1= ;Int1= ;PH1= ;Servo UV= ;");
  EXPECT_EQ(Field("Available Switches", "MainShutter2", "Next Optical Device"), "C/\"UV/Vis\"");

  // Viewing the page again, now in agreement, writes nothing more.
  ASSERT_TRUE(f().Tabs().Choose(0));
  before = tool::DumpDatabase(*SystemDatabase());
  ASSERT_TRUE(f().Tabs().Choose(3));
  EXPECT_EQ(tool::ChangedRows(before, tool::DumpDatabase(*SystemDatabase())), std::vector<std::string>{});
}

}  // namespace
