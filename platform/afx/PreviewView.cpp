/*
 * Shows a print job on screen by running the printed view's own page steps on a printer device
 * context and keeping each result as a bitmap. SetPrintView comes first; after it PageImage is the
 * one place that renders, and the cache it fills serves drawing, the test for a next page and the
 * state of the commands. The page and zoom handlers change the state and invalidate the window,
 * and OnDraw scales the cached bitmaps into it. Close gives the frame back to the printed view and
 * destroys this object.
 */
#include "platform/afx/PreviewView.h"

#include <algorithm>

#include "platform/afx/CmdUI.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/PrintPreview.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
  ON_WM_ERASEBKGND()
  ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
  ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
  ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
  ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
  ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
  ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
  ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {
constexpr int kMargin = 8;  // window pixels around and between pages
}

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() { FreePages(); }

// Runs from Close and again from the destructor; clearing the map is what keeps the second run
// from deleting the same bitmaps twice.
void CPreviewView::FreePages() {
  for (auto& [page, image] : m_pages)
    if (image) DeleteObject(image);
  m_pages.clear();
}

// The job is kept even when its first page cannot be rendered, so Close can still end it through
// OnEndPrinting and AbortDoc.
BOOL CPreviewView::SetPrintView(CView* printView, std::unique_ptr<CPrintInfo> info, std::unique_ptr<CDC> printerDC) {
  if (!printView || !info || !printerDC) return FALSE;
  m_pPrintView = printView;
  m_pPreviewInfo = std::move(info);
  m_pPrinterDC = std::move(printerDC);
  // GetFromPage falls back to the minimum page when no start was chosen; the maximum also lifts a
  // chosen start that lies below the range.
  m_nCurrentPage = std::max(m_pPreviewInfo->GetFromPage(), m_pPreviewInfo->GetMinPage());
  m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
  if (!PageExists(m_nCurrentPage)) return FALSE;
  Invalidate(TRUE);
  return TRUE;
}

HBITMAP CPreviewView::PageImage(UINT page) {
  auto known = m_pages.find(page);
  // A null entry counts as known too, so a page that failed once is not rendered again on every
  // command update.
  if (known != m_pages.end()) return known->second;
  HBITMAP image = nullptr;
  CPrintInfo* info = m_pPreviewInfo.get();
  CDC* dc = m_pPrinterDC.get();
  if (info && dc && m_pPrintView && page >= info->GetMinPage() && page <= info->GetMaxPage()) {
    // The steps of printing one page, into a page image.
    info->m_nCurPage = page;
    info->m_bContinuePrinting = TRUE;
    info->m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    m_pPrintView->OnPrepareDC(dc, info);
    // OnPrepareDC can clear the flag to say that the document has ended. With an open-ended page
    // range this is how the last page is found.
    if (info->m_bContinuePrinting && dc->StartPage() > 0) {
      const int saved = dc->SaveDC();
      m_pPrintView->OnPrint(dc, info);
      dc->RestoreDC(saved);
      dc->EndPage();
      std::vector<HBITMAP> pages = yrel::platform::TakePreviewPages(dc->m_hDC);
      // Only the newest picture becomes this page's image; the others taken with it are deleted
      // here because nothing else would hold them.
      if (!pages.empty()) image = pages.back(), pages.pop_back();
      for (HBITMAP extra : pages) DeleteObject(extra);
    }
    // The page just rendered may lie ahead of the one shown, so the shared print information goes
    // back to the shown page. The flag is set again because a page past the end has cleared it.
    info->m_nCurPage = m_nCurrentPage;
    info->m_bContinuePrinting = TRUE;
  }
  m_pages[page] = image;
  return image;
}

bool CPreviewView::PageExists(UINT page) { return PageImage(page) != nullptr; }

// m_nPages keeps its value while zoomed in, so zooming back out brings two pages back.
UINT CPreviewView::GetPagesShown() const { return m_nZoomState == ZOOM_OUT ? m_nPages : 1; }

HBITMAP CPreviewView::GetPageImage(UINT n) {
  if (n >= GetPagesShown()) return nullptr;
  return PageImage(m_nCurrentPage + n);
}

// Tests the page after the last one shown, rendering it if needed: with pages 3 and 4 on screen it
// asks for page 5. OnNextPage then moves by one, to pages 4 and 5.
BOOL CPreviewView::CanShowNext() { return PageExists(m_nCurrentPage + GetPagesShown()); }

BOOL CPreviewView::CanShowPrev() const { return m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage(); }

void CPreviewView::OnNextPage() {
  if (!CanShowNext()) return;
  ++m_nCurrentPage;
  m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
  Invalidate(TRUE);
}

void CPreviewView::OnPrevPage() {
  if (!CanShowPrev()) return;
  --m_nCurrentPage;
  m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
  Invalidate(TRUE);
}

void CPreviewView::OnNumPageChange() {
  m_nPages = m_nPages == 1 ? 2 : 1;
  m_nZoomState = ZOOM_OUT;  // two pages are shown whole
  Invalidate(TRUE);
}

void CPreviewView::OnZoomIn() {
  if (m_nZoomState < ZOOM_IN) ++m_nZoomState;
  Invalidate(TRUE);
}

