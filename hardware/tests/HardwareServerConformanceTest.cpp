// What a client relies on of the hardware server's document, its hardware
// objects and system information: the double under hardware/testing and the
// server itself (booted on the simulated instrument) answer the same.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>
#include <memory>
#include <mutex>
#include <string>

#include "hardware/testing/doubles/FakeFcsUnit.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/com/Guid.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "interfaces/hardware/ICameras.h"
#include "interfaces/hardware/IFilter.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IFocus.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ICollim.h"
#include "interfaces/hardware/ILaser.h"
#include "interfaces/hardware/ILaserLines.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Utf16.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace {

// One implementation of the hardware server, with or without its hardware objects.
class ServerUnderTest {
 public:
  // Tests hold the implementation through this base, so the virtual destructor is what lets Server
  // shut its instrument down and leave COM when the fixture's pointer goes.
  virtual ~ServerUnderTest() = default;
  // Called once, before Document(). An implementation may stop halfway through with a fatal
  // assertion, which ends only Start itself, so callers have to check for the failure before they
  // go on.
  virtual void Start(bool withHardwareObjects) = 0;
  virtual IDispatch* Document() = 0;
  // Hands reported device changes to the advised sinks; false when the
  // implementation reports them on its own schedule.
  virtual bool DeliverEvents() { return false; }
  // Gives the double the FCS unit the simulated instrument has.
  virtual void AddFcsUnit() {}
};

// The in-process double. It normally answers from server_, and from fcsUnit_ once AddFcsUnit has
// built that second server.
class Double final : public ServerUnderTest {
 public:
  void Start(bool withHardwareObjects) override {
    server_.hasHardwareObjects = withHardwareObjects;
    server_.bootMode = withHardwareObjects ? 1 : 0;  // booted as the server is below
    server_.typedDetection = true;
    server_.Stand().AddStandardStand();
  }
  // The answer changes when AddFcsUnit runs. An IHardware fetched earlier still belongs to
  // server_, so a test that wants the FCS unit adds it first and fetches the hardware objects
  // afterwards.
  IDispatch* Document() override { return fcsUnit_ ? fcsUnit_->Document() : server_.Document(); }
  // Events go out inside this call, on the caller's thread. Returning true tells a waiting test
  // that everything pending has been handed over and that polling further is pointless.
  bool DeliverEvents() override {
    server_.Stand().DeliverEvents();
    return true;
  }
  // The FCS display server's layout of the double: its device tree without
  // the stand's typed collections.
  void AddFcsUnit() override {
    // The hardware flag and the boot mode are copied from server_, so this must come after Start;
    // before it the copy would take over values that Start has not set yet.
    fcsUnit_ = std::make_unique<yrel::hardware::testing::FakeHardwareServer>();
    fcsUnit_->hasHardwareObjects = server_.hasHardwareObjects;
    fcsUnit_->bootMode = server_.bootMode;
    yrel::hardware::testing::AddFcsUnit(*fcsUnit_);
  }

 private:
  yrel::hardware::testing::FakeHardwareServer server_;
  std::unique_ptr<yrel::hardware::testing::FakeHardwareServer> fcsUnit_;
};

// The real server, reached through COM by its ProgID. Start and the destructor mirror each other:
// initialise, create and boot on the way up; shut down, release and uninitialise on the way down.
class Server final : public ServerUnderTest {
 public:
  void Start(bool withHardwareObjects) override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Set only after CoInitialize returned S_OK, so that the destructor calls CoUninitialize just
    // for an initialisation that this object made, even when a later step of Start fails.
    initialised_ = true;
    // Registration has to come before CoCreateInstance, which looks the ProgID up to find the
    // library.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(document_.CoCreateInstance(u"Ketra.Document"), S_OK);
    // Without hardware objects the document exists but is never booted. This is the state in which
    // it has to answer none for them.
    if (!withHardwareObjects) return;
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(home));
    // The simulated board is reached through a shared instance, so it is reset before each boot;
    // otherwise values put by one test could still be there in the next one. The instrument must
    // be installed before bBootAll as well.
    yrel::instrument::SimulatedBoard::Instance().Reset();
    VARIANT_BOOL booted = VARIANT_FALSE;
    // S_OK and VARIANT_TRUE here say only that the boot was accepted. Whether it has finished is
    // asked separately below.
    ASSERT_EQ(document_->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    // The boot runs on its own thread; the devices are there once it is complete.
    VARIANT_BOOL complete = VARIANT_FALSE;
    // Up to 5000 rounds of 2 ms give the boot at least 10 seconds. The loop ends early as soon as
    // the flag turns non-zero (VARIANT_TRUE is -1), and the assertion after it tells a timeout
    // from success.
    for (int i = 0; i < 5000 && !complete; ++i) {
      document_->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
  }
  IDispatch* Document() override { return document_; }
  ~Server() override {
    // document_ is null when Start failed before or during creation. Otherwise the instrument is
    // shut down while the document is still held, whether or not it was booted.
    if (document_) {
      VARIANT_BOOL ok;
      document_->bBootAll(0, &ok);
    }
    // Released by hand because members are destroyed after this body, which would be after
    // CoUninitialize. The reference has to be gone before the libraries are freed and COM is left.
    document_.Release();
    if (initialised_) {
      CoFreeUnusedLibraries();
      CoUninitialize();
    }
  }

 private:
  CComPtr<IKetra> document_;
  bool initialised_ = false;
};

// A test parameter: the name becomes part of the test's name, and make builds a new implementation
// for each test, so no test inherits the state of another one.
struct Implementation {
  const char* name;
  std::function<std::unique_ptr<ServerUnderTest>()> make;
};

// Calls a member without arguments, as a method only. Members that take arguments, or that need
// the property-get flag, go through Call or Invoke further down.
HRESULT CallMethod(IDispatch* object, DISPID member, VARIANT* result) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, result, nullptr, nullptr);
}

// Each TEST_P of this fixture runs once per implementation. A test accepts more than one answer
// where the implementations may differ in a way that clients don't notice, such as an empty
// variant in place of a null object.
class HardwareServerConformance : public ::testing::TestWithParam<Implementation> {
 protected:
  // Fatal assertions in Start return from Start, not from the test. That is why the tests follow
  // this call with HasFatalFailure(); without it they would go on with a server that is not ready.
  void Start(bool withHardwareObjects) {
    server = GetParam().make();
    server->Start(withHardwareObjects);
  }
  // The hardware objects as a client reaches them: DISPID 3 of the document.
  CComPtr<IHardware> Hardware() {
    CComVariant objects;
    // EXPECT is used because ASSERT can't stand in a function that returns a value. A failure
    // therefore still reaches the return with a null pointer, and the tests assert on that pointer
    // themselves.
    EXPECT_EQ(CallMethod(server->Document(), 3, &objects), S_OK);
    EXPECT_EQ(objects.vt, VT_DISPATCH);
    CComPtr<IHardware> hardware;
    if (objects.vt == VT_DISPATCH && objects.pdispVal)
      objects.pdispVal->QueryInterface(__uuidof(IHardware), reinterpret_cast<void**>(&hardware));
    return hardware;
  }
  // Destroyed after the test body's local variables, so the interface pointers a test holds are
  // released before Server shuts down and leaves COM.
  std::unique_ptr<ServerUnderTest> server;
};

