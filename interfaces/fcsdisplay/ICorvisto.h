/*
 * Describes one COM automation object as a single macro list and feeds that list to an interface
 * generator at the bottom. Each row gives the kind of call, its DISPID, its name and its
 * parameters, so the declared signature and the dispatch number come from the same text and cannot
 * drift apart. The list has to be defined before YREL_DUAL_INTERFACE names it. Measurements,
 * device data and databases are handed out as plain IDispatch pointers, so this header needs no
 * other interface header of the display server.
 */
#pragma once
// The FCS display server's root object ("Corvisto.Document"): measurements,
// evaluations, stage and focus moves, pinhole adjustment, the count-rate
// display and the FCS dialogs. Booleans are 16-bit: -1 true, 0 false.
// DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

// In registry form this reads {55D3400E-DF07-4FA1-AEF3-F9BBB5BF8F91}. With the Windows SDK's
// DEFINE_GUID a header only declares the identifier; one translation unit has to include
// initguid.h first to give it storage, otherwise linking fails with an unresolved symbol.
DEFINE_GUID(CLSID_Corvisto, 0x55D3400E, 0xDF07, 0x4FA1, 0xAE, 0xF3, 0xF9, 0xBB, 0xB5, 0xBF, 0x8F, 0x91);
// Identifies the type library, not the class or the interface; the three values are separate and
// must not be interchanged.
DEFINE_GUID(LIBID_Corvisto, 0x7462562D, 0xF43A, 0x4488, 0xA6, 0x27, 0x73, 0x65, 0xEC, 0xDE, 0x9C, 0xC4);

// The string a script passes to CreateObject. It is a narrow char array, while CLSIDFromProgID and
// BSTR take wide characters, so it needs converting before such a call. As an inline constexpr
// variable it can be included from many source files without duplicate definitions.
inline constexpr char kCorvistoProgId[] = "Corvisto.Document";
// Display text with a space instead of the dot; it cannot replace the ProgID in a lookup.
inline constexpr char kCorvistoTypeName[] = "Corvisto Document";

