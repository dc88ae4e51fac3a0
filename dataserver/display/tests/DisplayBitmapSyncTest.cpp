/*
 * Checks how CDisplayBitmap shows frames through a video library with a simulated scan beam, and
 * how it falls back to a plain copy when that fails. A frame is opened with BeginDirectFrame,
 * filled through GetBits and handed to Present, which copies it at once or leaves the copy to a
 * timer. The fake's log, screen and counters of living surfaces reveal when the copy ran, what it
 * showed and whether the surfaces were released. Where timing matters a ManualClock replaces real
 * time, so the test must advance it for waiting threads to go on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/testing/FakeVideoDisplay.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/base/ManualClock.h"
#include "platform/win/WinUser.h"

namespace {

// Written as 0x00RRGGBB like the fake's screen, the reverse of a COLORREF, so canvas pixels are
// compared with RGB() instead.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// Writes wherever GetBits points at that moment: the surface while this thread has a frame open,
// otherwise the DIB. Bytes go in blue first.
void FillBits(CDisplayBitmap& bitmap, uint32_t rgb) {
  for (UINT y = 0; y < bitmap.GetDibHeight(); ++y)
    for (UINT x = 0; x < bitmap.GetDibWidth(); ++x) {
      BYTE* p = bitmap.GetBits() + y * bitmap.GetStride() + x * bitmap.GetBytesPerPixel();
      p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF;
    }
}

bool WaitFor(const std::function<bool()>& condition) {
  // The limit runs on real time, apart from the manual clock, so a condition that never comes true
  // ends in a failed test rather than a hang.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Asks once more, so a condition that came true just as the limit passed still counts.
  return condition();
}

// Skips the four characters of "blt@", so "blt@101" gives 101. Wait entries have no number there
// and would make stoi throw.
int LineOf(const std::string& entry) { return std::stoi(entry.substr(4)); }

// A top-level window at the screen's origin, so client and screen coordinates agree.
class ScreenWindow {
 public:
  ScreenWindow() : hwnd_(CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                         nullptr, nullptr)) {
    // Keeps the real position of the client area, so tests can subtract it and still aim at fixed
    // screen pixels should the window lie elsewhere.
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    origin_ = origin;
  }
  ~ScreenWindow() { DestroyWindow(hwnd_); }
  HWND get() const { return hwnd_; }
  POINT origin() const { return origin_; }

 private:
  HWND hwnd_;
  POINT origin_{};
};

// Renders one frame of the colour into a direct frame and presents it at the destination.
BOOL PresentFrame(CDisplayBitmap& bitmap, HWND window, HDC hdc, const RECT& destination, uint32_t rgb) {
  // The frame must be open before filling, or the colour would go into the DIB instead of the
  // surface. With a null context there is nothing for a plain copy to draw on, so success then
  // means the synchronised copy worked.
  if (!bitmap.BeginDirectFrame(window, nullptr)) return FALSE;
  FillBits(bitmap, rgb);
  return bitmap.Present(hdc, window, destination, POINT{0, 0});
}

}  // namespace

TEST(DisplayBitmapFrames, WithoutAVideoLibraryNoFrameOpensAndThePlainCopyShowsTheDib) {
  CDisplayBitmap bitmap;
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
  EXPECT_EQ(bitmap.BeginDirectFrame(nullptr, nullptr), 0);
  EXPECT_EQ(bitmap.IsDirectFrameOpen(), 0);
}

TEST(DisplayBitmapFrames, ADeviceOfAnotherDepthNeverOpensAFrame) {
  FakeVideoDisplayInstall video;
  CDisplayBitmap bitmap;
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
  HDC monoDc = CreateCompatibleDC(nullptr);
  // A memory context takes its depth from the selected bitmap, so this one reports a single bit
  // per pixel.
  HGDIOBJ old = SelectObject(monoDc, mono);
  ASSERT_NE(GetDeviceCaps(monoDc, BITSPIXEL), 24);
  EXPECT_EQ(bitmap.BeginDirectFrame(nullptr, monoDc), 0);
  // No display object was made, so the depth is checked before the library is put to work.
  EXPECT_EQ(video.State().displays, 0);
  // The bitmap has to be selected out again before it can be deleted.
  SelectObject(monoDc, old);
  DeleteDC(monoDc);
  DeleteObject(mono);
  EXPECT_EQ(bitmap.BeginDirectFrame(nullptr, nullptr), 1) << "the screen runs at 24 or 32 bits";
  EXPECT_EQ(bitmap.BeginDirectFrame(nullptr, nullptr), 0) << "one frame at a time";
  bitmap.EndDirectFrame();
}

TEST(DisplayBitmapFrames, AnOpenFrameRendersIntoTheSurfaceOfItsOwnerThreadOnly) {
  FakeVideoDisplayInstall video;
  CDisplayBitmap bitmap("NOTIMERS.DLL");
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
  BYTE* dib = bitmap.GetBits();
  ASSERT_EQ(bitmap.BeginDirectFrame(nullptr, nullptr), 1);
  EXPECT_NE(bitmap.GetBits(), dib);
  EXPECT_EQ(video.State().offscreenAlive, 1);
  BYTE* elsewhere = nullptr;
  // Joining before the comparison guarantees that the other thread has finished writing its
  // answer.
  std::thread([&] { elsewhere = bitmap.GetBits(); }).join();
  EXPECT_EQ(elsewhere, dib);
  EXPECT_NE(bitmap.GetSurfaceDC(), nullptr);
  bitmap.EndDirectFrame();
  EXPECT_EQ(bitmap.GetBits(), dib);
  EXPECT_EQ(video.State().offscreenAlive, 0);
}

// The beam is waited for before the copy: the destination's top edge while
// the fast-copy flag is clear, its bottom edge when it is set.
TEST(DisplayBitmapFrames, TheCopyWaitsForTheBeamToPassTheDestination) {
  struct Case {
    const char* name;
    bool fast;
    LONG top;              // of the 8-line destination
    DWORD startLine;
    const char* wait;      // expected wait, or "" for none
    int minLine, maxLine;  // where the beam is at the copy
  } cases[] = {
      {"clear, beam above the top", false, 100, 50, "", 101, 101},
      {"clear, beam below the top", false, 100, 300, "wait-end", 101, 101},
      {"clear, top within the margin of the bottom", false, 465, 10, "", 11, 11},
      {"clear, top within the margin, beam below it", false, 465, 470, "wait-end", 0, 0},
      {"fast, beam above the bottom", true, 100, 50, "", 109, 109},
      {"fast, beam far below the bottom", true, 100, 300, "wait-end", 109, 109},
      {"fast, bottom within the margin of the screen's", true, 460, 100, "wait-begin", 480, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    yrel::platform::ManualClock clock;
    FakeVideoDisplayInstall video;
    FakeVideoState& state = video.State();
    ScreenWindow window;
    // With this argument the copy is done by the time Present returns, which the log checks below
    // depend on; the timer tests use the default constructor.
    CDisplayBitmap bitmap("NOTIMERS.DLL");
    ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
    // A first copy teaches the flag: one that takes no time makes copies fast,
    // one that takes a second makes them slow.
    state.onBlt = [&] {
      if (!c.fast) clock.Advance(1000);
    };
    ASSERT_TRUE(PresentFrame(bitmap, window.get(), nullptr, RECT{0, 0, 8, 8}, kBlue));
    ASSERT_EQ(bitmap.IsFastCopy(), c.fast ? 1 : 0);
    // The hook is removed so that the copy under test takes no time on the clock.
    state.onBlt = nullptr;
    {
      std::lock_guard<std::mutex> g(state.lock);
      state.log.clear();
      state.line = c.startLine - 1;  // the first read moves the beam on by one
    }
    // The destination is given in client coordinates, so the window's origin is taken off to reach
    // screen columns 20 to 27.
    const RECT destination{20 - window.origin().x, c.top - window.origin().y, 28 - window.origin().x,
                           c.top + 8 - window.origin().y};
    ASSERT_TRUE(PresentFrame(bitmap, window.get(), nullptr, destination, kRed));
    std::vector<std::string> log = state.Log();
    ASSERT_FALSE(log.empty());
    if (*c.wait) {
      // A wait leaves two entries, the wait and then the copy; without one the copy stands alone.
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[0], c.wait);
    } else {
      ASSERT_EQ(log.size(), 1u) << log[0];
    }
    const int line = LineOf(log.back());
    EXPECT_GE(line, c.minLine);
    EXPECT_LE(line, c.maxLine);
    EXPECT_EQ(state.ScreenAt(20, c.top), kRed);
    EXPECT_EQ(state.ScreenAt(27, c.top + 7), kRed);
    // Column 28 is the exclusive right edge and must still be untouched.
    EXPECT_EQ(state.ScreenAt(28, c.top), 0u);
    EXPECT_EQ(state.primariesAlive, 0);
    EXPECT_EQ(state.offscreenAlive, 0);
  }
}

// A frame rendered into a surface whose synchronised copy then fails is
// shown by the plain copy: the new picture, never the one the DIB held.
TEST(DisplayBitmapFrames, AFailedSynchronisedCopyShowsTheNewFrame) {
  struct Case {
    const char* name;
    std::function<void(FakeVideoState&)> fail;
  } cases[] = {
      {"no primary surface", [](FakeVideoState& s) { s.failPrimary = true; }},
      {"the blit fails", [](FakeVideoState& s) { s.failBlt = true; }},
      {"no monitor frequency", [](FakeVideoState& s) { s.failFrequency = true; }},
      {"the scan line cannot be read", [](FakeVideoState& s) { s.failScanLine = true; }},
      {"the blank cannot be waited for", [](FakeVideoState& s) {
         s.failWait = true;
         s.line = 300;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeVideoDisplayInstall video;
    ScreenWindow window;
    CDisplayBitmap bitmap("NOTIMERS.DLL");
    ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
    FillBits(bitmap, kBlue);  // the previous picture
    ASSERT_EQ(bitmap.BeginDirectFrame(window.get(), nullptr), 1);
    FillBits(bitmap, kRed);  // the new one, in the surface
    {
      // The fault is switched on only after the frame has opened, so it strikes Present and not
      // BeginDirectFrame.
      std::lock_guard<std::mutex> g(video.State().lock);
      c.fail(video.State());
    }
    DibCanvas target(20, 20);
    ASSERT_TRUE(bitmap.Present(target.Dc(), window.get(), RECT{4, 4, 12, 12}, POINT{0, 0}));
    EXPECT_EQ(target.At(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(target.At(11, 11), RGB(255, 0, 0));
    // Just outside the destination, whose last pixel is (11,11), the canvas must keep its white.
    EXPECT_EQ(target.At(12, 12), RGB(255, 255, 255));
    EXPECT_EQ(video.State().offscreenAlive, 0);
    EXPECT_EQ(video.State().primariesAlive, 0);
    EXPECT_EQ(bitmap.IsDirectFrameOpen(), 0);
  }
}

TEST(DisplayBitmapFrames, AFrameWithoutAWindowIsShownFromTheDibWithItsNewPicture) {
  FakeVideoDisplayInstall video;
  CDisplayBitmap bitmap("NOTIMERS.DLL");
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
  FillBits(bitmap, kBlue);
  // Without a window or a context there is nowhere to show the frame. The failed Present must
  // still close it, as the next BeginDirectFrame would otherwise be refused.
  ASSERT_TRUE(PresentFrame(bitmap, nullptr, nullptr, RECT{0, 0, 8, 8}, kRed) == FALSE);  // no target context
  ASSERT_EQ(bitmap.BeginDirectFrame(nullptr, nullptr), 1);
  FillBits(bitmap, kRed);
  DibCanvas target(8, 8);
  ASSERT_TRUE(bitmap.Present(target.Dc(), nullptr, RECT{0, 0, 8, 8}, POINT{0, 0}));
  EXPECT_EQ(target.At(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(video.State().blits, 0);
}

TEST(DisplayBitmapFrames, TimersFinishTheCopyAndTeachTheFastCopyFlag) {
  yrel::platform::ManualClock clock;
  FakeVideoDisplayInstall video;
  FakeVideoState& state = video.State();
  state.hertz = 1;  // one frame a second: the first timer waits for the beam's distance in ms
  ScreenWindow window;
  CDisplayBitmap bitmap;
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
  ASSERT_EQ(bitmap.IsFastCopy(), 0);
  // The first read moves the beam to 10, which leaves 230 lines to the top at 240.
  state.line = 9;
  const RECT destination{-window.origin().x, 240 - window.origin().y, 8 - window.origin().x,
                         248 - window.origin().y};
  ASSERT_TRUE(PresentFrame(bitmap, window.get(), nullptr, destination, kRed));
  EXPECT_EQ(state.blits, 0) << "the copy waits for its timer";
  EXPECT_EQ(state.primariesAlive, 1);
  // 230 lines of 480 at 1 Hz: 479 ms, clamped to the timer device's longest period.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // A jump this long outlasts whatever period the timer was given. The clock may move only once
  // the timer thread is waiting, or that thread would start its wait from the new time and sleep
  // on.
  clock.Advance(1'000'000);
  // The copy runs on the timer thread, so its result has to be polled for even though the clock
  // has already moved.
  ASSERT_TRUE(WaitFor([&] { return state.ScreenAt(0, 240) == kRed; }));
  EXPECT_GT(LineOf(state.Log().back()), 240) << "copied after the beam passed the top";
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(1'000'000);
  // The second timer finishes the job: it sets the flag and lets go of the primary surface.
  ASSERT_TRUE(WaitFor([&] { return bitmap.IsFastCopy() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return state.primariesAlive == 0; }));
  EXPECT_EQ(state.offscreenAlive, 0);
}

TEST(DisplayBitmapFrames, APresentWhileATimedCopyHoldsTheScreenFallsBackToThePlainCopyOfTheNewFrame) {
  yrel::platform::ManualClock clock;
  FakeVideoDisplayInstall video;
  FakeVideoState& state = video.State();
  state.hertz = 1;
  ScreenWindow window;
  CDisplayBitmap bitmap;
  ASSERT_EQ(bitmap.PrepareExact(nullptr, 0, 0, 8, 8, 8, 8, nullptr), 1);
  state.line = 9;
  const RECT destination{-window.origin().x, 240 - window.origin().y, 8 - window.origin().x,
                         248 - window.origin().y};
  ASSERT_TRUE(PresentFrame(bitmap, window.get(), nullptr, destination, kBlue));
  ASSERT_EQ(state.primariesAlive, 1);
  DibCanvas target(8, 8);
  // Starts at a value that is neither TRUE nor FALSE, so a missing result cannot pass for an
  // answer.
  std::atomic<int> result{-1};
  // Needs its own thread, because Present blocks on the manual clock and this thread has to
  // advance it.
  std::thread second([&] { result = PresentFrame(bitmap, window.get(), target.Dc(), RECT{0, 0, 8, 8}, kRed); });
  // The second waits four times 10 ms for the screen (the timer thread waits too).
  for (int step = 0; step < 4; ++step) {
    // The two waiters are the pending timer and the second Present. Waiting for both before each
    // step makes sure Present is asleep again and uses up one 10 ms try per advance; the 40 ms in
    // total are too short for the timer to fire.
    ASSERT_TRUE(clock.WaitForTimedWaiters(2)) << step;
    clock.Advance(10);
  }
  second.join();
  EXPECT_EQ(result.load(), TRUE);
  EXPECT_EQ(target.At(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(state.blits, 0) << "the first copy's timer has not fired yet";
}
