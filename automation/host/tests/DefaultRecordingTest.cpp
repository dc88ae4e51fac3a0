// The tool functions' default recording on the simulated instrument: the
// current recording emptied and rebuilt with the default scan parameters,
// the hardware's lasers, the markers, timers and tracks, with the host's own
// events held back until the one data-changed event; a removal the data
// server refuses; and the renumbering of multiplex orders.
#include <algorithm>

#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/DataFixture.h"
#include "platform/com/testing/DispatchInterposer.h"

namespace kqv::testing {
namespace {

// The tests put the current recording into a known state, call the tool functions on it and read
// the result back through attached wrappers. The two helpers walk the recording's tracks by index
// and collect one property of each, so that a test can compare a whole list at once. The current
// recording, the event sink and the own-events flag are shared state: events left over from the
// setup have to be pumped and taken before the call under test, or they would count as its own.
// The refusal test also swaps the dispatch pointers inside the recording and has to put them back
// before it ends.
class DefaultRecording : public DataObjects {
 protected:
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  CTools& Tools() { return kqv->GetTools(); }
  // Names come in index order. A track that fails to attach is reported but doesn't stop the loop,
  // so the list keeps one entry per track.
  std::vector<std::string> TrackNames() {
    std::vector<std::string> names;
    for (LONG index = 0; index < Current().GetTrackCount(); ++index) {
      CDarvoTrack track;
      EXPECT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(index)));
      names.push_back(track.GetName().str());
    }
    return names;
  }
  // The position in the list is the track's index and the value its order: {2, 1, 0} means that
  // the first track by index runs last.
  std::vector<LONG> Orders() {
    std::vector<LONG> orders;
    for (LONG index = 0; index < Current().GetTrackCount(); ++index) {
      CDarvoTrack track;
      EXPECT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(index)));
      orders.push_back(track.GetMultiplexOrder());
    }
    return orders;
  }
};

