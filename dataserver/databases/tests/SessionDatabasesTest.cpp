#include "dataserver/databases/SessionDatabases.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dataserver/core/FileHelpers.h"
#include "dataserver/databases/OleFlurescenceCollection.h"
#include "platform/base/PathLayer.h"

namespace {

TEST(SessionDatabases, AnEmptyPathOpensTheDefaultDatabaseWrittenWhenMissing) {
  CSafeString dataPath;
  std::string path;
  ASSERT_TRUE(GetFluorescenceDatabasePath(dataPath));
  ASSERT_TRUE(yrel::platform::TranslatePath(dataPath, path));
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
  COleFlurescenceCollection* empty =
      session.OpenFluorescenceDatabase(path.c_str(), "SELECT * FROM [Fluorescence] WHERE [Name] = 'none'");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetCount(), 0);
}

}  // namespace
