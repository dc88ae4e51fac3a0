// The slice compositing driver through its four hooks: the walk orders of
// every principal axis and sign in tiles and 32-column blocks, thin
// volumes, frames without channels, failures and aborts that keep the last
// frame, the presentation cache, and maximum projections of two cubes in
// two channels against projections computed directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/testing/RecordingCompositor.h"
#include "dataserver/render3d/testing/RecordingProgress.h"

namespace slice_driver_test {

using namespace yrel::testing;

// Renders small synthetic volumes through test compositors and checks what the slice driver hands
// to its hooks and what it publishes. Turned builds the view, ExpectedWalk derives the order of
// line pairs from the driver's own matrix, and the walk test compares that list with the recorded
// pairs one by one. Other tests cover the column blocks, frames without pairs, and failed or
// aborted frames, which must leave the published one in place. The test of Present follows a
// running count of compositions, so the order of its calls matters.
class SliceDriverTest : public FrameTest {};

CMatrix4 Turned(double aboutY, double aboutX) {
  CMatrix4 m;
  m.RotateDegrees(aboutY, 0, 1, 0);
  m.RotateDegrees(aboutX, 1, 0, 0);
  return m;
}

// The walk as the driver must take it.
std::vector<RecordedPair> ExpectedWalk(int axis, const CMatrix4& m, int nx, int ny, int nz) {
  // The third row tells how depth changes along x, y and z. A positive element means that depth
  // grows with the index, so the walk ascends; zero or a negative element gives the descending
  // walk.
  const double r20 = m.GetElement(2, 0), r21 = m.GetElement(2, 1), r22 = m.GetElement(2, 2);
  std::vector<RecordedPair> out;
  // j starts at 1, so n lines give n - 1 pairs. With n = 4 the ascending pairs are 0-1, 1-2, 2-3
  // and the descending ones 3-2, 2-1, 1-0.
  auto pairOf = [](int j, int n, bool up, int& a, int& b) {
    a = up ? j - 1 : n - j;
    b = up ? j : n - j - 1;
  };
  if (axis == 0 || axis == 1) {
    // For axis 0 a section is a z slice and pairs step along y; for axis 1 a section is a y slice
    // and pairs step along z. Lines run along x in both, hence the count nx.
    const int sections = axis == 0 ? nz : ny, lines = axis == 0 ? ny : nz;
    const bool sectionsUp = (axis == 0 ? r22 : r21) > 0, stepsUp = (axis == 0 ? r21 : r22) > 0;
    // A whole tile is finished before the next begins. With 13 sections the bands are 0-5, 6-11
    // and 12 alone, so std::min cuts the last one short.
    for (int band = 0; band < sections; band += 6)
      for (int jb = 1; jb < lines; jb += 6)
        for (int k = band; k < std::min(band + 6, sections); ++k) {
          const int s = sectionsUp ? k : sections - 1 - k;
          for (int j = jb; j < std::min(jb + 6, lines); ++j) {
            int a, b;
            pairOf(j, lines, stepsUp, a, b);
            // The two zeros at the end stand in the sample fields, which the test checks against
            // the phantom and not against this list.
            out.push_back(axis == 0 ? RecordedPair{0, a, s, 0, b, s, nx, 0, 0} : RecordedPair{0, s, a, 0, s, b, nx, 0, 0});
          }
        }
  } else {
    // Lines run along y here, so a pair covers a single column. The columns of a block all take
    // one z step before the next step, and a block completes its nz - 1 steps before the next
    // block starts.
    for (int b = 0; b < nx; b += 32)
      for (int jb = 1; jb < nz; jb += 6)
        for (int j = jb; j < std::min(jb + 6, nz); ++j) {
          int z0, z1;
          pairOf(j, nz, r22 > 0, z0, z1);
          for (int n = 0; n < std::min(32, nx - b); ++n) {
            const int x = r20 > 0 ? b + n : nx - 1 - b - n;
            out.push_back(RecordedPair{x, 0, z0, x, 0, z1, ny, 0, 0});
          }
        }
  }
  return out;
}

TEST_F(SliceDriverTest, EveryAxisAndSignIsWalkedBackToFrontInTilesWithTheRightLines) {
  VolumePhantom phantom;
  PhantomChannel noise{PhantomChannel::Noise};
  // Three different extents let a swapped axis show in the number of pairs: 13 x 13 = 169 for axis
  // 0, 14 x 12 = 168 for axis 1 and 9 x 12 = 108 for axis 2.
  ASSERT_TRUE(phantom.Build(9, 14, 13, {noise}));
  struct Case {
    double aboutY, aboutX;
    int axis;
  };
  const std::vector<Case> cases = {{0, 0, 0},   {180, 0, 0},  {10, 170, 0}, {0, 90, 1},  {0, -90, 1},
                                   {20, 80, 1}, {90, 0, 2},   {-90, 0, 2},  {80, 15, 2}, {-100, -20, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aboutY << " " << c.aboutX);
    CRenderPropertyData settings;
    PhantomSettings(settings, 3, 1);
    settings.SetTransformation(Turned(c.aboutY, c.aboutX));
    CRecordingCompositor driver;
    ASSERT_EQ(driver.Render(phantom.Image(), nullptr, &settings), S_OK);
    EXPECT_EQ(driver.GetPrincipalAxis(), c.axis);
    // The signs come from the driver's matrix: at right angles an element that is zero in theory
    // may be a tiny positive or negative number, and the expected direction has to follow that
    // same value.
    const std::vector<RecordedPair> expected = ExpectedWalk(c.axis, driver.GetTransformation(), 9, 14, 13);
    ASSERT_EQ(driver.pairs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const RecordedPair &e = expected[i], &p = driver.pairs[i];
      ASSERT_TRUE(e.x0 == p.x0 && e.y0 == p.y0 && e.z0 == p.z0 && e.x1 == p.x1 && e.y1 == p.y1 && e.z1 == p.z1 &&
                  e.count == p.count)
          << i << ": " << p.x0 << "," << p.y0 << "," << p.z0 << " " << p.x1 << "," << p.y1 << "," << p.z1;
      // The lines handed over are the image's lines at those starts.
      ASSERT_EQ(p.firstSample, phantom.Value(0, p.x0, p.y0, p.z0)) << i;
      ASSERT_EQ(p.secondSample, phantom.Value(0, p.x1, p.y1, p.z1)) << i;
    }
    // The view matrix maps the walk's first slice behind its last.
    const CMatrix4& m = driver.GetTransformation();
    // The first pair is the far end of the walk, and a larger transformed z is nearer to the
    // viewer. The 1e-9 allows for rounding when both depths are equal.
    const RecordedPair &front = driver.pairs.back(), &back = driver.pairs.front();
    EXPECT_LE(m.TransformZ(back.x0, back.y0, back.z0), m.TransformZ(front.x1, front.y1, front.z1) + 1e-9);
  }
}

TEST_F(SliceDriverTest, ConstantXSlicesAreReadInBlocksOf32Columns) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(40, 11, 4, {PhantomChannel{PhantomChannel::Noise}}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 3, 1);
  settings.SetTransformation(Turned(-90, 0));
  CRecordingCompositor driver;
  ASSERT_EQ(driver.Render(phantom.Image(), nullptr, &settings), S_OK);
  ASSERT_EQ(driver.GetPrincipalAxis(), 2);
  // The columns expected below hold for the descending direction, which is taken when this element
  // is zero or negative.
  ASSERT_LE(driver.GetTransformation().GetElement(2, 0), 0.0);
  // The first block runs from x = 39 down to 8, the second from 7 to 0.
  ASSERT_EQ(driver.pairs.size(), 40u * 3);
  EXPECT_EQ(driver.pairs[0].x0, 39);
  EXPECT_EQ(driver.pairs[31].x0, 8);
  EXPECT_EQ(driver.pairs[32].x0, 39);  // the next step of the first block
  // The first block takes 3 steps of 32 pairs, indices 0 to 95, so index 96 opens the second
  // block.
  EXPECT_EQ(driver.pairs[3 * 32].x0, 7);
  EXPECT_EQ(driver.pairs.back().x0, 0);
  for (const RecordedPair& p : driver.pairs) ASSERT_EQ(p.firstSample, phantom.Value(0, p.x0, 0, p.z0));
}

