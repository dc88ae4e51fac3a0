// The tool functions' track coupling on the simulated instrument: the
// shared track data of the option "TrackDataForAll" with its one
// "MultiplexType" event, and the fast track switch copying a channel's
// settings from the track where it acquires.
#include <algorithm>
#include <string>
#include <vector>

#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/tools/ProgramOptions.h"

namespace kqv::testing {
namespace {

// The events less the instrument's own reports of its devices (a pinhole
// moved by an earlier write reports its size when it gets there).
std::vector<std::string> WithoutDeviceReports(std::vector<std::string> events) {
  // The check with rfind at position 0 can match only at the start of an event, so one that merely
  // contains the text further on stays. The order of the remaining events is kept, which lets the
  // tests compare the result with an exact list.
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const std::string& e) { return e.rfind("ThrowPropertyEvent(3,", 0) == 0; }),
               events.end());
  return events;
}

class TrackCoupling : public DataObjects {
 protected:
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  CTools& Tools() { return kqv->GetTools(); }
  // Exactly one of the two channels acquires, and the detection and data channel of a name always
  // agree: acquireCh1 false means that Ch2 acquires. Attach takes over the reference the Add
  // helpers hand out without adding another, so the channel references end here and only the
  // track's goes to the caller.
  CComPtr<IDispatch> Track(const char* name, LONG order, bool acquireCh1) {
    CComPtr<IDispatch> track, detection, data;
    track.Attach(AddTrack(name, order));
    detection.Attach(AddDetection(track, "Ch1", acquireCh1));
    data.Attach(AddData(track, "Ch1", acquireCh1));
    CComPtr<IDispatch> second, secondData;
    second.Attach(AddDetection(track, "Ch2", !acquireCh1));
    secondData.Attach(AddData(track, "Ch2", !acquireCh1));
    return track;
  }
};

// The sampling number is copied from A, so C's 2 gives way to 4. The multiplex type is not copied:
// A has 2 and B has 0 before the call, and all three tracks have 1 after it.
TEST_F(TrackCoupling, TheSharedTrackDataTakeTheFirstTracksValuesAndTellTheNewMultiplexTypeOnce) {
  ASSERT_TRUE(app->GetProgramOptions()->GetTrackDataForAll()) << "set at every start";
  CComPtr<IDispatch> a = Track("A", 1, true), b = Track("B", 2, true), c = Track("C", 3, true);
  CKqvProxy<IOleTrack>(a, FALSE).put_MultiplexType(2L);
  CKqvProxy<IOleTrack>(a, FALSE).put_SamplingNumber(4L);
  CKqvProxy<IOleTrack>(b, FALSE).put_MultiplexType(0L);
  CKqvProxy<IOleTrack>(c, FALSE).put_SamplingNumber(2L);
  // Drops the events of the puts above; a multiplex type put there would otherwise be counted with
  // the one that the call itself tells.
  OwnEvents();
  // The argument is the index of the track to exclude as template, counted from 0; -1 excludes
  // none.
  EXPECT_TRUE(Tools().ApplyTrackDataForAll(-1));
  for (IDispatch* track : {a.p, b.p, c.p}) {
    CKqvProxy<IOleTrack> t(track, FALSE);
    EXPECT_EQ(t.get_MultiplexType(), 1) << t.get_Name().str();
    EXPECT_EQ(t.get_SamplingNumber(), 4) << t.get_Name().str();
  }
  std::vector<std::string> types;
  for (const std::string& e : OwnEvents())
    if (e.rfind("MultiplexType,", 0) == 0) types.push_back(e);
  // Three tracks change but one event is expected. Only the events of this name were gathered, so
  // others may come with it.
  EXPECT_EQ(types, std::vector<std::string>{"MultiplexType,1,1"}) << "once";

  // The excluded track is no template: the next one gives the values.
  CKqvProxy<IOleTrack>(b, FALSE).put_SamplingNumber(8L);
  // Index 0 is A, so B becomes the template. A and C both hold 4 from the first call and must move
  // to B's 8.
  EXPECT_TRUE(Tools().ApplyTrackDataForAll(0));
  EXPECT_EQ(CKqvProxy<IOleTrack>(a, FALSE).get_SamplingNumber(), 8) << "the excluded track follows too";
  EXPECT_EQ(CKqvProxy<IOleTrack>(c, FALSE).get_SamplingNumber(), 8);
}

