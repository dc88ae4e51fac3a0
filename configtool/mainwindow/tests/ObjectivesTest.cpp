/*
 * Tests the objective positions of the nosepiece: fitting them to its size, choosing an objective
 * from the catalogue and changing the stand. The form's combos and buttons are driven while
 * DialogScript answers the chooser, and the helpers turn the resulting tables into short strings.
 * Buttons and labels count from 0 but revolver positions from 1, so CmdPosObj0 belongs to position
 * 1. The chooser's result lives in shared state outside the form, which is why the fixture resets
 * it after a test.
 */
#include <gtest/gtest.h>

#include "configtool/dialogs/ObjectiveSelection.h"
#include "configtool/mainwindow/tests/MicroscopeFixture.h"
#include "configtool/testing/DialogScript.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// The nosepiece holds one objective, at its first position.
constexpr const char* kOneObjective = "DELETE FROM [Available Objective Lenses] WHERE [Revolver Position] > 1;";
// A catalogue objective of the tool's own.
constexpr const char* kCatalogue =
    "DELETE FROM [Available Objective Lenses] WHERE [Revolver Position] > 1;"
    "INSERT INTO [Potential Objective Lenses] VALUES ('440763', 'Kvist', 'Plan Oil 63x/1.4 W', 63, 1.4, 1.518, 1, 1, 0, "
    "0.19);";

class Objectives : public tool::MicroscopeFixture {
 protected:
  void TearDown() override {
    // The selection outlives the form, so without the reset a choice made in one test would still
    // be there in the next.
    CurrentObjectiveSelection() = {};
    MicroscopeFixture::TearDown();
  }
  // "position:name" of every objective record in table order.
  static std::string Positions() {
    CDaoRecordset rows(SystemDatabase());
    // Opened without a sort order, so the text also shows in which order the records lie in the
    // table.
    rows.Open(dbOpenSnapshot, "Available Objective Lenses");
    std::string text;
    for (; !rows.IsEOF(); rows.MoveNext())
      text += (text.empty() ? "" : " ") + Tools::NullToEmpty(rows.GetFieldValue("Revolver Position")) + ":" +
              Tools::NullToEmpty(rows.GetFieldValue("ID Available"));
    return text;
  }
  // The six position-6 and -7 parameters' statuses, "+" in use, "-" off.
  static std::string Parameters() {
    // A "+" needs a status of exactly one blank; a missing parameter record gives "-" like one
    // that is switched off. The first three signs belong to position 6, the last three to position
    // 7.
    std::string text;
    for (const char* id : {"Parfocal Value 6", "Wheel Factor 6", "Parfocal Sign 6", "Parfocal Value 7", "Wheel Factor 7",
                           "Parfocal Sign 7"})
      text += Field("Available Firmware Parameters", id, "Status") == " " ? "+" : "-";
    return text;
  }
  int VisiblePositions() {
    int n = 0;
    for (int i = 0; i < 7; ++i) n += f().Button("CmdPosObj" + std::to_string(i)).Visible() ? 1 : 0;
    return n;
  }
  // Counts matching rows and does not stop at the first, so that a doubled favourite is noticed.
  int Favourites(const char* id) {
    CDaoRecordset rows(SystemDatabase());
    rows.Open(dbOpenSnapshot, "Favourite Objective Lenses");
    int n = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) n += Tools::NullToEmpty(rows.GetFieldValue("ID Potential")) == id ? 1 : 0;
    return n;
  }
};

