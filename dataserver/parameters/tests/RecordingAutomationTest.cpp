// A recording through automation: its copy of another recording, the
// hardware lock, the change notification of the members that ask for it,
// and a whole tree of eight tracks set member by member, stored, loaded back
// and copied.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/tests/AutomationSupport.h"
#include "dataserver/parameters/tests/RecordingTestSchema.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/dao/testing/DaoFixture.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

using yrel::scan::testing::FakeOldRastrion;

// The query adds a reference that belongs to the caller. A recording made with new and passed
// through here therefore needs two releases, one for the dispatch pointer and one for the object
// itself. If the query yields nothing, the result stays null.
IDispatch* DispatchOf(COleRecording* recording) {
  IDispatch* dispatch = nullptr;
  recording->ExternalQueryInterface(&IID_IOleRecording, reinterpret_cast<void**>(&dispatch));
  return dispatch;
}

// Counts the change notices that reach the recording's event part.
struct NoticeCounter final : IEventLink {
  // Returns the running count, so a caller of the link gets a nonzero answer whenever a counter is
  // attached.
  LinkResult NotifyParametersChanged() override { return ++notices; }
  int notices = 0;
};

class RecordingAutomation : public ::testing::Test {
 protected:
  // The initialisers depend on the order of the fields: recording is declared before dispatch, so
  // it exists when DispatchOf uses it. The counter is linked in the body, when all fields are
  // built.
  RecordingAutomation() : recording(new COleRecording), dispatch(DispatchOf(recording)) {
    recording->GetEventLink()->m_linkA = &counter;
  }
  ~RecordingAutomation() override {
    // The body of a destructor runs before the fields are destroyed, so the recording is
    // disconnected while the fake controller, the server and the counter still exist. The two
    // releases match the reference from DispatchOf and the one from new.
    recording->Disconnect();
    dispatch->Release();
    recording->Release();
  }

  COleRecording* recording;
  IDispatch* dispatch;
  NoticeCounter counter;
  yrel::hardware::testing::FakeHardwareServer server;
  FakeOldRastrion controller;
};

// Values are set on the source through C++ and read on the target through automation. Shown puts
// the variant type before the value, so the checks cover both: R8:4 is a double of 4, and BOOL:-1
// is the automation form of true.
TEST_F(RecordingAutomation, CopyTakesTheScanParametersOfAnotherRecordingOnly) {
  COleRecording* source = new COleRecording;
  source->SetName("Source");
  source->SetZoomX(4.0);
  source->SetSample0Z(12.5);
  source->SetScanMode("Line");
  source->SetSamplesPerLine(1024);
  source->SetAvailableObjective("Plan 40x");
  static_cast<COleTrack*>(source->GetTrackList()->AppendItem())->SetName("Copied");
  IDispatch* from = DispatchOf(source);

  EXPECT_EQ(Shown(Call(dispatch, "Copy", {from})), "BOOL:-1");
  EXPECT_EQ(Shown(Get(dispatch, "ZoomX")), "R8:4");
  EXPECT_EQ(Shown(Get(dispatch, "Sample0Z")), "R8:12.5");
  EXPECT_EQ(Shown(Get(dispatch, "ScanMode")), "BSTR:Line");
  EXPECT_EQ(Shown(Get(dispatch, "SamplesPerLine")), "I4:1024");
  EXPECT_EQ(Shown(Get(dispatch, "Name")), "BSTR:") << "the name is the recording's own";
  EXPECT_EQ(Shown(Get(dispatch, "AvailableObjective")), "BSTR:") << "the objective is a setting, not a scan parameter";
  ASSERT_EQ(recording->GetTrackList()->GetCount(), 1);
  EXPECT_STREQ(static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(0))->GetName(), "Copied");
  from->Release();
  source->Release();
}

