#pragma once
// OLE drag and drop and the OLE clipboard over the process's own windows.
//
// A drag runs inside DoDragDrop as a modal loop on the calling (window)
// thread: it takes the mouse and key messages of the thread's queue as the
// pointer's path, asks the drop source at each step whether to go on, and
// talks to the drop target registered for the window under the pointer (or
// the nearest ancestor that has one). Other messages are dispatched as usual.
// On a desktop the loop waits for input; headless it ends, cancelled, when
// the queue runs dry, so a drag driven by a test never blocks: the test
// queues the path first with InjectDrag.
//
// Targets: RegisterDragDrop keeps one reference until RevokeDragDrop.
#include <vector>

#include "platform/com/DataObject.h"
#include "platform/win/WinUser.h"

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
// *effect receives what the target did (DROPEFFECT_NONE when cancelled);
// DRAGDROP_S_DROP or DRAGDROP_S_CANCEL.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// Frees a medium's contents (or releases pUnkForRelease instead) and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);

// The clipboard through a data object. Setting renders every format the
// object offers (global memory, enhanced metafiles) onto the clipboard at
// once and keeps the object as the current one until the clipboard is
// emptied or set again; null empties the clipboard when the current object
// is ours. Getting gives a data object over the clipboard's contents.
HRESULT OleSetClipboard(IDataObject* data);
HRESULT OleGetClipboard(IDataObject** data);
HRESULT OleFlushClipboard();
// S_OK when `data` is the object last set and the clipboard still holds its data.
HRESULT OleIsCurrentClipboard(IDataObject* data);

namespace yrel::platform {

enum class DragFinish { Drop, Cancel };

// Queues the pointer path of the next drag on this thread: a move with the
// left button (and keyFlags, e.g. MK_CONTROL) to each point, given in
// `window`'s client coordinates, then the button's release at the last point
// (Drop) or the Escape key (Cancel).
void InjectDrag(HWND window, const std::vector<POINT>& clientPoints, WPARAM keyFlags = 0,
                DragFinish finish = DragFinish::Drop);

}  // namespace yrel::platform