TEST_P(HardwareServerConformance, TheDocumentNamesItsHardwareObjectsMember) {
  Start(true);
  if (HasFatalFailure()) return;
  LPOLESTR name = const_cast<LPOLESTR>(u"pHardwareObjects");
  // Starts at -1 (DISPID_UNKNOWN), so a call that reports success without writing the id fails the
  // comparison with 3. Hardware() relies on the same number.
  DISPID id = -1;
  ASSERT_EQ(server->Document()->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 3);
}

TEST_P(HardwareServerConformance, WithoutHardwareObjectsTheDocumentAnswersNone) {
  Start(false);
  if (HasFatalFailure()) return;
  CComVariant objects;
  ASSERT_EQ(CallMethod(server->Document(), 3, &objects), S_OK);
  // Having no hardware objects is a successful call, not an error. It may come as an empty variant
  // or as a dispatch variant that holds null, and clients have to treat both alike.
  EXPECT_TRUE(objects.vt == VT_EMPTY || (objects.vt == VT_DISPATCH && objects.pdispVal == nullptr));
}

TEST_P(HardwareServerConformance, TheHardwareObjectsTellTheImageAxes) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  // 7 is outside the accepted answers, so an output that the call leaves unwritten is noticed
  // below.
  BOOL exchange = 7, mirrorX = 7, mirrorY = 7;
  EXPECT_EQ(hardware->GetImageAxisState(nullptr, &mirrorX, &mirrorY), E_POINTER);
  ASSERT_EQ(hardware->GetImageAxisState(&exchange, &mirrorX, &mirrorY), S_OK);
  // Both 1 and -1 count as yes, since a BOOL may carry either the Win32 TRUE or the value of
  // VARIANT_TRUE.
  for (BOOL axis : {exchange, mirrorX, mirrorY}) EXPECT_TRUE(axis == 0 || axis == 1 || axis == -1) << axis;
}

TEST_P(HardwareServerConformance, TheSystemInformationTellsTheStand) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  // A null output pointer must be refused with E_POINTER and not written through. The pointer is
  // checked before any real request is made.
  EXPECT_EQ(hardware->get_pSystemInfo(nullptr), E_POINTER);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  ASSERT_TRUE(info);
  CComPtr<ISystemInfo> typed;
  EXPECT_EQ(info->QueryInterface(__uuidof(ISystemInfo), reinterpret_cast<void**>(&typed)), S_OK);
  CComVariant ulvi;
  ASSERT_EQ(CallMethod(info, 9, &ulvi), S_OK);
  EXPECT_EQ(ulvi.vt, VT_I2);
}

TEST_P(HardwareServerConformance, TheBootModeFollowsTheBootCalls) {
  Start(true);
  if (HasFatalFailure()) return;
  CComVariant mode;
  ASSERT_EQ(CallMethod(server->Document(), 5, &mode), S_OK);  // lBootMode
  ASSERT_EQ(mode.vt, VT_I4);
  // Start booted with mode 1, or set the double's bootMode to 1, so both implementations begin
  // here from the same value.
  EXPECT_EQ(mode.lVal, 1);
  CComDispatchDriver document(server->Document());
  CComVariant deleted;
  // Takes the devices down while the document stays alive. The boot mode must then read 0 on the
  // same document. For the server, the destructor's own bBootAll(0) is a second one after this
  // test.
  ASSERT_EQ(document.InvokeN(4, {CComVariant(LONG(0))}, &deleted), S_OK);  // bBootAll(0)
  EXPECT_EQ(deleted.vt, VT_BOOL);
  EXPECT_EQ(deleted.boolVal, VARIANT_TRUE);
  mode.Clear();
  ASSERT_EQ(CallMethod(server->Document(), 5, &mode), S_OK);
  EXPECT_EQ(mode.lVal, 0);
}

TEST_P(HardwareServerConformance, TheSystemInformationTellsTheInstrumentKindsAndTheObjectsFireEvents) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  for (DISPID kind : {16, 17}) {  // bIsFCS, bIsKQV
    CComVariant answer;
    ASSERT_EQ(CallMethod(info, kind, &answer), S_OK) << kind;
    EXPECT_EQ(answer.vt, VT_I2) << kind;
    // Yes is non-zero (the server answers 1, the double -1); clients test for 0.
    EXPECT_TRUE(answer.iVal == 0 || answer.iVal == 1 || answer.iVal == -1) << kind;
  }
  CComPtr<IConnectionPointContainer> container;
  // Events are offered through the standard connection point route: the hardware object gives the
  // container, and the container gives the point for _IHardwareEvent. AtlAdvise takes the same
  // path in the event test.
  ASSERT_EQ(hardware->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  CComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID__IHardwareEvent, &point), S_OK);
  EXPECT_TRUE(point);
}

// Reads a member whether it is exposed as a method or as a property, because both flags are set.
// The callers here pass at most one argument, and may pass null for the result when they only set
// something.
HRESULT Call(IDispatch* object, DISPID member, std::initializer_list<CComVariant> args, VARIANT* result) {
  return yrel::com::DispatchInvoke(object, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.begin(),
                                   static_cast<UINT>(args.size()), result);
}

TEST_P(HardwareServerConformance, TheSystemInformationTellsTheStandModels) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  // These three are checked more strictly than the instrument kinds: yes has to be exactly 1 here,
  // and -1 is not accepted.
  for (DISPID model : {21, 24, 26}) {
    CComVariant answer;
    ASSERT_EQ(CallMethod(info, model, &answer), S_OK) << model;
    EXPECT_EQ(answer.vt, VT_I2) << model;
    EXPECT_TRUE(answer.iVal == 0 || answer.iVal == 1) << model;
  }
}

// One stand collection: its getter, the interface of it and its devices,
// DISPIDs of bExists and pItem, and a device the default stand has.
struct StandCollection {
  const char* name;
  // A pointer to the getter, so that one loop can ask the hardware object for collections of
  // different kinds.
  HRESULT (STDMETHODCALLTYPE IHardware::*getter)(IDispatch**);
  // The collection and the devices in it are both asked for this one interface; a single IID
  // serves for the two checks.
  const IID* iid;
  DISPID exists, item;
  const char* device;
};

// The focus by the identifier its clients know it by.
IID FocusByItsIdentifier() {
  IID iid{};
  IIDFromString(u"{CB5DC7D6-866A-11D1-9DDD-00C04FC34C0D}", &iid);
  return iid;
}
// The table below keeps the address of this object, not a copy, so it has to live as long as the
// table does.
const IID kFocusIid = FocusByItsIdentifier();

