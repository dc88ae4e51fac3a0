// Form removal, the curved fits and the solvers under them, on height maps
// of known surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/CircleFormFit.h"
#include "dataserver/topography/compute/CylinderFormFit.h"
#include "dataserver/topography/compute/FormRemoval.h"
#include "dataserver/topography/compute/LinearSolvers.h"
#include "dataserver/topography/compute/SphereFormFit.h"
#include "dataserver/topography/testing/SyntheticZStack.h"

namespace {

// Owns one reference and gives it back at the end of the scope. The conversion lends the store to
// a call without passing the reference on. It must not be copied, since each copy would release
// the same reference.
struct Released {
  CImageDataStore* store;
  explicit Released(CImageDataStore* s) : store(s) {}
  ~Released() { store->Release(); }
  CImageDataStore* operator->() const { return store; }
  operator CImageDataStore*() const { return store; }
};

TEST(LinearSolvers, GaussJordanSolvesAndInvertsAndNamesItsFailures) {
  double m[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
  double b[3] = {3, 5, 5};  // solution (1, 1, 1)
  // The solver works through row pointers and in place: the right side is replaced by the solution
  // and the matrix by its inverse, so both must be set up again before another solve.
  double* rows[3] = {m[0], m[1], m[2]};
  ASSERT_EQ(SolveGaussJordan(rows, b, 3), kSolverOk);
  for (double v : b) EXPECT_NEAR(v, 1.0, 1e-12);
  // the matrix became the inverse: row 0 times the original column 0 is 1
  EXPECT_NEAR(m[0][0] * 2 + m[0][1] * 1 + m[0][2] * 0, 1.0, 1e-12);

  // The second row is twice the first, so elimination leaves 4 - 2 x 2 = 0 as the second pivot.
  double s[2][2] = {{1, 2}, {2, 4}}, sb[2] = {1, 2};
  double* srows[2] = {s[0], s[1]};
  EXPECT_EQ(SolveGaussJordan(srows, sb, 2), kSolverSingular);
  double one[1] = {1}, ob[1] = {1};
  double* orows[1] = {one};
  // A single equation is refused for its size alone, although 1 x = 1 has a solution.
  EXPECT_EQ(SolveGaussJordan(orows, ob, 1), kSolverTooSmall);
}

TEST(LinearSolvers, CholeskyRefusesAMatrixThatIsNotPositiveDefinite) {
  double m[4] = {4, 2, 2, 3}, b[2] = {6, 5};  // solution (1, 1)
  ASSERT_TRUE(SolveCholesky(2, m, b));
  EXPECT_NEAR(b[0], 1.0, 1e-12);
  EXPECT_NEAR(b[1], 1.0, 1e-12);
  // Two equal rows leave 1 - 1 = 0 after the first step, so the matrix is only semidefinite. The
  // matrix above passes because its determinant is 4 x 3 - 2 x 2 = 8.
  double singular[4] = {1, 1, 1, 1}, sb[2] = {1, 1};
  EXPECT_FALSE(SolveCholesky(2, singular, sb));
}

// y = a0 * exp(a1 * x) through five points, plain residuals.
class ExponentialFit : public CLevenbergMarquardtFitter {
 public:
  // Returns data minus model, while `g` receives the derivatives of the model and not of that
  // difference. The signs belong together: reversing only one of them would send the steps away
  // from the minimum. The data follow the model exactly, so the parameters can be recovered to
  // 1e-6.
  double EvaluatePoint(int i, const double* a, double* g) override {
    const double x = i, model = a[0] * std::exp(a[1] * x), y = 2.0 * std::exp(0.3 * x);
    g[0] = std::exp(a[1] * x);
    g[1] = a[0] * x * std::exp(a[1] * x);
    return y - model;
  }
};

TEST(LevenbergMarquardtFitter, StepsConvergeAndReportTheirCodes) {
  ExponentialFit fit;
  double a[2] = {1.0, 0.1}, chi2 = 0;
  // The last argument is 0 for the call that starts a fit and 2 for those that continue it. The
  // fitter keeps its state between them, so one object must serve the whole sequence.
  ASSERT_EQ(fit.Step(5, a, 2, &chi2, 0), kSolverOk);
  const double first = chi2;
  // Thirty steps are more than the fit needs; those after convergence must still report success.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(fit.Step(5, a, 2, &chi2, 2), kSolverOk);
  EXPECT_LT(chi2, first);
  EXPECT_NEAR(a[0], 2.0, 1e-6);
  EXPECT_NEAR(a[1], 0.3, 1e-6);
  double b[1] = {1.0};
  EXPECT_EQ(fit.Step(5, b, 1, &chi2, 0), kSolverTooSmall);
}

TEST(LevenbergMarquardtFitter, ASingularSystemIsReportedAndKeepsTheParameters) {
  // Zero derivatives give a normal matrix of zeros, and scaling its diagonal cannot make it
  // regular. The starting call still succeeds; the failure appears only with the next step.
  class Flat : public CLevenbergMarquardtFitter {  // no point depends on the parameters
   public:
    double EvaluatePoint(int, const double*, double* g) override {
      g[0] = g[1] = 0;
      return 1.0;
    }
  } fit;
  double a[2] = {3, 4}, chi2 = 0;
  ASSERT_EQ(fit.Step(4, a, 2, &chi2, 0), kSolverOk);
  EXPECT_EQ(fit.Step(4, a, 2, &chi2, 2), kSolverSingular);
  EXPECT_EQ(a[0], 3);
  EXPECT_EQ(a[1], 4);
}

TEST(FormRemoval, APlaneFitLeavesAPerfectlyTiltedPlaneAt2048) {
  Released source(MakeHeightMap(40, 30, TiltedPlane(1000, 3.0, -2.0)));
  Released output(new CImageDataStore);
  // Starts at 1 so that the 0 expected below proves that a plane fit writes the value.
  double curvature = 1;
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormPlane, FALSE, 0, 0, &curvature));
  EXPECT_EQ(curvature, 0);
  // The residual of a perfect plane is 0 everywhere and is stored at the middle level 2048, which
  // keeps these pixels distinct from those without height.
  for (int v : ReadPlane(output)) ASSERT_NEAR(v, 2048, 1);
  EXPECT_EQ(output->GetIntensityFactor(0), source->GetIntensityFactor(0));
}

