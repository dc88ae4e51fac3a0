// Frames of mode 2 through the renderer set on phantom recordings: plain
// against SIMD, against the reference ray caster, the shadow on the walls for
// every light octant, and the present pass.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dataserver/render3d/software/ShadowRendererBase.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/software/tests/HostFailureSupport.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/ReferenceRayCaster.h"
#include "dataserver/render3d/testing/ThreadActor.h"

namespace {
namespace shadow_render_frame {

using namespace yrel::testing;

// An angle in degrees about the axis (x, y, z). The entries that turn nothing, {0, 0, 0, 1}, still
// name the z axis, so no table row hands the matrix a zero axis.
struct Turn {
  double degrees, x, y, z;
};

// Turn a goes into the fresh matrix first and b second. Rotations about different axes do not
// commute, so exchanging the two turns of a table row gives another view and can change the
// principal axis expected for it.
CMatrix4 Rotation(const Turn& a, const Turn& b) {
  CMatrix4 m;
  m.RotateDegrees(a.degrees, a.x, a.y, a.z);
  m.RotateDegrees(b.degrees, b.x, b.y, b.z);
  return m;
}

// Gives each channel the same transparency curve at zoom 1, the common ground of the tests here.
// Call it before a test's own settings, because it overwrites ascent, offset and zoom. The ascent
// of 0.6 is repeated by hand for the reference ray caster, so the two values have to change
// together.
void ShadowSettings(CRenderPropertyData& s, int channels) {
  PhantomSettings(s, 2, channels);
  for (int c = 0; c < channels; ++c) {
    s.SetTransparencyAscent(c, 0.6);
    s.SetTransparencyOffset(c, 0.0);
  }
  s.SetProjectionZoom(1.0);
}

// Distances in levels of 0 to 255 per colour byte. A large black background pulls the mean towards
// 0 whatever the object looks like, which is why objectMean leaves the pixels out that are black
// in both pictures.
struct Difference {
  double mean = 0;
  int largest = 0;
  double objectMean = 0;  // over the pixels either picture does not leave black
};

// Compares the three colour bytes of each pixel; byte 3 adds nothing to the sums. With one pixel
// of 100 off by 30 in one byte, mean is 30 / 300 = 0.1, and if that pixel is the only one not
// black, objectMean is 30 / 3 = 10.
Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  // Pictures of different size, or empty ones, get values no upper bound accepts. Only mean and
  // largest are set here while objectMean stays 0, so a caller has to check one of the first two
  // as well.
  if (a.size() != b.size() || a.empty()) return Difference{1e9, 1 << 30};
  double sum = 0, objectSum = 0;
  size_t object = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const bool inside = a[i] != 0 || b[i] != 0;
    object += inside;
    for (int k = 0; k < 3; ++k) {
      const int e = std::abs(Byte(a[i], k) - Byte(b[i], k));
      sum += e;
      if (inside) objectSum += e;
      d.largest = e > d.largest ? e : d.largest;
    }
  }
  d.mean = sum / (3.0 * a.size());
  // Two wholly black pictures have no object pixel; the 0 avoids a division by zero.
  d.objectMean = object ? objectSum / (3.0 * object) : 0;
  return d;
}

class ShadowRenderFrameTest : public FrameTest {};

// Two turns and the principal axis the view must end up with, numbered 0 for z, 1 for y and 2 for
// x.
struct ViewCase {
  const char* name;
  Turn a, b;
  int axis;  // expected principal axis
};

// Two views for each principal axis. The pairs for x and y turn in opposite senses, 90 against -70
// and 90 against -65 degrees, so these axes are looked along from both ends.
const ViewCase kViews[] = {
    {"front", {0, 0, 0, 1}, {0, 0, 0, 1}, 0},
    {"oblique front", {25, 0, 1, 0}, {-20, 1, 0, 0}, 0},
    {"side", {90, 0, 1, 0}, {10, 1, 0, 0}, 2},
    {"oblique side", {-70, 0, 1, 0}, {30, 0, 0, 1}, 2},
    {"top", {90, 1, 0, 0}, {15, 0, 1, 0}, 1},
    {"oblique top", {-65, 1, 0, 0}, {-25, 0, 0, 1}, 1},
};

