// The FCS document: its title mark (from the main thread and from a
// worker), the save prompt, reuse of its parameters, its automation object,
// its jobs and what its destruction does with them, selection ranges, the
// commands it handles and what it routes to its root.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/document/FcsJob.h"
#include "fcs/display/document/FcsJobList.h"
#include "fcs/display/document/FcsOptions.h"
#include "fcs/display/document/RemainingOperationsDialog.h"
#include "fcs/display/document/tests/GatedJob.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "interfaces/fcsdisplay/IFcsDocument.h"
#include "interfaces/fcsdisplay/IFcsMeasureParameters.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/OleLock.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"
#include "platform/com/DispatchCall.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

// The root as a document sees it, recording what it is asked.
class FakeHost : public IFcsDocumentHost {
 public:
  IFcsOptionQuery* GetOptionQuery() override { return &options; }
  CWnd* GetFrameOwner() override { return nullptr; }
  BOOL IsSaveModifiedBoxOnClose() override { return options.m_saveModifiedBoxOnClose; }
  CFcsJobList* GetHostJobList() override { return &jobs; }
  void MakeCurrentDocument(CFcsDocument* document) override { current = document; }
  BOOL RouteDocumentCommand(FcsRoutedCommand command, CFcsDocument* document, int first, int second) override {
    // Recorded before the answer is given, so a command that is made to fail still shows up in the
    // list.
    routed.emplace_back(command, document, first, second);
    return routeAnswer;
  }
  BOOL IsWriteToMethodAllowed() override { return writeAllowed; }
  BOOL ReuseParameters(CFcsMeasureParameters& parameters) override {
    // Keeps the address alone, which is enough to compare identity. It must not be followed once
    // the document that holds the parameters is gone.
    reused.push_back(&parameters);
    return TRUE;
  }

  CFcsOptions options;
  CFcsJobList jobs;
  std::vector<std::tuple<FcsRoutedCommand, CFcsDocument*, int, int>> routed;
  BOOL routeAnswer = TRUE;
  BOOL writeAllowed = FALSE;
  std::vector<CFcsMeasureParameters*> reused;
  CFcsDocument* current = nullptr;
};

// Gives each test a document attached to a recording root. The document is a bare pointer because
// many tests end with it deleting itself; such a test must set the pointer to null, or TearDown
// would delete it a second time.
class FcsDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_OK means that COM was not yet initialized on this thread. S_FALSE, the answer when it
    // already was, fails here and so reveals an earlier test that did not balance its call.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    document = new CFcsDocument;
    document->SetAutomationRoot(&host);
  }
  void TearDown() override {
    if (document) delete document;
    // Runs after the document is gone, so messages it left in the queue are handled here and not
    // in the next test.
    Drain();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    CoUninitialize();
  }
  static void Drain() { yrel::fcs::testing::DrainMessages(); }
  static std::vector<std::string> BoxTexts() { return yrel::fcs::testing::TakeBoxTexts(); }
  // A data set of one position, kinetics step, repeat and correlation.
  void AddDataSet(const char* methodName) {
    // The 1s make the smallest complete data set, and its index is 0 in a new document. Without a
    // method name the set stays unnamed, which is the case that Reuse refuses.
    ASSERT_TRUE(document->GetData()->AddDataSet(1, 1, 1, 1, 1));
    if (methodName) {
      ASSERT_TRUE(document->GetData()->SetMethodName(0, methodName));
    }
  }
  std::string Title() const { return static_cast<const char*>(document->GetTitle()); }

  FcsTestApp app;
  // Lives as long as the fixture, hence longer than the document, whose destructor can still hand
  // jobs to the root's list.
  FakeHost host;
  CFcsDocument* document = nullptr;
};

// The mark is a space and a star at the very end. It is taken off a title that is set and put back
// according to the modified flag, so setting "R1 *" on a modified document does not give "R1 * *",
// and setting "R2 *" on an unmodified one gives "R2".
TEST_F(FcsDocumentTest, AModifiedDocumentsTitleEndsInOneMark) {
  document->SetTitle("R1");
  EXPECT_EQ(Title(), "R1");
  document->SetModifiedFlag(TRUE);
  EXPECT_EQ(Title(), "R1 *");
  document->SetTitle("R1 *");
  EXPECT_EQ(Title(), "R1 *");
  document->SetModifiedFlag(FALSE);  // saved
  EXPECT_EQ(Title(), "R1");
  document->SetTitle("R2*  ");
  EXPECT_EQ(Title(), "R2*  ") << "only a last star is a mark";
  document->SetTitle("R2 *");
  EXPECT_EQ(Title(), "R2");
}

