// The halogen and mercury lamp elements over the double's lamps.
#include "interfaces/hardware/ILamp.h"
#include "stand/elements/HBOLampElement.h"
#include "stand/elements/HalogenLampElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

using HalogenLamp = ElementTest;
using MercuryLamp = ElementTest;

TEST_F(HalogenLamp, DrivesHalElseHalReflAndTellsItsLightPath) {
  struct Case {
    std::vector<const char*> lamps;
    LONG kind, position;
    double maximum;
  };
  // With both lamps present HAL wins, even though "HAL Refl" is added first in the third row. With
  // neither, the position still answers transmission and the maximum drops to 0.0, so callers have
  // to look at the kind to learn that there is no lamp.
  const Case cases[] = {
      {{"HAL"}, eMicroKindControllable, eLampTransmission, 100.0},
      {{"HAL Refl"}, eMicroKindControllable, eLampReflection, 100.0},
      {{"HAL Refl", "HAL"}, eMicroKindControllable, eLampTransmission, 100.0},
      {{"HBO"}, eMicroKindNotAvailable, eLampTransmission, 0.0},
  };
  for (const Case& c : cases) {
    yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
    for (const char* lamp : c.lamps) stand.Stand().AddLamp(lamp);
    CMicroElementSet elements;
    ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
    // The presets lie outside the expected answers, so a getter that returned S_OK without writing
    // would be noticed.
    LONG kind = -1, position = -1;
    double minimum = -1, maximum = -1;
    CHalogenLampElement& lamp = *elements.HalogenLamp();
    ASSERT_EQ(lamp.GetKind(&kind), S_OK);
    ASSERT_EQ(lamp.GetPosition(&position), S_OK);
    ASSERT_EQ(lamp.GetMinimum(&minimum), S_OK);
    ASSERT_EQ(lamp.GetMaximum(&maximum), S_OK);
    EXPECT_EQ(kind, c.kind) << c.lamps.size();
    EXPECT_EQ(position, c.position) << c.lamps.size();
    EXPECT_EQ(minimum, 0.0);
    EXPECT_EQ(maximum, c.maximum);
    if (c.kind == eMicroKindControllable) {
      ASSERT_EQ(lamp.SetLampOn(1), S_OK);
      // The switch has to reach the same lamp that the position names. In the row with both lamps
      // this is "HAL", not "HAL Refl".
      EXPECT_EQ(stand.Stand().FindLamp(position == eLampTransmission ? "HAL" : "HAL Refl")->on, 1);
    }
  }
}

// The answer depends on the model flags and not on the lamp: the second row has no lamp and still
// expects 1, the last has all three flags set and expects 0. The flags are set before Create,
// hence a new server per row.
TEST_F(HalogenLamp, TheRemoteExistsExceptOnTheThreeStandModelsWithoutOne) {
  struct Case {
    bool tolmarin, dravinelZarn, ulviktonKasp, withLamp;
    LONG remote;
  };
  const Case cases[] = {
      {false, false, false, true, 1}, {false, false, false, false, 1}, {true, false, false, true, 0},
      {false, true, false, true, 0},  {false, false, true, true, 0},   {true, true, true, false, 0},
  };
  for (const Case& c : cases) {
    yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
    stand.Stand().tolmarin = c.tolmarin;
    stand.Stand().dravinelZarn = c.dravinelZarn;
    stand.Stand().ulviktonKasp = c.ulviktonKasp;
    if (c.withLamp) stand.Stand().AddLamp("HAL");
    CMicroElementSet elements;
    ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
    LONG remote = -1;
    ASSERT_EQ(elements.HalogenLamp()->GetRemoteExists(&remote), S_OK);
    EXPECT_EQ(remote, c.remote);
    // The models are asked in order; the first true answer ends the questions.
    if (c.tolmarin) {
      EXPECT_EQ(stand.CountCalls("bIsDravinelZarn"), 0);
    }
  }
}

