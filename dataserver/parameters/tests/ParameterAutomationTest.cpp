// The dispatch interfaces of the parameter objects: every member answers at
// its DISPID and by its name, properties keep what is put, booleans read as
// -1 and 0, and arguments of the wrong type are refused without a change.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleLaser.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimer.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleTimers.h"
#include "interfaces/dataserver/IOleMruList.h"
#include "platform/afx/OleLock.h"
#include "dataserver/parameters/tests/AutomationSupport.h"

namespace {

using yrel::com::DispatchInterface;
using yrel::com::DispatchTableOf;

// Ties a label to a way of making the object and to the dispatch table it must answer for. The
// table is held by reference, so it has to outlive the array.
struct Kind {
  const char* label;
  std::function<CCmdTarget*()> make;
  const DispatchInterface& table;
  int members;  // DISPIDs 1 to members
};

// The last number is the highest DISPID and also the count of distinct ones. A member added to an
// interface needs its number raised here, and a new writable property also changes the total in
// the read-back test.
const Kind kKinds[] = {
    {"recording", [] { return new COleRecording; }, DispatchTableOf<IOleRecording>::Get(), 69},
    {"track", [] { return new COleTrack; }, DispatchTableOf<IOleTrack>::Get(), 46},
    {"detection", [] { return new COleDetectionChannel; }, DispatchTableOf<IOleDetectionChannel>::Get(), 33},
    {"illumination", [] { return new COleIlluminationChannel; }, DispatchTableOf<IOleIlluminationChannel>::Get(), 7},
    {"data", [] { return new COleDataChannel; }, DispatchTableOf<IOleDataChannel>::Get(), 25},
    {"splitter", [] { return new COleBeamSplitter; }, DispatchTableOf<IOleBeamSplitter>::Get(), 3},
    {"laser", [] { return new COleLaser; }, DispatchTableOf<IOleLaser>::Get(), 3},
    {"marker", [] { return new COleMarker; }, DispatchTableOf<IOleMarker>::Get(), 4},
    {"timer", [] { return new COleTimer; }, DispatchTableOf<IOleTimer>::Get(), 7},
};

// Returns a reference into kKinds, which stays valid for the whole run. A misspelt label in a case
// table throws, so the test fails instead of passing over the case.
const Kind& KindNamed(const std::string& label) {
  for (const Kind& kind : kKinds)
    if (label == kind.label) return kind;
  throw std::logic_error("no kind " + label);
}

// The object's dispatch interface, asked for by the interface's IID.
IDispatch* Open(const Kind& kind) {
  // A new object starts with one reference and the query adds a second. Giving up the first leaves
  // the caller with the only one, so a single Release on the returned interface destroys the
  // object.
  CCmdTarget* target = kind.make();
  IDispatch* dispatch = nullptr;
  EXPECT_EQ(target->ExternalQueryInterface(&kind.table.Iid(), reinterpret_cast<void**>(&dispatch)), S_OK)
      << kind.label;
  target->ExternalRelease();  // the interface's reference keeps it
  return dispatch;
}

// Each name has to resolve to the DISPID in the table, and the DISPIDs have to run without a gap.
// For the splitter, three distinct ids with lowest 1 and highest 3 can only be 1, 2 and 3.
TEST(ParameterAutomation, EveryKindAnswersEachDispidOneToItsCountByName) {
  for (const Kind& kind : kKinds) {
    IDispatch* object = Open(kind);
    // A set, because the get and the put of one property share a DISPID and must count once.
    std::set<DISPID> ids;
    for (const auto& member : kind.table.Members()) {
      EXPECT_EQ(IdOf(object, member.name.c_str()), member.dispid) << kind.label << " " << member.name;
      ids.insert(member.dispid);
    }
    EXPECT_EQ(static_cast<int>(ids.size()), kind.members) << kind.label;
    EXPECT_EQ(*ids.begin(), 1) << kind.label;
    EXPECT_EQ(*ids.rbegin(), kind.members) << kind.label;
    // Zero left after this one Release shows that the name lookups above kept no reference.
    EXPECT_EQ(object->Release(), 0u) << kind.label << " lives on one count";
  }
}

// Creation by class name works only for classes registered with the runtime under exactly that
// name. Objects made this way have no parent, so construction must not depend on one.
TEST(ParameterAutomation, EveryClassOfTheTreeIsMadeByItsNameWithoutOwnerAndAnswersItsInterface) {
  struct Case {
    const char* className;
    const IID& iid;
  } cases[] = {
      {"COleRecording", IID_IOleRecording},
      {"COleTrack", IID_IOleTrack},
      {"COleDetectionChannel", IID_IOleDetectionChannel},
      {"COleIlluminationChannel", IID_IOleIlluminationChannel},
      {"COleDataChannel", IID_IOleDataChannel},
      {"COleBeamSplitter", IID_IOleBeamSplitter},
      {"COleLaser", IID_IOleLaser},
      {"COleMarker", IID_IOleMarker},
      {"COleTimer", IID_IOleTimer},
      {"COleTracks", IID_IOleTracks},
      {"COleLasers", IID_IOleLasers},
      {"COleTimers", IID_IOleTimers},
      {"COleMarkers", IID_IOleMarkers},
      {"COleDetectionChannels", IID_IOleDetectionChannels},
      {"COleIlluminationChannels", IID_IOleIlluminationChannels},
      {"COleDataChannels", IID_IOleDataChannels},
      {"COleBeamSplitters", IID_IOleBeamSplitters},
  };
  for (const Case& c : cases) {
    CRuntimeClass* runtime = CRuntimeClass::FromName(c.className);
    ASSERT_NE(runtime, nullptr) << c.className;
    auto* target = static_cast<CCmdTarget*>(runtime->CreateObject());
    ASSERT_NE(target, nullptr) << c.className;
    IDispatch* dispatch = nullptr;
    EXPECT_EQ(target->ExternalQueryInterface(&c.iid, reinterpret_cast<void**>(&dispatch)), S_OK) << c.className;
    // GetIDispatch(FALSE) adds no reference, so this comparison needs no Release of its own.
    EXPECT_EQ(dispatch, target->GetIDispatch(FALSE)) << c.className;
    IUnknown* other = nullptr;
    // An interface the object does not have must be refused, which shows that the query above
    // succeeded by its IID and not because any request is granted.
    EXPECT_EQ(target->ExternalQueryInterface(&IID_IOleMruList, reinterpret_cast<void**>(&other)), E_NOINTERFACE)
        << c.className;
    dispatch->Release();
    // The query's reference went in the line before; this one is the reference from creation, so
    // nothing may remain.
    EXPECT_EQ(target->ExternalRelease(), 0u) << c.className;
  }
}

TEST(ParameterAutomation, EveryLiveObjectOfATreeHoldsTheApplicationLock) {
  // Counts are taken relative to this value, because the lock count belongs to the whole process
  // and may not start at zero.
  const long before = AfxOleGetLockCount();
  COleRecording* recording = new COleRecording;
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AppendItem());
  track->DetectionChannels()->AppendItem();
  // The recording, its tracks collection, the track, its detection channels and the channel.
  EXPECT_EQ(AfxOleGetLockCount() - before, 5);
  // TRUE adds a reference for the client, which keeps the track alive when its recording goes.
  IDispatch* held = track->GetIDispatch(TRUE);
  recording->Release();
  EXPECT_EQ(AfxOleGetLockCount() - before, 1) << "the track a client holds, its detached collections gone";
  held->Release();
  EXPECT_EQ(AfxOleGetLockCount(), before);
}

