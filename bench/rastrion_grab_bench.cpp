// The scan controller's grab path: grab buffers made from the simulated
// specimen handed to the job group, whose image job writes them into a data
// server image store through its image data bridge while a second thread
// locks and reads lines of the same store. Counted in scanner lines (all
// channels of one grab line) per second; the "ratio" counter compares that
// with the scanner's fastest line rate, 1 / (640 ns x samples). After the
// run the store must hold the last frame handed in and the job must have
// counted every byte: a lost line fails the run. The unpack and ratio
// kernels run beside memcpy of the same line ("vs_memcpy": kernel time over
// memcpy time).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "interfaces/dataserver/RegionMask.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/instrument/Specimen.h"
#include "scan/destinations/DestinationImageBinding.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/jobs/JobGroup.h"
#include "scan/jobs/RatioKernels.h"
#include "scan/jobs/RawSampleUnpack.h"
#include "scan/setup/ScanSetup.h"

namespace {

using yrel::instrument::Specimen;

constexpr int kLines = 64;       // per frame
constexpr int kFrames = 4;       // distinct frames handed in turn
constexpr int kBufferLines = 16; // grab lines per buffer

enum Variant { kPlain, kAverage, kInterpolate, kMasks, kRatios, kUnmix };

// One grab frame: line after line, each the channels' lines one after the other.
std::vector<unsigned char> MakeFrame(int frame, int samples, int channels, int bits, int lines) {
  const int bytes = bits == 8 ? 1 : 2;
  std::vector<unsigned char> data(size_t(samples) * channels * lines * bytes);
  unsigned char* at = data.data();
  for (int y = 0; y < lines; ++y)
    for (int c = 0; c < channels; ++c)
      for (int x = 0; x < samples; ++x, at += bytes) {
        const double u = (x + 0.5) / samples, v = (y + 0.5) / lines;
        const uint32_t n = Specimen::Photons(Specimen::MeanPhotons(u, v, c), uint64_t(frame), uint64_t(y), uint32_t(x),
                                             uint32_t(c));
        if (bytes == 1) {
          *at = static_cast<unsigned char>(std::min<uint32_t>(n, 255));
        } else {
          const uint16_t s = static_cast<uint16_t>(std::min<uint32_t>(n * 16, 4095));
          std::memcpy(at, &s, 2);
        }
      }
  return data;
}

struct Rig {
  Rig(int samples, int channels, int bits, Variant variant) : samples(samples), channels(channels), bits(bits) {
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanDimensionX(samples);
    set.SetScanDimensionY(kLines);
    set.SetScanBitsPerSample(bits);
    set.SetScanScanMode(eScanModeFrame);
    set.SetTrackCount(1, false);
    set.SetTrackAcquire(0, 1);
    set.SetDetectorCount(0, channels, false);
    for (int d = 0; d < channels; ++d) set.SetDetectorAcquire(0, d, 1);
    int imageChannels = channels;
    scannedLines = kLines;
    switch (variant) {
      case kAverage:
        set.SetScanFilterMode(eFilterModeFrame);
        set.SetScanFilterMethod(eFilterMethodAverage);
        set.SetScanFilterSamplingNumber(4);
        break;
      case kInterpolate:
        set.SetScanInterpolationY(2);
        scannedLines = kLines / 2;
        break;
      case kMasks: {
        // A disc over the middle of the frame.
        std::vector<uint32_t> bits(RegionMaskRowWords(samples) * kLines, 0);
        for (int y = 0; y < kLines; ++y)
          for (int x = 0; x < samples; ++x) {
            const double dx = (x + 0.5) / samples - 0.5, dy = (y + 0.5) / kLines - 0.5;
            if (dx * dx + dy * dy < 0.2) bits[y * RegionMaskRowWords(samples) + x / 32] |= 1u << (x % 32);
          }
        set.SetScanRoiCount(1);
        set.SetScanRoiMask(0, bits.data(), bits.size() * 4, 0, 0, samples, kLines, 0, 0);
        set.SetScanUseScanRois(1);
        break;
      }
      case kRatios:
        set.SetRatioCount(1, false);
        set.SetRatioUsed(0, 1);
        set.SetRatioType(0, eRatioRatio);
        for (int s = 0; s < 2; ++s) {
          set.SetRatioTrackSource(0, s, 0);
          set.SetRatioChannelSource(0, s, s % channels);
        }
        set.SetRatioConstant(0, 0, 1.0);
        set.SetRatioConstant(0, 1, 1.0);
        set.SetRatioConstant(0, 2, 100.0);
        ++imageChannels;
        break;
      case kUnmix:
        set.SetRatioCount(2, false);
        for (int r = 0; r < 2; ++r) {
          set.SetRatioUsed(r, 1);
          set.SetRatioType(r, eRatioUnmix);
          for (int k = 0; k < channels; ++k) set.SetRatioConstant(r, k, r == 0 ? 1.0 : 0.25 * k);
          set.SetRatioConstant(r, 32, 1.0);
        }
        imageChannels += 2;
        break;
      case kPlain:
        break;
    }
    store = new CImageDataStore;
    std::vector<int> types(size_t(imageChannels), bits == 8 ? 1 : 2);
    ok = store->Allocate(imageChannels, 1, 1, kLines, samples, types.data(), 0, nullptr) == 1 &&
         CreateImageDataBridge(&bridge) == S_OK;
    if (!ok) return;
    bridge->SetStore(store);
    ok = bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)) == S_OK && binding.Bind(image) &&
         job.SetDestinationImage(&binding) && job.SetSetup(&setup) && group.AddJob(&job) && group.Start(TRUE);
    for (int f = 0; f < kFrames; ++f) frames.push_back(MakeFrame(f, samples, channels, bits, scannedLines));
  }
  ~Rig() {
    group.Stop();
    binding.Unbind();
    if (image) image->Release();
    if (store) store->Release();
  }
  // The store holds the last frame handed in, channel by channel.
  bool HoldsFrame(int f) {
    const int bytes = bits == 8 ? 1 : 2;
    const size_t line = size_t(samples) * bytes;
    for (int y = 0; y < kLines; ++y)
      for (int c = 0; c < channels; ++c) {
        void* data = nullptr;
        LONG slot = -1;
        if (bridge->LockLine(c, 0, 0, y, FALSE, &slot, &data) != S_OK || !data) return false;
        const bool same =
            std::memcmp(data, frames[size_t(f)].data() + (size_t(y) * channels + size_t(c)) * line, line) == 0;
        bridge->ReleaseBuffer(slot);
        if (!same) return false;
      }
    return true;
  }

  int samples, channels, bits, scannedLines = kLines;
  CScanSetup setup;
  CImageDataStore* store = nullptr;
  CImageDataBridge* bridge = nullptr;
  IUnknown* image = nullptr;
  CDestinationImageBinding binding;
  CImageAcquisitionJob job;
  CJobGroup group;
  std::vector<std::vector<unsigned char>> frames;
  bool ok = false;
};

