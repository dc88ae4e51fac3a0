// A session booted on the simulated instrument with the real hardware server
// ("Ketra.Document") and the real scan controller ("Rastrion.YrelRastrion"):
// the scan job fills its window's store with the specimen's lines, and a
// continuous scan runs frame after frame until it is stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/ScanJob.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/views/analysis/MeanOfRoiTableView.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/analysis/MeasurementTablePainter.h"
#include "dataserver/views/analysis/ScanMeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "dataserver/toolbars/measure/ScanMeanOfRoiDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kSamples = 64;
constexpr int kLines = 8;

// The client's event handler: notes, for each scan end of "Dsp1" it
// hears, whether the controller was still scanning then.
class ScanEndListener : public IDispatch {
 public:
  explicit ScanEndListener(COleRecording* recording) : recording_(recording) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    // Arguments come last first: event, object, property, value.
    if (id == 2 && params->cArgs == 4 && params->rgvarg[3].lVal == 8 &&
        yrel::com::BstrToUtf8(params->rgvarg[2].bstrVal) == "Dsp1")
      ends_.push_back(recording_->IsScanning() != 0);
    return S_OK;
  }
  const std::vector<bool>& Ends() const { return ends_; }

 private:
  COleRecording* recording_;
  std::vector<bool> ends_;
};

class RealScanControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  }
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
    auto& board = yrel::instrument::SimulatedBoard::Instance();
    board.Reset();
    board.SetUnpaced(true);
    // The default instrument has an FCS unit: the data server asks for its display server.
    ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&corvistoCookie), S_OK);
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    ASSERT_EQ(darvo->Login(&ok), S_OK);
    ASSERT_EQ(darvo->BootHardware(-1, &ok), S_OK);
    const auto texts = Shown();
    ASSERT_EQ(ok, -1) << (texts.empty() ? std::string("no message") : texts.front());
    ASSERT_TRUE(root->IsScanHardwareReady());
    // The boot runs on the real clock (the FCS controller waits for its lasers); the scans on the test clock.
    clock = std::make_unique<yrel::platform::ManualClock>();
    recording = root->GetSessionRecording();
    ASSERT_NE(recording, nullptr);
    ASSERT_TRUE(recording->IsConnected());
    // One track of one detector channel, 8 bits into the first buffer.
    auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
    track->SetMultiplexOrder(1);
    track->SetAcquire(-1);
    auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
    detector->SetName("Ch1");
    detector->SetAcquire(-1);
    auto* data = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
    data->SetName("Ch1");
    data->SetAcquire(-1);
    data->SetMMFIndex(0);
    data->SetBitsPerSample(8);
    recording->SetScanMode("Plane");
    recording->SetSamplesPerLine(kSamples);
    recording->SetLinesPerPlane(kLines);
    recording->SetPlanesPerVolume(1);
    recording->SetTimeSeries(0);
    recording->SetStacksPerRecord(1);
    recording->SetZoomX(1.0);
    recording->SetZoomY(1.0);
    Shown();
  }
  void TearDown() override {
    clock.reset();  // the shutdown waits on the real clock
    if (darvo) {
      darvo->ShutDownHardware();
      darvo->Release();
    }
    Pump();
    if (app) app->ExitInstance();
    app.reset();
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    if (corvistoCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(corvistoCookie);
    CoFreeUnusedLibraries();
    // Left registered, the real scan controller would answer the tests after
    // this one that make sure there is none.
    yrel::com::testing::UnregisterServerLibrary(RASTRION_SERVER_PATH);
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }

  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CScanJob* CurrentJob() { return root->Operations() ? root->Operations()->GetCurrentScanJob() : nullptr; }
  // Moves the test clock in small steps, serving the main thread's queue,
  // until `done` holds; gives up after `lines` more lines of the unit or
  // when the steps run out.
  template <class Done>
  bool RunUntil(Done done, uint64_t lines = 200000, int steps = 20000) {
    auto& board = yrel::instrument::SimulatedBoard::Instance();
    const uint64_t limit = board.LinesProduced() + lines;
    for (int step = 0; step < steps; ++step) {
      Pump();
      if (done()) return true;
      if (board.LinesProduced() > limit) return false;
      clock->WaitForTimedWaiters(1, std::chrono::milliseconds(20));
      clock->Advance(2);
      std::this_thread::yield();
    }
    return false;
  }
  // What the controller has grabbed so far.
  uint64_t BytesGrabbed() {
    HardwareAddress address{};
    IOldRastrion* held = recording->GetHardwareInterface(address);
    CComPtr<IYrelRastrion> engine;
    if (!held || FAILED(held->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&engine)))) return 0;
    ULONG high = 0, low = 0;
    if (FAILED(engine->GetProgressBytesGrabbed(&high, &low))) return 0;
    return (uint64_t(high) << 32) | low;
  }
  // A scan started by `start` (a member of the session operations) while
  // the test clock moves on: the start waits on it for the track's devices
  // to be ready, and a stack's start for the focus to reach the first plane.
  template <class Start>
  CRecordingDocument* Started(Start start) {
    return yrel::session::testing::WhileTicking(clock.get(), start);
  }
  bool RunToEnd(CScanJob* job) {
    return RunUntil(
        [&] { return job->IsFinished() && !job->CWorkerThread::IsRunning() && root->PendingScanEndNotices() == 0; });
  }
  // Lines of the store's first plane with at least one photon, and the
  // number of distinct sample values over the plane.
  static void Survey(CImageDataStore* store, int& litLines, size_t& levels) {
    std::vector<BYTE> line(kSamples);
    std::vector<bool> seen(256, false);
    litLines = 0;
    for (int y = 0; y < kLines; ++y) {
      std::fill(line.begin(), line.end(), 0);
      store->ReadLine(0, 0, 0, y, kSamples, 1, line.data());
      if (std::any_of(line.begin(), line.end(), [](BYTE v) { return v != 0; })) ++litLines;
      for (BYTE v : line) seen[v] = true;
    }
    levels = size_t(std::count(seen.begin(), seen.end(), true));
  }

  std::unique_ptr<yrel::platform::ManualClock> clock;
  std::unique_ptr<CDarvoSessionApp> app;
  DWORD corvistoCookie = 0;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  COleRecording* recording = nullptr;
};

