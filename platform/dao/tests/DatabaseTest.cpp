/*
 * Exercises databases as real files: opening, locking, transactions, compacting and closing, and
 * the scripts that build them. Most tests build a small Version table, act on it, then check row
 * counts through Rows, error numbers through DaoErrorOf and file bytes through ReadFile. The
 * DaoDatabaseChild tests are the other half of two tests here, which start them by name in a
 * second process and pass the database path as argument. In the locking pair, parent and child
 * take turns through two named pipes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dao/testing/DaoFixture.h"
#include "platform/dao/testing/EngineStartFailure.h"
#include "platform/dao/tests/DaoTestSupport.h"
#include "platform/testing/TestChild.h"
#include "platform/testing/TestHome.h"

using namespace yrel::dao;
using namespace yrel::dao::testing;

namespace {

// One row with 3 in both columns. The tests below rely on the count of 1 and on the value 3 to
// tell whether anything was changed.
const char kVersion[] =
    "CREATE TABLE [Version] ([Version Major] LONG, [Version Minor] LONG);"
    "INSERT INTO [Version] VALUES (3, 3)";

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, not as an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The record count belongs to the fullest level of table information, hence AFX_DAO_ALL_INFO; a
// lower level would not fill it in.
long Rows(CDaoDatabase& database, const char* table) {
  CDaoTableDefInfo info;
  database.GetTableDefInfo(table, info, AFX_DAO_ALL_INFO);
  return info.m_lRecordCount;
}

TEST(DaoDatabase, AReadOnlyFileOpensReadOnlyAndIsNeverChanged) {
  std::string path = NewTestDatabasePath("readonly");
  BuildDatabase(path, kVersion);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  std::string before = ReadFile(path);
  struct stat beforeStat;
  stat(path.c_str(), &beforeStat);

  CDaoDatabase writable;
  // Opening for writing must fail outright rather than fall back to reading. The later Open asks
  // for read-only use with its third argument.
  EXPECT_EQ(DaoErrorOf([&] { writable.Open(path.c_str()); }), kErrCannotOpenFile);

  CDaoDatabase database;
  database.Open(path.c_str(), TRUE, TRUE);
  EXPECT_FALSE(database.CanUpdate());
  CDaoRecordset recordset(&database);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Version];");
  EXPECT_EQ(recordset.GetFieldValue("Version Major").lVal, 3);
  EXPECT_FALSE(recordset.CanUpdate());
  // Writing is tried by three routes, a recordset edit, an action query and a table definition,
  // and each must give the same error.
  EXPECT_EQ(DaoErrorOf([&] { recordset.AddNew(); }), kErrCannotUpdate);
  EXPECT_EQ(DaoErrorOf([&] { database.Execute("DELETE FROM [Version]"); }), kErrCannotUpdate);
  EXPECT_EQ(DaoErrorOf([&] { database.Execute("CREATE TABLE [X] ([A] LONG)"); }), kErrCannotUpdate);
  database.Close();

  struct stat afterStat;
  stat(path.c_str(), &afterStat);
  EXPECT_EQ(ReadFile(path), before);
  // The modification time is compared to the nanosecond as well, because a rewrite with equal
  // bytes would pass the comparison of contents.
  EXPECT_EQ(afterStat.st_mtim.tv_sec, beforeStat.st_mtim.tv_sec);
  EXPECT_EQ(afterStat.st_mtim.tv_nsec, beforeStat.st_mtim.tv_nsec);
}

TEST(DaoDatabase, ADatabaseRestrictedToReadingRunsOnlyReadingStatements) {
  std::string path = NewTestDatabasePath("reading");
  BuildDatabase(path, kVersion);
  const std::string other = path + ".other";
  CDaoDatabase database;
  database.Open(path.c_str());  // writable file and connection: the restriction alone must hold
  database.RestrictToReading();
  CDaoRecordset recordset(&database);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Version] WHERE [Version Major] = 3 ORDER BY [Version Minor]");
  EXPECT_EQ(recordset.GetFieldValue("Version Minor").lVal, 3);
  recordset.Close();
  EXPECT_EQ(Rows(database, "Version"), 1);

  // If this ran, it would bring a second database into the connection; the last check of the test
  // looks for its file.
  const std::string attach = "ATTACH DATABASE '" + other + "' AS [other]";
  for (const std::string& sql :
       {attach, std::string("DELETE FROM [Version]"), std::string("SELECT * INTO [Copy] FROM [Version]"),
        std::string("SELECT * FROM [Version]; DELETE FROM [Version]"), std::string("PRAGMA writable_schema = 1"),
        std::string("CREATE TEMP TABLE [T] ([A] LONG)"), std::string("BEGIN"),
        std::string("UPDATE [Version] SET [Version Major] = 4"), std::string("SELECT load_extension('x')")}) {
    CDaoRecordset query(&database);
    // Each statement is tried both as a query and as an action, since the two take different ways
    // into the engine. Which error comes back is left open; it only must not be 0.
    EXPECT_NE(DaoErrorOf([&] { query.Open(dbOpenDynaset, sql.c_str()); }), 0) << sql;
    EXPECT_NE(DaoErrorOf([&] { database.Execute(sql.c_str()); }), 0) << sql;
  }
  database.Close();
  CDaoDatabase again;
  // A fresh connection without the restriction reads what the file really holds, so the result
  // does not depend on the restricted connection's view.
  again.Open(path.c_str());
  EXPECT_EQ(Rows(again, "Version"), 1);
  CDaoRecordset check(&again);
  check.Open(dbOpenDynaset, "SELECT * FROM [Version]");
  EXPECT_EQ(check.GetFieldValue("Version Major").lVal, 3);
  // access returns nonzero while the path does not exist, so this holds when ATTACH created no
  // file.
  EXPECT_NE(access(other.c_str(), F_OK), 0);
}

struct OpenFailure {
  const char* what;
  std::string path;
  long error;
};

TEST(DaoDatabase, MissingForeignAndExistingFilesGiveTheEngineErrors) {
  std::string folder = yrel::testing::TestHome();
  std::string text = folder + "/notes.mdb";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadFile takes its bytes.
  std::ofstream(text) << "not a database at all, just some text that is long enough";
  std::string textBefore = ReadFile(text);
  // A missing file in an existing folder and a path whose folder is missing have different errors,
  // and so do a file of foreign content and a folder.
  const OpenFailure cases[] = {
      {"missing file", folder + "/missing.mdb", kErrFileNotFound},
      {"missing folder", folder + "/no/such/folder/x.mdb", kErrInvalidPath},
      {"not a database", text, kErrUnrecognisedFormat},
      {"a folder", folder, kErrCannotOpenFile},
  };
  for (const OpenFailure& c : cases) {
    CDaoDatabase database;
    EXPECT_EQ(DaoErrorOf([&] { database.Open(c.path.c_str()); }), c.error) << c.what;
    EXPECT_FALSE(database.IsOpen()) << c.what;
  }
  EXPECT_EQ(ReadFile(text), textBefore);
  try {
    CDaoDatabase missing;
    missing.Open(cases[0].path.c_str());
    ADD_FAILURE() << "opened a missing file";
  } catch (CException* e) {  // the framework's catch takes the engine's errors too
    char message[200];
    EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
    EXPECT_EQ(std::string(message), "Could not find file '" + cases[0].path + "'.");
    e->Delete();
  }
  CDaoDatabase database;
  // Create refuses a path that exists even though its content is no database, and must leave that
  // content alone.
  EXPECT_EQ(DaoErrorOf([&] { database.Create(text.c_str()); }), kErrDatabaseExists);
  EXPECT_EQ(ReadFile(text), textBefore);
}

TEST(DaoDatabase, AnEngineThatCannotStartIsToldApartFromAFileThatCannotOpen) {
  const std::string path = NewTestDatabasePath("engine");
  BuildDatabase(path, kVersion);
  const std::string before = ReadFile(path);
  const std::string made = yrel::testing::TestHome() + "/made.mdb";
  {
    // Declared before the database, so it is destroyed after it: the engine's allocator may be
    // exchanged only while no database is open.
    EngineStartFailure noEngine;
    CDaoDatabase database;
    // Negative because DaoErrorOf returns the negated m_nAfxDaoError when the engine's own error
    // code is 0.
    EXPECT_EQ(DaoErrorOf([&] { database.Open(path.c_str()); }), -AFX_DAO_ERROR_ENGINE_INITIALIZATION);
    EXPECT_FALSE(database.IsOpen());
    // A missing file is not looked at: the engine fails before any file.
    EXPECT_EQ(DaoErrorOf([&] { database.Open((path + ".missing").c_str()); }), -AFX_DAO_ERROR_ENGINE_INITIALIZATION);
    EXPECT_EQ(DaoErrorOf([&] { database.Create(made.c_str()); }), -AFX_DAO_ERROR_ENGINE_INITIALIZATION);
    try {
      database.Open(path.c_str());
      ADD_FAILURE() << "opened without an engine";
    } catch (CException* e) {
      char message[200];
      EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
      EXPECT_EQ(std::string(message), "The database engine could not be started.");
      e->Delete();
    }
  }
  struct stat st;
  // A nonzero result from stat means that the path does not exist; the contents of st are not
  // used.
  EXPECT_NE(stat(made.c_str(), &st), 0) << "a database was made without an engine";
  EXPECT_EQ(ReadFile(path), before);
  // The engine starts again, and the same file opens with its rows.
  CDaoDatabase database;
  database.Open(path.c_str());
  EXPECT_EQ(Rows(database, "Version"), 1);
  database.Close();
  // The same missing path gave the engine error above, so the two causes stay distinct once the
  // engine is back.
  EXPECT_EQ(DaoErrorOf([&] { database.Open((path + ".missing").c_str()); }), kErrFileNotFound);
}

TEST(DaoDatabase, ExclusiveOpeningKeepsOtherOpenersOutInThisProcess) {
  std::string path = NewTestDatabasePath("exclusive");
  BuildDatabase(path, kVersion);
  CDaoDatabase shared;
  shared.Open(path.c_str());
  CDaoDatabase exclusive;
  // The refusals differ by who came first: an exclusive opener meeting an ordinary one gets
  // kErrFileInUse, while later openers meeting an exclusive one get kErrAlreadyExclusive.
  EXPECT_EQ(DaoErrorOf([&] { exclusive.Open(path.c_str(), TRUE); }), kErrFileInUse);
  shared.Close();
  exclusive.Open(path.c_str(), TRUE);
  CDaoDatabase late;
  EXPECT_EQ(DaoErrorOf([&] { late.Open(path.c_str()); }), kErrAlreadyExclusive);
  // Asking for read-only use, the third argument, does not get round the exclusive holder.
  EXPECT_EQ(DaoErrorOf([&] { late.Open(path.c_str(), TRUE, TRUE); }), kErrAlreadyExclusive);
  exclusive.Close();
  late.Open(path.c_str());
  EXPECT_EQ(Rows(late, "Version"), 1);
}

// The child's half: holds the database exclusively until the parent is done.
TEST(DaoDatabaseChild, HoldsTheDatabaseExclusively) {
  YREL_TEST_CHILD_ONLY();
  std::string path = yrel::testing::TestChildArgument();
  CDaoDatabase database;
  database.Open(path.c_str(), TRUE);
  // Opening a pipe for writing blocks until the parent opens it for reading. The database is
  // already held here, so the byte tells the parent that the lock is in place.
  int ready = open((path + ".ready").c_str(), O_WRONLY);
  ASSERT_GE(ready, 0);
  ASSERT_EQ(write(ready, "r", 1), 1);
  close(ready);
  int go = open((path + ".go").c_str(), O_RDONLY);
  char byte = 0;
  // Blocks until the parent has made its attempts; the database stays open until this function
  // ends.
  ASSERT_EQ(read(go, &byte, 1), 1);
  close(go);
}

TEST(DaoDatabase, ADatabaseLockedByAnotherProcessIsRefusedUntilItLetsGo) {
  std::string path = NewTestDatabasePath("locked");
  BuildDatabase(path, kVersion);
  // Both pipes must exist before the child starts, because its open calls do not create them.
  ASSERT_EQ(mkfifo((path + ".ready").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((path + ".go").c_str(), 0600), 0);
  // The text must match the suite and test name of the child's half; renaming one means changing
  // the other.
  int child = yrel::testing::StartTestChild("DaoDatabaseChild.HoldsTheDatabaseExclusively", path);
  ASSERT_GT(child, 0);
  int ready = open((path + ".ready").c_str(), O_RDONLY);
  char byte = 0;
  ASSERT_EQ(read(ready, &byte, 1), 1);
  close(ready);

  CDaoDatabase database;
  EXPECT_EQ(DaoErrorOf([&] { database.Open(path.c_str()); }), kErrAlreadyExclusive);
  EXPECT_EQ(DaoErrorOf([&] { database.Open(path.c_str(), TRUE, TRUE); }), kErrAlreadyExclusive);

  int go = open((path + ".go").c_str(), O_WRONLY);
  ASSERT_EQ(write(go, "g", 1), 1);
  close(go);
  // Waiting for the child's exit before opening again ensures that its lock is gone; otherwise the
  // Open below would race with it.
  EXPECT_EQ(yrel::testing::WaitTestChild(child), 0);
  database.Open(path.c_str());
  EXPECT_EQ(Rows(database, "Version"), 1);
}

// The child's half: changes the database inside a transaction and dies before committing.
TEST(DaoDatabaseChild, DiesInTheMiddleOfATransaction) {
  YREL_TEST_CHILD_ONLY();
  CDaoDatabase database;
  database.Open(yrel::testing::TestChildArgument().c_str());
  database.m_pWorkspace->BeginTrans();
  // These rows and the DELETE after them would both show if they survived: the count would be 2000
  // instead of 1, and the 3 would be missing.
  for (int i = 0; i < 2000; ++i) database.Execute("INSERT INTO [Version] VALUES (?, ?)", {COleVariant(9L), COleVariant(static_cast<long>(i))});
  database.Execute("DELETE FROM [Version] WHERE [Version Major] = 3");
  // Ends the process without running destructors or exit handlers, so nothing commits, rolls back
  // or closes. The parent expects this status of 0.
  _exit(0);
}

TEST(DaoDatabase, AProcessKilledHalfWayLeavesTheDatabaseAsItWas) {
  std::string path = NewTestDatabasePath("killed");
  BuildDatabase(path, kVersion);
  EXPECT_EQ(yrel::testing::RunTestChild("DaoDatabaseChild.DiesInTheMiddleOfATransaction", path), 0);
  CDaoDatabase database;
  database.Open(path.c_str());
  // Opening after the child's death must bring back the original row, with neither the inserts nor
  // the DELETE in effect.
  EXPECT_EQ(Rows(database, "Version"), 1);
  CDaoRecordset recordset(&database);
  recordset.Open(dbOpenDynaset, "SELECT * FROM [Version]");
  EXPECT_EQ(recordset.GetFieldValue("Version Minor").lVal, 3);
}

TEST(DaoDatabase, ATransactionRolledBackLeavesNothingAndACommittedOneStays) {
  std::string first = NewTestDatabasePath("trans");
  std::string second = NewTestDatabasePath("trans");
  BuildDatabase(first, kVersion);
  BuildDatabase(second, kVersion);
  CDaoWorkspace workspace;
  workspace.Open();
  // Both databases belong to one workspace, so its transactions cover them together.
  CDaoDatabase a(&workspace);
  CDaoDatabase b(&workspace);
  a.Open(first.c_str());
  b.Open(second.c_str());

  workspace.BeginTrans();
  CDaoRecordset recordset(&a);
  recordset.Open(dbOpenDynaset, "Version");
  recordset.AddNew();
  recordset.SetFieldValue("Version Major", COleVariant(4L));
  recordset.Update();
  b.Execute("DELETE FROM [Version]");
  // A nested transaction. Table a goes from 1 row to 2 by the AddNew, then to 0; the inner
  // rollback returns it to 2 and the outer one to 1. The outer one also restores the row deleted
  // from b.
  workspace.BeginTrans();
  a.Execute("DELETE FROM [Version]");
  workspace.Rollback();
  EXPECT_EQ(Rows(a, "Version"), 2);
  workspace.Rollback();
  EXPECT_EQ(Rows(a, "Version"), 1);
  EXPECT_EQ(Rows(b, "Version"), 1);

  workspace.BeginTrans();
  b.Execute("DELETE FROM [Version]");
  workspace.CommitTrans();
  EXPECT_EQ(Rows(b, "Version"), 0);
  // CommitTrans ended the last open transaction, so there is nothing left to roll back.
  EXPECT_EQ(DaoErrorOf([&] { workspace.Rollback(); }), kErrNoTransaction);
}

TEST(DaoDatabase, CompactingCopiesEveryTableIntoANewFile) {
  std::string source = NewTestDatabasePath("compact");
  BuildDatabase(source, std::string(kVersion) + ";CREATE TABLE [History] ([ID] COUNTER PRIMARY KEY, [Note] MEMO);"
                                               "INSERT INTO [History] ([Note]) VALUES ('first')");
  std::string target = NewTestDatabasePath("compacted");
  CDaoWorkspace::CompactDatabase(source.c_str(), target.c_str());
  CDaoDatabase database;
  database.Open(target.c_str());
  // Two tables, Version and History; one left out in copying would show here.
  EXPECT_EQ(database.GetTableDefCount(), 2);
  EXPECT_EQ(Rows(database, "History"), 1);
  // The target now exists, and compacting must not overwrite it.
  EXPECT_EQ(DaoErrorOf([&] { CDaoWorkspace::CompactDatabase(source.c_str(), target.c_str()); }), kErrDatabaseExists);
}

TEST(DaoDatabase, ClosingTheDatabaseClosesWhatWasOpenedOnIt) {
  std::string path = NewTestDatabasePath("close");
  BuildDatabase(path, kVersion);
  CDaoDatabase database;
  database.Open(path.c_str());
  CDaoRecordset recordset(&database);
  recordset.Open(dbOpenDynaset, "Version");
  CDaoTableDef table(&database);
  // Lower case on purpose: the table is named Version, and names match regardless of case.
  table.Open("version");
  database.Close();
  EXPECT_FALSE(recordset.IsOpen());
  EXPECT_FALSE(table.IsOpen());
  EXPECT_EQ(DaoErrorOf([&] { recordset.MoveNext(); }), -AFX_DAO_ERROR_OBJECT_NOT_OPEN);
}

}  // namespace

namespace {

TEST(DatabaseScript, StatementsSplitOnlyAtSemicolonsOutsideTextsNamesAndDates) {
  // Pieces keep their leading blank, as " B" shows, while empty and all-blank pieces are dropped.
  // The last piece needs no semicolon after it.
  EXPECT_EQ(yrel::dao::SplitScript("A 'x;y' \"p;q\" [n;m] #1/1/2020#; B;; \n ;C"),
            (std::vector<std::string>{"A 'x;y' \"p;q\" [n;m] #1/1/2020#", " B", "C"}));
}

TEST(DatabaseScript, AFailingScriptLeavesNoFileBehind) {
  std::string path = NewTestDatabasePath("script");
  // The first statement succeeds and the second fails, so the file already exists when the error
  // comes and has to be removed. The same path is then built again with a script that works.
  EXPECT_EQ(DaoErrorOf([&] {
              yrel::dao::CreateDatabaseFromScript(path, "CREATE TABLE [A] ([X] LONG); INSERT INTO [Missing] VALUES (1)");
            }),
            kErrInputTableNotFound);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  yrel::dao::CreateDatabaseFromScript(path, "CREATE TABLE [A] ([X] LONG); INSERT INTO [A] VALUES (1)");
  CDaoDatabase database;
  database.Open(path.c_str());
  EXPECT_EQ(Rows(database, "A"), 1);
}

}  // namespace
