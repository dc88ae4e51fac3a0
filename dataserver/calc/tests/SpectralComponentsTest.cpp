// The component extraction: the eigensystem against its defining equations,
// cofactors against determinants written out, and the spectra found in
// stacks mixed from known spectra, with its failure paths.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/spectral/SpectralComponents.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace spectral_components_test {

// The column count comes from the first row, so there must be at least one row and no later row
// may be longer than it.
void Make(CMatrix& m, const std::vector<std::vector<double>>& rows) {
  EXPECT_TRUE(m.SetSize(static_cast<int>(rows.size()), static_cast<int>(rows[0].size())));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) m.Row(static_cast<int>(r))[c] = rows[r][c];
}

constexpr int kBands = 12, kSide = 16;

// Two or three peaked spectra, the largest value of each 1.0 at some band.
double Pure(int k, int band) {
  // k picks one of three bell curves and must be 0, 1 or 2.
  const double centres[] = {2.5, 6.0, 9.0}, widths[] = {1.5, 1.8, 1.2};
  const double u = (band - centres[k]) / widths[k];
  return std::exp(-0.5 * u * u);
}
// The highest value at a whole band, which can lie below the peak of the curve: spectrum 0 is
// centred at 2.5, so bands 2 and 3 both give exp(-0.5 * (0.5 / 1.5)^2) = 0.946. Dividing by this
// makes the largest sampled value exactly 1.
double PureMax(int k) {
  double m = 0;
  for (int b = 0; b < kBands; ++b) m = std::max(m, Pure(k, b));
  return m;
}

// Makes one band black, which takes it out of the extraction, and the others white. A blackBand of
// -1 matches no band and leaves them all lit. The table is handed back with DropUse once the
// colours are set.
void Colour(CImageDataStore* store, int blackBand) {
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store->GetChannelColorTable(&colours) && colours);
  for (int b = 0; b < kBands; ++b) colours->SetChannelColor(b, b == blackBand ? 0 : 0xFFFFFF);
  colours->DropUse();
}

class SpectralComponentsTest : public ReportingTest {};


TEST_F(SpectralComponentsTest, EigenvectorsSatisfyTheirEquationsInDecreasingOrder) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int n : {1, 2, 3, 6, 12}) {
    SCOPED_TRACE(n);
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    // Only the lower triangle is drawn and then mirrored, because the solver is for symmetric
    // matrices. The fixed seed gives the same matrices on each run.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) a[i][j] = a[j][i] = u(random);
    CMatrix W;
    Make(W, a);
    CMatrix E;
    CVector values;
    ASSERT_TRUE(ComputeSymmetricEigensystem(W, E, values));
    double trace = 0;
    for (int i = 0; i < n; ++i) trace += a[i][i];
    double sum = 0;
    // Eigenvectors are the rows of E, in the order of the values. Each must satisfy W e = value *
    // e and have length 1; the values must not increase, and their sum must equal the trace of W.
    for (int d = 0; d < n; ++d) {
      sum += values.GetAt(d);
      if (d) EXPECT_GE(values.GetAt(d - 1), values.GetAt(d));
      double norm = 0;
      for (int r = 0; r < n; ++r) {
        double wv = 0;
        for (int k = 0; k < n; ++k) wv += a[r][k] * E.Row(d)[k];
        EXPECT_NEAR(wv, values.GetAt(d) * E.Row(d)[r], 1e-10);
        norm += E.Row(d)[r] * E.Row(d)[r];
      }
      EXPECT_NEAR(norm, 1.0, 1e-10);
    }
    EXPECT_NEAR(sum, trace, 1e-10);
  }
  CMatrix empty, E;
  CVector values;
  // A matrix that was never given a size is refused.
  EXPECT_FALSE(ComputeSymmetricEigensystem(empty, E, values));
}

