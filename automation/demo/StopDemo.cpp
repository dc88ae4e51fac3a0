// A client runs a busy macro from a project file through the automation
// host ("Kqv7Vba.Application" by ProgID, members by DISPID) and looks at the
// stop window over it: once the macro has run for a while the window
// "Stop Macros" is shown; on its picture the "Stop" button is drawn where
// the button stands; pressing it
// ends the macro, after which MacroRunning is FALSE. The button is checked
// on the window's own picture; with --screenshot the desktop's picture is
// kept as a PNG file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "interfaces/automation/IKqvApplication.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/com/Storage.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/testing/TestHome.h"
#include "platform/vba/Apc.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

struct Look {
  bool seen = false;       // the window was looked at while shown
  int buttonPixels = 0;    // pixels of the button's face colour inside the button
  int textPixels = 0;      // dark pixels (the caption) inside the button
  int area = 0;
  bool onScreen = false;
  bool saved = false;
  std::string screenshot;
  HWND window = nullptr;
} g_look;

HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  return object->Invoke(dispid, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
}

VARIANT Text(const std::string& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = yrel::com::BstrFromUtf8(text);
  return v;
}

// Counts the button's pixels on the picture (screen or window coordinates).
void CountButton(HBITMAP picture, RECT button) {
  DIBSECTION section{};
  if (!picture || !GetObjectA(picture, sizeof section, &section) || !section.dsBm.bmBits) return;
  const auto* pixels = static_cast<const uint32_t*>(section.dsBm.bmBits);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t wanted = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  for (LONG y = std::max<LONG>(button.top, 0); y < button.bottom && y < section.dsBm.bmHeight; ++y)
    for (LONG x = std::max<LONG>(button.left, 0); x < button.right && x < section.dsBm.bmWidth; ++x) {
      const uint32_t p = pixels[size_t(y) * section.dsBm.bmWidth + x] & 0xFFFFFF;
      ++g_look.area;
      if (p == wanted) ++g_look.buttonPixels;
      if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++g_look.textPixels;
    }
}

// Runs inside the macro's DoEvents.
void CALLBACK LookAtTheStopWindow(HWND, UINT, UINT_PTR, DWORD) {
  if (g_look.seen) return;
  HWND window = FindWindowA(nullptr, "Stop Macros");
  if (!window || !IsWindowVisible(window)) return;
  // Shown for a while, so that the desktop has drawn it.
  static int shownTicks = 0;
  yrel::platform::ProcessGuiEvents();
  if (++shownTicks < 10) return;
  g_look.window = window;
  HWND button = GetDlgItem(window, IDC_STOPMACRO_STOP);
  UpdateWindow(window);
  yrel::platform::ProcessGuiEvents();
  RECT place{};
  GetWindowRect(button, &place);
  // The window's own picture: the window layer gives windows of a second
  // thread no desktop peer, so the screen does not show it.
  HBITMAP picture = yrel::platform::win::CaptureWindow(window);
  POINT corner{place.left, place.top}, end{place.right, place.bottom};
  ScreenToClient(window, &corner);
  ScreenToClient(window, &end);
  CountButton(picture, RECT{corner.x, corner.y, end.x, end.y});
  if (picture) DeleteObject(picture);
  HBITMAP screen = yrel::platform::win::GrabScreen();
  g_look.onScreen = screen != nullptr;
  if (screen) DeleteObject(screen);
  if (!g_look.screenshot.empty() && g_look.onScreen)
    g_look.saved = yrel::platform::win::SaveScreenshot(g_look.screenshot.c_str());
  g_look.seen = true;
  PostMessageA(window, WM_COMMAND, IDC_STOPMACRO_STOP, 0);  // press Stop
}

// A client's sink of the entry object's events.
class Sink final : public IDispatch {
 public:
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }
};

// A project file holding the busy macro, as the host writes one.
bool WriteProject(IApc* engine, const std::string& path) {
  IApcProject* project = nullptr;
  if (FAILED(engine->CreateProject(&project))) return false;
  project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr);
  project->PutSource(u"Module1", u"Sub Busy()\n  Dim n As Long\n  Do\n    n = n + 1\n    DoEvents\n  Loop\nEnd Sub\n");
  IStorage* root = nullptr;
  const std::u16string name(path.begin(), path.end());
  bool ok = SUCCEEDED(StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root)) &&
            SUCCEEDED(project->Save(root));
  project->Release();
  IStream* contents = nullptr;
  if (ok && SUCCEEDED(root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &contents))) {
    std::string header(2051, '\0');
    header.replace(0, 5, std::string("VBA6\0", 5));
    header[7] = 3;  // the format version
    ULONG written = 0;
    ok = SUCCEEDED(contents->Write(header.data(), static_cast<ULONG>(header.size()), &written));
    contents->Release();
  }
  ok = ok && SUCCEEDED(root->Commit(STGC_DEFAULT));
  if (root) root->Release();
  return ok;
}

