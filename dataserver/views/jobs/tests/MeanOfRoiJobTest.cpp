// Region means against plain sums over the regions' masks, reuse of the
// curves of unchanged regions, what a stopped run leaves, and the display
// settings a run measures with.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kChannels = 2, kTimes = 5, kPlanes = 3, kLines = 16, kSamples = 20;

// The remainder keeps values at 250 or less, so they fit a byte, and each index has its own
// factor, so that a mix-up of planes, times or channels shows in the sums. Value(0, 0, 1, 2, 3) is
// 21 + 26 + 29 = 76.
int Value(int c, int t, int z, int y, int x) { return (x * 7 + y * 13 + z * 29 + t * 31 + c * 71) % 251; }

// Stops the run at the given stop check; with a gate, the first check
// waits until the test opens it.
class StoppingJob : public CMeanOfRoiJob {
 public:
  int stopAt = -1;
  BOOL WaitForStopRequest(DWORD timeout) override {
    // The exchange clears the gate as it is read, so only one check waits; later ones in the same
    // run pass straight on.
    if (gated.exchange(false)) {
      reached = true;
      while (!open) std::this_thread::yield();
    }
    // Checks are counted only while stopAt is 0 or more, because the test of stopAt comes first.
    if (stopAt >= 0 && checks++ >= stopAt) return TRUE;
    return CMeanOfRoiJob::WaitForStopRequest(timeout);
  }
  // The tests touch this count between runs, so it is a plain int, while the flags below are used
  // by both threads during a run and have to be atomic.
  int checks = 0;
  std::atomic<bool> gated{false}, reached{false}, open{false};
};

class MeanOfRoiJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = new CImageDataStore;
    const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
    ASSERT_EQ(store_->Allocate(kChannels, kTimes, kPlanes, kLines, kSamples, types, kStorageMemory, nullptr), 1);
    std::vector<BYTE> line(kSamples);
    for (int c = 0; c < kChannels; ++c)
      for (int t = 0; t < kTimes; ++t)
        for (int z = 0; z < kPlanes; ++z)
          for (int y = 0; y < kLines; ++y) {
            for (int x = 0; x < kSamples; ++x) line[x] = static_cast<BYTE>(Value(c, t, z, y, x));
            store_->WriteLine(c, t, z, y, kSamples, kImageType8Bit, line.data());
          }
    store_->SetVoxelSize(2e-6, 3e-6, 1e-6);
    overlay_ = new CVectorOverlay;
    // The order of adding gives the regions their indices 0, 1 and 2, which the tests use. All
    // three lie within the 20 by 16 image.
    AddBox(2, 2, 8, 6);
    AddBox(10, 4, 17, 14);
    AddBox(0, 9, 5, 15);
    notify_ = ::CreateWindowEx(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    job_ = new StoppingJob;
  }
  void TearDown() override {
    job_->Release();
    if (notify_) ::DestroyWindow(notify_);
    overlay_->DropUse();
    store_->Release();
  }
  void AddBox(double l, double t, double r, double b) {
    const OverlayPoint knots[] = {{l, t}, {r, b}};
    overlay_->AddElement(kOverlayRectangle, knots, 2);
  }
  // The result tells whether a run started, not whether it finished its work. The wait gives up
  // after 100000 rounds, so a hanging run cannot block the test for good.
  BOOL Run(BOOL force, BOOL area) {
    const BOOL started = job_->Start(store_, overlay_, &display_, force, area, TRUE, 0, 1, notify_);
    for (int i = 0; started && job_->IsRunning() && i < 100000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return started;
  }
  // Empties the queue of WM_COMMAND messages as it counts, so each call reports what was posted
  // since the last one.
  int PostedResults() {
    int n = 0;
    MSG message{};
    while (::PeekMessage(&message, notify_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(message.wParam) == CMeanOfRoiJob::kResultReady) ++n;
    return n;
  }
  // The plain sum over the region's mask, planes first..last.
  void Expect(int c, int r, int first, int last, bool area) {
    // Applies no display range: every pixel under the mask counts. It therefore fits only runs
    // whose thresholds let all values through.
    DWORD* mask = nullptr;
    RECT bounds{};
    const RECT boundary{0, 0, kSamples, kLines};
    ASSERT_TRUE(overlay_->MakeRoiMask(&mask, &bounds, boundary, r, 1.0, FALSE));
    // The mask holds one bit per pixel, lowest bit first, with each row filled up to whole 32-bit
    // words. At a width of 40 the stride is 2, and column 35 is bit 3 of the row's second word.
    // Rows and columns count from the corner of the bounds, not of the image.
    const int width = bounds.right - bounds.left, stride = (width + 31) / 32;
    std::vector<double> expected(kTimes, 0);
    for (int t = 0; t < kTimes; ++t) {
      double n = 0, sum = 0;
      for (int z = first; z <= last; ++z)
        for (int y = bounds.top; y < bounds.bottom; ++y)
          for (int x = bounds.left; x < bounds.right; ++x) {
            const int col = x - bounds.left;
            if ((mask[(y - bounds.top) * stride + col / 32] >> (col % 32)) & 1) ++n, sum += Value(c, t, z, y, x);
          }
      // The area adds up the pixels of all planes in the range: 24 pixels on each of 3 planes give
      // 72 * 6e-12. The mean is 0 when no pixel counts.
      expected[t] = area ? n * 2e-6 * 3e-6 : (n ? sum / n : 0);
    }
    // The mask belongs to the caller and comes from the C heap, so it is freed here and not
    // deleted.
    std::free(mask);
    int count = 0;
    auto curve = job_->GetResultCurve(c, r, &count);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(count, kTimes);
    for (int t = 0; t < kTimes; ++t) EXPECT_NEAR(curve[t], expected[t], 1e-9 * (1 + expected[t])) << "t " << t;
  }
  CImageDataStore* store_ = nullptr;
  CVectorOverlay* overlay_ = nullptr;
  StoppingJob* job_ = nullptr;
  HWND notify_ = nullptr;
  CRenderParameters display_;
};

}  // namespace

