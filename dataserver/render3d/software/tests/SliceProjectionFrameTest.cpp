// Frames of modes 3 and 5 through the renderer set on phantom recordings,
// against direct projections and the reference ray caster.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <algorithm>
#include <cmath>

#include "dataserver/render3d/software/SliceRenderer.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/software/tests/HostFailureSupport.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/ReferenceRayCaster.h"

namespace {

using namespace yrel::testing;

// Renders synthetic volumes through CSoftwareRendererSet in modes 3 and 5 and compares the results
// with values computed from the voxels, with a reference ray caster or with each other. Rotate
// sets the view, ViewOf and ChannelsOf copy the same settings for the ray caster, and Compare
// reduces two pictures to two error figures. Where a test picks a processor,
// ForceProcessorFeatures runs before the renderer set is created. Further tests cover an aborted
// frame, an image source that stops answering, and equal images for different worker counts.
class SliceProjectionFrameTest : public FrameTest {
 protected:
  // Replaces the whole transformation: a fresh matrix is turned about y, then about x, in degrees,
  // so nothing of an earlier view remains.
  static void Rotate(CRenderPropertyData& s, double aboutY, double aboutX) {
    CMatrix4 m;
    m.RotateDegrees(aboutY, 0, 1, 0);
    m.RotateDegrees(aboutX, 1, 0, 0);
    s.SetTransformation(m);
  }
  // Takes a snapshot for the ray caster, so it must be called after the last change to the
  // settings. Of the matrix, just the 3 x 3 rotation part is copied.
  static RayView ViewOf(const CRenderPropertyData& s) {
    RayView view;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) view.rotation[r][c] = s.Transformation().GetElement(r, c);
    view.zoom = s.GetProjectionZoom();
    view.brightness = s.GetBrightness();
    view.background = s.GetBackgroundColor();
    return view;
  }
  // Covers channels 0 to count - 1 without looking at whether they are enabled, so the caller's
  // count must fit the channels in use.
  static std::vector<RayChannel> ChannelsOf(const CRenderPropertyData& s, int count) {
    std::vector<RayChannel> out(count);
    for (int c = 0; c < count; ++c) {
      out[c].colour = s.GetChannelColor(c);
      out[c].offset = s.GetTransparencyOffset(c);
      out[c].ascent = s.GetTransparencyAscent(c);
      out[c].maximum = s.GetTransparencyMaximum(c);
      out[c].lower = s.GetLowerThreshold(c);
      out[c].upper = s.GetUpperThreshold(c);
    }
    return out;
  }
  // Mean and 99th percentile of the per-byte differences.
  static void Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, double& mean, int& p99) {
    // The length of a drives the loop, so b must be at least as long. Neither may be empty, since
    // the number of differences is a divisor below and d would have no element to pick.
    std::vector<int> d;
    for (size_t i = 0; i < a.size(); ++i)
      for (int k = 0; k < 3; ++k) d.push_back(std::abs(Byte(a[i], k) - Byte(b[i], k)));
    std::sort(d.begin(), d.end());
    double sum = 0;
    for (int x : d) sum += x;
    mean = sum / d.size();
    // The percentile bounds local errors without letting a few extreme pixels decide. For 64 x 64
    // pixels there are 12288 differences, and the index is 12288 x 99 / 100 = 12165.
    p99 = d[d.size() * 99 / 100];
  }
};

TEST_F(SliceProjectionFrameTest, AnAxisAlignedMaximumProjectionKeepsTheLargestInThresholdSampleOfEachRay) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(20, 12, 10, {PhantomChannel{PhantomChannel::Noise}}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 5, 1);
  // On the byte scale the limits are 0.2 x 255 = 51 and 0.8 x 255 = 204, both inclusive in the
  // check below.
  settings.SetLowerThreshold(0, 0.2);
  settings.SetUpperThreshold(0, 0.8);
  for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily6, ForcedProcessor::MmxFamily15}) {
    SCOPED_TRACE(static_cast<int>(processor));
    ForceProcessorFeatures(processor);
    CSoftwareRendererSet set;
    ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
    const CSliceRenderer* object = set.GetMaximumProjectionObject();
    EXPECT_EQ(object->GetPrincipalAxis(), 0);
    const CMultiDimArray& image = object->GetImage();
    auto** rows = static_cast<DWORD**>(image.GetAccessRoot());
    // The intermediate image has a margin of one pixel and its rows run
    // against the image's (row r shows line 12 - r); the plain object reads
    // sample k + 1 of a byte row for pixel k.
    ASSERT_EQ(image.GetDimension(0), 14);
    ASSERT_EQ(image.GetDimension(1), 22);
    const int shift = object->GetVariant() ? 0 : 1;
    for (int r = 1; r < 12; ++r)
      for (int c = 1; c < 20; ++c) {
        int expected = 0;
        for (int z = 0; z < 10; ++z) {
          const int v = phantom.Value(0, c - 1 + shift, 12 - r, z);
          // Samples outside the limits are skipped, not clamped: a ray with 40, 120 and 230 gives
          // 120, and a ray with no sample in range gives 0.
          if (v >= 51 && v <= 204) expected = std::max(expected, v);
        }
        // The top byte holds 255 minus the maximum, so a maximum of 204 is stored as 51 and an
        // empty ray as 255.
        ASSERT_EQ(255 - static_cast<int>(rows[r][c] >> 24), expected) << c << "," << r;
      }
  }
}

