// The track wrapper on tracks of the data server's current recording after
// a log-in on the simulated instrument (detectors Pmt1, Pmt2 and PmtD, a
// colour camera, four channels per track, no spectral detector): its
// properties as a table read off an interposer's log, channel switching with
// its limits and box texts, also while the scan controller reports a scan,
// and the detection modes from each start state with the hardware lock
// given back on every path.
#include <functional>

#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/core/ModeNames.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/host/tests/DataFixture.h"
#include "platform/com/testing/DispatchInterposer.h"

namespace kqv::testing {
namespace {

using yrel::com::testing::DispatchInterposer;

// Fixture for the wrapper tests. Plain builds a track directly on the data objects, so a test can
// start from states the wrapper's own rules would refuse, and Acquired reads back what a switch
// left on.
class TrackWrapper : public DataObjects {
 protected:
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  // A track as a client builds it without rules: detection and data
  // channels of the names, those after '+' acquired.
  CComPtr<IDispatch> Plain(const char* name, LONG order, std::vector<std::string> channels, const char* kind = "") {
    // The order given is counted from 0 as in the wrapper, and AddTrack stores it from 1, hence
    // the order + 1. The names are copied in the loop because the leading '+' is cut off before
    // use.
    CComPtr<IDispatch> track;
    track.Attach(AddTrack(name, order + 1, kind));
    for (std::string channel : channels) {
      const bool on = channel[0] == '+';
      if (on) channel = channel.substr(1);
      AddDetection(track, channel.c_str(), on)->Release();
      AddData(track, channel.c_str(), on)->Release();
    }
    return track;
  }
  // The acquired detection channels, in collection order.
  std::vector<std::string> Acquired(IDispatch* track) {
    // Binds a wrapper of its own, so the result comes from the data objects and not from anything
    // the wrapper under test may hold.
    CDarvoTrack t;
    track->AddRef();
    EXPECT_TRUE(t.Attach(kqv, track));
    std::vector<std::string> on;
    for (LONG i = 0; i < t.GetDetectionChannelCount(); ++i) {
      CKqvProxy<IOleDetectionChannel> c(t.GetDetectionChannelByIndex(i));
      if (c.get_Acquire()) on.push_back(c.get_Name().str());
    }
    return on;
  }
  // Attach takes over a reference, so one is added for it and the caller's pointer stays valid. A
  // failed bind is noted as a test failure, but the wrapper is returned all the same.
  CDarvoTrack& Bind(CDarvoTrack& wrapper, IDispatch* track) {
    track->AddRef();
    EXPECT_TRUE(wrapper.Attach(kqv, track));
    return wrapper;
  }
  LONG Colour(IDispatch* track, const char* channel) {
    CDarvoTrack t;
    Bind(t, track);
    CKqvProxy<IOleDataChannel> data(t.GetDataChannelByName(channel));
    return data.get_ColorRef();
  }
};

// One row of the table: how to set a property, how to read it back as text, and what the change
// should cause on the server side.
struct Property {
  const char* name;
  // The member whose calls are counted on the interposer; a setter that went to another member
  // would leave this count short.
  DISPID dispid;
  std::function<void(CDarvoTrack&)> set;
  std::function<std::string(CDarvoTrack&)> read;
  // What is read back, which is not always what was set: a multiplex type of 2 is held as 1, and a
  // bleach count of -5 as 1.
  std::string held;
  // The one event the change raises, or null where it has to stay silent. A null turns into an
  // empty list in the comparison, so an unexpected event fails the row.
  const char* event;
};

// Each row runs twice. The first set has to read the member and then write it; the second, with
// the same value, may read but not write, and raises no event.
TEST_F(TrackWrapper, EachPropertyGoesToItsMemberOnlyWhenItChanges) {
  CComPtr<IDispatch> track = Plain("A", 0, {"+Ch1"});
  DispatchInterposer* spy = DispatchInterposer::Create(track);
  CDarvoTrack wrapper;
  // The wrapper takes over this added reference, and the one from Create stays with the test. It
  // is given back by the Release after Detach, once the wrapper has let go.
  spy->AddRef();
  ASSERT_TRUE(wrapper.Attach(kqv, spy));
  auto text = [](const CString& s) { return s.str(); };
  const Property table[] = {
      {"Name", 1, [](auto& t) { t.SetName("Track A"); }, [&](auto& t) { return text(t.GetName()); }, "Track A", nullptr},
      {"TimeBetweenStacks", 2, [](auto& t) { t.SetTimeBetweenStacks(2.5); },
       [](auto& t) { return std::to_string(t.GetTimeBetweenStacks()); }, std::to_string(2.5), nullptr},
      {"SampleObservationTime", 3, [](auto& t) { t.SetSampleObservationTime(2e-6); },
       [](auto& t) { return std::to_string(t.GetSampleObservationTime() * 1e6); }, std::to_string(2.0),
       "SampleObservationTime,1,2E-06"},
      {"SamplingMode", 4, [](auto& t) { t.SetSamplingMode(2); }, [](auto& t) { return std::to_string(t.GetSamplingMode()); },
       "2", nullptr},
      {"SamplingNumber", 6, [](auto& t) { t.SetSamplingNumber(4); },
       [](auto& t) { return std::to_string(t.GetSamplingNumber()); }, "4", nullptr},
      {"MultiplexType stack as frame", 7, [](auto& t) { t.SetMultiplexType(2); },
       [](auto& t) { return std::to_string(t.GetMultiplexType()); }, "1", nullptr},
      {"MultiplexOrder", 8, [](auto& t) { t.SetMultiplexOrder(3); },
       [](auto& t) { return std::to_string(t.GetMultiplexOrder()); }, "3", "MultiplexOrder,1,3"},
      {"Collimator1", 9, [](auto& t) { t.SetCollimator1("Collimator VIS"); }, [&](auto& t) { return text(t.GetCollimator1()); },
       "Collimator VIS", nullptr},
      {"IsBleachAfterScanNumber", 15, [](auto& t) { t.SetBleachAfterScanNumber(-1); },
       [](auto& t) { return std::to_string(t.GetBleachAfterScanNumber()); }, "-1", "IsBleachAfterScanNumber,1,-1"},
      {"BleachScanNumber", 17, [](auto& t) { t.SetBleachScanNumber(5); },
       [](auto& t) { return std::to_string(t.GetBleachScanNumber()); }, "5", nullptr},
      {"TriggerIn", 18, [](auto& t) { t.SetTriggerIn("Trigger1"); }, [&](auto& t) { return text(t.GetTriggerIn()); },
       "Trigger1", nullptr},
      {"BleachCount below one", 21, [](auto& t) { t.SetBleachCount(-5); },
       [](auto& t) { return std::to_string(t.GetBleachCount()); }, "1", nullptr},
      {"FieldStopValue", 30, [](auto& t) { t.SetFieldStopValue(0.5); },
       [](auto& t) { return std::to_string(t.GetFieldStopValue()); }, std::to_string(0.5), nullptr},
      {"BleachRepeat", 40, [](auto& t) { t.SetBleachRepeat(3); }, [](auto& t) { return std::to_string(t.GetBleachRepeat()); },
       "3", nullptr},
      {"TubeLensPosition", 46, [](auto& t) { t.SetTubeLensPosition("Lens 2"); },
       [&](auto& t) { return text(t.GetTubeLensPosition()); }, "Lens 2", nullptr},
      {"SamplingMethod", 5, [](auto& t) { t.SetSamplingMethod(2); },
       [](auto& t) { return std::to_string(t.GetSamplingMethod()); }, "2", nullptr},
      {"Collimator1Value", 10, [](auto& t) { t.SetCollimator1Value(120); },
       [](auto& t) { return std::to_string(t.GetCollimator1Value()); }, "120", nullptr},
      {"Collimator2", 11, [](auto& t) { t.SetCollimator2("Collimator UV"); }, [&](auto& t) { return text(t.GetCollimator2()); },
       "Collimator UV", nullptr},
      {"Collimator2Value", 12, [](auto& t) { t.SetCollimator2Value(80); },
       [](auto& t) { return std::to_string(t.GetCollimator2Value()); }, "80", nullptr},
      {"IsBleachTrack", 14, [](auto& t) { t.SetBleachTrack(-1); }, [](auto& t) { return std::to_string(!!t.IsBleachTrack()); },
       "1", nullptr},
      {"UseBleachParameters", 16, [](auto& t) { t.SetUseBleachParameters(-1); },
       [](auto& t) { return std::to_string(t.GetUseBleachParameters()); }, "-1", nullptr},
      {"TriggerOut", 19, [](auto& t) { t.SetTriggerOut("Trigger2"); }, [&](auto& t) { return text(t.GetTriggerOut()); },
       "Trigger2", nullptr},
      {"IsRatioTrack", 20, [](auto& t) { t.SetRatioTrack(-1); }, [](auto& t) { return std::to_string(!!t.IsRatioTrack()); },
       "1", nullptr},
      {"CondensorFrontlens", 27, [](auto& t) { t.SetCondensorFrontlens("Front lens"); },
       [&](auto& t) { return text(t.GetCondensorFrontlens()); }, "Front lens", nullptr},
      {"CondensorFrontlensUse", 28, [](auto& t) { t.SetCondensorFrontlensUse(-1); },
       [](auto& t) { return std::to_string(t.GetCondensorFrontlensUse()); }, "-1", nullptr},
      {"FieldStop", 29, [](auto& t) { t.SetFieldStop("LFB1"); }, [&](auto& t) { return text(t.GetFieldStop()); }, "LFB1",
       nullptr},
      {"CondensorAperture", 31, [](auto& t) { t.SetCondensorAperture("Aperture"); },
       [&](auto& t) { return text(t.GetCondensorAperture()); }, "Aperture", nullptr},
      {"CondensorApertureValue", 32, [](auto& t) { t.SetCondensorApertureValue(0.25); },
       [](auto& t) { return std::to_string(t.GetCondensorApertureValue()); }, std::to_string(0.25), nullptr},
      {"CondensorRevolver", 33, [](auto& t) { t.SetCondensorRevolver("Revolver"); },
       [&](auto& t) { return text(t.GetCondensorRevolver()); }, "Revolver", nullptr},
      {"CondensorFilter", 34, [](auto& t) { t.SetCondensorFilter("DIC"); }, [&](auto& t) { return text(t.GetCondensorFilter()); },
       "DIC", nullptr},
      {"TransmissionFilter1", 35, [](auto& t) { t.SetTransmissionFilter1("ND 1"); },
       [&](auto& t) { return text(t.GetTransmissionFilter1()); }, "ND 1", nullptr},
      {"TransmissionFilter1Attenuation", 36, [](auto& t) { t.SetTransmissionFilter1Attenuation(0.5); },
       [](auto& t) { return std::to_string(t.GetTransmissionFilter1Attenuation()); }, std::to_string(0.5), nullptr},
      {"TransmissionFilter2", 37, [](auto& t) { t.SetTransmissionFilter2("ND 2"); },
       [&](auto& t) { return text(t.GetTransmissionFilter2()); }, "ND 2", nullptr},
      {"TransmissionFilter2Attenuation", 38, [](auto& t) { t.SetTransmissionFilter2Attenuation(0.75); },
       [](auto& t) { return std::to_string(t.GetTransmissionFilter2Attenuation()); }, std::to_string(0.75), nullptr},
      {"EnableBleachRepeat", 39, [](auto& t) { t.SetEnableBleachRepeat(-1); },
       [](auto& t) { return std::to_string(t.GetEnableBleachRepeat()); }, "-1", nullptr},
      {"EnableSpotBleachPosition", 41, [](auto& t) { t.SetEnableSpotBleachPosition(-1); },
       [](auto& t) { return std::to_string(t.GetEnableSpotBleachPosition()); }, "-1", nullptr},
      {"SpotBleachPositionX", 42, [](auto& t) { t.SetSpotBleachPositionX(1.5); },
       [](auto& t) { return std::to_string(t.GetSpotBleachPositionX()); }, std::to_string(1.5), nullptr},
      {"SpotBleachPositionY", 43, [](auto& t) { t.SetSpotBleachPositionY(-2.5); },
       [](auto& t) { return std::to_string(t.GetSpotBleachPositionY()); }, std::to_string(-2.5), nullptr},
      {"BleachPositionZ", 44, [](auto& t) { t.SetBleachPositionZ(3.25); },
       [](auto& t) { return std::to_string(t.GetBleachPositionZ()); }, std::to_string(3.25), nullptr},
      {"TubeLensRevolver", 45, [](auto& t) { t.SetTubeLensRevolver("Tube lens"); },
       [&](auto& t) { return text(t.GetTubeLensRevolver()); }, "Tube lens", nullptr},
  };
  // The row for the bleach count expects the held value 1. Starting from 3 makes sure that this is
  // a change and that a write is there to be counted.
  wrapper.SetBleachCount(3);
  OwnEvents();
  for (const Property& p : table) {
    spy->ClearLog();
    p.set(wrapper);
    // One read for the comparison and one write. The log is cleared just before the set, so the
    // reads made for p.read do not count.
    EXPECT_EQ(spy->CountCalls(p.dispid), 2) << p.name << ": read, then written";
    EXPECT_EQ(p.read(wrapper), p.held) << p.name;
    EXPECT_EQ(OwnEvents(), p.event ? std::vector<std::string>{p.event} : std::vector<std::string>{}) << p.name;
    spy->ClearLog();
    p.set(wrapper);
    // Rows whose value is altered on the way matter here. The second -5 has to be raised to 1, and
    // the second multiplex type 2 turned into 1, before the comparison; a comparison with the raw
    // value would write again.
    int puts = 0;
    for (const auto& call : spy->Log()) puts += call.kind == DISPATCH_PROPERTYPUT;
    EXPECT_EQ(puts, 0) << p.name << ": the same value is not sent again";
    EXPECT_TRUE(OwnEvents().empty()) << p.name;
  }
  // The wrapper was set to 3 and reads 3, while the data object holds 4. Code that mixes the
  // wrapper and the raw proxy has to allow for this difference of one.
  EXPECT_EQ(CKqvProxy<IOleTrack>(track, FALSE).get_MultiplexOrder(), 4) << "stored from 1";
  wrapper.Detach();
  spy->Release();

  // A wrapper that was not attached answers with fixed defaults instead of failing: text is empty
  // except for the triggers with "None", numbers are 0 except for the sampling number with 1, and
  // changes return FALSE.
  CDarvoTrack unbound;
  EXPECT_EQ(unbound.GetSamplingNumber(), 1);
  EXPECT_EQ(unbound.GetTriggerIn(), CString("None"));
  EXPECT_EQ(unbound.GetTriggerOut(), CString("None"));
  EXPECT_EQ(unbound.GetName(), CString(""));
  EXPECT_EQ(unbound.GetMultiplexOrder(), 0);
  EXPECT_EQ(unbound.GetBleachCount(), 0);
  EXPECT_EQ(unbound.GetTimeBetweenStacks(), 0.0);
  EXPECT_EQ(unbound.GetTubeLensPosition(), CString(""));
  EXPECT_EQ(unbound.GetDataChannelCount(), 0);
  EXPECT_FALSE(unbound.RemoveDetectionChannel(0));
  EXPECT_FALSE(unbound.AddDataChannel("Ch1"));
  EXPECT_EQ(unbound.GetDetectionChannelByIndex(0), nullptr);
}

// The Put writers go to every track when the option is on and to their own track when it is off.
// The Set writers touch just the track they are called on, which is why they can prepare each
// round.
TEST_F(TrackWrapper, TheWritersForAllTracksFollowTheProgramOption) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"}), b = Plain("B", 1, {"+Ch1"});
  for (BOOL all : {FALSE, TRUE}) {
    app->GetProgramOptions()->SetTrackDataForAll(all);
    CDarvoTrack first, second;
    Bind(first, a);
    Bind(second, b);
    // Brings both tracks back to the same start in each round. Otherwise the values from an
    // earlier round could pass for the result of this one.
    first.SetSamplingMode(0), second.SetSamplingMode(0), first.SetSamplingNumber(1), second.SetSamplingNumber(1);
    EXPECT_TRUE(first.PutSamplingMode(2));
    EXPECT_TRUE(first.PutSamplingNumber(8));
    EXPECT_TRUE(first.PutMultiplexType(2));
    EXPECT_EQ(second.GetSamplingMode(), all ? 2 : 0) << all;
    EXPECT_EQ(second.GetSamplingNumber(), all ? 8 : 1) << all;
  }
}

// Pausing replaces the stored time with -2.0 as a mark. A set during the pause is dropped, so that
// 5.0 does not overwrite the mark; after ResumeTimeSeries the same call is taken.
TEST_F(TrackWrapper, TheTimeBetweenStacksStaysWhileATimeSeriesIsPaused) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"});
  CDarvoTrack track;
  Bind(track, a);
  track.SetTimeBetweenStacks(3.0);
  kqv->PauseTimeSeries();
  ASSERT_TRUE(kqv->IsTimeSeriesPaused());
  track.SetTimeBetweenStacks(5.0);
  EXPECT_EQ(track.GetTimeBetweenStacks(), -2.0) << "the pause's own mark stays";
  kqv->ResumeTimeSeries(4.0);
  track.SetTimeBetweenStacks(5.0);
  EXPECT_EQ(track.GetTimeBetweenStacks(), 5.0);
}