TEST_F(MeanOfRoiJobTest, MeansAndAreasMatchPlainSumsOverEachRegion) {
  // Region 1 is held to planes 1 and 2, region 2 to plane 2 alone, and region 0 keeps its default,
  // so one run covers three kinds of range.
  ASSERT_TRUE(overlay_->SetElementRange(1, 1, 2));
  ASSERT_TRUE(overlay_->SetElementRange(2, 2, 9));  // beyond the last plane: limited
  for (bool area : {false, true}) {
    SCOPED_TRACE(area ? "area" : "mean");
    ASSERT_TRUE(Run(FALSE, area));
    EXPECT_EQ(PostedResults(), 1);
    // One value is counted per region, channel and time point: 3 * 2 * 5 = 30.
    EXPECT_EQ(job_->GetMeasuredCount(), 3 * kChannels * kTimes) << "a new statistic measures everything";
    EXPECT_NEAR(job_->GetProgress(), 1.0, 1e-9);
    for (int c = 0; c < kChannels; ++c) {
      Expect(c, 0, 0, kPlanes - 1, area);  // every plane by default
      Expect(c, 1, 1, 2, area);
      Expect(c, 2, 2, 2, area);
    }
  }
  // Starts at -1 to show that the count is filled in even when there is no curve: region 3 is one
  // past the last region, and the number of time points still comes back.
  int count = -1;
  EXPECT_EQ(job_->GetResultCurve(0, 3, &count), nullptr);
  EXPECT_EQ(count, kTimes);
  EXPECT_EQ(job_->GetResultCurve(2, 0, &count), nullptr);
}

TEST_F(MeanOfRoiJobTest, OnlyChangedRegionsAreMeasuredAgain) {
  ASSERT_TRUE(Run(FALSE, FALSE));
  ASSERT_EQ(job_->GetMeasuredCount(), 3 * kChannels * kTimes);
  PostedResults();
  const struct {
    const char* name;
    void (*change)(CVectorOverlay*);
    BOOL force;
    int measured;
  } cases[] = {
      {"nothing changed", [](CVectorOverlay*) {}, FALSE, 0},
      {"one region moved",
       [](CVectorOverlay* o) { o->SetElementCenterSize(1, 12, 8, 5, 6); }, FALSE, kChannels * kTimes},
      {"a range changed forces all", [](CVectorOverlay* o) { o->SetElementRange(0, 1, 1); }, FALSE,
       3 * kChannels * kTimes},
      {"forced", [](CVectorOverlay*) {}, TRUE, 3 * kChannels * kTimes},
  };
  // The cases build on each other, as all change the same overlay: the moved region stays moved
  // and the new range stays set in the cases after them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(overlay_);
    ASSERT_TRUE(Run(c.force, FALSE));
    EXPECT_EQ(job_->GetMeasuredCount(), c.measured);
    // A run that finds every curve reusable and measures 0 values still posts its result.
    EXPECT_EQ(PostedResults(), 1);
    // Read back from the overlay because the third case narrows region 0 to plane 1; before that
    // the last plane is limited to the stack's.
    const int last = std::min(overlay_->GetElementRangeLast(0), kPlanes - 1);
    for (int ch = 0; ch < kChannels; ++ch) {
      Expect(ch, 0, overlay_->GetElementRangeFirst(0), last, false);
      Expect(ch, 1, 0, kPlanes - 1, false);
      Expect(ch, 2, 0, kPlanes - 1, false);
    }
  }
}

