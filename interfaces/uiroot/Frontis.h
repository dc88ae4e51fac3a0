#pragma once
// The user-interface root's type library (FRONTISLib): the root object that
// the main program creates, the command distributor that the main program
// implements, the command server that every command group implements and the
// client interface of the bound controls. DISPIDs follow the slot order; the
// slot order and the identities are a contract.
//
// Handles: a server handle is the server's own number for a command (the
// record's index in its group); a distributor handle is what
// RegisterCommandServer and RegisterCommandClient answer (entry number + 1).
// Truth values are VARIANT_BOOL (-1 or 0); colours are OLE colours.
#include "platform/com/DispatchInterface.h"

typedef LONG OLE_COLOR;

DEFINE_GUID(LIBID_FRONTISLib, 0xB2320CAF, 0xABA9, 0x400E, 0xB5, 0xD7, 0x2D, 0xB4, 0x73, 0x77, 0x86, 0x24);
DEFINE_GUID(CLSID_YrelRoot, 0xE7457506, 0x50C2, 0x43EA, 0xBF, 0xD7, 0x46, 0xCB, 0x09, 0x6D, 0x7A, 0x3B);
constexpr const char* kYrelRootProgId = "Frontis.YrelRoot.1";
constexpr const char* kYrelRootIndependentProgId = "Frontis.YrelRoot";
constexpr const char* kYrelRootDescription = "YrelRoot Class";
constexpr const char* kFrontisLibraryHelp = "Frontis 1.0 Type Library";

// Declared in the order their dispatch tables need: the distributor's
// table takes the server and the client whole.
struct IYrelCommandDistributor;

// A command server: every call names the command by the server's handle.
#define IYRELCOMMANDSERVER_MEMBERS(M)                                                 \
  M(METHOD, 1, IsVisible, (LONG lHandle, VARIANT_BOOL * pbVisible))                   \
  M(METHOD, 2, IsEnabled, (LONG lHandle, VARIANT_BOOL * pbEnabled))                   \
  M(METHOD, 3, IsChecked, (LONG lHandle, VARIANT_BOOL * pbChecked))                   \
  M(METHOD, 4, GetMinimum, (LONG lHandle, DOUBLE * pdMinimum))                        \
  M(METHOD, 5, GetMaximum, (LONG lHandle, DOUBLE * pdMaximum))                        \
  M(METHOD, 6, GetListSize, (LONG lHandle, LONG * plListSize))                        \
  M(METHOD, 7, GetListString, (LONG lHandle, LONG lIndex, BSTR * pListString))        \
  M(METHOD, 8, GetListColor, (LONG lHandle, LONG lIndex, OLE_COLOR * pColor))         \
  M(METHOD, 9, GetListDoubleValue, (LONG lHandle, LONG lIndex, DOUBLE * pdValue))     \
  M(METHOD, 10, GetListLongValue, (LONG lHandle, LONG lIndex, LONG * plValue))        \
  M(METHOD, 11, GetDoubleValue, (LONG lHandle, DOUBLE * pdValue))                     \
  M(METHOD, 12, GetLongValue, (LONG lHandle, LONG * plValue))                         \
  M(METHOD, 13, GetStringValue, (LONG lHandle, BSTR * pString))                       \
  M(METHOD, 14, GetColor, (LONG lHandle, OLE_COLOR * pColor))                         \
  M(METHOD, 15, GetInterface, (LONG lHandle, IUnknown * *ppUnknown))                  \
  M(METHOD, 16, ExecuteCommand, (LONG lHandle))                                       \
  M(METHOD, 17, ExecuteListCommand, (LONG lHandle, LONG lIndex))                      \
  M(METHOD, 18, ExecuteListSelection, (LONG lHandle, LONG lIndex))                    \
  M(METHOD, 19, SetDoubleValue, (LONG lHandle, DOUBLE dValue))                        \
  M(METHOD, 20, SetLongValue, (LONG lHandle, LONG lValue))                            \
  M(METHOD, 21, SetStringValue, (LONG lHandle, BSTR String))                          \
  M(METHOD, 22, SetColor, (LONG lHandle, OLE_COLOR Color))                            \
  M(METHOD, 23, RequestForServer, (LONG lHandle, BSTR CommandParameters))
