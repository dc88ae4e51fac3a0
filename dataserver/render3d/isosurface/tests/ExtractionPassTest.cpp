// The extraction pass on recordings whose surface is known, read through
// the real image data bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/testing/CollectingSurfaceBuilder.h"
#include "dataserver/render3d/isosurface/tests/MeshChecks.h"
#include "dataserver/render3d/isosurface/tests/SampleVolume.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using yrel::testing::CheckMesh;
using yrel::testing::CollectingSurfaceBuilder;
using yrel::testing::ExtractedMesh;
using yrel::testing::PhantomChannel;
using yrel::testing::SampleVolume;
using yrel::testing::ThresholdSettings;
using yrel::testing::VolumePhantom;

namespace {

constexpr double kPi = 3.14159265358979323846;


ExtractedMesh Extract(IUnknown* image, double threshold, HRESULT* result = nullptr) {
  CollectingSurfaceBuilder builder;
  const HRESULT hr = builder.Run(image, nullptr, 0, ThresholdSettings(threshold));
  if (result) *result = hr;
  return builder.mesh;
}

void ExpectClosed(const ExtractedMesh& mesh, const char* what) {
  const auto report = CheckMesh(mesh);
  EXPECT_TRUE(report.closed && report.oriented && report.manifold && report.degenerateFree) << what << ": "
                                                                                            << report.Describe();
  EXPECT_EQ(report.wrongLinks, 0) << what;
  EXPECT_EQ(report.missingLinks, 0) << what;
  EXPECT_EQ(mesh.unusedVertices, 0u) << what;
  EXPECT_GT(report.volume, 0.0) << what << ": triangles face outwards";
}

std::vector<int> Volume(int nx, int ny, int nz, int fill = 0) {
  return std::vector<int>(static_cast<size_t>(nx) * ny * nz, fill);
}

}  // namespace

TEST(ExtractionPass, AnAllInsideCubeOfEightSamplesIsTheClosedBoxOfSixCapQuads) {
  SampleVolume volume;
  ASSERT_TRUE(volume.Build(2, 2, 2, 8, Volume(2, 2, 2, 200)));
  const ExtractedMesh mesh = Extract(volume.Image(), 0.5);
  EXPECT_EQ(mesh.triangles.size(), 12u);
  ASSERT_EQ(mesh.positions.size(), 8u);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const auto& p = mesh.positions[i];
    // Sample-point vertices only, each at a corner of the volume: kind 0
    // and one face bit per axis.
    EXPECT_TRUE((p[0] == 0 || p[0] == 1) && (p[1] == 0 || p[1] == 1) && (p[2] == 0 || p[2] == 1));
    const DWORD expected = (p[0] == 0 ? 0x10 : 0x20) | (p[1] == 0 ? 0x40 : 0x80) | (p[2] == 0 ? 0x100 : 0x200);
    EXPECT_EQ(mesh.flags[i], expected) << p[0] << " " << p[1] << " " << p[2];
  }
  ExpectClosed(mesh, "box");
  EXPECT_NEAR(CheckMesh(mesh).volume, 1.0, 1e-6);
}

TEST(ExtractionPass, AVolumeOfWidthHeightOrDepthOneGivesNoSurface) {
  for (const auto& size : {std::array<int, 3>{1, 4, 4}, {4, 1, 4}, {4, 4, 1}}) {
    SampleVolume volume;
    ASSERT_TRUE(volume.Build(size[0], size[1], size[2], 8, Volume(size[0], size[1], size[2], 255)));
    HRESULT hr = E_FAIL;
    const ExtractedMesh mesh = Extract(volume.Image(), 0.5, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(mesh.triangles.empty());
    EXPECT_TRUE(mesh.positions.empty());
  }
}

TEST(ExtractionPass, OneBrightVoxelInTheMiddleIsAClosedOctahedronWithoutCap) {
  SampleVolume volume;
  std::vector<int> samples = Volume(3, 3, 3);
  samples[13] = 255;
  ASSERT_TRUE(volume.Build(3, 3, 3, 8, samples));
  const ExtractedMesh mesh = Extract(volume.Image(), 0.5);
  EXPECT_EQ(mesh.triangles.size(), 8u);
  EXPECT_EQ(mesh.positions.size(), 6u);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const auto& p = mesh.positions[i];
    EXPECT_NEAR(std::fabs(p[0] - 1) + std::fabs(p[1] - 1) + std::fabs(p[2] - 1), 1.0 - 127.0 / 255.0, 1e-5);
    EXPECT_EQ(mesh.flags[i] & 0xF, 1u);
  }
  ExpectClosed(mesh, "octahedron");
}

