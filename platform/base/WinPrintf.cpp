/*
 * Formats text by parsing each conversion itself, converting the argument with the C library's
 * vsnprintf or the UTF-16 helpers, and padding the field afterwards. WinFormatV does the parsing
 * and builds a std::string; the other entry points call it and differ in how they copy or measure
 * the result. Width never reaches the C library, because the exponent and UTF-8 steps change a
 * field's length after conversion. The argument list is passed on by reference, so each conversion
 * continues where the previous one stopped.
 */
#include "platform/base/WinPrintf.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/base/Utf8.h"
#include "platform/base/WinTypes.h"

namespace yrel::platform {
namespace {

// One conversion: flags, width, precision, size and conversion letter.
struct Spec {
  // Flags are collected as written and may repeat, so code that removes one has to loop.
  std::string flags;
  // For width and precision, -1 means not given, which differs from an explicit 0.
  int width = -1;
  int precision = -1;
  enum Size { Default, Char, Short, Long32, Long64, Pointer, LongDouble } size = Default;
  bool wide = false;  // "l"/"w" before c or s
  char conversion = 0;
};

// Joins surrogate pairs: 0xD83D 0xDE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Looking
// at at[1] stays within the text, since at worst it is the terminating NUL. An unpaired surrogate
// is passed on as a code point of its own.
void AppendUtf16(std::string& out, const char16_t* text) {
  if (!text) {
    out += "(null)";
    return;
  }
  for (const char16_t* at = text; *at; ++at) {
    char32_t point = *at;
    if (point >= 0xD800 && point < 0xDC00 && at[1] >= 0xDC00 && at[1] < 0xE000) {
      point = 0x10000 + ((point - 0xD800) << 10) + (at[1] - 0xDC00);
      ++at;
    }
    AppendUtf8(out, point);
  }
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tries a stack buffer first and allocates only for results of 128 characters or more. vsnprintf
// returns the full length even when it truncates, which gives the exact size for the second run.
std::string Printf(const char* format, ...) {
  char small[128];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, length);
  // One byte more than the text, because vsnprintf also writes a NUL; the resize below drops it
  // again.
  std::string text(length + 1, '\0');
  // The first run used up the argument list, so it is started afresh.
  va_start(args, format);
  vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  text.resize(length);
  return text;
}

// Pads a converted field to its width, zero padding after the sign and "0x".
void Pad(std::string& field, const Spec& spec) {
  // Width is a minimum: a longer field is kept whole.
  if (spec.width < 0 || field.size() >= static_cast<size_t>(spec.width)) return;
  const size_t fill = spec.width - field.size();
  const bool numeric = strchr("diouxXeEfFgGaAp", spec.conversion) != nullptr;
  // Left alignment is tested first, so "-" overrides "0". An integer with a precision is padded
  // with spaces even under "0", while floating-point conversions keep their zeros.
  if (spec.flags.find('-') != std::string::npos) {
    field.append(fill, ' ');
  } else if (numeric && spec.flags.find('0') != std::string::npos &&
             (spec.precision < 0 || strchr("eEfFgGaA", spec.conversion))) {
    // Zeros go behind the sign and the hexadecimal prefix: "-42" at width 6 becomes "-00042", and
    // "0x1f" at width 8 becomes "0x00001f".
    size_t at = (!field.empty() && strchr("+- ", field[0])) ? 1 : 0;
    if (field.size() >= at + 2 && field[at] == '0' && (field[at + 1] == 'x' || field[at + 1] == 'X')) at += 2;
    field.insert(at, fill, '0');
  } else {
    field.insert(0, fill, ' ');
  }
}

// Reads exactly one argument of the width the size prefix calls for, then prints it as a 64-bit
// value whatever its original size.
std::string ConvertInteger(const Spec& spec, va_list& args) {
  const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
  long long value = 0;
  unsigned long long unsignedValue = 0;
  switch (spec.size) {
    case Spec::Long64: value = va_arg(args, long long); break;
    case Spec::Pointer: value = static_cast<long long>(va_arg(args, intptr_t)); break;
    // Char and short arguments arrive promoted to int, so they are read as int here and narrowed
    // below.
    default: value = isSigned ? va_arg(args, int) : static_cast<long long>(va_arg(args, unsigned)); break;
  }
  unsignedValue = static_cast<unsigned long long>(value);
  // Narrowing keeps the low bits: 300 with "%hhu" prints 44, and 70000 with "%hd" prints 4464.
  if (spec.size == Spec::Char) {
    value = isSigned ? static_cast<signed char>(value) : static_cast<unsigned char>(value);
    unsignedValue = static_cast<unsigned char>(unsignedValue);
  } else if (spec.size == Spec::Short) {
    value = isSigned ? static_cast<short>(value) : static_cast<unsigned short>(value);
    unsignedValue = static_cast<unsigned short>(unsignedValue);
  } else if (spec.size == Spec::Default || spec.size == Spec::Long32) {
    unsignedValue = static_cast<unsigned>(unsignedValue);
  }
  std::string conversion = "%" + spec.flags;
  // The "-" flag and the width are left to Pad, so the rebuilt format asks for the bare number.
  // For example, "%-+8.3I64d" becomes "%+.3lld".
  for (size_t at; (at = conversion.find('-')) != std::string::npos;) conversion.erase(at, 1);
  if (spec.precision >= 0) conversion += "." + std::to_string(spec.precision);
  conversion += "ll";
  conversion += spec.conversion;
  return isSigned ? Printf(conversion.c_str(), value) : Printf(conversion.c_str(), unsignedValue);
}

// Yields the number without padding, since WidenExponent may lengthen it. "%14E" of 2.5 gives 12
// characters from the C library and 13 after widening, and Pad then adds one space; padding first
// would end at 15.
std::string ConvertFloat(const Spec& spec, va_list& args) {
  std::string conversion = "%" + spec.flags;
  for (size_t at; (at = conversion.find('-')) != std::string::npos;) conversion.erase(at, 1);
  for (size_t at; (at = conversion.find('0')) != std::string::npos;) conversion.erase(at, 1);
  // Appended after the zero flag was stripped, as that loop erases every "0" and would turn a
  // precision of 10 into 1.
  if (spec.precision >= 0) conversion += "." + std::to_string(spec.precision);
  std::string text;
  // The argument must be read with the type the caller passed, because long double is passed
  // differently from double.
  if (spec.size == Spec::LongDouble) {
    long double value = va_arg(args, long double);
    text = Printf((conversion + "L" + spec.conversion).c_str(), value);
  } else {
    double value = va_arg(args, double);
    text = Printf((conversion + spec.conversion).c_str(), value);
  }
  // Hexadecimal floats mark the exponent with "p", and an "e" in them is a digit.
  if (spec.conversion != 'a' && spec.conversion != 'A') WidenExponent(text);
  return text;
}

}  // namespace

std::string WinFormatV(const char* format, va_list arguments) {
  std::string out;
  if (!format) return out;
  va_list args;
  // Working on a copy leaves the caller's list unread, so the caller can format again with the
  // same arguments.
  va_copy(args, arguments);
  for (const char* at = format; *at; ++at) {
    if (*at != '%') {
      out += *at;
      continue;
    }
    const char* start = at++;
    if (*at == '%') {
      out += '%';
      continue;
    }
    Spec spec;
    while (*at && strchr("-+ #0", *at)) spec.flags += *at++;
    if (*at == '*') {
      // A negative width from an argument means left alignment: -8 acts like "%-8".
      spec.width = va_arg(args, int);
      if (spec.width < 0) {
        spec.flags += '-';
        spec.width = -spec.width;
      }
      ++at;
    } else if (isdigit(static_cast<unsigned char>(*at))) {
      spec.width = 0;
      while (isdigit(static_cast<unsigned char>(*at))) spec.width = spec.width * 10 + (*at++ - '0');
    }
    if (*at == '.') {
      ++at;
      // A point without digits is precision 0, not a missing one.
      spec.precision = 0;
      if (*at == '*') {
        spec.precision = va_arg(args, int);
        // A negative precision from an argument counts as not given.
        if (spec.precision < 0) spec.precision = -1;
        ++at;
      } else {
        while (isdigit(static_cast<unsigned char>(*at))) spec.precision = spec.precision * 10 + (*at++ - '0');
      }
    }
    // Longer prefixes are tested before their first letters: "I64" and "I32" before "I", "ll"
    // before "l", "hh" before "h". Otherwise "I64d" would be read as "I" followed by an unknown
    // conversion "6".
    if (strncmp(at, "I64", 3) == 0) {
      spec.size = Spec::Long64;
      at += 3;
    } else if (strncmp(at, "I32", 3) == 0) {
      spec.size = Spec::Long32;
      at += 3;
    } else if (strncmp(at, "ll", 2) == 0) {
      spec.size = Spec::Long64;
      at += 2;
    } else if (strncmp(at, "hh", 2) == 0) {
      spec.size = Spec::Char;
      at += 2;
    } else if (*at == 'h') {
      spec.size = Spec::Short;
      ++at;
    } else if (*at == 'l' || *at == 'w') {
      spec.size = Spec::Long32;
      // Whether "l" or "w" means 32 bits or UTF-16 depends on the conversion letter, which is not
      // read yet, so both are recorded.
      spec.wide = true;
      ++at;
    } else if (*at == 'I' || *at == 'z' || *at == 't' || *at == 'j') {
      spec.size = *at == 'j' ? Spec::Long64 : Spec::Pointer;
      ++at;
    } else if (*at == 'L') {
      spec.size = Spec::LongDouble;
      ++at;
    }
    spec.conversion = *at;
    std::string field;
    switch (spec.conversion) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        field = ConvertInteger(spec, args);
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        field = ConvertFloat(spec, args);
        break;
      case 'c': case 'C': {
        int unit = va_arg(args, int);
        if (spec.conversion == 'C' || spec.wide) AppendUtf8(field, static_cast<char16_t>(unit));
        else field += static_cast<char>(unit);
        break;
      }
      case 's': case 'S': {
        if (spec.conversion == 'S' || spec.wide) {
          AppendUtf16(field, va_arg(args, const char16_t*));
        } else {
          const char* text = va_arg(args, const char*);
          field = text ? text : "(null)";
        }
        if (spec.precision >= 0 && field.size() > static_cast<size_t>(spec.precision)) field.resize(spec.precision);
        break;
      }
      case 'p':
        field = Printf("%016" PRIXPTR, reinterpret_cast<uintptr_t>(va_arg(args, void*)));
        break;
      case 'n':
        // The pointer still has to be taken from the list, or the following conversions would read
        // the wrong arguments.
        va_arg(args, void*);  // consumed, never written
        continue;
      default:
        // Not a conversion: written as it stands (a lone "%" at the end too).
        out.append(start, at - start + (*at ? 1 : 0));
        // Steps back from the NUL, so the loop's increment lands on it again and the loop ends
        // instead of running past the format.
        if (!*at) --at;
        continue;
    }
    Pad(field, spec);
    out += field;
  }
  va_end(args);
  return out;
}

