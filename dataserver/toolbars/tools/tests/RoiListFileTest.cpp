/*
 * Tests how region lists are written, read, catalogued and newly saved, working on real files in a
 * ROIS folder that the fixture empties before each test. Expected bytes come from the fixture's
 * FileBytes, built apart from the writer: 35 header bytes, a 0, the description length in bytes 36
 * to 39, the description, a 0 and the block. Overlays from Regions belong to the test, which gives
 * them back with DropUse. Messages to the user are recorded instead of shown, and TakeUiCalls
 * hands over and empties that record, so tests drain it just before the step they judge.
 */
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dataserver/toolbars/tools/AddRoiListDialog.h"
#include "dataserver/toolbars/tools/NewRoiList.h"
#include "dataserver/toolbars/tools/RoiListCatalogue.h"
#include "dataserver/toolbars/tools/tests/RoiListFixture.h"
#include "platform/win/Controls.h"

namespace {

namespace fs = std::filesystem;

// Gives the four bytes of a DWORD as they lie in memory, so a test can overwrite a length or size
// field inside a file image with replace.
std::string Word(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST_F(RoiListTest, AListIsWrittenByteForByteAndReadBack) {
  CVectorOverlay* overlay = Regions(3);
  const std::string block = Block(*overlay);
  ASSERT_FALSE(block.empty());
  // The second pass has no description and never calls SetDescription. The file must still carry a
  // length of 0 and the terminating 0, so the block then starts at byte 41.
  for (const std::string description : {std::string("Cells of day 2"), std::string()}) {
    CRoiListFile list;
    ASSERT_TRUE(list.SetFileName("C:\\ROIS\\written.rls"));
    if (!description.empty()) ASSERT_TRUE(list.SetDescription(description.c_str()));
    fs::create_directories(folder);
    ASSERT_TRUE(list.Write(reinterpret_cast<const BYTE*>(block.data()), block.size()));
    EXPECT_EQ(Contents("written.rls"), FileBytes(description, block)) << description;

    CRoiListFile back;
    ASSERT_TRUE(back.Open("C:\\ROIS\\written.rls"));
    EXPECT_STREQ(back.GetDescription(), description.c_str());
    EXPECT_EQ(back.GetRegionBlock(), nullptr) << "Open reads no block";
    ASSERT_TRUE(back.LoadRegions());
    ASSERT_EQ(back.GetRegionBlockSize(), block.size());
    EXPECT_EQ(std::memcmp(back.GetRegionBlock(), block.data(), block.size()), 0);
    // Loading the block into an empty overlay shows that the bytes are usable as regions, not
    // merely equal to what was written.
    CVectorOverlay* loaded = Regions(0);
    EXPECT_TRUE(loaded->LoadFromBuffer(back.GetRegionBlock(), back.GetRegionBlockSize(), 1.0, 1.0));
    EXPECT_EQ(loaded->GetElementCount(), 3);
    loaded->DropUse();
  }
  overlay->DropUse();
}

// The second write is much smaller than the first. Comparing the whole file, not just its start,
// catches bytes of the five-region list left behind the one-region list.
TEST_F(RoiListTest, RewritingAShorterListLeavesNoStaleTail) {
  CVectorOverlay* many = Regions(5);
  CVectorOverlay* one = Regions(1);
  CRoiListFile list;
  ASSERT_TRUE(list.SetFileName("C:\\ROIS\\again.rls"));
  ASSERT_TRUE(list.SetDescription("again"));
  fs::create_directories(folder);
  const std::string big = Block(*many), small = Block(*one);
  ASSERT_TRUE(list.Write(reinterpret_cast<const BYTE*>(big.data()), big.size()));
  ASSERT_TRUE(list.Write(reinterpret_cast<const BYTE*>(small.data()), small.size()));
  EXPECT_EQ(Contents("again.rls"), FileBytes("again", small));
  many->DropUse();
  one->DropUse();
}

// The old file must survive byte for byte when a write fails, and the user gets exactly one
// message that names the file.
TEST_F(RoiListTest, AFailedWriteKeepsThePreviousListAndSaysSo) {
  CVectorOverlay* overlay = Regions(2);
  const std::string block = Block(*overlay);
  const std::string old = FileBytes("old", block);
  Put("kept.rls", old);
  fs::create_directories(folder / "kept.rls.part");  // the new file cannot be made beside it
  CRoiListFile list;
  ASSERT_TRUE(list.SetFileName("C:\\ROIS\\kept.rls"));
  ASSERT_TRUE(list.SetDescription("new"));
  // Empties the record so that the count of one below belongs to this write alone.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(list.Write(reinterpret_cast<const BYTE*>(block.data()), block.size()));
  EXPECT_EQ(Contents("kept.rls"), old);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("C:\\ROIS\\kept.rls\nUnable to write to ROI list file."), std::string::npos)
      << calls[0].text;

  // Two argument errors, a list without a file name and a null block of size 0. Each gives its own
  // message, which is why two calls are expected.
  CRoiListFile unnamed;
  EXPECT_FALSE(unnamed.Write(reinterpret_cast<const BYTE*>(block.data()), block.size()));
  EXPECT_FALSE(list.Write(nullptr, 0));
  const auto argumentCalls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(argumentCalls.size(), 2u);
  EXPECT_NE(argumentCalls[1].text.find("Invalid parameters for write ROI list."), std::string::npos);
  overlay->DropUse();
}

// Failures to open carry the system's error text, line end included, after the path and the
// general message. The two cases give different system errors.
TEST_F(RoiListTest, AListThatCannotBeOpenedIsReportedWithTheSystemsText) {
  CVectorOverlay* overlay = Regions(1);
  const std::string block = Block(*overlay);
  fs::create_directories(folder);
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"C:\\ROIS\\missing\\new.rls", "C:\\ROIS\\missing\\new.rls\nCan not open file.\nThe system cannot find the file specified.\r\n"},
      {"C:\\ROIS\\folder.rls", "C:\\ROIS\\folder.rls\nCan not open file.\nAccess is denied.\r\n"},
  };
  // A directory takes the place of the file, so opening it for writing is denied.
  fs::create_directories(folder / "folder.rls");
  for (const Case& c : cases) {
    CRoiListFile list;
    ASSERT_TRUE(list.SetFileName(c.path));
    yrel::platform::TakeUiCalls();
    EXPECT_FALSE(list.Write(reinterpret_cast<const BYTE*>(block.data()), block.size())) << c.path;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << c.path;
    EXPECT_EQ(calls[0].text, c.shown);
  }
  // Write does not create the parent folder it misses.
  EXPECT_FALSE(fs::exists(folder / "missing"));
  overlay->DropUse();
}

