// Macro projects in ".qvb" files: created, saved, reopened and listed; the
// header read back field by field in the current and the older layout;
// damaged, cut and foreign files refused with a clear message and the file
// untouched; a save that fails part-way keeps the old file; the project
// events reach the document's module.
#include "automation/host/tests/ProjectFixture.h"

#include <cstring>
#include <regex>

#include "automation/host/ProjectHeader.h"
#include "platform/base/TempFile.h"
#include "platform/base/UserName.h"

namespace project_document {

using namespace kqv::testing;
using Lines = std::vector<std::string>;

// Takes macro projects through create, save, unload and load, and checks the result on disk as
// well as in the document. The saved header is read as raw bytes at fixed offsets, with the user's
// name as the expected author. Files of older layouts and damaged ones are built by hand and then
// loaded like any other. Shown() and TakeMacroLog() hand out what has gathered since their last
// call, so a test empties them before the step it wants to look at. The closing tests check the
// header class alone, without a host.
std::string UserName() {
  char buffer[255] = {};
  DWORD size = sizeof buffer;
  GetUserNameA(buffer, &size);
  return buffer;
}

// Each handler prints its own word, so the macro log shows which events ran and in what order.
constexpr const char* kEvents =
    "Private Sub KqvVbaDocFile_Open()\n  Debug.Print \"open\"\nEnd Sub\n"
    "Private Sub KqvVbaDocFile_Save()\n  Debug.Print \"save\"\nEnd Sub\n"
    "Private Sub KqvVbaDocFile_Close()\n  Debug.Print \"close\"\nEnd Sub\n"
    "Private Sub KqvVbaDocFile_SystemEvent(EventNr, Param)\n  Debug.Print \"event\"; EventNr\nEnd Sub\n";

TEST_F(MacroProject, ANewProjectIsSavedReopenedAndListedWithItsHeaderFieldByField) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  EXPECT_TRUE(std::regex_match(doc->GetTitle().str(), std::regex("Kqv[0-9]{6}")));
  EXPECT_TRUE(doc->IsModified());
  SHORT success = 0;
  // The check runs before the first save, while there is no file path to answer with.
  EXPECT_EQ(app->ProjectPath(0, &success), doc->GetTitle()) << "an unsaved project's path is its title";
  EXPECT_EQ(success, 1);
  PutSource(doc, CKqvVbaDoc::kItemName, kEvents);
  PutSource(doc, "Module1", "Sub Hello()\n  Debug.Print \"hello\"\nEnd Sub\nSub Helper(x)\nEnd Sub\n");
  const std::string created = doc->Header().GetCreated();
  EXPECT_FALSE(created.empty());

