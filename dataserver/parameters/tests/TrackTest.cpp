/*
 * Tests a tree of tracks with their channels and beam splitters against a fake scan controller and
 * a database made for the test. The fixture hangs the track collection on a top object that points
 * at the controller, so property changes arrive there as binary records which the tests read back
 * by byte offset. Storage tests call MakeDatabase first, write the tree under recording 1 and read
 * it into a second collection. A separate group at the end builds whole recordings and checks the
 * sampling numbers they derive from their tracks.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dataserver/parameters/OleRecording.h"

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/tests/ParameterTreeSupport.h"
#include "dataserver/parameters/tests/RecordingTestSchema.h"
#include "platform/dao/testing/DaoFixture.h"

using namespace yrel::dao::testing;
using yrel::scan::testing::FakeOldRastrion;

namespace {

// Used both to build the tree and to check it, so the two sides stay in step.
constexpr int kTracks = 8;

class Track : public ::testing::Test {
 protected:
  // The controller has to be attached before the first track is added, because tracks and their
  // properties are sent on as they are made.
  Track() : tracks(&top) { top.rastrion = &controller; }
  // Empties the collection in the destructor's body, while the controller and the top object it
  // reports to still exist.
  ~Track() override { tracks.RemoveAll(); }
  COleTrack* AddTrack() { return static_cast<COleTrack*>(tracks.AddNewItem()); }
  void MakeDatabase() {
    // The path is assigned inside the call and then used to open the file. The one row inserted
    // here is the recording that the tests address by the id 1.
    BuildDatabase(path = NewTestDatabasePath("tracks"),
                  RecordingTestSchema() + ";INSERT INTO [Recordings] ([RecordingName]) VALUES ('R1')");
    ASSERT_TRUE(access.Open(path.c_str(), TRUE));
    version = ReadDatabaseVersion(&access);
  }
  // Eight tracks, each with two detection channels, a laser line, a beam
  // splitter and two data channels, every value telling its track apart.
  void BuildTree() {
    for (int t = 0; t < kTracks; ++t) {
      COleTrack* track = AddTrack();
      ASSERT_NE(track, nullptr);
      std::string name = "Track " + std::to_string(t + 1);
      track->SetName(name.c_str());
      track->SetMultiplexOrder(t);
      track->SetSampleObservationTime((t + 1) * 1.6e-6);
      // Odd tracks name trigger 2; even ones carry a name without a number, which the controller's
      // record is expected to show as 0.
      track->SetTriggerIn(t % 2 ? "trigger2" : "TriggerX");
      track->SetIDTubeLens("Tube 1");
      for (int d = 0; d < 2; ++d) {
        auto* channel = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
        ASSERT_NE(channel, nullptr);
        channel->SetName(d ? "Ch2" : "Ch1");
        channel->SetDetectorGainFirstImage(100.0 * t + d);
        channel->SetPinholeDiameter(50.5 + t);
        auto* data = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
        data->SetName(d ? "Ch2" : "Ch1");
        // Gives 0x0000FF for the first channel and 0x00FF00 for the second.
        data->SetColorRef(0x0000FF << (8 * d));
        // Runs from 0 to 15 over the whole tree without a repeat, so a channel that lands in the
        // wrong track is noticed.
        data->SetMMFIndex(2 * t + d);
      }
      auto* laser = static_cast<COleIlluminationChannel*>(track->IlluminationChannels()->AddNewItem());
      laser->SetName("488");
      laser->SetPower(10.0 + t);
      auto* splitter = static_cast<COleBeamSplitter*>(track->BeamSplitters()->AddNewItem());
      splitter->SetIDAvailableFilterSet("HFT 488/543");
    }
  }
  static COleTrack* TrackAt(COleTracks& from, long i) { return static_cast<COleTrack*>(from.GetItemAt(i)); }
  // Looks at the second of the two channels, since its values differ from the first one's and
  // would expose a swapped order. For t = 3 it expects a gain of 301, a pinhole of 53.5 and an MMF
  // index of 7. The counts are ASSERTs because the item accesses after them rely on them.
  void ExpectTree(COleTracks& tree) {
    ASSERT_EQ(tree.GetCount(), kTracks);
    for (int t = 0; t < kTracks; ++t) {
      COleTrack* track = TrackAt(tree, t);
      EXPECT_EQ(std::string(track->GetName()), "Track " + std::to_string(t + 1));
      EXPECT_EQ(track->GetMultiplexOrder(), t);
      EXPECT_DOUBLE_EQ(track->GetSampleObservationTime(), (t + 1) * 1.6e-6);
      EXPECT_STREQ(track->GetIDTubeLens(), "Tube 1");
      ASSERT_EQ(track->DetectionChannels()->GetCount(), 2);
      ASSERT_EQ(track->DataChannels()->GetCount(), 2);
      ASSERT_EQ(track->IlluminationChannels()->GetCount(), 1);
      ASSERT_EQ(track->BeamSplitters()->GetCount(), 1);
      auto* second = static_cast<COleDetectionChannel*>(track->DetectionChannels()->GetItemAt(1));
      EXPECT_STREQ(second->GetName(), "Ch2");
      EXPECT_EQ(second->GetDetectorGainFirstImage(), 100.0 * t + 1);
      EXPECT_EQ(second->GetPinholeDiameter(), 50.5 + t);
      auto* data = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(1));
      EXPECT_EQ(data->GetColorRef(), 0x00FF00);
      EXPECT_EQ(data->GetMMFIndex(), 2 * t + 1);
      EXPECT_EQ(static_cast<COleIlluminationChannel*>(track->IlluminationChannels()->GetItemAt(0))->GetPower(),
                10.0 + t);
      EXPECT_STREQ(static_cast<COleBeamSplitter*>(track->BeamSplitters()->GetItemAt(0))->GetIDAvailableFilterSet(),
                   "HFT 488/543");
    }
  }

  FakeOldRastrion controller;
  TreeTop top;
  COleTracks tracks;
  CDaoDatabaseAccess access;
  std::string path;
  long version = 0;
};

TEST_F(Track, AFullTreeReachesTheScanControllerWithItsRecordSizes) {
  // Nothing is sent explicitly: adding items and setting their properties is what fills the
  // controller.
  BuildTree();
  ASSERT_EQ(controller.tracks.size(), static_cast<size_t>(kTracks));
  for (int t = 0; t < kTracks; ++t) {
    const FakeOldRastrion::Track& sent = controller.tracks[t];
    // The record sizes in bytes are part of the controller's binary interface, and the offsets
    // read below hold only for this layout. A change to a record structure shows up here first.
    ASSERT_EQ(sent.record.size(), 752u);
    ASSERT_EQ(sent.detection.size(), 2u);
    ASSERT_EQ(sent.illumination.size(), 1u);
    ASSERT_EQ(sent.splitters.size(), 1u);
    ASSERT_EQ(sent.data.size(), 2u);
    EXPECT_EQ(sent.detection[1].size(), 582u);
    EXPECT_EQ(sent.illumination[0].size(), 86u);
    EXPECT_EQ(sent.splitters[0].size(), 100u);
    EXPECT_EQ(sent.data[1].size(), 458u);
    char text[51];
    EXPECT_EQ(std::string(TextAt(sent.record.data(), 0, text)), "Track " + std::to_string(t + 1));
    EXPECT_EQ(LongAt(sent.record.data(), 54), t);
    EXPECT_DOUBLE_EQ(DoubleAt(sent.record.data(), 70), (t + 1) * 1.6e-6);
    EXPECT_EQ(LongAt(sent.record.data(), 190), t % 2 ? 2 : 0) << "trigger numbers";
    EXPECT_STREQ(TextAt(sent.record.data(), 592, text), "Tube 1");
    EXPECT_EQ(DoubleAt(sent.detection[1].data(), 450), 100.0 * t + 1) << "each channel went to its own track";
    EXPECT_EQ(LongAt(sent.data[1].data(), 442), 2 * t + 1);
  }
}

TEST_F(Track, AFullTreeIsStoredReloadedAndCopied) {
  MakeDatabase();
  BuildTree();
  ASSERT_TRUE(tracks.WriteRecords(&access, version, 1));
  // This collection has no top object, so what it holds can have come only from the database.
  COleTracks reloaded;
  ASSERT_TRUE(reloaded.ReadRecords(&access, version, 1));
  ExpectTree(reloaded);

  COleTracks copy;
  copy.Assign(&tracks);
  ExpectTree(copy);
  // Changing the original at both levels, a track and one of its channels, shows that Assign
  // copied the children too and did not share them.
  TrackAt(tracks, 0)->SetName("Changed");
  static_cast<COleDetectionChannel*>(TrackAt(tracks, 0)->DetectionChannels()->GetItemAt(0))->SetName("X");
  EXPECT_STREQ(TrackAt(copy, 0)->GetName(), "Track 1") << "the copy is its own";
  EXPECT_STREQ(static_cast<COleDetectionChannel*>(TrackAt(copy, 0)->DetectionChannels()->GetItemAt(0))->GetName(),
               "Ch1");
}

TEST_F(Track, DeletingARecordingRowRemovesItsWholeTree) {
  MakeDatabase();
  BuildTree();
  ASSERT_TRUE(tracks.WriteRecords(&access, version, 1));
  // Only the row in Recordings is deleted by the statement. No collection takes part, so the
  // dependent rows must be removed by the database itself.
  access.Database()->Execute("DELETE FROM [Recordings] WHERE [IDRecording] = 1");
  for (const char* table : {"Tracks", "DetectionChannels", "IlluminationChannels", "BeamSplitters", "DataChannels"}) {
    // A second access object made from the open one, with a recordset of its own for each table.
    CDaoDatabaseAccess rows(access);
    ASSERT_TRUE(rows.OpenRecordset((std::string("SELECT * FROM [") + table + "];").c_str()));
    EXPECT_TRUE(rows.IsEOF()) << table;
  }
}

TEST_F(Track, ATrackThatIsNotAcquiredIsNotStored) {
  MakeDatabase();
  AddTrack()->SetName("Kept");
  // This track exists in memory but is passed over by WriteRecords, so one row comes back instead
  // of two.
  AddTrack()->SetAcquire(0);
  ASSERT_TRUE(tracks.WriteRecords(&access, version, 1));
  COleTracks back;
  ASSERT_TRUE(back.ReadRecords(&access, version, 1));
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_STREQ(TrackAt(back, 0)->GetName(), "Kept");
}

TEST_F(Track, ObservationTimeUnitIsKnownForNewRowsAndGuessedForOldOnes) {
  MakeDatabase();
  // Rows A and B are inserted by SQL and so lack what WriteRecords stores about the unit; the
  // reader has to guess it from the size of the number. The 5 is taken as microseconds and becomes
  // 5e-6, while 0.05 is taken as seconds and stays. Row C, written by the collection, must come
  // back as 0.05e-6 although its number alone would mislead the guess.
  access.Database()->Execute(
      "INSERT INTO [Tracks] ([IDRecording], [TrackName], [SampleObservationTime]) VALUES (1, 'A', 5)");
  access.Database()->Execute(
      "INSERT INTO [Tracks] ([IDRecording], [TrackName], [SampleObservationTime]) VALUES (1, 'B', 0.05)");
  COleTrack* fast = AddTrack();
  fast->SetName("C");
  fast->SetSampleObservationTime(0.05e-6);  // 0.05 microseconds, below the old guess's limit
  ASSERT_TRUE(tracks.WriteRecords(&access, version, 1));
  struct Case {
    long version;
    double a, b, c;
  };
  // The version is passed in instead of the file's own, so one set of rows plays both ages. With
  // version 2.8 each time is also divided by 0.7: row A becomes 5e-6 / 0.7, about 7.14e-6.
  for (const Case& k : {Case{MakeDatabaseVersion(3, 3), 5e-6, 0.05, 0.05e-6},
                        Case{MakeDatabaseVersion(2, 8), 5e-6 / 0.7, 0.05 / 0.7, 0.05e-6 / 0.7}}) {
    COleTracks back;
    back.ReadRecords(&access, k.version, 1);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_DOUBLE_EQ(TrackAt(back, 0)->GetSampleObservationTime(), k.a) << std::hex << k.version;
    EXPECT_DOUBLE_EQ(TrackAt(back, 1)->GetSampleObservationTime(), k.b) << std::hex << k.version;
    EXPECT_DOUBLE_EQ(TrackAt(back, 2)->GetSampleObservationTime(), k.c) << std::hex << k.version;
  }
}

TEST_F(Track, BleachRepeatKeepsItsCountWhileSwitchedOff) {
  COleTrack* track = AddTrack();
  struct Step {
    int what;  // 0 count, 1 enable
    long value;
    long stored;
  };
  // One number holds both count and switch: a count n is stored as n when on and as 1 - n when
  // off. Setting 3 while off stores -2; switching on gives 1 - (-2) = 3, and switching on again
  // must not flip it back. A new count of 5 goes in directly, and switching off stores -4.
  for (const Step& s : {Step{0, 3, -2}, Step{1, -1, 3}, Step{1, -1, 3}, Step{0, 5, 5}, Step{1, 0, -4}}) {
    if (s.what == 0)
      track->SetBleachRepeat(s.value);
    else
      track->SetEnableBleachRepeat(static_cast<short>(s.value));
    EXPECT_EQ(LongAt(controller.tracks[0].record.data(), 692), s.stored);
    // Values above zero mean on, so a count of 1 stays distinct when off, where it is 0. For -4
    // the getter has to return 1 + 4 = 5.
    EXPECT_EQ(track->GetBleachRepeat(), s.stored > 0 ? s.stored : 1 - s.stored);
  }
}

TEST_F(Track, KeptSamplingStaysAsTheScanControllerHasIt) {
  COleTrack* track = AddTrack();
  track->SetSamplingNumber(4);
  EXPECT_EQ(LongAt(controller.tracks[0].record.data(), 66), 4);
  // From here on the controller's number is frozen at 4. The rename is a further change to the
  // track, which must not carry the 16 along either.
  track->SetKeepSampling(TRUE);
  track->SetSamplingNumber(16);
  track->SetName("Renamed");
  EXPECT_EQ(LongAt(controller.tracks[0].record.data(), 66), 4);
  EXPECT_EQ(track->GetSamplingNumber(), 16) << "reading back leaves the object's own value";
}

TEST_F(Track, RemovingATrackRemovesItAndItsChannelsFromTheScanController) {
  BuildTree();
  ASSERT_TRUE(tracks.RemoveAt(2));
  ASSERT_EQ(controller.tracks.size(), static_cast<size_t>(kTracks - 1));
  char text[51];
  // The tracks behind the gap close up, so index 2 now holds what was the fourth track.
  EXPECT_STREQ(TextAt(controller.tracks[2].record.data(), 0, text), "Track 4");
  // Both channels of the removed track are deleted under its old index 2.
  EXPECT_EQ(controller.CountCalls("DetectionChannelDelete(2,"), 2);
  // Clears the log so that its front is the call caused by the rename below.
  controller.calls.clear();
  static_cast<COleDetectionChannel*>(TrackAt(tracks, 2)->DetectionChannels()->GetItemAt(0))->SetName("Moved");
  EXPECT_EQ(controller.calls.front(), "DetectionChannelSet(2,0)") << "the tracks behind moved down one index";
}

}  // namespace

namespace {

TEST(RecordingTracks, SamplingNumbersComeFromTheLastMatchingTrack) {
  struct Case {
    std::vector<std::array<long, 3>> tracks;  // mode, method, number
    long mode1, mode1Method2, mode2, mode2Method2;
  };
  // A recording without a matching track reports 1, and modes 0 and 3 match nothing. For mode 1
  // the last track counts whatever its method, so 4 then 6 gives 6. For mode 2 a method 1 track
  // with 3 still gives 3 although a method 2 track with 5 follows. Numbers of zero or below are
  // replaced: the 0 in mode 1 reads as -1, and the mode 2 case with 0 and -2 reads as 2147483647,
  // the largest 32-bit signed value.
  const Case cases[] = {
      {{}, 1, 1, 1, 1},
      {{{1, 1, 4}, {1, 2, 6}}, 6, 6, 1, 1},
      {{{1, 2, 6}, {1, 1, 4}}, 4, 6, 1, 1},
      {{{1, 2, 0}}, -1, -1, 1, 1},
      {{{2, 1, 3}, {2, 2, 5}}, 1, 1, 3, 5},
      {{{2, 3, 0}, {2, 2, -2}}, 1, 1, 2147483647, 2147483647},
      {{{0, 2, 9}, {3, 2, 9}}, 1, 1, 1, 1},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    // The recording is counted and is given up with Release, not delete. The checks in between are
    // EXPECTs, so a failure does not skip that call.
    auto* recording = new COleRecording;
    for (auto [mode, method, number] : cases[k].tracks) {
      auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
      track->SetSamplingMode(mode);
      track->SetSamplingMethod(method);
      track->SetSamplingNumber(number);
    }
    EXPECT_EQ(recording->GetMode1SamplingNumber(), cases[k].mode1) << k;
    EXPECT_EQ(recording->GetMode1Method2SamplingNumber(), cases[k].mode1Method2) << k;
    EXPECT_EQ(recording->GetMode2SamplingNumber(), cases[k].mode2) << k;
    EXPECT_EQ(recording->GetMode2Method2SamplingNumber(), cases[k].mode2Method2) << k;
    recording->SetMode2SamplingNumber(8);
    // Cases that expect 1 have no mode 2 track to take the new number, so the value is read back
    // only for the others.
    if (cases[k].mode2 != 1) EXPECT_EQ(recording->GetMode2SamplingNumber(), 8) << k;
    recording->Release();
  }
}

}  // namespace
