// The hub's order and the foundation arrays it and the name tables use.
#include <string>
#include <vector>

#include "dataserver/foundation/PointerArray.h"
#include "dataserver/foundation/RecordArray.h"
#include "dataserver/foundation/SafeString.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

// Records its name in a shared log for every call it receives.
class NamedListener final : public CMicroElement {
 public:
  // The log is held by reference and must outlive the listener. The tests declare it before their
  // listeners, so it is destroyed after them.
  NamedListener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnHardwareEvent(LONG eventNr, const VARIANT&) override { log_.push_back(name_ + " event " + std::to_string(eventNr)); }
  void OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) override {
    // A null name may arrive here and cannot be appended to a std::string, so it is logged as a
    // fixed text.
    log_.push_back(name_ + " property " + (objectName ? objectName : "(null)"));
  }
  void OnElementEvent(MicroElementEvent code, const VARIANT&) override {
    log_.push_back(name_ + " element " + std::to_string(code));
    // Runs after the entry is written, so whatever a nested broadcast logs comes after this
    // listener's own entry.
    if (onElement) onElement();
  }
  // Optional action of a test on an element event. It stays empty for most listeners, and calling
  // an empty std::function would throw, hence the check before the call.
  std::function<void()> onElement;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Listeners are called in the reverse order of attaching, and this holds for all three kinds of
// broadcast. It also means that the fixture's recorder, which is attached first, is called last.
TEST(MicroEventHub, BroadcastsGoToTheLastAddedListenerFirst) {
  CMicroEventHub hub;
  std::vector<std::string> log;
  NamedListener first("first", log), second("second", log), third("third", log);
  for (NamedListener* listener : {&first, &second, &third}) listener->AttachHub(&hub);
  hub.BroadcastHardwareEvent(19, I4(1));
  hub.BroadcastHardwarePropertyEvent(9, nullptr, 1, CComVariant(1.0));
  hub.BroadcastElementEvent(eMicroEventTubeLens, CComVariant("1x"));
  EXPECT_EQ(log, (std::vector<std::string>{"third event 19", "second event 19", "first event 19",
                                           "third property (null)", "second property (null)", "first property (null)",
                                           "third element 15", "second element 15", "first element 15"}));
}

// The nested broadcast runs to its end inside the outer one, which then goes on where it stopped.
// Event 11 reaches leaving and second, second raises 18, which goes to leaving, second and first,
// and only then does first receive 11.
TEST(MicroEventHub, AListenerMayBroadcastOrLeaveInsideABroadcast) {
  CMicroEventHub hub;
  std::vector<std::string> log;
  NamedListener first("first", log), second("second", log);
  first.AttachHub(&hub);
  second.AttachHub(&hub);
  {
    NamedListener leaving("leaving", log);
    leaving.AttachHub(&hub);
    // The second raises a nested event once; nobody is skipped or called twice per broadcast.
    bool raised = false;
    second.onElement = [&] {
      if (!raised) {
        // Set before the broadcast, because the nested event calls this same listener again and
        // would otherwise recurse without end.
        raised = true;
        hub.BroadcastElementEvent(eMicroEventMicroscopeMode, I4(3));
      }
    };
    hub.BroadcastElementEvent(eMicroEventObjective, CComVariant("10x"));
    EXPECT_EQ(log, (std::vector<std::string>{"leaving element 11", "second element 11", "leaving element 18",
                                             "second element 18", "first element 18", "first element 11"}));
  }
  // The destructor of the third listener took it off the hub at the end of the block.
  EXPECT_EQ(hub.ListenerCount(), 2);
  log.clear();
  // A hardware event does not run onElement. That matters here, since the action of second still
  // refers to the flag that ended with the block.
  hub.BroadcastHardwareEvent(1, CComVariant());
  EXPECT_EQ(log.size(), 2u);
  second.AttachHub(nullptr);  // detaching leaves the hub
  EXPECT_EQ(hub.ListenerCount(), 1);
}

// Removing index 1 of a, b, c moves c down from 2 to 1, so index 2 is then outside and RemoveAt(2)
// answers false. The two removals at index 0 take a and then c, which has moved up to the front.
TEST(PointerArray, OutOfRangeReadsNullAndRemovingTheLastFreesTheBlock) {
  CPointerArray array;
  int a = 0, b = 0, c = 0;
  ASSERT_TRUE(array.Add(&a) && array.Add(&b) && array.Add(&c));
  EXPECT_EQ(array.GetAt(-1), nullptr);
  EXPECT_EQ(array.GetAt(3), nullptr);
  ASSERT_TRUE(array.RemoveAt(1));
  EXPECT_EQ(array.GetAt(1), &c);
  EXPECT_FALSE(array.RemoveAt(2));
  ASSERT_TRUE(array.RemoveAt(0) && array.RemoveAt(0));
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetData(), nullptr);
}

struct NameRecord {
  // Differs from the 7 that the test puts into the default record, so a gap filled with newly
  // constructed records would be noticed.
  LONG word = -1;
  CSafeString name;
};

// The array goes from 1 record to 4 when inserting at index 3, with indexes 1 and 2 filled from
// the default record. Inserting at 0 makes it 5 and moves "Blue" to index 1, so index 5 read near
// the end is the first one outside. A negative index inserts nothing and returns 0.
TEST(RecordArray, RecordsAreCopiedAndInsertingBeyondTheEndFillsWithTheDefault) {
  CRecordArray<NameRecord> array;
  array.DefaultRecord().word = 7;
  NameRecord record;
  record.word = 1;
  record.name.Assign("Blue");
  ASSERT_EQ(array.Add(record), 1);
  record.name.Assign("Green");  // the array keeps its own copy
  EXPECT_STREQ(array.GetAt(0).name, "Blue");
  // At the count and beyond: set at the index, the gap filled with default records.
  ASSERT_EQ(array.InsertAt(3, record), 1);
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_EQ(array.GetAt(1).word, 7);
  EXPECT_STREQ(array.GetAt(3).name, "Green");
  // Inside: the later records move up.
  record.word = 2;
  ASSERT_EQ(array.InsertAt(0, record), 1);
  EXPECT_EQ(array.GetAt(0).word, 2);
  EXPECT_STREQ(array.GetAt(1).name, "Blue");
  EXPECT_EQ(array.InsertAt(-1, record), 0);
  // Outside the array: the default record.
  EXPECT_EQ(array.GetAt(5).word, 7);
  EXPECT_EQ(array.GetAt(-1).word, 7);
  array.RemoveAll();
  EXPECT_EQ(array.GetSize(), 0);
}

}  // namespace
}  // namespace stativo::testing
