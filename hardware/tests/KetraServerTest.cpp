// A client's view of the hardware server: it creates "Ketra.Document" by
// ProgID, boots the simulated instrument from the default configuration
// database and scans through the electronics unit's grab buffers.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/base/WinError.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace {

using yrel::instrument::SimulatedBoard;

// Records the events the document forwards (DISPID 2 of the event handler).
class EventRecorder : public CComObjectRootEx<CComMultiThreadModel>, public IDispatch {
 public:
  BEGIN_COM_MAP(EventRecorder)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY_IID(IID__IHardwareEvent, IDispatch)
  END_COM_MAP()
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != 2 || !params || params->cArgs != 4) return DISP_E_BADPARAMCOUNT;
    std::lock_guard<std::mutex> guard(lock);
    events.push_back({params->rgvarg[3].lVal, yrel::com::BstrToUtf8(params->rgvarg[2].bstrVal)});
    return S_OK;
  }
  std::vector<std::pair<long, std::string>> Events() {
    std::lock_guard<std::mutex> guard(lock);
    return events;
  }
  std::mutex lock;
  std::vector<std::pair<long, std::string>> events;
};

class KetraServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(yrel::instrument::WriteDefaultProgramFile(home + "/bin/YrelDsp.out"));
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(home + "/Database/KetraHardware.mdb",
                                                               yrel::instrument::kDefaultProgramFile));
  }
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    SimulatedBoard::Instance().Reset();
    ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
    CComObject<EventRecorder>* recorder = nullptr;
    ASSERT_EQ(CComObject<EventRecorder>::CreateInstance(&recorder), S_OK);
    events = recorder;
    VARIANT_BOOL set = VARIANT_FALSE;
    ASSERT_EQ(document->bOleSetEventHandler(events, &set), S_OK);
    EXPECT_EQ(set, VARIANT_TRUE);
  }
  void TearDown() override {
    if (document) {
      VARIANT_BOOL ok;
      document->bBootAll(0, &ok);
    }
    document.Release();
    events.Release();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  CComBSTR Database() const { return CComBSTR((yrel::testing::TestHome() + "/Database/KetraHardware.mdb").c_str()); }
  bool WaitForBoot() {
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 5000 && !complete; ++i) {
      document->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    return complete == VARIANT_TRUE;
  }
  CComPtr<IYrelDsp> Dsp1() {
    CComPtr<IDispatch> hardware;
    EXPECT_EQ(document->pHardwareObjects(&hardware), S_OK);
    CComQIPtr<IHardware> root(hardware.p);
    EXPECT_TRUE(root);
    CComPtr<IDispatch> collection;
    EXPECT_EQ(root->get_pDsps(&collection), S_OK);
    CComQIPtr<IYrelDsps> dsps(collection.p);
    EXPECT_TRUE(dsps);
    CComPtr<IYrelDsp> dsp;
    if (dsps) EXPECT_EQ(dsps->ItemFromName(CComBSTR(u"Dsp1"), &dsp), S_OK);
    return dsp;
  }

  CComPtr<IKetra> document;
  CComPtr<CComObject<EventRecorder>> events;
};

TEST_F(KetraServerTest, ThreadedBootReportsProgressAndScansTheSpecimen) {
  VARIANT_BOOL started = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &started), S_OK);
  ASSERT_EQ(started, VARIANT_TRUE);
  ASSERT_TRUE(WaitForBoot());
  LONG mode = 0;
  document->lBootMode(&mode);
  EXPECT_EQ(mode, 1);
  auto progress = events->Events();
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), (std::pair<long, std::string>{21, "Ketra Interfaces"}));
  // Every boot step is announced, built or not; the database has no cameras table.
  EXPECT_EQ(progress.size(), 32u);
  EXPECT_EQ(progress.back(), (std::pair<long, std::string>{21, "Microscope"}));
  double percent = -2;
  document->dGetBootPercent(nullptr, &percent);
  EXPECT_EQ(percent, 0.0);  // the counter is reset after a threaded boot
  EXPECT_TRUE(SimulatedBoard::Instance().ProgramRunning());

  CComPtr<IYrelDsp> dsp = Dsp1();
  ASSERT_TRUE(dsp);
  VARIANT_BOOL simulated = VARIANT_TRUE;
  dsp->IsSimulation(&simulated);
  EXPECT_EQ(simulated, VARIANT_FALSE);
  CComQIPtr<IYrelDspGrabBuffers> grab(dsp.p);
  ASSERT_TRUE(grab);
  ASSERT_EQ(dsp->SetTrackCount(1, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(dsp->SetMultiplexer(0, 0, -1, -1, -1), S_OK);
  ASSERT_EQ(dsp->SetScanFrequency(1000.0, 1.0), S_OK);
  ASSERT_EQ(dsp->SetScanField(4095, 2048, 128, 1, 0, 0, 1.0f, 4095, 2048, 16, 1, 0, 0, 1.0f, 0, 0, 1, 1, 1.0f, 1, 1, 0,
                              0, 0, 0, 0),
            S_OK);
  ASSERT_EQ(dsp->StartScan(SCANFLAG_CONTINUOUS), S_OK);
  long total = 0;
  for (int i = 0; i < 50 && total < 2 * 128 * 16; ++i) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    ASSERT_EQ(grab->WaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle), S_OK);
    total += bytes;
    ASSERT_EQ(grab->ReleaseGrabBuffer(handle), S_OK);
  }
  EXPECT_GE(total, 2 * 128 * 16);
  EXPECT_EQ(dsp->StopScan(), S_OK);
}