TEST_F(FcsDocumentTest, AWorkerChangesTheTitleOnlyThroughTheMainThreadsCommand) {
  document->SetTitle("R1");
  ASSERT_TRUE(document->OpenWindow(0, FALSE));
  EXPECT_EQ(host.current, document);
  ASSERT_NE(document->WindowSet().GetCurrentView(), nullptr);
  EXPECT_EQ(document->WindowSet().GetCurrentView()->GetKind(), kFcsViewCorrelation);
  std::thread worker([this] { document->SetModifiedFlag(TRUE); });
  // Joining first makes the checks below certain: the flag was set by the worker, yet the title
  // waits until this thread handles its messages.
  worker.join();
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(Title(), "R1") << "no window work on the worker";
  Drain();  // the views route 1496 to the document
  EXPECT_EQ(Title(), "R1 *");
  document->SetModifiedFlag(FALSE);
  document->OnCloseDocument();  // the last window takes the document
  // The document has deleted itself with its window, so TearDown must find null.
  document = nullptr;
}

TEST_F(FcsDocumentTest, AnUnmodifiedDocumentClosesWithoutAPrompt) {
  EXPECT_TRUE(document->SaveModified());
  document->SetModifiedFlag(TRUE);
  // With the option off even a modified document closes without being asked about, and nothing is
  // routed to the root.
  host.options.m_saveModifiedBoxOnClose = 0;
  EXPECT_TRUE(document->SaveModified());
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(host.routed.empty()) << "nothing is saved";
}

TEST_F(FcsDocumentTest, ThePromptNamesTheDocumentAndItsAnswersDecide) {
  document->SetModifiedFlag(TRUE);
  // The answers are used up in this order, one per call. The fake root does not save anything and
  // the flag stays set, so each of the four calls asks again: Cancel refuses, No agrees, and Yes
  // passes on what the root returns.
  yrel::fcs::testing::ScriptButtons({IDCANCEL, IDNO, IDYES, IDYES});
  EXPECT_FALSE(document->SaveModified());
  EXPECT_TRUE(document->SaveModified());
  EXPECT_TRUE(host.routed.empty());
  EXPECT_TRUE(document->SaveModified()) << "Yes saves through the root";
  ASSERT_EQ(host.routed.size(), 1u);
  EXPECT_EQ(std::get<0>(host.routed[0]), kFcsCommandSave);
  EXPECT_EQ(std::get<1>(host.routed[0]), document);
  // The last scripted Yes now meets a root that fails.
  host.routeAnswer = FALSE;
  EXPECT_FALSE(document->SaveModified()) << "a failed save keeps it open";
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Save \"Untitled\"?");

  // The document is still modified, so its title is really "R7 *"; the prompt has to leave out the
  // mark.
  document->SetTitle("R7");
  document->SetSavePromptKind(TRUE);
  yrel::fcs::testing::ScriptButtons({IDNO});
  EXPECT_TRUE(document->SaveModified());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Save changes in \"R7\"?"}) << "without the mark";
  // Once there is a path, the prompt names it in full instead of the title.
  document->SetPathName("C:\\Data\\cells.fcs");
  document->SetModifiedFlag(TRUE);
  yrel::fcs::testing::ScriptButtons({IDNO});
  EXPECT_TRUE(document->SaveModified());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Save changes in \"C:\\Data\\cells.fcs\"?"});
}

TEST_F(FcsDocumentTest, WithoutARootTheYesOfThePromptIsAnInternalError) {
  document->SetAutomationRoot(nullptr);
  document->SetModifiedFlag(TRUE);
  // The second answer is for the error box that follows the Yes.
  yrel::fcs::testing::ScriptButtons({IDYES, IDOK});
  EXPECT_FALSE(document->SaveModified());
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[1].find("Session root object not available!"), std::string::npos) << texts[1];
  EXPECT_FALSE(document->RouteCommand(kFcsCommandExport, 0, 1));
  EXPECT_FALSE(document->OpenWindow(2, TRUE));
  // BoxTexts empties the record when it is read, so these two boxes belong to the refused command
  // and the refused window, one each.
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(FcsDocumentTest, RoutedCommandsReachTheRootWithTheirIndices) {
  // The -1 has to pass as it is; the document does not check or change the indices.
  EXPECT_TRUE(document->RouteCommand(kFcsCommandFit, 3, -1));
  EXPECT_TRUE(document->RouteCommand(kFcsCommandWriteToMethod, 2, 5));
  ASSERT_EQ(host.routed.size(), 2u);
  EXPECT_EQ(host.routed[1], std::make_tuple(kFcsCommandWriteToMethod, document, 2, 5));
  EXPECT_FALSE(document->IsWriteToMethodAllowed());
  // The document asks the root at the time of the call, so a change there shows at once without
  // telling the document.
  host.writeAllowed = TRUE;
  EXPECT_TRUE(document->IsWriteToMethodAllowed());
}

