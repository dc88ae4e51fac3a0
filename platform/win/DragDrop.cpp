/*
 * Runs a drag as a message loop over the process's windows. RegisterDragDrop fills a locked table
 * from window to target; DoDragDrop turns mouse and key messages into a position and key state,
 * asks the source, and passes the position to a DragSession, which looks the target up and sends
 * it the enter, over, leave and drop calls. The table and the session hold separate references, so
 * a target revoked in mid-drag lives until the session lets go of it. InjectDrag posts messages
 * for this loop to read.
 */
#include "platform/win/DragDrop.h"

#include <map>
#include <mutex>

#include "platform/win/VirtualKeys.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

struct TargetTable {
  std::mutex lock;
  std::map<HWND, IDropTarget*> targets;  // one reference each
};

TargetTable& Targets() {
  // Never deleted, so a revoke during static destruction still finds the table.
  static auto* table = new TargetTable;
  return *table;
}

// The target of the window under a screen point or of its nearest ancestor,
// with a reference.
IDropTarget* TargetAt(POINT screen, HWND* owner) {
  *owner = nullptr;
  TargetTable& t = Targets();
  for (HWND hwnd = WindowFromPoint(screen); hwnd; hwnd = GetParent(hwnd)) {
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.targets.find(hwnd);
    if (it != t.targets.end()) {
      *owner = hwnd;
      // Taken under the lock, so the target outlives a RevokeDragDrop that erases the entry right
      // afterwards.
      it->second->AddRef();
      return it->second;
    }
  }
  return nullptr;
}

constexpr DWORD kKeyFlags = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;

// One drag: the target under the pointer and the effect it last gave.
class DragSession {
 public:
  DragSession(IDataObject* data, DWORD okEffects) : m_data(data), m_ok(okEffects) {}
  ~DragSession() { Leave(); }

  // The pointer is at `screen`: enter, move over or leave targets.
  DWORD Move(POINT screen, DWORD keys) {
    HWND owner = nullptr;
    IDropTarget* target = TargetAt(screen, &owner);
    const POINTL at{screen.x, screen.y};
    // Owners are compared, not targets: one target registered for two windows gets a leave and a
    // new enter between them. The reference from TargetAt passes to m_target here; in the other
    // branch it is surplus and released.
    if (owner != m_owner) {
      Leave();
      m_target = target;
      m_owner = owner;
      m_effect = DROPEFFECT_NONE;
      if (m_target) {
        DWORD effect = m_ok;
        // Masking with m_ok drops effects the source did not offer: with only DROPEFFECT_COPY
        // offered, an answer of copy and move leaves copy.
        if (SUCCEEDED(m_target->DragEnter(m_data, keys, at, &effect))) m_effect = effect & m_ok;
      }
    } else {
      if (target) target->Release();
      if (m_target) {
        DWORD effect = m_ok;
        m_effect = SUCCEEDED(m_target->DragOver(keys, at, &effect)) ? effect & m_ok : DROPEFFECT_NONE;
      }
    }
    return m_effect;
  }

  // Drops on the current target when it accepts; otherwise leaves it.
  DWORD Drop(POINT screen, DWORD keys) {
    if (!m_target) return DROPEFFECT_NONE;
    if (m_effect == DROPEFFECT_NONE) {
      Leave();
      return DROPEFFECT_NONE;
    }
    DWORD effect = m_ok;
    const HRESULT hr = m_target->Drop(m_data, keys, POINTL{screen.x, screen.y}, &effect);
    m_target->Release();
    // A drop ends the target's part without a DragLeave; clearing the members keeps the
    // destructor's Leave() from sending one.
    m_target = nullptr;
    m_owner = nullptr;
    return SUCCEEDED(hr) ? effect & m_ok : DROPEFFECT_NONE;
  }

  void Leave() {
    if (!m_target) return;
    m_target->DragLeave();
    m_target->Release();
    m_target = nullptr;
    m_owner = nullptr;
  }

 private:
  // Borrowed without a reference; the caller of DoDragDrop keeps it alive for the whole drag.
  IDataObject* m_data;
  DWORD m_ok;
  IDropTarget* m_target = nullptr;
  HWND m_owner = nullptr;
  DWORD m_effect = DROPEFFECT_NONE;
};

