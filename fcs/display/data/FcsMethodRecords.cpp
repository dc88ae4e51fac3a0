/*
 * Reads or writes one collimator as a single archive block; one call sequence serves both
 * directions and returns FALSE at the first step that fails.
 */
#include "fcs/display/data/FcsMethodRecords.h"

#include "dataserver/foundation/ParameterArchive.h"

BOOL FcsCollimatorRecord::Exchange(CParameterArchive& archive) {
  LONG version = 0x10000;
  if (!archive.BeginBlock("Collimator", version) || !archive.ExchangeString("CollimatorName", Name) ||
      !archive.ExchangeLong("CollimatorPosition", Position))
    return FALSE;
  // Two longs, two doubles and two texts held in reserve.
  for (int i = 0; i < 2; ++i) {
    // The local starts at zero in each pass, so a save writes zeros and a value read is dropped.
    LONG zero = 0;
    if (!archive.ExchangeLong("Reserved", zero)) return FALSE;
  }
  for (int i = 0; i < 2; ++i) {
    double zero = 0;
    if (!archive.ExchangeDouble("Reserved", zero, 0, 1.0, nullptr)) return FALSE;
  }
  for (int i = 0; i < 2; ++i) {
    CSafeString empty;
    if (!archive.ExchangeString("Reserved", empty)) return FALSE;
  }
  return archive.EndBlock();
}
