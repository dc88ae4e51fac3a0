// A client's view of the FCS display server's method and instrument
// objects: the device, the method database and the measure parameters that
// "Corvisto.Document" hands out, called by DISPID on the hardware server's
// double and on the simulated instrument.
#include "fcs/display/tests/CorvistoClientFixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "fcs/display/objects/FcsControllerDriver.h"
#include "hardware/testing/doubles/FakeFcsUnit.h"
#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/base/ManualClock.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "platform/dao/Dao.h"
#include "platform/dao/OleVariant.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

using namespace yrel::fcs::testing::client;
using yrel::fcs::testing::TestHost;
namespace dispid = yrel::fcs;

// An argument or answer by value.
struct Value {
  // Owns the string or object reference, so the plain VARIANT copies that Late::Invoke makes stay
  // valid as long as the Value lives.
  CComVariant v;
  Value() = default;
  Value(int value) : v(static_cast<LONG>(value)) {}
  Value(double value) : v(value) {}
  Value(const char* text) : v(text) {}
  // Flags travel as 16-bit integers, -1 for true. A plain int would become VT_I4, and tests that
  // compare the answer's type would fail. Setting vt by hand is fine here because the new variant
  // is empty and owns nothing.
  static Value I2(SHORT value) {
    Value out;
    out.v.vt = VT_I2, out.v.iVal = value;
    return out;
  }
  // The assignment takes a reference that the variant gives back at its end. A null object still
  // makes a VT_DISPATCH argument holding a null pointer, which is how a test passes "none".
  static Value Object(IDispatch* object) {
    Value out;
    out.v = object;
    return out;
  }
};

// Late-bound calls on one object, arguments first to last.
class Late {
 public:
  // Keeps the bare pointer and takes no reference, so something else must hold the object while
  // calls are made through it. The fixtures keep a CComPtr beside their Late for this.
  explicit Late(IDispatch* object = nullptr) : m_object(object) {}
  IDispatch* get() const { return m_object; }
  // Each call passes its arguments by value, so args owns strings and objects until Invoke
  // returns. A failing call is reported by the returned HRESULT; the callers below turn it into a
  // test failure.
  HRESULT Invoke(DISPID id, WORD flags, std::vector<Value> args, CComVariant& result) const {
    std::vector<VARIANT> raw;
    // IDispatch wants the last argument first. Put(35, {1, 2}) therefore sends rgvarg[0] = 2, the
    // new value, and rgvarg[1] = 1, the index. The copies are shallow and must not be cleared, as
    // args still owns their contents.
    for (auto it = args.rbegin(); it != args.rend(); ++it) raw.push_back(it->v);
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = flags == DISPATCH_PROPERTYPUT;
    // A property put must name its value argument DISPID_PROPERTYPUT. That one name belongs to
    // rgvarg[0], which holds the last of args after the reversal; indexes before it stay unnamed.
    DISPPARAMS params{raw.data(), put ? &named : nullptr, static_cast<UINT>(raw.size()), put ? 1u : 0u};
    result.Clear();
    return m_object->Invoke(id, IID_NULL, 0, flags, &params, put ? nullptr : &result, nullptr, nullptr);
  }
  // Asks as method and property get together, so a test need not know which of the two a member
  // is. A failed call is noted against its DISPID and the test goes on with the cleared result.
  CComVariant Get(DISPID id, std::vector<Value> args = {}, WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET) const {
    CComVariant result;
    EXPECT_EQ(Invoke(id, flags, std::move(args), result), S_OK) << "DISPID " << id;
    return result;
  }
  void Put(DISPID id, std::vector<Value> args) const {
    CComVariant none;
    EXPECT_EQ(Invoke(id, DISPATCH_PROPERTYPUT, std::move(args), none), S_OK) << "DISPID " << id;
  }
  LONG I4(DISPID id, std::vector<Value> args = {}) const { return Number<LONG>(id, std::move(args), VT_I4); }
  SHORT I2(DISPID id, std::vector<Value> args = {}) const { return Number<SHORT>(id, std::move(args), VT_I2); }
  double R8(DISPID id, std::vector<Value> args = {}) const { return Number<double>(id, std::move(args), VT_R8); }
  std::string Text(DISPID id, std::vector<Value> args = {}) const {
    CComVariant result = Get(id, std::move(args));
    EXPECT_EQ(result.vt, VT_BSTR) << "DISPID " << id;
    return result.vt == VT_BSTR ? yrel::com::BstrToUtf8(result.bstrVal) : std::string("<none>");
  }
  // The returned CComPtr takes a reference of its own before result drops the one the call handed
  // over, so the caller ends with exactly one. A VT_DISPATCH answer with a null pointer passes and
  // gives a null CComPtr.
  CComPtr<IDispatch> Object(DISPID id, std::vector<Value> args = {}) const {
    CComVariant result = Get(id, std::move(args));
    EXPECT_EQ(result.vt, VT_DISPATCH) << "DISPID " << id;
    return CComPtr<IDispatch>(result.vt == VT_DISPATCH ? result.pdispVal : nullptr);
  }

 private:
  template <class T>
  T Number(DISPID id, std::vector<Value> args, VARTYPE type) const {
    // Converts before reading, so a member's own numeric type is not checked: member 80 of the
    // measure parameters is read with I4 in one test and with R8 in another. The type argument
    // picks the union field and has to fit T, which I4, I2 and R8 see to.
    CComVariant result = Get(id, std::move(args));
    CComVariant converted;
    EXPECT_EQ(VariantChangeType(&converted, &result, 0, type), S_OK) << "DISPID " << id;
    return type == VT_R8 ? static_cast<T>(converted.dblVal) : type == VT_I2 ? static_cast<T>(converted.iVal)
                                                                              : static_cast<T>(converted.lVal);
  }
  IDispatch* m_object;
};

// The root's members and those of the objects it hands out.
enum : DISPID { kRootMeasureParameters = 7, kRootMethodDatabase = 8, kRootDevice = 9, kRootStartMeasure = 10,
                kRootStopMeasureAndWait = 16, kRootSaveMeasureParams = 27 };
enum : DISPID { kDbMethodMove = 2, kDbMethodCount = 4, kDbMethodName = 5, kDbMethodAdd = 11, kDbMethodParameters = 13,
                kDbCarrierCount = 17, kDbBeamPathMove = 23, kDbBeamPathCount = 25, kDbBeamPathName = 26,
                kDbBeamPathAdd = 27, kDbBeamPathDelete = 28, kDbBeamPathInUse = 29, kDbMethodsUsingBeamPath = 30 };

// Looking also empties the record, so a second call returns just what was shown since the first. A
// test that checks one message twice has to keep the vector, and a bare Boxes() call serves to
// drop old messages.
std::vector<std::string> Boxes() {
  std::vector<std::string> texts = ShownTexts(yrel::platform::TakeUiCalls());
  for (std::string& noted : yrel::fcs::testing::BoxAndNotedTexts({})) texts.push_back(std::move(noted));
  return texts;
}


bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// The method database as a second connection sees it.
long CountRows(const char* sql, std::vector<COleVariant> values = {}) {
  // Opens a connection of its own, so the count covers what has reached the file, not values the
  // server still holds in memory.
  CDaoDatabase database;
  database.Open("C:\\METHODS\\Methods.mdb");
  CDaoRecordset rows(&database);
  rows.Open(dbOpenSnapshot, sql, values);
  // Walks the rows because a DAO snapshot's record count covers the rows visited so far, not the
  // whole result.
  long count = 0;
  while (!rows.IsEOF()) ++count, rows.MoveNext();
  rows.Close();
  database.Close();
  return count;
}

// Reads one column of one method as a number through a separate connection. No such method gives
// an empty variant, which converts to 0; a value that cannot convert, such as a database null,
// gives -12345. An expected 0 therefore does not prove that the row exists.
double ColumnValue(const char* column, const char* method) {
  CDaoDatabase database;
  database.Open("C:\\METHODS\\Methods.mdb");
  CDaoRecordset rows(&database);
  // The column name goes into the SQL text because a parameter can stand for a value but not for a
  // field name. The method name is passed as a parameter and needs no quoting.
  rows.Open(dbOpenSnapshot, (std::string("SELECT [") + column + "] FROM [FcsMethods] WHERE [IDMethodName] = ?").c_str(),
            {COleVariant(method)});
  COleVariant value = rows.IsEOF() ? COleVariant() : rows.GetFieldValue(column);
  rows.Close();
  database.Close();
  COleVariant converted;
  return SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_R8)) ? converted.dblVal : -12345.0;
}

// Every test starts from the template database.
void FreshMethodDatabase() { DeleteFileA("C:\\METHODS\\Methods.mdb"); }

// ---- the device on the hardware server's double ----