// Tests also pick rows by position: 0 is the lamps, 1 the servos, 2 the shutters and 3 the filter
// sets. New rows belong at the end, since reordering would send a test's DISPIDs to the wrong kind
// of device.
const StandCollection kStandCollections[] = {
    {"lamps", &IHardware::get_pLamps, &IID_ILamp, 7, 8, "HBO"},
    {"servos", &IHardware::get_pServos, &IID_IServo, 6, 7, "LFB1"},
    {"shutters", &IHardware::get_pShutters, &IID_IShutter, 3, 4, "Shutter Auflicht"},
    {"filter sets", &IHardware::get_pFilterSets, &IID_IFiltersets, 2, 3, "FW2"},
    {"focus", &IHardware::get_pFocus, &kFocusIid, 10, 11, "Focus"},
};

// The collection, or null when this implementation has not booted it yet.
CComPtr<IDispatch> BootedCollection(IHardware* hardware, const StandCollection& c) {
  CComPtr<IDispatch> collection;
  const HRESULT hr = (hardware->*c.getter)(&collection);
  if (hr == E_NOINTERFACE || hr == E_NOTIMPL) return nullptr;
  EXPECT_EQ(hr, S_OK) << c.name;
  // A kind the server does not build yet stands in as an empty collection.
  CComVariant exists;
  // Only a clear no, a VT_I2 of 0 for the expected device, counts as not booted. If bExists fails
  // or answers in another type, the collection is returned, so that the caller's stricter checks
  // report the real problem.
  if (collection && Call(collection, c.exists, {CComVariant(c.device)}, &exists) == S_OK && exists.vt == VT_I2 &&
      exists.iVal == 0)
    return nullptr;
  return collection;
}

TEST_P(HardwareServerConformance, StandDevicesAreFoundByTheirDatabaseNames) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  for (const StandCollection& c : kStandCollections) {
    CComPtr<IDispatch> collection = BootedCollection(hardware, c);
    // An expectation followed by continue, so that one run names each kind that did not boot and
    // does not stop at the first.
    EXPECT_TRUE(collection) << c.name << " not booted";
    if (!collection) continue;
    CComPtr<IDispatch> typed;
    ASSERT_EQ(collection->QueryInterface(*c.iid, reinterpret_cast<void**>(&typed)), S_OK) << c.name;
    CComVariant exists, missing, item, none;
    ASSERT_EQ(Call(collection, c.exists, {CComVariant(c.device)}, &exists), S_OK) << c.name;
    EXPECT_TRUE(exists.vt == VT_I2 && exists.iVal != 0) << c.name;
    // An unknown name is an ordinary question: bExists has to succeed and answer 0, so that
    // clients can probe for a device without handling errors.
    ASSERT_EQ(Call(collection, c.exists, {CComVariant("No Such Device")}, &missing), S_OK) << c.name;
    EXPECT_TRUE(missing.vt == VT_I2 && missing.iVal == 0) << c.name;
    ASSERT_EQ(Call(collection, c.item, {CComVariant(c.device)}, &item), S_OK) << c.name;
    ASSERT_EQ(item.vt, VT_DISPATCH) << c.name;
    ASSERT_TRUE(item.pdispVal) << c.name;
    CComPtr<IDispatch> device;
    EXPECT_EQ(item.pdispVal->QueryInterface(*c.iid, reinterpret_cast<void**>(&device)), S_OK) << c.name;
    // The same rule for pItem: S_OK with an empty variant or a null object. A client has to look
    // at the pointer, since the result code doesn't tell it that the device is missing.
    ASSERT_EQ(Call(collection, c.item, {CComVariant("No Such Device")}, &none), S_OK) << c.name;
    EXPECT_TRUE(none.vt == VT_EMPTY || (none.vt == VT_DISPATCH && none.pdispVal == nullptr)) << c.name;
  }
}

TEST_P(HardwareServerConformance, StandDevicesAnswerTheMembersTheStandControllerReads) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  // Fetches the table row's own device. On failure it records the reason and returns null, so the
  // block for that device is skipped while the blocks for the others still run.
  auto device = [&](const StandCollection& c) -> CComPtr<IDispatch> {
    CComPtr<IDispatch> collection = BootedCollection(hardware, c);
    EXPECT_TRUE(collection) << c.name << " not booted";
    if (!collection) return nullptr;
    CComVariant item;
    EXPECT_EQ(Call(collection, c.item, {CComVariant(c.device)}, &item), S_OK);
    // The CComPtr takes its own reference before the variant is destroyed and drops its one, so
    // the device outlives item.
    return item.vt == VT_DISPATCH ? CComPtr<IDispatch>(item.pdispVal) : nullptr;
  };
  if (CComPtr<IDispatch> lamp = device(kStandCollections[0])) {
    CComVariant intensity, level, reflected;
    ASSERT_EQ(Call(lamp, 4, {}, &intensity), S_OK);
    EXPECT_EQ(intensity.vt, VT_R8);
    ASSERT_EQ(Call(lamp, 20, {}, &level), S_OK);
    EXPECT_EQ(level.vt, VT_I4);
    ASSERT_EQ(Call(lamp, 23, {}, &reflected), S_OK);
    EXPECT_EQ(reflected.vt, VT_I2);
  }
  if (CComPtr<IDispatch> servo = device(kStandCollections[1])) {
    CComVariant low, high, position;
    ASSERT_EQ(Call(servo, 18, {}, &low), S_OK);
    ASSERT_EQ(Call(servo, 19, {}, &high), S_OK);
    ASSERT_EQ(Call(servo, 2, {}, &position), S_OK);
    ASSERT_EQ(low.vt, VT_R8);
    ASSERT_EQ(high.vt, VT_R8);
    // Equal limits are allowed, which is what a servo without travel would report; only a reversed
    // range fails.
    EXPECT_LE(low.dblVal, high.dblVal);
    EXPECT_EQ(position.vt, VT_R8);
  }
  if (CComPtr<IDispatch> shutter = device(kStandCollections[2])) {
    CComVariant value, motorized;
    ASSERT_EQ(Call(shutter, 1, {}, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    ASSERT_EQ(Call(shutter, 15, {}, &motorized), S_OK);
    EXPECT_EQ(motorized.vt, VT_I2);
  }
  if (CComPtr<IDispatch> wheel = device(kStandCollections[3])) {
    CComVariant count, kind, first;
    ASSERT_EQ(Call(wheel, 1, {}, &count), S_OK);
    ASSERT_EQ(count.vt, VT_I4);
    EXPECT_GT(count.lVal, 0);
    ASSERT_EQ(Call(wheel, 26, {}, &kind), S_OK);
    EXPECT_TRUE(kind.vt == VT_I4 && kind.lVal >= 0 && kind.lVal <= 3);
    // Filter positions count from 1, unlike the devices of a collection, which are asked for from
    // index 0 further down.
    ASSERT_EQ(Call(wheel, 24, {CComVariant(static_cast<LONG>(1))}, &first), S_OK);
    ASSERT_EQ(first.vt, VT_DISPATCH);
    CComPtr<IDispatch> filter;
    ASSERT_EQ(first.pdispVal->QueryInterface(IID_IFilter, reinterpret_cast<void**>(&filter)), S_OK);
    CComVariant name, transmission;
    ASSERT_EQ(Call(filter, 1, {}, &name), S_OK);
    EXPECT_EQ(name.vt, VT_BSTR);
    ASSERT_EQ(Call(filter, 9, {}, &transmission), S_OK);
    // Transmission is a fraction from 0 to 1, not a percentage.
    EXPECT_TRUE(transmission.vt == VT_R8 && transmission.dblVal >= 0 && transmission.dblVal <= 1);
    CComVariant none;
    // One past the last position: on a wheel with 8 filters, 1 to 8 are valid and 9 is asked for.
    // It must succeed with nothing, just like an unknown device name.
    ASSERT_EQ(Call(wheel, 24, {CComVariant(count.lVal + 1)}, &none), S_OK);
    EXPECT_TRUE(none.vt == VT_EMPTY || (none.vt == VT_DISPATCH && none.pdispVal == nullptr));
  }
}

// Records the property events of the hardware objects; the server fires
// them on its update thread.
class PropertyEventSink : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<_IHardwareEvent> {
 public:
  BEGIN_COM_MAP(PropertyEventSink)
  COM_INTERFACE_ENTRY(_IHardwareEvent)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHODIMP ThrowEvent(LONG, VARIANT) override { return S_OK; }
  STDMETHODIMP ThrowPropertyEvent(LONG eventNr, BSTR name, LONG propertyNr, VARIANT value) override {
    // Guards events_ against the test thread, which reads the list while events may still be
    // arriving.
    std::lock_guard<std::mutex> guard(lock_);
    // Name and value belong to the caller and are valid only during the call, so both are copied.
    // A null BSTR, which COM treats as an empty string, is recorded as one.
    events_.push_back({eventNr, name ? yrel::com::Utf16ToUtf8(name) : std::string(), propertyNr, value});
    return S_OK;
  }
  struct Event {
    LONG eventNr;
    std::string name;
    LONG propertyNr;
    CComVariant value;
  };
  // Returns a copy made under the lock, so the test can walk through it while the update thread
  // goes on appending to the original.
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> guard(lock_);
    return events_;
  }

 private:
  std::mutex lock_;
  std::vector<Event> events_;
};

