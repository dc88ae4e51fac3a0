// The scan shapes a confocal user takes, each driven through
// "Darvo.Document" as a macro drives it on the booted simulated instrument
// (the real hardware server and scan controller, the board's own pacing),
// read back from the scanned document and checked against what the
// simulated specimen holds: what each channel's detector sees of the two
// dyes under its track's laser line, which track's channels land where,
// which plane each bead is brightest in.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ScanShapes.h"
#include "platform/base/Clock.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SpecimenDetection.h"

using namespace yrel::session::testing;
using yrel::instrument::SpecimenGeometry;

namespace {

// The green beads in the first channel, the red ring in the second, and
// each dye in the other channel as far as its emission spectrum reaches
// into that detector's window.
TEST_F(ScanShapesTest, AFrameOfTwoChannelsInOneTrackShowsEachDyeAndItsBleedThrough) {
  const std::vector<TrackShape> shape{TrackShape{2}};
  Shape(shape);
  ASSERT_FALSE(HasFatalFailure());
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  EXPECT_EQ(CallLong(document, document::kGetDimensionX), kShapeSamples);
  EXPECT_EQ(CallLong(document, document::kGetDimensionY), kShapeLines);
  const std::vector<Specimen::Sight> sights = SightsOf(shape);
  ExpectChannelsShow(document, sights, kShapeSamples, kShapeLines);

  // The bleed-through of each dye: the other window's share of its
  // emission over its own window's, measured over the bead and the ring.
  const std::vector<BYTE> green = Plane(document, 0, kShapeSamples, kShapeLines);
  const std::vector<BYTE> red = Plane(document, 1, kShapeSamples, kShapeLines);
  ASSERT_FALSE(green.empty());
  ASSERT_FALSE(red.empty());
  const Box bead = Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), kShapeSamples, kShapeLines, 2);
  const Box ring{int((0.5 + Specimen::kRingRadius) * kShapeSamples) - 1, kShapeLines / 2 - 8,
                 int((0.5 + Specimen::kRingRadius) * kShapeSamples) + 2, kShapeLines / 2 + 8};
  const auto window = [](int input) { return SpecimenSpectra::DetectorWindow(input); };
  struct Case {
    const char* dye;
    Box box;
    const std::vector<BYTE>& own;
    const std::vector<BYTE>& other;
    int dyeIndex, ownInput, otherInput;
  } cases[] = {{"green beads", bead, green, red, SpecimenSpectra::kGreen, 0, 1},
               {"red ring", ring, red, green, SpecimenSpectra::kRed, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dye);
    const double own = MeasuredMean(c.own, c.box, kShapeSamples) - Specimen::kBackground;
    const double other = MeasuredMean(c.other, c.box, kShapeSamples) - Specimen::kBackground;
    const double predicted =
        SpecimenSpectra::EmissionShare(c.dyeIndex, window(c.otherInput).low, window(c.otherInput).high) /
        SpecimenSpectra::EmissionShare(c.dyeIndex, window(c.ownInput).low, window(c.ownInput).high);
    ASSERT_GT(own, 10.0);
    const double n = (c.box.x1 - c.box.x0) * (c.box.y1 - c.box.y0);
    EXPECT_NEAR(other / own, predicted, 5 * std::sqrt((other + 2 * Specimen::kBackground) / n) / own + 0.01);
  }
  ExpectReopensIdentical(document);
}

struct TracksCase {
  const char* name;
  std::vector<ClientSession::TrackShape> tracks;
  LONG multiplexType;  // 0: switched per line, 1: per frame
};
// Named by its name: the listed test names stay the same from run to run.
void PrintTo(const TracksCase& c, std::ostream* os) { *os << c.name; }

class ScanTracksTest : public ScanShapesTest, public ::testing::WithParamInterface<TracksCase> {};

