#pragma once
// The text forms in which the distributor turns one kind of command value
// into another: "%ld", "%.4lf" without trailing zeros, "0x%lx", and the
// sscanf-style readings of those forms. None of them depends on the process
// locale: the decimal separator is always the dot.
#include <optional>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::distributor {

std::string FormatLong(LONG value);                // "%ld"
std::string FormatDouble(double value);            // "%.4lf", then trailing '0's and one '.' dropped
std::string FormatColor(ULONG value);              // "0x%lx"

// Each reads like sscanf with its format: leading blanks skipped, at least
// one character of the field read; nothing read gives no value.
std::optional<LONG> ReadLong(const char* text);    // "%ld"
std::optional<ULONG> ReadHex(const char* text);    // "0x%lx"
std::optional<double> ReadDouble(const char* text);  // "%lf"

// floor(value + 0.5), kept inside the 32-bit range.
LONG RoundToLong(double value);

}  // namespace yrel::distributor
