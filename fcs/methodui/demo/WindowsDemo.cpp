// Two windows of the method-development interface against the FCS display
// server on the simulated instrument, read back from the screen (on a
// desktop) or from the window's picture (headless) and checked against the
// data they show:
// - "Method Measurement" with the 8 x 12 carrier "96 well MTP": every
//   chamber is filled green where the carrier marks a sample, left in the
//   face colour where not;
// - "Method Optimization" on its Instrumentation page: the thumbs of the
//   transmission and pinhole sliders stand where their values put them, and
//   the beam path's drawing shows the lines its splitter leads through; the
//   page selector's buttons show their captions whole, each fitting its
//   button in the button's font, the shown page's button pressed.
//
//   fluxpanel_windows_demo --window measurement|instrumentation [--screenshot <file.png>]
#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fcs/controls/BSlider.h"
#include "fcs/methodui/dialogs/MethodMeasurementDialog.h"
#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "interfaces/controls/OutsideControls.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/WinApp.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr const char* kMethod = "Autocorr Rhodamine 6G";
constexpr const char* kCarrier = "96 well MTP";
constexpr const char* kDichroic = "488/633 CC  (RhGreen/Cy5)";  // both channels, a dichroic splitter
constexpr int kBeamPathCombo = 1011, kTransmissionSlider = 1112, kPinholeSlider = 1121;
constexpr int kPageButtons[] = {1095, 1096, 1097};
constexpr int kSplitterToChannel1[] = {1088, 1089, 1090}, kSplitterToChannel2[] = {1087, 1102};

int Fail(const char* what) {
  std::fprintf(stderr, "fluxpanel_windows_demo: %s\n", what);
  return 1;
}

std::string Argument(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return argv[i + 1];
  return std::string();
}

void Pump(int rounds = 30) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
    Sleep(10);
  }
}

