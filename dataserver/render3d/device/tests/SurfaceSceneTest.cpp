// The surface scene of render mode 8: drawn through Mesa with the plain
// drawing extractor and compared by pixels, and its order of device states
// checked on a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/device/SurfaceScene.h"
#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "dataserver/render3d/isosurface/testing/DrawingSurfaceExtractor.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using namespace yrel::testing;

namespace {

// The target is square, so this one side length serves both axes. The pixel bounds in the tests,
// such as a radius above 10, are chosen for a picture of 96.
constexpr int kSize = 96;
// Black, so a pixel with light in any component counts as covered by the scene.
constexpr COLORREF kBackground = RGB(0, 0, 0);

}  // namespace

class SurfaceSceneTest : public ::testing::Test {
 protected:
  // The target is started before the device is made from its binding. A failed ASSERT here leaves
  // SetUp at once and skips the test body, but TearDown still runs, with `device` still null.
  void SetUp() override {
    StartRenderLibraryMessages();
    ClearRecordedError();
    DrawingSurfaceExtractor::Install();
    ASSERT_EQ(target.Start(), S_OK);
    device = MakeDevice(&host, &target.binding);
    settings.SetBackgroundColor(kBackground);
    settings.SetViewAngle(4.0);
    // Both channels get the same threshold and intensities, so only their colours and the
    // phantom's shapes tell them apart in a picture.
    for (int c = 0; c < 2; ++c) {
      settings.SetLowerThreshold(c, 0.5);
      settings.SetAmbientLightIntensity(c, 1.0);
      settings.SetDirectionalLightIntensity(c, 1.0);
    }
    // Channel 0 is pure red and channel 1 pure green, so the stronger component of a pixel names
    // the channel that drew it.
    settings.SetAmbientLightColor(0, RGB(255, 0, 0));
    settings.SetDirectionalLightColor(0, RGB(255, 0, 0));
    settings.SetAmbientLightColor(1, RGB(0, 255, 0));
    settings.SetDirectionalLightColor(1, RGB(0, 255, 0));
  }
  void TearDown() override {
    // Runs even after a test that has already called Remove itself, so Remove has to stand a
    // second call.
    DrawingSurfaceExtractor::Remove();
    if (device) device->Release();
    ClearRecordedError();
  }
  // The target keeps red in bits 16 to 23, while a COLORREF keeps it in the lowest byte. A pixel
  // 0x00FF0000 thus becomes RGB(255, 0, 0), which is 0x000000FF; the top byte is dropped.
  COLORREF At(int x, int y) {
    const DWORD value = target.Pixel(x, y);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  // Where a world point lands: pixels from the left and from the top.
  void Project(const VolumePhantom& phantom, double x, double y, double z, double* px, double* py) {
    // The edge of a voxel in world units. The extents count steps between voxel centres: 48 voxels
    // span 47 steps, 4.7e-6, and index 23.5 lands at 2.35e-6, the middle.
    const double v = 1e-7;
    CMatrix4 modelView, projection, m;
    // ASSERT_EQ needs a function that returns void, which is why the results go out through
    // pointers.
    ASSERT_EQ(ComputeViewMatrices(modelView, projection, device, settings, (phantom.SizeX() - 1) * v,
                                  (phantom.SizeY() - 1) * v, (phantom.SizeZ() - 1) * v),
              S_OK);
    CMatrix4::Multiply(m, projection, modelView);
    CVector3d p{x * v, y * v, z * v};
    // The result is read as -1 to 1 across the picture: x = 0 gives pixel 48. The rows count from
    // the top, so y is flipped and y = 1 gives row 0.
    m.TransformPoint(p, p);
    *px = (p.x + 1) / 2 * kSize;
    *py = (1 - p.y) / 2 * kSize;
  }
  // Covered pixels of row y, halved: the radius across the row.
  double HalfWidth(int y) {
    // Counts every lit pixel of the row, connected or not: 41 covered pixels give 20.5.
    int covered = 0;
    for (int x = 0; x < kSize; ++x) covered += At(x, y) != kBackground;
    return covered / 2.0;
  }

  // The 48^3 phantom's ball of radius 0.3 covers a disc of its projected
  // radius, within `tolerance` pixels, and nothing beyond it.
  void ExpectDiscOfProjectedRadius(const VolumePhantom& phantom, double tolerance) {
    // 23.5 is the middle of the indices 0 to 47, and the radius is a fraction of the volume's
    // size: 0.3 * 48 = 14.4 voxels.
    const double c = 23.5, r = 0.3 * 48;
    double cx, cy, ex, ey;
    Project(phantom, c, c, c, &cx, &cy);
    Project(phantom, c + r, c, c, &ex, &ey);
    const double radius = std::hypot(ex - cx, ey - cy);
    // Keeps the comparison meaningful: a projection shrunk to nearly nothing would let an almost
    // empty row pass within the tolerance.
    ASSERT_GT(radius, 10);
    EXPECT_NEAR(HalfWidth(static_cast<int>(cy)), radius, tolerance);
    EXPECT_NE(At(static_cast<int>(cx), static_cast<int>(cy)), kBackground);
    // Three pixels past the edge leave room for the tolerance and for the cut to whole pixels.
    EXPECT_EQ(At(static_cast<int>(cx + radius + 3), static_cast<int>(cy)), kBackground);
    EXPECT_EQ(At(2, 2), kBackground);
  }

  // Declared before `host`, which is built with it: members are destroyed in reverse order, so the
  // manager outlives the window.
  CRenderMemoryManager manager;
  GlBitmapTarget target{kSize, kSize};
  TestRenderWindow host{kSize, kSize, manager};
  // Owned by the fixture and released in TearDown, before the members it was made from are
  // destroyed.
  COpenGlRenderDevice* device = nullptr;
  CRenderPropertyData settings;
};

TEST_F(SurfaceSceneTest, ASphereShowsAsADiscOfItsProjectedRadius) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3;
  ASSERT_TRUE(phantom.Build(48, 48, 48, {ball}));
  ASSERT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK) << RecordedText();
  EXPECT_EQ(DrawingSurfaceExtractor::s_channels, 1);
  ExpectDiscOfProjectedRadius(phantom, 1.5);
}

