// The view manager of an FCS document window: the bars it makes and links
// when a frame is attached, the result table of the first switch, the bars
// each mode shows, the frame kept around the view when a bar comes or
// goes, the placement on one screen, on two side by side and in an MDI
// client, and the requests it passes on to its views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/testing/TestHost.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsModeViews.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsStatusBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/afx/PrintInfo.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/PathLayer.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DisplayMetrics.h"

using yrel::fcs::testing::TestHost;

namespace {

// Passes frame calls to its manager without a null check, so the manager must be set before a
// frame is attached. It also records what reaches it: the executed stop commands and the entries
// whose excluded flag changed.
class ManagedDocument : public CDocument, public IFcsFrameDocument {
 public:
  // The document is a member of WindowOf and must not be deleted by the framework when its frame
  // closes.
  ManagedDocument() { m_bAutoDelete = FALSE; }
  BOOL AttachFrame(CFrameWnd* frame, int mode) override { return manager->AttachFrame(frame, mode); }
  CWnd* GetCurrentView() override { return manager->GetCurrentView(); }
  void ReleaseJobs() override {}
  void DetachFrame(CFrameWnd* frame) override { manager->DetachFrame(frame); }
  void MakeCurrentDocument() override {}
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
    // MFC sends the same call to look for a handler, with handlerInfo set, and to update the state
    // of a command, with another code. Only a real execution is counted, and the command then
    // still takes its normal way through the base class.
    if (code == CN_COMMAND && !handlerInfo && id == CFcsView::kStopJobCommand) ++stops;
    return CDocument::OnCmdMsg(id, code, extra, handlerInfo);
  }
  void OnEntryExcludedChanged(int g, int repeat) override { excludedChanges.emplace_back(g, repeat); }
  CFcsViewManager* manager = nullptr;
  int stops = 0;
  // The pairs stand in the order of the calls, so comparing the whole list also shows that no
  // entry was told twice.
  std::vector<std::pair<int, int>> excludedChanges;
};

// Counts the documents open at once.
class CountingTemplate : public CDocTemplate {
 public:
  CountingTemplate() : CDocTemplate(0, nullptr, nullptr, nullptr) {}
  // Opens nothing. The tests put their documents into the template by hand, and only its list of
  // open documents matters.
  CDocument* OpenDocumentFile(LPCSTR, BOOL) override { return nullptr; }
};

// One document with its view manager.
template <class Document>
struct WindowOf {
  // Attach tells the manager its document and data, and the next line gives the document its way
  // back. Both must be done before CreateDisplayFrame, which ends in calls of the document.
  WindowOf(IFcsData* data, const char* title) {
    manager.Attach(&document, data);
    document.manager = &manager;
    document.SetTitle(title);
  }
  // Closes the windows while the document and the manager both still exist. A test that returns
  // early through an ASSERT is covered by this too.
  ~WindowOf() { manager.DestroyWindows(); }
  Document document;
  CFcsViewManager manager;
};
using Window = WindowOf<ManagedDocument>;

// Gives screen coordinates. Rectangles to be compared with a client area must first be converted
// with MapWindowPoints.
RECT WindowRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}
long Width(const RECT& r) { return r.right - r.left; }
long Height(const RECT& r) { return r.bottom - r.top; }
// A null pointer counts as not visible, so bars need no check of their own. IsWindowVisible also
// looks at the parents: a bar in a hidden frame reads as hidden.
bool Visible(CWnd* window) { return window && ::IsWindowVisible(window->GetSafeHwnd()); }

// Fixture for the window tests. Where a window is placed depends on the screens and on the stored
// geometry, so both are put into a known state before each test.
class FcsViewManager : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    OneScreen();
    ForgetGeometry();
  }
  void TearDown() override {
    yrel::fcs::testing::DrainMessages();
    OneScreen();
    yrel::platform::TakeUiCalls();
    // The windows are already closed here: WindowOf is a local of the test body, and its
    // destructor ran before TearDown.
    data.Release();
  }
  static void OneScreen() { yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}}); }
  // Two screens side by side, reported as one twice as wide.
  static void TwoScreens() { yrel::platform::SetDisplayMonitors({{{0, 0, 2560, 1024}, {0, 0, 2560, 1024}}}); }
  // A centre of -30000 and a size of 0 are the values the placement test lists as "nothing
  // stored". Both sections are reset, since the place of the last opened window would otherwise
  // shift the windows of the next test.
  static void ForgetGeometry() {
    for (const char* section : {"FirstFcsDocument", "MROpenedFcsDocument"}) {
      WriteProfileLong(section, "WindowCenterX", -30000);
      WriteProfileLong(section, "WindowCenterY", -30000);
    }
    WriteProfileLong("FirstFcsDocument", "WindowSizeX", 0);
    WriteProfileLong("FirstFcsDocument", "WindowSizeY", 0);
  }
  // Gives null when the manager has no frame, so a test can check the result before it uses it.
  static CFrameWnd* FrameOf(CFcsViewManager& manager) {
    return manager.GetFrames().empty() ? nullptr : manager.GetFrames()[0];
  }

  FcsTestApp app;
  // Held through a reference and given back in TearDown. The tests fill it directly, next to the
  // manager that shows it.
  CFcsData& data = *new CFcsData(&CFcsMeasureParameters::CreateForRun);
};

