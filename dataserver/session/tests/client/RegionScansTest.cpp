// Scans of regions driven through "Darvo.Document" on the booted simulated
// instrument: the session's regions drawn by automation, a mean-of-regions
// series started after a frame, its live image checked against what the
// simulated specimen holds, its time stamps, then saved and reopened. (The
// regions' table itself is the window's second store, which no document
// member hands out.)
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ScanShapes.h"

using namespace yrel::session::testing;

namespace {

// Two channels of one track watched in three regions (the bead in focus,
// a stretch of the ring, the empty background) over a time series of
// three frames half a second apart, after a frame scanned into the window.
class RegionSeriesTest : public ScanShapesTest {
 protected:
  static constexpr int kFrames = 3;
  static constexpr double kInterval = 0.5;  // seconds
  static constexpr LONG kColours[2] = {0x73FF00, 0xFF00FF};

  // The session's regions: one rectangle per box, its corners the box's
  // first sample and the one past its last (the mask covers the box).
  void DrawRegions(const std::vector<Box>& boxes) {
    regions = CallObject(session, darvo::kRoiList);
    ASSERT_TRUE(regions);
    Call(regions, overlay::kRemoveAllDrawingElements);
    for (const Box& b : boxes)
      ASSERT_EQ(CallLong(regions, overlay::kAddSimpleDrawingElement,
                         {overlay::kRectangle, LONG(b.x0), LONG(b.y0), LONG(b.x1), LONG(b.y1)}),
                -1);
    ASSERT_EQ(CallLong(regions, overlay::kGetNumberDrawingElements), LONG(boxes.size()));
    ASSERT_EQ(Put(recording, recording::kUseROIs, true), S_OK);
  }

  void SetUp() override {
    ScanShapesTest::SetUp();
    if (HasFatalFailure()) return;
    Shape(shape);
    ASSERT_FALSE(HasFatalFailure());
    // Colours of the channels' own, neither the display's defaults nor alike.
    CComPtr<IDispatch> channels =
        CallObject(CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)}),
                   track::kDataChannels);
    for (LONG c = 0; c < 2; ++c)
      ASSERT_EQ(Put(CallObject(channels, collection::kItem, {c}), data::kColorRef, kColours[c]), S_OK);
    frame = ScanToEnd();
    ASSERT_TRUE(frame);
    sights = SightsOf(shape);
    ExpectChannelsShow(frame, sights, kShapeSamples, kShapeLines);
    const Box bead =
        Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), kShapeSamples, kShapeLines, 2);
    const int ringX = int((0.5 + Specimen::kRingRadius) * kShapeSamples);
    const Box ring{ringX - 1, kShapeLines / 2 - 6, ringX + 2, kShapeLines / 2 + 6};
    const Box empty{2, 30, 8, 34};
    ASSERT_LT(TruthMean(empty, kShapeSamples, kShapeLines, sights[0], 0.0), Specimen::kBackground + 0.5)
        << "the background box holds no structure";
    DrawRegions({bead, ring, empty});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Put(recording, recording::kTimeSeries, true), S_OK);
    ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(kFrames)), S_OK);
    ASSERT_EQ(Put(CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)}),
                  track::kTimeBetweenStacks, kInterval),
              S_OK);
    live = ScanToEnd(darvo::kStartScanMeanOfRois);
    ASSERT_TRUE(live);
  }

  const std::vector<TrackShape> shape{TrackShape{2}};
  std::vector<Specimen::Sight> sights;
  CComPtr<IDispatch> regions, frame, live;
};

