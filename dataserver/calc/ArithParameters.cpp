/*
 * Loads and stores the four coefficients of one arithmetic operation through a constant table of
 * profile sections and rows. The constructor fixes the operation and reads its coefficients at
 * once. Loading and saving use the same rows, so a key has one definition for both directions, and
 * the default lookup reads that table as well.
 */
#include "dataserver/calc/ArithParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

namespace {

struct OperationRows {
  const char* section;
  ProfileValue rows[CArithParameters::kCoefficients];
};

// The Operation enumerators index this table directly, so its entries must stay in the order kAdd,
// kSubtract, kMultiply, kDivide.
const OperationRows kOperations[] = {
    {"ArithAdd", {{"Coeff1", 1, -4096, 4096, 2}, {"Coeff2", 1, -4096, 4096, 2}, {"Coeff3", 2, -4096, 4096, 2},
                  {"Coeff4", 0, -4096, 4096, 2}}},
    {"ArithSubtract", {{"Coeff1", 1, -4096, 4096, 2}, {"Coeff2", 1, -4096, 4096, 2}, {"Coeff3", 1, -4096, 4096, 2},
                       {"Coeff4", 128, -4096, 4096, 2}}},
    {"ArithMultiply", {{"Coeff1", 0, -4096, 4096, 2}, {"Coeff2", 0, -4096, 4096, 2}, {"Coeff3", 64, -4096, 4096, 2},
                       {"Coeff4", 0, -4096, 4096, 2}}},
    {"ArithDivide", {{"Coeff1", 0, -4096, 4096, 2}, {"Coeff2", 1, -4096, 4096, 2}, {"Coeff3", 64, -4096, 4096, 2},
                     {"Coeff4", 0, -4096, 4096, 2}}},
};

}  // namespace

CArithParameters::CArithParameters(Operation operation) : m_operation(operation) { LoadFromProfile(); }

const char* CArithParameters::GetSection() const { return kOperations[m_operation].section; }

void CArithParameters::LoadFromProfile() {
  ReadProfileValues(GetSection(), kOperations[m_operation].rows, m_coefficients);
}

int CArithParameters::SaveToProfile() const {
  return WriteProfileValues(GetSection(), kOperations[m_operation].rows, m_coefficients);
}

double CArithParameters::DefaultCoefficient(Operation operation, int index) {
  // An index outside 0 to 3 yields 0; the operation itself is not checked.
  return index >= 0 && index < kCoefficients ? kOperations[operation].rows[index].defaultValue : 0;
}
