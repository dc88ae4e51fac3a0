/*
 * Turns an entry's stored fit parameters into values of the correlation model. The two readers
 * copy either the design set or the result set into the same fields. IsValid has to pass before
 * Evaluate is called, because Evaluate divides by those fields. EvaluateDesignRange chains
 * reading, checking and evaluation over the lag times of the design range, and BuildFitCurve wraps
 * it for callers that want arrays of their own. A failure at any point gives no curve at all, not
 * a shortened one.
 */
#include "fcs/display/views/FcsFitModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fcs/display/data/FcsDataInterface.h"

namespace {

constexpr double kTiny = 1e-20;

}  // namespace

void CFcsFitModel::ReadDesign(IFcsData& data, int g, int repeat) {
  // No component stored leaves no term: the design model is 1 everywhere.
  m_components = std::clamp<int>(data.GetDesignFitNumberComponents(g, repeat), 0, 3);
  m_triplet = data.GetDesignUseTriplet(g, repeat) ? TRUE : FALSE;
  m_particles = data.GetDesignFitNumberParticles(g, repeat);
  m_structure = data.GetDesignFitStructureParam(g, repeat);
  m_fraction[0] = data.GetDesignFitFraction1(g, repeat);
  m_fraction[1] = data.GetDesignFitFraction2(g, repeat);
  m_fraction[2] = data.GetDesignFitFraction3(g, repeat);
  m_diffusionTime[0] = data.GetDesignFitDiffusionTime1(g, repeat);
  m_diffusionTime[1] = data.GetDesignFitDiffusionTime2(g, repeat);
  m_diffusionTime[2] = data.GetDesignFitDiffusionTime3(g, repeat);
  m_tripletFraction = data.GetDesignFitTripletFraction(g, repeat);
  m_tripletLifetime = data.GetDesignFitTripletLifetime(g, repeat);
}

void CFcsFitModel::ReadFit(IFcsData& data, int g, int repeat) {
  m_components = std::clamp<int>(data.GetFitNumberComponents(g, repeat), 1, 3);
  m_triplet = data.GetUseTriplet(g, repeat) ? TRUE : FALSE;
  m_particles = data.GetFitNumberParticles(g, repeat);
  m_structure = data.GetFitStructureParam(g, repeat);
  m_fraction[0] = data.GetFitFraction1(g, repeat);
  m_fraction[1] = data.GetFitFraction2(g, repeat);
  m_fraction[2] = data.GetFitFraction3(g, repeat);
  m_diffusionTime[0] = data.GetFitDiffusionTime1(g, repeat);
  m_diffusionTime[1] = data.GetFitDiffusionTime2(g, repeat);
  m_diffusionTime[2] = data.GetFitDiffusionTime3(g, repeat);
  m_tripletFraction = data.GetFitTripletFraction(g, repeat);
  m_tripletLifetime = data.GetFitTripletLifetime(g, repeat);
}

BOOL CFcsFitModel::IsValid() const {
  // The comparisons are negated so that NaN, which fails every ordered comparison, is rejected
  // too.
  if (m_components < 0 || m_components > 3 || !(m_particles >= kTiny)) return FALSE;
  // The first diffusion time is asked for also without a component.
  for (int j = 0; j < std::max(m_components, 1); ++j)
    if (!(m_diffusionTime[j] >= kTiny)) return FALSE;
  // T = 1 would divide by zero.
  if (m_triplet && (!(m_tripletFraction < 1.0) || !(m_tripletLifetime >= kTiny))) return FALSE;
  return TRUE;
}

BOOL CFcsFitModel::Evaluate(double tau, double& value) const {
  const double s2 = m_structure * m_structure;
  double sum = 0.0;
  for (int j = 0; j < m_components; ++j) {
    const double linear = 1.0 + tau / m_diffusionTime[j];
    const double axial = std::sqrt(1.0 + tau / (s2 * m_diffusionTime[j]));
    // A square root of a negative number is NaN and also ends here, so no NaN factor reaches the
    // sum.
    if (!(linear >= kTiny) || !(axial >= kTiny)) return FALSE;
    sum += m_fraction[j] / (linear * axial);
  }
  double triplet = 1.0;
  // With T = 0.2 the factor starts at 1 + 0.2 / 0.8 = 1.25 for tau = 0 and decays to 1 at long lag
  // times.
  if (m_triplet) triplet = 1.0 + m_tripletFraction * std::exp(-tau / m_tripletLifetime) / (1.0 - m_tripletFraction);
  // One component with f = 1, N = 2, S = 5 and no triplet gives 1.5 at tau = 0, and 1 + 0.4903 / 2
  // = 1.245 at tau equal to the diffusion time.
  value = 1.0 + triplet * sum / m_particles;
  return TRUE;
}

int CFcsFitModel::EvaluateDesignRange(IFcsData& data, int g, int repeat, const double* lagTimes, int count, int& first,
                                     std::vector<double>& model) {
  model.clear();
  first = 0;
  if (!lagTimes || count <= 0 || data.GetDesignFitState(g, repeat) != 1) return 0;
  const int start = data.GetDesignSkipStart(g, repeat);
  // A stored end may lie far past the curve: start 10, end 5000 and 200 lag times give end 199 and
  // n = 190.
  const int end = std::min<int>(data.GetDesignSkipEnd(g, repeat), count - 1);
  CFcsFitModel parameters;
  parameters.ReadDesign(data, g, repeat);
  // Start and end must differ, so a curve has at least two points.
  if (start < 0 || start >= end || !parameters.IsValid()) return 0;
  const int n = end - start + 1;
  model.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!parameters.Evaluate(lagTimes[start + i], model[static_cast<size_t>(i)])) {
      model.clear();
      return 0;
    }
  }
  first = start;
  return n;
}

int CFcsFitModel::BuildFitCurve(IFcsData& data, int g, int repeat, double** values, double** lagTimes) {
  if (!values || !lagTimes) return 0;
  *values = nullptr;
  *lagTimes = nullptr;
  if (data.GetDesignFitState(g, repeat) != 1) return 0;
  double *curve = nullptr, *tau = nullptr;
  const int count = data.GetCorrelation(g, repeat, &curve, &tau);
  // Only the lag times are needed; the measured curve is allocated by the same call and has to be
  // freed here.
  delete[] curve;
  std::vector<double> model;
  int first = 0;
  const int n = EvaluateDesignRange(data, g, repeat, tau, count, first, model);
  if (n <= 0) {
    delete[] tau;
    return 0;
  }
  // Source and target overlap within one array, hence memmove. The array keeps its full
  // allocation, but only its first n entries belong to the result.
  std::memmove(tau, tau + first, sizeof(double) * n);
  double* fit = new double[n];
  std::memcpy(fit, model.data(), sizeof(double) * n);
  *values = fit;
  *lagTimes = tau;
  return n;
}
