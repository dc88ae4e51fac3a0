// The OpenGL render device on Mesa: a mesh of one million triangles drawn
// in immediate mode and from a display list, against one glDrawArrays of
// the same triangles; and the image cache's store and restore from 640 x
// 480 to 1920 x 1080 against memcpy of the same bytes (`x_memcpy`), beside
// the bare OpenGL read-back and draw calls they stand on. Each run reports its
// time as a ratio of its peer's ("ratio" counter of the peer is 1).
//
// Then the software volume renderer against its reference ray caster: a 256^3
// phantom (a soft ball, a shell and a ramp; 8- and 12-bit; one and three
// channels), turned 20 degrees about y and 15 about x, rendered and presented
// into 512 x 512 through the renderer set in modes 3 and 5 (and mode 0 along
// z), plain and SIMD objects forced, one core. Prints ms per frame and the
// ratios: reference / plain (goal 3) and plain / SIMD (goal 2); then the
// passes on worker pools of 1, 2, 4 and all cores (goal 3 at 4). Mode 0's
// peer is the reference's shadow cast along z with the light at 45 degrees
// between x and z, as the mode 0 pass lights; that cast is one channel's, so
// mode 0 has a reference ratio with one channel only.
//
// Mode 2 (shadows at any rotation): the full frame at 128^3 and 256^3 for
// each principal view axis, grey (one channel) and colour (three), plain
// against SIMD (goals: SIMD at least 2x plain; the x axis, which composites
// through a transposed brick, within 1.5x of the other axes), and the time
// per brick of each stage (load, propagate, shade, composite), plain beside
// SIMD.
//
// Mode 6 (voxel surfaces): render and present at 256^3 for each principal
// view axis, plain against SIMD (goal: SIMD at least 2x plain), beside the
// reference ray caster's surface cast; and Present into 512 x 512 with the
// picture reused (cache hit) and composed again, beside one copy of a
// surface of the picture's size into the window (goal: a cache hit within
// 1.5x of the copy).
//
// Surfaces: the warp pass (mode 3's plain object) reports voxels/s and warp
// Mpixel/s beside its reference ratio above; decimation of a 256^3 ball and a
// noisy blob to 10,000 and 100,000 triangles (time, peak live triangles and
// its ratio to the target, goal about 2 at most; abort latency); strips of a
// 100,000-triangle mesh (build time, vertices sent per triangle, goal near 1;
// beside it the whole unthinned ball, to tell the walk from the thinning);
// 10^7 appended vertices to a paged array against a std::vector (moves and
// copies of each). Mode 8's streamed iso-surface of the 256^3 ball, plain
// against fast edge vertex generator: cells/s, triangles/s, and the store's
// peak bytes over the slabs beside what the whole mesh's records would take
// (a small fraction), and the peak over noise 32 to 256 slices deep (it
// must stay flat in the slab count).
//
// Texture slicing (mode 4): the 256^3 8-bit ball drawn by the pipeline on
// Mesa into 512 x 512, steady frames against the reference ray caster's
// transparency cast of the same view (goal: at least 3 times faster, 0 bytes
// uploaded after the first frame); on the recording device a 512^3 volume
// with a budget of 2, 1 and 0.25 times the frame's need (bytes uploaded a
// frame, statistic 10, frames/s); and 8 readers beside a writer on one
// shared lock (holds/s of each kind).
#include <benchmark/benchmark.h>

#include "bench/support/CopyPair.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/device/ImageCache.h"
#include "dataserver/render3d/device/OpenGlContext.h"
#include "dataserver/render3d/device/OpenGlRenderDevice.h"
#include "dataserver/render3d/device/RenderSurfaceServices.h"
#include "dataserver/render3d/core/PagedArray.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/isosurface/StreamedSurfaceRenderer.h"
#include "dataserver/render3d/isosurface/StripMesh.h"
#include "dataserver/render3d/isosurface/SurfaceDecimator.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/stages/RenderDataSet.h"
#include "dataserver/render3d/software/ShadowRenderer.h"
#include "dataserver/render3d/software/ShadowRendererMmx.h"
#include "dataserver/render3d/software/SoftwareRendererSet.h"
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/ReferenceRayCaster.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A memory DC with a 32-bit DIB, made current with a generic bitmap context.
class Target : public CRenderSurfaceServices {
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

// The path's time over a memcpy of the cache's bytes, timed after it in the same run.
void PrintOverMemcpy(benchmark::State& state, std::chrono::steady_clock::time_point start, size_t bytes) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  bench_support::CopyPair peer(bytes);
  state.counters["x_memcpy"] = seconds / peer.Seconds(std::max<int64_t>(state.iterations(), 50));
}

