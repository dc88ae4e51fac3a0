// The deconvolution worker: the x-z and y-z sections it extracts and has
// restored channel by channel, its result's validity and lock, a request
// that arrives during a computation, and failures that fail one request.
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <vector>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/views/modes/DeconvolutionSectionWorker.h"
#include "dataserver/views/modes/DeconvolutionWorker.h"
#include "platform/base/ManualClock.h"
#include "platform/win/WinUser.h"

namespace {

// Planes, lines and samples differ in number, so a section cut along the wrong dimension fails the
// width or plane checks.
constexpr int kChannels = 2, kPlanes = 3, kLines = 4, kSamples = 5;

class DeconvolutionWorkerTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // The expected values below rest on the pattern this fills in: x + 10 y + 100 z + 1000 time +
    // 10000 channel. The largest, 11234 for two channels and two time points, still fits a WORD.
    source_ = Fill(document_, kChannels, 2, kPlanes, kLines, kSamples);
    worker_ = new CDeconvolutionWorker([this](CImageDataStore* section, int channel, const CDeconvolutionParameters&) {
      // Noted before the hook and the throw, so that a call that fails still counts.
      calls_.push_back(channel);
      if (during_) during_();
      if (throws_) throw std::runtime_error("component failed");
      // Restores by adding one to every sample.
      const CImageGeometry g = section->GetGeometry();
      std::vector<WORD> line(g.m_nSamples);
      for (DWORD z = 0; z < g.m_nPlanes; ++z) {
        section->ReadLine(channel, 0, static_cast<int>(z), 0, static_cast<int>(g.m_nSamples), kImageType16Bit,
                          line.data());
        for (WORD& v : line) ++v;
        section->WriteLine(channel, 0, static_cast<int>(z), 0, static_cast<int>(g.m_nSamples), kImageType16Bit,
                           line.data());
      }
      // The tests use four answers: 1 for done, 0 for failed, -1 for stopped and -3 for missing
      // components.
      return answer_;
    });
  }
  void TearDown() override {
    // Released while document_, whose store the requests read, still exists.
    worker_->Release();
    RecordingDocumentTest::TearDown();
  }
  static WORD Sample(CImageDataStore* store, int c, int z, int x) {
    std::vector<WORD> line(store->GetGeometry().m_nSamples);
    store->ReadLine(c, 0, z, 0, static_cast<int>(line.size()), kImageType16Bit, line.data());
    return line[static_cast<size_t>(x)];
  }

  CRecordingDocument document_;
  CImageDataStore* source_ = nullptr;
  CDeconvolutionWorker* worker_ = nullptr;
  std::vector<int> calls_;
  // Runs in the middle of a restoration when set, which lets a test act at a moment when the
  // worker is busy.
  std::function<void()> during_;
  bool throws_ = false;
  int answer_ = 1;
};

}  // namespace

TEST_F(DeconvolutionWorkerTest, SectionsAreExtractedAtTheRequestedTimeAndRestoredPerChannel) {
  struct Case {
    const char* name;
    int column, row, width;
  } cases[] = {{"x-z at line 2", -1, 2, kSamples}, {"y-z at sample 3", 3, -1, kLines}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls_.clear();
    // A column or row of -1 means that cut is not asked for. The last argument is the time point;
    // 1 here gives the 1000 in the expected values.
    ASSERT_TRUE(worker_->SetRequest(nullptr, source_, c.column, c.row, 0, 1));
    EXPECT_TRUE(worker_->HasPendingRequest());
    ASSERT_TRUE(worker_->ProcessRequest());
    // One call per channel, in ascending order, on a section that holds both channels.
    EXPECT_EQ(calls_, (std::vector<int>{0, 1}));
    CImageDataStore* result = worker_->LockResult();
    ASSERT_NE(result, nullptr);
    const CImageGeometry g = result->GetGeometry();
    EXPECT_EQ(static_cast<int>(g.m_nSamples), c.width);
    EXPECT_EQ(g.m_nLines, 1u);
    EXPECT_EQ(static_cast<int>(g.m_nPlanes), kPlanes);
    EXPECT_EQ(g.m_nTimePoints, 1u);
    for (int ch = 0; ch < kChannels; ++ch)
      for (int z = 0; z < kPlanes; ++z)
        for (int k = 0; k < c.width; ++k) {
          // In the y-z cut k runs along the recording's lines, in the x-z cut along its samples.
          // For column 3, k = 2, plane 1 and channel 1 the value is 3 + 20 + 100 + 1000 + 10000,
          // plus the 1 of the restoration: 11124.
          const int x = c.column >= 0 ? c.column : k, y = c.column >= 0 ? k : c.row;
          EXPECT_EQ(Sample(result, ch, z, k), x + 10 * y + 100 * z + 1000 * 1 + 10000 * ch + 1);
        }
    // Without the unlock the next case's request would stay held back, as a locked result may not
    // be replaced.
    worker_->UnlockResult();
  }
  EXPECT_TRUE(worker_->IsFinished());
}

