// The stored configurations on the simulated instrument with the real
// servers: track configurations of each kind and the older attenuator
// layout, recordings read back into a fresh default recording, bleach,
// marker and timer settings, the start-up configuration, and a save that
// fails midway keeping the old configuration.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/tools/StoredKey.h"
#include "automation/tools/Tools.h"

namespace kqv::testing {
namespace {

// Saves tracks, recordings, bleach, marker and timer settings to the registry store, loads them
// again and compares the results as text. Values flattens a track into a Snapshot, Disturb changes
// the same kind of values between save and load, and Diff lists what differs, so an empty text
// means a complete round trip. The tests lean on shared state: the current recording, the load
// options, the preset answer to message boxes, the list of boxes shown and the store's write
// limit. Steps that depend on one of these set it or empty it beforehand.
std::string Num(double value) {
  char text[64];
  // Seven significant digits make the text stable: 4.48e-6 becomes 4.480000e-06, and a rounding
  // difference beyond the last digit does not count as a change.
  std::snprintf(text, sizeof text, "%.6e", value);
  return text;
}

using Snapshot = std::map<std::string, std::string>;

// Fixture whose tests begin with the default recording, no pending message boxes and "yes" as the
// answer to questions. The small accessors fetch the recording, tools and options from the
// interface at each call instead of keeping pointers to them.
class StoredConfigurations : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // An ASSERT that fails in the base set-up leaves only that function, so the failure has to be
    // looked for here before the instrument is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tools().ResetRecordData());
    Pump();
    // Shown hands out the boxes collected so far and empties the list. Called for that effect
    // alone, it keeps earlier boxes out of the next comparison.
    Shown();
    // Overwrite and delete questions are agreed to unless a test sets another answer.
    yrel::platform::AnswerEveryCall(IDYES);
  }
  void TearDown() override {
    // A limit of -1 lets all writes through again, so a test that ended early cannot leave the
    // store failing for what follows.
    kqv::FailStoreWritesAfter(-1);
    DataObjects::TearDown();
  }
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  CTools& Tools() { return kqv->GetTools(); }
  COptions& Options() { return kqv->GetOptions(); }

  // The track wrapper of the current recording's track of that name.
  bool Track(const char* name, CDarvoTrack& track) {
    // False is an ordinary answer here: callers use it to find out whether the instrument has a
    // lambda track at all.
    return track.Attach(kqv, Current().GetTrackByName(name)) != FALSE;
  }

  // Every stored value of a track as text, the track's name left out.
  Snapshot Values(CDarvoTrack& t) {
    // The name is left out because loading a configuration renames the track, and a bleach track
    // saved as Bleach1 must still compare equal once it is called Spot. Detection channels go
    // under "D" plus their name, data channels under the bare name, which keeps the two apart as
    // in the store.
    Snapshot s;
    s["SampleTime"] = Num(t.GetSampleObservationTime());
    s["Bleach"] = std::to_string(t.GetBleachAfterScanNumber()) + "/" + std::to_string(t.GetBleachScanNumber()) + "/" +
                  std::to_string(t.GetEnableBleachRepeat()) + "/" + std::to_string(t.GetBleachRepeat()) + "/" +
                  Num(t.GetBleachPositionZ()) + "/" + t.GetTriggerIn().str() + "/" + t.GetTriggerOut().str() + "/" +
                  std::to_string(t.GetBleachCount()) + "/" + std::to_string(t.GetEnableSpotBleachPosition()) + "/" +
                  Num(t.GetSpotBleachPositionX()) + "/" + Num(t.GetSpotBleachPositionY());
    for (LONG i = 0; i < t.GetDetectionChannelCount(); ++i) {
      CDarvoDetectionChannel c;
      if (!c.Attach(kqv, t.GetDetectionChannelByIndex(i), &t)) continue;
      const std::string n = "D" + c.GetName().str();
      s[n + ".Acquire"] = std::to_string(c.GetAcquire() != 0);
      // A channel that is off contributes just its Acquire flag. Its gains and filters may
      // therefore differ after a load without showing up in Diff.
      if (!c.GetAcquire()) continue;
      s[n + ".Filter1"] = c.GetFilter1().str();
      s[n + ".Filter2"] = c.GetFilter2().str();
      s[n + ".Pinhole"] = Num(c.GetPinholeDiameter());
      s[n + ".Gain"] = Num(c.GetDetectorGainFirstImage()) + "/" + Num(c.GetDetectorGainABC1()) + "/" +
                       Num(c.GetDetectorGainABC2());
      s[n + ".Amplifier"] = Num(c.GetAmplifierGainFirstImage()) + "/" + Num(c.GetAmplifierOffsetFirstImage()) + "/" +
                            Num(c.GetAmplifierOffsetABC1());
      s[n + ".Modes"] = std::to_string(c.GetIntegratorMode()) + "/" + std::to_string(c.GetSpecialMode()) + "/" +
                        Num(c.GetCountingTrigger());
      s[n + ".Zov"] = Num(c.GetZovWavelengthStart1()) + "/" + Num(c.GetZovWavelengthEnd1());
      s[n + ".Dye"] = c.GetDyeName().str() + "/" + c.GetDyeFolder().str();
    }
    for (LONG i = 0; i < t.GetDataChannelCount(); ++i) {
      CDarvoDataChannel d;
      if (!d.Attach(kqv, t.GetDataChannelByIndex(i))) continue;
      const std::string n = d.GetName().str();
      s[n + ".Acquire"] = std::to_string(d.GetAcquire() != 0);
      // The same rule holds for data channels: colour, ratio and unmixing values count while the
      // channel acquires.
      if (!d.GetAcquire()) continue;
      s[n + ".Colour"] = std::to_string(d.GetColorRef()) + "/" + std::to_string(d.GetBitsPerSample());
      s[n + ".Ratio"] = std::to_string(d.GetRatioType()) + "/" + std::to_string(d.GetRatioTrack1()) + "/" +
                        std::to_string(d.GetRatioTrack2()) + "/" + d.GetRatioChannel1().str() + "/" +
                        d.GetRatioChannel2().str() + "/" + Num(d.GetRatioConstant1()) + "/" +
                        Num(d.GetRatioConstant6()) + "/" + std::to_string(d.GetRatioNumberFirstImages2());
      s[n + ".Unmix"] = Num(d.GetUnmixGain()) + "/" + Num(d.GetUnmixOffset());
    }
    for (LONG i = 0; i < t.GetIlluminationChannelCount(); ++i) {
      CDarvoIlluminationChannel l;
      if (!l.Attach(kqv, t.GetIlluminationChannelByIndex(i))) continue;
      // Lines are keyed by position, counted from one like the ICh1 subkeys of the store, so a
      // changed order shows up as a difference. Unlike the channels, a line that is off is
      // recorded in full, its power included.
      s["ICh" + std::to_string(i + 1)] = l.GetName().str() + "/" + std::to_string(l.GetWavelength()) + "/" +
                                         Num(l.GetPower()) + "/" + std::to_string(l.GetAcquire() != 0) + "/" +
                                         l.GetDetectionChannelName().str();
    }
    for (LONG i = 0; i < t.GetBeamSplitterCount(); ++i) {
      CDarvoBeamSplitter b;
      // Beam splitters are keyed by name, so their order in the track does not matter to the
      // comparison.
      if (b.Attach(kqv, t.GetBeamSplitterByIndex(i))) s["BS." + b.GetName().str()] = b.GetFilter().str();
    }
    return s;
  }

