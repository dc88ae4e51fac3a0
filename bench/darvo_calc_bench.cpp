// The image calculation engine's kernels against their peers on the same
// buffers: the ratio and arithmetic engine per formula code on 1024 x 1024 x
// 100 planes, 8- and 12-bit, in memory and swapped, beside a plain C++ loop
// of the same formula and numpy's vectorised form (bench/darvo_calc_reference.py);
// the channel copy beside memcpy; the stride-2 subregion copy; the engine's
// cost per line at 64-sample lines; linear unmixing, component extraction
// and its eigen step, ion conversion beside numpy's matrix product, eigh
// and interp; the lambda-coded picture from a view's request to command
// 3711 beside its calculation alone; the filters per 2048 x 2048
// plane beside scipy.ndimage; rotated projections of 512 x 512 x 128 in
// views per second (the 0 degree maximum beside numpy's maximum); and the
// depth coding per time point over 32, 64 and 128 planes. Each prints its ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/calc/DepthCodingParameters.h"
#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/LambdaCalculation.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/SubregionCopyRecord.h"
#include "dataserver/calc/ion/CalibrationModel.h"
#include "dataserver/calc/kernels/FilterKernel.h"
#include "dataserver/calc/spectral/LinearUnmixing.h"
#include "dataserver/calc/spectral/SpectralComponents.h"
#include "dataserver/calc/volume/DepthCoding.h"
#include "dataserver/calc/volume/RotatedProjection.h"
#include "dataserver/calc/kernels/CopyKernels.h"
#include "dataserver/calc/kernels/PixelFormula.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

namespace {

using calctest::KernelJob;
using calctest::Shape;
using calctest::TestStore;

constexpr int kSide = 1024, kPlanes = 100;
const double kCoefficients[6][6] = {{1, 64, 0, 0, 0, 0},  {1, 1, 1, 128, 0, 0}, {1, 0, 1, 0, 256, 128},
                                    {1, 1, 2, 0, 0, 0},   {0, 0, 64, 0, 0, 0},  {1, 1, 1, 128, 0, 0}};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string SwapFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir ? dir : "/tmp";
}

double Pattern(int, int, int z, int y, int x) { return (x * 7 + y * 3 + z) % 200 + 1; }

// Source A, source B and the destination, one channel each.
struct Operands {
  Operands(int type, bool swapped, int planes, int lines, int samples)
      : a(Shape{1, 1, planes, lines, samples}, {type}, Scaled(type), swapped ? SwapFolder() : std::string()),
        b(Shape{1, 1, planes, lines, samples}, {type}, Flat(type), swapped ? SwapFolder() : std::string()),
        d(Shape{1, 1, planes, lines, samples}, {type}, nullptr, swapped ? SwapFolder() : std::string()) {}
  static calctest::SampleFunction Scaled(int type) {
    const double scale = type == kImageType12Bit ? 16 : 1;
    return [scale](int c, int t, int z, int y, int x) { return scale * Pattern(c, t, z, y, x); };
  }
  static calctest::SampleFunction Flat(int type) {
    const double scale = type == kImageType12Bit ? 16 : 1;
    return [scale](int, int, int, int y, int x) { return scale * ((x + y) % 50 + 20); };
  }
  TestStore a, b, d;
};

