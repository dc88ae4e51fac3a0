// The views and dialogs of the FCS documents: every dialog script of the
// server, the view manager's frames and printing, the views' status line,
// the text extent of several lines, and the save and export dialogs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/ui/ExportFcsDialog.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsTextExtent.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsView.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/SaveFcsDialog.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/base/FileObject.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/TimerClock.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A document whose windows the view manager makes; the test deletes it.
class PlainDocument : public CDocument, public IFcsFrameDocument {
 public:
  // The fixture holds the document by value, so the framework must not delete it when its last
  // frame closes. With auto-delete left on, closing the frame would run delete on a member object.
  PlainDocument() { m_bAutoDelete = FALSE; }
  // Answers FALSE while no manager is set. The pointer is only filled in after the manager has
  // been attached, so the frame calls must cope with null until then.
  BOOL AttachFrame(CFrameWnd* frame, int mode) override { return manager && manager->AttachFrame(frame, mode); }
  CWnd* GetCurrentView() override { return manager ? manager->GetCurrentView() : nullptr; }
  void ReleaseJobs() override {}
  void DetachFrame(CFrameWnd* frame) override {
    if (manager) manager->DetachFrame(frame);
  }
  void MakeCurrentDocument() override {}
  // Borrowed, not owned. The test sets it after Attach, which gives the link in both directions:
  // the manager knows the document and the document passes frame calls back.
  CFcsViewManager* manager = nullptr;
};

// Fixture with one data object, one document and one view manager linked to each other. Tests that
// need a document with a job make a second manager of their own and use only the data from here.
class FcsUi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Throws away calls recorded earlier, so that the box counts in a test start from zero.
    yrel::platform::TakeUiCalls();
    app.SetRegistryKey("Yrel");
    // The profile name carries the test's name, for example
    // CorvistoUi-TheSaveDialogNeedsMeasurements. Values one test writes, such as the stored
    // directories, are therefore not read by another.
    profile = std::string("CorvistoUi-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The application borrows the string's buffer, so profile must not be changed or destroyed
    // while the pointer is set. Members are destroyed in reverse order, profile before app, which
    // is why TearDown puts the pointer back to null.
    app.m_pszProfileName = profile.c_str();
    windows.Attach(&document, &data);
    document.manager = &windows;
    document.SetTitle("R1");
  }
  void TearDown() override {
    // The windows go first, while the document and the data they show still exist. Only then are
    // the messages drained, so that those caused by closing are handled inside this test.
    windows.DestroyWindows();
    Drain();
    // Some responders capture locals of the test body by reference, so the script must not last
    // into the next test.
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    // The data object was made with new and is held through a reference, so no destructor of the
    // fixture frees it. Its release follows the closing of the windows, which read from it.
    data.Release();
    app.m_pszProfileName = nullptr;
  }
  static void Drain() { yrel::fcs::testing::DrainMessages(); }
  static std::vector<std::string> BoxTexts() { return yrel::fcs::testing::TakeBoxTexts(); }
  static std::string Posix(const char* windows) {
    std::string posix;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void. A path that cannot be converted is reported, and the string is returned as it is.
    EXPECT_TRUE(yrel::platform::ToPosixPath(windows, posix));
    return posix;
  }

  // Declared first so that it is constructed before the data, the document and the manager, and
  // destroyed after them.
  CDarvoApp app;
  std::string profile;
  CFcsData& data = *new CFcsData(&CFcsMeasureParameters::CreateForRun);
  PlainDocument document;
  CFcsViewManager windows;
};

TEST_F(FcsUi, EveryDialogScriptOfTheServerReads) {
  CFcsModuleResources resources;
  // Only the lookup is checked, no dialog is created. An id without a script is printed with the
  // failure, and the loop goes on to the remaining ids.
  for (UINT id : {IDD_FCS_CHOOSE_DIRECTORY, IDD_FCS_REMAINING_OPERATIONS, IDD_FCS_SAVE, IDD_FCS_EXPORT,
                  IDD_FCS_RAW_DATA_OPTIONS, IDD_FCS_SETTINGS, IDD_FCS_PAGE_OPEN_SAVE, IDD_FCS_PAGE_RAW_DATA,
                  IDD_FCS_PAGE_MEASURE, IDD_FCS_PAGE_KQV, IDD_FCS_MESSAGE_BOX, IDD_FCS_INFO_MESSAGE, IDD_FCS_HARDWARE_SETTINGS, IDD_FCS_PAGE_COLLIMATOR,
                  IDD_FCS_XYZ_SCAN_SETUP, IDD_FCS_Z_SCAN, IDD_FCS_Z_SCAN_MAP, IDD_FCS_PINHOLE_ADJUST, IDD_FCS_SAVE_METHOD,
                  IDD_FCS_COUNT_RATE_DISPLAY})
    EXPECT_NE(yrel::platform::FindDialogResource(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)), nullptr) << id;
}

