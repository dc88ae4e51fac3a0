#pragma once
// The placeholder entries of the FCS file's blocks: n longs, n doubles and
// n texts, each named "Reserved" (only the binary form stores them; what is
// read is discarded).
#include "dataserver/foundation/ParameterArchive.h"

BOOL ExchangeReserved(CParameterArchive& archive, int each);
