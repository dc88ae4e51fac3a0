#pragma once
// Test databases: a new database file in the test's program folder, made
// from a short script in the engine's SQL, so each test makes exactly the
// tables it needs:
//
//   std::string path = NewTestDatabasePath("recordings");
//   BuildDatabase(path, "CREATE TABLE [Version] ([Version Major] LONG, [Version Minor] LONG);"
//                       "INSERT INTO [Version] VALUES (3, 3)");
#include <string>

namespace yrel::dao::testing {

// A path in the test home that no other call of this process returns ("<stem>N.mdb").
std::string NewTestDatabasePath(const std::string& stem);

// CreateDatabaseFromScript: makes the file and runs the script on it.
void BuildDatabase(const std::string& path, const std::string& script);

}  // namespace yrel::dao::testing
