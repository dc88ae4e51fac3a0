#pragma once
// Calls by member name on the host's late-bound objects (its tool functions
// and options): the member's DISPID is asked of the object each time, the
// arguments are given in call order (by-reference VARIANTs for out
// parameters) and the member's return value lands in `result`.
#include <initializer_list>

#include "platform/com/Variant.h"

namespace frontis {

// E_POINTER for a null object; the object's failure otherwise. `result` may be null.
HRESULT LateCall(IDispatch* object, const char16_t* member, WORD flags, std::initializer_list<VARIANT> args,
                 VARIANT* result);

// A by-reference argument for an out parameter.
VARIANT ByRef(VARTYPE type, void* value);

// A VARIANT result as a 32-bit value or a truth value; false when it does not convert.
bool ResultLong(const VARIANT& result, LONG& value);
bool ResultBool(const VARIANT& result, bool& value);

}  // namespace frontis
