// A client asks the automation host for the service password
// ("Kqv7Vba.Application" by ProgID, the root's DoPasswordCheckDialog by
// DISPID) and looks at the question over it: "Enter Password" with its
// masked entry, the frame and the two buttons, drawn where they stand on the
// window's picture; the password typed and OK pressed, the gate answers
// TRUE. Headless the question is answered from the UI script; on a desktop
// from a timer inside its modal loop, and with --screenshot the desktop's
// picture is kept as a PNG file.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "interfaces/automation/IKqvApplication.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

struct Look {
  bool seen = false;
  int okFace = 0, okArea = 0;        // button-face pixels inside OK
  int entryDark = 0;                 // dark pixels (the masked characters) inside the entry
  bool onScreen = false, saved = false;
  std::string screenshot;
} g_look;

HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  return object->Invoke(dispid, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
}

// Pixels of a control's rectangle on the window's picture.
template <class Each>
void ForPixels(HWND window, HWND control, HBITMAP picture, Each&& each) {
  DIBSECTION section{};
  if (!picture || !GetObjectA(picture, sizeof section, &section) || !section.dsBm.bmBits) return;
  RECT place{};
  GetWindowRect(control, &place);
  POINT a{place.left, place.top}, b{place.right, place.bottom};
  ScreenToClient(window, &a);
  ScreenToClient(window, &b);
  const auto* pixels = static_cast<const uint32_t*>(section.dsBm.bmBits);
  for (LONG y = std::max<LONG>(a.y, 0); y < b.y && y < section.dsBm.bmHeight; ++y)
    for (LONG x = std::max<LONG>(a.x, 0); x < b.x && x < section.dsBm.bmWidth; ++x)
      each(pixels[size_t(y) * section.dsBm.bmWidth + x] & 0xFFFFFF);
}

// Types the password, looks at the question and answers with the OK button's id.
int LookAndType(HWND window) {
  SetDlgItemTextA(window, IDC_PASSWORD_TEXT, "Kestrel");
  UpdateWindow(window);
  yrel::platform::ProcessGuiEvents();
  HBITMAP picture = yrel::platform::win::CaptureWindow(window);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t wanted = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  ForPixels(window, GetDlgItem(window, IDC_PASSWORD_OK), picture, [&](uint32_t p) {
    ++g_look.okArea;
    if (p == wanted) ++g_look.okFace;
  });
  ForPixels(window, GetDlgItem(window, IDC_PASSWORD_TEXT), picture, [](uint32_t p) {
    if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++g_look.entryDark;
  });
  if (picture) DeleteObject(picture);
  HBITMAP screen = yrel::platform::win::GrabScreen();
  g_look.onScreen = screen != nullptr;
  if (screen) DeleteObject(screen);
  if (!g_look.screenshot.empty() && g_look.onScreen)
    g_look.saved = yrel::platform::win::SaveScreenshot(g_look.screenshot.c_str());
  g_look.seen = true;
  return IDC_PASSWORD_OK;
}

// On a desktop: runs inside the question's modal loop.
void CALLBACK OnDesktop(HWND, UINT, UINT_PTR, DWORD) {
  static int ticks = 0;
  if (g_look.seen) return;
  HWND window = FindWindowA(nullptr, "Enter Password");
  if (!window || !IsWindowVisible(window) || ++ticks < 10) return;
  yrel::platform::ProcessGuiEvents();
  PostMessageA(window, WM_COMMAND, LookAndType(window), 0);
}

int Fail(const char* what) {
  std::fprintf(stderr, "password demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) g_look.screenshot = argv[i + 1];
  yrel::testing::SetUpTestHome();
  if (FAILED(CoInitialize(nullptr))) return Fail("no COM");
  if (yrel::com::testing::RegisterServerLibrary(VOBRIN_SERVER_PATH) != S_OK) return Fail(VOBRIN_SERVER_PATH);
  // The question's frame is a control of the outside library.
  if (yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH) != S_OK) return Fail(OUTSIDE_CONTROLS_PATH);
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = call.kind == yrel::platform::UiKind::Dialog && call.caption == "Enter Password"
                        ? LookAndType(call.window)
                        : IDOK;
    return answer;
  });
  int failures = 0;
  {
    CComPtr<IDispatch> application;
    if (FAILED(application.CoCreateInstance(u"Kqv7Vba.Application"))) return Fail("no Kqv7Vba.Application");
    HWND ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    VARIANT parent;
    VariantInit(&parent);
    parent.vt = VT_I4;
    parent.lVal = static_cast<LONG>(reinterpret_cast<LONG_PTR>(ui));
    Call(application, 24, DISPATCH_METHOD, {parent}, nullptr);  // SetParentWindowHandle
    VARIANT root;
    VariantInit(&root);
    if (Call(application, 3, DISPATCH_PROPERTYGET, {}, &root) != S_OK || root.vt != VT_DISPATCH)
      return Fail("no root object");
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &OnDesktop);
    VARIANT granted;
    VariantInit(&granted);
    if (Call(root.pdispVal, 103, DISPATCH_METHOD, {}, &granted) != S_OK || granted.boolVal != VARIANT_TRUE) {
      ++failures;
      Fail("the password was not taken");
    }
    KillTimer(nullptr, timer);
    VariantClear(&root);
    DestroyWindow(ui);
  }
  if (!g_look.seen) ++failures, Fail("the question was not seen");
  if (g_look.okArea == 0 || g_look.okFace * 3 < g_look.okArea) ++failures, Fail("the OK button is not drawn");
  if (g_look.entryDark == 0) ++failures, Fail("the entry shows no masked characters");
  if (!g_look.screenshot.empty() && g_look.onScreen && !g_look.saved) ++failures, Fail("no screenshot");
  std::printf("password demo: OK button %d of %d pixels, entry %d dark pixels, screenshot %s\n", g_look.okFace,
              g_look.okArea, g_look.entryDark, g_look.saved ? g_look.screenshot.c_str() : "none");
  std::fflush(stdout);
  yrel::platform::ClearUiScript();
  CoFreeUnusedLibraries();
  CoUninitialize();
  yrel::testing::TearDownTestHome();
  return failures == 0 ? 0 : 1;
}