// The peer: the same formula over the same lines, one plain loop per line,
// the lines' addresses taken once per plane without the engine's per-line
// lock and mapping.
template <class Sample, int Maximum>
void PlainFormula(int code, CImageDataStore* a, CImageDataStore* b, CImageDataStore* d, int planes) {
  const double* c = kCoefficients[code];
  CImageDataAccessor ia(a), ib(b), id(d);
  const CImageGeometry g = d->GetGeometry();
  const int lines = static_cast<int>(g.m_nLines), samples = static_cast<int>(g.m_nSamples);
  const double i3 = c[0] / c[2], j3 = c[1] / c[2];
  for (int z = 0; z < planes; ++z) {
    auto** la = reinterpret_cast<Sample**>(ia.GetPlaneLines(0, 0, z, FALSE));
    auto** lb = reinterpret_cast<Sample**>(ib.GetPlaneLines(0, 0, z, FALSE));
    auto** ld = reinterpret_cast<Sample**>(id.GetPlaneLines(0, 0, z, TRUE));
    for (int y = 0; y < lines; ++y) {
      const Sample* pa = la[y];
      const Sample* pb = lb[y];
      Sample* out = ld[y];
      for (int x = 0; x < samples; ++x) {
        const double va = pa[x], vb = pb[x];
        double v;
        switch (code) {
          case 0: v = c[3] + c[1] * (va - c[0] * vb) / (vb + c[2]); break;
          case 1: v = c[3] + c[2] * (va + c[0]) / (vb + c[1]); break;
          case 2: v = c[5] + c[4] * (va - c[0] * vb + c[1]) / (va + c[2] * vb + c[3]); break;
          case 3: v = i3 * va + j3 * vb + c[3]; break;
          case 4: v = (va + c[0]) * (vb + c[1]) / c[2] + c[3]; break;
          default: v = i3 * va - j3 * vb + c[3]; break;
        }
        out[x] = v != v || v < 0.5 ? 0 : v > Maximum + 0.5 ? static_cast<Sample>(Maximum) : static_cast<Sample>(v);
      }
    }
    ia.Release(), ib.Release(), id.Release();
  }
}

std::string Python() {
  for (const char* p : {"/usr/bin/python3", "/bin/python3"})
    if (std::ifstream(p).good()) return p;
  return "python3";
}

// The reference script's seconds for its arguments; negative without numpy.
double ReferenceSeconds(const std::string& arguments) {
  static std::map<std::string, double> known;
  if (known.count(arguments)) return known[arguments];
  const std::string command = Python() + " " DARVO_CALC_REFERENCE_SCRIPT " " + arguments + " 2>/dev/null";
  double seconds = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) std::sscanf(line, "seconds %lf", &seconds);
    pclose(pipe);
  }
  return known[arguments] = seconds;
}

// numpy's seconds for the formula over the same sizes; negative without numpy.
double NumpySeconds(int code, int type, int planes, int lines, int samples) {
  return ReferenceSeconds(std::to_string(code) + " " + std::to_string(type) + " " + std::to_string(planes) + " " +
                          std::to_string(lines) + " " + std::to_string(samples));
}

