// Frames of mode 6 through the renderer set on phantom recordings: both
// variants against the reference ray caster for every principal axis and
// sign, plain against SIMD, first hits in traversal order, thresholds above
// every sample, the twelve-bit clamp, aborts and the present pass.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dataserver/render3d/software/VoxelSurfaceRenderer.h"
#include "dataserver/render3d/software/VoxelSurfaceRendererBase.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/software/tests/HostFailureSupport.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/ReferenceRayCaster.h"
#include "dataserver/render3d/testing/ThreadActor.h"

namespace {
namespace voxel_surface_frame {

using namespace yrel::testing;

// A rotation by degrees about the axis (x, y, z). A turn of 0 degrees still names a real axis, so
// no zero-length axis is ever handed to RotateDegrees.
struct Turn {
  double degrees, x, y, z;
};

// Both turns are accumulated in one matrix, a before b. Rotations do not commute, so swapping the
// two calls gives another view and may change the principal axis that kViews expects.
CMatrix4 Rotation(const Turn& a, const Turn& b) {
  CMatrix4 m;
  m.RotateDegrees(a.degrees, a.x, a.y, a.z);
  m.RotateDegrees(b.degrees, b.x, b.y, b.z);
  return m;
}

// White highlight over a dim blue base, shininess 1.
void SurfaceSettings(CRenderPropertyData& s, int channels, double threshold = 0.5) {
  // The common settings come first, so that the values set below are the ones that stay.
  PhantomSettings(s, 6, channels);
  for (int c = 0; c < channels; ++c) {
    s.SetLowerThreshold(c, threshold);
    s.SetAmbientLightColor(c, RGB(0, 0, 255));
    s.SetAmbientLightIntensity(c, 0.2);
    s.SetDirectionalLightColor(c, RGB(255, 255, 255));
    s.SetDirectionalLightIntensity(c, 0.8);
    s.SetShininess(c, 1.0);
  }
  s.SetProjectionZoom(1.0);
}

// Two separate measures: the outline of the surface and its shading, so that a failure tells which
// of them is off.
struct Difference {
  double coverage = 0;    // fraction of pixels that are surface in one picture only
  double objectMean = 0;  // mean difference where both show surface
};

// Pixels are sorted by whether they differ from the background, so a surface pixel of exactly that
// colour counts as empty. Pictures that are empty or of different sizes yield coverage 1 and mean
// 1e9, which fail every limit used here.
Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t background) {
  Difference d;
  if (a.size() != b.size() || a.empty()) return Difference{1, 1e9};
  size_t one = 0, both = 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const bool x = a[i] != background, y = b[i] != background;
    if (x != y) ++one;
    if (x && y) {
      ++both;
      for (int k = 0; k < 3; ++k) sum += std::abs(Byte(a[i], k) - Byte(b[i], k));
    }
  }
  // The divisor is the whole picture, not the surface: in 120 x 100 pixels a coverage of 0.02 is
  // 240 pixels.
  d.coverage = static_cast<double>(one) / a.size();
  // The mean is per colour byte, hence the 3. Without a common surface pixel it becomes 1e9, so
  // two blank pictures never pass as equal although their coverage is 0.
  d.objectMean = both ? sum / (3.0 * both) : 1e9;
  return d;
}

int SurfacePixels(const std::vector<uint32_t>& p, uint32_t background) {
  int n = 0;
  for (uint32_t v : p) n += v != background;
  return n;
}

class VoxelSurfaceFrameTest : public FrameTest {};

// Turn a is applied before b. The axis is the one along which the slices are stacked: 0 is z, 1 is
// y, 2 is x.
struct ViewCase {
  const char* name;
  Turn a, b;
  int axis;
};

// Each axis is viewed from both of its ends. The tilts are small enough to keep the axis dominant:
// in the oblique front view the z part of the viewing direction is cos 25 x cos 20, about 0.85.
const ViewCase kViews[] = {
    {"front", {0, 0, 0, 1}, {0, 0, 0, 1}, 0},
    {"oblique front", {25, 0, 1, 0}, {-20, 1, 0, 0}, 0},
    {"back", {180, 0, 1, 0}, {15, 1, 0, 0}, 0},
    {"side", {90, 0, 1, 0}, {10, 1, 0, 0}, 2},
    {"other side", {-70, 0, 1, 0}, {30, 0, 0, 1}, 2},
    {"top", {90, 1, 0, 0}, {15, 0, 1, 0}, 1},
    {"bottom", {-65, 1, 0, 0}, {-25, 0, 0, 1}, 1},
};