TEST_F(FcsUi, TheDocumentsOneFrameShowsOneViewPerModeMadeOnce) {
  ASSERT_TRUE(windows.CreateDisplayFrame(kFcsViewFit, CFcsViewManager::kHostFrame));
  ASSERT_EQ(windows.GetFrames().size(), 1u);
  CFrameWnd* frame = windows.GetFrames()[0];
  EXPECT_EQ(windows.GetCurrentMode(), kFcsViewFit);
  CFcsView* fit = windows.GetCurrentView();
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->GetKind(), kFcsViewFit);
  EXPECT_EQ(fit->GetDocument(), &document);
  EXPECT_EQ(frame->GetActiveView(), fit);
  EXPECT_EQ(windows.GetDiagramWindow(), fit) << "no diagrams view: the current one";
  char title[64] = {};
  GetWindowTextA(frame->GetSafeHwnd(), title, sizeof title);
  EXPECT_STREQ(title, "R1") << "the document's title alone";
  // The new title must reach the caption of the open frame with no further call. It is set back to
  // R1 afterwards.
  document.SetTitle("R2");
  GetWindowTextA(frame->GetSafeHwnd(), title, sizeof title);
  EXPECT_STREQ(title, "R2");
  document.SetTitle("R1");
  EXPECT_EQ(windows.GetView(kFcsViewPreview), nullptr);

  // The correlation mode makes the notes and preview views, out of sight.
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewCorrelation, TRUE, FALSE));
  CFcsView* correlation = windows.GetCurrentView();
  ASSERT_NE(correlation, nullptr);
  EXPECT_TRUE(IsWindowVisible(correlation->GetSafeHwnd()));
  EXPECT_FALSE(IsWindowVisible(fit->GetSafeHwnd()));
  // MFC's frame layout finds the view that fills the client area by the id AFX_IDW_PANE_FIRST. A
  // switch must therefore hand the id to the new view and take it from the old one, or two
  // children would claim the same place.
  EXPECT_EQ(GetDlgCtrlID(correlation->GetSafeHwnd()), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(GetDlgCtrlID(fit->GetSafeHwnd()), 0);
  for (int mode : {kFcsViewDocumentation, kFcsViewPreview}) {
    ASSERT_NE(windows.GetView(mode), nullptr) << mode;
    EXPECT_FALSE(IsWindowVisible(windows.GetView(mode)->GetSafeHwnd())) << mode;
    EXPECT_EQ(windows.GetView(mode)->GetKind(), mode);
  }
  RECT shown{}, before{};
  // Measured while the correlation view is in place. The fit view must have the same width and
  // height after the switch back, which shows that it took over the area and not the size it had
  // when it was hidden.
  GetWindowRect(correlation->GetSafeHwnd(), &before);
  EXPECT_TRUE(windows.SwitchDisplayMode(kFcsViewCorrelation, TRUE, FALSE)) << "already there";
  EXPECT_EQ(windows.GetCurrentView(), correlation);

  // Back to a mode shown before: the same view, in the place of the last.
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewFit, TRUE, FALSE));
  EXPECT_EQ(windows.GetCurrentView(), fit);
  GetWindowRect(fit->GetSafeHwnd(), &shown);
  EXPECT_EQ(shown.right - shown.left, before.right - before.left);
  EXPECT_EQ(shown.bottom - shown.top, before.bottom - before.top);
  // The modes 1 and 11 are refused and leave the fit mode current. Neither raises a box: the two
  // texts taken below both belong to the failed frame creations.
  EXPECT_FALSE(windows.SwitchDisplayMode(1, TRUE, FALSE));
  EXPECT_FALSE(windows.SwitchDisplayMode(11, TRUE, FALSE));
  EXPECT_EQ(windows.GetCurrentMode(), kFcsViewFit);

  EXPECT_FALSE(windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kMdiChild))
      << "an MDI child needs its frame";
  EXPECT_FALSE(windows.CreateDisplayFrame(1, CFcsViewManager::kHostFrame));
  // Collects every box since SetUp. The texts come in the order of the calls, so the first belongs
  // to the MDI child without its frame and the second to the invalid mode 1.
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("Can not create the new view window."), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("Invalid parameter for create image window!"), std::string::npos) << texts[1];
  // From here on the pointers frame, fit and correlation are dead, because the views were
  // destroyed with the frame. Only the manager may still be asked.
  windows.DestroyWindows();
  EXPECT_TRUE(windows.GetFrames().empty());
  EXPECT_EQ(windows.GetCurrentView(), nullptr);
  EXPECT_EQ(windows.GetView(kFcsViewCorrelation), nullptr) << "the views went with the frame";
}

