// The window members of the diagram window class: creation, placement,
// showing, measuring and drawing into a device, events and error records.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/classes/automation/Plotwerk.h"
#include "diagram/classes/automation/tests/PlotwerkTestSupport.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/testing/TestDib.h"
#include "diagram/testing/TestEventSink.h"
#include "interfaces/plotwerk/ErrorSource.h"
#include "platform/com/Bstr.h"
#include "platform/win/InputState.h"

namespace {

// Going through ULONG zero-extends the id on a 64-bit build: -2 becomes 0xFFFFFFFE, where a direct
// widening of the signed value would set the upper 32 bits too.
HWND Hwnd(LONG id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<ULONG>(id))); }
// Keeps the low 32 bits, so Hwnd(Id(h)) gives back h only when the handle's value fits in them.
LONG Id(HANDLE handle) { return static_cast<LONG>(reinterpret_cast<uintptr_t>(handle)); }

// Each test starts with a new diagram, held by one reference, and a parent window that is not
// shown. The diagram has no window of its own until a test calls Create or Show(TRUE).
class PlotwerkWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(CPlotwerk::CreateInstance(nullptr, IID_IPlotwerkWindow, reinterpret_cast<void**>(&diagram)), S_OK);
    parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(parent, nullptr);
    // X 0..10, Y = 10 X, a marker with a vertical line at 5.
    ASSERT_EQ(diagram->SetDataEquidistantX(0, 0, 11, 0.0, 1.0), S_OK);
    ASSERT_EQ(diagram->SetDataEquidistantY(0, 0, 11, 0.0, 10.0), S_OK);
    ASSERT_EQ(diagram->put_MarkerPosition(0, 5), S_OK);
    ASSERT_EQ(diagram->put_MarkerEnableVerticalLine(0, VARIANT_TRUE), S_OK);
    ASSERT_EQ(diagram->Rescale(), S_OK);
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp has failed, so either member may still be null
    // here.
    if (diagram) diagram->Release();
    if (parent) DestroyWindow(parent);
    DrainMessages();
    // Comes last, so that an error recorded while the windows go or messages drain does not reach
    // the next test.
    ClearRecordedError();
  }
  HWND Handle() {
    // Starts at -1 so that a call which succeeds without writing the id yields a non-null handle
    // and fails the checks for null.
    LONG id = -1;
    EXPECT_EQ(diagram->GetWindowHandle(&id), S_OK);
    return Hwnd(id);
  }
  // The downcast holds because SetUp makes the object with CPlotwerk::CreateInstance. It gives
  // tests the model's layout and axis mapping.
  CDiagramModel& Model() { return static_cast<CPlotwerk*>(diagram)->View().Model(); }

  IPlotwerkWindow* diagram = nullptr;
  HWND parent = nullptr;
};

TEST_F(PlotwerkWindow, NoWindowExistsBeforeCreateAndHidingCreatesNone) {
  EXPECT_EQ(Handle(), nullptr);
  EXPECT_EQ(diagram->GetWindowHandle(nullptr), E_INVALIDARG);
  EXPECT_EQ(diagram->Show(FALSE), S_OK);
  EXPECT_EQ(Handle(), nullptr);
  // 0x10000 is nonzero as a LONG, but its low 16 bits are 0, so it hides like FALSE.
  EXPECT_EQ(diagram->Show(0x10000), S_OK);  // the low 16 bits decide
  EXPECT_EQ(Handle(), nullptr);
}

TEST_F(PlotwerkWindow, AMoveBeforeCreatePlacesTheLaterWindow) {
  // No window exists yet, so the rectangle must be remembered until Create uses it.
  ASSERT_EQ(diagram->Move(20, 30, 240, 160), S_OK);
  ASSERT_EQ(diagram->Create(Id(parent)), S_OK);
  HWND hwnd = Handle();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetParent(hwnd), parent);
  EXPECT_FALSE(IsWindowVisible(hwnd));  // Create does not show
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  POINT origin{rect.left, rect.top};
  // GetWindowRect reports screen coordinates, while Move takes those of the parent's client area.
  // Only the origin needs converting; width and height are differences and stay the same.
  ScreenToClient(parent, &origin);
  EXPECT_EQ(origin.x, 20);
  EXPECT_EQ(origin.y, 30);
  EXPECT_EQ(rect.right - rect.left, 240);
  EXPECT_EQ(rect.bottom - rect.top, 160);
  // The same rectangle again does nothing; a new one moves the window.
  EXPECT_EQ(diagram->Move(20, 30, 240, 160), S_OK);
  EXPECT_EQ(diagram->Move(0, 0, 100, 80), S_OK);
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.right - rect.left, 100);
}