  // Changes to every part of a track that the reader of its kind loads
  // back: the bleach values of a bleach track, the ratio values of the
  // ratio outputs R1 and R2, the channels and lights of the others.
  void Disturb(CDarvoTrack& t) {
    // The kind is read once, before anything is changed. Each new value is worked out from the
    // present one, so no knowledge of the instrument's defaults is needed.
    const bool bleach = t.IsBleachTrack(), ratio = t.IsRatioTrack();
    if (bleach) {
      t.SetBleachScanNumber(t.GetBleachScanNumber() + 3);
      t.SetBleachCount(t.GetBleachCount() + 2);
      t.SetTriggerOut("Trigger2");
    }
    for (LONG i = 0; i < t.GetDetectionChannelCount(); ++i) {
      CDarvoDetectionChannel c;
      // Channels that are off are passed over, since Values would not record a change to them.
      if (!c.Attach(kqv, t.GetDetectionChannelByIndex(i), &t) || !c.GetAcquire()) continue;
      // The added 1.0 makes a gain of zero change as well: 0 becomes 1, and 250 becomes 126.
      c.SetDetectorGainFirstImage(c.GetDetectorGainFirstImage() * 0.5 + 1.0);
      c.SetAmplifierOffsetFirstImage(c.GetAmplifierOffsetFirstImage() + 0.125);
      c.SetIntegratorMode(c.GetIntegratorMode() + 1);
    }
    for (LONG i = 0; ratio && i < t.GetDataChannelCount(); ++i) {
      CDarvoDataChannel d;
      if (!d.Attach(kqv, t.GetDataChannelByIndex(i)) || !d.GetAcquire()) continue;
      const std::string name = d.GetName().str();
      // Other data channels of a ratio track are left alone, because a difference there would stay
      // after the load and fail the comparison.
      if (name != "R1" && name != "R2") continue;
      d.SetRatioConstant1(d.GetRatioConstant1() + 2.5);
      // The exclusive-or flips the low byte, which is red in a COLORREF, so the colour differs
      // whatever it was: 0x00FF00 becomes 0x00FFFF.
      d.SetColorRef(d.GetColorRef() ^ 0x0000FF);
    }
    for (LONG i = 0; i < t.GetIlluminationChannelCount(); ++i) {
      CDarvoIlluminationChannel l;
      if (!l.Attach(kqv, t.GetIlluminationChannelByIndex(i))) continue;
      l.SetPower(l.GetPower() + 7.0);
      // The flag is inverted, with -1 as the true value in the manner of the automation interface.
      // Lines that were off are thus changed too.
      l.SetAcquire(l.GetAcquire() ? 0 : -1);
    }
  }

  static std::string Diff(const Snapshot& a, const Snapshot& b) {
    std::string text;
    // The first pass finds keys that are missing or changed, and the second adds those that exist
    // in b alone. Without the second pass a channel that a load wrongly switched on would go
    // unnoticed.
    for (const auto& [k, v] : a) {
      auto other = b.find(k);
      if (other == b.end()) text += k + " missing\n";
      else if (other->second != v) text += k + ": " + v + " -> " + other->second + "\n";
    }
    for (const auto& [k, v] : b)
      if (!a.count(k)) text += k + " added\n";
    return text;
  }
};

// Goes through the same steps for four tracks: take the values, save, disturb, load, compare. The
// kind number handed to the load goes with the stored TrackType text: 0 for Normal and Lambda, 1
// for Ratio, 2 for Bleach.
TEST_F(StoredConfigurations, ATrackOfEachKindComesBackValueForValue) {
  // The load options decide which stored values a load applies. They have to be on here, or
  // disturbed gains, pinholes, depths and speeds could stay in the track and be reported as
  // differences.
  Options().SetConfigLoadDataDepth(-1);
  Options().SetConfigLoadPinholeDiameter(-1);
  Options().SetConfigLoadDetectorGainAndOffset(-1);
  Options().SetConfigLoadSpeed(-1);
  const struct {
    const char* track;
    LONG kind;
    const char* type;
  } cases[] = {{"Track", 0, "Normal"}, {"Lambda", 0, "Lambda"}, {"Ratio1", 1, "Ratio"}, {"Bleach1", 2, "Bleach"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track);
    CDarvoTrack track;
    if (!Track(c.track, track)) {
      // A missing track is accepted for Lambda alone. For another name this assertion fails and
      // ends the test, so a lost default track is not skipped silently.
      ASSERT_STREQ(c.track, "Lambda") << "only the lambda track depends on the instrument";
      continue;
    }
    const std::string key = std::string("UI\\Tracks\\") + c.track;
    if (track.IsRatioTrack()) {  // an output that acquires, with values of its own
      CDarvoDataChannel r1;
      ASSERT_TRUE(track.EnsureRatioDataChannels());
      ASSERT_TRUE(r1.Attach(kqv, track.GetDataChannelByName("R1")));
      r1.SetAcquire(-1);
      r1.SetRatioType(2);
      r1.SetRatioConstant1(1.5);
      r1.SetRatioChannel1("Ch1");
    }
    const Snapshot before = Values(track);
    ASSERT_TRUE(Tools().SaveTrackSettings(track, key.c_str()));
    EXPECT_EQ(std::string(CTools::GetRegStringValue(key.c_str(), "TrackType")), c.type);
    EXPECT_EQ(std::string(CTools::GetRegStringValue(key.c_str(), "TrackName")), c.track);
    Disturb(track);
    // Guards the test itself: if the disturbance had no effect, a load that did nothing would pass
    // the comparison below.
    ASSERT_NE(Diff(before, Values(track)), "") << "the disturbance changes something";
    EXPECT_TRUE(Tools().LoadTrackSettings(track, key.c_str(), c.kind));
    EXPECT_EQ(Diff(before, Values(track)), "");
  }
  // Neither the saves to new keys nor the loads may have opened a box.
  EXPECT_TRUE(Shown().empty());
}

