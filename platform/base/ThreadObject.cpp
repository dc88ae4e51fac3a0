#include "platform/base/ThreadObject.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/LastError.h"
#include "platform/base/MutexObject.h"

namespace yrel::platform {
namespace {

std::atomic<DWORD> g_nextThreadId{4};  // multiples of 4, never 0, never reused
std::atomic<DWORD> g_mainThreadId{0};
std::atomic<DWORD> g_mainThreadOverride{0};

HANDLE const kCurrentThreadPseudo = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// Initial-exec: the library is loaded with the program, and every lock asks
// for the id, so it is read straight from the thread block.
thread_local DWORD t_threadId __attribute__((tls_model("initial-exec"))) = 0;

// The calling thread's object. A thread started otherwise than by StartThread
// gets one on first need and ends it here when the thread exits.
// Once the slot is gone (the main thread's goes before the exit handlers,
// which may still wait or lock) the thread gets a late object, kept to the end.
thread_local bool t_slotGone = false;
thread_local std::shared_ptr<ThreadObject>* t_late = nullptr;
struct CurrentThreadSlot {
  std::shared_ptr<ThreadObject> object;
  bool foreign = false;
  ~CurrentThreadSlot() {
    if (object && foreign) object->MarkEnded();
    t_slotGone = true;
  }
};
thread_local CurrentThreadSlot t_current;

bool OnMainThread() { return static_cast<pid_t>(gettid()) == getpid(); }

// Records the main thread's id while static initialisation runs on it.
// The process's nice value as it started: a normal priority is this, the
// others are set relative to it, whatever a thread inherited from the one
// that made it.
int ProcessNice() {
  static const int nice = [] {
    const int saved = errno;
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    const int result = errno ? 0 : value;
    errno = saved;
    return result;
  }();
  return nice;
}

const bool g_mainRecorded = [] {
  if (OnMainThread()) g_mainThreadId.store(GetCurrentThreadId());
  return true;
}();

std::shared_ptr<ThreadObject> LookupThread(HANDLE handle) {
  if (handle == kCurrentThreadPseudo) return CurrentThreadObject();
  return LookupHandleAs<ThreadObject>(handle);
}

// The nice value of a priority relative to the thread's own start value.
int NiceOffset(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE: return 39;  // clamped to the weakest, 19
    case THREAD_PRIORITY_LOWEST: return 2;
    case THREAD_PRIORITY_BELOW_NORMAL: return 1;
    case THREAD_PRIORITY_ABOVE_NORMAL: return -1;
    case THREAD_PRIORITY_HIGHEST: return -2;
    case THREAD_PRIORITY_TIME_CRITICAL: return -39;  // clamped to the strongest, -20
    default: return 0;
  }
}

// Threads of the normal policy only: the nice value means nothing to the
// real-time ones. Raising a thread without the privilege fails; the
// priority is kept and reported all the same.
void ApplyNice(int nativeId, int baseNice, int priority) {
  const int saved = errno;
  const int policy = sched_getscheduler(static_cast<pid_t>(nativeId));
  if (policy == SCHED_FIFO || policy == SCHED_RR) {
    errno = saved;
    return;
  }
  const int nice = std::clamp(baseNice + NiceOffset(priority), -20, 19);
  setpriority(PRIO_PROCESS, static_cast<id_t>(nativeId), nice);
  errno = saved;
}

bool IsValidPriority(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL: return true;
    default: return false;
  }
}

struct StartBlock {
  std::shared_ptr<ThreadObject> thread;
  std::function<DWORD()> body;
};

// A thread's end is seen by its waiters only once the thread is gone whole,
// its thread-local and key destructors run (the toolkit's among them): a
// waiter that goes on to end the process must not race them. A reaper joins
// the threads whose routines have returned, one after another, and marks them
// ended; one whose clean-up hangs is let go after a while.
class ThreadReaper {
 public:
  static ThreadReaper& Get() {
    static ThreadReaper* reaper = new ThreadReaper;  // outlives the exit handlers
    return *reaper;
  }
  // False when no reaper can run: the caller ends the thread itself.
  bool Take(pthread_t native, std::shared_ptr<ThreadObject> thread) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!running_ && !Start()) return false;
    queue_.emplace_back(native, std::move(thread));
    wake_.notify_one();
    return true;
  }

 private:
  static constexpr int kCleanUpLimitSeconds = 5;
  ThreadReaper() { pthread_atfork(nullptr, nullptr, [] { Get().AfterFork(); }); }
  // A child has none of the parent's threads, its reaper among them.
  void AfterFork() {
    new (&lock_) std::mutex;
    new (&wake_) std::condition_variable;
    queue_.clear();
    running_ = false;
  }
  bool Start() {
    try {
      std::thread([this] { Run(); }).detach();
    } catch (...) {
      return false;
    }
    running_ = true;
    return true;
  }
  void Run() {
    for (;;) {
      std::pair<pthread_t, std::shared_ptr<ThreadObject>> next;
      {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, [this] { return !queue_.empty(); });
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      timespec limit{};
      clock_gettime(CLOCK_REALTIME, &limit);
      limit.tv_sec += kCleanUpLimitSeconds;
      if (pthread_timedjoin_np(next.first, nullptr, &limit) != 0) pthread_detach(next.first);
      next.second->MarkEnded();
    }
  }
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::pair<pthread_t, std::shared_ptr<ThreadObject>>> queue_;
  bool running_ = false;
};