TEST_P(HardwareServerConformance, APutIsReportedWithTheDevicesDatabaseName) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> lamps = BootedCollection(hardware, kStandCollections[0]);
  ASSERT_TRUE(lamps);
  // Lets the double hand out whatever it has pending before the sink is advised, so that earlier
  // changes are not counted as an answer to the put below. On the server this does nothing.
  server->DeliverEvents();
  CComObject<PropertyEventSink>* sink = nullptr;
  ASSERT_EQ(CComObject<PropertyEventSink>::CreateInstance(&sink), S_OK);
  // CreateInstance gives an object with a reference count of 0. This reference keeps the sink
  // alive for the test, apart from the one the connection point holds, and is given back by the
  // Release at the end.
  sink->AddRef();
  DWORD cookie = 0;
  ASSERT_EQ(AtlAdvise(hardware, sink->GetUnknown(), IID__IHardwareEvent, &cookie), S_OK);
  CComVariant item;
  ASSERT_EQ(Call(lamps, 8, {CComVariant("HBO")}, &item), S_OK);
  ASSERT_EQ(item.vt, VT_DISPATCH);
  CComVariant level(static_cast<LONG>(2));
  // The put goes to the lamp as a client would send it. No result is wanted, hence the null
  // pointer.
  ASSERT_EQ(Call(item.pdispVal, 21, {level}, nullptr), S_OK);
  // The double reports when told to, the server at its next poll of the lamp.
  auto levels = [&] {
    std::vector<PropertyEventSink::Event> found;
    for (const PropertyEventSink::Event& e : sink->Events())
      if (e.eventNr == eEventLamp && e.propertyNr == eLampPropertyActiveLevel && e.value == level) found.push_back(e);
    return found;
  };
  // The order inside the condition matters. DeliverEvents comes first, so the double has delivered
  // and ends the loop at once. The server returns false, so its list is looked at every 10 ms, for
  // 1000 rounds or about 10 seconds at most.
  for (int i = 0; i < 1000 && !server->DeliverEvents() && levels().empty(); ++i) Sleep(10);
  const std::vector<PropertyEventSink::Event> told = levels();
  // One put gives one report. A second one that arrived by now fails the test just as a missing
  // one does.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].name, "HBO");
  // Unadvised before the sink is released, so that the connection point's reference goes first and
  // no event can reach the sink afterwards.
  ASSERT_EQ(AtlUnadvise(hardware, IID__IHardwareEvent, cookie), S_OK);
  sink->Release();
}

TEST_P(HardwareServerConformance, TheSystemStateAndTheCamerasAreTold) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  // Counts the parts this implementation really answered. Either part may be absent, and the test
  // is skipped, not passed, when both are.
  int checked = 0;
  LONG state = -7, kind = -7;
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a flag that was never written shows
  // up.
  VARIANT_BOOL known = 7;
  const HRESULT hr = hardware->bGetSystemState(&state, &kind, &known);
  if (hr != E_NOTIMPL) {
    ++checked;
    ASSERT_EQ(hr, S_OK);
    EXPECT_TRUE(known == VARIANT_TRUE || known == VARIANT_FALSE);
    // State and kind carry a meaning only when the call says they are known; otherwise their
    // values are left unchecked.
    if (known) {
      EXPECT_TRUE(state >= eNotSet && state <= eTV) << state;
      EXPECT_TRUE(kind >= eManual && kind <= efixed) << kind;
    }
  }
  CComPtr<IDispatch> collection;
  if (SUCCEEDED(hardware->get_pCameras(&collection)) && collection) {
    ++checked;
    CComQIPtr<ICameras> cameras(collection.p);
    ASSERT_TRUE(cameras);
    LONG count = -1;
    ASSERT_EQ(cameras->Count(&count), S_OK);
    EXPECT_GE(count, 0);
  }
  if (checked == 0) GTEST_SKIP() << "no system state or cameras in this implementation yet";
}

// The DISPID of a member of a declared device interface.
template <class I>
DISPID Member(const char* name) {
  for (const auto& member : yrel::com::DispatchTableOf<I>::Get().Members())
    if (member.name == name) return member.dispid;
  return DISPID_UNKNOWN;
}