TEST_F(SliceProjectionFrameTest, WithoutARenderedChannelOnlyTheBackgroundShows) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(12, 12, 8, {PhantomChannel{}}));
  for (int mode : {3, 5})
    for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily6}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " processor " << static_cast<int>(processor));
      ForceProcessorFeatures(processor);
      CRenderPropertyData settings;
      PhantomSettings(settings, mode, 1);
      settings.SetChannelEnabled(0, 0);
      // A COLORREF keeps red in its low byte, while the picture's pixels keep blue there, so this
      // colour is expected below as 0x604020.
      settings.SetBackgroundColor(0x204060);
      CSoftwareRendererSet set;
      const std::vector<uint32_t> picture = RenderPicture(set, phantom.Image(), settings, 20, 20);
      ASSERT_FALSE(picture.empty());
      for (uint32_t p : picture)
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(Byte(p, k), Byte(0x00604020u, k), 2);
    }
}

TEST_F(SliceProjectionFrameTest, ThresholdsThatExcludeEverySampleLeaveTheBackground) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 16, 8, {PhantomChannel{}}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 5, 1);
  settings.SetBackgroundColor(0x204060);
  // The lower limit lies above the upper one, so no sample can satisfy both and nothing is
  // projected.
  settings.SetLowerThreshold(0, 0.9);
  settings.SetUpperThreshold(0, 0.5);
  for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily6}) {
    ForceProcessorFeatures(processor);
    CSoftwareRendererSet set;
    const std::vector<uint32_t> picture = RenderPicture(set, phantom.Image(), settings, 30, 30);
    // The tolerance of 2 has room for both losses: for a byte of 0x60 = 96, 255 x 96 >> 8 gives
    // 95, and another truncation can take it to 94.
    ASSERT_FALSE(picture.empty());
    // Inside the intermediate image the background is mixed as 255 x bg >> 8,
    // and the packed warp truncates once more.
    for (uint32_t p : picture)
      for (int k = 0; k < 3; ++k) ASSERT_NEAR(Byte(p, k), Byte(0x00604020u, k), 2);
  }
}

TEST_F(SliceProjectionFrameTest, SimdTransparencyAgreesWithThePlainPassOnASmoothPhantom) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.soft = 6;
  ASSERT_TRUE(phantom.Build(40, 40, 40, {ball}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 3, 1);
  settings.SetTransparencyAscent(0, 0.1);
  settings.SetBackgroundColor(0x303030);
  Rotate(settings, 25, 15);
  // Index 0 holds the plain pass and index 1 the SIMD pass, following the order of the loop.
  std::vector<uint32_t> pictures[2];
  int i = 0;
  for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily6}) {
    ForceProcessorFeatures(processor);
    CSoftwareRendererSet set;
    pictures[i++] = RenderPicture(set, phantom.Image(), settings, 64, 64);
    ASSERT_FALSE(pictures[i - 1].empty());
  }
  double mean = 0;
  int p99 = 0;
  Compare(pictures[0], pictures[1], mean, p99);
  // Two fixed-point models of one ramp (7/15-bit against Q10 opacity).
  EXPECT_LE(mean, 2.0);
  EXPECT_LE(p99, 16);
}

// The angles are in degrees, in the order Rotate takes them. The limits are differences in levels
// of a colour byte, as Compare returns them.
struct ReferenceCase {
  const char* name;
  int mode;
  ForcedProcessor processor;
  double aboutY, aboutX;
  double meanLimit;
  int p99Limit;
};

