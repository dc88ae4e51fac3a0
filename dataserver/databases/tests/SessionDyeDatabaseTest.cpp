/*
 * Checks the link through which a session reaches the dye database server, using a server library
 * registered for the test and a database file deleted beforehand. The first interface request
 * writes the file and opens it, and later requests are answered by the same server object. COM has
 * to be initialised before the library is registered and stays up until the link has been
 * released.
 */
#include "dataserver/databases/SessionDyeDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/PathLayer.h"
#include "platform/com/testing/ServerLibraries.h"

namespace {

class SessionDyeDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(DYEDB_SERVER_PATH), S_OK);
    CSafeString dataPath;
    ASSERT_TRUE(GetDyeDatabasePath(dataPath));
    ASSERT_TRUE(yrel::platform::TranslatePath(dataPath, path));
    std::filesystem::remove(path);
  }
  void TearDown() override {
    // The link goes first, because interfaces it holds must be released while COM is still
    // initialised and before unused libraries are unloaded.
    link.reset();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  std::string path;  // POSIX
  std::unique_ptr<CSessionDyeDatabase> link = std::make_unique<CSessionDyeDatabase>();
};

TEST_F(SessionDyeDatabaseTest, TheFirstRequestWritesTheShippedDatabaseAndOpensIt) {
  CComPtr<IDyeDatabase> database;
  ASSERT_TRUE(link->GetInterface(IID_IDyeDatabase, reinterpret_cast<void**>(&database)));
  EXPECT_TRUE(std::filesystem::exists(path));
  CComBSTR folder(u"Common dyes"), fitc(u"FITC");
  LONG dyes = 0, entries = 0;
  ASSERT_EQ(database->GetDyeCount(folder, &dyes), S_OK);
  EXPECT_GT(dyes, 1);
  ASSERT_EQ(database->GetExcitationCount(folder, fitc, &entries), S_OK);
  ASSERT_EQ(entries, 1);
  // One excitation entry takes two doubles, its start and its end. The single entry of FITC is
  // therefore {495, 495}, a line without width.
  std::vector<double> line(2);
  ASSERT_EQ(database->GetExcitation(folder, fitc, line.data(), entries), S_OK);
  EXPECT_EQ(line, (std::vector<double>{495, 495}));
}

TEST_F(SessionDyeDatabaseTest, RequestsShareOneServerObject) {
  CComPtr<IDyeDatabase> first;
  CComPtr<IDispatch> second;
  ASSERT_TRUE(link->GetInterface(IID_IDyeDatabase, reinterpret_cast<void**>(&first)));
  ASSERT_TRUE(first->CreateFolder(CComBSTR(u"Mine")) == S_OK);
  ASSERT_TRUE(link->GetInterface(IID_IDispatch, reinterpret_cast<void**>(&second)));
  // Querying back from IDispatch to IDyeDatabase makes the two pointers comparable. Equality then
  // means one object served both requests.
  CComQIPtr<IDyeDatabase> again(second.p);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.p, first.p);
  EXPECT_FALSE(link->GetInterface(IID_IDyeDatabase, nullptr));
}

TEST_F(SessionDyeDatabaseTest, AnInterfaceTheServerLacksIsRefused) {
  // Starting from a non-null value proves that a refused request clears the output pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_FALSE(link->GetInterface(IID_IClassFactory, &out));
  EXPECT_EQ(out, nullptr);
}

}  // namespace