TEST_P(HardwareServerConformance, EveryDeviceCollectionAnswersAndAMissingNameGivesNothing) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  // The DISPIDs for the count and for pItem differ between the interfaces, so each row carries its
  // own pair. For the stand collections, the item numbers must agree with those in
  // kStandCollections.
  struct Kind {
    HRESULT (IHardware::*getter)(IDispatch**);
    DISPID count, item;
  } kinds[] = {
      {&IHardware::get_pPhotoDetectors, 4, 6}, {&IHardware::get_pFilterSets, 1, 3}, {&IHardware::get_pIntegrators, 4, 6},
      {&IHardware::get_pPinholes, 6, 8},       {&IHardware::get_pAmplifiers, 4, 6}, {&IHardware::get_pSwitches, 2, 3},
      {&IHardware::get_pCollimators, 4, 6},    {&IHardware::get_pLasers, 7, 9},     {&IHardware::get_pScanner, 2, 4},
      {&IHardware::get_pDACs, 5, 7},           {&IHardware::get_pServos, 5, 7},     {&IHardware::get_pShutters, 2, 4},
      {&IHardware::get_pLamps, 6, 8},          {&IHardware::get_pHighResFoc, 4, 6}, {&IHardware::get_pFocus, 9, 11},
      {&IHardware::get_pObjectiveRevolvers, 2, 3},
  };
  for (const Kind& kind : kinds) {
    CComPtr<IDispatch> collection;
    ASSERT_EQ((hardware.p->*kind.getter)(&collection), S_OK);
    ASSERT_TRUE(collection);
    CComVariant count;
    ASSERT_EQ(CallMethod(collection, kind.count, &count), S_OK);
    // Converted first, because what matters here is the number and not the integer type in which a
    // collection reports it.
    ASSERT_EQ(count.ChangeType(VT_I4), S_OK);
    // An empty collection is acceptable, but a missing one is not: the getter has to return an
    // object even for a kind of which the instrument has no device.
    EXPECT_GE(count.lVal, 0);
    CComVariant name("No such device"), item;
    DISPPARAMS args{&name, nullptr, 1, 0};
    ASSERT_EQ(collection->Invoke(kind.item, IID_NULL, 0, DISPATCH_METHOD, &args, &item, nullptr, nullptr), S_OK);
    EXPECT_TRUE(item.vt == VT_EMPTY || (item.vt == VT_DISPATCH && item.pdispVal == nullptr));
  }
  // The laser lines stand apart from the loop because only their count is asked here, without a
  // lookup by name.
  CComPtr<IDispatch> lines;
  ASSERT_EQ(hardware->get_pLaserLines(&lines), S_OK);
  CComVariant lineCount;
  ASSERT_EQ(CallMethod(lines, 1, &lineCount), S_OK);
  // Ties the declared interface table to the literal 6 in the photo detector row above.
  EXPECT_EQ(Member<IPhotoDetector>("pItem"), 6);
}

TEST_P(HardwareServerConformance, TheSignalProcessorIsFoundByName) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(hardware->get_pDsps(&collection), S_OK);
  CComPtr<IYrelDsps> dsps;
  ASSERT_EQ(collection->QueryInterface(__uuidof(IYrelDsps), reinterpret_cast<void**>(&dsps)), S_OK);
  CComPtr<IYrelDsp> dsp, missing;
  ASSERT_EQ(dsps->ItemFromName(CComBSTR("Dsp1"), &dsp), S_OK);
  ASSERT_TRUE(dsp);
  // Two answers are allowed for an unknown processor: a failure code, or success with a null
  // pointer. A client therefore has to check both before using it.
  EXPECT_TRUE(FAILED(dsps->ItemFromName(CComBSTR("Dsp9"), &missing)) || !missing);
  CComPtr<IYrelDspGrabBuffers> buffers;
  // The grab buffers are a second interface of the processor object itself, reached by
  // QueryInterface and not through another collection.
  EXPECT_EQ(dsp->QueryInterface(__uuidof(IYrelDspGrabBuffers), reinterpret_cast<void**>(&buffers)), S_OK);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  CComVariant fibre;
  ASSERT_EQ(CallMethod(info, 27, &fibre), S_OK);
  EXPECT_EQ(fibre.vt, VT_I2);
}

// The first device of a detection collection, as its interface.
template <class Interface>
CComPtr<Interface> FirstDevice(IHardware* hardware, HRESULT (IHardware::*collection)(IDispatch**)) {
  CComPtr<IDispatch> object;
  EXPECT_EQ((hardware->*collection)(&object), S_OK);
  CComQIPtr<Interface> typed(object.p);
  CComPtr<Interface> device;
  if (!typed) return device;
  CComPtr<IDispatch> item;
  EXPECT_EQ(typed->pItem(CComVariant(LONG(0)), &item), S_OK);
  CComQIPtr<Interface> first(item.p);
  device = first;
  return device;
}

TEST_P(HardwareServerConformance, TheDetectorsAnswerWhatTheScanControllerAsks) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IPhotoDetector> detector = FirstDevice<IPhotoDetector>(hardware, &IHardware::get_pPhotoDetectors);
  ASSERT_TRUE(detector);
  // Seeded with -1, so that a value the detector never wrote can't pass the checks on bandwidth or
  // on the limits unnoticed.
  double minimum = -1, maximum = -1, bandwidth = -1, gain = -1, volts = -1;
  ASSERT_EQ(detector->dMinVoltage(&minimum), S_OK);
  ASSERT_EQ(detector->dMaxVoltage(&maximum), S_OK);
  EXPECT_LT(minimum, maximum);
  ASSERT_EQ(detector->dSpectralBandwidth(&bandwidth), S_OK);
  EXPECT_GT(bandwidth, 0);
  LONG channels = 0, type = 0, input = 0;
  ASSERT_EQ(detector->lOutputChannels(&channels), S_OK);
  EXPECT_GE(channels, 1);
  ASSERT_EQ(detector->lDetectorType(&type), S_OK);
  EXPECT_TRUE(type >= 1 && type <= 6) << type;
  ASSERT_EQ(detector->lInputChannelNo(&input), S_OK);
  EXPECT_GE(input, 1);
  ASSERT_EQ(detector->put_bOn(1), S_OK);
  // Halfway between the limits just read, so the voltage is valid whatever range the detector has.
  ASSERT_EQ(detector->put_dVoltage((minimum + maximum) / 2), S_OK);
  SHORT busy = -1;
  ASSERT_EQ(detector->bIsBusy(&busy), S_OK);
  EXPECT_TRUE(busy == 0 || busy == 1);
  // The two translations have to undo each other. The upper limit goes to a gain and back and may
  // differ by a millionth of itself: with a maximum of 1000 the result may be off by 0.001.
  ASSERT_EQ(detector->dTranslateVolatageToGain(maximum, &gain), S_OK);
  ASSERT_EQ(detector->dTranslateGainToVolatage(gain, &volts), S_OK);
  EXPECT_NEAR(volts, maximum, 1e-6 * maximum);
}

