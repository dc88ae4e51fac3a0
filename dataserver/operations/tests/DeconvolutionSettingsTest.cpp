// The deconvolution set's profile section, as the deconvolution dialogs keep it.
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/operations/tests/OperationDialogSupport.h"

namespace {

using DeconvolutionSettingsTest = OperationDialogTest;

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
  set.channels.push_back({"Ch1", "", 1.0, 4.88e-7, 5.2e-7, true});
  ASSERT_TRUE(set.SaveToProfile());
  CSafeString text;
  GetProfileStringValue(text, "DCV", "AutoStopRatio", "");
  EXPECT_STREQ(text, "0.00012345");
  CDeconvolutionParameters read;
  read.LoadFromProfile();
  EXPECT_DOUBLE_EQ(read.sharpness, 2.5);
  EXPECT_EQ(read.optimization, 3);
  EXPECT_DOUBLE_EQ(read.magnification, 40);
  EXPECT_TRUE(read.channels.empty());
  CDeconvolutionParameters copy;
  copy.CopyFrom(set);
  ASSERT_EQ(copy.channels.size(), 1u);
  EXPECT_TRUE(copy.channels[0].nlo);
}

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
  const CDeconvolutionParameters clamped;
  EXPECT_EQ(clamped.maximumIterations, 1);
  EXPECT_EQ(clamped.likelihood, 4);
  CDeconvolutionParameters ratio;
  ratio.autoStopRatio = 0.00123456789;
  ASSERT_TRUE(ratio.SaveToProfile());
  CSafeString text;
  GetProfileStringValue(text, "DCV", "AutoStopRatio", "");
  EXPECT_STREQ(text, "0.00123457");
}

TEST_F(DeconvolutionSettingsTest, ChannelAccessorsGrowTheListWithDefaultRecords) {
  CDeconvolutionParameters set;
  set.channels.resize(2);
  set.channels[1].excitation = 4.88e-7;
  EXPECT_DOUBLE_EQ(set.GetExcitation(3), 6.33e-7);
  ASSERT_EQ(set.channels.size(), 4u);
  EXPECT_DOUBLE_EQ(set.GetExcitation(1), 4.88e-7);
  struct Case {
    int index;
    int result;
  } cases[] = {{-1, 0}, {0, 1}, {5, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(set.SetPinhole(c.index, 2.5), c.result) << c.index;
    EXPECT_EQ(set.SetEmission(c.index, 5.2e-7), c.result) << c.index;
    EXPECT_EQ(set.SetMultiphoton(c.index, 7), c.result) << c.index;
    EXPECT_EQ(set.SetChannelName(c.index, "Ch"), c.result) << c.index;
  }
  EXPECT_EQ(set.channels.size(), 6u);
  EXPECT_DOUBLE_EQ(set.GetPinhole(5), 2.5);
  EXPECT_DOUBLE_EQ(set.GetEmission(0), 5.2e-7);
  EXPECT_EQ(set.GetMultiphoton(5), 1);
  EXPECT_EQ(set.GetChannelName(5), "Ch");
  EXPECT_DOUBLE_EQ(set.GetPinhole(-1), 1.0);
  EXPECT_EQ(set.GetMultiphoton(-1), 0);
  EXPECT_DOUBLE_EQ(set.GetEmission(4), 6.33e-7);
  EXPECT_EQ(set.GetChannelName(4), "");
}

}  // namespace
