#include "hardware/core/UpdateThread.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {
namespace {

void Box(const char* text) { MessageBoxA(nullptr, text, "Ketra", MB_OK | MB_SYSTEMMODAL); }

}  // namespace

struct CUpdateThread::State {
  State() : idle(CreateEventA(nullptr, FALSE, TRUE, nullptr)), lastTimerMs(yrel::platform::NowMs()) {}
  ~State() {
    if (idle) CloseHandle(idle);
  }

  DWORD Run() {
    while (running) {
      Pass();
      Sleep(PauseMs());
    }
    return 0;
  }

  // The pause after a pass: the pass period, shortened to the timer period
  // minus 50 ms; a timer period under 50 ms sets no limit (never a spin).
  DWORD PauseMs() const {
    const long period = timerPeriodMs;
    if (period < 50) return kPassPeriodMs;
    return DWORD(std::min<long>(kPassPeriodMs, period - 50));
  }

  void Pass() {
    ResetEvent(idle);
    std::vector<CKqvObject*> listed;
    {
      std::lock_guard<std::mutex> guard(lock);
      objects.insert(objects.end(), handOvers.begin(), handOvers.end());
      handOvers.clear();
      listed = objects;
    }
    // Each update is followed by the gap, so one object alone is updated
    // once per timer period (the gap plus the pause after the pass).
    for (size_t i = 0; i < listed.size() && !paused && running; ++i) {
      listed[i]->Update();
      Sleep(kObjectGapMs);
      std::function<void()> call;
      {
        std::lock_guard<std::mutex> guard(lock);
        call = target;
      }
      const uint64_t now = yrel::platform::NowMs();
      if (call && timerEnabled && now - lastTimerMs >= uint64_t(std::max<long>(0, timerPeriodMs))) {
        call();
        lastTimerMs = now;
      }
    }
    SetEvent(idle);
  }

  // Waits for the end of a running pass; false on time-out (after "Update ?").
  bool WaitIdle(DWORD timeoutMs) {
    if (WaitForSingleObject(idle, timeoutMs) == WAIT_OBJECT_0) {
      SetEvent(idle);  // the event resets itself: leave it set for the next waiter
      return true;
    }
    Box("Update ?");
    return false;
  }

  std::mutex lock;  // the list, the hand-overs and the target
  std::vector<CKqvObject*> objects;
  std::vector<CKqvObject*> handOvers;  // taken into the list by the next pass
  std::function<void()> target;
  std::atomic<bool> paused{true}, timerEnabled{false}, running{true}, alive{false}, suspended{false};
  std::atomic<long> timerPeriodMs{500};
  HANDLE idle;
  uint64_t lastTimerMs;  // the worker's own
};

CUpdateThread::CUpdateThread() : state_(std::make_shared<State>()) {
  std::shared_ptr<State> state = state_;
  thread_ = yrel::platform::StartThread([state] { return state->Run(); }, 0, 0, nullptr);
  state_->alive = thread_ != nullptr;
}

CUpdateThread::~CUpdateThread() { Stop(); }

void CUpdateThread::Stop() {
  if (!thread_) return;
  state_->paused = true;
  state_->running = false;
  if (state_->suspended.exchange(false)) ResumeThread(thread_);
  if (WaitForSingleObject(thread_, 5000) != WAIT_OBJECT_0) {
    Box("Update Thread endet nicht");
    TerminateThread(thread_, 1);  // marks it abandoned; it ends on its own
  }
  CloseHandle(thread_);
  thread_ = nullptr;
  state_->alive = false;
}

bool CUpdateThread::IsAlive() const { return state_->alive; }
bool CUpdateThread::Paused() const { return state_->paused; }
bool CUpdateThread::TimerEnabled() const { return state_->timerEnabled; }
void CUpdateThread::SetTimerPeriod(long ms) { state_->timerPeriodMs = ms; }
long CUpdateThread::TimerPeriod() const { return state_->timerPeriodMs; }
bool CUpdateThread::SetPaused(bool paused) { return state_->paused.exchange(paused); }
bool CUpdateThread::SetTimerEnabled(bool enabled) { return state_->timerEnabled.exchange(enabled); }

void CUpdateThread::SetTimerTarget(std::function<void()> target) {
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->target = std::move(target);
}

bool CUpdateThread::AddObject(CKqvObject* object) {
  if (!state_->alive || !object) return false;
  std::lock_guard<std::mutex> guard(state_->lock);
  auto listed = [object](const std::vector<CKqvObject*>& list) {
    return std::find(list.begin(), list.end(), object) != list.end();
  };
  if (!listed(state_->objects) && !listed(state_->handOvers)) state_->handOvers.push_back(object);
  return true;
}

bool CUpdateThread::RemoveObject(CKqvObject* object) {
  if (!state_->alive) return false;
  const bool previous = SetPaused(true);
  // A pass that does not end in time may still be updating the object: it
  // leaves the list all the same, but the removal is not confirmed.
  const bool idle = state_->WaitIdle(10000);
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    for (auto* list : {&state_->objects, &state_->handOvers})
      list->erase(std::remove(list->begin(), list->end(), object), list->end());
  }
  SetPaused(previous);
  return idle;
}

void CUpdateThread::Suspend() {
  if (!thread_) return;
  state_->paused = true;
  if (!state_->WaitIdle(10000)) return;
  if (!state_->suspended.exchange(true)) SuspendThread(thread_);
}

void CUpdateThread::Resume() {
  state_->paused = false;
  if (thread_ && state_->suspended.exchange(false)) ResumeThread(thread_);
}

}  // namespace yrel::hardware
