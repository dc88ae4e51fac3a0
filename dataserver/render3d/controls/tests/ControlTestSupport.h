#pragma once
// What the control tests share: a shown parent window at (100, 100) of
// 300 x 200 that logs the WM_COMMAND messages its controls post, the
// library's module for the test picture (resource 700), a message pump,
// injected mouse input and a 32-bit memory picture to paint into.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "platform/base/Module.h"
#include "platform/win/InputState.h"
#include "platform/win/TimerClock.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

struct Command {
  WORD id;
  WORD code;
  LPARAM control;
  bool operator==(const Command&) const = default;
};

inline std::vector<Command>& CommandLog() {
  static std::vector<Command> log;
  return log;
}

inline void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class ControlTest : public ::testing::Test {
 protected:
  static constexpr UINT kPicture = 700;

  void SetUp() override {
    SetRenderLibraryInstance(GetModuleHandleA(nullptr));
    ClearRecordedError();
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_COMMAND) CommandLog().push_back(Command{LOWORD(wParam), HIWORD(wParam), lParam});
        return DefWindowProcA(hwnd, message, wParam, lParam);
      };
      wc.lpszClassName = "ControlTestParent";
      registered = RegisterClassA(&wc) != 0;
    }
    parent = CreateWindowExA(0, "ControlTestParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    CommandLog().clear();
  }
  void TearDown() override {
    Mouse(WM_MOUSEMOVE, POINT{0, 0});
    if (parent) DestroyWindow(parent);
    PumpMessages();
    CommandLog().clear();
    ClearRecordedError();
  }
  // Injects a mouse message at a point of the parent's client area.
  static void Mouse(UINT message, POINT screen, WPARAM keys = 0) {
    yrel::platform::InjectMouse(message, screen, keys);
    PumpMessages();
  }
  POINT OnParent(int x, int y) const { return POINT{100 + x, 100 + y}; }

  HWND parent = nullptr;
};

// A top-down 32-bit picture with a memory DC selected into it.
class Picture {
 public:
  Picture(int width, int height, COLORREF fill = RGB(1, 2, 3)) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    for (int i = 0; i < width * height; ++i) bits_[i] = ((fill & 0xFF) << 16) | (fill & 0xFF00) | ((fill >> 16) & 0xFF);
  }
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  // The pixel as a COLORREF.
  COLORREF At(int x, int y) const {
    GdiFlush();
    const DWORD v = bits_[y * width_ + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  DWORD* bits_ = nullptr;
};

}  // namespace yrel::testing
