/*
 * Keeps a top-level frame usable under a host program's message loop. Window creation names the
 * host's main window as parent, keystrokes are dispatched in the pre-translate step, and a mouse
 * press over the disabled frame activates another window instead. Activation messages go to the
 * application object when there is one, and destruction is announced by a command before the base
 * class acts.
 */
#include "dataserver/display/VbFrameWindow.h"

#include "dataserver/display/FrameCommands.h"
#include "dataserver/foundation/DarvoApp.h"

IMPLEMENT_DYNCREATE(CVbFrameWindow, CFrameWnd)

BEGIN_MESSAGE_MAP(CVbFrameWindow, CFrameWnd)
  ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
  ON_MESSAGE(WM_ACTIVATE, OnActivateMessage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CVbFrameWindow::~CVbFrameWindow() = default;

BOOL CVbFrameWindow::PreCreateWindow(CREATESTRUCTA& cs) {
  if (CDarvoApp* app = CDarvoApp::Current())
    if (HWND host = app->GetHostMainWindow()) cs.hwndParent = host;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CVbFrameWindow::PreTranslateMessage(MSG* msg) {
  if (CFrameWnd::PreTranslateMessage(msg)) return TRUE;
  // Key-down to the last keyboard message.
  if (msg->message < 0x100 || msg->message > 0x108) return FALSE;
  ::TranslateMessage(msg);
  ::DispatchMessageA(msg);
  // TRUE marks the key as consumed; the caller would otherwise dispatch it a second time.
  return TRUE;
}

LRESULT CVbFrameWindow::OnSetCursorMessage(WPARAM wParam, LPARAM lParam) {
  // A disabled window gets no button messages, but WM_SETCURSOR still reports the press in the
  // high word of lParam.
  const UINT mouse = HIWORD(lParam);
  if (mouse == WM_LBUTTONDOWN || mouse == WM_LBUTTONDBLCLK || mouse == WM_RBUTTONDOWN) {
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (::IsWindow(m_hWnd) && !::IsWindowEnabled(m_hWnd) && owner && ::IsWindow(owner)) {
      CDarvoApp* app = CDarvoApp::Current();
      HWND target = app ? app->GetActivationTarget() : nullptr;
      if (!target) target = owner;
      ::SetForegroundWindow(target);
      ::SetActiveWindow(target);
    }
  }
  return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

LRESULT CVbFrameWindow::OnActivateMessage(WPARAM wParam, LPARAM lParam) {
  if (CDarvoApp* app = CDarvoApp::Current()) return app->TrackActiveFrame(this, wParam, lParam);
  return DefWindowProc(WM_ACTIVATE, wParam, lParam);
}

void CVbFrameWindow::OnDestroy() {
  // Sent, not posted, so the handler has returned before the base class starts its own teardown.
  SendMessage(WM_COMMAND, m_destroyCommand, 0);
  CFrameWnd::OnDestroy();
}
