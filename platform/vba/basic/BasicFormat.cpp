/*
 * Turns a value and a pattern into the text Format gives. FormatValue swaps a named pattern for
 * its symbols, has Sections split it at the semicolons and lets KindOf on the first section choose
 * between numbers, dates and text. A number section is parsed into a NumberLayout and then filled
 * with the digits Round delivers, a date section becomes tokens written from a Moment, and a text
 * section becomes slots for characters. Literal reads quoted and escaped text for each of these
 * steps and relies on Sections having refused an unclosed quote first. A pattern that cannot be
 * followed ends in NotTaken, which throws.
 */
#include "platform/vba/basic/BasicFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/com/OleDate.h"
#include "platform/vba/basic/BasicCalendar.h"
#include "platform/vba/basic/BasicError.h"

namespace yrel::vba::basic {
namespace {

[[noreturn]] void NotTaken(const std::string& pattern) {
  throw BasicError(kErrInvalidCall, "Invalid procedure call or argument: Format does not take the pattern \"" + pattern + "\"");
}

// The cast matters: tolower is undefined for a negative char, which a byte above 0x7F can be.
char Low(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool SameText(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (Low(a[i]) != Low(b[i])) return false;
  // Both texts must end together, so a mere prefix does not match.
  return i == a.size() && !b[i];
}
// The length is tested before the character is read, so a word reaching past the end of s simply
// does not match.
bool StartsWithText(const std::string& s, size_t at, const char* word) {
  for (size_t i = 0; word[i]; ++i)
    if (at + i >= s.size() || Low(s[at + i]) != Low(word[i])) return false;
  return true;
}

// The sections of a pattern split at ";" outside quotes and escapes.
std::vector<std::string> Sections(const std::string& pattern) {
  // Starts with one empty section, so callers may read element 0 even for an empty pattern; "0;"
  // gives two sections, the second empty.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '"') {
      const size_t end = pattern.find('"', i + 1);
      // Literal looks for the closing quote without checking that it exists, so an unclosed one
      // has to stop here.
      if (end == std::string::npos) NotTaken(pattern);
      out.back() += pattern.substr(i, end - i + 1);
      i = end;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      // The backslash stays with its character: "\;" does not split here, and Literal can still
      // decode the pair later.
      out.back() += pattern.substr(i, 2);
      ++i;
    } else if (c == ';') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  if (out.size() > 4) NotTaken(pattern);
  return out;
}

// A literal at i (quoted text or an escaped character): appended to text, i moved past it.
bool Literal(const std::string& s, size_t& i, std::string* text) {
  if (s[i] == '"') {
    const size_t end = s.find('"', i + 1);
    *text += s.substr(i + 1, end - i - 1);
    i = end + 1;
    return true;
  }
  if (s[i] == '\\') {
    if (i + 1 < s.size()) *text += s[i + 1];
    // A backslash at the very end adds nothing and leaves i one past the size, so callers must
    // loop on i < size() and not on equality.
    i += 2;
    return true;
  }
  return false;
}

enum class Kind { kNumber, kDate, kText };

// A text placeholder outweighs everything, and a digit placeholder outweighs date letters.
// Literals are skipped, so the d in a quoted "days" does not make a date. An empty section counts
// as a number.
Kind KindOf(const std::string& section) {
  bool digits = false, date = false, text = false;
  for (size_t i = 0; i < section.size();) {
    std::string ignored;
    if (Literal(section, i, &ignored)) continue;
    const char c = Low(section[i]);
    if (c == '0' || c == '#') digits = true;
    else if (c == '@' || c == '&' || c == '<' || c == '>' || c == '!') text = true;
    else if (c == 'e' && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) ++i;
    else if (std::strchr("dmyhnswqct", c) || StartsWithText(section, i, "am/pm") || StartsWithText(section, i, "a/p") ||
             c == '/' || c == ':')
      date = true;
    ++i;
  }
  if (text) return Kind::kText;
  if (date && !digits) return Kind::kDate;
  return Kind::kNumber;
}

// Decimal digits of a value >= 0 rounded half away from zero at `decimals`
// after the point; `shift` moves the point left (for exponents). The
// value's 15 significant digits are rounded, as the language shows them.
struct Digits {
  std::string whole;     // no leading zeros, empty for zero
  std::string fraction;  // exactly `decimals` digits
};
// Works on decimal characters instead of multiplying the double, so binary residue does not spoil
// a half. 1.005 at 2 decimals prints as 1.00500000000000e+00, keeps "100", sees the 5 after it and
// becomes "101": whole "1", fraction "01".
Digits Round(double v, int decimals, int shift = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", v);
  std::string mantissa;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) mantissa += *p;
  // The printed exponent plus one: 1234.5 prints with e+03, so 4 digits stand before the point. It
  // is zero or negative for values below 0.1 or so, as 0.05 gives -1.
  int pointAt = std::atoi(std::strchr(buffer, 'e') + 1) + 1 - shift;  // digits before the point
  if (v == 0) mantissa = "0", pointAt = 1;
  // Place the digits on a line from the first whole digit to the last decimal.
  const int keep = pointAt + decimals;  // count of digits kept from the mantissa's start
  std::string line;
  // Every digit lies right of the last decimal shown. Only with keep at 0 can the first digit
  // round up into it: 0.006 at 2 decimals has pointAt -2 and gives "001", so the fraction is "01",
  // while 0.0006 gives "00".
  if (keep <= 0) {
    line.assign(static_cast<size_t>(std::max(decimals, 0)) + 1, '0');
    pointAt = 1;
    if (keep == 0 && mantissa[0] >= '5') line.back() = '1';
  } else {
    line = mantissa.substr(0, std::min<size_t>(keep, mantissa.size()));
    line.resize(static_cast<size_t>(keep), '0');
    const bool up = static_cast<size_t>(keep) < mantissa.size() && mantissa[keep] >= '5';
    if (up) {
      int i = keep - 1;
      while (i >= 0 && line[i] == '9') line[i--] = '0';
      // The carry ran through nines only, so the number gains a digit and the point moves with it:
      // 9.99 at 1 decimal goes from "99" to "100" and reads 10.0.
      if (i < 0) line.insert(line.begin(), '1'), ++pointAt;
      else ++line[i];
    }
    // Supplies the zeros between the point and the first digit: 0.05 at 2 decimals has line "5"
    // and pointAt -1, gets two zeros and splits as "0" and "05".
    if (pointAt <= 0) {
      line.insert(0, static_cast<size_t>(1 - pointAt), '0');
      pointAt = 1;
    }
  }
  Digits d;
  d.whole = line.substr(0, static_cast<size_t>(pointAt));
  d.fraction = line.substr(static_cast<size_t>(pointAt));
  // Zeros in front are dropped so that the pattern's own minimum decides whether 0.5 shows as
  // "0.5" or ".5".
  const size_t first = d.whole.find_first_not_of('0');
  d.whole = first == std::string::npos ? std::string() : d.whole.substr(first);
  return d;
}

// One number section: its placeholders and literals in order.
struct Slot {
  enum Type { kDigit, kPoint, kLiteral, kExponent } type;
  // FormatText uses the same slots and stores "@" or "&" here.
  char placeholder = 0;  // '0' or '#'
  // For an exponent this holds the letter and then the sign, as in "E+"; FormatNumber reads the
  // two by position.
  std::string text;      // a literal, or "+"/"-" of the exponent
};
struct NumberLayout {
  std::vector<Slot> slots;
  // The minimum counts from the first "0" to the last whole placeholder: "#,##0" has 4 slots and a
  // minimum of 1, "0##" has a minimum of 3.
  int wholeSlots = 0, wholeMin = 0;  // placeholders before the point, those that show a zero
  // The minimum reaches to the last "0" after the point: "0.0##" has 3 decimals and must show 1.
  int decimals = 0, decimalMin = 0;
  int exponentSlots = 0, exponentMin = 0;
  bool grouping = false, exponent = false;
  int scale = 0;    // thousands divided away
  int percent = 0;  // hundreds multiplied in
};

NumberLayout ParseNumber(const std::string& section, const std::string& pattern) {
  NumberLayout l;
  // Moves forward only, so a second point finds no branch that accepts it and the pattern is
  // refused.
  enum { kWhole, kDecimals, kExp } part = kWhole;
  int pendingCommas = 0;
  for (size_t i = 0; i < section.size();) {
    std::string text;
    if (Literal(section, i, &text)) {
      l.slots.push_back({Slot::kLiteral, 0, text});
      continue;
    }
    const char c = section[i++];
    if (c == '0' || c == '#') {
      if (part == kWhole) {
        // A comma means grouping once another whole placeholder follows it. Those still pending at
        // the end become the scale, so "#,##0," both groups and divides by 1000: 1234567 shows as
        // 1,235.
        if (pendingCommas) l.grouping = true, pendingCommas = 0;
        ++l.wholeSlots;
        if (c == '0' && !l.wholeMin) l.wholeMin = 1;
        else if (l.wholeMin) ++l.wholeMin;
      } else if (part == kDecimals) {
        ++l.decimals;
        if (c == '0') l.decimalMin = l.decimals;
      } else {
        ++l.exponentSlots;
        if (c == '0') ++l.exponentMin;
      }
      l.slots.push_back({Slot::kDigit, c, {}});
    } else if (c == ',') {
      // A comma before the first whole placeholder or after the point has no effect and leaves no
      // slot.
      if (part == kWhole && l.wholeSlots) ++pendingCommas;
    } else if (c == '.' && part == kWhole) {
      part = kDecimals;
      l.slots.push_back({Slot::kPoint, 0, {}});
    } else if ((c == 'E' || c == 'e') && i < section.size() && (section[i] == '+' || section[i] == '-') && part != kExp) {
      part = kExp;
      l.exponent = true;
      // Takes the sign along with the letter; left in the section, it would be read as a literal
      // of its own.
      l.slots.push_back({Slot::kExponent, 0, std::string(1, c) + section[i++]});
    } else if (c == '%') {
      ++l.percent;
      l.slots.push_back({Slot::kLiteral, 0, "%"});
    } else if (std::strchr("-+$() ", c) || static_cast<unsigned char>(c) >= 0x80) {
      // Bytes from 0x80 up pass one by one in order, so a character made of several bytes comes
      // out whole.
      l.slots.push_back({Slot::kLiteral, 0, std::string(1, c)});
    } else {
      NotTaken(pattern);
    }
  }
  l.scale = pendingCommas;  // commas right of the last whole placeholder divide by 1000
  if (l.wholeMin > l.wholeSlots) l.wholeMin = l.wholeSlots;
  return l;
}

// Works on the magnitude alone; FormatNumberValue puts the minus sign in front when the chosen
// section calls for it.
std::string FormatNumber(double v, const NumberLayout& l) {
  v = std::fabs(v) * std::pow(100.0, l.percent) / std::pow(1000.0, l.scale);
  Digits d;
  int power = 0;
  if (l.exponent) {
    const int wholeDigits = std::max(l.wholeSlots, 1);
    if (v != 0) {
      // Picks the power of ten that leaves as many whole digits as the pattern has slots: 12345
      // with "0.00E+00" gives power 4 and 1.23E+04.
      power = static_cast<int>(std::floor(std::log10(v))) - (wholeDigits - 1);
      d = Round(v, l.decimals, power);
      // Rounding can add a whole digit: 9.999 at power 0 becomes 10.00, so it is rounded again at
      // power 1 and shows 1.00E+01. The next branch corrects the opposite case of too few digits.
      if (static_cast<int>(d.whole.size()) > wholeDigits) d = Round(v, l.decimals, ++power);
      else if (static_cast<int>(d.whole.size()) < wholeDigits && !d.whole.empty()) d = Round(v, l.decimals, --power);
    } else {
      d = Round(0, l.decimals);
    }
  } else {
    d = Round(v, l.decimals);
  }
  std::string whole = d.whole;
  if (static_cast<int>(whole.size()) < l.wholeMin) whole.insert(0, static_cast<size_t>(l.wholeMin) - whole.size(), '0');
  // Zeros at the end go only as far as the minimum: 1.5 with "0.0##" shows 1.5. The point has its
  // own slot and stays, so 5 with "0.#" shows "5.".
  std::string fraction = d.fraction.substr(0, static_cast<size_t>(l.decimals));
  while (static_cast<int>(fraction.size()) > l.decimalMin && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string exponentDigits = std::to_string(std::abs(power));
  if (static_cast<int>(exponentDigits.size()) < l.exponentMin)
    exponentDigits.insert(0, static_cast<size_t>(l.exponentMin) - exponentDigits.size(), '0');
  // Without a "0" among the exponent placeholders, a zero power shows no digits.
  if (exponentDigits == "0" && l.exponentMin == 0) exponentDigits.clear();

  std::string out;
  int wholeSlot = 0, decimalSlot = 0, exponentSlot = 0;
  bool inFraction = false, inExponent = false;
  const int wholeLen = static_cast<int>(whole.size());
  const int expLen = static_cast<int>(exponentDigits.size());
  // Separators follow the digit's place in the number, not the comma's place in the pattern: a
  // comma comes after a digit that has 3, 6, 9... digits to its right.
  auto wholeDigit = [&](int index) {
    out += whole[static_cast<size_t>(index)];
    const int left = wholeLen - 1 - index;
    if (l.grouping && left > 0 && left % 3 == 0) out += ',';
  };
  for (const Slot& s : l.slots) {
    switch (s.type) {
      case Slot::kLiteral: out += s.text; break;
      case Slot::kPoint: inFraction = true; out += '.'; break;
      case Slot::kExponent:
        inExponent = true;
        out += s.text[0];
        // A negative power shows its minus under "E-" and "E+" alike; the plus appears only under
        // "E+".
        if (power < 0) out += '-';
        else if (s.text[1] == '+') out += '+';
        break;
      case Slot::kDigit:
        if (inExponent) {
          // Exponent digits right-aligned, the first slot taking any excess.
          const int first = expLen - (l.exponentSlots - exponentSlot);
          if (exponentSlot == 0)
            out += exponentDigits.substr(0, static_cast<size_t>(std::max(first + 1, 0)));
          else if (first >= 0)
            out += exponentDigits[static_cast<size_t>(first)];
          ++exponentSlot;
        } else if (inFraction) {
          if (decimalSlot < static_cast<int>(fraction.size())) out += fraction[static_cast<size_t>(decimalSlot)];
          ++decimalSlot;
        } else {
          // Whole digits right-aligned, the first slot taking any excess.
          const int index = wholeLen - (l.wholeSlots - wholeSlot);
          if (wholeSlot == 0)
            for (int k = 0; k <= index; ++k) wholeDigit(k);
          else if (index >= 0)
            wholeDigit(index);
          ++wholeSlot;
        }
        break;
    }
  }
  return out;
}

Value FormatNumberValue(double v, const std::vector<std::string>& sections, const std::string& pattern) {
  // Positive; negative (shown without its sign); zero. An empty or absent
  // section falls back to the first, with the sign.
  size_t chosen = 0;
  // -5 with "0;(0)" shows "(5)", since the second section carries its own marking; with "0" alone
  // it shows "-5".
  bool sign = v < 0;
  if (v < 0 && sections.size() > 1 && !sections[1].empty()) chosen = 1, sign = false;
  else if (v == 0 && sections.size() > 2 && !sections[2].empty()) chosen = 2;
  // FormatValue classified only the first section, so the one chosen here has to be tested again.
  if (KindOf(sections[chosen]) == Kind::kDate) NotTaken(pattern);
  const std::string text = FormatNumber(v, ParseNumber(sections[chosen], pattern));
  return Value::Text(sign ? "-" + text : text);
}

Value NullValue() {
  Value v;
  v.get()->vt = VT_NULL;
  return v;
}

// Dates.
struct Moment {
  SYSTEMTIME t;
  double serial;  // the value itself
  // A whole number without the time, as the week arithmetic needs it.
  double day;     // its day's serial
  int dayOfYear;
};

std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// As CStr shows a date: its day, its time or both.
std::string GeneralDate(const Moment& m) {
  VARIANT d;
  VariantInit(&d);
  // A VT_DATE variant owns no memory, so it needs no VariantClear.
  d.vt = VT_DATE;
  d.date = m.serial;
  return ToText(d);
}

// These patterns hold no "ddddd", "dddddd" or "ttttt", so when FormatDate calls itself with one of
// them it goes no deeper.
const char kShortDate[] = "m/d/yyyy";
const char kLongDate[] = "dddd, mmmm d, yyyy";
const char kLongTime[] = "h:nn:ss AM/PM";

// Reads the whole section into tokens before writing anything, because an AM/PM marker or a
// seconds field further right changes how an earlier hour or "m" is shown.
std::string FormatDate(const Moment& m, const std::string& section, const std::string& pattern, LONG firstDay) {
  struct Token {
    char letter;  // 0 for a literal
    int count;
    std::string text;
  };
  std::vector<Token> tokens;
  bool twelve = false;
  for (size_t i = 0; i < section.size();) {
    std::string text;
    if (Literal(section, i, &text)) {
      tokens.push_back({0, 0, text});
      continue;
    }
    if (StartsWithText(section, i, "am/pm") || StartsWithText(section, i, "a/p")) {
      const bool full = StartsWithText(section, i, "am/pm");
      const bool lower = std::islower(static_cast<unsigned char>(section[i]));
      // Letter P stands for the two-letter marker and p for the one-letter one; count serves as a
      // flag for lower case, taken from the marker's first character. This test must precede the
      // letter test below, which refuses "a".
      tokens.push_back({full ? 'P' : 'p', lower ? 1 : 0, {}});
      i += full ? 5 : 3;
      twelve = true;
      continue;
    }
    if (StartsWithText(section, i, "ampm")) {
      tokens.push_back({'P', 0, {}});
      i += 4;
      twelve = true;
      continue;
    }
    const char c = Low(section[i]);
    if (std::isalpha(static_cast<unsigned char>(section[i]))) {
      if (!std::strchr("dmyhnswqct", c)) NotTaken(pattern);
      // A run counts as one token whatever its case, so "DDdd" is the same as "dddd".
      size_t n = 1;
      while (i + n < section.size() && Low(section[i + n]) == c) ++n;
      tokens.push_back({c, static_cast<int>(n), {}});
      i += n;
      continue;
    }
    if (c == '0' || c == '#' || c == '@' || c == '&' || c == '%') NotTaken(pattern);
    tokens.push_back({0, 0, std::string(1, section[i++])});
  }
  // "m" right after an hour or right before a second is the minute.
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].letter != 'm' || tokens[k].count > 2) continue;
    // Literals between are skipped: in "m/d/yyyy h:mm" the last "mm" finds the h across the colon
    // and becomes minutes, while the first "m" has a day after it and stays the month. Three or
    // more letters are month names and never minutes.
    size_t before = k, after = k + 1;
    while (before > 0 && tokens[before - 1].letter == 0) --before;
    while (after < tokens.size() && tokens[after].letter == 0) ++after;
    if ((before > 0 && tokens[before - 1].letter == 'h') || (after < tokens.size() && tokens[after].letter == 's'))
      tokens[k].letter = 'n';
  }
  const SYSTEMTIME& t = m.t;
  // On the twelve-hour clock 0 and 12 both show as 12, and 13 as 1.
  const int hour = twelve ? (t.wHour % 12 == 0 ? 12 : t.wHour % 12) : t.wHour;
  const double janFirst = m.day - m.dayOfYear + 1;
  std::string out;
  for (const Token& k : tokens) {
    const int n = k.count;
    switch (k.letter) {
      case 0: out += k.text; break;
      case 'd':
        if (n == 1) out += std::to_string(t.wDay);
        else if (n == 2) out += Two(t.wDay);
        else if (n == 3) out += std::string(kDayNames[t.wDayOfWeek]).substr(0, 3);
        else if (n == 4) out += kDayNames[t.wDayOfWeek];
        else if (n == 5) out += FormatDate(m, kShortDate, pattern, firstDay);
        else if (n == 6) out += FormatDate(m, kLongDate, pattern, firstDay);
        else NotTaken(pattern);
        break;
      case 'm':
        if (n == 1) out += std::to_string(t.wMonth);
        else if (n == 2) out += Two(t.wMonth);
        else if (n == 3) out += std::string(kMonthNames[t.wMonth - 1]).substr(0, 3);
        else if (n == 4) out += kMonthNames[t.wMonth - 1];
        else NotTaken(pattern);
        break;
      case 'y':
        // One letter is the day of the year, not a short year; three letters are refused.
        if (n == 1) out += std::to_string(m.dayOfYear);
        else if (n == 2) out += Two(t.wYear % 100);
        else if (n == 4) out += std::to_string(t.wYear);
        else NotTaken(pattern);
        break;
      case 'h': if (n > 2) NotTaken(pattern); out += n == 1 ? std::to_string(hour) : Two(hour); break;
      case 'n': if (n > 2) NotTaken(pattern); out += n == 1 ? std::to_string(t.wMinute) : Two(t.wMinute); break;
      case 's': if (n > 2) NotTaken(pattern); out += n == 1 ? std::to_string(t.wSecond) : Two(t.wSecond); break;
      // May gives (5 - 1) / 3 + 1 = 2 in whole-number division.
      case 'q': if (n > 1) NotTaken(pattern); out += std::to_string((t.wMonth - 1) / 3 + 1); break;
      case 'w':
        // The week number adds the days of that first week lying before January 1st. With Sunday
        // first and January 1st a Wednesday that is 3: January 4th gives (3 + 3) / 7 + 1 = 1 and
        // January 5th gives (4 + 3) / 7 + 1 = 2.
        if (n == 1) out += std::to_string(WeekdayFrom(m.day, firstDay) + 1);
        else if (n == 2) out += std::to_string(static_cast<int>((m.day - janFirst + WeekdayFrom(janFirst, firstDay)) / 7) + 1);
        else NotTaken(pattern);
        break;
      case 'c': if (n > 1) NotTaken(pattern); out += GeneralDate(m); break;
      case 't': if (n != 5) NotTaken(pattern); out += FormatDate(m, kLongTime, pattern, firstDay); break;
      // Tests the 24-hour value, since hour has already lost the half of the day.
      case 'P': out += t.wHour < 12 ? (n ? "am" : "AM") : (n ? "pm" : "PM"); break;
      case 'p': out += t.wHour < 12 ? (n ? "a" : "A") : (n ? "p" : "P"); break;
    }
  }
  return out;
}

