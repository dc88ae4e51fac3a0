/*
 * Drives the scan head page's filter wheel list, the control that shows the filters on a wheel's
 * positions, the chooser it opens and the dialog that adds a user filter. A test loads the page
 * with Start(), in nearly all cases from the SQL in kWheels, and then presses a position or opens
 * a dialog. These dialogs are modal, so their answers are queued beforehand in a DialogScript, as
 * pairs of a result number and the entry to pick. The outcome is read back through the fixture's
 * helpers, from the database or from the chooser's tree, which keeps its nodes after the dialog
 * has closed.
 */
#include <gtest/gtest.h>

#include "configtool/dialogs/FilterSelection.h"
#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "configtool/testing/DialogScript.h"
#include "platform/win/MessageBox.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// Two emission wheels in use on the scan head (on its node): EF1 with three
// positions (the third without a placement record), EF5 with one; EF2 is off.
constexpr const char* kWheels =
    "DELETE FROM [Available FilterPlacement] WHERE [ID Available] IN ('EF1', 'EF2', 'EF5');"
    "UPDATE [Available Filtersets] SET [Status] = ' ', [Control Position] = 'CANI' "
    "WHERE [ID Available] IN ('EF1', 'EF5', 'HT2');"
    "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 1, 'BP 505-530', 0, 1);"
    "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 2, 'None', 0, 2);"
    "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 4, 'LP 560', 0, 4);"
    "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 5, 'LP 560', -1, 5);"
    "INSERT INTO [Available FilterPlacement] VALUES ('EF5', 1, 'None', 0, 1);"
    "INSERT INTO [Available FilterPlacement] VALUES ('EF2', 1, 'None', 0, 1);"
    "INSERT INTO [Potential Filters] VALUES ('KP 700', NULL, 200, 700, 0, 0.9, '', 'Kvist', 'KP', 'Emission', 'Short pass', 0);"
    "INSERT INTO [Potential Filters] VALUES ('My BP', '9001', 600, 650, 625, 1, ' ', 'Lab', 'BP', 'BP', ' ', -1);"
    "INSERT INTO [Potential Filters] VALUES ('My LP', '9002', 650, 1000, 0, 1, ' ', 'Lab', 'LP', 'LP', ' ', -1);"
    "INSERT INTO [Potential Filters] VALUES ('My FW3', '9003', 0, 0, 0, 1, ' ', 'Lab', 'FW3', 'FW3', ' ', -1);";

class ScanFilterWheel : public tool::LaserPageFixture {
 protected:
  // Hidden labels are skipped, so the length of the result is the number of positions on show. As
  // long as those run from position 1 without a gap, Labels()[1] is position 2.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int p = 1; p <= 8; ++p)
      if (f().UserChangeFilter1().PositionLabel(p).Visible())
        labels.push_back(f().UserChangeFilter1().PositionLabel(p).Caption());
    return labels;
  }
  // Gives "none" in small letters when there is no record, which a test can tell from the
  // catalogue filter called "None". A Null filter id reads as an empty string.
  std::string Placement(const char* wheel, long position) {
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
                 {COleVariant(wheel), COleVariant(position)});
    return records.IsEOF() ? "none" : Tools::NullToEmpty(records.GetFieldValue("ID Potential"));
  }
  // Joins the filter and its type, as in "My LP/LP", so a filter added twice would show as a
  // repeated entry. The query has no ORDER BY: the rows come as the table yields them.
  std::vector<std::string> Favourites() {
    std::vector<std::string> rows;
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, "SELECT * FROM [Favourite Filters]");
    for (; !records.IsEOF(); records.MoveNext())
      rows.push_back(Tools::NullToEmpty(records.GetFieldValue("ID Potential")) + "/" +
                     Tools::NullToEmpty(records.GetFieldValue("Type")));
    return rows;
  }
  // The texts of a group's nodes in the chooser's tree.
  std::vector<std::string> Group(int group) {
    std::vector<std::string> texts;
    const forms::TreeView& tree = f().UserChangeFilter1().Chooser().Tree();
    // The inner Children() gives the group nodes below the root, the outer one the filters below
    // the chosen group. Groups count from 0: favourites, user filters, then the longer list of
    // catalogue filters.
    for (int node : tree.Children(tree.Children(forms::TreeView::kRoot).at(static_cast<size_t>(group))))
      texts.push_back(tree.At(node).text);
    return texts;
  }
};

