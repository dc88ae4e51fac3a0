// A stored method measured on the simulated instrument through "Method
// Measurement" as a client drives it: the host's root handed to
// "Fluxpanel.Document", the window opened by DISPID, the carrier chosen and
// oriented in "Carrier Position" when the window asks for it, the task and
// the auto-save folder typed in, "Start" clicked, the host's messages pumped
// until the instrument is done; the auto-saved file then reopens in the FCS
// display server with the measured task and the method's times, whatever
// another window left unsaved in the current parameters.
#include "fcs/methodui/tests/road/FluxpanelRoad.h"

#include <filesystem>
#include <string>

#include "platform/base/PathLayer.h"

namespace measurement_road {
namespace {

using namespace fluxpanel::road;

constexpr const char* kMethod = "Autocorr Rhodamine 6G";  // its laser is the simulated instrument's argon laser
constexpr const char* kCarrier = "96 well MTP";
constexpr const char* kFolder = "C:\\road\\autosave";
// Controls of the windows met on the way.
constexpr int kTask = 1201, kAutoSave = 1075, kFolderCombo = 1248, kStart = 1203, kCarrierText = 1176;
constexpr int kCarrierCombo = 1004, kOrientation = 1236, kCarrierFrame = 1210, kPointedName = 1162;

class MethodMeasurementRoad : public FluxpanelRoad {
 protected:
  // The stored method and its beam path made ready, and one chamber of the
  // carrier marked for measuring, in the server's database.
  void Prepare() {
    PrepareStoredMethod(kMethod);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(database.SampleCarrierMoveSilent(kCarrier));
    CKqvProxy<IFcsSampleCarrier> carrier;
    carrier.AttachDispatch(database.SampleCarrierParameters());
    for (LONG i = 0; i < carrier.get_Rows() * carrier.get_Columns(); ++i) carrier.put_SampleInChamber(i, i == 13 ? -1 : 0);
  }
  // "Carrier Position" as the user works it: the carrier chosen, the
  // chamber "A - 1" found under the mouse, the orientation begun, that
  // chamber marked, the orientation ended at the stage's place; then "Close".
  static int WorkCarrierPosition(HWND dialog) {
    Choose(dialog, kCarrierCombo, kCarrier);
    HWND frame = GetDlgItem(dialog, kCarrierFrame);
    RECT r{};
    GetClientRect(frame, &r);
    for (int y = 0; y < r.bottom; y += 2)
      for (int x = 0; x < r.right; x += 2) {
        SendMessageA(frame, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        if (Text(dialog, kPointedName) != "A - 1") continue;
        Command(dialog, kOrientation);
        Click(dialog, kCarrierFrame, {x, y});
        Command(dialog, kOrientation);
        return IDOK;
      }
    return IDCANCEL;
  }
};

TEST_F(MethodMeasurementRoad, AStoredMethodIsMeasuredWithAutoSaveAndTheSavedFileReopens) {
  Prepare();
  if (HasFatalFailure()) return;
  std::string folder;
  ASSERT_TRUE(yrel::platform::TranslatePath(kFolder, folder));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  CKqvProxy<IFcsMeasureParameters> parameters;
  parameters.AttachDispatch(road::CallObject(corvisto, kMeasureParameters).Detach());
  parameters.put_MethodName(kMethod);
  // Times another window left unsaved in the current parameters (as
  // "Method Development" does): the measurement runs with the method's.
  parameters.put_MeasureTime(2.0);
  parameters.put_MeasureRepeatCount(2);

  ASSERT_EQ(road::CallLong(document, kMeasure), -1) << Boxes();
  const std::string caption = std::string("Method Measurement - ") + kMethod;
  HWND window = FindTopWindow(caption);
  ASSERT_TRUE(window) << caption;
  SetDlgItemTextA(window, kTask, "road run");
  CheckDlgButton(window, kAutoSave, BST_CHECKED);
  Command(window, kAutoSave);
  SetDlgItemTextA(window, kFolderCombo, kFolder);
  Command(window, kFolderCombo, CBN_EDITCHANGE);

  // The stored method names no carrier: the window asks for one, and
  // "Carrier Position" (opened on Yes) gives it and its orientation.
  bool carrierWorked = false;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Carrier Position") {
      answer.result = WorkCarrierPosition(call.window);
      carrierWorked = answer.result == IDOK;
    } else {
      answer = AnswerAsTheUser(call);
    }
    return answer;
  });
  yrel::platform::TakeUiCalls();
  Click(window, kStart);
  EXPECT_TRUE(carrierWorked);
  EXPECT_EQ(Text(window, kCarrierText), kCarrier) << "the window shows the carrier chosen";
  EXPECT_FALSE(Measuring()) << "the first click asked for the carrier only";
  std::string asked = Boxes();
  EXPECT_NE(asked.find("No sample carrier name specified!"), std::string::npos) << asked;

  Click(window, kStart);
  ASSERT_TRUE(PumpUntil([&] { return Measuring(); }, 10)) << Boxes();
  EXPECT_TRUE(PumpUntil([&] { return !Measuring(); }, 240)) << "the measurement ends";
  // Auto-saved under the task's name in the folder, once the file has
  // grown and stays as it is.
  const std::string file = folder + "/road run.fcs";
  std::uintmax_t size = 0;
  int still = 0;
  ASSERT_TRUE(PumpUntil([&] {
    std::error_code error;
    const std::uintmax_t now = std::filesystem::file_size(file, error);
    still = !error && now == size && now > 0 ? still + 1 : 0;
    size = error ? 0 : now;
    return still > 100;
  }, 60)) << Boxes();
  EXPECT_GT(size, 1000u);
  // The saved file opens again with the measured task and method.
  yrel::platform::AnswerEveryCall(IDOK);
  const std::string saved = std::string(kFolder) + "\\road run.fcs";
  CComPtr<IDispatch> reopened = road::CallObject(corvisto, kEvaluate, {CComVariant(saved.c_str())});
  ASSERT_TRUE(reopened) << Boxes();
  // The file is read by a job: asked again each second while it runs.
  CComPtr<IDispatch> first;
  for (int second = 0; second < 30 && !first; ++second) {
    PumpUntil([] { return false; }, 1);
    yrel::platform::TakeUiCalls();
    first = road::CallObject(reopened, 1, {CComVariant(LONG(0))});
  }
  ASSERT_TRUE(first) << "the first data set's parameters; " << Boxes();
  CKqvProxy<IFcsMeasureParameters> measured;
  measured.AttachDispatch(first.Detach());
  EXPECT_EQ(measured.get_MeasureTask().str(), "road run");
  EXPECT_EQ(measured.get_MethodName().str(), kMethod);
  EXPECT_EQ(measured.get_MeasureTime(), 1.0) << "the stored method's time";
  EXPECT_EQ(measured.get_MeasureRepeatCount(), 1) << "the stored method's repeat count";
  EXPECT_EQ(measured.get_AutoSave() != 0, true);
  road::Call(reopened, 2);  // CloseWindow
  yrel::platform::ClearUiScript();
}

}  // namespace
}  // namespace measurement_road