class CorvistoDeviceOnDouble : public CorvistoOnDoubleTest {
 protected:
  // The hardware must be complete before SetControlProgram, because binding the root reads the
  // description. The unit, the document class and the collimator's default of 120 are therefore
  // set first.
  void SetUp() override {
    CorvistoOnDoubleTest::SetUp();
    yrel::hardware::testing::AddFcsUnit(server);
    documentClass = std::make_unique<yrel::hardware::testing::FakeDocumentClass>(server);
    standIn->Answer(dispid::kDispGetCollimatorDefaultPosition, CComVariant(LONG(120)));
    Create();
    SetControlProgram(server.Document());
    // Drops whatever the binding showed, so tests can count messages from zero.
    yrel::platform::TakeUiCalls();
    // The same Late first calls the root to fetch the device object and is then pointed at that
    // object. deviceObject holds the reference that keeps it alive.
    device = Late(root.p);
    deviceObject = device.Object(kRootDevice);
    device = Late(deviceObject);
  }
  void TearDown() override {
    // The client's reference must go before the base class releases the root and asks COM to
    // unload unused libraries; an object still held would outlive that step.
    deviceObject.Release();
    CorvistoOnDoubleTest::TearDown();
    // Goes last, so the hardware server's class is still there while the root lets go of its
    // control program.
    documentClass.reset();
  }
  // Each connection to the hardware asks the document for its hardware objects, so counting that
  // call counts connections.
  int Connections() const { return server.CountCalls("pHardwareObjects"); }
  std::unique_ptr<yrel::hardware::testing::FakeDocumentClass> documentClass;
  CComPtr<IDispatch> deviceObject;
  Late device;
};

// One table covers the members in their plain form: counts, names, wavelengths, limits and flags.
// Indexes outside a list are part of it and must give the neutral answer, an empty text or 0, with
// no message.
TEST_F(CorvistoDeviceOnDouble, EveryMemberAnswersByDispidFromOneReadingOfTheDescription) {
  struct Case {
    DISPID id;
    std::vector<Value> args;
    Value expected;
  };
  // The C++ type of an expected value matters, as the answer's variant type is compared too: an
  // int stands for VT_I4, Value::I2 for a flag, a double for VT_R8. Member 12 finds a laser by
  // wavelength with some tolerance: 5.43e-7 + 1e-15, off by a millionth of a nanometre, still
  // gives HeNe, while 6.33e-7 gives nothing.
  const std::vector<Case> cases = {
      {1, {}, 2},
      {2, {0}, 2}, {2, {1}, 1}, {2, {2}, 0},
      {3, {0}, "FCS_EF1"}, {3, {1}, "FCS_EF2"}, {3, {2}, ""},
      {4, {0, 1}, "LP 505"}, {4, {0, 2}, ""},
      {5, {0}, 2}, {5, {1}, 1},
      {6, {}, "FCS_MBS"}, {7, {}, "FCS_DBS"},
      {8, {0, 1}, "HFT 488/633"}, {8, {1, 0}, "NFT 635"},
      // 488 and 543 nm are FCS lines; 514 nm lies on the 488 nm line.
      {9, {}, 3},
      {10, {0}, 4.88e-7}, {10, {1}, 5.43e-7}, {10, {2}, 5.14e-7}, {10, {3}, 0.0}, {10, {-1}, 0.0},
      {11, {1}, "HeNe"}, {11, {2}, "Argon"}, {11, {3}, ""},
      {12, {5.43e-7}, "HeNe"}, {12, {5.43e-7 + 1e-15}, "HeNe"}, {12, {6.33e-7}, ""},
      {13, {0}, "FCS_PH1"}, {13, {1}, "FCS_PH2"}, {13, {2}, ""},
      {14, {0}, 2e-5}, {15, {1}, 2e-4}, {14, {2}, 0.0},
      {16, {0}, -1000}, {17, {0}, 1000}, {18, {1}, -900}, {19, {1}, 900}, {20, {0}, -800}, {21, {0}, 800},
      {21, {5}, 0},
      {22, {}, Value::I2(-1)}, {23, {}, Value::I2(0)},
      {24, {}, "FCS_COLL_VIS"}, {25, {}, ""},
      {26, {}, 0}, {27, {}, 400}, {28, {}, 0}, {29, {}, 0},
      {35, {}, 120}, {36, {}, 120},
  };
  // Taken after SetUp, so the connections made while binding are left out of the difference
  // checked below.
  const int before = Connections();
  for (const Case& c : cases) {
    const CComVariant answer = device.Get(c.id, c.args);
    CComVariant expected = c.expected.v;
    if (expected.vt == VT_R8) {
      EXPECT_EQ(answer.vt, VT_R8) << "DISPID " << c.id;
      // The tolerance takes up rounding in the last digits yet stays a thousand times below the
      // 1e-15 offset used in the table.
      EXPECT_NEAR(answer.dblVal, expected.dblVal, 1e-18) << "DISPID " << c.id;
    } else {
      // Both sides become text, so one comparison serves strings and integers alike. The types are
      // compared separately, because 2 as VT_I2 and 2 as VT_I4 give the same text.
      CComVariant got, wanted;
      ASSERT_EQ(VariantChangeType(&got, &answer, 0, VT_BSTR), S_OK) << "DISPID " << c.id;
      ASSERT_EQ(VariantChangeType(&wanted, &expected, 0, VT_BSTR), S_OK) << "DISPID " << c.id;
      EXPECT_EQ(answer.vt, expected.vt) << "DISPID " << c.id;
      EXPECT_EQ(yrel::com::BstrToUtf8(got.bstrVal), yrel::com::BstrToUtf8(wanted.bstrVal)) << "DISPID " << c.id;
    }
  }
  // The description was read when the root bound (its measure parameters
  // took the instrument's pinholes and lines): one connection per
  // collimator default since.
  EXPECT_EQ(Connections() - before, 2);
  EXPECT_TRUE(Boxes().empty());
}

// Laser state can change at any time, so these members are not answered from the kept description.
// The test counts connections for that, then checks that bad power values stop before the hardware
// and that an unknown laser is reported by one member but not by another.
TEST_F(CorvistoDeviceOnDouble, LaserMembersAskTheServerEachTimeAndRefuseWhatTheLaserCannotTake) {
  const int before = Connections();
  EXPECT_DOUBLE_EQ(device.R8(30, {"Argon"}), 0.025);  // 25 mW
  EXPECT_DOUBLE_EQ(device.R8(31, {"Argon"}), 0.4);    // 40 %
  EXPECT_EQ(device.I2(33, {"Argon"}), -1);            // on
  EXPECT_EQ(device.I2(33, {"HeNe"}), -1);             // standby counts as on
  EXPECT_EQ(device.I2(34, {"Argon"}), -1);
  EXPECT_EQ(Connections() - before, 5) << "one connection per laser question";
  EXPECT_TRUE(Boxes().empty());

  EXPECT_EQ(device.I2(32, {"Argon", 0.5}), -1);
  // The client gives a fraction and the hardware takes percent: 0.5 arrives as 50. The three
  // refused values below must leave this 50 in place.
  EXPECT_EQ(server.FindDevice("pLasers", "Argon")->answers["dTotalPowerPerc"], "50");
  // NaN is tried beside 1.5 and -0.1 because each comparison with it is false: a check for "below
  // 0 or above 1" alone would let it through to the laser.
  for (double outside : {1.5, -0.1, std::nan("")}) {
    // Clears the earlier, accepted write, so the loop below sees only the calls of this attempt.
    server.ClearCalls();
    EXPECT_EQ(device.I2(32, {"Argon", outside}), 0) << outside;
    for (const std::string& call : server.CallsNow()) EXPECT_EQ(call.find("put_dTotalPowerPerc"), std::string::npos);
    EXPECT_TRUE(Contains(Boxes(), "between 0 and 1")) << outside;
  }
  EXPECT_EQ(server.FindDevice("pLasers", "Argon")->answers["dTotalPowerPerc"], "50") << "kept";

  EXPECT_EQ(device.I2(34, {"Nobody"}), 0);
  EXPECT_TRUE(Boxes().empty()) << "an availability question says nothing";
  // Unlike the availability question before it, asking an unknown laser for its power answers 0
  // and shows exactly one message.
  EXPECT_EQ(device.R8(30, {"Nobody"}), 0.0);
  const auto shown = Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("No access to laser Nobody."), std::string::npos) << shown[0];
}

TEST_F(CorvistoDeviceOnDouble, OneChannelAMissingFilterSetAndItsRepairAndALaserLineEvent) {
  // A missing emission filter set, told by a laser-line event: every
  // member neutral, the message once per try.
  yrel::hardware::testing::FakeDevice saved = *server.FindDevice("pFilterSets", "FCS_EF1");
  // The device was copied first, because the removal discards it and the same filter set is put
  // back further down.
  ASSERT_TRUE(server.RemoveDevice("pFilterSets", "FCS_EF1"));
  // This set stays away for the rest of the test. Without it the repaired device has one channel
  // instead of two.
  server.RemoveDevice("pFilterSets", "FCS_DBS");
  VARIANT none;
  VariantInit(&none);
  // The description is kept between requests. Without this event the members would go on answering
  // from the reading taken before the filter sets went.
  ASSERT_EQ(server.FirePropertyEvent(22, "LaserLines", 0, none), S_OK);
  TestHost::Drain();
  EXPECT_EQ(device.I4(1), 0);
  EXPECT_EQ(device.Text(6), "");
  auto shown = Boxes();
  EXPECT_TRUE(Contains(shown, "Can not find FCM emission filter1 in system configuration.")) << shown.size();
  // The boxes of the two requests above were already taken, so the single box counted next belongs
  // to this one request.
  EXPECT_EQ(device.I4(9), 0);
  EXPECT_EQ(Boxes().size(), 1u) << "each request tries again";
  // No event follows the repair: a failed reading is not kept, so the next request reads again by
  // itself and succeeds.
  server.devices["pFilterSets"].push_back(saved);
  // Repaired, and without the dichroic splitter: one channel.
  EXPECT_EQ(device.I4(1), 1);
  EXPECT_EQ(device.Text(3, {1}), "");
  EXPECT_EQ(device.Text(13, {1}), "");
  EXPECT_EQ(device.I4(5, {1}), 0);
  // The splitter's name is still answered although its filter set is gone; its absence shows in
  // the channel count and in the second channel's neutral answers.
  EXPECT_EQ(device.Text(7), "FCS_DBS");
  EXPECT_TRUE(Boxes().empty());

  // The laser lines changed: the next request reads the description again.
  const int before = Connections();
  EXPECT_EQ(device.I4(9), 3);
  // An unchanged count proves that the answer came from the kept description. The event below
  // drops it, and the same question then costs exactly one connection.
  EXPECT_EQ(Connections(), before) << "kept";
  ASSERT_EQ(server.FirePropertyEvent(22, "LaserLines", 0, none), S_OK);
  TestHost::Drain();
  EXPECT_EQ(device.I4(9), 3);
  EXPECT_EQ(Connections(), before + 1);
}

