// Recordings saved into a real image database and opened again (also with
// reduction), exported, imported and auto-saved through the session
// operations, with the save, load-reduction, database, export and import
// dialogs driven headless; the export choices a recording suggests.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/databases/imagedb/DataBaseFormView.h"
#include "dataserver/databases/imagedb/DataBaseListView.h"
#include "dataserver/databases/imagedb/DatabaseTable.h"
#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "platform/base/Drives.h"
#include "dataserver/session/ExportImportDialog.h"
#include "dataserver/session/DatabaseFileDialogs.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/session/LoadReductionDialog.h"
#include "dataserver/session/SaveToDatabaseDialog.h"
#include "platform/win/GlobalMemory.h"
#include "dataserver/session/SessionOperations.h"
#include "interfaces/dataserver/ExportFormats.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/dao/DatabaseScript.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

namespace fs = std::filesystem;
using yrel::platform::UiAnswer;
using yrel::platform::UiCall;
using yrel::platform::UiKind;


// The size of the small test stacks: 24 x 12 samples in 4 planes, 1152 bytes in all. Several tests
// compare a saved file with this product, and the reduction test relies on all three numbers being
// even.
constexpr int kWidth = 24, kHeight = 12, kPlanes = 4;

BYTE PatternAt(int plane, int y, int x) { return static_cast<BYTE>(x * 7 + y * 13 + plane * 29); }

// The rows of "Recordings": id and name, in id order.
std::vector<std::pair<long, std::string>> RecordingRows(const std::string& path) {
  // An open or a query that fails returns the empty list too, so a caller that expects no rows
  // sees the same answer as for an empty table.
  std::vector<std::pair<long, std::string>> rows;
  CDaoDatabaseAccess access;
  if (!access.Open(path.c_str(), TRUE) || !access.OpenRecordset("SELECT * FROM [Recordings] ORDER BY [IDRecording];"))
    return rows;
  while (!access.IsEOF()) {
    long id = 0;
    CSafeString name;
    access.GetFieldLong(id, "IDRecording", 0, 0, LONG_MAX);
    access.GetFieldString(name, "RecordingName", "");
    rows.emplace_back(id, static_cast<const char*>(name));
    // A step that fails ends the loop, so the rows read so far are returned and the same row is
    // not read again without end.
    if (!access.MoveNext(TRUE)) break;
  }
  return rows;
}

// The description blob of a row, parsed as a blob (no fallback to the recording).
bool ParsedDescription(const std::string& path, long id, CFastViewInformation& out) {
  CDaoDatabaseAccess access;
  std::vector<BYTE> blob;
  // The && chain stops at the first step that fails, so the blob is parsed only after the database
  // opened, the row was found and the field was read. The id goes in as a query parameter and not
  // as part of the text.
  return access.Open(path.c_str(), TRUE) &&
         access.OpenRecordset("SELECT * FROM [Recordings] WHERE [IDRecording] = ?;", {COleVariant(id)}) &&
         !access.IsEOF() && access.GetFieldBinary(blob, "FastViewInformation") &&
         out.ParseBlob(blob.data(), blob.size(), path.c_str());
}

// The database windows the session has open, oldest first.
std::vector<CDatabaseDocument*> DatabaseWindows(CDarvoSessionRoot* root) {
  std::vector<CDatabaseDocument*> windows;
  // The template's documents come in the order they were opened, which lets the tests speak of
  // windows[0] as the oldest and back() as the newest. The cast relies on this template holding
  // database documents and nothing else.
  for (CDocument* d : root->GetDatabaseTemplate()->Documents()) windows.push_back(static_cast<CDatabaseDocument*>(d));
  return windows;
}

// The name the window's form shows.
std::string ShownName(CDatabaseDocument* window) {
  char text[64] = {};
  // Reads the edit control itself and not the record behind it, so a form that was not refreshed
  // is noticed. The buffer holds 63 characters and the ending zero.
  GetDlgItemTextA(window->GetFormView()->m_hWnd, CDataBaseFormView::kNameEdit, text, sizeof text);
  return text;
}

// Goes in through the COM interface as an outside program would. The call itself answers S_OK
// whether or not the database opens; success is told by the returned value, -1 for yes and 0 for
// no. The string belongs to the caller and is freed after the call.
SHORT OpenThroughAutomation(IDarvo* darvo, bool create, const std::string& path) {
  SHORT ok = 0;
  BSTR name = yrel::com::BstrFromUtf8(path);
  EXPECT_EQ(create ? darvo->NewDatabase(name, &ok) : darvo->OpenDatabase(name, &ok), S_OK);
  SysFreeString(name);
  return ok;
}

// Gives each test a session of its own: COM, the application, a logged-in session root, a new
// folder and an empty recording database in it. Every box and dialog the session raises goes to a
// responder the test sets, so nothing waits for a user.
class RecordingFileOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Drops what earlier tests left in the log of UI calls, so that Shown() reports this test's
    // boxes alone. The OK responder is in place before the application starts, since anything
    // raised during the start needs an answer too.
    yrel::platform::TakeUiCalls();
    Answer([](const UiCall&) { return IDOK; });
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    // The interface pointer and the root are the same object seen through two types. The one
    // reference counted is that of `darvo`, so `root` is borrowed and must not be released or used
    // after TearDown releases the other.
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    darvo->Login(&ok);
    operations = root->EnsureOperations();
    ASSERT_NE(operations, nullptr);
    // Process id and counter together keep folders apart, both between test processes that run
    // side by side and between the tests of one process, for example "recfiles_4711_0" and then
    // "recfiles_4711_1".
    folder = fs::temp_directory_path() / ("recfiles_" + std::to_string(::getpid()) + "_" + std::to_string(next++));
    fs::create_directories(folder);
    database = (folder / "Cells.mdb").string();
    yrel::dao::CreateDatabaseFromScript(database, RecordingDatabaseScript());
  }
  // The order matters: image windows close while the session still exists, the pump lets their
  // last messages run, and then the session and the application go. The UI script is cleared after
  // that, so boxes raised while closing are still answered, and the folder goes last, when nothing
  // uses its files.
  void TearDown() override {
    root->CloseAllImageWindows(FALSE);
    Pump();
    darvo->Release();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    CoUninitialize();
    fs::remove_all(folder);
  }
  // Every box and dialog is answered by `respond` (a button id).
  static void Answer(std::function<int(const UiCall&)> respond) {
    // Sets the button alone and leaves the answer's text and number at their defaults. Tests that
    // have to type a file name or pick a filter in a file dialog set the full responder
    // themselves.
    yrel::platform::SetUiResponder([respond](const UiCall& call) {
      UiAnswer a;
      a.result = respond(call);
      return a;
    });
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    // Taking the calls also empties the log, so a bare Shown() is used as a reset just before the
    // step to be watched. Message boxes count even when their text is empty; other dialogs are
    // listed when they carry text.
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == UiKind::Box || !call.text.empty()) texts.push_back(call.text);
    return texts;
  }
  static bool ShownContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  // A window with an 8-bit z-stack of the pattern, its recording named.
  CRecordingDocument* MakeWindow(const char* name, int planes = kPlanes) {
    // The stack is filled line by line with PatternAt, which Mismatches later computes again. A
    // test that changes the samples must compare them in its own way.
    CRecordingDocument* window = operations->MakeNewImageDocument(kWidth, kHeight, planes, 1, 1, 1, 0, FALSE);
    EXPECT_NE(window, nullptr);
    CImageDataStore* store = window->PeekMainStore();
    BYTE line[kWidth];
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) line[x] = PatternAt(z, y, x);
        store->WriteLine(0, 0, z, y, kWidth, kImageType8Bit, line);
      }
    COleRecording* recording = nullptr;
    store->GetRecording(&recording);
    recording->SetName(name);
    // The store keeps its own use of the recording, so the name just set stays after this Release.
    recording->Release();
    // Marks the window as holding unsaved data, so a later check that the flag is gone really
    // proves that the save cleared it.
    window->SetModifiedFlag(TRUE);
    return window;
  }
  // Lets the window's file jobs finish.
  static void AwaitJobs(CRecordingDocument* window) {
    // The pump inside the loop is needed: a job's end is handed to the window through this
    // thread's messages, so waiting without pumping would not see the job leave. The pump after
    // the loop runs what the end of the job has posted, such as the title and the modified flag.
    while (window->GetCurrentScanJob()) {
      Pump();
      std::this_thread::yield();
    }
    Pump();
  }
  static int Mismatches(CRecordingDocument* window, int step = 1) {
    CImageDataStore* store = window->PeekMainStore();
    const CImageGeometry g = store->GetGeometry();
    int wrong = 0;
    std::vector<BYTE> line(g.m_nSamples);
    for (DWORD z = 0; z < g.m_nPlanes; ++z)
      for (DWORD y = 0; y < g.m_nLines; ++y) {
        store->ReadLine(0, 0, z, y, g.m_nSamples, kImageType8Bit, line.data());
        for (DWORD x = 0; x < g.m_nSamples; ++x)
          wrong += line[x] != PatternAt(static_cast<int>(z) * step, static_cast<int>(y) * step, static_cast<int>(x) * step);
      }
    return wrong;
  }
  // Returns a borrowed pointer: its use is given back at once and the store's own use keeps the
  // object alive. Callers must not release it, nor keep it beyond the window.
  static COleRecording* RecordingOf(CRecordingDocument* window) {
    COleRecording* recording = nullptr;
    window->PeekMainStore()->GetRecording(&recording);
    recording->Release();  // the store keeps it
    return recording;
  }

  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CSessionOperations* operations = nullptr;
  fs::path folder;
  std::string database;
  static inline int next = 0;
};

TEST_F(RecordingFileOperationsTest, ASavedWindowIsTitledWithTheNameAloneWithoutTheModifiedMark) {
  // The empty name is the edge case: a marked title is then just " *" and a clean one is empty. A
  // mark removed without its blank would leave " ", which the comparison catches.
  for (const char* name : {"Cells", ""}) {
    SCOPED_TRACE(std::string("name \"") + name + "\"");
    CRecordingDocument* window = MakeWindow("Before");
    window->SetTitle("Unnamed1");
    ASSERT_EQ(std::string(window->GetTitle()), "Unnamed1 *");
    const LONG id = operations->SaveToDatabase(window, database.c_str(), name);
    ASSERT_GT(id, 0);
    AwaitJobs(window);
    EXPECT_EQ(std::string(window->GetTitle()), name) << "no blank of the mark left";
    // Changed again and written back over its record: marked, then clean.
    window->SetModifiedFlag(TRUE);
    EXPECT_EQ(std::string(window->GetTitle()), std::string(name) + " *");
    window->SetModifiedFlag(FALSE);
    EXPECT_EQ(std::string(window->GetTitle()), name);
  }
}

TEST_F(RecordingFileOperationsTest, SavedRecordingReopensFromTheDatabaseEqual) {
  CRecordingDocument* window = MakeWindow("Cells");
  const LONG id = operations->SaveToDatabase(window, database.c_str(), "Cells");
  ASSERT_GT(id, 0);
  AwaitJobs(window);
  EXPECT_FALSE(window->IsModified());
  EXPECT_TRUE(fs::exists(folder / "Cells.kqv"));

  CRecordingDocument* opened = operations->OpenRecording(database.c_str(), id, FALSE);
  ASSERT_NE(opened, nullptr);
  AwaitJobs(opened);
  EXPECT_EQ(std::string(opened->GetTitle()), "Cells");
  EXPECT_EQ(opened->PeekMainStore()->GetGeometry().m_nPlanes, static_cast<DWORD>(kPlanes));
  EXPECT_EQ(Mismatches(opened), 0);

  // A second save under the same name gets a numbered file of its own.
  CRecordingDocument* again = MakeWindow("Cells");
  // The name "Cells.kqv" is taken by the first save, so the second image goes to "Cells1.kqv" and
  // its record gets a higher id. The record name may occur twice; the file name may not.
  const LONG second = operations->SaveToDatabase(again, database.c_str(), "Cells");
  AwaitJobs(again);
  EXPECT_GT(second, id);
  EXPECT_TRUE(fs::exists(folder / "Cells1.kqv"));
}

TEST_F(RecordingFileOperationsTest, ImageFileNamesStayInTheDatabaseFolder) {
  // Names with parent folders, both kinds of slash, and characters that file names often forbid.
  // Each must still give one image file directly in the database folder. The iterator below does
  // not go into subfolders, so a count of 3 shows that none of them landed deeper.
  for (const char* name : {"..\\..\\escape", "../up/and/away", "a:b*c?"}) {
    CRecordingDocument* window = MakeWindow(name);
    ASSERT_GT(operations->SaveToDatabase(window, database.c_str(), name), 0) << name;
    AwaitJobs(window);
  }
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".kqv") ++files;
  EXPECT_EQ(files, 3);
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.kqv"));
}

