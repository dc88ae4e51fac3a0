// Projects as the host's documents and commands use them: stored in compound
// files and read back, their items and macros walked, run in design and run
// mode, lines executed, members deleted, macros recorded, boxes answered from
// the script, and runs stopped from another thread.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/base/TempFile.h"
#include "platform/com/Storage.h"
#include "platform/com/Utf16.h"
#include "platform/vba/tests/EngineFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinHelp.h"

namespace vba_testing {
namespace {

using Lines = std::vector<std::string>;

// Takes over the string: it is freed here, so a caller passes each BSTR once and must not free or
// read it afterwards.
std::string Text(BSTR b) {
  std::string s = yrel::com::BstrToUtf8(b);
  SysFreeString(b);
  return s;
}

// Returns a module's source as UTF-8. It uses EXPECT because gtest's ASSERT macros need a function
// that returns void.
std::string Source(IApcProject* project, const char16_t* item) {
  BSTR source = nullptr;
  EXPECT_EQ(project->GetSource(item, &source), S_OK);
  return Text(source);
}

std::u16string U(const std::string& s) { return yrel::com::Utf8ToUtf16(s); }

// Gives each test a directory of its own for project files, on top of the engine, application and
// project made by EngineTest, along with helpers to save, load and list macros.
class ProjectTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Process id and test name together keep test processes that run at the same time out of each
    // other's files.
    dir = std::filesystem::temp_directory_path() / ("vba_project_" + std::to_string(::getpid()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    EngineTest::TearDown();
  }
  std::u16string File(const char* name) { return U((dir / name).string()); }
  // Saves the project into a new compound file.
  void SaveTo(IApcProject* p, const std::u16string& file) {
    // An ASSERT that fails in here leaves this helper but not the test that called it.
    IStorage* root = nullptr;
    // STGM_CREATE replaces an existing file, so a test can save under the same name again and
    // again.
    ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), S_OK);
    ASSERT_EQ(p->Save(root), S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
  }
  // Returns the result instead of asserting it, because several tests expect a load to be refused.
  // The file is opened for reading, and the root storage is released whether or not Load succeeds.
  HRESULT LoadFrom(IApcProject* p, const std::u16string& file) {
    IStorage* root = nullptr;
    HRESULT hr = StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root);
    if (FAILED(hr)) return hr;
    hr = p->Load(root);
    root->Release();
    return hr;
  }
  // Reads the whole file unchanged, for comparing it before and after a load.
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Macros(IApcProject* p) {
    // The host's walk: items of kind 0 or 3, members of kind 4 with attribute 0 and a start line.
    std::vector<std::string> names;
    LONG items = 0;
    p->get_ItemCount(&items);
    // Items and members are both counted from 1, so the loops run up to and including the count.
    for (LONG i = 1; i <= items; ++i) {
      BSTR item = nullptr;
      LONG kind = -1, members = 0;
      p->GetItem(i, &item, &kind);
      // The name is converted before the kind is checked, which also frees the string of an item
      // that is then skipped.
      const std::string itemName = Text(item);
      if (kind != APC_ITEM_DOCUMENT && kind != APC_ITEM_MODULE) continue;
      p->get_MemberCount(i, &members);
      for (LONG m = 1; m <= members; ++m) {
        BSTR name = nullptr;
        LONG memberKind = 0, attributes = 0, start = -1;
        ASSERT_EQ_RETURN(p->GetMember(i, m, &name, &memberKind, &attributes, &start));
        const std::string member = Text(name);
        // Private procedures, functions and procedures with parameters are left out by these
        // conditions. An entry reads like "Module1.Count@3", with the line of the heading after
        // the sign.
        if (memberKind == APC_MEMBER_PROCEDURE && attributes == 0 && start != -1)
          names.push_back(itemName + "." + member + "@" + std::to_string(start));
      }
    }
    return names;
  }
  // Named like an assertion, but it records a failure and lets the walk go on, since Macros
  // returns a value and cannot use ASSERT.
  static void ASSERT_EQ_RETURN(HRESULT hr) { EXPECT_EQ(hr, S_OK); }
  std::filesystem::path dir;
};

const char* kModule =
    "Option Explicit\n"
    "Private runs As Integer\n"
    "Sub Count()\n"
    "runs = runs + 1\n"
    "Debug.Print \"runs\"; runs\n"
    "End Sub\n"
    "Private Sub Hidden()\n"
    "End Sub\n"
    "Function Twice(x)\n"
    "Twice = 2 * x\n"
    "End Function\n"
    "Sub WithArgument(x)\n"
    "End Sub\n"
    "Sub Other()\n"
    "Debug.Print \"other\"; Twice(4)\n"
    "End Sub\n";

TEST_F(ProjectTest, AProjectWrittenToACompoundFileIsReadBackWhole) {
  ASSERT_EQ(project->put_Name(u"Scans"), S_OK);
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  // The µ lies outside ASCII, so the text has to survive both the storage and the conversion to
  // the log.
  ASSERT_EQ(project->PutSource(u"KqvVbaDocFile", u"Sub KqvVbaDocFile_Open()\nDebug.Print \"opened µm\"\nEnd Sub\n"), S_OK);
  SaveTo(project, File("p.qvb"));

  IApcProject* loaded = nullptr;
  ASSERT_EQ(engine->CreateProject(&loaded), S_OK);
  // Loads into a second, empty project, so that whatever it shows has come from the file.
  ASSERT_EQ(LoadFrom(loaded, File("p.qvb")), S_OK);
  BSTR name = nullptr;
  ASSERT_EQ(loaded->get_Name(&name), S_OK);
  EXPECT_EQ(Text(name), "Scans");
  EXPECT_EQ(Source(loaded, u"Module1"), kModule);
  EXPECT_EQ(Source(loaded, u"KqvVbaDocFile"), "Sub KqvVbaDocFile_Open()\nDebug.Print \"opened µm\"\nEnd Sub\n");
  EXPECT_EQ(Macros(loaded), Macros(project));
  // Running the loaded macros checks more than their text: Other calls Twice(4) in its own module
  // and prints 8.
  ASSERT_EQ(loaded->RunProcedure(u"Module1", u"Other"), S_OK);
  ASSERT_EQ(loaded->RunProcedure(u"KqvVbaDocFile", u"KqvVbaDocFile_Open"), S_OK);
  EXPECT_EQ(Log(), (Lines{"other 8", "opened µm"}));
  loaded->Release();
}

