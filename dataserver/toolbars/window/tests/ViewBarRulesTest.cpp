// The rules that decide which buttons of the tool-button and display-mode
// bars a recording offers.
#include "dataserver/toolbars/window/ViewBarRules.h"

#include <gtest/gtest.h>

#include <map>

#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"

namespace {

// Raw and effective counts are set alike, and crop and reuse are switched on, so a test can put a
// disabled button down to the one trait it changes afterwards.
ViewBarTraits Stack(int planes, int times, int channels) {
  ViewBarTraits t;
  t.planes = t.rawPlanes = planes;
  t.times = t.rawTimes = times;
  t.channels = channels;
  t.cropAttribute = t.reuseAttribute = true;
  return t;
}

// Indexes the rules' answers by button id; at() throws for an id the rules left out, which fails
// the test as well.
std::map<int, DisplayModeButtonState> States(const ViewBarTraits& t) {
  std::map<int, DisplayModeButtonState> states;
  for (const DisplayModeButtonState& s : DisplayModeButtonStates(t)) states[s.id] = s;
  return states;
}

TEST(ViewBarRules, ARunningScanDisablesWhatWouldChangeOrSaveTheRecording) {
  // Planes, times and channels all exceed one, so slicing and animation would be offered here if
  // no job were running.
  ViewBarTraits t = Stack(4, 3, 2);
  t.jobRunning = true;
  const struct {
    ToolButton button;
    bool enabled;
  } cases[] = {{ToolButton::kChannels, true}, {ToolButton::kZoom, true},     {ToolButton::kContrast, true},
               {ToolButton::kPalette, true},  {ToolButton::kScanInfo, true}, {ToolButton::kSlice, false},
               {ToolButton::kAnimate, false}, {ToolButton::kCrop, false},    {ToolButton::kReuse, false},
               {ToolButton::kSave, false},    {ToolButton::kSaveNew, false}, {ToolButton::kOverlay, false},
               {ToolButton::kCopy, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsToolButtonEnabled(c.button, true, t), c.enabled) << ToolButtonId(c.button);
    // Asks again without the scan, which shows that each false in the table comes from jobRunning
    // and not from the stack.
    EXPECT_TRUE(IsToolButtonEnabled(c.button, true, Stack(4, 3, 2))) << "idle: " << ToolButtonId(c.button);
    // With false as the second argument even an idle stack offers none of the listed buttons.
    EXPECT_FALSE(IsToolButtonEnabled(c.button, false, Stack(4, 3, 2))) << "not asked: " << ToolButtonId(c.button);
  }
}

TEST(ViewBarRules, SliceAndAnimationNeedMoreThanOneImage) {
  const struct {
    int scanType, planes, times, channels;
    bool lambda, slice, animate;
  } cases[] = {
      {0, 1, 1, 1, false, false, false},  // one image: nothing to step through
      {0, 1, 1, 3, true, true, false},    // spectral channels are slices, not frames
      {0, 5, 1, 1, false, true, true},    // planes animate
      {1, 5, 1, 1, false, true, false},   // never a z-scan
      {4, 5, 1, 1, false, true, false},   // a frame time series animates its time points only
      {4, 1, 6, 1, false, true, true},
      {6, 1, 6, 1, false, true, true},    // a stack series either
      {6, 5, 1, 1, false, true, true},
  };
  for (const auto& c : cases) {
    ViewBarTraits t = Stack(c.planes, c.times, c.channels);
    t.scanType = c.scanType;
    t.lambda = c.lambda;
    // A spectral row counts its channels as lambdas: the second row has 3 of them with one plane
    // and one time, enough for slices but not for animation.
    t.lambdas = c.lambda ? c.channels : 1;
    EXPECT_EQ(IsToolButtonEnabled(ToolButton::kSlice, true, t), c.slice) << c.scanType << " " << c.planes;
    EXPECT_EQ(IsAnimationEnabled(true, t), c.animate) << c.scanType << " " << c.planes << " " << c.times;
  }
}

TEST(ViewBarRules, DisplayModeButtonsFollowTheKindOfData) {
  ViewBarTraits line = Stack(1, 4, 2);
  line.scanType = 2;
  line.hasDisplayedStore = true;
  const auto lineStates = States(line);
  for (int id : {kCmdModeXy, kCmdModeSplitXy, kCmdModeGallery, kCmdModeProfile, kCmdModeRender3d})
    EXPECT_FALSE(lineStates.at(id).visible) << id;
  for (int id : {kCmdModeXt, kCmdModeTx, kCmdModeSplitXt, kCmdModeSplitTx, kCmdModeMeanOfLine, kCmdModeLineSelect,
                 kCmdModeIntensityProfile})
    EXPECT_TRUE(lineStates.at(id).visible && lineStates.at(id).enabled) << id;

  ViewBarTraits topo = Stack(3, 1, 1);
  topo.dataType = 3;
  int visible = 0;
  // Adds each bool as 0 or 1, so the sum is the number of visible buttons; the checks below fix
  // that number and name one of the three.
  for (const auto& [id, s] : States(topo)) visible += s.visible;
  EXPECT_EQ(visible, 3);
  EXPECT_TRUE(States(topo).at(kCmdModeTopography).visible);

  const struct {
    ViewBarTraits traits;
    int id;
    bool enabled;
  } cases[] = {
      {Stack(1, 1, 1), kCmdModeSplitXy, false}, {Stack(1, 1, 2), kCmdModeSplitXy, true},
      {Stack(1, 1, 1), kCmdModeGallery, false}, {Stack(4, 1, 1), kCmdModeGallery, true},
      {Stack(1, 1, 1), kCmdModeOrtho, false},   {Stack(4, 1, 1), kCmdModeOrtho, true},
      {Stack(4, 1, 1), kCmdModeXt, false},
  };
  // The first six rows are pairs that differ in one count: a second channel enables the split
  // view, four planes instead of one enable gallery and ortho.
  for (const auto& c : cases) EXPECT_EQ(States(c.traits).at(c.id).enabled, c.enabled) << c.id;
}

TEST(ViewBarRules, EveryModeHasItsButtonAndAtMostItsOwnBar) {
  for (int mode = 2; mode < 30; ++mode) {
    // ASSERT ends the test on a missing row because the next lines dereference the pointer.
    const ModeBars* row = FindModeBars(mode);
    ASSERT_NE(row, nullptr) << mode;
    EXPECT_GE(row->displayButton, kCmdModeCut) << mode;
    EXPECT_LT(row->modeBar, kBarCount) << mode;
    EXPECT_NE(row->modeBar, kBarSelect);
  }
  // The neighbours of the range 2 to 29 must have no row.
  EXPECT_EQ(FindModeBars(1), nullptr);
  EXPECT_EQ(FindModeBars(30), nullptr);
}

}  // namespace