// Pins the names of keys and values in the store, because configurations already saved on a user's
// machine are found by exactly these texts. It then builds the older layout by hand, loads it, and
// looks at how a tunable line is written.
TEST_F(StoredConfigurations, TheStoredLayoutKeepsItsNamesAndTheOlderAttenuatorLayoutStillLoads) {
  CDarvoTrack track;
  ASSERT_TRUE(Track("Track", track));
  ASSERT_TRUE(Tools().SaveConfigurationSetting(&track, "Layout"));
  const CString key = CTools::GetSettingKey() + "\\Layout";
  EXPECT_EQ(std::string(CTools::GetRegStringValue(key, "TrackType")), "Normal");
  BOOL found = FALSE;
  CDarvoDetectionChannel first;
  ASSERT_TRUE(first.Attach(kqv, track.GetActiveDetectionChannel(0, &found), &track) && found);
  // One channel has two subkeys: detector values under "D" plus its name, data channel values
  // under the name itself.
  const CString detection = key + "\\D" + first.GetName();
  for (const char* name : {"Color", "BitsPerSample", "Pinhole", "DetectorGain", "AmplifierOffsetABC2", "IntegratorMode"})
    EXPECT_TRUE(CTools::RegValueExists(detection, name)) << name;
  const CString data = key + "\\" + first.GetName();
  // The spelling "Ration" belongs to the stored format. Correcting it in the writer or the reader
  // alone would lose the ratio values of existing configurations.
  for (const char* name : {"RationConst1", "RationConst6", "RationUseFirstImages1", "RationNumberFirstImages2", "UnmixGain"})
    EXPECT_TRUE(CTools::RegValueExists(data, name)) << name;
  EXPECT_TRUE(CTools::RegExistKey(key + "\\ICh1"));
  EXPECT_EQ(CTools::GetRegLongValue(key + "\\ICh1", "WaveLength") > 0, true);

  // The older layout: attenuator subkeys named by their wavelength texts.
  const CString older = CTools::GetSettingKey() + "\\Older";
  // Leftovers from an earlier run would otherwise be loaded as further lines.
  CTools::RegDeleteKey(older);
  CTools::SetRegStringValue(older, "TrackType", "Normal");
  // Wavelength and power are written as text and the switch as a number, so the load has to read
  // both forms.
  CTools::SetRegStringValue(older + "\\AOTF1", "WaveLength", "488");
  CTools::SetRegStringValue(older + "\\AOTF1", "Power", "12.5");
  CTools::SetRegLongValue(older + "\\AOTF1", "OnOff", 1);
  CTools::SetRegStringValue(older + "\\AOTF2", "WaveLength", "543");
  CTools::SetRegStringValue(older + "\\AOTF2", "Power", "3.25");
  CTools::SetRegLongValue(older + "\\AOTF2", "OnOff", 0);
  ASSERT_TRUE(Tools().LoadIlluminationChannels(track, older));
  // Exactly two lines remain, so the load leaves none of the track's earlier lines behind them.
  ASSERT_EQ(track.GetIlluminationChannelCount(), 2);
  const struct {
    const char* name;
    double power;
    bool on;
  } lines[] = {{"488", 12.5, true}, {"543", 3.25, false}};
  for (LONG i = 0; i < 2; ++i) {
    CDarvoIlluminationChannel light;
    ASSERT_TRUE(light.Attach(kqv, track.GetIlluminationChannelByIndex(i)));
    EXPECT_EQ(light.GetName().str(), lines[i].name);
    EXPECT_DOUBLE_EQ(light.GetPower(), lines[i].power);
    EXPECT_EQ(light.GetAcquire() != 0, lines[i].on);
  }
  // A tunable line keeps its range in the name.
  ASSERT_TRUE(track.AddIlluminationChannel("561 (540-600)"));
  CDarvoIlluminationChannel tunable;
  // The new line comes third after the two loaded ones, which is why it is looked for under ICh3
  // below.
  ASSERT_TRUE(tunable.Attach(kqv, track.GetIlluminationChannelByName("561 (540-600)")));
  tunable.SetWavelength(561);
  ASSERT_TRUE(Tools().SaveIlluminationChannels(track, CTools::GetSettingKey() + "\\Lines"));
  const CString third = CTools::GetSettingKey() + "\\Lines\\ICh3";
  EXPECT_EQ(CTools::GetRegLongValue(third, "WaveLengthMin"), 540);
  EXPECT_EQ(CTools::GetRegLongValue(third, "WaveLengthMax"), 600);
  EXPECT_FALSE(CTools::RegValueExists(CTools::GetSettingKey() + "\\Lines\\ICh1", "WaveLengthMin"));
}

// Stores a subkey for every channel name the numbering yields, so that the load meets both
// detectors the instrument lacks and, depending on the instrument, more channels than may be
// active. The expected notes and the expected limit box are worked out from the track itself and
// not fixed in the test.
TEST_F(StoredConfigurations, MissingDetectorsAreNotedAndTheChannelLimitsStopTheSwitching) {
  CDarvoTrack track;
  ASSERT_TRUE(Track("Track", track));
  const std::string trackName = track.GetName().str();
  const CString key = "UI\\Tracks\\Limits";
  CTools::RegDeleteKey(key);
  CTools::SetRegStringValue(key, "TrackType", "Normal");
  // Every detection channel number stored, the camera's among them.
  std::vector<std::string> missing;
  LONG present = 0;
  for (LONG n = 1; n <= 26; ++n) {
    const CString name = CTools::MakeChannelName(n);
    // Not each number has a name, and an empty one would create a subkey called just "D".
    if (name.IsEmpty()) continue;
    CTools::SetRegLongValue(key + "\\D" + name, "Color", 0xFF);
    if (!track.DetectionChannelExists(name)) {
      // Numbers up to 22 are noted as point detectors by name, and 23 and 24 as the camera without
      // a name. Above that a missing channel is expected to give no note.
      if (n <= 22) missing.push_back("Track '" + trackName + "': \tPointDetector: " + name.str() + " not exist.\n");
      else if (n <= 24) missing.push_back("Track '" + trackName + "': \tCamera not exist.\n");
    } else {
      ++present;
    }
  }
  ASSERT_GT(present, 0);
  app->GetProgramOptions()->SetDialogDisplayTime(5);
  yrel::platform::AnswerEveryCall(IDOK);
  // The boxes are emptied right before the load, so the list taken after it holds the load's own
  // boxes.
  Shown();
  EXPECT_TRUE(Tools().LoadTrackSettings(track, key, 3));
  const std::vector<std::string> boxes = Shown();
  LONG active = 0;
  ASSERT_TRUE(track.GetNumberOfActiveChannels(&active));
  const LONG perTrack = kqv->GetMaxActiveChannelsPerTrack();
  EXPECT_LE(active, perTrack) << "never above the track's limit";
  EXPECT_LE(active, 8) << "never above the recording's limit";
  // With limits of 8 and 8, ten present channels must bring up the limit box and eight must not.
  // Either limit is enough to cause it.
  const bool limited = present > perTrack || present > 8;
  bool limitShown = false;
  for (const std::string& box : boxes)
    limitShown = limitShown || box.rfind("Can't add all new channels.\nMaximum number of active channels", 0) == 0;
  // Compared in both directions: a box without need is as wrong as a missing one. The search above
  // matches the start of the text only, as the rest of the box may vary.
  EXPECT_EQ(limitShown, limited) << present << " stored, " << perTrack << " per track";
  // The missing detectors come together in one information window.
  std::string noted;
  // The information window is not among the boxes of Shown, so it is sought among the top-level
  // windows by its text control. The callback may capture nothing, being a plain function pointer
  // to Windows, and gets the string through the parameter.
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        HWND text = GetDlgItem(window, IDC_INFORMATION_TEXT);
        if (text && (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)) {
          char buffer[4096] = {};
          GetWindowTextA(text, buffer, sizeof buffer);
          *reinterpret_cast<std::string*>(param) += buffer;
          // The window is closed once it is read, so that it does not stay open for later tests to
          // find.
          DestroyWindow(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&noted));
  std::string expected;
  for (const std::string& line : missing) expected += line;
  // Full equality fixes the order by channel number as well, and rules out repeated notes. With no
  // detector missing, both texts are empty.
  EXPECT_EQ(noted, expected);
}