Value FormatText(const std::string& text, const std::string& section) {
  // "@" shows a character or a space, "&" a character or nothing; filled
  // from the right unless "!" asks from the left; "<" and ">" fold case.
  std::vector<Slot> slots;
  bool lower = false, upper = false, leftFirst = false;
  int placeholders = 0;
  for (size_t i = 0; i < section.size();) {
    std::string literal;
    if (Literal(section, i, &literal)) {
      slots.push_back({Slot::kLiteral, 0, literal});
      continue;
    }
    const char c = section[i++];
    if (c == '@' || c == '&') slots.push_back({Slot::kDigit, c, {}}), ++placeholders;
    else if (c == '<') lower = true;
    else if (c == '>') upper = true;
    else if (c == '!') leftFirst = true;
    else slots.push_back({Slot::kLiteral, 0, std::string(1, c)});
  }
  std::string s = text;
  // Case is folded over the whole text before any slot is filled, so "<" or ">" works from
  // anywhere in the section; if both occur, lower case wins.
  for (char& c : s) c = lower ? Low(c) : upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  // With no placeholders the literals come first and the whole text follows, so ">" alone just
  // gives the text in upper case.
  if (!placeholders) {
    std::string out;
    for (const Slot& slot : slots) out += slot.text;
    return Value::Text(out + s);
  }
  const int len = static_cast<int>(s.size());
  std::string out;
  int slot = 0;
  for (const Slot& p : slots) {
    if (p.type == Slot::kLiteral) {
      out += p.text;
      continue;
    }
    // The character this slot shows, the first (or last) slot taking any excess.
    const int index = leftFirst ? slot : len - (placeholders - slot);
    if (!leftFirst && slot == 0 && index > 0) out += s.substr(0, static_cast<size_t>(index));
    if (index >= 0 && index < len) out += s[static_cast<size_t>(index)];
    else if (p.placeholder == '@') out += ' ';
    if (leftFirst && slot == placeholders - 1 && len > placeholders) out += s.substr(static_cast<size_t>(placeholders));
    ++slot;
  }
  return Value::Text(out);
}

}  // namespace

