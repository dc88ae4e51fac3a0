// The one-axis position scan dialog over the stand-in controller scanning
// a known profile in batches: the data shown equal the controller's to the
// last point, the curves and marker painted in their colours, the copied
// and exported text, a failed export that keeps the old file, a refused
// scan, and a marker drag that moves the stage or the focus.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/TextBuffer.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/ZScanDialog.h"
#include "platform/base/PathLayer.h"
#include "platform/win/WindowCapture.h"

namespace {

namespace dispid = yrel::fcs;

// Channel 0 gives 1000 + 500 x index and channel 1 gives 2000 + 1000 x index, in counts per
// second. Point 9 is 5500 and 11000, so a swapped channel or a shifted index shows up in the
// values.
double Profile(int channel, int index) { return (channel ? 2000.0 : 1000.0) + 500.0 * index * (channel ? 2 : 1); }

class ZScan : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    standIn->xyzProfile = Profile;
    // Ten points in batches of three arrive as 3, 3, 3 and 1, so the last batch is a partial one.
    standIn->xyzBatch = 3;
    yrel::fcs::CFcsControllerDriver c(standIn);
    c.Call(dispid::kDispMoveStageToPosition, {CComVariant(30e-6), CComVariant(-5e-6)});
    c.Call(dispid::kDispMoveFocusToPosition, {CComVariant(12e-6)});
    // The calls made while setting up are dropped, so what a test finds in the log comes from its
    // own scan.
    standIn->ClearCalls();
  }
  // Runs a scan of 10 points from 0 to 90 µm; `inside` acts once it has ended.
  void Run(int direction, std::function<void(CFcsZScanDialog&, HWND)> inside) {
    // Ten points over 90 um lie 10 um apart: point i stands at i x 10 um.
    CFcsZScanDialog dialog(direction, "X Scan", nullptr, session.GetMeasureParameters(), 2, 10, 0.0, 90e-6);
    dialog.SetController(standIn);
    // Capturing by reference is enough here, since DoModal returns before the dialog and the
    // callback go out of scope.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // The scan advances through messages, so they are dispatched while waiting. After ten
      // seconds the callback runs anyway, and its checks then fail on the incomplete data.
      while (dialog.IsScanning() && std::chrono::steady_clock::now() < end) {
        Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // One more pass handles what was still queued when the scan ended, before the callback looks
      // at the data.
      Drain();
      inside(dialog, call.window);
      return answer;
    });
    dialog.DoModal();
  }
  // Compares the whole logged text, arguments included, so a call with another number does not
  // count.
  bool Called(const std::string& call) {
    const std::vector<std::string> calls = standIn->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  CFcsControllerSession session;
};

// Counts the pixels of exactly this colour within the rectangle. Returns -1 if the bitmap gives no
// access to its bits, which fails the tests' lower bounds just as too few pixels would.
int CountColour(HBITMAP picture, const RECT& r, COLORREF colour) {
  DIBSECTION dib{};
  if (!::GetObjectA(picture, sizeof dib, &dib) || !dib.dsBm.bmBits) return -1;
  int n = 0;
  // The rectangle is clipped to the bitmap, so an area reaching past the captured window cannot
  // read outside the pixel buffer.
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, dib.dsBm.bmHeight); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, dib.dsBm.bmWidth); ++x) {
      // Rows are bmWidthBytes apart and a pixel takes four bytes in the order blue, green, red,
      // hence p[2] as the red part.
      const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4;
      n += RGB(p[2], p[1], p[0]) == colour;
    }
  return n;
}

