/*
 * Fits parameters by repeated damped least-squares steps. The initialising Step evaluates the
 * starting values; each later one solves the damped system for a trial, which Evaluate accepts or
 * refuses. The accepted parameters, their normal equations, chi2 and the damping factor carry over
 * between calls, so a refused trial costs nothing but stronger damping.
 */
#include "dataserver/topography/compute/LevenbergMarquardtFitter.h"

#include <algorithm>
#include <new>

#include "dataserver/topography/compute/LinearSolvers.h"

double CLevenbergMarquardtFitter::EvaluatePoint(int, const double*, double* gradient) {
  std::fill(gradient, gradient + m_n, 0.0);
  return 0.0;
}

void CLevenbergMarquardtFitter::AccumulateNormalEquations(double* chi2, int pointCount, double* alpha, double* beta,
                                                          const double* parameters, int n) {
  std::vector<double> g(static_cast<size_t>(n));
  for (int i = 0; i < pointCount; ++i) {
    const double r = EvaluatePoint(i, parameters, g.data());
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) alpha[j * n + k] += g[j] * g[k];
      // As g is the negated gradient of the residual, beta points downhill, and Step adds the
      // solution to the parameters.
      beta[j] += r * g[j];
    }
    *chi2 += r * r;
  }
}

int CLevenbergMarquardtFitter::Evaluate(int pointCount, double* parameters, double* chi2) {
  std::fill(m_trialAlpha.begin(), m_trialAlpha.end(), 0.0);
  std::fill(m_trialBeta.begin(), m_trialBeta.end(), 0.0);
  double sum = 0;
  AccumulateNormalEquations(&sum, pointCount, m_trialAlpha.data(), m_trialBeta.data(), m_trial.data(), m_n);
  // Written negated so that a NaN sum is refused as well. A refusal still returns kSolverOk and
  // leaves parameters, m_alpha and m_beta alone; the next Step solves the same system with ten
  // times the damping.
  if (!(sum < m_chi2Old)) {
    m_lambda *= 10;
    *chi2 = m_chi2Old;
    return kSolverOk;
  }
  m_lambda *= 0.1;
  m_chi2Old = sum;
  m_alpha = m_trialAlpha;
  m_beta = m_trialBeta;
  m_accepted = m_trial;
  std::copy(m_trial.begin(), m_trial.end(), parameters);
  *chi2 = sum;
  return kSolverOk;
}

int CLevenbergMarquardtFitter::Step(int pointCount, double* parameters, int n, double* chi2, int mode) {
  if (mode == kStepInitialise) {
    if (n < 2) return kSolverTooSmall;
    try {
      const size_t nn = static_cast<size_t>(n) * n;
      m_accepted.assign(parameters, parameters + n), m_trial.assign(parameters, parameters + n);
      m_delta.assign(n, 0.0), m_beta.assign(n, 0.0), m_trialBeta.assign(n, 0.0);
      m_alpha.assign(nn, 0.0), m_work.assign(nn, 0.0), m_trialAlpha.assign(nn, 0.0);
    } catch (const std::bad_alloc&) {
      return kSolverNoMemory;
    }
    m_n = n;
    // Any finite first sum is below this and accepted, which takes lambda from 0.001 to 0.0001.
    m_chi2Old = DBL_MAX;
    m_lambda = 0.001;
    return Evaluate(pointCount, parameters, chi2);
  }
  if (m_n < 2 || n != m_n) return kSolverTooSmall;
  std::vector<double*> rows(static_cast<size_t>(n));
  // The solver overwrites its matrix, and m_alpha is needed again after a refused trial.
  m_work = m_alpha;
  for (int j = 0; j < n; ++j) {
    m_work[j * n + j] *= 1.0 + m_lambda;
    rows[j] = &m_work[static_cast<size_t>(j) * n];
    m_delta[j] = m_beta[j];
  }
  const int solved = SolveGaussJordan(rows.data(), m_delta.data(), n);
  // A singular system returns before chi2, lambda or the parameters are touched.
  if (solved != kSolverOk) return solved;
  for (int j = 0; j < n; ++j) m_trial[j] = m_accepted[j] + m_delta[j];
  return Evaluate(pointCount, parameters, chi2);
}
