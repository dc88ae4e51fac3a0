#pragma once
// Accelerator tables: keystrokes (a virtual key with Ctrl, Shift and Alt as
// they must be held) bound to command identifiers. TranslateAccelerator sends
// a matching key-down to the window as WM_COMMAND with notification code 1.
//
// Ownership: a table is its creator's until DestroyAcceleratorTable.
// Threads: any; the table registry is guarded inside.
#include "platform/win/WinUser.h"

#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
#define CreateAcceleratorTable CreateAcceleratorTableA
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to count entries (all when entries is null: answers the count).
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
#define CopyAcceleratorTable CopyAcceleratorTableA
// The module's ACCELERATORS resource as a table; null when it has none
// (ERROR_RESOURCE_NAME_NOT_FOUND) or its script cannot be read or is empty
// (ERROR_INVALID_DATA). The caller destroys it.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
#define LoadAccelerators LoadAcceleratorsA
// True when the key-down message matched an entry and WM_COMMAND was sent.
int TranslateAccelerator(HWND window, HACCEL table, LPMSG message);