TEST_P(HardwareServerConformance, AmplifiersIntegratorsDacsAndScannersAnswerWhatTheScanControllerAsks) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);

  CComPtr<IAmplifier> amplifier = FirstDevice<IAmplifier>(hardware, &IHardware::get_pAmplifiers);
  ASSERT_TRUE(amplifier);
  double low = 0, high = 0, correction = 0;
  ASSERT_EQ(amplifier->dMinGain(&low), S_OK);
  ASSERT_EQ(amplifier->dMaxGain(&high), S_OK);
  // The gain limits may be equal, as for an amplifier with a fixed gain, while the offset limits
  // below must leave a real range.
  EXPECT_LE(low, high);
  ASSERT_EQ(amplifier->dMinOffset(&low), S_OK);
  ASSERT_EQ(amplifier->dMaxOffset(&high), S_OK);
  EXPECT_LT(low, high);
  SHORT written = -1;
  ASSERT_EQ(amplifier->WriteGainWithIncr(1, 2.0, 0.1, &written), S_OK);
  ASSERT_EQ(amplifier->WriteOffsetWithIncr(1, 0.0, 0.1, &written), S_OK);
  ASSERT_EQ(amplifier->put_dGainCorrectionT(1, 1.5), S_OK);
  ASSERT_EQ(amplifier->get_dGainCorrectionT(1, &correction), S_OK);
  // An exact comparison is fine because 1.5 has an exact binary form; the value has to come back
  // as it was put.
  EXPECT_EQ(correction, 1.5);
  ASSERT_EQ(amplifier->get_dGainCorrectionT(12, &correction), S_OK);
  // Index 12 is answered with S_OK and -1.0, so a client recognises a correction that isn't there
  // by the value and not by the result code.
  EXPECT_EQ(correction, -1.0);

  CComPtr<IIntegrator> integrator = FirstDevice<IIntegrator>(hardware, &IHardware::get_pIntegrators);
  ASSERT_TRUE(integrator);
  // Put before the calculations below, so that they are asked with a known integration time and
  // known mode bits rather than with what the boot left behind.
  ASSERT_EQ(integrator->put_dIntegrationTime(5e-6), S_OK);
  ASSERT_EQ(integrator->put_lModeBits(9), S_OK);
  double shortest = 0, longest = 0, percent = 0;
  ASSERT_EQ(integrator->dMinPixelTime(&shortest), S_OK);
  ASSERT_EQ(integrator->dMaxPixelTime(&longest), S_OK);
  EXPECT_LT(shortest, longest);
  ASSERT_EQ(integrator->dCalcObservationPerc(1e-5, &percent), S_OK);
  EXPECT_GT(percent, 50);
  ASSERT_EQ(integrator->dCalcGainCorrection(1e-5, 50, &correction), S_OK);
  // The call succeeds even so: the negative value is the sign that no usable correction exists,
  // and a client has to test for it before applying the result.
  EXPECT_LT(correction, 0);  // too little of the pixel observed

  CComPtr<IDAC> dac = FirstDevice<IDAC>(hardware, &IHardware::get_pDACs);
  ASSERT_TRUE(dac);
  LONG minimum = -1, maximum = -1, value = -1;
  ASSERT_EQ(dac->lMinValue(&minimum), S_OK);
  ASSERT_EQ(dac->lMaxValue(&maximum), S_OK);
  EXPECT_LT(minimum, maximum);
  // Asks for more than the converter can take: with a maximum of 4095 this would be 4195. The put
  // has to be accepted, and the value read back must not exceed the limit.
  ASSERT_EQ(dac->put_lValue(maximum + 100), S_OK);
  ASSERT_EQ(dac->get_lValue(&value), S_OK);
  EXPECT_LE(value, maximum);

  CComPtr<IScanner> scanner = FirstDevice<IScanner>(hardware, &IHardware::get_pScanner);
  ASSERT_TRUE(scanner);
  LONG fastest = 0, speed = 0;
  double angle = 0, frequency = 0, limit = 0;
  ASSERT_EQ(scanner->lReadMaxSpeed(&fastest), S_OK);
  EXPECT_GE(fastest, 1);
  ASSERT_EQ(scanner->dReadMaxAngle(&angle), S_OK);
  EXPECT_GT(angle, 0);
  // Speed to frequency and back has to give exactly the same step, so a client may store either of
  // the two. The fastest speed is used because it is known to be valid.
  ASSERT_EQ(scanner->dGetScannerFrequencyFromSpeed(fastest, &frequency), S_OK);
  ASSERT_EQ(scanner->lGetSpeedFromFrequency(frequency, &speed), S_OK);
  EXPECT_EQ(speed, fastest);
  ASSERT_EQ(scanner->dReadMaxFrequency(10.0, &limit), S_OK);
  EXPECT_GT(limit, 0);
}

