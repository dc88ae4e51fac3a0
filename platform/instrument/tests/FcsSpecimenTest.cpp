// The FCS sample of the simulated unit: the same photons and words for a
// seed however they are asked for, two detectors behind the splitter each
// with its background, no molecule photons while the excitation is dark, and
// the photon rates and correlation amplitude the sample names.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "platform/instrument/FcsSpecimen.h"

namespace yrel::instrument {
namespace {

constexpr double kF = FcsSpecimen::kTickFrequency;

FcsSample Sample() {
  FcsSample s;
  s.meanNumber = 2;
  s.diffusionTime = 100e-6;
  s.countRate = 150e3;
  s.splitRatio = 0.4;
  s.background[0] = 2e3;
  s.background[1] = 5e3;
  s.seed = 7;
  return s;
}

struct Stream {
  std::vector<uint64_t> d1, d2;
  std::vector<uint16_t> words;
};

// Photons and words up to `end`, asked for in pieces of the given lengths (cycled).
Stream Play(const FcsSample& sample, uint64_t end, const std::vector<uint64_t>& pieces) {
  FcsSpecimen specimen(sample);
  FcsWordEncoder encoder;
  Stream out;
  uint64_t at = 0;
  for (size_t i = 0; at < end; ++i) {
    at = std::min(end, at + pieces[i % pieces.size()]);
    std::vector<uint64_t> a, b;
    specimen.Advance(at, true, &a, &b);
    encoder.Add(a, b);
    encoder.Emit(at, out.words);
    out.d1.insert(out.d1.end(), a.begin(), a.end());
    out.d2.insert(out.d2.end(), b.begin(), b.end());
  }
  return out;
}

uint64_t Ticks(const std::vector<uint16_t>& words) {
  uint64_t sum = 0;
  for (uint16_t w : words) sum += (w & 0xFF) + 3u;
  return sum;
}

TEST(FcsSpecimen, TheSameSeedGivesTheSamePhotonsAndWordsWhateverThePieces) {
  const uint64_t end = uint64_t(0.2 * kF);
  const Stream whole = Play(Sample(), end, {end});
  ASSERT_GT(whole.d1.size(), 1000u);
  ASSERT_GT(whole.d2.size(), 1000u);
  for (const auto& pieces : std::vector<std::vector<uint64_t>>{{7, 1000, 333}, {65536}, {1234567}}) {
    const Stream cut = Play(Sample(), end, pieces);
    EXPECT_EQ(cut.d1, whole.d1);
    EXPECT_EQ(cut.d2, whole.d2);
    EXPECT_EQ(cut.words, whole.words);
  }
  // The padded words cover the time up to the end but for less than one word.
  EXPECT_LE(Ticks(whole.words), end);
  EXPECT_GT(Ticks(whole.words) + 258, end);
  FcsSample other = Sample();
  other.seed = 8;
  EXPECT_NE(Play(other, end, {end}).d1, whole.d1);
}

TEST(FcsSpecimen, WordsCarryEachDetectorsPhotonsInTheirSlots) {
  const uint64_t end = uint64_t(0.05 * kF);
  const Stream s = Play(Sample(), end, {4096});
  std::vector<uint64_t> d1, d2;
  uint64_t last = 0;
  for (uint16_t w : s.words) {
    const uint64_t first = last + (w & 0xFF);
    for (int slot = 0; slot < 4; ++slot) {
      if (w >> (8 + 2 * slot) & 1) d1.push_back(first + uint64_t(slot));
      if (w >> (9 + 2 * slot) & 1) d2.push_back(first + uint64_t(slot));
    }
    last = first + 3;
  }
  EXPECT_EQ(d1, s.d1);
  EXPECT_EQ(d2, s.d2);
  for (size_t i = 1; i < s.d1.size(); ++i) ASSERT_LT(s.d1[i - 1], s.d1[i]) << "one photon per tick";
}

TEST(FcsSpecimen, RatesFollowTheSplitterAndTheBackgroundAndMoleculesStayDarkUnlit) {
  const FcsSample sample = Sample();
  FcsSpecimen specimen(sample);
  std::vector<uint64_t> a, b;
  const double seconds = 2.0;
  specimen.Advance(uint64_t(seconds * kF), true, &a, &b);
  const double r1 = a.size() / seconds, r2 = b.size() / seconds;
  EXPECT_NEAR(r1, sample.countRate * 0.4 + 2e3, 0.1 * (sample.countRate * 0.4));
  EXPECT_NEAR(r2, sample.countRate * 0.6 + 5e3, 0.1 * (sample.countRate * 0.6));
  // Dark: the background alone.
  a.clear();
  b.clear();
  specimen.Advance(uint64_t((seconds + 1) * kF), false, &a, &b);
  EXPECT_NEAR(double(a.size()), 2e3, 300);
  EXPECT_NEAR(double(b.size()), 5e3, 450);
  for (uint64_t t : a) ASSERT_GT(t, uint64_t(seconds * kF));
}

// The amplitude of the correlation at short lags: the photon pairs within a
// short window against the pairs of independent photons.
double Amplitude(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, double seconds) {
  const uint64_t from = uint64_t(2e-6 * kF), to = uint64_t(12e-6 * kF);
  double pairs = 0;
  size_t j = 0;
  for (uint64_t t : a) {
    while (j < b.size() && b[j] < t + from) ++j;
    for (size_t k = j; k < b.size() && b[k] < t + to; ++k) pairs += 1;
  }
  const double expected = double(a.size()) * double(b.size()) / (seconds * kF) * double(to - from);
  return pairs / expected;
}

TEST(FcsSpecimen, AutoAndCrossCorrelationsHaveTheSamplesAmplitude) {
  FcsSample sample = Sample();
  sample.background[0] = sample.background[1] = 0;
  FcsSpecimen specimen(sample);
  std::vector<uint64_t> a, b;
  const double seconds = 4.0;
  specimen.Advance(uint64_t(seconds * kF), true, &a, &b);
  // At lags of a few microseconds G - 1 is within a few per cent of 1 / N.
  const double tau = 7e-6;
  const double want = FcsSpecimen::ExpectedCurve(sample, tau, 1, 2);
  EXPECT_NEAR(Amplitude(a, b, seconds), want, 0.08 * (want - 1));
  EXPECT_NEAR(Amplitude(b, b, seconds), FcsSpecimen::ExpectedCurve(sample, tau, 2, 2), 0.08 * (want - 1));
}

TEST(FcsSpecimen, TheTripletRaisesTheShortLagsAndTheBackgroundLowersTheAmplitude) {
  FcsSample sample = Sample();
  const double plain = FcsSpecimen::ExpectedCurve(sample, 1e-6, 1, 1) - 1;
  sample.tripletFraction = 0.2;
  sample.tripletTime = 20e-6;
  EXPECT_NEAR(FcsSpecimen::ExpectedCurve(sample, 1e-6, 1, 1) - 1, plain * (1 + 0.25 * std::exp(-0.05)), 1e-12);
  FcsSpecimen specimen(sample);
  std::vector<uint64_t> a;
  specimen.Advance(uint64_t(2.0 * kF), true, &a, nullptr);
  // The dark state keeps the detected rate the sample names.
  EXPECT_NEAR(a.size() / 2.0, sample.countRate * 0.4 + 2e3, 0.1 * sample.countRate * 0.4);
  // With the splitter's share and background, amplitude (share)^2 / N.
  FcsSample quiet = Sample();
  quiet.background[0] = 0;
  const double share = 60e3 / (60e3 + 2e3);
  EXPECT_NEAR(FcsSpecimen::ExpectedCurve(Sample(), 0, 1, 1) - 1,
              (FcsSpecimen::ExpectedCurve(quiet, 0, 1, 1) - 1) * share * share, 1e-12);
}

}  // namespace
}  // namespace yrel::instrument
