/*
 * These tests save dialog configurations to files and streams, load them back, and check the
 * dialogs, the recorded host calls and the message boxes that result. The fixture builds a valid
 * file through the manager itself, while small helpers compose signatures and typed values by hand
 * so that a test can damage one chosen place. Loading goes through LoadBytes for bytes in memory,
 * or through the manager's file and command entry points. Window work is finished by Pump, so
 * checks on open or closed dialogs come after it. Boxes stay recorded until TakeUiCalls collects
 * them, which lets a test count the reports of one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "main/configuration/FileReports.h"
#include "main/configuration/tests/ManagerFixture.h"
#include "main/dialogs/StreamValues.h"

namespace {

using yrel::testing::Manager;

// The helpers lean on the manager of the base fixture. SavedConfiguration leaves its three dialogs
// in place, so a test that wants an empty manager calls Fresh afterwards, while a test of a load
// over existing dialogs goes on directly.
class ConfigurationFiles : public Manager {
 protected:
  // A configuration of an open main dialog, an open ordinary one and a
  // closed one, saved to a file; its bytes.
  std::string SavedConfiguration(const std::string& path) {
    Attach();
    AddNamedDialog("Scan Control");
    AddNamedDialog("About");
    AddNamedDialog("Closed");
    manager->SetMainDialogRole(manager->GetDialog(0), true);
    EXPECT_TRUE(manager->CloseDialogAt(2));
    // The close has to be finished before the save, because the file records for each dialog
    // whether it is open. The third dialog must go in as closed for the tests that read the flag
    // back.
    Pump();
    EXPECT_FALSE(manager->IsDialogOpen(2));
    // A whole configuration takes -1 as its index; saving a single dialog passes that dialog's
    // position in the list instead.
    EXPECT_EQ(S_OK, manager->SaveConfigurationFile(path.c_str(), kKindConfiguration, -1));
    return ReadFile(path);
  }
  // A second manager, started in developer mode, that loads the file.
  CConfigurationManager* Fresh() {
    // The old manager goes first, and the calls are cleared only after it is gone, so nothing its
    // end reports to the host can be mistaken for a call of the new manager.
    Dispose();
    Drain();
    link.distributor.DestroyEntries();
    link.calls.clear();
    manager = NewManager();
    Attach();
    return manager;
  }
  // The file starts with 16 UTF-16 code units and no terminator, which gives the 32 bytes that the
  // tests cut off with substr(0, 32). The trailing blank is the sixteenth unit and belongs to the
  // signature.
  static std::string Signature() {
    const char16_t text[] = u"Gorm Kvist YREL ";
    return std::string(reinterpret_cast<const char*>(text), 32);
  }
  // Builds a string as the stream holds it: the type word 8, a 32-bit byte count, then UTF-16 text
  // with its terminator. The count is in bytes and includes the terminator, so "X" gives 1 * 2 + 2
  // = 4 and the whole value takes 10 bytes. Widening by a zero byte is right for ASCII text alone.
  static std::string StringValue(const std::string& ascii) {
    std::string out("\x08\x00", 2);
    const uint32_t bytes = static_cast<uint32_t>(ascii.size() * 2 + 2);
    out.append(reinterpret_cast<const char*>(&bytes), 4);
    for (char c : ascii) out += std::string{c, '\0'};
    return out + std::string(2, '\0');
  }
  // A number is the type word 3 followed by four bytes, 6 bytes in all. The bytes are copied in
  // the order of the machine, which matches the file on a little-endian one.
  static std::string LongValue(int32_t value) {
    return std::string("\x03\x00", 2) + std::string(reinterpret_cast<const char*>(&value), 4);
  }
  // Loads from a memory stream as if it were the file "test.yrel", the name that the expected box
  // texts repeat. After the write the stream stands at its end and is passed on like that, so the
  // load has to find the start itself. A caller that doesn't care about the new dialog's index
  // leaves the pointer null and a local takes it.
  HRESULT LoadBytes(const std::string& bytes, int* index = nullptr) {
    IStream* stream = nullptr;
    // TRUE ties the memory to the stream, so the Release below frees both.
    EXPECT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    int at = -1;
    const HRESULT hr = manager->LoadFromStream(index ? index : &at, "test.yrel", stream);
    stream->Release();
    Pump();
    return hr;
  }
};

// Saving, loading into a new manager and saving again must give the same bytes, so a property that
// is lost or changed on the way shows up as a difference even if no other check looks at it. The
// closed dialog comes back closed but still has its show command.
TEST_F(ConfigurationFiles, AConfigurationIsWrittenAndReadBackByteForByte) {
  const std::string first = Path("first.yrel"), second = Path("second.yrel");
  const std::string bytes = SavedConfiguration(first);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(Signature(), bytes.substr(0, 32));
  Fresh();
  ASSERT_TRUE(manager->LoadConfigurationFile(("\"" + first + "\"").c_str()));  // quotes are taken off
  Pump();
  EXPECT_EQ((std::vector<std::string>{"Scan Control", "About", "Closed"}), Names());
  EXPECT_TRUE(manager->IsDialogOpen(0));
  EXPECT_TRUE(manager->IsDialogOpen(1));
  EXPECT_FALSE(manager->IsDialogOpen(2));
  EXPECT_EQ((std::vector<std::string>{"PreConfigurationLoad", "PostConfigurationLoad"}), link.calls);
  EXPECT_TRUE(Served("Dialog.Show \"Closed\""));
  ASSERT_EQ(S_OK, manager->SaveConfigurationFile(second.c_str(), kKindConfiguration, -1));
  EXPECT_EQ(bytes, ReadFile(second));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(ConfigurationFiles, ASavedFileReplacesALongerOneWhole) {
  const std::string path = Path("lab.yrel");
  // The old file has 65536 bytes. A save that wrote over its start without cutting the rest would
  // leave that size unchanged, and the size check below would fail.
  WriteFile(path, std::string(1 << 16, 'x'));
  const std::string bytes = SavedConfiguration(path);
  EXPECT_LT(bytes.size(), size_t(1) << 16);
  EXPECT_EQ(Signature(), bytes.substr(0, 32));
}

TEST_F(ConfigurationFiles, AFailingSaveKeepsTheOldFileByteIdentical) {
  const std::string path = Path("keep.yrel");
  const std::string old = SavedConfiguration(path);
  // A switchboard that does not exist, and a folder that cannot take the file.
  EXPECT_EQ(E_UNEXPECTED, manager->SaveConfigurationFile(path.c_str(), kKindSwitchboard, 7));
  // The refused switchboard save must not have touched the file, although the path was valid and
  // writable: index 7 is past the three dialogs in the list.
  EXPECT_EQ(old, ReadFile(path));
  const std::string missing = Path("no/such/folder.yrel");
  EXPECT_TRUE(FAILED(manager->SaveConfigurationFile(missing.c_str(), kKindConfiguration, -1)));
  const auto calls = yrel::platform::TakeUiCalls();
  // The one box belongs to the missing folder, so the switchboard refusal before it was silent.
  // The text is compared from its start only, since the reason after the line break depends on the
  // storage error.
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(0u, calls[0].text.find("Unable to write to file " + missing + "\n"));
}

// A single dialog is added to the list rather than replacing it. The first load reports index 1,
// behind the existing "Scan", and both copies receive the next unused number, giving "Scan 1" and
// "Scan 2".
TEST_F(ConfigurationFiles, ADialogStreamAddsADialogWithANumberedName) {
  const std::string path = Path("one.yrel");
  Attach();
  AddNamedDialog("Scan");
  ASSERT_EQ(1, manager->DialogListSelection(2, 0));
  ASSERT_EQ(S_OK, manager->SaveConfigurationFile(path.c_str(), kKindDialog, 0));
  const std::string bytes = ReadFile(path);
  int index = -1;
  ASSERT_EQ(S_OK, LoadBytes(bytes, &index));
  ASSERT_EQ(S_OK, LoadBytes(bytes));
  EXPECT_EQ(1, index);
  EXPECT_EQ((std::vector<std::string>{"Scan", "Scan 1", "Scan 2"}), Names());
  EXPECT_TRUE(manager->IsDialogOpen(2));
  EXPECT_TRUE(link.calls.empty());  // no consent asked for one dialog
}

// One input that a load must refuse; `what` goes into the failure message to tell which row of the
// table broke.
struct Rejection {
  const char* what;
  std::string bytes;
};

// Signature and kind are compared exactly: "Configurations" isn't accepted for its beginning, nor
// "dialog" for "Dialog". Even an empty or short signature counts as a wrong file here and not as a
// read failure. The empty call list at the end shows that a file is refused before the host is
// asked about unloading.
TEST_F(ConfigurationFiles, WrongSignaturesAndKindsGiveString120AndChangeNothing) {
  Attach();
  AddNamedDialog("Stays");
  const Rejection cases[] = {
      {"empty", ""},
      {"shorter than the signature", Signature().substr(0, 20)},
      {"another signature", std::string(32, 'G') + StringValue("Configuration")},
      {"an unknown kind", Signature() + StringValue("Configurations")},
      {"a kind in another case", Signature() + StringValue("dialog")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(E_INVALIDARG, LoadBytes(c.bytes)) << c.what;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(1u, calls.size()) << c.what;
    EXPECT_EQ("The file test.yrel\nis not a valid YREL file", calls[0].text) << c.what;
    EXPECT_EQ((std::vector<std::string>{"Stays"}), Names()) << c.what;
    EXPECT_TRUE(manager->IsDialogOpen(0)) << c.what;
  }
  EXPECT_TRUE(link.calls.empty());
}

// A stream whose every read fails with one storage error.
class UnreadableStream : public IStream {
 public:
  // The error is a parameter so that a test can choose the storage error that the report must
  // name.
  explicit UnreadableStream(HRESULT error) : m_error(error) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    // A refused interface also nulls the out pointer, as COM requires; the comma does both in one
    // return.
    if (iid != IID_IUnknown && iid != __uuidof(IStream)) return *object = nullptr, E_NOINTERFACE;
    *object = static_cast<IStream*>(this);
    return S_OK;
  }
  // The stream lives on the test's stack, so references aren't counted and a Release never deletes
  // it.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // Zero bytes are reported along with the error, so a caller that looks at the count sees no data
  // either.
  STDMETHODIMP Read(void*, ULONG, ULONG* read) override {
    if (read) *read = 0;
    return m_error;
  }
  STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return m_error; }
  // Seeking succeeds so that a load that positions the stream first still gets as far as Read,
  // whose error is the one under test.
  STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER* position) override {
    if (position) position->QuadPart = 0;
    return S_OK;
  }
  STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return m_error; }
  STDMETHODIMP Commit(DWORD) override { return S_OK; }
  STDMETHODIMP Revert() override { return S_OK; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Stat(STATSTG*, DWORD) override { return m_error; }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

 private:
  HRESULT m_error;
};

// Once the signature fits, a kind that can't be read is a read failure with its own box, unlike an
// unknown kind. A value of the wrong type gives E_UNEXPECTED, a stream that ends early E_FAIL. In
// the last row 12 bytes are left of the kind: 2 for the type, 4 for the count and 6 for "Con".
TEST_F(ConfigurationFiles, ASignatureOrKindThatCannotBeReadIsReportedAsAReadFailure) {
  Attach();
  AddNamedDialog("Stays");
  const struct {
    const char* what;
    std::string bytes;
    HRESULT expected;
  } cases[] = {
      {"a number where the kind belongs", Signature() + LongValue(1), E_UNEXPECTED},
      {"nothing after the signature", Signature(), E_FAIL},
      {"half a type word", Signature() + std::string("\x08", 1), E_FAIL},
      {"a kind cut inside its text", Signature() + StringValue("Configuration").substr(0, 12), E_FAIL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, LoadBytes(c.bytes)) << c.what;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(1u, calls.size()) << c.what;
    EXPECT_EQ("Unable to read from file test.yrel\n", calls[0].text) << c.what;
    EXPECT_EQ("Error", calls[0].caption) << c.what;  // a box without caption
    EXPECT_EQ(static_cast<UINT>(MB_OK), calls[0].style) << c.what;
    EXPECT_EQ((std::vector<std::string>{"Stays"}), Names()) << c.what;
  }
  // A stream that refuses to be read names the storage error.
  UnreadableStream unreadable(STG_E_ACCESSDENIED);
  // A value other than -1 is put in so that the check below proves the failed load wrote the index
  // itself.
  int index = 5;
  EXPECT_EQ(STG_E_ACCESSDENIED, manager->LoadFromStream(&index, "locked.yrel", &unreadable));
  EXPECT_EQ(-1, index);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("Unable to read from file locked.yrel\nAccess denied", calls[0].text);
  EXPECT_EQ((std::vector<std::string>{"Stays"}), Names());
  EXPECT_TRUE(link.calls.empty());
}

// Each row is well formed up to one bad count, so the reader gets as far as that count. The values
// aim at different limits: 0x40000000 four-byte numbers would be 2^32 bytes, which is 0 in 32
// bits; 3 bytes can't be whole UTF-16 units; 1 byte can't hold the terminator; the last two
// announce 0x10000000 and 65535 bytes where the data has ended.
TEST_F(ConfigurationFiles, HostileConfigurationsAreReportedAndTheOldDialogsStay) {
  const std::string path = Path("good.yrel");
  const std::string good = SavedConfiguration(path);
  const std::string head = Signature() + StringValue("Configuration");
  const Rejection cases[] = {
      {"a huge dialog count", head + LongValue(0x7FFFFFFF)},
      {"a negative dialog count", head + LongValue(-1)},
      {"a huge number count", head + LongValue(1) + LongValue(0x40000000)},
      {"an odd string byte count", head + LongValue(1) + LongValue(1) + LongValue(1) + LongValue(1) +
                                       std::string("\x08\x00\x03\x00\x00\x00", 6) + "abc"},
      {"a string byte count of 1", head + LongValue(1) + LongValue(1) + LongValue(1) + LongValue(1) +
                                       std::string("\x08\x00\x01\x00\x00\x00", 6) + "a"},
      {"a string longer than the file", head + LongValue(1) + LongValue(1) + LongValue(1) + LongValue(1) +
                                            std::string("\x08\x00\x00\x00\x00\x10", 6)},
      {"a record longer than the file", head + LongValue(1) + LongValue(1) + LongValue(1) + LongValue(1) +
                                            StringValue("X") + std::string("\xFF\xFF\x00\x00", 4)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(FAILED(LoadBytes(c.bytes))) << c.what;
    EXPECT_EQ(1u, yrel::platform::TakeUiCalls().size()) << c.what;
    EXPECT_EQ((std::vector<std::string>{"Scan Control", "About", "Closed"}), Names()) << c.what;
    EXPECT_TRUE(manager->IsDialogOpen(0) && manager->IsDialogOpen(1)) << c.what;
  }
  // The message calls front() on a list that should be empty; it is evaluated only when the check
  // fails, and then the list has an entry.
  EXPECT_TRUE(link.calls.empty()) << link.calls.front();
  // Cut at every byte: never a crash, never a lost dialog.
  for (size_t cut = 0; cut < good.size(); cut += good.size() > 4000 ? 7 : 1) {
    // The result isn't checked, since the place of the cut decides it. What must hold at each cut
    // is the count of three dialogs, and the boxes are taken so that they don't pile up.
    LoadBytes(good.substr(0, cut));
    yrel::platform::TakeUiCalls();
    ASSERT_EQ(3, manager->GetDialogCount()) << cut;
  }
}

TEST_F(ConfigurationFiles, AConfigurationWithoutAnOpenDialogOpensItsFirstAsTheMainDialog) {
  const std::string path = Path("closed.yrel");
  std::string bytes = SavedConfiguration(path);
  // Every open flag to 0: the flags follow "k = 1" right after each dialog's start.
  const std::string flagOn = LongValue(1) + LongValue(1) + LongValue(1);
  // Both patterns are three values of 6 bytes, so the replacement keeps the file's length and no
  // count or offset in it has to be adjusted.
  const std::string flagOff = LongValue(1) + LongValue(0) + LongValue(1);
  for (size_t at = bytes.find(flagOn); at != std::string::npos; at = bytes.find(flagOn, at + 1))
    bytes.replace(at, flagOn.size(), flagOff);
  Fresh();
  ASSERT_EQ(S_OK, LoadBytes(bytes));
  EXPECT_TRUE(manager->IsDialogOpen(0));
  EXPECT_FALSE(manager->IsDialogOpen(1));
  EXPECT_EQ(Main, manager->GetEntry(0)->kind);
}

// A refusal by the host isn't an error: the load returns S_OK, shows that it asked, and stops
// before PreConfigurationLoad.
TEST_F(ConfigurationFiles, ARefusedLoadKeepsTheDialogsAndASwitchboardSurvivesLoads) {
  const std::string path = Path("cfg.yrel");
  const std::string bytes = SavedConfiguration(path);
  link.calls.clear();
  link.unload = FALSE;
  EXPECT_EQ(S_OK, LoadBytes(bytes));
  EXPECT_EQ((std::vector<std::string>{"PreConfigurationUnload"}), link.calls);
  EXPECT_EQ(3, manager->GetDialogCount());
  EXPECT_TRUE(manager->IsDialogOpen(0));
  // With a switchboard in the list no unload is asked and the switchboard stays.
  link.unload = TRUE;
  AddNamedDialog("Start");
  // The kind is set directly in the entry, as this test needs a switchboard in the list and not
  // the way one is made.
  manager->GetEntry(3)->kind = Switchboard;
  ASSERT_EQ(3, manager->FindSwitchboard()) << ::testing::PrintToString(Names());
  link.calls.clear();
  EXPECT_EQ(S_OK, LoadBytes(bytes));
  EXPECT_EQ((std::vector<std::string>{"PreConfigurationLoad", "PostConfigurationLoad"}), link.calls);
  // The switchboard moves from index 3 to 0, because the three dialogs before it are removed and
  // the loaded ones are added behind it. An index kept across a load would therefore point to
  // another dialog.
  EXPECT_EQ((std::vector<std::string>{"Start", "Scan Control", "About", "Closed"}), Names());
  EXPECT_EQ(Switchboard, manager->GetEntry(0)->kind);
  EXPECT_FALSE(manager->IsDialogOpen(0));  // closed for the load, kept
  EXPECT_TRUE(manager->IsDialogOpen(1));
}

// The report is called directly, without a load or save. An error with no text of its own, such as
// E_FAIL, leaves the message ending at the line break, which the read failure tests above rely on.
TEST_F(ConfigurationFiles, TheFileErrorReportNamesKnownStorageErrors) {
  struct Case {
    bool write;
    HRESULT hr;
    const char* text;
  } cases[] = {
      {false, E_OUTOFMEMORY, "Unable to read from file x.yrel\nInsufficient memory"},
      {true, STG_E_ACCESSDENIED, "Unable to write to file x.yrel\nAccess denied"},
      {true, STG_E_MEDIUMFULL, "Unable to write to file x.yrel\nMedium full"},
      {false, STG_E_PATHNOTFOUND, "Unable to read from file x.yrel\nSpecified path does not exist"},
      {false, E_FAIL, "Unable to read from file x.yrel\n"},
  };
  for (const auto& c : cases) {
    ReportFileError(c.write, "x.yrel", c.hr);
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(c.text, calls[0].text);
  }
}

}  // namespace

namespace {

// Each script entry answers one user interface call in order. For the file dialog, 1 with a path
// means accepted and 0 cancelled; for a box the number is the button.
TEST_F(ConfigurationFiles, TheSaveCommandsAskForTheFileAndOnlyWholeConfigurationsOfferAShortcut) {
  Attach();
  AddNamedDialog("Lab: Scan/Main");
  manager->SetMainDialogRole(manager->GetDialog(0), true);
  ASSERT_EQ(1, manager->DialogListSelection(2, 0));
  const std::string dialogPath = Path("dialog.yrel"), configurationPath = Path("whole.yrel");
  // One dialog: the file dialog proposes its caption as a file name, and no question follows.
  yrel::platform::SetUiScript({{1, dialogPath, 0, 0}});
  EXPECT_EQ(S_OK, Execute("UIEditor.SaveDialog"));
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(yrel::platform::UiKind::SaveFile, calls[0].kind);
  EXPECT_EQ("Save Dialog", calls[0].caption);
  EXPECT_EQ(Signature(), ReadFile(dialogPath).substr(0, 32));
  // A configuration: then the desktop icon is offered; No ends the command well.
  yrel::platform::SetUiScript({{1, configurationPath, 0, 0}, {IDNO, {}, 0, 0}});
  EXPECT_EQ(S_OK, Execute("UIEditor.SaveConfiguration"));
  calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("Do you want to create an icon on the desktop?", calls[1].text);
  EXPECT_EQ(static_cast<UINT>(MB_YESNO), calls[1].style);
  EXPECT_FALSE(ReadFile(configurationPath).empty());
  // Cancelled: nothing saved, the command still succeeds.
  std::remove(configurationPath.c_str());
  yrel::platform::SetUiScript({{0, {}, 0, 0}});
  EXPECT_EQ(S_OK, Execute("UIEditor.SaveConfiguration"));
  EXPECT_TRUE(ReadFile(configurationPath).empty());
  // Without a switchboard there is nothing to save as one.
  EXPECT_FALSE(Flag("UIEditor.SaveSwitchboard", &IYrelCommandDistributor::IsEnabled));
  // Takes the call of the cancelled file dialog, which is still recorded.
  yrel::platform::TakeUiCalls();
}

// The command just chooses the file and returns. The load waits for the message loop, so the list
// is still empty until Pump runs.
TEST_F(ConfigurationFiles, OpenFileLoadsTheChosenFileFromTheLoop) {
  const std::string path = Path("open.yrel");
  SavedConfiguration(path);
  Fresh();
  yrel::platform::SetUiScript({{1, path, 0, 0}});
  EXPECT_EQ(S_OK, Execute("UIEditor.OpenFile"));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(yrel::platform::UiKind::OpenFile, calls[0].kind);
  EXPECT_EQ("Open", calls[0].caption);
  EXPECT_EQ(0, manager->GetDialogCount());  // loaded later, from the loop
  Pump();
  EXPECT_EQ((std::vector<std::string>{"Scan Control", "About", "Closed"}), Names());
}

}  // namespace

namespace {

TEST_F(ConfigurationFiles, AStartUpWithADamagedFileFallsBackToTheDeveloperStart) {
  const std::string path = Path("damaged.yrel");
  const std::string good = SavedConfiguration(path);
  // Nine bytes are cut from the end, so signature and kind are still good and the damage shows
  // only while the dialogs are read.
  WriteFile(path, good.substr(0, good.size() - 9));
  Fresh();
  // Fresh has attached the manager already, and StartUp attaches on its own, so the connection is
  // taken away first.
  manager->CommandServer().SetDistributor(nullptr);
  EXPECT_EQ(S_OK, manager->StartUp(path.c_str()));
  EXPECT_EQ(1u, yrel::platform::TakeUiCalls().size());  // the damage is reported
  EXPECT_TRUE(manager->IsDeveloper());
  ASSERT_EQ(1, manager->GetDialogCount());
  EXPECT_EQ(UiEditor, manager->GetEntry(0)->kind);
  EXPECT_TRUE(manager->IsDialogOpen(0));
}

}  // namespace