// The sizes are chosen one after another on the same form, so every step starts from the records
// of the one before: up to seven, down to five, up to six, down to four. Added positions get the
// record "Empty position", and removed ones lose theirs.
TEST_F(Objectives, NosepieceSizesFitThePositionsAndTheirFirmwareParameters) {
  Start(kOneObjective);
  EXPECT_EQ(f().Combo("ComboObjRevolvers").Text(), "Motorized 6x");
  EXPECT_EQ(VisiblePositions(), 6);
  EXPECT_EQ(f().Caption("LPosObj0").Caption(), "Plan 10x/0.3");
  EXPECT_EQ(f().Caption("LPosObj1").Caption(), "");  // no record
  struct Case {
    const char* nosepiece;
    const char* positions;
    const char* parameters;
    const char* summary;
    int shown;
  };
  for (const Case& c : {
           // Seven positions need both parameter groups, five need neither, and six need just the
           // first, "+++---". The manual nosepiece with four positions is also expected with
           // "+++---".
           Case{"Motorized 7x",
                "1:Plan 10x/0.3 2:Empty position 3:Empty position 4:Empty position 5:Empty position "
                "6:Empty position 7:Empty position",
                "++++++", "Seven-position nosepiece", 7},
           Case{"Motorized 5x", "1:Plan 10x/0.3 2:Empty position 3:Empty position 4:Empty position 5:Empty position",
                "------", "Five-position nosepiece", 5},
           Case{"Motorized 6x",
                "1:Plan 10x/0.3 2:Empty position 3:Empty position 4:Empty position 5:Empty position "
                "6:Empty position",
                "+++---", "Six-position nosepiece", 6},
           Case{"Manual 4x", "1:Plan 10x/0.3 2:Empty position 3:Empty position 4:Empty position", "+++---",
                "Four-position manual nosepiece", 4}}) {
    Choose("ComboObjRevolvers", c.nosepiece);
    EXPECT_EQ(Positions(), c.positions) << c.nosepiece;
    EXPECT_EQ(Parameters(), c.parameters) << c.nosepiece;
    EXPECT_EQ(Field("Available Revolvers", "OBJREV", "Summary"), c.summary) << c.nosepiece;
    EXPECT_EQ(f().Combo("ComboObjRevolvers").Text(), c.nosepiece);
    EXPECT_EQ(VisiblePositions(), c.shown) << c.nosepiece;
    EXPECT_TRUE(f().HandlersActive);
  }
  EXPECT_EQ(f().Caption("LPosObj3").Caption(), "Empty position");
}

// The records are inserted as 6, 2, 5, 3, 4. Cutting the last two rows of the table would lose
// positions 3 and 4, whereas positions 5 and 6 are the ones that must go.
TEST_F(Objectives, TrimmingRemovesTheHighestPositionsWhateverTheTableOrder) {
  Start(std::string(kOneObjective) +
        "INSERT INTO [Available Objective Lenses] VALUES ('Six', 'None', ' ', 6, 1, 0.1, 0, 0);"
        "INSERT INTO [Available Objective Lenses] VALUES ('Two', 'None', ' ', 2, 1, 0.1, 0, 0);"
        "INSERT INTO [Available Objective Lenses] VALUES ('Five', 'None', ' ', 5, 1, 0.1, 0, 0);"
        "INSERT INTO [Available Objective Lenses] VALUES ('Three', 'None', ' ', 3, 1, 0.1, 0, 0);"
        "INSERT INTO [Available Objective Lenses] VALUES ('Four', 'None', ' ', 4, 1, 0.1, 0, 0);");
  Choose("ComboObjRevolvers", "Manual 4x");
  EXPECT_EQ(Positions(), "1:Plan 10x/0.3 2:Two 3:Three 4:Four");
}

TEST_F(Objectives, AnUnknownNosepieceShowsTheFirstEntryAndNoPositions) {
  Start("UPDATE [Available Revolvers] SET [ID Potential] = 'Revolver 6 old';");  // not offered by the query
  // The combo falls back to its first entry for display, but the stored nosepiece must not be
  // overwritten by that fallback.
  EXPECT_EQ(f().Combo("ComboObjRevolvers").ListIndex(), 0);
  EXPECT_EQ(VisiblePositions(), 0);
  EXPECT_EQ(Field("Available Revolvers", "OBJREV", "ID Potential"), "Revolver 6 old");
}

