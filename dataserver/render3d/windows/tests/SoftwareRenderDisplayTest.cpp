// The software render display as a real child window with its render
// thread: one frame per request with its notification to the parent, mouse
// messages in the parent's coordinates, the frame time, the abort of a
// running frame, and modes without a software renderer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/software/ShadowProjectionRendererBase.h"
#include "dataserver/render3d/software/SliceRenderer.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/SoftwareRenderDisplay.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"

namespace yrel::testing {
namespace software_display_test {

// What the parent window received.
struct ParentLog {
  // Guards both vectors: the window procedure and the tests take it before touching them. It is
  // not recursive, so Count must not be called while a test holds it.
  std::mutex mutex;
  std::vector<WPARAM> commands;
  std::vector<POINT> clicks;
  // For WM_COMMAND the high word of wParam is the notification code and the low word the control
  // id, so this counts one kind of notification whichever display sent it.
  int Count(WORD code) {
    std::lock_guard<std::mutex> hold(mutex);
    int n = 0;
    for (WPARAM w : commands) n += HIWORD(w) == code;
    return n;
  }
};
// A window procedure gets no object pointer, so the fixture publishes its log here. While it is
// null, ParentProc passes everything to the default procedure.
ParentLog* g_parent = nullptr;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_parent && message == WM_COMMAND) {
    std::lock_guard<std::mutex> hold(g_parent->mutex);
    g_parent->commands.push_back(wParam);
    return 0;
  }
  if (g_parent && message == WM_LBUTTONDOWN) {
    std::lock_guard<std::mutex> hold(g_parent->mutex);
    // LOWORD and HIWORD are unsigned, and the casts to short restore the sign. A point left of the
    // client area arrives as 0xFFFB and is stored as -5, not as 65531.
    g_parent->clicks.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A display whose frame number `holdFrame` is held until released
// (answering the abort unless told to ignore it).
class HeldDisplay : public CSoftwareRenderDisplay {
 public:
  // Atomic because the test sets these while Render polls them on the render thread.
  std::atomic<bool> ignoreAbort{false}, released{false};
  // The first frame is number 1, so the initial holdFrame of 0 holds none. The count goes up on
  // entry to Render and therefore includes frames that are held or aborted.
  std::atomic<int> frames{0}, holdFrame{0};

 protected:
  // Holds the chosen frame in a polling loop before the real rendering starts. It leaves the loop
  // in two ways: released, and then the base class draws the frame, or aborted, and then nothing
  // is drawn and the recorded E_ABORT makes it a failed frame.
  void Render(CProgressSink* sink) override {
    const int frame = ++frames;
    while (frame == holdFrame && !released) {
      if (!ignoreAbort && sink->IsAbortRequested()) {
        RecordError(E_ABORT);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    CSoftwareRenderDisplay::Render(sink);
  }
};

class SoftwareRenderDisplayTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    StartRenderWindows();
    ClearRecordedError();
    g_parent = &log;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SoftwareDisplayTestParent";
    // The result is not checked: for the second and later tests in one process the class exists
    // already, the call fails, and CreateWindowExA still finds the class by name.
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, wc.lpszClassName, "parent", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr,
                             wc.hInstance, nullptr);
    ASSERT_NE(parent, nullptr);
    display = new HeldDisplay;
    ASSERT_EQ(display->Create(parent, 77), S_OK);
    // The numbers are left, top, right and bottom edges, so the client area is 180 - 100 = 80 wide
    // and 110 - 50 = 60 high. The pictures compared below use this size.
    ASSERT_EQ(display->SetPosition(100, 50, 180, 110, TRUE), S_OK);
    PhantomChannel ball;
    ball.bits = 12;
    ASSERT_TRUE(phantom->Build(24, 20, 16, {ball}));
    PhantomSettings(settings, 3, 1);
    progress = MakeRecordingProgress();
  }
  void TearDown() override {
    // Comes before Destroy, so that a frame still held by a failed test, even one ignoring the
    // abort, can leave its loop.
    display->released = true;
    display->Destroy();
    display->Release();
    progress->Release();
    DestroyWindow(parent);
    // Cleared after the parent is gone, so messages sent during its destruction still find a live
    // log, and later ones do not reach a dead fixture.
    g_parent = nullptr;
    // The volume goes before the base fixture is torn down. This is why it is a unique_ptr: a
    // plain member would live until the fixture's destructor, after TearDown.
    phantom.reset();
    ClearRecordedError();
    StoreTest::TearDown();
  }
  // Being idle does not prove that the notification has been handled by the parent, so the tests
  // wait for the count in a second step.
  bool Idle() {
    return PumpUntil([this] { return !display->IsBusy(); });
  }

  ParentLog log;
  HWND parent = nullptr;
  // Reference counted: the fixture gives up its reference with Release and does not delete the
  // object.
  HeldDisplay* display = nullptr;
  std::unique_ptr<VolumePhantom> phantom = std::make_unique<VolumePhantom>();
  CRenderPropertyData settings;
  CComObject<CRecordingProgress>* progress = nullptr;
};

TEST_F(SoftwareRenderDisplayTest, EachRequestRendersOneFrameAndTellsTheParent) {
  EXPECT_EQ(display->GetLastRenderSeconds(), 0.0);
  ASSERT_EQ(display->SetSceneAndRender(&settings, phantom->Image(), progress), S_OK);
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(PumpUntil([this] { return log.Count(CSoftwareRenderWindow::kNotifyDone) == 1; }));
  {
    // The braces end this lock before the next Count, which takes the same mutex and would
    // otherwise deadlock.
    std::lock_guard<std::mutex> hold(log.mutex);
    EXPECT_EQ(LOWORD(log.commands[0]), 77);  // the control id in the low word
  }
  EXPECT_EQ(display->frames, 1);
  EXPECT_GT(display->GetLastRenderSeconds(), 0.0);
  EXPECT_GT(progress->steps.load(), 0);
  // The frame the display holds is the picture of its settings.
  CSoftwareRendererSet direct;
  // A separate renderer set draws the reference picture from the same volume and settings, at the
  // 80 by 60 pixels of the display's client area.
  const std::vector<uint32_t> expected = RenderPicture(direct, phantom->Image(), settings, 80, 60);
  const std::vector<uint32_t> shown = RenderPicture(display->GetRenderers(), phantom->Image(), settings, 80, 60,
                                                    nullptr, nullptr, false);
  // Two empty pictures would compare equal, so the reference must hold something first.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(shown, expected);
  // Counts the pixels that are not zero. Two equally blank pictures would pass the comparison
  // above but not this check.
  int lit = 0;
  for (uint32_t p : shown) lit += p != 0;
  EXPECT_GT(lit, 100);
  // The window paints the frame after code 1.
  ASSERT_TRUE(PumpUntil([this] { return display->GetRenderers().GetTransparencyObject()->GetWarpCount() > 0; }));
  // A second request, a second frame.
  ASSERT_EQ(display->SetSceneAndRender(&settings, phantom->Image(), progress), S_OK);
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(PumpUntil([this] { return log.Count(CSoftwareRenderWindow::kNotifyDone) == 2; }));
  EXPECT_EQ(display->frames, 2);
}

TEST_F(SoftwareRenderDisplayTest, AFailedOrAbortedFrameIsCodeThreeAndAModeWithoutRendererPaintsTheBackground) {
  settings.SetRenderMode(4);
  ASSERT_EQ(display->SetSceneAndRender(&settings, phantom->Image(), progress), S_OK);
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(PumpUntil([this] { return log.Count(CSoftwareRenderWindow::kNotifyFailed) == 1; }));
  EXPECT_EQ(log.Count(CSoftwareRenderWindow::kNotifyDone), 0);
  // Painting mode 4 fails nothing.
  ClearRecordedError();
  ASSERT_EQ(display->UpdateSettings(&settings), S_OK);
  // UpdateWindow sends a pending WM_PAINT straight to the window procedure, so the painting is
  // over before the error is read.
  UpdateWindow(display->GetWindow());
  // Success codes of an HRESULT are zero or positive and failures negative, so this accepts S_OK
  // and other success codes.
  EXPECT_GE(GetRecordedError(), 0);
  // A running frame is aborted by the next request, which then renders.
  settings.SetRenderMode(3);
  // The mode 4 request was frame 1, so the next request is frame 2 and gets held.
  display->holdFrame = 2;
  ASSERT_EQ(display->SetSceneAndRender(&settings, phantom->Image(), progress), S_OK);
  // The frame must have entered Render before the next request, otherwise there would be no
  // running frame to abort.
  ASSERT_TRUE(PumpUntil([this] { return display->frames == 2; }));
  EXPECT_TRUE(display->IsBusy());
  ASSERT_EQ(display->SetSceneAndRender(&settings, phantom->Image(), progress), S_OK);  // waits for the abort
  ASSERT_TRUE(Idle());
  // The first failure came from mode 4, the second from the aborted frame 2. Frame 3 then brings
  // the single done notification.
  ASSERT_TRUE(PumpUntil([this] { return log.Count(CSoftwareRenderWindow::kNotifyFailed) == 2; }));
  ASSERT_TRUE(PumpUntil([this] { return log.Count(CSoftwareRenderWindow::kNotifyDone) == 1; }));
  EXPECT_EQ(display->frames, 3);
}

TEST_F(SoftwareRenderDisplayTest, ModesZeroOneThreeAndFiveShowTheirPicturesInTheWindowOnBothVariants) {
  // A display per processor (a set keeps the objects it made); the window's
  // pixels after the paint are the picture of the same frame presented into
  // a bitmap of the window's size.
  struct Shown {
    ForcedProcessor processor;
    int variant;
  };
  const Shown processors[] = {{ForcedProcessor::NoMmx, 0}, {ForcedProcessor::MmxFamily6, 1}};
  ShowWindow(parent, SW_SHOW);  // a hidden parent's children are never painted
  for (const Shown& p : processors)
    for (int mode : {0, 1, 3, 5}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " variant " << p.variant);
      // Forced before the display and the direct set exist, so both pick their renderer variant
      // for this processor.
      ForceProcessorFeatures(p.processor);
      CRenderPropertyData frame;
      PhantomSettings(frame, mode, 1);
      // Three different bytes, so a swap of red and blue would show in the background too.
      frame.SetBackgroundColor(0x204060);
      HeldDisplay* shown = new HeldDisplay;
      ASSERT_EQ(shown->Create(parent, 80), S_OK);
      ASSERT_EQ(shown->SetPosition(10, 10, 90, 70, TRUE), S_OK);
      // The log keeps growing over all the displays of this test, so the wait below looks for one
      // more than the count before the request.
      const int done = log.Count(CSoftwareRenderWindow::kNotifyDone);
      ASSERT_EQ(shown->SetSceneAndRender(&frame, phantom->Image(), progress), S_OK);
      ASSERT_TRUE(PumpUntil([&] { return !shown->IsBusy() && log.Count(CSoftwareRenderWindow::kNotifyDone) > done; }));
      CSoftwareRendererSet& set = shown->GetRenderers();
      auto warps = [&] {
        // Modes 0 and 1 are drawn by the shadow projection object, 3 by the transparency object
        // and 5 by the maximum projection object. Asking another object would show the wrong
        // counter.
        return mode <= 1 ? set.GetShadowProjectionObject()->GetWarpCount()
                         : (mode == 3 ? set.GetTransparencyObject() : set.GetMaximumProjectionObject())->GetWarpCount();
      };
      const int variant = mode <= 1 ? set.GetShadowProjectionObject()->GetVariant()
                                    : (mode == 3 ? set.GetTransparencyObject() : set.GetMaximumProjectionObject())->GetVariant();
      EXPECT_EQ(variant, p.variant);
      // The window paints the frame after its notification.
      ASSERT_TRUE(PumpUntil([&] { return warps() > 0; }));
      CSoftwareRendererSet direct;
      const std::vector<uint32_t> expected = RenderPicture(direct, phantom->Image(), frame, 80, 60);
      ASSERT_EQ(expected.size(), 80u * 60u);
      HDC dc = GetDC(shown->GetWindow());
      ASSERT_NE(dc, nullptr);
      int differing = 0, lit = 0;
      // A COLORREF has red in its low byte, while the picture has red in bits 16 to 23: 0x204060
      // becomes 0x604020.
      const uint32_t background = ColorSwapRedBlue(0x204060);
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
          const COLORREF c = GetPixel(dc, x, y);
          // Window row 0 is the last of the 60 picture rows, so its pixels start at index 59 * 80
          // = 4720.
          const uint32_t want = expected[static_cast<size_t>(59 - y) * 80 + x];  // DIB rows bottom-up
          // Compares channel by channel, because the two formats order red and blue differently;
          // the picture's top byte is ignored.
          differing += (c & 0xFF) != ((want >> 16) & 0xFF) || ((c >> 8) & 0xFF) != ((want >> 8) & 0xFF) ||
                       ((c >> 16) & 0xFF) != (want & 0xFF);
          lit += want != background;
        }
      ReleaseDC(shown->GetWindow(), dc);
      EXPECT_EQ(differing, 0);
      EXPECT_GT(lit, 200);  // the ball covers the middle
      shown->Destroy();
      shown->Release();
    }
}

