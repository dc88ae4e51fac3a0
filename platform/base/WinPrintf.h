#pragma once
// The printf family with the rules of the Windows C runtime that wrote the
// system's texts and files:
//   - exponents have at least three digits: "%E" of 2.5 is "2.500000E+000",
//     "%g" of 1e20 is "1e+020";
//   - "l" is 32 bits for integers (LONG, DWORD), "I64"/"ll" 64, "I"/"z" the
//     pointer width; "L" reads a long double;
//   - "%p" is the address in upper-case hexadecimal, 16 digits, no "0x";
//   - "%S", "%ls" and "%ws" take UTF-16 text (const WCHAR*), "%C"/"%lc" a
//     UTF-16 unit, written as UTF-8;
//   - a null "%s" prints "(null)";
//   - "%n" writes nothing (and stores nothing): formats can come from data.
// Parsing numbers accepts both exponent forms (strtod does).
#include <cstdarg>
#include <cstddef>
#include <string>

namespace yrel::platform {

std::string WinFormatV(const char* format, va_list arguments);
std::string WinFormat(const char* format, ...);

// The count written without the NUL, or -1 (buffer holding an empty text when
// size > 0) when the text and its NUL do not fit.
int WinFormatBoundedV(char* buffer, size_t size, const char* format, va_list arguments);

// Widens the exponent of a number printed by the C library to the three
// digits of these rules ("1e+20" becomes "1e+020"); other texts stay.
void WidenExponent(std::string& text);

}  // namespace yrel::platform

// As the Windows C runtime: the text is written when it fits count bytes
// (without the NUL when it fills them exactly, then the result is count);
// -1 when it is longer (count bytes written, no NUL).
int _vsnprintf(char* buffer, size_t count, const char* format, va_list arguments);
int _snprintf(char* buffer, size_t count, const char* format, ...);
// The length the text would have, without the NUL.
int _vscprintf(const char* format, va_list arguments);
int _scprintf(const char* format, ...);
// As _snprintf, but always terminated: -1 and an empty buffer when it does not fit.
int sprintf_s(char* buffer, size_t size, const char* format, ...);