YREL_DUAL_INTERFACE(IYrelCommandServer, IDispatch, IYRELCOMMANDSERVER_MEMBERS, 0x7B8ABD66, 0xBE7B, 0x4916, 0xAC, 0x56,
                    0xD8, 0xD1, 0x87, 0xD5, 0xC7, 0x79);

// A bound control: the distributor tells it that a command or its list
// changed; the control asks again. Results are ignored by the distributor.
struct IYrelCommandClient : IUnknown {
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor* pServer) PURE;
  STDMETHOD(OnCommandChanged)(LONG lHandle) PURE;
  STDMETHOD(OnCommandListChanged)(LONG lHandle) PURE;

 protected:
  ~IYrelCommandClient() = default;
};
YREL_DECLARE_IID(IYrelCommandClient, 0x33AF1BCD, 0xE92D, 0x4977, 0x87, 0x33, 0x75, 0x0E, 0x72, 0x97, 0xD3, 0x9F);

// The command distributor: one entry per command name, the server that
// registered it and the clients bound to it.
#define IYRELCOMMANDDISTRIBUTOR_MEMBERS(M)                                                                        \
  M(METHOD, 1, RegisterCommandServer,                                                                             \
    (BSTR Command, IYrelCommandServer * pHandler, LONG lHandle, LONG * plHandle))                                 \
  M(METHOD, 2, UnregisterCommandServer, (LONG lHandle))                                                           \
  M(METHOD, 3, RegisterCommandClient, (BSTR Command, IYrelCommandClient * pClient, LONG * plHandle))              \
  M(METHOD, 4, UnregisterCommandClient, (LONG lHandle, IYrelCommandClient * pClient))                             \
  M(METHOD, 5, IsVisible, (LONG lHandle, VARIANT_BOOL * pbVisible))                                               \
  M(METHOD, 6, IsEnabled, (LONG lHandle, VARIANT_BOOL * pbEnabled))                                               \
  M(METHOD, 7, IsChecked, (LONG lHandle, VARIANT_BOOL * pbChecked))                                               \
  M(METHOD, 8, GetMinimum, (LONG lHandle, DOUBLE * pdMinimum))                                                    \
  M(METHOD, 9, GetMaximum, (LONG lHandle, DOUBLE * pdMaximum))                                                    \
  M(METHOD, 10, GetListSize, (LONG lHandle, LONG * plListSize))                                                   \
  M(METHOD, 11, GetListString, (LONG lHandle, LONG lIndex, BSTR * pListString))                                   \
  M(METHOD, 12, GetListColor, (LONG lHandle, LONG lIndex, OLE_COLOR * pColor))                                    \
  M(METHOD, 13, GetDoubleValue, (LONG lHandle, DOUBLE * pdValue))                                                 \
  M(METHOD, 14, GetLongValue, (LONG lHandle, LONG * plValue))                                                     \
  M(METHOD, 15, GetStringValue, (LONG lHandle, BSTR * pString))                                                   \
  M(METHOD, 16, GetColor, (LONG lHandle, OLE_COLOR * pColor))                                                     \
  M(METHOD, 17, GetListLongValue, (LONG lHandle, LONG lIndex, LONG * plValue))                                    \
  M(METHOD, 18, GetListDoubleValue, (LONG lHandle, LONG lIndex, DOUBLE * pdValue))                                \
  M(METHOD, 19, ExecuteCommand, (LONG lHandle))                                                                   \
  M(METHOD, 20, ExecuteListCommand, (LONG lHandle, LONG lIndex))                                                  \
  M(METHOD, 21, ExecuteListSelection, (LONG lHandle, LONG lIndex))                                                \
  M(METHOD, 22, SetDoubleValue, (LONG lHandle, DOUBLE dValue))                                                    \
  M(METHOD, 23, SetLongValue, (LONG lHandle, LONG lValue))                                                        \
  M(METHOD, 24, SetStringValue, (LONG lHandle, BSTR String))                                                      \
  M(METHOD, 25, SetColor, (LONG lHandle, OLE_COLOR Color))                                                        \
  M(METHOD, 26, FireChanged, (LONG lHandle))                                                                      \
  M(METHOD, 27, FireListChanged, (LONG lHandle))                                                                  \
  M(METHOD, 28, GetInterface, (LONG lHandle, IUnknown * *ppUnknown))