void CPreviewView::OnZoomOut() {
  if (m_nZoomState > ZOOM_OUT) --m_nZoomState;
  Invalidate(TRUE);
}

void CPreviewView::OnPreviewClose() {
  if (!m_pPrintView) {
    Close();
    return;
  }
  m_pPrintView->OnEndPrintPreview(m_pPrinterDC.get(), m_pPreviewInfo.get(), POINT{0, 0}, this);
}

void CPreviewView::OnPreviewPrint() {
  // Copied to a local because Close deletes this object and its members with it.
  CView* printView = m_pPrintView;
  Close();  // this object is gone from here on
  // The print command goes through the view's command routing first, so a handler mapped there
  // wins; OnFilePrint runs only when nothing took it.
  if (printView && !printView->OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr)) printView->OnFilePrint();
}

void CPreviewView::Close() {
  if (m_closed) return;
  // Set before the calls below, so that a nested Close during them returns at once.
  m_closed = true;
  // Fetched while the window still exists; after DestroyWindow only this local may be used, not a
  // member.
  CFrameWnd* frame = GetParentFrame();
  if (m_pPrintView) {
    // The view ends its printing while the device context and print information are still alive,
    // and before the job is aborted.
    m_pPrintView->OnEndPrinting(m_pPrinterDC.get(), m_pPreviewInfo.get());
    m_pPrintView->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    m_pPrintView->ShowWindow(SW_SHOW);
  }
  if (m_pPrinterDC) m_pPrinterDC->AbortDoc();
  FreePages();
  // The printed view has taken the first pane id back, so the preview moves to another one and the
  // two never share it during layout.
  SetDlgCtrlID(AFX_IDW_PANE_SAVE);
  if (frame && m_pPrintView) frame->SetActiveView(m_pPrintView);
  DestroyWindow();  // deletes this
  if (frame) frame->RecalcLayout();
}

void CPreviewView::OnUpdateNextPage(CCmdUI* cmdUI) { cmdUI->Enable(CanShowNext()); }
void CPreviewView::OnUpdatePrevPage(CCmdUI* cmdUI) { cmdUI->Enable(CanShowPrev()); }
void CPreviewView::OnUpdateNumPageChange(CCmdUI* cmdUI) { cmdUI->Enable(m_nZoomState == ZOOM_OUT); }
void CPreviewView::OnUpdateZoomIn(CCmdUI* cmdUI) { cmdUI->Enable(m_nZoomState < ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* cmdUI) { cmdUI->Enable(m_nZoomState > ZOOM_OUT); }

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw covers the whole window

void CPreviewView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Painted before the early returns below: OnEraseBkgnd draws nothing, so without this fill a
  // missing page would leave old pixels in the window.
  HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
  FillRect(dc->m_hDC, &client, background);
  DeleteObject(background);
  const UINT shown = GetPagesShown();
  HBITMAP first = GetPageImage(0);
  if (!first) return;
  BITMAP page{};
  GetObjectA(first, sizeof page, &page);
  if (page.bmWidth <= 0 || page.bmHeight <= 0) return;
  // Window pixels per printer pixel: the whole page(s) fit, twice that, or 1:1.
  const double fitX = double(client.Width() - kMargin * (static_cast<int>(shown) + 1)) / (shown * page.bmWidth);
  const double fitY = double(client.Height() - 2 * kMargin) / page.bmHeight;
  // The floor keeps the scale positive when the window is smaller than its margins. For one page
  // of 1600 x 1200 in a 416 x 316 window both fits are 400/1600 = 300/1200 = 0.25; the middle zoom
  // gives 0.5 and the closest 1.0.
  double scale = std::max(std::min(fitX, fitY), 0.01);
  if (m_nZoomState == ZOOM_MIDDLE) scale *= 2;
  if (m_nZoomState == ZOOM_IN) scale = 1.0;
  const int width = std::max(1, static_cast<int>(page.bmWidth * scale));
  const int height = std::max(1, static_cast<int>(page.bmHeight * scale));
  HDC source = CreateCompatibleDC(dc->m_hDC);
  HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  for (UINT n = 0; n < shown; ++n) {
    HBITMAP image = GetPageImage(n);
    // With two pages chosen and the last page current, the second place stays background.
    if (!image) break;
    const int left = kMargin + static_cast<int>(n) * (width + kMargin), top = kMargin;
    // Offset by 3 pixels and painted before the page, which then covers all but a strip at the
    // right and bottom.
    RECT drop{left + 3, top + 3, left + width + 3, top + height + 3};
    FillRect(dc->m_hDC, &drop, shadow);
    HGDIOBJ old = SelectObject(source, image);
    SetStretchBltMode(dc->m_hDC, COLORONCOLOR);
    StretchBlt(dc->m_hDC, left, top, width, height, source, 0, 0, page.bmWidth, page.bmHeight, SRCCOPY);
    // The cached bitmap must leave the memory context before that context is deleted, and before
    // the bitmap itself can be deleted or selected elsewhere.
    SelectObject(source, old);
    RECT frame{left - 1, top - 1, left + width + 1, top + height + 1};
    FrameRect(dc->m_hDC, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  DeleteObject(shadow);
  DeleteDC(source);
}
