/*
 * Declares the COM interface for turning filter wheels and reading the data of their filters.
 * Calls work on two levels: Select chooses a wheel, and the filter members then look inside that
 * wheel by index or by filter name. An index kept from one wheel has no meaning after another
 * wheel is selected.
 */
#pragma once
// The filter-set object (coclass KetraFilterSets): the filter wheels of the
// instrument, one selected at a time, and the filters of the selected wheel
// by zero-based index. DISPIDs and slot order are a contract; BOOL results
// are VARIANT_BOOL; wavelengths in nanometres.
#include "platform/com/DispatchInterface.h"

// FilterPosition translates an index into a wheel position, so the two numbers must not be mixed:
// loop with Index from 0 to FilterSetFilterCount - 1, then pass the result of FilterPosition, not
// Index, to FilterSetPosition. With a count of 5 the valid indexes are 0 to 4. Keep line comments
// out of the list: a // before a trailing backslash swallows the entries below it, and one after
// the backslash ends the macro early.
#define IKETRAFILTERSETS_MEMBERS(M)                                                  \
  YREL_DISP_RW(M, 1, FilterSetPosition, LONG)                                        \
  YREL_DISP_RW(M, 2, FilterSetPositionName, BSTR)                                    \
  YREL_DISP_RO(M, 3, LastErrorCode, LONG)                                            \
  YREL_DISP_RO(M, 4, FilterSetKind, LONG)                                            \
  YREL_DISP_RO(M, 5, FilterSetIsManualChangeable, VARIANT_BOOL)                      \
  M(METHOD, 6, Count, (RETVAL LONG * count))                                         \
  M(METHOD, 7, Exist, (BSTR FilterSet, RETVAL VARIANT_BOOL * exists))                \
  M(METHOD, 8, Select, (VARIANT FilterSet, RETVAL VARIANT_BOOL * selected))          \
  M(METHOD, 9, FilterSetFilterCount, (RETVAL LONG * count))                          \
  M(METHOD, 10, FilterName, (LONG Index, RETVAL BSTR * name))                        \
  M(METHOD, 11, FilterPosition, (LONG Index, RETVAL LONG * position))                \
  M(METHOD, 12, FilterTransmission, (LONG Index, RETVAL DOUBLE * transmission))      \
  M(METHOD, 13, FilterWaveLength, (LONG Index, RETVAL LONG * nanometres))            \
  M(METHOD, 14, FilterSummary, (LONG Index, RETVAL BSTR * summary))                  \
  M(METHOD, 15, FilterSetName, (RETVAL BSTR * name))                                 \
  M(METHOD, 16, FilterSetStatus, (RETVAL BSTR * status))                             \
  M(METHOD, 17, FilterSetSummary, (RETVAL BSTR * summary))                           \
  M(METHOD, 18, FilterExist, (BSTR Filter, RETVAL VARIANT_BOOL * exists))            \
  M(METHOD, 19, RebootAll, (RETVAL VARIANT_BOOL * result))                           \
  M(METHOD, 20, IsSelectedFilterSet, (RETVAL VARIANT_BOOL * selected))               \
  M(METHOD, 21, FilterSetIndex, (RETVAL LONG * index))                               \
  M(METHOD, 22, FilterWaveLengthFromName, (BSTR FilterName, RETVAL LONG * nanometres)) \
  M(METHOD, 23, FilterTransmissionFromName, (BSTR FilterName, RETVAL DOUBLE * transmission))
YREL_DUAL_INTERFACE(IKetraFilterSets, IDispatch, IKETRAFILTERSETS_MEMBERS, 0xC3808BD7, 0x90E3, 0x4BB7, 0x95, 0x70,
                    0xB5, 0xC6, 0x25, 0x84, 0x67, 0x12);
// The class id names the object to create, the interface id above names what to ask it for.
DEFINE_GUID(CLSID_KetraFilterSets, 0x1B5CD81B, 0x9CA0, 0x427D, 0x82, 0xE0, 0x90, 0x11, 0x23, 0x1E, 0x50, 0xC6);
