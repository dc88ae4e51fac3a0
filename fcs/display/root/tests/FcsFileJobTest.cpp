// File jobs through the document manager: a document saved and opened
// again, quoted names, the "Continue ?" question, a damaged file refused
// without a half-open document, an export, a long save shown and stopped
// in the "Remaining Operations..." dialog, and raw photon files opened with
// their "Raw Data" options.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/RemainingOperationsDialog.h"
#include "fcs/display/evaluation/FcsFileJob.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsDocumentManager.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/testing/RawPhotonFile.h"
#include "platform/afx/DocTemplate.h"
#include "platform/base/Clock.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

namespace fs = std::filesystem;

namespace {

// Each test runs with its own session root and its own folder on disk. Documents are held as plain
// pointers and not deleted by the tests; they stay with the root's document template until they
// are closed or the root goes.
class FcsFileJobTest : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    root = std::make_unique<CFcsSessionRoot>();
    manager = root->GetDocumentManager();
    // The process id and the test's name keep test processes that run side by side out of each
    // other's files: process 412 running AnExportWritesOneFilePerCurve works in
    // filejob_412_AnExportWritesOneFilePerCurve.
    folder = fs::temp_directory_path() / ("filejob_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so what an earlier run left under this name is cleared
    // first. Removing a folder that isn't there does nothing.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The root goes before the base fixture and before the folder, so that a job still running is
    // ended while the things it works with are there.
    root.reset();
    FcsSessionFixture::TearDown();
    fs::remove_all(folder);
  }
  // A document of one data set: two repeats of one auto-correlation.
  CFcsDocument* Measured() {
    CFcsDocument* document = root->CreateDocument();
    IFcsData* data = document->GetData();
    // The arguments are positions, kinetics, repeats, correlations and channels. The data set has
    // to exist first, because the calls below address it as set 0.
    EXPECT_TRUE(data->AddDataSet(1, 1, 2, 1, 1));
    CFcsMeasureParameters method;
    EXPECT_TRUE(method.PrepareForImport(0));
    method.EnsureSampleCarrier();
    method.MeasureTask.Assign("Saved run");
    EXPECT_TRUE(data->SetMeasureParameters(0, &method));
    EXPECT_TRUE(data->SetArraySizes(0, 5, 3, 2, 2));
    for (int r = 0; r < 2; ++r) {
      // Point 1 alone differs between the repeats, 1.4 in repeat 0 and 2.4 in repeat 1, so a
      // reader that mixes up the repeats is noticed there.
      const double lags[5] = {1e-6, 2e-6, 4e-6, 8e-6, 16e-6}, g[5] = {1.5, 1.4 + r, 1.3, 1.2, 1.1};
      EXPECT_EQ(data->SetCorrelation(0, 0, 0, r, 0, g, lags, 5), 5);
      EXPECT_TRUE(data->SetMeasureFlags(0, 0, 0, r, 0, 2));
      // These differ per repeat too, 3.5 and 4.5, to show that the fit results come back with the
      // right curve.
      EXPECT_TRUE(data->SetFitNumberParticles(0, r, 3.5 + r));
    }
    return document;
  }
  // 96 positions, 10 repeats, 3 correlations of 500 points: a file whose
  // saving and reading can be seen; null when it cannot be made.
  CFcsDocument* Large() {
    CFcsDocument* document = root->CreateDocument();
    IFcsData* data = document->GetData();
    CFcsMeasureParameters method;
    // No curve is filled in; the sizes alone make the work long: 96 * 10 * 3 curves of 500 points
    // are 1,440,000 correlation points. A failure gives null instead of a failed expectation, so
    // callers must check the result before using it.
    if (!data->AddDataSet(96, 1, 10, 3, 2) || !method.PrepareForImport(0)) return nullptr;
    method.EnsureSampleCarrier();
    if (!data->SetMeasureParameters(0, &method) || !data->SetArraySizes(0, 500, 500, 500, 500)) return nullptr;
    return document;
  }
  // Handles the main thread's messages until the document's jobs are done
  // (a minute at most: the large file takes long under the sanitizers).
  bool Settle(CFcsDocument* document) {
    // The messages have to be handled on this thread while waiting, since a job may need the main
    // thread to get on. False means that jobs were still listed after the last turn.
    for (int i = 0; i < 6000; ++i) {
      Drain();
      // Called for what it does to the job list before HasJobs looks at it; the job it returns
      // isn't used here.
      document->GetFirstJob(TRUE);
      if (!document->HasJobs()) return true;
      Sleep(10);
    }
    return false;
  }
  // Counts what the template holds, the test's own source document included, so tests compare with
  // a count taken before the call.
  size_t Documents() { return root->GetDocumentTemplate()->Documents().size(); }

