// The controller session: reaching the FCS controller through
// "Ketra.Document", the transfer of the measure parameters, an instrument
// without an FCS unit, and the scan grids of the XYZ scan dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsSampleCarrier.h"

namespace {

using ControllerSession = FcsSessionFixture;
namespace dispid = yrel::fcs;

// The calls from the first one named `from` on.
std::vector<std::string> From(const std::vector<std::string>& calls, const std::string& from) {
  // A name that does not occur gives an empty list, because find then returns the end. The
  // comparison with the expected calls fails in that case instead of reading out of range.
  auto first = std::find(calls.begin(), calls.end(), from);
  return std::vector<std::string>(first, calls.end());
}

// Checks the connection in two parts: the calls made on attaching, compared from the start of the
// record, and the parameter transfer, compared from its first call to the end.
TEST_F(ControllerSession, ConnectSendsTheFilterSetsThenTheWholeParameterSetInItsOrder) {
  CFcsControllerSession session;
  IDispatch* program = ControlProgram();
  ASSERT_TRUE(session.Connect(program));
  // The test gives back its own reference right after connecting, so the checks below also show
  // that the session does not depend on the caller keeping the program alive.
  program->Release();
  EXPECT_TRUE(session.IsConnected());
  EXPECT_TRUE(BoxTexts().empty());

  const std::vector<std::string> calls = standIn->Calls();
  ASSERT_GE(calls.size(), 3u);
  // Attached first: the instrument's three FCS lines get their bleach
  // power, then the device's two channels their emission filter sets.
  const std::vector<std::string> attached = {
      "AttenuatorRelativeHighBleachPower[0]=0.01", "AttenuatorRelativeHighBleachPower[1]=0.01",
      "AttenuatorRelativeHighBleachPower[2]=0.01", "ChannelFilterSetCount=2", "ChannelFilterSet[0]=FCS_EF1",
      "ChannelFilterSet[1]=FCS_EF2"};
  // Has to hold before the next line, which advances an iterator by this many calls and would run
  // past the end of a shorter record.
  ASSERT_GE(calls.size(), attached.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + attached.size()), attached);

  // The default parameters: no correlation entries, an empty beam path and
  // an empty sample carrier.
  const std::vector<std::string> expected = {
      "WorkingDirection=0",
      "Kinetics=0",
      "KineticsMeasureDuration=0",
      "KineticsCount=1",
      "KineticsType=0",
      "MeasureTime=1",
      "BleachTime=0.2",
      "MeasureRepeatCount=1",
      "BaseLineCorrection=0",
      "AutoCutThresholdFactorRightHighIntensity=7000",
      "AutoCutThresholdFactorLeftHighIntensity=10000",
      "AutoCutThresholdFactorRightLowIntensity=7000",
      "AutoCutThresholdFactorLeftLowIntensity=10000",
      "AutoCut=0",
      "EnableAdditionalLaserShutter=0",
      "AOTFFactor=0",
      "HigherLaserPowerBleachMode=0",
      "CorrelationCount=0",
      "DisableLighting(-1)",
      "DetectorCount=0",
      "AttenuatorCount=0",
      "BeamSplitterCount=0",
      "CollimatorCount=0",
      "DisableLighting(0)",
      "CarrierReferencePositionX=-1",
      "CarrierReferencePositionY=-1",
      "CarrierRowGap=0",
      "CarrierColumnGap=0",
      // Where to measure: the free positions are not used (none sent), then
      // the grid without chambers.
      "UsePosArrayInsteadOfCarrier=0",
      "SetSamplePostions(0)",
      "CarrierRows=0",
      "CarrierColumns=0",
      "SetSampleDistribution(0)",
      "AttenuatorCount",
  };
  // The tail is compared as a whole, so a missing, additional or reordered call fails. The last
  // entry has no value: it is the count being read back, and as it was set to 0 no bleach power
  // follows it.
  EXPECT_EQ(From(calls, "WorkingDirection=0"), expected);
}