TEST_F(SliceDriverTest, ThinVolumesAndFramesWithoutChannelsRenderNoPairsButArePublished) {
  struct Case {
    int nx, ny, nz;
    double aboutY, aboutX;
    bool enabled;
  };
  // Pairs step along y for axis 0 and along z for axes 1 and 2, so an extent of 1 in that
  // direction leaves no pair. The last case would have 4 sections of 4 pairs, but its channel is
  // off.
  const std::vector<Case> cases = {{6, 1, 5, 0, 0, true},   // axis 0 with one line
                                   {6, 5, 1, 0, 90, true},  // axis 1 with one section
                                   {6, 5, 1, 90, 0, true},  // axis 2 with one section
                                   {6, 5, 4, 0, 0, false}};  // nothing enabled
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << "x" << c.nz);
    VolumePhantom phantom;
    ASSERT_TRUE(phantom.Build(c.nx, c.ny, c.nz, {PhantomChannel{}}));
    CRenderPropertyData settings;
    PhantomSettings(settings, 3, 1);
    settings.SetTransformation(Turned(c.aboutY, c.aboutX));
    settings.SetChannelEnabled(0, c.enabled ? 1 : 0);
    CRecordingCompositor driver;
    auto* progress = MakeRecordingProgress();
    ASSERT_EQ(driver.Render(phantom.Image(), progress, &settings), S_OK);
    // No tile is processed, so no step is reported, yet begin and end must run once and an image
    // must come out.
    EXPECT_EQ(progress->steps.load(), 0);
    progress->Release();
    EXPECT_EQ(driver.begun, 1);
    EXPECT_EQ(driver.ended, 1);
    EXPECT_TRUE(driver.pairs.empty());
    EXPECT_GT(driver.GetImage().GetElementCount(), 0u);
  }
}