TEST_F(ScanFilterWheel, TheListHoldsTheHeadsWheelsInUseAndShowsTheFirst) {
  tool::DialogScript script({});
  Start(kWheels);
  forms::ComboBox& wheels = f().Combo("ComboScanFilterWheel");
  // The three are EF1, EF5 and HT2, whose status kWheels sets to a blank. EF2 has a placement
  // record too, but without being in use it stays out of the list.
  ASSERT_EQ(wheels.ListCount(), 3);
  EXPECT_EQ(wheels.List(0), "EF1");
  // The number kept with the entry is a count, not the highest position. EF1 has four records, of
  // which position 5 carries -1 in its fourth value and drops out, leaving 3. The control
  // therefore shows positions 1 to 3, and the record of position 4 has no label on show.
  EXPECT_EQ(wheels.ItemData(0), 3);  // placements included: 1, 2 and 4
  EXPECT_EQ(wheels.List(1), "EF5");
  EXPECT_EQ(wheels.Text(), "EF1");
  UserChangeFilter& control = f().UserChangeFilter1();
  EXPECT_EQ(control.WheelId(), "EF1");
  EXPECT_EQ(control.Types(), (std::vector<std::string>{"BP", "LP", "KP"}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"BP 505-530", "None", "None"}));  // no record of position 3
  EXPECT_FALSE(control.Position(4).Visible());
  EXPECT_TRUE(control.NameOption().Visible());
  const auto boxes = script.Boxes();
  ASSERT_FALSE(boxes.empty());
  // Position 3 is within the count of three but has no record, so it is reported in a box and
  // labelled "None". Boxes() joins the text and the title of a box with a bar.
  EXPECT_EQ(boxes.back(), "EF1 Position 3 no Filter exist in Available FilterPlacement|Setarn");
  // Code numbers instead of names.
  control.CodeOption().Press();
  // The codes tell two kinds of "None" apart: position 2 holds the catalogue filter None, whose
  // code is 0, while position 3 has no record and keeps the word.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1201", "0", "None"}));
}

TEST_F(ScanFilterWheel, NoWheelInUseShowsTheControlWithoutPositions) {
  // Started without kWheels the list is empty, and the control must then hide the choice between
  // names and codes as well as the labels.
  Start();
  EXPECT_EQ(f().Combo("ComboScanFilterWheel").ListCount(), 0);
  EXPECT_EQ(f().UserChangeFilter1().Positions(), 0);
  EXPECT_TRUE(Labels().empty());
  EXPECT_FALSE(f().UserChangeFilter1().NameOption().Visible());
}

TEST_F(ScanFilterWheel, TheWheelsIdChoosesTheKindsThatFit) {
  tool::DialogScript script({});
  Start(kWheels + std::string("UPDATE [Available Filtersets] SET [Status] = ' ', [ID Available] = 'XY9' "
                              "WHERE [ID Available] = 'EF2';"));
  forms::ComboBox& wheels = f().Combo("ComboScanFilterWheel");
  const struct {
    const char* wheel;
    std::vector<std::string> types;
    std::vector<std::string> kinds;
  } cases[] = {{"EF5", {"FW3"}, {"FW3", "LP", "KP"}},
               {"HT2", {"HFT"}, {"HFT", "LP", "KP"}},
               {"XY9", {"HFT"}, {"HFT", "LP", "KP"}},  // fits no row: the control keeps the last wheel
               {"EF1", {"BP", "LP", "KP"}, {"BP", "LP", "KP"}}};
  // The order of the rows matters. XY9 expects the types, kinds and id of HT2 because HT2 is
  // chosen just before it. The closing EF1 row shows that the control follows the list again at
  // the next wheel it knows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wheel);
    ASSERT_TRUE(wheels.SetText(c.wheel));
    EXPECT_EQ(f().UserChangeFilter1().Types(), c.types);
    // The page's kinds are the wheel's own types with LP and KP added where they are missing: HFT
    // becomes HFT, LP, KP, while the three types of EF1 already hold both.
    EXPECT_EQ(f().FilterKinds, c.kinds);
    EXPECT_EQ(f().UserChangeFilter1().WheelId(), std::string(c.wheel) == "XY9" ? "HT2" : c.wheel);
  }
}

