// Events of the scan controller and the hardware server reach the client's
// handler through the session's sinks: plain events on the firing thread,
// property events on the main thread in the order they were fired.
#include "dataserver/foundation/SessionEventSink.h"

#include <gtest/gtest.h>

#include <thread>

#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Bstr.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

// An event source with both outgoing interfaces, as the scan controller and
// the hardware objects have one each.
class EventSource : public CComObjectRootEx<CComMultiThreadModel>,
                    public IConnectionPointContainerImpl<EventSource>,
                    public IConnectionPointImpl<EventSource, &IID__IYrelRastrionEvents>,
                    public IConnectionPointImpl<EventSource, &IID__IHardwareEvent> {
 public:
  // Code that holds nothing but the source's IUnknown finds the connection points through this one
  // entry. The two ids in the map below are the ones the container can then answer for; an id that
  // is not there, such as IID_IDarvo, finds no connection point.
  BEGIN_COM_MAP(EventSource)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(EventSource)
  CONNECTION_POINT_ENTRY(IID__IYrelRastrionEvents)
  CONNECTION_POINT_ENTRY(IID__IHardwareEvent)
  END_CONNECTION_POINT_MAP()

  template <const IID* iid>
  HRESULT Fire(DISPID dispid, std::initializer_list<CComVariant> args) {
    // Two bases bring a FireEvent, so the call names the base for iid; without the qualification
    // it would be ambiguous and not compile.
    return IConnectionPointImpl<EventSource, iid>::FireEvent(dispid, args);
  }
};

// The client's handler: (dispid, event, object, thread) of each call.
class Handler : public IDispatch {
 public:
  // One Invoke as the handler saw it. object stays empty unless the dispid is 2, and thread is the
  // thread Invoke ran on, which the tests compare with the firing and the main thread.
  struct Call {
    DISPID dispid;
    LONG event;
    std::string object;
    DWORD thread;
  };
  // Answers whatever id is asked for with the handler itself. The handler lives on the test's
  // stack, so AddRef and Release return constants and nothing here deletes it; it has to outlive
  // the session's use of it.
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // IDispatch arguments arrive in reverse, so the event number, passed first, is the last in
  // rgvarg. For the four arguments (8, "Rastrion", 0, 1.5) that is rgvarg[3] = 8, and the name,
  // passed second, is rgvarg[2].
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    // Calls come in on the firing thread as well as on the main thread.
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back({id, p->rgvarg[p->cArgs - 1].lVal,
                     id == 2 ? yrel::com::BstrToUtf8(p->rgvarg[2].bstrVal) : std::string(), GetCurrentThreadId()});
    return S_OK;
  }
  std::mutex lock;
  // The tests read this without the lock, which holds because they have joined the firing thread
  // before.
  std::vector<Call> calls;
};

class SessionEventSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::AnswerEveryCall(IDOK);
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    // The same object as darvo without a reference of its own, so it is usable no longer than
    // darvo.
    root = static_cast<CDarvoSessionRoot*>(darvo);
    ASSERT_EQ(CComObject<EventSource>::CreateInstance(&source), S_OK);
    // ATL's CreateInstance returns the object with a count of zero; this is the test's own
    // reference, given back in TearDown.
    source->AddRef();
  }
  // The source and the session go before ExitInstance, and the application object last.
  void TearDown() override {
    source->Release();
    darvo->Release();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
  }
  // Dispatches until the queue is empty. PeekMessage sees the calling thread's queue alone, so
  // this has to run on the main thread to deliver the property events.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CComObject<EventSource>* source = nullptr;
};

