#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hardware/core/DbThreadClient.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/EngineStartFailure.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/testing/TestHome.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

using yrel::hardware::CDbThreadClient;

namespace {

class DbThreadClientTest : public ::testing::Test {
 protected:
  // A fresh database for every test: the tests add and delete records.
  void SetUp() override {
    path = yrel::testing::TestHome() + "/Database/Fixture.mdb";
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, "bin\\YrelDsp.out"));
    // Every device table of the default database has rows; one table stays empty.
    {
      CDaoDatabase database;
      database.Open(path.c_str());
      database.Execute("CREATE TABLE [Empty Devices] ([ID Available] TEXT(50))");
      database.Close();
    }
    client.SetDatabasePath(path);
    ASSERT_TRUE(client.Attach());
  }
  static VARIANT Text(const char* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = yrel::com::BstrFromUtf8(text);
    return v;
  }
  std::string path;
  CDbThreadClient client;
};

TEST_F(DbThreadClientTest, ReadsTheRecordsOfATable) {
  long count = 0;
  ASSERT_TRUE(client.OpenTable("Ketra Dsps", &count));
  EXPECT_EQ(count, 1);
  std::string name, file;
  double clock = 0;
  bool mirrorY = false;
  EXPECT_TRUE(client.ReadText("ID Available", name));
  EXPECT_TRUE(client.ReadText("Software File", file));
  EXPECT_TRUE(client.ReadDouble("Clock", clock));
  EXPECT_TRUE(client.ReadBool("Mirror Y", mirrorY));
  EXPECT_EQ(name, "Dsp1");
  EXPECT_EQ(file, "bin\\YrelDsp.out");
  EXPECT_EQ(clock, 50.0);
  EXPECT_TRUE(mirrorY);
  EXPECT_TRUE(client.ColumnExists("Exchange XY"));
  EXPECT_FALSE(client.ColumnExists("exchange xy"));
}

TEST_F(DbThreadClientTest, OnlyAnEngineThatCannotStartAsksWhetherItIsInstalled) {
  yrel::platform::TakeUiCalls();
  // A file that is not there is a database error: it fails without a word.
  client.SetDatabasePath(path + ".missing");
  long count = -1;
  EXPECT_FALSE(client.OpenTable("Ketra Dsps", &count));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());

  client.SetDatabasePath(path);
  {
    yrel::dao::testing::EngineStartFailure noEngine;
    count = -1;
    EXPECT_FALSE(client.OpenTable("Ketra Dsps", &count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(client.OpenDatabase());
    bool exists = true;
    EXPECT_FALSE(client.TableExists("Ketra Dsps", &exists));
  }
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u) << "asked once, however often the open fails";
  EXPECT_EQ(calls[0].text, "DAO installed?");
  EXPECT_EQ(calls[0].style & MB_SYSTEMMODAL, UINT(MB_SYSTEMMODAL));

  // With the engine back the same client reads the file.
  ASSERT_TRUE(client.OpenTable("Ketra Dsps", &count));
  EXPECT_EQ(count, 1);
  std::string name;
  EXPECT_TRUE(client.ReadText("ID Available", name));
  EXPECT_EQ(name, "Dsp1");
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(DbThreadClientTest, NamesFromOutsideAreCheckedAgainstTheSchema) {
  const char* tables[] = {"Ketra Dsps]; DROP TABLE [Ketra Dsps", "No Such Table", "ketra dsps", ""};
  for (const char* table : tables) {
    long count = -1;
    EXPECT_FALSE(client.OpenTable(table, &count)) << table;
    EXPECT_EQ(count, 0);
  }
  long count = 0;
  ASSERT_TRUE(client.OpenTable("Ketra Dsps", &count));
  EXPECT_EQ(count, 1);  // the table is still there
  VARIANT value;
  VariantInit(&value);
  EXPECT_FALSE(client.GetFieldValue("Clock]; --", &value));
  VARIANT key = Text("Dsp1' OR '1'='1");
  EXPECT_FALSE(client.FindRecord("Ketra Dsps", "ID Available", key));
  VariantClear(&key);
}

// A busy file is waited for; a table the file lacks is answered at once.
TEST_F(DbThreadClientTest, ADeviceTableIsWaitedForOnlyWhileTheFileIsBusy) {
  CDaoDatabase holder;
  holder.Open(path.c_str(), TRUE);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    holder.Close();
  });
  EXPECT_EQ(client.OpenDeviceTable("Ketra Dsps"), 1);
  release.join();

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.OpenDeviceTable("Ketra No Such Devices"), 0);
  // Retrying would take its full two seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(DbThreadClientTest, WritesAFieldOfTheFoundRecordAndOfANewOne) {
  long before = 0;
  ASSERT_TRUE(client.OpenTable("Available Interfaces", &before));
  VARIANT key = Text(yrel::instrument::kElectronicsLink), address = Text("0x0210");
  ASSERT_TRUE(client.FindRecord("Available Interfaces", "ID Available", key));
  ASSERT_TRUE(client.SetFieldValue("Address", address));
  ASSERT_TRUE(client.FindRecord("Available Interfaces", "ID Available", key));
  std::string text;
  ASSERT_TRUE(client.ReadText("Address", text));
  EXPECT_EQ(text, "0x0210");
  VARIANT fresh = Text("SCSI2");
  ASSERT_TRUE(client.AddRecord());
  EXPECT_TRUE(client.SetFieldValue("ID Available", fresh));  // the first write of a new record succeeds
  long count = 0;
  ASSERT_TRUE(client.CloseRecordset());
  ASSERT_TRUE(client.OpenTable("Available Interfaces", &count));
  EXPECT_EQ(count, before + 1);
  for (VARIANT* v : {&key, &address, &fresh}) VariantClear(v);
}