TEST(FormRemoval, ASingularPlaneFitLeavesTheMapUncorrected) {
  // valid pixels only in column 3: the plane system is singular
  Released source(MakeHeightMap(9, 9, [](int x, int y) { return x == 3 ? 500.0 + y : std::nan(""); }));
  Released output(new CImageDataStore);
  // With a single column of heights the slope across the columns is undetermined. The call still
  // returns TRUE and hands the levels through unchanged, without even moving them to 2048.
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormPlane, FALSE, 0, 0, nullptr));
  const std::vector<int> out = ReadPlane(output), in = ReadPlane(source);
  EXPECT_EQ(out, in);
}

TEST(FormRemoval, InvertCentringAndClipping) {
  struct Case {
    const char* name;
    SurfaceHeight level;
    BOOL invert;
    int x, expected;
  } cases[] = {
      {"a constant 2048 inverts to 2048", FlatSurface(2048), TRUE, 0, 2048},
      {"level 1 inverts to 4095", FlatSurface(1), TRUE, 0, 4095},
      {"level 4095 inverts to 1", FlatSurface(4095), TRUE, 0, 1},
      {"without invert a level stays", FlatSurface(77), FALSE, 2, 77},
  };
  for (const Case& c : cases) {
    Released source(MakeHeightMap(4, 3, c.level));
    Released output(new CImageDataStore);
    ASSERT_TRUE(FitAndRemoveForm(output, source, c.invert, kFormNone, FALSE, 0, 0, nullptr)) << c.name;
    EXPECT_EQ(ReadPlane(output)[c.x], c.expected) << c.name;
  }
}