TEST_F(ScanFilterWheel, AChosenFilterIsPlacedAndBecomesAFavouriteOnce) {
  // One answer for each of the four presses, in their order: My LP for positions 2 and 4, then
  // None for positions 2 and 1.
  tool::DialogScript script({{1, "My LP"}, {1, "My LP"}, {1, "None"}, {1, "None"}});
  Start(kWheels);
  UserChangeFilter& control = f().UserChangeFilter1();
  control.Position(2).Press();
  EXPECT_EQ(Placement("EF1", 2), "My LP");
  EXPECT_EQ(Labels()[1], "My LP");
  EXPECT_EQ(Favourites(), std::vector<std::string>{"My LP/LP"});
  control.Position(4).Press();  // chosen again: no second favourite
  EXPECT_EQ(Favourites(), std::vector<std::string>{"My LP/LP"});
  control.Position(2).Press();
  control.Position(1).Press();
  // None becomes a favourite like another filter, with None as its type, and its second use on
  // position 1 adds no row either.
  EXPECT_EQ(Favourites(), (std::vector<std::string>{"My LP/LP", "None/None"}));
  EXPECT_EQ(Placement("EF1", 1), "None");
  EXPECT_EQ(script.Dialogs(), (std::vector<std::string>{"Filters", "Filters", "Filters", "Filters"}));
}

TEST_F(ScanFilterWheel, TheChooserListsWhatFitsTheWheel) {
  tool::DialogScript script({{1, ""}, {1, ""}});
  // Places a user filter on position 1, because such a filter is listed in the user group and
  // again in the third group. That makes it matter which of its two nodes gets selected.
  Start(kWheels + std::string("UPDATE [Available FilterPlacement] SET [ID Potential] = 'My BP' "
                              "WHERE [ID Available] = 'EF1' AND [Position] = 1;"));
  UserChangeFilter& control = f().UserChangeFilter1();
  control.Position(1).Press();
  const forms::TreeView& tree = control.Chooser().Tree();
  ASSERT_EQ(tree.Children(forms::TreeView::kRoot).size(), 3u);
  EXPECT_EQ(tree.At(0).text, "Favourite Filters for EF1");
  EXPECT_TRUE(Group(0).empty());
  // My FW3 is a user filter too, but its type is not among BP, LP and KP, so it is left out here
  // and in the third group.
  EXPECT_EQ(Group(1), (std::vector<std::string>{"My BP", "My LP"}));
  EXPECT_EQ(Group(2), (std::vector<std::string>{"None", "BP 505-530", "LP 560", "BP 575-640", "KP 700", "My BP",
                                               "My LP"}));
  // The position's filter is selected in its first group and that group opened.
  ASSERT_GE(tree.Selected(), 0);
  EXPECT_EQ(tree.At(tree.Selected()).text, "My BP");
  EXPECT_TRUE(tree.At(tree.At(tree.Selected()).parent).expanded);
  EXPECT_EQ(tree.At(tree.At(tree.Selected()).parent).image, "open");
  EXPECT_EQ(tree.At(0).image, "closed");
  EXPECT_EQ(tree.FocusRequests(), 1);  // and the tree takes the keyboard
  // The same tree as above, this time not const, because SetExpanded() changes it. The folder
  // image has to follow the node in both directions.
  forms::TreeView& shown = control.Chooser().Tree();
  shown.SetExpanded(0, true);
  EXPECT_EQ(shown.At(0).image, "open");
  shown.SetExpanded(0, false);
  EXPECT_EQ(shown.At(0).image, "closed");
  // All filters, of every type, in the third group.
  control.Chooser().Get<forms::CheckBox>("CheckViewAll").Press();
  EXPECT_EQ(Group(2).size(), 12u);  // with the two NDD filters of the catalogue
  // After the switch to code numbers the chooser is opened again, and its user group then lists
  // 9001 and 9002, the codes of My BP and My LP.
  control.CodeOption().Press();
  control.Position(1).Press();
  EXPECT_EQ(Group(1), (std::vector<std::string>{"9001", "9002"}));
  EXPECT_EQ(Placement("EF1", 1), "My BP");
}

