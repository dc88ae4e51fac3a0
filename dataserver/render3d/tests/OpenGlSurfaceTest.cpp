// The data server's OpenGL window as the pseudo-3D views drive it: paint
// requests and input reach the parent, a generic window is made again at a
// new size or for new flags, and its picture is drawn through its own table.
#include "dataserver/render3d/OpenGlSurface.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A parent that draws its OpenGL child green on WM_DRAWITEM and keeps the
// messages it receives.
class Parent : public CWnd {
 public:
  // The parameters are kept as raw numbers. For WM_DRAWITEM lParam is a pointer to the sender's
  // structure, so after the call returns a test may use only message and wParam.
  struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Other messages, creation and sizing among them, go on to CWnd and leave no entry, so tests
    // can count the entries.
    if (message == WM_DRAWITEM || message == WM_KEYDOWN || (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL)) {
      received.push_back({message, wParam, lParam});
      // The message is recorded before the drawing is tried, so an entry proves only that the
      // request arrived. The picture has to be checked by its pixels.
      if (message == WM_DRAWITEM && child && child->MakeCurrent()) {
        child->glClearColor(0, 1, 0, 1);
        child->glClear(GL_COLOR_BUFFER_BIT);
        // With a double-buffered format the clear lands in the back buffer and shows only after
        // the swap.
        child->SwapBuffers();
      }
      // An unusual result, so a test can tell the parent's own answer from a default 0 or 1.
      return 17;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Not owned. It is null until SetUp has made the parent's window, so messages during creation
  // are not drawn.
  COpenGlSurface* child = nullptr;
  std::vector<Received> received;
};

class OpenGlSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250}, nullptr, 0));
    parent.child = &surface;
  }
  // Runs after a failed SetUp too. The surface goes first because destroying the parent would take
  // its child windows along; the check covers tests that made no window or have destroyed it
  // themselves.
  void TearDown() override {
    if (surface.HasWindow()) surface.Destroy();
    parent.DestroyWindow();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Declared before the surface, so it is destructed after it and the surface never outlives its
  // parent object.
  Parent parent;
  COpenGlSurface surface;
};

TEST_F(OpenGlSurfaceTest, APaintAsksTheParentToDrawAndItsOpenGlPictureReachesTheWindow) {
  ASSERT_TRUE(surface.CreateSurface(&parent, 77));
  // Left 10 to right 74 and top 20 to bottom 68 give 64 by 48 pixels, which makes (63, 47) below
  // the last pixel of the picture.
  ASSERT_TRUE(surface.SetPosition(RECT{10, 20, 74, 68}, TRUE));
  surface.InvalidateSurface();
  // UpdateWindow sends the paint straight to the window procedure, so no message loop has to run
  // before the checks.
  surface.UpdateWindow();
  ASSERT_FALSE(parent.received.empty());
  EXPECT_EQ(parent.received.back().message, static_cast<UINT>(WM_DRAWITEM));
  // The control id given to CreateSurface comes back as wParam, which lets a parent with several
  // surfaces tell them apart.
  EXPECT_EQ(parent.received.back().wParam, 77u);
  HDC dc = GetDC(surface.GetSafeHwnd());
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 63, 47), RGB(0, 255, 0));
  ReleaseDC(surface.GetSafeHwnd(), dc);
}

