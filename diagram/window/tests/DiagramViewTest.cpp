#include "diagram/window/DiagramView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/testing/TestDib.h"
#include "platform/com/HResult.h"
#include "platform/win/InputState.h"
#include "platform/win/TimerClock.h"
#include "platform/win/WindowCapture.h"

namespace {

// Counts the events the view fires.
class CEventLog final : public IPlotwerkEventSink {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP OnEvent(DISPID event, UINT count, VARIANT*) override {
    EXPECT_EQ(count, 0u);
    events.push_back(event);
    return S_OK;
  }
  std::vector<DISPID> Take() {
    std::vector<DISPID> taken;
    taken.swap(events);
    return taken;
  }
  std::vector<DISPID> events;
};

// A shown 400 x 300 view at the screen's origin: X 0..10, Y = 10 X, a marker
// at position 5 with a vertical line, an annotation at X 2.
class DiagramViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    yrel::platform::win::UseManualClock(1000);
    CDiagramModel& model = view.Model();
    model.DataSetX(0)->SetEquidistant(0, 1, 11);
    model.DataSetY(0)->SetEquidistant(0, 10, 11);
    model.Marker(0)->Position = 5;
    model.Marker(0)->EnableVerticalLine = TRUE;
    model.Annotation(0)->ValueX = 2;
    model.Annotation(0)->Text.Assign("laser on");
    ASSERT_EQ(model.Update(), S_OK);
    view.SetEventSink(&log);
    view.Reposition(0, 0, 400, 300);
    ASSERT_EQ(view.SetVisible(true), S_OK);
    Drain();
    layout = model.StoredLayout();
    ASSERT_GT(layout.PlotRight, layout.PlotLeft);
  }
  void TearDown() override {
    view.DestroyHandle();
    Drain();
    yrel::platform::win::UseRealClock();
    ClearRecordedError();
  }
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  static void Mouse(UINT message, int x, int y, WPARAM flags) {
    yrel::platform::InjectMouse(message, POINT{x, y}, flags);
    Drain();
  }
  int PixelX(double value) {
    AxisMapping m = view.Model().GetMappingX(layout.PlotLeft, layout.PlotRight);
    return static_cast<int>(m.factor * value + m.offset);
  }
  // Drags with the left button from one point to another.
  void Drag(int x0, int y0, int x1, int y1) {
    Mouse(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x1, y1, 0);
  }
  int DifferencesFromPrint() {
    CTestDib printed(400, 300);
    EXPECT_EQ(view.DrawToDevice(printed.Bitmap(), 0, 0, 400, 300, 1, 1, 1, true), S_OK);
    HBITMAP shown = yrel::platform::win::CaptureWindow(view.GetHwnd());
    CTestDib screen(400, 300);
    HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
    HGDIOBJ a = SelectObject(from, shown), b = SelectObject(to, screen.Bitmap());
    BitBlt(to, 0, 0, 400, 300, from, 0, 0, SRCCOPY);
    SelectObject(from, a);
    SelectObject(to, b);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(shown);
    return screen.Differences(printed, 0, 0, 400, 300);
  }

  CDiagramView view;
  CEventLog log;
  DiagramLayout layout;
};

TEST_F(DiagramViewTest, TheWindowShowsTheBackBufferAndRepaintsAfterAChange) {
  EXPECT_EQ(DifferencesFromPrint(), 0);
  view.Model().SetGridColor(RGB(255, 0, 0));
  ASSERT_EQ(view.Invalidate(), S_OK);
  Drain();
  EXPECT_EQ(DifferencesFromPrint(), 0);
  // Printing leaves the screen's layout, and so its hit tests, alone.
  CTestDib small(120, 90);
  ASSERT_EQ(view.DrawToDevice(small.Bitmap(), 0, 0, 120, 90, 0.5, 0.5, 0.5, true), S_OK);
  EXPECT_EQ(view.Model().StoredLayout().PlotRight, layout.PlotRight);
  LONG area = -1;
  view.Model().HitTest(PixelX(5), (layout.PlotTop + layout.PlotBottom) / 2, &area);
  EXPECT_EQ(area, kAreaMarkerVertical);
}

