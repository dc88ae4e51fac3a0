// The calibration read-back grab on the hardware double: one line of the
// positions the scanners reached, averaged as asked, with the upper bits
// of each word masked, read out padded or cut to the caller's length; the
// user's set and locks return. The read-back job on its own: blocks,
// latest line, stop at a line boundary and what it refuses.
#include "scan/engine/ReadBackGrabWorker.h"

#include <gtest/gtest.h>

#include <cstring>

#include "scan/engine/tests/SettledStart.h"
#include "scan/engine/tests/CalibrationFixture.h"
#include "scan/jobs/ReadBackJob.h"

namespace {

// Raw sample i: X i + 1 and Y 4000 - i, the upper four bits of both words set.
std::vector<unsigned char> RawLine(int samples, uint32_t offset = 0) {
  std::vector<unsigned char> bytes(size_t(samples) * 4);
  for (int i = 0; i < samples; ++i) {
    // X stands in the upper word and Y in the lower. Sample 0 is 0xF001FFA0: X 1 and Y 4000
    // (0xFA0), each under four set bits that the reader has to remove.
    const uint32_t raw = ((0xF000u | (uint32_t(i + 1 + offset) & 0xFFF)) << 16) | 0xF000u | uint32_t(4000 - i);
    std::memcpy(&bytes[size_t(i) * 4], &raw, 4);
  }
  return bytes;
}

class ReadBackGrabWorkerTest : public CalibrationFixture {
 protected:
  void SetUp() override {
    CalibrationFixture::SetUp();
    // The user's sampling number starts at 1, so both the change to 4 during the grab and the
    // return to 1 can be seen.
    setup.EditSet().SetScanFilterSamplingNumber(1);
    ApplyUserSet();
  }
  CReadBackGrabWorker worker;
};

TEST_F(ReadBackGrabWorkerTest, OneAveragedLineOfPositionsIsGrabbedAndTheUsersSetReturns) {
  int averageDuringRun = 0, modeDuringRun = 0, methodDuringRun = 0;
  // The running set is read at the moment the scan starts, since it is back to the user's values
  // by the time the test can look.
  server.onStartScan = [&](long) {
    const CScanParameterSet& current = setup.RunningSet();
    averageDuringRun = current.GetScanFilterSamplingNumber();
    modeDuringRun = current.GetScanScanMode();
    methodDuringRun = current.GetScanFilterMethod();
    return std::vector<std::vector<unsigned char>>{RawLine(1200)};
  };
  // The user holds a lock of his own here; the worker's locking must leave it set.
  setup.LockTracks(1);
  worker.SetAverage(4);
  EXPECT_EQ(worker.GetVectorSize(), 0) << "before the first grab";
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  // Start restores the edit set before it returns, while the running set keeps read-back mode
  // until the grab has ended.
  EXPECT_EQ(setup.EditSet().GetScanScanMode(), eScanModeFrame) << "the user's set is back at once";
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kTracks), 1);
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  EXPECT_EQ(averageDuringRun, 4);
  EXPECT_EQ(methodDuringRun, eFilterMethodAverage);
  EXPECT_EQ(modeDuringRun, eScanModeReadBack);
  ASSERT_EQ(worker.GetVectorSize(), 1200) << "512 pixels, 600 samples with turn-around, two lines";
  const struct {
    int count;
    int filled;
  } reads[] = {{1500, 1200}, {1000, 1000}, {0, 0}};
  // The grab holds 1200 samples. A read of 1500 gets them all and 300 zeros, a read of 1000 gets
  // the first 1000, and a read of 0 succeeds and writes nothing.
  for (const auto& r : reads) {
    // The extra element holds 7 as a guard against writing past the count. It also keeps the
    // pointers valid when the count is 0.
    std::vector<uint16_t> x(size_t(r.count) + 1, 7), y(size_t(r.count) + 1, 7);
    ASSERT_TRUE(worker.GetVector(x.data(), y.data(), r.count)) << r.count;
    for (int i = 0; i < r.count; ++i) {
      ASSERT_EQ(x[size_t(i)], i < r.filled ? uint16_t((i + 1) & 0xFFF) : 0) << r.count << " " << i;
      ASSERT_EQ(y[size_t(i)], i < r.filled ? uint16_t(4000 - i) : 0) << r.count << " " << i;
    }
    EXPECT_EQ(x[size_t(r.count)], 7) << "nothing written past the count";
  }
  EXPECT_FALSE(worker.GetVector(nullptr, nullptr, 4));
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_EQ(setup.RunningSet().GetScanScanMode(), eScanModeFrame) << "the user's mode is on the hardware again";
  EXPECT_EQ(setup.RunningSet().GetScanFilterSamplingNumber(), 1);
}