TEST_F(RecordingAutomation, CopyRefusesWhatIsNotARecordingAndChangesNothing) {
  COleTrack* track = new COleTrack;
  IDispatch* trackDispatch = nullptr;
  track->ExternalQueryInterface(&IID_IOleTrack, reinterpret_cast<void**>(&trackDispatch));
  recording->SetZoomX(2.0);
  // A track is a valid object of the wrong kind, and null is no object. Both are answered with
  // false rather than with a failed call.
  for (IDispatch* source : {trackDispatch, static_cast<IDispatch*>(nullptr)})
    EXPECT_EQ(Shown(Call(dispatch, "Copy", {source})), "BOOL:0");
  EXPECT_EQ(Shown(Get(dispatch, "ZoomX")), "R8:2");
  CComVariant text("recording");
  // Text cannot be turned into an object pointer, so this call fails with an error code instead of
  // returning false as the two above do.
  EXPECT_EQ(yrel::com::DispatchInvoke(dispatch, 54, DISPATCH_METHOD, &text, 1, nullptr), DISP_E_TYPEMISMATCH);
  trackDispatch->Release();
  track->Release();
}

TEST_F(RecordingAutomation, ChangesWhileTheHardwareIsLockedReachTheControllerOnlyAtTheRelease) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem())->SetName("T");
  // Connecting and adding a track may already have sent something. Clearing the list here makes
  // the check for silence cover only the changes made under the lock.
  controller.calls.clear();
  // The answer tells whether a lock was released, not whether the call worked: taking the lock
  // gives false, the first release gives true and a second release gives false again.
  EXPECT_EQ(Shown(Call(dispatch, "LockHardware", {true})), "BOOL:0");
  EXPECT_EQ(Put(dispatch, "ZoomX", CComVariant(3.0)), S_OK);
  CComVariant tracks = Call(dispatch, "Tracks");
  CComVariant track = Call(tracks.pdispVal, "Item", {LONG(0)});
  EXPECT_EQ(Put(track.pdispVal, "SamplingNumber", CComVariant(LONG(4))), S_OK);
  // The message is evaluated only when the check fails, that is when calls has at least one entry,
  // so front() is not reached on an empty list.
  EXPECT_TRUE(controller.calls.empty()) << controller.calls.front();
  EXPECT_EQ(Shown(Call(dispatch, "LockHardware", {false})), "BOOL:-1");
  // Asks for at least one call of each kind, since the release sends held changes without a fixed
  // number of calls. One change was made on the recording and one on a track, so both levels must
  // show up.
  EXPECT_GE(controller.CountCalls("RecordingSet"), 1);
  EXPECT_GE(controller.CountCalls("TrackSet"), 1);
  EXPECT_EQ(Shown(Call(dispatch, "LockHardware", {false})), "BOOL:0") << "already released";
}

// The cases run in order on one recording, each starting from the values the earlier ones left.
// The first adds 1e-31 to 1.0, far below the spacing of doubles near 1 (about 2.2e-16), so exactly
// 1.0 is put and no change is told. Name, TimeSeries and ScanDirection are accepted without a
// notice.
TEST_F(RecordingAutomation, MembersThatAskForItTellTheEventPartOfAChangeAndOnlyOfAChange) {
  struct Case {
    const char* name;
    CComVariant value;
    int notices;
  } cases[] = {
      {"ZoomX", 1.0 + 1e-31, 0}, {"ZoomX", 2.0, 1},          {"SamplesPerLine", LONG(256), 1},
      {"ScanMode", "Stack", 1},  {"Nutation", 0.25, 1},       {"CameraFrameWidth", LONG(640), 1},
      {"Name", "Cells", 0},      {"TimeSeries", true, 0},     {"ScanDirection", LONG(1), 0},
      {"SpecialScanMode", "FocusStep", 1},
  };
  for (const Case& c : cases) {
    // Reset for each case, so the count belongs to this one put.
    counter.notices = 0;
    EXPECT_EQ(Put(dispatch, c.name, c.value), S_OK) << c.name;
    EXPECT_EQ(counter.notices, c.notices) << c.name;
  }
}

// Counts what the recording asks its database owner.
struct OwnerCounter final : IDatabaseOwnerLink {
  LinkResult ReleaseDatabaseFile(LinkWord) override { return ++asked; }
  LinkResult DatabaseFileReplaced(LinkWord) override { return ++asked; }
  int asked = 0;
};