// ---- the method database, from the template ----

class CorvistoMethodDatabase : public CorvistoServerTest {
 protected:
  // The old file must be deleted before Create, while no server has it open. No control program is
  // set here, so these tests run on the database alone, without hardware.
  void SetUp() override {
    CorvistoServerTest::SetUp();
    FreshMethodDatabase();
    Create();
    database = Late(root.p);
    databaseObject = database.Object(kRootMethodDatabase);
    ASSERT_TRUE(databaseObject);
    database = Late(databaseObject);
  }
  void TearDown() override {
    // Released ahead of the root, so that no database object is left when the base class ends the
    // server.
    databaseObject.Release();
    CorvistoServerTest::TearDown();
  }
  CComPtr<IDispatch> databaseObject;
  Late database;
};

// Walks the method list as a client would: by name, by index, past the end, then adding and
// deleting. Failed moves answer 0 without a message and leave the current entry alone.
TEST_F(CorvistoMethodDatabase, ListsCountMoveByNameAndIndexAndAddUniqueNames) {
  EXPECT_EQ(database.I4(kDbMethodCount), 3);
  EXPECT_EQ(database.I4(kDbCarrierCount), 3);
  EXPECT_EQ(database.I4(kDbBeamPathCount), 5);
  // The search ignores case: "autocorr cy5" finds the row stored as "Autocorr Cy5".
  EXPECT_EQ(database.I2(kDbMethodMove, {"autocorr cy5"}), -1);
  EXPECT_EQ(database.Text(kDbMethodName), "Autocorr Cy5");
  EXPECT_EQ(database.Text(10), "633/Cy5");
  EXPECT_EQ(database.I2(kDbMethodMove, {"No such method"}), 0);
  EXPECT_EQ(database.I2(3, {"No such method"}), 0);
  // A set, because the order of the rows is not promised. Three indexes that give these three
  // names must each have reached a different row.
  std::set<std::string> byIndex;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(database.I2(1, {i}), -1) << i;
    byIndex.insert(database.Text(kDbMethodName));
  }
  EXPECT_EQ(byIndex, (std::set<std::string>{"Autocorr Cy5", "Autocorr Rhodamine 6G", "Cross Correlation RhGreen/Cy5"}));
  const std::string last = database.Text(kDbMethodName);
  // Valid indexes are 0 to 2 here, so 3 is the first one past the end.
  EXPECT_EQ(database.I2(1, {3}), 0) << "beyond the last row";
  EXPECT_EQ(database.Text(kDbMethodName), last) << "stays where it was";
  EXPECT_EQ(database.I4(32), 0);
  EXPECT_TRUE(Boxes().empty());

  // An added method becomes the current one, which is why its name can be read straight away and
  // why the delete below removes the second new entry.
  EXPECT_EQ(database.I2(kDbMethodAdd), -1);
  EXPECT_EQ(database.Text(kDbMethodName), "New Entry");
  EXPECT_EQ(database.I2(kDbMethodAdd), -1);
  const std::string second = database.Text(kDbMethodName);
  // rfind from position 0 tests for a prefix. "New Entry" is taken by the first addition, so the
  // second name gets a suffix, recognised by its " , ".
  EXPECT_EQ(second.rfind("New Entry ", 0), 0u) << second;
  EXPECT_NE(second.find(" , "), std::string::npos) << second;
  EXPECT_EQ(database.I4(kDbMethodCount), 5);
  EXPECT_EQ(database.I2(12), -1);  // MethodDelete
  EXPECT_EQ(database.I4(kDbMethodCount), 4);
}

// A row that another connection deleted under an open list: a search by
// name meets a database error, told by the plain form only.
TEST_F(CorvistoMethodDatabase, ASilentMoveByNameHidesTheDatabaseErrorAPlainOneShows) {
  struct Case {
    DISPID count, name, move, silent;
    const char *table, *key;
  };
  const Case cases[] = {
      {kDbMethodCount, kDbMethodName, kDbMethodMove, 3, "FcsMethods", "IDMethodName"},
      {kDbCarrierCount, 18, 15, 16, "FcsSampleCarriers", "IDSampleCarrier"},
      {kDbBeamPathCount, kDbBeamPathName, kDbBeamPathMove, 24, "FcsBeamPath", "IDBeamPath"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // Reading the count opens the list, which must happen before the row is deleted behind its
    // back. More than one row is needed, so the list does not become empty.
    ASSERT_GT(database.I4(c.count), 1);
    const std::string gone = database.Text(c.name);
    {
      // The inner block ends this connection before the server searches again, so the server meets
      // a missing row and not an open rival.
      CDaoDatabase other;
      other.Open("C:\\METHODS\\Methods.mdb");
      other.Execute((std::string("DELETE FROM [") + c.table + "] WHERE [" + c.key + "] = ?").c_str(),
                    {COleVariant(gone.c_str())});
      other.Close();
    }
    EXPECT_TRUE(Boxes().empty());
    // No row has this name, so a match cannot end the search before it reaches the deleted row.
    // Both forms answer 0; what separates them is the message.
    EXPECT_EQ(database.I2(c.silent, {"No such entry"}), 0);
    EXPECT_TRUE(Boxes().empty()) << "silent";
    EXPECT_EQ(database.I2(c.move, {"No such entry"}), 0);
    const auto shown = Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Database access error"), std::string::npos) << shown[0];
  }
}

// A beam path is shared by name, so deleting one that a method uses would leave that method
// without it. Three members deal with this: the list of users is silent, while the delete and the
// in-use question both show the message.
TEST_F(CorvistoMethodDatabase, ABeamPathThatMethodsUseIsNotDeletedAndANewOneIs) {
  ASSERT_EQ(database.I2(kDbBeamPathMove, {"633/Cy5"}), -1);
  EXPECT_EQ(database.Text(kDbMethodsUsingBeamPath), "Autocorr Cy5");
  EXPECT_TRUE(Boxes().empty()) << "the list says nothing";
  EXPECT_EQ(database.I2(kDbBeamPathDelete), 0);
  auto shown = Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "The Beam path\n633/Cy5\nis used in Method\nAutocorr Cy5\nand can therefore not be deleted or modified.");
  EXPECT_EQ(database.I2(kDbBeamPathInUse), -1);
  EXPECT_EQ(Boxes(), shown) << "the same message";
  EXPECT_EQ(database.I4(kDbBeamPathCount), 5);

  // The new path becomes current and no method names it, so the in-use question turns to 0 without
  // a message and the delete goes through, bringing the count back to 5.
  EXPECT_EQ(database.I2(kDbBeamPathAdd), -1);
  EXPECT_EQ(database.Text(kDbBeamPathName), "New Entry");
  Late beamPath(database.Object(31));
  EXPECT_EQ(beamPath.R8(2), 0.0) << "a new beam path was never adjusted";
  EXPECT_EQ(database.I2(kDbBeamPathInUse), 0);
  EXPECT_EQ(database.Text(kDbMethodsUsingBeamPath), "");
  EXPECT_EQ(database.I2(kDbBeamPathDelete), -1);
  EXPECT_EQ(database.I4(kDbBeamPathCount), 5);
  EXPECT_TRUE(Boxes().empty());
}

// A directory in the file's place makes opening fail for as long as it stays. Each member must
// then give its neutral answer, and the failure must not stick: once the directory is gone the
// same object works again.
TEST_F(CorvistoMethodDatabase, ADatabaseThatCannotOpenAnswersFalseAndIsTriedAgainEachTime) {
  // The folder may already be there, so the result is not checked. The directory on the next line
  // must be new, which works because SetUp deleted the file of that name.
  CreateDirectoryA("C:\\METHODS", nullptr);
  ASSERT_TRUE(CreateDirectoryA("C:\\METHODS\\Methods.mdb", nullptr));  // no file can open there
  EXPECT_EQ(database.I2(kDbBeamPathInUse), -1) << "never opens: not open counts as in use";
  EXPECT_TRUE(Contains(Boxes(), "The Methods Database is not open."));
  EXPECT_EQ(database.I4(kDbMethodCount), 0);
  // The boxes of the in-use question were taken just above, so these come from asking for the
  // count.
  const size_t first = Boxes().size();
  EXPECT_GT(first, 0u) << "the opening said why";
  EXPECT_EQ(database.I2(kDbMethodMove, {"Autocorr Cy5"}), 0);
  EXPECT_EQ(database.Text(kDbMethodName), "");
  EXPECT_EQ(database.I2(kDbBeamPathDelete), 0);
  // The member succeeds but hands out a null object, so a client has to test the pointer and not
  // just the result code.
  CComVariant none = database.Get(kDbMethodParameters);
  EXPECT_TRUE(none.vt == VT_DISPATCH && !none.pdispVal);
  EXPECT_GT(Boxes().size(), 0u) << "each call tried again";
  ASSERT_TRUE(RemoveDirectoryA("C:\\METHODS\\Methods.mdb"));
  EXPECT_EQ(database.I4(kDbMethodCount), 3) << "and opens once it can";
}