TEST_F(DeconvolutionWorkerTest, AResultInUseKeepsTheRequestAndADoneResultIsPostedToTheView) {
  ASSERT_TRUE(worker_->SetRequest(nullptr, source_, -1, 0, 0, 0));
  ASSERT_TRUE(worker_->ProcessRequest());
  ASSERT_NE(worker_->LockResult(), nullptr);
  HWND view = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The request is accepted although the result is locked; it is merely kept out of sight until
  // the unlock.
  ASSERT_TRUE(worker_->SetRequest(view, source_, -1, 1, 0, 0));
  EXPECT_FALSE(worker_->HasPendingRequest()) << "the view is drawing the result";
  calls_.clear();
  // With the result locked this returns TRUE and restores nothing, so the worker neither ends nor
  // loses the request.
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_TRUE(calls_.empty());
  worker_->UnlockResult();
  EXPECT_TRUE(worker_->HasPendingRequest());
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_TRUE(worker_->IsResultValid());
  MSG message{};
  // The notice is posted, not sent, so it lies in this thread's queue until it is fetched here.
  ASSERT_TRUE(::PeekMessage(&message, view, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(message.wParam, CDeconvolutionWorker::kResultReady);
  ::DestroyWindow(view);
}

TEST_F(DeconvolutionWorkerTest, ARequestDuringAComputationLeavesThatResultInvalid) {
  ASSERT_TRUE(worker_->SetRequest(nullptr, source_, -1, 0, 0, 0));
  during_ = [this] {
    during_ = nullptr;
    worker_->SetRequest(nullptr, source_, -1, 3, 0, 0);
  };
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_FALSE(worker_->IsResultValid());
  // An invalid result gives no pointer, and so no unlock follows here.
  EXPECT_EQ(worker_->LockResult(), nullptr);
  EXPECT_FALSE(worker_->IsFinished()) << "a request is still pending";
  ASSERT_TRUE(worker_->ProcessRequest());
  CImageDataStore* result = worker_->LockResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Sample(result, 0, 0, 0), 30 + 1) << "the later request's line 3";
  worker_->UnlockResult();
}

TEST_F(DeconvolutionWorkerTest, AFailedRequestFailsAloneAndMissingComponentsAreReportedOnce) {
  struct Case {
    const char* name;
    bool throws;
    // What the restoration returns; it is not reached in the case that throws.
    int answer;
    std::vector<std::string> shown;
  } cases[] = {
      {"the component throws", true, 1, {"System is low on memory."}},
      {"the components are missing", false, -3,
       {"System configuration problem!\nThe Deconvolution components can not be found."}},
      {"missing again: not reported twice", false, -3, {}},
      {"the component fails", false, 0, {"Internal program error.\nModule: Image Operations"}},
      {"stopped", false, -1, {}},
  };
  // The cases share one worker and depend on their order: the second -3 stays silent because the
  // first was already reported.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    throws_ = c.throws, answer_ = c.answer;
    // Discards messages shown earlier, so that the check below sees those of this case alone.
    Shown();
    ASSERT_TRUE(worker_->SetRequest(nullptr, source_, -1, 0, 0, 0));
    CSafeString text;
    worker_->GetProgressText(text);
    EXPECT_STREQ(text, "Calculating DCV");
    EXPECT_TRUE(worker_->ProcessRequest()) << "the worker goes on";
    EXPECT_FALSE(worker_->IsResultValid());
    EXPECT_EQ(Shown(), c.shown);
    worker_->GetProgressText(text);
    EXPECT_STREQ(text, "") << "the progress is cleared";
    EXPECT_TRUE(worker_->IsFinished());
  }
  throws_ = false, answer_ = 1;
  ASSERT_TRUE(worker_->SetRequest(nullptr, source_, -1, 0, 0, 0));
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_TRUE(worker_->IsResultValid()) << "the next request is served";
}

