// A client boots the simulated instrument through the automation host
// ("Kqv7Vba.Application" by ProgID, the root object by DISPID) and looks at
// the hardware initialisation window while the host waits for the boot: on
// a picture of the screen (of the window when headless) the window's
// progress bar is partly filled, as far as the bar's position says. With
// --screenshot the picture taken mid-boot is kept as a PNG file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

struct MidBoot {
  bool seen = false;       // the window was looked at with its bar partly filled
  int position = 0;        // the bar's position then (percent)
  int width = 0;           // the bar's width (pixels)
  int filled = 0;          // highlighted pixels on the bar's middle row
  bool onScreen = false;   // the picture is of the screen
  std::string screenshot;  // where to keep it
  bool saved = false;
} g_midBoot;

int FilledPixels(HBITMAP picture, POINT from, int width) {
  DIBSECTION section{};
  if (!picture || !GetObjectA(picture, sizeof section, &section) || !section.dsBm.bmBits) return -1;
  const auto* pixels = static_cast<const uint32_t*>(section.dsBm.bmBits);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const uint32_t wanted = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
  if (from.y < 0 || from.y >= section.dsBm.bmHeight) return -1;
  int filled = 0;
  for (int x = std::max<LONG>(from.x, 0); x < from.x + width && x < section.dsBm.bmWidth; ++x)
    if ((pixels[size_t(from.y) * section.dsBm.bmWidth + x] & 0xFFFFFF) == wanted) ++filled;
  return filled;
}

// Runs from the host's pumped boot wait.
void CALLBACK LookAtTheBootWindow(HWND, UINT, UINT_PTR, DWORD) {
  if (g_midBoot.seen) return;
  HWND dialog = FindWindowA(nullptr, "Hardware Initialization");
  if (!dialog || !IsWindowVisible(dialog)) return;
  HWND bar = GetDlgItem(dialog, IDC_INIT_PROGRESS);
  const int position = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
  if (position <= 0 || position >= 100) return;
  UpdateWindow(dialog);
  yrel::platform::ProcessGuiEvents();
  RECT place{};
  GetWindowRect(bar, &place);
  const int width = place.right - place.left;
  HBITMAP picture = yrel::platform::win::GrabScreen();
  POINT row{place.left, place.top + (place.bottom - place.top) / 2};
  g_midBoot.onScreen = picture != nullptr;
  if (!picture) {
    picture = yrel::platform::win::CaptureWindow(dialog);
    ScreenToClient(dialog, &row);
  }
  g_midBoot.filled = FilledPixels(picture, row, width);
  if (picture) DeleteObject(picture);
  g_midBoot.position = position;
  g_midBoot.width = width;
  g_midBoot.seen = true;
  if (!g_midBoot.screenshot.empty())
    g_midBoot.saved = yrel::platform::win::SaveScreenshot(g_midBoot.screenshot.c_str());
}

HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  EXCEPINFO error{};
  const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, flags, &params, result, &error, nullptr);
  if (hr == DISP_E_EXCEPTION) std::fprintf(stderr, "%s\n", yrel::com::BstrToUtf8(error.bstrDescription).c_str());
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  return hr;
}

int Fail(const char* what) {
  std::fprintf(stderr, "boot demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) g_midBoot.screenshot = argv[i + 1];
  yrel::testing::SetUpTestHome();
  const std::string home = yrel::testing::TestHome();
  if (!yrel::instrument::InstallSimulatedInstrument(home)) return Fail("the simulated instrument is not installed");
  if (FAILED(CoInitialize(nullptr))) return Fail("no COM");
  for (const char* path : {VOBRIN_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH,
                           STATIVO_SERVER_PATH})
    if (yrel::com::testing::RegisterServerLibrary(path) != S_OK) return Fail(path);
  DWORD corvisto = 0;
  if (yrel::fcs::testing::FakeCorvisto::RegisterFactory(&corvisto) != S_OK) return Fail("no FCS display");
  yrel::platform::AnswerEveryCall(IDOK);  // no box stops the boot

  int failures = 0;
  {
    CComPtr<IDispatch> application;
    if (FAILED(application.CoCreateInstance(u"Kqv7Vba.Application"))) return Fail("no Kqv7Vba.Application");
    VARIANT root;
    VariantInit(&root);
    if (Call(application, 3, DISPATCH_PROPERTYGET, {}, &root) != S_OK || root.vt != VT_DISPATCH || !root.pdispVal)
      return Fail("no root object");

    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &LookAtTheBootWindow);
    const std::string database = home + "/Database/KetraHardware.mdb";
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_BSTR;  // arguments last first: the database, then the boot mode
    args[0].bstrVal = yrel::com::BstrFromUtf8(database);
    args[1].vt = VT_I2;
    args[1].iVal = 0;
    VARIANT loggedIn;
    VariantInit(&loggedIn);
    const HRESULT hr = Call(root.pdispVal, 128, DISPATCH_METHOD, {args[0], args[1]}, &loggedIn);
    KillTimer(nullptr, timer);
    VariantClear(&args[0]);
    if (hr != S_OK || loggedIn.vt != VT_BOOL || loggedIn.boolVal != VARIANT_TRUE) {
      ++failures;
      Fail("the log-in and boot failed");
    }
    if (!g_midBoot.seen) {
      ++failures;
      Fail("the initialisation window was never seen with its bar partly filled");
    } else {
      std::fprintf(stderr, "mid-boot: bar at %d%%, %d of %d pixels filled (%s)\n", g_midBoot.position, g_midBoot.filled,
                  g_midBoot.width, g_midBoot.onScreen ? "screen" : "window");
      const int expected = g_midBoot.width * g_midBoot.position / 100;
      if (g_midBoot.filled <= 0 || g_midBoot.filled >= g_midBoot.width || std::abs(g_midBoot.filled - expected) > 3) {
        ++failures;
        Fail("the bar's picture does not show its position");
      }
      if (!g_midBoot.screenshot.empty() && g_midBoot.onScreen && !g_midBoot.saved) {
        ++failures;
        Fail("the screenshot was not kept");
      }
    }
    if (FindWindowA(nullptr, "Hardware Initialization")) {
      ++failures;
      Fail("the initialisation window stays after the boot");
    }
    VARIANT done;
    VariantInit(&done);
    Call(root.pdispVal, 25, DISPATCH_METHOD, {}, &done);  // Logout
    // The host lets the servers go while this program's stand-ins are alive.
    VariantClear(&done);
    Call(root.pdispVal, 89, DISPATCH_METHOD, {}, &done);  // UnInitialize
    VariantClear(&root);
  }
  CoFreeUnusedLibraries();
  yrel::fcs::testing::FakeCorvisto::RevokeFactory(corvisto);
  CoUninitialize();
  yrel::testing::TearDownTestHome();
  if (!failures) std::fprintf(stderr, "boot demo: the initialisation window followed the boot\n");
  return failures ? 1 : 0;
}
