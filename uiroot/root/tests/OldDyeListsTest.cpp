// The older dye database's lists: the range texts, and the lists of a group
// whose database could not be opened.
#include "uiroot/groups/olddye/OldDyeDatabaseCommandGroup.h"
#include "uiroot/root/tests/RootFixture.h"

namespace frontis::testing {
namespace {

// A zero means that the end of the range is not set, so {488, 0} shows "488" and {0, 0} an empty
// text. The text starts as "stale" to prove that even the empty result overwrites what was there.
TEST(OldDyeRanges, ARangeShowsTheValuesThatAreSet) {
  struct Case {
    LONG from, to;
    const char* text;
  };
  const Case cases[] = {{450, 490, "450-490"}, {488, 0, "488"}, {0, 520, "520"}, {0, 0, ""}};
  for (const Case& c : cases) {
    CCommandText text;
    ASSERT_TRUE(text.Assign("stale"));
    EXPECT_TRUE(COldDyeDatabaseCommandGroup::FormatRange(c.from, c.to, text));
    EXPECT_STREQ(text, c.text) << c.from << " " << c.to;
  }
}

class OldDyeLists : public RootTest {};

// A list without its database still answers S_OK, with -1 for both size and selection, so a
// control can tell it from an empty list of size 0.
TEST_F(OldDyeLists, WithoutADatabaseEveryListReportsMinusOneEntriesAndNoSelection) {
  ASSERT_EQ(StartAndLogIn(), 1);
  ASSERT_TRUE(object->HasGroup(15)) << "the old dye group is the last";
  for (const char* name : {"OldDyeDatabase.Name", "OldDyeDatabase.Excitation1", "OldDyeDatabase.Excitation2",
                           "OldDyeDatabase.Emission1", "OldDyeDatabase.Emission2"}) {
    const LONG handle = distributor->HandleOf(name);
    ASSERT_NE(handle, 0) << name;
    // Both start at 0, so the -1 must have been written by the call.
    LONG size = 0, selected = 0;
    EXPECT_EQ(distributor->GetListSize(handle, &size), S_OK) << name;
    EXPECT_EQ(size, -1) << name;
    EXPECT_EQ(distributor->GetLongValue(handle, &selected), S_OK) << name;
    EXPECT_EQ(selected, -1) << name;
    BSTR text = nullptr;
    // Reading even the first entry fails, and text may stay null, which SysFreeString accepts.
    EXPECT_NE(distributor->GetListString(handle, 0, &text), S_OK) << name;
    SysFreeString(text);
  }
}

}  // namespace
}  // namespace frontis::testing
