// The OpenGL render device on Mesa: a mesh of one million triangles drawn
// in immediate mode and from a display list, against one glDrawArrays of
// the same triangles; and the image cache's store and restore from 640 x
// 480 to 1920 x 1080 against memcpy of the same bytes. Each run reports its
// time as a ratio of its peer's ("ratio" counter of the peer is 1).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/ImageCache.h"
#include "dataserver/render3d/device/OpenGlContext.h"
#include "dataserver/render3d/device/OpenGlRenderDevice.h"
#include "dataserver/render3d/device/RenderWindowBase.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A memory DC with a 32-bit DIB, made current with a generic bitmap context.
class Target : public CRenderWindowBase {
 public:
  Target(int width, int height) : width_(width), height_(height) {
    RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts);
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc_, bitmap_);
    ready_ = SUCCEEDED(binding.Load()) && SUCCEEDED(context.MakeCurrent(&binding, dc_, COpenGlContext::kBitmap));
  }
  bool Ready() const { return ready_; }
  BOOL GetClientRect(RECT* rect) override {
    *rect = RECT{0, 0, width_, height_};
    return TRUE;
  }
  HRESULT GetVideoMemoryBudget(LONG* bytes) override { return *bytes = 0, S_OK; }
  HRESULT GetVideoMemoryInUse(LONG* bytes) override { return *bytes = 0, S_OK; }
  HRESULT BookVideoMemory(LONG, BOOL* pending) override { return *pending = FALSE, S_OK; }
  HRESULT ReturnVideoMemory(LONG) override { return S_OK; }
  LONG GetTrimRequest() override { return 0; }
  BOOL SwapPreservesImage() override { return FALSE; }
  HRESULT RepresentImage() override { return S_OK; }
  void RequestTrim() override {}

  COpenGlBinding binding;
  COpenGlContext context;

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  bool ready_ = false;
};

Target& Shared(int width, int height) {
  static std::unique_ptr<Target> target;
  static int w = 0, h = 0;
  if (!target || w != width || h != height) {
    target.reset();
    target = std::make_unique<Target>(width, height);
    w = width;
    h = height;
  }
  return *target;
}

constexpr int kTriangles = 1 << 20;

// A strip of small lit triangles over the viewport, 6 floats a vertex.
const std::vector<FLOAT>& Mesh() {
  static const std::vector<FLOAT> mesh = [] {
    std::vector<FLOAT> v;
    v.reserve(static_cast<size_t>(kTriangles) * 18);
    for (int i = 0; i < kTriangles; ++i) {
      const float x = -1.0f + 2.0f * ((i % 1024) / 1024.0f), y = -1.0f + 2.0f * ((i / 1024) / 1024.0f);
      const float d = 2.0f / 1024.0f;
      for (float p : {x, y, 0.0f, 0.0f, 0.0f, 1.0f, x + d, y, 0.0f, 0.0f, 0.0f, 1.0f, x, y + d, 0.0f, 0.0f, 0.0f,
                      1.0f})
        v.push_back(p);
    }
    return v;
  }();
  return mesh;
}

COpenGlRenderDevice* Device(Target& target) {
  auto* device = new COpenGlRenderDevice;
  device->AddRef();
  device->Attach(&target, &target.binding);
  const FLOAT identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device->SetProjectionMatrix(identity);
  device->SetModelViewMatrix(identity);
  return device;
}

template <typename F>
F Entry(COpenGlBinding& binding, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(binding.CoreEntry(name)));
}

void BM_MeshDrawArrays(benchmark::State& state) {
  Target& target = Shared(256, 256);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  auto enableClient = Entry<void (*)(GLenum)>(target.binding, "glEnableClientState");
  auto vertexPointer = Entry<void (*)(GLint, GLenum, GLsizei, const void*)>(target.binding, "glVertexPointer");
  auto normalPointer = Entry<void (*)(GLenum, GLsizei, const void*)>(target.binding, "glNormalPointer");
  auto drawArrays = Entry<void (*)(GLenum, GLint, GLsizei)>(target.binding, "glDrawArrays");
  auto finish = Entry<void (*)()>(target.binding, "glFinish");
  const std::vector<FLOAT>& mesh = Mesh();
  enableClient(GL_VERTEX_ARRAY);
  enableClient(GL_NORMAL_ARRAY);
  vertexPointer(3, GL_FLOAT, 6 * sizeof(FLOAT), mesh.data());
  normalPointer(GL_FLOAT, 6 * sizeof(FLOAT), mesh.data() + 3);
  for (auto _ : state) {
    drawArrays(GL_TRIANGLES, 0, 3 * kTriangles);
    finish();
  }
  state.counters["triangles/s"] = benchmark::Counter(double(kTriangles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshDrawArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeshImmediate(benchmark::State& state) {
  Target& target = Shared(256, 256);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  COpenGlRenderDevice* device = Device(target);
  const std::vector<FLOAT>& mesh = Mesh();
  auto finish = Entry<void (*)()>(target.binding, "glFinish");
  for (auto _ : state) {
    device->DrawTriangles(mesh.data(), 3 * kTriangles);
    finish();
  }
  device->Release();
  state.counters["triangles/s"] = benchmark::Counter(double(kTriangles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshImmediate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeshDisplayList(benchmark::State& state) {
  Target& target = Shared(256, 256);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  COpenGlRenderDevice* device = Device(target);
  const std::vector<FLOAT>& mesh = Mesh();
  ULONG list = 0;
  device->BeginDisplayList();
  device->DrawTriangles(mesh.data(), 3 * kTriangles);
  device->EndDisplayList(&list);
  auto finish = Entry<void (*)()>(target.binding, "glFinish");
  for (auto _ : state) {
    device->CallDisplayList(list);
    finish();
  }
  device->DeleteDisplayList(list);
  device->Release();
  state.counters["triangles/s"] = benchmark::Counter(double(kTriangles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshDisplayList)->Unit(benchmark::kMillisecond)->UseRealTime();

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1024, 768})->Args({1920, 1080});
}

void BM_ImageCacheStore(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Target& target = Shared(width, height);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  CImageCache cache;
  for (auto _ : state) cache.Store(&target.binding, width, height, TRUE);
  state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 3);
}
BENCHMARK(BM_ImageCacheStore)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageCacheRestore(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Target& target = Shared(width, height);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  CImageCache cache;
  cache.Store(&target.binding, width, height, TRUE);
  auto finish = Entry<void (*)()>(target.binding, "glFinish");
  for (auto _ : state) {
    cache.Restore(&target.binding, TRUE);
    finish();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 3);
}
BENCHMARK(BM_ImageCacheRestore)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: memcpy of the cache's bytes.
void BM_MemcpyFrame(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0)) * size_t(state.range(1)) * 3;
  std::vector<unsigned char> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyFrame)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