TEST_F(SliceDriverTest, FailedEndsAndAbortsKeepTheLastFrameAndPresentCachesItsComposition) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 14, 13, {PhantomChannel{}}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 3, 1);
  settings.SetBackgroundColor(0x00FFFFFF);
  CRecordingCompositor driver;
  CDibSurface target;
  ASSERT_EQ(target.Resize(60, 50), S_OK);
  // Before the first frame: nothing but the background.
  EXPECT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 0);
  ASSERT_EQ(driver.Render(phantom.Image(), nullptr, &settings), S_OK);
  const int rows = driver.GetImage().GetDimension(0);
  // An aborted frame: E_ABORT during the first tile, the frame stays.
  auto* progress = MakeRecordingProgress();
  progress->abortAfter = 0;
  // A quarter turn about y would make the principal axis 2, so an axis still at 0 after the abort
  // shows that the published state was not replaced.
  settings.SetTransformation(Turned(90, 0));
  EXPECT_EQ(driver.Render(phantom.Image(), progress, &settings), E_ABORT);
  EXPECT_EQ(progress->steps.load(), 0);
  progress->Release();
  EXPECT_EQ(driver.GetImage().GetDimension(0), rows);
  EXPECT_EQ(driver.GetPrincipalAxis(), 0);
  // A failing end: nothing is published either.
  driver.failEnd = E_OUTOFMEMORY;
  // Here the error comes from the end hook, after the walk, and Render must pass that very code
  // on.
  EXPECT_EQ(driver.Render(phantom.Image(), nullptr, &settings), E_OUTOFMEMORY);
  EXPECT_EQ(driver.GetPrincipalAxis(), 0);
  driver.failEnd = S_OK;
  settings.ResetTransformation();

  // Present composes once, then reuses the composition while nothing changes.
  EXPECT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 0, 50}, &settings), S_OK);  // empty: nothing
  EXPECT_EQ(driver.composed, 0);
  ASSERT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 1);
  ASSERT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 1);
  // A changed zoom makes the stored composition stale, and so does a changed background: the count
  // goes from 1 to 2 and then to 3.
  settings.SetProjectionZoom(1.5);
  ASSERT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 2);
  settings.SetBackgroundColor(0x00000000);
  ASSERT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 3);
  // With the positioning frame every present composes and draws the box.
  settings.SetDrawFrame(1);
  for (int k = 0; k < 2; ++k) ASSERT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 5);
  // GDI may batch its drawing, so it is flushed before the bitmap's memory is read directly.
  GdiFlush();
  const auto* bits = static_cast<const DWORD*>(target.GetBits());
  int white = 0;
  for (int i = 0; i < 60 * 50; ++i) white += (bits[i] & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 40);  // the box's edges on the black background
  // A new frame empties the cache.
  settings.SetDrawFrame(0);
  // Turning the box off composes once more and leaves a reusable composition. The Render that
  // follows discards it although the settings are unchanged.
  ASSERT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 6);
  ASSERT_EQ(driver.Render(phantom.Image(), nullptr, &settings), S_OK);
  ASSERT_EQ(driver.Present(target.GetDC(), RECT{0, 0, 60, 50}, &settings), S_OK);
  EXPECT_EQ(driver.composed, 7);
}

