/*
 * Checks which channels of a recording count as needed, how many are acquired, and in which order,
 * under which names and with which colours they become image channels. Two fixtures each build a
 * recording tree in memory: tracks are added to the track list, and data channels are added to
 * each track. The tests then change acquire flags, multiplex orders and ratio operands and ask the
 * recording again. No database or hardware takes part.
 */
#include <gtest/gtest.h>

#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace {

class RecordingChannels : public ::testing::Test {
 protected:
  // The fixture owns the reference that comes with new; the destructor gives it back with Release,
  // not delete.
  RecordingChannels() : recording(new COleRecording) {}
  ~RecordingChannels() override { recording->Release(); }
  // Sets no acquire flag on the track, so the tests rely on a new track being acquired until
  // SetAcquire(0).
  COleTrack* Track(long order) {
    auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
    track->SetMultiplexOrder(order);
    return track;
  }
  COleDataChannel* Channel(COleTrack* track, const char* name, bool acquire) {
    auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
    channel->SetName(name);
    channel->SetAcquire(acquire ? -1 : 0);
    return channel;
  }
  // Makes the ratio depend on exactly one channel: the second operand names track 99 and a channel
  // no test here adds. trackIndex counts from 0, so 0 means the track of multiplex order 1.
  static void Uses(COleDataChannel* ratio, const char* name, long trackIndex) {
    ratio->SetRatioType(eRatioDivide);
    ratio->SetRatioChannel1(name);
    ratio->SetRatioTrack1(trackIndex);
    ratio->SetRatioChannel2("none");
    ratio->SetRatioTrack2(99);
  }
  COleRecording* recording;
};

TEST_F(RecordingChannels, AChannelIsNeededWhenAcquiredOrUsedByANeededCalculation) {
  COleTrack* first = Track(1);
  COleTrack* second = Track(2);
  Channel(first, "Ch1", true);
  Channel(first, "Ch2", false);        // used by the acquired ratio
  Channel(first, "Ch3", false);        // used by nothing
  COleDataChannel* ratio = Channel(second, "R1", true);
  Uses(ratio, "Ch2", 0);
  COleDataChannel* unusedRatio = Channel(second, "R2", false);
  Uses(unusedRatio, "Ch3", 0);
  struct Case {
    long track, channel;
    BOOL needed;
  };
  // Ch2 is needed through R1 although it is not acquired itself; Ch3 is not, because R2, its one
  // user, is not acquired. The last two cases ask for a channel index and a track index beyond the
  // lists and expect FALSE.
  for (Case c : {Case{0, 0, TRUE}, Case{0, 1, TRUE}, Case{0, 2, FALSE}, Case{1, 0, TRUE}, Case{1, 1, FALSE},
                 Case{0, 7, FALSE}, Case{5, 0, FALSE}})
    EXPECT_EQ(recording->IsDataChannelNeeded(c.track, c.channel), c.needed) << c.track << "," << c.channel;
  // R1 keeps its own acquire flag, but its track no longer counts, so Ch2 loses its one effective
  // user.
  second->SetAcquire(0);
  EXPECT_FALSE(recording->IsDataChannelNeeded(0, 1)) << "a track that is not acquired needs nothing";
}

// A uses B, B uses C and C uses A, so a search that follows users without remembering where it has
// been would not come to an end.
TEST_F(RecordingChannels, CalculationsReferringToEachOtherInARingEndTheSearch) {
  COleTrack* track = Track(1);
  COleDataChannel* a = Channel(track, "A", false);
  COleDataChannel* b = Channel(track, "B", false);
  COleDataChannel* c = Channel(track, "C", false);
  Uses(a, "B", 0);
  Uses(b, "C", 0);
  Uses(c, "A", 0);
  for (long i = 0; i < 3; ++i) EXPECT_FALSE(recording->IsDataChannelNeeded(0, i)) << i;
  // One acquired member makes the others needed: B is reached in two steps, from B to its user A
  // and from A to its user C.
  c->SetAcquire(-1);
  EXPECT_TRUE(recording->IsDataChannelNeeded(0, 1)) << "B feeds A, which the acquired C uses";
  EXPECT_TRUE(recording->IsDataChannelNeeded(0, 0)) << "A feeds the acquired C";
}

TEST_F(RecordingChannels, NumberOfChannelsCountsAcquiredChannelsOfGaplessTracks) {
  COleTrack* first = Track(1);
  Channel(first, "Ch1", true);
  Channel(first, "Ch2", false);
  COleTrack* third = Track(3);
  Channel(third, "Ch1", true);
  // With orders 1 and 3 the count is 0 for the whole recording, not 1 for the tracks before the
  // gap.
  EXPECT_EQ(recording->GetNumberOfChannels(), 0) << "multiplex order 2 is missing";
  third->SetMultiplexOrder(2);
  // One acquired Ch1 in each track gives 2; the unacquired Ch2 adds nothing.
  EXPECT_EQ(recording->GetNumberOfChannels(), 2);
  third->SetAcquire(0);
  EXPECT_EQ(recording->GetNumberOfChannels(), 1);
}

}  // namespace

