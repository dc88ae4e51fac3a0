/*
 * Runs a session's database opening against real files at the default paths, which are resolved
 * through the platform path layer. The tests that need a freshly written file delete it first and
 * then let the session create it. A successful open hands back a collection that the session also
 * reports as its current one, and a failed open leaves none. The last test reaches the same
 * collection through its dispatch interface, as a macro does, and checks what remains of it after
 * the session has run another query.
 */
#include "dataserver/databases/SessionDatabases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/databases/OleFlurescenceCollection.h"
#include "dataserver/databases/OleFlurescence.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"

namespace {

TEST(SessionDatabases, AnEmptyPathOpensTheDefaultDatabaseWrittenWhenMissing) {
  CSafeString dataPath;
  std::string path;
  ASSERT_TRUE(GetFluorescenceDatabasePath(dataPath));
  ASSERT_TRUE(yrel::platform::TranslatePath(dataPath, path));
  // Without the removal, a file left by an earlier run would satisfy the existence check below
  // even if the open wrote nothing.
  std::filesystem::remove(path);

  CSessionDatabases session;
  COleFlurescenceCollection* opened = session.OpenFluorescenceDatabase("", "SELECT * FROM [Fluorescence]");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(opened->GetCount(), 0);
  EXPECT_EQ(session.FluorescenceCollection(), opened);

  // A failed open leaves the session without a collection.
  EXPECT_EQ(session.OpenFluorescenceDatabase(nullptr, "SELECT [Emission 1 from] FROM [Fluorescence]"), nullptr);
  EXPECT_EQ(session.FluorescenceCollection(), nullptr);
  // A query that matches no row still succeeds: the result is a collection with count 0, while
  // null is kept for an open that failed.
  COleFlurescenceCollection* empty =
      session.OpenFluorescenceDatabase(path.c_str(), "SELECT * FROM [Fluorescence] WHERE [Name] = 'none'");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetCount(), 0);
}

// Reads in binary mode so that the later comparison is byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The session's own database files: one that became read-only (a copy from a
// read-only medium) is used as it is and made writable.
TEST(SessionDatabases, AReadOnlyDatabaseFileIsMadeWritableBeforeUse) {
  CSessionDatabases session;
  struct Case {
    const char* name;
    BOOL (*defaultPath)(CSafeString&);
    // The lambdas capture the session by reference, so it is declared before the table and both
    // cases work on the same session.
    std::function<bool()> use;
  } cases[] = {
      {"fluorescence", GetFluorescenceDatabasePath,
       [&] {
         COleFlurescenceCollection* opened = session.OpenFluorescenceDatabase("", "SELECT * FROM [Fluorescence]");
         return opened && opened->GetCount() > 0;
       }},
      {"guided mode", GetGuidedModeDatabasePath,
       [&] {
         CSafeString file;
         return session.GetGuidedModeDatabaseFile(file) == TRUE;
       }},
  };
  for (const Case& c : cases) {
    CSafeString dataPath;
    std::string path;
    ASSERT_TRUE(c.defaultPath(dataPath)) << c.name;
    ASSERT_TRUE(yrel::platform::TranslatePath(dataPath, path)) << c.name;
    std::filesystem::remove(path);
    // The first use writes the missing file, so there is something to make read-only in the next
    // step.
    ASSERT_TRUE(c.use()) << c.name;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    ASSERT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY) << c.name;
    // Equal contents before and after show that the existing file was kept and not replaced by a
    // newly written default.
    const std::string before = Contents(path);
    EXPECT_TRUE(c.use()) << c.name;
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << c.name;
    EXPECT_EQ(Contents(path), before) << c.name;
  }
}

TEST(SessionDatabases, MacrosReadTheFluorophoresByDispatchIdAndKeepThemAfterTheSessionMovesOn) {
  CSessionDatabases session;
  COleFlurescenceCollection* opened = session.OpenFluorescenceDatabase("", "SELECT * FROM [Fluorescence] ORDER BY [Name]");
  ASSERT_NE(opened, nullptr);
  // Passing TRUE adds a reference for the driver, which releases it when it goes out of scope.
  COleDispatchDriver collection(opened->GetIDispatch(TRUE));
  LONG count = 0;
  collection.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &count, nullptr);
  EXPECT_EQ(count, opened->GetCount());
  ASSERT_GT(count, 1);
  static const BYTE kText[] = VTS_BSTR;
  IDispatch* item = nullptr;
  // The item is asked for as "fitc" although its name reads back as "FITC" further down, so the
  // lookup must ignore case.
  collection.InvokeHelper(2, DISPATCH_METHOD, VT_DISPATCH, &item, kText, "fitc");
  ASSERT_NE(item, nullptr);
  COleDispatchDriver fitc(item);
  struct Case {
    DISPID dispid;
    LONG value;
  } cases[] = {{2, 495}, {3, 495}, {4, 0}, {6, 519}, {7, 519}, {9, 0}};
  for (const Case& c : cases) {
    // No expected value is -1, so a property get that leaves the variable untouched fails the
    // comparison.
    LONG value = -1;
    fitc.InvokeHelper(c.dispid, DISPATCH_PROPERTYGET, VT_I4, &value, nullptr);
    EXPECT_EQ(value, c.value) << c.dispid;
  }
  static const BYTE kLong[] = VTS_I4;
  fitc.InvokeHelper(8, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong, static_cast<LONG>(600));
  LONG changed = 0;
  fitc.InvokeHelper(8, DISPATCH_PROPERTYGET, VT_I4, &changed, nullptr);
  EXPECT_EQ(changed, 600);

  collection.InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, kLong, static_cast<LONG>(0));
  collection.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &count, nullptr);
  EXPECT_EQ(count, opened->GetCount());

  // A new query detaches the old collection; what a macro still holds stays usable.
  ASSERT_NE(session.OpenFluorescenceDatabase("", "SELECT * FROM [Fluorescence]"), nullptr);
  // From here the checks use only the two drivers, not the opened pointer. The item still gives
  // its name, while the detached collection answers 0 in place of its earlier count.
  CString text;
  fitc.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
  EXPECT_STREQ(static_cast<LPCSTR>(text), "FITC");
  LONG stillCounted = -1;
  collection.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &stillCounted, nullptr);
  EXPECT_EQ(stillCounted, 0);
}

}  // namespace