TEST_F(FcsUi, APreviewNeedsAViewShownBeforeIt) {
  // Made with new and never deleted here: an MFC frame deletes itself once its window has been
  // destroyed. The DestroyWindow at the end is what frees it, since the failed attach leaves the
  // frame with the test.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "R1", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
  EXPECT_FALSE(windows.AttachFrame(frame, kFcsViewPreview));
  EXPECT_EQ(windows.GetView(kFcsViewPreview), nullptr);
  EXPECT_EQ(windows.GetCurrentMode(), kFcsViewNone);
  EXPECT_TRUE(windows.GetFrames().empty()) << "a failed attach forgets the frame";
  frame->DestroyWindow();
}

TEST_F(FcsUi, TheCorrelationViewShowsItsDiagramsAsTheCorrelationBarHoldsThem) {
  BOOL shown[4] = {};
  EXPECT_EQ(windows.SetCorrelationDiagrams(TRUE, TRUE, TRUE, TRUE), 0) << "no correlation view yet";
  EXPECT_EQ(windows.GetCorrelationDiagrams(&shown[0], &shown[1], &shown[2], &shown[3]), 0);
  ASSERT_TRUE(windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFcsView* view = windows.GetCurrentView();
  // Diagram 0 starts shown and diagram 2 hidden. The switches set next turn both round, so a call
  // without effect would fail the checks in both directions.
  EXPECT_TRUE(view->IsDiagramShown(0));
  EXPECT_FALSE(view->IsDiagramShown(2));
  EXPECT_EQ(windows.SetCorrelationDiagrams(FALSE, TRUE, TRUE, FALSE), 1);
  EXPECT_FALSE(view->IsDiagramShown(0));
  EXPECT_TRUE(view->IsDiagramShown(2));
  // The four switches have the indices 0 to 3. Index 4 lies beyond them and answers FALSE.
  EXPECT_FALSE(view->IsDiagramShown(4));
  EXPECT_TRUE(windows.GetCorrelationBar()->IsDiagramShown(2)) << "the bar holds the switches";
  ASSERT_EQ(windows.GetCorrelationDiagrams(&shown[0], &shown[1], &shown[2], &shown[3]), 1);
  EXPECT_EQ(std::vector<BOOL>(shown, shown + 4), (std::vector<BOOL>{FALSE, TRUE, TRUE, FALSE}));
  EXPECT_EQ(windows.GetCorrelationDiagrams(nullptr, &shown[1], &shown[2], &shown[3]), 0) << "a missing switch";
  // PlainDocument does not implement IFcsJobSource, so the tick finds no job to ask and the status
  // line stays empty.
  view->OnJobTimer();
  EXPECT_TRUE(view->GetStatusLine().IsEmpty()) << "a document without jobs";
}

// A job as the views see it, and a document that hands it out.
class ShownJob : public IFcsJobStatus {
 public:
  int GetStatusTextId() const override { return IDS_FCS_SAVING_FILES; }
  double GetProgress() const override { return progress; }
  BOOL GetFreeStatusText(CSafeString& text) const override { return text.Assign(free.c_str()); }
  BOOL IsDone() const override { return FALSE; }
  BOOL IsViewPolling() const override { return TRUE; }
  double progress = 0;
  std::string free;
};

class DocumentWithJob : public PlainDocument, public IFcsJobSource {
 public:
  IFcsJobStatus* AcquireFirstJobStatus() override {
    // Counted even when job is null and nothing is handed out. The test compares the two counters
    // before it takes the job away.
    ++acquired;
    return job;
  }
  void ReleaseJobStatus(IFcsJobStatus*) override { ++released; }
  IFcsJobStatus* job = nullptr;
  int acquired = 0, released = 0;
};

TEST_F(FcsUi, TheViewTimerShowsTheFirstJobsTextsAndProgress) {
  DocumentWithJob withJob;
  ShownJob job;
  withJob.job = &job;
  // Declared after the document and the job, so it is destroyed before them. The fixture's own
  // manager stays attached to its own document and opens no window here.
  CFcsViewManager jobWindows;
  jobWindows.Attach(&withJob, &data);
  withJob.manager = &jobWindows;
  ASSERT_TRUE(jobWindows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFcsView* view = jobWindows.GetCurrentView();
  ASSERT_NE(view, nullptr);
  // The line is the status text, the free text and the percentage, parted by single spaces.
  // Progress 0.5 with "12 s left" gives "Saving Files 12 s left 50 %", and an empty free text adds
  // no second space.
  struct Case {
    double progress;
    const char* free;
    const char* shown;
  } cases[] = {{0.0, "", "Saving Files 0 %"}, {0.5, "12 s left", "Saving Files 12 s left 50 %"}, {1.0, "", "Saving Files 100 %"}};
  // Opening the window has already looked at the job, so the counters are not zero here. Only the
  // differences from these values belong to the ticks.
  const int acquiredBefore = withJob.acquired, releasedBefore = withJob.released;
  for (const Case& c : cases) {
    job.progress = c.progress;
    job.free = c.free;
    // The timer message is sent straight to the window, so its handler has finished when the line
    // is read. No clock and no message loop are needed.
    SendMessageA(view->GetSafeHwnd(), WM_TIMER, kFcsViewTimer, 0);
    EXPECT_EQ(std::string(view->GetStatusLine()), c.shown);
  }
  // A look a tick, and one more by the mode buttons when the job is first seen running.
  EXPECT_GE(withJob.acquired - acquiredBefore, 3);
  EXPECT_EQ(withJob.released - releasedBefore, withJob.acquired - acquiredBefore) << "every look gives the job back";
  withJob.job = nullptr;
  SendMessageA(view->GetSafeHwnd(), WM_TIMER, kFcsViewTimer, 0);
  EXPECT_TRUE(view->GetStatusLine().IsEmpty()) << "no job, no line";
  // TearDown closes only the windows of the fixture's manager, so this one closes its own.
  jobWindows.DestroyWindows();
}

// The job shows in the status line as soon as the window is up, and then
// at every tenth of a second.
TEST_F(FcsUi, TheViewShowsTheJobAtItsInitialUpdateAndThenEveryTenthOfASecond) {
  // The destructor brings back the real clock even when an ASSERT leaves the test early. As the
  // first local it is destroyed last, after the second manager and its windows.
  struct ManualClock {
    ManualClock() { yrel::platform::win::UseManualClock(50000); }
    ~ManualClock() { yrel::platform::win::UseRealClock(); }
  } clock;
  DocumentWithJob withJob;
  ShownJob job;
  job.progress = 0.25;
  job.free = "3 s left";
  withJob.job = &job;
  CFcsViewManager jobWindows;
  jobWindows.Attach(&withJob, &data);
  withJob.manager = &jobWindows;
  ASSERT_TRUE(jobWindows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame));
  CFcsView* view = jobWindows.GetCurrentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view->GetStatusLine()), "Saving Files 3 s left 25 %") << "before any tick";
  // After 100 ms the first tick shows 50 %. Another 99 ms bring no tick, so the line keeps 50 %
  // although the job already stands at 0.75. One more millisecond makes 200 ms in all, and the
  // second tick shows 75 %.
  struct Step {
    int advanceMs;
    double progress;
    const char* shown;
  } steps[] = {{100, 0.5, "Saving Files 50 %"}, {99, 0.75, "Saving Files 50 %"}, {1, 0.75, "Saving Files 75 %"}};
  job.free.clear();
  for (const Step& step : steps) {
    job.progress = step.progress;
    yrel::platform::win::AdvanceManualClock(step.advanceMs);
    // Timer messages reach a window through its message queue, so advancing the clock must be
    // followed by a drain before the line is read.
    yrel::fcs::testing::DrainMessages();
    EXPECT_EQ(std::string(view->GetStatusLine()), step.shown) << step.advanceMs;
  }
  withJob.job = nullptr;
  jobWindows.DestroyWindows();
}

