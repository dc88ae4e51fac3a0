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
#include "platform/gl/WinGl.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

inline void StartRenderLibraryMessages() {
  static const bool started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
  ASSERT_TRUE(started);
}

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

}  // namespace yrel::testing
