// The frames of an FCS document window in the test host: the document they
// attach to and the mode they open in, the tick posted to the current
// view, activation making the document current, the geometry kept while
// the frame is sized, and the release of jobs and views on destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/display/FrameCommands.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/testing/TestHost.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsModeViews.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/win/WinUser.h"

using yrel::fcs::testing::TestHost;

namespace {

// Points at the running test's log. Outside a test it is null and Log does nothing, so a view
// destroyed late cannot write into a vector that is gone.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& what) {
  if (g_log) g_log->push_back(what);
}

// A view that counts the ticks it is posted and logs the destroy command.
class TickView : public CFcsView {
  // The frame creates its view from a runtime class, which needs this macro pair and a default
  // constructor.
  DECLARE_DYNCREATE(TickView)
 public:
  int ticks = 0;
  // Code 0 without handler information is a command being carried out; with it, the framework is
  // merely asking who would handle the command, and that must not be logged. Either way the call
  // goes on to the base class.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
    if ((id == kCommandFrameDestroy || id == CFcsVbFrameWindow::kDestroyCommand) && code == 0 && !handlerInfo)
      Log("destroy command " + std::to_string(id));
    return CFcsView::OnCmdMsg(id, code, extra, handlerInfo);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counts a tick only if both parameters fit, so other timers do not disturb the numbers.
    // Messages are passed on after being noted, so "view destroyed" is logged before the base
    // class acts on it.
    if (message == WM_TIMER && wParam == kFcsFrameTick && lParam == 0) ++ticks;
    if (message == WM_DESTROY) Log("view destroyed");
    return CFcsView::WindowProc(message, wParam, lParam);
  }
};
IMPLEMENT_DYNCREATE(TickView, CFcsView)

// A document that builds one view in the frame it is handed.
class FrameDocument : public CDocument, public IFcsFrameDocument {
 public:
  // These documents live on the stack or in the fixture, so the framework must not delete them.
  FrameDocument() { m_bAutoDelete = FALSE; }
  // The mode is noted before a refusal, so a test can see which mode was asked for even when no
  // frame results. The view made is a TickView whatever class the frame was opened with.
  BOOL AttachFrame(CFrameWnd* frame, int mode) override {
    modes.push_back(mode);
    if (refuseAttach) return FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TickView);
    context.m_pCurrentDoc = this;
    view = dynamic_cast<TickView*>(frame->CreateView(&context));
    if (view) frame->SetActiveView(view, FALSE);
    return view != nullptr;
  }
  CWnd* GetCurrentView() override { return current; }
  void ReleaseJobs() override { Log("release jobs"); }
  void DetachFrame(CFrameWnd* frame) override {
    Log("detach");
    // The frame has to forget the view before its window is destroyed, because the view object is
    // deleted along with the window. The window test covers a view that has already gone.
    frame->SetActiveView(nullptr);
    if (view && ::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
    view = nullptr;
  }
  void MakeCurrentDocument() override { ++madeCurrent; }

  std::vector<int> modes;
  bool refuseAttach = false;
  TickView* view = nullptr;
  CWnd* current = nullptr;
  int madeCurrent = 0;
};

class FcsFrameWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    app.SetHostMainWindow(host.Window());
  }
  void TearDown() override {
    // Many tests destroy their frame themselves, so a recorded handle may be stale by now.
    // Draining comes before the log is detached, as late messages may still write to it.
    for (HWND frame : frames)
      if (::IsWindow(frame)) ::DestroyWindow(frame);
    TestHost::Drain();
    g_log = nullptr;
  }
  // A host frame for the document with the view class; null when it fails.
  CFcsVbFrameWindow* Open(CDocument* document, CRuntimeClass* viewClass) {
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = document;
    auto* frame = new CFcsVbFrameWindow;
    if (!frame->Create(nullptr, "R1", WS_OVERLAPPEDWINDOW, RECT{20, 20, 620, 420}, nullptr, nullptr, 0, &context))
      return nullptr;  // the framework deleted it
    // The window handle is kept and not the pointer, because a frame deletes itself when its
    // window is destroyed.
    frames.push_back(frame->GetSafeHwnd());
    return frame;
  }
  // The default "none" tells a key that was never written from any stored number.
  std::string Profile(const char* key) {
    return static_cast<const char*>(app.GetProfileString("FirstFcsDocument", key, "none"));
  }

  FcsTestApp app;
  TestHost host;
  FrameDocument document;
  std::vector<std::string> log;
  std::vector<HWND> frames;
};