// The window's picture, and where its client origin lies in it.
struct Picture {
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  bool Grab(HWND window) {
    bitmap = yrel::platform::IsHeadless() ? yrel::platform::win::CaptureWindow(window)
                                          : yrel::platform::win::GrabScreen();
    if (!bitmap) return false;
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
    return true;
  }
  // A pixel at a client point of `window`.
  COLORREF At(HWND window, HWND top, POINT p) const {
    if (yrel::platform::IsHeadless()) MapWindowPoints(window, top, &p, 1);
    else ClientToScreen(window, &p);
    return GetPixel(dc, p.x, p.y);
  }
  ~Picture() {
    if (dc) SelectObject(dc, old), DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
};

// The hardware server booted on the simulated instrument and the FCS
// display server bound to it, with a link for the windows.
struct Servers {
  CComPtr<IKetra> hardware;
  CComPtr<IDispatch> corvisto;
  CWinApp app{"Fluxpanel"};
  std::unique_ptr<CFcsServerLink> link;
  bool Start(const std::string& home) {
    for (const char* path : {KETRA_SERVER_PATH, CORRELIX_SERVER_PATH, OUTSIDE_CONTROLS_PATH, CORVISTO_SERVER_PATH})
      if (FAILED(yrel::com::testing::RegisterServerLibrary(path))) return false;
    if (!yrel::instrument::InstallSimulatedInstrument(home)) return false;
    yrel::instrument::SimulatedBoard::Instance().Reset();
    if (FAILED(hardware.CoCreateInstance(u"Ketra.Document"))) return false;
    VARIANT_BOOL booted = VARIANT_FALSE, complete = VARIANT_FALSE;
    if (FAILED(hardware->bBootAll(1, &booted)) || !booted) return false;
    for (int i = 0; i < 5000 && !complete; ++i) {
      hardware->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    if (!complete || FAILED(corvisto.CoCreateInstance(u"Corvisto.Document"))) return false;
    AfxEnableControlContainer();
    app.SetRegistryKey("Gorm Kvist Pelm GmbH");
    SetFluxpanelApp(&app);
    link = std::make_unique<CFcsServerLink>();
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);
    link->corvisto.SetControlProgram(hardware.p);
    return link->LoadMethod(kMethod) != FALSE;
  }
  ~Servers() {
    if (link) link->corvisto.SetControlProgram(static_cast<IDispatch*>(nullptr));
    link.reset();
    SetFluxpanelApp(nullptr);
    if (hardware) {
      VARIANT_BOOL ok;
      hardware->bBootAll(0, &ok);
    }
  }
};

// Chambers marked: rows B and E, and column 7.
bool Marked(int index, int columns) { return index / columns == 1 || index / columns == 4 || index % columns == 6; }

int ShowMeasurement(Servers& s, const char* screenshot) {
  CFcsServerLink& link = *s.link;
  if (!link.methodDatabase.driver.SampleCarrierMoveSilent(kCarrier)) return Fail("no carrier");
  const LONG columns = link.methodDatabase.sampleCarrier.driver.get_Columns();
  const LONG rows = link.methodDatabase.sampleCarrier.driver.get_Rows();
  if (rows != 8 || columns != 12) return Fail("the carrier is not 8 x 12");
  std::vector<LONG> marks(static_cast<size_t>(rows * columns));
  for (size_t i = 0; i < marks.size(); ++i) marks[i] = Marked(static_cast<int>(i), columns) ? 1 : 0;
  if (!link.methodDatabase.sampleCarrier.SetSampleDistribution(marks) || !link.SelectSampleCarrier(kCarrier))
    return Fail("the carrier takes no marks");
  link.parameters.driver.put_MethodName(kMethod);
  CMethodMeasurementDlg dialog;
  dialog.AttachLink(&link);
  if (!dialog.CreateModeless()) return Fail("no window");
  ::ShowWindow(dialog.m_hWnd, SW_SHOW);
  dialog.LayOut();
  if (!dialog.IsGridShown() || dialog.Grid().CellCount() != rows * columns) return Fail("no grid");
  Pump();
  ::InvalidateRect(dialog.m_hWnd, nullptr, TRUE);
  ::UpdateWindow(dialog.m_hWnd);
  Pump();
  Picture picture;
  if (!picture.Grab(dialog.m_hWnd)) return Fail("no picture");
  int failures = 0;
  for (int i = 0; i < dialog.Grid().CellCount(); ++i) {
    const COLORREF shown = picture.At(dialog.m_hWnd, dialog.m_hWnd, dialog.Grid().CellCentre(i));
    const COLORREF expected = Marked(i, columns) ? RGB(0, 128, 0) : GetSysColor(COLOR_BTNFACE);
    if (shown != expected) {
      std::fprintf(stderr, "chamber %s: %06lx, not %06lx\n", static_cast<LPCSTR>(dialog.Grid().IndexName(i)),
                   static_cast<unsigned long>(shown), static_cast<unsigned long>(expected));
      ++failures;
    }
  }
  if (screenshot && !yrel::platform::IsHeadless() && !yrel::platform::win::SaveScreenshot(screenshot))
    return Fail("no screenshot");
  dialog.DestroyWindow();
  if (failures) return Fail("the grid does not show the carrier's marks");
  std::printf("fluxpanel_windows_demo: %d chambers shown as marked\n", dialog.Grid().CellCount());
  return 0;
}

// The column of a slider's thumb in the picture: its raised left edge, a
// light vertical line over most of the control's height.
int ThumbColumn(const Picture& picture, HWND slider, HWND top) {
  RECT r{};
  GetClientRect(slider, &r);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (int x = 0; x < r.right; ++x) {
    int run = 0;
    for (int y = 2; y < r.bottom - 2; ++y) run += picture.At(slider, top, POINT{x, y}) == light;
    if (run >= (r.bottom - 4) * 3 / 4) return x;
  }
  return -1;
}

int ShowInstrumentation(Servers& s, const char* screenshot) {
  CFcsServerLink& link = *s.link;
  link.parameters.driver.put_MethodName(kMethod);
  CMethodOptimizationDlg window;
  window.AttachLink(&link);
  if (!window.CreateModeless()) return Fail("no window");
  ::ShowWindow(window.m_hWnd, SW_SHOW);
  HWND page = window.ConfigurationPage().m_hWnd;
  const LRESULT index = SendDlgItemMessageA(page, kBeamPathCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(kDichroic));
  if (index == CB_ERR) return Fail("no beam path");
  SendDlgItemMessageA(page, kBeamPathCombo, CB_SETCURSEL, index, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(kBeamPathCombo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(page, kBeamPathCombo)));
  Pump();
  ::InvalidateRect(window.m_hWnd, nullptr, TRUE);
  ::UpdateWindow(window.m_hWnd);
  Pump();
  Picture picture;
  if (!picture.Grab(window.m_hWnd)) return Fail("no picture");
  int failures = 0;
  for (int id : {kTransmissionSlider, kPinholeSlider}) {
    CBSlider slider;
    HWND control = GetDlgItem(page, id);
    if (!control || !slider.Attach(control)) return Fail("no slider");
    double minimum = 0, maximum = 0;
    slider.GetProperty(outside::kSliderMinimum, VT_R8, &minimum);
    slider.GetProperty(outside::kSliderMaximum, VT_R8, &maximum);
    const double value = slider.GetValue();
    slider.Detach();
    RECT r{};
    GetClientRect(control, &r);
    const int track = r.right - 12;
    const int expected = 6 + static_cast<int>(std::lround((value - minimum) / (maximum - minimum) * track)) - 4;
    const int shown = ThumbColumn(picture, control, window.m_hWnd);
    if (std::abs(shown - expected) > 1) {
      std::fprintf(stderr, "slider %d at %g in [%g, %g]: thumb at %d, not %d\n", id, value, minimum, maximum, shown,
                   expected);
      ++failures;
    }
  }
  // The splitter leads to both channels: each line of the drawing that is
  // shown stands black on the page where no label lies over it.
  int drawn = 0;
  for (const int* ids : {kSplitterToChannel1, kSplitterToChannel2})
    for (int k = 0; k < (ids == kSplitterToChannel1 ? 3 : 2); ++k) {
      HWND line = GetDlgItem(page, ids[k]);
      if (!line || !IsWindowVisible(line)) continue;
      RECT r{};
      GetClientRect(line, &r);
      int black = 0;
      for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) black += picture.At(line, window.m_hWnd, POINT{x, y}) == RGB(0, 0, 0);
      if (black >= std::max<LONG>(r.right, r.bottom) / 4) ++drawn;
      else std::fprintf(stderr, "line %d of the beam path is shown but not drawn\n", ids[k]), ++failures;
    }
  if (drawn == 0) std::fprintf(stderr, "no line of the beam path is drawn\n"), ++failures;
  // The page selector: each caption fits its button in the button's font,
  // and its ink reaches from the text's upper half into its lower half (no
  // sibling drawn over a part of it).
  for (int id : kPageButtons) {
    HWND button = GetDlgItem(window.m_hWnd, id);
    char caption[64] = {};
    if (!button || !IsWindowVisible(button) || !GetWindowTextA(button, caption, sizeof caption))
      return Fail("a page button is missing");
    RECT r{};
    GetClientRect(button, &r);
    HDC dc = GetDC(button);
    auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
    HGDIOBJ before = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE text{};
    GetTextExtentPoint32A(dc, caption, static_cast<int>(std::strlen(caption)), &text);
    SelectObject(dc, before);
    ReleaseDC(button, dc);
    if (text.cx + 4 > r.right || text.cy > r.bottom) {
      std::fprintf(stderr, "page button \"%s\" needs %ldx%ld, has %ldx%ld\n", caption, text.cx, text.cy, r.right,
                   r.bottom);
      ++failures;
    }
    const int left = (r.right - text.cx) / 2, top = (r.bottom - text.cy) / 2;
    int first = -1, last = -1;
    for (int y = 2; y < r.bottom - 2; ++y)
      for (int x = std::max(2, left); x < std::min<int>(r.right - 2, left + text.cx); ++x) {
        const COLORREF c = picture.At(button, window.m_hWnd, POINT{x, y});
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 0x60) continue;
        if (first < 0) first = y;
        last = y;
        break;
      }
    if (first < 0 || first > top + text.cy / 2 - 2 || last < top + text.cy / 2 + 1) {
      std::fprintf(stderr, "page button \"%s\": caption ink on rows %d..%d of a text at %d..%ld\n", caption, first,
                   last, top, top + text.cy);
      ++failures;
    }
    const bool pressed = SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (pressed != (id == kPageButtons[window.VisiblePage()])) {
      std::fprintf(stderr, "page button \"%s\" is %s\n", caption, pressed ? "pressed" : "not pressed");
      ++failures;
    }
  }
  if (screenshot && !yrel::platform::IsHeadless() && !yrel::platform::win::SaveScreenshot(screenshot))
    return Fail("no screenshot");
  window.DestroyWindow();
  window.AttachLink(nullptr);
  if (failures) return Fail("the page does not show its beam path, sliders and page selector");
  std::printf("fluxpanel_windows_demo: both sliders and %d lines of the beam path shown\n", drawn);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = Argument(argc, argv, "--window");
  const std::string screenshot = Argument(argc, argv, "--screenshot");
  const char* home = std::getenv("YREL_HOME");
  if (!home || (which != "measurement" && which != "instrumentation"))
    return Fail("usage: YREL_HOME=<folder> fluxpanel_windows_demo --window measurement|instrumentation");
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  if (FAILED(CoInitialize(nullptr))) return Fail("no COM");
  yrel::platform::AnswerEveryCall(IDOK);
  int result = 1;
  {
    Servers servers;
    if (!servers.Start(home)) {
      result = Fail("the servers did not start");
    } else {
      const char* shot = screenshot.empty() ? nullptr : screenshot.c_str();
      result = which == "measurement" ? ShowMeasurement(servers, shot) : ShowInstrumentation(servers, shot);
      if (result == 0 && shot && !yrel::platform::IsHeadless()) std::printf("screenshot: %s\n", shot);
    }
  }
  Pump();
  CoUninitialize();
  return result;
}
