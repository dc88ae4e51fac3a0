/*
 * Runs the integrator adjustment job against a scripted engine and hardware double, and checks
 * both its result and the state it leaves behind. Start sets the gain corrections to 1.0, writes
 * mode and integration time to the integrators, and launches a scan whose histograms give the
 * average. What Start cannot complete it undoes before returning FALSE; a failure during the scan
 * shows up only in the run result after WaitForEnd. Each test therefore ends by comparing the
 * engine with its starting state, and most also compare the recorded gain writes.
 */
#include "scan/jobs/IntegratorAdjustmentJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/hardware/tests/AccessFixture.h"
#include "scan/testing/FakeScanEngine.h"

namespace {

using yrel::scan::testing::FakeScanEngine;

// Only track 0 acquires, with two detectors, which gives the job two channels; the gain
// corrections still cover all four tracks.
class IntegratorJobTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    access->SetTraceFlags(0);
    CScanParameterSet& r = engine.running;
    ASSERT_TRUE(r.SetTrackCount(4, false));
    ASSERT_TRUE(r.SetTrackAcquire(0, 1));
    ASSERT_TRUE(r.SetDetectorCount(0, 2, false));
    ASSERT_TRUE(r.SetDetectorAcquire(0, 0, 1));
    ASSERT_TRUE(r.SetDetectorAcquire(0, 1, 1));
    // The running line length differs from the 512 samples the job scans with, so both the change
    // and its undoing are visible.
    r.SetScanDimensionX(256);
    r.SetScanDimensionY(4);
    r.SetScanBitsPerSample(12);
    engine.current.SetScanPixelPeriod(2e-6);
    engine.current.SetDefaultIntegrationTimeRatio(0.5);
    engine.running.SetScanPixelPeriod(2e-6);
    // Distinct gain corrections per amplifier and track.
    for (int a = 0; a < model.GetNumberAmplifiers(); ++a) {
      CSafeString name;
      ASSERT_TRUE(model.GetAmplifierName(a, name));
      // The value is 1 + a + t * 0.25: amplifier 2 on track 3 answers 3.75. Since the track part
      // stays below 1, no two pairs share a value, and a correction restored to the wrong place is
      // noticed. Amplifier 0 on track 0 answers 1, the same as the job's neutral value.
      for (int t = 0; t < 4; ++t)
        server.FindDevice("pAmplifiers", std::string(name))
            ->Answer("dGainCorrectionT(" + std::to_string(t) + ")", std::to_string(1 + a + t * 0.25));
    }
    job.SetRequest(4e-6, 0.8, 5);
    DeviceCalls();
  }
  // The gain corrections written, as "amplifier track value".
  std::vector<std::string> GainWrites(const std::vector<std::string>& calls) {
    std::vector<std::string> writes;
    for (const std::string& call : calls)
      if (call.find("put_dGainCorrectionT(") != std::string::npos) writes.push_back(call);
    return writes;
  }
  // Builds the text the double records for one write. With %g a value of 1.0 becomes "1" and 2.25
  // stays "2.25", so expected values must print the same way to match.
  std::string Write(int a, int t, double value) {
    CSafeString name;
    model.GetAmplifierName(a, name);
    char text[128];
    std::snprintf(text, sizeof text, "%s.put_dGainCorrectionT(%d,%g)", static_cast<const char*>(name), t, value);
    return text;
  }
  // These are the values before any Start, as the refused request shows by passing the same check.
  // The doubles are compared exactly because saved values are put back, not recalculated.
  void ExpectRestored() {
    EXPECT_EQ(engine.locks[0], TRUE);
    EXPECT_EQ(engine.locks[1], FALSE);
    EXPECT_EQ(engine.locks[2], TRUE);
    EXPECT_EQ(engine.locks[3], FALSE);
    EXPECT_EQ(engine.jobFlag, FALSE);
    EXPECT_EQ(engine.current.GetScanPixelPeriod(), 2e-6);
    EXPECT_EQ(engine.current.GetDefaultIntegrationTimeRatio(), 0.5);
    EXPECT_EQ(engine.running.GetScanDimensionX(), 256) << "the running line length goes back too";
    EXPECT_EQ(engine.running.GetScanPixelPeriod(), 2e-6) << "the edit set was applied again";
  }
  // The engine is declared before the job, so the job, which was given its address, is destroyed
  // first.
  FakeScanEngine engine;
  CIntegratorAdjustmentJob job;
};

