// The host's event delivery as servers and clients meet it: a server calls
// the event handler the host gave it, the record is posted to the main frame
// and delivered later, in posting order, to the application filter, the
// route's handlers and every external entry object's sinks.
#include "automation/host/tests/HostFixture.h"

#include <string>
#include <thread>

#include "automation/core/EventRoute.h"
#include "automation/core/OwnEvents.h"
#include "automation/host/ExternalInterface.h"
#include "automation/host/MainFrame.h"
#include "interfaces/automation/IKqvApplication.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "interfaces/dataserver/IEventInterface.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/ClassObjects.h"

namespace {

using namespace kqv::testing;

// Fixture for a started host with delivery switched on, one client entry object and one
// server-side event handler. Tests play the server through Throw and ThrowProperty, play the
// client through Advise, and call Pump to let the posted records be delivered.
class EventDelivery : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // A failed ASSERT leaves only the function it stands in, so SetUp has to ask after each call.
    // Without this it would go on to use an application that was not set up.
    if (HasFatalFailure()) return;
    Start();
    if (HasFatalFailure()) return;
    app->SetEventDeliveryEnabled(TRUE);  // as a connected data server has it
    ASSERT_EQ(NewEntryObject(&entry), S_OK);
    // Attach takes over the reference that CreateEventHandler returns without adding another, so
    // the single Release in TearDown balances it.
    handler.Attach(app->CreateEventHandler());
    ASSERT_TRUE(handler);
  }
  void TearDown() override {
    // Both references go before the base fixture takes the host down. Release on an empty CComPtr
    // does nothing, so a test may already have released the entry itself.
    handler.Release();
    entry.Release();
    HostTest::TearDown();
  }

 public:
  // A client's entry object (the class is registered in this process).
  HRESULT NewEntryObject(IKqvApplication** object) {
    return CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_ALL, IID_IKqvApplication,
                            reinterpret_cast<void**>(object));
  }
  DWORD Advise(IKqvApplication* object, EventSink& sink) {
    DWORD cookie = 0;
    // The sink is connected through the entry object's connection point. Tests don't use the
    // cookie to disconnect, so a sink stays connected until its entry object goes.
    EXPECT_EQ(AtlAdvise(object, static_cast<IDispatch*>(&sink), IID__IKqvApplicationEvents, &cookie), S_OK);
    return cookie;
  }
  // Calls the handler through IDispatch, as a server would, with dispatch id 1 for a plain event
  // and 2 for a property event below. The result is the handler's answer to the call and says
  // nothing about delivery, which comes later.
  HRESULT Throw(LONG event, LONG value) {
    CComDispatchDriver driver(handler);
    return driver.InvokeN(1, {CComVariant(event), CComVariant(value)});
  }
  HRESULT ThrowProperty(LONG event, const std::string& name, LONG property, double value) {
    CComDispatchDriver driver(handler);
    return driver.InvokeN(2, {CComVariant(event), CComVariant(name.c_str()), CComVariant(property), CComVariant(value)});
  }

  // A sink that lives as long as the fixture (the entry objects hold it).
  EventSink& NewSink() {
    // Each sink has its own heap allocation, so references returned earlier, and the pointers
    // given to Advise, stay valid when the vector grows.
    sinks.push_back(std::make_unique<EventSink>());
    return *sinks.back();
  }

  // Declared before the entry object because members are destroyed in reverse order: the sinks
  // outlive the object that is connected to them.
  std::vector<std::unique_ptr<EventSink>> sinks;
  CComPtr<IKqvApplication> entry;
  CComPtr<IDispatch> handler;
};

TEST_F(EventDelivery, EventsReachTwoSinksInPostingOrderAfterTheServersCallReturned) {
  EventSink& first = NewSink();
  EventSink& second = NewSink();
  Advise(entry, first);
  Advise(entry, second);
  ASSERT_EQ(Throw(kqv7vba::eEventDarvoScanStopped, 7), S_OK);
  ASSERT_EQ(ThrowProperty(kqv7vba::eEventBootProgress, "Ketra Status", 1, 42.5), S_OK);
  EXPECT_TRUE(first.Take().empty()) << "nothing is delivered inside the server's call";
  Pump();
  const std::vector<std::string> expected{"ThrowEvent(2,7)", "ThrowPropertyEvent(21,Ketra Status,1,42.5)"};
  EXPECT_EQ(first.Take(), expected);
  EXPECT_EQ(second.Take(), expected);
}

