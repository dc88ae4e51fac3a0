// Scans of a booted session against the scan controller double, under the
// test clock: the destination window's stores, what the double grabbed into
// them, progress, stopping, a stalled controller, the event list and the
// scan-end notice with its property event.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/ScanJob.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/tests/FakeHardwareSession.h"
#include "dataserver/operations/ImageScalingDialog.h"
#include "dataserver/views/modes/RecordingViewSelectHorizontalLine.h"
#include "dataserver/views/modes/RecordingViewSelectPoint.h"
#include "dataserver/views/modes/RecordingViewSelectRange.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/ImageWindowFrame.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Bstr.h"
#include "platform/dao/DatabaseScript.h"
#include "platform/com/ClassObjects.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "scan/testing/FakeScanGrab.h"
#include "scan/testing/FakeYrelRastrion.h"

namespace {

using yrel::scan::testing::FakeScanGrab;
using yrel::scan::testing::FakeYrelRastrion;

// The client's handler: each call's dispid, event, object name and thread.
class Handler : public IDispatch {
 public:
  // One recorded call to Invoke. The object and property fields are filled only for dispid 2; for
  // other dispids they stay empty and 0, so a test must look at dispid before it relies on them.
  struct Call {
    DISPID dispid;
    LONG event;
    std::string object;
    LONG property;
    DWORD thread;
  };
  // Hands back this object for whatever interface is asked and counts nothing. AddRef and Release
  // answer fixed numbers to match, because the handler is a member of the fixture: its lifetime is
  // the fixture's, and no client's Release may end it.
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Automation passes arguments in reverse order, so the last element of rgvarg is the first
  // argument, the event number. A call with dispid 2 also has its object name at index 2 and its
  // property at index 1, which means that it needs at least four arguments for the event to have a
  // place of its own. The thread id is noted here, in the call itself, so that tests can check
  // where the event was delivered.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    std::lock_guard<std::mutex> guard(lock);
    Call call{id, p->rgvarg[p->cArgs - 1].lVal, {}, 0, GetCurrentThreadId()};
    if (id == 2) {
      call.object = yrel::com::BstrToUtf8(p->rgvarg[2].bstrVal);
      call.property = p->rgvarg[1].lVal;
    }
    calls.push_back(call);
    return S_OK;
  }
  // Returns a copy made under the lock. Callers can walk through it while a later Invoke appends
  // to the original list.
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> guard(lock);
    return calls;
  }
  std::mutex lock;
  std::vector<Call> calls;
};

// The shape of one scan, as Shape() writes it into the session recording. A times value above 1
// also switches the time series on.
struct Geometry {
  const char* mode;
  long samples, lines, planes, times;
};

// Fixture for a booted session with one acquiring track. A test sets the scan's shape, starts the
// scan through the session operations or the client interface, and then moves the test clock
// itself. Without RunUntil or RunToEnd neither the job nor the grab gets any further in time, and
// queued notices stay undelivered.
class ScanJobTest : public FakeHardwareSessionTest {
 protected:
  void SetUp() override {
    FakeHardwareSessionTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so the failure has to be
    // looked for here before the session pointers are used.
    if (HasFatalFailure()) return;
    SHORT ok = 0;
    darvo->Login(&ok);
    darvo->SetEventHandler(&handler, &ok);
    ASSERT_TRUE(root->ConnectAndBoot(TRUE, CDarvoSessionRoot::kBootAndFinish, ""));
    // Fetched only after the boot. A test that boots again has to fetch both this pointer and the
    // session recording once more.
    rastrion = FakeYrelRastrion::Last();
    ASSERT_NE(rastrion, nullptr);
    recording = root->GetSessionRecording();
    ASSERT_NE(recording, nullptr);
    auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
    track->SetMultiplexOrder(1);
    track->SetAcquire(-1);
    auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
    detector->SetName("Ch1");
    detector->SetAcquire(-1);
    // Two acquiring data channels on the one track. The tests rely on this number: each scanned
    // store is expected to have two channels.
    for (const char* name : {"Ch1", "Ch2"}) {
      auto* data = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
      data->SetName(name);
      data->SetAcquire(-1);
    }
    // Drops the messages recorded while the session booted, so that Shown() in a test gives only
    // what the test itself caused.
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    // The grab is shut down before the base class takes the session apart, which also ends one
    // that a test left running or hanging. The pointer is null when the boot failed or when a test
    // has released the hardware.
    if (rastrion) rastrion->grab.Shutdown();
    FakeHardwareSessionTest::TearDown();
  }

  // Sets only the mode and the counts. Other settings of the recording, such as the noodle mode,
  // the use of regions or the sampling number, carry over from one table case to the next, so a
  // test that changes them has to set them again for each case.
  void Shape(const Geometry& g) {
    recording->SetScanMode(g.mode);
    recording->SetSamplesPerLine(g.samples);
    recording->SetLinesPerPlane(g.lines);
    recording->SetPlanesPerVolume(g.planes);
    recording->SetTimeSeries(g.times > 1 ? -1 : 0);
    recording->SetStacksPerRecord(g.times);
  }
  // Empties the main thread's message queue without blocking. The session's events reach the
  // client's handler on this thread, so a test sees none of the queued ones until it pumps.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // The threads that wait on the clock now: the job's and a grab that is not hung.
  size_t ClockedThreads() {
    // The number matters to RunUntil. A thread counted here that does not wait on the clock would
    // make each step run into its 50 ms timeout, and one left out could miss a clock step. A
    // stalled grab is therefore not counted.
    size_t threads = 0;
    // The qualified call asks the worker thread itself and bypasses any override. A job can be
    // finished while its thread still runs, and such a thread still counts.
    if (CScanJob* job = CurrentJob(); job && job->CWorkerThread::IsRunning()) ++threads;
    if (rastrion->grab.IsGrabbing() && !rastrion->grab.IsStalled()) ++threads;
    return threads;
  }
  // Moves the test clock in steps until `done` holds, serving the main
  // thread's queue; each step waits until the job and the grab wait for it.
  template <class Done>
  bool RunUntil(Done done, int limit = 100000) {
    // The order within a step matters. The queue is served first so that `done` sees delivered
    // notices, and the clock moves only after the threads have settled into their waits. Each step
    // advances the clock by 5, so the default limit allows 500,000 and a limit of 2000 allows
    // 10,000.
    for (int step = 0; step < limit; ++step) {
      Pump();
      if (done()) return true;
      if (const size_t threads = ClockedThreads())
        clock.WaitForTimedWaiters(threads, std::chrono::milliseconds(50));
      clock.Advance(5);
    }
    // The limit was reached with the condition still unmet. Callers wrap the call in ASSERT_TRUE,
    // which turns a scan that hangs into a failed test rather than an endless loop.
    return false;
  }
  // Waits for three separate things: the job is finished, its thread has left, and the main thread
  // has handled the scan-end notice. Checking the client's events after the first alone would be
  // too early. The job is read at every step, so it has to outlive the wait; a test that closes
  // the window meanwhile holds its own reference.
  bool RunToEnd(CScanJob* job) {
    return RunUntil([&] { return job->IsFinished() && !job->CWorkerThread::IsRunning() && root->PendingScanEndNotices() == 0; });
  }
  // Gives null as long as the session has no operations object, and also when no job is current,
  // for instance after a refused start.
  CScanJob* CurrentJob() { return root->Operations() ? root->Operations()->GetCurrentScanJob() : nullptr; }
  // A visible single scan into a new window whose controller still winds
  // down for 3 s after the last line (20 ms each); the window, and the job
  // in `job`.
  CRecordingDocument* StartWindingDownScan(CScanJob*& job) {
    // With 20 ms a line, a frame of 8 lines is in after about 160 ms, while the controller goes on
    // for another 3000 ms. That leaves a wide stretch of clock time in which the image is complete
    // but the scan has not ended.
    rastrion->grab.lineMs = 20;
    rastrion->grab.tailMs = 3000;
    CRecordingDocument* window = root->EnsureOperations()->StartScan(nullptr, recording, TRUE);
    job = CurrentJob();
    return window;
  }
  // Takes the recorded calls away from the platform, so a call returns the texts shown since the
  // call before it. Tests also use it with the result dropped, to clear what came earlier.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // Samples of the store that differ from the double's pattern.
  static int Mismatches(CImageDataStore* store, int times) {
    // Channels, planes, lines and samples come from the store's geometry, but the number of time
    // points is the caller's. The expected value is computed from all five coordinates, so a line
    // stored in the wrong plane or channel counts as wrong and not only a missing one. The cycle
    // is no part of the pattern: a repeated frame has to hold the same values.
    const CImageGeometry g = store->GetGeometry();
    int wrong = 0;
    std::vector<BYTE> line(g.m_nSamples);
    for (DWORD c = 0; c < g.m_nChannels; ++c)
      for (int t = 0; t < times; ++t)
        for (DWORD p = 0; p < g.m_nPlanes; ++p)
          for (DWORD l = 0; l < g.m_nLines; ++l) {
            store->ReadLine(int(c), t, int(p), int(l), int(g.m_nSamples), 1, line.data());
            for (DWORD s = 0; s < g.m_nSamples; ++s)
              if (line[s] != FakeScanGrab::PatternValue(int(c), t, int(p), int(l), int(s))) ++wrong;
          }
    return wrong;
  }
  // Picks the two events that one scan end sends: the stop event with dispid 1 and the property
  // event of object "Dsp1" with dispid 2. They stay in the order of delivery, so a single finished
  // scan gives exactly two entries, with the stop event first.
  std::vector<Handler::Call> EndCalls() {
    std::vector<Handler::Call> ends;
    for (const auto& call : handler.Calls())
      if ((call.dispid == 1 && call.event == eRootScanStopped) || (call.dispid == 2 && call.object == "Dsp1"))
        ends.push_back(call);
    return ends;
  }

  // A fixture member, so it is in place before SetUp boots the session and remains until after
  // TearDown.
  yrel::platform::ManualClock clock;
  FakeYrelRastrion* rastrion = nullptr;
  COleRecording* recording = nullptr;
  Handler handler;
};

TEST_F(ScanJobTest, EachScanFillsItsWindowWithWhatTheControllerGrabbed) {
  // `kind` and `displayMode` are what the store and its window should report after the scan.
  // `notice` is the event number of the property event: 10 after the automatic brightness scan, 8
  // after the others.
  struct Case {
    const char* name;
    Geometry geometry;
    bool autoBC;
    int kind;
    int displayMode;
    LONG notice;
  } cases[] = {
      {"frame", {"Plane", 16, 8, 1, 1}, false, kImageKindFrame, 2, 8},
      {"stack", {"Stack", 8, 4, 3, 1}, false, kImageKindFrame, 2, 8},
      {"frame series", {"Plane", 8, 4, 1, 3}, false, kImageKindFrameTimeSeries, 2, 8},
      {"z-scan", {"ZScan", 8, 1, 6, 1}, false, kImageKindZScan, 2, 8},
      {"line", {"Line", 32, 1, 1, 1}, false, kImageKindLineScan, 20, 8},
      {"auto brightness", {"Plane", 8, 8, 1, 1}, true, kImageKindFrame, 2, 10},
  };
  // Sets the user name that the window's recording is expected to carry once the scan has gone
  // into it.
  setenv("USERNAME", "Scanning User", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(c.geometry);
    // Forgets the events of the case before, so that EndCalls counts this scan's end alone.
    handler.calls.clear();
    CSessionOperations* operations = root->EnsureOperations();
    ASSERT_NE(operations, nullptr);
    // No document is passed, so each case scans into a new window and cannot find a store left by
    // the one before it.
    CRecordingDocument* window = c.autoBC ? operations->StartAutoBC(nullptr, recording, 1)
                                          : operations->StartScan(nullptr, recording, FALSE);
    ASSERT_NE(window, nullptr) << (Shown().empty() ? "" : Shown().front());
    CScanJob* job = CurrentJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(operations->IsScanning());
    ASSERT_TRUE(RunToEnd(job));
    // The result tells how the grab ended: 1 when it ran to its own end, 0 when it was stopped, as
    // the tests with a stop request check.
    EXPECT_EQ(job->GetResult(), 1u) << "the grab ended by itself";
    EXPECT_FALSE(operations->IsScanning());
    CImageDataStore* store = window->PeekMainStore();
    ASSERT_NE(store, nullptr);
    const CImageGeometry g = store->GetGeometry();
    EXPECT_EQ(g.m_nChannels, 2u);
    EXPECT_EQ(long(g.m_nSamples), recording->GetScanImageWidth());
    EXPECT_EQ(long(g.m_nLines), recording->GetScanImageHeight());
    EXPECT_EQ(long(g.m_nPlanes), recording->GetScanImagePlanes());
    EXPECT_EQ(long(g.m_nTimePoints), c.geometry.times);
    EXPECT_EQ(store->GetImageKind(), c.kind);
    EXPECT_EQ(window->GetViewMode(), c.displayMode);
    EXPECT_EQ(Mismatches(store, int(g.m_nTimePoints)), 0);
    // The recording gives its spacing in micrometres and the store its voxel size in metres, hence
    // the factor 1e-6.
    EXPECT_NEAR(store->GetVoxelSizeX(), recording->GetSampleSpacing() * 1e-6, 1e-15);
    COleRecording* own = nullptr;
    // The store hands out a counted reference, which the test gives back with Release once it has
    // read the counts.
    ASSERT_TRUE(store->GetRecording(&own));
    EXPECT_STREQ(own->GetUser(), "Scanning User") << "the window's recording names who scanned";
    // The order has to match the count kinds that GetImageCount takes, since the loop below uses
    // the index as the kind: samples, lines, planes, time points, channels.
    const long counts[] = {long(g.m_nSamples), long(g.m_nLines), long(g.m_nPlanes), long(g.m_nTimePoints),
                           long(g.m_nChannels)};
    for (int kind = 0; kind < COleRecording::kImageCountKinds; ++kind)
      EXPECT_EQ(own->GetImageCount(kind), counts[kind]) << "the window's recording holds its image counts";
    own->Release();
    const auto ends = EndCalls();
    ASSERT_EQ(ends.size(), 2u) << "one scan-end notice: the stop event and the property event";
    EXPECT_EQ(ends[0].dispid, 1);
    EXPECT_EQ(ends[1].event, c.notice);
    // The property value goes with the event number: 1 for the automatic brightness scan's event
    // 10, 0 for event 8.
    EXPECT_EQ(ends[1].property, c.notice == 10 ? 1 : 0);
    EXPECT_EQ(ends[1].thread, GetCurrentThreadId()) << "delivered on the main thread";
    EXPECT_EQ(root->PendingScanEndNotices(), 0);
    EXPECT_EQ(operations->GetLastScanDestination(), window);
  }
}

