#pragma once
// CAcquisitionJob: what the scan worker drives for one destination image of
// a scan: start and stop, one call per grab buffer, progress and byte counts.
// The base holds the lock, the state flags, the bindings and the byte
// counters; its operations answer neutral values (progress 0, times -1.0,
// byte counts 0, Start and ProcessGrabBuffer 0, Stop 1) until a job
// overrides them.
//
// Owner: the job group of the engine's scan start that made it (or the
// engine for its own runs); the destination slot only points at it.
// Threads: the scan worker calls the job operations while client threads ask
// for progress and request a stop; setters, GetChannelMap and RequestStop
// take the job's lock. Bindings are changed only while the job is idle.
#include <cstdint>
#include <memory>

#include "platform/base/CriticalSection.h"
#include "platform/base/WinTypes.h"
#include "scan/jobs/ChannelMap.h"

class CScanDestination;
class CScanSetup;
class CScanParameterSet;

class CAcquisitionJob {
 public:
  static constexpr int64_t kContinuousBytes = INT64_MAX;

  CAcquisitionJob();
  virtual ~CAcquisitionJob();
  CAcquisitionJob(const CAcquisitionJob&) = delete;
  CAcquisitionJob& operator=(const CAcquisitionJob&) = delete;

  // Each setter answers 0 and changes nothing while the job runs.
  BOOL SetDestinationImage(CScanDestination* image);
  // The set-up object and its running set (the set in effect); null clears both.
  BOOL SetSetup(CScanSetup* setup);
  BOOL SetChannelMap(const CChannelMap& map);
  // The owned map, made on first use; null only when it cannot be made.
  CChannelMap* GetChannelMap();

  virtual int GetProgressY() { return 0; }
  virtual int GetProgressZ() { return 0; }
  virtual int GetProgressTime() { return 0; }
  virtual int GetProgressTrack() { return 0; }
  virtual int GetProgressChannel() { return 0; }
  virtual int GetProgressAverage() { return 0; }
  virtual int GetProgressCycle() { return 0; }
  // Seconds; -1.0 when unknown.
  virtual double GetRemainingTime() { return -1.0; }
  virtual double GetTotalTime() { return -1.0; }
  // Seconds the worker spent outside the grab.
  virtual void AddTiming(double) {}
  virtual int64_t GetBytesGrabbed() { return 0; }
  virtual int64_t GetBytesToGrab();
  virtual void RequestStop();
  virtual int IsFinished();
  virtual int GetJobCount() { return 0; }
  virtual CAcquisitionJob* GetJob(int) { return nullptr; }
  virtual int UsesScanRegions() { return 0; }
  virtual int Start(BOOL) { return 0; }
  virtual int Stop() { return 1; }
  // One grab buffer: raw bytes and the time stamps (seconds) that came with it.
  virtual int ProcessGrabBuffer(const void*, int64_t, const double*, int) { return 0; }

  BOOL IsRunning();
  BOOL IsStopRequested();
  CScanDestination* GetDestinationImage() const { return m_image; }
  CScanSetup* GetSetup() const { return m_setup; }
  CScanParameterSet* GetParameters() const { return m_parameters; }

 protected:
  void SetRunning(BOOL running);
  void SetFinished(BOOL finished);
  void ClearStopRequest();
  void SetBytesToGrab(int64_t bytes) { m_bytesToGrab = bytes; }
  void SetBytesPerCycle(int64_t bytes) { m_bytesPerCycle = bytes; }
  // The start of a run: one cycle of bytes, or no end when continuous; no
  // stop asked, not finished, running.
  void BeginCycles(int64_t bytesPerCycle, BOOL continuous) {
    SetBytesPerCycle(bytesPerCycle);
    SetBytesToGrab(continuous ? kContinuousBytes : bytesPerCycle);
    ClearStopRequest();
    SetFinished(FALSE);
    SetRunning(TRUE);
  }
  int64_t GetBytesPerCycle() const { return m_bytesPerCycle; }

  CRITICAL_SECTION m_lock;

 private:
  int m_running = 0;
  int m_stopRequested = 0;
  int m_finished = 0;
  CScanDestination* m_image = nullptr;  // the slot's binding, not owned
  std::unique_ptr<CChannelMap> m_channelMap;
  CScanSetup* m_setup = nullptr;            // not owned
  CScanParameterSet* m_parameters = nullptr;  // the set in effect, not owned
  int64_t m_bytesToGrab = 0;
  int64_t m_bytesPerCycle = 0;
};