// The two variants use different fixed-point arithmetic, so their frames are compared within
// bounds and not for equality. Each view runs with one and with two enabled channels, because the
// renderer treats a single channel and several channels as different image layouts.
TEST_F(ShadowRenderFrameTest, PlainAndSimdFramesDifferOnlyByTheirRounding) {
  VolumePhantom phantom;
  PhantomChannel ball, shell;
  ball.radius = 0.3, ball.cx = 0.45;
  shell.shape = PhantomChannel::Shell, shell.bits = 12, shell.radius = 0.4, shell.cy = 0.55;
  // With bricks of 24 voxels this volume takes two bricks on each axis, so light faces and layers
  // are handed on between bricks in every view.
  ASSERT_TRUE(phantom.Build(40, 30, 28, {ball, shell}));
  for (int channels : {1, 2}) {
    for (const ViewCase& v : kViews) {
      SCOPED_TRACE(std::string(v.name) + (channels == 1 ? " grey" : " colour"));
      CRenderPropertyData settings;
      ShadowSettings(settings, 2);
      // The phantom keeps its second channel; it is only switched off. The one-channel picture
      // therefore comes from the same two-channel data.
      if (channels == 1) settings.SetChannelEnabled(1, 0);
      settings.SetChannelColor(1, 0x30FF60);
      settings.SetRoughness(0.5);
      settings.SetLightAzimut(30), settings.SetLightElongation(60);
      settings.SetTransformation(Rotation(v.a, v.b));
      std::vector<uint32_t> pictures[2];
      for (int simd = 0; simd < 2; ++simd) {
        ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
        CSoftwareRendererSet set;
        pictures[simd] = RenderPicture(set, phantom.Image(), settings, 96, 80);
        ASSERT_FALSE(pictures[simd].empty());
        // Proves that two different objects drew the pictures. If the forced feature set had no
        // effect, one variant would be compared with itself and the bounds below would hold for
        // nothing.
        ASSERT_EQ(set.GetShadowObject()->GetVariant(), simd);
        EXPECT_EQ(set.GetShadowObject()->GetStoredGeometry().GetPrincipalAxis(), v.axis);
      }
      const Difference d = Compare(pictures[0], pictures[1]);
      // The mean catches a slight shift of the whole picture, the largest value a few pixels that
      // are far off and vanish in the mean, such as a seam between bricks.
      EXPECT_LT(d.mean, 1.0);
      EXPECT_LE(d.largest, 16);
    }
  }
}

// The azimuth is the light's angle within the image plane, from the right towards the top; the
// elevation is its angle out of that plane towards the viewer. A negative elevation puts the light
// behind the volume.
struct ReferenceCase {
  const char* name;
  Turn a, b;
  double azimuth, elevation;
};

