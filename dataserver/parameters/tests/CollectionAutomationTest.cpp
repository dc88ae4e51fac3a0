// The collections of the parameter tree through automation: Count, Item by
// index (also by reference) or by name, AddNew and Remove at their DISPIDs;
// a selector that names nothing gives Nothing, a removal that removes
// nothing gives FALSE.
#include <gtest/gtest.h>

#include <functional>

#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/tests/AutomationSupport.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

using yrel::scan::testing::FakeOldRastrion;

constexpr DISPID kCount = 1, kItem = 2, kAddNew = 3, kRemove = 4;

// Holds one recording, reached by the tests both as a C++ object and through its dispatch
// interface.
class CollectionAutomation : public ::testing::Test {
 protected:
  CollectionAutomation() : recording(new COleRecording) {
    recording->ExternalQueryInterface(&IID_IOleRecording, reinterpret_cast<void**>(&dispatch));
    // Gives up the reference from new, so the one behind dispatch keeps the object alive.
    // recording is then a borrowed pointer, valid until the destructor releases dispatch.
    recording->Release();
  }
  ~CollectionAutomation() override { dispatch->Release(); }

  // A tracks collection holding tracks of these names.
  CComVariant Tracks(std::initializer_list<const char*> names) {
    CComVariant tracks = Call(dispatch, "Tracks");
    for (const char* name : names) {
      CComVariant track = CallAt(tracks.pdispVal, kAddNew);
      EXPECT_EQ(Put(track.pdispVal, "Name", CComVariant(name)), S_OK);
    }
    return tracks;
  }
  // A result that is no object, or a null one, comes back as its Shown text, so a table can list
  // names and "DISPATCH:null" in one column.
  static std::string NameOf(const CComVariant& item) {
    if (item.vt != VT_DISPATCH || item.pdispVal == nullptr) return Shown(item);
    return yrel::com::BstrToUtf8(Get(item.pdispVal, "Name").bstrVal);
  }

  COleRecording* recording;
  IDispatch* dispatch = nullptr;
};

TEST_F(CollectionAutomation, EveryCollectionAnswersItsInterfaceAndTheFourMembers) {
  // The last four collections belong to a track, so one has to exist first. The tracks collection
  // therefore starts with one item, which is why the counts below are relative.
  COleTrack* track = static_cast<COleTrack*>(recording->GetTrackList()->AppendItem());
  struct Case {
    const char* label;
    CCmdTarget* collection;
    const IID& iid;
  } cases[] = {
      {"tracks", recording->GetTrackList(), IID_IOleTracks},
      {"lasers", recording->GetLaserList(), IID_IOleLasers},
      {"timers", recording->GetTimerList(), IID_IOleTimers},
      {"markers", recording->GetMarkerList(), IID_IOleMarkers},
      {"detection", track->DetectionChannels(), IID_IOleDetectionChannels},
      {"illumination", track->IlluminationChannels(), IID_IOleIlluminationChannels},
      {"data", track->DataChannels(), IID_IOleDataChannels},
      {"splitters", track->BeamSplitters(), IID_IOleBeamSplitters},
  };
  for (const Case& c : cases) {
    IDispatch* collection = nullptr;
    ASSERT_EQ(c.collection->ExternalQueryInterface(&c.iid, reinterpret_cast<void**>(&collection)), S_OK) << c.label;
    const char* names[] = {"Count", "Item", "AddNew", "Remove"};
    // The DISPIDs run from 1 to 4 in the order of the names, hence the index id - 1.
    for (DISPID id = 1; id <= 4; ++id) EXPECT_EQ(IdOf(collection, names[id - 1]), id) << c.label;
    long before = Get(collection, "Count").lVal;
    CComVariant added = CallAt(collection, kAddNew);
    ASSERT_EQ(added.vt, VT_DISPATCH) << c.label;
    EXPECT_NE(added.pdispVal, nullptr) << c.label;
    EXPECT_EQ(Shown(GetAt(collection, kCount)), "I4:" + std::to_string(before + 1)) << c.label;
    // A new item goes to the end, so the old count is its index. Automation's TRUE is -1.
    EXPECT_EQ(Shown(CallAt(collection, kRemove, {LONG(before)})), "BOOL:-1") << c.label;
    EXPECT_EQ(Shown(GetAt(collection, kCount)), "I4:" + std::to_string(before)) << c.label;
    collection->Release();
  }
}

