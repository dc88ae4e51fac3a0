#pragma once
// The FCS method-development interface's document ("Fluxpanel.Document"),
// as the automation host drives it: the pages it opens (each answers TRUE,
// or FALSE without doing anything while the document holds no root
// object), the root automation object and the event handler it is handed,
// the host's events it is passed and its version. A dispatch interface:
// every member is invoked as a method by DISPID; 16-bit booleans.
#include "platform/com/DispatchInterface.h"

inline constexpr const char* kFluxpanelDocumentProgId = "Fluxpanel.Document";

#define IFLUXPANELDOCUMENT_MEMBERS(M)                                                                        \
  M(METHOD, 1, MethodAdministration, (RETVAL SHORT * result))                                                \
  M(METHOD, 2, Measure, (RETVAL SHORT * result))                                                             \
  M(METHOD, 3, MethodDevelopment, (RETVAL SHORT * result))                                                   \
  M(METHOD, 4, Evaluate, (RETVAL SHORT * result))                                                            \
  M(METHOD, 5, Laser, (RETVAL SHORT * result))                                                               \
  M(METHOD, 6, Pinhole, (RETVAL SHORT * result))                                                             \
  M(METHOD, 7, Adjust, (RETVAL SHORT * result))                                                              \
  M(METHOD, 8, Micro, (RETVAL SHORT * result))                                                               \
  M(METHOD, 9, BeamPath, (RETVAL SHORT * result))                                                            \
  M(METHOD, 10, SampleCarrier, (RETVAL SHORT * result))                                                      \
  M(METHOD, 11, Options, (RETVAL SHORT * result))                                                            \
  M(METHOD, 12, SetKqvObject, (IDispatch * root, RETVAL SHORT * result))                                     \
  M(METHOD, 13, SetEventHandler, (IDispatch * handler))                                                      \
  M(METHOD, 14, ReleaseEventHandler, ())                                                                     \
  M(METHOD, 15, ThrowEvent, (LONG eventNumber, VARIANT parameter))                                           \
  M(METHOD, 16, ThrowPropertyEvent, (LONG eventNumber, BSTR objectName, LONG propertyNumber, VARIANT parameter)) \
  M(METHOD, 17, GetVersion, (RETVAL BSTR * version))                                                         \
  M(METHOD, 18, HardwareSettings, (RETVAL SHORT * result))
YREL_DISPINTERFACE(IFluxpanelDocument, IFLUXPANELDOCUMENT_MEMBERS, 0x7A91AE02, 0x8926, 0x11D2, 0x81, 0xCB, 0x00, 0xC0,
                   0x4F, 0xA9, 0x14, 0x30);
DEFINE_GUID(CLSID_FluxpanelDocument, 0x7A91AE04, 0x8926, 0x11D2, 0x81, 0xCB, 0x00, 0xC0, 0x4F, 0xA9, 0x14, 0x30);
