// Frames of modes 0 and 1 through the renderer set on phantom recordings.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <cstdio>
#include <thread>

#include "dataserver/render3d/software/ShadowProjectionRendererBase.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/ThreadActor.h"

namespace {

using namespace yrel::testing;

// Renders phantoms in modes 0 and 1 and checks the stored colour and shadow images, the pictures
// presented from them and the behaviour under aborts and several threads. Render replaces the
// stored images when it completes; Present warps them into a surface that it keeps until the
// image, the settings or the size call for a new one. Tests therefore render first, and copy
// stored pixels before rendering again if they need to compare them. Plain and SIMD forms are
// compared within a tolerance, while repeated runs and different worker counts of one form must
// match exactly.
class ShadowProjectionFrameTest : public FrameTest {
 protected:
  // Column centroids of the opaque pixels and of the shadow on the empty
  // background, over the whole stored image.
  static void Centroids(const CShadowProjectionRendererBase* o, double& object, double& shadow) {
    const CMultiDimArray& colour = o->GetColourImage();
    const CMultiDimArray& light = o->GetShadowImage();
    double so = 0, no = 0, ss = 0, ns = 0;
    // The access root is a table of row pointers, which is why pixels are addressed as c[r][x].
    auto** c = static_cast<DWORD**>(colour.GetAccessRoot());
    auto** s = static_cast<BYTE**>(light.GetAccessRoot());
    for (int r = 0; r < colour.GetDimension(0); ++r)
      for (int x = 0; x < colour.GetDimension(1); ++x) {
        // The top byte is the transmittance on a scale where 128 lets everything through and 0
        // nothing. Below 64, less than half passes, and the pixel counts as part of the object.
        const int t = static_cast<int>(c[r][x] >> 24);
        if (t < 64) so += x, no += 1;
        // A value of exactly 128 means that nothing covers the pixel, so a shadow value below 96,
        // three quarters of full light, is shadow cast on the background and not on the object.
        if (t == 128 && s[r][x] < 96) ss += x, ns += 1;
      }
    // With no matching pixels the result is -1, which the callers' checks for a value above 0 turn
    // into a failure.
    object = no ? so / no : -1;
    shadow = ns ? ss / ns : -1;
  }
};

TEST_F(ShadowProjectionFrameTest, TheBackViewMirrorsTheFrontViewWithTheShadowOnTheSameSide) {
  for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily5}) {
    SCOPED_TRACE(static_cast<int>(processor));
    ForceProcessorFeatures(processor);
    VolumePhantom phantom;
    PhantomChannel ball;
    // The ball sits off centre because a centred one would look the same from both sides and hide
    // a missing mirror.
    ball.cx = 0.3, ball.radius = 0.25;
    ASSERT_TRUE(phantom.Build(40, 20, 16, {ball}));
    CSoftwareRendererSet set;
    CRenderPropertyData settings;
    PhantomSettings(settings, 0, 1);
    ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
    double front, frontShadow, back, backShadow;
    // Both modes share one object and its images, so the front view has to be measured before the
    // back view is rendered.
    Centroids(set.GetShadowProjectionObject(), front, frontShadow);
    settings.SetRenderMode(1);
    ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
    Centroids(set.GetShadowProjectionObject(), back, backShadow);
    ASSERT_GT(front, 0);
    // The volume covers columns 0 to 39, so a front centroid at column 12 has to return at 39 - 12
    // = 27.
    EXPECT_NEAR(back, 39 - front, 0.5);
    ASSERT_GT(frontShadow, 0);
    ASSERT_GT(backShadow, 0);
    EXPECT_GT(frontShadow, front);
    // The shadow lies at higher columns than the ball in both views: the object is mirrored but
    // the direction of the light is not.
    EXPECT_GT(backShadow, back);
  }
}