void BM_ImageCacheStore(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Target& target = Shared(width, height);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  CImageCache cache;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) cache.Store(&target.binding, width, height, TRUE);
  PrintOverMemcpy(state, start, size_t(width) * height * 3);
}
BENCHMARK(BM_ImageCacheStore)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageCacheRestore(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Target& target = Shared(width, height);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  CImageCache cache;
  cache.Store(&target.binding, width, height, TRUE);
  auto finish = Entry<void (*)()>(target.binding, "glFinish");
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    cache.Restore(&target.binding, TRUE);
    finish();
  }
  PrintOverMemcpy(state, start, size_t(width) * height * 3);
}
BENCHMARK(BM_ImageCacheRestore)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the cache stands on: the one read-back and the one draw call
// it makes, alone, on the same frame and bytes.
void BM_BareReadPixelsRgb(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Target& target = Shared(width, height);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  auto readPixels = Entry<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>(target.binding, "glReadPixels");
  auto pixelStore = Entry<void (*)(GLenum, GLint)>(target.binding, "glPixelStorei");
  std::vector<unsigned char> rows(size_t(width) * size_t(height) * 3);
  pixelStore(GL_PACK_ALIGNMENT, 1);
  for (auto _ : state) {
    readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 3);
}
BENCHMARK(BM_BareReadPixelsRgb)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The draw call alone, in the cache's RGB and in Mesa's own BGRA layout.
void BareDrawPixels(benchmark::State& state, GLenum format, size_t bytesPerPixel) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Target& target = Shared(width, height);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  auto drawPixels = Entry<void (*)(GLsizei, GLsizei, GLenum, GLenum, const void*)>(target.binding, "glDrawPixels");
  auto pixelStore = Entry<void (*)(GLenum, GLint)>(target.binding, "glPixelStorei");
  auto rasterPos = Entry<void (*)(GLint, GLint, GLint)>(target.binding, "glRasterPos3i");
  auto disable = Entry<void (*)(GLenum)>(target.binding, "glDisable");
  auto finish = Entry<void (*)()>(target.binding, "glFinish");
  std::vector<unsigned char> rows(size_t(width) * size_t(height) * bytesPerPixel, 0x5A);
  pixelStore(GL_UNPACK_ALIGNMENT, 1);
  disable(GL_DEPTH_TEST);
  for (auto _ : state) {
    rasterPos(-1, -1, 0);
    drawPixels(width, height, format, GL_UNSIGNED_BYTE, rows.data());
    finish();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 3);
}
void BM_BareDrawPixelsRgb(benchmark::State& state) { BareDrawPixels(state, GL_RGB, 3); }
void BM_BareDrawPixelsBgra(benchmark::State& state) { BareDrawPixels(state, GL_BGRA, 4); }
BENCHMARK(BM_BareDrawPixelsRgb)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDrawPixelsBgra)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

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

namespace volume {

using yrel::testing::PhantomChannel;
using yrel::testing::RayChannel;
using yrel::testing::RayView;
using yrel::testing::RayVolume;
using yrel::testing::ReferenceRayCaster;
using yrel::testing::VolumePhantom;

constexpr int kVolume = 256;
constexpr int kPicture = 512;

// The phantom of the current configuration; one at a time to bound memory.
struct Scene {
  int bits = 0, channels = 0, size = 0;
  std::unique_ptr<VolumePhantom> phantom;
  std::unique_ptr<RayVolume> rays;
};
Scene g_scene;

Scene& SceneFor(int bits, int channels, bool rays, int size = kVolume) {
  if (g_scene.bits != bits || g_scene.channels != channels || g_scene.size != size) {
    g_scene = Scene{};
    g_scene.bits = bits, g_scene.channels = channels, g_scene.size = size;
    std::vector<PhantomChannel> list;
    PhantomChannel ball, shell, ramp;
    ball.soft = 8, ball.radius = 0.3, ball.bits = bits;
    shell.shape = PhantomChannel::Shell, shell.radius = 0.4, shell.soft = 4, shell.bits = bits;
    ramp.shape = PhantomChannel::RampZ, ramp.level = 0.5, ramp.bits = bits;
    list.push_back(ball);
    if (channels > 1) list.push_back(shell), list.push_back(ramp);
    g_scene.phantom = std::make_unique<VolumePhantom>();
    if (!g_scene.phantom->Build(size, size, size, list)) std::fprintf(stderr, "phantom failed\n");
  }
  if (rays && !g_scene.rays) g_scene.rays = std::make_unique<RayVolume>(RayVolume::From(*g_scene.phantom));
  return g_scene;
}

void Settings(CRenderPropertyData& s, int mode, int channels) {
  s.SetRenderMode(mode);
  s.SetBackgroundColor(0x202020);
  const COLORREF colours[3] = {0xFFFFFF, 0x00FF00, 0xFF0000};
  for (int c = 0; c < channels; ++c) {
    s.SetChannelColor(c, colours[c]);
    s.SetTransparencyOffset(c, 0.0);
    s.SetTransparencyAscent(c, 0.1);
    s.SetTransparencyMaximum(c, 1.0);
    s.SetLowerThreshold(c, 0.1);
    s.SetUpperThreshold(c, 1.0);
  }
  if (mode != 0) {
    CMatrix4 m;
    m.RotateDegrees(20, 0, 1, 0);
    m.RotateDegrees(15, 1, 0, 0);
    s.SetTransformation(m);
  }
}

// Render and present through the renderer set, one core, the variant forced.
void BM_RendererSet(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0)), bits = static_cast<int>(state.range(1));
  const int channels = static_cast<int>(state.range(2));
  const bool simd = state.range(3) != 0;
  ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
  Scene& scene = SceneFor(bits, channels, false);
  CRenderPropertyData settings;
  Settings(settings, mode, channels);
  CSoftwareRendererSet set;
  CDibSurface picture;
  picture.Resize(kPicture, kPicture);
  HDC dc = picture.GetDC();
  for (auto _ : state) {
    if (set.Render(scene.phantom->Image(), nullptr, nullptr, &settings) < 0 ||
        set.Present(dc, RECT{0, 0, kPicture, kPicture}, &settings) < 0) {
      state.SkipWithError("render failed");
      break;
    }
    // A new frame warps again.
    settings.SetBrightness(settings.GetBrightness() == 1.0 ? 1.0 + 1e-9 : 1.0);
  }
  if (mode == 3) {
    const double voxels = static_cast<double>(kVolume) * kVolume * kVolume * channels;
    state.counters["voxels/s"] = benchmark::Counter(voxels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["warp Mpixel/s"] =
        benchmark::Counter(kPicture * kPicture / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  }
  ForceProcessorFeatures(ForcedProcessor::Detected);
}

// Mode 0 on a worker pool: bands of rows, 8-bit, three channels.
void BM_ShadowProjectionWorkers(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  const bool simd = state.range(1) != 0;
  ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
  Scene& scene = SceneFor(8, 3, false);
  CRenderPropertyData settings;
  Settings(settings, 0, 3);
  CSoftwareRendererSet set;
  set.SetWorkerCount(workers);
  for (auto _ : state) {
    if (set.Render(scene.phantom->Image(), nullptr, nullptr, &settings) < 0) {
      state.SkipWithError("render failed");
      break;
    }
  }
  ForceProcessorFeatures(ForcedProcessor::Detected);
}

// Modes 3 and 5 on a worker pool: bands of intermediate rows, 8-bit, one channel.
void BM_SliceWorkers(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0)), workers = static_cast<int>(state.range(1));
  const bool simd = state.range(2) != 0;
  ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
  Scene& scene = SceneFor(8, 1, false);
  CRenderPropertyData settings;
  Settings(settings, mode, 1);
  CSoftwareRendererSet set;
  set.SetWorkerCount(workers);
  for (auto _ : state) {
    if (set.Render(scene.phantom->Image(), nullptr, nullptr, &settings) < 0) {
      state.SkipWithError("render failed");
      break;
    }
  }
  ForceProcessorFeatures(ForcedProcessor::Detected);
}

