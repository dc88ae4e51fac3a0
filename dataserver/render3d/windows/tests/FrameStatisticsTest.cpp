// The statistics overlay: its lines for each combination of the two
// displays, the lines left out without a usable frame time, the surface
// lines, and how the text is drawn through the device.
#include "dataserver/render3d/windows/FrameStatistics.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/testing/FakeRenderDevice.h"

namespace yrel::testing {
namespace {

// Answers the counter queries with fixed values, chosen so that the expected texts can be worked
// out by hand. Any other index gives 0.
LONG Statistic(int index) {
  switch (index) {
    case 10: return 2;
    case 11: return 12;
    case 12: return 3000000;
    case 13: return 12 * 1048576;
    case 14: return 500000;
    case 15: return 3;
    case 16: return 1048576;
    case 17: return 250000;
    case 20: return 40000;
    // Exactly 0.25 million: a tie at one decimal, which the expected text shows as 0.2.
    case 21: return 20000;
    default: return 0;
  }
}

TEST(FrameStatistics, VolumeLinesForEachDisplayCombination) {
  // From a frame time of 0.02 s: 1 / 0.02 = 50 frames, 3000000 / 0.02 = 150 million texels and
  // 500000 / 0.02 = 25 million pixels a second.
  const std::string speed = "20.000000 ms (50.00 fps)\n150.0 M Texels/s\n25.0 M Pixels/s";
  const std::string details =
      "Mode: loaded textures for single view\nTextures Rendered: 12\nTexels Rendered: 3.0 M (12.0 MByte)\n"
      "Textures Loaded: 3\nTexels Loaded: 0.2 M (1.0 MByte)";
  struct Case {
    bool benchmark, details;
    double seconds;
    std::string text;
  } cases[] = {
      {true, false, 0.02, speed},
      {false, true, 0.02, details},
      {true, true, 0.02, speed + "\n" + details},
      {true, true, 0.0, details},  // no counter: the count lines only
      {false, false, 0.02, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VolumeStatisticsText(c.benchmark, c.details, c.seconds, &Statistic), c.text)
        << c.benchmark << c.details << c.seconds;
  // Texture mode 0: no mode line, the four count lines still.
  const std::string text = VolumeStatisticsText(false, true, 0.02, [](int i) { return i == 10 ? 0 : Statistic(i); });
  // The text starts with a line break: the mode line is left empty, but its break stays.
  EXPECT_EQ(text, "\nTextures Rendered: 12\nTexels Rendered: 3.0 M (12.0 MByte)\nTextures Loaded: 3\n"
                  "Texels Loaded: 0.2 M (1.0 MByte)");
}

TEST(FrameStatistics, SurfaceLinesSpeedAndCounts) {
  // At 0.5 s the 40000 triangles become 80000 a second, printed as 0.080 M. With a time of 0 the
  // rates would need a division by zero, so only the plain counts remain.
  EXPECT_EQ(SurfaceStatisticsText(0.5, &Statistic),
            "500.000000 ms (2.00 fps)\n0.080 M Triangles/s\n0.040 M Verticies/s\nTriangles 40000\nVerticies 20000");
  EXPECT_EQ(SurfaceStatisticsText(0.0, &Statistic), "Triangles 40000\nVerticies 20000");
}

TEST(FrameStatistics, TheTextIsDrawnRedInTheTopLeftCornerOverIdentityMatrices) {
  // The test holds the reference and gives it back at the end. The list of calls belongs to the
  // device, so Release has to come after the last check.
  auto* device = new FakeRenderDevice;
  DrawStatisticsText(device, "a\nb");
  const auto& calls = device->calls;
  // Stops the test on a wrong count, since the checks below index all five entries.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].name, "EnableDepthTest");
  EXPECT_EQ(calls[0].numbers, std::vector<double>{0});
  EXPECT_EQ(calls[1].name, "EnableLighting");
  EXPECT_EQ(calls[2].name, "SetProjectionMatrix");
  EXPECT_EQ(calls[3].name, "SetModelViewMatrix");
  // With both matrices the identity, positions are read directly in the range -1 to 1, which puts
  // (-0.98, 0.98) just inside the top left corner.
  EXPECT_EQ(calls[2].numbers, (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(calls[4].name, "DrawText");
  EXPECT_EQ(calls[4].text, "a\nb|Ms Sans Serif");
  // The f suffix matters: the numbers are compared exactly, and -0.98f widened to double differs
  // from -0.98. In a COLORREF red is the lowest byte, hence 0x0000FF.
  EXPECT_EQ(calls[4].numbers, (std::vector<double>{-0.98f, 0.98f, 0, 16, 0x0000FF, 0}));
  device->Release();
}

}  // namespace
}  // namespace yrel::testing
