// The track object over tracks of the data server's current recording after
// a log-in on the simulated instrument, driven by DISPID as a macro drives
// it: its function table, every property, the recorded lines with the
// pending-line rule, the MultiplexType event, the channel object members,
// the counts, additions and removals, the switch, check and mode members.
#include "automation/host/tests/DataFixture.h"

#include <set>
#include <utility>
#include <vector>

#include "automation/data/CoDarvoTrack.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "platform/atl/CComModule.h"
#include "platform/com/DispatchTable.h"

namespace track_object {

using namespace kqv::testing;

namespace trk {
// The numbers are written out here and not taken from the dispatch table, so a member that gets
// another DISPID makes these tests fail. The DISPID base type lets them be passed to the calls
// without a cast.
enum : DISPID { kName = 1, kTimeBetweenStacks = 2, kMultiplexType = 7, kMultiplexOrder = 8, kAcquire = 13,
                kDataChannelCount = 22, kDataChannelRemove = 23, kDetectionChannelCount = 26,
                kDetectionChannelRemove = 27, kSwitchDetectionChannel = 30, kBeamSplitterAddNew = 31,
                kDataChannelAddNew = 32, kDetectionChannelAddNew = 33, kNumberOfActiveChannels = 35,
                kCheckBeamSplitters = 37, kDetectionChannelObjectOfActivatedIndex = 38,
                kBeamSplitterObjectByName = 41, kDataChannelObjectByChannel = 42, kDataChannelObjectByName = 43,
                kDataChannelObjectByIndex = 44, kIlluminationObjectByIndex = 46, kDetectionChannelObjectByChannel = 48,
                kDetectionChannelObjectByIndex = 49, kDetectionChannelObjectByName = 50, kSetDetectionMode = 57,
                kGetDetectionMode = 58, kSetLambdaDetectionMode = 65, kGetTrack = 100 };
}
constexpr DISPID kRootDarvoRecording = 14, kRecordingTrackObjectByIndex = 54;

// Gives 0 when there is no module. Only the difference between two readings matters to the
// fixture.
LONG ModuleLocks() { return _pAtlModule ? _pAtlModule->GetLockCount() : 0; }

// Holds two views of one track: server is the data server's own object, through which channels are
// added, and track is the automation object under test. The latter is reached as a macro would
// reach it, from the entry over the root object and its recording.
class TrackObject : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // A failed ASSERT in the base set-up only returns from that function, so the failure must be
    // asked for here before its members are used.
    if (HasFatalFailure()) return;
    // Taken after the base set-up and before the first object of this fixture, so TearDown
    // compares just what was made in between.
    locks = ModuleLocks();
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    // The assignment adds a reference of its own, since the variant gives up its reference when it
    // goes out of scope.
    kqv7 = root.pdispVal;
    CComVariant made;
    ASSERT_EQ(Call(kqv7, kRootDarvoRecording, DISPATCH_METHOD, {}, &made), S_OK);
    recording = made.pdispVal;
    // The numbers in the tests rest on this layout: two detection channels, Ch1 idle at index 0
    // and Ch2 acquiring at index 1, and two data channels, Ch2 acquiring at index 0 and R1 idle at
    // index 1. Adding or reordering channels here shifts the counts and indices expected below.
    server.Attach(AddTrack("Track1", 1));
    CComPtr<IDispatch> a, b, c, d;
    a.Attach(AddDetection(server, "Ch1", false));
    b.Attach(AddDetection(server, "Ch2", true));
    c.Attach(AddData(server, "Ch2", true));
    d.Attach(AddData(server, "R1", false));
    track = TrackByIndex(0);
    ASSERT_TRUE(track);
  }
  // The pointers are released by hand because the member destructors run only after TearDown, too
  // late for the lock count. The count is compared before the base class takes down its own
  // objects.
  void TearDown() override {
    track.Release();
    recording.Release();
    kqv7.Release();
    server.Release();
    EXPECT_EQ(ModuleLocks(), locks) << "every object made here is gone";
    DataObjects::TearDown();
  }
  // Returns null unless the call both hands out an object and sets its success argument to 1. Each
  // call makes a further automation object, which the caller must release before the lock count is
  // compared.
  CComPtr<IDispatch> TrackByIndex(LONG index) {
    SHORT found = -1;
    CComVariant made;
    Call(recording, kRecordingTrackObjectByIndex, DISPATCH_METHOD, {RefI2(&found), CComVariant(index)}, &made);
    return made.vt == VT_DISPATCH && found == 1 ? CComPtr<IDispatch>(made.pdispVal) : CComPtr<IDispatch>();
  }
  // A result other than the expected one is reported but does not end the test, so the returned
  // variant can be empty after a failed call.
  CComVariant Method(DISPID id, std::vector<CComVariant> args = {}, HRESULT expected = S_OK) {
    CComVariant value;
    EXPECT_EQ(Call(track, id, DISPATCH_METHOD, args, &value), expected) << "method " << id;
    return value;
  }
  LONG locks = 0;
  CComPtr<IDispatch> kqv7, recording, server, track;
};

