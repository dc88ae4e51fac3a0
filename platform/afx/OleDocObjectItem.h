#pragma once
// An embedded object shown as an active document: it fills its container's
// view. When the object is an active document (IOleDocument) it asks the
// item's document site (IOleDocumentSite) to show it, and the item makes
// the object's view in the container's view, sized to its client area;
// other objects are active in place over the whole view. An active document
// prints itself through IPrint to the file the view's print job names.
//
// Ownership: as COleClientItem; the item holds the object's view while it
// is shown. Threads: the window thread.
#include "platform/afx/OleClientItem.h"
#include "platform/afx/PrintInfo.h"
#include "platform/com/DocObject.h"

class COleDocObjectItem : public COleClientItem {
  DECLARE_SERIAL(COleDocObjectItem)
 public:
  explicit COleDocObjectItem(COleDocument* container = nullptr);
  ~COleDocObjectItem() override;

  // The object's view while it is shown (no reference added), or null.
  IOleDocumentView* GetActiveDocumentView() const { return m_pDocumentView; }

  // Printing through the active document of the caller's document that is
  // active in the caller's view: preparing sets the job's pages and marks it
  // printed by the document (m_bDocObject); printing hands it the pages and
  // the file. Without such a document both leave the job to the framework.
  static BOOL OnPreparePrinting(CView* caller, CPrintInfo* info, BOOL printAll = TRUE);
  static void OnPrint(CView* caller, CPrintInfo* info, BOOL printAll = TRUE);

  // The whole client area of the view.
  void OnGetItemPosition(CRect& position) override;
  BOOL SetItemRects(LPCRECT position = nullptr, LPCRECT clip = nullptr) override;
  void OnDeactivate() override;

 protected:
  // The active document item of the caller's document active in its view, or null.
  static COleDocObjectItem* ActiveIn(CView* caller);
  void CloseDocumentView();

  IOleDocumentView* m_pDocumentView = nullptr;  // one reference

  struct XOleDocumentSite : AfxNestedInterface<IOleDocumentSite> {
    using AfxNestedInterface::AfxNestedInterface;
    COleDocObjectItem* Outer() { return static_cast<COleDocObjectItem*>(m_pOuter); }
    STDMETHODIMP ActivateMe(IOleDocumentView* view) override;
  } m_xOleDocumentSite{this};

  DECLARE_INTERFACE_MAP()
};
