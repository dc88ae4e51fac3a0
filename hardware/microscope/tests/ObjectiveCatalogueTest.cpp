// The objective catalogue on a configuration database: browsing, edits
// written through to the file, adding and deleting entries (a catalogue
// number with an apostrophe among them), the rebuild and its event.
#include <gtest/gtest.h>

#include <mutex>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/microscope/PotentialObjective.h"
#include "hardware/testing/ErrorRecorder.h"
#include "interfaces/hardware/IPotentialObjOle.h"
#include "platform/atl/CComVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

// Keeps only events numbered 20 for POTENTIALOBJ that carry a VT_I4 value and drops the rest. The
// tests read the numbers as the entry count after each rebuild, in the order of firing.
class CatalogueEvents : public HardwareEventSink {
 public:
  void FireHardwareEvent(long event, const std::string& object, long, const VARIANT& parameter) override {
    std::lock_guard<std::mutex> guard(lock);
    if (event == 20 && object == "POTENTIALOBJ" && parameter.vt == VT_I4) counts.push_back(parameter.lVal);
  }
  std::mutex lock;
  std::vector<long> counts;
};

class ObjectiveCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("catalogue");
    // Two rows share the summary 'Oil 40x', so a lookup by summary has to choose between them.
    // Only 550100 is marked as customer added. The default of 1 on ScanFitness is what a freshly
    // added entry shows later.
    yrel::dao::testing::BuildDatabase(
        path,
        "CREATE TABLE [Potential Objective Lenses] ([ID Potential] TEXT(50), [Magnification] DOUBLE, "
        "[Numerical Aperture] DOUBLE, [Immersion Medium Refractive Index] DOUBLE, [Summary] TEXT(255), "
        "[Producer] TEXT(50), [Free Working Distance] DOUBLE, [UVFitness] LONG, [ScanFitness] LONG DEFAULT 1, "
        "[Customer Added] YESNO);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('440320', 10, 0.3, 1.0, 'Plan 10x', 'Kvist', 5.2, 1, 1, "
        "FALSE);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('440762', 40, 1.3, 1.518, 'Oil 40x', 'Kvist', 0.2, 1, 2, "
        "FALSE);"
        "INSERT INTO [Potential Objective Lenses] VALUES ('550100', 63, 1.4, 1.518, 'Oil 40x', 'Other', 0.19, 0, 2, "
        "TRUE)");
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    // CreateInstance hands the object out with a reference count of zero, so the test takes its
    // own reference here and TearDown gives it back with Release.
    system->AddRef();
    system->Init(0);
    system->Database().SetDatabasePath(path);
    ASSERT_TRUE(system->Database().Attach());
    previous = SetHardwareEventSink(&events);
    // Devices() is shared by the whole process, so entries left there by another test would spoil
    // the count of 3 that follows.
    CPotentialObjOle::Devices().Clear();
    ASSERT_EQ(CPotentialObjColl::ReadCatalogue(), 3);
  }
  // The entries go first, while the database is still attached, and the earlier sink returns
  // before the events member is destroyed with the fixture.
  void TearDown() override {
    CPotentialObjOle::Devices().Clear();
    SetHardwareEventSink(previous);
    system->Database().Detach();
    system->Release();
    yrel::platform::ClearUiScript();
  }
  // Fills face as a side effect, so a test must call this, or query the interface itself, before
  // it uses face. An unknown number still answers S_OK but leaves the item null, and the returned
  // pointer is then null too, which is why callers check it.
  CComPtr<IPotentialObjOle> Entry(const char16_t* id) {
    CComPtr<IDispatch> item;
    EXPECT_EQ(catalogue.GetDispatch()->QueryInterface(IID_IPotentialObjOle, reinterpret_cast<void**>(&face)), S_OK);
    EXPECT_EQ(face->pObjectiveByPotentialID(CComBSTR(id), &item), S_OK);
    CComQIPtr<IPotentialObjOle> entry(item.p);
    return entry;
  }
  testing::ErrorRecorder errors;
  CComObject<CHardwareSystem>* system = nullptr;
  HardwareEventSink* previous = nullptr;
  CatalogueEvents events;
  CPotentialObjOle catalogue;
  CComPtr<IPotentialObjOle> face;
};

