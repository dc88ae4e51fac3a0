// New tracks of every kind filled from the simulated instrument's
// configuration and stand, and a stored track with stale hardware names
// brought into line by the hardware check, with its report lines; a second
// check writes nothing.
#include <map>

#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/CountedForwarder.h"
#include "automation/host/tests/DataFixture.h"
#include "interfaces/stand/Stativo.h"
#include "platform/dao/DaoDatabase.h"

namespace kqv::testing {
namespace {

// A server object tree seen through dispatches that count the puts a
// client makes on any object reached from the root.
class PutCounter final : public kqv::testing::CountedForwarder {
 public:
  PutCounter(IDispatch* inner, int* puts) : CountedForwarder(inner), puts_(puts) {}  // takes the reference over
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    // The count goes up before the call is forwarded, so a put that the object refuses is counted
    // as well. The flags are tested as bits because a caller may combine them.
    if (flags & DISPATCH_PROPERTYPUT) ++*puts_;
    const HRESULT hr = inner_->Invoke(id, r, l, flags, p, v, e, a);
    // An object handed out by a call is wrapped in its turn, so a put on a channel reached through
    // a collection counts too. The new wrapper takes over the reference the variant held, which is
    // why there is no AddRef here. The HRESULT test comes first because the variant means nothing
    // after a failed call.
    if (SUCCEEDED(hr) && v && v->vt == VT_DISPATCH && v->pdispVal) v->pdispVal = new PutCounter(v->pdispVal, puts_);
    return hr;
  }

