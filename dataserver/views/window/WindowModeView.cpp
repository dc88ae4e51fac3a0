#include "dataserver/views/window/WindowModeView.h"

#include "dataserver/views/window/FullScreenImageWindow.h"

#include "dataserver/views/base/RecordingView.h"
#include "platform/win/WinUser.h"

namespace {
constexpr UINT kUpdateToolWindows = 1003;
}  // namespace

CWindowModeView::CWindowModeView(CRecordingDocument& document, int viewMode, CRecordingView* view)
    : CRecordingModeView(document, viewMode), m_view(view), m_window(view ? view->m_hWnd : nullptr) {}

CRecordingView* CWindowModeView::GetView() const {
  return m_window && ::IsWindow(m_window) && CWnd::FromHandlePermanent(m_window) == m_view ? m_view : nullptr;
}

CWnd* CWindowModeView::GetViewWindow() const { return GetView(); }

void CWindowModeView::Redraw() {
  if (CRecordingView* view = GetView()) {
    view->Invalidate();
    view->UpdateWindow();
  }
}

HBITMAP CWindowModeView::RenderToBitmap() {
  CRecordingView* view = GetView();
  return view ? view->RenderToBitmap(TRUE) : nullptr;
}

HBITMAP CWindowModeView::RenderImage(int timePoint, int plane) {
  CRecordingView* view = GetView();
  return view ? view->RenderToBitmapAt(timePoint, plane) : nullptr;
}

HBITMAP CWindowModeView::RenderSecond() {
  CRecordingView* view = GetView();
  return view ? view->CreateImageBitmap() : nullptr;
}

HBITMAP CWindowModeView::RenderSecondAt(int timePoint, int plane) {
  CRecordingView* view = GetView();
  return view ? view->CreateImageBitmapAt(timePoint, plane) : nullptr;
}

BOOL CWindowModeView::OnViewCommand(UINT command) {
  // The view's own handlers only: its routing goes on to the document,
  // which is where the command came from.
  CRecordingView* view = GetView();
  if (!view) return FALSE;
  // The frame's activation changed: its tool windows follow the focus.
  if (command == kUpdateToolWindows)
    if (CImageWindowBars* bars = view->GetBars()) bars->UpdateToolWindowActivation();
  return view->CWnd::OnCmdMsg(command, CN_COMMAND, nullptr, nullptr) || command == kUpdateToolWindows;
}

void CWindowModeView::OnJobProgress(IScanJob*) {
  // The status line reads the document's running job and has the view
  // redraw the lines it reports, or the end once.
  if (CRecordingView* view = GetView()) view->UpdateStatusLine();
}

BOOL CWindowModeView::ShowFullScreen() {
  CRecordingView* view = GetView();
  if (!view || !view->PrepareFullScreen()) return FALSE;
  return CFullScreenImageWindow::Open(view) != nullptr;
}