TEST(RecordingDetach, ARecordingAClientStillHoldsReachesNeitherItsEventNorItsDatabaseOwner) {
  // Two references exist after the next line: the one from new and the client's. Detach gives up
  // the first, so the object lives on until client->Release at the end, and the raw pointer may be
  // used up to that point.
  COleRecording* recording = new COleRecording;
  IDispatch* client = DispatchOf(recording);
  NoticeCounter counter;
  OwnerCounter owner;
  recording->GetEventLink()->m_linkA = &counter;
  recording->GetDatabaseOwnerLink()->m_linkA = &owner;
  // Proves that the link works before it is cut. Without this step the unchanged count after
  // Detach would also fit a link that never worked.
  EXPECT_EQ(Put(client, "ScanMode", CComVariant("Stack")), S_OK);
  EXPECT_EQ(counter.notices, 1) << "linked, the change is told";
  EXPECT_EQ(recording->GetDatabaseOwnerLink()->ReleaseDatabaseFile(0), 1);
  recording->Detach();  // the owner's reference goes
  // A different mode from the one set before, so this is a real change that would raise the count
  // to 2 if the event part were still linked.
  EXPECT_EQ(Put(client, "ScanMode", CComVariant("Line")), S_OK);
  EXPECT_EQ(Shown(Get(client, "ScanMode")), "BSTR:Line") << "the client still works the recording";
  EXPECT_EQ(counter.notices, 1) << "nobody hears of it";
  EXPECT_EQ(recording->GetDatabaseOwnerLink()->ReleaseDatabaseFile(0), 0);
  EXPECT_EQ(owner.asked, 1);
  client->Release();
}

TEST_F(RecordingAutomation, ASpotBleachChangeOfATrackTravelsUpToTheRecordingsEventPart) {
  CComVariant tracks = Call(dispatch, "Tracks");
  // The track is created by the recording's own collection, which gives it the path upwards. The
  // notice is counted at the recording although the put goes to the track.
  CComVariant track = Call(tracks.pdispVal, "AddNew");
  // The second case repeats 4.5 and stays silent, so only a real change is told. BleachPositionZ
  // is not one of the members that notify, although its name is close to theirs.
  struct Case {
    const char* name;
    CComVariant value;
    int notices;
  } cases[] = {
      {"SpotBleachPositionX", 4.5, 1}, {"SpotBleachPositionX", 4.5, 0}, {"SpotBleachPositionY", -1.0, 1},
      {"EnableSpotBleachPosition", SHORT(-1), 1}, {"BleachPositionZ", 2.0, 0},
  };
  for (const Case& c : cases) {
    counter.notices = 0;
    EXPECT_EQ(Put(track.pdispVal, c.name, c.value), S_OK) << c.name;
    EXPECT_EQ(counter.notices, c.notices) << c.name;
  }
}

TEST_F(RecordingAutomation, ChangesOfTheLineCountModeOrRegionUseSendTheRegionLines) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  // Order matters, as the repeats rely on the value set just before. UseROIs is given 5 after
  // true: any nonzero number counts as true, so nothing changes and nothing is sent. ZoomX does
  // change, but does not concern the region lines.
  struct Case {
    const char* name;
    CComVariant value;
    int sent;
  } cases[] = {
      {"LinesPerPlane", LONG(256), 1}, {"LinesPerPlane", LONG(256), 0}, {"ScanMode", "Plane", 1},
      {"UseROIs", true, 1},            {"UseROIs", SHORT(5), 0},        {"ZoomX", 3.0, 0},
  };
  for (const Case& c : cases) {
    controller.calls.clear();
    EXPECT_EQ(Put(dispatch, c.name, c.value), S_OK) << c.name;
    EXPECT_EQ(controller.CountCalls("SetRoiLines"), c.sent) << c.name;
  }
}

TEST_F(RecordingAutomation, TheNoodleModeIsSentEachTimeItIsSetAndOtherFlagsOnlyOnAChange) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  // The second NoodleMode case sets true over true and still expects one send, whereas the
  // repeated ScanToDisk expects none. A general check for unchanged values placed in front of all
  // flags would break the first rule.
  struct Case {
    const char* name;
    bool value;
    int sent;
  } cases[] = {
      {"NoodleMode", true, 1}, {"NoodleMode", true, 1}, {"NoodleMode", false, 1},
      {"ScanToDisk", true, 1}, {"ScanToDisk", true, 0},
  };
  for (const Case& c : cases) {
    controller.calls.clear();
    EXPECT_EQ(Put(dispatch, c.name, CComVariant(c.value)), S_OK) << c.name;
    EXPECT_EQ(controller.CountCalls("RecordingSet"), c.sent) << c.name;
  }
  EXPECT_EQ(Shown(Get(dispatch, "NoodleMode")), "BOOL:0");
}

