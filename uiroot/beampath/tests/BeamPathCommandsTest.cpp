// The beam-path commands as the program's controls drive them: the root
// created by ProgID on the forwarding host over the real servers and the
// simulated instrument, its groups registered with the program's own
// command distributor, every command reached by name through it, with the
// message pump running.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "automation/core/ModeNames.h"
#include "automation/host/tests/CountedForwarder.h"
#include "automation/testing/NotImplementedMembers.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraFilterSets.h"
#include "platform/com/DispatchCall.h"
#include "uiroot/framework/LateCall.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "platform/base/KeptLibraries.h"
#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/testing/TestCommandDistributor.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

// The host's constants with no limit of active channels per track.
class NoChannelLimitDefaults : public IDispatchImpl<IKqvConstants> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKQVCONSTANTS_MEMBERS)
};
// A COM object built on the ATL root, so it must be made through CComObject, which supplies the
// IUnknown methods. It overrides the one constant that the passes test needs to control.
class NoChannelLimit : public CComObjectRootEx<CComSingleThreadModel>, public NoChannelLimitDefaults {
 public:
  BEGIN_COM_MAP(NoChannelLimit)
  COM_INTERFACE_ENTRY(IKqvConstants)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(get_MaxActiveChannelsPerTrack)(LONG* value) override {
    *value = 0;
    return S_OK;
  }
};

// A client that logs every notice it gets, by command name, in order.
class NoticeLog final : public IYrelCommandClient {
 public:
  // The distributor is kept as a plain pointer without a reference, so it must outlive the log.
  // Tests with a distributor of their own end the log's scope before they release it.
  explicit NoticeLog(IYrelCommandDistributor* distributor) : distributor_(distributor) {}
  // The log lives on the stack and its AddRef counts nothing, so a registration left behind would
  // point at a dead object. Each handle that Bind stored is therefore given back here.
  ~NoticeLog() {
    for (const auto& [handle, name] : names_) distributor_->UnregisterCommandClient(handle, this);
  }
  // A name the distributor refuses is skipped without a word, and its notices then never appear in
  // the log. The handle is the only thing a notice carries, so the map is what turns it back into
  // a name.
  void Bind(const std::string& name) {
    LONG handle = 0;
    CComBSTR text(name.c_str());
    if (SUCCEEDED(distributor_->RegisterCommandClient(text, this, &handle))) names_[handle] = name;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // The swap empties the log as it hands it over, so each call gives just the notices since the
    // one before. Calling it and dropping the result clears the log ahead of a step.
    out.swap(log_);
    return out;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IYrelCommandClient) {
      *out = this;
      // No AddRef goes with the pointer handed out: the object's life is that of its scope, and
      // both counting methods answer a fixed 1.
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor*) override { return S_OK; }
  STDMETHOD(OnCommandChanged)(LONG handle) override {
    // The text form "changed " plus name must match what Append builds, since the tests compare
    // whole logs as strings. A handle missing from the map would log an empty name instead of
    // failing.
    log_.push_back("changed " + names_[handle]);
    return S_OK;
  }
  STDMETHOD(OnCommandListChanged)(LONG handle) override {
    // A list notice has a prefix of its own because the tests tell the two kinds apart: the
    // AotfAcquire property, for one, must give list notices for the track lists and no changed
    // notices.
    log_.push_back("list " + names_[handle]);
    return S_OK;
  }

 private:
  IYrelCommandDistributor* distributor_;
  std::map<LONG, std::string> names_;
  std::vector<std::string> log_;
};

// The command sets change notices name, in their order.
std::vector<std::string> Names(const std::string& prefix, std::initializer_list<const char*> shorts) {
  std::vector<std::string> out;
  for (const char* s : shorts) out.push_back(prefix + s);
  return out;
}
// Both ends are included, so Numbered(p, 1, 8) gives eight names, from p1 to p8.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> out;
  for (int k = first; k <= last; ++k) out.push_back(prefix + std::to_string(k));
  return out;
}
// Adds to the log rather than replacing it, so a long expected sequence is put together from sets
// in the order in which the notices must come.
void Append(std::vector<std::string>& log, const char* kind, const std::vector<std::string>& names) {
  for (const std::string& name : names) log.push_back(std::string(kind) + " " + name);
}
const std::string B = "BeamPath.";
// The order inside this set, as in the ones below, is part of what is tested: logs are compared as
// vectors, so the same names in another order fail.
std::vector<std::string> Modes() {
  return Names(B + "Mode.", {"LambdaTrack", "ChannelTrack", "UnmixingTrack", "MultiTrack", "SingleTrack"});
}
std::vector<std::string> Frames() {
  return Names(B + "Mode.", {"MultiTrackFrame", "ChannelRecordingFrame", "LambdaRecordingFrame"});
}
std::vector<std::string> RatioSources() {
  return Names(B + "Track.Ratio.", {"Source1R1", "Source2R1", "Source1R2", "Source2R2"});
}
std::vector<std::string> TrackLists() { return Names(B + "Track.", {"Name", "Channels", "LaserLines"}); }
std::vector<std::string> Switches() { return Names(B + "Track.Switch.", {"Line", "Frame", "FrameFast"}); }
std::vector<std::string> DetectionModes() { return Names(B + "Track.Mode.", {"Standart", "Advanced", "NDD", "Camera"}); }
std::vector<std::string> TrackEditing() { return Names(B + "Track.", {"AddNew", "Remove", "MoveUp", "MoveDown"}); }
std::vector<std::string> EmissionFilters() {
  return Names(B + "EmissionFilter.", {"Ch1", "Ch2", "Ch3", "Ch4", "ChM1", "ChM2", "ChD", "ChNDD2", "ChNDD3", "ChNDD4"});
}
// This is the order of the full refresh. The BeamFilter event names the same seven with FW1 last,
// which is why that test spells out its own sequence.
std::vector<std::string> BeamSplitters() {
  return Names(B + "BeamSplitter.", {"HT", "NT1", "NT2", "NT3", "FW1", "NDDNT1", "NDDNT2"});
}
std::vector<std::string> Channels() {
  std::vector<std::string> out = Numbered(B + "DataChannel.ChZOV", 1, 8);
  for (const auto& n : Names(B + "DataChannel.", {"Ch1", "Ch2", "Ch3", "Ch4", "ChM", "ChD", "ChNDD2", "ChNDD3",
                                                  "ChNDD4", "TV", "TVColor", "ChR1", "ChR2"}))
    out.push_back(n);
  for (const auto& n : Numbered(B + "DataChannel.ChRSPI", 1, 8)) out.push_back(n);
  return out;
}
// The same channels as in Channels() without TV and TVColor, which have no acquire command in this
// set: 27 names against 29.
std::vector<std::string> Acquire() {
  const std::string a = B + "DataChannelAcquire.";
  std::vector<std::string> out = Numbered(a + "ChZOV", 1, 8);
  for (const auto& n : Names(a, {"Ch1", "Ch2", "Ch3", "Ch4", "ChM", "ChD", "ChNDD2", "ChNDD3", "ChNDD4", "ChR1", "ChR2"}))
    out.push_back(n);
  for (const auto& n : Numbered(a + "ChRSPI", 1, 8)) out.push_back(n);
  return out;
}
// The unnumbered name follows the eight numbered ones, first for the start and then for the end of
// the range. With the two centre wavelengths that makes 20 names.
std::vector<std::string> SpectralRanges() {
  std::vector<std::string> out = Numbered(B + "DataChannel.WavelengthStart.ChZOV", 1, 8);
  out.push_back(B + "DataChannel.WavelengthStart.ChZOV");
  for (const auto& n : Numbered(B + "DataChannel.WavelengthEnd.ChZOV", 1, 8)) out.push_back(n);
  out.push_back(B + "DataChannel.WavelengthEnd.ChZOV");
  out.push_back(B + "Track.CenterWavelength");
  out.push_back(B + "Track.CenterWavelengthSpectra");
  return out;
}
std::vector<std::string> Colours() {
  std::vector<std::string> out = Numbered(B + "DataChannel.Color.ChZOV", 1, 8);
  for (const auto& n : Numbered(B + "DataChannel.Color.ChRSPI", 1, 8)) out.push_back(n);
  return out;
}
std::vector<std::string> Microscope() {
  return Names(B + "Track.", {"FielStop", "CondensorAperture", "FrontLensSwitch", "CondensorFilter",
                              "TransmissionFilter", "ReflectionLamp.Excitation", "TransmissionLamp.Excitation",
                              "ReflectionLamp.On", "TransmissionLamp.On", "TubeLens"});
}
// Eighteen notices that both the Dsp1 event and ScanControl 1200 must give: the commands a running
// scan locks or frees. The recording's load and save command comes before the track editing, the
// track's after it.
std::vector<std::string> ScanState() {
  std::vector<std::string> out;
  Append(out, "changed", Modes());
  Append(out, "changed", {B + "Recording.LoadSave"});
  Append(out, "changed", TrackEditing());
  Append(out, "changed", {B + "Track.LoadSave"});
  Append(out, "changed", Switches());
  Append(out, "changed", DetectionModes());
  return out;
}

// Where two notice logs part (the test's own print stops after 32 entries).
std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  // After the loop i is the first index at which the logs differ, or the length of the shorter
  // one. For got {a, b} and want {a, c} the text starts with "; 2 notices, 2 expected; from 1:".
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  // Both logs must be used up, not just one: if got is merely the beginning of want, the message
  // shows "(none)" on its side.
  if (i == got.size() && i == want.size()) return "";
  return "; " + std::to_string(got.size()) + " notices, " + std::to_string(want.size()) + " expected; from " +
         std::to_string(i) + ": \"" + (i < got.size() ? got[i] : "(none)") + "\" where \"" +
         (i < want.size() ? want[i] : "(none)") + "\" was expected";
}

