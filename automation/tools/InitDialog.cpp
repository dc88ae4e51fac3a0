/*
 * Shows boot progress by turning host events into bar positions and step texts. The constructor
 * creates the window, whose initialisation registers the object with the event route; WM_DESTROY
 * unregisters it, and PostNcDestroy then reports the end and deletes it. The route and the
 * data-server connection are borrowed, and either may be null.
 */
#include "automation/tools/InitDialog.h"

#include "automation/VobrinResource.h"
#include "automation/core/EventRoute.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/WindowPositions.h"
#include "automation/data/KqvDarvo.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "platform/win/WinUser.h"

CInitDialog::CInitDialog(HWND parent, SHORT bootMode, CEventRoute* route, CKqvDarvo* darvo,
                         std::function<void()> onGone)
    : CKqvNonModalDialog(IDD_INITDIALOG, parent),
      bootMode_(bootMode),
      route_(route),
      darvo_(darvo),
      onGone_(std::move(onGone)) {
  // OnInitDialog runs inside this call, before the constructor returns, so every member it reads
  // must already be set by the initialisers.
  CreateModeless();
}

BOOL CInitDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const CString title = bootMode_ ? KqvLoadString(IDS_BOOT_TITLE_OFFLINE, "OFF LINE Initialization")
                                  : KqvLoadString(IDS_BOOT_TITLE_HARDWARE, "Hardware Initialization");
  ::SetWindowTextA(m_hWnd, title);
  ::SendDlgItemMessageA(m_hWnd, IDC_INIT_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  ::SendDlgItemMessageA(m_hWnd, IDC_INIT_PROGRESS, PBM_SETPOS, 0, 0);
  ::SetDlgItemTextA(m_hWnd, IDC_INIT_TEXT, "");
  RestoreWindowPosition(m_hWnd, "InitDialog");
  // Registers last, when the controls are ready; the result is kept so that only a successful
  // registration is undone.
  if (route_) listening_ = route_->AddEventHandler(this);
  return TRUE;
}

BOOL CInitDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_INIT_CANCEL) {
    // Only requests the cancel; the window stays and goes on showing events.
    if (darvo_) darvo_->RequestBootCancel();
    return TRUE;
  }
  return CKqvNonModalDialog::OnCommand(wParam, lParam);
}

LRESULT CInitDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // Must happen before the object is deleted, or the route would keep a pointer to a dead
    // handler.
    if (listening_ && route_) route_->RemoveEventHandler(this);
    listening_ = false;
    SaveWindowPosition(m_hWnd, "InitDialog");
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

void CInitDialog::OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG*,
                                  const VARIANT* parameter) {
  if (!eventNumber || *eventNumber != kqv7vba::eEventBootProgress || !m_hWnd) return;
  // A double of 42.9 gives position 42; a missing parameter or another variant type gives 0.
  const int position = parameter && parameter->vt == VT_R8 ? static_cast<int>(parameter->dblVal) : 0;
  ::SendDlgItemMessageA(m_hWnd, IDC_INIT_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  ::SetDlgItemTextA(m_hWnd, IDC_INIT_TEXT, objectName ? objectName : "");
}

void CInitDialog::PostNcDestroy() {
  // The callback runs while the object still exists, so the holder can drop its pointer before the
  // delete.
  if (onGone_) onGone_();
  delete this;
}
