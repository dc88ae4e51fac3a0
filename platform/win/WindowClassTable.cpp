/*
 * Keeps one process-wide list of window classes and answers both the internal add, remove and find
 * calls and the Win32 register, unregister and query functions from it. The Win32 functions funnel
 * into the internal ones, which lock the table and search it with FindLocked. RegisterClassExA and
 * FindWindowClass have the system classes set up before the lock is taken. Entries are handed out
 * as shared pointers, so one that has left the list lives on while somebody still holds it.
 */
#include "platform/win/WindowClassTable.h"

#include <algorithm>
#include <mutex>
#include <strings.h>

#include "platform/base/LastError.h"

namespace yrel::platform::win {
namespace {

struct ClassTable {
  std::mutex lock;
  std::vector<std::shared_ptr<WindowClassEntry>> classes;
  // Win32 keeps integer atoms below 0xC000, so a counter starting there gives out numbers from the
  // string atom range.
  ATOM nextAtom = 0xC000;
};

// The table is allocated on first use and not deleted, so a lookup made by a static destructor at
// exit still finds it.
ClassTable& Classes() {
  static auto* table = new ClassTable;
  return *table;
}

// The caller holds table.lock. An atom arrives as a small number in the pointer itself, so
// IS_INTRESOURCE has to be tested before strcasecmp reads through it. The name "BUTTON" finds a
// class registered as "Button".
std::shared_ptr<WindowClassEntry> FindLocked(ClassTable& table, LPCSTR nameOrAtom) {
  if (!nameOrAtom) return nullptr;
  for (auto& entry : table.classes) {
    if (IS_INTRESOURCE(nameOrAtom)) {
      if (entry->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom))) return entry;
    } else if (strcasecmp(entry->name.c_str(), nameOrAtom) == 0) {
      return entry;
    }
  }
  return nullptr;
}

}  // namespace

// The duplicate check and the insertion share one lock, so two threads registering the same name
// cannot both succeed.
ATOM AddWindowClass(const WNDCLASSEXA& info) {
  if (!info.lpszClassName || (!IS_INTRESOURCE(info.lpszClassName) && !*info.lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassTable& table = Classes();
  std::lock_guard<std::mutex> guard(table.lock);
  if (FindLocked(table, info.lpszClassName)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  auto entry = std::make_shared<WindowClassEntry>();
  entry->atom = table.nextAtom++;
  // A class named by an integer gets a text name: 32770 becomes "#32770".
  entry->name = IS_INTRESOURCE(info.lpszClassName) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(info.lpszClassName))
                                                   : std::string(info.lpszClassName);
  entry->info = info;
  entry->info.cbSize = sizeof(WNDCLASSEXA);
  // The caller may free its strings after registering, so the stored record is pointed at the
  // entry's own copies. The entry must therefore stay where it is, with its name unchanged.
  entry->info.lpszClassName = entry->name.c_str();
  if (info.lpszMenuName && !IS_INTRESOURCE(info.lpszMenuName)) {
    entry->menuName = info.lpszMenuName;
    entry->info.lpszMenuName = entry->menuName.c_str();
  }
  entry->classExtra.assign(std::max(0, info.cbClsExtra), 0);
  table.classes.push_back(entry);
  return entry->atom;
}

bool RemoveWindowClass(LPCSTR nameOrAtom) {
  ClassTable& table = Classes();
  std::lock_guard<std::mutex> guard(table.lock);
  auto entry = FindLocked(table, nameOrAtom);
  if (!entry) {
    SetLastError(1411);  // ERROR_CLASS_DOES_NOT_EXIST
    return false;
  }
  // Drops only the table's reference; a window made from the class holds another.
  std::erase(table.classes, entry);
  return true;
}

std::shared_ptr<WindowClassEntry> FindWindowClass(LPCSTR nameOrAtom) {
  // Runs before the lock: the mutex is not recursive, so an AddWindowClass call made under it
  // would deadlock.
  EnsureSystemClasses();
  ClassTable& table = Classes();
  std::lock_guard<std::mutex> guard(table.lock);
  return FindLocked(table, nameOrAtom);
}

}  // namespace yrel::platform::win

using namespace yrel::platform::win;

ATOM RegisterClassExA(const WNDCLASSEXA* wndClass) {
  if (!wndClass || !wndClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  EnsureSystemClasses();
  return AddWindowClass(*wndClass);
}

ATOM RegisterClassA(const WNDCLASSA* wndClass) {
  if (!wndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wndClass->style;
  ex.lpfnWndProc = wndClass->lpfnWndProc;
  ex.cbClsExtra = wndClass->cbClsExtra;
  ex.cbWndExtra = wndClass->cbWndExtra;
  ex.hInstance = wndClass->hInstance;
  ex.hIcon = wndClass->hIcon;
  ex.hCursor = wndClass->hCursor;
  ex.hbrBackground = wndClass->hbrBackground;
  ex.lpszMenuName = wndClass->lpszMenuName;
  ex.lpszClassName = wndClass->lpszClassName;
  return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) { return RemoveWindowClass(className) ? TRUE : FALSE; }

// A null wndClass just tests whether the class exists. The name pointers copied out refer to
// strings inside the entry.
BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, LPWNDCLASSEXA wndClass) {
  auto entry = FindWindowClass(className);
  if (!entry) {
    SetLastError(1411);
    return FALSE;
  }
  if (wndClass) *wndClass = entry->info;
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass) {
  WNDCLASSEXA ex{};
  if (!GetClassInfoExA(instance, className, &ex)) return FALSE;
  if (wndClass) {
    wndClass->style = ex.style;
    wndClass->lpfnWndProc = ex.lpfnWndProc;
    wndClass->cbClsExtra = ex.cbClsExtra;
    wndClass->cbWndExtra = ex.cbWndExtra;
    wndClass->hInstance = ex.hInstance;
    wndClass->hIcon = ex.hIcon;
    wndClass->hCursor = ex.hCursor;
    wndClass->hbrBackground = ex.hbrBackground;
    wndClass->lpszMenuName = ex.lpszMenuName;
    wndClass->lpszClassName = ex.lpszClassName;
  }
  return TRUE;
}