// Run only as the child of the test below: saves a 2048 x 2048 x 30 stack
// into the database the parent names and waits to be killed.
TEST_F(RecordingFileOperationsTest, DISABLED_SaveKilledMidwayChild) {
  // The parent passes the database through the environment. Run without that variable, the test
  // fails here instead of waiting for ever in the loop below.
  const char* target = std::getenv("YREL_KILLED_SAVE_DATABASE");
  ASSERT_NE(target, nullptr);
  CRecordingDocument* window = operations->MakeNewImageDocument(2048, 2048, 30, 1, 1, 1, 0, FALSE);
  ASSERT_NE(window, nullptr);
  ASSERT_GT(operations->SaveToDatabase(window, target, "killed"), 0);
  // Pumping goes on until the parent's kill, so that the save can go on and its file grows
  // meanwhile. There is no way out of this loop from inside.
  for (;;) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_F(RecordingFileOperationsTest, ASaveKilledMidwayIsReportedOnceAtTheNextOpeningOfItsDatabase) {
  // A program (this test's binary, as the child above) killed while its
  // save's file is partly written.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=RecordingFileOperationsTest.DISABLED_SaveKilledMidwayChild";
  std::vector<std::string> args = {self, filter, "--gtest_also_run_disabled_tests"};
  std::vector<char*> argv;
  // posix_spawn wants arrays of writable pointers ended by a null. The pointers are taken after
  // the vector of strings is complete, because adding a string later could move the others and
  // leave the pointers dangling. The environment below is built in the same order.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"YREL_KILLED_SAVE_DATABASE=" + database};
  // The child runs its one test whatever shard this run is.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "GTEST_SHARD_INDEX=", 18) != 0 && std::strncmp(*e, "GTEST_TOTAL_SHARDS=", 19) != 0)
      environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  // Lists the files named "kqv*.tmp" in the test folder. A save writes into such a file first, so
  // its presence and size show how far the child has come.
  auto temporaries = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("kqv", 0) == 0 && entry.path().extension() == ".tmp") found.push_back(entry.path());
    }
    return found;
  };
  // The samples alone make 125,829,120 bytes. A temporary larger than 0 and smaller than that is
  // certainly not complete, which is the state the kill has to hit.
  const uint64_t whole = 2048ull * 2048 * 30;
  bool partly = false;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !partly && std::chrono::steady_clock::now() < until;) {
    for (const fs::path& t : temporaries()) {
      // The child may rename or remove the file between the listing and this call. With the error
      // code such a case is skipped and polled again instead of throwing.
      std::error_code error;
      const uint64_t size = fs::file_size(t, error);
      partly = partly || (!error && size > 0 && size < whole);
    }
    if (!partly) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(child, SIGKILL);
  int status = 0;
  // Waiting collects the child and makes sure that it is gone before its files are looked at. The
  // check on `partly` comes after this, so a failed test leaves no child behind.
  waitpid(child, &status, 0);
  ASSERT_TRUE(partly) << "the child's save never had its file partly written";
  // What the crash left: the record, the empty file it names, the temporary.
  const auto rows = RecordingRows(database);
  // The record and the image file that claims its name are made before the samples are written. A
  // kill in between therefore leaves one row, one empty .kqv file and the temporary, which is what
  // the next opening has to recognise.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].second, "killed");
  ASSERT_FALSE(temporaries().empty());
  std::vector<fs::path> images;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".kqv") images.push_back(entry.path());
  ASSERT_EQ(images.size(), 1u);
  ASSERT_EQ(fs::file_size(images[0]), 0u);

  // The next start opens the database: the temporary goes, and the record
  // naming the empty file is reported once with the offer to remove it.
  Shown();
  Answer([](const UiCall& call) { return call.kind == UiKind::Box ? IDYES : IDOK; });
  ASSERT_FALSE(OpenImageDatabase(root, database.c_str()).empty());
  Pump();
  const std::vector<std::string> asked = Shown();
  ASSERT_EQ(asked.size(), 1u) << (asked.empty() ? "nothing asked" : asked.back());
  EXPECT_NE(asked[0].find("The program ended while the image of the record \"killed\" was being saved"),
            std::string::npos)
      << asked[0];
  EXPECT_NE(asked[0].find("Remove the record from the database?"), std::string::npos) << asked[0];
  EXPECT_TRUE(temporaries().empty());
  EXPECT_TRUE(RecordingRows(database).empty()) << "Yes removed the record";
  EXPECT_FALSE(fs::exists(images[0])) << "and the empty file it named";
  // Closes and reopens the same database. Record, empty file and temporary are gone by now, so
  // nothing may be asked a second time.
  root->CloseAllDatabaseWindows();
  Pump();
  ASSERT_FALSE(OpenImageDatabase(root, database.c_str()).empty());
  Pump();
  EXPECT_TRUE(Shown().empty()) << "reported once";
}

TEST_F(RecordingFileOperationsTest, OpenWithReductionFollowsTheDialogAndItsSettings) {
  CRecordingDocument* window = MakeWindow("Big");
  const LONG id = operations->SaveToDatabase(window, database.c_str(), "Big");
  AwaitJobs(window);
  const char* kCaption = "Load with reduction in size";
  // Stores a factor other than the one typed later, so both results can be told apart: Cancel must
  // leave the 4 as it was, and Load must replace it by 2.
  WriteProfileLong("LoadReduction", "EveryNthPixel", 4);
  Answer([&](const UiCall& call) { return call.caption == kCaption ? IDCANCEL : IDOK; });
  EXPECT_EQ(operations->OpenRecording(database.c_str(), id, TRUE), nullptr);
  EXPECT_EQ(GetProfileLong("LoadReduction", "EveryNthPixel", 0, 0, 100), 4) << "Cancel writes nothing";

  // The slider shows 2 as position 1; typing 2 into the pixel field and Load.
  int sliderPosition = -1;
  // Plays the user in the dialog. Text set from code is not typing, so the field's modified flag
  // is set and the loss of focus is sent by hand, as leaving the field after typing would do. The
  // slider position is read before any of this changes the dialog.
  Answer([&](const UiCall& call) {
    if (call.caption != kCaption) return IDOK;
    sliderPosition = static_cast<int>(
        SendMessageA(GetDlgItem(call.window, CLoadReductionDialog::kPlaneSlider), TBM_GETPOS, 0, 0));
    HWND edit = GetDlgItem(call.window, CLoadReductionDialog::kPixelEdit);
    SetWindowTextA(edit, "2");
    SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(CLoadReductionDialog::kPixelEdit, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(edit));
    return IDOK;
  });
  CRecordingDocument* opened = operations->OpenRecording(database.c_str(), id, TRUE);
  ASSERT_NE(opened, nullptr);
  AwaitJobs(opened);
  EXPECT_EQ(sliderPosition, 1) << "the never written plane factor reads as 2";
  const CImageGeometry g = opened->PeekMainStore()->GetGeometry();
  // With a factor of 2, 24 samples become 12 and 4 planes become 2. Mismatches then gets the same
  // factor, so it checks which samples were kept and not merely how many.
  EXPECT_EQ(g.m_nSamples, static_cast<DWORD>(kWidth / 2));
  EXPECT_EQ(g.m_nPlanes, static_cast<DWORD>(kPlanes / 2));
  EXPECT_EQ(Mismatches(opened, 2), 0);
  EXPECT_EQ(GetProfileLong("LoadReduction", "EveryNthPixel", 0, 0, 100), 2);
}

TEST_F(RecordingFileOperationsTest, LoadReductionFactorsMapToPowerOfTwoPositions) {
  // A factor between two powers of two takes the lower position: 5 lies between 4 and 8 and gives
  // 2, and 15 gives 3. The way back is exact, as position p stands for 1 << p.
  struct Case {
    double factor;
    int position;
  } cases[] = {{1, 0}, {2, 1}, {4, 2}, {5, 2}, {8, 3}, {15, 3}, {16, 4}};
  for (const Case& c : cases) EXPECT_EQ(CLoadReductionDialog::PositionOfFactor(c.factor), c.position) << c.factor;
  for (int p = 0; p <= 4; ++p) EXPECT_EQ(CLoadReductionDialog::FactorOfPosition(p), 1 << p);
  // Stored values are brought into the range 1 to 16, so 40 reads as 16 and 0 as 1. A value inside
  // the range is kept even when it is no power of two, as the 7 shows.
  struct Stored {
    long stored;
    int read;
  } stored[] = {{40, 16}, {0, 1}, {7, 7}};
  for (const Stored& s : stored) {
    WriteProfileLong("LoadReduction", "EveryNthStack", s.stored);
    CRecordingFileOptions options;
    ReadLoadReductionSettings(options);
    EXPECT_EQ(options.m_everyNthStack, s.read) << s.stored;
  }
}

TEST_F(RecordingFileOperationsTest, ExportThenImportRoundTripsAndTitlesNumberedSeries) {
  CRecordingDocument* window = MakeWindow("Series");
  Shown();
  // An unknown format must be refused before anything is written: the result is 0, the box gives
  // the reason and no file appears. Only after that does the test export for real.
  EXPECT_EQ(operations->ExportRecordingTo(window, 99, (folder / "x.bmp").string().c_str(), TRUE, 0, 0, 0, FALSE, 0, 1,
                                          2),
            0);
  EXPECT_TRUE(ShownContains(Shown(), "The export format is not supported!"));
  EXPECT_FALSE(fs::exists(folder / "x.bmp"));

  const std::string base = (folder / "cells").string();
  const std::string title(window->GetTitle());
  ASSERT_EQ(operations->ExportRecordingTo(window, eExportBmp, (base + ".bmp").c_str(), TRUE, 0, 0, 0, FALSE, 0, 1, 2),
            1);
  AwaitJobs(window);
  EXPECT_TRUE(window->IsModified()) << "an export is no save of the recording";
  EXPECT_EQ(std::string(window->GetTitle()), title) << "an export writes a copy: the window keeps its name";
  ASSERT_TRUE(fs::exists(base + "000.bmp"));
  // Writes one picture instead of the series, and the 2 among the arguments is the plane. The
  // import at the end proves it by finding the samples of plane 2 in the file's first plane.
  ASSERT_EQ(operations->ExportRecordingTo(window, eExportBmp, (folder / "single.bmp").string().c_str(), FALSE, 0, 2, 0,
                                          FALSE, 0, 1, 2),
            1);
  AwaitJobs(window);
  EXPECT_EQ(std::string(window->GetTitle()), title);

  CRecordingDocument* series = operations->ImportRecording((base + "000.bmp").c_str());
  ASSERT_NE(series, nullptr);
  AwaitJobs(series);
  EXPECT_EQ(std::string(series->GetTitle()), base + ".bmp") << "the numbered series' name without its digits";
  EXPECT_EQ(Mismatches(series), 0);

  CRecordingDocument* single = operations->ImportRecording((folder / "single.bmp").string().c_str());
  ASSERT_NE(single, nullptr);
  AwaitJobs(single);
  EXPECT_EQ(std::string(single->GetTitle()), (folder / "single.bmp").string());
  BYTE line[kWidth];
  single->PeekMainStore()->ReadLine(0, 0, 0, 5, kWidth, kImageType8Bit, line);
  EXPECT_EQ(line[3], PatternAt(2, 5, 3)) << "the single export wrote plane 2";
}

