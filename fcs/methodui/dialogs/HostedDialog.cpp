#include "fcs/methodui/dialogs/HostedDialog.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "platform/afx/WinApp.h"
#include "platform/base/ProcessId.h"
#include "platform/base/Resources.h"
#include "platform/com/OleDate.h"
#include "platform/win/Controls.h"
#include "platform/win/Resources.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr WPARAM kIconSmall = 0;
constexpr WPARAM kIconBig = 1;
constexpr char kCenterX[] = "WindowCenterX";
constexpr char kCenterY[] = "WindowCenterY";

HWND g_activeDialog = nullptr;

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

}  // namespace

CHostedDialog::CHostedDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_templateId(templateId) {
  m_icon = LoadIconA(nullptr, MAKEINTRESOURCE(IDI_FLUXPANEL));
}

CHostedDialog::~CHostedDialog() {
  if (m_link) m_link->UnregisterWindow(this);
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  if (g_activeDialog && !IsWindow(g_activeDialog)) g_activeDialog = nullptr;
}

void CHostedDialog::AttachLink(CFcsServerLink* link) {
  if (m_link && m_link != link) m_link->UnregisterWindow(this);
  m_link = link;
  if (m_link) m_link->RegisterWindow(this);
}

HWND CHostedDialog::FindHostMainWindow() {
  static const char* const kClasses[] = {"ThunderRT6Main", "ThunderRT5Main", "ThunderRTMain", "ThunderMain"};
  const DWORD self = GetCurrentProcessId();
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (ProcessOf(window) != self) continue;
    char name[100] = {};
    GetClassNameA(window, name, 99);
    for (const char* wanted : kClasses)
      if (std::string(name) == wanted) return window;
  }
  return nullptr;
}

HWND CHostedDialog::ActiveDialog() { return g_activeDialog; }