// The window keeps the live image in its main store (the session's
// default) and the regions' table beside it: the client sees one frame of
// the two channels, stamped with the table's times one interval apart.
TEST_F(RegionSeriesTest, RunsToItsEndInTheFramesWindowStampedAtTheIntervalAndReopensIdentical) {
  EXPECT_EQ(live.p, frame.p) << "the frame's window";
  EXPECT_EQ(CallLong(live, document::kIsScanTypeMeanOfRoi), 0) << "the live image";
  EXPECT_EQ(CallLong(live, document::kGetDimensionChannels), 2);
  EXPECT_EQ(CallLong(live, document::kGetDimensionX), kShapeSamples);
  EXPECT_EQ(CallLong(live, document::kGetDimensionY), kShapeLines);
  EXPECT_EQ(CallLong(live, document::kGetDimensionTime), 1);
  std::vector<double> stamps;
  for (LONG t = 0; t < kFrames; ++t) {
    const CComVariant stamp = Call(live, document::kGetTimeStamp, {t});
    ASSERT_EQ(stamp.vt, VT_R8) << "time stamp " << t;
    stamps.push_back(stamp.dblVal);
  }
  for (int t = 1; t < kFrames; ++t) EXPECT_NEAR(stamps[t] - stamps[t - 1], kInterval, 0.01) << "frame " << t;
  CComPtr<IDispatch> reopened;
  ExpectReopensIdentical(live, &reopened);
  ASSERT_TRUE(reopened);
  // The window shows each channel in the colour the recording holds, as
  // the reopened file does: the track's two channels, not a default.
  CComPtr<IDispatch> tracks = CallObject(CallObject(live, document::kRecording), recording::kTracks);
  CComPtr<IDispatch> channels = CallObject(CallObject(tracks, collection::kItem, {LONG(0)}), track::kDataChannels);
  for (LONG c = 0; c < 2; ++c) {
    const LONG held = CallLong(CallObject(channels, collection::kItem, {c}), data::kColorRef);
    EXPECT_EQ(CallLong(live, document::kGetChannelColor, {c}), held) << "channel " << c << " while scanned";
    EXPECT_EQ(CallLong(reopened, document::kGetChannelColor, {c}), held) << "channel " << c << " reopened";
    EXPECT_EQ(held, kColours[c]) << "channel " << c << " as the session's recording set it";
  }
}

// The live image shows the specimen inside the regions as the frame did:
// the unit scans only the regions' rows, each where the frame has it.
TEST_F(RegionSeriesTest, TheLiveImageShowsTheSpecimenInsideTheRegions) {
  ExpectChannelsShow(live, sights, kShapeSamples, kShapeLines);
}

}  // namespace

namespace {

// A frame scanned with a region and Y interpolation 2: the region's rows
// 20 to 35 sit at scanned positions 9.75 to 17.25 of 32 scanned lines, so
// the scanner takes lines 9 to 18 and the window gets every row of the
// region; the scan ends by itself with the lines the scanner sent.
TEST_F(ScanShapesTest, AnInterpolatedRegionScanFillsEveryRowOfTheRegion) {
  const std::vector<TrackShape> shape{TrackShape{1}};
  Shape(shape);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Put(recording, recording::kInterpolationY, LONG(2)), S_OK);
  CComPtr<IDispatch> regions = CallObject(session, darvo::kRoiList);
  ASSERT_TRUE(regions);
  Call(regions, overlay::kRemoveAllDrawingElements);
  ASSERT_EQ(CallLong(regions, overlay::kAddSimpleDrawingElement, {overlay::kRectangle, LONG(0), LONG(20),
                                                                 LONG(kShapeSamples), LONG(36)}),
            -1);
  ASSERT_EQ(Put(recording, recording::kUseROIs, true), S_OK);
  CComPtr<IDispatch> frame = ScanToEnd();
  ASSERT_TRUE(frame);
  const std::vector<BYTE> plane = Plane(frame, 0, kShapeSamples, kShapeLines);
  ASSERT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines);
  // Every kept row holds counts (the background alone gives two a sample),
  // and the brightest of them is where the specimen's brightest row is.
  const Specimen::Sight sight = SightsOf(shape)[0];
  int brightest = -1, truthBrightest = -1;
  double most = -1, truthMost = -1;
  for (int y = 0; y < kShapeLines; ++y) {
    long sum = 0;
    for (int x = 0; x < kShapeSamples; ++x) sum += plane[size_t(y) * kShapeSamples + x];
    if (y < 20 || y > 35) {
      EXPECT_EQ(sum, 0) << "row " << y << " lies outside the region";
      continue;
    }
    EXPECT_GT(sum, 0) << "row " << y;
    const double truth = TruthMean(Box{0, y, kShapeSamples, y + 1}, kShapeSamples, kShapeLines, sight, 0.0);
    if (sum > most) most = double(sum), brightest = y;
    if (truth > truthMost) truthMost = truth, truthBrightest = y;
  }
  EXPECT_LE(std::abs(brightest - truthBrightest), 1)
      << "the brightest row is " << brightest << ", the specimen's " << truthBrightest;
}

}  // namespace
