// The microscope mode slider and the camera element, which ask the hardware
// server on every call.
#include "stand/elements/CameraElement.h"
#include "stand/elements/TubusSliderElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

using MicroscopeMode = ElementTest;
using Camera = ElementTest;

TEST_F(MicroscopeMode, TheKindIsTheSlidersWhenTheStateIsKnown) {
  Build();
  CTubusSliderElement& slider = *set.TubusSlider();
  // An unknown system state outweighs the slider's own kind: the last row is motorised and still
  // answers not available.
  for (auto [known, sliderKind, kind] :
       {std::tuple{true, eCoded, eMicroKindCoded}, {true, eMotorized, eMicroKindControllable},
        {false, eMotorized, eMicroKindNotAvailable}}) {
    Stand().systemStateKnown = known;
    Stand().sliderKind = sliderKind;
    LONG answer = -1;
    ASSERT_EQ(slider.GetKind(&answer), S_OK);
    EXPECT_EQ(answer, kind);
  }
  // One state query for each of the three GetKind calls, so the kind is not cached and follows
  // changes made after Build.
  EXPECT_EQ(server.CountCalls("bGetSystemState"), 3);
}

TEST_F(MicroscopeMode, TheModeMapsTheSystemState) {
  struct Case {
    bool known;
    LONG state;
    HRESULT result;
    LONG mode;  // 99: unchanged
  };
  // An undefined state is a successful answer with the error mode, whereas eNotSet and the
  // unmapped 7 fail. In the last row the state is unknown and the call returns S_OK without
  // writing, so callers must preset the mode and can't take S_OK to mean that they received one.
  const Case cases[] = {
      {true, eUndefined, S_OK, eModeError}, {true, eKQV, S_OK, eModeKQV}, {true, eFCS, S_OK, eModeFCS},
      {true, eVIS, S_OK, eModeVIS},         {true, eTV, S_OK, eModeCamera}, {true, eNotSet, E_UNEXPECTED, 99},
      {true, 7, E_UNEXPECTED, 99},          {false, eVIS, S_OK, 99},
  };
  Build();
  for (const Case& c : cases) {
    Stand().systemStateKnown = c.known;
    Stand().systemState = c.state;
    LONG mode = 99;
    EXPECT_EQ(set.TubusSlider()->GetMode(&mode), c.result) << c.state;
    EXPECT_EQ(mode, c.mode) << c.state;
  }
  // A failing server call comes back as E_FAIL, which tells it apart from the E_UNEXPECTED of a
  // state without a mode.
  server.failing = {"bGetSystemState"};
  LONG mode = 99;
  EXPECT_EQ(set.TubusSlider()->GetMode(&mode), E_FAIL);
}

TEST_F(MicroscopeMode, EveryStateEventRaisesTheModeOrThePreviousOne) {
  Build();
  Stand().systemState = eVIS;
  HardwareEvent(eEventState, "SystemState", 1, I4(eVIS));
  Stand().systemState = eUndefined;
  // A null name and the number 9 make no difference; the type eEventState is enough to have the
  // state read again.
  HardwareEvent(eEventState, nullptr, 9, I4(0));
  Stand().systemStateKnown = false;
  HardwareEvent(eEventState, "SystemState", 1, I4(0));
  Stand().systemStateKnown = true;
  Stand().systemState = eNotSet;  // no mode: no event
  HardwareEvent(eEventState, "SystemState", 1, I4(-1));
  Stand().systemState = eKQV;
  HardwareEvent(eEventShutter, "SystemState", 1, I4(1));  // not a state event
  std::vector<LONG> modes;
  for (const RecordedEvent& event : recorder.events) {
    EXPECT_EQ(event.code, eMicroEventMicroscopeMode);
    modes.push_back(event.value.lVal);
  }
  // Five events give three modes. The first raises VIS, the second the error mode, and the third
  // repeats the error mode because the state is unknown. The fourth finds eNotSet and the fifth is
  // a shutter event, so neither raises anything.
  EXPECT_EQ(modes, (std::vector<LONG>{eModeVIS, eModeError, eModeError}));
}

TEST_F(Camera, TheKindTellsWhetherACameraIsConnected) {
  struct Case {
    LONG cameras;
    bool collection, answersICameras;
    HRESULT result;
    LONG kind;
  };
  // A missing collection is a normal answer, not available with S_OK, even with two cameras set. A
  // collection that does not answer ICameras fails the call, yet the kind is written all the same.
  const Case cases[] = {
      {0, true, true, S_OK, eMicroKindNotAvailable},   {1, true, true, S_OK, eMicroKindControllable},
      {2, false, true, S_OK, eMicroKindNotAvailable},  {2, true, false, E_UNEXPECTED, eMicroKindNotAvailable},
  };
  Build();
  for (const Case& c : cases) {
    Stand().cameras = c.cameras;
    Stand().hasCameras = c.collection;
    Stand().camerasAnswerICameras = c.answersICameras;
    LONG kind = -1;
    EXPECT_EQ(set.Camera()->GetKind(&kind), c.result) << c.cameras;
    EXPECT_EQ(kind, c.kind) << c.cameras;
  }
  // Without hardware objects the call fails, in contrast to the missing camera collection above,
  // which succeeds.
  server.hasHardwareObjects = false;
  LONG kind = -1;
  EXPECT_EQ(set.Camera()->GetKind(&kind), E_UNEXPECTED);
}

}  // namespace
}  // namespace stativo::testing