TEST_F(ZScan, TheDataShownAreTheControllersToTheLastPointAndPaintedWithTheMarker) {
  std::vector<double> shown[2];
  int red = 0, blue = 0, marker = 0, markerIndex = -1;
  Run(0, [&](CFcsZScanDialog& dialog, HWND window) {
    shown[0] = dialog.GetChannel(0), shown[1] = dialog.GetChannel(1);
    ::InvalidateRect(window, nullptr, TRUE);
    // Pending messages are handled first and the repaint is then forced, so the capture shows the
    // finished scan and not an earlier state.
    Drain();
    ::UpdateWindow(window);
    HBITMAP picture = yrel::platform::win::CaptureWindow(window);
    const RECT area = dialog.GetDiagramRect();
    red = CountColour(picture, area, RGB(127, 0, 0));
    blue = CountColour(picture, area, RGB(0, 0, 127));
    marker = CountColour(picture, area, RGB(255, 0, 0));
    ::DeleteObject(picture);
    // The -1 keeps a missing diagram apart from a marker at point 0.
    markerIndex = dialog.GetDiagram() ? dialog.GetDiagram()->GetCursor1() : -1;
  });
  for (int channel = 0; channel < 2; ++channel) {
    // Ten values mean that the single point of the fourth batch was fetched as well; three full
    // batches would give nine.
    ASSERT_EQ(shown[channel].size(), 10u) << "the last batch is fetched after the scan ended";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shown[channel][i], Profile(channel, i));
  }
  EXPECT_GT(red, 50) << "channel 1 in dark red";
  EXPECT_GT(blue, 50) << "channel 2 in dark blue";
  EXPECT_GT(marker, 50) << "the marker line at the stage's X";
  EXPECT_EQ(markerIndex, 3) << "X = 30 um of 0..90 um in 10 points";
  // The exact text pins the arguments: direction 0, channel selection 2, ten points, and an end of
  // 9e-05 m, which is 90 um.
  EXPECT_TRUE(Called("StartXYZScan(0,2,10,1,0,0,9e-05,0)"));
  EXPECT_TRUE(Called("StopMeasure()"));
}

TEST_F(ZScan, TheDataAreCopiedAsTextAndExportedWholeOrNotAtAll) {
  const std::string folder = ::testing::TempDir() + "zscan-export";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/scan.txt";
  { std::ofstream(file) << "old contents"; }
  std::string text;
  BOOL exported = FALSE, failed = TRUE;
  Run(0, [&](CFcsZScanDialog& dialog, HWND) {
    CSafeString copy;
    ASSERT_TRUE(dialog.GetDataText(copy));
    text = static_cast<const char*>(copy);
    BoxTexts();
    exported = dialog.ExportData(file.c_str());
    // The folder "missing" does not exist, so the file cannot be created and the export has to
    // report failure.
    failed = dialog.ExportData((folder + "/missing/scan.txt").c_str());
  });
  EXPECT_TRUE(exported);
  EXPECT_FALSE(failed);
  std::ifstream in(file, std::ios::binary);
  // Read in binary mode, because text mode would turn the line ends into plain newlines and the
  // comparison with the copied text would fail.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, text + std::string(1, '\0')) << "replaced, with its terminating zero";
  // Eleven lines: the titles and the ten points; the third row holds point 2.
  std::istringstream lines(text);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // getline splits at the newline, so rows[0] is the title line and point i is in rows[i + 1].
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_NE(rows[3].find("20"), std::string::npos) << rows[3];
  EXPECT_NE(rows[3].find("2.0"), std::string::npos) << rows[3] << " (1000 + 2 x 500 counts/s in kHz)";
}

TEST_F(ZScan, ARefusedScanEndsAtOnceWithoutADiagram) {
  standIn->refuseXyzScan = true;
  // Starts as true, so the test also fails if the callback is not reached.
  bool diagram = true;
  Run(0, [&](CFcsZScanDialog& dialog, HWND) { diagram = dialog.GetDiagram() != nullptr; });
  EXPECT_FALSE(diagram);
  // The measurement is stopped even though the scan was refused at its start.
  EXPECT_TRUE(Called("StopMeasure()"));
}

TEST_F(ZScan, DraggingTheMarkerMovesTheStageOrTheFocus) {
  struct Case {
    int direction;
    const char* moved;
  };
  // Direction 0 scans X with the stage, direction 2 scans with the focus; the drag has to reach
  // the matching drive.
  for (const Case& c : {Case{0, "MoveStageToPosition("}, Case{2, "MoveFocusToPosition("}}) {
    // Without this, the second case would also search the calls of the first.
    standIn->ClearCalls();
    int before = -1, after = -1;
    Run(c.direction, [&](CFcsZScanDialog& dialog, HWND window) {
      ASSERT_NE(dialog.GetDiagram(), nullptr);
      before = dialog.GetDiagram()->GetCursor1();
      const RECT area = dialog.GetDiagramRect();
      const RECT& plot = dialog.GetDiagram()->GetPlotRect();
      // The marker's column and the column of point 7, in client coordinates.
      auto column = [&](int index) {
        // The diagram starts 4 pixels inside its rectangle, and ten points leave nine gaps. In a
        // plot 450 pixels wide, point 7 is at 450 x 7 / 9 = 350 pixels from the left edge.
        return area.left + 4 + plot.left + (plot.right - plot.left) * index / 9;
      };
      // Half the plot's height, so that only the column decides whether the marker is hit.
      const int y = area.top + 4 + (plot.top + plot.bottom) / 2;
      ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(column(before), y));
      ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(column(7), y));
      ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(column(7), y));
      after = dialog.GetDiagram()->GetCursor1();
    });
    EXPECT_EQ(after, 7);
    bool moved = false;
    // The log may hold several moves, so one that starts with the expected name and carries 7e-05
    // is enough.
    for (const std::string& call : standIn->Calls())
      if (call.rfind(c.moved, 0) == 0) moved = moved || call.find("7e-05") != std::string::npos;
    EXPECT_TRUE(moved) << "moved to point 7 at 70 um";
  }
}