  const std::string path = File("first.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  EXPECT_EQ(doc->GetTitle(), "first.qvb");
  // The save event runs once for the whole Save As.
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"save"}));
  std::string header = StreamBytes(path, u"Contents");
  // The last four-byte field starts at 2047, which puts the end of the header at 2051. Two more
  // bytes follow it in the stream.
  ASSERT_EQ(header.size(), CKqvProjectHeader::kSize + 2);
  // The length is given because the text contains a zero; without it the string would end after
  // four characters.
  EXPECT_EQ(header.substr(0, 5), std::string("VBA6\0", 5));
  EXPECT_EQ(LongAt(header, 7), 3);
  // A text field holds one character less than its size, here 19 and a closing zero. The fields
  // follow each other without gaps: 11 + 20 = 31, 31 + 50 = 81, 81 + 100 = 181, then the four-byte
  // revision up to 185.
  EXPECT_EQ(TextAt(header, 11, 20), UserName().substr(0, 19));
  EXPECT_EQ(TextAt(header, 31, 50), created);
  EXPECT_EQ(TextAt(header, 81, 100), "");
  EXPECT_EQ(LongAt(header, 181), 1);
  EXPECT_FALSE(TextAt(header, 185, 50).empty());
  EXPECT_EQ(TextAt(header, 235, 20), UserName().substr(0, 19));
  // The two reserved texts, nine bytes each at 255 and 264, start with a zero and so are empty.
  EXPECT_EQ(header[255], 0);
  EXPECT_EQ(header[264], 0);
  EXPECT_EQ(LongAt(header, 273), 1) << "the document's own item";
  EXPECT_EQ(LongAt(header, 2043), 0);
  EXPECT_EQ(LongAt(header, 2047), 0);
  EXPECT_EQ(header.substr(2051), std::string(2, '\0')) << "no embedded items";

  // A second save of the unchanged project differs in filler, revision and the modified fields only.
  ASSERT_TRUE(doc->Save());
  const std::string second = StreamBytes(path, u"Contents");
  ASSERT_EQ(second.size(), header.size());
  EXPECT_EQ(LongAt(second, 181), 2);
  // The 1766 bytes from 277 up to 2043 are filled anew at each save, so two saves of the same
  // project never need to match here.
  EXPECT_NE(second.substr(277, 1766), header.substr(277, 1766));
  for (size_t i = 0; i < second.size(); ++i) {
    // The first range covers the revision at 181, the modified moment at 185 and the modifying
    // author at 235, up to 255; the second is the filler. These bytes may differ but need not: two
    // saves within one second write the same moment.
    const bool free = (i >= 181 && i < 255) || (i >= 277 && i < 2043);
    if (!free) EXPECT_EQ(second[i], header[i]) << "byte " << i;
  }
  // Drops the event of the second save, so that the next check sees only the close.
  yrel::vba::TakeMacroLog();

  app->ProjectUnLoad("first.qvb");
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"close"}));
  EXPECT_TRUE(app->Projects().empty());
  doc = Load(path);
  ASSERT_TRUE(doc);
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"open"}));
  EXPECT_EQ(doc->GetTitle(), "first.qvb");
  EXPECT_EQ(doc->Header().GetAuthor(), UserName().substr(0, 19));
  EXPECT_EQ(doc->Header().GetCreated(), created);
  EXPECT_EQ(doc->Header().GetRevision(), 2);
  EXPECT_FALSE(doc->IsLegacyLoaded());
  // Hello is the one that counts: Helper takes a parameter, and the event handlers are Private and
  // stand in the document's own item.
  EXPECT_EQ(doc->MacroCount(), 1) << "only public parameterless Subs of modules are macros";
  EXPECT_EQ(doc->MacroName(0), "Module1.Hello");
  // An index past the end answers an empty name.
  EXPECT_EQ(doc->MacroName(1), "");
  EXPECT_EQ(app->ProjectTitle(0, &success), "first.qvb");
  EXPECT_EQ(app->ProjectPath(0, &success), path.c_str());
  success = 0;
  EXPECT_EQ(app->ProjectTitle(1, &success), "");
  EXPECT_EQ(success, 0);
  // Loading an open project's path again hands out the same document.
  EXPECT_EQ(Load(path), doc);
  // The second load has added no entry to the list.
  EXPECT_EQ(app->Projects().size(), 1u);
  EXPECT_EQ(app->FindProjectByPath((dir / "FIRST").string().c_str()), doc) << "the extension is added, case is ignored";
}

// A file of the older layout: its header, the item's sub-storage with the
// engine's storage, and the bytes after the header that name the item.
std::string OlderHeader(LONG version) {
  CKqvProjectHeader header;
  header.SetVersion(version);
  header.SetAuthor("older author");
  header.SetCreated("1/2/2001 3:04:05 AM");
  header.SetRevision(7);
  // Copies the raw bytes with their length, since the header is full of zeros that would end a C
  // string.
  std::string bytes(reinterpret_cast<const char*>(header.Bytes()), CKqvProjectHeader::kSize);
  // Each text is exactly nine characters and fills its field with no closing zero, so loading has
  // to empty these fields by itself. The test reads byte 255 afterwards to see that it did.
  if (version == 1) {
    bytes.replace(255, 9, "reserved1");
    bytes.replace(264, 9, "reserved2");
  }
  return bytes;
}

