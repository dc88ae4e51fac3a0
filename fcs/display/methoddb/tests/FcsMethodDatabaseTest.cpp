// The method database: the expander of its packed form, the file written
// out where it is missing, and methods stored into it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/formats/LzwCodec.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/methoddb/InstalledMethodDatabase.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsControllerStandIn.h"
#include "platform/afx/OleLock.h"
#include "platform/base/PathLayer.h"
#include "platform/dao/Dao.h"
#include "platform/dao/OleVariant.h"
#include "platform/dao/testing/DaoFixture.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/FileHelpers.h"
#include "platform/base/FileApi.h"
#include "platform/base/SystemTime.h"
#include "platform/com/OleDate.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

// Codes packed most significant bit first, 9 bits wide.
std::vector<uint8_t> Pack9(const std::vector<unsigned>& codes) {
  // Collects the codes in one accumulator and takes bytes off its top. For 256, 65 the bits are
  // 100000000 001000001: the first code gives 80 and leaves one bit, the second gives 10 and
  // leaves two, and the padding makes the last byte 40 (hexadecimal).
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int held = 0;
  for (unsigned code : codes) {
    // At most 7 bits are left over from the code before, so at most 16 bits are pending. Older
    // bits that were already written move up and fall out of the unsigned 32 bits without harm.
    bits = (bits << 9) | code;
    held += 9;
    while (held >= 8) {
      // The cast keeps the 8 bits wanted and drops the ones above them, which went out earlier.
      bytes.push_back(static_cast<uint8_t>(bits >> (held - 8)));
      held -= 8;
    }
  }
  // The rest is moved to the top of a last byte and filled with zero bits, at most 7 of them,
  // which is too few for a reader to take as another 9-bit code.
  if (held > 0) bytes.push_back(static_cast<uint8_t>(bits << (8 - held)));
  return bytes;
}

// The method database is made by its runtime class name, closed, and keeps
// the server loaded while it lives.
TEST(FcsMethodDatabaseClass, IsMadeByItsRuntimeClassNameAndKeepsTheServerLoaded) {
  // The tests compare against the count found here, not against 0, since other objects of the
  // process may hold locks of their own.
  const long locks = AfxOleGetLockCount();
  CObject* made = CRuntimeClass::CreateObject("CFcsMethodDatabase");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CFcsMethodDatabase");
  // The class is made by name as a plain CObject; the checked cast proves that the name led to
  // this class before its members are used.
  CFcsMethodDatabase* database = DYNAMIC_DOWNCAST(CFcsMethodDatabase, made);
  ASSERT_NE(database, nullptr);
  EXPECT_FALSE(database->IsOpen());
  EXPECT_EQ(AfxOleGetLockCount(), locks + 1);
  delete database;
  EXPECT_EQ(AfxOleGetLockCount(), locks);
}

// Code 256 clears the table, 257 ends the stream and 258 is the first free code. In the first case
// reading 66 after 65 defines 258 as "AB", so the output is A, B, AB. In the second, 258 arrives
// before it is defined and stands for the previous string plus its own first byte: A, then AA. In
// the fourth, 260 comes while 258 is the next free code, which no valid stream can hold.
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
    // Sixteen bytes are more than any of these cases writes, so a failure here comes from the
    // codes and not from a full output.
    std::vector<uint8_t> out(16);
    size_t produced = 0;
    EXPECT_EQ(ExpandLzw(stream.data(), stream.size(), out.data(), out.size(), &produced), c.ok ? TRUE : FALSE);
    // What a failed expansion leaves in the buffer and in the count is not laid down, so they are
    // compared only after a success.
    if (c.ok) {
      EXPECT_EQ(std::string(out.begin(), out.begin() + produced), c.out);
    }
  }
  // The stream gives "ABAB", four bytes for a buffer of three. The count is left out of the call,
  // which shows that it may be omitted.
  const std::vector<uint8_t> long_stream = Pack9({256, 65, 66, 258, 257});
  std::vector<uint8_t> small(3);
  EXPECT_FALSE(ExpandLzw(long_stream.data(), long_stream.size(), small.data(), small.size())) << "a full output";
}

// The room is judged when a code has bytes to write, not before: an output that fits exactly
// succeeds, "A" in 1 byte and "ABAB" in 4. A check made ahead of reading the next code would
// refuse the first case, where only a clear and the end code follow the full buffer.
TEST(MethodDatabaseExpander, OnlyACodeThatWritesFailsOnAFullOutput) {
  struct Case {
    std::vector<unsigned> codes;
    size_t capacity;
    bool ok;
    std::string out;
  } cases[] = {
      {{256, 65, 256, 257}, 1, true, "A"},       // a clear writes nothing
      {{256, 65, 256, 66, 257}, 1, false, ""},   // the byte after it has no room
      {{256, 65, 66, 258, 257}, 4, true, "ABAB"},
      {{256, 65, 66, 258, 257}, 3, false, ""},   // "AB" does not fit after "AB"
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> stream = Pack9(c.codes);
    std::vector<uint8_t> out(c.capacity);
    size_t produced = 0;
    EXPECT_EQ(ExpandLzw(stream.data(), stream.size(), out.data(), out.size(), &produced), c.ok ? TRUE : FALSE)
        << c.codes.size() << " codes into " << c.capacity;
    if (c.ok) {
      EXPECT_EQ(std::string(out.begin(), out.begin() + produced), c.out);
    }
  }
}

TEST(MethodDatabaseExpander, StreamsOfTheDataServersEncoderComeBackWhole) {
  CLzwEncoderTables tables;
  // The encoder works in tables the caller prepares, and they are used again for all the inputs
  // below, so a stream must not depend on what the one before left in them.
  ASSERT_TRUE(tables.Prepare());
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {{"empty", {}}, {"one byte", {7}}, {"a run", std::vector<uint8_t>(100000, 0)}, {"noise", {}}};
  // A fixed start value makes the noise the same in each run, so a failure can be repeated. The
  // top byte of the state is taken because the low bits of such a generator repeat after short
  // periods.
  uint32_t state = 12345;
  for (int i = 0; i < 300000; ++i) {
    state = state * 1103515245u + 12345u;
    cases[3].data.push_back(static_cast<uint8_t>(state >> 24));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Noise can come out longer than it went in, since a code is wider than the byte it may stand
    // for. The 64 extra bytes give the empty input room for its control codes.
    std::vector<uint8_t> codes(c.data.size() * 2 + 64);
    const size_t length = LzwEncode(tables, c.data.data(), c.data.size(), codes.data(), codes.size());
    // Even the empty input has to give a stream with something in it; a length of 0 would leave
    // nothing for the expander to prove.
    ASSERT_GT(length, 0u);
    // One byte more than the data keeps the buffer from being empty for the empty input, and
    // leaves room for a surplus byte to show up in the count compared below.
    std::vector<uint8_t> out(c.data.size() + 1);
    size_t produced = 0;
    ASSERT_TRUE(ExpandLzw(codes.data(), length, out.data(), out.size(), &produced));
    ASSERT_EQ(produced, c.data.size());
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), out.begin()));
  }
}