TEST_F(IntegratorJobTest, ARequestWhileGrabbingTouchesNothing) {
  server.FindDevice("pDsps", "Dsp1")->Answer("IsGrabbing", "1");
  EXPECT_FALSE(job.Start(&engine, access.get(), &model));
  EXPECT_TRUE(GainWrites(DeviceCalls()).empty());
  EXPECT_TRUE(engine.calls.empty()) << "no lock or job flag was touched";
  ExpectRestored();
  // A missing engine is refused with FALSE too.
  EXPECT_FALSE(job.Start(nullptr, access.get(), &model));
}

TEST_F(IntegratorJobTest, AKnownFrameGivesItsAverageAndEverythingIsRestored) {
  // At 12 bits the range is 4096, so the two channels come out as 0.25 and 0.5 and their average
  // as 0.375.
  engine.frameValues = {1024, 2048};
  ASSERT_TRUE(job.Start(&engine, access.get(), &model));
  // The scan ends after Start has returned, so the result and average may be read only after this
  // wait.
  ASSERT_TRUE(job.WaitForEnd(INFINITE));
  EXPECT_TRUE(job.GetRunResult());
  EXPECT_DOUBLE_EQ(job.GetAverage(), (0.25 + 0.5) / 2);
  EXPECT_DOUBLE_EQ(job.GetIntegrationTime(), 4e-6 * 0.8) << "the engine's time for the requested period";
  EXPECT_EQ(engine.scannedDimensionX, 512) << "the scan ran with 512 samples";
  ASSERT_NE(job.GetDestination(), nullptr);
  EXPECT_EQ(job.GetDestination()->GetChannelCount(), 2);
  int bins = 0;
  DWORD samples = 0;
  job.GetDestination()->GetHistogram(0, &samples, &bins);
  EXPECT_EQ(bins, 4096);
  EXPECT_EQ(samples, 512u * 4u);
  const std::vector<std::string> calls = DeviceCalls();
  const std::vector<std::string> writes = GainWrites(calls);
  const int amplifiers = model.GetNumberAmplifiers();
  ASSERT_EQ(writes.size(), size_t(2 * 4 * amplifiers)) << "1.0 for each, then each saved value";
  EXPECT_EQ(writes[0], Write(0, 0, 1.0));
  // After the 4 * amplifiers neutral writes come the saved values, in forward order here. The
  // first is again 1.0 because that is the saved value of amplifier 0 on track 0; the last is 1 +
  // (amplifiers - 1) + 0.75.
  EXPECT_EQ(writes[4 * amplifiers], Write(0, 0, 1.0));
  EXPECT_EQ(writes.back(), Write(amplifiers - 1, 3, amplifiers + 0.75));
  int modes = 0, times = 0;
  for (const std::string& call : calls) {
    modes += call.find("put_lModeBits(5)") != std::string::npos;
    times += call.find("put_dIntegrationTime(") != std::string::npos;
  }
  EXPECT_GT(modes, 0);
  EXPECT_EQ(times, modes) << "each integrator with a name gets its mode and the integration time";
  ExpectRestored();
}