TEST_F(TrackWrapper, CollectionsAddFindAndRemoveTheirEntries) {
  CComPtr<IDispatch> a = Plain("A", 0, {"Ch1", "+Ch2", "+ChD"});
  CDarvoTrack track;
  Bind(track, a);
  EXPECT_TRUE(track.AddDataChannel("Ch2")) << "one of that name is there";
  EXPECT_EQ(track.GetDataChannelCount(), 3);
  BOOL success = FALSE;
  // The index counts acquired channels only. Ch1 is off, so Ch2 is number 0 and ChD number 1,
  // although ChD stands at index 2 of the collection.
  CKqvProxy<IOleDetectionChannel> second(track.GetActiveDetectionChannel(1, &success));
  EXPECT_TRUE(success);
  EXPECT_EQ(second.get_Name(), CString("ChD"));
  CComPtr<IDispatch> none;
  none.Attach(track.GetActiveDetectionChannel(2, &success));
  EXPECT_FALSE(success);
  // The data channel of the same name goes with its detection channel, wherever it stands.
  CKqvProxy<IOleDataChannels>(track.DataChannels().m_lpDispatch, FALSE).Remove(0L);
  // The data channel was removed from the front and now comes last, giving Ch2, ChD, Ch1.
  // Detection channel 0 is still Ch1, so removal by index would take Ch2 from the data channels;
  // the tests below show that the name decides.
  AddData(a, "Ch1")->Release();
  EXPECT_TRUE(track.RemoveDetectionChannel(0));
  EXPECT_FALSE(track.DataChannelExists("Ch1"));
  EXPECT_FALSE(track.DetectionChannelExists("Ch1"));
  EXPECT_EQ(track.GetDataChannelCount(), 2);
  EXPECT_FALSE(track.RemoveDetectionChannel(5));
  EXPECT_TRUE(track.AddBeamSplitter("HT"));
  EXPECT_TRUE(track.BeamSplitterExists("HT"));
  EXPECT_TRUE(track.RemoveBeamSplitter(0));
  EXPECT_FALSE(track.BeamSplitterExists("HT"));
  LONG index = -1;
  EXPECT_TRUE(track.FindDataChannelIndex("ChD", &index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(track.FindDataChannelIndex("Ch7", &index));
  // A failed search sets the index to 0 and does not leave the old value. Since 0 is also a valid
  // place, callers have to go by the result and not by the index.
  EXPECT_EQ(index, 0);
}

// Attach needs all four collections. Each is refused in turn, once by a failed HRESULT and once by
// a thrown exception, and both have to leave the wrapper unconnected.
TEST_F(TrackWrapper, ATrackWhoseCollectionIsRefusedIsNotBoundAndAsksNothingMore) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"});
  for (DISPID collection : {25, 22, 24, 23}) {  // data, detection, beam splitters, illumination
    for (bool thrown : {false, true}) {
      DispatchInterposer* spy = DispatchInterposer::Create(a);
      if (thrown)
        spy->ThrowAt(collection, "refused");
      else
        spy->FailAt(collection, E_FAIL);
      CDarvoTrack track;
      spy->AddRef();
      EXPECT_FALSE(track.Attach(kqv, spy)) << collection << " " << thrown;
      EXPECT_FALSE(track.IsConnected());
      // The calls made by the refused Attach are dropped from the log, so that anything found in
      // it afterwards was asked by an unconnected wrapper.
      spy->ClearLog();
      EXPECT_EQ(track.GetDataChannelCount(), 0);
      EXPECT_EQ(track.GetName(), CString(""));
      EXPECT_TRUE(spy->Log().empty()) << "not connected: nothing is asked";
      // The same track binds again once the collection is handed out.
      spy->Clear();
      spy->AddRef();
      EXPECT_TRUE(track.Attach(kqv, spy)) << collection;
      EXPECT_EQ(track.GetName(), CString("A"));
      track.Detach();
      spy->Release();
    }
  }
}

// A ratio channel names its source tracks by their order, counted from 0. When track A goes from 0
// to 3, R1's first source has to follow from 0 to 3 or it would point to no track; its second
// source, track B at 1, is not moved.
TEST_F(TrackWrapper, ANewMultiplexOrderTakesTheRatioSourcesAlong) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"}), b = Plain("B", 1, {"+Ch1"});
  CComPtr<IDispatch> ratio = Plain("R", 2, {}, "ratio");
  CComPtr<IDispatch> r1;
  r1.Attach(AddData(ratio, "R1", true));
  CKqvProxy<IOleDataChannel> sources(r1, FALSE);
  sources.put_RatioTrack1(0L);
  sources.put_RatioTrack2(1L);
  CDarvoTrack first;
  Bind(first, a);
  OwnEvents();
  EXPECT_TRUE(first.ChangeMultiplexOrder(3));
  EXPECT_EQ(first.GetMultiplexOrder(), 3);
  EXPECT_EQ(sources.get_RatioTrack1(), 3) << "the source of the old order follows";
  EXPECT_EQ(sources.get_RatioTrack2(), 1) << "the other source stays";
  // Looked for anywhere in the list, because the change of the ratio source may raise events of
  // its own beside it.
  const std::vector<std::string> events = OwnEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "MultiplexOrder,1,3"), events.end());
}

