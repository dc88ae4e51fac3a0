/*
 * A queue takes events on any caller's thread and a thread of its own delivers them to the sinks
 * of a connection point. The tests here check the order, the handling of late and failing sinks,
 * the timer event and what happens to events that cannot be copied or are left at the end. Time
 * stands on a manual clock, and Pass moves it by one interval and waits until the thread has
 * finished its work. Each sink writes what it receives as text, with the dispatch id before the
 * colon.
 */
#include "scan/engine/RastrionEventQueue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "interfaces/scan/YrelRastrion.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"

namespace {

// A client's event sink recording what it is told, as text.
class Sink : public IDispatch {
 public:
  // One pointer serves all three interfaces. No reference is counted, because the fixture owns the
  // sinks and keeps them alive longer than their connections.
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID__IYrelRastrionEvents) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IUnknown)) {
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    // The output is null on failure, as COM requires.
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Runs on the queue's event thread while the test reads from its own, so the record is kept
  // under the lock.
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    std::string text = std::to_string(dispid) + ":";
    // Arguments stand last first in the parameter block.
    for (UINT i = params->cArgs; i-- > 0;) {
      const VARIANT& v = params->rgvarg[i];
      if (v.vt == VT_I4) text += std::to_string(v.lVal);
      else if (v.vt == VT_BSTR) text += yrel::com::BstrToUtf8(v.bstrVal);
      else if (v.vt == VT_R8) text += std::to_string(v.dblVal);
      else if (v.vt == VT_EMPTY) text += "empty";
      else text += "?";
      // Index 0 is the last argument of the call, so the comma follows every argument but that
      // one.
      if (i) text += ",";
    }
    std::lock_guard<std::mutex> hold(lock);
    // The call is recorded before the result is chosen, so a failing sink still shows what it was
    // sent.
    seen.push_back(text);
    return failing ? E_FAIL : S_OK;
  }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> hold(lock);
    return seen;
  }
  std::mutex lock;
  std::vector<std::string> seen;
  bool failing = false;
};

class EventQueueTest : public ::testing::Test {
 protected:
  EventQueueTest() : clock_(0), point_(&NoContainer, nullptr, IID__IYrelRastrionEvents), queue_(&point_) {
    InitializeCriticalSection(&engineLock_);
    queue_.SetEngineLock(&engineLock_);
  }
  // The thread stops first, since it may still use the sinks and the engine lock; then the
  // connections end, and the lock is deleted last.
  ~EventQueueTest() override {
    queue_.Stop(5000);
    for (DWORD cookie : cookies_) point_.Unadvise(cookie);
    DeleteCriticalSection(&engineLock_);
  }
  static IConnectionPointContainer* NoContainer(void*) { return nullptr; }
  void Connect(Sink& sink) {
    DWORD cookie = 0;
    ASSERT_EQ(point_.Advise(&sink, &cookie), S_OK);
    cookies_.push_back(cookie);
  }
  // One 50 ms pass of the event thread, waiting until it waits again.
  void Pass() {
    // The clock may move only once the thread is waiting. An advance before that would pass
    // unnoticed and the thread would then wait a full interval more.
    ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
    clock_.Advance(CRastrionEventQueue::kPassMs);
    // When the thread waits again its pass is over and the sinks hold all it delivered.
    ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  }
  VARIANT Long(LONG v) {
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_I4;
    x.lVal = v;
    return x;
  }
  // Members are destroyed in reverse order, so the queue goes before the connection point it
  // refers to, and the clock goes last.
  yrel::platform::ManualClock clock_;
  Sink sinks_[2];  // outlive their connections
  CRITICAL_SECTION engineLock_;
  yrel::com::ConnectionPoint point_;
  CRastrionEventQueue queue_;
  std::vector<DWORD> cookies_;
};

TEST_F(EventQueueTest, EventsArriveInQueueOrderOnTheEventThreadOnly) {
  Sink& first = sinks_[0];
  Sink& second = sinks_[1];
  Connect(first);
  Connect(second);
  ASSERT_EQ(queue_.QueueFireEvent(7, Long(1)), S_OK);
  // Notify goes out under dispatch id 2 with a source name, property and value, while
  // QueueFireEvent uses id 1. Both share one queue, so this event must arrive between the other
  // two.
  queue_.Notify(8, 3, 2.5);
  ASSERT_EQ(queue_.QueueFireEvent(9, Long(2)), S_OK);
  EXPECT_TRUE(first.Seen().empty()) << "nothing inside the queueing call";
  Pass();
  const std::vector<std::string> expected = {"1:7,1", "2:8,Rastrion,3,2.500000", "1:9,2"};
  EXPECT_EQ(first.Seen(), expected);
  EXPECT_EQ(second.Seen(), expected);
  EXPECT_EQ(queue_.GetQueuedCount(), 0);
}

