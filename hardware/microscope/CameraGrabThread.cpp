/*
 * Runs a camera's acquisitions on a background thread and passes the frames to one consumer
 * through two buffers. Start launches Run, which takes a free buffer, points the camera at it,
 * stamps the time, waits for the frame and queues the buffer's index in published_;
 * WaitForNextGrabBuffer hands it out and ReleaseGrabBuffer frees it again. A buffer's use count
 * tells its stage: 0 free, 1 being filled or with the consumer, 2 filled but not yet published.
 * The grab loops look at stop_, so a run ends by itself and is then joined.
 */
#include "hardware/microscope/CameraGrabThread.h"

#include <algorithm>
#include <new>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/Timeout.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {

CCameraGrabThread::CCameraGrabThread(CCmdCamera* camera, bool simulated, std::string owner)
    : camera_(camera), simulated_(simulated), owner_(std::move(owner)), startTick_(GetTickCount()) {
  freed_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  filled_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  stamps_.reserve(kStampStep);
}

CCameraGrabThread::~CCameraGrabThread() {
  Stop(50);
  // Never killed: a run still going is waited for, its waits are bounded.
  if (thread_.joinable()) thread_.join();
  // The events are closed only after the join, since the grab thread uses them until it ends.
  CloseHandle(freed_);
  CloseHandle(filled_);
}

void CCameraGrabThread::Report(const std::string& text) const { ReportDeviceError(owner_, text); }

bool CCameraGrabThread::Start(long frames) {
  // The exchange lets one caller through; running_ goes back to false only at the end of Run, so
  // the thread joined next has finished its work.
  if (running_.exchange(true)) return false;
  if (thread_.joinable()) thread_.join();
  frames_ = std::max(frames, 1L);
  stop_ = false;
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    published_.clear();
  }
  // The counts are forced to 0, so the consumer must have given back its buffers from the last run
  // before a new Start.
  for (Buffer& b : buffers_) {
    b.use = 0;
    b.filled = 0;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

bool CCameraGrabThread::Stop(unsigned timeoutMs) {
  stop_ = true;
  SetEvent(freed_);  // a wait for a buffer gives up
  CTimeout timeout(timeoutMs);
  while (running_ && !timeout.IsExpired()) Sleep(10);
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  return true;
}

double CCameraGrabThread::CameraTime() const {
  const DWORD tick = GetTickCount();
  double ms = double(tick);
  if (tick <= startTick_ && tick != startTick_) ms += 4294967295.0;
  return ms * 0.001;
}

void CCameraGrabThread::Run() {
  // Frames wait in the buffers for their consumer: the grab must not take
  // the processor from the threads that use them.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
  camera_->SetGrabbing(true);
  const size_t bytes = camera_->UpdateFrameByteSize();
  if (frames_ == 1) GrabOne(bytes);
  else GrabMany(bytes);
  camera_->SetGrabbing(false);
  running_ = false;
}

// The other side usually answers within microseconds: a few yields catch
// that without the latency of a wake-up; then the event, 10 ms at a time.
template <class Ready>
void CCameraGrabThread::WaitBriefly(HANDLE event, Ready ready) {
  // The event is only a hint: both callers loop and test their condition again, so a signal left
  // over from earlier or a missed one costs at most one short wait.
  for (int spin = 0; spin < 200; ++spin) {
    if (ready()) return;
    Sleep(0);
  }
  WaitForSingleObject(event, 10);
}

int CCameraGrabThread::TakeFree(size_t bytes, unsigned timeoutMs) {
  CTimeout timeout(timeoutMs);
  // A frame larger than capacity_ is confined to buffer 0, so the next grab waits until the
  // consumer has released it.
  const int candidates = bytes <= capacity_ ? 2 : 1;
  for (;;) {
    for (int i = 0; i < candidates; ++i) {
      int expected = 0;
      if (!buffers_[i].use.compare_exchange_strong(expected, 1)) continue;
      Buffer& b = buffers_[i];
      try {
        if (b.data.size() != bytes) b.data.assign(bytes, 0);
      } catch (const std::bad_alloc&) {
        b.use = 0;
        Report("Can't allocate buffer");
        return -1;
      }
      b.bytes = bytes;
      b.filled = 0;
      return i;
    }
    if (timeout.IsExpired() || stop_) return -1;
    WaitBriefly(freed_, [this, candidates] {
      for (int i = 0; i < candidates; ++i)
        if (buffers_[i].use == 0) return true;
      return false;
    });
  }
}

void CCameraGrabThread::Stamp() {
  std::lock_guard<std::mutex> guard(stampLock_);
  try {
    if (stamps_.size() == stamps_.capacity()) stamps_.reserve(stamps_.capacity() + kStampStep);
    stamps_.push_back(CameraTime());
  } catch (const std::bad_alloc&) {
    Report("Can't allocate buffer");
  }
}

// Raises use from 1 to 2, which keeps the buffer taken while it is held back or being queued;
// Publish takes the extra count off again.
void CCameraGrabThread::MarkFilled(int b) {
  ++buffers_[b].use;
  ++buffers_[b].filled;
}

void CCameraGrabThread::Publish(int b) {
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    published_.push_back(b);
  }
  // The consumer may pop and release the buffer before this line runs; use still goes 2, 1, 0, and
  // the buffer is free only once both sides have counted down.
  --buffers_[b].use;
  SetEvent(filled_);
}

