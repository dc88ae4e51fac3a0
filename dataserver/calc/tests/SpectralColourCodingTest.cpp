// Colour coding one plane of a spectral image into red, green and blue.
#include "dataserver/calc/SpectralColourCoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dataserver/image/ImageDataStore.h"

namespace {

// Gives a store back through Release() rather than delete, so a Store handle lets go of it on each
// way out of a test, the early return of a failed ASSERT_TRUE included.
struct StoreDeleter {
  void operator()(CImageDataStore* store) const { store->Release(); }
};
using Store = std::unique_ptr<CImageDataStore, StoreDeleter>;

// A spectral store of `bands` 16-bit channels, 2 time points, 3 planes and a
// 2 by 3 frame; band c holds `values[c]` plus the sample's x at plane 1,
// time 1 and 0 elsewhere.
Store SpectralStore(const std::vector<WORD>& values) {
  Store store(new CImageDataStore());
  const int bands = static_cast<int>(values.size());
  std::vector<int> types(values.size(), kImageType16Bit);
  // The counts run channels, time points, planes, lines, samples, and WriteLine and ReadLine take
  // their indices in that same order.
  EXPECT_TRUE(store->Allocate(bands, 2, 3, 2, 3, types.data(), 0, nullptr));
  store->SetSpectral(TRUE);
  for (int c = 0; c < bands; ++c)
    for (int t = 0; t < 2; ++t)
      for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 2; ++y) {
          std::vector<WORD> line(3, 0);
          if (t == 1 && z == 1)
            for (int x = 0; x < 3; ++x) line[x] = static_cast<WORD>(values[c] + x);
          EXPECT_TRUE(store->WriteLine(c, t, z, y, 3, kImageType16Bit, line.data()));
        }
  return store;
}

WORD Sample(CImageDataStore& store, int channel, int x) {
  std::vector<WORD> line(3);
  EXPECT_TRUE(store.ReadLine(channel, 0, 0, 1, 3, kImageType16Bit, line.data()));
  return line[x];
}

TEST(SpectralColourCodingTest, BandsAreSpreadFromBlueOverGreenToRed) {
  // Each colour is a weighted mean, rounded to the nearest whole number. For five bands red is
  // (0.5 * 40 + 50) / 1.5 = 46.67, giving 47, green is (10 + 30 + 20) / 2 = 30 and blue is (10 +
  // 10) / 1.5 = 13.33, giving 13. A single band goes to green alone.
  struct Case {
    std::vector<WORD> bands;
    WORD red, green, blue;  // at x 0
  } cases[] = {
      {{10, 20, 30}, 30, 20, 10},
      // weights blue 1, .5; green .5, 1, .5; red .5, 1
      {{10, 20, 30, 40, 50}, 47, 30, 13},
      {{100}, 0, 100, 0},
  };
  for (const Case& c : cases) {
    Store source = SpectralStore(c.bands);
    Store target(new CImageDataStore());
    ASSERT_TRUE(ColourCodeSpectralPlane(target.get(), source.get(), 1, 1)) << c.bands.size();
    const CImageGeometry g = target->GetGeometry();
    EXPECT_EQ(g.m_nChannels, 3u);
    EXPECT_EQ(g.m_nTimePoints, 1u);
    EXPECT_EQ(g.m_nPlanes, 1u);
    EXPECT_EQ(g.m_nLines, 2u);
    EXPECT_EQ(g.m_nSamples, 3u);
    EXPECT_EQ(Sample(*target, 0, 0), c.red) << c.bands.size();
    EXPECT_EQ(Sample(*target, 1, 0), c.green) << c.bands.size();
    EXPECT_EQ(Sample(*target, 2, 0), c.blue) << c.bands.size();
    // Each sample is coded on its own.
    EXPECT_EQ(Sample(*target, 1, 2), c.green + 2) << c.bands.size();
  }
}

TEST(SpectralColourCodingTest, OnlyThePlaneAndTimePointAskedForAreCoded) {
  Store source = SpectralStore({10, 20, 30});
  Store target(new CImageDataStore());
  // Plane 0 at time 1 holds zeros, while plane 1 at the same time holds the band values, so
  // reading the wrong plane gives samples other than 0.
  ASSERT_TRUE(ColourCodeSpectralPlane(target.get(), source.get(), 0, 1));
  for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(Sample(*target, channel, 1), 0);
}

TEST(SpectralColourCodingTest, PositionsOutsideTheImageAndMixedTypesAreRefused) {
  Store source = SpectralStore({10, 20});
  // With 3 planes and 2 time points the first indices past the end are plane 3 and time 2. Each
  // row breaks one limit and keeps the other index valid.
  struct Case {
    int plane, time;
  } outside[] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}};
  for (const Case& c : outside) {
    Store target(new CImageDataStore());
    EXPECT_FALSE(ColourCodeSpectralPlane(target.get(), source.get(), c.plane, c.time)) << c.plane << " " << c.time;
    EXPECT_FALSE(target->HasData());
  }
  Store empty(new CImageDataStore());
  Store target(new CImageDataStore());
  EXPECT_FALSE(ColourCodeSpectralPlane(target.get(), empty.get(), 0, 0));
  Store mixed(new CImageDataStore());
  const int types[2] = {kImageType16Bit, kImageType8Bit};
  ASSERT_TRUE(mixed->Allocate(2, 1, 1, 2, 3, types, 0, nullptr));
  EXPECT_FALSE(ColourCodeSpectralPlane(target.get(), mixed.get(), 0, 0));
  EXPECT_FALSE(target->HasData());
}

}  // namespace