// Each case damages one field of a good image and expects Read to accept or refuse it. With the
// description "name" the 0 after it is byte 44, so the block starts at 45, the offset used in the
// replacements below.
TEST_F(RoiListTest, DamagedFilesAreRefusedWithoutReadingBeyondTheirEnd) {
  CVectorOverlay* overlay = Regions(1);
  const std::string block = Block(*overlay);
  const std::string good = FileBytes("name", block);
  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
  };
  std::string notTerminated = good;
  // Byte 35 ends the header text. Here it is the fault, whereas the next image changes bytes 0 to
  // 34 and leaves the 0 in place, which is accepted because the header's wording is not compared.
  notTerminated[35] = 'x';
  std::string otherHeader = good;
  otherHeader.replace(0, 35, std::string(35, 'Q'));
  std::string hugeLength = good;
  // A length of 0xFFFFFFFF tests the arithmetic as well as the limit: added to offset 40 in 32
  // bits it wraps round to 39, which would look as if it lay inside the file.
  hugeLength.replace(36, 4, Word(0xFFFFFFFFu));
  std::string longDescription = good;
  // The length equals the size of the whole file, so a description starting at byte 40 must run
  // past the end.
  longDescription.replace(36, 4, Word(static_cast<DWORD>(good.size())));
  std::string hugeBlock = good;
  // The second word of the block, bytes 49 to 52 of the file, holds the block's size.
  hugeBlock.replace(45 + 4, 4, Word(0xFFFFFFFFu));
  std::string longBlock = good;
  longBlock.replace(45 + 4, 4, Word(static_cast<DWORD>(block.size() + 1)));
  // 39 bytes cut the length word, which needs bytes 36 to 39, and a block of 7 bytes cannot hold
  // its two leading words of 4 bytes each. Trailing bytes are accepted because the block's own
  // size word decides how much is read.
  const std::vector<Case> cases = {
      {"whole", good, true},
      {"trailing bytes", good + "tail", true},
      {"any header text", otherHeader, true},
      {"short of 40 bytes", good.substr(0, 39), false},
      {"empty", std::string(), false},
      {"byte 35 not 0", notTerminated, false},
      {"description length 0xFFFFFFFF", hugeLength, false},
      {"description beyond the end", longDescription, false},
      {"block size 0xFFFFFFFF", hugeBlock, false},
      {"block one byte beyond the end", longBlock, false},
      {"block cut", good.substr(0, good.size() - 1), false},
      {"no room for the block's words", FileBytes("name", "1234567"), false},
  };
  for (const Case& c : cases) {
    const std::string path = Put("case.rls", c.bytes);
    CRoiListFile list;
    ASSERT_TRUE(list.SetFileName(path.c_str()));
    ASSERT_TRUE(list.SetDescription("before"));
    // Both outputs start with values Read would not leave there, so the null check below proves
    // that a refused read clears the pointer itself.
    BYTE* read = reinterpret_cast<BYTE*>(1);
    size_t readSize = 7;
    yrel::platform::TakeUiCalls();
    EXPECT_EQ(list.Read(&read, &readSize, FALSE) != 0, c.accepted) << c.what;
    const auto calls = yrel::platform::TakeUiCalls();
    if (c.accepted) {
      EXPECT_STREQ(list.GetDescription(), "name") << c.what;
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(readSize, block.size()) << c.what;
      EXPECT_EQ(std::memcmp(read, block.data(), block.size()), 0) << c.what;
      EXPECT_TRUE(calls.empty()) << c.what;
    } else {
      EXPECT_EQ(read, nullptr) << c.what;
      EXPECT_STREQ(list.GetDescription(), "before") << c.what << ": a failed read changes nothing";
      ASSERT_EQ(calls.size(), 1u) << c.what;
      EXPECT_NE(calls[0].text.find("\"C:\\ROIS\\case.rls\" is not a valid KQV ROI list file."), std::string::npos)
          << c.what << ": " << calls[0].text;
    }
    // The block returned by Read is the caller's to free. After a refused read the pointer is
    // null, which free ignores.
    std::free(read);
  }
  overlay->DropUse();
}

