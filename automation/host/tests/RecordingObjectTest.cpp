// The recording object on the data server's current recording after a
// log-in on the simulated instrument, driven by DISPID as a macro drives it:
// its function table, the parameters with their recorded assignments, the
// add, remove and object members with their recorded calls, the depth
// correction's members and the copy between two recordings by their ids.
#include "automation/host/tests/DataFixture.h"

#include <set>
#include <utility>
#include <vector>

#include "automation/core/KqvHandle.h"
#include "automation/data/CoDarvoRecording.h"
#include "automation/testing/NotImplementedMembers.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "platform/com/DispatchTable.h"

namespace recording_object {

using namespace kqv::testing;

namespace rec {
// The ids are written out as plain numbers instead of being taken from the interface, so a member
// that is called here and gets renumbered shows up as a failing test.
enum : DISPID { kName = 1, kSamplesPerLine = 4, kFrameSpacing = 8, kZoomX = 16, kScanMode = 20,
                kTimeSeries = 21, kScanDirection = 23, kStartScanTime = 30, kFitFramesizeToROIs = 33,
                kNumberOfChannels = 45, kTrackCount = 46, kTrackRemove = 47, kLaserCount = 48, kLaserRemove = 49,
                kLaserAddNew = 51, kLaserObjectByIndex = 52, kLaserObjectByName = 53, kMarkersCount = 57,
                kMarkersRemove = 59, kMarkersAddNew = 60, kTimersObjectByIndex = 62, kTimersAddNew = 64,
                kSetABC1Reference = 84, kDoZCorrection = 86, kCopy = 42, kCameraBinning = 90, kCameraOffsetY = 95,
                kGetRecording = 100 };
}
constexpr DISPID kRootDarvoRecording = 14, kRootCreateBackupRecording = 52;

// Gives the interface's own members a body through the macro, so a fake derived from it overrides
// just the members its test needs. The three IUnknown members are still left to the derived class.
class NoRecording : public IDispatchImpl<IDarvoRecording> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVORECORDING_MEMBERS)
};

// A recording that answers any id it is told to as its GetRecording.
class IdRecording final : public NoRecording {
 public:
  explicit IdRecording(LONG id) : id_(id) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    // Answers the three identities a caller can ask of a recording object. For another id the out
    // pointer is nulled before the refusal, as COM requires.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDarvoRecording) {
      *out = static_cast<IDarvoRecording*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the test's stack, so the counts are constants and nothing is ever deleted.
  // This is also why QueryInterface hands out the pointer without calling AddRef.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetRecording(LONG* id) override {
    *id = id_;
    return S_OK;
  }

 private:
  LONG id_;
};

// Reaches the recording the way a macro does: member 3 of the entry object gives the root, and the
// root's member 14 gives the recording. Tests then work on `recording` by DISPID, mostly through
// Method, Put and Get.
class RecordingObject : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // An ASSERT in the base SetUp leaves only that function, so the failure has to be asked for
    // here before the entry object is used.
    if (HasFatalFailure()) return;
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    // The smart pointer takes a reference of its own, because the variant releases its reference
    // when SetUp ends.
    kqv7 = root.pdispVal;
    recording = RootObject(kRootDarvoRecording);
    ASSERT_TRUE(recording);
  }
  void TearDown() override {
    // Both objects are let go before the base class takes its part down. CComPtr::Release also
    // nulls the pointer, so the fixture's destructor does not release a second time.
    recording.Release();
    kqv7.Release();
    DataObjects::TearDown();
  }
  // Calls a method of the root and returns the object it answers. A result that is not
  // VT_DISPATCH, or holds a null object, comes back as an empty pointer, so callers check it
  // before use.
  CComPtr<IDispatch> RootObject(DISPID id) {
    CComVariant made;
    EXPECT_EQ(Call(kqv7, id, DISPATCH_METHOD, {}, &made), S_OK) << id;
    return made.vt == VT_DISPATCH ? CComPtr<IDispatch>(made.pdispVal) : CComPtr<IDispatch>();
  }
  // Arguments are listed last first, the order in which IDispatch takes them: {RefI2(&found),
  // "L1"} is the call recorded as LaserObjectByName("L1", Success). The result code must equal
  // `expected` exactly, so a lookup that finds nothing has to be called with S_FALSE.
  CComVariant Method(DISPID id, std::vector<CComVariant> args = {}, HRESULT expected = S_OK) {
    CComVariant value;
    EXPECT_EQ(Call(recording, id, DISPATCH_METHOD, args, &value), expected) << "method " << id;
    return value;
  }
  CComPtr<IDispatch> kqv7;
  CComPtr<IDispatch> recording;
};