TEST_F(FcsViewManager, AttachingMakesAndLinksTheBarsAndBuildsTheStatusBar) {
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFrameWnd* frame = FrameOf(w.manager);
  ASSERT_NE(frame, nullptr);
  CFcsDialogBarWithPipes* bars[] = {w.manager.GetStatusBar(), w.manager.GetViewSelectBar(),
                                    w.manager.GetCorrelationBar(), w.manager.GetTableBar(), w.manager.GetPrintBar()};
  // Each of the five bars must have the manager as parent for its settings and for its access to
  // the data. The later test of the access chain relies on these links to get from a bar to the
  // document.
  for (CFcsDialogBarWithPipes* bar : bars) {
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Settings().GetParentLink(), &w.manager.Settings());
    EXPECT_EQ(bar->Access().GetParentLink(), &w.manager.Access());
  }
  EXPECT_GT(w.manager.GetViewSelectBar()->Toolbar().GetButtonCount(), 0) << "InitBar ran";
  CFcsStatusBar* status = w.manager.GetStatusBar();
  ASSERT_TRUE(::IsWindow(status->GetSafeHwnd()));
  EXPECT_EQ(::GetParent(status->GetSafeHwnd()), frame->GetSafeHwnd());
  EXPECT_EQ(status->m_pDockSite, frame);
  // GetClientRect counts from the frame's own corner and GetWindowRect from the screen's. The
  // bar's two corner points are therefore converted into the frame's coordinates before the
  // bottoms are compared.
  RECT client{}, bar{};
  ::GetClientRect(frame->GetSafeHwnd(), &client);
  ::GetWindowRect(status->GetSafeHwnd(), &bar);
  ::MapWindowPoints(nullptr, frame->GetSafeHwnd(), reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.bottom, client.bottom) << "at the bottom of the frame";

  // The correlation mode: the display and correlation bars on the right,
  // no print bar, no table bar while "Columns" is up.
  EXPECT_TRUE(Visible(w.manager.GetViewSelectBar()));
  EXPECT_TRUE(Visible(w.manager.GetCorrelationBar()));
  EXPECT_FALSE(Visible(w.manager.GetTableBar()));
  EXPECT_FALSE(Visible(w.manager.GetPrintBar()));
  EXPECT_TRUE(w.manager.GetViewSelectBar()->Toolbar().IsButtonDown(kFcsCmdCorrelationMode));
  EXPECT_EQ(w.manager.GetViewSelectBar()->m_pDockSite, frame);
  // The mask leaves only the bits that name the side a bar is docked to, so other style bits do
  // not disturb the comparison.
  EXPECT_EQ(w.manager.GetViewSelectBar()->GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_RIGHT));

  // The result table of the first switch reads the document's data.
  ASSERT_NE(w.manager.GetResultTable(), nullptr);
  // The table reads from the manager and not straight from the data object. The cast gives the
  // address of the manager's IFcsData part, which is what the table holds.
  EXPECT_EQ(w.manager.GetResultTable()->GetSource(), static_cast<IFcsData*>(&w.manager));

  // A view takes the window set when it is made; the frame's destroy
  // command lets go of it.
  CFcsView* view = w.manager.GetCurrentView();
  EXPECT_EQ(view->GetViewManager(), &w.manager);
  // The frame and view pointers are dead after this. The bars belong to the manager and live on,
  // so their pointers to the frame must be cleared.
  frame->DestroyWindow();
  EXPECT_TRUE(w.manager.GetFrames().empty());
  EXPECT_EQ(w.manager.GetStatusBar()->m_pDockSite, nullptr) << "the frame object is gone";
  EXPECT_EQ(w.manager.GetViewSelectBar()->m_pDockSite, nullptr);

  // A second frame gets the same bars built anew.
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewFit, CFcsViewManager::kHostFrame));
  // The status bar's window must now be a child of the second frame. A bar that kept its old
  // window would fail here.
  EXPECT_EQ(::GetParent(w.manager.GetStatusBar()->GetSafeHwnd()), FrameOf(w.manager)->GetSafeHwnd());
  EXPECT_TRUE(Visible(w.manager.GetViewSelectBar()));
  EXPECT_FALSE(Visible(w.manager.GetCorrelationBar())) << "the fit mode has none";
}

TEST_F(FcsViewManager, EachModeShowsItsBars) {
  // Results in the table: the fit, preview and "Columns" buttons are on.
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  // Without a completed cell the table would have no row, and the buttons for fit, preview and
  // columns would not be available.
  ASSERT_TRUE(data.SetMeasureFlags(0, 0, 0, 0, 0, kCellComplete));  // measured: it has a row
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  // The order matters. The last row expects the bars and the pressed button that the correlation
  // mode left behind, so it must directly follow that mode.
  const struct {
    int mode;
    bool correlation, print;
    UINT button;
  } cases[] = {{kFcsViewFit, false, false, kFcsCmdFitMode},
               {kFcsViewPreview, false, true, kFcsCmdPreviewMode},
               {kFcsViewCorrelation, true, false, kFcsCmdCorrelationMode},
               {kFcsViewCut, false, false, kFcsCmdCorrelationMode}};  // a reserved kind sets no bars
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(w.manager.SwitchDisplayMode(c.mode, TRUE, FALSE));
    EXPECT_TRUE(Visible(w.manager.GetViewSelectBar()));
    EXPECT_EQ(Visible(w.manager.GetCorrelationBar()), c.correlation);
    EXPECT_EQ(Visible(w.manager.GetPrintBar()), c.print);
    EXPECT_TRUE(w.manager.GetViewSelectBar()->Toolbar().IsButtonDown(c.button));
  }
  // "Columns" down: the table bar comes with the correlation mode.
  CKqvToolbarControl& select = w.manager.GetViewSelectBar()->Toolbar();
  // Pressing the button only changes the state of the toolbar. The table bar appears with the
  // switch that follows, which enters the correlation mode from another one and looks at the
  // button.
  ASSERT_TRUE(select.PressButton(kFcsCmdColumns, TRUE));
  ASSERT_TRUE(w.manager.SwitchDisplayMode(kFcsViewCorrelation, TRUE, FALSE));
  EXPECT_TRUE(Visible(w.manager.GetTableBar()));
}