 private:
  // Shared by the root and the wrappers made from it, and not owned. The integer has to outlive
  // them, so the test declares it before the track that holds the tree.
  int* puts_;
};

// Fixture for tests that compare what a whole track holds: Names lists one of its collections and
// Acquired the detection channels that are on, both in collection order, so an expected list also
// fixes where added entries go.
class TrackSetupCheck : public DataObjects {
 protected:
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  // The word picks the collection: "detection", "data" or "splitters". Any other word falls
  // through to the illumination channels, so a misspelt word gives the names of those and not an
  // error.
  std::vector<std::string> Names(CDarvoTrack& track, const char* what) {
    std::vector<std::string> names;
    const std::string w = what;
    const LONG count = w == "detection"     ? track.GetDetectionChannelCount()
                       : w == "data"        ? track.GetDataChannelCount()
                       : w == "splitters"   ? track.GetBeamSplitterCount()
                                            : track.GetIlluminationChannelCount();
    for (LONG i = 0; i < count; ++i) {
      IDispatch* entry = w == "detection"     ? track.GetDetectionChannelByIndex(i)
                         : w == "data"        ? track.GetDataChannelByIndex(i)
                         : w == "splitters"   ? track.GetBeamSplitterByIndex(i)
                                              : track.GetIlluminationChannelByIndex(i);
      // Beam splitters keep their name under a member of their own; for the other three kinds it
      // is member 1.
      CComVariant name = Get(entry, w == "splitters" ? beam::kName : 1);
      // GetXByIndex hands over a reference, which has to be given back here. The name was read
      // into a variant with its own value, so it can still be turned into text afterwards.
      entry->Release();
      names.push_back(Text(name));
    }
    return names;
  }
  std::vector<std::string> Acquired(CDarvoTrack& track) {
    std::vector<std::string> on;
    for (LONG i = 0; i < track.GetDetectionChannelCount(); ++i) {
      // The proxy takes over the reference that GetDetectionChannelByIndex hands out and releases
      // it at the end of each round. A proxy built with FALSE as second argument, as in the
      // sampling number test, leaves the reference with its holder.
      CKqvProxy<IOleDetectionChannel> c(track.GetDetectionChannelByIndex(i));
      if (c.get_Acquire()) on.push_back(c.get_Name().str());
    }
    return on;
  }
};

// AddTrack does the whole fill, and the test reads the result back through a wrapper bound to the
// new track. The values expected here come from three places: the hardware database, the stand's
// present state and fixed defaults.
TEST_F(TrackSetupCheck, ANewNormalTrackTakesTheInstalledHardwareAndTheStandsSettings) {
  LONG order = -1;
  // AddTrack says why it failed in a box and not in its result, so the first box text is printed
  // with the failure. The test for an empty list is needed because a failure without a box would
  // otherwise read a missing element.
  ASSERT_TRUE(Current().AddTrack("Track1", &order)) << (Shown().empty() ? "" : Shown().front());
  EXPECT_EQ(order, 0);
  EXPECT_EQ(OwnEvents(), std::vector<std::string>{"TrackAddNew,1,Track1"}) << "the fill raises none of its own";
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  const std::vector<std::string> detectors{"Ch1", "Ch2", "ChD", "TV", "TVR", "TVG", "TVB"};
  EXPECT_EQ(Names(track, "detection"), detectors);
  EXPECT_EQ(Names(track, "data"), detectors);
  EXPECT_EQ(Names(track, "splitters"), (std::vector<std::string>{"HT", "NT1", "NT2", "NT3"}));
  EXPECT_EQ(Names(track, "illumination"), (std::vector<std::string>{"405", "488", "543", "HBO"}))
      << "the laser lines, then the lamps";
  // One wavelength for each name in the list above, in the same order. A lamp has no line, so HBO
  // at index 3 stands with 0, and the loop below tells the lamp from the lasers by that index
  // alone.
  const LONG wavelengths[] = {405, 488, 543, 0};
  ASSERT_EQ(track.GetIlluminationChannelCount(), 4);
  for (LONG i = 0; i < 4; ++i) {
    CDarvoIlluminationChannel line;
    ASSERT_TRUE(line.Attach(kqv, track.GetIlluminationChannelByIndex(i)));
    const bool lamp = i == 3;
    // The lamp's power is the intensity the stand reports of it (dark at
    // power-up), not the 10.0 taken without a stand.
    const double power = lamp ? 0.0 : 0.1;
    EXPECT_EQ(line.GetWavelength(), wavelengths[i]) << i;
    EXPECT_DOUBLE_EQ(line.GetPower(), power) << i;
    EXPECT_DOUBLE_EQ(line.GetPowerABC1(), power) << i;
    EXPECT_FALSE(line.GetAcquire()) << i;
  }
  EXPECT_EQ(Acquired(track), std::vector<std::string>{"Ch1"}) << "the channels of detection mode 2";
  EXPECT_TRUE(track.GetAcquire());
  EXPECT_EQ(track.GetCollimator1(), CString("Collimator VIS")) << "the FCS collimator is no scan collimator";
  EXPECT_EQ(track.GetCollimator2(), CString(""));
  EXPECT_EQ(track.GetTriggerIn(), CString("None"));
  EXPECT_EQ(track.GetMultiplexType(), 1);
  EXPECT_EQ(track.GetSamplingMode(), 1);
  EXPECT_DOUBLE_EQ(track.GetSampleObservationTime(), 4.48e-6);
  EXPECT_EQ(track.GetTubeLensRevolver(), CString("Tubelens")) << "the stand's tube lens";
  EXPECT_EQ(track.GetFieldStop(), CString("LFB1")) << "the stand's field-stop servo";
  EXPECT_EQ(track.GetCondensorRevolver(), CString("FW2")) << "the stand's reflector turret";
  EXPECT_EQ(track.GetCondensorAperture(), CString("")) << "no condenser aperture servo";
  EXPECT_DOUBLE_EQ(track.GetFieldStopValue(), 100.0) << "the servo at its power-on value, the end of its range";
  EXPECT_EQ(track.GetCondensorFilter(), CString("Reflector FITC")) << "the turret's power-on position";
  // LockHardware returns the state the lock had before the call. FALSE therefore shows that
  // AddTrack left the hardware unlocked, although the call itself also unlocks.
  EXPECT_EQ(Current().LockHardware(FALSE), FALSE);
}

// Both kinds take less than a normal track. The bleach track gets the light sources but no
// detection, data or beam splitter entries, and the ratio track gets its two data channels R1 and
// R2.
TEST_F(TrackSetupCheck, BleachAndRatioTracksTakeTheirOwnDefaults) {
  ASSERT_TRUE(Current().AddBleachTrack("Bleach"));
  CDarvoTrack bleach;
  ASSERT_TRUE(bleach.Attach(kqv, Current().FindBleachTrack()));
  EXPECT_EQ(bleach.GetDetectionChannelCount(), 0);
  EXPECT_EQ(bleach.GetDataChannelCount(), 0);
  EXPECT_EQ(bleach.GetBeamSplitterCount(), 0);
  EXPECT_EQ(Names(bleach, "illumination"), (std::vector<std::string>{"405", "488", "543", "HBO"}));
  EXPECT_TRUE(bleach.GetAcquire());
  EXPECT_EQ(bleach.GetName(), CString("Bleach"));

  ASSERT_TRUE(Current().AddRatioTrack("Ratio"));
  CDarvoTrack ratio;
  ASSERT_TRUE(ratio.Attach(kqv, Current().FindRatioTrack()));
  EXPECT_EQ(ratio.GetName(), CString("Ratio"));
  EXPECT_TRUE(ratio.IsRatioTrack());
  EXPECT_EQ(Names(ratio, "data"), (std::vector<std::string>{"R1", "R2"}));
  // The wrapper counts orders from 0. The bleach track added before has 0, so the second track of
  // the recording has 1.
  EXPECT_EQ(ratio.GetMultiplexOrder(), 1) << "the ratio track is last";
  EXPECT_TRUE(ratio.GetAcquire());
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"TrackAddNew,1,Bleach", "TrackAddNew,1,Ratio"}));
}

