/*
 * Turns excitation entries into text and back. The text is rounded to whole nanometres, so a round
 * trip loses fractions. Entry i is the pair from[i], to[i].
 */
#include "dataserver/databases/ExcitationText.h"

#include <cmath>
#include <cstdio>
#include <string>

BOOL FormatExcitation(CSafeString& out, const CDynArray<double>& from, const CDynArray<double>& to) {
  std::string text;
  for (int i = 0; i < from.GetSize(); ++i) {
    // A missing upper end counts as equal to the lower one, giving a single line.
    const double lower = from.GetAt(i), upper = i < to.GetSize() ? to.GetAt(i) : lower;
    char part[64];
    if (std::fabs(upper - lower) < 1e-9) std::snprintf(part, sizeof part, "%.0lf nm", lower * 1e9);
    else std::snprintf(part, sizeof part, "%.0lf-%.0lf nm", lower * 1e9, upper * 1e9);
    if (!text.empty()) text += " ,  ";
    text += part;
  }
  return out.Assign(text.c_str());
}

// Each number is first stored as both ends. In "514-530 nm", 514 goes into from and to; the minus
// then lets 530 replace the upper end, leaving 514 to 530 as one entry.
BOOL ParseExcitation(const char* text, CDynArray<double>& from, CDynArray<double>& to) {
  from.Free();
  to.Free();
  bool range = false;
  for (const char* p = text ? text : ""; *p;) {
    if (*p == '-') range = true;
    auto inNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e'; };
    if (!inNumber(*p)) {
      ++p;
      continue;
    }
    const char* start = p;
    while (inNumber(*p)) ++p;
    const std::string run(start, p);
    double value = 0;
    char rest = 0;
    if (std::sscanf(run.c_str(), "%lf%c", &value, &rest) >= 1) {
      // A minus before the first number has no entry to extend, so "-5" is stored as the single
      // wavelength 5 nm.
      if (range && from.GetSize() > 0) {
        *to.ElementAt(to.GetSize() - 1) = value * 1e-9;
      } else if (!from.Add(value * 1e-9) || !to.Add(value * 1e-9)) {
        return FALSE;
      }
    }
    range = false;
  }
  return TRUE;
}
