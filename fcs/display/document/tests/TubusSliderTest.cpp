// The FCS tubus slider window the controller session opens until the
// controller reports the FCS state, with its corner kept in the registry in
// twips.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/TubusSliderDialogs.h"
#include "platform/registry/Registry.h"
#include "platform/win/Dialogs.h"

namespace {

namespace dispid = yrel::fcs;

// Pumps the dialog until it has ended by itself (at most 5 s); the answer
// for a dialog that is still open is OK.
void PumpUntilClosed(std::function<void(HWND)> inside = nullptr, bool* closedByItself = nullptr) {
  // The responder outlives this function: the dialog opens later, inside the session's check. Both
  // arguments are therefore captured by value, and the flag behind closedByItself has to live
  // until that dialog has ended.
  yrel::platform::SetUiResponder([inside, closedByItself](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // Calls of another kind get OK at once, since they have no dialog window to pump.
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    // The callback runs before the wait, so whatever it changes can take effect while messages are
    // pumped below.
    if (inside) inside(call.window);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // IsWindowVisible also returns FALSE for a destroyed handle, so a hidden window and a
    // destroyed one both end the wait. Messages have to be dispatched here because the responder
    // holds the thread while the dialog is open.
    while (std::chrono::steady_clock::now() < end && ::IsWindowVisible(call.window)) {
      yrel::fcs::testing::DrainMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A window still visible at this point means the five seconds ran out, so the flag tells a
    // close by the dialog itself from the OK returned below.
    if (closedByItself) *closedByItself = !::IsWindowVisible(call.window);
    return answer;
  });
}

class TubusSliderFcs : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    // The result is ignored because deleting a missing key merely returns an error. Each test
    // starts without the key and calls MakeKey if it needs one.
    RegDeleteKeyA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey);
  }
  void TearDown() override {
    RegDeleteKeyA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey);
    FcsSessionFixture::TearDown();
  }
  static void MakeKey() {
    HKEY key = nullptr;
    // RegCreateKeyExA opens the key if it exists already. A failed ASSERT leaves this helper only,
    // not the test that called it.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Returns true only if the key opens and both values can be read; left and top are in twips.
  static bool ReadPosition(DWORD& left, DWORD& top) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    DWORD size = sizeof left;
    bool ok = RegQueryValueExA(key, "Left", nullptr, nullptr, reinterpret_cast<LPBYTE>(&left), &size) == ERROR_SUCCESS;
    // The query overwrites size with the number of bytes it returned, so it is set again before
    // the second value.
    size = sizeof top;
    // ok stands last in the condition so that "Top" is queried even when "Left" failed.
    ok = RegQueryValueExA(key, "Top", nullptr, nullptr, reinterpret_cast<LPBYTE>(&top), &size) == ERROR_SUCCESS && ok;
    RegCloseKey(key);
    return ok;
  }
  // Opens the key without creating it, so MakeKey has to come first.
  static void WritePosition(DWORD left, DWORD top) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    RegSetValueExA(key, "Left", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&left), sizeof left);
    RegSetValueExA(key, "Top", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&top), sizeof top);
    RegCloseKey(key);
  }
  // The slider arrives at FCS after the window has been open a while.
  void SliderArrivesLater(std::function<void(HWND)> inside) {
    // State 3 keeps the window open and state 2 lets it close. The session must see 3 when it
    // first asks, or no dialog would open.
    standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(3)));
    // The state changes only after the callback has returned, so the window cannot close while the
    // callback still moves or measures it.
    PumpUntilClosed([this, inside](HWND window) {
      if (inside) inside(window);
      standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(2)));
    }, &closedByItself);
  }
  CFcsControllerSession session;
  // A member and not a local, because the responder writes to it after SliderArrivesLater has
  // returned.
  bool closedByItself = false;
};

TEST_F(TubusSliderFcs, TheWindowClosesWhenTheFcsStateArrivesAndKeepsItsCornerInTwips) {
  MakeKey();
  const LONG units = GetDialogBaseUnits();
  // Twips per pixel as whole numbers, with a guard against dividing by zero. Base units of 8 x 16
  // give h = 120 / 8 = 15 and v = 240 / 16 = 15, so the corner 100, 50 is stored as 1500, 750.
  const long h = 120 / (LOWORD(units) ? LOWORD(units) : 1), v = 240 / (HIWORD(units) ? HIWORD(units) : 1);
  SliderArrivesLater([](HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    ::MoveWindow(window, 100, 50, r.right - r.left, r.bottom - r.top, TRUE);
  });
  EXPECT_TRUE(session.CheckTubusSlider());
  EXPECT_TRUE(closedByItself) << "closed when the controller reported FCS";
  DWORD left = 0, top = 0;
  ASSERT_TRUE(ReadPosition(left, top));
  EXPECT_EQ(left, static_cast<DWORD>(100 * h));
  EXPECT_EQ(top, static_cast<DWORD>(50 * v));
  // Restored there the next time; a corner beyond the desktop is pulled back.
  struct Case {
    DWORD left, top;
    bool inside;
  };
  // The second case lies far outside: at 15 twips per pixel, 4000000 twips are 266666 pixels.
  for (const Case& c : {Case{static_cast<DWORD>(100 * h), static_cast<DWORD>(50 * v), true}, Case{4000000u, 4000000u, false}}) {
    WritePosition(c.left, c.top);
    RECT shown{}, desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // The capture by reference holds because the check in the next statement opens and ends the
    // dialog within the same iteration.
    SliderArrivesLater([&](HWND window) { ::GetWindowRect(window, &shown); });
    EXPECT_TRUE(session.CheckTubusSlider());
    if (c.inside) {
      // The stored corner is a whole multiple of h and v, so converting it back to pixels loses
      // nothing.
      EXPECT_EQ(shown.left, 100);
      EXPECT_EQ(shown.top, 50);
    } else {
      // The window is pulled back just far enough for its right and bottom edges to meet those of
      // the desktop.
      EXPECT_EQ(shown.right, desktop.right);
      EXPECT_EQ(shown.bottom, desktop.bottom);
    }
  }
}

TEST_F(TubusSliderFcs, WithoutTheKeyNothingIsWrittenAndInFcsNoWindowOpens) {
  SliderArrivesLater(nullptr);
  EXPECT_TRUE(session.CheckTubusSlider());
  EXPECT_TRUE(closedByItself);
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey, 0, KEY_READ, &key), ERROR_SUCCESS)
      << "the key is never created";
  // Takes the calls logged so far, among them the dialog of the first check, so that the loop
  // below sees only those of the second.
  yrel::platform::TakeUiCalls();
  standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(2)));
  EXPECT_TRUE(session.CheckTubusSlider());
  for (const auto& call : yrel::platform::TakeUiCalls()) EXPECT_NE(call.kind, yrel::platform::UiKind::Dialog);
}

}  // namespace