TEST_F(FcsDocumentTest, OptionQueriesAreAnsweredByTheRootsOptions) {
  host.options.m_move = 1;
  host.options.m_distance = 0.002;
  host.options.m_markerShape = 0;
  // The document is itself an option query, so code that knows just this interface can be given
  // the document and still reads the root's current options.
  IFcsOptionQuery& query = *document;
  EXPECT_TRUE(query.IsMoveDuringMeasure());
  EXPECT_DOUBLE_EQ(query.GetMoveDistance(), 0.002);
  EXPECT_TRUE(query.IsMarkerCircle());
}

TEST_F(FcsDocumentTest, TheContainerIsMadeOnTheFirstDataAccess) {
  EXPECT_EQ(document->GetData()->GetTotalNumberCorrelations(), 0);
  CFcsData* container = document->GetContainer();
  ASSERT_NE(container, nullptr);
  // A second call must return the same container, as the data added through GetData is expected to
  // be found in it.
  EXPECT_EQ(document->GetContainer(), container);
  AddDataSet("Beads");
  EXPECT_EQ(container->GetTotalNumberCorrelations(), 1);
  EXPECT_NE(dynamic_cast<CFcsMeasureParameters*>(container->GetMeasureParameters(0)), nullptr)
      << "data sets hold measure parameters";
}

TEST_F(FcsDocumentTest, ReuseHandsTheFirstDataSetsParametersToTheRoot) {
  AddDataSet("Rhodamine");
  document->Reuse();
  ASSERT_EQ(host.reused.size(), 1u);
  // The root gets the very object held by the data set, not a copy, so changes it made there would
  // change the document's data.
  EXPECT_EQ(host.reused[0], document->GetData()->GetMeasureParameters(0));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FcsDocumentTest, ReuseOfADocumentWithoutMethodNameIsReportedAndGoesNowhere) {
  AddDataSet(nullptr);
  document->Reuse();
  EXPECT_TRUE(host.reused.empty());
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("There is no method parameter infomation."), std::string::npos) << texts[0];
  // The first document has a data set without a name, the second has no data set; both have to end
  // in one box and no call to the root.
  delete document;
  document = new CFcsDocument;  // no data set at all
  document->SetAutomationRoot(&host);
  document->Reuse();
  EXPECT_TRUE(host.reused.empty());
  EXPECT_EQ(BoxTexts().size(), 1u);
}

// Invokes a member of the automation object; the result in `result`.
HRESULT Call(IDispatch* object, DISPID member, std::vector<CComVariant> args, CComVariant& result) {
  // The same variant is used for several calls. Clearing it releases an interface left by the call
  // before, which could otherwise keep parameters and their lock alive.
  result.Clear();
  return yrel::com::DispatchInvoke(object, member, DISPATCH_METHOD, args.data(), static_cast<UINT>(args.size()),
                                   &result);
}