TEST_F(KetraServerTest, EachBootModeEndsWhereItShould) {
  struct Case {
    LONG mode;
    bool unitProgram;  // the board's program was loaded
    bool dsps;         // the electronics unit collection exists
  } cases[] = {{1, true, true}, {2, false, true}, {3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(0, &ok), S_OK);  // the previous unit stops first
    SimulatedBoard::Instance().Reset();
    ASSERT_EQ(document->bBootAllWithDatabase(c.mode, Database(), &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    ASSERT_TRUE(WaitForBoot());
    EXPECT_EQ(SimulatedBoard::Instance().ProgramRunning(), c.unitProgram);
    CComPtr<IDispatch> hardware;
    document->pHardwareObjects(&hardware);
    CComQIPtr<IHardware> root(hardware.p);
    CComPtr<IDispatch> collection;
    EXPECT_EQ(root->get_pDsps(&collection), c.dsps ? S_OK : E_NOINTERFACE);
    EXPECT_EQ(root->get_pRastrion(&collection), E_NOINTERFACE);
    CComPtr<IDispatch> system;
    EXPECT_EQ(root->get_pSystemInfo(&system), c.dsps ? S_OK : E_NOINTERFACE);
    if (c.dsps) {
      CComQIPtr<ISystemInfo> info(system.p);
      ASSERT_TRUE(info);
      BSTR text = nullptr;
      info->strSystemVersion(&text);
      EXPECT_EQ(yrel::com::BstrToUtf8(text), "YREL simulated confocal");
      SysFreeString(text);
      BSTR unit = yrel::com::BstrFromUtf8("DSP");
      info->strFirmwareVersion(unit, &text);
      SysFreeString(unit);
      BSTR expected = nullptr;
      Dsp1()->GetFirmwareVersion(&expected);
      EXPECT_EQ(yrel::com::BstrToUtf8(text), yrel::com::BstrToUtf8(expected));
      EXPECT_NE(yrel::com::BstrToUtf8(text), "Not implemented");
      SysFreeString(text);
      SysFreeString(expected);
      SHORT yes = -1;
      info->bIsUlvi(&yes);
      EXPECT_EQ(yes, 1);
      info->bIsFCS(&yes);
      EXPECT_EQ(yes, 0);
    }
    if (c.mode == 2) {
      CComPtr<IYrelDsp> dsp = Dsp1();
      VARIANT_BOOL simulated = VARIANT_FALSE;
      dsp->IsSimulation(&simulated);
      EXPECT_EQ(simulated, VARIANT_TRUE);
    }
  }
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  LONG mode = -1;
  document->lBootMode(&mode);
  EXPECT_EQ(mode, 0);
}

TEST_F(KetraServerTest, DirectoryServicesAnswerFromTheBootedInstrument) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  document->pHardwareObjects(&hardware);
  CComQIPtr<IHardware> root(hardware.p);
  ASSERT_TRUE(root);

  // The fixture is an Ulvi stand on the base port: flip mode 4 exchanges the axes.
  ASSERT_EQ(root->SetImageFlipMode(4), S_OK);
  LONG mode = -1;
  EXPECT_EQ(root->GetImageFlipMode(&mode), S_OK);
  EXPECT_EQ(mode, 4);
  BOOL exchange = -1, mirrorX = -1, mirrorY = -1;
  ASSERT_EQ(root->GetImageAxisState(&exchange, &mirrorX, &mirrorY), S_OK);
  EXPECT_EQ(exchange, 1);
  EXPECT_EQ(mirrorX, 0);
  EXPECT_EQ(mirrorY, 1);
  ASSERT_EQ(root->SetImageFlipMode(9), S_OK);
  EXPECT_EQ(root->GetImageAxisState(&exchange, &mirrorX, &mirrorY), E_FAIL);

  VARIANT_BOOL dummy = VARIANT_TRUE;
  EXPECT_EQ(root->bIsObjectDummy(CComBSTR(u"Dsp1"), &dummy), S_OK);
  EXPECT_EQ(dummy, VARIANT_FALSE);
  EXPECT_EQ(root->bIsObjectDummy(CComBSTR(u"Nobody"), &dummy), S_OK);
  EXPECT_EQ(dummy, VARIANT_FALSE);

  // "*" reads a table's only record; a table of several records is refused.
  CComVariant value;
  ASSERT_EQ(root->get_DBValue(CComBSTR(u"Ketra System"), CComBSTR(u"*"), CComBSTR(u"*"), CComBSTR(u"ID Stand"),
                              &value),
            S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(yrel::com::BstrToUtf8(value.bstrVal), "Ulvi");
  value.Clear();
  EXPECT_EQ(root->get_DBValue(CComBSTR(u"Ketra Interfaces"), CComBSTR(u"*"), CComBSTR(u"*"), CComBSTR(u"Kind"),
                              &value),
            E_INVALIDARG);
  EXPECT_EQ(root->get_DBValue(CComBSTR(u""), CComBSTR(u"*"), CComBSTR(u"*"), CComBSTR(u"Kind"), &value),
            E_INVALIDARG);
  // An empty text clears the field.
  const CComBSTR table(u"Ketra Interfaces"), column(u"ID Available"), key(u"Null"), field(u"Summary");
  CComVariant empty(u"");
  ASSERT_EQ(root->put_DBValue(table, column, key, field, empty), S_OK);
  ASSERT_EQ(root->get_DBValue(table, column, key, field, &value), S_OK);
  EXPECT_EQ(value.vt, VT_NULL);
  ASSERT_EQ(root->put_DBValue(table, column, key, field, CComVariant(u"Null device")), S_OK);
}

TEST_F(KetraServerTest, SynchronousBootFromTheRegistryPath) {
  // The registry of the test home names the default database.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Gorm Kvist Pelm GmbH\\Ketra\\Database", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string path = "C:\\Database\\KetraHardware.mdb";
  RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size()));
  RegCloseKey(key);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAll(1, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  VARIANT_BOOL complete = VARIANT_FALSE;
  document->bIsBootComplete(&complete);
  EXPECT_EQ(complete, VARIANT_TRUE);
  EXPECT_TRUE(Dsp1());
}

TEST_F(KetraServerTest, CancelledBootStopsAndReportsTheAbort) {
  // The unit's program never answers: its start-up queries wait, so the boot
  // is still running when it is cancelled.
  SimulatedBoard::Instance().InjectFault(yrel::instrument::BoardFault::Stall, 1000000);
  VARIANT_BOOL started = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, Database(), &started), S_OK);
  ASSERT_EQ(started, VARIANT_TRUE);
  ASSERT_EQ(document->BootCancel(), S_OK);
  // Shutting down waits for the cancelled boot thread.
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAll(0, &ok), S_OK);
  bool aborted = false;
  for (const auto& e : events->Events()) aborted |= e.first == 23;
  VARIANT_BOOL complete = VARIANT_TRUE;
  document->bIsBootComplete(&complete);
  EXPECT_EQ(complete, VARIANT_FALSE);
  EXPECT_TRUE(aborted);
}

