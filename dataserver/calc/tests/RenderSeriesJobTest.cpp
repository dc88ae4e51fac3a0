// The render-series job: the destination it prepares, the flag word it
// hands the series, the render through image data bridges, and refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/render3d/testing/FakeRenderSeries.h"
#include "platform/base/Clock.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using yrel::testing::FakeRenderSeries;

// Runs the job's body on the test's thread.
class RunnableJob : public CRenderSeriesJob {
 public:
  using CRenderSeriesJob::CRenderSeriesJob;
  using CRenderSeriesJob::Run;
};

// Gathers the codes sent to the image message sink in reported_, and keeps an application alive
// for messages that end as boxes. A test can therefore tell a reported code from a shown text.
class RenderSeriesJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The call hands back the sink that was installed before, which is kept for TearDown. The
    // lambda captures this, so the sink must not stay installed after the fixture is gone.
    old_ = SetImageMessageSink({[this](DWORD code) { reported_.push_back(code); }, {}, {}});
    // Boxes left over from an earlier test are taken out here, so the counts in a test cover its
    // own messages only.
    yrel::platform::TakeUiCalls();
    app_ = std::make_unique<CDarvoApp>();  // the job's own messages go through the application
    MSG msg;  // the test's thread has a queue, as the program's main thread has
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  void TearDown() override {
    app_.reset();
    SetImageMessageSink(old_);
    yrel::platform::TakeUiCalls();
  }
  std::unique_ptr<CDarvoApp> app_;
  // Codes in the order they were reported; the loops over cases clear it before each case.
  std::vector<DWORD> reported_;
  ImageMessageSink old_;
};

// Two time points, seven planes, 30 lines and 40 samples of 12-bit data: none of these extents is
// expected in a destination, so a value copied from the source by mistake shows up.
CImageGeometry Source(DWORD channels) {
  CImageGeometry g;
  g.SetChannelCount(static_cast<int>(channels));
  for (DWORD c = 0; c < channels; ++c) g.SetChannelDataType(static_cast<int>(c), kImageType12Bit);
  g.m_nTimePoints = 2, g.m_nPlanes = 7, g.m_nLines = 30, g.m_nSamples = 40;
  return g;
}