TEST_F(FcsViewManager, ABarComingOrGoingKeepsTheViewAreasSize) {
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFrameWnd* frame = FrameOf(w.manager);
  CFcsView* view = w.manager.GetCurrentView();
  // Both rectangles are taken before the bar exists. They are the reference for showing it,
  // showing it twice and hiding it.
  const RECT frameBefore = WindowRect(frame->GetSafeHwnd()), viewBefore = WindowRect(view->GetSafeHwnd());
  CFcsTableDialogBar* table = w.manager.GetTableBar();
  EXPECT_FALSE(::IsWindow(table->GetSafeHwnd())) << "made on first show";
  ASSERT_TRUE(w.manager.ShowBar(table, TRUE));
  ASSERT_TRUE(Visible(table));
  // The frame must grow by exactly this width. With a bar of 180 pixels, a frame of 700 becomes
  // 880 and is 700 again after hiding, while the view keeps its size throughout.
  const long barWidth = Width(WindowRect(table->GetSafeHwnd()));
  EXPECT_GT(barWidth, 0);
  RECT viewShown = WindowRect(view->GetSafeHwnd()), frameShown = WindowRect(frame->GetSafeHwnd());
  EXPECT_EQ(Width(viewShown), Width(viewBefore));
  EXPECT_EQ(Height(viewShown), Height(viewBefore));
  EXPECT_EQ(Width(frameShown), Width(frameBefore) + barWidth) << "the frame grows by the bar";
  // Showing a bar that is up succeeds without moving anything. If the width were added again, the
  // frame would grow with each call.
  EXPECT_TRUE(w.manager.ShowBar(table, TRUE)) << "already shown";
  EXPECT_EQ(Width(WindowRect(frame->GetSafeHwnd())), Width(frameShown));

  ASSERT_TRUE(w.manager.ShowBar(table, FALSE));
  EXPECT_FALSE(Visible(table));
  EXPECT_EQ(Width(WindowRect(view->GetSafeHwnd())), Width(viewBefore));
  EXPECT_EQ(Width(WindowRect(frame->GetSafeHwnd())), Width(frameBefore)) << "and shrinks by it";

  // Null is refused, and so is hiding the print bar, which has no window yet.
  EXPECT_FALSE(w.manager.ShowBar(nullptr, TRUE));
  EXPECT_FALSE(w.manager.ShowBar(w.manager.GetPrintBar(), FALSE)) << "hiding a bar never made";
  // The views need at least the height of the bars beside them. A bar height of 350 would give the
  // preview 300 x 400 and the correlation view 400 x 350; with 450 both would be 450 high.
  const int height = w.manager.UpdateBarHeights();
  EXPECT_GT(height, 0);
  EXPECT_EQ(w.manager.GetBarHeight(), height);
  RECT preferred{};
  ASSERT_TRUE(w.manager.GetView(kFcsViewPreview)->GetPreferredSize(preferred));
  EXPECT_EQ(Width(preferred), 300);
  EXPECT_EQ(Height(preferred), std::max(400, height));
  ASSERT_TRUE(view->GetPreferredSize(preferred));
  EXPECT_EQ(Width(preferred), 400);
  EXPECT_EQ(Height(preferred), std::max(300, height));
}

