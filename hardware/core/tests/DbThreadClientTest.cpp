#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "hardware/core/DbThreadClient.h"
#include "platform/com/Bstr.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/testing/TestHome.h"

using yrel::hardware::CDbThreadClient;

namespace {

class DbThreadClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    path = yrel::testing::TestHome() + "/Database/Fixture.mdb";
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, "bin\\YrelDsp.out"));
  }
  void SetUp() override {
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
  static std::string path;
  CDbThreadClient client;
};
std::string DbThreadClientTest::path;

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

TEST_F(DbThreadClientTest, WritesAFieldOfTheFoundRecordAndOfANewOne) {
  VARIANT key = Text("SCSI1"), address = Text("0x0210");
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
  EXPECT_EQ(count, 2);
  for (VARIANT* v : {&key, &address, &fresh}) VariantClear(v);
}

TEST_F(DbThreadClientTest, ThreadsSharingTheClientGetTheirOwnAnswers) {
  std::atomic<int> wrong{0};
  auto reader = [&](const char* table, long expected) {
    for (int i = 0; i < 50; ++i) {
      long count = -1;
      if (!client.OpenTable(table, &count) || count != expected) ++wrong;
    }
  };
  std::thread a(reader, "Ketra Lasers", 3), b(reader, "Ketra Scanners", 2);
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