// A little-endian 8-bit grey TIFF of one strip as a header may claim it:
// `size` x `size` pixels, the strip of `stripBytes` bytes right after the
// directory (only its first `written` bytes are in the file).
std::string ClaimingTiff(uint32_t size, uint32_t stripBytes, uint32_t written) {
  // Builds the file byte by byte so that its claims and its real length can disagree. The length 4
  // is given explicitly, because the header's last byte is zero and would otherwise end the string
  // one byte early.
  std::string t = std::string("II*\0", 4);
  auto u16 = [&](uint32_t v) { t += static_cast<char>(v & 0xFF), t += static_cast<char>(v >> 8 & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  u32(8);
  // The strip starts behind 8 bytes of header, 2 bytes for the entry count, 9 entries of 12 bytes
  // and 4 bytes for the next directory's offset: 8 + 2 + 108 + 4 = 122. Adding an entry means
  // raising the 9, or every offset is wrong.
  const uint32_t entries = 9, strip = 8 + 2 + entries * 12 + 4;
  u16(entries);
  // Each entry is 12 bytes: tag, type, a count of one, and a value field of 4 bytes. A 16-bit
  // value (type 3) fills the first half and is padded with two zero bytes, so that the entries
  // after it stay in place.
  auto entry = [&](uint32_t tag, uint32_t type, uint32_t value) {
    u16(tag), u16(type), u32(1);
    type == 3 ? (u16(value), u16(0)) : u32(value);
  };
  // The tags are written in ascending order, as TIFF demands of a directory. Width and height both
  // take `size`, and the rows per strip do too, which makes the whole picture one strip.
  entry(256, 4, size), entry(257, 4, size), entry(258, 3, 8), entry(259, 3, 1), entry(262, 3, 1);
  entry(273, 4, strip), entry(277, 3, 1), entry(278, 4, size), entry(279, 4, stripBytes);
  u32(0);
  t += std::string(std::min(stripBytes, written), '\x55');
  return t;
}

TEST_F(RecordingFileOperationsTest, ARefusedPictureLeavesNoWindowAndTheBoxSaysWhy) {
  // A real JPEG of the test picture, its frame header then made to claim
  // 65500 x 65500.
  CRecordingDocument* source = MakeWindow("Source", 1);
  const std::string jpeg = (folder / "claims.jpg").string();
  ASSERT_EQ(operations->ExportRecordingTo(source, eExportJpegAccurate, jpeg.c_str(), FALSE, 0, 0, 0, FALSE, 0, 1, 2), 1);
  AwaitJobs(source);
  std::string bytes;
  {
    std::ifstream in(jpeg, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t frame = bytes.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // Behind the two marker bytes of the frame header come two bytes of length and one of precision,
  // so the height starts at offset 5 and the width at offset 7. The bytes FF DC, high byte first,
  // make 65500 in both. The compressed picture after them stays as it was.
  for (size_t at : {frame + 5, frame + 7}) bytes[at] = '\xFF', bytes[at + 1] = '\xDC';
  std::ofstream(jpeg, std::ios::binary) << bytes;
  auto write = [&](const char* name, const std::string& content) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  // The first file claims 100000 pixels a side but holds 16 strip bytes, so it is 122 + 16 = 138
  // bytes long. The second claims a strip of 10000 bytes and holds 200 - 122 = 78 of them. One is
  // refused for its size, the other for its missing data.
  const std::string huge = write("huge.tif", ClaimingTiff(100000, 16, 16));
  const std::string cut = write("cut.tif", ClaimingTiff(100, 10000, 200 - 8 - 2 - 9 * 12 - 4));
  const std::string text = write("notes.bmp", "Not a picture, only a line of text.\n");
  ASSERT_EQ(fs::file_size(huge), 138u);
  ASSERT_EQ(fs::file_size(cut), 200u);
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {
      {huge, "The picture in this file is 100000 x 100000 pixels: this program reads pictures of at most 32768 pixels a side."},
      {jpeg, "The picture in this file is 65500 x 65500 pixels: this program reads pictures of at most 32768 pixels a side."},
      {cut, "Unable to import from this file."},
      {text, "The file opens, but what it holds is not a picture this program can read."},
  };
  const size_t before = root->GetRecordingTemplate()->Documents().size();
  Shown();
  for (const Case& c : cases) {
    CRecordingDocument* window = operations->ImportRecording(c.path.c_str());
    // The refusal closes the window while its import job may still be
    // handed on: wait only while the window is open.
    const std::vector<CDocument*>& open = root->GetRecordingTemplate()->Documents();
    // The window is looked up in the list of open documents before it is asked for its job,
    // because the refusal may have destroyed it. The order of the conditions keeps a closed window
    // from being touched.
    while (window && std::find(open.begin(), open.end(), window) != open.end() && window->GetCurrentScanJob()) {
      Pump();
      std::this_thread::yield();
    }
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_EQ(root->GetRecordingTemplate()->Documents().size(), before) << c.path << ": a window stayed";
    const std::vector<std::string> shown = Shown();
    // Exactly one box is allowed: neither silence nor a second message on top of the first. Its
    // text is the file's path, a line break and the reason, so the user can tell which file was
    // meant.
    ASSERT_EQ(shown.size(), 1u) << c.path << ": " << (shown.empty() ? "no box" : shown[0] + " | " + shown.back());
    EXPECT_EQ(shown[0], c.path + "\n" + c.says);
  }
}

TEST_F(RecordingFileOperationsTest, AutoSaveNamesTheRecordingAndCountsOn) {
  CUserOptions& options = root->Options();
  options.SetUseAutoSave(1);
  options.SetText(CUserOptions::kAutoSaveBaseName, "Auto");
  options.SetText(CUserOptions::kAutoSaveDatabasePath, database);
  // The count makes the recording "Auto 7", whose file would be "Auto7.kqv". That file exists
  // already, so the number 1 is added and the image goes to "Auto71.kqv". After the save the count
  // stands at 8.
  options.SetAutoSaveCount(7);
  // A file of that name exists already: the image file is numbered.
  // (File names keep no blanks.)
  { std::FILE* f = std::fopen((folder / "Auto7.kqv").string().c_str(), "wb"); std::fclose(f); }
  CRecordingDocument* window = MakeWindow("Scan 1");
  ASSERT_EQ(operations->SaveRecording(window), 1);
  AwaitJobs(window);
  EXPECT_EQ(std::string(RecordingOf(window)->GetName()), "Auto 7");
  EXPECT_EQ(options.GetAutoSaveCount(), 8);
  EXPECT_TRUE(fs::exists(folder / "Auto71.kqv"));
  EXPECT_EQ(std::string(RecordingOf(window)->GetDatabasePath()), database);

  options.SetText(CUserOptions::kAutoSaveDatabasePath, (folder / "missing.mdb").string());
  CRecordingDocument* other = MakeWindow("Scan 2");
  Shown();
  // With no usable database the auto-save falls back to the save dialog, which is cancelled here.
  // The result is then 0, and the count stays at 8 because no recording took the number.
  Answer([](const UiCall& call) { return call.caption == "Save Image and Parameter" ? IDCANCEL : IDOK; });
  EXPECT_EQ(operations->SaveRecording(other), 0);
  const auto shown = Shown();
  EXPECT_TRUE(ShownContains(shown, "could not be opened."));
  EXPECT_EQ(options.GetAutoSaveCount(), 8) << "no database, no count";
}

TEST_F(RecordingFileOperationsTest, SaveDialogStoresTextsAndSettingsAndRefusesWithoutDatabase) {
  CRecordingDocument* window = MakeWindow("");
  // No database open or recent: the open-database dialog comes first, and
  // its Cancel ends the save with the message.
  bool fileDialog = false, saveDialog = false;
  // File dialogs are cancelled and everything else is confirmed, while the two flags record which
  // dialogs appeared. The save dialog must not come up at all once the user has declined to open a
  // database.
  Answer([&](const UiCall& call) {
    if (call.kind == UiKind::OpenFile) fileDialog = true;
    if (call.caption == "Save Image and Parameter") saveDialog = true;
    return call.kind == UiKind::OpenFile ? 0 : IDOK;
  });
  Shown();
  EXPECT_EQ(operations->SaveRecordingAs(window), 0);
  EXPECT_TRUE(fileDialog);
  EXPECT_FALSE(saveDialog);
  EXPECT_TRUE(ShownContains(Shown(), "No database specified!"));

  // Cancel of the save dialog still writes the settings back as they were read.
  root->AddRecentDatabase(database.c_str());
  WriteProfileLong("Save", "Compression", 1);
  WriteProfileLong("Save", "SaveBackground", 0);
  int runs = 0;
  // Unchecks the compression box and then cancels. The stored 1 must survive that, and since the
  // reads below fall back to -1, a value that was lost would show as -1.
  Answer([&](const UiCall& call) {
    if (call.caption != "Save Image and Parameter") return IDOK;
    ++runs;
    SendMessageA(GetDlgItem(call.window, CSaveToDatabaseDialog::kCompressCheck), BM_SETCHECK, BST_UNCHECKED, 0);
    return IDCANCEL;
  });
  EXPECT_EQ(operations->SaveRecordingAs(window), 0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(GetProfileLong("Save", "Compression", -1, -1, 9), 1);
  EXPECT_EQ(GetProfileLong("Save", "SaveBackground", -1, -1, 9), 0);

  // With the database in the recent list: the typed texts go into the
  // recording, the user comes from the environment and the file is reserved.
  setenv("USERNAME", "mira", 1);
  std::string user;
  Answer([&](const UiCall& call) {
    if (call.caption != "Save Image and Parameter") return IDOK;
    char text[64] = {};
    GetDlgItemTextA(call.window, CSaveToDatabaseDialog::kUserEdit, text, sizeof text);
    user = text;
    SetDlgItemTextA(call.window, CSaveToDatabaseDialog::kNameEdit, "Typed");
    SetDlgItemTextA(call.window, CSaveToDatabaseDialog::kNotesEdit, "two\r\nlines");
    return IDOK;
  });
  ASSERT_EQ(operations->SaveRecordingAs(window), 1);
  AwaitJobs(window);
  unsetenv("USERNAME");
  EXPECT_EQ(user, "mira");
  COleRecording* recording = RecordingOf(window);
  EXPECT_EQ(std::string(recording->GetName()), "Typed");
  EXPECT_EQ(std::string(recording->GetUser()), "mira");
  EXPECT_EQ(std::string(recording->GetDatabasePath()), database);
  EXPECT_EQ(std::string(window->GetTitle()), "Typed");
  EXPECT_TRUE(fs::exists(folder / "Typed.kqv"));
  // The samples alone are 24 x 12 x 4 = 1152 bytes. A larger file shows that image data follows
  // the header and that the reserved empty file was really filled.
  EXPECT_GT(fs::file_size(folder / "Typed.kqv"), static_cast<uintmax_t>(kWidth * kHeight * kPlanes));
}

// When no image file name can be made beside the database (here its
// "IMAGES" folder cannot be created), the user names the file: a name that
// is taken is refused with a message and the file dialog asked again.
TEST_F(RecordingFileOperationsTest, WithoutAFreeImageNameTheUserNamesTheFile) {
  // With this setting the images go into an "IMAGES" folder beside the database. The plain file of
  // that name written next keeps the folder from being created, which forces the save to ask the
  // user for a name.
  root->Options().SetSaveModel(0);
  { std::ofstream(folder / "IMAGES") << "a file where the images folder would go"; }
  { std::ofstream(folder / "Taken.kqv") << "another recording"; }
  root->AddRecentDatabase(database.c_str());
  CRecordingDocument* window = MakeWindow("Blocked");
  const std::string taken = (folder / "Taken.kqv").string(), chosen = (folder / "Chosen.kqv").string();
  std::vector<std::string> filters;
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind == UiKind::SaveFile) {
      filters.push_back(call.text);
      // The first answer names a file that exists and the second one a free file. The collected
      // filters count the rounds, so their number also shows that the refusal led to exactly one
      // more dialog.
      a.text = filters.size() == 1 ? taken : chosen;
    }
    return a;
  });
  Shown();
  ASSERT_EQ(operations->SaveRecordingAs(window), 1);
  AwaitJobs(window);
  const std::vector<std::string> shown = Shown();
  EXPECT_TRUE(ShownContains(shown, "Can not create directory")) << "the images folder";
  EXPECT_TRUE(ShownContains(shown, "Unable to \"" + taken + "\" this path for image file name."));
  ASSERT_EQ(filters.size(), 2u) << "asked again after the refusal";
  EXPECT_NE(filters[0].find("*.kqv"), std::string::npos) << filters[0];
  EXPECT_EQ(fs::file_size(folder / "Taken.kqv"), std::strlen("another recording")) << "left alone";
  ASSERT_TRUE(fs::exists(folder / "Chosen.kqv"));
  EXPECT_GT(fs::file_size(folder / "Chosen.kqv"), static_cast<uintmax_t>(kWidth * kHeight * kPlanes));
  EXPECT_EQ(std::string(RecordingOf(window)->GetDatabasePath()), database);
}

TEST_F(RecordingFileOperationsTest, SaveDialogWithoutRecordingEndsCancelled) {
  // This document has no image and thus no recording for the dialog to edit. DoModal must report
  // the error in a box and end as cancelled, so callers take the same path as for a user's Cancel.
  CRecordingDocument* empty = root->NewRecordingDocument();
  ASSERT_NE(empty, nullptr);
  Shown();
  CSaveToDatabaseDialog dialog(nullptr, empty);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(ShownContains(Shown(), "Internal program error on creating save dialog box."));
}

TEST_F(RecordingFileOperationsTest, NewDatabasesGetTheirFolderAndTheSaveDialogOpensOne) {
  SHORT ok = 0;
  // With model 2 a new database gets a folder named like itself, so "Own.mdb" becomes
  // "Own.mdb/Own.mdb". With model 0, further down, the file lies directly at the path given. The
  // current database is reported with a backslash between folder and file.
  root->Options().SetSaveModel(2);
  BSTR own = yrel::com::BstrFromUtf8((folder / "Own.mdb").string());
  ASSERT_EQ(darvo->NewDatabase(own, &ok), S_OK);
  SysFreeString(own);
  EXPECT_EQ(ok, -1);
  EXPECT_TRUE(fs::is_regular_file(folder / "Own.mdb" / "Own.mdb")) << "a folder of its own";
  EXPECT_EQ(root->GetCurrentImageDatabase(), (folder / "Own.mdb").string() + "\\Own.mdb");
  root->Options().SetSaveModel(0);
  BSTR flat = yrel::com::BstrFromUtf8((folder / "Flat.mdb").string());
  ASSERT_EQ(darvo->NewDatabase(flat, &ok), S_OK);
  SysFreeString(flat);
  EXPECT_TRUE(fs::is_regular_file(folder / "Flat.mdb"));
  BSTR missing = yrel::com::BstrFromUtf8((folder / "missing.mdb").string());
  ASSERT_EQ(darvo->OpenDatabase(missing, &ok), S_OK);
  SysFreeString(missing);
  EXPECT_EQ(ok, 0);

  // "Open MDB" in the save dialog opens the chosen database and selects it.
  root->Options().SetSaveModel(2);
  CRecordingDocument* window = MakeWindow("Picked");
  std::string listed;
  // The two kinds of call nest: while the save dialog is being answered, the click on its button
  // raises the file dialog, which comes back into this same responder. The list is read after the
  // click returns, when the chosen database has been added and selected.
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind == UiKind::OpenFile) {
      a.text = database;
    } else if (call.caption == "Save Image and Parameter") {
      HWND button = GetDlgItem(call.window, CSaveToDatabaseDialog::kOpenDatabaseButton);
      SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(CSaveToDatabaseDialog::kOpenDatabaseButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
      HWND list = GetDlgItem(call.window, CSaveToDatabaseDialog::kDatabaseList);
      char text[512] = {};
      SendMessageA(list, LB_GETTEXT, SendMessageA(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
      listed = text;
    }
    return a;
  });
  ASSERT_EQ(operations->SaveRecordingAs(window), 1);
  AwaitJobs(window);
  EXPECT_EQ(listed, database);
  EXPECT_EQ(std::string(RecordingOf(window)->GetDatabasePath()), database);
  EXPECT_TRUE(fs::exists(folder / "Picked.kqv"));
}

TEST_F(RecordingFileOperationsTest, TheSaveDialogListsEveryOpenDatabaseOnceAndPicksTheActiveOne) {
  SHORT ok = 0;
  root->Options().SetSaveModel(0);
  const std::string first = (folder / "First.mdb").string(), second = (folder / "Second.mdb").string();
  // Creating the databases in this order leaves the second one's window active. The test then goes
  // back to the first, so a dialog that simply picked the one opened last would fail.
  for (const std::string& path : {first, second}) {
    BSTR name = yrel::com::BstrFromUtf8(path);
    ASSERT_EQ(darvo->NewDatabase(name, &ok), S_OK);
    SysFreeString(name);
    ASSERT_EQ(ok, -1) << path;
  }
  root->AddRecentDatabase(database.c_str());
  // The user goes back to the window of the first database.
  CDatabaseDocument* firstWindow = nullptr;
  for (CDocument* document : root->GetDatabaseTemplate()->Documents())
    if (static_cast<CDatabaseDocument*>(document)->GetDatabasePath() == first)
      firstWindow = static_cast<CDatabaseDocument*>(document);
  ASSERT_NE(firstWindow, nullptr);
  firstWindow->MakeCurrentDatabaseDocument();
  CRecordingDocument* window = MakeWindow("Listed");
  std::vector<std::string> entries;
  std::string selected;
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.caption != "Save Image and Parameter") return a;
    HWND list = GetDlgItem(call.window, CSaveToDatabaseDialog::kDatabaseList);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[512] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.push_back(text);
    }
    char text[512] = {};
    SendMessageA(list, LB_GETTEXT, SendMessageA(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
    selected = text;
    // Cancels after reading the list, so nothing is saved and SaveRecordingAs returns 0. The other
    // dialogs keep the default answer.
    a.result = IDCANCEL;
    return a;
  });
  EXPECT_EQ(operations->SaveRecordingAs(window), 0);
  EXPECT_EQ(entries, (std::vector<std::string>{first, second, database}))
      << "the open databases in their order, then the recent one not open";
  EXPECT_EQ(selected, first) << "the database whose window the user came from";
}

