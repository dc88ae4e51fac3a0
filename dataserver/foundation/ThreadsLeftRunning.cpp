/*
 * Collects handles under one lock and drops the ended ones only when AnyThreadLeftRunning is
 * asked, so that query also does the closing.
 */
#include "dataserver/foundation/ThreadsLeftRunning.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"

namespace {

struct Kept {
  std::mutex lock;
  std::vector<HANDLE> threads;
};

Kept& Threads() {
  // Never deleted, so the list and its mutex stay usable while other statics are being destroyed.
  static Kept* kept = new Kept;  // asked from the library's end as well
  return *kept;
}

}  // namespace

void KeepUntilEnded(HANDLE thread) {
  if (!thread) return;
  Kept& kept = Threads();
  std::lock_guard<std::mutex> guard(kept.lock);
  kept.threads.push_back(thread);
}

bool AnyThreadLeftRunning() {
  Kept& kept = Threads();
  std::lock_guard<std::mutex> guard(kept.lock);
  // remove_if tests each handle exactly once, so none is closed twice.
  auto ended = std::remove_if(kept.threads.begin(), kept.threads.end(), [](HANDLE thread) {
    if (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) return false;
    CloseHandle(thread);
    return true;
  });
  kept.threads.erase(ended, kept.threads.end());
  return !kept.threads.empty();
}
