// The surface set drawn lit through Mesa: a ball of known radius in a 128^3
// recording, thinned to 10,000 and 100,000 triangles, keeps its vertices on
// the sphere and shows as a disc of the sphere's projected radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "dataserver/render3d/stages/SurfaceSet.h"
#include "dataserver/render3d/testing/FakeMemoryStatus.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using namespace yrel::testing;

namespace {

constexpr int kSize = 160, kVolume = 128;
constexpr double kVoxel = 1e-7;
constexpr COLORREF kBackground = RGB(0, 0, 0);

}  // namespace

class SurfaceSetPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderLibraryMessages();
    ClearRecordedError();
    // The device is made from the target's binding, so the target has to be started first.
    ASSERT_EQ(target.Start(), S_OK);
    device = MakeDevice(&host, &target.binding);
    settings.SetBackgroundColor(kBackground);
    settings.SetViewAngle(4.0);
    settings.SetLowerThreshold(0, 0.5);
    settings.SetAmbientLightIntensity(0, 0.3);
    settings.SetDirectionalLightIntensity(0, 1.0);
    settings.SetAmbientLightColor(0, RGB(255, 255, 255));
    settings.SetDirectionalLightColor(0, RGB(255, 255, 255));
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at its ASSERT, and then there is no device to release.
    if (device) device->Release();
    ClearRecordedError();
  }
  // The target keeps red in the high byte and a COLORREF keeps it in the low one: 0xFF8000 becomes
  // RGB(255, 128, 0).
  COLORREF At(int x, int y) {
    const DWORD value = target.Pixel(x, y);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  // Takes voxel coordinates to pixels through the view matrices. Clip x from -1 to 1 maps to
  // 0..160, and y is flipped because rows count downwards. The results go through pointers because
  // ASSERT needs a void function.
  void Project(double x, double y, double z, double* px, double* py) {
    // The extent runs from the first sample to the last, 127 steps for 128 samples.
    const double e = (kVolume - 1) * kVoxel;
    CMatrix4 modelView, projection, m;
    ASSERT_EQ(ComputeViewMatrices(modelView, projection, device, settings, e, e, e), S_OK);
    CMatrix4::Multiply(m, projection, modelView);
    CVector3d p{x * kVoxel, y * kVoxel, z * kVoxel};
    m.TransformPoint(p, p);
    *px = (p.x + 1) / 2 * kSize;
    *py = (1 - p.y) / 2 * kSize;
  }
  // Counts the drawn pixels of the whole row, so it is a half width only for a single shape
  // without gaps.
  double HalfWidth(int y) {
    int covered = 0;
    for (int x = 0; x < kSize; ++x) covered += At(x, y) != kBackground;
    return covered / 2.0;
  }

  CRenderMemoryManager manager;
  GlBitmapTarget target{kSize, kSize};
  // The window refers to the manager, which therefore has to be declared before it.
  TestRenderWindow host{kSize, kSize, manager};
  COpenGlRenderDevice* device = nullptr;
  CRenderPropertyData settings;
};