TEST_F(ScanFilterWheel, RemovingAsksFirstAndKeepsAFilterAWheelHolds) {
  // This placement on EF2 is what protects My BP from removal, although EF2 is not in use. My LP
  // is on no wheel and can go.
  Start(kWheels + std::string("INSERT INTO [Available FilterPlacement] VALUES ('EF2', 2, 'My BP', 0, 2);"));
  UserChangeFilter& control = f().UserChangeFilter1();
  control.Choose(2, "EF1", 3, {"BP", "LP", "KP"});  // both positions placed: the control asks nothing itself
  {
    // Remove "My LP" from the user filters: No, then Yes; then close.
    tool::DialogScript script({{2, "My LP"}, {2, "My LP"}, {2, "My BP"}, {1, ""}}, {IDNO, IDYES});
    // This single press runs through the whole script: result 2 asks for a removal and leaves the
    // chooser open, result 1 closes it. The No to the first question keeps My LP in the catalogue
    // for the second one.
    control.Position(2).Press();
    std::vector<std::string> boxes;  // the chooser's own, not the control's missing-placement notes
    for (const std::string& box : script.Boxes())
      if (box.find("|Filters") != std::string::npos) boxes.push_back(box);
    // Two questions about My LP and one refusal for My BP. The refusal comes in place of a
    // question, so the two queued answers are enough.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Remove the filter My LP from the catalogue ?|Filters");
    EXPECT_EQ(boxes[2], "The filter My BP is placed on a filter wheel and cannot be removed.|Filters");
  }
  EXPECT_FALSE(Tools::RecordExists(*SystemDatabase(), "Potential Filters", "ID Potential", "My LP"));
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Filters", "ID Potential", "My BP"));
  EXPECT_EQ(Placement("EF1", 2), "My BP");  // the last filter clicked is placed
  // My LP has left the tree as well as the table.
  EXPECT_EQ(Group(1), std::vector<std::string>{"My BP"});
}

// Adds access to the dialog for new filters, which a test can open directly with ShowModal()
// instead of going through the chooser.
class AddUserFilter : public ScanFilterWheel {
 protected:
  // Returns the same dialog object at each call, so text put into its boxes before ShowModal() is
  // still there when the dialog reads them.
  FormAddUserFilter& Dialog() { return f().UserChangeFilter1().Chooser().AddUserFilter(); }
  // "field=value;" of a catalogue filter.
  std::string Filter(const std::string& id) {
    // An unknown id gives "none". Otherwise a Null field still leaves its place before the
    // semicolon, so the fields can be compared by position.
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, "SELECT * FROM [Potential Filters] WHERE [ID Potential] = ?", {COleVariant(id)});
    if (records.IsEOF()) return "none";
    std::string text;
    for (const char* field : {"Kvist Code No", "Lower Wavelength", "Upper Wavelength", "Center Wavelength",
                              "Average Transmission", "Opaque for", "Producer", "Type", "Spectral Type", "Summary",
                              "Customer Added"})
      text += Tools::NullToEmpty(records.GetFieldValue(field)) + ";";
    return text;
  }
  // Boxes not named here, such as EUpper and EProducer, keep what they hold. Leaving out the lower
  // wavelength clears its box, so nothing is carried over from an earlier case.
  void Fill(const char* name, const char* series, const char* cutOff, const char* lower = "") {
    Dialog().Box("EName").SetText(name);
    Dialog().Box("ESeries").SetText(series);
    Dialog().Box("ECutOff").SetText(cutOff);
    Dialog().Box("ELower").SetText(lower);
  }
};

