#pragma once
// A library's own window class. Classes outlive the library that registered
// them, so a class of the same name left by an earlier load of the library
// names a window procedure that is gone: it is replaced, never reused.
#include "platform/win/WinUser.h"

// The class's atom: the existing one when it already has this procedure,
// else a new registration; 0 with the last error set on failure.
ATOM RegisterModuleWindowClass(const WNDCLASSEXA& info);
ATOM RegisterModuleWindowClass(const WNDCLASSA& info);

// Removes a class when the library it was registered from is unloaded: a
// static of that library. Registered marks that the class was registered.
class WindowClassRemoval {
 public:
  explicit WindowClassRemoval(LPCSTR name) : name_(name) {}
  ~WindowClassRemoval() {
    if (registered_) UnregisterClassA(name_, nullptr);
  }
  void Registered(bool registered) { registered_ = registered_ || registered; }

 private:
  LPCSTR name_;
  bool registered_ = false;
};
