#pragma once
// Threads. A ThreadObject is the kernel object of one thread: made by
// CreateThread, or on first need for a thread started otherwise (the main
// thread, std::thread). Its handle is signalled when the thread really ends.
//
// Threads are never killed. TerminateThread marks the thread abandoned and
// returns; the thread runs on until it ends by itself, keeping alive what it
// uses, and its handle is signalled then (with the termination's exit code).
// SuspendThread on another running thread takes effect at that thread's next
// wait or Sleep (POSIX cannot stop a thread from outside); a thread created
// suspended starts only on its last ResumeThread.
//
// Ownership: shared by its handles and by the running thread itself; state is
// guarded by the wait lock, so any thread may query or change it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/WaitableObject.h"

#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u
#define STILL_ACTIVE 259u
#define MAXIMUM_SUSPEND_COUNT 127
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
#define THREAD_ALL_ACCESS 0x001FFFFFu

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);
typedef LPTHREAD_START_ROUTINE PTHREAD_START_ROUTINE;

namespace yrel::platform {

class MutexObject;

class ThreadObject : public WaitableObject {
 public:
  explicit ThreadObject(DWORD id, DWORD suspendCount);

  DWORD Id() const { return id_; }

  // WaitableObject: signalled once the thread has ended.
  bool IsReadyFor(const WaitContext& wait) override;

  // The calls below take the wait lock.
  DWORD Suspend(DWORD* error);  // previous count, or (DWORD)-1
  DWORD Resume();               // previous count
  int Priority();
  // Keeps the priority and, once the thread runs, gives it the scheduler as
  // a nice value relative to the process's: below normal lowers the thread
  // at once; above normal needs the privilege to raise it and is only
  // reported without it.
  void SetPriority(int priority);
  // Called on the thread itself as it starts: the scheduler learns the
  // priority set while it was suspended or not yet running. A thread made
  // by StartThread (started) gets its own priority whatever nice value it
  // inherited; one started otherwise keeps its value until one is set.
  void BindToCallingThread(bool started);
  void UnbindFromCallingThread();
  DWORD ExitCode();  // STILL_ACTIVE while the thread runs
  bool IsAbandoned();
  bool HasEnded();
  // Marks the thread abandoned: lifts a suspension, and a thread that never
  // started never runs its routine. Its exit code will be `exitCode`.
  void Terminate(DWORD exitCode);
  // Records the code ExitThread passes; the thread's end uses it.
  void SetExitCode(DWORD exitCode);
  // The thread has ended: records the exit code, abandons the mutexes it
  // still owns and wakes its waiters.
  void MarkEnded();
  // True once the routine may run (after the last resume), false when the
  // thread was terminated before it started. Called on the thread itself.
  bool WaitForStart();

  // With the wait lock held.
  bool IsSuspendedLocked() const { return suspendCount_ > 0; }
  void AddOwnedMutexLocked(std::shared_ptr<MutexObject> mutex);
  void RemoveOwnedMutexLocked(const MutexObject* mutex);

 private:
  const DWORD id_;
  DWORD suspendCount_;
  int priority_ = THREAD_PRIORITY_NORMAL;
  int nativeId_ = 0;   // the kernel's thread id once bound
  int baseNice_ = 0;   // the process's nice value
  bool started_ = false;
  bool ended_ = false;
  bool abandoned_ = false;
  DWORD exitCode_ = 0;
  std::vector<std::shared_ptr<MutexObject>> ownedMutexes_;
};

// The calling thread's object (made on first need for threads started otherwise).
std::shared_ptr<ThreadObject> CurrentThreadObject();
// The calling thread's object when it has one, else null (cheap).
ThreadObject* CurrentThreadObjectIfAny();

// Starts a thread that runs `body`; its result is the exit code.
HANDLE StartThread(std::function<DWORD()> body, SIZE_T stackSize, DWORD flags, DWORD* threadId);

// The thread that ran static initialisation and main (Linux: thread id = process id).
DWORD MainThreadId();
bool IsMainThread();
// Tests pretend another thread is the main thread; 0 restores the real one.
void SetMainThreadIdForTesting(DWORD threadId);

// True once TerminateThread was called on the thread.
bool IsThreadAbandoned(HANDLE thread);

}  // namespace yrel::platform

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();
// The pseudo handle (-2) that stands for the calling thread in every thread call.
HANDLE GetCurrentThread();
DWORD GetThreadId(HANDLE thread);
[[noreturn]] VOID ExitThread(DWORD exitCode);
// Never kills: see ThreadObject.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);

// The C runtime's thread start: a thread handle as an integer, 0 on failure.
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*startAddress)(void*), void* argument,
                         unsigned initFlag, unsigned* threadId);
[[noreturn]] void _endthreadex(unsigned exitCode);