TEST(ExtractionPass, EveryCubeCaseInAVolumeOfEightSamplesIsClosedAndFacesOutwards) {
  // Each of the 256 corner codes, alone in a 2 x 2 x 2 volume: the cube's
  // loops and the caps on all six faces must close one another.
  for (int code = 1; code < 256; ++code) {
    std::vector<int> samples(8);
    for (int i = 0; i < 8; ++i) samples[i] = (code >> i) & 1 ? 200 : 10;
    SampleVolume volume;
    ASSERT_TRUE(volume.Build(2, 2, 2, 8, samples));
    const ExtractedMesh mesh = Extract(volume.Image(), 0.5);
    ExpectClosed(mesh, ("cube code " + std::to_string(code)).c_str());
  }
}

TEST(ExtractionPass, RandomVolumesAreClosedOrientedAndManifoldAtEveryThreshold) {
  // Random samples make every ambiguous face in both decisions; cubes that
  // share a face, and a cube and the cap square on it, must decide alike.
  std::mt19937 random(7);
  for (int round = 0; round < 60; ++round) {
    const int nx = 2 + round % 4, ny = 2 + (round / 4) % 4, nz = 2 + (round / 16) % 4;
    std::vector<int> samples = Volume(nx, ny, nz);
    for (int& s : samples) s = static_cast<int>(random() % 256);
    SampleVolume volume;
    ASSERT_TRUE(volume.Build(nx, ny, nz, 8, samples));
    for (double threshold : {0.25, 0.5, 0.75}) {
      const ExtractedMesh mesh = Extract(volume.Image(), threshold);
      ExpectClosed(mesh, ("random volume " + std::to_string(round)).c_str());
    }
  }
}

TEST(ExtractionPass, ASphereCutByTheVolumeBorderIsClosedAndItsVerticesLieOnIt) {
  // A ball whose linear edge falls from full to zero over `soft` voxels:
  // the threshold fraction t puts the surface at radius R + soft (0.5 - t).
  struct Case {
    double cx, threshold;
  };
  for (const Case& c : {Case{0.5, 0.5}, Case{0.15, 0.3}, Case{0.0, 0.6}, Case{0.95, 0.45}}) {
    VolumePhantom phantom;
    PhantomChannel ball;
    ball.cx = c.cx, ball.radius = 0.35, ball.soft = 4.0;
    ASSERT_TRUE(phantom.Build(40, 36, 32, {ball}, 1, 1, 1));
    const ExtractedMesh mesh = Extract(phantom.Image(), c.threshold);
    ASSERT_FALSE(mesh.triangles.empty());
    ExpectClosed(mesh, "sphere");
    const double cx = c.cx * 39, cy = 0.5 * 35, cz = 0.5 * 31;
    const double radius = 0.35 * 32 + 4.0 * (0.5 - c.threshold);
    int onSurface = 0;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      if ((mesh.flags[i] & 0xF) != 1) continue;  // crossings, not cap corners
      const auto& p = mesh.positions[i];
      const double r = std::sqrt((p[0] - cx) * (p[0] - cx) + (p[1] - cy) * (p[1] - cy) + (p[2] - cz) * (p[2] - cz));
      EXPECT_NEAR(r, radius, 0.5) << "vertex " << i;
      ++onSurface;
    }
    EXPECT_GT(onSurface, 100);
  }
}

TEST(ExtractionPass, AWholeSphereHasTheAreaAndVolumeOfItsRadius) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3, ball.soft = 3.0;
  ASSERT_TRUE(phantom.Build(64, 64, 64, {ball}, 1, 1, 1));
  const ExtractedMesh mesh = Extract(phantom.Image(), 0.5);
  ExpectClosed(mesh, "ball");
  const double r = 0.3 * 64;
  const auto report = CheckMesh(mesh);
  EXPECT_NEAR(report.volume, 4.0 / 3.0 * kPi * r * r * r, 0.01 * 4.0 / 3.0 * kPi * r * r * r);
  EXPECT_NEAR(report.area, 4.0 * kPi * r * r, 0.03 * 4.0 * kPi * r * r);
}

