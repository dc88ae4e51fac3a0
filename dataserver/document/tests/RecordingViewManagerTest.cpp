// The view manager of a recording document: its mode numbers, switching,
// events, hot spot and commands, the channel broadcasts, and the automation
// members that use it.
#include <map>
#include <string>

#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingViewManager.h"
#include "platform/afx/Wnd.h"

namespace {

// A view that counts what the manager asks of it.
class CountingView : public CRecordingModeView {
 public:
  // The bodies below only count, record or answer with a preset value, so a test sees what the
  // manager asked without any window being painted.
  CountingView(CRecordingDocument& document, int mode) : CRecordingModeView(document, mode) {}
  void RefreshDisplay() override { ++refreshes; }
  void Redraw() override { ++redraws; }
  // Stores the document's printing flag as it stands during the call, since it may have been reset
  // by the time the test looks. The answer is the new count, which is non-zero and so reads as
  // success.
  BOOL Print() override {
    printing = GetDocument().GetPrinting();
    return ++prints;
  }
  BOOL OnViewCommand(UINT command) override {
    commands.push_back(command);
    return TRUE;
  }
  // Null is recorded like any job, because the manager announces the end of a job with a null
  // pointer.
  void OnJobProgress(IBackgroundJob* job) override { progress.push_back(job); }
  void OnRecordingSizeChanged() override { ++sizeChanges; }
  // Null until a test sets it. Several of the manager's broadcasts skip a view without a window,
  // so each test decides in this way which views take part.
  CWnd* GetViewWindow() const override { return window; }
  // The view as displayed is 6 x 4 of red, its XY image 5 x 3 of blue.
  HBITMAP RenderToBitmap() override { return Solid(6, 4, RGB(255, 0, 0)); }
  // Differs from the displayed view in both size and colour, so a bitmap that reaches the session
  // shows which of the two renderings it came from.
  HBITMAP RenderSecond() override { return Solid(5, 3, RGB(0, 0, 255)); }
  // Makes a bitmap of one colour, which the caller must delete, and notes its handle in rendered.
  static HBITMAP Solid(int cx, int cy, COLORREF colour) {
    HDC screen = ::GetDC(nullptr);
    // Compatible with the screen, not with the memory DC created below: a new memory DC holds a
    // monochrome bitmap, and a bitmap made to match it would lose the red and blue the tests
    // compare.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The previous object is selected back before the DC is deleted, because a bitmap still
    // selected into a DC can neither be deleted nor be selected into another one.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, cx, cy};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The handle is kept after ownership has passed on, so that a test can ask GDI later whether
    // the bitmap still exists.
    rendered.push_back(bitmap);
    return bitmap;
  }
  // Shared by all views and not reset by the fixture, so a test that relies on its contents clears
  // it first.
  static inline std::vector<HBITMAP> rendered;
  void RecalcStatusBar() override { ++statusLayouts; }
  void OnDocumentStateChanged() override { ++stateChanges; }
  BOOL UpdateChannelControls() override { return Log('u'); }
  BOOL RefitIfMainPane() override { return Log('f'); }
  // Appends the kind and the view's mode number, so 'u' in mode 2 becomes "u2". Several views can
  // write to one log, which makes the order between views visible. The preset result is returned
  // with or without a log.
  BOOL Log(char kind) {
    if (log) log->push_back(kind + std::to_string(GetViewMode()));
    return result;
  }
  CWnd* window = nullptr;
  std::vector<std::string>* log = nullptr;
  BOOL result = TRUE;
  std::vector<IBackgroundJob*> progress;
  int refreshes = 0, redraws = 0, prints = 0, sizeChanges = 0, statusLayouts = 0, stateChanges = 0;
  // Neither TRUE nor FALSE until Print has run.
  BOOL printing = -1;
  std::vector<UINT> commands;
};

// A job that only has to be told apart from none.
class IdleJob final : public IBackgroundJob {
 public:
  // The count is constant because the test keeps the job on its stack; no Release may ever lead to
  // its deletion.
  LONG AddRef() override { return 1; }
  LONG Release() override { return 1; }
  DWORD Stop(DWORD) override { return 0; }
  BOOL RequestStop() override { return TRUE; }
  // Together with IsRunning this presents a job that is still under way for as long as the test
  // holds it.
  BOOL IsFinished() const override { return FALSE; }
  const char* GetName() override { return ""; }
  BOOL IsLiveDisplay() override { return TRUE; }
  BOOL IsRunning() override { return TRUE; }
};

class EventClient : public IImageWindowEventClient {
 public:
  // Keeps number and parameter in order of arrival, so a comparison with the whole list also
  // catches extra or repeated events.
  void OnImageWindowEvent(LONG event, LONG parameter) override { events.emplace_back(event, parameter); }
  std::vector<std::pair<LONG, LONG>> events;
};

// Gives each test a document with a session double and a manager whose factory makes counting
// views. A mode has an entry in views_ once its view was made, so tests switch to a mode before
// they use its view.
class ViewManagerTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    document_.SetSession(&session_);
    // Replaces the manager's own choice of views. The lambda captures the fixture, which holds the
    // document as a member and therefore lives at least as long as its manager.
    manager().SetViewFactory([this](CRecordingDocument& document, int mode) {
      ++made_;
      auto view = std::make_unique<CountingView>(document, mode);
      // The raw pointer is taken before the view is moved out; from then on the manager owns the
      // view and the map only observes it.
      views_[mode] = view.get();
      return std::unique_ptr<CRecordingModeView>(std::move(view));
    });
  }
  CRecordingViewManager& manager() { return document_.ViewManager(); }
  // Declared before the document, so it is destroyed after it: the document holds a pointer to
  // this session.
  SessionDouble session_;
  CRecordingDocument document_;
  int made_ = 0;
  // Looking up a mode without a view through operator[] adds a null entry; it does not fail.
  std::map<int, CountingView*> views_;
};