TEST(ParameterAutomation, ACollectionWithoutOwnerAddsItemsWithoutAScanController) {
  auto* tracks = static_cast<COleTracks*>(CRuntimeClass::FromName("COleTracks")->CreateObject());
  IDispatch* dispatch = tracks->GetIDispatch(FALSE);
  // DISPID 3 adds an item and answers it as an object; DISPID 1, read further down, is the count.
  CComVariant track = CallAt(dispatch, 3);
  ASSERT_NE(track.pdispVal, nullptr);
  HardwareAddress address;
  // No controller is reached, yet the address is still filled in: the first track gets index 0.
  EXPECT_EQ(tracks->GetHardwareInterfaceFor(address, tracks->GetItemAt(0)), nullptr);
  EXPECT_EQ(address.index[HardwareAddress::kTrack], 0);
  EXPECT_EQ(Shown(GetAt(dispatch, 1)), "I4:1");
  // Drops the client's reference to the track by hand, since the variant's destructor would run
  // only after the Detach below.
  track.Clear();
  tracks->Detach();
}

// One put followed by one read on a new object. The two members may differ, which is how a case
// shows that setting one member changes another or leaves it alone.
struct MemberCase {
  const char* kind;
  const char* name;  // the member put (none when put is EMPTY) ...
  DISPID dispid;
  CComVariant put;
  const char* read;  // ... and the member read back
  DISPID readId;
  const char* expected;
};

