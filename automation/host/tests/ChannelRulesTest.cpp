// The detection and data channel objects and their rules on the data
// server's real recording after a log-in on the simulated instrument: the
// hardware defaults of new channels, the spread of a detector gain, a
// pinhole diameter and a first filter to the spectral group and to the
// tracks, the spectral grid, the optical quantities at a channel's pinhole,
// the bit depth for all tracks, the limits of active channels and the ratio
// sources; and the fluorescence and guided-mode databases.
#include "automation/host/tests/DataFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "automation/core/ChannelNames.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/data/ChannelAcquisition.h"
#include "automation/data/CoDarvoDataChannel.h"
#include "automation/data/CoDarvoDetectionChannel.h"
#include "automation/data/CoDarvoFluorescenseDatabase.h"
#include "automation/data/CoDarvoGuidedModeDatabase.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/PinholeSearch.h"
#include "automation/host/tests/CountedForwarder.h"
#include "automation/tools/Tools.h"
#include "platform/com/testing/DispatchInterposer.h"

namespace {

using namespace kqv::testing;

namespace detection {
// These are the ids of the automation object's own members and differ from the data server's:
// kZovWavelengthStart2 is 37 here, while the write it causes is counted under 30 on the server.
enum : DISPID { kName = 1, kPointDetector = 2, kDetectorGainFirstImage = 3, kDetectorGainlastImage = 4,
                kAmplifier = 5, kAmplifierGainFirstImage = 6, kPinholeDiameter = 11, kFilter1 = 13, kFilter2 = 15,
                kAcquire = 20, kAmplifierGain = 21, kDetectorGain = 23, kCalculateAiryUnits = 26,
                kCalculateZResolution = 27, kCalcPinholeDiameterFromAiry = 28, kZovWavelengthStart1 = 35,
                kZovWavelengthStart2 = 37, kZovSpectralScanChannels = 39, kDyeName = 40, kDyeFolderName = 41 };
}
namespace data {
// Some names repeat those of the detection ids with other numbers, such as kAcquire, 14 here and
// 20 there, so each use has to name its namespace.
enum : DISPID { kBitsPerSample = 4, kRatioTrack1 = 6, kRatioChannel1 = 8, kRatioConstant1 = 10, kRatioConstant2 = 11,
                kAcquire = 14, kSetRatioSource1 = 23, kUnmixGain = 25, kUnmixOffset = 26 };
}

// The root site seen by the rules, with the system's KALTOR fact given by the test.
class KaltorSite : public CKqvInterface, public CDarvoSite {
 public:
  explicit KaltorSite(CKqv& kqv) : kqv_(kqv) {}
  CKqvDarvo& GetDarvo() override { return kqv_.GetDarvo(); }
  CKqvKetra& GetHardware() override { return kqv_.GetHardware(); }
  CDarvoRecording& GetCurrentRecording() override { return kqv_.GetCurrentRecording(); }
  BOOL GetFastTrackSwitch() const override { return kqv_.GetFastTrackSwitch(); }
  BOOL GetTrackDataForAll() const override { return kqv_.GetTrackDataForAll(); }
  // The one answer that is not passed on to kqv. TRUE switches on the rule that spreads a pinhole
  // diameter over the channels of its own track.
  BOOL IsKaltor() const override { return TRUE; }
  LONG GetMaxActiveChannelsPerTrack() override { return kqv_.GetMaxActiveChannelsPerTrack(); }
  LONG GetMaxActiveChannels() const override { return kqv_.GetMaxActiveChannels(); }
  BOOL GetNoAutoBeamSplitter() const override { return kqv_.GetNoAutoBeamSplitter(); }
  BOOL IsTimeSeriesPaused() const override { return kqv_.IsTimeSeriesPaused(); }
  IMicroscopeController* GetMicroscopeController() const override { return kqv_.GetMicroscopeController(); }
  BOOL SaveTrackConfiguration(CDarvoTrack& t, LPCSTR name) override { return kqv_.SaveTrackConfiguration(t, name); }
  BOOL LoadTrackConfiguration(CDarvoTrack& t, LPCSTR name) override { return kqv_.LoadTrackConfiguration(t, name); }
  BOOL ShowLoadConfiguration(LONG mode, CDarvoTrack* t) override { return kqv_.ShowLoadConfiguration(mode, t); }

 private:
  CKqv& kqv_;
};

// A server object tree seen through dispatches that count every call a
// client makes on any object reached from the root (each object handed out
// is wrapped in turn), so a rule's server calls can be counted.
class CountingTree final : public kqv::testing::CountedForwarder {
 public:
  // The counter belongs to the creator and is shared by the whole tree, so it has to outlive each
  // wrapper made from this one.
  CountingTree(IDispatch* inner, int* calls) : CountedForwarder(inner), calls_(calls) {}  // takes the reference over
  // Only the dispatch: another interface would reach the object past the count.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) return CountedForwarder::QueryInterface(iid, out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    // Counted before the call is forwarded, so a call that fails counts as well.
    ++*calls_;
    const HRESULT hr = inner_->Invoke(id, r, l, flags, p, v, e, a);
    // The new wrapper takes over the reference the result carried, and the caller releases the
    // wrapper in its place, so the reference count stays balanced. Objects reached through the
    // wrapper are wrapped in the same way, to any depth.
    if (SUCCEEDED(hr) && v && v->vt == VT_DISPATCH && v->pdispVal) v->pdispVal = new CountingTree(v->pdispVal, calls_);
    return hr;
  }

 private:
  int* calls_;
};

// The root site with a current recording of its own, seen through a counting tree.
class CountedSite : public CKqvInterface, public CDarvoSite {
 public:
  CountedSite(CKqv& kqv, IDispatch* recording) : kqv_(kqv) {
    // Attached with this site as owner, so rules that ask their owner for the current recording
    // come back to the counted one and not to kqv's.
    recording_.Attach(this, new CountingTree(recording, &calls));
  }
  CKqvDarvo& GetDarvo() override { return kqv_.GetDarvo(); }
  CKqvKetra& GetHardware() override { return kqv_.GetHardware(); }
  CDarvoRecording& GetCurrentRecording() override { return recording_; }
  BOOL GetFastTrackSwitch() const override { return kqv_.GetFastTrackSwitch(); }
  BOOL GetTrackDataForAll() const override { return kqv_.GetTrackDataForAll(); }
  // TRUE so that the pinhole rule measured through this site takes its widest path, across
  // channels as well as tracks.
  BOOL IsKaltor() const override { return TRUE; }
  LONG GetMaxActiveChannelsPerTrack() override { return kqv_.GetMaxActiveChannelsPerTrack(); }
  LONG GetMaxActiveChannels() const override { return kqv_.GetMaxActiveChannels(); }
  BOOL GetNoAutoBeamSplitter() const override { return kqv_.GetNoAutoBeamSplitter(); }
  BOOL IsTimeSeriesPaused() const override { return kqv_.IsTimeSeriesPaused(); }
  IMicroscopeController* GetMicroscopeController() const override { return kqv_.GetMicroscopeController(); }
  BOOL SaveTrackConfiguration(CDarvoTrack& t, LPCSTR name) override { return kqv_.SaveTrackConfiguration(t, name); }
  BOOL LoadTrackConfiguration(CDarvoTrack& t, LPCSTR name) override { return kqv_.LoadTrackConfiguration(t, name); }
  BOOL ShowLoadConfiguration(LONG mode, CDarvoTrack* t) override { return kqv_.ShowLoadConfiguration(mode, t); }
  // Declared before recording_, whose wrappers hold its address: it is set to 0 before the first
  // of them is made and is still there when they are released.
  int calls = 0;

 private:
  CKqv& kqv_;
  CDarvoRecording recording_;
};

class ChannelRules : public DataObjects {
 protected:
  void TearDown() override {
    // Tests switch this option both ways. It is put back on while the application still exists,
    // before the base class takes it down.
    if (app && app->GetProgramOptions()) app->GetProgramOptions()->SetTrackDataForAll(TRUE);
    DataObjects::TearDown();
  }
  // A track with detection and data channels of the names given.
  CComPtr<IDispatch> Track(const char* name, LONG order, std::vector<const char*> channels, const char* kind = "") {
    CComPtr<IDispatch> track;
    // Attach takes over the reference AddTrack returns; an assignment would add a second one and
    // leak the track.
    track.Attach(AddTrack(name, order, kind));
    for (const char* channel : channels) {
      // The returned references are given up at once, since the track's collections keep the
      // channels. Tests find them again by name through Detection and Data.
      AddDetection(track, channel)->Release();
      AddData(track, channel)->Release();
    }
    return track;
  }
  CKqvProxy<IOleDetectionChannel> Detection(IDispatch* track, const char* name) {
    CComVariant which(name);
    // FALSE marks the track as borrowed: the proxy does not release the caller's reference. The
    // channel is looked up on the server at each call, so a test reads the stored value and not
    // one kept by a wrapper.
    CKqvProxy<IOleDetectionChannels> channels(CKqvProxy<IOleTrack>(track, FALSE).DetectionChannels());
    return CKqvProxy<IOleDetectionChannel>(channels.Item(which));
  }
  CKqvProxy<IOleDataChannel> Data(IDispatch* track, const char* name) {
    CComVariant which(name);
    CKqvProxy<IOleDataChannels> channels(CKqvProxy<IOleTrack>(track, FALSE).DataChannels());
    return CKqvProxy<IOleDataChannel>(channels.Item(which));
  }
  // The detection channel object of a track's channel, with the track wrapper it needs.
  CComPtr<IDispatch> DetectionObject(CDarvoTrack& wrapper, IDispatch* track, const char* name,
                                     CKqvInterface* owner = nullptr) {
    // Attach takes over a reference, while the caller keeps its own, so one is added first.
    track->AddRef();
    EXPECT_TRUE(wrapper.Attach(kqv, track));
    // The track wrapper stays attached to kqv even when another owner is given; the channel object
    // alone sees that owner. It also keeps the wrapper's address, so tests declare the wrapper
    // before the object and it is destroyed after it.
    return MakeBelow<CoDarvoDetectionChannel, IDarvoDetectionChannel>(owner ? owner : kqv,
                                                                       wrapper.GetDetectionChannelByName(name),
                                                                       &wrapper);
  }
  void SetTrackDataForAll(BOOL on) { app->GetProgramOptions()->SetTrackDataForAll(on); }
};

