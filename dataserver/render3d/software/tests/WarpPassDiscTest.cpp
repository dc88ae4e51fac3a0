// The warp compositing pass (mode 3's plain object) on a ball of known
// radius: along each axis and obliquely the picture is a disc of the ball's
// projected radius, in the channel's colour over the background.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/render3d/software/tests/FrameTestSupport.h"

namespace {

using namespace yrel::testing;

constexpr int kSize = 128, kPicture = 200;
constexpr double kPi = 3.14159265358979323846;

class WarpPassDiscTest : public FrameTest {
 protected:
  static std::vector<uint32_t> Picture(IUnknown* image, double aboutY, double aboutX, COLORREF colour = 0x00FF00) {
    ForceProcessorFeatures(ForcedProcessor::NoMmx);  // the plain object: the warp compositing pass
    CRenderPropertyData settings;
    PhantomSettings(settings, 3, 1);
    settings.SetChannelColor(0, colour);
    settings.SetBackgroundColor(0x000040);
    settings.SetLowerThreshold(0, 0.5);
    CMatrix4 m;
    m.RotateDegrees(aboutY, 0, 1, 0);
    m.RotateDegrees(aboutX, 1, 0, 0);
    settings.SetTransformation(m);
    CSoftwareRendererSet set;
    return RenderPicture(set, image, settings, kPicture, kPicture);
  }
  // The pixels brighter in green than half: their count and centre.
  static int Covered(const std::vector<uint32_t>& p, double* cx, double* cy) {
    int n = 0;
    double sx = 0, sy = 0;
    for (int y = 0; y < kPicture; ++y)
      for (int x = 0; x < kPicture; ++x)
        if (Byte(p[static_cast<size_t>(y) * kPicture + x], 1) > 128) ++n, sx += x, sy += y;
    if (n) *cx = sx / n, *cy = sy / n;
    return n;
  }
};

TEST_F(WarpPassDiscTest, ABallIsADiscOfItsProjectedRadiusAlongEachAxisAndObliquely) {
  // The scale: a full cube seen face on covers a square of (size - 1) voxels.
  VolumePhantom cube;
  PhantomChannel full;
  full.shape = PhantomChannel::Constant;
  ASSERT_TRUE(cube.Build(kSize, kSize, kSize, {full}, 1, 1, 1));
  double cx = 0, cy = 0;
  const std::vector<uint32_t> square = Picture(cube.Image(), 0, 0);
  ASSERT_FALSE(square.empty());
  const double side = std::sqrt(static_cast<double>(Covered(square, &cx, &cy)));
  const double scale = side / (kSize - 1);  // pixels per voxel
  ASSERT_GT(scale, 0.3);

  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3, ball.soft = 1.0;
  ASSERT_TRUE(phantom.Build(kSize, kSize, kSize, {ball}, 1, 1, 1));
  const double expected = 0.3 * kSize * scale;
  struct View {
    const char* name;
    double aboutY, aboutX;
  };
  for (const View& v : {View{"along z", 0, 0}, View{"along x", 90, 0}, View{"along y", 0, 90}, View{"oblique", 35, 25}}) {
    SCOPED_TRACE(v.name);
    const std::vector<uint32_t> picture = Picture(phantom.Image(), v.aboutY, v.aboutX);
    ASSERT_FALSE(picture.empty());
    const int area = Covered(picture, &cx, &cy);
    EXPECT_NEAR(std::sqrt(area / kPi), expected, 1.0);
    EXPECT_NEAR(cx, (kPicture - 1) / 2.0, 1.0);
    EXPECT_NEAR(cy, (kPicture - 1) / 2.0, 1.0);
    // The table scales the channel's colour byte by byte: a white channel
    // gives the same green everywhere, and the other bytes hold only what
    // the background (red 0x40) lends through the remaining transmittance.
    const std::vector<uint32_t> white = Picture(phantom.Image(), v.aboutY, v.aboutX, 0xFFFFFF);
    ASSERT_EQ(white.size(), picture.size());
    int greenDiffers = 0, otherColour = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
      greenDiffers += Byte(picture[i], 1) != Byte(white[i], 1);
      otherColour += Byte(picture[i], 0) != 0 || Byte(picture[i], 2) > 0x40;
    }
    EXPECT_EQ(greenDiffers, 0);
    EXPECT_EQ(otherColour, 0);
    const uint32_t centre = picture[static_cast<size_t>(kPicture / 2) * kPicture + kPicture / 2];
    EXPECT_GT(Byte(centre, 1), 150);
    EXPECT_LE(Byte(centre, 2), 8) << "little background shows through the ball";
    EXPECT_EQ(picture[0], 0x400000u) << "the background, red and blue exchanged in the bitmap";
  }
}

}  // namespace
