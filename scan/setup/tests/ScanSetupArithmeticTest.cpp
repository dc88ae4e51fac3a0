// Scan field and timing arithmetic of the scan set-up on the hardware
// double: line samples, scan field, integration time, line time, Z step,
// speed index and the scan frequency sent to the electronics unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanOptions.h"
#include "scan/setup/ScanSetup.h"

namespace {

using yrel::hardware::testing::FakeDevice;

// The angles are in radians because they go through std::tan below.
constexpr double kPi = 3.14159265358979323846;
constexpr double kAngleX = 10 * kPi / 180;  // the double's scanners, in radians
constexpr double kAngleY = 8 * kPi / 180;
constexpr double kDistance = 1e-3;          // field of the test objective at either angle

class ScanSetupArithmeticTest : public AccessTest {
 protected:
  // gtest runs the constructor before SetUp, so these answers are in place when the base fixture
  // and Initialize talk to the devices.
  ScanSetupArithmeticTest() {
    InitializeCriticalSection(&lock);
    for (const char* dac : {"DAC351", "DAC361"})
      server.FindDevice("pDACs", dac)->Answer("lMinValue", "0").Answer("lMaxValue", "4095");
    FakeDevice& objective = server.FindDevice("pObjectiveRevolvers", "OBJREV")->children["Obj40"];
    objective.name = "Obj40";
    // The objective answers 500, half of kDistance in units of 1e-6, while the pixel sizes
    // expected below use the whole kDistance.
    objective.Answer("bArcToLength", "1").Answer("bArcToLength#1", std::to_string(kDistance * 0.5e6));
    for (FakeDevice& integrator : server.devices["pIntegrators"])
      integrator.Answer("dCalcObservationPerc", "80").Answer("dCalcGainCorrection", "1.25");
    // A Y limit of 1000 Hz, below the 1400 Hz of the X scanner, makes it visible which scanner's
    // maximum is applied.
    server.FindDevice("pScanner", "ScannerY")->Answer("dReadMaxFrequency", "1000");
  }
  ~ScanSetupArithmeticTest() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    AccessTest::SetUp();
    CRegistryPath settings;
    settings.SetBasePath(CScanOptions::kSettingsPath);
    // Written ahead of Initialize, so that the set-up starts from known values and not from what
    // the registry happens to hold. The ratio of 0.4 expected in the integration time cases comes
    // from here.
    settings.WriteLong(nullptr, "UseMaximumPossibleIntegrationTime", 0);
    settings.WriteString(nullptr, "IntegrationTimeRatio", "0.4");
    ASSERT_EQ(setup.Initialize(access.get(), &model, &lock), S_OK);
    // Drops the calls made during Initialize, so that later counts start from nothing.
    DeviceCalls();
  }
  // Integrators of the model with a usable name, and their pixel-time limits.
  std::vector<std::string> Integrators(double* least = nullptr, double* most = nullptr) const {
    std::vector<std::string> names;
    // The limits start wide open at 0 and 1e9, so the first integrator found narrows them.
    if (least) *least = 0;
    if (most) *most = 1e9;
    for (int d = 0; d < model.GetNumberDetectors(); ++d) {
      CSafeString name;
      if (!model.GetDetectorIntegratorName(d, name) || name.GetLength() <= 1) continue;
      // Names are kept once per detector, not once per integrator.
      names.push_back(std::string(name));
      // The range that suits all integrators runs from the largest minimum to the smallest
      // maximum. Limits of 1 to 10 and 2 to 8 would give 2 to 8.
      if (least) *least = std::max(*least, model.GetDetectorPixelTimeMin(d));
      if (most) *most = std::min(*most, model.GetDetectorPixelTimeMax(d));
    }
    return names;
  }
  // Counts the calls that contain the piece anywhere. Callers include the opening bracket, so that
  // a method whose name merely begins the same way is not counted.
  int Count(const std::vector<std::string>& calls, const std::string& piece) const {
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.find(piece) != std::string::npos; }));
  }
  // Switches on the first tracks, each with its detector 0, and switches the remaining ones off.
  // Other detectors keep their state. Asking for more tracks than the set has just gives all of
  // them.
  void AcquireTracks(CScanParameterSet& set, int tracks) {
    for (int t = 0; t < set.GetTrackCount(); ++t) {
      set.SetTrackAcquire(t, t < tracks);
      set.SetDetectorAcquire(t, 0, t < tracks);
    }
  }
  CRITICAL_SECTION lock;
  CScanSetup setup;
};