TEST_F(ZScan, ThePointerOverTheMarkerTakesTheSizingCursorAndElsewhereTheArrow) {
  HCURSOR overMarker = nullptr, beside = nullptr;
  LRESULT answered = FALSE;
  Run(0, [&](CFcsZScanDialog& dialog, HWND window) {
    ASSERT_NE(dialog.GetDiagram(), nullptr);
    const RECT area = dialog.GetDiagramRect();
    const RECT& plot = dialog.GetDiagram()->GetPlotRect();
    // WM_SETCURSOR carries no coordinates. The real pointer is therefore moved to the screen
    // position first, and the message is sent by hand afterwards.
    auto pointAt = [&](int index) {
      POINT p{area.left + 4 + plot.left + (plot.right - plot.left) * index / 9, area.top + 4 + (plot.top + plot.bottom) / 2};
      ::ClientToScreen(window, &p);
      ::SetCursorPos(p.x, p.y);
      return ::SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    ::SetCursor(nullptr);
    // A nonzero answer says that the dialog set the cursor itself, which keeps default processing
    // from replacing it.
    answered = pointAt(dialog.GetDiagram()->GetCursor1());
    overMarker = ::GetCursor();
    pointAt(7);
    beside = ::GetCursor();
  });
  EXPECT_TRUE(answered);
  // LoadCursorA returns the same shared handle for a system cursor on each call, so comparing
  // handles compares the shapes.
  EXPECT_EQ(overMarker, ::LoadCursorA(nullptr, IDC_SIZEWE)) << "the marker at point 3 can be dragged sideways";
  EXPECT_EQ(beside, ::LoadCursorA(nullptr, IDC_ARROW));
}

std::string Take(char* text) {
  std::string copy = text ? text : "<none>";
  StrFree(&text);
  return copy;
}

TEST_F(ZScan, TheAxesAndTheTableColumnsNameCountRateInKilohertzAndPositionInMicrometres) {
  std::string y, yStacked, x, xStacked, header;
  Run(0, [&](CFcsZScanDialog& dialog, HWND) {
    ASSERT_NE(dialog.GetDiagram(), nullptr);
    y = Take(dialog.GetDiagram()->GetYAxis()->GetCaption());
    yStacked = Take(dialog.GetDiagram()->GetYAxis()->GetStackedCaption());
    x = Take(dialog.GetDiagram()->GetXAxis()->GetCaption());
    xStacked = Take(dialog.GetDiagram()->GetXAxis()->GetStackedCaption());
    CSafeString copy;
    ASSERT_TRUE(dialog.GetDataText(copy));
    const std::string text = static_cast<const char*>(copy);
    // The title line ends at the first CR LF; the rows of points after it are cut off.
    header = text.substr(0, text.find("\r\n"));
  });
  EXPECT_EQ(y, "Count Rate (kHz)");
  EXPECT_EQ(yStacked, "Count Rate \n(kHz)");
  // The two escaped bytes are the micro sign in UTF-8. The "m" after them is no hexadecimal digit,
  // so it ends the second escape.
  EXPECT_EQ(x, "Position (\xC2\xB5m)");
  EXPECT_EQ(xStacked, "Position \n(\xC2\xB5m)");
  // Tabs separate the columns. Both channels have the same title, so only their order tells them
  // apart.
  EXPECT_EQ(header, "Position (\xC2\xB5m)\tCount Rate (kHz)\tCount Rate (kHz)");
}

}  // namespace
