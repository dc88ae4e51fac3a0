/*
 * Works the accessory controls of the microscope page and checks which status, motorization or
 * filter placement a choice writes to the working copy. Many tests go both ways: they read the
 * records after a choice, then call ShowPage, which fills the controls from the database, and
 * check what is shown. Records changed by SQL while the window runs need that ShowPage before a
 * control is read. An empty or blank status stands for a device in use and "Do not use" for one
 * that is off, with exceptions that single tests spell out.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

class StandAccessories : public tool::MicroscopeFixture {
 protected:
  // Joins the statuses in the order HAL Refl, HBO, CANA, HAL. A device in use with an empty status
  // leaves nothing between the bars, so "Do not use|||" means that the reflected halogen is off
  // and the other three are on.
  static std::string Lamps() {
    return Field("Available Lamps", "HAL Refl", "Status") + "|" + Field("Available Lamps", "HBO", "Status") + "|" +
           Field("Available Interfaces", "CANA", "Status") + "|" + Field("Available Lamps", "HAL", "Status");
  }
};

// Both devices start switched off, so the first press of a box switches its device on and a second
// press switches it off.
TEST_F(StandAccessories, TheShutterAndFieldStopBoxesSwitchTheirDevices) {
  Start("UPDATE [Available Shutters] SET [Status] = 'Do not use' WHERE [ID Available] = 'Shutter Auflicht';"
        "UPDATE [Available Servos] SET [Status] = 'Do not use' WHERE [ID Available] = 'LFB1';");
  f().Check("CheckFLShutter").Press();
  f().Check("CheckMotFielStop").Press();
  EXPECT_EQ(Field("Available Shutters", "Shutter Auflicht", "Status"), " ");
  EXPECT_EQ(Field("Available Servos", "LFB1", "Status"), " ");
  f().Check("CheckFLShutter").Press();
  EXPECT_EQ(Field("Available Shutters", "Shutter Auflicht", "Status"), "Do not use");
  // By now the shutter is off and the field stop on, so after the refill the two boxes must
  // differ, each following its own record.
  ShowPage();
  EXPECT_FALSE(f().Check("CheckFLShutter").Checked());
  EXPECT_TRUE(f().Check("CheckMotFielStop").Checked());
}

// Without a record there is no status to read, and the box shows checked. A press then has nothing
// to write to and must not add a record either.
TEST_F(StandAccessories, WithoutTheShutterRecordTheBoxShowsCheckedAndWritesNothing) {
  Start("DELETE FROM [Available Shutters] WHERE [ID Available] = 'Shutter Auflicht';");
  EXPECT_TRUE(f().Check("CheckFLShutter").Checked());
  // Taken after the window has started, so that just the effect of the press is compared.
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Check("CheckFLShutter").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
}

// The choice lives in two places: the status of the filter set Tubelens says whether there is an
// Optovar, and its position 3 says which.
TEST_F(StandAccessories, TheOptovarIsTheTubeLensAndItsThirdPlacement) {
  Start();
  Choose("ComboOptovar", "1x/KQV/1.6x");
  EXPECT_EQ(FilterSet("Tubelens"), "");
  // Positions 1 and 2 stay the same through the whole test. The choice shows in position 3, which
  // holds "Lens 1,6x" for 1x/KQV/1.6x and "None" for 1x/KQV.
  EXPECT_EQ(Placements("Tubelens"), "1:Lens 1x:-:1 2:Lens KQV:-:2 3:Lens 1,6x:x:3");
  ShowPage();
  EXPECT_EQ(f().Combo("ComboOptovar").Text(), "1x/KQV/1.6x");
  Choose("ComboOptovar", "1x/KQV");
  EXPECT_EQ(Placements("Tubelens"), "1:Lens 1x:-:1 2:Lens KQV:-:2 3:None:x:3");
  Choose("ComboOptovar", "None");
  EXPECT_EQ(FilterSet("Tubelens"), "Do not use");
  // Choosing None changes the status alone; position 3 is still as the choice before left it.
  EXPECT_EQ(Placements("Tubelens"), "1:Lens 1x:-:1 2:Lens KQV:-:2 3:None:x:3");
}

// With position 3 gone the choice is saved by half: the status is written and no placement is
// added. The page then cannot tell which Optovar it is, so it gives a message and selects no
// entry, index -1.
TEST_F(StandAccessories, AnOptovarWithoutItsPlacementWritesOnlyTheStatusAndShowsUnknown) {
  Start("DELETE FROM [Available FilterPlacement] WHERE [ID Available] = 'Tubelens' AND [Position] = 3;");
  Choose("ComboOptovar", "1x/KQV");
  EXPECT_EQ(FilterSet("Tubelens"), "");
  EXPECT_EQ(Placements("Tubelens"), "1:Lens 1x:-:1 2:Lens KQV:-:2");
  ShowPage();
  EXPECT_EQ(f().Message(), "Unknown Optovar");
  EXPECT_EQ(f().Combo("ComboOptovar").ListIndex(), -1);
}

// One status field holds the choice. None is written as "Dummy", not as the "Do not use" that
// other devices get.
TEST_F(StandAccessories, TheBasePortIsTheTurretsStatus) {
  Start();
  Choose("ComboBaseport", "BP/Vis/Front");
  EXPECT_EQ(FilterSet("Baseport turret"), "");
  Choose("ComboBaseport", "None");
  EXPECT_EQ(FilterSet("Baseport turret"), "Dummy");
  // Typed text writes nothing.
  f().Combo("ComboBaseport").SetText("BP/Vis/Front");
  // Setting the text is not choosing from the list, even when the text equals an entry, so the
  // status of the last choice stays.
  EXPECT_EQ(FilterSet("Baseport turret"), "Dummy");
  struct Case {
    const char* status;
    const char* shown;
  };
  // Reading accepts more than the combo writes. "Do not use" shows None, and so does "dummy" in
  // small letters. NULL and a blank count as in use, and so does "do not use" in small letters,
  // because that spelling is not taken as off.
  for (const Case& c : {Case{"NULL", "BP/Vis/Front"}, Case{"'do not use'", "BP/Vis/Front"}, Case{"'dummy'", "None"},
                        Case{"'Do not use'", "None"}, Case{"' '", "BP/Vis/Front"}}) {
    // The status is pasted into the SQL as it stands. That is why the texts in the table bring
    // their own quotes and NULL has none.
    SystemDatabase()->Execute(
        ("UPDATE [Available Filtersets] SET [Status] = " + std::string(c.status) + " WHERE [ID Available] = 'Baseport turret'")
            .c_str());
    ShowPage();
    EXPECT_EQ(f().Combo("ComboBaseport").Text(), c.shown) << c.status;
  }
}

// The choice is spread over positions 2 and 3 of the turret, and neither the status nor position 1
// takes part in it.
TEST_F(StandAccessories, TheSidePortIsStoredInTwoPlacements) {
  Start("UPDATE [Available Filtersets] SET [Status] = '' WHERE [ID Available] = 'Sideport turret';");
  struct Case {
    const char* choice;
    const char* placements;
    const char* shown;
  };
  // None leaves the same placements as SPL/BP, so the two cannot be told apart when read back. The
  // combo therefore shows SPL/BP for both, at once and after ShowPage.
  for (const Case& c : {Case{"SPL/BP/SPR-Cam", "1:None:-:1 2:SP:-:2 3:50SPr/50VIS-BP:-:3", "SPL/BP/SPR-Cam"},
                        Case{"SPL-Cam/BP", "1:None:-:1 2:50SPl/50VIS-BP:-:2 3:None:-:3", "SPL-Cam/BP"},
                        Case{"SPL/BP", "1:None:-:1 2:SP:-:2 3:None:-:3", "SPL/BP"},
                        Case{"None", "1:None:-:1 2:SP:-:2 3:None:-:3", "SPL/BP"}}) {
    // Gives each case the same start, with position 3 filled, so that a choice which has to clear
    // that position is seen to do so.
    Choose("ComboSideport", "SPL/BP/SPR-Cam");
    Choose("ComboSideport", c.choice);
    EXPECT_EQ(Placements("Sideport turret"), c.placements) << c.choice;
    EXPECT_EQ(f().Combo("ComboSideport").Text(), c.shown) << c.choice;
    ShowPage();
    EXPECT_EQ(f().Combo("ComboSideport").Text(), c.shown) << c.choice;
    EXPECT_EQ(FilterSet("Sideport turret"), "") << c.choice;
  }
  // In use without a third placement: the camera port.
  SystemDatabase()->Execute("DELETE FROM [Available FilterPlacement] WHERE [ID Available] = 'Sideport turret' AND [Position] = 3");
  ShowPage();
  EXPECT_EQ(f().Combo("ComboSideport").Text(), "SPL/BP/SPR-Cam");
}

// Motorized and Encoded write both the status and the Motorization of the wheels FW3 and FW4,
// while Manual writes the status and nothing else.
TEST_F(StandAccessories, TransmissionWheelsTakeTheirMotorization) {
  Start("INSERT INTO [Available Filtersets] VALUES ('FWVirtual', 'Transmission Wheel', ' ', 'CANO', 6, 'CANO', '', 'manual');");
  f().Option("OMotorized").Press();
  // The two statuses are joined without a separator, so the result is empty only if both are.
  EXPECT_EQ(FilterSet("FW3") + FilterSet("FW4"), "");
  EXPECT_EQ(FilterSet("FW3", "Motorization") + "," + FilterSet("FW4", "Motorization"), "motorized,motorized");
  // Not the stand with the virtual wheel: that wheel is left alone.
  EXPECT_EQ(FilterSet("FWVirtual", "Motorization"), "manual");
  ShowPage();
  EXPECT_TRUE(f().Option("OMotorized").Value());
  f().Option("OEncoded").Press();
  EXPECT_EQ(FilterSet("FW3", "Motorization"), "coded");
  f().Option("OManual").Press();
  // Manual switches the virtual wheel off as well, although the other two options leave it alone
  // on this stand.
  EXPECT_EQ(FilterSet("FW3") + "," + FilterSet("FW4") + "," + FilterSet("FWVirtual"), "Do not use,Do not use,Do not use");
  EXPECT_EQ(FilterSet("FW3", "Motorization"), "coded");  // kept
  ShowPage();
  // The Motorization still reads coded, so the page must take Manual from the status of the
  // wheels.
  EXPECT_TRUE(f().Option("OManual").Value());
}

// Moves the system to the stand that owns the virtual wheel, by its ID Stand and the reflector of
// FW1. Here Encoded also writes FWVirtual, unlike in the test before.
TEST_F(StandAccessories, TheVirtualWheelBelongsToItsStand) {
  Start("INSERT INTO [Available Filtersets] VALUES ('FWVirtual', 'Transmission Wheel', 'Do not use', 'CANO', 6, 'CANO', '', "
        "'manual');"
        "UPDATE [Available Systems] SET [ID Stand] = 'Drav';"
        "UPDATE [Available Filtersets] SET [ID Potential] = 'Reflector Drav 5' WHERE [ID Available] = 'FW1';");
  // Guards the setup: if the SQL did not lead to this stand, the checks of the virtual wheel below
  // would say nothing.
  ASSERT_EQ(f().Caption("LIDMicroscope").Caption(), "Dravinel2 imaging e");
  f().Option("OEncoded").Press();
  EXPECT_EQ(FilterSet("FWVirtual") + "," + FilterSet("FWVirtual", "Motorization"), ",coded");
  // The page reads the virtual wheel: switched on and coded.
  SystemDatabase()->Execute("UPDATE [Available Filtersets] SET [Status] = 'Do not use' WHERE [ID Available] = 'FW3'");
  f().Option("OManual").SetValue(true);
  ShowPage();
  EXPECT_TRUE(f().Option("OManual").Value());  // everything off again by the manual choice
  SystemDatabase()->Execute("UPDATE [Available Filtersets] SET [Status] = '', [Motorization] = 'coded' "
                            "WHERE [ID Available] = 'FWVirtual'");
  ShowPage();
  EXPECT_TRUE(f().Option("OEncoded").Value());
}

// Motorized is preset with the handlers off, so it shows without being written, and must outlast
// ShowPage. In the second case a page that took the wheel as in use would go to Encoded, since its
// Motorization is coded, and one that took it as off would go to Manual.
TEST_F(StandAccessories, NoWheelOrAnOffWheelOfOtherCaseLeavesTheOptions) {
  for (const char* sql : {"DELETE FROM [Available Filtersets] WHERE [ID Available] = 'FW3';",
                          "UPDATE [Available Filtersets] SET [Status] = 'do not use', [Motorization] = 'coded' "
                          "WHERE [ID Available] = 'FW3';"}) {
    Start(sql);
    f().HandlersActive = false;
    f().Option("OMotorized").SetValue(true);
    f().HandlersActive = true;
    ShowPage();
    EXPECT_TRUE(f().Option("OMotorized").Value()) << sql;
    // Ends this window before the next pass starts another one.
    form_.reset();
  }
}

// The cases run in one window and build on each other, so their order is part of the test: a row
// starts from the lamps the row before left.
TEST_F(StandAccessories, OneHalogenLampServesEitherPath) {
  // The mercury lamp's own CAN bus.
  Start("INSERT INTO [Available Interfaces] VALUES ('CANA', 'CanBusMk1', 'Do not use', 'CAN bus of the mercury lamp', "
        "'L', 0, 'COM1', NULL);"
        "UPDATE [Available Lamps] SET [Status] = 'Do not use' WHERE [ID Available] = 'HBO';");
  struct Case {
    const char* combo;
    const char* choice;
    const char* lamps;  // HAL Refl | HBO | CANA | HAL
    const char* reflected;
    const char* transmitted;
  };
  // The first row puts the halogen lamp in the transmitted path. The second moves it to the
  // reflected one, so HAL goes off and the transmission box falls back to None. HBO Velkarn brings
  // its interface CANA along, and in the fifth row both go off while HAL stays on.
  for (const Case& c : {Case{"ComboTransmLamp", "Halogen", "Do not use|Do not use|Do not use|", "None", "Halogen"},
                        Case{"ComboReflLamp", "Halogen", "|Do not use|Do not use|Do not use", "Halogen", "None"},
                        Case{"ComboReflLamp", "HBO Velkarn", "Do not use|||Do not use", "HBO Velkarn", "None"},
                        Case{"ComboTransmLamp", "Halogen", "Do not use|||", "HBO Velkarn", "Halogen"},
                        Case{"ComboReflLamp", "None", "Do not use|Do not use|Do not use|", "None", "Halogen"},
                        Case{"ComboTransmLamp", "None", "Do not use|Do not use|Do not use|Do not use", "None", "None"}}) {
    Choose(c.combo, c.choice);
    EXPECT_EQ(Lamps(), c.lamps) << c.combo << " " << c.choice;
    // Both lamp boxes were reloaded from the working copy.
    EXPECT_EQ(f().Combo("ComboReflLamp").Text(), c.reflected) << c.combo << " " << c.choice;
    EXPECT_EQ(f().Combo("ComboTransmLamp").Text(), c.transmitted) << c.combo << " " << c.choice;
    // Reloading the boxes must end with the flag set again, since the next row counts on its
    // choice being written.
    EXPECT_TRUE(f().HandlersActive);
  }
  // Typed text writes nothing.
  const std::string lamps = Lamps();
  // The four devices are all off after the last row, so a typed "Halogen" that was taken as a
  // choice would show as a change.
  f().Combo("ComboReflLamp").SetText("Halogen");
  EXPECT_EQ(Lamps(), lamps);
}

// On this stand both lamp boxes are disabled and show None even though HAL is in use in the
// database. The status must stay as it is: what the page shows here is not written back.
TEST_F(StandAccessories, TheLampsOfTheFluorescenceStandAreFixed) {
  Start("UPDATE [Available Systems] SET [ID Stand] = 'Tolmarin';"
        "UPDATE [Available Filtersets] SET [ID Potential] = 'Reflector Tol FS' WHERE [ID Available] = 'FW1';"
        "UPDATE [Available Lamps] SET [Status] = ' ' WHERE [ID Available] = 'HAL';");
  ASSERT_EQ(f().Caption("LIDMicroscope").Caption(), "Tolmarin FS mot");
  EXPECT_FALSE(f().Combo("ComboReflLamp").Enabled());
  EXPECT_FALSE(f().Combo("ComboTransmLamp").Enabled());
  EXPECT_EQ(f().Combo("ComboReflLamp").Text(), "None");
  EXPECT_EQ(f().Combo("ComboTransmLamp").Text(), "None");
  EXPECT_EQ(Field("Available Lamps", "HAL", "Status"), " ");
  // Upright: reflection above transmission.
  EXPECT_LT(f().Caption("FrameRefl").Top(), f().Caption("FrameTransm").Top());
}

}  // namespace