YREL_DUAL_INTERFACE(IYrelCommandDistributor, IDispatch, IYRELCOMMANDDISTRIBUTOR_MEMBERS, 0x3DE43516, 0x3AB7, 0x43D4,
                    0xAC, 0xDE, 0x64, 0x2E, 0x96, 0x5C, 0x66, 0xF4);

// The root object: the main program's one object of this library. Window
// handles and message parameters travel at full width.
#define IYRELROOT_MEMBERS(M)                                                                                      \
  M(METHOD, 1, SetCommandDistributor, (IYrelCommandDistributor * pServer))                                        \
  M(METHOD, 2, SetCommandLine, (BSTR CommandLine))                                                                \
  M(METHOD, 3, GetCommandLine, (BSTR * pCommandLine))                                                             \
  M(METHOD, 4, GetStartupConfiguration, (BSTR * pListString))                                                     \
  M(METHOD, 5, PreConfigurationLoad, (VARIANT_BOOL * bContinue))                                                  \
  M(METHOD, 6, PostConfigurationLoad, ())                                                                         \
  M(METHOD, 7, PreConfigurationUnload, (VARIANT_BOOL * bContinue))                                                \
  M(METHOD, 8, PostConfigurationUnload, ())                                                                       \
  M(METHOD, 9, Shutdown, (VARIANT_BOOL * bContinue))                                                              \
  M(METHOD, 10, MessageFilter,                                                                                    \
    (LONG_PTR hMessageWnd, ULONG msg, WPARAM wp, LPARAM lp, VARIANT_BOOL * bHandled))                             \
  M(METHOD, 11, DoIdle, (VARIANT_BOOL * bContinue))                                                               \
  M(METHOD, 12, GetIApc, (IUnknown * *pIApc))                                                                     \
  M(METHOD, 13, SetMainWindow, (LONG_PTR hMainWindow))
YREL_DUAL_INTERFACE(IYrelRoot, IDispatch, IYRELROOT_MEMBERS, 0xA31180E9, 0x5243, 0x415D, 0xB3, 0x4B, 0xAE, 0x4F, 0xF8,
                    0x34, 0xFD, 0xA9);

// The dye spectra of the current track's channels for the spectra display:
// dyes by index, each spectrum as points of two doubles (wavelength in
// nanometres, intensity) in the order the dye database delivers them; the
// caller's array holds `capacity` points.
#define IDYESPECTRASOURCE_MEMBERS(M)                                            \
  M(METHOD, 1, GetCount, (LONG * count))                                        \
  M(METHOD, 2, GetPointCount, (LONG index, LONG * count))                       \
  M(METHOD, 3, GetSpectrum, (LONG index, DOUBLE * points, ULONG capacity))      \
  M(METHOD, 4, GetColor, (LONG index, LONG * color))
YREL_DUAL_INTERFACE(IDyeSpectraSource, IDispatch, IDYESPECTRASOURCE_MEMBERS, 0x02C6B655, 0x959F, 0x49BE, 0x80, 0x9C,
                    0x08, 0xEA, 0x51, 0x1C, 0x01, 0x81);