// Each stale entry stands for one rule of CheckTrack: whether the name is known to the hardware,
// and whether the channel using it is acquired. An unknown name on a channel that is off is mended
// without a line in the report, as Ch2 and Ch4 show.
TEST_F(TrackSetupCheck, TheCheckMendsStaleNamesReportsWhatTheUserMustKnowAndASecondCheckWritesNothing) {
  // A stored track from another system.
  CComPtr<IDispatch> stored;
  stored.Attach(AddTrack("Old", 1));
  // Makes a detection channel and a data channel with the same name and acquire state. The pair
  // matters: when the check removes the detection channels Ch3 and Ch4, their data channels have
  // to go as well, which the "data" list below proves.
  auto detection = [&](const char* name, const char* detector, const char* pinhole, bool on) {
    CKqvProxy<IOleDetectionChannel> c(AddDetection(stored, name, on));
    c.put_IdAvailablePointDetector(detector);
    c.put_IdAvailablePinhole(pinhole);
    AddData(stored, name, on)->Release();
  };
  detection("Ch1", "Pmt1", "PHX", true);   // unknown pinhole, acquired: reported and blanked
  detection("Ch2", "Pmt2", "PHY", false);  // unknown pinhole, not acquired: blanked silently
  detection("Ch3", "PmtX", "PH3", true);   // unknown detector, acquired: reported and removed
  detection("Ch4", "PmtY", "PH4", false);  // unknown detector: removed silently
  AddBeamSplitter(stored, "NT1", "Gone")->Release();  // a wheel the hardware lacks
  auto light = [&](const char* name, double wavelength, bool on) {
    CKqvProxy<IOleIlluminationChannel> c(AddIllumination(stored));
    c.put_Name(name);
    c.put_Wavelength(wavelength);
    c.put_Acquire(on ? VARIANT_TRUE : VARIANT_FALSE);
  };
  light("488", 488.0, true);  // a laser that is off
  // The argon laser of the 488 nm line runs from boot: switched off.
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  // Select makes the argon laser the current entry, and SetState then acts on that entry. Without
  // a successful Select the state of some other laser would change, hence the ASSERT.
  ASSERT_TRUE(lasers.Select("Argon"));
  lasers.SetState(0);
  light("633", 633.0, true);  // no such line
  light("XBO", 0.0, true);    // no such lamp
  CDarvoTrack track;
  // Attach takes over the reference it is given. The extra AddRef keeps the one in stored valid,
  // which is needed again for the second check further down.
  stored.p->AddRef();
  ASSERT_TRUE(track.Attach(kqv, stored.p));
  track.SetCollimator1("Old collimator");
  track.SetTriggerIn("TrigX");
  track.SetSamplingMode(1);
  // With sampling mode 1 the check holds the number to a power of two, so 12 is stale on purpose
  // and has to come out as 8.
  track.SetSamplingNumber(12);
  // Written on the data object itself, past the wrapper's SetAcquire with its limits and boxes, so
  // the track is on whatever channels it holds.
  track.Track().put_Acquire(SHORT(-1));
  // Reading the box texts also empties the list. What came up during the preparation is dropped
  // here, so that the later comparison with an empty list speaks for CheckTrack alone.
  Shown();

  CString report;
  ASSERT_TRUE(track.CheckTrack(report));
  // The lines follow the order of the check: detectors, pinholes, then light sources. The blanked
  // filter of NT1, the changed collimators, the trigger and the sampling number are mended without
  // a line.
  EXPECT_EQ(std::string(report), "Track 'Old': \tPointDetector: PmtX not exist.\n"
                                 "Track 'Old': \tPinhole: PHX not exist.\n"
                                 "Track 'Old': \tLaser for wavelength: 488 is not on.\n"
                                 "Track 'Old': \tIlluminationChannel: 633 not exist.\n"
                                 "Track 'Old': \tIlluminationChannel: XBO not exist.\n");
  EXPECT_EQ(track.GetSamplingNumber(), 8);
  EXPECT_EQ(Names(track, "detection"), (std::vector<std::string>{"Ch1", "Ch2", "ChD", "TV", "TVR", "TVG", "TVB"}))
      << "the unknown detectors gone, the installed ones added";
  EXPECT_EQ(Names(track, "data"), (std::vector<std::string>{"Ch1", "Ch2", "ChD", "TV", "TVR", "TVG", "TVB"}));
  // The 488 line is known to the hardware and keeps its place, even though its laser is off. The
  // missing sources are put behind it, which is why 405 comes second here but first on a new
  // track.
  EXPECT_EQ(Names(track, "illumination"), (std::vector<std::string>{"488", "405", "543", "HBO"}))
      << "the unknown ones gone, the installed lines and lamp added";
  {
    CDarvoDetectionChannel ch1, ch2;
    ASSERT_TRUE(ch1.Attach(kqv, track.GetDetectionChannelByName("Ch1"), &track));
    ASSERT_TRUE(ch2.Attach(kqv, track.GetDetectionChannelByName("Ch2"), &track));
    EXPECT_EQ(ch1.GetPinhole(), CString("PH1")) << "the hardware's pinhole of the channel";
    EXPECT_EQ(ch2.GetPinhole(), CString("PH2"));
    EXPECT_EQ(ch1.GetAmplifier(), CString("Amplifier1")) << "the first acquired channel, the first amplifier";
    EXPECT_EQ(ch2.GetAmplifier(), CString(""));
  }
  EXPECT_EQ(track.GetCollimator1(), CString(""));
  EXPECT_EQ(track.GetCollimator2(), CString("Collimator VIS"));
  EXPECT_EQ(track.GetTriggerIn(), CString("None"));
  {
    CKqvProxy<IOleBeamSplitter> splitter(track.GetBeamSplitterByName("NT1"));
    EXPECT_EQ(splitter.get_IDAvailableFilterSet(), CString("")) << "23 beam splitters or fewer: blanked, kept";
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{})) << "information windows only at their level";

  int puts = 0;
  CDarvoTrack counted;
  stored.p->AddRef();
  // PutCounter takes over the reference added above, and Attach takes over the counter. Since
  // objects reached from it are wrapped too, a put on a channel or beam splitter would show in the
  // count as well as one on the track.
  ASSERT_TRUE(counted.Attach(kqv, new PutCounter(stored.p, &puts)));
  CString second;
  ASSERT_TRUE(counted.CheckTrack(second));
  EXPECT_EQ(puts, 0) << "a checked track needs nothing written";
  // A laser that is off is a state of the hardware, not a stale name in the track. The check has
  // nothing to write for it and reports it again each time, while the other four lines are gone
  // with their causes.
  EXPECT_EQ(std::string(second), "Track 'Old': \tLaser for wavelength: 488 is not on.\n");
}

