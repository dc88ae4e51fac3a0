// Line means and lengths over threshold against plain sums over the time
// image through the display tables, the rectangle from the overlay in x-t
// and t-x, what starts a run, what a stopped or detached run leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/jobs/MeanOfLineJob.h"
#include "platform/win/WinUser.h"

namespace mean_of_line_job_test {

constexpr int kSamples = 40, kTimes = 30;
constexpr double kVoxelX = 0.25e-6;
// Channel 0 8-bit, 1 12-bit, 2 float (which the line statistics cannot read).
const int kTypes[3] = {kImageType8Bit, kImageType12Bit, kImageTypeFloat};

// The factors keep channel 0 at 96 * 2 = 192 or less, which fits a byte, and the others at 96 * 40
// = 3840 or less, which fits 12 bits. For x 3 and t 2, channel 0 gives (111 + 22) % 97 = 36 and so
// 72, and channel 1 gives 41 and so 1640.
int Raw(int c, int t, int x) {
  const int v = (x * 37 + t * 11 + c * 5) % 97;
  return c == 0 ? v * 2 : v * 40;
}

// Ends a run at a chosen stop check. With stopAt at -1 the base class alone decides and nothing is
// counted; with stopAt 1 the first check goes to the base and the second answers TRUE. The count
// is not set back between runs.
class StoppingJob : public CMeanOfLineJob {
 public:
  int stopAt = -1, checks = 0;
  BOOL WaitForStopRequest(DWORD timeout) override {
    if (stopAt >= 0 && checks++ >= stopAt) return TRUE;
    return CMeanOfLineJob::WaitForStopRequest(timeout);
  }
};

class MeanOfLineJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = new CImageDataStore;
    // One plane of one line per time point makes the store a time image: 30 time points of 40
    // samples in each of three channels.
    ASSERT_EQ(store_->Allocate(3, kTimes, 1, 1, kSamples, kTypes, kStorageMemory, nullptr), 1);
    for (int c = 0; c < 3; ++c)
      for (int t = 0; t < kTimes; ++t) {
        std::vector<BYTE> bytes(kSamples);
        std::vector<WORD> words(kSamples);
        std::vector<float> floats(kSamples);
        for (int x = 0; x < kSamples; ++x) {
          // The byte is cut from the word, which loses bits for channels 1 and 2, but only channel
          // 0 writes the bytes.
          bytes[x] = static_cast<BYTE>(words[x] = static_cast<WORD>(Raw(c, t, x)));
          floats[x] = static_cast<float>(Raw(c, t, x));
        }
        if (c == 0) store_->WriteLine(c, t, 0, 0, kSamples, kTypes[c], bytes.data());
        else if (c == 1) store_->WriteLine(c, t, 0, 0, kSamples, kTypes[c], words.data());
        else store_->WriteLine(c, t, 0, 0, kSamples, kTypes[c], floats.data());
      }
    store_->SetVoxelSize(kVoxelX, 1e-6, 1e-6);
    // A falling curve on channel 0; the display values come from the tables.
    CChannelLookupTables* lut = nullptr;
    ASSERT_TRUE(store_->GetLookupTables(&lut) && lut);
    std::vector<BYTE> ramp(256);
    // The ramp falls from 255 to 128, so a comparison of raw values gives other results than one
    // of display values: raw 72 lies below the range 150 to 230 set further down, yet it maps to
    // 219 and counts.
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i / 2);
    ASSERT_TRUE(lut->SetCurveFromTable8(0, ramp.data()));
    table8_.resize(256);
    // Both tables are copied into the fixture, so the reference to the lookup tables can be
    // dropped right after.
    lut->GetTable8(0, table8_.data(), 0);
    table12_.resize(4096);
    lut->GetTable16(1, table12_.data(), 0);
    lut->DropUse();
    display_.m_displayMode = 0x2132;
    display_.SetRangeFirst(0, 150), display_.SetRangeLast(0, 230);
    display_.SetRangeFirst(1, 1000), display_.SetRangeLast(1, 3000);
    overlay_ = new CVectorOverlay;
    // The window belongs to the test thread, so what a run posts stays in this thread's queue
    // until Posted takes it out.
    notify_ = ::CreateWindowEx(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    job_ = new StoppingJob;
  }
  void TearDown() override {
    // Null when a test has let go of the job itself.
    if (job_) job_->Release();
    if (notify_) ::DestroyWindow(notify_);
    overlay_->DropUse();
    store_->Release();
  }
  void Select(double x0, double y0, double x1, double y1) {
    // Leaves the new rectangle as the only element, so a run cannot pick up one from an earlier
    // case.
    overlay_->RemoveAllElements();
    const OverlayPoint knots[] = {{x0, y0}, {x1, y1}};
    ASSERT_TRUE(overlay_->AddElement(kOverlayRectangle, 2, knots));
  }
  // Returns what Start answered, which says nothing about how the run ended: a stopped run gives
  // TRUE, and so does a repeated request that starts no run. The wait is bounded, so a run that
  // hangs fails the test's checks instead of blocking it for good.
  BOOL Run(BOOL force, BOOL length) {
    const BOOL started = job_->Start(store_, overlay_, &display_, this, force, length, notify_);
    for (int i = 0; started && job_->IsRunning() && i < 100000; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return started;
  }
  // Takes every WM_COMMAND out of the queue and counts the result messages among them. Calling it
  // without using the count clears what an earlier run posted.
  int Posted() {
    int n = 0;
    MSG message{};
    while (::PeekMessage(&message, notify_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(message.wParam) == CMeanOfLineJob::kResultReady) ++n;
    return n;
  }
  int Display(int c, int raw) const { return c == 0 ? table8_[raw] : table12_[raw]; }
  // The plain mean or length of channel c over samples l..r-1 of time point t.
  double Expected(int c, int t, int l, int r, bool length) const {
    // Both ends of the range count as inside. Ten samples within it give a length of 10 * 0.25e-6
    // = 2.5e-6; a line with none gives 0 for the mean as well as the length.
    const int low = display_.GetRangeFirst(c), high = display_.GetRangeLast(c);
    double n = 0, sum = 0;
    for (int x = l; x < r; ++x) {
      const int d = Display(c, Raw(c, t, x));
      if (d >= low && d <= high) ++n, sum += d;
    }
    return length ? n * kVoxelX : n ? sum / n : 0;
  }

  CImageDataStore* store_ = nullptr;
  CVectorOverlay* overlay_ = nullptr;
  CRenderParameters display_;
  std::vector<BYTE> table8_;
  std::vector<WORD> table12_;
  HWND notify_ = nullptr;
  StoppingJob* job_ = nullptr;
};

TEST_F(MeanOfLineJobTest, MeansAndLengthsEqualPlainSumsOverTheRectangle) {
  struct Case {
    const char* what;
    DWORD section;
    double x0, y0, x1, y1;
    // RECT lists left, top, right, bottom. Knots are cut to whole samples and the end is
    // exclusive, so 3.7 to 21.9 covers samples 3 to 20. A zero width still covers one sample, and
    // a rectangle wholly outside stands for the whole image. In t-x the knots' x is the time, so
    // the two axes change places.
    RECT expected;  // samples l..r-1, time points t..b-1
  } cases[] = {
      {"x-t, top left to bottom right", 0x2132, 3.7, 2.2, 21.9, 17.5, {3, 2, 21, 17}},
      {"x-t, bottom right to top left", 0x2132, 21.9, 17.5, 3.7, 2.2, {3, 2, 21, 17}},
      {"x-t, zero width", 0x2132, 8.0, 4.0, 8.0, 12.0, {8, 4, 9, 12}},
      {"x-t, reaching past the image", 0x2132, 30.0, 20.0, 70.0, 90.0, {30, 20, kSamples, kTimes}},
      {"x-t, wholly outside", 0x2132, 50.0, 40.0, 60.0, 45.0, {0, 0, kSamples, kTimes}},
      {"t-x: time across", 0x2139, 2.2, 3.7, 17.5, 21.9, {3, 2, 21, 17}},
      {"t-x, drawn the other way", 0x2139, 17.5, 21.9, 2.2, 3.7, {3, 2, 21, 17}},
  };
  // The first two cases cover the same samples, yet each pass expects a message: mean and length
  // alternate, so a request always differs from the one before it.
  for (const Case& k : cases)
    for (bool length : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.what << (length ? ", length" : ", mean"));
      display_.m_displayMode = k.section;
      Select(k.x0, k.y0, k.x1, k.y1);
      ASSERT_TRUE(Run(FALSE, length));
      // The result's fields are read between Lock and Unlock; CopyCurve is called without the lock
      // held.
      job_->Lock();
      EXPECT_EQ(job_->GetResultFirstLine(), k.expected.top);
      EXPECT_EQ(job_->GetResultEndLine(), k.expected.bottom);
      EXPECT_EQ(job_->GetResultMode(), length ? CMeanOfLineJob::kLength : CMeanOfLineJob::kMean);
      job_->Unlock();
      for (int c = 0; c < 2; ++c) {
        int count = 0;
        auto curve = job_->CopyCurve(c, &count);
        ASSERT_NE(curve, nullptr) << "channel " << c;
        ASSERT_EQ(count, k.expected.bottom - k.expected.top);
        for (int i = 0; i < count; ++i)
          ASSERT_DOUBLE_EQ(curve[i], Expected(c, k.expected.top + i, k.expected.left, k.expected.right, length))
              << "channel " << c << " time point " << k.expected.top + i;
      }
      int count = 0;
      EXPECT_EQ(job_->CopyCurve(2, &count), nullptr) << "the float channel has no curve, not one of zeros";
      EXPECT_EQ(Posted(), 1);
    }
}

