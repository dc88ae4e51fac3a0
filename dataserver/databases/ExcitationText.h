#pragma once
// The excitation entries of a dye as the user reads and types them:
// "488 nm ,  514-530 nm". Wavelengths are metres in the arrays, nanometres
// in the text; an entry whose ends agree within 1e-9 m is one wavelength.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"

BOOL FormatExcitation(CSafeString& out, const CDynArray<double>& from, const CDynArray<double>& to);
// Numbers are runs of the digits, "." and "e"; a minus sign since the last
// number makes the next one the upper end of the last entry. Runs that are
// no number are skipped. FALSE when memory runs out.
BOOL ParseExcitation(const char* text, CDynArray<double>& from, CDynArray<double>& to);