TEST_F(DefaultRecording, TheResetGivesTheDefaultRecordingOfTheInstrument) {
  // Something to remove first: extra tracks, a laser entry, markers and timers.
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Old1", &order));
  ASSERT_TRUE(Current().AddTrack("Old2", &order));
  ASSERT_TRUE(Current().AddMarkers("OldMarker"));
  ASSERT_TRUE(Current().AddTimers("OldTimer"));
  // These values differ from the defaults checked below (256 against 512, 3.0 against 1.0, "Line"
  // against "Plane"), so a property the reset skips shows up as a failure.
  Current().SetName("Before");
  Current().SetSamplesPerLine(256);
  Current().SetZoomX(3.0);
  Current().SetScanMode("Line");
  // The setup's own events are delivered and taken out here, and boxes shown so far are dropped;
  // what is collected later then belongs to the reset.
  Pump();
  sink.Take();
  Shown();

  // The flag must be on beforehand, otherwise the same check after the reset would not show that
  // the earlier state came back.
  ASSERT_TRUE(AreOwnEventsEnabled());
  EXPECT_TRUE(Tools().ResetRecordData());
  EXPECT_TRUE(AreOwnEventsEnabled()) << "restored";
  EXPECT_FALSE(Current().LockHardware(FALSE)) << "the hardware lock restored";
  Pump();
  // The devices' own property events (a lamp warming up) may come at any
  // time; of the reset's events there is one, and nothing while it ran.
  std::vector<std::string> events;
  // A reverse search from position 0 can match at the very start alone, so this is a prefix test
  // that leaves the devices' property events out.
  for (const std::string& e : sink.Take())
    if (e.rfind("ThrowEvent(", 0) == 0) events.push_back(e);
  // Comparing whole lists checks the number as well as the content: a second, identical event
  // would fail too.
  EXPECT_EQ(events, std::vector<std::string>{"ThrowEvent(1002,empty)"}) << "one event, nothing while it ran";
  EXPECT_TRUE(Shown().empty()) << "no box";

  EXPECT_EQ(Current().GetName().str(), "Default");
  EXPECT_EQ(Current().GetDescription().str(), "");
  EXPECT_EQ(Current().GetNotes().str(), "");
  EXPECT_EQ(Current().GetSamplesPerLine(), 512);
  EXPECT_EQ(Current().GetLinesPerFrame(), 512);
  EXPECT_EQ(Current().GetFramesPerStack(), 1);
  EXPECT_EQ(Current().GetStacksPerRecord(), 1);
  EXPECT_DOUBLE_EQ(Current().GetZoomX(), 1.0);
  EXPECT_DOUBLE_EQ(Current().GetZoomY(), 1.0);
  EXPECT_DOUBLE_EQ(Current().GetZoomZ(), 1.0);
  EXPECT_DOUBLE_EQ(Current().GetFrameSpacing(), 1.0);
  EXPECT_EQ(Current().GetLineStepNumber(), 1);
  EXPECT_EQ(Current().GetScanDirection(), 0);
  EXPECT_EQ(Current().GetScanMode().str(), "Plane");
  EXPECT_EQ(Current().GetSpecialScanMode().str(), "NoSpecialMode");
  EXPECT_EQ(Current().GetTimeSeries(), 0);
  EXPECT_EQ(Current().GetScanType().str(), "unused");
  EXPECT_EQ(Current().GetStartScanTriggerIn().str(), "None");
  EXPECT_EQ(Current().GetStopScanTriggerOut().str(), "None");
  EXPECT_EQ(Current().GetUseROIs(), 0);

  // The objective: the revolver's current one; none without a revolver.
  CKetraObjectives& revolvers = kqv->GetHardware().Objectives();
  // The expected name follows three cases: without a revolver it stays empty, a position name of
  // two or more characters is used as it is, and a shorter one gives way to the name of objective
  // 1.
  CString current;
  if (revolvers.GetCount() > 0) {
    current = revolvers.GetPositionName();
    if (current.GetLength() < 2) current = revolvers.GetObjectiveName(1);
  }
  EXPECT_EQ(Current().GetObjective().str(), current.str());

  // Every laser of the hardware, seven markers, six timers.
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  const LONG laserCount = lasers.GetCount();
  // Without a laser the loop below would pass without checking anything.
  ASSERT_GT(laserCount, 0);
  EXPECT_EQ(Current().GetLaserCount(), laserCount);
  for (LONG index = 0; index < laserCount; ++index) {
    // The selection belongs to the shared lasers object, and GetName answers for the laser
    // selected last, so selecting has to come first.
    ASSERT_TRUE(lasers.SelectByIndex(index));
    EXPECT_TRUE(Current().LaserExists(lasers.GetName())) << lasers.GetName().str();
  }
  // The loops below run over fixed counts, so a wrong count has to stop the test before an index
  // outside the collection is asked for.
  ASSERT_EQ(Current().GetMarkersCount(), 7);
  ASSERT_EQ(Current().GetTimerCount(), 6);
  for (LONG index = 0; index < 7; ++index) {
    CDarvoMarkers marker;
    ASSERT_TRUE(marker.Attach(kqv, Current().GetMarkersByIndex(index)));
    EXPECT_EQ(marker.GetName().str(), "Marker" + std::to_string(index + 1));
  }
  for (LONG index = 0; index < 6; ++index) {
    CDarvoTimers timer;
    ASSERT_TRUE(timer.Attach(kqv, Current().GetTimersByIndex(index)));
    EXPECT_EQ(timer.GetName().str(), "Timer" + std::to_string(index + 1));
  }

  // One track of each kind the instrument allows, in the order added.
  std::vector<std::string> expected{"Track"};
  // The lambda track depends on this detector, so the expected list has three or four names.
  if (kqv->GetHardware().Pmts().Exist("PmtZOV1")) expected.push_back("Lambda");
  expected.push_back("Bleach1");
  expected.push_back("Ratio1");
  std::vector<std::string> names = TrackNames();
  // With both lists sorted, the comparison covers which tracks exist and how often, not their
  // index order. The place of "Track" is checked separately through multiplex order 0.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  BOOL found = FALSE;
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, Current().GetTrackByMultiplexOrder(0, &found)));
  EXPECT_EQ(first.GetName().str(), "Track");
  EXPECT_NEAR(first.GetSampleObservationTime(), 1.76e-6, 1e-9);
}

// The test flattens the illumination channels of all tracks into one list and keeps the lit ones
// apart, so a line left on in the bleach or ratio track is found as well.
TEST_F(DefaultRecording, TheNormalTrackLightsThe488NmLineAtATenthAndNoOtherLine) {
  // Lines lit before the reset: each goes off again but the one.
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Before", &order));
  EXPECT_TRUE(Tools().ResetRecordData());
  struct Line {
    std::string track;
    LONG nm;
    double power;
    bool lit;
  };
  std::vector<Line> lines, lit;
  for (LONG t = 0; t < Current().GetTrackCount(); ++t) {
    CDarvoTrack track;
    ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(t)));
    for (LONG i = 0; i < track.GetIlluminationChannelCount(); ++i) {
      CDarvoIlluminationChannel light;
      ASSERT_TRUE(light.Attach(kqv, track.GetIlluminationChannelByIndex(i)));
      // The acquire flag is compared with zero, because a true value from the server need not be
      // 1.
      lines.push_back({track.GetName().str(), light.GetWavelength(), light.GetPower(), light.GetAcquire() != 0});
      if (lines.back().lit) lit.push_back(lines.back());
    }
  }
  // The instrument's laser lines are in the normal track, 488 nm among them.
  const LONG hardwareLines = kqv->GetHardware().LaserLines().GetCount();
  // With a single line, the claim that no other is lit would mean nothing.
  ASSERT_GT(hardwareLines, 1);
  // Channels without a positive wavelength are not counted, and the track may hold more channels
  // than the hardware has lines, hence "at least".
  EXPECT_GE(std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.track == "Track" && l.nm > 0; }),
            hardwareLines);
  // This has to be fatal, since lit[0] is read next.
  ASSERT_EQ(lit.size(), 1u) << "one line lit in the whole recording";
  EXPECT_EQ(lit[0].track, "Track");
  EXPECT_EQ(lit[0].nm, 488);
  EXPECT_DOUBLE_EQ(lit[0].power, 10.0) << "percent";
}