void BM_Reference(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0)), bits = static_cast<int>(state.range(1));
  const int channels = static_cast<int>(state.range(2));
  Scene& scene = SceneFor(bits, channels, true);
  CRenderPropertyData settings;
  Settings(settings, mode, channels);
  RayView view;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) view.rotation[r][c] = settings.Transformation().GetElement(r, c);
  view.background = settings.GetBackgroundColor();
  std::vector<RayChannel> list(channels);
  for (int c = 0; c < channels; ++c) {
    list[c].colour = settings.GetChannelColor(c);
    list[c].ascent = 0.1, list[c].lower = 0.1;
  }
  for (auto _ : state) {
    auto out = mode == 0 ? ReferenceRayCaster::CastShadow(*scene.rays, list[0], view, 0, -45, kPicture, kPicture)
                         : ReferenceRayCaster::Cast(*scene.rays, list, view, kPicture, kPicture,
                                                    mode == 3 ? ReferenceRayCaster::Transparency
                                                              : ReferenceRayCaster::Maximum);
    benchmark::DoNotOptimize(out.data());
  }
}

// Mode 2: the views whose principal axes are z, y and x.
void ShadowView(CRenderPropertyData& s, int axis) {
  CMatrix4 m;
  if (axis == 0) m.RotateDegrees(20, 0, 1, 0), m.RotateDegrees(15, 1, 0, 0);
  if (axis == 1) m.RotateDegrees(75, 1, 0, 0), m.RotateDegrees(15, 0, 1, 0);
  if (axis == 2) m.RotateDegrees(75, 0, 1, 0), m.RotateDegrees(15, 1, 0, 0);
  s.SetTransformation(m);
  s.SetRenderMode(2);
  s.SetRoughness(0.5);
  s.SetLightAzimut(30);
  s.SetLightElongation(60);
  s.SetDrawBackground(1);
}

void BM_ShadowFrame(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0)), axis = static_cast<int>(state.range(1));
  const int channels = static_cast<int>(state.range(2));
  const bool simd = state.range(3) != 0;
  ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
  Scene& scene = SceneFor(8, channels, false, size);
  CRenderPropertyData settings;
  Settings(settings, 2, channels);
  ShadowView(settings, axis);
  CSoftwareRendererSet set;
  CDibSurface picture;
  picture.Resize(kPicture, kPicture);
  HDC dc = picture.GetDC();
  for (auto _ : state) {
    if (set.Render(scene.phantom->Image(), nullptr, nullptr, &settings) < 0 ||
        set.Present(dc, RECT{0, 0, kPicture, kPicture}, &settings) < 0) {
      state.SkipWithError("render failed");
      break;
    }
    settings.SetBrightness(settings.GetBrightness() == 1.0 ? 1.0 + 1e-9 : 1.0);
  }
  ForceProcessorFeatures(ForcedProcessor::Detected);
}

// One brick's stage, repeated on a middle brick of the 128^3 grey scene
// after a render has set up the object's tables and light.
void BM_ShadowStage(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  const bool simd = state.range(1) != 0;
  Scene& scene = SceneFor(8, 1, false, 128);
  CRenderPropertyData settings;
  Settings(settings, 2, 1);
  ShadowView(settings, 0);
  std::unique_ptr<CShadowRendererBase> object;
  if (simd) object = std::make_unique<CShadowRendererMmx>();
  else object = std::make_unique<CShadowRenderer>();
  CRenderDataSet data;
  if (object->Render(scene.phantom->Image(), nullptr, &settings) < 0 ||
      data.Init(scene.phantom->Image(), &settings, object->GetVariant()) < 0) {
    state.SkipWithError("render failed");
    return;
  }
  const CViewGeometry& g = object->GetStoredGeometry();
  CTypedArray16 brick, layer;
  if (!brick.Create(2, 4, 26, 26, 4, 26) ||
      !layer.Create(2, 3, g.GetIntermediateHeight() + 64, 2, (g.GetIntermediateWidth() + 67) & ~3)) {
    state.SkipWithError("no memory");
    return;
  }
  object->LoadBrick(&brick, 2, 2, 2, 0, &data);
  for (auto _ : state) {
    switch (stage) {
      case 0: object->LoadBrick(&brick, 2, 2, 2, 0, &data); break;
      case 1: object->PropagateLightZ(&brick); break;
      case 2: object->PropagateLightX(&brick); break;
      case 3: object->ShadeByGradient(&brick, 0.5); break;
      case 4: object->CompositeBrickZ(&brick, &layer, 2, 2, 2); break;
      case 5: object->CompositeBrickX(&brick, &layer, 2, 2, 2); break;
    }
    benchmark::DoNotOptimize(brick.GetData());
  }
}