std::string WinFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = WinFormatV(format, args);
  va_end(args);
  return text;
}

void WidenExponent(std::string& text) {
  // In "1e+20" the "e" is at 1 and two digits follow the sign, so one zero is inserted at 3.
  // "1e+100" has three digits already, and text without a signed exponent is returned unchanged.
  size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 2 >= text.size() || (text[e + 1] != '+' && text[e + 1] != '-')) return;
  size_t digits = text.size() - (e + 2);
  if (digits < 3) text.insert(e + 2, 3 - digits, '0');
}

int WinFormatBoundedV(char* buffer, size_t size, const char* format, va_list arguments) {
  std::string text = WinFormatV(format, arguments);
  // The NUL must fit as well: with size 4, "abc" is written and returns 3, while "abcd" leaves an
  // empty text and returns -1.
  if (text.size() + 1 > size) {
    if (size > 0) buffer[0] = 0;
    return -1;
  }
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

}  // namespace yrel::platform

// With count 3, "ab" is written with its NUL, "abc" fills the buffer without one and returns 3,
// and "abcd" writes "abc" and returns -1. Callers must therefore not rely on a terminator unless
// the result is below count.
int _vsnprintf(char* buffer, size_t count, const char* format, va_list arguments) {
  std::string text = yrel::platform::WinFormatV(format, arguments);
  if (text.size() > count) {
    if (count) memcpy(buffer, text.data(), count);
    return -1;
  }
  // An empty text skips the copy, so a count of 0 touches no buffer at all.
  if (!text.empty()) memcpy(buffer, text.data(), text.size());
  if (text.size() < count) buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return result;
}

// Formats the whole text just to measure it; a buffer for the text needs one byte more than the
// result.
int _vscprintf(const char* format, va_list arguments) {
  return static_cast<int>(yrel::platform::WinFormatV(format, arguments).size());
}

int _scprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vscprintf(format, args);
  va_end(args);
  return result;
}

// Unlike _snprintf, it goes through WinFormatBoundedV, so no part of a text that is too long is
// kept.
int sprintf_s(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = yrel::platform::WinFormatBoundedV(buffer, size, format, args);
  va_end(args);
  return result;
}