TEST(FormRemoval, ResidualsBeyondTheRangeAreCentredWithTheStartValues) {
  Released source(MakeHeightMap(2, 1, [](int x, int) { return x ? 3000.0 : 100.0; }));
  // The same output serves all three runs, so each call has to replace the map left by the one
  // before.
  Released output(new CImageDataStore);
  // pitch in height per length: 200 levels per pixel
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormNone, TRUE, 0.0, 0.0, nullptr));
  EXPECT_EQ(ReadPlane(output), (std::vector<int>{100, 3000}));
  // Converts levels and pixels to lengths: `lh` is the height of one level, the full range divided
  // by 4095, and `dx` is the width of a pixel.
  const double lh = source->GetIntensityFactor(0) / 4095, dx = source->GetVoxelSizeX();
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormNone, TRUE, 200 * lh / dx, 0.0, nullptr));
  // r = z - (200 x - 200 (0 + 1)) = 300, 3000: inside, not centred
  EXPECT_EQ(ReadPlane(output), (std::vector<int>{300, 3000}));
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormNone, TRUE, -(200 * lh / dx), 0.0, nullptr));
  // r = z - (-200 x + 200) = -100, 3000: moved by +50.5, the lowest clipped to 0
  EXPECT_EQ(ReadPlane(output), (std::vector<int>{0, 3050}));
}

TEST(FormRemoval, TheSphereShiftOfCurvatureZeroChangesNothing) {
  Released map(MakeHeightMap(10, 10, TiltedPlane(100, 5, 7)));
  const std::vector<int> before = ReadPlane(map);
  ASSERT_TRUE(ApplySphereShift(map, 0.0));
  EXPECT_EQ(ReadPlane(map), before);
  // A curvature that is not a number is refused before any pixel changes, and the form removal
  // refuses such a start value in the same way.
  EXPECT_FALSE(ApplySphereShift(map, std::nan("")));
  EXPECT_EQ(ReadPlane(map), before);
  Released output(new CImageDataStore);
  EXPECT_FALSE(FitAndRemoveForm(output, map, FALSE, kFormPlane, TRUE, std::nan(""), 0, nullptr));
}

TEST(FormRemoval, TheSphereShiftFlattensASphereOfTheGivenCurvature) {
  const double lh = 1e-9, dx = 1e-6, R = 2e-3;  // metres: a bowl of 2 mm
  Released map(MakeHeightMap(64, 64, [&](int x, int y) {
    const double px = (x - 31.5) * dx, py = (y - 31.5) * dx;
    // The height above the lowest point of the bowl in levels of 1 nm, on top of 1000. At a
    // corner, 31.5 pixels from the middle both ways, this is about 496 levels, so a shift that did
    // nothing would miss the tolerance of 2 by far.
    return 1000 + (R - std::sqrt(R * R - px * px - py * py)) / lh;
  }, dx, dx, 4095 * lh));
  ASSERT_TRUE(ApplySphereShift(map, 1 / R));
  const std::vector<int> out = ReadPlane(map);
  const int centre = out[32 * 64 + 32];
  for (int v : out) ASSERT_NEAR(v, centre, 2);
}

TEST(FormRemoval, ASphereFitRecoversTheRadiusAndLeavesAFlatResidual) {
  const double dx = 1e-6, lh = 1e-8, R = 150.0;  // pixels
  Released source(MakeHeightMap(100, 100, SphereCap(48, 52, 3500, R, lh / dx), dx, dx, 4095 * lh));
  Released output(new CImageDataStore);
  double curvature = 0;
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormSphere, FALSE, 0, 0, &curvature));
  // The radius of 150 pixels of 1 um has to come back as 150 um within 1 percent; the curvature is
  // in units of one over metres.
  EXPECT_NEAR(1 / curvature, R * dx, 0.01 * R * dx);
  for (int v : ReadPlane(output)) {
    // Pixels without height stay 0 and are left out of the flatness check.
    if (v) {
      ASSERT_NEAR(v, 2048, 3);
    }
  }
}