// The section keeps the recording's voxel sizes, turned with it: the y-z
// section's x runs along the recording's lines.
TEST_F(DeconvolutionWorkerTest, TheSectionCarriesTheRecordingsVoxelSizes) {
  // Three different sizes, so that an exchange of two axes shows. In the y-z section x takes the
  // 0.25 of the lines, y the 0.1 of the samples, and z stays 0.8.
  ASSERT_TRUE(source_->SetVoxelSize(0.1e-6, 0.25e-6, 0.8e-6));
  struct Case {
    const char* name;
    int column, row;
    double x, y, z;
  } cases[] = {{"x-z", -1, 1, 0.1e-6, 0.25e-6, 0.8e-6}, {"y-z", 2, -1, 0.25e-6, 0.1e-6, 0.8e-6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(worker_->SetRequest(nullptr, source_, c.column, c.row, 0, 0));
    ASSERT_TRUE(worker_->ProcessRequest());
    CImageDataStore* result = worker_->LockResult();
    ASSERT_NE(result, nullptr);
    EXPECT_DOUBLE_EQ(result->GetVoxelSizeX(), c.x);
    EXPECT_DOUBLE_EQ(result->GetVoxelSizeY(), c.y);
    EXPECT_DOUBLE_EQ(result->GetVoxelSizeZ(), c.z);
    worker_->UnlockResult();
  }
}

// The view hears of every finished request, so that it draws again: the
// restored section, or the recording when the restoration failed or stopped.
TEST_F(DeconvolutionWorkerTest, EveryFinishedRequestIsPostedToTheView) {
  struct Case {
    const char* name;
    int answer;
    bool valid;
  } cases[] = {{"done", 1, true}, {"failed", 0, false}, {"stopped", -1, false}};
  HWND view = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer_ = c.answer;
    ASSERT_TRUE(worker_->SetRequest(view, source_, -1, 0, 0, 0));
    ASSERT_TRUE(worker_->ProcessRequest());
    Shown();
    EXPECT_EQ(worker_->IsResultValid() != FALSE, c.valid);
    MSG message{};
    ASSERT_TRUE(::PeekMessage(&message, view, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(message.wParam, CDeconvolutionWorker::kResultReady);
    // The recording has two channels, so a notice per channel instead of per request would turn up
    // here as a second message.
    EXPECT_FALSE(::PeekMessage(&message, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "once";
  }
  ::DestroyWindow(view);
}

// The orthogonal view's worker asks only for sections at known positions:
// the first line position requests the x-z section alone (the y-z one waits
// for its sample), and a sample later renews only the y-z section.
TEST_F(DeconvolutionWorkerTest, TheSectionWorkerRestoresOnlyTheSectionsAtKnownPositions) {
  // This worker restores on its own thread and waits by this clock. One timed waiter therefore
  // means that it has finished its work and sleeps.
  yrel::platform::ManualClock clock;
  std::mutex lock;
  std::vector<int> widths;
  // The callback refers to lock and widths on this stack and runs on the worker's thread, hence
  // the guard; the worker is released before they go out of scope.
  auto* sections = new CDeconvolutionSectionWorker([&](CImageDataStore* section, int, const CDeconvolutionParameters&) {
    std::lock_guard<std::mutex> guard(lock);
    widths.push_back(static_cast<int>(section->GetGeometry().m_nSamples));
    return 1;
  });
  testing::internal::CaptureStderr();
  ASSERT_TRUE(sections->SetRequest(nullptr, source_, source_, -1, 3, 0, 1));
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing failed";
  EXPECT_EQ(sections->GetRow(), 3);
  EXPECT_EQ(sections->GetColumn(), -1);
  ASSERT_NE(sections->LockXzResult(), nullptr);
  sections->UnlockXzResult();
  EXPECT_EQ(sections->LockYzResult(), nullptr);
  ASSERT_TRUE(sections->SetRequest(nullptr, source_, source_, 2, -1, 0, 1));
  // Moves the clock on so that the sleeping worker wakes and finds the new request; the wait after
  // it lasts until the worker is idle again.
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  CImageDataStore* yz = sections->LockYzResult();
  ASSERT_NE(yz, nullptr);
  // The callback here leaves the section as extracted, so the value carries no added 1: 2 + 30 +
  // 200 + 1000 + 10000 = 11232.
  EXPECT_EQ(Sample(yz, 1, 2, 3), 2 + 10 * 3 + 100 * 2 + 1000 + 10000) << "sample 2 of line 3, plane 2, time 1";
  sections->UnlockYzResult();
  EXPECT_NE(sections->LockXzResult(), nullptr) << "the x-z result stays";
  sections->UnlockXzResult();
  {
    std::lock_guard<std::mutex> guard(lock);
    // A width of 5 marks an x-z call and 4 a y-z call. A third 5 would mean that the sample's
    // request had restored the x-z section again.
    EXPECT_EQ(widths, (std::vector<int>{kSamples, kSamples, kLines, kLines})) << "two channels each";
  }
  sections->Release();
}