// A property's PROPGET and PROPPUT rows share one DISPID, as 1, 2 and 54 do, because Invoke tells
// them apart by its flags. RETVAL marks the last parameter as the call's return value;
// GetCurrentStagePosition, GetCurrentFocusPosition and GetStageStepRange also fill plain pointers,
// which late-bound clients must pass by reference. Invoke receives arguments in reverse: for
// StartMeasureOnePosition, rgvarg[0] is Chamber and rgvarg[1] is Position. Test SHORT results
// against 0, since true is -1 and a comparison with 1 fails. Keep line comments out of the list:
// the trailing backslash would draw the following rows into them.
#define ICORVISTO_MEMBERS(M)                                                                          \
  M(PROPGET, 1, StageSpeedIndex, (RETVAL LONG * value))                                               \
  M(PROPPUT, 1, StageSpeedIndex, (LONG value))                                                        \
  M(PROPGET, 2, MoveDuringMeasure, (RETVAL SHORT * value))                                            \
  M(PROPPUT, 2, MoveDuringMeasure, (SHORT value))                                                     \
  M(METHOD, 3, SetControlProgram, (IDispatch * pDispatchPointer))                                     \
  M(METHOD, 4, SetParentWindowHandle, (LONG Window))                                                  \
  M(METHOD, 5, SetEventHandler, (IDispatch * pDispatchPointer, RETVAL SHORT * result))                \
  M(METHOD, 6, ReleaseEventHandler, ())                                                               \
  M(METHOD, 7, MeasureParameters, (RETVAL IDispatch * *parameters))                                   \
  M(METHOD, 8, MethodDatabase, (RETVAL IDispatch * *database))                                        \
  M(METHOD, 9, Device, (RETVAL IDispatch * *device))                                                  \
  M(METHOD, 10, StartMeasure, (RETVAL IDispatch * *document))                                         \
  M(METHOD, 11, StartMeasureOnePosition, (LONG Position, LONG Chamber, RETVAL IDispatch * *document)) \
  M(METHOD, 12, StartMeasureToDocument, (IDispatch * Document, RETVAL IDispatch * *document))         \
  M(METHOD, 13, IsMeasureRunning, (RETVAL SHORT * result))                                            \
  M(METHOD, 14, GetMeasureTime, (RETVAL DOUBLE * seconds))                                            \
  M(METHOD, 15, StopMeasure, ())                                                                      \
  M(METHOD, 16, StopMeasureAndWait, (RETVAL SHORT * result))                                          \
  M(METHOD, 17, __StartAutomaticPinholeAdjustXYZ, (LONG Index, RETVAL SHORT * result))                \
  M(METHOD, 18, __StartAutomaticPinholeAdjustX, (LONG Index, SHORT Coarse, RETVAL SHORT * result))    \
  M(METHOD, 19, __StartAutomaticPinholeAdjustY, (LONG Index, SHORT Coarse, RETVAL SHORT * result))    \
  M(METHOD, 20, __StartAutomaticPinholeAdjustZ, (LONG Index, SHORT Coarse, RETVAL SHORT * result))    \
  M(METHOD, 21, __ZScanDialog, (RETVAL SHORT * result))                                               \
  M(METHOD, 22, __CountRateDisplay, (LONG Channel, SHORT show, SHORT activate, RETVAL SHORT * result)) \
  M(METHOD, 23, IsCountRateDisplayChannel, (LONG Channel, RETVAL SHORT * result))                     \
  M(METHOD, 24, Evaluate, (BSTR FileName, RETVAL IDispatch * *document))                              \
  M(METHOD, 25, CloseAllImageWindows, (SHORT AskForSaveModified, RETVAL SHORT * result))              \
  M(METHOD, 26, CloseAllDialogs, ())                                                                  \
  M(METHOD, 27, SaveMeasureParamsToMethodDb, (RETVAL SHORT * result))                                 \
  M(METHOD, 28, SetWriteToMethodAllowed, (SHORT Set))                                                 \
  M(METHOD, 29, DisableLight, (SHORT Disable, RETVAL SHORT * result))                                 \
  M(METHOD, 30, MoveToMeasurePosition, (LONG Position, RETVAL SHORT * result))                        \
  M(METHOD, 31, MoveStageToPosition, (DOUBLE PositionX, DOUBLE PositionY, RETVAL SHORT * result))     \
  M(METHOD, 32, MoveFocusToPosition, (DOUBLE PositionZ, RETVAL SHORT * result))                       \
  M(METHOD, 33, FocusToLoadPosition, (RETVAL SHORT * result))                                         \
  M(METHOD, 34, FocusToWorkPosition, (RETVAL SHORT * result))                                         \
  M(METHOD, 35, GetCurrentStagePosition, (DOUBLE * PositionX, DOUBLE * PositionY, RETVAL SHORT * result)) \
  M(METHOD, 36, GetCurrentFocusPosition, (DOUBLE * PositionZ, RETVAL SHORT * result))                 \
  M(METHOD, 37, UnlockStageDrives, (SHORT Unlock, RETVAL SHORT * result))                             \
  M(METHOD, 38, CheckStageInitialization, (RETVAL SHORT * result))                                    \
  M(METHOD, 39, IsStageOrFocusBusy, (RETVAL SHORT * result))                                          \
  M(METHOD, 40, IsStageBusy, (RETVAL SHORT * result))                                                 \
  M(METHOD, 41, IsFocusBusy, (RETVAL SHORT * result))                                                 \
  M(METHOD, 42, SwitchCameraMirror, (LONG CameraPosition, RETVAL SHORT * result))                     \
  M(METHOD, 43, OptionsFcs, ())                                                                       \
  M(METHOD, 44, HardwareSettingDialog, (RETVAL SHORT * result))                                       \
  M(METHOD, 45, AddCurrentKqvImagePosToList, (RETVAL SHORT * result))                                 \
  M(METHOD, 46, IsValidKqvImagePositionSelected, (RETVAL SHORT * result))                             \
  M(METHOD, 47, DeleteKqvImagePos, (LONG Index, RETVAL SHORT * result))                               \
  M(METHOD, 48, TubusSliderDialog, (LONG Position, RETVAL SHORT * result))                            \
  M(METHOD, 49, GetStageStepRange, (DOUBLE * pdMinValue, DOUBLE * pdMaxValue, DOUBLE * pdResolution)) \
  M(METHOD, 50, GetStageStep, (RETVAL DOUBLE * value))                                                \
  M(METHOD, 51, SetStageStep, (DOUBLE dValue))                                                        \
  M(METHOD, 52, GetHigherLaserPowerBleachMode, (RETVAL SHORT * result))                               \
  M(METHOD, 53, SetHigherLaserPowerBleachMode, (SHORT sValue))                                        \
  M(PROPGET, 54, UsePiezo, (RETVAL SHORT * value))                                                    \
  M(PROPPUT, 54, UsePiezo, (SHORT value))
// A dual interface is also called through its vtable, so row order counts as well as the DISPIDs.
// Seven slots belong to IUnknown and IDispatch; with the rows declared in list order,
// StageSpeedIndex's getter takes slot 7 and MethodDatabase, the tenth row, slot 16 although its
// DISPID is 8. Inserting or moving a row shifts the later slots and breaks clients built against
// this IID. By COM rules, a returned interface pointer carries a reference the caller releases.
YREL_DUAL_INTERFACE(ICorvisto, IDispatch, ICORVISTO_MEMBERS, 0x0675C9F9, 0xAB74, 0x4740, 0xBA, 0xC8, 0x4C, 0xEC, 0x9C,
                    0x7B, 0xB9, 0x37);