TEST_F(AddUserFilter, TheCutOffReplacesTheWavelengthOfItsKind) {
  Start(kWheels);
  struct Case {
    const char* name;
    const char* spectral;
    const char* cutOff;
    const char* stored;
  };
  // The filter type stays at the wheel's preset: no types, so the empty entry.
  const Case cases[] = {{"Short 560", "KP", "560", "77;200;560;0;1; ;Gorm Kvist Pelm GmbH;;KP; ;-1;"},
                        {"Long 505", "LP", "505", "77;505;1000;0;1; ;Gorm Kvist Pelm GmbH;;LP; ;-1;"},
                        {"Notch 633", "NFT", "633", "77;480;0;633;1; ;Gorm Kvist Pelm GmbH;;NFT; ;-1;"},
                        {"Band 480", "BP", "633", "77;480;0;0;1; ;Gorm Kvist Pelm GmbH;;BP; ;-1;"}};
  // Each case types 480 as the lower wavelength. KP stores its cut-off 560 as the upper limit,
  // with 200 below it. LP stores 505 in place of the 480. NFT keeps the 480 and stores 633 as the
  // centre. BP makes no use of a cut-off: its 633 is dropped and the 480 stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.name, "77", c.cutOff, "480");
    // Result 1 picks the spectral type and adds the filter, result 3 closes the dialog.
    tool::DialogScript script({{1, c.spectral}, {3, ""}});
    Dialog().ShowModal();
    EXPECT_EQ(Filter(c.name), c.stored);
  }
}

TEST_F(AddUserFilter, BadBoxesAreRefusedWithAMessageAndNothingAdded) {
  Start(kWheels);
  struct Case {
    const char* name;
    const char* series;
    const char* lower;
    const char* message;
  };
  // Each row has one bad value, so the message can be traced to it: no series, a name of two
  // blanks, a letter O inside "5O0", and a name that kWheels has already put into the catalogue.
  const Case cases[] = {{"New 1", "", "500", "Series number must not be empty !|Add New Filter"},
                        {"  ", "12", "500", "Filter name must not be empty !|Add New Filter"},
                        {"New 2", "12", "5O0", "\"5O0\" is not a wavelength !|Add New Filter"},
                        {"My BP", "12", "500", "Filter already existing!|Add New Filter"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Compares the whole table, so that a changed row fails the test as well as an added one.
    const auto before = tool::DumpDatabase(*SystemDatabase())["table Potential Filters"];
    Fill(c.name, c.series, "", c.lower);
    tool::DialogScript script({{1, "BP"}, {3, ""}});
    Dialog().ShowModal();
    EXPECT_EQ(script.Boxes(), std::vector<std::string>{c.message});
    EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["table Potential Filters"], before);
  }
}

