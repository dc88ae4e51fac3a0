#pragma once
// Embedded controls of framework windows: a control is created by its class
// identifier, in-place activated inside its parent window (a dialog item
// "{...}" or CWnd::CreateControl) and keeps the control id of its item. Its
// events reach the parent's event sink map; typed calls go to its IDispatch
// through the control's window (CWnd::InvokeHelper).
//
// Owner: each control's site holds the control and ends it (close, release)
// when the control's window is destroyed. Threads: the window thread.
#include "platform/afx/Wnd.h"
#include "platform/com/Dispatch.h"

// Lets dialog templates hold controls by class identifier (once per process).
void AfxEnableControlContainer();

namespace yrel::afx {

// Creates the control `clsid` as a child of `parent` at `place` (client
// pixels) with the item's id, style and text; null when it cannot be made.
HWND CreateEmbeddedControl(REFCLSID clsid, HWND parent, const RECT& place, UINT id, DWORD style, LPCSTR text);
// The embedded control whose window this is: its IUnknown and its IDispatch
// (no reference added); null for any other window.
IUnknown* EmbeddedControlOf(HWND window);
IDispatch* EmbeddedDispatchOf(HWND window);

}  // namespace yrel::afx
