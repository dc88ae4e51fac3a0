/*
 * Tests the parts that need neither board nor link: the scan geometry model, the AOTF bit masks
 * and the data simulator. The two models are filled through setters and then asked for derived
 * sizes, rates and masks. The simulator is started in scan or count mode and read with NextPiece,
 * which paces itself on the platform clock, so a helper thread has to move the manual clock while
 * the test is blocked in the call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "hardware/link/AotfBitModel.h"
#include "hardware/link/DspScanModel.h"
#include "hardware/link/DspSimulator.h"
#include "platform/base/ManualClock.h"

using namespace yrel::hardware;

namespace {

// Geometry settings with the expected sizes. Raw lines hold two bytes per sample and every scanned
// position, so 512 positions and two channels give 2048 raw bytes even at 8 bits.
struct ScanCase {
  const char* what;
  bool readback, bidirectional;
  int tracks, channelsPerTrack, bits, positionsPerPixel;
  int64_t lineBytes, rawLineBytes;
  int pixels;
  double rate;
};

TEST(DspScanModel, SizesAndRatesFollowTheGeometry) {
  const ScanCase cases[] = {
      {"one track two channels", false, false, 1, 2, 8, 1, 1024, 2048, 512, 614400},
      {"twelve bits double the bytes", false, false, 1, 2, 12, 1, 2048, 2048, 512, 1228800},
      {"readback", true, false, 1, 2, 8, 1, 4800, 4800, 2400, 2880000},
      {"two tracks bidirectional", false, true, 2, 1, 8, 1, 1024, 2048, 512, 614400},
      {"two tracks", false, false, 2, 1, 8, 1, 1024, 2048, 512, 307200},
      {"one track bidirectional", false, true, 1, 1, 8, 1, 512, 1024, 512, 614400},
      {"positions per pixel", false, false, 1, 1, 8, 2, 256, 1024, 256, 153600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDspScanModel model;
    // A slot of -1 holds no track.
    int slots[4] = {-1, -1, -1, -1};
    for (int t = 0; t < c.tracks; ++t) {
      slots[t] = t;
      model.SetChannels(t, c.channelsPerTrack);
    }
    model.SetTrackSlots(slots);
    model.SetField(512, 4, 1, 1, 1, 1, 1, 44, 44);
    model.SetBitsPerPixel(c.bits);
    model.SetPositionsPerPixel(c.positionsPerPixel);
    model.SetBidirectional(c.bidirectional);
    EXPECT_EQ(model.LineBytes(c.readback), c.lineBytes);
    EXPECT_EQ(model.RawLineBytes(c.readback), c.rawLineBytes);
    EXPECT_EQ(model.PixelsPerLine(c.readback), c.pixels);
    // The field set above has four lines.
    EXPECT_EQ(model.TimePointBytes(c.readback), c.lineBytes * 4);
    // The rates follow from 600 lines per second: 1024 * 600 = 614400. Two tracks in one direction
    // share the lines and halve this to 307200; scanning both ways doubles the line rate again.
    EXPECT_DOUBLE_EQ(model.DataRate(c.readback), c.rate);
  }
}

TEST(DspScanModel, NoTracksNoRate) {
  CDspScanModel model;
  EXPECT_EQ(model.DataRate(false), 0.0);
}

TEST(AotfBitModel, ChannelBlankingAndConstantIllumination) {
  CAotfBitModel model(0x207F);
  model.SetChannel(2, 35, true);
  // Channel 35 shows up as bit 3, that is 35 - 32, while channel 20 below keeps its own number.
  EXPECT_EQ(model.Inside(2), 1u << 3);
  model.SetBlanking(0, 0, false);
  EXPECT_EQ(model.Inside(0), 1u << 14);
  EXPECT_EQ(model.Outside(0), 1u << 14);
  model.SetBlanking(0, 0, true);
  EXPECT_EQ(model.Inside(0) & (1u << 14), 0u);
  EXPECT_EQ(model.Outside(0) & (1u << 14), 0u);
  EXPECT_TRUE(model.SetBlanking(0, 5, true));

  // Bit 30 of the argument is a switch, not a polarity: it keeps the blanking bits out of the
  // outside mask, and Polarity returns the value without it.
  CAotfBitModel insideOnly(0x207F | (1u << 30));
  insideOnly.SetBlanking(1, 1, false);
  EXPECT_EQ(insideOnly.Inside(1), 1u << 15);
  EXPECT_EQ(insideOnly.Outside(1), 0u);
  EXPECT_EQ(insideOnly.Polarity(), 0x207Fu);

  CAotfBitModel constant(0);
  for (int c : {0, 1, 2, 3, 4, 5, 6, 14, 15, 16}) constant.SetChannel(3, c, true);
  constant.SetTrackConstant(3, true);
  EXPECT_EQ(constant.Outside(3), constant.Inside(3));
  // While the track is constant, a channel switched on later reaches the outside mask too.
  constant.SetChannel(3, 20, true);
  EXPECT_EQ(constant.Outside(3) & (1u << 20), 1u << 20);
  constant.SetTrackConstant(3, false);
  // Without constant illumination just the two blanking bits remain outside.
  EXPECT_EQ(constant.Outside(3), (1u << 14) | (1u << 15));
}

TEST(DspSimulator, PiecesCarryRampsAtTheConfiguredPace) {
  yrel::platform::ManualClock clock;
  CDspSimulator sim;
  // Default rate, 512 pixels, two channels of 8 bits: 73 lines of 1024 bytes... per 50 ms.
  const int pixels = 512, lines = 100;
  ASSERT_TRUE(sim.StartScan(int64_t(pixels) * 2 * lines, int64_t(pixels) * 2 * lines, 750000.0 * 2, 8, pixels,
                            lines, 600, 2));
  // A second start is refused while a scan is running.
  EXPECT_FALSE(sim.StartScan(1, 1, 1, 8, 1, 1, 1, 1));
  uint8_t* data = nullptr;
  uint32_t bytes = 0, stamps = 0;
  // Pacing sleeps on the test clock: a piece waits for its 50 ms.
  std::atomic<bool> done{false};
  std::thread pacer([&] {
    // Repeats until told to stop, because the number of waits inside NextPiece is not fixed here.
    while (!done) {
      clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20));
      clock.Advance(60);
    }
  });
  ASSERT_TRUE(sim.NextPiece(&data, &bytes, &stamps));
  // 1500000 bytes per second give 75000 bytes in 50 ms, cut down to 73 whole lines of 1024.
  EXPECT_EQ(bytes, 73u * 1024);
  EXPECT_EQ(data[0], 0);                     // channel 0: horizontal ramp
  EXPECT_EQ(data[256], 128);
  // Within a line all samples of channel 0 come before those of channel 1, hence the offset of
  // 512. The value is 12800 / 100 = 128.
  EXPECT_EQ(data[512 + 1024 * 50], (50 << 8) / lines);  // channel 1 of line 50: vertical ramp
  ASSERT_TRUE(sim.NextPiece(&data, &bytes, &stamps));
  EXPECT_EQ(bytes, 27u * 1024);  // the rest of the frame
  // The piece that completes the frame carries the single timestamp.
  EXPECT_EQ(stamps, 1u);
  EXPECT_FALSE(sim.IsRunning());
  EXPECT_FALSE(sim.NextPiece(&data, &bytes, &stamps));
  // Must be set before the join, or the pacer would loop for ever.
  done = true;
  pacer.join();
  EXPECT_EQ(sim.Timestamps().Count(), 1);
}

TEST(DspSimulator, RefusesBadScans) {
  CDspSimulator sim;
  // Refused in turn: 10 bits per sample, no pixels and no channels.
  EXPECT_FALSE(sim.StartScan(100, 100, 1000, 10, 512, 1, 600, 1));
  EXPECT_FALSE(sim.StartScan(100, 100, 1000, 8, 0, 1, 600, 1));
  EXPECT_FALSE(sim.StartScan(100, 100, 1000, 8, 512, 1, 600, 0));
}

TEST(DspSimulator, CountTableLastsUntilStreamAsLastCount) {
  CDspSimulator sim;
  ASSERT_TRUE(sim.StartCounts(750000, 250000));
  // Walk the table: each record waits its low byte, then spans four ticks.
  uint32_t now = 0, lastA = 0;
  for (uint16_t record : sim.CountTable()) {
    now += record & 0xFF;
    // Bits 8, 10, 12 and 14 are stream A's four ticks; stream B has the odd bits between them.
    for (uint32_t t = 0; t < 4; ++t)
      if ((record >> (8 + 2 * t)) & 1) lastA = now + t;
    now += 4;
  }
  ASSERT_EQ(sim.CountTable().size(), 4096u);
  EXPECT_EQ(sim.CountTableTicks(), lastA) << "the sum of stream A's waits, not of every record's span";
  // The walk ends after the last record's four ticks, which lies beyond stream A's last count.
  EXPECT_LT(sim.CountTableTicks(), now);
  sim.Stop();
}

TEST(DspSimulator, CountStreamsHoldTheirMeanRates) {
  yrel::platform::ManualClock clock;
  CDspSimulator sim;
  ASSERT_TRUE(sim.StartCounts(750000, 250000));
  std::thread pacer([&] {
    clock.WaitForTimedWaiters(1, std::chrono::milliseconds(2000));
    // One advance of a second is enough, as only one piece is read.
    clock.Advance(1000);
  });
  uint8_t* data = nullptr;
  uint32_t bytes = 0, stamps = 0;
  ASSERT_TRUE(sim.NextPiece(&data, &bytes, &stamps));
  pacer.join();
  // The piece is the whole table: 4096 records of two bytes.
  EXPECT_EQ(bytes, 8192u);
  const uint16_t* records = reinterpret_cast<const uint16_t*>(data);
  double a = 0, b = 0, ticks = 0;
  for (int i = 0; i < 4096; ++i) {
    EXPECT_GE(records[i] & 0xFF, 1);
    // A record lasts its wait plus four ticks, of 100 ns each.
    ticks += (records[i] & 0xFF) + 4;
    for (int t = 0; t < 4; ++t) {
      a += (records[i] >> (8 + 2 * t)) & 1;
      b += (records[i] >> (9 + 2 * t)) & 1;
    }
  }
  const double seconds = ticks * 100e-9;
  EXPECT_NEAR(a / seconds, 750000, 750000 * 0.1);
  EXPECT_NEAR(b / seconds, 250000, 250000 * 0.1);
  sim.Stop();
  EXPECT_FALSE(sim.IsRunning());
}

}  // namespace
