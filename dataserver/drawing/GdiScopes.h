#pragma once
// Scoped device contexts of the drawing helpers: each gives back what it
// took on every path. Used by the drawing code and the diagrams.
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace gdi_scope {

// The screen's context for as long as it lives.
class ScreenDC {
 public:
  ScreenDC() : hdc_(GetDC(nullptr)) {}
  ~ScreenDC() {
    if (hdc_) ReleaseDC(nullptr, hdc_);
  }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  HDC get() const { return hdc_; }

 private:
  HDC hdc_;
};

// A memory context with a bitmap selected, put back on destruction.
class MemoryDC {
 public:
  MemoryDC(HDC like, HBITMAP bitmap) : hdc_(CreateCompatibleDC(like)) {
    if (!hdc_) hdc_ = CreateCompatibleDC(nullptr);
    if (hdc_) old_ = SelectObject(hdc_, bitmap);
    ok_ = hdc_ && GetCurrentObject(hdc_, OBJ_BITMAP) == bitmap;
  }
  ~MemoryDC() {
    if (!hdc_) return;
    if (old_) SelectObject(hdc_, old_);
    DeleteDC(hdc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  bool ok() const { return ok_; }
  HDC get() const { return hdc_; }

 private:
  HDC hdc_;
  HGDIOBJ old_ = nullptr;
  bool ok_ = false;
};

// A window's context (the screen's for a null window), released at the end.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), hdc_(GetDC(window)) {}
  ~WindowDC() {
    if (hdc_) ReleaseDC(window_, hdc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return hdc_; }

 private:
  HWND window_;
  HDC hdc_;
};

// An object selected into a context, the previous one put back at the end.
class Selection {
 public:
  Selection(HDC hdc, HGDIOBJ object) : hdc_(hdc), old_(hdc && object ? SelectObject(hdc, object) : nullptr) {}
  ~Selection() {
    if (old_) SelectObject(hdc_, old_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  bool ok() const { return old_ != nullptr; }

 private:
  HDC hdc_;
  HGDIOBJ old_;
};

// A GDI object deleted at the end.
template <class Handle>
class Owned {
 public:
  explicit Owned(Handle handle = nullptr) : handle_(handle) {}
  ~Owned() {
    if (handle_) DeleteObject(handle_);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Handle get() const { return handle_; }
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

}  // namespace gdi_scope
