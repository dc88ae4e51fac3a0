#pragma once
// The rows of a fluorescence (dye) database that one query selected
// (coclass DarvoFluorescenseDatabase), one of them selected: its dye name
// and two excitation and two emission ranges in whole nanometres. BOOL
// results are VARIANT_BOOL. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

#define IDARVOFLUORESCENSEDATABASE_MEMBERS(M)                       \
  YREL_DISP_RW(M, 1, Name, BSTR)                                    \
  YREL_DISP_RW(M, 2, Excitation1From, LONG)                         \
  YREL_DISP_RW(M, 3, Excitation1To, LONG)                           \
  YREL_DISP_RW(M, 4, Excitation2From, LONG)                         \
  YREL_DISP_RW(M, 5, Excitation2To, LONG)                           \
  YREL_DISP_RW(M, 6, Emission1From, LONG)                           \
  YREL_DISP_RW(M, 7, Emission1To, LONG)                             \
  YREL_DISP_RW(M, 8, Emission2From, LONG)                           \
  YREL_DISP_RW(M, 9, Emission2To, LONG)                             \
  M(METHOD, 10, Count, (RETVAL LONG * count))                       \
  M(METHOD, 11, Select, (LONG Index, RETVAL VARIANT_BOOL * selected)) \
  M(METHOD, 12, AddNew, (RETVAL VARIANT_BOOL * added))              \
  M(METHOD, 13, Remove, (LONG Index, RETVAL VARIANT_BOOL * removed))
YREL_DUAL_INTERFACE(IDarvoFluorescenseDatabase, IDispatch, IDARVOFLUORESCENSEDATABASE_MEMBERS, 0x6CD7E772, 0xA638,
                    0x11D3, 0xA6, 0x53, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoFluorescenseDatabase, 0x6CD7E773, 0xA638, 0x11D3, 0xA6, 0x53, 0x00, 0x10, 0x4B, 0x4C, 0x7E,
            0xAF);