TEST_F(EventDelivery, AnEventFromAServersThreadIsDeliveredOnTheHostsThread) {
  EventSink& sink = NewSink();
  Advise(entry, sink);
  const DWORD host = GetCurrentThreadId();
  // Joining first makes sure the server's call has returned, so the empty check that follows does
  // not race with it.
  std::thread([&] { EXPECT_EQ(Throw(kqv7vba::eEventDarvoScanStopping, 1), S_OK); }).join();
  EXPECT_TRUE(sink.Take().empty());
  struct Probe : CEventHandler {
    DWORD thread = 0;
    void OnEvent(const LONG*, const VARIANT*) override { thread = GetCurrentThreadId(); }
  } probe;
  // The route is given the address of a local object, so the handler must be removed before the
  // test body ends. The first event is still queued at this point, since nothing has pumped yet.
  app->GetEventRoute().AddEventHandler(&probe);
  std::thread([&] { Throw(kqv7vba::eEventDarvoScanStopping, 2); }).join();
  Pump();
  EXPECT_EQ(probe.thread, host);
  EXPECT_EQ(sink.Take(), (std::vector<std::string>{"ThrowEvent(1,1)", "ThrowEvent(1,2)"}));
  app->GetEventRoute().RemoveEventHandler(&probe);
}

TEST_F(EventDelivery, ALongObjectNameArrivesCutTo512Characters) {
  EventSink& sink = NewSink();
  Advise(entry, sink);
  ThrowProperty(kqv7vba::ePropertyEventLaser, std::string(600, 'L'), 3, 1.0);
  Pump();
  // Only the name is shortened, from 600 to 512 characters; the event number 7, property 3 and
  // value 1 arrive unchanged.
  EXPECT_EQ(sink.Take(), std::vector<std::string>{"ThrowPropertyEvent(7," + std::string(512, 'L') + ",3,1)"});
}

TEST_F(EventDelivery, TheLaserDialogRequestIsTakenByTheFilterAndGoesNoFurther) {
  EventSink& sink = NewSink();
  Advise(entry, sink);
  app->GetKqv().GetEventFilter().Bind(app.get(), &app->GetKqv());
  // Clears calls recorded before this point, so the list compared at the end holds just what the
  // two events cause.
  app->GetKqv().GetTools().ClearCalls();
  Throw(kqv7vba::eEventDisplayLaserDlg, 0);
  Throw(kqv7vba::eEventDisplayMicroDlg, 0);
  Pump();
  // The second request, 1011, passes the filter and reaches the sink, which shows that the filter
  // takes the laser request alone and does not hold up the record behind it.
  EXPECT_EQ(sink.Take(), std::vector<std::string>{"ThrowEvent(1011,0)"});
  EXPECT_EQ(app->GetKqv().GetTools().Calls(), std::vector<std::string>{"ShowLaserDialog"});
}

TEST_F(EventDelivery, WithDeliveryOffTheHandlerStillAnswersAndNothingArrives) {
  EventSink& sink = NewSink();
  Advise(entry, sink);
  app->SetEventDeliveryEnabled(FALSE);
  EXPECT_EQ(Throw(kqv7vba::eEventDarvoScanStopped, 0), S_OK);
  Pump();
  EXPECT_TRUE(sink.Take().empty());
  // The record is dropped when thrown, not kept for a time when delivery is switched on again.
  EXPECT_EQ(app->GetMainFrame()->QueuedRecords(), 0u);
}

TEST_F(EventDelivery, RecordsPostedWhileAListenerPumpsAreDeliveredAfterItInPostingOrder) {
  EventSink& sink = NewSink();
  Advise(entry, sink);
  struct Pumping : CEventHandler {
    // A local struct has no access to the test's own object, so it carries a pointer to the
    // fixture and uses its public helpers.
    EventDelivery* test;
    bool inside = false, nested = false;
    void OnEvent(const LONG* eventNumber, const VARIANT*) override {
      // Without this return, 101 and 102 would each post two more records and pump again, and the
      // queue would never run empty.
      if (*eventNumber != 100) return;
      nested = nested || inside;
      inside = true;
      test->Throw(101, 0);
      test->Throw(102, 0);
      Pump();  // a running macro's modal loop
      inside = false;
    }
  } pumping;
  pumping.test = this;
  app->GetEventRoute().AddEventHandler(&pumping);
  Throw(100, 0);
  Pump();
  EXPECT_FALSE(pumping.nested) << "no delivery starts inside another";
  // Handlers hear a record before the sinks do, so the order at the sink is the proof. If the
  // inner Pump had delivered 101 and 102 at once, the sink would have seen them before 100.
  EXPECT_EQ(sink.Take(), (std::vector<std::string>{"ThrowEvent(100,0)", "ThrowEvent(101,0)", "ThrowEvent(102,0)"}));
  app->GetEventRoute().RemoveEventHandler(&pumping);
}

