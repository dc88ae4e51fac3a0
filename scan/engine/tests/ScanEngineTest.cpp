#include "scan/engine/ScanEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/base/ManualClock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/hardware/HardwareAccess.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

class Recorder : public CEventNotifier {
 public:
  void Notify(int event, int property, double value) override { notes.push_back({event, property, value}); }
  struct Note {
    int event, property;
    double value;
  };
  std::vector<Note> notes;
};

// An object without the image interfaces.
class NoImage : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

class ScanEngineTest : public ::testing::Test {
 protected:
  ScanEngineTest() : clock_(0) {
    CRegistryPath settings;
    settings.SetBasePath(CHardwareAccess::kSettingsPath);
    settings.WriteLong(nullptr, "Trace", 0);
    yrel::platform::UiAnswer no;
    no.result = IDNO;
    yrel::platform::SetUiScript({no, no, no, no});
    engine_.Notifier().SetParent(&clients_);
  }
  ~ScanEngineTest() override {
    engine_.Teardown();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  yrel::platform::ManualClock clock_;
  yrel::hardware::testing::FakeHardwareServer server_;
  Recorder clients_;
  CScanEngine engine_;
};

TEST_F(ScanEngineTest, InitializeBuildsEveryPartAndStartsTheEventThread) {
  EXPECT_EQ(engine_.Initialize(nullptr), E_INVALIDARG);
  ASSERT_EQ(engine_.Initialize(server_.Document()), S_OK);
  ASSERT_NE(engine_.GetSetup(), nullptr);
  EXPECT_NE(engine_.GetHardwareModel(), nullptr);
  EXPECT_NE(engine_.GetHardwareAccess(), nullptr);
  EXPECT_NE(engine_.GetErrorList(), nullptr);
  ASSERT_NE(engine_.GetLaserShutterControl(), nullptr);
  EXPECT_FALSE(engine_.GetLaserShutterControl()->Attach(&engine_.GetSetup()->RunningSet(),
                                                       engine_.GetHardwareAccess(), engine_.GetHardwareModel(),
                                                       engine_.GetLock()))
      << "attached to the running set already";
  ASSERT_NE(engine_.GetEventThread(), nullptr);
  EXPECT_TRUE(engine_.GetEventThread()->IsRunning());
  EXPECT_TRUE(clock_.WaitForTimedWaiters(1)) << "the event thread polls and waits";
  EXPECT_GT(engine_.GetHardwareModel()->GetNumberDetectors(), 0);
  ASSERT_EQ(engine_.Initialize(server_.Document()), S_OK) << "a second Initialize starts from nothing";
  EXPECT_TRUE(engine_.GetEventThread()->IsRunning());
  engine_.Teardown();
  EXPECT_EQ(engine_.GetSetup(), nullptr);
  EXPECT_EQ(engine_.GetEventThread(), nullptr);
  EXPECT_EQ(engine_.GetLaserShutterControl(), nullptr);
}

TEST_F(ScanEngineTest, ADocumentThatIsNoHardwareServerLeavesNothingBehind) {
  NoImage nothing;
  EXPECT_EQ(engine_.Initialize(&nothing), E_FAIL);
  EXPECT_EQ(engine_.GetSetup(), nullptr);
  EXPECT_EQ(engine_.GetHardwareAccess(), nullptr);
  EXPECT_EQ(engine_.GetEventThread(), nullptr);
  LONG state = 9;
  EXPECT_EQ(engine_.GetScanState(&state), S_OK);
  EXPECT_EQ(state, eScanStateReady);
  EXPECT_EQ(engine_.GetErrorMessage(nullptr, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(engine_.SendTriggerOut(0), E_FAIL);
  EXPECT_EQ(engine_.EnableTriggerInEvent(0, TRUE), E_FAIL);
}

TEST_F(ScanEngineTest, DestinationImagesAreBoundPerIndex) {
  CImageDataStore* store = new CImageDataStore;
  const int types[] = {1};
  ASSERT_EQ(store->Allocate(1, 1, 1, 8, 16, types, 0, nullptr), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  bridge->SetStore(store);
  IUnknown* image = nullptr;
  ASSERT_EQ(bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)), S_OK);
  NoImage nothing;
  EXPECT_EQ(engine_.SetDestinationImage(-1, 1, image), E_INVALIDARG);
  ASSERT_EQ(engine_.SetDestinationImage(1, 1, image), S_OK);
  EXPECT_EQ(engine_.GetDestinationCount(), 2);
  EXPECT_EQ(engine_.GetDestinationBinding(0), nullptr);
  ASSERT_NE(engine_.GetDestinationBinding(1), nullptr);
  EXPECT_EQ(engine_.GetDestinationBinding(1)->GetSamplesPerLine(), 16);
  EXPECT_EQ(engine_.SetDestinationImage(0, 1, &nothing), E_NOINTERFACE);
  CChannelMap* map = engine_.GetDestinationChannelMap(1);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(engine_.GetDestinationChannelMap(1), map) << "made once";
  EXPECT_TRUE(map->IsDefault());
  EXPECT_EQ(engine_.GetDestinationChannelMap(5), nullptr);
  ASSERT_EQ(engine_.SetDestinationImage(1, 1, nullptr), S_OK);
  EXPECT_EQ(engine_.GetDestinationBinding(1), nullptr) << "a null image empties the slot";
  image->Release();
  store->Release();
}

TEST_F(ScanEngineTest, ReportedEventsScanStateAndTriggers) {
  ASSERT_EQ(engine_.Initialize(server_.Document()), S_OK);
  CHardwareEventThread* events = engine_.GetEventThread();
  EXPECT_EQ(engine_.GetNumberEvents(nullptr), E_INVALIDARG);
  events->OnDspEvent(eYrelDspEventBleachStart, 12.5, 0, 0);
  LONG count = 0;
  ASSERT_EQ(engine_.GetNumberEvents(&count), S_OK);
  EXPECT_EQ(count, 1);
  tagYrelReportedEvent out[2] = {};
  EXPECT_EQ(engine_.RemoveEvents(out, 0), S_OK);
  EXPECT_EQ(engine_.RemoveEvents(nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(engine_.RemoveEvents(out, 2), E_INVALIDARG);
  ASSERT_EQ(engine_.RemoveEvents(out, 1), S_OK);
  EXPECT_EQ(out[0].Event, eReportedBleachStart);
  EXPECT_EQ(out[0].Time, 12.5);
  events->SetScanState(eScanStateScanning);
  LONG state = 0;
  ASSERT_EQ(engine_.GetScanState(&state), S_OK);
  EXPECT_EQ(state, eScanStateScanning);
  ASSERT_EQ(clients_.notes.size(), 1u) << "the state change climbs the notification chain";
  EXPECT_EQ(clients_.notes[0].event, 13);
  // An enabled pin is reported by the unit (a report on the entry of its
  // input) and its changes reach the clients; a disabled one neither.
  const auto configured = [&] {
    std::vector<std::string> found;
    const std::string head = "Dsp1.ConfigureEvent(";
    for (const std::string& call : server_.CallsNow())
      if (call.rfind(head, 0) == 0) found.push_back(call.substr(head.size(), call.size() - head.size() - 1));
    server_.ClearCalls();
    return found;
  };
  const auto triggered = [&] {
    clients_.notes.clear();
    events->OnDspEvent(eYrelDspEventTriggerIn2, 1.0, 0, 0);
    return clients_.notes.size() == 1 && clients_.notes[0].event == 14 && clients_.notes[0].property == 3;
  };
  EXPECT_EQ(engine_.EnableTriggerInEvent(4, TRUE), E_INVALIDARG);
  configured();
  EXPECT_FALSE(triggered());
  ASSERT_EQ(engine_.EnableTriggerInEvent(2, TRUE), S_OK);
  EXPECT_EQ(configured(), (std::vector<std::string>{"4,1,-1,0,0,0,0"})) << "pin 2 is input 3, event 4";
  EXPECT_TRUE(triggered());
  ASSERT_EQ(engine_.EnableTriggerInEvent(2, FALSE), S_OK);
  EXPECT_EQ(configured(), (std::vector<std::string>{"4,1,0,0,0,0,0"}));
  EXPECT_FALSE(triggered());
  server_.ClearCalls();
  EXPECT_EQ(engine_.SendTriggerOut(4), E_INVALIDARG);
  ASSERT_EQ(engine_.SendTriggerOut(1), S_OK);
  bool sent = false;
  for (const std::string& call : server_.CallsNow()) sent = sent || call.find("SetSoftwareEvent(32,2)") != std::string::npos;
  EXPECT_TRUE(sent) << "trigger output 1 is bit 2 with the trigger-out action";
}

TEST_F(ScanEngineTest, ATimeSeriesThatRefusesTheStoredPauseMakesTheStartUnexpected) {
  ASSERT_EQ(engine_.Initialize(server_.Document()), S_OK);
  yrel::hardware::testing::FakeDevice* dsp = server_.FindDevice("pDsps", "Dsp1");
  ASSERT_NE(dsp, nullptr);
  dsp->failures["SetScanPause"] = E_FAIL;
  engine_.GetSetup()->RunningSet().SetScanTimeSeries(1);
  ASSERT_EQ(engine_.TimeSeriesPause(TRUE), S_OK) << "stored while nothing runs";
  EXPECT_EQ(engine_.StartContinuousGrab(), E_UNEXPECTED);
  EXPECT_FALSE(engine_.IsScanning());
  EXPECT_NE(engine_.GetTimeSeries(), nullptr) << "what the start built stays until the next one";
}

TEST_F(ScanEngineTest, ErrorsOfTheWorkersReachTheClient) {
  ASSERT_EQ(engine_.Initialize(server_.Document()), S_OK);
  ASSERT_TRUE(engine_.GetErrorList()->AddWarning("Pinhole 1 is not adjusted."));
  LONG type = -1;
  BSTR text = nullptr;
  double time = 0;
  ASSERT_EQ(engine_.GetErrorMessage(&type, &text, &time), S_OK);
  EXPECT_EQ(type, eErrorTypeWarning);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "Pinhole 1 is not adjusted.");
  SysFreeString(text);
  EXPECT_EQ(engine_.GetErrorMessage(&type, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(engine_.RefreshHardwareModel(), S_OK);
}

}  // namespace