TEST_F(RealScanControllerTest, ClientsReachTheSessionsOwnScanControllerAndHardwareServerDocument) {
  CComPtr<IDispatch> old;
  ASSERT_EQ(darvo->Rastrion(&old), S_OK);
  ASSERT_TRUE(old) << "the scan controller's compatibility object";
  CComPtr<IOldRastrion> compatibility;
  EXPECT_EQ(old->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&compatibility)), S_OK);
  CComPtr<IDispatch> first, second;
  ASSERT_EQ(darvo->Ketra(&first), S_OK);
  ASSERT_EQ(darvo->Ketra(&second), S_OK);
  ASSERT_TRUE(first && second);
  CComPtr<IUnknown> a, b;
  first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  EXPECT_EQ(a.p, b.p) << "one hardware-server document: the one the session booted";
}

TEST_F(RealScanControllerTest, AFrameScanFillsTheWindowsStoreWithTheSpecimensLines) {
  CSessionOperations* operations = root->EnsureOperations();
  ASSERT_NE(operations, nullptr);
  CRecordingDocument* window = Started([&] { return operations->StartScan(nullptr, recording, FALSE); });
  const auto texts = Shown();
  ASSERT_NE(window, nullptr) << (texts.empty() ? std::string("no message") : texts.front());
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(operations->IsScanning());
  ASSERT_TRUE(RunToEnd(job));
  EXPECT_EQ(job->GetResult(), 1u) << "the frame ended by itself";
  EXPECT_FALSE(operations->IsScanning());
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
  CImageDataStore* store = window->PeekMainStore();
  ASSERT_NE(store, nullptr);
  const CImageGeometry g = store->GetGeometry();
  EXPECT_EQ(g.m_nChannels, 1u);
  EXPECT_EQ(long(g.m_nSamples), kSamples);
  EXPECT_EQ(long(g.m_nLines), kLines);
  int lit = 0;
  size_t levels = 0;
  Survey(store, lit, levels);
  EXPECT_EQ(lit, kLines) << "every line holds the specimen's photons";
  EXPECT_GT(levels, 2u) << "counts vary over the specimen";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RealScanControllerTest, AContinuousScanRunsFrameAfterFrameUntilItIsStopped) {
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = Started([&] { return operations->StartContinuousScan(nullptr, recording, FALSE); });
  const auto texts = Shown();
  ASSERT_NE(window, nullptr) << (texts.empty() ? std::string("no message") : texts.front());
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->IsContinuous());
  ASSERT_TRUE(RunUntil([&] { return BytesGrabbed() >= 3 * kSamples * kLines; })) << "frame after frame";
  EXPECT_TRUE(operations->IsScanning());
  EXPECT_FALSE(job->IsFinished()) << "a continuous scan does not end by itself";
  window->RequestStopFirstJob();
  ASSERT_TRUE(RunToEnd(job));
  EXPECT_EQ(job->GetResult(), 0u) << "stopped, not ended by itself";
  EXPECT_FALSE(operations->IsScanning());
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning()) << "the unit stopped scanning";
  int lit = 0;
  size_t levels = 0;
  Survey(window->PeekMainStore(), lit, levels);
  EXPECT_EQ(lit, kLines);
}

