// The texts the analysis panes show in their titles, marker tables and
// messages are the data server's strings, each under its own number.
#include <gtest/gtest.h>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/views/analysis/AnalysisStrings.h"

namespace {

TEST(AnalysisStrings, EachTextIsTheModulesStringOfItsNumber) {
  const struct {
    UINT id;
    const char* text;
  } cases[] = {
      {kDifferenceText, "Difference"},
      {kDistanceTitle, "Distance"},
      {kLengthTitle, "Length"},
      {kLineScanTitle, "Line Scan"},
      {kPixelTitle, "Pixel"},
      {kPositionTitle, "Position"},
      {kPixelPositionTitle, "Position\n( Pixel )"},
      {kMarker1Text, "Marker 1"},
      {kMarker2Text, "Marker 2"},
      {kMicrometresText, "\xC2\xB5m"},
      {kProfileTitle, "Profile"},
      {kIntensityText, "Intensity"},
      {kTimeTitle, "Time"},
      {kTooManyLinesMessage,
       "Too much lines!\n\n%ld lines would lead to an estimated amount of %ld MByte.\nYou can select a region in the "
       "diagram with the left mouse button\nor use the diagram averaging factor adjustable in the dialog bar. "},
  };
  for (const auto& c : cases) {
    CSafeString text;
    EXPECT_TRUE(LoadModuleString(c.id, text)) << c.id;
    EXPECT_STREQ(text, c.text) << c.id;
  }
}

}  // namespace
