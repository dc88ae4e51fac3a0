/*
 * Exchanges placeholder longs, then doubles, then texts, and stops at the first one the archive
 * refuses; a fresh variable per entry discards what was read.
 */
#include "fcs/display/data/FcsArchiveReserved.h"

BOOL ExchangeReserved(CParameterArchive& archive, int each) {
  for (int i = 0; i < each; ++i) {
    LONG zero = 0;
    if (!archive.ExchangeLong("Reserved", zero)) return FALSE;
  }
  for (int i = 0; i < each; ++i) {
    double zero = 0;
    if (!archive.ExchangeDouble("Reserved", zero, 0, 1.0, nullptr)) return FALSE;
  }
  for (int i = 0; i < each; ++i) {
    CSafeString empty;
    if (!archive.ExchangeString("Reserved", empty)) return FALSE;
  }
  return TRUE;
}
