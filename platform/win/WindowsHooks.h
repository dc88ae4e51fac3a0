#pragma once
// Thread message hooks: WH_GETMESSAGE and WH_MOUSE. A WH_GETMESSAGE
// procedure sees each message that GetMessage or PeekMessage with PM_REMOVE
// takes from the hooking thread's queue (wParam PM_REMOVE, lParam the MSG,
// which it may change, for example into WM_NULL), before the caller
// dispatches it. A WH_MOUSE procedure sees each client-area mouse message so
// taken (wParam the message, lParam a MOUSEHOOKSTRUCT with the point in
// screen coordinates); a non-zero answer discards the message. Peeked
// messages that stay in the queue are not shown to the hooks.
//
// Threads: a hook belongs to the thread it was set for; set and remove it
// on that thread.
#include "platform/win/WinUser.h"

typedef struct HHOOK__* HHOOK;
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_GETMESSAGE 3
#define WH_MOUSE 7
#define HC_ACTION 0

typedef struct tagMOUSEHOOKSTRUCT {
  POINT pt;  // screen coordinates
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT;

// threadId 0 or the caller's GetCurrentThreadId() is the calling thread; only WH_GETMESSAGE and WH_MOUSE on one
// thread of this process are taken. Null with ERROR_INVALID_PARAMETER otherwise.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
#define SetWindowsHookEx SetWindowsHookExA
BOOL UnhookWindowsHookEx(HHOOK hook);
// The next hook of the chain (the one of the same kind set before this one); 0 at its end.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
