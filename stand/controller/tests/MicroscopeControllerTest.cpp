// The stand controller root over the hardware server double: its children,
// Initialize and DeInitialize, the hardware events through its hub, and its
// end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "stand/controller/MicroscopeController.h"
#include "stand/elements/FieldStopElement.h"
#include "stand/elements/HalogenLampElement.h"
#include "stand/elements/ReflectedLightShutterElement.h"

namespace stativo {
namespace {

using yrel::hardware::testing::FakeDocumentClass;
using yrel::hardware::testing::FakeHardwareServer;

// Records what reaches the hub.
class HubRecorder final : public CMicroElement {
 public:
  // The log keeps the order of arrival across the three callbacks, so one comparison checks both
  // which events came and in what sequence; event values are not recorded.
  void OnHardwareEvent(LONG eventNr, const VARIANT&) override { log.push_back("event " + std::to_string(eventNr)); }
  void OnHardwarePropertyEvent(LONG eventNr, const char* name, LONG, const VARIANT&) override {
    log.push_back("property " + std::to_string(eventNr) + " " + (name ? name : "(null)"));
  }
  void OnElementEvent(MicroElementEvent code, const VARIANT&) override {
    log.push_back("element " + std::to_string(code));
  }
  std::vector<std::string> log;
};

// Fixture with a standard stand on the server double and no root yet. A test calls Create itself
// and declares a FakeDocumentClass when Initialize is to find the hardware server, so the order of
// the two can be varied.
class MicroscopeController : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    server.Stand().AddStandardStand();
  }
  void TearDown() override {
    // The hub belongs to the root, so the recorder leaves it before the root is released;
    // CoUninitialize comes last, after the interface pointers are gone.
    recorder.AttachHub(nullptr);
    root.Release();
    CoUninitialize();
  }
  void Create() {
    // CreateInstance returns an object with no references; the assignment to root takes the first
    // one, and controller stays a raw pointer that is valid only as long as the root lives.
    CComObject<CMicroscopeController>* object = nullptr;
    ASSERT_EQ(CComObject<CMicroscopeController>::CreateInstance(&object), S_OK);
    root = object;
    controller = object;
  }

  FakeHardwareServer server{FakeHardwareServer::Role::kStand};
  HubRecorder recorder;
  CComPtr<IMicroscopeController> root;
  CMicroscopeController* controller = nullptr;  // the object behind root
};

TEST_F(MicroscopeController, TheChildrenAreReachedBeforeInitialize) {
  Create();
  CComPtr<IMicroscopeInfo> info;
  CComPtr<IMicroscopeCtl> control;
  CComPtr<IMicroscopeMaintain> maintain;
  CComPtr<IMicroscopeSettings> settings;
  ASSERT_EQ(root->get_MicroscopeInfo(&info), S_OK);
  ASSERT_EQ(root->get_MicroscopeCtl(&control), S_OK);
  ASSERT_EQ(root->get_MicroscopeMaintain(&maintain), S_OK);
  ASSERT_EQ(root->get_MicroscopeSettings(&settings), S_OK);
  EXPECT_EQ(root->get_MicroscopeInfo(nullptr), E_POINTER);
  // Each child is the root's: asked through the root it is the same object, and its identity is the root's.
  for (auto [iid, child] : {std::pair<const IID*, IUnknown*>{&IID_IMicroscopeInfo, info.p},
                            {&IID_IMicroscopeCtl, control.p},
                            {&IID_IMicroscopeMaintain, maintain.p},
                            {&IID_IMicroscopeSettings, settings.p}}) {
    CComPtr<IUnknown> asked;
    ASSERT_EQ(root->QueryInterface(*iid, reinterpret_cast<void**>(&asked)), S_OK);
    // Interface pointers are compared here, which shows that the root returns the existing child
    // and not a new one.
    EXPECT_EQ(asked.p, child);
    CComPtr<IUnknown> identity, rootIdentity;
    ASSERT_EQ(child->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    ASSERT_EQ(root->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&rootIdentity)), S_OK);
    // COM identity: two interfaces belong to one object when their IUnknown pointers are equal.
    EXPECT_EQ(identity.p, rootIdentity.p);
    CComPtr<IMicroscopeController> back;
    EXPECT_EQ(child->QueryInterface(IID_IMicroscopeController, reinterpret_cast<void**>(&back)), S_OK);
  }
  // Each child answers its own members by name through its own IDispatch.
  CComPtr<ITypeInfo> type;
  ASSERT_EQ(settings->GetTypeInfo(0, 0, &type), S_OK);
  // Only the settings object is on the hub before Initialize.
  EXPECT_EQ(controller->Hub().ListenerCount(), 1);
  EXPECT_EQ(controller->ElementSet(), nullptr);
}

