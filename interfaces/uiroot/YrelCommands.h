/*
 * Describes commands as COM dual interfaces built from row lists: each row hands a kind, a DISPID,
 * a name and a bracketed parameter list to the macro M. A client's query or setter goes to the
 * distributor under the distributor's handle, and from there to the server under the server's own
 * handle; news of a change runs the other way, from FireChanged to OnCommandChanged. The server
 * and distributor lists repeat the shared call rows by hand, so a change to one has to be made in
 * the other.
 */
#pragma once
// Named commands between their servers and clients, and the distributor that
// joins them (the user-interface root's type library): a server registers
// each command by name with its own handle; a client registers by the same
// name and works only through the distributor's handle. Dual interfaces;
// the slot order and the DISPIDs are a contract. Truth values are
// VARIANT_BOOL (true -1); colours are OLE colours.
#include "platform/com/DispatchInterface.h"

// Signed here, so a system colour such as 0x8000000F, with its top bit set, is a negative number:
// test its bits, not its sign. A plain colour such as 0x000000FF, pure red, stays positive.
typedef LONG OLE_COLOR;

// Names the type library, not an interface in it. Registrations and clients bound to the library
// find it by this value, so it has to stay as it is.
DEFINE_GUID(LIBID_FRONTISLib, 0xF611E325, 0x6CC8, 0x4A25, 0x81, 0x7E, 0x6C, 0xB7, 0x32, 0x9E, 0xA7, 0x7E);

// The queries, executions and setters that a server answers and the
// distributor forwards, the handle first.
#define YREL_COMMAND_CALLS(M)                                                            \
  M(METHOD, 1, IsVisible, (LONG lHandle, RETVAL VARIANT_BOOL * pbVisible))               \
  M(METHOD, 2, IsEnabled, (LONG lHandle, RETVAL VARIANT_BOOL * pbEnabled))               \
  M(METHOD, 3, IsChecked, (LONG lHandle, RETVAL VARIANT_BOOL * pbChecked))               \
  M(METHOD, 4, GetMinimum, (LONG lHandle, RETVAL DOUBLE * pdMinimum))                    \
  M(METHOD, 5, GetMaximum, (LONG lHandle, RETVAL DOUBLE * pdMaximum))                    \
  M(METHOD, 6, GetListSize, (LONG lHandle, RETVAL LONG * plSize))                        \
  M(METHOD, 7, GetListString, (LONG lHandle, LONG lIndex, RETVAL BSTR * pString))        \
  M(METHOD, 8, GetListColor, (LONG lHandle, LONG lIndex, RETVAL OLE_COLOR * pColor))     \
  M(METHOD, 9, GetDoubleValue, (LONG lHandle, RETVAL DOUBLE * pdValue))                  \
  M(METHOD, 10, GetLongValue, (LONG lHandle, RETVAL LONG * plValue))                     \
  M(METHOD, 11, GetStringValue, (LONG lHandle, RETVAL BSTR * pString))                   \
  M(METHOD, 12, GetColor, (LONG lHandle, RETVAL OLE_COLOR * pColor))                     \
  M(METHOD, 13, GetListLongValue, (LONG lHandle, LONG lIndex, RETVAL LONG * plValue))    \
  M(METHOD, 14, GetListDoubleValue, (LONG lHandle, LONG lIndex, RETVAL DOUBLE * pdValue)) \
  M(METHOD, 15, GetInterface, (LONG lHandle, RETVAL IUnknown * *ppUnknown))              \
  M(METHOD, 16, ExecuteCommand, (LONG lHandle))                                          \
  M(METHOD, 17, ExecuteListCommand, (LONG lHandle, LONG lIndex))                         \
  M(METHOD, 18, ExecuteListSelection, (LONG lHandle, LONG lIndex))                       \
  M(METHOD, 19, SetDoubleValue, (LONG lHandle, DOUBLE dValue))                           \
  M(METHOD, 20, SetLongValue, (LONG lHandle, LONG lValue))                               \
  M(METHOD, 21, SetStringValue, (LONG lHandle, BSTR String))                             \
  M(METHOD, 22, SetColor, (LONG lHandle, OLE_COLOR Color))

// RequestForServer stands behind the shared calls, which so keep the numbers 1 to 22. Its DISPID
// 23 means FireChanged on the distributor, so a late-bound caller must know which of the two
// objects it holds before it invokes by number.
#define IYRELCOMMANDSERVER_MEMBERS(M) \
  YREL_COMMAND_CALLS(M)               \
  M(METHOD, 23, RequestForServer, (LONG lHandle, BSTR Command))
// The side that answers. The lHandle in a call is the number the server itself passed to
// RegisterCommandServer, not the one that call returned, so one object can register several
// commands and tell them apart by handle.
YREL_DUAL_INTERFACE(IYrelCommandServer, IDispatch, IYRELCOMMANDSERVER_MEMBERS, 0x108E5E67, 0x0AE7, 0x420F, 0x87, 0xA8,
                    0x16, 0x8B, 0xE5, 0xE1, 0x67, 0x25);

