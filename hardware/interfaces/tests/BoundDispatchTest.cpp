// The bound automation object's calls from several threads: a call that
// waits on a lock held by a thread calling back in, detaching while calls
// run, and detaching from inside a call.
#include "hardware/interfaces/BoundDispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "platform/com/DispatchInterface.h"

#define IBOUNDPROBE_MEMBERS(M)           \
  M(METHOD, 1, Value, (RETVAL LONG * value)) \
  M(METHOD, 2, Poke, ())
YREL_DUAL_INTERFACE(IBoundProbe, IDispatch, IBOUNDPROBE_MEMBERS, 0x6A3E91C4, 0x2B7D, 0x4F18, 0x8C, 0x55, 0x1E, 0x90,
                    0x3A, 0x6D, 0xC2, 0x71);

namespace yrel::hardware {
namespace {

using namespace std::chrono_literals;

// The bound object: Poke runs whatever the test hands it.
struct Probe {
  std::function<void()> poke;
  std::atomic<int> pokesEnded{0};
  LONG value = 42;
};

class ProbeDispatch : public BoundDispatch<IBoundProbe, Probe> {
 public:
  BEGIN_COM_MAP(ProbeDispatch)
  COM_INTERFACE_ENTRY(IBoundProbe)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(Value)(LONG* value) override { return Answer(value, [](Probe& p) { return p.value; }); }
  STDMETHOD(Poke)() override {
    return Do([](Probe& p) {
      if (p.poke) p.poke();
      ++p.pokesEnded;
    });
  }
};

class BoundDispatchCalls : public ::testing::Test {
 protected:
  void TearDown() override { DropBoundDispatch(dispatch); }
  Probe probe;
  ProbeDispatch* dispatch = MakeBoundDispatch<ProbeDispatch>(&probe);
};

// One thread's call waits for a lock whose holder calls the same object
// (an event sink reading the device that fired the event).
TEST_F(BoundDispatchCalls, ACallWaitingOnALockDoesNotHoldOffACallFromTheLockHolder) {
  std::mutex system;
  std::unique_lock<std::mutex> held(system);
  std::promise<void> inside;
  probe.poke = [&] {
    inside.set_value();
    std::lock_guard<std::mutex> wait(system);
  };
  std::thread firing([&] { dispatch->Poke(); });
  inside.get_future().wait();
  auto answer = std::async(std::launch::async, [&] {
    LONG value = 0;
    return dispatch->Value(&value) == S_OK ? value : LONG(-1);
  });
  const bool answered = answer.wait_for(20s) == std::future_status::ready;
  held.unlock();  // unwinds either way
  firing.join();
  EXPECT_TRUE(answered) << "the lock holder's call waited on the other call";
  EXPECT_EQ(answer.get(), 42);
  EXPECT_EQ(probe.pokesEnded, 1);
}

// Detach waits for another thread's call to leave the object; afterwards
// calls answer E_FAIL.
TEST_F(BoundDispatchCalls, DetachWaitsForCallsOfOtherThreads) {
  std::promise<void> inside, release;
  std::shared_future<void> released = release.get_future().share();
  probe.poke = [&] {
    inside.set_value();
    released.wait();
  };
  std::thread caller([&] { EXPECT_EQ(dispatch->Poke(), S_OK); });
  inside.get_future().wait();
  std::atomic<bool> detached{false};
  std::thread detacher([&] {
    dispatch->Detach();
    detached = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(detached) << "detached while a call was still in the object";
  release.set_value();
  detacher.join();
  caller.join();
  EXPECT_TRUE(detached);
  EXPECT_EQ(probe.pokesEnded, 1);
  LONG value = 0;
  EXPECT_EQ(dispatch->Value(&value), E_FAIL);
  EXPECT_EQ(dispatch->Poke(), E_FAIL);
  EXPECT_EQ(dispatch->Value(nullptr), E_POINTER);
}

// A call may call the object again and detach it from inside, on its own
// thread, without waiting on itself.
TEST_F(BoundDispatchCalls, ACallNestsAndDetachesFromItsOwnThread) {
  LONG nested = 0;
  probe.poke = [&] {
    EXPECT_EQ(dispatch->Value(&nested), S_OK);
    dispatch->Detach();
  };
  auto call = std::async(std::launch::async, [&] { return dispatch->Poke(); });
  ASSERT_EQ(call.wait_for(20s), std::future_status::ready) << "the call waited on itself";
  EXPECT_EQ(call.get(), S_OK);
  EXPECT_EQ(nested, 42);
  LONG value = 0;
  EXPECT_EQ(dispatch->Value(&value), E_FAIL);
  // Bound again, it answers again.
  dispatch->Attach(&probe);
  probe.poke = nullptr;
  EXPECT_EQ(dispatch->Value(&value), S_OK);
  EXPECT_EQ(value, 42);
}

}  // namespace
}  // namespace yrel::hardware