// The mapping is not one to one: 2, 22 and 23 all show as XY, while 0, 1, 29 and the out-of-range
// -1 show as none.
TEST(RecordingViewModes, InternalModesShowAsTheirAutomationValues) {
  const std::pair<int, enumDisplayMode> table[] = {
      {-1, eDisplayModeNone},
      {0, eDisplayModeNone},
      {1, eDisplayModeNone},
      {2, eDisplayModeXY},
      {3, eDisplayModeXT},
      {4, eDisplayModeTX},
      {5, eDisplayModeSplitXT},
      {6, eDisplayModeSplitTX},
      {7, eDisplayModeOrthoSections},
      {8, eDisplayModeCut},
      {9, eDisplayModeSplitXY},
      {10, eDisplayModeGallery},
      {11, eDisplayModePseudo3d},
      {12, eDisplayMode3d},
      {13, eDisplayModeIntensityProfile},
      {14, eDisplayModeHistogram},
      {15, eDisplayModeProfile},
      {16, eDisplayModeMeanOfRoi},
      {17, eDisplayModeScanMeanOfRoi},
      {18, eDisplayModeMeanOfLine},
      {19, eDisplayModeLinescan},
      {20, eDisplayModeLineSelect},
      {21, eDisplayModePrintPreview},
      {22, eDisplayModeXY},
      {23, eDisplayModeXY},
      {24, eDisplayModeTopography},
      {25, eDisplayModePoinscan},
      {26, eDisplayModeLambdaCoded},
      {27, eDisplayModeLambdaMax},
      {28, eDisplayModeLambdaMean},
      {29, eDisplayModeNone},
  };
  for (auto [internal, display] : table) EXPECT_EQ(DisplayModeEnumOf(internal), display) << internal;
}

TEST(RecordingViewModes, EveryAutomationValueSwitchesToItsFirstInternalMode) {
  // Colocalisation has no view of its own; XY goes to the plain XY mode.
  const std::pair<LONG, int> table[] = {
      {eDisplayModeNone, 0}, {eDisplayModeXY, 2}, {eDisplayModeColocalisation, 0}, {27, 0}, {-3, 0}};
  // Values with no mode behind them, such as 27 and -3, give 0 in place of an error.
  for (auto [display, internal] : table) EXPECT_EQ(ViewModeOf(display), internal) << display;
  // A round trip for every value in the range: XY goes to mode 2, and mode 2 shows as XY again.
  // The way back from a mode need not close like this, since 22 would return as 2.
  for (LONG display = eDisplayModeXY; display <= eDisplayModeLambdaMean; ++display) {
    // Its mode is 0, which shows as none, so the round trip cannot hold for it.
    if (display == eDisplayModeColocalisation) continue;
    EXPECT_EQ(DisplayModeEnumOf(ViewModeOf(display)), display) << display;
  }
}

TEST_F(ViewManagerTest, AModeGetsItsViewOnTheFirstSwitchOnly) {
  EXPECT_EQ(manager().GetCurrentView(), nullptr);
  EXPECT_EQ(manager().GetCurrentDisplay(), nullptr);
  // These numbers are refused before the factory is asked, which is why made_ is still 0
  // afterwards. Modes 0 and 1 count as refused too, although they are not negative.
  for (int notAMode : {0, 1, 30, -4}) EXPECT_FALSE(manager().SwitchMode(notAMode, TRUE, FALSE)) << notAMode;
  EXPECT_EQ(made_, 0);
  EXPECT_TRUE(manager().SwitchMode(kViewModeSelectPoint, TRUE, FALSE)) << "29 is a mode";
  EXPECT_FALSE(manager().IsImageMode());
  EXPECT_EQ(made_, 1);
  EXPECT_TRUE(manager().SwitchMode(kViewModeGallery, TRUE, FALSE));
  EXPECT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE));
  EXPECT_TRUE(manager().SwitchMode(kViewModeGallery, TRUE, FALSE));
  // Three views for four successful switches: point selection, gallery and XY. The second switch
  // to the gallery finds the view made by the first.
  EXPECT_EQ(made_, 3);
  EXPECT_TRUE(manager().IsGalleryMode());
  EXPECT_TRUE(manager().IsImageMode());
  EXPECT_EQ(manager().GetCurrentView(), views_[kViewModeGallery]);
  EXPECT_EQ(manager().GetDisplayModeEnum(), eDisplayModeGallery);
  CImageDisplay* display = manager().GetCurrentDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(views_[kViewModeXY]->GetDisplay(), display) << "one display for all views";
  EXPECT_EQ(manager().GetImageDisplay(), display);
  // A refused switch must leave the current mode alone, here the gallery.
  EXPECT_FALSE(manager().SwitchMode(1, TRUE, FALSE));
  EXPECT_EQ(manager().GetMode(), kViewModeGallery);
}