// Read with FALSE reports its failures, while Open on the same missing file stays silent. The null
// output pointers are no argument error: the second Read gets as far as trying to open the file.
TEST_F(RoiListTest, ReadingWithoutAFileSaysWhyAndSilentReadsShowNothing) {
  CRoiListFile unnamed;
  EXPECT_FALSE(unnamed.Read(nullptr, nullptr, FALSE));
  CRoiListFile missing;
  ASSERT_TRUE(missing.SetFileName("C:\\ROIS\\missing.rls"));
  EXPECT_FALSE(missing.Read(nullptr, nullptr, FALSE));
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].text.find("Invalid parameters for read ROI list."), std::string::npos);
  EXPECT_NE(calls[1].text.find("C:\\ROIS\\missing.rls\nCan not open file."), std::string::npos);
  EXPECT_FALSE(missing.Open("C:\\ROIS\\missing.rls"));
  EXPECT_FALSE(missing.Open(nullptr));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(RoiListTest, TheCatalogueListsTheReadableListsOfTheFolderOnly) {
  CVectorOverlay* overlay = Regions(2);
  const std::string block = Block(*overlay);
  Put("a.rls", FileBytes("first", block));
  // The first 60 bytes hold 47 bytes up to the end of the description and 13 of the block. The
  // size word is therefore present but promises more than follows.
  Put("b.rls", FileBytes("second", block).substr(0, 60));  // damaged
  Put("c.rls", FileBytes("third", block));
  Put("d.txt", FileBytes("foreign", block));
  // Long enough for the fixed fields, but byte 35 is a letter instead of 0.
  Put("e.rls", "not a region list at all, and long enough to be read");
  fs::create_directories(folder / "f.rls");
  CRoiListCatalogue catalogue;
  // The same catalogue is scanned twice and still counts two lists, so a scan replaces the earlier
  // result. The damaged list is left out even when blocks are not kept.
  for (BOOL blocks : {FALSE, TRUE}) {
    ASSERT_TRUE(catalogue.Scan(blocks));
    ASSERT_EQ(catalogue.GetCount(), 2);
    EXPECT_STREQ(catalogue.GetAt(0)->GetDescription(), "first");
    EXPECT_STREQ(catalogue.GetAt(1)->GetDescription(), "third");
    EXPECT_STREQ(catalogue.GetAt(1)->GetFileName(), "C:\\ROIS\\c.rls");
    EXPECT_EQ(catalogue.GetAt(0)->GetRegionBlock() != nullptr, blocks != FALSE);
    EXPECT_EQ(catalogue.GetAt(2), nullptr);
    EXPECT_EQ(catalogue.GetAt(-1), nullptr);
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "damaged files are skipped silently";
  fs::remove_all(folder);
  // A folder that is gone counts as an empty catalogue, not as a failure, and the entries of the
  // previous scan disappear.
  EXPECT_TRUE(catalogue.Scan(TRUE));
  EXPECT_EQ(catalogue.GetCount(), 0);
  overlay->DropUse();
}

// Adds scripted answers for the name dialog, so that SaveNewRoiList can run through without a
// user.
class NewRoiListTest : public RoiListTest {
 protected:
  // Types the name into the dialog and leaves the field, then presses button.
  static void Answer(const char* name, int button) {
    // The answer stays in force for later dialogs until the next Answer. The lambda keeps just the
    // pointer to the name, so the text must outlive it, as literals do. EN_KILLFOCUS is sent by
    // hand because setting the text does not move the focus.
    Respond([name, button](HWND dialog) {
      ::SetDlgItemTextA(dialog, CAddRoiListDialog::kNameEdit, name);
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CAddRoiListDialog::kNameEdit, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CAddRoiListDialog::kNameEdit)));
      return button;
    });
  }
};

