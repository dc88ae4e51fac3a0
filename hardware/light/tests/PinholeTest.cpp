// Pinholes: the size table, sizes through the servo, Airy units and axial
// resolution of the current objective, combination keys, storing and moving
// on real position files, the adjusted test and the automation face.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "hardware/light/FiltersetsOle.h"
#include "hardware/light/Pinhole.h"
#include "hardware/light/PinholeSizeTable.h"
#include "hardware/light/ServoColl.h"
#include "hardware/light/tests/FailingLargeAllocation.h"
#include "hardware/light/tests/LightBoot.h"
#include "interfaces/hardware/IPinhole.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// The expected sizes show how the arguments enter. The range gives values 0 to 3 the size 20 + 2 *
// v, so 20 to 26. Value 4 is named by no item and stays at 20. The set entry for 5 adds the third
// argument to its number, 100 + 10 = 110, and not the 20 that the range starts from.
TEST(PinholeSizeTableTest, ItemsStepAndSetEntries) {
  PinholeSizeTable table;
  EXPECT_EQ(table.Build("0to3step2/5=100", 20, 10, 255), std::vector<std::string>{});
  const double sizes[] = {20, 22, 24, 26, 20, 110};
  for (int v = 0; v < 6; ++v) EXPECT_DOUBLE_EQ(table.Size(v), sizes[v]) << v;
  // The search takes the first value whose size is not below the one asked for: 22 is too small
  // for 23, so value 2 with its 24 is the answer. No size reaches 500, which gives -1 rather than
  // the largest value.
  EXPECT_EQ(table.ValueFor(23, 255), 2);
  EXPECT_EQ(table.ValueFor(500, 255), -1);
  // Values outside the table take its ends.
  EXPECT_DOUBLE_EQ(table.Size(-4), table.Size(0));
  EXPECT_DOUBLE_EQ(table.Size(4000), table.Size(PinholeSizeTable::kEntries - 1));
  // Items it cannot read are handed back and change nothing.
  PinholeSizeTable odd;
  // A range without a step is read up to its second number, so only "5" comes back from "2to5",
  // while "7-9" comes back whole. The readable item after them must still take effect, and value 2
  // must stay at 0 because the half-read range sets nothing.
  EXPECT_EQ(odd.Build("7-9/2to5/1=4", 0, 0, 255), (std::vector<std::string>{"7-9", "5"}));
  EXPECT_DOUBLE_EQ(odd.Size(1), 4.0);
  EXPECT_DOUBLE_EQ(odd.Size(2), 0.0);
  PinholeSizeTable none;
  none.Build("", 10, 0, 255);
  EXPECT_FALSE(none.Present());
  // With an empty text there is no table, and a size is the base plus the value itself: 10 + 25 =
  // 35.
  EXPECT_DOUBLE_EQ(none.Size(25), 35.0);
}

// Tabs and repeated blanks both separate numbers, and a missing fourth number leaves z at 0. A
// line with fewer than three numbers counts as no position at all, so "1 2" gives key 0 and not
// key 1.
TEST(PinholePositionFileTest, LinesAreParsedReplacedAndAppended) {
  const struct {
    const char* line;
    long key, x, y, z;
  } cases[] = {{"132 10 20 30", 132, 10, 20, 30}, {"5\t7  9", 5, 7, 9, 0}, {"1 2", 0, 0, 0, 0}, {"", 0, 0, 0, 0}};
  for (const auto& c : cases) {
    const auto p = PinholePositionFile::Parse(c.line);
    EXPECT_EQ((std::vector<long>{p.key, p.x, p.y, p.z}), (std::vector<long>{c.key, c.x, c.y, c.z})) << c.line;
  }
  const std::string path = ::testing::TempDir() + "/pinhole.pos";
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the object below reads it. Keys 13 and 132 both begin with 1, which is why HasKey(1)
  // can tell a whole number from a prefix.
  std::ofstream(path) << "13 1 1 1\nnoise\n132 2 2 2\n";
  PinholePositionFile file(path);
  EXPECT_TRUE(file.HasKey(132));
  EXPECT_FALSE(file.HasKey(1));
  EXPECT_TRUE(file.Store({132, 5, 6, 7}));
  // The second store with the same key must overwrite the line where it stands, while key 4, new
  // to the file, goes to the end. Rewriting the file also drops the "noise" line, as the list
  // below shows.
  EXPECT_TRUE(file.Store({132, 8, 9, 10}));
  EXPECT_TRUE(file.Store({4, 1, 2, 3}));
  EXPECT_EQ(*file.Lines(), (std::vector<std::string>{"13 1 1 1", "132 8 9 10", "4 1 2 3"}));
  PinholePositionFile::Position last;
  EXPECT_FALSE(file.Find(99, &last).has_value());
  EXPECT_EQ(last.key, 4) << "the last line read stays";
  // A file that does not exist is answered like a key that is not there, without an exception.
  EXPECT_FALSE(PinholePositionFile(path + ".missing").Find(1).has_value());
}