// The same unknown wheel is tried on both sides of the limit. With 23 beam splitters it is kept
// with its filter names blanked and nothing is reported; with 24 it is removed and named in the
// report.
TEST_F(TrackSetupCheck, ABeamSplitterOfAnUnknownWheelIsRemovedAndReportedOnlyBeyondTwentyThree) {
  for (int splitters : {23, 24}) {
    while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
    CComPtr<IDispatch> stored;
    stored.Attach(AddTrack("Old", 1));
    // Starts at 1, so it adds one fewer than splitters and NoWheel makes up the number: 22 unnamed
    // and NoWheel for 23, 23 unnamed and NoWheel for 24.
    for (int i = 1; i < splitters; ++i) AddBeamSplitter(stored, "", "")->Release();
    AddBeamSplitter(stored, "NoWheel", "Any")->Release();
    CDarvoTrack track;
    stored.p->AddRef();
    ASSERT_TRUE(track.Attach(kqv, stored.p));
    CString report;
    ASSERT_TRUE(track.CheckTrack(report)) << splitters;
    if (splitters == 24) {
      EXPECT_EQ(std::string(report), "Track 'Old': \tBeamSplitter :NoWheel not exist.\n");
      EXPECT_FALSE(track.BeamSplitterExists("NoWheel"));
      // The 23 unnamed ones stay, and the instrument's main beam splitter joins them.
      EXPECT_TRUE(track.BeamSplitterExists("HT"));
      // 24 stored, less NoWheel, plus HT gives 24 again. The count alone would not show a change,
      // so the two names are tested first.
      EXPECT_EQ(track.GetBeamSplitterCount(), 24);
    } else {
      EXPECT_TRUE(report.IsEmpty());
      CKqvProxy<IOleBeamSplitter> kept(track.GetBeamSplitterByName("NoWheel"));
      EXPECT_EQ(kept.get_IDAvailableFilterSet(), CString(""));
      EXPECT_EQ(kept.get_IDPotentialFilter(), CString(""));
    }
  }
}

