#pragma once
// The closed-formula calibrations: the equation c = K (x - lower) / (upper -
// x) of both dye kinds, the unmixing c = F x and the plain ratio c = x of a
// ratiometric dye, with constants typed in (in vitro) or measured per region
// (in situ, the calibration matrix).
#include <vector>

#include "dataserver/calc/ion/CalibrationModel.h"

class CEquationModel : public CCalibrationModel {
 public:
  int Initialize(const CIonConcentrationParameters& set) override;
  void ConvertLine(double* result, int count, const double* first, const double* second,
                   const IonRegionLabel* labels) const override;

 protected:
  static double At(const std::vector<double>& v, int row) {
    return row >= 0 && row < static_cast<int>(v.size()) ? v[static_cast<size_t>(row)] : 0.0;
  }
  double m_scale = 0, m_offset = 0;
  std::vector<double> m_lower, m_upper, m_k;  // per region row
};

class CUnmixingModel : public CCalibrationModel {
 public:
  int Initialize(const CIonConcentrationParameters& set) override;
  void ConvertLine(double* result, int count, const double* first, const double* second,
                   const IonRegionLabel* labels) const override;

 private:
  double m_scale = 0, m_offset = 0;
  std::vector<double> m_factor;
};

class CRatioModel : public CCalibrationModel {
 public:
  int Initialize(const CIonConcentrationParameters& set) override;
  void ConvertLine(double* result, int count, const double* first, const double* second,
                   const IonRegionLabel* labels) const override;

 private:
  double m_scale = 0, m_offset = 0;
};
