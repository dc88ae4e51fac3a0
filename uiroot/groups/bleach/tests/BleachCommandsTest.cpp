// The bleach commands as the program's controls drive them: the root
// created by ProgID on the forwarding host over the real servers and the
// simulated instrument, every command reached by name through the
// program's distributor, the bleach settings kept by the host's tools.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "dataserver/session/testing/SavedRegionList.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "platform/instrument/SimulatedBoard.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

class BleachOnTheInstrument : public HostedInstrument {
 protected:
  void SetUp() override {
    HostedInstrument::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(SetUpRecording());
  }
  // The bleach settings the host has stored, through its tool object.
  std::vector<std::string> SavedSettings() {
    std::vector<std::string> names;
    CComPtr<IDispatch> tools;
    CComVariant count;
    LONG n = 0;
    if (FAILED(kqv->Tools(&tools)) ||
        FAILED(LateCall(tools, u"GetSavedBleachSettingNumber", DISPATCH_METHOD, {}, &count)) ||
        !ResultLong(count, n))
      return {"<none>"};
    for (LONG i = 0; i < n; ++i) {
      CComVariant name;
      LateCall(tools, u"GetSavedBleachSettingName", DISPATCH_METHOD, {CComVariant(i)}, &name);
      names.push_back(name.vt == VT_BSTR ? yrel::com::BstrToUtf8(name.bstrVal) : "<none>");
    }
    return names;
  }
  // One acquiring track with one channel and its laser line, then the
  // recording's ratio track; the group follows the host's data change.
  void SetUpRecording() {
    namespace road = yrel::session::testing;
    CComPtr<IDispatch> session;
    ASSERT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    ASSERT_TRUE(settings);
    CComPtr<IDispatch> trackList = road::CallObject(settings, road::recording::kTracks);
    ASSERT_TRUE(road::EmptyCollection(trackList));
    for (int k = 0; k < 2; ++k) {
      CComPtr<IDispatch> track = road::CallObject(trackList, road::collection::kAddNew);
      ASSERT_TRUE(track);
      ASSERT_EQ(road::Put(track, road::track::kName, k == 0 ? "Track1" : "Bleach"), S_OK);
      // The data server counts multiplex orders from 1, the host from 0.
      ASSERT_EQ(road::Put(track, road::track::kMultiplexOrder, LONG(k + 1)), S_OK);
      ASSERT_EQ(road::Put(track, road::track::kSamplingNumber, LONG(1)), S_OK);
      ASSERT_EQ(road::Put(track, road::track::kAcquire, SHORT(k == 0 ? -1 : 0)), S_OK);
      if (k == 1) break;
      CComPtr<IDispatch> detector =
          road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(detector, road::detection::kName, "Ch1"), S_OK);
      ASSERT_EQ(road::Put(detector, road::detection::kAcquire, true), S_OK);
      CComPtr<IDispatch> laser =
          road::CallObject(road::CallObject(track, road::track::kIlluminationChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(laser, road::illumination::kName, "488"), S_OK);
      ASSERT_EQ(road::Put(laser, road::illumination::kWavelength, 488.0), S_OK);
      ASSERT_EQ(road::Put(laser, road::illumination::kAcquire, true), S_OK);
      CComPtr<IDispatch> channel =
          road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(channel, road::data::kName, "Ch1"), S_OK);
      ASSERT_EQ(road::Put(channel, road::data::kBitsPerSample, LONG(8)), S_OK);
      ASSERT_EQ(road::Put(channel, road::data::kAcquire, true), S_OK);
    }
    ASSERT_EQ(road::Put(settings, road::recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kSamplesPerLine, LONG(256)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kLinesPerPlane, LONG(256)), S_OK);
    CComPtr<IDarvoTrack> ratio = Track(1);
    ASSERT_TRUE(ratio);
    ASSERT_EQ(ratio->put_IsBleachTrack(VARIANT_TRUE), S_OK);
    DataChanged();
  }
  std::vector<std::string> ServedBleachNames() {
    // The laser-line group serves the "Bleach.Laserlines." rows beside this group.
    return ServedNames({"Bleach."}, "Bleach.Laserlines.");
  }
  CComPtr<IDarvoTrack> Bleach() {
    CComPtr<IDarvoTrack> track;
    SHORT found = 0;
    recording->TrackObjectBleach(&found, &track);
    return track;
  }
  HRESULT SetLong(const std::string& name, LONG value) { return distributor.SetLongValue(Handle(name), value); }
  // Asks without expecting the answer to succeed.
  double DoubleOf(const std::string& name) {
    double value = -1;
    distributor.GetDoubleValue(Handle(name), &value);
    return value;
  }
};