TEST_F(VoxelSurfaceFrameTest, BothVariantsAgreeWithTheReferenceRayCasterForEveryAxisAndSign) {
  VolumePhantom phantom;
  PhantomChannel ball;
  // The ball sits off centre in x and y, and the volume has three different edge lengths, so a
  // mirrored or swapped axis moves the disc and shows up in the coverage.
  ball.radius = 0.33, ball.cx = 0.45, ball.cy = 0.55;
  ASSERT_TRUE(phantom.Build(48, 40, 36, {ball}));
  const RayVolume volume = RayVolume::From(phantom);
  const int width = 120, height = 100;
  for (const ViewCase& v : kViews) {
    SCOPED_TRACE(v.name);
    CRenderPropertyData settings;
    SurfaceSettings(settings, 1);
    const CMatrix4 rotation = Rotation(v.a, v.b);
    settings.SetTransformation(rotation);
    RayView view;
    for (int r = 0; r < 3; ++r)
      for (int q = 0; q < 3; ++q) view.rotation[r][q] = rotation.GetElement(r, q);
    RaySurface surface;
    // The product 127.5 is cut to 127, so the reference tests against 127 / 255, about 0.498, a
    // whole step of the byte range rather than exactly 0.5.
    surface.threshold = static_cast<int>(0.5 * 255) / 255.0;
    surface.base = RGB(0, 0, 255), surface.baseIntensity = 0.2, surface.highlightIntensity = 0.8;
    const std::vector<uint32_t> reference = ReferenceRayCaster::CastSurface(volume, surface, view, width, height);
    // More than 500 of the 12000 pixels must be surface, otherwise the small limits below would
    // say little about the ball.
    ASSERT_GT(SurfacePixels(reference, 0), 500);
    std::vector<uint32_t> pictures[2];
    for (int simd = 0; simd < 2; ++simd) {
      ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
      CSoftwareRendererSet set;
      pictures[simd] = RenderPicture(set, phantom.Image(), settings, width, height);
      ASSERT_FALSE(pictures[simd].empty());
      // Shows that the forced processor really selected the wanted variant: 0 is plain, 1 is SIMD.
      // Without this both rounds could run the same code and the comparison after the loop would
      // prove nothing.
      ASSERT_EQ(set.GetVoxelSurfaceObject()->GetVariant(), simd);
      EXPECT_EQ(set.GetVoxelSurfaceObject()->GetStoredGeometry().GetPrincipalAxis(), v.axis);
      const Difference d = Compare(pictures[simd], reference, 0);
      EXPECT_LT(d.coverage, 0.02) << (simd ? "simd" : "plain");
      EXPECT_LT(d.objectMean, 14.0) << (simd ? "simd" : "plain");
    }
    // The variants have to be closer to each other than to the reference: fewer than 60 differing
    // pixels out of 12000 instead of 240, and a mean below 4 instead of 14.
    const Difference d = Compare(pictures[0], pictures[1], 0);
    EXPECT_LT(d.coverage, 0.005);
    EXPECT_LT(d.objectMean, 4.0);
  }
}

