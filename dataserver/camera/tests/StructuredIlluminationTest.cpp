// Structured illumination: the analog output on the simulated device and
// the three-phase stack with its sectioned and intensity images.
#include "dataserver/camera/drivers/SimPhaseStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include <cmath>
#include <string>
#include <vector>

#include "dataserver/camera/drivers/CioDacOutput.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/CioDacDevice.h"

namespace {

using yrel::instrument::CioDac;

TEST(CioDacOutputTest, MovesSetPositionsAndTheBusyTimeFollowsTheClock) {
  CioDac::Instance().Reset();
  // The clock has to exist before the move, since the busy time is measured on it.
  yrel::platform::ManualClock clock;
  CCioDacDevice output;
  ASSERT_TRUE(output.Open());
  EXPECT_FALSE(CCioDacDevice().Open()) << "one handle at a time";
  ASSERT_TRUE(output.SetPosition(-4000));
  EXPECT_EQ(CioDac::Instance().Position(), -4000);
  ASSERT_TRUE(output.MoveTo(4000, 33, 10));
  // The position is the target at once, and only the busy state takes time: still set after 39 ms,
  // gone after 40.
  EXPECT_EQ(CioDac::Instance().Position(), 4000);
  EXPECT_EQ(output.IsBusy(), 1u);
  clock.Advance(39);
  EXPECT_EQ(output.IsBusy(), 1u) << "33 ms rounded up to 40";
  clock.Advance(1);
  EXPECT_EQ(output.IsBusy(), 0u);
  output.Close();
  // The three "busy" lines are the three questions asked while the device was open, and closing it
  // adds "reset".
  EXPECT_EQ(CioDac::Instance().Log(),
            (std::vector<std::string>{"set -4000", "move 4000 40 10", "busy", "busy", "busy", "reset"}));
  EXPECT_EQ(output.IsBusy(), 0u) << "closed";
  CioDac::Instance().SetInstalled(false);
  EXPECT_FALSE(output.Open());
  CioDac::Instance().Reset();
}

// The store is 4 x 4 with an 8-bit channel 0 and a 16-bit channel 1. The grey camera channel
// points at channel 1, so combined images land there until a test redirects it.
class SimPhaseStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = new CImageDataStore();
    const int types[2] = {1, 2};
    ASSERT_TRUE(store->Allocate(2, 1, 1, 4, 4, types, 0, nullptr));
    store->SetCameraChannel(CImageDataStore::kCameraGrey, 1);
  }
  void TearDown() override { store->Release(); }
  static std::vector<uint16_t> Filled(int width, int height, uint16_t value) {
    return std::vector<uint16_t>(static_cast<size_t>(width) * height, value);
  }
  // The frame only points at the samples, so the vector must live until Process has returned. The
  // row pitch is in bytes, two for each sample.
  static GrabFrame Frame(const std::vector<uint16_t>& samples, int width, int height) {
    return GrabFrame{reinterpret_cast<const BYTE*>(samples.data()), width, height, static_cast<size_t>(width) * 2, 2};
  }
  int Sample(int channel, int x, int y) {
    int value = -1;
    store->GetPixelValue(value, channel, 0, 0, y, x);
    return value;
  }
  CImageDataStore* store = nullptr;
  CSimPhaseStack stack;
};