// The project tells whether its modules changed since it was made, read or
// written: an edit, a new module, a deleted macro and a recorded one mark
// it; the document's own item and an edit to the same text do not.
TEST_F(ProjectTest, AChangeToTheModulesMarksTheProjectUntilItIsWrittenOrRead) {
  // The flag starts as true, so an answer of "unchanged" must really have been written by the
  // project.
  auto changed = [](IApcProject* p) {
    VARIANT_BOOL value = VARIANT_TRUE;
    EXPECT_EQ(p->get_Changed(&value), S_OK);
    return value != VARIANT_FALSE;
  };
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  SaveTo(project, File("p.qvb"));
  EXPECT_FALSE(changed(project));
  // SetUp has already added this document item; adding it again must not count as a change.
  ASSERT_EQ(project->AddItem(u"KqvVbaDocFile", APC_ITEM_DOCUMENT, nullptr), S_OK);
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  EXPECT_FALSE(changed(project)) << "the same text again";
  struct Case {
    const char* what;
    std::function<HRESULT()> change;
  } cases[] = {
      {"an edit", [&] { return project->PutSource(u"Module1", U(std::string(kModule) + "' more\n").c_str()); }},
      {"a new module", [&] { return project->AddItem(u"Module2", APC_ITEM_MODULE, nullptr); }},
      {"a deleted macro", [&] { return project->DeleteMember(u"Module1", u"Other"); }},
  };
  // The changes build on each other, but the save at the start of each round clears the mark, so
  // the mark checked below comes from that round's change alone.
  for (const Case& c : cases) {
    SaveTo(project, File("p.qvb"));
    ASSERT_EQ(c.change(), S_OK) << c.what;
    EXPECT_TRUE(changed(project)) << c.what;
  }
  IApcProject* loaded = nullptr;
  ASSERT_EQ(engine->CreateProject(&loaded), S_OK);
  // The file holds the project as it was before the last deletion. What matters is that a project
  // just read counts as unchanged.
  ASSERT_EQ(LoadFrom(loaded, File("p.qvb")), S_OK);
  EXPECT_FALSE(changed(loaded));
  loaded->Release();
}

TEST_F(ProjectTest, AForeignOrDamagedStorageIsRefusedAndTheFileAndProjectStayAsTheyWere) {
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  SaveTo(project, File("good.qvb"));
  // A compound file of another layout, and damaged copies of a good one.
  struct Damage {
    const char* name;
    const char* manifest;  // null: no project storage at all
  };
  // An item line gives kind, stream and name. Each row spoils one thing: M9, for example, is a
  // stream that is never written, and Module1 beside module1 shows that names are compared without
  // regard to case.
  const Damage damages[] = {
      {"foreign", nullptr},
      {"other signature", "OtherProject 7\nName=P\n"},
      {"missing module stream", "YrelBasicProject 1\nName=P\nItem=3,M9,Module1\n"},
      {"bad item kind", "YrelBasicProject 1\nName=P\nItem=7,M1,Module1\n"},
      {"bad item name", "YrelBasicProject 1\nName=P\nItem=3,M1,../x\n"},
      {"bad stream name", "YrelBasicProject 1\nName=P\nItem=3,..,Module1\n"},
      {"no name", "YrelBasicProject 1\nItem=3,M1,Module1\n"},
      {"twice the same item", "YrelBasicProject 1\nName=P\nItem=3,M1,Module1\nItem=3,M1,module1\n"},
  };
  for (const Damage& d : damages) {
    const std::u16string file = File((std::string(d.name) + ".qvb").c_str());
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), S_OK);
    IStream* contents = nullptr;
    // Every file gets this stream, so the foreign one is a sound compound file that merely has no
    // project storage.
    ASSERT_EQ(root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &contents), S_OK);
    contents->Release();
    if (d.manifest) {
      IStorage* vba = nullptr;
      ASSERT_EQ(root->CreateStorage(u"VBA_Project", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &vba), S_OK);
      // Both streams are written for each manifest, so a refusal comes from the manifest and not
      // from a missing M1, except where the manifest asks for another stream.
      for (const char16_t* stream : {u"PROJECT", u"M1"}) {
        IStream* s = nullptr;
        ASSERT_EQ(vba->CreateStream(stream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &s), S_OK);
        // The first letter tells the two streams apart: PROJECT receives the manifest, M1 a small
        // valid module.
        const std::string bytes = stream[0] == u'P' ? d.manifest : "Sub A()\nEnd Sub\n";
        ULONG written = 0;
        s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
        s->Release();
      }
      // The inner storage is committed and released before the root is, so its contents are part
      // of what the root commits.
      vba->Commit(STGC_DEFAULT);
      vba->Release();
    }
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
    // Taken once the root is released and the file complete, so that any later difference would
    // come from the load.
    const std::string before = Bytes(dir / (std::string(d.name) + ".qvb"));
    EXPECT_EQ(LoadFrom(project, file), APC_E_STORAGE_LAYOUT) << d.name;
    EXPECT_EQ(Bytes(dir / (std::string(d.name) + ".qvb")), before) << d.name;
    // The load goes into a project that already has a module. Finding the old source afterwards
    // shows that a refused load replaces nothing.
    EXPECT_EQ(Source(project, u"Module1"), kModule) << d.name << ": the project keeps its modules";
  }
}

