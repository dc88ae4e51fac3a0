#pragma once
// The number forms of device command answers and arguments.
#include <string>

namespace yrel::hardware {

// Skips whatever stands before the first digit, then reads a decimal number.
long AnswerToLong(const std::string& text);
// Drops a two-character prefix and reads 24-bit two's-complement hex.
long HexAnswerToLong24(const std::string& text);
// Drops a two-character prefix and reads hex; signed widens a leading digit
// 8-F to 32 bits.
long HexAnswerToLong(const std::string& text, bool isSigned);
// The value in upper-case hex, the last digits characters of "00000" + it.
std::string FormatHex(long value, int digits);

}  // namespace yrel::hardware
