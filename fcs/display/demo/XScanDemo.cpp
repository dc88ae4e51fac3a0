// An X position scan of 40 points over a bright chamber, run on the
// simulated instrument: the hardware server booted from its installation in
// $YREL_HOME, the controller session connected to it and the scan measured
// by its FCS controller. The profile dialog is read back from the screen
// (on a desktop) or from the window's picture (headless) and checked
// against the data it measured: each channel's curve passes through its
// points in its colour, and the marker line stands at the stage's X.
//
//   corvisto_xscan_demo [--screenshot <file.png>]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/ui/ZScanDialog.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Apartment.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// The 40 points span 78 um with both ends included, so 39 intervals make them 2 um apart. The
// stage at 40 um is then point 20 and the chamber at 46 um point 23. The checks near the end use
// 20 and 23 as plain numbers, so a change of these constants has to be carried over there.
constexpr int kPoints = 40;
constexpr double kStart = 0, kEnd = 78e-6, kStageX = 40e-6;
// The stage's steps on the FCS node are 0.1 um; the chamber is at 46 um.
constexpr long kChamberSteps = 460, kChamberTolerance = 8;

// Returns the exit code 1, so that main can report and leave in one statement.
int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_xscan_demo: %s\n", what);
  return 1;
}

// Serves both sources of window work, the posted Win32 messages first and then the GUI events.
// PeekMessageA returns at once on an empty queue, so the waiting loops keep their own timing.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  yrel::platform::ProcessGuiEvents();
}

// Waits, serving the window thread, until the condition holds.
bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  // The steady clock keeps the limit independent of changes to the system time.
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the limit, so one that already holds returns without pumping,
  // and one that comes true during the last sleep still counts as success.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string ScreenshotPath(int argc, char** argv) {
  // The bound i + 1 < argc leaves out an option without a value after it; the path is then empty,
  // which means that no screenshot is wanted.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screenshot") return argv[i + 1];
  return std::string();
}