// ---- detection channel ---------------------------------------------------

TEST_F(ChannelRules, ANewChannelTakesItsDevicesAndStartingValuesFromTheHardware) {
  CKqvKetra& hardware = kqv->GetHardware();
  // Four names have a channel type with defaults. "Bogus" has none and has to be refused.
  CComPtr<IDispatch> track = Track("Track1", 1, {"Ch1", "Ch2", "Ch6", "ChM", "Bogus"});
  CDarvoTrack wrapper;
  track.p->AddRef();
  ASSERT_TRUE(wrapper.Attach(kqv, track));
  struct Case {
    const char* name;
    bool done;
  } cases[] = {{"Ch1", true}, {"Ch2", true}, {"Ch6", true}, {"ChM", true}, {"Bogus", false}};
  bool stepped = false;  // a supply between whole volts
  for (const Case& c : cases) {
    CDarvoDetectionChannel channel;
    ASSERT_TRUE(channel.Attach(kqv, wrapper.GetDetectionChannelByName(c.name), &wrapper));
    // Switched on beforehand, so that the 0 found later is known to be written by the defaults and
    // not left from the start.
    channel.SetAcquire(-1);
    // A pinhole may still be settling after the boot: its diameter is taken
    // between these two readings.
    const CString pinholeName = kqv::MakePinholeName(kqv::GetChannelTypeFromName(c.name));
    // Where the hardware has no pinhole of that name, Select fails and 0 is taken; the range check
    // below is then skipped.
    const double before = hardware.Pinholes().Select(pinholeName) ? hardware.Pinholes().GetDiameter() : 0.0;
    EXPECT_EQ(channel.SetHardwareDefaults(&wrapper), c.done ? TRUE : FALSE) << c.name;
    const double after = hardware.Pinholes().Select(pinholeName) ? hardware.Pinholes().GetDiameter() : 0.0;
    if (!c.done) {
      // Acquire is still on, so the refusal came before the first write.
      EXPECT_NE(channel.GetAcquire(), 0) << "nothing written for " << c.name;
      continue;
    }
    const LONG type = kqv::GetChannelTypeFromName(c.name);
    EXPECT_EQ(channel.GetAcquire(), 0) << c.name;
    // What the hardware itself says for the devices of this channel type.
    const CString pmt = kqv::MakePmtName(type);
    const bool hasPmt = hardware.Pmts().Exist(pmt);
    // A device name is written when the hardware has the device; otherwise the channel's name for
    // it is empty. The pinhole and the filter wheel below follow the same rule.
    EXPECT_EQ(channel.GetPointDetector().str(), hasPmt ? pmt.str() : "") << c.name;
    // The supply's voltage as the Detectors show it, in whole volts, not its converter's step.
    const double voltage = hardware.Pmts().Select(pmt) ? hardware.Pmts().GetVoltage() : 0.0;
    // A supply at 612.4 V, for example, has to give a gain of 612, and one at 612.5 V a gain of
    // 613.
    EXPECT_EQ(channel.GetDetectorGainFirstImage(), std::round(voltage)) << c.name << " at " << voltage << " V";
    stepped = stepped || voltage != std::round(voltage);
    EXPECT_EQ(channel.GetAmplifierGainFirstImage(), 1.0);
    EXPECT_EQ(channel.GetAmplifierOffsetFirstImage(), 0.1);
    EXPECT_EQ(channel.GetCountingTrigger(), 5.0);
    const CString pinhole = kqv::MakePinholeName(type);
    const bool hasPinhole = !pinhole.IsEmpty() && hardware.Pinholes().Exist(pinhole);
    EXPECT_EQ(channel.GetPinhole().str(), hasPinhole ? pinhole.str() : "") << c.name;
    if (hasPinhole) {
      // The diameter was read at some moment between the two readings, so it has to lie between
      // them, whichever way the pinhole moves. The margin allows for rounding.
      EXPECT_GE(channel.GetPinholeDiameter(), std::min(before, after) - 1e-6) << c.name;
      EXPECT_LE(channel.GetPinholeDiameter(), std::max(before, after) + 1e-6) << c.name;
    }
    // Type 18 takes its wheel's name from the monitor naming with index 0, the other types from
    // their own number.
    const CString wheel = type == 18 ? kqv::MakeMonitorFilterSetName(0) : kqv::MakeFilterSetName(type);
    const bool hasWheel = !wheel.IsEmpty() && hardware.FilterSets().Exist(wheel);
    EXPECT_EQ(channel.GetFilterSet1().str(), hasWheel ? wheel.str() : "") << c.name;
    if (hasWheel) {
      // The position name belongs to the selected wheel, so the wheel has to be selected before it
      // is read.
      ASSERT_TRUE(hardware.FilterSets().Select(wheel));
      EXPECT_EQ(channel.GetFilter1().str(), hardware.FilterSets().GetPositionName().str()) << c.name;
    }
    if (type == 15) EXPECT_EQ(channel.GetFilterSet2().str(), "");
  }
  EXPECT_TRUE(stepped) << "a supply between whole volts, so the rounding is seen";
  // A spectral channel without a spectral detector stops after the amplifier:
  // what was written before stays.
  AddDetection(track, "ChS2")->Release();
  // The channel was added after the wrapper was attached, and the wrapper still finds it, because
  // it looks the name up in the server's track.
  CDarvoDetectionChannel spectral;
  ASSERT_TRUE(spectral.Attach(kqv, wrapper.GetDetectionChannelByName("ChS2"), &wrapper));
  spectral.SetAcquire(-1);
  // A marker: the value 3 survives if the defaults stop before they reach the integrator.
  spectral.SetIntegratorMode(3);
  // The case rests on the instrument lacking this detector. If the simulation gained one, the test
  // would stop here and not pass for the wrong reason.
  ASSERT_FALSE(hardware.Pmts().Exist("PmtZOV1"));
  EXPECT_FALSE(spectral.SetHardwareDefaults(&wrapper));
  EXPECT_EQ(spectral.GetAcquire(), 0);
  EXPECT_EQ(spectral.GetAmplifierOffsetFirstImage(), 0.1);
  EXPECT_EQ(spectral.GetIntegratorMode(), 3) << "the integrator comes after the spectral step";
  // The instrument knows Ch1's devices, so the case above is not empty.
  EXPECT_TRUE(hardware.Pmts().Exist("Pmt1"));
  EXPECT_TRUE(hardware.Pinholes().Exist("PH1"));
  EXPECT_TRUE(hardware.FilterSets().Exist("EF1"));
}

TEST_F(ChannelRules, TheFirstSpectralRangeLiesOnTheDetectorsGrid) {
  // The grid has steps of 10.7 around 550 and ends 32 / 2 = 16 steps to each side. 500 lies 4.67
  // steps below the centre, is rounded to 5 and gives 550 - 53.5 = 496.5. 100 and 900 lie outside
  // and are held at 550 - 171.2 = 378.8 and 550 + 171.2 = 721.2. 556 and 544 are 0.56 of a step
  // away and go to the neighbouring points.
  struct Case {
    double value, expected;
  } cases[] = {{500.0, 496.5}, {100.0, 378.8}, {900.0, 721.2}, {550.0, 550.0}, {556.0, 560.7}, {544.0, 539.3}};
  for (const Case& c : cases)
    EXPECT_NEAR(CDarvoDetectionChannel::SnapToGrid(c.value, 32, 10.7, 550.0), c.expected, 1e-9) << c.value;
  // The instrument has no spectral detector: a spectral channel keeps its value and is still heard.
  CComPtr<IDispatch> track = Track("Track1", 1, {"ChS1", "Ch1"});
  for (const char* name : {"ChS1", "Ch1"}) {
    CDarvoTrack holder;
    CComPtr<IDispatch> object = DetectionObject(holder, track, name);
    OwnEvents();
    Put(object, detection::kZovWavelengthStart1, CComVariant(512.25));
    // With the grid above, 512.25 would have moved to 507.2, so the unchanged value shows that no
    // grid was applied.
    EXPECT_EQ(Detection(track, name).get_ZovWavelengthStart1(), 512.25) << name;
    Put(object, detection::kZovWavelengthStart2, CComVariant(600.0));
    // The same value is put twice on purpose. Start2 is written without comparing it with the
    // value held, so both puts are heard.
    Put(object, detection::kZovWavelengthStart2, CComVariant(600.0));
    EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"ZovWavelength,1,512.25", "ZovWavelength,3,600",
                                                     "ZovWavelength,3,600"}))
        << name;
  }
}

TEST_F(ChannelRules, ADetectorGainGoesToTheSpectralGroupOrToEveryOrdinaryTrack) {
  // The first eight names form the spectral group, so index i below stands for the channel ChS(i +
  // 1). Ch2 at the end is an ordinary channel in the same track and has to stay out of the group's
  // rule.
  std::vector<const char*> spectral{"ChS1", "ChS2", "ChS3", "ChS4", "ChS5", "ChS6", "ChS7", "ChS8", "Ch2"};
  CComPtr<IDispatch> first = Track("A", 1, spectral);
  CComPtr<IDispatch> second = Track("B", 2, {"Ch2"});
  CComPtr<IDispatch> third = Track("C", 3, {"Ch1"});
  CComPtr<IDispatch> bleach = Track("Bleach", 4, {"Ch2"}, "bleach");
  // Reads one channel's gain from the tracks A, B and Bleach, in that order. Track C has no Ch2
  // and is checked by itself.
  auto gains = [&](const char* name) {
    std::vector<double> seen;
    for (IDispatch* t : {first.p, second.p, bleach.p}) seen.push_back(Detection(t, name).get_DetectorGainFirstImage());
    return seen;
  };

  // Off, so that a change outside the spectral group cannot come from the rule for all tracks.
  SetFastTrackSwitch(FALSE);
  CDarvoTrack holder;
  CComPtr<IDispatch> chs3 = DetectionObject(holder, first, "ChS3");
  Put(chs3, detection::kDetectorGain, CComVariant(600.0));
  // The put went to ChS3, yet the channels before it change too: the whole group is set, from ChS1
  // on.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Detection(first, spectral[i]).get_DetectorGainFirstImage(), 600.0) << i;
  EXPECT_EQ(Detection(first, "Ch2").get_DetectorGainFirstImage(), 0.0);

  // A group with a channel missing: those before it change, the rest not.
  {
    CKqvProxy<IOleDetectionChannels> channels(CKqvProxy<IOleTrack>(first, FALSE).DetectionChannels());
    // The collection counts from 0, so index 4 is the fifth channel added.
    channels.Remove(4L);  // ChS5
  }
  // The walk goes from ChS1 and ends at the first name it cannot find. ChS1 to ChS4 get 700, while
  // ChS6 to ChS8 keep 600 from the put before.
  Put(chs3, detection::kDetectorGainFirstImage, CComVariant(700.0));
  for (int i = 0; i < 8; ++i)
    if (i != 4) EXPECT_EQ(Detection(first, spectral[i]).get_DetectorGainFirstImage(), i < 4 ? 700.0 : 600.0) << i;

  // The same settings for all tracks: Ch2 of every ordinary track.
  SetFastTrackSwitch(TRUE);
  // A second wrapper is needed because the first is attached to track A and chs3 still refers to
  // it.
  CDarvoTrack holder2;
  CComPtr<IDispatch> ch2 = DetectionObject(holder2, second, "Ch2");
  Put(ch2, detection::kDetectorGain, CComVariant(450.0));
  // The put on track B's Ch2 also reaches track A. The bleach track is no ordinary track and stays
  // at its starting 0.
  EXPECT_EQ(gains("Ch2"), (std::vector<double>{450.0, 450.0, 0.0}));
  EXPECT_EQ(Detection(third, "Ch1").get_DetectorGainFirstImage(), 0.0);
}

