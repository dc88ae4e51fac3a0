// The render-series job end to end on the 3D library's own render series:
// a turning cube rendered into the destination it prepares, progress while
// it runs, an abort that ends it early without a message, and a failing
// render shown with its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "interfaces/render3d/RenderProperties.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/Clock.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using yrel::testing::PhantomChannel;

// Run is lifted into the public section, so the failing-render test can execute the job's body on
// its own thread instead of going through Start and Resume.
class LibraryJob : public CRenderSeriesJob {
 public:
  using CRenderSeriesJob::CRenderSeriesJob;
  using CRenderSeriesJob::Run;
};

class RenderSeriesJobLibraryTest : public ::testing::Test {
 protected:
  // The COM apartment comes first, then the library module, then the application, and only then
  // the series object, which is created through the library's class map. A failed ASSERT stops the
  // set-up there, and the test body does not run.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // A function-local static runs its initialiser once per process, so the module is started by
    // the first test only. The stored result makes later tests fail too if that start failed.
    static const bool started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
    ASSERT_TRUE(started);
    yrel::platform::TakeUiCalls();
    app_ = std::make_unique<CDarvoApp>();
    ASSERT_EQ(CreateLibraryObject(CLSID_RenderSeries, IID_IRenderSeries, reinterpret_cast<void**>(&series_)), S_OK);
  }
  // Members are destroyed only after TearDown returns, so the series, the stores and the
  // application are let go here by hand, while COM is still initialised.
  void TearDown() override {
    series_.Release();
    if (source_) source_->Release();
    if (destination_) destination_->Release();
    app_.reset();
    yrel::platform::TakeUiCalls();
    ClearRecordedError();
    CoUninitialize();
  }
  // A series of `keys` turns of the cube about y in render mode `mode`.
  void MakeSeries(LONG keys, LONG mode) {
    CComPtr<IDispatch> base;
    ASSERT_EQ(series_->get_Properties(&base), S_OK);
    CComPtr<IRenderProperties> properties;
    ASSERT_EQ(base->QueryInterface(IID_PPV_ARGS(&properties)), S_OK);
    ASSERT_EQ(properties->put_RenderMode(mode), S_OK);
    ASSERT_EQ(properties->put_BackgroundColor(0), S_OK);
    ASSERT_EQ(series_->put_Count(keys), S_OK);
    // Key k is turned by 30 * k degrees about the second axis: three keys stand at 0, 30 and 60
    // degrees, and the frames between them are left to the series.
    for (LONG k = 0; k < keys; ++k) {
      CComPtr<IDispatch> frame;
      ASSERT_EQ(series_->get_Frame(k, &frame), S_OK);
      CComPtr<IRenderProperties> key;
      ASSERT_EQ(frame->QueryInterface(IID_PPV_ARGS(&key)), S_OK);
      ASSERT_EQ(key->SetRotationAngles(0, 30.0 * k, 0), S_OK);
    }
  }
  // The job's source and a destination of its preparing.
  void MakeStores(LibraryJob& job, const RenderSeriesSettings& settings, int size) {
    PhantomChannel cube;
    cube.shape = PhantomChannel::Box;
    phantom_ = std::make_unique<yrel::testing::VolumePhantom>();
    ASSERT_TRUE(phantom_->Build(size, size, size, {cube}));
    // The phantom keeps its store behind its bridge; the job takes a store.
    source_ = new CImageDataStore;
    const int types[] = {kImageType8Bit};
    // One channel, one time point and a cube of `size` planes, lines and samples, the same extents
    // as the phantom, so the loops below copy voxel for voxel.
    ASSERT_EQ(source_->Allocate(1, 1, size, size, size, types, 0, nullptr), 1);
    std::vector<uint8_t> line(static_cast<size_t>(size));
    for (int z = 0; z < size; ++z)
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) line[x] = static_cast<uint8_t>(phantom_->Value(0, x, y, z));
        ASSERT_EQ(source_->WriteLine(0, 0, z, y, size, kImageType8Bit, line.data()), 1);
      }
    CImageGeometry geometry;
    // PrepareDestination fills the geometry from the settings and the source, so it has to run
    // before the destination can be allocated like it. The job gets both stores last, when they
    // are ready for a render.
    ASSERT_EQ(job.PrepareDestination(geometry, &settings, source_->GetGeometry()), 1);
    destination_ = new CImageDataStore;
    ASSERT_EQ(destination_->AllocateLike(geometry), 1);
    job.SetStores(source_, destination_);
  }
  // Samples of the destination's red channel in plane z that are lit.
  int Lit(int z) {
    const CImageGeometry g = destination_->GetGeometry();
    std::vector<uint8_t> line(g.m_nSamples);
    int lit = 0;
    for (DWORD y = 0; y < g.m_nLines; ++y) {
      destination_->ReadLine(0, 0, z, static_cast<int>(y), static_cast<int>(line.size()), kImageType8Bit, line.data());
      // The count takes samples strictly above 100, so a dark background or a faintly shaded edge
      // does not count as lit.
      lit += static_cast<int>(std::count_if(line.begin(), line.end(), [](uint8_t v) { return v > 100; }));
    }
    return lit;
  }
  std::unique_ptr<CDarvoApp> app_;
  CComPtr<IRenderSeries> series_;
  std::unique_ptr<yrel::testing::VolumePhantom> phantom_;
  // Both stores are raw pointers whose first reference, from new, belongs to the fixture. They
  // stay null when a test ends before MakeStores, which is why TearDown tests them.
  CImageDataStore* source_ = nullptr;
  CImageDataStore* destination_ = nullptr;
};