void GrabPath(benchmark::State& state) {
  const int samples = int(state.range(0)), channels = int(state.range(1)), bits = int(state.range(2));
  const Variant variant = Variant(state.range(3));
  Rig rig(samples, channels, bits, variant);
  if (!rig.ok) {
    state.SkipWithError("the job did not start");
    return;
  }
  // A viewer reading whole lines of the same store meanwhile, one after
  // the other as fast as it can take them.
  std::atomic<bool> done{false};
  std::atomic<int64_t> linesRead{0};
  std::thread reader([&] {
    unsigned sink = 0;
    for (int y = 0; !done; y = (y + 7) % kLines) {
      void* data = nullptr;
      LONG slot = -1;
      if (rig.bridge->LockLine(0, 0, 0, y, FALSE, &slot, &data) == S_OK && data) {
        const unsigned char* p = static_cast<unsigned char*>(data);
        for (int x = 0; x < samples; ++x) sink += p[x];
        rig.bridge->ReleaseBuffer(slot);
        ++linesRead;
      }
      std::this_thread::yield();
    }
    benchmark::DoNotOptimize(sink);
  });
  const size_t lineBytes = size_t(samples) * channels * (bits == 8 ? 1 : 2);
  const size_t bufferBytes = lineBytes * kBufferLines;
  const size_t frameBytes = lineBytes * size_t(rig.scannedLines);
  int64_t lines = 0;
  int frame = 0;
  size_t at = 0;
  bool failed = false;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const unsigned char* data = rig.frames[size_t(frame)].data() + at;
    if (!rig.group.ProcessGrabBuffer(data, int64_t(bufferBytes), nullptr, 0)) {
      failed = true;
      break;
    }
    lines += kBufferLines;
    at += bufferBytes;
    if (at >= frameBytes) {
      at = 0;
      frame = (frame + 1) % kFrames;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The frame begun is completed, untimed, so that the counts are whole frames.
  if (!failed && at != 0) {
    if (!rig.group.ProcessGrabBuffer(rig.frames[size_t(frame)].data() + at, int64_t(frameBytes - at), nullptr, 0))
      failed = true;
    lines += int64_t((frameBytes - at) / lineBytes);
    at = 0;
    frame = (frame + 1) % kFrames;
  }
  done = true;
  reader.join();
  if (failed) {
    state.SkipWithError("a grab buffer was refused");
    return;
  }
  // Every line counted (ratio results count as channels, unmixed results
  // do not); the plain path's store holds the last frame.
  const int64_t outputPerScanned = variant == kInterpolate ? 2 : 1;
  const int64_t bytesPerOutputLine =
      int64_t(samples) * (bits == 8 ? 1 : 2) * (channels + (variant == kRatios ? 1 : 0));
  if (rig.group.GetBytesGrabbed() != lines * outputPerScanned * bytesPerOutputLine) {
    state.SkipWithError("lines were lost");
    return;
  }
  if (variant == kPlain && !rig.HoldsFrame((frame + kFrames - 1) % kFrames)) {
    state.SkipWithError("the store does not hold the last frame");
    return;
  }
  const double realRate = 1.0 / (640e-9 * samples);
  state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
  state.counters["ratio"] = seconds > 0 ? double(lines) / seconds / realRate : 0.0;
  state.counters["viewer_lines_per_s"] = seconds > 0 ? double(linesRead) / seconds : 0.0;
  state.SetBytesProcessed(int64_t(lines) * int64_t(lineBytes));
}

// A kernel over one line against memcpy of the same line.
template <class Kernel>
void AgainstMemcpy(benchmark::State& state, Kernel kernel, size_t inBytes) {
  std::vector<unsigned char> in(inBytes, 0x5A), out(inBytes);
  double kernelSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    kernel(out.data(), in.data());
    auto t1 = std::chrono::steady_clock::now();
    std::memcpy(out.data(), in.data(), inBytes);
    benchmark::ClobberMemory();
    auto t2 = std::chrono::steady_clock::now();
    kernelSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["vs_memcpy"] = copySeconds > 0 ? kernelSeconds / copySeconds : 0.0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(inBytes));
}