TEST_F(NewRoiListTest, NamesAlreadyTakenGetACounterAndTheFolderIsMade) {
  CVectorOverlay* overlay = Regions(2);
  Answer("My cells.v2", IDOK);
  // The blank and the dot drop out of the file name. A taken name gets 1, then 2 appended, while
  // the description in the file keeps the text as typed.
  const char* expected[] = {"Mycellsv2.rls", "Mycellsv21.rls", "Mycellsv22.rls"};
  for (const char* name : expected) {
    char path[260] = {};
    ASSERT_EQ(SaveNewRoiList(overlay, nullptr, path, sizeof path), NewRoiListResult::kSaved);
    EXPECT_EQ(std::string(path), std::string("C:\\ROIS\\") + name);
    EXPECT_EQ(Contents(name), FileBytes("My cells.v2", Block(*overlay)));
  }
  Answer("ignored", IDCANCEL);
  EXPECT_EQ(SaveNewRoiList(overlay, nullptr), NewRoiListResult::kCancelled);
  CRoiListCatalogue catalogue;
  ASSERT_TRUE(catalogue.Scan(FALSE));
  // Still three lists, so the cancelled dialog left no file.
  EXPECT_EQ(catalogue.GetCount(), 3);
  overlay->DropUse();
}

TEST_F(NewRoiListTest, AnEmptyOverlayIsRefusedAndLeavesNoFile) {
  CVectorOverlay* overlay = Regions(0);
  // The dialog is answered with OK, so the refusal cannot be mistaken for a cancelled one.
  Answer("empty", IDOK);
  EXPECT_EQ(SaveNewRoiList(overlay, nullptr), NewRoiListResult::kFailed);
  EXPECT_FALSE(fs::exists(folder / "empty.rls"));
  EXPECT_EQ(SaveNewRoiList(nullptr, nullptr), NewRoiListResult::kFailed);
  overlay->DropUse();
}

}  // namespace