TEST(TrackObjectTable, TheFunctionTableHoldsItsEntriesInDispidOrderGetBeforePutAndGetTrackLast) {
  const auto& members = yrel::com::DispatchTableOf<IDarvoTrack>::Get().Members();
  // 43 properties with a get and a put each make 86 entries, which leaves 43 for the methods.
  ASSERT_EQ(members.size(), 129u);
  const std::set<DISPID> properties = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 59,
                                       64, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86};
  EXPECT_EQ(properties.size(), 43u);
  DISPID last = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const auto& m = members[i];
    EXPECT_GE(m.dispid, last) << m.name;
    EXPECT_NE(m.dispid, 51) << "51 is not used";
    if (properties.count(m.dispid)) {
      // A property's two entries share a DISPID, so an id that differs from the previous entry's
      // marks the get and a repeated one the put. The start value 0 lies below the lowest id,
      // which makes the very first entry a get.
      const bool first = m.dispid != last;
      EXPECT_EQ(m.kind, first ? DISPATCH_PROPERTYGET : DISPATCH_PROPERTYPUT) << m.name;
    } else {
      EXPECT_EQ(m.kind, DISPATCH_METHOD) << m.name;
    }
    last = m.dispid;
  }
  EXPECT_EQ(members.back().name, "GetTrack");
  EXPECT_EQ(members.back().dispid, 100);
}

TEST_F(TrackObject, EveryPropertyReachesTheTrackAndComesBackAsPut) {
  const auto& members = yrel::com::DispatchTableOf<IDarvoTrack>::Get().Members();
  int checked = 0;
  for (const auto& m : members) {
    // Seven puts are passed over: 7, 8, 13, 14, 19, 59 and 64.
    if (m.kind != DISPATCH_PROPERTYPUT || m.dispid == trk::kMultiplexOrder || m.dispid == 14 || m.dispid == 19 ||
        m.dispid == 64 || m.dispid == 59 || m.dispid == trk::kMultiplexType || m.dispid == trk::kAcquire)
      continue;  // the track kinds, order, type, acquisition and spectral centre follow their own rules
    CComVariant value;
    // The value is made from the name or DISPID where the type allows it, so a put that lands in
    // another property is likely to be noticed. DISPID 2 as a double would give 4.5, and halves
    // are stored exactly, so the comparison needs no tolerance. Integers run from 1 to 3 and are
    // never 0.
    switch (m.params.front().vt) {
      case VT_BSTR: value = CComVariant(("T " + m.name + " µ").c_str()); break;
      case VT_R8: value = CComVariant(2.5 + m.dispid); break;
      case VT_BOOL: value = CComVariant(true); break;
      default: value = CComVariant(LONG(m.dispid % 3 + 1)); break;
    }
    ASSERT_EQ(Put(track, m.dispid, value), S_OK) << m.name;
    EXPECT_TRUE(Get(track, m.dispid) == value) << m.name << " " << Text(Get(track, m.dispid));
    ++checked;
  }
  // 43 properties less the seven passed over. Without this count, a table short of puts would pass
  // unnoticed.
  EXPECT_EQ(checked, 36);
}

