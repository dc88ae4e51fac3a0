// The matrices of the linear unmixing: the inverse against known inverses
// and singular matrices, the reference spectra's coverage and sampling of a
// stack's bands, and the unmixing matrix against the normal equations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/spectral/UnmixingMatrix.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

namespace unmixing_matrix_test {

// The column count comes from the first row, so every later row must be at least as long. An empty
// list leaves m untouched and never calls SetSize, so no zero-row size is asked for.
void Make(CMatrix& m, const std::vector<std::vector<double>>& rows) {
  const int columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  if (!rows.empty()) EXPECT_TRUE(m.SetSize(static_cast<int>(rows.size()), columns));
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columns; ++c) m.Row(static_cast<int>(r))[c] = rows[r][static_cast<size_t>(c)];
}

// A stack of `bands` channels centred at first + step * c nanometres.
class BandsStore : public calctest::TestStore {
 public:
  BandsStore(int bands, double firstNm, double stepNm)
      : calctest::TestStore(calctest::Shape{bands, 1, 1, 1, 1}, {kImageType8Bit}) {
    // Each band spans 2 nm on either side of its centre, stored in metres. With first 500 and step
    // 10, band 3 is centred at 530 nm and its range runs from 528e-9 to 532e-9.
    for (int c = 0; c < bands; ++c) {
      const double centre = (firstNm + stepNm * c) * 1e-9;
      get()->SetDetectionRange(c, centre - 2e-9, centre + 2e-9);
    }
  }
};

// Switches one slot on and replaces its spectrum. Wavelengths are given in nanometres and stored
// in metres; intensities go in unscaled. The slot pointer is dereferenced without a test, so the
// slot must exist.
void Spectrum(CSpectralDcvParameters& set, int slot, std::vector<double> nm, std::vector<double> v) {
  SpectralDcvChannel& c = *set.Channel(slot);
  c.enabled = TRUE;
  c.wavelengths.clear();
  for (double w : nm) c.wavelengths.push_back(w * 1e-9);
  c.intensities = std::move(v);
}

class UnmixingMatrixTest : public ReportingTest {};


TEST_F(UnmixingMatrixTest, TheInverseOfKnownMatricesAndTheRefusalOfSingularOnes) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> a, inverse;  // empty inverse: refused
  } cases[] = {
      {"1 x 1", {{4}}, {{0.25}}},
      {"2 x 2", {{4, 7}, {2, 6}}, {{0.6, -0.7}, {-0.2, 0.4}}},
      {"needs pivoting", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
      {"3 x 3", {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}, {{0.75, 0.5, 0.25}, {0.5, 1, 0.5}, {0.25, 0.5, 0.75}}},
      {"a zero row", {{1, 2}, {0, 0}}, {}},
      {"dependent rows", {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}, {}},
      {"1 x 1 zero", {{0}}, {}},
      {"not square", {{1, 2, 3}, {4, 5, 6}}, {}},
  };
  // The inverse replaces the contents of a. For the 2 x 2 case the determinant is 4*6 - 7*2 = 10,
  // which gives 0.6, -0.7, -0.2 and 0.4. A refused case has no expected rows, so the loops below
  // run zero times and what a holds after a refusal is left open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMatrix a;
    Make(a, c.a);
    ASSERT_EQ(GaussJordanInverse(a), c.inverse.empty() ? FALSE : TRUE);
    for (size_t r = 0; r < c.inverse.size(); ++r)
      for (size_t k = 0; k < c.inverse[r].size(); ++k)
        EXPECT_NEAR(a.Row(static_cast<int>(r))[k], c.inverse[r][k], 1e-12);
  }
  // A matrix that was never given a size must be refused like a singular one.
  CMatrix empty;
  EXPECT_FALSE(GaussJordanInverse(empty));
}