COLORREF PixelOf(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = ScreenshotPath(argc, argv);
  const char* home = std::getenv("YREL_HOME");
  if (!home) return Fail("no YREL_HOME");
  std::filesystem::create_directories(home);
  if (FAILED(CoInitialize(nullptr))) return Fail("no COM");
  CDarvoApp app("X scan demo");
  yrel::platform::AnswerEveryCall(IDOK);
  if (FAILED(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH))) return Fail("no hardware server");
  if (!yrel::instrument::InstallSimulatedInstrument(home)) return Fail("no simulated instrument");
  // Detector 1 sees 70 % of the light, so the two curves lie apart.
  yrel::instrument::FcsSample plain;
  plain.splitRatio = 0.7;
  // A copy of the plain sample, so the chamber keeps the 70 % split and differs in count rate
  // alone.
  yrel::instrument::FcsSample bright = plain;
  bright.countRate = 600e3;
  // Ideal detectors: every photon passes wherever the pinholes stand.
  for (int d = 0; d < 2; ++d) yrel::instrument::SimulatedBoard::Instance().SetFcsPinholeSpot(d, nullptr);
  yrel::instrument::SimulatedBoard::Instance().SetFcsSample(plain);
  // The tolerance of 8 steps is 0.8 um, less than the 2 um between points, so point 23 is the one
  // scan point inside the chamber.
  yrel::instrument::SimulatedBoard::Instance().SetFcsPlaces({{kChamberSteps, 0, kChamberTolerance, bright}});
  yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
  // The result outlives the inner block, whose end releases the COM pointers, the session and the
  // dialog before CoUninitialize runs.
  int result = 0;
  {
    CComPtr<IKetra> ketra;
    VARIANT_BOOL booted = VARIANT_FALSE;
    if (FAILED(ketra.CoCreateInstance(u"Ketra.Document")) || FAILED(ketra->bBootAll(1, &booted)) || !booted)
      return Fail("the hardware server does not boot");
    if (!PumpUntil(
            [&] {
              // A failed call counts as not complete yet, so the wait goes on until the limit.
              VARIANT_BOOL complete = VARIANT_FALSE;
              return SUCCEEDED(ketra->bIsBootComplete(&complete)) && complete;
            },
            std::chrono::seconds(60)))
      return Fail("the boot does not end");
    CComPtr<IDispatch> objects, controller;
    CComQIPtr<IHardware> hardware;
    CComPtr<IFcsController> fcs;
    // The assignment queries for IHardware and leaves the pointer null if the object lacks it, so
    // the test below covers a failed call and a missing interface alike.
    if (SUCCEEDED(ketra->pHardwareObjects(&objects))) hardware = objects.p;
    if (!hardware || FAILED(hardware->get_pFcsController(&controller)) || !controller ||
        FAILED(controller->QueryInterface(__uuidof(IFcsController), reinterpret_cast<void**>(&fcs))))
      return Fail("no FCS controller");
    CFcsControllerSession session;
    if (!session.Connect(ketra)) return Fail("not connected");
    VARIANT_BOOL moved = VARIANT_FALSE;
    // The stage is moved before the dialog opens, because the marker is later expected at this
    // position. The return value can be dropped, since moved is preset to false and tested next.
    fcs->MoveStageToPosition(kStageX, 0.0, &moved);
    if (!moved || !PumpUntil(
                      [&] {
                        // Preset to busy, so a failed query is not taken for a stage at rest.
                        VARIANT_BOOL busy = VARIANT_TRUE;
                        return SUCCEEDED(fcs->IsStageOrFocusBusy(&busy)) && !busy;
                      },
                      std::chrono::seconds(30)))
      return Fail("the stage does not move");
    // Kind 0 scans along X and channel 2 stands for both detectors. kEnd is the position of the
    // last point, not one step beyond it.
    CFcsZScanDialog dialog(0, "X Scan", nullptr, session.GetMeasureParameters(), 2, kPoints, kStart, kEnd);
    dialog.SetController(controller);
    {
      CFcsModuleResources resources;
      if (!dialog.CreateModeless()) return Fail("no dialog");
    }
    ::ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
    // A point takes about a second on the simulated unit, longer in the sanitized build.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    // A missing diagram also keeps the loop waiting, so a dialog that has not begun its scan is
    // not taken for a finished one. Running out of time is no failure here; an incomplete scan is
    // caught by the size test below.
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
    // Another 300 ms or so of pumping, so that the repaint forced above reaches the screen before
    // the picture is taken.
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
    // A grab of the screen needs screen coordinates, while the captured window is read in the
    // dialog's own.
    if (!headless) ::ClientToScreen(dialog.GetSafeHwnd(), &origin);
    const RECT& plot = diagram->GetPlotRect();
    const CDiagramAxis& xa = *diagram->GetXAxis();
    const CDiagramAxis& ya = *diagram->GetYAxis();
    // Metres become micrometres, then a share of the axis scale. With a scale from 0 to 80 and a
    // plot 400 pixels wide, 40 um lies 200 pixels right of the plot's left edge.
    auto column = [&](double metres) {
      return origin.x + plot.left +
             static_cast<int>((metres * 1e6 - xa.GetScaleMinimum()) * (plot.right - plot.left) /
                              (xa.GetScaleMaximum() - xa.GetScaleMinimum()));
    };
    // Rows grow downwards, so the height is taken off the bottom edge. The factor 1e-3 brings the
    // rate to the unit of the axis.
    auto row = [&](double rate) {
      return origin.y + plot.bottom -
             static_cast<int>((rate * 1e-3 - ya.GetScaleMinimum()) * (plot.bottom - plot.top) /
                              (ya.GetScaleMaximum() - ya.GetScaleMinimum()));
    };
    static const COLORREF kColours[2] = {RGB(127, 0, 0), RGB(0, 0, 127)};
    int failures = 0, checked = 0;
    // Points 2, 5 and so on up to 35 are tested, 12 in each channel and 24 in all; the chamber's
    // point 23 is among them.
    for (int channel = 0; channel < 2; ++channel)
      for (int i = 2; i < kPoints - 2; i += 3) {
        const std::vector<double>& measured = dialog.GetChannel(channel);
        if (measured.size() != static_cast<size_t>(kPoints)) return Fail("the scan did not measure every point");
        const double x = kStart + i * (kEnd - kStart) / (kPoints - 1);
        const int cx = column(x), cy = row(measured[static_cast<size_t>(i)]);
        bool found = false;
        // The search covers 3 by 7 pixels, which absorbs the truncation in column and row, but the
        // colour has to match exactly.
        for (int dy = -3; dy <= 3 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) found = PixelOf(dc, cx + dx, cy + dy) == kColours[channel];
        ++checked;
        // A miss is counted and the loop goes on, so one run reports all the points that fail.
        if (!found) {
          std::fprintf(stderr, "channel %d point %d: no curve pixel near %d,%d\n", channel + 1, i, cx, cy);
          ++failures;
        }
      }
    // The marker's vertical line (red) at the stage's X, over the plot's height.
    int red = 0;
    // The cursor is a point index, so it is turned back into metres first: 20 gives 40 um.
    const int markerColumn = column(kStart + diagram->GetCursor1() * (kEnd - kStart) / (kPoints - 1));
    for (int y = origin.y + plot.top; y < origin.y + plot.bottom; ++y)
      for (int dx = -1; dx <= 1; ++dx) red += PixelOf(dc, markerColumn + dx, y) == RGB(255, 0, 0);
    if (std::abs(diagram->GetCursor1() - 20) > 0) {
      std::fprintf(stderr, "marker at point %d, not at the stage's point 20\n", diagram->GetCursor1());
      ++failures;
    }
    // Half the plot's height is enough, since a curve may be drawn across the line.
    if (red < (plot.bottom - plot.top) / 2) {
      std::fprintf(stderr, "marker line: %d red pixels\n", red);
      ++failures;
    }
    // A bitmap must be out of the device context before it can be deleted, so the old object goes
    // back in first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    // Saved while the dialog is still on the screen; without a desktop the option has no effect.
    if (!screenshot.empty() && !headless) {
      if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", screenshot.c_str());
    }
    dialog.OnCancel();
    dialog.DestroyWindow();
    // The chamber stands out in both channels' profiles.
    for (int channel = 0; channel < 2; ++channel) {
      // The window is gone by now, but the dialog object and its measured data live until the
      // block ends.
      const std::vector<double>& measured = dialog.GetChannel(channel);
      const auto brightest = std::max_element(measured.begin(), measured.end()) - measured.begin();
      if (brightest != 23) {
        std::fprintf(stderr, "channel %d: brightest at point %d, not at the chamber's point 23\n", channel + 1,
                     static_cast<int>(brightest));
        ++failures;
      }
    }
    // The failure is stored and not returned, so that the shutdown below still runs.
    if (failures) result = Fail("the picture does not show the scanned data");
    else
      std::printf("corvisto_xscan_demo: %d curve points and the marker line shown (%s)\n", checked,
                  headless ? "headless" : "screen");
    // The session gives up its controller before the instrument is shut down; the measurement is
    // then stopped through the separate fcs pointer.
    session.Disconnect();
    fcs->StopMeasure();
    VARIANT_BOOL down = VARIANT_FALSE;
    ketra->bBootAll(0, &down);
  }
  Pump();
  // Called after the block has released its interface pointers and while COM is still initialized.
  CoFreeUnusedLibraries();
  CoUninitialize();
  return result;
}
