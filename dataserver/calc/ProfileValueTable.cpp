/*
 * Moves parameter values between a double array and a profile section, driven by a table of rows.
 * Entry i of the array belongs to row i, so the array needs at least as many entries as the table.
 */
#include "dataserver/calc/ProfileValueTable.h"

#include <cmath>

#include "dataserver/foundation/ProfileSettings.h"

double ReadProfileValue(const char* section, const ProfileValue& row) {
  if (row.decimals == 0)
    return static_cast<double>(GetProfileLong(section, row.key, std::lround(row.defaultValue),
                                              std::lround(row.minimum), std::lround(row.maximum)));
  return GetProfileDouble(section, row.key, row.defaultValue, row.minimum, row.maximum);
}

int WriteProfileValue(const char* section, const ProfileValue& row, double value) {
  // Rounds to the nearest integer, halves away from zero: 2.5 is stored as 3.
  if (row.decimals == 0) return WriteProfileLong(section, row.key, std::lround(value));
  return WriteProfileDouble(section, row.key, value, row.decimals);
}

void ReadProfileValues(const char* section, const ProfileValue* table, size_t count, double* values) {
  for (size_t i = 0; i < count; ++i) values[i] = ReadProfileValue(section, table[i]);
}

int WriteProfileValues(const char* section, const ProfileValue* table, size_t count, const double* values) {
  int ok = 1;
  // Goes on after a failed row; one failure is enough to make the result 0.
  for (size_t i = 0; i < count; ++i)
    if (!WriteProfileValue(section, table[i], values[i])) ok = 0;
  return ok;
}