TEST_F(FcsFrameWindows, AFrameOpensInTheModeOfItsViewClassOwnedByTheHost) {
  const struct {
    CRuntimeClass* viewClass;
    int mode;
  } cases[] = {{RUNTIME_CLASS(CFcsFitView), 3},
               {RUNTIME_CLASS(CFcsCoincidenceView), 4},
               {RUNTIME_CLASS(CFcsCutView), 5},
               {RUNTIME_CLASS(CFcsCarrierView), 6},
               {RUNTIME_CLASS(CFcsKineticsView), 7},
               {RUNTIME_CLASS(CFcsDiagramsView), 8},
               {RUNTIME_CLASS(CFcsPreviewView), 9},
               {RUNTIME_CLASS(CFcsDocuEditView), 10},
               {RUNTIME_CLASS(CFcsCorrelationView), 2},
               {RUNTIME_CLASS(CFcsTableView), 2},
               {RUNTIME_CLASS(CFcsView), 2}};
  // The document lasts for one round, so its frame is destroyed before the round ends. Eight view
  // classes have a mode of their own from 3 to 10; the correlation, table and base views open in
  // mode 2.
  for (const auto& c : cases) {
    FrameDocument one;
    CFcsVbFrameWindow* frame = Open(&one, c.viewClass);
    ASSERT_NE(frame, nullptr) << c.mode;
    EXPECT_EQ(one.modes, std::vector<int>{c.mode}) << c.viewClass->m_lpszClassName;
    EXPECT_EQ(frame->GetFcsDocument(), static_cast<IFcsFrameDocument*>(&one));
    EXPECT_NE(frame->GetTimerId(), 0u);
    EXPECT_EQ(::GetWindow(frame->GetSafeHwnd(), GW_OWNER), host.Window());
    frame->DestroyWindow();
    EXPECT_EQ(one.view, nullptr) << "detached with the window";
  }
}

TEST_F(FcsFrameWindows, WithoutADocumentOrWithARefusedAttachNoFrameIsMade) {
  struct PlainDocument : CDocument {
    PlainDocument() { m_bAutoDelete = FALSE; }
  } plain;
  document.refuseAttach = true;
  EXPECT_EQ(Open(nullptr, RUNTIME_CLASS(CFcsView)), nullptr);
  EXPECT_EQ(Open(&plain, RUNTIME_CLASS(CFcsView)), nullptr) << "not an FCS document";
  EXPECT_EQ(Open(&document, RUNTIME_CLASS(CFcsFitView)), nullptr);
  EXPECT_EQ(document.modes, std::vector<int>{3});
  // The message is evaluated only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << "a forgotten document is not released: " << log.front();
}

TEST_F(FcsFrameWindows, TicksArePostedToTheCurrentViewElseTheActiveOne) {
  CFcsVbFrameWindow* frame = Open(&document, RUNTIME_CLASS(CFcsView));
  ASSERT_NE(frame, nullptr);
  TickView* active = document.view;
  EXPECT_TRUE(host.PumpUntil([&] { return active->ticks >= 2; }, 8000)) << "the active view without a current one";

  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(TickView);
  context.m_pCurrentDoc = &document;
  // The second view needs a pane id of its own, since the first one already has the default.
  auto* current = dynamic_cast<TickView*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
  ASSERT_NE(current, nullptr);
  document.current = current;
  // Ticks already posted to the active view are delivered first. Taking the count before this
  // would blame the old ones on the switch.
  TestHost::Drain();
  const int before = active->ticks;
  EXPECT_TRUE(host.PumpUntil([&] { return current->ticks >= 2; }, 8000));
  EXPECT_EQ(active->ticks, before) << "only the current view ticks";
  // Cleared before the window is destroyed, so no further tick is sent to a deleted view.
  document.current = nullptr;
  current->DestroyWindow();
}