TEST_F(SpectralComponentsTest, CofactorsAreTheSignedMinorsOfTheMatrix) {
  CMatrix U;
    Make(U, {{2, -1, 3}, {0, 4, 1}, {5, 2, -2}});
  CMatrix F;
  ASSERT_TRUE(ComputeCofactorMatrix(F, U, 3));
  // F[j][k] = (-1)^k det(U without row j and column k).
  auto minor = [&](int j, int k) {
    // rr and cc count the rows and columns kept, so the four elements left after dropping row j
    // and column k close up into a 2 by 2 matrix.
    double m[2][2];
    for (int r = 0, rr = 0; r < 3; ++r) {
      if (r == j) continue;
      for (int c = 0, cc = 0; c < 3; ++c)
        if (c != k) m[rr][cc++] = U.Row(r)[c];
      ++rr;
    }
    return m[0][0] * m[1][1] - m[0][1] * m[1][0];
  };
  // The sign depends on the column alone, not on j + k as in the usual cofactor. For j 1, k 0 the
  // minor is (-1)(-2) - 3 * 2 = -4 and F holds -4, where the usual cofactor would be 4.
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(F.Row(j)[k], (k % 2 ? -1 : 1) * minor(j, k));
  const int rows[] = {0, 1, 2}, columns[] = {0, 1, 2};
  // The index lists name the rows and columns to keep, so naming all three gives the whole
  // determinant, here expanded along the first row: -20 - 5 - 60 = -85.
  EXPECT_DOUBLE_EQ(GetMinorDeterminant(U, 3, rows, columns), 2 * (-8 - 2) + 1 * (0 - 5) + 3 * (0 - 20));
}

TEST_F(SpectralComponentsTest, TheSimplexFillsItsVerticesFirstAndThenOnlyGrows) {
  CSimplexSearch search(2);
  // The first points fill the empty vertices before anything is replaced.
  EXPECT_EQ(search.Offer(std::vector<double>{1, 0}, 10), -1);
  // The first point is kept although Offer returned -1: with the other vertex still empty the
  // volume stays 0. The next point completes the simplex with |1 * 1 - 0 * 0| = 1.
  EXPECT_DOUBLE_EQ(search.Volume(), 0.0);
  EXPECT_EQ(search.Offer(std::vector<double>{0, 1}, 11), 1);
  EXPECT_DOUBLE_EQ(search.Volume(), 1.0);
  // Putting this point in place of either vertex would give a volume of 0.4, less than the present
  // 1.
  EXPECT_EQ(search.Offer(std::vector<double>{0.4, 0.4}, 12), -1) << "inside: no vertex changes";
  // In place of vertex 0 the point gives |2 * 1| = 2, in place of vertex 1 it gives 0, so vertex 0
  // is replaced and pixel 10 drops out of the list.
  EXPECT_EQ(search.Offer(std::vector<double>{2, 0}, 13), 0);
  EXPECT_DOUBLE_EQ(search.Volume(), 2.0);
  EXPECT_EQ(search.Pixels(), (std::vector<long long>{13, 11}));
}