// Each region is the same triangle, closed from its last knot back to the first. The test of the
// region blocks relies on the second knot being (40, 10).
void AddRegions(CVectorOverlay* overlay, int count) {
  const OverlayPoint knots[] = {{10, 10}, {40, 10}, {40, 30}};
  for (int i = 0; i < count; ++i) overlay->AddElement(kOverlayClosedPolyLine, knots, 3);
}

TEST_F(RecordingAutomation, MeanOfRegionScansMakeOnePlanePerEnabledRegionWhenRegionsAreUsed) {
  // Where regions count, the result is the number of enabled ones: 4 regions with 1 disabled give
  // 3 planes. It never falls to 0: with regions unused, no overlay, or all regions disabled, one
  // plane is reported. Stack is no mean-of-region mode and keeps the 7 that was put.
  struct Case {
    const char* mode;
    bool useRois;
    int regions;  // -1: no overlay at all
    int disabled;
    const char* planes;
  } cases[] = {
      {"MeanOfRoi", true, 3, 0, "I4:3"},      {"StackMeanOfRoi", true, 4, 1, "I4:3"},
      {"MeanOfRoi", false, 3, 0, "I4:1"},     {"MeanOfRoi", true, -1, 0, "I4:1"},
      {"MeanOfRoi", true, 2, 2, "I4:1"},      {"Stack", true, 3, 0, "I4:7"},
  };
  for (const Case& c : cases) {
    // A new recording for each case, so regions and plane counts do not carry over.
    COleRecording* r = new COleRecording;
    IDispatch* d = DispatchOf(r);
    EXPECT_EQ(Put(d, "PlanesPerVolume", CComVariant(LONG(7))), S_OK);
    // GetRoiOverlay creates the overlay when it is first asked for, so the case with -1 must not
    // call it. That case also has 0 disabled regions, which keeps the next loop from calling it.
    if (c.regions >= 0) AddRegions(r->GetRoiOverlay(), c.regions);
    for (int i = 0; i < c.disabled; ++i) r->GetRoiOverlay()->SetElementEnabled(i, FALSE);
    EXPECT_EQ(Put(d, "UseROIs", CComVariant(c.useRois)), S_OK);
    EXPECT_EQ(Put(d, "ScanMode", CComVariant(c.mode)), S_OK);
    EXPECT_EQ(Shown(Get(d, "PlanesPerVolume")), c.planes) << c.mode << " " << c.regions;
    d->Release();
    r->Release();
  }
}

TEST_F(RecordingAutomation, CopiesOfAllAndOfSettingsTakeTheRegionsAndEmptyThemWhenTheSourceHasNone) {
  COleRecording* source = new COleRecording;
  AddRegions(source->GetRoiOverlay(), 2);
  AddRegions(source->GetBleachOverlay(), 1);
  // CopyFrom returns the recording it was called on, not the source.
  EXPECT_EQ(recording->CopyFrom(source), recording);
  EXPECT_EQ(recording->GetRoiOverlay()->GetElementCount(), 2);
  EXPECT_EQ(recording->GetBleachOverlay()->GetElementCount(), 1);
  // Has no regions, while the target holds 2 and 1 from the copy before. A copy that skipped a
  // missing overlay would leave those in place.
  COleRecording* bare = new COleRecording;
  EXPECT_TRUE(recording->CopySettingsFrom(bare));
  EXPECT_EQ(recording->GetRoiOverlay()->GetElementCount(), 0);
  EXPECT_EQ(recording->GetBleachOverlay()->GetElementCount(), 0);
  // One region against the source's two, so the count tells which set is present after the copy: 1
  // means the target kept its own.
  AddRegions(recording->GetRoiOverlay(), 1);
  EXPECT_TRUE(recording->CopyScanParametersFrom(source));
  EXPECT_EQ(recording->GetRoiOverlay()->GetElementCount(), 1) << "scan parameters leave the regions";
  bare->Release();
  source->Release();
}

