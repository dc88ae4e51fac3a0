// The bound automation object's calls from several threads: events raised
// in a call while another thread holds the event lock and calls back in,
// detaching while calls run, and detaching from inside a call.
#include "hardware/interfaces/BoundDispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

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

// The system's event sink: it runs each event under the system's lock and
// may call the device back, as a stand element does.
struct LockingSink : HardwareEventSink {
  void FireHardwareEvent(long event, const std::string&, long property, const VARIANT&) override {
    std::lock_guard<std::recursive_mutex> guard(system);
    if (back) back();
    std::lock_guard<std::mutex> record(lock);
    events.push_back(event * 100 + property);
  }
  std::vector<long> Events() {
    std::lock_guard<std::mutex> record(lock);
    return events;
  }
  std::recursive_mutex system;
  std::mutex lock;
  std::function<void()> back;
  std::vector<long> events;
};

class BoundDispatchEvents : public BoundDispatchCalls {
 protected:
  void SetUp() override { previous = SetHardwareEventSink(&sink); }
  void TearDown() override {
    SetHardwareEventSink(previous);
    BoundDispatchCalls::TearDown();
  }
  static void Raise(long event, long property) {
    VARIANT empty;
    VariantInit(&empty);
    FireHardwareEvent(event, "probe", property, empty);
  }
  LockingSink sink;
  HardwareEventSink* previous = nullptr;
};

// A call raising an event while another thread holds the system's lock and
// calls the same object: both end.
TEST_F(BoundDispatchEvents, ACallRaisingAnEventDoesNotHoldOffTheEventLocksHolder) {
  std::unique_lock<std::recursive_mutex> held(sink.system);
  probe.poke = [] { Raise(9, 1); };
  std::thread raising([&] { EXPECT_EQ(dispatch->Poke(), S_OK); });
  // The call has ended once the object answers the lock's holder.
  auto answer = std::async(std::launch::async, [&] {
    while (probe.pokesEnded == 0) std::this_thread::sleep_for(1ms);
    LONG value = 0;
    return dispatch->Value(&value) == S_OK ? value : LONG(-1);
  });
  const bool answered = answer.wait_for(20s) == std::future_status::ready;
  held.unlock();  // unwinds either way
  raising.join();
  EXPECT_TRUE(answered) << "the call held the object while it waited for the event lock";
  EXPECT_EQ(answer.get(), 42);
  EXPECT_EQ(sink.Events(), std::vector<long>{901});
}

// Events of a call go out when the outermost call has ended, in the order
// raised, a sink's own calls' events where they were raised; events outside
// a call go out at once.
TEST_F(BoundDispatchEvents, EventsOfACallGoOutInOrderWhenItEnds) {
  std::vector<long> seenInside;
  bool nested = false;
  probe.poke = [&] {
    Raise(9, 1);
    if (!nested) {
      nested = true;
      EXPECT_EQ(dispatch->Poke(), S_OK);  // raises 901 and 902 again, held too
    }
    Raise(9, 2);
    seenInside = sink.Events();
  };
  bool calledBack = false;
  sink.back = [&] {
    if (calledBack) return;
    calledBack = true;  // the first event's sink calls the object, which raises 307
    probe.poke = [] { Raise(3, 7); };
    EXPECT_EQ(dispatch->Poke(), S_OK);
  };
  EXPECT_EQ(dispatch->Poke(), S_OK);
  EXPECT_TRUE(seenInside.empty());
  EXPECT_EQ(sink.Events(), (std::vector<long>{307, 901, 901, 902, 902}));
  Raise(5, 5);
  EXPECT_EQ(sink.Events().back(), 505);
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