// The notifications carry a handle and no value: a client told of a change has to ask the
// distributor again for what it shows. A changed list is announced separately, so a client can
// refill its list just when that is needed.
#define IYRELCOMMANDCLIENT_MEMBERS(M)                                            \
  M(METHOD, 1, SetCommandDistributor, (IDispatch * pDistributor))                \
  M(METHOD, 2, OnCommandChanged, (LONG lHandle))                                 \
  M(METHOD, 3, OnCommandListChanged, (LONG lHandle))
// The distributor arrives as a plain IDispatch, its own interface being declared further down; a
// client that wants the typed calls has to query for IYrelCommandDistributor.
YREL_DUAL_INTERFACE(IYrelCommandClient, IDispatch, IYRELCOMMANDCLIENT_MEMBERS, 0xBC6041DC, 0x7839, 0x4070, 0xBC, 0x33,
                    0x8D, 0xB7, 0xCB, 0x96, 0xCA, 0x74);

// The registration calls come first; then the same calls as a server's in
// the same order, then the notifications and GetInterface.
#define IYRELCOMMANDDISTRIBUTOR_MEMBERS(M)                                                                      \
  M(METHOD, 101, RegisterCommandServer,                                                                       \
    (BSTR Command, IYrelCommandServer * pHandler, LONG lHandle, RETVAL LONG * plHandle))                       \
  M(METHOD, 102, UnregisterCommandServer, (LONG lHandle))                                                      \
  M(METHOD, 103, RegisterCommandClient, (BSTR Command, IYrelCommandClient * pClient, RETVAL LONG * plHandle))   \
  M(METHOD, 104, UnregisterCommandClient, (LONG lHandle, IYrelCommandClient * pClient))                        \
  YREL_DISTRIBUTOR_CALLS_(M)                                                                                   \
  M(METHOD, 23, FireChanged, (LONG lHandle))                                                                   \
  M(METHOD, 24, FireListChanged, (LONG lHandle))                                                               \
  M(METHOD, 15, GetInterface, (LONG lHandle, RETVAL IUnknown * *ppUnknown))
// The server's calls without GetInterface, which the distributor has last.
#define YREL_DISTRIBUTOR_CALLS_(M)                                                       \
  M(METHOD, 1, IsVisible, (LONG lHandle, RETVAL VARIANT_BOOL * pbVisible))               \
  M(METHOD, 2, IsEnabled, (LONG lHandle, RETVAL VARIANT_BOOL * pbEnabled))               \
  M(METHOD, 3, IsChecked, (LONG lHandle, RETVAL VARIANT_BOOL * pbChecked))               \
  M(METHOD, 4, GetMinimum, (LONG lHandle, RETVAL DOUBLE * pdMinimum))                    \
  M(METHOD, 5, GetMaximum, (LONG lHandle, RETVAL DOUBLE * pdMaximum))                    \
  M(METHOD, 6, GetListSize, (LONG lHandle, RETVAL LONG * plSize))                        \
  M(METHOD, 7, GetListString, (LONG lHandle, LONG lIndex, RETVAL BSTR * pString))        \
  M(METHOD, 8, GetListColor, (LONG lHandle, LONG lIndex, RETVAL OLE_COLOR * pColor))     \
  M(METHOD, 9, GetDoubleValue, (LONG lHandle, RETVAL DOUBLE * pdValue))                  \
  M(METHOD, 10, GetLongValue, (LONG lHandle, RETVAL LONG * plValue))                     \
  M(METHOD, 11, GetStringValue, (LONG lHandle, RETVAL BSTR * pString))                   \
  M(METHOD, 12, GetColor, (LONG lHandle, RETVAL OLE_COLOR * pColor))                     \
  M(METHOD, 13, GetListLongValue, (LONG lHandle, LONG lIndex, RETVAL LONG * plValue))    \
  M(METHOD, 14, GetListDoubleValue, (LONG lHandle, LONG lIndex, RETVAL DOUBLE * pdValue)) \
  M(METHOD, 16, ExecuteCommand, (LONG lHandle))                                          \
  M(METHOD, 17, ExecuteListCommand, (LONG lHandle, LONG lIndex))                         \
  M(METHOD, 18, ExecuteListSelection, (LONG lHandle, LONG lIndex))                       \
  M(METHOD, 19, SetDoubleValue, (LONG lHandle, DOUBLE dValue))                           \
  M(METHOD, 20, SetLongValue, (LONG lHandle, LONG lValue))                               \
  M(METHOD, 21, SetStringValue, (LONG lHandle, BSTR String))                             \
  M(METHOD, 22, SetColor, (LONG lHandle, OLE_COLOR Color))
// YREL_DISTRIBUTOR_CALLS_ may be defined after the list that names it, since the lists expand
// here, but it has to stand above this line. So do the server and client interfaces, whose
// pointers the registration calls take. The shared calls have the server's DISPIDs but not its
// slots: behind the seven methods of IUnknown and IDispatch, IsVisible is slot 7 on a server and
// slot 11 here, after four registration calls. GetInterface keeps number 15 but moves from slot 21
// to slot 34.
YREL_DUAL_INTERFACE(IYrelCommandDistributor, IDispatch, IYRELCOMMANDDISTRIBUTOR_MEMBERS, 0x75041CAC, 0xA54A, 0x4B62,
                    0x9B, 0x7C, 0x98, 0x5F, 0x49, 0x4D, 0x40, 0x68);
