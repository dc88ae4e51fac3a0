// Time series as a macro records them on the booted simulated instrument:
// frames of two tracks (a sequential two-dye set-up), a stack and a line
// scan, started at once (Start on Manual) or on a trigger input, run every
// time point, each holding what the specimen holds and stamped one
// interval after the last; a series stopped while it waits for its next
// time point keeps only the points it scanned, in its window and in the
// file it is saved to.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ScanShapes.h"
#include "platform/base/Clock.h"

using namespace yrel::session::testing;

namespace {

constexpr int kPoints = 3;
constexpr int kPlanes = 3;
constexpr double kSpacing = 1.5;  // micrometres

enum class Kind { kFrames, kStack, kLine };

struct SeriesCase {
  const char* name;
  Kind kind;
  std::vector<ClientSession::TrackShape> tracks;
  int triggerIn;    // 0: started at once; n: on trigger input n
  double interval;  // seconds from one time point's start to the next, longer than a time point
  LONG multiplexType = 1;  // tracks switched 0: per line, 1: per frame (sequentially)
};
void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ClientSession::TrackShape> kOneTrack{{1, 1, 488, 10}};
const std::vector<ClientSession::TrackShape> kTwoTracks{{1, 1, 488, 10}, {1, 2, 543, 2}};

class TimeSeriesScanTest : public ScanShapesTest {
 protected:
  // The tracks, the kind's scan mode and a series of kPoints one interval
  // apart, started at once or on `triggerIn`.
  void SetUpSeries(const SeriesCase& c) {
    Shape(c.tracks);
    if (HasFatalFailure()) return;
    if (c.kind == Kind::kStack) {
      ASSERT_EQ(Put(recording, recording::kScanMode, "Stack"), S_OK);
      ASSERT_EQ(Put(recording, recording::kPlanesPerVolume, LONG(kPlanes)), S_OK);
      ASSERT_EQ(Put(recording, recording::kPlaneSpacing, kSpacing), S_OK);
    } else if (c.kind == Kind::kLine) {
      ASSERT_EQ(Put(recording, recording::kScanMode, "Line"), S_OK);
    }
    ASSERT_EQ(Put(recording, recording::kTimeSeries, true), S_OK);
    ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(kPoints)), S_OK);
    CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
    for (LONG t = 0; t < CallLong(tracks, collection::kCount); ++t) {
      CComPtr<IDispatch> item = CallObject(tracks, collection::kItem, {t});
      ASSERT_EQ(Put(item, track::kTimeBetweenStacks, c.interval), S_OK);
      ASSERT_EQ(Put(item, track::kMultiplexType, c.multiplexType), S_OK);
    }
    // The Time Series Control's start: 0 Manual, 3 Trigger.
    ASSERT_EQ(Put(recording, recording::kStartScanEvent, LONG(c.triggerIn > 0 ? 3 : 0)), S_OK);
    const std::string input = c.triggerIn > 0 ? "Trigger" + std::to_string(c.triggerIn) : "";
    ASSERT_EQ(Put(recording, recording::kStartScanTriggerIn, input.c_str()), S_OK);
  }

  std::vector<double> TimeStamps(IDispatch* document, int count) {
    std::vector<double> stamps;
    for (LONG t = 0; t < count; ++t) {
      const CComVariant stamp = Call(document, document::kGetTimeStamp, {t});
      EXPECT_EQ(stamp.vt, VT_R8) << "time stamp " << t;
      stamps.push_back(stamp.vt == VT_R8 ? stamp.dblVal : 0.0);
    }
    return stamps;
  }

  // Every channel of time point t shows the focused bead and the ring as
  // bright as the specimen holds them for its track's sight.
  void ExpectFramesOfTimePoint(IDispatch* document, const std::vector<Specimen::Sight>& sights, int t) {
    const Box bead = Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), kShapeSamples, kShapeLines);
    const Box ring = Around(0.5 + Specimen::kRingRadius, 0.5, kShapeSamples, kShapeLines, 0);
    const Box ringRun{ring.x0, kShapeLines / 2 - 3, ring.x1, kShapeLines / 2 + 3};
    for (size_t c = 0; c < sights.size(); ++c) {
      SCOPED_TRACE("image channel " + std::to_string(c));
      const std::vector<BYTE> plane = Plane(document, int(c), kShapeSamples, kShapeLines, 0, t);
      ASSERT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines);
      EXPECT_TRUE(NearTruth(MeasuredMean(plane, bead, kShapeSamples),
                            TruthMean(bead, kShapeSamples, kShapeLines, sights[c], 0.0), bead))
          << "the bead";
      EXPECT_TRUE(NearTruth(MeasuredMean(plane, ringRun, kShapeSamples),
                            TruthMean(ringRun, kShapeSamples, kShapeLines, sights[c], 0.0), ringRun))
          << "the ring";
    }
  }

  // Each plane of time point t shows the focused bead as the specimen holds
  // it with the focus at that plane's height.
  void ExpectStackOfTimePoint(IDispatch* document, const Specimen::Sight& sight, int t) {
    const double first = Call(document, document::kGetOriginZ).dblVal * 1e6;
    const Box bead = Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), kShapeSamples, kShapeLines);
    for (int z = 0; z < kPlanes; ++z) {
      SCOPED_TRACE("plane " + std::to_string(z));
      const std::vector<BYTE> plane = Plane(document, 0, kShapeSamples, kShapeLines, z, t);
      ASSERT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines);
      EXPECT_TRUE(NearTruth(MeasuredMean(plane, bead, kShapeSamples),
                            TruthMean(bead, kShapeSamples, kShapeLines, sight, first + z * kSpacing), bead));
    }
  }

  // The lines of time point t, averaged, follow the specimen's profile
  // along the field's middle row.
  void ExpectLineOfTimePoint(IDispatch* document, int lines, int t) {
    const std::vector<BYTE> scan = Plane(document, 0, kShapeSamples, lines, 0, t);
    ASSERT_EQ(scan.size(), size_t(kShapeSamples) * lines);
    int off = 0;
    for (int x = 0; x < kShapeSamples; ++x) {
      double sum = 0;
      for (int y = 0; y < lines; ++y) sum += scan[size_t(y) * kShapeSamples + x];
      const Box column{x, 0, x + 1, lines};
      if (!NearTruth(sum / lines, Specimen::MeanPhotons((x + 0.5) / kShapeSamples, 0.5, 0.0, 0), column)) ++off;
    }
    EXPECT_EQ(off, 0) << "samples off the specimen's profile";
  }
};

