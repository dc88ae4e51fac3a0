#pragma once
// The lamps object (coclass KetraLamps): the microscope's lamps, one
// selected at a time: switch, remote control, the 3200 K setting, voltage
// and intensity in percent with the voltage ranges. DISPIDs and slot order
// are a contract; BOOL results are VARIANT_BOOL, while OnOff and Remote
// carry the hardware server's 16-bit value as it is.
#include "platform/com/DispatchInterface.h"

#define IKETRALAMPS_MEMBERS(M)                                             \
  YREL_DISP_RW(M, 1, OnOff, SHORT)                                         \
  YREL_DISP_RW(M, 2, Remote, SHORT)                                        \
  YREL_DISP_RW(M, 3, Voltage, DOUBLE)                                      \
  YREL_DISP_RW(M, 4, Lamp3200K, VARIANT_BOOL)                              \
  YREL_DISP_RW(M, 5, IntensityPercent, DOUBLE)                             \
  M(METHOD, 6, Exist, (BSTR lamp, RETVAL VARIANT_BOOL * exists))           \
  M(METHOD, 7, Count, (RETVAL LONG * count))                               \
  M(METHOD, 8, Select, (VARIANT lamp, RETVAL VARIANT_BOOL * selected))     \
  M(METHOD, 9, Name, (RETVAL BSTR * name))                                 \
  M(METHOD, 10, Status, (RETVAL BSTR * status))                            \
  M(METHOD, 11, Summary, (RETVAL BSTR * summary))                          \
  M(METHOD, 12, MinInputVoltage, (RETVAL DOUBLE * volts))                  \
  M(METHOD, 13, MaxInputVoltage, (RETVAL DOUBLE * volts))                  \
  M(METHOD, 14, MinOutputVoltage, (RETVAL DOUBLE * volts))                 \
  M(METHOD, 15, MaxOutputVoltage, (RETVAL DOUBLE * volts))                 \
  M(METHOD, 16, IsSelected, (RETVAL VARIANT_BOOL * selected))              \
  M(METHOD, 17, IsReflectedLight, (RETVAL VARIANT_BOOL * reflected))
YREL_DUAL_INTERFACE(IKetraLamps, IDispatch, IKETRALAMPS_MEMBERS, 0x99C8218C, 0x74C7, 0x49A4, 0xB1, 0x1E, 0x09, 0x47,
                    0x49, 0x3B, 0x42, 0x0B);
DEFINE_GUID(CLSID_KetraLamps, 0x31743323, 0x2E8A, 0x4DC7, 0xAE, 0x82, 0x34, 0xE0, 0x77, 0x1D, 0x43, 0x55);
