#pragma once
// CLevenbergMarquardtFitter: the damped least-squares step of the curved
// form fits. A fit gives its data point by point (EvaluatePoint: residual
// and the gradient of the residual taken with the opposite sign) or replaces
// the whole sum (AccumulateNormalEquations) for weighted, reduced data. The
// fits call Step in mode 0 once and then in mode 2 a fixed number of times.
// Owner: the fit that derives from it; one thread.
#include <cfloat>
#include <vector>

#include "platform/base/WinTypes.h"

class CLevenbergMarquardtFitter {
 public:
  enum StepMode : int { kStepInitialise = 0, kStepIterate = 2 };

  virtual ~CLevenbergMarquardtFitter() = default;
  // Residual of point `index`; `gradient` receives one entry per parameter.
  virtual double EvaluatePoint(int index, const double* parameters, double* gradient);
  // chi2 = sum r^2, alpha = sum g g^T (n x n row-major), beta = sum r g.
  virtual void AccumulateNormalEquations(double* chi2, int pointCount, double* alpha, double* beta,
                                         const double* parameters, int parameterCount);

  // 0 success, 1 fewer than 2 parameters, 2 no memory, 3 singular system.
  // An accepted trial replaces `parameters`; chi2 reports the best so far.
  int Step(int pointCount, double* parameters, int parameterCount, double* chi2, int mode);

 private:
  int Evaluate(int pointCount, double* parameters, double* chi2);

  int m_n = 0;
  std::vector<double> m_accepted, m_trial, m_delta, m_beta, m_alpha, m_work, m_trialAlpha, m_trialBeta;
  double m_chi2Old = DBL_MAX;
  double m_lambda = 0.001;
};
