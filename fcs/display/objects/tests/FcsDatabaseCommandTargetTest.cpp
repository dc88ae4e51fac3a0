// The record binding of the method objects over a small table: opening,
// moving, selecting by name, adding and deleting rows, and the bound
// accessors, bound and unbound.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "platform/afx/OleLock.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

// A method part with a name and one number of its row.
class CPart : public CFcsDatabaseCommandTarget {
 public:
  CPart() : CFcsDatabaseCommandTarget("Parts", "IDPart") {}
  BOOL Refresh() override {
    ++refreshes;
    if (!IsBound() || Access().IsEOF() || GetRecordCount() == 0) {
      name.Empty();
      return TRUE;
    }
    ReadString(name, "IDPart");
    ReadLong(rows, "Rows");
    return TRUE;
  }
  const CSafeString& Name() { return ReadString(name, "IDPart"); }
  LONG Rows() { return ReadLong(rows, "Rows"); }
  BOOL SetRows(LONG value) { return WriteLong(rows, value, "Rows"); }
  double Gap() { return ReadDouble(gap, "Gap"); }
  BOOL SetGap(double value) { return WriteDouble(gap, value, "Gap"); }

  CSafeString name;
  LONG rows = 0;
  double gap = 0.5;
  int refreshes = 0;
};

class FcsDatabaseCommandTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    path = yrel::dao::testing::NewTestDatabasePath("parts");
    yrel::dao::testing::BuildDatabase(path,
                                      "CREATE TABLE [Parts] ([IDPart] TEXT(255) PRIMARY KEY, [Rows] LONG DEFAULT 0,"
                                      " [Gap] DOUBLE DEFAULT 0);"
                                      "INSERT INTO [Parts] VALUES ('Plate 96', 8, 0.009);"
                                      "INSERT INTO [Parts] VALUES ('MethodI', 2, 0.004);"
                                      "INSERT INTO [Parts] VALUES ('Slide', 1, 0)");
    ASSERT_TRUE(source.Open(path.c_str(), FALSE));
  }
  void TearDown() override { yrel::platform::ClearUiScript(); }
  CDarvoApp app;
  std::string path;
  CDaoDatabaseAccess source;
};

TEST_F(FcsDatabaseCommandTargetTest, OpeningBindsTheFirstRowAndATableTheDatabaseLacksIsReported) {
  CPart part;
  ASSERT_TRUE(part.Open(source));
  EXPECT_TRUE(part.IsBound());
  EXPECT_GT(part.refreshes, 0);
  const CSafeString first = part.Name();
  ASSERT_TRUE(part.MoveTo(0));
  EXPECT_STREQ(part.Name(), first) << "the first row is current";
  EXPECT_EQ(part.GetRecordCount(), 3);

  class CMissing : public CFcsDatabaseCommandTarget {
   public:
    CMissing() : CFcsDatabaseCommandTarget("FcsSampleCarriers", "IDSampleCarrier") {}
  } missing;
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(missing.Open(source));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "\"FcsSampleCarriers\"\nUnable to open Recordset!");
  EXPECT_FALSE(missing.IsBound());
  EXPECT_TRUE(source.IsDatabaseOpen()) << "the shared database stays with its owner";
}

TEST_F(FcsDatabaseCommandTargetTest, MovingAndSelectingChangeTheRowAndRefresh) {
  CPart part;
  ASSERT_TRUE(part.Open(source));
  ASSERT_TRUE(part.MoveTo(2));
  EXPECT_STREQ(part.name, "Slide");
  const int refreshes = part.refreshes;
  EXPECT_FALSE(part.MoveTo(3)) << "one beyond the last row";
  EXPECT_EQ(part.refreshes, refreshes);
  EXPECT_STREQ(part.Name(), "Slide") << "the row stays";
  struct Case {
    const char* name;
    bool found;
    const char* row;
  };
  for (const Case& c : {Case{"plate 96", true, "Plate 96"}, Case{"Method|", true, "MethodI"},
                        Case{"SLIDE", true, "Slide"}, Case{"Coverslip", false, nullptr}}) {
    EXPECT_EQ(part.SelectByName(c.name) != FALSE, c.found) << c.name;
    if (c.row) EXPECT_STREQ(part.name, c.row) << c.name;
  }
}

TEST_F(FcsDatabaseCommandTargetTest, AddedRowsAreNewEntryThenNewEntryWithTheDateAndTime) {
  CPart part;
  ASSERT_TRUE(part.Open(source));
  ASSERT_TRUE(part.AddNew());
  EXPECT_STREQ(part.name, "New Entry");
  EXPECT_EQ(part.Rows(), 0) << "the new row's default";
  ASSERT_TRUE(part.AddNew());
  EXPECT_TRUE(std::regex_match(std::string(part.name),
                               std::regex(R"(New Entry \d\d/\d\d/\d{4} , \d\d:\d\d:\d\d (AM|PM))")))
      << part.name;
  EXPECT_EQ(part.GetRecordCount(), 5);
}