TEST_F(FcsViewManager, TheFirstWindowIsPlacedFromTheStoredGeometryAndOnTheRightScreen) {
  // In the third case a window of exactly 600 x 400 around (500, 300) reaches from 200 to 800 and
  // from 100 to 500. It fits the screen, so the centre stays as stored.
  const struct {
    const char* name;
    bool twoScreens;
    long sizeX, sizeY, centerX, centerY;
    RECT within;  // the screen the window must lie on
    long expectX, expectY;  // the centre, or -1 for any
  } cases[] = {
      {"one screen, nothing stored", false, 0, 0, -30000, -30000, {0, 0, 1280, 1024}, -1, -1},
      {"two screens: the right-hand one", true, 0, 0, -30000, -30000, {1280, 0, 2560, 1024}, -1, -1},
      {"stored 600 x 400 at (500, 300)", false, 600, 400, 500, 300, {0, 0, 1280, 1024}, 500, 300},
      {"a stored centre off the screen is clamped", false, 600, 400, 5000, 300, {0, 0, 1280, 1024}, 5000, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The screens and the profile values must be set before the frame is created, since they are
    // read for its placement.
    c.twoScreens ? TwoScreens() : OneScreen();
    WriteProfileLong("FirstFcsDocument", "WindowSizeX", c.sizeX);
    WriteProfileLong("FirstFcsDocument", "WindowSizeY", c.sizeY);
    WriteProfileLong("FirstFcsDocument", "WindowCenterX", c.centerX);
    WriteProfileLong("FirstFcsDocument", "WindowCenterY", c.centerY);
    // Made anew in each round and closed at its end, so every case places a first window.
    Window w(&data, "R1");
    ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
    const RECT r = WindowRect(FrameOf(w.manager)->GetSafeHwnd());
    EXPECT_GE(r.left, c.within.left);
    EXPECT_LE(r.right, c.within.right);
    EXPECT_GE(r.top, c.within.top);
    EXPECT_LE(r.bottom, c.within.bottom);
    // The stored size is a lower bound: the frame may come out larger to hold its bars and the
    // view's preferred size.
    EXPECT_GE(Width(r), c.sizeX);
    EXPECT_GE(Height(r), c.sizeY);
    // The stored centre, moved as little as keeps the window on the screen.
    auto clamped = [](long centre, long size, long low, long high) {
      // For a centre of 5000 and a width of 600 on a screen from 0 to 1280, max gives 5000 and min
      // gives 1280 - 300 = 980, so the window ends at the right edge. An odd size is split
      // unevenly, 601 into 300 and 301, which keeps both edges inside.
      return std::min(std::max(centre, low + size / 2), high - (size - size / 2));
    };
    if (c.expectX >= 0) EXPECT_EQ((r.left + r.right) / 2, clamped(c.expectX, Width(r), c.within.left, c.within.right));
    if (c.expectY >= 0) EXPECT_EQ((r.top + r.bottom) / 2, clamped(c.expectY, Height(r), c.within.top, c.within.bottom));
    // An opened window leaves its centre in this second section. The next window takes its place
    // from there.
    EXPECT_EQ(GetProfileLong("MROpenedFcsDocument", "WindowCenterX", 0, -100000, 100000), (r.left + r.right) / 2);
    EXPECT_EQ(GetProfileLong("MROpenedFcsDocument", "WindowCenterY", 0, -100000, 100000), (r.top + r.bottom) / 2);
    // The preferred size of the correlation view at least.
    RECT view{};
    ::GetClientRect(w.manager.GetCurrentView()->GetSafeHwnd(), &view);
    // The same 400 x 300 that the correlation view gives as its preferred size when the bars are
    // not higher.
    EXPECT_GE(Width(view), 400);
    EXPECT_GE(Height(view), 300);
  }
}

TEST_F(FcsViewManager, ASecondWindowOpensOneCaptionBelowAndRightOfTheLastOpened) {
  WriteProfileLong("FirstFcsDocument", "WindowSizeX", 600);
  WriteProfileLong("FirstFcsDocument", "WindowSizeY", 400);
  WriteProfileLong("FirstFcsDocument", "WindowCenterX", 500);
  WriteProfileLong("FirstFcsDocument", "WindowCenterY", 300);
  CountingTemplate documents;
  Window first(&data, "R1"), second(&data, "R2");
  // The document is added before its frame is created. With one document open the window takes the
  // stored geometry, with two it is placed relative to the last opened one.
  documents.AddDocument(&first.document);
  ASSERT_TRUE(first.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  const RECT a = WindowRect(FrameOf(first.manager)->GetSafeHwnd());
  EXPECT_EQ((a.left + a.right) / 2, 500);
  documents.AddDocument(&second.document);
  ASSERT_TRUE(second.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  const RECT b = WindowRect(FrameOf(second.manager)->GetSafeHwnd());
  // The caption height is asked from the system and is the shift in both directions. With a
  // caption of 19 pixels the second centre would lie at x = 519.
  const int caption = ::GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ((b.left + b.right) / 2, (a.left + a.right) / 2 + caption);
  EXPECT_EQ((b.top + b.bottom) / 2, (a.top + a.bottom) / 2 + caption);
  EXPECT_GE(Width(b), 600);
  EXPECT_GE(Height(b), 400);
  // The documents leave the template's list while the template and both documents still exist.
  documents.RemoveDocument(&first.document);
  documents.RemoveDocument(&second.document);
}

TEST_F(FcsViewManager, AnMdiChildIsPlacedInTheClientAreaAndKeptAtLeast100By100) {
  const struct {
    const char* name;
    RECT main;
    bool fits;
  } cases[] = {{"a roomy client", {0, 0, 1200, 1000}, true}, {"a client smaller than 100 x 100", {0, 0, 90, 90}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made with new and freed by its own DestroyWindow at the end of the round, as MFC frames are.
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, c.main));
    Window w(&data, "R1");
    ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kMdiChild, nullptr, main));
    CFrameWnd* child = FrameOf(w.manager);
    RECT area{};
    // The call returns the window whose client area is used and fills in that area. For an MDI
    // child this is the MDI client, not the main frame.
    EXPECT_EQ(w.manager.GetPlacementArea(area), main->m_hWndMDIClient);
    RECT client{};
    ::GetClientRect(main->m_hWndMDIClient, &client);
    EXPECT_EQ(Width(area), Width(client));
    // The child's position comes in screen coordinates and is then converted to those of the MDI
    // client, where 0 is the left and upper edge.
    RECT placed = WindowRect(child->GetSafeHwnd());
    ::MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_GE(Width(placed), 100);
    EXPECT_GE(Height(placed), 100);
    EXPECT_GE(placed.left, 0);
    EXPECT_GE(placed.top, 0);
    if (c.fits) {
      EXPECT_LE(placed.right, client.right);
      EXPECT_LE(placed.bottom, client.bottom);
    } else {
      // The main window is 90 pixels wide, so its client has less than 100. The child is first cut
      // to that and then raised to 100, so it may reach beyond the client; its right and lower
      // edges are not checked in this case.
      EXPECT_EQ(Width(placed), 100) << "cut to the area, then the minimum";
      EXPECT_EQ(Height(placed), 100);
    }
    // The child goes before the main window that holds it. The destructor of w calls
    // DestroyWindows once more and then finds no frame left.
    w.manager.DestroyWindows();
    main->DestroyWindow();
  }
}

