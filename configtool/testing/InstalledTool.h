#pragma once
// The configuration tool as installed, in the test's program folder: the
// simulated instrument's system database with its registry path,
// the template "Conf.mdb", and a user in the Administrators group. The
// variants change the installed system database the way older releases
// and other instruments have it.
#include <map>
#include <string>
#include <vector>

class CDaoDatabase;

namespace yrel::setarn::testing {

// Installs afresh (old backups, working and hidden copies removed).
void InstallTool();
// The POSIX path of the installed system database, its BackupDB folder, the template.
std::string SystemDatabaseFile();
std::string BackupFolder();
std::string TemplateFile();

// Variants of the installed system database.
void SetVersionName(const std::string& version);
void SetSystemField(const std::string& field, const std::string& value);
// A release-3.0 database: no camera tables, no image flip, lamp delay,
// field correction or focus revolver fields, the AOTF driver calibration
// under its old id, the relation the start-up removes, version "3.0.05".
void MakeOldRelease();
// Every table of a database with its rows as text, in stored order, and
// every stored query with its text: for comparing a database before and after.
std::map<std::string, std::vector<std::string>> DumpDatabase(CDaoDatabase& database);
// What changed between two dumps: each row that differs from the row at
// its place before, as "table: its first value", in key and row order; a
// table or query whose length changed, as "table: rows".
std::vector<std::string> ChangedRows(const std::map<std::string, std::vector<std::string>>& before,
                                     const std::map<std::string, std::vector<std::string>>& after);
// Runs SQL on the installed system database (tests' own changes); a record
// added without field names fills the leading fields of its table.
void ExecuteOnSystemDatabase(const std::string& sql);
// The same on an open database (the working copy).
void RunWithFieldNames(CDaoDatabase& database, const std::string& sql);

}  // namespace yrel::setarn::testing
