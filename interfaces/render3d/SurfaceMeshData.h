#pragma once
// The surfaces a render window extracted, read by its clients (and by a
// surface set loading them from another object): per surface six data
// kinds; kinds 0 to 3 hold a list of 32-bit values (primitive lengths) and
// a list of 24-byte records (vertices: position x, y, z and normal x, y, z
// as floats), kind 4 one value and its records, kind 5 only records.
//
// Calls copy ranges into the caller's buffers, whose size in bytes the
// caller gives. Failures: E_INVALIDARG for null pointers, negative or
// out-of-range indices and ranges, and a range the buffer cannot hold
// (nothing is copied then); E_FAIL when
// the object has no surfaces to serve. Called in slot order by in-process
// clients; it has no dispatch table (one type information is reported,
// which the unregistered type library would hold).
#include "platform/com/DispatchInterface.h"

#define ISURFACEMESHDATA_MEMBERS(M)                                                         \
  M(METHOD, 1, GetSurfaceCount, (LONG * count))                                             \
  M(METHOD, 2, GetArrayKindCount, (LONG surface, LONG* count))                              \
  M(METHOD, 3, GetArrayInfo, (LONG surface, LONG kind, LONG* valueCount, LONG* recordCount)) \
  M(METHOD, 4, CopyRecords, (FLOAT * destination, LONG destinationBytes, LONG surface, LONG kind, LONG first, LONG count)) \
  M(METHOD, 5, CopyValues, (LONG * destination, LONG destinationBytes, LONG surface, LONG kind, LONG first, LONG count))

struct ISurfaceMeshData : IDispatch {
  ISURFACEMESHDATA_MEMBERS(YREL_DISP_SLOT_)

 protected:
  ~ISurfaceMeshData() = default;
};
YREL_DECLARE_IID(ISurfaceMeshData, 0xBC68A7FF, 0x58D9, 0x49F5, 0x83, 0x20, 0xB3, 0x5C, 0xFC, 0x01, 0xF2, 0x2D);
