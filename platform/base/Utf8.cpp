/*
 * Turns UTF-8 bytes into code points and back, and builds a case-blind comparison on top. Decoding
 * reports a bad byte as a one-byte step, so a loop that advances by the returned length keeps
 * moving and picks up again at the next byte. Case folding beyond ASCII goes through one locale,
 * created on first need and kept for the life of the process.
 */
#include "platform/base/Utf8.h"

#include <locale.h>
#include <wctype.h>

namespace yrel::platform {

size_t DecodeUtf8(std::string_view text, char32_t* codePoint, bool* valid) {
  auto fail = [&]() -> size_t {
    *codePoint = 0xFFFD;
    if (valid) *valid = false;
    return 1;
  };
  // Empty text also returns 1, so a caller must test for the end itself before advancing.
  if (text.empty()) return fail();
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) {
    *codePoint = lead;
    if (valid) *valid = true;
    return 1;
  }
  size_t length;
  char32_t value;
  char32_t minimum;
  // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so the ranges
  // leave them out.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return fail();
  }
  if (text.size() < length) return fail();
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return fail();
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // Well-formed bits can still be illegal: E0 80 80 gives 0, below the three-byte minimum, and ED
  // A0 80 gives the surrogate D800.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return fail();
  *codePoint = value;
  if (valid) *valid = true;
  return length;
}

size_t Utf8CharLength(std::string_view text) {
  char32_t ignored;
  return DecodeUtf8(text, &ignored);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t UpperCaseOf(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  // The C.UTF-8 locale carries the Unicode simple case mappings; without it
  // only ASCII folds.
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!utf8) return c;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
}

int CompareNoCaseUtf8(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca, cb;
    bool va, vb;
    size_t la = DecodeUtf8(a.substr(i), &ca, &va);
    size_t lb = DecodeUtf8(b.substr(j), &cb, &vb);
    // An invalid byte gets a key above the last code point (FF becomes 0x1100FF), so it sorts
    // after real characters and never equals a genuine U+FFFD.
    char32_t ka = va ? UpperCaseOf(ca) : 0x110000 + static_cast<unsigned char>(a[i]);
    char32_t kb = vb ? UpperCaseOf(cb) : 0x110000 + static_cast<unsigned char>(b[j]);
    if (ka != kb) return ka < kb ? -1 : 1;
    i += la;
    j += lb;
  }
  // With one text a prefix of the other, the shorter sorts first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace yrel::platform
