/*
 * Drives the filter dialog's logic without a window: choices of field, operator, OR and NOT are
 * made first, and a typed value then turns them into a condition. Further tests check which values
 * a field accepts, which buttons are enabled for a selection, and how filters are kept as files in
 * a folder. The fixture gives each test a new folder, so the filter lists start out empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dataserver/databases/imagedb/FilterConditionEditor.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "platform/base/PathLayer.h"

namespace {

namespace fs = std::filesystem;

// Joins the cells of one row with "|" and shows a null cell as nothing, so a row without connector
// and negation starts with "||".
std::string Line(const CTextTable& t, int i) {
  std::string s;
  for (int f = 0; f < kConditionFields; ++f) s += std::string(f ? "|" : "") + (t.GetAt(i, f) ? t.GetAt(i, f) : "");
  return s;
}

class FilterEditorTest : public ImageDatabaseTest {
 protected:
  void SetUp() override {
    ImageDatabaseTest::SetUp();
    static int n = 0;
    folder = "C:\\FILTERS" + std::to_string(++n) + "\\";
    // The editor works with the Windows form of the folder, the standard file functions with the
    // mapped one; both name the same place.
    ASSERT_TRUE(yrel::platform::ToPosixPath(folder.c_str(), posix));
    fs::create_directories(posix);
  }
  std::string folder, posix;
};

TEST_F(FilterEditorTest, ValuesAreCheckedByTheirField) {
  CFilterConditionEditor editor(folder.c_str());
  struct Case {
    int field;
    const char* value;
    bool accepted;
  };
  // The rows sit on the limits: 1 and 1000000 pass for the counts, 0 and 1000001 do not. Field 8
  // takes decimals and 0, field 12 ends at 8, and fields 0 and 4 are free text, even empty.
  const Case cases[] = {{5, "1", true},        {5, "0", false},     {6, "1000000", true}, {7, "1000001", false},
                        {7, "12x", false},     {8, "0", true},      {8, "2.5", true},     {8, "-1", false},
                        {9, "yes", true},      {9, "true", false}, {11, "No", true},     {12, "8", true},
                        {12, "9", false},      {0, "", true},       {4, "anything", true}};
  for (const Case& c : cases) {
    editor.ChooseField(c.field);
    EXPECT_EQ(editor.IsValueAccepted(c.value) != 0, c.accepted) << c.field << " " << c.value;
  }
  EXPECT_STREQ(CFilterConditionEditor::ValueLabel(12), "&Value ( Number \"1..8\" )");
  EXPECT_STREQ(CFilterConditionEditor::ValueLabel(42), "&Value");
}

TEST_F(FilterEditorTest, ConditionsAreBuiltFromTheChoices) {
  CFilterConditionEditor editor(folder.c_str());
  // An index of -1 means that nothing is selected, which leaves adding as the one possible action.
  CFilterConditionEditor::ButtonStates none = editor.GetButtonStates("x", -1, -1);
  EXPECT_TRUE(none.add);
  EXPECT_FALSE(none.modify || none.remove || none.addToList || none.removeFromList);
  editor.ChooseField(0);
  editor.ChooseOperator(0);
  // The choice stays set after a condition is added: the first row drops it, and the second gets
  // its "OR" without another call.
  editor.SetOr(TRUE);
  ASSERT_TRUE(editor.AddCondition("Cells*"));
  editor.ChooseField(5);
  editor.ChooseOperator(3);
  editor.SetNot(TRUE);
  ASSERT_TRUE(editor.AddCondition("10"));
  EXPECT_EQ(Line(editor.GetConditions(), 0), "||Name|=|Cells*") << "the first condition has no connector";
  EXPECT_EQ(Line(editor.GetConditions(), 1), "OR|NOT|# Planes ( z )|>=|10");
  // Modifying rewrites the whole row from the current choices, not just the value, so OR and NOT
  // are switched off first.
  editor.SetOr(FALSE);
  editor.SetNot(FALSE);
  ASSERT_TRUE(editor.ModifyCondition(1, "20"));
  EXPECT_EQ(Line(editor.GetConditions(), 1), "AND||# Planes ( z )|>=|20");
  // The current field is still the plane count, which starts at 1, so "0" blocks adding and
  // modifying. Removing needs just the selected row.
  CFilterConditionEditor::ButtonStates some = editor.GetButtonStates("0", 1, -1);
  EXPECT_FALSE(some.add) << "0 planes is refused";
  EXPECT_FALSE(some.modify);
  EXPECT_TRUE(some.remove && some.addToList);
  EXPECT_FALSE(editor.ModifyCondition(5, "1"));
  ASSERT_TRUE(editor.DeleteCondition(0));
  EXPECT_EQ(Line(editor.GetConditions(), 0), "AND||# Planes ( z )|>=|20") << "the connector stays; it is never used";
  CSafeString query;
  std::vector<COleVariant> values;
  EXPECT_EQ(BuildFilterQuery(query, values, &editor.GetConditions()), FilterQueryResult::kBuilt);
  CFilterConditionEditor empty(folder.c_str());
  ASSERT_TRUE(empty.Accept("Nuclei"));
  EXPECT_EQ(empty.GetConditions().GetLineCount(), 1) << "OK with a typed value adds it";
  // The list already has a condition, so the second typed value is accepted but not added.
  ASSERT_TRUE(empty.Accept("more"));
  EXPECT_EQ(empty.GetConditions().GetLineCount(), 1);
}

TEST_F(FilterEditorTest, FilterFilesAreListedAddedPickedAndRemoved) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // folder is listed.
  std::ofstream(fs::path(posix) / "broken.dfl") << "no line break";
  CFilterConditionEditor editor(folder.c_str());
  editor.FillFilterList();
  EXPECT_TRUE(editor.GetFilterList().empty()) << "files that do not read are left out";
  editor.ChooseField(3);
  ASSERT_TRUE(editor.AddCondition("Stack"));
  // The name holds characters that a file name cannot have. They are replaced in the path, while
  // the list shows the name as typed.
  ASSERT_TRUE(editor.AddToList("Stacks: all/any"));
  ASSERT_TRUE(editor.AddToList("Stacks: all/any"));
  ASSERT_EQ(editor.GetFilterList().size(), 2u);
  for (const auto& entry : editor.GetFilterList()) {
    EXPECT_EQ(entry.name, "Stacks: all/any");
    std::string file = entry.path.substr(folder.size());
    EXPECT_EQ(file.find_first_of("\\/:"), std::string::npos) << file;
  }
  EXPECT_NE(editor.GetFilterList()[0].path, editor.GetFilterList()[1].path) << "a taken name gets a counter";
  // A second editor knows nothing of the first, so what it lists and picks has been read from the
  // files.
  CFilterConditionEditor other(folder.c_str());
  other.FillFilterList();
  ASSERT_TRUE(other.PickFromList(0));
  EXPECT_EQ(Line(other.GetConditions(), 0), "||Scan Mode|=|Stack");
  EXPECT_TRUE(other.GetButtonStates("", -1, 1).removeFromList);
  ASSERT_TRUE(other.RemoveFromList(1));
  EXPECT_EQ(other.GetFilterList().size(), 1u);
  EXPECT_FALSE(other.PickFromList(3));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