// Follows the automation object past the end of its document. Member 1 returns the parameters of a
// correlation, member 2 closes the document and member 3 reuses its parameters. After the close
// the object still answers with S_OK, but with false or nothing and a box.
TEST_F(FcsDocumentTest, TheAutomationObjectReachesParametersReusesAndClosesOnce) {
  AddDataSet("Rhodamine");
  // Taken before the object is made, to show that it adds exactly one lock on the application and
  // that asking again adds none.
  const long locksBefore = AfxOleGetLockCount();
  IDispatch* automation = document->GetAutomationObject();
  ASSERT_NE(automation, nullptr);
  EXPECT_EQ(AfxOleGetLockCount(), locksBefore + 1);
  IDispatch* again = document->GetAutomationObject();
  EXPECT_EQ(again, automation) << "one object per document";
  again->Release();

  CComVariant result;
  ASSERT_EQ(Call(automation, 1, {CComVariant(0L)}, result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  ASSERT_NE(result.pdispVal, nullptr);
  IFcsMeasureParameters* parameters = nullptr;
  EXPECT_EQ(result.pdispVal->QueryInterface(IID_IFcsMeasureParameters, reinterpret_cast<void**>(&parameters)), S_OK);
  if (parameters) parameters->Release();
  // There is one correlation, so index 5 is out of range. The call still succeeds and returns
  // empty or a null interface; callers must look at the result and not just at the HRESULT.
  ASSERT_EQ(Call(automation, 1, {CComVariant(5L)}, result), S_OK);
  EXPECT_TRUE(result.vt == VT_EMPTY || (result.vt == VT_DISPATCH && !result.pdispVal)) << "no correlation 5";

  ASSERT_EQ(Call(automation, 3, {}, result), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  EXPECT_EQ(host.reused.size(), 1u);

  ASSERT_EQ(Call(automation, 2, {}, result), S_OK);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  document = nullptr;  // closed and gone, with the locks of its parameters
  // Counted again because closing also gave up locks held by the document's data. From here on the
  // remaining difference of one is the automation object's own.
  const long locksAfterClose = AfxOleGetLockCount();
  EXPECT_TRUE(BoxTexts().empty());
  ASSERT_EQ(Call(automation, 2, {}, result), S_OK);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);
  ASSERT_EQ(Call(automation, 1, {CComVariant(0L)}, result), S_OK);
  EXPECT_TRUE(result.vt == VT_EMPTY || (result.vt == VT_DISPATCH && !result.pdispVal));
  const std::vector<std::string> texts = BoxTexts();
  // The second close and the request for parameters each report once.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("No access to image data!"), std::string::npos) << texts[0];
  automation->Release();
  EXPECT_EQ(AfxOleGetLockCount(), locksAfterClose - 1) << "the automation object's lock goes with it";
}

TEST_F(FcsDocumentTest, TheFirstJobsProgressDisplayReachesTheViewsAndLeavesWithTheJob) {
  ASSERT_TRUE(document->OpenWindow(2, FALSE));
  CFcsView* view = document->WindowSet().GetCurrentView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(document->HasJobs());
  EXPECT_EQ(document->GetFirstJob(TRUE), nullptr);
  auto* job = new CGatedJob(TRUE);
  job->SetStatusTextId(IDS_FCS_READING_FILES);
  job->SetProgressDisplay(TRUE);
  job->SetProgressStep(0.25);
  // One step of 0.25 gives the 25 % in the status line. It is set before the job is attached,
  // which shows that the view takes up the present state and does not wait for the next advance.
  job->AdvanceProgress(1u);
  ASSERT_TRUE(document->AttachJob(job));
  EXPECT_TRUE(document->HasJobs());
  EXPECT_EQ(std::string(view->GetStatusLine()), "Reading Files 25 %") << "the job display began at once";
  job->Finish();
  // The job leaves the list as soon as it finishes, but the view keeps its last text until the
  // posted command is handled on this thread.
  EXPECT_EQ(document->GetFirstJob(TRUE), nullptr);
  EXPECT_EQ(std::string(view->GetStatusLine()), "Reading Files 25 %");
  Drain();  // command 1270
  EXPECT_TRUE(view->GetStatusLine().IsEmpty());
  // The test still holds its own reference from creating the job; the document's ended when the
  // job did.
  job->Release();
  document->OnCloseDocument();
  document = nullptr;
}

// The result 1 means that no job is left running, either because there was none or because it
// stopped; 0 means that the job was left alone.
TEST_F(FcsDocumentTest, StoppingTheFirstJobDependsOnWhetherItScans) {
  EXPECT_EQ(document->StopFirstJob(1000), 1) << "no job";
  auto* job = new CGatedJob(TRUE);
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(document->AttachJob(job));
  EXPECT_EQ(document->StopFirstJob(1000), 0) << "a running job that does not scan";
  // The status text is what marks a job as a scan here: nothing else about it changes between the
  // refused stop and the one that works.
  job->SetStatusTextId(IDS_FCS_SCANNING);
  EXPECT_EQ(document->StopFirstJob(10000), 1);
  EXPECT_TRUE(job->IsDone());
  EXPECT_FALSE(job->IsRunning());
  job->Release();
}

TEST_F(FcsDocumentTest, TheStopCommandOfTheViewsAsksTheFirstJobToStop) {
  auto* job = new CGatedJob(TRUE);
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(document->AttachJob(job));
  EXPECT_TRUE(document->OnCmdMsg(kFcsCommandStopJob, CN_COMMAND, nullptr, nullptr));
  // The command asks for the stop and does not promise that the thread has ended, so the test
  // waits before it looks at the result.
  EXPECT_TRUE(job->WaitEnded());
  EXPECT_TRUE(job->IsDone());
  job->Release();
}

// The constructor's argument tells whether a job stops on close. The one that does must have ended
// when the destructor returns, while the other keeps running and moves to the root's list.
TEST_F(FcsDocumentTest, DestructionStopsJobsThatStopOnCloseAndMovesTheOthersToTheRoot) {
  auto* stopping = new CGatedJob(TRUE);
  auto* staying = new CGatedJob(FALSE);
  auto* data = document->GetContainer();
  ASSERT_TRUE(stopping->Resume());
  ASSERT_TRUE(staying->Resume());
  // The job needs its own hold on the container: the document drops its own while the job is still
  // running, and the container is read again after the deletion.
  staying->AttachData(data);
  ASSERT_TRUE(document->AttachJob(stopping));
  ASSERT_TRUE(document->AttachJob(staying));
  IDispatch* automation = document->GetAutomationObject();
  delete document;
  document = nullptr;
  EXPECT_TRUE(stopping->IsDone());
  EXPECT_FALSE(stopping->IsRunning());
  EXPECT_EQ(host.jobs.Count(), 1);
  EXPECT_EQ(host.jobs.First(), staying);
  EXPECT_TRUE(staying->IsRunning());
  EXPECT_EQ(data->GetTotalNumberCorrelations(), 0) << "the job keeps the container";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  CComVariant result;
  // The object outlived its document, so it must have been detached by the destructor; with a
  // stale pointer this call would reach freed memory.
  ASSERT_EQ(Call(automation, 3, {}, result), S_OK);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE) << "the automation object lost its document";
  automation->Release();
  stopping->Release();
  staying->Release();
}

// With no root to take over the job, the destructor has to wait for it. The job's gate starts
// closed and is opened from inside the dialog, so the deletion cannot finish without showing the
// dialog.
TEST_F(FcsDocumentTest, WithoutARootARunningJobIsWaitedForWithTheDialog) {
  document->SetAutomationRoot(nullptr);
  auto* job = new CGatedJob(FALSE, false);
  job->SetStatusTextId(IDS_FCS_SAVING_FILES);
  ASSERT_TRUE(job->Resume());
  ASSERT_TRUE(document->AttachJob(job));
  int dialogs = 0;
  // Called while the document is being deleted, so the locals captured by reference are still
  // alive.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = yrel::fcs::CRemainingOperationsDialog::kProgressBar;
    // Other calls get the default answer; just the dialog counts and opens the gate.
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    ++dialogs;
    EXPECT_EQ(call.caption, "Remaining Operations...");
    // The order matters: the gate is opened, the end of the job awaited, and then the timer
    // message sent, so that the dialog's check finds the job already finished. A timer sent
    // earlier could find it still running.
    job->Open();
    EXPECT_TRUE(job->WaitEnded());
    SendMessageA(call.window, WM_TIMER, 3627, 0);
    return answer;
  });
  delete document;
  document = nullptr;
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(job->IsDone());
  job->Release();
}

