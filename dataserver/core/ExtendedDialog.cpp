#include "dataserver/core/ExtendedDialog.h"

#include <new>

#include "dataserver/core/ProfileSettings.h"
#include "platform/base/ProcessId.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CExtendedDialog, CDialog)

namespace {

constexpr long kNoPosition = -30000;

}  // namespace

CExtendedDialog::CExtendedDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_hostWindow(parent ? parent->m_hWnd : nullptr), m_parent(parent) {
  m_helper.Reset(templateId);
}

bool CExtendedDialog::DisableProcessWindows(WindowLists& lists) {
  // Only this process's windows: a host's other windows are not ours to touch.
  const DWORD self = GetCurrentProcessId();
  try {
    for (HWND w = ::GetWindow(GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      DWORD process = 0;
      ::GetWindowThreadProcessId(w, &process);
      if (process != self || !::IsWindowVisible(w)) continue;
      (::IsWindowEnabled(w) ? lists.enabled : lists.disabled).push_back(w);
    }
  } catch (const std::bad_alloc&) {
    lists.enabled.clear();
    lists.disabled.clear();
    return false;
  }
  for (auto it = lists.enabled.rbegin(); it != lists.enabled.rend(); ++it) ::EnableWindow(*it, FALSE);
  return true;
}

void CExtendedDialog::RestoreProcessWindows(WindowLists& lists) {
  for (HWND w : lists.disabled)
    if (::IsWindow(w) && ::IsWindowEnabled(w)) ::EnableWindow(w, FALSE);
  for (HWND w : lists.enabled)
    if (::IsWindow(w)) ::EnableWindow(w, TRUE);
  lists.enabled.clear();
  lists.disabled.clear();
}

INT_PTR CExtendedDialog::DoModal() {
  m_isModeless = FALSE;
  HWND active = ::GetActiveWindow();
  WindowLists lists;
  if (!DisableProcessWindows(lists)) return -1;
  INT_PTR result = CDialog::DoModal();
  RestoreProcessWindows(lists);
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  return result;
}

BOOL CExtendedDialog::CreateModeless() {
  m_isModeless = TRUE;
  UINT id = m_helper.GetTemplateId();
  if (m_hostWindow && Create(id, CWnd::FromHandle(m_hostWindow))) return TRUE;
  return Create(id, m_parent);
}

BOOL CExtendedDialog::OnInitDialog() {
  BOOL result = CDialog::OnInitDialog();
  RECT area{}, window{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(&window);
  int w = window.right - window.left, h = window.bottom - window.top;
  ::SetWindowPos(m_hWnd, nullptr, (area.left + area.right - w) / 2, (area.top + area.bottom - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return result;
}

BOOL CExtendedDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (id == IDCLOSE && m_hWnd && ::IsWindow(m_hWnd)) {
    m_helper.SetReportInvalidInput(FALSE);
    DestroyWindow();
    return TRUE;
  }
  if (id == kApplyCommand && code == 0 && !m_helper.ValidateAll(this)) return TRUE;
  if (m_helper.OnEditCommand(this, static_cast<int>(id), code)) return TRUE;
  return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CExtendedDialog::OnVScroll(UINT code, UINT position, CWnd* control) {
  if (control) m_helper.OnScroll(this, static_cast<int>(code), static_cast<int>(position), control);
}

void CExtendedDialog::OnHScroll(UINT code, UINT position, CWnd* control) {
  if (control) m_helper.OnScroll(this, static_cast<int>(code), static_cast<int>(position), control);
}

LRESULT CExtendedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      CWnd* control = lParam ? CWnd::FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
      if (control && m_helper.FindBinding(control->GetDlgCtrlID())) {
        if (message == WM_HSCROLL)
          OnHScroll(LOWORD(wParam), HIWORD(wParam), control);
        else
          OnVScroll(LOWORD(wParam), HIWORD(wParam), control);
        return 0;
      }
      break;
    }
    case kMsgNumericEditKey:
      // Shares its number with DM_SETDEFID: only a bound field's keys are ours.
      if (const auto* b = m_helper.FindBinding(static_cast<int>(wParam)); b && b->editId == static_cast<int>(wParam))
        return m_helper.OnEditKey(this, static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) m_helper.SetReportInvalidInput(FALSE);
      break;
    case WM_DESTROY: {
      UINT templateId = m_helper.GetTemplateId();  // kept for the next run
      m_helper.Clear();
      m_helper.Reset(templateId);
      break;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CExtendedDialog::RestoreWindowPosition(const char* section) {
  char title[256] = {};
  if (!section) {
    if (::GetWindowTextA(m_hWnd, title, sizeof title) <= 0) return FALSE;
    section = title;
  }
  if (!*section) return FALSE;
  long x = GetProfileLong(section, "WindowCenterX", kNoPosition, -100000, 100000);
  long y = GetProfileLong(section, "WindowCenterY", kNoPosition, -100000, 100000);
  if (x < -9999 || y < -9999) return FALSE;
  RECT r{};
  GetWindowRect(&r);
  int w = r.right - r.left, h = r.bottom - r.top;
  r.left = x - w / 2;
  r.top = y - h / 2;
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  if (r.left + w > desktop.right) r.left = desktop.right - w;
  if (r.left < desktop.left) r.left = desktop.left;
  if (r.top + h > desktop.bottom) r.top = desktop.bottom - h;
  if (r.top < desktop.top) r.top = desktop.top;
  MoveWindow(r.left, r.top, w, h, TRUE);
  return TRUE;
}

void CExtendedDialog::SaveWindowPosition(const char* section) {
  char title[256] = {};
  if (!section) {
    if (::GetWindowTextA(m_hWnd, title, sizeof title) <= 0) return;
    section = title;
  }
  if (!*section) return;
  RECT r{};
  if (!::GetWindowRect(m_hWnd, &r)) return;
  WriteProfileLong(section, "WindowCenterX", (r.left + r.right) / 2);
  WriteProfileLong(section, "WindowCenterY", (r.top + r.bottom) / 2);
}
