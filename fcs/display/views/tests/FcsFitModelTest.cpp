// The fit model curve of an entry's design parameters: the same values as
// the correlator's diffusion model, the design range cut to the curve, and
// no curve where the parameters give none.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fcs/correlator/core/DiffusionModel.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/views/FcsFitModel.h"

namespace {

// The lag times start at 2e-7 and grow by the factor 1.25 per channel, so channel 79, the last,
// lies near 9. The tests count on 80 points: a design range of channels 5 to 60 fits inside, one
// to 120 does not.
constexpr int kPoints = 80;

struct ModelCase {
  const char* name;
  int components;
  BOOL triplet;
};

class FcsFitModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
    // The arrays get their size before SetCorrelation stores into them, and its return value, the
    // number of points taken, must be all 80.
    ASSERT_TRUE(data.SetArraySizes(0, kPoints, kPoints, kPoints, kPoints));
    std::vector<double> g(kPoints), tau(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      tau[i] = 2e-7 * std::pow(1.25, i);
      g[i] = 1.0 + 0.2 / (1.0 + tau[i] / 5e-5);
    }
    // A copy of the stored lag times, against which the tests check the tau array that
    // BuildFitCurve hands back.
    lagTimes = tau;
    ASSERT_EQ(data.SetCorrelation(0, 0, 0, 0, 0, g.data(), tau.data(), kPoints), kPoints);
  }
  // A successful design fit of the given shape.
  void Design(int components, BOOL triplet, double tripletFraction = 0.2) {
    // All three fractions and diffusion times and the triplet values are stored whatever the
    // shape. A case with one component thus also shows that the values of components 2 and 3 do
    // not enter its curve.
    ASSERT_TRUE(data.SetDesignFitNumberComponents(0, 0, components));
    ASSERT_TRUE(data.SetDesignUseTriplet(0, 0, triplet));
    ASSERT_TRUE(data.SetDesignFitNumberParticles(0, 0, 3.7));
    ASSERT_TRUE(data.SetDesignFitStructureParam(0, 0, 6.5));
    ASSERT_TRUE(data.SetDesignFitFraction1(0, 0, 0.6));
    ASSERT_TRUE(data.SetDesignFitFraction2(0, 0, 0.3));
    ASSERT_TRUE(data.SetDesignFitFraction3(0, 0, 0.1));
    ASSERT_TRUE(data.SetDesignFitDiffusionTime1(0, 0, 4e-5));
    ASSERT_TRUE(data.SetDesignFitDiffusionTime2(0, 0, 6e-4));
    ASSERT_TRUE(data.SetDesignFitDiffusionTime3(0, 0, 2e-6));
    ASSERT_TRUE(data.SetDesignFitTripletFraction(0, 0, tripletFraction));
    ASSERT_TRUE(data.SetDesignFitTripletLifetime(0, 0, 3e-6));
    // Both ends belong to the range, so 5 to 60 gives 60 - 5 + 1 = 56 points.
    ASSERT_TRUE(data.SetDesignSkipStart(0, 0, 5));
    ASSERT_TRUE(data.SetDesignSkipEnd(0, 0, 60));
    // State 1 lets a curve be built. A later test sets 2 and expects none.
    ASSERT_TRUE(data.SetDesignFitState(0, 0, 1));
  }
  // The correlator's model of the same parameters.
  static std::vector<double> Reference(int components, BOOL triplet, const std::vector<double>& tau) {
    correlix::DiffusionModel model{components, triplet != FALSE};
    std::vector<double> p(model.Parameters());
    // These numbers must equal the ones Design stores, or the comparison fails for a reason that
    // has nothing to do with the curve. The places of fractions, times and triplet values are
    // asked from the model, as they depend on its shape.
    p[0] = 3.7;
    p[1] = 6.5;
    const double f[3] = {0.6, 0.3, 0.1}, t[3] = {4e-5, 6e-4, 2e-6};
    for (int j = 0; j < components; ++j) {
      p[correlix::DiffusionModel::Fraction(j)] = f[j];
      p[correlix::DiffusionModel::DiffusionTime(j)] = t[j];
    }
    if (triplet) {
      p[model.TripletFraction()] = 0.2;
      p[model.TripletTime()] = 3e-6;
    }
    std::vector<double> out(tau.size());
    model.Evaluate(p.data(), -1, tau.data(), tau.size(), out.data());
    return out;
  }

  CFcsData data;
  std::vector<double> lagTimes;
};

TEST_F(FcsFitModelTest, TheCurveIsTheCorrelatorsModelOverTheDesignRange) {
  const ModelCase cases[] = {
      {"one", 1, FALSE}, {"two", 2, FALSE}, {"three", 3, FALSE},
      {"one, triplet", 1, TRUE}, {"two, triplet", 2, TRUE}, {"three, triplet", 3, TRUE},
  };
  for (const ModelCase& c : cases) {
    Design(c.components, c.triplet);
    double *values = nullptr, *tau = nullptr;
    const int n = CFcsFitModel::BuildFitCurve(data, 0, 0, &values, &tau);
    ASSERT_EQ(n, 56) << c.name << ": channels 5 to 60";
    // The end iterator stands one past channel 60, hence 61 for an inclusive end of 60.
    const std::vector<double> x(lagTimes.begin() + 5, lagTimes.begin() + 61);
    const std::vector<double> expected = Reference(c.components, c.triplet, x);
    for (int i = 0; i < n; ++i) {
      // The lag times must be the stored numbers bit for bit, while the computed values may differ
      // by rounding up to 1e-12.
      EXPECT_EQ(tau[i], x[i]) << c.name << " " << i;
      EXPECT_NEAR(values[i], expected[i], 1e-12) << c.name << " " << i;
    }
    // The caller owns both arrays and frees them with delete[], on each pass anew.
    delete[] values;
    delete[] tau;
  }
}

