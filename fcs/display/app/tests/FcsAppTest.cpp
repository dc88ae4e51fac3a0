// The application services of the display server: the message box with
// "Yes to All" (from the main thread and from a worker), the documentation
// text, the document window table, range picking and the "Raw Data"
// options dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/app/FcsAppMessageBox.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/app/FcsDocumentWindowTable.h"
#include "fcs/display/app/FcsRangeTarget.h"
#include "fcs/display/app/RangePickDialog.h"
#include "fcs/display/app/RawDataOptionsDialog.h"
#include "fcs/display/app/RichTextDocument.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

// A view that draws nothing.
class CBlankView : public CView {
  // The frame creates its view from the runtime class alone, which takes this macro together with
  // IMPLEMENT_DYNCREATE below.
  DECLARE_DYNCREATE(CBlankView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBlankView, CView)

namespace {

// A document that takes ranges as the FCS document does.
class RangeDocument : public CDocument, public IFcsRangeTarget {
 public:
  // A document that deletes itself would go with its last frame, and TearDown would then delete it
  // a second time.
  RangeDocument() { m_bAutoDelete = FALSE; }  // the test deletes it
  BOOL AcceptsRanges() const override { return accepts; }
  void SetSelectionRanges(const double* pairs, int count) override {
    // count is a number of pairs, so this becomes 10 although twenty values are copied.
    shownCount = count;
    for (int i = 0; i < 20; ++i) shown[i] = pairs[i];
  }
  void ShowSelectionRanges(BOOL enable) override { showing = enable; }
  BOOL GetSelectedRange(double& start, double& end) override {
    // Both outputs are written even when hasMarked is FALSE, so a caller has to go by the return
    // value.
    start = marked[0];
    end = marked[1];
    return hasMarked;
  }
  // A test clears accepts to play a document that refuses ranges.
  BOOL accepts = TRUE, showing = FALSE, hasMarked = TRUE;
  double shown[20] = {}, marked[2] = {1.5, 2.5};
  int shownCount = 0;
};

// A document of another kind.
class PlainDocument : public CDocument {
 public:
  PlainDocument() { m_bAutoDelete = FALSE; }  // the test deletes it
};

// Gives each test its own application object, profile and template, and owns the documents and
// frames that OpenDocument makes. The UI calls are recorded outside the fixture, so they are
// emptied before and after each test.
class FcsApp : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    app.SetRegistryKey("Yrel");
    // Naming the profile after the test keeps the values one test writes out of the next one's
    // way. The application gets only a pointer to the text, so the string has to be a member and
    // not a local.
    profile = std::string("CorvistoApp-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    app.m_pszProfileName = profile.c_str();
  }
  void TearDown() override {
    for (CFrameWnd* frame : frames)
      if (IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    // Messages still pending from the destroyed frames are handled while the documents exist; only
    // then are these deleted.
    Drain();
    for (RangeDocument* document : documents) delete document;
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    // profile is declared after app and therefore destroyed before it, so app would be left
    // pointing at freed text without this.
    app.m_pszProfileName = nullptr;
  }
  static void Drain() { yrel::fcs::testing::DrainMessages(); }
  // A document of the template shown in a frame with a blank view.
  RangeDocument* OpenDocument() {
    auto* document = new RangeDocument;
    documents.push_back(document);
    // No file is opened here, so the document is added by hand. The window table finds documents
    // through the template.
    documentTemplate.AddDocument(document);
    CCreateContext context;
    // The context tells the frame which view to create and which document to attach to it.
    context.m_pNewViewClass = RUNTIME_CLASS(CBlankView);
    context.m_pCurrentDoc = document;
    auto* frame = new CFrameWnd;
    EXPECT_TRUE(frame->Create(nullptr, "Range", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, nullptr, 0, &context));
    frames.push_back(frame);
    return document;
  }
  // The view fills the frame's first pane, which is the window a real click would hit. The index
  // follows the order of the OpenDocument calls.
  HWND ViewOf(int index) { return frames[static_cast<size_t>(index)]->GetDlgItem(AFX_IDW_PANE_FIRST)->GetSafeHwnd(); }

  CDarvoApp app;
  std::string profile;
  CMultiDocTemplate documentTemplate{5007, RUNTIME_CLASS(CDocument), nullptr, nullptr};
  std::vector<RangeDocument*> documents;
  std::vector<CFrameWnd*> frames;
};

TEST_F(FcsApp, TheYesToAllBoxAnswersWithItsThreeButtons) {
  // Each button is scripted as the answer once, so an answer that was mapped to another button on
  // its way back would show up.
  for (int button : {IDYES, kAnswerYesToAll, IDNO}) {
    yrel::fcs::testing::FcsMessageRecorder recorder({button});
    EXPECT_EQ(ShowAppMessageBox("Overwrite cells.fcs?", kBoxYesYesToAllNo), button);
    const auto shown = recorder.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].dialog);
    EXPECT_EQ(shown[0].buttons, (std::vector<int>{IDYES, kAnswerYesToAll, IDNO}));
    EXPECT_EQ(shown[0].text, "Overwrite cells.fcs?");
  }
  // Nothing is scripted for this recorder; the box has a single button, and its answer has to be
  // IDOK.
  yrel::fcs::testing::FcsMessageRecorder recorder;
  EXPECT_EQ(ShowAppMessageBox("Done.", MB_OK), IDOK);
  const auto shown = recorder.Take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].dialog) << "every box of the library is its message dialog";
  EXPECT_EQ(shown[0].buttons, std::vector<int>{IDOK});
  EXPECT_EQ(shown[0].text, "Done.");
}

