/*
 * Converts between DATE values, calendar fields and English text. DaysFromCivil and CivilFromDays
 * do the calendar arithmetic on day numbers counted from 1970, and kEpoch shifts these to the
 * DATE's day 0. Both ways into a DATE, from SYSTEMTIME and from text, end in MakeDate, which
 * checks the fields; both ways out begin with SplitDate, so they round alike. Text is cut into
 * tokens first and then matched by position.
 */
#include "platform/com/OleDate.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/base/WinTypes.h"

namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and the leap day
  // falls at the year's end, where it shifts no other month.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year. The -3 wraps in unsigned arithmetic and still gives the right
  // month index: 30 December has index 9, (153 * 9 + 2) / 5 = 275, plus 29 makes 304.
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int* year, unsigned* month, unsigned* day) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Taking out the leap days first makes the division by 365 exact at the edges: the last day of
  // an era, 146096, becomes 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = static_cast<long long>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  *day = doy - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(y + (*month <= 2));
}

// Comes to -25569; adding it to a DATE's day number gives the day counted from 1970.
const long long kEpoch = DaysFromCivil(1899, 12, 30);

unsigned DaysInMonth(int y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

bool MakeDate(int y, unsigned m, unsigned d, unsigned hh, unsigned mm, unsigned ss, DATE* out) {
  // The month is tested before DaysInMonth runs, because that function indexes its table with m -
  // 1.
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || hh > 23 || mm > 59 || ss > 59)
    return false;
  double days = static_cast<double>(DaysFromCivil(y, m, d) - kEpoch);
  // The fraction grows away from zero on both sides: 6:00 on 29 December 1899 is day -1 with time
  // 0.25, stored as -1.25 and not -0.75.
  double time = (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
  *out = days >= 0 ? days + time : days - time;
  return true;
}

// Splits a date into its day number and its second of the day, rounded.
void SplitDate(DATE date, long long* day, long* second) {
  double whole = std::trunc(date);
  double frac = std::fabs(date - whole);
  long s = std::lround(frac * 86400.0);
  long long d = static_cast<long long>(whole);
  if (s >= 86400) {
    s -= 86400;
    d += date < 0 ? -1 : 1;
  }
  *day = d;
  *second = s;
}

}  // namespace

INT SystemTimeToVariantTime(const SYSTEMTIME* t, DOUBLE* date) {
  if (!t || !date) return FALSE;
  DATE out;
  if (!MakeDate(t->wYear, t->wMonth, t->wDay, t->wHour, t->wMinute, t->wSecond, &out)) return FALSE;
  *date = out;
  return TRUE;
}