void CCameraGrabThread::ReleaseUnfilled(int b) {
  buffers_[b].filled = 0;
  buffers_[b].use = 0;
  SetEvent(freed_);
}

void CCameraGrabThread::ApplyPending() {
  camera_->ApplyPendingExposure();
  camera_->ApplyPendingFrame();
  camera_->ApplyPendingImageWhiteBalance();
  camera_->ApplyPendingWhiteBalance();
}

// Fills the buffer with 16-bit samples that rise across each row and start a twentieth of the
// range higher with each frame, modulo full; the second of three colour channels falls instead. In
// monochrome at 14 bits full is 16384: frame 1 starts at 819, and the middle of its rows has 819 +
// 8192 = 9011.
void CCameraGrabThread::WriteTestImage(int b) {
  Buffer& buffer = buffers_[b];
  const int channels = camera_->GetColorMode() ? 3 : 1;
  const long bits = camera_->BitsPerPixel() > 0 ? camera_->BitsPerPixel() : 14;
  const long full = 1L << (bits / channels);
  const long width = std::max(camera_->DataWidth(), 1L);
  const size_t rowSamples = size_t(width) * size_t(channels);
  const size_t samples = buffer.bytes / 2;
  auto* data = reinterpret_cast<uint16_t*>(buffer.data.data());
  const long start = (frameNumber_ * (full / 20)) % full;
  for (size_t i = 0; i < samples; ++i) {
    const long x = long((i % rowSamples) / size_t(channels));
    const int c = int(i % size_t(channels));
    const long rise = (start + x * full / width) % full;
    data[i] = uint16_t(c == 1 ? full - 1 - rise : rise);
  }
  ++frameNumber_;
  Sleep(DWORD(std::max(camera_->CurrentExposure(), 0L) / 1000));
}

// A single frame is given up if no buffer comes free within 5 s. A stop before the frame is ready
// sends the buffer back unpublished.
void CCameraGrabThread::GrabOne(size_t bytes) {
  const int b = TakeFree(bytes, 5000);
  if (b < 0) return;
  camera_->SetAcquisitionTarget(buffers_[b].data.data(), bytes);
  Stamp();
  BOOL done = FALSE;
  bool complete = false;
  if (camera_->Acquire(FALSE, &done)) {
    while (!stop_) {
      if (simulated_) {
        WriteTestImage(b);
        complete = true;
        break;
      }
      if (camera_->IsAcquisitionReady()) {
        complete = true;
        break;
      }
      Sleep(1);
    }
  }
  if (!complete) {
    ReleaseUnfilled(b);
    return;
  }
  MarkFilled(b);
  camera_->AbortAcquisition();
  Publish(b);
  ApplyPending();
}

