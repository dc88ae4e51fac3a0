// The live count-rate window as the controller session opens it, over the
// stand-in controller with live rates per channel: the values it shows and
// paints, the panels of the shown channels, the averaging and display
// choices sent to the controller, and the overload that closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/CountRateDisplay.h"
#include "platform/base/Module.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

namespace dispid = yrel::fcs;

class CountRateWindow : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    // Each channel and quantity has its own value, so a mix-up shows. All of them are exact in
    // binary floating point, which lets the tests compare with ==.
    standIn->AnswerForChannel(dispid::kDispGetAverageCountRate, 0, CComVariant(12345.0));
    standIn->AnswerForChannel(dispid::kDispGetAverageCountRate, 1, CComVariant(5000.0));
    standIn->AnswerForChannel(dispid::kDispGetAverageCorrelation, 0, CComVariant(1.25));
    standIn->AnswerForChannel(dispid::kDispGetAverageCorrelation, 1, CComVariant(1.5));
    standIn->Answer(dispid::kDispGetAverageCrossCorrelation, CComVariant(1.125));
    // State 0 keeps the window open; the overload test switches to 5 and 6 to make it close.
    standIn->Answer(dispid::kDispGetMeasureState, CComVariant(LONG(0)));
    standIn->ClearCalls();
  }
  // The session member outlives TearDown, so the window is closed here while the base fixture is
  // still set up.
  void TearDown() override {
    session.CloseCountRateDisplay();
    FcsSessionFixture::TearDown();
  }
  // Pumps the window thread until the condition holds (at most 5 s).
  static bool PumpUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      Drain();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the deadline, for a condition that came true during the final sleep.
    Drain();
    return condition();
  }
  bool Called(const std::string& call) {
    const std::vector<std::string> calls = standIn->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Looked up anew each time, since the session makes the window object on the first show. Item
  // and the helpers built on it need it to be non-null.
  CCountRateDisplay* Window() { return session.GetCountRateDisplay(); }
  HWND Item(int id) { return ::GetDlgItem(Window()->GetSafeHwnd(), id); }
  bool Visible(int id) { return ::IsWindowVisible(Item(id)) != FALSE; }
  // A RECT is laid out as two points, so its two corners are converted one after the other into
  // client coordinates.
  RECT ItemRect(int id) {
    RECT r{};
    ::GetWindowRect(Item(id), &r);
    ::ScreenToClient(Window()->GetSafeHwnd(), reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(Window()->GetSafeHwnd(), reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  // Sends the notification a real button would send. SendMessage returns after it is handled, so
  // its direct effects can be checked on the next line.
  void Click(int id) {
    ::SendMessageA(Window()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
  }
  CFcsControllerSession session;
};

// The number of pixels of a colour inside a rectangle of a 32-bit top-down picture.
int CountColour(HBITMAP picture, const RECT& r, COLORREF colour) {
  DIBSECTION dib{};
  // Answers -1 for a bitmap without directly readable bits, which fails the checks for more than 0
  // as well as those for exactly 0.
  if (!::GetObjectA(picture, sizeof dib, &dib) || !dib.dsBm.bmBits) return -1;
  const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
  int n = 0;
  // The rectangle is clipped to the picture, so one that lies outside it counts 0.
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, dib.dsBm.bmHeight); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, dib.dsBm.bmWidth); ++x) {
      // Pixels are stored blue, green, red, unused. With 400 bytes per row, pixel x 3, y 2 starts
      // at byte 2 * 400 + 3 * 4 = 812.
      const BYTE* p = bits + y * dib.dsBm.bmWidthBytes + x * 4;
      n += RGB(p[2], p[1], p[0]) == colour;
    }
  return n;
}

TEST_F(CountRateWindow, ShowsTheLiveRatesOfItsChannelsAndPaintsThem) {
  ASSERT_TRUE(session.ShowCountRateDisplay(0, TRUE, TRUE));
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(session.IsCountRateDisplayChannel(0));
  EXPECT_FALSE(session.IsCountRateDisplayChannel(1));
  // The value arrives while messages are pumped, so the calls and the picture are checked only
  // after it is there. In the recorded calls -1 is TRUE and 0 is FALSE.
  ASSERT_TRUE(PumpUntil([&] { return Window()->GetShownValue(0) == 12345.0; }));
  EXPECT_TRUE(Called("EnableCountRateDetection(0,-1)"));
  EXPECT_TRUE(Called("EnableCountRateDetection(1,0)"));
  EXPECT_TRUE(Called("EnableCorrelationDisplay(0,0)"));
  EXPECT_TRUE(Called("EnableCountsPerMoleculeDisplay(1,0)"));
  // Channel 1's panel alone, its value in dark red, its bar filled to 12345 Hz.
  EXPECT_TRUE(Visible(9620));
  EXPECT_FALSE(Visible(9621));
  EXPECT_FALSE(Visible(9622));
  // Pending paints are finished before the capture; otherwise the picture could still show the old
  // values.
  Drain();  // the paints of the new values
  ::UpdateWindow(Window()->GetSafeHwnd());
  HBITMAP picture = yrel::platform::win::CaptureWindow(Window()->GetSafeHwnd());
  ASSERT_NE(picture, nullptr);
  // A minimum and not an exact count, as the number of text pixels depends on the font.
  EXPECT_GT(CountColour(picture, ItemRect(1808), RGB(127, 0, 0)), 50) << "the value text";
  const RECT bar = ItemRect(1804);
  // The base-10 logarithm of 12345 is about 4.09, so segments 0 to 3 must show their colours and
  // segment 4 only a little. The formula gives RGB(47, 239, 0) for segment 0 and RGB(191, 191, 0)
  // for segment 3.
  for (int decade = 0; decade < 4; ++decade)
    EXPECT_GT(CountColour(picture, bar, RGB(47 + 48 * decade, 239 - 16 * decade, 0)), 0) << "segment " << decade;
  // Segments 4 and 5 do not follow the loop's formula, which would give RGB(239, 175, 0) for 4, so
  // their colours are written out.
  EXPECT_GT(CountColour(picture, bar, RGB(207, 143, 0)), 0) << "segment 4, partly";
  EXPECT_EQ(CountColour(picture, bar, RGB(223, 95, 0)), 0) << "segment 5 is empty";
  ::DeleteObject(picture);
}

// Erased, the window shows the dialog framework's look from the program's
// own resources: its "DialogBackground" pattern around the panels, each
// panel a sunken button face under the grey strip of its title.
TEST_F(CountRateWindow, ItsBackgroundIsThePatternAroundSunkenPanelsWithTitleStrips) {
  ASSERT_TRUE(session.ShowCountRateDisplay(0, TRUE, TRUE));
  HWND window = Window()->GetSafeHwnd();
  HBITMAP pattern = ::LoadBitmapA(YREL_THIS_MODULE(), "DialogBackground");
  ASSERT_NE(pattern, nullptr) << "the program's resources hold no background pattern";
  HDC patternDc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldPattern = ::SelectObject(patternDc, pattern);
  // Sampled at 1, 1 because the same point of the erased window is compared below, which expects
  // the pattern to start at the client origin.
  const COLORREF texture = ::GetPixel(patternDc, 1, 1);
  ::SelectObject(patternDc, oldPattern);
  ::DeleteDC(patternDc);
  ::DeleteObject(pattern);
  RECT client{};
  ::GetClientRect(window, &client);
  BITMAPINFO info{};
  // The negative height makes the picture top-down, the row order CountColour expects.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP canvas = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(dc, canvas);
  ::PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
  // The window erases into the test's own DC, so the canvas holds the background without the child
  // controls. It was blackened first, so a spot left unpainted matches none of the colours looked
  // for.
  EXPECT_TRUE(::SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // If the pattern's pixel had the colour of the button face, the checks below could not tell
  // panel from background.
  ASSERT_NE(texture, face);
  const RECT panel = ItemRect(9620);
  // The rectangle is one pixel in size, so a count of 1 means that this very pixel has the colour.
  EXPECT_EQ(CountColour(canvas, RECT{1, 1, 2, 2}, texture), 1) << "the pattern outside the panels";
  EXPECT_EQ(CountColour(canvas, RECT{panel.left, panel.top + 20, panel.left + 1, panel.top + 21},
                        ::GetSysColor(COLOR_BTNSHADOW)), 1) << "a sunken edge";
  EXPECT_GT(CountColour(canvas, RECT{panel.left + 3, panel.top + 3, panel.right - 3, panel.top + 8}, RGB(128, 128, 128)), 0)
      << "the title strip of \" Channel 1\"";
  EXPECT_GT(CountColour(canvas, RECT{panel.left + 3, panel.top + 3, panel.right - 3, panel.top + 16}, RGB(255, 255, 255)), 0)
      << "its white title";
  // Inset by 3 at the sides and bottom and by 24 at the top, to leave out the sunken edge and the
  // title strip.
  const RECT inside{panel.left + 3, panel.top + 24, panel.right - 3, panel.bottom - 3};
  // More than half the area is enough, which leaves room for other things drawn on the panel.
  EXPECT_GT(CountColour(canvas, inside, face), (inside.right - inside.left) * (inside.bottom - inside.top) / 2)
      << "the panel's button face";
  EXPECT_EQ(CountColour(canvas, inside, texture), 0) << "no pattern inside the panel";
  ::DeleteObject(canvas);
}

TEST_F(CountRateWindow, PanelsSplitForBothChannelsAndTheCrossCorrelation) {
  ASSERT_TRUE(session.ShowCountRateDisplay(0, TRUE, TRUE));
  // Taken before the second channel is shown, to prove below that a single panel reaches as far
  // down as the lower one of two.
  const RECT alone = ItemRect(9620);
  ASSERT_TRUE(session.ShowCountRateDisplay(1, TRUE, TRUE));
  EXPECT_TRUE(Visible(9620));
  EXPECT_TRUE(Visible(9621));
  EXPECT_FALSE(Visible(9622));
  const RECT one = ItemRect(9620), two = ItemRect(9621), box = ItemRect(9623);
  EXPECT_EQ(one.top, 10);
  // With the box at 400, the first panel ends at 195, the second starts at 205 and ends at 390, 10
  // above the box.
  EXPECT_EQ(one.bottom, (box.top - 10) / 2);
  EXPECT_EQ(two.top, one.bottom + 10);
  EXPECT_EQ(two.bottom, box.top - 10);
  EXPECT_EQ(alone.bottom, box.top - 10);
  ASSERT_TRUE(PumpUntil([&] { return Window()->GetShownValue(1) == 5000.0; }));
  Click(1845);  // "Correlation"
  EXPECT_EQ(Window()->GetDisplayType(), 1);
  EXPECT_TRUE(Visible(9622));
  // Three panels now share the height: with the box at 400 they end at 130, 260 and 390.
  EXPECT_EQ(ItemRect(9620).bottom, (box.top - 10) / 3);
  EXPECT_EQ(ItemRect(9621).bottom, (2 * box.top - 20) / 3);
  EXPECT_EQ(ItemRect(9622).bottom, box.top - 10);
  // Waits for the cross-correlation value; the test expects the value of channel 0 to have changed
  // over by then as well.
  ASSERT_TRUE(PumpUntil([&] { return Window()->GetShownValue(2) == 1.125; }));
  EXPECT_EQ(Window()->GetShownValue(0), 1.25);
  EXPECT_TRUE(Called("EnableCorrelationDisplay(0,-1)"));
  EXPECT_TRUE(Called("EnableCrossCorrelationDisplay(0,1,-1)"));
  // Changing to correlation must also switch the count rate off for the channel, not just add the
  // new display.
  EXPECT_TRUE(Called("EnableCountRateDetection(0,0)"));
}

TEST_F(CountRateWindow, TheAveragingChosenIsSentOnTheNextPass) {
  // Stored before the window exists, so that it opens with an averaging other than Off.
  WriteProfileLong("CountRateDisplay", "Average", 1);
  ASSERT_TRUE(session.ShowCountRateDisplay(1, TRUE, TRUE));
  ASSERT_TRUE(PumpUntil([&] { return Called("SetCountRateAverageTime(0)"); })) << "a stored averaging sends Off first";
  Click(1849);  // "3 s"
  // The averaging is kept as a position in the choices, here 2, while the controller is sent the
  // seconds, here 3.
  EXPECT_EQ(Window()->GetAveraging(), 2);
  EXPECT_TRUE(PumpUntil([&] { return Called("SetCountRateAverageTime(3)"); }));
  // The Off call from the start is still recorded and would satisfy the next wait at once, so the
  // list is emptied first.
  standIn->ClearCalls();
  Click(1821);  // "Off"
  EXPECT_TRUE(PumpUntil([&] { return Called("SetCountRateAverageTime(0)"); }));
}

TEST_F(CountRateWindow, HidingTheLastChannelClosesTheWindow) {
  ASSERT_TRUE(session.ShowCountRateDisplay(1, TRUE, TRUE));
  ASSERT_TRUE(PumpUntil([&] { return Window()->GetShownValue(1) == 5000.0; }));
  EXPECT_TRUE(session.ShowCountRateDisplay(1, FALSE, FALSE)) << "the last hidden channel answers 1";
  // Only the window handle is gone; Window() still returns the object, which is why it can be
  // asked here.
  EXPECT_EQ(Window()->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(session.IsCountRateDisplayChannel(1));
  EXPECT_TRUE(Called("EnableCountRateDetection(1,0)"));
  // A refused channel leaves the closed window closed; the show of channel 0 then has to succeed.
  EXPECT_FALSE(session.ShowCountRateDisplay(2, TRUE, TRUE)) << "no channel 2";
  // The object stays: a new show makes a new window.
  ASSERT_TRUE(session.ShowCountRateDisplay(0, TRUE, TRUE));
  EXPECT_NE(Window()->GetSafeHwnd(), nullptr);
}

TEST_F(CountRateWindow, AnOverloadOrOverTemperatureClosesTheWindowWithItsMessage) {
  struct Case {
    LONG state;
    const char* text;
  };
  for (const Case& c : {Case{5, "Too high light intensity."}, Case{6, "APD-Temperature is too high."}}) {
    SCOPED_TRACE(c.text);
    standIn->Answer(dispid::kDispGetMeasureState, CComVariant(LONG(0)));
    ASSERT_TRUE(session.ShowCountRateDisplay(0, TRUE, TRUE));
    ASSERT_TRUE(PumpUntil([&] { return Window()->GetShownValue(0) == 12345.0; }));
    // The result is dropped on purpose: boxes from before the overload must not count towards the
    // single one expected below.
    BoxTexts();
    standIn->Answer(dispid::kDispGetMeasureState, CComVariant(c.state));
    ASSERT_TRUE(PumpUntil([&] { return Window()->GetSafeHwnd() == nullptr; }));
    const auto boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    // Looks for the text within the message, so that other words around it do no harm.
    EXPECT_NE(boxes[0].find(c.text), std::string::npos) << boxes[0];
    EXPECT_FALSE(session.IsCountRateDisplayChannel(0));
  }
}

TEST_F(CountRateWindow, AWindowIsNeverSmallerThanItsMinimum) {
  ASSERT_TRUE(session.ShowCountRateDisplay(0, TRUE, TRUE));
  HWND window = Window()->GetSafeHwnd();
  RECT r{};
  ::GetWindowRect(window, &r);
  EXPECT_GE(r.right - r.left, 440);
  EXPECT_GE(r.bottom - r.top, 480);
  // A drag to 300 by 200, below the minimum in both directions. The window corrects the rectangle
  // in place, which is why it is read again after the message.
  RECT dragged{r.left, r.top, r.left + 300, r.top + 200};
  ::SendMessageA(window, WM_SIZING, 8 /* bottom right */, reinterpret_cast<LPARAM>(&dragged));
  EXPECT_EQ(dragged.right - dragged.left, 440);
  EXPECT_EQ(dragged.bottom - dragged.top, 480);
  // The drag also stores the corrected size and the centre: half of 440 is 220 to the right of the
  // left edge.
  EXPECT_EQ(GetProfileLong("CountRateDisplay", "WindowSizeX", 0, 0, 100000), 440);
  EXPECT_EQ(GetProfileLong("CountRateDisplay", "WindowCenterX", 0, -100000, 100000), r.left + 220);
  ::SetWindowPos(window, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
  // SetWindowPos sends no WM_SIZING, so this proves that the minimum also holds for a size set
  // from code.
  Drain();
  ::GetWindowRect(window, &r);
  EXPECT_GE(r.right - r.left, 440);
  EXPECT_GE(r.bottom - r.top, 480);
}

}  // namespace
