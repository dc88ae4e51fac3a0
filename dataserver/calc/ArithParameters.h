#pragma once
// CArithParameters: the set of the four arithmetic operations: four
// coefficients read from the operation's own profile section ("ArithAdd",
// "ArithSubtract", "ArithMultiply", "ArithDivide", each with its defaults)
// and the preview plane and time point (0-based). A plain value owned by
// its dialog or calculation.
class CArithParameters {
 public:
  enum Operation { kAdd, kSubtract, kMultiply, kDivide };
  static constexpr int kCoefficients = 4;

  explicit CArithParameters(Operation operation);

  Operation GetOperation() const { return m_operation; }
  const char* GetSection() const;
  void LoadFromProfile();
  // "Coeff1".."Coeff4" with two decimals; FALSE when a write failed.
  int SaveToProfile() const;

  double* Coefficients() { return m_coefficients; }
  const double* Coefficients() const { return m_coefficients; }
  // The profile default of coefficient index of an operation.
  static double DefaultCoefficient(Operation operation, int index);

  int m_previewPlane = 0;
  int m_previewTime = 0;

 private:
  Operation m_operation;
  double m_coefficients[kCoefficients] = {};
};
