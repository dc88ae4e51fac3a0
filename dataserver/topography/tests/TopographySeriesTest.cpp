// A topography series copies its height map, palette, key frames, base
// settings and numbers.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/topography/TopographySeries.h"

namespace {

// Goes through the map's table of row pointers without any check, so the map must have two
// dimensions of WORD samples and both indexes must lie inside them.
WORD At(const CTopographySeries& s, int line, int sample) {
  return static_cast<WORD**>(s.m_heightMap.GetAccessRoot())[line][sample];
}

TEST(TopographySeries, ACopyTakesEveryPartAndTheKeyFramesInTheirNumber) {
  CTopographySeries source;
  ASSERT_TRUE(source.m_heightMap.Create(sizeof(WORD), 2, 4, 5));
  auto** rows = static_cast<WORD**>(source.m_heightMap.GetAccessRoot());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) rows[y][x] = static_cast<WORD>(100 * y + x);
  source.m_palette.assign(768, 7);
  source.m_frameWidth = 320, source.m_frameHeight = 240, source.m_frameCount = 12;
  source.m_switches[1] = 0, source.m_grid = 0;
  source.m_voxelX = 2e-7, source.m_voxelY = 3e-7, source.m_voxelZ = 5e-7;
  source.m_background = 0x123456, source.m_displayStyle = 1305;
  source.m_base.tilt = 0.5, source.m_base.name.Assign("base");
  source.m_keyFrames.resize(2);
  source.m_keyFrames[0].rotation = 1.25, source.m_keyFrames[1].height = 3, source.m_keyFrames[1].name.Assign("end");
  source.m_interpolateAngle = TRUE, source.m_interpolateView = FALSE;
  // The copy starts with fewer, as many and more key frames than the source's two, so its list has
  // to grow, stay and shrink.
  for (const size_t framesBefore : {size_t{0}, size_t{2}, size_t{5}}) {
    SCOPED_TRACE(framesBefore);
    CTopographySeries copy;
    copy.m_keyFrames.resize(framesBefore);
    ASSERT_EQ(copy.CopyFrom(source), 1);
    // Asserted, not expected: At() below would follow row pointers of a map with the wrong shape.
    ASSERT_EQ(copy.m_heightMap.GetDimensionCount(), 2);
    EXPECT_EQ(copy.m_heightMap.GetDimension(0), 4);
    EXPECT_EQ(copy.m_heightMap.GetDimension(1), 5);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(At(copy, y, x), 100 * y + x);
    EXPECT_EQ(copy.m_palette, std::vector<BYTE>(768, 7));
    EXPECT_EQ(copy.m_frameWidth, 320);
    EXPECT_EQ(copy.m_frameHeight, 240);
    EXPECT_EQ(copy.m_frameCount, 12);
    // Switch 0 is not assigned in this test, so the 1 is the value a new series starts with;
    // switch 1 was cleared above.
    EXPECT_EQ(copy.m_switches[0], 1);
    EXPECT_EQ(copy.m_switches[1], 0);
    EXPECT_EQ(copy.m_grid, 0);
    EXPECT_DOUBLE_EQ(copy.m_voxelY, 3e-7);
    EXPECT_DOUBLE_EQ(copy.m_voxelZ, 5e-7);
    EXPECT_EQ(copy.m_background, 0x123456u);
    EXPECT_EQ(copy.m_displayStyle, 1305);
    EXPECT_DOUBLE_EQ(copy.m_base.tilt, 0.5);
    EXPECT_STREQ(copy.m_base.name, "base");
    ASSERT_EQ(copy.m_keyFrames.size(), 2u);
    EXPECT_DOUBLE_EQ(copy.m_keyFrames[0].rotation, 1.25);
    EXPECT_DOUBLE_EQ(copy.m_keyFrames[1].height, 3);
    EXPECT_STREQ(copy.m_keyFrames[1].name, "end");
    EXPECT_TRUE(copy.m_interpolateAngle);
    EXPECT_FALSE(copy.m_interpolateView);
    // The copy owns its map.
    rows[0][0] = 999;
    // The source's first sample is 999 by now, so a shared buffer would give 999 here.
    EXPECT_EQ(At(copy, 0, 0), 0);
    // The next pass compares this sample with 0 again.
    rows[0][0] = 0;
  }
  // An empty map and list empty the copy's.
  CTopographySeries empty, copy;
  // Filled first, so that the second call has something to clear.
  ASSERT_EQ(copy.CopyFrom(source), 1);
  ASSERT_EQ(copy.CopyFrom(empty), 1);
  EXPECT_EQ(copy.m_heightMap.GetDimensionCount(), 0);
  EXPECT_TRUE(copy.m_palette.empty());
  EXPECT_TRUE(copy.m_keyFrames.empty());
}

}  // namespace
