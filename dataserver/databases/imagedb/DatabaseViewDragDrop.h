#pragma once
// CDatabaseViewDragDrop: what the form, gallery and table views share for
// dragging recordings out and dropping them in: the registered format
// "KQV770 Database Image" (0 when registration failed: no drag and no
// drop), the view's drop target and the flag of its own running drag.
// Also the command keys all three views send to their frame.
// Embedded in its view; main thread only.
#include "platform/afx/OleDataObject.h"
#include "platform/afx/OleDropTarget.h"

class CDatabaseDocument;
class CWnd;

class CDatabaseViewDragDrop {
 public:
  CDatabaseViewDragDrop();

  UINT GetFormat() const { return m_format; }
  BOOL IsDragging() const { return m_dragging; }
  BOOL Register(CWnd* view);
  void Revoke() { m_target.Revoke(); }
  // Hands the chosen records' drag data to a data source and runs the
  // drag (copy or move); the effect, DROPEFFECT_NONE when nothing was dragged.
  DROPEFFECT StartDrag(CDatabaseDocument* document);
  // Copy with Ctrl held, move otherwise; none without our format.
  DROPEFFECT DragEffect(COleDataObject* data, DWORD keyState) const;
  // Gives the dropped data to the document; a move onto the view that is
  // dragging is refused.
  BOOL Drop(CDatabaseDocument* document, COleDataObject* data, DROPEFFECT effect);

 private:
  UINT m_format = 0;
  BOOL m_dragging = FALSE;
  COleDropTarget m_target;
};

// Ctrl+Insert, Ctrl+C (copy), Shift+Insert, Ctrl+V (paste) and Delete are
// posted to the view's parent frame as commands; TRUE when the key was one.
BOOL PostDatabaseCommandKey(HWND view, UINT key);
