#include "dataserver/dialogs/ExtendedDialog.h"

#include <new>

#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/base/Module.h"
#include "platform/base/ProcessId.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CExtendedDialog, CDialog)

namespace {

constexpr long kNoPosition = -30000;
constexpr UINT kTabSelChange16 = 0xFDD9;  // TCN_SELCHANGE as a 16-bit code
constexpr WPARAM kIconSmall = 0, kIconBig = 1;

HWND HostMainWindow() {
  CDarvoApp* app = CDarvoApp::Current();
  HWND host = app ? app->GetHostMainWindow() : nullptr;
  return host && ::IsWindow(host) ? host : nullptr;
}

}  // namespace

CExtendedDialog::CExtendedDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_hostWindow(parent ? parent->m_hWnd : nullptr), m_parent(parent) {
  m_helper.Reset(templateId);
}

HWND CExtendedDialog::GetActiveDialog() { return GetActiveModelessWindow(); }

bool CExtendedDialog::DisableProcessWindows(WindowLists& lists) {
  // Only this process's windows, even when the host's main window belongs to
  // another process: another program's windows are not ours to disable.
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

BOOL CExtendedDialog::PreCreateWindow(CREATESTRUCTA& cs) {
  if (HWND host = HostMainWindow()) cs.hwndParent = host;
  return CDialog::PreCreateWindow(cs);
}

INT_PTR CExtendedDialog::DoModal() {
  if (m_helper.InMemoryTemplate()) {
    m_lpDialogTemplate = m_helper.InMemoryTemplate().get();
    m_lpszTemplateName = nullptr;
  } else {
    m_lpDialogTemplate = nullptr;
    m_lpszTemplateName = MAKEINTRESOURCE(m_helper.GetTemplateId());
  }
  if (!Template()) return -1;
  m_isModeless = FALSE;
  HWND active = ::GetActiveWindow();
  WindowLists lists;
  if (!DisableProcessWindows(lists)) return -1;
  // The dialog is owned by the host's main window when one is known.
  CWnd* given = m_pParentWnd;
  if (HWND host = HostMainWindow()) m_pParentWnd = CWnd::FromHandle(host);
  else m_pParentWnd = m_parent;
  INT_PTR result = CDialog::DoModal();
  m_pParentWnd = given;
  RestoreProcessWindows(lists);
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  return result;
}

BOOL CExtendedDialog::CreateModeless() {
  HWND host = HostMainWindow();
  if (const DialogTemplate* own = m_helper.InMemoryTemplate().get()) {
    m_lpszTemplateName = nullptr;
    if (host && CreateIndirect(own, CWnd::FromHandle(host))) return TRUE;
    if (CreateIndirect(own, m_parent)) return TRUE;
  }
  m_isModeless = TRUE;
  UINT id = m_helper.GetTemplateId();
  m_lpDialogTemplate = nullptr;
  if (host && Create(id, CWnd::FromHandle(host))) return TRUE;
  return Create(id, m_parent);
}

BOOL CExtendedDialog::OnInitDialog() {
  m_helper.TabPages().FillTabControls(this);
  if (m_isModeless) {
    HINSTANCE iconModule = nullptr;
    const UINT iconId = CurrentDialogFrameworkIds(&iconModule).icon;
    HICON icon = ::LoadIconA(iconModule, MAKEINTRESOURCE(iconId));
    ::SendMessageA(m_hWnd, WM_SETICON, kIconBig, reinterpret_cast<LPARAM>(icon));
    ::SendMessageA(m_hWnd, WM_SETICON, kIconSmall, reinterpret_cast<LPARAM>(icon));
  }
  BOOL result = CDialog::OnInitDialog();
  CDialogControlHelper::CenterWindowOnScreen(this);
  return result;
}

BOOL CExtendedDialog::ShowTabPage(int tabId) { return m_helper.TabPages().ShowPage(this, tabId); }

BOOL CExtendedDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (id == IDCLOSE && m_hWnd && ::IsWindow(m_hWnd)) {
    m_helper.SetReportInvalidInput(FALSE);
    DestroyWindow();
    return TRUE;
  }
  if (id == kApplyCommand && code == 0 && !m_helper.ValidateAll(this)) return TRUE;
  if ((static_cast<UINT>(code) & 0xFFFF) == kTabSelChange16) {
    m_helper.TabPages().FocusTabControl(this, static_cast<int>(id));
    ShowTabPage(static_cast<int>(id));
  }
  if (m_helper.OnEditCommand(this, static_cast<int>(id), code)) return TRUE;
  return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CExtendedDialog::OnVScroll(UINT code, UINT position, CWnd* control) {
  if (control)
    m_helper.OnScroll(this, static_cast<int>(code), static_cast<int>(position), control);
  else
    CDialog::WindowProc(WM_VSCROLL, MAKEWPARAM(code, position), 0);
}

void CExtendedDialog::OnHScroll(UINT code, UINT position, CWnd* control) {
  if (control)
    m_helper.OnScroll(this, static_cast<int>(code), static_cast<int>(position), control);
  else
    CDialog::WindowProc(WM_HSCROLL, MAKEWPARAM(code, position), 0);
}

LRESULT CExtendedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      CWnd* control = lParam ? CWnd::FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
      if (message == WM_HSCROLL)
        OnHScroll(LOWORD(wParam), HIWORD(wParam), control);
      else
        OnVScroll(LOWORD(wParam), HIWORD(wParam), control);
      return 0;
    }
    case kMsgNumericEditKey:
      // Shares its number with DM_SETDEFID: only a bound field's keys are ours.
      if (const auto* b = m_helper.FindBinding(static_cast<int>(wParam)); b && b->editId == static_cast<int>(wParam))
        return m_helper.OnEditKey(this, static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU && !(GetStyle() & WS_SYSMENU) &&
          m_helper.TabPages().HandleMnemonic(this, static_cast<char>(lParam)))
        return 0;
      if ((wParam & 0xFFF0) == SC_CLOSE) m_helper.SetReportInvalidInput(FALSE);
      break;
    case WM_MENUCHAR:
      if (LOWORD(wParam) == 0) return 0;
      if (m_helper.TabPages().HandleMnemonic(this, static_cast<char>(LOWORD(wParam)))) return 0x10000;
      break;
    case WM_SETCURSOR: {
      const UINT mouse = HIWORD(lParam);
      if ((mouse == WM_LBUTTONDOWN || mouse == WM_LBUTTONDBLCLK || mouse == WM_RBUTTONDOWN) && !IsWindowEnabled()) {
        // A click on a dialog that another modal run disabled activates the blocking window.
        CDarvoApp* app = CDarvoApp::Current();
        HWND blocking = app ? app->GetWindowToActivate() : nullptr;
        if (!blocking) blocking = HostMainWindow();
        if (blocking) {
          ::SetForegroundWindow(blocking);
          ::SetActiveWindow(blocking);
        }
      }
      break;
    }
    case WM_ACTIVATE:
      TrackModelessActivation(m_hWnd, wParam);
      break;
    case WM_DESTROY:
      ForgetModelessWindow(m_hWnd);
      m_helper.ClearWindowState();
      break;
    case WM_ERASEBKGND:
      if (PaintPanels(reinterpret_cast<HDC>(wParam))) return TRUE;
      break;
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
