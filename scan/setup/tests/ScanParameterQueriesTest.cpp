// Questions asked of a parameter set, over the full scan head of the
// hardware double (detector 0 "DD0", 17 the spectral detector).
#include <gtest/gtest.h>

#include <cmath>

#include "scan/hardware/tests/IdentificationFixture.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/parameters/ScanParameterSet.h"

namespace {

using namespace yrel::scan::queries;

// Identifies the hardware double and gives four tracks as many detector and attenuator records as
// the model has, so a model index can be used directly as an index into the set. Tests then
// acquire just the detectors they need.
class ScanQueriesTest : public IdentificationTest {
 protected:
  void SetUp() override {
    IdentificationTest::SetUp();
    ASSERT_EQ(model.Identify(&ref), 1);
    set.SetTrackCount(4, false);
    for (int t = 0; t < 4; ++t) {
      set.SetDetectorCount(t, model.GetNumberDetectors(), false);
      set.SetAttenuatorCount(t, model.GetNumberAttenuators(), false);
    }
    spectral = FindDetector(&model, 601);
    // Index 0 is a valid detector, DD0, so a result above 0 shows that the spectral detector was
    // found and is a different one.
    ASSERT_GT(spectral, 0);
  }
  // Sets both flags because a track takes part through an acquired detector, not through its own
  // flag alone.
  void Acquire(int track, int detector) {
    set.SetTrackAcquire(track, 1);
    set.SetDetectorAcquire(track, detector, 1);
  }
  CScanParameterSet set;
  int spectral = -1;
};

TEST(ScanQueries, AccumulationCountsFollowTheFilter) {
  struct Case {
    const char* name;
    int mode, method, n, bits;
    int average, sum, accumulation, line;
  };
  // A sampling number of 0 leaves a frame average open-ended. Its count is then 2^(32 - bits), as
  // many samples as fit in a 32-bit sum: 2^20 = 1048576 for 12 bits and 2^24 = 16777216 for 8. In
  // these rows the accumulation is the average count times the sum count, and a line filter leaves
  // the frame counts at 1.
  const Case cases[] = {
      {"frame average, open, 12 bits", eFilterModeFrame, eFilterMethodAverage, 0, 12, 1048576, 1, 1048576, 1},
      {"frame average, open, 8 bits", eFilterModeFrame, eFilterMethodAverage, 0, 8, 16777216, 1, 16777216, 1},
      {"frame sum of 4", eFilterModeFrame, eFilterMethodSum, 4, 8, 1, 4, 4, 1},
      {"line average of 3", eFilterModeLine, eFilterMethodAverage, 3, 8, 1, 1, 1, 3},
      {"line, none", eFilterModeLine, eFilterMethodAverage, 0, 8, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    CScanParameterSet set;
    set.SetScanFilterMode(c.mode);
    set.SetScanFilterMethod(c.method);
    set.SetScanFilterSamplingNumber(c.n);
    set.SetScanBitsPerSample(c.bits);
    EXPECT_EQ(GetFrameAverageCount(&set), c.average) << c.name;
    EXPECT_EQ(GetFrameSumCount(&set), c.sum) << c.name;
    EXPECT_EQ(GetFrameAccumulationCount(&set), c.accumulation) << c.name;
    EXPECT_EQ(GetLineAccumulationCount(&set), c.line) << c.name;
  }
  // Without a set the queries fall back to neutral answers, one frame and 8 bits, instead of
  // failing.
  EXPECT_EQ(GetFrameAverageCount(nullptr), 1);
  EXPECT_EQ(GetEffectiveBitsPerSample(nullptr), 8);
  CScanParameterSet readBack;
  readBack.SetScanScanMode(eScanModeReadBack);
  EXPECT_EQ(GetEffectiveBitsPerSample(&readBack), 12);
}

TEST(ScanQueries, TheScanOrderPutsPlanesInsideForZScans) {
  // For z-scans the multiplex type decides whether S or Z comes first: line gives YSZAT, frame
  // gives YZSAT. eScanModeZScanFocus is ordered like a plain frame scan despite its name, and
  // modes 0 and 16 have no order.
  const struct {
    int mode, multiplex, order;
  } cases[] = {{eScanModeZScanScanner, eMultiplexTypeLine, eScanOrderYSZAT},
               {eScanModeZScanOnTheFly, eMultiplexTypeFrame, eScanOrderYZSAT},
               {eScanModeZSplineScanner, eMultiplexTypeFrame, eScanOrderYZSAT},
               {eScanModeFrame, eMultiplexTypeFrame, eScanOrderYSAZT},
               {eScanModeZScanFocus, eMultiplexTypeFrame, eScanOrderYSAZT},
               {0, eMultiplexTypeLine, eScanOrderInvalid},
               {16, eMultiplexTypeLine, eScanOrderInvalid}};
  for (const auto& c : cases) {
    CScanParameterSet set;
    set.SetScanScanMode(c.mode);
    set.SetScanTrackMultiplexType(c.multiplex);
    EXPECT_EQ(GetScanOrder(&set), c.order) << c.mode;
  }
}

TEST_F(ScanQueriesTest, TracksFitOnePassOnlyWhenMultiplexedByLine) {
  // Two tracks with different detectors: switching by line fits them into one pass, switching by
  // frame does not.
  Acquire(0, 0);
  Acquire(1, 1);
  set.SetScanTrackMultiplexType(eMultiplexTypeFrame);
  EXPECT_EQ(IsSinglePassScan(&set, &model), 0);
  set.SetScanTrackMultiplexType(eMultiplexTypeLine);
  EXPECT_EQ(IsSinglePassScan(&set, &model), 1);
  // A time series whose bleach sits at another height is paced by the engine.
  set.SetScanTimeSeries(1);
  set.SetTimeStageCount(1, false);
  set.SetBleachCount(1, false);
  // The bleach is reached through the stage's index, so its height has no effect on the series
  // until this link is set.
  set.SetTimeStageBleachIndex(0, 0);
  set.SetBleachPositionZ(0, 2e-6);
  EXPECT_EQ(IsSinglePassScan(&set, &model), 0);
  EXPECT_EQ(IsSoftwareTimedSeries(&set, &model), 1);
  // At height 0 the bleach agrees with the scan's own height, which this test leaves alone, and
  // the engine no longer has to pace the series.
  set.SetBleachPositionZ(0, 0.0);
  EXPECT_EQ(IsSoftwareTimedSeries(&set, &model), 0);
  set.SetScanScanMode(eScanModeStackFocus);
  EXPECT_EQ(IsSoftwareTimedSeries(&set, &model), 1) << "focus stacks are always engine-paced";
  EXPECT_EQ(IsSinglePassScan(nullptr, &model), 0);
}

// The limit equals the eight outputs a track has in CSpectralTrackMap. Zero channels do not count
// as a small scan; they rule out the single pass as well.
TEST_F(ScanQueriesTest, ASpectralDetectorFitsOnePassWithAtMostEightChannels) {
  Acquire(0, spectral);
  // One wavelength range is needed for the spectral detector to fit a pass at all, so it is set
  // before the channel count is varied.
  set.SetZovWavelengthCount(0, spectral, 1, false);
  const struct {
    int channels, single;
  } cases[] = {{8, 1}, {9, 0}, {0, 0}};
  for (const auto& c : cases) {
    set.SetDetectorZovSpectralScanChannels(0, spectral, c.channels);
    EXPECT_EQ(IsSinglePassScan(&set, &model), c.single) << c.channels;
  }
  // Both start at -1, so a search that succeeds without filling its outputs is noticed.
  int t = -1, d = -1;
  ASSERT_EQ(FindSpectralDetector(&set, &model, &t, &d), 1);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(d, spectral);
  // The kind may be a group such as 600 or an identifier such as 601, and a track of -1 searches
  // all tracks.
  EXPECT_EQ(TrackUsesDetectorKind(&set, &model, 0, 600), 1) << "by group";
  EXPECT_EQ(TrackUsesDetectorKind(&set, &model, -1, 601), 1) << "by identifier over all tracks";
  EXPECT_EQ(TrackUsesDetectorKind(&set, &model, 1, 600), 0);
  set.SetZovWavelengthCount(0, spectral, 0, false);
  EXPECT_EQ(IsSinglePassScan(&set, &model), 0) << "no spectral range";
}

// The correction interpolates linearly between the values at the first and last position. With an
// offset of 10 um and planes 1 um apart, plane 0 lies at 10 um and gets the last gain, 700; plane
// 5 lies at 5 um, halfway, and gets 500 + 200 x 0.5 = 600.
TEST_F(ScanQueriesTest, StackBrightnessValuesFollowThePlane) {
  Acquire(0, 0);
  set.SetScanStackBrightnessCorrection(1);
  set.SetPositionFirst(0.0);
  set.SetPositionLast(10e-6);
  set.SetScanScalingZ(1e-6);
  set.SetScanOffsetZ(10e-6);
  set.SetDetectorAmplifierGainFirst(0, 0, 500.0);
  set.SetDetectorAmplifierGainLast(0, 0, 700.0);
  set.SetDetectorVoltageFirst(0, 0, 500.0);
  set.SetDetectorVoltageLast(0, 0, 700.0);
  struct Case {
    const char* name;
    int mode, plane;
    double value, slope;
  };
  // A focus stack gets a constant value per plane and so slope 0. The scanner z-scan gets a slope
  // per plane: 200 of gain over 10 um at 1 um spacing is 20. The frame scan ignores the first and
  // last values and returns the track's own gain, which is 1.0 when not set.
  const Case cases[] = {
      {"focus stack, plane 0", eScanModeStackFocus, 0, 700.0, 0.0},
      {"focus stack, plane 5", eScanModeStackFocus, 5, 600.0, 0.0},
      {"scanner z-scan", eScanModeZScanScanner, 5, 300.0, 20.0},
      {"frame: plain value", eScanModeFrame, 5, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    set.SetScanScanMode(c.mode);
    // Start values that no case expects show that both outputs are written.
    double value = -1, slope = -1;
    ASSERT_EQ(GetCorrectedAmplifierGain(&set, &model, 0, 0, c.plane, &value, &slope), 1);
    EXPECT_NEAR(value, c.value, 1e-9) << c.name;
    EXPECT_NEAR(slope, c.slope, 1e-9) << c.name;
  }
  // The voltage has no scanner rule: its plain value there.
  set.SetScanScanMode(eScanModeZScanScanner);
  double voltage = 0;
  ASSERT_EQ(GetCorrectedDetectorVoltage(&set, &model, 0, 0, 5, &voltage), 1);
  // 100 is the voltage of a detector whose plain value was not set; the first and last values of
  // 500 and 700 play no part in this mode.
  EXPECT_EQ(voltage, 100.0);
  EXPECT_EQ(GetCorrectedAmplifierGain(nullptr, &model, 0, 0, 0, &voltage, nullptr), 0);
}

// With first and last at the same height the interpolation would divide by zero, so the first
// value is used for any plane: 450 V and a transmission of 0.2, with slope 0.
TEST_F(ScanQueriesTest, EqualStackPositionsGiveTheFirstValueNeverInfinity) {
  Acquire(0, 0);
  set.SetScanStackBrightnessCorrection(1);
  set.SetScanScanMode(eScanModeStackFocus);
  set.SetPositionFirst(5e-6);
  set.SetPositionLast(5e-6);
  set.SetScanScalingZ(1e-6);
  set.SetDetectorVoltageFirst(0, 0, 450.0);
  set.SetDetectorVoltageLast(0, 0, 650.0);
  set.SetAttenuatorTransmissionFirst(0, 1, 0.2);
  set.SetAttenuatorTransmissionLast(0, 1, 0.4);
  // The slope and reference start at -1, so that an output left unwritten cannot pass for a
  // result.
  double voltage = 0, transmission = 0, slope = -1, reference = -1;
  ASSERT_EQ(GetCorrectedDetectorVoltage(&set, &model, 0, 0, 3, &voltage), 1);
  EXPECT_EQ(voltage, 450.0);
  ASSERT_EQ(GetCorrectedTransmission(&set, &model, 0, 1, 3, &transmission, &slope, &reference), 1);
  EXPECT_TRUE(std::isfinite(transmission));
  EXPECT_EQ(transmission, 0.2);
  EXPECT_EQ(reference, 0.2);
  EXPECT_EQ(slope, 0.0);
}

// Adds the conditions one at a time: -1 stands for no bleach at this stage and is returned until
// both the index and the region exist.
TEST_F(ScanQueriesTest, StageBleachesNeedAFrameNumberStartAndARegion) {
  set.SetTimeStageCount(1, false);
  set.SetBleachCount(1, false);
  set.SetBleachStartNumber(0, 7);
  set.SetBleachRepeat(0, 2);
  set.SetScanScanMode(eScanModeFrame);
  EXPECT_EQ(GetStageBleachStartNumber(&set, 0), -1) << "no bleach index";
  set.SetTimeStageBleachIndex(0, 0);
  EXPECT_EQ(GetStageBleachStartNumber(&set, 0), -1) << "no region";
  // A mask with set bits gives the bleach its region; after that the start number 7 and repeat 2
  // stored earlier become visible.
  const uint32_t bits[2] = {1, 1};
  ASSERT_TRUE(set.SetBleachRoiMask(0, bits, sizeof bits, 0, 0, 4, 2));
  EXPECT_EQ(GetStageBleachStartNumber(&set, 0), 7);
  EXPECT_EQ(GetStageBleachRepeat(&set, 0), 2);
  // A trigger start has no frame number to wait for, so the stage bleach is reported as absent
  // even though its index and region remain.
  set.SetBleachStartEvent(0, eTimeSeriesTrigger);
  EXPECT_EQ(GetStageBleachRepeat(&set, 0), -1);
}

TEST_F(ScanQueriesTest, ALineTimeSeriesNeedsOneTrackBidirectionally) {
  Acquire(0, 0);
  set.SetScanScanMode(eScanModeLine);
  set.SetScanTimeSeries(1);
  set.SetScanBiDirectional(1);
  EXPECT_EQ(IsLineTimeSeries(&set), 1);
  // A second acquired track ends the line time series, although both tracks use the same detector.
  Acquire(1, 0);
  EXPECT_EQ(IsLineTimeSeries(&set), 0);
  // Point mode is not bound to one track: the same two tracks count as a line time series here.
  set.SetScanScanMode(eScanModePoint);
  EXPECT_EQ(IsLineTimeSeries(&set), 1);
  EXPECT_EQ(IsLineTimeSeries(nullptr), 0);
}

// The two non-descanned splitters carry the wheels of their detectors:
// NDD_NT1 (row 501) those of 401, 402 and the camera, NDD_NT2 (row 401)
// those of 301 and 302. A skipped row moves the later ones up.
TEST(ScanQueries, TheSwitchElementOfADetectorIsTheSplitterCoupledToItsWheel) {
  constexpr int kNone = -1;
  // With all rows present NDD_NT1 is element 5 and NDD_NT2 element 6. Without NDD_NT1 the other
  // moves up to 5, so detector 301 changes from 6 to 5 while 401 has no element. Without NDD_NT2
  // nothing moves, and 401 stays at 5.
  const struct {
    const char* what;
    const char* removed[2];
    int splitters;
    // Fill all seven entries in a new case: one left out would be zero-initialised and checked as
    // detector 0 with element 0.
    struct { int identifier, element; } answers[7];
  } cases[] = {
      {"all seven rows", {nullptr, nullptr}, 7,
       {{101, kNone}, {104, kNone}, {601, kNone}, {301, 6}, {302, 6}, {401, 5}, {701, 5}}},
      {"no reflection detectors: NDD_NT1 skipped", {"NDD_Pmt6", "NDD_Pmt7"}, 6,
       {{101, kNone}, {301, 5}, {302, 5}, {401, kNone}, {402, kNone}, {701, kNone}, {704, kNone}}},
      {"no transmission detectors: NDD_NT2 skipped", {"PmtD", "NDD_Pmt8"}, 6,
       {{101, kNone}, {301, kNone}, {302, kNone}, {401, 5}, {402, 5}, {702, 5}, {704, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own server because removing a device alters it. The removal comes before
    // Identify, which decides from the devices present which splitter rows are skipped.
    yrel::hardware::testing::FakeHardwareServer server;
    for (const char* name : c.removed)
      if (name) ASSERT_TRUE(server.RemoveDevice("pPhotoDetectors", name));
    CHardwareRef ref;
    ASSERT_EQ(ref.Attach(server.Document()), 1);
    CScanHardwareModel model;
    ASSERT_EQ(model.Identify(&ref), 1);
    ASSERT_EQ(model.GetNumberBeamSplitters(), c.splitters);
    for (const auto& a : c.answers)
      EXPECT_EQ(FindSwitchElementOfDetector(a.identifier, &model), a.element) << "detector " << a.identifier;
  }
  // Detector 401 has an element in the complete hardware, so the answer here comes from the
  // missing model alone.
  EXPECT_EQ(FindSwitchElementOfDetector(401, nullptr), kNone) << "no hardware";
}

}  // namespace