TEST_F(ShadowProjectionFrameTest, WithoutChannelsTheImageIsTransparentAndUnshadowed) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(10, 6, 5, {PhantomChannel{}, PhantomChannel{PhantomChannel::Noise}}));
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  PhantomSettings(settings, 0, 2);
  settings.SetChannelEnabled(0, 0);
  settings.SetChannelEnabled(1, 0);
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  const CMultiDimArray& colour = set.GetShadowProjectionObject()->GetColourImage();
  const CMultiDimArray& shadow = set.GetShadowProjectionObject()->GetShadowImage();
  ASSERT_EQ(colour.GetDimension(0), 6);
  // The image is wider than the volume by its depth, 10 + 5 columns, while its 6 rows are the
  // volume's own.
  ASSERT_EQ(colour.GetDimension(1), 15);
  for (size_t i = 0; i < colour.GetElementCount(); ++i) {
    // Full transmittance, 256 halved to 128, fills the top byte and the colour bytes stay 0. The
    // shadow image holds the same halved 256.
    EXPECT_EQ(static_cast<const DWORD*>(colour.GetData())[i], 0x80000000u);
    EXPECT_EQ(static_cast<const BYTE*>(shadow.GetData())[i], 128);
  }
}

TEST_F(ShadowProjectionFrameTest, PlainAndSimdImagesAgreeWithinAFewUnitsAndRepeatExactly) {
  VolumePhantom phantom;
  PhantomChannel ball, noise{PhantomChannel::Noise};
  ball.bits = 12;
  noise.level = 0.4;
  ASSERT_TRUE(phantom.Build(48, 24, 24, {ball, noise}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 0, 2);
  settings.SetTransparencyAscent(0, 0.3);
  settings.SetTransparencyAscent(1, 0.2);
  settings.SetChannelColor(1, 0x00FF00);
  settings.SetRoughness(0.5);
  std::vector<DWORD> images[2];
  int index = 0;
  for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily5}) {
    ForceProcessorFeatures(processor);
    CSoftwareRendererSet set;
    ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
    const CMultiDimArray& colour = set.GetShadowProjectionObject()->GetColourImage();
    const DWORD* p = static_cast<const DWORD*>(colour.GetData());
    // The pixels are copied because the next Render writes the stored image anew.
    images[index].assign(p, p + colour.GetElementCount());
    ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
    const DWORD* again = static_cast<const DWORD*>(set.GetShadowProjectionObject()->GetColourImage().GetData());
    // An exact match shows that nothing accumulated by the first pass leaks into the second.
    EXPECT_TRUE(std::equal(images[index].begin(), images[index].end(), again));
    ++index;
  }
  ASSERT_EQ(images[0].size(), images[1].size());
  int largest = 0, differing = 0;
  double total = 0;
  for (size_t i = 0; i < images[0].size(); ++i)
    for (int k = 0; k < 4; ++k) {
      // All four bytes are compared, so the transmittance has to agree along with the colours.
      const int d = std::abs(Byte(images[0][i], k) - Byte(images[1][i], k));
      largest = std::max(largest, d);
      differing += d > 0;
      total += d;
    }
  // Each slice's contributions differ by under two units between the two
  // forms (they truncate the shade at different places): at most 2 per slice.
  EXPECT_LE(largest, 2 * 24);
  EXPECT_LE(total / (images[0].size() * 4.0), 6.0);
  // Identical images would suggest that both passes ran the same form, which would make the
  // tolerance checks above meaningless.
  EXPECT_GT(differing, 0);
}

TEST_F(ShadowProjectionFrameTest, AnAbortReportsTheRowsBeforeItAndThePreviousImageStillPresents) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 12, 8, {PhantomChannel{}}));
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  PhantomSettings(settings, 0, 1);
  const std::vector<uint32_t> first = RenderPicture(set, phantom.Image(), settings, 40, 30);
  ASSERT_FALSE(first.empty());
  auto* progress = MakeRecordingProgress();
  ASSERT_NE(progress, nullptr);
  progress->abortAfter = 2;
  progress->put_Total(1.0);
  // The aborted render gets another colour, so any of its rows reaching the stored image would
  // change the picture compared at the end.
  settings.SetChannelColor(0, 0x0000FF);
  EXPECT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), E_ABORT);
  EXPECT_EQ(GetRecordedError(), E_ABORT);
  EXPECT_EQ(progress->steps.load(), 2);
  double position = 0;
  progress->get_Position(&position);
  // Each of the 12 rows advances the position by a twelfth of the total, so two finished rows
  // leave it at 2/12.
  EXPECT_NEAR(position, 2.0 / 12, 1e-12);
  progress->Release();
  settings.SetChannelColor(0, 0xFFFFFF);
  HRESULT hr = E_FAIL;
  // The final false presents what is stored without rendering, so this picture comes from the
  // image made before the abort.
  EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, 40, 30, &hr, nullptr, false), first);
  EXPECT_EQ(hr, S_OK);
}