TEST_F(MeanOfLineJobTest, TheSameRequestStartsNoRunAndAnotherMeasureAlwaysDoes) {
  Select(1, 1, 10, 10);
  ASSERT_TRUE(Run(FALSE, FALSE));
  ASSERT_EQ(job_->GetRunCount(), 1);
  // Clears the first run's message, so that the count of 0 below speaks for the repeated request
  // alone.
  Posted();
  ASSERT_TRUE(Run(FALSE, FALSE));
  EXPECT_EQ(job_->GetRunCount(), 1) << "same rectangle, measure and channels";
  EXPECT_EQ(Posted(), 0);
  ASSERT_TRUE(Run(FALSE, TRUE));
  EXPECT_EQ(job_->GetRunCount(), 2) << "length instead of mean";
  ASSERT_TRUE(Run(TRUE, TRUE));
  EXPECT_EQ(job_->GetRunCount(), 3) << "forced";
  // 1.5 is cut to sample 1, the same as the knot before it, while the 2 further down moves the
  // left edge by a sample.
  Select(1.5, 1, 10, 10);
  ASSERT_TRUE(Run(FALSE, TRUE));
  EXPECT_EQ(job_->GetRunCount(), 3) << "knots within the same samples";
  Select(2, 1, 10, 10);
  ASSERT_TRUE(Run(FALSE, TRUE));
  EXPECT_EQ(job_->GetRunCount(), 4);
  display_.m_displayMode = 0x2130;
  EXPECT_FALSE(job_->Start(store_, overlay_, &display_, this, FALSE, TRUE, notify_)) << "no time image shown";
  job_->Lock();
  EXPECT_FALSE(job_->HasResult()) << "and the result is freed";
  job_->Unlock();
}

