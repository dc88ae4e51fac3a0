// A library holding the engine unloads after a paint on this thread has
// made this thread's stretch plans and scratch pool: they go with the
// library, and a thread running on never calls into it again.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using KeepPlans = int (*)(int);

KeepPlans Find(void* library) { return reinterpret_cast<KeepPlans>(dlsym(library, "KeepStretchPlans")); }

TEST(EngineUnloadTest, ALibraryThatPaintedOnThisThreadUnloads) {
  void* library = dlopen(ENGINE_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  KeepPlans keep = Find(library);
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep(40), 0) << "started anew";
  EXPECT_EQ(keep(40), 1) << "found again on this thread";
  std::thread([&] { EXPECT_EQ(keep(40), 0) << "another thread keeps its own"; }).join();
  dlclose(library);
  EXPECT_EQ(dlopen(ENGINE_PROBE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";

  library = dlopen(ENGINE_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  keep = Find(library);
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep(40), 0) << "loaded again, this thread starts anew";
  dlclose(library);
}

TEST(EngineUnloadTest, AThreadThatPaintedEndsSafelyAfterTheLibraryWent) {
  void* library = dlopen(ENGINE_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  KeepPlans keep = Find(library);
  ASSERT_NE(keep, nullptr);
  std::mutex lock;
  std::condition_variable changed;
  bool painted = false, gone = false;
  int kept = -2;
  std::thread painter([&] {
    kept = keep(24);
    std::unique_lock<std::mutex> guard(lock);
    painted = true;
    changed.notify_all();
    changed.wait(guard, [&] { return gone; });
  });
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return painted; });
  }
  dlclose(library);
  const bool unloaded = dlopen(ENGINE_PROBE_PATH, RTLD_NOW | RTLD_NOLOAD) == nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    gone = true;
  }
  changed.notify_all();
  painter.join();  // its end must not call into the unloaded library
  EXPECT_EQ(kept, 0);
  EXPECT_TRUE(unloaded) << "a running thread's plans kept the library loaded";
}

}  // namespace