// Pumps until the instrument's own news after the set-up (the stand's
// first state, told as event 1020) has stopped for a second, so that none
// of it lands in a step's notices.
void Settle(NoticeLog& log) {
  using clock = std::chrono::steady_clock;
  // An upper bound, because an instrument that keeps sending news would otherwise hold the loop
  // for good.
  const auto end = clock::now() + std::chrono::seconds(30);
  auto quietSince = clock::now();
  while (clock::now() - quietSince < std::chrono::seconds(1)) {
    // A fatal assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_LT(clock::now(), end) << "the instrument's events did not end in 30 s";
    Pump();
    // Any notice starts the quiet second again. Taking the log here also means that it is empty
    // when the loop ends.
    if (!log.Take().empty()) quietSince = clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Every beam-path command name the sets above name.
std::vector<std::string> AllNames() {
  // Leaves out the two LoadSave commands and the spectral step and passes commands. A log bound to
  // these names does not show notices for those four.
  std::vector<std::string> all;
  for (auto set : {Modes(), Frames(), RatioSources(), TrackLists(), Switches(), DetectionModes(), TrackEditing(),
                   EmissionFilters(), BeamSplitters(), Channels(), Acquire(), SpectralRanges(), Colours(), Microscope()})
    all.insert(all.end(), set.begin(), set.end());
  for (const char* more : {"Track.DyeSpectra", "DataChannel.DyeSpectra", "Track.Ratio.Enable", "Track.Ratio.Frame"})
    all.push_back(B + more);
  return all;
}
class BeamPathOnTheInstrument : public HostedInstrument {
 protected:
  void SetUp() override {
    HostedInstrument::SetUp();
    // A fatal assertion in the base set-up returns only from the base. Without this check the next
    // step would run on a host that may not be there.
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(SetUpRecording(false));
  }
  // One acquiring track with one channel and its laser line, then the
  // recording's ratio track; the group follows the host's data change.
  // With `spectral` the first track also has the spectral channel 1 ("ChS1")
  // and the spectral group's channel ("ChS").
  void SetUpRecording(bool spectral) {
    namespace road = yrel::session::testing;
    CComPtr<IDispatch> session;
    ASSERT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    ASSERT_TRUE(settings);
    CComPtr<IDispatch> trackList = road::CallObject(settings, road::recording::kTracks);
    // Starting from no tracks lets a test call this a second time: the spectral tests do so with
    // true after SetUp has already built the plain recording.
    ASSERT_TRUE(road::EmptyCollection(trackList));
    for (int k = 0; k < 2; ++k) {
      CComPtr<IDispatch> track = road::CallObject(trackList, road::collection::kAddNew);
      ASSERT_TRUE(track);
      ASSERT_EQ(road::Put(track, road::track::kName, k == 0 ? "Track1" : "Ratio"), S_OK);
      // The data server counts multiplex orders from 1, the host from 0.
      ASSERT_EQ(road::Put(track, road::track::kMultiplexOrder, LONG(k + 1)), S_OK);
      ASSERT_EQ(road::Put(track, road::track::kSamplingNumber, LONG(1)), S_OK);
      // The flag travels as a 16-bit value, with -1 as COM's true. Only the first track acquires,
      // so the recording starts out in single-track mode.
      ASSERT_EQ(road::Put(track, road::track::kAcquire, SHORT(k == 0 ? -1 : 0)), S_OK);
      // The ratio track gets its name, order, sampling number and acquire flag but no detector,
      // laser or data channel. The tests rely on it having no channels until they add one.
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
      // Without the spectral part the first track is complete here, and the loop goes on to the
      // ratio track.
      if (!spectral) continue;
      CComPtr<IDispatch> detection =
          road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(detection, road::detection::kName, "ChS1"), S_OK);
      ASSERT_EQ(road::Put(detection, road::detection::kAcquire, true), S_OK);
      CComPtr<IDispatch> data =
          road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(data, road::data::kName, "ChS1"), S_OK);
      // The spectra source test reads this very colour back through GetColor, so the two must
      // change together.
      ASSERT_EQ(road::Put(data, road::data::kColorRef, LONG(0x00FF00)), S_OK);
      ASSERT_EQ(road::Put(data, road::data::kAcquire, true), S_OK);
      CComPtr<IDispatch> group =
          road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
      // The group channel gets a name only and is not told to acquire. The passes test finds it by
      // channel number 9 and sets its channel count there.
      ASSERT_EQ(road::Put(group, road::detection::kName, "ChS"), S_OK);
    }
    ASSERT_EQ(road::Put(settings, road::recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kSamplesPerLine, LONG(256)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kLinesPerPlane, LONG(256)), S_OK);
    // Track() takes the host's order, which starts at 0, so 1 is the second track made above, the
    // one named "Ratio".
    CComPtr<IDarvoTrack> ratio = Track(1);
    ASSERT_TRUE(ratio);
    ASSERT_EQ(ratio->put_IsRatioTrack(VARIANT_TRUE), S_OK);
    // This comes last because the group reads the recording when it hears of the change. Told
    // earlier, it would see a track not yet marked as the ratio track.
    DataChanged();
  }
  // The dye database commands are counted too, since the same group serves them. A log bound to
  // this list therefore also catches any dye database notice that an event should not give.
  std::vector<std::string> ServedBeamPathNames() {
    // The laser-line group serves the "BeamPath.Laserlines." rows beside this group.
    return ServedNames({"BeamPath.", "DyeDatabase."}, "BeamPath.Laserlines.");
  }
};

TEST_F(BeamPathOnTheInstrument, ASingleTrackRecordingShowsItsTrackChannelsAndModes) {
  // An exact count, so a command added to or dropped from the group shows here even if no other
  // test names it.
  EXPECT_EQ(ServedBeamPathNames().size(), 180u);
  struct Case {
    const char* name;
    bool visible, checked;
  };
  // Visible and checked are separate answers: "BeamPath.Track.LoadSave" is shown but not checked,
  // while the channel recording frame is both.
  const Case states[] = {
      {"BeamPath.Mode.MultiTrackFrame", false, false},      {"BeamPath.Mode.ChannelRecordingFrame", true, true},
      {"BeamPath.Mode.LambdaRecordingFrame", false, false}, {"BeamPath.Track.LoadSave", true, false},
      {"BeamPath.Recording.LoadSave", false, false},        {"BeamPath.Track.Mode.Standart", false, false},
      {"BeamPath.Track.Ratio.Frame", false, false},         {"BeamPath.DataChannel.ChR1", false, false},
  };
  for (const Case& c : states) {
    EXPECT_EQ(Visible(c.name), c.visible) << c.name;
    EXPECT_EQ(Checked(c.name), c.checked) << c.name;
  }
  // Two modes are checked at once because they answer different questions: how many tracks are
  // scanned, and whether the recording is by channels, by lambda or by unmixing.
  for (const char* name : {"BeamPath.Mode.SingleTrack", "BeamPath.Mode.ChannelTrack"}) EXPECT_TRUE(Checked(name)) << name;
  for (const char* name : {"BeamPath.Mode.MultiTrack", "BeamPath.Mode.LambdaTrack", "BeamPath.Mode.UnmixingTrack"})
    EXPECT_FALSE(Checked(name)) << name;
  // The recording holds two tracks but the list shows one, as the ratio track is not among the
  // normal tracks.
  EXPECT_EQ(List("BeamPath.Track.Name"), std::vector<std::string>{"Track1"});
  EXPECT_EQ(List("BeamPath.Track.Channels"), std::vector<std::string>{"Ch1"});
  EXPECT_EQ(List("BeamPath.Track.LaserLines"), std::vector<std::string>{"488"});
  EXPECT_EQ(TextOf("BeamPath.Track.Name"), "Track1");
  // The text of this command is the current track's name and its number is that track's order from
  // 0.
  EXPECT_EQ(LongOf("BeamPath.Track.Name"), 0);
  // With a single normal track there is nowhere to move it, and the last one may not be removed.
  for (const char* name : {"BeamPath.Track.Remove", "BeamPath.Track.MoveUp", "BeamPath.Track.MoveDown"})
    EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("BeamPath.Track.AddNew"));
  // The track's one channel: its data channel command shows it, its acquire command is checked.
  EXPECT_TRUE(Visible("BeamPath.DataChannel.Ch1"));
  EXPECT_EQ(TextOf("BeamPath.DataChannel.Ch1"), "Ch1");
  EXPECT_TRUE(Checked("BeamPath.DataChannelAcquire.Ch1"));
  EXPECT_FALSE(Visible("BeamPath.DataChannel.Ch2"));
  EXPECT_FALSE(Visible("BeamPath.DataChannelAcquire.Ch2"));
  // The ratio track has no channel: ratio sources have nothing to switch on.
  EXPECT_FALSE(Checked("BeamPath.Track.Ratio.Enable"));
  EXPECT_EQ(LongOf("BeamPath.DataChannel.NumberOfPasses.ChZOV"), 0);
}

TEST_F(BeamPathOnTheInstrument, TracksAreAddedMovedAndRemovedAndTheModesSwitchTheirAcquisition) {
  // Checking the count first makes the later numbers meaningful: the add below takes it from 1 to
  // 2 and the removal at the end brings it back to 1.
  ASSERT_EQ(NormalTracks(), 1);
  ASSERT_EQ(Execute("BeamPath.Track.AddNew"), S_OK);
  ASSERT_EQ(NormalTracks(), 2);
  const std::vector<std::string> names = List("BeamPath.Track.Name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Track1");
  EXPECT_EQ(LongOf("BeamPath.Track.Name"), 1) << "the new track is current";
  // The new track has order 1, the last place a normal track can take, so it may go up but not
  // down.
  EXPECT_TRUE(Enabled("BeamPath.Track.MoveUp"));
  EXPECT_FALSE(Enabled("BeamPath.Track.MoveDown"));
  EXPECT_TRUE(Enabled("BeamPath.Track.Remove"));

  // Multi track: every normal track acquires.
  ASSERT_EQ(Execute("BeamPath.Mode.MultiTrack"), S_OK);
  EXPECT_TRUE(Checked("BeamPath.Mode.MultiTrack"));
  EXPECT_TRUE(Visible("BeamPath.Mode.MultiTrackFrame"));
  // Single track: only the current track acquires.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("BeamPath.Track.Name"), 0), S_OK);
  EXPECT_EQ(LongOf("BeamPath.Track.Name"), 0);
  ASSERT_EQ(Execute("BeamPath.Mode.SingleTrack"), S_OK);
  EXPECT_TRUE(Checked("BeamPath.Mode.SingleTrack"));
  EXPECT_TRUE(Acquires(0));
  EXPECT_FALSE(Acquires(1));
  // The channel mode switches on the tracks the list marks as acquiring and
  // takes the multi-track mode for more than one normal track.
  ASSERT_EQ(Execute("BeamPath.Mode.ChannelTrack"), S_OK);
  EXPECT_TRUE(Checked("BeamPath.Mode.MultiTrack"));
  EXPECT_FALSE(Acquires(1));
  // A data change detects the mode the tracks give.
  CComPtr<IDarvoTrack> second = Track(1);
  // The flag is written straight to the track, past the group's commands. The mode checked after
  // DataChanged must therefore come from reading the tracks, not from a command that set it.
  ASSERT_EQ(second->put_Acquire(VARIANT_TRUE), S_OK);
  DataChanged();
  EXPECT_TRUE(Checked("BeamPath.Mode.MultiTrack"));

  // Moving down exchanges the orders; the moved track stays current.
  ASSERT_EQ(Execute("BeamPath.Track.MoveDown"), S_OK);
  // Track1 goes from order 0 to order 1 and stays selected. It is now the last normal track, so a
  // second move would have to pass the ratio track at order 2 and is refused.
  EXPECT_EQ(LongOf("BeamPath.Track.Name"), 1);
  EXPECT_EQ(List("BeamPath.Track.Name")[1], "Track1");
  EXPECT_EQ(Execute("BeamPath.Track.MoveDown"), E_FAIL) << "the ratio track stays last";
  CComPtr<IDarvoTrack> ratio = Track(2);
  VARIANT_BOOL isRatio = VARIANT_FALSE;
  ASSERT_TRUE(ratio);
  ASSERT_EQ(ratio->get_IsRatioTrack(&isRatio), S_OK);
  EXPECT_TRUE(isRatio);
  // The current track, Track1 at order 1, is the one removed. The track left has order 0 and takes
  // over as current.
  ASSERT_EQ(Execute("BeamPath.Track.Remove"), S_OK);
  EXPECT_EQ(NormalTracks(), 1);
  EXPECT_EQ(LongOf("BeamPath.Track.Name"), 0) << "order 0 becomes current";
  EXPECT_FALSE(Enabled("BeamPath.Track.Remove"));
}