// The advised sink serves as the sign of life: the count stays 1 while settings is held, since a
// child's reference is a reference on the root, and drops to 0 when that last one goes.
TEST_F(MicroscopeController, AChildKeepsTheRootAlive) {
  FakeDocumentClass document(server);
  Create();
  ASSERT_EQ(root->Initialize(), S_OK);
  CComPtr<IMicroscopeSettings> settings;
  ASSERT_EQ(root->get_MicroscopeSettings(&settings), S_OK);
  root.Release();
  EXPECT_EQ(server.AdvisedSinks(), 1u);  // the root still lives
  settings.Release();
  EXPECT_EQ(server.AdvisedSinks(), 0u);  // its end unadvised the sink
}

TEST_F(MicroscopeController, InitializeConnectsBuildsTheSetAndPassesHardwareEventsOn) {
  FakeDocumentClass document(server);
  Create();
  ASSERT_EQ(root->Initialize(), S_OK);
  EXPECT_EQ(document.Creations(), 1);
  EXPECT_EQ(server.AdvisedSinks(), 1u);
  ASSERT_NE(controller->ElementSet(), nullptr);
  EXPECT_EQ(controller->ElementSet()->Document(), server.Document());
  // The settings object, the set, then its fifteen listener elements.
  EXPECT_EQ(controller->Hub().ListenerCount(), 1 + 1 + 15);
  // Attached after the count of 17 was checked, or it would be the eighteenth listener.
  recorder.AttachHub(&controller->Hub());

  // A put returns as the hardware server's property event.
  ASSERT_EQ(controller->ElementSet()->RefLightShutter()->SetOpen(1), S_OK);
  server.Stand().DeliverEvents();
  server.FireEvent(eEventScanEnd, CComVariant(1.5));
  server.FirePropertyEvent(eEventServo, nullptr, 2, CComVariant(3.0));
  // One put gives two entries: the server's property event 4 and then the element event 13 derived
  // from it. The servo event without a name gives its property entry alone.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"property 4 Shutter Auflicht", "element 13", "event 8",
                                                    "property 3 (null)"}));
}

// A failed Initialize must leave nothing that blocks the next try: once the document class exists,
// the same root connects, with one creation and one sink.
TEST_F(MicroscopeController, InitializeWithoutTheHardwareServerFailsAndIsTriedAgain) {
  Create();
  const HRESULT missing = root->Initialize();
  EXPECT_TRUE(FAILED(missing));
  EXPECT_EQ(controller->ElementSet(), nullptr);
  FakeDocumentClass document(server);
  ASSERT_EQ(root->Initialize(), S_OK);
  EXPECT_EQ(document.Creations(), 1);
  EXPECT_EQ(server.AdvisedSinks(), 1u);
}

// The first Initialize gets the document but no hardware objects and fails, keeping the document.
// The second one reuses it, so Creations stays 1, and builds the set without advising a sink, even
// though the hardware objects are available by then.
TEST_F(MicroscopeController, WithoutAHardwareRootTheDocumentStaysAndTheSetIsBuiltWithoutEvents) {
  FakeDocumentClass document(server);
  server.hasHardwareObjects = false;
  Create();
  EXPECT_EQ(root->Initialize(), E_UNEXPECTED);
  EXPECT_EQ(controller->Document(), server.Document());
  server.hasHardwareObjects = true;
  ASSERT_EQ(root->Initialize(), S_OK);
  EXPECT_EQ(document.Creations(), 1);  // the connection was not tried again
  EXPECT_EQ(server.AdvisedSinks(), 0u);
  ASSERT_NE(controller->ElementSet(), nullptr);
  LONG kind = -1;
  ASSERT_EQ(controller->ElementSet()->FieldStop()->GetKind(&kind), S_OK);
  EXPECT_EQ(kind, eMicroKindControllable);
}

// DeInitialize clears the set's links but neither deletes the set nor unadvises the sink, which is
// why a later shutter event still reaches the hub and is turned into element event 17.
TEST_F(MicroscopeController, DeInitializeResetsTheSetAndEventsStillArrive) {
  FakeDocumentClass document(server);
  Create();
  ASSERT_EQ(root->Initialize(), S_OK);
  EXPECT_EQ(root->DeInitialize(), S_OK);
  EXPECT_EQ(controller->ElementSet()->Document(), nullptr);
  EXPECT_EQ(controller->ElementSet()->SettingsLink(), nullptr);
  EXPECT_EQ(server.AdvisedSinks(), 1u);
  recorder.AttachHub(&controller->Hub());
  server.FirePropertyEvent(eEventShutter, "Transmission Mirror", 1, CComVariant(static_cast<LONG>(1)));
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"property 4 Transmission Mirror", "element 17"}));
  // Before Initialize, DeInitialize has nothing to reset.
  CComObject<CMicroscopeController>* other = nullptr;
  ASSERT_EQ(CComObject<CMicroscopeController>::CreateInstance(&other), S_OK);
  CComPtr<IMicroscopeController> second(other);
  EXPECT_EQ(second->DeInitialize(), S_OK);
}

