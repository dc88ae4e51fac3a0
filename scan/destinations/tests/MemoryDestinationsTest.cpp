/*
 * Tests three scan destinations through the cycle they share: Allocate fixes the geometry,
 * LockLine hands out a line with its handle, and for histograms ReleaseLine counts what was
 * written there. The memory cases pin down the address arithmetic, the ring cases the wrapped
 * indices, and the histogram cases which bin a value reaches and which channels answer. Several
 * cases preload an out parameter with 42 or 77, so that an untouched value can be told from a
 * written one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scan/destinations/HistogramScanDestination.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/destinations/RingScanDestination.h"

namespace {

TEST(MemoryDestinationTest, LinesLieTimeMajorThenPlaneThenLine) {
  CMemoryScanDestination memory;
  // The arguments run type, channels, times, planes, lines, samples. Type 5 takes 4 bytes a
  // sample, so with one line of one sample plane 3 starts at 3 x 4 = 12.
  ASSERT_TRUE(memory.Allocate(5, 3, 1, 4, 1, 1));
  EXPECT_EQ(memory.GetChannelCount(), 3);
  EXPECT_EQ(memory.GetBytesPerSample(2), 4);
  DestinationHandle first = 0, last = 0;
  auto* base = static_cast<BYTE*>(memory.LockLine(&first, 2, 0, 0, 0, TRUE));
  auto* line = static_cast<BYTE*>(memory.LockLine(&last, 2, 0, 3, 0, TRUE));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(line - base, 12);
  EXPECT_EQ(last, reinterpret_cast<DestinationHandle>(line)) << "the handle is the line itself";

  CMemoryScanDestination frame;
  ASSERT_TRUE(frame.Allocate(2, 1, 2, 3, 4, 10));
  auto* origin = static_cast<BYTE*>(frame.LockLine(&first, 0, 0, 0, 0, TRUE));
  const struct {
    int t, p, l;
    long offset;
  } cases[] = {{0, 0, 1, 20}, {0, 1, 0, 80}, {1, 0, 0, 240}, {1, 2, 3, 240 + 160 + 60}};
  for (const auto& c : cases) {
    auto* at = static_cast<BYTE*>(frame.LockLine(&last, 0, c.t, c.p, c.l, TRUE));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at - origin, c.offset) << c.t << c.p << c.l;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reinterpret_cast<WORD*>(origin)[i], 0) << "buffers start zero-filled";
}

TEST(MemoryDestinationTest, OutsideTheGeometryGivesNullAndLeavesTheHandle) {
  CMemoryScanDestination memory;
  ASSERT_TRUE(memory.Allocate(1, 1, 2, 2, 4, 8));
  // The first three rows sit exactly one past the last line, plane and time; the other two sit
  // just below zero.
  const struct {
    int channel, t, p, l;
  } outside[] = {{0, 0, 0, 4}, {0, 0, 2, 0}, {0, 2, 0, 0}, {0, -1, 0, 0}, {0, 0, 0, -1}};
  for (const auto& c : outside) {
    DestinationHandle handle = 42;
    EXPECT_EQ(memory.LockLine(&handle, c.channel, c.t, c.p, c.l, TRUE), nullptr);
    EXPECT_EQ(handle, 42);
  }
  // A missing channel differs from a bad index: the handle is set to 0 instead of keeping its 42.
  DestinationHandle handle = 42;
  EXPECT_EQ(memory.LockLine(&handle, 3, 0, 0, 0, TRUE), nullptr) << "a channel without buffer";
  EXPECT_EQ(handle, 0);
}

TEST(MemoryDestinationTest, RingIndicesWrapAndAnEmptyRingLocksNothing) {
  CRingScanDestination ring;
  ASSERT_TRUE(ring.Allocate(1, 1, 2, 3, 4, 8));
  DestinationHandle h = 0;
  void* zero = ring.LockLine(&h, 0, 0, 0, 0, TRUE);
  EXPECT_EQ(ring.LockLine(&h, 0, 0, 0, 4, TRUE), zero);
  EXPECT_EQ(ring.LockLine(&h, 0, 2, 3, 5, TRUE), ring.LockLine(&h, 0, 0, 0, 1, TRUE));
  EXPECT_EQ(ring.LockLine(&h, 0, 3, 4, 6, TRUE), ring.LockLine(&h, 0, 1, 1, 2, TRUE));
  CRingScanDestination flat;
  // Zero lines leave no extent to wrap over, so Allocate refuses and the lock that follows has to
  // give null.
  ASSERT_FALSE(flat.Allocate(1, 1, 1, 0, 4, 8));
  EXPECT_EQ(flat.LockLine(&h, 0, 0, 0, 0, TRUE), nullptr);
}

TEST(MemoryDestinationTest, FailedAllocateLeavesItEmpty) {
  // The last case asks for 1024 to the fourth power, 2^40 samples; a product kept in 32 bits would
  // wrap to 0 and look small.
  const struct {
    const char* name;
    int type, channels, t, p, l, s;
  } cases[] = {{"type without byte size", 9, 2, 1, 1, 1, 1},
               {"zero samples", 1, 2, 1, 1, 1, 0},
               {"size beyond the 32-bit range", 6, 1, 1024, 1024, 1024, 1024}};
  for (const auto& c : cases) {
    CMemoryScanDestination memory;
    // A good allocation comes first, so the zeros expected below prove that the failed call
    // dropped the earlier geometry.
    ASSERT_TRUE(memory.Allocate(1, 2, 1, 1, 2, 2));
    EXPECT_FALSE(memory.Allocate(c.type, c.channels, c.t, c.p, c.l, c.s)) << c.name;
    EXPECT_EQ(memory.GetChannelCount(), 0) << c.name;
    EXPECT_EQ(memory.GetLineCount(), 0) << c.name;
    EXPECT_EQ(memory.GetChannelDataType(0), 0) << c.name;
  }
  CMemoryScanDestination none;
  EXPECT_TRUE(none.Allocate(1, 0, 1, 1, 1, 1)) << "no channels is no buffers";
}

// Writes one line into channel 0 of a histogram and releases it.
template <class T>
void ReleaseValues(CHistogramScanDestination& histogram, int channel, const std::vector<T>& values) {
  // ReleaseLine needs the handle LockLine gave. The copy checks no bounds, so values may hold at
  // most the allocated samples per line.
  DestinationHandle h = 0;
  void* line = histogram.LockLine(&h, channel, 0, 0, 0, TRUE);
  // A failed ASSERT_NE returns from this helper only; the calling test goes on to its own checks.
  ASSERT_NE(line, nullptr);
  std::memcpy(line, values.data(), values.size() * sizeof(T));
  histogram.ReleaseLine(h, channel);
}

TEST(HistogramDestinationTest, BinsFollowTheDataType) {
  // Type 2 bins by the low 12 bits, 0xF123 to 0x123, type 3 by all 16, and type 4 by the upper
  // word, 0x0001FFFF >> 16 = 1.
  struct Case {
    int type, bins;
    unsigned value, bin;
  } cases[] = {{1, 256, 200, 200}, {2, 4096, 0xF123, 0x123}, {3, 65536, 0xF123, 0xF123}, {4, 65536, 0x0001FFFF, 1}};
  for (const auto& c : cases) {
    CHistogramScanDestination histogram;
    ASSERT_TRUE(histogram.Allocate(c.type, 1, 1, 1, 1, 2)) << c.type;
    if (c.type == 1) ReleaseValues<BYTE>(histogram, 0, {BYTE(c.value), BYTE(c.value)});
    if (c.type == 2 || c.type == 3) ReleaseValues<WORD>(histogram, 0, {WORD(c.value), WORD(c.value)});
    if (c.type == 4) ReleaseValues<DWORD>(histogram, 0, {c.value, c.value});
    DWORD samples = 0;
    int bins = 0;
    const DWORD* h = histogram.GetHistogram(0, &samples, &bins);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(bins, c.bins) << c.type;
    EXPECT_EQ(samples, 2u) << c.type;
    EXPECT_EQ(h[c.bin], 2u) << c.type;
  }
}

TEST(HistogramDestinationTest, EveryLineOfAChannelIsCountedAndResetClearsIt) {
  CHistogramScanDestination histogram;
  ASSERT_TRUE(histogram.Allocate(1, 2, 1, 2, 4, 512));
  std::vector<BYTE> line(512);
  // The cast wraps at 256, so a line holds each byte value twice; two released lines give 4 per
  // bin and 1024 samples in all.
  for (int i = 0; i < 512; ++i) line[i] = static_cast<BYTE>(i);
  ReleaseValues(histogram, 0, line);
  ReleaseValues(histogram, 0, line);
  DWORD samples = 0;
  int bins = 0;
  const DWORD* h = histogram.GetHistogram(0, &samples, &bins);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(samples, 1024u);
  DWORD total = 0;
  for (int b = 0; b < bins; ++b) total += h[b];
  EXPECT_EQ(total, 1024u);
  EXPECT_EQ(h[7], 4u);
  histogram.ResetHistograms();
  h = histogram.GetHistogram(0, &samples, &bins);
  EXPECT_EQ(samples, 0u);
  EXPECT_EQ(h[7], 0u);
  // Both locks give one address, so a line has to be released before the next line of its channel
  // is written, or its values are lost.
  DestinationHandle a = 0, b = 0;
  EXPECT_EQ(histogram.LockLine(&a, 0, 0, 0, 0, TRUE), histogram.LockLine(&b, 0, 0, 1, 3, TRUE))
      << "every line of a channel shares the scratch line";
}

// A channel is answered up to the number of scratch lines made so far (the
// channel one past them included, with its empty histogram); beyond, null.
TEST(HistogramDestinationTest, HistogramsAreAnsweredUpToTheScratchLinesMade) {
  CHistogramScanDestination histogram;
  ASSERT_TRUE(histogram.Allocate(1, 3, 1, 1, 1, 4));
  ReleaseValues<BYTE>(histogram, 0, {9, 9, 9, 9});
  struct Case {
    int channel;
    bool answered;
    DWORD samples;
  } cases[] = {{0, true, 4}, {1, true, 0}, {2, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    DWORD samples = 77;
    int bins = 77;
    const DWORD* h = histogram.GetHistogram(c.channel, &samples, &bins);
    ASSERT_EQ(h != nullptr, c.answered) << c.channel;
    if (!c.answered) {
      EXPECT_EQ(samples, 77u) << c.channel << ": untouched";
      continue;
    }
    EXPECT_EQ(bins, 256) << c.channel;
    EXPECT_EQ(samples, c.samples) << c.channel;
    EXPECT_EQ(h[9], c.samples) << c.channel;
  }
}

TEST(HistogramDestinationTest, UnsupportedTypesAndNoChannelsFailEmpty) {
  // Type 5 gets a buffer in the memory destination above but has no histogram.
  for (int type : {0, 5, 6, 7}) {
    CHistogramScanDestination histogram;
    EXPECT_FALSE(histogram.Allocate(type, 2, 1, 1, 1, 4)) << type;
    EXPECT_EQ(histogram.GetChannelCount(), 0);
    EXPECT_EQ(histogram.GetSamplesPerLine(), 0);
  }
  CHistogramScanDestination histogram;
  // Unlike the memory destination, a histogram without channels counts as a failure.
  EXPECT_FALSE(histogram.Allocate(1, 0, 1, 1, 1, 4));
  EXPECT_EQ(histogram.GetChannelCount(), 0);
}

}  // namespace