TEST_F(SurfaceSceneTest, AnImageWithoutVoxelSizesIsDrawnInPixelUnits) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ASSERT_TRUE(phantom.Build(48, 48, 48, {ball}));
  ASSERT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK);
  // Measured before the second scene, which draws into the same target.
  const double calibrated = HalfWidth(kSize / 2);
  IImageDataProvider* inner = nullptr;
  ASSERT_EQ(phantom.Image()->QueryInterface(IID_PPV_ARGS(&inner)), S_OK);
  auto* uncalibrated = new ForeignImageProvider(inner);
  inner->Release();
  // Only the X size is zeroed. The ball should keep its width within a pixel, since the view is
  // fitted to the volume whatever its unit.
  uncalibrated->voxelSizeX = 0;
  ASSERT_EQ(DrawSurfaceScene(device, uncalibrated, nullptr, settings), S_OK) << RecordedText();
  uncalibrated->Release();
  EXPECT_GT(calibrated, 10);
  EXPECT_NEAR(HalfWidth(kSize / 2), calibrated, 1.0);
}

TEST_F(SurfaceSceneTest, ChannelsShowInTheirMaterialsAndADisabledChannelIsAbsent) {
  VolumePhantom phantom;
  PhantomChannel left, right;
  // The balls span 0.07 to 0.43 and 0.57 to 0.93 of the width, so they do not overlap and each
  // centre pixel belongs to one channel.
  left.cx = 0.25, left.radius = 0.18;
  right.cx = 0.75, right.radius = 0.18;
  ASSERT_TRUE(phantom.Build(48, 48, 48, {left, right}));
  ASSERT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK) << RecordedText();
  double lx, ly, rx, ry;
  Project(phantom, 0.25 * 47, 23.5, 23.5, &lx, &ly);
  Project(phantom, 0.75 * 47, 23.5, 23.5, &rx, &ry);
  const COLORREF a = At(int(lx), int(ly)), b = At(int(rx), int(ry));
  // A margin rather than an exact colour, because lighting shades the surface.
  EXPECT_GT(GetRValue(a), GetGValue(a) + 60) << std::hex << a;
  EXPECT_GT(GetGValue(b), GetRValue(b) + 60) << std::hex << b;
  EXPECT_EQ(DrawingSurfaceExtractor::s_channels, 2);
  settings.SetChannelEnabled(1, 0);
  ASSERT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK);
  // The count runs on across scenes: two channels from the first and one from the second make 3.
  EXPECT_EQ(DrawingSurfaceExtractor::s_channels, 3);
  EXPECT_EQ(At(int(rx), int(ry)), kBackground);
  // The remaining channel keeps its exact colour, so disabling its neighbour moves neither the
  // view nor the light.
  EXPECT_EQ(At(int(lx), int(ly)), a);
}

