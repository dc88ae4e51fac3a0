// The position scan windows on the simulated instrument's FCS controller:
// an X scan over a bright chamber and an X-Y map show what the controller
// measured, their text and export hold the same numbers (a failed export
// keeps the old file), and moving the marker moves the stage and the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fcs/display/document/tests/FcsInstrumentFixture.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/ZScanDialog.h"
#include "fcs/display/ui/ZScanMapDialog.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace PositionScansOnInstrument {
namespace {

using yrel::instrument::FcsSample;
using yrel::instrument::SimulatedBoard;

// The stage's steps on the FCS node are 0.1 um.
constexpr long kStepsPerMicrometre = 10;

// The number of pixels of a colour inside a rectangle of a 32-bit top-down picture.
int CountColour(HBITMAP picture, const RECT& r, COLORREF colour) {
  DIBSECTION dib{};
  if (!picture || !::GetObjectA(picture, sizeof dib, &dib) || !dib.dsBm.bmBits) return -1;
  int n = 0;
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, dib.dsBm.bmHeight); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, dib.dsBm.bmWidth); ++x) {
      const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4;
      n += RGB(p[2], p[1], p[0]) == colour;
    }
  return n;
}

class PositionScans : public FcsInstrumentFixture {
 protected:
  void SetUp() override {
    FcsInstrumentFixture::SetUp();
    FcsSample plain;
    plain.seed = 51;
    FcsSample bright = plain;
    bright.countRate = 800e3;
    bright.seed = 52;
    SimulatedBoard::Instance().SetFcsSample(plain);
    // A chamber four times as bright under X = 30 um, Y = 0.
    SimulatedBoard::Instance().SetFcsPlaces({{30 * kStepsPerMicrometre, 0, 4 * kStepsPerMicrometre, bright}});
    SimulatedBoard::Instance().SetUnpaced(true);
    ASSERT_TRUE(ConnectSession());
    ASSERT_TRUE(MoveTo(50e-6, 0.0, 0.0));
  }
  // Runs the dialog's modal loop; `inside` acts once the scan has ended.
  template <class Dialog>
  void Run(Dialog& dialog, const std::function<bool()>& ended, const std::function<void(HWND)>& inside) {
    dialog.SetController(controller);
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      EXPECT_TRUE(PumpUntil(ended, std::chrono::seconds(60))) << "the scan did not end";
      inside(call.window);
      return answer;
    });
    dialog.DoModal();
    yrel::platform::ClearUiScript();
  }
  // The controller's calibration offsets (metres), added to the scanned
  // and the marked positions.
  void Offsets(double& x, double& y, double& z) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->GetCalibrationOffset(&x, &y, &z, &ok), S_OK);
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The tab-separated numbers of each line of a text.
  static std::vector<std::vector<double>> Numbers(const std::string& text, size_t skipLines) {
    std::istringstream lines(text);
    std::vector<std::vector<double>> rows;
    size_t n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
      if (n < skipLines || line.empty() || line[0] == '\0') continue;
      std::vector<double> row;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');)
        if (!cell.empty() && cell != "\r") row.push_back(std::atof(cell.c_str()));
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(PositionScans, AnXScanShowsAndExportsTheControllersCountRatesOverTheBrightChamber) {
  const std::string folder = ::testing::TempDir() + "xscan-instrument";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/scan.txt";
  { std::ofstream(file) << "old contents"; }
  CFcsZScanDialog dialog(0, "X Scan", nullptr, session->GetMeasureParameters(), 2, 10, 0.0, 90e-6);
  std::vector<double> shown[2], measured[2];
  std::string text;
  BOOL exported = FALSE, failed = TRUE;
  int red = 0, blue = 0, marker = 0;
  Run(dialog, [&] { return !dialog.IsScanning(); }, [&](HWND window) {
    // The FCS diagram: channel 1 dark red, channel 2 dark blue, the marker red.
    ::InvalidateRect(window, nullptr, TRUE);
    Drain();
    ::UpdateWindow(window);
    HBITMAP picture = yrel::platform::win::CaptureWindow(window);
    const RECT area = dialog.GetDiagramRect();
    red = CountColour(picture, area, RGB(127, 0, 0));
    blue = CountColour(picture, area, RGB(0, 0, 127));
    marker = CountColour(picture, area, RGB(255, 0, 0));
    ::DeleteObject(picture);
    for (int channel = 0; channel < 2; ++channel) {
      shown[channel] = dialog.GetChannel(channel);
      measured[channel] = ControllersScanData(channel, 0, 10);
    }
    CSafeString copy;
    EXPECT_TRUE(dialog.GetDataText(copy));
    text = static_cast<const char*>(copy);
    exported = dialog.ExportData(file.c_str());
    BoxTexts();
    failed = dialog.ExportData((folder + "/missing/scan.txt").c_str());
    EXPECT_EQ(BoxTexts().size(), 1u) << "the failed export is reported";
  });
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    ASSERT_EQ(measured[channel].size(), 10u) << "the controller measured every point";
    EXPECT_EQ(shown[channel], measured[channel]) << "the window shows the controller's data to the last point";
    const auto brightest = std::max_element(measured[channel].begin(), measured[channel].end());
    EXPECT_EQ(brightest - measured[channel].begin(), 3) << "the bright chamber at 30 um";
  }
  EXPECT_GT(red, 50) << "channel 1's curve";
  EXPECT_GT(blue, 50) << "channel 2's curve";
  EXPECT_GT(marker, 50) << "the marker line at the stage's X";
  EXPECT_TRUE(exported);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Read(file), text + std::string(1, '\0')) << "the export is the copied text with its terminating zero";
  EXPECT_EQ(Read(folder + "/missing/scan.txt"), "");
  // Titles, then per point: the position with the offset (um) and both
  // channels (kHz).
  double ox = 0, oy = 0, oz = 0;
  Offsets(ox, oy, oz);
  const auto rows = Numbers(text, 1);
  ASSERT_EQ(rows.size(), 10u) << text;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 3u) << i;
    EXPECT_NEAR(rows[i][0], 10.0 * static_cast<double>(i) + ox * 1e6, 0.05 + 1e-9) << "to the one decimal shown";
    for (int channel = 0; channel < 2; ++channel)
      EXPECT_NEAR(rows[i][1 + channel], measured[channel][i] / 1000.0, 1e-6) << "point " << i;
  }
}

