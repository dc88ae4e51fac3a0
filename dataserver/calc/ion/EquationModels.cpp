/*
 * Turns intensities or ratios into normalised concentrations by closed formulas whose constants
 * are prepared once, before the first line is converted. Initialize has to follow
 * MeasureCalibrationImages, because IsInSitu, RegionRows and Cell read what that call left in the
 * base class. It fills the constants, per region row where the formula needs them, and ConvertLine
 * picks the row by each sample's label. Pixels whose ratio has too small a denominator become 0.
 */
#include "dataserver/calc/ion/EquationModels.h"

#include <new>

#include "dataserver/calc/IonConcentrationParameters.h"

using P = CIonConcentrationParameters;

int CEquationModel::Initialize(const CIonConcentrationParameters& set) {
  GetConcentrationScaling(m_scale, m_offset, set);
  const bool ratio = set.IsRatiometric() != 0;
  const size_t rows = static_cast<size_t>(RegionRows());
  try {
    m_lower.assign(rows, 0.0);
    m_upper.assign(rows, 0.0);
    m_k.assign(rows, 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!IsInSitu()) {
    if (ratio) {
      m_lower[0] = set.Get(P::kRatioRmin), m_upper[0] = set.Get(P::kRatioRmax), m_k[0] = set.Get(P::kRatioKd);
      // K of the ratio form is Kd x Fmin2 / Fmax2: 200, 30 and 10 give 600. Without a usable Fmax2
      // there is no K, and zeroing scale and offset makes the whole result 0.
      if (set.Get(P::kRatioFmax2) > 1e-10) m_k[0] = set.Get(P::kRatioKd) * set.Get(P::kRatioFmin2) / set.Get(P::kRatioFmax2);
      else m_scale = m_offset = 0;
    } else {
      m_lower[0] = set.Get(P::kSingleFmin), m_upper[0] = set.Get(P::kSingleFmax), m_k[0] = set.Get(P::kSingleKd);
    }
    return 1;
  }
  for (size_t r = 0; r < rows; ++r) {
    const int row = static_cast<int>(r);
    if (ratio) {
      m_lower[r] = Cell(row, 1), m_upper[r] = Cell(row, 3);
      // A vanishing divisor here concerns one region, so just its K becomes 0 and the other rows
      // keep their calibration.
      m_k[r] = Cell(row, 2) > 1e-10 ? Cell(row, 0) * set.Get(P::kRatioKd) / Cell(row, 2) : 0.0;
    } else {
      m_lower[r] = Cell(row, 0), m_upper[r] = Cell(row, 1), m_k[r] = set.Get(P::kSingleKd);
    }
  }
  return 1;
}

void CEquationModel::ConvertLine(double* result, int count, const double* first, const double* second,
                                 const IonRegionLabel* labels) const {
  for (int i = 0; i < count; ++i) {
    const int row = Row(labels, i);
    const double upper = At(m_upper, row);
    double x = 0;
    // The formula has a pole at upper and changes sign above it, so those pixels get 0. K 2, lower
    // 1, upper 5 and x 3 give c = 2 x 2 / 2 = 2, which is 0.2 for a range of 0 to 10. An x under
    // lower is not clipped here.
    if (PixelValue(first, second, i, x) && x <= upper - 1e-10)
      result[i] = m_offset + m_scale * At(m_k, row) * (x - At(m_lower, row)) / (upper - x);
    else
      result[i] = 0.0;
  }
}

int CUnmixingModel::Initialize(const CIonConcentrationParameters& set) {
  GetConcentrationScaling(m_scale, m_offset, set);
  try {
    m_factor.assign(static_cast<size_t>(RegionRows()), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!IsInSitu()) {
    if (set.Get(P::kRatioFmax2) > 1e-10) {
      m_factor[0] = set.Get(P::kRatioKd) * set.Get(P::kRatioFmax1) / set.Get(P::kRatioFmax2);
    } else {
      m_factor[0] = set.Get(P::kRatioKd);
      m_scale = m_offset = 0;
    }
    return 1;
  }
  for (size_t r = 0; r < m_factor.size(); ++r) {
    const int row = static_cast<int>(r);
    m_factor[r] = Cell(row, 3) > 1e-10 ? Cell(row, 0) * set.Get(P::kRatioKd) / Cell(row, 3) : 0.0;
  }
  return 1;
}

void CUnmixingModel::ConvertLine(double* result, int count, const double* first, const double* second,
                                 const IonRegionLabel* labels) const {
  for (int i = 0; i < count; ++i) {
    const int row = Row(labels, i);
    // A label without a row gets factor 0, hence c = 0 and the result m_offset.
    const double factor = row < static_cast<int>(m_factor.size()) ? m_factor[static_cast<size_t>(row)] : 0.0;
    double x = 0;
    result[i] = PixelValue(first, second, i, x) ? m_offset + m_scale * factor * x : 0.0;
  }
}

int CRatioModel::Initialize(const CIonConcentrationParameters& set) {
  GetConcentrationScaling(m_scale, m_offset, set);
  return 1;
}

void CRatioModel::ConvertLine(double* result, int count, const double* first, const double* second,
                              const IonRegionLabel*) const {
  for (int i = 0; i < count; ++i) {
    double x = 0;
    result[i] = PixelValue(first, second, i, x) ? m_offset + m_scale * x : 0.0;
  }
}