TEST_F(FcsApp, AWorkersYesToAllBoxIsShownByTheMainThread) {
  // Called on the main thread before the worker exists, so the box is ready when the worker asks
  // for it.
  PrepareAppMessageBox();
  yrel::fcs::testing::FcsMessageRecorder recorder({kAnswerYesToAll});
  // Joining the worker at once would hang: it waits for an answer that the main thread can give
  // only by handling messages. The event lets the main thread wait in steps of 10 ms and run its
  // messages in between, and join only when the answer is there.
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> answer{0};
  std::thread worker([&] {
    answer = ShowAppMessageBox("Save every result?", kBoxYesYesToAllNo);
    SetEvent(done);
  });
  while (WaitForSingleObject(done, 10) != WAIT_OBJECT_0) Drain();  // the main thread's message loop
  worker.join();
  CloseHandle(done);
  EXPECT_EQ(answer, kAnswerYesToAll);
  const auto shown = recorder.Take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Save every result?");
  // The call was made on the worker, so this shows that the box itself moved to the main thread.
  EXPECT_TRUE(shown[0].fromMainThread);
}

TEST_F(FcsApp, TheDocumentationTextIsPlainAndRemembersItsChange) {
  CRichTextDocument text;
  EXPECT_FALSE(text.IsModified());
  ASSERT_TRUE(text.SetText("Sample: beads"));
  ASSERT_TRUE(text.AppendText(", 100 nm"));
  EXPECT_STREQ(text.GetText(), "Sample: beads, 100 nm");
  EXPECT_TRUE(text.IsModified());
  // The flag stays set through further changes until its owner clears it here.
  text.SetModified(FALSE);
  EXPECT_FALSE(text.IsModified());
}

