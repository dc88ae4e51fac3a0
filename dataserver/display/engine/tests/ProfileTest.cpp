// Interpolated, float, polyline and Bezier profiles against direct reads of
// random stores, in memory and swapped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using namespace enginetest;

namespace {

// Adds the check for scratch slots still in use to the reporting fixture, whose own teardown runs
// last.
class ProfileTest : public ReportingTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
};

TEST_F(ProfileTest, InterpolatedProfilesBlendNeighbouringVoxelsAndVanishBesideZero) {
  for (int mode : {kStorageMemory, kStorageSwap}) {
    TestStore s(1, 1, 2, 4, 9, kImageType12Bit, mode, 280);
    // Row 2 of plane 1 with one voxel of value 0.
    std::vector<WORD> row(9);
    // The other voxels are 100 or more, so a 0 in the profile can only come from voxel 5 or from a
    // blend with it.
    for (int x = 0; x < 9; ++x) row[x] = static_cast<WORD>(x == 5 ? 0 : 100 + 37 * x);
    s.store()->WriteLine(0, 0, 1, 2, 9, kImageType12Bit, row.data());
    struct Case {
      double x0, x1;
    } cases[] = {{0, 8}, {0, 3.5}, {1, 7.5}};
    for (const Case& k : cases) {
      const double from[4] = {k.x0, 2, 1, 0}, to[4] = {k.x1, 2, 1, 0};
      double* values = nullptr;
      int count = 0;
      ASSERT_EQ(GetLineProfileInterpolated(&values, &count, nullptr, s.store(), 0, from, to, FALSE), 1);
      // The points of the line and their voxels' runs, directly.
      const long long n = std::max<long long>(static_cast<long long>(k.x1 - k.x0 + 1), 2);
      std::vector<int> voxel;
      for (long long i = 0; i < n; ++i) voxel.push_back(static_cast<int>(k.x0 + (k.x1 - k.x0) / (n - 1) * i));
      std::vector<int> runX, runLength;
      for (int v : voxel) {
        // Consecutive points in the same voxel form a run, kept as the voxel's X and its number of
        // points.
        if (runX.empty() || runX.back() != v) runX.push_back(v), runLength.push_back(0);
        ++runLength.back();
      }
      // The last run only serves as the target of the blend before it, so all but one of its
      // points move to the run before: lengths 2 and 3 become 4 and 1.
      if (runX.size() > 1 && runLength.back() > 1) runLength[runX.size() - 2] += runLength.back() - 1, runLength.back() = 1;
      std::vector<double> want;
      for (size_t r = 0; r + 1 < runX.size(); ++r)
        for (int l = 0; l < runLength[r]; ++l) {
          const double a = row[runX[r]], b = row[runX[r + 1]];
          // Within a run the value moves linearly toward the next voxel: point 1 of a run of 3 is
          // (2a + b) / 3. A zero on either side makes the whole run 0, so voxel 5 also blanks the
          // points of voxel 4.
          want.push_back(a && b ? ((runLength[r] - l) * a + l * b) / runLength[r] : 0);
        }
      // The end point yields no value of its own, hence one less than the number of points.
      ASSERT_EQ(count, static_cast<int>(n) - 1);
      ASSERT_EQ(std::vector<double>(values, values + count), want) << k.x0 << ".." << k.x1;
      std::free(values);
    }
    // Inside one voxel every value is 0.
    const double from[4] = {3.1, 2, 1, 0}, to[4] = {3.6, 2, 1, 0};
    double* values = nullptr;
    int count = 0;
    double step = 0;
    ASSERT_EQ(GetLineProfileInterpolated(&values, &count, &step, s.store(), 0, from, to, FALSE), 1);
    // Asking for the step switches to 1000 points, and the end point is left out again.
    ASSERT_EQ(count, 999);
    for (int i = 0; i < count; ++i) ASSERT_EQ(values[i], 0.0);
    std::free(values);
  }
}