// Base of the tests that touch database files. Message boxes are answered by a script and
// recorded, so a test can state which reports were shown, or that none was.
class MethodDatabaseFile : public ::testing::Test {
 protected:
  // Without a scripted answer a report would have nobody to dismiss it. TakeUiCalls hands over the
  // calls recorded since the last time and starts afresh.
  void SetUp() override { yrel::platform::AnswerEveryCall(IDOK); }
  void TearDown() override {
    // The script and the recorded calls outlive the fixture, so both are emptied here; the next
    // test would otherwise count this one's reports.
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  // The code under test uses Windows paths while the tests look at the disk through stat and
  // fopen, which need the path the platform layer maps them to.
  static std::string Posix(const std::string& windows) {
    std::string posix;
    EXPECT_TRUE(yrel::platform::ToPosixPath(windows.c_str(), posix));
    return posix;
  }
  // As a member, the application object exists before SetUp runs and goes only after TearDown, so
  // the code under test finds one throughout.
  CDarvoApp app;
};

// The rows are counted by walking over them, because a DAO snapshot's own record count covers only
// the records visited so far. The values replace the question marks of the statement in their
// order.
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
  // The folders of the path do not exist yet either, so a success also shows that they are made on
  // the way.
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
  // Covers both calls: neither writing the file out nor finding it there shows a message.
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// The installation's database: the demonstration rows as the server
// carries them, and beside them a beam path whose second splitter is a
// dichroic (both channels adjustable), not adjusted yet, and an 8-chamber
// carrier, not oriented yet. An installed file is kept.
TEST_F(MethodDatabaseFile, TheInstalledDatabaseHoldsTheDemonstrationsAndTheInstrumentsOwnItems) {
  const std::string path = "C:\\MethodsInstalled\\METHODS\\Methods.mdb";
  ASSERT_TRUE(WriteInstalledMethodDatabase(path.c_str()));
  CDaoDatabase database;
  database.Open(path.c_str());
  // The category leaves out the installation's own method, which AddMethod stores under
  // 'Installation', so the three demonstrations are counted alone.
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsMethods] WHERE [MethodCategory] = 'Demonstrations'"), 3);
  // Five beam paths come with the carried database and AddBeamPath adds one; of the carriers
  // counted next, three are carried and one is added.
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsBeamPath]"), 6);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsSampleCarriers]"), 4);
  const COleVariant beamPath(kInstalledBeamPath);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsBeamPath] WHERE [IDBeamPath] = ? AND [PinholeAdjustment] = 0",
                      {beamPath}),
            1);
  // The added path's second splitter row holds NFT 545. The values excluded here pass or reflect
  // the light as a whole, so that only a dichroic is counted.
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsBeamSplitters] WHERE [IDBeamPath] = ? AND [BeamSplitterFilterSet] = "
                                "'FCS_DBS' AND [BeamSplitterFilter] NOT IN ('Mirror', 'None', 'Plate')",
                      {beamPath}),
            1);
  // A blank stands for "no filter" in the tables, as an empty text is stored as one blank. Both
  // detectors have a real one, LP 560 and BP 505-550.
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = ? AND [DetectorFilterName] <> ' '",
                      {beamPath}),
            2);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsAttenuators] WHERE [IDBeamPath] = ?", {beamPath}), 1);
  // Its method: both auto-correlations and the cross-correlation.
  const COleVariant method(kInstalledMethod);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ? AND [IDBeamPath] = ?",
                      {method, beamPath}),
            1);
  // The three rows have the channel pairs 1 and 0, 2 and 0, and 1 and 2: a 0 as second channel is
  // an auto-correlation, the last pair the cross-correlation. The first channel is above 0 in all
  // of them.
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ? AND [CorrelationChannelA] > 0",
                      {method}),
            3);
  // Each fits one component with the focus shape and the triplet time (a
  // dye's) held, N, the diffusion time and the triplet fraction free.
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ? AND [FitNumberComponents] = 1 "
                                "AND [FitStructureParam] = 5 AND [FitStructureParamType] = 0 AND "
                                "[FitNumberParticlesType] = 1 AND [FitDiffusionTime1Type] = 1 AND "
                                "[FitTripletFractionType] = 1 AND [FitTripletLifetime] > 1.99e-6 AND "
                                "[FitTripletLifetime] < 2.01e-6 AND [FitTripletLifetimeType] = 0",
                      {method}),
            3);
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsLasers] WHERE [IDMethodName] = ?", {method}), 1);
  // A reference position of -1 marks a carrier that was not oriented yet, the value AddCarrier
  // writes for both axes.
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsSampleCarriers] WHERE [IDSampleCarrier] = ? AND [Rows] = 2 AND "
                                "[Columns] = 4 AND [ReferencePositionX] = -1",
                      {COleVariant(kInstalledCarrier)}),
            1);
  // The connection is closed before the file is opened through the server's own access object.
  database.Close();
  // The carrier's chambers are read as the server reads them: none chosen.
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [FcsSampleCarriers] WHERE [IDSampleCarrier] = ?",
                                   {COleVariant(kInstalledCarrier)}));
  std::vector<BYTE> distribution;
  ASSERT_TRUE(access.GetFieldBinary(distribution, "SampleDistribution"));
  // AddCarrier stores 2 x 4 = 8 zero bytes, one a chamber.
  EXPECT_EQ(distribution, std::vector<BYTE>(8, 0));
  access.CloseRecordset();
  // The methods were modified at the installation: today, not day 0.
  SYSTEMTIME today{};
  // Local time, as StampMethods takes it; both sides go through the same conversion to a date
  // number.
  GetLocalTime(&today);
  double now = 0;
  SystemTimeToVariantTime(&today, &now);
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [FcsMethods];"));
  int methods = 0;
  for (BOOL more = access.MoveFirst(TRUE); more; more = access.MoveNext(TRUE), ++methods) {
    double modified = 0;
    ASSERT_TRUE(access.GetFieldDate(modified, "MethodDateTime", 0));
    // A date number counts days, so 1.0 allows a day of difference and a run over midnight still
    // passes. A method left unstamped would hold 0 and miss by tens of thousands.
    EXPECT_NEAR(modified, now, 1.0);
  }
  // Three demonstrations and the installed method. The count also keeps the loop from passing
  // without having looked at a single row.
  EXPECT_EQ(methods, 4);
  access.Close();
  // Installing again keeps what the user changed.
  CDaoDatabase changed;
  changed.Open(path.c_str());
  // Leaves three of the four carriers. If the second installation wrote the file anew, the count
  // below would be back at four.
  changed.Execute("DELETE FROM [FcsSampleCarriers] WHERE [IDSampleCarrier] = '8 NUNC'");
  changed.Close();
  ASSERT_TRUE(WriteInstalledMethodDatabase(path.c_str()));
  database.Open(path.c_str());
  EXPECT_EQ(CountRows(database, "SELECT * FROM [FcsSampleCarriers]"), 3);
  database.Close();
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(MethodDatabaseFile, AFolderThatCannotBeWrittenIsReportedAndKeepsNothing) {
  // A file stands where the database's folder should be.
  ASSERT_EQ(mkdir(Posix("C:\\MethodsLocked").c_str(), 0700), 0);
  // A plain file in the folder's place stops the folder from being made whoever runs the test;
  // missing write permission would not stop a privileged user.
  FILE* blocker = std::fopen(Posix("C:\\MethodsLocked\\METHODS").c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  const std::string path = "C:\\MethodsLocked\\METHODS\\Methods.mdb";
  EXPECT_FALSE(CFcsMethodDatabase::EnsureDatabaseFile(path.c_str()));
  const auto calls = yrel::platform::TakeUiCalls();
  // One failure gives one report, and it names the folder, since that is the step that failed.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Can not create directory"), std::string::npos) << calls[0].text;
  struct stat info {};
  EXPECT_EQ(stat(Posix(path).c_str(), &info), -1);
  // The database is written under this second name first, so it too has to be absent after the
  // failure.
  EXPECT_EQ(stat(Posix(path + ".new").c_str(), &info), -1) << "no half-written file beside it";
  ASSERT_EQ(stat(Posix("C:\\MethodsLocked\\METHODS").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0) << "what stood there stays as it was";
}

// ---- the opening and its upgrade ----

bool HasColumn(CDaoDatabaseAccess& access, const char* table, const char* column) {
  // A lookup that cannot be made fails the running test through the expectation below, so an
  // answer of false is not mistaken for an error.
  BOOL exists = FALSE;
  EXPECT_TRUE(access.FieldExists(table, column, exists, TRUE)) << table << "." << column;
  return exists != FALSE;
}

// The tests from here on let the database object find its own file in the program's folder. That
// path is the same for all of them, so the setup removes what an earlier test left there.
class MethodDatabaseOpening : public MethodDatabaseFile {
 protected:
  void SetUp() override {
    // The base comes first because the expectations and calls after it may already show messages,
    // which need their scripted answer.
    MethodDatabaseFile::SetUp();
    ASSERT_TRUE(CFcsMethodDatabase::GetMethodDatabasePath(path));
    DeleteFileA(path);
  }
  // A file of an older release: the methods table with the columns the
  // caller names, and the attenuator powers without the high bleach power.
  void WriteOlderFile(const std::string& extraMethodColumns) {
    // Makes the folders in front of the file name. The extra columns are put straight after
    // MeasureTime, so the text has to start with a comma or be empty. The doubled apostrophe in
    // the statements is SQL's way of writing one, so the stored name is Rh6G's test.
    CreateDirectoryPath(path, FALSE);
    yrel::dao::testing::BuildDatabase(
        static_cast<const char*>(path),
        "CREATE TABLE [FcsMethods] ([IDMethodName] TEXT(255) PRIMARY KEY, [MeasureTime] DOUBLE" + extraMethodColumns +
            ");"
            "CREATE TABLE [FcsAttenuatorPowers] ([IDAttenuatorPower] COUNTER PRIMARY KEY, [IDMethodName] TEXT(255),"
            " [AttenuatorRelativePower] DOUBLE);"
            "INSERT INTO [FcsMethods] ([IDMethodName], [MeasureTime]) VALUES ('Rh6G''s test', 3);"
            "INSERT INTO [FcsAttenuatorPowers] ([IDMethodName], [AttenuatorRelativePower]) VALUES ('Rh6G''s test', 0.5)");
  }
  CSafeString path;
};

TEST_F(MethodDatabaseOpening, AnEmptyProgramFolderGetsTheTemplateUpgradedToTheCurrentColumns) {
  CFcsMethodDatabase methods;
  ASSERT_TRUE(methods.OpenMethodDatabase());
  CDaoDatabaseAccess& access = methods.Access();
  // The carried database has the older columns; these six come from the upgrade, and the two named
  // below are the ones it drops in exchange.
  for (const char* column : {"AutoCut", "AutoCutThresholdHighIntensity", "AutoCutThresholdLowIntensity",
                             "EnableAdditionalLaserShutter", "AOTFFactor", "HigherLaserPowerBleachMode"})
    EXPECT_TRUE(HasColumn(access, "FcsMethods", column)) << column;
  for (const char* gone : {"AutoCutPulseDensityDeviationLevel", "AutoCutIntegrationTime"})
    EXPECT_FALSE(HasColumn(access, "FcsMethods", gone)) << gone;
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [FcsMethods]"));
  int methodsSeen = 0;
  for (bool more = access.MoveFirst(FALSE); more; more = access.MoveNext(TRUE)) {
    ++methodsSeen;
    // The flags start as TRUE and the numbers as 0, the opposite of what the rows should give, so
    // a read that stored nothing would be noticed.
    BOOL autoCut = TRUE, shutter = TRUE, bleach = TRUE;
    double high = 0, low = 0;
    long factor = 0;
    EXPECT_TRUE(access.GetFieldBool(autoCut, "AutoCut", TRUE));
    EXPECT_TRUE(access.GetFieldBool(shutter, "EnableAdditionalLaserShutter", TRUE));
    EXPECT_TRUE(access.GetFieldBool(bleach, "HigherLaserPowerBleachMode", TRUE));
    EXPECT_TRUE(access.GetFieldDouble(high, "AutoCutThresholdHighIntensity", 0, 0, 1000));
    EXPECT_TRUE(access.GetFieldDouble(low, "AutoCutThresholdLowIntensity", 0, 0, 1000));
    EXPECT_TRUE(access.GetFieldLong(factor, "AOTFFactor", 0, 0, 100));
    EXPECT_FALSE(autoCut);
    EXPECT_FALSE(shutter);
    EXPECT_FALSE(bleach);
    // Existing rows get the new columns' starting values during the upgrade: 70 for both
    // thresholds and 1 for the factor. Columns left without a value would not read like this.
    EXPECT_DOUBLE_EQ(high, 70.0);
    EXPECT_DOUBLE_EQ(low, 70.0);
    EXPECT_EQ(factor, 1);
  }
  // Guards the loop, whose expectations would all hold if it never ran.
  EXPECT_EQ(methodsSeen, 3);
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [FcsAttenuatorPowers]"));
  for (bool more = access.MoveFirst(FALSE); more; more = access.MoveNext(TRUE)) {
    double power = 0;
    EXPECT_TRUE(access.GetFieldDouble(power, "AttenuatorRelativeHighBleachPower", 0, 0, 1));
    // The column added to the attenuator powers starts at 0.001 in existing rows.
    EXPECT_DOUBLE_EQ(power, 0.001);
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(MethodDatabaseOpening, ReopeningAnUpgradedFileChangesNothing) {
  {
    // The braces end the first object, and with it its hold on the file, before the second one
    // opens it.
    CFcsMethodDatabase first;
    ASSERT_TRUE(first.OpenMethodDatabase());
    ASSERT_TRUE(first.Access().OpenRecordset("SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ?",
                                             {COleVariant("Autocorr Cy5")}));
    // 55 differs from the 70 that the upgrade fills in, so an upgrade that ran a second time over
    // the column would show as 70 below.
    ASSERT_TRUE(first.Access().SetFieldDouble(55.0, "AutoCutThresholdHighIntensity", TRUE));
  }
  CFcsMethodDatabase again;
  ASSERT_TRUE(again.OpenMethodDatabase());
  ASSERT_TRUE(again.Access().OpenRecordset("SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ?",
                                           {COleVariant("Autocorr Cy5")}));
  double high = 0;
  EXPECT_TRUE(again.Access().GetFieldDouble(high, "AutoCutThresholdHighIntensity", 0, 0, 1000));
  EXPECT_DOUBLE_EQ(high, 55.0) << "the second opening added nothing over it";
}

// New columns are added in groups, and a group counts as present by some of its columns, not by
// all of them. With the thresholds there, AutoCut is not added although it is missing; with the
// shutter there, the same goes for the AOTF factor. In both cases the other group is added in
// full.
TEST_F(MethodDatabaseOpening, PartlyUpgradedFilesGetOnlyTheGroupsTheyLack) {
  struct Case {
    std::string columns;
    bool autoCut, aotf;
  };
  const std::vector<Case> cases = {
      // Thresholds there, no AutoCut: it gets none.
      {", [AutoCutThresholdHighIntensity] DOUBLE, [AutoCutThresholdLowIntensity] DOUBLE", false, true},
      // The shutter there, no AOTF factor: it keeps lacking it.
      {", [EnableAdditionalLaserShutter] YESNO", true, false},
  };
  for (const Case& c : cases) {
    // The cases share one path. The database object of the round before went out of scope at the
    // end of that round, so the file is no longer held.
    DeleteFileA(path);
    WriteOlderFile(c.columns);
    CFcsMethodDatabase methods;
    ASSERT_TRUE(methods.OpenMethodDatabase()) << c.columns;
    CDaoDatabaseAccess& access = methods.Access();
    EXPECT_EQ(HasColumn(access, "FcsMethods", "AutoCut"), c.autoCut) << c.columns;
    EXPECT_EQ(HasColumn(access, "FcsMethods", "AOTFFactor"), c.aotf) << c.columns;
    // These two columns are tested each for itself, so both files get them whatever else they
    // hold.
    EXPECT_TRUE(HasColumn(access, "FcsMethods", "HigherLaserPowerBleachMode"));
    EXPECT_TRUE(HasColumn(access, "FcsAttenuatorPowers", "AttenuatorRelativeHighBleachPower"));
    // The apostrophe of the stored name is data, never SQL.
    CSafeString name;
    // The search ignores case and writes the name back as the table spells it, so the same
    // variable afterwards reads Rh6G's test.
    name.Assign("RH6G'S TEST");
    ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [FcsMethods]"));
    EXPECT_TRUE(access.FindRecord("IDMethodName", name, FALSE));
    EXPECT_STREQ(name, "Rh6G's test");
  }
}

TEST_F(MethodDatabaseOpening, AFailedUpgradeClosesAfterItsReportAndTheNextCallTriesAgain) {
  // A file without the attenuator powers cannot be upgraded.
  CreateDirectoryPath(path, FALSE);
  // The upgrade needs both tables. This file opens as a database all the same, so the failure
  // comes from the upgrade and not from the opening.
  yrel::dao::testing::BuildDatabase(static_cast<const char*>(path),
                                    "CREATE TABLE [FcsMethods] ([IDMethodName] TEXT(255) PRIMARY KEY)");
  CFcsMethodDatabase methods;
  // Drops whatever was shown while the file was being prepared, so that the one call counted below
  // belongs to the opening.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(methods.OpenMethodDatabase());
  // A database left open after a half-done upgrade would be taken for ready by the next call,
  // which then would not try again.
  EXPECT_FALSE(methods.IsOpen());
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Database access error ");
  // Mended in place, the next call opens and upgrades it.
  {
    CDaoDatabase database;
    database.Open(path);
    // A second connection can change the file because the failed opening gave it up. An empty
    // table is enough: the upgrade adds its column whether or not there are rows.
    database.Execute("CREATE TABLE [FcsAttenuatorPowers] ([IDAttenuatorPower] COUNTER PRIMARY KEY)");
    database.Close();
  }
  // The same object is used again, which shows that the failure left nothing behind in it.
  EXPECT_TRUE(methods.OpenMethodDatabase());
  EXPECT_TRUE(HasColumn(methods.Access(), "FcsAttenuatorPowers", "AttenuatorRelativeHighBleachPower"));
}

TEST_F(MethodDatabaseOpening, AFileThatIsNoDatabaseIsReportedAndLeftAsItIs) {
  CreateDirectoryPath(path, FALSE);
  {
    FILE* file = std::fopen(Posix(static_cast<const char*>(path)).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Fourteen bytes, as fputs writes no closing zero; the size is compared with this at the end.
    std::fputs("not a database", file);
    std::fclose(file);
  }
  CFcsMethodDatabase methods;
  // Calls from the preparation are thrown away, so the single report below is the opening's.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(methods.OpenMethodDatabase());
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Unable to open database."), std::string::npos) << calls[0].text;
  struct stat info {};
  ASSERT_EQ(stat(Posix(static_cast<const char*>(path)).c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 14) << "never replaced";
}

}  // namespace

#include "fcs/display/objects/FcsBeamPath.h"

namespace {

// ---- beam paths bound to the method database ----

class BeamPathRows : public MethodDatabaseOpening {
 protected:
  // Works on the carried database, freshly written and upgraded for each test, with a beam path
  // object bound to its table.
  void SetUp() override {
    MethodDatabaseOpening::SetUp();
    ASSERT_TRUE(methods.OpenMethodDatabase());
    // Marks the path as the method database's own, which is what makes it writable; a path with
    // neither this mark nor a connected owner refuses to write.
    path.SetHandedOutByMethodDatabase(TRUE);
    ASSERT_TRUE(path.Open(methods.Access()));
    yrel::platform::TakeUiCalls();
  }
  // Asks the tables directly, so that the result shows what was stored and not what the beam path
  // object remembers.
  long Rows(const char* sql, const std::vector<COleVariant>& values = {}) {
    return CountRows(*methods.Database(), sql, values);
  }
  std::string Text(CFcsBeamPath& beamPath, FcsBeamPathList list, LONG index, const char* column) {
    const COleVariant value = beamPath.GetListValue(list, index, column);
    return value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : "<none>";
  }
  CFcsMethodDatabase methods;
  // Hides the base's file path of the same name. Declared after the database, so it is destroyed
  // first, while the access object it is bound to still exists.
  CFcsBeamPath path;
};

TEST_F(BeamPathRows, ABeamPathLoadsItsFourListsFromTheDetailTables) {
  // The spelling differs from the stored one in case only; the name read back is the table's.
  ASSERT_TRUE(path.SelectByName("488/fitc"));
  EXPECT_STREQ(path.GetName(), "488/FITC");
  ASSERT_EQ(path.GetListCount(kFcsDetectors), 2);
  EXPECT_EQ(path.GetListCount(kFcsAttenuators), 1);
  EXPECT_EQ(path.GetListCount(kFcsBeamSplitters), 2);
  EXPECT_EQ(path.GetListCount(kFcsCollimators), 1);
  // Both names are collected because the order in which the detector rows come back is not what is
  // tested here.
  std::vector<std::string> names = {Text(path, kFcsDetectors, 0, "DetectorName"),
                                    Text(path, kFcsDetectors, 1, "DetectorName")};
  EXPECT_NE(std::find(names.begin(), names.end(), "FITC"), names.end());
  // Wavelengths are kept in metres, so 488 nm is 488e-9.
  EXPECT_DOUBLE_EQ(path.GetListValue(kFcsAttenuators, 0, "AttenuatorWavelength").dblVal, 488e-9);
  EXPECT_EQ(path.GetListValue(kFcsCollimators, 0, "CollimatorPosition").lVal, 22);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(BeamPathRows, ValuesAndCountsAreWrittenThroughToTheirDetailRows) {
  ASSERT_TRUE(path.SelectByName("488/FITC"));
  ASSERT_TRUE(path.SetListValue(kFcsDetectors, 1, "DetectorPinholeDiameter", COleVariant(55e-6)));
  ASSERT_TRUE(path.SetListValue(kFcsAttenuators, 0, "AttenuatorAcquire", COleVariant(static_cast<long>(0))));
  // A second object reads the rows for itself. If the first had only changed its memory, the old
  // values would come back here.
  CFcsBeamPath other;
  other.SetHandedOutByMethodDatabase(TRUE);
  ASSERT_TRUE(other.Open(methods.Access()));
  ASSERT_TRUE(other.SelectByName("488/FITC"));
  EXPECT_DOUBLE_EQ(other.GetListValue(kFcsDetectors, 1, "DetectorPinholeDiameter").dblVal, 55e-6);
  // The flag was given as a long and comes back as a boolean, the type of its column.
  EXPECT_EQ(other.GetListValue(kFcsAttenuators, 0, "AttenuatorAcquire").boolVal, 0);

  // A count of 0 deletes the detail rows; the raised count further down adds one splitter row to
  // the two that are there.
  ASSERT_TRUE(path.SetListCount(kFcsDetectors, 0));
  EXPECT_EQ(Rows("SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = '488/FITC'"), 0);
  EXPECT_EQ(Text(path, kFcsDetectors, 0, "DetectorName"), "<none>");
  auto calls = yrel::platform::TakeUiCalls();
  // The one message belongs to the read of row 0 after the list was emptied. Lowering the count is
  // no error and shows nothing.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Internal program error\nInvalid index for Scan parameter access!");
  ASSERT_TRUE(path.SetListCount(kFcsBeamSplitters, 3));
  EXPECT_EQ(Rows("SELECT * FROM [FcsBeamSplitters] WHERE [IDBeamPath] = '488/FITC'"), 3);
}

TEST_F(BeamPathRows, ARenamedBeamPathTakesItsPartsAndMethodsAlongAndADeletedOneTakesThemAway) {
  ASSERT_TRUE(path.SelectByName("633/Cy5"));
  ASSERT_TRUE(path.SetName("633|Cy5 \xC2\xB2"));
  EXPECT_STREQ(path.GetName(), "633ICy5 2");
  EXPECT_EQ(Rows("SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = '633ICy5 2'"), 2);
  // Methods refer to a beam path by its name, so a rename has to change their rows too or they
  // would point at nothing.
  EXPECT_EQ(Rows("SELECT * FROM [FcsMethods] WHERE [IDBeamPath] = '633ICy5 2'"), 1) << "Autocorr Cy5 follows";
  // Deleting goes down two levels: the path's parts and the methods on it, and with those methods
  // their correlations.
  ASSERT_TRUE(path.Delete());
  EXPECT_EQ(Rows("SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = '633ICy5 2'"), 0);
  EXPECT_EQ(Rows("SELECT * FROM [FcsMethods] WHERE [IDMethodName] = 'Autocorr Cy5'"), 0);
  EXPECT_EQ(Rows("SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = 'Autocorr Cy5'"), 0);
}

TEST_F(BeamPathRows, ANameWithAnApostropheKeepsItsDetailRows) {
  ASSERT_TRUE(path.AddNew());
  ASSERT_TRUE(path.SetName("Rh6G's path"));
  // The row count is written by the path's name, so an apostrophe pasted into a statement
  // unescaped would end the text early. The check below passes the name as a value for the same
  // reason.
  ASSERT_TRUE(path.SetListCount(kFcsDetectors, 2));
  ASSERT_TRUE(path.SetListValue(kFcsDetectors, 1, "DetectorName", COleVariant("Ch 2")));
  EXPECT_EQ(Rows("SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = ?", {COleVariant("Rh6G's path")}), 2);
  // Throws away what the object holds and reads the row and its lists again, so the next lines see
  // the stored state.
  ASSERT_TRUE(path.Refresh());
  EXPECT_EQ(path.GetListCount(kFcsDetectors), 2);
  EXPECT_EQ(Text(path, kFcsDetectors, 1, "DetectorName"), "Ch 2");
  EXPECT_EQ(Text(path, kFcsDetectors, 0, "DetectorName"), "") << "a new row's text column holds nothing yet";
  // Together with the check before it this shows two different states: a column never written
  // reads as empty, while an empty text that was written reads as one blank.
  ASSERT_TRUE(path.SetListValue(kFcsDetectors, 0, "DetectorName", COleVariant("")));
  ASSERT_TRUE(path.Refresh());
  EXPECT_EQ(Text(path, kFcsDetectors, 0, "DetectorName"), " ") << "an empty text is stored as one blank";
}

TEST_F(BeamPathRows, OnAPathThatDoesNotAllowWritingEveryWriteIsRefusedAndChangesNothing) {
  // Has neither the database's mark nor an owner. It can be opened, moved and read like any other;
  // only its writes are refused.
  CFcsBeamPath owned;  // as measure parameters without a controller hold it
  ASSERT_TRUE(owned.Open(methods.Access()));
  ASSERT_TRUE(owned.SelectByName("514/Rh6G"));
  // Remembered before the attempts, so that the comparison at the end does not depend on the
  // carried database's number.
  const double diameter = owned.GetListValue(kFcsDetectors, 1, "DetectorPinholeDiameter").dblVal;
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(owned.SetListValue(kFcsDetectors, 1, "DetectorPinholeDiameter", COleVariant(1e-6)));
  EXPECT_FALSE(owned.SetListCount(kFcsDetectors, 0));
  EXPECT_FALSE(owned.SetName("Other"));
  const auto calls = yrel::platform::TakeUiCalls();
  // Each refused write gives one message of its own, three for the value, the count and the name.
  ASSERT_EQ(calls.size(), 3u);
  for (const auto& call : calls) EXPECT_NE(call.text.find("writing of \"Beam path\" properties is not allowed"), std::string::npos);
  // The object's memory is checked first, then the table: a refusal must change neither.
  EXPECT_DOUBLE_EQ(owned.GetListValue(kFcsDetectors, 1, "DetectorPinholeDiameter").dblVal, diameter);
  EXPECT_EQ(Rows("SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = '514/Rh6G'"), 2);
}

}  // namespace

#include "fcs/display/objects/FcsSampleCarrier.h"

namespace {

// ---- sample carriers bound to the method database ----

// Measure parameters as a part's owner sees them.
class Owner : public IFcsMethodPartOwner {
 public:
  // Answers from a variable, so a test can disconnect the owner halfway and see the rules change
  // for a carrier already in use.
  BOOL HasController() override { return connected; }
  void UpdateMethodDateTime() override { ++stamps; }
  BOOL connected = TRUE;
  int stamps = 0;
};

// Two carriers are bound to the same table through one access object. Tests write with one and
// read with the other, so a value has to pass through the row to be seen.
class CarrierRows : public MethodDatabaseOpening {
 protected:
  void SetUp() override {
    MethodDatabaseOpening::SetUp();
    ASSERT_TRUE(methods.OpenMethodDatabase());
    for (CFcsSampleCarrier* c : {&carrier, &other}) {
      c->SetHandedOutByMethodDatabase(TRUE);
      ASSERT_TRUE(c->Open(methods.Access()));
    }
    yrel::platform::TakeUiCalls();
  }
  // Declared before the carriers, which are bound to it and therefore have to go first.
  CFcsMethodDatabase methods;
  CFcsSampleCarrier carrier, other;
};

TEST_F(CarrierRows, ATemplateCarrierReadsItsGridGapsAndEmptyChambers) {
  ASSERT_TRUE(carrier.SelectByName("96 WELL mtp"));
  EXPECT_STREQ(carrier.GetName(), "96 well MTP");
  // Reads the grid together with the chambers: rows and columns are asked for only after it, when
  // the object holds 8 x 12.
  ASSERT_TRUE(carrier.ReadDistribution());
  EXPECT_EQ(carrier.GetRows(), 8);
  EXPECT_EQ(carrier.GetColumns(), 12);
  EXPECT_EQ(carrier.CountMarkedChambers(), 0);
  EXPECT_DOUBLE_EQ(carrier.ReadRowGap(), 0.0048);
  EXPECT_DOUBLE_EQ(carrier.ReadReferencePositionX(), -1.0);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// Looks at the bytes as stored, without the carrier class: the column holds one byte more than
// there are chambers, so 9 for the 2 x 4 slide, 97 for the plate and 2 for the coverslip. The
// carrier has to read such a row without taking the extra byte for a chamber.
TEST_F(CarrierRows, TemplateCarriersStoreOneEmptyChamberByteEachPlusTheTrailingOne) {
  struct Case {
    const char* name;
    size_t chambers;
  };
  for (const Case& c : {Case{"8 NUNC", 8}, Case{"96 well MTP", 96}, Case{"single coverslip", 1}}) {
    CDaoRecordset rows(methods.Database());
    rows.Open(dbOpenSnapshot, "SELECT [SampleDistribution] FROM [FcsSampleCarriers] WHERE [IDSampleCarrier] = ?",
              {COleVariant(c.name)});
    ASSERT_FALSE(rows.IsEOF()) << c.name;
    const std::vector<BYTE> stored = yrel::dao::VariantBytes(rows.GetFieldValue("SampleDistribution"));
    rows.Close();
    EXPECT_EQ(stored.size(), c.chambers + 1) << c.name;
    EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](BYTE b) { return b == 0; })) << c.name;
    // Read through a carrier: every chamber known and empty.
    ASSERT_TRUE(carrier.SelectByName(c.name));
    // Forgets the grid of the carrier before, so the numbers below can only come from the row just
    // read.
    carrier.SetGrid(0, 0);
    ASSERT_TRUE(carrier.ReadDistribution()) << c.name;
    EXPECT_EQ(static_cast<size_t>(carrier.GetRows() * carrier.GetColumns()), c.chambers) << c.name;
    EXPECT_EQ(carrier.CountMarkedChambers(), 0) << c.name;
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(CarrierRows, ChamberFlagsAndGridChangesTravelThroughTheRow) {
  ASSERT_TRUE(carrier.SelectByName("8 NUNC"));
  ASSERT_TRUE(other.SelectByName("8 NUNC"));
  ASSERT_TRUE(carrier.ReadDistribution());
  ASSERT_EQ(carrier.GetRows() * carrier.GetColumns(), 8);
  ASSERT_TRUE(carrier.WriteSampleInChamber(5, TRUE));  // row 1, column 1
  // Chamber 5 of a grid four columns wide is 5 / 4 = row 1, with 5 % 4 = column 1 left over. The
  // second carrier sees it only after reading the row again.
  ASSERT_TRUE(other.ReadDistribution());
  EXPECT_TRUE(other.GetSampleInChamber(5));
  EXPECT_EQ(other.CountMarkedChambers(), 1);
  // The 2 x 4 grid has the chambers 0 to 7, so 8 is the first one outside.
  EXPECT_FALSE(carrier.WriteSampleInChamber(8, TRUE)) << "outside the grid";
  // Three rows: twelve chambers, all cleared; two again: cleared again.
  ASSERT_TRUE(carrier.WriteRows(3));
  ASSERT_TRUE(other.ReadDistribution());
  EXPECT_EQ(other.GetRows(), 3);
  EXPECT_EQ(other.CountMarkedChambers(), 0);
  // The last chamber of the 3 x 4 grid, row 2 and column 3, marked so that there is something to
  // clear when the grid changes again.
  ASSERT_TRUE(carrier.WriteSampleInChamber(11, TRUE));
  ASSERT_TRUE(carrier.WriteRows(2));
  ASSERT_TRUE(other.ReadDistribution());
  EXPECT_EQ(other.CountMarkedChambers(), 0);
  // No chambers: one zero byte.
  ASSERT_TRUE(carrier.WriteColumns(0));
  std::vector<BYTE> stored;
  // Reads the raw column. A grid without chambers still stores one byte, so the column is never
  // left empty.
  ASSERT_TRUE(carrier.Access().GetFieldBinary(stored, "SampleDistribution"));
  EXPECT_EQ(stored, std::vector<BYTE>{0});
}

// What an owner's connection forbids is the carrier's shape: its name, grid and gaps. Which
// chambers hold a sample and where the carrier stands belong to the measurement and may still be
// written.
TEST_F(CarrierRows, ACarrierOfConnectedParametersRefusesItsGridAndGapsButTakesChambersAndPositions) {
  CFcsSampleCarrier owned;
  Owner owner;
  owned.SetOwner(&owner);
  ASSERT_TRUE(owned.Open(methods.Access()));
  ASSERT_TRUE(owned.SelectByName("8 NUNC"));
  // Sets the grid in memory only. Without it the carrier would know no chambers, and the write to
  // chamber 5 further down would lie outside.
  owned.SetGrid(2, 4);  // what the parameters hold of it
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(owned.WriteRowGap(0.5));
  EXPECT_FALSE(owned.WriteRows(5));
  EXPECT_FALSE(owned.SetName("Renamed"));
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].text.find("writing of \"Sample carrier\" properties is not allowed"), std::string::npos);
  EXPECT_TRUE(owned.WriteSampleInChamber(5, TRUE));
  EXPECT_TRUE(owned.WriteReferencePositionX(0.001));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  ASSERT_TRUE(other.SelectByName("8 NUNC"));
  // Read through the other carrier, so this is the row's own value and not the refused carrier's
  // memory.
  EXPECT_DOUBLE_EQ(other.ReadRowGap(), 0.011) << "the refused gap never reached the row";
  EXPECT_DOUBLE_EQ(other.ReadReferencePositionX(), 0.001);
  // Unconnected parameters may write them.
  owner.connected = FALSE;
  EXPECT_TRUE(owned.WriteRowGap(0.012));
  // No new selection is needed: reading the gap fetches it from the row again.
  EXPECT_DOUBLE_EQ(other.ReadRowGap(), 0.012);
}

TEST_F(CarrierRows, AColumnTheRowLacksIsReportedByName) {
  // A separate file whose carrier table has only a name and a grid; the carried database has all
  // the columns and could not show this.
  const std::string odd = yrel::dao::testing::NewTestDatabasePath("carriers");
  yrel::dao::testing::BuildDatabase(odd,
                                    "CREATE TABLE [FcsSampleCarriers] ([IDSampleCarrier] TEXT(255) PRIMARY KEY,"
                                    " [Rows] LONG, [Columns] LONG);"
                                    "INSERT INTO [FcsSampleCarriers] VALUES ('Plate', 2, 2)");
  CDaoDatabaseAccess source;
  ASSERT_TRUE(source.Open(odd.c_str(), FALSE));
  CFcsSampleCarrier plate;
  plate.SetHandedOutByMethodDatabase(TRUE);
  // Opening succeeds although columns are missing, since they are looked up only when they are
  // read. No name is selected, as the table has a single row to stand on.
  ASSERT_TRUE(plate.Open(source));
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(plate.ReadDistribution());
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Unable to read from column \"SampleDistribution\" in database!");
}

}  // namespace

#include "fcs/display/objects/OleFcsMethodParts.h"
#include "platform/com/Bstr.h"

namespace {

// ---- the automation faces, by DISPID ----

// Invoke with arguments first to last; a put passes its value last.
HRESULT InvokePart(IDispatch* object, DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  // DISPPARAMS wants the arguments last to first. For a put of 55e-6 at index 1 the caller gives
  // 1, 55e-6 and the call carries 55e-6, 1. The vector is a copy, so the caller's order stays.
  std::reverse(args.begin(), args.end());
  // A property put has to name its new value with this id. The name applies to the first entry,
  // which after the reversal is the value.
  DISPID named = DISPID_PROPERTYPUT;
  const bool put = flags == DISPATCH_PROPERTYPUT;
  DISPPARAMS params{args.data(), put ? &named : nullptr, static_cast<UINT>(args.size()), put ? 1u : 0u};
  // Cleared before the call so that the caller finds an empty variant and not leftover memory when
  // the call fails or returns nothing.
  VariantInit(result);
  return object->Invoke(dispid, IID_NULL, 0, flags, &params, put ? nullptr : result, nullptr, nullptr);
}

VARIANT LongArg(LONG v) {
  VARIANT a;
  VariantInit(&a);
  a.vt = VT_I4, a.lVal = v;
  return a;
}

VARIANT DoubleArg(double v) {
  VARIANT a;
  VariantInit(&a);
  a.vt = VT_R8, a.dblVal = v;
  return a;
}

// The faces pass flags as 16-bit numbers, -1 for true and 0 for false.
VARIANT ShortArg(SHORT v) {
  VARIANT a;
  VariantInit(&a);
  a.vt = VT_I2, a.iVal = v;
  return a;
}

class PartFaces : public CarrierRows {
 protected:
  // The variant returned is the caller's: one that holds a text or an array has to be cleared,
  // while plain numbers need nothing. The dispid is printed on a failure because the call sites
  // use bare numbers.
  VARIANT Get(IDispatch* object, DISPID dispid, std::vector<VARIANT> args = {}) {
    VARIANT result;
    EXPECT_EQ(InvokePart(object, dispid, DISPATCH_PROPERTYGET, std::move(args), &result), S_OK) << dispid;
    return result;
  }
  void Put(IDispatch* object, DISPID dispid, std::vector<VARIANT> args) {
    VARIANT none;
    EXPECT_EQ(InvokePart(object, dispid, DISPATCH_PROPERTYPUT, std::move(args), &none), S_OK) << dispid;
  }
};

TEST_F(PartFaces, TheBeamPathsPropertiesReadAndWriteItsRowsByDispid) {
  CFcsBeamPath path;
  path.SetHandedOutByMethodDatabase(TRUE);
  ASSERT_TRUE(path.Open(methods.Access()));
  ASSERT_TRUE(path.SelectByName("488/FITC"));
  // Comes with a reference for the caller, given back by the Release at the end of the test.
  IDispatch* object = path.GetAutomationObject();
  ASSERT_NE(object, nullptr);
  VARIANT name = Get(object, 1);
  ASSERT_EQ(name.vt, VT_BSTR);
  EXPECT_EQ(yrel::com::BstrToUtf8(name.bstrVal), "488/FITC");
  VariantClear(&name);
  EXPECT_EQ(Get(object, 3).lVal, 2);  // DetectorCount
  Put(object, 6, {LongArg(1), DoubleArg(55e-6)});  // DetectorPinholeDiameter(1)
  EXPECT_DOUBLE_EQ(Get(object, 6, {LongArg(1)}).dblVal, 55e-6);
  // The comparison for equality is sound here because the very same double was written, with no
  // arithmetic in between.
  EXPECT_EQ(CountRows(*methods.Database(),
                      "SELECT * FROM [FcsDetectors] WHERE [IDBeamPath] = '488/FITC' AND [DetectorPinholeDiameter] = ?",
                      {COleVariant(55e-6)}),
            1);
  EXPECT_EQ(Get(object, 15, {LongArg(0)}).iVal, -1);  // AttenuatorAcquire(0)
  Put(object, 15, {LongArg(0), ShortArg(0)});
  EXPECT_EQ(Get(object, 15, {LongArg(0)}).iVal, 0);
  EXPECT_EQ(Get(object, 21, {LongArg(0)}).lVal, 22);  // CollimatorPosition(0)
  yrel::platform::TakeUiCalls();
  // The path has two detectors, so index 9 is outside. The call itself still answers S_OK with an
  // empty text; the error reaches the user as a message and not the client as a failure code.
  VARIANT missing = Get(object, 4, {LongArg(9)});  // DetectorName(9)
  EXPECT_EQ(yrel::com::BstrToUtf8(missing.bstrVal), "");
  VariantClear(&missing);
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u) << "the index outside the list is reported";
  object->Release();
}

TEST_F(PartFaces, TheCarriersGridChambersAndPositionsAnswerByDispid) {
  ASSERT_TRUE(carrier.SelectByName("8 NUNC"));
  IDispatch* object = carrier.GetAutomationObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Get(object, 4).lVal, 2);  // Rows
  EXPECT_EQ(Get(object, 5).lVal, 4);  // Columns
  Put(object, 13, {LongArg(5), ShortArg(-1)});  // SampleInChamber(5): row 1, column 1
  EXPECT_EQ(Get(object, 13, {LongArg(5)}).iVal, -1);
  // The property packs the flags as 32-bit numbers into a byte array, unlike the table's one byte
  // a chamber. Eight chambers make 8 x 4 = 32 bytes, and chamber 5 starts at byte 20, whose low
  // byte comes first and holds the 1.
  VARIANT distribution = Get(object, 12);
  ASSERT_EQ(distribution.vt, VT_ARRAY | VT_UI1);
  std::vector<BYTE> bytes = yrel::dao::VariantBytes(distribution);
  ASSERT_EQ(bytes.size(), 32u) << "one 32-bit flag per chamber";
  EXPECT_EQ(bytes[20], 1);
  VariantClear(&distribution);
  // Two 32-bit values set chambers 0 and 1 only.
  COleVariant two(std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0});
  // The argument list copies only the variant's structure; the array still belongs to two, which
  // has to live until the call is over.
  Put(object, 12, {two});
  EXPECT_EQ(Get(object, 13, {LongArg(0)}).iVal, -1);
  EXPECT_EQ(Get(object, 13, {LongArg(1)}).iVal, 0);
  // Chamber 5 was set earlier and lies beyond the two values given, so a short array changes only
  // the chambers it covers.
  EXPECT_EQ(Get(object, 13, {LongArg(5)}).iVal, -1) << "the others keep their flags";
  // A position beyond the list grows it.
  Put(object, 9, {LongArg(3), DoubleArg(0.002)});
  // Writing index 3 to an empty list makes it four long. The entries in between exist from then on
  // and stand at 0.
  EXPECT_EQ(Get(object, 8).lVal, 4);
  EXPECT_DOUBLE_EQ(Get(object, 9, {LongArg(3)}).dblVal, 0.002);
  EXPECT_DOUBLE_EQ(Get(object, 9, {LongArg(0)}).dblVal, 0.0);
  Put(object, 8, {LongArg(-1)});
  // The count is handed back as it was given, even though no position exists then; reading
  // position 0 answers 0.
  EXPECT_EQ(Get(object, 8).lVal, -1) << "a negative count reads back";
  EXPECT_DOUBLE_EQ(Get(object, 9, {LongArg(0)}).dblVal, 0.0);
  object->Release();
}

// A method part that counts its own end.
template <class Part>
class CountedPart : public Part {
 public:
  // The counter lies outside the part, so it can still be read after the part has been destroyed.
  explicit CountedPart(int* gone) : m_gone(gone) {}
  ~CountedPart() override { ++*m_gone; }

 private:
  int* m_gone;
};

// Runs both kinds of part with and without a client. The holder's pointer does not simply delete:
// it closes the part and gives up its reference, and the part ends when the last reference is
// gone.
TEST_F(PartFaces, APartItsHolderLetsGoLivesWhileAClientHoldsItAndEndsWithItsLastRelease) {
  struct Case {
    bool beamPath;
    const char* name;
    bool clientHolds;
  };
  for (const Case& c : {Case{true, "488/FITC", false}, Case{true, "488/FITC", true}, Case{false, "8 NUNC", false},
                        Case{false, "8 NUNC", true}}) {
    SCOPED_TRACE(std::string(c.name) + (c.clientHolds ? " held by a client" : " held by nobody"));
    int gone = 0;
    FcsPartPtr<CFcsDatabaseCommandTarget> holder;
    IDispatch* object = nullptr;
    if (c.beamPath) {
      auto* part = new CountedPart<CFcsBeamPath>(&gone);
      // The holder takes the new part at once, so a failing assertion further down, which leaves
      // the test early, still gives it up.
      holder.reset(part);
      part->SetHandedOutByMethodDatabase(TRUE);
      ASSERT_TRUE(part->Open(methods.Access()));
      ASSERT_TRUE(part->SelectByName(c.name));
      // The client's reference is taken while the holder still has the part; this is what keeps
      // the part alive after the reset below.
      if (c.clientHolds) object = part->GetAutomationObject();
    } else {
      auto* part = new CountedPart<CFcsSampleCarrier>(&gone);
      holder.reset(part);
      part->SetHandedOutByMethodDatabase(TRUE);
      ASSERT_TRUE(part->Open(methods.Access()));
      ASSERT_TRUE(part->SelectByName(c.name));
      if (c.clientHolds) object = part->GetAutomationObject();
    }
    holder.reset();  // the holder's CloseAndRelease
    // The parts share the database's access object. Closing a part must close only its own rows,
    // or the other lists would lose their database too.
    EXPECT_TRUE(methods.IsOpen()) << "the shared database stays with its owner";
    if (!c.clientHolds) {
      EXPECT_EQ(gone, 1) << "nobody else holds it: it ends at once";
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(gone, 0) << "the client still holds it";
    VARIANT name;
    // The part has been closed and has no row any more, so the name comes from what it keeps in
    // memory.
    ASSERT_EQ(InvokePart(object, 1, DISPATCH_PROPERTYGET, {}, &name), S_OK) << "it still answers";
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(yrel::com::BstrToUtf8(name.bstrVal), c.name) << "what it kept of its row";
    VariantClear(&name);
    object->Release();
    EXPECT_EQ(gone, 1) << "the client's last release ends it";
  }
}

TEST_F(PartFaces, AFaceThatOutlivesItsObjectAnswersUnexpected) {
  IDispatch* object = nullptr;
  {
    // This path is a local object that ends with the block, whoever still holds its face. The face
    // then has to notice that its object is gone.
    CFcsBeamPath path;
    object = path.GetAutomationObject();
    ASSERT_NE(object, nullptr);
  }
  VARIANT result;
  EXPECT_EQ(InvokePart(object, 3, DISPATCH_PROPERTYGET, {}, &result), E_UNEXPECTED);
  // The face itself is still valid and counted; this is the only reference left to it.
  object->Release();
}

}  // namespace

namespace {

TEST_F(CarrierRows, PartsOfUnconnectedParametersFollowTheirOwnersRules) {
  // Shows that the two parts differ when their owner has no controller: the carrier may then be
  // written, the beam path may not.
  CFcsMeasureParameters parameters;  // not connected to a controller
  // The parameters make and own both parts, so they are not released here.
  CFcsBeamPath* path = parameters.EnsureBeamPath();
  CFcsSampleCarrier* owned = parameters.EnsureSampleCarrier();
  ASSERT_TRUE(path && owned);
  ASSERT_TRUE(path->Open(methods.Access()));
  ASSERT_TRUE(owned->Open(methods.Access()));
  ASSERT_TRUE(path->SelectByName("514/Rh6G"));
  ASSERT_TRUE(owned->SelectByName("8 NUNC"));
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(path->SetListValue(kFcsDetectors, 0, "DetectorFilterSet", COleVariant("FCS_EF2")))
      << "a beam path writes only through the method database or connected parameters";
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u);
  EXPECT_TRUE(owned->WriteRowGap(0.02)) << "a carrier of unconnected parameters writes";
  // The gap is read by another carrier to show that the accepted write went into the row.
  ASSERT_TRUE(other.SelectByName("8 NUNC"));
  EXPECT_DOUBLE_EQ(other.ReadRowGap(), 0.02);
}

}  // namespace