// Mode 6: a ball and a shell, threshold 0.5, the view's principal axis z, y or x.
void SurfaceSettings(CRenderPropertyData& s, int axis) {
  Settings(s, 6, 1);
  ShadowView(s, axis);
  s.SetRenderMode(6);
  s.SetDrawBackground(0);
  s.SetLowerThreshold(0, 0.5);
}

void BM_SurfaceFrame(benchmark::State& state) {
  const int axis = static_cast<int>(state.range(0));
  const bool simd = state.range(1) != 0;
  ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
  Scene& scene = SceneFor(8, 1, false);
  CRenderPropertyData settings;
  SurfaceSettings(settings, axis);
  CSoftwareRendererSet set;
  CDibSurface picture;
  picture.Resize(kPicture, kPicture);
  HDC dc = picture.GetDC();
  for (auto _ : state) {
    if (set.Render(scene.phantom->Image(), nullptr, nullptr, &settings) < 0 ||
        set.Present(dc, RECT{0, 0, kPicture, kPicture}, &settings) < 0) {
      state.SkipWithError("render failed");
      break;
    }
  }
  ForceProcessorFeatures(ForcedProcessor::Detected);
}

void BM_SurfaceReference(benchmark::State& state) {
  const int axis = static_cast<int>(state.range(0));
  Scene& scene = SceneFor(8, 1, true);
  CRenderPropertyData settings;
  SurfaceSettings(settings, axis);
  RayView view;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) view.rotation[r][c] = settings.Transformation().GetElement(r, c);
  yrel::testing::RaySurface surface;
  surface.threshold = static_cast<int>(0.5 * 255) / 255.0;
  for (auto _ : state) {
    auto out = ReferenceRayCaster::CastSurface(*scene.rays, surface, view, kPicture, kPicture);
    benchmark::DoNotOptimize(out.data());
  }
}

// Present after one render: cached (nothing changes) or composed (the
// highlight exponent changes every time).
void BM_SurfacePresent(benchmark::State& state) {
  const bool cached = state.range(0) != 0, simd = state.range(1) != 0;
  ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily6 : ForcedProcessor::NoMmx);
  Scene& scene = SceneFor(8, 1, false);
  CRenderPropertyData settings;
  SurfaceSettings(settings, 0);
  CSoftwareRendererSet set;
  CDibSurface picture;
  picture.Resize(kPicture, kPicture);
  HDC dc = picture.GetDC();
  if (set.Render(scene.phantom->Image(), nullptr, nullptr, &settings) < 0) {
    state.SkipWithError("render failed");
    return;
  }
  for (auto _ : state) {
    if (!cached) settings.SetShininess(0, settings.GetShininess(0) == 1.0 ? 1.5 : 1.0);
    if (set.Present(dc, RECT{0, 0, kPicture, kPicture}, &settings) < 0) {
      state.SkipWithError("present failed");
      break;
    }
  }
  ForceProcessorFeatures(ForcedProcessor::Detected);
}

// The peer of a cache hit: one copy of a surface of the picture's size (the
// window's plus the one-pixel border mode 6 composes) into the window.
void BM_SurfaceCopy(benchmark::State& state) {
  CDibSurface source, target;
  source.Resize(kPicture + 2, kPicture + 2), target.Resize(kPicture, kPicture);
  std::memset(source.GetBits(), 0x40, static_cast<size_t>(kPicture + 2) * (kPicture + 2) * 4);
  HDC dc = target.GetDC();
  for (auto _ : state) {
    if (source.Paint(dc, RECT{0, 0, kPicture, kPicture}, 0, 0, 0) < 0) {
      state.SkipWithError("copy failed");
      break;
    }
  }
}

const char* const kShadowStages[] = {"load (data set rows)", "propagate along z", "propagate along x", "shade",
                                     "composite along z", "composite along x"};

// Decimation: shape 0 a ball, 1 a noisy blob, at 256^3 (8-bit).
VolumePhantom& DecimationVolume(int shape) {
  // Kept to the end of the process: destroyed at exit they would outlive
  // the image memory they hold.
  static VolumePhantom* phantoms[2] = {nullptr, nullptr};
  if (!phantoms[shape]) {
    g_scene = Scene{};  // one large volume at a time
    PhantomChannel c;
    c.shape = shape ? PhantomChannel::NoisySphere : PhantomChannel::Sphere;
    c.radius = 0.35, c.soft = 4;
    phantoms[shape] = new VolumePhantom;
    if (!phantoms[shape]->Build(kVolume, kVolume, kVolume, {c}, 1, 1, 1)) std::fprintf(stderr, "phantom failed\n");
  }
  return *phantoms[shape];
}

CRenderPropertyData& DecimationSettings(LONG target) {
  static CRenderPropertyData s;
  s.Reset();
  s.SetLowerThreshold(0, 0.5);
  s.SetSurfaceDetailLimit(target);
  return s;
}

void BM_Decimate(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const LONG target = static_cast<LONG>(state.range(1));
  VolumePhantom& volume = DecimationVolume(shape);
  size_t peak = 0;
  LONG triangles = 0;
  for (auto _ : state) {
    std::unique_ptr<CSurfaceDecimator> d(CreateSurfaceDecimator());
    CStripMesh strips;
    if (!d || d->BuildChannel(&strips, volume.Image(), nullptr, 0, DecimationSettings(target)) < 0) {
      state.SkipWithError("decimation failed");
      break;
    }
    peak = d->GetPeakTriangles();
    triangles = strips.GetTriangleTotal();
  }
  state.counters["peak live"] = static_cast<double>(peak);
  state.counters["peak/target"] = static_cast<double>(peak) / static_cast<double>(target);
  state.counters["triangles"] = triangles;
}