TEST_F(ScanJobTest, AStoppedContinuousScanEndsWithItsNoticeAndKeepsWhatWasGrabbed) {
  Shape({"Plane", 8, 4, 1, 1});
  SHORT ok = 0;
  CComPtr<IDispatch> object;
  ASSERT_EQ(darvo->StartContinuousScan(&object), S_OK);
  ASSERT_TRUE(object) << "the client gets the window's automation object";
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->IsContinuous());
  // Let it grab the frame three times over.
  ASSERT_TRUE(RunUntil([&] {
    LONG cycle = 0;
    rastrion->grab.Coordinates(nullptr, nullptr, nullptr, nullptr, &cycle);
    return cycle >= 3;
  }));
  darvo->IsScanning(&ok);
  EXPECT_EQ(ok, -1);
  CSafeString text;
  EXPECT_TRUE(job->GetText(text));
  // rfind with start position 0 tests only for a prefix, because a cycle or other progress may
  // follow the word.
  EXPECT_EQ(std::string(text).rfind("Scanning", 0), 0u) << static_cast<const char*>(text);
  job->GetDestination()->RequestStopFirstJob();
  ASSERT_TRUE(RunToEnd(job));
  EXPECT_EQ(job->GetResult(), 0u) << "stopped, not ended by itself";
  EXPECT_FALSE(rastrion->grab.IsGrabbing());
  // Three cycles were waited for, so each line has been written at least once. The stop may fall
  // in the middle of a later cycle, but that cycle writes the same pattern, so the whole frame
  // still has to match.
  EXPECT_EQ(Mismatches(job->GetDestination()->PeekMainStore(), 1), 0);
  darvo->IsScanning(&ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(EndCalls().size(), 2u);
}

TEST_F(ScanJobTest, AStartWhileTheRecordingScansKeepsTheRunningJobWhoseEndStillCutsTheTimeSeries) {
  Shape({"Plane", 8, 4, 1, 6});
  // Four lines of 50 ms make about 200 ms for a time point. With six points the scan is still well
  // inside its series when the test has seen point 2 begin.
  rastrion->grab.lineMs = 50;
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  CScanJob* job = CurrentJob();
  ASSERT_TRUE(RunUntil([&] {
    LONG time = 0;
    rastrion->grab.Coordinates(nullptr, nullptr, &time, nullptr, nullptr);
    return time >= 2;
  }));
  // The second start names the very window that is being scanned into. It has to come back
  // empty-handed and leave the running job as it was, because that job still has to shorten the
  // series when it ends.
  EXPECT_EQ(operations->StartScan(window, recording, TRUE), nullptr);
  EXPECT_EQ(CurrentJob(), job) << "the running job stays the current one";
  EXPECT_TRUE(Shown().empty()) << "refused without a message";
  window->RequestStopFirstJob();
  ASSERT_TRUE(RunToEnd(job));
  LONG y = 0, z = 0, time = 0;
  rastrion->grab.Coordinates(&y, &z, &time, nullptr, nullptr);
  EXPECT_LT(time, 5);
  // The point in progress stays once a line of it came; one never begun is dropped.
  EXPECT_EQ(long(window->PeekMainStore()->GetGeometry().m_nTimePoints), time + (y != 0 || z != 0 ? 1 : 0))
      << "the scan end cut the series to the time points it scanned";
}

TEST_F(ScanJobTest, TimePointsAfterAClockStepBackKeepTheLastGoodTimeAtTheScanEnd) {
  Shape({"Plane", 8, 4, 1, 5});
  rastrion->grab.lineMs = 20;
  CRecordingDocument* window = root->EnsureOperations()->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  CScanJob* job = CurrentJob();
  // Point 3 has to be in progress before the stamps are touched, because the stamps of points 0
  // and 2 are read next and must already exist.
  ASSERT_TRUE(RunUntil([&] {
    LONG time = 0;
    rastrion->grab.Coordinates(nullptr, nullptr, &time, nullptr, nullptr);
    return time >= 3;
  }));
  CRecordingTimeLine* times = window->PeekMainStore()->GetTimeLine();
  double first = 0, second = 0;
  ASSERT_TRUE(times->GetTimeStampRaw(0, &first));
  ASSERT_TRUE(times->GetTimeStampRaw(2, &second));
  ASSERT_GT(second, first);
  // Time point 1 was stamped by a clock set back by ten seconds.
  const double stepped = first - 10;
  // The stamp is falsified while the scan still runs, since it is the scan end that goes over the
  // stamps.
  ASSERT_EQ(times->SetStamps(1, 1, &stepped), 1);
  ASSERT_TRUE(RunToEnd(job));
  ASSERT_EQ(times->GetStampCount(), 5);
  // From the backward step on, each stamp takes the last good time, including those that were
  // themselves later than it. If point 0 has stamp 100, point 1 has 90 and point 2 has 100.4, all
  // five points read 100 afterwards.
  for (int t = 0; t < 5; ++t) {
    double stamp = -1;
    ASSERT_TRUE(times->GetTimeStampRaw(t, &stamp));
    EXPECT_EQ(stamp, first) << "time point " << t;
  }
}

TEST_F(ScanJobTest, AStalledControllerIsLeftAfterItsStopPollsAndTheNoticeStillComes) {
  Shape({"Plane", 8, 16, 1, 1});
  rastrion->grab.stallAtLine = 5;
  CRecordingDocument* window = root->EnsureOperations()->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  CScanJob* job = CurrentJob();
  // Stopped once it hangs: a stop that came before the hung line would end
  // the grab as usual.
  ASSERT_TRUE(RunUntil([&] { return rastrion->grab.IsStalled() != FALSE; }));
  window->RequestStopFirstJob();
  ASSERT_TRUE(RunToEnd(job));
  EXPECT_EQ(job->GetResult(), 0u);
  EXPECT_TRUE(rastrion->grab.IsGrabbing()) << "the controller still hangs";
  EXPECT_EQ(rastrion->old.CountCalls("Stop"), 1);
  std::vector<std::string> calls;
  {
    // The list is copied under its lock, so the search below works on a fixed state while the lock
    // is free again.
    std::lock_guard<std::mutex> guard(rastrion->old.callLock);
    calls = rastrion->old.calls;
  }
  const auto stop = std::find(calls.begin(), calls.end(), "Stop");
  // Counting begins at the "Stop" entry, so the polls made while the scan still ran do not matter.
  // The number is exact: a change of the job's patience after a stop changes it here.
  EXPECT_EQ(std::count(stop, calls.end(), "IsGrabbing"), 30) << "thirty polls after the stop, then left";
  EXPECT_EQ(EndCalls().size(), 2u);
  EXPECT_EQ(root->PendingScanEndNotices(), 0);
}

TEST_F(ScanJobTest, TenThousandEventsAreTakenInNewRangesOnly) {
  Shape({"Plane", 8, 64, 1, 1});
  // The events are there before the scan begins, so the first question to the controller already
  // meets the full list.
  rastrion->grab.AddEvents(10000);
  CRecordingDocument* window = root->EnsureOperations()->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  LONG next = 0;
  int ranges = 0;
  std::vector<std::string> calls;
  {
    std::lock_guard<std::mutex> guard(rastrion->old.callLock);
    calls = rastrion->old.calls;
  }
  // Reads the ranges back from the recorded call texts and skips calls of other kinds. The bounds
  // are inclusive: after GetEvents(0,9999) the next range has to begin at 10000. A gap would lose
  // events, and an overlap would take some twice.
  for (const std::string& call : calls) {
    long first = -1, last = -1;
    if (std::sscanf(call.c_str(), "GetEvents(%ld,%ld)", &first, &last) != 2) continue;
    EXPECT_EQ(first, next) << "each range starts where the last ended";
    EXPECT_GE(last, first);
    next = last + 1;
    ++ranges;
  }
  EXPECT_EQ(next, rastrion->grab.EventCount()) << "every event taken";
  // At least one range has to cover 10000 events in one go, so a long list is not fetched in small
  // pieces. The counts are compared with "at least" because the list may hold more than the ones
  // added here.
  EXPECT_GE(rastrion->grab.LargestEventRange(), 10000);
  EXPECT_GE(ranges, 1);
  EXPECT_GE(window->PeekMainStore()->GetTimeLine()->GetEventCount(), 10000);
}