// Interposers stand in front of the real track and marker collections, answer member 4 themselves
// and count its calls. A refused removal leaves the collection as large as before, so a loop that
// waits for it to become empty would not end.
TEST_F(DefaultRecording, ARemovalTheDataServerRefusesEndsThatLoopAndTheResetStillEnds) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Kept", &order));
  ASSERT_TRUE(Current().AddMarkers("Kept"));
  // Every removal of a track or marker is answered "not removed".
  CComPtr<yrel::com::testing::DispatchInterposer> tracks, markers;
  tracks.Attach(yrel::com::testing::DispatchInterposer::Create(Current().Tracks().m_lpDispatch));
  markers.Attach(yrel::com::testing::DispatchInterposer::Create(Current().Markers().m_lpDispatch));
  // The type is named because VARIANT_FALSE is a plain short and would otherwise make a VT_I2
  // variant instead of a boolean.
  CComVariant refused(VARIANT_FALSE, VT_BOOL);
  tracks->AnswerAt(4, refused);
  markers->AnswerAt(4, refused);
  // Detaching hands the real pointers over without releasing them; they are kept here to be put
  // back at the end.
  IDispatch* realTracks = Current().Tracks().DetachDispatch();
  IDispatch* realMarkers = Current().Markers().DetachDispatch();
  // FALSE leaves ownership with the smart pointers above, so the wrappers don't release the
  // interposers a second time.
  Current().Tracks().AttachDispatch(tracks.p, FALSE);
  Current().Markers().AttachDispatch(markers.p, FALSE);

  EXPECT_TRUE(Tools().ResetRecordData());
  EXPECT_EQ(tracks->CountCalls(4), 1) << "tracks: one pass, stopped at the refusal";
  EXPECT_EQ(markers->CountCalls(4), 1) << "markers: one pass, nothing went";
  EXPECT_TRUE(AreOwnEventsEnabled());

  // The interposers must be out of the wrappers before the smart pointers release them. TRUE below
  // gives the wrappers their ownership of the real collections back.
  Current().Tracks().DetachDispatch();
  Current().Markers().DetachDispatch();
  Current().Tracks().AttachDispatch(realTracks, TRUE);
  Current().Markers().AttachDispatch(realMarkers, TRUE);
  EXPECT_TRUE(Current().LaserExists("Argon") || Current().GetLaserCount() > 0) << "the rest of the reset ran";
}

// Renumbering keeps the relative order, and equal orders are settled by index. In {0, 0, 3} the
// second 0 becomes 1 and the 3 moves down to 2; {2, 1, 0} has neither gap nor duplicate and stays
// as it is.
TEST_F(DefaultRecording, MultiplexOrdersBecomeUniqueAndGapFree) {
  const struct {
    std::vector<LONG> given, expected;
  } cases[] = {
      {{0, 0, 3}, {0, 1, 2}},
      {{0, 3, 5}, {0, 1, 2}},
      {{2, 1, 0}, {2, 1, 0}},
      {{1, 1, 1}, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
    for (size_t i = 0; i < c.given.size(); ++i) {
      CComPtr<IDispatch> track;
      track.Attach(AddTrack(("T" + std::to_string(i)).c_str(), c.given[i] + 1));  // the server counts from 1
    }
    // This confirms that the server stored the gaps and duplicates as given, otherwise the
    // renumbering would be tested on other input.
    ASSERT_EQ(Orders(), c.given);
    EXPECT_TRUE(CTools::RenumberMultiplexOrder(&Current()));
    EXPECT_EQ(Orders(), c.expected);
  }
  while (Current().GetTrackCount() > 0) Current().Tracks().Remove(0L);
  // An empty recording counts as success, a null recording as failure.
  EXPECT_TRUE(CTools::RenumberMultiplexOrder(&Current())) << "no tracks";
  EXPECT_FALSE(CTools::RenumberMultiplexOrder(nullptr));
}

}  // namespace
}  // namespace kqv::testing