// Holding back, traced with three frames: frame 0 stays in buffer 0; when frame 1 fills buffer 1,
// buffer 0 is published; frame 2 needs buffer 0 back from the consumer, and its arrival publishes
// buffer 1. The last frame is published after the loop.
void CCameraGrabThread::GrabMany(size_t bytes) {
  const bool fast = !simulated_ && camera_->HasFastAcquisition();
  // Holding a frame back needs the second buffer for the next one: a frame
  // too large for two is handed out at once.
  const bool holdBack = fast && bytes <= capacity_;
  int held = -1;
  for (long n = 0; n < frames_ && !stop_; ++n) {
    int b = -1;
    while (b < 0 && !stop_) b = TakeFree(bytes, 1000);
    if (b < 0) break;
    camera_->SetAcquisitionTarget(buffers_[b].data.data(), bytes);
    Stamp();
    const BOOL more = n + 1 < frames_;
    BOOL done = FALSE;
    bool ok = camera_->Acquire(more, &done);
    while (ok && !done && !stop_) {
      Sleep(1);
      ok = camera_->Acquire(more, &done);
    }
    if (ok && done && simulated_) WriteTestImage(b);
    if (!ok || !done) {
      ReleaseUnfilled(b);
      if (!ok) Report("Acquisition failed");
      break;
    }
    MarkFilled(b);
    if (holdBack) {
      if (held >= 0) Publish(held);
      held = b;
    } else {
      Publish(b);
    }
    if (camera_->AnyPending()) {
      camera_->AbortAcquisition();
      while (!camera_->IsAcquisitionReady() && !stop_) Sleep(10);
      if (!stop_) ApplyPending();
    }
  }
  if (fast) {
    // The readiness check must not write a further frame into the held-back
    // buffer, whose time stamp is that of the last frame.
    camera_->SetAcquisitionTarget(nullptr, 0);
    CTimeout timeout(5000);
    while (!camera_->IsAcquisitionReady() && !stop_ && !timeout.IsExpired()) Sleep(10);
    camera_->AbortAcquisition();
  }
  if (held >= 0) {
    // After a stop the held-back frame is given up, though its stamp stays in the list.
    if (stop_) ReleaseUnfilled(held);
    else Publish(held);
  }
}

HRESULT CCameraGrabThread::WaitForNextGrabBuffer(double timeoutSeconds, long* validBytes, void** buffer,
                                                 long* handle) {
  if (!validBytes || !buffer || !handle) return E_INVALIDARG;
  // A negative time-out counts as 0, and the queue is still looked at once; 0.25 s becomes 250 ms.
  CTimeout timeout(DWORD(std::max(timeoutSeconds, 0.0) * 1000));
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(queueLock_);
      if (!published_.empty()) {
        const int b = published_.front();
        published_.pop_front();
        *validBytes = long(buffers_[b].bytes);
        *buffer = buffers_[b].data.data();
        *handle = b + 1;
        // The consumer reads the buffer in place; the handle is the index plus 1, so 0 is never a
        // valid one.
        return S_OK;
      }
    }
    if (timeout.IsExpired()) return E_PENDING;
    WaitBriefly(filled_, [this] {
      std::lock_guard<std::mutex> guard(queueLock_);
      return !published_.empty();
    });
  }
}

HRESULT CCameraGrabThread::ReleaseGrabBuffer(long handle) {
  if (handle != 1 && handle != 2) return E_INVALIDARG;
  Buffer& b = buffers_[handle - 1];
  // The test keeps a release of an already free buffer from driving use below 0, where TakeFree
  // would never match it.
  if (b.use > 0) --b.use;
  b.filled = 0;
  SetEvent(freed_);
  return S_OK;
}

long CCameraGrabThread::TimestampCount() const {
  std::lock_guard<std::mutex> guard(stampLock_);
  return long(stamps_.size());
}

bool CCameraGrabThread::RemoveTimestamps(double* stamps, long count) {
  std::lock_guard<std::mutex> guard(stampLock_);
  // All or nothing: asking for more stamps than there are copies and removes none.
  if (count < 0 || size_t(count) > stamps_.size()) return false;
  std::copy(stamps_.begin(), stamps_.begin() + count, stamps);
  stamps_.erase(stamps_.begin(), stamps_.begin() + count);
  return true;
}

void CCameraGrabThread::CleanupTimestamps() {
  std::lock_guard<std::mutex> guard(stampLock_);
  stamps_.clear();
}

}  // namespace yrel::hardware