TEST_F(DbThreadClientTest, WritesAfterAnAddLandInTheNewRecord) {
  VARIANT fresh = Text("SCSI2"), address = Text("0x0020"), old = Text(yrel::instrument::kElectronicsLink);
  ASSERT_TRUE(client.FindRecord("Available Interfaces", "ID Available", old));
  ASSERT_TRUE(client.AddRecord());
  ASSERT_TRUE(client.SetFieldValue("ID Available", fresh));
  ASSERT_TRUE(client.SetFieldValue("Address", address));
  std::string text;
  ASSERT_TRUE(client.FindRecord("Available Interfaces", "ID Available", old));
  ASSERT_TRUE(client.ReadText("Address", text));
  EXPECT_EQ(text, "0x0010") << "the record current before the add is untouched";
  ASSERT_TRUE(client.FindRecord("Available Interfaces", "ID Available", fresh));
  ASSERT_TRUE(client.ReadText("Address", text));
  EXPECT_EQ(text, "0x0020");
  for (VARIANT* v : {&fresh, &address, &old}) VariantClear(v);
}

TEST_F(DbThreadClientTest, AFailedReadLeavesAnEmptyValue) {
  struct Case {
    const char* table;
    const char* column;
  } cases[] = {{"Empty Devices", "ID Available"}, {"Ketra Dsps", "No Such Column"}};
  for (const Case& test : cases) {
    long count = 0;
    ASSERT_TRUE(client.OpenTable(test.table, &count));
    VARIANT value = Text("old");
    EXPECT_FALSE(client.GetFieldValue(test.column, &value)) << test.table;
    EXPECT_EQ(value.vt, VT_EMPTY) << test.table;
    VariantClear(&value);
  }
}

TEST_F(DbThreadClientTest, MovingToARecordStopsAtTheRecordCount) {
  struct Case {
    const char* table;
    long index;
    const char* name;  // null: the move fails
  } cases[] = {{"Ketra Lasers", 0, "Argon"}, {"Ketra Lasers", 2, "Laser Diode 405"}, {"Ketra Dsps", 0, "Dsp1"},
               {"Ketra Dsps", 1, nullptr}, {"Ketra Lasers", -1, nullptr}, {"Empty Devices", 0, nullptr}};
  for (const Case& test : cases) {
    long count = 0;
    ASSERT_TRUE(client.OpenTable(test.table, &count));
    EXPECT_EQ(client.MoveTo(test.index), test.name != nullptr) << test.table << " " << test.index;
    std::string name;
    if (test.name) {
      ASSERT_TRUE(client.ReadText("ID Available", name));
      EXPECT_EQ(name, test.name);
    }
  }
}

