#include "platform/base/CriticalSection.h"

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/base/ThreadObject.h"

// The lock word holds the owner's thread id (0 when free): entering is one
// compare-exchange, leaving one release store. A thread that has to block
// counts itself in a sleeper slot chosen by the word's address and waits on
// the word with a futex; a leaver wakes one waiter only when its slot counts
// somebody.
//
// No lost wake-up: the blocker adds itself to the slot, then re-reads the
// word before it sleeps on the value it read; the leaver stores 0, then reads
// the slot. That is store-then-load on both sides, which needs a full fence
// on each. The blocker's fence is the locked add plus, where the kernel
// offers it, a process-wide barrier (membarrier): every other running thread
// passes a full fence during that call, so a leaver either has its 0 seen by
// the blocker's re-read or reads the slot after the blocker's add. The
// leaver's side is then only a compiler fence. Without membarrier the leaver
// issues the full fence itself.
//
// The leaver touches nothing of the section after its store (another thread
// may take, leave and delete it at once): the sleeper slots are static and a
// futex wake on a stale address wakes nobody or someone who re-checks.

namespace yrel::platform {

struct alignas(64) CriticalSectionState {
  std::atomic<DWORD> owner{0};  // the lock word: owner's thread id
  LONG recursion = 0;           // touched by the owner only
};

namespace section_lock {

enum FenceMode : int { kUnknown, kAsymmetric, kFenced };
std::atomic<int> g_fenceMode{kUnknown};

int DecideFenceMode() {
  int mode = g_fenceMode.load(std::memory_order_acquire);
  if (mode != kUnknown) return mode;
  const bool registered = syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
  g_fenceMode.compare_exchange_strong(mode, registered ? kAsymmetric : kFenced, std::memory_order_acq_rel);
  return g_fenceMode.load(std::memory_order_acquire);
}

struct alignas(64) SleeperSlot {
  std::atomic<uint32_t> count{0};
};
constexpr uintptr_t kSleeperSlots = 64;
constexpr DWORD kSpinsBeforeSleep = 1024;
SleeperSlot g_sleepers[kSleeperSlots];

SleeperSlot& SleepersOf(const void* word) {
  const auto a = reinterpret_cast<uintptr_t>(word) >> 6;
  return g_sleepers[(a ^ (a >> 6) ^ (a >> 12)) % kSleeperSlots];
}

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

inline bool TakeFree(CriticalSectionState* state, DWORD self) {
  DWORD expected = 0;
  return state->owner.compare_exchange_strong(expected, self, std::memory_order_acquire, std::memory_order_relaxed);
}

long Futex(std::atomic<DWORD>* word, int op, DWORD value, const timespec* timeout) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, timeout, nullptr, 0);
}

void Block(CriticalSectionState* state, DWORD self) {
  SleeperSlot& slot = SleepersOf(&state->owner);
  slot.count.fetch_add(1, std::memory_order_seq_cst);
  const timespec* timeout = nullptr;
  static const timespec kPoll{0, 1000000};
  if (DecideFenceMode() == kAsymmetric && syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0) {
    // Cannot happen once registered; should it, leavers from now on fence
    // themselves and this waiter polls rather than trust a wake it may miss.
    g_fenceMode.store(kFenced, std::memory_order_seq_cst);
    timeout = &kPoll;
  }
  for (;;) {
    DWORD seen = state->owner.load(std::memory_order_relaxed);
    if (seen == 0) {
      if (state->owner.compare_exchange_strong(seen, self, std::memory_order_acquire, std::memory_order_relaxed))
        break;
      continue;
    }
    Futex(&state->owner, FUTEX_WAIT_PRIVATE, seen, timeout);
  }
  slot.count.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace section_lock

DWORD CriticalSectionOwner(const CRITICAL_SECTION* section) {
  return section->State ? section->State->owner.load(std::memory_order_relaxed) : 0;
}

LONG CriticalSectionRecursion(const CRITICAL_SECTION* section) {
  if (!section->State || section->State->owner.load(std::memory_order_relaxed) != GetCurrentThreadId()) return 0;
  return section->State->recursion;
}

}  // namespace yrel::platform

using yrel::platform::CriticalSectionState;

VOID InitializeCriticalSection(LPCRITICAL_SECTION section) {
  yrel::platform::section_lock::DecideFenceMode();  // before any leave of this section reads it
  section->State = new CriticalSectionState;
  section->SpinCount = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  InitializeCriticalSection(section);
  section->SpinCount = spinCount;
  return TRUE;
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  DWORD previous = section->SpinCount;
  section->SpinCount = spinCount;
  return previous;
}

VOID EnterCriticalSection(LPCRITICAL_SECTION section) {
  using namespace yrel::platform::section_lock;
  CriticalSectionState* state = section->State;
  const DWORD self = GetCurrentThreadId();
  const DWORD seen = state->owner.load(std::memory_order_relaxed);
  if (seen == self) {
    ++state->recursion;
    return;
  }
  bool taken = seen == 0 && TakeFree(state, self);
  // Sleeping costs a process-wide barrier: outwait a short hold first.
  const DWORD spins = section->SpinCount > kSpinsBeforeSleep ? section->SpinCount : kSpinsBeforeSleep;
  for (DWORD spin = 0; spin < spins && !taken; ++spin) {
    Relax();
    taken = state->owner.load(std::memory_order_relaxed) == 0 && TakeFree(state, self);
  }
  if (!taken) Block(state, self);
  state->recursion = 1;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  using namespace yrel::platform::section_lock;
  CriticalSectionState* state = section->State;
  const DWORD self = GetCurrentThreadId();
  // A held word fails on the read alone: a polling thread does not take the
  // owner's cache line away with a write.
  const DWORD seen = state->owner.load(std::memory_order_relaxed);
  if (seen == self) {
    ++state->recursion;
    return TRUE;
  }
  if (seen != 0 || !TakeFree(state, self)) return FALSE;
  state->recursion = 1;
  return TRUE;
}

VOID LeaveCriticalSection(LPCRITICAL_SECTION section) {
  using namespace yrel::platform::section_lock;
  CriticalSectionState* state = section->State;
  if (state->owner.load(std::memory_order_relaxed) != GetCurrentThreadId()) return;  // not the owner's to leave
  if (--state->recursion > 0) return;
  std::atomic<DWORD>* word = &state->owner;
  SleeperSlot& slot = SleepersOf(word);
  const bool asymmetric = g_fenceMode.load(std::memory_order_relaxed) == kAsymmetric;
  word->store(0, std::memory_order_release);
  if (asymmetric)
    std::atomic_signal_fence(std::memory_order_seq_cst);
  else
    std::atomic_thread_fence(std::memory_order_seq_cst);
  if (slot.count.load(std::memory_order_relaxed) != 0) Futex(word, FUTEX_WAKE_PRIVATE, 1, nullptr);
}

VOID DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete section->State;
  section->State = nullptr;
}