TEST_F(FcsViewManager, RequestsGoToTheCurrentCorrelationAndPreviewViews) {
  Window w(&data, "R1");
  // Without a view each request answers 0 and does nothing, so a caller need not ask first whether
  // a window is open.
  EXPECT_EQ(w.manager.NotifyMeasureProgress(nullptr), 0) << "no view";
  EXPECT_EQ(w.manager.BeginReport(), 0);
  EXPECT_EQ(w.manager.AddReportPages(1, 1, 1), 0);
  EXPECT_EQ(w.manager.EndReport(), 0);
  w.manager.RefreshCurrentView();  // nothing to refresh
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewFit, CFcsViewManager::kHostFrame));
  EXPECT_EQ(w.manager.NotifyMeasureProgress(nullptr), 1);
  EXPECT_EQ(w.manager.BeginReport(), 0) << "the fit mode makes no preview";
  // Leaves the fit mode for the correlation mode, which also makes the preview view. Only after
  // that can the report requests succeed.
  w.manager.ShowNewResults();
  EXPECT_EQ(w.manager.GetCurrentMode(), kFcsViewCorrelation) << "new results show in the correlation mode";
  ASSERT_NE(w.manager.GetView(kFcsViewPreview), nullptr);

  // The preview's report run into the print information's file.
  const char* output = "C:\\Prints\\Report.pdf";
  std::string pdf;
  ASSERT_TRUE(CreateFolderPath("C:\\Prints\\", TRUE));
  ASSERT_TRUE(yrel::platform::ToPosixPath(output, pdf));
  // A file left by an earlier run would pass the check of the first bytes, so it is removed before
  // the report is printed.
  std::remove(pdf.c_str());
  ASSERT_NE(w.manager.GetPrintInfo(), nullptr);
  // Both calls must give the same object. Otherwise the output path set on the next line would be
  // lost before the report run reads it.
  EXPECT_EQ(w.manager.GetPrintInfo(), w.manager.GetPrintInfo()) << "one print information";
  w.manager.GetPrintInfo()->m_strOutput = output;
  ASSERT_EQ(w.manager.BeginReport(), 1);
  CReportEditor* report = w.manager.GetReportEditor();
  ASSERT_NE(report, nullptr);
  // A report without text still counts one row, so 1 and not 0 is the empty state.
  EXPECT_EQ(report->GetRowCount(), 1) << "begun empty";
  // The 6 is the length of the text: four letters and the two characters of the line end.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(report->InsertText(nullptr, "Line\r\n", 6, FALSE), kReportOk);
  // The request is answered with 1, as it reached the preview, but the count of printed pages
  // stays 0. The pages are printed by EndReport.
  EXPECT_EQ(w.manager.AddReportPages(1, 1, 0), 1) << "mode 0 prints nothing";
  auto* preview = dynamic_cast<CFcsPreviewView*>(w.manager.GetView(kFcsViewPreview));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetPrintedPages(), 0);
  EXPECT_EQ(w.manager.EndReport(), 1);
  EXPECT_EQ(preview->GetPrintedPages(), report->GetPageCount());
  FILE* file = std::fopen(pdf.c_str(), "rb");
  ASSERT_NE(file, nullptr) << pdf;
  // One byte more than is read and filled with zeros, so the four bytes form a terminated string
  // for the comparison.
  char head[5] = {};
  EXPECT_EQ(std::fread(head, 1, 4, file), 4u);
  std::fclose(file);
  EXPECT_STREQ(head, "%PDF");
  std::remove(pdf.c_str());
  // A preview without its report document answers 0 to each.
  preview->SetReportDocument(nullptr);
  EXPECT_EQ(w.manager.BeginReport(), 0);
  EXPECT_EQ(w.manager.AddReportPages(1, 1, 1), 0);
  EXPECT_EQ(w.manager.EndReport(), 0);
  // The report is given back, so the window closes with the preview in its normal state.
  preview->SetReportDocument(report);
}

// Notes whose report document cannot be attached to their window are not
// made: the attach's failure and the failed window are told, the mode is not
// shown, and the next try makes them.
TEST_F(FcsViewManager, NotesWhoseReportCannotBeAttachedAreNotMade) {
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewFit, CFcsViewManager::kHostFrame));
  // The report editor already exists in the fit mode, before any notes view. The same object must
  // be attached to the notes later on.
  CReportEditor* report = w.manager.GetReportEditor();
  ASSERT_NE(report, nullptr);
  // Empties the record, so the list compared below holds only the boxes of the failed switch.
  yrel::fcs::testing::TakeBoxTexts();
  // Makes the allocation for attaching the report document fail during the next switch. The call
  // with 0 afterwards turns this off, so the second try can succeed.
  yrel::platform::FailAllocations(kReportDocumentAllocation, 1);
  EXPECT_FALSE(w.manager.SwitchDisplayMode(kFcsViewDocumentation, FALSE, FALSE));
  yrel::platform::FailAllocations(kReportDocumentAllocation, 0);
  // The order follows the way the failure travels: first the attach reports the lack of memory,
  // then its caller reports the window that could not be made.
  EXPECT_EQ(yrel::fcs::testing::TakeBoxTexts(),
            (std::vector<std::string>{"System is low on memory.", "Unable to create the window."}));
  EXPECT_EQ(w.manager.GetView(kFcsViewDocumentation), nullptr);
  EXPECT_EQ(w.manager.GetCurrentMode(), kFcsViewFit);
  ASSERT_TRUE(w.manager.SwitchDisplayMode(kFcsViewDocumentation, FALSE, FALSE));
  EXPECT_EQ(yrel::fcs::testing::TakeBoxTexts(), std::vector<std::string>());
  ASSERT_NE(w.manager.GetView(kFcsViewDocumentation), nullptr);
  // The notes show the editor that was there before the failure, not a new one.
  EXPECT_EQ(w.manager.GetView(kFcsViewDocumentation)->GetReportDocument(), report);
  EXPECT_EQ(w.manager.GetCurrentMode(), kFcsViewDocumentation);
}