TEST_F(SliceProjectionFrameTest, PicturesAgreeWithTheReferenceRayCaster) {
  const ReferenceCase cases[] = {
      {"transparency, plain, front", 3, ForcedProcessor::NoMmx, 0, 0, 3.0, 12},
      {"transparency, plain, turned", 3, ForcedProcessor::NoMmx, 30, 20, 3.0, 16},
      {"transparency, SIMD, turned", 3, ForcedProcessor::MmxFamily6, 30, 20, 3.0, 16},
      {"transparency, SIMD, side", 3, ForcedProcessor::MmxFamily15, 80, 0, 3.0, 16},
      // The plain object takes byte samples from column k + 1: edges move by a voxel.
      {"maximum, plain, turned", 5, ForcedProcessor::NoMmx, 30, 20, 3.0, 28},
      {"maximum, SIMD, turned", 5, ForcedProcessor::MmxFamily6, 30, 20, 3.0, 16},
      {"maximum, SIMD, from below", 5, ForcedProcessor::MmxFamily6, 10, 75, 3.0, 16},
  };
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.soft = 5;
  ball.radius = 0.3;
  ASSERT_TRUE(phantom.Build(36, 30, 24, {ball}));
  const RayVolume volume = RayVolume::From(phantom);
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ForceProcessorFeatures(c.processor);
    CRenderPropertyData settings;
    PhantomSettings(settings, c.mode, 1);
    settings.SetTransparencyAscent(0, 0.15);
    settings.SetBackgroundColor(0x402010);
    Rotate(settings, c.aboutY, c.aboutX);
    CSoftwareRendererSet set;
    const std::vector<uint32_t> picture = RenderPicture(set, phantom.Image(), settings, 72, 60);
    ASSERT_FALSE(picture.empty());
    // Compare walks both pictures index by index, so the cast must use the same 72 x 60 pixels as
    // the rendering above.
    const std::vector<uint32_t> reference = ReferenceRayCaster::Cast(
        volume, ChannelsOf(settings, 1), ViewOf(settings), 72, 60,
        c.mode == 3 ? ReferenceRayCaster::Transparency : ReferenceRayCaster::Maximum);
    double mean = 0;
    int p99 = 0;
    Compare(picture, reference, mean, p99);
    EXPECT_LE(mean, c.meanLimit);
    EXPECT_LE(p99, c.p99Limit);
  }
}

TEST_F(SliceProjectionFrameTest, AnAbortedFrameLeavesThePreviousPicture) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 16, 12, {PhantomChannel{}}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 5, 1);
  CSoftwareRendererSet set;
  const std::vector<uint32_t> first = RenderPicture(set, phantom.Image(), settings, 30, 30);
  auto* progress = MakeRecordingProgress();
  // The 12 sections make 2 bands and the 15 line pairs 3 groups, 6 tiles in all, so stopping after
  // 3 steps ends the frame halfway.
  progress->abortAfter = 3;
  // Another colour makes pixels of the aborted frame recognisable, should they reach the stored
  // picture.
  settings.SetChannelColor(0, 0x00FF00);
  EXPECT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), E_ABORT);
  EXPECT_EQ(progress->steps.load(), 3);
  progress->Release();
  settings.SetChannelColor(0, 0xFFFFFF);
  EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, 30, 30, nullptr, nullptr, false), first);
}

TEST_F(SliceProjectionFrameTest, AHostThatStopsAnsweringFailsTheFrameWithItsPictureStored) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 16, 12, {PhantomChannel{}}));
  IImageDataProvider* provider = nullptr;
  // QueryInterface adds a reference, which the test gives back as soon as the wrapper has been
  // built around the provider.
  ASSERT_EQ(phantom.Image()->QueryInterface(IID_PPV_ARGS(&provider)), S_OK);
  auto* host = new ForeignImageProvider(provider);
  provider->Release();
  host->failure = E_ACCESSDENIED;
  for (int mode : {3, 5}) {
    SCOPED_TRACE(mode);
    // The wrapper is shared by both modes, so it is put back to answering before the next one
    // starts.
    host->failing = nullptr;
    CRenderPropertyData settings;
    PhantomSettings(settings, mode, 1);
    Rotate(settings, 20, 10);
    // The expected picture is made from the phantom directly and by a separate renderer set, so
    // the failing host has no part in it.
    CSoftwareRendererSet reference;
    const std::vector<uint32_t> expected = RenderPicture(reference, phantom.Image(), settings, 30, 30);
    ASSERT_FALSE(expected.empty());
    ExpectTheFrameFailsWithTheHostsCodeAndItsPictureStored(host, settings, expected, 30, 30);
  }
  // A count of zero shows that no renderer still holds the host after its frames.
  EXPECT_EQ(host->Release(), 0u);
}

}  // namespace

