#pragma once
// Archive entries the method blocks share: a date as
// "hour:minute:second month/day/year" in the text form (a double in the
// binary form), and a row of placeholder entries.
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsArchiveReserved.h"

// TRUE when the date was written, or read as six numbers of a valid date.
BOOL ExchangeArchiveDate(CParameterArchive& archive, const char* name, double& date);
// "Reserved" x 6: two longs, two doubles, two texts, all empty.
BOOL ExchangeReservedSix(CParameterArchive& archive);
