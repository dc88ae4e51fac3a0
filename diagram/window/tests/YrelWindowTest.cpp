#include "diagram/window/YrelWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/com/HResult.h"
#include "platform/win/Controls.h"
#include "platform/win/TimerClock.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Records its handler calls; fails OnCreate on request.
class CRecordingWindow : public CYrelWindow {
 public:
  HRESULT OnCreate() override { return Note("create", failCreate ? RecordError(E_ACCESSDENIED) : S_OK); }
  HRESULT OnSize() override {
    return Note("size " + std::to_string(GetClientWidth()) + "x" + std::to_string(GetClientHeight()), S_OK);
  }
  HRESULT OnTimer() override { return Note("timer", S_OK); }
  HRESULT OnInput(int32_t event, int32_t key) override {
    return Note("input " + std::to_string(event) + " " + std::to_string(key), S_OK);
  }
  HRESULT OnCommand(uint32_t command, uint32_t code) override {
    return Note("command " + std::to_string(command & 0xFFFF) + " " + std::to_string(code), S_OK);
  }
  HRESULT Note(const std::string& call, HRESULT hr) {
    calls.push_back(call);
    return hr;
  }
  // Calls since the last look.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }
  std::vector<std::string> calls;
  bool failCreate = false;
};

using Calls = std::vector<std::string>;

class YrelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    yrel::platform::win::UseManualClock(1000);
  }
  void TearDown() override {
    Drain();
    yrel::platform::win::UseRealClock();
    ClearRecordedError();
  }
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  static int Count(const Calls& calls, const std::string& call) {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

TEST_F(YrelWindowTest, SettingsStoredBeforeTheWindowApplyWhenItIsMade) {
  CRecordingWindow window;
  EXPECT_EQ(window.GetHwnd(), nullptr);
  ASSERT_EQ(window.Reposition(30, 40, 230, 140), S_OK);
  ASSERT_EQ(window.SetKind(1), S_OK);
  ASSERT_EQ(window.SetTimerInterval(0.5), S_OK);
  EXPECT_EQ(window.GetWidth(), 200);
  ASSERT_EQ(window.CreateHandle(), S_OK);
  HWND hwnd = window.GetHwnd();
  ASSERT_NE(hwnd, nullptr);
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 230);
  EXPECT_EQ(window.GetClientWidth(), 200);
  EXPECT_EQ(window.Take().front(), "create");

  // The stored timer runs: one WM_TIMER per half second of the test clock.
  yrel::platform::win::AdvanceManualClock(500);
  Drain();
  yrel::platform::win::AdvanceManualClock(500);
  Drain();
  EXPECT_EQ(Count(window.Take(), "timer"), 2);
  // Asking for the same interval again does not start a second timer.
  ASSERT_EQ(window.SetTimerInterval(0.5), S_OK);
  yrel::platform::win::AdvanceManualClock(500);
  Drain();
  EXPECT_EQ(Count(window.Take(), "timer"), 1);

  // Destroyed and made again, the window comes back with its timer.
  ASSERT_EQ(window.DestroyHandle(), S_OK);
  EXPECT_EQ(window.GetHwnd(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  ASSERT_EQ(window.CreateHandle(), S_OK);
  window.Take();
  yrel::platform::win::AdvanceManualClock(500);
  Drain();
  EXPECT_EQ(Count(window.Take(), "timer"), 1);

  // Stopped, no queued WM_TIMER is delivered any more; -1 afterwards changes nothing.
  yrel::platform::win::AdvanceManualClock(500);
  ASSERT_EQ(window.SetTimerInterval(0), S_OK);
  ASSERT_EQ(window.SetTimerInterval(-1), S_OK);
  yrel::platform::win::AdvanceManualClock(1500);
  Drain();
  EXPECT_EQ(Count(window.Take(), "timer"), 0);
}

TEST_F(YrelWindowTest, AFailingOnCreateLeavesNoWindowAndReturnsItsCode) {
  CRecordingWindow window;
  window.failCreate = true;
  window.Reposition(0, 0, 50, 50);
  EXPECT_EQ(window.CreateHandle(), E_ACCESSDENIED);
  EXPECT_EQ(window.GetHwnd(), nullptr);
  window.failCreate = false;
  EXPECT_EQ(window.CreateHandle(), S_OK);
  EXPECT_NE(window.GetHwnd(), nullptr);
}

TEST_F(YrelWindowTest, TheWindowIsNamedByTheStoredTitle) {
  CRecordingWindow named, unnamed;
  ASSERT_NE(named.GetState(), nullptr);
  ASSERT_TRUE(named.GetState()->title.Assign("Spectrum"));
  ASSERT_EQ(named.CreateHandle(), S_OK);
  ASSERT_EQ(unnamed.CreateHandle(), S_OK);
  char text[64] = "untouched";
  GetWindowTextA(named.GetHwnd(), text, sizeof text);
  EXPECT_STREQ(text, "Spectrum");
  GetWindowTextA(unnamed.GetHwnd(), text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST_F(YrelWindowTest, SizeAndDefaultPaintUseTheStoredGeometryAndBackground) {
  CRecordingWindow window;
  window.Reposition(0, 0, 40, 30);
  window.SetBackgroundColour(RGB(0, 128, 255));
  ASSERT_EQ(window.SetVisible(true), S_OK);
  ASSERT_TRUE(window.IsVisible());
  window.Take();
  ASSERT_EQ(window.Reposition(0, 0, 60, 20), S_OK);
  EXPECT_EQ(window.Take(), Calls{"size 60x20"});
  EXPECT_EQ(window.GetRight(), 60);
  ASSERT_EQ(window.Redraw(), S_OK);
  HBITMAP picture = yrel::platform::win::CaptureWindow(window.GetHwnd());
  ASSERT_NE(picture, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 128, 255));
  EXPECT_EQ(GetPixel(dc, 59, 19), RGB(0, 128, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  ASSERT_EQ(window.SetVisible(false), S_OK);
  EXPECT_FALSE(window.IsVisible());
}

TEST_F(YrelWindowTest, KeysAndCharactersGoThroughOneTable) {
  struct Case {
    WPARAM code;
    int32_t key;
  } cases[] = {{3, KeyEscape}, {27, KeyEscape}, {8, KeyBackspace}, {13, KeyReturn}, {37, KeyLeft},
               {46, KeyDelete}, {112, KeyF1}, {123, KeyF12},     {19, 19},          {20, KeyNone},
               {31, KeyNone},  {32, 32},     {53, 53},           {0xFFFF, 0xFFFF},  {0x10000, KeyNone}};
  for (const Case& c : cases) EXPECT_EQ(CYrelWindow::KeyOf(c.code), c.key) << c.code;
  int32_t event = -1, key = -1;
  EXPECT_EQ(CYrelWindow::TranslateInput(WM_MOUSEWHEEL, 0, &event, &key), E_INVALIDARG);

  CRecordingWindow window;
  window.Reposition(0, 0, 50, 50);
  ASSERT_EQ(window.CreateHandle(), S_OK);
  HWND hwnd = window.GetHwnd();
  window.Take();
  // "%": the "5" key, then the character 37, which reads as KeyLeft.
  SendMessageA(hwnd, WM_KEYDOWN, 53, 0);
  SendMessageA(hwnd, WM_CHAR, 37, 0);
  SendMessageA(hwnd, WM_KEYUP, 53, 0);
  // "5": its character after its key is swallowed.
  SendMessageA(hwnd, WM_KEYDOWN, 53, 0);
  SendMessageA(hwnd, WM_CHAR, 53, 0);
  // Caps lock reaches no handler.
  SendMessageA(hwnd, WM_KEYDOWN, 20, 0);
  EXPECT_EQ(window.Take(), (Calls{"input 2 53", "input 2 65547", "input 3 53", "input 2 53"}));
}

TEST_F(YrelWindowTest, MouseButtonsCaptureAndReleaseOnlyTheirOwnCapture) {
  CRecordingWindow window;
  window.Reposition(0, 0, 50, 50);
  ASSERT_EQ(window.CreateHandle(), S_OK);
  HWND hwnd = window.GetHwnd();
  window.Take();
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), hwnd);
  SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageA(hwnd, WM_RBUTTONDBLCLK, 0, MAKELPARAM(6, 6));
  EXPECT_EQ(GetCapture(), nullptr);

  CRecordingWindow other;
  other.Reposition(60, 0, 90, 30);
  ASSERT_EQ(other.CreateHandle(), S_OK);
  SetCapture(other.GetHwnd());
  SendMessageA(hwnd, WM_MBUTTONUP, 0, 0);
  EXPECT_EQ(GetCapture(), other.GetHwnd());
  ReleaseCapture();
  EXPECT_EQ(window.Take(), (Calls{"input 2 65537", "input 1 65536", "input 3 65537", "input 0 65539", "input 3 65538"}));
}

TEST_F(YrelWindowTest, ScrollMessagesMoveTheBarAndReachOnCommandUnlessNothingChanged) {
  CRecordingWindow window;
  window.Reposition(0, 0, 100, 100);
  ASSERT_EQ(window.CreateHandle(), S_OK);
  HWND hwnd = window.GetHwnd();
  HWND bar = CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_HORZ, 0, 80, 100, 20, hwnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS | SIF_PAGE, 0, 10, 0, 10, 0};
  SetScrollInfo(bar, SB_CTL, &info, FALSE);
  window.Take();
  auto scroll = [&](int code, int thumb = 0, HWND control = nullptr) {
    SendMessageA(hwnd, WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(control ? control : bar));
  };
  scroll(SB_LINEDOWN);  // at the maximum: nothing
  EXPECT_TRUE(window.Take().empty());
  scroll(SB_ENDSCROLL);
  SCROLLINFO page{sizeof(SCROLLINFO), SIF_PAGE | SIF_POS, 0, 0, 3, 6, 0};
  SetScrollInfo(bar, SB_CTL, &page, FALSE);
  scroll(SB_PAGEUP);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
  scroll(SB_THUMBTRACK, 2);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2);
  scroll(SB_LINEUP);
  scroll(SB_LINEUP);
  scroll(SB_LINEUP);  // clamped at 0: nothing
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);  // no control: identifier 0
  EXPECT_EQ(window.Take(), (Calls{"command 7 0", "command 7 0", "command 7 2", "command 7 0", "command 7 0",
                                  "command 0 0"}));
}

