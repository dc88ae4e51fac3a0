#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"
#include "configtool/testing/DialogScript.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

class MicroscopeStand : public tool::MicroscopeFixture {};

TEST_F(MicroscopeStand, TheInstalledStandIsShownWithItsTurretsAndAccessories) {
  Start();
  EXPECT_EQ(f().Caption("LIDMicroscope").Caption(), "Ulvikton 200 M");
  // The simulated stand: no reflector turret, the six-position condenser turret.
  EXPECT_EQ(f().Combo("ComboReflectors").Text(), "None");
  EXPECT_EQ(f().UserChangeFilter2().Positions(), 0);
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "Ulvi Condensor 6");
  EXPECT_EQ(f().UserChangeFilter3().Positions(), 6);
  EXPECT_EQ(f().UserChangeFilter3().WheelId(), "FW2");
  EXPECT_EQ(f().Message(), "");
  EXPECT_EQ(f().Combo("ComboOptovar").Text(), "1x/KQV");    // the tube lens changer without optovar
  EXPECT_EQ(f().Combo("ComboBaseport").Text(), "None");     // "Dummy"
  EXPECT_EQ(f().Combo("ComboSideport").Text(), "None");     // turret off
  EXPECT_TRUE(f().Option("OManual").Value());               // FW3 "Do not use"
  EXPECT_TRUE(f().Check("CheckFLShutter").Checked());
  EXPECT_TRUE(f().Check("CheckMotFielStop").Checked());
  EXPECT_EQ(f().Text("EFocusStep").Text(), "0.05");
  EXPECT_EQ(f().Combo("ComboReflLamp").Text(), "HBO Velkarn");
  EXPECT_EQ(f().Combo("ComboTransmLamp").Text(), "None");
  // An inverted stand shows the transmitted light above the reflected, and keeps it so.
  EXPECT_LT(f().Caption("FrameTransm").Top(), f().Caption("FrameRefl").Top());
  ShowPage();
  EXPECT_LT(f().Caption("FrameTransm").Top(), f().Caption("FrameRefl").Top());
}

TEST_F(MicroscopeStand, ChoosingAStandWhileHandlersAreOffChangesNothing) {
  Start();
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().HandlersActive = false;
  f().Combo("ComboMicroscops").SetText("Tolmarin 2 Trans");
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_FALSE(f().StandChangeActive);
}

TEST_F(MicroscopeStand, AStandChangeAdaptsTheWorkingCopyToTheStand) {
  Start("UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'PmtD';");
  Choose("ComboMicroscops", "Tolmarin 2 Trans");
  EXPECT_FALSE(f().StandChangeActive);
  EXPECT_EQ(f().MousePointer(), forms::kDefaultPointer);
  // The stand's configuration rows and the catalogues merged from the template.
  EXPECT_EQ(SystemField("ID Stand"), "Tolmarin");
  for (const auto& [table, id] : {std::pair{"Potential FilterHolders", "Condensor Tol 5"},
                                  {"Potential Lamps", "HAL 50"},
                                  {"Potential Focus Controls", "Focus Tol"}})
    EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), table, "ID Potential", id)) << table;
  // Default turrets: the reflector kind with its two positions, the condenser with five.
  EXPECT_EQ(FilterSet("FW1"), "");
  EXPECT_EQ(FilterSet("FW1", "ID Potential"), "Reflector Tol 2");
  EXPECT_EQ(FilterSet("FW1", "Motorization"), "coded");
  // Position 1 keeps its own filter; position 6 came from the template and lies beyond the kind.
  EXPECT_EQ(Placements("FW1"), "1:HFT 488/543:-:1 2:BP 505-530:-:2 3:LP 560:x:3 4:None:x:4 5:None:x:5 6:None:x:6");
  EXPECT_EQ(FilterSet("FW2", "ID Potential"), "Condensor Tol 5");
  EXPECT_EQ(FilterSet("FW2"), "");
  EXPECT_EQ(Field("Available Shutters", "Kondensor Frontlinse", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Servos", "KAB1", "Status"), "");
  EXPECT_EQ(Placements("FW2"), "1:Reflector FITC:-:1 2:Reflector Rhodamine:-:2 3:Reflector DAPI:-:3 4:None:-:4 "
                               "5:None:-:5 6:None:x:6");
  // A placement the working copy has keeps its filter.
  EXPECT_EQ(Placements("Tubelens"), "1:Lens 1x:-:1 2:Lens KQV:-:2 3:None:x:3");
  // Reloaded: the configuration page tells the stand by its turret.
  EXPECT_EQ(f().Caption("LIDMicroscope").Caption(), "Tolmarin 2 Trans");
  EXPECT_EQ(f().Combo("ComboReflectors").Text(), "Tol 2 Reflector");
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "Tol Condensor 5");
  EXPECT_TRUE(f().Check("CheckTransmissionMirror").Checked());  // the transmitted-light detector is in use
  EXPECT_FALSE(f().IsInvertedStand);
  EXPECT_LT(f().Caption("FrameRefl").Top(), f().Caption("FrameTransm").Top());
}

