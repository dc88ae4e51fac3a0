// The interfaces step of the boot and the automation of the interface
// objects: what each record kind creates, what is refused and reported, and
// what IInterfaces answers on the collection and on each object.
#include <gtest/gtest.h>

#include <future>

#include "hardware/core/DbThreadClient.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/DspInterface.h"
#include "hardware/interfaces/InterfaceCollection.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/testing/ErrorRecorder.h"
#include "interfaces/hardware/IInterfaces.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/dao/testing/DaoFixture.h"

namespace yrel::hardware {
namespace {

// Builds the interface objects from a small database, as the boot does, and holds the collection's
// automation interface. The objects are reached through one registry shared by the whole process,
// so setup and cleanup have to leave nothing behind for the next test.
class InterfaceCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Objects left from an earlier test would take the names of the new records, which would then
    // be refused as duplicates.
    InterfaceRegistry::Instance().Clear();
    const std::string path = yrel::dao::testing::NewTestDatabasePath("interfaces");
    // Eight records, four of which become objects: the second "Null" repeats a name, "Spare" is
    // marked "Do not use", and "Servo1" and "Lower" carry kinds that are not known.
    yrel::dao::testing::BuildDatabase(
        path,
        "CREATE TABLE [Ketra Interfaces] ([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), "
        "[Summary] TEXT(255), [Address] TEXT(50), [Control] TEXT(50), [Version] TEXT(50));"
        "INSERT INTO [Ketra Interfaces] VALUES ('Null', 'Null', '', 'first null', '', '', '');"
        "INSERT INTO [Ketra Interfaces] VALUES ('Null', 'Null', '', 'second null', '', '', '');"
        "INSERT INTO [Ketra Interfaces] VALUES ('Spare', 'Null', 'Do not use', '', '', '', '');"
        "INSERT INTO [Ketra Interfaces] VALUES ('Servo1', 'Servo', '', '', '', '', '');"
        "INSERT INTO [Ketra Interfaces] VALUES ('Lower', 'null', '', '', '', '', '');"
        "INSERT INTO [Ketra Interfaces] VALUES ('COM1', 'SerialPort', '', '', '1', '', '');"
        "INSERT INTO [Ketra Interfaces] VALUES ('LN', 'LNControl', '', '', '', '', '');"
        "INSERT INTO [Ketra Interfaces] VALUES ('Dsp', 'Dsp', '', '', '', '', '')");
    database.SetDatabasePath(path);
    ASSERT_TRUE(database.Attach());
    BootContext context{database, false, nullptr};
    // Reads the table, so the database has to be attached by now.
    collection.CreateObjects(context);
    ASSERT_TRUE(collection.Dispatch());
    ASSERT_EQ(collection.Dispatch()->QueryInterface(IID_IInterfaces, reinterpret_cast<void**>(&automation)), S_OK);
  }
  // The automation reference is given up while its collection still stands, and the database is
  // detached last.
  void TearDown() override {
    automation.Release();
    collection.DeleteCollection();
    database.Detach();
  }
  // Fetches an object by name as a client would. The result is an owned reference, empty if there
  // is no such object, so callers check it before use.
  CComPtr<IInterfaces> Item(const char* name) {
    CComPtr<IDispatch> item;
    CComVariant which(name);
    EXPECT_EQ(automation->pItem(which, &item), S_OK);
    CComQIPtr<IInterfaces> object(item.p);
    return object;
  }
  // Calls whichever text property is passed in. The returned string belongs to the caller and is
  // freed here after its conversion.
  static std::string Text(HRESULT (IInterfaces::*member)(BSTR*), IInterfaces* object) {
    BSTR text = nullptr;
    EXPECT_EQ((object->*member)(&text), S_OK);
    std::string value = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return value;
  }

  testing::ErrorRecorder errors;
  CDbThreadClient database;
  InterfaceCollection collection;
  CComPtr<IInterfaces> automation;
};

