/*
 * Keeps a modeless tool window in step with its owner window. Creation stores the owner, which
 * placement and posting need later. The three attachment setters store their pointer and then run
 * one shared decision that shows, raises or hides the window. Placement is worked out on plain
 * rectangles and only then applied to the window, and activation changes go back to the owner as
 * posted commands.
 */
#include "dataserver/dialogs/ImageToolDialog.h"

#include <algorithm>

#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CImageToolDialog, CExtendedDialog)

BOOL CImageToolDialog::CreateTool(UINT templateId, CWnd* owner) {
  // A handle whose window is already destroyed does not count, so the tool can be created again
  // after its window is gone.
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  m_owner = owner;
  m_parent = owner;
  m_helper.Reset(templateId);
  m_isModeless = TRUE;
  return CDialog::Create(templateId, owner);
}

BOOL CImageToolDialog::ApplyConditions() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  const bool visible = ::IsWindowVisible(m_hWnd) != FALSE, wanted = ShouldBeVisible();
  // Neither the raise nor the show activates the window: activation would take the focus and post
  // kActivatedCommand to the owner.
  if (visible && wanted) ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (visible != wanted) ::ShowWindow(m_hWnd, wanted ? SW_SHOWNA : SW_HIDE);
  return TRUE;
}

BOOL CImageToolDialog::SetAttachment1(void* value) {
  m_attachment1 = value;
  return ApplyConditions();
}

BOOL CImageToolDialog::SetAttachment2(void* value) {
  m_attachment2 = value;
  return ApplyConditions();
}

BOOL CImageToolDialog::SetAttachment3(void* value) {
  m_attachment3 = value;
  return ApplyConditions();
}

RECT CImageToolDialog::PlaceBeside(const RECT& owner, const RECT& window, const RECT& screen, int verticalOffset) {
  const int width = window.right - window.left, height = window.bottom - window.top;
  // A tie goes to the right. On a screen 0..1000 wide with the owner at 100..600, the right has
  // 400 against 100, so a window 500 wide starts at 600..1100 and dx = -100 brings it to
  // 500..1000.
  const bool right = screen.right - owner.right >= owner.left - screen.left;
  RECT placed = right ? RECT{owner.right, owner.top + verticalOffset, owner.right + width,
                             owner.top + verticalOffset + height}
                      : RECT{owner.left - width, owner.top + verticalOffset, owner.left,
                             owner.top + verticalOffset + height};
  const int dx = placed.right > screen.right ? screen.right - placed.right
                                             : (placed.left < screen.left ? screen.left - placed.left : 0);
  const int dy = placed.bottom > screen.bottom ? screen.bottom - placed.bottom
                                               : (placed.top < screen.top ? screen.top - placed.top : 0);
  OffsetRect(&placed, dx, dy);
  // A window larger than the screen cannot fit both edges, so left and top win and the caption
  // stays in view: 1200 wide on 1000 ends at -200..1000 after the first shift and at 0..1200 after
  // this one.
  if (placed.left < screen.left) OffsetRect(&placed, screen.left - placed.left, 0);
  if (placed.top < screen.top) OffsetRect(&placed, 0, screen.top - placed.top);
  return placed;
}

void CImageToolDialog::PlaceBesideOwner() {
  if (!m_owner || !m_owner->m_hWnd || !m_hWnd) return;
  RECT owner{}, window{};
  ::GetWindowRect(m_owner->m_hWnd, &owner);
  ::GetWindowRect(m_hWnd, &window);
  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  const RECT placed = PlaceBeside(owner, window, screen, m_verticalOffset);
  ::MoveWindow(m_hWnd, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE);
}

void CImageToolDialog::PostToOwner(int code) {
  if (m_owner && m_owner->m_hWnd && ::IsWindow(m_owner->m_hWnd))
    ::PostMessageA(m_owner->m_hWnd, WM_COMMAND, MAKEWPARAM(code, 0), 0);
}

LRESULT CImageToolDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The owner then decides again which of its tool windows stay shown.
  if (message == WM_ACTIVATE) PostToOwner(kActivatedCommand);
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