TEST_F(MicroscopeStand, ChoosingTheSameStandAgainResetsTheTurretsToItsDefaults) {
  Start();
  Choose("ComboReflectors", "Ulvi 8 Reflector");
  ASSERT_EQ(FilterSet("FW1", "ID Potential"), "Reflector Ulvi 8");
  const std::string placements = Placements("FW1");
  Choose("ComboMicroscops", "Ulvikton 200 M");
  EXPECT_EQ(FilterSet("FW1", "ID Potential"), "Reflector Ulvi 5");
  EXPECT_EQ(FilterSet("FW2", "ID Potential"), "Condensor Ulvi 7");
  EXPECT_EQ(f().Combo("ComboCondensor").Text(), "Ulvi Condensor 7");
  // Once more adds nothing new.
  const auto once = tool::DumpDatabase(*SystemDatabase());
  Choose("ComboMicroscops", "Ulvikton 200 M");
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), once);
  EXPECT_NE(Placements("FW1"), placements);
}

TEST_F(MicroscopeStand, TheImageFlipFollowsTheStandAndThePort) {
  Start();
  ASSERT_TRUE(f().Check("CheckImageFlip").Checked());  // the installed processor mirrors Y
  struct Case {
    const char* stand;
    bool sidePort;
    const char* flip;
  };
  for (const Case& c : {Case{"Ulvikton 100", false, "001"}, Case{"Ulvikton 100", true, "100"},
                        Case{"Ulvikton 200 M", false, "010"}, Case{"Ulvikton 200 M", true, "101"}}) {
    f().HandlersActive = false;
    f().Combo("ComboMicroscops").SetText(c.stand);
    f().Option(c.sidePort ? "OptionButtonHeadSideport" : "OptionButtonHeadBasePort").SetValue(true);
    f().HandlersActive = true;
    f().ApplyImageFlip();
    EXPECT_EQ(Flip(), c.flip) << c.stand << " " << c.sidePort;
  }
  // The box switches the flip off and on by itself.
  f().Check("CheckImageFlip").Press();
  EXPECT_EQ(Flip(), "000");
  EXPECT_TRUE(f().FlipExchangeXY);  // the values last read stay
  f().Check("CheckImageFlip").Press();
  EXPECT_EQ(Flip(), "101");
  // A stand and port the template does not know keep the processor's flip and say so.
  f().HandlersActive = false;
  f().Combo("ComboMicroscops").SetText("Dravinel 300");
  f().HandlersActive = true;
  f().ApplyImageFlip();
  EXPECT_EQ(Flip(), "101");
  EXPECT_EQ(f().Message(), "No image flip known for Dravinel 300 at the side port !");
}

TEST_F(MicroscopeStand, UncheckedImageFlipClearsAllThreeFlagsForEveryStand) {
  Start();
  f().Check("CheckImageFlip").Press();
  for (const char* stand : {"Ulvikton 100", "Dravinel 300", "Tolmarin 2 Fluo"}) {
    Choose("ComboMicroscops", stand);
    EXPECT_EQ(Flip(), "000") << stand;
  }
}

TEST_F(MicroscopeStand, StandNamesAreBoundNotSplicedIntoTheQueries) {
  Start();
  const auto before = Placements("FW1");
  f().ApplyDefaultReflectorCondenser("x' OR '1'='1");
  EXPECT_EQ(f().Message(), "No default reflector and condensor for x' OR '1'='1 !");
  EXPECT_EQ(FilterSet("FW1", "ID Potential"), "Reflector Ulvi 5");
  // A stand named in another case is another stand.
  f().ApplyDefaultReflectorCondenser("ulvikton 100");
  EXPECT_EQ(FilterSet("FW1", "ID Potential"), "Reflector Ulvi 5");
  EXPECT_EQ(Placements("FW1"), before);
}

TEST_F(MicroscopeStand, CopyingPlacementsAddsOnlyWhatTheWorkingCopyLacks) {
  Start("DELETE FROM [Available FilterPlacement] WHERE [ID Available] = 'FW2';"
        "UPDATE [Available FilterPlacement] SET [ID Available] = 'fw2' WHERE [ID Available] = 'Tubelens';");
  f().CopyFilterPlacements();
  EXPECT_EQ(Placements("FW1"), "1:HFT 488/543:-:1 2:BP 505-530:-:2 3:LP 560:-:3 4:None:x:4 5:None:x:5 6:None:-:6");
  // "fw2" is not "FW2": the template's FW2 placements are added beside it.
  EXPECT_EQ(Placements("FW2"), "1:None:-:1 2:None:-:2 3:None:-:3");
  EXPECT_EQ(Placements("Tubelens"), "3:Lens 1,6x:-:3");
  const auto once = tool::DumpDatabase(*SystemDatabase());
  f().CopyFilterPlacements();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), once);
}

}  // namespace