// The kinds of a bound property: what a write reaches.
TEST_F(CorvistoMethodDatabase, BoundPropertiesWriteTheirColumnAndSomeStampTheMethodsDate) {
  // The parameters object stays bound to this row, so each put below goes to the file at once. The
  // test reads the column through another connection to prove it.
  ASSERT_EQ(database.I2(kDbMethodMove, {"Autocorr Rhodamine 6G"}), -1);
  CComPtr<IDispatch> parametersObject = database.Object(kDbMethodParameters);
  Late parameters(parametersObject);
  struct Case {
    DISPID id;
    const char* column;
    Value value;
    double stored;  // the column afterwards
    bool stamps;
  };
  // Settings that shape the measurement or its evaluation stamp the method's date; the print and
  // display settings, 27, 16 and 18, do not. Member 18 also shows how flags are stored: 2 goes in,
  // -1 is in the column.
  const std::vector<Case> cases = {
      {30, "MeasureTime", 2.5, 2.5, true},          {31, "BleachTime", 0.3, 0.3, true},
      {11, "WorkingDirection", 1, 1, true},         {14, "KineticsCount", 7, 7, true},
      {28, "FitAverageType", 2, 2, true},           {29, "FitOutlierTest", 1, 1, true},
      {27, "AutoPrintMode", 3, 3, false},           {16, "DisplayCountRate", Value::I2(0), 0, false},
      {18, "DisplayCountRateHistogram", Value::I2(2), -1, false}, {89, "AOTFFactor", 4, 4, true},
  };
  const char* method = "Autocorr Rhodamine 6G";
  for (const Case& c : cases) {
    // Puts a known old date in place before each write. Dates count in days from the end of 1899,
    // so 1.0 cannot be mistaken for the present, which lies above 40000. A value still at 1.0
    // afterwards means that nothing was stamped.
    parameters.Put(6, {1.0});  // MethodDateTime
    parameters.Put(c.id, {c.value});
    EXPECT_DOUBLE_EQ(ColumnValue(c.column, method), c.stored) << c.column;
    const double stamped = parameters.R8(6);
    if (c.stamps) EXPECT_GT(stamped, 40000.0) << c.column;
    else EXPECT_EQ(stamped, 1.0) << c.column;
    EXPECT_DOUBLE_EQ(ColumnValue("MethodDateTime", method), stamped) << c.column;
  }
  EXPECT_EQ(parameters.I2(18), -1) << "a flag set to 2 reads back as -1";
  // Comes after the loop because ColumnValue looks the row up by its old name. The bar is replaced
  // by a capital I, and the database object sees the new name since both stand on the same row.
  parameters.Put(1, {"Renamed|Method"});
  EXPECT_EQ(parameters.Text(1), "RenamedIMethod");
  EXPECT_EQ(database.Text(kDbMethodName), "RenamedIMethod");
  EXPECT_TRUE(Boxes().empty());
}

// A bound list is a set of rows that belong to the method, and its count property adds or deletes
// such rows. The test checks the stored rows, not just the answers, and then that bad counts and
// indexes change nothing.
TEST_F(CorvistoMethodDatabase, BoundListsReadTheMethodsRowsAndCountsResizeThem) {
  ASSERT_EQ(database.I2(kDbMethodMove, {"Autocorr Cy5"}), -1);
  CComPtr<IDispatch> parametersObject = database.Object(kDbMethodParameters);
  Late parameters(parametersObject);
  const COleVariant method("Autocorr Cy5");
  EXPECT_EQ(parameters.I4(34), 3);  // CorrelationCount
  EXPECT_EQ(parameters.R8(35, {0}), 1.0) << "channel A of the first correlation";
  EXPECT_EQ(parameters.I4(58), 1);
  EXPECT_EQ(parameters.Text(59, {0}), "HeNe2");
  EXPECT_EQ(parameters.I4(67), 2);
  EXPECT_EQ(parameters.Text(68, {1}), "FCS_PH2");

  // Arguments are index, then value: entry 1 becomes 4 while entry 0 keeps 0, so a write does not
  // spill into its neighbours.
  parameters.Put(95, {1, 4});  // NumberCutSections of the second correlation only
  EXPECT_EQ(parameters.I4(95, {1}), 4);
  EXPECT_EQ(parameters.I4(95, {0}), 0);
  // Raising the count from 3 to 5 adds two rows; entry 4 is the last of them and shows the default
  // of 6.
  parameters.Put(34, {5});
  EXPECT_EQ(CountRows("SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ?", {method}), 5);
  EXPECT_EQ(parameters.I4(80, {4}), 6) << "a new entry has the defaults";
  // A count of 0 deletes all the method's rows in that table.
  parameters.Put(63, {0});  // AttenuatorPowersCount
  EXPECT_EQ(CountRows("SELECT * FROM [FcsAttenuatorPowers] WHERE [IDMethodName] = ?", {method}), 0);

  // Bad counts and indexes: nothing deleted, nothing stamped, the report.
  parameters.Put(6, {1.0});
  parameters.Put(34, {-1});
  EXPECT_TRUE(Contains(Boxes(), "negative count"));
  EXPECT_EQ(CountRows("SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ?", {method}), 5);
  // With five correlations the valid indexes are 0 to 4. A write to 9 is refused with a message,
  // and the read of 9 below also reports and answers 0.
  parameters.Put(35, {9, 2});
  EXPECT_TRUE(Contains(Boxes(), "Invalid index for Scan parameter access!"));
  EXPECT_EQ(parameters.R8(6), 1.0) << "no date stamped";
  EXPECT_EQ(parameters.R8(35, {9}), 0.0);
  EXPECT_TRUE(Contains(Boxes(), "Invalid index"));
}

// Marks put on a carrier as the first call after it became current reach
// its stored distribution (its grid is read first), and read back: the
// whole distribution at once, or one chamber.
TEST_F(CorvistoMethodDatabase, MarksPutRightAfterACarrierBecameCurrentAreStored) {
  enum : DISPID { kDbCarrierMoveSilent = 16, kDbCarrierParameters = 21, kDistribution = 12, kInChamber = 13 };
  struct Case {
    const char* how;
    bool whole;
  };
  for (const Case& c : {Case{"distribution", true}, Case{"one chamber", false}}) {
    SCOPED_TRACE(c.how);
    // Moving away first makes the next move a real change, so the carrier is freshly current and
    // its grid not yet read. In the second round the 96 well carrier would otherwise still be
    // current from the first.
    ASSERT_EQ(database.I2(kDbCarrierMoveSilent, {"single coverslip"}), -1);
    ASSERT_EQ(database.I2(kDbCarrierMoveSilent, {"96 well MTP"}), -1);
    CComPtr<IDispatch> carrierObject = database.Object(kDbCarrierParameters);
    Late carrier(carrierObject);
    // The two rounds use different chambers, so a mark left by the first cannot make the second
    // pass.
    const int chamber = c.whole ? 13 : 40;
    if (c.whole) {
      // The distribution holds four bytes for each of the 96 chambers. Chamber 13 starts at byte
      // 52, and a 1 there marks it as a little-endian 32-bit number.
      std::vector<BYTE> bytes(96 * 4, 0);
      bytes[4 * chamber] = 1;
      Value marks;
      marks.v = COleVariant(bytes);
      carrier.Put(kDistribution, {marks});
    } else {
      carrier.Put(kInChamber, {chamber, Value::I2(-1)});
    }
    const CComVariant stored = carrier.Get(kDistribution);
    ASSERT_EQ(stored.vt, VT_ARRAY | VT_UI1);
    const std::vector<BYTE> read = yrel::dao::VariantBytes(stored);
    ASSERT_EQ(read.size(), 96u * 4) << "8 x 12 chambers";
    EXPECT_EQ(read[4 * chamber], 1);
    // One mark, two forms: the distribution holds 1 for the chamber, while the single-chamber
    // member answers -1, the usual value for true.
    EXPECT_EQ(carrier.I2(kInChamber, {chamber}), -1);
    // Takes the mark off again, so the next round starts from an unmarked carrier.
    carrier.Put(kInChamber, {chamber, Value::I2(0)});
  }
}

// ---- measure parameters in memory ----