// Writes a compound file by hand: an engine project in a sub-storage with the item's name, if
// there is one, and the given bytes as the Contents stream. The bytes are not checked, so short or
// odd headers can be made too. A failed ASSERT here ends only this function; the calling test goes
// on.
void WriteOlderFile(IApc* engine, const std::string& path, const std::string& contents, const char* item,
                    const std::string& source) {
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(U(path).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), S_OK);
  // A null item leaves out the engine's storage, and the source is then not used.
  if (item) {
    IApcProject* project = nullptr;
    ASSERT_EQ(engine->CreateProject(&project), S_OK);
    ASSERT_EQ(project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr), S_OK);
    ASSERT_EQ(project->PutSource(u"Module1", U(source).c_str()), S_OK);
    IStorage* sub = nullptr;
    ASSERT_EQ(root->CreateStorage(U(item).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &sub), S_OK);
    ASSERT_EQ(project->Save(sub), S_OK);
    sub->Release();
    project->Release();
  }
  IStream* stream = nullptr;
  ASSERT_EQ(root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(contents.data(), static_cast<ULONG>(contents.size()), &written), S_OK);
  stream->Release();
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  // The root is open for exclusive use, so the file cannot be loaded until this reference is gone.
  root->Release();
}

TEST_F(MacroProject, OlderLayoutsAreReadWithTheirItemNameAndWrittenInTheirLayout) {
  const std::string source = "Sub Old()\n  Debug.Print \"old macro\"\nEnd Sub\n";
  struct Case {
    LONG version;
    std::string after;  // the bytes after the header (after the 8 skipped bytes of version 1)
    const char* storedItem;
    const char* expectedName;
  };
  // The name is the first run of letters and digits: "MyItem12:rest" ends at the colon, and "Item7
  // more" at the space. "SKIPPED!" is made of letters on purpose, as it would be taken for the
  // name if those eight bytes were read. In the third row "Late" stands 80 bytes in, too far to be
  // found, and the fourth has no letters at all; both fall back to the default name.
  const std::vector<Case> cases = {
      {2, std::string("\x01\x00\xff\x0e", 4) + "MyItem12:rest", "MyItem12", "MyItem12"},
      {1, std::string("SKIPPED!") + "  Item7 more", "Item7", "Item7"},
      {2, std::string(20, '\x01') + std::string(60, '-') + "Late", nullptr, "Kqv7VbaDocFile"},
      {2, std::string(3, '#'), nullptr, "Kqv7VbaDocFile"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedName);
    // The numbered files stay in the folder; older0.qvb, the first row, is loaded again below.
    const std::string path = File(("older" + std::to_string(n++) + ".qvb").c_str());
    WriteOlderFile(app->GetEngine(), path, OlderHeader(c.version) + c.after, c.storedItem, source);
    const std::string before = Bytes(path);
    CKqvVbaDoc* doc = Load(path);
    ASSERT_TRUE(doc) << (Shown().empty() ? "" : Shown().front());
    EXPECT_TRUE(doc->IsLegacyLoaded());
    EXPECT_EQ(doc->GetLegacyItemName(), c.expectedName);
    EXPECT_EQ(doc->Header().GetVersion(), c.version);
    EXPECT_EQ(doc->Header().GetAuthor(), "older author");
    EXPECT_EQ(doc->Header().GetRevision(), 7);
    if (c.version == 1) EXPECT_EQ(doc->Header().Bytes()[255], 0) << "the reserved texts of version 1 are emptied";
    // The macro is found only if the name read from the bytes leads to the sub-storage that was
    // written under it.
    EXPECT_EQ(doc->MacroExists("Module1.Old"), c.storedItem != nullptr);
    EXPECT_EQ(Bytes(path), before) << "reading leaves the file as it was";
    app->ProjectUnLoad(doc->GetTitle());
  }

  // Saved to another path, a project of the older layout is written there
  // (through a temporary file that is removed afterwards).
  CKqvVbaDoc* doc = Load(File("older0.qvb"));
  ASSERT_TRUE(doc);
  const std::string other = File("moved.qvb");
  // Save As to a new path moves the project out of its older layout: the version goes from 2 to 3,
  // the revision from 7 to 8, and the document no longer counts as an older one.
  ASSERT_TRUE(SaveAs(doc, other));
  const std::string header = StreamBytes(other, u"Contents");
  ASSERT_GE(header.size(), CKqvProjectHeader::kSize);
  EXPECT_EQ(LongAt(header, 7), 3) << "Save As writes the current layout";
  EXPECT_EQ(LongAt(header, 181), 8);
  EXPECT_FALSE(doc->IsLegacyLoaded());
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  // A search from the end that may only start at 0 tests for a prefix, so this fails on names that
  // begin with "~qv" and on no others.
  for (const auto& entry : std::filesystem::directory_iterator(temp))
    EXPECT_NE(entry.path().filename().string().rfind("~qv", 0), 0u) << entry.path();
  app->ProjectUnLoad(doc->GetTitle());
  doc = Load(other);
  ASSERT_TRUE(doc);
  // Loaded from the new file, the macro shows that the engine's project was carried over and not
  // only the header.
  EXPECT_TRUE(doc->MacroExists("Module1.Old"));
  app->ProjectUnLoad(doc->GetTitle());

  // A plain save of an older project that has lost its path asks for one and keeps its layout.
  doc = Load(File("older0.qvb"));
  ASSERT_TRUE(doc);
  // With no path the document cannot save in place, so Save has to ask where to write.
  doc->SetPathName("", FALSE);
  const std::string kept = File("kept.qvb");
  // The scripted answer stands for the file dialog: its result is 1 and it returns this path.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, kept}});
  ASSERT_TRUE(doc->Save());
  yrel::platform::AnswerEveryCall(IDOK);
  // The layout stays at version 2 here, unlike after Save As, so a plain save must not go through
  // the conversion.
  EXPECT_EQ(LongAt(StreamBytes(kept, u"Contents"), 7), 2);
  app->ProjectUnLoad(doc->GetTitle());
  doc = Load(kept);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->IsLegacyLoaded());
  EXPECT_EQ(doc->GetLegacyItemName(), "MyItem12") << "the older layout names its item after the header";
  EXPECT_TRUE(doc->MacroExists("Module1.Old"));
}

