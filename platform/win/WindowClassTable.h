#pragma once
// Registered window classes, found by name (without case) or atom. Internal.
//
// Ownership: the table keeps each class until UnregisterClass; windows keep
// their class alive. Threads: any, under the table's own lock.
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::platform::win {

struct WindowClassEntry {
  ATOM atom = 0;
  std::string name;
  WNDCLASSEXA info{};            // lpszClassName and lpszMenuName point into the strings here
  std::string menuName;          // empty when the menu is an integer resource
  std::vector<BYTE> classExtra;  // cbClsExtra bytes
};

ATOM AddWindowClass(const WNDCLASSEXA& info);
bool RemoveWindowClass(LPCSTR nameOrAtom);
std::shared_ptr<WindowClassEntry> FindWindowClass(LPCSTR nameOrAtom);

// Registers the system's classes (controls, dialogs) on first use.
void EnsureSystemClasses();

}  // namespace yrel::platform::win