TEST_P(ScanTracksTest, EachTracksChannelsAreFilledInTrackOrder) {
  const TracksCase& c = GetParam();
  Shape(c.tracks);
  ASSERT_FALSE(HasFatalFailure());
  CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
  for (LONG t = 0; t < CallLong(tracks, collection::kCount); ++t)
    ASSERT_EQ(Put(CallObject(tracks, collection::kItem, {t}), track::kMultiplexType, c.multiplexType), S_OK);
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  ExpectChannelsShow(document, SightsOf(c.tracks), kShapeSamples, kShapeLines);
  ExpectReopensIdentical(document);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScanTracksTest,
    // Each track its own detectors, line and power, so that a track's
    // channels landing in another's place show.
    ::testing::Values(TracksCase{"TwoTracksPerLine", {{1, 1, 488, 10}, {1, 2, 543, 2}}, 0},
                      TracksCase{"TwoTracksPerFrame", {{1, 1, 488, 10}, {1, 2, 543, 2}}, 1},
                      TracksCase{"ThreeTracksPerLine", {{1, 2, 488, 10}, {2, 1, 543, 3}, {1, 1, 488, 25}}, 0},
                      TracksCase{"ThreeTracksPerFrame", {{2, 1, 488, 10}, {1, 2, 543, 2}, {1, 1, 405, 30}}, 1}),
    [](const ::testing::TestParamInfo<TracksCase>& info) { return std::string(info.param.name); });

TEST_F(ScanShapesTest, AStackShowsEachBeadBrightestInThePlaneNearestItsHeight) {
  Shape({TrackShape{1}});
  ASSERT_FALSE(HasFatalFailure());
  constexpr int kPlanes = 4;
  constexpr double kSpacing = 1.5;  // micrometres, the beads' height steps
  ASSERT_EQ(Put(recording, recording::kScanMode, "Stack"), S_OK);
  ASSERT_EQ(Put(recording, recording::kPlanesPerVolume, LONG(kPlanes)), S_OK);
  ASSERT_EQ(Put(recording, recording::kPlaneSpacing, kSpacing), S_OK);
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  ASSERT_EQ(CallLong(document, document::kGetDimensionZ), kPlanes);
  const CComVariant voxelZ = Call(document, document::kGetVoxelSizeZ);
  ASSERT_EQ(voxelZ.vt, VT_R8);
  EXPECT_NEAR(voxelZ.dblVal, kSpacing * 1e-6, 1e-9) << "the stack's voxel size in z (metres)";

  std::vector<std::vector<BYTE>> planes;
  for (int z = 0; z < kPlanes; ++z) {
    planes.push_back(Plane(document, 0, kShapeSamples, kShapeLines, z));
    ASSERT_EQ(planes.back().size(), size_t(kShapeSamples) * kShapeLines) << "plane " << z;
  }
  // Where the focus stood for each plane: the stack's first plane and its spacing.
  const double first = Call(document, document::kGetOriginZ).dblVal * 1e6;
  for (int bead = 0; bead < Specimen::kBeadsPerSide * Specimen::kBeadsPerSide; ++bead) {
    SCOPED_TRACE("bead " + std::to_string(bead) + " at " + std::to_string(SpecimenGeometry::BeadZ(bead)) + " um");
    const Box box = Around(Specimen::BeadX(bead), Specimen::BeadY(bead), kShapeSamples, kShapeLines);
    int brightest = 0, nearest = 0;
    for (int z = 0; z < kPlanes; ++z) {
      if (MeasuredMean(planes[z], box, kShapeSamples) > MeasuredMean(planes[brightest], box, kShapeSamples))
        brightest = z;
      if (std::fabs(first + z * kSpacing - SpecimenGeometry::BeadZ(bead)) <
          std::fabs(first + nearest * kSpacing - SpecimenGeometry::BeadZ(bead)))
        nearest = z;
    }
    EXPECT_EQ(brightest, nearest);
  }
  ExpectReopensIdentical(document);
}

}  // namespace


