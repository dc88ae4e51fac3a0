// The off-screen road of one picture: a recording's volume rendered through
// the renderer set and presented into a bitmap, every mode on both variants.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"

namespace {

using namespace yrel::testing;

class OffScreenPictureTest : public FrameTest {};

struct PictureCase {
  int mode;
  ForcedProcessor processor;
};

TEST_F(OffScreenPictureTest, SixteenBitSamplesUpTo65535RenderInEveryModeWithinTheirTables) {
  // Deep samples reach the stages clamped to 4095: a hard-edged 16-bit ball of
  // 65535 looks as a 12-bit one of 4095 does.
  VolumePhantom deep, twelve;
  PhantomChannel ball;
  ball.bits = 16, ball.radius = 0.3, ball.soft = 0.01;
  ASSERT_TRUE(deep.Build(24, 24, 16, {ball}));
  ball.bits = 12;
  ASSERT_TRUE(twelve.Build(24, 24, 16, {ball}));
  for (int mode : {0, 1, 3, 5})
    for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily6}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " processor " << static_cast<int>(processor));
      ForceProcessorFeatures(processor);
      CRenderPropertyData settings;
      PhantomSettings(settings, mode, 1);
      CSoftwareRendererSet a, b;
      const std::vector<uint32_t> fromDeep = RenderPicture(a, deep.Image(), settings, 40, 40);
      const std::vector<uint32_t> fromTwelve = RenderPicture(b, twelve.Image(), settings, 40, 40);
      ASSERT_FALSE(fromDeep.empty());
      EXPECT_EQ(fromDeep, fromTwelve);
    }
}

TEST_F(OffScreenPictureTest, ABallRendersBrightInTheMiddleOnTheBackground) {
  const PictureCase cases[] = {
      {0, ForcedProcessor::NoMmx}, {0, ForcedProcessor::MmxFamily5}, {1, ForcedProcessor::NoMmx},
      {1, ForcedProcessor::MmxFamily5}, {3, ForcedProcessor::NoMmx}, {3, ForcedProcessor::MmxFamily6},
      {5, ForcedProcessor::NoMmx}, {5, ForcedProcessor::MmxFamily15},
  };
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.bits = 12, ball.radius = 0.3;
  ASSERT_TRUE(phantom.Build(32, 32, 24, {ball}));
  const COLORREF background = 0x402010;
  const uint32_t backgroundDib = ColorSwapRedBlue(background);
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " processor " << static_cast<int>(c.processor));
    ForceProcessorFeatures(c.processor);
    CRenderPropertyData settings;
    PhantomSettings(settings, c.mode, 1);
    settings.SetTransparencyAscent(0, 0.5);
    settings.SetBackgroundColor(background);
    settings.SetProjectionZoom(0.8);
    CSoftwareRendererSet set;
    HRESULT hr = E_FAIL;
    const std::vector<uint32_t> picture = RenderPicture(set, phantom.Image(), settings, 80, 64, &hr);
    ASSERT_EQ(hr, S_OK);
    // The corners lie outside the volume's picture.
    for (int index : {0, 79, 64 * 80 - 80, 64 * 80 - 1}) EXPECT_EQ(picture[index], backgroundDib) << index;
    // The white ball covers the middle, well above the background in every byte.
    const uint32_t middle = picture[32 * 80 + 40];
    for (int k = 0; k < 3; ++k) EXPECT_GT(Byte(middle, k), Byte(backgroundDib, k) + 60) << k;
  }
}

}  // namespace