TEST_F(ProfileTest, FloatProfilesReadTheFloatsWithoutTheEndPoint) {
  for (int mode : {kStorageMemory, kStorageSwap}) {
    auto* store = new CImageDataStore;
    const int type = kImageTypeFloat;
    ASSERT_EQ(store->Allocate(1, 1, 1, 3, 6, &type, mode, nullptr), 1);
    // These numbers have exact float representations, so they can be compared with the returned
    // doubles without a tolerance.
    std::vector<float> row{0.5f, -2.25f, 3.0f, 1e6f, 7.125f, -0.0625f};
    ASSERT_EQ(store->WriteLine(0, 0, 0, 1, 6, kImageTypeFloat, row.data()), 1);
    const double from[4] = {0, 1, 0, 0}, to[4] = {5, 1, 0, 0};
    double* values = nullptr;
    int count = 0;
    ASSERT_EQ(GetLineProfileFloat(&values, &count, nullptr, store, 0, from, to, FALSE), 1);
    // The line has 6 points, but the last one, -0.0625, is not part of the profile.
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], row[i]) << i;
    std::free(values);
    EXPECT_EQ(GetLineProfileInterpolated(&values, &count, nullptr, store, 0, from, to, FALSE), 0) << "not 8/12-bit";
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Invalid parameter for profile calculation.");
    // The store was made with new instead of through TestStore, so the test gives up its own
    // reference here.
    store->Release();
  }
}

TEST_F(ProfileTest, PolylinesAndStraightBezierChainsVisitTheVoxelsAlongThem) {
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int type : {kImageType8Bit, kImageType12Bit}) {
      TestStore s(2, 2, 3, 6, 8, type, mode, 290 + type);
      // Z steps are twice as long as X and Y steps, which shows whether lengths are measured in
      // metres or in indices.
      s.store()->SetVoxelSize(1e-6, 1e-6, 2e-6);
      CChannelLookupTables* lut = nullptr;
      ASSERT_TRUE(s.store()->GetLookupTables(&lut) && lut);
      std::vector<BYTE> ramp(256);
      // An inverted curve makes displayed values differ from raw samples, so a profile that skips
      // the lookup table fails.
      for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i);
      lut->SetCurveFromTable8(1, ramp.data());
      // The expected table is read back from the store's own curve and widened to int, so the
      // checks below work alike for 256 and 4096 entries.
      std::vector<int> display(type == kImageType8Bit ? 256 : 4096);
      if (type == kImageType8Bit) {
        std::vector<BYTE> t(256);
        lut->GetTable8(1, t.data(), 0);
        display.assign(t.begin(), t.end());
      } else {
        std::vector<WORD> t(4096);
        lut->GetTable16(1, t.data(), 0);
        display.assign(t.begin(), t.end());
      }
      // Gives back the use obtained from GetLookupTables; the changed curve stays with the store
      // for the profile calls.
      lut->DropUse();
      SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
      // Polyline (0,1) -> (5,1) -> (5,4) in plane 2, then off the image to (9,4).
      const double px[4] = {0, 5, 5, 9}, py[4] = {1, 1, 4, 4}, pz[4] = {2, 2, 2, 2};
      int* values = nullptr;
      double *xs = nullptr, *ys = nullptr;
      int count = 0;
      double step = 0;
      ASSERT_EQ(GetPolylineProfile(&values, &xs, &ys, nullptr, &count, nullptr, s.store(), 1, px, py, pz, 4, 1, FALSE),
                1);
      // The pieces are 5, 3 and 4 voxels long, so 12 steps and 13 points; the corners are counted
      // once.
      ASSERT_EQ(count, 13);  // length 12
      for (int l = 0; l < count; ++l) {
        // Point 7 is two steps into the second piece, at (5, 3), and point 12 is the end at (9,
        // 4).
        const int x = l <= 5 ? l : l <= 8 ? 5 : 5 + (l - 8), y = l <= 5 ? 1 : l <= 8 ? 1 + (l - 5) : 4;
        EXPECT_NEAR(xs[l], x, 1e-9) << l;
        EXPECT_NEAR(ys[l], y, 1e-9) << l;
        // Points off the image read 0, shown through the table like any sample.
        EXPECT_EQ(values[l], display[x < 8 ? s.Sample(1, x, y, 2, 1) : 0]) << "point " << l;
      }
      std::free(values), std::free(xs), std::free(ys);
      // A Z step counts twice its index distance.
      const double qx[2] = {3, 3}, qy[2] = {2, 2}, qz[2] = {0, 2};
      // Passing a step pointer asks for 1000 points here too. The coordinate outputs are optional
      // and left out.
      ASSERT_EQ(GetPolylineProfile(&values, nullptr, nullptr, nullptr, &count, &step, s.store(), 1, qx, qy, qz, 2, 0,
                                   FALSE),
                1);
      EXPECT_EQ(count, 1000);
      // Two planes at 2e-6 are 4e-6 metres, divided over 1000 points.
      EXPECT_NEAR(step, 1e-6 * 4 / 1000, 1e-15);
      EXPECT_EQ(values[0], display[s.Sample(1, 3, 2, 0, 0)]);
      EXPECT_EQ(values[999], display[s.Sample(1, 3, 2, 2, 0)]);
      std::free(values);
      // Two straight segments of evenly spaced control points: x = 0..6 along line 3.
      const double bx[7] = {0, 1, 2, 3, 4, 5, 6}, by[7] = {3, 3, 3, 3, 3, 3, 3}, bz[7] = {1, 1, 1, 1, 1, 1, 1};
      double* cx = nullptr;
      ASSERT_EQ(GetBezierProfile(&values, &cx, nullptr, nullptr, &count, nullptr, s.store(), 1, bx, by, bz, 7, 0,
                                 FALSE),
                1);
      ASSERT_EQ(count, 7);
      for (int l = 0; l < count; ++l) {
        // Looser than for the polyline, since positions along a curve are approximated.
        EXPECT_NEAR(cx[l], l, 1e-6);
        EXPECT_EQ(values[l], display[s.Sample(1, l, 3, 1, 0)]) << "point " << l;
      }
      std::free(values), std::free(cx);
    }
}