TEST_F(CorvistoServerTest, UnboundParametersKeepTheirThresholdsListsAndDateInMemory) {
  // No control program is set and no method is chosen, so these parameters have neither a
  // controller nor a database row behind them. Writes must live in the object alone, and the date
  // must stay as it was when the object was made.
  Create();
  CComPtr<IDispatch> parametersObject = Late(root.p).Object(kRootMeasureParameters);
  Late parameters(parametersObject);
  const double created = parameters.R8(6);
  parameters.Put(30, {2.0});
  EXPECT_EQ(parameters.R8(6), created) << "no date without a row";
  EXPECT_EQ(parameters.R8(30), 2.0);

  // One step: the member to write, then the two percentages and the four factors expected after
  // it.
  struct Threshold {
    DISPID set;
    Value value;
    double high, low;
    LONG rightHigh, leftHigh, rightLow, leftLow;
  };
  // A threshold in percent is right / left * 100: 5550 / 10000 gives 55.5, and raising the low
  // left factor to 20000 turns 7000 / 10000 = 70 into 35. Writing 0 percent is raised to 0.01,
  // which is a right factor of 1, whereas a right factor of 0 reads as 100. The steps build on
  // each other, so their order matters.
  const std::vector<Threshold> steps = {
      {82, 55.5, 55.5, 70.0, 5550, 10000, 7000, 10000},
      {73, 20000, 55.5, 35.0, 5550, 10000, 7000, 20000},
      {70, 3, 0.03, 35.0, 3, 10000, 7000, 20000},
      {82, 0.0, 0.01, 35.0, 1, 10000, 7000, 20000},
      {70, 0, 100.0, 35.0, 0, 10000, 7000, 20000},
  };
  for (const Threshold& t : steps) {
    parameters.Put(t.set, {t.value});
    EXPECT_NEAR(parameters.R8(82), t.high, 1e-9) << t.set;
    EXPECT_NEAR(parameters.R8(83), t.low, 1e-9) << t.set;
    EXPECT_EQ(parameters.I4(70), t.rightHigh) << t.set;
    EXPECT_EQ(parameters.I4(71), t.leftHigh) << t.set;
    EXPECT_EQ(parameters.I4(72), t.rightLow) << t.set;
    EXPECT_EQ(parameters.I4(73), t.leftLow) << t.set;
  }
  EXPECT_TRUE(Boxes().empty());
  // The refused write leaves the factor at 10000 and the threshold at the 100 that the last step
  // produced.
  parameters.Put(71, {0});  // right / 0 is no threshold
  EXPECT_TRUE(Contains(Boxes(), "left threshold factor of 0"));
  EXPECT_EQ(parameters.I4(71), 10000);
  EXPECT_EQ(parameters.R8(82), 100.0);

  // Three new entries per list. The loop below reads their defaults through R8, which converts, so
  // whole numbers and fractions share one table.
  parameters.Put(34, {3});
  struct Entry {
    DISPID id;
    double value;
  };
  for (const Entry& e : std::vector<Entry>{{35, 0}, {36, 0}, {80, 6}, {81, 2147483647}, {52, 1.0}, {53, 1}, {39, 1},
                                           {57, 1}, {87, 0}, {95, 0}})
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parameters.R8(e.id, {i}), e.value) << e.id << "(" << i << ")";
  // Entry 1 takes the value 2 and entry 0 keeps its default, as in the bound lists.
  parameters.Put(36, {1, 2});
  EXPECT_EQ(parameters.R8(36, {1}), 2.0);
  EXPECT_EQ(parameters.R8(36, {0}), 0.0);
  EXPECT_TRUE(Boxes().empty());
  parameters.Put(34, {-2});
  EXPECT_EQ(parameters.I4(34), 3) << "a negative count changes nothing";
  EXPECT_TRUE(Contains(Boxes(), "negative count"));

  // Copying anything but measure parameters fails; a beam path put back
  // to none is a fresh one.
  CComPtr<IDispatch> beamPath = parameters.Object(75);
  ASSERT_TRUE(beamPath);
  // A wrong kind of object is an ordinary refusal: the call itself succeeds and answers 0.
  EXPECT_EQ(parameters.I2(77, {Value::Object(beamPath)}), 0);
  EXPECT_EQ(parameters.I2(78, {Value::Object(nullptr)}), -1);
  // Source and target are the same object here, so a copy that emptied its target before reading
  // the source would lose the lists.
  EXPECT_EQ(parameters.I2(77, {Value::Object(parametersObject)}), -1) << "a copy of itself";
  // Without a controller the controller passes answer false.
  EXPECT_EQ(parameters.I2(85, {"StageP"}), 0);
  EXPECT_EQ(parameters.Text(86), "");
  EXPECT_EQ(parameters.I2(90), 0);
  EXPECT_EQ(parameters.I2(91), 0);
}

// ---- saving ----

// The save-method dialog's answers: name, category, comment, then the
// overwrite question's button.
void ScriptSave(const std::string& name, int overwrite) {
  // The responder outlives this function, so it captures the name and the button by value.
  yrel::platform::SetUiResponder([=](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // Asked first, because the server's own messages are dialogs too. Without it a message would
    // be taken for the save dialog and have its fields filled in.
    const bool message = yrel::fcs::testing::NoteMessageDialog(call);
    // A message was noted just now, so the last noted text is this one; a plain box carries its
    // text in the call.
    const std::string box = message ? yrel::fcs::testing::NotedMessages().back() : call.text;
    if (call.kind == yrel::platform::UiKind::Dialog && !message) {
      SetDlgItemTextA(call.window, 1794, name.c_str());
      SetDlgItemTextA(call.window, 1796, "Tests");
      SetDlgItemTextA(call.window, 1798, "saved by a test");
      answer.result = IDOK;
    } else {
      // Only the overwrite question gets the scripted button. Other messages are closed with OK,
      // so they cannot block the save.
      answer.result = box.find("already exists") != std::string::npos ? overwrite : IDOK;
    }
    return answer;
  });
}

// Saves three times under one name: as a new method, with the overwrite refused, and with a
// failure half-way. The stored time of 3.5 and the two correlations come from the first save, so
// any later change to the old method shows.
TEST_F(CorvistoMethodDatabase, TheCurrentParametersAreSavedAsANewMethodAndReplaceItOnlyWhenAllowed) {
  Late rootCalls(root.p);
  CComPtr<IDispatch> currentObject = rootCalls.Object(kRootMeasureParameters);
  Late current(currentObject);
  // Each list gets a length that differs from a later attempt or can be counted in its table: two
  // correlations and one laser.
  current.Put(30, {3.5});
  current.Put(34, {2});
  current.Put(58, {1});
  current.Put(59, {0, "Argon"});
  ScriptSave("  Saved Method  ", IDYES);
  EXPECT_EQ(rootCalls.I2(kRootSaveMeasureParams), -1);
  const COleVariant saved("Saved Method");
  EXPECT_DOUBLE_EQ(ColumnValue("MeasureTime", "Saved Method"), 3.5) << "the name without its blanks";
  EXPECT_EQ(CountRows("SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ?", {saved}), 2);
  // The template brings three methods, and the saved one makes four.
  EXPECT_EQ(database.I4(kDbMethodCount), 4);

  // Differs from the stored 3.5, so the check below can tell a refused overwrite from one that
  // went through.
  current.Put(30, {4.5});
  ScriptSave("Saved Method", IDNO);
  EXPECT_EQ(rootCalls.I2(kRootSaveMeasureParams), 0);
  EXPECT_TRUE(Contains(Boxes(), "Method Saved Method already exists!\nDo you want to overwrite it?"));
  EXPECT_DOUBLE_EQ(ColumnValue("MeasureTime", "Saved Method"), 3.5) << "no answer yes, no change";

  // A failure half-way (the lasers' table lost a column) keeps the old
  // method whole and says so.
  {
    // The block closes this connection before the save, which needs the database for its own
    // writing.
    CDaoDatabaseAccess access;
    ASSERT_TRUE(access.Open("C:\\METHODS\\Methods.mdb", TRUE));
    ASSERT_TRUE(access.DeleteField("FcsLasers", "LaserTubeCurrent", TRUE));
    access.Close();
  }
  // One correlation against the two stored: had the failed save replaced part of the method, the
  // row count below would be 1.
  current.Put(34, {1});
  ScriptSave("Saved Method", IDYES);
  EXPECT_EQ(rootCalls.I2(kRootSaveMeasureParams), 0);
  EXPECT_TRUE(Contains(Boxes(), "Unable to write to recordset \"FcsMethods\" in database!"));
  EXPECT_DOUBLE_EQ(ColumnValue("MeasureTime", "Saved Method"), 3.5);
  EXPECT_EQ(CountRows("SELECT * FROM [FcsCorrelations] WHERE [IDMethodName] = ?", {saved}), 2);
  EXPECT_EQ(CountRows("SELECT * FROM [FcsLasers] WHERE [IDMethodName] = ?", {saved}), 1);

  // A name of blanks is refused in the dialog.
  ScriptSave("   ", IDYES);
  // The service calls a copy of the responder each time: the count is shared.
  auto presses = std::make_shared<int>(0);
  // An empty name keeps the save dialog open and it asks again. The first press is therefore OK,
  // to provoke the refusal, and the next is Cancel; pressing OK each time would not end.
  yrel::platform::SetUiResponder([presses](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Dialog && !yrel::fcs::testing::NoteMessageDialog(call)) {
      SetDlgItemTextA(call.window, 1794, "   ");
      // The count is read before it goes up: 0 gives OK, 1 and above give Cancel.
      answer.result = (*presses)++ == 0 ? IDOK : IDCANCEL;
    }
    return answer;
  });
  EXPECT_EQ(rootCalls.I2(kRootSaveMeasureParams), 0);
  EXPECT_TRUE(Contains(Boxes(), "No method name specified!"));
}

// ---- on the hardware server's double: download and commands ----

