// The physical point mappings: inverse to each other on every bitmap pixel
// and in agreement with the index mappings on whole voxels, for every axis
// pair, reverse flag, half size and stretch class.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using namespace enginetest;

namespace {

// Checks that the engine calls gave back their scratch slots, then hands over to the base
// fixture's own teardown, which must still run.
class MetricMappingTest : public ReportingTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
};

TEST_F(MetricMappingTest, PhysicalPositionsMapBackToTheirPixelAndAgreeWithTheIndices) {
  TestStore s(1, 4, 6, 8, 10, kImageType8Bit, kStorageMemory, 270);  // even extents
  // In the order X, Y, Z, T. The sizes differ, so a mapping that takes the size of the wrong axis
  // gives a wrong position; time has size 1 and is compared in index units.
  const double voxel[4] = {0.1e-6, 0.3e-6, 0.7e-6, 1.0};
  s.store()->SetVoxelSize(voxel[0], voxel[1], voxel[2]);
  int failures = 0, checked = 0;
  // Covers 12 axis pairs, 16 flag combinations, 2 zoom terms and 3 stretch classes, 1152 settings
  // in all, each over its complete bitmap.
  for (int pair = 0; pair < 12; ++pair)
    for (int reverse = 0; reverse < 16; ++reverse)
      for (int zoom : {0, -1})
        for (DWORD stretch : {0x0000u, 0x1000u, 0x2000u}) {
          CDisplayParameters p;
          // The axis pair sits in the low bits of the mode and the stretch class in higher ones,
          // so the two can be combined by OR.
          p.m_displayMode = static_cast<DWORD>(pair) | stretch;
          p.m_zoom[0] = p.m_zoom[1] = p.m_zoom[2] = p.m_zoom[3] = 2.5;
          // Bit a of the counter becomes the flag of axis a: reverse 5 sets the flags of X and Z.
          for (int a = 0; a < 4; ++a) p.m_axisGroupZoom[a] = (reverse >> a) & 1;
          p.m_zoomTerms[0] = zoom;
          RECT r{};
          // The rectangle gives the bitmap size for these settings, which bounds the pixel loops
          // below.
          ASSERT_EQ(GetPaintRect(&r, &p, s.store(), 1, 1.0, FALSE), 1);
          const int ha = kAxes[pair][0], va = kAxes[pair][1];
          for (int row = 0; row < r.bottom; ++row)
            for (int column = 0; column < r.right; ++column) {
              const POINT pt{column, row};
              // No position inside the image is negative, so an axis that still holds -5 was not
              // written.
              double m[4] = {-5, -5, -5, -5};
              ASSERT_EQ(ScreenToImageMetric(&m[0], &m[1], &m[2], &m[3], pt, &p, s.store(), 1.0, FALSE), 1);
              POINT back{};
              ASSERT_EQ(ImageToScreenMetric(&back, m[0], m[1], m[2], m[3], &p, s.store(), 1.0, FALSE), 1);
              int idx[4] = {0, 0, 0, 0};
              ASSERT_EQ(ScreenToImage(&idx[0], &idx[1], &idx[2], &idx[3], pt, &p, s.store(), 1.0, FALSE), 1);
              // Stretched edges may show positions past the image; those are limited on the way back.
              const int n[4] = {10, 8, 6, 4};
              bool inside = true;
              // Only the two shown axes count, as the others still hold -5. The upper end, extent
              // times voxel size, is included.
              for (int a : {ha, va}) inside = inside && m[a] >= 0 && m[a] <= n[a] * voxel[a];
              bool ok = !inside || (back.x == pt.x && back.y == pt.y);
              // The untouched axes keep the values passed in.
              for (int a = 0; a < 4; ++a)
                if (a != ha && a != va) ok = ok && m[a] == -5;
              // Whole voxels: the index mapping finds the voxel the position lies in.
              for (int a : {ha, va}) ok = ok && (!inside || std::lround(m[a] / voxel[a]) == idx[a]);
              checked += inside;
              // The failure counter rises for each bad pixel, but only the first five are printed,
              // so one broken setting does not flood the log.
              if (!ok && ++failures <= 5)
                ADD_FAILURE() << "pair " << pair << " reverse " << reverse << " zoom " << zoom << " stretch "
                              << stretch << " point (" << column << "," << row << ") -> (" << m[0] / voxel[0] << ","
                              << m[1] / voxel[1] << "," << m[2] / voxel[2] << "," << m[3] << ") -> (" << back.x
                              << "," << back.y << ") indices " << idx[ha] << "," << idx[va];
            }
        }
  EXPECT_EQ(failures, 0);
  // Pixels outside the image pass without a round trip, so this bound makes sure that enough of
  // them really were compared.
  EXPECT_GT(checked, 100000);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(MetricMappingTest, PositionsOutsideTheImageAreLimitedOnTheWayToTheScreen) {
  TestStore s(1, 2, 3, 4, 5, kImageType8Bit, kStorageMemory, 271);
  s.store()->SetVoxelSize(1e-6, 1e-6, 1e-6);
  CDisplayParameters p;
  for (int& reverse : p.m_axisGroupZoom) reverse = 0;
  p.m_axisGroupZoom[1] = 1;  // rows top-down
  p.m_displayMode = 0;
  POINT pt{};
  ASSERT_EQ(ImageToScreenMetric(&pt, 9e-6, -3e-6, 0, 0, &p, s.store(), 1.0, FALSE), 1);
  // 9e-6 is limited to 5 samples times 1e-6, which maps to column 5, one past the last sample's
  // column 4.
  EXPECT_EQ(pt.x, 5) << "X limited to samples times the voxel size";
  EXPECT_EQ(pt.y, 0) << "negative values become 0";
  ASSERT_EQ(ImageToScreenMetric(&pt, 2.5e-6, 1.99e-6, 0, 0, &p, s.store(), 1.0, FALSE), 1);
  EXPECT_EQ(pt.x, 2);
  EXPECT_EQ(pt.y, 1) << "truncated toward zero";
  // The valid axis pairs are 0 to 11, so 12 is the first mode that both conversions must refuse.
  p.m_displayMode = 12;
  double x = 7;
  EXPECT_EQ(ScreenToImageMetric(&x, nullptr, nullptr, nullptr, POINT{1, 1}, &p, s.store(), 1.0, FALSE), 0);
  EXPECT_EQ(ImageToScreenMetric(&pt, 0, 0, 0, 0, &p, s.store(), 1.0, FALSE), 0);
  EXPECT_EQ(x, 7) << "a failed conversion leaves the caller's values";
  const auto calls = yrel::platform::TakeUiCalls();
  // One message per refused call, in call order: the first comes from ScreenToImageMetric, the
  // second from ImageToScreenMetric.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "Invalid parameter on translation between image and screen coordinates.");
  EXPECT_EQ(calls[1].text, "Invalid parameter on translation between screen and image coordinates.");
}

}  // namespace