TEST_F(FcsDatabaseCommandTargetTest, DeletingTheOnlyRowLeavesNoCurrentRow) {
  source.Database()->Execute("DELETE FROM [Parts] WHERE [IDPart] <> 'Slide'");
  CPart part;
  ASSERT_TRUE(part.Open(source));
  ASSERT_EQ(part.GetRecordCount(), 1);
  EXPECT_TRUE(part.Delete());
  EXPECT_EQ(part.GetRecordCount(), 0);
  EXPECT_STREQ(part.name, "");
}

TEST_F(FcsDatabaseCommandTargetTest, BoundAccessorsReadBeforeEveryGetAndWriteThroughOnEverySet) {
  CPart part, other;
  ASSERT_TRUE(part.Open(source));
  ASSERT_TRUE(other.Open(source));
  ASSERT_TRUE(part.SelectByName("Plate 96"));
  ASSERT_TRUE(other.SelectByName("plate 96"));
  ASSERT_TRUE(part.SetRows(12));
  ASSERT_TRUE(part.SetGap(0.0125));
  EXPECT_EQ(other.Rows(), 12) << "written through at once";
  EXPECT_DOUBLE_EQ(other.Gap(), 0.0125);
  // A change made behind the object's back is what the next get sees.
  source.Database()->Execute("UPDATE [Parts] SET [Rows] = 7 WHERE [IDPart] = 'Plate 96'");
  EXPECT_EQ(part.Rows(), 7);
}

TEST_F(FcsDatabaseCommandTargetTest, AnUnboundObjectKeepsItsValuesAndEveryRowOperationSaysNo) {
  CPart part;
  part.rows = 4;
  EXPECT_EQ(part.Rows(), 4);
  EXPECT_TRUE(part.SetRows(9));
  EXPECT_EQ(part.Rows(), 9);
  EXPECT_DOUBLE_EQ(part.Gap(), 0.5);
  EXPECT_FALSE(part.MoveTo(0));
  EXPECT_FALSE(part.SelectByName("Slide"));
  EXPECT_FALSE(part.AddNew());
  EXPECT_FALSE(part.Delete());
  EXPECT_EQ(part.GetRecordCount(), 0);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// A part that counts how often its holder lets it go.
class CCountedPart : public CPart {
 public:
  explicit CCountedPart(int& closes) : m_closes(closes) {}
  void CloseAndRelease() override {
    ++m_closes;
    CPart::CloseAndRelease();
  }

 private:
  int& m_closes;
};

// The holder of a part lets it go through the part's own CloseAndRelease,
// whatever class the holder knows it by.
TEST_F(FcsDatabaseCommandTargetTest, AHolderLetsAPartGoThroughThePartsOwnRelease) {
  int closes = 0;
  {
    FcsPartPtr<CFcsDatabaseCommandTarget> holder(new CCountedPart(closes));
    ASSERT_TRUE(holder->Open(source));
  }
  EXPECT_EQ(closes, 1);
}

// The three method parts are made by their runtime class names: unbound,
// on their own table and key column, each keeping the server loaded.
TEST_F(FcsDatabaseCommandTargetTest, EachMethodPartIsMadeByItsRuntimeClassName) {
  const struct Case {
    const char* name;
    const char* table;
    const char* key;
  } cases[] = {
      {"CFcsBeamPath", "FcsBeamPath", "IDBeamPath"},
      {"CFcsSampleCarrier", "FcsSampleCarriers", "IDSampleCarrier"},
      {"CFcsMeasureParameters", "FcsMethods", "IDMethodName"},
  };
  const long locks = AfxOleGetLockCount();
  for (const Case& c : cases) {
    CObject* made = CRuntimeClass::CreateObject(c.name);
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, c.name);
    CFcsDatabaseCommandTarget* part = DYNAMIC_DOWNCAST(CFcsDatabaseCommandTarget, made);
    ASSERT_NE(part, nullptr) << c.name;
    EXPECT_STREQ(part->GetTableName(), c.table);
    EXPECT_STREQ(part->GetKeyColumn(), c.key);
    EXPECT_FALSE(part->IsBound()) << c.name;
    EXPECT_EQ(part->GetRecordCount(), 0) << c.name;
    EXPECT_EQ(AfxOleGetLockCount(), locks + 1) << c.name;
    part->CloseAndRelease();
    EXPECT_EQ(AfxOleGetLockCount(), locks) << c.name;
  }
}

TEST(FcsNormalizeName, BarsAndSuperscriptsBecomeLettersAndDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"Cy5|A", "Cy5IA"}, {"m\xC2\xB2", "m2"}, {"m\xC2\xB3|", "m3I"}, {"plain", "plain"}, {"", ""}};
  for (const auto& [in, out] : cases) {
    CSafeString text;
    text.Assign(in);
    ASSERT_TRUE(CFcsDatabaseCommandTarget::NormalizeName(text));
    EXPECT_STREQ(text, out) << in;
  }
}

}  // namespace