TEST_F(SpectralComponentsTest, TheSpectraOfAMixtureAreTheirPureSpectraScaledToOne) {
  for (int b : {2, 3}) {
    for (int type : {kImageType8Bit, kImageType12Bit}) {
      SCOPED_TRACE(testing::Message() << b << " components, type " << type);
      const double full = type == kImageType8Bit ? 255.0 : 4095.0;
      std::mt19937 random(7);
      std::uniform_real_distribution<double> u(0, 1);
      std::vector<std::vector<double>> shares(kSide * kSide, std::vector<double>(3, 0.0));
      for (auto& s : shares) {
        // The shares of a pixel add up to at most 0.9, which keeps mixed samples below full scale;
        // the extraction leaves saturated pixels out.
        double left = 0.9;
        for (int k = 0; k < b; ++k) {
          s[k] = u(random) * left;
          left -= s[k];
        }
      }
      for (int k = 0; k < b; ++k) {
        // Pixels 0, 37 and 74 hold one component alone at the full 0.9. No mixed pixel has a
        // larger share, so these are the corners the search has to find.
        shares[static_cast<size_t>(k * 37)] = std::vector<double>(3, 0.0);
        shares[static_cast<size_t>(k * 37)][k] = 0.9;  // a pure pixel of each
      }
      calctest::TestStore stack(calctest::Shape{kBands, 1, 1, kSide, kSide}, {type}, [&](int c, int, int, int y, int x) {
        double v = 0;
        for (int k = 0; k < b; ++k) v += shares[static_cast<size_t>(y * kSide + x)][k] * Pure(k, c) / PureMax(k);
        return std::floor(v * full + 0.5);
      });
      // Band 11 lies beyond the highest band of each spectrum used, so blacking it out does not
      // change the value they are scaled by.
      Colour(stack, 11);
      CSpectralDcvParameters set;
      set.SetAceNumberChannels(b);
      CMatrix R;
      calctest::KernelJob job(22);
      ASSERT_EQ(ExtractComponentSpectra(R, set, stack, &job, b), 1);
      ASSERT_EQ(R.GetRows(), b);
      ASSERT_EQ(R.GetColumns(), kBands);
      // Largest spectral centre first: the components come back in reverse order.
      for (int i = 0; i < b; ++i) {
        // With three components row 0 is spectrum 2, centred at band 9, and row 2 is spectrum 0,
        // centred at 2.5.
        const int k = b - 1 - i;
        double top = 0;
        for (int c = 0; c < kBands; ++c) top = std::max(top, R.Row(i)[c]);
        EXPECT_NEAR(top, 1.0, 1e-9);
        for (int c = 0; c < 11; ++c) EXPECT_NEAR(R.Row(i)[c], Pure(k, c) / PureMax(k), 0.02) << "band " << c;
        EXPECT_EQ(R.Row(i)[11], 0.0) << "a black band has no value";
      }
      // The count meant here is the number of components b, not the 12 bands: two passes over 256
      // samples give 256 for b = 2 and 384 for b = 3.
      EXPECT_NEAR(job.GetProgress(), 2.0 * kSide * kSide * b / 4.0, 1e-6)
          << "each pass adds a quarter of the channel count per sample";
    }
  }
}

TEST_F(SpectralComponentsTest, ExtractionFailsWithoutEnoughPixelsOrChannels) {
  struct Case {
    const char* what;
    int components, blackBands;
    double value;  // every sample, as a fraction of full scale
  } cases[] = {
      {"every pixel saturated", 2, 0, 1.0},
      {"more components than lit bands", 3, kBands - 2, 0.4},
      {"no lit band", 2, kBands, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calctest::TestStore stack(calctest::Shape{kBands, 1, 1, 4, 4}, {kImageType8Bit},
                              [&](int, int, int, int, int) { return c.value * 255; });
    CChannelColorTable* colours = nullptr;
    ASSERT_TRUE(stack->GetChannelColorTable(&colours) && colours);
    // The black bands come first. With 10 of the 12 black only bands 10 and 11 are lit, too few
    // for three components. The last two cases use samples of 0.4 * 255 = 102, far from
    // saturation, so that the bands alone decide.
    for (int band = 0; band < kBands; ++band) colours->SetChannelColor(band, band < c.blackBands ? 0 : 0xFF);
    colours->DropUse();
    CSpectralDcvParameters set;
    set.SetAceNumberChannels(c.components);
    CMatrix R;
    EXPECT_EQ(ExtractComponentSpectra(R, set, stack, nullptr, c.components), 0);
  }
}

TEST_F(SpectralComponentsTest, AStopDuringAPassEndsTheExtractionWithRAsItWas) {
  calctest::TestStore stack(calctest::Shape{kBands, 1, 1, 4, 4}, {kImageType8Bit},
                            [](int c, int, int, int y, int x) { return 10.0 + c * 3 + x * 7 + y * 11; });
  Colour(stack, -1);
  CSpectralDcvParameters set;
  CMatrix R;
  calctest::KernelJob job(22);
  // The job asks for a stop at an early check, while the pixels are still being gone through.
  job.stopAfterChecks = 2;
  // A stop returns 1, the same as a finished extraction. Only the empty R tells them apart here,
  // so a caller must not take 1 to mean that there are spectra.
  EXPECT_EQ(ExtractComponentSpectra(R, set, stack, &job, 2), 1);
  EXPECT_EQ(R.GetRows(), 0);
}

}  // namespace spectral_components_test