TEST_F(BleachOnTheInstrument, TheEighteenCommandsAreServed) {
  const std::vector<std::string> names = ServedBleachNames();
  EXPECT_EQ(names.size(), 18u);
  for (const char* name : {"Bleach.SavedSettings", "Bleach.TriggerIn", "Bleach.Count", "Bleach.MarkPositionZ",
                           "Bleach.UseSpotBlechPositionXY", "Bleach.State"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// "Whole frame" makes the next scan's frame the bleach region: the region
// turns valid, the start enabled, and the text beside it moves on from the
// missing region to the missing line.
TEST_F(BleachOnTheInstrument, TheWholeFrameBecomesTheRegionAndTheTextSaysWhatIsStillMissing) {
  VARIANT_BOOL region = VARIANT_TRUE;
  ASSERT_EQ(kqv->IsValidBleachRoi(&region), S_OK);
  ASSERT_EQ(region, VARIANT_FALSE);
  EXPECT_FALSE(Enabled("Bleach.Run.Bleach"));
  EXPECT_EQ(TextOf("Bleach.State"), "To bleach, give the region: \"Define Region...\" or \"Whole frame\".");
  EXPECT_EQ(Execute("Bleach.Frame"), S_OK);
  Pump();
  ASSERT_EQ(kqv->IsValidBleachRoi(&region), S_OK);
  EXPECT_EQ(region, VARIANT_TRUE) << "the whole frame is a region";
  EXPECT_TRUE(Enabled("Bleach.Run.Bleach"));
  EXPECT_EQ(TextOf("Bleach.State"), "To bleach, tick a line below and give it a power.");
  // The bleach track's own line, lit: ready, the time series still needs its flag.
  CComPtr<IDarvoTrack> bleach = Bleach();
  ASSERT_TRUE(bleach);
  ASSERT_EQ(bleach->IlluminationChannelAddNew(CComBSTR(u"488"), &region), S_OK);
  LONG lines = 0;
  ASSERT_EQ(bleach->IlluminationChannelCount(&lines), S_OK);
  ASSERT_GE(lines, 1);
  SHORT found = 0;
  CComPtr<IDarvoIlluminationChannel> line;
  ASSERT_EQ(bleach->IlluminationObjectByIndex(lines - 1, &found, &line), S_OK);
  ASSERT_TRUE(line);
  ASSERT_EQ(line->put_Acquire(VARIANT_TRUE), S_OK);
  ASSERT_EQ(line->put_Power(50.0), S_OK);
  DataChanged();
  EXPECT_EQ(TextOf("Bleach.State"), "Ready to bleach. \"Time Series + Bleach\" needs \"Bleach after scan\".");
  EXPECT_EQ(Execute("Bleach.BleachAfterScanNumber.Enable"), S_OK);
  Pump();
  EXPECT_EQ(TextOf("Bleach.State"), "Ready to bleach.");
  // Without a scanning track that is what is missing first.
  CComPtr<IDarvoTrack> first = Track(0);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->put_Acquire(VARIANT_FALSE), S_OK);
  DataChanged();
  EXPECT_EQ(TextOf("Bleach.State"), "To bleach, a track must scan: tick one in \"Channels and Tracks\".");
}

// Without a saved setting the list holds one empty entry; a name typed in
// is saved under that name, loaded and deleted again.
TEST_F(BleachOnTheInstrument, SettingsAreSavedUnderTheTypedNameLoadedAndDeleted) {
  EXPECT_EQ(List("Bleach.SavedSettings"), std::vector<std::string>{""});
  for (const char* name : {"Bleach.SaveSetting", "Bleach.LoadSetting", "Bleach.DeleteSetting"})
    EXPECT_TRUE(Enabled(name)) << name;
  ASSERT_EQ(distributor.SetStringValue(Handle("Bleach.SavedSettings"), CComBSTR(u"FRAP 488")), S_OK);
  ASSERT_EQ(Execute("Bleach.SaveSetting"), S_OK);
  EXPECT_EQ(SavedSettings(), std::vector<std::string>{"FRAP 488"});
  ASSERT_EQ(distributor.SetStringValue(Handle("Bleach.SavedSettings"), CComBSTR(u"Another")), S_OK);
  ASSERT_EQ(Execute("Bleach.SaveSetting"), S_OK);
  EXPECT_EQ(List("Bleach.SavedSettings"), (std::vector<std::string>{"Another", "FRAP 488"}));
  EXPECT_EQ(LongOf("Bleach.SavedSettings"), 0) << "the current entry follows the saved name";
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("Bleach.SavedSettings"), 1), S_OK);
  EXPECT_EQ(TextOf("Bleach.SavedSettings"), "FRAP 488");
  ASSERT_EQ(Execute("Bleach.LoadSetting"), S_OK);
  yrel::platform::AnswerEveryCall(IDYES);  // the host asks before it deletes
  ASSERT_EQ(Execute("Bleach.DeleteSetting"), S_OK);
  EXPECT_EQ(List("Bleach.SavedSettings"), std::vector<std::string>{"Another"});
  EXPECT_EQ(SavedSettings(), std::vector<std::string>{"Another"});
  ASSERT_EQ(Execute("Bleach.DeleteSetting"), S_OK);
  EXPECT_TRUE(SavedSettings().empty());
  EXPECT_EQ(LongOf("Bleach.SavedSettings"), 0);
}

