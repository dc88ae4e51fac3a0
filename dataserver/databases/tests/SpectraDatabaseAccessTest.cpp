/*
 * Tests reading, writing, saving and deleting dye records through the access object, on top of an
 * in-process dye database object with a new database file. Records hold wavelengths in metres
 * while the server holds nanometres, so several tests write through one side and check through the
 * other. Questions and failure boxes are answered by scripted replies, and the recorded calls are
 * taken out so that they do not count towards a later check. The fixture opens the server before
 * it builds the access object on it.
 */
#include "dataserver/databases/SpectraDatabaseAccess.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "dataserver/foundation/DarvoApp.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

using yrel::dyedb::CDyeDatabase;

// Frees the array first, so filling it a second time replaces the values and does not append to
// them.
void Fill(CDynArray<double>& array, std::initializer_list<double> values) {
  array.Free();
  for (double v : values) array.Add(v);
}

class SpectraDatabaseAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("spectra");
    yrel::dyedb::CreateDyeDatabase(path);
    CComObject<CDyeDatabase>* object = nullptr;
    ASSERT_EQ(CComObject<CDyeDatabase>::CreateInstance(&object), S_OK);
    // CreateInstance returns an object with a reference count of zero. This assignment takes the
    // first reference, and the smart pointer then owns the object.
    server = object;
    ASSERT_EQ(server->Open(CComBSTR(path.c_str())), S_OK);
    access = std::make_unique<CSpectraDatabaseAccess>(server.p);
  }
  // Uses the emission count only as a probe: the number is ignored, and a failing call of whatever
  // kind reads as a missing dye.
  bool DyeExists(const char* folder, const char* name) {
    LONG count = 0;
    return server->GetEmissionCount(CComBSTR(folder), CComBSTR(name), &count) == S_OK;
  }
  bool FolderExists(const char* folder) {
    VARIANT_BOOL exists = VARIANT_FALSE;
    return server->FolderExists(CComBSTR(folder), &exists) == S_OK && exists;
  }

  CComPtr<IDyeDatabase> server;
  std::unique_ptr<CSpectraDatabaseAccess> access;
};

TEST_F(SpectraDatabaseAccessTest, ARecordIsStoredInNanometresAndReadBackInMetres) {
  CDyeSpectrumRecord record;
  record.name.Assign("FITC");
  record.comment.Assign("reference");
  record.mbs.Assign("HFT 488");
  record.objective.Assign("Plan 40x");
  Fill(record.wavelengths, {500e-9, 519e-9, 540e-9, 560e-9, 580e-9});  // one more than intensities
  Fill(record.intensities, {0.3, 1.0, 0.6, 0.2});
  Fill(record.excitationFrom, {488e-9, 480e-9});
  Fill(record.excitationTo, {488e-9, 500e-9});
  ASSERT_TRUE(access->EnsureFolder("Green"));
  ASSERT_TRUE(access->WriteDyeRecord(record, "Green"));

  LONG points = 0;
  ASSERT_EQ(server->GetEmissionCount(CComBSTR(u"Green"), CComBSTR(u"FITC"), &points), S_OK);
  // Five wavelengths and four intensities were given, so only the four complete pairs are stored
  // and the wavelength 580e-9 is dropped.
  EXPECT_EQ(points, 4);
  // Emission comes back as alternating wavelength and intensity. Index 2 is thus the second
  // wavelength, 519e-9 m stored as 519 nm, and index 3 its intensity, 1.0.
  double stored[8] = {};
  ASSERT_EQ(server->GetEmission(CComBSTR(u"Green"), CComBSTR(u"FITC"), stored, 4), S_OK);
  EXPECT_NEAR(stored[2], 519.0, 1e-9);
  EXPECT_DOUBLE_EQ(stored[3], 1.0);

  CDyeSpectrumRecord read;
  ASSERT_TRUE(access->ReadDyeRecord(read, "Green", "FITC"));
  EXPECT_STREQ(read.folderPath, "Green");
  EXPECT_STREQ(read.name, "FITC");
  EXPECT_STREQ(read.comment, "reference");
  EXPECT_STREQ(read.mbs, "HFT 488");
  EXPECT_STREQ(read.objective, "Plan 40x");
  ASSERT_EQ(read.wavelengths.GetSize(), 4);
  ASSERT_EQ(read.intensities.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    // Scaling to nanometres and back can round, so wavelengths get a tolerance of 1e-15 m, a
    // millionth of a nanometre. Intensities are not scaled and need no such margin.
    EXPECT_NEAR(read.wavelengths.GetAt(i), record.wavelengths.GetAt(i), 1e-15) << i;
    EXPECT_DOUBLE_EQ(read.intensities.GetAt(i), record.intensities.GetAt(i)) << i;
  }
  ASSERT_EQ(read.excitationFrom.GetSize(), 2);
  EXPECT_NEAR(read.excitationFrom.GetAt(1), 480e-9, 1e-15);
  EXPECT_NEAR(read.excitationTo.GetAt(1), 500e-9, 1e-15);

  CDyeSpectrumRecord copy;
  ASSERT_TRUE(copy.CopyFrom(read));
  EXPECT_STREQ(copy.objective, "Plan 40x");
  EXPECT_EQ(copy.excitationTo.GetSize(), 2);
}