// The spectral ratio channels RS1 and RS8 work on the track they belong to, so both of their
// sources take its new order.
TEST_F(TrackWrapper, ANewMultiplexOrderGoesToTheTracksOwnSpectralRatioChannels) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"});
  CComPtr<IDispatch> rs1, rs8, r1;
  rs1.Attach(AddData(a, "RS1", true));
  rs8.Attach(AddData(a, "RS8", true));
  r1.Attach(AddData(a, "R1", true));  // no spectral ratio channel: left alone
  // A value unlike both the old order 0 and the new order 2, so any write to R1 would show.
  CKqvProxy<IOleDataChannel>(r1, FALSE).put_RatioTrack1(5L);
  CDarvoTrack track;
  Bind(track, a);
  OwnEvents();
  track.SetMultiplexOrder(2);
  for (IDispatch* channel : {rs1.p, rs8.p}) {
    CKqvProxy<IOleDataChannel> c(channel, FALSE);
    EXPECT_EQ(c.get_RatioTrack1(), 2) << c.get_Name().str();
    EXPECT_EQ(c.get_RatioTrack2(), 2) << c.get_Name().str();
  }
  EXPECT_EQ(CKqvProxy<IOleDataChannel>(r1, FALSE).get_RatioTrack1(), 5);
  const std::vector<std::string> events = OwnEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "MultiplexOrder,1,2") << "the order's own event comes last";
  // One event for each of the two spectral ratio channels. R1 would make it three if it were
  // written as well.
  EXPECT_EQ(std::count(events.begin(), events.end(), "RatioTrack1,1,2"), 2);
  track.SetMultiplexOrder(2);
  EXPECT_TRUE(OwnEvents().empty()) << "the same order again";
}