TEST_F(ViewManagerTest, EachSwitchHandsOnTheSessionsDisplayOption) {
  // The mode stays XY through all three passes, so the option has to be handed on even when the
  // mode does not change. The 0 in the middle shows that an empty option replaces an earlier one
  // and is not taken as "leave it".
  for (DWORD option : {0x12u, 0u, 0x800u}) {
    session_.displayOption = option;
    ASSERT_TRUE(document_.SwitchDisplayMode(eDisplayModeXY, 0));
    EXPECT_EQ(manager().GetDisplayOption(), option);
  }
}

TEST_F(ViewManagerTest, AFailedViewLeavesTheModeAndTellsNoOne) {
  // The factory answers null, as it would when a view cannot be made. The switch then has to fail
  // as a whole: it returns 0, the mode remains none and the session hears of no display change.
  manager().SetViewFactory([](CRecordingDocument&, int) { return std::unique_ptr<CRecordingModeView>(); });
  EXPECT_EQ(document_.SwitchDisplayMode(eDisplayModeHistogram, 0), 0);
  EXPECT_EQ(document_.GetDisplayMode(), eDisplayModeNone);
  EXPECT_EQ(session_.displayChanges, 0);
}

TEST_F(ViewManagerTest, TheLineScanDiagramAndTheLayoutSwitchWithoutNewViews) {
  // Without a current view there is nothing to lay out, so the same call fails here and succeeds
  // after the switch.
  EXPECT_FALSE(manager().RecalculateLayout());
  EXPECT_TRUE(manager().SwitchToLinescanDiagram());
  EXPECT_TRUE(manager().SwitchToLinescanDiagram());
  EXPECT_TRUE(manager().RecalculateLayout());
  // The second switch to the diagram and the new layout both work on the view that the first
  // switch made.
  EXPECT_EQ(made_, 1);
  EXPECT_EQ(manager().GetDisplayModeEnum(), eDisplayModeLinescan);
}

TEST_F(ViewManagerTest, Events201To204StartOffAndOnlyTheyCanBeSwitched) {
  EventClient client;
  // The query answers FALSE for 200 and 205 as well. For numbers outside 201 to 204 that answer
  // does not mean that the event is held back, as the firing below shows.
  for (LONG event : {200, 201, 204, 205}) EXPECT_FALSE(manager().IsImageWindowEventEnabled(event)) << event;
  // With no client set, even an event that needs no enabling reports FALSE.
  EXPECT_TRUE(manager().FireImageWindowEvent(205, 1) == FALSE);  // no client yet
  manager().SetEventClient(&client);
  // Enabling 200 and 205 has no effect, since only 201 to 204 have a switch; 202 and 204 are left
  // off on purpose.
  for (LONG event : {200, 201, 203, 205}) manager().EnableImageWindowEvent(event, TRUE);
  EXPECT_FALSE(manager().IsImageWindowEventEnabled(205));
  const std::pair<LONG, BOOL> fired[] = {{200, TRUE},  {201, TRUE}, {202, FALSE},
                                         {203, TRUE}, {204, FALSE}, {205, TRUE}};
  for (auto [event, expected] : fired) EXPECT_EQ(manager().FireImageWindowEvent(event, 7), expected) << event;
  manager().EnableImageWindowEvent(203, FALSE);
  EXPECT_FALSE(manager().FireImageWindowEvent(203, 8));
  // Events 202 and 204 were never enabled, and 203 with parameter 8 came after it was switched
  // off, so only four of the seven calls made since the client was set arrive.
  const std::vector<std::pair<LONG, LONG>> expected = {{200, 7}, {201, 7}, {203, 7}, {205, 7}};
  EXPECT_EQ(client.events, expected);
}

// A mode that can show a scan is refreshed in place, and one that cannot is left for XY or, from
// the lambda mean, for the gallery. Topography gets neither. Event 205 with parameter 0 goes out
// once in each case.
TEST_F(ViewManagerTest, PreparingForAScanRefreshesOrSwitchesAndTellsTheClient) {
  struct Case {
    int before, after, refreshes;
  } cases[] = {{eDisplayModeXY, eDisplayModeXY, 1},
               {eDisplayModeHistogram, eDisplayModeHistogram, 1},
               {eDisplayModeCut, eDisplayModeXY, 0},
               {eDisplayModeLambdaMean, eDisplayModeGallery, 0},
               {eDisplayModeTopography, eDisplayModeTopography, 0}};
  for (const Case& c : cases) {
    EventClient client;
    manager().SetEventClient(&client);
    ASSERT_TRUE(document_.SwitchDisplayMode(c.before, 0));
    // Fetched before the call, because the manager may be in another mode afterwards and the
    // refresh count belongs to the view that was current.
    CountingView* before = views_[manager().GetMode()];
    // Views live on from case to case, so only the difference in the count says what this case
    // did.
    const int refreshesBefore = before->refreshes;
    document_.PrepareDisplayForScan();
    EXPECT_EQ(document_.GetDisplayMode(), c.after) << c.before;
    EXPECT_EQ(before->refreshes - refreshesBefore, c.refreshes) << c.before;
    EXPECT_EQ(client.events, (std::vector<std::pair<LONG, LONG>>{{205, 0}})) << c.before;
  }
  // The last client ended with its loop pass; the manager must not keep a pointer to it into the
  // teardown.
  manager().SetEventClient(nullptr);
}

