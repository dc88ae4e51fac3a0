// A two-channel image in its image window with the brightness and contrast
// tool window beside it: the first channel's contrast is raised through the
// window's edit, "&More" shows the ramp. The program grabs the screen and
// checks that the tool window stands beside the image window, that its curve
// area shows the finished table of the first channel in the channel's red at
// the table's values, and that the image shows the first channel through
// that table, and that the shape buttons and the symbols before the sliders
// show their pictures.
// Exit code 0 when all hold.
//
//   darvo_brightness_contrast_demo [--screenshot <file.png>]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kChannels = 2, kLines = 64, kSamples = 64;

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_brightness_contrast_demo: %s\n", what);
  return 1;
}

POINT OnScreen(HWND window, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(window, &p);
  return p;
}

// Whether the screen shows the picture `id` inside the dialog's
// control `control`; its key colour is transparent, whatever shows there.
bool ShowsPicture(const ScreenPicture& screen, HWND dialog, int control, UINT id) {
  HBITMAP picture = DrawnButtonPicture(id);
  RECT r{};
  if (!picture || !::GetWindowRect(::GetDlgItem(dialog, control), &r)) return false;
  COLORREF want[16][16];
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, picture);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) want[y][x] = ::GetPixel(dc, x, y);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::DeleteObject(picture);
  for (LONG top = r.top; top + 16 <= r.bottom; ++top)
    for (LONG left = r.left; left + 16 <= r.right; ++left) {
      bool same = true;
      for (int i = 0; same && i < 256; ++i) {
        const COLORREF c = want[i / 16][i % 16];
        same = c == kPictureKeyColor || screen.At(POINT{left + i % 16, top + i / 16}) == c;
      }
      if (same) return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless()) return Fail("needs a desktop");
  CDarvoApp app("Brightness and contrast demo");
  if (!AddButtonPictureResources()) return Fail("no button pictures");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
  if (!store->Allocate(kChannels, 1, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  // The first channel rises by 4 per sample across the image, the second is dark.
  std::vector<BYTE> ramp(kSamples), dark(kSamples, 0);
  for (int x = 0; x < kSamples; ++x) ramp[x] = static_cast<BYTE>(4 * x);
  for (int y = 0; y < kLines; ++y) {
    store->WriteLine(0, 0, 0, y, kSamples, kImageType8Bit, ramp.data());
    store->WriteLine(1, 0, 0, y, kSamples, kImageType8Bit, dark.data());
  }

  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  CImageWindowBars* bars = manager.GetWindowPart() ? manager.GetWindowPart()->GetBars() : nullptr;
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  CRecordingView* view = handle ? handle->GetView() : nullptr;
  if (!frame || !bars || !view) return Fail("the window has no bars or view");
  demo::Pump(30);
  if (!view->ShowToolWindow(kToolContrast, TRUE)) return Fail("no brightness and contrast window");
  auto* dialog = dynamic_cast<CBrightnessContrastDialog*>(bars->GetToolWindow(kToolContrast));
  if (!dialog || !dialog->m_hWnd) return Fail("the tool window is not the brightness and contrast window");
  dialog->SetAttachment2(view);
  dialog->SetAttachment3(frame);
  demo::Pump(30);

  // The first channel, contrast 75 %, as typed; then the shapes.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kFirstChannelButton, BN_CLICKED), 0);
  const HWND edit = ::GetDlgItem(dialog->m_hWnd, CBrightnessContrastDialog::kContrastEdit);
  ::SetWindowTextA(edit, "75");
  ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kContrastEdit, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(edit));
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kMoreButton, BN_CLICKED), 0);
  demo::Pump(30);
  view->Invalidate();
  view->UpdateWindow();
  ::RedrawWindow(dialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);

  CChannelLookupTables* tables = nullptr;
  if (!store->GetLookupTables(&tables) || !tables) return Fail("no lookup tables");
  BYTE finished[256];
  tables->GetTable8(0, finished, 0);
  const double contrast = tables->GetContrast(0), other = tables->GetContrast(1);
  tables->DropUse();
  if (contrast != 0.75 || other != 0.5) return Fail("the edit did not reach the first channel's contrast alone");
  if (finished[100] != 72 || finished[40] != 0 || finished[200] != 255) return Fail("the first channel's table is not steeper");

  // Grabbed once the display shows both windows as they are drawn.
  const std::unique_ptr<ScreenPicture> shown = demo::ScreenShowing({dialog->m_hWnd, view->m_hWnd});
  if (!shown) return Fail("the screen does not show the windows as they are drawn");
  const ScreenPicture& screen = *shown;
  if (!screenshot.empty() && !yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
  RECT frameRect{}, toolRect{};
  ::GetWindowRect(frame->m_hWnd, &frameRect);
  ::GetWindowRect(dialog->m_hWnd, &toolRect);
  if (!::IsWindowVisible(dialog->m_hWnd)) return Fail("the tool window is not shown");
  if (toolRect.left != frameRect.right && toolRect.right != frameRect.left)
    return Fail("the tool window does not stand beside the image window");

  // The curve area: the finished table in the first channel's red.
  const RECT area = dialog->GetCurveRect();
  int red = 0, checked = 0;
  for (int i = 60; i < 200; i += 7) {
    if (finished[i] == 0 || finished[i] == 255) continue;
    const COLORREF c = screen.At(OnScreen(dialog->m_hWnd, area.left + i, area.bottom - finished[i] / 2 - 1));
    ++checked;
    red += GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
  }
  if (checked < 5 || red < checked - 1) return Fail("the curve area does not show the finished table in red");
  const COLORREF frameSide = screen.At(OnScreen(dialog->m_hWnd, area.right - 1, area.top + 100));
  if (frameSide != RGB(0, 0, 0)) return Fail("the curve area has no black frame");

  // The pictures of the shape buttons and of the brightness and contrast symbols.
  const int pictures[][2] = {{3148, 3148}, {3149, 3149}, {CBrightnessContrastDialog::kRampButton, 1103},
                             {CBrightnessContrastDialog::kPolyLineButton, 1102}, {CBrightnessContrastDialog::kSplineButton, 1105},
                             {CBrightnessContrastDialog::kGammaButton, 1101}, {CBrightnessContrastDialog::kResetShapeButton, 1104}};
  for (const auto& p : pictures)
    if (!ShowsPicture(screen, dialog->m_hWnd, p[0], static_cast<UINT>(p[1])))
      return Fail(("control " + std::to_string(p[0]) + " does not show its picture").c_str());

  // The image: each sample's red through the finished table.
  RECT image{};
  if (!view->CalcImageRect(&image)) return Fail("no image rectangle");
  int matched = 0, samples = 0;
  for (int x = 2; x < kSamples - 2; x += 5) {
    const int sx = image.left + (2 * x + 1) * (image.right - image.left) / (2 * kSamples);
    const COLORREF c = screen.At(OnScreen(view->m_hWnd, sx, (image.top + image.bottom) / 2));
    ++samples;
    matched += std::abs(GetRValue(c) - finished[4 * x]) <= 2 && GetGValue(c) <= 2;
  }
  if (matched < samples - 1) return Fail("the image does not show the first channel through the changed table");
  frame->DestroyWindow();
  demo::Pump(30);
  std::printf("darvo_brightness_contrast_demo: tool window beside the image, curve and image follow contrast 0.75 (%d of %d samples)\n",
              matched, samples);
  return 0;
}