// A save whose file is not written keeps the window's data unsaved: the
// window stays modified (its title marked) and the user is told why. The
// database describes no file that is not there: a new record goes again
// with the empty file that claimed its name (the recording belongs to no
// record then, so its next save asks for one), a record saved over holds
// what it held before.
TEST_F(RecordingFileOperationsTest, ASaveWhoseFileIsNotWrittenLeavesTheWindowModifiedAndSaysWhy) {
  // 24 x 12 x 2048 = 589,824 bytes. The stack has to be this large so that the file limit set
  // below stops the image file but not the small write to the database.
  constexpr int kManyPlanes = 2048;  // 576 KB of samples
  // Each case carries its own way of making the write fail, and newRecord says which outcome to
  // expect: a record that goes again, or an older record that keeps its contents.
  struct Case {
    const char* what;
    std::function<void(CRecordingDocument*)> save;  // ends with the write started
    bool newRecord;
  };
  const Case cases[] = {
      {"the file system refuses the file's growth (a full file)",
       [&](CRecordingDocument* window) {
         // Samples no compression makes smaller.
         CImageDataStore* store = window->PeekMainStore();
         unsigned seed = 12345;
         BYTE line[kWidth];
         for (int z = 0; z < kManyPlanes; ++z)
           for (int y = 0; y < kHeight; ++y) {
             // A simple generator with a fixed seed: the product wraps in unsigned arithmetic and
             // the top byte is taken, so the samples look random yet are the same in each run.
             for (BYTE& b : line) b = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 24);
             store->WriteLine(0, 0, z, y, kWidth, kImageType8Bit, line);
           }
         // The limit applies to each file the process writes. The database may still grow by 256
         // KB, enough for the record, while the assertion below makes sure that the samples exceed
         // the limit by more than 128 KB.
         const uintmax_t limit = fs::file_size(database) + 256 * 1024;
         ASSERT_GT(static_cast<uintmax_t>(kWidth) * kHeight * kManyPlanes, limit + 128 * 1024);
         // By default this signal ends the process when a file grows past its limit. Ignored, it
         // lets the write fail with an error, which is the case to be tested.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit small{limit, limit};
         rlimit old{};
         getrlimit(RLIMIT_FSIZE, &old);
         // The hard limit stays as it was. Lowering it too would keep a process without special
         // rights from raising the soft limit again, and every later test would run under the
         // small one.
         small.rlim_max = old.rlim_max;
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
         const LONG id = operations->SaveToDatabase(window, database.c_str(), "Big");
         AwaitJobs(window);
         // Put back only after AwaitJobs, since the worker writes the file while this thread
         // waits. Restoring the limit earlier could let the save succeed.
         setrlimit(RLIMIT_FSIZE, &old);
         std::signal(SIGXFSZ, SIG_DFL);
         EXPECT_GT(id, 0) << "the record was written before the image file";
       },
       true},
      {"the image file's place is taken by a folder",
       [&](CRecordingDocument* window) {
         RecordingOf(window)->SetNotes("kept");
         ASSERT_GT(operations->SaveToDatabase(window, database.c_str(), "Big"), 0);
         AwaitJobs(window);
         ASSERT_FALSE(window->IsModified());
         fs::remove(folder / "Big.kqv");
         // A folder of the image's name cannot be replaced by a file, so the second save fails at
         // its target. The notes tell the two saves apart: the record must still say "kept"
         // although the window by now holds "not kept".
         fs::create_directory(folder / "Big.kqv");
         window->SetModifiedFlag(TRUE);
         root->AddRecentDatabase(database.c_str());
         root->Options().SetDatabaseWarnOverwrite(0);
         RecordingOf(window)->SetNotes("not kept");
         ASSERT_EQ(operations->SaveRecording(window), 1) << "saved over its record";
         AwaitJobs(window);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingDocument* window = MakeWindow("Big", kManyPlanes);
    Shown();
    c.save(window);
    const std::vector<std::string> shown = Shown();
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(std::string(window->GetTitle()), "Big *");
    const std::string file = (folder / "Big.kqv").string();
    EXPECT_TRUE(ShownContains(shown, "Unable to write to image file.")) << ::testing::PrintToString(shown);
    EXPECT_TRUE(ShownContains(shown, "Big.kqv")) << "the message names the file";
    // The check passes when nothing is there, when the folder of the second case is there, or when
    // the file is empty. What it rules out is an image file with part of the data in it.
    EXPECT_FALSE(fs::is_regular_file(file) && fs::file_size(file) > 0) << "no part of a file is left";
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    const auto rows = RecordingRows(database);
    if (c.newRecord) {
      EXPECT_TRUE(rows.empty()) << rows.size() << " records left";
      EXPECT_FALSE(fs::exists(file)) << "the name's claim went with its record";
      // A recording that still named the removed record would make the next save try to write over
      // it. Path and id are therefore cleared together, while the other branch expects both to
      // stay.
      EXPECT_TRUE(RecordingOf(window)->GetDatabasePath().IsEmpty()) << "the recording still names the record";
      EXPECT_EQ(RecordingOf(window)->m_recordingId, 0);
    } else {
      ASSERT_EQ(rows.size(), 1u);
      CFastViewInformation kept;
      ASSERT_TRUE(ParsedDescription(database, rows[0].first, kept));
      EXPECT_STREQ(kept.GetText(CFastViewInformation::kNotes), "kept") << "the record holds what it held before";
      EXPECT_EQ(std::string(RecordingOf(window)->GetDatabasePath()), database);
      EXPECT_EQ(RecordingOf(window)->m_recordingId, rows[0].first);
    }
    // Clearing the flag first lets the window close without asking about unsaved data. What bears
    // the name "Big.kqv" is then removed, be it a file or a folder, so the next case finds the
    // name free.
    window->SetModifiedFlag(FALSE);
    window->OnCloseDocument();
    Pump();
    fs::remove_all(folder / "Big.kqv");
  }
}

// A window closed while its save writes asks nothing and closes; the save
// runs on under the session and writes the whole file its record names. A
// save the user stops with the window's "Stop" leaves neither the record
// nor a file, and the window modified; the open database window no longer
// lists the record.
TEST_F(RecordingFileOperationsTest, AWindowClosedWhileItsSaveRunsLeavesTheWholeFileAndItsRecord) {
  constexpr int kSide = 1024, kStackPlanes = 20;  // 20 MB of samples
  const struct {
    const char* what;
    bool close;  // else the window's "Stop"
  } cases[] = {{"the window closes", true}, {"the user stops the save", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingDocument* window = operations->MakeNewImageDocument(kSide, kSide, kStackPlanes, 1, 1, 1, 0, FALSE);
    ASSERT_NE(window, nullptr);
    std::vector<BYTE> line(kSide);
    for (int z = 0; z < kStackPlanes; ++z)
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) line[x] = PatternAt(z, y, x);
        window->PeekMainStore()->WriteLine(0, 0, z, y, kSide, kImageType8Bit, line.data());
      }
    window->SetModifiedFlag(TRUE);
    // Opened once and kept for both cases, because the stopped save has to disappear from the list
    // of a window that is already open.
    if (DatabaseWindows(root).empty()) ASSERT_EQ(OpenThroughAutomation(darvo, false, database), -1);
    Shown();
    // The save's thread waits at its first look at the image while this
    // thread holds the image's lock, so the close or the stop below comes
    // while the save runs however the threads are scheduled.
    auto held = std::make_unique<CImageDataStore::Hold>(*window->PeekMainStore());
    const LONG id = operations->SaveToDatabase(window, database.c_str(), "Stack");
    ASSERT_GT(id, 0);
    ASSERT_NE(window->GetCurrentScanJob(), nullptr) << "the save still writes";
    if (c.close) {
      // The lock belongs to the window's own image, so it is let go before the window closes. The
      // save then runs on without the window while the loop below waits until the session's job
      // list is empty.
      held.reset();
      window->OnCloseDocument();
      while (root->GetJobList()->Purge() > 0) {
        Pump();
        std::this_thread::yield();
      }
    } else {
      // The stop is requested while the worker is still held at the image's lock, and the lock is
      // released afterwards. The save therefore meets the request before it can have written the
      // whole file.
      window->RequestStopFirstJob();
      held.reset();
      AwaitJobs(window);
    }
    Pump();
    const std::vector<std::string> shown = Shown();
    EXPECT_TRUE(shown.empty()) << "nothing was asked or reported: " << (shown.empty() ? "" : shown[0]);
    const std::string file = (folder / "Stack.kqv").string();
    const auto rows = RecordingRows(database);
    if (!c.close) {
      EXPECT_TRUE(window->IsModified());
      EXPECT_TRUE(rows.empty()) << "the stopped save's record is left";
      EXPECT_FALSE(fs::exists(file)) << "the stopped save left a file";
      EXPECT_EQ(DatabaseWindows(root)[0]->GetRecordCount(), 0) << "the database window lists the record";
      window->SetModifiedFlag(FALSE);
      window->OnCloseDocument();
      Pump();
      continue;
    }
    ASSERT_EQ(rows, (std::vector<std::pair<long, std::string>>{{id, "Stack"}}));
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_GT(fs::file_size(file), static_cast<uintmax_t>(kSide) * kSide * kStackPlanes) << "the whole file";
    CRecordingDocument* opened = operations->OpenRecording(database.c_str(), id, FALSE);
    ASSERT_NE(opened, nullptr);
    AwaitJobs(opened);
    EXPECT_EQ(opened->PeekMainStore()->GetGeometry().m_nPlanes, static_cast<DWORD>(kStackPlanes));
    EXPECT_EQ(Mismatches(opened), 0);
    opened->OnCloseDocument();
    Pump();
    // Removes the file and the record, so that the next case can use the name "Stack" again and
    // the row count starts from none.
    fs::remove(file);
    COleRecording::DeleteFromDatabase(database.c_str(), id);
  }
}

TEST_F(RecordingFileOperationsTest, OverwriteWarningAnsweredNoSavesAsANewRecord) {
  CRecordingDocument* window = MakeWindow("First");
  const LONG id = operations->SaveToDatabase(window, database.c_str(), "First");
  AwaitJobs(window);
  root->AddRecentDatabase(database.c_str());
  root->Options().SetDatabaseWarnOverwrite(1);
  bool asked = false, dialog = false;
  Answer([&](const UiCall& call) {
    // The warning is answered with No and all else with OK. No does not end the save: it leads on
    // to the save dialog, and the recording ends up with a higher id than the record it left
    // alone.
    if (call.text.find("Overwrite existing recordset") != std::string::npos) {
      asked = true;
      return IDNO;
    }
    if (call.caption == "Save Image and Parameter") dialog = true;
    return IDOK;
  });
  ASSERT_EQ(operations->SaveRecording(window), 1);
  AwaitJobs(window);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(dialog) << "No turns the save into a save-as";
  EXPECT_GT(RecordingOf(window)->m_recordingId, id);
}

TEST_F(RecordingFileOperationsTest, OpeningADatabaseShowsItsRecordsInANewDatabaseWindow) {
  for (const char* name : {"Alpha", "Beta"}) {
    CRecordingDocument* window = MakeWindow(name);
    ASSERT_GT(operations->SaveToDatabase(window, database.c_str(), name), 0);
    AwaitJobs(window);
  }
  root->Options().SetSaveModel(0);
  // Each row opens one database, or fails to, in the view the option asks for: 0 starts in the
  // form, 1 in the table and 2 in the gallery. The row with the absent file gives 0 and must add
  // no window.
  struct Case {
    bool create;
    std::string path;
    SHORT ok;
    int records;  // -1: no window
    long startView;  // the user option the window starts in
    CDatabaseDocument::ViewMode mode;
  } cases[] = {
      {false, database, -1, 2, 0, CDatabaseDocument::kFormView},
      {false, database, -1, 2, 1, CDatabaseDocument::kTableView},  // a file may be open in several windows
      {false, (folder / "missing.mdb").string(), 0, -1, 0, CDatabaseDocument::kFormView},
      {true, (folder / "Fresh.mdb").string(), -1, 0, 2, CDatabaseDocument::kGalleryView},
  };
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    root->Options().SetDatabaseStartView(c.startView);
    EXPECT_EQ(OpenThroughAutomation(darvo, c.create, c.path), c.ok);
    Pump();
    const std::vector<CDatabaseDocument*> windows = DatabaseWindows(root);
    if (c.records < 0) {
      EXPECT_EQ(windows.size(), expected) << "a failed open leaves no window";
      continue;
    }
    // The expected number is raised inside the assertion, and the row that fails has already left
    // the loop through `continue`. Over the four rows it thus goes 1, 2, 2, 3.
    ASSERT_EQ(windows.size(), ++expected);
    CDatabaseDocument* shown = windows.back();
    EXPECT_EQ(root->GetCurrentDatabaseDocument(), shown);
    EXPECT_EQ(shown->GetHost(), root->DatabaseHost());
    EXPECT_EQ(shown->GetRecordCount(), c.records);
    ASSERT_NE(shown->GetFrame(), nullptr);
    EXPECT_TRUE(IsWindow(shown->GetFrame()->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(shown->GetFrame()->m_hWnd));
    EXPECT_EQ(root->GetCurrentImageDatabase(), c.path);
    EXPECT_STREQ((*root->RecentDatabases())[0], c.path.c_str());
    EXPECT_EQ(shown->GetViewMode(), c.mode);
    if (c.mode == CDatabaseDocument::kFormView && c.records > 0)
      EXPECT_EQ(ShownName(shown), "Alpha") << "the form starts at the first record";
  }
  root->Options().SetDatabaseStartView(0);  // the options outlive the session in the profile
  // The window's Load opens its record through the session in an image window.
  const size_t recordings = root->GetRecordingTemplate()->Documents().size();
  // The oldest window still stands on its first record, "Alpha", so that is the one that opens.
  // The new image window is found as the last document of the template, after checking that
  // exactly one was added.
  ASSERT_TRUE(DatabaseWindows(root)[0]->LoadChosen(FALSE));
  const auto& documents = root->GetRecordingTemplate()->Documents();
  ASSERT_EQ(documents.size(), recordings + 1);
  auto* loaded = static_cast<CRecordingDocument*>(documents.back());
  AwaitJobs(loaded);
  EXPECT_EQ(std::string(loaded->GetTitle()), "Alpha");
  EXPECT_EQ(Mismatches(loaded), 0);
  // Logging out closes them all.
  EXPECT_TRUE(root->CloseAllDatabaseWindows());
  Pump();
  EXPECT_TRUE(DatabaseWindows(root).empty());
  EXPECT_EQ(root->GetCurrentDatabaseDocument(), nullptr);
}