// Loading a stored track first switches off every channel of the track:
// one whose data channel still acquires though its detector is off too.
TEST_F(StoredConfigurations, LoadingATrackSwitchesOffAChannelWhoseDataChannelAloneAcquires) {
  CDarvoTrack track;
  ASSERT_TRUE(Track("Track", track));
  const CString key = "UI\\Tracks\\OnlyOne";
  CTools::RegDeleteKey(key);
  CTools::SetRegStringValue(key, "TrackType", "Normal");
  // The stored track holds the first descanned channel; the second is left
  // with its detector off and its data channel on.
  const CString stored = CTools::MakeChannelName(10), left = CTools::MakeChannelName(11);
  // The test needs both channels on the instrument, one to be loaded and one to be switched off.
  ASSERT_TRUE(track.DetectionChannelExists(stored) && track.DetectionChannelExists(left));
  CTools::SetRegLongValue(key + "\\D" + stored, "Color", 0xFF);
  CDarvoDetectionChannel detection;
  CDarvoDataChannel data;
  ASSERT_TRUE(detection.Attach(kqv, track.GetDetectionChannelByName(left), &track));
  ASSERT_TRUE(data.Attach(kqv, track.GetDataChannelByName(left)));
  detection.SetAcquire(0);
  data.SetAcquire(-1);
  // The two flags are read back before the load, because the test means nothing unless the
  // detector is really off while its data channel is on.
  ASSERT_EQ(detection.GetAcquire(), 0);
  ASSERT_NE(data.GetAcquire(), 0);
  EXPECT_TRUE(Tools().LoadTrackSettings(track, key, 3));
  EXPECT_EQ(detection.GetAcquire(), 0);
  EXPECT_EQ(data.GetAcquire(), 0) << "switched off with its detector";
  CDarvoDetectionChannel loaded;
  ASSERT_TRUE(loaded.Attach(kqv, track.GetDetectionChannelByName(stored), &track));
  EXPECT_NE(loaded.GetAcquire(), 0) << "the stored channel is on";
}

// A data depth read for a ratio output is written as a client's write would
// be: with the shared track data it reaches every scan track's data channels.
TEST_F(StoredConfigurations, ALoadedRatioOutputsDataDepthReachesEveryTrackWithTheSharedTrackData) {
  ASSERT_TRUE(app->GetProgramOptions()->GetTrackDataForAll()) << "set at every start";
  Options().SetConfigLoadDataDepth(-1);
  CDarvoTrack ratio, scan;
  ASSERT_TRUE(Track("Ratio1", ratio));
  ASSERT_TRUE(Track("Track", scan));
  ASSERT_TRUE(ratio.EnsureRatioDataChannels());
  const CString key = "UI\\Tracks\\Depth";
  CTools::RegDeleteKey(key);
  CTools::SetRegStringValue(key, "TrackType", "Ratio");
  // Depth is the one value stored for R1, so a change of depth in the other track can be traced to
  // it.
  CTools::SetRegLongValue(key + "\\R1", "BitsPerSample", 12);
  BOOL found = FALSE;
  CDarvoDetectionChannel first;
  ASSERT_TRUE(first.Attach(kqv, scan.GetActiveDetectionChannel(0, &found), &scan) && found);
  CDarvoDataChannel data;
  ASSERT_TRUE(data.Attach(kqv, scan.GetDataChannelByName(first.GetName())));
  // Starting from 8 makes the 12 expected below a sure sign of the load.
  data.SetBitsPerSample(8);
  ASSERT_EQ(data.GetBitsPerSample(), 8);
  EXPECT_TRUE(Tools().LoadTrackSettings(ratio, key, 1));
  CDarvoDataChannel r1;
  ASSERT_TRUE(r1.Attach(kqv, ratio.GetDataChannelByName("R1")));
  EXPECT_EQ(r1.GetBitsPerSample(), 12);
  // The scan track was not the one loaded. Its channel changes from 8 to 12 through the shared
  // track data.
  EXPECT_EQ(data.GetBitsPerSample(), 12) << first.GetName().str();
}

// Follows one configuration through its dialogs: an empty name, a null track, a new name, a
// refused overwrite, a missing name and a successful load. Shown is read after most steps, so each
// box is tied to the call that caused it.
TEST_F(StoredConfigurations, NamedTrackConfigurationsAskBeforeReplacingAndRenameTheTrack) {
  CDarvoTrack track;
  ASSERT_TRUE(Track("Track", track));
  EXPECT_FALSE(Tools().SaveConfigurationSetting(&track, ""));
  EXPECT_EQ(Shown(), std::vector<std::string>{"No name spezified."});
  // A null track is refused without a box, which the empty list after the next save confirms
  // together with that save.
  EXPECT_FALSE(Tools().SaveConfigurationSetting(nullptr, "Conf"));
  ASSERT_TRUE(Tools().SaveConfigurationSetting(&track, "Conf"));
  EXPECT_TRUE(Shown().empty()) << "a new name asks nothing";
  yrel::platform::AnswerEveryCall(IDNO);
  // The answer "no" makes the save return false, just as a failure does; here the question is the
  // only box.
  EXPECT_FALSE(Tools().SaveConfigurationSetting(&track, "Conf"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Overwrite this Configuration :\nConf"});
  yrel::platform::AnswerEveryCall(IDYES);
  EXPECT_FALSE(Tools().LoadConfigurationSetting(&track, "Nothing"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Configuration to load must exist :\nNothing"});
  EXPECT_TRUE(Tools().LoadConfigurationSetting(&track, "Conf"));
  // The load gives the track the configuration's name, so "Track" can no longer be found under its
  // old name.
  EXPECT_EQ(track.GetName().str(), "Conf");
  EXPECT_EQ(Tools().GetConfigurationNames(1), std::vector<CString>{CString("Conf")});
}

// Lets a save over an existing configuration fail after different numbers of writes and compares
// the stored tree each time. New contents are gathered under a staging key and take the old one's
// place only when complete, so neither a mixture nor a remnant may be seen afterwards.
TEST_F(StoredConfigurations, AFailedSaveKeepsThePreviousConfigurationAndSaysSo) {
  CDarvoTrack track;
  ASSERT_TRUE(Track("Track", track));
  ASSERT_TRUE(Tools().SaveConfigurationSetting(&track, "Kept"));
  const CString key = CTools::GetSettingKey() + "\\Kept";
  // Reads the stored tree itself and not the track, as the claim is about what remains in the
  // registry. The walk is a std::function because it calls itself for each subkey.
  auto stored = [&] {
    Snapshot s;
    std::function<void(const CString&)> walk = [&](const CString& k) {
      // Each value is read both as text and as a number, so a change is noticed in whichever form
      // the value was stored.
      for (const char* v : {"TrackName", "TrackType", "SampleTime", "Color", "Pinhole", "DetectorGain", "Power",
                            "RationConst1", "Filter", "OnOff"})
        if (CTools::RegValueExists(k, v)) s[k.str() + ":" + v] = CTools::GetRegStringValue(k, v).str() + "#" +
                                                                   std::to_string(CTools::GetRegLongValue(k, v));
      for (LONG i = 0; i < CTools::RegCountSubKeys(k); ++i) walk(k + "\\" + CTools::RegSubkeyName(k, i));
    };
    walk(key);
    return s;
  };
  const Snapshot before = stored();
  // Two empty snapshots would also compare equal, so the walk must have found a fair number of
  // values first.
  ASSERT_GT(before.size(), 10u);
  // Track and name now differ from the stored configuration; a failed save that let anything
  // through would show in the comparison.
  Disturb(track);
  track.SetName("Changed");
  Shown();
  // With 0 the first write already fails, while 5 and 40 let that many succeed before the failure
  // comes.
  for (LONG writes : {0L, 5L, 40L}) {
    SCOPED_TRACE(writes);
    kqv::FailStoreWritesAfter(writes);
    EXPECT_FALSE(Tools().SaveConfigurationSetting(&track, "Kept"));
    // The limit is lifted before anything is checked, so that a failing assertion does not leave
    // it in force.
    kqv::FailStoreWritesAfter(-1);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 2u) << "the question, then one failure";
    EXPECT_EQ(shown[1].rfind("Error during ", 0), 0u) << shown[1];
    EXPECT_NE(shown[1].find("UI\\Settings\\Kept"), std::string::npos) << shown[1];
    // The staging key carries "%new" in its name. The message must give the key the user knows,
    // not this internal one.
    EXPECT_EQ(shown[1].find("%new"), std::string::npos) << "the user's key is named: " << shown[1];
    EXPECT_EQ(Diff(before, stored()), "") << "the old configuration, value for value";
    EXPECT_EQ(CTools::RegCountSubKeys(CTools::GetSettingKey()), 1) << "no staging key is left";
  }
  // The same save now succeeds, so the failed attempts have left nothing behind that blocks it.
  // The stored TrackName is the track's own name, not that of the configuration.
  EXPECT_TRUE(Tools().SaveConfigurationSetting(&track, "Kept"));
  EXPECT_EQ(std::string(CTools::GetRegStringValue(key, "TrackName")), "Changed");
}

// The same promise for recordings, with the failure at the very first write: the staging key
// cannot even be created, and the earlier recording stays readable.
TEST_F(StoredConfigurations, ARecordingsKeyThatCannotBeCreatedIsNamedAndAnOlderOneKept) {
  ASSERT_TRUE(Tools().SaveRecording("Kept"));
  Shown();
  const CString key = CTools::GetRecordConfigurationKey() + "\\Kept";
  const std::string type = CTools::GetRegStringValue(key, "RecordingType").str();
  ASSERT_EQ(type, "Normal");
  kqv::FailStoreWritesAfter(0);
  EXPECT_FALSE(Tools().SaveRecording("Kept"));
  kqv::FailStoreWritesAfter(-1);
  // Both boxes come in this order, the question before anything is written. The error gives the
  // whole path below the maker's key, not just the recording's name.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Overwrite this Configuration :\nKept",
                                               "Error during create key :\nUI\\RecordSettings\\Kept"}));
  EXPECT_EQ(CTools::GetRegStringValue(key, "RecordingType").str(), type);
  EXPECT_EQ(CTools::RegCountSubKeys(CTools::GetRecordConfigurationKey()), 1) << "no staging key is left";
}