namespace {

// ---- parts whose owner hands out a controller ----

// Connected measure parameters as a part sees them: the stand-in is their
// controller.
class ConnectedOwner : public IFcsMethodPartOwner {
 public:
  BOOL HasController() override { return TRUE; }
  BOOL GetFcsController(IDispatch** controller) override {
    *controller = &standIn;
    // The caller receives a reference of its own and releases it after use, so one is added for it
    // here.
    standIn.AddRef();
    return TRUE;
  }
  void UpdateMethodDateTime() override {}
  ~ConnectedOwner() override { standIn.Release(); }
  // Reference counted; the owner's reference keeps it.
  yrel::fcs::testing::FcsControllerStandIn& standIn = *new yrel::fcs::testing::FcsControllerStandIn;
};

// The member of a logged call ("DetectorCount=2" -> "DetectorCount").
std::string Member(const std::string& call) { return call.substr(0, call.find_first_of("[=(")); }

std::vector<std::string> Members(const std::vector<std::string>& calls) {
  std::vector<std::string> members;
  for (const std::string& call : calls) members.push_back(Member(call));
  return members;
}

// Adds two beam paths on the same row: one owned by connected parameters, whose writes also go to
// the controller, and one of the method database, which serves as the source of copies and as a
// second view of the rows.
class ConnectedParts : public MethodDatabaseOpening {
 protected:
  void SetUp() override {
    MethodDatabaseOpening::SetUp();
    ASSERT_TRUE(methods.OpenMethodDatabase());
    path.SetOwner(&owner);
    ASSERT_TRUE(path.Open(methods.Access()));
    // Selecting does not load the lists yet. That happens on the first access to one of them,
    // which the tests leave to themselves in order to watch it.
    ASSERT_TRUE(path.SelectByName("488/FITC"));
    source.SetHandedOutByMethodDatabase(TRUE);
    ASSERT_TRUE(source.Open(methods.Access()));
    ASSERT_TRUE(source.SelectByName("488/FITC"));
    // This access loads the source's lists now, so the tests find them filled.
    ASSERT_EQ(source.GetListCount(kFcsDetectors), 2);
    yrel::platform::TakeUiCalls();
    // Whatever the setup sent is forgotten; the logs the tests compare start here.
    owner.standIn.ClearCalls();
  }
  CFcsMethodDatabase methods;
  // Declared before the beam paths, so it is still there when the path that points to it is
  // destroyed.
  ConnectedOwner owner;
  CFcsBeamPath path, source;
};

TEST_F(ConnectedParts, ABeamPathLoadsWithTheLightOffSendingEachRowsCountThenItsValues) {
  ASSERT_EQ(path.GetListCount(kFcsDetectors), 2) << "the first access loads";
  // One detector row in the order it is sent. The detector's own name is not among them, as the
  // controller has no member for it.
  const std::vector<std::string> detector = {"DetectorCount", "DetectorPinholeName", "DetectorPinholeDiameter",
                                             "DetectorPinholePositionX", "DetectorPinholePositionY",
                                             "DetectorPinholePositionZ", "DetectorFilterSet", "DetectorFilterName"};
  // The whole log is 31 calls: the light off, two detector rows of 8, one attenuator of 4, two
  // splitters of 3, one collimator of 3 and the light on. The controller spells its member
  // AttenuatorAqcuire, the column is AttenuatorAcquire.
  std::vector<std::string> wanted = {"DisableLighting"};
  for (int row = 0; row < 2; ++row) wanted.insert(wanted.end(), detector.begin(), detector.end());
  for (const char* member : {"AttenuatorCount", "AttenuatorWavelength", "AttenuatorRelativePower",
                             "AttenuatorAqcuire", "BeamSplitterCount", "BeamSplitterFilterSet", "BeamSplitterFilter",
                             "BeamSplitterCount", "BeamSplitterFilterSet", "BeamSplitterFilter", "CollimatorCount",
                             "CollimatorName", "CollimatorPosition", "DisableLighting"})
    wanted.push_back(member);
  const std::vector<std::string> calls = owner.standIn.Calls();
  EXPECT_EQ(Members(calls), wanted);
  // The calls are picked by position below, so the length has to be right first.
  ASSERT_EQ(calls.size(), wanted.size());
  EXPECT_EQ(calls.front(), "DisableLighting(-1)");
  EXPECT_EQ(calls.back(), "DisableLighting(0)");
  EXPECT_EQ(calls[1], "DetectorCount=1");
  // The count grows with the rows: position 1 holds the first detector's, and 8 calls later
  // position 9 holds the second's. The controller thus has room for a row before its values
  // arrive.
  EXPECT_EQ(calls[9], "DetectorCount=2");
  EXPECT_EQ(calls[calls.size() - 2], "CollimatorPosition[0]=22");
  owner.standIn.ClearCalls();
  EXPECT_EQ(path.GetListCount(kFcsCollimators), 1);
  EXPECT_TRUE(owner.standIn.Calls().empty()) << "loaded lists are not sent again";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(ConnectedParts, AControllerThatFailsDuringTheLoadLeavesEmptyListsAndTheLightOn) {
  // The splitters come after the detectors and attenuators, so this failure strikes when part of
  // the path has been loaded and sent.
  owner.standIn.Fail(yrel::fcs::kDispBeamSplitterFilter);
  // The detectors had been read without trouble, yet none is kept: a load counts as a whole, and
  // half a beam path would pass for a complete one.
  EXPECT_EQ(path.GetListCount(kFcsDetectors), 0);
  const std::vector<std::string> calls = owner.standIn.Calls();
  ASSERT_FALSE(calls.empty());
  // The light is switched on again on the way out of the failure too; a return that skipped it
  // would leave the instrument dark.
  EXPECT_EQ(calls.back(), "DisableLighting(0)");
  EXPECT_EQ(path.GetListCount(kFcsAttenuators), 0);
  const auto boxes = yrel::platform::TakeUiCalls();
  // Only the first message is looked at, as the second access above may have reported the failure
  // again.
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].text.find("low on memory"), std::string::npos) << boxes[0].text;
}