TEST_F(RecordingFileOperationsTest, SavesIntoADatabaseRefreshItsOpenWindowsOnly) {
  const std::string other = (folder / "Other.mdb").string();
  yrel::dao::CreateDatabaseFromScript(other, RecordingDatabaseScript());
  // The same database is opened first and third with another in between. A refresh that reached
  // just one window of a file, or all windows regardless of file, would give counts other than {1,
  // 0, 1}.
  ASSERT_EQ(OpenThroughAutomation(darvo, false, database), -1);
  ASSERT_EQ(OpenThroughAutomation(darvo, false, other), -1);
  ASSERT_EQ(OpenThroughAutomation(darvo, false, database), -1);
  const std::vector<CDatabaseDocument*> windows = DatabaseWindows(root);
  ASSERT_EQ(windows.size(), 3u);
  auto counts = [&] {
    std::vector<int> n;
    for (CDatabaseDocument* w : windows) n.push_back(w->GetRecordCount());
    return n;
  };
  ASSERT_EQ(counts(), (std::vector<int>{0, 0, 0}));

  CRecordingDocument* window = MakeWindow("Named");
  ASSERT_GT(operations->SaveToDatabase(window, database.c_str(), "Named"), 0);
  AwaitJobs(window);
  EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1}));

  // The session's own save (auto-save here) tells the windows as well.
  root->Options().SetUseAutoSave(1);
  root->Options().SetText(CUserOptions::kAutoSaveBaseName, "Auto");
  root->Options().SetText(CUserOptions::kAutoSaveDatabasePath, other);
  root->Options().SetAutoSaveCount(3);
  CRecordingDocument* saved = MakeWindow("Scan");
  ASSERT_EQ(operations->SaveRecording(saved), 1);
  AwaitJobs(saved);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ShownName(windows[1]), "Auto 3");

  // Released windows keep no access until the next refresh of all windows.
  auto access = [&] {
    std::vector<BOOL> a;
    for (CDatabaseDocument* w : windows) a.push_back(w->HasDatabaseAccess());
    return a;
  };
  // Giving up access is what allows the file to be replaced. It must reach both windows of that
  // database, the first and the third, and leave the second one connected. Paths decide here, not
  // window order.
  root->ReleaseDatabaseWindows(database.c_str());
  EXPECT_EQ(access(), (std::vector<BOOL>{FALSE, TRUE, FALSE}));
  root->RefreshAllImageWindows(FALSE);
  EXPECT_EQ(access(), (std::vector<BOOL>{TRUE, TRUE, TRUE}));
  // A recording replacing its database file reaches them the same way.
  IDatabaseOwnerLink* owner = root->GetSessionRecording()->GetDatabaseOwnerLink();
  // The link carries the path as a plain machine word, so the string must stay alive during the
  // call. Release and replaced form a pair: the windows of that file lose access with the first
  // and get it back with the second.
  EXPECT_EQ(owner->ReleaseDatabaseFile(reinterpret_cast<LinkWord>(other.c_str())), 1);
  EXPECT_EQ(access(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));
  EXPECT_EQ(owner->DatabaseFileReplaced(reinterpret_cast<LinkWord>(other.c_str())), 1);
  EXPECT_EQ(access(), (std::vector<BOOL>{TRUE, TRUE, TRUE}));
  // So does the recording an image window holds.
  COleRecording* held = nullptr;
  // The recording held by an image window has its own link, and this part checks that it leads to
  // the same windows as the session's. The use taken here is given back at the end of the test.
  ASSERT_TRUE(saved->PeekMainStore()->GetRecording(&held));
  held->GetDatabaseOwnerLink()->ReleaseDatabaseFile(reinterpret_cast<LinkWord>(database.c_str()));
  EXPECT_EQ(access(), (std::vector<BOOL>{FALSE, TRUE, FALSE}));
  held->GetDatabaseOwnerLink()->DatabaseFileReplaced(reinterpret_cast<LinkWord>(database.c_str()));
  EXPECT_EQ(access(), (std::vector<BOOL>{TRUE, TRUE, TRUE}));
  held->Release();
}

TEST_F(RecordingFileOperationsTest, RefreshingAllImageWindowsHandsTheirViewsTheOptionsTimeUnit) {
  CRecordingDocument* first = MakeWindow("First");
  CRecordingDocument* second = MakeWindow("Second");
  // Three different units in a row mean that at least two rounds bring a real change, whatever
  // unit the views start with. Both windows are checked, so a refresh of the active one alone
  // would fail.
  for (long unit : {2L, 1L, 0L}) {
    root->Options().SetMeanOfRoisUnit(unit);
    root->RefreshAllImageWindows(FALSE);
    EXPECT_EQ(first->ViewManager().GetTimeUnit(), unit);
    EXPECT_EQ(second->ViewManager().GetTimeUnit(), unit);
  }
}

TEST_F(RecordingFileOperationsTest, RecordingsCopiedInOneDatabaseWindowPasteIntoAnother) {
  for (const char* name : {"Alpha", "Beta"}) {
    CRecordingDocument* window = MakeWindow(name);
    ASSERT_GT(operations->SaveToDatabase(window, database.c_str(), name), 0);
    AwaitJobs(window);
  }
  const std::string other = (folder / "Other.mdb").string();
  yrel::dao::CreateDatabaseFromScript(other, RecordingDatabaseScript());
  ASSERT_EQ(OpenThroughAutomation(darvo, false, database), -1);
  ASSERT_EQ(OpenThroughAutomation(darvo, false, other), -1);
  const std::vector<CDatabaseDocument*> windows = DatabaseWindows(root);
  ASSERT_EQ(windows.size(), 2u);
  CDatabaseDocument* source = windows[0];
  CDatabaseDocument* target = windows[1];
  EXPECT_FALSE(target->GetCommandStates().paste) << "nothing copied yet";

  source->SetViewModeValue(CDatabaseDocument::kTableView);
  // Index 1 is the second record, "Beta". Choosing it and not the first makes sure that the
  // selection decides what is copied, which the title of the loaded recording confirms later.
  ASSERT_TRUE(source->SetRecordSelected(1));
  source->CopyChosen();
  EXPECT_GT(source->GetCopyListSize(), 0u);
  EXPECT_TRUE(target->GetCommandStates().paste) << "the list is the session's, not the window's";
  ASSERT_TRUE(target->PasteFromList());
  Pump();
  EXPECT_EQ(target->GetRecordCount(), 1) << "the target window reloaded";
  EXPECT_EQ(source->GetRecordCount(), 2) << "a copy keeps the source";

  // The pasted recording opens whole from the target database.
  const size_t recordings = root->GetRecordingTemplate()->Documents().size();
  ASSERT_TRUE(target->LoadChosen(FALSE));
  const auto& documents = root->GetRecordingTemplate()->Documents();
  ASSERT_EQ(documents.size(), recordings + 1);
  auto* loaded = static_cast<CRecordingDocument*>(documents.back());
  AwaitJobs(loaded);
  EXPECT_EQ(std::string(loaded->GetTitle()), "Beta");
  EXPECT_EQ(Mismatches(loaded), 0);

  // A drag with move takes the dragged recording out of its source.
  source->ClearRecordSelected(1);
  ASSERT_TRUE(source->SetRecordSelected(0));
  // The payload is a global memory block that this test owns, so it is freed here after the paste.
  // The TRUE given to PasteRecords makes it a move, which is why the source goes from two records
  // to one while the target gains its second.
  HGLOBAL payload = source->CreateClipboardData();
  ASSERT_NE(payload, nullptr);
  EXPECT_TRUE(target->PasteRecords(payload, TRUE));
  GlobalFree(payload);
  Pump();
  EXPECT_EQ(target->GetRecordCount(), 2);
  EXPECT_EQ(source->GetRecordCount(), 1) << "both windows reloaded";
}

}  // namespace

namespace {

TEST(ExportChoices, DefaultsPickChannelsByColourAndNameAndFallBackForUnavailableKinds) {
  // Colours are picked first: 0x0000FF is red and 0xFF0000 is blue, so the second case gives red =
  // 1 and blue = 0 and leaves green at -1. In the third case channel 3 alone has a fitting colour,
  // green, and the grey channels 0 and 1 fill red and blue in order.
  struct Case {
    std::vector<int> colours;  // 0x00BBGGRR
    std::vector<const char*> names;
    int red, green, blue;
    std::vector<int> wavelengths, ratios;
  } cases[] = {
      {{0x0000FF, 0x00FF00, 0xFF0000}, {"FITC", "Ca", "R1"}, 0, 1, 2, {0}, {1, 2}},
      {{0xFF0000, 0x0000FF}, {"A", "B"}, 1, -1, 0, {0, 1}, {}},  // green stays none: both channels are taken
      {{0x808080, 0x808080, 0x808080, 0x00FF00}, {"C1", "C2", "C3", "C4"}, 0, 3, 1, {0, 1, 2, 3}, {}},
  };
  for (const Case& c : cases) {
    const int channels = static_cast<int>(c.colours.size());
    std::vector<int> types(channels, kImageType8Bit);
    CImageDataStore* store = new CImageDataStore;
    // The store is made with two planes, and that is what makes a series available to export. One
    // plane and one time point would leave just the single picture.
    ASSERT_TRUE(store->Allocate(channels, 1, 2, 4, 4, types.data(), -1, nullptr));
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(store->GetChannelColorTable(&table) && table);
    for (int k = 0; k < channels; ++k) table->SetChannelColor(k, c.colours[k]), table->SetChannelName(k, c.names[k]);
    table->DropUse();
    CExportSettings s;
    ASSERT_TRUE(s.SetDefaults(store));
    EXPECT_EQ(s.m_channelForRed, c.red) << c.names[0];
    EXPECT_EQ(s.m_channelForGreen, c.green) << c.names[0];
    EXPECT_EQ(s.m_channelForBlue, c.blue) << c.names[0];
    EXPECT_EQ(s.m_firstChannels, c.wavelengths);
    EXPECT_EQ(s.m_secondChannels, c.ratios);
    // The first ratio starts as wavelength 0 over wavelength 1. In the first case the names leave
    // just channel 0 in that list, so the denominator is -1; in the second it is 0 over 1.
    EXPECT_EQ(s.m_numerators[0], c.wavelengths.empty() ? -1 : c.wavelengths[0]);
    EXPECT_EQ(s.m_denominators[0], c.wavelengths.size() > 1 ? c.wavelengths[1] : -1);
    EXPECT_EQ(s.GetChannelName(0), c.names[0]);
    EXPECT_TRUE(s.m_seriesAvailable) << "two planes";
    store->Release();
  }
  CExportSettings s;
  EXPECT_EQ(s.GetChannelName(6), "Ch7");
  s.m_seriesAvailable = true;
  // A kind that is not available falls back to raw data: to the raw series when a series can be
  // made, else to the single raw picture. The fresh settings offer no window contents, so the
  // window series is always replaced here.
  EXPECT_EQ(s.NormalSeriesKind(CExportSettings::eWindowSeries), CExportSettings::eRawDataSeries);
  s.m_seriesAvailable = false;
  EXPECT_EQ(s.NormalSeriesKind(CExportSettings::eWindowSeries), CExportSettings::eRawDataSingle);
  CImageDataStore* table = new CImageDataStore;
  const int one = kImageType8Bit;
  ASSERT_TRUE(table->Allocate(1, 1, 1, 1, 4, &one, -1, nullptr));
  table->SetImageKind(kImageKindMeanOfRoi);
  EXPECT_FALSE(s.SetDefaults(table)) << "region means are no export";
  table->Release();
}

TEST(ExportChoices, DefaultsLetGoOfThePictureThatCopiesShare) {
  CImageDataStore* store = new CImageDataStore;
  const int type = kImageType8Bit;
  ASSERT_TRUE(store->Allocate(1, 1, 1, 4, 4, &type, -1, nullptr));
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  ASSERT_NE(bitmap, nullptr);
  CExportSettings settings;
  // The shared holder takes over the bitmap, which must therefore not be deleted here. Copying the
  // settings adds a holder and does not copy the picture, so the count rises to 2.
  settings.m_picture = CSharedBitmap(bitmap);
  CExportSettings copy = settings;
  EXPECT_EQ(copy.m_picture.Get(), bitmap);
  EXPECT_EQ(settings.m_picture.UseCount(), 2);
  ASSERT_TRUE(settings.SetDefaults(store));
  EXPECT_TRUE(settings.m_picture.IsEmpty());
  EXPECT_EQ(copy.m_picture.UseCount(), 1) << "the copy keeps the picture";
  // Assigning the emptied settings drops the last holder, and the bitmap is deleted with it.
  // GetObjectA answers 0 for a handle that no longer exists, which proves the deletion.
  copy = settings;
  BITMAP info{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0) << "the last holder deleted it";
  store->Release();
}

TEST(ExportChoices, GalleryEntriesFrameRatesAndFileNames) {
  CExportSettings s;
  s.m_galleryAvailable = s.m_seriesAvailable = s.m_windowSingleAvailable = true;
  // The gallery sizes are halved step by step down to 512: 4096, 2048, 1024, 512. A full size of
  // 400 lies below that, so a single entry without numbers is offered instead.
  s.m_fullGalleryWidth = s.m_fullGalleryHeight = 4096;
  std::vector<std::string> texts;
  for (const auto& t : CExportImportDialog::ImageTypes(s)) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Raw data single", "Raw data series", "Contents of image window single",
                                             "Gallery 4096 x 4096", "Gallery 2048 x 2048", "Gallery 1024 x 1024",
                                             "Gallery 512 x 512"}));
  s.m_fullGalleryWidth = s.m_fullGalleryHeight = 400;
  EXPECT_EQ(CExportImportDialog::ImageTypes(s).back().text, "Gallery");
  struct Rate {
    double stored, chosen;
    bool listed;
  } rates[] = {{9.5, 8, true}, {0.5, 0.5, false}, {30, 30, true}, {100, 30, true}, {1, 1, true}};
  for (const Rate& r : rates) {
    // Starts as the opposite of what is expected, so the check passes only if the function really
    // writes the flag.
    bool listed = !r.listed;
    EXPECT_EQ(CExportImportDialog::ListedFrameRate(r.stored, &listed), r.chosen) << r.stored;
    EXPECT_EQ(listed, r.listed) << r.stored;
  }
  // The digits go between name and extension, and an extension already typed is not doubled. The
  // dot in "d.x/cells" belongs to the folder, so nothing is cut off there.
  struct Name {
    const char *typed, *extension;
    bool numbered;
    const char* path;
  } names[] = {{"d/cells", ".bmp", true, "d/cells000.bmp"}, {"d/cells.tif", ".tif", true, "d/cells000.tif"},
               {"d/cells", ".bmp", false, "d/cells.bmp"}, {"d.x/cells", "", true, "d.x/cells000"}};
  for (const Name& n : names)
    EXPECT_EQ(CExportImportDialog::ExportFileName(n.typed, n.extension, n.numbered), n.path) << n.typed;
}

}  // namespace