  std::unique_ptr<CFcsSessionRoot> root;
  CFcsDocumentManager* manager = nullptr;
  fs::path folder;
};

TEST(FcsFileJobNames, QuotedNamesAreTakenBetweenTheirQuotes) {
  // Text without quotes is one name as it stands. An empty pair of quotes is skipped, a name whose
  // closing quote is missing is dropped, so that "a" "b gives a alone, and an empty text gives an
  // empty list.
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {{"C:\\a.fcs", {"C:\\a.fcs"}},
               {"\"a\" \"b c\" ", {"a", "b c"}},
               {"\"\" \"x\"", {"x"}},
               {"\"a\" \"b", {"a"}},
               {"", {}}};
  for (const Case& c : cases) EXPECT_EQ(CFcsFileJob::ParseNames(c.text), c.names) << c.text;
}

TEST_F(FcsFileJobTest, ASavedDocumentOpensAgainWithItsCurvesAndFits) {
  CFcsDocument* document = Measured();
  const std::string path = (folder / "saved.fcs").string();
  // The call returns once the save job is set up; the file itself is there for certain only after
  // Settle.
  ASSERT_TRUE(manager->SaveDocument(path.c_str(), document));
  // Looked at before the job is waited for: the title is set by the call, not by the end of the
  // writing.
  EXPECT_STREQ(static_cast<const char*>(document->GetTitle()), path.c_str()) << "no modified mark";
  ASSERT_TRUE(Settle(document));
  ASSERT_TRUE(fs::exists(path));
  std::ifstream in(path, std::ios::binary);
  // 57 bytes are needed to reach the one at index 56, which is the byte that is checked.
  std::string head(57, '\0');
  in.read(head.data(), 57);
  EXPECT_EQ(head[56], '\0') << "a named save is binary";
  // A quoted name with a blank after it, the form in which several names are given; ParseNames
  // makes one name of it.
  CFcsDocument* opened = manager->EvaluateFiles(("\"" + path + "\" ").c_str());
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(Settle(opened));
  EXPECT_STREQ(static_cast<const char*>(opened->GetTitle()), path.c_str());
  IFcsData* back = opened->GetData();
  ASSERT_EQ(back->GetTotalNumberCorrelations(), 1);
  for (int r = 0; r < 2; ++r) {
    double *v = nullptr, *t = nullptr;
    // The two arrays are allocated for the caller, who has to free them with delete[]. The result
    // is the number of points.
    ASSERT_EQ(back->GetCorrelation(0, r, &v, &t), 5);
    EXPECT_DOUBLE_EQ(v[1], 1.4 + r);
    delete[] v;
    delete[] t;
    EXPECT_DOUBLE_EQ(back->GetFitNumberParticles(0, r), 3.5 + r);
  }
  // BoxTexts gives the message boxes shown since it was last asked, so an empty list means that
  // saving and opening went through without a message.
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FcsFileJobTest, AnOpenedDocumentsWindowIsHiddenWhileItsFileIsReadAndShownAfterwards) {
  // The large document is used because a small file could be read between two looks at the window,
  // and the hidden state would be missed.
  CFcsDocument* document = Large();
  ASSERT_NE(document, nullptr);
  const std::string path = (folder / "large.fcs").string();
  ASSERT_TRUE(manager->SaveDocument(path.c_str(), document));
  ASSERT_TRUE(Settle(document));
  CFcsDocument* opened = manager->EvaluateFiles(path.c_str());
  ASSERT_NE(opened, nullptr);
  ASSERT_FALSE(opened->WindowSet().GetFrames().empty());
  HWND frame = opened->WindowSet().GetFrames().front()->GetSafeHwnd();
  // Nothing has been drained since EvaluateFiles returned, so this is the state the call itself
  // left.
  EXPECT_TRUE(IsWindowVisible(frame)) << "the window opens before the reading starts";
  bool hidden = false;
  // Looks about once a millisecond for as long as the job is listed. After 2000 turns the loop
  // gives up looking and Settle waits for the rest.
  for (int i = 0; i < 2000 && opened->HasJobs(); ++i) {
    Drain();
    // Once seen hidden it stays noted, even when the window is back before the loop ends.
    hidden = hidden || !IsWindowVisible(frame);
    opened->GetFirstJob(TRUE);
    Sleep(1);
  }
  ASSERT_TRUE(Settle(opened));
  EXPECT_TRUE(hidden) << "hidden while its file was read";
  EXPECT_TRUE(IsWindowVisible(frame)) << "shown again when it was done";
  // 96 positions with 3 correlations each give 288. The 10 repeats don't count here, as a repeat
  // is chosen by an argument of its own when a curve is read.
  EXPECT_EQ(opened->GetData()->GetTotalNumberCorrelations(), 96 * 3);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FcsFileJobTest, TheEvaluateDialogOpensEveryFileChosen) {
  CFcsDocument* document = Measured();
  const std::string a = (folder / "a.fcs").string(), b = (folder / "b.fcs").string();
  for (const std::string& path : {a, b}) {
    ASSERT_TRUE(manager->SaveDocument(path.c_str(), document));
    // The same document is saved twice, so the first job has to be finished before the next save
    // begins.
    ASSERT_TRUE(Settle(document));
  }
  std::vector<yrel::platform::UiCall> asked;
  // Stands in for the user. It refers to local variables of this test and has to be taken out
  // again before they go.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // Whatever else is asked is answered with OK and not noted, so the list holds file dialogs
    // alone.
    if (call.kind != yrel::platform::UiKind::OpenFile) return answer;
    asked.push_back(call);
    // The chosen names come back parted by a line break, without quotes.
    answer.text = a + "\n" + b;
    return answer;
  });
  const size_t before = Documents();
  // Null instead of names makes the manager ask for them in its dialog.
  CFcsDocument* opened = manager->EvaluateFiles(nullptr);
  yrel::platform::SetUiResponder(nullptr);
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, "Evaluate");
  EXPECT_NE(asked[0].style & OFN_ALLOWMULTISELECT, 0u);
  // The document the files were saved from is still open and already in the count, so the two
  // files add exactly two.
  ASSERT_EQ(Documents(), before + 2);
  std::vector<std::string> titles;
  // The call returns one document, though two were opened, so both are looked for in the template
  // by title. Their order isn't assumed.
  for (CDocument* d : root->GetDocumentTemplate()->Documents()) {
    ASSERT_TRUE(Settle(static_cast<CFcsDocument*>(d)));
    titles.push_back(static_cast<const char*>(d->GetTitle()));
  }
  EXPECT_NE(std::find(titles.begin(), titles.end(), a), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), b), titles.end());
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FcsFileJobTest, AnUnknownFileAmongGoodOnesAsksContinueAndYesOpensTheGoodOne) {
  CFcsDocument* document = Measured();
  const std::string good = (folder / "good.fcs").string(), bad = (folder / "bad.txt").string();
  ASSERT_TRUE(manager->SaveDocument(good.c_str(), document));
  ASSERT_TRUE(Settle(document));
  // The stream is a temporary that is closed at the end of the statement, so the text is in the
  // file before it is opened below.
  std::ofstream(bad) << "no FCS data here";
  const size_t before = Documents();
  // The question is asked inside EvaluateFiles, so its answer has to be laid ready before the
  // call.
  yrel::fcs::testing::ScriptButtons({IDYES});
  CFcsDocument* opened = manager->EvaluateFiles(("\"" + good + "\" \"" + bad + "\"").c_str());
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(Settle(opened));
  const auto texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  // The question follows the message directly, with no blank or line break between them.
  EXPECT_EQ(texts[0], "Not a valid FCS data file: \"" + bad + "\".Continue ?");
  EXPECT_EQ(Documents(), before + 1);
  // No: nothing opens.
  yrel::fcs::testing::ScriptButtons({IDNO});
  EXPECT_EQ(manager->EvaluateFiles(("\"" + good + "\" \"" + bad + "\"").c_str()), nullptr);
  // The count still holds the one document from the Yes above; after a No even the good file isn't
  // opened.
  EXPECT_EQ(Documents(), before + 1);
  // Only bad files: the messages alone.
  EXPECT_EQ(manager->EvaluateFiles(bad.c_str()), nullptr);
  // The record was emptied when the first question was checked. The two texts are the question
  // answered No and the message about the bad file on its own.
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(FcsFileJobTest, ADamagedFileIsRefusedWithItsMessageAndLeavesNoDocument) {
  CFcsDocument* document = Measured();
  const std::string path = (folder / "damaged.fcs").string();
  ASSERT_TRUE(manager->SaveDocument(path.c_str(), document));
  ASSERT_TRUE(Settle(document));
  const auto size = fs::file_size(path);
  // Half of the file is kept, so its beginning is still that of an FCS file. It passes the check
  // in EvaluateFiles, and the failure comes later, when the job reads on.
  fs::resize_file(path, size / 2);
  const size_t before = Documents();
  // A worker's message reaches the user through the main frame.
  HWND frame = yrel::fcs::testing::MakeReportingFrame(app);
  ASSERT_NE(frame, nullptr);
  CFcsDocument* opened = manager->EvaluateFiles(path.c_str());
  ASSERT_NE(opened, nullptr) << "the job starts; the read fails on its thread";
  // Waits for the number of documents to fall and not with Settle, because the opened document is
  // closed on the way and its pointer must not be used again. The wait is about 5 seconds at most.
  for (int i = 0; i < 500 && Documents() != before; ++i) {
    Drain();
    Sleep(10);
  }
  // The document may be gone before its message is handled, so the queue is drained once more
  // before the texts are looked at.
  Drain();
  EXPECT_EQ(Documents(), before) << "the half-read document was closed";
  const auto texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "\"" + path + "\"\nUnable to read from FCS-file.");
  // The application lets go of the frame before the window is destroyed, so it isn't left with a
  // dead main window.
  app.SetMainFrame(nullptr);
  DestroyWindow(frame);
}

