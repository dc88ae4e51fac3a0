// What the 3D view relies on of the render window it makes by class id:
// a child of the given parent that it places, properties that keep what they
// are given, a progress record that takes the cancel request, and events 1
// to 3 delivered to advised sinks only. Runs against whatever is registered
// under the class id (here the stand-in).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dataserver/render3d/testing/FakeRenderLibrary.h"
#include "dataserver/render3d/testing/RecordingEventSink.h"
#include "dataserver/render3d/tests/RenderFileTest.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/RenderSeries.h"
#include "interfaces/render3d/RenderWindow.h"
#include "platform/com/Apartment.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/win/WinUser.h"

namespace {

using EventSink = yrel::testing::RecordingEventSink;

// Gives each test its own COM apartment, fake library, parent window and render window. The order
// of the steps matters in both directions: the class id has to resolve before the render window is
// made, and everything that came from COM has to be gone before the apartment closes.
class RenderWindowContract : public RenderFileTest {
 protected:
  // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. That is why
  // TearDown checks window and parent for null.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    library = std::make_unique<yrel::testing::FakeRenderLibrary>();
    RenderFileTest::SetUp();
    parent = ::CreateWindowExA(0, "Static", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_RenderWindow, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&window))));
  }
  void TearDown() override {
    // The render window is released first, while its parent, the library and COM still exist.
    if (window) window->Release();
    if (parent) ::DestroyWindow(parent);
    RenderFileTest::TearDown();
    library.reset();
    CoUninitialize();
  }
  // The render window's only child of the parent.
  HWND Child() const { return ::GetWindow(parent, GW_CHILD); }

  std::unique_ptr<yrel::testing::FakeRenderLibrary> library;
  HWND parent = nullptr;
  // An owned reference from CoCreateInstance. TearDown releases it, so a test must not.
  IRenderWindow* window = nullptr;
};

}  // namespace

TEST_F(RenderWindowContract, ItIsAChildOfTheParentThatItsPlacingMoves) {
  // The refused call must leave the object usable, because the same window is then created in a
  // real parent.
  EXPECT_TRUE(FAILED(window->CreateInParent(nullptr)));
  ASSERT_TRUE(SUCCEEDED(window->CreateInParent(parent)));
  HWND child = Child();
  ASSERT_NE(child, nullptr);
  // Place takes left, top, width and height in the parent's client coordinates. If the last two
  // were read as right and bottom edges, the child would measure 110 by 60 instead of 120 by 80.
  ASSERT_TRUE(SUCCEEDED(window->Place(10, 20, 120, 80, VARIANT_TRUE)));
  RECT placed{};
  ::GetWindowRect(child, &placed);
  // GetWindowRect answers in screen coordinates, so the corner is converted before it is compared
  // with 10, 20.
  POINT origin{placed.left, placed.top};
  ::ScreenToClient(parent, &origin);
  EXPECT_EQ(origin.x, 10);
  EXPECT_EQ(origin.y, 20);
  EXPECT_EQ(placed.right - placed.left, 120);
  EXPECT_EQ(placed.bottom - placed.top, 80);
  ASSERT_TRUE(SUCCEEDED(window->Place(0, 0, 50, 50, VARIANT_FALSE)));
  EXPECT_FALSE(::IsWindowVisible(child));
  // Without image data there is no picture to make.
  LONG width = 0, height = 0;
  EXPECT_TRUE(FAILED(window->GetImageSize(&width, &height)));
}

