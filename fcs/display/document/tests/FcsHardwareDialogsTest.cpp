// The hardware dialogs of the controller session, run with scripted answers
// over the stand-in controller: the light path wait, the drive
// initialisation, saving a method, the collimator settings, the count-rate
// display and a cancelled XYZ scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "platform/dao/Dao.h"
#include "platform/win/Dialogs.h"

namespace {

namespace dispid = yrel::fcs;

class HardwareDialogs : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    standIn->ClearCalls();
  }
  bool Called(const std::string& call) {
    const std::vector<std::string> calls = standIn->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  CFcsControllerSession session;
};

TEST_F(HardwareDialogs, TheLightPathIsSwitchedToFcsAndWaitedForWhenItDoesNotGetThere) {
  ASSERT_TRUE(session.CheckTubusSlider());
  EXPECT_TRUE(Called("SetSystemState(2)"));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "already there";

  standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(1)));
  int waits = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = 0;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    ++waits;
    // The user moves the slider; the dialog's next check sees it.
    standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(2)));
    SendMessageA(call.window, WM_TIMER, 1, 0);
    return answer;
  });
  ASSERT_TRUE(session.CheckTubusSlider());
  EXPECT_EQ(waits, 1);
}

TEST_F(HardwareDialogs, DrivesThatAreNotInitialisedAreStartedAndWaitedFor) {
  standIn->Answer(dispid::kDispIsStageInitialized, CComVariant(false));
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = 0;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    standIn->Answer(dispid::kDispIsStageInitialized, CComVariant(true));
    SendMessageA(call.window, WM_TIMER, 1, 0);
    return answer;
  });
  CFcsMeasureParameters* parameters = session.GetMeasureParameters();
  ASSERT_TRUE(parameters->StartMeasure());
  EXPECT_TRUE(Called("StartInitializeStage()"));
  EXPECT_FALSE(Called("StartInitializeFocus()"));
  EXPECT_TRUE(Called("StartMeasure()"));
}

TEST_F(HardwareDialogs, ACancelledDriveInitialisationStartsNothing) {
  standIn->Answer(dispid::kDispIsFocusInitialized, CComVariant(false));
  yrel::platform::AnswerEveryCall(IDCANCEL);
  EXPECT_FALSE(session.GetMeasureParameters()->StartMeasure());
  EXPECT_TRUE(Called("StartInitializeFocus()"));
  EXPECT_TRUE(Called("AbortInitializeFocus()"));
  EXPECT_FALSE(Called("StartMeasure()"));
}

TEST_F(HardwareDialogs, TheCurrentParametersAreSavedAsTheMethodTheUserNames) {
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::Dialog) {
      SetDlgItemTextA(call.window, 1001, "Beads|7");
      SetDlgItemTextA(call.window, 1002, "Calibration");
    }
    return answer;
  });
  ASSERT_TRUE(session.SaveParametersToMethodDatabase());
  CFcsMeasureParameters* parameters = session.GetMeasureParameters();
  EXPECT_STREQ(parameters->GetMethodNameText(), "BeadsI7");
  EXPECT_STREQ(parameters->MethodCategory, "Calibration");
  EXPECT_GT(parameters->MethodDateTime, 40000.0);
  CSafeString path;
  ASSERT_TRUE(CFcsMethodDatabase::GetMethodDatabasePath(path));
  CDaoDatabase database;
  database.Open(path);
  CDaoRecordset rows(&database);
  rows.Open(dbOpenSnapshot, "SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ?", {COleVariant("BeadsI7")});
  EXPECT_FALSE(rows.IsEOF());
  rows.Close();
  database.Close();

  yrel::platform::AnswerEveryCall(IDCANCEL);
  EXPECT_FALSE(session.SaveParametersToMethodDatabase());
}

TEST_F(HardwareDialogs, TheCollimatorDefaultPositionsAreShownAndStored) {
  standIn->Answer(dispid::kDispGetCollimatorDefaultPosition, CComVariant(LONG(120)));
  ASSERT_TRUE(session.HardwareSettingsDialog());
  EXPECT_TRUE(Called("GetCollimatorDefaultPosition(FCS_COLL_VIS)"));
  EXPECT_TRUE(Called("SetCollimatorDefaultPosition(FCS_COLL_VIS,120)"));
  EXPECT_FALSE(Called("GetCollimatorDefaultPosition(FCS_COLL_UV)")) << "no UV collimator";
}

TEST_F(HardwareDialogs, TheCountRateDisplayEnablesTheDetectionOfItsChannels) {
  ASSERT_TRUE(session.ShowCountRateDisplay(1, TRUE, TRUE));
  EXPECT_TRUE(session.IsCountRateDisplayChannel(1));
  EXPECT_FALSE(session.IsCountRateDisplayChannel(0));
  EXPECT_TRUE(Called("EnableCountRateDetection(1,-1)"));
  EXPECT_FALSE(session.ShowCountRateDisplay(2, TRUE, FALSE));
  session.CloseCountRateDisplay();
  EXPECT_FALSE(session.IsCountRateDisplayChannel(1));
  EXPECT_TRUE(Called("EnableCountRateDetection(1,0)"));
}

TEST_F(HardwareDialogs, ACancelledScanSetupRestoresTheStageAndKeepsTheProfile) {
  standIn->Answer(dispid::kDispGetCurrentStage, CComVariant("StageP"));
  yrel::platform::AnswerEveryCall(IDCANCEL);
  EXPECT_FALSE(session.XyzScanDialog());
  EXPECT_TRUE(Called("SetCurrentStage(StageP)"));
  EXPECT_EQ(GetProfileLong("ZScan", "DiagramType", -1, -1, 6), -1);
}

}  // namespace