TEST_F(ViewManagerTest, TheHotSpotIsTheSharedDisplaysPosition) {
  LONG spot[5] = {-1, -1, -1, -1, -1};
  // The outputs start at -1 so that the zeros prove they are written even when the call fails.
  EXPECT_FALSE(manager().GetHotSpot(&spot[0], &spot[1], &spot[2], &spot[3], &spot[4])) << "no display yet";
  EXPECT_EQ(std::vector<LONG>(spot, spot + 5), (std::vector<LONG>{0, 0, 0, 0, 0}));
  manager().SetHotSpot(1, 2, 3, 4, 5);
  // By now the display exists, so the next read succeeds, although the five values asked for were
  // not taken over.
  ASSERT_NE(manager().GetImageDisplay(), nullptr);
  EXPECT_TRUE(manager().GetHotSpot(&spot[0], &spot[1], &spot[2], &spot[3], &spot[4]));
  EXPECT_EQ(std::vector<LONG>(spot, spot + 5), (std::vector<LONG>{0, 0, 0, 0, 0}))
      << "without a current view the request changes nothing";
  CDisplayParameters& display = manager().GetImageDisplay()->Parameters();
  display.SetTimeIndex(7);
  display.SetSectionZ(8);
  display.SetSectionY(9);
  display.SetSectionX(10);
  EXPECT_TRUE(manager().GetHotSpot(&spot[0], &spot[1], &spot[2], &spot[3], &spot[4]));
  // The outputs come in the order channel, time, Z, Y, X, so time 7 and sections 8, 9 and 10 fill
  // the last four.
  EXPECT_EQ(std::vector<LONG>(spot, spot + 5), (std::vector<LONG>{0, 7, 8, 9, 10})) << "the channel is always 0";
}

TEST_F(ViewManagerTest, TheStatusBarIsLaidOutAgainOutsideTheModesWithoutOne) {
  CWnd window;
  struct Case {
    int mode;
    int layouts;
  } const cases[] = {{kViewModeXY, 1},          {kViewModeSplitXY, 1},     {kViewModeIntensityProfile, 0},
                     {kViewModeMeanOfRoi, 1},   {kViewModeMeanOfLine, 0},  {kViewModeTopography, 0},
                     {kViewModeLambdaCoded, 0}, {kViewModeLambdaMax, 0},   {kViewModeLambdaMean, 1}};
  // With the window set, the call without redraw raises layouts from 0 to 1 in XY, and the call
  // with redraw raises them to 2 and repaints once. In topography both counts stay where they
  // were.
  for (const Case& c : cases) {
    ASSERT_TRUE(manager().SwitchMode(c.mode, FALSE, TRUE));
    CountingView* view = views_[c.mode];
    manager().RecalcStatusBar(TRUE);
    EXPECT_EQ(view->statusLayouts, 0) << c.mode << ": a view without a window is skipped";
    view->window = &window;
    // Taken as a base because the switch itself may already have redrawn the view.
    const int redraws = view->redraws;
    manager().RecalcStatusBar(FALSE);
    EXPECT_EQ(view->statusLayouts, c.layouts) << c.mode;
    EXPECT_EQ(view->redraws, redraws) << c.mode;
    manager().RecalcStatusBar(TRUE);
    EXPECT_EQ(view->statusLayouts, 2 * c.layouts) << c.mode;
    EXPECT_EQ(view->redraws, redraws + c.layouts) << c.mode << ": repainted with redraw";
  }
}

TEST_F(ViewManagerTest, AChangeOfTheModifiedFlagReachesEveryViewWithAWindow) {
  CWnd window;
  // The histogram comes last and is therefore the current view. It still hears nothing, so having
  // a window decides, not being current.
  for (int mode : {kViewModeXY, kViewModeGallery, kViewModeHistogram}) ASSERT_TRUE(manager().SwitchMode(mode, FALSE, TRUE));
  views_[kViewModeXY]->window = &window;
  views_[kViewModeGallery]->window = &window;
  // Set and then cleared: each of the two calls is one notification, hence the count of 2.
  document_.SetModifiedFlag(TRUE);
  document_.SetModifiedFlag(FALSE);
  EXPECT_EQ(views_[kViewModeXY]->stateChanges, 2);
  EXPECT_EQ(views_[kViewModeGallery]->stateChanges, 2);
  EXPECT_EQ(views_[kViewModeHistogram]->stateChanges, 0) << "no window";
}

