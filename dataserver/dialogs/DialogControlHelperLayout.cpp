// CDialogControlHelper: the layout batch and the operations on single
// controls (moving, showing, enabling, texts, checks).
#include <cstring>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "platform/win/WinUser.h"

namespace {

HWND Control(CWnd* owner, int id) {
  return owner && ::IsWindow(owner->m_hWnd) ? ::GetDlgItem(owner->m_hWnd, id) : nullptr;
}

// Size of the dummy position of a deferred show or hide.
constexpr int kDummySize = 10;

}  // namespace

void CDialogControlHelper::BeginControlLayout() {
  EndControlLayout();
  m_deferHandle = ::BeginDeferWindowPos(100);
}

BOOL CDialogControlHelper::EndControlLayout() {
  if (!m_deferHandle) return 0;
  HDWP batch = m_deferHandle;
  m_deferHandle = nullptr;
  return ::EndDeferWindowPos(batch);
}

BOOL CDialogControlHelper::MoveControl(CWnd* owner, int id, const RECT& rect) {
  HWND control = Control(owner, id);
  if (!control) return FALSE;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (m_deferHandle) {
    HDWP next = ::DeferWindowPos(m_deferHandle, control, nullptr, rect.left, rect.top, w, h, SWP_NOZORDER);
    if (next) m_deferHandle = next;
    return next != nullptr;
  }
  return ::MoveWindow(control, rect.left, rect.top, w, h, TRUE);
}

BOOL CDialogControlHelper::OffsetControl(CWnd* owner, int id, int dx, int dy) {
  RECT r;
  if (!GetControlRect(owner, id, &r)) return FALSE;
  ::OffsetRect(&r, dx, dy);
  return MoveControl(owner, id, r);
}

BOOL CDialogControlHelper::ShowControl(HWND control, BOOL show) {
  if (!control || !::IsWindow(control)) return FALSE;
  if (m_deferHandle) {
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    HDWP next = ::DeferWindowPos(m_deferHandle, control, nullptr, 0, 0, kDummySize, kDummySize, flags);
    if (next) m_deferHandle = next;
    return TRUE;
  }
  ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
  return TRUE;
}

BOOL CDialogControlHelper::ShowControl(CWnd* owner, int id, BOOL show) { return ShowControl(Control(owner, id), show); }

BOOL CDialogControlHelper::EnableAndShowControl(CWnd* owner, int id, BOOL flag) {
  HWND control = Control(owner, id);
  if (!control) return FALSE;
  ::EnableWindow(control, flag);
  return ShowControl(control, flag);
}

BOOL CDialogControlHelper::EnableControl(CWnd* owner, int id, BOOL enable) {
  HWND control = Control(owner, id);
  if (!control) return FALSE;
  ::EnableWindow(control, enable);
  return TRUE;
}

BOOL CDialogControlHelper::IsControlEnabled(CWnd* owner, int id) {
  HWND control = Control(owner, id);
  return control && ::IsWindowEnabled(control);
}

BOOL CDialogControlHelper::IsControlVisible(CWnd* owner, int id) {
  HWND control = Control(owner, id);
  return control && (::GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE);
}

BOOL CDialogControlHelper::GetControlRect(CWnd* owner, int id, RECT* out) {
  if (!out) return FALSE;
  *out = RECT{};
  HWND control = Control(owner, id);
  if (!control || !::GetWindowRect(control, out)) return FALSE;
  ::ScreenToClient(owner->m_hWnd, reinterpret_cast<POINT*>(&out->left));
  ::ScreenToClient(owner->m_hWnd, reinterpret_cast<POINT*>(&out->right));
  return TRUE;
}

BOOL CDialogControlHelper::SetControlText(CWnd* owner, int id, const char* text) {
  HWND control = Control(owner, id);
  return control && ::SetWindowTextA(control, text ? text : "");
}

char* CDialogControlHelper::GetControlTextCopy(CWnd* owner, int id) {
  HWND control = Control(owner, id);
  if (!control) return nullptr;
  int length = ::GetWindowTextLengthA(control);
  char* copy = new char[static_cast<size_t>(length) + 1];
  copy[0] = '\0';
  ::GetWindowTextA(control, copy, length + 1);
  return copy;
}

BOOL CDialogControlHelper::GetControlText(CWnd* owner, int id, CSafeString& text) {
  text.Empty();
  char* copy = GetControlTextCopy(owner, id);
  if (!copy) return FALSE;
  BOOL ok = text.Assign(copy);
  delete[] copy;
  return ok;
}

BOOL CDialogControlHelper::SetCheck(CWnd* owner, int id, int state) {
  HWND control = Control(owner, id);
  if (!control) return FALSE;
  ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  return TRUE;
}

int CDialogControlHelper::GetCheck(CWnd* owner, int id) {
  HWND control = Control(owner, id);
  return control ? static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

BOOL CDialogControlHelper::LimitText(CWnd* owner, int id, int count) {
  HWND control = Control(owner, id);
  if (!control) return FALSE;
  ::SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
  return TRUE;
}

int CDialogControlHelper::GetTabSel(CWnd* owner, int id) {
  HWND control = Control(owner, id);
  return control ? static_cast<int>(::SendMessageA(control, TCM_GETCURSEL, 0, 0)) : 0;
}

BOOL CDialogControlHelper::RedrawControl(CWnd* owner, int id, BOOL erase) {
  HWND control = Control(owner, id);
  if (!control) return FALSE;
  UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | (erase ? RDW_ERASE : RDW_NOERASE);
  return ::RedrawWindow(control, nullptr, nullptr, flags);
}

BOOL CDialogControlHelper::SetDlgItemFont(HWND window, int id, HFONT font) {
  HWND control = window ? ::GetDlgItem(window, id) : nullptr;
  if (!control) return FALSE;
  ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
