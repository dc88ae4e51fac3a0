// Channel-kind, spectral, sample-type, bleach and marker queries of a recording.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;

// Builds small track trees in memory and asks the recording questions about them, with neither a
// scan controller nor a hardware server connected. A track is given by its multiplex order, its
// detectors and its data channels, the latter two as pairs of name and acquire flag. The names
// decide what a channel counts as, and the flags on channel and track decide whether it counts at
// all. Tests then change single flags, modes or orders on the same tree and ask again, so the
// steps within a test depend on their order.
class RecordingQueries : public ::testing::Test, protected RecordingTreeBuilder {};

TEST_F(RecordingQueries, ScannerAndCameraRecordingsFollowTheirAcquiredDetectors) {
  struct Case {
    const char* detector;
    bool acquired, scanner, camera, monochrome;
  };
  // Case does not matter, as "chs" counts like a scanner detector. TV and TVR are both cameras,
  // but TV alone is monochrome. A detector that is not acquired makes the recording neither kind,
  // and so does an unknown name such as "Mine".
  for (Case c : {Case{"Ch1", true, true, false, false}, Case{"chs", true, true, false, false},
                 Case{"TV", true, false, true, true}, Case{"TVR", true, false, true, false},
                 Case{"Ch1", false, false, false, false}, Case{"Mine", true, false, false, false}}) {
    // Drops the track of the case before; an acquired Ch1 left over from it would still count in
    // the TV case.
    Reset();
    Track(1, {{c.detector, c.acquired}}, {});
    EXPECT_EQ(recording->IsScannerRecording(), c.scanner) << c.detector;
    EXPECT_EQ(recording->IsCameraRecording(), c.camera) << c.detector;
    EXPECT_EQ(recording->IsMonochromeCamera(), c.monochrome) << c.detector;
  }
}

TEST_F(RecordingQueries, ASpectralDetectorMakesASeriesOfItsChannelCount) {
  COleTrack* plain = Track(1, {{"Ch1", true}}, {{"Ch1", true}, {"Ch2", true}});
  // The three outputs may be null when the caller just wants the yes or no.
  EXPECT_FALSE(recording->GetSpectralScanInfo(nullptr, nullptr, nullptr));
  EXPECT_EQ(recording->GetNumberOfImageChannels(), 2);
  COleTrack* spectral = Track(2, {{"ChS", true}}, {{"ChS", true}});
  auto* detector = static_cast<COleDetectionChannel*>(spectral->DetectionChannels()->GetItemAt(0));
  detector->SetZovSpectralScanChannels(8);
  detector->SetZovWavelengthStart1(500.0);
  detector->SetZovWavelengthEnd1(580.0);
  long channels = 0;
  double start = 0, end = 0;
  ASSERT_TRUE(recording->GetSpectralScanInfo(&channels, &start, &end));
  EXPECT_EQ(channels, 8);
  EXPECT_EQ(start, 500.0);
  EXPECT_EQ(end, 580.0);
  // The spectral channels take the place of the other track's two image channels and are not added
  // to them: 8, not 10.
  EXPECT_EQ(recording->GetNumberOfImageChannels(), 8);
  EXPECT_FALSE(recording->GetUnstoredSpectralRange(&start, &end)) << "the spectral channel is stored";
  // The detector stays acquired and just its data channel is switched off. The range then moves
  // from the stored query to the unstored one.
  static_cast<COleDataChannel*>(spectral->DataChannels()->GetItemAt(0))->SetAcquire(0);
  EXPECT_FALSE(recording->GetSpectralScanInfo(nullptr, nullptr, nullptr));
  // Cleared so that the 580 expected below cannot be a leftover of the earlier call.
  start = end = 0;
  EXPECT_TRUE(recording->GetUnstoredSpectralRange(&start, &end));
  EXPECT_EQ(end, 580.0);
  // With the plain track off as well, and the spectral data channel still off, no image channel is
  // left.
  plain->SetAcquire(0);
  EXPECT_EQ(recording->GetNumberOfImageChannels(), 0);
}