TEST_F(SpectraDatabaseAccessTest, DyesWithoutEmissionCannotBeReadWithoutExcitationCan) {
  const double point[] = {670, 1};
  ASSERT_EQ(server->WriteDye(CComBSTR(u"Empty"), CComBSTR(u"Red"), nullptr, 0, nullptr, 0, nullptr), S_OK);
  ASSERT_EQ(server->WriteDye(CComBSTR(u"Cy5"), CComBSTR(u"Red"), const_cast<double*>(point), 1, nullptr, 0, nullptr),
            S_OK);
  CDyeSpectrumRecord record;
  // This dye exists but has no emission points, and reading it fails just as it does for a dye
  // that was never written.
  EXPECT_FALSE(access->ReadDyeRecord(record, "Red", "Empty"));
  EXPECT_FALSE(access->ReadDyeRecord(record, "Red", "Missing"));
  ASSERT_TRUE(access->ReadDyeRecord(record, "Red", "Cy5"));
  // Missing excitation is no error: the read succeeds and leaves both range arrays empty.
  EXPECT_EQ(record.excitationFrom.GetSize(), 0);
  EXPECT_EQ(record.excitationTo.GetSize(), 0);
}

TEST_F(SpectraDatabaseAccessTest, FieldsChangeOneAtATime) {
  const double point[] = {670, 1};
  ASSERT_EQ(server->WriteDye(CComBSTR(u"Cy5"), CComBSTR(u"Red"), const_cast<double*>(point), 1, nullptr, 0, nullptr),
            S_OK);
  ASSERT_TRUE(access->SetDyeComment("Red", "Cy5", "far red"));
  ASSERT_TRUE(access->SetDyeObjective("Red", "Cy5", "63x oil"));
  CDynArray<double> from, to;
  Fill(from, {633e-9});
  Fill(to, {633e-9});
  ASSERT_TRUE(access->SetDyeExcitation("Red", "Cy5", from, to));
  // Cy7 was never written, so there is no dye whose field could be set and the call must fail.
  EXPECT_FALSE(access->SetDyeMbs("Red", "Cy7", "x"));
  CDyeSpectrumRecord record;
  // Reading the whole record after all the setters shows that a later change did not wipe out a
  // field set earlier.
  ASSERT_TRUE(access->ReadDyeRecord(record, "Red", "Cy5"));
  EXPECT_STREQ(record.comment, "far red");
  EXPECT_STREQ(record.objective, "63x oil");
  ASSERT_EQ(record.excitationFrom.GetSize(), 1);
  EXPECT_NEAR(record.excitationFrom.GetAt(0), 633e-9, 1e-15);
}

TEST_F(SpectraDatabaseAccessTest, DeletionGoesFromTheLastEntryAndCountsWhatWasDone) {
  const double point[] = {507, 1};
  for (const char16_t* name : {u"EGFP", u"YFP"})
    ASSERT_EQ(server->WriteDye(CComBSTR(name), CComBSTR(u"Green"), const_cast<double*>(point), 1, nullptr, 0, nullptr),
              S_OK);
  ASSERT_TRUE(access->EnsureFolder("Green\\Sub"));
  ASSERT_TRUE(access->EnsureFolder("Blue"));
  // The two lists passed to the deletion run in parallel, folder and dye name. An empty name means
  // that the entry is the folder itself.
  CSafeString green, sub, empty, egfp, yfp, blue, missing;
  green.Assign("Green");
  sub.Assign("Green\\Sub");
  egfp.Assign("EGFP");
  yfp.Assign("YFP");
  blue.Assign("Blue");
  missing.Assign("Missing");
  long done = -1;
  // The folder first, then what is in it: the dyes and sub-folder go first.
  EXPECT_TRUE(access->DeleteEntries({green, green, sub, green}, {empty, egfp, empty, yfp}, done));
  // Working backwards, YFP goes first, then the folder Green\Sub, then EGFP, and last Green, which
  // is empty by then. That makes four.
  EXPECT_EQ(done, 4);
  EXPECT_FALSE(FolderExists("Green"));

  // A missing dye stops the deletion: the entries after it (done first) stay deleted.
  ASSERT_TRUE(access->EnsureFolder("Green"));
  ASSERT_EQ(server->WriteDye(CComBSTR(u"EGFP"), CComBSTR(u"Green"), const_cast<double*>(point), 1, nullptr, 0, nullptr),
            S_OK);
  EXPECT_FALSE(access->DeleteEntries({blue, green, green}, {empty, missing, egfp}, done));
  // EGFP is deleted and counted, Missing fails, and Blue at the front of the list is never
  // reached.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(DyeExists("Green", "EGFP"));
  EXPECT_TRUE(FolderExists("Blue"));
}

