#pragma once
// A sample carrier of the FCS display server as automation clients see it
// (dispatch only): its name, grid, reference position and gaps (metres),
// the chamber flags and the explicit positions. DISPIDs and identities are
// a contract.
#include "platform/com/DispatchInterface.h"

#define IFCSSAMPLECARRIER_MEMBERS(M)                                          \
  YREL_DISP_RW(M, 1, Name, BSTR)                                              \
  YREL_DISP_RW(M, 2, ReferencePositionX, DOUBLE)                              \
  YREL_DISP_RW(M, 3, ReferencePositionY, DOUBLE)                              \
  YREL_DISP_RW(M, 4, Rows, LONG)                                              \
  YREL_DISP_RW(M, 5, Columns, LONG)                                           \
  YREL_DISP_RW(M, 6, RowGap, DOUBLE)                                          \
  YREL_DISP_RW(M, 7, ColumnGap, DOUBLE)                                       \
  YREL_DISP_RW(M, 8, NumberSamplePositions, LONG)                             \
  M(PROPGET, 9, SamplePositionX, (LONG Index, RETVAL DOUBLE * value))         \
  M(PROPPUT, 9, SamplePositionX, (LONG Index, DOUBLE value))                  \
  M(PROPGET, 10, SamplePositionY, (LONG Index, RETVAL DOUBLE * value))        \
  M(PROPPUT, 10, SamplePositionY, (LONG Index, DOUBLE value))                 \
  M(PROPGET, 11, SamplePositionZ, (LONG Index, RETVAL DOUBLE * value))        \
  M(PROPPUT, 11, SamplePositionZ, (LONG Index, DOUBLE value))                 \
  YREL_DISP_RW(M, 12, SampleDistribution, VARIANT)                            \
  M(PROPGET, 13, SampleInChamber, (LONG Index, RETVAL SHORT * value))         \
  M(PROPPUT, 13, SampleInChamber, (LONG Index, SHORT value))                  \
  YREL_DISP_RW(M, 14, KqvPositions, SHORT)
YREL_DISPINTERFACE(IFcsSampleCarrier, IFCSSAMPLECARRIER_MEMBERS, 0x8B3D2E57, 0x1C4F, 0x4E29, 0xA6, 0x1D, 0x5F, 0x72,
                   0x0C, 0x8E, 0x93, 0x2B);
