// Height-map functions over image data stores.
#include "dataserver/image/ImageTopography.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "dataserver/image/tests/StoreTestSupport.h"
#include "platform/base/PathLayer.h"
#include "platform/base/TempFile.h"

namespace {

// Builds small images from a height formula in the inherited store_ and reads single pixels back,
// so expected values can be worked out from the formula.
class ImageTopographyTest : public StoreTest {
 protected:
  // One channel (16-bit or float) filled from height(x, y, z, t).
  void Make(int times, int planes, int lines, int samples, const std::function<double(int, int, int, int)>& height,
            int type = kImageType16Bit) {
    const int types[] = {type};
    ASSERT_TRUE(store_->Allocate(1, times, planes, lines, samples, types, 0, nullptr));
    std::vector<WORD> line(static_cast<size_t>(samples));
    std::vector<float> real(static_cast<size_t>(samples));
    for (int t = 0; t < times; ++t)
      for (int z = 0; z < planes; ++z)
        for (int y = 0; y < lines; ++y) {
          for (int x = 0; x < samples; ++x) {
            // Both buffers are filled and the type picks one below. For 16-bit images the heights
            // must lie in 0 to 65535, since they are rounded and cut to a WORD.
            line[x] = static_cast<WORD>(std::lround(height(x, y, z, t)));
            real[x] = static_cast<float>(height(x, y, z, t));
          }
          store_->WriteLine(0, t, z, y, samples, type,
                            type == kImageTypeFloat ? static_cast<const void*>(real.data()) : line.data());
        }
  }
  float Height(int x, int y) {
    // The buffer is fixed at 64 samples, so x must stay below 64 as well as inside the image.
    // Channel, time and plane are 0.
    std::vector<float> row(64);
    store_->ReadLine(0, 0, 0, y, 64, kImageTypeFloat, row.data());
    return row[static_cast<size_t>(x)];
  }
  int At(int x, int y, int z = 0, int t = 0) {
    int value = 0;
    store_->GetPixelValue(value, 0, t, z, y, x);
    return value;
  }
};

TEST_F(ImageTopographyTest, TheBrightestPlaneOfAnAreaIsFound) {
  // The corner of 4 * 4 pixels peaks in plane 3 with 90, the rest in plane 1 with 500. A search
  // that strayed outside the corner would answer 1.
  Make(1, 5, 8, 8, [](int x, int y, int z, int) { return (x < 4 && y < 4) ? (z == 3 ? 90 : 10) : (z == 1 ? 500 : 0); });
  struct Case {
    int startX, sizeX, startY, sizeY;
    BOOL ok;
    int z;
  } cases[] = {{0, 4, 0, 4, TRUE, 3}, {4, 100, 4, 100, TRUE, 1}, {-2, 4, -2, 4, TRUE, 3}, {8, 2, 0, 2, FALSE, 0}};
  for (const Case& c : cases) {
    int z = -1;
    EXPECT_EQ(topography::FindMaximumZ(store_, c.startX, c.sizeX, c.startY, c.sizeY, z), c.ok);
    if (c.ok) {
      EXPECT_EQ(z, c.z) << c.startX;
    }
  }
  int z = -1;
  EXPECT_FALSE(topography::FindMaximumZ(nullptr, 0, 1, 0, 1, z));
}

TEST_F(ImageTopographyTest, AFlatAreaKeepsTheMiddlePlane) {
  // No plane stands out, so the answer is 5 / 2 = 2 rather than the first plane.
  Make(1, 5, 2, 2, [](int, int, int, int) { return 4; });
  int z = -1;
  ASSERT_TRUE(topography::FindMaximumZ(store_, 0, 2, 0, 2, z));
  EXPECT_EQ(z, 2);
}

TEST_F(ImageTopographyTest, FloatFilesRoundTripAndAForeignSizeChangesNothing) {
  Make(2, 2, 3, 4, [](int x, int y, int z, int t) { return x + 10 * y + 100 * z + 1000 * t; });
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  const std::string file = std::string(folder) + "heights.flt";
  ASSERT_TRUE(topography::WriteFloat(store_, file));
  std::string posix;
  ASSERT_TRUE(yrel::platform::ToPosixPath(file.c_str(), posix));
  {
    // Opening at the end makes tellg the file size: 48 samples of 4 bytes are 192, with no room
    // for a header. The block closes the stream before the file is used again.
    std::ifstream in(posix, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), 2 * 2 * 3 * 4 * 4);
  }
  // The pixel goes from 1123 to 1130, so reading 1123 afterwards proves that the data came from
  // the file.
  ASSERT_TRUE(topography::Shift(store_, 0, 4, 0, 3, 1, 1, 7.0));
  EXPECT_EQ(At(3, 2, 1, 1), 3 + 20 + 100 + 1000 + 7);
  ASSERT_TRUE(topography::ReadFloat(store_, file));
  EXPECT_EQ(At(3, 2, 1, 1), 3 + 20 + 100 + 1000);
  { std::ofstream(posix, std::ios::binary | std::ios::trunc) << "short"; }
  // Pixel (0, 0) becomes 5, a value the saved file does not hold; it must survive the refused
  // read.
  ASSERT_TRUE(topography::Shift(store_, 0, 1, 0, 1, 0, 0, 5.0));
  EXPECT_FALSE(topography::ReadFloat(store_, file));
  EXPECT_EQ(At(0, 0), 5);
  std::remove(posix.c_str());
}

