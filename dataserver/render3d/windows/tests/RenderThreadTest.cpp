// The render thread protocol through a test window of the Direct3D kind on
// the recording back-end: one frame per request and its notification,
// release-all, trim and request in that order, the abort answered at once
// or within the caller's time-out, the abandon of a frame that ignores it,
// Stop on the thread itself, a failed apartment and a thread that left its
// loop by itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/com/Apartment.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"

namespace yrel::testing {
namespace {

class RenderThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    RecordingBackEnds::Install();
    ClearRecordedError();
    progress = MakeRecordingProgress();
  }
  void TearDown() override {
    if (window) {
      window->released = true;
      window->Destroy();
      window->Release();
    }
    progress->Release();
    RecordingBackEnds::Remove();
    ClearRecordedError();
  }
  void Make(TestWindow* made) {
    window = made;
    ASSERT_EQ(window->Create(nullptr, 0), S_OK);
    ASSERT_TRUE(window->HasBackEnd());
  }
  bool AbortAsked() {
    VARIANT_BOOL abort = 0;
    progress->CRenderProgress::get_Abort(&abort);
    return abort != 0;
  }
  TestWindow* window = nullptr;
  CComObject<CRecordingProgress>* progress = nullptr;
};

TEST_F(RenderThreadTest, EachRequestRendersOneFrameAndPostsItsCode) {
  Make(new TestWindow(2));
  struct Case {
    HRESULT result;
    WPARAM code;
    HRESULT onMainThread;
  } cases[] = {
      {S_OK, CRenderWindowBase::kFrameDone, 0},
      {E_ABORT, CRenderWindowBase::kAborted, 0},
      {kErrDirect3d, CRenderWindowBase::kFailed, kErrDirect3d},
      {S_OK, CRenderWindowBase::kFrameDone, 0},
  };
  int frames = 0;
  for (const Case& c : cases) {
    window->result = c.result;
    yrel::platform::TakeUiCalls();
    const size_t before = window->Codes().size();
    ASSERT_EQ(window->StartRender(progress), S_OK);
    // The failure reaches the main thread's queue before its code is posted.
    ASSERT_TRUE(PumpUntil([&] { return window->Codes().size() > before; }));
    ++frames;
    EXPECT_EQ(window->frames, frames);
    EXPECT_EQ(window->Codes().back(), c.code) << std::hex << c.result;
    EXPECT_FALSE(window->IsBusy());
    // A failure was forwarded to the main thread, whose window showed it.
    const auto shown = yrel::platform::TakeUiCalls();
    ASSERT_EQ(shown.size(), c.onMainThread ? 1u : 0u);
    if (c.onMainThread && !shown.empty()) EXPECT_EQ(shown[0].text.find("Direct3D library reported an error"), 0u) << shown[0].text;
    ClearRecordedError();
    VARIANT_BOOL finished = 0;
    progress->get_Finished(&finished);
    EXPECT_TRUE(finished) << "the sink's finished flag ends each frame";
  }
  EXPECT_EQ(window->done, 2) << "OnRenderDone after each successful frame";
  EXPECT_EQ(window->Codes().size(), 4u);
}

TEST_F(RenderThreadTest, ReleaseAllThenTrimThenTheNextRequestOnePerWakeUp) {
  Make(new TestWindow(2));
  window->block = true;
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return window->frames == 1; }));
  // While the frame runs: all three asked for.
  ASSERT_EQ(window->RequestReleaseAll(), S_OK);
  window->RequestTrim();
  window->released = true;
  ASSERT_TRUE(PumpUntil([&] { return window->Log().size() >= 3 && window->HasCode(CRenderWindowBase::kGiveBack); }));
  window->block = false;
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return window->frames == 2 && !window->IsBusy(); }));
  // The running render thread alone releases, in its order.
  EXPECT_EQ(window->Log(), (std::vector<std::string>{"render frame", "render release -1", "render release 0",
                                                     "render frame"}));
  EXPECT_TRUE(window->HasCode(CRenderWindowBase::kGiveBack)) << "a trim request posts code 3";
}

