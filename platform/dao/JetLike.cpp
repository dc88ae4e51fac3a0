/*
 * Decides whether a whole text fits a LIKE pattern. Both sides are first decoded from UTF-8 into
 * code points, so that "?" and a bracket list take one character and not one byte. Match then
 * walks pattern and text with two indexes, hands a bracket to ListMatches and calls itself for the
 * possible ends of a "*" run. No state is kept between calls.
 */
#include "platform/dao/JetLike.h"

#include <cstdint>
#include <vector>

namespace yrel::dao {

namespace {

// A byte that cannot start or complete a sequence becomes one U+FFFD and the scan resumes at the
// next byte, so bad UTF-8 still yields a text to compare.
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6)
    // | 0x29 gives 0xE9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Case folding of the letters the system's texts use (ASCII and Latin-1).
char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xD7 is the multiplication sign, which has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

// Matches a bracket list starting after '['; sets end to the index after ']'.
// A list without its ']' is taken as a literal '['.
bool ListMatches(const std::vector<char32_t>& p, size_t start, char32_t c, size_t& end, bool& valid) {
  size_t i = start;
  bool negate = false;
  if (i < p.size() && p[i] == '!') {
    negate = true;
    ++i;
  }
  bool found = false;
  char32_t fc = Fold(c);
  while (i < p.size() && p[i] != ']') {
    char32_t low = Fold(p[i]);
    char32_t high = low;
    // A "-" just before "]" is no range, so "[a-]" lists "a" and "-".
    if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
      high = Fold(p[i + 2]);
      i += 2;
    }
    if (fc >= low && fc <= high) found = true;
    ++i;
  }
  if (i >= p.size()) {
    valid = false;
    return false;
  }
  valid = true;
  end = i + 1;
  return found != negate;
}

bool Match(const std::vector<char32_t>& p, size_t pi, const std::vector<char32_t>& t, size_t ti) {
  while (pi < p.size()) {
    char32_t pc = p[pi];
    if (pc == '*') {
      while (pi < p.size() && p[pi] == '*') ++pi;
      if (pi == p.size()) return true;
      // "*b" on "abcb" fails from index 1, where text is left over, and fits from index 3.
      for (size_t k = ti; k <= t.size(); ++k)
        if (Match(p, pi, t, k)) return true;
      return false;
    }
    if (ti >= t.size()) return false;
    if (pc == '?') {
      ++pi;
      ++ti;
    } else if (pc == '#') {
      if (t[ti] < '0' || t[ti] > '9') return false;
      ++pi;
      ++ti;
    } else if (pc == '[') {
      size_t end = 0;
      bool valid = false;
      bool hit = ListMatches(p, pi + 1, t[ti], end, valid);
      if (!valid) {
        if (t[ti] != '[') return false;
        ++pi;
        ++ti;
      } else {
        if (!hit) return false;
        pi = end;
        ++ti;
      }
    } else {
      if (Fold(pc) != Fold(t[ti])) return false;
      ++pi;
      ++ti;
    }
  }
  return ti == t.size();
}

}  // namespace

bool JetLikeMatch(std::string_view pattern, std::string_view text) {
  return Match(Decode(pattern), 0, Decode(text), 0);
}

}  // namespace yrel::dao
