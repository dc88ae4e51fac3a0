// The tube slider prompt against the hardware double's motorised and
// manual sliders on the test clock.
#include "dataserver/session/TubusSliderPrompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/base/ManualClock.h"
#include "platform/com/DispatchCall.h"

namespace {

using yrel::hardware::testing::FakeHardwareServer;

// Each test sets the slider's state and kind on the fake server, scripts the user through Respond,
// and then reads the result from the return value, the server's state and the recorded calls.
class TubusSliderPromptTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    VARIANT objects;
    VariantInit(&objects);
    ASSERT_EQ(yrel::com::DispatchInvoke(server.Document(), 3, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0,
                                        &objects),
              S_OK);
    ASSERT_EQ(objects.vt, VT_DISPATCH);
    // QueryInterface gives the fixture a reference of its own, so clearing the variant afterwards
    // does not end the hardware object. TearDown releases it.
    ASSERT_EQ(objects.pdispVal->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware)), S_OK);
    VariantClear(&objects);
  }
  void TearDown() override {
    if (hardware) hardware->Release();
    ReportingTest::TearDown();
  }
  int Prompts() {
    int dialogs = 0;
    // Taking the calls also empties the record, so each count covers only what happened since the
    // previous one.
    for (const auto& call : yrel::platform::TakeUiCalls()) dialogs += call.kind == yrel::platform::UiKind::Dialog;
    return dialogs;
  }

  FakeHardwareServer server;
  IHardware* hardware = nullptr;
};

TEST_F(TubusSliderPromptTest, AMotorisedSliderMovesWithoutAPrompt) {
  server.systemState = eVIS;
  server.systemKind = eMotorized;
  // A prompt, if one appeared, would be cancelled, so the result 1 can only come from the move
  // itself.
  Respond([](HWND) { return IDCANCEL; });
  CTubusSliderPrompt prompt;
  EXPECT_EQ(prompt.Prompt(eFCS, hardware, TRUE), 1);
  EXPECT_EQ(server.systemState, eFCS);
  EXPECT_EQ(server.CountCalls("bSetSystemState(2)"), 1);
  EXPECT_EQ(Prompts(), 0);
}

TEST_F(TubusSliderPromptTest, AManualSliderIsAskedForAndThePromptClosesWhenItArrives) {
  yrel::platform::ManualClock clock;
  server.systemState = eVIS;
  server.systemKind = eManual;
  int ticksBeforeArrival = 0;
  // Three ticks pass with the slider still at the old place, then it arrives and the fourth tick
  // lets the prompt notice. That is why at least four reads are expected below.
  Respond([&](HWND) {
    for (; ticksBeforeArrival < 3; ++ticksBeforeArrival) {
      clock.Advance(100);
      Pump();
    }
    server.systemState = eKQV;  // the user moves it
    clock.Advance(100);
    Pump();
    return IDCANCEL;  // the answer when the prompt did not end itself
  });
  CTubusSliderPrompt prompt;
  EXPECT_EQ(prompt.Prompt(eKQV, hardware, TRUE), 1) << "ended by the slider's arrival, not cancelled";
  EXPECT_EQ(server.systemState, eKQV);
  EXPECT_GE(server.CountCalls("bGetSystemState"), 4) << "asked on every tick";
}

TEST_F(TubusSliderPromptTest, CancellingOrAWrongPositionGivesZeroAndNotAskingGivesOne) {
  server.systemState = eVIS;
  server.systemKind = eManual;
  Respond([](HWND) { return IDCANCEL; });
  {
    CTubusSliderPrompt prompt;
    EXPECT_EQ(prompt.Prompt(eTV, hardware, TRUE), 0) << "cancelled";
    // This count also clears the record, so the next block starts from zero.
    EXPECT_EQ(Prompts(), 1);
  }
  {
    CTubusSliderPrompt prompt;
    EXPECT_EQ(prompt.Prompt(eTV, hardware, FALSE), 1) << "not asked";
    EXPECT_EQ(Prompts(), 0);
  }
  {
    CTubusSliderPrompt prompt;
    EXPECT_EQ(prompt.Prompt(5, hardware, TRUE), 0);
    EXPECT_EQ(Prompts(), 0) << "no text for position 5";
  }
  {
    // The slider already stands at the wanted position, but the failing read hides that, so the
    // dialog still appears and its OK decides the result.
    server.failing.insert("bGetSystemState");
    Respond([](HWND) { return IDOK; });
    CTubusSliderPrompt prompt;
    EXPECT_EQ(prompt.Prompt(eVIS, hardware, TRUE), 1) << "a failing read is no position, OK confirms";
    EXPECT_EQ(Prompts(), 1);
  }
  CTubusSliderPrompt prompt;
  // The typed null selects the overload that takes a session root, which must give zero when there
  // is none.
  EXPECT_EQ(prompt.Prompt(eVIS, static_cast<CDarvoSessionRoot*>(nullptr), TRUE), 0);
}

TEST(TubusSliderPromptTexts, EveryPortHasItsText) {
  EXPECT_STREQ(CTubusSliderPrompt::TextOf(1), "Move the Tubus slider to position 'KQV'");
  EXPECT_STREQ(CTubusSliderPrompt::TextOf(2), "Move the Tubus slider to position 'FCS'");
  EXPECT_STREQ(CTubusSliderPrompt::TextOf(3), "Move the Tubus slider to position 'VIS'");
  EXPECT_STREQ(CTubusSliderPrompt::TextOf(4), "Move the Tubus slider to position 'TV'");
  // 0 and 5 lie just outside the valid positions 1 to 4 and have no text.
  EXPECT_EQ(CTubusSliderPrompt::TextOf(0), nullptr);
  EXPECT_EQ(CTubusSliderPrompt::TextOf(5), nullptr);
}

}  // namespace