TEST_F(ReadBackGrabWorkerTest, ABusyUnitRefusesTheGrab) {
  // The double now reports a grab in progress, so Start must fail and leave neither data nor a
  // hold behind.
  dsp->Answer("IsGrabbing", "1");
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  EXPECT_EQ(worker.GetVectorSize(), 0);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
}

class ReadBackJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Eight 16-bit values in one line hold four samples, as each sample takes an X and a Y word.
    ASSERT_TRUE(image.Allocate(2, 1, 1, 1, 1, 8));  // four raw samples
    ASSERT_TRUE(job.SetDestinationImage(&image));
  }
  // Joins two neighbouring words back into one raw sample. The lower word, Y, comes first in
  // memory, so X is at 2 * i + 1.
  uint32_t Raw(int i) {
    DestinationHandle handle = 0;
    const auto* words = static_cast<const uint16_t*>(image.LockLine(&handle, 0, 0, 0, 0, FALSE));
    return uint32_t(words[2 * i]) | uint32_t(words[2 * i + 1]) << 16;
  }
  CMemoryScanDestination image;
  CReadBackJob job;
};

TEST_F(ReadBackJobTest, EachBlockOverwritesTheLineMaskedToTwelveBitsPerAxis) {
  CScanSetup setup;
  ASSERT_TRUE(job.SetSetup(&setup));
  // The set-up's running set is what the job reads: put read-back mode there.
  setup.RunningSet().SetScanScanMode(eScanModeReadBack);
  ASSERT_TRUE(job.Start(TRUE));
  std::vector<unsigned char> two = RawLine(4);
  const std::vector<unsigned char> second = RawLine(4, 100);
  // Two blocks of 16 bytes and 8 bytes more make 40. The job takes whole blocks, so it counts 2
  // cycles and 32 bytes.
  two.insert(two.end(), second.begin(), second.end());
  two.resize(two.size() + 8);  // half a block is left over
  ASSERT_TRUE(job.ProcessGrabBuffer(two.data(), int64_t(two.size()), nullptr, 0));
  EXPECT_EQ(job.GetProgressCycle(), 2);
  EXPECT_EQ(job.GetBytesGrabbed(), 32);
  // Sample 0 of the second block has X 0 + 1 + 100 = 101, which shows that it replaced the first
  // block's X of 1.
  EXPECT_EQ(Raw(0), (101u << 16) | 4000u) << "the latest line, upper bits gone";
  EXPECT_FALSE(job.IsFinished()) << "continuous";
  // The request alone does not end the job: one more block is still taken, which makes the third
  // cycle.
  job.RequestStop();
  ASSERT_TRUE(job.ProcessGrabBuffer(second.data(), int64_t(second.size()), nullptr, 0));
  EXPECT_TRUE(job.IsFinished()) << "a stop ends it at the line's end";
  EXPECT_EQ(job.GetProgressCycle(), 3);
  job.Stop();
  // FALSE asks for a single grab, so the same block that left the continuous run going now
  // finishes the job.
  ASSERT_TRUE(job.Start(FALSE));
  ASSERT_TRUE(job.ProcessGrabBuffer(second.data(), int64_t(second.size()), nullptr, 0));
  EXPECT_TRUE(job.IsFinished()) << "a single grab ends after one line";
}

TEST_F(ReadBackJobTest, StartNeedsReadBackModeAndAOneLineTwelveBitImage) {
  CScanSetup setup;
  ASSERT_TRUE(job.SetSetup(&setup));
  setup.RunningSet().SetScanScanMode(eScanModeFrame);
  EXPECT_FALSE(job.Start(FALSE)) << "frame mode";
  // With the mode right again, the image is the one thing left that can make Start fail.
  setup.RunningSet().SetScanScanMode(eScanModeReadBack);
  // Each image breaks one rule: the first has 16-bit values but two lines, the second has one line
  // but 8-bit values.
  CMemoryScanDestination twoLines, eightBit;
  ASSERT_TRUE(twoLines.Allocate(2, 1, 1, 1, 2, 8));
  ASSERT_TRUE(eightBit.Allocate(1, 1, 1, 1, 1, 8));
  for (CMemoryScanDestination* wrong : {&twoLines, &eightBit}) {
    ASSERT_TRUE(job.SetDestinationImage(wrong));
    EXPECT_FALSE(job.Start(FALSE));
  }
  // The 16 bytes are a complete block, so its size cannot be the reason for the refusal.
  EXPECT_FALSE(job.ProcessGrabBuffer(RawLine(4).data(), 16, nullptr, 0)) << "not running";
}

}  // namespace
