// Another client of the display, driving it through XTest as a user's input
// does, with its events' timing in the test's hands (a press now, its release
// later); loaded at run time, as the program's own synthetic input is.
#pragma once

#include <dlfcn.h>

namespace yrel::testing {

class OtherDisplayClient {
 public:
  OtherDisplayClient() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11 || !xtst) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
    sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync"));
    keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11, "XKeysymToKeycode"));
    key_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeKeyEvent"));
    button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeButtonEvent"));
    motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst, "XTestFakeMotionEvent"));
    if (open && close_ && sync_ && keycode_ && key_ && button_ && motion_) display_ = open(nullptr);
  }
  ~OtherDisplayClient() {
    if (display_) close_(display_);
  }
  OtherDisplayClient(const OtherDisplayClient&) = delete;
  OtherDisplayClient& operator=(const OtherDisplayClient&) = delete;

  bool Open() const { return display_ != nullptr; }
  // Each call reaches the display before it returns.
  void Key(unsigned long keysym, bool down) {
    key_(display_, keycode_(display_, keysym), down ? 1 : 0, 0);
    sync_(display_, 0);
  }
  void MoveTo(int x, int y) {
    motion_(display_, -1, x, y, 0);
    sync_(display_, 0);
  }
  void Button(bool down) {
    button_(display_, 1, down ? 1 : 0, 0);
    sync_(display_, 0);
  }

 private:
  void* display_ = nullptr;
  int (*close_)(void*) = nullptr;
  int (*sync_)(void*, int) = nullptr;
  unsigned char (*keycode_)(void*, unsigned long) = nullptr;
  int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
};

}  // namespace yrel::testing