TEST_F(ChannelRules, APinholeDiameterSpreadsOnceThroughEveryChannelAndEnds) {
  // Six tracks of eight channels; the KALTOR rule and the same settings for
  // all tracks both spread, and every channel is written exactly once.
  std::vector<CComPtr<IDispatch>> tracks;
  for (LONG t = 0; t < 6; ++t)
    tracks.push_back(Track(("T" + std::to_string(t)).c_str(), t + 1,
                           {"Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Ch6", "Ch7", "Ch8"}));
  KaltorSite kaltor(*kqv);
  SetFastTrackSwitch(TRUE);
  CDarvoTrack holder;
  // Started from a channel in the middle, the third of the third track, so that the spread has to
  // reach tracks and channels on both sides of it.
  CComPtr<IDispatch> object = DetectionObject(holder, tracks[2], "Ch3", &kaltor);
  OwnEvents();
  Put(object, detection::kPinholeDiameter, CComVariant(80.0));
  const std::vector<std::string> heard = OwnEvents();
  // 6 tracks times 8 channels give 48. Each written channel has rules of its own that spread
  // further, so a second write somewhere would show as a larger number, and a spread without an
  // end would not return.
  EXPECT_EQ(heard.size(), 48u) << "one write for each channel of each track";
  for (const std::string& e : heard) EXPECT_EQ(e, "PinholeDiameter,1,80");
  for (auto& t : tracks)
    for (const char* name : {"Ch1", "Ch4", "Ch8"}) EXPECT_EQ(Detection(t, name).get_PinholeDiameter(), 80.0);
  // A diameter within the server's rounding of the one held is no change.
  Put(object, detection::kPinholeDiameter, CComVariant(80.0 + 1e-9));
  EXPECT_TRUE(OwnEvents().empty());

  // Without the option, the KALTOR rule alone: the channels of the own track.
  SetFastTrackSwitch(FALSE);
  Put(object, detection::kPinholeDiameter, CComVariant(33.0));
  // The 8 channels of the track T2 alone.
  EXPECT_EQ(OwnEvents().size(), 8u);
  EXPECT_EQ(Detection(tracks[2], "Ch7").get_PinholeDiameter(), 33.0);
  // Still the 80 of the first spread: with the option off the new diameter does not leave its
  // track.
  EXPECT_EQ(Detection(tracks[1], "Ch3").get_PinholeDiameter(), 80.0);
}

TEST_F(ChannelRules, TheSpectraChannelKeepsItsPinholeAndGainToItselfAndItsKaltorTrack) {
  // "ChS" (the spectral channel of the whole detector) is never spread to the tracks.
  CComPtr<IDispatch> a = Track("A", 1, {"ChS", "Ch1"});
  CComPtr<IDispatch> b = Track("B", 2, {"ChS", "Ch1"});
  // On, so that an ordinary channel would spread to track B here; what stays unchanged below is
  // due to the channel being ChS.
  SetFastTrackSwitch(TRUE);
  CDarvoTrack holder;
  CComPtr<IDispatch> object = DetectionObject(holder, a, "ChS");
  Put(object, detection::kPinholeDiameter, CComVariant(44.0));
  Put(object, detection::kDetectorGain, CComVariant(321.0));
  EXPECT_EQ(Detection(a, "ChS").get_PinholeDiameter(), 44.0);
  EXPECT_EQ(Detection(a, "ChS").get_DetectorGainFirstImage(), 321.0);
  // Compared as unequal to the value put, since the starting value in track B does not matter for
  // the rule.
  EXPECT_NE(Detection(b, "ChS").get_PinholeDiameter(), 44.0);
  EXPECT_NE(Detection(b, "ChS").get_DetectorGainFirstImage(), 321.0);
  // Through kqv, which does not report a KALTOR system here, the neighbouring channel of the same
  // track is left alone too.
  EXPECT_NE(Detection(a, "Ch1").get_PinholeDiameter(), 44.0);

  // On a KALTOR system the pinhole goes to the channels of its own track,
  // each by its own rule: Ch1 to the Ch1 of every track, ChS of the other track not.
  KaltorSite kaltor(*kqv);
  // The new object gets the KaltorSite as owner and a wrapper of its own, while the first object
  // and its wrapper stay in use.
  CDarvoTrack kaltorHolder;
  CComPtr<IDispatch> onKaltor = DetectionObject(kaltorHolder, a, "ChS", &kaltor);
  Put(onKaltor, detection::kPinholeDiameter, CComVariant(55.0));
  EXPECT_EQ(Detection(a, "Ch1").get_PinholeDiameter(), 55.0);
  // The value got here in two steps: ChS passed it to Ch1 of its own track, and Ch1, being an
  // ordinary channel, passed it on to the Ch1 of track B.
  EXPECT_EQ(Detection(b, "Ch1").get_PinholeDiameter(), 55.0);
  EXPECT_NE(Detection(b, "ChS").get_PinholeDiameter(), 55.0);
}

TEST_F(ChannelRules, TheCompositeRulesMakeABoundedNumberOfServerCalls) {
  // Six tracks of eight channels, every rule spreading to all of them.
  constexpr LONG kTracks = 6, kChannels = 8;
  for (LONG t = 0; t < kTracks; ++t)
    Track(("T" + std::to_string(t)).c_str(), t + 1, {"Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Ch6", "Ch7", "Ch8"});
  // Both options are on, so the gain, filter and pinhole rules and the bit depth rule all take
  // their longest way through the tracks.
  SetFastTrackSwitch(TRUE);
  SetTrackDataForAll(TRUE);
  // The site takes over the reference Recording() returns. The tracks were made before, directly
  // on the server, so making them adds nothing to the count.
  CountedSite site(*kqv, kqv->GetDarvo().Document().Recording());
  ASSERT_TRUE(site.GetCurrentRecording().IsConnected());
  CDarvoTrack track;
  // The track is fetched through the site's recording, so its dispatch is a counting wrapper
  // already, and so are the channels found through it.
  ASSERT_TRUE(track.Attach(&site, site.GetCurrentRecording().GetTrackByIndex(2)));
  CDarvoDetectionChannel channel;
  ASSERT_TRUE(channel.Attach(&site, track.GetDetectionChannelByName("Ch3"), &track));
  CDarvoDataChannel data;
  ASSERT_TRUE(data.Attach(&site, track.GetDataChannelByName("Ch3")));
  // Each bound is a cost for one track or channel times their number: 15 * 6 = 90 calls for the
  // gain and the filter, 20 * 48 = 960 for the pinhole, 8 * 48 = 384 for the bit depth. A pinhole
  // spread started anew from each written channel would touch 48 * 48 = 2304 channels and break
  // its bound.
  struct Case {
    const char* rule;
    std::function<void()> run;
    int bound;  // server calls
  } cases[] = {
      // Per track: the track, its four collections, its kind, its channel; then the write.
      {"detector gain to all tracks", [&] { channel.ApplyDetectorGain(650.0); }, 15 * kTracks},
      {"first filter to all tracks", [&] { channel.ApplyFilter1("LP 560"); }, 15 * kTracks},
      // Every channel of every track once, and one spread through each track.
      {"pinhole diameter to all tracks and channels", [&] { channel.ApplyPinholeDiameter(61.0); },
       20 * kTracks * kChannels},
      {"bit depth to all tracks", [&] { data.ApplyBitsPerSample(12); }, 8 * kTracks * kChannels},
  };
  for (const Case& c : cases) {
    // Set to 0 for each rule, which also drops the calls made while attaching the wrappers.
    site.calls = 0;
    c.run();
    // A count of 0 would mean that the rule went past the counting tree or did nothing, and the
    // upper bound would then prove nothing.
    EXPECT_GT(site.calls, 0) << c.rule;
    EXPECT_LE(site.calls, c.bound) << c.rule;
  }
  // And they did their work.
  CComPtr<IDispatch> last;
  // Read through kqv's own recording, independent of the counted site. Index 5 is the track
  // farthest from the one the rules started in.
  last.Attach(kqv->GetCurrentRecording().GetTrackByIndex(kTracks - 1));
  EXPECT_EQ(Detection(last, "Ch3").get_DetectorGainFirstImage(), 650.0);
  EXPECT_EQ(Detection(last, "Ch8").get_PinholeDiameter(), 61.0);
  EXPECT_EQ(Data(last, "Ch5").get_BitsPerSample(), 12);
}

