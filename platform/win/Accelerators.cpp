/*
 * Keeps accelerator tables as copied entry lists in one registry and matches key-down messages
 * against them. A table handle is a number that serves as the map key, not a pointer, so a
 * destroyed or unknown handle is merely not found. Creating, copying, destroying and translating
 * take the registry's lock before they touch the map.
 */
#include "platform/win/Accelerators.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/base/WinError.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"

namespace {

struct TableRegistry {
  std::mutex lock;
  std::map<uintptr_t, std::vector<ACCEL>> tables;
  uintptr_t next = 0x5A000;
};

// Kept to the process's end: frames destroyed from exit handlers still let
// their tables go.
TableRegistry& Tables() {
  static TableRegistry* registry = new TableRegistry;
  return *registry;
}

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  TableRegistry& registry = Tables();
  std::lock_guard<std::mutex> guard(registry.lock);
  // The counter moves on before it is used, so the first handle is 0x5A004, the next 0x5A008.
  // Destroying a table does not give its number back.
  const uintptr_t id = registry.next += 4;
  registry.tables[id] = std::vector<ACCEL>(entries, entries + count);
  return reinterpret_cast<HACCEL>(id);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  TableRegistry& registry = Tables();
  std::lock_guard<std::mutex> guard(registry.lock);
  return registry.tables.erase(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
  TableRegistry& registry = Tables();
  std::lock_guard<std::mutex> guard(registry.lock);
  const auto found = registry.tables.find(reinterpret_cast<uintptr_t>(table));
  if (found == registry.tables.end()) return 0;
  const int size = static_cast<int>(found->second.size());
  if (!entries) return size;
  const int copied = count < size ? count : size;
  for (int i = 0; i < copied; ++i) entries[i] = found->second[static_cast<size_t>(i)];
  return copied;
}

int TranslateAccelerator(HWND window, HACCEL table, LPMSG message) {
  if (!window || !table || !message) return 0;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return 0;
  // The held keys are packed into the same bits as fVirt, because the match below is exact:
  // Ctrl+Shift+S gives FSHIFT | FCONTROL and does not fire an entry that asks for FCONTROL alone.
  const BYTE held = static_cast<BYTE>((Held(VK_SHIFT) ? FSHIFT : 0) | (Held(VK_CONTROL) ? FCONTROL : 0) |
                                      (Held(VK_MENU) ? FALT : 0));
  WORD command = 0;
  bool matched = false;
  {
    TableRegistry& registry = Tables();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.tables.find(reinterpret_cast<uintptr_t>(table));
    if (found == registry.tables.end()) return 0;
    for (const ACCEL& entry : found->second) {
      if (!(entry.fVirt & FVIRTKEY) || entry.key != static_cast<WORD>(message->wParam)) continue;
      if ((entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held) continue;
      command = entry.cmd;
      matched = true;
      break;
    }
  }
  if (!matched) return 0;
  // Sent after the lock's block has ended: the window's handler may create or destroy a table,
  // which would deadlock on the non-recursive mutex.
  SendMessage(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}