TEST_F(ProjectTest, TheWalkListsThePublicParameterlessSubsWithTheirStartLines) {
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  ASSERT_EQ(project->PutSource(u"KqvVbaDocFile", u"Sub KqvVbaDocFile_Close()\nEnd Sub\n"), S_OK);
  // Hidden is private, Twice a function and WithArgument takes a parameter, so two of the five
  // procedures in Module1 remain. The document comes first because SetUp added it first.
  EXPECT_EQ(Macros(project), (Lines{"KqvVbaDocFile.KqvVbaDocFile_Close@1", "Module1.Count@3", "Module1.Other@14"}));
  LONG kind = -1;
  BSTR name = nullptr;
  ASSERT_EQ(project->GetItem(1, &name, &kind), S_OK);
  EXPECT_EQ(Text(name), "KqvVbaDocFile");
  EXPECT_EQ(kind, APC_ITEM_DOCUMENT);
  // The project has two items, so 3 is just past the end.
  EXPECT_EQ(project->GetItem(3, &name, &kind), E_INVALIDARG);
}

// The module variable runs lives as long as run mode does: two calls count 1 and 2, and going
// through design mode starts again at 1.
TEST_F(ProjectTest, RunModeKeepsModuleStateAndDesignModeResetsIt) {
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  ASSERT_EQ(project->put_Mode(APC_MODE_RUN), S_OK);
  ASSERT_EQ(project->RunProcedure(u"Module1", u"Count"), S_OK);
  ASSERT_EQ(project->RunProcedure(u"Module1", u"Count"), S_OK);
  ASSERT_EQ(project->put_Mode(APC_MODE_DESIGN), S_OK);
  ASSERT_EQ(project->put_Mode(APC_MODE_RUN), S_OK);
  ASSERT_EQ(project->RunProcedure(u"Module1", u"Count"), S_OK);
  EXPECT_EQ(Log(), (Lines{"runs 1", "runs 2", "runs 1"}));
  EXPECT_EQ(project->put_Mode(5), E_INVALIDARG);
  // A missing procedure and one that needs an argument are told apart by their codes.
  EXPECT_EQ(project->RunProcedure(u"Module1", u"NoSuchMacro"), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(project->RunProcedure(u"Module1", u"WithArgument"), DISP_E_BADPARAMCOUNT);
}

TEST_F(ProjectTest, ALineIsParsedThenExecutedWithTheProjectsNamesInSight) {
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  // The colon separates two statements. Twice(21) prints 42, then Other prints its own line, so a
  // line can call both functions and subs of the module.
  EXPECT_EQ(project->ExecuteLine(u"Debug.Print Twice(21): Other"), S_OK);
  EXPECT_EQ(Log(), (Lines{" 42", "other 8"}));
  // A parse failure is told from a run failure.
  EXPECT_EQ(project->ParseLine(u"Debug.Print (1 +"), APC_E_COMPILE);
  EXPECT_EQ(project->ExecuteLine(u"If Then"), APC_E_COMPILE);
  // A compile error has no run-time number; -1 stands for it.
  EXPECT_EQ(LastError(), -1);
  // Dividing by zero is correct syntax, so parsing succeeds and the error appears when the line is
  // executed. x is declared nowhere, and the line is accepted in spite of the module's Option
  // Explicit.
  EXPECT_EQ(project->ParseLine(u"x = 1 / 0"), S_OK);
  EXPECT_EQ(project->ExecuteLine(u"x = 1 / 0"), MAKE_HRESULT(1, 10, 11));
  EXPECT_EQ(LastError(), 11);
  EXPECT_TRUE(Boxes().empty()) << "the host shows its own messages for lines";
}

TEST_F(ProjectTest, ADeletedMacroIsGoneAndTheOthersStillRun) {
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  ASSERT_EQ(project->DeleteMember(u"Module1", u"Count"), S_OK);
  EXPECT_EQ(Macros(project), (Lines{"Module1.Other@10"}));
  EXPECT_EQ(Source(project, u"Module1").find("Sub Count"), std::string::npos);
  ASSERT_EQ(project->RunProcedure(u"Module1", u"Other"), S_OK);
  EXPECT_EQ(Log(), (Lines{"other 8"}));
  // Deleting the same macro again is reported as not found rather than passed over.
  EXPECT_EQ(project->DeleteMember(u"Module1", u"Count"), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ProjectTest, AModuleThatDoesNotCompileRunsNothingAndNamesItsLine) {
  // Module1 has no Option Explicit, so the same assignment that breaks the document's module is
  // allowed here.
  ASSERT_EQ(project->PutSource(u"Module1", u"Sub Main()\nDebug.Print \"first\"\nundeclared = 1\nEnd Sub\n"), S_OK);
  ASSERT_EQ(project->PutSource(u"KqvVbaDocFile", u"Option Explicit\nSub Broken()\nundeclared = 1\nEnd Sub\n"), S_OK);
  // Main itself is sound, but an error in another module of the project stops the run before its
  // first statement. That is why "first" is missing from the log below.
  EXPECT_EQ(project->RunProcedure(u"Module1", u"Main"), APC_E_COMPILE);
  LONG number = 0, line = 0;
  BSTR text = nullptr, module = nullptr;
  ASSERT_EQ(project->GetLastError(&number, &text, &module, &line), S_OK);
  EXPECT_EQ(number, -1);
  // The error names the module that failed to compile, not the one that was asked to run.
  EXPECT_EQ(Text(module), "KqvVbaDocFile");
  EXPECT_EQ(line, 3);
  EXPECT_NE(Text(text).find("Variable not defined"), std::string::npos);
  EXPECT_EQ(Log(), (Lines{"Compile error in KqvVbaDocFile line 3: Variable not defined: undeclared"}));
  // The caller reports it: the engine shows no box of its own.
  EXPECT_EQ(Boxes(), Lines{});
  // The macro walk still lists the procedures of the module that does not compile.
  EXPECT_EQ(Macros(project), (Lines{"KqvVbaDocFile.Broken@2", "Module1.Main@1"}));
}

TEST_F(ProjectTest, AModuleWithASyntaxErrorListsItsMacrosAndARunOfOneNamesTheErrorsLine) {
  // Headings after the error, one-line procedures and a heading with a
  // comment count; parameters, Private and Function do not make macros.
  ASSERT_EQ(project->PutSource(u"Module1", u"Sub First()\nDebug.Print (\nEnd Sub\nSub Taking(n As Long)\nEnd Sub\n"
                                           u"Private Sub Hidden()\nEnd Sub\nFunction Value()\nEnd Function\n"
                                           u"  Public Sub OneLine(): Debug.Print 1: End Sub\nSub Noted ( ) ' a note\nEnd Sub\n"),
            S_OK);
  EXPECT_EQ(Macros(project), (Lines{"Module1.First@1", "Module1.OneLine@10", "Module1.Noted@11"}));
  EXPECT_EQ(project->RunProcedure(u"Module1", u"OneLine"), APC_E_COMPILE);
  LONG number = 0, line = 0;
  BSTR text = nullptr, module = nullptr;
  ASSERT_EQ(project->GetLastError(&number, &text, &module, &line), S_OK);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(Text(module), "Module1");
  EXPECT_EQ(line, 2);
  EXPECT_FALSE(Text(text).empty());
  EXPECT_EQ(Boxes(), Lines{});
}

TEST_F(ProjectTest, AProcedureOnOneLineRuns) {
  // Heading, statements and End Sub share one line, parted by colons, and still make a complete
  // procedure.
  EXPECT_EQ(Run("Sub Main(): Debug.Print \"one\": Debug.Print \"line\": End Sub\n"), S_OK);
  EXPECT_EQ(Log(), (Lines{"one", "line"}));
}

TEST_F(ProjectTest, AnUnhandledErrorEndsTheRunAndGivesItsNumberTextModuleAndLine) {
  // d is never assigned, so it counts as 0 in the division. The fault is on the fourth line, and
  // "after" is never printed.
  EXPECT_EQ(Run("Sub Main()\nDebug.Print \"before\"\nDim d\nDebug.Print 1 / d\nDebug.Print \"after\"\nEnd Sub\n"),
            MAKE_HRESULT(1, 10, 11));
  EXPECT_EQ(Log(), (Lines{"before", "Run-time error 11 in Module1.Main line 4: Division by zero"}));
  LONG number = 0, line = 0;
  BSTR text = nullptr, module = nullptr;
  ASSERT_EQ(project->GetLastError(&number, &text, &module, &line), S_OK);
  EXPECT_EQ(number, 11);
  EXPECT_EQ(Text(text), "Division by zero");
  EXPECT_EQ(Text(module), "Module1");
  EXPECT_EQ(line, 4);
  // The error is returned to the caller and logged, but shown in no box.
  EXPECT_EQ(Boxes(), Lines{});
}

TEST_F(ProjectTest, BoxesAreAnsweredFromTheScript) {
  // Answers are used in the order of the boxes: No goes to MsgBox and "Scan 7" to InputBox, whose
  // default "none" therefore does not appear.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDNO}, yrel::platform::UiAnswer{1, "Scan 7"}});
  ASSERT_EQ(Run("Sub Main()\nDebug.Print MsgBox(\"Go on?\", vbYesNo + vbQuestion, \"Ask\") = vbNo\n"
                "Debug.Print InputBox(\"Name\", \"Title\", \"none\")\nEnd Sub\n"),
            S_OK);
  EXPECT_EQ(Log(), (Lines{"True", "Scan 7"}));
  const auto calls = yrel::platform::TakeUiCalls();
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "Go on?");
  EXPECT_EQ(calls[0].caption, "Ask");
  // The macro's vbYesNo + vbQuestion reaches the box as the matching Windows style bits.
  EXPECT_EQ(calls[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(calls[1].text, "Name");
}

TEST_F(ProjectTest, TheRecorderWritesItsProcedureAtStopAndDropsItAtCancel) {
  IApcRecorder* recorder = nullptr;
  ASSERT_EQ(engine->CreateRecorder(&recorder), S_OK);
  ASSERT_EQ(recorder->Start(project, u"Macro1"), S_OK);
  VARIANT_BOOL recording = VARIANT_FALSE;
  recorder->get_IsRecording(&recording);
  EXPECT_EQ(recording, VARIANT_TRUE);
  // Lines are recorded as given, with their tab; the recorder adds the Sub heading and End Sub
  // itself, as the source below shows.
  recorder->RecordLine(u"\tDebug.Print \"one\"");
  recorder->Pause();
  // A line sent while paused is dropped, not kept for later.
  recorder->RecordLine(u"\tDebug.Print \"paused\"");
  recorder->Resume();
  recorder->RecordLine(u"\tDebug.Print \"two\"");
  ASSERT_EQ(recorder->Stop(), S_OK);
  // After Stop a line is ignored with S_FALSE, a success code, so a host that tests with FAILED
  // sees no error.
  EXPECT_EQ(recorder->RecordLine(u"late"), S_FALSE);
  recorder->Release();
  // The test never adds an item called NewMacros; Stop creates it to hold the procedure.
  EXPECT_EQ(Source(project, u"NewMacros"), "Sub Macro1()\n\tDebug.Print \"one\"\n\tDebug.Print \"two\"\nEnd Sub\n");
  ASSERT_EQ(project->RunProcedure(u"NewMacros", u"Macro1"), S_OK);
  EXPECT_EQ(Log(), (Lines{"one", "two"}));

  ASSERT_EQ(engine->CreateRecorder(&recorder), S_OK);
  ASSERT_EQ(recorder->Start(project, u"Macro2"), S_OK);
  recorder->RecordLine(u"\tDebug.Print \"dropped\"");
  ASSERT_EQ(recorder->Cancel(), S_OK);
  recorder->Release();
  // Macro2 was cancelled and left nothing behind; the earlier recording is untouched.
  EXPECT_EQ(Macros(project), (Lines{"NewMacros.Macro1@1"}));
}

TEST_F(ProjectTest, StopAllFromAnotherThreadEndsABusyLoopAndADoEventsWaitPastTheirHandlers) {
  // The first loop never handles messages and the second does so constantly; a stop has to end
  // both.
  for (const char* loop : {"Do\nn = n + 1\nLoop", "Do\nDoEvents\nLoop"}) {
    std::atomic<bool> done{false};
    // The second thread waits until a macro is seen running, so the stop does not come too early.
    // The done flag frees it if the run ends before that, which keeps join from waiting forever.
    std::thread stopper([&] {
      VARIANT_BOOL running = VARIANT_FALSE;
      while (!done && running == VARIANT_FALSE) engine->get_MacroRunning(&running);
      engine->StopAllMacros();
    });
    const HRESULT hr = Run(std::string("Sub Main()\nOn Error Resume Next\nDim n\n") + loop + "\nEnd Sub\n");
    done = true;
    stopper.join();
    // The macro has On Error Resume Next, yet error 18 ends it: a stop cannot be handled by the
    // macro. The HRESULT carries the number as 0x800A0012.
    EXPECT_EQ(hr, MAKE_HRESULT(1, 10, 18)) << loop;
    EXPECT_EQ(LastError(), 18) << loop;
    VARIANT_BOOL running = VARIANT_TRUE;
    engine->get_MacroRunning(&running);
    EXPECT_EQ(running, VARIANT_FALSE);
    EXPECT_TRUE(Boxes().empty()) << "a stop shows no box";
  }
  // A later run is not stopped by the earlier request.
  EXPECT_EQ(Run("Sub Main()\nDebug.Print \"again\"\nEnd Sub\n"), S_OK);
}

TEST_F(ProjectTest, TheDocumentsEventsRunItsEventProceduresAlsoDuringDoEvents) {
  // The calculator serves as the document's object here, and its events are the ones the
  // document's module handles.
  CComPtr<ICalculator> calculator;
  ASSERT_EQ(calculator.CoCreateInstance(u"YrelTest.Calculator"), S_OK);
  // SetUp added this item without an object; adding it again under the same name supplies one.
  ASSERT_EQ(project->AddItem(u"KqvVbaDocFile", APC_ITEM_DOCUMENT, calculator), S_OK);
  ASSERT_EQ(project->PutSource(u"KqvVbaDocFile",
                               u"Public seen As Integer\n"
                               u"Sub KqvVbaDocFile_Computed(value)\nseen = seen + 1\nDebug.Print \"computed\"; value\nEnd Sub\n"
                               u"Sub KqvVbaDocFile_Message(text, value)\nDebug.Print text; value\nEnd Sub\n"),
            S_OK);
  ASSERT_EQ(project->put_Mode(APC_MODE_RUN), S_OK);
  // One Notify raises two events, Computed and then Message, and each runs the procedure named
  // after the item and the event.
  ASSERT_EQ(calculator->Notify(5, CComBSTR(u"hello")), S_OK);
  EXPECT_EQ(Log(), (Lines{"computed 5", "hello 5"}));
  // A macro waiting in DoEvents sees the event of a posted message.
  static ICalculator* target = nullptr;
  // The timer callback captures nothing, as a plain function pointer requires, so it finds the
  // calculator through this static pointer, which holds no reference.
  target = calculator;
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) { target->Notify(9, CComBSTR(u"tick")); });
  ASSERT_NE(timer, 0u);
  // Nothing inside Main changes seen. The loop can end because DoEvents delivers the timer
  // message, whose event procedure raises the Public variable in the other module.
  ASSERT_EQ(Run("Sub Main()\nDo While seen < 2\nDoEvents\nLoop\nDebug.Print \"seen\"; seen\nEnd Sub\n"), S_OK);
  // The timer is stopped while the calculator still exists, because its callback uses the borrowed
  // pointer.
  KillTimer(nullptr, timer);
  const Lines log = Log();
  // At least the two event lines and the final one are there; a timer that fires more often may
  // add others, hence no exact count.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "computed 9");
  EXPECT_EQ(log.back(), "seen 2");
}

}  // namespace
}  // namespace vba_testing