class CorvistoParametersOnDouble : public CorvistoOnDoubleTest {
 protected:
  // The database file goes before Create and the hardware unit comes before SetControlProgram,
  // since the first opens the way to the file and the second reads the instrument. The parameters
  // are fetched afterwards and so already belong to the controller.
  void SetUp() override {
    CorvistoOnDoubleTest::SetUp();
    FreshMethodDatabase();
    yrel::hardware::testing::AddFcsUnit(server);
    documentClass = std::make_unique<yrel::hardware::testing::FakeDocumentClass>(server);
    Create();
    SetControlProgram(server.Document());
    yrel::platform::TakeUiCalls();
    Late rootCalls(root.p);
    currentObject = rootCalls.Object(kRootMeasureParameters);
    databaseObject = rootCalls.Object(kRootMethodDatabase);
  }
  void TearDown() override {
    // Both objects must go before the base class releases the root, and the document class after
    // it, as the server still uses it while it lets go.
    currentObject.Release();
    databaseObject.Release();
    CorvistoOnDoubleTest::TearDown();
    documentClass.reset();
  }
  std::unique_ptr<yrel::hardware::testing::FakeDocumentClass> documentClass;
  // The calls from the first one named on.
  std::vector<std::string> CallsFrom(const std::string& first) {
    const std::vector<std::string> calls = standIn->Calls();
    auto it = std::find(calls.begin(), calls.end(), first);
    return std::vector<std::string>(it, calls.end());
  }
  CComPtr<IDispatch> currentObject, databaseObject;
};

// Binding to the hardware fills the fresh parameters with what the instrument has: two pinholes
// and an attenuator for each of its three lines, 488, 543 and 514 nm. No method has been loaded at
// this point.
TEST_F(CorvistoParametersOnDouble, AttachingSeedsTheInstrumentsPinholesAndAttenuators) {
  Late current(currentObject);
  EXPECT_EQ(current.I4(67), 2);
  EXPECT_EQ(current.Text(68, {0}), "FCS_PH1");
  EXPECT_EQ(current.Text(68, {1}), "FCS_PH2");
  EXPECT_EQ(current.R8(69, {1}), 4e-05);
  EXPECT_EQ(current.I4(63), 3);
  const double wavelengths[3] = {4.88e-7, 5.43e-7, 5.14e-7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(current.R8(64, {i}), wavelengths[i], 1e-18) << i;
    EXPECT_EQ(current.R8(65, {i}), 0.01);
    EXPECT_EQ(current.R8(92, {i, i}), 0.01);
    EXPECT_EQ(current.I2(66, {i}), -1);
  }
  // The controller has the seeds as well, not just the parameters: the filter set count is 2, and
  // index 2 is the third attenuator, so the whole list arrived.
  EXPECT_EQ(standIn->Stored(dispid::kDispChannelFilterSetCount), CComVariant(LONG(2)));
  EXPECT_EQ(standIn->Stored(dispid::kDispAttenuatorRelativeHighBleachPower, 2), CComVariant(0.01));
}

TEST_F(CorvistoParametersOnDouble, ControllerPropertiesReachTheControllerAtOnceAndOthersNever) {
  Late current(currentObject);
  struct Case {
    DISPID id, controller;
    Value value;
    CComVariant stored;
  };
  // The stored column shows what the controller makes of a value. Member 12 gets 5 and the
  // controller holds true, so a flag is normalised on its way.
  const std::vector<Case> cases = {
      {11, dispid::kDispWorkingDirection, 2, CComVariant(LONG(2))},
      {12, dispid::kDispKinetics, Value::I2(5), CComVariant(true)},
      {13, dispid::kDispKineticsMeasureDuration, 3.5, CComVariant(3.5)},
      {14, dispid::kDispKineticsCount, 4, CComVariant(LONG(4))},
      {15, dispid::kDispKineticsType, 1, CComVariant(LONG(1))},
      {30, dispid::kDispMeasureTime, 2.5, CComVariant(2.5)},
      {31, dispid::kDispBleachTime, 0.4, CComVariant(0.4)},
      {32, dispid::kDispMeasureRepeatCount, 3, CComVariant(LONG(3))},
      {33, dispid::kDispBaseLineCorrection, Value::I2(-1), CComVariant(true)},
      {74, dispid::kDispAutoCut, Value::I2(-1), CComVariant(true)},
      {88, dispid::kDispEnableAdditionalLaserShutter, Value::I2(-1), CComVariant(true)},
      {89, dispid::kDispAOTFFactor, 6, CComVariant(LONG(6))},
      {94, dispid::kDispHigherLaserPowerBleachMode, Value::I2(-1), CComVariant(true)},
      {70, dispid::kDispAutoCutThresholdFactorRightHighIntensity, 6000, CComVariant(LONG(6000))},
  };
  for (const Case& c : cases) {
    current.Put(c.id, {c.value});
    // Read straight after the put, with no download between, so the value must have been sent by
    // the write itself.
    CComVariant stored = standIn->Stored(c.controller);
    CComVariant wanted = c.stored;
    // Compared as text because the two sides may carry one value in different types. Converting a
    // variant into itself is allowed.
    ASSERT_EQ(VariantChangeType(&stored, &stored, 0, VT_BSTR), S_OK) << c.id;
    ASSERT_EQ(VariantChangeType(&wanted, &wanted, 0, VT_BSTR), S_OK) << c.id;
    EXPECT_EQ(yrel::com::BstrToUtf8(stored.bstrVal), yrel::com::BstrToUtf8(wanted.bstrVal)) << "DISPID " << c.id;
  }
  // The display and auto-save switches stay with the parameters.
  standIn->ClearCalls();
  for (DISPID id : {16, 17, 20, 22, 26})
    current.Put(id, {Value::I2(0)});
  current.Put(27, {2});
  current.Put(28, {1});
  EXPECT_TRUE(standIn->Calls().empty());
  current.Put(35, {7, 2});  // a bad index: the report, and nothing sent
  EXPECT_TRUE(Contains(Boxes(), "Invalid index"));
  EXPECT_TRUE(standIn->Calls().empty());
  current.Put(34, {-1});  // nor for a negative count
  EXPECT_TRUE(standIn->Calls().empty());
  current.Put(34, {2});
  current.Put(35, {1, 2});
  // The whole call list is compared: the count goes out before the entry, and nothing else is sent
  // along.
  EXPECT_EQ(standIn->Calls(), (std::vector<std::string>{"CorrelationCount=2", "CorrelationChannelA[1]=2"}));
}

TEST_F(CorvistoParametersOnDouble, ACopiedMethodIsDownloadedInTheControllersOrderWithItsPinholesMatched) {
  Late database(databaseObject);
  ASSERT_EQ(database.I2(kDbMethodMove, {"Autocorr Cy5"}), -1);
  CComPtr<IDispatch> method = database.Object(kDbMethodParameters);
  // Forgets the calls made when the root was bound, so the list holds the copy's download alone.
  standIn->ClearCalls();
  Late current(currentObject);
  EXPECT_EQ(current.I2(77, {Value::Object(method)}), -1);
  // Whatever the copy sends ahead of the working direction is skipped; the order is checked from
  // there on.
  const std::vector<std::string> calls = CallsFrom("WorkingDirection=0");
  const std::vector<std::string> head = {"WorkingDirection=0", "Kinetics=0"};
  // The loop below reads 19 entries by index, so a short or empty list has to stop the test here.
  ASSERT_GE(calls.size(), 20u);
  // Most entries are names without a value and are compared as prefixes, so the order counts and
  // the values do not. The last two also fix the value: three correlations, the first one on
  // channel 1.
  const std::vector<std::string> order = {
      "WorkingDirection", "Kinetics", "KineticsMeasureDuration", "KineticsCount", "KineticsType", "MeasureTime",
      "BleachTime", "MeasureRepeatCount", "BaseLineCorrection", "AutoCutThresholdFactorRightHighIntensity",
      "AutoCutThresholdFactorLeftHighIntensity", "AutoCutThresholdFactorRightLowIntensity",
      "AutoCutThresholdFactorLeftLowIntensity", "AutoCut", "EnableAdditionalLaserShutter", "AOTFFactor",
      "HigherLaserPowerBleachMode", "CorrelationCount=3", "CorrelationChannelA[0]=1"};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(calls[i].rfind(order[i], 0), 0u) << i << " " << calls[i];
  // The instrument's pinholes keep their count; the method's diameters reach them.
  EXPECT_EQ(current.I4(67), 2);
  EXPECT_EQ(current.I4(34), 3);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"There is no attenuator for 633 nm present in the device!"})
      << "the method's pinholes exist, its red line does not";
  EXPECT_EQ(current.Text(1), "Autocorr Cy5");
}