TEST_F(ConnectedParts, WritesSendTheirControllerMemberAndAPinholeNameItsDiameterToo) {
  ASSERT_EQ(path.GetListCount(kFcsDetectors), 2);
  const COleVariant diameter = path.GetListValue(kFcsDetectors, 1, "DetectorPinholeDiameter");
  char diameterText[32];
  std::snprintf(diameterText, sizeof diameterText, "%g", diameter.dblVal);
  struct Case {
    FcsBeamPathList list;
    LONG index;
    const char* column;
    COleVariant value;
    std::vector<std::string> sent;
  };
  // A pinhole's name is followed by the diameter held for that row, as the controller has just
  // been told of another pinhole. The detector's name has no member on the controller and is
  // stored without a call.
  const std::vector<Case> cases = {
      {kFcsDetectors, 1, "DetectorPinholeName", COleVariant("FCS_PH2"),
       {"DetectorPinholeName[1]=FCS_PH2", std::string("DetectorPinholeDiameter[1]=") + diameterText}},
      {kFcsDetectors, 0, "DetectorPinholeDiameter", COleVariant(7e-5), {"DetectorPinholeDiameter[0]=7e-05"}},
      {kFcsDetectors, 0, "DetectorPinholePositionZ", COleVariant(12.0), {"DetectorPinholePositionZ[0]=12"}},
      {kFcsDetectors, 0, "DetectorName", COleVariant("Renamed"), {}},
      {kFcsDetectors, 1, "DetectorFilterSet", COleVariant("FCS_EF2"), {"DetectorFilterSet[1]=FCS_EF2"}},
      {kFcsAttenuators, 0, "AttenuatorRelativePower", COleVariant(0.5), {"AttenuatorRelativePower[0]=0.5"}},
      {kFcsAttenuators, 0, "AttenuatorAcquire", COleVariant(0L), {"AttenuatorAqcuire[0]=0"}},
      {kFcsBeamSplitters, 1, "BeamSplitterFilter", COleVariant("HFT 488"), {"BeamSplitterFilter[1]=HFT 488"}},
      {kFcsCollimators, 0, "CollimatorPosition", COleVariant(31L), {"CollimatorPosition[0]=31"}},
      {kFcsDetectors, 5, "DetectorFilterSet", COleVariant("X"), {}},  // outside the list: reported, nothing sent
  };
  for (const Case& c : cases) {
    owner.standIn.ClearCalls();
    // The result is not tested, because the last case is meant to be refused; what counts is the
    // log.
    path.SetListValue(c.list, c.index, c.column, c.value);
    EXPECT_EQ(owner.standIn.Calls(), c.sent) << c.column << "[" << c.index << "]";
  }
  owner.standIn.ClearCalls();
  EXPECT_TRUE(path.SetListCount(kFcsBeamSplitters, 1));
  // The request for three attenuators is answered with success but neither stored nor sent, so the
  // log below has the splitter count alone.
  EXPECT_TRUE(path.SetListCount(kFcsAttenuators, 3)) << "an owner's attenuators stay";
  EXPECT_EQ(owner.standIn.Calls(), std::vector<std::string>{"BeamSplitterCount=1"});
  // Selecting the path anew makes the source drop its lists and read them again; it still holds
  // the two splitters from before.
  ASSERT_TRUE(source.SelectByName("488/FITC"));
  EXPECT_EQ(source.GetListCount(kFcsBeamSplitters), 1) << "the count reached the rows";
  EXPECT_EQ(source.GetListValue(kFcsCollimators, 0, "CollimatorPosition").lVal, 31);
}