TEST_F(ControllerSession, EntriesOfTheParametersReachTheControllerWithTheirIndices) {
  CFcsControllerSession session;
  // The parameters have to exist before Connect, as they are filled in here and sent during the
  // connection.
  ASSERT_TRUE(session.EnsureMeasureParameters());
  CFcsMeasureParameters* parameters = session.GetMeasureParameters();
  ASSERT_NE(parameters, nullptr);
  parameters->WorkingDirection = 2;
  parameters->AutoCut = TRUE;
  // The indices count from 0, so two entries are needed before entry 1 can be set. Entry 0 keeps
  // its defaults.
  parameters->m_correlations.SetCount(2);
  FcsCorrelationRecord entry;
  entry.CorrelationChannelA = 1;
  entry.CorrelationChannelB = 2;
  ASSERT_TRUE(parameters->SetCorrelationEntry(1, entry));
  CFcsBeamPath* path = parameters->EnsureBeamPath();
  ASSERT_NE(path, nullptr);
  path->m_attenuators.SetCount(1);
  // Wavelengths are in metres, here 488 nm. The beam path and the attenuator powers carry the same
  // value because the two are matched by wavelength.
  path->m_attenuators.GetRecord(0)->Wavelength = 4.88e-7;
  parameters->m_attenuatorPowers.SetCount(1);
  parameters->m_attenuatorPowers.GetRecord(0)->AttenuatorWavelength = 4.88e-7;
  // This value is not expected to arrive: attaching replaces the powers with the instrument's
  // lines, and the last call checked below carries 0.01 instead of 0.75.
  parameters->m_attenuatorPowers.GetRecord(0)->AttenuatorRelativeHighBleachPower = 0.75;

  IDispatch* program = ControlProgram();
  ASSERT_TRUE(session.Connect(program));
  program->Release();
  const std::vector<std::string> calls = standIn->Calls();
  auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
  EXPECT_TRUE(has("WorkingDirection=2"));
  // TRUE is 1 in the parameters but reaches the controller as the automation value for true, which
  // is -1.
  EXPECT_TRUE(has("AutoCut=-1"));
  EXPECT_TRUE(has("CorrelationCount=2"));
  EXPECT_TRUE(has("CorrelationChannelA[1]=1"));
  EXPECT_TRUE(has("CorrelationChannelB[1]=2"));
  EXPECT_TRUE(has("AttenuatorCount=1"));
  // Attached again for the new controller: the attenuator powers are the
  // instrument's lines at 1 %, and the controller's attenuator of the
  // first one's wavelength gets its bleach power.
  EXPECT_TRUE(has("ChannelFilterSetCount=2"));
  EXPECT_EQ(calls.back(), "AttenuatorRelativeHighBleachPower[0]=0.01");
}

TEST_F(ControllerSession, AFailingCallEndsTheTransferAndLeavesTheSessionUnconnected) {
  // KineticsCount comes directly before KineticsType in the transfer, so the absence of
  // "KineticsType=0" shows that the transfer stopped at the failing call and did not skip over it.
  standIn->Fail(dispid::kDispKineticsCount);
  CFcsControllerSession session;
  IDispatch* program = ControlProgram();
  EXPECT_FALSE(session.Connect(program));
  program->Release();
  EXPECT_FALSE(session.IsConnected());
  const std::vector<std::string> calls = standIn->Calls();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "KineticsType=0"), calls.end());
}

TEST_F(ControllerSession, AnInstrumentWithoutAnFcsUnitIsReportedOnceAndNotConnected) {
  server.hasFcsController = false;
  CFcsControllerSession session;
  IDispatch* program = ControlProgram();
  EXPECT_FALSE(session.Connect(program));
  program->Release();
  EXPECT_FALSE(session.IsConnected());
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Unable to connect to the FCM-Controller"), std::string::npos) << boxes[0];
  EXPECT_TRUE(standIn->Calls().empty());
  IDispatch* controller = nullptr;
  EXPECT_FALSE(session.GetController(&controller));
  EXPECT_EQ(controller, nullptr);
}

TEST_F(ControllerSession, WithoutAControlProgramNothingIsCalled) {
  CFcsControllerSession session;
  EXPECT_FALSE(session.Connect(nullptr));
  // There is no error result for the time, so an unconnected session answers 0.
  EXPECT_EQ(session.GetTotalTime(), 0.0);
  EXPECT_FALSE(session.SetStageSpeedIndex(1));
  EXPECT_TRUE(standIn->Calls().empty());
}