// The shown mode says what a scan takes: once a second track acquires, by
// being added or by its mark in the track list, it is multi track.
TEST_F(BeamPathOnTheInstrument, ASecondAcquiringTrackShowsTheMultiTrackMode) {
  ASSERT_TRUE(Checked("BeamPath.Mode.SingleTrack"));
  ASSERT_EQ(Execute("BeamPath.Track.AddNew"), S_OK);
  ASSERT_EQ(NormalTracks(), 2);
  ASSERT_TRUE(Acquires(0));
  // The two sides are compared with each other instead of with a fixed value, so the check holds
  // whether or not an added track acquires from the start: the shown mode must agree with the
  // tracks either way.
  EXPECT_EQ(Checked("BeamPath.Mode.MultiTrack"), Acquires(1)) << "as added";
  EXPECT_NE(Checked("BeamPath.Mode.SingleTrack"), Acquires(1)) << "as added";
  // The list's mark of the current (new) track: off, then on again.
  for (LONG mark : {0, 1}) ASSERT_EQ(distributor.SetLongValue(Handle("BeamPath.Track.Name"), mark), S_OK);
  ASSERT_TRUE(Acquires(0));
  ASSERT_TRUE(Acquires(1));
  EXPECT_TRUE(Checked("BeamPath.Mode.MultiTrack"));
  EXPECT_FALSE(Checked("BeamPath.Mode.SingleTrack"));
  // Single track again leaves the current track alone acquiring and shows it so.
  ASSERT_EQ(Execute("BeamPath.Mode.SingleTrack"), S_OK);
  EXPECT_TRUE(Checked("BeamPath.Mode.SingleTrack"));
  // Unequal flags mean that exactly one of the two tracks acquires, without saying which one.
  EXPECT_NE(Acquires(0), Acquires(1));
}

TEST_F(BeamPathOnTheInstrument, WhileAScanRunsTheModeAndTrackCommandsAreDisabled) {
  const std::vector<std::string> locked = {
      "BeamPath.Mode.SingleTrack", "BeamPath.Mode.MultiTrack", "BeamPath.Track.AddNew", "BeamPath.Track.Mode.Advanced"};
  // The commands must be enabled before the scan. Otherwise finding them disabled later would
  // prove nothing about the lock.
  for (const std::string& name : locked) EXPECT_TRUE(Enabled(name)) << name;
  CComPtr<IDarvoRecordingDoc> document;
  ASSERT_EQ(kqv->StartContinuousScan(&document), S_OK);
  // The start call returns a document, but the scan state is waited for separately with the
  // message pump running, and the event below is sent only once the scan is on.
  ASSERT_TRUE(PumpUntil([&] { return Scanning(); }, 20000));
  // The host's scan-start event tells the group, which names the commands the scan locks.
  VARIANT start;
  VariantInit(&start);
  // The event carries an empty variant, so what the group goes by is the event number, the object
  // name and the property number.
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "ScanControl", 1200, start), S_OK);
  Pump();
  for (const std::string& name : locked) EXPECT_FALSE(Enabled(name)) << name;
  // The lock covers mode and track commands. Acquire commands of channels must stay usable, and
  // the lists must still answer, while the scan runs.
  EXPECT_TRUE(Enabled("BeamPath.DataChannelAcquire.Ch1")) << "channel commands stay enabled";
  EXPECT_TRUE(Checked("BeamPath.DataChannelAcquire.Ch1"));
  EXPECT_EQ(List("BeamPath.Track.Channels"), std::vector<std::string>{"Ch1"});
  scan->StopScan();
  // Stopping takes effect later, too. Were the next event sent while the scan still ran, the group
  // would find it running and keep the commands disabled.
  ASSERT_TRUE(PumpUntil([&] { return !Scanning(); }, 20000));
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(8, "Dsp1", 1, start), S_OK);
  Pump();
  EXPECT_TRUE(Enabled("BeamPath.Mode.SingleTrack"));
}

TEST_F(BeamPathOnTheInstrument, EventsNameTheCommandsTheyChangeInTheirOrder) {
  NoticeLog log(&distributor);
  // The log listens to all the served names rather than just the expected ones, so a notice too
  // many fails the comparison as surely as one too few.
  for (const std::string& name : ServedBeamPathNames()) log.Bind(name);
  // The set-up's late news would otherwise land in the first step's log and break an exact
  // comparison.
  ASSERT_NO_FATAL_FAILURE(Settle(log));
  VARIANT none;
  VariantInit(&none);

  // A data change: the full refresh, then the microscope commands.
  std::vector<std::string> full;
  Append(full, "changed", Modes());
  Append(full, "changed", Frames());
  // The ratio sources get list notices only, while the track lists further down get both kinds:
  // three list notices in a row and then three changed ones, not in pairs.
  Append(full, "list", RatioSources());
  Append(full, "changed", {B + "Track.Ratio.Enable", B + "Track.Ratio.Frame"});
  Append(full, "list", TrackLists());
  Append(full, "changed", TrackLists());
  Append(full, "changed", Switches());
  Append(full, "changed", DetectionModes());
  Append(full, "changed", TrackEditing());
  Append(full, "changed", EmissionFilters());
  Append(full, "changed", BeamSplitters());
  Append(full, "changed", Channels());
  Append(full, "changed", Acquire());
  Append(full, "changed", SpectralRanges());
  Append(full, "changed", Colours());
  Append(full, "changed", {B + "DataChannel.WavelengthStep.ChZOV", B + "DataChannel.NumberOfPasses.ChZOV",
                           B + "Track.DyeSpectra", B + "DataChannel.DyeSpectra", B + "Track.LoadSave",
                           B + "Recording.LoadSave"});
  Append(full, "changed", Microscope());
  // Three different event numbers must lead to the same full refresh, so one expected log serves
  // them all.
  for (LONG event : {1002L, 5L, 1004L}) {
    // Drops whatever came in since the last comparison, so that the log taken after the pump
    // belongs to this event alone.
    log.Take();
    ASSERT_EQ(FakeAutomationHost::FireEvent(event, none), S_OK);
    // The notices are read only after pending messages have been handled, since the event reaches
    // the group through the message pump.
    Pump();
    const std::vector<std::string> got = log.Take();
    // The message carries the first place where the logs part, because this log is far longer than
    // the 32 entries that a failure prints.
    EXPECT_EQ(got, full) << event << FirstDifference(got, full);
  }
  // The stand's state: only the microscope commands.
  std::vector<std::string> microscope;
  // The microscope commands also close the full refresh. Here they must come alone: ten notices
  // and nothing before them.
  Append(microscope, "changed", Microscope());
  ASSERT_EQ(FakeAutomationHost::FireEvent(1020, none), S_OK);
  Pump();
  EXPECT_EQ(log.Take(), microscope);

  struct PropertyCase {
    LONG event;
    const char* object;
    LONG property;
    std::vector<std::string> expected;
  };
  // The list is renewed before its value is announced. The case for this wheel passes the object
  // as "fw1" in lower case and must still reach the FW1 command.
  std::vector<std::string> fw1 = {"list " + B + "BeamSplitter.FW1", "changed " + B + "BeamSplitter.FW1"};
  std::vector<std::string> splitters;
  // Written out by hand because FW1 comes last here, after the two NDD splitters, unlike in
  // BeamSplitters().
  Append(splitters, "changed", Names(B + "BeamSplitter.", {"HT", "NT1", "NT2", "NT3", "NDDNT1", "NDDNT2", "FW1"}));
  std::vector<std::string> filters;
  Append(filters, "changed", EmissionFilters());
  std::vector<std::string> switches;
  Append(switches, "changed", Switches());
  std::vector<std::string> aotf;
  Append(aotf, "list", TrackLists());
  std::vector<std::string> dyes = {"changed " + B + "Track.DyeSpectra", "changed " + B + "DataChannel.DyeSpectra"};
  // The rows with an empty log matter as much as the others. ScanControl 1200 gives 18 notices and
  // 1201 none, Dye 2 gives two and Dye 3 none, and "FW2" or "Unrelated" give none, so object name
  // and property number both have to match.
  const PropertyCase cases[] = {
      {1, "fw1", 1, fw1},
      {1, "FW2", 1, {}},
      {8, "Dsp1", 1, ScanState()},
      {33, "ScanControl", 1200, ScanState()},
      {33, "ScanControl", 1201, {}},
      {33, "DetectionFilter", 1, filters},
      {33, "BeamFilter", 1, splitters},
      {33, "MultiplexType", 1, switches},
      {33, "AotfAcquire", 1, aotf},
      {33, "Dye", 2, dyes},
      {33, "Dye", 3, {}},
      {33, "Unrelated", 1, {}},
  };
  for (const PropertyCase& c : cases) {
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(c.event, c.object, c.property, none), S_OK);
    Pump();
    // Take also clears the log for the next row, so the rows do not depend on one another's
    // notices.
    EXPECT_EQ(log.Take(), c.expected) << c.event << " " << c.object << " " << c.property;
  }
}

