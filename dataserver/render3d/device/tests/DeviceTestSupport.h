#pragma once
// What the device tests share: the library's message tables, a window or a
// memory DC with a DIB made current through a binding and a context holder,
// and the pixels of the picture drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/OpenGlBinding.h"
#include "dataserver/render3d/device/OpenGlContext.h"
#include "dataserver/render3d/device/OpenGlRenderDevice.h"
#include "dataserver/render3d/device/RenderSurfaceServices.h"
#include "platform/gl/WinGl.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

inline void StartRenderLibraryMessages() {
  static const bool started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
  ASSERT_TRUE(started);
}

// The OpenGL module names as the process registers them, put back when
// this goes: a test that names other modules leaves the next test in the
// same process the real one.
class OpenGlModuleNames {
 public:
  OpenGlModuleNames() {
    yrel::platform::gl::RegisterOpenGlModules();
    for (Name& n : names_)
      if (HMODULE module = LoadLibraryA(n.alias)) GetModuleFileNameA(module, n.path, sizeof n.path);
  }
  ~OpenGlModuleNames() {
    for (const Name& n : names_)
      if (n.path[0]) yrel::platform::RegisterLibraryAlias(n.alias, n.path);
    COpenGlBinding::ForgetModuleForTest();
  }
  OpenGlModuleNames(const OpenGlModuleNames&) = delete;
  OpenGlModuleNames& operator=(const OpenGlModuleNames&) = delete;

 private:
  struct Name {
    const char* alias;
    char path[1024];
  } names_[2] = {{"OPENGL32", {}}, {"OPENGL", {}}};
};

inline std::string RecordedText() {
  HRESULT code = 0;
  CSafeString text;
  if (!GetRecordedErrorAndText(&code, &text)) return "";
  return std::string(text);
}

// A memory DC with a 32-bit bottom-up DIB selected, drawn into by a
// context of the bitmap option; pixels are 0x00RRGGBB, row 0 at the top.
class GlBitmapTarget {
 public:
  GlBitmapTarget(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~GlBitmapTarget() {
    if (context.HasContext()) {
      context.ReleaseCurrent(&binding);
      context.Delete(&binding);
    }
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HRESULT Start() {
    HRESULT hr = binding.Load();
    if (FAILED(hr)) return hr;
    return context.MakeCurrent(&binding, dc_, COpenGlContext::kBitmap);
  }
  // The picture as the bitmap holds it once drawing is finished.
  DWORD Pixel(int x, int y) {
    Finish();
    return static_cast<const DWORD*>(bits_)[static_cast<size_t>(height_ - 1 - y) * width_ + x] & 0xFFFFFF;
  }
  void Finish() {
    auto finish = reinterpret_cast<void (*)()>(reinterpret_cast<void (*)()>(binding.CoreEntry("glFinish")));
    finish();
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HDC Dc() const { return dc_; }

  COpenGlBinding binding;
  COpenGlContext context;

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  void* bits_ = nullptr;
};

// A render window of a client size drawing into a target made current on
// the calling thread; its memory goes through the given manager.
class TestRenderWindow : public CRenderSurfaceServices {
 public:
  TestRenderWindow(int width, int height, CRenderMemoryManager& manager)
      : width_(width), height_(height), manager_(manager) {
    manager_.RegisterWindow(this);
  }
  ~TestRenderWindow() { manager_.UnregisterWindow(this); }
  BOOL GetClientRect(RECT* rect) override {
    *rect = RECT{0, 0, width_, height_};
    return TRUE;
  }
  HRESULT GetVideoMemoryBudget(LONG* bytes) override {
    *bytes = manager_.GetBudget();
    return S_OK;
  }
  HRESULT GetVideoMemoryInUse(LONG* bytes) override {
    *bytes = manager_.GetInUse();
    return S_OK;
  }
  HRESULT BookVideoMemory(LONG bytes, BOOL* pending) override { return manager_.Book(this, bytes, pending); }
  HRESULT ReturnVideoMemory(LONG bytes) override {
    if (bytes < 0) return RecordError(E_INVALIDARG);
    return manager_.ChangeBooking(this, -bytes);
  }
  LONG GetTrimRequest() override { return manager_.GetTrimRequest(this); }
  BOOL SwapPreservesImage() override { return FALSE; }
  HRESULT RepresentImage() override { return S_OK; }
  void RequestTrim() override { ++trims; }
  int trims = 0;

 private:
  int width_, height_;
  CRenderMemoryManager& manager_;
};

// A window with a DC whose context is made current with the options.
class GlWindowTarget {
 public:
  GlWindowTarget(int width, int height) {
    window_ = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    dc_ = GetDC(window_);
  }
  ~GlWindowTarget() {
    if (context.HasContext()) {
      context.ReleaseCurrent(&binding);
      context.Delete(&binding);
    }
    ReleaseDC(window_, dc_);
    DestroyWindow(window_);
  }
  HRESULT Start(LONG options) {
    HRESULT hr = binding.Load();
    return FAILED(hr) ? hr : context.MakeCurrent(&binding, dc_, options);
  }
  HDC Dc() const { return dc_; }
  COpenGlBinding binding;
  COpenGlContext context;

 private:
  HWND window_;
  HDC dc_;
};

// A device bound to a bitmap window, with one reference for the caller.
inline COpenGlRenderDevice* MakeDevice(CRenderSurfaceServices* window, COpenGlBinding* binding) {
  auto* device = new COpenGlRenderDevice;
  device->AddRef();
  device->Attach(window, binding);
  return device;
}

}  // namespace yrel::testing
