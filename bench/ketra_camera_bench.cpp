// Camera grab throughput: frames from the simulated camera library through
// the camera object's grab thread to WaitForNextGrabBuffer/ReleaseGrabBuffer,
// at 1300 x 1030 monochrome and 3900 x 3090 colour, at the shortest
// exposure. Every frame's first sample carries its frame number: a lost or
// repeated frame fails the run. The "ratio" counter compares the frames per
// second with memcpy of one frame (the peer run beside it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "hardware/microscope/CameraLibrary.h"
#include "hardware/microscope/CameraObject.h"
#include "hardware/testing/MapRecord.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Module.h"

using namespace yrel::hardware;

namespace {

// One benchmark case, picked by the benchmark's argument as an index into kSetups. FrameBytes
// holds the matching frame size separately, so a new resolution index needs a change there too.
struct Setup {
  bool colour;
  long resolution;  // index into the camera's resolution table
};
const Setup kSetups[] = {{false, 0}, {true, 5}};  // 1300 x 1030; 3900 x 3090

// Returns a camera carrying one reference that the caller must Release, or null when creation,
// reading the record or Init fails.
CComObject<CCameraObject>* MakeCamera(bool colour) {
  HMODULE library = LoadLibraryA(CCameraLibrary::ResolvePath("libsimcam.so").c_str());
  // The simulator is reset and set to colour or monochrome before the camera object is initialised
  // against the same library.
  reinterpret_cast<void (*)()>(GetProcAddress(library, "SimulatedKaltrixReset"))();
  reinterpret_cast<void (*)(int)>(GetProcAddress(library, "SimulatedKaltrixSetColour"))(colour ? 1 : 0);
  CComObject<CCameraObject>* camera = nullptr;
  if (FAILED(CComObject<CCameraObject>::CreateInstance(&camera))) return nullptr;
  // CreateInstance hands out the object with a reference count of zero, so this reference is the
  // one that keeps it alive.
  camera->AddRef();
  testing::MapRecord record{{"ID Available", std::string("Kaltrix")}, {"Kind", std::string("Kaltrix")},
                            {"Status", std::string("")},            {"Control Dll", std::string("libsimcam.so")},
                            {"Port", std::string("TV")},            {"RGB", colour},
                            {"Pixel Size X", 6.45},                 {"Pixel Size Y", 6.45},
                            {"Binning Brightness", std::string("")}};
  if (!camera->ReadFieldsData(record, false) || !camera->Init()) {
    camera->Release();
    return nullptr;
  }
  return camera;
}

// Samples are 16 bits wide, three per pixel in colour: 1300 x 1030 x 2 = 2,678,000 bytes and 3900
// x 3090 x 6 = 72,306,000 bytes.
size_t FrameBytes(const Setup& s) { return s.colour ? size_t(3900) * 3090 * 6 : size_t(1300) * 1030 * 2; }

double MemcpyFramesPerSecond(size_t bytes) {
  // Filling both buffers touches their pages before the clock starts, so page faults stay out of
  // the rate.
  std::vector<unsigned char> from(bytes, 1), to(bytes, 0);
  const auto start = std::chrono::steady_clock::now();
  int copies = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    ++copies;
  }
  // Divides by the time really elapsed, since the last copy may run past the 300 ms.
  return copies / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Memcpy(benchmark::State& state) {
  const size_t bytes = FrameBytes(kSetups[state.range(0)]);
  std::vector<unsigned char> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void CameraGrab(benchmark::State& state) {
  const Setup& setup = kSetups[state.range(0)];
  CComObject<CCameraObject>* camera = MakeCamera(setup.colour);
  if (!camera || camera->SetResolution(setup.resolution) != S_OK || camera->SetExposureTime(0) != S_OK ||
      camera->StartGrab(1 << 30) != S_OK) {
    state.SkipWithError("the simulated camera did not start");
    if (camera) camera->Release();
    return;
  }
  const size_t bytes = FrameBytes(setup);
  // Counts the frames received and is also the number the next one must carry. Frame 963 starts
  // with 16371; frame 964 gives 16388, which the mask wraps to 4.
  int frame = 0;
  bool broken = false;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    long valid = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    if (camera->WaitForNextGrabBuffer(10.0, &valid, &data, &stamps, &handle) != S_OK) {
      state.SkipWithError("no frame");
      break;
    }
    // The first sample of frame n is (n * 17) & 0x3FFF.
    if (size_t(valid) != bytes || static_cast<const uint16_t*>(data)[0] != ((frame * 17) & 0x3FFF)) broken = true;
    ++frame;
    // The sample is read before this call, because the buffer goes back to the camera here.
    camera->ReleaseGrabBuffer(handle);
  }
  // Taken before StopGrab so that shutting down does not lower the rate.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  camera->StopGrab();
  camera->Release();
  if (broken) state.SkipWithError("a frame was lost, repeated or of the wrong size");
  const double fps = frame / seconds;
  state.counters["frames_per_s"] = fps;
  // The memcpy peer runs after the camera is released, so grabbing does not compete with it for
  // memory.
  state.counters["ratio"] = fps / MemcpyFramesPerSecond(bytes);
  state.SetBytesProcessed(int64_t(frame) * int64_t(bytes));
}

}  // namespace

BENCHMARK(Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Wall time is used because the loop mostly waits for another thread, which this thread's
// processor time would not show.
BENCHMARK(CameraGrab)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
