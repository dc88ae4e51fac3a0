// A bleach with a region on the booted simulated instrument, driven as a
// macro drives it through "Darvo.Document": a saved region list loaded
// into the bleach regions (RoiFiles) makes the region valid, the bleach
// lights only that region with the bleach track's line, and a frame
// afterwards shows the beads inside it dimmer by the dose and the others
// as before.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/session/testing/SavedRegionList.h"
#include "dataserver/session/tests/client/ScanShapes.h"
#include "platform/instrument/SpecimenBleaching.h"

namespace BleachRegionScans {
namespace {

using namespace yrel::session::testing;
using yrel::instrument::SpecimenBleaching;

constexpr int kSize = 128;
// The scan controller's IsScanning and IsBleaching.
constexpr DISPID kRastrionIsScanning = 49, kRastrionIsBleaching = 67;

// The last value of parameter `index` of command `id` the unit received (-1: none).
long LastParameter(int id, int index) {
  long value = -1;
  for (const auto& c : SimulatedBoard::Instance().CommandLog())
    if (c.Identifier() == id) value = c.Param(index);
  return value;
}

// The bleach region: the middle square of the frame, in samples.
constexpr int kFrom = kSize / 4, kTo = 3 * kSize / 4;

class BleachRegionTest : public ScanShapesTest {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(RegionListFolder());
    ScanShapesTest::TearDown();
  }
  static void SaveRegionList(const char* description) {
    ASSERT_TRUE(yrel::session::testing::SaveRegionList("square.rls", description, kFrom, kFrom, kTo, kTo));
  }

  void LoadBleachRegions(const char* description) {
    ASSERT_TRUE(LoadBleachRegionList(session, description)) << "the list \"" << description << "\" loads";
  }

  // The recording's bleach track: the line it bleaches with at full power.
  // `used`: the bleach takes part in the time series.
  CComPtr<IDispatch> AddBleachTrack(double nm, bool used = false) {
    CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
    CComPtr<IDispatch> bleach = CallObject(tracks, collection::kAddNew);
    EXPECT_TRUE(bleach);
    if (!bleach) return bleach;
    EXPECT_EQ(Put(bleach, track::kName, "Bleach"), S_OK);
    EXPECT_EQ(Put(bleach, track::kMultiplexOrder, LONG(CallLong(tracks, collection::kCount))), S_OK);
    EXPECT_EQ(Put(bleach, track::kIsBleachTrack, true), S_OK);
    EXPECT_EQ(Put(bleach, track::kAcquire, SHORT(used ? -1 : 0)), S_OK);
    CComPtr<IDispatch> laser = CallObject(CallObject(bleach, track::kIlluminationChannels), collection::kAddNew);
    EXPECT_EQ(Put(laser, illumination::kName, std::to_string(int(nm)).c_str()), S_OK);
    EXPECT_EQ(Put(laser, illumination::kWavelength, nm), S_OK);
    EXPECT_EQ(Put(laser, illumination::kPower, 100.0), S_OK);
    EXPECT_EQ(Put(laser, illumination::kAcquire, true), S_OK);
    return bleach;
  }

  // The beads' signal over the background inside or outside the square.
  static double BeadSignal(const std::vector<BYTE>& plane, bool inside) {
    double sum = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double u = (x + 0.5) / kSize, v = (y + 0.5) / kSize;
        if (Specimen::Density(u, v, 0.0)[SpecimenSpectra::kGreen] < 0.2) continue;
        // A cell's width away from the edge, where the mask's rows and the
        // specimen's cells meet.
        const bool in = x >= kFrom + 1 && x < kTo - 1 && y >= kFrom + 1 && y < kTo - 1;
        const bool out = x < kFrom - 1 || x >= kTo + 1 || y < kFrom - 1 || y >= kTo + 1;
        if (inside ? !in : !out) continue;
        sum += plane[size_t(y) * kSize + x] - Specimen::kBackground;
      }
    return sum;
  }
};