TEST_F(BeamPathOnTheInstrument, DetectionModesAreSetAndShown) {
  ASSERT_EQ(Execute("BeamPath.Track.Mode.Advanced"), S_OK);
  EXPECT_TRUE(Checked("BeamPath.Track.Mode.Advanced"));
  EXPECT_FALSE(Checked("BeamPath.Track.Mode.Standart"));
  // The mode is read from the track itself as well as from the command, so a command that only
  // showed itself as checked would not pass.
  CComPtr<IDarvoTrack> track = Track(0);
  LONG mode = 0;
  VARIANT_BOOL read = VARIANT_FALSE;
  // The call has two answers: the mode, and whether there was a mode to read at all. The test
  // after this one covers a track where the second is false.
  ASSERT_EQ(track->GetDetectionMode(&mode, &read), S_OK);
  EXPECT_EQ(mode, 2) << "the track holds the advanced mode";
}

// A track with no channel acquired has no detection mode to tell: no
// detection-mode command touches it, and none switches a channel on.
TEST_F(BeamPathOnTheInstrument, ADetectionModeCommandLeavesATrackWithoutAModeAlone) {
  CComPtr<IDarvoTrack> track = Track(0);
  SHORT found = 0;
  CComPtr<IDarvoDetectionChannel> ch1;
  ASSERT_EQ(track->DetectionChannelObjectByName(CComBSTR(u"Ch1"), &found, &ch1), S_OK);
  ASSERT_TRUE(ch1);
  // Ch1 is the one detection channel of this recording, so switching it off leaves the track with
  // none that acquires.
  ASSERT_EQ(ch1->put_Acquire(VARIANT_FALSE), S_OK);
  LONG mode = 0;
  VARIANT_BOOL told = VARIANT_TRUE;
  ASSERT_EQ(track->GetDetectionMode(&mode, &told), S_OK);
  // This is the ground of the test: if the track still told a mode here, the refusals below would
  // mean something else.
  ASSERT_FALSE(told);
  // All four mode commands are tried in turn on the same track. The channel and the mode are
  // checked after each one, so a failure names the command that touched the track.
  for (const std::string& name : DetectionModes()) {
    EXPECT_EQ(Execute(name), E_FAIL) << name;
    // Starts as true so that a false must have come from the call; the flag for the mode is set
    // back to true below for the same reason.
    VARIANT_BOOL acquire = VARIANT_TRUE;
    ASSERT_EQ(ch1->get_Acquire(&acquire), S_OK);
    EXPECT_FALSE(acquire) << name << " switched Ch1 on";
    told = VARIANT_TRUE;
    ASSERT_EQ(track->GetDetectionMode(&mode, &told), S_OK);
    EXPECT_FALSE(told) << name << " gave the track mode " << mode;
  }
}

// The host's tools, whose fast track switch can be written but not read.
class SwitchUnreadable : public kqv::testing::CountedForwarder {
 public:
  using CountedForwarder::CountedForwarder;
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    DISPID fast = DISPID_UNKNOWN;
    // The id is looked up by name on the real object at each call, so nothing here depends on its
    // number. Only a read of this one property fails; a write to it, and calls to other members,
    // go through to the real tools.
    if (SUCCEEDED(yrel::com::DispatchIdOfName(inner_, u"FastTrackSwitch", &fast)) && id == fast &&
        (flags & DISPATCH_PROPERTYGET))
      return E_FAIL;
    return inner_->Invoke(id, r, l, flags, p, v, e, a);
  }
};
// Answers false both for a switch that is off and for one that can't be read. The test therefore
// passes it the real tools and not the unreadable wrapper.
bool FastSwitch(IDispatch* tools) {
  CComVariant result;
  bool on = false;
  return SUCCEEDED(frontis::LateCall(tools, u"FastTrackSwitch", DISPATCH_PROPERTYGET, {}, &result)) &&
         frontis::ResultBool(result, on) && on;
}
// Writes through the same late-bound call that reads the switch, so the test needs nothing but the
// tools' dispatch interface.
HRESULT SetFastSwitch(IDispatch* tools, bool on) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  return frontis::LateCall(tools, u"FastTrackSwitch", DISPATCH_PROPERTYPUT, {value}, nullptr);
}

// "Frame" switching writes the slow switch and the frame type without
// asking for the switch first; "Line" and "Fast Frame" need its state.
TEST_F(BeamPathOnTheInstrument, FrameSwitchingWritesTheSwitchWithoutReadingIt) {
  CComPtr<IDispatch> tools, options;
  CComPtr<IKqvInfo> info;
  CComPtr<IKqvConstants> constants;
  ASSERT_EQ(kqv->Tools(&tools), S_OK);
  ASSERT_EQ(kqv->Info(&info), S_OK);
  ASSERT_EQ(kqv->Constants(&constants), S_OK);
  // The result is not asserted, so the options may stay null. They are handed to the group as they
  // are.
  kqv->Options(&options);
  CComPtr<IDarvoTrack> track = Track(0);
  frontis::CCommandGroupList store;
  CComObject<frontis::CBeamPathGroup>* group = nullptr;
  ASSERT_EQ(CComObject<frontis::CBeamPathGroup>::CreateInstance(&group), S_OK);
  // An ATL object starts with a count of zero. This reference keeps the group alive until the
  // Release at the end of the test.
  group->AddRef();
  frontis::testing::CTestCommandDistributor* own = frontis::testing::CTestCommandDistributor::Create();
  ASSERT_EQ(group->SetCommandDistributor(own), S_OK);
  ASSERT_EQ(group->Attach(&store), S_OK);
  // The wrapper gets a reference of its own, apart from the one that the smart pointer gives back
  // when the test ends.
  tools.p->AddRef();
  IDispatch* unreadable = new SwitchUnreadable(tools.p);
  // Only the tools are swapped for the wrapper; the rest are the host's own objects. The test
  // keeps the real tools beside it to set the switch up and read it back.
  group->SetAutomationObjects(nullptr, kqv, nullptr, unreadable, info, constants, options);
  struct Case {
    LONG id;
    BOOL done;
    bool fast;   // the switch afterwards
    LONG type;   // the track's multiplex type afterwards
  };
  // Command 25 succeeds: the switch goes from fast to slow and the type from 0 to 1. Commands 24
  // and 26 fail at the unreadable switch and must leave both as they were, fast and 0.
  const Case cases[] = {{25, TRUE, false, 1}, {24, FALSE, true, 0}, {26, FALSE, true, 0}};
  for (const Case& c : cases) {
    // Both values are put back before each command. Otherwise the slow switch and type 1 left by
    // command 25 would still stand when 24 and 26 are checked.
    ASSERT_EQ(SetFastSwitch(tools, true), S_OK);
    ASSERT_EQ(track->put_MultiplexType(0), S_OK);
    EXPECT_EQ(group->ExecuteCommandById(c.id), c.done) << c.id;
    LONG type = -1;
    ASSERT_EQ(track->get_MultiplexType(&type), S_OK);
    EXPECT_EQ(FastSwitch(tools), c.fast) << c.id;
    EXPECT_EQ(type, c.type) << c.id;
  }
  // The switch belongs to the host's tools and not to this group, so it is left slow at the end.
  EXPECT_EQ(SetFastSwitch(tools, false), S_OK);
  // The group lets go of the distributor first, while both objects still exist, and only then are
  // the references given back.
  group->SetCommandDistributor(nullptr);
  group->Release();
  unreadable->Release();
  own->Release();
}

// The channel colour list: a chosen entry colours the current channel and
// is its selection; the list's own colour stays the grey of no colour.
TEST_F(BeamPathOnTheInstrument, TheChannelColourListColoursTheChannelAndKeepsItsFaceGrey) {
  // The colour list acts on the current channel, so Ch1 is chosen first.
  ASSERT_EQ(Execute("BeamPath.DataChannel.Ch1"), S_OK);
  const LONG colors = static_cast<LONG>(List("BeamPath.ChannelColors").size());
  // The loop picks the entries 2 and 1, so the list needs at least three.
  ASSERT_GE(colors, 3);
  CComPtr<IDarvoTrack> track = Track(0);
  SHORT found = 0;
  CComPtr<IDarvoDataChannel> ch1;
  ASSERT_EQ(track->DataChannelObjectByName(CComBSTR(u"Ch1"), &found, &ch1), S_OK);
  ASSERT_TRUE(ch1);
  // Two different entries are chosen one after the other, so a colour or selection left over from
  // the first choice can't pass for the second.
  for (LONG index : {2L, 1L}) {
    OLE_COLOR entry = 0;
    ASSERT_EQ(distributor.GetListColor(Handle("BeamPath.ChannelColors"), index, &entry), S_OK);
    ASSERT_NE(entry, 0u) << "a colour, so the channel keeps acquiring";
    ASSERT_EQ(distributor.ExecuteListSelection(Handle("BeamPath.ChannelColors"), index), S_OK);
    // Starts at a value that is no colour, so the comparison below depends on what the channel
    // really answers.
    LONG color = -1;
    ASSERT_EQ(ch1->get_ColorRef(&color), S_OK);
    EXPECT_EQ(static_cast<OLE_COLOR>(color), entry) << index;
    EXPECT_EQ(LongOf("BeamPath.ChannelColors"), index);
    OLE_COLOR face = 0;
    // GetColor asks for the face of the list itself, unlike GetListColor above, which asks for one
    // entry. It must stay 0xC0C0C0 whichever entry is chosen.
    EXPECT_EQ(distributor.GetColor(Handle("BeamPath.ChannelColors"), &face), S_OK);
    EXPECT_EQ(face, 0xC0C0C0u) << index;
  }
}

