#pragma once
// CPointerArray: the growable array of pointers with a null default, for
// lists of objects that the array neither copies nor owns (listener lists).
// Add appends; GetAt answers null outside the array; RemoveAt moves the later
// entries down and frees the block when the last entry goes.
//
// Owner: whoever holds the array. Threads: none of its own.
#include "dataserver/foundation/DynArray.h"

class CPointerArray : public CDynArray<void*> {};
