// A client's view of the dye database server: it creates the object by its
// CLSID, calls it by virtual-table position as the data server does, and by
// name through IDispatch as a macro would.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/WinError.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/dao/DatabaseScript.h"
#include "platform/dao/testing/DaoFixture.h"

namespace {

using yrel::com::BstrToUtf8;

// Each test starts with COM initialized, the server registered, one object created but not opened,
// and a new database file on disk. A test calls Open itself, so that the state before it can be
// tested too.
class DyeDatabaseServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Registration has to come before CoCreateInstance, which finds the library through the
    // registered CLSID; both need COM initialized first.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(DYEDB_SERVER_PATH), S_OK);
    ASSERT_EQ(database.CoCreateInstance(CLSID_DyeDatabase, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    path = yrel::dao::testing::NewTestDatabasePath("dye");
    yrel::dyedb::CreateDyeDatabase(path);
  }
  void TearDown() override {
    // Released by hand because the member's destructor runs only after TearDown, when COM is
    // already uninitialized. With the object gone, the library can be unloaded by the next call.
    database.Release();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  HRESULT Open() { return database->Open(CComBSTR(path.c_str())); }
  // GetErrorInfo takes the error object off the thread, so a failure's text can be fetched once;
  // with no error pending the result is empty.
  std::string ErrorText() {
    CComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) != S_OK || !info) return "";
    CComBSTR text;
    info->GetDescription(&text);
    return BstrToUtf8(text);
  }

  CComPtr<IDyeDatabase> database;
  std::string path;
};

TEST_F(DyeDatabaseServerTest, SlotsStandAtTheirPositions) {
  ASSERT_EQ(Open(), S_OK);
  ASSERT_EQ(database->CreateFolder(CComBSTR(u"Green")), S_OK);
  // A COM object's first pointer leads to its function table. Calling by index, with the object
  // passed as the first argument, catches a member inserted or moved in the interface: calls by
  // name would still compile, while clients built against the old positions would reach the wrong
  // function.
  void** table = *reinterpret_cast<void***>(database.p);
  using Count = HRESULT (*)(IDyeDatabase*, LONG*);
  using Exists = HRESULT (*)(IDyeDatabase*, BSTR, VARIANT_BOOL*);
  using Unused = HRESULT (*)(IDyeDatabase*);
  LONG count = 0;
  EXPECT_EQ(reinterpret_cast<Count>(table[11])(database, &count), S_OK);
  EXPECT_EQ(count, 1);
  VARIANT_BOOL exists = VARIANT_FALSE;
  EXPECT_EQ(reinterpret_cast<Exists>(table[33])(database, CComBSTR(u"Green"), &exists), S_OK);
  EXPECT_EQ(exists, VARIANT_TRUE);
  // The favourite count and the existence test have their slots.
  EXPECT_EQ(reinterpret_cast<Count>(table[15])(database, &count), S_OK);
  // The variable still held 1 from the folder count, so 0 shows that the call wrote it; no choice
  // has been recorded yet.
  EXPECT_EQ(count, 0);
  using DyeExists = HRESULT (*)(IDyeDatabase*, BSTR, BSTR, VARIANT_BOOL*);
  EXPECT_EQ(reinterpret_cast<DyeExists>(table[21])(database, CComBSTR(u"Green"), CComBSTR(u"FITC"), &exists), S_OK);
  // The folder was found before, so this also had to change from TRUE: the folder is there, but no
  // dye has been written to it.
  EXPECT_EQ(exists, VARIANT_FALSE);
  // Slots without a function must still be filled, or the members behind them would move to other
  // positions. They are called with the object alone and have to refuse politely.
  for (int unused : {28, 29, 30, 32, 34, 35, 36})
    EXPECT_EQ(reinterpret_cast<Unused>(table[unused])(database), E_NOTIMPL) << unused;
}

