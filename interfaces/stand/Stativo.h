#pragma once
// The stand controller's type library STATIVOLib: the creatable root
// MicroscopeController, its event interface, its four child interfaces and
// the enumerations. DISPIDs, slot order and identities are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(LIBID_STATIVOLib, 0xC74B3970, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_MicroscopeController, 0xFAA5AF91, 0x1C25, 0x11D4, 0xA7, 0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// Described in the library only; neither registered nor creatable.
DEFINE_GUID(CLSID_MicroscopeInfo, 0xC74B3971, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_MicroscopeCtl, 0xC74B3973, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_MicroscopeSettings, 0x9C4899EE, 0x729F, 0x4910, 0x9C, 0x94, 0xE3, 0xFD, 0xD4, 0xE8, 0x3F, 0x5C);
DEFINE_GUID(CLSID_MicroscopeMaintain, 0x1DD80381, 0x16BD, 0x11D5, 0xA8, 0x6B, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
constexpr const char* kMicroscopeControllerProgId = "STATIVO.Microscope.1";
constexpr const char* kMicroscopeControllerIndependentProgId = "STATIVO.Microscope";

enum CtlKind : long {
  eMicroKindManual = 0,
  eMicroKindCoded = 1,
  eMicroKindControllable = 2,
  eMicroKindFixed = 3,
  eMicroKindNotAvailable = 4,
};

enum MicroscopeMode : long {
  eModeError = 0,
  eModeKQV = 1,
  eModeFCS = 2,
  eModeVIS = 3,
  eModeCamera = 4,
};

enum LampPosition : long {
  eLampTransmission = 0,
  eLampReflection = 1,
};

enum ObjectiveUVFitness : long {
  eUVFitnesNo = 0,
  eUVFitnesFull = 1,
  eUVFitnes364nm = 2,
};

enum ObjectiveScanFitness : long {
  eScanFitnesNo = 0,
  eScanFitnesYes = 1,
};

enum PropEventsMicroscopeCtl : long {
  ePropertyEventMicroscopeCtl = 34,
};

// The child interfaces; their members come with the child objects.
#define IMICROSCOPEINFO_MEMBERS(M)
YREL_DUAL_INTERFACE(IMicroscopeInfo, IDispatch, IMICROSCOPEINFO_MEMBERS, 0xC74B3972, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
#define IMICROSCOPECTL_MEMBERS(M)
YREL_DUAL_INTERFACE(IMicroscopeCtl, IDispatch, IMICROSCOPECTL_MEMBERS, 0xC74B3974, 0x11E4, 0x11D4, 0xA7, 0x37, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
#define IMICROSCOPESETTINGS_MEMBERS(M)
YREL_DUAL_INTERFACE(IMicroscopeSettings, IDispatch, IMICROSCOPESETTINGS_MEMBERS, 0x6E011297, 0xBF06, 0x46B4, 0xA2, 0xF0,
                    0x58, 0xC4, 0x5A, 0x38, 0x13, 0xD2);
#define IMICROSCOPEMAINTAIN_MEMBERS(M)
YREL_DUAL_INTERFACE(IMicroscopeMaintain, IDispatch, IMICROSCOPEMAINTAIN_MEMBERS, 0x1DD80380, 0x16BD, 0x11D5, 0xA8, 0x6B,
                    0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);

#define IMICROSCOPECONTROLLER_MEMBERS(M)                                            \
  M(METHOD, 0, Initialize, ())                                                      \
  M(METHOD, 1, DeInitialize, ())                                                    \
  M(PROPGET, 2, MicroscopeInfo, (RETVAL IMicroscopeInfo * *info))                   \
  M(PROPGET, 3, MicroscopeCtl, (RETVAL IMicroscopeCtl * *control))                  \
  M(PROPGET, 4, MicroscopeMaintain, (RETVAL IMicroscopeMaintain * *maintain))       \
  M(PROPGET, 5, MicroscopeSettings, (RETVAL IMicroscopeSettings * *settings))
YREL_DUAL_INTERFACE(IMicroscopeController, IDispatch, IMICROSCOPECONTROLLER_MEMBERS, 0xFAA5AF90, 0x1C25, 0x11D4, 0xA7,
                    0x46, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);

// The source interface; the root accepts sinks but raises nothing on it.
#define IMICROSCOPECONTROLLEREVENTS_MEMBERS(M)                                      \
  M(METHOD, 1, ThrowEvent, (LONG EventNr, VARIANT Param))                           \
  M(METHOD, 2, ThrowPropertyEvent, (LONG EventNr, BSTR ObjName, LONG PropertyNr, VARIANT Param))
YREL_DISPINTERFACE(_IMicroscopeControllerEvents, IMICROSCOPECONTROLLEREVENTS_MEMBERS, 0x2DA4ACD0, 0x20E6, 0x11D4, 0xA7,
                   0x49, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
