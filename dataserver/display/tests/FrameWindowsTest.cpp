/*
 * Checks how the top-level frame and the MDI child frame behave as windows next to a host
 * application: who owns them, what a click on a disabled frame activates, who dispatches
 * keystrokes, and what the view is told on destruction. Most tests work through the fixture's app
 * object, which holds the host's main window and the active frame, and then look at real window
 * state. Frames are created with new and ended with DestroyWindow rather than delete, since an MFC
 * frame deletes itself once its window is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataserver/display/FrameCommands.h"
#include "dataserver/display/MdiChildFrameWnd.h"
#include "dataserver/display/VbFrameWindow.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/afx/Afx.h"

namespace {

// Notes whether its frame's window still existed when the frame said it goes.
class ListeningView : public CView {
  // Lets a frame create the view itself from the runtime class in a CCreateContext.
  DECLARE_DYNCREATE(ListeningView)
 public:
  // Static, because the view is gone with its frame by the time the test reads the result.
  static inline std::vector<bool> heard;  // one entry per command: the frame was a window
  void OnDraw(CDC*) override {}
  void OnFrameDestroy() {
    CFrameWnd* frame = GetParentFrame();
    heard.push_back(frame && ::IsWindow(frame->m_hWnd));
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ListeningView, CView)
BEGIN_MESSAGE_MAP(ListeningView, CView)
  ON_COMMAND(kCommandFrameDestroy, OnFrameDestroy)
END_MESSAGE_MAP()

// A control that records the keyboard messages it receives.
class KeyControl : public CWnd {
 public:
  std::vector<UINT> messages;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The range covers WM_KEYDOWN (0x100) and WM_CHAR (0x102). The message still goes on to the
    // base class.
    if (message >= 0x100 && message <= 0x108) messages.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// For a window without WS_CHILD, the parent argument of CreateWindowEx sets the owner.
HWND MakeTopWindow(const char* title, HWND owner = nullptr, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
  return CreateWindowExA(0, AfxWndClassName(), title, style, 0, 0, 200, 100, owner, nullptr, nullptr, nullptr);
}

class FrameWindows : public ReportingTest {
 protected:
  // Removes what a test left open. The IsWindow check is needed because tests destroy their frames
  // themselves, and destroying an owner takes its owned windows along.
  void TearDown() override {
    for (HWND w : windows_)
      if (IsWindow(w)) DestroyWindow(w);
    ReportingTest::TearDown();
  }
  HWND Keep(HWND w) {
    windows_.push_back(w);
    return w;
  }
  CVbFrameWindow* MakeFrame() {
    auto* frame = new CVbFrameWindow;
    // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    Keep(frame->m_hWnd);
    return frame;
  }
  std::vector<HWND> windows_;
};

}  // namespace

TEST_F(FrameWindows, TheHostsMainWindowOwnsTheFrameOrNoneDoes) {
  HWND host = Keep(MakeTopWindow("host"));
  struct Case {
    const char* name;
    HWND host, owner;
  } cases[] = {{"no host window", nullptr, nullptr}, {"a host window", host, host}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the frame is made, so that the owner is known at creation.
    app->SetHostMainWindow(c.host);
    CVbFrameWindow* frame = MakeFrame();
    EXPECT_EQ(GetWindow(frame->m_hWnd, GW_OWNER), c.owner);
    frame->DestroyWindow();
  }
}

TEST_F(FrameWindows, AClickOnADisabledFrameBringsTheHostsModalBoxForward) {
  HWND host = Keep(MakeTopWindow("host"));
  app->SetHostMainWindow(host);
  CVbFrameWindow* frame = MakeFrame();
  HWND other = Keep(MakeTopWindow("elsewhere"));
  // WM_SETCURSOR carries the hit-test code in the low word and the mouse message that caused it in
  // the high word.
  const LPARAM click = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);

  // The host shows a modal box: the frame is disabled, the box is the host's last active popup.
  HWND box = Keep(MakeTopWindow("box", host, WS_POPUP | WS_CAPTION | WS_VISIBLE));
  // Activating the box makes it the host's last active popup; activation then moves elsewhere, so
  // that a change back to the box can be seen.
  SetActiveWindow(box);
  frame->EnableWindow(FALSE);
  SetActiveWindow(other);
  ASSERT_EQ(GetActiveWindow(), other);
  frame->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(frame->m_hWnd), click);
  EXPECT_EQ(GetActiveWindow(), box);

  // A mouse move changes nothing; an enabled frame brings nothing forward.
  SetActiveWindow(other);
  frame->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(frame->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetActiveWindow(), other);
  frame->EnableWindow(TRUE);
  frame->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(frame->m_hWnd), click);
  EXPECT_EQ(GetActiveWindow(), other);

  // Without an enabled popup anywhere the frame's owner comes forward.
  frame->EnableWindow(FALSE);
  // With its only popup disabled, the host itself must come forward. This also shows that the
  // right button counts as a click.
  EnableWindow(box, FALSE);
  frame->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(frame->m_hWnd), MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN));
  EXPECT_EQ(GetActiveWindow(), host);
  frame->DestroyWindow();
}

TEST_F(FrameWindows, KeystrokesAreDispatchedToTheFramesControlsByTheFrame) {
  CVbFrameWindow* frame = MakeFrame();
  KeyControl control;
  ASSERT_TRUE(control.Create(nullptr, "control", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, frame, 100));
  MSG key{control.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  // TRUE tells the caller that the message has already been dispatched, so the loop must not
  // dispatch it again.
  EXPECT_TRUE(frame->PreTranslateMessage(&key));
  Pump();  // the translated character
  EXPECT_EQ(control.messages, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
  MSG move{control.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(frame->PreTranslateMessage(&move)) << "other messages are left to the host's loop";
  // Destroys the control's window too, while the control object on the stack is still alive.
  frame->DestroyWindow();
}

TEST_F(FrameWindows, TheActivatedFrameIsRecordedUntilItIsDeactivated) {
  CVbFrameWindow* frame = MakeFrame();
  HWND other = Keep(MakeTopWindow("elsewhere"));
  SetActiveWindow(frame->m_hWnd);
  EXPECT_EQ(app->GetActiveFrameWindow(), frame->m_hWnd);
  // The window activated now is no frame, so the record becomes null instead of naming another
  // window.
  SetActiveWindow(other);
  EXPECT_EQ(app->GetActiveFrameWindow(), nullptr);
  frame->DestroyWindow();
}

TEST_F(FrameWindows, TheViewHearsTheFrameGoWhileItsWindowStillExists) {
  struct Case {
    const char* name;
    std::function<CFrameWnd*(CCreateContext*)> make;
  } cases[] = {
      {"top-level frame",
       [](CCreateContext* context) -> CFrameWnd* {
         auto* frame = new CVbFrameWindow;
         return frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, context) ? frame : nullptr;
       }},
      {"MDI child frame",
       [](CCreateContext* context) -> CFrameWnd* {
         // The MDI child needs the main frame as its parent and finds it through AfxGetMainWnd,
         // hence the assignment to m_pMainWnd before the loop.
         auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
         auto* frame = new CMDIChildFrameWnd;
         return frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, main, context) ? frame : nullptr;
       }},
  };
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->LoadFrame(0));
  app->m_pMainWnd = main;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListeningView::heard.clear();
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(ListeningView);
    CFrameWnd* frame = c.make(&context);
    ASSERT_TRUE(frame);
    // An MFC frame routes commands through its active view, so the view is looked up by its pane
    // ID and made active first.
    frame->SetActiveView(DYNAMIC_DOWNCAST(CView, frame->GetDlgItem(AFX_IDW_PANE_FIRST)));
    ASSERT_TRUE(frame->GetActiveView());
    frame->DestroyWindow();
    // Exactly one entry is expected: the command came once, and the window still existed then.
    EXPECT_EQ(ListeningView::heard, std::vector<bool>{true});
  }
  // Cleared first, so that the application does not keep a pointer to a destroyed window.
  app->m_pMainWnd = nullptr;
  main->DestroyWindow();
}