TEST(FormRemoval, ACylinderFitRecoversTheRadiusAndAxis) {
  struct Case {
    const char* name;
    double angle;
  } cases[] = {{"axis along the columns", 0.0}, {"axis turned by 0.3 rad", 0.3}, {"axis along the lines", 1.5707963}};
  // The three directions cover an axis along either side of the map and one in between, where the
  // height depends on both coordinates.
  for (const Case& c : cases) {
    const double dx = 1e-6, lh = 1e-8, R = 120.0;
    Released source(MakeHeightMap(90, 80, CylinderCap(45, 40, c.angle, 3800, R, lh / dx), dx, dx, 4095 * lh));
    Released output(new CImageDataStore);
    double curvature = 0;
    ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormCylinder, FALSE, 0, 0, &curvature)) << c.name;
    EXPECT_NEAR(1 / curvature, R * dx, 0.02 * R * dx) << c.name;
    int off = 0;
    // Counts the deviating pixels instead of asserting on each one, so a bad fit gives one message
    // per case.
    for (int v : ReadPlane(output)) off += v && std::abs(v - 2048) > 4;
    EXPECT_EQ(off, 0) << c.name;
  }
}

TEST(CurvedFormFit, TheFitsFindTheApexAndTheAxis) {
  const double zs = 0.01;  // pixel lengths per level
  // The returned pointers lead into `map`, which therefore must outlive them and must not be
  // resized while they are in use.
  auto rows = [](std::vector<WORD>& map, int lines, int samples) {
    std::vector<WORD*> r;
    for (int y = 0; y < lines; ++y) r.push_back(&map[static_cast<size_t>(y) * samples]);
    return r;
  };
  struct CylinderCase {
    double angle;
  } cylinders[] = {{0.0}, {0.4}, {-0.7}};
  for (const CylinderCase& c : cylinders) {
    const SurfaceHeight level = CylinderCap(40, 35, c.angle, 3800, 100, zs);
    std::vector<WORD> map(80 * 70), out(map.size());
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 80; ++x) {
        const double v = level(x, y);
        // A NaN must become 0 before rounding, because lround has no defined result for it.
        map[y * 80 + x] = std::isnan(v) ? 0 : static_cast<WORD>(std::lround(v));
      }
    std::vector<WORD*> in = rows(map, 70, 80), result = rows(out, 70, 80);
    CCylinderFormFit fit;
    ASSERT_TRUE(fit.Fit(result.data(), in.data(), 70, 80, FormFitVoxels{1e-6, 1e-6, zs * 1e-6}, FALSE)) << c.angle;
    const double* a = fit.GetParameters();
    // The radius is in pixel lengths, not in metres.
    EXPECT_NEAR(a[0], 100, 2) << c.angle;
    // the axis direction is only defined up to half a turn
    const double turn = std::remainder(a[4] - c.angle, 3.14159265358979);
    EXPECT_NEAR(turn, 0, 0.01) << c.angle;
    EXPECT_NEAR(a[3], 0, 0.01) << c.angle;  // no tilt
    // the axis passes through (40, 35): across = d0 there
    const double across = std::cos(a[4]) * 40 - std::sin(a[4]) * 35;
    EXPECT_NEAR(across, a[1], 0.5) << c.angle;
  }
  std::vector<WORD> map(90 * 90), out(map.size());
  const SurfaceHeight cap = SphereCap(41, 47, 3600, 120, zs);
  // No NaN test is needed here: the corner farthest from the apex (41, 47) is about 67 pixels
  // away, well inside the radius of 120, so every pixel has a height.
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 90; ++x) map[y * 90 + x] = static_cast<WORD>(std::lround(cap(x, y)));
  std::vector<WORD*> in = rows(map, 90, 90), result = rows(out, 90, 90);
  CSphereFormFit sphere;
  ASSERT_TRUE(sphere.Fit(result.data(), in.data(), 90, 90, FormFitVoxels{1e-6, 1e-6, zs * 1e-6}, FALSE));
  const double* a = sphere.GetParameters();
  EXPECT_NEAR(a[0], 120, 1.5);
  EXPECT_NEAR(a[1], 41, 0.2);
  EXPECT_NEAR(a[2], 47, 0.2);
  // The apex height is in pixel lengths as well: 3600 levels x 0.01 = 36.
  EXPECT_NEAR(a[3], 3600 * zs, 0.05);
  EXPECT_FALSE(sphere.IsCentreAbove());  // a cap: the centre lies below
}

