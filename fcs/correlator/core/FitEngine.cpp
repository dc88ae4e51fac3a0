#include "fcs/correlator/core/FitEngine.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "fcs/correlator/core/CurvatureSums.h"
#include "fcs/correlator/core/DiffusionModel.h"
#include "fcs/correlator/core/EquationSolver.h"
#include "fcs/correlator/core/ModelColumns.h"
#include "fcs/correlator/core/StartValueEstimator.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {
namespace {

struct FitFailure {
  int32_t status;
  const char* message;
};

class Marquardt {
 public:
  Marquardt(FitData& data, const DiffusionModel& model) : d_(data), model_(model), p_(model.Parameters()) {}

  void SetUp();
  void Iterate();
  bool StopTest();
  void Finish(bool success);

  int dependent = -1;  // component whose fraction is 1 minus the others

 private:
  double& Value(int index) { return d_.parameters[index]->value; }
  bool IsFraction(int index) const {
    return index >= 2 && index < 2 + 2 * model_.components && index % 2 == 0;
  }
  void LoadValues(std::vector<double>& v) {
    for (int i = 0; i < p_; ++i) v[i] = d_.parameters[i]->value;
  }
  double Chi2(std::vector<double>& vector);
  void Curvature();
  double Step(int free) const;
  int SolveStep();