TEST_F(ConnectedParts, ACopyKeepsTheLightOffAndTheTransferSendsTheWholePathInTheControllersOrder) {
  EXPECT_TRUE(path.CopyFrom(source));
  EXPECT_EQ(owner.standIn.Calls(), (std::vector<std::string>{"DisableLighting(-1)", "DisableLighting(0)"}))
      << "a copy writes and sends no value";
  // The arrays are looked at directly because a count asked for through GetListCount may start a
  // load, which would hide a copy that brought nothing.
  EXPECT_EQ(path.m_detectors.GetSize(), 2);
  EXPECT_EQ(path.m_beamSplitters.GetSize(), 2);
  owner.standIn.ClearCalls();
  ASSERT_TRUE(path.TransferToController());
  // The transfer has another order than the load: the count is sent once in front of all rows, and
  // a detector's filters go before its pinhole.
  const std::vector<std::string> detector = {"DetectorFilterSet", "DetectorFilterName", "DetectorPinholeName",
                                             "DetectorPinholeDiameter", "DetectorPinholePositionX",
                                             "DetectorPinholePositionY", "DetectorPinholePositionZ"};
  std::vector<std::string> wanted = {"DisableLighting", "DetectorCount"};
  for (int row = 0; row < 2; ++row) wanted.insert(wanted.end(), detector.begin(), detector.end());
  for (const char* member : {"AttenuatorCount", "AttenuatorWavelength", "AttenuatorRelativePower",
                             "AttenuatorAqcuire", "BeamSplitterCount", "BeamSplitterFilterSet", "BeamSplitterFilter",
                             "BeamSplitterFilterSet", "BeamSplitterFilter", "CollimatorCount", "CollimatorName",
                             "CollimatorPosition", "DisableLighting"})
    wanted.push_back(member);
  const std::vector<std::string> calls = owner.standIn.Calls();
  // Compares the members and their order only; the values themselves are covered by the tests of
  // single writes.
  EXPECT_EQ(Members(calls), wanted);
  EXPECT_EQ(calls.back(), "DisableLighting(0)");
  // A failing list stops the transfer; the light is switched on again.
  owner.standIn.ClearCalls();
  // The attenuators follow the detectors, so the transfer has already sent part of the path when
  // it stops.
  owner.standIn.Fail(yrel::fcs::kDispAttenuatorCount);
  EXPECT_FALSE(path.TransferToController());
  const std::vector<std::string> failed = owner.standIn.Calls();
  ASSERT_GE(failed.size(), 2u);
  // The refused call is the last one before the light: it is logged although it fails, and neither
  // splitters nor collimators follow.
  EXPECT_EQ(failed[failed.size() - 2], "AttenuatorCount=1");
  EXPECT_EQ(failed.back(), "DisableLighting(0)");
  CFcsBeamPath alone;
  EXPECT_FALSE(alone.TransferToController()) << "no owner, no controller";
}