TEST_F(FcsApp, TheWindowTableLeadsFromAWindowOrItsChildToItsDocument) {
  // Two documents are open, so a lookup that gave the same entry for every window would fail one
  // of the checks below.
  RangeDocument* first = OpenDocument();
  RangeDocument* second = OpenDocument();
  CFcsDocumentWindowTable table;
  ASSERT_TRUE(table.Rebuild(&documentTemplate));
  EXPECT_EQ(table.GetCount(), 2);
  // A click lands on the pane inside the frame, so the lookup has to lead from a child window to
  // its document. The frame itself is tried further down.
  const int entry = table.FindEntryByWindow(ViewOf(1));
  ASSERT_GE(entry, 0);
  EXPECT_EQ(table.GetEntryDocument(entry), second);
  EXPECT_EQ(table.GetEntryDocument(table.FindEntryByWindow(frames[0]->GetSafeHwnd())), first);
  // Misses are ordinary results: an unknown window gives -1, and an index beyond the two entries
  // gives a null document. PickWindow chains both calls and tests only the document at the end.
  EXPECT_EQ(table.FindEntryByWindow(nullptr), -1);
  EXPECT_EQ(table.GetEntryDocument(5), nullptr);
  // A dialog may be built without a template. Rebuilding then succeeds, drops the two old entries
  // and leaves the table empty.
  ASSERT_TRUE(table.Rebuild(nullptr));
  EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(FcsApp, TheWindowTableHoldsOnlyTheFcsDocumentsOfTheTemplate) {
  RangeDocument* fcs = OpenDocument();
  // This document shares the template and gets a window of its own but lacks the range interface,
  // so it must not appear in the table.
  auto* other = new PlainDocument;
  documentTemplate.AddDocument(other);
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CBlankView);
  context.m_pCurrentDoc = other;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, nullptr, 0, &context));
  CFcsDocumentWindowTable table;
  ASSERT_TRUE(table.Rebuild(&documentTemplate));
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.FindEntryByWindow(frame->GetSafeHwnd()), -1);
  EXPECT_EQ(table.GetEntryDocument(table.FindEntryByWindow(ViewOf(0))), fcs);
  // The fixture's lists do not hold this frame and document, so the test takes them down itself:
  // first the window, then its pending messages, then the template's entry and last the object.
  frame->DestroyWindow();
  Drain();
  documentTemplate.RemoveDocument(other);
  delete other;
}