namespace vba_testing {
namespace {

std::string WindowText(HWND hwnd) {
  // The text is cut at 4095 characters plus the terminating zero, which is ample for the short
  // modules used here.
  char text[4096] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

TEST_F(ProjectTest, TheEditorShowsTheProjectsModulesTheirTextAndTheFirstCompileError) {
  ASSERT_EQ(project->PutSource(u"Module1", u"Sub Main()\nDebug.Print 1\nEnd Sub\n"), S_OK);
  // The If has no End If, so this module does not compile, while the one being shown does. The
  // editor has to report an error from a module other than the selected one.
  ASSERT_EQ(project->PutSource(u"KqvVbaDocFile", u"Sub Broken()\nIf True Then\nEnd Sub\n"), S_OK);
  ASSERT_EQ(project->ShowProcedure(u"Module1", u"Main"), S_OK);
  VARIANT_BOOL visible = VARIANT_FALSE;
  ASSERT_EQ(engine->get_EditorVisible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_TRUE);
  HWND editor = FindWindowA("YrelMacroEditor", nullptr);
  ASSERT_NE(editor, nullptr);
  // The controls are found by id: 1 is the module list, 2 the text and 3 the error line.
  HWND list = GetDlgItem(editor, 1), text = GetDlgItem(editor, 2), error = GetDlgItem(editor, 3);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  // The list counts from 0 and the document item comes first, so Module1 is at 1.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "the module of the shown procedure";
  // The project keeps lines ending in \n; the edit control needs \r\n, so the editor converts on
  // the way in and back again when it hides.
  EXPECT_EQ(WindowText(text), "Sub Main()\r\nDebug.Print 1\r\nEnd Sub\r\n");
  // rfind with position 0 tests for a prefix, so the wording after the line number stays open.
  EXPECT_EQ(WindowText(error).rfind("Compile error in KqvVbaDocFile, line 3:", 0), 0u) << WindowText(error);
  // Text edited in the window goes back to the project when the window hides.
  SetWindowTextA(text, "Sub Main()\r\nDebug.Print 2\r\nEnd Sub\r\n");
  ASSERT_EQ(engine->put_EditorVisible(VARIANT_FALSE), S_OK);
  EXPECT_EQ(Source(project, u"Module1"), "Sub Main()\nDebug.Print 2\nEnd Sub\n");
  // A project that goes leaves the editor empty.
  ASSERT_EQ(engine->put_EditorVisible(VARIANT_TRUE), S_OK);
  // This gives back the test's reference; the pointer is cleared so that TearDown does not release
  // it a second time.
  project->Release();
  project = nullptr;
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ProjectTest, ANewModuleTakesTypedLinesWithReturnAndTabAndRunsThem) {
  ASSERT_EQ(project->PutSource(u"Module1", u"Sub Main()\nEnd Sub\n"), S_OK);
  ASSERT_EQ(project->ShowProcedure(u"Module1", u"Main"), S_OK);
  HWND editor = FindWindowA("YrelMacroEditor", nullptr);
  ASSERT_NE(editor, nullptr);
  HWND list = GetDlgItem(editor, 1), text = GetDlgItem(editor, 2), insert = GetDlgItem(editor, 6);
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(WindowText(insert), "Insert Module");
  // Clicking the button has to add the module, select it and move the focus to the empty text, all
  // before SendMessage returns.
  SendMessageA(insert, BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  char selected[32] = {};
  // LB_GETTEXT takes no buffer size; the array must be large enough for the name and its zero.
  SendMessageA(list, LB_GETTEXT, SendMessageA(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(selected));
  EXPECT_STREQ(selected, "Module2");
  EXPECT_EQ(WindowText(text), "");
  EXPECT_EQ(GetFocus(), text);
  // Typed key by key: Return breaks the line, Tab indents.
  for (char c : std::string("Sub Two()\r\tDebug.Print \"two\"\rEnd Sub")) SendMessageA(text, WM_CHAR, static_cast<unsigned char>(c), 1);
  EXPECT_EQ(WindowText(text), "Sub Two()\r\n\tDebug.Print \"two\"\r\nEnd Sub");
  // Cut all and undo: the text is back.
  SendMessageA(text, EM_SETSEL, 0, -1);
  SendMessageA(text, WM_CUT, 0, 0);
  EXPECT_EQ(WindowText(text), "");
  SendMessageA(text, WM_UNDO, 0, 0);
  EXPECT_EQ(WindowText(text), "Sub Two()\r\n\tDebug.Print \"two\"\r\nEnd Sub");
  ASSERT_EQ(engine->put_EditorVisible(VARIANT_FALSE), S_OK);
  // The last line was typed without a Return, and the saved source gets no line break added to it.
  EXPECT_EQ(Source(project, u"Module2"), "Sub Two()\n\tDebug.Print \"two\"\nEnd Sub");
  EXPECT_EQ(Macros(project), (Lines{"Module1.Main@1", "Module2.Two@1"}));
  ASSERT_EQ(project->RunProcedure(u"Module2", u"Two"), S_OK);
  EXPECT_EQ(Log(), (Lines{"two"}));
}

// "Remove Module" takes the selected module and its macros out of the
// project once the user says Yes; No keeps it; the changed project asks to
// be saved.
TEST_F(ProjectTest, RemoveModuleTakesTheSelectedModuleAndItsMacrosOnceTheUserSaysYes) {
  ASSERT_EQ(project->PutSource(u"Module1", u"Sub Main()\nEnd Sub\n"), S_OK);
  ASSERT_EQ(project->AddItem(u"Module2", APC_ITEM_MODULE, nullptr), S_OK);
  ASSERT_EQ(project->PutSource(u"Module2", u"Sub Two()\nEnd Sub\n"), S_OK);
  ASSERT_EQ(project->ShowProcedure(u"Module2", u"Two"), S_OK);
  HWND editor = FindWindowA("YrelMacroEditor", nullptr);
  ASSERT_NE(editor, nullptr);
  // 8 is the id of the remove button, confirmed by its caption below.
  HWND list = GetDlgItem(editor, 1), remove = GetDlgItem(editor, 8);
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(WindowText(remove), "Remove Module");
  // Reads the list from the window on each call, so every check sees what the editor shows at that
  // moment.
  auto names = [&] {
    Lines shown;
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
      char name[32] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
      shown.push_back(name);
    }
    return shown;
  };
  const Lines before = names();
  // Module2 must be last, because the checks below expect the list without its final entry.
  ASSERT_EQ(before.back(), "Module2");
  // The click opens a question that the script answers at once; without a prepared answer there
  // would be no user to reply.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDNO}});
  SendMessageA(remove, BM_CLICK, 0, 0);
  EXPECT_EQ(names(), before) << "No keeps the module";
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES}});
  SendMessageA(remove, BM_CLICK, 0, 0);
  EXPECT_EQ(names(), Lines(before.begin(), before.end() - 1));
  // The host's document item is no module: it is refused and stays.
  LONG kind = 0;
  BSTR first = nullptr;
  ASSERT_EQ(project->GetItem(1, &first, &kind), S_OK);
  SysFreeString(first);
  if (kind != APC_ITEM_MODULE) {
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL changes the selection without notifying the parent, so the notice a user's
    // click would send is sent by hand.
    SendMessageA(editor, WM_COMMAND, MAKEWPARAM(1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    // The prepared answer is Yes, so if the item stays, it is not because the user declined.
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES}});
    SendMessageA(remove, BM_CLICK, 0, 0);
    EXPECT_EQ(names(), Lines(before.begin(), before.end() - 1));
  }
  EXPECT_EQ(Macros(project), (Lines{"Module1.Main@1"}));
  EXPECT_NE(project->RunProcedure(u"Module2", u"Two"), S_OK) << "its macros went with it";
  VARIANT_BOOL changed = VARIANT_FALSE;
  ASSERT_EQ(project->get_Changed(&changed), S_OK);
  EXPECT_EQ(changed, VARIANT_TRUE);
  // Removes a Yes that the refused removal may have left unused.
  yrel::platform::ClearUiScript();
}