// Ends the thread's object however the routine leaves: by returning or
// through ExitThread's unwinding. The body goes first: its code may live in a
// library that is unloaded as soon as a waiter sees the thread end.
struct EndOnExit {
  std::shared_ptr<ThreadObject> thread;
  StartBlock* block;
  ~EndOnExit() {
    block->body = nullptr;
    thread->UnbindFromCallingThread();  // its kernel id may be reused once it exits
    if (ThreadReaper::Get().Take(pthread_self(), thread)) return;
    pthread_detach(pthread_self());
    thread->MarkEnded();
  }
};

void* ThreadStart(void* parameter) {
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(parameter));
  std::shared_ptr<ThreadObject> thread = block->thread;
  t_threadId = thread->Id();
  t_current.object = thread;
  thread->BindToCallingThread(true);
  EndOnExit end{thread, block.get()};
  if (!thread->WaitForStart()) return nullptr;
  DWORD exitCode = block->body();
  thread->SetExitCode(exitCode);
  return nullptr;
}

}  // namespace

ThreadObject::ThreadObject(DWORD id, DWORD suspendCount) : id_(id), suspendCount_(suspendCount) {}

bool ThreadObject::IsReadyFor(const WaitContext&) { return ended_; }

DWORD ThreadObject::Suspend(DWORD* error) {
  std::lock_guard<std::mutex> guard(WaitLock());
  if (suspendCount_ >= MAXIMUM_SUSPEND_COUNT) {
    *error = ERROR_SIGNAL_REFUSED;
    return static_cast<DWORD>(-1);
  }
  return suspendCount_++;
}

DWORD ThreadObject::Resume() {
  std::lock_guard<std::mutex> guard(WaitLock());
  DWORD previous = suspendCount_;
  if (suspendCount_ > 0 && --suspendCount_ == 0) WakeWaitersLocked();
  return previous;
}

int ThreadObject::Priority() {
  std::lock_guard<std::mutex> guard(WaitLock());
  return priority_;
}

void ThreadObject::SetPriority(int priority) {
  std::lock_guard<std::mutex> guard(WaitLock());
  priority_ = priority;
  if (nativeId_ && !ended_) ApplyNice(nativeId_, baseNice_, priority_);
}

void ThreadObject::UnbindFromCallingThread() {
  std::lock_guard<std::mutex> guard(WaitLock());
  nativeId_ = 0;
}

void ThreadObject::BindToCallingThread(bool started) {
  std::lock_guard<std::mutex> guard(WaitLock());
  nativeId_ = static_cast<int>(gettid());
  baseNice_ = ProcessNice();
  // A thread made here starts at its own priority, not at the one its
  // maker had; one started otherwise keeps what it has until it is set.
  if (started || priority_ != THREAD_PRIORITY_NORMAL) {
    const int saved = errno;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(nativeId_));
    const bool differs = errno != 0 || nice != std::clamp(baseNice_ + NiceOffset(priority_), -20, 19);
    errno = saved;
    if (differs) ApplyNice(nativeId_, baseNice_, priority_);
  }
}

DWORD ThreadObject::ExitCode() {
  std::lock_guard<std::mutex> guard(WaitLock());
  return ended_ ? exitCode_ : STILL_ACTIVE;
}

bool ThreadObject::IsAbandoned() {
  std::lock_guard<std::mutex> guard(WaitLock());
  return abandoned_;
}

bool ThreadObject::HasEnded() {
  std::lock_guard<std::mutex> guard(WaitLock());
  return ended_;
}

void ThreadObject::Terminate(DWORD exitCode) {
  std::lock_guard<std::mutex> guard(WaitLock());
  if (ended_ || abandoned_) return;
  abandoned_ = true;
  exitCode_ = exitCode;
  suspendCount_ = 0;
  WakeWaitersLocked();
}

void ThreadObject::SetExitCode(DWORD exitCode) {
  std::lock_guard<std::mutex> guard(WaitLock());
  if (!abandoned_) exitCode_ = exitCode;
}

void ThreadObject::MarkEnded() {
  std::lock_guard<std::mutex> guard(WaitLock());
  if (ended_) return;
  ended_ = true;
  nativeId_ = 0;
  std::vector<std::shared_ptr<MutexObject>> owned;
  owned.swap(ownedMutexes_);
  for (auto& mutex : owned) mutex->AbandonLocked();
  WakeWaitersLocked();
}

bool ThreadObject::WaitForStart() {
  SuspensionPoint();
  std::lock_guard<std::mutex> guard(WaitLock());
  if (abandoned_) return false;
  started_ = true;
  return true;
}

void ThreadObject::AddOwnedMutexLocked(std::shared_ptr<MutexObject> mutex) {
  ownedMutexes_.push_back(std::move(mutex));
}