TEST_F(RenderSeriesJobTest, TheDestinationIsAnEightBitColourImageOfTheRenderedFrames) {
  // Only kind 3 with at least two key frames turns frames into planes. The other accepted rows
  // give one plane and three time points, the three being the channel count of Source(3).
  struct Case {
    const char* name;
    LONG kind, width, height, frames, keyFrames;
    bool failCount;
    int result;
    DWORD planes, timePoints;
  } cases[] = {
      {"frames as planes", 3, 64, 48, 5, 4, false, 1, 5, 1},
      {"one frame per source channel", 4, 64, 48, 5, 4, false, 1, 1, 3},
      {"a single key frame", 3, 64, 48, 5, 1, false, 1, 1, 3},
      {"no key frame", 3, 64, 48, 5, 0, false, 1, 1, 3},
      {"no width", 3, 0, 48, 5, 4, false, 0, 0, 0},
      {"no frames", 3, 64, 48, 0, 4, false, 0, 0, 0},
      {"frame count unreadable", 3, 64, 48, 5, 4, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    reported_.clear();
    // The test's own reference is released right after the job is built, so the job has to hold
    // one of its own for PrepareDestination to ask the series for its key frames.
    auto* series = new FakeRenderSeries(c.keyFrames);
    series->failCount = c.failCount;
    RenderSeriesSettings settings;
    settings.kind = c.kind, settings.width = c.width, settings.height = c.height, settings.frameCount = c.frames;
    CRenderSeriesJob job(series, settings);
    series->Release();
    CImageGeometry destination;
    EXPECT_EQ(job.PrepareDestination(destination, &settings, Source(3)), c.result) << c.name;
    // A refusal must report exactly one code. The destination is not looked at then, since nothing
    // is promised about its contents.
    if (c.result == 0) {
      EXPECT_EQ(reported_, std::vector<DWORD>{CRenderSeriesJob::kInvalidParameters}) << c.name;
      continue;
    }
    EXPECT_TRUE(reported_.empty()) << c.name;
    EXPECT_EQ(destination.m_nSamples, static_cast<DWORD>(c.width)) << c.name;
    EXPECT_EQ(destination.m_nLines, static_cast<DWORD>(c.height)) << c.name;
    EXPECT_EQ(destination.m_nPlanes, c.planes) << c.name;
    EXPECT_EQ(destination.m_nTimePoints, c.timePoints) << c.name;
    ASSERT_EQ(destination.m_nChannels, 3u) << c.name;
    // The rendered channels are 8-bit although the source's are 12-bit, so the type must not be
    // carried over from the source.
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(destination.GetChannelDataType(ch), kImageType8Bit) << c.name;
  }
  // A job without a series, asked with null settings, must answer with the same refusal and code
  // as the bad values above.
  CRenderSeriesJob job(nullptr, RenderSeriesSettings{});
  CImageGeometry destination;
  reported_.clear();
  EXPECT_EQ(job.PrepareDestination(destination, nullptr, Source(1)), 0);
  EXPECT_EQ(reported_, std::vector<DWORD>{CRenderSeriesJob::kInvalidParameters});
}

TEST_F(RenderSeriesJobTest, TheFlagWordNamesWhatTheFramesTakeFromTheKeyFrames) {
  // Starting from 0xE000, the options in order add 0x03B8, 0x0400, 0x0800, 0x0006, 0x0040 and
  // 0x1000. These share no bit, so the six together give 0xFFFE. Kind 4 stays at 0xE000 even with
  // the six options set.
  struct Case {
    LONG kind;
    std::vector<LONG> options;
    LONG flags;
  } cases[] = {
      {4, {1, 1, 1, 1, 1, 1}, 0xE000}, {3, {0, 0, 0, 0, 0, 0}, 0xE000}, {3, {1, 0, 0, 0, 0, 0}, 0xE3B8},
      {3, {0, 1, 0, 0, 0, 0}, 0xE400}, {3, {0, 0, 1, 0, 0, 0}, 0xE800}, {3, {0, 0, 0, 1, 0, 0}, 0xE006},
      {3, {0, 0, 0, 0, 1, 0}, 0xE040}, {3, {0, 0, 0, 0, 0, 1}, 0xF000}, {3, {1, 1, 1, 1, 1, 1}, 0xFFFE},
  };
  for (const Case& c : cases) {
    RenderSeriesSettings settings;
    settings.kind = c.kind;
    for (int i = 0; i < 6; ++i) settings.options[i] = c.options[static_cast<size_t>(i)];
    // The flag word depends on the settings alone here, so the job needs no series.
    CRenderSeriesJob job(nullptr, settings);
    EXPECT_EQ(job.GetFlagWord(), c.flags) << c.kind;
  }
}

TEST_F(RenderSeriesJobTest, TheSeriesRendersTheSourceIntoTheDestinationThroughBridges) {
  const int sourceTypes[] = {kImageType8Bit, kImageType8Bit};
  auto* source = new CImageDataStore;
  ASSERT_EQ(source->Allocate(2, 1, 1, 4, 4, sourceTypes, 0, nullptr), 1);
  // Only the first line of channel 0 is given the value 7, which comes back in the expected sums
  // below and shows that the source was really read.
  const BYTE seven[4] = {7, 7, 7, 7};
  ASSERT_EQ(source->WriteLine(0, 0, 0, 0, 4, kImageType8Bit, seven), 1);

  auto* series = new FakeRenderSeries(3);
  RenderSeriesSettings settings;
  settings.kind = 3, settings.width = 5, settings.height = 2, settings.frameCount = 3;
  // The first option alone turns 0xE000 into the 0xE3B8 that the series must receive.
  settings.options[0] = 1;
  RunnableJob job(series, settings);
  CImageGeometry geometry;
  ASSERT_EQ(job.PrepareDestination(geometry, &settings, source->GetGeometry()), 1);
  auto* destination = new CImageDataStore;
  ASSERT_EQ(destination->AllocateLike(geometry), 1);
  // The test keeps its own references to the stores: it reads the destination after the render and
  // hands both to a second job before releasing them.
  job.SetStores(source, destination);
  EXPECT_EQ(job.GetProgress(), 0.0) << "no progress before the render";

  EXPECT_EQ(job.Run(), 1u);
  EXPECT_EQ(series->renders, 1);
  EXPECT_EQ(series->renderedFlags, 0xE3B8);
  EXPECT_FALSE(series->surfaceGiven);
  for (int z = 0; z < 3; ++z)
    for (int c = 0; c < 3; ++c) {
      BYTE line[5] = {};
      ASSERT_EQ(destination->ReadLine(c, 0, z, 1, 5, kImageType8Bit, line), 1);
      EXPECT_EQ(line[4], 10 * (z + 1) + c + 7) << "plane " << z << " channel " << c;
    }
  EXPECT_EQ(job.GetProgress(), 1.0);
  // Three frames end at index 2, since the step count is the zero-based frame in work.
  EXPECT_EQ(job.GetStepCount(), 2) << "the last frame";
  EXPECT_EQ(job.GetStepTotal(), 0);

  // The same on the job's own thread.
  RunnableJob threaded(series, settings);
  // The destination is already allocated from the first run, so this job needs no
  // PrepareDestination. It shares the series, whose render count therefore goes on to 2.
  threaded.SetStores(source, destination);
  ASSERT_TRUE(threaded.Start());
  ASSERT_TRUE(threaded.Resume());
  // Stop asks a job still running to end: this one finishes on its own first.
  for (int waited = 0; waited < 60000 && threaded.IsRunning(); waited += 10) Sleep(10);
  EXPECT_EQ(threaded.Stop(60000), 1u);
  EXPECT_EQ(series->renders, 2);

  // Clearing the mark first means that only the next request can set it. The first job has
  // finished its Run by then, yet its request still reaches the series it rendered.
  series->abort = false;  // the threaded stop may have met the thread still ending
  job.RequestStop();
  EXPECT_TRUE(series->abort) << "a stop reaches the running render";
  series->Release();
  source->Release();
  destination->Release();
}

TEST_F(RenderSeriesJobTest, AFailedRenderOnTheWorkerIsShownByTheMainThread) {
  const int types[] = {kImageType8Bit};
  auto* source = new CImageDataStore;
  ASSERT_EQ(source->Allocate(1, 1, 1, 4, 4, types, 0, nullptr), 1);
  auto* destination = new CImageDataStore;
  ASSERT_EQ(destination->Allocate(1, 1, 1, 4, 4, types, 0, nullptr), 1);
  auto* series = new FakeRenderSeries(2);
  // The fake series returns this code from its render, so the job gets as far as rendering and
  // fails there, not at its checks beforehand.
  series->failRender = E_FAIL;
  RenderSeriesSettings settings;
  settings.kind = 3, settings.width = 4, settings.height = 4, settings.frameCount = 2;
  RunnableJob job(series, settings);
  job.SetStores(source, destination);
  // A plain std::thread starts without a message queue, unlike the test's thread, which got one in
  // SetUp. The join makes the record complete before it is read.
  std::thread([&] { EXPECT_EQ(job.Run(), 1u); }).join();
  EXPECT_EQ(series->renders, 1);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "a worker without a queue shows no box";
  ShowRecordedErrors();
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u) << "the forwarded failure reaches the user";
  // Showing the failure also clears the record, so it would not be shown a second time.
  EXPECT_EQ(GetRecordedError(), 0);
  series->Release();
  source->Release();
  destination->Release();
}