TEST_F(KetraServerTest, TimerEventsReachAdvisedSinksAndTheDocument) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(document->bBootAllWithDatabase(2, Database(), &ok), S_OK);
  ASSERT_TRUE(WaitForBoot());
  CComPtr<IDispatch> hardware;
  ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
  CComQIPtr<IConnectionPointContainer> container(hardware.p);
  ASSERT_TRUE(container);
  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID__IHardwareEvent, &point), S_OK);
  CComObject<EventRecorder>* sink = nullptr;
  ASSERT_EQ(CComObject<EventRecorder>::CreateInstance(&sink), S_OK);
  CComPtr<IDispatch> keep(sink);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
  CComPtr<IYrelDsp> dsp = Dsp1();
  ASSERT_TRUE(dsp);
  ASSERT_EQ(dsp->SetTimer(14, 0.1), S_OK);
  auto fired = [](CComObject<EventRecorder>* r) {
    for (const auto& e : r->Events())
      if (e.first == 14 && e.second == "YrelDsp") return true;
    return false;
  };
  for (int i = 0; i < 2000 && !(fired(sink) && fired(events)); ++i) Sleep(2);
  EXPECT_TRUE(fired(sink));
  EXPECT_TRUE(fired(events));
  dsp->SetTimer(0, 1.0);
  point->Unadvise(cookie);
}

TEST_F(KetraServerTest, AMissingDatabaseFailsTheBoot) {
  VARIANT_BOOL ok = VARIANT_TRUE;
  ASSERT_EQ(document->bBootAllWithDatabase(1, CComBSTR(u"/nonexistent/KetraHardware.mdb"), &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_FALSE);
  LONG mode = -1;
  document->lBootMode(&mode);
  EXPECT_EQ(mode, 0);
}

}  // namespace