INT_PTR CHostedDialog::DoModal() {
  if (!m_link) return -1;
  m_modal = TRUE;
  HWND host = FindHostMainWindow();
  m_pParentWnd = host ? CWnd::FromHandle(host) : nullptr;
  HWND active = GetActiveWindow();
  std::vector<HWND> enabled, disabled;
  try {
    const DWORD self = GetCurrentProcessId();
    const DWORD hostProcess = host ? ProcessOf(host) : self;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
      const DWORD process = ProcessOf(window);
      if (process != self && process != hostProcess) continue;
      (::IsWindowEnabled(window) ? enabled : disabled).push_back(window);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (auto it = enabled.rbegin(); it != enabled.rend(); ++it) ::EnableWindow(*it, FALSE);
  INT_PTR result = -1;
  {
    CFluxpanelResources resources;
    result = CDialog::DoModal();
  }
  for (HWND window : disabled)
    if (IsWindow(window) && ::IsWindowEnabled(window)) ::EnableWindow(window, FALSE);
  for (HWND window : enabled)
    if (IsWindow(window)) ::EnableWindow(window, TRUE);
  if (active && IsWindow(active)) SetActiveWindow(active);
  return result;
}

BOOL CHostedDialog::CreateModeless() {
  if (!m_link) return FALSE;
  HWND host = FindHostMainWindow();
  CFluxpanelResources resources;
  return Create(m_templateId, host ? CWnd::FromHandle(host) : nullptr);
}

BOOL CHostedDialog::OnInitDialog() {
  char caption[256] = {};
  ::GetWindowTextA(m_hWnd, caption, sizeof(caption));
  m_positionSection = caption;
  CDialog::OnInitDialog();
  if (m_icon) {
    ::SendMessageA(m_hWnd, WM_SETICON, kIconBig, reinterpret_cast<LPARAM>(m_icon));
    ::SendMessageA(m_hWnd, WM_SETICON, kIconSmall, reinterpret_cast<LPARAM>(m_icon));
  }
  if (m_modal) ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
  if (HBITMAP pattern = LoadBitmapA(nullptr, MAKEINTRESOURCE(IDB_FLUXPANEL_BACKGROUND))) {
    m_background = CreatePatternBrush(pattern);
    DeleteObject(pattern);
  }
  if (!m_positionSection.IsEmpty()) RestorePosition();
  return TRUE;
}

void CHostedDialog::RestorePosition() {
  const LONG x = GetProfileLong(m_positionSection, kCenterX, -30000, -100000, 100000);
  const LONG y = GetProfileLong(m_positionSection, kCenterY, -30000, -100000, 100000);
  if (x < -9999 || y < -9999) return;
  RECT r{};
  if (!::GetWindowRect(m_hWnd, &r)) return;
  const LONG dx = x - (r.left + r.right) / 2, dy = y - (r.top + r.bottom) / 2;
  OffsetRect(&r, dx, dy);
  RECT desktop{};
  ::GetWindowRect(GetDesktopWindow(), &desktop);
  if (r.right > desktop.right) OffsetRect(&r, desktop.right - r.right, 0);
  if (r.left < desktop.left) OffsetRect(&r, desktop.left - r.left, 0);
  if (r.bottom > desktop.bottom) OffsetRect(&r, 0, desktop.bottom - r.bottom);
  if (r.top < desktop.top) OffsetRect(&r, 0, desktop.top - r.top);
  ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CHostedDialog::StorePosition() {
  RECT r{};
  if (m_positionSection.IsEmpty() || !::GetWindowRect(m_hWnd, &r)) return;
  WriteProfileLong(m_positionSection, kCenterX, (r.left + r.right) / 2);
  WriteProfileLong(m_positionSection, kCenterY, (r.top + r.bottom) / 2);
}

BOOL CHostedDialog::OnEvent(UINT ctrlId, DISPID dispid, DISPPARAMS* params) {
  CFluxpanelResources resources;
  return CDialog::OnEvent(ctrlId, dispid, params);
}

LRESULT CHostedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CFluxpanelResources resources;
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (g_activeDialog == m_hWnd) g_activeDialog = nullptr;
      } else {
        g_activeDialog = m_hWnd;
      }
      break;
    case WM_CTLCOLORDLG:
      if (m_background && reinterpret_cast<HWND>(lParam) == m_hWnd) return reinterpret_cast<LRESULT>(m_background);
      break;
    case WM_DESTROY: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      StorePosition();
      if (m_background) DeleteObject(m_background);
      m_background = nullptr;
      if (g_activeDialog == m_hWnd) g_activeDialog = nullptr;
      return result;
    }
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CHostedDialog::OnOK() {
  if (m_modal) return CDialog::OnOK();
  UpdateData(TRUE);  // a failed check does not keep the window
  DestroyWindow();
}

void CHostedDialog::OnCancel() {
  if (m_modal) return CDialog::OnCancel();
  DestroyWindow();
}

BOOL CHostedDialog::ReportInvalidFieldText(CWnd* control, LPCSTR text, BOOL ask) {
  if (control && control->m_hWnd) {
    ::SetFocus(control->m_hWnd);
    ::SendMessageA(control->m_hWnd, EM_SETSEL, 0, -1);
  }
  if (!text) return FALSE;
  return ::MessageBoxA(m_hWnd, text, nullptr, ask ? MB_YESNO : MB_OK) == IDYES;
}

BOOL CHostedDialog::ReportInvalidField(CWnd* control, UINT stringId, BOOL ask) {
  if (!stringId) return ReportInvalidFieldText(control, nullptr, ask);
  CString text;
  text.LoadString(stringId);
  return ReportInvalidFieldText(control, text, ask);
}

BOOL CHostedDialog::NotifyAll(long code, LPCSTR text) {
  if (!m_link) return FALSE;
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = yrel::com::BstrFromUtf8(text ? text : "");
  m_link->Broadcast(code, &name);
  VariantClear(&name);
  return TRUE;
}