// Saves a recording with four tracks and loads it twice into a default recording, once with the
// load options on and once with them off. With an option on the saved value must arrive; with it
// off the default must remain. The description and the tracks come back in both passes.
TEST_F(StoredConfigurations, ARecordingComesBackIntoAFreshDefaultRecordingUnderEachLoadOption) {
  CDarvoTrack first;
  ASSERT_TRUE(Track("Track", first));
  // Two normal tracks, a bleach and a ratio track: the default's lambda track goes.
  CDarvoTrack lambda;
  if (Track("Lambda", lambda)) {
    // The wrapper lets go of the track first, so it does not stay attached to one that is about to
    // be removed.
    lambda.Detach();
    for (LONG i = 0; i < Current().GetTrackCount(); ++i) {
      CDarvoTrack t;
      ASSERT_TRUE(t.Attach(kqv, Current().GetTrackByIndex(i)));
      if (t.GetName().str() == "Lambda") {
        t.Detach();
        ASSERT_TRUE(Current().RemoveTrack(i));
        // Removal shifts the indices of the tracks behind it, so the loop must not go on with its
        // old count.
        break;
      }
    }
  }
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Second", &order));
  // The values set here fall under different load options: zoom, rotation, frame size, scan
  // direction and, through the sampling number, averaging. The description falls under none.
  Current().SetDescription("stored");
  Current().SetZoomX(2.5);
  Current().SetRotation(12.0);
  Current().SetSamplesPerLine(256);
  Current().SetScanDirection(1);
  first.SetSamplingNumber(4);
  struct Recorded {
    std::string description, objective;
    double zoom, rotation;
    LONG samples, direction, sampling;
    std::map<std::string, Snapshot> tracks;
  };
  auto take = [&] {
    Recorded r{Current().GetDescription().str(), Current().GetObjective().str(), Current().GetZoomX(),
               Current().GetRotation(), Current().GetSamplesPerLine(), Current().GetScanDirection(), 0, {}};
    for (LONG i = 0; i < Current().GetTrackCount(); ++i) {
      CDarvoTrack t;
      if (!t.Attach(kqv, Current().GetTrackByIndex(i))) continue;
      // The sampling number is taken from the track that comes first in multiplex order, wherever
      // it stands in the list.
      if (t.GetMultiplexOrder() == 0) r.sampling = t.GetSamplingNumber();
      Snapshot s = Values(t);
      // The speed has an option and rules of its own, which the test of the sample times covers,
      // so it would only disturb the comparison here.
      s.erase("SampleTime");
      r.tracks[t.GetName().str()] = s;
    }
    return r;
  };
  const Recorded saved = take();
  // The four are Track, Second, the bleach track and the ratio track. The same number holds
  // whether or not the instrument brought a lambda track.
  ASSERT_EQ(saved.tracks.size(), 4u);
  ASSERT_TRUE(Tools().SaveRecording("Rec"));
  const CString key = CTools::GetRecordConfigurationKey() + "\\Rec";
  std::vector<std::string> subkeys;
  for (LONG i = 0; i < CTools::RegCountSubKeys(key); ++i) subkeys.push_back(CTools::RegSubkeyName(key, i).str());
  // The order in which the registry lists subkeys is not part of the format, so the names are
  // sorted before they are compared.
  std::sort(subkeys.begin(), subkeys.end());
  // Normal tracks are stored under running numbers from 0, the bleach track under B and the ratio
  // track under R.
  EXPECT_EQ(subkeys, (std::vector<std::string>{"0", "1", "B", "R"}));
  EXPECT_EQ(std::string(CTools::GetRegStringValue(key, "RecordingType")), "Normal");

  for (SHORT on : {SHORT(-1), SHORT(0)}) {
    SCOPED_TRACE(on);
    // Pointers to the setters allow one loop to give all five options the same value.
    for (auto setter : {&COptions::SetConfigLoadZoom, &COptions::SetConfigLoadFrameSize, &COptions::SetConfigLoadAverage,
                        &COptions::SetConfigLoadScanDirection, &COptions::SetConfigLoadRotationAndOffset})
      (Options().*setter)(on);
    // These three stay on in both passes, because the tracks are compared in full each time and
    // their gains, pinholes and depths depend on them.
    Options().SetConfigLoadDataDepth(-1);
    Options().SetConfigLoadPinholeDiameter(-1);
    Options().SetConfigLoadDetectorGainAndOffset(-1);
    ASSERT_TRUE(Tools().ResetRecordData());
    // The defaults are read after each reset, not written into the test. For a saved zoom of 2.5
    // the first pass expects 2.5 and the second whatever the fresh recording has.
    const Recorded fresh = take();
    ASSERT_TRUE(Tools().LoadRecording("Rec"));
    const Recorded loaded = take();
    EXPECT_EQ(Current().GetName().str(), "Rec");
    EXPECT_EQ(loaded.description, saved.description);
    EXPECT_EQ(loaded.zoom, on ? saved.zoom : fresh.zoom);
    EXPECT_EQ(loaded.rotation, on ? saved.rotation : fresh.rotation);
    EXPECT_EQ(loaded.samples, on ? saved.samples : fresh.samples);
    EXPECT_EQ(loaded.direction, on ? saved.direction : fresh.direction);
    EXPECT_EQ(loaded.sampling, on ? saved.sampling : fresh.sampling);
    // The reset drops the added track Second, so equal numbers show that the load builds the track
    // list anew.
    ASSERT_EQ(loaded.tracks.size(), saved.tracks.size());
    for (const auto& [name, values] : saved.tracks) {
      auto found = loaded.tracks.find(name);
      ASSERT_NE(found, loaded.tracks.end()) << name;
      EXPECT_EQ(Diff(values, found->second), "") << name;
    }
  }
}