TEST_F(FcsUi, ThePrintRunNeedsThePreviewsReport) {
  // With data present and the folder made, the missing preview is the one thing that stands in the
  // way of the print run.
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  ASSERT_TRUE(CreateFolderPath("C:\\Prints\\", TRUE));
  ASSERT_EQ(windows.GetView(kFcsViewPreview), nullptr);
  EXPECT_FALSE(windows.BeginPrint("C:\\Prints\\R1.pdf")) << "no preview";
  EXPECT_FALSE(windows.IsPrinting());
  EXPECT_FALSE(windows.PrintElement(0, 0, 1)) << "no print run";
  EXPECT_FALSE(windows.EndPrint());
  EXPECT_FALSE(std::filesystem::exists(Posix("C:\\Prints\\R1.pdf")));
}

TEST_F(FcsUi, TheExtentOfSeveralLinesIsTheWidestLineAndAllTheirHeights) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  SIZE wide{}, narrow{};
  // The expected sizes come from measuring the single lines in the same device context, so the
  // test holds for whichever font is selected there.
  GetTextExtentPoint32A(dc, "abcdef", 6, &wide);
  GetTextExtentPoint32A(dc, "ab", 2, &narrow);
  // The carriage return must not add to the width: the result is exactly that of "abcdef". The
  // next text has bare line feeds, which part lines just as well.
  SIZE both = GetTextExtentMultiLine(dc, "ab\r\nabcdef");
  EXPECT_EQ(both.cx, wide.cx);
  EXPECT_EQ(both.cy, wide.cy + narrow.cy);
  SIZE withEmpty = GetTextExtentMultiLine(dc, "ab\n\nab");
  EXPECT_EQ(withEmpty.cx, narrow.cx);
  EXPECT_EQ(withEmpty.cy, 3 * narrow.cy) << "an empty line is one line high";
  EXPECT_EQ(GetTextExtentMultiLine(dc, nullptr).cx, 0);
  DeleteDC(dc);
}

