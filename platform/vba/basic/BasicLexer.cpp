/*
 * Turns source text into the flat token list the parser walks, in one forward scan. Tokenize tries
 * the forms in a fixed order and calls DateLiteral, with DaySerial behind it, when a # may open a
 * date. Each token is stamped with its line and with whether white space stood before it, both
 * held in locals that the push helper shares. The list closes with an EndOfStatement and an
 * EndOfText, so even empty text gives a reader a token to stand on. SameName and LowerName supply
 * the case folding for keywords, labels and slot names.
 */
#include "platform/vba/basic/BasicLexer.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/vba/basic/BasicError.h"

namespace yrel::vba::basic {

bool SameName(std::string_view a, std::string_view b) {
  // Folding works byte by byte and keeps the length, so names of unequal length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Gives the key form of a name, for labels and slot names that are looked up by text.
std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

namespace {

// Bytes from 0x80 up count as letters, so a multi-byte UTF-8 letter stays inside one name. An
// underscore may continue a name but not start one.
bool NameStart(unsigned char c) { return std::isalpha(c) || c >= 0x80; }
bool NamePart(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// Days from 1899-12-30 (the date serial's day 0) to a day of the calendar.
long long DaySerial(long long y, long long m, long long d) {
  // January and February are counted with the year before, which puts a leap day at the end of the
  // counted year.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Gives the day within a year that starts in March, without a table of months: for January 1st
  // it is (153 * 10 + 2) / 5 + 1 - 1 = 306.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1970-01-01 era is 4 and doe is 135080, which makes 719468,
  // so the result is 0 + 25569.
  return era * 146097 + doe - 719468 - (-25569);  // 1970-01-01 is serial 25569
}

// A date literal's text, "m/d/yyyy", "h:mm[:ss] [AM|PM]" or both, as a
// date serial; false when it is no date.
bool DateLiteral(std::string_view text, double* serial) {
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto number = [&](long long* value) {
    const size_t start = i;
    *value = 0;
    // Five digits at most keep the value small; a sixth stays in the text and makes a later check
    // fail.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 5)
      *value = *value * 10 + (text[i++] - '0');
    return i > start;
  };
  skipSpace();
  long long a = 0, b = 0, c = 0;
  double day = 0, time = 0;
  bool any = false;
  const size_t start = i;
  // A first number followed by / or - is a month. Otherwise the scan returns to start and reads
  // the same digits again as an hour.
  if (number(&a) && i < text.size() && (text[i] == '/' || text[i] == '-')) {
    const char separator = text[i++];
    // Both separators must be the same, so 1/2-2024 is no date.
    if (!number(&b) || i >= text.size() || text[i] != separator) return false;
    ++i;
    const size_t yearStart = i;
    if (!number(&c)) return false;
    // A year of one or two digits is placed in a century: 29 becomes 2029 and 30 becomes 1930.
    if (i - yearStart <= 2) c += c < 30 ? 2000 : 1900;
    if (a < 1 || a > 12 || c < 100 || c > 9999) return false;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (c % 4 == 0 && c % 100 != 0) || c % 400 == 0;
    // The table allows 29 days in February, so the leap test is what refuses 2/29/2023.
    if (b < 1 || b > kDays[a - 1] || (a == 2 && b == 29 && !leap)) return false;
    day = static_cast<double>(DaySerial(c, a, b));
    any = true;
    skipSpace();
  } else {
    i = start;
  }
  // Text left after the date, or text without a date, has to be a complete time.
  if (i < text.size()) {
    long long h = 0, m = 0, sec = 0;
    if (!number(&h) || i >= text.size() || text[i] != ':') return false;
    ++i;
    if (!number(&m)) return false;
    if (i < text.size() && text[i] == ':') {
      ++i;
      if (!number(&sec)) return false;
    }
    skipSpace();
    if (i + 1 < text.size() && (text[i + 1] == 'M' || text[i + 1] == 'm')) {
      const char half = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      if ((half != 'A' && half != 'P') || h < 1 || h > 12) return false;
      // Hour 12 wraps to 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 1 PM is 13.
      h = (h % 12) + (half == 'P' ? 12 : 0);
      i += 2;
      skipSpace();
    }
    if (i != text.size() || h > 23 || m > 59 || sec > 59) return false;
    // The time is a fraction of a day: 6 PM is 64800 / 86400 = 0.75.
    time = (h * 3600.0 + m * 60.0 + sec) / 86400.0;
    any = true;
  }
  // Blank text sets neither part and is no date. Before day 0 the fraction counts away from zero,
  // so 6 AM on 1899-12-29 is -1.25, not -0.75.
  if (!any) return false;
  *serial = day < 0 ? day - time : day + time;
  return true;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  int line = 1;
  bool space = false;
  // Clears space after use, so the flag describes just the gap directly before this token.
  auto push = [&](Token t) {
    t.line = line;
    t.spaceBefore = space;
    space = false;
    out.push_back(std::move(t));
  };
  auto endStatement = [&](bool lineEnd) {
    // A ':' right after another end adds nothing. A line end is added regardless, because the
    // parser needs its lineEnd mark to tell a block If from a one-line If.
    if (!out.empty() && out.back().kind == Tok::EndOfStatement && !lineEnd) return;
    Token t;
    t.kind = Tok::EndOfStatement;
    t.lineEnd = lineEnd;
    push(std::move(t));
  };
  auto skipComment = [&] {
    while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
  };
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == 0xA0) {
      ++i;
      space = true;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      ++i;
      // Pushed before line goes up, so the token carries the number of the line it ends.
      endStatement(true);
      ++line;
      continue;
    }
    // Line continuation: " _" then the line's end.
    if (c == '_' && space) {
      // Blanks may follow the underscore. space stays set, so the first token of the next line
      // counts as having white space before it.
      size_t j = i + 1;
      while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
      if (j >= s.size() || s[j] == '\r' || s[j] == '\n') {
        if (j < s.size() && s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n') ++j;
        i = j + 1;
        ++line;
        continue;
      }
    }
    if (c == '\'') {
      skipComment();
      continue;
    }
    if (c == ':') {
      // Has to be tested before the separator, or := would split into an end of statement and an
      // equals sign.
      if (i + 1 < s.size() && s[i + 1] == '=') {
        Token t;
        t.kind = Tok::Operator;
        t.text = ":=";
        push(std::move(t));
        i += 2;
        continue;
      }
      ++i;
      endStatement(false);
      continue;
    }
    if (c == '"') {
      Token t;
      t.kind = Tok::String;
      ++i;
      for (;;) {
        if (i >= s.size() || s[i] == '\n' || s[i] == '\r') throw CompileError("Expected: end of string", line);
        if (s[i] == '"') {
          // A doubled quote stands for one: "a""b" holds a"b.
          if (i + 1 < s.size() && s[i + 1] == '"') {
            t.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text += s[i++];
      }
      push(std::move(t));
      continue;
    }
    if (NameStart(c)) {
      size_t j = i;
      while (j < s.size() && NamePart(static_cast<unsigned char>(s[j]))) ++j;
      Token t;
      t.kind = Tok::Name;
      t.text = std::string(s.substr(i, j - i));
      i = j;
      if (SameName(t.text, "Rem") && (i >= s.size() || !NamePart(static_cast<unsigned char>(s[i])))) {
        skipComment();
        continue;
      }
      if (i < s.size() && (s[i] == '%' || s[i] == '&' || s[i] == '!' || s[i] == '#' || s[i] == '@' || s[i] == '$')) {
        // "a&b" with a name after the & is concatenation, not a type character.
        const bool concat = s[i] == '&' && i + 1 < s.size() && (NamePart(static_cast<unsigned char>(s[i + 1])) ||
                                                              s[i + 1] == 'H' || s[i + 1] == 'h');
        if (!concat) t.suffix = s[i++];
      }
      push(std::move(t));
      continue;
    }
    const bool hexOrOctal = c == '&' && i + 1 < s.size() &&
                            (s[i + 1] == 'H' || s[i + 1] == 'h' || s[i + 1] == 'O' || s[i + 1] == 'o') &&
                            i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 2]));
    if (hexOrOctal) {
      const int base = (s[i + 1] == 'H' || s[i + 1] == 'h') ? 16 : 8;
      size_t j = i + 2;
      ULONGLONG v = 0;
      size_t digits = 0;
      while (j < s.size()) {
        const int d = std::isdigit(static_cast<unsigned char>(s[j])) ? s[j] - '0'
                      : std::isxdigit(static_cast<unsigned char>(s[j])) ? std::tolower(s[j]) - 'a' + 10
                                                                        : 99;
        if (d >= base) break;
        v = v * base + d;
        // Sixteen hexadecimal digits fill 64 bits exactly, so an accepted v has not wrapped when
        // the range tests below read it.
        if (++digits > 16) throw CompileError("Overflow", line);
        ++j;
      }
      Token t;
      t.kind = Tok::Integer;
      char suffix = 0;
      if (j < s.size() && (s[j] == '&' || s[j] == '%')) suffix = s[j++];
      // &HFFFF is -1 as an Integer, &HFFFFFFFF& -1 as a Long.
      if (suffix != '&' && v <= 0xFFFF) t.integer = static_cast<SHORT>(v);
      else if (v <= 0xFFFFFFFFull) t.integer = static_cast<LONG>(static_cast<ULONG>(v));
      else throw CompileError("Overflow", line);
      // The parser takes the literal's type from the suffix, so one is supplied: &HFFFF gets %,
      // &H10000 gets &.
      t.suffix = suffix ? suffix : (v <= 0xFFFF ? '%' : '&');
      i = j;
      push(std::move(t));
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      size_t j = i;
      bool real = false;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j < s.size() && s[j] == '.') {
        real = true;
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      }
      if (j < s.size() && (s[j] == 'e' || s[j] == 'E' || s[j] == 'd' || s[j] == 'D')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        // The exponent letter is taken when a digit follows. In "1e" the number is 1 and e starts
        // a name.
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
          real = true;
          j = k;
          while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        }
      }
      std::string digits(s.substr(i, j - i));
      for (char& d : digits)
        if (d == 'd' || d == 'D') d = 'e';
      Token t;
      if (j < s.size() && (s[j] == '%' || s[j] == '&' || s[j] == '!' || s[j] == '#' || s[j] == '@')) t.suffix = s[j++];
      const double value = std::strtod(digits.c_str(), nullptr);
      // strtod gives infinity for a value such as 1e999.
      if (!std::isfinite(value)) throw CompileError("Overflow", line);
      // A whole number beyond the Long range becomes a Real, so 2147483648 is a Double rather than
      // an overflow.
      if (real || t.suffix == '!' || t.suffix == '#' || t.suffix == '@' || value > 2147483647.0) {
        t.kind = Tok::Real;
        t.real = value;
      } else {
        t.kind = Tok::Integer;
        t.integer = static_cast<LONGLONG>(value);
      }
      i = j;
      push(std::move(t));
      continue;
    }
    // A date literal: #m/d/yyyy#, #h:mm:ss AM#, or both; another '#' is an
    // operator (the file statements', which the parser refuses by name).
    const size_t close = c == '#' ? s.find('#', i + 1) : std::string_view::npos;
    double serial = 0;
    if (close != std::string_view::npos && close < s.find_first_of("\r\n", i + 1) &&
        DateLiteral(s.substr(i + 1, close - i - 1), &serial)) {
      Token t;
      t.kind = Tok::Real;
      t.real = serial;
      t.suffix = 'D';  // a date
      i = close + 1;
      push(std::move(t));
      continue;
    }
    Token t;
    t.kind = Tok::Operator;
    if ((c == '<' || c == '>') && i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) {
      t.text = std::string(s.substr(i, 2));
      i += 2;
    } else if (std::string_view("+-*/\\^&=<>(),.;#").find(static_cast<char>(c)) != std::string_view::npos) {
      t.text = std::string(1, static_cast<char>(c));
      ++i;
    } else {
      throw CompileError("Invalid character", line);
    }
    push(std::move(t));
  }
  // Ends the last statement even when the text has no final line break.
  endStatement(true);
  Token end;
  end.kind = Tok::EndOfText;
  push(std::move(end));
  return out;
}

}  // namespace yrel::vba::basic
