/*
 * Creates a bar's window, hands it to the parent frame for layout, and passes on what its controls
 * send. Commands go to the owner if one is set, otherwise to the dock site or, without one, the
 * parent frame; notifications skip the owner. The bar style kept in m_dwStyle decides which edges
 * are drawn after each background erase.
 */
#include "platform/afx/ControlBar.h"

#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar() {
  // m_pDockSite must be null or point to a living frame here.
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
  // Lives on the stack, so handlers may use it only during the call; they answer through `result`.
  AFX_NOTIFY notify{result, header};
  return frame->OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(header->code), &notify, nullptr);
}

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, DWORD defaultAlign) {
  if (!parent) return FALSE;
  // WS_VISIBLE goes to the window and is kept out of the bar style. With WS_VISIBLE |
  // CBRS_BORDER_TOP and the default CBRS_ALIGN_TOP, m_dwStyle becomes 0x2200.
  m_dwStyle = style & CBRS_ALIGN_ANY ? style & ~WS_VISIBLE : (style & ~WS_VISIBLE) | defaultAlign;
  if (!CreateEx(0, nullptr, nullptr, (style & WS_VISIBLE) | WS_CHILD, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  // A parent that is not a frame still gets the bar, but no docking. The bar is added before the
  // layout is recalculated so that the layout can count it.
  if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, parent)) {
    frame->AddControlBar(this);
    frame->RecalcLayout();
  }
  return TRUE;
}

void CControlBar::DrawBorders(HDC dc, RECT& rect) const {
  if (!dc) return;
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const auto line = [dc](int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    const RECT r{left, top, right, bottom};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
  };
  // Lines are placed from this copy while `rect` shrinks, so they run the full side. For
  // 0,0,100,30 with top and bottom borders, shadow falls on rows 0 and 28, highlight on 1 and 29,
  // and `rect` ends as 0,2,100,28.
  const RECT r = rect;
  if (m_dwStyle & CBRS_BORDER_TOP) {
    line(r.left, r.top, r.right, r.top + 1, shadow);
    line(r.left, r.top + 1, r.right, r.top + 2, highlight);
    rect.top += 2;
  }
  if (m_dwStyle & CBRS_BORDER_BOTTOM) {
    line(r.left, r.bottom - 2, r.right, r.bottom - 1, shadow);
    line(r.left, r.bottom - 1, r.right, r.bottom, highlight);
    rect.bottom -= 2;
  }
  if (m_dwStyle & CBRS_BORDER_LEFT) {
    line(r.left, r.top, r.left + 1, r.bottom, shadow);
    line(r.left + 1, r.top, r.left + 2, r.bottom, highlight);
    rect.left += 2;
  }
  if (m_dwStyle & CBRS_BORDER_RIGHT) {
    line(r.right - 2, r.top, r.right - 1, r.bottom, shadow);
    line(r.right - 1, r.top, r.right, r.bottom, highlight);
    rect.right -= 2;
  }
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class erases first; drawn earlier, the borders would be painted over.
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (message == WM_ERASEBKGND && m_hWnd && (m_dwStyle & (CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM))) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    DrawBorders(reinterpret_cast<HDC>(wParam), client);
    return TRUE;
  }
  return result;
}