TEST_F(RecordingAutomation, RegionBlocksGoOutAndComeBackScaledAndADamagedOneIsRefused) {
  int size = -2;
  EXPECT_EQ(recording->SaveRoisToBuffer(size), nullptr) << "no overlay yet";
  // Called only for its effect: it creates the overlay, so the next save meets an empty one
  // instead of none.
  recording->GetRoiOverlay();
  EXPECT_EQ(recording->SaveRoisToBuffer(size), nullptr) << "an empty overlay";
  AddRegions(recording->GetRoiOverlay(), 2);
  BYTE* block = recording->SaveRoisToBuffer(size);
  ASSERT_NE(block, nullptr);
  COleRecording* other = new COleRecording;
  // A block saved from the scan regions is loaded as bleach regions, so both kinds share one
  // format. The last two arguments scale x and y: knot 1 at (40, 10) with 2.0 and 0.5 becomes (80,
  // 5).
  ASSERT_TRUE(other->LoadBleachRegionsFromBuffer(block, size, 2.0, 0.5));
  OverlayElementInfo element;
  ASSERT_EQ(other->GetBleachOverlay()->GetElementCount(), 2);
  ASSERT_TRUE(other->GetBleachOverlay()->GetElement(1, element));
  EXPECT_EQ(element.knots[1].x, 80.0);
  EXPECT_EQ(element.knots[1].y, 5.0);
  EXPECT_FALSE(other->LoadRoisFromBuffer(block, size / 2, 1.0, 1.0)) << "a cut block";
  EXPECT_FALSE(other->LoadRoisFromBuffer(nullptr, 0, 1.0, 1.0));
  // Loading does not take over the block: it is used for two loads and is still the test's to
  // free.
  std::free(block);
  other->Release();
}

// The members a full tree sets, per object kind, with a value that depends
// on the object's position so that mixed-up rows show.
struct Setting {
  const char* name;
  // Here t is the index of the track and c the index of the item within its collection. The
  // settings of a track itself are called with c as 0.
  std::function<CComVariant(int t, int c)> value;
};

// TriggerIn alternates between even and odd tracks, and only the last track, t 7, is a bleach
// track. Such members repeat across tracks, while others such as Name and SamplingNumber differ
// for each one.
const std::vector<Setting> kTrackSettings = {
    {"Name", [](int t, int) { return CComVariant(("Track " + std::to_string(t + 1)).c_str()); }},
    {"MultiplexOrder", [](int t, int) { return CComVariant(LONG(t + 1)); }},
    {"SamplingNumber", [](int t, int) { return CComVariant(LONG(2 + t)); }},
    {"TimeBetweenStacks", [](int t, int) { return CComVariant(0.5 * (t + 1)); }},
    {"IsBleachTrack", [](int t, int) { return CComVariant(SHORT(t == 7 ? -1 : 0)); }},
    {"TriggerIn", [](int t, int) { return CComVariant(t % 2 ? "Trigger2" : "Trigger1"); }},
    {"BleachRepeat", [](int t, int) { return CComVariant(LONG(t + 2)); }},
    {"IDTubeLens", [](int t, int) { return CComVariant(("Lens " + std::to_string(t)).c_str()); }},
};
const std::vector<Setting> kDetectionSettings = {
    {"Name", [](int t, int c) { return CComVariant(("Ch" + std::to_string(t) + std::to_string(c)).c_str()); }},
    {"DetectorGainABC1", [](int t, int c) { return CComVariant(100.0 * t + c); }},
    {"AmplifierOffsetFirstImage", [](int t, int c) { return CComVariant(-0.25 * (t + c)); }},
    {"IdAvailablePinhole", [](int, int c) { return CComVariant(c ? "PH2" : "PH1"); }},
    {"ZovWavelengthStart1", [](int t, int) { return CComVariant(450.0 + t); }},
};
const std::vector<Setting> kIlluminationSettings = {
    {"Name", [](int t, int c) { return CComVariant(("Line" + std::to_string(t) + std::to_string(c)).c_str()); }},
    {"Wavelength", [](int t, int) { return CComVariant(488.0 + 10 * t); }},
    {"PowerABC2", [](int t, int c) { return CComVariant(0.1 * (t + c + 1)); }},
};
const std::vector<Setting> kSplitterSettings = {
    {"Name", [](int t, int c) { return CComVariant(("BS" + std::to_string(t) + std::to_string(c)).c_str()); }},
    {"IDAvailableFilterSet", [](int t, int) { return CComVariant(("HFT " + std::to_string(400 + t)).c_str()); }},
};
// ColorRef and MMFIndex differ for each pair of t and c, since c is only 0 or 1 here: track 3,
// channel 1 gives 0x30001 and 7. A row read into the wrong channel or track therefore shows.
const std::vector<Setting> kDataSettings = {
    {"Name", [](int t, int c) { return CComVariant(("Data" + std::to_string(t) + std::to_string(c)).c_str()); }},
    {"ColorRef", [](int t, int c) { return CComVariant(LONG(0x10000 * t + c)); }},
    {"MMFIndex", [](int t, int c) { return CComVariant(LONG(2 * t + c)); }},
    {"BitsPerSample", [](int, int c) { return CComVariant(LONG(c ? 12 : 8)); }},
};

