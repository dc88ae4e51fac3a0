#pragma once
// CLevenbergMarquardtFit: nonlinear least squares. A derived fit gives its
// data point by point (residual and the derivatives by each parameter); the
// caller repeats Iterate until its own convergence test is met.
// Owner: its user; one thread.
#include <cfloat>

#include "dataserver/foundation/Matrix.h"

class CLevenbergMarquardtFit {
 public:
  virtual ~CLevenbergMarquardtFit() = default;

  // Sums over all points: alpha[j][k] += d[k] d[j], beta[j] += r d[j],
  // chiSquare += r^2.
  virtual HRESULT Accumulate(double* chiSquare, CMatrix& alpha, CVector& beta, const CVector& parameters);
  // Point `index` at the parameters: *valid cleared when there are no more.
  // `derivatives` holds one entry per parameter. The base has no points.
  virtual HRESULT GetPoint(BOOL* valid, double* residual, double* derivatives, int index, const CVector& parameters);

  // One step; `parameters` becomes the best so far, *improved tells whether
  // this step found a better chi-square.
  HRESULT Iterate(CVector& parameters, BOOL* improved);

  double GetChiSquare() const { return m_bestChiSquare; }
  double GetLambda() const { return m_lambda; }

 private:
  double m_bestChiSquare = DBL_MAX;
  double m_lambda = 0.001;
  int m_parameterCount = 0;
  CVector m_trial;
  CVector m_beta;
  CMatrix m_alpha;
  BOOL m_initialised = FALSE;
};
