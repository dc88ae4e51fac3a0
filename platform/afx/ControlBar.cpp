#include "platform/afx/ControlBar.h"

#include "platform/afx/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return m_sizeDefault; }

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
  return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  UpdateDialogControls(target, disableIfNoHandler);
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM) {
  // A bar with an owner works for it (a server's bar in its container's frame).
  if (m_hWndOwner) {
    CWnd* owner = GetOwner();
    return owner && owner->OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
  }
  CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
  return frame && frame->OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

BOOL CControlBar::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
  if (!header || !frame) return FALSE;
  AFX_NOTIFY notify{result, header};
  return frame->OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(header->code), &notify, nullptr);
}

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, DWORD defaultAlign) {
  if (!parent) return FALSE;
  m_dwStyle = style & CBRS_ALIGN_ANY ? style & ~WS_VISIBLE : (style & ~WS_VISIBLE) | defaultAlign;
  if (!CreateEx(0, nullptr, nullptr, (style & WS_VISIBLE) | WS_CHILD, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, parent)) {
    frame->AddControlBar(this);
    frame->RecalcLayout();
  }
  return TRUE;
}