TEST_F(FcsViewManager, ViewsAnswerTheStopRefreshAndFrameDestroyCommands) {
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFrameWnd* frame = FrameOf(w.manager);
  CFcsView* view = w.manager.GetCurrentView();
  // 1481 (writing to the method allowed or not): the view enters its mode again.
  CKqvToolbarControl& select = w.manager.GetViewSelectBar()->Toolbar();
  // Puts the toolbar at odds with the mode that is shown. When the view enters its mode again it
  // must press the correlation button, which shows that the command was carried out.
  ASSERT_TRUE(select.PressButton(kFcsCmdFitMode, TRUE));
  ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, CFcsView::kWriteToMethodCommand, 0);
  EXPECT_TRUE(select.IsButtonDown(kFcsCmdCorrelationMode));
  // "Stop" of the status bar: 8502 through the frame and the view to the document.
  FcsStatusRecord running;
  // No job object takes part here: the record's own address stands in as the job pointer, and with
  // stop set the bar offers its button.
  running.job = &running;
  running.stop = 1;
  w.manager.GetStatusBar()->SetStatus(running);
  ::SendMessageA(w.manager.GetStatusBar()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFcsStopButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(w.manager.GetStatusBar()->GetStopButton()));
  // The count is read only after the queue has been emptied, so a command that travels by posted
  // message has arrived.
  yrel::fcs::testing::DrainMessages();
  EXPECT_EQ(w.document.stops, 1);
  // 1147 from the frame: the view lets go of the window set.
  ASSERT_EQ(view->GetViewManager(), &w.manager);
  ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, CFcsVbFrameWindow::kDestroyCommand, 0);
  // Only the command was sent, the frame still exists. The view must cope with a missing manager:
  // the diagram query answers FALSE and setting the diagrams answers 0.
  EXPECT_EQ(view->GetViewManager(), nullptr);
  EXPECT_FALSE(view->IsDiagramShown(kFcsCountRateDiagram)) << "no bar to ask";
  EXPECT_EQ(view->SetCorrelationDiagrams(TRUE, TRUE, TRUE, TRUE), 0);
}

TEST_F(FcsViewManager, TheBarsAndViewsReachTheDocumentThroughTheAccessChain) {
  // Two repetitions, so that index 1 exists for the current correlation set below. Using 0 and 1
  // also shows when the two results are mixed up.
  ASSERT_TRUE(data.AddDataSet(1, 1, 2, 1, 1));
  CFcsMeasureParameters method;
  ASSERT_TRUE(method.PrepareForImport(0));
  ASSERT_TRUE(data.SetMeasureParameters(0, &method));
  ASSERT_TRUE(data.SetCurrentCorrelation(0, 1));
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  // Three starting points, two bars and a view. Each must lead to the same current entry.
  CFcsAccessLink* links[] = {&w.manager.GetTableBar()->Access(), &w.manager.GetStatusBar()->Access(),
                             &w.manager.GetCurrentView()->m_accessor};
  for (CFcsAccessLink* link : links) {
    int current = -1, second = -1;
    ASSERT_TRUE(link->GetCurrentDataSet(current, second));
    EXPECT_EQ(current, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NE(link->GetDataSetMeasureParameters(0), nullptr);
    // The pointers are compared, so the chain hands out the data's own parameter object and not a
    // copy.
    EXPECT_EQ(link->GetDataSetMeasureParameters(0), data.GetMeasureParameters(0));
  }
  // A view without a document answers nothing.
  CFcsView loose;
  int current = -1, second = -1;
  EXPECT_FALSE(loose.m_accessor.GetCurrentDataSet(current, second));
  // A failed query leaves its output as it was, so the -1 is still there.
  EXPECT_EQ(current, -1);
  EXPECT_EQ(loose.m_accessor.GetDataSetMeasureParameters(0), nullptr);
}

TEST_F(FcsViewManager, TheTableViewDrivesTheResultTableFromTheTableBar) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 3, 1, 1));
  // Only completed cells count as results. Three of them and their average make the four rows
  // expected below.
  for (int r = 0; r < 3; ++r) ASSERT_TRUE(data.SetMeasureFlags(0, 0, 0, r, 0, kCellComplete));
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  auto* correlation = dynamic_cast<CFcsCorrelationView*>(w.manager.GetCurrentView());
  ASSERT_NE(correlation, nullptr);
  CFcsTableView* pane = correlation->GetTablePane();
  ASSERT_NE(pane, nullptr);
  CFcsResultTable* table = w.manager.GetResultTable();
  ASSERT_EQ(pane->GetTable(), table);
  ASSERT_TRUE(pane->RebuildTable());
  EXPECT_EQ(table->GetRowCount(), table->CountResultRows());
  EXPECT_EQ(table->GetRowCount(), 4) << "three repetitions and their average";
  EXPECT_EQ(table->GetColumnCount(), kResultColumnCount);
  const struct {
    int column;
    const char* heading;
  } headings[] = {{kResultNumber, "Number"}, {kResultCarrier, "Sample\nCarrier"},
                  {kResultDiffusionTime1, "Diffusion\nTime 1\n[ µs ]"}, {kResultChi, "chi ²"},
                  {kResultCutSections, "Dust filter sections"}};
  for (const auto& h : headings) EXPECT_STREQ(table->GetHeading(h.column), h.heading) << h.column;
  CFcsTableDialogBar* bar = w.manager.GetTableBar();
  // The table holds an int and the bar a BOOL. Comparing each with zero first makes two different
  // true values equal.
  for (int c = 0; c < kResultColumnCount; ++c) EXPECT_EQ(table->GetColumn(c)->shown != 0, bar->IsColumnShown(c) != FALSE) << c;
  EXPECT_EQ(table->GetColumn(kResultOutliers)->shown, 0);
  EXPECT_EQ(table->GetSelectionColour(), bar->GetColour(kFcsSelectionColour));
  EXPECT_GT(table->GetRowHeight(), 0) << "measured";
  CSafeString text;
  ASSERT_TRUE(pane->GetTableText(text));
  // Searching backwards from position 0 can only match at the start. The text must therefore begin
  // with the first heading followed by a tab.
  EXPECT_EQ(std::string(text).rfind("Number\t", 0), 0u) << static_cast<const char*>(text);
  CReportTable report;
  ASSERT_TRUE(pane->ExportTable(report, FALSE, FALSE));
  // Four rows, as many as the table has results: no heading row is counted in this export.
  EXPECT_EQ(report.GetRows(), 4);

  // A column border dragged wider is kept in the profile.
  const CFcsTableColumn* first = table->GetColumn(kResultNumber);
  // The drag starts on the border and ends 30 pixels further right. With a strip of 16 and a width
  // of 50 the pointer goes from 66 to 96, and the column becomes 80 wide.
  const int border = first->width, wider = first->width + 30;
  RECT client{};
  ::GetClientRect(pane->GetSafeHwnd(), &client);
  // The end of the drag must still lie inside the pane. The second check adds the strip of check
  // boxes, by which the columns are shifted.
  ASSERT_GT(client.right, wider);
  const int y = table->GetHeadingHeight() / 2;
  const int strip = table->GetRowHeight();  // the table starts right of the check boxes
  ASSERT_GT(client.right, strip + wider);
  ::SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(strip + border, y));
  ::SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(strip + wider, y));
  ::SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(strip + wider, y));
  EXPECT_EQ(table->GetColumn(kResultNumber)->width, wider);
  EXPECT_EQ(GetProfileLong("FcsTableFlags", "FcsColumnsWidth1", 0, 0, 10000), wider);

  // New results in the same rows: formatted again; new rows: the table grows.
  for (int r = 0; r < table->GetRowCount(); ++r) table->SetRowFormatted(r, 1);
  // The number of rows has not changed, so the table keeps them and only marks each as not yet
  // formatted. The flags set just before make this visible.
  EXPECT_EQ(pane->OnMeasureProgress(nullptr), 1);
  for (int r = 0; r < table->GetRowCount(); ++r) EXPECT_FALSE(table->IsRowFormatted(r)) << r;
  EXPECT_EQ(table->GetRowCount(), 4);
  // A further data set changes the number of result rows. Now the same call must rebuild the table
  // and not just mark its rows.
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  EXPECT_EQ(pane->OnMeasureProgress(nullptr), 1);
  EXPECT_EQ(table->GetRowCount(), table->CountResultRows());
  EXPECT_GT(table->GetRowCount(), 4);
}