class TimeSeriesKindsTest : public TimeSeriesScanTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(TimeSeriesKindsTest, EveryTimePointIsScannedOneIntervalAfterTheLastAndHoldsTheSpecimen) {
  const SeriesCase& c = GetParam();
  SetUpSeries(c);
  ASSERT_FALSE(HasFatalFailure());
  auto& board = SimulatedBoard::Instance();
  ClientPump pump(clock.get());
  CComPtr<IDispatch> document = StartScanning();
  ASSERT_TRUE(document) << Shown();
  if (c.triggerIn > 0) {
    // Nothing is scanned before the trigger comes, however long it takes.
    const uint64_t before = board.LinesProduced();
    int rounds = 0;
    pump.Until([&] { return ++rounds > 1000; });
    EXPECT_EQ(board.LinesProduced(), before) << "scanned before its trigger";
    EXPECT_EQ(CallLong(session, darvo::kIsScanning), -1) << "the series waits for its trigger";
    board.FireTriggerIn(c.triggerIn % 4);  // the next input starts nothing
    rounds = 0;
    pump.Until([&] { return ++rounds > 100; });
    EXPECT_EQ(board.LinesProduced(), before) << "started by another input";
    board.FireTriggerIn(c.triggerIn - 1);
  }
  ASSERT_TRUE(pump.UntilScanEnds(session)) << "the series runs to its end by itself";
  EXPECT_EQ(Shown(), "");
  ASSERT_EQ(CallLong(document, document::kGetDimensionTime), kPoints);
  const LONG lines = CallLong(document, document::kGetDimensionY);
  // A line scan's time point is one line.
  ASSERT_EQ(lines, c.kind == Kind::kLine ? 1 : kShapeLines);
  if (c.kind == Kind::kStack) ASSERT_EQ(CallLong(document, document::kGetDimensionZ), kPlanes);
  const std::vector<double> stamps = TimeStamps(document, kPoints);
  for (int t = 1; t < kPoints; ++t) EXPECT_NEAR(stamps[t] - stamps[t - 1], c.interval, 0.05) << "time point " << t;
  const std::vector<Specimen::Sight> sights = SightsOf(c.tracks);
  for (int t = 0; t < kPoints; ++t) {
    SCOPED_TRACE("time point " + std::to_string(t));
    if (c.kind == Kind::kFrames) ExpectFramesOfTimePoint(document, sights, t);
    if (c.kind == Kind::kStack) ExpectStackOfTimePoint(document, sights[0], t);
    if (c.kind == Kind::kLine) ExpectLineOfTimePoint(document, lines, t);
  }
  ExpectReopensIdentical(document);
}