// The number held is the largest power of two that is not above the given one, kept between 1 and
// 16: 12 gives 8, 3 gives 2, 0 is raised to 1, and 40 gives 16 and not 32.
TEST_F(TrackSetupCheck, TheSamplingNumberOfALineAverageTrackIsAPowerOfTwoForEveryTrack) {
  CComPtr<IDispatch> other;
  other.Attach(AddTrack("Other", 2));
  const struct {
    LONG given, held;
  } cases[] = {{12, 8}, {0, 1}, {1, 1}, {40, 16}, {16, 16}, {3, 2}};
  for (const auto& c : cases) {
    CComPtr<IDispatch> stored;
    // The kind "ratio" makes CheckTrack stop after the sampling number, so the test sees that one
    // rule by itself. The track stays without detection channels, where a normal one would be
    // given the installed ones.
    stored.Attach(AddTrack("Ratio", 1, "ratio"));
    CDarvoTrack track;
    stored.p->AddRef();
    ASSERT_TRUE(track.Attach(kqv, stored.p));
    track.SetSamplingMode(1);
    track.SetSamplingNumber(c.given);
    CString report;
    EXPECT_TRUE(track.CheckTrack(report)) << "a ratio track ends the check after the sampling number";
    EXPECT_EQ(track.GetSamplingNumber(), c.held) << c.given;
    EXPECT_EQ(CKqvProxy<IOleTrack>(other, FALSE).get_SamplingNumber(), c.held) << c.given << ": every track";
    EXPECT_EQ(track.GetDetectionChannelCount(), 0) << "nothing else touched";
    EXPECT_TRUE(report.IsEmpty());
    // Takes away the ratio track of this round. Other stays at index 0, because the next round
    // needs it to show that the number is written to the rest of the recording too.
    Current().Tracks().Remove(1L);
  }
}

// Four channels are on and there are three amplifiers. Ch3 comes before ChD by number but is off,
// so it uses none up and ChD gets the third; TV comes last and is left without one.
TEST_F(TrackSetupCheck, AmplifiersGoToTheAcquiredChannelsUpToTheHardwaresCount) {
  CComPtr<IDispatch> stored;
  stored.Attach(AddTrack("A", 1));
  for (const char* name : {"Ch1", "Ch2", "ChD", "TV"}) AddDetection(stored, name, true)->Release();
  AddDetection(stored, "Ch3", false)->Release();
  CDarvoTrack track;
  stored.p->AddRef();
  ASSERT_TRUE(track.Attach(kqv, stored.p));
  ASSERT_TRUE(track.AssignAmplifiers());
  // A map compares by name, so the test does not depend on the order of the collection, only on
  // which channel got which amplifier.
  std::map<std::string, std::string> amplifiers;
  for (LONG i = 0; i < track.GetDetectionChannelCount(); ++i) {
    CKqvProxy<IOleDetectionChannel> c(track.GetDetectionChannelByIndex(i));
    amplifiers[c.get_Name().str()] = c.get_IdAvailableAmplifier().str();
  }
  // Channel-number order: Ch1 (10), Ch2 (11), Ch3 (12), ChD (19), TV (23); three amplifiers.
  EXPECT_EQ(amplifiers, (std::map<std::string, std::string>{
                            {"Ch1", "Amplifier1"}, {"Ch2", "Amplifier2"}, {"Ch3", ""}, {"ChD", "Amplifier3"}, {"TV", ""}}));
}