// With the option on, a sample time set on a scan track goes to the other scan tracks and leaves
// out camera tracks; set on a camera track, it stays there. Either way round, exposure and scan
// time do not mix.
TEST_F(TrackWrapper, AllTracksSampleTimesSpareTheCameraTracksAndACameraTrackTakesItAlone) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"}), b = Plain("B", 1, {"+Ch2"});
  CComPtr<IDispatch> cam = Plain("C", 2, {"+TV"});
  app->GetProgramOptions()->SetTrackDataForAll(TRUE);
  CDarvoTrack first, camera, second;
  Bind(first, a);
  Bind(camera, cam);
  Bind(second, b);
  // The rest of the test depends on the wrapper taking this track for a camera track, so it is
  // settled before any time is written.
  ASSERT_TRUE(camera.IsDetectionModeCamera());
  camera.SetSampleObservationTime(1e-3);
  EXPECT_TRUE(first.PutSampleObservationTime(4e-6));
  EXPECT_DOUBLE_EQ(second.GetSampleObservationTime(), 4e-6);
  EXPECT_DOUBLE_EQ(camera.GetSampleObservationTime(), 1e-3) << "a camera track keeps its exposure";
  EXPECT_TRUE(camera.PutSampleObservationTime(2e-3));
  EXPECT_DOUBLE_EQ(camera.GetSampleObservationTime(), 2e-3);
  EXPECT_DOUBLE_EQ(first.GetSampleObservationTime(), 4e-6) << "the others keep theirs";
  app->GetProgramOptions()->SetTrackDataForAll(FALSE);
  EXPECT_TRUE(first.PutSampleObservationTime(8e-6));
  EXPECT_DOUBLE_EQ(second.GetSampleObservationTime(), 4e-6);
  EXPECT_DOUBLE_EQ(first.GetSampleObservationTime(), 8e-6);
  // The other writers over all tracks, with the option set and without.
  for (BOOL all : {TRUE, FALSE}) {
    app->GetProgramOptions()->SetTrackDataForAll(all);
    // The round with the option on writes 7.0 and method 1 to all tracks. The round without it
    // writes 9.0 and method 2 to the first track alone, so the second still has 7.0 and 1 from the
    // round before. That makes the order TRUE, FALSE part of the test.
    const double seconds = all ? 7.0 : 9.0;
    const LONG method = all ? 1 : 2;
    EXPECT_TRUE(first.PutTimeBetweenStacks(seconds));
    EXPECT_TRUE(first.PutSamplingMethod(method));
    EXPECT_EQ(first.GetTimeBetweenStacks(), seconds);
    EXPECT_EQ(first.GetSamplingMethod(), method);
    EXPECT_EQ(second.GetTimeBetweenStacks(), 7.0) << all;
    EXPECT_EQ(second.GetSamplingMethod(), 1) << all;
    EXPECT_EQ(camera.GetSamplingMethod(), 1) << all;
  }
}

// SetAllPinholeDiameter succeeds on a bleach track too, but changes nothing there. The result
// therefore does not tell whether a diameter was written.
TEST_F(TrackWrapper, ThePinholeOfEveryChannelButNotOfBleachAndRatioTracks) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1", "Ch2"});
  CComPtr<IDispatch> bleach = Plain("B", 1, {"+Ch1"}, "bleach");
  auto diameters = [&](IDispatch* t) {
    CDarvoTrack track;
    Bind(track, t);
    std::vector<std::string> all;
    for (LONG i = 0; i < track.GetDetectionChannelCount(); ++i) {
      CDarvoDetectionChannel channel;
      EXPECT_TRUE(channel.Attach(kqv, track.GetDetectionChannelByIndex(i), &track));
      // Adding 0.5 before the cut to a whole number rounds it, so tiny differences between two
      // channels do not make the texts differ.
      all.push_back(std::to_string(long(channel.GetPinholeDiameter() + 0.5)));
    }
    return all;
  };
  const std::vector<std::string> bleachBefore = diameters(bleach);
  CDarvoTrack track, bleaching;
  Bind(track, a);
  Bind(bleaching, bleach);
  ASSERT_TRUE(bleaching.IsBleachTrack());
  EXPECT_TRUE(bleaching.SetAllPinholeDiameter(150.0));
  EXPECT_EQ(diameters(bleach), bleachBefore);
  EXPECT_TRUE(track.SetAllPinholeDiameter(150.0));
  const std::vector<std::string> after = diameters(a);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], after[1]) << "both channels, also the one not acquired";
  EXPECT_NE(after[0], "0");
}

// ---- channel switching ---------------------------------------------------------------

