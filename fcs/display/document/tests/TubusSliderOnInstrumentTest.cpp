// The FCS tubus slider window on the simulated instrument: the stand's
// sliders are moved by hand, so the window waits until the user has moved
// them to the FCS light path, closes by itself when the controller reports
// it, keeps its corner in the registry, and opens no more once there.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fcs/display/document/tests/FcsInstrumentFixture.h"
#include "fcs/display/ui/TubusSliderDialogs.h"
#include "platform/instrument/CanGateway.h"
#include "platform/registry/Registry.h"
#include "platform/win/Dialogs.h"

namespace TubusSliderOnInstrument {
namespace {

class TubusSliderOnInstrument : public FcsInstrumentFixture {
 protected:
  void SetUp() override {
    FcsInstrumentFixture::SetUp();
    ASSERT_TRUE(ConnectSession());
    RegDeleteKeyA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    MoveStandSlidersByHand(2, 1);
    ASSERT_TRUE(PumpUntil([&] { return ControllersSystemState() == eSystemstateVIS; }));
  }
  void TearDown() override {
    RegDeleteKeyA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey);
    FcsInstrumentFixture::TearDown();
  }
  static bool ReadCorner(DWORD& left, DWORD& top) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CFcsTubusSliderFcsDialog::kPositionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    DWORD size = sizeof left;
    bool ok = RegQueryValueExA(key, "Left", nullptr, nullptr, reinterpret_cast<LPBYTE>(&left), &size) == ERROR_SUCCESS;
    size = sizeof top;
    ok = RegQueryValueExA(key, "Top", nullptr, nullptr, reinterpret_cast<LPBYTE>(&top), &size) == ERROR_SUCCESS && ok;
    RegCloseKey(key);
    return ok;
  }
};

TEST_F(TubusSliderOnInstrument, TheWindowWaitsForTheSlidersByHandAndClosesWhenTheControllerReportsFcs) {
  bool opened = false, closedByItself = false;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    opened = true;
    RECT r{};
    ::GetWindowRect(call.window, &r);
    ::MoveWindow(call.window, 100, 50, r.right - r.left, r.bottom - r.top, TRUE);
    // A while later the user has moved the sliders.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(::IsWindowVisible(call.window)) << "still waiting in the eyepieces' light path";
    MoveStandSlidersByHand(1, 2);
    closedByItself = PumpUntil([&] { return !::IsWindowVisible(call.window); }, std::chrono::seconds(10));
    return answer;
  });
  EXPECT_TRUE(session->CheckTubusSlider());
  yrel::platform::ClearUiScript();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closedByItself) << "closed when the controller reported the FCS light path";
  EXPECT_EQ(ControllersSystemState(), eSystemstateFCS);
  const LONG units = GetDialogBaseUnits();
  const long h = 120 / (LOWORD(units) ? LOWORD(units) : 1), v = 240 / (HIWORD(units) ? HIWORD(units) : 1);
  DWORD left = 0, top = 0;
  ASSERT_TRUE(ReadCorner(left, top));
  EXPECT_EQ(left, static_cast<DWORD>(100 * h)) << "in twips";
  EXPECT_EQ(top, static_cast<DWORD>(50 * v));
  // In the FCS light path the check opens no window.
  yrel::platform::TakeUiCalls();
  EXPECT_TRUE(session->CheckTubusSlider());
  for (const auto& call : yrel::platform::TakeUiCalls()) EXPECT_NE(call.kind, yrel::platform::UiKind::Dialog);
}

}  // namespace
}  // namespace TubusSliderOnInstrument