TEST_F(ProfileTest, CurveProfilesRefuseShortOrMisshapenPointLists) {
  TestStore s(1, 2, 2, 4, 5, kImageType8Bit, kStorageMemory, 300);
  const double x[5] = {0, 1, 2, 3, 4}, y[5] = {}, z[5] = {};
  // Stays null through the loop, as refused calls must not write to it; the check in each round
  // depends on that.
  int* values = nullptr;
  int count = 0;
  struct Case {
    const char* what;
    bool bezier;
    int n, time;
  } cases[] = {{"polyline of one point", false, 1, 0}, {"Bezier of five points", true, 5, 0},
               {"Bezier of three points", true, 3, 0}, {"time beyond", false, 2, 2}};
  for (const Case& k : cases) {
    const int r = k.bezier ? GetBezierProfile(&values, nullptr, nullptr, nullptr, &count, nullptr, s.store(), 0, x, y,
                                              z, k.n, k.time, FALSE)
                           : GetPolylineProfile(&values, nullptr, nullptr, nullptr, &count, nullptr, s.store(), 0, x,
                                                y, z, k.n, k.time, FALSE);
    EXPECT_EQ(r, 0) << k.what;
    EXPECT_EQ(values, nullptr) << k.what;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << k.what;
    EXPECT_EQ(calls[0].text, "Invalid parameter for profile calculation.");
    // A refusal must not leave the store locked, or later access to it could be blocked.
    EXPECT_TRUE(StoreUnlocked(s.store()));
  }
  // Four is the smallest valid count, so the refusals above are due to the shape of the list and
  // not to the coordinates.
  ASSERT_EQ(GetBezierProfile(&values, nullptr, nullptr, nullptr, &count, nullptr, s.store(), 0, x, y, z, 4, 0, FALSE),
            1)
      << "four points form one segment";
  std::free(values);
}

}  // namespace