TEST_P(HardwareServerConformance, EveryLaserAnswersItsNameLinesAndShutterAsTheScanControllerReadsThem) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> lasers;
  ASSERT_EQ(hardware->get_pLasers(&lasers), S_OK);
  ASSERT_TRUE(lasers);
  CComVariant count;
  ASSERT_EQ(CallMethod(lasers, Member<ILaser>("lCount"), &count), S_OK);
  ASSERT_EQ(count.ChangeType(VT_I4), S_OK);
  // At least one laser is demanded, since with none the loop below would check nothing and the
  // test would pass.
  ASSERT_GE(count.lVal, 1);
  for (LONG i = 0; i < count.lVal; ++i) {
    // Lasers and their lines are both counted from 0, so the last valid index is one less than the
    // count.
    CComVariant index(i), item;
    DISPPARAMS byIndex{&index, nullptr, 1, 0};
    ASSERT_EQ(lasers->Invoke(Member<ILaser>("pItem"), IID_NULL, 0, DISPATCH_METHOD, &byIndex, &item, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(item.vt, VT_DISPATCH);
    ASSERT_TRUE(item.pdispVal);
    CComVariant name, lines, shutter;
    ASSERT_EQ(CallMethod(item.pdispVal, Member<ILaser>("strName"), &name), S_OK);
    // Asserted and not just expected, because bstrVal is read next and is only meaningful in a
    // VT_BSTR variant.
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_FALSE(yrel::com::BstrToUtf8(name.bstrVal).empty());
    ASSERT_EQ(CallMethod(item.pdispVal, Member<ILaser>("lLineCount"), &lines), S_OK);
    ASSERT_EQ(lines.ChangeType(VT_I4), S_OK);
    EXPECT_GE(lines.lVal, 1);
    for (LONG line = 0; line < lines.lVal; ++line) {
      CComVariant which(line), nanometres;
      DISPPARAMS arg{&which, nullptr, 1, 0};
      ASSERT_EQ(item.pdispVal->Invoke(Member<ILaser>("lWavelength"), IID_NULL, 0, DISPATCH_METHOD, &arg, &nanometres,
                                      nullptr, nullptr),
                S_OK);
      ASSERT_EQ(nanometres.ChangeType(VT_I4), S_OK);
      // Whole nanometres, from the ultraviolet to the near infrared. The range also catches a
      // wavelength given in another unit: 488 nm written as 0.488 or as 4880 would fall outside.
      EXPECT_GE(nanometres.lVal, 300);
      EXPECT_LE(nanometres.lVal, 1100);
    }
    ASSERT_EQ(CallMethod(item.pdispVal, Member<ILaser>("strShutterName"), &shutter), S_OK);
    EXPECT_EQ(shutter.vt, VT_BSTR);
  }
  // The loop takes its DISPIDs from the interface table; these lines fix two of the numbers
  // themselves, so that a renumbered table is noticed.
  EXPECT_EQ(Member<ILaser>("lWavelength"), 20);
  EXPECT_EQ(Member<ILaser>("strShutterName"), 40);
}

// A dispatch-only member called by its name: arguments in call order.
template <class I>
CComVariant Invoke(IDispatch* object, const char* name, std::vector<CComVariant> args = {},
                   WORD flags = DISPATCH_METHOD) {
  // IDispatch wants the last argument first: {j, k} becomes rgvarg[0] = k and rgvarg[1] = j. The
  // elements are plain VARIANTs that share strings and objects with args, which stays the owner
  // and outlives the call, so nothing is freed twice.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  // A property put has to name its new value with DISPID_PROPERTYPUT, with cNamedArgs set to 1.
  // For the other flags there are no named arguments and both fields stay empty.
  DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr, UINT(reversed.size()),
                    flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
  CComVariant result;
  EXPECT_EQ(object->Invoke(Member<I>(name), IID_NULL, 0, flags, &params, &result, nullptr, nullptr), S_OK) << name;
  return result;
}

// Takes a copy, so the conversion leaves the caller's variant as it was. It lets the tests compare
// numbers without caring whether a member answers VT_I2, VT_I4 or VT_BOOL.
LONG AsLong(CComVariant value) {
  value.ChangeType(VT_I4);
  return value.lVal;
}

double AsDouble(CComVariant value) {
  value.ChangeType(VT_R8);
  return value.dblVal;
}

// A device of a collection by its position or name, through the collection's pItem.
CComPtr<IDispatch> ItemOf(IDispatch* collection, DISPID item, CComVariant key) {
  CComVariant found;
  DISPPARAMS params{&key, nullptr, 1, 0};
  collection->Invoke(item, IID_NULL, 0, DISPATCH_METHOD, &params, &found, nullptr, nullptr);
  CComPtr<IDispatch> device;
  // The assignment adds a reference, which keeps the device alive when found is cleared at the end
  // of the function.
  if (found.vt == VT_DISPATCH) device = found.pdispVal;
  return device;
}

// The first device of a collection.
CComPtr<IDispatch> FirstItem(IDispatch* collection, DISPID item) { return ItemOf(collection, item, CComVariant(LONG(0))); }

CComPtr<IDispatch> NamedItem(IDispatch* collection, DISPID item, const char* name) {
  return ItemOf(collection, item, CComVariant(name));
}

TEST_P(HardwareServerConformance, LaserLinesPinholesAndCollimatorsAnswerWhatTheScanControllerAsks) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> lines;
  ASSERT_EQ(hardware->get_pLaserLines(&lines), S_OK);
  ASSERT_TRUE(lines);
  const LONG count = AsLong(Invoke<ILaserLines>(lines, "lCount"));
  EXPECT_GE(count, 0);
  for (LONG i = 0; i < count; ++i) {
    LONG nm = 0;
    double attenuation = -1;
    SHORT on = -1;
    BSTR laser = nullptr;
    CComVariant outNm, outAttenuation, outOn, outLaser;
    // Output arguments are passed by reference: the variant holds the address of a local variable.
    // Copies made on the way into the argument list carry the same address, so the callee still
    // writes into nm, attenuation, on and laser.
    outNm.vt = VT_I4 | VT_BYREF, outNm.plVal = &nm;
    outAttenuation.vt = VT_R8 | VT_BYREF, outAttenuation.pdblVal = &attenuation;
    outOn.vt = VT_I2 | VT_BYREF, outOn.piVal = &on;
    outLaser.vt = VT_BSTR | VT_BYREF, outLaser.pbstrVal = &laser;
    const CComVariant found =
        Invoke<ILaserLines>(lines, "bLineInfo", {CComVariant(i), outNm, outAttenuation, outOn, outLaser});
    outNm.vt = outAttenuation.vt = outOn.vt = outLaser.vt = VT_EMPTY;  // nothing of the caller's is freed
    EXPECT_EQ(AsLong(found), 1);
    EXPECT_TRUE(nm >= 300 && nm <= 1100) << nm;
    EXPECT_FALSE(yrel::com::BstrToUtf8(laser).empty());
    // A BSTR handed out through an output parameter belongs to the caller, so each round of the
    // loop frees its own.
    SysFreeString(laser);
    const LONG type = AsLong(Invoke<ILaserLines>(lines, "lGetAttenuatorType", {CComVariant(nm)}));
    EXPECT_TRUE(type >= 0 && type <= 2) << type;
  }
  EXPECT_LE(AsLong(Invoke<ILaserLines>(lines, "lPossibleWavelengthMin")),
            AsLong(Invoke<ILaserLines>(lines, "lPossibleWavelengthMax")));
  const LONG busy = AsLong(Invoke<ILaserLines>(lines, "bIsBusy"));
  EXPECT_TRUE(busy == 0 || busy == 1);

  CComPtr<IDispatch> pinholes, collimators;
  ASSERT_EQ(hardware->get_pPinholes(&pinholes), S_OK);
  // A stand may have no pinhole at all, in which case the block is skipped. The collection itself
  // must still be there.
  if (CComPtr<IDispatch> pinhole = FirstItem(pinholes, Member<IPinhole>("pItem"))) {
    const double smallest = AsDouble(Invoke<IPinhole>(pinhole, "dMinDiameter"));
    const double largest = AsDouble(Invoke<IPinhole>(pinhole, "dMaxDiameter"));
    EXPECT_LE(smallest, largest);
    Invoke<IPinhole>(pinhole, "dDiameter", {CComVariant(largest)}, DISPATCH_PROPERTYPUT);
    // Either answer is right straight after a put: 1 while the pinhole still moves, 0 when it has
    // arrived already. The test doesn't wait for the end of the movement.
    const LONG moving = AsLong(Invoke<IPinhole>(pinhole, "bIsBusy"));
    EXPECT_TRUE(moving == 0 || moving == 1);
  }
  ASSERT_EQ(hardware->get_pCollimators(&collimators), S_OK);
  if (CComPtr<IDispatch> collimator = FirstItem(collimators, Member<ICollim>("pItem"))) {
    Invoke<ICollim>(collimator, "lValue", {CComVariant(LONG(1000))}, DISPATCH_PROPERTYPUT);
    const LONG moving = AsLong(Invoke<ICollim>(collimator, "bIsBusy"));
    EXPECT_TRUE(moving == 0 || moving == 1);
  }
  // Members that the test doesn't call are covered here at least by their numbers in the interface
  // tables.
  EXPECT_EQ(Member<ILaserLines>("bEnableAOM"), 49);
  EXPECT_EQ(Member<IPinhole>("bIsPinholeAdjusted"), 29);
  EXPECT_EQ(Member<ICollim>("bGoToDefaultPos"), 24);
}