// A ratio channel switched on gets a colour and a ratio type when it has
// none; the sources it can take are listed.
TEST_F(BeamPathOnTheInstrument, ARatioChannelSwitchedOnTakesTheFirstSourceForTheOneItLacks) {
  CComPtr<IDarvoTrack> ratio = Track(1);
  ASSERT_TRUE(ratio);
  VARIANT_BOOL added = VARIANT_FALSE;
  // The channel is added straight to the track, so it has neither sources nor a ratio type yet.
  // The group learns of it through the data change that follows.
  ASSERT_EQ(ratio->DataChannelAddNew(CComBSTR(u"R1"), &added), S_OK);
  ASSERT_TRUE(added);
  DataChanged();
  // The advanced track's channel, then the first images.
  EXPECT_EQ(List("BeamPath.Track.Ratio.Source2R1"), (std::vector<std::string>{"Ch1-T1", "1st Images"}));
  // The first source offers the acquired channel alone, while the second also offers "1st Images".
  // "Ch1-T1" joins the channel name to the track's place counted from 1, whereas the track numbers
  // read below count from 0.
  EXPECT_EQ(List("BeamPath.Track.Ratio.Source1R1"), std::vector<std::string>{"Ch1-T1"});
  SHORT found = 0;
  CComPtr<IDarvoDataChannel> channel;
  ASSERT_EQ(ratio->DataChannelObjectByIndex(0, &found, &channel), S_OK);
  ASSERT_TRUE(channel);
  ASSERT_EQ(Execute("BeamPath.DataChannelAcquire.ChR1"), S_OK);
  // The address operator of CComPtr expects an empty pointer, so the old reference is dropped
  // before the channel is fetched again.
  channel.Release();
  ASSERT_EQ(ratio->DataChannelObjectByIndex(0, &found, &channel), S_OK);
  VARIANT_BOOL acquire = VARIANT_FALSE;
  ASSERT_EQ(channel->get_Acquire(&acquire), S_OK);
  EXPECT_TRUE(acquire);
  // Both start at 0, the values for no colour and no ratio type, so the 0xFFFFFF and the 1 below
  // must have been read from the channel.
  LONG color = 0, type = 0;
  ASSERT_EQ(channel->get_ColorRef(&color), S_OK);
  ASSERT_EQ(channel->get_RatioType(&type), S_OK);
  EXPECT_EQ(color, 0xFFFFFF) << "a channel without colour is shown white";
  EXPECT_EQ(type, 1) << "a channel without ratio type gets the first";
  // Both sources were blank: each takes the first source entry, "Ch1" of the first track.
  CComBSTR first, second;
  // The expected track is 0, so the start value has to be something else for the check to show
  // that the call wrote it.
  LONG track1 = -5, track2 = -5;
  ASSERT_EQ(channel->get_RatioChannel1(&first), S_OK);
  ASSERT_EQ(channel->get_RatioChannel2(&second), S_OK);
  ASSERT_EQ(channel->get_RatioTrack1(&track1), S_OK);
  ASSERT_EQ(channel->get_RatioTrack2(&track2), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(first), "Ch1");
  EXPECT_EQ(yrel::com::BstrToUtf8(second), "Ch1");
  EXPECT_EQ(track1, 0);
  EXPECT_EQ(track2, 0);
  EXPECT_EQ(LongOf("BeamPath.Track.Ratio.Source1R1"), 0) << "the list shows the source taken";
  EXPECT_TRUE(Checked("BeamPath.DataChannelAcquire.ChR1"));
}

// A group of the test's own on the host's objects, attached to a store of
// its own: shared value 1 from another group moves it once.
TEST_F(BeamPathOnTheInstrument, SharedValueOneFromAnotherGroupSelectsThatTrackOnceWithNoSecondRound) {
  // A second normal track is needed, since the shared value sent below selects order 1.
  ASSERT_EQ(Execute("BeamPath.Track.AddNew"), S_OK);
  ASSERT_EQ(NormalTracks(), 2);
  CComPtr<IDispatch> tools, options;
  CComPtr<IKqvInfo> info;
  CComPtr<IKqvConstants> constants;
  ASSERT_EQ(kqv->Tools(&tools), S_OK);
  ASSERT_EQ(kqv->Info(&info), S_OK);
  ASSERT_EQ(kqv->Constants(&constants), S_OK);
  kqv->Options(&options);
  frontis::CCommandGroupList store;
  CComObject<frontis::CBeamPathGroup>* group = nullptr;
  ASSERT_EQ(CComObject<frontis::CBeamPathGroup>::CreateInstance(&group), S_OK);
  group->AddRef();
  frontis::testing::CTestCommandDistributor* own = frontis::testing::CTestCommandDistributor::Create();
  ASSERT_EQ(group->SetCommandDistributor(own), S_OK);
  ASSERT_EQ(group->Attach(&store), S_OK);
  ASSERT_EQ(group->SetAutomationObjects(nullptr, kqv, nullptr, tools, info, constants, options), S_OK);
  // The group must start on track 0, or the shared value 1 would not be a change and no notices
  // would follow.
  EXPECT_EQ(group->GetCurrentTrackOrder(), 0);
  {
    // The log has a scope of its own so that it unregisters from the distributor before that is
    // released below.
    NoticeLog log(own);
    for (const std::string& name : AllNames()) log.Bind(name);
    // The track's own commands come first and the lists and move commands last. Track.DyeSpectra
    // stands in the sequence twice, once beside the data-channel spectra and once before the move
    // commands. The scan mode commands are not in it, as choosing a track changes no mode.
    std::vector<std::string> expected;
    Append(expected, "changed", DetectionModes());
    Append(expected, "changed", {B + "Mode.ChannelRecordingFrame", B + "Mode.LambdaRecordingFrame"});
    Append(expected, "changed", EmissionFilters());
    Append(expected, "changed", BeamSplitters());
    Append(expected, "changed", Channels());
    Append(expected, "changed", Acquire());
    Append(expected, "changed", SpectralRanges());
    Append(expected, "changed", Colours());
    Append(expected, "changed", {B + "Track.DyeSpectra", B + "DataChannel.DyeSpectra"});
    Append(expected, "changed", Microscope());
    Append(expected, "changed", TrackLists());
    Append(expected, "changed", {B + "Track.DyeSpectra", B + "Track.MoveUp", B + "Track.MoveDown"});
    // The first argument is the number of the shared value and the second is the track order,
    // which happen to be the same here.
    ASSERT_TRUE(store.SetSharedLong(1, 1));
    EXPECT_EQ(group->GetCurrentTrackOrder(), 1);
    EXPECT_EQ(log.Take(), expected);
    // The same value again must stay silent. If it were passed on each time, groups that follow
    // one another's selection could keep sending it round.
    ASSERT_TRUE(store.SetSharedLong(1, 1));
    EXPECT_TRUE(log.Take().empty()) << "the order already stored notifies nobody";
  }
  group->SetCommandDistributor(nullptr);
  group->Release();
  own->Release();
}

// The spectra display's source: an empty track dye list has no dyes, and
// the object asked for the data-channel dyes serves them to every holder.
TEST_F(BeamPathOnTheInstrument, TheDyeSpectraSourceServesTheListLastAskedFor) {
  CComPtr<IUnknown> first, second;
  ASSERT_EQ(distributor.GetInterface(Handle("BeamPath.Track.DyeSpectra"), &first), S_OK);
  // The distributor hands out a bare IUnknown. The source interface is asked for from it, as a
  // display would do.
  CComQIPtr<IDyeSpectraSource> source(first.p);
  ASSERT_TRUE(source);
  LONG count = -1;
  EXPECT_EQ(source->GetCount(&count), S_OK);
  // The track has a channel but no dye, so the list is empty. That still counts as a valid list:
  // the answer is S_OK with 0, not an error.
  EXPECT_EQ(count, 0);
  double points[4] = {};
  LONG color = 0;
  // Index 0 already lies outside an empty list, so the three calls that take an index refuse it in
  // the same way.
  EXPECT_EQ(source->GetPointCount(0, &count), E_UNEXPECTED);
  EXPECT_EQ(source->GetSpectrum(0, points, 2), E_UNEXPECTED);
  EXPECT_EQ(source->GetColor(0, &color), E_UNEXPECTED);
  // The null check comes before the list is looked at, so a missing result pointer is told apart
  // from a missing dye.
  EXPECT_EQ(source->GetCount(nullptr), E_POINTER);
  ASSERT_EQ(distributor.GetInterface(Handle("BeamPath.DataChannel.DyeSpectra"), &second), S_OK);
  // Asking for the other list switches the one object over. The pointer obtained earlier now
  // answers for the data-channel dyes as well, which the next call goes through.
  EXPECT_EQ(first.p, second.p) << "one source for both lists";
  EXPECT_EQ(source->GetCount(&count), S_OK);
}

// A dye chosen for a channel goes to the channel and to the favourites of
// the dye database file, where the folder "Favorite" finds it again.
TEST_F(BeamPathOnTheInstrument, ADyeChosenForAChannelIsAppliedAndRecordedAmongTheFavourites) {
  CComPtr<IDispatch> object;
  ASSERT_EQ(kqv->DyeDatabase(&object), S_OK);
  CComQIPtr<IDyeDatabase> dyes(object.p);
  ASSERT_TRUE(dyes);
  // Wavelength and strength alternate, so these four numbers are two points, and the count passed
  // below is 2 and not 4.
  const double emission[] = {500, 0.5, 519, 1.0};
  ASSERT_EQ(dyes->WriteDye(CComBSTR(u"FITC"), CComBSTR(u"Beam Test"), const_cast<double*>(emission), 2, nullptr, 0,
                           CComBSTR(u"")),
            S_OK);
  // The database's change reaches the group, which lists the folders again.
  Pump();
  const std::vector<std::string> folders = List("DyeDatabase.Folder");
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders[0], "Favorite");
  LONG count = 0;
  ASSERT_EQ(dyes->GetFolderCount(&count), S_OK);
  // The group puts "Favorite" in front of the database's own folders, so its list is one longer
  // than the database's count.
  ASSERT_EQ(folders.size(), static_cast<size_t>(count + 1));
  // The folder is searched for by name because its place depends on what else the database holds.
  size_t folder = 0;
  while (folder < folders.size() && folders[folder] != "Beam Test") ++folder;
  ASSERT_LT(folder, folders.size());
  // Choosing the folder decides what the dye list contains, so this must come before the dye is
  // looked for.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("DyeDatabase.Folder"), static_cast<LONG>(folder)), S_OK);
  EXPECT_EQ(LongOf("DyeDatabase.Folder"), static_cast<LONG>(folder));
  ASSERT_EQ(List("DyeDatabase.Dye"), std::vector<std::string>{"FITC"});

  // The channel whose dye is edited: Ch1 has none yet.
  ASSERT_EQ(Execute("BeamPath.DataChannel.Ch1"), S_OK);
  EXPECT_EQ(LongOf("DyeDatabase.UnknownDye"), 0);
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("DyeDatabase.Dye"), 0), S_OK);
  EXPECT_EQ(LongOf("DyeDatabase.Dye"), 0);
  CComPtr<IDarvoTrack> track = Track(0);
  SHORT found = 0;
  CComPtr<IDarvoDetectionChannel> channel;
  // Channel number 10 leads to the detection channel of Ch1, the same channel that the command
  // above made current.
  ASSERT_EQ(track->DetectionChannelObjectByChannel(10, &found, &channel), S_OK);
  ASSERT_TRUE(channel);
  CComBSTR name, inFolder;
  ASSERT_EQ(channel->get_DyeName(&name), S_OK);
  ASSERT_EQ(channel->get_DyeFolderName(&inFolder), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "FITC");
  EXPECT_EQ(yrel::com::BstrToUtf8(inFolder), "Beam Test");
  EXPECT_EQ(TextOf("DyeDatabase.DyeName"), "FITC");
  // Read back from the database file.
  ASSERT_EQ(dyes->GetFavoriteCount(&count), S_OK);
  // At least one rather than exactly one, since the database may already hold favourites. The dye
  // just chosen is expected at the front.
  ASSERT_GE(count, 1);
  CComBSTR favouriteFolder, favouriteDye;
  ASSERT_EQ(dyes->GetFavorite(0, &favouriteFolder, &favouriteDye), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(favouriteFolder), "Beam Test");
  EXPECT_EQ(yrel::com::BstrToUtf8(favouriteDye), "FITC");
  // Entry 0 is "Favorite", so this reads the favourites back through the commands, after the check
  // on the database itself.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("DyeDatabase.Folder"), 0), S_OK);
  const std::vector<std::string> favourites = List("DyeDatabase.Dye");
  ASSERT_FALSE(favourites.empty());
  EXPECT_EQ(favourites[0], "FITC");
  // The unknown dye clears the channel's dye.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("DyeDatabase.UnknownDye"), 0), S_OK);
  // The string is freed before its address is passed again, as the call would otherwise overwrite
  // the pointer and leak the text.
  name.Empty();
  ASSERT_EQ(channel->get_DyeName(&name), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "");
}

