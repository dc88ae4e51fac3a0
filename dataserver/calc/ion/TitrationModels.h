#pragma once
// The titration calibrations: a curve through the calibration points of
// each region row (concentration against intensity or ratio): straight
// segments, a not-a-knot cubic spline, a fitted Hill function (kept in the
// equation form) or a least-squares polynomial.
#include <vector>

#include "dataserver/calc/ion/EquationModels.h"
#include "dataserver/foundation/LevenbergMarquardtFit.h"

class CLinearInterpolationModel : public CCalibrationModel {
 public:
  int Initialize(const CIonConcentrationParameters& set) override;
  void ConvertLine(double* result, int count, const double* first, const double* second,
                   const IonRegionLabel* labels) const override;

 private:
  struct Segments {
    std::vector<double> slopes, intercepts, breaks;  // scaling folded in; breaks[o - 1] = x_o
  };
  std::vector<Segments> m_rows;
};

class CSplineModel : public CCalibrationModel {
 public:
  int Initialize(const CIonConcentrationParameters& set) override;
  void ConvertLine(double* result, int count, const double* first, const double* second,
                   const IonRegionLabel* labels) const override;

 private:
  struct Spline {
    std::vector<double> knots, a, b, q, d;  // per segment: constant, linear, quadratic, cubic
  };
  double m_scale = 0, m_offset = 0;
  std::vector<Spline> m_rows;
};

// c = p2 (x - p0) / (p1 - x) fitted to one row's points.
class CHillFunction : public CLevenbergMarquardtFit {
 public:
  CHillFunction(std::vector<double> x, std::vector<double> c) : m_x(std::move(x)), m_c(std::move(c)) {}
  HRESULT GetPoint(BOOL* valid, double* residual, double* derivatives, int index, const CVector& p) override;

 private:
  std::vector<double> m_x, m_c;
};

class CHillFitModel : public CEquationModel {
 public:
  static constexpr int kMaxSteps = 3000;
  int Initialize(const CIonConcentrationParameters& set) override;
};

class CPolynomialFitModel : public CCalibrationModel {
 public:
  explicit CPolynomialFitModel(int degree) : m_degree(degree) {}
  int Initialize(const CIonConcentrationParameters& set) override;
  void ConvertLine(double* result, int count, const double* first, const double* second,
                   const IonRegionLabel* labels) const override;
  // The row's polynomial at x, as a concentration.
  double Evaluate(int row, double x) const;

 private:
  // Coefficients over u = (x - centre) / spread, lowest power first: the
  // normal equations stay well conditioned for x over 0..4096.
  struct Polynomial {
    std::vector<double> coefficients;
    double centre = 0, spread = 1;
  };
  int m_degree;
  double m_scale = 0, m_offset = 0;
  std::vector<Polynomial> m_rows;
};