TEST_P(HardwareServerConformance, TheFcsUnitAnswersWhatTheFcsDeviceReads) {
  Start(true);
  if (HasFatalFailure()) return;
  // Has to come before Hardware(), because the double answers with another document from here on.
  // On the server the call does nothing.
  server->AddFcsUnit();
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> sets, pinholes, collimators, lines, lasers;
  ASSERT_EQ(hardware->get_pFilterSets(&sets), S_OK);
  ASSERT_EQ(hardware->get_pPinholes(&pinholes), S_OK);
  ASSERT_EQ(hardware->get_pCollimators(&collimators), S_OK);
  ASSERT_EQ(hardware->get_pLaserLines(&lines), S_OK);
  ASSERT_EQ(hardware->get_pLasers(&lasers), S_OK);
  ASSERT_TRUE(sets && pinholes && collimators && lines && lasers);
  // Each wheel by name, its filters by position from 1.
  for (const char* name : {"FCS_EF1", "FCS_EF2", "FCS_MBS", "FCS_DBS"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(AsLong(Invoke<IFiltersets>(sets, "bExists", {CComVariant(name)})), 0);
    CComPtr<IDispatch> wheel = NamedItem(sets, Member<IFiltersets>("pItem"), name);
    ASSERT_TRUE(wheel);
    const LONG positions = AsLong(Invoke<IFiltersets>(wheel, "lCount"));
    EXPECT_GE(positions, 1);
    // Positions run from 1 up to and including lCount.
    for (LONG p = 1; p <= positions; ++p) {
      CComVariant filter = Invoke<IFiltersets>(wheel, "pFilterByPosition", {CComVariant(p)});
      ASSERT_EQ(filter.vt, VT_DISPATCH) << p;
      // A position without a filter answers a null object and is passed over. The variant still
      // has to be of type VT_DISPATCH, so an empty one is not accepted here.
      if (!filter.pdispVal) continue;
      CComVariant text = Invoke<IFilter>(filter.pdispVal, "strName");
      EXPECT_EQ(text.vt, VT_BSTR) << p;
    }
  }
  EXPECT_EQ(AsLong(Invoke<IFiltersets>(sets, "bExists", {CComVariant("FCS_NONE")})), 0);
  for (const char* name : {"FCS_PH1", "FCS_PH2"}) {
    SCOPED_TRACE(name);
    CComPtr<IDispatch> pinhole = NamedItem(pinholes, Member<IPinhole>("pItem"), name);
    ASSERT_TRUE(pinhole);
    EXPECT_LT(AsDouble(Invoke<IPinhole>(pinhole, "dMinDiameter")), AsDouble(Invoke<IPinhole>(pinhole, "dMaxDiameter")));
    // Puts the member names together from the axis: "X" gives lMinXPosition and lMaxXPosition. The
    // temporary string lives until the whole expectation has been evaluated, so the pointer from
    // c_str() stays valid during the call.
    for (const char* axis : {"X", "Y", "Z"})
      EXPECT_LT(AsLong(Invoke<IPinhole>(pinhole, (std::string("lMin") + axis + "Position").c_str())),
                AsLong(Invoke<IPinhole>(pinhole, (std::string("lMax") + axis + "Position").c_str())))
          << axis;
  }
  CComPtr<IDispatch> visible = NamedItem(collimators, Member<ICollim>("pItem"), "FCS_COLL_VIS");
  ASSERT_TRUE(visible);
  EXPECT_LT(AsLong(Invoke<ICollim>(visible, "lMinValue")), AsLong(Invoke<ICollim>(visible, "lMaxValue")));
  // This instrument has no such collimator, and asking for it gives null. Clients use this to find
  // out which collimators are fitted.
  EXPECT_FALSE(NamedItem(collimators, Member<ICollim>("pItem"), "FCS_COLL_IR"));
  // The lines for FCS, their further wavelengths and the lasers that emit them.
  const LONG count = AsLong(Invoke<ILaserLines>(lines, "lCount"));
  int forFcs = 0;
  // Follows the chain a client takes: line index to wavelength, to the line's further wavelengths,
  // to the laser that emits each one, and then to that laser by its name in the laser collection.
  for (LONG j = 0; j < count; ++j) {
    const LONG nm = AsLong(Invoke<ILaserLines>(lines, "lWavelengthFromIndex", {CComVariant(j)}));
    EXPECT_TRUE(nm >= 300 && nm <= 1100) << nm;
    if (!AsLong(Invoke<ILaserLines>(lines, "bIsForFCS", {CComVariant(nm)}))) continue;
    ++forFcs;
    const LONG further = AsLong(Invoke<ILaserLines>(lines, "lWavelengthsPerIndex", {CComVariant(j)}));
    EXPECT_GE(further, 1) << nm;
    // The second index counts from 0 within line j. At least one wavelength is demanded above, so
    // each line meant for FCS gets its laser checked.
    for (LONG k = 0; k < further; ++k) {
      const LONG w = AsLong(Invoke<ILaserLines>(lines, "lWavelengthFromIndexIndex", {CComVariant(j), CComVariant(k)}));
      CComVariant laser = Invoke<ILaserLines>(lines, "pFindLaser", {CComVariant(w)});
      ASSERT_EQ(laser.vt, VT_DISPATCH) << w;
      ASSERT_TRUE(laser.pdispVal) << w;
      CComVariant name = Invoke<ILaser>(laser.pdispVal, "strName");
      ASSERT_EQ(name.vt, VT_BSTR);
      const std::string laserName = yrel::com::BstrToUtf8(name.bstrVal);
      // The name read from the line's laser must be a valid key in the laser collection; the power
      // and the state are then read from the object found there.
      CComPtr<IDispatch> byName = NamedItem(lasers, Member<ILaser>("pItem"), laserName.c_str());
      ASSERT_TRUE(byName) << w;
      EXPECT_GT(AsDouble(Invoke<ILaser>(byName, "dMaximumPower")), 0.0) << w;
      // Called with the property-get flag, since this member and lState are read as properties,
      // while the other reads in this test go through as methods.
      const double percent = AsDouble(Invoke<ILaser>(byName, "dTotalPowerPerc", {}, DISPATCH_PROPERTYGET));
      EXPECT_TRUE(percent >= 0.0 && percent <= 100.0) << percent;
      const LONG state = AsLong(Invoke<ILaser>(byName, "lState", {}, DISPATCH_PROPERTYGET));
      EXPECT_TRUE(state >= 0 && state <= 4) << state;
    }
  }
  // Without a line for FCS the checks inside the loop would not have run at all, so that case has
  // to fail.
  EXPECT_GE(forFcs, 1);
}

// The lambda at the end turns the name field into the test's suffix, so results read .../Double
// and .../Server. The names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Implementations, HardwareServerConformance,
                         ::testing::Values(Implementation{"Double", [] { return std::make_unique<Double>(); }},
                                           Implementation{"Server", [] { return std::make_unique<Server>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