namespace {

class ImageChannels : public ::testing::Test {
 protected:
  ImageChannels() : recording(new COleRecording) {}
  ~ImageChannels() override { recording->Release(); }
  COleTrack* Track(long order, std::initializer_list<std::pair<const char*, bool>> channels) {
    auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
    track->SetMultiplexOrder(order);
    track->SetAcquire(-1);
    // Gives each channel a colour that identifies it: track 1 counts from 16 and track 2 from 32,
    // in the order added and including unacquired channels. ChS, fourth in track 1, therefore has
    // 19.
    long color = order * 16;
    for (auto [name, acquire] : channels) {
      auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
      channel->SetName(name);
      channel->SetAcquire(acquire ? -1 : 0);
      channel->SetColorRef(color++);
    }
    return track;
  }
  COleRecording* recording;
};

// Collection order is not image order: names follow the scanner, camera,
// ratio lists; unknown and unacquired channels make no image.
TEST_F(ImageChannels, ChannelsFollowMultiplexThenNameListOrder) {
  // The track of order 2 is added first, so list position and multiplex order disagree on purpose.
  Track(2, {{"R1", true}, {"Ch2", true}, {"Odd", true}});
  Track(1, {{"TV", true}, {"Ch3", false}, {"ch1", true}, {"ChS", true}});
  struct Case {
    long n;
    const char* name;
    long color;
  };
  // Track 1 comes first with ChS, ch1, TV, then track 2 with Ch2, R1. Names match the lists
  // without regard to letter case but keep their own spelling, as ch1 shows.
  for (Case c : {Case{0, "ChS-T1", 19}, Case{1, "ch1-T1", 18}, Case{2, "TV-T1", 16}, Case{3, "Ch2-T2", 33},
                 Case{4, "R1-T2", 32}}) {
    CSafeString name;
    ASSERT_TRUE(recording->GetImageChannelName(name, c.n)) << c.n;
    EXPECT_STREQ(name, c.name) << c.n;
    EXPECT_EQ(recording->GetImageChannelColor(c.n), c.color) << c.n;
  }
  // Five image channels have the numbers 0 to 4, so 5 is the first one out of range.
  CSafeString none;
  EXPECT_FALSE(recording->GetImageChannelName(none, 5));
  EXPECT_EQ(recording->GetImageChannelColor(5), 0);
  EXPECT_FALSE(recording->SetImageChannelColor(5, 7));
  EXPECT_TRUE(recording->SetImageChannelColor(3, 7));
  EXPECT_EQ(recording->GetImageChannelColor(3), 7);

  struct Lookup {
    long order;
    const char* name;
    long position;
  };
  // The lookup needs both the right order and the right name: Ch2 exists, but not in the track of
  // order 1, so it gives -1.
  for (Lookup l : {Lookup{1, "CH1", 1}, Lookup{2, "r1", 4}, Lookup{1, "Ch2", -1}, Lookup{2, "Odd", -1},
                   Lookup{1, "Ch3", -1}})
    EXPECT_EQ(recording->ImageChFromDetectionCh(l.order, l.name), l.position) << l.order << l.name;

  // Writes each image position into its data channel as the MMF index; the expected numbers repeat
  // the order checked above.
  recording->NumberImageChannels();
  auto* first = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(1));
  auto* second = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(0));
  auto index = [](COleTrack* t, long i) { return static_cast<COleDataChannel*>(t->DataChannels()->GetItemAt(i))->GetMMFIndex(); };
  EXPECT_EQ(index(first, 3), 0);
  EXPECT_EQ(index(first, 2), 1);
  EXPECT_EQ(index(first, 0), 2);
  EXPECT_EQ(index(second, 1), 3);
  EXPECT_EQ(index(second, 0), 4);
}

TEST_F(ImageChannels, NamesCarryTheTrackOnlyWithSeveralImagingTracks) {
  COleTrack* imaging = Track(1, {{"Ch1", true}});
  COleTrack* other = Track(2, {{"Ch2", true}});
  CSafeString name;
  // The bleach track still supplies image channel 1, but it does not count when deciding whether
  // names need a track suffix.
  other->SetIsBleachTrack(-1);
  ASSERT_TRUE(recording->GetImageChannelName(name, 1));
  EXPECT_STREQ(name, "Ch2") << "one imaging track besides a bleach track";
  other->SetIsBleachTrack(0);
  // The orders are now 3 and 2, and without order 1 even image channel 0 has no name.
  imaging->SetMultiplexOrder(3);
  EXPECT_FALSE(recording->GetImageChannelName(name, 0)) << "multiplex order 1 is missing";
}

}  // namespace