TEST_F(DiagramViewTest, ARubberBandZoomsInBothDirectionsAndASmallClickDoesNot) {
  for (bool backwards : {false, true}) {
    ASSERT_EQ(view.Model().Update(), S_OK);
    view.Invalidate();
    Drain();
    double x1, y1, x2, y2;
    view.Model().PixelToValue(100, 80, &x1, &y1);
    view.Model().PixelToValue(180, 200, &x2, &y2);
    if (backwards) Drag(180, 200, 100, 80);
    else Drag(100, 80, 180, 200);
    EXPECT_EQ(log.Take(), std::vector<DISPID>{kPlotwerkZoomChanged}) << backwards;
    EXPECT_NEAR(view.Model().ScaleX().GetStart(), std::min(x1, x2), 1e-9);
    EXPECT_NEAR(view.Model().ScaleX().GetEnd(), std::max(x1, x2), 1e-9);
    EXPECT_NEAR(view.Model().ScaleY().GetStart(), std::min(y1, y2), 1e-9);
    EXPECT_NEAR(view.Model().ScaleY().GetEnd(), std::max(y1, y2), 1e-9);
    EXPECT_EQ(view.MouseMode(), CDiagramView::kIdle);
  }
  double start = view.Model().ScaleX().GetStart();
  Drag(150, 150, 152, 151);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(view.Model().ScaleX().GetStart(), start);

  // Middle and right clicks go back to the whole data.
  for (UINT down : {WM_MBUTTONDOWN, WM_RBUTTONDOWN}) {
    Drag(100, 80, 180, 200);
    log.Take();
    Mouse(down, 150, 150, 0);
    Mouse(down + 1, 150, 150, 0);
    EXPECT_LE(view.Model().ScaleX().GetStart(), 0.0);
    EXPECT_GE(view.Model().ScaleX().GetEnd(), 10.0);
    EXPECT_TRUE(log.Take().empty());
  }
}

TEST_F(DiagramViewTest, AMarkerLineIsTakenAndDraggedToTheNearestPoint) {
  int y = (layout.PlotTop + layout.PlotBottom) / 2;
  Mouse(WM_LBUTTONDOWN, PixelX(5), y, MK_LBUTTON);
  EXPECT_EQ(log.Take(), std::vector<DISPID>{kPlotwerkMarkerChanged});
  EXPECT_EQ(view.MouseMode(), CDiagramView::kDragVertical);
  Mouse(WM_MOUSEMOVE, PixelX(7.2), y, MK_LBUTTON);
  EXPECT_EQ(view.Model().GetMarker(0).Position, 7);
  EXPECT_EQ(log.Take(), std::vector<DISPID>{kPlotwerkMarkerChanged});
  Mouse(WM_LBUTTONUP, PixelX(7.2), y, 0);
  EXPECT_EQ(view.MouseMode(), CDiagramView::kIdle);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(DifferencesFromPrint(), 0);  // the drag repainted
}

TEST_F(DiagramViewTest, TheCursorFollowsTheAreaUnderThePointer) {
  int y = (layout.PlotTop + layout.PlotBottom) / 2;
  struct Case {
    int x;
    int32_t type;
  } cases[] = {{PixelX(5), 6}, {PixelX(8), 0}};
  for (const Case& c : cases) {
    Mouse(WM_MOUSEMOVE, c.x, y, 0);
    SendMessageA(view.GetHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(view.GetHwnd()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(view.GetState()->cursorType, c.type) << c.x;
    EXPECT_NE(view.GetState()->cursor, nullptr);
  }
}

TEST_F(DiagramViewTest, ChangesFromAnotherThreadOnlyInvalidateAndTheWindowThreadRepaints) {
  // The other thread holds the lock exclusive while it changes the model and
  // invalidates; a synchronous repaint there would wait for this thread's
  // paint, which waits for the lock.
  std::thread automation([&] {
    for (int i = 0; i < 20; ++i) {
      CExclusiveLockGuard hold(view.Lock());
      view.Model().Marker(0)->Position = i % 10;
      EXPECT_EQ(view.Invalidate(), S_OK);
    }
  });
  for (int i = 0; i < 200; ++i) Drain();
  automation.join();
  Drain();
  EXPECT_EQ(DifferencesFromPrint(), 0);
}

TEST_F(DiagramViewTest, AnAnnotationShowsItsTextUnderTheTestClock) {
  Mouse(WM_MOUSEMOVE, PixelX(2), layout.PlotBottom - 2, 0);
  EXPECT_TRUE(view.Tooltip().IsArmed());
  EXPECT_FALSE(view.Tooltip().IsVisible());
  yrel::platform::win::AdvanceManualClock(20);
  Drain();
  EXPECT_TRUE(view.Tooltip().IsVisible());
  // Far from the line nothing is armed.
  CDiagramView other;
  EXPECT_FALSE(other.Tooltip().IsArmed());
}

}  // namespace