TEST_F(BleachRegionTest, ALoadedRegionListMakesTheBleachRegionValidAndTheBleachDarkensOnlyIt) {
  Shape({TrackShape{1, 1, 488, 10}}, kSize, kSize);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(AddBleachTrack(488));
  EXPECT_EQ(CallLong(session, darvo::kIsValidBleachRoi), 0) << "no bleach region yet";
  SaveRegionList("FRAP square");
  ASSERT_FALSE(HasFatalFailure());
  LoadBleachRegions("FRAP square");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(CallLong(session, darvo::kIsValidBleachRoi), 0);

  CComPtr<IDispatch> before = ScanToEnd();
  ASSERT_TRUE(before);
  const std::vector<BYTE> reference = Plane(before, 0, kSize, kSize);
  ASSERT_FALSE(reference.empty());
  const double inside = BeadSignal(reference, true), outside = BeadSignal(reference, false);
  ASSERT_GT(inside, 300);
  ASSERT_GT(outside, 300);
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);

  constexpr double kRate = 0.5;
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.SetBleaching(kRate, 0);
  const uint64_t bleaches = board.BleachesRun();
  {
    ClientPump pump(clock.get());
    ClockTicker ticker(clock.get());
    EXPECT_NE(CallLong(session, darvo::kBleach, {LONG(0)}), 0) << Shown();
    // The session's scanning state leaves the bleach out (it is no scan),
    // so the client waits for the unit to report the bleach done.
    // The controller's bleach worker ends after the unit: until then it
    // reports bleaching and a scan start is turned down.
    CComPtr<IDispatch> rastrion = CallObject(session, darvo::kRastrion);
    ASSERT_TRUE(rastrion);
    EXPECT_TRUE(pump.Until([&] {
      return board.BleachesRun() > bleaches && !board.Scanning() && CallLong(rastrion, kRastrionIsScanning) == 0 &&
             CallLong(rastrion, kRastrionIsBleaching) == 0;
    }));
    EXPECT_TRUE(pump.UntilScanEnds(session));
  }
  EXPECT_EQ(Shown(), "");
  ASSERT_EQ(board.BleachesRun(), bleaches + 1) << "the unit ran one bleach";
  // The bleach track's line as the unit received it (track 4, after the
  // four scan tracks), and the dose a sweep of the square leaves.
  const double power = LinePower(4, 488);
  ASSERT_GT(power, 0.9) << "the bleach track lights 488 nm at full power";
  board.SetBleaching(0, 0);

  CComPtr<IDispatch> after = ScanToEnd();
  ASSERT_TRUE(after);
  const std::vector<BYTE> frame = Plane(after, 0, kSize, kSize);
  ASSERT_FALSE(frame.empty());
  const double dose = SpecimenSpectra::Excitation(SpecimenSpectra::kGreen, 488) * power /
                      SpecimenSpectra::kReferencePower * kSize / board.LineRate() * LastParameter(59, 0);
  const double kept = SpecimenBleaching::AfterDose(kRate, dose);
  ASSERT_LT(kept, 0.9) << "the bleach is clear of the noise";
  EXPECT_NEAR(BeadSignal(frame, true) / inside, kept, 0.05) << "the beads inside the region";
  EXPECT_NEAR(BeadSignal(frame, false) / outside, 1.0, 0.05) << "the beads outside it";
}

// A time series with a bleach after its second frame: the unit bleaches
// the region between the frames on its own, so the frames before show the
// region as bright as the rest and those after it darker by the bleach's
// dose; the frames' own light fades inside and outside alike.
TEST_F(BleachRegionTest, ATimeSeriesBleachesTheRegionAfterItsScanNumberAndOnlyThere) {
  Shape({TrackShape{1, 1, 488, 10}}, kSize, kSize);
  ASSERT_FALSE(HasFatalFailure());
  constexpr int kFrames = 4, kBefore = 2;
  CComPtr<IDispatch> bleach = AddBleachTrack(488, true);
  ASSERT_TRUE(bleach);
  ASSERT_EQ(Put(bleach, track::kUseBleachParameters, true), S_OK);
  ASSERT_EQ(Put(bleach, track::kIsBleachAfterScanNumber, true), S_OK);
  ASSERT_EQ(Put(bleach, track::kBleachScanNumber, LONG(kBefore)), S_OK);
  ASSERT_EQ(Put(bleach, track::kBleachCount, LONG(1)), S_OK);
  SaveRegionList("FRAP square");
  ASSERT_FALSE(HasFatalFailure());
  LoadBleachRegions("FRAP square");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(CallLong(session, darvo::kIsValidBleachRoi), 0);

  // The reference: the beads before anything bleached.
  CComPtr<IDispatch> before = ScanToEnd();
  ASSERT_TRUE(before);
  const std::vector<BYTE> reference = Plane(before, 0, kSize, kSize);
  ASSERT_FALSE(reference.empty());
  const double share = BeadSignal(reference, true) / BeadSignal(reference, false);
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);

  constexpr double kRate = 0.5;
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.SetBleaching(kRate, 0);
  const uint64_t bleaches = board.BleachesRun();
  ASSERT_EQ(Put(recording, recording::kTimeSeries, true), S_OK);
  ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(kFrames)), S_OK);
  ASSERT_EQ(Put(CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)}),
                track::kTimeBetweenStacks, 0.5),
            S_OK);
  CComPtr<IDispatch> series = ScanToEnd();
  ASSERT_TRUE(series);
  board.SetBleaching(0, 0);
  ASSERT_EQ(CallLong(series, document::kGetDimensionTime), kFrames);
  EXPECT_EQ(board.BleachesRun(), bleaches + 1) << "the unit bleached once";
  const double power = LinePower(4, 488);
  ASSERT_GT(power, 0.9) << "the bleach track lights 488 nm at full power";
  const double dose = SpecimenSpectra::Excitation(SpecimenSpectra::kGreen, 488) * power /
                      SpecimenSpectra::kReferencePower * kSize / board.LineRate() * LastParameter(59, 0);
  const double kept = SpecimenBleaching::AfterDose(kRate, dose);
  ASSERT_LT(kept, 0.9) << "the bleach is clear of the noise";
  for (int t = 0; t < kFrames; ++t) {
    const std::vector<BYTE> frame = Plane(series, 0, kSize, kSize, 0, t);
    ASSERT_FALSE(frame.empty()) << "frame " << t;
    const double inside = BeadSignal(frame, true) / BeadSignal(frame, false) / share;
    EXPECT_NEAR(inside, t < kBefore ? 1.0 : kept, 0.05) << "frame " << t;
  }
  ExpectReopensIdentical(series);
}

