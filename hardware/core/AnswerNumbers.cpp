/*
 * Converts between device text and numbers without reporting errors: text that holds no usable
 * number reads as 0.
 */
#include "hardware/core/AnswerNumbers.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace yrel::hardware {

long AnswerToLong(const std::string& text) {
  // With no digit at all, strtol gets an empty text and returns 0.
  size_t first = 0;
  while (first < text.size() && !std::isdigit(static_cast<unsigned char>(text[first]))) ++first;
  return std::strtol(text.c_str() + first, nullptr, 10);
}

long HexAnswerToLong24(const std::string& text) {
  if (text.size() <= 2) return 0;
  uint32_t value = uint32_t(std::strtoul(text.c_str() + 2, nullptr, 16)) & 0xFFFFFF;
  // Bit 23 is the sign: "0xFFFFFE" gives FFFFFE, widened to FFFFFFFE, which is -2.
  if (value & 0x800000) value |= 0xFF000000u;
  return long(int32_t(value));
}

long HexAnswerToLong(const std::string& text, bool isSigned) {
  if (text.size() <= 2) return 0;
  std::string digits = text.substr(2);
  const char lead = char(std::toupper(static_cast<unsigned char>(digits[0])));
  // Signed "0xFF80" is padded to FFFFFF80, which is -128; "0x7F" stays 127.
  if (isSigned && ((lead >= '8' && lead <= '9') || (lead >= 'A' && lead <= 'F')) && digits.size() < 8)
    digits.insert(0, 8 - digits.size(), 'F');
  return long(int32_t(uint32_t(std::strtoul(digits.c_str(), nullptr, 16))));
}

std::string FormatHex(long value, int digits) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%lX", static_cast<unsigned long>(value));
  // Value 10 with 4 digits: "00000A" is cut to "000A".
  const std::string text = std::string("00000") + hex;
  if (digits <= 0) return {};
  return size_t(digits) >= text.size() ? text : text.substr(text.size() - digits);
}

}  // namespace yrel::hardware
