#pragma once
// The framework's print preview: a view that takes the place of the printed
// view in its frame and shows one or two pages as the printer would print
// them. Each page is drawn through the printed view's OnPrepareDC and
// OnPrint on a printer device context whose pages are kept as pictures
// (page images), then scaled into the window. Commands: next and previous
// page, one or two pages, zoom in and out, print, close.
//
// Ownership: made by CView::DoPrintPreview as a child of the printed view's
// frame; it owns the print information and the printer device context and
// deletes itself when its window is destroyed (on close). The printed view
// is hidden, not changed, and is the frame's active view again on close.
// Threads: the window thread.
#include <map>
#include <memory>

#include "platform/afx/View.h"

#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306
// The pane id of the printed view while the preview shows in its place.
#define AFX_IDW_PANE_SAVE 0xEA21

class CPreviewView : public CView {
  DECLARE_DYNCREATE(CPreviewView)
 public:
  CPreviewView();
  ~CPreviewView() override;

  // Joins the printed view and its prepared print job; renders the first
  // page(s). FALSE when the first page cannot be drawn.
  BOOL SetPrintView(CView* printView, std::unique_ptr<CPrintInfo> info, std::unique_ptr<CDC> printerDC);

  // Zoom states: the whole page (or both pages) in the window, then twice
  // that, then one window pixel per printer pixel.
  enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };
  UINT GetCurrentPage() const { return m_nCurrentPage; }
  // 1 or 2; always 1 while zoomed in.
  UINT GetPagesShown() const;
  UINT GetZoomState() const { return m_nZoomState; }
  // The picture of the n-th shown page (0 or 1), owned by the preview; null
  // when no such page is shown.
  HBITMAP GetPageImage(UINT n);
  CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo.get(); }
  CView* GetPrintView() const { return m_pPrintView; }
  BOOL CanShowNext();
  BOOL CanShowPrev() const;

  // Command handlers, also the script's entry headless.
  void OnNextPage();
  void OnPrevPage();
  void OnNumPageChange();
  void OnZoomIn();
  void OnZoomOut();
  void OnPreviewPrint();
  void OnPreviewClose();
  // Ends the preview: the printed view's printing end, its place back.
  void Close();

  void OnDraw(CDC* dc) override;

 protected:
  void OnUpdateNextPage(CCmdUI* cmdUI);
  void OnUpdatePrevPage(CCmdUI* cmdUI);
  void OnUpdateNumPageChange(CCmdUI* cmdUI);
  void OnUpdateZoomIn(CCmdUI* cmdUI);
  void OnUpdateZoomOut(CCmdUI* cmdUI);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the printed view has the page; renders it on first need.
  bool PageExists(UINT page);
  HBITMAP PageImage(UINT page);
  void FreePages();

  CView* m_pPrintView = nullptr;
  std::unique_ptr<CPrintInfo> m_pPreviewInfo;
  std::unique_ptr<CDC> m_pPrinterDC;
  std::map<UINT, HBITMAP> m_pages;  // rendered pages; null marks a page the view does not have
  UINT m_nCurrentPage = 1;
  UINT m_nPages = 1;
  UINT m_nZoomState = ZOOM_OUT;
  bool m_closed = false;
};
