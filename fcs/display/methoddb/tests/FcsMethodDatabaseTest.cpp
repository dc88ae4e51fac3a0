// The method database: the expander of its packed form, the file written
// out where it is missing, and methods stored into it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/formats/LzwCodec.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/base/PathLayer.h"
#include "platform/dao/Dao.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

// Codes packed most significant bit first, 9 bits wide.
std::vector<uint8_t> Pack9(const std::vector<unsigned>& codes) {
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int held = 0;
  for (unsigned code : codes) {
    bits = (bits << 9) | code;
    held += 9;
    while (held >= 8) {
      bytes.push_back(static_cast<uint8_t>(bits >> (held - 8)));
      held -= 8;
    }
  }
  if (held > 0) bytes.push_back(static_cast<uint8_t>(bits << (8 - held)));
  return bytes;
}

TEST(MethodDatabaseExpander, CodeStreamsExpandByTheirRules) {
  struct Case {
    std::vector<unsigned> codes;
    bool ok;
    std::string out;
  } cases[] = {
      {{256, 65, 66, 258, 257}, true, "ABAB"},
      {{256, 65, 258, 257}, true, "AAA"},  // a code that is being defined
      {{256, 65, 66, 258}, true, "ABAB"},  // no end code: everything it holds
      {{256, 65, 260, 257}, false, ""},    // beyond the next free code
      {{65, 66, 256, 67, 257}, true, "ABC"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> stream = Pack9(c.codes);
    std::vector<uint8_t> out(16);
    size_t produced = 0;
    EXPECT_EQ(ExpandLzw(stream.data(), stream.size(), out.data(), out.size(), &produced), c.ok ? TRUE : FALSE);
    if (c.ok) {
      EXPECT_EQ(std::string(out.begin(), out.begin() + produced), c.out);
    }
  }
  const std::vector<uint8_t> long_stream = Pack9({256, 65, 66, 258, 257});
  std::vector<uint8_t> small(3);
  EXPECT_FALSE(ExpandLzw(long_stream.data(), long_stream.size(), small.data(), small.size())) << "a full output";
}

TEST(MethodDatabaseExpander, StreamsOfTheDataServersEncoderComeBackWhole) {
  CLzwEncoderTables tables;
  ASSERT_TRUE(tables.Prepare());
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {{"empty", {}}, {"one byte", {7}}, {"a run", std::vector<uint8_t>(100000, 0)}, {"noise", {}}};
  uint32_t state = 12345;
  for (int i = 0; i < 300000; ++i) {
    state = state * 1103515245u + 12345u;
    cases[3].data.push_back(static_cast<uint8_t>(state >> 24));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> codes(c.data.size() * 2 + 64);
    const size_t length = LzwEncode(tables, c.data.data(), c.data.size(), codes.data(), codes.size());
    ASSERT_GT(length, 0u);
    std::vector<uint8_t> out(c.data.size() + 1);
    size_t produced = 0;
    ASSERT_TRUE(ExpandLzw(codes.data(), length, out.data(), out.size(), &produced));
    ASSERT_EQ(produced, c.data.size());
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), out.begin()));
  }
}

class MethodDatabaseFile : public ::testing::Test {
 protected:
  void SetUp() override { yrel::platform::AnswerEveryCall(IDOK); }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  static std::string Posix(const std::string& windows) {
    std::string posix;
    EXPECT_TRUE(yrel::platform::ToPosixPath(windows.c_str(), posix));
    return posix;
  }
  CDarvoApp app;
};

long CountRows(CDaoDatabase& database, const char* sql, const std::vector<COleVariant>& values = {}) {
  CDaoRecordset rows(&database);
  rows.Open(dbOpenSnapshot, sql, values);
  long count = 0;
  for (; !rows.IsEOF(); rows.MoveNext()) ++count;
  rows.Close();
  return count;
}

TEST_F(MethodDatabaseFile, AMissingFileIsWrittenOutWithTheDemonstrationMethods) {
  const std::string path = "C:\\MethodsA\\METHODS\\Methods.mdb";
  ASSERT_TRUE(CFcsMethodDatabase::EnsureDatabaseFile(path.c_str()));
  CDaoDatabase database;
  database.Open(path.c_str());
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsMethods]"), 3);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsBeamPath]"), 5);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ?",
                      {COleVariant("Cross Correlation RhGreen/Cy5")}),
            3);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsSampleCarriers] WHERE [Rows] = 8 AND [Columns] = 12"), 1);
  database.Close();
  // A file that is there is left as it is.
  struct stat before {};
  ASSERT_EQ(stat(Posix(path).c_str(), &before), 0);
  ASSERT_TRUE(CFcsMethodDatabase::EnsureDatabaseFile(path.c_str()));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(MethodDatabaseFile, AFolderThatCannotBeWrittenIsReportedAndKeepsNothing) {
  // A file stands where the database's folder should be.
  ASSERT_EQ(mkdir(Posix("C:\\MethodsLocked").c_str(), 0700), 0);
  FILE* blocker = std::fopen(Posix("C:\\MethodsLocked\\METHODS").c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  const std::string path = "C:\\MethodsLocked\\METHODS\\Methods.mdb";
  EXPECT_FALSE(CFcsMethodDatabase::EnsureDatabaseFile(path.c_str()));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Can not create directory"), std::string::npos) << calls[0].text;
  struct stat info {};
  EXPECT_EQ(stat(Posix(path).c_str(), &info), -1);
  EXPECT_EQ(stat(Posix(path + ".new").c_str(), &info), -1) << "no half-written file beside it";
  ASSERT_EQ(stat(Posix("C:\\MethodsLocked\\METHODS").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0) << "what stood there stays as it was";
}

TEST_F(MethodDatabaseFile, StoredParametersReplaceTheMethodOfTheirNameAndKeepSharedBeamPaths) {
  CFcsMethodDatabase methods;
  CFcsMeasureParameters parameters;
  ASSERT_TRUE(parameters.SetMethodName("Stored|Method"));
  parameters.MeasureTime = 5;
  parameters.m_correlations.SetCount(2);
  parameters.m_correlations.GetRecord(0)->CorrelationChannelA = 1;
  parameters.m_correlations.GetRecord(1)->CorrelationChannelA = 2;
  CFcsBeamPath* path = parameters.EnsureBeamPath();
  path->m_name.Assign("488/FITC");
  path->SetEntryCount(1);
  path->SetEntryName(0, "FITC");
  ASSERT_TRUE(methods.StoreParameters(parameters));
  parameters.m_correlations.SetCount(1);
  parameters.MeasureTime = 7;
  ASSERT_TRUE(methods.StoreParameters(parameters)) << "a second store replaces the first";
  CDaoDatabase& database = *methods.Database();
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ? AND [MeasureTime] = 7",
                      {COleVariant("StoredIMethod")}),
            1);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ?",
                      {COleVariant("StoredIMethod")}),
            1);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = '488/FITC'"), 1);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsMethods]"), 4) << "the demonstration methods stay";
  CFcsMeasureParameters unnamed;
  EXPECT_FALSE(methods.StoreParameters(unnamed));
}

}  // namespace