// A job that gave up waiting for its grab posts its notice while the
// controller still drains: the client hears of the end only once the
// controller has stopped, so that what it checks then finds the scan over.
TEST_F(RealScanControllerTest, AScanEndNoticeWaitsUntilTheControllerHasStopped) {
  ScanEndListener listener(recording);
  SHORT ok = 0;
  ASSERT_EQ(darvo->SetEventHandler(&listener, &ok), S_OK);
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = Started([&] { return operations->StartContinuousScan(nullptr, recording, FALSE); });
  ASSERT_NE(window, nullptr);
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(RunUntil([&] { return BytesGrabbed() >= 2 * kSamples * kLines; }));
  std::thread([&] { root->PostScanEndNotice(8); }).join();
  // A second of the test clock: many rounds of the held notices' timer.
  EXPECT_FALSE(RunUntil([&] { return root->PendingScanEndNotices() == 0; }, 1u << 30, 500));
  ASSERT_TRUE(recording->IsScanning()) << "the controller scans on";
  EXPECT_EQ(root->PendingScanEndNotices(), 1);
  SHORT scanning = 0;
  ASSERT_EQ(darvo->IsScanning(&scanning), S_OK);
  EXPECT_EQ(scanning, -1);
  EXPECT_TRUE(listener.Ends().empty()) << "no scan end heard while the controller scans";
  window->RequestStopFirstJob();
  ASSERT_TRUE(RunToEnd(job));
  EXPECT_EQ(listener.Ends(), (std::vector<bool>{false, false})) << "both notices, each after the controller stopped";
  darvo->ReleaseEventHandler();
}