TEST_F(VoxelSurfaceFrameTest, TheSurfaceNearestTheViewerHidesTheOneBehindItFromEitherSide) {
  // Two plates along z: seen from the front the near one (low z), from the
  // back the other; their colours come from two channels' shade tables.
  VolumePhantom phantom;
  PhantomChannel nearPlate, farPlate;
  nearPlate.shape = farPlate.shape = PhantomChannel::Sphere;
  // Both shapes are spheres of the same size, centred at 0.2 and 0.8 of the 160 slices, around
  // slices 32 and 128. They lie in one line along z, so the picture's centre pixel meets both and
  // only the order of traversal decides which colour it gets.
  nearPlate.radius = farPlate.radius = 0.25;
  nearPlate.cz = 0.2, farPlate.cz = 0.8;
  ASSERT_TRUE(phantom.Build(40, 40, 160, {nearPlate, farPlate}));
  for (int simd = 0; simd < 2; ++simd)
    for (int back = 0; back < 2; ++back) {
      SCOPED_TRACE(std::string(simd ? "simd" : "plain") + (back ? " back" : " front"));
      ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
      CRenderPropertyData settings;
      SurfaceSettings(settings, 2);
      for (int c = 0; c < 2; ++c) {
        // Full ambient light and no directional light make each channel one flat colour, red for
        // channel 0 and green for channel 1, so the centre pixel can be compared exactly.
        settings.SetAmbientLightColor(c, c ? RGB(0, 255, 0) : RGB(255, 0, 0));
        settings.SetAmbientLightIntensity(c, 1.0);
        settings.SetDirectionalLightIntensity(c, 0.0);
      }
      // Half a turn about y reverses the viewing direction along z and leaves the principal axis
      // the same, so the slices have to be traversed in the opposite order.
      settings.SetTransformation(Rotation({back ? 180.0 : 0.0, 0, 1, 0}, {0, 0, 0, 1}));
      CSoftwareRendererSet set;
      const std::vector<uint32_t> p = RenderPicture(set, phantom.Image(), settings, 100, 100);
      ASSERT_FALSE(p.empty());
      const uint32_t centre = p[50 * 100 + 50];
      // Picture pixels hold red in the high byte, unlike RGB(), which puts it in the low one:
      // RGB(255, 0, 0) is read back as 0xFF0000.
      EXPECT_EQ(centre, back ? 0x00FF00u : 0xFF0000u) << std::hex << centre;
    }
}

TEST_F(VoxelSurfaceFrameTest, TheBallHidesTheFrameEdgesBehindItAndTheFrontEdgesCrossIt) {
  // Turned so that the box's front and back corners both project onto the
  // ball's disc: the front edges run over the ball, the back ones (in the
  // grey of hidden edges) only beside it. The ball's shades always have more
  // blue than red, so white and grey pixels are the frame's.
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.4;
  ASSERT_TRUE(phantom.Build(40, 40, 40, {ball}));
  const int width = 160, height = 160;
  for (int simd = 0; simd < 2; ++simd) {
    SCOPED_TRACE(simd ? "simd" : "plain");
    ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
    CRenderPropertyData settings;
    SurfaceSettings(settings, 1);
    // Half the zoom leaves room around the ball for the edges that run beside it.
    settings.SetProjectionZoom(0.5);
    settings.SetTransformation(Rotation({40, 0, 1, 0}, {-30, 1, 0, 0}));
    CSoftwareRendererSet set;
    const std::vector<uint32_t> bare = RenderPicture(set, phantom.Image(), settings, width, height);
    settings.SetDrawFrame(1);
    // The last argument is false, so nothing is rendered again: the stored surface is presented
    // with the frame added, and both pictures show the ball at the same pixels.
    const std::vector<uint32_t> framed = RenderPicture(set, phantom.Image(), settings, width, height, nullptr,
                                                       nullptr, false);
    ASSERT_EQ(bare.size(), framed.size());
    ASSERT_FALSE(bare.empty());
    int frontOnBall = 0, hiddenBeside = 0, hiddenOnBall = 0, ballPixels = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
      // The picture without the frame serves as the mask of the ball; its background is black, so
      // any other value is surface.
      const bool onBall = bare[i] != 0;
      ballPixels += onBall;
      const uint32_t p = framed[i];
      const int r = Byte(p, 2), g = Byte(p, 1), b = Byte(p, 0);
      if (p == 0xFFFFFFu && onBall) ++frontOnBall;
      // Equal colour bytes strictly between 0 and 255 mean a hidden edge; the limits leave out the
      // black background and the white front edges.
      if (r == g && g == b && r > 0 && r < 255) ++(onBall ? hiddenOnBall : hiddenBeside);
    }
    // At this zoom the ball is about 0.8 x 40 x 0.5 x 160 / 69.3 = 37 pixels wide, a disc of some
    // 1070 pixels.
    ASSERT_GT(ballPixels, 800);
    EXPECT_GT(frontOnBall, 20);
    EXPECT_GT(hiddenBeside, 20);
    EXPECT_EQ(hiddenOnBall, 0);
  }
}