TEST_F(BleachOnTheInstrument, TheBleachTracksNumbersAreKeptInTheirRangesForTheScanMode) {
  CComPtr<IDarvoTrack> bleach = Bleach();
  ASSERT_TRUE(bleach);
  struct Case {
    const char* mode;
    LONG written, stored;
  };
  for (const Case& c : {Case{"Plane", 5000, 2048}, Case{"Line", 5000, 5000}}) {
    ASSERT_EQ(recording->put_ScanMode(CComBSTR(std::string_view(c.mode))), S_OK);
    ASSERT_EQ(SetLong("Bleach.Count", c.written), S_OK) << c.mode;
    LONG count = -1;
    ASSERT_EQ(bleach->get_BleachCount(&count), S_OK);
    EXPECT_EQ(count, c.stored) << c.mode << " " << c.written;
  }
  // A change to the frame mode lowers a count above its maximum.
  ASSERT_EQ(SetLong("Bleach.Count", 4000), S_OK);
  ASSERT_EQ(recording->put_ScanMode(CComBSTR(u"Plane")), S_OK);
  VARIANT none;
  VariantInit(&none);
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "scanmode", 1, none), S_OK);
  Pump();
  LONG count = -1;
  ASSERT_EQ(bleach->get_BleachCount(&count), S_OK);
  EXPECT_EQ(count, 2048);
  // Repeats: the number shows with the switch.
  ASSERT_EQ(bleach->put_EnableBleachRepeat(VARIANT_FALSE), S_OK);
  ASSERT_EQ(Execute("Bleach.BleachRepeat.Enable"), S_OK);
  EXPECT_TRUE(Checked("Bleach.BleachRepeat.Enable"));
  EXPECT_TRUE(Visible("Bleach.BleachRepeat.Number"));
  ASSERT_EQ(SetLong("Bleach.BleachRepeat.Number", 70000), S_OK);
  EXPECT_EQ(LongOf("Bleach.BleachRepeat.Number"), 64000);
  // The trigger lists begin with the nothing-selected text.
  EXPECT_FALSE(List("Bleach.TriggerIn").empty());
  EXPECT_FALSE(List("Bleach.TriggerOut").empty());
}

// With the Z position in use every focus move shifts the stored position by
// as much; a focus report (property 2) only updates the focus remembered.
TEST_F(BleachOnTheInstrument, TheStoredZPositionFollowsTheFocusMovesWhileItIsUsed) {
  CComPtr<IDarvoTrack> bleach = Bleach();
  ASSERT_TRUE(bleach);
  ASSERT_EQ(bleach->put_BleachPositionZ(5.0), S_OK);
  ASSERT_EQ(Execute("Bleach.UsePositionZ"), S_OK);
  EXPECT_TRUE(Checked("Bleach.UsePositionZ"));
  auto focus = [&](LONG property, double micrometres) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = micrometres;
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", property, value), S_OK);
    Pump();
  };
  focus(2, 100.0);  // remembered only
  double z = 0;
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 5.0);
  focus(1, 102.5);
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 7.5);
  EXPECT_DOUBLE_EQ(DoubleOf("Bleach.MarkPositionZ"), 102.5 - 7.5);
  EXPECT_EQ(TextOf("Bleach.MarkPositionZ"), "95.00 \xC2\xB5m");
  ASSERT_EQ(Execute("Bleach.UsePositionZ"), S_OK);
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 0.0) << "switched off, the stored position is reset";
  focus(1, 110.0);
  ASSERT_EQ(bleach->get_BleachPositionZ(&z), S_OK);
  EXPECT_DOUBLE_EQ(z, 0.0);
}

