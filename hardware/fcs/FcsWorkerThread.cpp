#include "hardware/fcs/FcsWorkerThread.h"

#include <cstdio>

#include "hardware/microscope/FocusColl.h"
#include "hardware/microscope/StageColl.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {

CFcsWorkerThread::CFcsWorkerThread(std::string name, std::function<void(const std::string&)> report)
    : name_(std::move(name)), report_(std::move(report)) {}

CFcsWorkerThread::~CFcsWorkerThread() {
  Stop(10000);
  if (stop_) CloseHandle(stop_);
  if (thread_) CloseHandle(thread_);
}

bool CFcsWorkerThread::Start(LPTHREAD_START_ROUTINE entry, void* context) {
  Stop(15000);
  if (stop_) CloseHandle(stop_);
  stop_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!stop_) return false;
  if (thread_) CloseHandle(thread_);
  id_ = 0;
  thread_ = CreateThread(nullptr, 0, entry, context, CREATE_SUSPENDED, &id_);
  return thread_ != nullptr;
}

bool CFcsWorkerThread::Resume() { return thread_ && ResumeThread(thread_) != DWORD(-1); }

bool CFcsWorkerThread::SignalStop() {
  Resume();
  return stop_ && SetEvent(stop_);
}

bool CFcsWorkerThread::IsStopRequested() { return stop_ && WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0; }

bool CFcsWorkerThread::IsRunning() {
  DWORD code = 0;
  return thread_ && GetExitCodeThread(thread_, &code) && code == kStillActive;
}

void CFcsWorkerThread::Abandon(DWORD milliseconds) {
  if (report_) {
    char text[200];
    std::snprintf(text, sizeof text, "The %s did not stop within %lu ms and is left to end on its own",
                  name_.empty() ? "worker thread" : name_.c_str(), static_cast<unsigned long>(milliseconds));
    report_(text);
  }
  TerminateThread(thread_, kStillActive);
  CloseHandle(thread_);
  thread_ = nullptr;
  id_ = 0;
  abandoned_ = true;
}

DWORD CFcsWorkerThread::Stop(DWORD milliseconds) {
  if (!thread_ || id_ == 0) return kStillActive;
  if (GetCurrentThreadId() == id_) return kStillActive;
  DWORD code = 0;
  if (!GetExitCodeThread(thread_, &code)) {
    Abandon(0);
    return kStillActive;
  }
  if (code == kStillActive) {
    SetThreadPriority(thread_, GetThreadPriority(GetCurrentThread()));
    if (!SignalStop() || WaitForSingleObject(thread_, milliseconds) != WAIT_OBJECT_0) {
      Abandon(milliseconds);
      return kStillActive;
    }
    GetExitCodeThread(thread_, &code);
  }
  CloseHandle(thread_);
  thread_ = nullptr;
  return code;
}

bool CFcsStageWorkerThread::SignalStop() {
  if (stage_) stage_->AbortFindLimit();
  return CFcsWorkerThread::SignalStop();
}

bool CFcsFocusWorkerThread::SignalStop() {
  if (focus_) focus_->FindEndAbort();
  return CFcsWorkerThread::SignalStop();
}

}  // namespace yrel::hardware