class PinholeTest : public testing::LightBootFixture {
 protected:
  // The name must be one that the boot has installed as a CPinhole, since the result of the lookup
  // and the cast is dereferenced at once.
  CPinhole& Pinhole(const char* name = "PH1") { return *dynamic_cast<CPinhole*>(CPinholeOle::Devices().Find(name)); }
  // Until the servos have reached their targets.
  void Settle(CPinhole& pinhole) {
    Call([&] {
      while (pinhole.Busy()) Sleep(10);
      return true;
    });
  }
  // The position is the logical one, the same number that later appears as a digit of the
  // combination key. The set must exist, as its pointer is used without a check.
  void Select(const char* set, int position) {
    Call([&] { return CFiltersetsOle::Devices().Find(set)->SetLogicalPosition(position); });
  }
};

// PH1 has a table with a base of 10 µm and 1.5 µm per value, PH2 has none. That makes the largest
// size of PH1 10 + 1.5 * 255 = 392.5 µm, and 40 µm falls exactly on value (40 - 10) / 1.5 = 20.
TEST_F(PinholeTest, SizesGoThroughTheTableOrTheServoPosition) {
  CPinhole& ph1 = Pinhole();
  ASSERT_TRUE(ph1.SizeTable().Present());
  EXPECT_DOUBLE_EQ(ph1.MinDiameter(), 10.0);
  EXPECT_DOUBLE_EQ(ph1.MaxDiameter(), 10.0 + 1.5 * 255);
  // Init parked the size servo at its maximum.
  EXPECT_EQ(ph1.TargetValue('D'), 255);
  EXPECT_TRUE(Call([&] { return ph1.SetDiameter(40.0); }));
  EXPECT_EQ(ph1.TargetValue('D'), 20) << "the first value not below 30 µm above the base";
  // The target is known at once, but the diameter is read back only after the servo has come to
  // rest, so that the reading belongs to the new size and not to one on the way.
  Settle(ph1);
  double d = 0;
  EXPECT_TRUE(Call([&] { return ph1.GetDiameter(d); }));
  EXPECT_DOUBLE_EQ(d, 40.0);
  // 1000 µm lies above the 392.5 µm the table ends at, so the request is refused with a message
  // instead of being cut to the largest size.
  EXPECT_FALSE(Call([&] { return ph1.SetDiameter(1000.0); }));
  EXPECT_TRUE(errors.Contains("Diameter not possible!"));
  // Without a table the servo's position is the size.
  CPinhole& ph2 = Pinhole("PH2");
  EXPECT_FALSE(ph2.SizeTable().Present());
  EXPECT_TRUE(Call([&] { return ph2.SetDiameter(35.0); }));
  EXPECT_EQ(ph2.TargetValue('D'), 35);
  Settle(ph2);
  EXPECT_TRUE(Call([&] { return ph2.GetDiameter(d); }));
  EXPECT_DOUBLE_EQ(d, 35.0);
  // PH2 has no Z servo, and asking for its target gives a marker value instead of failing.
  EXPECT_EQ(ph2.TargetValue('Z'), CPinholeColl::kNoServo);
}