// Mean-of-regions series on the real unit, of frames and of focus stacks,
// the live image of the whole frame kept for every plane and time point
// beside the table: each region's value at each time point is the mean of
// that time point's image (all its planes) under the region.
TEST_F(RealScanControllerTest, AMeanOfRegionsSeriesTablesTheMeansOfItsLiveImageUnderEachRegion) {
  constexpr int kFrameLines = 32, kFrames = 3;
  struct Case {
    const char* mode;
    int planes;
  } cases[] = {{"Plane", 1}, {"Stack", 3}};
  struct Region {
    int x0, y0, x1, y1;  // the mask: [x0, x1) x [y0, y1)
  } regions[] = {{4, 4, 12, 10}, {30, 16, 50, 28}, {60, 0, 64, 32}};
  for (const Region& r : regions) {
    const OverlayPoint corners[2] = {{r.x0, r.y0}, {r.x1, r.y1}};
    ASSERT_GE(recording->GetRoiOverlay()->AddElement(kOverlayRectangle, corners, 2), 0);
  }
  root->Options().SetMeanOfRoiLiveImage(TRUE);
  root->Options().SetMeanOfRoiWholeImage(1);
  root->Options().SetMeanOfRoiTimeSlices(1);
  CSessionOperations* operations = root->EnsureOperations();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A frame first, the window the regions' scan measures in.
    recording->SetScanMode("Plane");
    recording->SetLinesPerPlane(kFrameLines);
    recording->SetPlanesPerVolume(1);
    recording->SetTimeSeries(0);
    recording->SetStacksPerRecord(1);
    recording->SetUseROIs(0);
    CRecordingDocument* window = Started([&] { return operations->StartScan(nullptr, recording, FALSE); });
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunToEnd(CurrentJob()));
    recording->SetScanMode(c.mode);
    recording->SetPlanesPerVolume(c.planes);
    recording->SetUseROIs(-1);
    recording->SetTimeSeries(-1);
    recording->SetStacksPerRecord(kFrames);
    CRecordingDocument* started = Started([&] { return operations->StartScanMeanOfRois(window, recording); });
    ASSERT_EQ(started, window);
    CScanJob* job = CurrentJob();
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(RunToEnd(job));
    EXPECT_EQ(job->GetResult(), 1u) << "the series ended by itself";
    EXPECT_TRUE(Shown().empty());
    CImageDataStore* table = nullptr;
    ASSERT_TRUE(window->GetStore(2, &table, FALSE));
    ASSERT_NE(table, nullptr);
    CImageDataStore* live = window->PeekMainStore();
    const CImageGeometry t = table->GetGeometry(), g = live->GetGeometry();
    ASSERT_EQ(t.GetChannelDataType(0), kImageTypeFloat);
    ASSERT_EQ(long(t.m_nPlanes), 3L) << "a plane per region";
    ASSERT_EQ(long(t.m_nTimePoints), long(kFrames));
    ASSERT_EQ(long(g.m_nSamples), long(kSamples));
    ASSERT_EQ(long(g.m_nLines), long(kFrameLines));
    ASSERT_EQ(long(g.m_nPlanes), long(c.planes)) << "the time slices kept";
    ASSERT_EQ(long(g.m_nTimePoints), long(kFrames));
    std::vector<BYTE> row(kSamples);
    double least = 1e9, most = -1;
    for (int time = 0; time < kFrames; ++time)
      for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE("time point " + std::to_string(time) + ", region " + std::to_string(r));
        const Region& region = regions[r];
        double sum = 0;
        for (int z = 0; z < c.planes; ++z)
          for (int y = region.y0; y < region.y1; ++y) {
            ASSERT_TRUE(live->ReadLine(0, time, z, y, kSamples, kImageType8Bit, row.data()));
            for (int x = region.x0; x < region.x1; ++x) sum += row[size_t(x)];
          }
        const double mean = sum / ((region.x1 - region.x0) * (region.y1 - region.y0) * c.planes);
        float value = -1;
        ASSERT_TRUE(table->ReadLine(0, time, r, 0, 1, kImageTypeFloat, &value));
        EXPECT_NEAR(value, mean, 1e-3);
        least = std::min(least, mean);
        most = std::max(most, mean);
      }
    EXPECT_GT(most, 1.0) << "the regions hold the specimen's photons";
    EXPECT_GT(most, least) << "and differ";
    window->OnCloseDocument();
  }
}