// One reference picture per case serves both variants, since it is cast from the phantom's samples
// and not by the renderer set. The cases cover the three principal axes as well as light from in
// front and from behind.
TEST_F(ShadowRenderFrameTest, BothVariantsAgreeWithTheReferenceRayCasterForEveryViewAxisAndLight) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.32, ball.cx = 0.42, ball.cy = 0.55;
  ASSERT_TRUE(phantom.Build(48, 40, 36, {ball}));
  const RayVolume volume = RayVolume::From(phantom);
  const ReferenceCase cases[] = {
      {"front, light upper right", {0, 0, 0, 1}, {0, 0, 0, 1}, 60, 30},
      {"front, light from the left", {20, 0, 1, 0}, {0, 0, 0, 1}, 180, 10},
      {"side, light from below", {90, 0, 1, 0}, {15, 1, 0, 0}, 250, -20},
      {"top, light upper left", {90, 1, 0, 0}, {20, 0, 1, 0}, 120, 40},
      {"oblique, light behind", {-35, 0, 1, 0}, {40, 1, 0, 0}, 300, -50},
  };
  const int width = 120, height = 100;
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRenderPropertyData settings;
    ShadowSettings(settings, 1);
    // The two settings take the angles crosswise: SetLightAzimut gets the elevation and
    // SetLightElongation the angle in the image plane. The first case stores 30 and 60. Passing
    // them in the order of their names would light the volume from another side than the
    // reference.
    settings.SetLightAzimut(c.elevation), settings.SetLightElongation(c.azimuth);
    const CMatrix4 rotation = Rotation(c.a, c.b);
    settings.SetTransformation(rotation);
    RayView view;
    // Only the 3 x 3 rotation is handed to the ray caster. That is enough because these views are
    // built from two rotations and carry no translation.
    for (int r = 0; r < 3; ++r)
      for (int q = 0; q < 3; ++q) view.rotation[r][q] = rotation.GetElement(r, q);
    RayChannel channel;
    // Must equal the ascent set by ShadowSettings, otherwise the ray caster draws a ball of
    // another density.
    channel.ascent = 0.6;
    const std::vector<uint32_t> reference =
        ReferenceRayCaster::CastShadow(volume, channel, view, c.azimuth, c.elevation, width, height);
    for (int simd = 0; simd < 2; ++simd) {
      ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
      CSoftwareRendererSet set;
      const std::vector<uint32_t> picture = RenderPicture(set, phantom.Image(), settings, width, height);
      ASSERT_FALSE(picture.empty());
      const Difference d = Compare(picture, reference);
      // The first bound covers the whole frame and also rejects a picture of the wrong size. The
      // second looks at the object alone and is wider, as the ray caster samples and rounds in its
      // own way.
      EXPECT_LT(d.mean, 1.0);
      EXPECT_LT(d.objectMean, 10.0);
    }
  }
}