TEST_F(ChannelRules, TheFirstFilterGoesToTheSameChannelOfTheOrdinaryTracks) {
  CComPtr<IDispatch> a = Track("A", 1, {"Ch1"});
  CComPtr<IDispatch> b = Track("B", 2, {"Ch1"});
  CComPtr<IDispatch> lambda = Track("L", 3, {"Ch1"}, "lambda");
  CDarvoTrack holder;
  CComPtr<IDispatch> object = DetectionObject(holder, a, "Ch1");
  // With the option off the filter stays in its own track, so track B still has an empty name
  // afterwards.
  SetFastTrackSwitch(FALSE);
  Put(object, detection::kFilter1, CComVariant("BP 500-550"));
  EXPECT_EQ(Detection(b, "Ch1").get_IdPotentialFilter().str(), "");
  SetFastTrackSwitch(TRUE);
  OwnEvents();
  Put(object, detection::kFilter1, CComVariant("LP 560"));
  EXPECT_EQ(Detection(a, "Ch1").get_IdPotentialFilter().str(), "LP 560");
  EXPECT_EQ(Detection(b, "Ch1").get_IdPotentialFilter().str(), "LP 560");
  EXPECT_EQ(Detection(lambda, "Ch1").get_IdPotentialFilter().str(), "");
  // Two events, one for track A and one for track B. The lambda track is no ordinary track and
  // hears nothing.
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"DetectionFilter,1,LP 560", "DetectionFilter,1,LP 560"}));
  // The option is still on, and one event comes all the same: the second filter is not spread.
  Put(object, detection::kFilter2, CComVariant("KP 685"));
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"DetectionFilter,1,KP 685"}));
}

TEST_F(ChannelRules, TheDetectionChannelsPutsFollowTheirKindsAndRecordTheirProperty) {
  CComPtr<IDispatch> track = Track("A", 1, {"Ch1"});
  IDispatch* server = Detection(track, "Ch1").DetachDispatch();
  // Two users each release a reference to this channel, the counter and the proxy named direct, so
  // one is added to the detached one.
  server->AddRef();
  CountingDispatch counted(server);
  // Make takes over the reference it is given, as it does elsewhere with a detached dispatch, so
  // the local counter needs one more for the object to release.
  counted.AddRef();
  CDarvoTrack holder;
  track.p->AddRef();
  ASSERT_TRUE(holder.Attach(kqv, track));
  CComPtr<IDispatch> object = Make<CoDarvoDetectionChannel, IDarvoDetectionChannel>(&counted, &holder);
  CKqvProxy<IOleDetectionChannel> direct(server);
  // Written past the counter, so that the gain of 2.0 put below equals the value held. This is
  // what tells an unconditional write from a change-only one.
  direct.put_AmplifierGainFirstImage(2.0);
  // id is the member of the automation object, server the id of the data server's property it ends
  // in, and writes the number of puts that have to arrive there. Several cases put the value
  // already held: 1 then means written regardless, 0 means compared first.
  struct Case {
    DISPID id;
    CComVariant value;
    DISPID server;
    int writes;
  } cases[] = {
      {detection::kAmplifierGain, CComVariant(2.0), 6, 1},            // always
      {detection::kAmplifierGainFirstImage, CComVariant(2.0), 6, 0},  // change-only
      {detection::kAmplifier, CComVariant(""), 5, 1},                 // always
      {detection::kAcquire, CComVariant(true), 20, 1},
      {detection::kZovWavelengthStart2, CComVariant(0.0), 30, 1},     // always, no grid
      {detection::kDyeName, CComVariant(""), 32, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because two of them count the same server property, 6.
    counted.Clear();
    Put(object, c.id, c.value);
    EXPECT_EQ(counted.Puts(c.server), c.writes) << c.id;
  }
  EXPECT_EQ(direct.get_Acquire(), VARIANT_TRUE);
  // The folder is compared with the folder, not with the dye's name.
  direct.put_DyeName("FITC");
  Put(object, detection::kDyeFolderName, CComVariant("FITC"));
  EXPECT_EQ(direct.get_DyeFolder().str(), "FITC");

  Record();
  // Two puts of the same property in a row leave one recorded line with the later value, 510. A
  // put of another property starts a new line, even where it writes the same server value.
  Put(object, detection::kDetectorGain, CComVariant(500.0));
  Put(object, detection::kDetectorGain, CComVariant(510.0));
  Put(object, detection::kDetectorGainFirstImage, CComVariant(520.0));
  Put(object, detection::kZovSpectralScanChannels, CComVariant(LONG(16)));
  Put(object, detection::kDetectorGainlastImage, CComVariant(530.0));
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            "DetectionChannel.DetectorGain = 510.000000",
                            "DetectionChannel.DetectorGainFirstImage = 520.000000",
                            "DetectionChannel.ZovSpectralScanChannels = 16",
                            "DetectionChannel.DetectorGainLastImage = 530.000000",
                        }));
  EXPECT_EQ(direct.get_DetectorGainFirstImage(), 530.0) << "the last-image put goes through the gain rule";
}

TEST_F(ChannelRules, TheOpticalQuantitiesUseTheChannelsPinholeAndWavelengths) {
  CComPtr<IDispatch> track = Track("A", 1, {"Ch1"});
  CDarvoTrack holder;
  CComPtr<IDispatch> object = DetectionObject(holder, track, "Ch1");
  CDarvoDetectionChannel channel;
  ASSERT_TRUE(channel.Attach(kqv, holder.GetDetectionChannelByName("Ch1"), &holder));
  ASSERT_TRUE(channel.SetHardwareDefaults(&holder));
  channel.SetFilterSet1("EF1");
  channel.SetFilter1("BP 500-550");
  CKetraFilterSets& wheels = kqv->GetHardware().FilterSets();
  ASSERT_TRUE(wheels.Select("EF1"));
  // The wavelength is asked of the selected wheel, so EF1 has to be selected first.
  const LONG emission = wheels.GetFilterWaveLengthFromName("BP 500-550");
  ASSERT_GT(emission, 0);
  EXPECT_EQ(channel.GetFilter1Wavelength(), emission);
  CKetraPinholes& pinholes = kqv->GetHardware().Pinholes();
  // Selected again for the direct calls below, which serve as the reference: they act on the
  // pinhole selected at that moment.
  ASSERT_TRUE(pinholes.Select("PH1"));
  const double diameter = channel.GetPinholeDiameter();
  const double airy = pinholes.GetAiryUnits(emission, diameter);
  // An answer of 0 would also be what a failed calculation gives, and the comparison would then
  // hold for nothing.
  ASSERT_GT(airy, 0.0);
  CComVariant units;
  ASSERT_EQ(Call(object, detection::kCalculateAiryUnits, DISPATCH_METHOD, {}, &units), S_OK);
  EXPECT_DOUBLE_EQ(units.dblVal, airy);
  // No excitation is acquired: the Z resolution gets 0 as excitation.
  CComVariant z;
  ASSERT_EQ(Call(object, detection::kCalculateZResolution, DISPATCH_METHOD, {}, &z), S_OK);
  EXPECT_DOUBLE_EQ(z.dblVal, pinholes.GetZResolution(0.0, emission, diameter));
  // The diameter for given Airy units comes back to those units.
  CComVariant found;
  // The argument is the wanted number of Airy units, not a diameter.
  ASSERT_EQ(Call(object, detection::kCalcPinholeDiameterFromAiry, DISPATCH_METHOD, {CComVariant(1.0)}, &found), S_OK);
  EXPECT_GE(found.dblVal, 10.0);
  EXPECT_LE(found.dblVal, 1000.0);
  const double back = channel.CalculateAiryUnits(found.dblVal);
  // The search answers a diameter between 10 and 1000. Where the wanted unit lies outside that
  // range the limit is the answer and need not give 1.0 back; inside it, 5 percent is allowed.
  EXPECT_TRUE(std::fabs(back - 1.0) < 0.05 || found.dblVal == 10.0 || found.dblVal == 1000.0) << back;
  EXPECT_EQ(found.dblVal, CTools::CalcPinholeDiameterFromAiry(&channel, 1.0)) << "the tool functions' search";
  EXPECT_EQ(CDarvoDetectionChannel().CalcPinholeDiameterFromAiry(1.0), 0.0) << "no track";
  // An unattached channel answers 0.
  CComObject<CoDarvoDetectionChannel>* none = nullptr;
  // CreateInstance returns the object with a reference count of 0. The pointer below takes the
  // first reference and destroys the object at the end.
  ASSERT_EQ(CComObject<CoDarvoDetectionChannel>::CreateInstance(&none), S_OK);
  CComPtr<IDarvoDetectionChannel> held(none);
  // 7 is a marker, so that the 0 afterwards is known to be written by the call.
  DOUBLE zero = 7.0;
  EXPECT_EQ(held->CalculateAiryUnits(&zero), S_OK);
  EXPECT_EQ(zero, 0.0);
}

