/*
 * Shows a camera view alone in a modal window sized to its picture. Start-up attaches the view
 * control and fits the window to the image; afterwards the view's own events resize the window,
 * close it or bring up a failure text.
 */
#include "fcs/methodui/dialogs/CameraZoomDialog.h"

#include "interfaces/controls/OutsideControls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

BEGIN_EVENTSINK_MAP(CCameraZoomDlg, CDialog)
  ON_EVENT(CCameraZoomDlg, 1247, outside::kCameraResize, OnViewResize, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
  ON_EVENT(CCameraZoomDlg, 1247, outside::kCameraClose, OnViewClose, VTS_NONE)
  ON_EVENT(CCameraZoomDlg, 1247, outside::kCameraFailure, OnViewFailure, VTS_NONE)
END_EVENTSINK_MAP()

CCameraZoomDlg::CCameraZoomDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CCameraZoomDlg::~CCameraZoomDlg() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  // The view was attached, not created here, so the wrapper lets go of its handle before its own
  // destructor runs.
  if (m_view.m_hWnd) m_view.Detach();
}

BOOL CCameraZoomDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND view = ::GetDlgItem(m_hWnd, kView);
  if (!view) return TRUE;
  m_view.Attach(view);
  LONG width = 0, height = 0;
  FcsCall([&] { m_view.GetImageSize(width, height); });
  // A 640 x 480 picture with a 3 pixel frame and a 19 pixel caption gives a window of 646 x 505.
  const int frame = GetSystemMetrics(SM_CYDLGFRAME);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  ::MoveWindow(m_hWnd, window.left, window.top, width + 2 * frame, height + GetSystemMetrics(SM_CYCAPTION) + 2 * frame,
               TRUE);
  ::MoveWindow(view, 0, 0, width, height, TRUE);
  return TRUE;
}

void CCameraZoomDlg::OnViewResize(LONG, LONG, LONG right, LONG bottom) {
  RECT window{}, client{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetClientRect(m_hWnd, &client);
  POINT clientRight{client.right, 0};
  ::ClientToScreen(m_hWnd, &clientRight);
  // The side border is measured from the live window and reused for the bottom edge: a window
  // ending at 503 whose client area ends at 500 has a border of 3.
  const LONG border = window.right - clientRight.x;
  POINT corner{right, bottom};
  ::ClientToScreen(m_hWnd, &corner);
  ::MoveWindow(m_hWnd, window.left, window.top, corner.x + border - window.left, corner.y + border - window.top, TRUE);
}

void CCameraZoomDlg::OnViewFailure() {
  const CString reason = CCamera::TakeFailureText();
  if (!reason.IsEmpty()) ::MessageBoxA(m_hWnd, reason, nullptr, MB_OK);
}