// The number of data channels decides. A track with R1 alone is given R2, while a track with two
// channels of other names is left as it is and the call still succeeds.
TEST_F(TrackSetupCheck, ARatioTrackGetsItsTwoDataChannels) {
  CComPtr<IDispatch> ratio;
  ratio.Attach(AddTrack("R", 1, "ratio"));
  AddData(ratio, "R1")->Release();
  CDarvoTrack track;
  ratio.p->AddRef();
  ASSERT_TRUE(track.Attach(kqv, ratio.p));
  EXPECT_TRUE(track.EnsureRatioDataChannels());
  EXPECT_EQ(Names(track, "data"), (std::vector<std::string>{"R1", "R2"}));
  CComPtr<IDispatch> other;
  other.Attach(AddTrack("S", 2, "ratio"));
  AddData(other, "X")->Release();
  AddData(other, "Y")->Release();
  CDarvoTrack second;
  other.p->AddRef();
  ASSERT_TRUE(second.Attach(kqv, other.p));
  EXPECT_TRUE(second.EnsureRatioDataChannels());
  EXPECT_EQ(Names(second, "data"), (std::vector<std::string>{"X", "Y"})) << "two data channels: nothing added";
}

// The simulated instrument with hand-set transmission wheels of the given
// names added: the stand's transmitted-light filter goes to the first one a
// new track finds (a virtual wheel's filters already are the combinations).
class TransmissionWheels : public TrackSetupCheck {
 protected:
  // Called from the SetUpTestSuite of the derived fixtures, so the wheels are in the database
  // before the first test of the suite runs. The names go in as given, and their order shows again
  // in which wheel becomes filter 1.
  static void AddWheels(std::initializer_list<const char*> names) {
    // A SetUpTestSuite in a derived fixture hides the one of its base, and the test framework
    // calls only the one it finds. The session's own set-up therefore has to be called by hand,
    // and before the database is opened and changed.
    Session::SetUpTestSuite();
    CDaoDatabase database;
    database.Open(DatabasePath().c_str());
    for (const char* name : names)
      database.Execute("INSERT INTO [Ketra Filtersets] ([ID Available], [Kind], [Status], [Summary], "
                       "[Control Position], [Positions], [Control Position Subaddress], [Control Manual], "
                       "[Motorization], [Busy Question], [SubBus Delay], [Next Optical Device], "
                       "[Kind of FW Automation]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {COleVariant(name), COleVariant("Filterwheel"), COleVariant(""),
                        COleVariant("Transmission wheel"), COleVariant("CANH"), COleVariant(4L), COleVariant("0"),
                        COleVariant(short(-1), VT_BOOL), COleVariant("manual"), COleVariant(""), COleVariant(0.0),
                        COleVariant(""), COleVariant("")});
    database.Close();
  }
  // The added or deleted wheels would stay in the database for the suites that follow, so the
  // simulated instrument is installed afresh at the end.
  static void TearDownTestSuite() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }
  // The stand's transmission in laser-scanning mode, a fraction.
  double StandTransmission() {
    CDarvoSite* site = CDarvoSite::Of(kqv);
    IMicroscopeController* stand = site ? site->GetMicroscopeController() : nullptr;
    CComPtr<IMicroscopeSettings> settings;
    // Starts below the range of a real transmission. On every failing path the function returns
    // -1, which ExpectFilters catches with its test for 0 or more before it compares any
    // attenuation.
    double percent = -1.0;
    if (!stand || FAILED(stand->get_MicroscopeSettings(&settings)) || !settings ||
        FAILED(settings->GetTransLightFilter(eModeKQV, &percent)))
      return -1.0;
    return percent * 0.01;
  }
  // Adds a new track and compares both filters. A wheel that takes the stand's transmission has
  // that fraction as attenuation; one that does not, or an empty filter name, has 1.0, which lets
  // all light through.
  void ExpectFilters(const char* first, bool firstTakesStand, const char* second, bool secondTakesStand) {
    LONG order = -1;
    ASSERT_TRUE(Current().AddTrack("Track1", &order)) << (Shown().empty() ? "" : Shown().front());
    CDarvoTrack track;
    ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
    const double stand = StandTransmission();
    ASSERT_GE(stand, 0.0) << "the stand reports its transmission";
    EXPECT_EQ(track.GetTransmissionFilter1(), CString(first));
    EXPECT_DOUBLE_EQ(track.GetTransmissionFilter1Attenuation(), firstTakesStand ? stand : 1.0);
    EXPECT_EQ(track.GetTransmissionFilter2(), CString(second));
    EXPECT_DOUBLE_EQ(track.GetTransmissionFilter2Attenuation(), secondTakesStand ? stand : 1.0);
  }
};

