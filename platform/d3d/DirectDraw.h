#pragma once
// DirectDraw as the render library binds it at run time from "DDRAW.DLL":
// the types of the DirectDraw 7 back-end's two entry points, of the first
// DirectDraw object's creation the video-memory probe calls, and the
// enumeration flags. The library itself is loaded through the platform's
// library table only.
#include "platform/base/WinTypes.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

// guid: null for the primary display device. Returning FALSE ends the
// enumeration.
typedef BOOL(WINAPI* LPDDENUMCALLBACKEXA)(GUID* guid, LPSTR description, LPSTR driverName, LPVOID context,
                                          HMONITOR monitor);
typedef HRESULT(WINAPI* LPDIRECTDRAWCREATEEX)(GUID* guid, LPVOID* directDraw, REFIID iid, IUnknown* outer);
struct IDirectDraw;
// guid: null for the primary display device.
typedef HRESULT(WINAPI* LPDIRECTDRAWCREATE)(GUID* guid, IDirectDraw** directDraw, IUnknown* outer);
typedef HRESULT(WINAPI* LPDIRECTDRAWENUMERATEEXA)(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags);

#define DDENUM_ATTACHEDSECONDARYDEVICES 0x00000001L
#define DDENUM_DETACHEDSECONDARYDEVICES 0x00000002L
#define DDENUM_NONDISPLAYDEVICES 0x00000004L