TEST_F(VoxelSurfaceFrameTest, AThresholdAboveEverySampleOrASingleRowShowsOnlyTheBackground) {
  // In the first case the ball's level 0.9 stays below the threshold 0.999. In the second the
  // threshold 0.1 is far below that level, so it is the volume's single row that leaves the
  // picture empty.
  struct Case {
    const char* name;
    int sx, sy, sz;
    double threshold;
  } cases[] = {{"threshold above every sample", 30, 28, 26, 0.999}, {"a single row", 30, 1, 26, 0.1}};
  for (const Case& c : cases)
    for (int simd = 0; simd < 2; ++simd) {
      SCOPED_TRACE(c.name);
      ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
      VolumePhantom phantom;
      PhantomChannel ball;
      ball.level = 0.9;
      ASSERT_TRUE(phantom.Build(c.sx, c.sy, c.sz, {ball}));
      CRenderPropertyData settings;
      SurfaceSettings(settings, 1, c.threshold);
      settings.SetBackgroundColor(RGB(10, 20, 30));
      CSoftwareRendererSet set;
      const std::vector<uint32_t> p = RenderPicture(set, phantom.Image(), settings, 50, 40);
      ASSERT_FALSE(p.empty());
      // 0x0A141E is RGB(10, 20, 30) with red in the high byte.
      EXPECT_EQ(SurfacePixels(p, 0x0A141E), 0);
      const CMultiDimArray& depths = set.GetVoxelSurfaceObject()->GetDepthImages();
      // The depth images are checked as well as the picture: a stray hit outside the visible part
      // would leave a depth other than kNoSurface without colouring a pixel.
      const float* d = static_cast<const float*>(depths.GetData());
      for (size_t i = 0; i < depths.GetElementCount(); ++i)
        ASSERT_EQ(d[i], CVoxelSurfaceRendererBase::kNoSurface);
    }
}

TEST_F(VoxelSurfaceFrameTest, TwoByteSamplesAboveTheTwelveBitRangeReadAsFullScale) {
  std::vector<uint32_t> pictures[2];
  for (int k = 0; k < 2; ++k) {
    VolumePhantom phantom;
    PhantomChannel ball;
    // The ball's full level is 65535 in the first round and 4095 in the second. Reading anything
    // above 4095 as 4095 gives both the same peak, so the threshold of 0.5 must cut out nearly the
    // same ball.
    ball.bits = 16, ball.level = k == 0 ? 1.0 : 4095.0 / 65535.0;
    ASSERT_TRUE(phantom.Build(32, 30, 28, {ball}));
    CRenderPropertyData settings;
    SurfaceSettings(settings, 1, 0.5);
    CSoftwareRendererSet set;
    pictures[k] = RenderPicture(set, phantom.Image(), settings, 60, 50);
    ASSERT_FALSE(pictures[k].empty());
  }
  EXPECT_GT(SurfacePixels(pictures[0], 0), 200);
  const Difference d = Compare(pictures[0], pictures[1], 0);
  // Of the 3000 pixels fewer than 90 may differ.
  EXPECT_LT(d.coverage, 0.03) << "65535 reads as 4095";
}

TEST_F(VoxelSurfaceFrameTest, AnAbortDuringTheSecondChannelLeavesThePreviousPicture) {
  VolumePhantom phantom;
  PhantomChannel a, b;
  // With twelve bits the second channel has two-byte samples, and its shifted centre gives it an
  // outline of its own.
  b.bits = 12, b.cx = 0.6;
  ASSERT_TRUE(phantom.Build(40, 36, 30, {a, b}));
  for (int simd = 0; simd < 2; ++simd) {
    ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
    CSoftwareRendererSet set;
    CRenderPropertyData settings;
    SurfaceSettings(settings, 2);
    const std::vector<uint32_t> first = RenderPicture(set, phantom.Image(), settings, 60, 50);
    ASSERT_FALSE(first.empty());
    auto* progress = MakeRecordingProgress();
    ASSERT_NE(progress, nullptr);
    progress->abortAfter = 6;  // 30 slices in tiles of 6: the first channel takes five reports
    progress->put_Total(1.0);
    // The aborted frame gets lower thresholds, so its surfaces would be larger; if any of it
    // reached the stored picture, the comparison below would notice.
    settings.SetLowerThreshold(0, 0.1);
    settings.SetLowerThreshold(1, 0.1);
    EXPECT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), E_ABORT);
    EXPECT_EQ(GetRecordedError(), E_ABORT);
    // The count stays at the aborting report: no further step is announced after the host asked to
    // stop.
    EXPECT_EQ(progress->steps.load(), 6);
    progress->Release();
    // The first settings are restored and the picture is presented without rendering, so it can
    // only come from the frame before the abort. It must match pixel for pixel.
    SurfaceSettings(settings, 2);
    HRESULT hr = E_FAIL;
    EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, 60, 50, &hr, nullptr, false), first);
    EXPECT_EQ(hr, S_OK);
  }
}

