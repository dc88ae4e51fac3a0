#pragma once
// The time-series parameters of the scan controller: how a series starts,
// its markers, timers, bleach entries and time stages. Trigger numbers are
// 0 (none) or 1..4; times in seconds, clock times as automation dates. The
// "Running" interface adds no member: it is the read-only view of what the
// hardware holds. Neither class is registered.
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

#define YREL_DISP_RW_AT(M, dispid, name, index, type)             \
  M(PROPGET, dispid, name, (LONG index, RETVAL type * value)) \
  M(PROPPUT, dispid, name, (LONG index, type value))

#define IYRELTIMESERIESPARAMETERS_MEMBERS(M)                                                         \
  YREL_DISP_RW(M, 21, TimeSeriesStartEvent, enumTimeSeriesEvent)                                      \
  YREL_DISP_RW(M, 22, TimeSeriesStartTime, double)                                                    \
  YREL_DISP_RW(M, 23, TimeSeriesStartClockTime, DATE)                                                 \
  YREL_DISP_RW(M, 24, TimeSeriesStartTriggerIn, LONG)                                                 \
  YREL_DISP_RW(M, 25, TimeSeriesStartTriggerOut, LONG)                                                \
  YREL_DISP_RW(M, 26, TimeSeriesIntervalIsTreatedAsPause, LONG)                                       \
  YREL_DISP_RW(M, 601, MarkerArraySize, LONG)                                                         \
  YREL_DISP_RW_AT(M, 610, MarkerTriggerIn, Marker, LONG)                                              \
  YREL_DISP_RW_AT(M, 611, MarkerTriggerOut, Marker, LONG)                                             \
  YREL_DISP_RW(M, 701, TimerArraySize, LONG)                                                          \
  YREL_DISP_RW_AT(M, 710, TimerTriggerIn, Timer, LONG)                                                \
  YREL_DISP_RW_AT(M, 711, TimerTriggerOut, Timer, LONG)                                               \
  YREL_DISP_RW_AT(M, 712, TimerTimeInterval, Timer, double)                                           \
  YREL_DISP_RW(M, 801, BleachArraySize, LONG)                                                         \
  YREL_DISP_RW_AT(M, 810, BleachStartEvent, Bleach, enumTimeSeriesEvent)                              \
  YREL_DISP_RW_AT(M, 811, BleachEndEvent, Bleach, enumTimeSeriesEvent)                                \
  YREL_DISP_RW_AT(M, 812, BleachStartTime, Bleach, double)                                            \
  YREL_DISP_RW_AT(M, 813, BleachStartNumber, Bleach, LONG)                                            \
  YREL_DISP_RW_AT(M, 814, BleachDuration, Bleach, double)                                             \
  YREL_DISP_RW_AT(M, 815, BleachCycles, Bleach, LONG)                                                 \
  YREL_DISP_RW_AT(M, 816, BleachTriggerIn, Bleach, LONG)                                              \
  YREL_DISP_RW_AT(M, 817, BleachTriggerOut, Bleach, LONG)                                             \
  M(METHOD, 901, GetBleachAttenuatorArraySize, (LONG Bleach, RETVAL LONG * size))                     \
  M(PROPGET, 910, BleachAttenuatorOn, (LONG Bleach, LONG Attenuator, RETVAL BOOL * value))            \
  M(PROPPUT, 910, BleachAttenuatorOn, (LONG Bleach, LONG Attenuator, BOOL value))                     \
  M(PROPGET, 911, BleachAttenuatorTransmission, (LONG Bleach, LONG Attenuator, RETVAL double* value)) \
  M(PROPPUT, 911, BleachAttenuatorTransmission, (LONG Bleach, LONG Attenuator, double value))         \
  M(METHOD, 913, SetBleachRoiMask,                                                                    \
    (LONG Bleach, BYTE * Mask, LONG MaskSize, LONG MaskLeft, LONG MaskTop, LONG MaskWidth, LONG MaskHeight)) \
  YREL_DISP_RW(M, 1001, TimeStageArraySize, LONG)                                                     \
  YREL_DISP_RW_AT(M, 1010, TimeStageUsed, TimeStage, BOOL)                                            \
  YREL_DISP_RW_AT(M, 1011, TimeStageEndEvent, TimeStage, enumTimeSeriesEvent)                         \
  YREL_DISP_RW_AT(M, 1012, TimeStageTimeInterval, TimeStage, double)                                  \
  YREL_DISP_RW_AT(M, 1013, TimeStageDuration, TimeStage, double)                                      \
  YREL_DISP_RW_AT(M, 1014, TimeStageClockTime, TimeStage, DATE)                                       \
  YREL_DISP_RW_AT(M, 1015, TimeStageTimeCycles, TimeStage, LONG)                                      \
  YREL_DISP_RW_AT(M, 1016, TimeStageTriggerIn, TimeStage, LONG)                                       \
  YREL_DISP_RW_AT(M, 1017, TimeStageTriggerOut, TimeStage, LONG)                                      \
  YREL_DISP_RW_AT(M, 1018, TimeStageBleachIndex, TimeStage, LONG)                                     \
  YREL_DISP_RW_AT(M, 1019, TimeStageBleachOnly, TimeStage, BOOL)                                      \
  M(METHOD, 1100, Dump, (RETVAL BSTR * text))
YREL_DUAL_INTERFACE(IYrelTimeSeriesParameters, IDispatch, IYRELTIMESERIESPARAMETERS_MEMBERS, 0xB8E204FD, 0x0C83,
                    0x11D4, 0xAD, 0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

#define IYRELRUNNINGTIMESERIESPARAMETERS_MEMBERS(M)
YREL_DUAL_INTERFACE(IYrelRunningTimeSeriesParameters, IYrelTimeSeriesParameters,
                    IYRELRUNNINGTIMESERIESPARAMETERS_MEMBERS, 0x96A86F9A, 0xE182, 0x4A7F, 0x8B, 0x6D, 0x3F, 0xA6, 0xE5,
                    0x96, 0x6D, 0x69);

DEFINE_GUID(CLSID_YrelTimeSeriesParameters, 0x9BEE7D66, 0x30B0, 0x11D4, 0xAD, 0x4C, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
DEFINE_GUID(CLSID_YrelRunningTimeSeriesParameters, 0x3CA19AAB, 0xB1AB, 0x434E, 0x9E, 0x54, 0xDC, 0xF3, 0x1C, 0x68,
            0x2F, 0x3F);