TEST_F(ScanSetupArithmeticTest, LineSamplesAddTurnAroundAndOversampleShortLines) {
  struct Case {
    long pixels;
    bool point;
    int ok;
    long samples, dead, factor;
  } cases[] = {
      {512, false, 1, 600, 44, 1}, {256, false, 1, 600, 44, 2},  {100, false, 1, 936, 68, 8},
      {4, false, 1, 600, 44, 128}, {1000, false, 1, 1170, 85, 1}, {3, false, 0, 0, 0, 0},
      {0, false, 0, 0, 0, 0},      {7, true, 1, 500, 0, 1},
  };
  // The factors double until pixels times factor reaches 512: 256 needs 2, 100 needs 8 because 4
  // gives 400, and 4 needs 128. With 3 pixels even 128 gives just 384, so the call fails. Point
  // mode skips all this and takes a fixed 500 samples with no dead ones.
  for (const Case& c : cases) {
    // Starting from -1 shows whether a failing call wrote anything; 0 could be mistaken for a
    // result.
    long samples = -1, dead = -1, factor = -1;
    ASSERT_EQ(setup.ComputeLineSamples(&samples, &dead, &factor, c.pixels, c.point), c.ok) << c.pixels;
    if (!c.ok) {
      EXPECT_EQ(samples, -1) << "nothing written on failure";
      continue;
    }
    EXPECT_EQ(samples, c.samples) << c.pixels;
    EXPECT_EQ(dead, c.dead) << c.pixels;
    EXPECT_EQ(factor, c.factor) << c.pixels;
  }
  EXPECT_EQ(setup.GetPointScanSamples(), 500);
  // Without Initialize there is no hardware to compute from, and both calls answer 0.
  CScanSetup idle;
  long s = 0, d = 0, f = 0;
  EXPECT_EQ(idle.ComputeLineSamples(&s, &d, &f, 512, false), 0);
  EXPECT_EQ(idle.GetPointScanSamples(), 0);
  EXPECT_EQ(setup.GetSoftwareOversampling(&setup.EditSet()), 1) << "no spectral interface board";
}

