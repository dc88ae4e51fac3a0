#include "platform/afx/Dialog.h"

#include "platform/afx/Exception.h"
#include "platform/afx/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {
HINSTANCE g_resources = nullptr;
}

HINSTANCE AfxGetResourceHandle() { return g_resources; }
void AfxSetResourceHandle(HINSTANCE instance) { g_resources = instance; }

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) {
    // The first message of a framework dialog: attach it to its CDialog.
    wnd = AfxTakeCreatingWindow();
    if (wnd) wnd->SubclassWindow(hwnd);
  }
  if (message == WM_INITDIALOG) {
    auto* dialog = DYNAMIC_DOWNCAST(CDialog, wnd);
    try {
      return dialog ? dialog->OnInitDialog() : TRUE;
    } catch (CException* e) {
      // As in the window procedure: reported, and the dialog goes on
      // without its default focus.
      e->ReportError();
      e->Delete();
      return FALSE;
    }
  }
  return FALSE;
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_pParentWnd(parent), m_nIDHelp(templateId) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

LPCDLGTEMPLATE CDialog::Template() const {
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  return yrel::platform::FindDialogResource(AfxGetResourceHandle(), m_lpszTemplateName);
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE dialog = Template();
  if (!dialog) return -1;
  const HWND owner = CWnd::GetSafeOwner(m_pParentWnd);
  modal_ = true;
  AfxHookWindowCreate(this);
  // The controls are made for the module the template came from: a bitmap
  // static loads its bitmap from there.
  INT_PTR result = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), dialog, owner, AfxDlgProc, 0);
  AfxTakeCreatingWindow();
  modal_ = false;
  if (m_hWnd) Detach();
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_lpszTemplateName = MAKEINTRESOURCE(templateId);
  m_nIDHelp = templateId;
  m_pParentWnd = parent;
  return CreateIndirect(Template(), parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialog, CWnd* parent) {
  if (!dialog) return FALSE;
  m_lpDialogTemplate = dialog;
  m_pParentWnd = parent;
  AfxHookWindowCreate(this);
  HWND hwnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), dialog, parent ? parent->m_hWnd : nullptr, AfxDlgProc, 0);
  AfxTakeCreatingWindow();
  return hwnd != nullptr;
}

void CDialog::EndDialog(int result) {
  if (modal_) ::EndDialog(m_hWnd, result);
  else ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // Keyboard navigation of modeless dialogs.
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) return ::IsDialogMessageA(m_hWnd, msg);
  return FALSE;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}