TEST_F(VoxelSurfaceFrameTest, AHostThatStopsAnsweringFailsTheFrameWithItsPictureStored) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(30, 26, 20, {PhantomChannel{}}));
  IImageDataProvider* provider = nullptr;
  ASSERT_EQ(phantom.Image()->QueryInterface(IID_PPV_ARGS(&provider)), S_OK);
  // The test gives back its own provider reference right after this, so from here on the host has
  // to keep the provider alive itself.
  auto* host = new ForeignImageProvider(provider);
  provider->Release();
  host->failure = E_ACCESSDENIED;
  for (int simd = 0; simd < 2; ++simd) {
    SCOPED_TRACE(simd);
    ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
    // One host serves both rounds, so the failing call left over from the previous round is
    // cleared first.
    host->failing = nullptr;
    CRenderPropertyData settings;
    SurfaceSettings(settings, 1);
    CSoftwareRendererSet reference;
    // The expected picture is rendered from the phantom's own image, not through the host, so the
    // host's failures cannot touch it.
    const std::vector<uint32_t> expected = RenderPicture(reference, phantom.Image(), settings, 60, 50);
    ASSERT_FALSE(expected.empty());
    ExpectTheFrameFailsWithTheHostsCodeAndItsPictureStored(host, settings, expected, 60, 50);
  }
  // A result of zero shows that no renderer kept a reference to the host after its failed frames.
  EXPECT_EQ(host->Release(), 0u);
}

TEST_F(VoxelSurfaceFrameTest, ProgressAddsUpToOneOverAllChannels) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(30, 26, 20, {PhantomChannel{}, PhantomChannel{}}));
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  SurfaceSettings(settings, 2);
  auto* progress = MakeRecordingProgress();
  ASSERT_NE(progress, nullptr);
  // The total of 1 covers the whole frame. If each of the two channels spent all of it, the
  // position would end at 2.
  progress->put_Total(1.0);
  ASSERT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), S_OK);
  double position = 0;
  progress->get_Position(&position);
  EXPECT_NEAR(position, 1.0, 1e-9);
  progress->Release();
}