// The streamed surface with its generator chosen, noting the store's
// bytes and the triangles drawn at every slab.
class MeasuredStream : public CStreamedSurfaceRenderer {
 public:
  explicit MeasuredStream(bool fast) : m_fast(fast) {}
  HRESULT Init(const CRenderPropertyData& settings) override {
    const HRESULT hr = CStreamedSurfaceRenderer::Init(settings);
    if (hr < 0) return hr;
    delete m_generator;
    m_generator = m_fast ? static_cast<CEdgeVertexGenerator*>(new CEdgeVertexGeneratorFast)
                         : static_cast<CEdgeVertexGenerator*>(new CEdgeVertexGeneratorPlain);
    return S_OK;
  }
  HRESULT ReduceRow(CProgressSink& sink) override {
    size_t count = 0;
    GetMesh().GetTriangleSlots(-1, &count);
    triangles += count;
    peak = std::max(peak, GetMesh().GetCommittedBytes());
    return CStreamedSurfaceRenderer::ReduceRow(sink);
  }
  HRESULT Finish(CProgressSink& sink) override {
    size_t count = 0;
    GetMesh().GetTriangleSlots(-1, &count);
    triangles += count;
    return CStreamedSurfaceRenderer::Finish(sink);
  }
  size_t peak = 0, triangles = 0;

 private:
  bool m_fast;
};

