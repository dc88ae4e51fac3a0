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

}  // namespace
