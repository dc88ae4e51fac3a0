/*
 * Declares the calls and events through which a client drives the scan controller; there are no
 * method bodies here, only the contract. A client creates the class by its CLSID or ProgID, hands
 * a hardware control object to Initialize, reaches the parameter objects through the child
 * properties, names its destination images and then starts and stops grabs. Results come back in
 * two ways: the client can poll the state, progress and queued events, or it can connect a sink
 * for the event dispinterface. Each interface is one member table passed to a declaring macro
 * together with its identity, so names, DISPIDs and signatures are kept in a single list.
 */
#pragma once
// The scan controller's own interfaces beside IOldRastrion: the controller
// object (IYrelRastrion, dual; DISPIDs and slot order are a contract), the
// scan parameters (ScanParameters.h) and the hardware information
// (ScanHardwareInfo.h). Every method returns an HRESULT; booleans are BOOL.
#include "interfaces/scan/RastrionEventTypes.h"
#include "interfaces/scan/ScanHardwareInfo.h"
#include "interfaces/scan/ScanParameters.h"
#include "platform/com/Com.h"
#include "platform/com/DispatchInterface.h"

// SetDestinationImage receives its Type as a plain LONG, so the compiler does not check that a
// caller passes one of these values. The fixed LONG underlying type makes the conversion well
// defined in both directions, even for a number that has no enumerator, so a receiver still has to
// handle unknown values.
enum enumDestinationImageType : LONG {
  // Zero is kept for the invalid type, so an argument that was merely zeroed cannot pass for a
  // real image type.
  eDestinationImageTypeInvalid = 0,
  eDestinationImageTypeXYZT = 1,
  eDestinationImageMeanOfRois = 2,
};

// The scan controller's dual interface, members in slot order. Enumerated
// arguments travel as LONG; BOOL results are VARIANT_TRUE or 0.
#define IYRELRASTRION_MEMBERS(M)                                                                   \
  M(METHOD, 0, Initialize, (IUnknown * HarwareControl))                                            \
  M(PROPGET, 1, ScanParameters, (RETVAL IDispatch * *child))                                       \
  M(PROPGET, 2, TimeSeriesParameters, (RETVAL IDispatch * *child))                                 \
  M(PROPGET, 3, StackBrightnessCorrectionParameters, (RETVAL IDispatch * *child))                  \
  M(PROPGET, 5, RunningScanParameters, (RETVAL IDispatch * *child))                                \
  M(PROPGET, 6, RunningTimeSeriesParameters, (RETVAL IDispatch * *child))                          \
  M(PROPGET, 7, RunningStackBrightnessCorrectionParameters, (RETVAL IDispatch * *child))           \
  M(PROPGET, 4, ScanHardwareInfo, (RETVAL IDispatch * *child))                                     \
  M(PROPGET, 8, ScanCalibration, (RETVAL IDispatch * *child))                                      \
  M(PROPGET, 9, ScanOptions, (RETVAL IDispatch * *child))                                          \
  M(PROPGET, 10, OldRastrion, (RETVAL IDispatch * *child))                                         \
  M(METHOD, 11, SetDestinationImage, (LONG Index, LONG Type, IUnknown * Image))                    \
  M(METHOD, 20, StartSingleGrab, ())                                                               \
  M(METHOD, 21, StartContinuousGrab, ())                                                           \
  M(METHOD, 22, StartBleach, ())                                                                   \
  M(METHOD, 23, Stop, ())                                                                          \
  M(METHOD, 24, Finish, ())                                                                        \
  M(METHOD, 25, TimeSeriesPause, (BOOL Pause))                                                     \
  M(METHOD, 26, StartAutoBrightnessContrastAdjustment, (LONG lTrack, LONG lDetector))              \
  M(METHOD, 30, IsScanning, (BOOL * scanning))                                                     \
  M(METHOD, 31, IsGrabbing, (BOOL * grabbing))                                                     \
  M(METHOD, 32, GetScanState, (LONG * state))                                                      \
  M(METHOD, 40, GetNumberEvents, (LONG * NumberEvents))                                            \
  M(METHOD, 41, RemoveEvents, (tagYrelReportedEvent * Events, LONG NumberEvents))                  \
  M(METHOD, 50, ActivateTimer, (LONG Timer))                                                       \
  M(METHOD, 51, ActivateMarker, (LONG Marker))                                                     \
  M(METHOD, 60, SendTriggerOut, (LONG TriggerPin))                                                 \
  M(METHOD, 61, EnableTriggerInEvent, (LONG TriggerPin, BOOL Enable))                              \
  M(METHOD, 100, GetProgress, (double* Progress))                                                  \
  M(METHOD, 101, GetScanOrder, (LONG * ScanOrder))                                                 \
  M(METHOD, 102, GetProgressCoordinates,                                                           \
    (LONG * Y, LONG * Z, LONG * Time, LONG * Track, LONG * Channel, LONG * Average, LONG * Cycle)) \
  M(METHOD, 103, GetProgressBytesGrabbed, (ULONG * HighPart, ULONG * LowPart))                     \
  M(METHOD, 104, GetProgressBytesToGrab, (ULONG * HighPart, ULONG * LowPart))                      \
  M(METHOD, 105, GetProgressRemainingTime, (double* Seconds))                                      \
  M(METHOD, 106, GetProgressTotalTime, (double* Seconds))                                          \
  M(METHOD, 200, LockAll, (BOOL Lock))                                                             \
  M(METHOD, 201, LockScanSize, (BOOL Lock))                                                        \
  M(METHOD, 202, LockOffset, (BOOL Lock))                                                          \
  M(METHOD, 203, LockZoom, (BOOL Lock))                                                            \
  M(METHOD, 204, LockRotation, (BOOL Lock))                                                        \
  M(METHOD, 205, LockBiDirectional, (BOOL Lock))                                                   \
  M(METHOD, 206, LockAverage, (BOOL Lock))                                                         \
  M(METHOD, 207, LockObjective, (BOOL Lock))                                                       \
  M(METHOD, 208, LockFrequency, (BOOL Lock))                                                       \
  M(METHOD, 209, LockDetectors, (BOOL Lock))                                                       \
  M(METHOD, 210, LockAttenuators, (BOOL Lock))                                                     \
  M(METHOD, 211, LockBeamSplitters, (BOOL Lock))                                                   \
  M(METHOD, 212, LockCollimators, (BOOL Lock))                                                     \
  M(METHOD, 213, LockTracks, (BOOL Lock))                                                          \
  M(METHOD, 214, LockRatios, (BOOL Lock))                                                          \
  M(METHOD, 215, LockTimeSeries, (BOOL Lock))                                                      \
  M(METHOD, 216, LockBleach, (BOOL Lock))                                                          \
  M(METHOD, 217, LockReflectionBeampath, (BOOL Lock))                                              \
  M(METHOD, 218, LockTransmissionBeampath, (BOOL Lock))                                            \
  M(METHOD, 300, GetErrorMessage, (LONG * eErrorType, BSTR * ErrorString, double* Time))           \
  M(PROPGET, 400, TraceFlags, (RETVAL LONG * flags))                                               \
  M(PROPPUT, 400, TraceFlags, (LONG flags))                                                        \
  M(METHOD, 401, TraceGet, (BSTR * text))                                                          \
  M(METHOD, 402, SetTimer, (LONG lEventNumber, double dPeriod))