// A spectral channel with a dye of the database: the spectra source hands
// its spectrum over whole, refuses a buffer one point too small and
// answers the channel's colour.
TEST_F(BeamPathOnTheInstrument, TheSpectraSourceCopiesASpectrumWholeAndRefusesATooSmallBuffer) {
  CComPtr<IDispatch> object;
  ASSERT_EQ(kqv->DyeDatabase(&object), S_OK);
  CComQIPtr<IDyeDatabase> dyes(object.p);
  ASSERT_TRUE(dyes);
  // Three points of two values each. The first capacity tried below is one point short and the
  // second one point too long.
  const double emission[] = {500, 0.25, 519, 1.0, 560, 0.5};
  ASSERT_EQ(dyes->WriteDye(CComBSTR(u"FITC"), CComBSTR(u"Spectra Test"), const_cast<double*>(emission), 3, nullptr,
                           0, CComBSTR(u"")),
            S_OK);
  // The recording again, its first track with the spectral channel 1.
  ASSERT_NO_FATAL_FAILURE(SetUpRecording(true));
  CComPtr<IDarvoTrack> track = Track(0);
  ASSERT_TRUE(track);
  SHORT found = 0;
  CComPtr<IDarvoDetectionChannel> detection;
  CComPtr<IDarvoDataChannel> data;
  // The channel was made under the name "ChS1" and is found here by the number 1. The dye source
  // uses such numbers to look up a channel's colour.
  ASSERT_EQ(track->DetectionChannelObjectByChannel(1, &found, &detection), S_OK);
  ASSERT_TRUE(detection) << "the spectral channel 1 is found by its number";
  ASSERT_EQ(track->DataChannelObjectByChannel(1, &found, &data), S_OK);
  ASSERT_TRUE(data);
  // Folder and dye are written to the detection channel directly, so the group knows nothing of
  // them until the data change builds its dye lists again.
  ASSERT_EQ(detection->put_DyeFolderName(CComBSTR(u"Spectra Test")), S_OK);
  ASSERT_EQ(detection->put_DyeName(CComBSTR(u"FITC")), S_OK);
  DataChanged();

  CComPtr<IUnknown> unknown;
  ASSERT_EQ(distributor.GetInterface(Handle("BeamPath.Track.DyeSpectra"), &unknown), S_OK);
  CComQIPtr<IDyeSpectraSource> source(unknown.p);
  ASSERT_TRUE(source);
  LONG count = 0;
  ASSERT_EQ(source->GetCount(&count), S_OK);
  // The track has two channels that acquire, but only the spectral one was given a dye, so there
  // is one entry.
  ASSERT_EQ(count, 1);
  ASSERT_EQ(source->GetPointCount(0, &count), S_OK);
  ASSERT_EQ(count, 3);
  // Room for four points, filled with -1, a value that the spectrum does not hold. Each double
  // that the call writes can be told from one that it leaves alone.
  double points[8];
  for (double& p : points) p = -1;
  EXPECT_EQ(source->GetSpectrum(0, points, 2), E_INVALIDARG);
  for (double p : points) EXPECT_EQ(p, -1) << "nothing is copied into a buffer too small";
  // A capacity of 4 for 3 points is accepted. The call writes 2 x 3 = 6 doubles, and the seventh
  // must still be -1.
  ASSERT_EQ(source->GetSpectrum(0, points, 4), S_OK);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(points[i], emission[i]) << i;
  EXPECT_EQ(points[6], -1) << "only the spectrum's points are written";
  LONG color = 0;
  // The colour comes from the data channel with the entry's channel number on the current track,
  // 0x00FF00 as the recording was set up.
  ASSERT_EQ(source->GetColor(0, &color), S_OK);
  EXPECT_EQ(color, 0x00FF00);
  // The list has one entry, so index 1 is the first one past its end.
  EXPECT_EQ(source->GetPointCount(1, &count), E_UNEXPECTED);
}

// The wheels of the current track as the group lists them when it is given
// the host's objects: the emission filters with their colours and the
// current one, the tube lenses, and the transmission products of the two
// attenuation wheels, sorted and each once.
TEST_F(BeamPathOnTheInstrument, TheTracksWheelsAreListedWithColoursSelectionsAndProducts) {
  CComPtr<IDarvoTrack> track = Track(0);
  ASSERT_TRUE(track);
  // The wheels are named on the track before the group is made, because the group builds its lists
  // when it is given the host's objects.
  ASSERT_EQ(track->put_TransmissionFilter1(CComBSTR(u"AF1")), S_OK);
  ASSERT_EQ(track->put_TransmissionFilter2(CComBSTR(u"AF2")), S_OK);
  ASSERT_EQ(track->put_TubeLensRevolver(CComBSTR(u"Tubelens")), S_OK);
  ASSERT_EQ(track->put_TubeLensPosition(CComBSTR(u"Lens KQV")), S_OK);
  SHORT found = 0;
  CComPtr<IDarvoDetectionChannel> detection;
  ASSERT_EQ(track->DetectionChannelObjectByChannel(10, &found, &detection), S_OK);
  ASSERT_TRUE(detection);
  ASSERT_EQ(detection->put_FilterSet1(CComBSTR(u"EF1")), S_OK);
  ASSERT_EQ(detection->put_Filter1(CComBSTR(u"LP 560")), S_OK);

  CComPtr<IDispatch> tools, options;
  CComPtr<IKqvInfo> info;
  CComPtr<IKqvConstants> constants;
  ASSERT_EQ(kqv->Tools(&tools), S_OK);
  ASSERT_EQ(kqv->Info(&info), S_OK);
  ASSERT_EQ(kqv->Constants(&constants), S_OK);
  kqv->Options(&options);
  CComObject<frontis::CBeamPathGroup>* group = nullptr;
  ASSERT_EQ(CComObject<frontis::CBeamPathGroup>::CreateInstance(&group), S_OK);
  group->AddRef();
  frontis::testing::CTestCommandDistributor* own = frontis::testing::CTestCommandDistributor::Create();
  ASSERT_EQ(group->SetCommandDistributor(own), S_OK);
  ASSERT_EQ(group->SetAutomationObjects(nullptr, kqv, nullptr, tools, info, constants, options), S_OK);
  // Reads a whole list through the test's own distributor. A command without a list leaves the
  // size at 0 and gives an empty vector, and a null text becomes an empty string.
  auto list = [&](const char* name) {
    std::vector<std::string> items;
    LONG size = 0;
    own->GetListSize(own->HandleOf(name), &size);
    for (LONG i = 0; i < size; ++i) {
      BSTR text = nullptr;
      own->GetListString(own->HandleOf(name), i, &text);
      items.push_back(text ? yrel::com::BstrToUtf8(text) : "");
      // The text belongs to the caller, so it is freed in each round. SysFreeString does nothing
      // with a null pointer.
      SysFreeString(text);
    }
    return items;
  };
  const char* emission = "BeamPath.EmissionFilter.Ch1";
  EXPECT_EQ(list(emission), (std::vector<std::string>{"BP 500-550", "LP 560", "KP 685", "NF 10%"}));
  // Each filter in the colour of the wavelength the hardware gives it; one without is light grey.
  CComPtr<IKqvHardware> hardware;
  ASSERT_EQ(kqv->Hardware(&hardware), S_OK);
  CComPtr<IDispatch> setsObject;
  ASSERT_EQ(hardware->KetraFilterSets(&setsObject), S_OK);
  CComQIPtr<IKetraFilterSets> sets(setsObject.p);
  ASSERT_TRUE(sets);
  int grey = 0;
  const std::vector<std::string> names = list(emission);
  for (LONG i = 0; i < static_cast<LONG>(names.size()); ++i) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    // The wheel is selected anew for each name, so the lookup after it does not depend on what was
    // selected on the shared hardware object before.
    ASSERT_EQ(sets->Select(CComVariant(u"EF1"), &selected), S_OK);
    LONG wavelength = -1;
    ASSERT_EQ(sets->FilterWaveLengthFromName(CComBSTR(names[i].c_str()), &wavelength), S_OK);
    OLE_COLOR color = 0;
    ASSERT_EQ(own->GetListColor(own->HandleOf(emission), i, &color), S_OK);
    // A wavelength of 0 means that the filter has none, and its entry must then be 0xC0C0C0
    // instead of a converted colour.
    EXPECT_EQ(static_cast<LONG>(color), wavelength ? kqv::WavelengthToColor(wavelength) : 0xC0C0C0) << names[i];
    // The comparison adds 1 for each filter without a wavelength, so the check after the loop can
    // tell that the grey case really occurred.
    grey += wavelength == 0;
  }
  EXPECT_GT(grey, 0) << "the neutral filter has no wavelength";
  LONG index = -1;
  ASSERT_EQ(own->GetLongValue(own->HandleOf(emission), &index), S_OK);
  // "LP 560", put on the channel above, is the second name in the wheel's list, so the index
  // counted from 0 is 1.
  EXPECT_EQ(index, 1);
  BSTR text = nullptr;
  ASSERT_EQ(own->GetStringValue(own->HandleOf(emission), &text), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "LP 560");
  SysFreeString(text);
  VARIANT_BOOL visible = VARIANT_FALSE;
  ASSERT_EQ(own->IsVisible(own->HandleOf(emission), &visible), S_OK);
  EXPECT_TRUE(visible);
  ASSERT_EQ(own->IsVisible(own->HandleOf("BeamPath.EmissionFilter.Ch2"), &visible), S_OK);
  EXPECT_FALSE(visible) << "no wheel, no list";
  // Choosing a filter writes it to the channel.
  ASSERT_EQ(own->ExecuteListSelection(own->HandleOf(emission), 2), S_OK);
  CComBSTR filter;
  ASSERT_EQ(detection->get_Filter1(&filter), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(filter), "KP 685");

  EXPECT_EQ(list("BeamPath.Track.TubeLens"), (std::vector<std::string>{"Lens 1x", "Lens KQV"}));
  ASSERT_EQ(own->GetLongValue(own->HandleOf("BeamPath.Track.TubeLens"), &index), S_OK);
  EXPECT_EQ(index, 1);

  const std::vector<std::string> products = list("BeamPath.Track.TransmissionFilter");
  ASSERT_FALSE(products.empty());
  // Starts below zero so that a product of 0 would still pass the first comparison.
  double previous = -1;
  for (LONG i = 0; i < static_cast<LONG>(products.size()); ++i) {
    double value = 0;
    ASSERT_EQ(own->GetListDoubleValue(own->HandleOf("BeamPath.Track.TransmissionFilter"), i, &value), S_OK);
    // Strictly greater checks two things at once: the order, and that no product is listed twice
    // even if several pairs of filters give it.
    EXPECT_GT(value, previous) << "ascending, each product once";
    char expected[64];
    // The text shows three decimals while the value keeps its full precision, so the two are
    // compared by printing the value in the same way.
    std::snprintf(expected, sizeof expected, "%.3f", value);
    EXPECT_EQ(products[i], expected);
    previous = value;
  }
  // A value no combination gives is refused; a listed one is set.
  EXPECT_EQ(own->SetDoubleValue(own->HandleOf("BeamPath.Track.TransmissionFilter"), 12.3456789), E_FAIL);
  double last = 0;
  ASSERT_EQ(own->GetListDoubleValue(own->HandleOf("BeamPath.Track.TransmissionFilter"),
                                    static_cast<LONG>(products.size()) - 1, &last),
            S_OK);
  // The last product is taken from the list itself, so some pair of filters is known to give it.
  ASSERT_EQ(own->SetDoubleValue(own->HandleOf("BeamPath.Track.TransmissionFilter"), last), S_OK);
  double now = 0;
  ASSERT_EQ(own->GetDoubleValue(own->HandleOf("BeamPath.Track.TransmissionFilter"), &now), S_OK);
  // The value read back is a product worked out from two wheels, so a tiny rounding difference is
  // allowed.
  EXPECT_NEAR(now, last, 1e-9);
  group->SetCommandDistributor(nullptr);
  group->Release();
  own->Release();
}

