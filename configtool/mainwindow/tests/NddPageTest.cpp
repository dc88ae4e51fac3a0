/*
 * Drives the NDD page of the main form and reads the outcome back from the system database and the
 * controls. A test builds its starting state as SQL text, StartNdd hands it to the fixture's Start
 * and checks that the NDD switch is on, and the test then presses boxes or options. A detector is
 * judged by its chain: seven records in six tables that have to share one status, where a single
 * blank means in use and 'Do not use' means off. The table-driven tests call TearDown at the end
 * of a case, so that the next case begins from a fresh start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"
#include "configtool/testing/DialogScript.h"
#include "platform/win/MessageBox.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// DAO databases store True in a Yes/No field as -1. There is no WHERE, so the switch is set in
// whatever system rows exist.
constexpr const char* kNddOn = "UPDATE [Available Systems] SET [NDD] = -1;";
// With the mirror in use the loader takes PmtD for a transmission detector, so tests that need it
// as an NDD put this first.
constexpr const char* kMirrorOff =
    "UPDATE [Available Shutters] SET [Status] = 'Do not use' WHERE [ID Available] = 'Transmission Mirror';";
// Two statements run from one string, the stand and the reflector of FW1 together. The stand name
// alone is what the lamp test uses for a plain upright stand.
constexpr const char* kFluorescenceStand =
    "UPDATE [Available Systems] SET [ID Stand] = 'Tolmarin';"
    "UPDATE [Available Filtersets] SET [ID Potential] = 'Reflector Tol FS' WHERE [ID Available] = 'FW1';";
// Compared whole with the message, so the spelling, the blanks and the final exclamation mark
// count.
constexpr const char* kSplitterMessage =
    "You have to insert a NDD beamsplitter into the reflector turret ( use Microscope tab ) !";
constexpr const char* kNotPrepared = "This is not a correct Rel 3.x database, not NDD prepared !";
// The transmitted-light detector switched off, on the chain it has as the first NDD.
constexpr const char* kNdd1Off =
    "UPDATE [Available Point Detectors] SET [Status] = 'Do not use', [Control Gain] = 'HVSupply5', "
    "[Next Electrical Device] = 'I/IntegratorD', [Next Optical Device] = 'F/NDD_EF5', [Detector Type] = 'NDD' "
    "WHERE [ID Available] = 'PmtD';";
// The stand's mercury lamp switched off.
constexpr const char* kNoLamp = "UPDATE [Available Lamps] SET [Status] = 'Do not use' WHERE [ID Available] = 'HBO';";

// The records of one detector's chain, as in the tool's table.
struct Chain {
  // Each name is the ID Available of one record, and ChainStatus pairs it with its table. The last
  // one ends in an underscore because register is a C++ keyword.
  const char *detector, *supply, *firstDac, *secondDac, *interfaceId, *integrator, *register_;
};
// PmtD has two roles, NDD and transmission PMT, so kNdd1Off writes its detector type and next
// devices as well as its status.
const Chain kNdd1{"PmtD", "HVSupply5", "DAC511", "DAC521", "CANK", "IntegratorD", "REG530"};
const Chain kNdd2{"NDD_Pmt6", "HVSupply6", "DAC611", "DAC621", "CANL", "Integrator6", "REG630"};
const Chain kNdd3{"NDD_Pmt7", "HVSupply7", "DAC711", "DAC721", "CANM", "Integrator7", "REG730"};
const Chain kNdd4{"NDD_Pmt8", "HVSupply8", "DAC811", "DAC821", "CANB", "Integrator8", "REG830"};

// The helpers reduce many database fields to one string or bool, so that one expectation covers a
// whole chain or turret.
class NddPage : public tool::MicroscopeFixture {
 protected:
  // The chain's common status, or "mixed: ..." when its records disagree.
  static std::string ChainStatus(const Chain& c) {
    // Both DACs are read from the same table, which makes seven statuses from six tables.
    const std::vector<std::string> statuses = {
        Field("Available Point Detectors", c.detector, "Status"),
        Field("Available High Voltage Supplies", c.supply, "Status"),
        Field("Available DACs", c.firstDac, "Status"),
        Field("Available DACs", c.secondDac, "Status"),
        Field("Available Interfaces", c.interfaceId, "Status"),
        Field("Available Integrators", c.integrator, "Status"),
        Field("Available DIOs", c.register_, "Status")};
    // Brackets make a blank status visible in a failure text: a detector in use with its supply
    // off begins "[ ][Do not use]", in the order of the list above.
    std::string all;
    for (const std::string& s : statuses) all += "[" + s + "]";
    // Comparing with the first status is enough, since the records agree exactly when none differs
    // from it.
    for (const std::string& s : statuses)
      if (s != statuses[0]) return "mixed: " + all;
    return statuses[0];
  }
  // The DACs and the register are driven by the chain's interface.
  static bool DrivenByInterface(const Chain& c) {
    // The field that names the driving interface is "Control Voltage" for a DAC but "Control" for
    // a DIO, and both must hold the interface's ID.
    return Field("Available DACs", c.firstDac, "Control Voltage") == c.interfaceId &&
           Field("Available DACs", c.secondDac, "Control Voltage") == c.interfaceId &&
           Field("Available DIOs", c.register_, "Control") == c.interfaceId;
  }
  // The switch is set first, so the caller's SQL runs on top of it. A failing ASSERT leaves just
  // this helper, not the calling test, and it needs the void return type.
  void StartNdd(const std::string& sql = "") {
    Start(std::string(kNddOn) + sql);
    ASSERT_TRUE(f().Check("CheckNDD").Checked());
  }
  // Replaces the reflector turret's placements, rows given in insertion order.
  static std::string Turret(const std::vector<std::string>& rows) {
    // The old placements go first, so the given rows are the turret's whole content. A row such as
    // "3, 'None', 0, 3" follows the ID 'FW1' as position, filter, not include and output.
    std::string sql = "DELETE FROM [Available FilterPlacement] WHERE [ID Available] = 'FW1';";
    for (const std::string& row : rows) sql += "INSERT INTO [Available FilterPlacement] VALUES ('FW1', " + row + ");";
    return sql;
  }
  // "position:filter" of the reflector turret by position.
  static std::string TurretFilters() {
    // Sorting by position makes the text independent of insertion order: rows inserted as 3, 2, 1,
    // 4 still read "1:... 2:... 3:... 4:...". An empty turret gives an empty string.
    std::string text;
    CDaoRecordset rows(SystemDatabase());
    rows.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = 'FW1' ORDER BY [Position]");
    for (; !rows.IsEOF(); rows.MoveNext())
      text += (text.empty() ? "" : " ") + Tools::NullToEmpty(rows.GetFieldValue("Position")) + ":" +
              Tools::NullToEmpty(rows.GetFieldValue("ID Potential"));
    return text;
  }
};

// A press must carry the box, the seven chain records and the listed filter sets to the same
// state. NDD3 depends on NDD2 and NDD4 on NDD1; without the partner the press is refused, the box
// stays unchecked and the records stay at 'Do not use'.
TEST_F(NddPage, EachDetectorBoxSwitchesItsWholeChainAndFilterSets) {
  struct Case {
    const char* name;
    const char* sql;      // state before
    const char* box;      // pressed once
    const Chain* chain;
    bool checked;         // the box afterwards
    const char* status;   // of the chain and filter sets
    // The shared splitter wheel is listed just for the first detector of a pair, NDD_NT1 with NDD2
    // and NDD_NT2 with NDD1. The dependent detectors list their emission wheel alone.
    std::vector<const char*> filterSets;
  } cases[] = {
      {"NDD2 on", "", "CheckNDD2", &kNdd2, true, " ", {"NDD_NT1", "NDD_EF6"}},
      {"NDD3 beside NDD2", "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'NDD_Pmt6';",
       "CheckNDD3", &kNdd3, true, " ", {"NDD_EF7"}},
      {"NDD3 without NDD2", "", "CheckNDD3", &kNdd3, false, "Do not use", {"NDD_EF7"}},
      // NDD4 can be chosen only while the transmission detector works as NDD.
      {"NDD4 beside NDD1",
       "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'PmtD';"
       "UPDATE [Available Shutters] SET [Status] = 'Do not use' WHERE [ID Available] = 'Transmission Mirror';",
       "CheckNDD4", &kNdd4, true, " ", {"NDD_EF8"}},
      {"NDD4 without NDD1", kNdd1Off, "CheckNDD4", &kNdd4, false, "Do not use", {"NDD_EF8"}},
      {"NDD1 as NDD", kNdd1Off, "CheckNDD1", &kNdd1, true, " ", {"NDD_NT2", "NDD_EF5"}},
  };
  for (const Case& c : cases) {
    // The mirror goes off before the case's own SQL, because PmtD has to count as an NDD for the
    // NDD1 and NDD4 cases.
    StartNdd(std::string(kMirrorOff) + c.sql);
    f().Check(c.box).Press();
    EXPECT_EQ(f().Check(c.box).Checked(), c.checked) << c.name;
    EXPECT_EQ(ChainStatus(*c.chain), c.status) << c.name;
    // Holds for refused presses too: the links to the interface do not depend on the status.
    EXPECT_TRUE(DrivenByInterface(*c.chain)) << c.name;
    for (const char* set : c.filterSets) EXPECT_EQ(FilterSet(set), c.status) << c.name << " " << set;
    // The page must leave its handlers switched on, whether the press was accepted or refused.
    EXPECT_TRUE(f().HandlersActive) << c.name;
    // GoogleTest calls TearDown once more after the test body, so the fixture has to tolerate a
    // second call in a row.
    TearDown();
  }
}

// Starts with the four detectors in use, then takes away one partner of each pair. The dependant
// must go with it in the database as well as on the page, or a detector would stay in use in a
// state that its own box refuses.
TEST_F(NddPage, SwitchingOffAPartnerSwitchesItsDependantOffFirst) {
  StartNdd(std::string(kMirrorOff) +
           "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] IN ('PmtD', 'NDD_Pmt8', "
           "'NDD_Pmt6', 'NDD_Pmt7');");
  // NDD3 and NDD4 must really be on first; otherwise the later expectations that they are off
  // would pass without proving anything.
  ASSERT_TRUE(f().Check("CheckNDD4").Checked());
  ASSERT_TRUE(f().Check("CheckNDD3").Checked());
  f().Check("CheckNDD1").Press();
  EXPECT_FALSE(f().Check("CheckNDD1").Checked());
  EXPECT_FALSE(f().Check("CheckNDD4").Checked());
  EXPECT_EQ(ChainStatus(kNdd1), "Do not use");
  EXPECT_EQ(ChainStatus(kNdd4), "Do not use");
  EXPECT_EQ(FilterSet("NDD_EF8"), "Do not use");
  // NDD2 is the second partner: its press also clears NDD3, the detector that cannot be switched
  // on without it.
  f().Check("CheckNDD2").Press();
  EXPECT_FALSE(f().Check("CheckNDD3").Checked());
  EXPECT_EQ(ChainStatus(kNdd2), "Do not use");
  EXPECT_EQ(ChainStatus(kNdd3), "Do not use");
}

// Walks one form through both roles of PmtD, so each block depends on the state left by the one
// before. A change of role rewrites the detector type, the next optical device, two filter sets
// and the mirror, while the chain stays in use.
TEST_F(NddPage, TheTransmissionDetectorWorksAsNddOrAsTransmissionPmt) {
  StartNdd(std::string(kMirrorOff) +
           "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'PmtD';");
  ASSERT_TRUE(f().Option("OptNDD").Value());
  f().Option("OptD").Press();
  EXPECT_EQ(Field("Available Point Detectors", "PmtD", "Detector Type"), "Transmission");
  // As a transmission detector PmtD has no emission wheel behind it, so the link is a single
  // blank; going back to NDD restores "F/NDD_EF5".
  EXPECT_EQ(Field("Available Point Detectors", "PmtD", "Next Optical Device"), " ");
  EXPECT_EQ(FilterSet("NDD_NT2"), "Do not use");
  EXPECT_EQ(FilterSet("NDD_EF5"), "Do not use");
  EXPECT_TRUE(f().Check("CheckTransmissionMirror").Checked());
  EXPECT_TRUE(f().Option("OptD").Value()) << "the loader finds the mirror in use";
  // NDD4 needs PmtD as an NDD, so its box is locked for as long as PmtD works in transmission.
  EXPECT_FALSE(f().Check("CheckNDD4").Enabled());
  // Changing the role is not switching off: the seven records keep their blank status.
  EXPECT_EQ(ChainStatus(kNdd1), " ");

  f().Option("OptNDD").Press();
  EXPECT_EQ(Field("Available Point Detectors", "PmtD", "Detector Type"), "NDD");
  EXPECT_EQ(Field("Available Point Detectors", "PmtD", "Next Optical Device"), "F/NDD_EF5");
  EXPECT_EQ(FilterSet("NDD_NT2"), " ");
  EXPECT_EQ(FilterSet("NDD_EF5"), " ");
  EXPECT_FALSE(f().Check("CheckTransmissionMirror").Checked());
  EXPECT_TRUE(f().Option("OptNDD").Value());
  EXPECT_TRUE(f().Check("CheckNDD4").Enabled());

  f().Check("CheckNDD4").Press();
  EXPECT_TRUE(f().Check("CheckNDD4").Checked());
  // The lock works the other way round as well: while NDD4 is in use, PmtD cannot be moved to
  // transmission through the option.
  EXPECT_FALSE(f().Option("OptD").Enabled());

  // The transmission PMT box switches the same detector into transmission use.
  f().Check("CheckTransmissionPmt").SetChecked(false);
  // Unchecking this box switches the chain of PmtD off even though PmtD was working as an NDD at
  // that moment.
  EXPECT_EQ(ChainStatus(kNdd1), "Do not use");
  EXPECT_EQ(ChainStatus(kNdd4), "Do not use") << "NDD4 goes with its partner";
  // Checking it again does not return to the earlier NDD role: the detector comes back as
  // "Transmission", with the mirror in use.
  f().Check("CheckTransmissionPmt").SetChecked(true);
  EXPECT_EQ(ChainStatus(kNdd1), " ");
  EXPECT_EQ(Field("Available Point Detectors", "PmtD", "Detector Type"), "Transmission");
  EXPECT_TRUE(f().Check("CheckTransmissionMirror").Checked());
}

// One missing record is enough to refuse the action, be it the detector itself or a filter set.
// NDD_NT2 is tried with two boxes, since both roles of PmtD write to that set.
TEST_F(NddPage, ADatabaseWithoutTheNddRecordsIsRefusedUnchanged) {
  struct Case {
    const char* missing;
    const char* box;
  } cases[] = {{"DELETE FROM [Available Point Detectors] WHERE [ID Available] = 'NDD_Pmt6';", "CheckNDD2"},
               {"DELETE FROM [Available Filtersets] WHERE [ID Available] = 'NDD_NT2';", "CheckNDD1"},
               {"DELETE FROM [Available FilterSets] WHERE [ID Available] = 'NDD_NT2';", "CheckTransmissionPmt"}};
  for (const Case& c : cases) {
    StartNdd(c.missing);
    // Taken after the start, so that whatever loading the form may write is not counted as a
    // change by the press.
    const auto before = tool::DumpDatabase(*SystemDatabase());
    f().Check(c.box).Press();
    EXPECT_EQ(f().Message(), kNotPrepared) << c.box;
    // Comparing the whole dump also catches a half-done switch, where some chain records were
    // written before the missing one was noticed.
    EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before) << c.box;
    TearDown();
  }
}

// A position is free when its filter is 'None' and its not include field is 0. With free positions
// 2 and 3 the splitter goes to 3; with 2 excluded and 3 and 4 free it goes to 4. With fewer than
// two free ones it goes to position 2 and position 1 becomes 'None', after a question if that
// would replace a filter. A turret that already holds an NDD splitter is left alone.
TEST_F(NddPage, TheFluorescenceStandGetsItsBeamSplitterOnTheSecondFreePosition) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;  // "position, filter, not include, output", in table order
    std::vector<int> answers;       // to the question before replacing filters
    const char* turret;             // afterwards
    // False for the turret "1:None" with an excluded "2:None": just one position is free there,
    // yet positions 1 and 2 hold no filter that would be lost.
    bool asked;
  } cases[] = {
      {"second free by position, not by table order",
       {"3, 'None', 0, 3", "2, 'None', 0, 2", "1, 'HFT 488/543', 0, 1", "4, 'LP 560', 0, 4"},
       {},
       "1:HFT 488/543 2:None 3:NDD LP680 4:LP 560",
       false},
      {"excluded positions do not count",
       {"1, 'HFT 488/543', 0, 1", "2, 'None', -1, 2", "3, 'None', 0, 3", "4, 'None', 0, 4"},
       {},
       "1:HFT 488/543 2:None 3:None 4:NDD LP680",
       false},
      {"one free position, replacing agreed",
       {"1, 'HFT 488/543', 0, 1", "2, 'BP 505-530', 0, 2", "3, 'None', 0, 3"},
       {IDYES},
       "1:None 2:NDD LP680 3:None",
       true},
      {"one free position, replacing refused",
       {"1, 'HFT 488/543', 0, 1", "2, 'BP 505-530', 0, 2", "3, 'None', 0, 3"},
       {IDNO},
       "1:HFT 488/543 2:BP 505-530 3:None",
       true},
      {"free first positions need no question", {"1, 'None', 0, 1", "2, 'None', -1, 2"}, {}, "1:None 2:NDD LP680", false},
      {"a splitter already there", {"1, 'None', 0, 1", "2, 'None', 0, 2", "3, 'NDD LP650', 0, 3"}, {},
       "1:None 2:None 3:NDD LP650", false},
  };
  for (const Case& c : cases) {
    StartNdd(std::string(kFluorescenceStand) + Turret(c.rows));
    // Makes sure that the form recognises the fluorescence stand; on another stand the press would
    // give a message and leave the turret as it is.
    ASSERT_EQ(f().Caption("LIDMicroscope").Caption(), "Tolmarin FS mot");
    // The script supplies the answers to message boxes and has to exist before the press that
    // raises them.
    tool::DialogScript script({}, c.answers);
    f().Check("CheckNDD2").Press();
    EXPECT_EQ(TurretFilters(), c.turret) << c.name;
    EXPECT_EQ(script.Boxes().size(), c.asked ? 1u : 0u) << c.name;
    // Expected in all six cases, even when replacing was refused or a splitter was there already:
    // with NDD2 in use the turret is a dummy without a control position.
    EXPECT_EQ(FilterSet("FW1"), "Dummy") << c.name;
    EXPECT_EQ(FilterSet("FW1", "Control Position"), "None") << c.name;
    TearDown();
  }
  // Here NDD2 is already in use at the start, so the press switches it off. The turret then loses
  // its dummy status and gets its interface back as control position.
  StartNdd(std::string(kFluorescenceStand) +
           "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'NDD_Pmt6';");
  f().Check("CheckNDD2").Press();
  EXPECT_EQ(FilterSet("FW1"), "Do not use");
  EXPECT_EQ(FilterSet("FW1", "Control Position"), "CANH");
}

// On a stand that is not the fluorescence one the tool writes no splitter itself, it just asks for
// one. The message has to vanish once the turret holds a splitter.
TEST_F(NddPage, OtherStandsAreToldToInsertTheBeamSplitter) {
  StartNdd();
  const std::string turret = TurretFilters();
  f().Check("CheckNDD2").Press();
  EXPECT_EQ(f().Message(), kSplitterMessage);
  EXPECT_EQ(TurretFilters(), turret);
  EXPECT_FALSE(f().HasNddBeamSplitter());
  // Writes the filter straight into the table, past the page. HasNddBeamSplitter sees it without a
  // reload, so it reads the database and not a remembered value.
  Tools::UpdateField("Available FilterPlacement", "ID Available", "FW1", "ID Potential", COleVariant("NDD LP680"));
  EXPECT_TRUE(f().HasNddBeamSplitter());
  f().LoadNddPage();
  EXPECT_EQ(f().Message(), "");
}

// First checks that the loader leaves the page alone while NDD is off, then checks the pictures
// and lamp boxes it sets for seven states of stand and lamps.
TEST_F(NddPage, TheLoaderShowsDetectorsSplittersPicturesAndLamps) {
  // With the NDD switch off the loader changes nothing.
  Start();
  ASSERT_FALSE(f().Check("CheckNDD").Checked());
  // A marker text: had the loader run on, it would have replaced or cleared it.
  f().Text("LMsg").SetText("kept");
  const int top = f().Caption("PictureReflection").Top();
  f().LoadNddPage();
  EXPECT_EQ(f().Message(), "kept");
  EXPECT_EQ(f().Caption("PictureReflection").Top(), top);
  TearDown();

  // An HBO lamp whose reflected-light field is NULL counts as transmitted. On the fluorescence
  // stand HAL and HBO are both in use, but only HBO is shown.
  struct Case {
    const char* name;
    const char* sql;
    bool reflectionAbove;
    const char *reflected, *transmitted;  // lamp captions; "" when unchecked
  } cases[] = {
      {"inverted stand, no lamp", "", false, "", ""},
      {"upright stand", "UPDATE [Available Systems] SET [ID Stand] = 'Tolmarin';", true, "", ""},
      {"reflected HBO", "UPDATE [Available Lamps] SET [Status] = ' ' WHERE [ID Available] = 'HBO';", false, "HBO", ""},
      {"HBO without a side",
       "UPDATE [Available Lamps] SET [Status] = ' ', [Is Reflected Light] = NULL WHERE [ID Available] = 'HBO';", false,
       "", "HBO"},
      {"transmitted halogen", "UPDATE [Available Lamps] SET [Status] = ' ' WHERE [ID Available] = 'HAL';", false, "",
       "HAL"},
      {"reflected halogen", "UPDATE [Available Lamps] SET [Status] = ' ' WHERE [ID Available] = 'HAL Refl';", false,
       "HAL", ""},
      {"fluorescence stand shows no halogen",
       "UPDATE [Available Systems] SET [ID Stand] = 'Tolmarin';"
       "UPDATE [Available Filtersets] SET [ID Potential] = 'Reflector Tol FS' WHERE [ID Available] = 'FW1';"
       "UPDATE [Available Lamps] SET [Status] = ' ' WHERE [ID Available] IN ('HAL', 'HBO');",
       true, "HBO", ""},
  };
  for (const Case& c : cases) {
    // The lamp is switched off before the case's SQL, so a case that wants HBO can switch it on
    // again.
    StartNdd(kNoLamp + std::string(c.sql));
    // Top grows downwards, so the smaller value is the higher picture.
    const bool above = f().Caption("PictureReflection").Top() < f().Caption("PictureTransmission").Top();
    EXPECT_EQ(above, c.reflectionAbove) << c.name;
    for (const auto& [box, caption] : {std::pair{"CheckLampRefl", c.reflected}, std::pair{"CheckLampTransm", c.transmitted}}) {
      EXPECT_EQ(f().Check(box).Checked(), *caption != '\0') << c.name << " " << box;
      // An unchecked box falls back to the neutral caption "Lamp", so a lamp name from an earlier
      // load must not remain. The boxes are disabled because they display the lamps and do not
      // switch them.
      EXPECT_EQ(f().Check(box).Caption(), *caption ? caption : "Lamp") << c.name << " " << box;
      EXPECT_FALSE(f().Check(box).Enabled()) << c.name << " " << box;
    }
    TearDown();
  }
}

// Three wheels are in use, NDD_NT1, NDD_EF6 and NDD_EF8, and the others are not. A wheel in use
// shows three positions, one that is not shows none.
TEST_F(NddPage, TheSplitterAndEmissionDisplaysFollowTheirWheels) {
  StartNdd("UPDATE [Available Filtersets] SET [Status] = ' ' WHERE [ID Available] IN ('NDD_NT1', 'NDD_EF6', 'NDD_EF8');");
  EXPECT_EQ(f().UserChangeFilter5().Positions(), 3);
  EXPECT_EQ(f().UserChangeFilter5().WheelId(), "NDD_NT1");
  EXPECT_EQ(f().UserChangeFilter5().Types(), (std::vector<std::string>{"FT"}));
  EXPECT_TRUE(f().Combo("ComboNDDRefl").Visible());
  EXPECT_EQ(f().UserChangeFilter7().Positions(), 0) << "NDD_NT2 is not in use";
  EXPECT_FALSE(f().Combo("ComboNDDTransm").Visible());
  struct Case {
    const char* combo;
    const char* entry;
    // A pointer to member function lets a table row name the display that its combo controls.
    UserChangeFilter& (Form1::*display)();
    const char* wheel;
    int positions;
  } cases[] = {{"ComboNDDRefl", "NDD2", &Form1::UserChangeFilter6, "NDD_EF6", 3},
               {"ComboNDDRefl", "NDD3", &Form1::UserChangeFilter6, "NDD_EF7", 0},
               {"ComboNDDTransm", "NDD4", &Form1::UserChangeFilter8, "NDD_EF8", 3},
               {"ComboNDDTransm", "NDD1", &Form1::UserChangeFilter8, "NDD_EF5", 0}};
  for (const Case& c : cases) {
    Choose(c.combo, c.entry);
    // The inner parentheses are required, because a call binds more tightly than the .* operator.
    UserChangeFilter& display = (f().*c.display)();
    EXPECT_EQ(display.Positions(), c.positions) << c.entry;
    // The wheel ID is compared just for a wheel in use; the filter types below are expected even
    // when no position is shown.
    if (c.positions > 0) EXPECT_EQ(display.WheelId(), c.wheel) << c.entry;
    EXPECT_EQ(display.Types(), (std::vector<std::string>{"BP-NDD", "LP-NDD", "KP-NDD"})) << c.entry;
  }
  // The loop left this combo on NDD3, whose wheel has no positions, so NDD2 must be chosen again
  // before a position label can be read.
  Choose("ComboNDDRefl", "NDD2");
  EXPECT_EQ(f().UserChangeFilter6().PositionLabel(2).Caption(), "BP-NDD 435-485");
}

}  // namespace