// The bleach start: with an acquired track it is enabled in the point scan,
// and outside it only with a bleach region; it runs the bleach scan of the
// first track on the instrument. The region dialog opens on the data server
// outside the point scan. The start's state is announced on the region's
// validity event and on a scan-mode change.
TEST_F(BleachOnTheInstrument, TheBleachStartsWhereTheScanModeOrARegionAllowsItAndTheRegionDialogOpens) {
  CComPtr<IKqvInfo> host;
  ASSERT_EQ(kqv->Info(&host), S_OK);
  VARIANT_BOOL laserModule = VARIANT_TRUE;
  ASSERT_EQ(host->IsKaltorLaserModule(&laserModule), S_OK);
  EXPECT_EQ(Visible("Bleach.Run.Bleach"), laserModule == VARIANT_FALSE);
  VARIANT_BOOL region = VARIANT_TRUE;
  ASSERT_EQ(kqv->IsValidBleachRoi(&region), S_OK);
  ASSERT_EQ(region, VARIANT_FALSE) << "a new recording has no bleach region";
  EXPECT_FALSE(Enabled("Bleach.Run.Bleach")) << "a frame scan needs a region";
  EXPECT_TRUE(Visible("Bleach.DefineROI"));
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Bleach.DefineROI"), S_OK);
  const std::vector<std::string> calls = FakeAutomationHost::TakeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DefineBleachRoisModlessDialog"), calls.end());

  CRequeryClient client(&distributor);
  ASSERT_EQ(client.Bind("Bleach.Run.Bleach"), S_OK);
  VARIANT none;
  VariantInit(&none);
  ASSERT_EQ(FakeAutomationHost::FireEvent(13, none), S_OK);
  Pump();
  EXPECT_EQ(client.Of("Bleach.Run.Bleach").notices, 1) << "the region's validity changed";

  ASSERT_EQ(recording->put_ScanMode(CComBSTR(u"Point")), S_OK);
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "ScanMode", 1, none), S_OK);
  Pump();
  EXPECT_GE(client.Of("Bleach.Run.Bleach").notices, 2);
  EXPECT_TRUE(Enabled("Bleach.Run.Bleach"));
  EXPECT_FALSE(Visible("Bleach.DefineROI")) << "a point has no region";
  EXPECT_TRUE(Visible("Bleach.UseSpotBlechPositionXY"));
  ASSERT_EQ(Execute("Bleach.Run.Bleach"), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return !Scanning(); }, 60000)) << "the bleach scan ends";

  // Without an acquired track there is nothing to bleach.
  CComPtr<IDarvoTrack> first = Track(0);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->put_Acquire(VARIANT_FALSE), S_OK);
  DataChanged();
  LONG active = -1;
  ASSERT_EQ(recording->GetActiveTrackCount(&active), S_OK);
  EXPECT_EQ(Enabled("Bleach.Run.Bleach"), active >= 1);
}

// The same on the booted instrument: the unit itself runs the bleaches.
class BleachOnTheBootedInstrument : public BleachOnTheInstrument {
 protected:
  BleachOnTheBootedInstrument() { bootMode = "-online"; }
};

// A frame scan's bleach with a region a macro loaded from a saved region
// list: the data server announces the region's validity, the start turns
// enabled, and it runs the bleach of the region on the unit to its end.
TEST_F(BleachOnTheBootedInstrument, AFrameScansBleachStartsOnceALoadedRegionIsValidAndRunsToItsEnd) {
  namespace road = yrel::session::testing;
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  EXPECT_FALSE(Enabled("Bleach.Run.Bleach")) << "no region yet";
  CRequeryClient client(&distributor);
  ASSERT_EQ(client.Bind("Bleach.Run.Bleach"), S_OK);
  CComPtr<IDispatch> session;
  ASSERT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
  ASSERT_TRUE(road::SaveRegionList("middle.rls", "Middle", 64, 64, 192, 192));
  ASSERT_TRUE(road::LoadBleachRegionList(session, "Middle"));
  Pump();
  EXPECT_GE(client.Of("Bleach.Run.Bleach").notices, 1) << "the data server told the region's validity";
  VARIANT_BOOL region = VARIANT_FALSE;
  ASSERT_EQ(kqv->IsValidBleachRoi(&region), S_OK);
  EXPECT_EQ(region, VARIANT_TRUE);
  EXPECT_TRUE(Enabled("Bleach.Run.Bleach"));

  const uint64_t before = board.BleachesRun();
  ASSERT_EQ(Execute("Bleach.Run.Bleach"), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return board.BleachesRun() > before && !board.Scanning() && !Scanning(); }, 60000))
      << "the unit runs the bleach to its end";
  EXPECT_EQ(board.BleachesRun(), before + 1);
  std::filesystem::remove_all(road::RegionListFolder());
}

}  // namespace
}  // namespace frontis::testing