TEST(RecordingObjectTable, TheFunctionTableHasEveryMemberInOrderWithTheCameraPutsFirst) {
  // The expected table is built from the id ranges and compared as a sequence, so a swapped pair
  // fails as well as a missing one. Ids 1 to 95 and 100 make 96 members. Of these 44 are
  // properties with two slots each and 52 are methods with one, which gives 88 + 52 = 140.
  const auto& members = yrel::com::DispatchTableOf<IDarvoRecording>::Get().Members();
  std::set<DISPID> properties = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 81, 82, 83, 87, 90, 91, 92, 93, 94, 95};
  std::vector<std::pair<DISPID, WORD>> expected;
  for (DISPID id = 1; id <= 100; ++id) {
    // The ids 96 to 99 are a gap in the numbering: GetRecording follows at 100 directly after the
    // last camera property at 95.
    if (id > 95 && id < 100) continue;
    if (!properties.count(id)) expected.push_back({id, DISPATCH_METHOD});
    else if (id >= 90) expected.push_back({id, DISPATCH_PROPERTYPUT}), expected.push_back({id, DISPATCH_PROPERTYGET});
    else expected.push_back({id, DISPATCH_PROPERTYGET}), expected.push_back({id, DISPATCH_PROPERTYPUT});
  }
  std::vector<std::pair<DISPID, WORD>> slots;
  for (const auto& m : members) slots.push_back({m.dispid, m.kind});
  EXPECT_EQ(slots, expected);
  EXPECT_EQ(slots.size(), 140u);
}

TEST_F(RecordingObject, EveryPutReachesTheRecordingAndRecordsItsAssignment) {
  // The mode is set before recording starts, so it leaves no line of its own. It matters for the
  // line length: in a plane scan 5 samples are held as 4, while the recorded line still shows the
  // 5 the macro gave.
  kqv->GetCurrentRecording().SetScanMode("Plane");
  ASSERT_NO_FATAL_FAILURE(Record());
  // Each row gives the value put, the value read back and the line recorded. Quotes inside a text
  // are doubled, floating values carry six decimals, and a null line marks a put that is expected
  // to leave no trace in the macro.
  const struct {
    DISPID id;
    CComVariant value, readBack;
    const char* line;
  } cases[] = {
      {rec::kName, CComVariant("Zelle \"A\" µ"), CComVariant("Zelle \"A\" µ"), "Recording.Name = \"Zelle \"\"A\"\" µ\""},
      {rec::kSamplesPerLine, CComVariant(LONG(5)), CComVariant(LONG(4)), "Recording.SamplesPerLine = 5"},
      {rec::kFrameSpacing, CComVariant(1.5), CComVariant(1.5), "Recording.FrameSpacing = 1.500000"},
      {rec::kTimeSeries, CComVariant(true), CComVariant(true), "Recording.TimeSeries = TRUE"},
      {rec::kScanDirection, CComVariant(LONG(1)), CComVariant(LONG(1)), "Recording.ScanDirection = 1"},
      {rec::kCameraBinning, CComVariant(LONG(2)), CComVariant(LONG(2)), "Recording.CameraBinning = 2"},
      {rec::kCameraOffsetY, CComVariant(-0.25), CComVariant(-0.25), "Recording.CameraOffsetY = -0.250000"},
      {rec::kFitFramesizeToROIs, CComVariant(true), CComVariant(true), nullptr},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) {
    ASSERT_EQ(Put(recording, c.id, c.value), S_OK) << c.id;
    EXPECT_TRUE(Get(recording, c.id) == c.readBack) << c.id;
    if (c.line) lines.push_back(c.line);
  }
  EXPECT_EQ(Recorded(), lines);
}

