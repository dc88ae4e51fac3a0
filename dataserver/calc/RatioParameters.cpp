/*
 * Holds the ratio coefficients as one flat array in table order and keeps them in the profile
 * along with the ratio type. Loading and saving go through the row table, while GetCoefficient
 * maps a type and an index onto the flat array.
 */
#include "dataserver/calc/RatioParameters.h"

#include <algorithm>

#include "dataserver/calc/ProfileValueTable.h"

namespace {

// The order is fixed by kFirst in GetCoefficient: a row moved here would change which formula gets
// its value.
const ProfileValue kCoefficientTable[CRatioParameters::kCoefficients] = {
    {"Coeff1Type1", 1, -4096, 4096, 2},  {"Coeff2Type1", 64, -4096, 4096, 2}, {"Coeff3Type1", 0, -4096, 4096, 2},
    {"Coeff4Type1", 0, -4096, 4096, 2},  {"Coeff1Type2", 1, -4096, 4096, 2},  {"Coeff2Type2", 1, -4096, 4096, 2},
    {"Coeff3Type2", 1, -4096, 4096, 2},  {"Coeff4Type2", 128, -4096, 4096, 2}, {"Coeff1Type3", 1, -4096, 4096, 2},
    {"Coeff2Type3", 0, -4096, 4096, 2},  {"Coeff3Type3", 1, -4096, 4096, 2},  {"Coeff4Type3", 0, -4096, 4096, 2},
    {"Coeff5Type3", 256, -4096, 4096, 2}, {"Coeff6Type3", 128, -4096, 4096, 2},
};
const ProfileValue kTypeRow = {"Type", 0, 0, 2, 0};

}  // namespace

CRatioParameters::CRatioParameters() { LoadFromProfile(); }

void CRatioParameters::LoadFromProfile() {
  ReadProfileValues(kSection, kCoefficientTable, m_coefficients);
  m_type = static_cast<int>(ReadProfileValue(kSection, kTypeRow));
}

int CRatioParameters::SaveToProfile() const {
  const int coefficients = WriteProfileValues(kSection, kCoefficientTable, m_coefficients);
  // Written even when a coefficient failed, as both results are combined only afterwards.
  const int type = WriteProfileValue(kSection, kTypeRow, m_type);
  return coefficients && type;
}

void CRatioParameters::SetType(int type) {
  // A type of 5 becomes 2; the coefficients are not written here.
  m_type = std::clamp(type, 0, 2);
  WriteProfileValue(kSection, kTypeRow, m_type);
}

const char* CRatioParameters::CoefficientKey(int index) {
  return index >= 0 && index < kCoefficients ? kCoefficientTable[index].key : nullptr;
}

double CRatioParameters::GetCoefficient(int type, int index) const {
  // Start and length of each group: type 2, index 5 is entry 8 + 5 = 13, the last of the fourteen.
  static constexpr int kFirst[3] = {0, 4, 8}, kCount[3] = {4, 4, 6};
  if (type < 0 || type > 2 || index < 0 || index >= kCount[type]) return 0.0;
  return m_coefficients[kFirst[type] + index];
}