// Finds the centre of the ball and the centre of its shadow in the picture and checks the sign of
// the offset between them for each light direction, without relying on exact pixels.
TEST_F(ShadowRenderFrameTest, ForEveryLightOctantTheShadowOnTheWallsFallsAwayFromTheLight) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3;
  ASSERT_TRUE(phantom.Build(32, 32, 32, {ball}));
  const double pi = 3.14159265358979323846;
  for (int simd = 0; simd < 2; ++simd)
    for (int octant = 0; octant < 8; ++octant) {
      // Octants 0 to 3 put the light in front at 45, 135, 225 and 315 degrees, octants 4 to 7
      // repeat these angles from behind. Octant 6 gives 225 and -35, a light from the lower left
      // behind the volume.
      const double azimuth = 45 + 90 * (octant % 4), elevation = octant < 4 ? 35 : -35;
      SCOPED_TRACE(testing::Message() << (simd ? "simd " : "plain ") << azimuth << " " << elevation);
      ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
      CRenderPropertyData settings;
      ShadowSettings(settings, 1);
      settings.SetTransparencyAscent(0, 3.0);
      // A red ball on a white background leaves blue, byte 0 of a pixel, as the measure: 255 where
      // only the background shows and lower where the ball covers it. The steeper ascent makes the
      // ball dense enough for a clear edge.
      settings.SetChannelColor(0, 0x0000FF);
      settings.SetBackgroundColor(0xFFFFFF);
      settings.SetBackgroundDistance(0.4);
      settings.SetProjectionZoom(0.8);
      settings.SetLightAzimut(elevation), settings.SetLightElongation(azimuth);
      CSoftwareRendererSet set;
      const int size = 128;
      const std::vector<uint32_t> plain = RenderPicture(set, phantom.Image(), settings, size, size);
      settings.SetDrawBackground(1);
      // The last argument false presents the stored picture without rendering again. Both pictures
      // thus come from one pass through the volume and differ by what the present pass adds, the
      // walls.
      const std::vector<uint32_t> walls = RenderPicture(set, phantom.Image(), settings, size, size, nullptr, nullptr, false);
      ASSERT_FALSE(plain.empty());
      ASSERT_FALSE(walls.empty());
      // The sphere: where the picture without walls is not white; the shadow:
      // how much the walls darken the picture.
      double sx = 0, sy = 0, sn = 0, hx = 0, hy = 0, hn = 0;
      for (int r = 0; r < size; ++r)
        for (int x = 0; x < size; ++x) {
          const size_t i = static_cast<size_t>(r) * size + x;
          if (Byte(plain[i], 0) < 250) sx += x, sy += r, sn += 1;
          // The darkening is the weight of each pixel in the shadow's centre, so the dense core
          // counts more than the soft rim. Up to two levels of brightening are allowed for
          // rounding.
          const int dark = Byte(plain[i], 0) - Byte(walls[i], 0);
          ASSERT_GE(dark, -2) << "walls never brighten";
          if (dark > 0) hx += x * dark, hy += r * dark, hn += dark;
        }
      // Both sums are divisors below. The limits also refuse a ball or a shadow of a few stray
      // pixels, whose centre would mean nothing.
      ASSERT_GT(sn, 100);
      ASSERT_GT(hn, 1000);
      // The offset from the ball's centre to the shadow's. It is compared with ly, whose axis
      // points up, so a growing row index has to mean up the screen.
      const double dx = hx / hn - sx / sn, dy = hy / hn - sy / sn;
      // Towards the light on the screen (x right, y up), and towards the viewer.
      const double lx = std::cos(elevation * pi / 180) * std::cos(azimuth * pi / 180);
      const double ly = std::cos(elevation * pi / 180) * std::sin(azimuth * pi / 180);
      const double lz = std::sin(elevation * pi / 180);
      // The walls lie behind the volume: each wall point shows the light
      // that reached it along the light's direction through the volume, so
      // the sphere's shadow lies at its centre minus (depth / lz) (lx, ly).
      EXPECT_LT(dx * lx / lz, -3);
      // For azimuth 45 and elevation 35, lx and ly are 0.58 and lz is 0.57, so the offset must lie
      // below about -3 pixels on each axis. At elevation -35 the sign of lz turns the test round
      // and asks for more than about +3.
      EXPECT_LT(dy * ly / lz, -3);
      // Only for a light in front does the shadow fall away from it on the screen. With a light
      // behind, lz is negative and the offset points towards the light's side.
      if (lz > 0) {
        EXPECT_LT(dx * lx + dy * ly, 0) << "away from a light in front";
      }
    }
}

