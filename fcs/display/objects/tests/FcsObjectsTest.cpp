// The method objects: measure parameters (their rules, their file block in
// both forms, their automation face and their controller operations) and the
// FCS device read from the hardware server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "fcs/display/objects/FcsDevice.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "interfaces/fcsdisplay/IFcsMeasureParameters.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/ManualClock.h"
#include "platform/base/SystemTime.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/OleDate.h"

namespace {

namespace dispid = yrel::fcs;

TEST(FcsMeasureParameters, MethodNamesLoseTheCharactersTheFileNamesCannotTake) {
  CFcsMeasureParameters parameters;
  ASSERT_TRUE(parameters.SetMethodName("Cy5|A\xC2\xB2 \xC2\xB3"));
  EXPECT_STREQ(parameters.GetMethodNameText(), "Cy5IA2 3");
}

// A threshold is kept twice, as a percentage and as a pair of factors with percentage = 100 *
// right / left. Setting either form must bring the other into step, and the cases check both
// directions.
TEST(FcsMeasureParameters, ThresholdsAndTheirFactorPairsFollowEachOther) {
  CFcsMeasureParameters p;
  EXPECT_EQ(p.AutoCutThresholdLowIntensity, 70.0);
  EXPECT_EQ(p.AutoCutThresholdFactorRightLowIntensity, 7000);
  EXPECT_EQ(p.AutoCutThresholdFactorLeftLowIntensity, 10000);
  // The percentage goes into the right factor in hundredths, cut off rather than rounded: 123.456
  // gives 12345, which reads back as 123.45. Zero and tiny values are raised to a right factor of
  // 1, so the smallest threshold that can be stored is 0.01.
  struct Case {
    double threshold;
    LONG right;
    double encoded;
  } cases[] = {{55.5, 5550, 55.5}, {0.0, 1, 0.01}, {1e-60, 1, 0.01}, {123.456, 12345, 123.45}};
  for (const Case& c : cases) {
    // TRUE addresses the high intensity pair, FALSE the low intensity one used further down.
    p.SetAutoCutThreshold(TRUE, c.threshold);
    EXPECT_EQ(p.AutoCutThresholdFactorRightHighIntensity, c.right) << c.threshold;
    EXPECT_EQ(p.AutoCutThresholdFactorLeftHighIntensity, 10000);
    EXPECT_NEAR(p.AutoCutThresholdHighIntensity, c.encoded, 1e-9) << c.threshold;
  }
  // The second argument picks the right factor when TRUE and the left one when FALSE. With 3000 on
  // the right and 6000 on the left the threshold becomes 100 * 3000 / 6000 = 50.
  p.SetAutoCutThresholdFactor(FALSE, TRUE, 3000);
  p.SetAutoCutThresholdFactor(FALSE, FALSE, 6000);
  EXPECT_DOUBLE_EQ(p.AutoCutThresholdLowIntensity, 50.0);
  // A right factor of zero or below does not give a zero or negative threshold but falls back to
  // 100 percent.
  EXPECT_EQ(CFcsMeasureParameters::EncodeThreshold(0, 10000), 100.0);
  EXPECT_EQ(CFcsMeasureParameters::EncodeThreshold(-5, 10000), 100.0);
}

// SetCorrelationEntry corrects the end of the skipped fit range as it stores an entry: an end that
// does not lie above the start is replaced by the largest 32 bit value, which leaves the range
// open. The same entry object is changed and stored again, so later entries inherit its earlier
// settings.
TEST(FcsMeasureParameters, CorrelationEntriesCountTheirChannelsAndKeepAnOpenSkipEnd) {
  CFcsMeasureParameters p;
  ASSERT_TRUE(p.m_correlations.SetCount(4));
  FcsCorrelationRecord entry;
  entry.CorrelationChannelA = 2;
  entry.FitSkipStartChannels = 5;
  entry.FitSkipEndChannels = 0;
  ASSERT_TRUE(p.SetCorrelationEntry(0, entry));
  EXPECT_EQ(p.GetCorrelation(0)->FitSkipEndChannels, 2147483647);
  entry.FitSkipEndChannels = 5;
  ASSERT_TRUE(p.SetCorrelationEntry(1, entry));
  EXPECT_EQ(p.GetCorrelation(1)->FitSkipEndChannels, 2147483647) << "not above the start";
  // With the start at 5, an end of 9 is a real range and is stored unchanged.
  entry.FitSkipEndChannels = 9;
  ASSERT_TRUE(p.SetCorrelationEntry(2, entry));
  EXPECT_EQ(p.GetCorrelation(2)->FitSkipEndChannels, 9);
  // Four entries exist, so index 4 is one past the last and must be refused without adding an
  // entry.
  EXPECT_FALSE(p.SetCorrelationEntry(4, entry));
  EXPECT_EQ(p.CountActiveCorrelations(), 3);
  EXPECT_EQ(p.CountChannels(), 1) << "channel 2 alone";
  // The fourth entry is the first to name channel 1. The active count goes from 3 to 4 and the set
  // of distinct channels from {2} to {1, 2}.
  entry.CorrelationChannelA = 1;
  entry.CorrelationChannelB = 2;
  ASSERT_TRUE(p.SetCorrelationEntry(3, entry));
  EXPECT_EQ(p.CountActiveCorrelations(), 4);
  EXPECT_EQ(p.CountChannels(), 2);
}

// A correlation is active when its channel A is above zero, whatever channel B holds. The channel
// count is the number of distinct positive channels among the active ones, not the highest channel
// number: {1, 1} and {3, 3} use two channels.
TEST(FcsMeasureParameters, OnlyActiveCorrelationsCountTheirChannels) {
  struct Case {
    std::vector<std::pair<LONG, LONG>> correlations;
    LONG active, channels;
  };
  const Case cases[] = {
      {{{1, 2}, {2, 1}, {0, 3}}, 2, 2},  // the inactive one's channel 3 is not counted
      {{{1, 1}, {3, 3}}, 2, 2},          // channel 2 is not counted
      {{{0, 2}, {-1, 1}}, 0, 0},
      {{{2, 0}, {2, -4}}, 2, 1},
  };
  for (const Case& c : cases) {
    CFcsMeasureParameters p;
    ASSERT_TRUE(p.m_correlations.SetCount(static_cast<int>(c.correlations.size())));
    for (size_t i = 0; i < c.correlations.size(); ++i) {
      // The records are written directly, so the counting is checked on raw values without the
      // corrections SetCorrelationEntry makes.
      p.m_correlations.GetRecord(static_cast<int>(i))->CorrelationChannelA = c.correlations[i].first;
      p.m_correlations.GetRecord(static_cast<int>(i))->CorrelationChannelB = c.correlations[i].second;
    }
    EXPECT_EQ(p.GetActiveCorrelationCount(), c.active);
    EXPECT_EQ(p.GetUsedChannelCount(), c.channels);
  }
}

// A parameter set with something in every part.
void Fill(CFcsMeasureParameters& p) {
  // These values and the ones in ExpectFilled belong together; a change to one side needs the same
  // change on the other.
  p.SetMethodName("Rhodamine 6G");
  p.MethodComment.Assign("calibration");
  p.MeasureTask.Assign("task 7");
  // OLE dates count days, so the half stands for noon and shows whether the time of day survives
  // as well as the date.
  p.MethodDateTime = 40000.5;
  p.MeasureTime = 12.5;
  p.MeasureRepeatCount = 3;
  p.WorkingDirection = 3;
  p.Kinetics = TRUE;
  p.KineticsCount = 4;
  p.SetAutoCutThreshold(FALSE, 42.0);
  p.m_correlations.SetCount(2);
  // Only the second of the two records is filled, so a loop that stops after the first record, or
  // mixes up their order, is noticed.
  FcsCorrelationRecord entry;
  entry.CorrelationChannelA = 1;
  entry.CorrelationChannelB = 2;
  entry.FitNumberComponents = 2;
  entry.FitDiffusionTime1 = 4e-5;
  entry.FitSkipStartChannels = 3;
  // 180 lies above the start of 3, so SetCorrelationEntry stores it as given instead of opening
  // the range.
  entry.FitSkipEndChannels = 180;
  p.SetCorrelationEntry(1, entry);
  p.m_lasers.SetCount(1);
  p.m_lasers.GetRecord(0)->LaserName.Assign("Argon");
  p.m_lasers.GetRecord(0)->LaserRelativePower = 0.3;
  CFcsBeamPath* path = p.EnsureBeamPath();
  path->SetEntryCount(2);
  path->SetEntryName(1, "Ch2");
  path->SetPinholePositions(1, 120, 340, 560);  // drive steps
  CFcsSampleCarrier* carrier = p.EnsureSampleCarrier();
  // The grid has 2 rows and 3 columns, hence positions 0 to 5. Position 4 is set and its neighbour
  // 3 is left alone, which ExpectFilled checks to catch an index that is off by one.
  carrier->SetGrid(2, 3);
  carrier->SetSampleInChamber(4, TRUE);
}

// The ASSERT macros leave only this helper when they fail, not the calling test. They guard the
// lookups that follow them, which would otherwise go through a null pointer or a missing record.
void ExpectFilled(const CFcsMeasureParameters& p) {
  EXPECT_STREQ(p.GetMethodNameText(), "Rhodamine 6G");
  EXPECT_STREQ(p.MethodComment, "calibration");
  EXPECT_STREQ(p.MeasureTask, "task 7");
  // The date may differ by one second, 1/86400 of a day.
  EXPECT_NEAR(p.MethodDateTime, 40000.5, 1.0 / 86400);
  EXPECT_EQ(p.MeasureTime, 12.5);
  EXPECT_EQ(p.MeasureRepeatCount, 3);
  EXPECT_EQ(p.WorkingDirection, 3);
  EXPECT_TRUE(p.Kinetics);
  EXPECT_EQ(p.KineticsCount, 4);
  // 42.0 was set as a percentage, so the right factor that goes with it is 42 * 100 = 4200.
  EXPECT_EQ(p.AutoCutThresholdFactorRightLowIntensity, 4200);
  EXPECT_NEAR(p.AutoCutThresholdLowIntensity, 42.0, 1e-9);
  ASSERT_EQ(p.GetCorrelationCount(), 2);
  const FcsCorrelationRecord* entry = p.GetCorrelation(1);
  EXPECT_EQ(entry->CorrelationChannelB, 2);
  EXPECT_EQ(entry->FitNumberComponents, 2);
  EXPECT_NEAR(entry->FitDiffusionTime1, 4e-5, 1e-12);
  EXPECT_EQ(entry->FitSkipEndChannels, 180);
  ASSERT_EQ(p.m_lasers.GetSize(), 1);
  EXPECT_STREQ(p.m_lasers.GetRecord(0)->LaserName, "Argon");
  ASSERT_NE(p.FindBeamPath(), nullptr);
  CSafeString name;
  ASSERT_TRUE(p.FindBeamPath()->GetEntryName(1, name));
  EXPECT_STREQ(name, "Ch2");
  EXPECT_EQ(p.FindBeamPath()->m_detectors.GetRecord(1)->PinholePositionZ, 560);
  ASSERT_NE(p.FindSampleCarrier(), nullptr);
  EXPECT_EQ(p.FindSampleCarrier()->GetColumns(), 3);
  EXPECT_TRUE(p.FindSampleCarrier()->GetSampleInChamber(4));
  EXPECT_FALSE(p.FindSampleCarrier()->GetSampleInChamber(3));
}

TEST(FcsMeasureParameters, CopyTakesEveryPartOver) {
  CFcsMeasureParameters source, copy;
  Fill(source);
  ASSERT_TRUE(copy.CopyFrom(source));
  ExpectFilled(copy);
  // Sharing the pointer would let a change to one set show up in the other, so the copy has to
  // build a beam path of its own.
  EXPECT_NE(copy.FindBeamPath(), source.FindBeamPath()) << "parts of its own";
}

// The parameter chooses the form of the archive: true for text, false for binary.
class MeasureParametersBlock : public ::testing::TestWithParam<bool> {};

// The round trip writes a filled set, takes the bytes out of the archive, loads them into a second
// archive and reads them into a fresh object. Exchange serves both directions; the archive's state
// decides which one runs.
TEST_P(MeasureParametersBlock, AWrittenBlockReadsBackWhole) {
  CFcsMeasureParameters source;
  Fill(source);
  CParameterArchive out;
  out.SetTextForm(GetParam());
  out.StartWriting();
  ASSERT_TRUE(source.Exchange(out));
  DWORD length = 0;
  // The test owns the returned buffer and has to release it with std::free.
  BYTE* bytes = out.CopyBuffer(&length);
  ASSERT_NE(bytes, nullptr);
  if (GetParam()) {
    const std::string text(reinterpret_cast<const char*>(bytes), length);
    EXPECT_NE(text.find("MeasureParameters"), std::string::npos);
  }
  CParameterArchive in;
  // The reader must be told the same form the writer used before it is given the bytes.
  in.SetTextForm(GetParam());
  ASSERT_TRUE(in.SetBuffer(bytes, length));
  // The bytes are released before reading starts, so this order also checks that the archive no
  // longer depends on the caller's buffer after SetBuffer.
  std::free(bytes);
  in.StartReading();
  CFcsMeasureParameters read;
  ASSERT_TRUE(read.Exchange(in));
  ExpectFilled(read);
}

INSTANTIATE_TEST_SUITE_P(BothForms, MeasureParametersBlock, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Text" : "Binary"; });

// The variant is used again from call to call. Clearing it first releases a string left from the
// last read and keeps a failed call from leaving an old value behind.
HRESULT Get(IDispatch* object, DISPID member, CComVariant& value) {
  value.Clear();
  return yrel::com::DispatchInvoke(object, member, DISPATCH_PROPERTYGET, nullptr, 0, &value);
}
HRESULT Put(IDispatch* object, DISPID member, const CComVariant& value) {
  return yrel::com::DispatchInvoke(object, member, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

// The automation object is reached by bare member numbers and must follow the same rules as the
// C++ methods, then outlive the parameters without touching them.
TEST(FcsMeasureParameters, TheAutomationFaceReadsAndWritesTheObjectUntilItGoes) {
  auto* parameters = new CFcsMeasureParameters;
  parameters->MeasureTime = 2.5;
  IDispatch* automation = parameters->GetAutomationObject();
  ASSERT_NE(automation, nullptr);
  CComVariant value;
  ASSERT_EQ(Get(automation, 30, value), S_OK);  // MeasureTime
  EXPECT_EQ(value.dblVal, 2.5);
  // Writing the name through automation passes through the same character replacement as
  // SetMethodName, so the pipe arrives as a capital I.
  ASSERT_EQ(Put(automation, 1, CComVariant("Beads|2")), S_OK);  // MethodName
  EXPECT_STREQ(parameters->GetMethodNameText(), "BeadsI2");
  // Writing the percentage has to update the factor pair too: 60.0 becomes a right factor of 6000.
  ASSERT_EQ(Put(automation, 82, CComVariant(60.0)), S_OK);  // AutoCutThresholdHighIntensity
  EXPECT_EQ(parameters->AutoCutThresholdFactorRightHighIntensity, 6000);
  ASSERT_EQ(Put(automation, 74, CComVariant(true)), S_OK);  // AutoCut
  EXPECT_TRUE(parameters->AutoCut);
  ASSERT_EQ(Get(automation, 74, value), S_OK);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  ASSERT_EQ(Get(automation, 1, value), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(value.bstrVal), "BeadsI2");
  // The test still holds its reference to the automation object here. From now on reads and writes
  // must answer E_UNEXPECTED instead of reaching into the deleted parameters.
  delete parameters;
  EXPECT_EQ(Get(automation, 30, value), E_UNEXPECTED);
  EXPECT_EQ(Put(automation, 30, CComVariant(1.0)), E_UNEXPECTED);
  // Gives back the reference GetAutomationObject handed out; the object must still be valid at
  // this point although its owner has gone.
  automation->Release();
}

// The clock is read before and after the beam path is made, and the adjustment date must fall
// between the two readings. Both readings use local time, so the stored date has to be local as
// well.
TEST(FcsMeasureParameters, TheirOwnBeamPathCountsAsAdjustedWhenItWasMade) {
  CFcsMeasureParameters parameters;
  SYSTEMTIME time{};
  GetLocalTime(&time);
  double before = 0;
  SystemTimeToVariantTime(&time, &before);
  IDispatch* beamPath = parameters.EnsureBeamPath()->GetAutomationObject();
  ASSERT_NE(beamPath, nullptr);
  GetLocalTime(&time);
  double after = 0;
  SystemTimeToVariantTime(&time, &after);
  CComVariant value;
  ASSERT_EQ(Get(beamPath, 2, value), S_OK);  // PinholeAdjustment
  ASSERT_EQ(value.vt, VT_DATE);
  // The bounds are widened by one second on either side, since the conversion from SYSTEMTIME does
  // not carry milliseconds.
  EXPECT_GE(value.date, before - 1.0 / 86400);
  EXPECT_LE(value.date, after + 1.0 / 86400);
  beamPath->Release();
}

// The session side of the measure parameters: the stand-in as controller
// and a drive initialisation dialog that answers as the test says.
class StandInLink : public IFcsControllerLink {
 public:
  // The pointer is kept without a reference of its own, so the controller has to outlive the link.
  // Null stands for a session without a connection.
  explicit StandInLink(IDispatch* controller) : m_controller(controller) {}
  // By COM custom the caller receives a reference it must release, hence the AddRef. With no
  // controller the result is FALSE and the out pointer is null.
  BOOL GetController(IDispatch** controller) override {
    *controller = m_controller;
    if (m_controller) m_controller->AddRef();
    return m_controller != nullptr;
  }
  // Each request is noted as a pair of stage missing and focus missing, so tests can check both
  // how often the dialog was asked for and for which drive.
  BOOL RunDriveInitializationDialog(BOOL stageMissing, BOOL focusMissing) override {
    dialogs.emplace_back(stageMissing, focusMissing);
    return dialogAnswer;
  }
  std::vector<std::pair<BOOL, BOOL>> dialogs;
  BOOL dialogAnswer = FALSE;

 private:
  IDispatch* m_controller;
};

using ControllerOperations = FcsSessionFixture;

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test. A longer call name that begins with the prefix is picked up too.
std::vector<std::string> Named(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> named;
  for (const std::string& call : calls)
    if (call.rfind(prefix, 0) == 0) named.push_back(call);
  return named;
}

TEST_F(ControllerOperations, WithoutAConnectionTheMeasurementsOperationsFailSilentlyAndTheDrivesOnesSayWhy) {
  CFcsMeasureParameters parameters;
  StandInLink unconnected(nullptr);
  double x = 0, y = 0;
  struct Case {
    const char* name;
    std::function<BOOL()> operation;
    bool reported;
  };
  // The flag says whether the operation must show a message box. All of them return FALSE without
  // a connection; they differ only in whether the user is told.
  const std::vector<Case> cases = {
      {"IsFcsMeasureRunning", [&] { return parameters.IsFcsMeasureRunning(); }, false},
      {"StopFcsMeasure", [&] { return parameters.StopFcsMeasure(); }, false},
      {"StartFcsMeasure", [&] { return parameters.StartFcsMeasure(); }, false},
      {"StartFcsMeasureOnePosition", [&] { return parameters.StartFcsMeasureOnePosition(0); }, false},
      {"MoveFcsToMeasurePosition", [&] { return parameters.MoveFcsToMeasurePosition(0); }, false},
      {"SetFcsRawDataSaveParams", [&] { return parameters.SetFcsRawDataSaveParams(1, "raw", "C:\\"); }, false},
      {"IsFcsStageOrFocusBusy", [&] { return parameters.IsFcsStageOrFocusBusy(); }, false},
      {"StartFcsStageInitialization", [&] { return parameters.StartFcsStageInitialization(); }, false},
      {"DownloadToController", [&] { return parameters.DownloadToController(); }, false},
      {"QueryFcsStagePosition", [&] { return parameters.QueryFcsStagePosition(x, y); }, true},
      {"IsFcsStageBusy", [&] { return parameters.IsFcsStageBusy(); }, true},
      {"DisableFcsLighting", [&] { return parameters.DisableFcsLighting(TRUE); }, true},
      {"StopFcsMeasureAndWait", [&] { return parameters.StopFcsMeasureAndWait(100); }, true},
      {"WaitForFcsPinholeAdjustEnd", [&] { return parameters.WaitForFcsPinholeAdjustEnd(100); }, true},
      {"IsFcsSystemState", [&] { return parameters.IsFcsSystemState(); }, true},
  };
  // There are two ways to be unconnected: no link at all, and a link that has no controller to
  // give. Both must behave alike.
  for (IFcsControllerLink* link : std::initializer_list<IFcsControllerLink*>{nullptr, &unconnected}) {
    parameters.LinkToSession(link);
    for (const Case& c : cases) {
      EXPECT_FALSE(c.operation()) << c.name;
      // The expected number is per operation, so this relies on BoxTexts returning just the boxes
      // shown since it was last read.
      const std::vector<std::string> boxes = BoxTexts();
      ASSERT_EQ(boxes.size(), c.reported ? 1u : 0u) << c.name;
      if (c.reported) EXPECT_EQ(boxes[0], "No connection to hardware !") << c.name;
    }
  }
}

// With a timeout of zero the state is asked for once, found busy, and asked for a second time
// before the wait gives up, which makes two calls. An adjustment that has ended makes the wait
// succeed at once.
TEST_F(ControllerOperations, AWaitOfNoTimeAsksOnceMoreWithoutSleeping) {
  CFcsMeasureParameters parameters;
  StandInLink link(standIn);
  parameters.LinkToSession(&link);
  standIn->Answer(dispid::kDispIsPinholeAdjustRunning, CComVariant(true));
  yrel::platform::ManualClock clock;  // a sleep would never end
  EXPECT_FALSE(parameters.WaitForFcsPinholeAdjustEnd(0));
  EXPECT_EQ(Named(standIn->Calls(), "IsPinholeAdjustRunning").size(), 2u);
  standIn->Answer(dispid::kDispIsPinholeAdjustRunning, CComVariant(false));
  EXPECT_TRUE(parameters.WaitForFcsPinholeAdjustEnd(0));
}

// The hardware state is checked before the measurement is started: one box appears and no
// StartMeasure call reaches the controller.
TEST_F(ControllerOperations, AReportedHardwareErrorStopsTheStart) {
  CFcsMeasureParameters parameters;
  StandInLink link(standIn);
  parameters.LinkToSession(&link);
  standIn->Answer(dispid::kDispIsHardwareOk, CComVariant(false));
  EXPECT_FALSE(parameters.StartFcsMeasure());
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("A hardware error was reported."), std::string::npos) << boxes[0];
  EXPECT_TRUE(Named(standIn->Calls(), "StartMeasure").empty());
}

// Only the stage is reported as uninitialised, so the dialog is asked for with stage TRUE and
// focus FALSE. When the dialog declines, the start fails after two AbortInitialize calls.
TEST_F(ControllerOperations, UninitialisedDrivesAskForTheDialogAndAbortWhateverItDid) {
  CFcsMeasureParameters parameters;
  StandInLink link(standIn);
  parameters.LinkToSession(&link);
  standIn->Answer(dispid::kDispIsStageInitialized, CComVariant(false));
  EXPECT_FALSE(parameters.StartFcsMeasure());
  ASSERT_EQ(link.dialogs.size(), 1u);
  EXPECT_EQ(link.dialogs[0], std::make_pair(TRUE, FALSE));
  const std::vector<std::string> calls = standIn->Calls();
  EXPECT_EQ(Named(calls, "AbortInitialize").size(), 2u);
  EXPECT_TRUE(Named(calls, "StartMeasure").empty());

  // The controller still reports the stage as uninitialised, yet the start now goes ahead: the
  // dialog's answer decides, not a second look at the drive.
  link.dialogAnswer = TRUE;
  // Drops the calls of the first attempt, so the count below covers the second one alone.
  standIn->ClearCalls();
  EXPECT_TRUE(parameters.StartFcsMeasure());
  EXPECT_EQ(Named(standIn->Calls(), "StartMeasure").size(), 1u);
}

// EnsureFcsDrivesInitialized works out from the sample carrier whether the focus is needed, while
// InitializeFcsDrives takes the needed drives as arguments. With -1 positions the focus goes
// unasked; with 2 its missing initialisation brings up the dialog.
TEST_F(ControllerOperations, ACarrierWithoutPositionsNeedsNoFocus) {
  CFcsMeasureParameters parameters;
  StandInLink link(standIn);
  parameters.LinkToSession(&link);
  standIn->Answer(dispid::kDispIsFocusInitialized, CComVariant(false));
  parameters.EnsureSampleCarrier()->SetNumberSamplePositions(-1);
  EXPECT_TRUE(parameters.EnsureFcsDrivesInitialized());
  EXPECT_TRUE(link.dialogs.empty());
  parameters.EnsureSampleCarrier()->SetNumberSamplePositions(2);
  EXPECT_FALSE(parameters.EnsureFcsDrivesInitialized());
  ASSERT_EQ(link.dialogs.size(), 1u);
  EXPECT_EQ(link.dialogs[0], std::make_pair(FALSE, TRUE));
  // Asked for directly, the focus is needed whatever the carrier holds; a drive not needed is not asked.
  parameters.EnsureSampleCarrier()->SetNumberSamplePositions(-1);
  EXPECT_FALSE(parameters.InitializeFcsDrives(FALSE, TRUE));
  ASSERT_EQ(link.dialogs.size(), 2u);
  EXPECT_EQ(link.dialogs[1], std::make_pair(FALSE, TRUE));
  // With neither drive needed there is nothing to initialise, so the call succeeds and the number
  // of dialogs stays at 2.
  EXPECT_TRUE(parameters.InitializeFcsDrives(FALSE, FALSE));
  EXPECT_EQ(link.dialogs.size(), 2u);
}

// A failing controller call is raised as an exception that carries the HRESULT, unlike a missing
// connection, which comes back as FALSE. No message box may appear on the way.
TEST_F(ControllerOperations, AFailedControllerCallIsThrownSilently) {
  CFcsMeasureParameters parameters;
  StandInLink link(standIn);
  parameters.LinkToSession(&link);
  standIn->Fail(dispid::kDispIsMeasureRunning);
  try {
    parameters.IsFcsMeasureRunning();
    ADD_FAILURE() << "no exception";
  } catch (CFcsControllerError* failure) {
    // The exception is caught by pointer, so the handler reads the result first and then disposes
    // of the object through Delete.
    EXPECT_EQ(failure->GetResult(), E_FAIL);
    failure->Delete();
  }
  EXPECT_TRUE(BoxTexts().empty());
}

using FcsDeviceTest = FcsSessionFixture;

// The first query loads the description and later ones are answered from what was kept, which the
// creation count of the document shows. Invalidate drops it, so the next query creates a second
// document.
TEST_F(FcsDeviceTest, TheDescriptionIsReadFromTheHardwareServerOnce) {
  CFcsDevice device;
  EXPECT_EQ(device.GetNumberChannels(), 2);
  EXPECT_EQ(documentClass->Creations(), 1);
  CSafeString text, controller;
  ASSERT_TRUE(device.GetEmissionFilterSetName(1, text));
  EXPECT_STREQ(text, "FCS_EF2");
  // Two sets exist, so index 2 is one past the end and must be refused.
  EXPECT_FALSE(device.GetEmissionFilterSetName(2, text));
  EXPECT_EQ(device.GetNumberEmissionFilters(0), 2);
  ASSERT_TRUE(device.GetEmissionFilterName(0, 1, text));
  EXPECT_STREQ(text, "LP 505");
  EXPECT_EQ(device.GetNumberBeamSplitters(0), 2);
  EXPECT_EQ(device.GetNumberBeamSplitters(1), 1);
  ASSERT_TRUE(device.GetBeamSplitterFilterName(1, 0, text));
  EXPECT_STREQ(text, "NFT 635");
  const CFcsDevice::Collimator vis = device.GetCollimator(0);
  EXPECT_TRUE(vis.present);
  EXPECT_EQ(vis.maximum, 400);
  EXPECT_FALSE(device.GetCollimator(1).present);
  ASSERT_TRUE(device.GetCollimatorNames(0, text, controller));
  EXPECT_STREQ(controller, "FCS_COLL_VIS");
  EXPECT_EQ(documentClass->Creations(), 1) << "kept";
  device.Invalidate();
  EXPECT_EQ(device.GetNumberChannels(), 2);
  EXPECT_EQ(documentClass->Creations(), 2);
}

// The number of channels follows the emission filter sets the server lists. Without the second set
// one channel is left, and the queries for the second channel answer zero.
TEST_F(FcsDeviceTest, OneEmissionFilterSetMakesAOneChannelSystem) {
  ASSERT_TRUE(server.RemoveDevice("pFilterSets", "FCS_EF2"));
  ASSERT_TRUE(server.RemoveDevice("pFilterSets", "FCS_DBS"));
  CFcsDevice device;
  EXPECT_EQ(device.GetNumberChannels(), 1);
  EXPECT_EQ(device.GetNumberBeamSplitters(1), 0);
}

// Loading fails as a whole in this case, and the user must be shown a message.
TEST_F(FcsDeviceTest, AServerWithoutFcsFilterSetsIsReported) {
  ASSERT_TRUE(server.RemoveDevice("pFilterSets", "FCS_EF1"));
  CFcsDevice device;
  EXPECT_FALSE(device.EnsureLoaded());
  EXPECT_FALSE(BoxTexts().empty());
}

// The instrument's missing pinhole is message 32866 of the server's table;
// the file write failure keeps its own text under its own number.
TEST(FcsMessageTable, AMissingPinholeIsMessage32866AndTheFileWriteFailureKeepsItsText) {
  struct Case {
    DWORD id;
    const char* argument;
    const char* text;
  } cases[] = {{32866, "405", "There is no pinhole 405 nm present in the device!"},
               {IDS_FCS_UNABLE_TO_WRITE_FILE, "C:\\Data\\a.fcs", "\"C:\\Data\\a.fcs\"\nUnable to write to FCS-file."}};
  for (const Case& c : cases) {
    CUserInputError error(c.id, c.argument);
    // The exception's code is the message number with the user input category bits set on top, so
    // comparing it with the bare number would fail.
    EXPECT_EQ(error.GetCode(), c.id | kCategoryUserInput) << c.id;
    EXPECT_STREQ(static_cast<const char*>(error.GetText()), c.text) << c.id;
  }
}

}  // namespace