class TwoTransmissionWheels : public TransmissionWheels {
 protected:
  static void SetUpTestSuite() { AddWheels({"FW3", "FW4"}); }
};

class VirtualTransmissionWheel : public TransmissionWheels {
 protected:
  // All three wheels are present, yet the expected track names just FWVirtual and leaves the
  // second filter empty: the virtual wheel displaces the single ones and is not put beside them.
  static void SetUpTestSuite() { AddWheels({"FW3", "FW4", "FWVirtual"}); }
};

// Two of the three wheels whose beam splitters a new track takes only when
// the hardware has them (the simulated instrument has none of them).
class BeamSplitterWheels : public TransmissionWheels {
 protected:
  // Two wheels go in and FW1 is left out, so one new track shows both outcomes: the beam splitters
  // of present wheels are taken, that of a missing one is not.
  static void SetUpTestSuite() { AddWheels({"NDD_NT2", "NDD_NT1"}); }
};

// The simulated instrument without its tube-lens changer and reflector
// turret: the stand still answers for them, but a new track names neither.
class WithoutStandWheels : public TransmissionWheels {
 protected:
  // Deletes rows where AddWheels inserts them, with the same order of steps: session first, then
  // the change, then Close. The reinstall in the base's TearDownTestSuite undoes it.
  static void SetUpTestSuite() {
    Session::SetUpTestSuite();
    CDaoDatabase database;
    database.Open(DatabasePath().c_str());
    for (const char* name : {"Tubelens", "FW2"})
      database.Execute("DELETE FROM [Ketra Filtersets] WHERE [ID Available] = ?", {COleVariant(name)});
    database.Close();
  }
};

TEST_F(TrackSetupCheck, WithoutTransmissionWheelsANewTrackHasNoTransmissionFilters) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  EXPECT_EQ(track.GetTransmissionFilter1(), CString(""));
  EXPECT_EQ(track.GetTransmissionFilter2(), CString(""));
  EXPECT_DOUBLE_EQ(track.GetTransmissionFilter1Attenuation(), 1.0);
}

TEST_F(TwoTransmissionWheels, TheStandsTransmissionGoesToTheFirstWheelAndTheSecondStaysOpen) {
  ExpectFilters("FW3", true, "FW4", false);
}

TEST_F(VirtualTransmissionWheel, TheVirtualWheelAloneTakesTheStandsTransmission) {
  ExpectFilters("FWVirtual", true, "", false);
}

TEST_F(BeamSplitterWheels, ANewTrackTakesTheBeamSplittersOfTheWheelsTheHardwareHasAndNoOthers) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order)) << (Shown().empty() ? "" : Shown().front());
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  EXPECT_EQ(Names(track, "splitters"), (std::vector<std::string>{"HT", "NT1", "NT2", "NT3", "NDD_NT2", "NDD_NT1"}))
      << "the four of the scan head always, no FW1";
}

TEST_F(WithoutStandWheels, ANewTrackLeavesTheTubeLensAndTheCondenserFilterEmpty) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order)) << (Shown().empty() ? "" : Shown().front());
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  EXPECT_EQ(track.GetTubeLensRevolver(), CString(""));
  EXPECT_EQ(track.GetTubeLensPosition(), CString(""));
  EXPECT_EQ(track.GetCondensorRevolver(), CString(""));
  EXPECT_EQ(track.GetCondensorFilter(), CString(""));
  EXPECT_EQ(track.GetFieldStop(), CString("LFB1")) << "the servos are there still";
}

}  // namespace
}  // namespace kqv::testing
