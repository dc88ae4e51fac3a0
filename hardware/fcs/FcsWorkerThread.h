#pragma once
// CFcsWorkerThread: one thread of an FCS controller sequence (acquisition,
// measurement, pinhole adjustment, XYZ scan, stage and focus
// initialisation, temperature monitor) with its stop request. The thread is
// created suspended with the entry and context given to Start; a stop
// request signals an auto-reset event, so the first IsStopRequested or wait
// that sees it consumes it. Stop gives the thread the caller's priority,
// asks it to stop and waits; a thread that does not end in time is
// reported and left to end on its own (threads are never killed), and the
// object must then outlive it (Abandoned()).
//
// Driven by one controlling thread at a time; IsStopRequested and the stop
// event from the worker itself.
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/base/AllocationFaults.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CStageColl;
class CFocusColl;

class CFcsWorkerThread {
 public:
  static constexpr DWORD kStillActive = 259;

  // name: the sequence, for the report of a thread that does not stop.
  explicit CFcsWorkerThread(std::string name = {}, std::function<void(const std::string&)> report = {});
  virtual ~CFcsWorkerThread();
  CFcsWorkerThread(const CFcsWorkerThread&) = delete;
  CFcsWorkerThread& operator=(const CFcsWorkerThread&) = delete;

  // Stops a previous thread (15 s), makes a new stop event and creates the
  // thread suspended; false when either cannot be made.
  bool Start(LPTHREAD_START_ROUTINE entry, void* context);
  bool Resume();
  // Resumes the thread and signals the stop event; false without an event.
  virtual bool SignalStop();
  // The stop event is signalled (consumes the request); false without one.
  bool IsStopRequested();
  HANDLE StopEvent() const { return stop_; }
  bool IsRunning();
  // The thread's exit code, or 259 when there was nothing to stop, the
  // caller is the thread itself, or the thread had to be abandoned.
  DWORD Stop(DWORD milliseconds);
  DWORD ThreadId() const { return id_; }
  // A thread that did not stop in time still runs and may use this object.
  bool Abandoned() const { return abandoned_; }

 private:
  void Abandon(DWORD milliseconds);

  std::string name_;
  std::function<void(const std::string&)> report_;
  HANDLE thread_ = nullptr;
  HANDLE stop_ = nullptr;
  DWORD id_ = 0;
  bool abandoned_ = false;
};

// A stage initialisation: a stop request first aborts the stage's limit search.
class CFcsStageWorkerThread : public CFcsWorkerThread {
 public:
  CFcsStageWorkerThread(CStageColl* stage, std::function<void(const std::string&)> report)
      : CFcsWorkerThread("stage initialisation", std::move(report)), stage_(stage) {}
  CStageColl* Stage() const { return stage_; }
  bool SignalStop() override;

 private:
  CStageColl* stage_;
};

// The focus initialisation: a stop request first aborts the focus drive.
class CFcsFocusWorkerThread : public CFcsWorkerThread {
 public:
  CFcsFocusWorkerThread(CFocusColl* focus, std::function<void(const std::string&)> report)
      : CFcsWorkerThread("focus initialisation", std::move(report)), focus_(focus) {}
  CFocusColl* Focus() const { return focus_; }
  bool SignalStop() override;

 private:
  CFocusColl* focus_;
};

// The one road to a new worker object: null when it cannot be allocated, so
// each sequence reports its own "Low on memory" text and refuses the start.
// Tests make it fail through the allocation place kWorkerAllocation.
inline constexpr const char* kWorkerAllocation = "FCS worker thread";
template <class Worker, class... Args>
std::unique_ptr<Worker> NewWorker(Args&&... args) {
  try {
    platform::CheckAllocation(kWorkerAllocation);
    return std::make_unique<Worker>(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace yrel::hardware
