/*
 * Exercises the behaviour that parameter collections share, using timers and markers attached to a
 * fake scan controller. Adding, removing or changing an item goes through the collection, which
 * works out the item's place in the controller and passes its binary record on. The fake keeps
 * those records and a list of calls, so a test can check both what was sent and that nothing was
 * sent. Many tests clear the call list after their setup, because adding items already makes
 * calls. Collections without the tree top stay cut off from the controller and serve as copies or
 * sources.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleTimer.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/tests/ParameterTreeSupport.h"
#include "dataserver/foundation/DarvoApp.h"
#include "platform/win/UiService.h"

using yrel::scan::testing::FakeOldRastrion;

namespace {

class ParameterCollection : public ::testing::Test {
 protected:
  // The collections receive the tree top's address first and the controller is set on it
  // afterwards, which is enough because no item exists yet.
  ParameterCollection() : timers(&top), markers(&top) { top.rastrion = &controller; }
  // Removing items reaches the controller, so it happens here, while the controller and the tree
  // top still exist.
  ~ParameterCollection() override {
    timers.RemoveAll();
    markers.RemoveAll();
  }
  COleTimer* AddTimer() { return static_cast<COleTimer*>(timers.AddNewItem()); }
  COleMarker* AddMarker() { return static_cast<COleMarker*>(markers.AddNewItem()); }
  // The caller owns the string in the returned variant and has to release it with VariantClear.
  static VARIANT Text(const char* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = yrel::com::BstrFromUtf8(text);
    return v;
  }

  FakeOldRastrion controller;
  TreeTop top;
  Open<COleTimers> timers;
  Open<COleMarkers> markers;
};

TEST_F(ParameterCollection, AddNewCreatesTheRecordInTheScanController) {
  ASSERT_NE(AddTimer(), nullptr);
  ASSERT_NE(AddTimer(), nullptr);
  EXPECT_EQ(timers.GetCount(), 2);
  ASSERT_EQ(controller.timers.size(), 2u);
  // The 28 bytes are two trigger numbers of 4, two doubles of 8 and a count of 4.
  EXPECT_EQ(controller.timers[0].size(), 28u);
  EXPECT_EQ(controller.CountCalls("TimerAdd"), 2);
}

// The controller is asked before the item counts as added: a refusal gives null and leaves the
// list empty.
TEST_F(ParameterCollection, AddNewThatTheScanControllerRefusesAddsNothing) {
  controller.failing.insert("MarkerAdd");
  EXPECT_EQ(AddMarker(), nullptr);
  EXPECT_EQ(markers.GetCount(), 0);
}

// Having no controller is not a failure: the item is added to the list alone.
TEST_F(ParameterCollection, AddNewWithoutScanControllerMakesNoCall) {
  top.rastrion = nullptr;
  ASSERT_NE(AddMarker(), nullptr);
  EXPECT_EQ(markers.GetCount(), 1);
  EXPECT_TRUE(controller.calls.empty());
}

TEST_F(ParameterCollection, AFreeStandingCollectionReachesNoScanController) {
  COleMarkers alone;
  ASSERT_NE(alone.AddNewItem(), nullptr);
  HardwareAddress address;
  EXPECT_EQ(alone.GetHardwareInterfaceFor(address, alone.GetItemAt(0)), nullptr);
  EXPECT_TRUE(controller.calls.empty());
}

// Indexes may come as a long or a short behind a reference; a null reference or a double selects
// nothing. Among equal names the first wins, so "pause" finds the second timer and not the third.
TEST_F(ParameterCollection, ItemSelectsByIndexOrByNameIgnoringCase) {
  COleTimer* first = AddTimer();
  COleTimer* second = AddTimer();
  COleTimer* third = AddTimer();
  // The first timer has an empty name on purpose: selecting with an empty text must still find
  // nothing.
  first->SetName("");
  second->SetName("Pause");
  third->SetName("PAUSE");
  LONG index = 1;
  short small = 2;
  VARIANT byReference;
  VariantInit(&byReference);
  byReference.vt = VT_I4 | VT_BYREF;
  byReference.plVal = &index;
  VARIANT shortReference = byReference;
  shortReference.vt = VT_I2 | VT_BYREF;
  shortReference.piVal = &small;
  VARIANT nullReference = byReference;
  nullReference.plVal = nullptr;
  VARIANT real;
  VariantInit(&real);
  real.vt = VT_R8;
  real.dblVal = 0;
  VARIANT pause = Text("pause"), empty = Text(""), other = Text("Other");

  struct Case {
    const char* what;
    const VARIANT* selector;
    COleAndDatabaseCommandTarget* expected;
  };
  for (const Case& c : {Case{"long by reference", &byReference, second}, Case{"short by reference", &shortReference, third},
                        Case{"null reference", &nullReference, nullptr}, Case{"double", &real, nullptr},
                        Case{"first name match", &pause, second}, Case{"empty name", &empty, nullptr},
                        Case{"unknown name", &other, nullptr}})
    EXPECT_EQ(timers.GetItem(*c.selector), c.expected) << c.what;
  for (long at : {-1L, 3L}) EXPECT_EQ(timers.GetItemAt(at), nullptr) << at;
  EXPECT_EQ(timers.GetItemAt(2), third);
  // Frees the strings made by Text; the other variants only point at locals.
  for (VARIANT* v : {&pause, &empty, &other}) VariantClear(v);
}

// A null entry takes a place in the list but none in the controller. B is third in [A, null, B],
// yet its record is number 1.
TEST_F(ParameterCollection, NullEntriesAreSkippedInTheScanControllerAddress) {
  COleMarker* a = AddMarker();
  COleMarker* b = AddMarker();
  markers.m_items.insert(markers.m_items.begin() + 1, nullptr);  // [A, null, B]
  controller.calls.clear();
  b->SetTriggerIn("Trigger3");
  // A marker is only sent, without the read back that follows a timer's send.
  EXPECT_EQ(controller.calls, std::vector<std::string>{"MarkerSet(1)"});
  int32_t in = 0;
  std::memcpy(&in, controller.markers[1].data(), 4);
  EXPECT_EQ(in, 3);
  EXPECT_FALSE(markers.RemoveAt(1)) << "a null entry is not removed";
  EXPECT_EQ(markers.GetCount(), 3);
  EXPECT_EQ(markers.IndexOf(a), 0);
}

// The list and the controller's records have to shrink together, otherwise later items would write
// to a neighbour's record.
TEST_F(ParameterCollection, RemovedItemsLeaveTheScanControllerAndCloseTheGap) {
  COleTimer* first = AddTimer();
  COleTimer* second = AddTimer();
  AddTimer();
  second->SetTimeInterval(7.0);
  // Without this reference the removal could destroy the timer, and the checks on it further down
  // would use a dead object.
  first->AddRef();  // a client still holds the first timer
  ASSERT_TRUE(timers.RemoveAt(0));
  EXPECT_EQ(timers.GetItemAt(0), second);
  ASSERT_EQ(controller.timers.size(), 2u);
  double interval = 0;
  std::memcpy(&interval, controller.timers[0].data() + 8, 8);
  EXPECT_EQ(interval, 7.0) << "the second timer's record moved into the first place";
  controller.calls.clear();
  first->SetTimeInterval(3.0);
  EXPECT_EQ(first->GetTimeInterval(), 3.0) << "a detached item keeps its values";
  EXPECT_TRUE(controller.calls.empty()) << "and reaches no scan controller";
  first->Release();
  timers.RemoveAll();
  EXPECT_TRUE(controller.timers.empty());
}

// A setter compares first and does nothing on an equal value. A real change makes one send and one
// read back, and a repeat of 2.5 adds no further call.
TEST_F(ParameterCollection, SetterSendsTheRecordOnlyOnAChange) {
  COleTimer* timer = AddTimer();
  controller.calls.clear();
  timer->SetTimeInterval(1.0);
  timer->SetActivationNumber(-1);
  timer->SetName("");
  EXPECT_TRUE(controller.calls.empty()) << "values equal to the initial ones send nothing";
  timer->SetTimeInterval(2.5);
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"TimerSet(0)", "TimerGet(0)"}));
  timer->SetTimeInterval(2.5);
  EXPECT_EQ(controller.calls.size(), 2u);
  EXPECT_EQ(top.depth, 0) << "every setter leaves the lock";
}

TEST_F(ParameterCollection, TimerRecordCarriesTriggerNumbersAndValues) {
  COleTimer* timer = AddTimer();
  struct Case {
    const char* text;
    int32_t number;
  };
  for (Case c : {Case{"trigger2", 2}, Case{"TRIGGER4", 4}, Case{"Trigger1", 1}, Case{"Trigger5", 0}, Case{"", 0}}) {
    // Puts another text in first, so that the next line is a change and is sent even when the
    // case's text is the one already held.
    timer->SetTriggerIn("x");
    timer->SetTriggerIn(c.text);
    timer->SetTriggerOut(c.text);
    // Starts from a number that is not expected in any case, so a copy from the wrong place cannot
    // pass by chance. Trigger1 to Trigger4 become 1 to 4 in any case of letters; other texts
    // become 0.
    int32_t in = -9, out = -9;
    std::memcpy(&in, controller.timers[0].data(), 4);
    std::memcpy(&out, controller.timers[0].data() + 4, 4);
    EXPECT_EQ(in, c.number) << c.text;
    EXPECT_EQ(out, c.number) << c.text;
  }
  timer->SetActivationTime(12.5);
  timer->SetActivationNumber(42);
  double time = 0;
  int32_t number = 0;
  std::memcpy(&time, controller.timers[0].data() + 16, 8);
  std::memcpy(&number, controller.timers[0].data() + 24, 4);
  EXPECT_EQ(time, 12.5);
  EXPECT_EQ(number, 42);
}

TEST_F(ParameterCollection, ValuesTheScanControllerCorrectsComeBack) {
  COleTimer* timer = AddTimer();
  // Stands in for hardware with a lower limit: it raises the interval in the stored record, at
  // offset 8, to 0.5. The timer asked for 0.1 and must learn of the 0.5 through its read back.
  controller.corrector = [](const std::string& method, std::vector<BYTE>& record) {
    if (method != "TimerSet") return;
    double interval = 0;
    std::memcpy(&interval, record.data() + 8, 8);
    if (interval < 0.5) interval = 0.5;
    std::memcpy(record.data() + 8, &interval, 8);
  };
  timer->SetTimeInterval(0.1);
  EXPECT_EQ(timer->GetTimeInterval(), 0.5);
}

TEST_F(ParameterCollection, ARecordTheScanControllerRefusesIsStillReadBack) {
  COleTimer* timer = AddTimer();
  controller.failing.insert("TimerSet");
  controller.calls.clear();
  timer->SetTimeInterval(2.5);
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"TimerSet(0)", "TimerGet(0)"}));
  // The initial interval is 1.0 and the refused one 2.5, so 0.0 can only have come from the
  // controller's record.
  EXPECT_EQ(timer->GetTimeInterval(), 0.0) << "the value the scan controller holds comes back";
  EXPECT_TRUE(timer->SendToHardware());
  controller.failing.insert("TimerGet");
  EXPECT_TRUE(timer->SendToHardware()) << "the send does not judge the read either";
}

// While locked, setters change only the objects. The release then sends each changed timer, here
// two sends for two changes.
TEST_F(ParameterCollection, HardwareLockHoldsChangesUntilItsRelease) {
  COleTimer* timer = AddTimer();
  COleTimer* other = AddTimer();
  controller.calls.clear();
  top.hardwareLocked = TRUE;
  timer->SetTimeInterval(4.0);
  other->SetActivationNumber(3);
  EXPECT_TRUE(controller.calls.empty());
  top.ReleaseHardwareLock(timers);
  EXPECT_EQ(controller.CountCalls("TimerSet"), 2);
  double interval = 0;
  int32_t number = 0;
  std::memcpy(&interval, controller.timers[0].data() + 8, 8);
  std::memcpy(&number, controller.timers[1].data() + 24, 4);
  EXPECT_EQ(interval, 4.0);
  EXPECT_EQ(number, 3);
}

// A copy keeps null entries in place, so positions match the source, and it makes its own items
// rather than sharing them.
TEST_F(ParameterCollection, AssignCopiesCountPositionsAndValuesWithoutSending) {
  AddTimer()->SetName("One");
  AddTimer()->SetName("Two");
  timers.m_items.insert(timers.m_items.begin() + 1, nullptr);
  Open<COleTimers> copy;  // free-standing: a copy that reaches no scan controller
  controller.calls.clear();
  copy.Assign(&timers);
  EXPECT_TRUE(controller.calls.empty());
  ASSERT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy.m_items[1], nullptr);
  EXPECT_STREQ(static_cast<COleTimer*>(copy.GetItemAt(2))->GetName(), "Two");
  EXPECT_NE(copy.GetItemAt(0), timers.GetItemAt(0));
  // The entry was put in by hand and owns no item, so erasing it leaves no reference behind.
  timers.m_items.erase(timers.m_items.begin() + 1);
}

// A timer collection that can make only `left` more items.
class RationedTimers : public Open<COleTimers> {
 public:
  // The count goes down with each request, even a refused one; once it is at or below zero, all
  // further requests get null.
  COleAndDatabaseCommandTarget* CreateItem() override { return left-- > 0 ? COleTimers::CreateItem() : nullptr; }
  int left = 0;
};

// Running out part way must leave a list of the source's length, with nulls where items are
// absent, and exactly one message to the user.
TEST_F(ParameterCollection, AnAssignThatRunsOutOfItemsKeepsTheSourcesCountAndSaysSo) {
  CDarvoApp app;  // the program that shows the report
  AddTimer()->SetName("One");
  AddTimer()->SetName("Two");
  timers.m_items.insert(timers.m_items.begin() + 1, nullptr);  // [One, null, Two]
  RationedTimers copy;
  // Enough for One, so Two is the item that cannot be made.
  copy.left = 1;
  // Discards messages recorded earlier, so the next take holds only those of the Assign.
  yrel::platform::TakeUiCalls();
  copy.Assign(&timers);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "System is low on memory.");
  ASSERT_EQ(copy.GetCount(), 3) << "count and positions are the source's";
  EXPECT_STREQ(static_cast<COleTimer*>(copy.GetItemAt(0))->GetName(), "One");
  EXPECT_EQ(copy.m_items[1], nullptr);
  EXPECT_EQ(copy.m_items[2], nullptr) << "the copy stopped where the item could not be made";
  timers.m_items.erase(timers.m_items.begin() + 1);
}

// Unlike Assign, this changes the existing items and keeps the controller in step. Three timers
// against a source of one leaves A, which takes the interval 9.0 but keeps its own name.
TEST_F(ParameterCollection, SynchronizeMatchesTheSourceInTheScanController) {
  for (const char* name : {"A", "B", "C"}) AddTimer()->SetName(name);
  COleTimers source;
  for (double interval : {9.0}) static_cast<COleTimer*>(source.AddNewItem())->SetTimeInterval(interval);
  ASSERT_TRUE(timers.Synchronize(&source));
  EXPECT_EQ(timers.GetCount(), 1);
  ASSERT_EQ(controller.timers.size(), 1u) << "surplus timers left the scan controller";
  EXPECT_EQ(static_cast<COleTimer*>(timers.GetItemAt(0))->GetTimeInterval(), 9.0);
  EXPECT_STREQ(static_cast<COleTimer*>(timers.GetItemAt(0))->GetName(), "A") << "settings stay";

  // The source now has one item more than the target, which covers the growing direction; the
  // empty source below covers removal of everything.
  static_cast<COleTimer*>(source.AddNewItem())->SetName("New");
  ASSERT_TRUE(timers.Synchronize(&source));
  EXPECT_EQ(controller.timers.size(), 2u) << "a new item is added";

  COleTimers empty;
  EXPECT_TRUE(timers.Synchronize(&empty));
  EXPECT_EQ(timers.GetCount(), 0);
  EXPECT_TRUE(controller.timers.empty());
}

}  // namespace