TEST_F(ChannelRules, TheOpticalQuantitiesTakeTheirWavelengthsObjectiveAndZoomsAsTheRulesSay) {
  constexpr DISPID kCalculateOptimalXYResolution = 42;
  constexpr double kDiameter = 120.0;  // µm, above the Z resolutions' 1.0 that means "the channel's own"
  CComPtr<IDispatch> track = Track("A", 1, {"Ch1"});
  CDarvoTrack holder;
  CComPtr<IDispatch> object = DetectionObject(holder, track, "Ch1");
  CDarvoDetectionChannel channel;
  ASSERT_TRUE(channel.Attach(kqv, holder.GetDetectionChannelByName("Ch1"), &holder));
  ASSERT_TRUE(channel.SetHardwareDefaults(&holder));
  channel.SetPinhole("PH1");
  CKetraPinholes& pinholes = kqv->GetHardware().Pinholes();
  ASSERT_TRUE(pinholes.Select("PH1"));

  // A wheel the hardware does not know: no emission, and no excitation yet.
  channel.SetFilterSet1("NoSuchWheel");
  EXPECT_EQ(channel.GetFilter1Wavelength(), 0);
  EXPECT_EQ(channel.GetMeanExcitationWavelength(&holder), 0);
  EXPECT_DOUBLE_EQ(channel.CalculateAiryUnits(kDiameter), pinholes.GetAiryUnits(0.0, kDiameter));

  // The acquired laser lines' wavelengths, each cut to whole nanometres, make the mean; a
  // lamp switched on (the stand's transmitted light, wavelength 0) is no line and does not
  // halve it.
  const struct {
    double wavelength;
    bool acquired;
  } lights[] = {{488.9, true}, {561.9, true}, {633.0, false}, {0.0, true}};  // cut first: 524, not 525
  for (const auto& l : lights) {
    CKqvProxy<IOleIlluminationChannel> light(AddIllumination(track));
    light.put_Wavelength(l.wavelength);
    // Acquire is a short with -1 for on, the COM form of true.
    light.put_Acquire(SHORT(l.acquired ? -1 : 0));
  }
  // Integer division, as in the rule: 1049 / 2 gives 524. Had the lamp counted as a third line the
  // mean would be 1049 / 3 = 349.
  const LONG excitation = (488 + 561) / 2;
  // If the two wavelengths gave the same Airy units, the comparison below could not show which one
  // was used.
  ASSERT_NE(pinholes.GetAiryUnits(excitation, kDiameter), pinholes.GetAiryUnits(0.0, kDiameter));
  EXPECT_EQ(channel.GetMeanExcitationWavelength(&holder), excitation);
  // The mean is taken over the illumination channels of the track passed in; without one it is 0.
  EXPECT_EQ(channel.GetMeanExcitationWavelength(nullptr), 0);
  EXPECT_DOUBLE_EQ(channel.CalculateAiryUnits(kDiameter), pinholes.GetAiryUnits(excitation, kDiameter))
      << "no emission: the mean excitation stands in";
  // Unlike the Airy units, the Z resolution does not let the excitation take the emission's place:
  // it is passed as excitation, with 0 as emission.
  EXPECT_DOUBLE_EQ(channel.CalculateZResolution(kDiameter), pinholes.GetZResolution(excitation, 0.0, kDiameter));

  // A known filter: the emission is its wavelength, and the excitation passed is 0.
  channel.SetFilterSet1("EF1");
  channel.SetFilter1("BP 500-550");
  const LONG emission = channel.GetFilter1Wavelength();
  ASSERT_GT(emission, 0);
  ASSERT_NE(pinholes.GetZResolution(0.0, emission, kDiameter), pinholes.GetZResolution(excitation, emission, kDiameter));
  EXPECT_DOUBLE_EQ(channel.CalculateZResolution(kDiameter), pinholes.GetZResolution(0.0, emission, kDiameter));
  // For a channel outside the spectral group the track's Z resolution is the channel's own.
  EXPECT_DOUBLE_EQ(channel.CalculateTrackZResolution(kDiameter), pinholes.GetZResolution(0.0, emission, kDiameter));

  // Optimal pixels: the recording's objective found on the revolver, the larger of the two zooms.
  CKetraObjectives& revolver = kqv->GetHardware().Objectives();
  ASSERT_GT(revolver.GetObjectiveCount(), 0);
  LONG position = 0;
  CString objective;
  // Positions on the revolver count from 1, so 0 can stand for not found. The loop ends at the
  // first name with a capital letter, which the case check further down needs.
  for (LONG p = 1; p <= revolver.GetObjectiveCount() && position == 0; ++p) {
    objective = revolver.GetObjectiveName(p);
    std::string lower = objective.str();
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!objective.IsEmpty() && lower != objective.str()) position = p;  // one whose case can change
  }
  ASSERT_GT(position, 0);
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  recording.SetObjective(objective);
  // The two zooms differ, so that taking X alone or Y alone gives another number than the rule for
  // one of the two orders.
  recording.SetZoomX(1.0);
  recording.SetZoomY(2.0);
  const LONG atOne = revolver.CalcOptimalNoOfPixels(position, 1.0, emission);
  const LONG atTwo = revolver.CalcOptimalNoOfPixels(position, 2.0, emission);
  ASSERT_NE(atOne, atTwo) << "the zooms must give different numbers for the test to tell them apart";
  CComVariant pixels;
  ASSERT_EQ(Call(object, kCalculateOptimalXYResolution, DISPATCH_METHOD, {}, &pixels), S_OK);
  EXPECT_EQ(pixels.lVal, std::max(atOne, atTwo));
  // A zoom passed in is used as it stands, and the recording's 1.0 and 2.0 do not matter.
  EXPECT_EQ(channel.CalculateOptimalXYResolution(3.0), revolver.CalcOptimalNoOfPixels(position, 3.0, emission));
  std::string other = objective.str();
  std::transform(other.begin(), other.end(), other.begin(), [](unsigned char c) { return std::tolower(c); });
  // The same name in small letters is found at no position, so the answer is 0 and not a number
  // for some other objective.
  recording.SetObjective(other.c_str());
  EXPECT_EQ(channel.CalculateOptimalXYResolution(0.0), 0) << "the objective's name is compared with its case";
}

TEST_F(ChannelRules, ASpectralChannelsTrackZResolutionUsesTheAcquiredMiddlesOfItsGroup) {
  constexpr double kDiameter = 150.0;  // µm
  std::vector<std::string> names;
  for (LONG type = 1; type <= 8; ++type) names.push_back(kqv::MakeChannelName(type).str());
  std::vector<const char*> group;
  // The pointers are taken when names has its full size. A growing vector may move its strings and
  // leave earlier pointers dangling.
  for (auto& n : names) group.push_back(n.c_str());
  CComPtr<IDispatch> track = Track("Spectral", 1, group);
  CDarvoTrack holder;
  track.p->AddRef();
  ASSERT_TRUE(holder.Attach(kqv, track));
  // Ranges written straight to the server, so the grid does not move them.
  const struct {
    size_t channel;
    double start, end;
    bool acquired;
  } ranges[] = {{0, 500.0, 520.0, true}, {1, 540.0, 580.0, true}, {2, 600.0, 700.0, false}};
  for (const auto& r : ranges) {
    // The server's property is set through the plain proxy and not through the channel object, so
    // neither the grid nor the group's rules change the numbers.
    CKqvProxy<IOleDetectionChannel> direct = Detection(track, group[r.channel]);
    direct.put_ZovWavelengthStart1(r.start);
    direct.put_ZovWavelengthEnd1(r.end);
    direct.put_Acquire(SHORT(r.acquired ? -1 : 0));
    direct.put_IdAvailablePinhole("PH1");
  }
  CDarvoDetectionChannel third;
  // The third channel has a range but does not acquire, so its own middle, 650, has to be missing
  // from the group's mean.
  ASSERT_TRUE(third.Attach(kqv, holder.GetDetectionChannelByName(group[2]), &holder));
  CKetraPinholes& pinholes = kqv->GetHardware().Pinholes();
  ASSERT_TRUE(pinholes.Select("PH1"));
  // The middle of 500 to 520 is 510 and that of 540 to 580 is 560, so the group's mean is 535.
  // With the third channel counted it would be 573.3.
  const double mean = (510.0 + 560.0) / 2;
  ASSERT_NE(pinholes.GetZResolution(0.0, mean, kDiameter), pinholes.GetZResolution(0.0, 650.0, kDiameter))
      << "the wavelengths must give different thicknesses for the test to tell them apart";
  EXPECT_DOUBLE_EQ(third.CalculateTrackZResolution(kDiameter), pinholes.GetZResolution(0.0, mean, kDiameter))
      << "the acquired channels of the group, not this one's own range";
  EXPECT_DOUBLE_EQ(third.CalculateZResolution(kDiameter), pinholes.GetZResolution(0.0, 650.0, kDiameter))
      << "the channel's own middle";
  // A channel of the group missing: 0.
  CComPtr<IDispatch> partial = Track("Partial", 2, {group[0], group[1]});
  CDarvoTrack partialHolder;
  partial.p->AddRef();
  ASSERT_TRUE(partialHolder.Attach(kqv, partial));
  CDarvoDetectionChannel lone;
  ASSERT_TRUE(lone.Attach(kqv, partialHolder.GetDetectionChannelByName(group[0]), &partialHolder));
  // Given a pinhole, so that the 0 comes from the missing channels and not from a missing pinhole.
  lone.SetPinhole("PH1");
  EXPECT_EQ(lone.CalculateTrackZResolution(kDiameter), 0.0);
  EXPECT_EQ(CDarvoDetectionChannel().CalculateTrackZResolution(kDiameter), 0.0) << "no track";
}

TEST_F(ChannelRules, TheOptimalPinholeOfASpectralChannelIsItsGroupsAndGoesToAllEight) {
  std::vector<std::string> names;
  for (LONG type = 1; type <= 8; ++type) names.push_back(kqv::MakeChannelName(type).str());
  std::vector<const char*> group;
  for (auto& n : names) group.push_back(n.c_str());
  CComPtr<IDispatch> track = Track("Spectral", 1, group);
  CDarvoTrack holder;
  track.p->AddRef();
  ASSERT_TRUE(holder.Attach(kqv, track));
  // Two acquired channels of the group far apart; every channel on one pinhole.
  const struct {
    size_t channel;
    double start, end;
    bool acquired;
  } ranges[] = {{1, 500.0, 520.0, true}, {4, 640.0, 700.0, true}};
  // Each channel starts at 33, so one the tool left out would still show that diameter. The common
  // pinhole keeps the calculation the same for the eight of them.
  for (const char* name : group) {
    CKqvProxy<IOleDetectionChannel> direct = Detection(track, name);
    direct.put_IdAvailablePinhole("PH1");
    direct.put_PinholeDiameter(33.0);
  }
  for (const auto& r : ranges) {
    CKqvProxy<IOleDetectionChannel> direct = Detection(track, group[r.channel]);
    direct.put_ZovWavelengthStart1(r.start);
    direct.put_ZovWavelengthEnd1(r.end);
    direct.put_Acquire(SHORT(r.acquired ? -1 : 0));
  }
  CDarvoDetectionChannel second;
  // The second channel has the middle 510, the group (510 + 670) / 2 = 590. The two give different
  // sections, which lets the test see which one the tool used.
  ASSERT_TRUE(second.Attach(kqv, holder.GetDetectionChannelByName(group[1]), &holder));
  // A z-step whose section the group reaches at about 20 µm, where the
  // section still follows the wavelength.
  kqv->GetCurrentRecording().SetFrameSpacing(second.CalculateTrackZResolution(20.0) / 2.0);
  // Twice the spacing, read back from the recording and not reused from above, because the tool
  // too starts from the stored value.
  const double wanted = 2.0 * kqv->GetCurrentRecording().GetFrameSpacing();
  // The expected diameter comes from the same search the tool functions use, run once with the
  // group's resolution and once with the channel's own.
  const double groups =
      kqv::SearchPinholeDiameter([&](double d) { return second.CalculateTrackZResolution(d); }, wanted, false);
  const double own =
      kqv::SearchPinholeDiameter([&](double d) { return second.CalculateZResolution(d); }, wanted, false);
  // More than 1 µm apart, so that the exact comparison at the end cannot hold for the wrong one of
  // the two.
  ASSERT_GT(std::fabs(groups - own), 1.0) << "the group's and the channel's own middle must tell apart";

  // The tool goes through the current recording by itself and takes neither a track nor a channel.
  kqv->GetTools().CalculateOptimalPinholes();
  for (const char* name : group)
    EXPECT_DOUBLE_EQ(Detection(track, name).get_PinholeDiameter(), groups) << name;
}