TEST_F(ScanJobTest, AVisibleScanReusesTheCurrentWindowAndAnInvisibleOneMakesANewOne) {
  Shape({"Plane", 8, 4, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* first = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  EXPECT_EQ(root->GetCurrentDocument(), first);
  // The window to reuse is offered by the caller. The visible scan takes it, while the invisible
  // scan below is offered the same window and has to leave it alone.
  CRecordingDocument* again = operations->StartScan(root->GetCurrentDocument(), recording, TRUE);
  EXPECT_EQ(again, first) << "the current window is reused";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  CRecordingDocument* hidden = operations->StartScan(root->GetCurrentDocument(), recording, FALSE);
  ASSERT_NE(hidden, nullptr);
  EXPECT_NE(hidden, first) << "an invisible scan never reuses a window";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  hidden->OnCloseDocument();
  // The session must not keep pointing at the closed document. The marker call after it depends on
  // this: with no destination there is nothing to add a marker to, and it answers 0.
  EXPECT_EQ(operations->GetLastScanDestination(), nullptr) << "a closed destination is no destination";
  EXPECT_EQ(operations->SetMarker(recording, 1), 0) << "no marker without a scan";
  EXPECT_TRUE(Shown().empty());
}

// A scan into the window of a saved image the user changed and let go
// makes a new recording there: it belongs to no record of the database, so
// its save asks for a name instead of writing over the saved file.
TEST_F(ScanJobTest, AScanIntoTheWindowOfASavedImageMakesARecordingOfNoRecord) {
  Shape({"Plane", 8, 4, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test runs that happen side by side out of each other's
  // database.
  const fs::path folder = fs::temp_directory_path() / ("scanjob_saved_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string database = (folder / "Images.mdb").string();
  yrel::dao::CreateDatabaseFromScript(database, RecordingDatabaseScript());
  COleRecording* own = nullptr;
  // Ties the window's recording to a real database record first. The id above 0 and the non-empty
  // path are the starting state; without them the checks after the second scan would hold for any
  // recording.
  ASSERT_TRUE(window->PeekMainStore()->GetRecording(&own));
  ASSERT_TRUE(own->SetSampleDataPath(database.c_str(), (folder / "stack.kqv").string().c_str()));
  ASSERT_TRUE(own->SaveToDatabase(database.c_str()));
  ASSERT_GT(own->m_recordingId, 0);
  ASSERT_FALSE(own->GetDatabasePath().IsEmpty());
  own->Release();
  window->SetModifiedFlag(TRUE);  // changed since it was saved

  EXPECT_EQ(operations->StartScan(window, recording, TRUE), window) << "the changed image's window is reused";
  // Looked at while the second scan still runs: the path, the sample data and the record id have
  // to be gone from the start on, not only once the scan has ended.
  ASSERT_TRUE(window->PeekMainStore()->GetRecording(&own));
  EXPECT_TRUE(own->GetDatabasePath().IsEmpty());
  EXPECT_TRUE(own->GetSampleData().IsEmpty());
  EXPECT_EQ(own->m_recordingId, 0);
  own->Release();
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  window->SetModifiedFlag(FALSE);
  window->OnCloseDocument();
  fs::remove_all(folder);
}

TEST_F(ScanJobTest, AWindowIsMarkedScannedOnceAScanStartsInItAndAMadeUpOneIsNot) {
  Shape({"Plane", 8, 4, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* madeUp = operations->MakeNewImageDocument(8, 4, 1, 1, 1, 1, 0, FALSE);
  ASSERT_NE(madeUp, nullptr);
  // A window made by hand with a given geometry holds an image but was not scanned. The flag is
  // set by starting a scan, as the loop below checks right after each start and before the scan
  // has ended.
  EXPECT_FALSE(madeUp->GetScanned());
  for (const BOOL visible : {TRUE, FALSE}) {
    CRecordingDocument* scanned = operations->StartScan(nullptr, recording, visible);
    ASSERT_NE(scanned, nullptr) << visible;
    EXPECT_TRUE(scanned->GetScanned()) << visible;
    ASSERT_TRUE(RunToEnd(CurrentJob()));
  }
  madeUp->OnCloseDocument();
}

TEST_F(ScanJobTest, AScanStartIsRefusedWithTheReasonWhenItCannotRun) {
  Shape({"Plane", 8, 4, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  // Without a data channel.
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(0));
  // Switching off the only track leaves the recording with nothing to acquire, so the start is
  // refused before the controller is involved. The track is switched on again for the next
  // refusal.
  track->SetAcquire(0);
  EXPECT_EQ(operations->StartScan(nullptr, recording, TRUE), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"No detection channel enabled !"});
  track->SetAcquire(-1);
  // A controller that refuses the start.
  rastrion->old.startAnswer = 0;
  EXPECT_EQ(operations->StartScan(nullptr, recording, TRUE), nullptr);
  EXPECT_EQ(CurrentJob(), nullptr) << "a failed start leaves no job";
  // The window made for the refused scan must not remain as the last destination either. The
  // refusal also shows no message: the last check of this test takes all messages since the first
  // refusal and expects only the one about the hardware.
  EXPECT_EQ(operations->GetLastScanDestination(), nullptr);
  EXPECT_FALSE(operations->IsScanning());
  rastrion->old.startAnswer = -1;
  // Without the hardware.
  rastrion->grab.Shutdown();
  root->ReleaseHardware();
  // TearDown tests this pointer before it shuts the grab down, so it has to be cleared once the
  // controller has gone.
  rastrion = nullptr;  // released with the hardware
  EXPECT_EQ(operations->StartScan(nullptr, recording, TRUE), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"No connection to hardware !"});
}

TEST_F(ScanJobTest, NewImageWindowsAreCheckedAndSizesMemoryCannotHoldAreRefused) {
  // The rows lie at the edges of the allowed ranges: 64 channels pass, 65 and 0 do not; 8193
  // planes, 100001 time points and 32769 samples are each one too many. The third row sits at the
  // limits and passes those checks, but comes to about 5.6e19 samples, more than 64 bits can
  // count. Its size must be found too large and must not wrap round to a small one.
  struct Case {
    LONG x, y, z, t, channels, type;
    bool made;
    const char* message;
  } cases[] = {
      {16, 8, 2, 3, 2, 1, true, nullptr},
      {64, 1, 1, 1, 64, 2, true, nullptr},
      {32768, 32768, 8192, 100000, 64, 2, false,
       "Virtual address space exceeded!\nRecommendation: use \"Scan to Disk\" mode:\n\"Options - Settings - "
       "Temporary Files - Use Disk\""},
      {16, 8, 1, 1, 65, 1, false, "Invalid number of detection channels."},
      {16, 8, 1, 1, 0, 1, false, "Invalid number of detection channels."},
      {16, 8, 8193, 1, 1, 1, false, "Invalid Parameter for new image window."},
      {16, 8, 1, 100001, 1, 1, false, "Invalid Parameter for new image window."},
      {32769, 8, 1, 1, 1, 1, false, "Invalid Parameter for new image window."},
      {16, 8, 1, 1, 1, 99, false, "Invalid Parameter for new image window."},
  };
  CSessionOperations* operations = root->EnsureOperations();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y) + "x" + std::to_string(c.z) + "x" +
                 std::to_string(c.t) + " channels " + std::to_string(c.channels));
    CRecordingDocument* document = operations->MakeNewImageDocument(c.x, c.y, c.z, c.t, c.channels, c.type, 2, TRUE);
    const auto shown = Shown();
    EXPECT_EQ(document != nullptr, c.made);
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.message);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    if (!document) continue;
    const CImageGeometry g = document->PeekMainStore()->GetGeometry();
    EXPECT_EQ(LONG(g.m_nSamples), c.x);
    EXPECT_EQ(LONG(g.m_nLines), c.y);
    EXPECT_EQ(LONG(g.m_nPlanes), c.z);
    EXPECT_EQ(LONG(g.m_nTimePoints), c.t);
    EXPECT_EQ(LONG(g.m_nChannels), c.channels);
    // Looks at the last channel's type, so a type given only to the first channel would be noticed
    // in the rows with several channels.
    EXPECT_EQ(g.GetChannelDataType(c.channels - 1), c.type);
    EXPECT_EQ(document->GetViewMode(), kViewModeXY) << "shown as the single image";
    document->OnCloseDocument();
  }
  CRecordingDocument* line = operations->MakeNewLinescanImageDocument(32, 4, 2, 1, 1, TRUE);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PeekMainStore()->GetGeometry().m_nLines, 1u);
  EXPECT_TRUE(line->IsLineScan());
  EXPECT_EQ(line->GetViewMode(), kViewModeLinescan);
}

}  // namespace

