// The configuration dialog on a display, as a macro opens it through the
// recording object (LoadSaveConfiguration) on the simulated instrument: the
// dialog comes up on the screen with the stored names in its combo box, the
// user picks one, presses Apply and Close, and the recording takes that
// configuration.
// Needs a display (run on Xvfb); headless it is skipped, the scripted
// dialog is tested with the tool functions.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/data/DarvoRecording.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/tools/Tools.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace kqv::testing {
namespace {

constexpr DISPID kRootDarvoRecording = 14, kLoadSaveConfiguration = 76, kTrackObjectByIndex = 54;
constexpr DISPID kTrackName = 1, kTrackSaveConfigurationSetting = 53, kTrackLoadSaveConfiguration = 55;
// The user looks at the screen on a timer, so that the dialog's paints and
// timers, which wait for an empty queue, run between the looks.
constexpr UINT_PTR kLookTimer = 17;
constexpr UINT kLookEveryMs = 10;
// Bounded by time, not by looks: on a loaded machine the call may run the
// loop for long before its dialog is up.
constexpr auto kLookFor = std::chrono::seconds(60);

// The visible configuration dialog of this process, or null.
HWND FindConfigurationDialog() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        if (GetDlgItem(window, IDC_CONFIGURATION_NAME) && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(param) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The 32-bit pixels of a bitmap's part, row by row.
std::vector<DWORD> Pixels(HBITMAP bitmap, const RECT& part) {
  std::vector<DWORD> pixels;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
  SelectObject(dc, old);
  DeleteDC(dc);
  return pixels;
}

// The user at the screen: once the dialog shows on the screen as it draws
// itself, reads what it offers, picks a name, presses Apply and Close.
struct User {
  std::string pick;
  // Typed into the combo box and stored (Store) instead of picked and applied.
  std::string storeAs;
  std::vector<std::string> offered;
  std::string caption;
  bool seenOnScreen = false;
  bool gaveUp = false;
  std::chrono::steady_clock::time_point deadline;
  HWND helper = nullptr;

  void Look() {
    HWND dialog = FindConfigurationDialog();
    if (dialog && !seenOnScreen) {
      RECT client{};
      GetClientRect(dialog, &client);
      POINT origin{0, 0};
      ClientToScreen(dialog, &origin);
      HBITMAP drawn = yrel::platform::win::CaptureWindow(dialog);
      HBITMAP screen = yrel::platform::win::GrabScreen();
      RECT onScreen = client;
      OffsetRect(&onScreen, origin.x, origin.y);
      seenOnScreen = drawn && screen && client.right > 0 && Pixels(drawn, client) == Pixels(screen, onScreen);
      if (drawn) DeleteObject(drawn);
      if (screen) DeleteObject(screen);
    }
    if (!dialog || !seenOnScreen) {
      // Past the bound a dialog that is up is cancelled, so that the call
      // returns and the test fails instead of hanging.
      if (dialog && std::chrono::steady_clock::now() > deadline) {
        gaveUp = true;
        KillTimer(helper, kLookTimer);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }
      return;
    }
    KillTimer(helper, kLookTimer);
    char text[128] = {};
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    HWND combo = GetDlgItem(dialog, IDC_CONFIGURATION_NAME);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char name[256] = {};
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
      offered.push_back(name);
      if (pick == name) SendMessageA(combo, CB_SETCURSEL, i, 0);
    }
    if (!storeAs.empty()) {
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      SetWindowTextA(combo, storeAs.c_str());
      SendMessageA(GetDlgItem(dialog, IDC_CONFIGURATION_STORE), BM_CLICK, 0, 0);
      SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
      return;
    }
    SendMessageA(GetDlgItem(dialog, IDC_CONFIGURATION_APPLY), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  }
};

LRESULT CALLBACK HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kLookTimer) {
    reinterpret_cast<User*>(GetWindowLongPtrA(window, GWLP_USERDATA))->Look();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class LoadConfigurationDialog : public DataObjects {
 protected:
  void SetUp() override {
    if (yrel::platform::IsHeadless()) GTEST_SKIP() << "needs a display";
    DataObjects::SetUp();
    if (HasFatalFailure()) return;
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    CComPtr<IDispatch> kqv7 = root.pdispVal;
    CComVariant made;
    ASSERT_EQ(Call(kqv7, kRootDarvoRecording, DISPATCH_METHOD, {}, &made), S_OK);
    ASSERT_EQ(made.vt, VT_DISPATCH);
    recording = made.pdispVal;
    WNDCLASSA helperClass{};
    helperClass.lpfnWndProc = HelperProc;
    helperClass.lpszClassName = "LoadConfigurationDialogUser";
    RegisterClassA(&helperClass);
    user.helper = CreateWindowExA(0, "LoadConfigurationDialogUser", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(user.helper, nullptr);
    SetWindowLongPtrA(user.helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&user));
  }
  void TearDown() override {
    if (user.helper) DestroyWindow(user.helper);
    recording.Release();
    if (kqv) DataObjects::TearDown();
  }
  // The macro's call: the dialog runs its loop until the user closes it.
  bool OpenDialog(IDispatch* object, DISPID member) {
    user.deadline = std::chrono::steady_clock::now() + kLookFor;
    SetTimer(user.helper, kLookTimer, kLookEveryMs, nullptr);
    CComVariant done;
    EXPECT_EQ(Call(object, member, DISPATCH_METHOD, {}, &done), S_OK);
    KillTimer(user.helper, kLookTimer);
    EXPECT_FALSE(user.gaveUp) << "the dialog was not seen on the screen as it draws itself within 60 s";
    return done.vt == VT_BOOL && done.boolVal == VARIANT_TRUE;
  }
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  CTools& Tools() { return kqv->GetTools(); }

  CComPtr<IDispatch> recording;
  User user;
};

TEST_F(LoadConfigurationDialog, AConfigurationPickedOnTheScreenIsLoadedIntoTheRecording) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  kqv->GetOptions().SetConfigLoadZoom(-1);
  kqv->GetOptions().SetConfigLoadFrameSize(-1);
  Current().SetDescription("stored for the dialog");
  Current().SetZoomX(2.5);
  Current().SetSamplesPerLine(256);
  ASSERT_TRUE(Tools().SaveRecording("Lab"));
  Current().SetDescription("other");
  ASSERT_TRUE(Tools().SaveRecording("Other"));
  ASSERT_TRUE(Tools().ResetRecordData());
  const double freshZoom = Current().GetZoomX();
  ASSERT_NE(freshZoom, 2.5) << "the reset must change what the configuration brings back";

  user.pick = "Lab";
  ASSERT_TRUE(OpenDialog(recording, kLoadSaveConfiguration));
  EXPECT_TRUE(user.seenOnScreen) << "the dialog showed on the screen as it draws itself";
  EXPECT_EQ(user.caption, "Channel Mode Configurations");
  // The stored recording configurations, as the tool functions list them.
  std::vector<std::string> stored;
  for (const CString& name : Tools().GetConfigurationNames(0)) stored.push_back(static_cast<LPCSTR>(name));
  EXPECT_EQ(user.offered, stored);
  EXPECT_NE(std::find(stored.begin(), stored.end(), "Lab"), stored.end());
  EXPECT_NE(std::find(stored.begin(), stored.end(), "Other"), stored.end());
  EXPECT_FALSE(FindConfigurationDialog()) << "closed after Apply and Close";
  EXPECT_EQ(Current().GetName().str(), "Lab");
  EXPECT_EQ(Current().GetDescription().str(), "stored for the dialog");
  EXPECT_EQ(Current().GetZoomX(), 2.5);
  EXPECT_EQ(Current().GetSamplesPerLine(), 256);
}

// A name typed into the recording's dialog and stored: the configuration
// is kept under it, the recording takes that name, and a macro hears that
// the recording's name changed.
TEST_F(LoadConfigurationDialog, StoringTheRecordingUnderATypedNameRenamesItAndTellsTheMacros) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  Current().SetDescription("kept by Store");
  Pump();
  sink.Take();

