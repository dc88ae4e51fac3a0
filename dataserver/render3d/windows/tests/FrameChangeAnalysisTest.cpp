// The frame's change analysis: for every compared setting and every render
// mode, whether a change needs a new frame, a redraw or nothing; a turn or
// shift is reported apart for the modes that can turn.
#include "dataserver/render3d/windows/FrameChangeAnalysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace yrel::testing {
namespace {

using Mutation = std::function<void(CRenderPropertyData&)>;

// Sets bit m for each mode m in the list, so Bits({4, 8}) gives 0x10 | 0x100 = 0x110. Order and
// repeats do not matter because the bits are ORed. A mode has to stay below the width of unsigned.
unsigned Bits(std::initializer_list<int> modes) {
  unsigned mask = 0;
  for (int m : modes) mask |= 1u << m;
  return mask;
}
// Bits 0 to 8, the same nine modes the loop below runs through. If the loop gets another mode,
// this mask has to grow with it, or the rows that use it will expect nothing for that mode.
const unsigned kEvery = 0x1FF;

TEST(FrameChangeAnalysis, EachSettingCostsANewFrameARedrawOrNothingByRenderMode) {
  // Each row changes one setting and gives two mode masks: where a new frame is expected and where
  // a redraw is enough. No mode stands in both masks of a row, and a mode in neither expects no
  // reaction. "mesh setting", for example, concerns mode 7 alone.
  const struct {
    const char* name;
    Mutation change;
    unsigned newFrame, redraw;
    // True in the rows whose change makes a new frame in every mode and must also set the force
    // flag.
    bool force;
  } cases[] = {
      {"time point", [](CRenderPropertyData& s) { s.SetTimeIndex(2); }, kEvery, 0, true},
      {"frame flag", [](CRenderPropertyData& s) { s.SetDrawFrame(1); }, Bits({4, 8}), Bits({2, 3, 5, 6, 7}), false},
      {"axes flag", [](CRenderPropertyData& s) { s.SetDrawAxes(1); }, Bits({4, 8}), Bits({2, 3, 5, 6, 7}), false},
      {"sampling step", [](CRenderPropertyData& s) { s.SetStepY(3); }, kEvery, 0, true},
      {"every n-th sample", [](CRenderPropertyData& s) { s.SetSubsampleBySkipping(1); }, kEvery, 0, true},
      {"mesh setting", [](CRenderPropertyData& s) { s.SetSurfaceDetailLimit(77); }, Bits({7}), 0, false},
      {"background flag", [](CRenderPropertyData& s) { s.SetDrawBackground(1); }, 0, Bits({0, 1, 2}), false},
      {"background distance", [](CRenderPropertyData& s) { s.SetBackgroundDistance(3.0); }, 0, Bits({2}), false},
      {"background colour", [](CRenderPropertyData& s) { s.SetBackgroundColor(0x123456); }, Bits({3, 4, 5, 8}),
       Bits({0, 1, 2, 6, 7}), false},
      {"light angle", [](CRenderPropertyData& s) { s.SetLightAzimut(10.0); }, Bits({2, 8}), Bits({7}), false},
      {"light distance", [](CRenderPropertyData& s) { s.SetLightDistance(4.0); }, Bits({8}), Bits({7}), false},
      {"brightness", [](CRenderPropertyData& s) { s.SetBrightness(0.5); }, Bits({3, 4, 5}), Bits({0, 1, 2}), false},
      {"roughness", [](CRenderPropertyData& s) { s.SetRoughness(0.5); }, Bits({0, 1, 2}), 0, false},
      {"view angle", [](CRenderPropertyData& s) { s.SetViewAngle(20.0); }, Bits({4, 8}), Bits({7}), false},
      {"scale", [](CRenderPropertyData& s) { s.SetProjectionDistance(2.0); }, Bits({4, 8}), Bits({7}), false},
      {"inverse scale", [](CRenderPropertyData& s) { s.SetProjectionZoom(2.0); }, 0, Bits({0, 1, 2, 3, 5, 6}), false},
      {"channel switched off", [](CRenderPropertyData& s) { s.SetChannelEnabled(1, 0); },
       Bits({0, 1, 2, 3, 4, 5, 8}), Bits({6, 7}), false},
      {"channel colour", [](CRenderPropertyData& s) { s.SetChannelColor(1, 0x00FF00); }, Bits({0, 1, 2, 3, 4, 5, 8}),
       0, false},
      {"shininess", [](CRenderPropertyData& s) { s.SetShininess(0, 5.0); }, Bits({8}), Bits({6, 7}), false},
      {"transparency", [](CRenderPropertyData& s) { s.SetTransparencyOffset(0, 0.5); }, Bits({0, 1, 2, 3, 4}), 0,
       false},
      {"iso threshold", [](CRenderPropertyData& s) { s.SetLowerThreshold(1, 0.7); }, Bits({5, 6, 7, 8}), 0, false},
      {"second fraction", [](CRenderPropertyData& s) { s.SetUpperThreshold(1, 0.7); }, Bits({5}), 0, false},
      {"channel beyond the image", [](CRenderPropertyData& s) { s.SetChannelColor(2, 0x00FF00); }, 0, 0, false},
      {"renderer kind", [](CRenderPropertyData& s) { s.SetRendererType(1); }, Bits({4, 8}), Bits({7}), false},
  };
  for (const auto& c : cases) {
    for (int mode = 0; mode <= 8; ++mode) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      // A fresh pair for every row and mode, so no change carries over. Both get the same mode,
      // because a differing mode would force a new frame by itself and hide the effect of the row.
      CRenderPropertyData applied, current;
      applied.SetRenderMode(mode);
      current.SetRenderMode(mode);
      // Channel 1 is switched on in both before the change. Otherwise "channel switched off" might
      // be no difference at all, and the other rows for channel 1 would not clearly concern a
      // channel in use.
      for (CRenderPropertyData* s : {&applied, &current}) s->SetChannelEnabled(1, 1);
      c.change(current);
      // The 2 is the number of channels, so indices 0 and 1 count. The row "channel beyond the
      // image" changes index 2 and expects no reaction.
      const CFrameChange change = AnalyseFrameChange(applied, current, 2, false);
      // Moves the bit of this mode to position 0. For "background colour" the mask is Bits({3, 4,
      // 5, 8}) = 0x138: shifted by 3 it is 0x27, odd, so mode 3 expects a new frame; shifted by 2
      // it is 0x4E, even, so mode 2 does not.
      EXPECT_EQ(change.newFrame, ((c.newFrame >> mode) & 1) != 0);
      EXPECT_EQ(change.redraw, ((c.redraw >> mode) & 1) != 0);
      EXPECT_EQ(change.force, c.force && change.newFrame);
      EXPECT_FALSE(change.orientationChanged || change.positionChanged);
      // Settings compared with themselves must give nothing, which shows that the results above
      // come from the change and not from the starting values.
      const CFrameChange none = AnalyseFrameChange(applied, applied, 2, false);
      EXPECT_FALSE(none.newFrame || none.redraw || none.force);
    }
  }
}