// A box clicked: the entry's excluded flag flips and the document works out
// again what depends on it.
TEST_F(FcsViewManager, ATableBoxClickTellsTheDocumentWhichEntryChanged) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 3, 1, 1));
  for (int r = 0; r < 3; ++r) ASSERT_TRUE(data.SetMeasureFlags(0, 0, 0, r, 0, kCellComplete));
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  auto* correlation = dynamic_cast<CFcsCorrelationView*>(w.manager.GetCurrentView());
  ASSERT_NE(correlation, nullptr);
  CFcsTableView* pane = correlation->GetTablePane();
  ASSERT_NE(pane, nullptr);
  // The pane must know the document, because the change is reported to that object.
  ASSERT_EQ(pane->GetDocument(), &w.document);
  ASSERT_GE(pane->GetCheckBoxes().GetCount(), 2);
  int m = -1, r = -1;
  CFcsResultTable* table = w.manager.GetResultTable();
  // Finds the measurement and repetition behind data row 1 before the click. They are the expected
  // values for both the flag and the report.
  ASSERT_TRUE(table->GetRowMeasurement(table->GetDataRow(1), &m, &r));
  // BM_CLICK acts as a press and release of the mouse, so the pane is told in the way a user's
  // click tells it.
  SendMessageA(pane->GetCheckBoxes().GetButton(1)->GetSafeHwnd(), BM_CLICK, 0, 0);
  yrel::fcs::testing::DrainMessages();
  EXPECT_TRUE(data.GetExcluded(m, r));
  EXPECT_EQ(w.document.excludedChanges, (std::vector<std::pair<int, int>>{{m, r}}));
}

// A job that runs, as the document's first.
class HalfDoneJob : public IFcsJobStatus {
 public:
  int GetStatusTextId() const override { return IDS_FCS_MEASURE_RUNNING; }
  double GetProgress() const override { return 0.5; }
  BOOL GetFreeStatusText(CSafeString& text) const override { return text.Assign(" | Time left 00:00:03"); }
  BOOL IsDone() const override { return done; }
  BOOL IsViewPolling() const override { return polling; }
  // The tests switch done and polling between ticks. The progress and the text stay fixed, so a
  // change in the window comes from these two alone.
  BOOL done = FALSE;
  BOOL polling = FALSE;
};

class RunningDocument : public ManagedDocument, public IFcsJobSource {
 public:
  IFcsJobStatus* AcquireFirstJobStatus() override { return job; }
  // Nothing to give back: the job is a local of the test and outlives its use here.
  void ReleaseJobStatus(IFcsJobStatus*) override {}
  IFcsJobStatus* job = nullptr;
};