TEST_F(HalogenLamp, SwitchesAreReadOnceAndFollowPutsAndEvents) {
  Stand().AddStandardStand();
  Stand().FindLamp("HAL")->on = 1;
  Build();
  CHalogenLampElement& lamp = *set.HalogenLamp();
  LONG on = -1;
  ASSERT_EQ(lamp.GetLampOn(&on), S_OK);
  EXPECT_EQ(on, 1);
  // No event accompanies this change, so the element goes on answering the cached 1 and the count
  // of get_bOn stays at one after two reads.
  Stand().FindLamp("HAL")->on = 0;  // changed behind the element's back
  ASSERT_EQ(lamp.GetLampOn(&on), S_OK);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(server.CountCalls("HAL.get_bOn"), 1);

  // The put itself fills the 3200K cache. The following get therefore answers 1 although b3200K
  // was not read from the lamp at any time.
  ASSERT_EQ(lamp.SetLamp3200K(1), S_OK);
  EXPECT_EQ(Stand().FindLamp("HAL")->k3200, 1);
  LONG k3200 = -1;
  ASSERT_EQ(lamp.GetLamp3200K(&k3200), S_OK);
  EXPECT_EQ(k3200, 1);
  EXPECT_EQ(server.CountCalls("HAL.get_b3200K"), 0);

  // Events of either lamp name update the caches; a wrong value type changes nothing.
  HardwareEvent(eEventLamp, "hal refl", eLampPropertyOn, CComVariant(static_cast<SHORT>(0)));
  // The event says "hal refl" in lower case while the element drives HAL, and it still turns the
  // cached 1 into 0.
  ASSERT_EQ(lamp.GetLampOn(&on), S_OK);
  EXPECT_EQ(on, 0);
  // The on state is expected as a SHORT. A double is dropped before it reaches the cache or the
  // recorder, so the state stays 0 and the earlier event remains the only one; the 3200K put
  // raised none either.
  HardwareEvent(eEventLamp, "HAL", eLampPropertyOn, CComVariant(1.0));
  ASSERT_EQ(lamp.GetLampOn(&on), S_OK);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(recorder.events.size(), 1u);
}