TEST_F(ShadowProjectionFrameTest, PresentReusesItsSurfaceUntilSomethingItDrawsChanges) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 12, 8, {PhantomChannel{}}));
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  PhantomSettings(settings, 0, 1);
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  CShadowProjectionRendererBase* object = set.GetShadowProjectionObject();
  CDibSurface target;
  ASSERT_EQ(target.Resize(60, 50), S_OK);
  const RECT area{0, 0, 60, 50};
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), 1);
  // With image, settings and size unchanged, the kept surface is copied again and the warp count
  // stays at 1.
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), 1);
  // Brightness is applied while presenting, so changing it needs a new warp but no new Render.
  settings.SetBrightness(1.5);
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), 2);
  // The settings are the same as before, yet a new Render alone must make the kept surface out of
  // date.
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), 3);
  // An empty rectangle draws nothing; a one-pixel-high one still presents.
  EXPECT_EQ(set.Present(target.GetDC(), RECT{5, 5, 5, 20}, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), 3);
  EXPECT_EQ(set.Present(target.GetDC(), RECT{0, 0, 60, 1}, &settings), S_OK);
  settings.SetProjectionZoom(0.0);
  // A zoom of zero is refused as an argument error even though an image and a surface exist.
  EXPECT_EQ(set.Present(target.GetDC(), area, &settings), E_INVALIDARG);
}

TEST_F(ShadowProjectionFrameTest, TwoThreadsPresentingOneObjectEachGetTheirWholePicture) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(24, 16, 12, {PhantomChannel{}}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 0, 1);
  // The expected pictures come from a separate set used by this thread alone, so no sharing can
  // affect them.
  CSoftwareRendererSet reference;
  const std::vector<uint32_t> small = RenderPicture(reference, phantom.Image(), settings, 30, 24);
  const std::vector<uint32_t> large = RenderPicture(reference, phantom.Image(), settings, 70, 50);
  CSoftwareRendererSet set;
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  ThreadActor other;
  // Mismatches are counted and returned because a fatal gtest assertion can't be used in a
  // function that returns a value.
  auto presenting = other.Start([&] {
    int wrong = 0;
    for (int i = 0; i < 40; ++i)
      wrong += RenderPicture(set, phantom.Image(), settings, 70, 50, nullptr, nullptr, false) != large;
    return wrong;
  });
  // The two threads ask for different sizes, so each keeps making the other's surface unsuitable.
  // A picture drawn from the wrong surface would differ from its reference.
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, 30, 24, nullptr, nullptr, false), small);
  // Waiting for the result also keeps the set and the reference picture, both captured by
  // reference, alive until the other loop has ended.
  EXPECT_EQ(presenting.get(), 0);
}

TEST_F(ShadowProjectionFrameTest, PresentingWhileAnotherThreadRendersShowsOnlyWholeImages) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(24, 16, 12, {PhantomChannel{}}));
  CRenderPropertyData red, blue;
  PhantomSettings(red, 0, 1);
  PhantomSettings(blue, 0, 1);
  red.SetChannelColor(0, 0x0000FF);
  blue.SetChannelColor(0, 0xFF0000);
  CSoftwareRendererSet reference;
  const std::vector<uint32_t> redPicture = RenderPicture(reference, phantom.Image(), red, 50, 40);
  const std::vector<uint32_t> bluePicture = RenderPicture(reference, phantom.Image(), blue, 50, 40);
  ASSERT_NE(redPicture, bluePicture);
  CSoftwareRendererSet set;
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &red), S_OK);
  ThreadActor renderer;
  std::atomic<bool> done{false};
  auto rendering = renderer.Start([&] {
    HRESULT hr = S_OK;
    // The stored image starts out red, so beginning with blue makes each successful render change
    // the colour. A picture mixing two renders would match neither reference.
    for (int i = 0; i < 12 && hr >= 0; ++i) hr = set.Render(phantom.Image(), nullptr, nullptr, i % 2 ? &red : &blue);
    // This is set after a failed render as well, so the presenting loop below can't wait forever.
    done = true;
    return hr;
  });
  int presents = 0;
  // At least three presents run even if the renderer finishes before the loop begins.
  while (!done || presents < 3) {
    HRESULT hr = E_FAIL;
    const std::vector<uint32_t> shown = RenderPicture(set, phantom.Image(), red, 50, 40, &hr, nullptr, false);
    ASSERT_EQ(hr, S_OK);
    // Present draws with red's settings; the stored image is either colour.
    EXPECT_TRUE(shown == redPicture || shown == bluePicture);
    ++presents;
  }
  EXPECT_EQ(rendering.get(), S_OK);
}

}  // namespace