TEST_F(CorvistoParametersOnDouble, TheConnectedBeamPathAndCarrierSendTheirWritesByDispid) {
  Late current(currentObject);
  CComPtr<IDispatch> pathObject = current.Object(75), carrierObject = current.Object(76);
  Late path(pathObject), carrier(carrierObject);
  struct Case {
    const Late* object;
    DISPID id;
    std::vector<Value> args;
    std::vector<std::string> sent;
    bool refused;  // the carrier's write-path message
  };
  // The cases run in order on the same two objects and lean on each other. Naming pinhole FCS_PH2
  // sends its diameter too. Two carrier positions are first sent as 0, because the position array
  // is not in use; switching it on with member 14 sends 2 and sets the grid to 0 rows and columns.
  const std::vector<Case> cases = {
      {&path, 3, {2}, {"DetectorCount=2"}, false},
      {&path, 6, {0, 4e-5}, {"DetectorPinholeDiameter[0]=4e-05"}, false},
      {&path, 5, {0, "FCS_PH2"}, {"DetectorPinholeName[0]=FCS_PH2", "DetectorPinholeDiameter[0]=4e-05"}, false},
      {&path, 8, {1, 120.0}, {"DetectorPinholePositionY[1]=120"}, false},
      {&path, 6, {5, 4e-5}, {}, false},  // no such detector: reported, nothing sent
      {&path, 4, {0, "Channel 1"}, {}, false},
      {&path, 16, {1}, {"BeamSplitterCount=1"}, false},
      {&path, 17, {0, "FS 1"}, {"BeamSplitterFilterSet[0]=FS 1"}, false},
      {&path, 12, {1}, {"AttenuatorCount=1"}, false},
      {&path, 12, {3}, {}, false},  // the parameters' attenuators stay
      {&path, 15, {0, Value::I2(-1)}, {"AttenuatorAqcuire[0]=-1"}, false},
      {&carrier, 6, {0.02}, {}, true},
      {&carrier, 2, {0.003}, {"CarrierReferencePositionX=0.003"}, false},
      {&carrier, 8, {2}, {"UsePosArrayInsteadOfCarrier=0", "SetSamplePostions(0)"}, false},
      {&carrier, 14, {Value::I2(-1)},
       {"UsePosArrayInsteadOfCarrier=-1", "SetSamplePostions(2)", "CarrierRows=0", "CarrierColumns=0",
        "SetSampleDistribution(0)"},
       false},
      {&carrier, 9, {1, 0.002}, {"UsePosArrayInsteadOfCarrier=-1", "SetSamplePostions(2)"}, false},
  };
  for (const Case& c : cases) {
    // Drops the messages of the previous case; the calls are cleared next for the same reason.
    Boxes();
    standIn->ClearCalls();
    c.object->Put(c.id, c.args);
    EXPECT_EQ(standIn->Calls(), c.sent) << (c.object == &path ? "beam path " : "carrier ") << c.id;
    // Compares with the expected flag, so a message in a case marked false fails too. Other
    // reports, such as the one for detector 5, do not contain this text and pass.
    EXPECT_EQ(Contains(Boxes(), "properties is not allowed"), c.refused) << c.id;
  }
  EXPECT_EQ(carrier.R8(9, {1}), 0.002);
  EXPECT_EQ(carrier.I4(8), 2);
}

// A carrier from the database and the running one are separate objects joined by their name. A
// write to the first is passed on while the names agree, and the running carrier then applies its
// own rules to it.
TEST_F(CorvistoParametersOnDouble, TheDatabasesCarrierPassesItsWritesToTheRunningCarrierOfTheSameName) {
  Late database(databaseObject), current(currentObject);
  ASSERT_EQ(database.I2(15, {"8 NUNC"}), -1);
  CComPtr<IDispatch> stored = database.Object(21);
  EXPECT_EQ(current.I2(79, {Value::Object(stored)}), -1) << "the running carrier is a copy of it";
  Late carrier(stored), running(current.Object(76));
  Boxes();
  standIn->ClearCalls();
  // One write, two effects: the controller gets the new position and the running carrier reads it
  // back.
  carrier.Put(2, {0.0045});
  EXPECT_EQ(standIn->Calls(), std::vector<std::string>{"CarrierReferencePositionX=0.0045"});
  EXPECT_EQ(running.R8(2), 0.0045);
  carrier.Put(4, {3});
  EXPECT_TRUE(Contains(Boxes(), "properties is not allowed")) << "the connected carrier refuses the grid";
  // The two now differ: the stored carrier has taken 3, while the running one refused and still
  // holds 2.
  EXPECT_EQ(carrier.I4(4), 3);
  EXPECT_EQ(running.I4(4), 2);
  // A carrier of another name passes nothing on.
  ASSERT_EQ(database.I2(15, {"96 well MTP"}), -1);
  standIn->ClearCalls();
  // The same object is used, but it follows the database's current row, which is now "96 well
  // MTP". The names no longer agree, so neither the controller nor the running carrier hears of
  // the write.
  carrier.Put(2, {0.001});
  EXPECT_TRUE(standIn->Calls().empty());
  EXPECT_EQ(running.R8(2), 0.0045);
}

TEST_F(CorvistoParametersOnDouble, AStartAsksTheHardwareAndTheDrivesAndAStopWaitsForTheReadyState) {
  Late rootCalls(root.p);
  Late current(currentObject);
  // One correlation, and below one position, give the start something to measure, so the hardware
  // error is what holds it back.
  current.Put(34, {1});
  current.Put(35, {0, 1});
  Late carrier(current.Object(76));
  carrier.Put(8, {1});  // one explicit position, used
  carrier.Put(14, {Value::I2(-1)});
  // A hardware error: the message once, no start even with the drives ready.
  standIn->Answer(dispid::kDispIsHardwareOk, CComVariant(false));
  standIn->ClearCalls();
  CComVariant document = rootCalls.Get(kRootStartMeasure);
  auto shown = Boxes();

  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](const std::string& t) { return t.find("A hardware error was reported.") == 0; }),
            1);
  // The refusal must come before the controller is told to start, not merely be reported.
  for (const std::string& call : standIn->Calls()) EXPECT_NE(call, "StartMeasure()");
  // Puts the good answer back, so the stops below depend on the measure state alone.
  standIn->Answer(dispid::kDispIsHardwareOk, CComVariant(true));

  // Already stopped and ready: no stop sent.
  standIn->ClearCalls();
  EXPECT_EQ(rootCalls.I2(kRootStopMeasureAndWait), -1);
  for (const std::string& call : standIn->Calls()) EXPECT_NE(call, "StopMeasure()");
  // Not running but not ready: stopped and waited for.
  standIn->Answer(dispid::kDispGetMeasureState, CComVariant(LONG(5)));
  standIn->ClearCalls();
  // Made before the stop is called, so the wait inside it runs on this clock and its ten seconds
  // do not pass in real time.
  yrel::platform::ManualClock clock;
  // Written by this thread and read by the advancer, hence atomic.
  std::atomic<bool> waited{false};
  // The platform clock moves whenever the wait sleeps.
  std::thread advancer([&] {
    // Moves time on by 100 ms only when a waiter is there, so the ten seconds take about a hundred
    // steps. The 20 ms limit lets the thread look at the flag again even when nothing waits.
    while (!waited)
      if (clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) clock.Advance(100);
  });
  const uint64_t start = clock.Now();
  EXPECT_EQ(rootCalls.I2(kRootStopMeasureAndWait), 0) << "never ready within the wait";
  // Must come before the join, or the advancer would keep looping and the join would not return.
  waited = true;
  advancer.join();
  // The clock counts milliseconds, so the stop waited at least ten seconds before it gave up.
  EXPECT_GE(clock.Now() - start, 10000u);
  const auto calls = standIn->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "StopMeasure()"), calls.end());
}

}  // namespace

namespace {

// ---- on the simulated instrument ----

class CorvistoMethodsOnInstrument : public CorvistoOnInstrumentTest {
 protected:
  void SetUp() override {
    CorvistoOnInstrumentTest::SetUp();
    // The controller correlates through the correlator server.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
    // Still ahead of Create, which each test on this fixture calls itself.
    FreshMethodDatabase();
  }
};

// The controller of the instrument's hardware server.
CComPtr<IFcsController> InstrumentController(IKetra* ketra) {
  // Goes from the document to its hardware objects, from there to IHardware and on to the
  // controller. Any failing step leaves the pointer null, so the tests assert it before use. The
  // variant keeps the hardware objects alive meanwhile, and the returned pointer holds its own
  // reference.
  CComVariant objects;
  CComPtr<IHardware> hardware;
  CComPtr<IDispatch> fcs;
  CComPtr<IFcsController> controller;
  if (SUCCEEDED(Late(ketra).Invoke(3, DISPATCH_METHOD, {}, objects)) && objects.vt == VT_DISPATCH &&
      SUCCEEDED(objects.pdispVal->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware))) &&
      SUCCEEDED(hardware->get_pFcsController(&fcs)) && fcs)
    fcs->QueryInterface(__uuidof(IFcsController), reinterpret_cast<void**>(&controller));
  return controller;
}

