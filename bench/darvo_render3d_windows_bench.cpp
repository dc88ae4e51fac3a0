// Volume texel extraction (Z, Y and X tiles of one and three channels, 8
// and 16 bit, AVX2 kernels and portable ones, and large Z tiles of three)
// against a memcpy of the same bytes, and a render window's read-back into
// a bitmap (RGB to BGRX) against a memcpy of the bitmap:
// each path reports `x_memcpy`, its time over the memcpy's, timed in the
// same run (mixed Z tiles, whose rows may be shared out to worker threads,
// also `x_memcpy_one_thread`, on the calling thread alone, against the same
// copy; times are real times); the memcpy pairs also run as benchmarks of
// their own. Mode 4
// through Mesa: frames per second of a turning 256x256x256 and 512x512x128
// recording, with the overlay's texel and pixel rates; and mode 4 of the
// 256x256x256 recording at 512 x 512 in renderer kind 4 (the platform's
// Direct3D on the same Mesa) beside kind 0 in the same run (`x_kind0`, goal
// at most 1.5); the platform's Direct3D 8 drawing 100000 small strips, one
// call each, beside one call of the same triangles (`x_one_batch`, and the
// cost of one call in microseconds).
#include <benchmark/benchmark.h>

#include "bench/support/CopyPair.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/stages/TexelRowKernels.h"
#include "dataserver/render3d/stages/TexelRowShares.h"
#include "dataserver/render3d/stages/VolumeTextureBuilder.h"
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/HardwareRenderWindow.h"
#include "dataserver/render3d/windows/RenderWindowBase.h"
#include "dataserver/render3d/direct3d/Direct3dBackEnds.h"
#include "platform/base/Module.h"
#include "platform/d3d/D3D8.h"
#include "platform/d3d/Direct3dModules.h"
#include "platform/gl/WinGl.h"
#include "platform/win/WinUser.h"

namespace {

using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

constexpr int kX = 256, kY = 256, kZ = 64;
// The large tiles' volume: planes of 512 x 512.
constexpr int kLargeEdge = 512, kLargeZ = 8;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

using bench_support::CopyPair;

struct Volume {
  VolumePhantom phantom;
  CImageSource source;
  CRenderPropertyData settings;
  CVolumeLookupTables tables;
  Volume(int bits, int channels, int edge = kX, int planes = kZ) {
    std::vector<PhantomChannel> list(channels);
    for (auto& c : list) c.shape = PhantomChannel::Noise, c.bits = bits;
    phantom.Build(edge, edge, planes, list);
    source.Attach(phantom.Image());
  }
};

Volume& VolumeOf(int bits, int channels) {
  static Volume v8x1(8, 1), v16x1(16, 1), v8x3(8, 3), v16x3(16, 3);
  return bits == 8 ? (channels == 1 ? v8x1 : v8x3) : (channels == 1 ? v16x1 : v16x3);
}

Volume& LargeVolumeOf(int bits) {
  static Volume v8(8, 3, kLargeEdge, kLargeZ), v16(16, 3, kLargeEdge, kLargeZ);
  return bits == 8 ? v8 : v16;
}

// Arguments: axis (0 z, 1 y, 2 x), bits, channels, AVX2 kernels (1, where
// the processor has them) or the portable ones (0), and for one channel
// the texels: palette indices (0, the palette ramp, computed) or RGBA
// through the colour table (1, looked up); mixed channels are RGBA.
// Tiles of edge x edge texels (Z) or edge x planes (Y, X).
void ExtractTiles(benchmark::State& state, Volume& volume, int edge, int planes) {
  const int axis = static_cast<int>(state.range(0));
  const int channels = static_cast<int>(state.range(2));
  const bool colour = channels > 1 || state.range(4) != 0;
  UseWideTexelKernels(state.range(3) != 0);
  struct Restore {
    ~Restore() {
      UseWideTexelKernels(true);
      UseTexelRowShares(true);
    }
  } restore;
  CVolumeTextureBuilder builder;
  const int format = colour ? kTexelRgba : kTexelPalette;
  if (builder.BuildLookupTables(volume.tables, volume.source, volume.settings, false, format) != S_OK)
    return state.SkipWithError("no lookup tables");
  CSliceTexture record;
  record.axis = axis, record.format = format, record.z0 = axis == 0 ? planes / 2 : 0;
  record.y0 = axis == 1 ? edge / 2 : 0, record.x0 = axis == 2 ? edge / 2 : 0;
  record.width = edge;
  record.height = axis == 0 ? edge : planes;
  std::vector<BYTE> texels;
  const size_t bytes = size_t(record.width) * record.height * TexelSizeOf(format);
  // Y and X tiles run through their stack in order as the texture
  // pipeline takes them (the builder reads neighbouring sections in
  // blocks); Z tiles repeat one tile.
  int at = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    if (axis == 1) record.y0 = at, at = (at + 1) % edge;
    if (axis == 2) record.x0 = at, at = (at + 1) % edge;
    if (builder.ExtractSlice(texels, record, &volume.tables, volume.settings, volume.source) != S_OK)
      return state.SkipWithError("extraction failed");
    benchmark::DoNotOptimize(texels.data());
  }
  const double seconds = SecondsSince(start) / double(state.iterations());
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
  CopyPair peer(bytes);
  const double copy = peer.Seconds(std::max<int64_t>(state.iterations(), 100));
  state.counters["x_memcpy"] = seconds / copy;
  // Mixed tiles may share their rows out to worker threads: the same tile
  // on this thread alone, against the same copy.
  if (channels > 1 && axis == 0) {
    UseTexelRowShares(false);
    const int64_t times = std::max<int64_t>(state.iterations(), 100);
    const auto alone = Clock::now();
    for (int64_t i = 0; i < times; ++i) {
      builder.ExtractSlice(texels, record, &volume.tables, volume.settings, volume.source);
      benchmark::DoNotOptimize(texels.data());
    }
    state.counters["x_memcpy_one_thread"] = SecondsSince(alone) / double(times) / copy;
    UseTexelRowShares(true);
  }
}