TEST_F(RecordingQueries, SampleTypesFollowBitsPerSampleAndScanMode) {
  COleTrack* track = Track(1, {{"Ch1", true}}, {{"Ch2", true}, {"ChS1", true}});
  static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0))->SetBitsPerSample(12);  // Ch2: image 1
  struct Case {
    const char* mode;
    long channel, bytes, type;
  };
  // In Plane and Stack the type follows the sample size: image 0 has one byte and type 1, image 1
  // with its 12 bits has two bytes and type 2. Read-back and mean-of-region modes give type 5
  // while the byte count still follows the bits, so MeanOfRoi on channel 1 is 2 bytes with type 5.
  // Index 2 is past the two image channels and falls back to one byte and type 1.
  for (Case c : {Case{"Plane", 0, 1, 1}, Case{"Plane", 1, 2, 2}, Case{"Stack", 2, 1, 1}, Case{"ReadBack", 0, 1, 5},
                 Case{"MeanOfRoi", 1, 2, 5}, Case{"StackMeanOfRoi", 0, 1, 5}}) {
    recording->SetScanMode(c.mode);
    EXPECT_EQ(recording->GetChannelBytesPerSample(c.channel), c.bytes) << c.mode << " " << c.channel;
    EXPECT_EQ(recording->GetImageChannelDataType(c.channel), c.type) << c.mode << " " << c.channel;
  }
  recording->SetScanMode("Plane");
  // Setting the type goes through to the data channel: type 2 turns a one-byte channel into one of
  // 12 bits.
  ASSERT_TRUE(recording->SetImageChannelDataType(0, 2));
  auto* first = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(1));  // ChS1: image 0
  EXPECT_EQ(first->GetBitsPerSample(), 12);
  EXPECT_EQ(first->GetSampleType(), 2);
  ASSERT_TRUE(recording->SetImageChannelDataType(1, 1));
  EXPECT_EQ(recording->GetImageChannelDataType(1), 1);
  // Reading index 2 gave a default above, but there is no channel to write to, so setting it is
  // refused.
  EXPECT_FALSE(recording->SetImageChannelDataType(2, 2));
}

TEST_F(RecordingQueries, SpectralRecordingsStoreEveryChannelAsTheFirst) {
  COleTrack* track = Track(1, {{"ChS", true}}, {{"ChS", true}, {"Ch1", true}});
  static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0))->SetBitsPerSample(12);
  recording->SetScanMode("Plane");
  // Index 1 is Ch1, whose own bit depth was left alone, and index 5 does not exist. Both still
  // answer 2 bytes and type 2, which come from the 12 bits of the first channel.
  for (long n : {0, 1, 5}) {
    EXPECT_EQ(recording->GetChannelBytesPerSample(n), 2) << n;
    EXPECT_EQ(recording->GetImageChannelDataType(n), 2) << n;
  }
}

TEST_F(RecordingQueries, RatioChannelsAreCountedOverAcquiredImagingTracks) {
  COleTrack* first = Track(1, {{"Ch1", true}}, {{"Ch1", true}, {"R1", true}, {"R2", false}, {"Mine", true}});
  // The number is the position in the track's data channels: 1 is R1, 2 is R2, which is not
  // acquired, and 3 is "Mine".
  Ratio(first, 1);
  Ratio(first, 2);
  Ratio(first, 3);  // not an image channel
  COleTrack* bleach = Track(2, {{"Ch1", true}}, {{"R1", true}});
  Ratio(bleach, 0);
  bleach->SetIsBleachTrack(-1);
  COleTrack* off = Track(3, {{"Ch1", true}}, {{"R1", true}});
  Ratio(off, 0);
  off->SetAcquire(0);
  // R1 of the first track is the one that counts; the second track is a bleach track and the third
  // is not acquired.
  EXPECT_EQ(recording->CountRatioChannels(), 1);
  bleach->SetIsBleachTrack(0);
  off->SetAcquire(-1);
  // Both other tracks now add their R1, so the count goes from 1 to 3.
  EXPECT_EQ(recording->CountRatioChannels(), 3);
}

