// The ratio dialog on two windows of the simulated instrument's specimen, as
// a user runs it: the session opens the modeless "Ratio" dialog with the two
// windows as its sources, "Apply" starts the calculation through the
// session's launcher, and the engine fills a new window while it shows. At
// the end the picture of the new window (from the screen on a desktop, from
// the window headless) is checked against the data it shows: beads and
// background in grey (a one-channel result's colour table is mono, as its
// channels bar's "Mono" shows), the name of the operation and its sources in
// the title, the sources' calibration in the result.
//
//   darvo_ratio_dialog_demo [--screenshot <file.png>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/OfflineRatioDialog.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/FrameWnd.h"
#include "platform/com/Apartment.h"
#include "platform/instrument/Specimen.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

using yrel::instrument::Specimen;

constexpr int kSize = 128;
constexpr UINT kApply = 3;

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_ratio_dialog_demo: %s\n", what);
  return 1;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  yrel::platform::ProcessGuiEvents();
}

// The photons a channel of the simulated unit counts at pixel (x, y) of a
// 128 x 128 frame, as 8-bit samples; the second field lies an eighth of the
// field to the right of the first, so its beads fall between the first's.
BYTE Counted(int channel, int x, int y) {
  const double fx = (x + 0.5) / kSize + (channel == 1 ? 0.125 : 0.0), fy = (y + 0.5) / kSize;
  const uint32_t photons = Specimen::Photons(Specimen::MeanPhotons(fx, fy, channel), 0, static_cast<uint64_t>(y),
                                             static_cast<uint32_t>(x), static_cast<uint32_t>(channel));
  return static_cast<BYTE>(photons > 255 ? 255 : photons);
}

CRecordingDocument* SpecimenWindow(CSessionOperations& operations, const char* title, int channel) {
  CRecordingDocument* window = operations.MakeNewImageDocument(kSize, kSize, 1, 1, 1, kImageType8Bit, 0, TRUE);
  if (!window) return nullptr;
  window->SetTitle(title);
  CImageDataStore* store = window->PeekMainStore();
  std::vector<BYTE> line(kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) line[static_cast<size_t>(x)] = Counted(channel, x, y);
    store->WriteLine(0, 0, 0, y, kSize, kImageType8Bit, line.data());
  }
  store->SetVoxelSize(0.25e-6, 0.25e-6, 1e-6);
  return window;
}