TEST_F(FcsFileJobTest, AnExportWritesOneFilePerCurve) {
  CFcsDocument* document = Measured();
  // The name is a pattern: each file gets a number of three digits between the stem and the
  // extension, counted from 000.
  const std::string path = (folder / "export.jdx").string();
  ASSERT_TRUE(manager->ExportDocumentTo(path.c_str(), document, FALSE, FALSE));
  ASSERT_TRUE(Settle(document));
  for (const char* name : {"export000.jdx", "export001.jdx", "export002.jdx"}) {
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  }
  // The loop shows that three files are there; the missing fourth shows that there are no more.
  EXPECT_FALSE(fs::exists(folder / "export003.jdx"));
}

// The cursors set while a call runs, as the desktop is told of them.
std::vector<HCURSOR> g_cursorsSet;
// Appends in the order of the calls, so a test can compare the whole sequence. The list is cleared
// by the test before each run.
void NoteCursor(HCURSOR cursor) { g_cursorsSet.push_back(cursor); }

TEST_F(FcsFileJobTest, SavingOpeningAndExportingShowTheWaitCursorWhileTheirJobStarts) {
  CFcsDocument* document = Measured();
  const std::string saved = (folder / "cursor.fcs").string(), exported = (folder / "cursor.jdx").string();
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), wait = LoadCursor(nullptr, IDC_WAIT);
  // With one handle for both cursors the sequence below would prove nothing.
  ASSERT_NE(arrow, wait);
  // The cases depend on their order: "open" reads the file that "save" has written.
  struct Case {
    const char* what;
    std::function<bool()> run;
  } cases[] = {
      {"save", [&] { return manager->SaveDocument(saved.c_str(), document) && Settle(document); }},
      {"open",
       [&] {
         CFcsDocument* opened = manager->EvaluateFiles(saved.c_str());
         return opened && Settle(opened);
       }},
      {"export", [&] { return manager->ExportDocumentTo(exported.c_str(), document, FALSE, FALSE) && Settle(document); }},
  };
  for (const Case& c : cases) {
    // Set before the listener is in place, so this call isn't recorded, and it gives the run a
    // known cursor to return to.
    SetCursor(arrow);
    g_cursorsSet.clear();
    CursorListener desktop = SetCursorListener(NoteCursor);
    const bool ran = c.run();
    // The earlier listener goes back before the checks, since a failing ASSERT leaves the test at
    // once.
    SetCursorListener(desktop);
    ASSERT_TRUE(ran) << c.what;
    // Exactly two changes are allowed. Settle is part of the run, so the job may not change the
    // cursor while it works either.
    EXPECT_EQ(g_cursorsSet, (std::vector<HCURSOR>{wait, arrow})) << c.what;
    EXPECT_EQ(GetCursor(), arrow) << c.what;
  }
}