TEST(FormRemoval, ACircleFitOfAProfileReturnsOneByTheRadius) {
  const double dx = 1e-6, lh = 1e-8, R = 300.0;
  // A map of a single line is fitted with a circle although the sphere is asked for. The expected
  // curvature is 1 / 300 um, about 3333 per metre.
  Released source(MakeHeightMap(200, 1, SphereCap(90, 0, 3000, R, lh / dx), dx, dx, 4095 * lh));
  Released output(new CImageDataStore);
  double curvature = 0;
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormSphere, FALSE, 0, 0, &curvature));
  EXPECT_NEAR(curvature, 1 / (R * dx), 0.01 / (R * dx));
  for (int v : ReadPlane(output)) ASSERT_NEAR(v, 2048, 2);
}

TEST(FormRemoval, AFlatMapFailsTheSphereFitAndIsOnlyCentred) {
  Released source(MakeHeightMap(30, 30, FlatSurface(700)));
  CSphereFormFit fit;
  // The output starts at 1 to show that the fit writes a levelled map even when it returns FALSE.
  std::vector<WORD> in(900, 700), out(900, 1);
  std::vector<WORD*> inRows, outRows;
  for (int y = 0; y < 30; ++y) inRows.push_back(&in[y * 30]), outRows.push_back(&out[y * 30]);
  EXPECT_FALSE(fit.Fit(outRows.data(), inRows.data(), 30, 30, FormFitVoxels{1e-6, 1e-6, 1e-9}, FALSE));
  EXPECT_EQ(fit.GetCurvature(), 0);
  for (WORD v : out) ASSERT_NEAR(v, 2048, 1);  // the paraboloid removed
  Released output(new CImageDataStore);
  double curvature = 5;
  // The form removal does not pass the failed fit on: it returns TRUE, replaces the 5 by curvature
  // 0 and keeps the level 700 instead of taking over the 2048 that the fit wrote.
  ASSERT_TRUE(FitAndRemoveForm(output, source, FALSE, kFormSphere, FALSE, 0, 0, &curvature));
  EXPECT_EQ(curvature, 0);
  for (int v : ReadPlane(output)) ASSERT_EQ(v, 700);  // inside the range: not moved
}

// Exposes the reduction of the curved fits.
class ReductionProbe : public CSphereFormFit {
 public:
  // Runs the reduction without the solver. The source and the height scale must be set before
  // ReduceData, and the rows must stay alive as long as the probe uses them.
  size_t Reduce(WORD* const* rows, int lines, int samples) {
    SetSource(rows, lines, samples);
    m_zs = 1;
    ReduceData();
    return m_points.size();
  }
  double FirstWeight() const { return m_points.front().w; }
};

TEST(CurvedFormFit, TheReductionUsesMoreThan1000AndAtMost10000Points) {
  struct Case {
    int lines, samples;
    size_t expected;  // 0: only the bounds are checked
  } cases[] = {{100, 100, 1089}, {10, 10, 16}, {2048, 2048, 0}, {300, 4000, 0}};
  for (const Case& c : cases) {
    std::vector<WORD> map(static_cast<size_t>(c.lines) * c.samples, 100);
    std::vector<WORD*> rows;
    for (int y = 0; y < c.lines; ++y) rows.push_back(&map[static_cast<size_t>(y) * c.samples]);
    ReductionProbe probe;
    const size_t n = probe.Reduce(rows.data(), c.lines, c.samples);
    if (c.expected) {
      EXPECT_EQ(n, c.expected) << c.lines << " x " << c.samples;
    } else {
      EXPECT_GT(n, 1000u) << c.lines << " x " << c.samples;
      EXPECT_LE(n, 10000u) << c.lines << " x " << c.samples;
    }
    // Every pixel of these maps has a height, and the first point then carries the full weight of
    // 1.
    EXPECT_DOUBLE_EQ(probe.FirstWeight(), 1.0);
  }
}

}  // namespace