TEST_F(VoxelSurfaceFrameTest, PresentReusesThePictureUntilAShadingSettingOrTheFrameChangesIt) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(30, 26, 20, {PhantomChannel{}}));
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  SurfaceSettings(settings, 1);
  settings.SetBackgroundColor(0x204060);
  HRESULT hr = E_FAIL;
  const std::vector<uint32_t> empty = RenderPicture(set, phantom.Image(), settings, 40, 30, &hr, nullptr, false);
  ASSERT_EQ(hr, S_OK);
  // The colour 0x204060 has blue 0x20, green 0x40 and red 0x60; the picture holds red in the high
  // byte, which gives 0x604020.
  for (uint32_t p : empty) ASSERT_EQ(p, 0x604020u) << "before the first render: the background";
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  CVoxelSurfaceRendererBase* object = set.GetVoxelSurfaceObject();
  CDibSurface target;
  ASSERT_EQ(target.Resize(60, 50), S_OK);
  const RECT area{0, 0, 60, 50};
  // The count is read here instead of being taken as zero, because the picture above was already
  // presented; the steps then test only increases.
  long count = object->GetWarpCount();
  // The changes act on one settings object and add up, so the order of the steps matters: an
  // unchanged step is compared with the picture its predecessor composed. While the frame flag is
  // set each present composes again, and so does the first one after it is cleared.
  struct Step {
    const char* what;
    void (*change)(CRenderPropertyData&);
    bool composes;
  } steps[] = {
      {"first present", [](CRenderPropertyData&) {}, true},
      {"unchanged", [](CRenderPropertyData&) {}, false},
      {"the highlight exponent", [](CRenderPropertyData& s) { s.SetShininess(0, 3.0); }, true},
      {"the base colour", [](CRenderPropertyData& s) { s.SetAmbientLightColor(0, RGB(9, 9, 9)); }, true},
      {"unchanged again", [](CRenderPropertyData&) {}, false},
      {"the background", [](CRenderPropertyData& s) { s.SetBackgroundColor(0x102030); }, true},
      {"the frame flag", [](CRenderPropertyData& s) { s.SetDrawFrame(1); }, true},
      {"the frame flag still set", [](CRenderPropertyData&) {}, true},
      {"the frame flag cleared", [](CRenderPropertyData& s) { s.SetDrawFrame(0); }, true},
      {"cleared again", [](CRenderPropertyData&) {}, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(settings);
    ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
    if (s.composes) ++count;
    EXPECT_EQ(object->GetWarpCount(), count);
  }
  // The settings are the same as in the last step, so only the new render can be the cause of the
  // new composition.
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), count + 1) << "a new render composes again";
  // Left and right are both 5, so the rectangle has no width; this counts as success, not as an
  // error.
  EXPECT_EQ(set.Present(target.GetDC(), RECT{5, 5, 5, 20}, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), count + 1) << "an empty rectangle draws nothing";
  settings.SetProjectionZoom(0.0);
  EXPECT_EQ(set.Present(target.GetDC(), area, &settings), E_INVALIDARG);
}

TEST_F(VoxelSurfaceFrameTest, APictureSmallerThanTheWindowIsCentredAndALargerOneClipped) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.4;
  ASSERT_TRUE(phantom.Build(40, 40, 40, {ball}));
  for (double zoom : {0.5, 2.0, 4.0}) {
    SCOPED_TRACE(zoom);
    CSoftwareRendererSet set;
    CRenderPropertyData settings;
    SurfaceSettings(settings, 1);
    settings.SetProjectionZoom(zoom);
    settings.SetBackgroundColor(RGB(1, 2, 3));
    const int w = 100, h = 80;
    const std::vector<uint32_t> p = RenderPicture(set, phantom.Image(), settings, w, h);
    ASSERT_FALSE(p.empty());
    // The bounds start inverted, so the first surface pixel sets all four. If there is none, right
    // stays at -1 and the check after the loops fails.
    int left = w, right = -1, bottom = h, top = -1;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        if (p[r * w + c] != 0x010203u) {
          left = std::min(left, c), right = std::max(right, c);
          bottom = std::min(bottom, r), top = std::max(top, r);
        }
    ASSERT_GE(right, left);
    // The ball's diameter: 0.8 of 40 voxels, the diagonal of 69.3 voxels
    // spanning zoom x 80 pixels.
    const double diameter = 0.8 * 40 * zoom * 80 / std::sqrt(3.0 * 40 * 40);
    // The diameters are about 18.5, 73.9 and 147.8 pixels for the zooms 0.5, 2 and 4. The first
    // two fit into the 80 rows and must be centred; the last exceeds the 100 columns too, so it
    // must touch all four borders.
    if (diameter < h) {
      // Compares the empty margins on both sides: left columns before the ball, w - 1 - right
      // after it.
      EXPECT_NEAR(left, w - 1 - right, 2);
      EXPECT_NEAR(bottom, h - 1 - top, 2);
      EXPECT_NEAR(right - left + 1, diameter, 3);
    } else {
      EXPECT_EQ(left, 0);
      EXPECT_EQ(right, w - 1);
      EXPECT_EQ(bottom, 0);
      EXPECT_EQ(top, h - 1);
    }
    const long warps = set.GetVoxelSurfaceObject()->GetWarpCount();
    HRESULT hr = E_FAIL;
    EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, w, h, &hr, nullptr, false), p);
    EXPECT_EQ(set.GetVoxelSurfaceObject()->GetWarpCount(), warps) << "the second repaint reuses the picture";
  }
}