TEST_F(InterfaceCollectionTest, EachKindCreatesItsObjectAndTheRestIsReportedOrSkipped) {
  // The line interface reads no columns: it stands under an empty name; the
  // unit's interface is always "Dsp". A serial port without its library
  // stands inaccessible.
  EXPECT_EQ(InterfaceRegistry::Instance().Names(), (std::vector<std::string>{"", "COM1", "Dsp", "Null"}));
  EXPECT_EQ(InterfaceRegistry::Instance().Find("COM1")->StatusText(), "inaccessible");
  // The first record of a name stays; the second is refused with a report.
  EXPECT_EQ(InterfaceRegistry::Instance().Find("Null")->Summary(), "first null");
  EXPECT_TRUE(errors.Contains("Interface name used twice; the second record is not created."));
  // Kinds are compared exactly: "Servo" and "null" are no interface kinds.
  EXPECT_TRUE(errors.Contains("Servo1: no HWType found"));
  EXPECT_TRUE(errors.Contains("Lower: no HWType found"));
  // A record marked "Do not use" is skipped silently, before its kind can be reported.
  EXPECT_FALSE(errors.Contains("Spare: no HWType found"));
  EXPECT_FALSE(errors.Contains("COM1: no HWType found"));
  LONG count = 0;
  ASSERT_EQ(automation->lCount(&count), S_OK);
  EXPECT_EQ(count, 4);
  // The directory's lookups: by name (never the empty one) and by position.
  EXPECT_EQ(collection.ReadNumOfObjects(), 4);
  ASSERT_NE(collection.FindObjectByName("Null"), nullptr);
  EXPECT_EQ(collection.FindObjectByName("Null")->Summary(), "first null");
  EXPECT_EQ(collection.FindObjectByName(""), nullptr);
  // The names are in sorted order with the empty one first, so "Null" is at position 3, the last
  // of four.
  ASSERT_NE(collection.FindObjectByIndex(3), nullptr);
  EXPECT_EQ(collection.FindObjectByIndex(3)->Name(), "Null");
  EXPECT_EQ(collection.FindObjectByIndex(4), nullptr);
  EXPECT_EQ(collection.FindObjectByIndex(-1), nullptr);
}

TEST_F(InterfaceCollectionTest, EveryObjectAnswersForTheWholeRegistry) {
  CComPtr<IInterfaces> null = Item("Null");
  ASSERT_TRUE(null);
  struct Case {
    // Names are compared with regard to case, so "null" does not exist. "LN" does not either,
    // because its object is registered under the empty name.
    const char* name;
    SHORT exists;
  } cases[] = {{"Dsp", 1}, {"", 1}, {"Null", 1}, {"null", 0}, {"Servo1", 0}, {"LN", 0}};
  // The collection and a single object must give the same answers, since both look in the
  // registry.
  for (IInterfaces* asked : {automation.p, null.p}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SHORT exists = -1;
      ASSERT_EQ(asked->bExists(CComBSTR(c.name), &exists), S_OK);
      EXPECT_EQ(exists, c.exists);
    }
  }
  // Positions follow the registry's order; one past the end is nothing.
  CComPtr<IDispatch> item;
  ASSERT_EQ(null->pItem(CComVariant(short(1)), &item), S_OK);
  CComQIPtr<IInterfaces> second(item.p);
  ASSERT_TRUE(second);
  EXPECT_EQ(Text(&IInterfaces::strName, second), "COM1");
  // Emptied before it is used again, because pItem writes a new pointer over the old one without
  // releasing it.
  item.Release();
  // The position may arrive as a short or as a LONG.
  ASSERT_EQ(null->pItem(CComVariant(LONG(4)), &item), S_OK);
  EXPECT_FALSE(item);
}