TEST_F(PinholeTest, AiryUnitsAndAxialResolutionFollowTheObjective) {
  CPinhole& ph1 = Pinhole();
  // 40x/1.3, f PH 45, f SC 39, 500 nm.
  const double au = 100.0 / (40 * 45.0 / 39.0) * 1.3 / (1.22 * 0.5);
  // The magnification up to the pinhole is 40 * 45 / 39 = 46.15, so 100 µm become 2.167 µm in the
  // object. Times 1.3 and divided by 1.22 * 0.5 µm this gives about 4.62 Airy units. The
  // wavelength is passed in nm but enters the formula in µm.
  EXPECT_NEAR(ph1.AiryUnits(500, 100.0), au, 1e-12);
  ASSERT_TRUE(Call([&] { return ph1.SetDiameter(100.0); }));
  EXPECT_NEAR(ph1.AiryUnits(500, 0.0), ph1.CurrentDiameter() / 100.0 * au, 1e-12) << "0 takes the current size";
  // One Airy unit back to a size the table can hold.
  ASSERT_TRUE(Call([&] { return ph1.SetAiryUnits(500, 1.0); }));
  // The tolerance is what one table step of 1.5 µm is worth, about 0.07 units. One unit needs
  // 21.66 µm, which the table cannot hold exactly. The first size not below it is 22 µm at value
  // 8, or about 1.016 units.
  EXPECT_NEAR(ph1.AiryUnits(500, 0.0), 1.0, 1.5 / (40 * 45.0 / 39.0) * 1.3 / 0.61);
  // 100 units would need about 2166 µm, far beyond the table, so the call must fail with its own
  // message.
  EXPECT_FALSE(Call([&] { return ph1.SetAiryUnits(500, 100.0); }));
  EXPECT_TRUE(errors.Contains("Can't adjust airy units"));
  // The axial resolution: n 1.518, NA 1.3.
  const double n = 1.518, na = 1.3, w = n - std::sqrt(n * n - na * na);
  // Both wavelengths are in µm here. The mean is 0.503 for 0.488 and 0.52, and for two equal
  // wavelengths it is that wavelength itself.
  const double ex = 0.488, em = 0.52, mean = std::sqrt(2.0) * ex * em / std::sqrt(ex * ex + em * em);
  const double u = 100.0 / (40 * 45.0 / 39.0) * n * std::sqrt(2.0) / na;
  const double v = std::hypot(u, 0.88 * em / w), r = std::hypot(v, 0.88 * ex / w);
  // The pinhole term u, about 3.58, is joined with the emission term to v, about 3.63, and v with
  // the excitation term to r, about 3.68. The expected result is then about 3.48. The tolerance is
  // tight, so a changed constant or order of terms shows up.
  EXPECT_NEAR(ph1.ZResolution(488, 520, 100.0), v * (0.88 * ex / w * v / r) / (0.88 * mean / w), 1e-12);
  EXPECT_DOUBLE_EQ(ph1.ZResolution(0, 0, 100.0), 0.0);
  // A missing excitation wavelength is replaced by the emission wavelength. With both missing
  // there is nothing to replace it with, and the answer above is 0.
  EXPECT_NEAR(ph1.ZResolution(0, 520, 100.0), ph1.ZResolution(520, 520, 100.0), 1e-12);
}

// A band pass gives its middle, (500 + 550) / 2 = 525. A long pass gives its edge plus 20, 560 +
// 20 = 580, and a short pass its edge minus 20, 685 - 20 = 665.
TEST_F(PinholeTest, TheEmissionWavelengthComesFromTheEmissionFilter) {
  CPinhole& ph1 = Pinhole();
  const struct {
    int position, nm;
  } cases[] = {{1, 525}, {2, 580}, {3, 665}};  // BP 500-550, LP 560, KP 685
  for (const auto& c : cases) {
    Select("EF1", c.position);
    EXPECT_EQ(Call([&] { return ph1.EmissionWavelength(); }), c.nm) << c.position;
  }
  // NF: the mean of the lines in use, none here.
  Select("EF1", 4);
  EXPECT_EQ(Call([&] { return ph1.EmissionWavelength(); }), 0);
}

