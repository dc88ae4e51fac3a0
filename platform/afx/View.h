#pragma once
// A view: a child window of a frame that shows a document, paints through
// OnDraw and prints through the same drawing. Commands it does not handle
// go on to its document.
//
// Ownership: made by its frame from the template's class; it deletes itself
// when its window is destroyed and leaves its document then.
#include "platform/afx/Dc.h"
#include "platform/afx/Document.h"
#include "platform/afx/OleDataObject.h"
#include "platform/afx/PrintInfo.h"
#include "platform/afx/Wnd.h"

class CPreviewView;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }

  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  // The view's child frame became the active one of its MDI client (activate
  // TRUE, with this view in `activated`) or another took its place.
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);

  // Printing: the steps OnFilePrint takes.
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  // Prints the document; the output path may be preset in `preset`. FALSE
  // when cancelled or the file could not be written.
  BOOL PrintDocument(CPrintInfo* preset = nullptr);
  void OnFilePrint() { PrintDocument(); }

  // Print preview: the pages as OnPrepareDC and OnPrint draw them for the
  // printer, shown in a CPreviewView in this view's place (the print
  // information marked m_bPreview). FALSE when the first page cannot be shown.
  BOOL DoPrintPreview(CView* pPrintView = nullptr);
  void OnFilePrintPreview() { DoPrintPreview(this); }
  // Called when the preview's close command runs; the base closes the preview.
  virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);

  // Drops on the view, called by its COleDropTarget with client points; the
  // base accepts nothing.
  virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // (DROPEFFECT)-1 lets OnDrop handle the drop.
  virtual DROPEFFECT OnDropEx(COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList, CPoint point);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

  CDocument* m_pDocument = nullptr;

 protected:
  void OnPaint();
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};