// The regions' series in its window: the scan-mean-of-regions mode it
// opens in draws the tabled means; the mean-of-regions mode measures the
// kept live image under the window's regions, so its curves and its table
// hold, per region and time point, what the scan tabled.
TEST_F(RealScanControllerTest, AMeanOfRegionsSeriesShownInBothRegionModesCurvesTheTabledMeans) {
  constexpr int kFrameLines = 32, kFrames = 3, kRegions = 3;
  yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
  RegisterImageWindowViews();
  struct FactoryReset {
    ~FactoryReset() { CImageWindowPart::SetFactory(nullptr); }
  } factoryReset;
  const OverlayPoint corners[kRegions][2] = {{{4, 4}, {12, 10}}, {{30, 16}, {50, 28}}, {{60, 0}, {64, 32}}};
  for (const auto& c : corners) ASSERT_GE(recording->GetRoiOverlay()->AddElement(kOverlayRectangle, c, 2), 0);
  root->Options().SetMeanOfRoiLiveImage(TRUE);
  root->Options().SetMeanOfRoiWholeImage(1);
  root->Options().SetMeanOfRoiTimeSlices(1);
  CSessionOperations* operations = root->EnsureOperations();
  recording->SetLinesPerPlane(kFrameLines);
  CRecordingDocument* window = Started([&] { return operations->StartScan(nullptr, recording, FALSE); });
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  recording->SetUseROIs(-1);
  recording->SetTimeSeries(-1);
  recording->SetStacksPerRecord(kFrames);
  CRecordingDocument* started = Started([&] { return operations->StartScanMeanOfRois(window, recording); });
  ASSERT_EQ(started, window);
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(RunToEnd(job));
  ASSERT_EQ(job->GetResult(), 1u) << "the series ended by itself";
  EXPECT_TRUE(Shown().empty());
  CImageDataStore* table = nullptr;
  ASSERT_TRUE(window->GetStore(2, &table, FALSE) && table);
  ASSERT_EQ(long(table->GetGeometry().m_nPlanes), long(kRegions));
  ASSERT_EQ(long(table->GetGeometry().m_nTimePoints), long(kFrames));

  if (!window->ViewManager().GetFrameWindow()) ASSERT_TRUE(window->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  {
    // The scan opened the window in the scan-mean-of-regions mode, which
    // followed it to its last time point.
    ASSERT_EQ(window->ViewManager().GetMode(), kViewModeScanMeanOfRoi);
    auto* shown = dynamic_cast<CWindowModeView*>(window->ViewManager().GetCurrentView());
    auto* scanView = shown ? dynamic_cast<CScanMeanOfRoiView*>(shown->GetView()) : nullptr;
    ASSERT_NE(scanView, nullptr);
    ASSERT_NE(scanView->Bar(), nullptr);
    scanView->Bar()->m_diagram.PressButton(kCmdScanRoiAllInOne, TRUE);
    ::SendMessage(scanView->m_hWnd, WM_COMMAND, kCmdScanRoiAllInOne, 0);
    Pump();
    EXPECT_EQ(scanView->MeanData(), table);
    EXPECT_EQ(scanView->ReferenceImage(), window->PeekMainStore()) << "the live image beside the means";
    EXPECT_EQ(scanView->GetTimeCount(), kFrames);
    CScanMeanOfRoiDiagramView* pane = scanView->GetDiagramPane(0);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetDiagram(), nullptr);
    ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), kRegions);
    for (int r = 0; r < kRegions; ++r)
      for (int t = 0; t < kFrames; ++t) {
        float tabled = -1;
        ASSERT_TRUE(table->ReadLine(0, t, r, 0, 1, kImageTypeFloat, &tabled));
        EXPECT_FLOAT_EQ(pane->GetDiagram()->GetYSeries(r)->GetValue(t), tabled) << "region " << r << ", time " << t;
      }
  }
  ASSERT_TRUE(window->ViewManager().SwitchMode(kViewModeMeanOfRoi, FALSE, TRUE));
  auto* handle = dynamic_cast<CWindowModeView*>(window->ViewManager().GetCurrentView());
  CMeanOfRoiView* view = handle ? dynamic_cast<CMeanOfRoiView*>(handle->GetView()) : nullptr;
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetRegionCount(), kRegions) << "the regions the scan measured";
  // The measuring job's waits run on the test's clock: it is moved on too.
  ASSERT_TRUE(RunUntil([&] { return view->GetJob() && !view->GetJob()->IsRunning(); }))
      << "entering the mode measures: the measuring job " << (view->GetJob() ? "did not end" : "did not start");
  Pump();
  char* text = nullptr;
  CMeasurementTablePainter* painter = view->GetTablePane() ? view->GetTablePane()->GetPainter() : nullptr;
  ASSERT_TRUE(painter && painter->FormatAsText(&text));
  const std::string tableText = text;
  StrFree(&text);
  double least = 1e9, most = -1;
  std::vector<std::string> rows(kFrames);  // each time point's cells, region by region
  for (int r = 0; r < kRegions; ++r) {
    int count = 0;
    const auto curve = view->GetJob()->GetResultCurve(0, r, &count);
    ASSERT_TRUE(curve) << "region " << r;
    ASSERT_EQ(count, kFrames);
    for (int t = 0; t < kFrames; ++t) {
      float tabled = -1;
      ASSERT_TRUE(table->ReadLine(0, t, r, 0, 1, kImageTypeFloat, &tabled));
      EXPECT_NEAR(curve[size_t(t)], tabled, 1e-3) << "region " << r << ", time point " << t;
      char cell[32];
      std::snprintf(cell, sizeof cell, "\t%.1f", double(tabled));
      rows[size_t(t)] += cell;
      least = std::min(least, double(tabled));
      most = std::max(most, double(tabled));
    }
  }
  for (int t = 0; t < kFrames; ++t)
    EXPECT_NE(tableText.find(rows[size_t(t)] + "\r\n"), std::string::npos) << "time point " << t << ": " << tableText;
  EXPECT_GT(most, 1.0) << "the regions hold the specimen's photons";
  EXPECT_GT(most, least) << "and differ";
  window->OnCloseDocument();
}

}  // namespace