TEST_F(SpectraDatabaseAccessTest, ADeletionRunsUnderTheWaitCursorAndGivesTheCursorBack) {
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW), wait = ::LoadCursor(nullptr, IDC_WAIT);
  // If both cursors had the same handle, the checks below could not tell whether the cursor had
  // changed.
  ASSERT_NE(arrow, wait);
  ::SetCursor(arrow);
  CDarvoApp app;  // the program that shows the failure box
  std::vector<HCURSOR> atBox;
  std::string text;
  // The cursor has to be sampled inside the responder, while the box is up. After DeleteEntries
  // returns, only the restored arrow could be seen.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    if (call.kind == yrel::platform::UiKind::Box) atBox.push_back(::GetCursor()), text = call.text;
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    return answer;
  });
  CSafeString green, missing;
  green.Assign("Green");
  missing.Assign("Missing");
  long done = -1;
  EXPECT_FALSE(access->DeleteEntries({green}, {missing}, done));
  yrel::platform::ClearUiScript();
  ASSERT_EQ(atBox.size(), 1u);
  EXPECT_EQ(text.rfind("Unable to delete dye \"Missing\" in folder \"Green\"", 0), 0u) << text;
  EXPECT_EQ(atBox[0], wait) << "the failure is told while the deletion still runs";
  EXPECT_EQ(::GetCursor(), arrow);
  yrel::platform::TakeUiCalls();
}

TEST_F(SpectraDatabaseAccessTest, SavingOverADyeWritesOnYesKeepsItOnNoAndStopsOnCancel) {
  struct Case {
    int answer;
    BOOL saved;  // what the save answers: No counts as done
    const char* comment;
    // With No the save answers TRUE although nothing was written, so a caller needs this separate
    // flag to tell a kept dye from a replaced one. Cancel gives FALSE for both.
    BOOL written;
  } cases[] = {{IDYES, TRUE, "new", TRUE}, {IDNO, TRUE, "old", FALSE}, {IDCANCEL, FALSE, "old", FALSE}};
  for (const Case& c : cases) {
    CDyeSpectrumRecord record;
    record.name.Assign("FITC");
    record.comment.Assign("old");
    Fill(record.wavelengths, {519e-9});
    Fill(record.intensities, {1.0});
    ASSERT_TRUE(access->SaveDyeRecord(record, "Green"));  // new: no question
    // Taking the calls also empties the record, so the count of one further down covers only the
    // question about overwriting.
    ASSERT_TRUE(yrel::platform::TakeUiCalls().empty());

    record.comment.Assign("new");
    yrel::platform::UiAnswer answer;
    answer.result = c.answer;
    yrel::platform::SetUiScript({answer});
    // The start value is neither TRUE nor FALSE, so a save that does not set the flag is noticed.
    BOOL written = -1;
    EXPECT_EQ(access->SaveDyeRecord(record, "Green", &written), c.saved) << c.answer;
    EXPECT_EQ(written, c.written) << c.answer;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find("\"FITC\" in the folder \"Green\""), std::string::npos) << calls[0].text;
    CDyeSpectrumRecord read;
    ASSERT_TRUE(access->ReadDyeRecord(read, "Green", "FITC"));
    EXPECT_STREQ(read.comment, c.comment) << c.answer;
    // Removes the dye so that the first save of the next case again meets no existing entry and
    // asks nothing.
    ASSERT_EQ(server->DeleteDye(CComBSTR(u"Green"), CComBSTR(u"FITC")), S_OK);
  }
  yrel::platform::ClearUiScript();
  CDyeSpectrumRecord unnamed;
  // A record without a name is refused. Calls it may have raised are drained afterwards.
  EXPECT_FALSE(access->SaveDyeRecord(unnamed, "Green"));
  yrel::platform::TakeUiCalls();
}

TEST(SpectraDatabaseAccess, WithoutADatabaseEveryOperationFails) {
  CSpectraDatabaseAccess access(nullptr);
  CDyeSpectrumRecord record;
  long done = -1;
  EXPECT_FALSE(access.ReadDyeRecord(record, "a", "b"));
  EXPECT_FALSE(access.WriteDyeRecord(record, "a"));
  EXPECT_FALSE(access.EnsureFolder("a"));
  // Even with nothing to delete, the missing database makes this fail, and the counter is reset
  // from -1 to 0.
  EXPECT_FALSE(access.DeleteEntries({}, {}, done));
  EXPECT_EQ(done, 0);
}

}  // namespace