TEST_F(FcsFitModelTest, AComponentCountOutsideZeroToThreeIsClamped) {
  // A stored -2 counts as 0 and a stored 7 as 3. The clamp changes only the number of terms, so
  // the 56 points stay.
  const struct {
    int stored, used;
  } cases[] = {{0, 0}, {-2, 0}, {4, 3}, {7, 3}};
  for (const auto& c : cases) {
    Design(c.stored, FALSE);
    double *values = nullptr, *tau = nullptr;
    const int n = CFcsFitModel::BuildFitCurve(data, 0, 0, &values, &tau);
    ASSERT_EQ(n, 56) << c.stored;
    // Without a component the sum has no term: the model is 1.
    const std::vector<double> expected = c.used == 0 ? std::vector<double>(static_cast<size_t>(n), 1.0)
                                                     : Reference(c.used, FALSE, std::vector<double>(tau, tau + n));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(values[i], expected[i], 1e-12) << c.stored << " " << i;
    delete[] values;
    delete[] tau;
  }
}

TEST_F(FcsFitModelTest, ADesignEndBeyondTheCurveUsesThePointsThatExist) {
  Design(1, FALSE);
  // The ends 79, 80 and 120 all stop at channel 79, the last one that exists, which leaves 80 - 5
  // = 75 points.
  for (int end : {kPoints - 1, kPoints, kPoints + 40}) {
    ASSERT_TRUE(data.SetDesignSkipEnd(0, 0, end));
    double *values = nullptr, *tau = nullptr;
    const int n = CFcsFitModel::BuildFitCurve(data, 0, 0, &values, &tau);
    ASSERT_EQ(n, kPoints - 5) << end;
    EXPECT_EQ(tau[n - 1], lagTimes.back()) << end;
    delete[] values;
    delete[] tau;
  }
}

TEST_F(FcsFitModelTest, ParametersThatGiveNoModelGiveNoCurve) {
  // Each change spoils one thing in a design that otherwise gives a curve. With a diffusion time
  // of -1e-9, for example, the lag time of channel 5, about 6.1e-7, divided by it is near -610, so
  // one plus this ratio is negative.
  const struct {
    const char* name;
    void (*change)(CFcsData&);
  } cases[] = {
      {"triplet fraction 1", [](CFcsData& d) { d.SetDesignFitTripletFraction(0, 0, 1.0); }},
      {"triplet fraction 1.5", [](CFcsData& d) { d.SetDesignFitTripletFraction(0, 0, 1.5); }},
      {"triplet lifetime 0", [](CFcsData& d) { d.SetDesignFitTripletLifetime(0, 0, 0.0); }},
      {"no particles", [](CFcsData& d) { d.SetDesignFitNumberParticles(0, 0, 0.0); }},
      {"diffusion time 2 of two components", [](CFcsData& d) { d.SetDesignFitDiffusionTime2(0, 0, 0.0); }},
      {"fit not successful", [](CFcsData& d) { d.SetDesignFitState(0, 0, 2); }},
      {"start not below end", [](CFcsData& d) { d.SetDesignSkipStart(0, 0, 60); }},
      {"negative diffusion term", [](CFcsData& d) { d.SetDesignFitDiffusionTime1(0, 0, -1e-9); }},
      {"no component and diffusion time 1 of 0", [](CFcsData& d) {
         // A count of 0 alone still gives a curve of ones, as the clamping test shows. Here the
         // diffusion time of 0 is what takes the curve away.
         d.SetDesignFitNumberComponents(0, 0, 0);
         d.SetDesignFitDiffusionTime1(0, 0, 0.0);
       }},
  };
  for (const auto& c : cases) {
    // Design writes every parameter again, so the change of the previous case does not carry over.
    Design(2, TRUE);
    c.change(data);
    // The pointers start out non-null, so finding them null proves that BuildFitCurve resets them
    // even when it returns 0.
    double sentinel = 0;
    double *values = &sentinel, *tau = &sentinel;
    EXPECT_EQ(CFcsFitModel::BuildFitCurve(data, 0, 0, &values, &tau), 0) << c.name;
    EXPECT_EQ(values, nullptr) << c.name;
    EXPECT_EQ(tau, nullptr) << c.name;
  }
  // Without triplet its fraction does not matter.
  Design(2, FALSE, 1.0);
  // The fraction 1.0 gave no curve with the triplet on. Switched off, the same value leaves all 56
  // points.
  double *values = nullptr, *tau = nullptr;
  EXPECT_EQ(CFcsFitModel::BuildFitCurve(data, 0, 0, &values, &tau), 56);
  delete[] values;
  delete[] tau;
}

}  // namespace