TEST_F(OpenGlSurfaceTest, MouseInputReachesTheParentInItsClientCoordinates) {
  ASSERT_TRUE(surface.CreateSurface(&parent, 5));
  ASSERT_TRUE(surface.SetPosition(RECT{10, 20, 74, 68}, TRUE));
  // Drops what creation and positioning caused, so that exactly one entry is expected after the
  // click.
  parent.received.clear();
  // 17 is the answer of Parent::WindowProc, so the surface has to hand the parent's result back to
  // the sender.
  EXPECT_EQ(::SendMessageA(surface.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)), 17);
  ASSERT_EQ(parent.received.size(), 1u);
  EXPECT_EQ(parent.received[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(parent.received[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  // The surface stands at (10, 20) in the parent, so its point (5, 6) becomes (15, 26).
  EXPECT_EQ(LOWORD(parent.received[0].lParam), 15);
  EXPECT_EQ(HIWORD(parent.received[0].lParam), 26);
  ::SendMessageA(surface.GetSafeHwnd(), WM_KEYDOWN, 'A', 1);
  EXPECT_EQ(parent.received.back().message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(parent.received.back().lParam, 1) << "keys go unchanged";
}

TEST_F(OpenGlSurfaceTest, AGenericWindowIsMadeAgainAtANewSizeAndADriverWindowOnlyMoves) {
  ASSERT_TRUE(surface.CreateSurface(&parent, 5));
  HWND first = surface.GetSafeHwnd();
  ASSERT_TRUE(surface.SetPosition(RECT{0, 0, 40, 30}, TRUE));
  EXPECT_NE(surface.GetSafeHwnd(), first) << "flags 4: a fresh window";
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindowVisible(surface.GetSafeHwnd()));
  HWND second = surface.GetSafeHwnd();
  ASSERT_TRUE(surface.SetPosition(RECT{0, 0, 40, 30}, TRUE));
  EXPECT_EQ(surface.GetSafeHwnd(), second) << "the same rectangle: nothing made again";
  ASSERT_TRUE(surface.SetPixelFormatFlags(COpenGlSurface::kSurfaceFlags | COpenGlSurface::kHardware));
  HWND third = surface.GetSafeHwnd();
  EXPECT_NE(third, second) << "new flags: a new window";
  RECT moved{};
  GetWindowRect(third, &moved);
  // GetWindowRect answers in screen coordinates. The mapping shifts both edges alike, so the width
  // stays 40, as set by the last SetPosition.
  parent.ScreenToClient(&moved);
  EXPECT_EQ(moved.right - moved.left, 40) << "in the old place";
  EXPECT_TRUE(IsWindowVisible(third));
  ASSERT_TRUE(surface.SetPosition(RECT{5, 5, 60, 50}, TRUE));
  EXPECT_EQ(surface.GetSafeHwnd(), third) << "flags 5 only move";
  // Setting the flags the surface already has succeeds and keeps the window.
  EXPECT_TRUE(surface.SetPixelFormatFlags(surface.GetCreationFlags()));
  EXPECT_EQ(surface.GetSafeHwnd(), third);
}

TEST_F(OpenGlSurfaceTest, AnEmptyRectangleHidesTheWindow) {
  ASSERT_TRUE(surface.CreateSurface(&parent, 5));
  ASSERT_TRUE(surface.SetPosition(RECT{0, 0, 40, 30}, TRUE));
  // Hiding counts as success: the call returns TRUE although nothing can be shown at 0 by 0.
  EXPECT_TRUE(surface.SetPosition(RECT{0, 0, 0, 0}, TRUE));
  EXPECT_FALSE(IsWindowVisible(surface.GetSafeHwnd()));
}

TEST_F(OpenGlSurfaceTest, WithoutAWindowFlagsAreOnlyStoredAndPositionsRefused) {
  EXPECT_TRUE(surface.SetPixelFormatFlags(0));
  EXPECT_EQ(surface.GetCreationFlags(), 0u);
  EXPECT_FALSE(surface.SetPosition(RECT{0, 0, 10, 10}, TRUE));
  EXPECT_FALSE(surface.SwapBuffers()) << "no DC";
}

TEST_F(OpenGlSurfaceTest, TheWindowIsOfItsOwnClassAChildOfItsParentOrAPopupWithoutOne) {
  ASSERT_TRUE(surface.CreateSurface(&parent, 12));
  HWND child = surface.GetSafeHwnd();
  char name[32] = {};
  GetClassNameA(child, name, sizeof name);
  EXPECT_STREQ(name, "OpenGlWindow");
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "OpenGlWindow", &wc));
  // CS_OWNDC gives the window one lasting DC, which keeps its pixel format between calls. The two
  // redraw styles invalidate the whole client area when the size changes.
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_OWNDC | CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.cbWndExtra, 4);
  // With the null brush an erase paints nothing, so it does not wipe the OpenGL picture.
  EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(GetParent(child), parent.GetSafeHwnd());
  EXPECT_EQ(GetDlgCtrlID(child), 12);
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_CHILD);
  surface.Destroy();

  // A parent that is no window: a popup with id 0, whose input goes nowhere.
  CWnd gone;
  ASSERT_TRUE(surface.CreateSurface(&gone, 12));
  HWND popup = surface.GetSafeHwnd();
  EXPECT_EQ(GetParent(popup), nullptr);
  EXPECT_TRUE(GetWindowLong(popup, GWL_STYLE) & WS_POPUP);
  EXPECT_FALSE(GetWindowLong(popup, GWL_STYLE) & WS_CHILD);
  parent.received.clear();
  // 0 instead of 17 shows that Parent did not answer, although it is still alive.
  EXPECT_EQ(::SendMessageA(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)), 0);
  EXPECT_TRUE(parent.received.empty());
  // It draws like the child does, at its place on the screen.
  ASSERT_TRUE(surface.SetPosition(RECT{0, 0, 24, 16}, TRUE));
  // Made current only after SetPosition, because a new size can replace a generic window. For the
  // same reason the handle is asked for again below instead of using popup.
  ASSERT_TRUE(surface.MakeCurrent());
  surface.glClearColor(0, 0, 1, 1);
  surface.glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(surface.SwapBuffers());
  HDC dc = GetDC(surface.GetSafeHwnd());
  EXPECT_EQ(GetPixel(dc, 20, 12), RGB(0, 0, 255));
  ReleaseDC(surface.GetSafeHwnd(), dc);
  surface.ReleaseCurrent();
}

