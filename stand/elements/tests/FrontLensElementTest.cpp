// The condenser front lens element over the shutter "Kondensor Frontlinse".
#include "stand/elements/CondensorFrontLensElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

using FrontLens = ElementTest;

// The motor flag has to be set on the shutter before Create, so each round makes a server and an
// element set of its own instead of calling Build.
TEST_F(FrontLens, TheKindTellsAMotorisedFromACodedLens) {
  for (auto [motorized, kind] : {std::pair{true, eMicroKindControllable}, {false, eMicroKindCoded}}) {
    yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
    stand.Stand().AddShutter("Kondensor Frontlinse").motorized = motorized;
    CMicroElementSet elements;
    ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
    LONG answer = -1;
    ASSERT_EQ(elements.CondensorFrontLens()->GetKind(&answer), S_OK);
    EXPECT_EQ(answer, kind);
  }
}

TEST_F(FrontLens, InIsOneAndOutIsTwoAndOtherValuesFail) {
  Stand().AddStandardStand();
  Build();
  CCondensorFrontLensElement& lens = *set.CondensorFrontLens();
  // Only 1 moves the lens in; 0 and 5 both write 2. The 5 comes after the 1, so the shutter stands
  // at 1 before it and the written 2 is a visible change.
  for (auto [put, written] : {std::pair{0L, 2L}, {1L, 1L}, {5L, 2L}}) {
    ASSERT_EQ(lens.SetFrontLensIn(static_cast<LONG>(put)), S_OK);
    EXPECT_EQ(Stand().FindShutter("Kondensor Frontlinse")->value, written) << put;
  }
  struct Read {
    LONG value;
    HRESULT result;
    LONG in;
  };
  // The shutter value 1 reads as 1 and 2 reads as 0. For 3 and 0 the call fails and must leave the
  // caller's variable alone, which is why it is preset to -1.
  for (const Read& r : {Read{1, S_OK, 1}, Read{2, S_OK, 0}, Read{3, E_UNEXPECTED, -1}, Read{0, E_UNEXPECTED, -1}}) {
    Stand().FindShutter("Kondensor Frontlinse")->value = r.value;
    LONG in = -1;
    EXPECT_EQ(lens.GetFrontLensIn(&in), r.result) << r.value;
    EXPECT_EQ(in, r.in) << r.value;
  }
}

TEST_F(FrontLens, AShutterEventRaisesTheStateReadAfreshOrTheLastOne) {
  Stand().AddStandardStand();
  Build();
  Stand().FindShutter("Kondensor Frontlinse")->value = 1;
  HardwareEvent(eEventShutter, "KONDENSOR FRONTLINSE", 1, I4(1));
  // 4 is neither in nor out, so the fresh read gives no state and the second event repeats the 1
  // raised by the first.
  Stand().FindShutter("Kondensor Frontlinse")->value = 4;  // moving
  HardwareEvent(eEventShutter, "Kondensor Frontlinse", 1, I4(4));
  ASSERT_EQ(recorder.events.size(), 2u);
  for (const RecordedEvent& event : recorder.events) {
    EXPECT_EQ(event.code, eMicroEventCondensorFrontLens);
    EXPECT_TRUE(event.value == I4(1));
  }
}

}  // namespace
}  // namespace stativo::testing