TEST_F(ViewManagerTest, TheDocumentsCommandLinkReachesTheToolWindowLink) {
  ICommandLink& link = document_.m_xCommandLink;
  // Checked while the manager has no view and the document no image; the same requests answer 1
  // once these exist.
  EXPECT_EQ(link.Op6(), 0) << "no current view";
  EXPECT_EQ(link.Op20(), 0) << "an empty image";
  EXPECT_EQ(link.Op7(TRUE), 0) << "no image window, no tool window";
  EXPECT_EQ(link.Op12(), 0);
  Fill(document_, 1, 1, 1, 4, 4);
  // Pointers to members let one loop ask all four requests about the image that Fill has just put
  // into the document.
  for (LinkResult (ICommandLink::*has)() : {&ICommandLink::Op20, &ICommandLink::Op21, &ICommandLink::Op22,
                                             &ICommandLink::Op23})
    EXPECT_EQ((link.*has)(), 1);
  struct Case {
    int mode;
    LinkResult image, xy;
  } const cases[] = {{kViewModeXY, 1, 1},  {kViewModeGallery, 1, 0}, {kViewModePrintPreview, 0, 0},
                     {kViewModeXY22, 0, 0}, {kViewModeLambdaMean, 1, 0}};
  // Op6 answers 1 as soon as there is a current view, while Op50 and Op51 depend on its mode: the
  // gallery gives 1 and 0, the print preview 0 for both. Among these modes only XY gives 1 for
  // Op51.
  for (const Case& c : cases) {
    ASSERT_TRUE(manager().SwitchMode(c.mode, FALSE, TRUE));
    EXPECT_EQ(link.Op6(), 1) << c.mode;
    EXPECT_EQ(link.Op50(), c.image) << c.mode;
    EXPECT_EQ(link.Op51(), c.xy) << c.mode;
  }
  CountingView::rendered.clear();
  // Emptied so that the two entries checked below can only come from Op53 and Op54.
  session_.bitmaps.clear();
  ASSERT_TRUE(manager().SwitchMode(kViewModeXY, FALSE, TRUE));
  EXPECT_EQ(link.Op53(), 1);
  EXPECT_EQ(link.Op54(), 1);
  // The widths tell the two requests apart: 6 comes from RenderToBitmap, 5 from RenderSecond.
  ASSERT_EQ(session_.bitmaps.size(), 2u);
  EXPECT_EQ(session_.bitmaps[0].width, 6) << "the view as displayed";
  EXPECT_EQ(session_.bitmaps[1].width, 5) << "the XY view's image";
  EXPECT_EQ(link.Op4(), 0) << "the main frame's command has no route here";
}

