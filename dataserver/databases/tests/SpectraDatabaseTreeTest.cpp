/*
 * Tests the access object together with the tree control that displays the database. Dyes are
 * mostly written straight to the server, LoadDyeTree turns folders and dyes into nodes, and the
 * node paths are then compared with what the database holds. Folder paths end in a backslash and
 * dye paths do not, which is how the expected lists tell them apart. Deletions started with a
 * question or a description also reload the tree, whereas changes made directly on the server show
 * up only after another load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/databases/KqvDyeTreeControl.h"
#include "dataserver/databases/SpectraDatabaseAccess.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "dataserver/foundation/DarvoApp.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/testing/MessageRecorder.h"

namespace {

using yrel::dyedb::CDyeDatabase;

class SpectraDatabaseTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("spectratree");
    yrel::dyedb::CreateDyeDatabase(path);
    CComObject<CDyeDatabase>* object = nullptr;
    ASSERT_EQ(CComObject<CDyeDatabase>::CreateInstance(&object), S_OK);
    server = object;
    ASSERT_EQ(server->Open(CComBSTR(path.c_str())), S_OK);
    // The tree is a child window, so its parent must exist before it. The access object is given
    // the tree only once its window has been created.
    parent = yrel::testing::MessageRecorder::Create(nullptr, WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 300});
    ASSERT_TRUE(tree.Create(CWnd::FromHandle(parent), RECT{0, 0, 200, 200}));
    access = std::make_unique<CSpectraDatabaseAccess>(server.p);
    access->SetTreeControl(&tree);
  }
  void TearDown() override {
    // Leftover replies and recorded calls are dropped so that they cannot reach the next test. The
    // child window is destroyed before its parent, and the loop then empties the thread's message
    // queue.
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    tree.DestroyWindow();
    DestroyWindow(parent);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  void Dye(const char* folder, const char* name) {
    double point[] = {519, 1};
    ASSERT_EQ(server->WriteDye(CComBSTR(name), CComBSTR(folder), point, 1, nullptr, 0, nullptr), S_OK);
  }
  // Every node's full path in traversal order, the root's name first.
  std::vector<std::string> Shown() {
    std::vector<std::string> paths{static_cast<const char*>(tree.GetRoot()->name)};
    CDyeTreeIterator all;
    all.BeginAll(tree.GetRoot());
    // The first step of the traversal yields the root, which is skipped because its name is
    // already in the list.
    all.Next();
    while (CDyeTreeNode* node = all.Next()) {
      CSafeString path;
      node->GetFullPath(path);
      paths.push_back(static_cast<const char*>(path));
    }
    return paths;
  }
  bool FolderExists(const char* folder) {
    VARIANT_BOOL exists = VARIANT_FALSE;
    return server->FolderExists(CComBSTR(folder), &exists) == S_OK && exists;
  }

  CComPtr<IDyeDatabase> server;
  HWND parent = nullptr;
  CKqvDyeTreeControl tree;
  std::unique_ptr<CSpectraDatabaseAccess> access;
};

TEST_F(SpectraDatabaseTreeTest, TheTreeIsBuiltFromTheFolderPathsAndTheirDyes) {
  // Creating the nested path is enough to get a node for A as well, although A was never created
  // by itself.
  ASSERT_EQ(server->CreateFolder(CComBSTR(u"A\\B")), S_OK);
  ASSERT_TRUE(access->LoadDyeTree());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Spectra Database", "A\\", "A\\B\\"}));
  Dye("A\\B", "FITC");
  Dye("Red", "Cy5");
  Dye("A", "DAPI");
  // Set by hand to imitate a cut. The node is looked up again after the reload, because a pointer
  // from before it may no longer be valid.
  tree.FindNode("A\\")->greyed = TRUE;
  ASSERT_TRUE(access->LoadDyeTree());
  // Within A the sub-folder and its contents come before the dye DAPI, so folders precede dyes at
  // the same level.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Spectra Database", "A\\", "A\\B\\", "A\\B\\FITC", "A\\DAPI", "Red\\",
                                               "Red\\Cy5"}));
  EXPECT_FALSE(tree.FindNode("A\\")->greyed) << "a reload ends a cut display";
}

TEST_F(SpectraDatabaseTreeTest, RenamingAFolderRenamesItsSubFoldersByTheirOwnPaths) {
  Dye("A\\C", "FITC");
  Dye("A", "DAPI");
  ASSERT_TRUE(access->LoadDyeTree());
  // A becomes D and A\C becomes D\C, each with its dyes. The checks that follow ask the server, so
  // they do not depend on the displayed nodes.
  ASSERT_TRUE(access->RenameFolderTree(tree.FindNode("A\\"), "D"));
  EXPECT_FALSE(FolderExists("A"));
  EXPECT_TRUE(FolderExists("D"));
  EXPECT_TRUE(FolderExists("D\\C"));
  // Loading again makes the expected list come from the database and not from nodes that were
  // renamed in place.
  ASSERT_TRUE(access->LoadDyeTree());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Spectra Database", "D\\", "D\\C\\", "D\\C\\FITC", "D\\DAPI"}));
  EXPECT_FALSE(access->RenameFolderTree(tree.FindNode("D\\DAPI"), "E")) << "a dye is no folder";
}

TEST_F(SpectraDatabaseTreeTest, ADeletionAsksFirstAndReloadsTheTree) {
  Dye("Green", "FITC");
  Dye("Green", "EGFP");
  ASSERT_TRUE(access->LoadDyeTree());
  // Selecting only the folder is enough: the selection expands to the folder and its two dyes,
  // three entries in all.
  tree.FindNode("Green\\")->SetSelected(TRUE);
  std::vector<CSafeString> folders, relative, names;
  CSafeString description;
  ASSERT_TRUE(tree.GetSelection(folders, relative, names, description));
  // No comes first because it must leave everything in place, so the same lists can be used again
  // for Yes.
  for (int answer : {IDNO, IDYES}) {
    yrel::platform::UiAnswer reply;
    reply.result = answer;
    yrel::platform::SetUiScript({reply});
    long done = -1;
    EXPECT_EQ(access->DeleteEntries(folders, names, description, TRUE, done), answer == IDYES);
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find("Folder \"Green\" with 2 dyes will be deleted!"), std::string::npos) << calls[0].text;
    // Yes counts both dyes and the folder, which gives 3. No resets the counter from -1 to 0.
    EXPECT_EQ(done, answer == IDYES ? 3 : 0);
    EXPECT_EQ(FolderExists("Green"), answer == IDNO);
    EXPECT_EQ(tree.FindNode("Green\\") != nullptr, answer == IDNO);
  }
}

// This form of DeleteEntries answers TRUE even though one entry failed, whereas the form without a
// description answers FALSE in the same situation. A caller has to compare the count with the
// number of entries to notice a partial deletion.
TEST_F(SpectraDatabaseTreeTest, ADeletionStoppedByAFailureKeepsWhatWasDeletedAndCountsAsDone) {
  CDarvoApp app;  // the program that shows the failure box
  Dye("Green", "FITC");
  Dye("Green", "EGFP");
  ASSERT_TRUE(access->LoadDyeTree());
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ::SetCursor(arrow);
  CSafeString green, missing, fitc;
  green.Assign("Green");
  missing.Assign("Missing");
  fitc.Assign("FITC");
  long done = -1;
  // From the last entry: FITC goes, then the missing dye stops the deletion.
  EXPECT_TRUE(access->DeleteEntries({green, green}, {missing, fitc}, "", FALSE, done));
  EXPECT_EQ(done, 1);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text.rfind("Unable to delete dye \"Missing\" in folder \"Green\"", 0), 0u) << calls[0].text;
  // The tree was not loaded by the test after the deletion, so the missing FITC node shows that
  // the call reloaded it despite the failure.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Spectra Database", "Green\\", "Green\\EGFP"}));
  EXPECT_EQ(::GetCursor(), arrow);
}

// An object that is no dye database.
class NotADyeDatabase : public IUnknown {
 public:
  // Answers only for IUnknown and sets the output to null for other interfaces, so a request for
  // the dye database interface fails.
  STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
    *object = riid == IID_IUnknown ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // The counts are constant because the object lives on the stack and must not delete itself when
  // it is released.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
};

TEST_F(SpectraDatabaseTreeTest, ADeletionWithoutADyeDatabaseFailsAtOnce) {
  Dye("Green", "FITC");
  // Declared before the access object that receives its address, so it is also destroyed after it.
  NotADyeDatabase other;
  CSpectraDatabaseAccess wrong(&other);
  wrong.SetTreeControl(&tree);
  CSafeString green, fitc;
  green.Assign("Green");
  fitc.Assign("FITC");
  long done = -1;
  // A question was requested, yet the missing interface is noticed before it is shown: no call is
  // recorded and the counter is 0.
  EXPECT_FALSE(wrong.DeleteEntries({green}, {fitc}, "FITC", TRUE, done));
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "nothing is asked";
  LONG points = 0;
  EXPECT_EQ(server->GetEmissionCount(CComBSTR(u"Green"), CComBSTR(u"FITC"), &points), S_OK);
}

TEST_F(SpectraDatabaseTreeTest, FieldsOfADyeNodeAreUpdated) {
  Dye("Green", "FITC");
  ASSERT_TRUE(access->LoadDyeTree());
  CSafeString folder, name;
  // Needs no access object, since the folder and the dye name are worked out from the node.
  // Green\FITC splits into "Green" and "FITC", and a folder node is refused.
  ASSERT_TRUE(CSpectraDatabaseAccess::GetDyeLocation(tree.FindNode("Green\\FITC"), folder, name));
  EXPECT_STREQ(folder, "Green");
  EXPECT_STREQ(name, "FITC");
  EXPECT_FALSE(CSpectraDatabaseAccess::GetDyeLocation(tree.FindNode("Green\\"), folder, name));
  EXPECT_TRUE(access->SetDyeComment(tree.FindNode("Green\\FITC"), "reference"));
  EXPECT_TRUE(access->SetDyeMbs(tree.FindNode("Green\\FITC"), "HFT 488"));
  // The setters that take a node accept only dye nodes, so a folder fails here.
  EXPECT_FALSE(access->SetDyeObjective(tree.FindNode("Green\\"), "Plan"));
  CDyeSpectrumRecord record;
  ASSERT_TRUE(access->ReadDyeRecord(record, "Green", "FITC"));
  EXPECT_STREQ(record.comment, "reference");
  EXPECT_STREQ(record.mbs, "HFT 488");
}

}  // namespace
