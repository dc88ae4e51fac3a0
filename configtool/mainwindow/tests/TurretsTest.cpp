/*
 * Drives the reflector and condenser combo boxes of the configuration form and checks what each
 * choice leaves in the system database and on the page. A choice passes from the combo box into
 * the filter set, shutter and servo records, then into the placement records of the wheel, FW1 for
 * the reflector and FW2 for the condenser. In the other direction, tests change records by SQL and
 * let Start or ShowPage work out again which entry matches them. Expected placements read position
 * first, then the filter, then an x where the position is flagged as out of use.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"
#include "configtool/testing/DialogScript.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

class Turrets : public tool::MicroscopeFixture {};

TEST_F(Turrets, FewerPositionsFlagTheRestAndMorePositionsBringThemBack) {
  Start();
  Choose("ComboReflectors", "Ulvi 3 Reflector");
  EXPECT_EQ(FilterSet("FW1", "ID Potential"), "Reflector Ulvi 3");
  // Going down to three positions keeps records 4 and 5 and only flags them, so a larger turret
  // chosen later can take them up again.
  EXPECT_EQ(Placements("FW1"), "1:HFT 488/543:-:1 2:BP 505-530:-:2 3:LP 560:-:3 4:None:x:4 5:None:x:5");
  EXPECT_EQ(f().UserChangeFilter2().Positions(), 3);
  Choose("ComboReflectors", "Ulvi 8 Reflector");
  // Growing to eight clears the flags on 4 and 5 and adds just 6 to 8 as None; the filters on 1 to
  // 3 survive both changes.
  EXPECT_EQ(Placements("FW1"), "1:HFT 488/543:-:1 2:BP 505-530:-:2 3:LP 560:-:3 4:None:-:4 5:None:-:5 6:None:-:6 "
                               "7:None:-:7 8:None:-:8");
  EXPECT_EQ(f().Combo("ComboReflectors").Text(), "Ulvi 8 Reflector");
  EXPECT_EQ(f().UserChangeFilter2().Positions(), 8);
}

TEST_F(Turrets, NewPositionsFillGapsAndNeverDoubleAPosition) {
  Start("DELETE FROM [Available FilterPlacement] WHERE [ID Available] = 'FW1' AND [Position] IN (2, 4);");
  ShowPage();
  f().FitFilterPlacements("FW1", 5);
  // Three records holding 1, 3 and 5: positions 2 and 4 are added, not 4 and 5.
  EXPECT_EQ(Placements("FW1"), "1:HFT 488/543:-:1 2:None:-:2 3:LP 560:-:3 4:None:-:4 5:None:-:5");
  // A second call with the same count must find nothing to add.
  f().FitFilterPlacements("FW1", 5);
  EXPECT_EQ(Placements("FW1"), "1:HFT 488/543:-:1 2:None:-:2 3:LP 560:-:3 4:None:-:4 5:None:-:5");
}

// Switching off writes the Status alone. Kind and motorization stay in the record, and the
// placements stay unflagged even though the wheel on the page now shows 0 positions.
TEST_F(Turrets, NoneSwitchesTheReflectorOffAndKeepsItsKindAndPlacements) {
  Start();
  const std::string placements = Placements("FW1");
  Choose("ComboReflectors", "None");
  EXPECT_EQ(FilterSet("FW1"), "Do not use");
  EXPECT_EQ(FilterSet("FW1", "ID Potential"), "Reflector Ulvi 5");
  EXPECT_EQ(FilterSet("FW1", "Motorization"), "motorized");
  EXPECT_EQ(Placements("FW1"), placements);
  EXPECT_EQ(f().Combo("ComboReflectors").Text(), "None");
  EXPECT_EQ(f().UserChangeFilter2().Positions(), 0);
  // Only the exact text "Do not use" shows "None".
  SystemDatabase()->Execute("UPDATE [Available Filtersets] SET [Status] = 'do not use' WHERE [ID Available] = 'FW1'");
  ShowPage();
  EXPECT_EQ(f().Combo("ComboReflectors").ListIndex(), 0);
  EXPECT_EQ(f().Combo("ComboReflectors").Text(), "None");  // the first entry, chosen for want of a match
}

TEST_F(Turrets, TheReflectorListFindsTheLastMatchingKind) {
  struct Case {
    const char* sql;
    const char* shown;
    int positions;
  };
  // A match needs a record with the same kind, compared with case, and a motorization that is not
  // null. The first three cases each break one of these and end at None; the last changes kind and
  // motorization together and matches a two-position entry.
  const Case cases[] = {
      {"DELETE FROM [Available Filtersets] WHERE [ID Available] = 'FW1';", "None", 0},
      {"UPDATE [Available Filtersets] SET [Motorization] = NULL WHERE [ID Available] = 'FW1';", "None", 0},
      {"UPDATE [Available Filtersets] SET [ID Potential] = 'reflector ulvi 5' WHERE [ID Available] = 'FW1';", "None",
       0},
      {"UPDATE [Available Filtersets] SET [Status] = ' ', [ID Potential] = 'Reflector Tol 2', "
       "[Motorization] = 'coded' WHERE [ID Available] = 'FW1';",
       "Tol 2 Reflector", 2}};
  for (const Case& c : cases) {
    Start(c.sql);
    EXPECT_EQ(f().Combo("ComboReflectors").Text(), c.shown) << c.sql;
    EXPECT_EQ(f().UserChangeFilter2().Positions(), c.positions) << c.sql;
    // Each case needs a new start: the first deletes the FW1 record that the later ones update.
    form_.reset();
  }
  // Two kinds with the same id and motorization: the later is shown.
  Start("UPDATE [Available Filtersets] SET [Status] = ' ' WHERE [ID Available] = 'FW1';");
  // The kinds on offer come from the template database, while the chosen state is kept in the
  // system database.
  CDaoRecordset rows(f().TemplateDatabase());
  rows.Open(dbOpenDynaset, "SELECT * FROM [Available Reflectors]");
  rows.AddNew();
  rows.SetFieldValue("Available Reflector", COleVariant("Ulvi 5 Reflector (new)"));
  rows.SetFieldValue("ID Potential", COleVariant("Reflector Ulvi 5"));
  rows.SetFieldValue("Motorization", COleVariant("motorized"));
  rows.SetFieldValue("Positions", COleVariant(5L));
  rows.Update();
  rows.Close();
  // The list has to be filled again before the added row can be found.
  ShowPage();
  EXPECT_EQ(f().Combo("ComboReflectors").Text(), "Ulvi 5 Reflector (new)");
}

// One condenser entry sets three records at once: the revolver FW2, the front lens shutter and the
// aperture servo KAB1. An empty Status means in use.
TEST_F(Turrets, TheCondenserSwitchesItsRevolverFrontLensAndAperture) {
  Start();
  Choose("ComboCondensor", "Ulvi Condensor 7");
  EXPECT_EQ(FilterSet("FW2"), "");
  EXPECT_EQ(FilterSet("FW2", "ID Potential"), "Condensor Ulvi 7");
  EXPECT_EQ(Field("Available Shutters", "Kondensor Frontlinse", "Status"), "");
  EXPECT_EQ(Field("Available Servos", "KAB1", "Status"), "");
  EXPECT_EQ(Placements("FW2"), "1:Reflector FITC:-:1 2:Reflector Rhodamine:-:2 3:Reflector DAPI:-:3 4:None:-:4 "
                               "5:None:-:5 6:None:-:6 7:None:-:7");
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "Ulvi Condensor 7");
  EXPECT_EQ(f().UserChangeFilter3().Positions(), 7);
  EXPECT_EQ(f().UserChangeFilter3().WheelId(), "FW2");
  // The same choice again rewrites the same values and leaves the placements.
  const auto once = tool::DumpDatabase(*SystemDatabase());
  // Comparing dumps of the whole database also catches a stray write to a table this test does not
  // name.
  Choose("ComboCondensor", "Ulvi Condensor 7");
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), once);
  Choose("ComboCondensor", "Tol Condensor Lens");  // front lens only
  EXPECT_EQ(FilterSet("FW2"), "Do not use");
  EXPECT_EQ(Field("Available Shutters", "Kondensor Frontlinse", "Status"), "");
  EXPECT_EQ(Field("Available Servos", "KAB1", "Status"), "Do not use");
  EXPECT_EQ(FilterSet("FW2", "ID Potential"), "Condensor Tol L");
  // This entry has a kind of its own without revolver positions, so all seven placements are
  // flagged, unlike the reflector's None, which leaves them alone.
  EXPECT_EQ(Placements("FW2"), "1:Reflector FITC:x:1 2:Reflector Rhodamine:x:2 3:Reflector DAPI:x:3 4:None:x:4 "
                               "5:None:x:5 6:None:x:6 7:None:x:7");
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "Tol Condensor Lens");
  Choose("ComboCondensor", "None");
  EXPECT_EQ(Field("Available Shutters", "Kondensor Frontlinse", "Status"), "Do not use");
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "None");
}

TEST_F(Turrets, WithoutAMatchingCondenserTheFirstIsShownWithAMessage) {
  // Revolver and aperture on, front lens off, but a kind no catalogue row has.
  Start("UPDATE [Available Filtersets] SET [Status] = '', [ID Potential] = 'Unknown' WHERE [ID Available] = 'FW2';"
        "UPDATE [Available Servos] SET [Status] = '' WHERE [ID Available] = 'KAB1';");
  EXPECT_EQ(f().Message(), "No available condensor found !");
  EXPECT_EQ(f().Combo("ComboCondensor").ListIndex(), 0);
  // Falling back to the first entry only affects the display; the unknown kind stays in the record
  // until the user chooses.
  EXPECT_EQ(FilterSet("FW2", "ID Potential"), "Unknown");  // nothing written
  // Found again: the message goes; any other message would have stayed.
  SystemDatabase()->Execute(
      "UPDATE [Available Filtersets] SET [ID Potential] = 'Condensor Tol 5' WHERE [ID Available] = 'FW2'");
  ShowPage();
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "Tol Condensor 5");
  EXPECT_EQ(f().Message(), "");
}

// With the revolver off, the match rests on the front lens and aperture alone, so the kind
// 'Anything' does not prevent it. A Status of one blank counts as in use, like an empty one.
TEST_F(Turrets, ASwitchedOffRevolverMatchesWhateverItsKind) {
  Start("UPDATE [Available Filtersets] SET [Status] = 'Do not use', [ID Potential] = 'Anything' "
        "WHERE [ID Available] = 'FW2';"
        "UPDATE [Available Shutters] SET [Status] = ' ' WHERE [ID Available] = 'Kondensor Frontlinse';");
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "Tol Condensor Lens");
  EXPECT_EQ(f().UserChangeFilter3().Positions(), 0);
}

TEST_F(Turrets, AMissingTurretRecordUndoesTheChoice) {
  Start();
  SystemDatabase()->Execute("DELETE FROM [Available Filtersets] WHERE [ID Available] = 'FW2'");
  const auto before = tool::DumpDatabase(*SystemDatabase());
  // The script must exist before the choice, since it records the message box that the failure
  // raises.
  tool::DialogScript script({});
  Choose("ComboCondensor", "Ulvi Condensor 7");
  // The condenser's shutter and servo records still exist, so equal dumps show that no part of the
  // choice remains in them either.
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_EQ(script.Boxes().size(), 1u);
  // The flag must be down again after a failed change too, not just after a successful one.
  EXPECT_FALSE(f().StandChangeActive);
}

}  // namespace