TEST_F(FcsFileJobTest, ALongSaveShowsItsProgressInTheRemainingOperationsDialogAndItsStopKeepsTheOldFile) {
  CFcsDocument* document = Large();
  ASSERT_NE(document, nullptr);
  const std::string path = (folder / "long.fcs").string();
  // Gives the path an earlier content; whether the stopped save has touched it is read at the end.
  std::ofstream(path) << "the previous save";
  ASSERT_TRUE(manager->SaveDocument(path.c_str(), document));
  CFcsJob* job = document->GetFirstJob(FALSE);
  ASSERT_NE(job, nullptr);
  // A reference of the test's own keeps the job usable after the document has dropped it. It is
  // given back by the Release below.
  job->AddRef();
  std::string status;
  double progress = -1;
  bool running = false;
  int dialogs = 0;
  // The answer to the dialog does the watching: it runs while the dialog's window exists and the
  // job works on its own thread.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    ++dialogs;
    char text[64] = {};
    GetDlgItemTextA(call.window, yrel::fcs::CRemainingOperationsDialog::kStatusText, text, sizeof text);
    status = text;
    // Waits up to about 5 seconds for the first progress. A cancel before that would leave the
    // progress at 0 and fail the check below; a job that is done ends the wait as well.
    for (int i = 0; i < 5000 && job->GetProgress() <= 0 && !job->IsDone(); ++i) Sleep(1);
    progress = job->GetProgress();
    running = !job->IsDone();
    answer.result = IDCANCEL;
    return answer;
  });
  {
    yrel::fcs::CRemainingOperationsDialog dialog;
    EXPECT_FALSE(dialog.RunModal(job)) << "cancelled";
  }
  yrel::platform::SetUiResponder(nullptr);
  // The stop comes before the file is looked at, because its content is settled only when the job
  // has ended.
  job->Stop(10000);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(status, "Saving Files");
  EXPECT_TRUE(running) << "the save was still running when it was cancelled";
  EXPECT_GT(progress, 0.0);
  EXPECT_LT(progress, 1.0);
  EXPECT_TRUE(job->IsDone());
  job->Release();
  std::ifstream in(path);
  // The extra parentheses round the first iterator keep the compiler from reading this line as the
  // declaration of a function.
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "the previous save") << "a stopped save keeps the old file";
  // The stopped save leaves no partly written file beside the old one.
  EXPECT_FALSE(fs::exists(path + ".part"));
  EXPECT_TRUE(BoxTexts().empty()) << "a stop says nothing";
}