TEST_F(YrelWindowTest, KeepOnScreenMovesAWindowBackWithTheLeftAndTopEdgesWinning) {
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  struct Case {
    RECT wanted, expected;
  } cases[] = {
      {{desktop.right - 50, 10, desktop.right + 50, 60}, {desktop.right - 100, 10, desktop.right, 60}},
      {{-30, -20, 70, 30}, {0, 0, 100, 50}},
      {{10, desktop.bottom - 10, 60, desktop.bottom + 20}, {10, desktop.bottom - 30, 60, desktop.bottom}},
      // Wider than the desktop: the left edge wins.
      {{-10, 0, desktop.right + 10, 10}, {0, 0, desktop.right + 20, 10}},
  };
  for (const Case& c : cases) {
    CRecordingWindow window;
    window.Reposition(c.wanted.left, c.wanted.top, c.wanted.right, c.wanted.bottom);
    ASSERT_EQ(window.KeepOnScreen(), S_OK);
    EXPECT_EQ(window.GetLeft(), c.expected.left);
    EXPECT_EQ(window.GetTop(), c.expected.top);
    EXPECT_EQ(window.GetRight(), c.expected.right);
    EXPECT_EQ(window.GetBottom(), c.expected.bottom);
  }
}

TEST_F(YrelWindowTest, TheCursorTypeFollowsTheWindowAndIsGivenBackWithIt) {
  CRecordingWindow window;
  window.Reposition(0, 0, 50, 50);
  ASSERT_EQ(window.SetCursorType(6), S_OK);  // stored only
  ASSERT_EQ(window.CreateHandle(), S_OK);
  HWND hwnd = window.GetHwnd();
  SetCapture(hwnd);  // with the capture the position does not matter
  ASSERT_EQ(window.SetCursorType(6), S_OK);
  EXPECT_NE(window.GetState()->cursor, nullptr);
  EXPECT_EQ(SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  ReleaseCapture();
  ASSERT_EQ(window.DestroyHandle(), S_OK);
  EXPECT_EQ(window.GetState()->cursor, nullptr);
  EXPECT_EQ(window.GetState()->cursorType, 6);
}

}  // namespace