TEST_F(ControllerSession, TheControllersMembersAreCalledDirectlyOnceConnected) {
  CFcsControllerSession session;
  IDispatch* program = ControlProgram();
  ASSERT_TRUE(session.Connect(program));
  program->Release();
  // Removes the calls recorded by the connection, leaving a fresh record for the direct calls.
  standIn->ClearCalls();
  standIn->Answer(dispid::kDispGetTotalTime, CComVariant(42.5));
  EXPECT_EQ(session.GetTotalTime(), 42.5);
  EXPECT_TRUE(session.SetStageSpeedIndex(2));
  EXPECT_EQ(standIn->Stored(dispid::kDispStageSpeedIndex).lVal, 2);
  // 0x10000 is nonzero as a whole, but its low word is 0, so it counts as false. A plain test
  // against zero would wrongly allow writing.
  session.SetWriteToMethodAllowed(0x10000);  // the low word decides
  EXPECT_FALSE(session.IsWriteToMethodAllowed());
  session.SetWriteToMethodAllowed(1);
  EXPECT_TRUE(session.IsWriteToMethodAllowed());
}

// Runs a table of session members, each with the exact controller calls it must cause. The order
// of the rows matters: the stage and focus are moved before their positions are read, and the
// values checked after the loop are those that were moved to.
TEST_F(ControllerSession, StageFocusAndLightMembersPassThroughTheParametersToTheController) {
  CFcsControllerSession session;
  IDispatch* program = ControlProgram();
  ASSERT_TRUE(session.Connect(program));
  program->Release();
  // Filled through the references captured by the rows below, so they have to outlive the table.
  double x = 0, y = 0, z = 0;
  struct Case {
    std::function<BOOL()> call;
    std::vector<std::string> calls;
  } cases[] = {
      // A move to a measurement position asks for the drives first.
      {[&] { return session.MoveToMeasurePosition(3); },
       {"IsStageInitialized()", "IsFocusInitialized()", "MoveToMeasurePosition(3)"}},
      {[&] { return session.MoveStageToPosition(0.001, 0.002); }, {"MoveStageToPosition(0.001,0.002)"}},
      {[&] { return session.GetCurrentStagePosition(x, y); }, {"GetCurrentStagePosition()"}},
      {[&] { return session.MoveFocusToPosition(5e-4); }, {"MoveFocusToPosition(0.0005)"}},
      {[&] { return session.GetCurrentFocusPosition(z); }, {"GetCurrentFocusPosition()"}},
      {[&] { return session.FocusToWorkPosition(); }, {"FocusToWorkPosition()"}},
      {[&] { return session.FocusToLoadPosition(); }, {"FocusToLoadPosition()"}},
      {[&] { return session.DisableLight(TRUE); }, {"DisableLighting(-1)"}},
      // The low word asks for the FCS light path first.
      {[&] { return session.SwitchCameraMirror(1); }, {"SetSystemState(2)", "GetSystemState()", "SwitchCameraMirror(1)"}},
      {[&] { return session.SwitchCameraMirror(0x10000); }, {"SwitchCameraMirror(65536)"}},
      {[&] { return session.CheckStageInitialization(); }, {"IsStageInitialized()", "IsFocusInitialized()"}},
      {[&] { return session.IsFocusInitialized(); }, {"IsFocusInitialized()"}},
  };
  for (const Case& c : cases) {
    // Cleared for each row, since the whole record is compared and calls of the row before would
    // count as extra ones.
    standIn->ClearCalls();
    EXPECT_TRUE(c.call()) << c.calls.back();
    EXPECT_EQ(standIn->Calls(), c.calls);
  }
  EXPECT_DOUBLE_EQ(x, 0.001);
  EXPECT_DOUBLE_EQ(y, 0.002);
  EXPECT_DOUBLE_EQ(z, 5e-4);
  IDispatch* face = session.GetMeasureParametersDispatch();
  ASSERT_NE(face, nullptr);
  // Release returns the references left. One has to remain: if it returned 0, the parameters would
  // have been freed while the session still uses them.
  EXPECT_EQ(face->Release(), 1u) << "the caller's reference, and the parameters' own";

  // Not connected: the forwarded members report once each and fail.
  session.Disconnect();
  // Clears what was recorded up to the disconnection, so that the box counted below comes from the
  // two calls that follow.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(session.MoveStageToPosition(0, 0));
  EXPECT_FALSE(session.IsFocusInitialized()) << "asks nobody";
  const std::vector<std::string> boxes = BoxTexts();
  // Two members fail but one box is expected, so the focus query must fail silently.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("No connection to hardware !"), std::string::npos) << boxes[0];
}