BOOL CHostedDialog::GetComboText(int controlId, CString& text, HWND in) const {
  HWND combo = ::GetDlgItem(in ? in : m_hWnd, controlId);
  if (!combo) return FALSE;
  char buffer[512] = {};
  ::GetWindowTextA(combo, buffer, sizeof(buffer));
  text = buffer;
  const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, selected, 0);
    if (length != CB_ERR) {
      std::vector<char> item(static_cast<size_t>(length) + 1, '\0');
      ::SendMessageA(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(item.data()));
      text = item.data();
    }
  }
  return TRUE;
}

void CHostedDialog::FillCombo(HWND in, int controlId, BOOL newEntry, LPCSTR name, BOOL selectNew, bool carriers) {
  HWND combo = ::GetDlgItem(in ? in : m_hWnd, controlId);
  if (!combo) return;
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  if (newEntry) {
    CString entry;
    entry.LoadString(IDS_FLUX_NEW_ENTRY);
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(entry)));
  }
  if (m_link) {
    CKqvProxy<IFcsMethodDatabase>& database = m_link->methodDatabase.driver;
    // The beam paths come from the database one call each: that can take a while.
    std::optional<CWaitCursor> wait;
    if (!carriers) wait.emplace();
    FcsCall([&] {
      for (LONG i = 0; carriers ? database.SampleCarrierMoveIndex(i) : database.BeamPathMoveIndex(i); ++i) {
        const CString item = carriers ? database.SampleCarrierName() : database.BeamPathName();
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(item)));
      }
    });
  }
  // The name as it is written: the combo's own search would also take an
  // item that differs only in case.
  LRESULT index = 0;
  if (!selectNew && name) {
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
      if (length == CB_ERR) continue;
      std::vector<char> item(static_cast<size_t>(length) + 1, '\0');
      ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      if (std::strcmp(item.data(), name) == 0) {
        index = i;
        break;
      }
    }
  }
  ::SendMessageA(combo, CB_SETCURSEL, index, 0);
}

void CHostedDialog::FillCarrierCombo(BOOL newEntry, LPCSTR name) { FillCombo(nullptr, 1004, newEntry, name, FALSE, true); }

void CHostedDialog::FillBeamPathCombo(BOOL newEntry, LPCSTR name, HWND in) {
  FillCombo(in, 1011, newEntry, name, newEntry, false);
}

void CHostedDialog::SetTitleSuffix(LPCSTR name) {
  char caption[512] = {};
  ::GetWindowTextA(m_hWnd, caption, sizeof(caption));
  std::string title = caption;
  const size_t cut = title.find(" - ");
  if (cut != std::string::npos) title.resize(cut);
  if (name && *name) title += std::string(" - ") + name;
  ::SetWindowTextA(m_hWnd, title.c_str());
}

CString CHostedDialog::LoadMessage(UINT stringId, const CString& insert) {
  CString text;
  text.LoadString(stringId);
  const int at = text.Find("%1");
  if (at >= 0) text = text.Left(at) + insert + text.Mid(at + 2);
  return text;
}

CString CHostedDialog::DateText(DATE date) {
  std::string text;
  for (char16_t c : yrel::com::DateToText(date)) text += static_cast<char>(c);  // ASCII only
  return CString(text);
}

LONG CHostedDialog::GetProfileLong(LPCSTR section, LPCSTR entry, LONG defaultValue, LONG minimum, LONG maximum) {
  CWinApp* app = FluxpanelApp();
  if (!app) return defaultValue;
  const CString text = app->GetProfileString(section, entry, "");
  long value = 0;
  if (std::sscanf(text, "%ld", &value) != 1) return defaultValue;
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

BOOL CHostedDialog::WriteProfileLong(LPCSTR section, LPCSTR entry, LONG value) {
  CWinApp* app = FluxpanelApp();
  if (!app) return FALSE;
  char text[51] = {};
  std::snprintf(text, sizeof(text), "%ld", static_cast<long>(value));
  return app->WriteProfileString(section, entry, text);
}