TEST_F(SliceDriverTest, MaximumProjectionsOfTwoCubesInTwoChannelsMatchTheDirectProjection) {
  VolumePhantom phantom;
  PhantomChannel first{PhantomChannel::Box}, second{PhantomChannel::Box};
  first.cx = 0.3, first.cy = 0.35, first.cz = 0.3, first.radius = 0.15;
  second.cx = 0.7, second.cy = 0.6, second.cz = 0.65, second.radius = 0.2;
  second.level = 0.6;
  ASSERT_TRUE(phantom.Build(30, 26, 22, {first, second}));
  // At 0 and 90 degrees the rays run along z or x through whole rows of voxels, so the pixels can
  // be compared exactly, without interpolation.
  for (double aboutY : {0.0, 90.0}) {
    SCOPED_TRACE(aboutY);
    CRenderPropertyData settings;
    PhantomSettings(settings, 3, 2);
    settings.SetTransformation(Turned(aboutY, 0));
    CMaximumCompositor driver;
    ASSERT_EQ(driver.Render(phantom.Image(), nullptr, &settings), S_OK);
    const CMatrix4& m = driver.GetTransformation();
    const CMultiDimArray& image = driver.GetImage();
    auto** rows = static_cast<DWORD**>(image.GetAccessRoot());
    int bright[2] = {0, 0};
    // Along z (top view) or along x (turned): each ray's largest sample.
    const int nu = aboutY == 0 ? 30 : 26, nv = aboutY == 0 ? 26 : 22, nw = aboutY == 0 ? 22 : 30;
    for (int u = 0; u < nu; ++u)
      for (int v = 0; v < nv; ++v) {
        int expected[2] = {0, 0};
        double px = 0, py = 0;
        for (int w = 0; w < nw; ++w) {
          // u and v pick the ray and w runs along it: they stand for x, y, z in the top view and
          // for y, z, x in the turned one.
          const int x = aboutY == 0 ? u : w, y = aboutY == 0 ? v : u, z = aboutY == 0 ? w : v;
          for (int c = 0; c < 2; ++c) expected[c] = std::max(expected[c], phantom.Value(c, x, y, z));
          px = m.TransformX(x, y, z), py = m.TransformY(x, y, z);
        }
        // The voxels of a ray project to one pixel, so the position left by the last of them
        // serves; lround removes the rounding error of the matrix product.
        const DWORD pixel = rows[std::lround(py)][std::lround(px)];
        for (int c = 0; c < 2; ++c) {
          ASSERT_EQ(static_cast<int>((pixel >> (8 * c)) & 0xFF), expected[c]) << u << "," << v << " channel " << c;
          bright[c] += expected[c] > 0;
        }
      }
    // These counts ensure that enough rays hit a cube; otherwise comparing zeros with zeros would
    // pass.
    EXPECT_GT(bright[0], 20);
    EXPECT_GT(bright[1], 20);
  }
}

}  // namespace slice_driver_test