TEST_F(ControllerSession, SwitchingAnActivePiezoOffMovesTheStageFirst) {
  CFcsControllerSession session;
  IDispatch* program = ControlProgram();
  ASSERT_TRUE(session.Connect(program));
  program->Release();
  struct Step {
    BOOL use;
    std::vector<std::string> calls;
  } steps[] = {
      {TRUE, {"SetUsePiezo(-1)"}},
      {FALSE, {"GetUsePiezo()", "MoveStageToPosition(-4e-05,-4e-05)", "SetUsePiezo(0)"}},
      {FALSE, {"GetUsePiezo()", "SetUsePiezo(0)"}},  // not in use: nothing to move
  };
  for (const Step& step : steps) {
    standIn->ClearCalls();
    EXPECT_TRUE(session.SetUsePiezo(step.use));
    EXPECT_EQ(standIn->Calls(), step.calls) << step.use;
  }
}

// The axis gets as many whole steps as fit, and one point more than steps. 25 µm at 10 µm gives
// two steps, three points and an end at 20 µm. A step of 20 µm on 10 µm is cut to 5 µm, again
// three points. With a step of 0 or an empty interval, two points remain, both at the start.
TEST(ScanGrids, AnAxisIsCutIntoStepsOfAtMostHalfItsLength) {
  struct Case {
    // Start and end are in metres, while the wanted step is in micrometres, so a mix-up would be
    // off by a factor of a million.
    double start, end, micrometres;
    int points;
    // What the grid has to hold afterwards, in metres: the step really used and the position of
    // the last point, which can lie before the end asked for.
    double step, last;
  } cases[] = {
      {0.0, 10e-6, 1.0, 11, 1e-6, 10e-6},
      {1e-3, 1e-3 + 25e-6, 10.0, 3, 10e-6, 1e-3 + 20e-6},
      {0.0, 10e-6, 3.0, 4, 3e-6, 9e-6},  // the end moves to the last point
      {0.0, 10e-6, 20.0, 3, 5e-6, 10e-6},  // at most half the interval
      {0.0, 10e-6, 0.0, 2, 0.0, 0.0},
      {5e-6, 5e-6, 1.0, 2, 0.0, 5e-6},  // nothing to scan
  };
  for (const Case& c : cases) {
    const FcsScanAxisGrid grid = MakeScanAxisGrid(c.start, c.end, c.micrometres);
    EXPECT_EQ(grid.points, c.points) << c.micrometres;
    EXPECT_NEAR(grid.step, c.step, 1e-15);
    // The tolerance is a picometre, far below the smallest step in the table, so a grid that is
    // off by one point cannot pass.
    EXPECT_NEAR(grid.end, c.last, 1e-12);
  }
}

TEST(ScanGrids, DiagramTypesNameTheirScanKind) {
  // The diagram types alternate between lines and planes, while the scan kinds put the three lines
  // first as 0 to 2 and the planes after them as 3 to 5. Type 1, the X-Y plane, is therefore kind
  // 3, and type 2, the Y line, is kind 1.
  const int kinds[6] = {0, 3, 1, 4, 2, 5};
  const char* titles[6] = {"X Scan", "X-Y Scan", "Y Scan", "X-Z Scan", "Z Scan", "Y-Z Scan"};
  for (int type = 0; type < 6; ++type) {
    EXPECT_EQ(ScanKindOfDiagramType(type), kinds[type]);
    EXPECT_STREQ(ScanTitleOfDiagramType(type), titles[type]);
  }
  // The two functions treat a type out of range differently: the kind falls back to 3, that of the
  // X-Y scan, but the title is null, so a caller must check it before using it as text.
  EXPECT_EQ(ScanKindOfDiagramType(6), 3);
  EXPECT_EQ(ScanTitleOfDiagramType(6), nullptr);
}

}  // namespace
