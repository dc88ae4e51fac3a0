// The threaded OpenGL window: frames drawn on its render thread with the
// thread's own DC and context, idle waits, and a frame that ignores the
// abort, which is abandoned (not killed) while the window goes on.
#include "dataserver/render3d/glwindow/ThreadedOpenGlWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Each frame picks its behavior by number. Frames count from 1 and go on across threads, so a
// field left at 0 matches no frame. The atomics are shared while a frame runs; the plain fields
// are set only before StartRender, whose event hands them over to the render thread.
class Painter : public CThreadedOpenGlWindow {
 public:
  DWORD Render() override {
    renderThread = GetCurrentThreadId();
    const int frame = ++frames;
    // Never asks about the abort, and returns before MakeCurrent, so this frame takes no DC or
    // context.
    if (frame == stuckFrame) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ++ended;
      return 0;
    }
    if (frame == shortFrame) {
      // Well inside the 100 ms that WaitUntilIdle grants before it aborts; the poll with 0 then
      // shows whether an abort was raised all the same.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      sawAbort = WaitForStopRequest(0) != FALSE;
      ++ended;
      return 0;
    }
    if (frame == abortableFrame) {
      // Draws until it is asked to stop.
      while (!WaitForStopRequest(5)) {
      }
      sawAbort = true;
      ++ended;
      return 0;
    }
    if (!Window().MakeCurrent()) return 0;
    // red = 0 clears to blue and red = 1 to red, so a pixel tells which setting a frame was drawn
    // with.
    Window().glClearColor(red, 0, 1 - red, 1);
    Window().glClear(GL_COLOR_BUFFER_BIT);
    if (frame == holdingFrame) {
      // Keeps its context current until the test lets it go on.
      holding = true;
      while (!proceed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    swapped = Window().SwapBuffers() != FALSE;
    Window().ReleaseCurrent();
    return 0;
  }
  std::atomic<int> frames{0}, ended{0};
  std::atomic<bool> release{false};
  std::atomic<DWORD> renderThread{0};
  std::atomic<bool> sawAbort{false}, holding{false}, proceed{false}, swapped{false};
  int stuckFrame = 0, shortFrame = 0, abortableFrame = 0, holdingFrame = 0;
  float red = 0;
};

class ThreadedOpenGlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 150}, nullptr, 0));
    ASSERT_TRUE(window->Window().CreateSurface(&parent, 9));
    ASSERT_TRUE(window->Window().SetPosition(RECT{0, 0, 48, 32}, TRUE));
  }
  void TearDown() override {
    // Lets a stuck frame go first, so its thread can end. The window is destroyed before the
    // test's reference is dropped, and the parent goes last, after its child.
    window->release = true;
    window->Window().Destroy();
    window->Release();
    parent.DestroyWindow();
  }
  // Reads the window itself through a fresh DC, not the OpenGL buffers, so it sees a frame only
  // once it has been swapped to the screen.
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(window->Window().GetSafeHwnd());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window->Window().GetSafeHwnd(), dc);
    return colour;
  }
  CWnd parent;
  Painter* window = new Painter;
};

TEST_F(ThreadedOpenGlWindowTest, WithoutAFrameWaitingForIdleAnswersAtOnce) {
  EXPECT_FALSE(window->WaitUntilIdle(10)) << "no events before the first frame";
  ASSERT_TRUE(window->Initialize());
  // Nothing has been requested, so this returns without waiting out the 10 ms.
  EXPECT_TRUE(window->WaitUntilIdle(10));
  EXPECT_TRUE(window->IsCreated());
}

TEST_F(ThreadedOpenGlWindowTest, FramesAreDrawnOnTheRenderThreadWithItsOwnContext) {
  ASSERT_TRUE(window->StartRender());
  ASSERT_TRUE(window->WaitUntilIdle(5000));
  EXPECT_EQ(window->frames, 1);
  EXPECT_NE(window->renderThread.load(), GetCurrentThreadId());
  EXPECT_EQ(Pixel(10, 10), RGB(0, 0, 255));
  // The window thread draws with its own context meanwhile.
  ASSERT_TRUE(window->Window().MakeCurrent());
  EXPECT_NE(window->Window().Context().Context(), nullptr);
  window->Window().ReleaseCurrent();
  window->red = 1;
  ASSERT_TRUE(window->StartRender());
  ASSERT_TRUE(window->WaitUntilIdle(5000));
  EXPECT_EQ(window->frames, 2);
  EXPECT_EQ(Pixel(10, 10), RGB(255, 0, 0));
}