TEST(FrameChangeAnalysis, AChangedModeOrTheForceFlagForcesANewFrame) {
  CRenderPropertyData applied, current;
  current.SetRenderMode(3);
  CFrameChange change = AnalyseFrameChange(applied, current, 1, false);
  EXPECT_TRUE(change.newFrame && change.force);
  // Equal settings on both sides, so the flag is the only thing that can cause the new frame here.
  change = AnalyseFrameChange(applied, applied, 1, true);
  EXPECT_TRUE(change.newFrame && change.force);
}

TEST(FrameChangeAnalysis, TurnsAndShiftsAreReportedForTheModesThatTurn) {
  for (int mode = 0; mode <= 8; ++mode) {
    CRenderPropertyData applied, current, shifted;
    // All three start in the same mode; after that one is only turned and one only shifted, so
    // each report can be traced to a single cause.
    for (CRenderPropertyData* s : {&applied, &current, &shifted}) s->SetRenderMode(mode);
    current.Rotate(10.0, 0, 1, 0);
    shifted.Pan(0.1, 0.0, 0.0);
    const CFrameChange turned = AnalyseFrameChange(applied, current, 1, false);
    const CFrameChange moved = AnalyseFrameChange(applied, shifted, 1, false);
    // Modes 0 and 1 must report neither a turn nor a shift, though the settings differ.
    const bool turns = mode >= 2;
    EXPECT_EQ(turned.orientationChanged, turns) << mode;
    EXPECT_FALSE(turned.positionChanged) << mode;
    EXPECT_EQ(moved.positionChanged, turns) << mode;
    EXPECT_FALSE(moved.orientationChanged) << mode;
  }
}

}  // namespace
}  // namespace yrel::testing