// One thread releases: the window thread before any render thread runs,
// else the render thread, which an idle one does before the request
// returns. Both at once would free the back-end's textures twice.
TEST_F(RenderThreadTest, EverythingIsReleasedOnceByTheThreadThatOwnsTheResources) {
  struct Case {
    const char* name;
    bool started;
    std::vector<std::string> released;
  } cases[] = {
      {"no render thread yet", false, {"window release -1"}},
      {"an idle render thread", true, {"render release -1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow* made = new TestWindow(2);
    ASSERT_EQ(made->Create(nullptr, 0), S_OK);
    RecordingRenderBackEnd* backEnd = RecordingBackEnds::Last();
    ASSERT_NE(backEnd, nullptr);
    if (c.started) {
      ASSERT_EQ(made->StartRender(progress), S_OK);
      ASSERT_TRUE(made->WaitIdle());
    }
    const size_t before = made->Log().size();
    backEnd->ClearLog();
    ASSERT_EQ(made->RequestReleaseAll(), S_OK);
    std::vector<std::string> log = made->Log();
    EXPECT_EQ(std::vector<std::string>(log.begin() + before, log.end()), c.released) << "done on return";
    EXPECT_EQ(backEnd->Count("ReleaseAllTextures"), 1);
    // Nothing comes later from the other thread.
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    log = made->Log();
    EXPECT_EQ(std::vector<std::string>(log.begin() + before, log.end()), c.released);
    EXPECT_EQ(backEnd->Count("ReleaseAllTextures"), 1);
    made->released = true;
    made->Destroy();
    made->Release();
  }
}

TEST_F(RenderThreadTest, ATrimIsDoneByARunningRenderThreadAloneAndByTheWindowWithoutOne) {
  Make(new TestWindow(2));
  window->RequestTrim();
  ASSERT_TRUE(PumpUntil([&] { return window->HasCode(CRenderWindowBase::kGiveBack); }));
  EXPECT_EQ(window->Log(), (std::vector<std::string>{"window release 0"}));
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  auto giveBacks = [&] {
    const std::vector<WPARAM> codes = window->Codes();
    return std::count(codes.begin(), codes.end(), CRenderWindowBase::kGiveBack);
  };
  window->RequestTrim();
  ASSERT_TRUE(PumpUntil([&] { return giveBacks() == 2 && window->Log().size() >= 3; }));
  PumpUntil([] { return false; }, std::chrono::seconds(1));
  EXPECT_EQ(window->Log(), (std::vector<std::string>{"window release 0", "render frame", "render release 0"}));
}

// A release of everything also frees every texture the back-end still
// holds; a trim leaves the back-end's textures to the renderers.
TEST_F(RenderThreadTest, AReleaseOfEverythingFreesTheBackEndsTexturesAndATrimDoesNot) {
  Make(new TestWindow(2));
  RecordingRenderBackEnd* backEnd = RecordingBackEnds::Last();
  ASSERT_NE(backEnd, nullptr);
  int id = -1;
  ASSERT_EQ(backEnd->GetFreeTextureId(&id), S_OK);
  const DWORD texels[4] = {};
  ASSERT_EQ(backEnd->CreateTextureArgb(id, 2, 2, texels), S_OK);
  backEnd->ClearLog();
  ASSERT_EQ(window->NotifyReleaseResources(4096), S_OK);
  EXPECT_EQ(backEnd->Count("ReleaseAllTextures"), 0);
  ASSERT_EQ(window->NotifyReleaseResources(-1), S_OK);
  EXPECT_EQ(backEnd->Count("ReleaseAllTextures"), 1);
  EXPECT_EQ(window->Log(), (std::vector<std::string>{"window release 4096", "window release -1"}));
  int free = -1;
  ASSERT_EQ(backEnd->GetFreeTextureId(&free), S_OK);
  EXPECT_EQ(free, id) << "the id is free again";
}

TEST_F(RenderThreadTest, AnIdleWaitAsksNoAbortWhenNothingRunsAndAnAbortOtherwise) {
  Make(new TestWindow(2));
  EXPECT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  EXPECT_EQ(window->WaitUntilIdle(5000), S_OK);
  EXPECT_FALSE(AbortAsked()) << "no frame requested: the sink is not touched";

  window->block = true;
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return window->frames == 2; }));
  EXPECT_EQ(window->WaitUntilIdle(30000), S_OK);
  EXPECT_TRUE(AbortAsked());
  EXPECT_FALSE(window->IsBusy());
  ASSERT_TRUE(PumpUntil([&] { return window->HasCode(CRenderWindowBase::kAborted); }));
  EXPECT_EQ(GetRecordedError(), 0) << "an abort is no error";
  // The next start clears the abort request and renders again.
  window->block = false;
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  EXPECT_EQ(window->frames, 3);
  EXPECT_FALSE(AbortAsked());
}

TEST_F(RenderThreadTest, AFrameThatIgnoresTheAbortIsAbandonedByTerminateAndEndsLaterByItself) {
  std::atomic<int> ends{0};
  Make(new TestWindow(2));
  window->ends = &ends;
  window->block = true;
  window->ignoreAbort = true;
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return window->frames == 1; }));
  // The dialog's "Terminate Renderer", pressed once it shows.
  std::atomic<bool> pressed{false};
  std::thread user = AnswerAbortDialog(pressed);
  EXPECT_EQ(window->WaitUntilIdle(50), kErrRendererTerminated);
  user.join();
  EXPECT_TRUE(pressed);
  EXPECT_NE(RecordedText().find("does not respond to an abort instruction"), std::string::npos);
  EXPECT_FALSE(window->IsBusy());
  EXPECT_EQ(FindWindowA(nullptr, "Abort Rendering"), nullptr) << "no dialog is left";
  // The owner lets go; the thread, still in its frame, keeps the object.
  window->Destroy();
  window->Release();
  TestWindow* left = window;
  window = nullptr;
  EXPECT_EQ(ends, 0);
  left->released = true;
  ASSERT_TRUE(PumpUntil([&] { return ends == 1; })) << "the abandoned thread ends and frees what it kept";
}

