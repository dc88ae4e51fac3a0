// An X position scan of 40 points over a spot seen by both channels, run by
// the controller session's measure parameters over the controller
// stand-in; the profile dialog is read back from the screen (on a desktop)
// or from the window's picture (headless) and checked against the data:
// each channel's curve passes through its points in its colour, and the
// marker line stands at the stage's X.
//
//   corvisto_xscan_demo [--screenshot <file.png>]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/testing/FcsControllerStandIn.h"
#include "hardware/testing/doubles/FakeFcsUnit.h"
#include "fcs/display/ui/ZScanDialog.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kPoints = 40;
constexpr double kStart = 0, kEnd = 78e-6, kStageX = 40e-6;

int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_xscan_demo: %s\n", what);
  return 1;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  yrel::platform::ProcessGuiEvents();
}

double Spot(int channel, int index) {
  const double x = index * (kEnd - kStart) / (kPoints - 1) * 1e6;  // um
  return (channel ? 20000.0 : 10000.0) + (channel ? 60000.0 : 90000.0) * std::exp(-0.5 * std::pow((x - 45) / 9, 2));
}

std::string ScreenshotPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screenshot") return argv[i + 1];
  return std::string();
}

COLORREF PixelOf(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = ScreenshotPath(argc, argv);
  if (const char* home = std::getenv("YREL_HOME")) std::filesystem::create_directories(home);
  if (FAILED(CoInitialize(nullptr))) return Fail("no COM");
  CDarvoApp app("X scan demo");
  yrel::platform::AnswerEveryCall(IDOK);
  if (!yrel::hardware::testing::FakeDocumentClass::RegisterProgId()) return Fail("no hardware class");
  yrel::hardware::testing::FakeHardwareServer server;
  yrel::hardware::testing::AddFcsUnit(server);
  auto* standIn = new yrel::fcs::testing::FcsControllerStandIn;
  standIn->xyzProfile = Spot;
  standIn->xyzBatch = 7;
  server.fcsController = standIn;
  int result = 0;
  {
    yrel::hardware::testing::FakeDocumentClass documentClass(server);
    CLSID clsid{};
    IDispatch* program = nullptr;
    if (FAILED(CLSIDFromProgID(u"Ketra.Document", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&program))))
      return Fail("no control program");
    CFcsControllerSession session;
    const BOOL connected = session.Connect(program);
    program->Release();
    if (!connected) return Fail("not connected");
    yrel::fcs::CFcsControllerDriver(standIn).Call(yrel::fcs::kDispMoveStageToPosition,
                                                  {CComVariant(kStageX), CComVariant(0.0)});
    CFcsZScanDialog dialog(0, "X Scan", nullptr, session.GetMeasureParameters(), 2, kPoints, kStart, kEnd);
    dialog.SetController(standIn);
    {
      CFcsModuleResources resources;
      if (!dialog.CreateModeless()) return Fail("no dialog");
    }
    ::ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((dialog.IsScanning() || !dialog.GetDiagram()) && std::chrono::steady_clock::now() < end) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 0; i < 30; ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::InvalidateRect(dialog.GetSafeHwnd(), nullptr, TRUE);
    ::UpdateWindow(dialog.GetSafeHwnd());
    for (int i = 0; i < 30; ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool headless = yrel::platform::IsHeadless();
    HBITMAP picture =
        headless ? yrel::platform::win::CaptureWindow(dialog.GetSafeHwnd()) : yrel::platform::win::GrabScreen();
    CFcsDiagram* diagram = dialog.GetDiagram();
    if (!picture || !diagram) return Fail("no picture or no diagram");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    // The plot's pixels in the picture: the diagram area inset 4, then the plot.
    const RECT area = dialog.GetDiagramRect();
    POINT origin{area.left + 4, area.top + 4};
    if (!headless) ::ClientToScreen(dialog.GetSafeHwnd(), &origin);
    const RECT& plot = diagram->GetPlotRect();
    const CDiagramAxis& xa = *diagram->GetXAxis();
    const CDiagramAxis& ya = *diagram->GetYAxis();
    auto column = [&](double metres) {
      return origin.x + plot.left +
             static_cast<int>((metres * 1e6 - xa.GetScaleMinimum()) * (plot.right - plot.left) /
                              (xa.GetScaleMaximum() - xa.GetScaleMinimum()));
    };
    auto row = [&](double rate) {
      return origin.y + plot.bottom -
             static_cast<int>((rate * 1e-3 - ya.GetScaleMinimum()) * (plot.bottom - plot.top) /
                              (ya.GetScaleMaximum() - ya.GetScaleMinimum()));
    };
    static const COLORREF kColours[2] = {RGB(127, 0, 0), RGB(0, 0, 127)};
    int failures = 0, checked = 0;
    for (int channel = 0; channel < 2; ++channel)
      for (int i = 2; i < kPoints - 2; i += 3) {
        const double x = kStart + i * (kEnd - kStart) / (kPoints - 1);
        const int cx = column(x), cy = row(Spot(channel, i));
        bool found = false;
        for (int dy = -3; dy <= 3 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) found = PixelOf(dc, cx + dx, cy + dy) == kColours[channel];
        ++checked;
        if (!found) {
          std::fprintf(stderr, "channel %d point %d: no curve pixel near %d,%d\n", channel + 1, i, cx, cy);
          ++failures;
        }
      }
    // The marker's vertical line (red) at the stage's X, over the plot's height.
    int red = 0;
    const int markerColumn = column(kStart + diagram->GetCursor1() * (kEnd - kStart) / (kPoints - 1));
    for (int y = origin.y + plot.top; y < origin.y + plot.bottom; ++y)
      for (int dx = -1; dx <= 1; ++dx) red += PixelOf(dc, markerColumn + dx, y) == RGB(255, 0, 0);
    if (std::abs(diagram->GetCursor1() - 20) > 0) {
      std::fprintf(stderr, "marker at point %d, not at the stage's point 20\n", diagram->GetCursor1());
      ++failures;
    }
    if (red < (plot.bottom - plot.top) / 2) {
      std::fprintf(stderr, "marker line: %d red pixels\n", red);
      ++failures;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    if (!screenshot.empty() && !headless) {
      if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", screenshot.c_str());
    }
    dialog.OnCancel();
    dialog.DestroyWindow();
    if (failures) result = Fail("the picture does not show the scanned data");
    else
      std::printf("corvisto_xscan_demo: %d curve points and the marker line shown (%s)\n", checked,
                  headless ? "headless" : "screen");
  }
  standIn->Release();
  Pump();
  CoUninitialize();
  return result;
}