TEST_F(SurfaceSceneTest, WithoutDeviceTheSceneFails) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}));
  EXPECT_EQ(DrawSurfaceScene(nullptr, phantom.Image(), nullptr, settings), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
}

// A failed image query ends the scene with its code before anything is
// drawn: no channel is extracted and the picture keeps what it had.
TEST_F(SurfaceSceneTest, AFailedImageQueryEndsTheSceneWithItsCode) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ASSERT_TRUE(phantom.Build(16, 16, 16, {ball}));
  IImageDataProvider* inner = nullptr;
  ASSERT_EQ(phantom.Image()->QueryInterface(IID_PPV_ARGS(&inner)), S_OK);
  for (const char* query : {"GetChannelCount", "GetVoxelSizeZ"}) {
    SCOPED_TRACE(query);
    auto* failing = new ForeignImageProvider(inner);
    failing->failing = query;
    failing->failure = E_ACCESSDENIED;
    // The count is compared with its value before the call.
    const int extracted = DrawingSurfaceExtractor::s_channels;
    EXPECT_EQ(DrawSurfaceScene(device, failing, nullptr, settings), E_ACCESSDENIED);
    EXPECT_EQ(GetRecordedError(), E_ACCESSDENIED);
    EXPECT_EQ(DrawingSurfaceExtractor::s_channels, extracted);
    failing->Release();
    // Without this the next round would find the same code still recorded and could pass without
    // recording its own.
    ClearRecordedError();
  }
  inner->Release();
  // An error left from before the scene does not end it.
  RecordError(E_ACCESSDENIED);
  EXPECT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK) << RecordedText();
}

// Without a test's extractor mode 8 streams its surface slab by slab: the
// sphere's silhouette has the projected radius.
TEST_F(SurfaceSceneTest, TheStreamedSurfaceShowsASphereAtItsProjectedRadius) {
  DrawingSurfaceExtractor::Remove();
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3;
  ASSERT_TRUE(phantom.Build(48, 48, 48, {ball}));
  ASSERT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK) << RecordedText();
  // Zero extractions show that the surface came from the streaming path and not from the extractor
  // SetUp installed.
  EXPECT_EQ(DrawingSurfaceExtractor::s_channels, 0) << "not the test's extractor";
  ExpectDiscOfProjectedRadius(phantom, 1.0);
  const COLORREF centre = At(kSize / 2, kSize / 2);
  EXPECT_GT(GetRValue(centre), 60) << std::hex << centre << ": lit in the channel's red";
}