TEST_F(PinholeTest, PositionsAreStoredAndFoundPerBeamSplitterCombination) {
  CPinhole& ph1 = Pinhole();
  Select("HT", 2);
  // One turret is the main and both secondary beam splitters.
  EXPECT_EQ(ph1.CombinationKey(), 222);
  // The installed file holds "222 2042 2048 2048".
  EXPECT_TRUE(Call([&] { return ph1.MoveToStoredPosition(); }));
  EXPECT_EQ((std::vector<long>{ph1.TargetValue('X'), ph1.TargetValue('Y'), ph1.TargetValue('Z')}),
            (std::vector<long>{2042, 2048, 2048}));
  // Z is left out on purpose of the check: it must keep the 2048 it got from the stored line, and
  // so appear as the third number of the new one.
  Call([&] { return ph1.ServoOf('X')->WriteValue(1000) && ph1.ServoOf('Y')->WriteValue(3000); });
  EXPECT_TRUE(Call([&] { return ph1.StoreCurrentPosition(); }));
  // Storing the same key twice would add a line if replacing failed, so the count of 4 below
  // covers both calls.
  EXPECT_TRUE(Call([&] { return ph1.StoreCurrentPosition(); }));
  const auto lines = *ph1.PositionFile().Lines();
  EXPECT_EQ(lines.size(), 4u) << "the line of key 222 is replaced";
  EXPECT_EQ(lines[1], "222 1000 3000 2048");
  EXPECT_FALSE(std::ifstream("ph.tmp").good());
  Select("HT", 4);
  EXPECT_TRUE(Call([&] { return ph1.MoveToStoredPosition(); }));
  // The new turret position changes the key, so X must come from another line of the file and not
  // be the 1000 just stored.
  EXPECT_EQ(ph1.TargetValue('X'), 2044);
}

TEST_F(PinholeTest, TheInstalledPinholesAreAdjustedAtEveryPositionOfTheTurret) {
  // As the scan controller asks: the main beam splitter and the track's
  // filter in it, the other pairs empty.
  CComQIPtr<IPinhole> face(Pinhole().GetDispatch());
  ASSERT_TRUE(face);
  const struct {
    const char16_t* filter;
    const char* name;
  } filters[] = {{u"HFT 488/543/633", "HFT 488/543/633"}, {u"HFT 405", "HFT 405"}, {u"Mirror", "Mirror"},
                 {u"Plate", "Plate"}};
  for (const auto& f : filters) {
    // The start value 9 is neither of the expected answers, so a call that leaves the result
    // unwritten is noticed.
    SHORT result = 9;
    CComBSTR a(u"HT"), b(f.filter), empty(u"");
    face->bIsPinholeAdjusted(a, b, empty, empty, empty, empty, empty, empty, &result);
    EXPECT_EQ(result, 1) << f.name;
  }
}

class PinholeKeyTest : public PinholeTest {
 protected:
  void SetUp() override {
    // The order matters: the boot is held back first, the base class then prepares the database,
    // the row is changed, and only then does Boot read it. Changed after the boot, the row would
    // come too late for the pinhole's beam splitters.
    deferBoot_ = true;
    PinholeTest::SetUp();
    // Three sets on the beam path of PH1.
    Execute("UPDATE [Ketra Pinholes] SET [Control NT1] = ?, [Control NT2] = ? WHERE [ID Available] = ?",
            {"EF1", "Tubelens", "PH1"});
    Boot();
  }
};

TEST_F(PinholeKeyTest, TheKeyCombinesTheThreeBeamSplittersAndTheAdjustedTestComparesNumbers) {
  CPinhole& ph1 = Pinhole();
  Select("HT", 2);
  Select("EF1", 3);
  Select("Tubelens", 1);
  // The main beam splitter gives the last digit, NT1 the tens and NT2 the hundreds: 1 * 100 + 3 *
  // 10 + 2 = 132. Three different positions are used so that a swapped order cannot give the same
  // key.
  EXPECT_EQ(ph1.CombinationKey(), 132);
  EXPECT_TRUE(Call([&] { return ph1.StoreCurrentPosition(); }));
  CComQIPtr<IPinhole> face(ph1.GetDispatch());
  ASSERT_TRUE(face);
  // The arguments go in pairs of set name and filter name, and the fourth pair stays empty. The
  // filters are named by the caller, so the answer depends on the key these names lead to and not
  // on where the turrets stand now.
  auto adjusted = [&](const char* ht, const char* nt1, const char* nt2) {
    SHORT result = 9;
    CComBSTR a(u"HT"), b(ht), c(u"EF1"), d(nt1), e(u"Tubelens"), f(nt2), g(u""), h(u"");
    face->bIsPinholeAdjusted(a, b, c, d, e, f, g, h, &result);
    return result;
  };
  EXPECT_EQ(adjusted("HFT 405", "KP 685", "Lens 1x"), 1);
  EXPECT_EQ(adjusted("HFT 488/543/633", "KP 685", "Lens KQV"), 0);
  // A filter name that the set does not have leads to no key, and the answer is "not adjusted"
  // rather than an error.
  EXPECT_EQ(adjusted("HFT 405", "No such filter", "Lens 1x"), 0);
  // The key is a line's first number: "1320 ..." is not the line of key 132.
  std::ofstream(ph1.PositionFile().Path(), std::ios::trunc) << "1320 1 1 1\n";
  EXPECT_EQ(adjusted("HFT 405", "KP 685", "Lens 1x"), 0);
}

