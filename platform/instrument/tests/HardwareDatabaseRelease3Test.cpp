#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/HardwareDatabaseRelease3.h"

namespace {

using yrel::dao::VariantText;

class Release3Database : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = yrel::dao::testing::NewTestDatabasePath("release3");
    ASSERT_TRUE(yrel::instrument::WriteRelease3HardwareDatabase(path_, "bin\\YrelDsp.out"));
    database_.Open(path_.c_str());
  }
  std::string path_;
  CDaoDatabase database_;
};

TEST_F(Release3Database, EveryKetraViewReadsItsTables) {
  for (const auto& [name, sql] : yrel::instrument::Release3Queries()) {
    CDaoRecordset records(&database_);
    records.Open(dbOpenDynaset, name.c_str());
    EXPECT_GT(records.GetFieldCount(), 0) << name;
    records.Close();
  }
  CDaoRecordset system(&database_);
  system.Open(dbOpenSnapshot, "Ketra System");
  ASSERT_FALSE(system.IsEOF());
  EXPECT_EQ(VariantText(system.GetFieldValue("Version Name")), "3.2");
  EXPECT_EQ(VariantText(system.GetFieldValue("ID Stand")), "Ulvi");
  system.Close();
  CDaoRecordset dsps(&database_);
  dsps.Open(dbOpenSnapshot, "Ketra Dsps");
  ASSERT_FALSE(dsps.IsEOF());
  EXPECT_EQ(VariantText(dsps.GetFieldValue("Kind")), "Dsp");
  EXPECT_EQ(VariantText(dsps.GetFieldValue("Software File")), "bin\\YrelDsp.out");
  EXPECT_EQ(VariantText(dsps.GetFieldValue("Control")), "HCS1");
}

TEST_F(Release3Database, AChangeThroughAViewReachesItsTable) {
  CDaoRecordset view(&database_);
  view.Open(dbOpenDynaset, "SELECT * FROM [Ketra Interfaces] WHERE [ID Available] = 'HCS1'");
  ASSERT_FALSE(view.IsEOF());
  view.Edit();
  view.SetFieldValue("Address", COleVariant("0x0020"));
  view.Update();
  view.Close();
  CDaoRecordset table(&database_);
  table.Open(dbOpenSnapshot, "SELECT * FROM [Available Interfaces] WHERE [ID Available] = 'HCS1'");
  EXPECT_EQ(VariantText(table.GetFieldValue("Address")), "0x0020");
}

TEST_F(Release3Database, AFailingWriteKeepsThePreviousFile) {
  database_.Close();
  // A folder where the new file should go makes the write fail.
  const std::string blocked = path_ + ".new";
  std::filesystem::create_directories(blocked + "/x");
  EXPECT_FALSE(yrel::instrument::WriteRelease3HardwareDatabase(path_, "bin\\YrelDsp.out"));
  database_.Open(path_.c_str());
  CDaoRecordset versions(&database_);
  versions.Open(dbOpenSnapshot, "System Versions");
  EXPECT_EQ(VariantText(versions.GetFieldValue("Version Name")), "3.2");
  std::filesystem::remove_all(blocked);
}

}  // namespace