TEST_F(MacroProject, DamagedCutForeignAndNewerFilesAreRefusedWithAClearMessageAndLeftUntouched) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  PutSource(doc, "Module1", "Sub A()\nEnd Sub\n");
  const std::string good = File("good.qvb");
  ASSERT_TRUE(SaveAs(doc, good));
  app->ProjectCloseAll();
  // Throws away the boxes shown so far; each case below expects exactly one of its own.
  Shown();
  const std::string bytes = Bytes(good);

  // A newer header: version 4.
  std::string newer = OlderHeader(4);
  const std::string newerPath = File("newer.qvb");
  WriteOlderFile(app->GetEngine(), newerPath, newer, nullptr, "");
  // A foreign engine storage: "VBA_Project" of another layout.
  const std::string foreignPath = File("foreign.qvb");
  {
    // Built by hand because WriteOlderFile stores only what the engine itself has saved.
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(U(foreignPath).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
              S_OK);
    IStorage* engine = nullptr;
    ASSERT_EQ(root->CreateStorage(u"VBA_Project", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &engine),
              S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(engine->CreateStream(u"dir", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    ULONG written = 0;
    stream->Write("\x01\x02\x03", 3, &written);
    stream->Release();
    engine->Release();
    ASSERT_EQ(root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    // The header is a valid version 3, so loading gets past it and fails at the engine's storage,
    // which has a message of its own.
    const std::string header = OlderHeader(3);
    stream->Write(header.data(), static_cast<ULONG>(header.size()), &written);
    stream->Release();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
  }
  // A short header.
  const std::string shortPath = File("short.qvb");
  // Only 1000 of the 2051 header bytes are there.
  WriteOlderFile(app->GetEngine(), shortPath, OlderHeader(3).substr(0, 1000), nullptr, "");
  const std::string cutPath = File("cut.qvb");
  // Half of a real project file: it begins as a compound file but its later sectors are gone.
  WriteBytes(cutPath, bytes.substr(0, bytes.size() / 2));
  const std::string textPath = File("text.qvb");
  WriteBytes(textPath, "Sub NotAProject()\nEnd Sub\n");

  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {newerPath, "Unexpected file format!"},
      {foreignPath, "could not be opened.\nIts macros are stored in a form this program cannot read."},
      {shortPath, "could not be opened."},
      {cutPath, "could not be opened."},
      {textPath, "could not be opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string before = Bytes(c.path);
    EXPECT_EQ(Load(c.path), nullptr);
    const std::vector<std::string> shown = Shown();
    // One box for each file: the refusal is not reported a second time by an outer caller.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(c.message), std::string::npos) << shown[0];
    // The refused document must not stay in the list of open projects.
    EXPECT_TRUE(app->Projects().empty());
    EXPECT_EQ(Bytes(c.path), before);
  }
  EXPECT_EQ(Load(File("missing.qvb")), nullptr);
  EXPECT_EQ(Shown(), (Lines{"Macro file not exist!"}));
}

TEST_F(MacroProject, ASaveThatFailsPartWayKeepsTheOldFileAndTheHeader) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  PutSource(doc, "Module1", "Sub A()\nEnd Sub\n");
  const std::string path = File("kept.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  const std::string before = Bytes(path);
  // Gives the next save something new to write, so an unchanged file means the save did not reach
  // it.
  PutSource(doc, "Module2", "Sub B()\nEnd Sub\n");
  // The file is written beside itself and renamed over: a folder in that place stops the write.
  const std::filesystem::path blocker = path + ".saving." + std::to_string(::getpid());
  // The inner folder keeps the blocker from being empty, so it can be neither deleted as a plain
  // file nor replaced by a rename.
  std::filesystem::create_directories(blocker / "x");
  Shown();
  EXPECT_FALSE(doc->Save());
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("could not be saved"), std::string::npos) << shown[0];
  EXPECT_EQ(Bytes(path), before);
  // The first save counted 1. The failed one must not leave 2 in memory, or the next good save
  // would skip a number.
  EXPECT_EQ(doc->Header().GetRevision(), 1) << "a failed save counts no revision";
  // A first save that fails leaves no file behind.
  const std::string fresh = File("fresh.qvb");
  std::filesystem::create_directories(fresh + ".saving." + std::to_string(::getpid()) + "/x");
  EXPECT_FALSE(SaveAs(doc, fresh));
  EXPECT_FALSE(std::filesystem::exists(fresh));
  std::filesystem::remove_all(blocker);
  // The folder beside fresh.qvb is still in place, so this save works only if the failed Save As
  // left the document on its old path. The changed bytes of that file confirm it.
  EXPECT_TRUE(doc->Save());
  EXPECT_NE(Bytes(path), before);
}

TEST_F(MacroProject, UnloadingAModifiedProjectAsksAndNoClosesItWithoutWriting) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  const std::string path = File("asked.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  Shown();
  const std::string before = Bytes(path);
  // Only the flag is set; nothing in the project has changed.
  doc->SetModifiedFlag(TRUE);
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDNO}});
  // The title is matched without regard to case.
  app->ProjectUnLoad("ASKED.QVB");
  EXPECT_EQ(Shown(), (Lines{"Save this project:\nasked.qvb"}));
  EXPECT_TRUE(app->Projects().empty());
  EXPECT_EQ(Bytes(path), before);

  doc = Load(path);
  ASSERT_TRUE(doc);
  doc->SetModifiedFlag(TRUE);
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES}});
  app->ProjectUnLoad("asked.qvb");
  EXPECT_EQ(Shown().size(), 1u);
  // The macros are the same, but a save raises the revision and refills the filler, so the bytes
  // differ.
  EXPECT_NE(Bytes(path), before) << "Yes saves";
  app->ProjectUnLoad("none such");
  // A title that is not open is passed over without a box.
  EXPECT_TRUE(Shown().empty());
}

}  // namespace project_document

