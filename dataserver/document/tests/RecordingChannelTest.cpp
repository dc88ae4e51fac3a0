/*
 * Checks two answers a recording derives from its tracks: whether a data channel is needed, and
 * how many channels are acquired. The fixture owns one recording, and its helpers append tracks
 * and channels through the recording's own lists. The tests then change acquire flags, ratio
 * operands or multiplex orders and ask again, so the answers must follow the present state of the
 * tree.
 */
#include <gtest/gtest.h>

#include "dataserver/document/OleDataChannel.h"
#include "dataserver/document/OleDataChannels.h"
#include "dataserver/document/OleRecording.h"
#include "dataserver/document/OleTrack.h"
#include "dataserver/document/OleTracks.h"

namespace {

class RecordingChannels : public ::testing::Test {
 protected:
  RecordingChannels() : recording(new COleRecording) {}
  ~RecordingChannels() override { recording->Release(); }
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
  // Operand 1 pairs a channel name with a zero-based track index, so 0 is the track added first.
  // Operand 2 points at track 99, which no test creates, and so refers to nothing.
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
  // (0, 1) is Ch2, needed only through R1. (0, 2) is Ch3, whose one user R2 is itself not needed.
  // The last two cases ask for a channel and a track that do not exist.
  for (Case c : {Case{0, 0, TRUE}, Case{0, 1, TRUE}, Case{0, 2, FALSE}, Case{1, 0, TRUE}, Case{1, 1, FALSE},
                 Case{0, 7, FALSE}, Case{5, 0, FALSE}})
    EXPECT_EQ(recording->IsDataChannelNeeded(c.track, c.channel), c.needed) << c.track << "," << c.channel;
  second->SetAcquire(0);
  EXPECT_FALSE(recording->IsDataChannelNeeded(0, 1)) << "a track that is not acquired needs nothing";
}

TEST_F(RecordingChannels, CalculationsReferringToEachOtherInARingEndTheSearch) {
  COleTrack* track = Track(1);
  COleDataChannel* a = Channel(track, "A", false);
  COleDataChannel* b = Channel(track, "B", false);
  COleDataChannel* c = Channel(track, "C", false);
  Uses(a, "B", 0);
  Uses(b, "C", 0);
  Uses(c, "A", 0);
  // Nothing in the ring is acquired, so the search finds no reason to stop early and must notice
  // that it has come round.
  for (long i = 0; i < 3; ++i) EXPECT_FALSE(recording->IsDataChannelNeeded(0, i)) << i;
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
  EXPECT_EQ(recording->GetNumberOfChannels(), 0) << "multiplex order 2 is missing";
  third->SetMultiplexOrder(2);
  EXPECT_EQ(recording->GetNumberOfChannels(), 2);
  // The track keeps order 2, so no gap appears; its one acquired channel just stops counting.
  third->SetAcquire(0);
  EXPECT_EQ(recording->GetNumberOfChannels(), 1);
}

}  // namespace
