#pragma once
// The high-resolution z-drive object (coclass KetraZfin): galvanometer and
// piezo z-drives, one selected at a time: position, step size and
// calibration with their limits, priority position, close condition,
// levelling, the step for a zoom, the largest scan range, the drive type
// (_ZfinTypeCode) and the revolver position of a piezo objective. DISPIDs
// and slot order are a contract; BOOL results are VARIANT_BOOL; positions
// in micrometres.
#include "platform/com/DispatchInterface.h"

#define IKETRAZFIN_MEMBERS(M)                                                        \
  YREL_DISP_RW(M, 1, Position, DOUBLE)                                               \
  YREL_DISP_RW(M, 2, Stepsize, DOUBLE)                                               \
  YREL_DISP_RW(M, 3, Calibrate, DOUBLE)                                              \
  M(METHOD, 4, Status, (RETVAL BSTR * status))                                       \
  M(METHOD, 5, Summary, (RETVAL BSTR * summary))                                     \
  M(METHOD, 6, Exist, (BSTR zfin, RETVAL VARIANT_BOOL * exists))                     \
  M(METHOD, 7, Count, (RETVAL LONG * count))                                         \
  M(METHOD, 8, Select, (VARIANT focus, RETVAL VARIANT_BOOL * selected))              \
  M(METHOD, 9, IsSelected, (RETVAL VARIANT_BOOL * selected))                         \
  M(METHOD, 10, SetPriorityPosition, (LONG Position, RETVAL VARIANT_BOOL * done))    \
  M(METHOD, 11, SetCloseCondition, (RETVAL VARIANT_BOOL * done))                     \
  M(METHOD, 12, ZfinStep, (SHORT Zoom, RETVAL DOUBLE * step))                        \
  M(METHOD, 13, GetMaxPosition, (RETVAL DOUBLE * position))                          \
  M(METHOD, 14, GetMinPosition, (RETVAL DOUBLE * position))                          \
  M(METHOD, 15, GetMinCalibrate, (RETVAL DOUBLE * value))                            \
  M(METHOD, 16, GetMaxCalibrate, (RETVAL DOUBLE * value))                            \
  M(METHOD, 17, GetIsManuellCalibratable, (RETVAL VARIANT_BOOL * calibratable))      \
  M(METHOD, 18, Leveling, (RETVAL VARIANT_BOOL * done))                              \
  M(METHOD, 19, GetIsZSectEnabled, (RETVAL VARIANT_BOOL * enabled))                  \
  M(METHOD, 20, GetMaxScanSize, (RETVAL DOUBLE * range))                             \
  M(METHOD, 21, ZfinType, (RETVAL LONG * type))                                      \
  M(METHOD, 22, GetObjectivePosition, (RETVAL LONG * position))                      \
  M(METHOD, 23, Name, (RETVAL BSTR * name))
YREL_DUAL_INTERFACE(IKetraZfin, IDispatch, IKETRAZFIN_MEMBERS, 0xFF9AF9DC, 0x5D8C, 0x4298, 0xA4, 0x3C, 0x50, 0x9F, 0xF0,
                    0xAB, 0xB7, 0x5C);
DEFINE_GUID(CLSID_KetraZfin, 0xD757B525, 0x7EA2, 0x4864, 0x97, 0xAC, 0x82, 0xC2, 0x24, 0xD9, 0xB1, 0xF8);