TEST_F(FcsApp, PickingAWindowShowsTheRangesThereAndTakesItsMarkedRangeBack) {
  RangeDocument* refusing = OpenDocument();
  refusing->accepts = FALSE;
  RangeDocument* target = OpenDocument();
  // The picking steps are called directly and the dialog is never run, so it has no window and its
  // template number is not used. The base class's hooks apply, which means no buttons and no edits
  // to read back.
  CRangePickDialog dialog(0, nullptr, &documentTemplate);
  dialog.Ranges()[0] = 0.25;
  dialog.Ranges()[1] = 0.5;
  EXPECT_FALSE(dialog.PickWindow(ViewOf(1))) << "not picking";
  // The first pick goes to the refusing document and ends there, so the real one has to begin anew
  // below.
  dialog.BeginPick(3);
  EXPECT_TRUE(dialog.IsPicking());
  EXPECT_FALSE(dialog.PickWindow(ViewOf(0))) << "a document without range display";
  EXPECT_FALSE(dialog.IsPicking()) << "a click elsewhere ends picking";
  dialog.BeginPick(3);
  // The modal run disabled the frames; the picked one takes input and comes
  // to the top while the user marks, and is disabled again afterwards.
  HWND frame = frames[1]->GetSafeHwnd();
  ::ShowWindow(frames[0]->GetSafeHwnd(), SW_SHOW);
  ::ShowWindow(frame, SW_SHOW);
  ::SetWindowPos(frames[0]->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::EnableWindow(frame, FALSE);
  ASSERT_TRUE(dialog.PickWindow(ViewOf(1)));
  EXPECT_EQ(dialog.PickedTarget(), target);
  EXPECT_EQ(dialog.PickedWindow(), frame) << "the document's frame, not the clicked pane";
  EXPECT_TRUE(::IsWindowEnabled(frame));
  // Walks up the z-order from the picked frame. Reaching null means that the other frame was not
  // met on the way and so does not lie above.
  HWND above = frame;
  while ((above = ::GetWindow(above, GW_HWNDPREV)) && above != frames[0]->GetSafeHwnd()) {
  }
  EXPECT_EQ(above, nullptr) << "the picked frame lies above the other document's";
  EXPECT_TRUE(target->showing);
  EXPECT_EQ(target->shownCount, 10);
  // Element 1 is the end of row 0, set to 0.5 before the pick: the document was given the dialog's
  // ranges and not empty ones.
  EXPECT_EQ(target->shown[1], 0.5);
  dialog.EndPick();
  EXPECT_FALSE(::IsWindowEnabled(frame)) << "the modal dialog owns the input again";
  EXPECT_FALSE(target->showing);
  // Row 3 starts at element 2 * 3 = 6. The values 1.5 and 2.5 are the ones RangeDocument starts
  // with as its marked range.
  EXPECT_EQ(dialog.Ranges()[6], 1.5);
  EXPECT_EQ(dialog.Ranges()[7], 2.5);
  EXPECT_EQ(dialog.Ranges()[0], 0.25) << "the other rows stay";
}

TEST_F(FcsApp, TheRawDataOptionsComeFromTheProfileAndGoBackAfterOk) {
  WriteProfileLong(CRawDataOptionsDialog::kSection, "DustFilter", 1);
  WriteProfileDouble(CRawDataOptionsDialog::kSection, "DustFilterThresholdHighIntensity", 80.0, 6);
  WriteProfileDouble(CRawDataOptionsDialog::kSection, "DustUserFilterMin2", 3.0, 9);
  std::string caption, rowTwoStart, dustFilter;
  // The responder runs each time the modal dialog asks for an answer. The first pass notes what
  // was loaded and puts a bad text into an edit, so OK is refused and a second pass follows, which
  // corrects the edit and changes two check boxes.
  int passes = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // The message about the bad number comes through here as well. It is answered but must not
    // count as a pass.
    if (call.kind == yrel::platform::UiKind::Box) return answer;
    HWND dialog = call.window;
    if (passes++ == 0) {
      char text[64] = {};
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      GetDlgItemTextA(dialog, 2261, text, sizeof text);
      rowTwoStart = text;
      SendDlgItemMessageA(dialog, 2254, CB_GETLBTEXT, SendDlgItemMessageA(dialog, 2254, CB_GETCURSEL, 0, 0),
                          reinterpret_cast<LPARAM>(text));
      dustFilter = text;
      SetDlgItemTextA(dialog, 2262, "not a number");  // row two's end
    } else {
      SetDlgItemTextA(dialog, 2262, "4.5");
      CheckDlgButton(dialog, 2247, BST_CHECKED);  // channel 2
      CheckDlgButton(dialog, 2256, BST_CHECKED);  // use for the next files
    }
    return answer;
  });
  CRawDataOptionsDialog dialog("run7.raw", nullptr, nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(caption, "run7.raw");
  // The value was written with nine decimals, but the edit shows stored values without trailing
  // zeros.
  EXPECT_EQ(rowTwoStart, "3");
  EXPECT_EQ(dustFilter, "User");
  EXPECT_EQ(passes, 2) << "the bad number kept the dialog open";
  std::vector<std::string> boxes;
  for (const auto& call : yrel::platform::TakeUiCalls())
    if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
  EXPECT_EQ(boxes, std::vector<std::string>{"Please insert a valid number"});
  EXPECT_EQ(dialog.m_channel2, 1);
  EXPECT_EQ(dialog.m_useForNextFiles, 1);
  // Only the high threshold was written above. The slider shows 100 - 80 = 20, and OK sets both
  // thresholds to 100 - 20 = 80.
  EXPECT_DOUBLE_EQ(dialog.m_thresholdLow, 80.0) << "both thresholds follow the one shown";
  EXPECT_DOUBLE_EQ(GetProfileDouble(CRawDataOptionsDialog::kSection, "DustUserFilterMax2", 0, 0, 1e9), 4.5);
  EXPECT_EQ(GetProfileLong(CRawDataOptionsDialog::kSection, "Channel2", 0, 0, 1), 1);
}