TEST_F(ThreadedOpenGlWindowTest, AFrameThatIgnoresTheAbortIsAbandonedAndTheNextStartMakesANewThread) {
  window->stuckFrame = 1;
  ASSERT_TRUE(window->StartRender());
  while (window->frames < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The wait spends 100 ms on the frame and 200 ms on the abort's answer, then up to 5000 ms on
  // the stop, before it gives the thread up.
  EXPECT_FALSE(window->WaitUntilIdle(200)) << "the frame never answers";
  EXPECT_EQ(window->ended, 0) << "abandoned, not killed: it is still running";
  // The new thread's frame draws while the abandoned one ends: the ending
  // frame takes only its own DC and context with it.
  window->red = 1;
  // The counter goes on from the abandoned frame, so the new thread's first frame is number 2. It
  // holds its context current while the old thread cleans up.
  window->holdingFrame = 2;
  ASSERT_TRUE(window->StartRender()) << "a new thread";
  while (!window->holding) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  window->release = true;
  while (window->ended < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // `ended` is counted inside Render, before Run has closed its handles, so the old thread gets a
  // moment to finish that.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its thread winds up
  window->proceed = true;
  ASSERT_TRUE(window->WaitUntilIdle(5000));
  EXPECT_EQ(window->frames, 2);
  // The swap came after the old thread's cleanup, so it succeeds only if the new thread's DC and
  // context were left alone.
  EXPECT_TRUE(window->swapped);
  EXPECT_EQ(Pixel(10, 10), RGB(255, 0, 0));
}

TEST_F(ThreadedOpenGlWindowTest, AFrameEndingWithinAHundredMillisecondsIsAwaitedWithoutAnAbort) {
  window->shortFrame = 1;
  ASSERT_TRUE(window->StartRender());
  while (window->frames < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The frame needs about 20 ms, so the wait ends in its first 100 ms and the 5000 ms for an
  // abort's answer never come into play.
  EXPECT_TRUE(window->WaitUntilIdle(5000));
  EXPECT_EQ(window->ended, 1);
  EXPECT_FALSE(window->sawAbort);
}

TEST_F(ThreadedOpenGlWindowTest, StartingWhileAFrameRunsAbortsItWaitsForItAndDrawsTheNext) {
  window->abortableFrame = 1;
  ASSERT_TRUE(window->StartRender());
  while (window->frames < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const DWORD firstThread = window->renderThread;
  window->red = 1;
  // StartRender does the waiting itself: 100 ms pass, the abort goes up, the frame sees it and
  // returns, and the thread answers. Only then is frame 2 requested, so `ended` is already 1 when
  // the call returns.
  ASSERT_TRUE(window->StartRender());
  EXPECT_EQ(window->ended, 1) << "the running frame ended first";
  EXPECT_TRUE(window->sawAbort);
  ASSERT_TRUE(window->WaitUntilIdle(5000));
  EXPECT_EQ(window->frames, 2);
  // A thread that answers its abort is kept; only one that does not is replaced.
  EXPECT_EQ(window->renderThread.load(), firstThread) << "the same thread";
  EXPECT_EQ(Pixel(10, 10), RGB(255, 0, 0));
}

TEST_F(ThreadedOpenGlWindowTest, AGenericWindowMadeAgainByAMoveWaitsForItsFrameAndDrawsAgain) {
  window->abortableFrame = 1;
  ASSERT_TRUE(window->StartRender());
  while (window->frames < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  HWND before = window->Window().GetSafeHwnd();
  // The new size makes the window again while frame 1 is still drawing, so the frame has to be
  // ended first.
  ASSERT_TRUE(window->Window().SetPosition(RECT{0, 0, 40, 30}, TRUE));
  EXPECT_NE(window->Window().GetSafeHwnd(), before) << "flags 4: a fresh window";
  EXPECT_EQ(window->ended, 1) << "the frame was ended before the window went";
  // The events outlast the old window and the ended frame cleared its request, so there is nothing
  // to wait for.
  EXPECT_TRUE(window->WaitUntilIdle(10));
  window->red = 1;
  ASSERT_TRUE(window->StartRender());
  ASSERT_TRUE(window->WaitUntilIdle(5000));
  EXPECT_EQ(window->frames, 2);
  // The point lies inside the new 40 by 30 window, near its far corner, so the frame must cover
  // more than the origin.
  EXPECT_EQ(Pixel(30, 20), RGB(255, 0, 0)) << "drawn into the new window at its size";
}

}  // namespace
