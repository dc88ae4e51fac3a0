/*
 * Tests the objective chooser and its "Add New Objective" dialog against a small database built
 * for each test that needs one. The fixture opens that database, installs it as the system
 * database and resets the shared objective selection; the dialogs then read and write through
 * these two. Tests set the selection or fill boxes first, then build the tree or run a dialog
 * modally under a DialogScript, which supplies the steps and records the message boxes. Results
 * are checked both in the controls and in the tables. Open has to come before anything that reads
 * the catalogue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/dialogs/FormObjectives.h"
#include "configtool/dialogs/ObjectiveSelection.h"
#include "configtool/forms/FormWindow.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

using yrel::setarn::CurrentObjectiveSelection;
using yrel::setarn::FormObjectives;
using yrel::setarn::testing::DialogScript;
namespace Tools = yrel::setarn::Tools;

// The dialog is a member and so exists before any database does; it sees the catalogue only when a
// test calls Open and then builds the tree or shows the dialog.
class ObjectiveDialogs : public ::testing::Test {
 protected:
  // Fills the catalogue with two plain objectives, two customer-added ones and 'None'. U00 and
  // 'None' share the summary 'Empty position', so a shown name alone does not identify an
  // objective. U20 is also on the nosepiece, which the removal test relies on. Without favourites
  // that table is left out altogether, not just left empty.
  void Open(bool favourites = true) {
    path_ = yrel::dao::testing::NewTestDatabasePath("objectives");
    std::string script =
        "CREATE TABLE [Potential Objective Lenses] ([ID Potential] TEXT(50), [Producer] TEXT(50), [Summary] TEXT(255), "
        "[Magnification] DOUBLE, [Numerical Aperture] DOUBLE, [Immersion Medium Refractive Index] DOUBLE, "
        "[UVFitness] LONG, [ScanFitness] LONG, [Customer Added] YESNO, [Coverglass Thickness Maximum] DOUBLE);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('440640', 'Kvist', 'Plan 40x', 40, 1.3, 1.518, 1, 1, 0, 0.17);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('440762', 'Kvist', 'Plan 63x', 63, 1.4, 1.518, 1, 1, 0, 0.17);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('U20', 'Other', 'My 20x', 20, 0.5, 1, 0, 1, -1, 0.17);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('U00', 'Other', 'Empty position', 1, 0.1, 1, 0, 0, -1, 0);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('None', 'Kvist', 'Empty position', 1, 0.1, 1, 0, 0, 0, 0);"
        "CREATE TABLE [Available Objective Lenses] ([ID Available] TEXT(50), [ID Potential] TEXT(50), "
        "[Revolver Position] LONG);"
        "INSERT INTO [Available Objective Lenses] VALUES ('My 20x', 'U20', 1);";
    if (favourites)
      script +=
          "CREATE TABLE [Favourite Objective Lenses] ([ID Potential] TEXT(50), [Focus Speed] LONG);"
          "INSERT INTO [Favourite Objective Lenses] VALUES ('440640', 1);"
          "INSERT INTO [Favourite Objective Lenses] VALUES ('None', 1);";
    yrel::dao::testing::BuildDatabase(path_, script);
    database_.Open(path_.c_str());
    yrel::setarn::SetSystemDatabase(&database_);
    // Puts the selection back to its defaults, so a test has to set showNames or selected after
    // Open, not before it.
    CurrentObjectiveSelection() = {};
  }
  void TearDown() override {
    yrel::setarn::SetSystemDatabase(nullptr);
    yrel::platform::ClearUiScript();
    CurrentObjectiveSelection() = {};
  }
  // "group: child child" lines of the tree.
  std::vector<std::string> Groups() const {
    // Groups and children keep the tree's order. A group without children gives its name and colon
    // alone, as in "Favourite Objectives:".
    std::vector<std::string> groups;
    const auto& tree = dialog_.Tree();
    for (int group : tree.Children(yrel::setarn::forms::TreeView::kRoot)) {
      std::string line = tree.At(group).text + ":";
      for (int child : tree.Children(group)) line += " " + tree.At(child).text;
      groups.push_back(line);
    }
    return groups;
  }
  // Steps through the whole recordset, because a DAO record count covers only the records visited
  // so far. The name goes into the SQL between brackets, which lets it contain spaces.
  int Count(const char* table) {
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, (std::string("SELECT * FROM [") + table + "]").c_str());
    int n = 0;
    for (; !records.IsEOF(); records.MoveNext()) ++n;
    return n;
  }
  bool RemoveEnabled() const { return dialog_.Get<yrel::setarn::forms::CommandButton>("CmdRemove").Enabled(); }
  bool AddEnabled() const { return dialog_.Get<yrel::setarn::forms::CommandButton>("CmdAdd").Enabled(); }

  std::string path_;
  CDaoDatabase database_;
  FormObjectives dialog_;
};

// Runs twice: first on a database without a favourites table, which building the tree has to
// create, then on one with favourites, shown by ID.
TEST_F(ObjectiveDialogs, TheTreeShowsNamesOrIdsAndCreatesTheFavouritesTable) {
  Open(false);
  dialog_.BuildTree();
  EXPECT_TRUE(Tools::TableExists(database_, "Favourite Objective Lenses"));
  EXPECT_EQ(Groups(), (std::vector<std::string>{"Favourite Objectives:", "User Defined Objectives: My 20x Empty position",
                                                "Potential Objectives: Plan 40x Plan 63x Empty position"}));
  // The pointer is withdrawn before the database closes, so nothing can reach a closed database
  // through it. Open then builds a second file under a new path.
  yrel::setarn::SetSystemDatabase(nullptr);
  database_.Close();
  Open();
  CurrentObjectiveSelection().showNames = false;
  dialog_.BuildTree();
  EXPECT_EQ(Groups(), (std::vector<std::string>{"Favourite Objectives: 440640 None", "User Defined Objectives: U20 U00",
                                                "Potential Objectives: 440640 440762 None"}));
  // The tag holds the text that is not shown: with IDs in the tree, the node U20 carries its name.
  EXPECT_EQ(dialog_.Tree().At(dialog_.FindNode("U20")).tag, "My 20x");
}

TEST_F(ObjectiveDialogs, ThePositionsObjectiveIsSelectedInItsGroup) {
  Open();
  // The selection is matched here by the shown name. Each build empties it, so it has to be set
  // again before the next build.
  CurrentObjectiveSelection().selected = "My 20x";
  dialog_.BuildTree();
  const auto& tree = dialog_.Tree();
  ASSERT_GE(tree.Selected(), 0);
  EXPECT_EQ(tree.At(tree.Selected()).text, "My 20x");
  EXPECT_EQ(tree.At(tree.At(tree.Selected()).parent).text, "User Defined Objectives");
  EXPECT_TRUE(tree.At(tree.At(tree.Selected()).parent).expanded);
  EXPECT_EQ(tree.At(tree.At(tree.Selected()).parent).image, "open");
  EXPECT_EQ(CurrentObjectiveSelection().selected, "");  // emptied at the end of each build
  // A favourite wins over the catalogue.
  CurrentObjectiveSelection().selected = "Plan 40x";
  // 'Plan 40x' now stands in two groups, as favourite 440640 and in the catalogue, and the node
  // under the favourites is the one selected.
  dialog_.BuildTree();
  EXPECT_EQ(tree.At(tree.At(tree.Selected()).parent).text, "Favourite Objectives");
}

TEST_F(ObjectiveDialogs, ClickingANodeChoosesItAndTellsWhatMayBeRemoved) {
  Open();
  dialog_.BuildTree();
  auto& tree = dialog_.Tree();
  // One node to click, with the state of the remove button and the ID expected afterwards.
  struct Case {
    const char* group;
    const char* text;
    bool removable;
    const char* selected;
  };
  // 'Empty position' occurs in every group: as a favourite it is 'None' and cannot be removed,
  // while under the user-defined objectives it is U00 and can be. Catalogue entries that the
  // customer did not add cannot be removed either.
  for (const Case& c : {Case{"Favourite Objectives", "Plan 40x", true, "440640"},
                        Case{"Favourite Objectives", "Empty position", false, "None"},
                        Case{"User Defined Objectives", "Empty position", true, "U00"},
                        Case{"Potential Objectives", "Plan 63x", false, "440762"}}) {
    // The node is looked up by group and text together, since the text alone would be ambiguous.
    int node = -1;
    for (int group : tree.Children(yrel::setarn::forms::TreeView::kRoot))
      if (tree.At(group).text == c.group)
        for (int child : tree.Children(group))
          if (tree.At(child).text == c.text) node = child;
    ASSERT_GE(node, 0) << c.text;
    tree.ClickNode(node);
    EXPECT_EQ(RemoveEnabled(), c.removable) << c.group << " " << c.text;
    // A click stores the ID even though the tree shows names: 'Plan 63x' gives 440762.
    EXPECT_EQ(CurrentObjectiveSelection().selected, c.selected) << c.group << " " << c.text;
  }
  for (int group : tree.Children(yrel::setarn::forms::TreeView::kRoot)) {
    tree.ClickNode(group);
    // Of the group headings, only the user-defined one allows adding, and no heading can be
    // removed.
    EXPECT_EQ(AddEnabled(), tree.At(group).text == "User Defined Objectives");
    EXPECT_FALSE(RemoveEnabled());
  }
}

TEST_F(ObjectiveDialogs, RemoveAsksAndKeepsAnObjectiveTheNosepieceHolds) {
  Open();
  // A favourite: asked, then removed from the favourites only.
  {
    // The second list answers the question box. IDNO leaves both favourites in place; the same
    // steps with IDYES below take one away.
    DialogScript script({{2, "Plan 40x"}, {1, ""}}, {IDNO});
    dialog_.ShowModal();
    EXPECT_EQ(Count("Favourite Objective Lenses"), 2);
    DialogScript yes({{2, "Plan 40x"}, {1, ""}}, {IDYES});
    dialog_.ShowModal();
    EXPECT_EQ(Count("Favourite Objective Lenses"), 1);
    // The catalogue still holds its five objectives, so removing a favourite does not touch the
    // objective itself.
    EXPECT_EQ(Count("Potential Objective Lenses"), 5);
    EXPECT_EQ(yes.Boxes(), std::vector<std::string>{"Remove the objective 440640 from the favourites ?|Objectives"});
  }
  // A user-defined objective on the nosepiece stays; one that is not goes (shown by id here).
  CurrentObjectiveSelection().showNames = false;
  // U20 is refused because [Available Objective Lenses] refers to it, and that box only informs.
  // U00 is not referred to, so it gets the question and goes, leaving 5 - 1 = 4 objectives.
  DialogScript script({{2, "U20"}, {2, "U00"}, {1, ""}}, {IDYES});
  dialog_.ShowModal();
  EXPECT_EQ(script.Boxes(), (std::vector<std::string>{
                                "The objective U20 is placed on the nosepiece and cannot be removed.|Objectives",
                                "Remove the objective U00 from the catalogue ?|Objectives"}));
  EXPECT_TRUE(Tools::RecordExists(database_, "Potential Objective Lenses", "ID Potential", "U20"));
  EXPECT_FALSE(Tools::RecordExists(database_, "Potential Objective Lenses", "ID Potential", "U00"));
  EXPECT_EQ(Count("Potential Objective Lenses"), 4);
}

TEST_F(ObjectiveDialogs, AddingAUserObjectiveChecksItsBoxes) {
  Open();
  auto& add = dialog_.AddUserObjective();
  struct Case {
    const char* id;
    const char* magnification;
    const char* aperture;
    const char* message;  // "" when added
  };
  // An ID longer than its field is refused by name, with its limit.
  const std::string longId(300, 'A');
  // Numbers are read from the front: "40x" counts as 40 and " 0.75" as 0.75, but "x40" and an
  // empty text are refused. The last case is accepted although U20 exists, so the check for
  // duplicates tells upper from lower case.
  const Case cases[] = {{"", "40x", "1", "Objective ID must not be empty !"},
                        {longId.c_str(), "40x", "1",
                         "The objective ID has 300 characters; the database takes at most 50. Nothing was added."},
                        {"U40", "x40", "1", "\"x40\" is not a number !"},
                        {"U40", "40x", "", "\"\" is not a number !"},
                        {"U20", "40", "1", "Objective already existing!"},
                        {"u20", "40x", " 0.75", ""}};
  for (const Case& c : cases) {
    // These boxes are filled before the dialog runs and keep their texts through ShowModal; only
    // the ID comes from the script.
    add.Box("EMagnification").SetText(c.magnification);
    add.Box("EAperture").SetText(c.aperture);
    add.List("ComboUVFitness").SetText("364 nm");
    DialogScript script({{1, c.id}, {2, ""}});
    const int before = Count("Potential Objective Lenses");
    add.ShowModal();
    const auto boxes = script.Boxes();
    if (*c.message) {
      // Boxes() joins the message and the title of each box with "|", so this compares both at
      // once.
      EXPECT_EQ(boxes, std::vector<std::string>{std::string(c.message) + "|Add New Objective"}) << c.id;
      EXPECT_EQ(Count("Potential Objective Lenses"), before) << c.id;
    } else {
      EXPECT_TRUE(boxes.empty()) << c.id;
      EXPECT_EQ(Count("Potential Objective Lenses"), before + 1);
    }
  }
  // Reads back the new row. U20 has magnification 20 and another producer, so the values below
  // also show that the lookup found u20 and not U20.
  const auto field = [](const char* name) {
    return Tools::NullToEmpty(Tools::LookupField("Potential Objective Lenses", "ID Potential", "u20", name));
  };
  EXPECT_EQ(field("Magnification"), "40");
  EXPECT_EQ(field("Numerical Aperture"), "0.75");
  // The text "364 nm" chosen above is stored as 2. The scan fitness was left at its default "Yes",
  // which is stored as 1.
  EXPECT_EQ(field("UVFitness"), "2");
  EXPECT_EQ(field("ScanFitness"), "1");
  EXPECT_EQ(field("Producer"), "Gorm Kvist Pelm GmbH");
  EXPECT_EQ(field("Summary"), "New Objective");
  EXPECT_TRUE(Tools::IsTrue(Tools::LookupField("Potential Objective Lenses", "ID Potential", "u20", "Customer Added")));
  // Another producer only with "Non Kvist".
  add.Get<yrel::setarn::forms::CheckBox>("CheckNonKvist").Press();
  EXPECT_TRUE(add.Box("EProducer").Enabled());
  add.Box("EProducer").SetText("Other");
  // The second press clears the check, which discards "Other", restores the default producer and
  // locks the box again.
  add.Get<yrel::setarn::forms::CheckBox>("CheckNonKvist").Press();
  EXPECT_EQ(add.Box("EProducer").Text(), "Gorm Kvist Pelm GmbH");
  EXPECT_FALSE(add.Box("EProducer").Enabled());
}

// Each box of "Add New Objective" stands beside its label with its default.
TEST_F(ObjectiveDialogs, TheNewObjectivesBoxesCarryTheirLabelsAndDefaults) {
  const auto& add = dialog_.AddUserObjective();
  struct Case {
    const char *field, *label, *text;
  };
  for (const Case& c : {Case{"EProducer", "Producer .........................................", "Gorm Kvist Pelm GmbH"},
                        Case{"EName", "Objective Name ..............................", "New Objective"},
                        Case{"EId", "Objective ID ....................................", ""},
                        Case{"EMagnification", "Magnification ...................................", "1"},
                        Case{"EAperture", "Aperture ...........................................", "1"},
                        Case{"EImmersion", "Immersion Medium Refractive Index", "1"},
                        Case{"EWorkingDistance", "Working Distanze [mm] ....................", "0.1"},
                        Case{"ComboUVFitness", "UV Fitness .......................................", "Full"},
                        Case{"ComboScanFitness", "Scan Fitness ....................................", "Yes"}}) {
    EXPECT_EQ(add.Get<yrel::setarn::forms::Label>(std::string("Label") + c.field).Caption(), c.label) << c.field;
    // rfind with position 0 matches only at the start, so this asks whether the name begins with
    // "Combo". Those fields are lists and the others text boxes, and each kind has its own
    // accessor.
    const std::string text = std::string(c.field).rfind("Combo", 0) == 0 ? add.List(c.field).Text() : add.Box(c.field).Text();
    EXPECT_EQ(text, c.text) << c.field;
  }
  EXPECT_FALSE(add.Box("EProducer").Enabled());
  EXPECT_EQ(add.Get<yrel::setarn::forms::CheckBox>("CheckNonKvist").Caption(), "Non Kvist");
  EXPECT_FALSE(add.Get<yrel::setarn::forms::CheckBox>("CheckNonKvist").Checked());
}

// Values no objective has are refused with what rules them out, and nothing
// is added; an objective that can be is added with its working distance
// (mm, the catalogue's "Free Working Distance") and the dialog says so.
TEST_F(ObjectiveDialogs, ImpossibleValuesAreRefusedAndAnAddedObjectiveIsNamed) {
  Open();
  // The table made by Open lacks this column, so it has to be added after Open and before the
  // dialog stores a working distance.
  database_.Execute("ALTER TABLE [Potential Objective Lenses] ADD COLUMN [Free Working Distance] DOUBLE");
  auto& add = dialog_.AddUserObjective();
  // Each refused row breaks one rule and keeps the other values plausible, so its message can come
  // from that rule only. An aperture of 1.4 is refused at index 1.33 but accepted at 1.518. Range
  // messages print the number as parsed, so "5.0" appears as 5, while text that is no number is
  // quoted as typed.
  struct Case {
    const char *magnification, *aperture, *immersion, *distance;
    const char* message;  // "" when added
  } cases[] = {
      {"40", "5.0", "1.33", "0.1",
       "The aperture 5 is above the immersion medium's refractive index 1.33: no objective has it ! Nothing was added."},
      {"40", "1.4", "1.33", "0.1",
       "The aperture 1.4 is above the immersion medium's refractive index 1.33: no objective has it ! Nothing was added."},
      {"0", "0.5", "1", "0.1", "The magnification 0 is not above 0 ! Nothing was added."},
      {"40", "0.5", "0.9", "0.1", "The immersion medium's refractive index 0.9 is below 1 (vacuum) ! Nothing was added."},
      {"40", "0", "1", "0.1", "The aperture 0 is not above 0 ! Nothing was added."},
      {"40", "0.5", "1", "-2", "The working distance -2 mm is below 0 ! Nothing was added."},
      {"40", "0.5", "1", "abc", "\"abc\" is not a number !"},
      {"63", "1.4", "1.518", "0.19", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.aperture) + " at " + c.immersion);
    add.Box("EMagnification").SetText(c.magnification);
    add.Box("EAperture").SetText(c.aperture);
    add.Box("EImmersion").SetText(c.immersion);
    add.Box("EWorkingDistance").SetText(c.distance);
    // Every case uses the same ID. That works because refused cases store nothing and the accepted
    // one comes last; a case after it would meet an existing U63.
    DialogScript script({{1, "U63"}, {2, ""}});
    const int before = Count("Potential Objective Lenses");
    add.ShowModal();
    const auto boxes = script.Boxes();
    // The result label is read after the dialog has closed. It stays empty after a refusal, so
    // only a real addition is announced.
    const std::string said = add.Get<yrel::setarn::forms::Label>("LResult").Caption();
    if (*c.message) {
      EXPECT_EQ(boxes, std::vector<std::string>{std::string(c.message) + "|Add New Objective"});
      EXPECT_EQ(Count("Potential Objective Lenses"), before);
      EXPECT_EQ(said, "");
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Count("Potential Objective Lenses"), before + 1);
      EXPECT_EQ(said, "The objective U63 was added to the User Defined Objectives.");
    }
  }
  const auto field = [](const char* name) {
    return Tools::NullToEmpty(Tools::LookupField("Potential Objective Lenses", "ID Potential", "U63", name));
  };
  EXPECT_EQ(field("Free Working Distance"), "0.19");
  EXPECT_EQ(field("Numerical Aperture"), "1.4");
  EXPECT_EQ(field("Immersion Medium Refractive Index"), "1.518");
}

// Opened from a position that shows an objective, the chooser hands the
// keyboard to the tree, so that the arrow keys move from that objective at
// once; opened from an empty position it leaves the focus where it was.
TEST_F(ObjectiveDialogs, TheTreeTakesTheFocusWhenItSelectsThePositionsObjective) {
  Open();
  // The focus belongs to real windows, so the form needs one here, unlike in the tests that work
  // on the controls alone.
  yrel::setarn::forms::FormWindow window(dialog_, {});
  ShowWindow(window.Window(), SW_SHOW);
  const HWND tree = window.ControlWindow("TreeView1");
  ASSERT_NE(tree, nullptr);
  const HWND close = window.ControlWindow("CmdClose");
  struct Case {
    const char* shown;
    bool focused;
  };
  // A name that matches no node behaves like an empty position: nothing is selected and the focus
  // stays.
  for (const Case& c :
       {Case{"", false}, Case{"My 20x", true}, Case{"Not in the catalogue", false}, Case{"Plan 40x", true}}) {
    // Moves the focus off the tree before each case; otherwise the tree would still hold it from
    // the case before and a false result could not show.
    SetFocus(close);
    CurrentObjectiveSelection().selected = c.shown;
    dialog_.BuildTree();
    // The focus is compared only after the window has been refreshed from the form.
    window.Refresh();
    EXPECT_EQ(GetFocus() == tree, c.focused) << c.shown;
  }
}

}  // namespace