TEST_F(PinholeTest, TheAutomationFaceAnswersForTheServos) {
  CComQIPtr<IPinhole> face(Pinhole().GetDispatch());
  ASSERT_TRUE(face);
  LONG value = 0;
  ASSERT_EQ(face->lMaxXPosition(&value), S_OK);
  EXPECT_EQ(value, 4095);
  CComQIPtr<IPinhole> ph2(Pinhole("PH2").GetDispatch());
  ASSERT_EQ(ph2->get_lZPosition(&value), S_OK);
  // The largest LONG stands for "no such servo"; the call itself still succeeds, so a caller has
  // to look at the value or ask bExistsZ first.
  EXPECT_EQ(value, 2147483647);
  SHORT z = 9;
  ASSERT_EQ(face->bExistsZ(&z), S_OK);
  EXPECT_EQ(z, 1);
  ASSERT_EQ(ph2->bExistsZ(&z), S_OK);
  EXPECT_EQ(z, 0);
  double limits[6] = {9, 9, 9, 9, 9, 9};
  ASSERT_EQ(face->GetPositionLimitsmm(&limits[0], &limits[1], &limits[2], &limits[3], &limits[4], &limits[5]), S_OK);
  // One value is 0.001 mm. X and Y count from 0, so they end at 4.095, while Z is centred on value
  // 2048: (0 - 2048) / 1000 = -2.048 and (4095 - 2048) / 1000 = 2.047.
  const double expected[6] = {0.0, 4.095, 0.0, 4.095, -2.048, 2.047};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(limits[i], expected[i], 1e-9) << i;
  CComBSTR kind;
  ASSERT_EQ(face->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "Pinhole");
  double units = 0;
  ASSERT_EQ(face->dAiryUnits(500, 100.0, &units), S_OK);
  EXPECT_GT(units, 0.0);
}

TEST_F(PinholeTest, TheCollectionObjectAnswersEveryPinholeMemberWithItsOneBaseText) {
  CComPtr<IDispatch> dispatch = CollectionDispatch("Ketra Pinholes");
  CComQIPtr<IPinhole> collection(dispatch.p);
  ASSERT_TRUE(collection);
  // The errors are emptied here because the list is later compared as a whole. Each of the four
  // calls below has to add exactly one text, although it returns S_OK and fills its result with a
  // neutral value.
  errors.Clear();
  DOUBLE diameter = 9, units = 9;
  SHORT moved = 9;
  LONG value = 0;
  ASSERT_EQ(collection->get_dDiameter(&diameter), S_OK);
  ASSERT_EQ(collection->bMoveToStoredPosition(&moved), S_OK);
  ASSERT_EQ(collection->get_lValue(&value), S_OK);
  ASSERT_EQ(collection->dAiryUnits(500, 100.0, &units), S_OK);
  EXPECT_EQ(diameter, 0.0);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(value, 2147483647);
  EXPECT_EQ(units, 0.0);
  EXPECT_EQ(errors.Texts(),
            std::vector<std::string>(4, "Base class should not be called!!->CPinholeColl::Function not overloaded"));
}

TEST_F(PinholeTest, APinholeWithoutMemoryIsReportedAndLeftOut) {
  BootCollection* collection = system_->FindCollection("Ketra Pinholes");
  ASSERT_TRUE(collection);
  // This shows that the rows do produce pinholes, so the count of 0 at the end comes from the
  // failed allocation and not from an empty table.
  ASSERT_GT(collection->ReadNumOfObjects(), 0);
  collection->DeleteCollection();
  errors.Clear();
  {
    // The pinhole's size table alone takes 12000 bytes.
    FailingLargeAllocation failing(PinholeSizeTable::kEntries * sizeof(double));
    Call([&] {
      BootContext context{system_->Database(), false, system_->SystemInfo()};
      collection->CreateObjects(context);
      return true;
    });
  }
  EXPECT_EQ(collection->ReadNumOfObjects(), 0);
  EXPECT_TRUE(errors.Contains("Create Pinhole : no memory"));
}

}  // namespace
}  // namespace yrel::hardware
