// A session's event sink ended by its owner while the source delivers an
// event on another thread: the sink stays alive for the event in progress,
// and once detached it hands its target nothing more.
#include "dataserver/foundation/SessionEventSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/ConnectionPoint.h"

namespace SessionEventSinkLifetimeTests {
namespace {

DEFINE_GUID(kEvents, 0x2E8F5B41, 0x0C6D, 0x4A93, 0xB7, 0x5E, 0x91, 0x04, 0x6C, 0xD3, 0x28, 0xAF);

using SinkPtr = std::unique_ptr<CSessionEventSink, CSessionEventSink::Drop>;

// An event source with one connection point. It lives on the test's stack, so AddRef and Release
// return fixed numbers and never delete it.
class Source final : public IConnectionPointContainer {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IConnectionPointContainer) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    *point = iid == kEvents ? &this->point : nullptr;
    return *point ? S_OK : CONNECT_E_NOCONNECTION;
  }
  // A plain event (DISPID 1: event, parameter).
  void Fire(LONG event) {
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_I4;
    args[0].lVal = event;
    args[1].vt = VT_I4;
    args[1].lVal = 0;
    point.Fire(1, args, 2);
  }
  yrel::com::ConnectionPoint point{this, kEvents};
};

// Records the events it gets; while held, a plain event stays inside the
// call until Let.
class Target final : public IEventSinkTarget {
 public:
  // Notes the event and announces that it is inside before waiting. The wait gives up the mutex,
  // so other threads can call Let, Events or Returned meanwhile. onEvent runs with the mutex held,
  // so it must not call those methods, and returned has already been raised by then.
  BOOL ThrowEventVariant(LONG event, const VARIANT*) override {
    std::unique_lock<std::mutex> guard(lock);
    events.push_back(event);
    inside = true;
    changed.notify_all();
    changed.wait(guard, [&] { return !hold; });
    inside = false;
    ++returned;
    if (onEvent) onEvent();
    return TRUE;
  }
  BOOL ThrowObjectPropertyChanged(LONG event, const char*, LONG, const VARIANT*) override {
    std::lock_guard<std::mutex> guard(lock);
    events.push_back(event);
    return TRUE;
  }
  // Needs hold to be set before the event is fired. Otherwise the event may come and go before
  // this thread looks, and the wait would not end.
  void WaitInside() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return inside; });
  }
  // Opens the target for good: later events pass through without waiting.
  void Let() {
    std::lock_guard<std::mutex> guard(lock);
    hold = false;
    changed.notify_all();
  }
  std::vector<LONG> Events() {
    std::lock_guard<std::mutex> guard(lock);
    return events;
  }
  int Returned() {
    std::lock_guard<std::mutex> guard(lock);
    return returned;
  }

  bool hold = false;
  // A plain function pointer, so a lambda stored here cannot capture anything.
  void (*onEvent)() = nullptr;

 private:
  std::mutex lock;
  std::condition_variable changed;
  bool inside = false;
  int returned = 0;
  std::vector<LONG> events;
};

// The first sink keeps the firing thread busy while the second one is ended. The order of the
// Advise calls matters, because the event has to reach the held target first.
TEST(SessionEventSinkLifetime, ASinkEndedWhileAnotherThreadHoldsItForAnEventIsNotCalledAfterwards) {
  Source source;
  Target first, second;
  first.hold = true;
  SinkPtr holding(new CSessionEventSink(kEvents, first));
  SinkPtr ended(new CSessionEventSink(kEvents, second));
  ASSERT_EQ(holding->Advise(&source), S_OK);
  ASSERT_EQ(ended->Advise(&source), S_OK);

  // The firing thread has both sinks in hand and is inside the first.
  std::thread worker([&] { source.Fire(7); });
  first.WaitInside();
  // Has to lie between WaitInside and Let: the event is then under way but has not yet reached the
  // second target.
  ended.reset();
  first.Let();
  worker.join();
  EXPECT_EQ(first.Events(), std::vector<LONG>{7});
  EXPECT_TRUE(second.Events().empty()) << "an ended sink's target got an event already on its way";

  // The first target no longer holds, so this event returns on the same thread and shows that the
  // remaining connection still works.
  source.Fire(8);
  EXPECT_EQ(first.Events(), (std::vector<LONG>{7, 8}));
  EXPECT_TRUE(second.Events().empty());
}

TEST(SessionEventSinkLifetime, DetachReturnsOnlyOnceAnEventAnotherThreadIsHandingTheTargetHasReturned) {
  Source source;
  Target target;
  target.hold = true;
  SinkPtr sink(new CSessionEventSink(kEvents, target));
  ASSERT_EQ(sink->Advise(&source), S_OK);

  std::thread worker([&] { source.Fire(3); });
  target.WaitInside();
  std::atomic<bool> detached{false};
  // -1 stands for "not yet recorded". The value is stored directly after the sink has ended, so 1
  // proves that the event had returned by then.
  std::atomic<int> returnedAtDetach{-1};
  std::thread owner([&] {
    sink.reset();
    returnedAtDetach = target.Returned();
    detached = true;
  });
  // Gives the owner time to reach the wait inside reset. A slow machine can at worst hide a
  // missing wait, not make correct code fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(detached) << "the sink was ended with its target still inside an event";
  target.Let();
  owner.join();
  worker.join();
  EXPECT_EQ(returnedAtDetach.load(), 1);

  source.Fire(4);
  EXPECT_EQ(target.Events(), std::vector<LONG>{3});
}

// Reaches the sink from the onEvent callback, which cannot capture it.
CSessionEventSink* detachedInside = nullptr;

TEST(SessionEventSinkLifetime, ATargetDetachingItsSinkInsideAnEventOnItsOwnThreadGoesOn) {
  Source source;
  Target target;
  SinkPtr sink(new CSessionEventSink(kEvents, target));
  ASSERT_EQ(sink->Advise(&source), S_OK);
  detachedInside = sink.get();
  // Calls Detach and not reset, so the sink object still exists when control returns into it.
  // Waiting for the running event here would block forever, since that event is on this very
  // thread.
  target.onEvent = [] { detachedInside->Detach(); };
  source.Fire(5);  // returns: Detach does not wait for the event it is called from
  source.Fire(6);
  EXPECT_EQ(target.Events(), std::vector<LONG>{5});
  EXPECT_EQ(target.Returned(), 1);
}

}  // namespace
}  // namespace SessionEventSinkLifetimeTests