// A range picked in a document's window is shown to 10 µs, what was
// stored with all its digits.
TEST_F(FcsApp, ARangePickedIntoTheRawDataOptionsIsShownWithFiveDecimals) {
  WriteProfileLong(CRawDataOptionsDialog::kSection, "DustFilter", 1);
  WriteProfileDouble(CRawDataOptionsDialog::kSection, "DustUserFilterMin1", 0.125, 9);
  RangeDocument* target = OpenDocument();
  target->marked[0] = 1.234567;
  target->marked[1] = 2.5;
  std::string loaded, start, end;
  // The responder is set before the dialog is built, so it reaches the dialog through this
  // pointer, which is filled in just before DoModal.
  CRawDataOptionsDialog* running = nullptr;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::Box) return answer;
    char text[64] = {};
    GetDlgItemTextA(call.window, 2269, text, sizeof text);  // row 1's start, as stored
    loaded = text;
    // The check state has to be set before the message goes out, because WindowProc reads it to
    // tell the start of a pick from its end.
    CheckDlgButton(call.window, 2306, BST_CHECKED);  // row 0's "Select >>"
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(2306, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(call.window, 2306)));
    // Stands in for the captured mouse click, which would lead to the same call.
    running->PickWindow(ViewOf(0));
    CheckDlgButton(call.window, 2306, BST_UNCHECKED);
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(2306, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(call.window, 2306)));
    GetDlgItemTextA(call.window, 2267, text, sizeof text);
    start = text;
    GetDlgItemTextA(call.window, 2268, text, sizeof text);
    end = text;
    return answer;
  });
  CRawDataOptionsDialog dialog("run8.raw", nullptr, &documentTemplate);
  running = &dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(loaded, "0.125");
  // The marked 1.234567 is shown as 1.23457. OK reads this text back from the edit, and the
  // profile then rounds it to the 1.2346 checked below.
  EXPECT_EQ(start, "1.23457");
  EXPECT_EQ(end, "2.50000");
  EXPECT_DOUBLE_EQ(GetProfileDouble(CRawDataOptionsDialog::kSection, "DustUserFilterMin0", 0, 0, 1e9), 1.2346)
      << "stored with four decimals";
}

TEST_F(FcsApp, EachDustFilterModeShowsItsControlsAndSwitchingKeepsTheValues) {
  struct Case {
    int mode;
    bool deviation, ranges;
  };
  // Each mode with whether the deviation controls and the range controls are to be visible.
  const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Written anew for each case, because the dialog of the case before was switched to "User" and
    // saved that on Cancel.
    WriteProfileLong(CRawDataOptionsDialog::kSection, "DustFilter", c.mode);
    WriteProfileDouble(CRawDataOptionsDialog::kSection, "DustUserFilterMin0", 1.25, 4);
    bool deviation = false, ranges = false, shownAfterSwitch = false;
    std::string kept;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDCANCEL;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      HWND dialog = call.window;
      deviation = IsWindowVisible(GetDlgItem(dialog, 2250));
      // 2267 is the first row's start edit and 2296 the last row's button, so the two ends stand
      // for the whole table.
      ranges = IsWindowVisible(GetDlgItem(dialog, 2267)) && IsWindowVisible(GetDlgItem(dialog, 2296));
      // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so the notification follows by hand.
      // Without it the controls would stay as they were.
      SendDlgItemMessageA(dialog, 2254, CB_SETCURSEL, 1, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(2254, CBN_SELCHANGE), 0);
      shownAfterSwitch = IsWindowVisible(GetDlgItem(dialog, 2267)) && !IsWindowVisible(GetDlgItem(dialog, 2250));
      char text[32] = {};
      GetDlgItemTextA(dialog, 2267, text, sizeof text);
      kept = text;
      return answer;
    });
    CRawDataOptionsDialog dialog("run.raw", nullptr, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(deviation, c.deviation);
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_TRUE(shownAfterSwitch);
    // The edit was filled when the dialog opened, even where its mode hid it, and switching modes
    // has not touched it.
    EXPECT_EQ(kept, "1.25");
  }
}

