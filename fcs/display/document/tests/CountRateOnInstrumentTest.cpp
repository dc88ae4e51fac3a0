// The live count-rate window on the simulated instrument's FCS controller:
// it shows the known sample's rate of each detector, the averaging chosen
// reaches the controller, and an overload of the unit closes the window
// with its message.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fcs/display/document/tests/FcsInstrumentFixture.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/ui/CountRateDisplay.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/instrument/SimulatedBoard.h"

namespace CountRateOnInstrument {
namespace {

using yrel::instrument::FcsSample;
using yrel::instrument::SimulatedBoard;

// Connects a session to the simulated board and moves it into the FCS light path before each test
// body runs. The sample stays a member because the expected rates are computed from the same
// values that were given to the board.
class CountRateOnInstrument : public FcsInstrumentFixture {
 protected:
  void SetUp() override {
    FcsInstrumentFixture::SetUp();
    sample.countRate = 200e3;
    sample.splitRatio = 0.75;  // 150 kHz on detector 1, 50 kHz on detector 2
    sample.seed = 61;
    SimulatedBoard::Instance().SetFcsSample(sample);
    SimulatedBoard::Instance().SetUnpaced(true);
    ASSERT_TRUE(ConnectSession());
    ASSERT_TRUE(MoveToFcsLightPath());
    // Drops the boxes and dialogs recorded while connecting and moving, so that a test sees just
    // those it causes itself.
    yrel::platform::TakeUiCalls();
  }
  // Accepts a value within 15 % on either side, limits excluded: 150 kHz passes from 127.5 to
  // 172.5 kHz and 50 kHz from 42.5 to 57.5 kHz. The bands do not meet, so swapped detectors fail.
  // An expected value of 0 would match nothing.
  static bool Near(double value, double expected) { return value > 0.85 * expected && value < 1.15 * expected; }
  FcsSample sample;
};

TEST_F(CountRateOnInstrument, TheWindowShowsTheSamplesRatesAndAnOverloadClosesItWithItsMessage) {
  ASSERT_TRUE(session->ShowCountRateDisplay(0, TRUE, TRUE));
  ASSERT_TRUE(session->ShowCountRateDisplay(1, TRUE, TRUE));
  CCountRateDisplay* window = session->GetCountRateDisplay();
  ASSERT_NE(window, nullptr);
  for (const auto& call : yrel::platform::TakeUiCalls())
    EXPECT_NE(call.kind, yrel::platform::UiKind::Dialog) << "in the FCS light path no slider window opens";
  // The detectors warm up first; then each panel follows its detector.
  const double each[2] = {sample.countRate * sample.splitRatio, sample.countRate * (1 - sample.splitRatio)};
  EXPECT_TRUE(PumpUntil([&] { return Near(window->GetShownValue(0), each[0]) && Near(window->GetShownValue(1), each[1]); }))
      << window->GetShownValue(0) << " and " << window->GetShownValue(1) << " Hz shown";
  // Empties the box record, so that the single box counted after the fault is the overload's.
  BoxTexts();
  SimulatedBoard::Instance().InjectFault(yrel::instrument::BoardFault::FcsOverrun);
  // The session is asked first: once it has given up the display, the short circuit keeps the old
  // window pointer from being used.
  ASSERT_TRUE(PumpUntil([&] { return session->GetCountRateDisplay() == nullptr || window->GetSafeHwnd() == nullptr; }))
      << "the overload closes the window";
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Too high light intensity."), std::string::npos) << boxes[0];
  // One fault ends both channels, although they were switched on separately.
  EXPECT_FALSE(session->IsCountRateDisplayChannel(0));
  EXPECT_FALSE(session->IsCountRateDisplayChannel(1));
}

TEST_F(CountRateOnInstrument, TheAveragingChosenReachesTheController) {
  // The window over the real controller, with a watcher in between.
  CComPtr<yrel::com::testing::DispatchInterposer> watched;
  // Attach takes over the reference that Create returns; a plain assignment would add a second one
  // and leak the object.
  watched.Attach(yrel::com::testing::DispatchInterposer::Create(controller));
  CCountRateDisplay window(watched);
  ASSERT_TRUE(window.ShowChannel(0, TRUE, TRUE));
  // Looks for a call with this dispid and exactly one argument, compared as text, so 3 seconds has
  // to be logged as "3".
  auto sent = [&](const char* seconds) {
    for (const auto& call : watched->Log())
      if (call.dispid == yrel::fcs::kDispSetCountRateAverageTime && call.arguments == std::vector<std::string>{seconds})
        return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil([&] { return Near(window.GetShownValue(0), sample.countRate * sample.splitRatio); }))
      << window.GetShownValue(0) << " Hz shown";
  HWND dialog = window.GetSafeHwnd();
  auto click = [&](int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  };
  // SendMessage returns after the click has been handled, so the averaging can be read at once. It
  // is the index 2 of the choice, while the controller is sent the seconds, and that call is
  // waited for.
  click(1849);  // "3 s"
  EXPECT_EQ(window.GetAveraging(), 2);
  EXPECT_TRUE(PumpUntil([&] { return sent("3"); }, std::chrono::seconds(10)));
  // Without this an earlier "0" in the log could satisfy the next wait before "Off" has had any
  // effect.
  watched->ClearLog();
  click(1821);  // "Off"
  EXPECT_TRUE(PumpUntil([&] { return sent("0"); }, std::chrono::seconds(10)));
  EXPECT_TRUE(PumpUntil([&] { return Near(window.GetShownValue(0), sample.countRate * sample.splitRatio); }))
      << "the rates go on without averaging";
  window.Close();
}

}  // namespace
}  // namespace CountRateOnInstrument