// F1 in the editor's text asks the help program for the macro language's help.
TEST_F(ProjectTest, F1InTheEditorAsksForTheMacroLanguagesHelp) {
  ASSERT_EQ(project->PutSource(u"Module1", u"Sub Main()\nEnd Sub\n"), S_OK);
  ASSERT_EQ(project->ShowProcedure(u"Module1", u"Main"), S_OK);
  HWND editor = FindWindowA("YrelMacroEditor", nullptr);
  ASSERT_NE(editor, nullptr);
  // Drops help requests made earlier, so the one counted below belongs to this key.
  yrel::platform::TakeHelpCalls();
  MSG f1{GetDlgItem(editor, 2), WM_KEYDOWN, VK_F1, 1, 0, {}};
  // The key is translated but never dispatched, so the help request has to arise during
  // TranslateMessage.
  TranslateMessage(&f1);
  const auto calls = yrel::platform::TakeHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, "Vba.hlp");
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_FINDER));
}

// The host of a project as the document item's object: counts the engine's
// requests, keeps the module's source at a save, answers as told.
class ProjectHost final : public IDispatch, public IApcProjectHost {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    // Both bases have an IUnknown; going through IDispatch picks one of them for every query, as
    // COM identity demands.
    if (iid == IID_IUnknown || iid == IID_IDispatch) *out = static_cast<IDispatch*>(this);
    else if (iid == IID_IApcProjectHost) *out = static_cast<IApcProjectHost*>(this);
    else return *out = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  // Nothing is deleted at zero: the host is a local variable of the test, and the count is there
  // to be checked.
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return *count = 0, S_OK; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // The dispatch side knows no names and runs no members, so its use to the engine lies in the
  // IApcProjectHost it also answers for.
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  STDMETHOD(ShowProject)() override { return ++shows, answer; }
  STDMETHOD(SaveProject)() override {
    ++saves;
    // Reads the source while the save is under way, which shows whether the editor handed over its
    // text before calling the host.
    savedSource = Source(project, u"Module1");
    return answer;
  }
  ULONG refs = 1;
  int shows = 0, saves = 0;
  HRESULT answer = S_OK;
  // Borrowed from the test and not counted, so the host does not keep the project alive.
  IApcProject* project = nullptr;
  std::string savedSource;
};

