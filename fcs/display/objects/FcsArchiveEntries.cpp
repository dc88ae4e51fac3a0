/*
 * Turns the local clock into an automation day count and moves such dates through an archive, as
 * plain doubles in the binary form and as six unpadded numbers in the text form, so 14:05:09 on 27
 * March 2001 stands as "14:5:9 3/27/2001".
 */
#include "fcs/display/objects/FcsArchiveEntries.h"

#include <cstdio>

#include "platform/base/SystemTime.h"
#include "platform/com/OleDate.h"

double LocalDateNow() {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  double date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

BOOL ExchangeArchiveDate(CParameterArchive& archive, const char* name, double& date) {
  if (!archive.IsTextForm()) return archive.ExchangeDouble(name, date, 10, 1.0, nullptr);
  CSafeString text;
  if (archive.IsWriting()) {
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time)) time = SYSTEMTIME{};
    if (!text.Format("%ld:%ld:%ld %ld/%ld/%ld", long(time.wHour), long(time.wMinute), long(time.wSecond),
                     long(time.wMonth), long(time.wDay), long(time.wYear)))
      return FALSE;
    return archive.ExchangeString(name, text);
  }
  if (!archive.ExchangeString(name, text)) return FALSE;
  long hour = 0, minute = 0, second = 0, month = 0, day = 0, year = 0;
  if (std::sscanf(text, "%ld:%ld:%ld %ld/%ld/%ld", &hour, &minute, &second, &month, &day, &year) != 6) return FALSE;
  SYSTEMTIME time{};
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wYear = static_cast<WORD>(year);
  double read = 0;
  // The signs are tested on the long values because the WORD casts above have already wrapped
  // them: an hour of -1 is 65535 in time. The caller's date changes only once the conversion has
  // succeeded.
  if (hour < 0 || minute < 0 || second < 0 || !SystemTimeToVariantTime(&time, &read)) return FALSE;
  date = read;
  return TRUE;
}

BOOL ExchangeReservedSix(CParameterArchive& archive) { return ExchangeReserved(archive, 2); }