TEST_F(SessionEventSinkTest, PlainEventsArriveOnTheFiringThreadAndPropertyEventsOnTheMainThreadInOrder) {
  Handler handler;
  SHORT ok = 0;
  darvo->SetEventHandler(&handler, &ok);
  // Both sinks listen to the same source, each for the one interface it was made with.
  CSessionEventSink scan(IID__IYrelRastrionEvents, *root), hardware(IID__IHardwareEvent, *root);
  ASSERT_EQ(scan.Advise(source->GetUnknown()), S_OK);
  ASSERT_EQ(hardware.Advise(source->GetUnknown()), S_OK);
  EXPECT_TRUE(scan.IsAdvised());
  DWORD firing = 0;
  std::thread([&] {
    firing = GetCurrentThreadId();
    source->Fire<&IID__IYrelRastrionEvents>(1, {CComVariant(LONG(4)), CComVariant(LONG(0))});
    source->Fire<&IID__IYrelRastrionEvents>(2, {CComVariant(LONG(8)), CComVariant(u"Rastrion"), CComVariant(LONG(0)),
                                                CComVariant(1.5)});
    source->Fire<&IID__IHardwareEvent>(2, {CComVariant(LONG(12)), CComVariant(u"Dsp1"), CComVariant(LONG(3)),
                                           CComVariant()});
    source->Fire<&IID__IHardwareEvent>(7, {CComVariant(LONG(99))});  // not an event of the sink
  }).join();
  // The worker is joined, so whatever it delivered directly is here: event 4 and no more.
  std::vector<Handler::Call> calls = handler.calls;
  ASSERT_EQ(calls.size(), 1u) << "property events wait for the main thread";
  EXPECT_EQ(calls[0].event, 4);
  EXPECT_EQ(calls[0].thread, firing);
  Pump();
  calls = handler.calls;
  ASSERT_EQ(calls.size(), 3u);
  // Event 8 came from one interface and event 12 from the other, and still they arrive in firing
  // order.
  EXPECT_EQ(calls[1].event, 8);
  EXPECT_EQ(calls[1].object, "Rastrion");
  EXPECT_EQ(calls[2].event, 12);
  EXPECT_EQ(calls[2].object, "Dsp1");
  for (size_t i = 1; i < 3; ++i) EXPECT_EQ(calls[i].thread, GetCurrentThreadId());

  // After Unadvise the source reaches nobody.
  EXPECT_EQ(scan.Unadvise(), S_OK);
  EXPECT_FALSE(scan.IsAdvised());
  source->Fire<&IID__IYrelRastrionEvents>(1, {CComVariant(LONG(5)), CComVariant(LONG(0))});
  EXPECT_EQ(handler.calls.size(), 3u);
  darvo->ReleaseEventHandler();
}

TEST_F(SessionEventSinkTest, WithoutAHandlerEventsChangeNothing) {
  CSessionEventSink scan(IID__IYrelRastrionEvents, *root);
  ASSERT_EQ(scan.Advise(source->GetUnknown()), S_OK);
  std::thread([&] {
    source->Fire<&IID__IYrelRastrionEvents>(2, {CComVariant(LONG(8)), CComVariant(u"Rastrion"), CComVariant(LONG(0)),
                                                CComVariant()});
  }).join();
  // The event is taken from the queue while there is no handler. The second Pump, after the
  // handler is set, shows that nothing was left over for it.
  Pump();
  Handler handler;
  SHORT ok = 0;
  darvo->SetEventHandler(&handler, &ok);
  Pump();
  EXPECT_TRUE(handler.calls.empty()) << "an event fired before the handler is not kept for it";
  darvo->ReleaseEventHandler();
}

// The source's map does not list IID_IDarvo, so there is nothing to connect to and the sink stays
// unadvised. A null source is told apart by E_POINTER.
TEST_F(SessionEventSinkTest, ASourceWithoutTheConnectionPointIsRefused) {
  CSessionEventSink sink(IID_IDarvo, *root);
  EXPECT_NE(sink.Advise(source->GetUnknown()), S_OK);
  EXPECT_FALSE(sink.IsAdvised());
  EXPECT_EQ(sink.Advise(nullptr), E_POINTER);
}

}  // namespace
