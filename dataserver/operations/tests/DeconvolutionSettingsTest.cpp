// The deconvolution set's profile section, as the deconvolution dialogs keep it.
#include <string>

#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/operations/tests/OperationDialogSupport.h"

namespace {

using DeconvolutionSettingsTest = OperationDialogTest;

// Covers the range a setting is held to on reading and what the section keeps: the settings return
// after a save, but magnification and the channel records do not.
TEST_F(DeconvolutionSettingsTest, SettingsReadWithTheirDefaultsAndRangesAndRoundTrip) {
  AfxGetApp()->WriteProfileString("DCV", nullptr, nullptr);
  CDeconvolutionParameters defaults;
  defaults.LoadFromProfile();
  EXPECT_EQ(defaults.method, 2);
  EXPECT_DOUBLE_EQ(defaults.restoration, 0.3);
  EXPECT_EQ(defaults.likelihood, 1);
  EXPECT_EQ(defaults.maximumIterations, 20);
  EXPECT_EQ(defaults.autoStop, 1);
  EXPECT_DOUBLE_EQ(defaults.autoStopRatio, 0.001);
  EXPECT_EQ(defaults.numberNeighbours, 1);
  struct Case {
    const char* key;
    const char* stored;
    int CDeconvolutionParameters::*field;
    int expected;
  } cases[] = {{"Method", "7", &CDeconvolutionParameters::method, 2},
               {"Regularization", "-1", &CDeconvolutionParameters::regularization, 0},
               {"MaximumIterations", "500", &CDeconvolutionParameters::maximumIterations, 200},
               {"NumberNeighbours", "0", &CDeconvolutionParameters::numberNeighbours, 1}};
  // Out-of-range text is pulled to the nearest limit: 500 iterations become 200, a regularization
  // of -1 becomes 0. Keys of earlier cases stay in the section, which does not matter as each case
  // checks only its own field.
  for (const Case& c : cases) {
    WriteProfileStringValue("DCV", c.key, c.stored);
    CDeconvolutionParameters read;
    read.LoadFromProfile();
    EXPECT_EQ(read.*c.field, c.expected) << c.key;
  }
  CDeconvolutionParameters set;
  set.LoadFromProfile();
  set.autoStopRatio = 0.00012345;
  set.sharpness = 2.5;
  set.optimization = 3;
  set.magnification = 63;  // not stored
  // Channel 0 does not exist yet; the first setter adds its record. These records are for the copy
  // below, as the section holds none of them.
  set.SetChannelName(0, "Ch1"), set.SetExcitation(0, 4.88e-7), set.SetEmission(0, 5.2e-7), set.SetMultiphoton(0, 1);
  ASSERT_TRUE(set.SaveToProfile());
  CSafeString text;
  // Reads the raw text, since a double read back would not show how the number is written.
  GetProfileStringValue(text, "DCV", "AutoStopRatio", "");
  EXPECT_STREQ(text, "0.00012345");
  CDeconvolutionParameters read;
  read.LoadFromProfile();
  EXPECT_DOUBLE_EQ(read.sharpness, 2.5);
  EXPECT_EQ(read.optimization, 3);
  EXPECT_DOUBLE_EQ(read.magnification, 40);
  EXPECT_EQ(read.GetCount(), 0);
  CDeconvolutionParameters copy;
  copy.CopyFrom(set);
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetAt(0).multiphoton, 1);
}

// The constructor itself reads the profile: LoadFromProfile is not called here, yet the stored
// values below show up in a new object.
TEST_F(DeconvolutionSettingsTest, AnEmptyProfileReplacesTheConstructedValuesAndStoredOnesAreClamped) {
  AfxGetApp()->WriteProfileString("DCV", nullptr, nullptr);
  const CDeconvolutionParameters fresh;
  EXPECT_EQ(fresh.method, 2);
  EXPECT_EQ(fresh.likelihood, 1);
  EXPECT_EQ(fresh.maximumIterations, 20);
  EXPECT_EQ(fresh.autoStop, 1);
  EXPECT_DOUBLE_EQ(fresh.autoStopRatio, 0.001);
  EXPECT_DOUBLE_EQ(fresh.restoration, 0.3);
  EXPECT_DOUBLE_EQ(fresh.sharpness, 0.0);
  EXPECT_EQ(fresh.gcv, 0);
  EXPECT_DOUBLE_EQ(fresh.magnification, 40.0);
  WriteProfileStringValue("DCV", "MaximumIterations", "0");
  WriteProfileStringValue("DCV", "Likelihood", "9");
  // 0 iterations rise to the lower limit 1, and likelihood 9 falls to the upper limit 4.
  const CDeconvolutionParameters clamped;
  EXPECT_EQ(clamped.maximumIterations, 1);
  EXPECT_EQ(clamped.likelihood, 4);
  CDeconvolutionParameters ratio;
  // Saved with six significant digits, so 0.00123456789 is written as 0.00123457, the last digit
  // rounded up.
  ratio.autoStopRatio = 0.00123456789;
  ASSERT_TRUE(ratio.SaveToProfile());
  CSafeString text;
  GetProfileStringValue(text, "DCV", "AutoStopRatio", "");
  EXPECT_STREQ(text, "0.00123457");
}