TEST_F(FcsApp, TheRawDataOptionsAreWrittenOnCancelTooWithTheirSmallestTimes) {
  struct Case {
    const char* time;
    double kept;
  };
  // 0.01 is the lower bound and 0.05 also needs its second decimal: written with one decimal,
  // neither would come back as it was. 12.5 is an ordinary value beside them.
  const Case cases[] = {{"0.01", 0.01}, {"0.05", 0.05}, {"12.5", 12.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDCANCEL;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      HWND dialog = call.window;
      SetDlgItemTextA(dialog, 2253, c.time);
      SendDlgItemMessageA(dialog, 2253, EM_SETMODIFY, TRUE, 0);  // as typing does
      // Leaving the edit is imitated too, so that the bound member takes the new text before
      // Cancel saves it.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(2253, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 2253)));
      SetDlgItemTextA(dialog, 2251, "25");  // the deviation
      SendDlgItemMessageA(dialog, 2251, EM_SETMODIFY, TRUE, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(2251, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 2251)));
      CheckDlgButton(dialog, 2247, BST_CHECKED);
      return answer;
    });
    // Switched off before each run, since the run before it left channel 2 on and the last check
    // would pass by itself.
    WriteProfileLong(CRawDataOptionsDialog::kSection, "Channel2", 0);
    CRawDataOptionsDialog dialog("run.raw", nullptr, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_DOUBLE_EQ(GetProfileDouble(CRawDataOptionsDialog::kSection, "DensityHistogramIntegrationTime", 0, 0, 100),
                     c.kept);
    // The deviation of 25 is stored as 100 - 25 = 75.
    EXPECT_DOUBLE_EQ(GetProfileDouble(CRawDataOptionsDialog::kSection, "DustFilterThresholdHighIntensity", 0, 0, 100),
                     75.0);
    EXPECT_DOUBLE_EQ(GetProfileDouble(CRawDataOptionsDialog::kSection, "DustFilterThresholdLowIntensity", 0, 0, 100),
                     75.0) << "both thresholds from the one deviation";
    EXPECT_EQ(GetProfileLong(CRawDataOptionsDialog::kSection, "Channel2", 0, 0, 1), 1) << "cancelled, still kept";
  }
}

TEST_F(FcsApp, RangeEditsTakeOnlyWholeNumbers) {
  // The reading method is private, so each text goes through a whole run of the dialog. "3s" and
  // "0x10" fail because text is left over behind the number, "1e" because its e is left over, and
  // "-0" because a zero has to begin with the digit 0.
  struct Case {
    const char* text;
    bool valid;
    double value;
  };
  // Infinities, NaN and hexadecimal numbers are no decimal numbers.
  const Case cases[] = {{"  0  ", true, 0.0}, {"\t2.5 ", true, 2.5}, {"1e3", true, 1000.0}, {".5", true, 0.5},
                        {"7.", true, 7.0},    {"abc", false, 0},     {"3s", false, 0},      {"", false, 0},
                        {" ", false, 0},      {"inf", false, 0},     {"nan", false, 0},     {"0x10", false, 0},
                        {"1e", false, 0},     {"-0", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int passes = 0;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      // The first pass enters the text of the case. If that is refused, the second enters 7,
      // without which the dialog would never close.
      SetDlgItemTextA(call.window, 2268, passes++ == 0 ? c.text : "7");  // row 0's end
      return answer;
    });
    CRawDataOptionsDialog dialog("run.raw", nullptr, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> boxes;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
    // A valid text closes the dialog at the first OK without a box. A refused one costs one box
    // and a second pass, and the 7 entered there ends up in element 1, the end of row 0.
    EXPECT_EQ(passes, c.valid ? 1 : 2);
    EXPECT_EQ(boxes.size(), c.valid ? 0u : 1u);
    EXPECT_DOUBLE_EQ(dialog.Ranges()[1], c.valid ? c.value : 7.0);
  }
}

}  // namespace
