// The MDI client window and the default procedures of MDI frames and children.
#include <algorithm>
#include <vector>

#include "platform/win/ControlBase.h"
#include "platform/win/Mdi.h"
#include "platform/win/WindowClassTable.h"

namespace yrel::platform::win {

namespace {

// Tracks which child of an MDI client is active, and creates, closes, cycles and arranges the
// children on request. Changes to another child go through Activate, which updates the state
// shared by all the messages and tells both children. The default procedures at the end reach that
// state only by sending WM_MDI messages to the client: the frame's passes on size and focus, the
// child's turns activation and closing into requests.
struct MdiState : ControlState {
  HWND active = nullptr;
};

// Lists from the top of the z-order down. The style bit is tested as well because IsWindowVisible
// is false for every child while the client or the frame is hidden.
std::vector<HWND> Children(HWND client) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) || (GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE)) out.push_back(h);
  return out;
}

void Activate(HWND client, MdiState& state, HWND child) {
  // Ends repeated requests for the same child, including one sent from a handler of the messages
  // below.
  if (child == state.active) return;
  HWND old = state.active;
  // Set before either child is told, so a child that asks for the active window in its handler
  // gets the new one.
  state.active = child;
  // Both hear of the change: wParam the one losing, lParam the one gaining.
  if (old && IsWindow(old)) SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  if (child) {
    BringWindowToTop(child);
    SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  (void)client;
}

void Arrange(HWND client, bool tile, bool horizontal) {
  RECT area;
  GetClientRect(client, &area);
  std::vector<HWND> children = Children(client);
  int n = static_cast<int>(children.size());
  // With no children the loop does not run, so the divisions by n below never see 0.
  for (int i = 0; i < n; ++i) {
    if (tile) {
      // Three children in a 900 by 600 client become columns of 300 by 600, or rows of 900 by 200
      // when horizontal.
      int w = horizontal ? area.right : area.right / n, h = horizontal ? area.bottom / n : area.bottom;
      MoveWindow(children[static_cast<size_t>(i)], horizontal ? 0 : i * w, horizontal ? i * h : 0, w, h, TRUE);
    } else {
      // Cascaded: each one a caption lower and further right.
      int step = 22;
      // In an 800 by 600 client each child is 600 by 450, and the third sits at 44, 44.
      MoveWindow(children[static_cast<size_t>(i)], i * step, i * step, area.right * 3 / 4, area.bottom * 3 / 4, TRUE);
    }
  }
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& state = StateOf<MdiState>(hwnd);
  LRESULT result = 0;
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_MDICREATE: {
      auto* cs = reinterpret_cast<const MDICREATESTRUCTA*>(lParam);
      if (!cs) return 0;
      HWND child = CreateWindowExA(WS_EX_MDICHILD, cs->szClass, cs->szTitle,
                                   cs->style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU,
                                   cs->x, cs->y, cs->cx, cs->cy, hwnd, nullptr, nullptr, reinterpret_cast<LPVOID>(cs->lParam));
      // A failed creation leaves the active child as it was and returns 0.
      if (child) Activate(hwnd, state, child);
      return reinterpret_cast<LRESULT>(child);
    }
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wParam);
      // Handles that are not windows inside this client are ignored.
      if (!IsChild(hwnd, child)) return 0;
      bool wasActive = child == state.active;
      DestroyWindow(child);
      if (wasActive) {
        // Cleared first, so the child that takes over is told that none was active before it. The
        // choice falls on the topmost one left.
        state.active = nullptr;
        std::vector<HWND> rest = Children(hwnd);
        if (!rest.empty()) Activate(hwnd, state, rest.front());
      }
      return 0;
    }
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (child && IsChild(hwnd, child)) Activate(hwnd, state, child);
      return 0;
    }
    case WM_MDIGETACTIVE:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = state.active && IsZoomed(state.active);
      // A child may be destroyed without WM_MDIDESTROY; its handle is dropped here when someone
      // asks.
      if (state.active && !IsWindow(state.active)) state.active = nullptr;
      return reinterpret_cast<LRESULT>(state.active);
    case WM_MDINEXT: {
      std::vector<HWND> children = Children(hwnd);
      if (children.size() < 2) return 0;
      auto it = std::find(children.begin(), children.end(), state.active);
      size_t i = it == children.end() ? 0 : static_cast<size_t>(it - children.begin());
      // Backwards is done by adding size - 1, since the index is unsigned: from 1 among 4
      // children, (1 + 3) % 4 = 0. Forwards gives 2.
      Activate(hwnd, state, children[(i + (lParam ? children.size() - 1 : 1)) % children.size()]);
      return 0;
    }
    case WM_MDICASCADE: Arrange(hwnd, false, false); return TRUE;
    case WM_MDITILE: Arrange(hwnd, true, wParam & MDITILE_HORIZONTAL); return TRUE;
    case WM_MDIMAXIMIZE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_MAXIMIZE); return 0;
    case WM_MDIRESTORE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE); return 0;
    case WM_PARENTNOTIFY:
      return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterMdiClientClass() {
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  // A global class is found whatever module instance the creating call names.
  info.style = CS_GLOBALCLASS;
  info.lpfnWndProc = MdiClientProc;
  info.lpszClassName = WC_MDICLIENT;
  // A system colour used as a class brush is given as its index plus one, so that index 0 differs
  // from no brush.
  info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(12 + 1));  // COLOR_APPWORKSPACE
  AddWindowClass(info);
}

}  // namespace yrel::platform::win

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // Without bars the client fills the frame.
      if (client) {
        RECT r;
        GetClientRect(frame, &r);
        MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
      }
      // The default procedure still sees the size change, unlike WM_SETFOCUS, which ends here.
      break;
    case WM_SETFOCUS:
      if (client) {
        // The frame does not keep the focus: it goes to the active child, or to the client when
        // there is none.
        HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
        SetFocus(active ? active : client);
      }
      return 0;
  }
  return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = GetParent(child);
  switch (message) {
    case WM_CHILDACTIVATE:
    case WM_MOUSEACTIVATE:
      // Asks first, so that a press in the child already active sends no activation.
      if (client && reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) != child)
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      return message == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    case WM_CLOSE:
      // Closing goes through the client, which destroys the child and activates the next one.
      if (client) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
      return 0;
  }
  return DefWindowProcA(child, message, wParam, lParam);
}