// Cases where the value read is not simply the value put. Limits apply: 0 lines become 1, and 5000
// planes become 2000. A scan mode changes the dimensions: Point leaves one sample per line.
// DetectorGainABC2 and DetectorGainLastImage are one value under two names, while
// DetectorGainFirstImage does not reach DetectorGainABC1. An empty variant means no put, so such a
// case checks the default.
const MemberCase kMembers[] = {
    {"recording", "Name", 1, "Cells", "Name", 1, "BSTR:Cells"},
    {"recording", "SamplesPerLine", 4, LONG(256), "SamplesPerLine", 4, "I4:256"},
    {"recording", "LinesPerPlane", 5, LONG(0), "LinesPerPlane", 5, "I4:1"},
    {"recording", "PlanesPerVolume", 6, LONG(5000), "PlanesPerVolume", 6, "I4:2000"},
    {"recording", "PlanesPerVolume", 6, LONG(-3), "PlanesPerVolume", 6, "I4:-3"},
    {"recording", "StacksPerRecord", 7, LONG(20), "StacksPerRecord", 7, "I4:1"},
    {"recording", "TimeSeries", 21, SHORT(7), "TimeSeries", 21, "BOOL:-1"},
    {"recording", "TimeSeries", 21, false, "TimeSeries", 21, "BOOL:0"},
    {"recording", "ScanMode", 20, "Point", "SamplesPerLine", 4, "I4:1"},
    {"recording", "ScanMode", 20, "lineselect", "LinesPerPlane", 5, "I4:512"},
    {"recording", "ScanMode", 20, "ZScan", "PlanesPerVolume", 6, "I4:1"},
    {"recording", "StartScanTime", 32, CComVariant(45000.25, VT_DATE), "StartScanTime", 32, "DATE:45000.25"},
    {"recording", "PositionBCCorrectionFirst", 58, 2.5, "PositionBCCorrectionFirst", 58, "R8:2.5"},
    {"recording", "UseABCCorrection", 60, true, "UseABCCorrection", 60, "BOOL:-1"},
    {"recording", "InterpolationY", 62, LONG(3), "InterpolationY", 62, "I4:3"},
    {"recording", "CameraFrameHeight", 67, CComVariant(), "CameraFrameHeight", 67, "I4:1030"},
    {"recording", "ZoomX", 16, CComVariant(), "ZoomX", 16, "R8:1"},
    {"track", "SampleObservationTime", 3, 2.5e-6, "SampleObservationTime", 3, "R8:2.5000000000000002e-06"},
    {"track", "Acquire", 13, SHORT(0), "Acquire", 13, "I2:0"},
    {"track", "Acquire", 13, CComVariant(), "Acquire", 13, "I2:-1"},
    {"track", "IsRatioTrack", 20, true, "IsRatioTrack", 20, "I2:-1"},
    {"track", "BleachRepeat", 40, LONG(3), "EnableBleachRepeat", 39, "I2:0"},
    {"track", "BleachRepeat", 40, LONG(3), "BleachRepeat", 40, "I4:3"},
    {"track", "EnableBleachRepeat", 39, true, "BleachRepeat", 40, "I4:1"},
    {"track", "TubeLensPosition", 46, "Out", "TubeLensPosition", 46, "BSTR:Out"},
    {"track", "ZovCenterWavelength", 26, CComVariant(), "ZovCenterWavelength", 26, "R8:575"},
    {"detection", "DetectorGainABC2", 22, 700.0, "DetectorGainLastImage", 4, "R8:700"},
    {"detection", "DetectorGainLastImage", 4, 650.0, "DetectorGainABC2", 22, "R8:650"},
    {"detection", "DetectorGainFirstImage", 3, 500.0, "DetectorGainABC1", 21, "R8:0"},
    {"detection", "Acquire", 20, CComVariant(), "Acquire", 20, "BOOL:-1"},
    {"detection", "DyeFolder", 33, "Green", "DyeFolder", 33, "BSTR:Green"},
    {"detection", "ZovSpectralScanChannels", 27, CComVariant(), "ZovSpectralScanChannels", 27, "I4:32"},
    {"illumination", "PowerABC2", 7, 12.5, "PowerABC2", 7, "R8:12.5"},
    {"illumination", "Wavelength", 2, 488.0, "Wavelength", 2, "R8:488"},
    {"data", "RatioConstant3", 14, CComVariant(), "RatioConstant3", 14, "R8:1"},
    {"data", "RatioConstant6", 17, -2.0, "RatioConstant6", 17, "R8:-2"},
    {"data", "RatioNumberFirstImages1", 20, LONG(4), "RatioUseFirstImages1", 18, "BOOL:0"},
    {"data", "RatioNumberFirstImages1", 20, LONG(4), "RatioNumberFirstImages1", 20, "I4:4"},
    {"data", "RatioUseFirstImages2", 19, true, "RatioUseFirstImages2", 19, "BOOL:-1"},
    {"data", "ColorRef", 3, CComVariant(), "ColorRef", 3, "I4:16777215"},
    {"data", "UnmixOffset", 25, 0.75, "UnmixOffset", 25, "R8:0.75"},
    {"splitter", "IDPotentialFilter", 1, "NFT 545", "IDPotentialFilter", 1, "BSTR:NFT 545"},
    {"splitter", "Name", 3, "Main", "Name", 3, "BSTR:Main"},
    {"laser", "Acquire", 3, CComVariant(), "Acquire", 3, "BOOL:0"},
    {"laser", "Power", 2, 0.3, "Power", 2, "R8:0.29999999999999999"},
    {"marker", "TriggerOut", 4, "Trigger2", "TriggerOut", 4, "BSTR:Trigger2"},
    {"timer", "ActivationNumber", 7, CComVariant(), "ActivationNumber", 7, "I4:-1"},
    {"timer", "ActivationTime", 6, CComVariant(), "ActivationTime", 6, "R8:-1"},
    {"timer", "TimeInterval", 3, 5.0, "TimeInterval", 3, "R8:5"},
};