TEST_F(TrackWrapper, ChannelsSwitchWithinTheLimitsAndTheBoxesSayWhy) {
  // The arguments of SwitchDetectionChannel are the channel number, the state with -1 for on, a
  // colour and a bit depth; 0 for the last two asks for no particular value. Here the channels go
  // up to the limit of four per track.
  CComPtr<IDispatch> a = Plain("A", 0, {"Ch1", "Ch2", "ChD", "TV", "TVR"});
  CDarvoTrack track;
  Bind(track, a);
  Shown();
  for (LONG channel : {10L, 11L, 19L, 23L}) EXPECT_TRUE(track.SwitchDetectionChannel(channel, -1, 0, 0)) << channel;
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Acquired(a), (std::vector<std::string>{"Ch1", "Ch2", "ChD", "TV"}));
  const std::string perTrack = "Can't enable new channel.\nMaximum number of active channels per track reached!";
  EXPECT_FALSE(track.SwitchDetectionChannel(24, -1, 0, 0));
  EXPECT_EQ(Shown(), std::vector<std::string>{perTrack});
  // The limit is tested before the channel's own state, so at four active channels any request to
  // switch on is refused, even one that would change nothing.
  EXPECT_FALSE(track.SwitchDetectionChannel(10, -1, 0, 0)) << "also a channel that is on already";
  EXPECT_EQ(Shown(), std::vector<std::string>{perTrack});
  // Switching off is allowed at the limit and brings the track down to three. The next call thus
  // fails for the missing channel 12 and not for the limit, and it shows no box.
  EXPECT_TRUE(track.SwitchDetectionChannel(23, 0, 0, 0));
  EXPECT_FALSE(track.SwitchDetectionChannel(12, -1, 0, 0)) << "no detection channel of that number";
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Acquired(a), (std::vector<std::string>{"Ch1", "Ch2", "ChD"}));

  // The whole recording's eight.
  CComPtr<IDispatch> b = Plain("B", 1, {"+Ch1", "+Ch2", "+ChD"});
  CComPtr<IDispatch> c = Plain("C", 2, {"+Ch1", "Ch2"});
  CDarvoTrack third;
  Bind(third, c);
  // Brings track A back to four. With three in B and one in C the recording has its eight, so Ch2
  // of C would be the ninth; C itself has just one on, which rules out the limit per track.
  EXPECT_TRUE(track.SwitchDetectionChannel(23, -1, 0, 0));
  EXPECT_FALSE(third.SwitchDetectionChannel(11, -1, 0, 0));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can't add new channels.\nMaximum total number of active channels reached!"});
  CKqvProxy<IOleTrack>(c, FALSE).put_Acquire(SHORT(0));
  EXPECT_TRUE(third.SwitchDetectionChannel(11, -1, 0, 0)) << "a track that is not acquired is not held back";
}

// Covers the data channel that belongs to a detection channel: it is made when missing, follows
// the acquire state, and takes the bit depth given with the switch.
TEST_F(TrackWrapper, ASwitchMakesTheMissingDataChannelAndSetsItsDepthUnderTheProgramOption) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"});
  CComPtr<IDispatch> b = Plain("B", 1, {"+Ch1"});
  CComPtr<IDispatch> bleach = Plain("Bl", 2, {"+Ch1"}, "bleach");
  AddDetection(a, "Ch2")->Release();  // no data channel of that name
  app->GetProgramOptions()->SetTrackDataForAll(FALSE);  // on by default
  CDarvoTrack track, other, bleaching;
  Bind(track, a);
  Bind(other, b);
  Bind(bleaching, bleach);
  // Gives -1 where there is no data channel of that name, so a missing channel cannot be mistaken
  // for one with a depth of 0. The lambda for the acquire state does the same.
  auto bits = [&](CDarvoTrack& t, const char* name) {
    CKqvProxy<IOleDataChannel> data(t.GetDataChannelByName(name));
    return data.m_lpDispatch ? data.get_BitsPerSample() : -1L;
  };
  auto acquired = [&](const char* name) {
    CKqvProxy<IOleDataChannel> data(track.GetDataChannelByName(name));
    return data.m_lpDispatch ? LONG(data.get_Acquire() != 0) : -1L;
  };
  EXPECT_TRUE(track.SwitchDetectionChannel(11, 0, 0, 0));
  EXPECT_EQ(acquired("Ch2"), 0) << "switched off, the data channel is made and not acquired";
  EXPECT_TRUE(track.SwitchDetectionChannel(11, -1, 0, 12));
  EXPECT_EQ(acquired("Ch2"), 1);
  EXPECT_EQ(bits(track, "Ch2"), 12);
  EXPECT_EQ(bits(other, "Ch1"), 8) << "without the option only this channel";
  EXPECT_TRUE(track.SwitchDetectionChannel(11, -1, 0, 4));
  EXPECT_EQ(bits(track, "Ch2"), 12) << "below 8 is ignored";
  app->GetProgramOptions()->SetTrackDataForAll(TRUE);
  // With the option on, the depth given for Ch2 of one track also reaches Ch1 of the same track
  // and Ch1 of track B. Ch1 of the bleach track keeps its 8.
  EXPECT_TRUE(track.SwitchDetectionChannel(11, -1, 0, 16));
  EXPECT_EQ(bits(track, "Ch1"), 16);
  EXPECT_EQ(bits(other, "Ch1"), 16) << "with the option every data channel of every track";
  EXPECT_EQ(bits(bleaching, "Ch1"), 8) << "but a bleach track's";
  app->GetProgramOptions()->SetTrackDataForAll(FALSE);
}

// SetAcquire compares first: setting the state the track already has raises no event, while a real
// change raises one TrackAcquire with the new state.
TEST_F(TrackWrapper, ATrackSwitchedOffIsWrittenAndAnnounced) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"});
  CDarvoTrack track;
  Bind(track, a);
  ASSERT_TRUE(track.GetAcquire());
  OwnEvents();
  track.SetAcquire(TRUE);
  EXPECT_TRUE(OwnEvents().empty()) << "already on";
  track.SetAcquire(FALSE);
  EXPECT_FALSE(track.GetAcquire());
  EXPECT_EQ(OwnEvents(), std::vector<std::string>{"TrackAcquire,2,0"});
  // On an unbound track the set is ignored. GetNumberOfActiveChannels still succeeds and gives 0,
  // so its result does not show whether a track is bound.
  CDarvoTrack unbound;
  unbound.SetAcquire(TRUE);
  EXPECT_FALSE(unbound.GetAcquire());
  LONG count = -1;
  EXPECT_TRUE(unbound.GetNumberOfActiveChannels(&count));
  EXPECT_EQ(count, 0);
}

TEST_F(TrackWrapper, SwitchingIsRefusedWhileAScanRuns) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1", "Ch2"});
  CDarvoTrack track;
  Bind(track, a);
  SetScannerScanning(true);
  Shown();
  for (SHORT state : {SHORT(-1), SHORT(0)}) {
    // Both directions are tried with a change that would be real: state -1 switches on channel 11,
    // which is off, and state 0 switches off channel 10, which is on. Neither may go through
    // during a scan.
    EXPECT_FALSE(track.SwitchDetectionChannel(state ? 11 : 10, state, 0, 0)) << state;
    EXPECT_EQ(Shown(), std::vector<std::string>{"Switching channels not allowed during scan."});
  }
  EXPECT_EQ(Acquired(a), std::vector<std::string>{"Ch1"});
  // Takes back the simulated scan, so that whatever runs next does not find a busy scan
  // controller.
  SetScannerScanning(false);
}

