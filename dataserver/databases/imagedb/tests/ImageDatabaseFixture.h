#pragma once
// Image databases for the tests: real database files made from the
// recording database schema, with rows written through the recording
// model or inserted directly, and every message box recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "platform/dao/testing/DaoFixture.h"

class ImageDatabaseTest : public ReportingTest {
 protected:
  // A new image database of the current version holding no recording.
  std::string MakeDatabase(const std::string& extraScript = "") {
    std::string path = yrel::dao::testing::NewTestDatabasePath("images");
    yrel::dao::testing::BuildDatabase(path, std::string(RecordingDatabaseScript()) + extraScript);
    return path;
  }
  // Executes one statement with its values bound.
  static void Execute(const std::string& path, const std::string& sql, const std::vector<COleVariant>& values = {}) {
    CDaoDatabaseAccess access;
    ASSERT_TRUE(access.Open(path.c_str(), TRUE));
    access.Database()->Execute(sql.c_str(), values);
  }
  // Appends a bare row of "Recordings" and answers its IDRecording.
  static long AddRow(const std::string& path, const std::string& name, const std::string& sampleData = "") {
    CDaoDatabaseAccess access;
    EXPECT_TRUE(access.Open(path.c_str(), TRUE));
    EXPECT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
    EXPECT_TRUE(access.AddNew());
    long id = 0;
    access.GetFieldLong(id, "IDRecording", 0, 0, 0x7FFFFFFF);
    access.SetFieldString(name.c_str(), "RecordingName");
    if (!sampleData.empty()) access.SetFieldString(sampleData.c_str(), "SampleData");
    EXPECT_TRUE(access.Update());
    return id;
  }
  // Texts of the message boxes shown since the last call.
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  }
};
