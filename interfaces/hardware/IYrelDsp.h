#pragma once
// The electronics unit's automation interface IYrelDsp, its collection
// IYrelDsps and the custom grab-buffer interface. Slot order and DISPIDs are
// a contract: the scan controller calls in process through the slots.
#include "interfaces/hardware/IYrelObject.h"
#include "interfaces/hardware/YrelDspTypes.h"

#define IYRELDSP_MEMBERS(M)                                                                                       \
  M(METHOD, 101, SetMultiplexer, (LONG TrackNumber, LONG lMuxIn1, LONG lMuxIn2, LONG lMuxIn3, LONG lMuxIn4))     \
  M(METHOD, 102, SetZovMultiplexer,                                                                               \
    (LONG TrackNumber, BOOL EnableDma1Low, BOOL EnableDma1High, BOOL EnableDma2Low, BOOL EnableDma2High,          \
     BOOL EnableDma3Low, BOOL EnableDma3High, BOOL EnableDma4Low, BOOL EnableDma4High,                            \
     BOOL UseExternalInputForDma1Low, BOOL UseExternalInputForDma2Low, BOOL UseExternalInputForDma3Low,           \
     BOOL UseExternalInputForDma4Low))                                                                            \
  M(METHOD, 103, SetZovInputDataType, (LONG BitsPerSample, BOOL InputMultiplex))                                  \
  M(METHOD, 104, SetScanField,                                                                                    \
    (LONG Width, LONG lOffsetX, LONG PosPerLine, LONG RepeatPos, LONG DeadPosBefore, LONG DeadPosAfter,           \
     FLOAT StepSizeX, LONG Height, LONG OffsetY, LONG LinesPerPlane, LONG RepeatLine, LONG DeadLinesBefore,       \
     LONG DeadLinesAfter, FLOAT StepSizeY, LONG Depth, LONG OffsetZ, LONG PlanesPerStack, LONG RepeatPlane,       \
     FLOAT StepSizeZ, LONG VolsPerRecord, LONG RepeatStack, LONG OffsetXBl, LONG BleachDacsY,                     \
     LONG BleachOffsetDacsY, LONG LinesPerPlaneBl, LONG BleachQuantity))                                          \
  M(METHOD, 105, SetScanAngle,                                                                                    \
    (FLOAT RotAngle, LONG OffsetX, LONG OffsetY, LONG Width, LONG Height, LONG OffsetXBl, LONG OffsetYBl,         \
     LONG lHeightBl))                                                                                             \
  M(METHOD, 106, SetBiDirectional, (BOOL BiDirectional))                                                          \
  M(METHOD, 107, SetBiDirectionalShiftCorrection, (FLOAT ShiftX, FLOAT ShiftY))                                   \
  M(METHOD, 108, SetScanZoom, (LONG Axis, LONG ScanZoom))                                                         \
  M(METHOD, 109, SetScanOffset, (LONG Axis, LONG OffsetDacValue))                                                 \
  M(METHOD, 110, SetScanOffsetCorrection, (LONG Axis, LONG OffsetDacCorrectionValue))                             \
  M(METHOD, 111, SetVideoGain, (LONG Track, LONG lChannel, LONG lGain))                                           \
  M(METHOD, 112, SetVideoOffset, (LONG lTrack, LONG lChannel, LONG lOffset))                                      \
  M(METHOD, 113, EnableAOTF, (LONG Track, LONG AOTFChannel, BOOL On))                                             \
  M(METHOD, 114, SetAOTFDac, (LONG Track, LONG AOTFChannel, LONG DacValue, DOUBLE DacIncrement))                  \
  M(METHOD, 115, SetAOTFStackBrightnessCorrection, (BOOL bEnable, BOOL bStack))                                   \
  M(METHOD, 116, SetAOTFConstantIllumination, (BOOL ConstantIllumination))                                        \
  M(METHOD, 117, SetAOTFBlanking, (LONG lTrack, LONG BlankingBitIndex, BOOL Bl))                                  \
  M(METHOD, 118, SetLineAverage, (LONG RepeatLine, LONG LinesToCombine, BOOL bSumMode))                           \
  M(METHOD, 119, SetImageProcessingMode, (LONG BitsPerPixel, LONG AverageX, LONG AverageY, BOOL bSumMode))        \
  M(METHOD, 120, SetTrackCount,                                                                                   \
    (LONG Count, LONG Track1Index, LONG Track2Index, LONG Track3Index, LONG Track4Index))                         \
  M(METHOD, 121, SetScanFrequency, (DOUBLE ScannerFrequency, DOUBLE dIntegrationTimeRatio))                       \
  M(METHOD, 122, EnableLineGeneration, (BOOL On))                                                                 \
  M(METHOD, 123, SendScannerPositions, (LONG Count, LONG * Vector))                                               \
  M(METHOD, 124, SetScanInterval, (FLOAT Interval))                                                               \
  M(METHOD, 125, SetRoiMask,                                                                                      \
    (LONG lCommandNumber, LONG RepeatCounter, LONG OffCount1, LONG OnCount1, LONG OffCount2, LONG OnCount2,       \
     LONG OffCount3, LONG OnCount3, LONG OffCount4, LONG OnCount4, LONG OffCount5, LONG OnCount5,                 \
     LONG OffCount6, LONG OnCount6))                                                                              \
  M(METHOD, 126, SetBleachQuantity, (LONG Quantity))                                                              \
  M(METHOD, 127, SetBleachRoiMask,                                                                                \
    (LONG lCommandNumber, LONG RepeatCounter, LONG OffCount1, LONG OnCount1, LONG OffCount2, LONG OnCount2,       \
     LONG OffCount3, LONG OnCount3, LONG OffCount4, LONG OnCount4, LONG OffCount5, LONG OnCount5,                 \
     LONG OffCount6, LONG OnCount6))                                                                              \
  M(METHOD, 128, ConfigureEvent,                                                                                  \
    (LONG EventID, LONG ActionID, BOOL On, LONG VolumeNo, FLOAT TimeFromStartSec, FLOAT Interval,                 \
     LONG TriggerOut))                                                                                            \
  M(METHOD, 129, SetSoftwareEvent, (LONG ActionID, LONG TriggerOut))                                              \
  M(METHOD, 130, SetTriggerOutPulseLength, (LONG TriggerOut, FLOAT PulseLength))                                  \
  M(METHOD, 131, SetZfinPosition, (LONG PositionZ))                                                               \
  M(METHOD, 132, SetZfinSpecific, (FLOAT Range, FLOAT Acceleration, FLOAT Retardation))                           \
  M(METHOD, 133, SetUserPortOut, (LONG lBitsToReset, LONG lBitsToSet))                                            \
  M(METHOD, 134, GetUserPortIn, (RETVAL LONG * DigitalInput))                                                     \
  M(METHOD, 135, SetUserDac, (LONG lValue))                                                                       \
  M(METHOD, 136, GetUserAdc, (RETVAL LONG * AdcValue))                                                            \
  M(METHOD, 137, ScannerShutter, (BOOL bOn))                                                                      \
  M(METHOD, 138, RepeatBleach, (BOOL bOn, LONG lScanCount))                                                       \
  M(METHOD, 139, SpotBleachPosition, (BOOL bOn, LONG lOffsX, LONG lOffsY))                                        \
  M(METHOD, 140, EnablePiezoMode, (BOOL bOn, LONG lZDirection))                                                   \
  M(METHOD, 200, StartScan, (LONG lScanFlags))                                                                    \
  M(METHOD, 201, StopScan, ())                                                                                    \
  M(METHOD, 202, ScanDemand, ())                                                                                  \
  M(METHOD, 203, SetScanPause, (BOOL Pause))                                                                      \
  M(METHOD, 300, GetDspTime, (RETVAL DOUBLE * Time))                                                              \
  M(METHOD, 301, IsGrabbing, (RETVAL VARIANT_BOOL * value))                                                       \
  M(METHOD, 302, IsBleaching, (RETVAL VARIANT_BOOL * value))                                                      \
  M(METHOD, 303, IsStopped, (RETVAL VARIANT_BOOL * value))                                                        \
  M(METHOD, 304, IsTimerWait, (RETVAL VARIANT_BOOL * value))                                                      \
  M(METHOD, 305, GetDspTimerAlarm, (RETVAL DOUBLE * Time))                                                        \
  M(METHOD, 306, IsFCSOverrun, (RETVAL VARIANT_BOOL * value))                                                     \
  M(METHOD, 307, GetDspLoad, (FLOAT * Load, FLOAT * InputQueue, FLOAT * OutputQueue))                             \
  M(METHOD, 400, AdjustScanSpeed, (DOUBLE InScannerFrequency, LONG RawPixelsX, RETVAL DOUBLE * OutScannerFrequency)) \
  M(METHOD, 401, PixelTimeFromIntegrationTime,                                                                    \
    (DOUBLE IntegrationTime, DOUBLE dIntegrationTimeRatio, RETVAL DOUBLE * PixelTime))                            \
  M(METHOD, 402, IntegrationTimeFromPixelTime,                                                                    \
    (DOUBLE PixelTime, DOUBLE dIntegrationTimeRatio, RETVAL DOUBLE * IntegrationTime))                            \
  M(METHOD, 403, IsZovInterfaceBoard, (RETVAL VARIANT_BOOL * value))                                              \
  M(METHOD, 404, GetTotalNumberTracks, (RETVAL LONG * Tracks))                                                    \
  M(METHOD, 600, FCSEnter, ())                                                                                    \
  M(METHOD, 601, FCSLeave, ())                                                                                    \
  M(METHOD, 602, FCSSwitchAPDs, (BOOL bOn))                                                                       \
  M(METHOD, 603, FCSSwitchAOTFs, (LONG Track, BOOL bOn))                                                          \
  M(METHOD, 604, FCSStartMeasure, ())                                                                             \
  M(METHOD, 605, FCSStopMeasure, ())                                                                              \
  M(METHOD, 700, GetFirmwareVersion, (RETVAL BSTR * Version))                                                     \
  M(METHOD, 710, SendCommand,                                                                                     \
    (LONG CommandID, LONG CommandNumber, LONG Parameter1, LONG Parameter2, LONG Parameter3, LONG Parameter4,      \
     LONG Parameter5, LONG Parameter6, LONG Parameter7))                                                          \
  M(METHOD, 711, GetImageFlipMode, (LONG * plMode, BOOL bFromDB))                                                 \
  M(PROPGET, 800, TraceFlags, (RETVAL LONG * pFlags))                                                             \
  M(PROPPUT, 800, TraceFlags, (LONG flags))                                                                       \
  M(METHOD, 801, TraceGet, (RETVAL BSTR * pTraceString))                                                          \
  M(METHOD, 802, SetTimer, (LONG lEventNumber, DOUBLE dPeriod))                                                   \
  M(METHOD, 712, SetImageFlipMode, (LONG lMode))                                                                  \
  M(METHOD, 141, SetTrackAOTFConstantIllumination, (LONG lTrack, BOOL bConstantIllumination))
