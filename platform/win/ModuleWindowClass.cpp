/*
 * Registers a window class once per name and procedure: a matching class gives back its atom, one
 * with another procedure is removed and registered anew, and one lock spans lookup and
 * registration so two threads cannot both register.
 */
#include "platform/win/ModuleWindowClass.h"

#include <mutex>

#include "platform/win/WindowClassTable.h"

namespace yrel::platform::win {
namespace {

std::mutex& RegistrationLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// The atom of a class that already has this procedure; a stale one goes.
ATOM ReusableClass(LPCSTR name, WNDPROC procedure) {
  auto existing = FindWindowClass(name);
  if (!existing) return 0;
  // Only the procedure is compared; other changed fields of info do not replace an existing class.
  if (existing->info.lpfnWndProc == procedure) return existing->atom;
  RemoveWindowClass(name);
  return 0;
}

}  // namespace
}  // namespace yrel::platform::win

ATOM RegisterModuleWindowClass(const WNDCLASSEXA& info) {
  std::lock_guard<std::mutex> guard(yrel::platform::win::RegistrationLock());
  if (ATOM atom = yrel::platform::win::ReusableClass(info.lpszClassName, info.lpfnWndProc)) return atom;
  return RegisterClassExA(&info);
}

ATOM RegisterModuleWindowClass(const WNDCLASSA& info) {
  std::lock_guard<std::mutex> guard(yrel::platform::win::RegistrationLock());
  if (ATOM atom = yrel::platform::win::ReusableClass(info.lpszClassName, info.lpfnWndProc)) return atom;
  return RegisterClassA(&info);
}
