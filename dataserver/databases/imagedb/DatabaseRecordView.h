#pragma once
// CDatabaseRecordView: what the form, gallery and table views of a database
// window share: the document they show and follow (as its view link),
// dragging recordings out and taking dropped ones in, and making their
// document the session's current one when they get the focus or are activated.
// Owner: the frame (views delete themselves with their windows); main thread.
#include "dataserver/databases/imagedb/DatabaseViewDragDrop.h"
#include "dataserver/databases/imagedb/DatabaseViewLink.h"
#include "platform/afx/View.h"

class CDatabaseDocument;

class CDatabaseRecordView : public CView, public IDatabaseViewLink {
 public:
  ~CDatabaseRecordView() override;

  // Links the view to its document (the document does this when it makes the view).
  void Attach(CDatabaseDocument* document);
  CDatabaseDocument* GetDatabaseDocument() const { return m_document; }

  DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  // Activated or deactivated alike, the window's database becomes the session's current one.
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CDatabaseDocument* m_document = nullptr;
  CDatabaseViewDragDrop m_dragDrop;
};