TEST_F(MeanOfRoiJobTest, AStoppedRunPostsNothingAndKeepsThePreviousCurves) {
  ASSERT_TRUE(Run(FALSE, FALSE));
  ASSERT_EQ(PostedResults(), 1);
  int count = 0;
  auto before = job_->GetResultCurve(1, 2, &count);
  ASSERT_NE(before, nullptr);
  // The count is still 0, so four checks pass and the fifth stops the run. It then stands at 5 or
  // more, so the stopAt of 2 further down stops the next run at its very first check.
  job_->stopAt = 4;
  ASSERT_TRUE(Run(FALSE, TRUE));  // the area: everything would be measured again
  EXPECT_EQ(PostedResults(), 0);
  EXPECT_TRUE(job_->IsFinished());
  auto after = job_->GetResultCurve(1, 2, &count);
  ASSERT_NE(after, nullptr);
  for (int t = 0; t < kTimes; ++t) EXPECT_EQ(after[t], before[t]);

  // A region moved during the stopped run is measured again by the next one:
  // the curves in hand were made before it moved.
  job_->stopAt = 2;
  overlay_->SetElementCenterSize(2, 4, 12, 4, 4);
  ASSERT_TRUE(Run(FALSE, FALSE));
  EXPECT_EQ(PostedResults(), 0);
  job_->stopAt = -1;
  ASSERT_TRUE(Run(FALSE, FALSE));
  EXPECT_EQ(PostedResults(), 1);
  // Only region 2 is measured, 2 * 5 = 10 values: the two stopped runs have not cost regions 0 and
  // 1 their mean curves.
  EXPECT_EQ(job_->GetMeasuredCount(), kChannels * kTimes);
  for (int c = 0; c < kChannels; ++c) Expect(c, 2, 0, kPlanes - 1, false);
}

TEST_F(MeanOfRoiJobTest, AStopAskedWhileTheLastValueIsMeasuredPostsNothing) {
  ASSERT_TRUE(Run(FALSE, FALSE));
  ASSERT_EQ(PostedResults(), 1);
  int count = 0;
  auto before = job_->GetResultCurve(0, 0, &count);
  ASSERT_NE(before, nullptr);
  // Each measured value is checked before and after: the last check of a
  // run that measures everything (the area) comes after its last value.
  const int values = 3 * kChannels * kTimes;
  job_->checks = 0;
  // 30 values make 60 checks, numbered 0 to 59, so stopAt is 59 and only the last check answers
  // TRUE. The count of 60 below confirms that every value was measured before the stop.
  job_->stopAt = 2 * values - 1;
  ASSERT_TRUE(Run(FALSE, TRUE));
  EXPECT_EQ(job_->checks, 2 * values);
  EXPECT_TRUE(job_->IsFinished());
  EXPECT_EQ(PostedResults(), 0);
  auto after = job_->GetResultCurve(0, 0, &count);
  ASSERT_NE(after, nullptr);
  for (int t = 0; t < kTimes; ++t) EXPECT_EQ(after[t], before[t]) << "the mean curves stay";
}

TEST_F(MeanOfRoiJobTest, ARunMeasuresWithTheThresholdsOfItsStartWhateverTheViewSetsMeanwhile) {
  // 0 to 255 lets every value through. The range set during the run, 254 to 254, lets none
  // through, as values end at 250, so a run that read the view's record late would give means of
  // 0.
  for (int c = 0; c < kChannels; ++c) display_.SetRangeFirst(c, 0), display_.SetRangeLast(c, 255);
  // Has to be set before Start, or the run's first check could pass before the gate is closed.
  job_->gated = true;
  ASSERT_TRUE(job_->Start(store_, overlay_, &display_, TRUE, FALSE, TRUE, 0, kPlanes - 1, notify_));
  while (!job_->reached) std::this_thread::yield();
  // The view's record changes while the run waits at its first stop check.
  for (int c = 0; c < kChannels; ++c) display_.SetRangeFirst(c, 254), display_.SetRangeLast(c, 254);
  // Opened only after the ranges have changed, so whatever the run measures after its first check
  // is measured with the view's new settings in place.
  job_->open = true;
  for (int i = 0; job_->IsRunning() && i < 100000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(PostedResults(), 1);
  for (int c = 0; c < kChannels; ++c)
    for (int r = 0; r < 3; ++r) Expect(c, r, 0, kPlanes - 1, false);
}

TEST_F(MeanOfRoiJobTest, NothingStartsWithoutRegions) {
  // SetUp adds three regions, so they have to go first. Start is called directly, since a refused
  // start leaves no run to wait for.
  overlay_->RemoveAllElements();
  EXPECT_FALSE(job_->Start(store_, overlay_, &display_, FALSE, FALSE, TRUE, 0, 0, notify_));
  EXPECT_FALSE(job_->Start(nullptr, overlay_, &display_, FALSE, FALSE, TRUE, 0, 0, notify_));
}