TEST_F(ViewManagerTest, ScanJobAndViewCommandsReachTheCurrentView) {
  EXPECT_FALSE(manager().OnCommand1003());
  document_.SwitchDisplayMode(eDisplayModeXY, 0);
  CountingView* view = views_[kViewModeXY];
  EXPECT_TRUE(document_.OnCmdMsg(1771, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(document_.OnCmdMsg(1003, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(view->refreshes, 1);
  EXPECT_EQ(view->redraws, 1);
  // Both commands are handled, but only 1003 is passed to the view as a view command; 1771 leaves
  // no entry.
  EXPECT_EQ(view->commands, std::vector<UINT>{1003});
}

// There are three outcomes: the view is told of the job, the manager switches to XY or the gallery
// without telling anyone, or nothing happens at all, as in the intensity profile.
TEST_F(ViewManagerTest, JobProgressReachesTheViewsThatFollowAScanAndTakesAnalysisModesBackToTheFrameView) {
  struct Case {
    int before, after;
    bool told;
  } cases[] = {
      {kViewModeXY, kViewModeXY, true},           {kViewModeXT, kViewModeXT, true},
      {kViewModeSplitXY, kViewModeSplitXY, true}, {kViewModeGallery, kViewModeGallery, true},
      {kViewModeHistogram, kViewModeHistogram, true},
      {kViewModeLineSelect, kViewModeLineSelect, true},
      {kViewModeOrthoSections, kViewModeXY, false}, {kViewModeCut, kViewModeXY, false},
      {kViewModePseudo3d, kViewModeXY, false},      {kViewMode3d, kViewModeXY, false},
      {kViewModeProfile, kViewModeXY, false},       {kViewModePrintPreview, kViewModeXY, false},
      {kViewModeLambdaMean, kViewModeGallery, false},
      {kViewModeIntensityProfile, kViewModeIntensityProfile, false},
      {kViewModeMeanOfRoi, kViewModeMeanOfRoi, false},
      {kViewModeMeanOfLine, kViewModeMeanOfLine, false},
      {kViewModeTopography, kViewModeTopography, false},
      {kViewModeLambdaCoded, kViewModeLambdaCoded, false},
      {kViewModeLambdaMax, kViewModeLambdaMax, false},
  };
  IdleJob job;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ASSERT_TRUE(manager().SwitchMode(c.before, FALSE, TRUE));
    CountingView* before = views_[c.before];
    before->progress.clear();
    // The target view may have served an earlier case, XY does so often, and old entries would
    // spoil the check below. The test for null covers a target whose view has not been made.
    if (CountingView* after = views_[c.after]) after->progress.clear();
    manager().NotifyJobProgress(&job);
    EXPECT_EQ(manager().GetMode(), c.after);
    if (c.told) {
      // Null stands for the end of the job and must reach the same view, after the job itself.
      manager().NotifyJobProgress(nullptr);
      EXPECT_EQ(before->progress, (std::vector<IBackgroundJob*>{&job, nullptr})) << "the job, then its end";
    } else {
      EXPECT_TRUE(before->progress.empty());
      if (c.after != c.before) EXPECT_TRUE(views_[c.after]->progress.empty()) << "the switch is all it does";
    }
  }
}

TEST_F(ViewManagerTest, PrintingGoesToThePrintPreviewOnly) {
  document_.SwitchDisplayMode(eDisplayModeXY, 0);
  // In the XY mode the print command ends in a message, and the view's Print is never reached.
  document_.OnCmdMsg(57607, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Don't know what to print !"});
  EXPECT_EQ(views_[kViewModeXY]->prints, 0);
}

TEST_F(ViewManagerTest, TheLeastPrintPreviewNeedsAFrameworkViewToPrint) {
  // Without a factory the manager falls back on views of its own, so this preview is not a
  // CountingView. Its Print reports failure and the document's printing flag is off afterwards.
  manager().SetViewFactory(nullptr);
  ASSERT_TRUE(document_.SwitchDisplayMode(eDisplayModePrintPreview, 0));
  EXPECT_FALSE(manager().GetCurrentView()->Print());
  EXPECT_FALSE(document_.GetPrinting());
}

// Follows each bitmap from rendering to deletion. The session double records size and first pixel,
// so the checks do not need the bitmap to exist any longer.
TEST_F(ViewManagerTest, TheViewsAndTheImagesBitmapsAreHandedToTheSessionAndDeleted) {
  CountingView::rendered.clear();
  EXPECT_FALSE(manager().HandOverViewBitmap()) << "no view yet";
  ASSERT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE));
  EXPECT_TRUE(manager().HandOverViewBitmap());
  EXPECT_TRUE(manager().HandOverImageBitmap());
  ASSERT_EQ(session_.bitmaps.size(), 2u);
  EXPECT_EQ(session_.bitmaps[0].width, 6);
  EXPECT_EQ(session_.bitmaps[0].height, 4);
  EXPECT_EQ(session_.bitmaps[0].first, RGB(255, 0, 0)) << "the view as displayed";
  EXPECT_EQ(session_.bitmaps[1].width, 5);
  EXPECT_EQ(session_.bitmaps[1].first, RGB(0, 0, 255)) << "the XY view's image";
  // Outside the XY mode there is no image; the print preview hands over nothing.
  ASSERT_TRUE(manager().SwitchMode(kViewModeGallery, TRUE, FALSE));
  // A refused handover must not reach the session: the total of 3 further down is the first two
  // plus the gallery's own view.
  EXPECT_FALSE(manager().HandOverImageBitmap());
  EXPECT_TRUE(manager().HandOverViewBitmap());
  ASSERT_TRUE(manager().SwitchMode(kViewModePrintPreview, TRUE, FALSE));
  EXPECT_FALSE(manager().HandOverViewBitmap());
  EXPECT_EQ(manager().RenderCurrentView(), nullptr) << "the preview's page is no picture of the window";
  EXPECT_EQ(session_.bitmaps.size(), 3u);
  // A session that takes none is answered FALSE; every rendering is deleted.
  ASSERT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE));
  // Refusal is the case where a bitmap could be leaked, since the session does not take it and the
  // manager still has to delete it.
  session_.takesBitmaps = FALSE;
  EXPECT_FALSE(manager().HandOverViewBitmap());
  BITMAP info{};
  // GetObject returns 0 for a handle that no longer exists, so this covers every rendering so far,
  // including the refused one.
  for (HBITMAP bitmap : CountingView::rendered) EXPECT_EQ(::GetObjectA(bitmap, sizeof info, &info), 0);
  EXPECT_FALSE(document_.TakeBitmap(nullptr));
  CRecordingDocument alone;
  // Made after the loop above, because this bitmap is expected to survive: TakeBitmap leaves it
  // alone when it fails, and the test deletes it itself.
  HBITMAP bitmap = CountingView::Solid(2, 2, 0);
  EXPECT_FALSE(alone.TakeBitmap(bitmap)) << "no session";
  EXPECT_NE(::GetObjectA(bitmap, sizeof info, &info), 0) << "the caller's to delete";
  ::DeleteObject(bitmap);
}