// Walks one renderer set through a series of presents and counts the warps. A warp that is missing
// would show an outdated picture, one too many would make repaints slow.
TEST_F(ShadowRenderFrameTest, PresentShowsTheBackgroundBeforeTheFirstRenderAndReusesItsSurfaceUntilSomethingChanges) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(30, 26, 20, {PhantomChannel{}}));
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  ShadowSettings(settings, 1);
  // The setting holds red in its lowest byte, a pixel holds blue there. The bytes 20, 40, 60
  // therefore come out as 60, 40, 20, the value expected below.
  settings.SetBackgroundColor(0x204060);
  HRESULT hr = E_FAIL;
  // This call skips the render, so the object has no picture yet and the present pass still has to
  // succeed.
  const std::vector<uint32_t> empty = RenderPicture(set, phantom.Image(), settings, 40, 30, &hr, nullptr, false);
  ASSERT_EQ(hr, S_OK);
  for (uint32_t p : empty) ASSERT_EQ(p, 0x604020u) << "the background, blue in byte 0";
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  CShadowRendererBase* object = set.GetShadowObject();
  CDibSurface target;
  ASSERT_EQ(target.Resize(60, 50), S_OK);
  const RECT area{0, 0, 60, 50};
  // Counts are taken relative to this point, so it does not matter how many warps the picture
  // above needed.
  const long before = object->GetWarpCount();
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), before + 1);
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), before + 1) << "a repaint without changes reuses the surface";
  settings.SetBackgroundColor(0x102030);
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), before + 2) << "another background warps again";
  settings.SetBackgroundDistance(0.5);
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), before + 3) << "another walls depth warps again";
  // The settings are the same as for the last present; only the new render can explain the next
  // warp.
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  ASSERT_EQ(set.Present(target.GetDC(), area, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), before + 4) << "a new render empties the stored surface";
  // Left and right are both 5: a rectangle without width succeeds and warps nothing.
  EXPECT_EQ(set.Present(target.GetDC(), RECT{5, 5, 5, 20}, &settings), S_OK);
  EXPECT_EQ(object->GetWarpCount(), before + 4);
  // A zoom of 0 has no valid projection, so the present pass refuses it with an error instead of
  // drawing.
  settings.SetProjectionZoom(0.0);
  EXPECT_EQ(set.Present(target.GetDC(), area, &settings), E_INVALIDARG);
}

// Runs the same pan twice, once with a surface cut to the volume and once with the walls, whose
// surface covers the target rectangle. The loop variable is both the setting and the number of
// extra warps expected.
TEST_F(ShadowRenderFrameTest, TheCanvasCoversTheRectangleAndOffsetsMoveThePictureEitherInTheSurfaceOrInTheCopy) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.25;
  ASSERT_TRUE(phantom.Build(24, 24, 24, {ball}));
  for (int canvas = 0; canvas < 2; ++canvas) {
    SCOPED_TRACE(canvas);
    CSoftwareRendererSet set;
    CRenderPropertyData settings;
    ShadowSettings(settings, 1);
    // Half zoom keeps the projected volume smaller than the rectangle; at a larger zoom the
    // surface without walls might not be smaller and the two paths could not be told apart.
    settings.SetProjectionZoom(0.5);
    settings.SetDrawBackground(canvas);
    settings.SetBackgroundColor(0x808080);
    const int w = 100, h = 80;
    const std::vector<uint32_t> centred = RenderPicture(set, phantom.Image(), settings, w, h);
    ASSERT_FALSE(centred.empty());
    CDibSurface* surface = set.GetShadowObject()->GetSurface();
    if (canvas) {
      EXPECT_EQ(surface->GetWidth(), w);
      EXPECT_EQ(surface->GetHeight(), h);
    } else {
      EXPECT_LT(surface->GetWidth(), w);
      EXPECT_LT(surface->GetHeight(), h);
    }
    // A pan of 0.1 x zoom x the smaller side: 4 pixels right and 4 down
    // the screen, without rendering again.
    CMatrix4 pan;
    pan.AddTranslation(0.1, 0.1, 0);
    settings.SetTransformation(pan);
    // Taken after the first present, so that only the present with the pan is counted.
    const long warps = set.GetShadowObject()->GetWarpCount();
    const std::vector<uint32_t> moved = RenderPicture(set, phantom.Image(), settings, w, h, nullptr, nullptr, false);
    ASSERT_FALSE(moved.empty());
    // A surface smaller than the rectangle moves in the copy and is reused;
    // the canvas moves the picture inside the surface, which warps again.
    EXPECT_EQ(set.GetShadowObject()->GetWarpCount(), warps + canvas);
    int compared = 0, equal = 0;
    // The margin of 8 keeps the shifted index inside the picture: x + 4 reaches 95 of 100 columns
    // and r - 4 does not fall below 4.
    for (int r = 8; r < h - 8; ++r)
      for (int x = 8; x < w - 8; ++x) {
        ++compared;
        equal += moved[static_cast<size_t>(r - 4) * w + x + 4] == centred[static_cast<size_t>(r) * w + x];
      }
    // The margins leave 84 x 64 = 5376 pixels, and more than 5214 must match. That leaves room for
    // 161 pixels that round differently after the pan.
    EXPECT_GT(equal, compared * 97 / 100);
  }
}

