// The tool functions' small tools: splitting seconds, the wavelength
// colours, the file test, and the staged writes of stored configurations.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>
#include <string>

#include "automation/data/PinholeSearch.h"
#include "automation/tools/StoredKey.h"
#include "automation/tools/Tools.h"
#include "platform/testing/TestHome.h"

namespace {

// ConvertSeconds drops the sign: -90 s comes out as 0 h, 1 min, 30 s, the same as 90 s would by
// the table's reading.
TEST(SmallTools, SecondsSplitIntoWholeUnitsAsTheTableSays) {
  const struct {
    double in;
    SHORT h, m, s, ms, us;
  } cases[] = {
      {3661.5, 1, 1, 1, 500, 0}, {-90, 0, 1, 30, 0, 0}, {3600, 1, 0, 0, 0, 0}, {60, 0, 1, 0, 0, 0},
      {0, 0, 0, 0, 0, 0},        {59.25, 0, 0, 59, 250, 0}, {7200.0015, 2, 0, 0, 1, 500},
  };
  for (const auto& c : cases) {
    // The outputs start at -1, a value that appears in no row, so a unit left unwritten cannot
    // pass for a zero.
    SHORT h = -1, m = -1, s = -1, ms = -1, us = -1;
    CTools::ConvertSeconds(c.in, &h, &m, &s, &ms, &us);
    EXPECT_EQ(h, c.h) << c.in;
    EXPECT_EQ(m, c.m) << c.in;
    EXPECT_EQ(s, c.s) << c.in;
    EXPECT_EQ(ms, c.ms) << c.in;
    EXPECT_NEAR(us, c.us, 1) << c.in;  // the microseconds carry the binary rest of the input
  }
  // One missing out-pointer: nothing is written.
  SHORT h = 7, m = 7, s = 7, ms = 7;
  CTools::ConvertSeconds(3661.5, &h, &m, &s, &ms, nullptr);
  // Four untouched sevens add up to 28. Had the units of 3661.5 s been written before the null
  // check, the sum would be 1 + 1 + 1 + 500 = 503.
  EXPECT_EQ(h + m + s + ms, 28);
}

// A colour is one number with red in the low byte, green in the second and blue in the third: 561
// nm is 165 | (255 << 8) | (0 << 16) = 65445.
TEST(SmallTools, WavelengthColoursFollowTheTableAndItsLaserLines) {
  const struct {
    LONG nm;
    int r, g, b;
  } rows[] = {
      {173, 0, 0, 1},    {200, 0, 0, 1},     {250, 1, 0, 4},    {300, 4, 0, 12},   {350, 12, 0, 33},
      {380, 23, 0, 60},  {400, 34, 0, 90},   {405, 37, 0, 97},  {440, 76, 0, 217}, {450, 80, 0, 255},
      {458, 63, 0, 255}, {470, 0, 65, 255},  {488, 0, 183, 255}, {500, 0, 241, 222}, {514, 0, 255, 157},
      {530, 0, 255, 96}, {540, 42, 255, 0},  {543, 73, 255, 0}, {561, 165, 255, 0}, {580, 245, 232, 0},
      {594, 255, 161, 0}, {600, 255, 128, 0}, {620, 255, 0, 65}, {633, 255, 0, 94}, {640, 254, 0, 100},
      {700, 132, 0, 58}, {800, 40, 0, 17},   {1000, 3, 0, 1},   {1113, 1, 0, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(CTools::ColorFromWavelength(row.nm), row.r | (row.g << 8) | (row.b << 16)) << row.nm;
  // The table's range is closed at 173 and 1113 nm. The neighbours 172 and 1114 must already give
  // black, as must values far outside.
  for (LONG nm : {0L, 100L, 101L, 150L, 172L, 1114L, 1199L, 1200L}) EXPECT_EQ(CTools::ColorFromWavelength(nm), 0) << nm;
  // Between the rows no channel turns back: each runs monotone from row to row.
  for (size_t i = 0; i + 1 < sizeof rows / sizeof rows[0]; ++i) {
    // The shifts 0, 8 and 16 pick red, green and blue out of the packed colour.
    for (int shift : {0, 8, 16}) {
      const int from = (CTools::ColorFromWavelength(rows[i].nm) >> shift) & 255;
      const int to = (CTools::ColorFromWavelength(rows[i + 1].nm) >> shift) & 255;
      int last = from;
      for (LONG nm = rows[i].nm + 1; nm <= rows[i + 1].nm; ++nm) {
        const int level = (CTools::ColorFromWavelength(nm) >> shift) & 255;
        // The direction comes from the two row ends. From 450 to 458 nm red falls from 80 to 63,
        // so each level may stay or drop but not rise. Where both ends are equal, the channel has
        // to stay flat, since a rise could not come back without failing.
        EXPECT_TRUE(to >= from ? level >= last : level <= last) << nm << " channel " << shift;
        last = level;
      }
    }
  }
  // Rounding must not turn a faint colour into black inside the range. At both ends a single
  // channel holds the value 1: blue at 173 nm, red at 1113 nm.
  for (LONG nm = 173; nm <= 1113; ++nm) EXPECT_NE(CTools::ColorFromWavelength(nm), 0) << nm;
}

TEST(SmallTools, OnlyFilesThatOpenAsAskedExist) {
  const std::string folder = yrel::testing::TestHome() + "/filetest";
  ::mkdir(folder.c_str(), 0755);
  const std::string plain = folder + "/plain.txt", locked = folder + "/readonly.txt";
  // The temporary stream closes at the end of the statement, so the byte is written before the
  // mode is changed below.
  std::ofstream(plain) << "x";
  std::ofstream(locked) << "x";
  // The rows for the locked file mean nothing unless the write permission is gone, so a failed
  // chmod ends the test here.
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  const struct {
    std::string name;
    SHORT mode;
    BOOL exists;
  } cases[] = {
      {plain, 0, TRUE},          {plain, 1, TRUE},  {locked, 0, TRUE}, {locked, 1, FALSE},
      {folder, 0, FALSE},        {folder, 1, FALSE}, {folder + "/missing", 0, FALSE}, {"", 0, FALSE},
      {locked, 2, TRUE},  // only mode 1 asks for writing
  };
  for (const auto& c : cases) EXPECT_EQ(CTools::IsFileExist(c.name.c_str(), c.mode), c.exists) << c.name << " " << c.mode;
  // A null path is answered with FALSE, like the empty name in the table.
  EXPECT_FALSE(CTools::IsFileExist(nullptr, 0));
}

// The search tries 10, then 1000, then 500, and moves on by a step of 250. The step halves when
// the direction turns and stays when it does not. For d/10 and 30.0 it goes down 250 to 250, up
// 125 to 375, down 62.5 to 312.5, and down 62.5 again to 250.
TEST(PinholeSearch, TheBisectionTakesItsStepsAsTheRulesSay) {
  const struct {
    const char* what;
    std::function<double(double)> value;
    double wanted;
    // The Airy row ends on a finer match. There 197.5 gives 0.9875 for a wanted 1.0 and the search
    // goes on, while a thickness of 50 is accepted for 50.05.
    bool airy;
    double found;
    // The diameters in the order tried. In the Airy row the step from 250 down by 250 would reach
    // 0 and is held at the lower limit, 10; the next step up is 125, to 135.
    std::vector<double> visited;
  } cases[] = {
      {"thickness d/10", [](double d) { return d / 10; }, 30.0, false, 300.78125,
       {10, 1000, 500, 250, 375, 312.5, 250, 281.25, 312.5, 296.875, 304.6875, 300.78125}},
      {"below the thickness at 10", [](double d) { return d / 10; }, 0.5, false, 10, {10}},
      {"above the thickness at 1000", [](double d) { return d / 10; }, 150.0, false, 1000, {10, 1000}},
      {"no thickness at 10", [](double) { return 0.0; }, 5.0, false, 10, {10}},
      {"no thickness at 1000", [](double d) { return d < 999 ? d / 10 : 0.0; }, 5.0, false, 1000, {10, 1000}},
      {"the middle at once", [](double d) { return d / 10; }, 50.05, false, 500, {10, 1000, 500}},
      {"Airy d/200, a step to the lower limit", [](double d) { return d / 200; }, 1.0, true, 201.40625,
       {10, 1000, 500, 250, 10, 135, 260, 197.5, 228.75, 213.125, 197.5, 205.3125, 201.40625}},
  };
  for (const auto& c : cases) {
    std::vector<double> visited;
    EXPECT_DOUBLE_EQ(kqv::SearchPinholeDiameter(c.value, c.wanted, c.airy, &visited), c.found) << c.what;
    // The path is compared exactly. The halved steps are binary fractions, so the listed diameters
    // have no rounding in them.
    EXPECT_EQ(visited, c.visited) << c.what;
  }
  EXPECT_EQ(CTools::CalcPinholeDiameterFromAiry(nullptr, 1.0), 10.0) << "no channel";
}

TEST(StoredKeys, AStagedKeyReplacesTheOldOneWholeAndAFailedWriteLeavesItAsItWas) {
  // Clears what an earlier run may have left, because the count of subkeys below depends on a
  // fresh start.
  CTools::RegDeleteKey("UI\\Staged");
  ASSERT_TRUE(kqv::StoreText("UI\\Staged\\Conf\\Old", "Value", "old"));
  // The new tree is written under the staging key and takes the place of Conf at the commit. Until
  // then Conf keeps its old content.
  const CString stage = kqv::StagingKey("UI\\Staged\\Conf");
  ASSERT_TRUE(kqv::StoreText(stage + "\\New", "Value", "new"));
  ASSERT_TRUE(kqv::CommitStagingKey("UI\\Staged\\Conf"));
  EXPECT_FALSE(CTools::RegExistKey("UI\\Staged\\Conf\\Old")) << "the old tree is gone";
  EXPECT_EQ(std::string(CTools::GetRegStringValue("UI\\Staged\\Conf\\New", "Value")), "new");
  EXPECT_EQ(CTools::RegCountSubKeys("UI\\Staged"), 1) << "no staging key is left";

  // One more write succeeds, and the ones after it fail until the fault is switched off: A is
  // stored, B and C are not.
  kqv::FailStoreWritesAfter(1);
  EXPECT_TRUE(kqv::StoreLong("UI\\Staged\\Other", "A", 1));
  EXPECT_FALSE(kqv::StoreLong("UI\\Staged\\Other", "B", 2)) << "the fault strikes";
  EXPECT_FALSE(kqv::StoreText("UI\\Staged\\Other", "C", "x"));
  // The fault outlives a single call, so it has to be switched off before the store is used again.
  kqv::FailStoreWritesAfter(-1);
  EXPECT_FALSE(CTools::RegValueExists("UI\\Staged\\Other", "B"));
  EXPECT_TRUE(kqv::StoreLong("UI\\Staged\\Other", "B", 2));

  EXPECT_FALSE(kqv::CommitStagingKey("UI\\Staged\\Missing")) << "no staging key";
  EXPECT_FALSE(kqv::CommitStagingKey(""));
  // A backslash separates key levels. Left as it is, the name would make a key b below a key a.
  EXPECT_EQ(std::string(kqv::StoredName("a\\b")), "a%5Cb") << "a name is one key";
}

}  // namespace