TEST_F(RenderWindowContract, PropertiesKeepWhatTheyAreGivenAndProgressTakesTheCancel) {
  IRenderProperties* properties = nullptr;
  ASSERT_TRUE(SUCCEEDED(window->get_Properties(&properties)));
  // Pairs of member pointers let one loop check all the LONG properties. To cover another one, add
  // a row.
  const struct {
    HRESULT (IRenderProperties::*put)(LONG);
    HRESULT (IRenderProperties::*get)(LONG*);
    LONG value;
  } longs[] = {{&IRenderProperties::put_RenderMode, &IRenderProperties::get_RenderMode, 8},
               {&IRenderProperties::put_TimeIndex, &IRenderProperties::get_TimeIndex, 3},
               {&IRenderProperties::put_StepX, &IRenderProperties::get_StepX, 4},
               {&IRenderProperties::put_StepZ, &IRenderProperties::get_StepZ, 3},
               {&IRenderProperties::put_SurfaceDetailLimit, &IRenderProperties::get_SurfaceDetailLimit, 5000},
               {&IRenderProperties::put_RendererType, &IRenderProperties::get_RendererType, 4}};
  for (const auto& c : longs) {
    ASSERT_TRUE(SUCCEEDED((properties->*c.put)(c.value)));
    // Starts at a value no row uses, so a getter that succeeds without writing is noticed.
    LONG back = -1;
    ASSERT_TRUE(SUCCEEDED((properties->*c.get)(&back)));
    EXPECT_EQ(back, c.value);
  }
  // The three material colours are kept apart.
  properties->put_ChannelColor(1, 0x010203);
  properties->put_AmbientLightColor(1, 0x040506);
  properties->put_DirectionalLightColor(1, 0x070809);
  ULONG colours[3] = {};
  properties->get_ChannelColor(1, &colours[0]);
  properties->get_AmbientLightColor(1, &colours[1]);
  properties->get_DirectionalLightColor(1, &colours[2]);
  EXPECT_EQ(colours[0], 0x010203u);
  EXPECT_EQ(colours[1], 0x040506u);
  EXPECT_EQ(colours[2], 0x070809u);
  properties->Release();

  IRenderProgress* progress = nullptr;
  ASSERT_TRUE(SUCCEEDED(window->get_Progress(&progress)));
  ASSERT_TRUE(SUCCEEDED(progress->put_Abort(VARIANT_TRUE)));
  // Starts false, so the getter itself has to report the idle state.
  VARIANT_BOOL idle = VARIANT_FALSE;
  ASSERT_TRUE(SUCCEEDED(progress->get_Finished(&idle)));
  EXPECT_TRUE(idle) << "a cancelled window is idle";
  // The caller owns the returned string. SysFreeString accepts null, so a getter that leaves none
  // is covered too.
  BSTR text = nullptr;
  EXPECT_TRUE(SUCCEEDED(progress->get_Text(&text)));
  SysFreeString(text);
  progress->Release();
}

TEST_F(RenderWindowContract, EventsReachAdvisedSinksOnly) {
  ASSERT_TRUE(SUCCEEDED(window->CreateInParent(parent)));
  // The sink lives on the stack, so the window may hold no reference to it once the test ends.
  EventSink sink;
  DWORD cookie = 0;
  ASSERT_TRUE(SUCCEEDED(yrel::com::Advise(window, &sink, DIID_RenderWindowEvents, &cookie)));
  // Fire is not part of IRenderWindow, so this test needs the fake to be the registered class. The
  // cast works because an in-process object in the same apartment is reached directly, without a
  // proxy.
  auto* fake = dynamic_cast<yrel::testing::FakeRenderWindow*>(window);
  ASSERT_NE(fake, nullptr);
  for (DISPID id : {kDispidRenderChanged, kDispidRenderStarted, kDispidRenderFinished}) fake->Fire(id);
  // Plain numbers on purpose: sinks tell events apart by number, so renumbering the constants must
  // fail here.
  EXPECT_EQ(sink.ids, (std::vector<DISPID>{1, 2, 3}));
  sink.ids.clear();
  ASSERT_TRUE(SUCCEEDED(window->Render(0)));
  // Both events have to arrive before Render returns, as no messages are pumped in between.
  EXPECT_EQ(sink.ids, (std::vector<DISPID>{kDispidRenderStarted, kDispidRenderFinished})) << "a rendering starts and ends";
  ASSERT_TRUE(SUCCEEDED(yrel::com::Unadvise(window, DIID_RenderWindowEvents, cookie)));
  sink.ids.clear();
  fake->Fire(kDispidRenderChanged);
  EXPECT_TRUE(sink.ids.empty());
  // Back to the sink's own single reference, so whatever Advise added has been given up.
  EXPECT_EQ(sink.refs, 1u) << "the window let go of the sink";
}
