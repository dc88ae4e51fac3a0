// The automatic pinhole adjustment on the simulated instrument: the second
// detector sees the light through its pinhole as a spot away from where the
// beam path has the pinhole; the adjustment the controller session runs
// lands the pinhole on the spot and stores it in the beam path, a spot
// found and turned down with Cancel or one too wide to give contrast
// stores nothing and puts the pinhole back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "fcs/display/document/tests/FcsInstrumentFixture.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/PinholeAdjustDialog.h"
#include "platform/afx/Wnd.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SimulatedBoard.h"

namespace PinholeAdjustOnInstrument {
namespace {

using yrel::instrument::CanGateway;
using yrel::instrument::SimulatedBoard;

// The second detector's pinhole drives on the FCS node: X, Y, Z.
constexpr int kPinholeDrives[3] = {25, 26, 27};

class PinholeAdjustOnInstrument : public FcsInstrumentFixture {
 protected:
  void SetUp() override {
    FcsInstrumentFixture::SetUp();
    // Steady light without molecules: the detectors' background, which the
    // pinhole passes as it passes the spot's light. Diffusing molecules
    // would cost a second of simulated motion per scan point and give
    // nothing to this test.
    yrel::instrument::FcsSample sample;
    sample.countRate = 0;
    sample.meanNumber = 0;
    sample.diffusionTime = 1;
    sample.background[0] = sample.background[1] = 200e3;
    sample.seed = 71;
    SimulatedBoard::Instance().SetFcsSample(sample);
    SimulatedBoard::Instance().SetUnpaced(true);
    ASSERT_TRUE(ConnectSession());
    ASSERT_TRUE(MoveToFcsLightPath());
    // The unit's two detectors behind their pinholes, the second one's
    // where the beam path has it, all sent to the controller.
    CFcsMeasureParameters* parameters = session->GetMeasureParameters();
    path = parameters->EnsureBeamPath();
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->SetEntryCount(2));
    const char* pinholes[2] = {"FCS_PH1", "FCS_PH2"};
    const char* sets[2] = {"FCS_EF1", "FCS_EF2"};
    for (int i = 0; i < 2; ++i) {
      FcsDetectorRecord* d = path->m_detectors.GetRecord(i);
      d->PinholeName.Assign(pinholes[i]);
      d->PinholeDiameter = 70e-6;
      d->FilterSet.Assign(sets[i]);
    }
    ASSERT_TRUE(path->SetPinholePositions(0, 250, 250, 100));
    ASSERT_TRUE(path->SetPinholePositions(1, 250, 250, 100));
    ASSERT_TRUE(parameters->DownloadToController());
    // The worker's messages reach the boxes through the main frame.
    frame = yrel::fcs::testing::MakeReportingFrame(app);
    ASSERT_NE(frame, nullptr);
    BoxTexts();
  }
  void TearDown() override {
    app.SetMainFrame(nullptr);
    if (frame) DestroyWindow(frame);
    FcsInstrumentFixture::TearDown();
  }
  // Answers the adjustment dialog once its sequence has ended: OK when it
  // succeeded (unless `turnDown`), else Cancel. The sequence takes seconds;
  // the bound leaves CTest's time-out room for the cancel and the tear-down.
  void AnswerWhenDone(bool turnDown = false) {
    IFcsController* controller = fcs;
    yrel::platform::SetUiResponder([controller, turnDown](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      auto* dialog = dynamic_cast<CPinholeAdjustDialog*>(CWnd::FromHandlePermanent(call.window));
      EXPECT_NE(dialog, nullptr);
      if (!dialog) return answer;
      if (!PumpUntil([&] { return dialog->GetResult() >= 0; }, std::chrono::seconds(120))) {
        VARIANT_BOOL running = VARIANT_FALSE;
        LONG points = -1;
        controller->IsPinholeAdjustRunning(&running);
        controller->GetPinholeAdjustProgress(&points);
        ADD_FAILURE() << "the dialog's sequence did not end within 120 s; the controller's adjustment "
                      << (running ? "still runs" : "has ended") << " with " << points << " points measured";
      }
      answer.result = ::IsWindowEnabled(::GetDlgItem(call.window, IDOK)) && !turnDown ? IDOK : IDCANCEL;
      return answer;
    });
  }
  static long Drive(int axis) { return CanGateway::Instance().ServoValue('O', kPinholeDrives[axis]); }
  static void Spot(long x, long y, long z, double lateral, double axial) {
    const SimulatedBoard::FcsPinholeSpot spot{x, y, z, lateral, axial};
    SimulatedBoard::Instance().SetFcsPinholeSpot(1, &spot);
  }

  CFcsBeamPath* path = nullptr;
  HWND frame = nullptr;
};

TEST_F(PinholeAdjustOnInstrument, ThePinholeLandsOnTheSpotAndGoesIntoTheBeamPath) {
  Spot(262, 240, 100, 15, 40);
  AnswerWhenDone();
  ASSERT_TRUE(session->StartPinholeAdjustDialog(1, "XY", FALSE));
  yrel::platform::ClearUiScript();
  const FcsDetectorRecord* detector = path->m_detectors.GetRecord(1);
  ASSERT_NE(detector, nullptr);
  EXPECT_NEAR(detector->PinholePositionX, 262, 3);
  EXPECT_NEAR(detector->PinholePositionY, 240, 3);
  EXPECT_EQ(detector->PinholePositionZ, 100) << "Z was not asked for";
  // The unit's pinhole stands there too.
  EXPECT_TRUE(PumpUntil([&] { return std::abs(Drive(0) - 262) <= 3 && std::abs(Drive(1) - 240) <= 3; }))
      << Drive(0) << ", " << Drive(1);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PinholeAdjustOnInstrument, AFoundSpotTurnedDownStoresNothingAndPutsThePinholeBack) {
  Spot(262, 240, 100, 15, 40);
  AnswerWhenDone(true);
  EXPECT_FALSE(session->StartPinholeAdjustDialog(1, "X", FALSE));
  yrel::platform::ClearUiScript();
  const FcsDetectorRecord* detector = path->m_detectors.GetRecord(1);
  EXPECT_EQ(detector->PinholePositionX, 250);
  // The controller and the unit's drive are back where the beam path has
  // the pinhole, not on the spot the run found.
  double x = 0;
  ASSERT_EQ(fcs->get_DetectorPinholePositionX(1, &x), S_OK);
  EXPECT_EQ(x, 250);
  EXPECT_TRUE(PumpUntil([&] { return Drive(0) == 250; })) << "put back: " << Drive(0);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PinholeAdjustOnInstrument, ASpotWithoutContrastStoresNothingAndPutsThePinholeBack) {
  Spot(250, 250, 100, 1e6, 1e6);
  AnswerWhenDone();
  EXPECT_FALSE(session->StartPinholeAdjustDialog(1, "X", FALSE));
  yrel::platform::ClearUiScript();
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Too low contrast."), std::string::npos) << boxes[0];
  const FcsDetectorRecord* detector = path->m_detectors.GetRecord(1);
  EXPECT_EQ(detector->PinholePositionX, 250);
  EXPECT_EQ(detector->PinholePositionY, 250);
  EXPECT_EQ(detector->PinholePositionZ, 100);
  EXPECT_TRUE(PumpUntil([&] { return Drive(0) == 250; })) << "put back: " << Drive(0);
}

}  // namespace
}  // namespace PinholeAdjustOnInstrument