// Three raw files are read last to first, each asked its options as it
// comes up: the answers given for one file show in its document before the
// next is asked, "Use options for next Raw Data files to open" carries them
// over to the rest, a dialog without a channel is asked again after the
// message, and a Cancel ends the open where it stands.
TEST_F(FcsFileJobTest, RawFilesAreAskedTheirOptionsOneByOneAsTheyAreRead) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
  // Indexes into this list are used throughout the test. Reading goes from 2 down to 0, so
  // "before" a file in time means a higher index.
  const std::vector<fs::path> files = {folder / "first.001", folder / "second.001", folder / "third.001"};
  std::string names;
  for (const fs::path& file : files) {
    yrel::fcs::testing::WriteRawPhotonFile(file);
    names += "\"" + file.string() + "\" ";
  }
  constexpr int kChannel1 = 2246, kChannel2 = 2247, kUseForNext = 2256;
  // The values are bits, 1 for channel 1 and 2 for channel 2, and the answers below are taken
  // apart with them.
  constexpr int kNone = 0, kOne = 1, kBoth = 3;  // channels ticked
  struct Answer {
    int button;    // IDOK or IDCANCEL
    int channels;  // kNone, kOne (channel 1) or kBoth
    bool keep;     // "Use options for next Raw Data files to open"
  };
  // One channel gives a file 1 data set, both give 3, and a file not read has 0. In "kept from the
  // second file on", file 2 is answered with one channel and file 1 with both, kept; file 0 takes
  // that over unasked, which gives {3, 3, 1}.
  const struct Case {
    const char* name;
    std::vector<Answer> answers;  // one per dialog, in the order asked
    std::vector<int> askedFor;    // per dialog: the file it names
    // An answer without a channel is refused as a whole, its tick for the next files included: in
    // "no channel, asked again" that tick was set, yet files 1 and 0 are still asked.
    size_t noChannelBoxes;
    std::vector<int> dataSets;    // per file at the end
  } cases[] = {
      {"kept from the first file on", {{IDOK, kOne, true}}, {2}, 0, {1, 1, 1}},
      {"asked per file, each with its own channels",
       {{IDOK, kBoth, false}, {IDOK, kOne, false}, {IDOK, kBoth, false}}, {2, 1, 0}, 0, {3, 1, 3}},
      {"kept from the second file on", {{IDOK, kOne, false}, {IDOK, kBoth, true}}, {2, 1}, 0, {3, 3, 1}},
      {"no channel, asked again", {{IDOK, kNone, true}, {IDOK, kOne, false}, {IDOK, kBoth, false}, {IDOK, kOne, false}},
       {2, 2, 1, 0}, 1, {1, 3, 1}},
      {"no channel, then cancelled", {{IDOK, kNone, false}, {IDCANCEL, kOne, false}}, {2, 2}, 1, {0, 0, 0}},
      {"cancelled at the first file", {{IDCANCEL, kOne, false}}, {2}, 0, {0, 0, 0}},
      {"cancelled at the second file", {{IDOK, kBoth, false}, {IDCANCEL, kOne, true}}, {2, 1}, 0, {0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = Documents();
    std::vector<std::string> captions;
    std::vector<std::vector<int>> seen;  // per dialog: each file's data sets when it was asked
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      // Taken before the caption is added, so it is the index of this dialog, counted from 0.
      const size_t d = captions.size();
      char caption[512] = {};
      GetWindowTextA(call.window, caption, sizeof caption);
      captions.push_back(caption);
      std::vector<int> sets;
      const auto& all = root->GetDocumentTemplate()->Documents();
      // The documents of this open start at index "before" and stand in the order of the file
      // names, not in the order of reading.
      for (size_t i = before; i < all.size(); ++i)
        sets.push_back(static_cast<CFcsDocument*>(all[i])->GetData()->GetNumberDataSets());
      seen.push_back(sets);
      // A dialog beyond the scripted ones is cancelled, so an unexpected question ends the open,
      // and the count of captions then fails the case.
      const Answer given = d < c.answers.size() ? c.answers[d] : Answer{IDCANCEL, kOne, false};
      // All three boxes are set each time, ticked or not, so the result doesn't depend on how the
      // dialog comes up.
      CheckDlgButton(call.window, kChannel1, given.channels & 1 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(call.window, kChannel2, given.channels & 2 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(call.window, kUseForNext, given.keep ? BST_CHECKED : BST_UNCHECKED);
      answer.result = given.button;
      return answer;
    });
    CFcsDocument* opened = manager->EvaluateFiles(names.c_str());
    ASSERT_NE(opened, nullptr);
    std::vector<CFcsDocument*> made;
    for (CDocument* d : root->GetDocumentTemplate()->Documents()) made.push_back(static_cast<CFcsDocument*>(d));
    // Each file has its document from the start, also the files that a later Cancel leaves unread.
    ASSERT_EQ(made.size(), before + files.size());
    // The dialogs are run from here if they haven't come up yet, as Settle handles the main
    // thread's messages.
    for (size_t d = before; d < made.size(); ++d) ASSERT_TRUE(Settle(made[d]));
    Drain();
    yrel::platform::SetUiResponder(nullptr);
    ASSERT_EQ(captions.size(), c.askedFor.size());
    for (size_t d = 0; d < captions.size(); ++d) {
      const int asked = c.askedFor[d];
      EXPECT_NE(captions[d].find(files[asked].filename().string()), std::string::npos)
          << "dialog " << d << ": " << captions[d];
      // Asked between the files: every file read before this one is done.
      ASSERT_EQ(seen[d].size(), files.size());
      // In the second case dialog 1 asks for file 1, so the counts at that moment must be {0, 0,
      // 3}: file 2 is read, files 1 and 0 are not.
      for (int f = 0; f < static_cast<int>(files.size()); ++f)
        EXPECT_EQ(seen[d][f], f > asked ? c.dataSets[f] : 0) << "dialog " << d << ", file " << f;
    }
    const std::vector<std::string> boxes = BoxTexts();
    // The quotation marks belong to the message's text. Other boxes in the record are not counted.
    EXPECT_EQ(static_cast<size_t>(std::count(boxes.begin(), boxes.end(), "\"You must select at least one channel!\"")),
              c.noChannelBoxes);
    for (size_t f = 0; f < files.size(); ++f) {
      CFcsDocument* document = made[before + f];
      EXPECT_EQ(std::string(static_cast<const char*>(document->GetTitle())), "Raw Data File " + files[f].string());
      EXPECT_EQ(document->GetData()->GetNumberDataSets(), c.dataSets[f]) << "file " << f;
      POSITION position = document->GetFirstViewPosition();
      CView* view = position ? document->GetNextView(position) : nullptr;
      ASSERT_NE(view, nullptr);
      EXPECT_TRUE(IsWindowVisible(view->GetParentFrame()->GetSafeHwnd())) << "file " << f << " is shown again";
    }
    // Closes without asking, so the next case begins without the documents of this one.
    root->CloseAllDocuments(FALSE);
    Drain();
  }
}

// The session closes while the open job waits to ask a raw file's options:
// the job ends at that file and nothing is asked of a closing session.
TEST_F(FcsFileJobTest, ARawFileLeftToAskWhenTheSessionClosesEndsTheOpenWithoutADialog) {
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
  const fs::path first = folder / "first.001", second = folder / "second.001";
  yrel::fcs::testing::WriteRawPhotonFile(first);
  yrel::fcs::testing::WriteRawPhotonFile(second);
  size_t dialogs = 0;
  // A dialog that did come up would be counted and answered with OK, so the open could go on and
  // the test would end with a wrong count instead of hanging.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Dialog) ++dialogs;
    answer.result = call.kind == yrel::platform::UiKind::Dialog ? IDOK : IDYES;
    return answer;
  });
  const std::string names = "\"" + first.string() + "\" \"" + second.string() + "\"";
  ASSERT_NE(manager->EvaluateFiles(names.c_str()), nullptr);
  // The job's question waits for the main thread, which closes the session
  // before it handles anything.
  while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE)) std::this_thread::yield();
  root.reset();
  // The responder is still in place here, so a dialog that came up late would be counted too.
  Drain();
  yrel::platform::SetUiResponder(nullptr);
  EXPECT_EQ(dialogs, 0u);
}

}  // namespace