TEST_F(AddUserFilter, TheListsArePresetFromTheWheelAndLastValuesFillTheBoxes) {
  Start(kWheels);
  const std::pair<const char*, const char*> presets[] = {{"FW1", "FW1"}, {"FW3", "KP"}, {"BP", ""}};
  for (const auto& [type, preset] : presets) {
    SCOPED_TRACE(type);
    // The dialog takes the wheel's types from this shared selection. Setting them here tries
    // several kinds of wheel while EF1 stays chosen on the form. The preset need not equal the
    // type: FW3 gives KP, and BP gives none.
    CurrentFilterSelection().types = {type};
    tool::DialogScript script({{3, ""}});
    Dialog().ShowModal();
    // Opened a second time because the lists must not grow: entries appended again would double
    // the 12 and the 14.
    Dialog().ShowModal();
    EXPECT_EQ(Dialog().SpectralType().ListCount(), 12);
    EXPECT_EQ(Dialog().FilterType().ListCount(), 14);
    EXPECT_EQ(Dialog().SpectralType().Text(), preset);
    EXPECT_EQ(Dialog().FilterType().Text(), preset);
  }
  CurrentFilterSelection().position = 1;
  // Names the filter whose values are wanted. Result 2 in the script below then copies them into
  // the boxes.
  CurrentFilterSelection().Current() = "My LP";
  tool::DialogScript script({{2, ""}, {3, ""}});
  Dialog().ShowModal();
  EXPECT_EQ(Dialog().Box("EName").Text(), "My LP");
  EXPECT_EQ(Dialog().Box("ESeries").Text(), "9002");
  EXPECT_EQ(Dialog().Box("ECutOff").Text(), "650");  // a long pass cuts off at its lower wavelength
  EXPECT_EQ(Dialog().Box("EUpper").Text(), "1000");
  EXPECT_EQ(Dialog().Box("EProducer").Text(), "Lab");
  EXPECT_EQ(Dialog().SpectralType().Text(), "LP");
  EXPECT_EQ(Dialog().FilterType().Text(), "LP");
}

TEST_F(AddUserFilter, TheChooserOpensItFromTheUserGroup) {
  Start(kWheels);
  UserChangeFilter& control = f().UserChangeFilter1();
  control.Choose(2, "EF1", 3, {"BP", "LP", "KP"});
  Dialog().Box("EName").SetText("Lab BP 600");
  Dialog().Box("ESeries").SetText("31");
  // Click the user group, press "Add" (apply, close), then close the chooser.
  tool::DialogScript script({{3, FormFilters::kUserGroup}, {1, ""}, {3, ""}, {1, ""}});
  control.Position(1).Press();
  // One entry for each answer. The add dialog runs while the chooser is still open, so its two
  // answers, add and close, stand between the chooser's own.
  EXPECT_EQ(script.Dialogs(), (std::vector<std::string>{"Filters", "Add New Filter", "Add New Filter", "Filters"}));
  EXPECT_NE(Filter("Lab BP 600"), "none");
}

TEST_F(ScanFilterWheel, ThePositionsFiltersAreShownBoldCentredAndBoxed) {
  tool::DialogScript script({});
  Start(kWheels);
  UserChangeFilter& control = f().UserChangeFilter1();
  // Covers all eight labels, including 4 to 8, which EF1 leaves hidden.
  for (int p = 1; p <= 8; ++p) {
    const forms::Label& label = control.PositionLabel(p);
    EXPECT_TRUE(label.Bold()) << p;
    EXPECT_TRUE(label.Centred()) << p;
    EXPECT_TRUE(label.Bordered()) << p;
  }
  EXPECT_EQ(Labels(), (std::vector<std::string>{"BP 505-530", "None", "None"}));
}

TEST_F(ScanFilterWheel, ChooseShowsOnlyThePositionsOfTheWheel) {
  tool::DialogScript script({});
  Start(kWheels);
  UserChangeFilter& control = f().UserChangeFilter1();
  // Calling Choose() directly bypasses the wheel list and allows counts at the limits: 1 shows one
  // label, 12 is cut to the eight positions the control has, and 0 hides the positions together
  // with the option for codes.
  control.Choose(1, "EF5", 1, {"FW3"});
  EXPECT_EQ(Labels(), std::vector<std::string>{"None"});
  control.Choose(12, "EF5", 1, {"FW3"});
  EXPECT_EQ(control.Positions(), 8);
  control.Choose(0, "", 3, {"BP", "LP", "KP"});
  for (int p = 1; p <= 8; ++p) EXPECT_FALSE(control.Position(p).Visible()) << p;
  EXPECT_FALSE(control.CodeOption().Visible());
}

}  // namespace