// Sample carriers: the database's carrier and the connected parameters' one.
class ConnectedCarriers : public ConnectedParts {
 protected:
  void SetUp() override {
    ConnectedParts::SetUp();
    // The method database owns this carrier and keeps it for its life; the pointer is only
    // borrowed.
    database = methods.EnsureSampleCarrierList();
    ASSERT_NE(database, nullptr);
    owned.SetOwner(&owner);
    yrel::platform::TakeUiCalls();
  }
  CFcsSampleCarrier* database = nullptr;
  // Is never opened on a table, so it has its values from copies and writes alone and shows what a
  // carrier holds in memory.
  CFcsSampleCarrier owned;
};

TEST_F(ConnectedCarriers, ACopyReReadsTheWholeSourceRowAndKeepsAControllersChambers) {
  struct Case {
    const char* carrier;
    double referenceY, rowGap;  // as the row holds them
  };
  for (const Case& c : {Case{"8 NUNC", -1.0, 0.011}, Case{"single coverslip", 0.0, 0.01}}) {
    ASSERT_TRUE(database->SelectByName(c.carrier));
    ASSERT_TRUE(database->ReadDistribution());
    // Works on the same row through its own object, so the source's memory still has the old name
    // when the copy is made.
    CFcsSampleCarrier behind;  // renames the row behind the source's back
    behind.SetHandedOutByMethodDatabase(TRUE);
    ASSERT_TRUE(behind.Open(methods.Access()));
    ASSERT_TRUE(behind.SelectByName(c.carrier));
    ASSERT_TRUE(behind.SetName("Renamed"));
    // Goes into the row, so the copies can only see this chamber by reading the row again or
    // through the source's refreshed distribution.
    ASSERT_TRUE(database->WriteSampleInChamber(0, TRUE));  // in the row, which the copy re-reads
    // Public members are overwritten without touching the row. A 99 in the copy would mean that it
    // was taken from memory.
    database->m_referencePositionY = 99.0;                  // stale in memory
    database->m_rowGap = 99.0;
    owner.standIn.ClearCalls();
    ASSERT_TRUE(owned.CopyFrom(*database));
    EXPECT_STREQ(owned.m_name, "Renamed") << c.carrier;
    // The coverslip's reference Y is really 0.0. A read that took this value for a failure would
    // stop there and leave the gaps at 99.
    EXPECT_DOUBLE_EQ(owned.m_referencePositionY, c.referenceY) << c.carrier << ": a 0.0 before it stops no re-read";
    EXPECT_DOUBLE_EQ(owned.m_rowGap, c.rowGap) << c.carrier;
    EXPECT_EQ(owned.GetRows() * owned.GetColumns(), database->GetRows() * database->GetColumns());
    // Which chambers are chosen belongs to the current measurement when a controller is connected,
    // so the grid is copied but its marks are not.
    EXPECT_EQ(owned.CountMarkedChambers(), 0) << "the controller's carrier keeps its own chambers";
    EXPECT_TRUE(owner.standIn.Calls().empty()) << "a copy sends nothing";
    CFcsSampleCarrier unowned;
    ASSERT_TRUE(unowned.CopyFrom(*database));
    EXPECT_EQ(unowned.CountMarkedChambers(), 1) << "a carrier without controller takes the chambers";
    // Puts the name back, so that "Renamed" is free for the next carrier.
    ASSERT_TRUE(behind.SetName(c.carrier));
  }
}