TEST_F(RecordingQueries, ImagingTracksAreThoseWithAnAcquiredImageChannel) {
  COleTrack* scanner = Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  COleTrack* camera = Track(2, {{"TV", true}}, {{"TV", true}});
  COleTrack* ratioOnly = Track(3, {{"Ch1", true}}, {{"R1", true}});
  COleTrack* spectral = Track(4, {{"ChS", true}}, {{"Mine", true}});
  struct Case {
    COleTrack* track;
    BOOL withCamera, acquired;
  };
  // A camera track counts when the caller asks for cameras too, and a ratio channel alone is not
  // enough. The spectral track has no image channel among its data channels, yet counts through
  // its acquired ChS detector.
  for (Case c : {Case{scanner, FALSE, TRUE}, Case{camera, FALSE, FALSE}, Case{camera, TRUE, TRUE},
                 Case{ratioOnly, TRUE, FALSE}, Case{spectral, FALSE, TRUE}})
    EXPECT_EQ(recording->IsTrackChannelAcquired(c.track, c.withCamera), c.acquired) << c.track->GetMultiplexOrder();
  spectral->SetAcquire(0);
  EXPECT_FALSE(recording->IsTrackChannelAcquired(spectral, TRUE)) << "the spectral detector counts only when acquired";
  EXPECT_TRUE(recording->HasSeveralImagingTracks());
  // The camera track is still there and acquired. It is missed because tracks are looked up by
  // consecutive order, not by their place in the list.
  camera->SetMultiplexOrder(7);
  EXPECT_FALSE(recording->HasSeveralImagingTracks()) << "order 2 is missing after the first imaging track";
  EXPECT_TRUE(recording->HasTrackOne());
  // In TV mode the answer is no although the track of order 1 still exists. The mode is set back
  // before the order is changed, so that each of the two conditions is tested alone.
  recording->SetScanMode("TV");
  EXPECT_FALSE(recording->HasTrackOne());
  recording->SetScanMode("Plane");
  scanner->SetMultiplexOrder(5);
  EXPECT_FALSE(recording->HasTrackOne());
}

TEST_F(RecordingQueries, ATrackWithOneDataChannelIsAppendedLocally) {
  ASSERT_TRUE(recording->AddTrackWithDataChannel("Track A", "Ch3"));
  ASSERT_EQ(recording->GetTrackList()->GetCount(), 1);
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(0));
  EXPECT_STREQ(track->GetName(), "Track A");
  EXPECT_EQ(track->GetSampleObservationTime(), 0.0);
  ASSERT_EQ(track->DataChannels()->GetCount(), 1);
  auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0));
  EXPECT_STREQ(channel->GetName(), "Ch3");
  EXPECT_EQ(channel->GetColorRef(), 0x00FFFFFF);
}

TEST_F(RecordingQueries, SpotBleachPositionsBelongToTheFirstBleachTrack) {
  // The odd start values show that the failing call clears its outputs and does not leave them as
  // they were.
  double x = 9, y = 9;
  short enabled = 9;
  EXPECT_FALSE(recording->GetSpotBleachPosition(&x, &y, &enabled));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(enabled, 0);
  EXPECT_FALSE(recording->SetSpotBleachPosition(1, 2));
  Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  COleTrack* bleach = Track(2, {{"Ch1", true}}, {{"Ch1", true}});
  COleTrack* later = Track(3, {{"Ch1", true}}, {{"Ch1", true}});
  // With bleach tracks at orders 2 and 3, the position must go to order 2 and leave the later
  // track at 0.
  bleach->SetIsBleachTrack(-1);
  later->SetIsBleachTrack(-1);
  bleach->SetEnableSpotBleachPosition(-1);
  ASSERT_TRUE(recording->SetSpotBleachPosition(12.5, -3.0));
  ASSERT_TRUE(recording->GetSpotBleachPosition(&x, &y, &enabled));
  EXPECT_EQ(x, 12.5);
  EXPECT_EQ(y, -3.0);
  EXPECT_EQ(enabled, -1);
  EXPECT_EQ(later->GetSpotBleachPositionX(), 0.0);
}

