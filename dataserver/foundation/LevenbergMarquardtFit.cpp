/*
 * Fits by damped least-squares steps. Iterate sums the points at m_trial through Accumulate, takes
 * the trial over into `parameters` when its chi-square is below the best so far, and solves for
 * the next trial. That new trial is judged only by the following call, so the caller sees the
 * effect of a step one call later.
 */
#include "dataserver/foundation/LevenbergMarquardtFit.h"

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

HRESULT CLevenbergMarquardtFit::GetPoint(BOOL* valid, double* residual, double* derivatives, int index,
                                         const CVector& parameters) {
  (void)residual;
  (void)derivatives;
  (void)index;
  (void)parameters;
  *valid = FALSE;
  return S_OK;
}

HRESULT CLevenbergMarquardtFit::Accumulate(double* chiSquare, CMatrix& alpha, CVector& beta, const CVector& parameters) {
  const int n = parameters.GetSize();
  if (!alpha.SetSize(n, n) || !beta.SetSize(n)) return RecordOutOfMemory();
  for (int j = 0; j < n; ++j) *beta.ElementAt(j) = 0;
  *chiSquare = 0;
  std::vector<double> d(static_cast<size_t>(n));
  for (int index = 0;; ++index) {
    BOOL valid = FALSE;
    double r = 0;
    HRESULT hr = GetPoint(&valid, &r, d.data(), index, parameters);
    if (FAILED(hr)) return hr;
    if (!valid) return S_OK;
    // The step is added to the parameters, so r has to be data minus model and d the model's
    // derivatives: one point with r = 2 and d = 4 gives alpha 16, beta 8 and a step near 0.5,
    // which raises the model by about 2.
    for (int j = 0; j < n; ++j) {
      double* row = alpha.Row(j);
      for (int k = 0; k < n; ++k) row[k] += d[static_cast<size_t>(k)] * d[static_cast<size_t>(j)];
      *beta.ElementAt(j) += r * d[static_cast<size_t>(j)];
    }
    *chiSquare += r * r;
  }
}

HRESULT CLevenbergMarquardtFit::Iterate(CVector& parameters, BOOL* improved) {
  const int n = parameters.GetSize();
  // A changed parameter count starts afresh from the caller's values; with DBL_MAX as the best,
  // the first ordinary chi-square is accepted.
  if (n != m_parameterCount || !m_initialised) {
    if (!m_beta.SetSize(n) || !m_alpha.SetSize(n, n) || !m_trial.CopyFrom(parameters)) return RecordOutOfMemory();
    m_bestChiSquare = DBL_MAX;
    m_lambda = 0.001;
    m_parameterCount = n;
    m_initialised = TRUE;
  }
  CMatrix a;
  CVector b;
  double chiSquare = 0;
  HRESULT hr = Accumulate(&chiSquare, a, b, m_trial);
  if (FAILED(hr)) return hr;
  if (chiSquare < m_bestChiSquare) {
    m_bestChiSquare = chiSquare;
    m_lambda *= 0.1;
    if (!m_alpha.CopyFrom(&a) || !m_beta.CopyFrom(b) || !parameters.CopyFrom(m_trial)) return RecordOutOfMemory();
    if (improved) *improved = TRUE;
  } else {
    // A larger lambda raises the diagonal and so shortens the next step; after a success it
    // shrinks, for example from 0.001 to 0.0001.
    m_lambda *= 10;
    if (improved) *improved = FALSE;
  }
  for (int j = 0; j < n; ++j) a.Row(j)[j] = m_alpha.Row(j)[j] * (1 + m_lambda);
  CVector step;
  hr = SolveLinearSystem(step, a, m_beta);
  if (FAILED(hr)) return hr;
  return AddVectors(m_trial, parameters, step);
}