TEST_F(SurfaceSetPictureTest, AThinnedBallKeepsItsRadiusAndShowsAsADiscOfItsProjectedRadius) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3, ball.soft = 3.0;
  ASSERT_TRUE(phantom.Build(kVolume, kVolume, kVolume, {ball}, kVoxel, kVoxel, kVoxel));
  // The radius is a fraction of the volume's size: 0.3 * 128 = 38.4 voxels around the centre 63.5.
  const double c = (kVolume - 1) / 2.0, r = 0.3 * kVolume;
  // Within the loop this name hides the fixture's bitmap target; At and Project still use the
  // member.
  for (LONG target : {10000, 100000}) {
    SCOPED_TRACE(target);
    settings.SetSurfaceDetailLimit(target);
    CSurfaceSet set;
    ASSERT_EQ(set.BuildFromImage(phantom.Image(), nullptr, settings), S_OK) << RecordedText();
    // Every vertex stays within half a voxel of the sphere.
    int onSphere = 0, off = 0;
    for (LONG part = 0; part < 6; ++part) {
      LONG primitives = 0, count = 0;
      ASSERT_EQ(set.GetPartInfo(0, part, &primitives, &count), S_OK);
      std::vector<StripVertex> v(static_cast<size_t>(count));
      if (count) ASSERT_EQ(set.GetVertices(v.data(), 0, part, 0, count), S_OK);
      for (const StripVertex& q : v) {
        const double d = std::sqrt(std::pow(q.x / kVoxel - c, 2) + std::pow(q.y / kVoxel - c, 2) +
                                   std::pow(q.z / kVoxel - c, 2));
        (std::fabs(d - r) <= 0.5 ? onSphere : off)++;
      }
    }
    EXPECT_EQ(off, 0);
    // Guards the check above, which a set without vertices would also pass.
    EXPECT_GT(onSphere, target / 2);
    ASSERT_EQ(set.Draw(device, settings), S_OK) << RecordedText();
    EXPECT_LE(set.GetDrawCount(CSurfaceSet::kTrianglesDrawn), target);
    // The whole ball has about 55,000 triangles: 100,000 leaves it whole.
    EXPECT_GT(set.GetDrawCount(CSurfaceSet::kTrianglesDrawn), std::min<LONG>(target, 50000) * 9 / 10);
    double cx, cy, ex, ey;
    Project(c, c, c, &cx, &cy);
    Project(c + r, c, c, &ex, &ey);
    const double radius = std::hypot(ex - cx, ey - cy);
    // The disc must be large enough for the tolerance of one pixel below to mean something.
    ASSERT_GT(radius, 25);
    for (double dy : {0.0, -0.5 * radius, 0.5 * radius, 0.8 * radius}) {
      const int row = static_cast<int>(std::lround(cy + dy));
      // Rounding moves the row, so its true distance from the centre is taken again, at the middle
      // of the pixel.
      const double offset = row + 0.5 - cy;
      EXPECT_NEAR(HalfWidth(row), std::sqrt(radius * radius - offset * offset), 1.0) << "row " << row;
    }
    const COLORREF centre = At(static_cast<int>(cx), static_cast<int>(cy));
    EXPECT_NE(centre, kBackground) << "lit";
    EXPECT_EQ(At(static_cast<int>(cx + radius + 3), static_cast<int>(cy)), kBackground);
    EXPECT_EQ(At(2, 2), kBackground);
  }
}

TEST_F(SurfaceSetPictureTest, TooLittleMemoryDrawsWithoutDisplayListsTheSamePicture) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3, ball.soft = 3.0;
  ASSERT_TRUE(phantom.Build(kVolume, kVolume, kVolume, {ball}, kVoxel, kVoxel, kVoxel));
  settings.SetSurfaceDetailLimit(10000);
  CSurfaceSet set;
  ASSERT_EQ(set.BuildFromImage(phantom.Image(), nullptr, settings), S_OK) << RecordedText();
  set.SetListsEnabled(1);
  set.SetMemoryStatusReader(&ReportFakePhysicalMemory);
  // Indexed by the loop value: 1 is the picture with display lists, 0 the one without.
  std::vector<COLORREF> pictures[2];
  for (int lists : {1, 0}) {
    SCOPED_TRACE(lists);
    g_fakePhysicalMemory = lists ? SIZE_T{1} << 40 : 4096;  // 4 kB: far below four times the mesh
    // Lists are switched off and on before each draw, so that the second pass does not reuse those
    // of the first.
    set.SetListsEnabled(0);
    set.SetListsEnabled(1);
    ASSERT_EQ(set.Draw(device, settings), S_OK) << RecordedText();
    EXPECT_EQ(set.GetListCount(0) > 0, lists == 1);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pictures[lists].push_back(At(x, y));
  }
  // The last pass made no list, so this also shows that deleting nothing succeeds.
  EXPECT_EQ(set.DeleteDisplayLists(device), S_OK);
  double cx, cy;
  Project((kVolume - 1) / 2.0, (kVolume - 1) / 2.0, (kVolume - 1) / 2.0, &cx, &cy);
  // Pixels were stored row by row, hence y * 160 + x. The centre is checked because two empty
  // pictures would also be equal.
  const size_t centre = static_cast<size_t>(cy) * kSize + static_cast<size_t>(cx);
  EXPECT_NE(pictures[1][centre], kBackground) << "the ball is drawn";
  EXPECT_NE(pictures[0][centre], kBackground) << "the ball is drawn";
  int different = 0;
  for (size_t i = 0; i < pictures[0].size(); ++i) different += pictures[0][i] != pictures[1][i];
  EXPECT_EQ(different, 0);
}