  user.storeAs = "Evening Run";
  ASSERT_TRUE(OpenDialog(recording, kLoadSaveConfiguration));
  EXPECT_TRUE(user.seenOnScreen);
  EXPECT_FALSE(FindConfigurationDialog()) << "closed after Store and Close";
  std::vector<std::string> stored;
  for (const CString& name : Tools().GetConfigurationNames(0)) stored.push_back(static_cast<LPCSTR>(name));
  EXPECT_NE(std::find(stored.begin(), stored.end(), "Evening Run"), stored.end());
  EXPECT_EQ(Current().GetName().str(), "Evening Run");
  Pump();
  const std::vector<std::string> heard = sink.Take();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "ThrowEvent(1005,empty)"), 1) << "the recording's new name, once";

  // Loading it back into a changed recording brings the stored description.
  Current().SetDescription("changed");
  ASSERT_TRUE(Tools().LoadRecording("Evening Run"));
  EXPECT_EQ(Current().GetDescription().str(), "kept by Store");
}

// A track's dialog offers the track configurations and loads the one
// picked into that track.
TEST_F(LoadConfigurationDialog, ATrackConfigurationPickedOnTheScreenIsLoadedIntoTheTrack) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  SHORT found = 0;
  CComVariant made;
  ASSERT_EQ(Call(recording, kTrackObjectByIndex, DISPATCH_METHOD, {RefI2(&found), CComVariant(LONG(0))}, &made), S_OK);
  ASSERT_EQ(made.vt, VT_DISPATCH);
  CComPtr<IDispatch> track = made.pdispVal;
  yrel::platform::AnswerEveryCall(IDOK);
  CComVariant saved;
  ASSERT_EQ(Call(track, kTrackSaveConfigurationSetting, DISPATCH_METHOD, {CComVariant("Conf A")}, &saved), S_OK);
  ASSERT_EQ(saved.vt, VT_BOOL);
  ASSERT_EQ(saved.boolVal, VARIANT_TRUE);
  CComVariant name("Track1");
  ASSERT_EQ(Call(track, kTrackName, DISPATCH_PROPERTYPUT, {name}, nullptr), S_OK);

  user.pick = "Conf A";
  ASSERT_TRUE(OpenDialog(track, kTrackLoadSaveConfiguration));
  EXPECT_TRUE(user.seenOnScreen);
  std::vector<std::string> stored;
  for (const CString& n : Tools().GetConfigurationNames(1)) stored.push_back(static_cast<LPCSTR>(n));
  EXPECT_EQ(user.offered, stored);
  EXPECT_NE(std::find(stored.begin(), stored.end(), "Conf A"), stored.end());
  CComVariant now;
  ASSERT_EQ(Call(track, kTrackName, DISPATCH_PROPERTYGET, {}, &now), S_OK);
  ASSERT_EQ(now.vt, VT_BSTR);
  EXPECT_EQ(yrel::com::BstrToUtf8(now.bstrVal), "Conf A") << "the configuration came into the track";
}

}  // namespace
}  // namespace kqv::testing