TEST_F(RecordingFileOperationsTest, ExportAndImportDialogsRunHeadlessAndKeepTheirSettings) {
  CRecordingDocument* window = MakeWindow("Dialog");
  CImageFormatRegistry registry;
  ASSERT_TRUE(registry.Build());
  CSafeString filter;
  ASSERT_TRUE(registry.BuildFilter(filter, true));
  // The 1-based filter position of the BMP entry.
  int bmp = 0, position = 0;
  const std::string text = static_cast<const char*>(filter);
  // The filter text is a chain of name and pattern pairs parted by bars, and each pass steps over
  // one pair. Positions are counted from 1, as file dialogs do, so 0 can stand for "not found". An
  // empty name marks the end.
  for (size_t at = 0; at < text.size() && !bmp;) {
    const size_t bar = text.find('|', at);
    if (bar == std::string::npos || bar == at) break;
    ++position;
    if (text.compare(at, bar - at, "BMP - Windows Bitmap (*.bmp)") == 0) bmp = position;
    at = text.find('|', bar + 1) + 1;
  }
  ASSERT_GT(bmp, 0);
  WriteProfileLong("Export", "Series", 1);
  WriteProfileLong("Export", "FilterIndex", 2);
  // Cancel keeps the filter index, writes series and mono.
  Answer([](const UiCall& call) { return call.kind == UiKind::SaveFile ? 0 : IDOK; });
  EXPECT_EQ(operations->ExportRecording(window), 0);
  // Cancel must not change the filter the user had last time, so the 2 stored above stays. The
  // profile counts from 0, as the end of the export part shows: dialog position `bmp` is stored as
  // bmp - 1.
  EXPECT_EQ(GetProfileLong("Export", "FilterIndex", -1, -1, 99), 2);
  EXPECT_EQ(GetProfileLong("Export", "Mono", -1, -1, 9), 0);

  // A raw series to an existing first file asks, naming the "000" file; No asks again.
  const std::string base = (folder / "dlg").string();
  { std::FILE* f = std::fopen((base + "000.bmp").c_str(), "wb"); std::fclose(f); }
  std::vector<std::string> questions;
  int saves = 0;
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind == UiKind::SaveFile) {
      ++saves;
      // The typed name has neither digits nor extension. For a series of bitmaps the export makes
      // "dlg000.bmp" of it, and the question about overwriting has to name that file and not the
      // one typed.
      a.text = base;
      a.number = bmp;
    } else if (call.text.find("already exists") != std::string::npos) {
      questions.push_back(call.text);
      EXPECT_EQ(call.caption, "Export");
      EXPECT_EQ(call.style, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
      // The first round says No, which brings the file dialog back; the second says Yes. Hence two
      // save dialogs and two questions, and the existing file is replaced at the end.
      a.result = saves == 1 ? IDNO : IDYES;
    }
    return a;
  });
  ASSERT_EQ(operations->ExportRecording(window), 1);
  AwaitJobs(window);
  EXPECT_EQ(saves, 2);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], base + "000.bmp already exists\nDo you want to overwrite it?");
  EXPECT_GT(fs::file_size(base + "003.bmp"), 0u) << "four planes, numbered from 000";
  EXPECT_EQ(GetProfileLong("Export", "FilterIndex", -1, -1, 99), bmp - 1);

  // Import through the dialog: the chosen file opens in a new window.
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind == UiKind::OpenFile) a.text = base + "002.bmp";
    return a;
  });
  CRecordingDocument* imported = operations->ImportRecording("");
  ASSERT_NE(imported, nullptr);
  AwaitJobs(imported);
  BYTE line[kWidth];
  imported->PeekMainStore()->ReadLine(0, 0, 0, 3, kWidth, kImageType8Bit, line);
  EXPECT_EQ(line[5], PatternAt(2, 3, 5));
  EXPECT_EQ(GetProfileLong("Import", "Series", -1, -1, 9), 1);
}

TEST_F(RecordingFileOperationsTest, EveryExportFormatWritesAndTheLosslessOnesImportBackEqual) {
  CRecordingDocument* window = MakeWindow("Formats");
  const LONG id = operations->SaveToDatabase(window, database.c_str(), "Formats");
  AwaitJobs(window);
  CRecordingDocument* reopened = operations->OpenRecording(database.c_str(), id, FALSE);
  ASSERT_NE(reopened, nullptr);
  AwaitJobs(reopened);
  // `file` is the first file that the export is expected to write. Picture formats number a
  // series, so they start at "f000", while AVI and MOV put all pictures into one file.
  struct Case {
    LONG format;
    const char* file;      // the series' first file
    bool lossless;
  } cases[] = {{eExportBmp, "f000.bmp", true},        {eExportGif, "f000.gif", true},
               {eExportTiff, "f000.tif", true},       {eExportTiffLzw, "f000.tif", true},
               {eExportJpegAccurate, "f000.jpg", false}, {eExportAvi, "f.avi", true},
               {eExportMov, "f.mov", true}};
  int n = 0;
  for (const Case& c : cases) {
    // Each format gets a folder of its own, because both TIFF variants would write the same names
    // and the second export would meet the files of the first.
    const fs::path sub = folder / std::to_string(n++);
    fs::create_directories(sub);
    // Takes the digits out again to get the name to ask for: "f000.bmp" has '0' as its second
    // character, so "f" and the rest from index 4 on make "f.bmp". "f.avi" has none and is used as
    // it is.
    const std::string target = (sub / (c.file[1] == '0' ? std::string("f") + (c.file + 4) : c.file)).string();
    ASSERT_EQ(operations->ExportRecordingTo(reopened, c.format, target.c_str(), TRUE, 0, 0, 0, FALSE, 0, 1, 2), 1)
        << c.file;
    AwaitJobs(reopened);
    const fs::path first = sub / c.file;
    ASSERT_TRUE(fs::exists(first)) << first;
    if (!c.lossless) continue;
    CRecordingDocument* back = operations->ImportRecording(first.string().c_str());
    ASSERT_NE(back, nullptr) << c.file;
    AwaitJobs(back);
    const CImageGeometry g = back->PeekMainStore()->GetGeometry();
    EXPECT_GE(g.m_nPlanes * g.m_nTimePoints, 1u);
    // The first picture of every lossless format holds plane 0's samples.
    BYTE line[kWidth];
    for (int y = 0; y < kHeight; ++y) {
      back->PeekMainStore()->ReadLine(0, 0, 0, y, kWidth, kImageType8Bit, line);
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(line[x], PatternAt(0, y, x)) << c.file << " " << x << "," << y;
    }
  }
}

TEST_F(RecordingFileOperationsTest, TheChoosersNetworkButtonMovesItIntoAMountedShareOrSaysThereIsNone) {
  const fs::path share = folder / "share";
  fs::create_directories(share);
  const fs::path table = folder / "mounts";
  struct Case {
    // The text stands in for the system's table of mounts. The first case adds a cifs share
    // mounted on a folder of this test, the second has a local disk alone, so the result does not
    // depend on the machine.
    std::string mounts;
    bool offered;
  } cases[] = {{"/dev/sda1 / ext4 rw 0 0\n//nas/images " + share.string() + " cifs rw 0 0\n", true},
               {"/dev/sda1 / ext4 rw 0 0\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered ? "a share" : "none");
    std::ofstream(table) << c.mounts;
    yrel::platform::SetMountTableFile(table.c_str());
    std::vector<std::string> menus, boxes;
    std::string afterClick;
    int round = 0;
    yrel::platform::SetUiResponder([&](const UiCall& call) {
      UiAnswer a;
      if (call.kind == UiKind::Menu) return menus.push_back(call.text), a.result = 1, a;
      if (call.kind == UiKind::Box) return boxes.push_back(call.text), a.result = IDOK, a;
      if (call.kind != UiKind::OpenFile) return a;
      HWND child = yrel::platform::FileDialogChild(call.window);
      // The first round presses the network button and looks at the folder shown right after. The
      // button's menu or message box comes back into this responder while the click is still being
      // sent, so both are recorded by the time it returns. Any later round cancels.
      if (round++ == 0) {
        HWND button = GetDlgItem(child, CChooseDirectoryDialog::kNetworkButton);
        EXPECT_TRUE(button && (GetWindowLongPtrA(button, GWL_STYLE) & WS_VISIBLE)) << "the button is offered";
        SendMessageA(child, WM_COMMAND, MAKEWPARAM(CChooseDirectoryDialog::kNetworkButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        char shown[MAX_PATH] = {};
        GetDlgItemTextA(child, CChooseDirectoryDialog::kDirectoryEdit, shown, sizeof shown);
        afterClick = shown;
        a.result = c.offered ? IDOK : IDCANCEL;
        return a;
      }
      a.result = IDCANCEL;
      return a;
    });
    CSafeString out;
    out.Assign("before");
    CChooseDirectoryDialog dialog;
    dialog.SetInitialFolder(folder.string());
    // Choose returns 1 even when the dialog was cancelled. The difference lies in the string,
    // which keeps "before" then, so callers have to look at the text to know whether a folder was
    // chosen.
    EXPECT_EQ(dialog.Choose(out), 1);
    if (c.offered) {
      ASSERT_EQ(menus.size(), 1u);
      EXPECT_NE(menus[0].find(share.string()), std::string::npos) << menus[0];
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(afterClick, share.string()) << "the dialog moved into the share";
      EXPECT_TRUE(fs::equivalent(std::string(out), share)) << std::string(out);
    } else {
      EXPECT_TRUE(menus.empty());
      EXPECT_EQ(boxes, std::vector<std::string>{"No network folder is connected to this computer."});
      EXPECT_EQ(afterClick, folder.string()) << "the dialog stays where it was";
      EXPECT_EQ(std::string(out), "before");
    }
  }
  // The mount table file and the responder are global, and the responder refers to local variables
  // of this test. Both are reset before the test ends, so nothing raised in TearDown can reach
  // them.
  yrel::platform::SetMountTableFile(nullptr);
  yrel::platform::SetUiResponder(nullptr);
}

TEST_F(RecordingFileOperationsTest, DirectoryChooserShowsItsFolderAndEndsInTheFolderTyped) {
  fs::create_directories(folder / "chosen");
  struct Step {
    const char* directoryEdit;  // typed into the chooser's own edit; null: left as shown
    const char* typed;          // the answer's name field
    int result;
  };
  struct Case {
    std::vector<Step> steps;
    // Null and the empty string mean different things here: null says that the caller's string
    // stays "before", and "" says that the test folder itself was chosen.
    const char* expected;  // below the test folder; null: the string untouched
    size_t reports;
  } cases[] = {{{{nullptr, "", IDCANCEL}}, nullptr, 0},
               {{{nullptr, "", IDOK}}, "", 0},
               {{{nullptr, "chosen", IDOK}}, "chosen", 0},
               {{{"chosen", "", IDOK}}, "chosen", 0},
               {{{"gone", "", IDOK}, {nullptr, "chosen", IDOK}}, "chosen", 1}};
  for (const Case& c : cases) {
    size_t next = 0;
    std::string firstShown;
    yrel::platform::SetUiResponder([&](const UiCall& call) {
      UiAnswer a;
      if (call.kind != UiKind::OpenFile) return a;
      HWND child = yrel::platform::FileDialogChild(call.window);
      char shown[MAX_PATH] = {};
      GetDlgItemTextA(child, CChooseDirectoryDialog::kDirectoryEdit, shown, sizeof shown);
      if (next == 0) firstShown = shown;
      // Cancels once the planned steps are used up, so a chooser that asks more often than
      // expected ends instead of looping. The first folder shown is recorded before any step
      // changes it.
      if (next >= c.steps.size()) return a.result = IDCANCEL, a;
      const Step& step = c.steps[next++];
      if (step.directoryEdit) SetDlgItemTextA(child, CChooseDirectoryDialog::kDirectoryEdit, step.directoryEdit);
      a.result = step.result;
      a.text = step.typed;
      return a;
    });
    Shown();
    CSafeString out;
    out.Assign("before");
    CChooseDirectoryDialog dialog;
    dialog.SetInitialFolder(folder.string());
    EXPECT_EQ(dialog.Choose(out), 1);
    EXPECT_EQ(firstShown, folder.string()) << "the edit shows the folder the dialog is in";
    if (c.expected) EXPECT_TRUE(fs::equivalent(std::string(out), folder / c.expected)) << std::string(out);
    else EXPECT_EQ(std::string(out), "before");
    size_t reports = 0;
    // Counts the complaints about an invalid path. Only the case that types "gone" may produce
    // one; it must then ask again and accept the folder of its second step.
    for (const auto& t : Shown()) reports += t.find("is not a valid path") != std::string::npos;
    EXPECT_EQ(reports, c.reports);
  }
}

namespace {

bool Visible(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // Tests the control's own style bit. IsWindowVisible would also ask whether all parent windows
  // are visible, which is not the question here. A control that does not exist counts as not
  // visible.
  return control && (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE);
}

// A choice in a combo box as the user makes it.
void Choose(HWND dialog, int id, int position) {
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  // Setting the selection by message does not notify the parent, so the change is announced by
  // hand. Without this the dialog would not take over the new choice.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string ComboText(HWND dialog, int id, int position) {
  char text[128] = {};
  SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text));
  return text;
}

// The 1-based filter positions of the registry's export entries that match.
struct ExportEntries {
  // Positions count from 1, so 0 means that the registry has no such entry. The ratio formats fall
  // into two groups, those with fewer than 8 wavelengths and the others, because the dialog shows
  // different controls for them.
  int plain = 0, movie = 0, fewRatios = 0, manyRatios = 0;
  std::string plainName;
};

ExportEntries FindExportEntries() {
  CImageFormatRegistry registry;
  ExportEntries found;
  CSafeString filter;
  if (!registry.BuildFilter(filter, true)) return found;
  const std::string text = static_cast<const char*>(filter);
  int position = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t bar = text.find('|', at);
    if (bar == std::string::npos || bar == at) break;
    const std::string name = text.substr(at, bar - at);
    ++position;
    int wavelengths = 0, ratios = 0;
    // Ratio formats are sorted out first, so one of them is not taken for a movie or a plain
    // format. Ratio and movie slots keep the first match; the bitmap entry is found by its exact
    // name.
    if (registry.GetRatioChannels(&wavelengths, &ratios, name.c_str())) {
      int& slot = wavelengths < 8 ? found.fewRatios : found.manyRatios;
      if (!slot) slot = position;
    } else if (registry.IsMovieFormat(name.c_str())) {
      if (!found.movie) found.movie = position;
    } else if (name == "BMP - Windows Bitmap (*.bmp)") {
      found.plain = position, found.plainName = name;
    }
    at = text.find('|', bar + 1) + 1;
  }
  return found;
}

}  // namespace