INSTANTIATE_TEST_SUITE_P(
    Series, TimeSeriesKindsTest,
    // A stack of three planes takes about 1.2 s with its focus steps.
    ::testing::Values(SeriesCase{"TwoTrackFrames", Kind::kFrames, kTwoTracks, 0, 1.0},
                      SeriesCase{"TwoTrackFramesOnTrigger", Kind::kFrames, kTwoTracks, 2, 1.0},
                      SeriesCase{"TwoTracksSwitchedPerLine", Kind::kFrames, kTwoTracks, 0, 1.0, 0},
                      SeriesCase{"OneTrackFramesOnTrigger", Kind::kFrames, kOneTrack, 2, 1.0},
                      SeriesCase{"Stack", Kind::kStack, kOneTrack, 0, 2.0},
                      SeriesCase{"StackOnTrigger", Kind::kStack, kOneTrack, 3, 2.0},
                      SeriesCase{"LineScan", Kind::kLine, kOneTrack, 0, 0.5},
                      SeriesCase{"LineScanOnTrigger", Kind::kLine, kOneTrack, 1, 0.5}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

// What a saved native file says of its time points: the count in its
// image information block (the block the TIFF tag 34412 of the first
// directory points at) and the time stamps of the block it names.
struct SavedTimes {
  int32_t points = -1;
  std::vector<double> stamps;
};

template <typename T>
T At(const std::vector<char>& bytes, size_t at) {
  T value{};
  if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

SavedTimes ReadSavedTimes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SavedTimes saved;
  const uint32_t directory = At<uint32_t>(bytes, 4);
  const uint16_t entries = At<uint16_t>(bytes, directory);
  uint32_t info = 0;
  for (uint16_t e = 0; e < entries; ++e) {
    const size_t entry = directory + 2 + 12 * size_t(e);
    if (At<uint16_t>(bytes, entry) == 34412) info = At<uint32_t>(bytes, entry + 8);
  }
  if (info == 0) return saved;
  saved.points = At<int32_t>(bytes, info + 24);
  const uint32_t block = At<uint32_t>(bytes, info + 132);
  if (block == 0) return saved;
  const int32_t count = At<int32_t>(bytes, block + 4);
  for (int32_t i = 0; i < count && block + 8 + 8 * size_t(i) + 8 <= bytes.size(); ++i)
    saved.stamps.push_back(At<double>(bytes, block + 8 + 8 * size_t(i)));
  return saved;
}

// Stopped while it waits the interval after its first time point, a
// three-point series of two tracks is a series of one time point: its
// window, its saved file's size and time stamps say so, and the point it
// scanned holds the specimen.
TEST_F(TimeSeriesScanTest, AStoppedSeriesKeepsOnlyTheTimePointsItScanned) {
  SetUpSeries(SeriesCase{"TwoTrackFrames", Kind::kFrames, kTwoTracks, 0, 30.0});
  ASSERT_FALSE(HasFatalFailure());
  auto& board = SimulatedBoard::Instance();
  ClientPump pump(clock.get());
  CComPtr<IDispatch> document = StartScanning();
  ASSERT_TRUE(document) << Shown();
  // Two seconds: the first time point is long scanned, the second 28 s away.
  const uint64_t started = yrel::platform::NowMs();
  pump.Until([&] { return yrel::platform::NowMs() - started > 2000; });
  ASSERT_EQ(CallLong(session, darvo::kIsScanning), -1) << "the series waits for its second time point";
  const uint64_t lines = board.LinesProduced();
  EXPECT_NE(CallLong(session, darvo::kStopScan, {0.0}), -12345);
  ASSERT_TRUE(pump.UntilScanEnds(session));
  EXPECT_EQ(board.LinesProduced(), lines) << "the stop scanned nothing more";
  EXPECT_EQ(CallLong(document, document::kGetDimensionTime), 1);
  ExpectFramesOfTimePoint(document, SightsOf(kTwoTracks), 0);
  const double stamp = TimeStamps(document, 1)[0];
  EXPECT_GT(stamp, 0.0) << "the scanned point's time stamp";

  std::string file;
  CComPtr<IDispatch> reopened = SaveAndReopen(session, document, "Stopped", pump, &file);
  ASSERT_TRUE(reopened) << Shown();
  EXPECT_EQ(CallLong(reopened, document::kGetDimensionTime), 1);
  const SavedTimes saved = ReadSavedTimes(file);
  EXPECT_EQ(saved.points, 1) << file;
  ASSERT_EQ(saved.stamps.size(), 1u) << "no stamps of time points never scanned";
  EXPECT_DOUBLE_EQ(saved.stamps[0], stamp);
}

}  // namespace
