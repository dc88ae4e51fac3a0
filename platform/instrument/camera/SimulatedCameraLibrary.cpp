/*
 * Keeps one camera for the whole process and runs its exposures on a worker thread. The value
 * setters store settings, and Start copies size, exposure and limits before it launches the
 * worker, so a later change reaches only the next start. Ending an acquisition goes through
 * StopWorker, which signals the thread, joins it and clears the signal again. The counters and run
 * flags are atomic because callers poll them while the worker runs.
 */
#include "platform/instrument/camera/SimulatedCameraLibrary.h"
#include "platform/instrument/camera/SensorModel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/WaitableObject.h"

namespace {

struct Camera {
  // Guards the settings. Where both mutexes are held, this one is taken before `joining`; the
  // worker takes neither, so it can be joined under this lock.
  std::mutex lock;
  int offsetX = 0, offsetY = 0, sizeX = 1317, sizeY = 1035, binX = 1, binY = 1;
  int minimum = 0, maximum = 4095, darkReference = 0, whiteReference = 0, resolution = 12, imageWait = 1;
  int exposure = 500;
  int fault = kCameraNoFault;
  bool initialised = false;
  std::atomic<int> images{0}, pixels{0};
  std::atomic<bool> acquiring{false}, stop{false};
  // Set with stop: it ends the exposure's waits at once, whatever the clock.
  HANDLE stopped = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::mutex joining;  // every join of the worker
  std::thread worker;
};

Camera& TheCamera() {
  static Camera* camera = new Camera();  // lives as long as the process may call in
  return *camera;
}

// One exposure into the buffer; false when stopped first.
bool Expose(Camera& c, uint16_t* buffer, int width, int height, int exposure, int minimum, int maximum) {
  // Waits in slices of at most 10 ms: an exposure of 25 waits 10, 10 and 5, and one of 0 goes
  // straight to the picture.
  for (int waited = 0; waited < exposure; waited += 10) {
    if (c.stop) return false;
    WaitForSingleObject(c.stopped, static_cast<DWORD>(std::min(10, exposure - waited)));
  }
  // Read before the count goes up, so the first picture after a reset carries pattern number 0.
  const int image = c.images.load();
  c.pixels = 0;
  for (int y = 0; y < height; ++y) {
    if (c.stop) return false;
    if (buffer)
      for (int x = 0; x < width; ++x)
        buffer[static_cast<size_t>(y) * width + x] =
            static_cast<uint16_t>(std::clamp(SimulatedCameraPattern(x, y, image), minimum, maximum));
    // Advances line by line even without a buffer, so a clear image can be followed the same way.
    c.pixels += width;
  }
  while (c.fault == kCameraStalls && !c.stop) WaitForSingleObject(c.stopped, 10);
  if (c.stop) return false;
  // Reached only by a finished picture; one stopped midway or during a stall leaves the image
  // counter alone.
  ++c.images;
  return true;
}

void JoinWorker(Camera& c) {
  // Two callers may stop at once; the mutex lets one join and the other then finds the thread no
  // longer joinable.
  std::lock_guard<std::mutex> guard(c.joining);
  if (c.worker.joinable()) c.worker.join();
}

void StopWorker(Camera& c) {
  // The flag goes up before the event, so a woken wait finds it set. Both are cleared only after
  // the join, otherwise the worker could miss the request; the event is manual-reset and needs its
  // own reset.
  c.stop = true;
  SetEvent(c.stopped);
  JoinWorker(c);
  ResetEvent(c.stopped);
  c.stop = false;
  c.acquiring = false;
}

// Starts exposures on the camera's thread: one, or until stopped.
int Start(intptr_t buffer, bool continuous, bool wait) {
  Camera& c = TheCamera();
  std::unique_lock<std::mutex> guard(c.lock);
  if (!c.initialised || c.acquiring) return 0;
  // A worker that ended by itself still has to be joined: assigning to a joinable std::thread
  // terminates the process.
  JoinWorker(c);
  const int width = std::max(1, c.sizeX), height = std::max(1, c.sizeY);
  const int exposure = c.exposure, minimum = c.minimum, maximum = c.maximum;
  // Set before the thread exists, so a poll right after the start sees it and the worker's own
  // clearing comes last.
  c.acquiring = true;
  c.stop = false;
  auto* target = reinterpret_cast<uint16_t*>(buffer);
  // Held while the thread object is assigned, so a concurrent stop cannot join it half made.
  std::unique_lock<std::mutex> joining(c.joining);
  c.worker = std::thread([&c, target, width, height, exposure, minimum, maximum, continuous] {
    do {
      if (!Expose(c, target, width, height, exposure, minimum, maximum)) break;
    } while (continuous && !c.stop);
    c.acquiring = false;
  });
  joining.unlock();
  if (wait) {
    // Released for the wait, so settings can still be read and written during the exposure.
    guard.unlock();
    JoinWorker(c);
  }
  return 1;
}

}  // namespace

