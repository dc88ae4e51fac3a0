// The isosurface extraction pass on 256^3 phantoms (a ball, a ball in
// noise; 8- and 12-bit channels): triangles per second, pool moves and the
// mesh store's peak, beside its peer, one read of every sample of the volume
// through the render data sets ("ratio" = pass / read). An all-outside
// volume of that size: goal at most 5 times the read. The working heap of
// the pass over stacks of 64 and 1024 slices of the same sections (goal
// within 10 % of each other; the mesh lives in the store's mapped pools).
// And the data sets' sub-sampled rows (factors 1, 2 x 2 x 1, 3 x 3 x 3)
// beside memcpy of the source bytes they read (goal within 3x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/testing/CollectingSurfaceBuilder.h"
#include "dataserver/render3d/stages/RenderDataSet.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using yrel::testing::CollectingSurfaceBuilder;
using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

namespace {

enum Volume { kBall8, kNoisyBall8, kBall12, kNoisyBall12, kEmpty8, kCount };

const char* Name(int v) {
  static const char* names[] = {"ball 8-bit", "ball in noise 8-bit", "ball 12-bit", "ball in noise 12-bit",
                                "all outside 8-bit"};
  return names[v];
}

VolumePhantom& Volume(int v) {
  // Kept to the end of the process: the image stores must not outlive the
  // image memory they were made in, which ends before static objects do.
  static auto* phantoms = new std::map<int, std::unique_ptr<VolumePhantom>>;
  auto& p = (*phantoms)[v];
  if (!p) {
    p = std::make_unique<VolumePhantom>();
    PhantomChannel c;
    c.bits = v == kBall12 || v == kNoisyBall12 ? 12 : 8;
    c.radius = 0.35;
    if (v == kNoisyBall8 || v == kNoisyBall12) c.shape = PhantomChannel::NoisySphere;
    if (v == kEmpty8) c.level = 0.0;
    if (!p->Build(256, 256, 256, {c})) std::abort();
  }
  return *p;
}

// One read of every sample through a data set: every row obtained and its
// samples summed (rows come uncopied, so obtaining them alone reads nothing).
double ReadSeconds(IUnknown* image, const CRenderPropertyData& settings) {
  CRenderDataSet set;
  if (set.Init(image, &settings, 0) < 0) std::abort();
  const auto start = std::chrono::steady_clock::now();
  unsigned sum = 0;
  for (int z = 0; z < set.GetSizeZ(); ++z)
    for (int y = 0; y < set.GetSizeY(); ++y) {
      if (set.GetRow(0, 0, z, y) < 0) std::abort();
      const BYTE* row = static_cast<const BYTE*>(set.GetByteTable());
      for (int x = 0; x < set.GetSizeX() * set.GetFlags(); ++x) sum += row[x];
    }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Isosurface(benchmark::State& state) {
  const int v = static_cast<int>(state.range(0));
  VolumePhantom& phantom = Volume(v);
  CRenderPropertyData settings;
  settings.SetLowerThreshold(0, 0.5);
  const double read = ReadSeconds(phantom.Image(), settings);
  double seconds = 0;
  size_t triangles = 0, peak = 0;
  int moves = 0, runs = 0;
  for (auto _ : state) {
    CollectingSurfaceBuilder builder;
    builder.keepMesh = false;
    const auto start = std::chrono::steady_clock::now();
    if (builder.ExtractChannel(phantom.Image(), nullptr, 0, 0, settings) < 0) std::abort();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    triangles = builder.GetMesh().GetTriangleCount();
    moves = builder.GetMesh().GetVertexPoolMoves() + builder.GetMesh().GetTrianglePoolMoves();
    peak = builder.peakStore;
    ++runs;
  }
  const double pass = seconds / runs;
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["Mtriangles/s"] = triangles / pass / 1e6;
  state.counters["pool moves"] = moves;
  state.counters["store MB"] = peak / 1048576.0;
  state.counters["ratio"] = pass / read;
  state.SetLabel(Name(v));
  std::printf("%-22s pass %7.1f ms  read %6.1f ms  ratio %5.2f  %zu triangles  %.2f M/s  moves %d  store %.1f MB\n",
              Name(v), pass * 1e3, read * 1e3, pass / read, triangles, triangles / pass / 1e6, moves, peak / 1048576.0);
}
BENCHMARK(BM_Isosurface)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WorkingMemory(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0));
  // A ramp along x: every section the same, a plane through the stack.
  VolumePhantom phantom;
  PhantomChannel ramp;
  ramp.shape = PhantomChannel::RampX;
  if (!phantom.Build(128, 128, slices, {ramp})) std::abort();
  CRenderPropertyData settings;
  settings.SetLowerThreshold(0, 0.5);
  size_t heap = 0;
  for (auto _ : state) {
    CollectingSurfaceBuilder builder;
    builder.keepMesh = false;
    builder.NoteHeap();
    const size_t before = builder.peakHeap;
    builder.peakHeap = 0;
    if (builder.ExtractChannel(phantom.Image(), nullptr, 0, 0, settings) < 0) std::abort();
    heap = builder.peakHeap > before ? builder.peakHeap - before : 0;
  }
  state.counters["working KB"] = heap / 1024.0;
  static size_t first = 0;
  if (slices == 64) first = heap;
  std::printf("%4d slices of 128 x 128: working heap %.1f KB", slices, heap / 1024.0);
  if (slices != 64 && first) std::printf("  ratio to 64 slices %.3f", static_cast<double>(heap) / first);
  std::printf("\n");
}
BENCHMARK(BM_WorkingMemory)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SubsampledRows(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const int bits = static_cast<int>(state.range(1));
  VolumePhantom& phantom = Volume(bits == 8 ? kBall8 : kBall12);
  CRenderPropertyData settings;
  const int fx = factor == 1 ? 1 : (factor == 2 ? 2 : 3), fz = factor == 2 ? 1 : fx;
  settings.SetStepX(fx), settings.SetStepY(fx), settings.SetStepZ(fz);
  CRenderDataSet set;
  if (set.Init(phantom.Image(), &settings, 0) < 0) std::abort();
  const size_t sample = bits == 8 ? 1 : 2;
  const size_t sourceBytes = static_cast<size_t>(set.GetSizeX()) * fx * set.GetSizeY() * fx * set.GetSizeZ() * fz * sample;
  std::vector<BYTE> from(sourceBytes), to(sourceBytes);
  const auto start = std::chrono::steady_clock::now();
  std::memcpy(to.data(), from.data(), sourceBytes);
  benchmark::DoNotOptimize(to.data());
  const double copy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double seconds = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    for (int z = 0; z < set.GetSizeZ(); ++z)
      for (int y = 0; y < set.GetSizeY(); ++y) {
        if (set.GetRow(0, 0, z, y) < 0) std::abort();
        benchmark::DoNotOptimize(set.GetByteTable());
      }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    ++runs;
  }
  const double rows = seconds / runs;
  state.counters["ratio"] = rows / copy;
  std::printf("rows %dx%dx%d %2d-bit: %6.1f ms, memcpy of the %zu source bytes %5.1f ms, ratio %.2f\n", fx, fx, fz,
              bits, rows * 1e3, sourceBytes, copy * 1e3, rows / copy);
}
BENCHMARK(BM_SubsampledRows)
    ->ArgsProduct({{1, 2, 3}, {8, 12}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