TEST_F(EventQueueTest, EventsQueuedBeforeASinkConnectsAreDiscarded) {
  ASSERT_EQ(queue_.QueueFireEvent(1, Long(0)), S_OK);
  // A pass with no sink connected still empties the queue, so the later sink has nothing old to
  // receive.
  Pass();
  Sink& late = sinks_[0];
  Connect(late);
  Pass();
  EXPECT_TRUE(late.Seen().empty());
  ASSERT_EQ(queue_.QueueFireEvent(2, Long(0)), S_OK);
  Pass();
  EXPECT_EQ(late.Seen(), std::vector<std::string>{"1:2,0"});
}

TEST_F(EventQueueTest, AFailingSinkDoesNotStopDeliveryToTheOthers) {
  Sink& bad = sinks_[0];
  Sink& good = sinks_[1];
  bad.failing = true;
  // The failing sink connects first, so that its error comes ahead of the good sink's turn.
  Connect(bad);
  Connect(good);
  ASSERT_EQ(queue_.QueueFireEvent(5, Long(5)), S_OK);
  ASSERT_EQ(queue_.QueueFireEvent(6, Long(6)), S_OK);
  Pass();
  EXPECT_EQ(bad.Seen().size(), 2u);
  EXPECT_EQ(good.Seen(), (std::vector<std::string>{"1:5,5", "1:6,6"}));
}

TEST_F(EventQueueTest, TimerEventsGoOutAfterEveryFifthPassOfAPointTwoSecondPeriod) {
  Sink& sink = sinks_[0];
  Connect(sink);
  // Four passes of 50 ms make up 0.2 s, yet the event is expected in passes 5 and 10, at 250 and
  // 500 ms, not in 4 and 8.
  queue_.SetTimer(42, 0.2);
  for (int pass = 1; pass <= 10; ++pass) {
    Pass();
    const size_t expected = pass >= 10 ? 2 : pass >= 5 ? 1 : 0;
    EXPECT_EQ(sink.Seen().size(), expected) << "pass " << pass;
  }
  EXPECT_EQ(sink.Seen()[0], "1:42,empty");
  queue_.SetTimer(0, 0.2);
  // Six passes are more than the five that brought each earlier event, so a timer still running
  // would show.
  for (int pass = 0; pass < 6; ++pass) Pass();
  EXPECT_EQ(sink.Seen().size(), 2u) << "event number 0 stops the timer";
  EXPECT_TRUE(queue_.IsRunning()) << "the thread keeps running";
}

TEST_F(EventQueueTest, AnEventWhoseArgumentCannotBeCopiedIsDroppedWhole) {
  Sink& sink = sinks_[0];
  Connect(sink);
  VARIANT bad;
  VariantInit(&bad);
  // This is no type that a VARIANT can be copied with, so the copy fails and the caller gets its
  // error code.
  bad.vt = 0x0FFF;
  EXPECT_EQ(queue_.QueueFireEvent(3, bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(queue_.GetDroppedCount(), 1);
  EXPECT_EQ(queue_.GetQueuedCount(), 0) << "nothing half-made stays queued";
  ASSERT_EQ(queue_.QueueFireEvent(4, Long(4)), S_OK);
  Pass();
  EXPECT_EQ(sink.Seen(), std::vector<std::string>{"1:4,4"});
}

TEST_F(EventQueueTest, EventsStillQueuedAtTheEndAreNeverDelivered) {
  Sink& sink = sinks_[0];
  Connect(sink);
  {
    CRastrionEventQueue other(&point_);
    ASSERT_EQ(other.QueueFireEvent(1, Long(1)), S_OK);
    // The thread is waiting and the clock is not advanced, so the event is still queued when the
    // closing brace destroys the queue.
    ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  }
  EXPECT_TRUE(sink.Seen().empty());
}

}  // namespace