TEST_F(MicroscopeController, ASinkThatCannotBeUnadvisedDoesNothingAfterTheRootEnds) {
  FakeDocumentClass document(server);
  Create();
  ASSERT_EQ(root->Initialize(), S_OK);
  // Set after Initialize, so that the sink is advised normally and only the root's end meets the
  // failure.
  server.failing = {"FindConnectionPoint"};
  root.Release();
  controller = nullptr;
  EXPECT_EQ(server.AdvisedSinks(), 1u);  // still advised: the unadvise failed
  // The sink no longer reaches the root's hub, which is gone.
  EXPECT_EQ(server.FirePropertyEvent(eEventShutter, "Shutter Auflicht", 1, CComVariant(static_cast<LONG>(1))),
            S_OK);
  EXPECT_EQ(server.FireEvent(eEventState, CComVariant(static_cast<LONG>(3))), S_OK);
}

class ClientSink : public CComObjectRootEx<CComSingleThreadModel>,
                         public IDispatchImpl<_IMicroscopeControllerEvents> {
 public:
  BEGIN_COM_MAP(ClientSink)
  COM_INTERFACE_ENTRY(_IMicroscopeControllerEvents)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHODIMP ThrowEvent(LONG, VARIANT) override {
    ++received;
    return S_OK;
  }
  STDMETHODIMP ThrowPropertyEvent(LONG, BSTR, LONG, VARIANT) override {
    ++received;
    return S_OK;
  }
  int received = 0;
};

// Advises a sink through the root's connection point, then causes a lamp put and a scan end; the
// hub traffic must not be passed to clients, so the count stays 0.
TEST_F(MicroscopeController, ClientsAdviseTheEventInterfaceAndNothingIsRaisedOnIt) {
  FakeDocumentClass document(server);
  Create();
  CComObject<ClientSink>* sink = nullptr;
  ASSERT_EQ(CComObject<ClientSink>::CreateInstance(&sink), S_OK);
  sink->AddRef();
  DWORD cookie = 0;
  ASSERT_EQ(AtlAdvise(root, sink->GetUnknown(), IID__IMicroscopeControllerEvents, &cookie), S_OK);
  CComQIPtr<IConnectionPointContainer> container(root.p);
  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID__IMicroscopeControllerEvents, &point), S_OK);
  CComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(&connections), S_OK);
  // Room for two, so that fetched equal to 1 proves there is exactly one connection.
  CONNECTDATA data[2];
  ULONG fetched = 0;
  connections->Next(2, data, &fetched);
  ASSERT_EQ(fetched, 1u);
  // Next hands over a reference with the sink, and the enumerator may hold its own; both go before
  // the last Release below is expected to return 0.
  data[0].pUnk->Release();
  connections.Release();
  ASSERT_EQ(root->Initialize(), S_OK);
  ASSERT_EQ(controller->ElementSet()->HalogenLamp()->SetLampOn(1), S_OK);
  server.Stand().DeliverEvents();
  server.FireEvent(eEventScanEnd, CComVariant());
  EXPECT_EQ(sink->received, 0);
  EXPECT_EQ(AtlUnadvise(root, IID__IMicroscopeControllerEvents, cookie), S_OK);
  EXPECT_EQ(sink->Release(), 0u);
}

// A minimal outer object that aggregates the root.
class Outer final : public IUnknown {
 public:
  // Answers IUnknown itself, which makes it the identity of the aggregate, and passes other
  // interfaces to the inner object.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(iid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  // Counts without deleting, because the object lives on the stack; the starting 1 stands for the
  // test itself.
  STDMETHOD_(ULONG, Release)() override { return --references; }
  IUnknown* inner = nullptr;
  ULONG references = 1;
};

TEST_F(MicroscopeController, TheRootCanBeAggregatedWithItsChildren) {
  Outer outer;
  // COM requires IID_IUnknown when an object is created with an outer one: inner receives the
  // root's own unknown, which keeps a separate count.
  ASSERT_EQ(CMicroscopeController::CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
            S_OK);
  CComPtr<IMicroscopeSettings> settings;
  ASSERT_EQ(outer.QueryInterface(IID_IMicroscopeSettings, reinterpret_cast<void**>(&settings)), S_OK);
  CComPtr<IUnknown> identity;
  ASSERT_EQ(settings->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity.p, static_cast<IUnknown*>(&outer));
  identity.Release();
  settings.Release();
  // Back at the starting count, so the child's references went to the outer object and were
  // balanced; releasing inner then ends the root.
  EXPECT_EQ(outer.references, 1u);
  EXPECT_EQ(outer.inner->Release(), 0u);
}

}  // namespace
}  // namespace stativo