// The number of passes of the spectral group: its channels over the
// channels a track may acquire at once, rounded up; no limit gives no
// passes rather than a division by zero.
TEST_F(BeamPathOnTheInstrument, TheSpectralPassesAreRoundedUpAndNoChannelLimitGivesNone) {
  ASSERT_NO_FATAL_FAILURE(SetUpRecording(true));
  CComPtr<IDarvoTrack> track = Track(0);
  SHORT found = 0;
  CComPtr<IDarvoDetectionChannel> spectral;
  // Channel number 9 leads to the group channel "ChS", which exists only because the recording was
  // set up again with its spectral part.
  ASSERT_EQ(track->DetectionChannelObjectByChannel(9, &found, &spectral), S_OK);
  ASSERT_TRUE(spectral);
  CComPtr<IKqvConstants> constants;
  ASSERT_EQ(kqv->Constants(&constants), S_OK);
  LONG most = 0;
  ASSERT_EQ(constants->get_MaxActiveChannelsPerTrack(&most), S_OK);
  ASSERT_GT(most, 0);
  // One channel more than the limit is the smallest count that needs a second pass. With a limit
  // of 8, 9 channels give 9 / 8, rounded up to 2; rounding down would give 1.
  ASSERT_EQ(spectral->put_ZovSpectralScanChannels(most + 1), S_OK);
  LONG channels = 0;
  // The count is read back because the passes are worked out from what the channel stores, and a
  // count cut on writing would change the result.
  ASSERT_EQ(spectral->get_ZovSpectralScanChannels(&channels), S_OK);
  ASSERT_EQ(channels, most + 1);
  CComPtr<IDispatch> tools, options;
  CComPtr<IKqvInfo> info;
  ASSERT_EQ(kqv->Tools(&tools), S_OK);
  ASSERT_EQ(kqv->Info(&info), S_OK);
  kqv->Options(&options);
  CComObject<NoChannelLimit>* unlimited = nullptr;
  ASSERT_EQ(CComObject<NoChannelLimit>::CreateInstance(&unlimited), S_OK);
  // The object starts with a count of zero, and this pointer takes the first reference, so it
  // lives until the test ends.
  CComPtr<IKqvConstants> none(unlimited);
  struct Case {
    IKqvConstants* constants;
    LONG passes;
  };
  // Each set of constants gets a fresh group, since a group is given its constants together with
  // the host's other objects.
  for (const Case& c : {Case{constants, 2}, Case{none, 0}}) {
    CComObject<frontis::CBeamPathGroup>* group = nullptr;
    ASSERT_EQ(CComObject<frontis::CBeamPathGroup>::CreateInstance(&group), S_OK);
    group->AddRef();
    frontis::testing::CTestCommandDistributor* own = frontis::testing::CTestCommandDistributor::Create();
    ASSERT_EQ(group->SetCommandDistributor(own), S_OK);
    ASSERT_EQ(group->SetAutomationObjects(nullptr, kqv, nullptr, tools, info, c.constants, options), S_OK);
    // Starts at -1, so that the 0 expected without a limit must come from the command and not from
    // the variable.
    LONG passes = -1;
    EXPECT_EQ(own->GetLongValue(own->HandleOf("BeamPath.DataChannel.NumberOfPasses.ChZOV"), &passes), S_OK);
    EXPECT_EQ(passes, c.passes);
    group->SetCommandDistributor(nullptr);
    group->Release();
    own->Release();
  }
}

// The instrument with its spectral scan unit: a normal track ("Ch2") and,
// behind it, a lambda track whose spectral group "ChS" covers a range in
// steps under 488 nm, then the recording's ratio track; the lambda track
// waits off.
class BeamPathOnTheSpectralInstrument : public HostedInstrument {
 public:
  // Runs once, ahead of the first SetUp of this suite, so that the spectral layout is in place
  // before the host is created.
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome(),
                                                             yrel::instrument::DatabaseLayout::kSpectralDetector));
    // The setting holds for the whole process, and the last argument makes it replace a value that
    // is already there.
    setenv("YREL_SIMULATED_UNPACED", "1", 1);
  }

 protected:
  void SetUp() override {
    HostedInstrument::SetUp();
    if (HasFatalFailure()) return;
    namespace road = yrel::session::testing;
    CComPtr<IDispatch> session;
    ASSERT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    ASSERT_TRUE(settings);
    CComPtr<IDispatch> trackList = road::CallObject(settings, road::recording::kTracks);
    ASSERT_TRUE(road::EmptyCollection(trackList));
    struct Shape {
      const char* track;
      const char* channel;
      bool acquire;
    };
    for (const Shape& shape : {Shape{"Track1", "Ch2", true}, Shape{"Lambda", "ChS", false}}) {
      CComPtr<IDispatch> track = road::CallObject(trackList, road::collection::kAddNew);
      ASSERT_TRUE(track);
      ASSERT_EQ(road::Put(track, road::track::kName, shape.track), S_OK);
      // The count already includes the track just added, so the orders become 1 and 2, as the data
      // server counts from 1. The ratio track takes 3 below.
      ASSERT_EQ(road::Put(track, road::track::kMultiplexOrder, LONG(road::CallLong(trackList, road::collection::kCount))),
                S_OK);
      ASSERT_EQ(road::Put(track, road::track::kSamplingNumber, LONG(1)), S_OK);
      // The lambda track is built whole but does not acquire, so the recording starts as a
      // single-track one and the mode commands have something to switch on.
      ASSERT_EQ(road::Put(track, road::track::kAcquire, SHORT(shape.acquire ? -1 : 0)), S_OK);
      CComPtr<IDispatch> detector =
          road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(detector, road::detection::kName, shape.channel), S_OK);
      // The detection channel acquires even on the lambda track that is switched off. That is what
      // makes the host report it as a lambda track.
      ASSERT_EQ(road::Put(detector, road::detection::kAcquire, true), S_OK);
      CComPtr<IDispatch> laser =
          road::CallObject(road::CallObject(track, road::track::kIlluminationChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(laser, road::illumination::kName, "488"), S_OK);
      ASSERT_EQ(road::Put(laser, road::illumination::kWavelength, 488.0), S_OK);
      ASSERT_EQ(road::Put(laser, road::illumination::kDetectionChannelName, shape.channel), S_OK);
      ASSERT_EQ(road::Put(laser, road::illumination::kAcquire, true), S_OK);
      CComPtr<IDispatch> channel =
          road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
      ASSERT_EQ(road::Put(channel, road::data::kName, shape.channel), S_OK);
      ASSERT_EQ(road::Put(channel, road::data::kBitsPerSample, LONG(8)), S_OK);
      ASSERT_EQ(road::Put(channel, road::data::kAcquire, true), S_OK);
      if (std::string(shape.channel) != "ChS") continue;
      ASSERT_EQ(road::Put(track, road::track::kZovCenterWavelength, 550.0), S_OK);
      // 8 steps over 464.4 to 635.6 nm are 171.2 / 8 = 21.4 nm each, and the range lies evenly
      // around the centre at 550. The range test counts on these numbers.
      ASSERT_EQ(road::Put(detector, road::detection::kZovSpectralScanChannels, LONG(8)), S_OK);
      ASSERT_EQ(road::Put(detector, road::detection::kZovWavelengthStart1, 464.4), S_OK);
      ASSERT_EQ(road::Put(detector, road::detection::kZovWavelengthEnd1, 635.6), S_OK);
    }
    CComPtr<IDispatch> ratio = road::CallObject(trackList, road::collection::kAddNew);
    ASSERT_TRUE(ratio);
    ASSERT_EQ(road::Put(ratio, road::track::kName, "Ratio"), S_OK);
    ASSERT_EQ(road::Put(ratio, road::track::kMultiplexOrder, LONG(3)), S_OK);
    ASSERT_EQ(road::Put(ratio, road::track::kAcquire, SHORT(0)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kSamplesPerLine, LONG(256)), S_OK);
    ASSERT_EQ(road::Put(settings, road::recording::kLinesPerPlane, LONG(256)), S_OK);
    // The host counts from 0, so the ratio track made third has order 2.
    CComPtr<IDarvoTrack> ratioTrack = Track(2);
    ASSERT_TRUE(ratioTrack);
    ASSERT_EQ(ratioTrack->put_IsRatioTrack(VARIANT_TRUE), S_OK);
    DataChanged();
  }
  LONG LambdaMode(LONG order) {
    CComPtr<IDarvoTrack> track = Track(order);
    LONG mode = 0;
    VARIANT_BOOL read = VARIANT_FALSE;
    // A missing track, a failed call and a track without a lambda mode all answer 0, which can't
    // be mistaken for the 4 or 5 that the tests expect.
    if (!track || FAILED(track->GetLambdaDetectionMode(&mode, &read)) || !read) return 0;
    return mode;
  }
};