YREL_DUAL_INTERFACE(IYrelDsp, IYrelObject, IYRELDSP_MEMBERS, 0x53884373, 0x2BE5, 0x11D4, 0xAD, 0x48, 0x00, 0x80,
                    0x5F, 0xC1, 0x3A, 0x04);

#define IYRELDSPS_MEMBERS(M)                                         \
  M(METHOD, 10, Count, (RETVAL LONG * count))                        \
  M(METHOD, 11, ItemFromIndex, (LONG Index, RETVAL IYrelDsp * *item)) \
  M(METHOD, 12, ItemFromName, (BSTR Name, RETVAL IYrelDsp * *item))   \
  M(METHOD, 13, Item, (VARIANT Index, RETVAL IYrelDsp * *item))
YREL_DUAL_INTERFACE(IYrelDsps, IYrelObjectCollection, IYRELDSPS_MEMBERS, 0x218951F2, 0x0741, 0x428B, 0x81, 0x25, 0xF9,
                    0xB1, 0x92, 0x17, 0x9E, 0x42);
// The collection's class (its class information; clients receive it from IHardware, never create it).
DEFINE_GUID(CLSID_YrelDsps, 0x218951F3, 0x0741, 0x428B, 0x81, 0x25, 0xF9, 0xB1, 0x92, 0x17, 0x9E, 0x42);

// The grab-buffer interface: in-process only, the caller gets raw pointers
// into the grab buffers and owns a piece until it releases it.
struct IYrelDspGrabBuffers : IUnknown {
  STDMETHOD(WaitForNextGrabBuffer)(double Timeout, long* ValidBytes, void** GrabBuffer, long* plTimestamps,
                                   long* Handle) PURE;
  STDMETHOD(ReleaseGrabBuffer)(long Handle) PURE;
  STDMETHOD(GetNumberEvents)(long* Number) PURE;
  STDMETHOD(RemoveEvents)(YrelDspEvent* Events, long NumberEvents) PURE;
  STDMETHOD(CleanupEventBuffer)() PURE;
  STDMETHOD(GetNumberTimestamps)(long* Number) PURE;
  STDMETHOD(RemoveTimestamps)(double* Timestamps, long NumberTimestamps) PURE;
  STDMETHOD(CleanupTimestampBuffer)() PURE;

 protected:
  ~IYrelDspGrabBuffers() = default;
};
YREL_DECLARE_IID(IYrelDspGrabBuffers, 0x3AE57017, 0xF3AD, 0x11D4, 0xAE, 0x09, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
