/*
 * Drives painting, command routing, printing and print preview of a view through overridable
 * steps. A paint runs OnPrepareDC and OnDraw on a paint DC. PrintDocument takes one CPrintInfo
 * through OnPreparePrinting and OnBeginPrinting, then OnPrepareDC and OnPrint for the pages, and
 * closes with OnEndPrinting; m_bContinuePrinting is the stop signal the steps share with its loop.
 * Preview starts the same way but hands the print information and the printer DC to a CPreviewView
 * that takes the view's place in the frame.
 */
#include "platform/afx/View.h"

#include <algorithm>

#include "platform/afx/CreateContext.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/PreviewView.h"
#include "platform/afx/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/PrintDialogHost.h"
#include "platform/win/UiService.h"
#include "platform/win/qt/GuiApplication.h"
#include "platform/win/gdi/PrintPreview.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_PAINT()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

// WS_CLIPSIBLINGS keeps the view from painting over sibling windows of the same frame that overlap
// it.
BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style |= WS_CLIPSIBLINGS;
  return CWnd::PreCreateWindow(cs);
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

// The first update has no sender and no hint, so an OnUpdate override must accept null and 0 as
// "everything changed".
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

// PrintDocument calls this before StartPage, so clearing the flag ends the job without a blank
// page. With the maximum still 0xFFFF, page 1 passes, page 2 clears the flag and the job holds one
// page. On a paint info is null and nothing happens.
void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  // A job of unknown length prints one page unless the view says more.
  if (info && dc->IsPrinting() && info->GetMaxPage() == 0xFFFF && info->m_nCurPage != 1)
    info->m_bContinuePrinting = FALSE;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

// The view's own handlers win; the document is asked when they decline, and a view without a
// document reports the command as unhandled.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, handlerInfo)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}

DROPEFFECT CView::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CView::OnDragLeave() {}
BOOL CView::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
// The -1 means "not handled here", which is different from DROPEFFECT_NONE, a finished drop
// without effect.
DROPEFFECT CView::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return static_cast<DROPEFFECT>(-1); }

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  // A preview draws for the one printer and asks for no file.
  if (info->m_bPreview || !info->m_strOutput.IsEmpty()) return TRUE;
  HWND owner = GetParentFrame() ? GetParentFrame()->m_hWnd : m_hWnd;
  // Headless, or when a script answers for the user: the UI script names the file.
  if (yrel::platform::IsHeadless() || yrel::platform::UiAnswerScripted()) {
    yrel::platform::UiCall call;
    call.kind = yrel::platform::UiKind::PrintSetup;
    call.owner = owner;
    call.text = m_pDocument ? m_pDocument->GetTitle().str() : "";
    call.caption = "Print";
    yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
    // An empty file name counts as a cancel, since the job would have nowhere to go.
    if (!answer.result || answer.text.empty()) return FALSE;
    info->m_strOutput = answer.text;
    return TRUE;
  }
  // The print dialog: the file, the pages and the copies.
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PD_NOSELECTION;
  dialog.nMinPage = static_cast<WORD>(info->GetMinPage());
  // The dialog's page fields are 16 bits wide, so a larger maximum is held at 0xFFFF instead of
  // wrapping to a small number.
  dialog.nMaxPage = static_cast<WORD>(std::min<UINT>(info->GetMaxPage(), 0xFFFF));
  dialog.nCopies = 1;
  BOOL chosen = PrintDlgA(&dialog);
  if (chosen) {
    info->m_strOutput = yrel::platform::win::PrinterOutput(dialog.hDevNames).c_str();
    // The dialog's range counts when the user chose page numbers; otherwise the range already in
    // info stands.
    if (dialog.Flags & PD_PAGENUMS) info->m_nFromPage = dialog.nFromPage, info->m_nToPage = dialog.nToPage;
    info->m_nCopies = dialog.nCopies ? dialog.nCopies : 1;
    // The settings are copied by value because the dialog's memory is freed below. Without a
    // DEVMODE the lock gives null and m_bHasDevMode stays as it was.
    if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode))) {
      info->m_devMode = *mode;
      info->m_bHasDevMode = TRUE;
      GlobalUnlock(dialog.hDevMode);
    }
    chosen = !info->m_strOutput.IsEmpty();
  }
  // The dialog may leave these handles behind whether or not it was confirmed, so they are freed
  // on both paths, after their contents have been read.
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  return chosen;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