TEST(ExtractionPass, ARampGivesAPlaneClosedByTheCaps) {
  // Samples rise with x: the inside is x above the crossing, a box whose
  // faces are the plane and five caps.
  VolumePhantom phantom;
  PhantomChannel ramp;
  ramp.shape = PhantomChannel::RampX;
  ASSERT_TRUE(phantom.Build(21, 9, 7, {ramp}, 1, 1, 1));
  const double threshold = 0.43;
  const ExtractedMesh mesh = Extract(phantom.Image(), threshold);
  ExpectClosed(mesh, "ramp");
  // The crossing of each x edge by its two stored samples.
  const int t = static_cast<int>(threshold * 255);
  int below = 0;
  while (phantom.Value(0, below + 1, 0, 0) <= t) ++below;
  const double a = phantom.Value(0, below, 0, 0), b = phantom.Value(0, below + 1, 0, 0);
  const double plane = below + (t - a) / (b - a);
  int crossings = 0;
  for (size_t i = 0; i < mesh.positions.size(); ++i)
    if (std::fabs(mesh.positions[i][0] - std::round(mesh.positions[i][0])) > 1e-3) {
      EXPECT_NEAR(mesh.positions[i][0], plane, 1e-4);
      ++crossings;
    }
  EXPECT_EQ(crossings, 9 * 7);
  EXPECT_NEAR(CheckMesh(mesh).volume, (20 - plane) * 8 * 6, 1e-3);
}

TEST(ExtractionPass, ABoxTouchingTheFaceXZeroIsCappedThereWithFaceFlags) {
  SampleVolume volume;
  const int nx = 6, ny = 6, nz = 6;
  std::vector<int> samples = Volume(nx, ny, nz);
  for (int z = 1; z < 5; ++z)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) samples[(z * ny + y) * nx + x] = 250;
  ASSERT_TRUE(volume.Build(nx, ny, nz, 8, samples));
  const ExtractedMesh mesh = Extract(volume.Image(), 0.5);
  ExpectClosed(mesh, "box at x = 0");
  int capCorners = 0;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const auto& p = mesh.positions[i];
    if (p[0] != 0) continue;
    EXPECT_TRUE(mesh.flags[i] & 0x10) << p[1] << " " << p[2];
    if (p[1] != std::round(p[1]) || p[2] != std::round(p[2])) {
      EXPECT_EQ(mesh.flags[i] & 0xF, 1u);  // a crossing on the face
      continue;
    }
    ++capCorners;
    // Inner face corners 0x12; on the face y = 0, an edge of the volume: kind 1 and 0x40.
    const DWORD expected = p[1] == 0 ? 0x51 : 0x12;
    EXPECT_EQ(mesh.flags[i], expected) << p[1] << " " << p[2];
  }
  EXPECT_EQ(capCorners, 4 * 4);
}

TEST(ExtractionPass, VoxelSizesScaleTheSurfaceAndZeroSizesLeaveItInSamples) {
  std::vector<int> samples = Volume(3, 3, 3);
  samples[13] = 255;
  struct Case {
    double vx, vy, vz, ex, ey, ez;
  };
  for (const Case& c : {Case{0.2, 0.3, 0.4, 0.2, 0.3, 0.4}, Case{0, 1e-3, 1e-3, 1, 1, 1}}) {
    SampleVolume volume;
    ASSERT_TRUE(volume.Build(3, 3, 3, 8, samples, c.vx > 0 ? c.vx : 1e-3, c.vy, c.vz));
    IImageDataProvider* inner = nullptr;
    ASSERT_EQ(volume.Image()->QueryInterface(IID_PPV_ARGS(&inner)), S_OK);
    auto* provider = new yrel::testing::ForeignImageProvider(inner);
    inner->Release();
    provider->voxelSizeX = c.vx;
    const ExtractedMesh mesh = Extract(provider, 0.5);
    provider->Release();
    ASSERT_EQ(mesh.positions.size(), 6u);
    float hi[3] = {0, 0, 0};
    for (const auto& p : mesh.positions)
      for (int k = 0; k < 3; ++k) hi[k] = std::max(hi[k], p[k]);
    const double reach = 2.0 - 127.0 / 255.0;
    EXPECT_NEAR(hi[0], reach * c.ex, 1e-5);
    EXPECT_NEAR(hi[1], reach * c.ey, 1e-5);
    EXPECT_NEAR(hi[2], reach * c.ez, 1e-5);
  }
}