DWORD ModifierKeys() {
  DWORD keys = 0;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  return keys;
}

}  // namespace

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  if (!target) return E_INVALIDARG;
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  TargetTable& t = Targets();
  std::lock_guard<std::mutex> guard(t.lock);
  // A window destroyed without revoking leaves an entry; its handle may come back.
  for (auto it = t.targets.begin(); it != t.targets.end();) {
    if (it->first != hwnd && !IsWindow(it->first)) {
      it->second->Release();
      it = t.targets.erase(it);
    } else {
      ++it;
    }
  }
  if (t.targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  t.targets[hwnd] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  IDropTarget* target = nullptr;
  {
    TargetTable& t = Targets();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.targets.find(hwnd);
    if (it == t.targets.end()) return DRAGDROP_E_NOTREGISTERED;
    target = it->second;
    t.targets.erase(it);
  }
  // Released outside the lock, because the last reference may run a destructor that calls back
  // into this table, and the mutex is not recursive.
  target->Release();
  return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  const bool headless = yrel::platform::IsHeadless();
  DragSession session(data, okEffects);
  DWORD keys = MK_LBUTTON | ModifierKeys();
  POINT at{};
  GetCursorPos(&at);
  bool moved = false;
  POINT last{};
  for (;;) {
    MSG msg;
    const bool got = headless ? PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE
                              : GetMessageA(&msg, nullptr, 0, 0) > 0;
    if (!got || msg.message == WM_QUIT) {
      // No more input can come (or the program is ending): the drag is cancelled.
      if (got) PostQuitMessage(static_cast<int>(msg.wParam));
      // The session's destructor sends the DragLeave on this way out.
      return DRAGDROP_S_CANCEL;
    }
    BOOL escape = FALSE;
    // The wheel message lies in the mouse range but carries screen coordinates and a delta in
    // wParam, so it is dispatched instead of read as a pointer position.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.message != WM_MOUSEWHEEL) {
      keys = static_cast<DWORD>(msg.wParam) & kKeyFlags;
      at = POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      if (msg.hwnd) ClientToScreen(msg.hwnd, &at);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
               msg.message == WM_SYSKEYUP) {
      escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
      // A key message's wParam is a key code, so the button flags stay from the last mouse message
      // and only the modifiers are read afresh.
      keys = (keys & ~static_cast<DWORD>(MK_CONTROL | MK_SHIFT)) | ModifierKeys();
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    const HRESULT go = source->QueryContinueDrag(escape, keys);
    if (go == DRAGDROP_S_DROP) {
      // A release at a new point, or as the first message, must enter the target there first;
      // otherwise the drop would go to the previous target or to none.
      if (!moved || at.x != last.x || at.y != last.y) session.Move(at, keys);
      *effect = session.Drop(at, keys);
      return DRAGDROP_S_DROP;
    }
    if (go != S_OK) {
      session.Leave();
      return DRAGDROP_S_CANCEL;
    }
    source->GiveFeedback(session.Move(at, keys));
    moved = true;
    last = at;
  }
}

namespace yrel::platform {

void InjectDrag(HWND window, const std::vector<POINT>& clientPoints, WPARAM keyFlags, DragFinish finish) {
  // Posted to the window itself, so points outside every window still count.
  const WPARAM held = (keyFlags & kKeyFlags) | MK_LBUTTON;
  // Coordinates travel as signed 16-bit halves, so -5 is read back as -5 by GET_X_LPARAM.
  for (const POINT& p : clientPoints)
    PostMessageA(window, WM_MOUSEMOVE, held, MAKELPARAM(p.x, p.y));
  if (finish == DragFinish::Cancel) {
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  const POINT last = clientPoints.empty() ? POINT{0, 0} : clientPoints.back();
  PostMessageA(window, WM_LBUTTONUP, held & ~static_cast<WPARAM>(MK_LBUTTON), MAKELPARAM(last.x, last.y));
}

}  // namespace yrel::platform