// ---- data channel --------------------------------------------------------

TEST_F(ChannelRules, ADataChannelsBitDepthAndConstantsKeepTheirRules) {
  CComPtr<IDispatch> a = Track("A", 1, {"Ch1", "Ch2"});
  CComPtr<IDispatch> b = Track("B", 2, {"Ch1"});
  CComPtr<IDispatch> bleach = Track("Bl", 3, {"Ch1"}, "bleach");
  // The starting depths are written straight to the server, so no rule has spread them and each
  // later difference comes from a put on the object.
  for (IDispatch* t : {a.p, b.p, bleach.p}) Data(t, "Ch1").put_BitsPerSample(8L);
  Data(a, "Ch2").put_BitsPerSample(8L);
  CComPtr<IDispatch> object = Make<CoDarvoDataChannel, IDarvoDataChannel>(Data(a, "Ch1").DetachDispatch());
  SetTrackDataForAll(FALSE);
  // 7 is not an accepted depth: the put leaves the 8 as it was.
  Put(object, data::kBitsPerSample, CComVariant(LONG(7)));
  EXPECT_EQ(Data(a, "Ch1").get_BitsPerSample(), 8);
  Put(object, data::kBitsPerSample, CComVariant(LONG(16)));
  EXPECT_EQ(Data(a, "Ch1").get_BitsPerSample(), 16);
  EXPECT_EQ(Data(b, "Ch1").get_BitsPerSample(), 8);
  SetTrackDataForAll(TRUE);
  OwnEvents();
  // Three events: Ch1 and Ch2 of track A and Ch1 of track B. With this option the depth goes to
  // each data channel of the ordinary tracks, not just to those of the same name, and the bleach
  // track keeps 8.
  Put(object, data::kBitsPerSample, CComVariant(LONG(12)));
  EXPECT_EQ(Data(a, "Ch1").get_BitsPerSample(), 12);
  EXPECT_EQ(Data(a, "Ch2").get_BitsPerSample(), 12);
  EXPECT_EQ(Data(b, "Ch1").get_BitsPerSample(), 12);
  EXPECT_EQ(Data(bleach, "Ch1").get_BitsPerSample(), 8);
  EXPECT_EQ(OwnEvents().size(), 3u);

  // The second constant does not take a negative value and stays at 0, while the first one takes
  // the same -3.5.
  Put(object, data::kRatioConstant2, CComVariant(-3.5));
  EXPECT_EQ(Data(a, "Ch1").get_RatioConstant2(), 0.0);
  Put(object, data::kRatioConstant1, CComVariant(-3.5));
  EXPECT_EQ(Data(a, "Ch1").get_RatioConstant1(), -3.5);

  CComObject<CoDarvoDataChannel>* none = nullptr;
  ASSERT_EQ(CComObject<CoDarvoDataChannel>::CreateInstance(&none), S_OK);
  CComPtr<IDispatch> held(static_cast<IDarvoDataChannel*>(none));
  // Without a server channel the unmixing answers are the neutral ones: times 1, plus 0.
  EXPECT_EQ(Get(held, data::kUnmixGain).dblVal, 1.0);
  EXPECT_EQ(Get(held, data::kUnmixOffset).dblVal, 0.0);
}

TEST_F(ChannelRules, ANewDataChannelsDefaultsAreWrittenThroughTheSettersWithTheirEvents) {
  CComPtr<IDispatch> track = Track("A", 1, {"Ch1"});
  CKqvProxy<IOleDataChannel> direct(Data(track, "Ch1"));
  // Each value is set away from its default, and past the wrapper, so that SetDefaults has
  // something to change for each of them.
  direct.put_Acquire(VARIANT_TRUE);
  direct.put_ColorRef(0x00FF00L);
  direct.put_BitsPerSample(12L);
  direct.put_RatioTrack1(3L);
  direct.put_RatioChannel2("Ch2");
  direct.put_RatioConstant3(5.0);
  direct.put_UnmixGain(2.0);
  CDarvoDataChannel wrapper;
  direct.m_lpDispatch->AddRef();
  ASSERT_TRUE(wrapper.Attach(kqv, direct.m_lpDispatch));
  OwnEvents();
  EXPECT_TRUE(wrapper.SetDefaults());
  // Five of the changes are heard, in the order of the writes. The others, such as the third
  // constant and the unmixing gain, are written without an event, so they are read back below.
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"DataAcquire,3,0", "DataColorRef,1,0", "BitsPerSample,1,8",
                                                   "RatioChannel2,1,", "RatioTrack1,1,0"}));
  EXPECT_EQ(direct.get_MMFIndex(), -1);
  EXPECT_EQ(direct.get_RatioConstant3(), 128.0);
  EXPECT_EQ(direct.get_UnmixGain(), 1.0);
  // Repeated, nothing changes and nothing is heard.
  EXPECT_TRUE(wrapper.SetDefaults());
  EXPECT_TRUE(OwnEvents().empty());
  // The dye's name and folder are heard apart; an unchanged folder is not.
  wrapper.SetDyeName("FITC");
  wrapper.SetDyeFolder("Green");
  wrapper.SetDyeFolder("Green");
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"Dye,1,FITC", "Dye,2,Green"}));
  CDarvoDataChannel detached;
  EXPECT_FALSE(detached.SetDefaults());
}

TEST_F(ChannelRules, EnablingAChannelBeyondTheLimitsSwitchesItOffAgainAndSaysWhy) {
  // The limit comes from the running system, so the test builds its tracks from it and does not
  // assume a number.
  const LONG perTrack = kqv->GetMaxActiveChannelsPerTrack();
  ASSERT_GT(perTrack, 0);
  // One track full, then one channel more in it.
  std::vector<std::string> names;
  // One name more than the track may acquire, but no more than eight. With a limit of 8 there is
  // no extra channel, and the block for it is skipped.
  for (LONG i = 1; i <= perTrack + 1 && i <= 8; ++i) names.push_back("Ch" + std::to_string(i));
  std::vector<const char*> list;
  for (auto& n : names) list.push_back(n.c_str());
  CComPtr<IDispatch> full = Track("Full", 1, list);
  for (LONG i = 0; i < perTrack; ++i) Data(full, list[size_t(i)]).put_Acquire(VARIANT_TRUE);
  // The flags above were set past the rules. This call brings the detection channels in line with
  // the data channels, so the puts below start from a consistent track.
  ASSERT_EQ(kqv::UpdateChannelAcquire(kqv), 1);
  EXPECT_EQ(Detection(full, list[0]).get_Acquire(), VARIANT_TRUE) << "detection follows data";
  Shown();
  if (names.size() > size_t(perTrack)) {
    CComPtr<IDispatch> extra = Make<CoDarvoDataChannel, IDarvoDataChannel>(Data(full, list.back()).DetachDispatch());
    // The put itself succeeds. The refusal is seen in the channel being off again and in the
    // message, not in the returned code.
    EXPECT_EQ(Put(extra, data::kAcquire, CComVariant(true)), S_OK);
    EXPECT_EQ(Data(full, list.back()).get_Acquire(), 0);
    EXPECT_EQ(Detection(full, list.back()).get_Acquire(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{CoDarvoDataChannel::kPerTrackRefusal}));
  }
  // Disabling never says anything.
  CComPtr<IDispatch> first = Make<CoDarvoDataChannel, IDarvoDataChannel>(Data(full, list[0]).DetachDispatch());
  Put(first, data::kAcquire, CComVariant(false));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Detection(full, list[0]).get_Acquire(), 0);
  // The switch-off above made room for one channel, so the same channel can be enabled again
  // without a word.
  Put(first, data::kAcquire, CComVariant(true));
  EXPECT_TRUE(Shown().empty());

  // Across tracks: more than eight in all is refused with the total's text.
  LONG total = perTrack;
  std::vector<CComPtr<IDispatch>> more;
  // One channel is added with each new track until eight acquire. With a limit of 4 per track, for
  // example, the tracks T2 to T5 bring the total to 4 + 4 = 8. No track goes beyond its own limit.
  for (LONG t = 2; total < 8; ++t) {
    more.push_back(Track(("T" + std::to_string(t)).c_str(), t, {"Ch1"}));
    Data(more.back(), "Ch1").put_Acquire(VARIANT_TRUE);
    ++total;
  }
  kqv::UpdateChannelAcquire(kqv);
  // The new track has room of its own, so the total is the limit that is broken here, and its text
  // is the one expected.
  CComPtr<IDispatch> ninth = Track("Ninth", 20, {"Ch1"});
  CComPtr<IDispatch> object = Make<CoDarvoDataChannel, IDarvoDataChannel>(Data(ninth, "Ch1").DetachDispatch());
  Shown();
  Put(object, data::kAcquire, CComVariant(true));
  EXPECT_EQ(Data(ninth, "Ch1").get_Acquire(), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{CoDarvoDataChannel::kTotalRefusal}));
}