TEST_F(SimPhaseStackTest, PhasesCombineIntoTheSectionedAndTheIntensityImage) {
  const struct {
    int mode;
    uint16_t a, b, c;
    // For mode 1 with 256, 0, 0 the squared differences sum to 131072; divided by 256 this is 512,
    // and 16 * sqrt(512) is 362. Mode 2 adds the phases, so three times 2000 would be 6000 and is
    // capped at 4095.
    int expected;
  } cases[] = {
      {1, 1000, 1000, 1000, 0},  {2, 1000, 1000, 1000, 3000}, {2, 2000, 2000, 2000, 4095},
      {1, 4095, 0, 0, 4095},     {1, 256, 0, 0, 362},           {2, 0, 0, 7, 7},
  };
  for (const auto& c : cases) {
    stack.SetMode(c.mode);
    // Allocating again for each case starts the count at the first phase.
    ASSERT_TRUE(stack.Allocate(4, 4, 3, 12));
    EXPECT_EQ(stack.GetCount(), 3);
    const auto a = Filled(4, 4, c.a), b = Filled(4, 4, c.b), third = Filled(4, 4, c.c);
    ASSERT_TRUE(stack.Process(store, Frame(a, 4, 4)));
    ASSERT_TRUE(stack.Process(store, Frame(b, 4, 4)));
    EXPECT_EQ(stack.GetNextPhase(), 2);
    // The first two calls only collect their phases. The third one combines them, writes the store
    // and turns the count back to 0.
    ASSERT_TRUE(stack.Process(store, Frame(third, 4, 4)));
    EXPECT_EQ(stack.GetNextPhase(), 0);
    EXPECT_EQ(Sample(1, 2, 1), c.expected) << "mode " << c.mode << ": " << c.a << "," << c.b << "," << c.c;
  }
  // The square root of 2 x 4095 squared: entry 131008, beyond the root range.
  EXPECT_EQ(stack.CombinedSample(1, 4095, 0, 0), 4095);
  // The squares sum to 51200, which gives entry 200 and a result of 226.
  EXPECT_EQ(stack.CombinedSample(1, 160, 0, 0), static_cast<int>(16 * std::sqrt(200.0)));
}

// The row combination (vectorised where the processor allows) against the
// definition, for every pair of 12-bit samples and for random words with odd
// row lengths and an unaligned third phase.
TEST(SimCombineRow, EveryRowGivesTheDefinedValues) {
  auto sectioned = [](int a, int b, int c) {
    a = std::min(a, 4095), b = std::min(b, 4095), c = std::min(c, 4095);
    const uint32_t entry = static_cast<uint32_t>((a - b) * (a - b) + (b - c) * (b - c) + (c - a) * (c - a)) / 256;
    // The cap joins on without a jump: entry 65535 gives 4095.97, cut to 4095, and entry 65536
    // would already give 4096.
    return entry >= 65536 ? 4095 : static_cast<int>(16.0 * std::sqrt(static_cast<double>(entry)));
  };
  auto intensity = [](int a, int b, int c) { return std::min(std::min(a, 4095) + std::min(b, 4095) + std::min(c, 4095), 4095); };
  std::vector<uint16_t> a(4096), b(4096), out(4096);
  // One byte more than the samples need, so the third phase can start at an odd address. Its
  // samples go in and out through memcpy, as a uint16_t must not be accessed there directly.
  std::vector<BYTE> c(2 * 4096 + 1);
  for (int i = 0; i < 4096; ++i) a[i] = static_cast<uint16_t>(i);
  for (int row = 0; row < 4096; ++row) {
    std::fill(b.begin(), b.end(), static_cast<uint16_t>(row));
    // One third value for each row keeps the run to 4096 * 4096 samples while it still varies: row
    // 1000 gives 7000 & 4095 = 2904.
    const uint16_t third = static_cast<uint16_t>((row * 7) & 4095);
    for (int i = 0; i < 4096; ++i) std::memcpy(&c[1 + 2 * i], &third, 2);
    CSimPhaseStack::CombineRow(1, a.data(), b.data(), c.data() + 1, 4096, out.data());
    for (int i = 0; i < 4096; ++i)
      ASSERT_EQ(out[i], sectioned(i, row, third)) << i << "," << row << "," << third;
  }
  // The fixed seed gives the same words on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // The lengths lie just below, at and just above eight and include longer rows, so both whole
  // blocks and leftover samples of a vectorised loop get their turn.
  for (int count : {1, 7, 8, 9, 31, 1000}) {
    for (int i = 0; i < count; ++i) {
      a[i] = static_cast<uint16_t>(random());
      // The mask leaves values up to 8191, about half of them above 4095. Both the clamped and the
      // plain path are therefore met, while the unmasked samples are mostly clamped.
      b[i] = static_cast<uint16_t>(random() & 0x1FFF);
      const uint16_t third = static_cast<uint16_t>(random());
      std::memcpy(&c[1 + 2 * i], &third, 2);
    }
    for (int mode : {1, 2}) {
      CSimPhaseStack::CombineRow(mode, a.data(), b.data(), c.data() + 1, count, out.data());
      for (int i = 0; i < count; ++i) {
        uint16_t third;
        std::memcpy(&third, &c[1 + 2 * i], 2);
        const int expected = mode == 1 ? sectioned(a[i], b[i], third) : intensity(a[i], b[i], third);
        ASSERT_EQ(out[i], expected) << "mode " << mode << " count " << count << " at " << i;
      }
    }
  }
}