  FitData& d_;
  DiffusionModel model_;
  int p_;
  int m_ = 0;
  std::vector<int> index_;  // parameter of each free position
  std::vector<double> p_vec_, trial_, delta_, step_, jacobian_, alpha_, damped_, beta_, values_;
  std::vector<double> rhs_, solution_;  // the system of the parameters not held
  std::vector<char> held_;
  std::vector<int> kept_;
  std::optional<ModelColumns> columns_;
  bool numberFree_ = false;           // the particle number is free (free position 0)
  std::vector<double> numberColumn_;  // G with its step, from the last Chi2
  double lambda_ = 0.01, chiCur_ = 0, chiNew_ = 1.7e308, chiMin_ = 1.7e308;
  bool close_ = false;
  bool clipped_ = false;  // the last Chi2 held a parameter back at its bounds
};

// Writes the vector into the parameters where the bounds allow, evaluates the
// model and returns chi^2 over the points with a non-zero weight.
double Marquardt::Chi2(std::vector<double>& v) {
  bool fractionsOk = true;
  clipped_ = false;
  for (int k = 0; k < m_; ++k) {
    const int i = index_[k];
    const FitParameter& fp = *d_.parameters[i];
    const bool inside = v[k] >= fp.minimum && v[k] <= fp.maximum;
    if (IsFraction(i)) {
      fractionsOk = fractionsOk && inside;
    } else if (!inside) {
      v[k] = fp.value;
      clipped_ = true;
    }
  }
  if (dependent >= 0 && fractionsOk) {
    std::vector<double>& trialValues = values_;
    LoadValues(trialValues);
    for (int k = 0; k < m_; ++k) trialValues[index_[k]] = v[k];
    const double dep = model_.DependentFraction(trialValues.data(), dependent);
    const FitParameter& fp = *d_.parameters[DiffusionModel::Fraction(dependent)];
    fractionsOk = dep >= fp.minimum && dep <= fp.maximum;
  }
  for (int k = 0; k < m_; ++k) {
    const int i = index_[k];
    if (IsFraction(i) && !fractionsOk) {
      v[k] = d_.parameters[i]->value;
      clipped_ = true;
    }
    Value(i) = v[k];
  }
  LoadValues(values_);
  // A free particle number's column comes with the evaluation, at the step
  // Curvature takes from these values.
  if (numberFree_) {
    columns_->Evaluate(values_.data(), dependent, d_.modelBuffer, numberColumn_.data(), values_[0] + Step(0));
  } else {
    columns_->Evaluate(values_.data(), dependent, d_.modelBuffer);
  }
  long double s = 0;
  size_t used = 0;
  for (uint32_t i = 0; i < d_.count; ++i) {
    const double w = d_.weights[i];
    if (w == 0) continue;
    const long double r = d_.modelBuffer[i] - d_.values[i];
    // Division by a unit weight is exact: it is left out.
    s += w == 1 ? r * r : r * r / w;
    ++used;
  }
  const double chi2 = used ? static_cast<double>(s / used) : 0.0;
  if (chi2 < chiMin_) chiMin_ = chi2;
  return chi2;
}

// 5 % of the value, with a floor so a parameter at 0 still moves.
double Marquardt::Step(int free) const {
  const FitParameter& fp = *d_.parameters[index_[free]];
  double h = 0.05 * fp.value;
  if (std::fabs(h) < 1e-12) {
    const double range = fp.maximum - fp.minimum;
    h = std::isfinite(range) && range > 0 ? 1e-4 * range : 1e-6;
  }
  return h;
}

// Jacobian, alpha and beta at the parameters' current values; the model
// buffer holds G there.
void Marquardt::Curvature() {
  const uint32_t n = d_.count;
  const double* g = d_.modelBuffer;
  LoadValues(values_);
  for (int k = 0; k < m_; ++k) {
    const int i = index_[k];
    const double a = values_[i];
    const double h = Step(k);
    values_[i] = a + h;
    // The Jacobian is kept by columns, so each is formed in one run.
    double* column = &jacobian_[static_cast<size_t>(k) * n];
    const double* stepped = column;
    if (i == 0 && numberFree_) {
      stepped = numberColumn_.data();
    } else {
      columns_->Column(values_.data(), dependent, i, column);
    }
    for (uint32_t t = 0; t < n; ++t) column[t] = (stepped[t] - g[t]) / h;
    values_[i] = a;
  }
  CurvatureSumsFor(jacobian_.data(), n, d_.values, g, d_.weights, m_, alpha_.data(), beta_.data());
}

void Marquardt::SetUp() {
  for (int i = 0; i < p_; ++i) {
    FitParameter& fp = *d_.parameters[i];
    const bool fixed = fp.type == P_FIXED || (dependent >= 0 && i == DiffusionModel::Fraction(dependent));
    fp.position = fixed ? -1 : m_++;
    if (!fixed) index_.push_back(i);
  }
  p_vec_.resize(m_);
  trial_.resize(m_);
  delta_.assign(m_, 0.0);
  step_.resize(m_);
  numberFree_ = m_ > 0 && index_[0] == 0;
  uint32_t asked = 0;
  for (int i : index_)
    if (i < 32 && !(i == 0 && numberFree_)) asked |= 1u << i;
  columns_.emplace(model_, d_.lagTimes, d_.count, asked);
  numberColumn_.resize(numberFree_ ? d_.count : 0);
  jacobian_.resize(static_cast<size_t>(d_.count) * m_);
  alpha_.resize(static_cast<size_t>(m_) * m_);
  damped_.resize(alpha_.size());
  rhs_.resize(m_);
  solution_.resize(m_);
  held_.resize(m_);
  kept_.resize(m_);
  beta_.resize(m_);
  values_.resize(p_);
  for (int k = 0; k < m_; ++k) p_vec_[k] = d_.parameters[index_[k]]->value;
  lambda_ = 0.01;
  close_ = false;
  chiCur_ = Chi2(p_vec_);
  chiNew_ = 1.7e308;
  Curvature();
}

// The damped step of the parameters not held: a parameter whose column is
// zero cannot be determined by the data, and one that stands at a bound and
// whose step would take it beyond keeps its value; either stays out of the
// system, so that the others take the step they take without it.
int Marquardt::SolveStep() {
  for (int j = 0; j < m_; ++j) held_[j] = alpha_[j * m_ + j] == 0;
  for (;;) {
    size_t r = 0;
    for (int j = 0; j < m_; ++j)
      if (!held_[j]) kept_[r++] = j;
    if (r == 0) return EquationSolver::kSingular;
    for (size_t i = 0; i < r; ++i) {
      for (size_t k = 0; k < r; ++k) damped_[i * r + k] = alpha_[kept_[i] * m_ + kept_[k]];
      damped_[i * r + i] *= 1 + lambda_;
      rhs_[i] = beta_[kept_[i]];
    }
    const int solved = EquationSolver::Solve(damped_.data(), rhs_.data(), solution_.data(), r);
    if (solved != EquationSolver::kSolved) return solved;
    std::fill(step_.begin(), step_.end(), 0.0);
    for (size_t i = 0; i < r; ++i) step_[kept_[i]] = solution_[i];
    bool more = false;
    for (size_t i = 0; i < r; ++i) {
      const int j = kept_[i];
      const FitParameter& fp = *d_.parameters[index_[j]];
      if ((p_vec_[j] <= fp.minimum && step_[j] < 0) || (p_vec_[j] >= fp.maximum && step_[j] > 0))
        held_[j] = 1, more = true;
    }
    if (!more) return solved;
  }
}

void Marquardt::Iterate() {
  if (chiNew_ < chiCur_) chiCur_ = chiNew_;
  const int solved = SolveStep();
  if (solved == EquationSolver::kNoMemory) throw FitFailure{31, "Error while solving equation system"};
  if (solved == EquationSolver::kSolved) delta_ = step_;
  // A parameter that the step takes beyond a bound goes to the bound (the
  // fractions are bounded together, in Chi2); standing there, the next
  // step holds it if it would take it beyond again.
  for (int k = 0; k < m_; ++k) {
    trial_[k] = p_vec_[k] + delta_[k];
    const FitParameter& fp = *d_.parameters[index_[k]];
    if (!IsFraction(index_[k])) trial_[k] = std::clamp(trial_[k], fp.minimum, fp.maximum);
  }
  chiNew_ = Chi2(trial_);
  // A step the bounds took back in part overshot, and one to where the model
  // has no value (a triplet fraction of 1 divides by 0) gives no chi^2: it is
  // not accepted and does not pass for convergence; the larger damping
  // shortens the next one.
  if (clipped_ || !std::isfinite(chiNew_)) chiNew_ = 1.7e308;
  if (chiNew_ < chiCur_) {
    Curvature();
    std::swap(p_vec_, trial_);
    lambda_ /= 10;
  } else {
    // The parameters go back to the accepted vector.
    for (int k = 0; k < m_; ++k) Value(index_[k]) = p_vec_[k];
    lambda_ *= 10;
  }
}

bool Marquardt::StopTest() {
  if (lambda_ > 1e10) return true;
  if (chiNew_ == 0) return true;
  if (std::fabs(chiCur_ - chiNew_) / chiNew_ > 1e-5) return false;
  if (close_) return true;
  close_ = true;
  lambda_ = 0.01;
  return false;
}

void Marquardt::Finish(bool success) {
  for (int k = 0; k < m_; ++k) Value(index_[k]) = p_vec_[k];
  // A free triplet whose term vanishes at every lag of the curve (its time
  // far below the first) is one the curve does not show: any fraction
  // fits it alike, and it is given as its lower bound, not as wherever the
  // fit left it.
  if (model_.triplet) {
    FitParameter& t = *d_.parameters[model_.TripletFraction()];
    const double time = d_.parameters[model_.TripletTime()]->value;
    double first = INFINITY;
    for (uint32_t i = 0; i < d_.count; ++i)
      if (d_.weights[i] != 0) first = std::min(first, d_.lagTimes[i]);
    if (t.type != P_FIXED && t.position >= 0 && t.value < 1 && std::isfinite(first) && time > 0 &&
        t.value / (1 - t.value) * std::exp(-first / time) == 0)
      t.value = t.minimum;
  }
  if (dependent >= 0) {
    LoadValues(values_);
    Value(DiffusionModel::Fraction(dependent)) = model_.DependentFraction(values_.data(), dependent);
  }
  d_.chiValue = chiMin_;
  if (!success || m_ == 0) return;
  double* matrix = d_.correlationMatrix;
  std::vector<double> cov(static_cast<size_t>(m_) * m_, 0.0);
  if (m_ == 1) {
    if (alpha_[0] != 0) cov[0] = 1 / alpha_[0];
  } else {
    std::vector<double> e(m_), x(m_);
    for (int col = 0; col < m_; ++col) {
      std::fill(e.begin(), e.end(), 0.0);
      e[col] = 1;
      if (EquationSolver::Solve(alpha_.data(), e.data(), x.data(), m_) != EquationSolver::kSolved) break;
      for (int r = 0; r < m_; ++r) cov[r * m_ + col] = x[r];
    }
  }
  int k = m_;
  if (dependent >= 0 && model_.components > 1) {
    // Insert the dependent fraction's row and column in parameter order.
    const int dep = DiffusionModel::Fraction(dependent);
    std::vector<int> fractions;
    for (int j = 0; j < m_; ++j)
      if (IsFraction(index_[j])) fractions.push_back(j);
    int at = 0;
    while (at < m_ && index_[at] < dep) ++at;
    k = m_ + 1;
    std::vector<double> wide(static_cast<size_t>(k) * k, 0.0);
    auto from = [&](int r) { return r < at ? r : r - 1; };
    for (int r = 0; r < k; ++r) {
      for (int c = 0; c < k; ++c) {
        double v = 0;
        if (r == at && c == at) {
          for (int a : fractions)
            for (int b : fractions) v += cov[a * m_ + b];
        } else if (r == at || c == at) {
          const int other = from(r == at ? c : r);
          for (int a : fractions) v -= cov[other * m_ + a];
        } else {
          v = cov[from(r) * m_ + from(c)];
        }
        wide[r * k + c] = v;
      }
    }
    cov.swap(wide);
    d_.parameters[dep]->position = at;
    for (int j = at; j < m_; ++j) d_.parameters[index_[j]]->position = j + 1;
  }
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) cov[r * k + c] *= chiMin_;
  std::vector<double> diag(k);
  for (int r = 0; r < k; ++r) diag[r] = std::sqrt(std::fabs(cov[r * k + r]));
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < k; ++c) {
      double v = cov[r * k + c];
      if (r == c) {
        v = diag[r];
      } else if (diag[r] != 0 && diag[c] != 0) {
        v /= diag[r] * diag[c];
      }
      matrix[r * k + c] = v;
    }
  }
}