// The formula engine on 1024 x 1024 x 100 planes beside the plain loop and numpy.
void FormulaEngine(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  const int type = state.range(1) == 8 ? kImageType8Bit : kImageType12Bit;
  const bool swapped = state.range(2) != 0;
  Operands o(type, swapped, kPlanes, kSide, kSide);
  PixelFormulaSources s;
  s.destination = o.d, s.a = o.a, s.b = o.b;
  {
    KernelJob warmUp(eOpRatio);  // every page of the destination touched before the timed runs
    PixelFormulaEngine(&warmUp, code, kCoefficients[code], s);
  }
  double engine = 0, plain = 0;
  auto runEngine = [&] {
    KernelJob job(eOpRatio);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PixelFormulaEngine(&job, code, kCoefficients[code], s));
    return Seconds(start);
  };
  auto runPlain = [&] {
    const auto start = std::chrono::steady_clock::now();
    if (type == kImageType8Bit) PlainFormula<BYTE, 255>(code, o.a, o.b, o.d, kPlanes);
    else PlainFormula<WORD, 4095>(code, o.a, o.b, o.d, kPlanes);
    return Seconds(start);
  };
  for (auto _ : state) {
    // Each first and second once, so that neither profits alone from pages
    // the other made dirty or brought in.
    double e = runEngine(), p = runPlain();
    p += runPlain(), e += runEngine();
    engine += e / 2, plain += p / 2;
    state.SetIterationTime(e / 2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_s"] = engine / n;
  state.counters["plain_loop_s"] = plain / n;
  state.counters["engine_per_plain"] = engine / plain;
  // numpy computes in temporaries of whole stacks: a tenth of the planes, its time ten times over.
  const double numpy = 10 * NumpySeconds(code, type, kPlanes / 10, kSide, kSide);
  if (numpy > 0) {
    state.counters["numpy_s"] = numpy;
    state.counters["numpy_per_engine"] = numpy / (engine / n);
  }
  state.SetLabel(swapped ? "swapped" : "in memory");
}
BENCHMARK(FormulaEngine)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {8, 12}, {0, 1}})
    ->ArgNames({"code", "bits", "swapped"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// memcpy of every line of the source into the destination, the lines'
// addresses taken once per plane: the peer of the channel copy.
void PlainCopy(CImageDataStore* source, CImageDataStore* destination, int planes) {
  CImageDataAccessor in(source), out(destination);
  const CImageGeometry g = destination->GetGeometry();
  const size_t bytes = static_cast<size_t>(g.m_nSamples) * g.GetChannelBytesPerSample(0);
  for (int z = 0; z < planes; ++z) {
    void** from = in.GetPlaneLines(0, 0, z, FALSE);
    void** to = out.GetPlaneLines(0, 0, z, TRUE);
    for (DWORD y = 0; y < g.m_nLines; ++y) std::memcpy(to[y], from[y], bytes);
    in.Release(), out.Release();
  }
}

// The channel copy beside memcpy of the same lines.
void ChannelCopy(benchmark::State& state) {
  const int type = state.range(0) == 8 ? kImageType8Bit : kImageType12Bit;
  TestStore source(Shape{1, 1, kPlanes, kSide, kSide}, {type}, Operands::Scaled(type));
  TestStore copy(Shape{1, 1, kPlanes, kSide, kSide}, {type});
  PlainCopy(source, copy, kPlanes);  // every page touched before the timed runs
  double kernel = 0, memcpyTime = 0;
  for (auto _ : state) {
    KernelJob job(eOpCopy);
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(CopyChannelKernel(&job, copy, 0, source, 0));
    kernel += Seconds(start);
    start = std::chrono::steady_clock::now();
    PlainCopy(source, copy, kPlanes);
    memcpyTime += Seconds(start);
    state.SetIterationTime(kernel / static_cast<double>(state.iterations() ? state.iterations() : 1));
  }
  state.counters["copy_s"] = kernel / static_cast<double>(state.iterations());
  state.counters["memcpy_s"] = memcpyTime / static_cast<double>(state.iterations());
  state.counters["speed_of_memcpy"] = memcpyTime / kernel;
}
BENCHMARK(ChannelCopy)->Arg(8)->Arg(12)->ArgName("bits")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every second sample of every second line of a stack into a compact copy.
void StrideTwoSubregion(benchmark::State& state) {
  TestStore source(Shape{1, 1, kPlanes, kSide, kSide}, {kImageType12Bit}, Operands::Scaled(kImageType12Bit));
  TestStore half(Shape{1, 1, kPlanes, kSide / 2, kSide / 2}, {kImageType12Bit});
  CSubregionCopyRecord region;
  region.sourceStride[0] = region.sourceStride[1] = 2;
  for (int& size : region.size) size = -1;
  {
    KernelJob warmUp(eOpCopySubregion);
    CopySubregionKernel(&warmUp, &region, half, 0, source, 0);
  }
  double seconds = 0;
  for (auto _ : state) {
    KernelJob job(eOpCopySubregion);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(CopySubregionKernel(&job, &region, half, 0, source, 0));
    seconds += Seconds(start);
    state.SetIterationTime(seconds / static_cast<double>(state.iterations() ? state.iterations() : 1));
  }
  const double samples = static_cast<double>(kSide / 2) * (kSide / 2) * kPlanes;
  state.counters["samples_per_s"] = samples / (seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(StrideTwoSubregion)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The engine's cost per line where lines are short: 64 samples.
void ShortLines(benchmark::State& state) {
  constexpr int lines = 4096, samples = 64, planes = 16;
  Operands o(kImageType8Bit, false, planes, lines, samples);
  PixelFormulaSources s;
  s.destination = o.d, s.a = o.a, s.b = o.b;
  PlainFormula<BYTE, 255>(kFormulaAdd, o.a, o.b, o.d, planes);
  double engine = 0, plain = 0;
  for (auto _ : state) {
    KernelJob job(eOpAdd);
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PixelFormulaEngine(&job, kFormulaAdd, kCoefficients[3], s));
    engine += Seconds(start);
    start = std::chrono::steady_clock::now();
    PlainFormula<BYTE, 255>(kFormulaAdd, o.a, o.b, o.d, planes);
    plain += Seconds(start);
    state.SetIterationTime(engine / static_cast<double>(state.iterations() ? state.iterations() : 1));
  }
  const double n = static_cast<double>(state.iterations()), count = static_cast<double>(lines) * planes;
  state.counters["engine_ns_per_line"] = 1e9 * engine / n / count;
  state.counters["plain_ns_per_line"] = 1e9 * plain / n / count;
  state.counters["overhead_ns_per_line"] = 1e9 * (engine - plain) / n / count;
}
BENCHMARK(ShortLines)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);


// ---- filters, projections and depth coding ----

constexpr int kFilterSide = 2048;
const char* const kFilterKinds[] = {"lowpass", "median", "dense7", "sparse7", "box3", "box31"};

// The set of a filter kind, with the script's kernels.
CFilterParameters FilterOfKind(int kind) {
  CFilterParameters p;
  p.m_sourceChannel = 0, p.m_xz = 0, p.m_offset = 0, p.m_subtract = 0, p.m_factor = 1, p.m_divisor = 1;
  std::fill(std::begin(p.m_user), std::end(p.m_user), 0);
  p.m_sizeX = p.m_sizeY = 3;
  switch (kind) {
    case 0: p.m_mode = CFilterParameters::kLowpass; break;
    case 1: p.m_mode = CFilterParameters::kMedian; break;
    case 2:
      p.m_mode = CFilterParameters::kUserDefined, p.m_sizeX = p.m_sizeY = 7;
      for (int i = 0; i < 49; ++i) p.m_user[i] = i % 5 - 2;
      break;
    case 3:
      p.m_mode = CFilterParameters::kUserDefined, p.m_sizeX = p.m_sizeY = 7;
      p.m_user[0] = 1, p.m_user[24] = 4, p.m_user[48] = 1, p.m_user[6] = -1;
      break;
    default:
      p.m_mode = CFilterParameters::kBoxMean;
      p.m_meanWidth = p.m_meanHeight = kind == 4 ? 3 : 31;
      break;
  }
  return p;
}

// One 2048 x 2048 plane through each filter beside scipy.ndimage.
void FilterPlane(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int type = state.range(1) == 8 ? kImageType8Bit : kImageType12Bit;
  TestStore source(Shape{1, 1, 1, kFilterSide, kFilterSide}, {type}, Operands::Scaled(type));
  TestStore filtered(Shape{1, 1, 1, kFilterSide, kFilterSide}, {type});
  const CFilterParameters p = FilterOfKind(kind);
  {
    KernelJob warmUp(eOpFilter);
    FilterKernel(&p, &warmUp, 0, filtered, source);
  }
  double seconds = 0;
  for (auto _ : state) {
    KernelJob job(eOpFilter);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(FilterKernel(&p, &job, 0, filtered, source));
    seconds += Seconds(start);
    state.SetIterationTime(Seconds(start));
  }
  seconds /= static_cast<double>(state.iterations());
  state.counters["filter_s"] = seconds;
  const double scipy = ReferenceSeconds(std::string("filter ") + kFilterKinds[kind] + " " + std::to_string(type) + " " +
                                     std::to_string(kFilterSide));
  if (scipy > 0) {
    state.counters["scipy_s"] = scipy;
    state.counters["scipy_per_filter"] = scipy / seconds;
  }
  state.SetLabel(kFilterKinds[kind]);
}
BENCHMARK(FilterPlane)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {8, 12}})
    ->ArgNames({"kind", "bits"})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Views of a 512 x 512 x 128 stack about each axis, Maximum and
