#pragma once
// One row per stored value of a parameter set: profile key, default, range
// and the decimals it is written with (0: written as an integer). A set keeps
// its values in a double array in the table's order and reads and writes the
// whole table in one call.
#include <cstddef>

struct ProfileValue {
  const char* key;
  double defaultValue;
  double minimum;
  double maximum;
  int decimals;
};

// Reads every row of section into values (each clamped to its range, the
// default when missing or not a number).
void ReadProfileValues(const char* section, const ProfileValue* table, size_t count, double* values);
// Writes every row; FALSE when a write failed (the others are still written).
int WriteProfileValues(const char* section, const ProfileValue* table, size_t count, const double* values);
// The same for one row.
double ReadProfileValue(const char* section, const ProfileValue& row);
int WriteProfileValue(const char* section, const ProfileValue& row, double value);

template <size_t N>
void ReadProfileValues(const char* section, const ProfileValue (&table)[N], double* values) {
  ReadProfileValues(section, table, N, values);
}
template <size_t N>
int WriteProfileValues(const char* section, const ProfileValue (&table)[N], const double* values) {
  return WriteProfileValues(section, table, N, values);
}