namespace {

TEST_F(ScanJobTest, ClosingTheWindowOfARunningScanStopsItsJobWhichStillEndsWithItsNotice) {
  Shape({"Plane", 8, 4, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = operations->StartContinuousScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  CScanJob* job = CurrentJob();
  // Closing the window gives up its hold on the job, and the test reads the job afterwards. The
  // reference is released at the very end.
  job->AddRef();  // to look at it after the window has gone
  ASSERT_TRUE(RunUntil([&] {
    LONG line = 0;
    rastrion->grab.Coordinates(&line, nullptr, nullptr, nullptr, nullptr);
    return line >= 2;
  }));
  window->OnCloseDocument();
  // Checked without pumping or moving the clock, so closing has to stop the job before it returns.
  // The two events of the scan end are delivered only later, in RunToEnd, when the document has
  // already gone.
  EXPECT_TRUE(job->IsFinished()) << "the closing window stopped the job";
  ASSERT_TRUE(RunToEnd(job));
  EXPECT_FALSE(rastrion->grab.IsGrabbing());
  EXPECT_EQ(operations->GetLastScanDestination(), nullptr);
  EXPECT_EQ(EndCalls().size(), 2u) << "the notice and its property event still come";
  EXPECT_TRUE(Shown().empty());
  job->Release();
}

TEST_F(ScanJobTest, AClientScansThroughTheAutomationInterfaceAndSeesTheEnd) {
  Shape({"Plane", 16, 4, 1, 1});
  CComPtr<IDispatch> window;
  ASSERT_EQ(darvo->StartScan(&window), S_OK);
  ASSERT_TRUE(window);
  SHORT scanning = 0;
  darvo->IsScanning(&scanning);
  EXPECT_EQ(scanning, -1);
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  // Waits the way a client would, by asking only IsScanning. Both end events are expected right
  // after this loop, so the session may not answer 0 before it has delivered them.
  ASSERT_TRUE(RunUntil([&] {
    darvo->IsScanning(&scanning);
    return scanning == 0;
  }));
  CComPtr<IDispatch> last;
  darvo->GetLastScanDestination(&last);
  EXPECT_EQ(static_cast<IDispatch*>(last), static_cast<IDispatch*>(window)) << "the destination is the window the client was given";
  EXPECT_EQ(Mismatches(job->GetDestination()->PeekMainStore(), 1), 0);
  EXPECT_EQ(EndCalls().size(), 2u);
}

TEST_F(ScanJobTest, TheControllersPropertyEventsUpdateTheSessionRecording) {
  // Ties a controller event to the question it has to cause: event 10 makes the session read the
  // recording block again, event 12 the track.
  struct Case {
    LONG event;
    const char* call;  // what the session recording asks of the controller
  } cases[] = {{10, "RecordingGet"}, {12, "TrackGet"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    const int before = rastrion->old.CountCalls(c.call);
    // Fired from a thread of its own, as a controller would, and joined at once. The count checked
    // next is therefore taken after the event has surely been sent, and an unchanged number means
    // that it waits in the main thread's queue.
    std::thread([&] { rastrion->FirePropertyEvent(c.event, u"Rastrion", 0); }).join();
    EXPECT_EQ(rastrion->old.CountCalls(c.call), before) << "nothing before the main thread takes the event";
    Pump();
    EXPECT_GT(rastrion->old.CountCalls(c.call), before);
    const auto calls = handler.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().event, c.event);
    EXPECT_EQ(calls.back().thread, GetCurrentThreadId());
  }
}

}  // namespace

namespace {

TEST_F(ScanJobTest, ALineSelectionScansItsOverviewAndALineScanKeepsTheFrameBesideIt) {
  // A line selection needs a frame to draw the line in. The shape has only one line, so the
  // overview takes its size from this setting: 16 gives 16 x 16 samples.
  recording->SetLineScanXyDisplaySize(16);
  Shape({"LineSelect", 16, 1, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* selection = operations->StartScan(nullptr, recording, FALSE);
  ASSERT_NE(selection, nullptr) << (Shown().empty() ? "" : Shown().front());
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  CImageDataStore* overview = nullptr;
  // Store 2 of a window is the overview beside the main store. After a selection scan it holds the
  // scanned frame, while the main store is already of the line scan kind.
  ASSERT_TRUE(selection->GetStore(2, &overview, FALSE));
  const CImageGeometry g = overview->GetGeometry();
  EXPECT_EQ(g.m_nSamples, 16u);
  EXPECT_EQ(g.m_nLines, 16u);
  EXPECT_EQ(g.m_nChannels, 2u);
  EXPECT_EQ(overview->GetImageKind(), kImageKindFrame);
  EXPECT_EQ(Mismatches(overview, 1), 0) << "the selection scan went into the overview";
  EXPECT_EQ(selection->PeekMainStore()->GetImageKind(), kImageKindLineScan);
  EXPECT_EQ(selection->GetViewMode(), 20);

  Shape({"Plane", 8, 8, 1, 1});
  CRecordingDocument* window = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  CImageDataStore* frame = window->PeekMainStore();
  Shape({"Line", 8, 1, 1, 1});
  ASSERT_EQ(operations->StartScan(window, recording, TRUE), window);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  CImageDataStore* second = nullptr;
  ASSERT_TRUE(window->GetStore(2, &second, FALSE));
  // Compares the pointers: the frame's store itself moved to the second place and was not copied,
  // and the line scan got a new main store. The old samples can therefore still be checked against
  // the pattern.
  EXPECT_EQ(second, frame) << "the frame of the line's spacing became the overview";
  EXPECT_EQ(Mismatches(second, 1), 0) << "and kept what was scanned into it";
  EXPECT_NE(window->PeekMainStore(), frame);
  EXPECT_EQ(window->PeekMainStore()->GetImageKind(), kImageKindLineScan);
  EXPECT_EQ(Mismatches(window->PeekMainStore(), 1), 0);
}

TEST_F(ScanJobTest, BleachAndShiftCorrectionReachTheControllerWithTheirTrackAndItsAnswer) {
  struct Case {
    const char* call;
    // A pointer to the interface method lets both corrections go through the same checks. They
    // have the same signature: a track number in and an automation boolean out, where true is -1.
    HRESULT (IDarvo::*member)(LONG, SHORT*);
  } cases[] = {{"Bleach", &IDarvo::Bleach}, {"AutoDdsCorrection", &IDarvo::AutoDdsShiftCorrection}};
  Shape({"Plane", 8, 8, 1, 1});
  SHORT refused = -1;
  // A refusal is no failed call. The method returns S_OK and reports 0 through its out parameter,
  // and the controller is not asked at all as long as no region is drawn.
  ASSERT_EQ(darvo->Bleach(2, &refused), S_OK);
  EXPECT_EQ(refused, 0) << "no bleach region";
  EXPECT_EQ(rastrion->old.CountCalls("Bleach"), 0);
  EXPECT_FALSE(Shown().empty());
  const OverlayPoint corners[2] = {{1, 1}, {6, 6}};
  ASSERT_GE(recording->GetBleachOverlay()->AddElement(kOverlayRectangle, corners, 2), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The controller's answer has to come through to the client both ways. A refusal still counts
    // as one call, so the number of calls rises by one in each round.
    for (short answer : {short(-1), short(0)}) {
      rastrion->old.startAnswer = answer;
      const int before = rastrion->old.CountCalls(c.call);
      SHORT ok = 1;
      ASSERT_EQ((darvo->*c.member)(2, &ok), S_OK);
      EXPECT_EQ(ok, answer ? -1 : 0);
      EXPECT_EQ(rastrion->old.CountCalls(c.call), before + 1);
    }
  }
  rastrion->old.startAnswer = -1;
}

TEST_F(ScanJobTest, MeanOfRegionsAndReadBackScansFillTheirOwnStoresAndRestoreTheMode) {
  // `readBack` chooses the start method and `liveImage` whether the image is shown beside the
  // table of means. `scanMode` is the mode in which the scan really runs, which differs from the
  // mode of the shape. `liveSamples` is both the width and the height of the live image and is 0
  // where there is none.
  struct Case {
    const char* name;
    Geometry geometry;
    bool readBack;
    bool liveImage;  // the regions' means beside the live image
    bool wholeImage;  // ... of the whole frame, not the regions' bounds
    const char* scanMode;  // the mode the scan ran in
    int displayMode;
    long liveSamples;  // of the live image
  } cases[] = {
      {"means of a plane", {"Plane", 8, 8, 1, 1}, false, false, false, "MeanOfRoi", 17, 0},
      {"means of a stack", {"Stack", 8, 8, 2, 1}, false, false, false, "StackMeanOfRoi", 17, 0},
      // The region's mask covers the 5 x 5 samples from its first corner up
      // to its second, inside the outline drawn around them.
      {"means beside the live image", {"Plane", 8, 8, 1, 1}, false, true, false, "MeanOfRoi", 17, 5},
      {"means beside the whole live image", {"Plane", 8, 8, 1, 1}, false, true, true, "MeanOfRoi", 17, 8},
      {"a series of means beside the live image", {"Plane", 8, 8, 1, 3}, false, true, true, "MeanOfRoi", 17, 8},
      {"read-back of a line", {"Line", 16, 1, 1, 1}, true, false, false, "ReadBack", 20, 0},
  };
  const OverlayPoint corners[2] = {{1, 1}, {6, 6}};
  ASSERT_GE(recording->GetRoiOverlay()->AddElement(kOverlayRectangle, corners, 2), 0);
  CSessionOperations* operations = root->EnsureOperations();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A frame of the same spacing scanned first into the window.
    Shape({"Plane", 8, 8, 1, 1});
    CRecordingDocument* window = operations->StartScan(nullptr, recording, TRUE);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunToEnd(CurrentJob()));
    CImageDataStore* frame = window->PeekMainStore();
    Shape(c.geometry);
    // The live image's frame shrinks to the regions' bounds unless the whole image is asked for.
    recording->SetUseROIs(c.liveImage ? -1 : 0);
    recording->SetFitFramesizeToROIs(c.liveImage ? -1 : 0);
    // The image width depends on the scan mode, so the mode is switched for a moment to ask for
    // the width and set back before the start. The operation itself has to change the mode and
    // restore it in the same way.
    recording->SetScanMode(c.scanMode);
    const long samples = recording->GetScanImageWidth();
    recording->SetScanMode(c.geometry.mode);
    handler.calls.clear();
    root->Options().SetMeanOfRoiLiveImage(c.liveImage);
    root->Options().SetMeanOfRoiWholeImage(c.wholeImage);
    CRecordingDocument* destination = c.readBack ? operations->StartReadBackScan(window, recording)
                                                 : operations->StartScanMeanOfRois(window, recording);
    ASSERT_EQ(destination, window) << (Shown().empty() ? "" : Shown().front());
    EXPECT_STREQ(recording->GetScanMode(), c.geometry.mode) << "the mode is restored after the start";
    CScanJob* job = CurrentJob();
    ASSERT_NE(job, nullptr);
    // Destination 0 is the scan's own store and 1 the live image. The binding is checked right
    // after the start and again after the end, when it has to be gone, because the controller may
    // not keep writing into a window's store.
    EXPECT_EQ(rastrion->grab.IsBound(1), c.liveImage ? TRUE : FALSE) << "the live image is the second destination";
    if (c.liveImage) {
      COleRecording* own = nullptr;
      ASSERT_TRUE(window->PeekMainStore()->GetRecording(&own));
      // Reads the window's own recording, not the session's. The session recording was told to fit
      // the frame to the regions, and for the whole image that setting has to be dropped in the
      // copy.
      EXPECT_EQ(own->GetFitFramesizeToROIs() != 0, !c.wholeImage) << "the whole image needs the whole frame";
      own->Release();
    }
    EXPECT_EQ(job->IsContinuous(), c.readBack ? TRUE : FALSE) << "a read-back runs until stopped";
    // A read-back has no end of its own. One full cycle is let through before the stop, so that
    // the read-back store has been filled.
    if (c.readBack) {
      ASSERT_TRUE(RunUntil([&] {
        LONG cycle = 0;
        rastrion->grab.Coordinates(nullptr, nullptr, nullptr, nullptr, &cycle);
        return cycle >= 1;
      }));
      window->RequestStopFirstJob();
    }
    ASSERT_TRUE(RunToEnd(job));
    EXPECT_EQ(EndCalls().size(), 2u);
    EXPECT_EQ(window->GetViewMode(), c.displayMode);
    CImageDataStore* second = nullptr;
    ASSERT_TRUE(window->GetStore(2, &second, FALSE));
    ASSERT_NE(second, nullptr);
    // The table of means changes its place with the mode. Beside a live image it is the second
    // store and the image stays in the main one; without a live image the table is the main store
    // and the earlier frame moves to the second place.
    CImageDataStore* table = c.liveImage ? second : window->PeekMainStore();
    if (c.liveImage) {
      CImageDataStore* image = window->PeekMainStore();
      EXPECT_EQ(image, frame) << "the main store keeps the image, now the live one";
      const CImageGeometry g = image->GetGeometry();
      EXPECT_EQ(g.m_nChannels, 2u);
      EXPECT_EQ(long(g.m_nSamples), c.liveSamples);
      EXPECT_EQ(long(g.m_nLines), c.liveSamples);
      // The live image is written over again and again and does not grow with the series: for the
      // case with three time points it still has room for one, while its time line carries the
      // stamps of all of them.
      EXPECT_EQ(g.m_nPlanes * g.m_nTimePoints, 1u) << "one plane, one time point without the time slices";
      EXPECT_EQ(g.GetChannelDataType(0), 1);
      EXPECT_EQ(image->GetImageKind(), c.geometry.times > 1 ? kImageKindFrameTimeSeries : kImageKindFrame);
      CRecordingTimeLine* tableTimes = second->GetTimeLine();
      CRecordingTimeLine* imageTimes = image->GetTimeLine();
      ASSERT_EQ(imageTimes->GetStampCount(), tableTimes->GetStampCount()) << "the image takes the table's times";
      for (int i = 0; i < tableTimes->GetStampCount(); ++i) {
        double want = 0, got = -1;
        tableTimes->GetTimeStampRaw(i, &want);
        imageTimes->GetTimeStampRaw(i, &got);
        EXPECT_EQ(got, want) << i;
      }
      EXPECT_FALSE(rastrion->grab.IsBound(1)) << "the end lets go of it";
    } else {
      EXPECT_EQ(second, frame) << "the frame stays beside the scan";
      EXPECT_EQ(Mismatches(second, 1), 0);
    }
    if (c.readBack) {
      CImageDataStore* readBack = nullptr;
      // Store 3 holds what the scanners report back: one channel and one line, as wide as the
      // read-back scan itself.
      ASSERT_TRUE(window->GetStore(3, &readBack, FALSE));
      ASSERT_NE(readBack, nullptr);
      const CImageGeometry g = readBack->GetGeometry();
      EXPECT_EQ(g.m_nChannels, 1u);
      EXPECT_EQ(g.m_nLines, 1u);
      EXPECT_EQ(long(g.m_nSamples), samples);
      EXPECT_EQ(readBack->GetImageKind(), kImageKindLineScan);
    } else {
      EXPECT_EQ(table->GetImageKind(), kImageKindMeanOfRoi);
      EXPECT_EQ(table->GetGeometry().GetChannelDataType(0), 5) << "the table holds floats";
      EXPECT_EQ(long(table->GetGeometry().m_nSamples), samples);
    }
    window->OnCloseDocument();
  }
}

}  // namespace

namespace {

TEST_F(ScanJobTest, AScanHoldsWhatItsControllerMovesWhileItRunsAndItsEndOrAFailedStartLetsGo) {
  // The way a case starts its scan. Each way goes through another method of the session
  // operations, and so through another place that has to set and clear the holds.
  enum Start { kSingle, kContinuous, kAutoBC, kReadBack, kRange };
  constexpr long kZ = COleRecording::kHoldZOffset, kXy = COleRecording::kHoldXyOffset;
  constexpr long kZoom = COleRecording::kHoldXyZoom, kDirection = COleRecording::kHoldScanDirection;
  // `holds` are the recording's hold flags during the scan. Scans through several planes hold Z,
  // and a z-scan or a free curve holds XY. A free curve also holds the zoom, and a repeated frame
  // or stack holds the scan direction. `keepSpeed` and `keepSampling` are flags of the tracks and
  // have to be the same on each of them.
  struct Case {
    const char* name;
    Geometry geometry;
    Start start;
    bool freeCurve;
    long holds;
    bool keepSpeed, keepSampling;
  } cases[] = {
      {"frame", {"Plane", 8, 4, 1, 1}, kSingle, false, 0, false, false},
      {"stack", {"Stack", 8, 4, 2, 1}, kSingle, false, kZ, false, false},
      {"z-scan", {"ZScan", 8, 1, 4, 1}, kSingle, false, kZ | kXy, false, false},
      {"free-curve line", {"Line", 16, 1, 1, 1}, kSingle, true, kXy | kZoom, false, false},
      {"free-curve z-scan", {"ZScan", 8, 1, 4, 1}, kSingle, true, kZ | kXy | kZoom, false, false},
      {"continuous frame", {"Plane", 8, 4, 1, 1}, kContinuous, false, kDirection, true, true},
      {"continuous stack", {"Stack", 8, 4, 2, 1}, kContinuous, false, kZ | kDirection, true, true},
      {"brightness and contrast", {"Plane", 8, 4, 1, 1}, kAutoBC, false, kDirection, true, true},
      {"read-back", {"Line", 16, 1, 1, 1}, kReadBack, false, 0, false, true},
      {"vertical range", {"Plane", 8, 4, 3, 1}, kRange, false, kZ | kXy, false, false},
  };
  // With only one track a start that marks just the first one would go unnoticed. The second track
  // is not set to acquire here and has to carry the flags all the same.
  auto* second = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  second->SetMultiplexOrder(2);
  // Collects one flag from each track in list order, so that one comparison with a vector of two
  // equal values covers both tracks.
  auto keeps = [&](bool speed) {
    std::vector<BOOL> kept;
    for (long i = 0; i < recording->GetTrackList()->GetCount(); ++i) {
      auto* track = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(i));
      kept.push_back(speed ? track->GetKeepSpeed() : track->GetKeepSampling());
    }
    return kept;
  };
  CSessionOperations* operations = root->EnsureOperations();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(c.geometry);
    recording->SetNoodleMode(c.freeCurve ? -1 : 0);
    CRecordingDocument* window = nullptr;
    switch (c.start) {
      case kSingle: window = operations->StartScan(nullptr, recording, FALSE); break;
      case kContinuous: window = operations->StartContinuousScan(nullptr, recording, FALSE); break;
      case kAutoBC: window = operations->StartAutoBC(nullptr, recording, 1); break;
      case kReadBack: window = operations->StartReadBackScan(nullptr, recording); break;
      case kRange: window = operations->ScanVerticalPlaneAndSelectRange(nullptr, recording); break;
    }
    ASSERT_NE(window, nullptr) << (Shown().empty() ? "" : Shown().front());
    CScanJob* job = CurrentJob();
    EXPECT_EQ(recording->GetHoldFlags(), c.holds);
    EXPECT_EQ(keeps(true), std::vector<BOOL>(2, c.keepSpeed)) << "every track keeps the controller's speed";
    EXPECT_EQ(keeps(false), std::vector<BOOL>(2, c.keepSampling));
    // The shape is changed to a z-scan on purpose: its own holds would be Z and XY. If the refused
    // start set or cleared anything, the direction hold of the running brightness scan would no
    // longer be the only flag.
    if (c.start == kAutoBC) {
      // A start refused while the recording scans leaves the running scan's holds alone.
      Shape({"ZScan", 8, 1, 4, 1});
      EXPECT_EQ(operations->StartScan(nullptr, recording, FALSE), nullptr);
      EXPECT_EQ(recording->GetHoldFlags(), c.holds);
      EXPECT_EQ(keeps(true), std::vector<BOOL>(2, c.keepSpeed));
    }
    // A Z offset the scan holds and the recording changes meanwhile (a
    // stack following the focus moved back after it) stays the recording's:
    // the end's read-back does not take the controller's older one.
    const double z = recording->GetSample0Z() + 2.5;
    recording->SetSample0Z(z);
    if (job->IsContinuous()) window->RequestStopFirstJob();
    ASSERT_TRUE(RunToEnd(job));
    // Checked only for scans that hold Z, because there the recording and the controller differ at
    // the end. The scan's end reads the controller's block back, and the held value has to be left
    // out of that.
    if (c.holds & kZ) EXPECT_EQ(recording->GetSample0Z(), z);
    EXPECT_EQ(recording->GetHoldFlags(), 0) << "the scan's end lets go";
    EXPECT_EQ(keeps(true), std::vector<BOOL>(2, FALSE));
    EXPECT_EQ(keeps(false), std::vector<BOOL>(2, FALSE));
  }
  recording->SetNoodleMode(0);

  // A start that fails on the way lets go of what it held.
  Shape({"Stack", 32768, 32768, 2000, 1});
  // 32768 x 32768 x 2000 is about 2.1e12 samples a channel, too much for a store, so the start
  // gives up after it has begun. It returns no window, but flags left behind would keep later
  // settings from the controller, so each of them has to be clear again.
  for (bool continuous : {false, true}) {
    EXPECT_EQ(continuous ? operations->StartContinuousScan(nullptr, recording, FALSE)
                         : operations->StartScan(nullptr, recording, FALSE),
              nullptr);
    EXPECT_EQ(recording->GetHoldFlags(), 0);
    EXPECT_EQ(keeps(true), std::vector<BOOL>(2, FALSE));
    EXPECT_EQ(keeps(false), std::vector<BOOL>(2, FALSE));
  }
}

TEST_F(ScanJobTest, ASettingChangedDuringAScanLeavesWhatTheScanMovesAsTheControllerHasIt) {
  // Offsets of the controller's recording block: x, y and z offset, zoom x
  // and y, scan direction.
  constexpr size_t kX = 68, kY = 76, kZ = 84, kZoomX = 158, kZoomY = 166, kDirection = 198;
  // Returns the block by value, so `before` and `during` are separate snapshots and a later send
  // does not change the earlier one.
  auto block = [&] { return rastrion->old.recording; };
  auto doubleAt = [](const std::vector<BYTE>& r, size_t at) {
    // Values are copied out byte by byte, because the offsets are not aligned for their types: 158
    // is no multiple of 8, and 198 none of 4.
    double v;
    std::memcpy(&v, r.data() + at, sizeof v);
    return v;
  };
  auto longAt = [](const std::vector<BYTE>& r, size_t at) {
    LONG v;
    std::memcpy(&v, r.data() + at, sizeof v);
    return v;
  };
  // The four flags say which values the scan moves itself. A held value has to stay in the
  // controller's block as it was at the start, and one that is not held has to arrive there during
  // the scan.
  struct Case {
    const char* name;
    Geometry geometry;
    bool continuous, freeCurve;
    bool xyHeld, zHeld, zoomHeld, directionHeld;
  } cases[] = {
      {"stack", {"Stack", 8, 4, 3, 1}, false, false, false, true, false, false},
      {"z-scan", {"ZScan", 8, 1, 4, 1}, false, false, true, true, false, false},
      {"continuous frame", {"Plane", 8, 4, 1, 1}, true, false, false, false, false, true},
      {"free-curve line", {"Line", 16, 1, 1, 1}, false, true, true, false, true, false},
      {"free-curve z-scan", {"ZScan", 8, 1, 4, 1}, false, true, true, true, true, false},
  };
  rastrion->grab.lineMs = 50;  // the scan runs while the user changes things
  CSessionOperations* operations = root->EnsureOperations();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape(c.geometry);
    recording->SetNoodleMode(c.freeCurve ? -1 : 0);
    // Known starting values, each different from those set during the scan. Without that
    // difference a held value and one that was sent could not be told apart.
    recording->SetSample0X(1.5);
    recording->SetSample0Y(-2.5);
    recording->SetSample0Z(10.0);
    recording->SetZoomX(2.0);
    recording->SetZoomY(2.0);
    recording->SetScanDirection(0);
    CRecordingDocument* window = c.continuous ? operations->StartContinuousScan(nullptr, recording, FALSE)
                                              : operations->StartScan(nullptr, recording, FALSE);
    ASSERT_NE(window, nullptr) << (Shown().empty() ? "" : Shown().front());
    CScanJob* job = CurrentJob();
    ASSERT_TRUE(recording->IsScanning());
    const std::vector<BYTE> before = block();
    recording->SetSample0X(4.0);
    recording->SetSample0Y(6.0);
    recording->SetSample0Z(25.0);
    recording->SetZoomX(3.0);
    recording->SetZoomY(3.0);
    recording->SetScanDirection(1);
    const std::vector<BYTE> during = block();
    // Takes X as an example: a held X stays at 1.5 in the controller's block, one not held becomes
    // 4.0. The recording itself reads 4.0 in both cases, which is checked further down.
    EXPECT_EQ(doubleAt(during, kX), c.xyHeld ? doubleAt(before, kX) : 4.0);
    EXPECT_EQ(doubleAt(during, kY), c.xyHeld ? doubleAt(before, kY) : 6.0);
    EXPECT_EQ(doubleAt(during, kZ), c.zHeld ? doubleAt(before, kZ) : 25.0);
    EXPECT_EQ(doubleAt(during, kZoomX), c.zoomHeld ? doubleAt(before, kZoomX) : 3.0);
    EXPECT_EQ(doubleAt(during, kZoomY), c.zoomHeld ? doubleAt(before, kZoomY) : 3.0);
    EXPECT_EQ(longAt(during, kDirection), c.directionHeld ? longAt(before, kDirection) : 1);
    // The recording keeps what the user set: the read-back after the send
    // does not take the held values back from the controller.
    EXPECT_EQ(recording->GetSample0X(), 4.0);
    EXPECT_EQ(recording->GetSample0Z(), 25.0);
    EXPECT_EQ(recording->GetZoomX(), 3.0);
    if (c.continuous) window->RequestStopFirstJob();
    ASSERT_TRUE(RunToEnd(job));
    // Once the scan is over nothing is held: a change reaches the controller.
    recording->SetSample0Z(30.0);
    // These values again differ from the ones set during the scan, so finding them in the
    // controller's block shows that they were sent now and were not left over.
    recording->SetSample0X(5.0);
    recording->SetZoomX(4.0);
    recording->SetScanDirection(0);
    EXPECT_EQ(doubleAt(block(), kZ), 30.0);
    EXPECT_EQ(doubleAt(block(), kX), 5.0);
    EXPECT_EQ(doubleAt(block(), kZoomX), 4.0);
    EXPECT_EQ(longAt(block(), kDirection), 0);
    window->OnCloseDocument();
  }
  recording->SetNoodleMode(0);
}

