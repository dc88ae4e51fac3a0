// Frame-grabber copies on the simulated boards, unpaced: CopyFrame of a
// 1280 x 1024 12-bit frame (digital board) and a 768 x 576 colour frame
// (video board) into a store, the cost of showing a live frame without a
// copy, and the structured-illumination combination of three 1280 x 1024
// phases. The "ratio" counter compares each with memcpy of the same bytes
// (the peer run beside it); the goals are 0.5 for the copies and 0.25 for
// the combination.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/camera/drivers/MeteorIIGrabber.h"
#include "dataserver/camera/drivers/PcisdigGrabber.h"
#include "dataserver/camera/drivers/SimPhaseStack.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/instrument/CioDacDevice.h"
#include "platform/instrument/SerialCamera.h"

namespace {

// Gives the peer rate as copies per second. The loop runs for at least 200 ms, and the clock is
// read again after it, so the time of the last copy, which ends past the limit, is counted too.
// DoNotOptimize keeps the copies from being dropped as unused.
double MemcpyPerSecond(size_t bytes) {
  std::vector<char> from(bytes, 1), to(bytes);
  const auto start = std::chrono::steady_clock::now();
  int copies = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200)) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    ++copies;
  }
  return copies / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The caller owns the returned store and ends it with Release. The types array has three entries,
// so channels must not exceed 3. With 3, camera channels 1, 2 and 3 go to store channels 0, 1 and
// 2; any other count sets up grey on channel 0 alone.
CImageDataStore* Store(int channels, int type, int lines, int samples) {
  auto* store = new CImageDataStore();
  const int types[3] = {type, type, type};
  store->Allocate(channels, 1, 1, lines, samples, types, 0, nullptr);
  if (channels == 3) {
    for (int k = 0; k < 3; ++k) store->SetCameraChannel(static_cast<CImageDataStore::CameraChannel>(1 + k), k);
  } else {
    store->SetCameraChannel(CImageDataStore::kCameraGrey, 0);
  }
  return store;
}

// The bytes argument must be the payload of one call of work, since it sizes the memcpy peer as
// well as the throughput. A ratio of 0.5 means that work takes twice as long as the memcpy. The
// peer runs after the state loop, so its 200 ms stay out of the measured time.
template <class Work>
void Measure(benchmark::State& state, size_t bytes, Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) work();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perSecond = state.iterations() / seconds;
  state.counters["frames_per_s"] = perSecond;
  state.counters["ratio"] = perSecond / MemcpyPerSecond(bytes);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_CopyFrameDigital12Bit(benchmark::State& state) {
  SetGrabberLibraryFolder(GRABBER_FOLDER);
  // These instances are shared by the whole process, so they are reset before the driver opens.
  yrel::instrument::SerialCamera::Instance().Reset();
  yrel::instrument::CioDac::Instance().Reset();
  auto* driver = new CPcisdigGrabber();
  if (!driver->Open("Hamamatsu C4742-95")) {
    state.SkipWithError("no simulated digital board");
    driver->Release();
    return;
  }
  CImageDataStore* store = Store(1, 2, 1024, 1280);
  driver->PrepareGrab(store, FALSE);
  driver->StartSingleGrab(nullptr);
  // The frame is awaited before the timing starts, and the loop starts no further grab.
  driver->WaitForFrameEnd(nullptr);
  Measure(state, 1280u * 1024 * 2, [&] { driver->CopyFrame(store, FALSE); });
  // EndGrab still takes the store, so the store is released last.
  driver->EndGrab(nullptr, store, FALSE);
  driver->Release();
  store->Release();
}

void BM_CopyFrameVideoColour(benchmark::State& state) {
  SetGrabberLibraryFolder(GRABBER_FOLDER);
  auto* driver = new CMeteorIIGrabber();
  if (!driver->Open("PAL")) {
    state.SkipWithError("no simulated video board");
    driver->Release();
    return;
  }
  CImageDataStore* store = Store(3, 1, 576, 768);
  driver->PrepareGrab(store, FALSE);
  driver->StartSingleGrab(nullptr);
  Measure(state, 768u * 576 * 3, [&] { driver->CopyFrame(store, FALSE); });
  driver->EndGrab(nullptr, store, FALSE);
  driver->Release();
  store->Release();
}

void BM_ZeroCopyFrameVideoColour(benchmark::State& state) {
  SetGrabberLibraryFolder(GRABBER_FOLDER);
  auto* driver = new CMeteorIIGrabber();
  if (!driver->Open("PAL")) {
    state.SkipWithError("no simulated video board");
    driver->Release();
    return;
  }
  CImageDataStore* store = Store(3, 1, 576, 768);
  driver->PrepareGrab(store, TRUE);
  driver->StartNextGrab(nullptr);
  driver->StartNextGrab(nullptr);
  // The ratio still compares with a memcpy of the whole frame, 768 * 576 * 3 = 1327104 bytes. The
  // TRUE flag is the same in PrepareGrab, CopyFrame and EndGrab.
  Measure(state, 768u * 576 * 3, [&] { driver->CopyFrame(store, TRUE); });
  driver->EndGrab(nullptr, store, TRUE);
  driver->Release();
  store->Release();
}

void BM_SimCombine(benchmark::State& state) {
  CSimPhaseStack stack;
  stack.SetMode(1);
  stack.Allocate(1280, 1024, 3, 12);
  std::vector<uint16_t> phase(1280u * 1024);
  // The mask keeps samples within 12 bits: i = 585 gives 4095, and i = 586 gives 4102, which wraps
  // to 6.
  for (size_t i = 0; i < phase.size(); ++i) phase[i] = static_cast<uint16_t>((i * 7) & 0xFFF);
  // The frame only points into phase, so the vector must outlive its use. A row takes 1280 * 2 =
  // 2560 bytes.
  const GrabFrame frame{reinterpret_cast<const BYTE*>(phase.data()), 1280, 1024, 1280 * 2, 2};
  CImageDataStore* store = Store(1, 2, 1024, 1280);
  // Two phases are stored ahead of the timing; Combine gets the third in each iteration. The byte
  // count covers all three.
  stack.Process(store, frame);
  stack.Process(store, frame);
  Measure(state, 1280u * 1024 * 2 * 3, [&] {
    stack.Combine(store, frame);
  });
  store->Release();
}

}  // namespace

BENCHMARK(BM_CopyFrameDigital12Bit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFrameVideoColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZeroCopyFrameVideoColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimCombine)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