TEST_F(TrackObject, RecordedPutsKeepTheLastLineOfAPathAndTheMultiplexTypeIsAlwaysHeard) {
  ASSERT_NO_FATAL_FAILURE(Record());
  // Three puts to one path: each replaces the line still pending, so a and b are never written.
  // The quotes inside the last name are doubled in the recorded text.
  for (const char* name : {"a", "b", "c \"d\""}) ASSERT_EQ(Put(track, trk::kName, CComVariant(name)), S_OK);
  EXPECT_EQ(app->GetLineWriter().GetPendingLine(), "Track.Name = \"c \"\"d\"\"\"");
  // A put to another path sends the pending name line out and becomes the pending one itself.
  ASSERT_EQ(Put(track, trk::kTimeBetweenStacks, CComVariant(2.5)), S_OK);
  OwnEvents();
  // The present value is read first so that the put changes nothing and the event cannot be due to
  // a change.
  const LONG type = Get(track, trk::kMultiplexType).lVal;
  ASSERT_EQ(Put(track, trk::kMultiplexType, CComVariant(type)), S_OK);
  const std::vector<std::string> events = OwnEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "MultiplexType,1," + std::to_string(type)), events.end())
      << "also for the value it has";
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Track.Name = \"c \"\"d\"\"\"", "Track.TimeBetweenStacks = 2.500000",
                                                  "Track.MultiplexType = " + std::to_string(type)}));
}

TEST_F(TrackObject, ChannelObjectsAreFoundByIndexNameChannelAndActiveIndex) {
  ASSERT_NO_FATAL_FAILURE(Record());
  // What is not found is not always answered alike: a detection channel index past the end gives
  // S_OK, an unknown name S_FALSE, and a data channel index past the end S_FALSE as well. The
  // success argument is 0 in all of these. The channel numbers 11 and 50 belong to Ch2 and R1 and
  // are not indices.
  const struct Case {
    DISPID id;
    CComVariant argument;
    HRESULT hr;
    SHORT found;
    const char* name;  // of the channel handed out
  } cases[] = {
      {trk::kDetectionChannelObjectByIndex, CComVariant(LONG(1)), S_OK, 1, "Ch2"},
      {trk::kDetectionChannelObjectByIndex, CComVariant(LONG(2)), S_OK, 0, nullptr},
      {trk::kDetectionChannelObjectByName, CComVariant("Ch1"), S_OK, 1, "Ch1"},
      {trk::kDetectionChannelObjectByName, CComVariant("Ch9"), S_FALSE, 0, nullptr},
      {trk::kDetectionChannelObjectByChannel, CComVariant(LONG(11)), S_OK, 1, "Ch2"},
      {trk::kDetectionChannelObjectOfActivatedIndex, CComVariant(LONG(0)), S_OK, 1, "Ch2"},
      {trk::kDetectionChannelObjectOfActivatedIndex, CComVariant(LONG(1)), S_FALSE, 0, nullptr},
      {trk::kDataChannelObjectByIndex, CComVariant(LONG(2)), S_FALSE, 0, nullptr},
      {trk::kDataChannelObjectByChannel, CComVariant(LONG(50)), S_OK, 1, "R1"},
      {trk::kDataChannelObjectByName, CComVariant("Ch2"), S_OK, 1, "Ch2"},
      {trk::kIlluminationObjectByIndex, CComVariant(LONG(0)), S_OK, 0, nullptr},
      {trk::kBeamSplitterObjectByName, CComVariant("NFT1"), S_FALSE, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Starts at -1, so a 0 shows that the member really wrote its answer.
    SHORT found = -1;
    CComVariant object;
    EXPECT_EQ(Call(track, c.id, DISPATCH_METHOD, {RefI2(&found), c.argument}, &object), c.hr) << c.id;
    EXPECT_EQ(found, c.found) << c.id;
    if (c.name) {
      ASSERT_EQ(object.vt, VT_DISPATCH) << c.id;
      EXPECT_EQ(Text(Get(object.pdispVal, 1)), c.name) << c.id;
    } else {
      // An empty variant and a null object pointer both count as nothing handed out. The type is
      // tested first, since the pointer means nothing in an empty variant.
      EXPECT_TRUE(object.vt == VT_EMPTY || !object.pdispVal) << c.id;
    }
  }
  // One line per variable: the last getter of each kind.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            "Set DetectionChannel = Track.DetectionChannelObjectOfActivatedIndex(0, Success)",
                            "Set DataChannel = Track.DataChannelObjectByName(\"Ch2\", Success)"}));
  // A null Successful is refused before anything is made.
  CComPtr<IDarvoTrack> typed;
  // The typed interface lets a test hand in a null out pointer directly. QueryInterface adds a
  // reference, which the local pointer drops before TearDown counts the locks.
  ASSERT_EQ(track->QueryInterface(IID_IDarvoTrack, reinterpret_cast<void**>(&typed)), S_OK);
  CComPtr<IDarvoDetectionChannel> none;
  EXPECT_EQ(typed->DetectionChannelObjectByIndex(0, nullptr, &none), kNullOutPointer);
  EXPECT_FALSE(none);
  VARIANT_BOOL done = VARIANT_TRUE;
  // One null pointer is enough for the refusal, even though the result pointer is valid.
  EXPECT_EQ(typed->NumberOfActiveChannels(nullptr, &done), kNullOutPointer);
}