TEST_F(ScanJobTest, RepeatedFramesCountCyclesAndEndlessAveragingMakesASingleScanContinuous) {
  Shape({"Plane", 8, 16, 1, 1});
  rastrion->grab.lineMs = 50;  // a frame lasts many progress polls
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(0));
  track->SetSamplingMode(2);
  struct Case {
    // The sampling number decides the repetitions in this mode. 1 and 4 are taken as they stand,
    // while 0 means without end: the count becomes 2147483647, the largest LONG, and the scan
    // counts as continuous although it was started as a single one.
    long number;
    LONG repetitions;
    BOOL continuous;
  } cases[] = {{1, 1, FALSE}, {4, 4, FALSE}, {0, 2147483647, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    track->SetSamplingNumber(c.number);
    ASSERT_NE(root->EnsureOperations()->StartScan(nullptr, recording, TRUE), nullptr);
    CScanJob* job = CurrentJob();
    EXPECT_EQ(job->GetRepetitions(), c.repetitions);
    EXPECT_EQ(job->IsContinuous(), c.continuous);
    // Waits for the first text that says more than "Scanning". At 50 ms a line a frame of 16 lines
    // takes about 800 ms, so the job reports several times within a frame. A scan with one
    // repetition may show no cycle, and for it the wait ends with the job.
    ASSERT_TRUE(RunUntil([&] {
      CSafeString text;
      job->GetText(text);
      return std::string(text) != "Scanning" || job->IsFinished();
    }));
    CSafeString text;
    job->GetText(text);
    if (c.repetitions > 1) EXPECT_EQ(std::string(text), "Scanning cycle: 1") << "the repetition, not the time point";
    ASSERT_TRUE(RunToEnd(job));
  }
}

TEST_F(ScanJobTest, AFastScanRunsWithoutAveragingAndTheRecordingKeepsItsOwn) {
  Shape({"Plane", 8, 16, 1, 1});
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(0));
  // The sampling number of the controller's first track record.
  auto controllers = [&] {
    // The number lies in the four bytes from offset 66 of the record, so a record shorter than 70
    // bytes does not hold it and gives -1. The controller's tracks are read under its lock.
    std::lock_guard<std::mutex> guard(rastrion->old.callLock);
    const std::vector<BYTE>& r = rastrion->old.tracks.at(0).record;
    LONG v = -1;
    if (r.size() >= 70) std::memcpy(&v, r.data() + 66, sizeof v);
    return v;
  };
  struct Case {
    long mode, number;
  } cases[] = {{2, 4}, {2, 0}, {1, 8}};  // frame averages, endless frames, line averages
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.number));
    track->SetSamplingMode(c.mode);
    track->SetSamplingNumber(c.number);
    CRecordingDocument* window = root->EnsureOperations()->StartFastScan(nullptr, recording);
    ASSERT_NE(window, nullptr);
    CScanJob* job = CurrentJob();
    EXPECT_EQ(job->GetRepetitions(), 1) << "every frame and line once";
    // A fast scan repeats without end by itself, whatever the averaging. The repetitions are 1
    // even for the case with sampling number 0, which would otherwise make them endless.
    EXPECT_TRUE(job->IsContinuous());
    EXPECT_EQ(track->GetSamplingNumber(), c.number) << "the recording keeps its own number";
    // Three places hold the sampling number and have to differ during the scan: the session
    // recording keeps the user's, the controller is sent 1, and the window's recording says 1
    // because that is how its image was made.
    EXPECT_EQ(controllers(), 1) << "the controller scans with the fast one";
    window->RequestStopFirstJob();
    ASSERT_TRUE(RunToEnd(job));
    // With case {2, 4} the controller reads 1 while the scan runs and 4 once it has ended. Without
    // this step the next ordinary scan would go out with the fast scan's number.
    EXPECT_EQ(controllers(), c.number) << "and has the recording's own again after the scan";
    COleRecording* own = nullptr;
    ASSERT_TRUE(window->PeekMainStore()->GetRecording(&own));
    auto* ownTrack = static_cast<COleTrack*>(own->GetTrackList()->GetItemAt(0));
    EXPECT_EQ(ownTrack ? ownTrack->GetSamplingNumber() : -1, 1) << "the image says it was sampled once";
    EXPECT_EQ(ownTrack ? ownTrack->GetSamplingMode() : -1, c.mode);
    own->Release();
    EXPECT_EQ(controllers(), c.number) << "the image's recording sends nothing to the controller";
  }
  // The next ordinary scan averages again.
  track->SetSamplingMode(2);
  track->SetSamplingNumber(4);
  ASSERT_NE(root->EnsureOperations()->StartScan(nullptr, recording, TRUE), nullptr);
  CScanJob* job = CurrentJob();
  EXPECT_EQ(job->GetRepetitions(), 4);
  ASSERT_TRUE(RunToEnd(job));
}