TEST_F(ProjectTest, TheEditorAsksTheProjectsHostToShowAndSaveItAndFollowsTheActiveProject) {
  ASSERT_EQ(project->PutSource(u"Module1", u"Sub Main()\nEnd Sub\n"), S_OK);
  ASSERT_EQ(project->ShowProcedure(u"Module1", u"Main"), S_OK);
  HWND editor = FindWindowA("YrelMacroEditor", nullptr);
  ASSERT_NE(editor, nullptr);
  HWND list = GetDlgItem(editor, 1), text = GetDlgItem(editor, 2), error = GetDlgItem(editor, 3);
  HWND view = GetDlgItem(editor, 4), save = GetDlgItem(editor, 5);
  ASSERT_TRUE(view && save);
  EXPECT_EQ(WindowText(view), "View Project");
  EXPECT_EQ(WindowText(save), "Save");

  // Without a host of the project nothing is saved, and the editor says so.
  SendMessageA(save, BM_CLICK, 0, 0);
  // The document item was added without an object in SetUp, so there is nobody to ask.
  EXPECT_EQ(WindowText(error), "The project was not saved.");

  ProjectHost host;
  host.project = project;
  // Adding the existing item again with an object gives the project its host.
  ASSERT_EQ(project->AddItem(u"KqvVbaDocFile", APC_ITEM_DOCUMENT, &host), S_OK);
  SendMessageA(view, BM_CLICK, 0, 0);
  EXPECT_EQ(host.shows, 1);
  EXPECT_EQ(host.saves, 0);
  // The save keeps the edited text first: the host saves what the window shows.
  SetWindowTextA(text, "Sub Main()\r\nDebug.Print 3\r\nEnd Sub\r\n");
  // Cleared so that the empty line checked after the save shows success and not a message left
  // from before.
  SetWindowTextA(error, "");
  SendMessageA(save, BM_CLICK, 0, 0);
  EXPECT_EQ(host.saves, 1);
  EXPECT_EQ(host.savedSource, "Sub Main()\nDebug.Print 3\nEnd Sub\n");
  EXPECT_EQ(WindowText(error), "");
  // With a failing answer the host is still called, and the editor turns the failure into its
  // message.
  host.answer = E_FAIL;
  SendMessageA(save, BM_CLICK, 0, 0);
  EXPECT_EQ(host.saves, 2);
  EXPECT_EQ(WindowText(error), "The project was not saved.");

  // Another project made active is the one a visible editor shows.
  IApcProject* other = nullptr;
  ASSERT_EQ(engine->CreateProject(&other), S_OK);
  ASSERT_EQ(other->AddItem(u"Alpha", APC_ITEM_MODULE, nullptr), S_OK);
  ASSERT_EQ(other->AddItem(u"Beta", APC_ITEM_MODULE, nullptr), S_OK);
  ASSERT_EQ(other->PutSource(u"Alpha", u"Sub A()\nEnd Sub\n"), S_OK);
  // The other project also has two items, so the count cannot show the switch; the text of Alpha,
  // checked after Activate, does.
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  ASSERT_EQ(other->Activate(), S_OK);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(WindowText(text), "Sub A()\r\nEnd Sub\r\n");
  SendMessageA(view, BM_CLICK, 0, 0);
  EXPECT_EQ(host.shows, 1) << "the other project has no host";
  // Hidden, the editor stays hidden and comes up with the active project.
  ASSERT_EQ(engine->put_EditorVisible(VARIANT_FALSE), S_OK);
  // Activating a project while the editor is hidden chooses what it will show, but does not open
  // it.
  ASSERT_EQ(project->Activate(), S_OK);
  VARIANT_BOOL visible = VARIANT_TRUE;
  ASSERT_EQ(engine->get_EditorVisible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_FALSE);
  ASSERT_EQ(engine->put_EditorVisible(VARIANT_TRUE), S_OK);
  char module[64] = {};
  SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(module));
  EXPECT_STREQ(module, "Module1");
  // After the switch the first item is selected, not the module chosen earlier.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  SendMessageA(view, BM_CLICK, 0, 0);
  EXPECT_EQ(host.shows, 2);
  other->Release();
  // The host is a local variable, gone before TearDown runs, so the project is released here while
  // its host still exists. Clearing the pointer keeps TearDown from releasing it again.
  project->Release();
  project = nullptr;
  EXPECT_EQ(host.refs, 1u) << "the project let go of its host";
}

}  // namespace
}  // namespace vba_testing