namespace {

using namespace yrel::testing;

// Groups the tests that split the image rows among several workers.
class ShadowProjectionBandsTest : public FrameTest {};

TEST_F(ShadowProjectionBandsTest, EveryWorkerCountGivesTheSameImagesAndReportsEveryRow) {
  VolumePhantom phantom;
  PhantomChannel ball, noise{PhantomChannel::Noise};
  ball.cx = 0.4;
  noise.level = 0.3, noise.bits = 12;
  ASSERT_TRUE(phantom.Build(30, 23, 14, {ball, noise}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 1, 2);
  settings.SetRoughness(0.4);
  settings.SetTransparencyAscent(1, 0.3);
  for (ForcedProcessor processor : {ForcedProcessor::NoMmx, ForcedProcessor::MmxFamily5}) {
    SCOPED_TRACE(static_cast<int>(processor));
    ForceProcessorFeatures(processor);
    // These are declared per processor, so the worker counts of one form are compared with each
    // other and never with the other form, whose rounding differs.
    std::vector<DWORD> first;
    std::vector<BYTE> firstShadow;
    // With 23 rows, the counts from 2 to 7 split them unevenly, 23 leaves one row per worker, and
    // 40 exceeds the number of rows.
    for (int workers : {1, 2, 3, 4, 7, 23, 40}) {
      SCOPED_TRACE(workers);
      CSoftwareRendererSet set;
      set.SetWorkerCount(workers);
      auto* progress = MakeRecordingProgress();
      progress->put_Total(1.0);
      ASSERT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), S_OK);
      double position = 0;
      progress->get_Position(&position);
      // The rows of all bands have to add up to the whole total. The tolerance allows for rounding
      // when many fractions are summed.
      EXPECT_NEAR(position, 1.0, 1e-9);
      if (workers == 1) { EXPECT_EQ(progress->steps.load(), 23); }
      progress->Release();
      const CMultiDimArray& colour = set.GetShadowProjectionObject()->GetColourImage();
      const CMultiDimArray& shadow = set.GetShadowProjectionObject()->GetShadowImage();
      const DWORD* c = static_cast<const DWORD*>(colour.GetData());
      const BYTE* s = static_cast<const BYTE*>(shadow.GetData());
      // The single worker comes first and supplies the reference for all later counts.
      if (first.empty()) {
        first.assign(c, c + colour.GetElementCount());
        firstShadow.assign(s, s + shadow.GetElementCount());
        continue;
      }
      EXPECT_TRUE(std::equal(first.begin(), first.end(), c));
      EXPECT_TRUE(std::equal(firstShadow.begin(), firstShadow.end(), s));
    }
  }
}

TEST_F(ShadowProjectionBandsTest, AnAbortStopsEveryBandAndKeepsThePreviousImage) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(20, 40, 10, {PhantomChannel{}}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 0, 1);
  CSoftwareRendererSet set;
  set.SetWorkerCount(4);
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  const CMultiDimArray& colour = set.GetShadowProjectionObject()->GetColourImage();
  // A copy is needed because the reference alone would show whatever the object stores after the
  // abort.
  const std::vector<DWORD> before(static_cast<const DWORD*>(colour.GetData()),
                                  static_cast<const DWORD*>(colour.GetData()) + colour.GetElementCount());
  auto* progress = MakeRecordingProgress();
  // One reported step triggers the abort while four bands share the 40 rows, so the bands that
  // didn't report it have to stop too.
  progress->abortAfter = 1;
  settings.SetChannelColor(0, 0x0000FF);
  EXPECT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), E_ABORT);
  EXPECT_EQ(GetRecordedError(), E_ABORT);
  progress->Release();
  const CMultiDimArray& after = set.GetShadowProjectionObject()->GetColourImage();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), static_cast<const DWORD*>(after.GetData())));
}

}  // namespace