TEST_F(ViewManagerTest, ANewRecordingSizeReachesTheCurrentViewAndTheTopographyView) {
  CWnd window;
  for (int mode : {kViewModeXY, kViewModeIntensityProfile, kViewModeTopography}) {
    ASSERT_TRUE(manager().SwitchMode(mode, FALSE, TRUE));
    views_[mode]->window = &window;
  }
  struct Case {
    int current;
    int xy, profile, topography;  // size changes each view is told of
  } cases[] = {{kViewModeXY, 1, 0, 1}, {kViewModeIntensityProfile, 0, 0, 1}, {kViewModeTopography, 0, 0, 1}};
  // The topography view is told once in every case, also when it is current itself, so it must not
  // be told twice. The intensity profile is not told even when it is current.
  for (const Case& c : cases) {
    ASSERT_TRUE(manager().SwitchMode(c.current, FALSE, TRUE));
    // The views are reused by all cases, and the switch just made should not count either.
    for (int mode : {kViewModeXY, kViewModeIntensityProfile, kViewModeTopography}) views_[mode]->sizeChanges = 0;
    EventClient client;
    manager().SetEventClient(&client);
    // Goes through the document's command routing to the manager; besides the views, the client
    // gets event 205 with parameter 0 once.
    document_.OnCmdMsg(1771, CN_COMMAND, nullptr, nullptr);
    // Detached before the client goes out of scope at the end of this pass.
    manager().SetEventClient(nullptr);
    EXPECT_EQ(views_[kViewModeXY]->sizeChanges, c.xy) << c.current;
    EXPECT_EQ(views_[kViewModeIntensityProfile]->sizeChanges, c.profile) << c.current;
    EXPECT_EQ(views_[kViewModeTopography]->sizeChanges, c.topography) << c.current;
    EXPECT_EQ(client.events, (std::vector<std::pair<LONG, LONG>>{{205, 0}})) << c.current;
  }
  // XY is current here, so the topography view could only be reached by the extra notification,
  // which requires a window.
  views_[kViewModeTopography]->window = nullptr;
  views_[kViewModeTopography]->sizeChanges = 0;
  ASSERT_TRUE(manager().SwitchMode(kViewModeXY, FALSE, TRUE));
  manager().OnRecordingSizeChanged();
  EXPECT_EQ(views_[kViewModeTopography]->sizeChanges, 0) << "a topography view without a window";
}