TEST_F(ObjectiveCatalogueTest, Browsing) {
  CComPtr<IPotentialObjOle> entry = Entry(u"440762");
  ASSERT_TRUE(entry);
  LONG count = 0;
  ASSERT_EQ(face->lCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  double value = 0;
  entry->get_dMagnification(&value);
  EXPECT_EQ(value, 40.0);
  entry->get_dImmersionRefraction(&value);
  EXPECT_EQ(value, 1.518);
  LONG scan = 0;
  entry->get_lScanFitness(&scan);
  EXPECT_EQ(scan, 2);
  CComBSTR producer, name;
  entry->get_strProducer(&producer);
  EXPECT_EQ(yrel::com::BstrToUtf8(producer), "Kvist");
  // By summary: the first entry in catalogue order; by number: that one.
  CComPtr<IDispatch> bySummary;
  // 440762 and 550100 both have this summary, and 440762 was inserted first.
  ASSERT_EQ(face->pObjectiveByID(CComBSTR(u"Oil 40x"), &bySummary), S_OK);
  CComQIPtr<IPotentialObjOle> first(bySummary.p);
  ASSERT_TRUE(first);
  first->strName(&name);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "440762");
  CComPtr<IDispatch> none;
  // The text of a summary is no catalogue number, so the call succeeds and hands back nothing.
  ASSERT_EQ(face->pObjectiveByPotentialID(CComBSTR(u"Oil 40x"), &none), S_OK);
  EXPECT_FALSE(none);
  SHORT exists = 0;
  face->bExists(CComBSTR(u"550100"), &exists);
  EXPECT_EQ(exists, 1);
  // The catalogue object itself has no optical data of its own.
  face->get_dMagnification(&value);
  // The getter on the catalogue object ends in the base class's read method, which records an
  // error; only entries have values to give.
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CPotentialObjColl::ReadMagnification()"));
  // The entry's summary read as the catalogue's other columns are.
  CPotentialObjColl* stored = CPotentialObjOle::Devices().Find("550100");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->ReadSummary(), "Oil 40x");
  // Besides reporting the error, the base method returns an empty text.
  EXPECT_EQ(catalogue.ReadSummary(), "");
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CPotentialObjColl::ReadSummary()"));
}

// Both names must lead to the same dispatch id, 14, so that a macro written with either one works.
// The second case leaves Quiet() false, so the third shows the plural name really switching it on.
TEST_F(ObjectiveCatalogueTest, AMacroHidesTheCataloguesMessagesUnderEitherNameOfTheMember) {
  ASSERT_EQ(catalogue.GetDispatch()->QueryInterface(IID_IPotentialObjOle, reinterpret_cast<void**>(&face)), S_OK);
  const struct {
    const char16_t* name;
    SHORT hide;
  } cases[] = {{u"HideErrorMessage", 1}, {u"HideErrorMessage", 0}, {u"HideErrorMessages", 1}};
  for (const auto& c : cases) {
    DISPID id = 0;
    ASSERT_EQ(yrel::com::DispatchIdOfName(face, c.name, &id), S_OK) << int(&c - cases);
    EXPECT_EQ(id, 14);
    CComVariant hide(c.hide);
    ASSERT_EQ(yrel::com::DispatchInvoke(face, id, DISPATCH_METHOD, &hide, 1, nullptr), S_OK);
    EXPECT_EQ(catalogue.Quiet(), c.hide != 0) << int(&c - cases);
  }
}