TEST_F(RecordingQueries, BleachRegionsCountOnlyForABleachTrackUsingThem) {
  COleTrack* bleach = Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  bleach->SetIsBleachTrack(-1);
  const OverlayPoint corners[] = {{10, 10}, {20, 20}};
  recording->GetBleachOverlay()->AddElement(kOverlayRectangle, corners, 2);
  // Three things have to hold together: a bleach track, its use of bleach parameters, and an
  // enabled element in the bleach overlay. The steps below add the second and then take away the
  // third.
  EXPECT_FALSE(recording->HasBleachTrackWithRegions()) << "the track does not use bleach parameters";
  bleach->SetUseBleachParameters(-1);
  EXPECT_TRUE(recording->HasBleachTrackWithRegions());
  recording->GetBleachOverlay()->SetElementEnabled(0, FALSE);
  EXPECT_FALSE(recording->HasBleachTrackWithRegions()) << "no element is enabled";
}

TEST_F(RecordingQueries, EveryBleachIndexGivesTheOneNumberedBleachOverlay) {
  CVectorOverlay* first = recording->GetBleachRoiOverlay(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->AreElementNumbersShown());
  EXPECT_EQ(first->GetElementCount(), 0);
  // Indexes past the end or below zero do not give null. As it is one shared object, a region
  // drawn through one index appears under all of them.
  for (int index : {1, 7, -1}) EXPECT_EQ(recording->GetBleachRoiOverlay(index), first) << index;
  EXPECT_EQ(recording->GetBleachOverlay(), first);
  EXPECT_NE(recording->GetRoiOverlay(), first) << "the region overlay is another one";
}

TEST_F(RecordingQueries, MarkerTextsAreFoundByTriggerPinAndPosition) {
  struct Marker {
    const char* trigger;
    const char* description;
  };
  for (Marker m : {Marker{"Trigger1", "first"}, Marker{"trigger2", "second"}, Marker{"Trigger1", "third"},
                   Marker{"", "fourth"}}) {
    auto* marker = static_cast<COleMarker*>(recording->GetMarkerList()->AddNewItem());
    marker->SetTriggerIn(m.trigger);
    marker->SetDescription(m.description);
  }
  struct Case {
    long index, pin;
    const char* text;  // null: none
  };
  // The index counts among the markers of one trigger, not in the whole list: "third" is index 1
  // of pin 0 because "second" sits on another trigger. Pins count from zero while the trigger
  // names count from one, so pin 1 is "trigger2", whose small letter makes no difference.
  for (Case c : {Case{0, 0, "first"}, Case{1, 0, "third"}, Case{0, 1, "second"}, Case{2, 0, nullptr},
                 Case{0, 2, nullptr}}) {
    CSafeString text;
    EXPECT_EQ(recording->GetTriggerMarkerText(c.index, text, c.pin), c.text != nullptr) << c.index << "," << c.pin;
    if (c.text) {
      EXPECT_STREQ(text, c.text);
    }
  }
  CSafeString text;
  // Here the number is the position in the whole list, so the marker without a trigger is found at
  // 3, and 4 is past the end.
  ASSERT_TRUE(recording->GetMarkerDescription(text, 3));
  EXPECT_STREQ(text, "fourth");
  EXPECT_FALSE(recording->GetMarkerDescription(text, 4));
}

}  // namespace
