#include "platform/afx/DialogBar.h"

#include "platform/afx/Dialog.h"
#include "platform/afx/FrameWnd.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
  return Create(parent, MAKEINTRESOURCE(templateId), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id) {
  const DialogTemplate* found = yrel::platform::FindDialogResource(AfxGetResourceHandle(), templateName);
  if (!found || !parent) return FALSE;
  DialogTemplate bar = *found;
  bar.style = (bar.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME)) | WS_CHILD |
              (style & WS_VISIBLE ? WS_VISIBLE : 0);
  bar.x = bar.y = 0;
  AfxHookWindowCreate(this);
  HWND hwnd = ::CreateDialogIndirectParamA(nullptr, &bar, parent->m_hWnd, AfxDlgProc, 0);
  AfxTakeCreatingWindow();
  if (!hwnd) return FALSE;
  ::SetWindowLongPtrA(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
  m_dwStyle = style & ~WS_VISIBLE;
  RECT r;
  GetWindowRect(&r);
  m_sizeDefault = CSize(r.right - r.left, r.bottom - r.top);
  if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, parent)) {
    frame->AddControlBar(this);
    frame->RecalcLayout();
  }
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  // Stretched along its edge: the frame's width (or height).
  if (!stretch || !m_pDockSite) return m_sizeDefault;
  RECT client;
  m_pDockSite->GetClientRect(&client);
  return horizontal ? CSize(client.right, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, client.bottom);
}
