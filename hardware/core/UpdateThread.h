#pragma once
// CUpdateThread: the worker that polls the devices which can also be moved
// by hand. In every pass it calls Update of each listed object and sleeps
// 50 ms after each, then sleeps the smaller of the pass period (150 ms) and
// the timer period (500 ms) less 50 ms. After an object's update and its
// 50 ms, when the timer is enabled and its period has passed since the last
// call, it calls its timer target (the system object's update event). It
// starts paused.
//
// One per system object, made and destroyed with it. Objects join through
// a hand-over queue and leave while the thread is idle; the pause is set and
// read from any thread. Destruction stops the thread and waits for it; a
// thread that does not end is reported and left to finish, never killed.
#include <atomic>
#include <functional>
#include <memory>

#include "hardware/core/KqvObject.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CUpdateThread {
 public:
  static constexpr DWORD kPassPeriodMs = 150;
  static constexpr DWORD kObjectGapMs = 50;

  CUpdateThread();
  ~CUpdateThread();
  CUpdateThread(const CUpdateThread&) = delete;
  CUpdateThread& operator=(const CUpdateThread&) = delete;

  bool IsAlive() const;
  // The object is updated in every pass from the next one on (objects
  // handed over between two passes queue; one listed twice is updated
  // once); false when the thread is not alive.
  bool AddObject(CKqvObject* object);
  // Waits (up to 10 s) until no pass runs, then unlists the object; false
  // when the pass did not end in time (the object is unlisted all the same,
  // but that pass may still be updating it).
  bool RemoveObject(CKqvObject* object);
  // Each answers the previous setting.
  bool SetPaused(bool paused);
  bool Paused() const;
  bool SetTimerEnabled(bool enabled);
  bool TimerEnabled() const;
  void SetTimerPeriod(long ms);
  long TimerPeriod() const;
  void SetTimerTarget(std::function<void()> target);
  // Pauses and, once no pass runs, suspends the worker; Resume undoes both.
  void Suspend();
  void Resume();
  // Ends the worker and waits for it (see the destructor).
  void Stop();

 private:
  // What the worker uses; shared with it, so a worker left to finish after
  // a stop time-out never touches freed memory.
  struct State;
  std::shared_ptr<State> state_;
  HANDLE thread_ = nullptr;
};

}  // namespace yrel::hardware