TEST_F(SoftwareRenderDisplayTest, MousePointsReachTheParentInItsCoordinates) {
  // The child sits at (100, 50) in its parent, so its point (5, 7) must arrive as (105, 57).
  // Nothing is pumped before the log is read: the parent has to be told while the message is being
  // sent.
  SendMessageA(display->GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
  std::lock_guard<std::mutex> hold(log.mutex);
  ASSERT_EQ(log.clicks.size(), 1u);
  EXPECT_EQ(log.clicks[0].x, 105);
  EXPECT_EQ(log.clicks[0].y, 57);
}

TEST_F(SoftwareRenderDisplayTest, TheWindowAnswersItsStateAndRefusesWhatItCannotDo) {
  EXPECT_EQ(display->WaitUntilIdle(10), E_UNEXPECTED);  // no frame was ever asked for
  EXPECT_FALSE(display->IsBusy());
  EXPECT_FALSE(display->IsUpdatePending());
  EXPECT_EQ(display->Create(parent, 78), E_UNEXPECTED);  // a window exists already
  RECT client;
  display->GetClientRect(&client);
  EXPECT_EQ(client.right - client.left, 80);
  EXPECT_EQ(client.bottom - client.top, 60);
  display->Show(FALSE);
  EXPECT_FALSE(display->IsVisible());
  display->Show(TRUE);
  HeldDisplay* other = new HeldDisplay;
  // Without a window there is nothing to place. The same display then refuses a parent that is no
  // window handle, and Destroy must still cope with a display whose Create failed.
  EXPECT_EQ(other->SetPosition(0, 0, 10, 10, TRUE), E_UNEXPECTED);
  EXPECT_EQ(other->Create(reinterpret_cast<HWND>(0x12345), 1), E_UNEXPECTED);
  other->Destroy();
  other->Release();
}

TEST_F(SoftwareRenderDisplayTest, AFrameThatIgnoresTheAbortIsAbandonedNotKilled) {
  display->holdFrame = 1;
  display->ignoreAbort = true;
  ASSERT_EQ(display->SetSceneAndRender(&settings, phantom->Image(), progress), S_OK);
  ASSERT_TRUE(PumpUntil([this] { return display->frames == 1; }));
  std::atomic<bool> pressed{false};
  // Started before the wait, because WaitUntilIdle blocks this thread and the dialog has to be
  // answered from another one.
  std::thread user = AnswerAbortDialog(pressed);
  EXPECT_EQ(display->WaitUntilIdle(50), kErrRendererTerminated);
  // Joined while the flag is still in scope, since the thread holds a reference to it.
  user.join();
  EXPECT_TRUE(pressed);
  // After giving up on the frame the display counts as idle although its thread still runs: IsBusy
  // and IsRunning answer different questions.
  EXPECT_FALSE(display->IsBusy());
  // The thread, still in its frame, keeps the display; it ends once let go.
  EXPECT_TRUE(display->IsRunning());
  display->released = true;
  EXPECT_TRUE(PumpUntil([this] { return !display->IsRunning(); }));
}

}  // namespace software_display_test
}  // namespace yrel::testing