INT VariantTimeToSystemTime(DOUBLE date, SYSTEMTIME* t) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!t || !(date >= OLE_DATE_MIN && date <= OLE_DATE_MAX + 1e-9)) return FALSE;
  long long day;
  long second;
  SplitDate(date, &day, &second);
  int y;
  unsigned m, d;
  CivilFromDays(day + kEpoch, &y, &m, &d);
  t->wYear = static_cast<WORD>(y);
  t->wMonth = static_cast<WORD>(m);
  t->wDay = static_cast<WORD>(d);
  // The remainder is negative before 1970, hence the + 7: day 0 gives -25569 % 7 = -5, then -5 + 7
  // + 4 = 6, a Saturday.
  t->wDayOfWeek = static_cast<WORD>(((day + kEpoch) % 7 + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  t->wHour = static_cast<WORD>(second / 3600);
  t->wMinute = static_cast<WORD>(second / 60 % 60);
  t->wSecond = static_cast<WORD>(second % 60);
  t->wMilliseconds = 0;
  return TRUE;
}

namespace yrel::com {

std::u16string DateToText(DATE date) {
  long long day;
  long second;
  SplitDate(date, &day, &second);
  char text[64];
  int n = 0;
  if (day != 0) {
    int y;
    unsigned m, d;
    CivilFromDays(day + kEpoch, &y, &m, &d);
    n = std::snprintf(text, sizeof text, "%u/%u/%d", m, d, y);
  }
  if (second != 0 || day == 0) {
    long h = second / 3600;
    long h12 = h % 12 == 0 ? 12 : h % 12;
    n += std::snprintf(text + n, sizeof text - n, "%s%ld:%02ld:%02ld %s", n ? " " : "", h12, second / 60 % 60,
                       second % 60, h < 12 ? "AM" : "PM");
  }
  return std::u16string(text, text + n);
}

namespace {

struct Token {
  enum Kind { Number, Separator, Word } kind;
  long value = 0;
  int digits = 0;
  char16_t separator = 0;
  std::u16string word;
};

bool Tokenize(std::u16string_view s, std::vector<Token>* out) {
  size_t i = 0;
  while (i < s.size()) {
    char16_t c = s[i];
    if (c == ' ' || c == '\t' || c == ',') {
      ++i;
    } else if (c >= '0' && c <= '9') {
      Token t{Token::Number, 0, 0, 0, {}};
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Six digits at most, so the value cannot overflow a long; a longer run fails the whole
        // text.
        if (++t.digits > 6) return false;
        t.value = t.value * 10 + (s[i++] - '0');
      }
      out->push_back(t);
    } else if (c == '/' || c == '-' || c == ':' || c == '.') {
      Token t{Token::Separator, 0, 0, 0, {}};
      t.separator = c;
      out->push_back(t);
      ++i;
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
      Token t{Token::Word, 0, 0, 0, {}};
      while (i < s.size() && (s[i] | 0x20) >= 'a' && (s[i] | 0x20) <= 'z') t.word.push_back(s[i++] | 0x20);
      out->push_back(t);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

HRESULT DateFromText(std::u16string_view text, DATE* date) {
  std::vector<Token> t;
  if (!Tokenize(text, &t) || t.empty()) return DISP_E_TYPEMISMATCH;
  size_t i = 0;
  auto isNum = [&](size_t k) { return k < t.size() && t[k].kind == Token::Number; };
  auto isSep = [&](size_t k, char16_t c) { return k < t.size() && t[k].kind == Token::Separator && t[k].separator == c; };
  // The default date is day 0, so a lone time yields just its fraction: "6:00 PM" becomes 0.75.
  int year = 1899;
  long month = 12, day = 30;
  bool haveDate = false;
  // Both separators must be the same character; "1/2-2000" matches no round and is refused as
  // leftover tokens below.
  for (char16_t sep : {u'/', u'-', u'.'}) {
    if (isNum(0) && isSep(1, sep) && isNum(2) && isSep(3, sep) && isNum(4)) {
      long a = t[0].value, b = t[2].value, c = t[4].value;
      // More than two digits in front mean year first; otherwise the month leads whatever the
      // separator, so "5.3.2024" is 3 May.
      if (t[0].digits > 2) {
        year = static_cast<int>(a), month = b, day = c;
      } else {
        month = a, day = b;
        year = static_cast<int>(t[4].digits <= 2 ? (c < 30 ? 2000 + c : 1900 + c) : c);
      }
      haveDate = true;
      i = 5;
      break;
    }
  }
  long hh = 0, mm = 0, ss = 0;
  bool haveTime = false;
  if (isNum(i) && isSep(i + 1, ':') && isNum(i + 2)) {
    hh = t[i].value, mm = t[i + 2].value;
    i += 3;
    if (isSep(i, ':') && isNum(i + 1)) {
      ss = t[i + 1].value;
      i += 2;
    }
    if (i < t.size() && t[i].kind == Token::Word) {
      const std::u16string& w = t[i].word;
      bool am = w == u"am" || w == u"a", pm = w == u"pm" || w == u"p";
      if (!am && !pm) return DISP_E_TYPEMISMATCH;
      if (hh < 1 || hh > 12) return DISP_E_TYPEMISMATCH;
      // 12 counts as 0 before the PM shift: 12 AM becomes 0, 12 PM 12 and 1 PM 13.
      hh = hh % 12 + (pm ? 12 : 0);
      ++i;
    }
    haveTime = true;
  }
  if (i != t.size() || (!haveDate && !haveTime)) return DISP_E_TYPEMISMATCH;
  // Tested ahead of MakeDate, which would refuse the same years but leave only DISP_E_TYPEMISMATCH
  // to report.
  if (haveDate && (year < 100 || year > 9999)) return DISP_E_OVERFLOW;
  DATE out;
  if (month < 1 || day < 1 || hh < 0 ||
      !MakeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day), static_cast<unsigned>(hh),
                static_cast<unsigned>(mm), static_cast<unsigned>(ss), &out))
    return DISP_E_TYPEMISMATCH;
  *date = out;
  return S_OK;
}

}  // namespace yrel::com