namespace {

TEST_F(ScanShapesTest, ATimeSeriesStampsItsFramesAtTheInterval) {
  Shape({TrackShape{1}});
  ASSERT_FALSE(HasFatalFailure());
  constexpr int kFrames = 3;
  constexpr double kInterval = 0.5;  // seconds between the frames' starts
  ASSERT_EQ(Put(recording, recording::kTimeSeries, true), S_OK);
  ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(kFrames)), S_OK);
  CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
  ASSERT_EQ(Put(CallObject(tracks, collection::kItem, {LONG(0)}), track::kTimeBetweenStacks, kInterval), S_OK);
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  ASSERT_EQ(CallLong(document, document::kGetDimensionTime), kFrames);
  std::vector<double> stamps;
  for (LONG t = 0; t < kFrames; ++t) {
    const CComVariant stamp = Call(document, document::kGetTimeStamp, {t});
    ASSERT_EQ(stamp.vt, VT_R8) << "time stamp " << t;
    stamps.push_back(stamp.dblVal);
  }
  for (int t = 1; t < kFrames; ++t) EXPECT_NEAR(stamps[t] - stamps[t - 1], kInterval, 0.01) << "frame " << t;
  // Every frame holds the specimen.
  for (int t = 0; t < kFrames; ++t) {
    SCOPED_TRACE("frame " + std::to_string(t));
    EXPECT_TRUE(BeadsInEveryQuadrant(Plane(document, 0, kShapeSamples, kShapeLines, 0, t), kShapeSamples, kShapeLines,
                                     5.0, 20));
  }
  ExpectReopensIdentical(document);
}

// The spread of the background (samples far from every structure) around its mean.
double BackgroundSpread(const std::vector<double>& plane, int samples, int lines) {
  std::vector<double> values;
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < samples; ++x) {
      const double u = (x + 0.5) / samples, v = (y + 0.5) / lines;
      if (Specimen::MeanPhotons(u, v, 0.0, 0) < Specimen::kBackground + 0.01) values.push_back(plane[size_t(y) * samples + x]);
    }
  double mean = 0, square = 0;
  for (double value : values) mean += value;
  mean /= double(values.size());
  for (double value : values) square += (value - mean) * (value - mean);
  return std::sqrt(square / double(values.size()));
}

// The first plane of channel 0 as 12-bit samples.
std::vector<double> Plane12(IDispatch* document, int samples, int lines) {
  LONG bytesPerPixel = 2;
  const std::vector<BYTE> bytes = GetSubregion(document, 0, samples, lines, 1, 1, bytesPerPixel);
  std::vector<double> plane;
  if (bytesPerPixel != 2 || bytes.size() != size_t(samples) * lines * 2) return plane;
  for (size_t i = 0; i < bytes.size(); i += 2) plane.push_back(double(bytes[i] | bytes[i + 1] << 8));
  return plane;
}

struct AveragingCase {
  const char* name;
  LONG mode;    // 1: per line, 2: per frame
  LONG method;  // 1: mean, 2: sum
};

class ScanAveragingTest : public ScanShapesTest, public ::testing::WithParamInterface<AveragingCase> {};

// Averaged samples spread less around the background than single ones, and
// by about the square root of the count; summed ones grow with the count.
TEST_P(ScanAveragingTest, NoiseFallsAsTheCountGrows) {
  const AveragingCase& c = GetParam();
  Shape({TrackShape{1}});
  ASSERT_FALSE(HasFatalFailure());
  CComPtr<IDispatch> track = CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)});
  // Twelve bits, so that a mean keeps sixteenths of a photon.
  ASSERT_EQ(Put(CallObject(CallObject(track, track::kDataChannels), collection::kItem, {LONG(0)}), data::kBitsPerSample,
                LONG(12)),
            S_OK);
  std::vector<double> spreads, means;
  for (LONG count : {1, 4, 16}) {
    SCOPED_TRACE("count " + std::to_string(count));
    ASSERT_EQ(Put(track, track::kSamplingMode, c.mode), S_OK);
    ASSERT_EQ(Put(track, track::kSamplingMethod, c.method), S_OK);
    ASSERT_EQ(Put(track, track::kSamplingNumber, count), S_OK);
    CComPtr<IDispatch> document = ScanToEnd();
    ASSERT_TRUE(document);
    const std::vector<double> plane = Plane12(document, kShapeSamples, kShapeLines);
    ASSERT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines);
    spreads.push_back(BackgroundSpread(plane, kShapeSamples, kShapeLines));
    double sum = 0;
    for (double b : plane) sum += b;
    means.push_back(sum / double(plane.size()));
    if (count == 4) ExpectReopensIdentical(document);
    EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  }
  if (c.method == 1) {
    // Poisson noise of the background falls with the square root of the
    // count: to a half at four times, a quarter at sixteen; the mean stays.
    EXPECT_GT(spreads[0], 1.0);
    EXPECT_NEAR(spreads[1] / spreads[0], 0.5, 0.12);
    EXPECT_NEAR(spreads[2] / spreads[1], 0.5, 0.12);
    EXPECT_NEAR(means[2] / means[0], 1.0, 0.05);
  } else {
    EXPECT_NEAR(means[1] / means[0], 4.0, 0.8) << "a sum of four";
    EXPECT_GT(spreads[1], spreads[0]) << "a sum's spread grows with its mean";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScanAveragingTest,
                         ::testing::Values(AveragingCase{"MeanPerLine", 1, 1}, AveragingCase{"MeanPerFrame", 2, 1},
                                           AveragingCase{"SumPerLine", 1, 2}),
                         [](const ::testing::TestParamInfo<AveragingCase>& info) { return std::string(info.param.name); });