TEST_F(TrackWrapper, AutomaticColoursComeFromTheFilterOrAreWhite) {
  CComPtr<IDispatch> a = Plain("A", 0, {"Ch1", "Ch2", "ChD"});
  CDarvoTrack track;
  Bind(track, a);
  {
    CDarvoDetectionChannel ch1;
    ASSERT_TRUE(ch1.Attach(kqv, track.GetDetectionChannelByName("Ch1"), &track));
    ch1.SetFilterSet1("EF1");
    ch1.SetFilter1("BP 500-550");
  }
  // Ch2 has a colour of its own while Ch1 and ChD are set to 0, which counts as having none. Only
  // those two may be given an automatic colour by the switch.
  CKqvProxy<IOleDataChannel>(track.GetDataChannelByName("Ch2")).put_ColorRef(0x123456L);
  for (const char* name : {"Ch1", "ChD"}) CKqvProxy<IOleDataChannel>(track.GetDataChannelByName(name)).put_ColorRef(0L);
  {
    CDarvoDetectionChannel ch1;
    ASSERT_TRUE(ch1.Attach(kqv, track.GetDetectionChannelByName("Ch1"), &track));
    ASSERT_EQ(ch1.GetFilterSet1(), CString("EF1"));
    ASSERT_EQ(ch1.GetFilter1(), CString("BP 500-550"));
    CKetraFilterSets& wheels = kqv->GetHardware().FilterSets();
    ASSERT_TRUE(wheels.Select("EF1"));
    // The wavelength comes from the name of the filter: the middle of 500 and 550 is 525. This is
    // tested by itself first, so that a wrong colour below cannot be blamed on the wheel's data.
    ASSERT_EQ(wheels.GetFilterWaveLengthFromName("BP 500-550"), 525);
  }
  // The colour argument 0 leaves the choice to the switch: an existing colour stays, otherwise the
  // filter decides, and without a filter it is white.
  ASSERT_TRUE(track.SwitchDetectionChannel(10, -1, 0, 0));
  ASSERT_TRUE(track.SwitchDetectionChannel(11, -1, 0, 0));
  ASSERT_TRUE(track.SwitchDetectionChannel(19, -1, 0, 0));
  EXPECT_EQ(Colour(a, "Ch1"), kqv::WavelengthToColor(525)) << "the filter's wavelength";
  EXPECT_EQ(Colour(a, "Ch2"), 0x123456) << "a colour the channel has stays";
  EXPECT_EQ(Colour(a, "ChD"), 0xFFFFFF) << "no filter set: white";
  // A colour other than 0 goes straight to the data channel, even if it already has one: 255
  // replaces 0x123456.
  ASSERT_TRUE(track.SwitchDetectionChannel(11, -1, 255, 0));
  EXPECT_EQ(Colour(a, "Ch2"), 255);
}

TEST_F(TrackWrapper, AColourCameraCountsOnceAndCameraTracksNeedAFrameMode) {
  CComPtr<IDispatch> a = Plain("A", 0, {"TV", "+TVR", "+TVG", "+TVB"});
  // The track is switched off on the data object, so that the SetAcquire calls below are real
  // changes and run through the test for the scan mode.
  CKqvProxy<IOleTrack>(a, FALSE).put_Acquire(SHORT(0));
  CDarvoTrack track;
  Bind(track, a);
  LONG count = 0;
  EXPECT_TRUE(track.GetNumberOfActiveChannels(&count));
  // TVR, TVG and TVB are one camera picture and count as one active channel, so a colour camera
  // track does not use up three of the eight.
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(track.IsDetectionModeCamera());
  // The name made from 1 is no frame mode for this rule, and the one made from 3 is. The same
  // track is refused in the first and accepted in the second, so the scan mode alone makes the
  // difference.
  Current().SetScanMode(kqv::MakeScanModeName(1));
  Shown();
  OwnEvents();
  track.SetAcquire(TRUE);
  EXPECT_FALSE(track.GetAcquire());
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "Can't acquire track.\nCamera track only possible in frame modes!\nSwitch to scan mode frame"});
  EXPECT_TRUE(OwnEvents().empty()) << "no event for a refused change";
  Current().SetScanMode(kqv::MakeScanModeName(3));
  OwnEvents();
  track.SetAcquire(TRUE);
  EXPECT_TRUE(track.GetAcquire());
  EXPECT_EQ(OwnEvents(), std::vector<std::string>{"TrackAcquire,2,-1"});
}

// Tracks A and B have four and three channels on, seven together. The two of track C would make
// nine, one more than the recording allows, so the track stays off.
TEST_F(TrackWrapper, AcquiringATrackIsRefusedBeyondEightActiveChannels) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1", "+Ch2", "+ChD", "+TV"});
  CComPtr<IDispatch> b = Plain("B", 1, {"+Ch1", "+Ch2", "+ChD"});
  CComPtr<IDispatch> c = Plain("C", 2, {"+Ch1", "+Ch2"});
  // A track that is off does not count towards the total. Without this the recording would start
  // beyond its limit and SetAcquire would have nothing to change.
  CKqvProxy<IOleTrack>(c, FALSE).put_Acquire(SHORT(0));
  CDarvoTrack track;
  Bind(track, c);
  Shown();
  track.SetAcquire(TRUE);
  EXPECT_FALSE(track.GetAcquire());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can't acquire track.\nMaximum total number of active channels "
                                              "reached!\nDisable channel(s) of a other track"});
}

TEST_F(TrackWrapper, WithoutASpectralDetectorTheCentreWavelengthHasNoRoom) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1", "ChS", "ChS1"});
  CDarvoTrack track;
  Bind(track, a);
  // The track has no camera channel, so the answer comes from the instrument and not from the
  // track.
  EXPECT_TRUE(track.HasCamera());
  EXPECT_EQ(track.GetZovMinCenterWavelength(), 0.0);
  EXPECT_EQ(track.GetZovMaxCenterWavelength(), 0.0);
  // Puts in a value that is neither 0 nor the 500 set next, so the 0 read afterwards proves that
  // the setter wrote: with both limits at 0, any wavelength is brought to 0.
  track.Track().put_ZovCenterWavelength(550.0);
  track.SetZovCenterWavelength(500.0);
  EXPECT_EQ(track.GetZovCenterWavelength(), 0.0) << "the limits of a missing detector are 0";
  EXPECT_FALSE(track.CheckZovWavelengthRange());
  EXPECT_FALSE(track.ResolveZovOverlap(1)) << "no spectral detector to resolve on";
  EXPECT_FALSE(track.IsLambdaTrack());
  track.SetLambdaTrack(TRUE);
  // ChS is in the track from the start but not acquired, which is why the test just before gives
  // FALSE. Switching the lambda track on acquires that channel.
  EXPECT_TRUE(track.IsLambdaTrack()) << "the lambda channel switches without the detector's grid";
}

// ---- detection modes ---------------------------------------------------------------------