// Transparent, in memory and swapped (beside the same views in memory); the
// 0 degree maximum about Y beside numpy's maximum over the planes and the
// plain compositing loops, about X beside columns read without the cache.
void RotatedProjectionViews(benchmark::State& state) {
  constexpr int side = 512, planes = 128;
  const int axis = static_cast<int>(state.range(0));
  const bool transparent = state.range(1) != 0, swapped = state.range(2) != 0;
  TestStore stack(Shape{1, 1, planes, side, side}, {kImageType8Bit}, Operands::Scaled(kImageType8Bit),
                  swapped ? SwapFolder() : std::string());
  const int lines = axis == kRotateAboutX ? side : axis == kRotateAboutY ? side : planes;
  TestStore view(Shape{1, 1, 1, lines, side + planes}, {kImageType8Bit});
  CTransparencyParameters t;
  t.m_transparent = transparent ? 1 : 0;
  const VoxelSize voxel{1e-6, 1e-6, 1e-6};
  const double angles[] = {0.0, 30.0, 120.0};
  auto render = [&](TestStore& source, double angle) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        RenderRotatedProjection(view, 0, 0, 0, 0, 0, source, 0, 0, voxel, false, angle, t, axis, nullptr, nullptr));
    return Seconds(start);
  };
  render(stack, 0);  // warm-up
  double seconds = 0, zero = 0;
  int views = 0;
  for (auto _ : state) {
    double iteration = 0;
    for (const double angle : angles) {
      const double one = render(stack, angle);
      if (angle == 0) zero += one;
      iteration += one;
      ++views;
    }
    seconds += iteration;
    state.SetIterationTime(iteration);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["views_per_s"] = views / seconds;
  if (swapped) {
    TestStore memory(Shape{1, 1, planes, side, side}, {kImageType8Bit}, Operands::Scaled(kImageType8Bit));
    double inMemory = 0;
    for (const double angle : angles) inMemory += render(memory, angle);
    state.counters["swapped_per_memory"] = inMemory / (seconds / iterations);
  } else if (!transparent && axis == kRotateAboutY) {
    const double numpy = ReferenceSeconds("maximum 1 " + std::to_string(planes) + " " + std::to_string(side) + " " +
                                       std::to_string(side));
    const double perView = zero / iterations;
    if (numpy > 0) state.counters["numpy_max_per_view"] = numpy / perView;
    UsePlainProjectionLoops(true);
    const double plain = render(stack, 0);
    UsePlainProjectionLoops(false);
    state.counters["plain_per_fast"] = plain / perView;
  } else if (!transparent && axis == kRotateAboutX) {
    UseProjectionColumnCache(false);
    const double direct = render(stack, 0);
    UseProjectionColumnCache(true);
    state.counters["uncached_per_cached"] = direct / (zero / iterations);
  }
  state.SetLabel(std::string(transparent ? "transparent" : "maximum") + (swapped ? ", swapped" : ""));
}
BENCHMARK(RotatedProjectionViews)
    ->ArgsProduct({{kRotateAboutX, kRotateAboutY, kRotateAboutZ}, {0, 1}, {0, 1}})
    ->ArgNames({"axis", "transparent", "swapped"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One depth-coded time point of 512 x 512 over 32, 64 and 128 planes: the
// time per plane should stay the same.
void DepthCodingPerTimePoint(benchmark::State& state) {
  const int planes = static_cast<int>(state.range(0));
  TestStore stack(Shape{1, 1, planes, 512, 512}, {kImageType8Bit}, Operands::Scaled(kImageType8Bit));
  stack->SetVoxelSize(1e-6, 1e-6, 1e-6);
  TestStore coded(Shape{3, 1, 1, 512, 512}, {kImageType8Bit});
  CDepthCodingParameters p;
  p.m_transparency.m_transparent = 0, p.m_scaleBar = 0, p.m_greyLevel = 0, p.m_channel = 0;
  p.m_singleTimeIndex = 0, p.m_threshold = 0, p.m_contrast = 1, p.m_brightness = 0, p.m_rearView = 0;
  double seconds = 0;
  for (auto _ : state) {
    KernelJob job(eOpDepthCode);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RenderDepthCoding(&p, &job, coded, stack, nullptr, 0));
    seconds += Seconds(start);
    state.SetIterationTime(Seconds(start));
  }
  state.counters["ms_per_plane"] = 1e3 * seconds / static_cast<double>(state.iterations()) / planes;
}
BENCHMARK(DepthCodingPerTimePoint)->Arg(32)->Arg(64)->Arg(128)->ArgName("planes")->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// ---- spectral and ion engines ----

struct StorePtrHolder {
  CImageDataStore* store = new CImageDataStore;
  ~StorePtrHolder() { store->Release(); }
};

constexpr int kBands = 32, kSpectralSide = 512;

// A 32-band lambda stack of Gaussian dyes with noise, every band shown.
struct LambdaStack {
  explicit LambdaStack(int side, int components)
      : store(Shape{kBands, 1, 1, side, side}, {kImageType12Bit}, [components](int c, int, int, int y, int x) {
          double v = 0;
          for (int k = 0; k < components; ++k) {
            const double u = (c - 2.0 - 28.0 * k / std::max(components - 1, 1)) / 2.5;
            v += ((x * (k + 3) + y * (k + 7)) % 97) / 97.0 * 0.12 * std::exp(-0.5 * u * u);
          }
          return std::floor(std::min(v + ((x * 31 + y * 17 + c * 7) % 13) / 1300.0, 1.0) * 4095);
        }) {
    CChannelColorTable* colours = nullptr;
    if (store->GetChannelColorTable(&colours) && colours) {
      for (int c = 0; c < kBands; ++c) {
        colours->SetChannelColor(c, 0xFFFFFF);
        store->SetDetectionRange(c, (500 + 8 * c) * 1e-9, (504 + 8 * c) * 1e-9);
      }
      colours->DropUse();
    }
  }
  TestStore store;
};

CSpectralDcvParameters DyeSet(int components) {
  CSpectralDcvParameters set;
  for (int k = 0; k < components; ++k) {
    SpectralDcvChannel& slot = *set.Channel(k);
    slot.enabled = TRUE;
    for (int c = 0; c < kBands; ++c) {
      const double u = (c - 2.0 - 28.0 * k / std::max(components - 1, 1)) / 2.5;
      slot.wavelengths.push_back((502 + 8 * c) * 1e-9);
      slot.intensities.push_back(std::exp(-0.5 * u * u));
    }
  }
  set.SetMaskOverexposured(FALSE);
  set.SetMaskUnderexposured(FALSE);
  return set;
}

// Unmixing of 512 x 512 pixels of 32 bands into K components beside numpy's
// product of a K x 32 matrix with the same number of spectra; with the
// exposure masks and IgnoreNeg on the noisy stack as a second form.
void Unmixing(benchmark::State& state) {
  const int K = static_cast<int>(state.range(0));
  const bool masked = state.range(1) != 0;
  LambdaStack stack(kSpectralSide, K);
  CSpectralDcvParameters set = DyeSet(K);
  if (masked) {
    set.SetMaskOverexposured(TRUE);
    set.SetMaskUnderexposured(TRUE);
    set.SetIgnoreNeg(TRUE);
  }
  TestStore out(Shape{K, 1, 1, kSpectralSide, kSpectralSide}, {kImageType12Bit});
  double seconds = 0;
  UnmixingCacheCounts counts;
  for (auto _ : state) {
    KernelJob job(22);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunLinearUnmixing(&set, &job, out, stack.store, &counts));
    const double s = Seconds(start);
    seconds += s;
    state.SetIterationTime(s);
  }
  const double pixels = static_cast<double>(kSpectralSide) * kSpectralSide;
  const double perRun = seconds / static_cast<double>(state.iterations());
  state.counters["Mpixel_per_s"] = pixels / perRun / 1e6;
  state.counters["cache_hits"] = static_cast<double>(counts.hits);
  state.counters["cache_misses"] = static_cast<double>(counts.misses);
  const double numpy = ReferenceSeconds("unmix " + std::to_string(K) + " 32 " + std::to_string(kSpectralSide * kSpectralSide));
  if (numpy > 0) {
    state.counters["numpy_s"] = numpy;
    state.counters["engine_per_numpy"] = perRun / numpy;
  }
  state.SetLabel(masked ? "masks, IgnoreNeg, noisy" : "plain");
}
BENCHMARK(Unmixing)
    ->ArgsProduct({{3, 4, 5, 6, 7, 8}, {0, 1}})
    ->ArgNames({"K", "masked"})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Automatic component extraction of b components on 512 x 512 x 32 bands.