TEST_F(CorvistoMethodsOnInstrument, EveryTemplateMethodDownloadsToAnInstrumentThatHasWhatItsBeamPathNames) {
  Create();
  SetControlProgram(ketra);
  Late rootCalls(root.p);
  CComPtr<IDispatch> databaseObject = rootCalls.Object(kRootMethodDatabase);
  Late database(databaseObject);
  CComPtr<IDispatch> currentObject = rootCalls.Object(kRootMeasureParameters);
  Late current(currentObject);
  CComPtr<IFcsController> controller = InstrumentController(ketra);
  ASSERT_TRUE(controller);
  // Drops the messages of the binding, so those checked in the loop belong to a method's download.
  yrel::platform::TakeUiCalls();
  const std::vector<std::string> methods = {"Autocorr Cy5", "Autocorr Rhodamine 6G", "Cross Correlation RhGreen/Cy5"};
  for (const std::string& name : methods) {
    ASSERT_EQ(database.I2(kDbMethodMove, {name.c_str()}), -1) << name;
    CComPtr<IDispatch> method = database.Object(kDbMethodParameters);
    EXPECT_EQ(current.I2(77, {Value::Object(method)}), -1) << name << ": copied and downloaded";
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Asked after each download: the controller itself must find the parts that the method's beam
    // path names.
    ASSERT_EQ(controller->IsHardwareOk(&ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE) << name;
    // Only the lines this instrument lacks for FCS are said.
    for (const std::string& box : Boxes())
      if (box.find("There is no attenuator for") != 0) ADD_FAILURE() << name << ": " << box;
  }
}

// Compares the parameters with the real controller of the simulated instrument instead of a list
// of calls: first after a beam path and a carrier are taken over whole, then after single writes.
TEST_F(CorvistoMethodsOnInstrument, TheInstrumentsControllerHoldsTheBeamPathAndCarrierTheParametersTakeAndWrite) {
  Create();
  SetControlProgram(ketra);
  Late rootCalls(root.p);
  CComPtr<IDispatch> databaseObject = rootCalls.Object(kRootMethodDatabase);
  CComPtr<IDispatch> currentObject = rootCalls.Object(kRootMeasureParameters);
  Late database(databaseObject), current(currentObject);
  CComPtr<IFcsController> controller = InstrumentController(ketra);
  ASSERT_TRUE(controller);
  // The template beam path and carrier taken over: the controller reads back what they hold.
  ASSERT_EQ(database.I2(kDbBeamPathMove, {"488/FITC"}), -1);
  EXPECT_EQ(current.I2(78, {Value::Object(database.Object(31))}), -1);
  ASSERT_EQ(database.I2(15, {"8 NUNC"}), -1);
  EXPECT_EQ(current.I2(79, {Value::Object(database.Object(21))}), -1);
  Late path(current.Object(75)), carrier(current.Object(76));
  const LONG detectors = path.I4(3);
  ASSERT_GT(detectors, 0);
  // Starts at a value the check cannot accept, so an answer that was not written is noticed.
  LONG held = -1;
  ASSERT_EQ(controller->get_DetectorCount(&held), S_OK);
  EXPECT_EQ(held, detectors);
  // The controller's filter set and pinhole of each detector must match what the connected beam
  // path answers for the same index.
  for (LONG i = 0; i < detectors; ++i) {
    CComBSTR filterSet, pinhole;
    ASSERT_EQ(controller->get_DetectorFilterSet(i, &filterSet), S_OK);
    ASSERT_EQ(controller->get_DetectorPinholeName(i, &pinhole), S_OK);
    EXPECT_EQ(yrel::com::BstrToUtf8(filterSet), path.Text(10, {i})) << i;
    EXPECT_EQ(yrel::com::BstrToUtf8(pinhole), path.Text(5, {i})) << i;
  }
  LONG rows = 0, columns = 0;
  controller->get_CarrierRows(&rows);
  controller->get_CarrierColumns(&columns);
  // "8 NUNC" has 2 rows of 4 chambers.
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 4);
  // Writes reach it at once.
  path.Put(21, {0, 37});
  LONG position = 0;
  ASSERT_EQ(controller->get_CollimatorPosition(0, &position), S_OK);
  EXPECT_EQ(position, 37);
  carrier.Put(3, {0.0042});
  double y = 0;
  ASSERT_EQ(controller->get_CarrierReferencePositionY(&y), S_OK);
  EXPECT_DOUBLE_EQ(y, 0.0042);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(controller->IsHardwareOk(&ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
}

// Plays a whole macro: look at the device, copy a template method, edit and save it, then start
// and stop a measurement. The later parts need the earlier ones, as the controller measures with
// the edited values.
TEST_F(CorvistoMethodsOnInstrument, AMacroSavesAnEditedTemplateMethodDownloadsItAndMeasures) {
  Create();
  SetControlProgram(ketra);
  EXPECT_TRUE(Boxes().empty());
  Late rootCalls(root.p);
  CComPtr<IDispatch> deviceObject = rootCalls.Object(kRootDevice);
  Late device(deviceObject);
  EXPECT_EQ(device.I4(1), 2) << "two FCS channels";
  EXPECT_EQ(device.Text(13, {1}), "FCS_PH2");
  // The largest pinhole diameter must lie above the smallest; the values themselves belong to the
  // instrument and are not fixed here.
  EXPECT_GT(device.R8(15, {0}), device.R8(14, {0}));
  EXPECT_GT(device.I4(9), 0) << "lines for FCS";
  // The argon line's further wavelengths are attenuators of their own.
  EXPECT_EQ(device.Text(12, {5.14e-7}), "Argon");
  EXPECT_EQ(device.Text(12, {4.58e-7}), "Argon");
  EXPECT_EQ(device.I2(22), -1) << "a visible collimator";
  EXPECT_EQ(device.I2(23), 0) << "no UV collimator";
  EXPECT_EQ(device.Text(24), "FCS_COLL_VIS");
  EXPECT_EQ(device.Text(25), "");
  EXPECT_LT(device.I4(26), device.I4(27));
  EXPECT_EQ(device.I4(35), 1000) << "the visible collimator's default";

  // The template method, copied into the current parameters, edited and
  // saved under a name of its own.
  CComPtr<IDispatch> databaseObject = rootCalls.Object(kRootMethodDatabase);
  Late database(databaseObject);
  ASSERT_EQ(database.I2(kDbMethodMove, {"Autocorr Rhodamine 6G"}), -1);
  CComPtr<IDispatch> method = database.Object(kDbMethodParameters);
  CComPtr<IDispatch> currentObject = rootCalls.Object(kRootMeasureParameters);
  Late current(currentObject);
  EXPECT_EQ(current.I2(77, {Value::Object(method)}), -1) << "copied and downloaded";
  // Two seconds and two repeats differ from nothing by accident: the same numbers are looked for
  // below in the saved method and in the controller.
  current.Put(30, {2.0});
  current.Put(32, {2});
  current.Put(14, {1});  // one kinetics step
  current.Put(34, {1});  // one auto-correlation of channel 1
  current.Put(35, {0, 1});
  current.Put(36, {0, 0});
  Late carrier(current.Object(76));
  carrier.Put(8, {1});
  carrier.Put(14, {Value::I2(-1)});
  ScriptSave("Rhodamine short", IDYES);
  EXPECT_EQ(rootCalls.I2(kRootSaveMeasureParams), -1);
  // Removes the responder that fills in the save dialog, so it cannot answer a dialog of the
  // measurement.
  yrel::platform::ClearUiScript();
  EXPECT_EQ(database.I2(kDbMethodMove, {"Rhodamine short"}), -1);
  Late saved(database.Object(kDbMethodParameters));
  EXPECT_EQ(saved.R8(30), 2.0);
  EXPECT_EQ(saved.I4(32), 2);
  EXPECT_EQ(saved.I4(34), current.I4(34));

  // The controller holds what the parameters hold.
  CComPtr<IFcsController> controller = InstrumentController(ketra);
  ASSERT_TRUE(controller);
  // The starting values differ from the expected ones, so a getter that fails is caught although
  // its result code is not checked.
  double measureTime = 0;
  LONG repeats = 0, correlations = -1;
  controller->get_MeasureTime(&measureTime);
  controller->get_MeasureRepeatCount(&repeats);
  controller->get_CorrelationCount(&correlations);
  EXPECT_EQ(measureTime, 2.0);
  EXPECT_EQ(repeats, 2);
  EXPECT_EQ(correlations, current.I4(34));

  // The template's own beam path in place: a measurement after the drive
  // check, the warning's Continue, the drives' reference runs awaited.
  {
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(controller->IsHardwareOk(&ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE) << "the instrument has what the template's beam path names";
  }
  // Captures by reference, which works because host and the responder's use both lie within this
  // test.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    yrel::fcs::testing::NoteMessageDialog(call);  // the library's messages count as boxes below
    // The drive warning can be left with OK once its button is enabled, which happens when the
    // drives have finished.
    if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Warning") {
      HWND proceed = GetDlgItem(call.window, IDOK);
      if (proceed && !IsWindowEnabled(proceed)) {
        // The condition is false on purpose: this just runs the message loop for five turns of up
        // to 5 ms, giving the drives time to move before the dialog asks again.
        host.PumpUntil([] { return false; }, 5);
        answer.result = 1800;  // a press that does nothing while the drives move
      }
    }
    return answer;
  });
  CComVariant document = rootCalls.Get(kRootStartMeasure);
  EXPECT_EQ(document.vt, VT_DISPATCH);
  EXPECT_NE(document.pdispVal, nullptr);
  // Member 13 tells whether a measurement runs: -1 after the start, 0 once the stop has waited for
  // it.
  EXPECT_EQ(rootCalls.I2(13), -1) << "measuring";
  EXPECT_EQ(rootCalls.I2(kRootStopMeasureAndWait), -1);
  EXPECT_EQ(rootCalls.I2(13), 0);
  // Gives up the client's reference to the document before its window is closed.
  document.Clear();
  EXPECT_EQ(rootCalls.I2(25, {Value::I2(0)}), -1) << "the measurement's window closes";
  // Any message left over fails the test and is printed with its text.
  for (const std::string& box : Boxes()) ADD_FAILURE() << box;
}

}  // namespace