// In the first case 530..700 nm covers bands 3..20 and 550..750 nm covers bands 5..25. Their
// intersection is 5..20, reported as first 5 and end 21.
TEST_F(UnmixingMatrixTest, TheRangeIsWhatEveryComponentCoversAndTheBackgroundOnlyRecordsItself) {
  BandsStore stack(30, 500, 10);  // centres 500, 510, ... 790 nm
  struct Case {
    const char* what;
    std::vector<std::vector<double>> spectra;  // per slot: wavelengths in nm
    int background;                            // -1: none asked for
    // The end is exclusive. When no band is covered the expected pair is first = 30, the band
    // count, and end = 0, so first lies above end.
    int first, end;
  } cases[] = {
      {"bands 3..20 and 5..25", {{530, 700}, {550, 750}}, -1, 5, 21},
      {"within a nanometre beyond the ends", {{529.5, 700.5}}, -1, 3, 21},
      {"a background narrower than the dyes", {{500, 790}, {600, 610}}, 1, 0, 30},
      {"the background slot as a component without the option", {{500, 790}, {600, 610}}, -2, 10, 12},
      {"a single wavelength covers nothing", {{600}}, -1, 30, 0},
      {"beyond the bands", {{900, 950}}, -1, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSpectralDcvParameters set;
    for (size_t s = 0; s < c.spectra.size(); ++s)
      Spectrum(set, static_cast<int>(s), c.spectra[s], std::vector<double>(c.spectra[s].size(), 1.0));
    // Both negative markers switch the option off. The -2 case still names slot 1 as the
    // background, yet its 600..610 nm must narrow the range to bands 10 and 11, because without
    // the option the slot counts as a component.
    set.SetAskForBackground(c.background >= 0);
    set.SetBackground(c.background >= 0 ? c.background : 1);
    CMatrix R;
    std::vector<double> background;
    int first = -1, end = -1;
    // The call succeeds even when no band is covered, so success alone does not mean that the
    // range is usable.
    ASSERT_TRUE(BuildReferenceSpectra(R, background, set, stack, first, end));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(end, c.end);
    // The size is formed only for a case with a background. In an empty range end - first would be
    // 0 - 30, which must not be converted to size_t.
    EXPECT_EQ(background.size(), c.background >= 0 ? static_cast<size_t>(c.end - c.first) : 0u);
  }
}

TEST_F(UnmixingMatrixTest, SpectraAreSampledLinearlyAtTheBandCentres) {
  BandsStore stack(6, 500, 10);  // 500 .. 550 nm
  CSpectralDcvParameters set;
  // Component: 0.2 at 495, 1.0 at 520, 0.4 at 545 and the last segment to 551 nm, largest 2.0 (scaled by 1/2).
  Spectrum(set, 0, {495, 520, 545, 551}, {0.4, 2.0, 0.8, 0.2});
  // Two equal neighbouring wavelengths give the left value; intensities never above 0.001 stay unscaled.
  Spectrum(set, 2, {500, 500.0000001, 560}, {0.0005, 0.0001, 0.0002});
  // The background keeps its absolute intensities.
  Spectrum(set, 4, {490, 560}, {0.1, 0.8});
  set.SetAskForBackground(TRUE);
  set.SetBackground(4);
  CMatrix R;
  std::vector<double> background;
  int first = 0, end = 0;
  ASSERT_TRUE(BuildReferenceSpectra(R, background, set, stack, first, end));
  // All three spectra span 500 to 550 nm, so all six bands are in the range and R's columns line
  // up with the band numbers.
  ASSERT_EQ(first, 0);
  ASSERT_EQ(end, 6);
  // Slots 0 and 2 become rows 0 and 1: unused slots leave no gap, and the background in slot 4
  // goes to its own vector.
  ASSERT_EQ(R.GetRows(), 2);
  auto line = [](double x0, double y0, double x1, double y1, double x) { return y0 + (y1 - y0) * (x - x0) / (x1 - x0); };
  const double nm[] = {500, 510, 520, 530, 540, 550};
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE(nm[c]);
    const double x = nm[c];
    // The knots are the intensities divided by 2. At 510 nm the expected value is 0.2 + 0.8 * 15 /
    // 25 = 0.68, and at 550 nm it is 0.4 - 0.3 * 5 / 6 = 0.15.
    const double first0 = x <= 520 ? line(495, 0.2, 520, 1.0, x) : x <= 545 ? line(520, 1.0, 545, 0.4, x)
                                                                             : line(545, 0.4, 551, 0.1, x);
    EXPECT_NEAR(R.Row(0)[c], first0, 1e-12);
    // Beyond 500 nm the line starts from the second knot, 0.0001. Taking that knot at 500 instead
    // of 500.0000001 shifts the result by less than 2e-13, which is inside the tolerance.
    const double second = x == 500 ? 0.0005 : line(500, 0.0001, 560, 0.0002, x);
    EXPECT_NEAR(R.Row(1)[c], second, 1e-12);
    EXPECT_NEAR(background[static_cast<size_t>(c)], line(490, 0.1, 560, 0.8, x), 1e-12);
  }
}