TEST_F(FcsDocumentTest, SelectionRangesAreNormalisedAndShownByTheDiagramWindow) {
  // Read as pairs of start and end. The pair 5, 3 is turned round to 3 to 5 and merged with 2.5 to
  // 4 into 2.5 to 5. Empty pairs are dropped, the rest sorted, and the free places filled with 0:
  // 1 to 2, 2.5 to 5, 10 to 12.
  const double pairs[20] = {5, 3, 1, 2, 2.5, 4, 0, 0, 10, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  document->SetSelectionRanges(pairs, 9);
  EXPECT_EQ(document->SelectionRanges()[0], 0.0) << "only ten pairs are taken";
  document->SetSelectionRanges(pairs, 10);
  // The places not given are 0 by the rules of the language, so the loop also checks that nothing
  // is left behind the three ranges.
  const double expected[20] = {1, 2, 2.5, 5, 10, 12};
  for (int i = 0; i < 20; ++i) EXPECT_DOUBLE_EQ(document->SelectionRanges()[i], expected[i]) << i;

  double start = 0, end = 0;
  EXPECT_FALSE(document->GetSelectedRange(start, end)) << "no diagram window";
  // Must do nothing and not fail while no diagram window is open.
  document->ShowSelectionRanges(TRUE);  // nothing to show them in
  ASSERT_TRUE(document->OpenWindow(8, FALSE));
  CFcsView* diagram = document->WindowSet().GetDiagramWindow();
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetKind(), kFcsViewDiagrams);
  document->ShowSelectionRanges(TRUE);
  EXPECT_TRUE(diagram->IsShowingSelectionRanges());
  // Index 3 is the end of the second range, the merged one, so the view has received the
  // normalised ranges and not the pairs as given.
  EXPECT_DOUBLE_EQ(diagram->SelectionRanges()[3], 5.0);
  diagram->SetMarkedRange(0.5, 0.75);
  ASSERT_TRUE(document->GetSelectedRange(start, end));
  EXPECT_DOUBLE_EQ(start, 0.5);
  EXPECT_DOUBLE_EQ(end, 0.75);
  document->ClearSelectionRanges();
  EXPECT_EQ(document->SelectionRanges()[2], 0.0);
  document->OnCloseDocument();
  document = nullptr;
}