TEST_F(TrackCoupling, TheSharedTrackDataGiveTheFirstTracksDataDepthToEveryTrackButTheBleachTrack) {
  ASSERT_TRUE(app->GetProgramOptions()->GetTrackDataForAll()) << "set at every start";
  CComPtr<IDispatch> a = Track("A", 1, true), b = Track("B", 2, false), bleach;
  bleach.Attach(AddTrack("Bleach", 3, "bleach"));
  CComPtr<IDispatch> bleachData;
  bleachData.Attach(AddData(bleach, "Ch1", true));
  // The template's first acquiring channel is Ch1 at 12 bits; the rest at 8.
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, Current().GetTrackByIndex(0)));
  CDarvoDataChannel depth;
  ASSERT_TRUE(depth.Attach(kqv, first.GetDataChannelByName("Ch1")));
  // Every channel, the template's own included, is set to 8 first. A 12 found elsewhere after the
  // call can then only have come from it, which is why the template gets its 12 after this loop.
  for (LONG index = 0; index < Current().GetTrackCount(); ++index) {
    CDarvoTrack track;
    ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(index)));
    for (LONG c = 0; c < track.GetDataChannelCount(); ++c) {
      CDarvoDataChannel data;
      ASSERT_TRUE(data.Attach(kqv, track.GetDataChannelByIndex(c)));
      data.SetBitsPerSample(8);
    }
  }
  depth.SetBitsPerSample(12);
  // Makes sure that the channel accepts 12 bits at all; otherwise the expectations below would
  // fail for a reason unrelated to the coupling.
  ASSERT_EQ(depth.GetBitsPerSample(), 12);

  EXPECT_TRUE(Tools().ApplyTrackDataForAll(-1));
  // B's Ch1 and A's Ch2 do not acquire and still take the 12 bits. The bleach track's Ch1 does
  // acquire and keeps 8, so what exempts it is the kind of track and not an idle channel.
  const struct {
    const char* track;
    const char* channel;
    LONG bits;
  } cases[] = {{"A", "Ch1", 12}, {"A", "Ch2", 12}, {"B", "Ch1", 12}, {"B", "Ch2", 12}, {"Bleach", "Ch1", 8}};
  for (const auto& c : cases) {
    CDarvoTrack track;
    ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByName(c.track))) << c.track;
    CDarvoDataChannel data;
    ASSERT_TRUE(data.Attach(kqv, track.GetDataChannelByName(c.channel))) << c.track << " " << c.channel;
    EXPECT_EQ(data.GetBitsPerSample(), c.bits) << c.track << " " << c.channel;
  }
}

TEST_F(TrackCoupling, TheFastTrackSwitchCopiesAChannelFromTheTrackWhereItAcquires) {
  app->GetProgramOptions()->SetFastTrackSwitch(TRUE);
  CComPtr<IDispatch> first = Track("First", 1, false), second = Track("Second", 2, true);
  CDarvoTrack one, two;
  ASSERT_TRUE(one.Attach(kqv, Current().GetTrackByIndex(0)));
  ASSERT_TRUE(two.Attach(kqv, Current().GetTrackByIndex(1)));
  // Starts at -1, which is no track's index, so the 1 below shows that the call wrote it. The
  // index counts from 0: 1 is the track added with order 2.
  LONG order = -1;
  EXPECT_TRUE(CTools::FindAcquiringDetectionTrack(Current(), 0, &order));
  EXPECT_EQ(order, 1) << "Ch1 acquires only in the second track";
  CDarvoDetectionChannel from, to;
  ASSERT_TRUE(from.Attach(kqv, two.GetDetectionChannelByName("Ch1"), &two));
  ASSERT_TRUE(to.Attach(kqv, one.GetDetectionChannelByName("Ch1"), &one));
  // Source and target get different gains, 612 and 300, so equal values after the switch prove a
  // copy.
  from.SetDetectorGainFirstImage(612.0);
  from.SetPinholeDiameter(88.0);
  to.SetDetectorGainFirstImage(300.0);
  // Pumping comes before taking: it lets outstanding events arrive so that Take can remove them.
  // The other way round, late events of these writes would show up in the list checked after the
  // switch.
  Pump();
  sink.Take();
  EXPECT_TRUE(Tools().ApplyFastTrackSwitch());
  Pump();
  // Both values are compared with what the source reads back and not with the numbers written, so
  // the test does not depend on the instrument keeping exactly 88.
  EXPECT_DOUBLE_EQ(to.GetDetectorGainFirstImage(), from.GetDetectorGainFirstImage());
  EXPECT_DOUBLE_EQ(to.GetPinholeDiameter(), from.GetPinholeDiameter());
  EXPECT_EQ(WithoutDeviceReports(sink.Take()), std::vector<std::string>{"ThrowEvent(1002,empty)"})
      << "one event, none of the writes";

  // A single track: nothing changes, no event.
  while (Current().GetTrackCount() > 1) Current().Tracks().Remove(1L);
  Pump();
  sink.Take();
  // Having nothing to couple still counts as success.
  EXPECT_TRUE(Tools().ApplyFastTrackSwitch());
  Pump();
  EXPECT_EQ(WithoutDeviceReports(sink.Take()), std::vector<std::string>{});
}