TEST(ParameterAutomation, MembersByDispidKeepAndDeriveTheirValues) {
  for (const MemberCase& c : kMembers) {
    // A new object for each case keeps earlier puts out of it: BleachRepeat reads 1 after enabling
    // only because the 3 of the case before went to another object.
    IDispatch* object = Open(KindNamed(c.kind));
    std::string label = std::string(c.kind) + " " + c.name + " -> " + c.read;
    // The name is checked against its DISPID even when nothing is put, since the calls below go by
    // number alone.
    EXPECT_EQ(IdOf(object, c.name), c.dispid) << label;
    EXPECT_EQ(IdOf(object, c.read), c.readId) << label;
    if (c.put.vt != VT_EMPTY) {
      EXPECT_EQ(PutAt(object, c.dispid, c.put), S_OK) << label;
    }
    // The text carries the variant's type as well as its value, so I2:-1 and BOOL:-1 are different
    // answers. Doubles show up to 17 significant digits, which is why 0.3 is expected as
    // 0.29999999999999999.
    EXPECT_EQ(Shown(GetAt(object, c.readId)), c.expected) << label;
    object->Release();
  }
}

// A value for a member's declared type that differs from every default.
CComVariant Sample(const yrel::com::DispatchParam& param, DISPID id) {
  // The id goes into numbers, dates and texts so that two properties of one object get different
  // values: DISPID 4 takes 104 as a long, DISPID 5 takes 105. A property wired to its neighbour's
  // storage would then be noticed.
  switch (param.vt) {
    case VT_BSTR: return CComVariant(("Text " + std::to_string(id)).c_str());
    case VT_I4: return CComVariant(LONG(100 + id));
    // Shorts get -1 because some of them are booleans, which read back as -1 for true; another
    // non-zero value would not return unchanged.
    case VT_I2: return CComVariant(SHORT(-1));
    case VT_BOOL: return CComVariant(true);
    // The second argument marks the double as a date; without it the variant would be a plain
    // VT_R8. The half stands for noon.
    case VT_DATE: return CComVariant(40000.5 + id, VT_DATE);
    default: return CComVariant(0.5 + id);
  }
}

