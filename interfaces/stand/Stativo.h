/*
 * Declares how a client reaches a microscope stand: one root object hands out four child objects,
 * which tell what the stand has, drive it, keep its settings and maintain its objectives. A client
 * creates the root, calls Initialize, fetches the children from the root's properties and calls
 * DeInitialize at the end. The information object goes together with the control object: the first
 * gives the kind, limits and names of a part, the second reads or sets its present value. The
 * children are declared before the root because the root's member table names their types.
 */
#pragma once
// The stand controller's type library STATIVOLib: the creatable root
// MicroscopeController, its event interface, its four child interfaces and
// the enumerations. DISPIDs, slot order and identities are a contract.
#include "platform/com/DispatchInterface.h"

// The first GUID field runs on from here: 3970 is the library, 3971 and 3972 are the information
// class and its interface, 3973 and 3974 the control class and its interface. A class identity
// used where an interface identity belongs is one digit off and still compiles, but QueryInterface
// will not find it.
DEFINE_GUID(LIBID_STATIVOLib, 0xC74B3970, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// This is the identity to pass to CoCreateInstance. The child objects are reached from the root's
// properties instead, so their class identities are of no use for creation.
DEFINE_GUID(CLSID_MicroscopeController, 0xFAA5AF91, 0x1C25, 0x11D4, 0xA7, 0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// Described in the library only; neither registered nor creatable.
DEFINE_GUID(CLSID_MicroscopeInfo, 0xC74B3971, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_MicroscopeCtl, 0xC74B3973, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// This class identity has nothing in common with that of IMicroscopeSettings, whose first field is
// 0x6E011297. For the other classes here, class and interface differ by one in the first field;
// that pattern must not be used to work out this pair.
DEFINE_GUID(CLSID_MicroscopeSettings, 0x9C4899EE, 0x729F, 0x4910, 0x9C, 0x94, 0xE3, 0xFD, 0xD4, 0xE8, 0x3F, 0x5C);
// Here the class has the higher number: 0x1DD80381 is the class and 0x1DD80380 the interface. The
// root is numbered the same way, while the information and control classes come one before their
// interfaces.
DEFINE_GUID(CLSID_MicroscopeMaintain, 0x1DD80381, 0x16BD, 0x11D5, 0xA8, 0x6B, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// The ProgID says Microscope, not MicroscopeController, so it cannot be built from the class name.
// Clients and registration have to use the same spelling, since the lookup goes by this string.
constexpr const char* kMicroscopeControllerProgId = "STATIVO.Microscope.1";
constexpr const char* kMicroscopeControllerIndependentProgId = "STATIVO.Microscope";

// The information object returns this type through a pointer, so the fixed LONG width is part of
// the binary contract: the callee writes four bytes into the caller's variable. The numbers are
// what clients see, so a new kind can only be added with an unused value, never by renumbering.
enum CtlKind : LONG {
  // Zero is a real kind. A variable that was zeroed before a failed call therefore reads as manual
  // and not as absent, so check the HRESULT before using the value.
  eMicroKindManual = 0,
  eMicroKindCoded = 1,
  eMicroKindControllable = 2,
  eMicroKindFixed = 3,
  // A missing part has its own non-zero value, so testing a kind for non-zero does not tell
  // whether the part is there; compare with this enumerator.
  eMicroKindNotAvailable = 4,
};

// The mode is both a result and a key: GetMicroscopeMode returns it, and the per-mode getters of
// the settings object take it to choose whose stored value they answer.
enum MicroscopeMode : LONG {
  // Unlike CtlKind, this enumeration keeps zero for the error case, so a zeroed variable does not
  // look like a usable mode.
  eModeError = 0,
  eModeKQV = 1,
  eModeFCS = 2,
  eModeVIS = 3,
  eModeCamera = 4,
};

// Both values are real positions and one of them is zero, so a zeroed variable cannot stand for
// "not set".
enum LampPosition : LONG {
  eLampTransmission = 0,
  eLampReflection = 1,
};

// This is a three-way value and not a flag: both 1 and 2 are non-zero, so a plain truth test would
// treat the 364 nm case as full fitness. It travels as this enumeration in GetObjectiveSettings
// and AddCustomObjective, but as a DOUBLE in SetObjectiveUVFitness, where eUVFitnes364nm becomes
// 2.0.
enum ObjectiveUVFitness : LONG {
  eUVFitnesNo = 0,
  eUVFitnesFull = 1,
  eUVFitnes364nm = 2,
};

// Yes is 1 here, while VARIANT_TRUE is -1. Comparing this value with VARIANT_TRUE fails even for a
// fit objective, so compare with the enumerators.
enum ObjectiveScanFitness : LONG {
  eScanFitnesNo = 0,
  eScanFitnesYes = 1,
};

enum PropEventsMicroscopeCtl : LONG {
  ePropertyEventMicroscopeCtl = 34,
};

// Colours cross as 0x00BBGGRR.
typedef LONG OLE_COLOR;

// The information object: what the stand has and how each part is driven.
#define IMICROSCOPEINFO_MEMBERS(M)                                                   \
  M(PROPGET, 1, TubusSliderMicroscopeModeKind, (RETVAL CtlKind * value))             \
  M(PROPGET, 2, TransLightLampKind, (RETVAL CtlKind * value))                        \
  M(PROPGET, 3, TransLightLampMin, (RETVAL DOUBLE * value))                          \
  M(PROPGET, 4, TransLightLampMax, (RETVAL DOUBLE * value))                          \
  M(PROPGET, 44, TransLightLampRemoteExist, (RETVAL VARIANT_BOOL * value))           \
  M(PROPGET, 5, TransLightFilterKind, (RETVAL CtlKind * value))                      \
  M(PROPGET, 6, TransLightFilterTransmissionMin, (RETVAL DOUBLE * value))            \
  M(PROPGET, 7, TransLightFilterTransmissionMax, (RETVAL DOUBLE * value))            \
  M(PROPGET, 8, TransLightFilterCount, (RETVAL LONG * value))                        \
  M(PROPGET, 9, TransLightFilterTransmission, (LONG index, RETVAL DOUBLE * value))   \
  M(PROPGET, 10, TransLightFieldStopKind, (RETVAL CtlKind * value))                  \
  M(PROPGET, 11, TransLightFieldStopMin, (RETVAL DOUBLE * value))                    \
  M(PROPGET, 12, TransLightFieldStopMax, (RETVAL DOUBLE * value))                    \
  M(PROPGET, 13, CondensorApertureKind, (RETVAL CtlKind * value))                    \
  M(PROPGET, 14, CondensorApertureMin, (RETVAL DOUBLE * value))                      \
  M(PROPGET, 15, CondensorApertureMax, (RETVAL DOUBLE * value))                      \
  M(PROPGET, 16, CondensorFrontLensKind, (RETVAL CtlKind * value))                   \
  M(PROPGET, 17, CondensorFilterKind, (RETVAL CtlKind * value))                      \
  M(PROPGET, 18, CondensorFilterCount, (RETVAL LONG * value))                        \
  M(PROPGET, 19, CondensorFilterName, (LONG index, RETVAL BSTR * value))             \
  M(PROPGET, 20, ObjectiveRevolverKind, (RETVAL CtlKind * value))                    \
  M(PROPGET, 21, ObjectiveCount, (RETVAL LONG * value))                              \
  M(PROPGET, 22, ObjectiveName, (LONG index, RETVAL BSTR * value))                   \
  M(PROPGET, 23, ObjectiveColor, (LONG index, RETVAL OLE_COLOR * value))             \
  M(PROPGET, 24, ReflectorTurretKind, (RETVAL CtlKind * value))                      \
  M(PROPGET, 25, ReflectorTurretFilterCount, (RETVAL LONG * value))                  \
  M(PROPGET, 26, ReflectorTurretFilterName, (LONG index, RETVAL BSTR * value))       \
  M(PROPGET, 27, ReflectorTurretFilterColor, (LONG index, RETVAL OLE_COLOR * value)) \
  M(PROPGET, 28, RefLightLampKind, (RETVAL CtlKind * value))                         \
  M(PROPGET, 29, RefLightLampMin, (RETVAL DOUBLE * value))                           \
  M(PROPGET, 30, RefLightLampMax, (RETVAL DOUBLE * value))                           \
  M(PROPGET, 45, RefLightLampRemoteExist, (RETVAL VARIANT_BOOL * value))             \
  M(PROPGET, 31, RefLightShutterKind, (RETVAL CtlKind * value))                      \
  M(PROPGET, 32, RefLightApertureKind, (RETVAL CtlKind * value))                     \
  M(PROPGET, 33, RefLightApertureMin, (RETVAL DOUBLE * value))                       \
  M(PROPGET, 34, RefLightApertureMax, (RETVAL DOUBLE * value))                       \
  M(PROPGET, 35, TubeLensKind, (RETVAL CtlKind * value))                             \
  M(PROPGET, 36, TubeLensCount, (RETVAL LONG * value))                               \
  M(PROPGET, 37, TubeLensName, (LONG index, RETVAL BSTR * value))                    \
  M(PROPGET, 38, TransLightHBOLampKind, (RETVAL CtlKind * value))                    \
  M(PROPGET, 39, TransLightHBOLampMin, (RETVAL DOUBLE * value))                      \
  M(PROPGET, 40, TransLightHBOLampMax, (RETVAL DOUBLE * value))                      \
  M(PROPGET, 41, RefLightHBOLampKind, (RETVAL CtlKind * value))                      \
  M(PROPGET, 42, RefLightHBOLampMin, (RETVAL DOUBLE * value))                        \
  M(PROPGET, 43, RefLightHBOLampMax, (RETVAL DOUBLE * value))
// Every member is a property get, so nothing on the stand can be changed through this interface.
// Slots follow the table and not the DISPIDs: TransLightLampRemoteExist has DISPID 44 but stands
// fifth, which is slot 11 after the seven of IDispatch, and TransLightFilterKind with DISPID 5
// follows in slot 12. The indexed names and values each go with a count property that bounds the
// index. Returned BSTRs belong to the caller, who frees them with SysFreeString.
YREL_DUAL_INTERFACE(IMicroscopeInfo, IDispatch, IMICROSCOPEINFO_MEMBERS, 0xC74B3972, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// The control object: the stand's lamps, filters, stops and changers.
#define IMICROSCOPECTL_MEMBERS(M)                                \
  YREL_DISP_RW(M, 3, TransLightLampOn, VARIANT_BOOL)             \
  YREL_DISP_RW(M, 4, TransLightLamp3200K, VARIANT_BOOL)          \
  YREL_DISP_RW(M, 5, TransLightLampRemote, VARIANT_BOOL)         \
  YREL_DISP_RW(M, 6, TransLightLampIntensityPercent, DOUBLE)     \
  YREL_DISP_RW(M, 7, TransLightFilterPercent, DOUBLE)            \
  YREL_DISP_RW(M, 8, TransLightFieldStopPercent, DOUBLE)         \
  YREL_DISP_RW(M, 9, CondensorAperture, DOUBLE)                  \
  YREL_DISP_RW(M, 10, CondensorFrontLens, VARIANT_BOOL)          \
  YREL_DISP_RW(M, 11, CondensorFilter, BSTR)                     \
  YREL_DISP_RW(M, 12, Objective, BSTR)                           \
  YREL_DISP_RW(M, 13, ReflectorTurretFilter, BSTR)               \
  YREL_DISP_RW(M, 14, RefLightLampOn, VARIANT_BOOL)              \
  YREL_DISP_RW(M, 15, RefLightLamp3200K, VARIANT_BOOL)           \
  YREL_DISP_RW(M, 16, RefLightLampRemote, VARIANT_BOOL)          \
  YREL_DISP_RW(M, 17, RefLightLampIntensityPercent, DOUBLE)      \
  YREL_DISP_RW(M, 18, RefLightShutterOpen, VARIANT_BOOL)         \
  YREL_DISP_RW(M, 19, RefLightAperture, DOUBLE)                  \
  YREL_DISP_RW(M, 20, TubeLens, BSTR)                            \
  YREL_DISP_RW(M, 21, TransLightHBOLampActiveLevel, LONG)        \
  YREL_DISP_RW(M, 22, TransLightHBOLampIntensityPercent, DOUBLE) \
  YREL_DISP_RO(M, 23, TransLightHBOLampHours, LONG)              \
  YREL_DISP_RW(M, 24, RefLightHBOLampActiveLevel, LONG)          \
  YREL_DISP_RW(M, 25, RefLightHBOLampIntensityPercent, DOUBLE)   \
  YREL_DISP_RO(M, 26, RefLightHBOLampHours, LONG)
// An RW line stands for a get and a put under one DISPID, an RO line for a get alone; the two lamp
// hour counters are the only RO members. Changing RO to RW would add a slot and move each later
// member. Objective, filters and tube lens are chosen by name and not by index, and the
// information object lists such names. The flags are VARIANT_BOOL, so a client sets VARIANT_TRUE
// (-1) and not TRUE (1).
YREL_DUAL_INTERFACE(IMicroscopeCtl, IDispatch, IMICROSCOPECTL_MEMBERS, 0xC74B3974, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// The settings object: microscope mode and lock, named settings.
#define IMICROSCOPESETTINGS_MEMBERS(M)                                                         \
  M(METHOD, 0, GetMicroscopeMode, (MicroscopeMode * mode, VARIANT_BOOL * lock))                \
  M(METHOD, 1, SetMicroscopeMode, (MicroscopeMode mode, BOOL lock))                            \
  M(METHOD, 2, GetMicroscopeModeName, (RETVAL BSTR * name))                                    \
  M(METHOD, 3, SaveMicroscopeSettings, (BSTR name))                                            \
  M(METHOD, 4, DeleteMicroscopeSettings, (BSTR name))                                          \
  M(METHOD, 5, RestoreMicroscopeSettings, (BSTR name))                                         \
  M(METHOD, 6, MicroscopeSettingsCount, (RETVAL LONG * count))                                 \
  M(METHOD, 7, MicroscopeSettingsName, (LONG index, RETVAL BSTR * name))                       \
  M(METHOD, 8, MicroscopeSettingsMicroscopeMode, (BSTR name, RETVAL MicroscopeMode * mode))    \
  M(METHOD, 11, GetHALLightLampOn, (MicroscopeMode mode, RETVAL VARIANT_BOOL * value))         \
  M(METHOD, 12, GetHALLightLamp3200K, (MicroscopeMode mode, RETVAL VARIANT_BOOL * value))      \
  M(METHOD, 13, GetHALLightLampRemote, (MicroscopeMode mode, RETVAL VARIANT_BOOL * value))     \
  M(METHOD, 14, GetHALLightLampIntensityPercent, (MicroscopeMode mode, RETVAL DOUBLE * value)) \
  M(METHOD, 15, GetHBOLightLampActiveLevel, (MicroscopeMode mode, RETVAL LONG * value))        \
  M(METHOD, 16, GetHBOLightLampIntensityPercent, (MicroscopeMode mode, RETVAL DOUBLE * value)) \
  M(METHOD, 17, GetTransLightFilter, (MicroscopeMode mode, RETVAL DOUBLE * value))             \
  M(METHOD, 18, GetTransLightFieldStop, (MicroscopeMode mode, RETVAL DOUBLE * value))          \
  M(METHOD, 19, GetCondensorAperture, (MicroscopeMode mode, RETVAL DOUBLE * value))            \
  M(METHOD, 20, GetCondensorFrontLens, (MicroscopeMode mode, RETVAL VARIANT_BOOL * value))     \
  M(METHOD, 21, GetCondensorFilter, (MicroscopeMode mode, RETVAL BSTR * value))                \
  M(METHOD, 22, GetObjectiveRevolver, (MicroscopeMode mode, RETVAL BSTR * value))              \
  M(METHOD, 23, GetReflectorTurret, (MicroscopeMode mode, RETVAL BSTR * value))                \
  M(METHOD, 24, GetRefLightShutter, (MicroscopeMode mode, RETVAL VARIANT_BOOL * value))        \
  M(METHOD, 25, GetRefLightAperture, (MicroscopeMode mode, RETVAL DOUBLE * value))             \
  M(METHOD, 26, GetTubeLens, (MicroscopeMode mode, RETVAL BSTR * value))                       \
  M(METHOD, 27, GetNDD1Filter, (MicroscopeMode mode, RETVAL BSTR * value))                     \
  M(METHOD, 28, GetTPmtShutter, (MicroscopeMode mode, RETVAL VARIANT_BOOL * value))
// DISPIDs 9 and 10 are skipped but leave no gap in the vtable: GetHALLightLampOn has DISPID 11 and
// is the tenth member, so it is slot 16. The lock comes out as a 16-bit VARIANT_BOOL but goes in
// as a 32-bit BOOL. A lock read as -1 can be passed straight back, as it stays non-zero, but a
// BOOL variable must not be given to GetMicroscopeMode as the place for the result.
YREL_DUAL_INTERFACE(IMicroscopeSettings, IDispatch, IMICROSCOPESETTINGS_MEMBERS, 0x6E011297, 0xBF06, 0x46B4, 0xA2, 0xF0,
                    0x58, 0xC4, 0x5A, 0x38, 0x13, 0xD2);
// The maintenance object: the objective catalogue, focus steps, parfocality.
#define IMICROSCOPEMAINTAIN_MEMBERS(M)                                                                     \
  M(PROPGET, 1, FavoriteObjectiveCount, (RETVAL LONG * count))                                             \
  M(PROPGET, 2, FavoriteObjectiveName, (LONG index, RETVAL BSTR * name))                                   \
  M(METHOD, 3, DeleteFavoriteObjective, (BSTR name))                                                       \
  M(PROPGET, 4, PotentialObjectiveCount, (RETVAL LONG * count))                                            \
  M(PROPGET, 5, PotentialObjectiveName, (LONG index, RETVAL BSTR * name))                                  \
  M(PROPGET, 6, CustomObjectiveCount, (RETVAL LONG * count))                                               \
  M(PROPGET, 7, CustomObjectiveName, (LONG index, RETVAL BSTR * name))                                     \
  M(METHOD, 8, DeleteCustomObjective, (BSTR name))                                                         \
  M(METHOD, 9, GetObjectiveSettings,                                                                       \
    (BSTR name, BSTR * pID, BSTR * pProducer, DOUBLE * pMagnification, DOUBLE * pAperture,                 \
     DOUBLE * pImersionrefraction, DOUBLE * pWorkingdistance, ObjectiveUVFitness * pUvfitness,             \
     ObjectiveScanFitness * pScanfitness, VARIANT_BOOL * pCustomadded))                                    \
  M(METHOD, 10, SetObjectiveMagnification, (BSTR name, DOUBLE value))                                      \
  M(METHOD, 11, SetObjectiveAperture, (BSTR name, DOUBLE value))                                           \
  M(METHOD, 12, SetObjectiveImmersionRefraction, (BSTR name, DOUBLE value))                                \
  M(METHOD, 13, SetObjectiveMaximumFreeWorkingDistance, (BSTR name, DOUBLE value))                         \
  M(METHOD, 14, SetObjectiveUVFitness, (BSTR name, DOUBLE value))                                          \
  M(METHOD, 15, SetObjectiveScanFitness, (BSTR name, DOUBLE value))                                        \
  M(METHOD, 16, AddCustomObjective,                                                                        \
    (BSTR name, BSTR id, BSTR producer, DOUBLE magnification, DOUBLE aperture, DOUBLE immersionRefraction, \
     DOUBLE workingDistance, ObjectiveUVFitness uvFitness, ObjectiveScanFitness scanFitness))              \
  M(METHOD, 17, ChangeObjective, (LONG index, BSTR name))                                                  \
  M(PROPGET, 18, FocusStepKind, (RETVAL CtlKind * kind))                                                   \
  M(PROPGET, 19, FocusStepMin, (RETVAL LONG * value))                                                      \
  M(PROPGET, 20, FocusStepMax, (RETVAL LONG * value))                                                      \
  M(PROPGET, 21, FocusStep, (LONG index, RETVAL LONG * value))                                             \
  M(PROPPUT, 21, FocusStep, (LONG index, LONG value))                                                      \
  M(PROPGET, 22, ParfocalCorrectionKind, (RETVAL CtlKind * kind))                                          \
  YREL_DISP_RW(M, 23, ParfocalCorrection, VARIANT_BOOL)                                                    \
  M(METHOD, 24, SetParfocalCorrectionOffset, (LONG index, LONG value))
// Favourite, potential and custom objectives are three separate lists, each read by count and
// index, while deletion goes by name. Nothing in the interface promises that an index outlives a
// deletion, so gather the names first. FocusStep is written as two entries because it also takes
// an index, for which the RW form has no place; in a put through Invoke the new value is rgvarg[0]
// and the index rgvarg[1]. GetObjectiveSettings returns two BSTRs, pID and pProducer, and the
// caller has to free both.
YREL_DUAL_INTERFACE(IMicroscopeMaintain, IDispatch, IMICROSCOPEMAINTAIN_MEMBERS, 0x1DD80380, 0x16BD, 0x11D5, 0xA8, 0x6B,
                    0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);

// The child properties return typed interface pointers, so a client can call the children at once
// without a QueryInterface. By the COM rule for returned pointers the caller owns a reference and
// must release it.
#define IMICROSCOPECONTROLLER_MEMBERS(M)                                      \
  M(METHOD, 0, Initialize, ())                                                \
  M(METHOD, 1, DeInitialize, ())                                              \
  M(PROPGET, 2, MicroscopeInfo, (RETVAL IMicroscopeInfo * *info))             \
  M(PROPGET, 3, MicroscopeCtl, (RETVAL IMicroscopeCtl * *control))            \
  M(PROPGET, 4, MicroscopeMaintain, (RETVAL IMicroscopeMaintain * *maintain)) \
  M(PROPGET, 5, MicroscopeSettings, (RETVAL IMicroscopeSettings * *settings))
// DISPIDs and table order agree here, so the slots run from 7 for Initialize to 12 for
// MicroscopeSettings. A new member can only go at the end; put in earlier, it would shift the
// child properties for compiled clients.
YREL_DUAL_INTERFACE(IMicroscopeController, IDispatch, IMICROSCOPECONTROLLER_MEMBERS, 0xFAA5AF90, 0x1C25, 0x11D4, 0xA7,
                    0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);

// The source interface; the root accepts sinks but raises nothing on it.
#define IMICROSCOPECONTROLLEREVENTS_MEMBERS(M)            \
  M(METHOD, 1, ThrowEvent, (LONG EventNr, VARIANT Param)) \
  M(METHOD, 2, ThrowPropertyEvent, (LONG EventNr, BSTR ObjName, LONG PropertyNr, VARIANT Param))
// The DISPIDs and argument types match those of _IYrelRastrionEvents: 1 takes a LONG and a
// VARIANT, 2 takes a LONG, a BSTR, a LONG and a VARIANT. A sink that serves both sources cannot
// tell them apart by DISPID and needs a separate object or connection for each.
YREL_DISPINTERFACE(_IMicroscopeControllerEvents, IMICROSCOPECONTROLLEREVENTS_MEMBERS, 0x2DA4ACD0, 0x20E6, 0x11D4, 0xA7,
                   0x49, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