CRecordingViewXY* XyViewOf(CRecordingDocument* window) {
  auto* handle = dynamic_cast<CWindowModeView*>(window->ViewManager().GetCurrentView());
  return handle ? dynamic_cast<CRecordingViewXY*>(handle->GetView()) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
  yrel::platform::EnsureGuiApplication();
  const bool headless = yrel::platform::IsHeadless();
  if (CoInitialize(nullptr) != S_OK) return Fail("no apartment");
  yrel::platform::AnswerEveryCall(IDOK);
  InstallImageCalculationEngine();
  CDarvoSessionApp app;
  if (!app.InitInstance()) return Fail("the session did not start");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  IDarvo* darvo = nullptr;
  if (app.GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)) != S_OK)
    return Fail("no session");
  auto* root = static_cast<CDarvoSessionRoot*>(darvo);
  SHORT ok = 0;
  darvo->Login(&ok);
  CSessionOperations* operations = root->EnsureOperations();
  if (!operations) return Fail("no session operations");

  // Two fields of the specimen; the ratio (a + 1) / (b + 1) + 128.
  CRecordingDocument* first = SpecimenWindow(*operations, "Specimen Field 1", 0);
  CRecordingDocument* second = SpecimenWindow(*operations, "Specimen Field 2", 1);
  if (!first || !second) return Fail("no specimen windows");
  CRatioParameters().SetType(1);
  if (!operations->OpenCalculationDialog([] { return new COfflineRatioDialog(); }, nullptr, first, second))
    return Fail("the ratio dialog did not open");
  auto* dialog = static_cast<COfflineRatioDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(COfflineRatioDialog)));
  if (!dialog || dialog->GetSource1() != first || dialog->GetSource2() != second) return Fail("the dialog has other sources");
  Pump();
  const size_t windows = root->GetRecordingDocumentList()->size();
  ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(kApply, BN_CLICKED), 0);
  if (root->GetRecordingDocumentList()->size() != windows + 1) return Fail("\"Apply\" made no new window");
  CRecordingDocument* result = static_cast<CRecordingDocument*>(root->GetRecordingDocumentList()->back());
  while (result->GetCurrentScanJob()) {
    Pump();
    std::this_thread::yield();
  }
  Pump();

  CRecordingViewXY* view = XyViewOf(result);
  CFrameWnd* frame = result->ViewManager().GetFrameWindow();
  if (!view || !frame) return Fail("the result has no XY view");
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 40, 40, 520, 460, TRUE);
  ::BringWindowToTop(frame->m_hWnd);
  view->SetFitToWindow(FALSE);
  view->SetZoomIndex(0);
  for (int i = 0; i < 20; ++i) Pump();
  view->Invalidate(FALSE);
  view->UpdateWindow();
  for (int i = 0; i < 20; ++i) Pump();

  const std::string title = static_cast<const char*>(result->GetTitle());
  std::printf("new window: %s\n", title.c_str());
  if (title.rfind("Ratio - Specimen Field 1 , Specimen Field 2", 0) != 0) return Fail("the window is not named after the ratio");
  CImageDataStore* store = result->PeekMainStore();
  if (std::fabs(store->GetVoxelSizeX() - 0.25e-6) > 1e-12) return Fail("the result is not calibrated as its sources");

  RECT image{};
  if (!view->CalcImageRect(&image)) return Fail("no image rectangle");
  HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(view->m_hWnd) : yrel::platform::win::GrabScreen();
  if (!picture) return Fail("no picture of the window");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  // A bead centre and the background between the beads: the grey shown is
  // the ratio the window holds there.
  int checked = 0;
  for (int i : {0, 5, 10}) {
    const int bx = static_cast<int>(Specimen::BeadX(i) * kSize), by = static_cast<int>(Specimen::BeadY(i) * kSize);
    for (POINT at : {POINT{bx, by}, POINT{bx + 9, by + 9}}) {
      int value = -1;
      if (!store->GetPixelValue(value, 0, 0, 0, at.y, at.x)) return Fail("no result sample");
      const double want = std::min(255.0, std::trunc((Counted(0, at.x, at.y) + 1.0) / (Counted(1, at.x, at.y) + 1.0) + 128));
      if (value != static_cast<int>(want)) {
        std::fprintf(stderr, "at %d,%d: %d, the ratio of the sources is %g\n", static_cast<int>(at.x), static_cast<int>(at.y), value, want);
        return Fail("the result is not the ratio of the sources");
      }
      // The centre of the pixel's place in the image area.
      POINT p{image.left + (2 * at.x + 1) * (image.right - image.left) / (2 * kSize),
              image.top + (2 * at.y + 1) * (image.bottom - image.top) / (2 * kSize)};
      if (!headless) ::ClientToScreen(view->m_hWnd, &p);
      const COLORREF shown = GetPixel(dc, p.x, p.y);
      std::printf("pixel %d,%d holds %d, shown %06lx\n", static_cast<int>(at.x), static_cast<int>(at.y), value,
                  static_cast<unsigned long>(shown));
      for (const int level : {GetRValue(shown), GetGValue(shown), GetBValue(shown)})
        if (std::abs(level - value) > 2) return Fail("the window does not show the ratio in grey");
      ++checked;
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  int bead = 0, between = 0;
  store->GetPixelValue(bead, 0, 0, 0, static_cast<int>(Specimen::BeadY(5) * kSize), static_cast<int>(Specimen::BeadX(5) * kSize));
  store->GetPixelValue(between, 0, 0, 0, static_cast<int>(Specimen::BeadY(5) * kSize),
                       static_cast<int>((Specimen::BeadX(5) - 0.125) * kSize));
  std::printf("a bead of the first field %d, one of the second %d\n", bead, between);
  if (bead < between + 10) return Fail("the first field's beads do not stand out in the ratio");
  if (!screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  operations->CloseAllDialogs();
  darvo->Release();
  app.ExitInstance();
  CoUninitialize();
  std::printf("darvo_ratio_dialog_demo: %d pixels of the new window show the ratio (%s)\n", checked,
              headless ? "headless" : "screen");
  return 0;
}
