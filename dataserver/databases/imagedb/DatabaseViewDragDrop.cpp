/*
 * Carries recordings through OLE drag and drop under one registered clipboard format, and turns
 * editing keys into frame commands. StartDrag takes a memory block from the document and offers it
 * to drop targets. On the receiving side DragEffect picks copy or move, and Drop passes the block
 * to the document's PasteRecords. The flag m_dragging, set while DoDragDrop runs, tells Drop that
 * the drag began in the same object.
 */
#include "dataserver/databases/imagedb/DatabaseViewDragDrop.h"

#include "dataserver/databases/imagedb/DatabaseDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "platform/afx/OleDataSource.h"
#include "platform/afx/Wnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

namespace {

constexpr const char* kFormatName = "KQV770 Database Image";

// GetKeyState sets the high bit while a key is held; the low bit is the toggle state and is masked
// out.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

CDatabaseViewDragDrop::CDatabaseViewDragDrop() : m_format(RegisterClipboardFormatA(kFormatName)) {}

BOOL CDatabaseViewDragDrop::Register(CWnd* view) { return m_format != 0 && view && m_target.Register(view); }

DROPEFFECT CDatabaseViewDragDrop::StartDrag(CDatabaseDocument* document) {
  if (m_format == 0 || document == nullptr) return DROPEFFECT_NONE;
  HGLOBAL block = document->CreateClipboardData();
  if (block == nullptr) return DROPEFFECT_NONE;
  COleDataSource source;
  source.CacheGlobalData(static_cast<CLIPFORMAT>(m_format), block);
  // DoDragDrop returns when the drag has ended, and a drop on the same view reaches Drop from
  // inside that call, so the flag has to be set around it.
  m_dragging = TRUE;
  DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  m_dragging = FALSE;
  return effect;
}

DROPEFFECT CDatabaseViewDragDrop::DragEffect(COleDataObject* data, DWORD keyState) const {
  if (m_format == 0 || data == nullptr || !data->IsDataAvailable(static_cast<CLIPFORMAT>(m_format)))
    return DROPEFFECT_NONE;
  return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL CDatabaseViewDragDrop::Drop(CDatabaseDocument* document, COleDataObject* data, DROPEFFECT effect) {
  if (document == nullptr || data == nullptr || m_format == 0) return FALSE;
  const BOOL move = (effect & DROPEFFECT_MOVE) != 0;
  // A Ctrl drag onto the same view is a copy and still goes through.
  if (m_dragging && move) return FALSE;
  HGLOBAL block = data->GetGlobalData(static_cast<CLIPFORMAT>(m_format));
  if (block == nullptr) return FALSE;
  BOOL done = document->PasteRecords(block, move);
  // The block is freed whether or not the paste worked, so PasteRecords must not keep the handle.
  GlobalFree(block);
  return done;
}

BOOL PostDatabaseCommandKey(HWND view, UINT key) {
  const bool control = Down(VK_CONTROL), shift = Down(VK_SHIFT);
  UINT command = 0;
  // Copy is tested first, so Ctrl+Shift+Insert copies. Key codes of letters are their capitals,
  // with or without Shift.
  if ((key == VK_INSERT && control) || (key == 'C' && control)) command = kCmdDatabaseCopy;
  else if ((key == VK_INSERT && shift) || (key == 'V' && control)) command = kCmdDatabasePaste;
  else if (key == VK_DELETE) command = kCmdDatabaseDelete;
  if (command == 0) return FALSE;
  HWND parent = view ? ::GetParent(view) : nullptr;
  // Posting lets the key handler return before the command runs. Without a parent nothing is
  // posted, but the key still counts as handled.
  if (parent) ::PostMessageA(parent, WM_COMMAND, command, 0);
  return TRUE;
}