// Changes single values in a saved recording and loads it after each change: sample times on both
// sides of the shortest accepted one, missing values, and a foreign recording type.
TEST_F(StoredConfigurations, TheSampleTimeRulesOfALoadedRecording) {
  ASSERT_TRUE(Tools().SaveRecording("Times"));
  const CString key = CTools::GetRecordConfigurationKey() + "\\Times";
  Options().SetConfigLoadSpeed(-1);
  // With the track data shared the coupling gives every track the first one's speed afterwards.
  app->GetProgramOptions()->SetTrackDataForAll(FALSE);
  // A stored time of 0.5 microseconds is too short and is replaced by 4.48, while 0.69 is taken as
  // it stands. The limit thus lies somewhere between these two.
  const struct {
    double stored, applied;
  } cases[] = {{5e-7, 4.48e-6}, {6.9e-7, 6.9e-7}, {3.2e-6, 3.2e-6}};
  for (const auto& c : cases) {
    CTools::SetRegDoubleValue(key, "SampleTime", c.stored);
    ASSERT_TRUE(Tools().LoadRecording("Times"));
    CDarvoTrack last;
    ASSERT_TRUE(last.Attach(kqv, Current().FindLastScanTrack()));
    // The tolerance is a thousandth of the expected value, 4.48e-9 for 4.48e-6. A fixed tolerance
    // of ordinary size would be larger than the times themselves and accept anything.
    EXPECT_NEAR(last.GetSampleObservationTime(), c.applied, c.applied * 1e-3) << c.stored;
  }
  // Missing values load as their defaults.
  CTools::SetRegLongValue(key, "LineStepNumber", 3);
  ASSERT_TRUE(Tools().LoadRecording("Times"));
  EXPECT_EQ(Current().GetLineStepNumber(), 3);
  CTools::RegDeleteKey(key + "%tmp");
  HKEY handle = nullptr;
  // Single values are deleted through the registry functions directly, so the full path with the
  // maker's key in front is needed here.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (CTools::GetMakerKey() + key).str().c_str(), 0, KEY_ALL_ACCESS, &handle),
            ERROR_SUCCESS);
  RegDeleteValueA(handle, "LineStepNumber");
  RegDeleteValueA(handle, "FastSwitch");
  RegCloseKey(handle);
  // Set to true beforehand, so the false found after the load must come from the default for the
  // missing FastSwitch value.
  app->GetProgramOptions()->SetFastTrackSwitch(TRUE);
  ASSERT_TRUE(Tools().LoadRecording("Times"));
  EXPECT_EQ(Current().GetLineStepNumber(), 1);
  EXPECT_FALSE(app->GetProgramOptions()->GetFastTrackSwitch());
  // Another recording type is refused without a word.
  CTools::SetRegStringValue(key, "RecordingType", "Lambda");
  Shown();
  EXPECT_FALSE(Tools().LoadRecording("Times"));
  EXPECT_TRUE(Shown().empty());
}

