#pragma once
// The hardware server's document (IKetra), its root object (IHardware) and
// the event interface its clients advise (_IHardwareEvent). DISPIDs, slot
// order and identities are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(LIBID_Ketra, 0x10F697D3, 0x55DB, 0x11D1, 0x9D, 0xB7, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
DEFINE_GUID(LIBID_KetraATLLib, 0x3F6BAC94, 0x047D, 0x11D4, 0xAD, 0x28, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);
DEFINE_GUID(CLSID_KetraDocument, 0xFDF93F09, 0x3E18, 0x11D1, 0x9D, 0x9B, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);
DEFINE_GUID(CLSID_Hardware, 0x634CED21, 0x227B, 0x11D4, 0xA7, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
constexpr const char* kKetraDocumentProgId = "Ketra.Document";

#define IKETRA_MEMBERS(M)                                                          \
  M(PROPGET, 1, bShowErrorLog, (RETVAL VARIANT_BOOL * value))                      \
  M(PROPPUT, 1, bShowErrorLog, (VARIANT_BOOL value))                               \
  M(METHOD, 2, strKetraVersion, (RETVAL BSTR * version))                           \
  M(METHOD, 3, pHardwareObjects, (RETVAL IDispatch * *hardware))                   \
  M(METHOD, 4, bBootAll, (LONG lMode, RETVAL VARIANT_BOOL * result))               \
  M(METHOD, 5, lBootMode, (RETVAL LONG * mode))                                    \
  M(METHOD, 6, bOleSetEventHandler, (IDispatch * pDispatchPointer, RETVAL VARIANT_BOOL * result)) \
  M(METHOD, 7, OleReleaseEventHandler, ())                                         \
  M(METHOD, 8, bIsBootComplete, (RETVAL VARIANT_BOOL * result))                    \
  M(METHOD, 9, BootCancel, ())                                                     \
  M(METHOD, 10, bBootAllNew, (LONG lMode, RETVAL VARIANT_BOOL * result))           \
  M(METHOD, 11, dGetBootPercent, (OPTIONAL VARIANT * pActualBootObjectName, RETVAL DOUBLE * percent)) \
  M(METHOD, 12, bBootAllWithDatabase, (LONG lMode, BSTR strDatabase, RETVAL VARIANT_BOOL * result))
YREL_DISPINTERFACE(IKetra, IKETRA_MEMBERS, 0x10F697D4, 0x55DB, 0x11D1, 0x9D, 0xB7, 0x00, 0xC0, 0x4F, 0xC3, 0x4C, 0x0D);

#define IHARDWARE_MEMBERS(M)                                                                  \
  M(PROPGET, 1, pFilterSets, (RETVAL IDispatch * *collection))                                \
  M(PROPGET, 2, pObjectiveRevolvers, (RETVAL IDispatch * *collection))                        \
  M(PROPGET, 3, pCollimators, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 4, pDsps, (RETVAL IDispatch * *collection))                                      \
  M(PROPGET, 5, pPinholes, (RETVAL IDispatch * *collection))                                  \
  M(PROPGET, 6, pServos, (RETVAL IDispatch * *collection))                                    \
  M(PROPGET, 7, pFocus, (RETVAL IDispatch * *collection))                                     \
  M(PROPGET, 8, pStage, (RETVAL IDispatch * *collection))                                     \
  M(PROPGET, 9, pPhotoDetectors, (RETVAL IDispatch * *collection))                            \
  M(PROPGET, 10, pShutters, (RETVAL IDispatch * *collection))                                 \
  M(PROPGET, 11, pRastrion, (RETVAL IDispatch * *collection))                                 \
  M(PROPGET, 12, pLasers, (RETVAL IDispatch * *collection))                                   \
  M(PROPGET, 13, pLaserLines, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 14, pDACs, (RETVAL IDispatch * *collection))                                     \
  M(PROPGET, 15, pSwitches, (RETVAL IDispatch * *collection))                                 \
  M(PROPGET, 16, pDIOs, (RETVAL IDispatch * *collection))                                     \
  M(PROPGET, 17, pIntegrators, (RETVAL IDispatch * *collection))                              \
  M(PROPGET, 18, pScanner, (RETVAL IDispatch * *collection))                                  \
  M(PROPGET, 19, pAmplifiers, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 20, pLamps, (RETVAL IDispatch * *collection))                                    \
  M(PROPGET, 21, pSystemInfo, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 22, pStatus, (RETVAL IDispatch * *collection))                                   \
  M(PROPGET, 23, pInterfaces, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 24, pHighResFoc, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 25, pAOMDrivers, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 26, pFirmwareParameters, (RETVAL IDispatch * *collection))                       \
  M(PROPGET, 27, pFcsController, (RETVAL IDispatch * *collection))                            \
  M(PROPGET, 28, pTemperatureSensors, (RETVAL IDispatch * *collection))                       \
  M(METHOD, 29, bGetSystemState, (LONG * state, LONG * kind, RETVAL VARIANT_BOOL * result))   \
  M(METHOD, 30, bSetSystemState, (LONG state, RETVAL VARIANT_BOOL * result))                  \
  M(PROPGET, 31, pPotentialObjectives, (RETVAL IDispatch * *collection))                      \
  M(METHOD, 32, bIsAnyHardwareBusy, (RETVAL VARIANT_BOOL * result))                           \
  M(PROPGET, 33, pAttenuators, (RETVAL IDispatch * *collection))                              \
  M(PROPGET, 34, SwitchLightmanager, (RETVAL BOOL * on))                                      \
  M(PROPPUT, 34, SwitchLightmanager, (BOOL on))                                               \
  M(PROPGET, 35, pVideoSwitches, (RETVAL IDispatch * *collection))                            \
  M(METHOD, 36, bSetUpdateEventEnable, (BOOL enable, RETVAL BOOL * previous))                 \
  M(PROPGET, 37, pMicroscope, (RETVAL IDispatch * *collection))                               \
  M(PROPGET, 38, DBValue, (BSTR table, BSTR keyColumn, BSTR key, BSTR field, RETVAL VARIANT * value)) \
  M(PROPPUT, 38, DBValue, (BSTR table, BSTR keyColumn, BSTR key, BSTR field, VARIANT value))  \
  M(PROPGET, 39, UpdateEventIntervalms, (RETVAL LONG * value))                                \
  M(PROPPUT, 39, UpdateEventIntervalms, (LONG value))                                         \
  M(METHOD, 40, bIsSystemModeBusy, (RETVAL VARIANT_BOOL * result))                            \
  M(METHOD, 41, bIsObjectDummy, (BSTR name, RETVAL VARIANT_BOOL * result))                    \
  M(PROPGET, 42, pCameras, (RETVAL IDispatch * *collection))                                  \
  M(METHOD, 43, GetImageFlipMode, (LONG * mode))                                              \
  M(METHOD, 44, GetImageAxisState, (BOOL * exchangeXY, BOOL * mirrorX, BOOL * mirrorY))       \
  M(METHOD, 45, SetImageFlipMode, (LONG mode))
YREL_DUAL_INTERFACE(IHardware, IDispatch, IHARDWARE_MEMBERS, 0x634CED20, 0x227B, 0x11D4, 0xA7, 0x4D, 0x00, 0x10, 0x4B,
                    0x4C, 0x7E, 0xAF);

#define IHARDWAREEVENT_MEMBERS(M)                                                  \
  M(METHOD, 1, ThrowEvent, (LONG EventNr, VARIANT Param))                          \
  M(METHOD, 2, ThrowPropertyEvent, (LONG EventNr, BSTR ObjName, LONG PropertyNr, VARIANT Param))
YREL_DISPINTERFACE(_IHardwareEvent, IHARDWAREEVENT_MEMBERS, 0x3B32DC40, 0x2A44, 0x11D4, 0xA7, 0x5A, 0x00, 0x10, 0x4B,
                   0x4C, 0x7E, 0xAF);

// Hardware event numbers.
enum enumEventCode : long {
  eEventFilterwheel = 1,
  eEventObjectiveRevolver = 2,
  eEventServo = 3,
  eEventShutter = 4,
  eEventFocus = 5,
  eEventStage = 6,
  eEventLaser = 7,
  eEventScanEnd = 8,
  eEventLamp = 9,
  eEventAutoBCEnd = 10,
  eEventZfin = 11,
  eEventTimeIntervalChanged = 12,
  eEventScanStateChanged = 13,
  eEventUserTrigger = 14,
  eEventAutoDdsOk = 15,
  eEventAutoDdsFailedIntensity = 16,
  eEventAutoDdsFailedRange = 17,
  eEventDspStop = 18,
  eEventState = 19,
  eEventPotentialObjectives = 20,
  eEventBootProgress = 21,
  eEventLaserline = 22,
  eEventBootAbort = 23,
  eEventScanHalt = 24,
  eEventUpdate = 25,
  eEventAOM = 26,
  eEventFilterwheelReboot = 27,
  eEventObjRevolverReboot = 28,
};

// The microscope mode that bGetSystemState derives from the mode sliders.
enum enumSystemstate : long {
  eNotSet = -1,
  eUndefined = 0,
  eKQV = 1,
  eFCS = 2,
  eVIS = 3,
  eTV = 4,
};

// How the mode slider is moved (the kind bGetSystemState reports).
enum enumSliderKind : long {
  eManual = 0,
  eCoded = 1,
  eMotorized = 2,
  efixed = 3,
};
