/*
 * Ties a view to its document in both directions and hands drag events to m_dragDrop. Focus, mouse
 * activation and any activation change make the linked document current; without a document those
 * steps are skipped.
 */
#include "dataserver/databases/imagedb/DatabaseRecordView.h"

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "platform/win/WinUser.h"

CDatabaseRecordView::~CDatabaseRecordView() {
  if (m_document) m_document->RemoveViewLink(this);
}

// The old link goes before the new one is added, so no former document keeps a pointer to this
// view. Passing null only unlinks.
void CDatabaseRecordView::Attach(CDatabaseDocument* document) {
  if (m_document) m_document->RemoveViewLink(this);
  m_document = document;
  m_pDocument = document;
  if (document) document->AddViewLink(this);
}

DROPEFFECT CDatabaseRecordView::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint) {
  return m_dragDrop.DragEffect(data, keyState);
}

DROPEFFECT CDatabaseRecordView::OnDragOver(COleDataObject* data, DWORD keyState, CPoint) {
  return m_dragDrop.DragEffect(data, keyState);
}

BOOL CDatabaseRecordView::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint) {
  return m_dragDrop.Drop(m_document, data, effect);
}

void CDatabaseRecordView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  if (m_document) m_document->MakeCurrentDatabaseDocument();
  CView::OnActivateView(activate, activated, deactivated);
}

LRESULT CDatabaseRecordView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_MOUSEACTIVATE:
      if (m_document) m_document->MakeCurrentDatabaseDocument();
      break;
    case WM_DESTROY:
      // Revoked before the base class handles the message, while the window handle is still valid.
      m_dragDrop.Revoke();
      break;
  }
  return CView::WindowProc(message, wParam, lParam);
}