// A line scan repeats one line through the field's middle: each of its
// lines shows the ring where it crosses, the specimen's profile there.
TEST_F(ScanShapesTest, ALineScanShowsTheSpecimensProfileAlongItsLine) {
  Shape({TrackShape{1}});
  ASSERT_FALSE(HasFatalFailure());
  constexpr int kRepeats = 32;
  ASSERT_EQ(Put(recording, recording::kScanMode, "Line"), S_OK);
  ASSERT_EQ(Put(recording, recording::kLinesPerPlane, LONG(kRepeats)), S_OK);
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  EXPECT_EQ(CallLong(document, document::kIsScanTypeLineScan), -1);
  const LONG samples = CallLong(document, document::kGetDimensionX);
  const LONG lines = CallLong(document, document::kGetDimensionY);
  ASSERT_EQ(samples, kShapeSamples);
  ASSERT_GE(lines, 1);
  const std::vector<BYTE> scan = Plane(document, 0, samples, lines);
  ASSERT_EQ(scan.size(), size_t(samples) * lines);
  // The mean of the lines against the specimen's profile along the middle row.
  for (int x = 0; x < samples; x += 1) {
    double sum = 0;
    for (int y = 0; y < lines; ++y) sum += scan[size_t(y) * samples + x];
    const double measured = sum / lines;
    const double truth = Specimen::MeanPhotons((x + 0.5) / samples, 0.5, 0.0, 0);
    const Box column{x, 0, x + 1, lines};
    EXPECT_TRUE(NearTruth(measured, truth, column)) << "sample " << x;
  }
  ExpectReopensIdentical(document);
}

}  // namespace

namespace {

// A point scan dwells on the field's centre: its count rate is the
// specimen's there. It follows a frame scan, whose positions per pixel the
// point scan must not keep.
TEST_F(ScanShapesTest, APointScanAfterAFrameCountsTheSpecimenAtItsPoint) {
  Shape({TrackShape{1}});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ScanToEnd());
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  ASSERT_EQ(Put(recording, recording::kScanMode, "Point"), S_OK);
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  const LONG samples = CallLong(document, document::kGetDimensionX);
  const LONG lines = CallLong(document, document::kGetDimensionY);
  ASSERT_GE(samples, 1);
  ASSERT_GE(lines, 1);
  const std::vector<BYTE> scan = Plane(document, 0, samples, lines);
  ASSERT_EQ(scan.size(), size_t(samples) * lines);
  double sum = 0;
  for (BYTE b : scan) sum += b;
  const Box all{0, 0, samples, lines};
  EXPECT_TRUE(NearTruth(sum / double(scan.size()), Specimen::MeanPhotons(0.5, 0.5, 0.0, 0), all));
  ExpectReopensIdentical(document);
}

// A bleach asked for without a bleach region is refused with the reason;
// nothing starts, on the session or on the unit.
TEST_F(ScanShapesTest, ABleachWithoutARegionIsRefusedWithItsReasonAndNothingRuns) {
  Shape({TrackShape{1}});
  ASSERT_FALSE(HasFatalFailure());
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t before = board.LinesProduced();
  EXPECT_EQ(CallLong(session, darvo::kBleach, {LONG(1)}), 0);
  EXPECT_NE(Shown().find("No bleach region defined!"), std::string::npos);
  ClientPump pump(clock.get());
  for (int i = 0; i < 20; ++i) pump.Step();
  EXPECT_EQ(CallLong(session, darvo::kIsScanning), 0);
  EXPECT_FALSE(board.Scanning());
  EXPECT_EQ(board.LinesProduced(), before);
  EXPECT_FALSE(CallObject(session, darvo::kGetLastScanDestination)) << "no window was made";
  // The session still scans afterwards.
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  EXPECT_TRUE(BeadsInEveryQuadrant(Plane(document, 0, kShapeSamples, kShapeLines), kShapeSamples, kShapeLines, 5.0, 20));
}

}  // namespace