TEST_F(RenderSeriesJobLibraryTest, TheJobRendersEveryFrameOfATurningCubeOnItsThread) {
  MakeSeries(3, 5);
  RenderSeriesSettings settings;
  // Kind 3 with more than one key frame puts the frames into planes: three keys and five frames
  // give the five planes asserted below.
  settings.kind = 3, settings.width = 32, settings.height = 24, settings.frameCount = 5;
  LibraryJob job(series_, settings);
  MakeStores(job, settings, 20);
  ASSERT_EQ(destination_->GetGeometry().m_nPlanes, 5u);
  ASSERT_TRUE(job.Start());
  ASSERT_TRUE(job.Resume());
  std::vector<double> seen;
  // The loop waits for the job to finish by itself, because Stop would ask a running job to end.
  // Each pass also samples the progress; 120000 is the sum of the sleeps, so the real wait can be
  // longer.
  for (int waited = 0; waited < 120000 && job.IsRunning(); waited += 5) {
    seen.push_back(job.GetProgress());
    Sleep(5);
  }
  EXPECT_EQ(job.Stop(60000), 1u);
  // Equal neighbours pass is_sorted, so polling faster than the job advances does no harm; only a
  // value that falls back fails.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress only grows";
  EXPECT_DOUBLE_EQ(job.GetProgress(), 1.0);
  EXPECT_EQ(job.GetStepCount(), 4) << "the last frame";
  EXPECT_EQ(job.GetStepTotal(), 0) << "the only time point";
  for (int z = 0; z < 5; ++z) EXPECT_GT(Lit(z), 20) << "plane " << z;
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no message";
}

TEST_F(RenderSeriesJobLibraryTest, AStopAbortsTheRenderAndLeavesTheLaterFramesUnwritten) {
  MakeSeries(2, 2);  // shadow rendering: slow enough to stop in the middle
  RenderSeriesSettings settings;
  settings.kind = 3, settings.width = 96, settings.height = 96, settings.frameCount = 400;
  LibraryJob job(series_, settings);
  MakeStores(job, settings, 64);
  ASSERT_TRUE(job.Start());
  ASSERT_TRUE(job.Resume());
  // Waiting for a step count of at least 1 makes sure the render is under way, so the stop meets
  // it in the middle and not before its start.
  for (int waited = 0; waited < 120000 && job.GetStepCount() < 1 && job.IsRunning(); waited += 2) Sleep(2);
  ASSERT_TRUE(job.IsRunning()) << "the series ended before it could be stopped";
  EXPECT_TRUE(job.RequestStop());
  EXPECT_EQ(job.Stop(60000), 1u);
  EXPECT_LT(job.GetProgress(), 1.0);
  // Step counts are zero-based, so 399 would mean the last of the 400 frames had been reached.
  EXPECT_LT(job.GetStepCount(), 399);
  EXPECT_EQ(Lit(399), 0) << "the last frame was never rendered";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "an abort is no error";
}

TEST_F(RenderSeriesJobLibraryTest, AFailingRenderIsShownWithItsText) {
  // MakeSeries asserts that the mode's setter returns S_OK, so the bad mode is not refused there
  // and the failure appears only when Run renders.
  MakeSeries(2, 9);  // no such render mode
  RenderSeriesSettings settings;
  settings.kind = 3, settings.width = 16, settings.height = 16, settings.frameCount = 2;
  LibraryJob job(series_, settings);
  MakeStores(job, settings, 8);
  // Run returns 1 for a failed render as well; the failure is visible only through the recorded
  // error, which ShowRecordedErrors turns into a message below.
  EXPECT_EQ(job.Run(), 1u);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "the job forwards its failure";
  MSG msg;  // the thread the job list shows from has a queue
  // PeekMessageA with PM_NOREMOVE gives the calling thread a message queue without taking anything
  // from it. It stands after Run, because Run is expected to forward its failure from a thread
  // that has none yet.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  ShowRecordedErrors();
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].text.empty());
}

}  // namespace