TEST_F(ChannelRules, ARatioSourceIsTakenWhenItsTrackHasRoomAndItsCallReplays) {
  // Stored from 1: the source track is multiplex order 2.
  CComPtr<IDispatch> source = Track("Source", 3, {"Ch1"});
  Data(source, "Ch1").put_Acquire(VARIANT_TRUE);
  CComPtr<IDispatch> ratio;
  ratio.Attach(AddTrack("Ratio", 4, "ratio"));
  CComPtr<IDispatch> r1;
  r1.Attach(AddData(ratio, "R1"));
  // Detach hands the reference over to the new object. The channel is reached again further down
  // by its name.
  CComPtr<IDispatch> object = Make<CoDarvoDataChannel, IDarvoDataChannel>(r1.Detach());
  Record();
  CComVariant taken;
  // The arguments stand last first, as in DISPPARAMS: the call recorded below reads 2, "Ch1", with
  // the track's order before the channel's name.
  ASSERT_EQ(Call(object, data::kSetRatioSource1, DISPATCH_METHOD, {CComVariant("Ch1"), CComVariant(LONG(2))}, &taken),
            S_OK);
  EXPECT_EQ(taken.boolVal, VARIANT_TRUE);
  // The same call again right after the first leaves no second line in the recording.
  Call(object, data::kSetRatioSource1, DISPATCH_METHOD, {CComVariant("Ch1"), CComVariant(LONG(2))}, &taken);
  // The put is recorded although the rule refuses it, so the recording shows what the client asked
  // for and not what was stored.
  Put(object, data::kRatioChannel1, CComVariant("NoSuch"));
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"DataChannel.SetRatioSource1 2, \"Ch1\"",
                                                  "DataChannel.RatioChannel1 = \"NoSuch\""}));
  CKqvProxy<IOleDataChannel> direct(Data(ratio, "R1"));
  EXPECT_EQ(direct.get_RatioTrack1(), 2);
  EXPECT_EQ(direct.get_RatioChannel1().str(), "Ch1") << "a source that is not there is refused";
  // A source of a track that does not exist is refused.
  Call(object, data::kSetRatioSource1, DISPATCH_METHOD, {CComVariant("Ch1"), CComVariant(LONG(9))}, &taken);
  EXPECT_EQ(taken.boolVal, VARIANT_FALSE);
  // The refused call left the source taken earlier as it was.
  EXPECT_EQ(direct.get_RatioTrack1(), 2);
}

// A source channel that is off is switched on only where it fits the
// detection mode of its track: on an NDD or camera track a descanned
// channel would mix two modes, and the ratio channel is released instead.
TEST_F(ChannelRules, ARatioSourceIsSwitchedOnOnlyWhereItFitsItsTracksDetectionMode) {
  struct Case {
    const char* name;
    std::vector<const char*> channels;
    const char* acquired;  // what the source track acquires besides the source
    bool taken;
  } cases[] = {
      {"descanned track", {"Ch1", "Ch2"}, "Ch2", true},
      {"NDD track", {"Ch1", "NDD2"}, "NDD2", false},
      {"camera track", {"Ch1", "TV"}, "TV", false},
  };
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  // Tracks are removed down to this number after each case. Otherwise the next case would find two
  // tracks with the order 2.
  const LONG before = recording.GetTrackCount();
  for (const Case& c : cases) {
    // Stored from 1: the source track is multiplex order 2.
    CComPtr<IDispatch> source = Track("Source", 3, c.channels);
    Data(source, c.acquired).put_Acquire(VARIANT_TRUE);
    // Both the data and the detection channel are switched on, so that the source track has a
    // detection mode for the new source to fit or not.
    Detection(source, c.acquired).put_Acquire(VARIANT_TRUE);
    CComPtr<IDispatch> ratio;
    ratio.Attach(AddTrack("Ratio", 4, "ratio"));
    CComPtr<IDispatch> r1;
    r1.Attach(AddData(ratio, "R1"));
    CKqvProxy<IOleDataChannel> direct(Data(ratio, "R1"));
    // The ratio channel acquires beforehand, so that its release can be seen as a change.
    direct.put_Acquire(VARIANT_TRUE);
    CComPtr<IDispatch> object = Make<CoDarvoDataChannel, IDarvoDataChannel>(r1.Detach());
    CComVariant answer;
    ASSERT_EQ(Call(object, data::kSetRatioSource1, DISPATCH_METHOD, {CComVariant("Ch1"), CComVariant(LONG(2))}, &answer),
              S_OK)
        << c.name;
    // In the refused cases the source's detection channel has to stay off as well; a release of
    // the ratio channel alone would leave the track in two modes.
    EXPECT_EQ(Detection(source, "Ch1").get_Acquire() != 0, c.taken) << c.name;
    EXPECT_EQ(direct.get_Acquire() != 0, c.taken) << c.name << ": the ratio channel";
    EXPECT_EQ(direct.get_RatioChannel1().str(), c.taken ? "Ch1" : "") << c.name;
    EXPECT_NE(Detection(source, c.acquired).get_Acquire(), 0) << c.name << ": the track's own channel stays";
    // The object lets go of its channel before the tracks are removed. They go from the end, so
    // the indices of those that stay do not shift.
    object.Release();
    while (recording.GetTrackCount() > before) recording.Tracks().Remove(recording.GetTrackCount() - 1);
  }
}

TEST_F(ChannelRules, ARatioSourceIsRefusedSilentlyWhileAScanRunsAndWithAWordWhenItsTrackIsFull) {
  const LONG perTrack = kqv->GetMaxActiveChannelsPerTrack();
  ASSERT_GT(perTrack, 0);
  // The test needs a channel that is off in a track that is full, which takes one more than the
  // limit.
  ASSERT_LT(perTrack, 8) << "room for one channel more than the track may acquire";
  std::vector<std::string> names;
  for (LONG i = 1; i <= perTrack + 1; ++i) names.push_back("Ch" + std::to_string(i));
  std::vector<const char*> list;
  for (auto& n : names) list.push_back(n.c_str());
  // Stored from 1: the source track is multiplex order 2.
  CComPtr<IDispatch> source = Track("Source", 3, list);
  CComPtr<IDispatch> ratio;
  ratio.Attach(AddTrack("Ratio", 4, "ratio"));
  CComPtr<IDispatch> r1;
  r1.Attach(AddData(ratio, "R1"));
  CComPtr<IDispatch> object = Make<CoDarvoDataChannel, IDarvoDataChannel>(r1.Detach());
  CKqvProxy<IOleDataChannel> direct(Data(ratio, "R1"));
  direct.put_Acquire(VARIANT_TRUE);
  // Kept in the order Call expects, the last argument first: wanted is the channel name, order the
  // track.
  const CComVariant wanted(list[0]), order(LONG(2));

  // While the scanner scans: refused without a word, nothing changed.
  SetScannerScanning(true);
  Shown();
  // Starts as true, so that the false read afterwards is the call's answer.
  CComVariant taken(true);
  ASSERT_EQ(Call(object, data::kSetRatioSource1, DISPATCH_METHOD, {wanted, order}, &taken), S_OK);
  EXPECT_EQ(taken.boolVal, VARIANT_FALSE);
  // The single puts follow the same rule as the method, but they have no return value to tell of
  // it: they answer S_OK and write nothing.
  EXPECT_EQ(Put(object, data::kRatioTrack1, order), S_OK);
  EXPECT_EQ(Put(object, data::kRatioChannel1, wanted), S_OK);
  EXPECT_EQ(direct.get_RatioTrack1(), 0);
  EXPECT_TRUE(direct.get_RatioChannel1().str().empty());
  EXPECT_TRUE(Shown().empty()) << "nothing is said while a scan runs";
  SetScannerScanning(false);

  // The source's track already acquires all it may: refused, and said so.
  for (LONG i = 1; i <= perTrack; ++i) Data(source, list[size_t(i)]).put_Acquire(VARIANT_TRUE);
  // The channels from the second name on are switched on and fill the track to its limit, while
  // the source, the first name, stays off. Taking it would need one channel too many.
  ASSERT_EQ(kqv::UpdateChannelAcquire(kqv), 1);
  ASSERT_EQ(Detection(source, list[0]).get_Acquire(), 0);
  Shown();
  ASSERT_EQ(Call(object, data::kSetRatioSource1, DISPATCH_METHOD, {wanted, order}, &taken), S_OK);
  EXPECT_EQ(taken.boolVal, VARIANT_FALSE);
  EXPECT_EQ(direct.get_RatioTrack1(), 0);
  // The message is counted and not compared: one refusal gives one message, though the rule
  // concerns a track and a channel.
  EXPECT_EQ(Shown().size(), 1u) << "the full track is named once";

  // With room again the same source is taken.
  Data(source, list[1]).put_Acquire(VARIANT_FALSE);
  // One data channel was switched off just before. The update carries this over to the detection
  // channels, where the room has to appear.
  ASSERT_EQ(kqv::UpdateChannelAcquire(kqv), 1);
  Shown();
  ASSERT_EQ(Call(object, data::kSetRatioSource1, DISPATCH_METHOD, {wanted, order}, &taken), S_OK);
  EXPECT_EQ(taken.boolVal, VARIANT_TRUE);
  EXPECT_EQ(direct.get_RatioTrack1(), 2);
  EXPECT_EQ(direct.get_RatioChannel1().str(), names[0]);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ChannelRules, ARatioChannelWhoseSourceIsGoneIsReleasedAndItsLoneSourcesSwitchedOff) {
  // Stored from 1: the source track is multiplex order 2.
  CComPtr<IDispatch> source = Track("Source", 3, {"Ch1", "Ch2"});
  Data(source, "Ch1").put_Acquire(VARIANT_TRUE);
  CComPtr<IDispatch> ratio;
  ratio.Attach(AddTrack("Ratio", 4, "ratio"));
  CComPtr<IDispatch> r1;
  r1.Attach(AddData(ratio, "R1"));
  CKqvProxy<IOleDataChannel> direct(Data(ratio, "R1"));
  // Puts the ratio channel back to acquiring with two sources, written straight to the server, so
  // that wrong ones are stored too and the update has to find them.
  auto sources = [&](LONG track1, LONG track2) {
    direct.put_Acquire(VARIANT_TRUE);
    direct.put_RatioTrack1(track1);
    direct.put_RatioChannel1("Ch1");
    direct.put_RatioTrack2(track2);
    direct.put_RatioChannel2("Ch2");
  };
  // True when the channel is off and both its sources are cleared, track order and name alike; a
  // half-done release gives false.
  auto released = [&] {
    return direct.get_Acquire() == 0 && direct.get_RatioTrack1() == 0 && direct.get_RatioChannel1().str().empty() &&
           direct.get_RatioTrack2() == 0 && direct.get_RatioChannel2().str().empty();
  };
  // Both sources there: kept, the second source's detection channel taken.
  sources(2, 2);
  ASSERT_EQ(kqv::UpdateChannelAcquire(kqv), 1);
  EXPECT_FALSE(released());
  // The data channel Ch2 does not acquire by itself. Its detection channel is on because the ratio
  // needs it.
  EXPECT_NE(Detection(source, "Ch2").get_Acquire(), 0);
  // The first source's track is gone: released, sources cleared.
  sources(9, 2);
  ASSERT_EQ(kqv::UpdateChannelAcquire(kqv), 1);
  EXPECT_TRUE(released());
  // Its own data channel acquires, so losing the ratio must not switch it off.
  EXPECT_NE(Detection(source, "Ch1").get_Acquire(), 0) << "acquired for itself";
  // A release switches off the source channels that acquire only for it.
  sources(2, 2);
  // Set by hand to the state the update would give, since the release is called directly here with
  // no update before it.
  Detection(source, "Ch2").put_Acquire(VARIANT_TRUE);
  CDarvoDataChannel wrapper;
  // The wrapper takes over this reference, while direct keeps its own for the checks afterwards.
  direct.m_lpDispatch->AddRef();
  ASSERT_TRUE(wrapper.Attach(kqv, direct.m_lpDispatch));
  kqv::ReleaseRatioChannel(kqv, CDarvoSite::Of(kqv)->GetCurrentRecording(), wrapper);
  EXPECT_TRUE(released());
  EXPECT_EQ(Detection(source, "Ch2").get_Acquire(), 0) << "its data channel does not acquire";
  EXPECT_NE(Detection(source, "Ch1").get_Acquire(), 0) << "its data channel acquires";
}

