#pragma once
// CMarkerDisplay: one column of the marker value table: the values at the
// Add marker, minus those at the Subtract marker (-1: none).
#include "dataserver/foundation/SafeString.h"

struct CMarkerDisplay {
  CSafeString Name;
  LONG Add = 0;
  LONG Subtract = -1;
};
