#include <gtest/gtest.h>

#include "hardware/core/HardwareSystem.h"

using yrel::hardware::CHardwareSystem;

TEST(ImageAxes, FlipModesMapToTheStandsAxes) {
  struct Case {
    long mode;
    bool ulvi, side;
    BOOL exchange, mirrorX, mirrorY;
  } cases[] = {
      {0, false, false, 0, 0, 1}, {1, false, true, 0, 0, 0}, {2, false, false, 0, 1, 1}, {3, false, false, 0, 1, 0},
      {4, false, false, 1, 1, 0}, {5, false, true, 1, 1, 1}, {6, false, false, 1, 0, 0}, {7, false, false, 1, 0, 1},
      {0, true, true, 1, 1, 0},   {1, true, false, 0, 1, 1}, {2, true, true, 1, 0, 0},   {3, true, false, 0, 0, 1},
      {4, true, true, 0, 0, 1},   {4, true, false, 1, 0, 1}, {5, true, false, 1, 0, 0},  {6, true, true, 0, 1, 1},
      {7, true, false, 1, 1, 0},
  };
  for (const auto& c : cases) {
    BOOL exchange = -1, mirrorX = -1, mirrorY = -1;
    ASSERT_TRUE(CHardwareSystem::ImageAxes(c.mode, c.ulvi, c.side, &exchange, &mirrorX, &mirrorY)) << c.mode;
    EXPECT_EQ(exchange, c.exchange) << c.mode << " ulvi " << c.ulvi << " side " << c.side;
    EXPECT_EQ(mirrorX, c.mirrorX) << c.mode << " ulvi " << c.ulvi;
    EXPECT_EQ(mirrorY, c.mirrorY) << c.mode << " ulvi " << c.ulvi;
  }
  BOOL a, b, c;
  EXPECT_FALSE(CHardwareSystem::ImageAxes(8, false, false, &a, &b, &c));
  EXPECT_FALSE(CHardwareSystem::ImageAxes(-1, true, false, &a, &b, &c));
}
