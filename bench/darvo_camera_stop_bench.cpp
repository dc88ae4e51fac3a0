// How long the session's stop of a continuous camera grab takes, from the
// request until the job has ended and is released: the stop polls the job's
// finished flag every 10 ms, serving the message queue between polls. The
// peer is the least a stop can cost: a worker thread doing the same frame
// copies, told to stop through an atomic flag and joined at once. The
// "ratio" counter is the stop's latency over the peer's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "dataserver/camera/FrameGrabberJob.h"
#include "dataserver/camera/testing/TestFrameGrabber.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using Clock = std::chrono::steady_clock;

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The peer: frames copied on a plain thread until a flag stops it.
double PeerStopSeconds(CTestFrameGrabber* driver, CImageDataStore* store) {
  std::atomic<bool> stop{false}, running{false};
  std::thread worker([&] {
    while (!stop) {
      driver->CopyFrame(store, TRUE);
      running = true;
    }
  });
  while (!running) std::this_thread::yield();
  const auto start = Clock::now();
  stop = true;
  worker.join();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_StopContinuousGrab(benchmark::State& state) {
  if (CoInitialize(nullptr) != S_OK) {
    state.SkipWithError("no apartment");
    return;
  }
  yrel::platform::AnswerEveryCall(IDOK);
  auto app = std::make_unique<CDarvoSessionApp>();
  IDarvo* darvo = nullptr;
  if (!app->InitInstance() ||
      app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)) != S_OK) {
    state.SkipWithError("no session");
    CoUninitialize();
    return;
  }
  SHORT ok = 0;
  darvo->Login(&ok);
  CSessionOperations* operations = static_cast<CDarvoSessionRoot*>(darvo)->EnsureOperations();
  auto* driver = new CTestFrameGrabber(640, 480, FALSE, 12);
  double stopSeconds = 0, peerSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CRecordingDocument* window = operations->StartCameraContinuous(driver);
    CFrameGrabberJob* job = operations->GetCameraJob();
    while (window && job && job->GetFrameCount() < 1) std::this_thread::yield();
    state.ResumeTiming();
    const auto start = Clock::now();
    operations->StopCameraJob();
    stopSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    if (window) peerSeconds += PeerStopSeconds(driver, window->PeekMainStore());
    if (window) window->OnCloseDocument();
    Pump();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["stop_ms"] = 1e3 * stopSeconds / runs;
  state.counters["peer_ms"] = 1e3 * peerSeconds / runs;
  state.counters["ratio"] = peerSeconds > 0 ? stopSeconds / peerSeconds : 0;
  driver->Release();
  darvo->Release();
  Pump();
  app->ExitInstance();
  app.reset();
  CoUninitialize();
}

}  // namespace

BENCHMARK(BM_StopContinuousGrab)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
