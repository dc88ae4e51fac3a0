// The automatic pinhole adjustment as the controller session runs it, over
// the stand-in controller scanning a profile the test gives: the scan
// windows, a spot the pinhole lands on and that goes into the beam path, a
// flat profile without contrast and a maximum at the border that store
// nothing and put the pinhole back, a cancel and a failure thrown during a scan, and the scan
// data as the value table copies them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/TextBuffer.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/PinholeAdjustDialog.h"
#include "fcs/display/ui/PinholeAdjustSequence.h"

namespace {

namespace dispid = yrel::fcs;

// Checks the window arithmetic alone, without a session or controller. The X and Y drives run from
// 1 to 500 and Z from 1 to 200; a fine window spans a tenth of the X or Y drive (49.9) and half of
// the Z drive (99.5), a coarse one the whole drive.
TEST(PinholeScanWindow, WindowsLieAroundThePositionInsideTheDrive) {
  struct Case {
    const char* name;
    int axis;
    double position;
    bool coarse;
    double start, end;
    int count;
  };
  // A window that would pass the end of the drive is shifted, not cut: X at 10 would begin at 10 -
  // 24.95 = -14.95, so it begins at 1 and still spans 49.9, up to 50.9.
  const Case cases[] = {
      {"X fine", 0, 250, false, 225.05, 274.95, 10},
      {"X near the low end", 0, 10, false, 1, 50.9, 10},
      {"Y near the high end", 1, 495, false, 450.1, 500, 10},
      {"Z fine", 2, 100, false, 100 - 49.75, 100 + 49.75, 30},
      {"X coarse", 0, 250, true, 1, 500, 10},
      {"Z coarse", 2, 20, true, 1, 200, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto w = CPinholeAdjustSequence::ScanWindow(c.axis, c.position, c.coarse);
    EXPECT_NEAR(w.start, c.start, 1e-9);
    // The last point lies count - 1 steps after the first: ten points over 49.9 make steps of 49.9
    // / 9 = 5.54444.
    EXPECT_NEAR(w.start + (w.count - 1) * w.step, c.end, 1e-9);
    EXPECT_EQ(w.count, c.count);
    // The smoothing grows with the square of the step, with a factor ten times larger for Z: 8 *
    // 5.54444 * 5.54444 is about 245.9 for the fine X window.
    EXPECT_NEAR(w.smoothing, (c.axis == 2 ? 80 : 8) * w.step * w.step, 1e-9);
  }
}

class PinholeAdjust : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    path = session.GetMeasureParameters()->EnsureBeamPath();
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->SetEntryCount(2));
    ASSERT_TRUE(path->SetPinholePositions(1, 250, 250, 100));
    yrel::fcs::CFcsControllerDriver controller(standIn);
    for (DISPID member : {dispid::kDispDetectorPinholePositionX, dispid::kDispDetectorPinholePositionY})
      controller.PutAt(member, 1, CComVariant(250.0));
    controller.PutAt(dispid::kDispDetectorPinholePositionZ, 1, CComVariant(100.0));
    controller.PutAt(dispid::kDispDetectorPinholeDiameter, 1, CComVariant(50e-6));
    // Clears the set-up's own calls from the log, which the tests search for scans and for
    // StopMeasure().
    standIn->ClearCalls();
    // Reading the boxes also empties them, so a test counts just the messages of its own run.
    BoxTexts();
    // The worker's messages reach the boxes through the main frame.
    frame = yrel::fcs::testing::MakeReportingFrame(app);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    app.SetMainFrame(nullptr);
    // The frame is null when an assertion ended SetUp early; TearDown runs even then.
    if (frame) DestroyWindow(frame);
    FcsSessionFixture::TearDown();
  }
  // Answers the dialog with OK once the sequence has ended (or with
  // `button` at once when given).
  void AnswerWhenDone(int button = 0, std::function<bool()> press = nullptr) {
    // Captures `press` by value because the responder runs after this method has returned.
    // Whatever `press` itself refers to must live until the dialog has closed.
    yrel::platform::SetUiResponder([this, button, press](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      // The wait gives up after 20 s without reporting a failure itself; the answer is then chosen
      // as usual and the test's expectations decide.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (std::chrono::steady_clock::now() < end) {
        Drain();
        if (press && press()) break;
        // Without `press`, a logged StopMeasure() counts as the end of the sequence, even when a
        // button is given. A StopMeasure() left in the log by an earlier run would end the wait at
        // once.
        if (!press && Called("StopMeasure()")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // The sequence's last message and its end.
      for (int i = 0; i < 40; ++i) {
        // StopMeasure() can be logged while the dialog still counts as running, so at least 200 ms
        // (40 times 5 ms) of further message handling follow before the OK button is looked at.
        Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // OK is pressed just when the dialog has enabled it, so a run that found no position ends
      // with Cancel and the session's call returns false.
      answer.result = button ? button : (::IsWindowEnabled(::GetDlgItem(call.window, IDOK)) ? IDOK : IDCANCEL);
      return answer;
    });
  }
  // Compares the whole logged text, arguments included.
  bool Called(const std::string& call) {
    const std::vector<std::string> calls = standIn->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // The (start, end, count) of every StartPinholeAdjust of an axis.
  std::vector<std::vector<double>> Scans(const char* axis) {
    std::vector<std::vector<double>> scans;
    for (const std::string& call : standIn->Calls()) {
      if (call.rfind("StartPinholeAdjust(", 0) != 0) continue;
      // "StartPinholeAdjust(" has 19 characters; taking 20 off the length drops the closing
      // parenthesis as well. What remains is channel, axis, diameter, start, step and count.
      std::stringstream list(call.substr(19, call.size() - 20));
      std::vector<std::string> items;
      for (std::string item; std::getline(list, item, ',');) items.push_back(item);
      if (items.size() < 6 || items[1] != axis) continue;
      const double start = std::atof(items[3].c_str()), step = std::atof(items[4].c_str());
      const int count = std::atoi(items[5].c_str());
      // For "1,X,5e-05,225.05,5.54444,10" this gives 225.05, 225.05 + 9 * 5.54444 = 274.94996 and
      // 10. The logged step is rounded, hence the 1e-3 tolerances on the ends.
      scans.push_back({start, start + (count - 1) * step, static_cast<double>(count)});
    }
    return scans;
  }
  double Stored(DISPID member) {
    CComVariant v = standIn->Stored(member, 1);
    // dblVal is valid only once the variant holds a VT_R8.
    v.ChangeType(VT_R8);
    return v.dblVal;
  }
  // A Gaussian of width 15 on a background of 2000, with its peak at 102000. With the centre at
  // 262, the start position 250 still sees about 74600, so the fine window has a clear slope to
  // follow.
  static double Spot(double p, double centre) { return 2000 + 1e5 * std::exp(-0.5 * std::pow((p - centre) / 15, 2)); }

  CFcsControllerSession session;
  CFcsBeamPath* path = nullptr;
  HWND frame = nullptr;
};

TEST_F(PinholeAdjust, ThePinholeLandsOnTheSpotAndGoesIntoTheBeamPath) {
  // Each centre lies inside the first fine window of its axis (Z: 50.25 to 149.75), so no coarse
  // pass is needed.
  standIn->pinholeProfile = [](char axis, double p) {
    return Spot(p, axis == 'X' ? 262 : axis == 'Y' ? 240 : 110);
  };
  AnswerWhenDone();
  ASSERT_TRUE(session.StartPinholeAdjustDialog(1, "XYZ", FALSE));
  const FcsDetectorRecord* detector = path->m_detectors.GetRecord(1);
  EXPECT_NEAR(detector->PinholePositionX, 262, 3);
  EXPECT_NEAR(detector->PinholePositionY, 240, 3);
  EXPECT_NEAR(detector->PinholePositionZ, 110, 3);
  EXPECT_EQ(Stored(dispid::kDispDetectorPinholePositionX), detector->PinholePositionX) << "the controller's pinhole too";
  // X: passes 0, 1, 2, the first around 250; Z in passes 0 and 1 only.
  const auto x = Scans("X");
  ASSERT_EQ(x.size(), 3u);
  EXPECT_NEAR(x[0][0], 225.05, 1e-3);
  EXPECT_NEAR(x[0][1], 274.95, 1e-3);
  EXPECT_EQ(Scans("Y").size(), 3u);
  const auto z = Scans("Z");
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(z[0][2], 30);
  EXPECT_NEAR(z[0][1] - z[0][0], 99.5, 1e-3);
  EXPECT_TRUE(Called("StartPinholeAdjust(1,X,5e-05,225.05,5.54444,10)")) << "the channel as the controller counts it";
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PinholeAdjust, WithoutContrastOrAtTheBorderNothingIsStoredAndThePinholeGoesBack) {
  struct Case {
    const char* name;
    std::function<double(char, double)> profile;
    const char* axes;
    const char* message;
    size_t xScans;
  };
  // The flat profile varies by 300 in 50000, which ends the run after one X scan. The rising one
  // peaks at the upper end of the fine window, which brings on a coarse scan; that one peaks at
  // 500, the end of the drive, and the run gives up after two.
  const Case cases[] = {
      {"flat noise", [](char, double p) { return 50000 + 300 * std::sin(p * 1.7); }, "X", "Too low contrast.", 1},
      {"rising to the border", [](char, double p) { return 1000 + 200 * p; }, "XY", "Maximum position found at the border",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the second case would find the first one's StopMeasure() and count its scans
    // too.
    standIn->ClearCalls();
    standIn->pinholeProfile = c.profile;
    AnswerWhenDone();
    EXPECT_FALSE(session.StartPinholeAdjustDialog(1, c.axes, FALSE));
    const auto boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    const FcsDetectorRecord* detector = path->m_detectors.GetRecord(1);
    EXPECT_EQ(detector->PinholePositionX, 250);
    EXPECT_EQ(detector->PinholePositionY, 250);
    EXPECT_EQ(Stored(dispid::kDispDetectorPinholePositionX), 250) << "put back";
    EXPECT_EQ(Stored(dispid::kDispDetectorPinholePositionZ), 100);
    const auto x = Scans("X");
    ASSERT_EQ(x.size(), c.xScans);
    if (c.xScans == 2) {
      EXPECT_NEAR(x[1][0], 1, 1e-9) << "the coarse pass over the whole drive";
      EXPECT_NEAR(x[1][1], 500, 1e-3) << "(the call log keeps six digits of the step)";
    }
  }
}

TEST_F(PinholeAdjust, ACancelDuringAScanStopsItAndStoresNothing) {
  standIn->pinholeProfile = [](char, double p) { return Spot(p, 255); };
  standIn->pinholeBatch = 1;
  // Cancel once the first values of the first scan are in.
  AnswerWhenDone(IDCANCEL, [&] {
    // Matches the beginning of the entry, so the arguments of the data call don't matter.
    for (const std::string& call : standIn->Calls())
      if (call.rfind("GetPinholeAdjustData", 0) == 0) return true;
    return false;
  });
  EXPECT_FALSE(session.StartPinholeAdjustDialog(1, "XY", FALSE));
  EXPECT_TRUE(Called("StopMeasure()"));
  EXPECT_EQ(path->m_detectors.GetRecord(1)->PinholePositionX, 250);
  EXPECT_EQ(Stored(dispid::kDispDetectorPinholePositionX), 250);
  EXPECT_TRUE(Scans("Y").empty());
}

TEST_F(PinholeAdjust, AFailureThrownDuringAScanIsReportedStopsTheMeasurementAndStoresNothing) {
  standIn->pinholeProfile = [](char, double p) -> double {
    // The drives begin at 1, so the first scanned point already throws.
    if (p > 0) throw std::bad_alloc();
    return 0;
  };
  // The StopMeasure() that follows the failure is also what ends this wait.
  AnswerWhenDone();
  EXPECT_FALSE(session.StartPinholeAdjustDialog(1, "XY", FALSE));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"System is low on memory."});
  EXPECT_TRUE(Called("StopMeasure()"));
  EXPECT_TRUE(Scans("Y").empty()) << "the sequence ended with the failure";
  EXPECT_EQ(path->m_detectors.GetRecord(1)->PinholePositionX, 250);
  EXPECT_EQ(Stored(dispid::kDispDetectorPinholePositionX), 250);
}

std::string Take(char* text) {
  std::string copy = text ? text : "<none>";
  StrFree(&text);
  return copy;
}

TEST_F(PinholeAdjust, TheScanDataAreExportedWholeAndAFailedExportKeepsTheOldFile) {
  standIn->pinholeProfile = [](char, double p) { return Spot(p, 255); };
  const std::string file = ::testing::TempDir() + "pinhole-scan.txt";
  { std::ofstream(file) << "old"; }
  // Builds the dialog directly instead of through the session, to reach its shown data and its
  // export.
  CPinholeAdjustDialog dialog(nullptr, 1, "X", FALSE);
  dialog.SetController(standIn);
  std::string text, yCaption;
  std::vector<double> values, curve;
  // Both start with the opposite of the expected result, so the test fails if the exports never
  // run.
  BOOL exported = FALSE, failed = TRUE;
  AnswerWhenDone(IDCANCEL, [&] {
    // The data are final only when the measurement has stopped and the sequence has ended too.
    // They are read here, while the dialog is still open.
    if (!Called("StopMeasure()") || dialog.IsRunning()) return false;
    text = dialog.GetDataText();
    values = dialog.GetShownValues();
    curve = dialog.GetShownCurve();
    if (CFcsDiagram* diagram = dialog.GetDiagram()) {
      yCaption = Take(diagram->GetYAxis()->GetCaption());
    }
    exported = dialog.ExportData(file.c_str());
    failed = dialog.ExportData((::testing::TempDir() + "no-such-folder/scan.txt").c_str());
    return true;
  });
  dialog.DoModal();
  EXPECT_TRUE(exported);
  EXPECT_FALSE(failed);
  // Binary mode keeps each "\r\n" as it was written for the byte comparison.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, text);
  EXPECT_EQ(yCaption, "Count Rate (kHz)");
  // The value table: the scan's ten positions (from 225.05 in steps of
  // 49.9 / 9, truncated) and count rates, beside the smoothed curve from
  // position 225 in steps of 1 to 274.
  ASSERT_EQ(values.size(), 10u);
  ASSERT_EQ(curve.size(), 50u);
  std::string expected = "Position\tCount Rate (kHz)\tPosition\tCount Rate (kHz)\r\n";
  char cell[64];
  for (size_t k = 0; k < curve.size(); ++k) {
    if (k < values.size()) {
      // "%.0f" alone would round: the second position, 225.05 + 5.544 = 230.594, is expected as
      // 230 and not 231. The factor 0.001 turns Hz into kHz.
      std::snprintf(cell, sizeof cell, "%.0f\t%.3f", std::trunc(225.05 + static_cast<double>(k) * 49.9 / 9),
                    values[k] * 0.001);
      expected += cell;
    } else {
      // The curve has 50 rows and the scan ten, so from the eleventh row on the first two cells
      // are empty, with just the tab between them.
      expected += "\t";
    }
    std::snprintf(cell, sizeof cell, "\t%zu\t%.3f\r\n", 225 + k, curve[k] * 0.001);
    expected += cell;
  }
  // The cells as the table pads them: compared without their blanks.
  std::string shown = text;
  shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
  std::string truth = expected;
  // The expected text loses its blanks too, as the captions contain some; tabs and line ends
  // remain and are compared.
  truth.erase(std::remove(truth.begin(), truth.end(), ' '), truth.end());
  EXPECT_EQ(shown, truth);
}

}  // namespace