TEST_F(SimPhaseStackTest, FramesAreCentredOnTheStackAndTheStoreIsZeroAroundThem) {
  stack.SetMode(2);
  ASSERT_TRUE(stack.Allocate(2, 2, 3, 12));
  std::vector<uint16_t> large = Filled(4, 4, 0);
  // Cropping starts at (4 - 2) / 2 = 1 in both directions. The three equal phases add up to 3 * 10
  // = 30, and the smaller stack is centred in the 4 x 4 store by the same rule.
  large[1 * 4 + 1] = 10;  // the centre 2 x 2 starts at (1, 1)
  large[0] = 999;         // cropped away
  ASSERT_TRUE(stack.Process(store, Frame(large, 4, 4)));
  ASSERT_TRUE(stack.Process(store, Frame(large, 4, 4)));
  ASSERT_TRUE(stack.Process(store, Frame(large, 4, 4)));
  EXPECT_EQ(Sample(1, 1, 1), 30) << "the stack's corner sits at the store's (1, 1)";
  EXPECT_EQ(Sample(1, 0, 0), 0);
  EXPECT_EQ(Sample(1, 3, 3), 0);
  EXPECT_EQ(Sample(0, 1, 1), 0) << "the other channel untouched";
}

TEST_F(SimPhaseStackTest, RefusalsKeepThePhasesAndAnEightBitChannelTakesItsOwnSampleSize) {
  stack.SetMode(1);
  EXPECT_FALSE(stack.Allocate(4, 4, 3, 8)) << "the combination is for 12 bits";
  EXPECT_FALSE(stack.Allocate(4, 4, 2, 12));
  // The mode must be set before Allocate, which judges the sample depth by it: the same 8 bits
  // refused in mode 1 are accepted here, with no phases reserved.
  stack.SetMode(0);
  EXPECT_TRUE(stack.Allocate(4, 4, 3, 8)) << "nothing to make without structured illumination";
  EXPECT_EQ(stack.GetCount(), 0);
  EXPECT_TRUE(stack.Process(nullptr, GrabFrame{})) << "mode 0 passes";

  stack.SetMode(2);
  ASSERT_TRUE(stack.Allocate(4, 4, 3, 12));
  const auto frame = Filled(4, 4, 1600);
  ASSERT_TRUE(stack.Process(store, Frame(frame, 4, 4)));
  ASSERT_TRUE(stack.Process(store, Frame(frame, 4, 4)));
  // The refused call does not use up its phase, so the same frame can be handed in again once
  // there is a store.
  EXPECT_FALSE(stack.Process(nullptr, Frame(frame, 4, 4))) << "no store at the last phase";
  EXPECT_EQ(stack.GetNextPhase(), 2) << "the two phases are kept";
  // Into the 8-bit channel: one byte per sample, the 12-bit sum shifted.
  store->SetCameraChannel(CImageDataStore::kCameraGrey, 0);
  ASSERT_TRUE(stack.Process(store, Frame(frame, 4, 4)));
  // Three times 1600 is 4800, capped at 4095; the shift by 4 then gives 255, the largest byte.
  EXPECT_EQ(Sample(0, 3, 3), 4095 >> 4);
  EXPECT_EQ(Sample(1, 3, 3), 0) << "the 16-bit channel is not written with bytes";
}

}  // namespace