// Start values for the free parameters, kept inside their bounds with a margin.
void SetStartValues(FitData& d, const DiffusionModel& model) {
  const auto estimate = StartValueEstimator::Estimate(model, d.lagTimes, d.values, d.count);
  for (int i = 0; i < model.Parameters(); ++i) {
    FitParameter& fp = *d.parameters[i];
    if (fp.type != P_FREE) continue;
    const double e = estimate[i];
    const double margin = std::fabs((fp.maximum - fp.minimum) * 0.05);
    if (e > fp.maximum) {
      fp.value = fp.maximum - margin;
    } else if (e >= fp.minimum) {
      fp.value = e;
    } else {
      fp.value = fp.minimum + margin;
    }
  }
}

// Scales the fractions that are not fixed to fill what the fixed ones leave,
// and returns the component whose fraction becomes dependent (or -1).
int NormaliseFractions(FitData& d, const DiffusionModel& model) {
  double fixed = 0, other = 0;
  int free = 0;
  for (int j = 0; j < model.components; ++j) {
    const FitParameter& fp = *d.parameters[DiffusionModel::Fraction(j)];
    if (fp.type == P_FIXED) {
      fixed += fp.value;
    } else {
      other += fp.value;
      ++free;
    }
  }
  for (int j = 0; j < model.components; ++j) {
    FitParameter& fp = *d.parameters[DiffusionModel::Fraction(j)];
    if (fp.type == P_FIXED) continue;
    if (fixed >= 1) continue;
    if (other != 0) {
      fp.value /= other / (1 - fixed);
    } else {
      fp.value = (1 - fixed) / free;  // all zero: share out what is left evenly
    }
  }
  for (int j = 0; j < model.components; ++j)
    if (d.parameters[DiffusionModel::Fraction(j)]->type != P_FIXED) return j;
  return -1;
}

}  // namespace