// An OpenGL window that keeps its background while drawing is suspended.
class SuspendingSurface : public COpenGlSurface {
 public:
  // The DC is ignored; the test switches the answer through the flag.
  BOOL IsDrawingSuspended(HDC) override { return suspended; }
  bool suspended = false;
};

TEST_F(OpenGlSurfaceTest, AnEraseRequestIsPassedOnUnlessDrawingIsSuspended) {
  // Parent::child still points to the fixture's surface, so paint requests of this window are
  // recorded but not drawn into it.
  SuspendingSurface window;
  ASSERT_TRUE(window.CreateSurface(&parent, 3));
  ASSERT_TRUE(window.SetPosition(RECT{0, 0, 16, 16}, TRUE));
  HDC dc = GetDC(window.GetSafeHwnd());
  // The default erase fills with the class brush, the null brush, and says so.
  const LRESULT erased = ::SendMessageA(window.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_NE(erased, 0);
  EXPECT_EQ(erased, ::DefWindowProcA(window.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
  window.suspended = true;
  // 0 tells Windows that the background has not been erased.
  EXPECT_EQ(::SendMessageA(window.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
  ReleaseDC(window.GetSafeHwnd(), dc);
  // TearDown knows only the fixture's surface, so this window has to be destroyed here, before the
  // parent.
  window.Destroy();
}

TEST_F(OpenGlSurfaceTest, ASingleBufferedWindowSwapsNothingAndShowsItsDrawingAtFinish) {
  // Set before CreateSurface, since the window is made with the flags stored at that moment.
  surface.SetCreationFlags(0);
  ASSERT_TRUE(surface.CreateSurface(&parent, 5));
  surface.SetPosition(RECT{0, 0, 32, 32}, TRUE);
  ASSERT_TRUE(surface.MakeCurrent());
  surface.glClearColor(1, 0, 0, 1);
  surface.glClear(GL_COLOR_BUFFER_BIT);
  // Having nothing to swap is no failure: both calls report success, and glFinish below completes
  // the drawing before the pixel is read.
  EXPECT_TRUE(surface.SwapBuffers());
  EXPECT_TRUE(surface.PresentFrame());
  surface.glFinish();
  HDC dc = GetDC(surface.GetSafeHwnd());
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
  ReleaseDC(surface.GetSafeHwnd(), dc);
  surface.ReleaseCurrent();
}

}  // namespace