// The two framed presents must be equal and each must warp anew. The box is drawn into the surface
// over the picture, so a kept surface would already contain lines from an earlier present.
TEST_F(ShadowRenderFrameTest, TheFrameFlagDrawsTheBoxOverEveryPresentAndNeverReusesTheSurface) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(41, 31, 21, {PhantomChannel{}}));
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  ShadowSettings(settings, 1);
  settings.SetProjectionZoom(0.6);
  const int w = 120, h = 100;
  const std::vector<uint32_t> plain = RenderPicture(set, phantom.Image(), settings, w, h);
  settings.SetDrawFrame(1);
  const long before = set.GetShadowObject()->GetWarpCount();
  const std::vector<uint32_t> framed = RenderPicture(set, phantom.Image(), settings, w, h, nullptr, nullptr, false);
  const std::vector<uint32_t> again = RenderPicture(set, phantom.Image(), settings, w, h, nullptr, nullptr, false);
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(framed.empty());
  EXPECT_EQ(framed, again);
  EXPECT_EQ(set.GetShadowObject()->GetWarpCount(), before + 2) << "a frame is drawn over a new warp";
  // The box's corners: half extents 20, 15 voxels, the diagonal spans zoom x 100.
  const double k = 0.6 * 100 / std::sqrt(41.0 * 41 + 31 * 31 + 21 * 21);
  // The factor k is 60 / 55.5 = 1.08, which puts the corners 21.6 columns and 16.2 rows from the
  // middle. Seen straight on, front and back corners fall on one point, so four places stand for
  // all eight.
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    const double x = w * 0.5 + (corner & 1 ? 20 : -20) * k, y = h * 0.5 + (corner & 2 ? 15 : -15) * k;
    int white = 0, before = 0;
    // A window of 5 x 5 pixels allows for rounding of the line ends. In the picture without the
    // box the same window must hold no pure white, or the count would not prove that lines were
    // drawn.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const size_t i = static_cast<size_t>(std::lround(y) + dy) * w + std::lround(x) + dx;
        white += framed[i] == 0xFFFFFFu;
        before += plain[i] == 0xFFFFFFu;
      }
    EXPECT_GE(white, 2);
    EXPECT_EQ(before, 0);
  }
}

// The volume has 3 x 2 x 2 bricks, so stopping after the first leaves most of the work undone. The
// aborted pass must not replace the picture stored by the pass before it.
TEST_F(ShadowRenderFrameTest, AnAbortAfterTheFirstBrickLeavesThePreviousPicture) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(50, 30, 26, {PhantomChannel{}}));
  for (int simd = 0; simd < 2; ++simd) {
    ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
    CSoftwareRendererSet set;
    CRenderPropertyData settings;
    ShadowSettings(settings, 1);
    const std::vector<uint32_t> first = RenderPicture(set, phantom.Image(), settings, 60, 50);
    ASSERT_FALSE(first.empty());
    auto* progress = MakeRecordingProgress();
    ASSERT_NE(progress, nullptr);
    progress->abortAfter = 0;
    progress->put_Total(1.0);
    // The aborted render runs in another colour, so any part of it that reached the stored picture
    // would show in the comparison.
    settings.SetChannelColor(0, 0x0000FF);
    EXPECT_EQ(set.Render(phantom.Image(), progress, nullptr, &settings), E_ABORT);
    EXPECT_EQ(GetRecordedError(), E_ABORT);
    EXPECT_EQ(progress->steps.load(), 0) << "aborted after one brick";
    // Only now is the test's reference given up, since the step counter above is read after Render
    // has returned.
    progress->Release();
    // The colour goes back before the present, because a one-channel picture is stored without
    // colour and gets it when it is turned into pixels.
    settings.SetChannelColor(0, 0xFFFFFF);
    HRESULT hr = E_FAIL;
    EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, 60, 50, &hr, nullptr, false), first);
    EXPECT_EQ(hr, S_OK);
  }
}