TEST_F(RenderSeriesJobTest, WithoutImagesTheJobRendersNothingAndSaysWhy) {
  // The last column is true only where both stores are given and the source was never allocated: a
  // missing store is refused without the empty-image code.
  struct Case {
    const char* name;
    bool source, emptySource, destination;
    bool emptyReported;
  } cases[] = {
      {"no source", false, false, true, false},
      {"no destination", true, false, false, false},
      {"empty source", true, true, true, true},
  };
  const int types[] = {kImageType8Bit};
  for (const Case& c : cases) {
    reported_.clear();
    yrel::platform::TakeUiCalls();
    auto* series = new FakeRenderSeries(2);
    RenderSeriesSettings settings;
    settings.kind = 3, settings.width = 4, settings.height = 4, settings.frameCount = 2;
    RunnableJob job(series, settings);
    CImageDataStore* source = c.source ? new CImageDataStore : nullptr;
    // A store that is created but not allocated is what the job sees as an empty image.
    if (source && !c.emptySource) {
      ASSERT_EQ(source->Allocate(1, 1, 1, 4, 4, types, 0, nullptr), 1);
    }
    CImageDataStore* destination = c.destination ? new CImageDataStore : nullptr;
    job.SetStores(source, destination);
    // The refusal is told by the box and the untouched series, not by the return value, which is 1
    // as after a render.
    EXPECT_EQ(job.Run(), 1u) << c.name;
    EXPECT_EQ(series->renders, 0) << c.name;
    // The emptiness test has to come first, because reported_[0] on an empty vector is undefined.
    EXPECT_EQ(!reported_.empty() && reported_[0] == image_messages::kEmptyImage, c.emptyReported) << c.name;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_NE(calls[0].text.find("Invalid parameters for render series operation."), std::string::npos)
        << c.name << ": " << calls[0].text;
    EXPECT_EQ(job.GetProgress(), 0.0) << c.name;
    // Since Run never reached the series, a stop request must not mark it as aborted, in contrast
    // to the job that has rendered.
    job.RequestStop();
    EXPECT_FALSE(series->abort) << c.name << ": nothing was rendering";
    series->Release();
    if (source) source->Release();
    if (destination) destination->Release();
  }
}

}  // namespace