TEST_F(PositionScans, DraggingTheMarkerMovesTheStageOrTheFocusThere) {
  struct Case {
    int direction;
    const char* title;
    double end;       // metres; 10 points from 0
    int before;       // the marker's point at the drive's place
    int axis;         // 0 the stage's X, 2 the focus
  };
  // The stage stands at X 50 um, the focus at 0.
  for (const Case& c : {Case{0, "X Scan", 90e-6, 5, 0}, Case{2, "Z Scan", 9e-6, 0, 2}}) {
    SCOPED_TRACE(c.title);
    double was[3] = {};
    ASSERT_TRUE(StageAndFocus(was[0], was[1], was[2]));
    CFcsZScanDialog dialog(c.direction, c.title, nullptr, session->GetMeasureParameters(), 2, 10, 0.0, c.end);
    int before = -1, after = -1;
    Run(dialog, [&] { return !dialog.IsScanning(); }, [&](HWND window) {
      ASSERT_NE(dialog.GetDiagram(), nullptr);
      before = dialog.GetDiagram()->GetCursor1();
      const RECT area = dialog.GetDiagramRect();
      const RECT& plot = dialog.GetDiagram()->GetPlotRect();
      auto column = [&](int index) { return area.left + 4 + plot.left + (plot.right - plot.left) * index / 9; };
      const int y = area.top + 4 + (plot.top + plot.bottom) / 2;
      ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(column(before), y));
      ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(column(7), y));
      ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(column(7), y));
      after = dialog.GetDiagram()->GetCursor1();
    });
    EXPECT_EQ(before, c.before) << "the marker stood at the drive's place";
    EXPECT_EQ(after, 7);
    double offset[3] = {}, now[3] = {};
    Offsets(offset[0], offset[1], offset[2]);
    ASSERT_TRUE(StageAndFocus(now[0], now[1], now[2]));
    for (int axis = 0; axis < 3; ++axis) {
      const double expected = axis == c.axis ? c.end * 7 / 9 + offset[axis] : was[axis];
      EXPECT_NEAR(now[axis], expected, 0.2e-6) << "axis " << axis << (axis == c.axis ? ": went to point 7" : ": stayed");
    }
  }
}

TEST_F(PositionScans, AnXYMapShowsAndExportsTheControllersDataAndAClickMovesTheStageThere) {
  const std::string file = ::testing::TempDir() + "xymap-instrument.txt";
  { std::ofstream(file) << "old"; }
  // 4 x 3 points over X 0..30 um, Y 0..20 um: the bright chamber under the
  // last point of the first row.
  CFcsZScan3DDialog dialog(3, "X-Y Scan", nullptr, session->GetMeasureParameters(), 2, 4, 0.0, 30e-6, 3, 0.0,
                           20e-6);
  std::vector<double> shown[2], measured[2];
  std::string text;
  BOOL exported = FALSE;
  Run(dialog, [&] { return dialog.IsScanFinished() != FALSE; }, [&](HWND window) {
    for (int channel = 0; channel < 2; ++channel) {
      shown[channel] = dialog.GetChannel(channel);
      measured[channel] = ControllersScanData(channel, 3, 12);
    }
    text = dialog.GetDataText(0);
    exported = dialog.ExportData(0, file.c_str());
    // A click on the top-right cell: X 30 um, Y 20 um.
    const RECT image = dialog.GetImageRect(0), area = dialog.GetMapArea(0);
    const int x = area.left + 4 + image.left + (image.right - image.left) * 7 / 8;
    const int y = area.top + 4 + image.top + (image.bottom - image.top) / 6;
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  });
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    ASSERT_EQ(measured[channel].size(), 12u);
    EXPECT_EQ(shown[channel], measured[channel]);
    const auto brightest = std::max_element(measured[channel].begin(), measured[channel].end());
    EXPECT_EQ(brightest - measured[channel].begin(), 3) << "the bright chamber at X 30 um, Y 0";
  }
  EXPECT_TRUE(exported);
  EXPECT_EQ(Read(file), text + std::string(1, '\0'));
  // The first map's text: the top row (Y 20 um) first, channel 1 in kHz.
  const auto rows = Numbers(text, 2);
  ASSERT_EQ(rows.size(), 3u) << text;
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(rows[row].size(), 4u) << row;
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(rows[row][i], measured[0][(2 - row) * 4 + i] / 1000.0, 0.5e-4 + 1e-9) << row << ", " << i;
  }
  double x = 0, y = 0, z = 0, ox = 0, oy = 0, oz = 0;
  Offsets(ox, oy, oz);
  ASSERT_TRUE(StageAndFocus(x, y, z));
  EXPECT_NEAR(x, 30e-6 + ox, 0.5e-6);
  EXPECT_NEAR(y, 20e-6 + oy, 0.5e-6);
}

}  // namespace
}  // namespace PositionScansOnInstrument