void BM_ExtractTile(benchmark::State& state) {
  ExtractTiles(state, VolumeOf(static_cast<int>(state.range(1)), static_cast<int>(state.range(2))), kX, kZ);
}
BENCHMARK(BM_ExtractTile)
    ->ArgsProduct({{0, 1, 2}, {8, 16}, {1, 3}, {1, 0}, {0}})
    ->ArgsProduct({{0, 1, 2}, {8, 16}, {1}, {1, 0}, {1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Z tiles of 512 x 512 mixed from three channels; arguments as above.
void BM_ExtractLargeTile(benchmark::State& state) {
  ExtractTiles(state, LargeVolumeOf(static_cast<int>(state.range(1))), kLargeEdge, kLargeZ);
}
BENCHMARK(BM_ExtractLargeTile)
    ->ArgsProduct({{0}, {8, 16}, {3}, {1}, {0}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same bytes as the tile, copied.
void BM_ExtractTileMemcpy(benchmark::State& state) {
  const int axis = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(2));
  const size_t bytes = size_t(axis == 2 ? kY : kX) * (axis == 0 ? kY : kZ) * (channels == 1 ? 1 : 4);
  CopyPair pair(bytes);
  for (auto _ : state) pair.Copy();
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_ExtractTileMemcpy)->ArgsProduct({{0, 1, 2}, {8, 16}, {1, 3}})->Unit(benchmark::kMicrosecond);

class ReadBackWindow : public CRenderWindowBase {
 protected:
  BOOL CanReuseImage() override { return TRUE; }
  HRESULT ReleaseResources(IRenderDevice*, LONG) override { return S_OK; }
  HRESULT Render(IRenderDevice*, CProgressSink*) override { return S_OK; }
  HRESULT Paint(IRenderDevice*, CProgressSink*) override { return S_OK; }
  void OnRenderDone() override {}
  HRESULT Resize(IRenderDevice*, CProgressSink*) override { return S_OK; }
};

void BM_CopyToBitmap(benchmark::State& state) {
  yrel::platform::gl::RegisterOpenGlModules();
  SetRenderLibraryInstance(GetModuleHandleA(nullptr));
  auto* window = new ReadBackWindow;
  window->Create(nullptr, 0);
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  window->SetPosition(RECT{0, 0, width, height}, FALSE);
  CDibSurface surface;
  const auto start = Clock::now();
  for (auto _ : state) {
    if (window->CopyToBitmap(&surface, TRUE) != S_OK) {
      state.SkipWithError("read-back failed");
      break;
    }
  }
  const double seconds = SecondsSince(start) / double(state.iterations());
  state.SetBytesProcessed(state.iterations() * int64_t(width) * height * 4);
  CopyPair peer(size_t(width) * height * 4);
  state.counters["x_memcpy"] = seconds / peer.Seconds(std::max<int64_t>(state.iterations(), 20));
  window->Destroy();
  window->Release();
}
BENCHMARK(BM_CopyToBitmap)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyToBitmapMemcpy(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0)) * state.range(1) * 4;
  CopyPair pair(bytes);
  for (auto _ : state) pair.Copy();
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_CopyToBitmapMemcpy)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// Mode 4 on the interactive window through Mesa: a noisy sphere turned by
// two degrees a frame, the textures loaded by a first frame outside the
// timing. Arguments: x, y, z, 3D bricks (0 or 1).
bool PumpUntilIdle(CHardwareRenderWindow* window) {
  const auto end = Clock::now() + std::chrono::seconds(300);
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (!window->IsBusy()) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void BM_Mode4Frames(benchmark::State& state) {
  yrel::platform::gl::RegisterOpenGlModules();
  SetRenderLibraryInstance(GetModuleHandleA(nullptr));
  static const bool messages = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
  if (!messages) return state.SkipWithError("no message tables");
  SetVolumeRenderPipelineMaker(&CVolumeTexturePipeline::Make);
  constexpr int kPixels = 512;
  VolumePhantom phantom;
  PhantomChannel sphere{PhantomChannel::NoisySphere};
  sphere.radius = 0.4;
  if (!phantom.Build(int(state.range(0)), int(state.range(1)), int(state.range(2)), {sphere}))
    return state.SkipWithError("no volume");
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "Mode4BenchParent";
    return RegisterClassA(&wc) != 0;
  }();
  HWND parent = registered ? CreateWindowExA(0, "Mode4BenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, kPixels,
                                             kPixels, nullptr, nullptr, nullptr, nullptr)
                           : nullptr;
  if (!parent) return state.SkipWithError("no parent window");
  auto* window = new CHardwareRenderWindow;
  CRenderPropertyData settings;
  settings.SetRenderMode(kRenderSurfaceAccurate);
  settings.SetBackgroundColor(RGB(0, 0, 0));
  window->SetEnable3DTextures(state.range(3) != 0);
  window->SetBenchmarkDisplay(TRUE);
  bool ok = window->Create(parent, 31) == S_OK && window->SetPosition(RECT{0, 0, kPixels, kPixels}, TRUE) == S_OK &&
            PumpUntilIdle(window) && window->StartFrame(settings, FALSE, phantom.Image(), nullptr) == S_OK &&
            PumpUntilIdle(window);
  double frameSeconds = 0, texels = 0, pixels = 0;
  for (auto _ : state) {
    if (!ok) break;
    settings.Rotate(2.0, 0.3, 1.0, 0.0);
    ok = window->StartFrame(settings, FALSE, phantom.Image(), nullptr) == S_OK && PumpUntilIdle(window);
    frameSeconds += window->GetFrameTime();
    texels += window->GetStatistic(12), pixels += window->GetStatistic(14);
  }
  if (!ok) state.SkipWithError("a frame failed");
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  if (frameSeconds > 0) {
    state.counters["overlay_Mtexels_s"] = texels / frameSeconds * 1e-6;
    state.counters["overlay_Mpixels_s"] = pixels / frameSeconds * 1e-6;
  }
  window->Destroy();
  window->Release();
  DestroyWindow(parent);
}
// Seconds per frame of mode 4 of the recording turning in a 512 x 512 window
// of the renderer kind, after a first frame that loads the textures; 0 when
// a frame failed.
double Mode4FrameSeconds(LONG kind, IUnknown* image, int frames) {
  constexpr int kPixels = 512;
  HWND parent = CreateWindowExA(0, "Mode4BenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, kPixels, kPixels, nullptr,
                                nullptr, nullptr, nullptr);
  if (!parent) return 0;
  auto* window = new CHardwareRenderWindow;
  CRenderPropertyData settings;
  settings.SetRenderMode(kRenderSurfaceAccurate);
  settings.SetBackgroundColor(RGB(0, 0, 0));
  bool ok = window->SetRendererKind(kind) == S_OK && window->Create(parent, 31) == S_OK &&
            window->SetPosition(RECT{0, 0, kPixels, kPixels}, TRUE) == S_OK && PumpUntilIdle(window) &&
            window->StartFrame(settings, FALSE, image, nullptr) == S_OK && PumpUntilIdle(window);
  const auto start = Clock::now();
  for (int i = 0; ok && i < frames; ++i) {
    settings.Rotate(2.0, 0.3, 1.0, 0.0);
    ok = window->StartFrame(settings, FALSE, image, nullptr) == S_OK && PumpUntilIdle(window);
  }
  const double seconds = SecondsSince(start) / frames;
  window->Destroy();
  window->Release();
  DestroyWindow(parent);
  return ok ? seconds : 0;
}

void BM_Mode4FramesKind4(benchmark::State& state) {
  yrel::platform::gl::RegisterOpenGlModules();
  yrel::platform::d3d::RegisterDirect3dModules();
  RegisterDirect3dBackEnds();
  SetRenderLibraryInstance(GetModuleHandleA(nullptr));
  static const bool messages = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
  if (!messages) return state.SkipWithError("no message tables");
  SetVolumeRenderPipelineMaker(&CVolumeTexturePipeline::Make);
  // The parents' class, unless the other mode 4 row made it.
  WNDCLASSA wc{};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.lpszClassName = "Mode4BenchParent";
  RegisterClassA(&wc);
  VolumePhantom phantom;
  PhantomChannel sphere{PhantomChannel::NoisySphere};
  sphere.radius = 0.4;
  if (!phantom.Build(256, 256, 256, {sphere})) return state.SkipWithError("no volume");
  double kind4 = 0;
  int frames = 0;
  for (auto _ : state) {
    const double seconds = Mode4FrameSeconds(4, phantom.Image(), 10);
    if (seconds <= 0) return state.SkipWithError("a kind 4 frame failed");
    state.SetIterationTime(seconds);
    kind4 += seconds;
    ++frames;
  }
  const double kind0 = Mode4FrameSeconds(0, phantom.Image(), 10);
  if (kind0 <= 0) return state.SkipWithError("a kind 0 frame failed");
  state.counters["kind0_ms"] = kind0 * 1e3;
  state.counters["x_kind0"] = kind4 / frames / kind0;
}
BENCHMARK(BM_Mode4FramesKind4)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

// A device of the platform's Direct3D 8 on a 256 x 256 target, unlit.
struct LayerDevice {
  HMODULE module = nullptr;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  LayerDevice() {
    yrel::platform::d3d::RegisterDirect3dModules();
    module = yrel::platform::LoadRegisteredLibrary("D3D8.DLL");
    auto create = module ? reinterpret_cast<LPDIRECT3DCREATE8>(
                               reinterpret_cast<void*>(GetProcAddress(module, "Direct3DCreate8")))
                         : nullptr;
    d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = p.BackBufferHeight = 256;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    if (d3d && d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device) == S_OK) {
      device->SetRenderState(137, FALSE);
      device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    }
  }
  ~LayerDevice() {
    if (device) device->Release();
    if (d3d) d3d->Release();
    if (module) FreeLibrary(module);
  }
  // Seconds for one frame: the strips one call each, or all in one list.
  double Frame(const std::vector<float>& strips, const std::vector<float>& list, int count, bool oneBatch) {
    const auto start = Clock::now();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (oneBatch)
      device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(2 * count), list.data(), 24);
    else
      for (int i = 0; i < count; ++i) device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &strips[size_t(i) * 24], 24);
    device->EndScene();
    IDirect3DSurface8* back = nullptr;
    device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked{};
    back->LockRect(&locked, nullptr, 0);  // waits for the drawing
    back->UnlockRect();
    back->Release();
    return SecondsSince(start);
  }
};

