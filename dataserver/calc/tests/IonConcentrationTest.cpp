// The ion concentration calculation: every method, dye kind and curve type
// against concentrations the test computes from the formulas, the points
// and fits itself; the merging of calibration points; background, preview,
// the destination's labelling; in situ calibration per region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/ion/CalibrationGraph.h"
#include "dataserver/calc/ion/CalibrationModel.h"
#include "dataserver/calc/ion/IonConcentrationCalculation.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/calc/testing/LeastSquaresReference.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace ion_concentration_test {

using P = CIonConcentrationParameters;
// Runs the ion concentration calculation on a small synthetic two-channel image and compares
// destination samples with values worked out here. MakeSet prepares the parameters, Run passes
// them with the fixture's source to CalculateIonConcentration, and Piecewise, Interpolant and
// PolynomialFit supply reference curves. A float destination holds (c - MinConc) / (MaxConc -
// MinConc), which is (c - 0.1) / 2.4 with MakeSet's range. The calculation returns 1 on success,
// -2 for arguments it refuses and 0 when no calibration can be made. Other tests drive the
// calibration model, the region labels or the calibration graph directly.
constexpr int kX = 24, kY = 3;

// The intensity (or numerator; the denominator is 100) of sample x.
double Numerator(int x) { return 20.0 + 9.0 * x; }
constexpr double kDenominator = 100.0;

// The two lists run in parallel, concentrations first. The values are the measured intensities or
// ratios, and a calibration maps a value to its concentration, so values serve as x.
struct Table {
  std::vector<double> concentrations, values;
};

// Marks every given line as used. Without a table the set keeps its default lines, which are
// unused, and that is enough for the methods that work by equation.
P MakeSet(bool ratio, int method, int fitType, const Table& table = {}) {
  P set;
  set.Set(P::kRatio, ratio);
  set.Set(P::kFit, method);
  set.Set(P::kFitType, fitType);
  set.Set(P::kMinConc, 0.1);
  set.Set(P::kMaxConc, 2.5);
  set.Set(P::kSingleFmin, 10), set.Set(P::kSingleFmax, 260), set.Set(P::kSingleKd, 1.3);
  set.Set(P::kRatioRmin, 0.1), set.Set(P::kRatioRmax, 2.6), set.Set(P::kRatioKd, 0.9);
  set.Set(P::kRatioFmin2, 30), set.Set(P::kRatioFmax1, 180), set.Set(P::kRatioFmax2, 150);
  if (!table.values.empty()) {
    set.SetTableSize(ratio, static_cast<int>(table.values.size()));
    for (size_t i = 0; i < table.values.size(); ++i)
      set.Table(ratio)[i] = IonCalibrationLine{1, table.concentrations[i], table.values[i]};
  }
  return set;
}

// A straight line through sorted points, extended beyond both ends.
double Piecewise(const Table& t, double x) {
  // Needs at least two points with ascending values. The index stops at the last segment, so an x
  // outside the points uses the nearest end segment: below the second value it is the first one.
  size_t j = 0;
  while (j + 2 < t.values.size() && x >= t.values[j + 1]) ++j;
  return t.concentrations[j] +
         (t.concentrations[j + 1] - t.concentrations[j]) * (x - t.values[j]) / (t.values[j + 1] - t.values[j]);
}
// The polynomial through all points (Lagrange).
double Interpolant(const Table& t, double x) {
  // Each term equals its own concentration at its own value and 0 at the other values, so the sum
  // passes through every point. Two equal values would divide by zero.
  double sum = 0;
  for (size_t i = 0; i < t.values.size(); ++i) {
    double term = t.concentrations[i];
    for (size_t j = 0; j < t.values.size(); ++j)
      if (j != i) term *= (x - t.values[j]) / (t.values[i] - t.values[j]);
    sum += term;
  }
  return sum;
}
// Solves for the coefficients by least squares, with a row 1, x, x² and so on for each point. The
// returned function holds its own copy of the coefficients and so doesn't depend on the table
// staying alive.
std::function<double(double)> PolynomialFit(const Table& t, int degree) {
  const int m = degree + 1;
  std::vector<std::vector<double>> A;
  for (double x : t.values) {
    std::vector<double> row(static_cast<size_t>(m), 1.0);
    for (int k = 1; k < m; ++k) row[static_cast<size_t>(k)] = row[static_cast<size_t>(k - 1)] * x;
    A.push_back(row);
  }
  const std::vector<double> a = calctest::LeastSquares(A, t.concentrations, m);
  return [a](double x) {
    double s = 0;
    // Evaluates from the highest power down: coefficients 1, 2, 3 at x = 2 give 3, then 8, then
    // 17. Testing before the decrement lets the unsigned index end at 0.
    for (size_t k = a.size(); k-- > 0;) s = a[k] + s * x;
    return s;
  };
}