struct Child {
  const char* collection;
  int count;
  const std::vector<Setting>* settings;
};
// Both BuildThroughAutomation and Snapshot walk this table, so a collection or setting added here
// is set and compared without further code. Each name must be the automation name of a track
// member that returns a collection.
const Child kChildren[] = {
    {"DetectionChannels", 2, &kDetectionSettings},
    {"IlluminationChannels", 1, &kIlluminationSettings},
    {"BeamSplitters", 2, &kSplitterSettings},
    {"DataChannels", 2, &kDataSettings},
};

void SetAll(IDispatch* object, const std::vector<Setting>& settings, int t, int c) {
  for (const Setting& s : settings) EXPECT_EQ(Put(object, s.name, s.value(t, c)), S_OK) << s.name;
}

// The objects come back in variants that hold the reference, and pdispVal only borrows it. In
// nested calls the temporary variant lives to the end of the full statement, long enough for the
// call made on its pointer.
void BuildThroughAutomation(IDispatch* recording) {
  EXPECT_EQ(Put(recording, "Name", CComVariant("Eight tracks")), S_OK);
  EXPECT_EQ(Put(recording, "ScanMode", CComVariant("Stack")), S_OK);
  EXPECT_EQ(Put(recording, "PlanesPerVolume", CComVariant(LONG(24))), S_OK);
  EXPECT_EQ(Put(recording, "ZoomY", CComVariant(1.5)), S_OK);
  CComVariant tracks = Call(recording, "Tracks");
  for (int t = 0; t < 8; ++t) {
    CComVariant track = Call(tracks.pdispVal, "AddNew");
    SetAll(track.pdispVal, kTrackSettings, t, 0);
    for (const Child& child : kChildren) {
      CComVariant items = Call(track.pdispVal, child.collection);
      for (int c = 0; c < child.count; ++c) SetAll(Call(items.pdispVal, "AddNew").pdispVal, *child.settings, t, c);
    }
  }
  CComVariant laser = Call(Call(recording, "Lasers").pdispVal, "AddNew");
  EXPECT_EQ(Put(laser.pdispVal, "IdAvailableLaser", CComVariant("Argon")), S_OK);
  // Needed for the round trip: a laser that is not acquired is not stored, and the loaded tree
  // would then show "laser=none".
  EXPECT_EQ(Put(laser.pdispVal, "Acquire", CComVariant(true)), S_OK);
  CComVariant timer = Call(Call(recording, "Timers").pdispVal, "AddNew");
  EXPECT_EQ(Put(timer.pdispVal, "TimeInterval", CComVariant(30.0)), S_OK);
}