// The lambda and unmixing modes switch the normal track off and the lambda
// track on in its detection mode (4: the stack acquired, 5: unmixed only);
// each is detected again from the tracks after a data change, and the
// single-track mode gives the normal track back.
TEST_F(BeamPathOnTheSpectralInstrument, TheLambdaAndUnmixingModesSwitchTheLambdaTrackAndAreDetectedAgain) {
  CComPtr<IDarvoTrack> lambda = Track(1);
  ASSERT_TRUE(lambda);
  VARIANT_BOOL isLambda = VARIANT_FALSE;
  ASSERT_EQ(lambda->get_IsLambdaTrack(&isLambda), S_OK);
  ASSERT_TRUE(isLambda) << "its spectral group acquires";
  // Switched off, the lambda track does not count towards the mode, so the normal track alone
  // gives the single-track mode.
  EXPECT_TRUE(Checked("BeamPath.Mode.SingleTrack"));
  EXPECT_TRUE(Visible("BeamPath.Mode.ZOVFrame")) << "the instrument has its spectral detector";
  EXPECT_FALSE(Visible("BeamPath.Mode.LambdaRecordingFrame"));
  struct Case {
    const char* command;
    LONG detectionMode;  // of the lambda track
  } cases[] = {{"BeamPath.Mode.LambdaTrack", 4}, {"BeamPath.Mode.UnmixingTrack", 5}, {"BeamPath.Mode.LambdaTrack", 4}};
  // The three rows go from lambda to unmixing and back, so each of the two modes is also entered
  // from the other and not just from the single-track mode.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(Enabled(c.command));
    ASSERT_EQ(Execute(c.command), S_OK);
    EXPECT_TRUE(Checked(c.command));
    EXPECT_FALSE(Checked("BeamPath.Mode.SingleTrack"));
    EXPECT_TRUE(Checked("BeamPath.Mode.LambdaRecordingFrame"));
    EXPECT_TRUE(Visible("BeamPath.Mode.LambdaRecordingFrame"));
    EXPECT_FALSE(Acquires(0)) << "the normal track";
    EXPECT_TRUE(Acquires(1)) << "the lambda track";
    // Which tracks acquire is the same for both modes. The track's detection mode is what
    // separates them, and so it is what the detection after a data change can go by.
    EXPECT_EQ(LambdaMode(1), c.detectionMode);
    // Makes the group work the mode out from the tracks again, so that a mode it merely remembered
    // wrongly would show.
    DataChanged();
    EXPECT_TRUE(Checked(c.command)) << "detected again from the tracks";
  }
  // Back to one track: the normal track current before acquires again.
  ASSERT_EQ(Execute("BeamPath.Mode.SingleTrack"), S_OK);
  EXPECT_TRUE(Checked("BeamPath.Mode.SingleTrack"));
  // The normal track at order 0 becomes current again, although the lambda track was the one
  // acquiring.
  EXPECT_EQ(LongOf("BeamPath.Track.Name"), 0);
  EXPECT_TRUE(Acquires(0));
  EXPECT_FALSE(Acquires(1));
  DataChanged();
  EXPECT_TRUE(Checked("BeamPath.Mode.SingleTrack"));
}

// In the lambda mode the spectral group's range and step follow the
// instrument's spectral detector (32 bands of 10.7 nm) and its grating
// (centre 400-700 nm): the steps are one to four bands, a new step or end
// keeps the range whole steps long within the reach, a new start moves the
// end to a whole number of steps, and the passes follow the steps.
TEST_F(BeamPathOnTheSpectralInstrument, TheSpectralRangeAndStepFollowTheDetectorAndTheGrating) {
  // The mode comes first because it switches on the lambda track, whose spectral group the range
  // and step commands below act on.
  ASSERT_EQ(Execute("BeamPath.Mode.LambdaTrack"), S_OK);
  CComPtr<IDarvoTrack> lambda = Track(1);
  ASSERT_TRUE(lambda);
  SHORT found = 0;
  CComPtr<IDarvoDetectionChannel> group;
  ASSERT_EQ(lambda->DetectionChannelObjectByChannel(9, &found, &group), S_OK);
  ASSERT_TRUE(group);
  CComPtr<IKqvConstants> constants;
  ASSERT_EQ(kqv->Constants(&constants), S_OK);
  LONG most = 0;
  ASSERT_EQ(constants->get_MaxActiveChannelsPerTrack(&most), S_OK);
  ASSERT_GT(most, 0);
  // The unnumbered command names stand for the whole spectral group, unlike those with ChZOV1 to
  // ChZOV8.
  const std::string start = B + "DataChannel.WavelengthStart.ChZOV", end = B + "DataChannel.WavelengthEnd.ChZOV",
                    step = B + "DataChannel.WavelengthStep.ChZOV", passes = B + "DataChannel.NumberOfPasses.ChZOV";
  // One to four bands of 10.7 nm each. The range is 171.2 nm long, so 8 steps of 21.4 nm select
  // index 1.
  EXPECT_EQ(List(step), (std::vector<std::string>{"10.70", "21.40", "32.10", "42.80"}));
  EXPECT_EQ(LongOf(step), 1) << "171.2 nm in 8 steps";
  // The reach: the grating's centres, half the detector's 342.4 nm around them.
  double low = 0, high = 0;
  ASSERT_EQ(distributor.GetMinimum(Handle(start), &low), S_OK);
  ASSERT_EQ(distributor.GetMaximum(Handle(end), &high), S_OK);
  // The detector spans 32 x 10.7 = 342.4 nm. Half of it below the lowest centre gives 400 - 171.2
  // = 228.8 nm, and half above the highest gives 700 + 171.2 = 871.2 nm.
  EXPECT_NEAR(low, 400.0 - 171.2, 1e-9);
  EXPECT_NEAR(high, 700.0 + 171.2, 1e-9);

  // The rows build on one another, each starting from the range and step that the row before it
  // left, so their order can't be changed. With a step of 21.4 nm, an end of 700 leaves 235.6 nm,
  // which holds 11 whole steps and puts the end at 699.8.
  struct Case {
    const char* what;
    // Held as a function so that the change happens inside the loop, row by row, and not while the
    // table is being built.
    std::function<HRESULT()> change;
    double start, end;
    LONG steps;
  } cases[] = {
      {"one band a step", [&] { return distributor.ExecuteListSelection(Handle(step), 0); }, 464.4, 635.6, 16},
      {"two bands a step", [&] { return distributor.ExecuteListSelection(Handle(step), 1); }, 464.4, 635.6, 8},
      {"a new end", [&] { return distributor.SetDoubleValue(Handle(end), 700.0); }, 464.4, 464.4 + 11 * 21.4, 11},
      // The track's channel puts a start on the band edges around its centre (550 nm).
      {"a new start", [&] { return distributor.SetDoubleValue(Handle(start), 500.0); }, 550.0 - 5 * 10.7,
       550.0 - 5 * 10.7 + 9 * 21.4, 9},
      // The detector sees 16 bands either side of the track's centre: the
      // channel cuts the end there, and the steps keep their width (before
      // the mend 17 steps of 13.2 nm were left over the cut range).
      {"an end beyond the reach", [&] { return distributor.SetDoubleValue(Handle(end), 900.0); }, 550.0 - 5 * 10.7,
       550.0 - 5 * 10.7 + 10 * 21.4, 10},
  };
  // A start of 500 lies 4.67 bands below the centre and goes to 5, which is 496.5; up to 699.8
  // there is room for 9 steps. An end of 900 is cut at 550 + 171.2 = 721.2, and the 224.7 nm from
  // 496.5 hold 10 steps, so the end is 710.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.change(), S_OK);
    double s = 0, e = 0;
    LONG n = 0;
    // The stored values are read from the channel first and then compared with what the commands
    // show, so the display and the track can't drift apart unseen.
    ASSERT_EQ(group->get_ZovWavelengthStart1(&s), S_OK);
    ASSERT_EQ(group->get_ZovWavelengthEnd1(&e), S_OK);
    ASSERT_EQ(group->get_ZovSpectralScanChannels(&n), S_OK);
    EXPECT_NEAR(s, c.start, 1e-9);
    EXPECT_NEAR(e, c.end, 1e-9);
    EXPECT_EQ(n, c.steps);
    EXPECT_NEAR(DoubleOf(start), c.start, 1e-9);
    EXPECT_NEAR(DoubleOf(end), c.end, 1e-9);
    // Adding most - 1 before the whole-number division rounds up: with a limit of 8, 16 steps take
    // 2 passes and 9 steps also take 2.
    EXPECT_EQ(LongOf(passes), (c.steps + most - 1) / most);
    EXPECT_LE(e, high + 0.001);
    // Only the first row, with its 16 steps, uses single bands. From the second row on the step is
    // two bands, and changes to start or end must not alter it.
    EXPECT_EQ(LongOf(step), c.steps == 16 ? 0 : 1) << "the step stays the one chosen";
  }
  // The centre of the track's grating.
  ASSERT_EQ(distributor.SetDoubleValue(Handle(B + "Track.CenterWavelength"), 600.0), S_OK);
  double centre = 0;
  // The centre is read from the track and then from the command, so both the writing and the
  // showing are covered.
  ASSERT_EQ(lambda->get_ZovCenterWavelength(&centre), S_OK);
  EXPECT_DOUBLE_EQ(centre, 600.0);
  EXPECT_DOUBLE_EQ(DoubleOf(B + "Track.CenterWavelength"), 600.0);
}

}  // namespace
}  // namespace frontis::testing