// The carriers the database passes its writes to: one carrier, or none.
struct OneMirror : IFcsCarrierMirrors {
  CFcsSampleCarrier* carrier = nullptr;
  // Ends the list with null at index 1, as the database's own version does past its last carrier.
  CFcsSampleCarrier* GetSampleCarrierInstance(int index) override { return index == 0 ? carrier : nullptr; }
};

// A write to the database's carrier is passed on to the mirrors, but only to those of the same
// name, and each decides by its own rules whether to take it. The connected mirror refuses grid
// and gaps with a message and takes positions and chambers, which it sends to its controller.
TEST_F(ConnectedCarriers, WritesReachCarriersOfTheSameNameWhichKeepTheirOwnRulesAndController) {
  ASSERT_TRUE(database->SelectByName("8 NUNC"));
  ASSERT_TRUE(database->ReadDistribution());
  // The copy brings the name "8 NUNC" as well, and it is the equal name that makes this carrier a
  // mirror of the source.
  ASSERT_TRUE(owned.CopyFrom(*database));
  OneMirror mirrors;  // the mirrors the database asks for: this connected carrier
  mirrors.carrier = &owned;
  database->SetMirrors(&mirrors);
  struct Case {
    const char* name;
    std::function<BOOL(CFcsSampleCarrier&)> write;
    std::vector<std::string> sent;
    bool refusedByTheMirror;
  };
  // The cases build on each other. After the rows case the database's carrier has 3 x 4 chambers
  // and the mirror still 2 x 4, so chamber 5 is sent with the mirror's grid and 8 flags. The count
  // of 2 positions goes out as 0 because the explicit positions are not in use yet.
  const std::vector<Case> cases = {
      {"reference X", [](CFcsSampleCarrier& c) { return c.PutReferencePositionX(0.004); },
       {"CarrierReferencePositionX=0.004"}, false},
      {"rows", [](CFcsSampleCarrier& c) { return c.PutRows(3); }, {}, true},
      {"row gap", [](CFcsSampleCarrier& c) { return c.PutRowGap(0.02); }, {}, true},
      {"chamber 5", [](CFcsSampleCarrier& c) { return c.PutSampleInChamber(5, TRUE); },
       {"CarrierRows=2", "CarrierColumns=4", "SetSampleDistribution(8)"}, false},
      {"positions", [](CFcsSampleCarrier& c) { return c.PutNumberSamplePositions(2); },
       {"UsePosArrayInsteadOfCarrier=0", "SetSamplePostions(0)"}, false},
  };
  for (const Case& c : cases) {
    owner.standIn.ClearCalls();
    yrel::platform::TakeUiCalls();
    // The answer is not tested: the source's write and the mirror's refusal are told apart by the
    // log, the message and the two row counts after the loop.
    c.write(*database);
    EXPECT_EQ(owner.standIn.Calls(), c.sent) << c.name;
    const auto boxes = yrel::platform::TakeUiCalls();
    EXPECT_EQ(boxes.size(), c.refusedByTheMirror ? 1u : 0u) << c.name;
    if (c.refusedByTheMirror && !boxes.empty())
      EXPECT_NE(boxes[0].text.find("\"Sample carrier\" properties is not allowed"), std::string::npos);
  }
  // The two carriers differ from here on, which is the proof that a refused mirror does not hold
  // the source back.
  EXPECT_EQ(owned.GetRows(), 2) << "the connected carrier refused the grid";
  EXPECT_EQ(database->GetRows(), 3) << "the database's carrier took it";
  EXPECT_TRUE(owned.GetSampleInChamber(5));
  EXPECT_DOUBLE_EQ(owned.m_referencePositionX, 0.004);
  // The explicit positions in use, then a carrier of another name.
  owner.standIn.ClearCalls();
  // The two positions stored by the last case count now, and the same list that went out as 0 is
  // sent with 2 entries, followed by the grid.
  EXPECT_TRUE(owned.PutKqvPositions(TRUE));
  EXPECT_EQ(owner.standIn.Calls(), (std::vector<std::string>{"UsePosArrayInsteadOfCarrier=-1", "SetSamplePostions(2)",
                                                             "CarrierRows=2", "CarrierColumns=4",
                                                             "SetSampleDistribution(8)"}));
  // The source moves to another row while the connected carrier keeps its name, so the link
  // between them is gone.
  ASSERT_TRUE(database->SelectByName("96 well MTP"));
  owner.standIn.ClearCalls();
  EXPECT_TRUE(database->PutReferencePositionX(0.001));
  EXPECT_TRUE(owner.standIn.Calls().empty()) << "another name is no mirror";
  // The database's carrier outlives this test's local variable, so it must not keep pointing at
  // it.
  database->SetMirrors(&methods);
}

