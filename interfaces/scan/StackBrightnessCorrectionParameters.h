#pragma once
// The stack brightness correction parameters of the scan controller: the two
// Z positions and, per detector and attenuator of a track, the values at the
// first and the last position. The "Running" interface adds no member: it is
// the read-only view of what the hardware holds. Neither class is registered.
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

#define IYRELSTACKBRIGHTNESSCORRECTIONPARAMETERS_MEMBERS(M)                                          \
  YREL_DISP_RW(M, 11, PositionFirst, double)                                                          \
  YREL_DISP_RW(M, 12, PositionLast, double)                                                           \
  M(PROPGET, 21, DetectorVoltageFirst, (LONG Track, LONG Detector, RETVAL double* value))             \
  M(PROPPUT, 21, DetectorVoltageFirst, (LONG Track, LONG Detector, double value))                     \
  M(PROPGET, 22, DetectorVoltageLast, (LONG Track, LONG Detector, RETVAL double* value))              \
  M(PROPPUT, 22, DetectorVoltageLast, (LONG Track, LONG Detector, double value))                      \
  M(PROPGET, 23, DetectorAmplifierGainFirst, (LONG Track, LONG Detector, RETVAL double* value))       \
  M(PROPPUT, 23, DetectorAmplifierGainFirst, (LONG Track, LONG Detector, double value))               \
  M(PROPGET, 24, DetectorAmplifierGainLast, (LONG Track, LONG Detector, RETVAL double* value))        \
  M(PROPPUT, 24, DetectorAmplifierGainLast, (LONG Track, LONG Detector, double value))                \
  M(PROPGET, 25, DetectorAmplifierOffsetFirst, (LONG Track, LONG Detector, RETVAL double* value))     \
  M(PROPPUT, 25, DetectorAmplifierOffsetFirst, (LONG Track, LONG Detector, double value))             \
  M(PROPGET, 26, DetectorAmplifierOffsetLast, (LONG Track, LONG Detector, RETVAL double* value))      \
  M(PROPPUT, 26, DetectorAmplifierOffsetLast, (LONG Track, LONG Detector, double value))              \
  M(PROPGET, 27, AttenuatorTransmissionFirst, (LONG Track, LONG Attenuator, RETVAL double* value))    \
  M(PROPPUT, 27, AttenuatorTransmissionFirst, (LONG Track, LONG Attenuator, double value))            \
  M(PROPGET, 28, AttenuatorTransmissionLast, (LONG Track, LONG Attenuator, RETVAL double* value))     \
  M(PROPPUT, 28, AttenuatorTransmissionLast, (LONG Track, LONG Attenuator, double value))             \
  M(METHOD, 100, Dump, (RETVAL BSTR * text))
YREL_DUAL_INTERFACE(IYrelStackBrightnessCorrectionParameters, IDispatch,
                    IYRELSTACKBRIGHTNESSCORRECTIONPARAMETERS_MEMBERS, 0xC22192CF, 0x3A1A, 0x4F5C, 0x92, 0xE5, 0x8F,
                    0xAA, 0x2E, 0x35, 0x98, 0xDB);

#define IYRELRUNNINGSTACKBRIGHTNESSCORRECTIONPARAMETERS_MEMBERS(M)
YREL_DUAL_INTERFACE(IYrelRunningStackBrightnessCorrectionParameters, IYrelStackBrightnessCorrectionParameters,
                    IYRELRUNNINGSTACKBRIGHTNESSCORRECTIONPARAMETERS_MEMBERS, 0xD147C1EB, 0x6FB4, 0x4929, 0x80, 0x3B,
                    0xE9, 0x11, 0xA9, 0xAC, 0xC9, 0x4F);

DEFINE_GUID(CLSID_YrelStackBrightnessCorrectionParameters, 0xCCC7E6D4, 0x2B91, 0x4FD5, 0xBC, 0x6A, 0x97, 0xE3, 0xB0,
            0x27, 0x8C, 0x0C);
DEFINE_GUID(CLSID_YrelRunningStackBrightnessCorrectionParameters, 0x0FD7C3DD, 0xA8FF, 0x4795, 0x82, 0x23, 0x3B, 0x7C,
            0x88, 0xE7, 0x71, 0x22);