void UnpackKernel(benchmark::State& state) {
  const int samples = int(state.range(0)), oversampling = int(state.range(1));
  std::vector<unsigned char> second(size_t(samples) * 2);
  AgainstMemcpy(
      state,
      [&](unsigned char* out, const unsigned char* in) {
        UnpackDetectorLine(out, second.data(), in, samples, TRUE, oversampling, 12);
      },
      size_t(samples) * oversampling * 2 * 2);
}

void RatioKernel(benchmark::State& state) {
  const int samples = int(state.range(0)), kernel = int(state.range(1));
  std::vector<unsigned char> other(size_t(samples) * 2, 0x33);
  AgainstMemcpy(
      state,
      [&](unsigned char* out, const unsigned char* in) {
        ComputeRatioLine(out, in, other.data(), samples, 1.0, 1.0, 100.0, 1.0, 2.0, 0.0, kernel, 12);
      },
      size_t(samples) * 2);
}

void GrabArguments(benchmark::internal::Benchmark* b) {
  for (int samples : {512, 2048})
    for (int channels : {1, 4})
      for (int bits : {8, 12}) b->Args({samples, channels, bits, kPlain});
  for (int variant : {kAverage, kInterpolate, kMasks, kRatios, kUnmix}) b->Args({512, 4, 8, variant});
  b->ArgNames({"samples", "channels", "bits", "variant"});
}

}  // namespace

BENCHMARK(GrabPath)->Apply(GrabArguments)->UseRealTime()->MinTime(0.5);
BENCHMARK(UnpackKernel)->Args({512, 1})->Args({2048, 1})->Args({512, 4})->ArgNames({"samples", "oversampling"});
BENCHMARK(RatioKernel)
    ->Args({512, kRatioKernelSubtract})
    ->Args({512, kRatioKernelRatio})
    ->Args({2048, kRatioKernelHill})
    ->ArgNames({"samples", "kernel"});
BENCHMARK_MAIN();