// The expected picture is drawn from the phantom directly. The same volume is then rendered
// through a host that returns E_ACCESSDENIED, and the helper checks both the code and the picture
// left behind.
TEST_F(ShadowRenderFrameTest, AHostThatStopsAnsweringFailsTheFrameWithItsPictureStored) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(30, 26, 20, {PhantomChannel{}}));
  IImageDataProvider* provider = nullptr;
  ASSERT_EQ(phantom.Image()->QueryInterface(IID_PPV_ARGS(&provider)), S_OK);
  auto* host = new ForeignImageProvider(provider);
  provider->Release();
  host->failure = E_ACCESSDENIED;
  CRenderPropertyData settings;
  ShadowSettings(settings, 1);
  CSoftwareRendererSet reference;
  const std::vector<uint32_t> expected = RenderPicture(reference, phantom.Image(), settings, 60, 50);
  ASSERT_FALSE(expected.empty());
  ExpectTheFrameFailsWithTheHostsCodeAndItsPictureStored(host, settings, expected, 60, 50);
  // The test's reference must be the last one; a renderer that kept the host after a failed frame
  // would make this more than 0.
  EXPECT_EQ(host->Release(), 0u);
}

// Both threads present one set with rectangles of different size. With the walls on, the surface
// takes the size of the rectangle, so each present may resize what the other thread is about to
// copy; a mixture of both would differ from the reference pictures.
TEST_F(ShadowRenderFrameTest, TwoThreadsPresentingOneObjectEachGetTheirWholePicture) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(28, 24, 20, {PhantomChannel{}}));
  CRenderPropertyData settings;
  ShadowSettings(settings, 1);
  settings.SetDrawBackground(1);
  settings.SetBackgroundColor(0xFFFFFF);
  CSoftwareRendererSet reference;
  const std::vector<uint32_t> small = RenderPicture(reference, phantom.Image(), settings, 30, 24);
  const std::vector<uint32_t> large = RenderPicture(reference, phantom.Image(), settings, 70, 50);
  CSoftwareRendererSet set;
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  ThreadActor other;
  // The other thread counts its mismatches and hands the number back, so the check is made on the
  // test's own thread. The lambda refers to local variables, which live until get() has waited for
  // it.
  auto presenting = other.Start([&] {
    int wrong = 0;
    for (int i = 0; i < 30; ++i)
      wrong += RenderPicture(set, phantom.Image(), settings, 70, 50, nullptr, nullptr, false) != large;
    return wrong;
  });
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(RenderPicture(set, phantom.Image(), settings, 30, 24, nullptr, nullptr, false), small);
  EXPECT_EQ(presenting.get(), 0);
}

TEST_F(ShadowRenderFrameTest, TwoByteSamplesAboveTheTwelveBitRangeReadAsFullScale) {
  // 16-bit data of 65535 beside 4095: the same picture.
  for (int simd = 0; simd < 2; ++simd) {
    ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
    std::vector<uint32_t> pictures[2];
    for (int k = 0; k < 2; ++k) {
      VolumePhantom phantom;
      PhantomChannel c;
      // Level 1.0 gives samples of 65535, the other level gives 4095, the top of the 12-bit range.
      // Two channels of this kind send the data through the loading for several channels.
      c.shape = PhantomChannel::Constant, c.bits = 16, c.level = k == 0 ? 1.0 : 4095.0 / 65535.0;
      ASSERT_TRUE(phantom.Build(20, 20, 20, {c, c}));
      CRenderPropertyData settings;
      ShadowSettings(settings, 2);
      CSoftwareRendererSet set;
      pictures[k] = RenderPicture(set, phantom.Image(), settings, 40, 40);
      ASSERT_FALSE(pictures[k].empty());
    }
    EXPECT_EQ(pictures[0], pictures[1]);
  }
}

}  // namespace shadow_render_frame
}  // namespace