TEST_F(InterfaceCollectionTest, ObjectsTellTheirIdentityAndState) {
  struct Case {
    const char* name;
    const char* kind;
    const char* status;
    LONG state;
  } cases[] = {{"Null", "Null Device", "connected", 1}, {"Dsp", "DSP Device", "connected", 1}, {"", "", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<IInterfaces> object = Item(c.name);
    ASSERT_TRUE(object);
    EXPECT_EQ(Text(&IInterfaces::strName, object), c.name);
    EXPECT_EQ(Text(&IInterfaces::strKind, object), c.kind);
    EXPECT_EQ(Text(&IInterfaces::strStatus, object), c.status);
    LONG state = -1;
    ASSERT_EQ(object->lStatus(&state), S_OK);
    EXPECT_EQ(state, c.state);
  }
  SHORT rebooted = -1;
  // The call itself succeeds; that the line interface was not rebooted shows only in the flag.
  ASSERT_EQ(Item("")->bReboot(&rebooted), S_OK);
  EXPECT_EQ(rebooted, 0);
}

TEST_F(InterfaceCollectionTest, TheNullInterfaceAcceptsEverySendWithEmptyAnswers) {
  CComPtr<IInterfaces> null = Item("Null");
  ASSERT_TRUE(null);
  SHORT ok = 0;
  ASSERT_EQ(null->bSendCmd(CComBSTR(u"XY 1"), &ok), S_OK);
  EXPECT_EQ(ok, 1);
  // Starts with a text so that the empty answer below is seen to replace it.
  CComBSTR answer(u"old");
  ASSERT_EQ(null->bSendCmdWait4Answer(CComBSTR(u"XY?"), &answer, &ok), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(yrel::com::BstrToUtf8(answer), "");
  // Without a place for the answer nothing is sent.
  ok = -1;
  ASSERT_EQ(null->bSendCmdWait4AnswerToChar(CComBSTR(u"XY?"), nullptr, SHORT('\r'), &ok), S_OK);
  EXPECT_EQ(ok, 0);
}

// Sending "CI68,0" pauses the update thread, waits three seconds and then lets it run again. If
// the thread was already paused, the send does not wait and leaves it paused.
TEST_F(InterfaceCollectionTest, TheStandsResetRestsThePolledDevicesForThreeSeconds) {
  CComObject<CHardwareSystem>* system = nullptr;
  ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
  // A newly created ATL object has a reference count of zero. This reference keeps it alive until
  // the Release at the end.
  system->AddRef();
  system->Init(0);
  CComPtr<IInterfaces> null = Item("Null");
  ASSERT_TRUE(null);
  struct Case {
    bool runningBefore;
    bool waits;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runningBefore);
    yrel::platform::ManualClock clock;
    system->UpdateThread().SetPaused(!c.runningBefore);
    // The send blocks until the clock moves, so it runs on its own thread while the test advances
    // the time. Its captured variables stay valid because send.get() waits for its end.
    auto send = std::async(std::launch::async, [&] {
      SHORT ok = 0;
      null->bSendCmd(CComBSTR(u"CI68,0"), &ok);
      return ok;
    });
    if (c.waits) {
      // The update thread's sleep and the reset's wait.
      ASSERT_TRUE(clock.WaitForTimedWaiters(2));
      EXPECT_TRUE(system->UpdateThread().Paused());
      clock.Advance(3000);
    }
    EXPECT_EQ(send.get(), 1);
    EXPECT_EQ(system->UpdateThread().Paused(), !c.runningBefore);
  }
  system->UpdateThread().SetPaused(true);
  system->Release();
}

TEST_F(InterfaceCollectionTest, TheUnitsInterfaceFailsUntilTheUnitExists) {
  auto* dsp = InterfaceRegistry::Instance().FindAs<CiDsp>("Dsp");
  ASSERT_TRUE(dsp);
  EXPECT_FALSE(dsp->SendDspCommand({26, 0, 1, 2, 3, 0, 0, 0, 0}));
  EXPECT_TRUE(errors.Contains("no Interface"));
  LONG code = 0;
  // The failed command leaves code 3 on the object, where automation can read it.
  ASSERT_EQ(Item("Dsp")->lGetLastErrorCode(&code), S_OK);
  EXPECT_EQ(code, 3);
  long input = 0;
  EXPECT_FALSE(dsp->GetUserPortIn(nullptr));
  EXPECT_FALSE(dsp->GetUserPortIn(&input));
}

TEST_F(InterfaceCollectionTest, InSimulationTheUnitsInterfaceAcceptsCommandsWithoutTheUnit) {
  // Drops what the setup reported, since the whole list of texts is compared below.
  errors.Clear();
  CiDsp dsp;
  // The flag true puts the object into simulation, so the same command that fails without the unit
  // is now accepted with no error text or code.
  dsp.AttachSystem(true);
  EXPECT_TRUE(dsp.SendDspCommand({26, 0, 1, 2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(errors.Texts(), std::vector<std::string>{});
  EXPECT_EQ(dsp.LastErrorCode(), 0);
}

TEST_F(InterfaceCollectionTest, RebootingTheUnitsInterfaceReportsItHasNoColumnsAndSucceeds) {
  errors.Clear();
  SHORT rebooted = -1;
  ASSERT_EQ(Item("Dsp")->bReboot(&rebooted), S_OK);
  EXPECT_EQ(rebooted, 1);
  // The reboot reads the object's fields again and so reaches the base body, which only reports.
  // Name and kind are not lost by it.
  EXPECT_EQ(errors.Texts(), (std::vector<std::string>{"Base class should not be called!!->CiDsp::ReadFieldsData()"}));
  EXPECT_EQ(Text(&IInterfaces::strName, Item("Dsp")), "Dsp");
  EXPECT_EQ(Text(&IInterfaces::strKind, Item("Dsp")), "DSP Device");
}

TEST_F(InterfaceCollectionTest, EveryObjectGivesTheRegistrysObjectsByIndex) {
  const std::vector<std::string> order{"", "COM1", "Dsp", "Null"};
  for (const char* asked : {"Null", "Dsp", "COM1", ""}) {
    SCOPED_TRACE(asked);
    const CInterfaces* object = InterfaceRegistry::Instance().Find(asked);
    ASSERT_NE(object, nullptr);
    for (long i = 0; i < long(order.size()); ++i) {
      CInterfaces* found = nullptr;
      ASSERT_TRUE(object->GetInterfaceByIndex(i, &found)) << i;
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->Name(), order[size_t(i)]);
    }
    for (long outside : {-1L, 4L, 100L}) {
      CInterfaces* found = InterfaceRegistry::Instance().Find("Dsp");  // overwritten
      EXPECT_FALSE(object->GetInterfaceByIndex(outside, &found)) << outside;
      EXPECT_EQ(found, nullptr) << outside;
    }
    // Without a place for the result even a valid index is refused.
    EXPECT_FALSE(object->GetInterfaceByIndex(0, nullptr));
  }
}

// An interface object that counts its positions from the registry's end.
class FromTheEnd : public CInterfacesOle {
 public:
  // With four objects, position 0 becomes 4 - 1 - 0 = 3, which is "Null". Position 4 becomes -1,
  // which the base lookup refuses.
  bool GetInterfaceByIndex(long index, CInterfaces** object) const override {
    return CInterfacesOle::GetInterfaceByIndex(long(InterfaceRegistry::Instance().Count()) - 1 - index, object);
  }
};

TEST_F(InterfaceCollectionTest, PositionsOfTheAutomationAndTheDirectoryGoThroughTheObjectsIndexLookup) {
  // This object is not in the registry, so the count stays at four. Reversed names can only appear
  // if pItem calls the overridden lookup instead of going to the registry directly.
  FromTheEnd reversed;
  CComQIPtr<IInterfaces> automationOfReversed(reversed.GetDispatch());
  ASSERT_TRUE(automationOfReversed);
  struct Case {
    short position;
    const char* name;  // null: nothing there
  } cases[] = {{0, "Null"}, {1, "Dsp"}, {3, ""}, {4, nullptr}};
  for (const Case& c : cases) {
    CComPtr<IDispatch> item;
    ASSERT_EQ(automationOfReversed->pItem(CComVariant(c.position), &item), S_OK);
    CComQIPtr<IInterfaces> found(item.p);
    EXPECT_EQ(bool(found), c.name != nullptr) << c.position;
    if (found && c.name) EXPECT_EQ(Text(&IInterfaces::strName, found), c.name) << c.position;
  }
  // The directory's position lookup is the collection object's.
  for (long i = 0; i < 4; ++i) {
    CInterfaces* expected = nullptr;
    ASSERT_TRUE(InterfaceRegistry::Instance().Find("Null")->GetInterfaceByIndex(i, &expected));
    EXPECT_EQ(collection.FindObjectByIndex(i), expected) << i;
  }
}

TEST_F(InterfaceCollectionTest, AClientHoldingAnObjectAfterShutdownGetsAFailure) {
  CComPtr<IInterfaces> null = Item("Null");
  ASSERT_TRUE(null);
  // The client still holds its reference, so the automation object lives on while the interface
  // behind it is gone. The cleanup calls DeleteCollection once more, so it must bear being called
  // twice.
  collection.DeleteCollection();
  BSTR name = nullptr;
  // A property of the object itself now fails, whereas the count below concerns the registry and
  // is answered with 0.
  EXPECT_EQ(null->strName(&name), E_FAIL);
  LONG count = -1;
  ASSERT_EQ(null->lCount(&count), S_OK);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace yrel::hardware
