#pragma once
// CRatioParameters: the ratio operation's set: fourteen coefficients in three
// formula groups, the ratio type and the preview plane and time point
// (0-based). Read from the profile section "Ratio" at construction; a plain
// value owned by its dialog or calculation.
class CRatioParameters {
 public:
  static constexpr int kCoefficients = 14;
  static constexpr const char* kSection = "Ratio";

  CRatioParameters();

  void LoadFromProfile();
  // The fourteen coefficients (two decimals) and "Type"; FALSE when a write failed.
  int SaveToProfile() const;
  // Clamps to 0..2, stores and writes "Type" at once.
  void SetType(int type);
  int GetType() const { return m_type; }

  // Coefficient i of the table order: Coeff1Type1..Coeff4Type1,
  // Coeff1Type2..Coeff4Type2, Coeff1Type3..Coeff6Type3.
  double* Coefficients() { return m_coefficients; }
  const double* Coefficients() const { return m_coefficients; }
  static const char* CoefficientKey(int index);
  // Coefficient index of ratio type (0: Coeff1Type1.., 1: Coeff1Type2..,
  // 2: Coeff1Type3..Coeff6Type3); 0.0 for another type or index.
  double GetCoefficient(int type, int index) const;

  int m_previewPlane = 0;
  int m_previewTime = 0;

 private:
  double m_coefficients[kCoefficients] = {};
  int m_type = 0;
};