TEST_F(CollectionAutomation, ItemSelectsByIndexOrByNameIgnoringCaseAndOtherwiseGivesNothing) {
  CComVariant tracks = Tracks({"Green", "Red", "Red"});
  LONG one = 1;
  CComVariant byRef;
  // A by-reference variant holds only the address of one, which must live as long as the selector
  // is used. It selects index 1, the first "Red".
  byRef.vt = VT_I4 | VT_BYREF;
  byRef.plVal = &one;
  CComVariant nullRef;
  nullRef.vt = VT_I4 | VT_BYREF;
  nullRef.plVal = nullptr;
  struct Case {
    CComVariant selector;
    const char* expected;
  } cases[] = {
      {LONG(0), "Green"},   {SHORT(2), "Red"},         {byRef, "Red"},          {"GREEN", "Green"},
      {LONG(-1), "DISPATCH:null"}, {LONG(3), "DISPATCH:null"}, {1.0, "DISPATCH:null"}, {nullRef, "DISPATCH:null"},
      {"Blue", "DISPATCH:null"},   {"", "DISPATCH:null"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameOf(CallAt(tracks.pdispVal, kItem, {c.selector})), c.expected) << Shown(c.selector);
  // The first of two items of one name.
  CComVariant red = CallAt(tracks.pdispVal, kItem, {"red"});
  // Compares the object pointers, since both items are named "Red" and the name could not tell
  // index 1 from index 2.
  EXPECT_EQ(red.pdispVal, CallAt(tracks.pdispVal, kItem, {LONG(1)}).pdispVal);
}

TEST_F(CollectionAutomation, RemoveClosesTheGapAndRefusesWhatItCannotRemove) {
  CComVariant tracks = Tracks({"A", "B", "C"});
  EXPECT_EQ(Shown(CallAt(tracks.pdispVal, kRemove, {LONG(1)})), "BOOL:-1");
  EXPECT_EQ(NameOf(CallAt(tracks.pdispVal, kItem, {LONG(1)})), "C");
  // After one removal two items are left, so 2 is the first index past the end.
  for (LONG bad : {-1, 2, 100}) EXPECT_EQ(Shown(CallAt(tracks.pdispVal, kRemove, {bad})), "BOOL:0") << bad;
  EXPECT_EQ(Shown(GetAt(tracks.pdispVal, kCount)), "I4:2");
  CComVariant notAnIndex("one");
  // A text selector is refused with an error code and not with FALSE. The call bypasses CallAt,
  // which would report anything but S_OK as a failure.
  EXPECT_EQ(yrel::com::DispatchInvoke(tracks.pdispVal, kRemove, DISPATCH_METHOD, &notAnIndex, 1, nullptr),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Shown(GetAt(tracks.pdispVal, kCount)), "I4:2");
}

TEST_F(CollectionAutomation, AnItemAClientHoldsOutlivesItsRemoval) {
  CComVariant tracks = Tracks({"Kept"});
  // The variant holds its own reference, which keeps the track alive once the collection has let
  // go of it.
  CComVariant held = CallAt(tracks.pdispVal, kItem, {LONG(0)});
  EXPECT_EQ(Shown(CallAt(tracks.pdispVal, kRemove, {LONG(0)})), "BOOL:-1");
  EXPECT_EQ(NameOf(held), "Kept");
  EXPECT_EQ(Put(held.pdispVal, "Name", CComVariant("Still")), S_OK) << "a detached item keeps its own values";
  EXPECT_EQ(NameOf(held), "Still");
}

TEST_F(CollectionAutomation, AddNewThatTheScanControllerRefusesGivesNothingAndAddsNothing) {
  yrel::hardware::testing::FakeHardwareServer server;
  FakeOldRastrion controller;
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  CComVariant tracks = Tracks({"First"});
  EXPECT_EQ(controller.tracks.size(), 1u);
  // Set only after the first track is in, so that the next AddNew alone is refused. The refusal
  // shows as a null object with S_OK, and neither the collection nor the controller gains a track.
  controller.failing.insert("TrackAdd");
  CComVariant refused = CallAt(tracks.pdispVal, kAddNew);
  EXPECT_EQ(Shown(refused), "DISPATCH:null");
  EXPECT_EQ(Shown(GetAt(tracks.pdispVal, kCount)), "I4:1");
  EXPECT_EQ(controller.tracks.size(), 1u);
  // The server and the controller are locals that end with this test, while the recording lives
  // until the fixture's destructor, so the link has to be cut here.
  recording->Disconnect();
}

}  // namespace