class IonConcentrationTest : public ReportingTest {
 protected:
  // Converts the two-channel source into a float destination; the result.
  int Run(const P& set, calctest::TestStore& destination, int preview = 0, CImageDataStore* background = nullptr) {
    calctest::KernelJob job(25);
    // Source channels 0 and 1 are passed as numerator and denominator, and the last 0 is the
    // destination channel. Single-wavelength sets get the same arguments, but their expected
    // values use channel 0 only.
    const int result = CalculateIonConcentration(&set, &job, preview, source, background, 0, 1, destination, 0);
    // The progress display follows the line being converted.
    lastLine = job.m_currentItem;
    lastPlane = job.GetCurrentPlane();
    return result;
  }
  int lastLine = -1, lastPlane = -1;
  // The shape gives channels, times, planes, lines and samples. The numerator rises by 1 from
  // plane to plane, so planes that were swapped would be noticed; the lines within a plane are
  // alike.
  calctest::TestStore source{calctest::Shape{2, 1, 2, kY, kX}, {kImageType12Bit},
                             [](int c, int, int z, int, int x) { return c == 0 ? Numerator(x) + z : kDenominator; }};
};


TEST_F(IonConcentrationTest, EveryMethodAndCurveConvertsAsItsFormula) {
  // The same numbers as in MakeSet, so the two have to change together. In the cases below, 30 /
  // 150 is RatioFmin2 over RatioFmax2 and 180 / 150 is RatioFmax1 over RatioFmax2.
  const double Kd = 1.3, Fmin = 10, Fmax = 260, Rmin = 0.1, Rmax = 2.6, RKd = 0.9;
  // The ratio tables start above the smallest ratio, 0.20, and end below the largest, 2.28, so
  // each curve is also compared where it continues beyond its points. The intensity table does
  // this at its lower end, 40 against 20.
  const Table three{{0.2, 1.0, 2.4}, {0.3, 1.1, 2.0}};
  const Table four{{0.2, 0.7, 1.5, 2.4}, {0.3, 0.8, 1.4, 2.0}};
  const Table five{{0.2, 0.5, 0.9, 1.7, 2.2}, {0.25, 0.6, 1.0, 1.5, 2.05}};
  const Table intensities{{0.2, 0.9, 2.2}, {40, 120, 230}};
  struct Case {
    const char* what;
    bool ratio;
    int method, fitType;
    Table table;
    std::function<double(double)> concentration;  // of x; NaN: the pixel gives normalised 0
  } cases[] = {
      {"single equation", false, 0, 0, {},
       [&](double x) { return x <= Fmax - 1e-10 ? Kd * (x - Fmin) / (Fmax - x) : NAN; }},
      {"single, other methods are the equation too", false, 3, 0, {},
       [&](double x) { return x <= Fmax - 1e-10 ? Kd * (x - Fmin) / (Fmax - x) : NAN; }},
      {"ratio equation", true, 0, 0, {},
       [&](double x) { return x <= Rmax - 1e-10 ? RKd * 30 / 150 * (x - Rmin) / (Rmax - x) : NAN; }},
      {"unmixing", true, 2, 0, {}, [&](double x) { return RKd * 180 / 150 * x; }},
      {"ratio", true, 3, 0, {}, [&](double x) { return x; }},
      {"linear interpolation", true, 1, 0, four, [&](double x) { return Piecewise(four, x); }},
      {"single linear interpolation", false, 1, 0, intensities, [&](double x) { return Piecewise(intensities, x); }},
      {"spline of three points is their parabola", true, 1, 1, three, [&](double x) { return Interpolant(three, x); }},
      {"spline of four points is their cubic", true, 1, 1, four, [&](double x) { return Interpolant(four, x); }},
      {"linear fit", true, 1, 3, five, PolynomialFit(five, 1)},
      {"cubic fit", true, 1, 4, five, PolynomialFit(five, 3)},
      {"quartic fit of five points passes through them", true, 1, 5, five, PolynomialFit(five, 4)},
      {"cubic fit of three points is their parabola", true, 1, 4, three, [&](double x) { return Interpolant(three, x); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const P set = MakeSet(c.ratio, c.method, c.fitType, c.table);
    calctest::TestStore destination(calctest::Shape{1, 1, 2, kY, kX}, {kImageTypeFloat});
    ASSERT_EQ(Run(set, destination), 1);
    for (int z = 0; z < 2; ++z)
      for (int x = 0; x < kX; ++x) {
        const double value = Numerator(x) + z;
        const double concentration = c.concentration(c.ratio ? value / kDenominator : value);
        // For the plain ratio, sample 3 on plane 0 is 47 / 100 = 0.47 and normalises to 0.37 / 2.4
        // = 0.154. NaN stands for a pixel beyond the equation's upper limit, whose normalised
        // result, not its concentration, is 0.
        const double want = std::isnan(concentration) ? 0.0 : (concentration - 0.1) / 2.4;
        EXPECT_NEAR(calctest::Sample(destination, 0, 0, z, kY - 1, x), want, 2e-6) << "x " << x << " z " << z;
      }
  }
}

TEST_F(IonConcentrationTest, AHillFitRecoversTheTitrationItWasMadeFrom) {
  // c = K (x - a) / (b - x) with a = 0.15, b = 3.2, K = 0.8, sampled at eight ratios.
  const double a = 0.15, b = 3.2, K = 0.8;
  Table t;
  // The points lie exactly on the curve, so the fit can reach it without a residue: ratio 1.0
  // gives 0.8 * 0.85 / 2.2 = 0.309.
  for (double x : {0.2, 0.4, 0.7, 1.0, 1.4, 1.8, 2.2, 2.6}) t.values.push_back(x), t.concentrations.push_back(K * (x - a) / (b - x));
  const P set = MakeSet(true, 1, 2, t);
  calctest::TestStore destination(calctest::Shape{1, 1, 2, kY, kX}, {kImageTypeFloat});
  ASSERT_EQ(Run(set, destination), 1);
  for (int x = 0; x < kX; ++x) {
    const double r = Numerator(x) / kDenominator;
    const double want = r <= b ? (K * (r - a) / (b - r) - 0.1) / 2.4 : 0.0;
    EXPECT_NEAR(calctest::Sample(destination, 0, 0, 0, 0, x), want, 1e-4) << r;
  }
  // Two points are too few: every pixel converts to concentration 0.
  const P two = MakeSet(true, 1, 2, Table{{0.5, 1.5}, {0.5, 1.5}});
  ASSERT_EQ(Run(two, destination), 1);
  // The run still succeeds. Concentration 0 normalises to about -0.042, which a float destination
  // keeps, so this differs from the normalised 0 of a pixel beyond the curve.
  EXPECT_NEAR(calctest::Sample(destination, 0, 0, 0, 0, 3), (0.0 - 0.1) / 2.4, 1e-7);
}

TEST_F(IonConcentrationTest, APolynomialOverTheWholeTwelveBitRangeStaysRight) {
  Table t;
  for (int i = 0; i <= 16; ++i) {
    // Seventeen points from 0 to 4096. With unscaled x, the sums of a quartic's normal equations
    // reach 4096 to the eighth power, about 7.9e28, beside a 17 for the constant term, so careless
    // arithmetic would lose the digits checked below.
    const double x = 256.0 * i;
    t.values.push_back(x);
    t.concentrations.push_back(0.1 + 2e-4 * x + 1e-8 * x * x - 1.2e-12 * x * x * x + 6e-17 * x * x * x * x);
  }
  const auto reference = PolynomialFit(t, 4);
  P set = MakeSet(false, 1, 5, t);
  set.Set(P::kMaxConc, 20);
  std::unique_ptr<CCalibrationModel> model = CreateCalibrationModel(set);
  // The model is taken through its steps one at a time: create, measure calibration images,
  // Initialize, then ConvertLine. The measuring step is taken even though this set has no images.
  ASSERT_TRUE(model && model->MeasureCalibrationImages(set));
  ASSERT_EQ(model->Initialize(set), 1);
  std::vector<double> x, r(9);
  for (int i = 0; i <= 8; ++i) x.push_back(512.0 * i);
  model->ConvertLine(r.data(), 9, x.data(), nullptr, nullptr);
  // ConvertLine gives normalised values; multiplying by 20 - 0.1 = 19.9 and adding 0.1 turns them
  // back into concentrations.
  for (int i = 0; i <= 8; ++i) EXPECT_NEAR(r[i] * 19.9 + 0.1, reference(x[i]), 1e-9) << x[i];
}

TEST_F(IonConcentrationTest, CalibrationPointsMergeWithinTheirFirstX) {
  struct Case {
    const char* what;
    std::vector<double> x, c;
    std::vector<int> use;
    // A merged point keeps the first x and takes the mean concentration: 1 and 3 give 2. The third
    // x of the second case is 0.6e-10 from its neighbour but 1.2e-10 from the first, so it starts
    // a new point; comparing neighbours would have merged all three.
    std::vector<double> wantX, wantC;
  } cases[] = {
      {"one nanounit apart", {1.0, 1.00000000005}, {2, 4}, {1, 1}, {1.0}, {3}},
      {"measured against the first", {0, 0.6e-10, 1.2e-10}, {1, 3, 8}, {1, 1, 1}, {0, 1.2e-10}, {2, 8}},
      {"sorted by x", {3, 1, 2}, {30, 10, 20}, {1, 1, 1}, {1, 2, 3}, {10, 20, 30}},
      {"unused lines left out", {1, 2, 3}, {10, 20, 30}, {1, 0, 1}, {1, 3}, {10, 30}},
      {"none used", {1, 2}, {10, 20}, {0, 0}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Table takes concentrations first, so c goes in front of x.
    P set = MakeSet(true, 1, 0, Table{c.c, c.x});
    // MakeSet has marked every line as used, so the flags are put in afterwards.
    for (size_t i = 0; i < c.use.size(); ++i) set.Table(true)[i].use = c.use[i];
    std::unique_ptr<CCalibrationModel> model = CreateCalibrationModel(set);
    ASSERT_TRUE(model && model->MeasureCalibrationImages(set));
    std::vector<CalibrationPoints> points;
    ASSERT_TRUE(model->BuildCalibrationPoints(points, set));
    // Without in situ regions there is one calibration, hence one list of points.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, c.wantX);
    EXPECT_EQ(points[0].c, c.wantC);
  }
}

TEST_F(IonConcentrationTest, TheChannelIsLabelledAndIntegerChannelsClipAndTruncate) {
  P set = MakeSet(true, 3, 0);  // ratio shown as itself, MinConc 0 .. MaxConc 1
  set.Set(P::kMinConc, 0);
  set.Set(P::kMaxConc, 1);
  set.Set(P::kUnit, 1);
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    calctest::TestStore destination(calctest::Shape{1, 1, 2, kY, kX}, {type});
    ASSERT_EQ(Run(set, destination), 1);
    const double full = type == kImageType8Bit ? 255 : 4095;
    for (int x = 0; x < kX; ++x) {
      const double r = Numerator(x) / kDenominator;
      // Sample 3 has ratio 0.47, and 0.47 * 255 = 119.85 must give 119, where rounding would give
      // 120. From sample 9, ratio 1.01, the result stays at full scale.
      EXPECT_EQ(calctest::Sample(destination, 0, 0, 0, 1, x), r > 1 ? full : std::floor(r * full)) << x;
    }
    // Unit 1 appears in the destination as an intensity factor of 1e-9, so the channel carries its
    // own scale.
    EXPECT_DOUBLE_EQ(destination->GetIntensityFactor(0), 1e-9);
    EXPECT_DOUBLE_EQ(destination->GetChannelDouble(0), 0.0);
    EXPECT_EQ(destination->GetChannelLong(0), 1);
    EXPECT_EQ(lastLine, kY - 1) << "the progress shows the last line converted";
    EXPECT_EQ(lastPlane, 1);
  }
  // No range: everything 0.
  set.Set(P::kMaxConc, 0);
  calctest::TestStore flat(calctest::Shape{1, 1, 2, kY, kX}, {kImageTypeFloat});
  // MinConc and MaxConc are both 0, so the width to normalise by is 0; this counts as success and
  // gives 0, not an error or a NaN.
  ASSERT_EQ(Run(set, flat), 1);
  EXPECT_EQ(calctest::Sample(flat, 0, 0, 1, 2, 5), 0.0);
}

TEST_F(IonConcentrationTest, TheBackgroundIsSubtractedWhereItReachesAndThePreviewTakesItsPlane) {
  P set = MakeSet(false, 3, 0);  // single dye: the equation
  set.Set(P::kBackground, 1);
  // Plane 0 of the background holds 999 and would push every pixel it covers down to 0, so using
  // the wrong plane can't go unnoticed.
  set.m_backgroundPlane = 1;
  // A background narrower and shorter than the source: 10 samples, 2 lines.
  calctest::TestStore background(calctest::Shape{1, 1, 2, 2, 10}, {kImageType12Bit},
                                 [](int, int, int z, int, int x) { return z == 1 ? 5.0 * x : 999.0; });
  calctest::TestStore destination(calctest::Shape{1, 1, 2, kY, kX}, {kImageTypeFloat});
  ASSERT_EQ(Run(set, destination, 0, background), 1);
  auto equation = [](double v) { return v <= 260 - 1e-10 ? (1.3 * (v - 10) / (260 - v) - 0.1) / 2.4 : 0.0; };
  for (int y = 0; y < kY; ++y)
    for (int x = 0; x < kX; ++x) {
      // Where the background ends, the source is taken unchanged: sample 9 becomes 101 - 45 = 56
      // and sample 10 stays 110. Destination plane 0 is checked against background plane 1, so the
      // plane comes from the set and not from the plane being converted.
      const double subtracted = y < 2 && x < 10 ? std::max(Numerator(x) - 5.0 * x, 0.0) : Numerator(x);
      EXPECT_NEAR(calctest::Sample(destination, 0, 0, 0, y, x), equation(subtracted), 1e-6) << x << "," << y;
    }
  // A background time point beyond the background fails before anything is written.
  set.m_backgroundTime = 1;
  // The background has one time point, so index 1 is already beyond it.
  EXPECT_EQ(Run(set, destination, 0, background), -2);

  // Preview: a plane beyond the source converts its last plane into plane 0.
  P preview = MakeSet(false, 0, 0);
  preview.m_previewPlane = 9;
  calctest::TestStore one(calctest::Shape{1, 1, 1, kY, kX}, {kImageTypeFloat});
  ASSERT_EQ(Run(preview, one, 1), 1);
  // The source's last plane is plane 1, whose numerators are one higher, hence the added 1.
  EXPECT_NEAR(calctest::Sample(one, 0, 0, 0, 0, 4), equation(Numerator(4) + 1), 1e-6);
  // A destination with more planes than the preview's one is refused.
  preview.m_previewPlane = 0;
  calctest::TestStore two(calctest::Shape{1, 1, 2, kY, kX}, {kImageTypeFloat});
  EXPECT_EQ(Run(preview, two, 1), -2);
}

TEST_F(IonConcentrationTest, InvalidInputsFailBeforeAnythingIsWritten) {
  // Filled with 7 so that the check at the end can tell whether a refused call wrote to the image.
  calctest::TestStore destination(calctest::Shape{1, 1, 2, kY, kX}, {kImageTypeFloat},
                                  [](int, int, int, int, int) { return 7.0; });
  P allUnused = MakeSet(true, 1, 4, Table{{1, 2}, {1, 2}});
  for (IonCalibrationLine& line : allUnused.Table(true)) line.use = 0;
  // The calls go straight to CalculateIonConcentration because Run fixes the channel numbers and
  // can't pass a null set.
  calctest::KernelJob job(25);
  EXPECT_EQ(CalculateIonConcentration(nullptr, &job, 0, source, nullptr, 0, 1, destination, 0), -2);
  P ratio = MakeSet(true, 3, 0);
  EXPECT_EQ(CalculateIonConcentration(&ratio, &job, 0, source, nullptr, 0, 2, destination, 0), -2) << "no such channel";
  EXPECT_EQ(CalculateIonConcentration(&ratio, &job, 0, source, nullptr, 0, 1, destination, 1), -2);
  // The arguments themselves are acceptable here, so the result is 0 and not -2: the failure comes
  // from a calibration that has no points to fit.
  EXPECT_EQ(CalculateIonConcentration(&allUnused, &job, 0, source, nullptr, 0, 1, destination, 0), 0)
      << "a polynomial without points";
  EXPECT_EQ(calctest::Sample(destination, 0, 0, 0, 0, 0), 7.0);
}

TEST_F(IonConcentrationTest, InSituEachRegionTakesItsOwnMeasuredCalibration) {
  // Three regions side by side (the middle one disabled) and a fourth far off; 300 regions in all
  // would no longer fit a byte label.
  CVectorOverlay* overlay = new CVectorOverlay;
  const OverlayPoint left[2] = {{0, 0}, {7, 2}}, middle[2] = {{8, 0}, {15, 2}}, right[2] = {{16, 0}, {23, 2}};
  overlay->AddElement(kOverlayRectangle, left, 2);
  overlay->AddElement(kOverlayRectangle, middle, 2);
  overlay->AddElement(kOverlayRectangle, right, 2);
  // Labels count enabled regions only, so the right rectangle becomes region 2, not 3.
  overlay->SetElementEnabled(1, FALSE);
  int size = 0;
  // The buffer belongs to the caller. Its bytes are copied into the set before std::free gives it
  // back.
  BYTE* bytes = overlay->SaveToBuffer(size);
  ASSERT_TRUE(bytes && size > 0);
  P set = MakeSet(false, 0, 0);
  set.Set(P::kImage, 1);
  set.m_overlay.assign(bytes, bytes + size);
  std::free(bytes);
  std::vector<IonRegionLabel> labels;
  // The same overlay gives the labels used to paint the limit images, so each painted value lands
  // on the pixels of its region. The overlay can be dropped only after this.
  ASSERT_TRUE(BuildRegionLabelImage(labels, overlay, kY, kX, 1.0));
  overlay->DropUse();
  // Fmin and Fmax images: region 1 (left) 10 and 210, region 2 (right) 30 and 330, outside 0 and 100.
  const short images[2][3] = {{0, 10, 30}, {100, 210, 330}};
  for (int h = 0; h < 2; ++h) {
    IonCalibrationImage& image = set.m_limitImages[P::kSingle][h];
    image.rows = kY, image.samples = kX;
    image.values.assign(static_cast<size_t>(kX * kY), 0);
    // Every pixel of a region gets the same value, so the measured limit is that value however
    // many pixels the region has. Label 0, outside the regions, has limits of its own.
    for (size_t p = 0; p < image.values.size(); ++p) image.values[p] = images[h][std::min<int>(labels[p], 2)];
  }
  std::vector<int> regionOf(kX);
  for (int x = 0; x < kX; ++x) regionOf[x] = labels[static_cast<size_t>(x)];
  calctest::TestStore destination(calctest::Shape{1, 1, 2, kY, kX}, {kImageTypeFloat});
  ASSERT_EQ(Run(set, destination), 1);
  const double fmin[] = {0, 10, 30}, fmax[] = {100, 210, 330};
  for (int x = 0; x < kX; ++x) {
    const int k = regionOf[x];
    // Labels index the three-entry arrays below, so a higher one has to end the test first.
    ASSERT_LE(k, 2);
    const double v = Numerator(x);
    // Sample 3 lies in region 1: 1.3 * (47 - 10) / (210 - 47) = 0.295, normalised 0.081. Sample 12
    // is outside, where its 128 exceeds the limit of 100 and gives 0.
    const double want = v <= fmax[k] - 1e-10 ? (1.3 * (v - fmin[k]) / (fmax[k] - v) - 0.1) / 2.4 : 0.0;
    EXPECT_NEAR(calctest::Sample(destination, 0, 0, 0, 0, x), want, 1e-6) << "x " << x << " region " << k;
  }
  EXPECT_EQ(regionOf[3], 1);
  EXPECT_EQ(regionOf[12], 0) << "a disabled region is outside";
  EXPECT_EQ(regionOf[20], 2);
}

TEST_F(IonConcentrationTest, RegionLabelsCountPastTwoHundredAndFiftyFive) {
  CVectorOverlay* overlay = new CVectorOverlay;
  for (int i = 0; i < 300; ++i) {
    // Each rectangle has a cell of 2 by 2 pixels: thirty across fill the 60 samples and ten down
    // fill the 20 lines, so no two regions overlap.
    const OverlayPoint knots[2] = {{double(i % 30) * 2, double(i / 30) * 2}, {double(i % 30) * 2 + 1, double(i / 30) * 2 + 1}};
    overlay->AddElement(kOverlayRectangle, knots, 2);
  }
  std::vector<IonRegionLabel> labels;
  // A label kept in one byte would wrap, and region 290 would come back as 290 - 256 = 34.
  ASSERT_TRUE(BuildRegionLabelImage(labels, overlay, 20, 60, 1.0));
  overlay->DropUse();
  // Region 290 (0-based 289) sits at column 19 * 2, row 9 * 2.
  EXPECT_EQ(labels[static_cast<size_t>(18 * 60 + 38)], 290);
  EXPECT_EQ(labels[static_cast<size_t>(0)], 1);
}

}  // namespace ion_concentration_test

namespace calibration_graph_test {

using P = CIonConcentrationParameters;
using ion_concentration_test::Piecewise;
using ion_concentration_test::Table;

TEST(CalibrationGraphTest, TheCurveSpansTheProbesWhoseConcentrationLiesInTheRange) {
  P set;
  set.Set(P::kSingleFmin, 0), set.Set(P::kSingleFmax, 255), set.Set(P::kSingleKd, 1);
  set.Set(P::kMinConc, 0.2), set.Set(P::kMaxConc, 3);
  CalibrationGraphLists pointC, pointX, curveC, curveX;
  ASSERT_TRUE(ComputeCalibrationGraph(pointC, pointX, curveC, curveX, kCalibrationGraphPoints, set));
  EXPECT_TRUE(pointC.empty()) << "the equation has no measured points";
  ASSERT_EQ(curveX.size(), 1u);
  ASSERT_EQ(curveX[0].size(), static_cast<size_t>(kCalibrationGraphPoints));
  // The first probe is 42.598 with concentration 42.598 / 212.402 = 0.2006, just above MinConc.
  // The last is 191.693 with 191.693 / 63.307 = 3.028, the first one past MaxConc.
  EXPECT_NEAR(curveX[0].front(), 8192 * 0.0052, 1e-9);
  EXPECT_NEAR(curveX[0].back(), 8192 * 0.0234, 1e-9);
  for (size_t k = 0; k < curveX[0].size(); ++k) {
    const double x = curveX[0][k];
    EXPECT_NEAR(curveC[0][k], x / (255 - x), 1e-9) << x;
  }
  // No range, or no points per curve: no graph.
  set.Set(P::kMaxConc, 0.2);
  EXPECT_FALSE(ComputeCalibrationGraph(pointC, pointX, curveC, curveX, kCalibrationGraphPoints, set));
  set.Set(P::kMaxConc, 3);
  EXPECT_FALSE(ComputeCalibrationGraph(pointC, pointX, curveC, curveX, 1, set));
}

TEST(CalibrationGraphTest, ATitrationListsItsUsedLinesUnmergedAndARatioProbesLogarithmically) {
  P set;
  set.Set(P::kRatio, 1), set.Set(P::kFit, 1), set.Set(P::kFitType, 0);
  set.Set(P::kMinConc, 0.5), set.Set(P::kMaxConc, 2);
  set.SetTableSize(TRUE, 4);
  set.Table(TRUE)[0] = IonCalibrationLine{1, 0.0, 0.1};
  set.Table(TRUE)[1] = IonCalibrationLine{1, 1.0, 1.0};
  // An unused line between two used ones; it must be missing from the listed points and must not
  // bend the curve.
  set.Table(TRUE)[2] = IonCalibrationLine{0, 9.0, 5.0};
  set.Table(TRUE)[3] = IonCalibrationLine{1, 3.0, 10.0};
  CalibrationGraphLists pointC, pointX, curveC, curveX;
  ASSERT_TRUE(ComputeCalibrationGraph(pointC, pointX, curveC, curveX, 50, set));
  ASSERT_EQ(pointC.size(), 1u);
  // The points keep their concentrations as entered, including 0, which lies below MinConc: the
  // range limits the curve, not the points.
  EXPECT_EQ(pointC[0], (std::vector<double>{0.0, 1.0, 3.0}));
  EXPECT_EQ(pointX[0], (std::vector<double>{0.1, 1.0, 10.0}));
  ASSERT_EQ(curveX[0].size(), 50u);
  // Concentration 0.5 at ratio 0.55 and 2 at 5.5, probes spaced by 10^0.0006: the curve starts at the
  // first probe above MinConc (the one below it is at normalised 0 or less) and ends just beyond MaxConc.
  const double step = std::pow(10.0, 0.0006);
  // On the first segment the concentration is (x - 0.1) / 0.9, which is 0.5 at 0.55; on the second
  // it is 1 + 2 * (x - 1) / 9, which is 2 at 5.5. The factor 1.0001 leaves room for rounding and
  // is far smaller than a step of about 1.0014.
  EXPECT_GT(curveX[0].front(), 0.55);
  EXPECT_LT(curveX[0].front(), 0.55 * step * 1.0001);
  EXPECT_GT(curveX[0].back(), 5.5 / 1.0001);
  EXPECT_LT(curveX[0].back(), 5.5 * step * 1.0001);
  // The reference omits the unused line: at ratio 5 the concentration is 1 + 8 / 9 = 1.889, where
  // that line would have made it 9.
  for (size_t k = 0; k < 50; ++k) EXPECT_NEAR(curveC[0][k], Piecewise(Table{{0, 1, 3}, {0.1, 1, 10}}, curveX[0][k]), 1e-9);
}

}  // namespace calibration_graph_test