void ThreadObject::RemoveOwnedMutexLocked(const MutexObject* mutex) {
  auto it = std::find_if(ownedMutexes_.begin(), ownedMutexes_.end(),
                         [&](const auto& owned) { return owned.get() == mutex; });
  if (it != ownedMutexes_.end()) ownedMutexes_.erase(it);
}

std::shared_ptr<ThreadObject> CurrentThreadObject() {
  if (t_slotGone) {
    if (!t_late) {
      t_late = new std::shared_ptr<ThreadObject>(std::make_shared<ThreadObject>(GetCurrentThreadId(), 0));
      (*t_late)->BindToCallingThread(false);
    }
    return *t_late;
  }
  if (!t_current.object) {
    t_current.object = std::make_shared<ThreadObject>(GetCurrentThreadId(), 0);
    t_current.object->BindToCallingThread(false);
    t_current.foreign = true;
  }
  return t_current.object;
}

ThreadObject* CurrentThreadObjectIfAny() {
  if (t_slotGone) return t_late ? t_late->get() : nullptr;
  return t_current.object.get();
}

HANDLE StartThread(std::function<DWORD()> body, SIZE_T stackSize, DWORD flags, DWORD* threadId) {
  DWORD id = g_nextThreadId.fetch_add(4);
  auto thread = std::make_shared<ThreadObject>(id, (flags & CREATE_SUSPENDED) ? 1 : 0);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);  // joinable: the reaper joins it (ThreadReaper)
  if (stackSize) {
    long page = sysconf(_SC_PAGESIZE);
    size_t size = std::max<size_t>(stackSize, PTHREAD_STACK_MIN);
    size = (size + page - 1) / page * page;
    pthread_attr_setstacksize(&attributes, size);
  }
  auto* block = new StartBlock{thread, std::move(body)};
  HANDLE handle = InsertHandle(thread);
  pthread_t native;
  int result = pthread_create(&native, &attributes, ThreadStart, block);
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    delete block;
    RemoveHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = id;
  return handle;
}

DWORD MainThreadId() {
  if (DWORD pretend = g_mainThreadOverride.load()) return pretend;
  if (!g_mainThreadId.load() && OnMainThread()) g_mainThreadId.store(GetCurrentThreadId());
  return g_mainThreadId.load();
}

bool IsMainThread() {
  if (DWORD pretend = g_mainThreadOverride.load()) return GetCurrentThreadId() == pretend;
  return OnMainThread();
}

void SetMainThreadIdForTesting(DWORD threadId) { g_mainThreadOverride.store(threadId); }

bool IsThreadAbandoned(HANDLE thread) {
  auto object = LookupThread(thread);
  return object && object->IsAbandoned();
}

}  // namespace yrel::platform

using namespace yrel::platform;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (!startAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return StartThread([startAddress, parameter] { return startAddress(parameter); }, stackSize, creationFlags,
                     threadId);
}

DWORD ResumeThread(HANDLE thread) {
  auto object = LookupThread(thread);
  if (!object) return static_cast<DWORD>(-1);
  return object->Resume();
}

DWORD SuspendThread(HANDLE thread) {
  auto object = LookupThread(thread);
  if (!object) return static_cast<DWORD>(-1);
  DWORD error = ERROR_SUCCESS;
  DWORD previous = object->Suspend(&error);
  if (previous == static_cast<DWORD>(-1)) {
    SetLastError(error);
    return previous;
  }
  // A thread that suspends itself stops here and now.
  if (object->Id() == GetCurrentThreadId()) SuspensionPoint();
  return previous;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  auto object = LookupThread(thread);
  if (!object) return FALSE;
  if (!IsValidPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  object->SetPriority(priority);
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  auto object = LookupThread(thread);
  if (!object) return THREAD_PRIORITY_ERROR_RETURN;
  return object->Priority();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = LookupThread(thread);
  if (!object) return FALSE;
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() {
  if (!t_threadId) t_threadId = g_nextThreadId.fetch_add(4);
  return t_threadId;
}

HANDLE GetCurrentThread() { return kCurrentThreadPseudo; }

DWORD GetThreadId(HANDLE thread) {
  auto object = LookupThread(thread);
  return object ? object->Id() : 0;
}

VOID ExitThread(DWORD exitCode) {
  CurrentThreadObject()->SetExitCode(exitCode);
  pthread_exit(nullptr);  // unwinds the routine; its end is recorded on the way out
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  auto object = LookupThread(thread);
  if (!object) return FALSE;
  object->Terminate(exitCode);
  return TRUE;
}

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned (*startAddress)(void*), void* argument,
                         unsigned initFlag, unsigned* threadId) {
  if (!startAddress) {
    errno = EINVAL;
    return 0;
  }
  DWORD id = 0;
  HANDLE handle = StartThread([startAddress, argument] { return static_cast<DWORD>(startAddress(argument)); },
                              stackSize, initFlag, &id);
  if (!handle) {
    errno = EAGAIN;
    return 0;
  }
  if (threadId) *threadId = id;
  return reinterpret_cast<uintptr_t>(handle);
}

void _endthreadex(unsigned exitCode) { ExitThread(exitCode); }