TEST_F(ScanJobTest, ImageScalingEditsTheCurrentWindowsVoxelSize) {
  SHORT scaled = -1;
  ASSERT_EQ(darvo->ImageScalingModalDialog(&scaled), S_OK);
  EXPECT_EQ(scaled, 0);
  const auto told = Shown();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("No current image window"), std::string::npos);

  CRecordingDocument* window = root->EnsureOperations()->MakeNewImageDocument(4, 4, 1, 1, 1, 1, 2, TRUE);
  ASSERT_NE(window, nullptr);
  root->SetCurrentDocument(window);
  // Cancel comes first. After OK the voxel size would already be 0.25, and a cancel that wrongly
  // stored it could no longer be seen.
  for (int button : {IDCANCEL, IDOK}) {
    // Plays the user inside the modal dialog. It answers only calls of the Dialog kind and takes
    // the button by value, since it is kept by the platform beyond this statement.
    yrel::platform::SetUiResponder([button](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        // Text set from code does not count as typed, so the modified flag is set by hand. The
        // focus notification then gives the dialog the same signal as leaving the field would.
        HWND edit = ::GetDlgItem(call.window, CImageScalingDialog::kXyEdit);
        ::SetWindowTextA(edit, "0.25");
        ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
        ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(CImageScalingDialog::kXyEdit, EN_KILLFOCUS),
                       reinterpret_cast<LPARAM>(edit));
        a.result = button;
      }
      return a;
    });
    window->SetModifiedFlag(FALSE);
    ASSERT_EQ(darvo->ImageScalingModalDialog(&scaled), S_OK);
    EXPECT_EQ(scaled, button == IDOK ? -1 : 0);
    // The dialog takes micrometres and the store keeps metres, so a typed 0.25 has to arrive as
    // 0.25e-6.
    EXPECT_EQ(window->PeekMainStore()->GetVoxelSizeX() == 0.25e-6, button == IDOK);
    EXPECT_EQ(window->IsModified() != FALSE, button == IDOK) << "a new voxel size is unsaved; a cancel changes nothing";
  }
}

TEST_F(ScanJobTest, AZScannerUnderAnInvertedStandPresetsTheRangeMirrored) {
  // The range is mirrored only when both conditions hold, an inverted stand and the z scanner
  // mode. The second row has only the stand and the third only the scanner, so neither alone may
  // turn it.
  struct Case {
    SHORT inverted;
    const char* special;
    BOOL flip;
  } cases[] = {{-1, "zscanner", TRUE}, {-1, "NoSpecialMode", FALSE}, {0, "ZScanner", FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.special) + (c.inverted ? " inverted" : " upright"));
    // The value is set before the session is booted again. That boot makes the old controller and
    // recording pointers stale, so both are fetched anew before the shape is set.
    server.ulvi = c.inverted;
    rastrion->grab.Shutdown();
    ASSERT_TRUE(root->ConnectAndBoot(TRUE, CDarvoSessionRoot::kBootAndFinish, ""));
    rastrion = FakeYrelRastrion::Last();
    recording = root->GetSessionRecording();
    Shape({"Stack", 4, 4, 5, 1});
    recording->SetPlaneSpacing(1.0);  // half the stack: a = 2 um
    recording->SetSpecialScanMode(c.special);
    CComPtr<IDispatch> object;
    ASSERT_EQ(darvo->ScanVerticalPlaneAndSelectRange(3.0, 1.0, 2.0, &object), S_OK);
    ASSERT_TRUE(object) << (Shown().empty() ? "" : Shown().front());
    const scanfield::RangeSelection& range = root->RangeSelection();
    EXPECT_EQ(range.flip, c.flip);
    const double a = 2e-6;
    // The preset is 3, 1 and 2 um and a is 2 um. Unmirrored, upper is 2 + 3 = 5 um and lower 2 + 1
    // = 3 um. Mirrored, the bounds change roles: upper is 6 - 1 = 5 um from the preset lower, and
    // lower is 6 - 3 = 3 um from the preset upper. The current position is 4 um either way, so the
    // flip flag checked above tells the cases apart.
    EXPECT_NEAR(range.upper, c.flip ? 3 * a - 1e-6 : a + 3e-6, 1e-12);
    EXPECT_NEAR(range.lower, c.flip ? 3 * a - 3e-6 : a + 1e-6, 1e-12);
    EXPECT_NEAR(range.current, c.flip ? 3 * a - 2e-6 : a + 2e-6, 1e-12);
    // The client works in its own coordinates and need not know of the mirroring: what it reads
    // has to be the 3 and 1 it passed in.
    double upper = 0, lower = 0;
    darvo->GetSelectedUpperPosition(&upper);
    darvo->GetSelectedLowerPosition(&lower);
    EXPECT_NEAR(upper, 3.0, 1e-9) << "the client reads back what it preset";
    EXPECT_NEAR(lower, 1.0, 1e-9);
    ASSERT_TRUE(RunToEnd(CurrentJob()));
  }
}

TEST_F(ScanJobTest, AVerticalRangeScanCoversTwiceTheStackAndRestoresTheRecording) {
  Shape({"Stack", 4, 4, 1, 1});
  // More planes than the range scan allows. The stack is first limited to 1000 planes, and the
  // scan covers 2 * 1000 - 1 = 1999.
  recording->SetPlanesPerVolume(1200);
  recording->SetSample0Z(10.0);
  recording->SetPlaneSpacing(0.5);
  CRecordingDocument* window = root->EnsureOperations()->ScanVerticalPlaneAndSelectRange(nullptr, recording);
  ASSERT_NE(window, nullptr) << (Shown().empty() ? "" : Shown().front());
  EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nPlanes, 1999u) << "twice the limited 1000 planes, less one";
  EXPECT_EQ(window->PeekMainStore()->GetImageKind(), kImageKindZScan);
  EXPECT_EQ(window->GetViewMode(), 23);
  // The recording is back in its own mode and at its own Z right after the start, while the scan
  // still runs. Only the limit on the planes remains in it.
  EXPECT_EQ(recording->GetPlanesPerVolume(), 1000);
  EXPECT_DOUBLE_EQ(recording->GetSample0Z(), 10.0);
  EXPECT_STREQ(recording->GetScanMode(), "Stack");
  EXPECT_EQ(root->GetSelectionDestination(), window) << "the range selection goes to this window";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
}

TEST_F(ScanJobTest, AWindowASelectionScanLeftForANewOneLeavesItsSelectionDisplay) {
  Shape({"Stack", 4, 4, 3, 1});
  recording->SetPlaneSpacing(0.5);
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* first = operations->ScanVerticalPlaneAndSelectRange(nullptr, recording);
  ASSERT_NE(first, nullptr) << (Shown().empty() ? "" : Shown().front());
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  ASSERT_EQ(first->GetViewMode(), 23);
  CRecordingDocument* second = operations->ScanPlaneAndSelectHorizontal(nullptr, recording);
  ASSERT_NE(second, nullptr) << (Shown().empty() ? "" : Shown().front());
  // The selection has to move to another window, otherwise there would be no window left behind to
  // look at.
  ASSERT_NE(second, first);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  EXPECT_EQ(root->GetSelectionDestination(), second);
  EXPECT_EQ(second->GetViewMode(), 22) << "the new destination shows its line";
  // At most one window selects at a time. When the destination changes, the old one goes from the
  // range display, mode 23, back to the image, mode 2, and the new one takes the line display,
  // mode 22.
  EXPECT_EQ(first->GetViewMode(), 2) << "the window left behind shows its image again";
  // A plain scan elsewhere leaves no window selecting.
  Shape({"Plane", 4, 4, 1, 1});
  CRecordingDocument* third = operations->StartScan(nullptr, recording, FALSE);
  ASSERT_NE(third, nullptr) << (Shown().empty() ? "" : Shown().front());
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  EXPECT_EQ(root->GetSelectionDestination(), nullptr);
  EXPECT_EQ(second->GetViewMode(), 2);
}

}  // namespace

namespace {

TEST_F(ScanJobTest, AMarkerDuringAScanIsToldToTheControllerAndAddedToTheWindowsEvents) {
  Shape({"Plane", 8, 32, 1, 1});
  rastrion->grab.lineMs = 50;
  // The first marker of the list, so it has index 0 in the SetMarker calls below. Index 7 stands
  // for a marker that does not exist.
  auto* marker = static_cast<COleMarker*>(recording->GetMarkerList()->AddNewItem());
  ASSERT_NE(marker, nullptr);
  marker->SetDescription("drug added");
  CSessionOperations* operations = root->EnsureOperations();
  EXPECT_EQ(operations->SetMarker(recording, 0), 0) << "no scan, no marker";
  CRecordingDocument* window = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunUntil([&] {
    LONG line = 0;
    rastrion->grab.Coordinates(&line, nullptr, nullptr, nullptr, nullptr);
    return line >= 3;
  }));
  EXPECT_EQ(operations->SetMarker(recording, 0), 1);
  EXPECT_EQ(rastrion->old.CountCalls("MarkerActivatedInUi(0)"), 1);
  EXPECT_EQ(operations->SetMarker(recording, 7), 0) << "the recording has no marker 7";
  // The time line is read while the scan runs and without pumping in between, so the marker has to
  // be among the events by the time SetMarker returns.
  CRecordingTimeLine* events = window->PeekMainStore()->GetTimeLine();
  bool found = false;
  for (int i = 0; i < events->GetEventCount(); ++i) {
    CSafeString text;
    events->GetEventDescription(text, i);
    found = found || std::string(text) == "drug added";
  }
  EXPECT_TRUE(found) << "the marker's text is among the window's events";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  EXPECT_TRUE(Shown().empty());
}

}  // namespace

namespace {

TEST_F(ScanJobTest, AWindowWithADerivedChannelIsReusedOnlyForPlaneScansOfAtMostEightChannels) {
  Shape({"Plane", 8, 4, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  // Marks a channel of the finished image as derived. The plane scan may keep the window, because
  // the one derived and the two scanned channels fit together.
  window->PeekMainStore()->SetMarkedChannel(0, 1);  // channel 1 is derived
  EXPECT_EQ(operations->StartScan(window, recording, TRUE), window) << "plane, 1 + 2 channels";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  // The mark is set again after the rescan, so that the stack certainly meets a window with a
  // derived channel.
  window->PeekMainStore()->SetMarkedChannel(0, 1);
  Shape({"Stack", 8, 4, 2, 1});
  CRecordingDocument* stack = operations->StartScan(window, recording, TRUE);
  ASSERT_NE(stack, nullptr);
  EXPECT_NE(stack, window) << "a stack does not go into a window with derived channels";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
}

}  // namespace

namespace {

TEST_F(ScanJobTest, PublishedScanGeometryReachesTheWindowOfTheRunningScanOnly) {
  Shape({"Plane", 8, 32, 1, 1});
  rastrion->grab.lineMs = 50;
  recording->SetSample0X(2.0);
  CRecordingDocument* window = root->EnsureOperations()->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  double x = 0, y = 0, z = 0;
  window->PeekMainStore()->GetOrigin(x, y, z);
  EXPECT_DOUBLE_EQ(x, 2.0e-6);
  // Changed in the recording only. The window's origin may follow after PublishScanGeometry, which
  // passes the field on in metres: 5.0 um becomes 5.0e-6.
  recording->SetSample0X(5.0);
  EXPECT_TRUE(root->PublishScanGeometry());
  window->PeekMainStore()->GetOrigin(x, y, z);
  EXPECT_DOUBLE_EQ(x, 5.0e-6) << "the running scan's window follows the field";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  recording->SetSample0X(7.0);
  // Publishing succeeds although no scan runs, but it must not touch the finished image, whose
  // origin stays at 5.0e-6 and does not become 7.0e-6.
  EXPECT_TRUE(root->PublishScanGeometry());
  window->PeekMainStore()->GetOrigin(x, y, z);
  EXPECT_DOUBLE_EQ(x, 5.0e-6) << "a finished scan's window keeps what it was scanned with";
}

}  // namespace

// The XY view of a scan's window, shown at zoom 2 and painted over with
// a sentinel colour; only the job's notices redraw it (the window's own
// tick is off). What it shows of each line, against the store.
class ScanWindowPicture : public ScanJobTest {
 protected:
  static constexpr int kSamples = 16, kLines = 8;
  // Equals the RGB(255, 0, 255) brush below and reads the same with red and blue swapped. Its
  // three bytes differ, so it cannot be taken for a grey sample, whose bytes are all equal.
  static constexpr DWORD kSentinel = 0xFF00FF;
  void SetUp() override {
    ScanJobTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    Shape({"Plane", kSamples, kLines, 1, 1});
  }
  void TearDown() override {
    // Takes the window code out again before the session goes, because it was installed for the
    // whole process and the plain ScanJobTest cases run without it.
    CImageWindowPart::SetFactory(nullptr);
    ScanJobTest::TearDown();
  }
  // Returns null as soon as a step fails. On success `image` holds the picture's place in the
  // view, which Shows and Untouched depend on, so this has to run before either of them.
  CRecordingViewXY* ShowInXY(CRecordingDocument* window) {
    // With the image window code installed the scan's window is shown at once.
    if (!window->ViewManager().IsAttached() || !window->ViewManager().SwitchMode(kViewModeXY, FALSE, TRUE))
      return nullptr;
    auto* handle = dynamic_cast<CWindowModeView*>(window->ViewManager().GetCurrentView());
    CRecordingViewXY* view = handle ? dynamic_cast<CRecordingViewXY*>(handle->GetView()) : nullptr;
    CFrameWnd* frame = window->ViewManager().GetFrameWindow();
    if (!view || !frame) return nullptr;
    ::KillTimer(frame->m_hWnd, CImageWindowFrame::kTickTimer);
    ::MoveWindow(view->m_hWnd, 0, 0, 200, 160, TRUE);
    view->SetZoomIndex(1);
    if (!view->CalcImageRect(&image)) return nullptr;
    // Pending paint messages are carried out first. If one were still queued, it would repaint the
    // view after the sentinel colour went on and make lines look drawn that the job never
    // announced.
    Pump();
    view->UpdateWindow();
    // Drawn straight onto the window, outside a paint message. The colour stays until something
    // redraws the spot, so what is no longer in the sentinel colour has been redrawn since.
    HDC dc = ::GetDC(view->m_hWnd);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
    RECT client{};
    ::GetClientRect(view->m_hWnd, &client);
    ::FillRect(dc, &client, brush);
    DeleteObject(brush);
    ::ReleaseDC(view->m_hWnd, dc);
    return view;
  }
  // The line of the store at its place in the picture, each sample 2 x 2.
  bool Shows(const WindowPicture& picture, CImageDataStore* store, int y) const {
    std::vector<BYTE> samples(kSamples);
    store->ReadLine(0, 0, 0, y, kSamples, kImageType8Bit, samples.data());
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < 2 * kSamples; ++x) {
        // A sample becomes a grey with three equal bytes: 0x40 * 0x010101 is 0x404040. At zoom 2 a
        // sample covers two columns and two rows, hence x / 2 here and 2 * y + row below.
        const DWORD grey = static_cast<DWORD>(samples[static_cast<size_t>(x / 2)]) * 0x010101;
        if (picture.At(image.left + x, image.top + 2 * y + row) != grey) return false;
      }
    return true;
  }
  // The opposite check to Shows: a single redrawn pixel within the line's two rows is enough to
  // fail it.
  bool Untouched(const WindowPicture& picture, int y) const {
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < 2 * kSamples; ++x)
        if (picture.At(image.left + x, image.top + 2 * y + row) != kSentinel) return false;
    return true;
  }
  StoreGreyEngine engine;
  RECT image{};
};

