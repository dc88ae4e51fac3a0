// The full-screen window: it covers the first monitor, shows the view's
// image fitted, closes on a click, a key begun inside it or the loss of
// activation, and tells its view; the view's end closes it.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/FullScreenImageWindow.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/ModelessDialogHook.h"
#include "platform/win/WindowsHooks.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Opens an x-y view of a small recording for each test. The document is a member, while the frame
// window owns the view, so view_ is valid only as long as the frame lives.
class FullScreenWindowTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    // Must come before CreateImageWindow, which needs the registered views; TearDown takes the
    // factory away again.
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    Fill(document_, 1, 1, 1, 20, 24);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    // The manager's current view is a wrapper, and the view for the mode is found inside it.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRecordingViewXY*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    // document_ is a member of the fixture, so it must not delete itself when its last view goes
    // with the frame.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    // The monitor layout outlives a test, so a layout set by one is put back for the next.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RecordingDocumentTest::TearDown();
  }
  // Returns the handle, not the object: a test can still ask IsWindow about a handle after the
  // window has closed, when the object may be gone.
  HWND Open() {
    CFullScreenImageWindow* window = CFullScreenImageWindow::Open(view_);
    return window ? window->m_hWnd : nullptr;
  }
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CRecordingViewXY* view_ = nullptr;
};

}  // namespace