namespace {

// The last value the unit received for amplifier c of track t, gain (23)
// or offset (24); the amplifier's rest values when none came.
int AmplifierValue(int command, int t, int c) {
  int value = command == 23 ? 0 : yrel::instrument::SpecimenDetection::kOffsetZero;
  for (const auto& log : SimulatedBoard::Instance().CommandLog())
    if (log.Identifier() == command && log.Param(0) == t && log.Param(1) == c) value = log.Param(2);
  return value;
}

struct DetectionCase {
  const char* name;
  DISPID property;  // of the detection channel; 0: the laser line's power
  double value;
};

class ScanDetectionTest : public ScanShapesTest, public ::testing::WithParamInterface<DetectionCase> {};

// A frame of the first detector in 12-bit samples, once as set up and once
// with one setting raised: more detector gain, amplifier gain or laser
// power give more counts, a higher offset a higher floor, each as the
// specimen predicts from what the unit and the detector's supply received.
TEST_P(ScanDetectionTest, EachSettingChangesTheCountsAsTheDetectionChainSays) {
  using yrel::instrument::CanGateway;
  using yrel::instrument::SpecimenDetection;
  const DetectionCase& c = GetParam();
  std::vector<TrackShape> shape{TrackShape{1, 1, 488, 10}};
  Shape(shape);
  ASSERT_FALSE(HasFatalFailure());
  CComPtr<IDispatch> track = CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)});
  ASSERT_EQ(Put(CallObject(CallObject(track, track::kDataChannels), collection::kItem, {LONG(0)}), data::kBitsPerSample,
                LONG(12)),
            S_OK);
  std::vector<double> means;
  // The samples compared: those dim enough as set up to stay clear of the
  // clipping after the change.
  std::vector<bool> compared(size_t(kShapeSamples) * kShapeLines);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as set up" : "changed");
    if (pass == 1) {
      if (c.property == 0) {
        shape[0].power = c.value;
        CComPtr<IDispatch> laser =
            CallObject(CallObject(track, track::kIlluminationChannels), collection::kItem, {LONG(0)});
        ASSERT_EQ(Put(laser, illumination::kPower, c.value), S_OK);
      } else {
        CComPtr<IDispatch> detector =
            CallObject(CallObject(track, track::kDetectionChannels), collection::kItem, {LONG(0)});
        ASSERT_EQ(Put(detector, c.property, c.value), S_OK);
      }
    }
    CComPtr<IDispatch> document = ScanToEnd();
    ASSERT_TRUE(document);
    const std::vector<double> plane = Plane12(document, kShapeSamples, kShapeLines);
    ASSERT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines);
    // The prediction from what the chain received.
    const long supply = CanGateway::Instance().Register('A', "CV", SpecimenDetection::SupplyRegister(0));
    const double detectorGain = SpecimenDetection::DetectorGain(0, SpecimenDetection::SupplyVolts(supply));
    const double amplifierGain = SpecimenDetection::AmplifierGain(AmplifierValue(23, 0, 0));
    const double offset = SpecimenDetection::OffsetUnits(AmplifierValue(24, 0, 0));
    const Specimen::Sight sight = SightOf(shape, 0, 0);
    double measured = 0, predicted = 0, variance = 0;
    int used = 0;
    for (int y = 0; y < kShapeLines; ++y)
      for (int x = 0; x < kShapeSamples; ++x) {
        const double photons =
            detectorGain * Specimen::MeanPhotons((x + 0.5) / kShapeSamples, (y + 0.5) / kShapeLines, 0.0, sight);
        const double units = amplifierGain * (16 * photons + offset);
        const size_t i = size_t(y) * kShapeSamples + size_t(x);
        if (pass == 0) compared[i] = units < 800;
        if (!compared[i]) continue;
        measured += plane[size_t(y) * kShapeSamples + x];
        predicted += std::max(units, 0.0);
        variance += amplifierGain * amplifierGain * 256 * photons;
        ++used;
      }
    ASSERT_GT(used, kShapeSamples * kShapeLines / 2);
    measured /= used;
    predicted /= used;
    EXPECT_NEAR(measured, predicted, 5 * std::sqrt(variance) / used + 1.0)
        << "detector gain " << detectorGain << ", amplifier gain " << amplifierGain << ", offset " << offset;
    means.push_back(measured);
    EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  }
  EXPECT_GT(means[1], 1.3 * means[0]) << "the change raised the counts";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScanDetectionTest,
    ::testing::Values(DetectionCase{"DetectorGain", detection::kDetectorGainFirstImage, 230.0},
                      DetectionCase{"AmplifierGain", detection::kAmplifierGainFirstImage, 2.0},
                      DetectionCase{"AmplifierOffset", detection::kAmplifierOffsetFirstImage, 0.1},
                      DetectionCase{"LaserPower", 0, 50.0}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

double NowSeconds() { return double(yrel::platform::NowPerformanceTicks()) / yrel::platform::kPerformanceFrequency; }

// The green signal of the beads in the plane z = 0 that lie inside (or
// outside) a square around the field's centre: the photons above the dark
// counts where a bead's density is high.
double BeadSignal(const std::vector<BYTE>& plane, double half, bool inside, int samples = kShapeSamples,
                  int lines = kShapeLines) {
  double sum = 0;
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < samples; ++x) {
      const double u = (x + 0.5) / samples, v = (y + 0.5) / lines;
      if (Specimen::Density(u, v, 0.0)[SpecimenSpectra::kGreen] < 0.2) continue;
      if ((std::fabs(u - 0.5) < half && std::fabs(v - 0.5) < half) != inside) continue;
      sum += plane[size_t(y) * samples + x] - Specimen::kBackground;
    }
  return sum;
}

