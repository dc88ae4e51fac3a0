#pragma once
// Conversions shared by the session's automation members: ANSI texts to
// BSTRs and VARIANT arguments to numbers, and the module's main-thread
// test. (Heap copies of texts are StrAssign of the foundation.)
#include <cstdint>

#include "platform/com/Variant.h"

// The first `length` bytes (-1: up to the terminating zero); null on
// failure or for a null text.
BSTR AnsiToBstr(const char* text, int length);
BSTR AnsiToNewBstr(const char* text);
// VT_I2, VT_I4, VT_R4 and VT_R8 only (floating values truncated for the
// long); FALSE for any other type and for a by-reference argument.
BOOL VariantToDouble(double* out, const VARIANT* value);
BOOL VariantToLong(LONG* out, const VARIANT* value);
// VT_BOOL only; VT_DATE only.
BOOL VariantToBool(BOOL* out, const VARIANT* value);
BOOL VariantToDate(double* out, const VARIANT* value);
// One block: row pointers followed by rows × columns elements; null when
// the size cannot be held or allocated. Freed with free().
int16_t** Alloc16BitMatrix(LONG rows, LONG columns);
// TRUE on the thread that started the data server module.
BOOL IsModuleMainThread();