// Saves the bleach track's settings, disturbs the track, loads them back and deletes them,
// following the number and names of saved settings on the way. The last part takes the bleach
// track away and tries to load again.
TEST_F(StoredConfigurations, BleachSettingsRenameTheBleachTrackAndAreListed) {
  CDarvoTrack bleach;
  ASSERT_TRUE(Track("Bleach1", bleach));
  const Snapshot before = Values(bleach);
  ASSERT_TRUE(Tools().SaveBleachSetting("Spot"));
  EXPECT_EQ(CTools::GetSavedBleachSettingNumber(), 1);
  EXPECT_EQ(CTools::GetSavedBleachSettingName(0).str(), "Spot");
  // An index past the end gives an empty name and not an error, so a caller can ask without
  // knowing the number.
  EXPECT_EQ(CTools::GetSavedBleachSettingName(1).str(), "");
  Disturb(bleach);
  ASSERT_TRUE(Tools().LoadBleachSetting("Spot"));
  CDarvoTrack renamed;
  // After the load the bleach track bears the name of the setting, and is looked up under it.
  ASSERT_TRUE(Track("Spot", renamed));
  Snapshot after = Values(renamed), expected = before;
  after.erase("SampleTime");  // a bleach setting keeps no speed; the recording check sets it
  expected.erase("SampleTime");
  EXPECT_EQ(Diff(expected, after), "");
  yrel::platform::AnswerEveryCall(IDYES);
  EXPECT_TRUE(Tools().DeleteBleachSetting("Spot"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Delete this Configuration:\nSpot"});
  EXPECT_TRUE(Tools().DeleteBleachSetting("Spot")) << "a missing setting asks nothing";
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(CTools::GetSavedBleachSettingNumber(), 0);
  // Without a bleach track nothing is loaded, silently.
  for (LONG i = Current().GetTrackCount() - 1; i >= 0; --i) {
    CDarvoTrack t;
    ASSERT_TRUE(t.Attach(kqv, Current().GetTrackByIndex(i)));
    const bool isBleach = t.IsBleachTrack();
    // The kind is noted and the wrapper detached before the removal, so the track is not held
    // while it goes.
    t.Detach();
    if (isBleach) {
      ASSERT_TRUE(Current().RemoveTrack(i));
    }
  }
  // The key has to exist, or the load would fail earlier with the message about a missing
  // configuration. This way the silent refusal is due to the missing bleach track.
  ASSERT_TRUE(CTools::RegCreateKey(CTools::GetBleachConfigurationKey() + "\\Other"));
  EXPECT_FALSE(Tools().LoadBleachSetting("Other"));
  EXPECT_TRUE(Shown().empty());
}

// Markers are saved under their present names but looked up under the default ones when loaded. A
// renamed marker is therefore stored and yet does not come back, which the second marker shows.
// Questions, refusals and failed saves follow for markers and timers.
TEST_F(StoredConfigurations, MarkerAndTimerSettingsGoByTheDefaultNames) {
  const LONG markers = Current().GetMarkersCount();
  ASSERT_GE(markers, 2);
  {
    // The wrappers live in a block of their own, so they are gone before the reset replaces the
    // recording they point into.
    CDarvoMarkers m1, m2;
    ASSERT_TRUE(m1.Attach(kqv, Current().GetMarkersByIndex(0)));
    ASSERT_TRUE(m2.Attach(kqv, Current().GetMarkersByIndex(1)));
    m1.SetDescription("start");
    m1.SetTriggerIn("Trigger2");
    // The name Start is not a default name. The subkey Start will be written, but no load will ask
    // for it.
    m2.SetName("Start");
    m2.SetDescription("other");
    CDarvoTimers t1;
    ASSERT_TRUE(t1.Attach(kqv, Current().GetTimersByIndex(0)));
    t1.SetTimeInterval(2.5);
    t1.SetActivationNumber(4);
    // An empty trigger is expected to leave no value in the store at all.
    t1.SetTriggerOut("");
    t1.SetDescription("interval");
  }
  ASSERT_TRUE(Tools().SaveMarkerSetting(&Current(), "Set A"));
  ASSERT_TRUE(Tools().SaveTimerSetting(&Current(), "Set A"));
  const CString markerKey = CTools::GetMarkerKey() + "\\Set A";
  EXPECT_TRUE(CTools::RegExistKey(markerKey + "\\Marker1"));
  EXPECT_TRUE(CTools::RegExistKey(markerKey + "\\Start")) << "every marker under its own name";
  EXPECT_FALSE(CTools::RegValueExists(CTools::GetTimerKey() + "\\Set A\\Timer1", "TriggerOut")) << "empty text";
  EXPECT_EQ(CTools::GetSavedMarkerSettingNumber(), 1);
  EXPECT_EQ(CTools::GetSavedTimerSettingName(0).str(), "Set A");
  EXPECT_EQ(CTools::GetSavedTimerSettingName(1).str(), "");

  // The reset brings back the default markers and timers, so the texts and numbers found below can
  // come only from the store.
  ASSERT_TRUE(Tools().ResetRecordData());
  ASSERT_TRUE(Tools().LoadMarkerSetting(&Current(), "Set A"));
  ASSERT_TRUE(Tools().LoadTimerSetting(&Current(), "Set A"));
  CDarvoMarkers m1, m2;
  ASSERT_TRUE(m1.Attach(kqv, Current().GetMarkersByIndex(0)));
  ASSERT_TRUE(m2.Attach(kqv, Current().GetMarkersByIndex(1)));
  EXPECT_EQ(m1.GetDescription().str(), "start");
  EXPECT_EQ(m1.GetTriggerIn().str(), "Trigger2");
  // Nothing is stored under Marker2, so the second marker keeps the name and description of the
  // default recording.
  EXPECT_EQ(m2.GetName().str(), "Marker2");
  EXPECT_NE(m2.GetDescription().str(), "other") << "only the default names are loaded";
  CDarvoTimers t1;
  ASSERT_TRUE(t1.Attach(kqv, Current().GetTimersByIndex(0)));
  EXPECT_DOUBLE_EQ(t1.GetTimeInterval(), 2.5);
  EXPECT_EQ(t1.GetActivationNumber(), 4);
  EXPECT_EQ(t1.GetDescription().str(), "interval");

  // Questions and messages.
  Shown();
  yrel::platform::AnswerEveryCall(IDNO);
  EXPECT_FALSE(Tools().SaveMarkerSetting(&Current(), "Set A"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Overwrite this Configuration :\nSet A"});
  EXPECT_TRUE(CTools::RegExistKey(markerKey + "\\Start")) << "kept";
  // Answering "no" to the question gives false, whereas deleting a setting that does not exist
  // gives true without a question.
  EXPECT_FALSE(Tools().DeleteTimerSetting("Set A"));
  EXPECT_TRUE(Tools().DeleteTimerSetting("Nothing"));
  EXPECT_FALSE(Tools().LoadMarkerSetting(&Current(), "Nothing"));
  EXPECT_FALSE(Tools().SaveMarkerSetting(nullptr, "Set A"));
  // Five calls, two boxes: the marker save had its question read already, and the missing timer
  // setting and the null recording were dealt with silently.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Delete this Configuration:\nSet A",
                                               "Configuration to load must exist :\nNothing"}));

  // A setting whose key cannot be made is named in the error; the stored one stays.
  yrel::platform::AnswerEveryCall(IDYES);
  // Both save methods have the same signature, so one loop runs the case for each with its own
  // folder.
  const struct {
    BOOL (CTools::*save)(CDarvoRecording*, LPCSTR);
    CString folder;
  } saves[] = {{&CTools::SaveMarkerSetting, CTools::GetMarkerKey()}, {&CTools::SaveTimerSetting, CTools::GetTimerKey()}};
  for (const auto& c : saves) {
    SCOPED_TRACE(c.folder.str());
    const LONG before = CTools::RegCountSubKeys(c.folder + "\\Set A");
    kqv::FailStoreWritesAfter(0);
    EXPECT_FALSE((Tools().*c.save)(&Current(), "Set A"));
    kqv::FailStoreWritesAfter(-1);
    // Unlike the error for a recording, this one gives the bare name of the setting, without the
    // path.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Overwrite this Configuration :\nSet A",
                                                 "Error during create key :\nSet A"}));
    // The stored setting still has as many subkeys as before, and its folder holds no second key
    // beside it.
    EXPECT_EQ(CTools::RegCountSubKeys(c.folder + "\\Set A"), before);
    EXPECT_EQ(CTools::RegCountSubKeys(c.folder), 1) << "no staging key is left";
  }
}

// Sets a track's one detector (the others off), its detectors' gain and its
// lines: the line of index `lit` at `power` percent, the others off at other powers.
void PrepareTrack(CKqvInterface* kqv, CDarvoTrack& t, const char* detector, double gain, LONG lit, double power) {
  // Goes through the channels by number because switching needs the number, while the track is
  // asked by name. Numbers without a name or without a detector on this instrument are skipped.
  for (LONG n = 1; n <= 26; ++n) {
    const CString name = CTools::MakeChannelName(n);
    if (name.IsEmpty() || !t.DetectionChannelExists(name)) continue;
    CDarvoDetectionChannel c;
    if (!c.Attach(kqv, t.GetDetectionChannelByName(name), &t)) continue;
    const bool wanted = name.str() == detector;
    // Only channels in the wrong state are switched, and the wrapper is detached first because the
    // track itself carries out the switch.
    if ((c.GetAcquire() != 0) != wanted) {
      c.Detach();
      t.SwitchDetectionChannel(n, wanted ? -1 : 0, 0x00FF00, 8);
    }
  }
  for (LONG i = 0; i < t.GetDetectionChannelCount(); ++i) {
    CDarvoDetectionChannel c;
    if (c.Attach(kqv, t.GetDetectionChannelByIndex(i), &t) && c.GetAcquire()) c.SetDetectorGainFirstImage(gain);
  }
  for (LONG i = 0; i < t.GetIlluminationChannelCount(); ++i) {
    CDarvoIlluminationChannel l;
    if (!l.Attach(kqv, t.GetIlluminationChannelByIndex(i))) continue;
    l.SetPower(i == lit ? power : power + 1.0 + i);
    l.SetAcquire(i == lit ? -1 : 0);
  }
}