// The chosen objective's catalogue data is copied into the position's record, and it is added to
// the favourites once. The test then repeats the choice with the display set to catalogue numbers.
TEST_F(Objectives, AnObjectiveIsChosenThroughTheCatalogueAndBecomesAFavourite) {
  Start(kCatalogue);
  {
    // The reply pairs the dialog's result, 1 for accepted, with the entry to pick. The block ends
    // this script before the next one is created.
    tool::DialogScript script({{1, "Plan Oil 63x/1.4 W"}});
    f().Button("CmdPosObj0").Press();
    EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"Objectives"});
  }
  EXPECT_EQ(f().Caption("LPosObj0").Caption(), "Plan Oil 63x/1.4 W");
  EXPECT_EQ(Field("Available Objective Lenses", "Plan Oil 63x/1.4 W", "ID Potential"), "440763");
  EXPECT_EQ(Field("Available Objective Lenses", "Plan Oil 63x/1.4 W", "Magnification"), "63");
  EXPECT_EQ(Field("Available Objective Lenses", "Plan Oil 63x/1.4 W", "Coverglass Thickness"), "0.19");
  EXPECT_EQ(Favourites("440763"), 1);
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Favourite Objective Lenses", "ID Potential", "440763", "Focus Speed")),
            "1");
  // Again: no second favourite.
  {
    tool::DialogScript script({{1, "Plan Oil 63x/1.4 W"}});
    f().Button("CmdPosObj0").Press();
  }
  EXPECT_EQ(Favourites("440763"), 1);
  // Shown by catalogue number.
  f().Option("OptionObjId").Press();
  EXPECT_EQ(f().Caption("LPosObj0").Caption(), "440763");
  {
    // With the number display on, the chooser's entries are numbers as well, so the script picks
    // "440640" and not a name.
    tool::DialogScript script({{1, "440640"}});
    f().Button("CmdPosObj0").Press();
  }
  EXPECT_EQ(f().Caption("LPosObj0").Caption(), "440640");
  // The display choice reloads with handlers on, which applies the nosepiece once more.
  EXPECT_EQ(Positions(), "1:Plan 20x/0.5 2:Empty position 3:Empty position 4:Empty position "
                         "5:Empty position 6:Empty position");
  f().Option("OptionObjname").Press();
  EXPECT_EQ(f().Caption("LPosObj0").Caption(), "Plan 20x/0.5");
}

TEST_F(Objectives, ClosingTheChooserWithoutAChoiceChangesNothing) {
  Start(kCatalogue);
  const auto before = tool::DumpDatabase(*SystemDatabase());
  // A result of 0 stands for closing the chooser without a choice.
  tool::DialogScript script({{0, ""}});
  f().Button("CmdPosObj0").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_EQ(f().Caption("LPosObj0").Caption(), "Plan 10x/0.3");
}

// The chooser is accepted, but position 2 has no record to write to. The action has to be rolled
// back as a whole and reported in one message box.
TEST_F(Objectives, APositionWithoutItsRecordUndoesTheChoice) {
  Start(kCatalogue);
  const auto before = tool::DumpDatabase(*SystemDatabase());
  tool::DialogScript script({{1, "Plan Oil 63x/1.4 W"}});
  f().Button("CmdPosObj1").Press();  // position 2 has no record
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);  // the favourite went with the rest
  EXPECT_EQ(script.Boxes().size(), 1u);
}

// The seven-position choice must survive the stand change, although the new stand stores it under
// its own name, "Revolver 7". Its one objective is then filled up to seven positions.
TEST_F(Objectives, AStandChangeWritesTheNosepieceOfTheNewStand) {
  Start();
  Choose("ComboObjRevolvers", "Motorized 7x");
  // The stand's rows replace the objectives by its own; the nosepiece then fits them to its positions.
  Choose("ComboMicroscops", "Ulvikton 200 M");
  EXPECT_EQ(Field("Available Revolvers", "OBJREV", "ID Potential"), "Revolver 7");
  EXPECT_EQ(Positions(), "1:Plan-Neofluar 40x/1.3 Oil 2:Empty position 3:Empty position 4:Empty position "
                         "5:Empty position 6:Empty position 7:Empty position");
}

}  // namespace