TEST_F(FcsUi, TheSaveDialogWritesTaskAndCommentAndKeepsItsDirectories) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  // Only the second of the two measurements gets a task. Finding it in the dialog shows that the
  // last measurement is asked and not the first.
  ASSERT_TRUE(data.SetMeasureTask(1, "Run 4"));
  ASSERT_TRUE(CreateFolderPath("C:\\Saved\\", TRUE));
  // An earlier directory is stored so that the shift can be seen: after OK the new one stands in
  // Directory1 and this one has moved to Directory2.
  WriteProfileStringValue("FcsAutoSave", "Directory1", "C:\\Older");
  std::string preview, shownTask;
  int passes = 0;
  // Runs while the dialog is open and plays the user. Calls of another kind are answered with IDOK
  // before the counter, so passes counts dialogs only.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    ++passes;
    char text[MAX_PATH] = {};
    GetDlgItemTextA(call.window, 1888, text, sizeof text);
    shownTask = text;
    SetDlgItemTextA(call.window, 1652, "C:\\Saved");
    SetDlgItemTextA(call.window, 1890, "beads in water");
    // Reports a change of field 1888, after which the path in 1894 is read. Directory C:\Saved and
    // task Run 4 give C:\Saved\Run 4.fcs.
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(1888, EN_CHANGE), 0);
    GetDlgItemTextA(call.window, 1894, text, sizeof text);
    preview = text;
    CheckRadioButton(call.window, 1674, 1686, 1674);  // text form
    return answer;
  });
  CSafeString working;
  working.Assign("C:\\Work");
  CSaveFcsDialog dialog(nullptr, &data, working);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shownTask, "Run 4") << "the last measurement's task";
  EXPECT_EQ(preview, "C:\\Saved\\Run 4.fcs");
  EXPECT_TRUE(dialog.IsTextFormat());
  CSafeString comment;
  // Read from measurement 0, while the task came from measurement 1: the comment was written
  // beyond the last one.
  ASSERT_TRUE(data.GetMeasureSampleComment(0, comment));
  EXPECT_STREQ(comment, "beads in water") << "every measurement";
  CSafeString latest, older;
  GetProfileStringValue(latest, "FcsAutoSave", "Directory1", "");
  GetProfileStringValue(older, "FcsAutoSave", "Directory2", "");
  CSafeString absolute;
  absolute.Assign("C:\\Saved");
  // The expected value goes through the same function that gives a path its absolute form, so the
  // test does not fix the details of that form.
  ASSERT_TRUE(MakeAbsolutePath(absolute));
  EXPECT_STREQ(latest, absolute);
  EXPECT_STREQ(older, "C:\\Older");
  EXPECT_EQ(GetProfileLong("SaveFcs", "ANSI", 0, 0, 1), 1);
  EXPECT_EQ(passes, 1);
}