TEST_F(ConnectedCarriers, TheTransferSendsGeometryPositionsThenTheGridAndAnEmptyGridAsSizeZero) {
  struct Case {
    const char* carrier;
    std::vector<std::string> sent;
  };
  // The order is fixed: reference positions, gaps, then the positions and their switch, and the
  // grid's size before its flags. The case without a name uses a new carrier as it is made, with
  // -1 as reference and no gaps, whose 0 x 0 grid is still sent so that the controller forgets an
  // older one.
  const std::vector<Case> cases = {
      {"8 NUNC",
       {"CarrierReferencePositionX=-1", "CarrierReferencePositionY=-1", "CarrierRowGap=0.011", "CarrierColumnGap=0.011",
        "UsePosArrayInsteadOfCarrier=0", "SetSamplePostions(0)", "CarrierRows=2", "CarrierColumns=4",
        "SetSampleDistribution(8)"}},
      {nullptr,  // a carrier without grid
       {"CarrierReferencePositionX=-1", "CarrierReferencePositionY=-1", "CarrierRowGap=0", "CarrierColumnGap=0",
        "UsePosArrayInsteadOfCarrier=0", "SetSamplePostions(0)", "CarrierRows=0", "CarrierColumns=0",
        "SetSampleDistribution(0)"}},
  };
  for (const Case& c : cases) {
    // New for each case, so nothing of the grid before can be left in it.
    CFcsSampleCarrier carrier;
    carrier.SetOwner(&owner);
    if (c.carrier) {
      ASSERT_TRUE(database->SelectByName(c.carrier));
      ASSERT_TRUE(database->ReadDistribution());
      ASSERT_TRUE(carrier.CopyFrom(*database));
    }
    owner.standIn.ClearCalls();
    EXPECT_TRUE(carrier.TransferToController());
    EXPECT_EQ(owner.standIn.Calls(), c.sent) << (c.carrier ? c.carrier : "no grid");
  }
  EXPECT_FALSE(CFcsSampleCarrier().TransferToController()) << "no owner, no controller";
}

// Usage belongs to a single position. Writing beyond the end lengthens the list to index + 1,
// stores the value first and only then tells the controller, so a refusal changes the answer but
// not what is stored.
TEST_F(ConnectedCarriers, APositionsUsageGrowsTheListReachesTheMirrorsAndSendsThePositions) {
  ASSERT_TRUE(database->SelectByName("8 NUNC"));
  ASSERT_TRUE(owned.CopyFrom(*database));
  // Turns the explicit positions on. Otherwise the controller would be sent an empty list and the
  // growth would not show in the log.
  ASSERT_TRUE(owned.PutKqvPositions(TRUE));
  OneMirror mirrors;
  mirrors.carrier = &owned;
  database->SetMirrors(&mirrors);
  CFcsSampleCarrier alone;  // no owner: nothing to send, still stored
  struct Case {
    const char* name;
    CFcsSampleCarrier* carrier;
    LONG index, usage;
    DISPID failing;  // 0: the controller answers
    BOOL result;
    LONG countAfter;                  // of the carrier written
    LONG ownedCountAfter, ownedUsage;  // the connected carrier, at `index`
    std::vector<std::string> sent;
  };
  // Run in order on the same carriers, so counts carry over: the connected one grows from 0 to 2
  // with index 1 and to 3 when the database's carrier passes on index 2. A usage of 7 is kept as
  // it is given, not reduced to 0 or 1.
  const std::vector<Case> cases = {
      {"negative index", &alone, -1, 0, 0, FALSE, 0, 0, 0, {}},
      {"beyond an empty list", &alone, 3, 0, 0, TRUE, 4, 0, 0, {}},
      {"connected, grows", &owned, 1, 0, 0, TRUE, 2, 2, 0,
       {"UsePosArrayInsteadOfCarrier=-1", "SetSamplePostions(2)"}},
      {"connected, inside", &owned, 0, 7, 0, TRUE, 2, 2, 7, {"UsePosArrayInsteadOfCarrier=-1", "SetSamplePostions(2)"}},
      {"the database's carrier passes it on", database, 2, 0, 0, TRUE, 3, 3, 0,
       {"UsePosArrayInsteadOfCarrier=-1", "SetSamplePostions(3)"}},
      // Last: the stand-in keeps failing from here on.
      {"refused by the controller", &owned, 0, 0, yrel::fcs::kDispSetSamplePostions, FALSE, 3, 3, 0,
       {"UsePosArrayInsteadOfCarrier=-1", "SetSamplePostions(3)"}},
  };
  for (const Case& c : cases) {
    owner.standIn.ClearCalls();
    if (c.failing) owner.standIn.Fail(c.failing);
    EXPECT_EQ(c.carrier->SetPositionUsage(c.index, c.usage), c.result) << c.name;
    EXPECT_EQ(c.carrier->GetFreePositionCount(), c.countAfter) << c.name;
    EXPECT_EQ(c.carrier->GetNumberSamplePositions(), c.countAfter) << c.name;
    // Index -1 names no entry, so there is nothing stored to compare.
    if (c.index >= 0) EXPECT_EQ(c.carrier->GetPositionUsage(c.index), c.usage) << c.name << ": stored even when refused";
    EXPECT_EQ(owned.GetFreePositionCount(), c.ownedCountAfter) << c.name;
    // For an index outside its list the connected carrier answers 0, which is what the first two
    // cases expect of it.
    EXPECT_EQ(owned.GetPositionUsage(c.index), c.ownedUsage) << c.name;
    EXPECT_EQ(owner.standIn.Calls(), c.sent) << c.name;
  }
  // New entries of a grown list are at the origin and measured.
  for (LONG i = 0; i < 3; ++i) {
    // Only index 3 was written, so entries 0 to 2 are the ones the growth filled in. Their usage
    // is 1, unlike the 0 that an index outside the list gives.
    EXPECT_EQ(alone.GetPositionUsage(i), 1) << i;
    EXPECT_DOUBLE_EQ(alone.GetSamplePositionX(i), 0.0) << i;
    EXPECT_DOUBLE_EQ(alone.GetSamplePositionZ(i), 0.0) << i;
  }
  EXPECT_EQ(alone.GetPositionUsage(4), 0) << "outside the list";
  // Neither the negative index nor the controller's refusal shows a message here; the caller
  // learns of them from the result alone.
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  // The local mirrors end with this test while the carrier lives on in the database object, so its
  // mirrors are set to that object.
  database->SetMirrors(&methods);
}

}  // namespace