// A time series under a bleaching specimen: the beads fade frame by frame
// by the dose each frame leaves, exp(-rate x excitation x frame time).
TEST_F(ScanShapesTest, ATimeSeriesBleachesTheBeadsAtTheKnownRatePerDose) {
  const std::vector<TrackShape> shape{TrackShape{1, 1, 488, 10}};
  Shape(shape);
  ASSERT_FALSE(HasFatalFailure());
  constexpr int kFrames = 4;
  constexpr double kRate = 2.0;
  SimulatedBoard::Instance().SetBleaching(kRate, 0);
  ASSERT_EQ(Put(recording, recording::kTimeSeries, true), S_OK);
  ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(kFrames)), S_OK);
  ASSERT_EQ(Put(CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)}),
                track::kTimeBetweenStacks, 0.5),
            S_OK);
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  ASSERT_EQ(CallLong(document, document::kGetDimensionTime), kFrames);
  const double frameSeconds = kShapeLines / SimulatedBoard::Instance().LineRate();
  const double excitation = SpecimenSpectra::Excitation(SpecimenSpectra::kGreen, 488) * LinePower(0, 488) /
                            SpecimenSpectra::kReferencePower;
  const double perFrame = std::exp(-kRate * excitation * frameSeconds);
  ASSERT_LT(perFrame, 0.95) << "the frames bleach visibly";
  const double first = BeadSignal(Plane(document, 0, kShapeSamples, kShapeLines, 0, 0), 1.0, true);
  ASSERT_GT(first, 1000);
  for (int t = 1; t < kFrames; ++t) {
    const std::vector<BYTE> frame = Plane(document, 0, kShapeSamples, kShapeLines, 0, t);
    ASSERT_FALSE(frame.empty());
    EXPECT_NEAR(BeadSignal(frame, 1.0, true) / first, std::pow(perFrame, t), 0.03) << "frame " << t;
  }
  ExpectReopensIdentical(document);
}