TEST_F(RecordingObject, AddsRemovesAndObjectsRecordTheirCallsAndAnswerTheirFlags) {
  ASSERT_NO_FATAL_FAILURE(Record());
  EXPECT_EQ(Method(rec::kLaserAddNew, {CComVariant("L1")}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(rec::kTimersAddNew, {CComVariant("T1")}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(rec::kMarkersAddNew, {CComVariant("M1")}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(rec::kLaserCount).lVal, 1);
  EXPECT_EQ(Method(rec::kMarkersCount).lVal, 1);
  // Two object lines of one variable: only the last stays.
  SHORT found = -1;
  CComVariant laser = Method(rec::kLaserObjectByIndex, {RefI2(&found), CComVariant(LONG(0))});
  ASSERT_EQ(laser.vt, VT_DISPATCH);
  EXPECT_EQ(found, 1) << "1, not VARIANT_TRUE";
  // This lookup assigns the same variable Laser as the one by index before it, so its line
  // replaces the pending one. That is why the expected list at the end has no LaserObjectByIndex.
  CComVariant byName = Method(rec::kLaserObjectByName, {RefI2(&found), CComVariant("L1")});
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Text(Get(byName.pdispVal, laser::kName)), "L1");
  // The flag is set to -1 so that the 0 checked below must have been written by the call. Index 5
  // lies beyond the single timer, and the failed lookup records no line.
  found = -1;
  CComVariant none = Method(rec::kTimersObjectByIndex, {RefI2(&found), CComVariant(LONG(5))}, S_FALSE);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(none.vt == VT_EMPTY || (none.vt == VT_DISPATCH && !none.pdispVal));
  // A null out-pointer: the removal of a laser is recorded all the same, that of markers is not.
  CComPtr<IDarvoRecording> typed;
  // The typed interface is needed here because the test passes a null out-pointer itself, which
  // the late-bound helper does not do.
  ASSERT_EQ(recording->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&typed)), S_OK);
  EXPECT_EQ(typed->LaserRemove(0, nullptr), kNullOutPointer);
  EXPECT_EQ(typed->MarkersRemove(0, nullptr), kNullOutPointer);
  EXPECT_EQ(Method(rec::kLaserCount).lVal, 1) << "nothing removed";
  EXPECT_EQ(Method(rec::kMarkersCount).lVal, 1);
  // These two methods answer the plain number 1, where the additions above answer VARIANT_TRUE,
  // which is -1. The reference leaves a line in the macro, the correction does not.
  EXPECT_EQ(Method(rec::kSetABC1Reference).boolVal, 1) << "the reference answers 1";
  EXPECT_EQ(Method(rec::kDoZCorrection).boolVal, 1);
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Recording.LaserAddNew \"L1\"", "Recording.TimersAddNew \"T1\"",
                                                  "Recording.MarkersAddNew \"M1\"",
                                                  "Set Laser = Recording.LaserObjectByName(\"L1\", Success)",
                                                  "Recording.LaserRemove 0", "Recording.SetABC1Reference"}));
}

TEST_F(RecordingObject, MarkerAndTimerSettingsAreKeptUnderANameAndPutBack) {
  enum : DISPID { kMarkersObjectByIndex = 58, kTimersObjectByIndex = 62, kSaveMarkerSetting = 77,
                  kLoadMarkerSetting = 78, kLoadTimerSetting = 79, kSaveTimerSetting = 80 };
  constexpr DISPID kMarkerDescription = 2, kTimerInterval = 1;
  // The settings go back to the markers and timers of the default names.
  ASSERT_EQ(Method(rec::kMarkersAddNew, {CComVariant("Marker1")}).boolVal, VARIANT_TRUE);
  ASSERT_EQ(Method(rec::kTimersAddNew, {CComVariant("Timer1")}).boolVal, VARIANT_TRUE);
  SHORT found = 0;
  CComVariant marker = Method(kMarkersObjectByIndex, {RefI2(&found), CComVariant(LONG(0))});
  CComVariant timer = Method(kTimersObjectByIndex, {RefI2(&found), CComVariant(LONG(0))});
  ASSERT_EQ(marker.vt, VT_DISPATCH);
  ASSERT_EQ(timer.vt, VT_DISPATCH);
  ASSERT_EQ(Put(marker.pdispVal, kMarkerDescription, CComVariant("vorher")), S_OK);
  ASSERT_EQ(Put(timer.pdispVal, kTimerInterval, CComVariant(2.5)), S_OK);
  // Markers and timers are stored under the same name, and each kind loads back its own values.
  // The sequence is to save "vorher" and 2.5, overwrite them with "nachher" and 7.0, then load and
  // expect the first pair again.
  EXPECT_EQ(Method(kSaveMarkerSetting, {CComVariant("Satz µ")}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(kSaveTimerSetting, {CComVariant("Satz µ")}).boolVal, VARIANT_TRUE);
  ASSERT_EQ(Put(marker.pdispVal, kMarkerDescription, CComVariant("nachher")), S_OK);
  ASSERT_EQ(Put(timer.pdispVal, kTimerInterval, CComVariant(7.0)), S_OK);
  EXPECT_EQ(Method(kLoadMarkerSetting, {CComVariant("Satz µ")}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(kLoadTimerSetting, {CComVariant("Satz µ")}).boolVal, VARIANT_TRUE);
  // Both objects are fetched again after loading, so the checks read what the recording holds now
  // and do not depend on the earlier objects following the change.
  marker = Method(kMarkersObjectByIndex, {RefI2(&found), CComVariant(LONG(0))});
  timer = Method(kTimersObjectByIndex, {RefI2(&found), CComVariant(LONG(0))});
  ASSERT_EQ(marker.vt, VT_DISPATCH);
  ASSERT_EQ(timer.vt, VT_DISPATCH);
  EXPECT_EQ(Text(Get(marker.pdispVal, kMarkerDescription)), "vorher");
  EXPECT_EQ(Get(timer.pdispVal, kTimerInterval).dblVal, 2.5);
  // A name that was never saved is no call failure: the method still returns S_OK, which Method
  // checks by default, and reports the miss through its VARIANT_FALSE.
  EXPECT_EQ(Method(kLoadMarkerSetting, {CComVariant("nie gespeichert")}).boolVal, VARIANT_FALSE);
}

TEST_F(RecordingObject, TrackObjectsRecordOnlyTheLastLineOfTheirVariable) {
  enum : DISPID { kTrackObjectByIndex = 54, kTrackObjectByName = 55 };
  // The three tracks are made before recording starts, so their creation adds nothing to the
  // expected lines. Attach takes over the reference AddTrack returns.
  for (const auto& [name, order] : {std::pair{"T1", 1L}, {"T2", 2L}, {"T3", 3L}}) {
    CComPtr<IDispatch> made;
    made.Attach(AddTrack(name, order));
  }
  ASSERT_NO_FATAL_FAILURE(Record());
  SHORT found = -1;
  CComVariant none = Method(kTrackObjectByIndex, {RefI2(&found), CComVariant(LONG(5))}, S_FALSE);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(none.vt == VT_EMPTY || !none.pdispVal);
  CComVariant first = Method(kTrackObjectByIndex, {RefI2(&found), CComVariant(LONG(0))});
  CComVariant second = Method(kTrackObjectByIndex, {RefI2(&found), CComVariant(LONG(1))});
  EXPECT_EQ(found, 1);
  ASSERT_EQ(second.vt, VT_DISPATCH);
  EXPECT_EQ(Text(Get(second.pdispVal, 1)), "T2");
  // A line for the variable Track stays pending until another kind of line or the end of recording
  // flushes it. The lookup of index 1 has therefore replaced that of index 0, and the one by name
  // below replaces it in turn, leaving a single line.
  EXPECT_EQ(app->GetLineWriter().GetPendingLine(), "Set Track = Recording.TrackObjectByIndex(1, Success)");
  CComVariant byName = Method(kTrackObjectByName, {RefI2(&found), CComVariant("T3")});
  ASSERT_EQ(byName.vt, VT_DISPATCH);
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Set Track = Recording.TrackObjectByName(\"T3\", Success)"}));
}