TEST_F(IntegratorJobTest, AFailingGainReadPutsBackWhatWasWrittenInReverse) {
  // The failing read is at amplifier 2, so two amplifiers must come before it on the same track.
  ASSERT_GE(model.GetNumberAmplifiers(), 3);
  CSafeString third;
  model.GetAmplifierName(2, third);
  server.FindDevice("pAmplifiers", std::string(third))->failures["dGainCorrectionT(1)"] = E_FAIL;
  EXPECT_FALSE(job.Start(&engine, access.get(), &model));
  const int amplifiers = model.GetNumberAmplifiers();
  std::vector<std::string> expected;
  // Tracks form the outer loop and amplifiers the inner one: track 0 is fully written, then
  // amplifiers 0 and 1 on track 1, before the read at amplifier 2 fails. The undo runs backwards
  // from there, 2.25 and 1.25 on track 1, then track 0 from the last amplifier to the first. The
  // pair whose read failed is never written.
  for (int a = 0; a < amplifiers; ++a) expected.push_back(Write(a, 0, 1.0));
  expected.push_back(Write(0, 1, 1.0));
  expected.push_back(Write(1, 1, 1.0));
  expected.push_back(Write(1, 1, 2 + 0.25));
  expected.push_back(Write(0, 1, 1 + 0.25));
  for (int a = amplifiers - 1; a >= 0; --a) expected.push_back(Write(a, 0, 1.0 + a));
  EXPECT_EQ(GainWrites(DeviceCalls()), expected);
  EXPECT_EQ(engine.scans, 0);
  ExpectRestored();
}

TEST_F(IntegratorJobTest, AFailingIntegratorModeAppliesTheTimeToTheEarlierOnesAndDoesNotStart) {
  std::vector<std::string> named;
  for (int d = 0; d < model.GetNumberDetectors(); ++d) {
    CSafeString name;
    // Detectors whose integrator name is empty or a single character are left out, so named[1] is
    // the second integrator the job really sets.
    if (model.GetDetectorIntegratorName(d, name) && name.GetLength() > 1) named.push_back(std::string(name));
  }
  ASSERT_GE(named.size(), 2u);
  server.FindDevice("pIntegrators", named[1])->failures["put_lModeBits"] = E_FAIL;
  EXPECT_FALSE(job.Start(&engine, access.get(), &model));
  EXPECT_EQ(job.GetIntegrationTime(), 0.0);
  const std::vector<std::string> calls = DeviceCalls();
  // The name is matched at the start of the call together with its dot, so a name that merely
  // begins another one, such as "A1" and "A10", is not counted for it.
  int timesOfFirst = 0, timesOfOthers = 0;
  for (const std::string& call : calls)
    if (call.find("put_dIntegrationTime(") != std::string::npos)
      (call.rfind(named[0] + ".", 0) == 0 ? timesOfFirst : timesOfOthers)++;
  EXPECT_EQ(timesOfFirst, 1) << "only the integrator set before the failure";
  EXPECT_EQ(timesOfOthers, 0);
  EXPECT_EQ(GainWrites(calls).size(), size_t(2 * 4 * model.GetNumberAmplifiers())) << "gains put back";
  ExpectRestored();
}

TEST_F(IntegratorJobTest, AChannelWithoutSamplesEndsTheEvaluation) {
  // Only the first of the two channels gets samples. Its 0.5 stays as the sum, not divided by the
  // channel count, which would give 0.25.
  engine.channelsToWrite = 1;
  ASSERT_TRUE(job.Start(&engine, access.get(), &model));
  ASSERT_TRUE(job.WaitForEnd(INFINITE));
  EXPECT_FALSE(job.GetRunResult());
  EXPECT_DOUBLE_EQ(job.GetAverage(), 0.5) << "the partial sum is kept";
  ExpectRestored();
}

TEST_F(IntegratorJobTest, AFailingScanStillRestoresTheHardware) {
  engine.scanOk = FALSE;
  // Start still succeeds, since the scan fails only once the job is running; the gains must then
  // be restored by the run itself, and no average is formed.
  ASSERT_TRUE(job.Start(&engine, access.get(), &model));
  ASSERT_TRUE(job.WaitForEnd(INFINITE));
  EXPECT_FALSE(job.GetRunResult());
  EXPECT_EQ(job.GetAverage(), 0.0);
  EXPECT_EQ(GainWrites(DeviceCalls()).size(), size_t(2 * 4 * model.GetNumberAmplifiers()));
  ExpectRestored();
}

}  // namespace
