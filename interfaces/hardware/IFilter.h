#pragma once
// One filter of a filter set. DISPIDs and slot order are a contract;
// wavelengths in nanometres, transmission as a fraction 0 to 1.
#include "platform/com/DispatchInterface.h"

#define IFILTER_MEMBERS(M)                                     \
  M(METHOD, 1, strName, (RETVAL BSTR * name))                  \
  M(METHOD, 2, strSummary, (RETVAL BSTR * summary))            \
  M(METHOD, 3, lCenterWavelength, (RETVAL LONG * nm))          \
  M(METHOD, 4, strCenterWavelength, (RETVAL BSTR * text))      \
  M(METHOD, 5, lLowerWavelength, (RETVAL LONG * nm))           \
  M(METHOD, 6, strLowerWavelength, (RETVAL BSTR * text))       \
  M(METHOD, 7, lUpperWavelength, (RETVAL LONG * nm))           \
  M(METHOD, 8, strUpperWavelength, (RETVAL BSTR * text))       \
  M(METHOD, 9, dTransmission, (RETVAL DOUBLE * fraction))      \
  M(METHOD, 10, bIsActive, (RETVAL SHORT * active))            \
  M(METHOD, 11, lPosition, (RETVAL LONG * position))           \
  M(METHOD, 12, lPhysicalPosition, (RETVAL LONG * position))   \
  M(METHOD, 13, strIDPotential, (RETVAL BSTR * code))          \
  M(METHOD, 14, strKind, (RETVAL BSTR * kind))
YREL_DISPINTERFACE(IFilter, IFILTER_MEMBERS, 0x84D12D9A, 0xBA50, 0x11D1, 0x9E, 0x1C, 0x00, 0xC0, 0x4F, 0xC3, 0x4C,
                   0x0D);