TEST_F(ScanWindowPicture, AVisibleScanGoesToANewWindowWhenTheCurrentOneIsAnIcon) {
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* first = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  CFrameWnd* frame = first->ViewManager().GetFrameWindow();
  ASSERT_TRUE(frame && frame->m_hWnd);
  EXPECT_EQ(operations->StartScan(first, recording, TRUE), first) << "shown, the window is scanned into again";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  ::ShowWindow(frame->m_hWnd, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(frame->m_hWnd));
  // The icon's document is offered for reuse like the shown window above, so only its minimised
  // state can make the difference.
  CRecordingDocument* beside = operations->StartScan(first, recording, TRUE);
  ASSERT_NE(beside, nullptr);
  EXPECT_NE(beside, first) << "the scan the user watches gets a window of its own";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  EXPECT_TRUE(::IsIconic(frame->m_hWnd)) << "the icon stays as the user left it";
  EXPECT_EQ(Mismatches(beside->PeekMainStore(), 1), 0);
}

TEST_F(ScanWindowPicture, AClientsInvisibleScanOrImageGetsAWindowThatIsNotShown) {
  CSessionOperations* operations = root->EnsureOperations();
  auto shown = [](CRecordingDocument* document) {
    CFrameWnd* frame = document->ViewManager().GetFrameWindow();
    return frame && frame->m_hWnd && ::IsWindowVisible(frame->m_hWnd);
  };
  // Kept apart from `shown` because an invisible scan still gets a frame window. Without this
  // check a missing frame would pass for a hidden one.
  auto framed = [](CRecordingDocument* document) {
    CFrameWnd* frame = document->ViewManager().GetFrameWindow();
    return frame && frame->m_hWnd;
  };
  CRecordingDocument* hidden = operations->StartScan(nullptr, recording, FALSE);
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  ASSERT_TRUE(framed(hidden));
  EXPECT_FALSE(shown(hidden)) << "an invisible scan's window is not shown";
  EXPECT_EQ(Mismatches(hidden->PeekMainStore(), 1), 0) << "and holds the scan all the same";
  CRecordingDocument* seen = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(seen, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  EXPECT_TRUE(shown(seen));
  struct Case {
    BOOL visible;
  } cases[] = {{FALSE}, {TRUE}};
  for (const Case& c : cases) {
    CRecordingDocument* made = operations->MakeNewImageDocument(8, 4, 1, 1, 1, 1, 2, c.visible);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(framed(made));
    EXPECT_EQ(shown(made), c.visible != FALSE) << "a made image window shown as the client asks";
    made->OnCloseDocument();
  }
}

TEST_F(ScanWindowPicture, AContinuousScansWindowRedrawsTheGrabbedLinesWithoutItsOwnTick) {
  rastrion->grab.lineMs = 20;
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = operations->StartContinuousScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr) << (Shown().empty() ? "" : Shown().front());
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  CRecordingViewXY* view = ShowInXY(window);
  ASSERT_NE(view, nullptr);
  // Nothing has been followed yet, because the clock has not moved since the start and the job
  // could not report a line.
  EXPECT_EQ(view->GetStoredProgress().line, 0);
  // Half the first frame grabbed, as the view has followed it.
  ASSERT_TRUE(RunUntil([&] { return view->GetStoredProgress().line >= kLines / 2; }, 2000));
  const ScanProgressReport followed = view->GetStoredProgress();
  EXPECT_EQ(followed.plane, 0);
  EXPECT_FALSE(view->IsScanFinished());
  const WindowPicture picture = CaptureClient(view->m_hWnd);
  ASSERT_GT(picture.cx, image.right);
  // The picture is compared with the store itself and not only with the pattern, so it shows that
  // the view drew the data this window holds.
  CImageDataStore* store = window->PeekMainStore();
  ASSERT_NE(store, nullptr);
  for (int y = 0; y < followed.line; ++y) {
    EXPECT_TRUE(Shows(picture, store, y)) << "grabbed line " << y << " is shown";
    BYTE sample[kSamples] = {};
    store->ReadLine(0, 0, 0, y, kSamples, kImageType8Bit, sample);
    EXPECT_EQ(sample[3], FakeScanGrab::PatternValue(0, 0, 0, y, 3)) << "the controller grabbed line " << y;
  }
  for (int y = followed.line + 1; y < kLines; ++y) EXPECT_TRUE(Untouched(picture, y)) << "line " << y << " not yet grabbed";
  job->GetDestination()->RequestStopFirstJob();
  ASSERT_TRUE(RunToEnd(job));
  Pump();
  EXPECT_TRUE(view->IsScanFinished()) << "the end reached the view";
  EXPECT_EQ(view->GetStoredProgress().line, 0) << "the followed counters are cleared";
}

// Once a frame's last line is in, the engine's cursor is back at its start
// while it winds down (long on a busy machine): the window shows the whole
// frame before the scan has ended, not its last lines only at the end.
TEST_F(ScanWindowPicture, AFramesLastLinesAreShownWhileTheEngineStillWindsDown) {
  CScanJob* job = nullptr;
  CRecordingDocument* window = StartWindingDownScan(job);
  ASSERT_NE(window, nullptr) << (Shown().empty() ? "" : Shown().front());
  ASSERT_NE(job, nullptr);
  CRecordingViewXY* view = ShowInXY(window);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return rastrion->grab.Progress() >= 1.0; }, 2000));
  // Half a second of clock time gives the job several chances to report the full frame. The
  // wind-down lasts 3000 ms, so the grab is certainly still on, which the checks below confirm.
  const uint64_t linesIn = yrel::platform::NowMs();
  ASSERT_TRUE(RunUntil([&] { return yrel::platform::NowMs() - linesIn >= 500; }, 2000));
  ASSERT_TRUE(rastrion->grab.IsGrabbing()) << "the engine still winds down";
  ASSERT_FALSE(job->IsFinished());
  const WindowPicture picture = CaptureClient(view->m_hWnd);
  CImageDataStore* store = window->PeekMainStore();
  ASSERT_NE(store, nullptr);
  for (int y = 0; y < kLines; ++y) EXPECT_TRUE(Shows(picture, store, y)) << "line " << y << " of the grabbed frame";
  ASSERT_TRUE(RunToEnd(job));
}

// The user's next start over a single scan whose values are all in, while
// the controller still winds down (seconds on a busy machine): the window
// shows the finished image, so it is asked about at once, as any finished
// one. Cancel leaves the scan to end by itself; Yes saves the image once
// the scan's end has been handled.
TEST_F(ScanJobTest, AStartOverAFinishedImageWhoseControllerStillWindsDownAsksToSaveIt) {
  Shape({"Plane", 8, 4, 1, 1});
  CScanJob* job = nullptr;
  CRecordingDocument* window = StartWindingDownScan(job);
  ASSERT_NE(window, nullptr) << (Shown().empty() ? "" : Shown().front());
  ASSERT_NE(job, nullptr);
  job->AddRef();
  // Releases the reference also when a failed ASSERT leaves the test early. The job is read after
  // the window has let go of it, so the extra reference is needed up to the end.
  struct Held {
    CScanJob* job;
    ~Held() { job->Release(); }
  } held{job};
  ASSERT_TRUE(RunUntil([&] { return job->GetProgressFraction() >= 1.0; }, 2000));
  ASSERT_TRUE(rastrion->grab.IsGrabbing()) << "the controller still winds down";
  ASSERT_EQ(window->GetCurrentScanJob(), static_cast<IBackgroundJob*>(job)) << "the window still holds the job";
  ASSERT_TRUE(window->IsModified());
  // A changed document's title ends in " *". The question uses the title without those two
  // characters, so they are cut off before the texts are compared.
  const std::string title = static_cast<const char*>(window->GetTitle());
  ASSERT_EQ(title.substr(title.size() - 2), " *") << title;
  const std::string question = "Save changes in \"" + title.substr(0, title.size() - 2) + "\"?";
  Shown();

  // The scripted answers are used up in order, one for each message or dialog.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDCANCEL}});
  SHORT goOn = -1;
  ASSERT_EQ(darvo->SaveModifiedBeforeScan(&goOn), S_OK);
  EXPECT_EQ(goOn, 0) << "cancelled: no scan";
  EXPECT_EQ(Shown(), std::vector<std::string>{question});
  EXPECT_FALSE(job->IsFinished()) << "the scan was left to wind down";
  EXPECT_TRUE(rastrion->grab.IsGrabbing());

  // Yes, then no database chosen: the save itself is not what is looked at.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES}, yrel::platform::UiAnswer{IDCANCEL}});
  {
    // The save waits on the main thread for the scan to end, so the test cannot move the clock
    // itself meanwhile. The ticker does it for the length of this block; without it the call would
    // wait for ever.
    yrel::session::testing::ClockTicker ticker(&clock);
    ASSERT_EQ(darvo->SaveModifiedBeforeScan(&goOn), S_OK);
  }
  const std::vector<std::string> shown = Shown();
  ASSERT_FALSE(shown.empty());
  // Only the first text is fixed. Showing the database choice adds further entries to the list.
  EXPECT_EQ(shown.front(), question);
  EXPECT_TRUE(job->IsFinished()) << "the save waited for the scan's end";
  EXPECT_EQ(root->PendingScanEndNotices(), 0) << "and for its handling";
  EXPECT_EQ(job->GetResult(), 1u) << "the scan ended by itself";
  EXPECT_NE(window->GetCurrentScanJob(), static_cast<IBackgroundJob*>(job)) << "the window let go of it";
  EXPECT_EQ(Mismatches(window->PeekMainStore(), 1), 0) << "the image is the scanned one";
}

