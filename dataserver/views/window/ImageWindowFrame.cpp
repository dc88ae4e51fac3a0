/*
 * Connects an image window's frame to its document for as long as the window lives. OnCreateClient
 * finds the document and attaches its view manager, and OnDestroy undoes this in a fixed order.
 * Between the two, m_document tells the other handlers whether there is anything to work on;
 * ticks, moves and close commands are passed on to the views or the profile.
 */
#include "dataserver/views/window/ImageWindowFrame.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/ImageWindowViewClasses.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/View.h"
#include "platform/win/WinUser.h"

BOOL CImageWindowFrame::OnCreateClient(CCreateContext* context) {
  auto* document = context ? dynamic_cast<CRecordingDocument*>(context->m_pCurrentDoc) : nullptr;
  if (!document) return FALSE;
  m_document = document;
  m_timer = ::SetTimer(m_frame.m_hWnd, kTickTimer, kTickMs, nullptr);
  CRecordingViewManager& manager = document->ViewManager();
  int mode = ModeOfViewClass(context->m_pNewViewClass);
  // A mode left by CImageWindowManager::CreateImageWindow wins over the one derived from the view
  // class; zero means that none is pending.
  if (auto* part = dynamic_cast<CImageWindowManager*>(manager.GetWindowPart()))
    if (const int pending = part->TakePendingMode()) mode = pending;
  if (manager.Attach(&m_frame, mode)) return TRUE;
  // Cleared again so that the handlers which test it do nothing for a frame that never attached.
  // The timer runs on until OnDestroy.
  m_document = nullptr;
  return FALSE;
}

void CImageWindowFrame::OnTimer(UINT_PTR id) {
  if (!m_document) return;
  CWnd* target = nullptr;
  if (auto* handle = dynamic_cast<CWindowModeView*>(m_document->ViewManager().GetCurrentView()))
    target = handle->GetView();
  if (!target) target = m_frame.GetActiveView();
  if (target && target->m_hWnd) ::PostMessageA(target->m_hWnd, WM_TIMER, id, 0);
}

void CImageWindowFrame::OnMoving(const RECT* rect) {
  if (!rect) return;
  // The centre is stored, not the corner: edges at 100 and 900 give 500.
  // CImageWindowManager::PlaceFrame reads it for the first open window.
  WriteProfileLong("FirstRecordingDocument", "WindowCenterX", (rect->left + rect->right) / 2);
  WriteProfileLong("FirstRecordingDocument", "WindowCenterY", (rect->top + rect->bottom) / 2);
}

void CImageWindowFrame::OnSysCommand(UINT command) {
  // The system uses the low four bits of the command itself, so they are masked off before the
  // comparison: 0xF063 still counts as SC_CLOSE (0xF060).
  if ((command & 0xFFF0) != SC_CLOSE || !m_document) return;
  CRecordingViewManager& manager = m_document->ViewManager();
  for (int mode = 0; mode < kViewModeCount; ++mode)
    if (auto* handle = dynamic_cast<CWindowModeView*>(manager.GetView(mode)))
      if (CRecordingView* view = handle->GetView()) view->ReleaseModeResources();
}

void CImageWindowFrame::OnDestroy() {
  if (m_timer) ::KillTimer(m_frame.m_hWnd, m_timer);
  m_timer = 0;
  CRecordingDocument* document = m_document;
  // Cleared before the views go, so that a message arriving during the detach finds no document.
  m_document = nullptr;
  if (!document) return;
  // Running scans go to the session: nothing is left to show their progress.
  document->HandOverScanJobs();
  // The views go first; a document that ends with its last view ends after.
  const BOOL autoDelete = document->SetAutoDelete(FALSE);
  document->ViewManager().Detach();
  // With automatic deletion off, losing the last view did not end the document inside Detach. The
  // setting is put back and the document closed here, if no view is left.
  document->SetAutoDelete(autoDelete);
  if (autoDelete && !document->GetFirstViewPosition()) document->OnCloseDocument();
}

void CImageWindowFrame::BeforeBase(UINT message, WPARAM wParam, UINT activation) {
  if (message == WM_SYSCOMMAND) OnSysCommand(static_cast<UINT>(wParam));
  if (message == WM_DESTROY) OnDestroy();
  // The tool windows follow the frame's activation.
  if (message == WM_NCACTIVATE || message == activation) ::PostMessageA(m_frame.m_hWnd, WM_COMMAND, 1003, 0);
}

void CImageWindowFrame::NotifyActivated() {
  if (m_document) m_document->NotifyActivated();
}

void CImageWindowFrame::AppendPaletteCaption() {
  auto* part = m_document ? dynamic_cast<CImageWindowManager*>(m_document->ViewManager().GetWindowPart()) : nullptr;
  CSafeString caption;
  if (!part || !m_frame.m_hWnd || !part->GetPaletteCaption(caption)) return;
  CString title;
  // The caption is added to whatever the title is now, so a second call without a fresh title
  // would add it twice.
  m_frame.GetWindowText(title);
  m_frame.SetWindowText(title + static_cast<const char*>(caption));
}
