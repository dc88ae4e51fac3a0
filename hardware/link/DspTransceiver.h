#pragma once
// CDspTransceiver: the host side of the link to one electronics unit. Its
// worker thread runs the request/response cycle over the link: each cycle
// writes one request block (up to 50 queued commands and the grab data it
// wants) and reads response sets into the grab buffers, delivers answers to
// waiting queries, collects events and frame timestamps, and cuts the grab
// data into pieces that the client borrows in place.
//
// Owned by the electronics unit's automation object; created with the
// object's name. Client threads call SendDsp, QueryDsp, the grab and status
// members at any time. Locks: state lock (status copies, grab state); filter
// lock before output-queue lock; answer table, buffers and trace have their
// own. The worker holds no lock while it waits on the link.
#include <atomic>
#include <cstdint>
#include <string>

#include "hardware/interfaces/DspLink.h"
#include "hardware/link/DspAnswerTable.h"
#include "hardware/link/DspCommandFilter.h"
#include "hardware/link/DspEventBuffer.h"
#include "hardware/link/DspOutputQueue.h"
#include "hardware/link/DspProtocol.h"
#include "hardware/link/DspTrace.h"
#include "hardware/link/GrabBufferPool.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class CDspTransceiver {
 public:
  enum GrabState { kIdle = 0, kGrabbing = 1, kStopRequested = 2, kDraining = 3 };
  static constexpr int64_t kUnbounded = INT64_MAX;

  explicit CDspTransceiver(const std::string& name);
  ~CDspTransceiver();
  CDspTransceiver(const CDspTransceiver&) = delete;
  CDspTransceiver& operator=(const CDspTransceiver&) = delete;

  void SetName(const std::string& name);
  const std::string& Name() const { return name_; }

  // Resets the unit's link, sends the program file and starts the worker.
  bool DownloadFirmware(const std::string& posixPath, DspLink* link);
  // Stops the worker (5 s) and forgets the link.
  void Stop();
  bool IsRunning() const;

  // Offline: a simulated link accepts and drops every command; a link that
  // failed refuses them.
  void SetLinkOffline(bool simulated);
  bool IsLinkOffline() const { return offline_; }
  bool IsOfflineSimulated() const { return offlineSimulated_; }
  void SetTickPeriod(double seconds);
  double TickPeriod() const { return tickPeriod_; }

  bool SendDsp(const DspCommand& command);
  bool QueryDsp(DspCommand command, void* destination, uint32_t size, double timeoutSeconds);

  bool SetFilterMode(int id, int mode) { return filter_.SetMode(id, mode); }
  bool SetCoalescing(int id, bool on) { return filter_.SetCoalescing(id, on); }
  bool ClearLastNumber(int id) { return filter_.ClearLastNumber(id); }
  int FilterMode(int id) const { return filter_.ModeOf(id); }

  bool StartGrab(int64_t totalBytes, int64_t bytesPerScan, int64_t bytesPerTimePoint, uint32_t grabUnit,
                 double nominalRate, double smoothing);
  void RequestGrabStop();
  GrabState State() const;
  bool ErrorFlag() const { return error_; }
  // Waits for the next piece; false (pending) on time-out or error.
  bool WaitForPiece(double timeoutSeconds, GrabPiece* piece);
  bool ReleasePiece(LONG handle) { return pool_.Release(handle); }
  void DropPieces() { pool_.DropQueued(); }

  // The latest status block.
  uint32_t Load() const;
  uint32_t InputFill() const;
  uint32_t OutputFill() const;
  uint32_t FcsOverrun() const;
  uint32_t UserAdc() const;
  uint32_t UserPortIn() const;
  double TimerAlarm() const;
  bool TimerWait() const;
  bool Bleaching() const;
  void SetBleaching(bool on);
  double GetDspTime() const;

  DspEventBuffer& Events() { return events_; }
  DspTimestampBuffer& Timestamps() { return timestamps_; }

  void SetTraceFlags(int32_t flags);
  int32_t TraceFlags() const { return trace_.ActiveFlags(); }
  std::string TakeTrace() { return trace_.Take(); }

 private:
  DWORD Run();
  void Report(const std::string& text) const;
  void Kick();
  void SizeRequest(uint32_t queued, uint32_t* grabBytes, uint32_t* sets);
  bool ProcessStatus(const DspStatus& status);
  void Distribute(uint8_t* data, const DspStatus& status);
  void Transitions(const DspStatus& status);
  bool Discard(uint32_t sets, uint32_t setBytes);

  std::string name_;
  mutable CRITICAL_SECTION state_;
  HANDLE kick_ = nullptr;
  HANDLE stop_ = nullptr;
  HANDLE thread_ = nullptr;
  // Status copies.
  uint32_t load_ = 0, outputFill_ = 0, inputFill_ = 0, fcs_ = 0, userAdc_ = 0, userPortIn_ = 0, stateBits_ = 0;
  bool timerWait_ = false;
  double timerAlarm_ = 0;
  uint64_t tickCounter_ = 0;
  bool bleaching_ = false;
  uint32_t previousFill_ = 0;
  double previousTime_ = 0;
  uint32_t receivedLastCycle_ = 0;
  std::atomic<bool> offline_{false};
  std::atomic<bool> offlineSimulated_{false};
  std::atomic<bool> error_{false};
  uint64_t startTick_ = 0;
  bool ringFullReported_ = false;
  GrabState grabState_ = kIdle;
  DspLink* link_ = nullptr;
  int64_t delivered_ = 0, remaining_ = 0, perScan_ = 1, perTimePoint_ = 1;
  uint32_t unit_ = 1;
  double rate_ = 0, smoothing_ = 0.5;
  DspEventBuffer events_;
  DspTimestampBuffer timestamps_;
  DspOutputQueue queue_;
  DspCommandFilter filter_;
  DspAnswerTable answers_;
  GrabBufferPool pool_;
  double maxRate_ = -1.0;
  double tickPeriod_ = -1.0;
  mutable DspTrace trace_;
  bool singleCommand_ = false;
};

}  // namespace yrel::hardware
