#pragma once
// The scan control object (coclass KetraScancontrol): the scanner's state
// and basic controls through the scan controller. DISPIDs and slot order are
// a contract; BOOL results are VARIANT_BOOL; phase shifts are in degrees.
#include "platform/com/DispatchInterface.h"

#define IKETRASCANCONTROL_MEMBERS(M)                                                                     \
  M(METHOD, 1, StopScan, ())                                                                             \
  M(METHOD, 2, RebootDsp, (RETVAL VARIANT_BOOL * result))                                                \
  M(METHOD, 3, IsScanning, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 4, CalculateSampleObservationTime, (LONG speed, LONG trackindex, RETVAL DOUBLE * time))      \
  M(METHOD, 5, ScanSpeed, (DOUBLE dSampleObservationTime, LONG trackindex, RETVAL LONG * speed))         \
  M(METHOD, 6, TotalTimePerFrame, (RETVAL DOUBLE * time))                                                \
  M(METHOD, 7, MaxScanfieldHeightZoom1, (LONG lVisible, RETVAL DOUBLE * height))                         \
  M(METHOD, 8, MaxScanfieldWidthZoom1, (LONG lVisible, RETVAL DOUBLE * width))                           \
  M(METHOD, 9, IsBleaching, (RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 10, IsGrabbing, (RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 11, ArePinholesAdjusted, (VARIANT_BOOL * Adjusted, RETVAL BSTR * text))                      \
  M(METHOD, 12, AutoDdsCorrection, (RETVAL VARIANT_BOOL * result))                                       \
  M(METHOD, 13, FinishScan, ())                                                                          \
  M(METHOD, 14, SendTriggerOut, (LONG Index))                                                            \
  M(METHOD, 15, EnableTriggerInEvent, (LONG Index, SHORT Enable))                                        \
  M(METHOD, 16, GetScanState, (RETVAL LONG * state))                                                     \
  YREL_DISP_RW(M, 17, PhaseShiftX, DOUBLE)                                                               \
  YREL_DISP_RW(M, 18, PhaseShiftY, DOUBLE)                                                               \
  M(METHOD, 19, GetPixelsXForPointScan, (RETVAL LONG * pixels))
YREL_DUAL_INTERFACE(IKetraScancontrol, IDispatch, IKETRASCANCONTROL_MEMBERS, 0x4A3C0710, 0x96A0, 0x11D3, 0xA6, 0x43,
                    0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_KetraScancontrol, 0x4A3C0711, 0x96A0, 0x11D3, 0xA6, 0x43, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