TEST_F(FcsViewManager, OnlyTheShownViewWritesTheJobsStateIntoTheStatusBar) {
  HalfDoneJob job;
  WindowOf<RunningDocument> w(&data, "Run");
  CFcsViewManager& manager = w.manager;
  RunningDocument& document = w.document;
  ASSERT_TRUE(manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFcsStatusBar* status = manager.GetStatusBar();
  CFcsView* shown = manager.GetCurrentView();
  CFcsView* hidden = manager.GetView(kFcsViewPreview);
  auto* correlation = dynamic_cast<CFcsCorrelationView*>(shown);
  ASSERT_TRUE(correlation && correlation->GetTablePane());
  document.job = &job;
  // The shown view must come last. The other two are checked against an idle bar, and once the
  // shown view has written, the stop button stays up.
  const struct {
    const char* name;
    CFcsView* view;
    bool writes;
  } cases[] = {{"a hidden view", hidden, false}, {"a pane of the shown view", correlation->GetTablePane(), false},
               {"the shown view", shown, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.view->OnJobTimer();
    EXPECT_EQ(status->IsStopShown() != 0, c.writes);
    EXPECT_EQ(status->IsProgressShown() != 0, c.writes);
  }
  EXPECT_DOUBLE_EQ(status->GetProgress(), 0.5);
  // The free text brings its own separator, " | ". No percentage is added, because the bar has a
  // progress display for the 0.5.
  EXPECT_STREQ(static_cast<const char*>(status->GetMessageText()), "Measure running | Time left 00:00:03");
  EXPECT_TRUE(::IsWindowEnabled(status->GetStopButton()));
  // Neither a hidden view nor a pane without a job takes it away again.
  document.job = nullptr;
  // Ticks of these two views without a job must leave the bar alone. If they wrote the idle state,
  // the stop button would vanish while the shown view's job runs.
  hidden->OnJobTimer();
  correlation->GetTablePane()->OnJobTimer();
  EXPECT_TRUE(status->IsStopShown());
  // A finished job, or none, is the idle state.
  document.job = &job;
  // The job is still handed out, but its done flag makes it count as idle: no stop button, no
  // progress, and the text Ready.
  job.done = TRUE;
  shown->OnJobTimer();
  EXPECT_FALSE(status->IsStopShown());
  EXPECT_FALSE(status->IsProgressShown());
  EXPECT_STREQ(static_cast<const char*>(status->GetMessageText()), "Ready");
  manager.DestroyWindows();
}

TEST_F(FcsViewManager, ATimerTickUpdatesTheMeasurementOnlyWhileTheRunningJobAsksTheViewsToPoll) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 3, 1, 1));
  HalfDoneJob job;
  WindowOf<RunningDocument> w(&data, "Run");
  CFcsViewManager& manager = w.manager;
  RunningDocument& document = w.document;
  ASSERT_TRUE(manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  auto* correlation = dynamic_cast<CFcsCorrelationView*>(manager.GetCurrentView());
  ASSERT_TRUE(correlation && correlation->GetTablePane());
  ASSERT_TRUE(correlation->GetTablePane()->RebuildTable());
  CFcsResultTable* table = manager.GetResultTable();
  const int rows = table->GetRowCount();
  // Added behind the table's back after its rebuild, so its rows are now fewer than the results.
  // The two counts only agree again once a tick has updated the table.
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));  // the running job's new results
  ASSERT_GT(table->CountResultRows(), rows);
  document.job = &job;
  // The case that updates stands last, since the counts agree from then on. The second case shows
  // that a finished job brings no update even when it asks for polling.
  const struct {
    const char* name;
    BOOL polling, done;
    bool updated;
  } cases[] = {{"a job that does not ask", FALSE, FALSE, false},
               {"a finished job", TRUE, TRUE, false},
               {"a running job that asks", TRUE, FALSE, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    job.polling = c.polling;
    job.done = c.done;
    // The message goes to the correlation view, yet the result is read from the table of its pane:
    // the update must reach the pane from there.
    SendMessageA(correlation->GetSafeHwnd(), WM_TIMER, kFcsViewTimer, 0);
    EXPECT_EQ(table->GetRowCount() == table->CountResultRows(), c.updated) << table->GetRowCount();
  }
  manager.DestroyWindows();
}

TEST_F(FcsViewManager, TheWindowGoesWithTheHostWindowAndItsEditsGetKeysUnderTheHostsLoop) {
  TestHost host;
  // Must be set before the frame is created, as the host window becomes the owner of the new
  // frame.
  app.SetHostMainWindow(host.Window());
  Window w(&data, "R1");
  ASSERT_TRUE(w.manager.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFrameWnd* frame = FrameOf(w.manager);
  // Windows hides owned windows when their owner is minimised and shows them again when it is
  // restored. The checks below rest on this ownership.
  EXPECT_EQ(::GetWindow(frame->GetSafeHwnd(), GW_OWNER), host.Window());
  ::ShowWindow(host.Window(), SW_SHOW);
  ASSERT_TRUE(::IsWindowVisible(frame->GetSafeHwnd()));
  ::ShowWindow(host.Window(), SW_MINIMIZE);
  TestHost::Drain();
  EXPECT_FALSE(::IsWindowVisible(frame->GetSafeHwnd())) << "minimised with the host";
  ::ShowWindow(host.Window(), SW_RESTORE);
  TestHost::Drain();
  EXPECT_TRUE(::IsWindowVisible(frame->GetSafeHwnd())) << "and restored with it";
  // An edit in the window gets its characters though the host runs the loop.
  HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20,
                                w.manager.GetCurrentView()->GetSafeHwnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  ::SetFocus(edit);
  // A key press as the host's loop would take it from the queue, made by hand and addressed to the
  // edit.
  MSG key{edit, WM_KEYDOWN, 'Q', 0, 0, {0, 0}};
  // TRUE means the frame has dealt with the message itself. The character does not depend on the
  // host's loop translating the key.
  EXPECT_TRUE(frame->PreTranslateMessage(&key));
  TestHost::Drain();
  char text[8] = {};
  ::GetWindowTextA(edit, text, sizeof text);
  // Lower case, since no shift key is held: the key code Q names the key and not the letter.
  EXPECT_STREQ(text, "q");
  // The application forgets the host window before the local that owns it is destroyed.
  app.SetHostMainWindow(nullptr);
}

}  // namespace
