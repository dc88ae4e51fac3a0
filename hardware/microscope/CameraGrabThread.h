#pragma once
// CCameraGrabThread: acquires a camera's frames into two grab buffers and
// stamps each frame with the camera time (seconds). The consumer waits for
// the next filled buffer, uses it in place and releases it; a frame waits
// for a free buffer rather than being dropped, so a consumer that keeps up
// loses none. Buffers are handed out in the order they were filled.
//
// Owned by its camera object. One grab thread, one consumer; the use and
// filled counts are atomic, the two auto-reset events carry the hand-overs,
// the time stamps have their own lock (room for 1024 stamps is kept ahead,
// so a stamp is never dropped silently: a failure is reported).
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hardware/microscope/CmdCamera.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CCameraGrabThread {
 public:
  static constexpr size_t kInitialCapacity = 8034000;  // bytes
  static constexpr size_t kStampStep = 1024;

  CCameraGrabThread(CCmdCamera* camera, bool simulated, std::string owner);
  ~CCameraGrabThread();
  CCameraGrabThread(const CCameraGrabThread&) = delete;
  CCameraGrabThread& operator=(const CCameraGrabThread&) = delete;

  void SetSimulated(bool on) { simulated_ = on; }
  bool Simulated() const { return simulated_; }
  void SetCapacity(size_t bytes) { capacity_ = bytes; }
  size_t Capacity() const { return capacity_; }
  // Starts a grab of `frames` frames (1: a single frame); false when one
  // runs.
  bool Start(long frames);
  // Asks the run to end and waits up to `timeoutMs`; false (the thread left
  // to end by itself) when it does not.
  bool Stop(unsigned timeoutMs);
  void RequestStop() { stop_ = true; }
  bool Running() const { return running_; }
  double CameraTime() const;

  // Consumer side: a filled buffer (E_PENDING after the time-out), its
  // release by handle (1 or 2).
  HRESULT WaitForNextGrabBuffer(double timeoutSeconds, long* validBytes, void** buffer, long* handle);
  HRESULT ReleaseGrabBuffer(long handle);
  long TimestampCount() const;
  bool RemoveTimestamps(double* stamps, long count);
  void CleanupTimestamps();

 private:
  struct Buffer {
    std::vector<uint8_t> data;
    size_t bytes = 0;
    std::atomic<int> use{0}, filled{0};
  };
  void Run();
  void GrabOne(size_t bytes);
  void GrabMany(size_t bytes);
  int TakeFree(size_t bytes, unsigned timeoutMs);
  template <class Ready>
  void WaitBriefly(HANDLE event, Ready ready);
  void MarkFilled(int b);
  void Publish(int b);
  void ReleaseUnfilled(int b);
  void Stamp();
  void WriteTestImage(int b);
  void ApplyPending();
  void Report(const std::string& text) const;

  CCmdCamera* camera_;  // not owned
  std::atomic<bool> simulated_;
  std::string owner_;
  HANDLE freed_ = nullptr, filled_ = nullptr;
  Buffer buffers_[2];
  std::mutex queueLock_;
  std::deque<int> published_;  // buffer indices in fill order
  mutable std::mutex stampLock_;
  std::vector<double> stamps_;
  std::atomic<long> frames_{1};
  long frameNumber_ = 0;
  DWORD startTick_;
  size_t capacity_ = kInitialCapacity;
  std::thread thread_;
  std::atomic<bool> running_{false}, stop_{false};
};

}  // namespace yrel::hardware