int Fail(const char* what) {
  std::fprintf(stderr, "stop demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) g_look.screenshot = argv[i + 1];
  yrel::testing::SetUpTestHome();
  const std::string home = yrel::testing::TestHome();
  if (FAILED(CoInitialize(nullptr))) return Fail("no COM");
  if (yrel::com::testing::RegisterServerLibrary(VOBRIN_SERVER_PATH) != S_OK) return Fail(VOBRIN_SERVER_PATH);
  yrel::platform::AnswerEveryCall(IDOK);  // the stopped macro's box is answered

  int failures = 0;
  {
    CComPtr<IDispatch> application;
    if (FAILED(application.CoCreateInstance(u"Kqv7Vba.Application"))) return Fail("no Kqv7Vba.Application");
    Sink sink;
    DWORD cookie = 0;
    if (FAILED(AtlAdvise(application, &sink, IID__IKqvApplicationEvents, &cookie))) return Fail("no event connection");
    HWND ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    VARIANT parent;
    VariantInit(&parent);
    parent.vt = VT_I4;
    parent.lVal = static_cast<LONG>(reinterpret_cast<LONG_PTR>(ui));
    Call(application, 24, DISPATCH_METHOD, {parent}, nullptr);  // SetParentWindowHandle: the stop thread starts

    CComPtr<IVobrinMassageFilter> filter;
    CComPtr<IUnknown> kit;
    CComPtr<IApc> engine;
    if (FAILED(application->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&filter))) ||
        FAILED(filter->GetIApc(&kit)) || FAILED(kit->QueryInterface(IID_IApc, reinterpret_cast<void**>(&engine))))
      return Fail("no macro engine");
    const std::string path = home + "/busy.qvb";
    if (!WriteProject(engine, path)) return Fail("the project file was not written");

    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &LookAtTheStopWindow);
    VARIANT args[2] = {Text("Module1.Busy"), Text(path)};  // last first
    VARIANT ran;
    VariantInit(&ran);
    if (Call(application, 15, DISPATCH_METHOD, {args[0], args[1]}, &ran) != S_OK || ran.boolVal != VARIANT_TRUE) {
      ++failures;
      Fail("MacroRun did not start the macro");
    }
    VariantClear(&args[0]);
    VariantClear(&args[1]);
    // The macro runs from this loop; the stop window shows over it.
    auto running = [&] {
      VARIANT answer;
      VariantInit(&answer);
      Call(application, 26, DISPATCH_PROPERTYGET, {}, &answer);  // MacroRunning
      return answer.vt == VT_BOOL && answer.boolVal != VARIANT_FALSE;
    };
    for (int i = 0; i < 3000 && !(g_look.seen && !running()); ++i) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      Sleep(5);
    }
    KillTimer(nullptr, timer);
    if (!g_look.seen) {
      ++failures;
      Fail("the stop window was never shown over the running macro");
    } else {
      std::fprintf(stderr, "stop window: %d of %d button pixels in the face colour, %d dark (%s)\n", g_look.buttonPixels,
                   g_look.area, g_look.textPixels, g_look.onScreen ? "desktop kept" : "headless");
      if (g_look.area == 0 || g_look.buttonPixels * 2 < g_look.area || g_look.textPixels == 0) {
        ++failures;
        Fail("the picture does not show the Stop button");
      }
      if (!g_look.screenshot.empty() && g_look.onScreen && !g_look.saved) {
        ++failures;
        Fail("the screenshot was not kept");
      }
    }
    if (running()) {
      ++failures;
      Fail("a macro still runs after Stop");
    }
    AtlUnadvise(application, IID__IKqvApplicationEvents, cookie);
    VARIANT closed;
    VariantInit(&closed);
    Call(application, 17, DISPATCH_METHOD, {}, &closed);  // ProjectCloseAll
    DestroyWindow(ui);
  }
  CoFreeUnusedLibraries();
  CoUninitialize();
  yrel::testing::TearDownTestHome();
  if (!failures) std::fprintf(stderr, "stop demo: the stop window stopped the running macro\n");
  return failures ? 1 : 0;
}