namespace project_document {

// The created and modified fields hold a moment's date and time, also at midnight.
TEST(ProjectHeader, AMomentIsWrittenWithItsDateAndItsTime) {
  // SYSTEMTIME holds the weekday as its third number, before the day: {2027, 1, 2, 5, ...} is
  // Tuesday, 5 January. Hour 14 becomes 2 PM, and hour 0 becomes 12 AM.
  const struct {
    SYSTEMTIME moment;
    const char* text;
  } cases[] = {
      {{2027, 1, 2, 5, 14, 5, 9, 0}, "1/5/2027 2:05:09 PM"},
      {{2027, 1, 2, 5, 0, 0, 0, 0}, "1/5/2027 12:00:00 AM"},
      {{1999, 12, 5, 31, 23, 59, 59, 0}, "12/31/1999 11:59:59 PM"},
      {{2000, 2, 2, 29, 0, 0, 1, 0}, "2/29/2000 12:00:01 AM"},
  };
  // Month, day and hour are written without a leading zero, minutes and seconds with two digits:
  // 14:05:09 gives "2:05:09 PM".
  for (const auto& c : cases) EXPECT_EQ(CKqvProjectHeader::MomentText(c.moment), c.text);
}

TEST(ProjectHeader, FieldsStandAtTheirOffsetsTruncatedAndReadToTheirEnds) {
  CKqvProjectHeader header;
  // Points into the header object itself, so the later checks see what each setter has written.
  const BYTE* bytes = header.Bytes();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 5), std::string("VBA6\0", 5));
  EXPECT_EQ(header.GetVersion(), 3);
  // A new header starts at 0, and so the first save writes revision 1.
  EXPECT_EQ(header.GetRevision(), 0);
  EXPECT_EQ(header.GetAuthor(), "");
  struct Case {
    void (CKqvProjectHeader::*set)(const std::string&);
    std::string (CKqvProjectHeader::*get)() const;
    size_t offset, size;
  };
  const std::vector<Case> texts = {
      {&CKqvProjectHeader::SetAuthor, &CKqvProjectHeader::GetAuthor, 11, 20},
      {&CKqvProjectHeader::SetCreated, &CKqvProjectHeader::GetCreated, 31, 50},
      {&CKqvProjectHeader::SetModified, &CKqvProjectHeader::GetModified, 185, 50},
      {&CKqvProjectHeader::SetModifiedAuthor, &CKqvProjectHeader::GetModifiedAuthor, 235, 20},
  };
  for (const Case& c : texts) {
    SCOPED_TRACE(c.offset);
    // Five characters longer than the whole field. For the author that is 25, of which 19 are
    // kept, and the closing zero stands at byte 11 + 20 - 1 = 30.
    const std::string longText(c.size + 5, 'x');
    (header.*c.set)(longText);
    EXPECT_EQ((header.*c.get)(), longText.substr(0, c.size - 1)) << "written truncated, ending with a zero";
    EXPECT_EQ(bytes[c.offset + c.size - 1], 0);
    // A field without its zero is read to its end, never beyond.
    std::memset(header.Bytes() + c.offset, 'y', c.size);
    EXPECT_EQ((header.*c.get)(), std::string(c.size, 'y'));
  }
  header.SetRevision(0x01020304);
  // Numbers are stored with the lowest byte first: 0x01020304 stands as 04 03 02 01 at 181 to 184.
  EXPECT_EQ(bytes[181], 0x04);
  EXPECT_EQ(bytes[184], 0x01);
  header.SetItemStorageValue(-1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 273, 4), std::string(4, '\xff'));
  // A copy and not a pointer, since the refill below changes the same bytes.
  const std::string filler(reinterpret_cast<const char*>(bytes) + 277, 1766);
  header.RefillFiller();
  EXPECT_NE(std::string(reinterpret_cast<const char*>(bytes) + 277, 1766), filler);
  EXPECT_EQ(header.GetRevision(), 0x01020304) << "the filler leaves the fields";
}

}  // namespace project_document