TEST_F(MeanOfLineJobTest, AStoppedRunKeepsTheOlderResultAndPostsNothing) {
  Select(0, 0, 10, 5);
  ASSERT_TRUE(Run(FALSE, FALSE));
  Posted();
  // Check 0 passes and check 1 stops the run.
  job_->stopAt = 1;  // inside channel 0's lines
  Select(0, 0, 20, 25);
  // TRUE here means only that the run started; that it was stopped shows in the missing message
  // and the older end line.
  ASSERT_TRUE(Run(FALSE, FALSE));
  EXPECT_EQ(Posted(), 0);
  job_->Lock();
  EXPECT_EQ(job_->GetResultEndLine(), 5) << "the older result";
  job_->Unlock();
  job_->stopAt = -1;
  // The request is not forced, so a run starts only if the stopped one was not recorded as done.
  ASSERT_TRUE(Run(FALSE, FALSE)) << "the same rectangle again is not taken for done";
  job_->Lock();
  EXPECT_EQ(job_->GetResultEndLine(), 25);
  job_->Unlock();
  EXPECT_EQ(Posted(), 1);
}

TEST_F(MeanOfLineJobTest, ADetachedOrReleasedRunPostsToNoWindow) {
  Select(0, 0, kSamples, kTimes);
  ASSERT_TRUE(job_->Start(store_, overlay_, &display_, this, TRUE, FALSE, notify_));
  job_->Detach();
  for (int i = 0; job_->IsRunning() && i < 100000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(Posted(), 0);
  // Let go while it runs: the job ends on its own, the store stays counted.
  ASSERT_TRUE(job_->Start(store_, overlay_, &display_, this, TRUE, TRUE, notify_));
  job_->RequestStop();
  job_->Detach();
  job_->Release();
  // Keeps TearDown from releasing the job a second time.
  job_ = nullptr;
  // Gives a message posted late the time to arrive before the queue is counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Posted(), 0);
}

}  // namespace mean_of_line_job_test
