#pragma once
// A filter wheel and the filter-set collection. Dispatch only: clients
// call by DISPID, so DISPIDs are a contract; the list holds the members the
// clients of this build call. Yes/no answers are I2.
#include "platform/com/DispatchInterface.h"

#define IFILTERSETS_MEMBERS(M) \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                                     \
  M(METHOD, 2, bExists, (BSTR strName, RETVAL SHORT * exists))                    \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))         \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                                     \
  M(METHOD, 12, lPositionCount, (RETVAL LONG * count))                            \
  M(METHOD, 17, bSetByPosition, (LONG lValue, RETVAL SHORT * result))             \
  M(METHOD, 20, bSetByFilterID, (BSTR strFilterID, RETVAL SHORT * result))        \
  M(METHOD, 24, pFilterByPosition, (LONG lPosition, RETVAL IDispatch * *filter))  \
  M(METHOD, 26, lKind, (RETVAL LONG * kind))                                      \
  M(METHOD, 28, bIsBusy, (RETVAL SHORT * busy))                                  
YREL_DISPINTERFACE(IFiltersets, IFILTERSETS_MEMBERS, 0xF735BC3B, 0x7852, 0x4C5A, 0xBE, 0xE1, 0xE8, 0x9C, 0xB1, 0xC8, 0xB6, 0x1F);