TEST_F(DeconvolutionSettingsTest, ChannelAccessorsGrowTheListWithDefaultRecords) {
  CDeconvolutionParameters set;
  ASSERT_EQ(set.Resize(2), 1);
  set.ElementAt(1)->excitation = 4.88e-7;
  // Reading past the end changes the list too: GetExcitation(3) on two records makes four. Code
  // that only wants to look at channels has to check GetCount first.
  EXPECT_DOUBLE_EQ(set.GetExcitation(3), 6.33e-7);
  ASSERT_EQ(set.GetCount(), 4);
  EXPECT_DOUBLE_EQ(set.GetExcitation(1), 4.88e-7);
  struct Case {
    int index;
    int result;
  } cases[] = {{-1, 0}, {0, 1}, {5, 1}};
  // Index -1 is refused with 0 and adds nothing. For index 5 the first setter extends the list
  // from four records to six, filling 4 with defaults, and the other setters find it there.
  for (const Case& c : cases) {
    EXPECT_EQ(set.SetPinhole(c.index, 2.5), c.result) << c.index;
    EXPECT_EQ(set.SetEmission(c.index, 5.2e-7), c.result) << c.index;
    EXPECT_EQ(set.SetMultiphoton(c.index, 7), c.result) << c.index;
    EXPECT_EQ(set.SetChannelName(c.index, "Ch"), c.result) << c.index;
  }
  EXPECT_EQ(set.GetCount(), 6);
  EXPECT_DOUBLE_EQ(set.GetPinhole(5), 2.5);
  EXPECT_DOUBLE_EQ(set.GetEmission(0), 5.2e-7);
  // The 7 given above is kept as 1.
  EXPECT_EQ(set.GetMultiphoton(5), 1);
  EXPECT_EQ(set.GetChannelName(5), "Ch");
  // A negative index reads as the default value.
  EXPECT_DOUBLE_EQ(set.GetPinhole(-1), 1.0);
  EXPECT_EQ(set.GetMultiphoton(-1), 0);
  EXPECT_DOUBLE_EQ(set.GetEmission(4), 6.33e-7);
  EXPECT_EQ(set.GetChannelName(4), "");
}

TEST_F(DeconvolutionSettingsTest, ACopyTakesEverySettingAndTheOthersRecordsNamesIncluded) {
  CDeconvolutionParameters source;
  source.method = 1, source.likelihood = 3, source.regularization = 4, source.gradient = 2, source.optimization = 1;
  source.maximumIterations = 77, source.gcv = 0, source.autoStop = 0, source.autoStopRatio = 0.25;
  source.numberNeighbours = 6, source.sharpness = 4.5, source.restoration = 0.125;
  source.magnification = 100, source.numericalAperture = 1.4, source.refractiveIndex = 1.518;
  // Values differ from channel to channel, the pinholes being 0.5, 1.5 and 2.5, so a record copied
  // to the wrong place would show.
  for (int i = 0; i < 3; ++i) {
    source.SetChannelName(i, "Ch" + std::to_string(i + 1));
    source.SetPinhole(i, 0.5 + i), source.SetExcitation(i, 4e-7 + i * 1e-8), source.SetEmission(i, 5e-7 + i * 1e-8);
    source.SetMultiphoton(i, i % 2);
  }
  // Compares with literals instead of with source, because source is changed before the last two
  // calls. It returns nothing, as ASSERT_EQ needs in order to leave the lambda before GetAt runs
  // past a short list.
  auto same = [&](const CDeconvolutionParameters& copy) {
    EXPECT_EQ(copy.method, 1);
    EXPECT_EQ(copy.likelihood, 3);
    EXPECT_EQ(copy.regularization, 4);
    EXPECT_EQ(copy.gradient, 2);
    EXPECT_EQ(copy.optimization, 1);
    EXPECT_EQ(copy.maximumIterations, 77);
    EXPECT_EQ(copy.gcv, 0);
    EXPECT_EQ(copy.autoStop, 0);
    EXPECT_DOUBLE_EQ(copy.autoStopRatio, 0.25);
    EXPECT_EQ(copy.numberNeighbours, 6);
    EXPECT_DOUBLE_EQ(copy.sharpness, 4.5);
    EXPECT_DOUBLE_EQ(copy.restoration, 0.125);
    EXPECT_DOUBLE_EQ(copy.magnification, 100);
    EXPECT_DOUBLE_EQ(copy.numericalAperture, 1.4);
    EXPECT_DOUBLE_EQ(copy.refractiveIndex, 1.518);
    ASSERT_EQ(copy.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(copy.GetAt(i).name, ("Ch" + std::to_string(i + 1)).c_str());
      EXPECT_DOUBLE_EQ(copy.GetAt(i).pinhole, 0.5 + i);
      EXPECT_DOUBLE_EQ(copy.GetAt(i).excitation, 4e-7 + i * 1e-8);
      EXPECT_DOUBLE_EQ(copy.GetAt(i).emission, 5e-7 + i * 1e-8);
      EXPECT_EQ(copy.GetAt(i).multiphoton, i % 2);
    }
  };
  // A longer list shrinks to the other's, a shorter one grows.
  for (const int before : {0, 2, 5}) {
    SCOPED_TRACE(before);
    CDeconvolutionParameters copy;
    // 0 keeps the list as constructed, which is empty.
    if (before) copy.Resize(before);
    ASSERT_EQ(copy.CopyFrom(source), 1);
    same(copy);
  }
  // Copies by value (the job keeps one) own their records.
  const CDeconvolutionParameters constructed(source);
  CDeconvolutionParameters assigned;
  // Constructed first and assigned afterwards, so that the assignment operator runs and not the
  // copy constructor.
  assigned = source;
  // Alters a name, a value and the count of the source; a copy that shared its records would
  // change with it.
  source.SetChannelName(1, "changed"), source.SetPinhole(0, 9), source.Resize(1);
  same(constructed);
  same(assigned);
}

}  // namespace