TEST_F(TrackWrapper, TheModeTestsReadTheAcquiredChannelsAndBeamSplitters) {
  const struct {
    const char* name;
    std::vector<std::string> channels;
    // With ChD alone, the position of this beam splitter decides on NDD: a filter named "NDD 1"
    // makes it so, "None" does not.
    const char* ndd2Filter;  // the NDD_NT2 beam splitter's filter, or null for none
    bool ndd, advanced, zov, camera;
  } cases[] = {
      {"transmission only, NDD_NT2 at a dichroic", {"+ChD"}, "NDD 1", true, true, false, false},
      {"transmission only, NDD_NT2 at None", {"+ChD"}, "None", false, true, false, false},
      {"an NDD detector", {"Ch1", "+NDD2"}, nullptr, true, false, false, false},
      {"a descanned channel", {"+Ch1", "ChD"}, nullptr, false, true, false, false},
      {"spectral channels", {"+ChS1", "ChS2"}, nullptr, false, true, true, false},
      {"monochrome camera", {"+TV", "TVR", "TVG", "TVB"}, nullptr, false, false, false, true},
      {"colour camera", {"TV", "+TVR", "+TVG", "+TVB"}, nullptr, false, false, false, true},
      {"monochrome and red", {"+TV", "+TVR", "TVG", "TVB"}, nullptr, false, false, false, false},
      {"nothing", {"Ch1"}, nullptr, false, false, false, false},
  };
  LONG order = 0;
  for (const auto& c : cases) {
    CComPtr<IDispatch> t = Plain(c.name, order++, c.channels);
    if (c.ndd2Filter) AddBeamSplitter(t, "NDD_NT2", c.ndd2Filter)->Release();
    CDarvoTrack track;
    Bind(track, t);
    EXPECT_EQ(track.IsDetectionModeNdd() != 0, c.ndd) << c.name;
    EXPECT_EQ(track.IsDetectionModeAdvanced() != 0, c.advanced) << c.name;
    EXPECT_EQ(track.IsDetectionModeZov() != 0, c.zov) << c.name;
    EXPECT_EQ(track.IsDetectionModeCamera() != 0, c.camera) << c.name;
  }
}

TEST_F(TrackWrapper, ACameraChannelFitsTheCameraModeItBelongsTo) {
  // Channel numbers 23 (monochrome) and 24 to 26 (colours); the colours fit
  // a colour camera track, the monochrome channel a monochrome one.
  const struct {
    const char* name;
    std::vector<std::string> channels;
    std::vector<bool> fits;  // 23, 24, 25, 26
  } cases[] = {
      {"monochrome", {"+TV", "TVR", "TVG", "TVB"}, {true, false, false, false}},
      {"colour", {"TV", "+TVR", "+TVG", "+TVB"}, {false, true, true, true}},
      {"no camera track", {"+Ch1", "TV", "TVR", "TVG", "TVB"}, {false, false, false, false}},
  };
  LONG order = 0;
  for (const auto& c : cases) {
    CComPtr<IDispatch> t = Plain(c.name, order++, c.channels);
    CDarvoTrack track;
    Bind(track, t);
    // The answer for 23 to 26 depends on the camera mode the track is in, and a track without an
    // acquired camera channel fits none of them. The index is the channel number less 23.
    for (LONG channel = 23; channel <= 26; ++channel)
      EXPECT_EQ(track.IsChannelInDetectionMode(channel) != 0, c.fits[channel - 23]) << c.name << " " << channel;
    // The limits of the numbering, tried in each mode: 9 fits whatever the track is, and 27 fits
    // none.
    EXPECT_TRUE(track.IsChannelInDetectionMode(9));
    EXPECT_FALSE(track.IsChannelInDetectionMode(27));
  }
}

// The result, the channels and the event are tested apart because they do not go together. The
// camera without its monochrome channel fails and has still switched Ch1 off, while the spectral
// mode without channels succeeds with nothing on and raises its event.
TEST_F(TrackWrapper, TheModeSettersSwitchTheChannelsUnderTheLockAndGiveItBack) {
  const struct {
    const char* name;
    std::vector<std::string> channels;
    std::function<BOOL(CDarvoTrack&)> set;
    BOOL result;
    std::vector<std::string> acquired;
    std::vector<std::string> events;
  } cases[] = {
      {"advanced from nothing", {"Ch1", "Ch2", "ChD", "TV", "TVR", "TVG", "TVB"},
       [](CDarvoTrack& t) { return t.SetDetectionModeAdvanced(); }, TRUE, {"Ch1"}, {"DetectionMode,1,2"}},
      {"camera from advanced", {"+Ch1", "Ch2", "+ChD", "TV", "TVR", "TVG", "TVB"},
       [](CDarvoTrack& t) { return t.SetDetectionModeCamera(); }, TRUE, {"TV"}, {"DetectionMode,1,6"}},
      {"advanced from camera", {"Ch1", "Ch2", "ChD", "TV", "+TVR", "+TVG", "+TVB"},
       [](CDarvoTrack& t) { return t.SetDetectionModeAdvanced(); }, TRUE, {"Ch1"}, {"DetectionMode,1,2"}},
      {"advanced already", {"+Ch2"}, [](CDarvoTrack& t) { return t.SetDetectionModeAdvanced(); }, TRUE, {"Ch2"}, {}},
      {"NDD from advanced", {"+Ch1", "NDD2", "NDD3"}, [](CDarvoTrack& t) { return t.SetDetectionModeNdd(); }, TRUE,
       {"NDD2"}, {"DetectionMode,1,3"}},
      {"camera without its monochrome channel", {"+Ch1", "TVR"},
       [](CDarvoTrack& t) { return t.SetDetectionModeCamera(); }, FALSE, {}, {}},
      {"spectral without spectral channels", {"+Ch1"}, [](CDarvoTrack& t) { return t.SetDetectionModeZov(); }, TRUE, {},
       {"DetectionMode,1,1"}},
  };
  LONG order = 0;
  // Each case runs with the lock free and with it held by the caller. A setter that simply
  // unlocked at its end would pass the first round and fail the second.
  for (BOOL lockedBefore : {FALSE, TRUE}) {
    for (const auto& c : cases) {
      while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
      // The recording was emptied above, so each track is the first one and order stays at 0.
      // Emptying also matters for the camera cases, since the tracks of a recording can decide
      // which camera channels are used.
      CComPtr<IDispatch> t = Plain(c.name, order, c.channels);
      CDarvoTrack track;
      Bind(track, t);
      Current().LockHardware(lockedBefore);
      OwnEvents();
      EXPECT_EQ(c.set(track), c.result) << c.name;
      EXPECT_EQ(Acquired(t), c.acquired) << c.name;
      std::vector<std::string> modes;
      // Switching channels raises other events too. Only the mode events are compared, and a mode
      // that was already set or a failed switch must raise none.
      for (const std::string& e : OwnEvents())
        if (e.rfind("DetectionMode", 0) == 0) modes.push_back(e);
      EXPECT_EQ(modes, c.events) << c.name;
      // LockHardware returns the former state, which has to be the one set before the call. The
      // same call frees the lock for the next case.
      EXPECT_EQ(Current().LockHardware(FALSE) != 0, lockedBefore != 0) << c.name << ": the lock as it was";
    }
  }
}