// A zoomed scan at high power bleaches the beads of its region: a full
// frame afterwards shows them dimmer by the region's dose, the others as
// before, and the bleached share coming back with the recovery's time
// constant from frame to frame.
TEST_F(ScanShapesTest, ABleachedRegionDropsByItsDoseAndRecoversWithTheTimeConstant) {
  std::vector<TrackShape> shape{TrackShape{1, 1, 488, 10}};
  // Enough samples over a bead for its signal to stand clear of the noise.
  constexpr int kSize = 256;
  Shape(shape, kSize, kSize);
  ASSERT_FALSE(HasFatalFailure());
  constexpr double kRate = 0.75, kRecovery = 6.0, kInterval = 3.0, kZoom = 2.0;
  constexpr int kFrames = 3;
  CComPtr<IDispatch> track = CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)});
  CComPtr<IDispatch> laser = CallObject(CallObject(track, track::kIlluminationChannels), collection::kItem, {LONG(0)});
  // Before: nothing bleaches.
  CComPtr<IDispatch> before = ScanToEnd();
  ASSERT_TRUE(before);
  const std::vector<BYTE> reference = Plane(before, 0, kSize, kSize);
  ASSERT_FALSE(reference.empty());
  const double half = 0.5 / kZoom;
  const double inside = BeadSignal(reference, half, true, kSize, kSize),
               outside = BeadSignal(reference, half, false, kSize, kSize);
  ASSERT_GT(inside, 500);
  ASSERT_GT(outside, 500);
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);

  // The bleach: the middle of the field at 30 %.
  SimulatedBoard::Instance().SetBleaching(kRate, kRecovery);
  ASSERT_EQ(Put(recording, recording::kZoomX, kZoom), S_OK);
  ASSERT_EQ(Put(recording, recording::kZoomY, kZoom), S_OK);
  ASSERT_EQ(Put(laser, illumination::kPower, 30.0), S_OK);
  ASSERT_TRUE(ScanToEnd());
  const double bleachedBy = NowSeconds();
  const double bleachPower = LinePower(0, 488);
  const double frameSeconds = kSize / SimulatedBoard::Instance().LineRate();
  const double kept = std::exp(-kRate * SpecimenSpectra::Excitation(SpecimenSpectra::kGreen, 488) * bleachPower /
                               SpecimenSpectra::kReferencePower * frameSeconds * kZoom * kZoom);
  ASSERT_LT(kept, 0.6) << "the region is bleached clearly";
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);

  // Watching: full frames at 10 % one interval apart, bleaching no more.
  SimulatedBoard::Instance().SetBleaching(0, kRecovery);
  ASSERT_EQ(Put(recording, recording::kZoomX, 1.0), S_OK);
  ASSERT_EQ(Put(recording, recording::kZoomY, 1.0), S_OK);
  ASSERT_EQ(Put(laser, illumination::kPower, 10.0), S_OK);
  ASSERT_EQ(Put(recording, recording::kTimeSeries, true), S_OK);
  ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(kFrames)), S_OK);
  ASSERT_EQ(Put(track, track::kTimeBetweenStacks, kInterval), S_OK);
  const double watchedAt = NowSeconds();
  CComPtr<IDispatch> series = ScanToEnd();
  ASSERT_TRUE(series);
  const double startedAt = NowSeconds();
  ASSERT_EQ(CallLong(series, document::kGetDimensionTime), kFrames);
  std::vector<double> deficit;
  for (int t = 0; t < kFrames; ++t) {
    SCOPED_TRACE("frame " + std::to_string(t));
    const std::vector<BYTE> frame = Plane(series, 0, kSize, kSize, 0, t);
    ASSERT_FALSE(frame.empty());
    EXPECT_NEAR(BeadSignal(frame, half, false, kSize, kSize) / outside, 1.0, 0.03) << "the beads outside the region";
    deficit.push_back(1 - BeadSignal(frame, half, true, kSize, kSize) / inside);
  }
  // The first frame: the region's loss, recovered over the time between
  // the bleach and the series' first frame, known to within the scans'
  // set-up: the bleach's lines passed within its frame time (and the
  // watch's lag) before its end, the first frame's after the series began.
  const double lost = 1 - kept;
  const double shortest = watchedAt - bleachedBy;
  const double longest = startedAt - (kFrames - 1) * kInterval - (bleachedBy - frameSeconds - 0.2);
  EXPECT_LE(deficit[0], lost * std::exp(-shortest / kRecovery) + 0.04);
  EXPECT_GE(deficit[0], lost * std::exp(-longest / kRecovery) - 0.04);
  // From then on the rest of the loss falls by exp(-interval / tau) a frame.
  for (int t = 1; t < kFrames; ++t)
    EXPECT_NEAR(deficit[t], deficit[0] * std::exp(-t * kInterval / kRecovery), 0.03) << "frame " << t;
}

}  // namespace