// Each put_ call must reach the table by itself, since nothing here saves explicitly. bReboot then
// rebuilds the catalogue from the file, so a value that had stayed in memory only would be lost.
TEST_F(ObjectiveCatalogueTest, EditsAreWrittenToTheDatabase) {
  CComPtr<IPotentialObjOle> entry = Entry(u"440320");
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->put_dAperture(0.45), S_OK);
  ASSERT_EQ(entry->put_strSummary(CComBSTR(u"Plan 10x/0.45 µ")), S_OK);
  ASSERT_EQ(entry->put_bCustomerAdded(1), S_OK);
  ASSERT_EQ(entry->put_lUVFitness(0), S_OK);
  // Read back from the table.
  SHORT done = 0;
  ASSERT_EQ(face->bReboot(&done), S_OK);
  EXPECT_EQ(done, 1);
  // Fetched again so that the reads below go to an entry of the rebuilt catalogue.
  entry = Entry(u"440320");
  ASSERT_TRUE(entry);
  double aperture = 0;
  entry->get_dAperture(&aperture);
  EXPECT_EQ(aperture, 0.45);
  CComBSTR summary;
  entry->get_strSummary(&summary);
  EXPECT_EQ(yrel::com::BstrToUtf8(summary), "Plan 10x/0.45 µ");
  SHORT added = 0;
  entry->get_bCustomerAdded(&added);
  EXPECT_EQ(added, 1);
  // Starts at 1 so that the expected 0 can only come from the call.
  LONG uv = 1;
  entry->get_lUVFitness(&uv);
  EXPECT_EQ(uv, 0);
  // One rebuild gives one event with the count 3; the four edits fire none of this kind.
  EXPECT_EQ(events.counts, (std::vector<long>{3}));
}

// Pasted into a quoted SQL condition, this number would close the literal after 44 and leave OR
// '1'='1' as part of the condition. The add, the edit, the rebuild and the delete must each treat
// it as plain text and touch one record.
TEST_F(ObjectiveCatalogueTest, AddingAndDeletingEntries) {
  // Called only to fill face; the entry itself is not needed.
  Entry(u"440320");
  SHORT result = 0;
  ASSERT_EQ(face->bAddObjective(CComBSTR(u"44'0 OR '1'='1"), &result), S_OK);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(face->bAddObjective(CComBSTR(u"44'0 OR '1'='1"), &result), S_OK);
  EXPECT_EQ(result, 0);  // taken
  CComPtr<IPotentialObjOle> fresh = Entry(u"44'0 OR '1'='1");
  ASSERT_TRUE(fresh);
  LONG scan = 0;
  fresh->get_lScanFitness(&scan);
  EXPECT_EQ(scan, 1);  // the database's default
  ASSERT_EQ(fresh->put_dMagnification(100.0), S_OK);
  // The other records are untouched by the apostrophes.
  ASSERT_EQ(face->bReboot(&result), S_OK);
  LONG count = 0;
  face->lCount(&count);
  // Three rows from SetUp plus the one added; the refused second add left no row behind.
  EXPECT_EQ(count, 4);
  fresh = Entry(u"44'0 OR '1'='1");
  ASSERT_TRUE(fresh);
  double magnification = 0;
  fresh->get_dMagnification(&magnification);
  EXPECT_EQ(magnification, 100.0);
  Entry(u"440320")->get_dMagnification(&magnification);
  EXPECT_EQ(magnification, 10.0);

  ASSERT_EQ(face->bDeleteObjective(CComBSTR(u"44'0 OR '1'='1"), &result), S_OK);
  EXPECT_EQ(result, 1);
  // An unknown number is not a failed call: the HRESULT stays S_OK and only the result says 0.
  ASSERT_EQ(face->bDeleteObjective(CComBSTR(u"999"), &result), S_OK);
  EXPECT_EQ(result, 0);
  // A client still holding the deleted entry gets a failure, not a crash.
  EXPECT_EQ(fresh->get_dMagnification(&magnification), E_FAIL);
  ASSERT_EQ(face->bReboot(&result), S_OK);
  face->lCount(&count);
  EXPECT_EQ(count, 3);
  // One event for each of the two rebuilds, with 4 and then 3 entries. Adding and deleting alone
  // announce nothing of this kind.
  EXPECT_EQ(events.counts, (std::vector<long>{4, 3}));
}

}  // namespace
}  // namespace yrel::hardware