TEST_F(RecordingObject, CopyTakesOnlyALiveRecordingNamedByItsOwnId) {
  CComPtr<IDispatch> backup = RootObject(kRootCreateBackupRecording);
  ASSERT_TRUE(backup);
  // The data server copies the scan parameters (not the texts).
  ASSERT_EQ(Put(backup, rec::kSamplesPerLine, CComVariant(LONG(256))), S_OK);
  ASSERT_EQ(Put(backup, rec::kZoomX, CComVariant(2.5)), S_OK);
  CComVariant done = Method(rec::kCopy, {CComVariant(static_cast<IDispatch*>(backup))});
  EXPECT_EQ(done.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Get(recording, rec::kSamplesPerLine).lVal, 256);
  EXPECT_EQ(Get(recording, rec::kZoomX).dblVal, 2.5);

  // The length is moved away from the backup's 256, so that a copy made by one of the refused
  // calls below would show in the final check for 128.
  ASSERT_EQ(Put(recording, rec::kSamplesPerLine, CComVariant(LONG(128))), S_OK);
  done = Method(rec::kCopy, {CComVariant(static_cast<IDispatch*>(nullptr))}, S_FALSE);
  EXPECT_EQ(done.boolVal, VARIANT_FALSE);
  LONG staleId = 0;
  {
    // The backup lives only inside this block. Its id is kept while the object is released, which
    // leaves a number that once named a recording.
    CComPtr<IDispatch> gone = RootObject(kRootCreateBackupRecording);
    CComVariant id;
    ASSERT_EQ(Call(gone, rec::kGetRecording, DISPATCH_METHOD, {}, &id), S_OK);
    staleId = id.lVal;
    EXPECT_NE(staleId, 0);
  }
  struct Other {};
  CKqvHandle<Other> otherKind;
  Other other;
  // Three ids that must not pass for a live recording: one whose recording has been released, one
  // that belongs to an object of another type, and an arbitrary number. Each is offered by an
  // object that otherwise answers as a recording.
  for (LONG id : {staleId, static_cast<LONG>(otherKind.Id(&other)), LONG(0x7FFF4321)}) {
    IdRecording liar(id);
    CComVariant refused = Method(rec::kCopy, {CComVariant(static_cast<IDispatch*>(&liar))}, S_FALSE);
    EXPECT_EQ(refused.boolVal, VARIANT_FALSE) << id;
  }
  EXPECT_EQ(Get(recording, rec::kSamplesPerLine).lVal, 128) << "nothing copied";
}

}  // namespace recording_object