TEST_F(RecordingFileOperationsTest, ExportChildControlsFollowTheFormatAndTheirChoicesReachTheSettings) {
  const ExportEntries entries = FindExportEntries();
  ASSERT_TRUE(entries.plain && entries.movie && entries.manyRatios);
  // The formats tried in turn, with what each shows: colours, frame rate,
  // wavelengths and ratio, the four ratio definitions.
  struct Shown {
    int format;
    bool colours, frameRate, wavelengths, ratioDefinitions;
  };
  std::vector<Shown> expected{{entries.plain, true, false, false, false}, {entries.movie, true, true, false, false}};
  if (entries.fewRatios) expected.push_back({entries.fewRatios, false, false, true, false});
  expected.push_back({entries.manyRatios, false, false, false, true});
  // Comes back to the plain format at the end, which shows that the controls hidden for the ratio
  // formats appear again and makes BMP the format in force when the dialog is confirmed.
  expected.push_back({entries.plain, true, false, false, false});
  CRecordingDocument* window = operations->MakeNewImageDocument(kWidth, kHeight, kPlanes, 1, 3, 1, 0, FALSE);
  ASSERT_NE(window, nullptr);
  WriteProfileLong("Export", "Mono", 0);
  WriteProfileLong("Export", "Series", 0);
  WriteProfileDouble("Export", "FrameRate", 9.5, 1);
  CExportImportDialog dialog;
  CExportSettings& settings = dialog.Settings();
  ASSERT_TRUE(settings.SetDefaults(window->PeekMainStore()));
  const std::vector<CExportImportDialog::ImageType> types = CExportImportDialog::ImageTypes(settings);
  using D = CExportImportDialog;
  std::vector<Shown> shown;
  std::vector<std::string> listed;
  // These start values differ from the results expected below, so a responder that never ran
  // cannot pass for a correct selection.
  int redAtStart = -1, frameRateAtStart = -2;
  const std::string base = (folder / "choices").string();
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind != UiKind::SaveFile) return a;
    HWND child = yrel::platform::FileDialogChild(call.window);
    for (int i = 0; i < SendDlgItemMessageA(child, D::kImageTypeCombo, CB_GETCOUNT, 0, 0); ++i)
      listed.push_back(ComboText(child, D::kImageTypeCombo, i));
    redAtStart = static_cast<int>(SendDlgItemMessageA(child, D::kRedCombo, CB_GETCURSEL, 0, 0));
    frameRateAtStart = static_cast<int>(SendDlgItemMessageA(child, D::kFrameRateCombo, CB_GETCURSEL, 0, 0));
    Choose(child, D::kImageTypeCombo, 1);  // "Raw data series"
    // Goes through the formats inside one open dialog, since the point is how the controls change
    // on a switch. The frame rate is chosen while the movie format is selected, as its combo box
    // is shown only then, and it has to survive the switches that follow.
    for (const Shown& tried : expected) {
      const int format = tried.format;
      EXPECT_TRUE(yrel::platform::FileDialogSelectType(call.window, format));
      shown.push_back({format, Visible(child, D::kRedCombo), Visible(child, D::kFrameRateCombo),
                       Visible(child, D::kWavelengthCombos[0]), Visible(child, D::kNumeratorCombos[0])});
      if (format == entries.movie) Choose(child, D::kFrameRateCombo, 9);  // 25 frames/s
    }
    // Position 0 of a channel box is " -- " for no channel, so position p means channel p - 1.
    // Position 1 for green gives channel 0, and position 0 for blue gives -1.
    Choose(child, D::kGreenCombo, 1);  // channel 0
    Choose(child, D::kBlueCombo, 0);   // " -- "
    // The click both toggles the box and notifies the dialog. Monochrome hides the colour choices,
    // which the next line records as the last entry of `shown`.
    SendDlgItemMessageA(child, D::kMonochromeCheck, BM_CLICK, 0, 0);
    shown.push_back({0, Visible(child, D::kGreenCombo), false, false, false});
    a.result = IDOK;
    a.text = base;
    return a;
  });
  ASSERT_EQ(dialog.RunExport(root), 1);
  std::vector<std::string> texts;
  for (const auto& t : types) texts.push_back(t.text);
  EXPECT_EQ(listed, texts);
  EXPECT_EQ(redAtStart, settings.m_channelForRed + 1) << "the defaults' red channel is selected";
  EXPECT_EQ(frameRateAtStart, 4) << "9.5 frames/s selects 8";
  expected.push_back({0, false, false, false, false});  // monochrome: no green
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].colours, expected[i].colours) << i;
    EXPECT_EQ(shown[i].frameRate, expected[i].frameRate) << i;
    EXPECT_EQ(shown[i].wavelengths, expected[i].wavelengths) << i;
    EXPECT_EQ(shown[i].ratioDefinitions, expected[i].ratioDefinitions) << i;
  }
  EXPECT_EQ(settings.m_series, CExportSettings::eRawDataSeries);
  EXPECT_EQ(settings.m_channelForGreen, 0);
  EXPECT_EQ(settings.m_channelForBlue, -1);
  EXPECT_TRUE(settings.m_mono);
  EXPECT_EQ(settings.m_frameRate, 25.0);
  EXPECT_EQ(settings.m_formatName, entries.plainName);
  EXPECT_EQ(settings.m_fileName, base + ".bmp");
  EXPECT_EQ(GetProfileLong("Export", "Mono", -1, -1, 9), 1);
  EXPECT_EQ(GetProfileLong("Export", "Series", -1, -1, 9), 1);
  EXPECT_EQ(GetProfileDouble("Export", "FrameRate", 0, 0, 100), 25.0);
}

TEST_F(RecordingFileOperationsTest, ExportChannelCombosNameEveryChannelAlsoBeyondTheStoredNames) {
  CRecordingDocument* window = MakeWindow("Names");
  CExportImportDialog dialog;
  CExportSettings& settings = dialog.Settings();
  ASSERT_TRUE(settings.SetDefaults(window->PeekMainStore()));
  // Position p names channel p - 1, so 4097 is the last channel with a stored name, "Ch4097".
  // Position 4098 is one beyond and gets its text made up, which the blank in "Ch 4098" shows.
  // With " -- " in front the box has 4099 entries.
  settings.m_channelCount = 4098;  // one more than the names the settings hold
  ASSERT_TRUE(settings.SetChannelName(1, "FITC"));
  std::vector<std::string> texts;
  LRESULT count = 0;
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind != UiKind::SaveFile) return a;
    HWND child = yrel::platform::FileDialogChild(call.window);
    count = SendDlgItemMessageA(child, CExportImportDialog::kRedCombo, CB_GETCOUNT, 0, 0);
    for (int position : {0, 1, 2, 4097, 4098}) texts.push_back(ComboText(child, CExportImportDialog::kRedCombo, position));
    a.result = 0;  // cancelled
    return a;
  });
  EXPECT_EQ(dialog.RunExport(root), 0);
  EXPECT_EQ(count, 4099);
  EXPECT_EQ(texts, (std::vector<std::string>{" -- ", "Ch1", "FITC", "Ch4097", "Ch 4098"}));
}

TEST_F(RecordingFileOperationsTest, TheExportOffersWhatTheWindowShows) {
  CRecordingDocument* window = MakeWindow("Shown");
  WriteProfileLong("Export", "Series", 0);
  const std::vector<std::string> raw{"Raw data single", "Raw data series"};
  std::vector<std::string> contents = raw;
  contents.push_back("Contents of image window single");
  std::vector<std::string> all = contents;
  for (const char* more : {"Contents of image window series", "Full resolution image window single",
                           "Full resolution image window series"})
    all.push_back(more);
  // What is offered depends on the view: the XY view offers all six kinds, split, section and
  // histogram views offer their window contents as a single picture but no series, and the print
  // preview leaves raw data alone. The lists build on one another in the order of the dialog.
  const struct {
    int view;
    std::vector<std::string> offered;
  } cases[] = {{kViewModeXY, all},
               {kViewModeSplitXY, contents},
               {kViewModeOrthoSections, contents},
               {kViewModeHistogram, contents},
               {kViewModePrintPreview, raw}};
  for (const auto& c : cases) {
    ASSERT_TRUE(window->SwitchViewMode(c.view, 0)) << c.view;
    Pump();
    ASSERT_EQ(window->GetViewMode(), c.view);
    std::vector<std::string> listed;
    yrel::platform::SetUiResponder([&](const UiCall& call) {
      UiAnswer a;
      if (call.kind != UiKind::SaveFile) return a;
      HWND child = yrel::platform::FileDialogChild(call.window);
      for (int i = 0; i < SendDlgItemMessageA(child, CExportImportDialog::kImageTypeCombo, CB_GETCOUNT, 0, 0); ++i)
        listed.push_back(ComboText(child, CExportImportDialog::kImageTypeCombo, i));
      a.result = 0;  // Cancel
      return a;
    });
    EXPECT_EQ(operations->ExportRecording(window), 0);
    EXPECT_EQ(listed, c.offered) << "view mode " << c.view;
  }
}

TEST_F(RecordingFileOperationsTest, ImportPreviewShowsTheSelectedFileAndDropsItForAFileWithoutOne) {
  CRecordingDocument* window = MakeWindow("Preview");
  const std::string picture = (folder / "pic.bmp").string();
  ASSERT_EQ(operations->ExportRecordingTo(window, eExportBmp, picture.c_str(), FALSE, 0, 0, 0, FALSE, 0, 1, 2), 1);
  AwaitJobs(window);
  { std::FILE* f = std::fopen((folder / "notes.txt").string().c_str(), "wb"); std::fputs("no image", f); std::fclose(f); }
  CImageFormatRegistry registry;
  CSafeString description;
  ASSERT_TRUE(registry.DescribeFile(description, picture.c_str()));
  CExportImportDialog dialog;
  using D = CExportImportDialog;
  struct Seen {
    std::string name, description;
    SIZE preview;
  };
  std::vector<Seen> seen;
  int step = 0;
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind != UiKind::OpenFile) return a;
    HWND child = yrel::platform::FileDialogChild(call.window);
    // The preview is made in the background, so each look waits for it, at most five seconds,
    // before it reads the texts and the size. Reading at once could still find the previous file's
    // picture.
    auto look = [&] {
      EXPECT_TRUE(dialog.AwaitPreview(5000));
      char name[MAX_PATH] = {}, text[512] = {};
      GetDlgItemTextA(child, D::kFileNameCaption, name, sizeof name);
      GetDlgItemTextA(child, D::kDescriptionText, text, sizeof text);
      seen.push_back({name, text, dialog.PreviewSize()});
    };
    // The answer -1 keeps the dialog open and brings the responder back, so the selections made in
    // the first round are processed before the second round confirms with OK.
    a.result = -1;
    switch (step++) {
      case 0:
        EXPECT_TRUE(yrel::platform::FileDialogEnterFolder(call.window, folder.string().c_str()));
        EXPECT_TRUE(yrel::platform::FileDialogSelect(call.window, "pic.bmp"));
        look();
        // "All Files" is the last type.
        EXPECT_TRUE(yrel::platform::FileDialogSelectType(
            call.window, static_cast<int>(SendDlgItemMessageA(call.window, cmb1, CB_GETCOUNT, 0, 0))));
        EXPECT_TRUE(yrel::platform::FileDialogSelect(call.window, "notes.txt"));
        look();
        EXPECT_TRUE(yrel::platform::FileDialogSelect(call.window, "pic.bmp"));
        // Chooses the single image although the profile was set to series before the dialog ran.
        // The settings and the profile must both show the user's choice afterwards, not the stored
        // one.
        Choose(child, D::kImageTypeCombo, 0);  // "Single Image"
        return a;
      default:
        a.result = IDOK;
        return a;
    }
  });
  WriteProfileLong("Import", "Series", 1);
  ASSERT_EQ(dialog.RunImport(root), 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "pic.bmp");
  EXPECT_EQ(seen[0].description, std::string(description));
  EXPECT_GT(seen[0].preview.cx, 0);
  EXPECT_LE(seen[0].preview.cx, 128);
  EXPECT_LE(seen[0].preview.cy, 128);
  EXPECT_EQ(seen[1].name, "notes.txt");
  EXPECT_EQ(seen[1].description, "");
  EXPECT_EQ(seen[1].preview.cx, 0) << "the earlier picture is dropped";
  EXPECT_EQ(dialog.Settings().m_fileName, picture) << "the whole path";
  EXPECT_FALSE(dialog.Settings().m_importSeries);
  EXPECT_EQ(GetProfileLong("Import", "Series", -1, -1, 9), 0);
}