TEST_F(PlotwerkWindow, ShowingBeforeCreateCreatesAndShowsTheWindow) {
  ASSERT_EQ(diagram->Move(0, 0, 200, 150), S_OK);
  // No parent was ever given: Show(TRUE) alone has to make the window, in the rectangle set by
  // Move.
  ASSERT_EQ(diagram->Show(TRUE), S_OK);
  HWND hwnd = Handle();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  ASSERT_EQ(diagram->Show(FALSE), S_OK);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // Hiding keeps the window, so a later Show can use the same handle.
  EXPECT_EQ(Handle(), hwnd);
}

TEST_F(PlotwerkWindow, ASecondCreateReparentsTheWindow) {
  HWND other = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_EQ(diagram->Create(Id(parent)), S_OK);
  HWND first = Handle();
  ASSERT_EQ(diagram->Create(Id(other)), S_OK);
  // The handle survives the change of parent, so callers that stored it need not ask again.
  EXPECT_EQ(Handle(), first);
  EXPECT_EQ(GetParent(first), other);
  // A window destroyed from outside is forgotten; Create makes a new one.
  DestroyWindow(other);
  // Destroying a parent destroys its child windows too, so the diagram loses its window without
  // any call to the diagram itself.
  EXPECT_EQ(Handle(), nullptr);
  ASSERT_EQ(diagram->Create(Id(parent)), S_OK);
  EXPECT_NE(Handle(), nullptr);
}

TEST_F(PlotwerkWindow, AStaleParentIsRefusedAndRecorded) {
  HWND gone = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  // The failure is told twice, as the return value here and as the code of the error record below,
  // and both must agree.
  EXPECT_EQ(diagram->Create(Id(gone)), static_cast<HRESULT>(kPlotwerkErrOsError));
  EXPECT_EQ(Handle(), nullptr);
  IErrorSource* errors = nullptr;
  ASSERT_EQ(diagram->QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&errors)), S_OK);
  LONG code = 0;
  BSTR text = nullptr;
  ASSERT_EQ(errors->FetchError(&code, &text), S_OK);
  EXPECT_EQ(code, kPlotwerkErrOsError);
  EXPECT_GT(SysStringLen(text), 0u);
  // FetchError hands the string over to the caller, who has to free it.
  SysFreeString(text);
  errors->Release();
}

TEST_F(PlotwerkWindow, MeasuringAcceptsNullOutPointersAndGrowsWithTheFactors) {
  // Each size pointer is optional, so a caller may ask for one dimension or none.
  EXPECT_EQ(diagram->CalculateRequiredSize(nullptr, nullptr, 1, 1, 1), S_OK);
  BSTR heading = yrel::com::BstrFromUtf8("Intensity over time");
  ASSERT_EQ(diagram->put_HeadingText(heading), S_OK);
  // The setter does not take over the string; the caller frees its own copy right after the call.
  SysFreeString(heading);
  LONG width = 0, height = 0, bigWidth = 0, bigHeight = 0;
  ASSERT_EQ(diagram->CalculateRequiredSize(&width, &height, 1, 1, 1), S_OK);
  ASSERT_EQ(diagram->CalculateRequiredSize(&bigWidth, &bigHeight, 2, 2, 2), S_OK);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  // Only growth is required, not an exact doubling.
  EXPECT_GT(bigWidth, width);
  EXPECT_GT(bigHeight, height);
}

TEST_F(PlotwerkWindow, DrawingIntoADeviceLeavesTheScreensLayoutAlone) {
  ASSERT_EQ(diagram->Move(0, 0, 300, 200), S_OK);
  ASSERT_EQ(diagram->Show(TRUE), S_OK);
  // Lets the shown window paint first, so that the stored layout read next is that of the screen.
  DrainMessages();
  // A copy, since the model's own layout is read again after each drawing and compared with this
  // one.
  const DiagramLayout before = Model().StoredLayout();
  // Rules out an empty layout, with which the comparisons below could pass without showing
  // anything.
  ASSERT_GT(before.PlotRight, before.PlotLeft);
  // Sizes on both sides of the 300 x 200 window: 40 gives a page of 40 x 26 (80 / 3 rounded down),
  // 900 one of 900 x 600.
  for (int size : {40, 120, 900}) {
    CTestDib page(size, size * 2 / 3);
    // Black differs from the expected white, so the pixel at (1, 1) proves that the drawing filled
    // the page.
    page.Fill(RGB(0, 0, 0));
    ASSERT_EQ(diagram->DrawToDevice(Id(page.Bitmap()), 0, 0, size, size * 2 / 3, 1, 1, 1, TRUE), S_OK) << size;
    EXPECT_EQ(page.Pixel(1, 1), RGB(255, 255, 255)) << size;  // filled with the background
    EXPECT_EQ(Model().StoredLayout().PlotRight, before.PlotRight) << size;
    EXPECT_EQ(Model().StoredLayout().PlotBottom, before.PlotBottom) << size;
  }
  // Without Fill the page keeps what lay under the diagram.
  CTestDib page(200, 150);
  page.Fill(RGB(0, 0, 255));
  ASSERT_EQ(diagram->DrawToDevice(Id(page.Bitmap()), 0, 0, 200, 150, 1, 1, 1, FALSE), S_OK);
  EXPECT_EQ(page.Pixel(1, 1), RGB(0, 0, 255));
}

