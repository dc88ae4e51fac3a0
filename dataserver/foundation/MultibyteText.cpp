/*
 * Steps through UTF-8 text a whole character at a time: FindText and IsOneOf both advance by what
 * CharSize returns, so they compare only at character starts.
 */
#include "dataserver/foundation/MultibyteText.h"

#include <cstring>

namespace darvo::mbcs {

size_t CharSize(const char* text, const char* end) {
  const unsigned char lead = static_cast<unsigned char>(*text);
  size_t size = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
  }
  const size_t left = static_cast<size_t>(end - text);
  // A sequence cut short by end, or with a bad continuation byte, counts as one byte: E2 82 AC
  // gives 3, E2 82 41 gives 1.
  if (size > left) return 1;
  for (size_t i = 1; i < size; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return size;
}

bool IsSpace(const char* text) {
  const char c = *text;
  return c == ' ' || (c >= '\t' && c <= '\r');
}

long FindText(const char* text, size_t length, const char* sub, size_t subLength) {
  const char* end = text + length;
  for (const char* p = text; p < end; p += CharSize(p, end)) {
    // An empty sub matches at index 0, but in empty text the loop never runs and the result is -1.
    if (static_cast<size_t>(end - p) < subLength) break;
    if (std::memcmp(p, sub, subLength) == 0) return static_cast<long>(p - text);
  }
  return -1;
}

bool IsOneOf(const char* text, size_t size, const char* set) {
  const char* setEnd = set + std::strlen(set);
  for (const char* p = set; p < setEnd;) {
    const size_t n = CharSize(p, setEnd);
    if (n == size && std::memcmp(p, text, n) == 0) return true;
    p += n;
  }
  return false;
}

}  // namespace darvo::mbcs
