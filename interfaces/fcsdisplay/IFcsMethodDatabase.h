#pragma once
// The FCS method database as automation clients of the FCS display server
// see it (dispatch only): three lists (methods, sample carriers, beam
// paths), each with a current row that is moved by index or by name,
// counted, read, added and deleted, and a list object that reads and edits
// every detail of the current entry. Flags are 16-bit: -1 true, 0 false.
// DISPIDs and identities are a contract; clients get the object from the
// root only.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_FcsMethodDatabase, 0x4094BD92, 0x33A3, 0x49DC, 0xBF, 0xA0, 0xDA, 0x58, 0x18, 0x1C, 0x13, 0x52);

#define IFCSMETHODDATABASE_MEMBERS(M)                                                   \
  M(METHOD, 1, MethodMoveIndex, (LONG Index, RETVAL SHORT * value))                     \
  M(METHOD, 2, MethodMove, (BSTR MethodName, RETVAL SHORT * value))                     \
  M(METHOD, 3, MethodMoveSilent, (BSTR MethodName, RETVAL SHORT * value))               \
  M(METHOD, 4, GetMethodCount, (RETVAL LONG * value))                                   \
  M(METHOD, 5, MethodName, (RETVAL BSTR * value))                                       \
  M(METHOD, 6, MethodCategory, (RETVAL BSTR * value))                                   \
  M(METHOD, 7, MethodStatus, (RETVAL BSTR * value))                                     \
  M(METHOD, 8, MethodUser, (RETVAL BSTR * value))                                       \
  M(METHOD, 9, MethodDateTime, (RETVAL DATE * value))                                   \
  M(METHOD, 10, MethodBeamPathName, (RETVAL BSTR * value))                              \
  M(METHOD, 11, MethodAdd, (RETVAL SHORT * value))                                      \
  M(METHOD, 12, MethodDelete, (RETVAL SHORT * value))                                   \
  M(METHOD, 13, MethodMeasureParameters, (RETVAL IDispatch * *value))                   \
  M(METHOD, 14, SampleCarrierMoveIndex, (LONG Index, RETVAL SHORT * value))             \
  M(METHOD, 15, SampleCarrierMove, (BSTR SampleCarrierName, RETVAL SHORT * value))      \
  M(METHOD, 16, SampleCarrierMoveSilent, (BSTR SampleCarrierName, RETVAL SHORT * value)) \
  M(METHOD, 17, GetSampleCarrierCount, (RETVAL LONG * value))                           \
  M(METHOD, 18, SampleCarrierName, (RETVAL BSTR * value))                               \
  M(METHOD, 19, SampleCarrierAdd, (RETVAL SHORT * value))                               \
  M(METHOD, 20, SampleCarrierDelete, (RETVAL SHORT * value))                            \
  M(METHOD, 21, SampleCarrierParameters, (RETVAL IDispatch * *value))                   \
  M(METHOD, 22, BeamPathMoveIndex, (LONG Index, RETVAL SHORT * value))                  \
  M(METHOD, 23, BeamPathMove, (BSTR BeamPathName, RETVAL SHORT * value))                \
  M(METHOD, 24, BeamPathMoveSilent, (BSTR BeamPathName, RETVAL SHORT * value))          \
  M(METHOD, 25, GetBeamPathCount, (RETVAL LONG * value))                                \
  M(METHOD, 26, BeamPathName, (RETVAL BSTR * value))                                    \
  M(METHOD, 27, BeamPathAdd, (RETVAL SHORT * value))                                    \
  M(METHOD, 28, BeamPathDelete, (RETVAL SHORT * value))                                 \
  M(METHOD, 29, IsBeamPathInUse, (RETVAL SHORT * value))                                \
  M(METHOD, 30, ListMethodsUsingTheBeamPath, (RETVAL BSTR * value))                     \
  M(METHOD, 31, BeamPath, (RETVAL IDispatch * *value))                                  \
  M(METHOD, 32, GetLastDatabaseError, (RETVAL LONG * value))
YREL_DISPINTERFACE(IFcsMethodDatabase, IFCSMETHODDATABASE_MEMBERS, 0x673EEF49, 0xEB01, 0x48FD, 0x80, 0x5B, 0x74, 0x2F,
                   0xEF, 0x45, 0xFB, 0x24);