TEST_F(HalogenLamp, PropertyEventsBecomeElementEventsOfTheirNumberAndType) {
  struct Case {
    LONG property;
    CComVariant value;
    MicroElementEvent code;
    CComVariant raised;
  };
  // Switch values arrive as SHORT and leave as a LONG of 0 or 1, so the COM true value -1 is
  // raised as 1. The intensity passes through as a double, 62.5 in and 62.5 out.
  const Case cases[] = {
      {eLampPropertyOn, CComVariant(static_cast<SHORT>(-1)), eMicroEventHALLampOn, I4(1)},
      {eLampPropertyRemote, CComVariant(static_cast<SHORT>(1)), eMicroEventHALLampRemote, I4(1)},
      {eLampProperty3200K, CComVariant(static_cast<SHORT>(0)), eMicroEventHALLamp3200K, I4(0)},
      {eLampPropertyIntensity, CComVariant(62.5), eMicroEventHALLampIntensityPercent, CComVariant(62.5)},
  };
  Stand().AddStandardStand();
  Build();
  for (const Case& c : cases) {
    // Emptied in each round, so that index 0 is the event of this case and not of an earlier one.
    recorder.events.clear();
    HardwareEvent(eEventLamp, "HAL", c.property, c.value);
    ASSERT_EQ(recorder.events.size(), 1u) << c.property;
    EXPECT_EQ(recorder.events[0].code, c.code);
    EXPECT_TRUE(recorder.events[0].value == c.raised) << c.property;
  }
  // Other numbers and types are ignored.
  recorder.events.clear();
  // The active level raises nothing for the halogen lamp. The other two have known numbers but the
  // wrong type: intensity needs a double and remote a SHORT, and both come as I4 here.
  HardwareEvent(eEventLamp, "HAL", eLampPropertyActiveLevel, I4(2));
  HardwareEvent(eEventLamp, "HAL", eLampPropertyIntensity, I4(3));
  HardwareEvent(eEventLamp, "HAL", eLampPropertyRemote, I4(1));
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(HalogenLamp, AnIntensityPutIsLimitedToTheRangeAndAwaitsTheServersReport) {
  Stand().AddStandardStand();
  Build();
  CHalogenLampElement& lamp = *set.HalogenLamp();
  double intensity = 0;
  ASSERT_EQ(lamp.GetIntensityPercent(&intensity), S_OK);
  EXPECT_EQ(intensity, 40.0);
  // Out-of-range puts are clamped and still succeed: 120.0 is written as 100.0 and -5.0 as 0.0.
  // The lamp changes at once, but the element keeps answering the 40.0 it read first, so a caller
  // can't read back its own put straight away.
  for (auto [put, written] : {std::pair{70.0, 70.0}, {120.0, 100.0}, {-5.0, 0.0}}) {
    ASSERT_EQ(lamp.SetIntensityPercent(put), S_OK);
    EXPECT_EQ(Stand().FindLamp("HAL")->intensity, written) << put;
    ASSERT_EQ(lamp.GetIntensityPercent(&intensity), S_OK);
    EXPECT_EQ(intensity, 40.0);  // until the hardware server reports it
  }
  // The server's reports come as property events through the hub.
  HardwareEvent(eEventLamp, "HAL", eLampPropertyIntensity, CComVariant(0.0));
  // The lamp has held 0.0 since the last put; it is the event that lets the element answer it.
  ASSERT_EQ(lamp.GetIntensityPercent(&intensity), S_OK);
  EXPECT_EQ(intensity, 0.0);
}

TEST_F(MercuryLamp, ItsLightPathAndRangeComeFromTheLamp) {
  struct Case {
    bool present, reflected;
    LONG kind, position;
  };
  // A missing mercury lamp is placed in the reflected path, unlike a missing halogen lamp, which
  // answers transmission. Its reflected flag has no effect in the last row because no lamp is
  // added there.
  for (const Case& c : {Case{true, true, eMicroKindControllable, eLampReflection},
                        Case{true, false, eMicroKindControllable, eLampTransmission},
                        Case{false, false, eMicroKindNotAvailable, eLampReflection}}) {
    yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
    if (c.present) stand.Stand().AddLamp("HBO").reflected = c.reflected;
    CMicroElementSet elements;
    ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
    LONG kind = -1, position = -1;
    ASSERT_EQ(elements.HBOLamp()->GetKind(&kind), S_OK);
    ASSERT_EQ(elements.HBOLamp()->GetPosition(&position), S_OK);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(position, c.position);
  }
}

TEST_F(MercuryLamp, ANewLevelEmptiesTheIntensityCache) {
  Stand().AddStandardStand();
  Build();
  CHBOLampElement& lamp = *set.HBOLamp();
  LONG level = 0;
  ASSERT_EQ(lamp.GetActiveLevel(&level), S_OK);
  // The second get is answered from the cache, so the server sees one lReadActiveLevel for both.
  ASSERT_EQ(lamp.GetActiveLevel(&level), S_OK);
  EXPECT_EQ(server.CountCalls("HBO.lReadActiveLevel"), 1);
  double intensity = 0;
  ASSERT_EQ(lamp.GetIntensityPercent(&intensity), S_OK);
  EXPECT_EQ(intensity, 80.0);
  ASSERT_EQ(lamp.SetActiveLevel(3), S_OK);
  EXPECT_EQ(Stand().FindLamp("HBO")->level, 3);
  ASSERT_EQ(lamp.GetActiveLevel(&level), S_OK);
  EXPECT_EQ(level, 3);
  // Changed after the level put and without an event. Reading 55.0 instead of the cached 80.0
  // shows that the put dropped the cached intensity, and the two get_dIntensityPerc calls counted
  // below are the one before the put and the one after it.
  Stand().FindLamp("HBO")->intensity = 55.0;
  ASSERT_EQ(lamp.GetIntensityPercent(&intensity), S_OK);
  EXPECT_EQ(intensity, 55.0);
  EXPECT_EQ(server.CountCalls("HBO.get_dIntensityPerc"), 2);
  // Puts are limited to the range.
  ASSERT_EQ(lamp.SetIntensityPercent(150.0), S_OK);
  EXPECT_EQ(Stand().FindLamp("HBO")->intensity, 100.0);
  LONG hours = 0;
  ASSERT_EQ(lamp.GetLampHours(&hours), S_OK);
  EXPECT_EQ(hours, 120);
}

TEST_F(MercuryLamp, ALevelEventRaisesTheLevelThenTheIntensityReadAfresh) {
  Stand().AddStandardStand();
  Build();
  // Set on the lamp alone, without an intensity event. The 33.0 in the second event can thus only
  // come from a read made while the level event is handled.
  Stand().FindLamp("HBO")->intensity = 33.0;
  HardwareEvent(eEventLamp, "hbo", eLampPropertyActiveLevel, I4(4));
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[0].code, eMicroEventHBOLampActiveLevel);
  EXPECT_TRUE(recorder.events[0].value == I4(4));
  EXPECT_EQ(recorder.events[1].code, eMicroEventHBOLampIntensityPercent);
  EXPECT_TRUE(recorder.events[1].value == CComVariant(33.0));
  // Unreadable, the intensity is raised as -1.
  recorder.events.clear();
  // A failed read does not suppress the second event. Listeners still get the pair in the same
  // order, with -1.0 in place of a percentage, and have to be ready for that value.
  server.failing = {"HBO.get_dIntensityPerc"};
  HardwareEvent(eEventLamp, "HBO", eLampPropertyActiveLevel, I4(5));
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_TRUE(recorder.events[1].value == CComVariant(-1.0));
  // An intensity event fills the cache.
  server.failing.clear();
  HardwareEvent(eEventLamp, "HBO", eLampPropertyIntensity, CComVariant(12.0));
  double intensity = 0;
  // The count is taken after the event and before the get, so an equal count afterwards means that
  // 12.0 came from the cache.
  const int reads = server.CountCalls("HBO.get_dIntensityPerc");
  ASSERT_EQ(set.HBOLamp()->GetIntensityPercent(&intensity), S_OK);
  EXPECT_EQ(intensity, 12.0);
  EXPECT_EQ(server.CountCalls("HBO.get_dIntensityPerc"), reads);
}

}  // namespace
}  // namespace stativo::testing