TEST_F(UnmixingMatrixTest, TheUnmixingMatrixSolvesTheMaskedNormalEquations) {
  // Rows are components and columns are channels: three spectra over five channels.
  CMatrix R;
    Make(R, {{1, 0.5, 0.2, 0.0, 0.1}, {0.1, 0.4, 1.0, 0.6, 0.2}, {0.0, 0.1, 0.3, 0.9, 1.0}});
  // M selects channels and N selects components. Channel 1 and component 2 are left out.
  CChannelMask M(5, true), N(3, true);
  M.Clear(1);
  N.Clear(2);
  CMatrix P;
  ASSERT_TRUE(ComputeUnmixingMatrix(P, R, M, N));
  // A component that is masked out keeps its row, so a row number still equals the component
  // number.
  ASSERT_EQ(P.GetRows(), 3);
  // A spectrum made of the first two components over the kept channels unmixes back exactly.
  const double a0 = 0.3, a1 = 0.7;
  for (int row = 0; row < 3; ++row) {
    double coefficient = 0;
    // Channel 1 carries an extra 5.0 that belongs to no component. Any weight left on that masked
    // channel would show up at once in the coefficient.
    for (int c = 0; c < 5; ++c) coefficient += P.Row(row)[c] * (a0 * R.Row(0)[c] + a1 * R.Row(1)[c] + (c == 1 ? 5.0 : 0.0));
    EXPECT_NEAR(coefficient, row == 0 ? a0 : row == 1 ? a1 : 0.0, 1e-12) << "row " << row;
  }
  for (int row = 0; row < 3; ++row) EXPECT_EQ(P.Row(row)[1], 0.0) << "a masked channel contributes nothing";
  // No channel, or two components on one channel: every coefficient 0.
  for (int kept : {-1, 4}) {
    // With only channel 4 kept, the components are 0.1, 0.2 and 1.0 on a single channel, so the
    // normal matrix has rank 1 and no inverse. The call must still succeed. P holds the earlier
    // result, so the zeros also show that old coefficients are overwritten.
    CChannelMask only(5, false);
    if (kept >= 0) only.Set(kept);
    ASSERT_TRUE(ComputeUnmixingMatrix(P, R, only, CChannelMask(3, true)));
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 5; ++c) EXPECT_EQ(P.Row(row)[c], 0.0);
  }
}

TEST_F(UnmixingMatrixTest, MasksHoldEveryChannelAStackMayHave) {
  // Channels past the 32nd and 64th keep their own bits; masks differing there differ.
  CChannelMask a(200, false), b(200, false);
  a.Set(40);
  b.Set(40);
  EXPECT_EQ(a, b);
  b.Set(170);
  EXPECT_NE(a, b);
  EXPECT_TRUE(b.Test(170));
  // 138 is 170 - 32. A mask that wrapped its bit numbers at 32 would report this bit as set.
  EXPECT_FALSE(b.Test(138));
  CChannelMask all(70, true);
  EXPECT_EQ(all.Count(), 70);
  // The two masks differ in length, 70 against 200 channels. Only bit 40 is set in both, so one
  // remains.
  all.And(a);
  EXPECT_EQ(all.Count(), 1);
}

}  // namespace unmixing_matrix_test