bool FitEngine::Run(FitData& d) {
  const DiffusionModel model = DiffusionModel::OfType(d.model);
  std::vector<double> buffer;
  d.resultCode = -1;
  d.message.clear();
  try {
    buffer.resize(d.count);
  } catch (const std::bad_alloc&) {
    d.resultCode = 1;
    d.message = "Model initialization error";
    return false;
  }
  d.modelBuffer = buffer.data();
  Marquardt fit(d, model);
  bool setUp = false;
  try {
    try {
      SetStartValues(d, model);
      fit.dependent = NormaliseFractions(d, model);
    } catch (const std::bad_alloc&) {
      throw FitFailure{1, "Model initialization error"};
    }
    try {
      fit.SetUp();
      setUp = true;
    } catch (const std::bad_alloc&) {
      throw FitFailure{2, "Optimization method initialization error"};
    }
    while (!d.stopRequest.load() && !fit.StopTest()) {
      try {
        fit.Iterate();
      } catch (const std::bad_alloc&) {
        throw FitFailure{3, "Method iteration error"};
      }
    }
  } catch (const FitFailure& failure) {
    d.resultCode = failure.status;
    d.message = failure.message;
  }
  if (setUp) fit.Finish(d.resultCode == -1);
  d.modelBuffer = nullptr;
  return d.resultCode == -1;
}

}  // namespace correlix
