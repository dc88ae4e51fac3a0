#pragma once
// The clipboard: standard and registered formats, held by the process; on a
// desktop its bitmap and text reach the desktop's clipboard as it is closed,
// so other programs can paste them.
// Data given with SetClipboardData belongs to the clipboard from then on;
// GetClipboardData hands out the clipboard's handle, which the caller must
// not free.
//
// Threads: one opener at a time (OpenClipboard fails while another window
// holds it); the store is guarded inside.
#include "platform/base/WinTypes.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR name, int maxCount);
HWND GetClipboardOwner();

// The clipboard viewer chain: the first viewer hears WM_DRAWCLIPBOARD when a
// changed clipboard is closed (and when it joins), and passes it on to the
// viewer SetClipboardViewer returned to it; WM_CHANGECBCHAIN tells the chain
// that a viewer leaves, naming its successor.
HWND SetClipboardViewer(HWND newViewer);
BOOL ChangeClipboardChain(HWND remove, HWND next);
HWND GetClipboardViewer();
#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA
