// The simulated unit's FCS stream as the host's commands play it: words at
// the photon clock once started, molecule photons only while track 5 is lit,
// none at all while the detectors are off or disabled, the sample under the
// stage, the status word and an overrun; what a busy host counts at the
// points of a position scan.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "platform/instrument/FcsStream.h"

namespace yrel::instrument {
namespace {

constexpr int kEnter = 76, kStart = 79, kStop = 80, kParameter = 82, kIllumination = 83;

struct Counted {
  uint64_t ticks = 0, photons[2] = {0, 0};
  size_t words = 0;
};

Counted Count(const std::vector<uint16_t>& words) {
  Counted c;
  c.words = words.size();
  for (uint16_t w : words) {
    c.ticks += (w & 0xFFu) + 3;
    for (int slot = 0; slot < 4; ++slot) {
      c.photons[0] += w >> (8 + 2 * slot) & 1;
      c.photons[1] += w >> (9 + 2 * slot) & 1;
    }
  }
  return c;
}

class FcsStreamTest : public ::testing::Test {
 protected:
  FcsStreamTest() : stream([this](long* x, long* y) {
    *x = stageX;
    *y = 0;
    return true;
  }) {
    FcsSample quiet;
    quiet.background[0] = quiet.background[1] = 1000;
    stream.SetSample(quiet);
  }
  // Words of `seconds` of the unpaced stream.
  Counted Play(double seconds) {
    std::vector<uint16_t> all, piece(4096);
    uint64_t ticks = 0;
    while (ticks < uint64_t(seconds * 20e6)) {
      const size_t n = stream.Take(0, true, piece.data(), piece.size());
      if (n == 0) break;
      for (size_t i = 0; i < n; ++i) ticks += (piece[i] & 0xFFu) + 3;
      all.insert(all.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n));
    }
    return Count(all);
  }
  void Start(uint32_t parameter, bool lit) {
    stream.Execute(kEnter, 0, 0, 0);
    stream.Execute(kParameter, int32_t(parameter), 0, 0);
    stream.Execute(kIllumination, 5, lit ? 1 : 0, 0);
    stream.Execute(kStart, 0, 0, 0);
  }
  long stageX = 0;
  FcsStream stream;
};

TEST_F(FcsStreamTest, CountsFollowTheDetectorsPowerEnablesAndTheLitTrack) {
  struct Case {
    uint32_t parameter;
    bool lit;
    double low[2], high[2];  // photons per second
  } cases[] = {
      {0x803, true, {80e3, 80e3}, {125e3, 125e3}},  // both on, lit: the sample's 200 kcps shared
      {0x803, false, {500, 500}, {1600, 1600}},      // dark: the background alone
      {0x003, true, {0, 0}, {0, 0}},                 // detectors off: nothing
      {0x801, true, {80e3, 0}, {125e3, 0}},          // detector 2 disabled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.parameter << " lit " << c.lit);
    Start(c.parameter, c.lit);
    const Counted counted = Play(0.5);
    EXPECT_GE(counted.ticks, uint64_t(0.5 * 20e6));
    for (int d = 0; d < 2; ++d) {
      EXPECT_GE(counted.photons[d] / 0.5, c.low[d]);
      EXPECT_LE(counted.photons[d] / 0.5, c.high[d]);
    }
    stream.Execute(kStop, 0, 0, 0);
  }
}

TEST_F(FcsStreamTest, APacedStreamHandsOutTheWordsOfThePassedTime) {
  Start(0x803, true);
  stream.Execute(kStart, 0, 0, 10.0);
  std::vector<uint16_t> words(1 << 20);
  EXPECT_EQ(stream.Take(10.0, false, words.data(), words.size()), 0u);
  EXPECT_EQ(stream.WaitingBytes(10.25, false) % 2, 0u);
  const size_t n = stream.Take(10.25, false, words.data(), words.size());
  words.resize(n);
  const Counted c = Count(words);
  EXPECT_LE(c.ticks, uint64_t(0.25 * 20e6));
  EXPECT_GT(c.ticks + 258, uint64_t(0.25 * 20e6));
  EXPECT_EQ(stream.WordsSent(), n);
  EXPECT_EQ(stream.StatusWord(), 0x803u | FcsStream::kStatusRunning);
}

TEST_F(FcsStreamTest, AnOverrunLosesTheWaitingWordsAndShowsInTheStatusUntilTheNextStart) {
  Start(0x803, true);
  EXPECT_GT(Play(0.01).words, 0u);
  stream.InjectOverrun();
  EXPECT_GT(Play(0.01).words, 0u) << "the words after the gap";
  EXPECT_EQ(stream.StatusWord() & FcsStream::kStatusOverrun, FcsStream::kStatusOverrun);
  stream.Execute(kStart, 0, 0, 0);
  EXPECT_EQ(stream.StatusWord() & FcsStream::kStatusOverrun, 0u);
  EXPECT_GT(Play(0.01).words, 0u);
  // A host that never takes its words overruns the unit's buffer (an almost
  // empty sample makes the many words quickly).
  FcsSample empty;
  empty.meanNumber = 0.001;
  empty.countRate = 0;
  stream.SetSample(empty);
  stream.Execute(kStart, 0, 0, 0);
  std::vector<uint16_t> one(1);
  stream.Take(0, false, one.data(), 0);
  EXPECT_LE(stream.WaitingBytes(60.0, false), 2 * FcsStream::kCapacityWords) << "a minute of words does not fit";
  EXPECT_EQ(stream.StatusWord() & FcsStream::kStatusOverrun, FcsStream::kStatusOverrun);
}

TEST_F(FcsStreamTest, EachStagePlaceShowsItsOwnSample) {
  FcsSample bright, dim;
  bright.countRate = 300e3;
  dim.countRate = 30e3;
  stream.SetPlaces({{1000, 0, 10, bright}, {5000, 0, 10, dim}});
  Start(0x803, true);
  // Words made ahead of a move still come from the place before.
  auto rateAt = [&](long x) {
    stageX = x;
    Play(0.05);
    return double(Play(0.3).photons[0]) / 0.3;
  };
  const double high = rateAt(1003), low = rateAt(5000);
  const double middle = rateAt(3000);  // no place: the default sample (200 kcps, 1 kcps background each)
  EXPECT_NEAR(high, 150e3, 25e3);
  EXPECT_NEAR(low, 15e3, 4e3);
  EXPECT_NEAR(middle, 101e3, 20e3);
}

// A host on a loaded machine, on the unpaced unit: it reads into two
// buffers, asking for all a read can hold (256 KB), and needs 0.75 s (and
// 1 ms a read) for each second of photons it handles; while it handles one
// buffer, the other is read. A position scan's point: the stage moves just
// after a read, the point's 0.05 s window is armed 0.2 s later (the drives
// stand still) and counts the photons the host handles next. A real unit
// hands over what has arrived, so the window holds the light of the point's
// place; the simulated one must not hand over the old place's light ahead.
TEST_F(FcsStreamTest, AnUnpacedReadHoldsNoMoreThanThePassedTimeSoAScanPointCountsItsOwnPlace) {
  FcsSample plain;
  plain.seed = 61;
  FcsSample bright = plain;
  bright.countRate = 800e3;
  bright.seed = 62;
  constexpr long kChamber = 1000, kPlain = 3000;
  stream.SetSample(plain);
  stream.SetPlaces({{kChamber, 0, 50, bright}});
  stageX = kPlain;
  Start(0x803, true);
  double now = 0;
  std::deque<std::vector<uint16_t>> read;  // the two buffers, the one handled first
  auto readOne = [&] {
    std::vector<uint16_t> words(128 * 1024);
    words.resize(stream.Take(now, true, words.data(), words.size()));
    read.push_back(std::move(words));
  };
  // The first buffer is taken and the other read at once.
  auto take = [&] {
    std::vector<uint16_t> words = std::move(read.front());
    read.pop_front();
    readOne();
    return words;
  };
  // Handles a buffer; an open window counts its photons up to the word that fills it.
  int64_t windowLeft = 0;
  uint64_t windowPhotons = 0;
  auto handle = [&](const std::vector<uint16_t>& words) {
    uint64_t ticks = 0;
    for (uint16_t w : words) {
      ticks += (w & 0xFFu) + 3;
      if (windowLeft <= 0) continue;
      windowLeft -= (w & 0xFFu) + 3;
      for (int slot = 0; slot < 8; ++slot) windowPhotons += w >> (8 + slot) & 1;
    }
    now += 0.001 + 0.75 * double(ticks) / 20e6;
  };
  readOne();
  for (int i = 0; i < 20; ++i) handle(take());
  std::vector<std::string> wrong;
  for (int point = 0; point < 6; ++point) {
    const bool inChamber = point % 2 == 0;
    const std::vector<uint16_t> current = take();
    stageX = inChamber ? kChamber : kPlain;
    const double armAt = now + 0.2;
    handle(current);
    while (now < armAt) handle(take());
    windowLeft = 1000000;
    windowPhotons = 0;
    while (windowLeft > 0) handle(take());
    const double rate = double(windowPhotons) * 20e6 / double(1000000 - windowLeft);
    const double truth = (inChamber ? bright : plain).countRate;
    if (std::abs(rate - truth) > 0.3 * (bright.countRate - plain.countRate))
      wrong.push_back("point " + std::to_string(point) + (inChamber ? " (chamber)" : " (plain)") + ": " +
                      std::to_string(rate) + " photons/s for " + std::to_string(truth));
  }
  EXPECT_EQ(wrong, std::vector<std::string>()) << "points that counted the place before";
}

// The unit's own light spots: with pinhole drives each detector counts the
// sample's rate with its pinhole at its spot and less aside, in X and Y over
// about ten steps, in Z over about thirty; far away it sees nothing. The
// other detector's pinhole changes nothing for it.
TEST(FcsStreamPinholes, EachDetectorsRatePeaksAtItsSpotAndFallsOffAside) {
  long drives[2][3] = {};
  FcsStream stream([](long* x, long* y) { return *x = *y = 0, true; },
                   [&](int d, long* x, long* y, long* z) {
                     *x = drives[d][0], *y = drives[d][1], *z = drives[d][2];
                     return true;
                   });
  FcsSample sample;
  sample.seed = 17;
  stream.SetSample(sample);
  stream.Execute(kEnter, 0, 0, 0);
  stream.Execute(kParameter, 0x803, 0, 0);
  stream.Execute(kIllumination, 5, 1, 0);
  stream.Execute(kStart, 0, 0, 0);
  auto rates = [&] {
    Counted all;
    for (int i = 0; i < 100; ++i) {  // 1 s of 10 ms pieces
      std::vector<uint16_t> piece(1 << 16);
      piece.resize(stream.Take(0, true, piece.data(), piece.size()));
      const Counted c = Count(piece);
      all.ticks += c.ticks, all.photons[0] += c.photons[0], all.photons[1] += c.photons[1];
    }
    return std::array<double, 2>{all.photons[0] * 20e6 / double(all.ticks), all.photons[1] * 20e6 / double(all.ticks)};
  };
  struct Case {
    long offset[3];      // from the spot, both detectors
    double share;        // of the rate at the spot
  } cases[] = {
      {{0, 0, 0}, 1.0},
      {{25, 0, 0}, std::exp(-0.5)},
      {{0, -25, 0}, std::exp(-0.5)},
      {{0, 0, 25}, std::exp(-0.5)},
      {{80, 80, 0}, 0.0},
      {{0, 0, 2048}, 0.0},
  };
  const double each = sample.countRate / 2;  // the splitter's share of each detector, no background
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset[0] << "/" << c.offset[1] << "/" << c.offset[2]);
    for (int d = 0; d < 2; ++d) {
      const FcsStream::PinholeSpot& spot = FcsStream::kUnitSpots[d];
      drives[d][0] = spot.x + c.offset[0], drives[d][1] = spot.y + c.offset[1], drives[d][2] = spot.z + c.offset[2];
    }
    const std::array<double, 2> r = rates();
    // The molecules' number fluctuates: N = 2 in a focus, over 1 s of 100 us moves.
    for (int d = 0; d < 2; ++d) EXPECT_NEAR(r[d], c.share * each, 0.15 * each + 200) << "detector " << d + 1;
  }
  // Only its own pinhole: detector 1 at its spot, detector 2 far off.
  const FcsStream::PinholeSpot& first = FcsStream::kUnitSpots[0];
  drives[0][0] = first.x, drives[0][1] = first.y, drives[0][2] = first.z;
  drives[1][0] = 1;
  const std::array<double, 2> r = rates();
  EXPECT_NEAR(r[0], each, 0.15 * each);
  EXPECT_LT(r[1], 200);
}

}  // namespace
}  // namespace yrel::instrument