namespace shadow_render_colours {

using namespace yrel::testing;

// Two channels, each an opaque ball of its own colour where the other has no
// light, seen straight on under the image window's default shadow light (60
// degrees above the image plane, so from the viewer's side): the middle of
// each ball shows its channel's colour, lit, on both variants. The settings'
// azimuth is the light's angle above the image plane; read as the angle
// within it, the light grazed the balls and left their faces dark.
TEST_F(FrameTest, EachChannelsBallShowsItsChannelsColourLitUnderTheDefaultShadowLight) {
  VolumePhantom phantom;
  PhantomChannel left, right;
  left.radius = right.radius = 0.3;
  left.cx = 0.27, right.cx = 0.73;
  ASSERT_TRUE(phantom.Build(64, 32, 32, {left, right}));
  // In these values the lowest byte is red, so green arrives in byte 1 of a pixel and red in byte
  // 2; the two lambdas below pick the bytes accordingly.
  const COLORREF colours[2] = {0x00FF00, 0x0000FF};  // green, red
  for (int simd = 0; simd < 2; ++simd) {
    SCOPED_TRACE(simd ? "simd" : "plain");
    ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
    CRenderPropertyData settings;
    PhantomSettings(settings, 2, 2);
    for (int c = 0; c < 2; ++c) {
      settings.SetChannelColor(c, colours[c]);
      settings.SetTransparencyAscent(c, 2.0);
      settings.SetTransparencyOffset(c, -0.25);
    }
    settings.SetRoughness(0.5);
    // By the crosswise meaning of the settings this is an elevation of 60 degrees and a direction
    // of 0 within the plane: the light stands in front and leans to the right.
    settings.SetLightAzimut(60), settings.SetLightElongation(0);
    settings.SetProjectionZoom(1.0);
    CSoftwareRendererSet set;
    const int size = 96;
    const std::vector<uint32_t> picture = RenderPicture(set, phantom.Image(), settings, size, size);
    ASSERT_FALSE(picture.empty());
    // The ball of channel c lies in its half of the picture (pixels BGRA,
    // over the black background); its middle is the centre of its pixels.
    for (int c = 0; c < 2; ++c) {
      SCOPED_TRACE(c);
      auto own = [c](uint32_t p) { return c ? Byte(p, 2) : Byte(p, 1); };
      auto rest = [c](uint32_t p) { return (c ? Byte(p, 1) : Byte(p, 2)) + Byte(p, 0); };
      long shown = 0;
      double cx = 0, cy = 0;
      for (int r = 0; r < size; ++r)
        for (int x = c ? size / 2 : 0; x < (c ? size : size / 2); ++x) {
          const uint32_t p = picture[static_cast<size_t>(r) * size + x];
          // Allows the other two colour bytes together an eighth of the channel's own byte plus 1:
          // 21 where the ball shows 160, and 1 where it shows nothing.
          EXPECT_LE(rest(p), own(p) / 8 + 1) << "pixel " << x << ", " << r << " shows only its channel's colour";
          if (own(p) > 0) ++shown, cx += x, cy += r;
        }
      // Also protects the divisions by shown in the next statement.
      ASSERT_GT(shown, 100) << "the ball is seen";
      // Adding 0.5 before the cast rounds to the nearest pixel: a centre of 47.6 reads pixel 48.
      const uint32_t middle = picture[static_cast<size_t>(cy / shown + 0.5) * size + static_cast<size_t>(cx / shown + 0.5)];
      EXPECT_GE(own(middle), 150) << "the ball's middle is lit in its channel's colour";
    }
  }
}

}  // namespace shadow_render_colours
