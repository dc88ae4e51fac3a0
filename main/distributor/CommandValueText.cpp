/*
 * Turns command values into text and back without consulting the process locale. The readers take
 * a C string, answer nullopt for null or when no field is found, and ignore whatever follows the
 * field. Nothing here keeps state between calls.
 */
#include "main/distributor/CommandValueText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace yrel::distributor {
namespace {

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  return p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatLong(LONG value) { return std::to_string(value); }

std::string FormatDouble(double value) {
  // DBL_MAX in fixed notation has 309 integer digits; with sign, dot and four decimals that makes
  // 315 characters, so the buffer holds every finite value.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  if (ec != std::errc()) return "0";
  // A finite value has its dot and four decimals here, so the stripping cannot reach the integer
  // digits: 100 goes from "100.0000" to "100." to "100".
  std::string text(buffer, end);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && (text.back() == '.' || text.back() == ',')) text.pop_back();
  return text;
}

std::string FormatColor(ULONG value) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long>(value), 16);
  return "0x" + std::string(buffer, ec == std::errc() ? end : buffer);
}

std::optional<LONG> ReadLong(const char* text) {
  if (!text) return std::nullopt;
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!IsDigit(*p)) return std::nullopt;
  // Like the runtime: digits beyond the range saturate.
  long long value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    // Capping after each digit keeps the multiplication from overflowing. The cap is 2^31, one
    // above the largest LONG, so that "-2147483648" is read exactly; a positive value is lowered
    // further down.
    if (value > 0x80000000LL) value = 0x80000000LL;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<LONG>::max()) value = std::numeric_limits<LONG>::max();
  return static_cast<LONG>(value);
}

std::optional<ULONG> ReadHex(const char* text) {
  if (!text || text[0] != '0' || text[1] != 'x') return std::nullopt;
  const char* p = SkipBlanks(text + 2);
  unsigned long long value = 0;
  const char* start = p;
  for (;; ++p) {
    int digit;
    if (IsDigit(*p)) digit = *p - '0';
    else if (*p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
    else break;
    // Only the low 32 bits survive, so "0x123456789" gives 0x23456789.
    value = ((value << 4) | static_cast<unsigned>(digit)) & 0xFFFFFFFFull;
  }
  if (p == start) return std::nullopt;
  return static_cast<ULONG>(value);
}

std::optional<double> ReadDouble(const char* text) {
  if (!text) return std::nullopt;
  const char* p = SkipBlanks(text);
  // std::from_chars takes a leading minus but not a plus.
  if (*p == '+') ++p;
  double value = 0;
  auto [end, ec] = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  if (ec != std::errc() || end == p) return std::nullopt;
  return value;
}

LONG RoundToLong(double value) {
  const double rounded = std::floor(value + 0.5);
  // The negated test also catches NaN, which would otherwise reach the cast. Halves go upward: 2.5
  // gives 3, -2.5 gives -2.
  if (!(rounded >= std::numeric_limits<LONG>::min())) return std::numeric_limits<LONG>::min();
  if (rounded > std::numeric_limits<LONG>::max()) return std::numeric_limits<LONG>::max();
  return static_cast<LONG>(rounded);
}

}  // namespace yrel::distributor
