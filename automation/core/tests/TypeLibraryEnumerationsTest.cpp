// The type library's named constants: the C++ enumerations and the table
// the macro engine reads come from one declaration and agree; names are
// unique and the values keep their gaps.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "interfaces/automation/Kqv7VbaEnums.h"

namespace {

using namespace kqv7vba;

// Compares by content, not by pointer, and returns the first row that matches. The pointer leads
// into kEnumerationTable itself, so nothing has to be freed; an unknown name gives nullptr, which
// the caller must test.
const EnumerationValue* FindConstant(const char* name) {
  for (const EnumerationValue& row : kEnumerationTable)
    if (std::string(row.name) == name) return &row;
  return nullptr;
}

TEST(TypeLibraryEnumerations, TheTableNamesEveryConstantOnceWithItsEnumeration) {
  std::set<std::string> names;
  // insert reports false in second when the name is already in the set, so a repeated name fails
  // here and is printed, while the loop goes on to the rest.
  for (const EnumerationValue& row : kEnumerationTable) EXPECT_TRUE(names.insert(row.name).second) << row.name;
  // Rows with a plain number pin the published value; rows that use the enumerator itself check
  // that table and C++ enumeration agree.
  const struct {
    const char* name;
    const char* enumeration;
    LONG value;
  } cases[] = {
      {"eEventScanStart", "tag_Events", eEventScanStart},
      {"eEventScanStop", "tag_Events", 1201},
      {"eEventDarvoActiveRecChanged", "tag_Events", 5},
      {"eEventDarvoPointscanPointChanged", "tag_Events", 18},
      {"ePropertyEventKqv7Vba", "tag_PropEvents", 33},
      {"eStartScanTrigger", "tag_StartScan", eStartScanTrigger},
      {"eWaitInterval", "_ScanState", 6},
      {"eChannel1", "tag_ChannelNumber", 10},
      {"eChannelCameraBlue", "tag_ChannelNumber", 26},
      {"eChannelRSPI8", "tag_RatioChannelNumber", 59},
      {"eOnlyStandbyStart", "_PowerChangeabilty", 4096},
      {"eDrawingModeRectangle", "_OverlayDrawingMode", 4},
      {"eDrawingModeText", "_OverlayDrawingMode", 13},
      {"eTypePiezoObjective", "_ZfinTypeCode", 3},
      {"eSpecialScanModeZfinStep", "tag_SpecialScanMode", 4},
  };
  for (const auto& c : cases) {
    const EnumerationValue* row = FindConstant(c.name);
    // ASSERT, not EXPECT: it leaves the test before the lines below would dereference a null row.
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(std::string(row->enumeration), c.enumeration) << c.name;
    EXPECT_EQ(row->value, c.value) << c.name;
  }
}

TEST(TypeLibraryEnumerations, UnassignedValuesStayUnassigned) {
  std::map<std::string, std::set<LONG>> values;
  // A set keeps distinct values, so the sizes checked below would not count two names that share
  // one value twice.
  for (const EnumerationValue& row : kEnumerationTable) values[row.enumeration].insert(row.value);
  for (LONG gap : {16L, 17L, 1007L, 1009L, 1018L, 1019L}) EXPECT_EQ(values["tag_Events"].count(gap), 0u) << gap;
  EXPECT_EQ(values["tag_StartScan"], (std::set<LONG>{0, 3, 4}));
  EXPECT_EQ(values["tag_ChannelNumber"].size(), 26u);
  // Looking up a missing key with operator[] would add an empty set, so a misspelt enumeration
  // name above would also raise this count.
  EXPECT_EQ(values.size(), 25u) << "every enumeration of the type library";
  EXPECT_EQ(values["_OverlayDrawingMode"].size(), 14u);
}

}  // namespace