TEST_F(TrackObject, CountsAdditionsAndRemovalsChangeTheTrackAndRecordTheirCalls) {
  ASSERT_NO_FATAL_FAILURE(Record());
  EXPECT_EQ(Method(trk::kDetectionChannelCount).lVal, 2);
  EXPECT_EQ(Method(trk::kDetectionChannelAddNew, {CComVariant("Ch3")}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(trk::kDetectionChannelCount).lVal, 3);
  // Index 1 is R1, so Ch2 is the data channel that remains.
  EXPECT_EQ(Method(trk::kDataChannelRemove, {CComVariant(LONG(1))}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(trk::kDataChannelCount).lVal, 1);
  CComPtr<IDarvoTrack> typed;
  ASSERT_EQ(track->QueryInterface(IID_IDarvoTrack, reinterpret_cast<void**>(&typed)), S_OK);
  // The call is refused and the count stays at 3, yet its line still appears in the recording
  // below.
  EXPECT_EQ(typed->DetectionChannelRemove(0, nullptr), kNullOutPointer);
  EXPECT_EQ(Method(trk::kDetectionChannelCount).lVal, 3) << "nothing removed";
  LONG active = -1;
  EXPECT_EQ(Method(trk::kNumberOfActiveChannels, {RefI4(&active)}).boolVal, VARIANT_TRUE);
  // Only Ch2 acquires; the newly added Ch3 does not count as active.
  EXPECT_EQ(active, 1);
  EXPECT_EQ(Method(trk::kCheckBeamSplitters, {CComVariant(SHORT(5))}).vt, VT_BOOL);
  // The counting members record nothing. The beam splitter check records its argument as a truth
  // value, so the 5 appears as TRUE.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Track.DetectionChannelAddNew \"Ch3\"", "Track.DataChannelRemove 1",
                                                  "Track.DetectionChannelRemove 0",
                                                  "Call Track.CheckBeamSplitters( TRUE )"}));
}

