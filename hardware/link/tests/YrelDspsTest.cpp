/*
 * Checks how the records of a hardware database become a collection of units and how a unit is
 * then found by index, name or interface. The fixture writes a database with one default unit and
 * four more records, registers the link they name, attaches the database and lets CreateObjects
 * build the collection. That order matters, because CreateObjects needs both the records and the
 * link. The tests then look only at the finished collection, except for the last, which builds a
 * second one from the same records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/link/YrelDsps.h"
#include "hardware/testing/BoardFixture.h"
#include "platform/atl/CComBSTR.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/testing/TestHome.h"

using namespace yrel::hardware;

namespace {

class YrelDspsTest : public yrel::hardware::testing::BoardFixture {
 protected:
  void SetUp() override {
    const std::string home = yrel::testing::TestHome();
    const std::string path = home + "/Database/Collection.mdb";
    ASSERT_TRUE(yrel::instrument::WriteDefaultProgramFile(home + "/bin/YrelDsp.out"));
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, "bin\\YrelDsp.out"));
    {
      // The block closes this connection before the collection attaches to the same file.
      CDaoDatabase database;
      database.Open(path.c_str());
      // The units' records, read through the view "Ketra Dsps".
      const char* insert = "INSERT INTO [Available Dsps] ([ID Available], [Kind], [Status], [Clock], [Software File], "
                           "[Control], [Summary]) VALUES (?, ?, ?, ?, ?, ?, ?)";
      // The seven values follow the column list of the statement. The records differ from a usable
      // one in a single respect each: here the status rules the unit out.
      database.Execute(insert, {COleVariant("Dsp2"), COleVariant("Dsp"), COleVariant("Do not use"),
                                COleVariant(50.0), COleVariant(""), COleVariant(yrel::instrument::kElectronicsLink), COleVariant("")});
      // A dummy needs no boot file, so the empty column does not matter.
      database.Execute(insert, {COleVariant("Dsp3"), COleVariant("Dsp"), COleVariant("Dummy"), COleVariant(50.0),
                                COleVariant(""), COleVariant(yrel::instrument::kElectronicsLink), COleVariant("second unit")});
      // 0.05 MHz is no valid clock, so this unit is tried and fails, unlike the ones that are
      // skipped.
      database.Execute(insert, {COleVariant("Dsp4"), COleVariant("Dsp"), COleVariant(""), COleVariant(0.05),
                                COleVariant(""), COleVariant(yrel::instrument::kElectronicsLink), COleVariant("")});
      // "Do not use" as the kind, written in another case, leaves the unit out as well.
      database.Execute(insert, {COleVariant("Dsp5"), COleVariant("do not use"), COleVariant(""), COleVariant(50.0),
                                COleVariant(""), COleVariant(yrel::instrument::kElectronicsLink), COleVariant("")});
      database.Close();
    }
    InterfaceRegistry::Instance().Clear();
    ScsiLinkRecord link;
    // The name has to match the "Control" column of the records.
    link.name = yrel::instrument::kElectronicsLink;
    auto scsi = std::make_unique<CiSCSI>(link);
    ASSERT_TRUE(scsi->Init());
    InterfaceRegistry::Instance().Add(std::move(scsi));
    db.SetDatabasePath(path);
    ASSERT_TRUE(db.Attach());
    // The new object has no reference yet; collection takes the first one, and raw is borrowed
    // from it.
    ASSERT_EQ(CComObject<CYrelDsps>::CreateInstance(&raw), S_OK);
    collection = raw;
    BootContext context{db, false, nullptr};
    raw->CreateObjects(context);
  }
  void TearDown() override {
    // The units go while the collection and their link still exist, so this call precedes both the
    // Release and the Clear.
    raw->DeleteCollection();
    collection.Release();
    InterfaceRegistry::Instance().Clear();
  }
  CDbThreadClient db;
  CComObject<CYrelDsps>* raw = nullptr;
  CComPtr<IYrelDsps> collection;
};

TEST_F(YrelDspsTest, UsableRecordsBecomeUnitsAndTheRestIsReported) {
  LONG count = 0;
  ASSERT_EQ(collection->Count(&count), S_OK);
  EXPECT_EQ(count, 2);  // Dsp1 and the dummy Dsp3; Dsp2 and Dsp5 are not used, Dsp4 has a bad clock
  EXPECT_TRUE(errors.Contains("Initialization of object Dsp4 failed!\nObject is not created."));
  // The default unit Dsp1 was really booted, not just listed.
  EXPECT_TRUE(yrel::instrument::SimulatedBoard::Instance().ProgramRunning());
  CComPtr<IYrelDsp> dummy;
  ASSERT_EQ(collection->ItemFromName(CComBSTR(u"Dsp3"), &dummy), S_OK);
  VARIANT_BOOL simulated = VARIANT_FALSE;
  dummy->IsSimulation(&simulated);
  EXPECT_EQ(simulated, VARIANT_TRUE);
  // Starts at -1, the value for true, so that the 0 must come from the call.
  BOOL exists = -1;
  collection->bExists(CComBSTR(u"Dsp5"), &exists);
  EXPECT_EQ(exists, 0);
}

TEST_F(YrelDspsTest, ItemsByIndexNameAndVariant) {
  // The variants below point to these three variables and own nothing, so the variables must
  // outlive the cases and no VariantClear is called.
  CComBSTR name(u"Dsp1");
  BSTR byRefName = name;
  SHORT index = 1;
  struct Case {
    const char* what;
    VARIANT index;
    HRESULT result;
    const char* found;
  };
  auto variant = [](VARTYPE vt, auto set) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    set(v);
    return v;
  };
  // Indexes count from 0 over the units created, not over the records: 1 is Dsp3, because Dsp2 was
  // left out. A usable type with a bad value gives E_INVALIDARG, a type that is no index or name
  // gives E_NOINTERFACE.
  std::vector<Case> cases = {
      {"I4 0", variant(VT_I4, [](VARIANT& v) { v.lVal = 0; }), S_OK, "Dsp1"},
      {"I2 1", variant(VT_I2, [](VARIANT& v) { v.iVal = 1; }), S_OK, "Dsp3"},
      {"I2 by reference", variant(VT_I2 | VT_BYREF, [&](VARIANT& v) { v.piVal = &index; }), S_OK, "Dsp3"},
      {"name", variant(VT_BSTR, [&](VARIANT& v) { v.bstrVal = name; }), S_OK, "Dsp1"},
      {"name by reference", variant(VT_BSTR | VT_BYREF, [&](VARIANT& v) { v.pbstrVal = &byRefName; }), S_OK, "Dsp1"},
      {"null reference", variant(VT_BSTR | VT_BYREF, [](VARIANT& v) { v.pbstrVal = nullptr; }), E_INVALIDARG, ""},
      {"index out of range", variant(VT_I4, [](VARIANT& v) { v.lVal = 2; }), E_INVALIDARG, ""},
      {"double", variant(VT_R8, [](VARIANT& v) { v.dblVal = 0; }), E_NOINTERFACE, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<IYrelDsp> item;
    EXPECT_EQ(collection->Item(c.index, &item), c.result);
    if (c.result != S_OK) continue;
    BSTR text = nullptr;
    item->strName(&text);
    EXPECT_EQ(yrel::com::BstrToUtf8(text), c.found);
    // The text returned by strName belongs to the caller.
    SysFreeString(text);
  }
  BOOL exists = 0;
  collection->bExists(CComBSTR(u"Dsp3"), &exists);
  EXPECT_EQ(exists, -1);
  // Names are compared with regard to case, unlike the "Do not use" marks in the records.
  collection->bExists(CComBSTR(u"dsp3"), &exists);
  EXPECT_EQ(exists, 0);
}

TEST_F(YrelDspsTest, TheBootFindsAUnitsInterfaceByName) {
  YrelDspsCollection boot;
  BootContext context{db, false, nullptr};
  boot.CreateObjects(context);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(boot.GetObjectInterface("Dsp1", __uuidof(IYrelDspGrabBuffers), &out), S_OK);
  ASSERT_NE(out, nullptr);
  // GetObjectInterface hands out a reference of its own, which has to be given back.
  static_cast<IYrelDspGrabBuffers*>(out)->Release();
  EXPECT_EQ(boot.GetObjectInterface("Dsp9", __uuidof(IYrelDsp), &out), E_NOINTERFACE);
  // out still held the pointer of the first call, so this shows that a failed lookup sets it to
  // null.
  EXPECT_EQ(out, nullptr);
  // Without a place for the result even a known unit gives E_NOINTERFACE.
  EXPECT_EQ(boot.GetObjectInterface("Dsp1", __uuidof(IYrelDsp), nullptr), E_NOINTERFACE);
  // TearDown empties only the fixture's collection, so this one is emptied here, while the link is
  // still registered.
  boot.DeleteCollection();
}

}  // namespace