TEST_F(ImageTopographyTest, ShiftsAreMeasuredAndRefusedOutsideTheImage) {
  Make(1, 1, 4, 4, [](int x, int, int, int) { return x < 2 ? 100 : 130; });
  double shift = 0;
  // The result is the first area minus the second: 130 from column 2 on, less 100 from column 0
  // on, gives 30.
  ASSERT_TRUE(topography::CalculateShift(store_, store_, 2, 0, 0, 0, 0, 0, 0, 0, 2, 4, shift));
  EXPECT_DOUBLE_EQ(shift, 30.0);
  // Starting at column 3 with width 2 would need column 4 of a 4-column image.
  EXPECT_FALSE(topography::CalculateShift(store_, store_, 3, 0, 0, 0, 0, 0, 0, 0, 2, 4, shift));
  EXPECT_FALSE(topography::Shift(store_, 0, 5, 0, 1, 0, 0, 1.0));
  ASSERT_TRUE(topography::Shift(store_, 0, 2, 0, 4, 0, 0, shift));
  EXPECT_EQ(At(1, 3), 130);
}

TEST_F(ImageTopographyTest, ASphereIsFittedAndTakenAway) {
  const double cx = 15.5, cy = 12.0, cz = 100.0, r = 40.0;
  // The farthest corner is under 20 pixels from the centre, so the root stays real with radius 40.
  // Float samples keep the fractions the fit needs.
  Make(1, 1, 24, 32, [&](int x, int y, int, int) { return cz + std::sqrt(r * r - (x - cx) * (x - cx) - (y - cy) * (y - cy)); },
       kImageTypeFloat);
  double x = 0, y = 0, z = 0, oneByRadius = 0;
  ASSERT_TRUE(topography::SphereFit(store_, x, y, z, oneByRadius));
  EXPECT_NEAR(x, cx, 0.01);
  EXPECT_NEAR(y, cy, 0.01);
  EXPECT_NEAR(z, cz, 0.05);
  EXPECT_NEAR(1.0 / oneByRadius, r, 0.05);
  // The sphere is taken away with its centre 50 lower, so a flat height of 50 remains instead of
  // 0.
  ASSERT_TRUE(topography::SphereShift(store_, x, y, z - 50.0, oneByRadius));
  for (auto [px, py] : {std::pair{0, 0}, std::pair{16, 12}, std::pair{31, 23}}) EXPECT_NEAR(Height(px, py), 50, 0.05) << px;
}

TEST_F(ImageTopographyTest, CorrelationFindsTheShiftBetweenTwoImages) {
  // A peak of 1000 with four neighbours of 300 on a background of 10.
  auto spot = [](int x, int y, int sx, int sy) { return (x == sx && y == sy) ? 1000.0 : (std::abs(x - sx) + std::abs(y - sy) == 1 ? 300.0 : 10.0); };
  Make(1, 2, 16, 16, [&](int x, int y, int, int) { return spot(x, y, 9, 6); });
  CImageDataStore* other = new CImageDataStore;
  const int types[] = {kImageType16Bit};
  ASSERT_TRUE(other->Allocate(1, 1, 2, 16, 16, types, 0, nullptr));
  std::vector<WORD> line(16);
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) line[x] = static_cast<WORD>(spot(x, y, 7, 7));
      other->WriteLine(0, 0, z, y, 16, kImageType16Bit, line.data());
    }
  double dx = 0, dy = 0;
  ASSERT_TRUE(topography::CorrelateXY(store_, 0, 16, 0, 16, 2, other, 0, 16, 0, 16, 2, 20.0, dx, dy));
  // The shift is the position in the first image minus that in the second: 9 - 7 = 2 and 6 - 7 =
  // -1.
  EXPECT_EQ(dx, 2);
  EXPECT_EQ(dy, -1);
  double dz = 0;
  ASSERT_TRUE(topography::CorrelateXZ(store_, 0, 16, 0, 2, other, 0, 16, 0, 2, dx, dz));
  EXPECT_EQ(dx, 2);
  // Both planes hold the same pattern, so no shift in depth is expected.
  EXPECT_EQ(dz, 0);
  EXPECT_FALSE(topography::CorrelateXY(store_, 0, 17, 0, 16, 2, other, 0, 16, 0, 16, 2, 0.0, dx, dy));
  other->Release();
}

}  // namespace