TEST_F(TrackCoupling, TheFastTrackSwitchGivesACopiedSpectralGainAndPinholeToAllEightSpectralChannels) {
  app->GetProgramOptions()->SetFastTrackSwitch(TRUE);
  CComPtr<IDispatch> first, second;
  first.Attach(AddTrack("First", 1));
  second.Attach(AddTrack("Second", 2));
  for (IDispatch* track : {first.p, second.p})
    for (int n = 1; n <= 8; ++n) {
      const std::string name = "ChS" + std::to_string(n);
      const bool acquire = track == second.p && n == 1;  // ChS1 acquires only in the second track
      CComPtr<IDispatch> detection, data;
      detection.Attach(AddDetection(track, name.c_str(), acquire));
      data.Attach(AddData(track, name.c_str(), acquire));
      CKqvProxy<IOleDetectionChannel> d(detection, FALSE);
      // All sixteen channels start at 300 and 40, so every one but the source has to change to
      // pass.
      d.put_DetectorGainFirstImage(300.0);
      d.put_PinholeDiameter(40.0);
    }
  CDarvoTrack two;
  ASSERT_TRUE(two.Attach(kqv, Current().GetTrackByIndex(1)));
  CDarvoDetectionChannel source;
  ASSERT_TRUE(source.Attach(kqv, two.GetDetectionChannelByName("ChS1"), &two));
  source.SetDetectorGainFirstImage(612.0);
  source.SetPinholeDiameter(88.0);
  Pump();
  // Read only after the pump, so that a pinhole still moving has had the chance to report. These
  // readings are the expected values for all channels.
  const double gain = source.GetDetectorGainFirstImage(), pinhole = source.GetPinholeDiameter();
  ASSERT_DOUBLE_EQ(gain, 612.0);

  EXPECT_TRUE(Tools().ApplyFastTrackSwitch());
  Pump();
  // The second track is checked too: its ChS2 to ChS8 must follow their own neighbour ChS1, not
  // just the channels of the first track.
  for (LONG index : {0L, 1L}) {
    CDarvoTrack track;
    ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(index)));
    for (int n = 1; n <= 8; ++n) {
      const std::string name = "ChS" + std::to_string(n);
      CDarvoDetectionChannel channel;
      ASSERT_TRUE(channel.Attach(kqv, track.GetDetectionChannelByName(name.c_str()), &track));
      EXPECT_DOUBLE_EQ(channel.GetDetectorGainFirstImage(), gain) << track.GetName().str() << " " << name;
      EXPECT_DOUBLE_EQ(channel.GetPinholeDiameter(), pinhole) << track.GetName().str() << " " << name;
    }
  }
}

TEST_F(TrackCoupling, AChannelIsSwitchedOnOnlyWithinTheTracksMaximum) {
  const LONG maximum = kqv->GetMaxActiveChannelsPerTrack();
  ASSERT_GT(maximum, 0);
  // Keeps the extra channel at Ch8 or below, so that Ch9 is surely missing from the track in the
  // cases below.
  ASSERT_LT(maximum, 8) << "room for one more channel";
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Full", 1));  // multiplex order 0
  // Fills the track exactly and adds one idle channel. With a maximum of 4, Ch1 to Ch4 acquire and
  // Ch5 is the one left off.
  for (LONG c = 1; c <= maximum + 1; ++c) {
    const std::string name = "Ch" + std::to_string(c);
    CComPtr<IDispatch> detection, data;
    detection.Attach(AddDetection(track, name.c_str(), c <= maximum));
    data.Attach(AddData(track, name.c_str(), c <= maximum));
  }
  const std::string next = "Ch" + std::to_string(maximum + 1);
  Shown();
  // An empty name and RS3 are allowed although the track has no such channel, while an order
  // without a track and the missing Ch9 are refused. Ch1 already acquires and needs no further
  // place, and switching off is allowed even on a full track.
  const struct {
    LONG order;
    std::string name;
    BOOL on, allowed;
  } cases[] = {
      {0, "", TRUE, TRUE},       {0, "RS3", TRUE, TRUE},   {5, "Ch1", TRUE, FALSE},
      {0, "Ch9", TRUE, FALSE},   {0, "Ch1", TRUE, TRUE},   {0, next, FALSE, TRUE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools().CanEnableChannel(c.order, c.name.c_str(), c.on), c.allowed) << c.order << " " << c.name;
    // The two refusals in the table are silent; the message belongs to the full track alone.
    EXPECT_TRUE(Shown().empty()) << c.name;
  }
  // The same channel as in the last case, now switched on: only the flag differs, so the refusal
  // comes from the maximum.
  EXPECT_FALSE(Tools().CanEnableChannel(0, next.c_str(), TRUE));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can't enable new channel.\nMaximum number of active channels per track "
                                              "reached!\nDisable a other channel."});
}

}  // namespace
}  // namespace kqv::testing