TEST_F(FcsDocumentTest, TheCloseCommandClosesTheWindowAndWithItTheDocument) {
  ASSERT_TRUE(document->OpenWindow(0, TRUE));
  // Held past the close, as it is the one way left to find out that the document is gone without
  // touching the deleted object.
  IDispatch* automation = document->GetAutomationObject();
  HWND frame = document->WindowSet().GetFrames().front()->GetSafeHwnd();
  EXPECT_TRUE(document->OnCmdMsg(kFcsCommandCloseWindow, CN_COMMAND, nullptr, nullptr));
  // The frame has to survive the command itself, which may come from one of its own views; it is
  // destroyed when the message is handled in Drain.
  EXPECT_TRUE(IsWindow(frame)) << "posted";
  Drain();
  EXPECT_FALSE(IsWindow(frame));
  document = nullptr;  // went with its last window
  CComVariant result;
  ASSERT_EQ(Call(automation, 3, {}, result), S_OK);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);
  automation->Release();
}

// Opens the kinds 2 to 10 twice. The first round makes a view for each in the same frame, and the
// second must bring back those views instead of making new ones.
TEST_F(FcsDocumentTest, ViewsOfEveryKindOpenAndAnUnknownKindIsReported) {
  std::vector<CFcsView*> views;
  for (int kind = 2; kind <= 10; ++kind) {
    ASSERT_TRUE(document->OpenWindow(kind, FALSE)) << kind;
    CFcsView* view = document->WindowSet().GetCurrentView();
    ASSERT_NE(view, nullptr) << kind;
    EXPECT_EQ(view->GetKind(), kind);
    EXPECT_TRUE(IsWindowVisible(view->GetSafeHwnd())) << kind;
    views.push_back(view);
  }
  EXPECT_EQ(document->WindowSet().GetFrames().size(), 1u) << "one frame per document";
  for (int kind = 2; kind <= 10; ++kind) {
    ASSERT_TRUE(document->OpenWindow(kind, FALSE));
    // The list starts with kind 2, so kind 2 is at index 0 and kind 10 at index 8.
    EXPECT_EQ(document->WindowSet().GetCurrentView(), views[kind - 2]) << "each mode's view is made once";
    // Together with the check of the first round this shows that switching to a kind hides the
    // other eight views.
    for (int other = 2; other <= 10; ++other)
      if (other != kind) EXPECT_FALSE(IsWindowVisible(views[other - 2]->GetSafeHwnd())) << kind << " " << other;
  }
  // 11 is the first number past the known kinds.
  EXPECT_FALSE(document->OpenWindow(11, FALSE));
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Invalid parameter for create image window!"), std::string::npos) << texts[0];
  // Here the document does not delete itself, so the pointer is kept: the next line still reads it
  // and TearDown deletes it.
  document->OnCloseDocument();  // a failed open leaves the document to its owner
  EXPECT_TRUE(document->WindowSet().GetFrames().empty());
}

}  // namespace
