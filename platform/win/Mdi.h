#pragma once
// The multiple-document interface: a client window ("MDIClient") inside a
// frame holds child frames, one of them active, and arranges them.
#include "platform/win/WinUser.h"

#define WC_MDICLIENT "MDIClient"
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001

typedef struct tagCLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
} MDICREATESTRUCTA, MDICREATESTRUCT, *LPMDICREATESTRUCTA, *LPMDICREATESTRUCT;

// The default procedures of MDI frames and children.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
#define DefFrameProc DefFrameProcA
#define DefMDIChildProc DefMDIChildProcA