TEST_F(FcsUi, AnExistingFileIsOnlyOverwrittenWhenTheUserSaysYes) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  ASSERT_TRUE(data.SetMeasureTask(0, "Old"));
  ASSERT_TRUE(CreateFolderPath("C:\\Saved\\", TRUE));
  { std::ofstream(Posix("C:\\Saved\\Old.fcs")) << "x"; }
  std::vector<std::string> questions;
  int passes = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Box) {
      questions.push_back(call.text);
      // The question has already been added, so a size of 1 means the first one. It gets No and
      // every later one Yes.
      answer.result = questions.size() == 1 ? IDNO : IDYES;
      return answer;
    }
    ++passes;
    SetDlgItemTextA(call.window, 1652, "C:\\Saved");
    answer.result = IDOK;
    return answer;
  });
  CSafeString working;
  CSaveFcsDialog dialog(nullptr, &data, working);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // Dialog, question, No, dialog again, question, Yes: two passes and two questions. Had No closed
  // the dialog, there would be one of each.
  EXPECT_EQ(passes, 2) << "No kept the dialog open";
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("Old.fcs"), std::string::npos) << questions[0];
}

TEST_F(FcsUi, TheSaveDialogNeedsMeasurements) {
  CSafeString working;
  CSaveFcsDialog dialog(nullptr, &data, working);
  // The script would confirm whatever is shown, so IDCANCEL comes from the dialog itself and not
  // from the answer. One box tells the user.
  yrel::platform::AnswerEveryCall(IDOK);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(FcsUi, TheExportDialogReturnsThePathAndKeepsTheRowChoice) {
  WriteProfileLong("ExportFcs", "Selected", 1);
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = call.kind == yrel::platform::UiKind::SaveFile ? IDOK : IDCANCEL;
    answer.text = "C:\\Export\\table.txt";
    return answer;
  });
  CSafeString name;
  name.Assign("R1");
  // Both start at -1, a value the test does not expect back, so the checks show that the call has
  // written them.
  int selected = -1, current = -1;
  // The name goes both ways: R1 goes in, and the path chosen in the file dialog comes back in the
  // same string.
  ASSERT_TRUE(RunExportDialog(name, selected, current));
  EXPECT_STREQ(name, "C:\\Export\\table.txt");
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(current, 0);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, "Export");
  // It writes JCAMP-DX text: offered as that, never as an FCS data file.
  EXPECT_NE(calls[0].text.find("JCAMP-DX Files (*.jdx)"), std::string::npos) << calls[0].text;
  EXPECT_EQ(calls[0].text.find("*.fcs"), std::string::npos) << calls[0].text;
  yrel::platform::AnswerEveryCall(0);
  EXPECT_FALSE(RunExportDialog(name, selected, current)) << "cancelled";
  // Cancelling leaves the stored row choice as it was.
  EXPECT_EQ(GetProfileLong("ExportFcs", "Selected", 0, 0, 1), 1);
}

}  // namespace