TEST_F(RenderThreadTest, AnAbandonedFrameLeavesTheWindowAbleToRenderAgain) {
  Make(new TestWindow(2));
  window->block = true;
  window->ignoreAbort = true;
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return window->frames == 1; }));
  std::atomic<bool> pressed{false};
  std::thread user = AnswerAbortDialog(pressed, IDCANCEL);  // Esc gives up as well
  EXPECT_EQ(window->WaitUntilIdle(50), kErrRendererTerminated);
  user.join();
  ClearRecordedError();
  window->block = false;
  ASSERT_EQ(window->StartRender(progress), S_OK) << "a new thread for the next frame";
  ASSERT_TRUE(PumpUntil([&] { return window->frames == 2 && !window->IsBusy(); }));
  ASSERT_TRUE(PumpUntil([&] { return window->done == 1; }));
  window->released = true;  // the old thread ends too
}

TEST_F(RenderThreadTest, StopOnTheRenderThreadItselfAnswers259AtOnce) {
  Make(new TestWindow(2));
  window->stopSelf = true;
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  EXPECT_EQ(window->ownStop, 259u);
  EXPECT_TRUE(window->IsRunning()) << "the thread goes on";
}

// A thread whose apartment was entered already: CoInitializeEx answers
// S_FALSE, which counts as a failure.
class EnteredApartmentWindow : public TestWindow {
 public:
  EnteredApartmentWindow() : TestWindow(2) {}

 protected:
  DWORD Run() override {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const DWORD code = TestWindow::Run();
    CoUninitialize();
    return code;
  }
};

TEST_F(RenderThreadTest, AnApartmentAnsweringSFalseFailsTheThreadWithUnexpected) {
  // A text is not shown twice in a row: an earlier test's failure may have
  // been the same, so another one is the last shown.
  RecordError(E_OUTOFMEMORY);
  ShowRecordedErrorsOnce();
  Make(new EnteredApartmentWindow);
  yrel::platform::TakeUiCalls();
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return window->HasCode(CRenderWindowBase::kFailed); }));
  EXPECT_EQ(window->frames, 0);
  const auto shown = yrel::platform::TakeUiCalls();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("Catastrophic failure"), std::string::npos) << "E_UNEXPECTED: " << shown[0].text;
  EXPECT_FALSE(window->IsBusy());
}

// A thread that leaves its loop by itself the first time.
class LeavingWindow : public TestWindow {
 public:
  LeavingWindow() : TestWindow(2) {}
  std::atomic<int> runs{0};

 protected:
  DWORD Run() override { return ++runs == 1 ? 1 : TestWindow::Run(); }
};

TEST_F(RenderThreadTest, AThreadThatLeftItsLoopIsMadeAgainByTheNextStart) {
  auto* leaving = new LeavingWindow;
  Make(leaving);
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return !window->IsRunning(); }));
  EXPECT_TRUE(window->IsBusy()) << "nobody answered that request";
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  EXPECT_EQ(leaving->runs, 2);
  EXPECT_EQ(window->frames, 1);
  ASSERT_TRUE(PumpUntil([&] { return window->done == 1; }));
}

// A window whose events cannot be made.
class NoEventsWindow : public TestWindow {
 public:
  NoEventsWindow() : TestWindow(2) {}

 protected:
  bool CreateEvents() override { return false; }
};

TEST_F(RenderThreadTest, AStartThatCannotMakeItsEventsEndsTheFrameAndLetsGoOfTheCallback) {
  Make(new NoEventsWindow);
  EXPECT_EQ(window->StartRender(progress), static_cast<HRESULT>(0x80100001));
  EXPECT_EQ(GetRecordedError(), static_cast<HRESULT>(0x80100001));
  EXPECT_EQ(window->GetProgressSink().GetCallback(), nullptr);
  VARIANT_BOOL finished = 0;
  progress->get_Finished(&finished);
  EXPECT_TRUE(finished);
  EXPECT_EQ(window->frames, 0);
}

TEST_F(RenderThreadTest, AFrameWithoutARendererEndsWithoutNotifyingTheWindow) {
  RecordingBackEnds::Remove();  // no Direct3D library: the window gets no back-end
  window = new TestWindow(2);
  ASSERT_EQ(window->Create(nullptr, 0), kErrNoDirect3dDevice) << "the window stays and says so";
  ClearRecordedError();
  ASSERT_NE(window->GetWindow(), nullptr);
  ASSERT_FALSE(window->HasBackEnd());
  ASSERT_FALSE(window->HasOpenGl());
  ASSERT_EQ(window->StartRender(progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  // What the thread posted before it went idle is delivered by now.
  PumpUntil([] { return true; });
  VARIANT_BOOL finished = 0;
  progress->get_Finished(&finished);
  EXPECT_TRUE(finished);
  EXPECT_EQ(window->frames, 0);
  EXPECT_EQ(window->Codes(), std::vector<WPARAM>{});
  EXPECT_EQ(window->done, 0);
  EXPECT_FALSE(window->IsUpdatePending());
}

}  // namespace
}  // namespace yrel::testing