void ComponentExtraction(benchmark::State& state) {
  const int b = static_cast<int>(state.range(0));
  LambdaStack stack(kSpectralSide, b);
  CSpectralDcvParameters set;
  set.SetAceNumberChannels(b);
  for (auto _ : state) {
    CMatrix R;
    KernelJob job(22);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ExtractComponentSpectra(R, set, stack.store, &job, b));
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(ComponentExtraction)->DenseRange(2, 8)->ArgName("b")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The eigen step of the extraction (32 x 32) beside numpy.linalg.eigh.
void EigenStep(benchmark::State& state) {
  CMatrix W;
  W.SetSize(kBands, kBands);
  for (int i = 0; i < kBands; ++i)
    for (int j = 0; j <= i; ++j) W.Row(i)[j] = W.Row(j)[i] = std::sin(1.0 + i * 7 + j * 3);
  const int repeats = 200;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r) {
      CMatrix E;
      CVector values;
      benchmark::DoNotOptimize(ComputeSymmetricEigensystem(W, E, values));
    }
    const double s = Seconds(start) / repeats;
    seconds += s;
    state.SetIterationTime(s);
  }
  const double perCall = seconds / static_cast<double>(state.iterations());
  const double numpy = ReferenceSeconds("eigh 32 200");
  if (numpy > 0) {
    state.counters["numpy_s"] = numpy;
    state.counters["engine_per_numpy"] = perCall / numpy;
  }
}
BENCHMARK(EigenStep)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ion conversion of a million values through each titration model with a
// calibration table of 10000 rows, linear and spline beside numpy.interp.
void IonConversion(benchmark::State& state) {
  const int fitType = static_cast<int>(state.range(0));
  constexpr int kRows = 10000, kValues = 1 << 20;
  CIonConcentrationParameters set;
  set.Set(CIonConcentrationParameters::kFit, 1);
  set.Set(CIonConcentrationParameters::kFitType, fitType);
  set.Set(CIonConcentrationParameters::kMaxConc, 1000);
  set.SetTableSize(FALSE, kRows);
  for (int i = 0; i < kRows; ++i)
    set.Table(FALSE)[static_cast<size_t>(i)] = IonCalibrationLine{1, 0.09 * i, 0.4 * i + 0.3 * std::sin(i * 0.01)};
  std::unique_ptr<CCalibrationModel> model = CreateCalibrationModel(set);
  if (!model || !model->MeasureCalibrationImages(set) || model->Initialize(set) != 1) {
    state.SkipWithError("the model did not initialise");
    return;
  }
  std::vector<double> x(kValues), result(kValues);
  for (int i = 0; i < kValues; ++i) x[static_cast<size_t>(i)] = (i * 2654435761u % 4000000u) / 1000.0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    model->ConvertLine(result.data(), kValues, x.data(), nullptr, nullptr);
    benchmark::DoNotOptimize(result.data());
    const double s = Seconds(start);
    seconds += s;
    state.SetIterationTime(s);
  }
  const double perRun = seconds / static_cast<double>(state.iterations());
  state.counters["Mvalue_per_s"] = kValues / perRun / 1e6;
  if (fitType <= 1) {
    const double numpy = ReferenceSeconds("interp 10000 " + std::to_string(kValues));
    if (numpy > 0) {
      state.counters["numpy_s"] = numpy;
      state.counters["engine_per_numpy"] = perRun / numpy;
    }
  }
  static const char* const kNames[] = {"linear interpolation", "spline", "Hill", "line", "cubic", "quartic"};
  state.SetLabel(kNames[fitType]);
}
BENCHMARK(IonConversion)->DenseRange(0, 5)->ArgName("fit")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A lambda-coded picture of 1024 x 1024 pixels of 32 bands, the calculation alone.
double LambdaCodeSeconds(CImageDataStore* source) {
  StorePtrHolder result;
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(CalculateLambdaCode(source, 0, 0, result.store));
  return Seconds(start);
}