TEST_F(PlotwerkWindow, AStaleDeviceIsRefused) {
  HBITMAP gone = nullptr;
  {
    // The inner scope ends the page's life before its handle is used below.
    CTestDib page(10, 10);
    gone = page.Bitmap();
  }
  EXPECT_TRUE(FAILED(diagram->DrawToDevice(Id(gone), 0, 0, 10, 10, 1, 1, 1, TRUE)));
}

TEST_F(PlotwerkWindow, TakingAMarkerWithTheMouseReachesConnectedSinks) {
  ASSERT_EQ(diagram->Move(0, 0, 400, 300), S_OK);
  ASSERT_EQ(diagram->Show(TRUE), S_OK);
  DrainMessages();
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(diagram->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(container->FindConnectionPoint(IID__IPlotwerkEvents, &point), S_OK);
  CTestEventSink sink(IID__IPlotwerkEvents);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

  const DiagramLayout layout = Model().StoredLayout();
  AxisMapping m = Model().GetMappingX(layout.PlotLeft, layout.PlotRight);
  // A pixel is factor * value + offset. If X 0..10 spanned the pixels 50 to 350, the factor would
  // be 30 and the marker at 5 would lie at 30 * 5 + 50 = 200. Halfway down the plot, the point is
  // on the marker's vertical line.
  const int x = static_cast<int>(m.factor * 5 + m.offset), y = (layout.PlotTop + layout.PlotBottom) / 2;
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{x, y}, MK_LBUTTON);
  // Drained after each injected step, so the window handles the press before the release arrives.
  DrainMessages();
  yrel::platform::InjectMouse(WM_LBUTTONUP, POINT{x, y}, 0);
  DrainMessages();
  // Comparing the whole list also demands that press and release together raise one event, not
  // two.
  EXPECT_EQ(sink.events, std::vector<DISPID>{kPlotwerkMarkerChanged});

  // A rubber band zooms and says so.
  sink.events.clear();
  // Starts near the plot's upper left corner, away from the marker's line in the middle, so the
  // drag does not take the marker.
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{layout.PlotLeft + 10, layout.PlotTop + 10}, MK_LBUTTON);
  DrainMessages();
  yrel::platform::InjectMouse(WM_MOUSEMOVE, POINT{layout.PlotLeft + 60, layout.PlotTop + 60}, MK_LBUTTON);
  DrainMessages();
  yrel::platform::InjectMouse(WM_LBUTTONUP, POINT{layout.PlotLeft + 60, layout.PlotTop + 60}, 0);
  DrainMessages();
  EXPECT_EQ(sink.events, std::vector<DISPID>{kPlotwerkZoomChanged});

  // The sink lives on the stack and the diagram lasts until TearDown, so the connection must end
  // before this test returns.
  ASSERT_EQ(point->Unadvise(cookie), S_OK);
  point->Release();
  container->Release();
  // Back to the test's own reference: Unadvise returned what Advise had taken.
  EXPECT_EQ(sink.refs, 1u);
}

TEST_F(PlotwerkWindow, AWindowMadeOnAnotherThreadIsMovedFromThisOneWithoutDeadlock) {
  // The window lives on a worker with its own message loop; this thread
  // changes data and moves it while the worker paints.
  std::atomic<bool> ready{false}, stop{false};
  std::thread owner([&] {
    EXPECT_EQ(diagram->Move(0, 0, 200, 150), S_OK);
    EXPECT_EQ(diagram->Show(TRUE), S_OK);
    // Set after Show, so the other thread starts its changes when the window already exists.
    ready = true;
    while (!stop) DrainMessages();
    EXPECT_EQ(diagram->Show(FALSE), S_OK);
    // A window can be destroyed only by the thread that created it, so the worker does it before
    // ending and leaves TearDown none to destroy.
    static_cast<CPlotwerk*>(diagram)->View().DestroyHandle();
  });
  while (!ready) std::this_thread::yield();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(diagram->put_BackgroundColor(RGB(i, 0, 0)), S_OK);
    // Moving another thread's window sends it messages, which that thread must handle before the
    // call returns. Without the worker's loop this would block.
    EXPECT_EQ(diagram->Move(i, 0, 200 + i, 150), S_OK);
  }
  // Set after the last move, because the worker stops handling messages once it sees it.
  stop = true;
  owner.join();
}

}  // namespace