// A member's place in the table, not its DISPID, sets its vtable slot. IUnknown and IDispatch take
// slots 0 to 6, so Initialize is slot 7; ScanHardwareInfo has DISPID 4 but stands eighth, which
// makes it slot 14. Sorting the table by DISPID would therefore break compiled clients while
// scripts went on working. TraceFlags uses DISPID 400 twice, and its get and put take two slots.
YREL_DUAL_INTERFACE(IYrelRastrion, IDispatch, IYRELRASTRION_MEMBERS, 0x1B73A1BD, 0x0C53, 0x11D4, 0xAD, 0x30, 0x00,
                    0x80, 0x5F, 0xC1, 0x3A, 0x04);


// The scan controller's type library and class, and the events it fires from its own threads.
DEFINE_GUID(LIBID_RASTRIONLib, 0x1B73A1B1, 0x0C53, 0x11D4, 0xAD, 0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
// The library, the controller interface, this class and the event interface differ only in the
// last digits of the first GUID field: B1, BD, BE and BF. Exchanging two of them still compiles
// and shows up only at run time, when creation, QueryInterface or the sink connection fails.
DEFINE_GUID(CLSID_YrelRastrion, 0x1B73A1BE, 0x0C53, 0x11D4, 0xAD, 0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
// The trailing .1 is the version part of the ProgID, and the next constant is the same name
// without it. Both are narrow strings, while CLSIDFromProgID takes a wide one, so a caller has to
// convert before looking the class up.
constexpr const char* kRastrionProgId = "Rastrion.YrelRastrion.1";
constexpr const char* kRastrionVersionIndependentProgId = "Rastrion.YrelRastrion";

// The last argument of both events is a VARIANT, so the payload type can differ from event to
// event; a sink should check vt before it reads the value.
#define IYRELRASTRIONEVENTS_MEMBERS(M)                              \
  M(METHOD, 1, FireEvent, (LONG EventNumber, VARIANT Parameter)) \
  M(METHOD, 2, FirePropertyEvent, (LONG EventNumber, BSTR ObjectName, LONG PropertyNumber, VARIANT Parameter))
// A dispinterface has no vtable slots for its members: events reach a sink through
// IDispatch::Invoke and are told apart by DISPID 1 or 2 alone. Invoke passes positional arguments
// in reverse, so for FirePropertyEvent rgvarg[0] is Parameter, rgvarg[1] PropertyNumber, rgvarg[2]
// ObjectName and rgvarg[3] EventNumber.
YREL_DISPINTERFACE(_IYrelRastrionEvents, IYRELRASTRIONEVENTS_MEMBERS, 0x1B73A1BF, 0x0C53, 0x11D4, 0xAD, 0x30, 0x00,
                   0x80, 0x5F, 0xC1, 0x3A, 0x04);