// Pumps the window's messages until the worker's command 3711 arrives; FALSE after 10 s.
bool WaitForResultReady(HWND window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == window && msg.message == WM_COMMAND && LOWORD(msg.wParam) == CLockedWorkerThread::kResultReady)
        return true;
      ::DispatchMessageA(&msg);
    }
  }
  return false;
}

// The same picture from a view's request to its command 3711, the way a
// lambda-coded view goes: the request to the worker (arg 0: its first one,
// which starts the thread; 1: a later one, to the running worker that
// looks for work every 100 ms), the calculation on the worker's thread,
// 3711 posted to the view's window and the result read under its lock.
// Beside the calculation alone on this thread; the ratio is printed.
void LambdaCodedPictureRequestTo3711(benchmark::State& state) {
  const bool running = state.range(0) != 0;
  LambdaStack stack(1024, 4);
  HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CLambdaWorker* worker = nullptr;
  double road = 0, calculation = 0;
  auto start = [&] {
    return worker->Create() && worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  };
  if (running) {
    worker = new CLambdaWorker(MakeLambdaCalculation(LambdaResult::kColorCode));
    if (!start()) state.SkipWithError("the worker did not start");
    worker->Resume();
  }
  for (auto _ : state) {
    if (!running) worker = new CLambdaWorker(MakeLambdaCalculation(LambdaResult::kColorCode));
    const auto requested = std::chrono::steady_clock::now();
    if (!running && !start()) {
      state.SkipWithError("the worker did not start");
      break;
    }
    worker->SetRequest(window, stack.store, 0, 0);
    if (!running) worker->Resume();
    if (!WaitForResultReady(window)) {
      state.SkipWithError("no 3711");
      break;
    }
    CImageDataStore* result = worker->LockResult();
    benchmark::DoNotOptimize(result ? result->HasData() : 0);
    if (result) worker->UnlockResult();
    const double s = Seconds(requested);
    road += s;
    state.SetIterationTime(s);
    if (!result) {
      state.SkipWithError("3711 without a result");
      break;
    }
    if (!running) {
      worker->Release();
      worker = nullptr;
    }
    calculation += LambdaCodeSeconds(stack.store);
  }
  if (worker) worker->Release();
  ::DestroyWindow(window);
  const double runs = static_cast<double>(state.iterations());
  state.counters["road_ms"] = 1000 * road / runs;
  state.counters["calculation_ms"] = 1000 * calculation / runs;
  if (calculation > 0) state.counters["road_per_calculation"] = road / calculation;
  state.SetLabel(running ? "request to the running worker" : "first request, thread started");
}
BENCHMARK(LambdaCodedPictureRequestTo3711)
    ->DenseRange(0, 1)
    ->ArgName("running")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