Value FormatValue(const VARIANT& value, const std::string& pattern, LONG firstDay, LONG firstWeek) {
  if (firstWeek < 0 || firstWeek > 1) NotTaken(pattern);  // only the week of January 1st starts a year
  const VARIANT& v = Deref(value);
  const VARTYPE vt = v.vt & ~VT_BYREF;
  static const struct {
    const char* name;
    const char* pattern;
  } kNamed[] = {{"Currency", "$#,##0.00;($#,##0.00)"}, {"Fixed", "0.00"},          {"Standard", "#,##0.00"},
                {"Percent", "0.00%"},                  {"Scientific", "0.00E+00"}, {"Long Date", kLongDate},
                {"Medium Date", "dd-mmm-yy"},          {"Short Date", kShortDate}, {"Long Time", kLongTime},
                {"Medium Time", "hh:nn AM/PM"},        {"Short Time", "hh:nn"},    {"General Date", "c"}};
  // The names are compared with the pattern as given, whole and without regard to case; anything
  // else is taken as symbols.
  std::string chosen = pattern;
  for (const auto& n : kNamed)
    if (SameText(pattern, n.name)) chosen = n.pattern;
  static const struct {
    const char* name;
    const char* yes;
    const char* no;
  } kChoices[] = {{"Yes/No", "Yes", "No"}, {"True/False", "True", "False"}, {"On/Off", "On", "Off"}};
  for (const auto& c : kChoices)
    if (SameText(pattern, c.name)) {
      if (vt == VT_NULL) return NullValue();
      return Value::Text(ToDouble(v) != 0 ? c.yes : c.no);
    }
  if (vt == VT_NULL) return NullValue();
  if (SameText(pattern, "General Number")) {
    if (vt == VT_BSTR) {
      VARIANT number;
      VariantInit(&number);
      // Text that does not read as a number comes back unchanged instead of raising an error.
      if (FAILED(VariantChangeType(&number, &v, 0, VT_R8))) return Value::Text(ToText(v));
      return Value::Text(ToText(number));
    }
    // A date or Boolean goes through a Double first, so that its number is shown.
    return Value::Text(vt == VT_DATE || vt == VT_BOOL ? ToText(*Value::Double(ToDouble(v)).get()) : ToText(v));
  }
  if (chosen.empty()) return Value::Text(ToText(v));
  const std::vector<std::string> sections = Sections(chosen);
  // The first section alone decides the kind; date and text patterns ignore the sections after it.
  switch (KindOf(sections[0])) {
    case Kind::kText: return FormatText(ToText(v), sections[0]);
    case Kind::kDate: {
      VARIANT d;
      VariantInit(&d);
      ConvertTo(v, VT_DATE, &d);
      Moment m{};
      m.serial = d.date;
      // A date outside the range automation can represent raises error 5.
      if (!VariantTimeToSystemTime(d.date, &m.t)) throw BasicError(kErrInvalidCall);
      SYSTEMTIME day{};
      // Only the date fields are copied, so the time stays at midnight and daySerial is whole. The
      // difference from January 1st plus one is the day of the year: February 1st gives 31 + 1 =
      // 32.
      day.wYear = m.t.wYear, day.wMonth = m.t.wMonth, day.wDay = m.t.wDay;
      SYSTEMTIME jan{};
      jan.wYear = m.t.wYear, jan.wMonth = 1, jan.wDay = 1;
      DOUBLE daySerial = 0, janSerial = 0;
      SystemTimeToVariantTime(&day, &daySerial);
      SystemTimeToVariantTime(&jan, &janSerial);
      m.day = daySerial;
      m.dayOfYear = static_cast<int>(daySerial - janSerial) + 1;
      return Value::Text(FormatDate(m, sections[0], pattern, firstDay));
    }
    case Kind::kNumber: break;
  }
  double number = 0;
  if (vt == VT_BSTR) {
    VARIANT n;
    VariantInit(&n);
    // The conversion is tried first, so "12.5" is formatted as a number while "abc" is returned as
    // it is, whatever the pattern's sections say.
    if (FAILED(VariantChangeType(&n, &v, 0, VT_R8))) return Value::Text(ToText(v));  // text stays text
    number = n.dblVal;
  } else {
    number = ToDouble(v);
  }
  return FormatNumberValue(number, sections, pattern);
}

}  // namespace yrel::vba::basic