// Every set value as it reads back, in tree order.
std::vector<std::string> Snapshot(IDispatch* recording) {
  std::vector<std::string> seen;
  auto read = [&](IDispatch* object, const std::vector<Setting>& settings, const std::string& where) {
    for (const Setting& s : settings) seen.push_back(where + s.name + "=" + Shown(Get(object, s.name)));
  };
  for (const char* name : {"ScanMode", "PlanesPerVolume", "ZoomY"})
    seen.push_back(std::string(name) + "=" + Shown(Get(recording, name)));
  CComVariant tracks = Call(recording, "Tracks");
  LONG count = Get(tracks.pdispVal, "Count").lVal;
  seen.push_back("tracks=" + std::to_string(count));
  for (LONG t = 0; t < count; ++t) {
    CComVariant track = Call(tracks.pdispVal, "Item", {t});
    read(track.pdispVal, kTrackSettings, "T" + std::to_string(t) + ".");
    for (const Child& child : kChildren) {
      CComVariant items = Call(track.pdispVal, child.collection);
      LONG n = Get(items.pdispVal, "Count").lVal;
      // The count is an entry of its own, so a lost or surplus child shows even before its values
      // are compared.
      seen.push_back(std::string(child.collection) + "=" + std::to_string(n));
      for (LONG c = 0; c < n; ++c)
        read(Call(items.pdispVal, "Item", {c}).pdispVal, *child.settings,
             "T" + std::to_string(t) + "." + child.collection + std::to_string(c) + ".");
    }
  }
  CComVariant laser = Call(Call(recording, "Lasers").pdispVal, "Item", {LONG(0)});
  // An empty collection may give no object. Writing "none" turns that into a visible difference
  // instead of a call on a null pointer.
  seen.push_back("laser=" + (laser.pdispVal ? Shown(Get(laser.pdispVal, "IdAvailableLaser")) : "none"));
  CComVariant timer = Call(Call(recording, "Timers").pdispVal, "Item", {LONG(0)});
  seen.push_back("timer=" + (timer.pdispVal ? Shown(Get(timer.pdispVal, "TimeInterval")) : "none"));
  return seen;
}

TEST_F(RecordingAutomation, AWholeTreeSetThroughAutomationIsStoredLoadedAndCopiedUnchanged) {
  BuildThroughAutomation(dispatch);
  std::vector<std::string> built = Snapshot(dispatch);
  // The three recording members come first, so the track count is entry 3. This check and the next
  // guard against a tree that was built wrongly and then compared equal to itself.
  ASSERT_EQ(built[3], "tracks=8");
  EXPECT_EQ(built.back(), "timer=R8:30");

  std::string path = yrel::dao::testing::NewTestDatabasePath("automation");
  yrel::dao::testing::BuildDatabase(path, RecordingTestSchema());
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str()));

  COleRecording* loaded = new COleRecording;
  // The save must come first: m_recordingId then names the stored recording to load.
  ASSERT_TRUE(loaded->LoadFromDatabase(path.c_str(), recording->m_recordingId, TRUE));
  IDispatch* loadedDispatch = DispatchOf(loaded);
  EXPECT_EQ(Snapshot(loadedDispatch), built);
  EXPECT_EQ(Shown(Get(loadedDispatch, "Name")), "BSTR:Eight tracks");

  COleRecording* copy = new COleRecording;
  // Copies from the loaded recording, not the built one, so the tree passes through storage and
  // then through a copy, and must still equal the first snapshot.
  EXPECT_EQ(copy->CopyFrom(loaded), copy);
  IDispatch* copyDispatch = DispatchOf(copy);
  EXPECT_EQ(Snapshot(copyDispatch), built);
  EXPECT_EQ(Shown(Get(copyDispatch, "Name")), "BSTR:") << "a copy keeps its own name";

  // Copy through automation matches the tree item by item.
  COleRecording* matched = new COleRecording;
  IDispatch* matchedDispatch = DispatchOf(matched);
  EXPECT_EQ(Shown(Call(matchedDispatch, "Copy", {loadedDispatch})), "BOOL:-1");
  EXPECT_EQ(Snapshot(matchedDispatch), built);
  matchedDispatch->Release();
  matched->Release();

  // The copy owns its own tree: changing it leaves the loaded one alone.
  CComVariant first = Call(Call(copyDispatch, "Tracks").pdispVal, "Item", {LONG(0)});
  // Would show in the loaded snapshot as a changed "T0.Name" entry if the two recordings shared
  // track objects.
  EXPECT_EQ(Put(first.pdispVal, "Name", CComVariant("Changed")), S_OK);
  EXPECT_EQ(Snapshot(loadedDispatch), built);

  // Each recording made here has two references to drop, the dispatch pointer's and its own; the
  // fixture drops those of the first recording.
  copyDispatch->Release();
  copy->Release();
  loadedDispatch->Release();
  loaded->Release();
}

}  // namespace