TEST_F(FullScreenWindowTest, ClicksKeysBegunInsideAndDeactivationCloseIt) {
  struct Message {
    UINT message;
    WPARAM wParam;
  };
  // A key counts only if its press reached this window. The release of a key pressed earlier
  // elsewhere, or a character without a press, leaves the window open.
  struct Case {
    const char* name;
    std::vector<Message> messages;
    bool closes;
  } cases[] = {
      {"a key pressed and released inside", {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}, true},
      {"a character typed inside", {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}}, true},
      {"a key released that was down before", {{WM_KEYUP, 'A'}}, false},
      {"a character without a key down", {{WM_CHAR, 'a'}}, false},
      {"the left button released", {{WM_LBUTTONUP, 0}}, true},
      {"the middle button released", {{WM_MBUTTONUP, 0}}, true},
      {"the right button released", {{WM_RBUTTONUP, 0}}, true},
      {"another application activated", {{WM_ACTIVATEAPP, FALSE}}, true},
      {"this application activated", {{WM_ACTIVATEAPP, TRUE}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(::GetCapture(), window) << "it holds the mouse";
    // SendMessage returns after the window has handled the message, so the state can be checked
    // directly afterwards.
    for (const Message& m : c.messages) ::SendMessage(window, m.message, m.wParam, 0);
    EXPECT_EQ(::IsWindow(window) == FALSE, c.closes);
    EXPECT_EQ(view_->GetFullScreenWindow() == nullptr, c.closes) << "the view is told";
    // Cases that leave the window open end it here; the view must forget it on this path as well.
    if (::IsWindow(window)) ::DestroyWindow(window);
    EXPECT_EQ(view_->GetFullScreenWindow(), nullptr);
  }
}

TEST_F(FullScreenWindowTest, ItCoversTheFirstMonitorWithTheImageFitted) {
  struct Case {
    const char* name;
    RECT screen;
    RECT expected;
  } cases[] = {{"one monitor", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
               {"two monitors reported as one screen", {0, 0, 3840, 1080}, {0, 0, 1920, 1080}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A single monitor of 3840 x 1080 is taken for two side by side, so the window is expected on
    // the left 1920 pixels. At 1280 x 1024 the width is kept whole.
    yrel::platform::SetDisplayMonitors({{c.screen, c.screen}});
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    RECT placed{};
    ::GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, c.expected.left);
    EXPECT_EQ(placed.top, c.expected.top);
    EXPECT_EQ(placed.right, c.expected.right);
    EXPECT_EQ(placed.bottom, c.expected.bottom);
    ::UpdateWindow(window);
    const WindowPicture picture = CaptureClient(window);
    // The client area is as wide as the window, so there is no border.
    ASSERT_EQ(picture.cx, c.expected.right - c.expected.left);
    // 24 x 20 samples fitted into the height: each sample h / 20 pixels square.
    const int height = picture.cy, width = 24 * height / 20, left = (picture.cx - width) / 2;
    // At 1280 x 1024 the image is 24 * 1024 / 20 = 1228 wide and starts at x = 26, so column 0
    // lies beside it.
    EXPECT_EQ(picture.At(0, picture.cy / 2), 0xFFFFFFu) << "the background beside the image";
    // Counted and checked once, so that a misplaced image gives one failure instead of up to 480.
    int wrong = 0;
    for (int sy = 0; sy < 20; ++sy)
      for (int sx = 0; sx < 24; ++sx) {
        // Probes near the middle of each sample, away from edges where rounding decides. At 1280 x
        // 1024, sample 1 is read at 26 + 51 + 25 = 102.
        const int x = left + sx * width / 24 + width / 48, y = sy * height / 20 + height / 40;
        wrong += picture.At(x, y) != static_cast<DWORD>((sx + 10 * sy) & 0xFF) * 0x010101u;
      }
    EXPECT_EQ(wrong, 0);
    ::DestroyWindow(window);
  }
}

TEST_F(FullScreenWindowTest, BesideTheImageItShowsTheBackgroundColourOfTheOptions) {
  CRecordingViewOptions options;
  // A COLORREF keeps red in its lowest byte, while a captured pixel is read as red, green, blue
  // from the top; this colour comes back as 0x204080.
  options.m_background = RGB(0x20, 0x40, 0x80);
  document_.ViewManager().SetViewOptions(&options);
  HWND window = Open();
  ASSERT_NE(window, nullptr);
  ::UpdateWindow(window);
  const WindowPicture picture = CaptureClient(window);
  // Goes back to no options before the local object ends.
  document_.ViewManager().SetViewOptions(nullptr);
  ::DestroyWindow(window);
  // 24 x 20 samples fitted into 1280 x 1024 leave a strip at either side.
  EXPECT_EQ(picture.At(0, picture.cy / 2), 0x204080u);
  EXPECT_EQ(picture.At(picture.cx - 1, picture.cy / 2), 0x204080u);
}

TEST_F(FullScreenWindowTest, OpeningAgainReplacesItAndTheViewsEndClosesIt) {
  HWND first = Open();
  // A view has one full-screen window at most, so the second opening must close the first and
  // leave the view pointing at the new one.
  HWND second = Open();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_EQ(view_->GetFullScreenWindow()->m_hWnd, second);
  document_.SetAutoDelete(FALSE);
  // Destroying the frame takes the view with it, and the full-screen window, though a window of
  // its own, must follow.
  view_->GetParentFrame()->DestroyWindow();
  EXPECT_FALSE(::IsWindow(second));
}

TEST_F(FullScreenWindowTest, TheViewManagerOpensItForTheCurrentViewButNotInTheLambdaAndProfileModes) {
  EXPECT_TRUE(document_.ViewManager().ShowFullScreen());
  CWnd* window = view_->GetFullScreenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(::IsWindowVisible(window->m_hWnd));
  window->DestroyWindow();
  struct Case {
    int mode;
    bool opens;
  } cases[] = {{kViewModeXY, true},          {kViewModeGallery, true},    {kViewModeIntensityProfile, false},
               {kViewModeLambdaCoded, false}, {kViewModeLambdaMax, false}, {kViewModePseudo3d, true}};
  // Asks the mode rule alone and opens no window; the view itself stays in the x-y mode.
  for (const Case& c : cases)
    EXPECT_EQ(CRecordingViewManager::ModeShowsFullScreen(c.mode) != FALSE, c.opens) << c.mode;
}

// Inside a host's message loop the data server's hook gives the active
// full-screen window its keys at once, so a key begun in it closes it.
TEST_F(FullScreenWindowTest, WhileActiveItTakesItsKeysThroughTheModulesHook) {
  HWND window = Open();
  ASSERT_NE(window, nullptr);
  // A plain window outside the data server, made active to show that the query then answers null.
  HWND other = ::CreateWindowExA(0, "STATIC", "elsewhere", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
  ::SetActiveWindow(other);
  EXPECT_EQ(GetActiveModelessWindow(), nullptr);
  ::SetActiveWindow(window);
  EXPECT_EQ(GetActiveModelessWindow(), window) << "the active data-server window";
  EXPECT_EQ(CDarvoApp::Current()->GetActiveFrameWindow(), window);
  ::SetCapture(window);
  // The press and the release go through the hook separately, since the window closes on the
  // release only after it has seen the press.
  for (UINT message : {UINT{WM_KEYDOWN}, UINT{WM_KEYUP}}) {
    SCOPED_TRACE(message);
    MSG key{window, message, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(ModelessDialogHook(HC_ACTION, PM_REMOVE, &key, GetActiveModelessWindow(), AfxGetApp()));
    // A message the hook has dealt with is turned into WM_NULL, which a message loop passes on
    // without effect.
    EXPECT_EQ(key.message, static_cast<UINT>(WM_NULL)) << "the host's loop does not see it";
  }
  EXPECT_FALSE(::IsWindow(window)) << "the key begun inside closed it";
  EXPECT_EQ(view_->GetFullScreenWindow(), nullptr);
  EXPECT_EQ(GetActiveModelessWindow(), nullptr);
  ::DestroyWindow(other);
}
