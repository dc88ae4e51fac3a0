#pragma once
// Control hosting: the host window class "AtlAxWin" and the registered
// message "WM_ATLGETCONTROL". A host window holds one control (a reference
// from AtlAxAttachControl until the window goes), answers the message with
// that control (one reference for the caller), keeps its first child window
// at its own size, and passes what its child windows tell it (commands,
// notifications, scrolling, colours, drawing) on to its parent.
//
// Each module that links this layer registers the class once and withdraws
// it when the module unloads; a class already registered by another module
// is used as it stands. Threads: the window's thread.
#include "platform/com/Unknown.h"
#include "platform/win/WinUser.h"

inline constexpr char kAtlHostWindowClass[] = "AtlAxWin";

// Registers the message and the class; FALSE when either cannot be had.
BOOL AtlAxWinInit();
// The identifier of "WM_ATLGETCONTROL".
UINT AtlAxGetControlMessage();
// The host keeps one reference to the control; a control it held before is
// released. container, when given, is set to null: the host has no
// container object of its own.
HRESULT AtlAxAttachControl(IUnknown* control, HWND host, IUnknown** container);
// The hosted control with one reference; E_FAIL when the window hosts none.
HRESULT AtlAxGetControl(HWND host, IUnknown** control);
