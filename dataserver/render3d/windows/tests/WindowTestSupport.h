#pragma once
// What the render window tests share: the library's messages and dialog
// module, a message pump that waits on a condition, the back-end table row
// of the recording back-end, and a test window derived from the base whose
// frames, releases and notifications are logged.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "dataserver/render3d/testing/RecordingRenderBackEnd.h"
#include "dataserver/render3d/windows/RenderWindowBase.h"
#include "platform/gl/WinGl.h"
#include "platform/win/WindowMessages.h"

namespace yrel::testing {

inline void StartRenderWindows() {
  StartRenderLibraryMessages();
  SetRenderLibraryInstance(GetModuleHandleA(nullptr));
  yrel::platform::gl::RegisterOpenGlModules();
}

// Delivers the calling thread's messages until the condition holds (false
// after the limit).
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A user who answers the abort-wait dialog with `command` (3: "Terminate
// Renderer") once it shows; `pressed` tells that it did.
inline std::thread AnswerAbortDialog(std::atomic<bool>& pressed, WPARAM command = 3) {
  return std::thread([&pressed, command] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      if (HWND dialog = FindWindowA(nullptr, "Abort Rendering")) {
        PostMessageA(dialog, WM_COMMAND, command, 0);
        pressed = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
}

// Back-end table row 0: recording back-ends, the last one made kept here.
struct RecordingBackEnds {
  static RecordingRenderBackEnd*& Last() {
    static RecordingRenderBackEnd* last = nullptr;
    return last;
  }
  static HRESULT& InitializeResult() {
    static HRESULT result = S_OK;
    return result;
  }
  static IRenderBackEnd* Make() {
    auto* backEnd = new RecordingRenderBackEnd;
    backEnd->initializeResult = InitializeResult();
    Last() = backEnd;
    return backEnd;
  }
  static void Install() {
    InitializeResult() = S_OK;
    SetRenderBackEndMaker(0, &RecordingBackEnds::Make);
    SetRenderBackEndMaker(1, nullptr);
  }
  static void Remove() {
    SetRenderBackEndMaker(0, nullptr);
    SetRenderBackEndMaker(1, nullptr);
    Last() = nullptr;
  }
};

// A render window whose frames are scripted: each logs itself, may wait
// for `released` (answering an abort unless `ignoreAbort`), may clear the
// picture to `colour` (OpenGL kinds) and returns `result`.
class TestWindow : public CRenderWindowBase {
 public:
  explicit TestWindow(LONG kind) { ChangeRendererKind(kind); }

  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
  }
  std::vector<WPARAM> Codes() {
    std::lock_guard<std::mutex> hold(mutex_);
    return codes_;
  }
  void Note(const std::string& entry) {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.push_back(entry);
  }
  bool HasCode(WPARAM code) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (WPARAM c : codes_)
      if (c == code) return true;
    return false;
  }
  bool WaitIdle() {
    return PumpUntil([this] { return !IsBusy(); });
  }

  std::atomic<int> frames{0}, done{0}, paints{0}, resizes{0}, destroyed{0};
  std::atomic<HRESULT> result{S_OK};
  std::atomic<bool> block{false}, released{false}, ignoreAbort{false}, reuse{false};
  std::atomic<COLORREF> colour{0x0000FF};
  std::atomic<DWORD> ownStop{0};
  std::atomic<bool> stopSelf{false};
  std::atomic<int>* ends = nullptr;  // counts the object's end when set

 protected:
  ~TestWindow() override {
    if (ends) ++*ends;
  }
  BOOL CanReuseImage() override { return reuse; }
  HRESULT ReleaseResources(IRenderDevice*, LONG bytes) override {
    Note(std::string(OnRenderThread() ? "render" : "window") + " release " + std::to_string(bytes));
    return S_OK;
  }
  HRESULT Render(IRenderDevice* renderer, CProgressSink* sink) override {
    ++frames;
    Note("render frame");
    if (stopSelf) ownStop = Stop(0);
    while (block && !released) {
      if (!ignoreAbort && sink->IsAbortRequested()) return RecordError(E_ABORT);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (GetBinding()) Draw(renderer);
    const HRESULT hr = result;
    return FAILED(hr) ? RecordError(hr) : S_OK;
  }
  HRESULT Paint(IRenderDevice* renderer, CProgressSink*) override {
    ++paints;
    if (GetBinding()) return Draw(renderer);
    return S_OK;
  }
  void OnRenderDone() override { ++done; }
  HRESULT Resize(IRenderDevice*, CProgressSink*) override {
    ++resizes;
    return S_OK;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      std::lock_guard<std::mutex> hold(mutex_);
      codes_.push_back(LOWORD(wParam));
    }
    return CRenderWindowBase::WindowProc(message, wParam, lParam);
  }

 private:
  HRESULT Draw(IRenderDevice* renderer) {
    if (HRESULT hr = renderer->Clear(colour); FAILED(hr)) return hr;
    return Present();
  }
  std::mutex mutex_;
  std::vector<std::string> log_;
  std::vector<WPARAM> codes_;
};

}  // namespace yrel::testing