TEST_F(VoxelSurfaceFrameTest, TwoThreadsPresentingOneObjectEachGetTheirWholePicture) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(28, 24, 20, {PhantomChannel{}}));
  CRenderPropertyData settings;
  SurfaceSettings(settings, 1);
  settings.SetBackgroundColor(0xFFFFFF);
  CSoftwareRendererSet reference;
  // Both expected pictures come from a set of their own, used by one thread only.
  const std::vector<uint32_t> small = RenderPicture(reference, phantom.Image(), settings, 30, 24);
  const std::vector<uint32_t> large = RenderPicture(reference, phantom.Image(), settings, 70, 50);
  ASSERT_NE(SurfacePixels(large, 0xFFFFFF), 0);
  CSoftwareRendererSet set;
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  ThreadActor other;
  // The threads present one object at different sizes, so a picture composed for one never fits
  // the other and each present may find the other's behind it. Neither thread renders again.
  auto presenting = other.Start([&] {
    int wrong = 0;
    for (int i = 0; i < 30; ++i)
      wrong += RenderPicture(set, phantom.Image(), settings, 70, 50, nullptr, nullptr, false) != large;
    return wrong;
  });
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, 30, 24, nullptr, nullptr, false), small);
  // Waiting for the result also keeps the locals captured by reference alive until the other
  // thread has finished with them.
  EXPECT_EQ(presenting.get(), 0);
}

// The plain object whose shading stage fails once on demand.
class FailingShade : public CVoxelSurfaceRenderer {
 public:
  // Works once: the flag is cleared when it is used, so the composition after the failed one goes
  // through.
  bool failNext = false;
  // On demand it overwrites the first row of four-byte pixels and fails; otherwise the call goes
  // on to the plain variant unchanged. The damaged row would be visible if the surface were
  // reused.
  HRESULT ShadeSurface(CDibSurface* surface, CMultiDimArray* zBuffer, const CMultiDimArray& depth,
                       const CMultiDimArray& flags, DWORD background, const CDynArray<DWORD>& table,
                       const CMatrix4& matrix) override {
    if (failNext) {
      failNext = false;
      // Half a picture: the stage has written before it fails.
      std::memset(surface->GetBits(), 0x7F, static_cast<size_t>(surface->GetWidth()) * 4);
      return RecordOutOfMemory();
    }
    return CVoxelSurfaceRenderer::ShadeSurface(surface, zBuffer, depth, flags, background, table, matrix);
  }
};

TEST_F(VoxelSurfaceFrameTest, AFailedCompositionIsNeverReusedByTheNextPresent) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(30, 26, 20, {PhantomChannel{}}));
  CRenderPropertyData settings;
  SurfaceSettings(settings, 1);
  FailingShade object;
  ASSERT_EQ(object.Render(phantom.Image(), nullptr, &settings), S_OK);
  CDibSurface target;
  ASSERT_EQ(target.Resize(50, 40), S_OK);
  const RECT area{0, 0, 50, 40};
  auto picture = [&] {
    const uint32_t* bits = static_cast<const uint32_t*>(target.GetBits());
    return std::vector<uint32_t>(bits, bits + 50 * 40);
  };
  ASSERT_EQ(object.Present(target.GetDC(), area, &settings), S_OK);
  // GDI may batch its drawing calls, so they are flushed before the surface's bits are read
  // directly.
  GdiFlush();
  const std::vector<uint32_t> good = picture();
  const long warps = object.GetWarpCount();
  // Differs from the first settings only in the shininess, which is enough to make the present
  // compose again and so reach the failing stage.
  CRenderPropertyData other;
  SurfaceSettings(other, 1);
  other.SetShininess(0, 4.0);
  object.failNext = true;
  EXPECT_EQ(object.Present(target.GetDC(), area, &other), E_OUTOFMEMORY);
  // Clears the error that the failing stage recorded, so that it does not carry over into the next
  // present.
  ClearRecordedError();
  ASSERT_EQ(object.Present(target.GetDC(), area, &settings), S_OK);
  GdiFlush();
  // The settings equal those of the last good picture, but its surface has been overwritten since,
  // so matching settings alone must not count as reusable. One more than before the failure also
  // means that the failed composition was not counted.
  EXPECT_EQ(object.GetWarpCount(), warps + 1) << "composed again";
  EXPECT_EQ(picture(), good);
}

}  // namespace voxel_surface_frame
}  // namespace