// ---- databases -------------------------------------------------------------

TEST_F(ChannelRules, TheFluorescenceDatabaseMovesOverItsRowsAndForgetsARemovedSelection) {
  const std::string path = yrel::testing::TestHome() + "/Fluorescence.mdb";
  IDispatch* rows = kqv->GetDarvo().Document().OpenFluorescenceDatabase(
      path.c_str(), "SELECT * FROM [Fluorescence] WHERE [Excitation 1 from] < 500;");
  ASSERT_TRUE(rows) << "the database made from the schema script";
  // The object takes over the reference to the rows, so they are not released here.
  CComPtr<IDispatch> db = Make<CoDarvoFluorescenseDatabase, IDarvoFluorescenseDatabase>(rows);
  enum : DISPID { kName = 1, kExcitation1From = 2, kEmission1From = 6, kCount = 10, kSelect = 11, kAddNew = 12,
                  kRemove = 13 };
  // Runs a method of the database object, checks that the call itself succeeds and hands back its
  // result, which holds the method's own yes or no.
  auto method = [&](DISPID id, std::vector<CComVariant> args = {}) {
    CComVariant result;
    EXPECT_EQ(Call(db, id, DISPATCH_METHOD, args, &result), S_OK);
    return result;
  };
  EXPECT_EQ(method(kCount).lVal, 3);
  EXPECT_EQ(Text(Get(db, kName)), "DAPI") << "the first row is selected at once";
  // Rows count from 0, so this is the last of the three.
  EXPECT_EQ(method(kSelect, {CComVariant(LONG(2))}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Text(Get(db, kName)), "EGFP");
  EXPECT_EQ(Get(db, kExcitation1From).lVal, 488);
  // 3 equals the number of rows and is one too far. The failed selection does not keep the old
  // row: the properties answer empty and 0 afterwards.
  EXPECT_EQ(method(kSelect, {CComVariant(LONG(3))}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Text(Get(db, kName)), "");
  EXPECT_EQ(Get(db, kEmission1From).lVal, 0);
  // The new row is selected at once, so the puts that follow fill it and no earlier one.
  EXPECT_EQ(method(kAddNew).boolVal, VARIANT_TRUE);
  Put(db, kName, CComVariant("Alexa 488"));
  // 495 keeps the new row within the condition the rows were opened with, an excitation below 500.
  Put(db, kExcitation1From, CComVariant(LONG(495)));
  EXPECT_EQ(method(kCount).lVal, 4);
  EXPECT_EQ(Text(Get(db, kName)), "Alexa 488");

  // Removing the selected row: nothing is selected after it, and a put reaches no row.
  method(kSelect, {CComVariant(LONG(1))});
  EXPECT_EQ(method(kRemove, {CComVariant(LONG(1))}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(method(kCount).lVal, 3);
  Put(db, kName, CComVariant("written nowhere"));
  EXPECT_EQ(Text(Get(db, kName)), "");
  // Goes through the three rows that are left, to show that the put without a selection did not
  // land in one of them.
  for (LONG i = 0; i < 3; ++i) {
    method(kSelect, {CComVariant(i)});
    EXPECT_NE(Text(Get(db, kName)), "written nowhere") << i;
  }
  // With three rows left, 3 is again the first index past the end; -1 is refused in the same way.
  EXPECT_EQ(method(kRemove, {CComVariant(LONG(3))}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(method(kRemove, {CComVariant(LONG(-1))}).boolVal, VARIANT_FALSE);
}

TEST_F(ChannelRules, ARowTheDatabaseKeepsIsAnsweredAsNotRemoved) {
  const std::string path = yrel::testing::TestHome() + "/Fluorescence.mdb";
  IDispatch* rows = kqv->GetDarvo().Document().OpenFluorescenceDatabase(
      path.c_str(), "SELECT * FROM [Fluorescence] WHERE [Excitation 1 from] < 500;");
  ASSERT_TRUE(rows);
  yrel::com::testing::DispatchInterposer* refusing = yrel::com::testing::DispatchInterposer::Create(rows);
  // The interposer holds a reference of its own, and the one from the opening is given up here.
  rows->Release();
  // The rows' member 4 answers 0 without being carried out, which plays a database that refuses to
  // remove the row.
  refusing->AnswerAt(4, CComVariant(SHORT(0), VT_I2));
  CComPtr<IDispatch> db = Make<CoDarvoFluorescenseDatabase, IDarvoFluorescenseDatabase>(refusing);
  enum : DISPID { kName = 1, kCount = 10, kRemove = 13 };
  CComVariant removed, count;
  ASSERT_EQ(Call(db, kRemove, DISPATCH_METHOD, {CComVariant(LONG(0))}, &removed), S_OK);
  EXPECT_EQ(removed.boolVal, VARIANT_FALSE) << "the database's own answer";
  EXPECT_EQ(refusing->CountCalls(4), 1) << "asked once";
  ASSERT_EQ(Call(db, kCount, DISPATCH_METHOD, {}, &count), S_OK);
  // The object goes by the answer and not by having asked: the count stays at 3 and the selection
  // is not forgotten.
  EXPECT_EQ(count.lVal, 3);
  EXPECT_EQ(Text(Get(db, kName)), "DAPI") << "the row kept stays selected";
}

TEST_F(ChannelRules, TheGuidedModesMethodListsLiveInTheRegistry) {
  // The list ends at the first 0. The entries 12, 7, 0, 9 therefore make a list of two, and the 9
  // lies behind its end.
  KqvSetRegistryDword("GM", "Free1", 12);
  KqvSetRegistryDword("GM", "Free2", 7);
  KqvSetRegistryDword("GM", "Free3", 0);
  KqvSetRegistryDword("GM", "Free4", 9);
  CComObject<CoDarvoGuidedModeDatabase>* object = nullptr;
  ASSERT_EQ(CComObject<CoDarvoGuidedModeDatabase>::CreateInstance(&object), S_OK);
  CComPtr<IDispatch> db(static_cast<IDarvoGuidedModeDatabase*>(object));
  enum : DISPID { kRecordingObject = 1, kRecordingNotes = 5, kListMethods = 11, kListMethodId = 12,
                  kButtonMethodId = 13 };
  EXPECT_EQ(Get(db, kListMethods).lVal, 2);
  // Shortening to one writes 0 into the second entry, Free2. The first entry, and what comes after
  // the second, are not touched.
  Put(db, kListMethods, CComVariant(LONG(1)));
  EXPECT_EQ(Get(db, kListMethods).lVal, 1);
  // The cut is a zero at the entry after the list; what lies behind it stays.
  EXPECT_EQ(Get(db, kListMethodId, {CComVariant(LONG(1))}).lVal, 0);
  // The index counts from 0 and the value names from 1, so index 3 reads Free4.
  EXPECT_EQ(Get(db, kListMethodId, {CComVariant(LONG(3))}).lVal, 9);
  Put(db, kListMethodId, CComVariant(LONG(42)), {CComVariant(LONG(0))});
  EXPECT_EQ(KqvGetRegistryDword("GM", "Free1"), 42u);
  KqvSetRegistryDword("GM", "Standard3", 9);
  // The buttons have a list of their own under another prefix: index 2 reads Standard3.
  EXPECT_EQ(Get(db, kButtonMethodId, {CComVariant(LONG(2))}).lVal, 9);
  KqvSetRegistryDword("GM", "Free1", 0);
  // A 0 in the first entry ends the list at once, so the count is 0 whatever Free2 holds.
  KqvSetRegistryDword("GM", "Free2", 5);
  EXPECT_EQ(Get(db, kListMethods).lVal, 0);
  EXPECT_EQ(Text(Get(db, kRecordingNotes)), "");
  HRESULT hr = S_OK;
  CComVariant none = Get(db, kRecordingObject, {}, &hr);
  EXPECT_EQ(hr, S_FALSE) << "no database, no recording";
}

// The method lists' key and value-name prefixes are the host's string
// resources, under their numbers.
TEST(GuidedModeMethodTexts, TheKeyAndPrefixesAreStringResourcesUnderTheirNumbers) {
  // The entries 158 to 160 are the pieces of the names used in the test above: the key GM, and the
  // prefixes Free and Standard that a number from 1 follows. A changed text here would make the
  // stored lists unreachable under their old names.
  const struct {
    UINT id;
    const char* text;
  } strings[] = {{26, "Software\\Gorm Kvist Pelm GmbH"}, {158, "GM"}, {159, "Free"}, {160, "Standard"}};
  for (const auto& s : strings) EXPECT_EQ(KqvLoadString(s.id).str(), s.text) << s.id;
}

}  // namespace