TEST_F(DyeDatabaseServerTest, EveryCallBeforeOpenFailsWithADescription) {
  // Starts at -1 so that the 0 below proves that the out value is set even though the call fails.
  LONG count = -1;
  EXPECT_EQ(database->GetFolderCount(&count), E_UNEXPECTED);
  EXPECT_EQ(count, 0);
  // Fetched straight after the failed call, before another call on the object can replace the
  // thread's error.
  EXPECT_EQ(ErrorText(), "No dye database is open.");
  EXPECT_EQ(database->Open(CComBSTR(u"nowhere.mdb")), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(DyeDatabaseServerTest, ADyeWrittenIsReadBackAsWritten) {
  ASSERT_EQ(Open(), S_OK);
  // Pairs of wavelength and intensity. The count passed with them is in pairs, so these six
  // doubles go in as 3.
  const std::vector<double> emission = {500, 0.25, 519, 1.0, 560, 0.5};
  // One pair of lower and upper limit; equal limits stand for a single line at 488.
  const std::vector<double> excitation = {488, 488};
  // WriteDye takes the dye first and then the folder, while the reading and setting calls take the
  // folder first. Both are strings, so a swap would compile unnoticed.
  ASSERT_EQ(database->WriteDye(CComBSTR(u"FITC"), CComBSTR(u"Green\\Fluoresceins"),
                               const_cast<double*>(emission.data()), 3, const_cast<double*>(excitation.data()), 1,
                               CComBSTR(u"µ-scale")),
            S_OK);
  LONG folders = 0;
  ASSERT_EQ(database->GetFolderCount(&folders), S_OK);
  // Writing the dye created the missing folder and its parent as well: "Green" at index 0 and
  // "Green\Fluoresceins" at index 1.
  ASSERT_EQ(folders, 2);
  CComBSTR name;
  ASSERT_EQ(database->GetFolderName(1, &name), S_OK);
  EXPECT_EQ(BstrToUtf8(name), "Green\\Fluoresceins");

  CComBSTR folder(u"Green\\Fluoresceins");
  LONG dyes = 0, value = -1;
  ASSERT_EQ(database->GetDyeCount(folder, &dyes), S_OK);
  ASSERT_EQ(dyes, 1);
  CComBSTR dye;
  ASSERT_EQ(database->GetDyeName(folder, 0, &dye, &value), S_OK);
  EXPECT_EQ(BstrToUtf8(dye), "FITC");
  // A fresh string, since an out parameter would overwrite the pointer of one already held. With
  // one dye in the folder, index 1 is the first past the end.
  CComBSTR none;
  EXPECT_EQ(database->GetDyeName(folder, 1, &none, &value), E_INVALIDARG);

  LONG points = 0;
  ASSERT_EQ(database->GetEmissionCount(folder, dye, &points), S_OK);
  ASSERT_EQ(points, 3);
  std::vector<double> read(6, -1);
  ASSERT_EQ(database->GetEmission(folder, dye, read.data(), points), S_OK);
  EXPECT_EQ(read, emission);
  // A smaller buffer gets what fits and is told the count differs.
  std::vector<double> part(4, -1);
  // Room for 1 pair means two doubles are written and the -1 marks behind them stay. S_FALSE still
  // passes a SUCCEEDED test, so a caller has to compare with S_OK to notice the shortfall.
  EXPECT_EQ(database->GetEmission(folder, dye, part.data(), 1), S_FALSE);
  EXPECT_EQ(part, (std::vector<double>{500, 0.25, -1, -1}));

  CComBSTR comment;
  ASSERT_EQ(database->GetComment(folder, dye, &comment), S_OK);
  // The non-ASCII letter shows that the text survives the way from UTF-16 into the file and back.
  EXPECT_EQ(BstrToUtf8(comment), "µ-scale");
}

TEST_F(DyeDatabaseServerTest, TextsAndExcitationChangeOnTheirOwn) {
  ASSERT_EQ(Open(), S_OK);
  const double point[] = {670, 1};
  CComBSTR folder(u"Red"), dye(u"Cy5");
  // No excitation and no comment are accepted as null, as long as the excitation count is 0.
  ASSERT_EQ(database->WriteDye(dye, folder, const_cast<double*>(point), 1, nullptr, 0, nullptr), S_OK);
  ASSERT_EQ(database->SetMbs(folder, dye, CComBSTR(u"HFT 488/543/633")), S_OK);
  ASSERT_EQ(database->SetObjective(folder, dye, CComBSTR(u"C-Apochromat 40x")), S_OK);
  const double lines[] = {633, 633, 640, 650};
  ASSERT_EQ(database->SetExcitation(folder, dye, const_cast<double*>(lines), 2), S_OK);
  CComBSTR mbs, objective;
  ASSERT_EQ(database->GetMbs(folder, dye, &mbs), S_OK);
  ASSERT_EQ(database->GetObjective(folder, dye, &objective), S_OK);
  EXPECT_EQ(BstrToUtf8(mbs), "HFT 488/543/633");
  EXPECT_EQ(BstrToUtf8(objective), "C-Apochromat 40x");
  LONG entries = 0;
  ASSERT_EQ(database->GetExcitationCount(folder, dye, &entries), S_OK);
  ASSERT_EQ(entries, 2);
  std::vector<double> read(4);
  ASSERT_EQ(database->GetExcitation(folder, dye, read.data(), entries), S_OK);
  EXPECT_EQ(read, (std::vector<double>{633, 633, 640, 650}));
  // Null data with a count above 0 is refused, unlike the null with count 0 given to WriteDye
  // above.
  EXPECT_EQ(database->SetExcitation(folder, dye, nullptr, 1), E_INVALIDARG);
  // A setter does not create a missing dye: it fails with a not-found error, and the description
  // names the dye.
  EXPECT_EQ(database->SetExcitation(folder, CComBSTR(u"Cy3"), const_cast<double*>(lines), 1),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_NE(ErrorText().find("Cy3"), std::string::npos);
}

TEST_F(DyeDatabaseServerTest, MacrosReachTheMembersByName) {
  ASSERT_EQ(Open(), S_OK);
  CComQIPtr<IDispatch> dispatch(database.p);
  ASSERT_TRUE(dispatch);
  CComDispatchDriver driver(dispatch);
  EXPECT_EQ(driver.InvokeN(u"CreateFolder", {CComVariant(u"Blue\\DAPI")}), S_OK);
  DISPID id = 0;
  ASSERT_EQ(driver.GetIDOfName(u"FolderExists", &id), S_OK);
  // The number matters as well as the name, since a client may keep a DISPID and call Invoke with
  // it directly.
  EXPECT_EQ(id, 27);
  LONG count = 0;
  ASSERT_EQ(database->GetFolderCount(&count), S_OK);
  // "Blue\DAPI" was created in one call and brought its parent "Blue" along, which makes two
  // folders.
  EXPECT_EQ(count, 2);
}

}  // namespace

namespace {

// A client's sink on the database's change events: each as "kind folder dye".
class ChangeSink final : public IDispatch {
 public:
  // Hands out the pointer without counting it, which fits the fixed counts below.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__IDyeDatabaseEvents ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The sink is a local variable of the test, so its life does not depend on references; a
  // constant 1 never leads to deletion.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    // Automation passes arguments in reverse order: index 2 is the first one, the kind, then comes
    // the folder, and index 0 is the dye. An event of another shape is noted as "?" and so fails
    // the comparison in the test.
    if (id == 1 && p->cArgs == 3 && p->rgvarg[2].vt == VT_I4 && p->rgvarg[1].vt == VT_BSTR && p->rgvarg[0].vt == VT_BSTR)
      changes.push_back(std::to_string(p->rgvarg[2].lVal) + " " + BstrToUtf8(p->rgvarg[1].bstrVal) + " " +
                        BstrToUtf8(p->rgvarg[0].bstrVal));
    else
      changes.push_back("?");
    return S_OK;
  }
  std::vector<std::string> changes;
};

TEST_F(DyeDatabaseServerTest, EveryStoredChangeIsToldToTheAdvisedSinksAndARefusedOneIsNot) {
  ChangeSink sink;
  DWORD cookie = 0;
  // Advised before Open, so that the opening itself is the first event recorded.
  ASSERT_EQ(AtlAdvise(database, &sink, IID__IDyeDatabaseEvents, &cookie), S_OK);
  ASSERT_EQ(Open(), S_OK);
  ASSERT_EQ(database->CreateFolder(CComBSTR(u"Grün")), S_OK);
  const std::vector<double> emission = {500, 0.25, 519, 1.0};
  ASSERT_EQ(database->WriteDye(CComBSTR(u"FITC"), CComBSTR(u"Grün"), const_cast<double*>(emission.data()), 2, nullptr,
                               0, CComBSTR(u"")),
            S_OK);
  ASSERT_EQ(database->SetComment(CComBSTR(u"Grün"), CComBSTR(u"FITC"), CComBSTR(u"note")), S_OK);
  ASSERT_EQ(database->RenameDye(CComBSTR(u"Grün"), CComBSTR(u"FITC"), CComBSTR(u"FITC 2")), S_OK);
  // A refused change must leave no entry, so nothing for "missing" may stand between the rename
  // and the folder's deletion.
  EXPECT_NE(database->DeleteDye(CComBSTR(u"Grün"), CComBSTR(u"missing")), S_OK);
  ASSERT_EQ(database->DeleteFolder(CComBSTR(u"Grün")), S_OK);
  ASSERT_EQ(AtlUnadvise(database, IID__IDyeDatabaseEvents, cookie), S_OK);
  ASSERT_EQ(database->CreateFolder(CComBSTR(u"Blue")), S_OK);
  // In order: opened, folder created, dye written, comment set, dye renamed, folder deleted. The
  // separators stay when a name is empty, hence "1" with two spaces. A rename tells the new name,
  // and deleting the folder gives one event although a dye was still in it. "Blue" is absent
  // because it was created after the unadvise.
  EXPECT_EQ(sink.changes, (std::vector<std::string>{"1  ", "2 Grün ", "5 Grün FITC", "9 Grün FITC",
                                                    "7 Grün FITC 2", "3 Grün "}));
}

// The dyes chosen for channels come back latest first, each once, also
// after the file is opened again; a file made before favourites existed
// gets its table on the first choice.
TEST_F(DyeDatabaseServerTest, RecordedChoicesAreTheFavouritesLatestFirstWithoutRepeats) {
  ASSERT_EQ(Open(), S_OK);
  const std::vector<double> emission = {500, 1.0};
  for (const char16_t* dye : {u"FITC", u"GFP"})
    ASSERT_EQ(database->WriteDye(CComBSTR(dye), CComBSTR(u"Green"), const_cast<double*>(emission.data()), 1, nullptr,
                                 0, CComBSTR(u"")),
              S_OK);
  struct Exists {
    const char16_t* folder;
    const char16_t* dye;
    bool exists;
  };
  // Folder and dye must match together: FITC exists, but not under "Red". Unknown or empty names
  // are no error, just a FALSE answer with S_OK.
  for (const Exists& c : {Exists{u"Green", u"FITC", true}, Exists{u"Green", u"Cy5", false},
                          Exists{u"Red", u"FITC", false}, Exists{u"", u"", false}}) {
    VARIANT_BOOL found = VARIANT_TRUE;
    EXPECT_EQ(database->DyeExists(CComBSTR(c.folder), CComBSTR(c.dye), &found), S_OK);
    EXPECT_EQ(found != VARIANT_FALSE, c.exists);
  }
  // The second FITC moves the earlier entry to the front instead of adding a third, so the list
  // reads FITC, GFP.
  for (const char16_t* dye : {u"FITC", u"GFP", u"FITC"}) ASSERT_EQ(database->RecordChoice(CComBSTR(u"Green"), CComBSTR(dye)), S_OK);
  auto favourites = [&] {
    std::vector<std::string> out;
    LONG count = 0;
    EXPECT_EQ(database->GetFavoriteCount(&count), S_OK);
    for (LONG i = 0; i < count; ++i) {
      CComBSTR folder, dye;
      EXPECT_EQ(database->GetFavorite(i, &folder, &dye), S_OK);
      out.push_back(BstrToUtf8(folder) + "/" + BstrToUtf8(dye));
    }
    return out;
  };
  EXPECT_EQ(favourites(), (std::vector<std::string>{"Green/FITC", "Green/GFP"}));
  CComBSTR folder, dye;
  EXPECT_EQ(database->GetFavorite(2, &folder, &dye), E_INVALIDARG);
  // Kept in the file.
  database.Release();
  // A new object has nothing of the old one in memory, so an equal list can only have come from
  // the file.
  ASSERT_EQ(database.CoCreateInstance(CLSID_DyeDatabase, nullptr, CLSCTX_INPROC_SERVER), S_OK);
  ASSERT_EQ(Open(), S_OK);
  EXPECT_EQ(favourites(), (std::vector<std::string>{"Green/FITC", "Green/GFP"}));
}

TEST_F(DyeDatabaseServerTest, AFileWithoutAFavouritesTableGetsOneOnTheFirstChoice) {
  const std::string old = yrel::dao::testing::NewTestDatabasePath("olddye");
  yrel::dao::CreateDatabaseFromScript(old,
                                      "CREATE TABLE [Folders] ([ID] COUNTER PRIMARY KEY, [Path] TEXT(255));"
                                      "CREATE TABLE [Dyes] ([ID] COUNTER PRIMARY KEY, [Folder] LONG, [Name] TEXT(255),"
                                      " [Comment] MEMO, [Mbs] TEXT(255), [Objective] TEXT(255));"
                                      "CREATE TABLE [Emission] ([Dye] LONG, [Position] LONG, [Wavelength] DOUBLE,"
                                      " [Intensity] DOUBLE);"
                                      "CREATE TABLE [Excitation] ([Dye] LONG, [Position] LONG, [Lower] DOUBLE,"
                                      " [Upper] DOUBLE)");
  ASSERT_EQ(database->Open(CComBSTR(old.c_str())), S_OK);
  LONG count = -1;
  // A missing table counts as no favourites, not as an error, so merely reading an old file works.
  EXPECT_EQ(database->GetFavoriteCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // This file holds no folder or dye at all, so a choice is stored without a check that the dye
  // exists.
  ASSERT_EQ(database->RecordChoice(CComBSTR(u"Blue"), CComBSTR(u"DAPI")), S_OK);
  EXPECT_EQ(database->GetFavoriteCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  // Longer than the 255 characters the name columns hold.
  const std::string tooLong(300, 'x');
  EXPECT_EQ(database->RecordChoice(CComBSTR(u"Blue"), CComBSTR(tooLong.c_str())), E_INVALIDARG);
  EXPECT_EQ(database->GetFavoriteCount(&count), S_OK);
  EXPECT_EQ(count, 1) << "a refused choice leaves the favourites";
}

}  // namespace