// The folder a file dialog shows, as the user sees it in its folder list.
std::string FolderShown(HWND dialog) {
  char text[MAX_PATH] = {};
  // Asks the dialog itself for its current folder. The tests compare the answer with
  // fs::equivalent and not as text, since one folder can be written in several ways.
  SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// Import and export remember where the user went in their dialogs, whether
// the dialog ended with a file or was cancelled: the next one opens there.
TEST_F(RecordingFileOperationsTest, ImportAndExportDialogsReopenWhereTheLastOneEndedAlsoAfterCancel) {
  CRecordingDocument* window = MakeWindow("Folders");
  const fs::path pictures = folder / "pictures", exports = folder / "exports";
  fs::create_directories(pictures);
  fs::create_directories(exports);
  const std::string picture = (pictures / "pic.bmp").string();
  ASSERT_EQ(operations->ExportRecordingTo(window, eExportBmp, picture.c_str(), FALSE, 0, 0, 0, FALSE, 0, 1, 2), 1);
  AwaitJobs(window);
  root->Options().SetImportSeparatePath(1);
  root->Options().SetExportSeparatePath(1);
  // One dialog: the user moves into `into`, then ends it with `end`.
  const auto moveThenEnd = [](const fs::path& into, int end) {
    // The counter is shared on the heap because the responder outlives this call and may be
    // copied; a local variable would be gone by the time the dialog runs. The first call enters
    // the folder and keeps the dialog open, the second one ends it.
    auto calls = std::make_shared<int>(0);
    yrel::platform::SetUiResponder([into, end, calls](const UiCall& call) {
      UiAnswer a;
      if (call.kind != UiKind::OpenFile && call.kind != UiKind::SaveFile) return a;
      if ((*calls)++ == 0) {
        EXPECT_TRUE(yrel::platform::FileDialogEnterFolder(call.window, into.string().c_str()));
        a.result = -1;
      } else {
        a.result = end;
      }
      return a;
    });
  };
  const auto shownByNext = [](std::string* shown) {
    yrel::platform::SetUiResponder([shown](const UiCall& call) {
      UiAnswer a;
      if (call.kind == UiKind::OpenFile || call.kind == UiKind::SaveFile) *shown = FolderShown(call.window), a.result = 0;
      return a;
    });
  };
  // Import and export have separate folders here, so the first two rows must not disturb each
  // other. The third goes back to the test folder, which shows that a later cancelled import
  // replaces the remembered folder and does not merely keep the first.
  struct Case {
    const char* what;
    fs::path into;
    bool import;
  } cases[] = {{"import cancelled in the pictures", pictures, true},
               {"export cancelled in the exports", exports, false},
               {"import cancelled back in the test folder", folder, true}};
  for (const Case& c : cases) {
    moveThenEnd(c.into, IDCANCEL);
    CExportImportDialog cancelled;
    EXPECT_EQ(c.import ? cancelled.RunImport(root) : cancelled.RunExport(root), 0) << c.what;
    std::string shown;
    shownByNext(&shown);
    CExportImportDialog next;
    EXPECT_EQ(c.import ? next.RunImport(root) : next.RunExport(root), 0) << c.what;
    std::error_code error;
    // With the error code, a folder that does not exist counts as different and the test reports
    // what was shown; without it the comparison would throw.
    EXPECT_TRUE(fs::equivalent(shown, c.into, error)) << c.what << ": the next dialog showed " << shown;
  }
  // A dialog ended with a file keeps the file's folder.
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer a;
    if (call.kind == UiKind::OpenFile) a.text = picture;
    return a;
  });
  // The last import ended in the test folder, but the file chosen here lies in "pictures". The
  // next dialog must open there, so the path of the chosen file decides.
  CExportImportDialog chosen;
  ASSERT_EQ(chosen.RunImport(root), 1);
  std::string shown;
  shownByNext(&shown);
  CExportImportDialog next;
  EXPECT_EQ(next.RunImport(root), 0);
  std::error_code error;
  EXPECT_TRUE(fs::equivalent(shown, pictures, error)) << "after a chosen file the dialog showed " << shown;
}

TEST_F(RecordingFileOperationsTest, DatabaseChoosersRelabelTheirButtonsAndCreateConfirmsLikeOk) {
  struct Case {
    std::function<std::unique_ptr<CImageFileDialog>()> make;
    std::vector<std::pair<int, std::string>> labels;
  } cases[] = {
      {[] { return std::make_unique<COpenDatabaseDialog>(); }, {{IDOK, "&Open"}}},
      {[] { return std::make_unique<CChooseDatabaseDialog>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY); },
       {{IDOK, "Ch&oose"}}},
      {[] { return std::make_unique<CCreateDatabaseDialog>(); },
       {{IDOK, "C&reate"}, {stc4, "Create &in"}, {stc2, "Create &type"}}},
  };
  const std::string created = (folder / "New.mdb").string();
  for (const Case& c : cases) {
    std::vector<std::pair<int, std::string>> labels;
    std::string caption;
    yrel::platform::SetUiResponder([&](const UiCall& call) {
      UiAnswer a;
      if (call.kind != UiKind::OpenFile) return a;
      // After the labels were read once, any further call means that the dialog refused the file
      // and asked again. Cancel ends it there, which is how the two choosers that need an existing
      // file come to IDCANCEL.
      if (!labels.empty()) return a.result = IDCANCEL, a;  // a file that must exist is not there
      char text[64] = {};
      GetWindowTextA(call.window, text, sizeof text);
      caption = text;
      for (const auto& [id, label] : c.labels) {
        GetDlgItemTextA(call.window, id, text, sizeof text);
        labels.emplace_back(id, text);
      }
      a.result = IDOK;  // pressing the relabelled OK confirms
      a.text = created;
      return a;
    });
    std::unique_ptr<CImageFileDialog> dialog = c.make();
    const INT_PTR result = dialog->DoModal();
    EXPECT_EQ(labels, c.labels) << caption;
    // Only the creator accepts a file that is not there yet.
    EXPECT_EQ(result, labels.size() == 3 ? IDOK : IDCANCEL) << caption;
    if (result == IDOK) {
      EXPECT_EQ(dialog->GetPathName(), created);
    }
  }
}

TEST_F(RecordingFileOperationsTest, SavingOverTheRecordKeepsItsRowItsIdAndItsOpenWindows) {
  CRecordingDocument* window = MakeWindow("First");
  const LONG id = operations->SaveToDatabase(window, database.c_str(), "First");
  ASSERT_GT(id, 0);
  AwaitJobs(window);
  CFastViewInformation first;
  ASSERT_TRUE(ParsedDescription(database, id, first)) << "the save stores a whole description";
  EXPECT_STREQ(first.GetText(CFastViewInformation::kName), "First");

  ASSERT_EQ(OpenThroughAutomation(darvo, false, database), -1);
  const std::vector<CDatabaseDocument*> windows = DatabaseWindows(root);
  ASSERT_EQ(windows.size(), 1u);
  // Puts the open window on the record before it is saved over. A save that removed the row and
  // added another would change the id and lose this position, which the checks after the save
  // would notice.
  windows[0]->SelectRecord(0);
  ASSERT_EQ(windows[0]->GetCurrentRecordId(), id);

  // An unwarned save of a recording that came from the database overwrites its record.
  root->AddRecentDatabase(database.c_str());
  // With the warning and the auto-save both off, SaveRecording goes straight to the record the
  // recording came from, without a question or a dialog.
  root->Options().SetDatabaseWarnOverwrite(0);
  root->Options().SetUseAutoSave(0);
  RecordingOf(window)->SetName("Second name");
  RecordingOf(window)->SetNotes("changed");
  ASSERT_EQ(operations->SaveRecording(window), 1);
  AwaitJobs(window);
  EXPECT_EQ(RecordingOf(window)->m_recordingId, id);
  EXPECT_EQ(RecordingRows(database), (std::vector<std::pair<long, std::string>>{{id, "Second name"}}));
  CFastViewInformation second;
  ASSERT_TRUE(ParsedDescription(database, id, second));
  EXPECT_STREQ(second.GetText(CFastViewInformation::kNotes), "changed");
  // The open window stays on the record and shows its new contents.
  EXPECT_EQ(windows[0]->GetRecordCount(), 1);
  EXPECT_EQ(windows[0]->GetCurrentRecordId(), id);
  EXPECT_EQ(ShownName(windows[0]), "Second name");
  CFastViewInformation* shown = windows[0]->GetDescription();
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown->GetText(CFastViewInformation::kNotes), "changed");

  // A save as a new record gets a new id beside it.
  const LONG copy = operations->SaveToDatabase(window, database.c_str(), "Copy");
  AwaitJobs(window);
  EXPECT_GT(copy, id);
  EXPECT_EQ(RecordingRows(database).size(), 2u);
}

// The table columns of every database window follow the user options: a
// column hidden there is hidden, a width or an order dragged in one window
// is stored and shown in all, and a new session reads the same layout.
TEST_F(RecordingFileOperationsTest, TheTableLayoutLivesInTheUserOptionsForEveryWindow) {
  CRecordingDocument* window = MakeWindow("Listed");
  ASSERT_GT(operations->SaveToDatabase(window, database.c_str(), "Listed"), 0);
  AwaitJobs(window);
  ASSERT_EQ(OpenThroughAutomation(darvo, false, database), -1);
  ASSERT_EQ(OpenThroughAutomation(darvo, false, database), -1);
  const std::vector<CDatabaseDocument*> windows = DatabaseWindows(root);
  ASSERT_EQ(windows.size(), 2u);
  CDataBaseListView* first = windows[0]->GetListView();
  CDataBaseListView* second = windows[1]->GetListView();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CUserOptions& options = root->Options();
  // Automatic arrangement measures the texts and would override stored widths, so it is off while
  // the widths are tested. Every column then starts at 100 in its natural order, which makes the
  // mouse positions below predictable.
  options.SetDatabaseListAutoArrange(0);
  options.Set(CUserOptions::kStatusDatabaseListName, 1);
  options.Set(CUserOptions::kStatusDatabaseListNotes, 1);
  options.Set(CUserOptions::kStatusDatabaseListDescription, 0);
  std::vector<int> natural(CDataBaseListView::kColumnCount), hundred(CDataBaseListView::kColumnCount, 100);
  for (int c = 0; c < CDataBaseListView::kColumnCount; ++c) natural[c] = c;
  ASSERT_TRUE(options.SetColumnsDisplayOrder(natural.data(), CDataBaseListView::kColumnCount));
  ASSERT_TRUE(options.SetColumnsWidth(hundred.data(), CDataBaseListView::kColumnCount));
  ASSERT_TRUE(first->ApplyColumns());
  ASSERT_TRUE(second->ApplyColumns());
  CDatabaseTable& t = first->Table();
  EXPECT_FALSE(t.IsColumnVisible(1)) << "Description is off in the options";
  EXPECT_TRUE(t.IsColumnVisible(2));

  // Drag the border of "Name" from 100 to 140 in the first window.
  ::SendMessageA(first->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
  ::SendMessageA(first->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 5));
  ::SendMessageA(first->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(140, 5));
  int width = 0;
  // The border was dragged from 100 to 140, so the column grows by 40 from its 100. The value is
  // read from the options and from the second window, which was never touched by the mouse.
  ASSERT_TRUE(options.GetColumnWidth(width, 0));
  EXPECT_EQ(width, 140);
  EXPECT_EQ(second->Table().GetColumnWidth(0), 140) << "every database window applies the new width";
  // Move "Objective" (column 10) in front of "Name".
  int x = 0;
  // Adds up the visible columns in front of column 10, as hidden ones take no room. The press
  // lands 30 inside its header, away from the borders that would start a resize, and the scroll
  // offset is taken off to get window coordinates.
  for (int p = 0; p < 10; ++p)
    if (t.IsColumnVisible(t.GetDisplayEntry(p))) x += t.GetColumnWidth(t.GetDisplayEntry(p));
  ::SendMessageA(first->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x + 30 - t.GetOffset(), 5));
  ::SendMessageA(first->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  int front = -1;
  ASSERT_TRUE(options.GetColumnDisplayOrder(front, 0));
  EXPECT_EQ(front, 10);
  EXPECT_EQ(second->Table().GetDisplayEntry(0), 10);

  // The next session reads the layout back from the profile.
  {
    // A second options object reads what the first has stored while the session is still running.
    // So the drag must have written the layout at once and not at the end of the session.
    CUserOptions next;
    int w = 0, o = -1;
    next.GetColumnWidth(w, 0);
    next.GetColumnDisplayOrder(o, 0);
    EXPECT_EQ(w, 140);
    EXPECT_EQ(o, 10);
  }
  // Automatic widths still measure the texts.
  options.SetDatabaseListAutoArrange(1);
  ASSERT_TRUE(first->ApplyColumns());
  EXPECT_EQ(t.GetColumnWidth(0), t.GetColumn(0)->naturalWidth);
  // Puts order, widths and the notes column back and stores them, because the profile outlives
  // this test and a later one would otherwise start with the dragged layout.
  ASSERT_TRUE(options.SetColumnsDisplayOrder(natural.data(), CDataBaseListView::kColumnCount));
  ASSERT_TRUE(options.SetColumnsWidth(hundred.data(), CDataBaseListView::kColumnCount));
  options.SaveColumns();
  options.Set(CUserOptions::kStatusDatabaseListNotes, 0);
}
