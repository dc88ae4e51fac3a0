#include "dataserver/foundation/ServerMainFrame.h"

#include <cstdio>

#include "dataserver/foundation/DarvoApp.h"
#include "platform/base/EventObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CServerMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CServerMainFrame, CMDIFrameWnd)
  ON_MESSAGE(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
  ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
  ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
  ON_MESSAGE(kPostedTextMessage, OnPostedTextMessage)
  ON_MESSAGE(kRootNotificationMessage, OnRootNotification)
  ON_MESSAGE(kMessageBoxRequestMessage, OnMessageBoxRequest)
  ON_MESSAGE(kPropertyEventMessage, OnPropertyEvent)
  ON_MESSAGE(WM_NCDESTROY, OnNcDestroy)
END_MESSAGE_MAP()

void CServerMainFrame::FollowHostEnabledState() {
  HWND host = m_app ? m_app->GetHostMainWindow() : nullptr;
  if (!host || !::IsWindow(host) || !::IsWindow(m_hWnd)) return;
  const BOOL hostEnabled = ::IsWindowEnabled(host);
  if (!::IsWindowEnabled(m_hWnd) == !!hostEnabled) ::EnableWindow(m_hWnd, hostEnabled);
}

LRESULT CServerMainFrame::OnWindowPosChanged(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_WINDOWPOSCHANGED, wParam, lParam);
  FollowHostEnabledState();
  return result;
}

LRESULT CServerMainFrame::OnWindowPosChanging(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_WINDOWPOSCHANGING, wParam, lParam);
  FollowHostEnabledState();
  return result;
}

LRESULT CServerMainFrame::OnSysCommand(WPARAM wParam, LPARAM lParam) {
  const UINT command = static_cast<UINT>(wParam & 0xFFF0);
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if ((command == SC_MINIMIZE || command == SC_CLOSE) && owner)
    return ::SendMessageA(owner, WM_SYSCOMMAND, wParam, lParam);
  return DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
}

LRESULT CServerMainFrame::OnPostedTextMessage(WPARAM, LPARAM lParam) {
  // OK only, whatever the message asked for: nobody waits for the answer.
  return OnPostedText(lParam);
}

LRESULT CServerMainFrame::OnRootNotification(WPARAM wParam, LPARAM lParam) {
  if (!m_app) return 0;
  m_app->DeliverRootNotification(reinterpret_cast<void*>(lParam), static_cast<LONG>(wParam));
  return 1;
}

LRESULT CServerMainFrame::OnMessageBoxRequest(WPARAM, LPARAM lParam) {
  auto* request = reinterpret_cast<MessageBoxRequest*>(lParam);
  if (!request) return 0;
  request->result = m_app ? m_app->ShowMessageBoxHere(request->text, request->type) : 0;
  ::SetEvent(request->event);
  return 0;
}

LRESULT CServerMainFrame::OnPropertyEvent(WPARAM wParam, LPARAM lParam) {
  auto* record = reinterpret_cast<PropertyEventRecord*>(wParam);
  if (!m_app) {
    delete record;
    return 0;
  }
  m_app->DeliverPropertyEvent(record, reinterpret_cast<void*>(lParam));
  return 1;
}

LRESULT CServerMainFrame::OnNcDestroy(WPARAM wParam, LPARAM lParam) {
  // What workers posted and the frame will never handle: the heap records
  // are freed and a worker waiting for a box is let go with no answer.
  MSG message;
  while (::PeekMessageA(&message, m_hWnd, kPostedTextMessage, kPropertyEventMessage, PM_REMOVE)) {
    if (message.hwnd != m_hWnd) {
      ::DispatchMessageA(&message);
      continue;
    }
    switch (message.message) {
      case kPostedTextMessage:
        if (auto* text = reinterpret_cast<char*>(message.lParam)) {
          std::fprintf(stderr, "message: %s\n", text);  // kept in the log, as with no frame at all
          delete[] text;
        }
        break;
      case kMessageBoxRequestMessage:
        if (auto* request = reinterpret_cast<MessageBoxRequest*>(message.lParam)) {
          request->result = 0;
          ::SetEvent(request->event);
        }
        break;
      case kPropertyEventMessage:
        delete reinterpret_cast<PropertyEventRecord*>(message.wParam);
        break;
      default:
        break;
    }
  }
  return DefWindowProc(WM_NCDESTROY, wParam, lParam);
}