TEST_F(FcsFrameWindows, DestructionSendsTheCommandThenReleasesJobsThenViews) {
  CFcsVbFrameWindow* frame = Open(&document, RUNTIME_CLASS(CFcsView));
  ASSERT_NE(frame, nullptr);
  log.clear();
  frame->DestroyWindow();
  // The command arrives while the view still exists. Its destruction comes last, from within the
  // document's detach, which is why "detach" is logged before it.
  const std::vector<std::string> expected{"destroy command 1147", "release jobs", "detach", "view destroyed"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(document.view, nullptr);
}

TEST_F(FcsFrameWindows, TheDestroyCommandCarriesItsPrompt) {
  CSafeString prompt;
  prompt.LoadString(CFcsVbFrameWindow::kDestroyCommand);
  EXPECT_STREQ(prompt, "Frame Destroy");
}

TEST_F(FcsFrameWindows, ActivationMakesTheDocumentCurrent) {
  CFcsVbFrameWindow* frame = Open(&document, RUNTIME_CLASS(CFcsView));
  ASSERT_NE(frame, nullptr);
  const struct {
    WPARAM state;
    int counted;
  } cases[] = {{WA_INACTIVE, 0}, {WA_ACTIVE, 1}, {WA_CLICKACTIVE, 1}};
  for (const auto& c : cases) {
    // The counter is never reset, so each case is judged by its difference: deactivation adds 0,
    // both kinds of activation add 1.
    const int before = document.madeCurrent;
    frame->SendMessage(WM_ACTIVATE, c.state, 0);
    EXPECT_EQ(document.madeCurrent - before, c.counted) << c.state;
  }
}

TEST_F(FcsFrameWindows, AnMdiChildAttachesAndCountsOnlyItsOwnActivation) {
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600}));
  frames.push_back(main->GetSafeHwnd());
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CFcsFitView);
  context.m_pCurrentDoc = &document;
  auto* child = new CFcsMdiChildWindow;
  ASSERT_TRUE(child->Create(nullptr, "R1", WS_CHILD | WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}, main, &context));
  EXPECT_EQ(document.modes, std::vector<int>{3});
  EXPECT_NE(child->GetTimerId(), 0u);
  const int before = document.madeCurrent;
  // The first parameter names the child losing activation and the second the one gaining it, so
  // the same handle must count in the second place alone.
  child->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->GetSafeHwnd()), 0);
  EXPECT_EQ(document.madeCurrent, before) << "being deactivated";
  child->SendMessage(WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(child->GetSafeHwnd()));
  EXPECT_EQ(document.madeCurrent, before + 1);
  log.clear();
  child->DestroyWindow();
  // Unlike the host frame, the child sends no destroy command to its view.
  EXPECT_EQ(log, (std::vector<std::string>{"release jobs", "detach", "view destroyed"}));
}

TEST_F(FcsFrameWindows, SizingAndMovingKeepTheProposedGeometry) {
  CFcsVbFrameWindow* frame = Open(&document, RUNTIME_CLASS(CFcsView));
  ASSERT_NE(frame, nullptr);
  const struct {
    UINT message;
    RECT proposed;
    const char* sizeX;
    const char* sizeY;
    // The centre is the sum of both edges halved, truncated towards zero: 100 and 701 give 400,
    // and -101 and 0 give -50. Adding half the width to the left edge would give -51 in the second
    // case, which that row tells apart.
    const char* centerX;
    const char* centerY;
  } cases[] = {{WM_SIZING, {100, 50, 701, 450}, "601", "400", "400", "250"},
               {WM_MOVING, {-101, -40, 0, 361}, "101", "401", "-50", "160"},
               {WM_SIZING, {1920, 0, 2520, 301}, "600", "301", "2220", "150"}};
  for (const auto& c : cases) {
    // The handler receives a pointer and could alter the rectangle, so it gets a copy to compare
    // with the original.
    RECT proposed = c.proposed;
    frame->SendMessage(c.message, 0, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.left, c.proposed.left) << "the proposed rectangle stays";
    EXPECT_EQ(proposed.bottom, c.proposed.bottom);
    EXPECT_EQ(Profile("WindowSizeX"), c.sizeX);
    EXPECT_EQ(Profile("WindowSizeY"), c.sizeY);
    EXPECT_EQ(Profile("WindowCenterX"), c.centerX);
    EXPECT_EQ(Profile("WindowCenterY"), c.centerY);
  }
  frame->SendMessage(WM_SIZING, 0, 0);
  // 600 is the width left by the last case above.
  EXPECT_EQ(Profile("WindowSizeX"), "600") << "no rectangle, nothing written";
}

}  // namespace
