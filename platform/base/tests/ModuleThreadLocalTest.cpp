// Per-thread objects of a library that may be unloaded: made once a
// thread, deleted as the thread ends or the slot goes, and the library
// unloads after one was made on this thread.
#include "platform/base/ModuleThreadLocal.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace {

using yrel::platform::ModuleThreadLocal;

// One counter of deletions per object type: each test keeps its own type.
template <int N>
struct Tracked {
  static inline std::atomic<int> deleted{0};
  ~Tracked() { ++deleted; }
  int value = 0;
};

TEST(ModuleThreadLocal, EachThreadHasOneObjectDeletedAsTheThreadEnds) {
  using T = Tracked<1>;
  ModuleThreadLocal<T> slot;
  T* mine = slot.Get();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(slot.Get(), mine) << "the same object again";
  T* theirs = nullptr;
  std::thread([&] {
    theirs = slot.Get();
    EXPECT_EQ(slot.Get(), theirs);
    EXPECT_EQ(slot.Count(), 2u);
  }).join();
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(T::deleted, 1) << "the other thread's object went with it";
  EXPECT_EQ(slot.Count(), 1u);
  EXPECT_EQ(slot.Get(), mine);
}

TEST(ModuleThreadLocal, TheSlotGoingDeletesEveryObjectAndALaterThreadEndNothing) {
  using T = Tracked<2>;
  std::mutex lock;
  std::condition_variable changed;
  bool made = false, gone = false;
  auto* slot = new ModuleThreadLocal<T>;
  slot->Get();
  std::thread running([&] {
    slot->Get();
    std::unique_lock<std::mutex> guard(lock);
    made = true;
    changed.notify_all();
    changed.wait(guard, [&] { return gone; });
  });
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return made; });
  }
  delete slot;
  EXPECT_EQ(T::deleted, 2) << "this thread's and the running thread's";
  {
    std::lock_guard<std::mutex> guard(lock);
    gone = true;
  }
  changed.notify_all();
  running.join();
  EXPECT_EQ(T::deleted, 2) << "the thread's end deleted nothing more";
}

TEST(ModuleThreadLocal, ALibraryWithAnObjectOfThisThreadUnloads) {
  void* library = dlopen(THREAD_SLOT_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto use = reinterpret_cast<int (*)()>(dlsym(library, "UseThreadSlot"));
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use(), 1);
  EXPECT_EQ(use(), 2);
  std::thread([&] { EXPECT_EQ(use(), 1) << "another thread counts for itself"; }).join();
  dlclose(library);
  EXPECT_EQ(dlopen(THREAD_SLOT_PROBE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
  library = dlopen(THREAD_SLOT_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  use = reinterpret_cast<int (*)()>(dlsym(library, "UseThreadSlot"));
  EXPECT_EQ(use(), 1) << "loaded again, the thread starts anew";
  dlclose(library);
}

}  // namespace