// A bleach asked for while a time series runs: the unit bleaches the region
// at once between the lines of the running series, so the frames scanned
// before it show the region as bright as the rest and those after it
// darker by the dose, and the series runs on to its end.
TEST_F(BleachRegionTest, ABleachAskedForDuringATimeSeriesDarkensTheRegionFromThenOn) {
  Shape({TrackShape{1, 1, 488, 10}}, kSize, kSize);
  ASSERT_FALSE(HasFatalFailure());
  constexpr int kFrames = 5;
  CComPtr<IDispatch> bleach = AddBleachTrack(488, true);
  ASSERT_TRUE(bleach);
  ASSERT_EQ(Put(bleach, track::kBleachCount, LONG(1)), S_OK);
  SaveRegionList("FRAP square");
  ASSERT_FALSE(HasFatalFailure());
  LoadBleachRegions("FRAP square");
  ASSERT_FALSE(HasFatalFailure());

  CComPtr<IDispatch> before = ScanToEnd();
  ASSERT_TRUE(before);
  const std::vector<BYTE> reference = Plane(before, 0, kSize, kSize);
  ASSERT_FALSE(reference.empty());
  const double share = BeadSignal(reference, true) / BeadSignal(reference, false);
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);

  constexpr double kRate = 0.5;
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.SetBleaching(kRate, 0);
  const uint64_t bleaches = board.BleachesRun();
  ASSERT_EQ(Put(recording, recording::kTimeSeries, true), S_OK);
  ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(kFrames)), S_OK);
  ASSERT_EQ(Put(CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)}),
                track::kTimeBetweenStacks, 0.5),
            S_OK);
  CComPtr<IDispatch> series;
  uint64_t linesBefore = 0;
  {
    ClientPump pump(clock.get());
    series = StartScanning();
    ASSERT_TRUE(series) << Shown();
    // Two frames in, the client asks for the bleach.
    ASSERT_TRUE(pump.Until([&] { return board.LinesProduced() >= 2 * kSize; }));
    linesBefore = board.LinesProduced();
    EXPECT_NE(CallLong(session, darvo::kBleach, {LONG(0)}), 0) << Shown();
    ASSERT_TRUE(pump.Until([&] { return board.BleachesRun() > bleaches; })) << "the unit bleaches";
    EXPECT_TRUE(pump.UntilScanEnds(session)) << "the series runs on to its end";
  }
  board.SetBleaching(0, 0);
  EXPECT_EQ(Shown(), "");
  ASSERT_EQ(CallLong(series, document::kGetDimensionTime), kFrames);
  EXPECT_EQ(board.BleachesRun(), bleaches + 1);
  const double power = LinePower(4, 488);
  ASSERT_GT(power, 0.9);
  const double dose = SpecimenSpectra::Excitation(SpecimenSpectra::kGreen, 488) * power /
                      SpecimenSpectra::kReferencePower * kSize / board.LineRate() * LastParameter(59, 0);
  const double kept = SpecimenBleaching::AfterDose(kRate, dose);
  // The frames wholly scanned before the client asked keep the region's
  // share; the last frame, scanned after the bleach, shows the loss.
  const int unbleached = int(linesBefore / kSize);
  ASSERT_GE(unbleached, 2);
  ASSERT_LT(unbleached, kFrames - 1) << "the bleach came before the last frame";
  for (int t = 0; t < kFrames; ++t) {
    const std::vector<BYTE> frame = Plane(series, 0, kSize, kSize, 0, t);
    ASSERT_FALSE(frame.empty()) << "frame " << t;
    const double inside = BeadSignal(frame, true) / BeadSignal(frame, false) / share;
    if (t < unbleached) EXPECT_NEAR(inside, 1.0, 0.05) << "frame " << t;
    if (t == kFrames - 1) EXPECT_NEAR(inside, kept, 0.05) << "frame " << t;
  }
}

}  // namespace
}  // namespace BleachRegionScans