namespace vba_testing {
namespace {

// The host's legacy sink as the document answers it: older layout on request, its item name.
class LegacySink final : public IApcLegacyEvents {
 public:
  // There is one base, so the same pointer answers for IUnknown and for the sink interface.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IApcLegacyEvents) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetLayoutVersion)(LONG* version) override { return *version = 1, S_OK; }
  STDMETHOD(GetSaveInOlderLayout)(VARIANT_BOOL* value) override {
    // Counts this question and the one for the item name together; a save in the older layout asks
    // each once.
    ++asked;
    *value = older ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHOD(GetItemName)(LONG, BSTR* name) override {
    // The string is newly allocated on each call and belongs to the caller.
    ++asked;
    *name = SysAllocString(item);
    return S_OK;
  }
  STDMETHOD(GetItemKind)(LONG, LONG* kind) override { return *kind = 0, S_OK; }
  STDMETHOD(GetItemFlags)(LONG, LONG* flags) override { return *flags = 0, S_OK; }
  STDMETHOD(CreateItem)(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ItemLoaded)(LONG, LONG) override { return S_OK; }
  STDMETHOD(GetTypeLibrary)(LONG, BSTR*, SHORT*, SHORT*, LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetLibraryFlags)(LONG, LONG, SHORT* flags) override { return *flags = 1, S_OK; }
  STDMETHOD(ConvertItem)(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ConvertModule)(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ConvertReference)(LONG, LONG, LONG) override { return E_NOTIMPL; }
  ULONG refs = 1;
  int asked = 0;
  bool older = true;
  // The name of the sub-storage that holds the project in the older layout; a test can change it
  // to an unusable one.
  const char16_t* item = u"Kqv7VbaDocFile";
};

TEST_F(ProjectTest, TheOlderLayoutKeepsTheProjectUnderTheItemTheLegacySinkNames) {
  ASSERT_EQ(project->PutSource(u"Module1", U(kModule).c_str()), S_OK);
  LegacySink sink;
  ASSERT_EQ(project->ConnectLegacyEvents(&sink), S_OK);
  SaveTo(project, File("older.qvb"));
  // Null disconnects the sink, which makes the project drop its reference; the sink is a local
  // variable, so this must happen before the test ends.
  ASSERT_EQ(project->ConnectLegacyEvents(nullptr), S_OK);
  EXPECT_EQ(sink.asked, 2) << "the layout and the item name";
  EXPECT_EQ(sink.refs, 1u) << "disconnected, the project keeps no reference";

  // The project storage stands under the item's sub-storage.
  IStorage* root = nullptr;
  ASSERT_EQ(StgOpenStorage(File("older.qvb").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root), S_OK);
  IStorage* item = nullptr;
  // Finding the sub-storage in the file itself checks the layout without relying on Load.
  EXPECT_EQ(root->OpenStorage(u"Kqv7VbaDocFile", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &item), S_OK);
  if (item) item->Release();
  root->Release();

  IApcProject* loaded = nullptr;
  ASSERT_EQ(engine->CreateProject(&loaded), S_OK);
  // Without a sink the project looks for the current layout and refuses this file; with the sink
  // connected, the same file loads.
  EXPECT_EQ(LoadFrom(loaded, File("older.qvb")), APC_E_STORAGE_LAYOUT) << "not the current layout";
  ASSERT_EQ(loaded->ConnectLegacyEvents(&sink), S_OK);
  ASSERT_EQ(LoadFrom(loaded, File("older.qvb")), S_OK);
  loaded->ConnectLegacyEvents(nullptr);
  EXPECT_EQ(Source(loaded, u"Module1"), kModule);
  // A sink naming no valid item refuses the file.
  sink.item = u"../x";
  // The file has not changed since it loaded; the refusal comes from the name the sink now gives.
  loaded->ConnectLegacyEvents(&sink);
  EXPECT_EQ(LoadFrom(loaded, File("older.qvb")), APC_E_STORAGE_LAYOUT);
  loaded->ConnectLegacyEvents(nullptr);
  loaded->Release();

  // Asked for the current layout, the sink's project is saved as usual.
  sink.older = false;
  // The sink still carries the unusable item name, which does no harm because the current layout
  // stores nothing under it.
  project->ConnectLegacyEvents(&sink);
  SaveTo(project, File("current.qvb"));
  project->ConnectLegacyEvents(nullptr);
  ASSERT_EQ(engine->CreateProject(&loaded), S_OK);
  // This project has no sink, so its success shows that the file was written in the current
  // layout.
  EXPECT_EQ(LoadFrom(loaded, File("current.qvb")), S_OK);
  loaded->Release();
}

}  // namespace
}  // namespace vba_testing