TEST(ParameterAutomation, EveryWritablePropertyReadsBackWhatWasPut) {
  // Members whose getters answer a derived value instead.
  const std::set<std::string> derived = {"recording StacksPerRecord"};
  // Counts the properties really checked. The sum at the end comes to 169, so a table that lost
  // its puts, or a filter that skipped too much, fails the test instead of leaving it with less to
  // do.
  int checked = 0;
  for (const Kind& kind : kKinds) {
    IDispatch* object = Open(kind);
    for (const auto& member : kind.table.Members()) {
      // Methods and gets are passed over. The exception is looked up by label and name together,
      // so a member of the same name on another kind would still be checked.
      if (member.kind != DISPATCH_PROPERTYPUT || derived.count(std::string(kind.label) + " " + member.name)) continue;
      // A put's first parameter is the new value, so its declared type decides the sample.
      CComVariant value = Sample(member.params[0], member.dispid);
      ASSERT_EQ(PutAt(object, member.dispid, value), S_OK) << kind.label << " " << member.name;
      // Read back at once, before the next put: all properties of a kind share one object, and
      // some setters change other members.
      CComVariant back = GetAt(object, member.dispid);
      // Booleans read as automation booleans of their declared type.
      EXPECT_EQ(Shown(back), Shown(value)) << kind.label << " " << member.name;
      ++checked;
    }
    object->Release();
  }
  // Properties of the recording, track, channels, splitter, laser, marker and timer, less the derived one.
  EXPECT_EQ(checked, 46 + 42 + 33 + 7 + 25 + 3 + 3 + 4 + 7 - 1);
}

// Names are matched without regard to case, but a name outside the map gets DISPID_UNKNOWN even
// when it closely resembles a real one, as PositionABCCorrection1 does.
TEST(ParameterAutomation, NamesOutsideTheDispatchMapAreUnknownAndNamesIgnoreCase) {
  IDispatch* recording = Open(KindNamed("recording"));
  for (const char* name : {"PositionABCCorrection1", "PositionABCCorrection2", "UseBCCorrection", "Nothing"})
    EXPECT_EQ(IdOf(recording, name), DISPID_UNKNOWN) << name;
  EXPECT_EQ(IdOf(recording, "positionbccorrectionfirst"), 58);
  EXPECT_EQ(IdOf(recording, "USEABCCORRECTION"), 60);
  recording->Release();
}

// A put that must fail, the error it must give, and the value the member must still show. That
// value is the default, since the object is new.
struct BadArgument {
  const char* kind;
  const char* name;
  CComVariant put;
  HRESULT expected;
  const char* unchanged;
};

// The error tells two failures apart. Text that is no number or boolean is a type mismatch; a
// number too large for the type is an overflow, as 100000 is for a short, which ends at 32767, and
// 1e20 for a long.
TEST(ParameterAutomation, ArgumentsThatCannotBecomeTheMembersTypeAreRefusedWithoutAChange) {
  const BadArgument cases[] = {
      {"recording", "SamplesPerLine", "many", DISP_E_TYPEMISMATCH, "I4:512"},
      {"recording", "ZoomX", "near", DISP_E_TYPEMISMATCH, "R8:1"},
      {"recording", "TimeSeries", "sometimes", DISP_E_TYPEMISMATCH, "BOOL:0"},
      {"track", "Acquire", LONG(100000), DISP_E_OVERFLOW, "I2:-1"},
      {"timer", "ActivationNumber", 1e20, DISP_E_OVERFLOW, "I4:-1"},
  };
  for (const BadArgument& c : cases) {
    IDispatch* object = Open(KindNamed(c.kind));
    EXPECT_EQ(Put(object, c.name, c.put), c.expected) << c.kind << " " << c.name;
    // Read after the refused put, to show that conversion fails before the setter can store
    // anything.
    EXPECT_EQ(Shown(Get(object, c.name)), c.unchanged) << c.kind << " " << c.name;
    object->Release();
  }
}

// DISPID 41 is a method, so a put must not find it, although the same number answers when it is
// called.
TEST(ParameterAutomation, MethodsAreNotReachedAsPropertyPuts) {
  IDispatch* recording = Open(KindNamed("recording"));
  EXPECT_EQ(PutAt(recording, 41, CComVariant(LONG(5))), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Shown(CallAt(recording, 41)), "I4:-1");
  recording->Release();
}

}  // namespace