TEST_F(EventDelivery, AFailingSinkDoesNotStopTheWalkAndHandlersHearFirst) {
  EventSink& failing = NewSink();
  EventSink& good = NewSink();
  failing.fail = true;
  // The failing sink is connected first, so the walk has to get past its error to reach the good
  // one.
  Advise(entry, failing);
  Advise(entry, good);
  std::vector<std::string> order;
  struct Tool : CEventHandler {
    std::vector<std::string>* order;
    EventSink* sink;
    void OnEvent(const LONG*, const VARIANT*) override {
      // Looks at the good sink's record at the moment the handler is called: still empty means
      // that the handler was served before that sink.
      order->push_back(sink->events.empty() ? "tool first" : "tool after a sink");
    }
  } tool;
  tool.order = &order;
  tool.sink = &good;
  app->GetEventRoute().AddEventHandler(&tool);
  Throw(9, 0);
  Pump();
  EXPECT_EQ(order, std::vector<std::string>{"tool first"});
  EXPECT_EQ(failing.Take().size(), 1u);
  EXPECT_EQ(good.Take(), std::vector<std::string>{"ThrowEvent(9,0)"});
  app->GetEventRoute().RemoveEventHandler(&tool);
}

TEST_F(EventDelivery, OwnPropertyEventsCarryNumber33AndStopWhileSwitchedOff) {
  EventSink& sink = NewSink();
  Advise(entry, sink);
  ThrowOwnPropertyEvent("ScanControl", kqv7vba::eEventScanStart, LONG(1));
  // The switch acts when an event is thrown, not when it is delivered. Both events thrown while it
  // is off stay lost, although it is on again before Pump runs.
  SetOwnEventsEnabled(FALSE);
  ThrowOwnPropertyEvent("ScanControl", kqv7vba::eEventScanStop, LONG(1));
  ThrowOwnEvent(kqv7vba::eEventDataChanged);
  SetOwnEventsEnabled(TRUE);
  ThrowOwnEvent(kqv7vba::eEventDataChanged);
  Pump();
  EXPECT_EQ(sink.Take(), (std::vector<std::string>{"ThrowPropertyEvent(33,ScanControl,1200,1)", "ThrowEvent(1002,empty)"}));
}

TEST_F(EventDelivery, OnlyTheLastEntryObjectEndsTheDelivery) {
  CComPtr<IKqvApplication> other;
  ASSERT_EQ(NewEntryObject(&other), S_OK);
  EventSink& sink = NewSink();
  Advise(entry, sink);
  // One lock is the fixture's entry object and one is the object made here; the event handler,
  // also alive, does not count. Releasing them takes the count from 2 to 1 and then to 0, and
  // delivery ends at 0.
  EXPECT_EQ(app->GetApplicationLocks(), 2);
  other.Release();
  EXPECT_TRUE(app->IsEventDeliveryEnabled()) << "the first client still listens";
  Throw(4, 0);
  Pump();
  EXPECT_EQ(sink.Take(), std::vector<std::string>{"ThrowEvent(4,0)"});
  entry.Release();
  EXPECT_FALSE(app->IsEventDeliveryEnabled());
  EXPECT_EQ(app->GetApplicationLocks(), 0);
  EXPECT_EQ(app->GetEventRoute().ClientCount(), 0u);
}

TEST_F(EventDelivery, RecordsStillQueuedAtExitAreFreedUndelivered) {
  EventSink& sink = NewSink();
  Advise(entry, sink);
  Throw(3, 0);
  // Exit comes before any Pump, so the record is still waiting in the queue. The later Pump shows
  // that no leftover message delivers it.
  app->ExitInstance();
  Pump();
  EXPECT_TRUE(sink.Take().empty());
  // The server's handler reference outlives the exit, so the handler must still answer calls when
  // there is no longer anywhere to post them.
  EXPECT_EQ(Throw(3, 0), S_OK) << "a server's later call is dropped";
}

}  // namespace