TEST_F(TrackObject, ASwitchOutsideARecordingLeavesTheRecordersPendingLineAlone) {
  const std::string pending = app->GetLineWriter().GetPendingLine();
  CComVariant done = Method(trk::kSwitchDetectionChannel,
                            {CComVariant(LONG(8)), CComVariant(LONG(255)), CComVariant(SHORT(-1)), CComVariant(LONG(10))});
  // Only the type is checked, so the test does not depend on whether the switch succeeds.
  EXPECT_EQ(done.vt, VT_BOOL);
  EXPECT_EQ(app->GetLineWriter().GetPendingLine(), pending);
  CComPtr<IDarvoTrack> typed;
  ASSERT_EQ(track->QueryInterface(IID_IDarvoTrack, reinterpret_cast<void**>(&typed)), S_OK);
  EXPECT_EQ(typed->SwitchDetectionChannel(10, 0, 0, 0, nullptr), kNullOutPointer);
}

TEST_F(TrackObject, TheConfigurationMembersAnswerTheToolFunctionsAndRefuseANullPointer) {
  enum : DISPID { kSaveConfigurationSetting = 53 };
  EXPECT_EQ(Method(kSaveConfigurationSetting, {CComVariant("Konfig µ")}).boolVal, VARIANT_TRUE);
  CComPtr<IDarvoTrack> typed;
  ASSERT_EQ(track->QueryInterface(IID_IDarvoTrack, reinterpret_cast<void**>(&typed)), S_OK);
  EXPECT_EQ(typed->SaveConfigurationSetting(nullptr, nullptr), kNullOutPointer);
  EXPECT_EQ(typed->LoadSaveConfiguration(nullptr), kNullOutPointer);
}

TEST_F(TrackObject, TheModeMembersSwitchOnlyTheListedModesAndGetTrackNamesTheObject) {
  EXPECT_EQ(Method(trk::kSetDetectionMode, {CComVariant(LONG(4))}).boolVal, VARIANT_FALSE) << "no such mode";
  EXPECT_EQ(Method(trk::kSetDetectionMode, {CComVariant(LONG(99))}).boolVal, VARIANT_FALSE);
  // 77 is none of the modes accepted below. If the member answers false it must leave the variable
  // alone, otherwise the mode has to be 2, 3 or 6.
  LONG mode = 77;
  CComVariant got = Method(trk::kGetDetectionMode, {RefI4(&mode)});
  EXPECT_TRUE(got.boolVal == VARIANT_FALSE ? mode == 77 : (mode == 2 || mode == 3 || mode == 6)) << mode;
  const LONG id = Method(trk::kGetTrack).lVal;
  CComPtr<IDarvoTrack> typed;
  ASSERT_EQ(track->QueryInterface(IID_IDarvoTrack, reinterpret_cast<void**>(&typed)), S_OK);
  // The id leads back to the very same object, not to another one over the same track. The cast
  // from the interface is valid only because the object is a CoDarvoTrack in this process.
  EXPECT_EQ(CoDarvoTrack::FromHandle(id), static_cast<CoDarvoTrack*>(typed.p));
  EXPECT_EQ(&CoDarvoTrack::FromHandle(id)->GetTrackWrapper(), &static_cast<CoDarvoTrack*>(typed.p)->GetTrackWrapper());
  EXPECT_EQ(typed->GetTrack(nullptr), kNullOutPointer);
  // Must go before track is released: while this reference lives, the object does too, and its id
  // would still be found.
  typed.Release();
  // Made while the first object is still alive, so the two addresses cannot coincide by reuse of
  // memory.
  CComPtr<IDispatch> other = TrackByIndex(0);
  EXPECT_NE(other.p, track.p) << "each call makes a new object";
  track.Release();
  // The second object over the same track still exists here, so the id belongs to one automation
  // object and not to the track behind it.
  EXPECT_EQ(CoDarvoTrack::FromHandle(id), nullptr) << "the id of a track object that is gone";
}

}  // namespace track_object