TEST(ExtractionPass, AnAbortDuringTheFirstLinePairEndsAfterTheFirstCap) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.cz = 0.0, ball.radius = 0.4;
  ASSERT_TRUE(phantom.Build(16, 16, 16, {ball}, 1, 1, 1));
  auto* progress = yrel::testing::MakeRecordingProgress();
  ASSERT_NE(progress, nullptr);
  progress->abortAfter = 0;
  CollectingSurfaceBuilder builder;
  ClearRecordedError();
  const HRESULT hr = builder.ExtractChannel(phantom.Image(), progress, 0, 0, ThresholdSettings(0.5));
  EXPECT_EQ(hr, E_ABORT);
  EXPECT_EQ(GetRecordedError(), E_ABORT);
  EXPECT_EQ(builder.slices, 1);
  EXPECT_EQ(builder.finishes, 0);
  // The cap on z = 0 and the first row of cubes stay in the store.
  EXPECT_GT(builder.GetMesh().GetTriangleCount(), 0u);
  ClearRecordedError();
  progress->Release();
}

TEST(ExtractionPass, SixteenBitSamplesAboveTwelveBitsCountAsFullScale) {
  // 65535 is read as 4095: a threshold of 0.9 (3685) puts the crossing
  // between 0 and 4095 at 0.9, not between 0 and 65535.
  SampleVolume volume;
  std::vector<int> samples = Volume(3, 3, 3);
  samples[13] = 65535;
  ASSERT_TRUE(volume.Build(3, 3, 3, 16, samples));
  const ExtractedMesh mesh = Extract(volume.Image(), 0.9);
  ASSERT_EQ(mesh.positions.size(), 6u);
  for (const auto& p : mesh.positions)
    EXPECT_NEAR(std::fabs(p[0] - 1) + std::fabs(p[1] - 1) + std::fabs(p[2] - 1), 1.0 - 3685.0 / 4095.0, 1e-4);
  ExpectClosed(mesh, "16-bit voxel");
}

TEST(ExtractionPass, RunLeavesNothingInTheStoreAndReportsProgressPerLinePair) {
  VolumePhantom phantom;
  PhantomChannel ball;
  ASSERT_TRUE(phantom.Build(12, 10, 8, {ball, ball}, 1, 1, 1));
  auto* progress = yrel::testing::MakeRecordingProgress();
  ASSERT_NE(progress, nullptr);
  CollectingSurfaceBuilder builder;
  EXPECT_EQ(builder.Run(phantom.Image(), progress, 1, ThresholdSettings(0.5)), S_OK);
  EXPECT_EQ(builder.GetMesh().GetTriangleCount(), 0u);
  EXPECT_EQ(builder.GetMesh().GetCommittedBytes(), 0u);
  EXPECT_FALSE(builder.mesh.triangles.empty());
  // One advance of 1 / (7 x 9 x 2) per line pair: half the progress for one channel.
  EXPECT_EQ(progress->steps.load(), 7 * 9);
  EXPECT_EQ(builder.slices, 8);
  progress->Release();
}

TEST(ExtractionPass, ThePassesRowsAreNoLongerCorrectedOnceItHasEnded) {
  // The mesh stays in the store after the pass; a later move of its vertex
  // pool must not reach the pass's working rows, which are gone.
  VolumePhantom phantom;
  PhantomChannel ball;
  ASSERT_TRUE(phantom.Build(12, 12, 12, {ball}, 1, 1, 1));
  CollectingSurfaceBuilder builder;
  ASSERT_EQ(builder.ExtractChannel(phantom.Image(), nullptr, 0, 0, ThresholdSettings(0.5)), S_OK);
  CMeshStore& store = builder.GetMesh();
  const size_t triangles = store.GetTriangleCount();
  ASSERT_GT(triangles, 0u);
  const int moves = store.GetVertexPoolMoves();
  ASSERT_EQ(store.SetVertexRing(1), S_OK);
  ASSERT_NE(store.ReserveVertexSlots(400000), nullptr);
  EXPECT_GT(store.GetVertexPoolMoves(), moves);
  // The triangles still name vertices of the moved pool.
  const auto mesh = CollectingSurfaceBuilder::Snapshot(store);
  EXPECT_EQ(mesh.triangles.size(), triangles);
  for (const auto& t : mesh.triangles) EXPECT_TRUE(t[0] >= 0 && t[1] >= 0 && t[2] >= 0);
}
