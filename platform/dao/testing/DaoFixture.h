#pragma once
// Test databases: a new database file made from a short script in the
// engine's SQL, statements separated by ";" (CREATE TABLE with the engine's
// field types, CREATE INDEX, INSERT ...), so each test makes exactly the
// tables it needs:
//
//   BuildDatabase(path, "CREATE TABLE [Version] ([Version Major] LONG, [Version Minor] LONG);"
//                       "INSERT INTO [Version] VALUES (3, 3)");
#include <string>
#include <vector>

namespace yrel::dao::testing {

// Splits a script into statements at the ";" outside texts, names and dates.
std::vector<std::string> SplitScript(const std::string& script);

// Makes the file (it must not exist) and runs the script on it; a failing
// statement throws its CDaoException, as Execute does.
void BuildDatabase(const std::string& path, const std::string& script);

}  // namespace yrel::dao::testing