namespace {

using namespace yrel::testing;

class SliceProjectionBandsTest : public FrameTest {};

// The image made with one worker is the baseline, and those of 2, 3, 5 and 64 workers must equal
// it bit for bit. This holds only as long as the way tiles are shared out has no influence on a
// pixel.
TEST_F(SliceProjectionBandsTest, EveryWorkerCountGivesTheSamePictureOnEveryObject) {
  VolumePhantom phantom;
  PhantomChannel ball, noise{PhantomChannel::Noise};
  ball.bits = 12, ball.soft = 4;
  noise.level = 0.5;
  ASSERT_TRUE(phantom.Build(26, 22, 18, {ball, noise}));
  // Views whose principal axes are z, y and x: turns about one axis, then a
  // smaller one about another.
  struct View {
    int axis;
    double first, second;
    int firstAxis;  // 0: about y first, 1: about x first
  };
  // A turn of 75 degrees about x brings y close to the view direction, and one about y brings x
  // there, while 35 degrees leaves z the nearest. The second turn is small enough to keep that
  // axis.
  const View views[] = {{0, 35, -20, 0}, {1, 75, 15, 1}, {2, 75, 15, 0}};
  for (const View& view : views)
  for (int mode : {3, 5})
    for (int channels : {1, 2})
      for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily6}) {
        SCOPED_TRACE(testing::Message() << "axis " << view.axis << ", mode " << mode << ", " << channels
                                        << " channel(s), processor " << static_cast<int>(processor));
        ForceProcessorFeatures(processor);
        CRenderPropertyData settings;
        PhantomSettings(settings, mode, 2);
        settings.SetTransparencyAscent(0, 0.3);
        settings.SetLowerThreshold(1, 0.3);
        // The second channel is switched off in the settings alone; the phantom keeps both, so the
        // one-channel runs read the same volume.
        if (channels == 1) settings.SetChannelEnabled(1, 0);
        CMatrix4 m;
        if (view.firstAxis == 0) {
          m.RotateDegrees(view.first, 0, 1, 0);
          m.RotateDegrees(view.second, 1, 0, 0);
        } else {
          m.RotateDegrees(view.first, 1, 0, 0);
          m.RotateDegrees(view.second, 0, 1, 0);
        }
        settings.SetTransformation(m);
        std::vector<DWORD> first;
        // 64 is more than the number of tiles in any of the views, so the case of workers without
        // a tile is covered too.
        for (int workers : {1, 2, 3, 5, 64}) {
          CSoftwareRendererSet set;
          set.SetWorkerCount(workers);
          auto* progress = MakeRecordingProgress();
          ASSERT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), S_OK) << workers;
          const CSliceRenderer* object = mode == 3 ? set.GetTransparencyObject() : set.GetMaximumProjectionObject();
          // One step per tile: 6 sections by 6 steps, or 32 columns by 6 steps.
          const int axis = object->GetPrincipalAxis();
          EXPECT_EQ(axis, view.axis);
          // The volume is 26 x 22 x 18. Axis 0 has 18 sections in 3 bands and 21 pairs in 4
          // groups; axis 1 has 22 sections in 4 bands and 17 pairs in 3 groups; axis 2 fits its 26
          // columns in one block, with 17 pairs in 3 groups.
          const int tiles = axis == 0 ? 3 * 4 : axis == 1 ? 4 * 3 : 1 * 3;
          EXPECT_EQ(progress->steps.load(), tiles) << workers;
          progress->Release();
          const DWORD* p = static_cast<const DWORD*>(object->GetImage().GetData());
          if (first.empty()) {
            // The pixels are copied because p points into an image owned by this pass's renderer
            // set, which is destroyed before the next count is tried.
            first.assign(p, p + object->GetImage().GetElementCount());
            continue;
          }
          // As many pixels are read from p as the baseline has, which relies on the same view and
          // volume giving an image of the same size.
          EXPECT_TRUE(std::equal(first.begin(), first.end(), p)) << workers;
        }
      }
}

}  // namespace