void BM_StreamedSurface(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  VolumePhantom& volume = DecimationVolume(0);
  CRenderPropertyData& settings = DecimationSettings(0);
  size_t peak = 0, triangles = 0;
  for (auto _ : state) {
    MeasuredStream stream(fast);
    if (stream.RenderChannel(nullptr, volume.Image(), nullptr, 0, settings) < 0) {
      state.SkipWithError("streamed surface failed");
      break;
    }
    peak = stream.peak, triangles = stream.triangles;
  }
  const double cells = std::pow(kVolume - 1.0, 3);
  state.counters["cells/s"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["triangles/s"] =
      benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak MB"] = static_cast<double>(peak) / (1 << 20);
  const double whole = static_cast<double>(triangles) * (sizeof(CSurfaceTriangle) + sizeof(CSurfaceVertex) / 2);
  state.counters["peak/whole mesh"] = static_cast<double>(peak) / whole;
}
BENCHMARK(BM_StreamedSurface)->ArgName("fast")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store's peak against the slab count: noise of 256 x 256 samples per
// slice, 32 to 256 slices deep, so every slab carries about the same
// surface; the peak must not grow with the depth.
void BM_StreamedSurfaceDepth(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  static VolumePhantom* noise = nullptr;
  static int built = 0;
  if (built != depth) {
    delete noise;
    PhantomChannel c;
    c.shape = PhantomChannel::Noise;
    noise = new VolumePhantom;
    if (!noise->Build(kVolume, kVolume, depth, {c}, 1, 1, 1)) std::fprintf(stderr, "phantom failed\n");
    built = depth;
  }
  size_t peak = 0, triangles = 0;
  for (auto _ : state) {
    MeasuredStream stream(true);
    if (stream.RenderChannel(nullptr, noise->Image(), nullptr, 0, DecimationSettings(0)) < 0) {
      state.SkipWithError("streamed surface failed");
      break;
    }
    peak = stream.peak, triangles = stream.triangles;
  }
  state.counters["peak MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_StreamedSurfaceDepth)->ArgName("slices")->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

// The time from the first abort answer to the end of the build.
class TimedAbortProgress : public yrel::testing::CRecordingProgress {
 public:
  STDMETHODIMP get_Abort(VARIANT_BOOL* value) override {
    const HRESULT hr = CRecordingProgress::get_Abort(value);
    if (*value && !asked.exchange(true)) first = std::chrono::steady_clock::now();
    return hr;
  }
  std::atomic<bool> asked{false};
  std::chrono::steady_clock::time_point first;
};

void BM_DecimateAbort(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  VolumePhantom& volume = DecimationVolume(shape);
  double latency = 0;
  for (auto _ : state) {
    CComObject<TimedAbortProgress>* progress = nullptr;
    if (FAILED(CComObject<TimedAbortProgress>::CreateInstance(&progress))) break;
    progress->AddRef();
    progress->abortAfter = (kVolume - 1) * (kVolume / 2);  // half the slices
    std::unique_ptr<CSurfaceDecimator> d(CreateSurfaceDecimator());
    CStripMesh strips;
    const HRESULT hr = d->BuildChannel(&strips, volume.Image(), progress, 0, DecimationSettings(10000));
    const auto end = std::chrono::steady_clock::now();
    if (hr != E_ABORT || !progress->asked) state.SkipWithError("no abort");
    latency = std::chrono::duration<double, std::milli>(end - progress->first).count();
    progress->Release();
  }
  state.counters["abort latency ms"] = latency;
}

// Strips of the 100,000-triangle ball (or the whole ball): the strip build
// timed alone.
class StripTimingDecimator : public CSurfaceDecimatorBasic {
 public:
  HRESULT Finish(CProgressSink& sink) override {
    const HRESULT hr = CSurfaceDecimatorBasic::Finish(sink);
    if (hr < 0) return hr;
    CStripMesh strips;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) strips.BuildFromTriangles(&m_mesh);
    milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRepeats;
    perTriangle = static_cast<double>(strips.GetVertexTotal()) / strips.GetTriangleTotal();
    triangles = strips.GetTriangleTotal();
    return hr;
  }
  static constexpr int kRepeats = 10;
  double milliseconds = 0, perTriangle = 0;
  LONG triangles = 0;
};

constexpr LONG kWholeSurface = 1 << 30;  // a detail limit above any triangle count

void BM_StripBuild(benchmark::State& state) {
  const LONG target = static_cast<LONG>(state.range(0));
  VolumePhantom& volume = DecimationVolume(0);
  StripTimingDecimator d;
  state.SetLabel(target == kWholeSurface ? "whole ball" : "thinned ball");
  for (auto _ : state) {
    CStripMesh strips;
    if (d.BuildChannel(&strips, volume.Image(), nullptr, 0, DecimationSettings(target)) < 0) {
      state.SkipWithError("decimation failed");
      break;
    }
  }
  state.counters["strip build ms"] = d.milliseconds;
  state.counters["vertices/triangle"] = d.perTriangle;
  state.counters["triangles"] = d.triangles;
}

constexpr size_t kAppended = 10000000;

void BM_AppendPaged(benchmark::State& state) {
  size_t moves = 0;
  for (auto _ : state) {
    CPagedArray array;
    moves = 0;
    void* base = nullptr;
    for (size_t i = 0; i < kAppended; ++i) {
      auto* v = static_cast<StripVertex*>(array.Append(1, sizeof(StripVertex), 43690));
      if (!v) break;
      v->x = static_cast<float>(i);
      if (array.m_elements != base) ++moves, base = array.m_elements;
    }
    benchmark::DoNotOptimize(array.m_elements);
  }
  state.counters["moves (one copy each)"] = static_cast<double>(moves > 0 ? moves - 1 : 0);
}

void BM_AppendVector(benchmark::State& state) {
  size_t moves = 0;
  for (auto _ : state) {
    std::vector<StripVertex> array;
    moves = 0;
    const StripVertex* base = nullptr;
    for (size_t i = 0; i < kAppended; ++i) {
      array.push_back(StripVertex{static_cast<float>(i), 0, 0, 0, 0, 0});
      if (array.data() != base) ++moves, base = array.data();
    }
    benchmark::DoNotOptimize(array.data());
  }
  state.counters["moves (one copy each)"] = static_cast<double>(moves > 0 ? moves - 1 : 0);
}

// Mode 4 on Mesa: the first frame uploads the slices; the timed frames are
// the steady ones, each finished before the next.
void BM_TexturePipeline(benchmark::State& state) {
  Target& target = Shared(kPicture, kPicture);
  if (!target.Ready()) return state.SkipWithError("no OpenGL context");
  Scene& scene = SceneFor(8, 1, false);
  CRenderPropertyData settings;
  Settings(settings, kRenderSurfaceAccurate, 1);
  COpenGlRenderDevice* device = Device(target);
  auto finish = Entry<void (*)()>(target.binding, "glFinish");
  CImageSource source(scene.phantom->Image());
  CVolumeTexturePipeline pipeline;
  if (FAILED(pipeline.Render(device, settings, source, nullptr))) {
    device->Release();
    return state.SkipWithError("first frame failed");
  }
  finish();
  const double firstUpload = pipeline.GetStatistic(16);
  double steadyUpload = 0;
  for (auto _ : state) {
    if (FAILED(pipeline.Render(device, settings, source, nullptr))) {
      state.SkipWithError("frame failed");
      break;
    }
    finish();
    steadyUpload += pipeline.GetStatistic(16);
  }
  state.counters["first frame bytes uploaded"] = firstUpload;
  state.counters["bytes uploaded after it"] = steadyUpload;
  state.counters["statistic 10"] = pipeline.GetStatistic(10);
  pipeline.ReleaseResources(device, -1);
  device->Release();
}

// The recording device with a budget of range(0) percent of the frame's
// need; every frame sees the same view, the timed ones after a first.
void BM_TexturePipelineBudget(benchmark::State& state) {
  constexpr int kLarge = 512;
  Scene& scene = SceneFor(8, 1, false, kLarge);
  CRenderPropertyData settings;
  Settings(settings, kRenderSurfaceAccurate, 1);
  CImageSource source(scene.phantom->Image());
  auto* device = new yrel::testing::FakeRenderDevice;
  device->viewportWidth = device->viewportHeight = kPicture;
  device->caps.budget = 0x7FFFFFFF;
  CVolumeTexturePipeline pipeline;
  if (FAILED(pipeline.Render(device, settings, source, nullptr))) {
    device->Release();
    return state.SkipWithError("measuring frame failed");
  }
  const double need = pipeline.GetStatistic(16);
  pipeline.ReleaseResources(device, -1);
  device->caps.budget = static_cast<LONG>(std::min(need * state.range(0) / 100.0, 2147483647.0));
  if (FAILED(pipeline.Render(device, settings, source, nullptr))) {
    device->Release();
    return state.SkipWithError("first frame failed");
  }
  const double first = pipeline.GetStatistic(16);
  double uploaded = 0;
  for (auto _ : state) {
    device->calls.clear();
    if (FAILED(pipeline.Render(device, settings, source, nullptr))) {
      state.SkipWithError("frame failed");
      break;
    }
    uploaded += pipeline.GetStatistic(16);
  }
  state.counters["need (bytes)"] = need;
  state.counters["first frame uploaded"] = first;
  state.counters["later frames uploaded"] = uploaded / static_cast<double>(state.iterations());
  state.counters["statistic 10"] = pipeline.GetStatistic(10);
  state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  pipeline.ReleaseResources(device, -1);
  device->Release();
}

// Thread 0 writes, the others read, each holding the lock for a few
// hundred cycles of work.
CSharedLock g_sharedLock;
std::atomic<long> g_guarded{0};
void BM_SharedLockReadersAndWriter(benchmark::State& state) {
  const bool writer = state.thread_index() == 0;
  for (auto _ : state) {
    if (writer) {
      g_sharedLock.LockExclusive();
      g_guarded.fetch_add(1, std::memory_order_relaxed);
      g_sharedLock.UnlockExclusive();
    } else {
      g_sharedLock.LockShared();
      benchmark::DoNotOptimize(g_guarded.load(std::memory_order_relaxed));
      g_sharedLock.UnlockShared();
    }
  }
  state.counters[writer ? "exclusive holds/s" : "shared holds/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Register() {
  benchmark::RegisterBenchmark("BM_TexturePipeline", BM_TexturePipeline)
      ->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
  for (int percent : {200, 100, 25})
    benchmark::RegisterBenchmark("BM_TexturePipelineBudget", BM_TexturePipelineBudget)
        ->Arg(percent)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
  benchmark::RegisterBenchmark("BM_SharedLockReadersAndWriter", BM_SharedLockReadersAndWriter)
      ->Threads(9)->MinTime(0.5)->UseRealTime();
  for (int shape : {0, 1})
    for (int target : {10000, 100000})
      benchmark::RegisterBenchmark("BM_Decimate", BM_Decimate)
          ->Args({shape, target})->Unit(benchmark::kMillisecond)->Iterations(1);
  for (int shape : {0, 1})
    benchmark::RegisterBenchmark("BM_DecimateAbort", BM_DecimateAbort)
        ->Args({shape})->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("BM_StripBuild", BM_StripBuild)
      ->Arg(100000)->Arg(kWholeSurface)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("BM_AppendPaged", BM_AppendPaged)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("BM_AppendVector", BM_AppendVector)->Unit(benchmark::kMillisecond)->Iterations(3);
  for (int axis : {0, 1, 2}) {
    benchmark::RegisterBenchmark("BM_SurfaceReference", BM_SurfaceReference)
        ->Args({axis})->Unit(benchmark::kMillisecond)->Iterations(1);
    for (int simd : {0, 1})
      benchmark::RegisterBenchmark("BM_SurfaceFrame", BM_SurfaceFrame)
          ->Args({axis, simd})->Unit(benchmark::kMillisecond)->MinTime(2.0);
  }
  for (int cached : {1, 0})
    for (int simd : {0, 1})
      benchmark::RegisterBenchmark("BM_SurfacePresent", BM_SurfacePresent)
          ->Args({cached, simd})->Unit(benchmark::kMicrosecond)->MinTime(0.5);
  benchmark::RegisterBenchmark("BM_SurfaceCopy", BM_SurfaceCopy)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
  for (int size : {128, 256})
    for (int channels : {1, 3})
      for (int axis : {0, 1, 2})
        for (int simd : {0, 1})
          benchmark::RegisterBenchmark("BM_ShadowFrame", BM_ShadowFrame)
              ->Args({size, axis, channels, simd})->Unit(benchmark::kMillisecond)->MinTime(size > 128 ? 2.0 : 1.0);
  for (int stage = 0; stage < 6; ++stage)
    for (int simd : {0, 1})
      benchmark::RegisterBenchmark("BM_ShadowStage", BM_ShadowStage)
          ->Args({stage, simd})->Unit(benchmark::kMicrosecond)->MinTime(0.5);
  for (int bits : {8, 12})
    for (int channels : {1, 3}) {
      for (int mode : {3, 5}) {
        benchmark::RegisterBenchmark("BM_Reference", BM_Reference)
            ->Args({mode, bits, channels})->Unit(benchmark::kMillisecond)->Iterations(1);
        for (int simd : {0, 1})
          benchmark::RegisterBenchmark("BM_RendererSet", BM_RendererSet)
              ->Args({mode, bits, channels, simd})->Unit(benchmark::kMillisecond)->MinTime(1.0);
      }
      if (channels == 1)
        benchmark::RegisterBenchmark("BM_Reference", BM_Reference)
            ->Args({0, bits, channels})->Unit(benchmark::kMillisecond)->Iterations(1);
      for (int simd : {0, 1})
        benchmark::RegisterBenchmark("BM_RendererSet", BM_RendererSet)
            ->Args({0, bits, channels, simd})->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
  const int all = static_cast<int>(std::thread::hardware_concurrency());
  for (int mode : {3, 5})
    for (int simd : {0, 1})
      for (int workers : {1, 2, 4, all > 0 ? all : 1})
        benchmark::RegisterBenchmark("BM_SliceWorkers", BM_SliceWorkers)
            ->Args({mode, workers, simd})->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
  for (int simd : {0, 1})
    for (int workers : {1, 2, 4, all > 0 ? all : 1})
      benchmark::RegisterBenchmark("BM_ShadowProjectionWorkers", BM_ShadowProjectionWorkers)
          ->Args({workers, simd})->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
}

// Prints ms per frame and the ratios of each configuration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    {
      const double pipeline = Find("BM_TexturePipeline/"), reference = Find("BM_Reference/3/8/1/iterations:1");
      std::printf("\nmode 4 by texture slicing on Mesa (256^3, 8-bit, 512 x 512): %.1f ms a steady frame, reference "
                  "ray caster %.1f ms", pipeline, reference);
      if (pipeline > 0 && reference > 0) std::printf(", reference / pipeline %.2f (goal >= 3)", reference / pipeline);
      std::printf("\n");
    }
    std::printf("\nms per frame (512 x 512, 256^3, one core) and ratios; goals: reference / plain >= 3, plain / SIMD >= 2\n");
    for (int bits : {8, 12})
      for (int channels : {1, 3})
        for (int mode : {3, 5, 0}) {
          const std::string config = std::to_string(mode) + "/" + std::to_string(bits) + "/" + std::to_string(channels);
          const double plain = Find("BM_RendererSet/" + config + "/0"), simd = Find("BM_RendererSet/" + config + "/1");
          const double reference = Find("BM_Reference/" + config + "/iterations:1");
          std::printf("  mode %d, %2d-bit, %d channel(s): reference ", mode, bits, channels);
          if (reference > 0) std::printf("%8.1f", reference);
          else std::printf("       -");
          std::printf("  plain %7.1f  SIMD %7.1f", plain, simd);
          if (reference > 0 && plain > 0) std::printf("  reference/plain %5.2f", reference / plain);
          if (plain > 0 && simd > 0) std::printf("  plain/SIMD %5.2f", plain / simd);
          std::printf("\n");
        }
    std::printf("\nmode 2 frames (512 x 512, one core): ms per frame; goals: plain / SIMD >= 2, x axis / others <= 1.5\n");
    for (int size : {128, 256})
      for (int channels : {1, 3}) {
        double simdTimes[3] = {0, 0, 0};
        for (int axis : {0, 1, 2}) {
          const std::string config = std::to_string(size) + "/" + std::to_string(axis) + "/" + std::to_string(channels);
          const double plain = Find("BM_ShadowFrame/" + config + "/0"), simd = Find("BM_ShadowFrame/" + config + "/1");
          simdTimes[axis] = simd;
          std::printf("  %d^3, %s, axis %c: plain %7.1f  SIMD %7.1f", size, channels == 1 ? "grey  " : "colour",
                      "zyx"[axis], plain, simd);
          if (plain > 0 && simd > 0) std::printf("  plain/SIMD %5.2f", plain / simd);
          std::printf("\n");
        }
        const double others = simdTimes[0] > simdTimes[1] ? simdTimes[0] : simdTimes[1];
        if (others > 0 && simdTimes[2] > 0) std::printf("  %d^3, %s: SIMD x axis / slower other axis %5.2f\n", size,
                                                        channels == 1 ? "grey" : "colour", simdTimes[2] / others);
      }
    std::printf("\nmode 6 frames (256^3, 512 x 512, one core): ms per frame; goal: plain / SIMD >= 2\n");
    for (int axis : {0, 1, 2}) {
      const double plain = Find("BM_SurfaceFrame/" + std::to_string(axis) + "/0");
      const double simd = Find("BM_SurfaceFrame/" + std::to_string(axis) + "/1");
      const double reference = Find("BM_SurfaceReference/" + std::to_string(axis) + "/");
      std::printf("  axis %c: reference %8.1f  plain %7.1f  SIMD %7.1f", "zyx"[axis], reference, plain, simd);
      if (plain > 0 && simd > 0) std::printf("  plain/SIMD %5.2f", plain / simd);
      if (plain > 0 && reference > 0) std::printf("  reference/plain %5.2f", reference / plain);
      std::printf("\n");
    }
    const double copy = Find("BM_SurfaceCopy");
    std::printf("mode 6 present (512 x 512): microseconds; goal: cache hit / one surface copy <= 1.5\n");
    for (int simd : {0, 1}) {
      const double hit = Find("BM_SurfacePresent/1/" + std::to_string(simd));
      const double composed = Find("BM_SurfacePresent/0/" + std::to_string(simd));
      std::printf("  %s: cache hit %8.1f  composed %8.1f  one copy %8.1f", simd ? "SIMD " : "plain", hit, composed, copy);
      if (hit > 0 && copy > 0) std::printf("  hit/copy %5.2f", hit / copy);
      std::printf("\n");
    }
    std::printf("\nmode 2 brick stages (one 24^3 brick, grey): microseconds per brick\n");
    for (int stage = 0; stage < 6; ++stage) {
      const double plain = Find("BM_ShadowStage/" + std::to_string(stage) + "/0");
      const double simd = Find("BM_ShadowStage/" + std::to_string(stage) + "/1");
      std::printf("  %-21s plain %8.1f  SIMD %8.1f", kShadowStages[stage], plain, simd);
      if (plain > 0 && simd > 0) std::printf("  plain/SIMD %5.2f", plain / simd);
      std::printf("\n");
    }
    std::printf("\nmode 0 pass on a worker pool (8-bit, three channels): speed-up over one worker; goal 3 at 4\n");
    for (int variant : {0, 1}) {
      std::map<int, double> byWorkers;
      for (const auto& [name, time] : times_) {
        int workers = 0, simd = -1;
        if (std::sscanf(name.c_str(), "BM_ShadowProjectionWorkers/%d/%d", &workers, &simd) == 2 && simd == variant)
          byWorkers[workers] = time;
      }
      const double one = byWorkers.count(1) ? byWorkers[1] : 0;
      for (const auto& [workers, time] : byWorkers)
        if (one > 0)
          std::printf("  %s, %2d worker(s): %7.1f ms  x%.2f\n", variant ? "SIMD " : "plain", workers, time, one / time);
    }
    std::printf("\nmodes 3 and 5 on a worker pool (8-bit, one channel, render only): speed-up over one worker\n");
    for (int mode : {3, 5})
      for (int variant : {0, 1}) {
        std::map<int, double> byWorkers;
        for (const auto& [name, time] : times_) {
          int m = 0, workers = 0, simd = -1;
          if (std::sscanf(name.c_str(), "BM_SliceWorkers/%d/%d/%d", &m, &workers, &simd) == 3 && m == mode &&
              simd == variant)
            byWorkers[workers] = time;
        }
        const double one = byWorkers.count(1) ? byWorkers[1] : 0;
        for (const auto& [workers, time] : byWorkers)
          if (one > 0)
            std::printf("  mode %d %s, %2d worker(s): %7.1f ms  x%.2f\n", mode, variant ? "SIMD " : "plain", workers,
                        time, one / time);
      }
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, time] : times_)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0;
  }
  std::map<std::string, double> times_;
};

}  // namespace volume

int main(int argc, char** argv) {
  SetImageMessageSink({[](DWORD) {}, {}, {}});
  volume::Register();
  benchmark::Initialize(&argc, argv);
  volume::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The phantom's store goes back to the image memory while that still
  // exists (it ends with the other statics, before this global would).
  volume::g_scene = volume::Scene{};
  return 0;
}