TEST_F(DbThreadClientTest, AWriteIntoAnEmptyTableAddsARecord) {
  long count = -1;
  ASSERT_TRUE(client.OpenTable("Empty Devices", &count));
  ASSERT_EQ(count, 0);
  VARIANT name = Text("VS1");
  ASSERT_TRUE(client.SetFieldValue("ID Available", name));
  ASSERT_TRUE(client.CloseRecordset());
  ASSERT_TRUE(client.OpenTable("Empty Devices", &count));
  EXPECT_EQ(count, 1);
  std::string text;
  ASSERT_TRUE(client.ReadText("ID Available", text));
  EXPECT_EQ(text, "VS1");
  VariantClear(&name);
}

TEST_F(DbThreadClientTest, DeletingTheCurrentRecordRemovesItAndShowsTheFirst) {
  long before = 0;
  ASSERT_TRUE(client.OpenTable("Ketra Lasers", &before));
  VARIANT key = Text("HeNe1");
  ASSERT_TRUE(client.FindRecord("Ketra Lasers", "ID Available", key));
  ASSERT_TRUE(client.DeleteRecord());
  std::string name;
  ASSERT_TRUE(client.ReadText("ID Available", name));
  EXPECT_EQ(name, "Argon");
  EXPECT_FALSE(client.FindRecord("Ketra Lasers", "ID Available", key));
  ASSERT_TRUE(client.CloseRecordset());
  long count = 0;
  ASSERT_TRUE(client.OpenTable("Ketra Lasers", &count));
  EXPECT_EQ(count, before - 1);
  VariantClear(&key);
}

TEST_F(DbThreadClientTest, ADeleteWithoutACurrentRecordFailsAndDeletesNothing) {
  long scanners = 0;
  ASSERT_TRUE(client.OpenTable("Ketra Scanners", &scanners));
  struct Case {
    const char* what;
    std::function<void(CDbThreadClient&)> prepare;
  };
  const Case cases[] = {
      {"no record set", [](CDbThreadClient& c) { c.CloseRecordset(); }},
      {"an empty table", [](CDbThreadClient& c) { long n; c.OpenTable("Empty Devices", &n); }},
      {"the current record deleted already",
       [](CDbThreadClient& c) {
         long n;
         c.OpenTable("Ketra Dsps", &n);
         c.DeleteRecord();
       }},
  };
  for (const Case& test : cases) {
    test.prepare(client);
    EXPECT_FALSE(client.DeleteRecord()) << test.what;
  }
  long count = 0;
  ASSERT_TRUE(client.OpenTable("Ketra Scanners", &count));
  EXPECT_EQ(count, scanners) << "no other table lost a record";
  client.Detach();
  EXPECT_FALSE(client.DeleteRecord()) << "a detached client";
}

TEST_F(DbThreadClientTest, ThreadsSharingTheClientGetTheirOwnAnswers) {
  long lasers = 0, scanners = 0;
  ASSERT_TRUE(client.OpenTable("Ketra Lasers", &lasers));
  ASSERT_TRUE(client.OpenTable("Ketra Scanners", &scanners));
  ASSERT_NE(lasers, scanners);
  std::atomic<int> wrong{0};
  auto reader = [&](const char* table, long expected) {
    for (int i = 0; i < 50; ++i) {
      long count = -1;
      if (!client.OpenTable(table, &count) || count != expected) ++wrong;
    }
  };
  std::thread a(reader, "Ketra Lasers", lasers), b(reader, "Ketra Scanners", scanners);
  a.join();
  b.join();
  EXPECT_EQ(wrong, 0);
}

TEST_F(DbThreadClientTest, ADetachedClientAnswersFailure) {
  client.Detach();
  long count = 0;
  EXPECT_FALSE(client.OpenTable("Ketra Dsps", &count));
  std::string text;
  EXPECT_FALSE(client.ReadText("ID Available", text));
}

}  // namespace

TEST_F(DbThreadClientTest, TheDatabaseThreadServesAboveNormalPriority) {
  EXPECT_EQ(client.DatabaseThreadPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
  // A second client shares the same thread.
  CDbThreadClient second;
  second.SetDatabasePath(path);
  ASSERT_TRUE(second.Attach());
  EXPECT_EQ(second.DatabaseThreadPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
  second.Detach();
  client.Detach();
  EXPECT_EQ(client.DatabaseThreadPriority(), THREAD_PRIORITY_ERROR_RETURN);
}
