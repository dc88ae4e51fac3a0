#include "fcs/methodui/dialogs/DevelopPage.h"

#include "fcs/methodui/link/FluxpanelModule.h"

#include "platform/win/Controls.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"

BOOL CDialogControlParent::OnEvent(UINT ctrlId, DISPID dispid, DISPPARAMS* params) {
  CFluxpanelResources resources;
  return CDialog::OnEvent(ctrlId, dispid, params);
}

LRESULT CDialogControlParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The page takes Tab and every key itself.
  if (message == WM_GETDLGCODE) return DLGC_WANTTAB | DLGC_WANTALLKEYS;
  CFluxpanelResources resources;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDevelopControlParent::ApplyPage(int) { return TRUE; }

void CDevelopControlParent::OnPageNotify(long, VARIANT*) {}

LRESULT CDevelopControlParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) m_initialised = FALSE;
  return CDialogControlParent::WindowProc(message, wParam, lParam);
}

BOOL PlacePage(CDialogControlParent& page, CWnd& owner, UINT templateId) {
  HWND placeholder = ::GetDlgItem(owner.m_hWnd, static_cast<int>(templateId));
  if (!placeholder) return FALSE;
  RECT r{};
  ::GetWindowRect(placeholder, &r);
  ::MapWindowPoints(nullptr, owner.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  page.m_placingTemplate = templateId;
  const BOOL made = page.Create(templateId, &owner);
  page.m_placingTemplate = 0;
  if (!made || !page.m_hWnd) return FALSE;
  ::SetWindowPos(page.m_hWnd, placeholder, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ::DestroyWindow(placeholder);
  ::SetWindowLongPtrA(page.m_hWnd, GWL_ID, static_cast<LONG_PTR>(templateId));
  page.UpdateData(FALSE);
  page.InitPage();
  return TRUE;
}