// The scales (drawn without the depth test) show along the outline of the
// box, turned, and leave the surface's pixels as they were.
TEST_F(SurfaceSceneTest, TheScalesShowAlongTheBoxAndLeaveTheSurfaceAlone) {
  VolumePhantom phantom;
  PhantomChannel ball;
  // The radius is 19.2 voxels while the box reaches only about 16 from its centre, so the faces
  // cut the ball and it fills much of the picture.
  ball.radius = 0.6;
  ASSERT_TRUE(phantom.Build(32, 32, 32, {ball}));
  settings.SetRotationAngles(20, 30, 0);
  // Both pictures are collected row by row, so the same index means the same pixel in each.
  auto picture = [&](BOOL scales) {
    settings.SetDrawScale(scales);
    EXPECT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pixels.push_back(At(x, y));
    return pixels;
  };
  const std::vector<COLORREF> plain = picture(FALSE), scaled = picture(TRUE);
  int lit = 0, changedLit = 0, scalePixels = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    // Comparisons add 0 or 1. A pixel lit in the plain picture must not change; a background pixel
    // that lights up belongs to the scales.
    lit += plain[i] != kBackground;
    changedLit += plain[i] != kBackground && scaled[i] != plain[i];
    scalePixels += plain[i] == kBackground && scaled[i] != kBackground;
  }
  // At least 2304 pixels must be lit, or finding no changed pixel would prove little.
  EXPECT_GT(lit, kSize * kSize / 4) << "the ball fills much of the picture";
  EXPECT_GT(scalePixels, 200) << "ticks, lines and labels";
  EXPECT_EQ(changedLit, 0);
}

// Uses no fixture, so it installs and removes the extractor itself.
TEST(SurfaceSceneStates, TheScalesAreDrawnWithTheDepthTestOffAndTheSurfacesAfterwardsWithItOn) {
  StartRenderLibraryMessages();
  DrawingSurfaceExtractor::Install();
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 16, 16, {PhantomChannel{}}));
  CRenderPropertyData settings;
  settings.SetDrawScale(1);
  settings.SetDrawFrame(1);
  auto* device = new FakeRenderDevice;
  ASSERT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK) << RecordedText();
  const auto names = device->Names();
  // Depth test off from its switch until it is switched on again; the
  // scales' text falls there, the triangles after it.
  int depthOff = -1, depthOn = -1, firstText = -1, lastText = -1, triangles = -1;
  for (int i = 0; i < static_cast<int>(device->calls.size()); ++i) {
    const auto& call = device->calls[i];
    // Takes the first switch off, then the first switch on after it; switches on that come earlier
    // are passed over.
    if (call.name == "EnableDepthTest" && call.numbers.at(0) == 0 && depthOff < 0) depthOff = i;
    if (call.name == "EnableDepthTest" && call.numbers.at(0) != 0 && depthOff >= 0 && depthOn < 0) depthOn = i;
    if (call.name == "DrawText") {
      if (firstText < 0) firstText = i;
      lastText = i;
    }
    // Overwritten each time, so it ends as the last triangle call.
    if (call.name == "DrawTriangles") triangles = i;
  }
  ASSERT_GE(depthOff, 0);
  ASSERT_GE(firstText, 0) << "the scales have labels";
  EXPECT_GT(firstText, depthOff);
  // Also fails when the test is never switched on again, since `depthOn` then stays -1.
  EXPECT_LT(lastText, depthOn);
  EXPECT_GT(triangles, depthOn);
  EXPECT_TRUE(device->depthTest);
  EXPECT_TRUE(device->lighting);
  EXPECT_FALSE(device->culling) << "both sides of the surfaces are drawn";
  device->Release();

  // With no decoration the prepared states are never switched.
  settings.SetDrawScale(0);
  settings.SetDrawFrame(0);
  // A fresh device starts with an empty call list, so the checks below see the second scene alone.
  device = new FakeRenderDevice;
  ASSERT_EQ(DrawSurfaceScene(device, phantom.Image(), nullptr, settings), S_OK);
  for (const auto& call : device->calls) {
    if (call.name == "EnableDepthTest" || call.name == "EnableLighting") {
      // Switching a state on is allowed here; only switching it off would betray a decoration.
      EXPECT_NE(call.numbers.at(0), 0) << call.name;
    }
    EXPECT_NE(call.name, "DrawText");
    EXPECT_NE(call.name, "DrawLine");
  }
  device->Release();
  DrawingSurfaceExtractor::Remove();
  ClearRecordedError();
}