TEST_F(ScanSetupArithmeticTest, ScanFieldStepsZoomsAndPixelSizes) {
  // The Y scanner covers the same distance with a smaller angle, so its steps are larger by
  // tan(5°) / tan(4°), about 1.251.
  const double angleRatio = std::tan(kAngleX / 2) / std::tan(kAngleY / 2);
  struct Case {
    const char* name;
    long pixels, lines;
    double zoomX, zoomY, rotation;
    // The steps given here are before the angle ratio, which the checks below apply to Y. In the
    // square case 2828 / 600 is about 4.713 for X, and 4.713 * 1.251 gives about 5.897 for Y.
    double electronic, stepX, stepY, rotationUsed;
  } cases[] = {
      // 512 x 512 at zoom 1: a square field.
      {"square", 512, 512, 1, 1, 15, 1, 2828.0 / 600, 2828.0 / 600, 15},
      // Zoom below the least is raised to sqrt(0.5) and the rotation dropped.
      {"small zoom", 512, 512, 0.5, 0.5, 30, 1, 2828.0 / (600 * std::sqrt(0.5)), 2828.0 / (600 * std::sqrt(0.5)), 0},
      // Zoom 2 by 4: electronic zoom 2, relative zooms 1 and 2.
      {"zoom 2 by 4", 512, 512, 2, 4, 0, 2, 2828.0 / 600, 2828.0 / 600 / 2, 0},
      // Taller than wide: the Y step is set by the lines.
      {"tall", 512, 1024, 1, 1, 0, 1, 512.0 * 2828 / (1024 * 600), 512.0 * 2828 / (1024 * 600), 0},
  };
  for (const Case& c : cases) {
    CScanFieldRequest request;
    request.pixelsX = c.pixels;
    request.lines = c.lines;
    request.zoomX = c.zoomX;
    request.zoomY = c.zoomY;
    request.rotation = c.rotation;
    request.objective = "Obj40";
    CScanFieldGeometry g;
    // With twice the lines the step has to halve, from 4.713 to 2.357, so that the lines span the
    // same extent: 512 * 4.713 and 1024 * 2.357 are both about 2413. X takes the same smaller
    // step, which keeps the pixels square.
    ASSERT_EQ(setup.ComputeScanField(request, &g), 1) << c.name;
    EXPECT_EQ(g.samples, 600) << c.name;
    EXPECT_NEAR(g.stepX, c.stepX, 1e-9) << c.name;
    EXPECT_NEAR(g.stepY, c.stepY * angleRatio, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(g.rotation, c.rotationUsed) << c.name;
    // The cast drops the fraction: at electronic zoom 2 the X value is 2047, from 2047.5, and the
    // Y value is 2000.
    EXPECT_EQ(g.zoomDacX, long(4095 / c.electronic)) << c.name;
    EXPECT_EQ(g.zoomDacY, long(4000 / c.electronic)) << c.name;
    // A step is a number of DAC units, and 4095 units span kDistance. For the square case 1e-3 *
    // 4.713 / 4095 is about 1.151e-6; the electronic zoom divides this further.
    EXPECT_NEAR(g.pixelSizeX, kDistance * c.stepX / 4095 / c.electronic, 1e-15) << c.name;
    EXPECT_NEAR(g.pixelSizeY, kDistance * c.stepY * angleRatio / 4095 / c.electronic, 1e-15) << c.name;
    EXPECT_EQ(g.offsetDacX, 2048) << c.name << ": centred";
  }
}

TEST_F(ScanSetupArithmeticTest, OffsetsAreClampedSoTheRotatedFieldStaysInTheDacRange) {
  CScanFieldRequest request;
  request.pixelsX = 512;
  request.lines = 512;
  request.zoomX = request.zoomY = 4;
  request.rotation = 45;
  request.objective = "Obj40";
  CScanFieldGeometry centred;
  ASSERT_EQ(setup.ComputeScanField(request, &centred), 1);
  const double theta = 45 * kPi / 180;
  const double sx = 600 * centred.stepX, sy = 512 * centred.stepY;  // field extents before zoom
  // Half the width of the box around the rotated field, in DAC units. The extents are 600 * 4.713
  // = 2828 and 512 * 5.897, about 3019. At 45 degrees their sum times 0.7071, halved and divided
  // by the zoom of 4, is about 516.8, cut to 516.
  const long hx = long((std::fabs(sy * std::sin(theta)) + std::fabs(sx * std::cos(theta))) * 0.5 / 4);
  const long hy = long((std::fabs(sx * std::sin(theta)) + std::fabs(sy * std::cos(theta))) * 0.5 / 4);
  const double unit = kDistance / 4095;
  // The centre may move until the box touches either end of the DAC range, so the free range is
  // 4095 - 2 * 516 = 3063 units.
  EXPECT_NEAR(centred.offsetRangeX, unit * double(4095 - 2 * hx), 1e-15);
  EXPECT_NEAR(centred.offsetRangeY, unit * double(4095 - 2 * hy), 1e-15);

  struct Case {
    double offsetX, offsetY;
    long dacX, dacY;
  } cases[] = {
      {0, 0, 2048, 2048},
      {100 * unit, -100 * unit, 2148, 1948},
      {1.0, 1.0, 4095 - hx, 4095 - hy},
      {-1.0, -1.0, hx, hy},
  };
  // An offset of 100 units moves the centre from 2048 to 2148. An offset of 1.0 is a thousand
  // field widths and must stop at 4095 - 516 = 3579 or, in the other direction, at 516. The call
  // still succeeds when it clamps.
  for (const Case& c : cases) {
    request.offsetX = c.offsetX;
    request.offsetY = c.offsetY;
    CScanFieldGeometry g;
    ASSERT_EQ(setup.ComputeScanField(request, &g), 1);
    EXPECT_EQ(g.offsetDacX, c.dacX) << c.offsetX;
    EXPECT_EQ(g.offsetDacY, c.dacY) << c.offsetY;
  }
  long samples = 0;
  double rangeX = 0, sizeY = 0;
  // Outputs that a caller doesn't need may be null, and those asked for must agree with what
  // ComputeScanField gives.
  ASSERT_EQ(setup.GetScanFieldInfo(request, &samples, nullptr, nullptr, nullptr, nullptr, &sizeY, &rangeX, nullptr),
            1);
  EXPECT_EQ(samples, 600);
  EXPECT_DOUBLE_EQ(rangeX, centred.offsetRangeX);
  EXPECT_DOUBLE_EQ(sizeY, centred.pixelSizeY);
}

TEST_F(ScanSetupArithmeticTest, PointModeHasNoStepsOrZoomAndOutOfRangeAnglesFail) {
  CScanFieldRequest request;
  request.pixelsX = 64;
  request.rotation = 20;
  // In field mode a zoom this small would drop the rotation to 0. Point mode must leave the 20
  // degrees as requested.
  request.zoomX = request.zoomY = 0.2;
  request.objective = "Obj40";
  request.pointMode = true;
  CScanFieldGeometry g;
  ASSERT_EQ(setup.ComputeScanField(request, &g), 1);
  EXPECT_EQ(g.samples, 500);
  EXPECT_EQ(g.stepX, 0);
  EXPECT_EQ(g.stepY, 0);
  EXPECT_EQ(g.zoomDacX, 0);
  EXPECT_EQ(g.zoomDacY, 0);
  EXPECT_EQ(g.rotation, 20);

  server.FindDevice("pScanner", "ScannerX")->Answer("dReadMaxAngle", "90");
  // The model has to read the scanner again, or the new maximum angle would not reach the
  // computation.
  ASSERT_EQ(model.Identify(&ref), 1);
  request.pointMode = false;
  CScanFieldGeometry untouched;
  // The odd value proves that a failing call leaves the caller's geometry as it was.
  untouched.samples = -7;
  EXPECT_EQ(setup.ComputeScanField(request, &untouched), 0);
  EXPECT_EQ(untouched.samples, -7);
}

TEST_F(ScanSetupArithmeticTest, IntegrationTimeIsLimitedByTheIntegratorsAndTheRatioChosen) {
  double least = 0, most = 0;
  // Without any integrator the limits would stay at 0 and 1e9, and the limit cases below would
  // check nothing real.
  ASSERT_FALSE(Integrators(&least, &most).empty());
  CScanParameterSet& edit = setup.EditSet();
  struct Case {
    double pixelTime;
    long pixels;
    int useMaximum;
    const char* percent;
    double sample, ratio;
  } cases[] = {
      {4e-6, 512, 0, "80", 4e-6, 0.4},     {4e-6, 256, 0, "80", 2e-6, 0.4},  {1e-9, 512, 0, "80", least, 0.4},
      {1.0, 512, 0, "80", most, 0.4},      {4e-6, 512, 1, "80", 4e-6, 0.8},  {4e-6, 512, 1, "150", 4e-6, 0.7},
  };
  // The sample time is the pixel time divided by the oversampling, then held between least and
  // most: 256 pixels are sampled twice, so 4e-6 becomes 2e-6. The ratio is the 0.4 from the
  // settings or, with the maximum chosen, the integrators' percentage: 80 gives 0.8, while 150 is
  // not a usable share and gives 0.7.
  for (const Case& c : cases) {
    // Set again for each case, because an answer stays with the double until it is replaced.
    for (FakeDevice& integrator : server.devices["pIntegrators"]) integrator.Answer("dCalcObservationPerc", c.percent);
    edit.SetUseMaximumPossibleIntegrationTime(c.useMaximum);
    double integration = 0, ratio = 0, sample = 0;
    ASSERT_EQ(setup.ComputeIntegrationTime(&integration, &ratio, &sample, c.pixelTime, c.pixels), 1);
    EXPECT_DOUBLE_EQ(sample, c.sample) << c.pixelTime << " " << c.pixels;
    EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.percent;
    // For the first case 0.4 * 4e-6 gives 1.6e-6.
    EXPECT_DOUBLE_EQ(integration, c.ratio * c.sample);
  }
  double integration = 0, ratio = 0, sample = 0;
  // Three pixels allow no oversampling that fits, so there is no sample time to work from.
  EXPECT_EQ(setup.ComputeIntegrationTime(&integration, &ratio, &sample, 1e-6, 3), 0);
}

TEST_F(ScanSetupArithmeticTest, LineTimeCountsTracksAndDirections) {
  CScanParameterSet set;
  set.CopyFrom(&setup.EditSet());
  set.SetScanPixelPeriod(2e-6);
  set.SetScanDimensionX(512);
  // Frequency of a 600-sample line at 2 us a sample, below the scanner's 1400 Hz.
  const double f = 0.5 / 600 / 2e-6;
  struct Case {
    int tracks;
    int multiplex;
    int bidirectional;
    bool count;
    double lineAverage;
    double seconds;
  } cases[] = {
      {1, eMultiplexTypeLine, 0, false, 1, 1 / f},
      {3, eMultiplexTypeLine, 0, true, 1, 3 / f},
      {3, eMultiplexTypeLine, 0, false, 1, 1 / f},
      {1, eMultiplexTypeLine, 1, true, 1, 0.5 / f},
      {3, eMultiplexTypeLine, 1, true, 1, 4 * 0.5 / f},
      {2, eMultiplexTypeLine, 1, true, 4, 2 * 4 * 0.5 / f},
      {3, eMultiplexTypeFrame, 1, true, 1, 4 * 0.5 / f},
  };
  // In one direction a line costs the whole period, 2.4 ms, and three counted tracks cost 7.2 ms.
  // In both directions a line costs 1.2 ms, but three tracks are charged as four, 4.8 ms, while a
  // single track is not rounded up. Two tracks averaged four times take eight passes, 9.6 ms.
  for (const Case& c : cases) {
    AcquireTracks(set, c.tracks);
    set.SetScanTrackMultiplexType(c.multiplex);
    set.SetScanBiDirectional(c.bidirectional);
    // The sampling number multiplies the line time in line mode, so the cases without averaging
    // use frame mode.
    set.SetScanFilterMode(c.lineAverage > 1 ? eFilterModeLine : eFilterModeFrame);
    set.SetScanFilterSamplingNumber(int(c.lineAverage));
    EXPECT_NEAR(setup.ComputeLineTime(&set, c.count), c.seconds, 1e-12)
        << c.tracks << " tracks, bidirectional " << c.bidirectional << ", counted " << c.count;
  }
  set.SetScanDimensionX(3);
  EXPECT_EQ(setup.ComputeLineTime(&set, true), 0) << "no oversampling fits";
  // Nothing was applied in this test, so the running set has no line to time, although the set
  // passed in above has one.
  EXPECT_EQ(setup.GetLineTime(true), 0) << "the running set is unset";
}

TEST_F(ScanSetupArithmeticTest, ZStepFollowsThePossibleFocusSpeedOnTheFly) {
  FakeDevice* focus = server.FindDevice("pFocus", "Focus");
  ASSERT_NE(focus, nullptr);
  CScanParameterSet set;
  set.CopyFrom(&setup.EditSet());
  set.SetScanPixelPeriod(2e-6);
  set.SetScanScalingZ(1e-6);
  AcquireTracks(set, 1);
  const double line = setup.ComputeLineTime(&set, true);
  ASSERT_GT(line, 0);
  // The drive offers 250 um/s whatever was asked.
  focus->Answer("dCalcNearestSpeed", "250");
  struct Case {
    int mode;
    double step;
  } cases[] = {
      {eScanModeFrame, 1e-6},          {eScanModeStackFocus, 1e-6},         {eScanModeZScanOnTheFly, 250e-6 * line},
      {eScanModeStackOnTheFly, 250e-6 * line}, {eScanModeZSplineOnTheFly, 250e-6 * line},
  };
  // The drive moves during the scan in the three on-the-fly modes only; frame and stack focus keep
  // the requested step although the drive would offer 250.
  for (const Case& c : cases) {
    set.SetScanScanMode(c.mode);
    double step = 0;
    ASSERT_EQ(setup.ComputeZStep(&step, &set), 1) << c.mode;
    EXPECT_NEAR(step, c.step, 1e-15) << c.mode;
  }
  double step = 1e-6;
  // With a line time of 0 there is no speed to ask the drive for, and this counts as success.
  ASSERT_EQ(setup.AdjustZStepToFocusSpeed(&step, eScanModeStackOnTheFly, 0.0), 1);
  EXPECT_EQ(step, 1e-6) << "no line time, no speed: the step is kept";
  focus->failures["dCalcNearestSpeed"] = E_FAIL;
  set.SetScanScanMode(eScanModeStackOnTheFly);
  // A preset of -1 shows that a failing drive leaves the output unwritten.
  step = -1;
  EXPECT_EQ(setup.ComputeZStep(&step, &set), 0);
  EXPECT_EQ(step, -1);
}

TEST_F(ScanSetupArithmeticTest, SpeedIndexAndPixelTimeOfASpeed) {
  server.FindDevice("pScanner", "ScannerX")->Answer("lGetSpeedFromFrequency", "9")
      .Answer("dGetScannerFrequencyFromSpeed", "800");
  server.FindDevice("pScanner", "ScannerY")->Answer("lGetSpeedFromFrequency", "7")
      .Answer("dGetScannerFrequencyFromSpeed", "600");
  long index = 0;
  // The X scanner offers index 9 and Y offers 7. Both have to keep up with the line, so the
  // smaller index wins.
  ASSERT_EQ(setup.ComputeScanSpeedIndex(&index, 2e-6, 512, 1, false), 1);
  EXPECT_EQ(index, 7) << "the slower scanner decides";
  EXPECT_EQ(setup.ComputeScanSpeedIndex(&index, 2e-6, 3, 1, false), 0);

  // 600 Hz (the slower scanner, under both maxima) over 600 samples.
  double pixel = 0;
  ASSERT_EQ(setup.ComputePixelTimeForSpeed(&pixel, 7, 512, 1, false), 1);
  // One direction lasts half a period, so a sample takes 0.5 / 600 Hz / 600 samples, about
  // 1.39e-6.
  EXPECT_NEAR(pixel, 0.5 / (600.0 * 600), 1e-15);
  // 256 pixels are oversampled twice: each pixel takes two samples.
  ASSERT_EQ(setup.ComputePixelTimeForSpeed(&pixel, 7, 256, 1, false), 1);
  EXPECT_NEAR(pixel, 2 * 0.5 / (600.0 * 600), 1e-15);
  // Lowered to the Y scanner's 1000 Hz.
  server.FindDevice("pScanner", "ScannerX")->Answer("dGetScannerFrequencyFromSpeed", "5000");
  server.FindDevice("pScanner", "ScannerY")->Answer("dGetScannerFrequencyFromSpeed", "5000");
  ASSERT_EQ(setup.ComputePixelTimeForSpeed(&pixel, 13, 512, 1, false), 1);
  EXPECT_NEAR(pixel, 0.5 / (600.0 * 1000), 1e-15);
}

TEST_F(ScanSetupArithmeticTest, ScanFrequencyIsSentWithIntegratorTimesAndGainCorrections) {
  const std::vector<std::string> integrators = Integrators();
  ASSERT_FALSE(integrators.empty());
  CScanParameterSet& edit = setup.EditSet();
  edit.SetScanPixelPeriod(2e-6);
  AcquireTracks(edit, 2);
  // Making the running set a copy first leaves the pixel period as the one difference, and 5e-6 is
  // a value the later check can't confuse with the requested 2e-6.
  setup.RunningSet().CopyFrom(&edit);
  setup.RunningSet().SetScanPixelPeriod(5e-6);
  DeviceCalls();
  ASSERT_EQ(setup.ApplyScanFrequency(), 1);
  std::vector<std::string> calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Dsp1.SetScanFrequency("), 1);
  EXPECT_EQ(Count(calls, ".put_dIntegrationTime("), int(integrators.size()));
  // Each acquired track's one detector feeds amplifier 0 of its track.
  EXPECT_EQ(Count(calls, ".put_dGainCorrectionT("), 2);
  EXPECT_DOUBLE_EQ(setup.RunningSet().GetScanPixelPeriod(), 2e-6);
  // The correction read from the integrator is remembered for the amplifier too; that record is
  // what lets the second call skip the writes.
  EXPECT_DOUBLE_EQ(setup.Snapshot().GetAmplifier(0, 0).gainCorrection, setup.Snapshot().GetIntegratorGainCorrection(0));
  EXPECT_DOUBLE_EQ(setup.Snapshot().GetIntegratorGainCorrection(0), 1.25);

  // The frequency is sent again even though nothing changed, while the gain corrections are
  // compared with the remembered ones and left out.
  ASSERT_EQ(setup.ApplyScanFrequency(), 1);
  calls = DeviceCalls();
  EXPECT_EQ(Count(calls, ".put_dGainCorrectionT("), 0) << "corrections already written";
  EXPECT_EQ(Count(calls, "Dsp1.SetScanFrequency("), 1);

  server.FindDevice("pDsps", "Dsp1")->failures["SetScanFrequency"] = E_FAIL;
  edit.SetScanPixelPeriod(8e-6);
  // The running set must go on describing what the unit really has: 2e-6 stays although 8e-6 was
  // requested.
  EXPECT_EQ(setup.ApplyScanFrequency(), 0);
  EXPECT_DOUBLE_EQ(setup.RunningSet().GetScanPixelPeriod(), 2e-6) << "nothing copied on failure";
}

}  // namespace