TEST_F(ViewManagerTest, ChannelBroadcastsReachEveryViewWithAWindowAndTheCurrentOneLast) {
  CWnd window;
  std::vector<std::string> log;
  for (int mode : {kViewModeXY, kViewModeGallery, kViewModeXT, kViewModeSplitXY}) {
    ASSERT_TRUE(manager().SwitchMode(mode, FALSE, TRUE));
    views_[mode]->log = &log;
    views_[mode]->window = mode == kViewModeXT ? nullptr : &window;  // the x-t view has none
  }
  // Makes the gallery current, so its answer is the one the broadcast has to return.
  ASSERT_TRUE(manager().SwitchMode(kViewModeGallery, FALSE, TRUE));
  struct Case {
    BOOL currentResult;
    // A pointer to member lets both broadcasts run through the same checks; the kind is the letter
    // that the matching view method logs.
    BOOL (CRecordingViewManager::*broadcast)();
    char kind;
  } cases[] = {{TRUE, &CRecordingViewManager::UpdateChannels, 'u'},
               {FALSE, &CRecordingViewManager::UpdateChannels, 'u'},
               {TRUE, &CRecordingViewManager::UpdateChannelsAndFit, 'f'},
               {FALSE, &CRecordingViewManager::UpdateChannelsAndFit, 'f'}};
  for (const Case& c : cases) {
    log.clear();
    views_[kViewModeGallery]->result = c.currentResult;
    // The inner parentheses are needed, as a call binds more tightly than the .* operator.
    EXPECT_EQ((manager().*c.broadcast)(), c.currentResult) << "the current view's result";
    const std::string k(1, c.kind);
    // For UpdateChannels the log reads u2, u9, u10: both other views with a window, then the
    // current gallery. The x-t view is absent for want of a window.
    EXPECT_EQ(log, (std::vector<std::string>{k + std::to_string(kViewModeXY), k + std::to_string(kViewModeSplitXY),
                                             k + std::to_string(kViewModeGallery)}));
  }
  views_[kViewModeGallery]->window = nullptr;
  log.clear();
  EXPECT_FALSE(manager().UpdateChannels()) << "a current view without a window";
  // The XY and split XY views are still told; only the current view drops out, and with it the
  // result.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(RecordingDocumentTest, ViewRequestsAndRecordsGoToTheSessionRoot) {
  SessionDouble session;
  CRecordingDocument document;
  int argument = 0;
  // Without a session a view request returns null and shows a message, whereas Record below fails
  // silently with 0. Shown hands out the messages once, so the second check sees only what came
  // after the first.
  EXPECT_EQ(document.ViewRequest(0, &argument), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Internal program error!\nSession root object not available!"});
  EXPECT_EQ(document.Record(&argument), 0);
  EXPECT_TRUE(Shown().empty());
  document.SetSession(&session);
  // Requests from 0 to 7 are passed on, tested at both ends and in the middle; 8 and -1 are
  // answered with null and never reach the session.
  const std::pair<int, bool> requests[] = {{0, true}, {3, true}, {7, true}, {8, false}, {-1, false}};
  for (auto [request, passed] : requests) {
    const size_t before = session.requests.size();
    void* answer = document.ViewRequest(request, &argument);
    ASSERT_EQ(session.requests.size(), before + (passed ? 1 : 0)) << request;
    if (!passed) {
      EXPECT_EQ(answer, nullptr) << request;
      continue;
    }
    // The double answers with the address of its newest entry, which shows that the document
    // returns the session's pointer unchanged.
    EXPECT_EQ(answer, &session.requests.back()) << request;
    EXPECT_EQ(session.requests.back(), std::make_tuple(&document, request, static_cast<void*>(&argument)));
  }
  EXPECT_EQ(document.Record(&argument), 11);
  // The double files a record under -1, a number no passed request can have, so the two kinds of
  // call cannot be confused.
  EXPECT_EQ(session.requests.back(), std::make_tuple(&document, -1, static_cast<void*>(&argument)));
  EXPECT_TRUE(Shown().empty());
}

// Adds the document's automation object, through which tests call members by their dispatch number
// as a client would.
class ViewManagerAutomationTest : public ViewManagerTest {
 protected:
  void SetUp() override {
    ViewManagerTest::SetUp();
    object_ = document_.GetAutomationObject();
  }
  void TearDown() override {
    // Gives back the reference taken in SetUp while the document still exists; the document is a
    // member and is destroyed only after TearDown.
    object_->Release();
    ViewManagerTest::TearDown();
  }
  IDispatch* object_ = nullptr;
};

TEST_F(ViewManagerAutomationTest, MembersActThroughTheViewManager) {
  Fill(document_, 2, 1, 1, 4, 4);
  LONG c = -1, t = -1, z = -1, y = -1, x = -1;
  // By-reference arguments: members 6 and 16 write their results straight into the five variables,
  // so the same vector serves every later call.
  const std::vector<VARIANT> position = {Ref(&c), Ref(&t), Ref(&z), Ref(&y), Ref(&x)};
  struct Step {
    DISPID dispid;
    std::vector<VARIANT> args;
    const char* result;
  };
  // With an image but no view yet, the position members and the switches to values without a mode
  // all fail. A true result reads "BOOL -1", the automation form of TRUE.
  const Step before[] = {
      {6, position, "BOOL 0"},
      {13, {}, "BOOL 0"},
      {16, position, "BOOL 0"},
      {9, {}, "I4 0"},
      {43, {}, "BOOL -1"},
      {11, {I4(eDisplayModeColocalisation)}, "BOOL 0"},
      {10, {I4(eDisplayModeColocalisation)}, "BOOL 0"},
      {10, {I4(eDisplayModeNone)}, "BOOL 0"},
  };
  for (const Step& step : before) EXPECT_EQ(Text(Call(object_, step.dispid, step.args)), step.result) << step.dispid;
  // None of the calls above may create a view as a side effect.
  EXPECT_EQ(made_, 0);

  // The order matters, as each step builds on the ones before: member 9 answers 13 at first and 2
  // once member 10 has switched to split XY.
  const Step after[] = {
      {4, {}, "BOOL -1"},
      {9, {}, "I4 13"},
      {10, {I4(eDisplayModeSplitXY)}, "BOOL -1"},
      {9, {}, "I4 2"},
      {13, {}, "BOOL -1"},
      {14, {I4(1), I4(2), I4(3), I4(4), I4(5)}, "BOOL -1"},
      {8, {I4(202), I4(0)}, "BOOL -1"},
  };
  for (const Step& step : after) EXPECT_EQ(Text(Call(object_, step.dispid, step.args)), step.result) << step.dispid;
  EXPECT_EQ(manager().GetMode(), kViewModeSplitXY);
  EXPECT_EQ(views_[kViewModeSplitXY]->redraws, 1);
  // The last step passed 0 for event 202, so it remains off.
  EXPECT_FALSE(manager().IsImageWindowEventEnabled(202));
  EXPECT_EQ(session_.displayChanges,
            1);  // the automation switch tells the session root

  // Five different values, so that swapped coordinates would show.
  const LONG mouse[5] = {0, 1, 2, 30, 40};
  views_[kViewModeSplitXY]->SetMousePosition(mouse);
  EXPECT_EQ(Text(Call(object_, 6, position)), "BOOL -1");
  EXPECT_EQ((std::vector<LONG>{c, t, z, y, x}), (std::vector<LONG>(mouse, mouse + 5)));
  EXPECT_EQ(Text(Call(object_, 16, position)), "BOOL -1");
  // Member 14 was given 1, 2, 3, 4, 5, but the channel is not kept and reads back as 0. The mouse
  // position from member 6, which is separate, leaves these values untouched.
  EXPECT_EQ((std::vector<LONG>{c, t, z, y, x}), (std::vector<LONG>{0, 2, 3, 4, 5})) << "channel 0 always";
  Call(object_, 65, {I4(0)});
  EXPECT_FALSE(manager().GetToolbarsShown());
}

}  // namespace
