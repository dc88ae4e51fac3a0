// A method developed in "Method Optimization" as a client drives it: the
// window opened from the host by DISPID on a stored method, a new name and
// another measure time typed on its pages, "Start" measuring at the
// crosshair's one position on the simulated instrument while the host's
// messages are pumped, then "Save" storing the developed method in the
// FCS display server's database.
#include "fcs/methodui/tests/road/FluxpanelRoad.h"

#include <string>

namespace optimization_road {
namespace {

using namespace fluxpanel::road;

constexpr const char* kMethod = "Autocorr Rhodamine 6G";
constexpr const char* kDeveloped = "Developed on the road";
// The window's buttons and its pages' controls.
constexpr int kStart = 1148, kSave = 1158, kMethodName = 1149, kBeamPathCombo = 1011;
constexpr int kMeasureTime = 1069, kImagePositions = 1237, kMeasurementPageButton = 1096;

class MethodOptimizationRoad : public FluxpanelRoad {};

TEST_F(MethodOptimizationRoad, AMethodDevelopedAndMeasuredAtOnePositionIsStored) {
  PrepareStoredMethod(kMethod);
  if (HasFatalFailure()) return;
  const std::string beamPath = database.MethodBeamPathName().str();
  CKqvProxy<IFcsMeasureParameters> parameters;
  parameters.AttachDispatch(road::CallObject(corvisto, kMeasureParameters).Detach());
  parameters.put_MethodName(kMethod);
  ASSERT_FALSE(database.MethodMoveSilent(kDeveloped));

  ASSERT_EQ(road::CallLong(document, kMethodDevelopment), -1) << Boxes();
  HWND window = FindTopWindow(std::string("Method Optimization - ") + kMethod);
  ASSERT_TRUE(window);
  HWND configuration = FindControlParent(window, kBeamPathCombo);
  ASSERT_TRUE(configuration) << "the Instrumentation page";
  EXPECT_EQ(Text(configuration, kMethodName), kMethod) << "the stored method is loaded";
  SetDlgItemTextA(configuration, kMethodName, kDeveloped);
  Command(window, kMeasurementPageButton);
  HWND measurement = FindControlParent(window, kMeasureTime);
  ASSERT_TRUE(measurement) << "the Analysis Procedure page";
  SetDlgItemTextA(measurement, kMeasureTime, "2");
  Command(measurement, kMeasureTime, EN_KILLFOCUS);  // the user leaves the field
  // At the crosshair: one position, no carrier needed.
  Command(measurement, kImagePositions);

  yrel::platform::SetUiResponder(AnswerAsTheUser);
  yrel::platform::TakeUiCalls();
  Click(window, kStart);
  ASSERT_TRUE(PumpUntil([&] { return Measuring(); }, 10)) << Boxes();
  EXPECT_TRUE(PumpUntil([&] { return !Measuring(); }, 300)) << "the measurement ends";
  EXPECT_EQ(parameters.get_MeasureTime(), 2.0) << "measured with the time typed";

  Click(window, kSave);
  PumpUntil([] { return false; }, 1);
  ASSERT_TRUE(database.MethodMoveSilent(kDeveloped)) << "stored in the database; " << Boxes();
  EXPECT_EQ(database.MethodBeamPathName().str(), beamPath);
  CKqvProxy<IFcsMeasureParameters> stored;
  stored.AttachDispatch(database.MethodMeasureParameters());
  EXPECT_EQ(stored.get_MeasureTime(), 2.0);
  EXPECT_EQ(stored.get_MethodName().str(), kDeveloped);
  ASSERT_TRUE(database.MethodMoveSilent(kMethod)) << "the method it started from is kept";
  yrel::platform::AnswerEveryCall(IDOK);
}

}  // namespace
}  // namespace optimization_road
