// The configuration manager's part of the main loop: the deferred actions it
// posts to itself, the dialogs' own filters and accelerators, and the hidden
// application window that gives the program its taskbar entry.
#include "main/configuration/ConfigurationManager.h"
#include "main/configuration/HostedControls.h"
#include "main/dialogs/YrelDialog.h"
#include "platform/base/Module.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr char kAppWindowClass[] = "YrelAppWindow";
constexpr int kFarAway = 30000;
constexpr int kOnScreenLimit = 20000;
constexpr UINT kNcLeftDoubleClick = 0x00A3;  // WM_NCLBUTTONDBLCLK

// The first enabled, visible top-level window of this process other than
// the application window and the one being deactivated.
HWND FirstOtherTopLevel(HWND appWindow, HWND other) {
  DWORD self = GetCurrentProcessId();
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == self && w != appWindow && w != other && IsWindowEnabled(w) && IsWindowVisible(w)) return w;
  }
  return nullptr;
}

LRESULT CALLBACK AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == yrel::platform::win::PeerRaiseMessage()) {
    if (auto* manager = reinterpret_cast<CConfigurationManager*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
      manager->ComeForward();
    return 0;
  }
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    if (HWND target = FirstOtherTopLevel(window, reinterpret_cast<HWND>(lParam))) {
      SetForegroundWindow(target);
      return 0;
    }
  } else if (message == WM_WINDOWPOSCHANGING && lParam) {
    // Off the screen its place in the z-order shows nothing, but raised it
    // would lift the panels it owns over the window the user works in.
    reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOZORDER;
  } else if (message == WM_MOVE) {
    if (static_cast<short>(LOWORD(lParam)) < kOnScreenLimit) MoveWindow(window, kFarAway, kFarAway, 10, 10, TRUE);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

bool RegisterAppWindowClass() {
  WNDCLASSEXA existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(GetModuleHandle(nullptr), kAppWindowClass, &existing)) return true;
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &AppWindowProc;
  windowClass.hInstance = GetModuleHandle(nullptr);
  windowClass.hIcon = LoadIcon(windowClass.hInstance, MAKEINTRESOURCE(kProgramIconId));
  windowClass.lpszClassName = kAppWindowClass;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

bool CConfigurationManager::CreateAppWindow() {
  if (m_appWindow) return true;
  char caption[101] = {};
  if (LoadString(YREL_THIS_MODULE(), kAppCaptionId, caption, sizeof caption) <= 0) return false;
  if (!RegisterAppWindowClass()) return false;
  m_appWindow = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, kAppWindowClass, caption,
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFarAway, kFarAway, 10, 10, GetDesktopWindow(),
                                nullptr, GetModuleHandle(nullptr), nullptr);
  if (!m_appWindow) return false;
  SetWindowLongPtrA(m_appWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return true;
}

void CConfigurationManager::ComeForward() {
  HWND panel = nullptr;
  for (int i = 0; i < GetDialogCount() && !panel; ++i)
    if (GetEntry(i)->kind == Main && GetEntry(i)->dialog) panel = GetEntry(i)->dialog->GetWindow();
  if (!panel || !IsWindow(panel) || !IsWindowVisible(panel)) panel = FirstOtherTopLevel(m_appWindow, nullptr);
  if (!panel) return;
  if (IsIconic(panel)) ShowWindow(panel, SW_RESTORE);
  // A question the panel waits for stays above it and takes the keys.
  HWND front = panel;
  if (!IsWindowEnabled(panel)) {
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (HWND popup = GetLastActivePopup(m_appWindow); popup && popup != m_appWindow && IsWindowEnabled(popup))
      front = popup;
  }
  SetForegroundWindow(front);
}

BOOL CConfigurationManager::PreTranslateMessage(MSG* message) {
  if (!message) return FALSE;
  if (message->message == m_loadConfigMessage || message->message == m_openFileMessage) {
    // Only copies posted here are taken; any other lParam loads nothing.
    const std::unique_ptr<char[]> text = m_posted.Take(message->lParam);
    if (text) {
      CKeepAlive alive(this);
      if (message->message == m_loadConfigMessage) LoadConfigurationByName(text.get());
      else LoadConfigurationFile(text.get());
    }
    return TRUE;
  }
  if (message->message == m_destroyWindowMessage) {
    CKeepAlive alive(this);
    if (message->hwnd && IsWindow(message->hwnd)) DestroyWindow(message->hwnd);
    if (message->lParam) PostConfigurationUnload();
    return TRUE;
  }
  if (!message->hwnd || (GetWindowLong(message->hwnd, GWL_STYLE) & WS_DISABLED)) return FALSE;
  CKeepAlive alive(this);
  const UINT code = message->message;
  VARIANT_BOOL goOn = VARIANT_TRUE;
  VARIANT_BOOL locked = VARIANT_FALSE;
  if (const int index = FindDialogByWindow(message->hwnd); index >= 0) {
    DialogEntry* entry = GetEntry(index);
    CYrelDialog* dialog = entry->dialog;
    if ((code == WM_LBUTTONDOWN || code == WM_NCLBUTTONDOWN) && !(entry->kind == UiEditor && m_editMode))
      SetActiveDialogWindow(dialog->GetWindow());
    // A right click ends the tab-order mode, also where no menu opens.
    if (code == WM_RBUTTONDOWN) m_tabOrder.reset();
    if (code == WM_RBUTTONDOWN && SUCCEEDED(dialog->get_Locked(&locked)) && (!locked || m_developer)) {
      // The editor's context menu over the control under the click.
      POINT point = {static_cast<short>(LOWORD(message->lParam)), static_cast<short>(HIWORD(message->lParam))};
      ClientToScreen(message->hwnd, &point);
      SelectControl(FindHostWindow(message->hwnd));
      ShowContextMenu(dialog->GetWindow(), message->hwnd, point.x, point.y, locked != VARIANT_FALSE, m_developer);
      goOn = VARIANT_FALSE;
      if (FindDialogByWindow(message->hwnd) != index) return FALSE;  // the menu closed or deleted the dialog
      dialog = GetEntry(index)->dialog;
    }
    const bool leftClick =
        code == WM_LBUTTONDOWN || code == WM_LBUTTONDBLCLK || code == WM_NCLBUTTONDOWN || code == kNcLeftDoubleClick;
    if (leftClick && m_tabOrder) {
      // The tab-order mode takes every left click, locked or not, before any
      // selection; one beside the labels ends it.
      POINT point = {static_cast<short>(LOWORD(message->lParam)), static_cast<short>(HIWORD(message->lParam))};
      if (code == WM_LBUTTONDOWN || code == WM_LBUTTONDBLCLK) ClientToScreen(message->hwnd, &point);
      if (!m_tabOrder->ClickAt(point)) m_tabOrder.reset();
      return TRUE;
    }
    const bool lockKnown = leftClick && SUCCEEDED(dialog->get_Locked(&locked));
    if (lockKnown && locked) {
      // Locked: a control whose own container is locked is selected, to be dragged out.
      HWND control = FindHostWindow(message->hwnd);
      if (control && IsInLockedContainer(control)) {
        SelectControl(control);
        goOn = VARIANT_FALSE;
      }
    } else if (lockKnown) {
      // Unlocked: the click selects the control under it, or none; the grips keep the selection.
      if (m_editor && m_editor->IsGripWindow(message->hwnd)) {
        goOn = VARIANT_FALSE;
      } else {
        HWND control = FindHostWindow(message->hwnd);
        SelectControl(control);
        if (control) goOn = VARIANT_FALSE;
      }
    }
  }

  // The selection editor sees every message before the containers.
  if (m_editor) {
    VARIANT_BOOL consumed = VARIANT_FALSE;
    if (SUCCEEDED(m_editor->FilterMessage(message->hwnd, code, message->wParam, message->lParam, &goOn, &consumed))) {
      if (consumed) {
        UpdateSelectionRect();
        return TRUE;
      }
      if (!goOn) return FALSE;
    }
  }

  const int index = FindDialogByWindow(message->hwnd);
  if (index < 0) return FALSE;
  CYrelDialog* dialog = GetEntry(index)->dialog;
  // The dialog's control container filters its messages.
  if (IYrelMultiPageFrame* frame = dialog->GetFrame()) {
    IYrelControlContainer* container = nullptr;
    if (SUCCEEDED(frame->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container)))) {
      VARIANT_BOOL consumed = VARIANT_FALSE;
      if (code == WM_PAINT && m_selectedControl && FindDialogByWindow(m_selectedControl) == index &&
          SUCCEEDED(dialog->get_Locked(&locked)) && !locked) {
        // Painted first, so the editor's marks go over what the control drew.
        TranslateMessage(message);
        DispatchMessage(message);
        container->FilterMessage(message->hwnd, code, message->wParam, message->lParam, &goOn, &consumed);
        container->Release();
        return TRUE;
      }
      const HRESULT hr =
          container->FilterMessage(message->hwnd, code, message->wParam, message->lParam, &goOn, &consumed);
      container->Release();
      if (SUCCEEDED(hr) && consumed) {
        UpdateSelectionRect();
        return TRUE;
      }
    }
  }
  // Keystrokes: the dialog's own shortcuts first, then every other dialog's.
  if (code >= WM_KEYFIRST && code <= 0x108) {
    if (dialog->TranslateAccelerator(message)) return TRUE;
    for (int i = 0; i < GetDialogCount(); ++i)
      if (i != index && IsDialogOpen(i) && GetEntry(i)->dialog->TranslateAccelerator(message)) return TRUE;
  }
  return FALSE;
}

void CConfigurationManager::PumpPendingMessages() {
  // The program's end stays queued for the main loop, as WM_QUIT does.
  static const UINT programQuit = RegisterWindowMessage("YREL_QUIT");
  MSG message = {};
  while (PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT &&
         message.message != programQuit) {
    if (!GetMessage(&message, nullptr, 0, 0)) break;
    if (!PreTranslateMessage(&message)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
}