// Keeps a session with two differently prepared tracks, resets to the default recording and
// restores it. The load options are switched off in between, since they apply to configurations
// the user loads and not to the last session. At the end a chosen start-up configuration takes
// precedence over it.
TEST_F(StoredConfigurations, TheLastSessionComesBackTrackByTrackWhateverTheLoadOptionsSay) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track2", &order));
  CDarvoTrack first, second;
  ASSERT_TRUE(Track("Track", first));
  ASSERT_TRUE(Track("Track2", second));
  PrepareTrack(kqv, first, "Ch1", 250.0, 1, 10.0);
  PrepareTrack(kqv, second, "Ch2", 300.0, 2, 20.0);
  Current().SetSamplesPerLine(256);
  Current().SetLinesPerFrame(256);
  Current().SetScanMode("Stack");
  Current().SetFramesPerStack(10);
  Current().SetFrameSpacing(0.75);
  Current().SetZoomX(2.5);
  auto tracks = [&] {
    std::map<std::string, Snapshot> all;
    for (LONG i = 0; i < Current().GetTrackCount(); ++i) {
      CDarvoTrack t;
      if (!t.Attach(kqv, Current().GetTrackByIndex(i))) continue;
      Snapshot v = Values(t);
      // Values does not cover the track's own acquire flag and its multiplex order, yet a session
      // must restore both, so they are added here.
      v["Acquire"] = std::to_string(t.GetAcquire() != 0);
      v["Order"] = std::to_string(t.GetMultiplexOrder());
      all[t.GetName().str()] = v;
    }
    return all;
  };
  const auto left = tracks();
  // If both tracks had the same values, a restore that swapped them or copied one into both would
  // pass unnoticed.
  ASSERT_EQ(Diff(left.at("Track"), left.at("Track2")).empty(), false);
  ASSERT_TRUE(Tools().KeepLastSession());
  // The session is kept outside the folder of the recordings, so it does not appear among the
  // user's own.
  EXPECT_FALSE(CTools::RegExistKey(CTools::GetRecordConfigurationKey() + "\\LastSession"))
      << "the last session is no configuration of the user's";
  // A load of a configuration would keep the default's frame, gains and lines.
  for (auto setter : {&COptions::SetConfigLoadZoom, &COptions::SetConfigLoadFrameSize,
                      &COptions::SetConfigLoadDetectorGainAndOffset, &COptions::SetConfigLoadPinholeDiameter,
                      &COptions::SetConfigLoadSpeed, &COptions::SetConfigLoadAverage})
    (Options().*setter)(0);
  // The next session: the default recording, then the last one.
  ASSERT_TRUE(Tools().ResetRecordData());
  ASSERT_TRUE(Tools().RestoreLastSession());
  EXPECT_EQ(Current().GetSamplesPerLine(), 256);
  EXPECT_EQ(Current().GetLinesPerFrame(), 256);
  EXPECT_EQ(Current().GetScanMode().str(), "Stack");
  EXPECT_EQ(Current().GetFramesPerStack(), 10);
  EXPECT_DOUBLE_EQ(Current().GetFrameSpacing(), 0.75);
  EXPECT_DOUBLE_EQ(Current().GetZoomX(), 2.5);
  const auto back = tracks();
  // Only the two prepared tracks are compared, with nothing left out: the sample time must return
  // as well, although the speed option is off.
  for (const char* name : {"Track", "Track2"}) {
    ASSERT_TRUE(back.count(name)) << name;
    EXPECT_EQ(Diff(left.at(name), back.at(name)), "") << name;
  }
  // A start-up configuration the user chose comes first.
  CDarvoTrack start;
  ASSERT_TRUE(Track("Track", start));
  ASSERT_TRUE(Tools().SaveConfigurationSetting(&start, "Start"));
  Options().SetStartupConfiguration("Start");
  ASSERT_TRUE(Tools().ResetRecordData());
  // False means that nothing was restored. The 512 samples per line checked next are the
  // default's, where the kept session had 256.
  EXPECT_FALSE(Tools().RestoreLastSession());
  EXPECT_EQ(Current().GetSamplesPerLine(), 512) << "the default recording stays";
  // "None" is the text for no start-up configuration. It is set again, and the options are
  // switched back on, so that these settings do not outlast the test.
  Options().SetStartupConfiguration("None");
  for (auto setter : {&COptions::SetConfigLoadZoom, &COptions::SetConfigLoadFrameSize,
                      &COptions::SetConfigLoadDetectorGainAndOffset, &COptions::SetConfigLoadPinholeDiameter,
                      &COptions::SetConfigLoadSpeed, &COptions::SetConfigLoadAverage})
    (Options().*setter)(-1);
}

// Tries the three cases of the start-up setting in turn: none chosen, an existing configuration
// and one that does not exist.
TEST_F(StoredConfigurations, TheStartUpConfigurationIsLoadedIntoTheFirstTrack) {
  CDarvoTrack track;
  ASSERT_TRUE(Track("Track", track));
  ASSERT_TRUE(Tools().SaveConfigurationSetting(&track, "Start"));
  Options().SetStartupConfiguration("None");
  // Having nothing to load counts as success, and the first track keeps its name.
  EXPECT_TRUE(Tools().LoadDefaultConfiguration());
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, Current().GetTrackByIndex(0)));
  EXPECT_NE(first.GetName().str(), "Start");
  Options().SetStartupConfiguration("Start");
  EXPECT_TRUE(Tools().LoadDefaultConfiguration());
  // The track is attached again after the load, and its new name shows that the configuration went
  // into the track at index 0.
  ASSERT_TRUE(first.Attach(kqv, Current().GetTrackByIndex(0)));
  EXPECT_EQ(first.GetName().str(), "Start");
  Options().SetStartupConfiguration("Gone");
  Shown();
  // A chosen configuration that is gone is reported to the user with its name and gives false,
  // unlike the choice of none.
  EXPECT_FALSE(Tools().LoadDefaultConfiguration());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Configuration to load must exist :\nGone"});
  Options().SetStartupConfiguration("None");
}

// The messages every kind of stored setting shows are the host's string
// resources, under their numbers.
TEST(StoredConfigurationTexts, TheMessagesAreStringResourcesUnderTheirNumbers) {
  // The prompts end in a line break because the name of the key or configuration is appended
  // directly: number 28 and "Conf" give the question seen when an existing configuration is saved
  // again. The texts are compared letter for letter, their spelling included.
  const struct {
    UINT id;
    const char* text;
  } strings[] = {{27, "No name spezified."},
                 {28, "Overwrite this Configuration :\n"},
                 {29, "Error during delete key :\n"},
                 {30, "Error during create key :\n"},
                 {33, "Configuration to load must exist :\n"}};
  for (const auto& s : strings) EXPECT_EQ(KqvLoadString(s.id).str(), s.text) << s.id;
}

}  // namespace
}  // namespace kqv::testing