TEST_F(ScanJobTest, APointSelectionScanShowsTheScanOriginAndTheTracksPointInItsNewWindow) {
  yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
  RegisterImageWindowViews();
  // Removes the window code again however the test ends, also when an ASSERT returns early.
  struct Factory {
    ~Factory() { CImageWindowPart::SetFactory(nullptr); }
  } factoryReset;
  Shape({"Plane", 64, 64, 1, 1});
  recording->SetSample0X(-30.0);
  recording->SetSample0Y(40.0);
  ASSERT_TRUE(recording->SetPointPosition(20.0, -10.0));
  CComPtr<IDispatch> object;
  ASSERT_EQ(darvo->ScanPlaneAndSelectPoint(&object), S_OK);
  const auto shown = Shown();
  ASSERT_TRUE(object) << (shown.empty() ? "" : shown.front());
  CRecordingDocument* window = root->GetCurrentDocument();
  ASSERT_NE(window, nullptr);
  auto* handle = dynamic_cast<CWindowModeView*>(window->ViewManager().GetCurrentView());
  ASSERT_NE(handle, nullptr);
  auto* view = dynamic_cast<CRecordingViewSelectPoint*>(handle->GetView());
  ASSERT_NE(view, nullptr) << "the window shows the point selection";
  const double voxel = window->PeekMainStore()->GetVoxelSizeX();
  double x = 0, y = 0;
  ASSERT_TRUE(view->GetSelectedPoint(&x, &y));
  // The points were set in micrometres and the view answers in metres. A tolerance of one voxel
  // allows for the view placing a point on its pixel grid.
  EXPECT_NEAR(x, -30e-6, voxel);
  EXPECT_NEAR(y, 40e-6, voxel);
  ASSERT_TRUE(view->GetSecondPoint(&x, &y));
  EXPECT_NEAR(x, 20e-6, voxel);
  EXPECT_NEAR(y, -10e-6, voxel);
  EXPECT_TRUE(view->IsSecondPointShown());
  ASSERT_TRUE(RunToEnd(CurrentJob()));
}

namespace {

// The client's events of one number.
int EventsOf(Handler& handler, LONG event) {
  int count = 0;
  for (const auto& call : handler.Calls()) count += call.dispid == 1 && call.event == event;
  return count;
}

// The selection view the current window shows.
template <class View>
View* CurrentSelectionView(CDarvoSessionRoot* root) {
  // Gives null when there is no current window, when the window shows no mode view, or when that
  // view is of another class. Callers can therefore test for the right display with a single null
  // check.
  CRecordingDocument* window = root->GetCurrentDocument();
  auto* handle = window ? dynamic_cast<CWindowModeView*>(window->ViewManager().GetCurrentView()) : nullptr;
  return handle ? dynamic_cast<View*>(handle->GetView()) : nullptr;
}

// Installs the image window code for as long as the object lives, so a test needs it only as its
// first local variable and the code is removed on every way out.
struct ImageViews {
  ImageViews() {
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
  }
  ~ImageViews() { CImageWindowPart::SetFactory(nullptr); }
};

TEST_F(ScanJobTest, AHorizontalLineScanShowsThePresetLineAndTheUsersLineReachesTheClient) {
  ImageViews views;
  Shape({"Plane", 64, 64, 1, 1});
  recording->SetSample0X(0.0);
  recording->SetSample0Y(0.0);
  // The frame has 64 lines, so 32 line spacings lead from the centre to the edge. The preset of
  // half that distance lies well inside the image.
  const double half = 32 * recording->GetLineSpacing();  // micrometres from the centre to the edge
  CComPtr<IDispatch> object;
  ASSERT_EQ(darvo->ScanPlaneAndSelectHorizontal(0.0, 0.5 * half, &object), S_OK);
  ASSERT_TRUE(object) << (Shown().empty() ? "" : Shown().front());
  auto* view = CurrentSelectionView<CRecordingViewSelectHorizontalLine>(root);
  ASSERT_NE(view, nullptr) << "the window shows the horizontal line selection";
  const double line = root->GetCurrentDocument()->PeekMainStore()->GetVoxelSizeY();
  double x = 0, y = 0;
  ASSERT_TRUE(view->GetSelectedLinePosition(&x, &y));
  EXPECT_NEAR(y, 0.5 * half * 1e-6, line) << "the line lies where the client preset it";
  handler.calls.clear();
  // The user's drag ends with the view's report.
  view->SetSelectedLinePosition(0, -0.75 * half * 1e-6);
  view->OnSelectedLineChanged();
  EXPECT_EQ(EventsOf(handler, eRootLineSelectionChanged), 1);
  double selected = 0;
  darvo->GetSelectedHorizontalLineY(&selected);
  EXPECT_NEAR(selected, -0.75 * half, line * 1e6) << "the client reads the user's line";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
}

TEST_F(ScanJobTest, ARangeScanShowsThePresetRangeAndTheClientAndTheUserMoveItBothWays) {
  ImageViews views;
  Shape({"Stack", 16, 16, 5, 1});
  recording->SetPlaneSpacing(1.0);  // half the stack: a = 2 um
  // The client counts from the middle of the stack in micrometres, the window from its end in
  // metres. Five planes of 1 um span 4 um, so the middle lies at 2 um, and the client's upper
  // bound of 1.5 becomes 3.5 um in the window.
  const double a = 2e-6;
  CComPtr<IDispatch> object;
  ASSERT_EQ(darvo->ScanVerticalPlaneAndSelectRange(1.5, -1.0, 0.5, &object), S_OK);
  ASSERT_TRUE(object) << (Shown().empty() ? "" : Shown().front());
  auto* view = CurrentSelectionView<CRecordingViewSelectRange>(root);
  ASSERT_NE(view, nullptr) << "the window shows the range selection";
  double upper = 0, lower = 0, current = 0;
  view->GetUpperPosition(&upper);
  view->GetLowerPosition(&lower);
  view->GetCurrentPosition(&current);
  EXPECT_NEAR(upper, a + 1.5e-6, 1e-12) << "the window starts at the client's preset";
  EXPECT_NEAR(lower, a - 1.0e-6, 1e-12);
  EXPECT_NEAR(current, a + 0.5e-6, 1e-12);
  // From the client to the window: -1.5 um from the middle is 0.5 um in the window. The view
  // follows within the call, without pumping.
  darvo->SetSelectedLowerPosition(-1.5);
  view->GetLowerPosition(&lower);
  EXPECT_NEAR(lower, a - 1.5e-6, 1e-12) << "the client's new bound reaches the window";
  handler.calls.clear();
  // From the user to the client: 3 um in the window is 1 um from the middle. As with the line, the
  // report call is what passes the new position on.
  view->SetCurrentPosition(a + 1.0e-6);
  view->OnRangeChanged();
  EXPECT_EQ(EventsOf(handler, eRootRangeSelectionChanged), 1);
  double selected = 0;
  darvo->GetSelectedCurrentPosition(&selected);
  EXPECT_NEAR(selected, 1.0, 1e-6) << "the client reads the user's position";
  darvo->GetSelectedLowerPosition(&selected);
  EXPECT_NEAR(selected, -1.5, 1e-6);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
}

// A line-select view's line, as its link part answers it.
struct DrawnLine final : ILineScanLink {
  // The link passes an address as a plain word, and the answer is written through it. The comma
  // expression first stores the value and then returns 1, which says that the question was
  // answered.
  LinkResult GetCenterX(LinkWord x) override { return *reinterpret_cast<double*>(x) = 4e-6, 1; }
  LinkResult GetCenterY(LinkWord y) override { return *reinterpret_cast<double*>(y) = -6e-6, 1; }
  LinkResult GetAngle(LinkWord degrees) override { return *reinterpret_cast<double*>(degrees) = 30, 1; }
  LinkResult GetLength(LinkWord metres) override { return *reinterpret_cast<double*>(metres) = length, 1; }
  double length = 10e-6;
};

// A line selection drawn as a curve or as a straight line.
struct DrawnShape final : ILineScanLink {
  // Answers the two questions with opposite values, so changing `curve` between two scans turns
  // the drawing from a curve into a straight line.
  LinkResult IsCurve() override { return curve ? 1 : 0; }
  LinkResult IsStraightLine() override { return curve ? 0 : 1; }
  bool curve = true;
};

TEST_F(ScanJobTest, ALineScanFollowsTheWindowsSelectionAsACurveOrAStraightLine) {
  Shape({"Plane", 8, 8, 1, 1});
  CSessionOperations* operations = root->EnsureOperations();
  CRecordingDocument* window = operations->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  DrawnShape drawn;
  // Both ends have to be joined, since each side finds the other through its own pointer. The
  // window's end is cleared before the test returns, because `drawn` is a local and the window
  // lives longer.
  window->m_xLineScanLink.m_linkB = &drawn;
  drawn.m_linkA = &window->m_xLineScanLink;
  Shape({"Line", 16, 1, 1, 1});
  // Starts from the wrong setting for a curve, so that the -1 found after the start must come from
  // the window's drawing.
  recording->SetNoodleMode(0);
  rastrion->old.calls.clear();
  ASSERT_EQ(operations->StartScan(window, recording, TRUE), window);
  EXPECT_EQ(recording->GetNoodleMode(), -1) << "a curve is drawn: the scan follows it";
  EXPECT_EQ(window->PeekMainStore()->GetImageKind(), kImageKind8);
  EXPECT_EQ(rastrion->old.CountCalls("StartScan(8,"), 1) << "the controller scans the curve";
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  drawn.curve = false;
  rastrion->old.calls.clear();
  ASSERT_EQ(operations->StartScan(window, recording, TRUE), window);
  EXPECT_EQ(recording->GetNoodleMode(), 0) << "a straight line again";
  EXPECT_EQ(window->PeekMainStore()->GetImageKind(), kImageKindLineScan);
  EXPECT_EQ(rastrion->old.CountCalls("StartScan(2,"), 1);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  window->m_xLineScanLink.m_linkB = nullptr;
}

TEST_F(ScanJobTest, ALineDrawnForTheNextLineScanBecomesTheScanFieldAndACurveTheScannersPath) {
  Shape({"Plane", 8, 8, 1, 1});
  CRecordingDocument* window = root->EnsureOperations()->StartScan(nullptr, recording, TRUE);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunToEnd(CurrentJob()));
  root->SetCurrentDocument(window);
  DrawnLine drawn;
  window->m_xLineScanLink.m_linkB = &drawn;
  drawn.m_linkA = &window->m_xLineScanLink;
  Shape({"Line", 16, 1, 1, 1});
  recording->SetZoomX(2.0);
  // The field's width at zoom 1: 16 samples times the spacing, times the present zoom of 2. At a
  // spacing of 1 um that is 32 um, and a line of 10 um then needs a zoom of 3.2 to fill the field.
  const double field = 16 * recording->GetSampleSpacing() * 1e-6 * 2.0;  // at zoom 1
  handler.calls.clear();
  EXPECT_EQ(drawn.NotifyLineChanged(), 1);
  EXPECT_DOUBLE_EQ(recording->GetRotation(), 30);
  EXPECT_NEAR(recording->GetSample0X(), 4.0, 1e-9);
  EXPECT_NEAR(recording->GetSample0Y(), -6.0, 1e-9);
  EXPECT_NEAR(recording->GetZoomX(), field / drawn.length, 1e-9) << "the line's length is the field's";
  EXPECT_NEAR(recording->GetZoomY(), field / drawn.length, 1e-9);
  EXPECT_EQ(EventsOf(handler, eRootLinescanLineChanged), 1) << "the client scans the line next";
  EXPECT_EQ(drawn.IsLocked(), 0) << "no scan runs: the line may be drawn";

  // Three points as x and y pairs in metres, which is why the count passed along is 3 and not 6.
  // The third point's x is 5e-6, checked below as the first half of entry 2.
  const double curve[6] = {1e-6, 2e-6, 3e-6, 4e-6, 5e-6, 1e-6};
  EXPECT_EQ(drawn.SetCurve(reinterpret_cast<LinkWord>(curve), 3), 1);
  ASSERT_EQ(rastrion->old.scannerPositions.size(), 3u) << "the curve is the scanner's path";
  EXPECT_DOUBLE_EQ(rastrion->old.scannerPositions[2].first, 5e-6);
  // No scan was asked for here: SetCurve itself has started the read-back. It runs until it is
  // stopped, so the test has to request the stop before it can wait for the end.
  CScanJob* job = CurrentJob();
  ASSERT_NE(job, nullptr);
  EXPECT_FALSE(job->IsFinished()) << "a read-back scan follows the path";
  EXPECT_EQ(job->GetDestination(), window);
  EXPECT_EQ(drawn.IsLocked(), 1) << "the line stays while the session scans";
  window->RequestStopFirstJob();
  ASSERT_TRUE(RunToEnd(job));
  window->m_xLineScanLink.m_linkB = nullptr;
}

}  // namespace