YREL_CAMERA_EXPORT void SimulatedCameraSetFault(int fault) { TheCamera().fault = fault; }

YREL_CAMERA_EXPORT int SimulatedCameraPattern(int x, int y, int image) {
  return yrel::instrument::SensorSample(x, y, image, 0, 12);
}

YREL_CAMERA_EXPORT void SimulatedCameraReset() {
  Camera& c = TheCamera();
  // Stops before taking the lock, so the defaults are written with no worker running.
  StopWorker(c);
  std::lock_guard<std::mutex> guard(c.lock);
  c.offsetX = c.offsetY = 0;
  c.sizeX = 1317, c.sizeY = 1035, c.binX = c.binY = 1;
  c.minimum = 0, c.maximum = 4095, c.darkReference = c.whiteReference = 0, c.resolution = 12, c.imageWait = 1;
  c.exposure = 500;
  c.fault = kCameraNoFault;
  c.initialised = false;
  c.images = 0;
  c.pixels = 0;
}

YREL_CAMERA_ENTRY(PhotometricsInitCamera) {
  Camera& c = TheCamera();
  if (c.fault == kCameraRefusesInit) return 0;
  c.initialised = true;
  return 1;
}

YREL_CAMERA_ENTRY(PhotometricsExitCamera) {
  Camera& c = TheCamera();
  StopWorker(c);
  c.initialised = false;
  return 1;
}

// Makes a setter and getter pair for one setting. The setter uses only the first word and always
// answers 1; sizes below 1 are raised to 1 later, in Start.
#define YREL_CAMERA_VALUE(Name, member)                      \
  YREL_CAMERA_ENTRY(PhotometricsSet##Name) {                \
    std::lock_guard<std::mutex> guard(TheCamera().lock);     \
    TheCamera().member = static_cast<int>(first);            \
    return 1;                                                \
  }                                                          \
  YREL_CAMERA_ENTRY(PhotometricsGet##Name) {                \
    std::lock_guard<std::mutex> guard(TheCamera().lock);     \
    return TheCamera().member;                               \
  }
YREL_CAMERA_VALUE(ImageOffsetX, offsetX)
YREL_CAMERA_VALUE(ImageOffsetY, offsetY)
YREL_CAMERA_VALUE(ImageSizeX, sizeX)
YREL_CAMERA_VALUE(ImageSizeY, sizeY)
YREL_CAMERA_VALUE(ImageBinX, binX)
YREL_CAMERA_VALUE(ImageBinY, binY)
YREL_CAMERA_VALUE(ImageMax, maximum)
YREL_CAMERA_VALUE(ImageMin, minimum)
YREL_CAMERA_VALUE(EnableDarkRefImage, darkReference)
YREL_CAMERA_VALUE(EnableWhiteRefImage, whiteReference)
YREL_CAMERA_VALUE(ImageResolution, resolution)
YREL_CAMERA_VALUE(EnableImageWait, imageWait)
YREL_CAMERA_VALUE(ExpoTime, exposure)
#undef YREL_CAMERA_VALUE

YREL_CAMERA_ENTRY(PhotometricsSnapSingleImage) {
  if (!first) return 0;
  // With image wait on, the call returns after the exposure has ended; with it off, the caller
  // polls the acquiring flag or the image counter and must keep the buffer alive meanwhile.
  return Start(first, false, TheCamera().imageWait != 0);
}

// The light reference: one exposure without an image.
YREL_CAMERA_ENTRY(PhotometricsSnapSingleClearImage) { return Start(0, false, true); }

// A zero first word stops the acquisition; otherwise the second word is the buffer, which each
// picture overwrites and which must stay valid until the stop returns.
YREL_CAMERA_ENTRY(PhotometricsSetEnableAcquireImage) {
  if (!first) {
    StopWorker(TheCamera());
    return 1;
  }
  if (!second) return 0;
  return Start(second, true, false);
}

YREL_CAMERA_ENTRY(PhotometricsGetEnableAcquireImage) { return TheCamera().acquiring ? 1 : 0; }
YREL_CAMERA_ENTRY(PhotometricsGetImageCounter) { return TheCamera().images.load(); }
YREL_CAMERA_ENTRY(PhotometricsGetPixelCounter) { return TheCamera().pixels.load(); }

YREL_CAMERA_ENTRY(PhotometricsCancelAcquiring) {
  StopWorker(TheCamera());
  return 1;
}

#ifndef YREL_CAMERA_WITHOUT_TEMPERATURE
YREL_CAMERA_ENTRY(PhotometricsGetCurrentTmp) { return -25; }
#endif
YREL_CAMERA_ENTRY(PhotometricsReadParameterFile) { return 0; }
YREL_CAMERA_ENTRY(PhotometricsWriteParameterFile) { return 0; }