// With a preset the caller's own object is filled in and changed by the steps; without one a local
// serves for this job.
BOOL CView::PrintDocument(CPrintInfo* preset) {
  CPrintInfo own;
  CPrintInfo& info = preset ? *preset : own;
  if (!OnPreparePrinting(&info)) return FALSE;
  CDC dc;
  // No printer DC is created on this path: the CDC merely carries the printing flag, and
  // m_bContinuePrinting still being set at the end is the sign of success.
  if (info.m_bDocObject) {
    // An active document prints itself, all its pages in one call.
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &info);
    OnPrepareDC(&dc, &info);
    OnPrint(&dc, &info);
    OnEndPrinting(&dc, &info);
    if (!info.m_bContinuePrinting) AfxMessageBox("Failed to print the document.", MB_OK | MB_ICONEXCLAMATION);
    return info.m_bContinuePrinting;
  }
  // Leaving here needs no OnEndPrinting, because OnBeginPrinting has not run yet. Past that call
  // every exit has to pair it with OnEndPrinting.
  if (!dc.CreateDC("WINSPOOL", "PDF", nullptr, info.m_bHasDevMode ? &info.m_devMode : nullptr)) return FALSE;
  dc.m_bPrinting = TRUE;
  OnBeginPrinting(&dc, &info);
  CString title = m_pDocument ? m_pDocument->GetTitle() : CString("Document");
  DOCINFOA doc{sizeof(DOCINFOA), title, info.m_strOutput, nullptr, 0};
  if (dc.StartDoc(&doc) <= 0) {
    OnEndPrinting(&dc, &info);
    AfxMessageBox("Failed to print the document.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  bool failed = false;
  // The printer makes no copies: each page is printed as often as asked.
  const UINT copies = std::max<UINT>(info.m_nCopies, 1);
  // Copies are made page by page: pages 2 to 3 with two copies come out as 2, 2, 3, 3. The page
  // limit is read again for each page, so a step that changes it during the job is heeded.
  for (UINT page = info.GetFromPage(); page <= info.GetToPage() && !failed && info.m_bContinuePrinting; ++page) {
    for (UINT copy = 0; copy < copies && !failed; ++copy) {
      info.m_nCurPage = page;
      // The drawing area is set afresh for each copy, before OnPrepareDC, which may shrink it for
      // margins.
      info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
      OnPrepareDC(&dc, &info);
      // This leaves the copy loop; the page loop then ends on the same flag, and the pages
      // finished so far are still completed by EndDoc.
      if (!info.m_bContinuePrinting) break;
      if (dc.StartPage() <= 0) { failed = true; break; }
      // Mapping modes, fonts and clipping that OnPrint selects are undone here, so the next page
      // starts from the same DC state.
      int saved = dc.SaveDC();
      OnPrint(&dc, &info);
      dc.RestoreDC(saved);
      if (dc.EndPage() <= 0) failed = true;
    }
  }
  // After a failed page the job is dropped as a whole; otherwise EndDoc completes it, and its
  // failure counts as a failed print too.
  if (failed) dc.AbortDoc();
  else failed = dc.EndDoc() <= 0;
  OnEndPrinting(&dc, &info);
  if (failed) AfxMessageBox("Failed to print the document.", MB_OK | MB_ICONEXCLAMATION);
  return !failed;
}

// The view to print may differ from the one called; null means this one. The steps up to
// StartPreviewDoc change no window, so their failures simply return.
BOOL CView::DoPrintPreview(CView* pPrintView) {
  CView* printView = pPrintView ? pPrintView : this;
  CFrameWnd* frame = printView->GetParentFrame();
  if (!frame || !printView->m_hWnd) return FALSE;
  auto info = std::make_unique<CPrintInfo>();
  info->m_bPreview = TRUE;
  if (!printView->OnPreparePrinting(info.get())) return FALSE;
  auto dc = std::make_unique<CDC>();
  if (!dc->CreateDC("WINSPOOL", "PDF", nullptr, nullptr)) return FALSE;
  dc->m_bPrinting = TRUE;
  if (yrel::platform::StartPreviewDoc(dc->m_hDC) <= 0) return FALSE;
  printView->OnBeginPrinting(dc.get(), info.get());
  // The preview takes the printed view's pane; the printed view waits hidden.
  CRect rect;
  printView->GetWindowRect(&rect);
  frame->ScreenToClient(&rect);
  // The printed view gives up the first pane's id before the preview is created with it, so the
  // two siblings do not share one. The failure path below gives it back.
  printView->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
  auto* preview = new CPreviewView;
  if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, frame, AFX_IDW_PANE_FIRST, nullptr)) {
    delete preview;
    printView->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    printView->OnEndPrinting(dc.get(), info.get());
    return FALSE;
  }
  printView->ShowWindow(SW_HIDE);
  frame->SetActiveView(preview);
  frame->RecalcLayout();
  // The print information and the DC are moved into the preview here, so they must not be used
  // afterwards, and a failure is wound up through Close instead of by OnEndPrinting above.
  if (!preview->SetPrintView(printView, std::move(info), std::move(dc))) {
    preview->Close();
    return FALSE;
  }
  return TRUE;
}

void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView* pView) {
  if (pView) pView->Close();
}