// ApplyDetectionModeChannels does the switching without events or lock tests being looked at here.
// A failure does not mean that nothing changed: modes 1 and 3 without fitting channels return
// FALSE and have switched Ch1 off.
TEST_F(TrackWrapper, TheModeChannelsOfEachMode) {
  const struct {
    const char* name;
    std::vector<std::string> channels;
    LONG mode;
    // Mode 6 is the number in the camera's event, but this method does not know it: it returns
    // FALSE and leaves Ch1 on. SetDetectionModeCamera has to switch its channels in another way.
    BOOL result;
    std::vector<std::string> acquired;
  } cases[] = {
      {"2 with nothing on takes the first descanned channel", {"ChS1", "Ch1", "Ch2"}, 2, TRUE, {"Ch1"}},
      {"2 without descanned channels takes spectral channel 1", {"ChS1", "ChS2"}, 2, TRUE, {"ChS1"}},
      {"2 switches NDD and camera off", {"+NDD2", "+TV", "+Ch2"}, 2, TRUE, {"Ch2"}},
      {"1 switches the monitor off", {"ChS1", "+ChM", "+Ch1"}, 1, TRUE, {"ChS1"}},
      {"1 without spectral channels", {"+Ch1"}, 1, FALSE, {}},
      {"3 keeps an acquired transmission channel", {"+Ch1", "+ChD", "NDD2"}, 3, TRUE, {"ChD"}},
      {"3 without NDD channels", {"+Ch1"}, 3, FALSE, {}},
      {"an unknown mode", {"+Ch1"}, 6, FALSE, {"Ch1"}},
  };
  LONG order = 0;
  for (const auto& c : cases) {
    CComPtr<IDispatch> t = Plain(c.name, order++, c.channels);
    CDarvoTrack track;
    Bind(track, t);
    EXPECT_EQ(track.ApplyDetectionModeChannels(c.mode), c.result) << c.name;
    EXPECT_EQ(Acquired(t), c.acquired) << c.name;
    while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
  }
}

TEST_F(TrackWrapper, SampleTimesLambdaModesAndBeamSplitterRules) {
  CComPtr<IDispatch> a = Plain("A", 0, {"+Ch1"});
  CDarvoTrack track;
  Bind(track, a);
  double seconds = 0.0;
  // TRUE asks for the camera time and FALSE for the scan time. The recording has no camera track,
  // so the first call succeeds with a default of 0.01 and not with a value from a track.
  EXPECT_TRUE(track.GetModeSampleObservationTime(TRUE, &seconds));
  EXPECT_DOUBLE_EQ(seconds, 0.01) << "no camera track";
  track.SetSampleObservationTime(3e-6);
  EXPECT_TRUE(track.GetModeSampleObservationTime(FALSE, &seconds));
  EXPECT_DOUBLE_EQ(seconds, 3e-6) << "the first scan track's";

  // The rule fails for want of the wheels, not because of the track. With the option set the rule
  // is not applied and the same track passes, and the option is then put back to off.
  EXPECT_FALSE(track.CheckBeamSplitters(TRUE)) << "the simulated instrument has no NT1 and NT3 wheels";
  app->GetProgramOptions()->SetNoAutoBeamSplitter(TRUE);
  EXPECT_TRUE(track.CheckBeamSplitters(TRUE)) << "the option skips the rule";
  app->GetProgramOptions()->SetNoAutoBeamSplitter(FALSE);

  CComPtr<IDispatch> l = Plain("L", 1, {"+ChS"});
  CDarvoTrack lambda;
  Bind(lambda, l);
  EXPECT_TRUE(lambda.IsLambdaDetectionModeStack());
  // Stack and unmixing exclude each other, so both tests are made after the change: setting one
  // has to clear the other.
  EXPECT_TRUE(lambda.SetLambdaDetectionModeUnmixing());
  EXPECT_TRUE(lambda.IsLambdaDetectionModeUnmixing());
  EXPECT_FALSE(lambda.IsLambdaDetectionModeStack());
  EXPECT_TRUE(lambda.SetLambdaDetectionModeStack());
  EXPECT_TRUE(lambda.IsLambdaDetectionModeStack());
  EXPECT_FALSE(track.SetLambdaDetectionModeStack()) << "no lambda channel";
}

// The colour camera's channels go on red, green, blue in turn: the first
// missing one ends the switch with the ones before it on in their colours.
TEST_F(TrackWrapper, TheColourCameraSwitchStopsAtItsFirstMissingChannel) {
  // This track is there so that the recording already uses the colour camera. The switch of the
  // second track then goes for the three colour channels and not for TV.
  CComPtr<IDispatch> colour = Plain("colour camera", 0, {"+TVR", "+TVG", "+TVB"});
  CComPtr<IDispatch> t = Plain("no green", 1, {"+Ch1", "TVR", "TVB"});
  CDarvoTrack track;
  Bind(track, t);
  OwnEvents();
  EXPECT_FALSE(track.SetDetectionModeCamera()) << "the colour camera is used and this track has no TVG";
  // The switch is not undone. Ch1 was switched off before, TVR is on, and TVB stays off although
  // the track has it, because the missing TVG comes before it.
  EXPECT_EQ(Acquired(t), std::vector<std::string>{"TVR"});
  CKqvProxy<IOleDataChannel> red(track.GetDataChannelByName("TVR"));
  // Red stands in the lowest byte of a Windows colour value, so 0x0000FF is pure red.
  EXPECT_EQ(red.get_ColorRef(), 0x0000FF);
  std::vector<std::string> modes;
  for (const std::string& e : OwnEvents())
    if (e.rfind("DetectionMode", 0) == 0) modes.push_back(e);
  EXPECT_TRUE(modes.empty()) << "no mode event after a failed switch";
}

// A track switched to the camera leaves its laser lines off: the camera's
// picture is lit by the lamp, and its Info names no line.
TEST_F(TrackWrapper, TheCameraModeSwitchesTheLaserLinesOff) {
  CComPtr<IDispatch> t = Plain("camera", 0, {"+Ch1", "TV", "TVR", "TVG", "TVB"});
  CDarvoTrack track;
  Bind(track, t);
  for (LONG wavelength : {488L, 543L}) {
    const std::string name = std::to_string(wavelength);
    ASSERT_TRUE(track.AddIlluminationChannel(name.c_str()));
    CDarvoIlluminationChannel line;
    ASSERT_TRUE(line.Attach(kqv, track.GetIlluminationChannelByName(name.c_str())));
    line.SetWavelength(wavelength);
    line.SetPower(10.0);
    // One line starts on and the other off. The mode switch has to turn 488 off and must not turn
    // 543 on.
    line.SetAcquire(wavelength == 488 ? -1 : 0);
  }
  ASSERT_TRUE(track.SetDetectionModeCamera());
  // The lines are switched off and not removed, so a later scan still finds both in the track.
  ASSERT_EQ(track.GetIlluminationChannelCount(), 2);
  for (LONG index = 0; index < 2; ++index) {
    CDarvoIlluminationChannel line;
    ASSERT_TRUE(line.Attach(kqv, track.GetIlluminationChannelByIndex(index)));
    EXPECT_EQ(line.GetAcquire(), 0) << line.GetWavelength() << " nm";
  }
}

}  // namespace
}  // namespace kqv::testing