void BM_LayerSmallStrips(benchmark::State& state) {
  constexpr int kStrips = 100000;
  LayerDevice layer;
  if (!layer.device) return state.SkipWithError("no device of the platform's Direct3D 8");
  // Quads of two pixels across on a grid, as strips and as a triangle list.
  std::vector<float> strips, list;
  for (int i = 0; i < kStrips; ++i) {
    const float x = -1 + 2.0f * float(i % 316) / 316, y = -1 + 2.0f * float(i / 316) / 317, d = 2.0f / 256;
    const float v[4][3] = {{x, y, 0.5f}, {x, y + d, 0.5f}, {x + d, y, 0.5f}, {x + d, y + d, 0.5f}};
    for (const auto& p : v) strips.insert(strips.end(), {p[0], p[1], p[2], 0, 0, -1});
    for (int t : {0, 1, 2, 2, 1, 3}) list.insert(list.end(), {v[t][0], v[t][1], v[t][2], 0, 0, -1});
  }
  double many = 0;
  for (auto _ : state) {
    const double seconds = layer.Frame(strips, list, kStrips, false);
    state.SetIterationTime(seconds);
    many += seconds;
  }
  double one = 0;
  for (int i = 0; i < 3; ++i) one += layer.Frame(strips, list, kStrips, true) / 3;
  many /= double(state.iterations());
  state.counters["x_one_batch"] = many / one;
  state.counters["per_call_us"] = (many - one) / kStrips * 1e6;
}
BENCHMARK(BM_LayerSmallStrips)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK(BM_Mode4Frames)
    ->Args({256, 256, 256, 0})
    ->Args({256, 256, 256, 1})
    ->Args({512, 512, 128, 0})
    ->Args({512, 512, 128, 1})
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
