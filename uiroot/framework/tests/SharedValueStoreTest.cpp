// The shared value store and the event sinks: order of the listeners, values
// announced only when they change, a throwing listener passed over,
// and the three sources' events reaching the listeners as the sinks turn them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "interfaces/automation/IKqvApplication.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/HostEventSink.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {
namespace {

// Keeps the type visible in the log: a long 2 gives "2", a double 2 gives "2.000000" and a string
// stands in quotes. A value that arrives with the wrong type therefore fails the comparison.
std::string ValueText(const VARIANT& v) {
  if (v.vt == VT_EMPTY) return "empty";
  if (v.vt == VT_I4) return std::to_string(v.lVal);
  if (v.vt == VT_R8) return std::to_string(v.dblVal);
  if (v.vt == VT_BSTR) return "'" + yrel::com::BstrToUtf8(v.bstrVal) + "'";
  return "vt" + std::to_string(v.vt);
}

// Several listeners write to one log, so it shows the order between them as well as what each one
// heard.
class Listener : public CSharedValueListener {
 public:
  Listener(const char* name, std::vector<std::string>& log) : name_(name), log_(log) {}
  void OnEvent(LONG number, const VARIANT& value) override {
    log_.push_back(name_ + " event " + std::to_string(number) + " " + ValueText(value));
    // Thrown after the entry is written, so the log shows that a throwing listener was reached.
    if (throws) throw std::runtime_error("listener");
  }
  void OnObjectPropertyChanged(LONG number, const char* object, LONG property, const VARIANT& value) override {
    // A null name is spelled out, because building a std::string from a null pointer is undefined.
    log_.push_back(name_ + " property " + std::to_string(number) + " " + (object ? object : "<null>") + " " +
                   std::to_string(property) +
                   " " + ValueText(value));
    if (throws) throw std::runtime_error("listener");
  }
  void OnSharedValueChanged(LONG index, const VARIANT& value) override {
    log_.push_back(name_ + " value " + std::to_string(index) + " " + ValueText(value));
    if (throws) throw std::runtime_error("listener");
  }
  bool throws = false;

 private:
  std::string name_;
  // The log must outlive the listener, so the tests declare it first. They declare the store
  // before its listeners too, so that each listener is destroyed while the store still exists.
  std::vector<std::string>& log_;
};

// VT_I4 owns no memory, so the result can be passed along and dropped without VariantClear.
VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

TEST(SharedValueStore, BroadcastsGoToTheLastAttachedFirst) {
  std::vector<std::string> log;
  CCommandGroupList store;
  Listener a("a", log), b("b", log), c("c", log);
  for (Listener* l : {&a, &b, &c}) ASSERT_EQ(l->Attach(&store), S_OK);
  // Had this added an entry, the log below would show a twice for each broadcast.
  ASSERT_EQ(a.Attach(&store), S_OK) << "a second attach adds no second entry";
  store.DispatchEvent(7, Long(3));
  EXPECT_TRUE(store.DispatchPropertyEvent(33, "Track", 1, Long(2)));
  // Value 6 was not set before, so the listeners are handed an empty variant.
  EXPECT_TRUE(store.NotifySharedValue(6));
  EXPECT_EQ(log, (std::vector<std::string>{"c event 7 3", "b event 7 3", "a event 7 3", "c property 33 Track 1 2",
                                           "b property 33 Track 1 2", "a property 33 Track 1 2", "c value 6 empty",
                                           "b value 6 empty", "a value 6 empty"}));
}

TEST(SharedValueStore, AListenerThatThrowsIsPassedOverAndTheOthersStillHear) {
  std::vector<std::string> log;
  CCommandGroupList store;
  Listener a("a", log), b("b", log), c("c", log);
  a.Attach(&store);
  b.Attach(&store);
  c.Attach(&store);
  // b sits in the middle of the order c, b, a, so the entries of a prove that the broadcast went
  // on after the exception.
  b.throws = true;
  store.DispatchEvent(1, Long(0));
  // FALSE tells the caller that a listener threw, not that the broadcast stopped: all three
  // entries are in the log.
  EXPECT_FALSE(store.DispatchPropertyEvent(2, "X", 3, Long(4)));
  EXPECT_FALSE(store.SetSharedLong(1, 5));
  EXPECT_FALSE(store.NotifySharedValue(7));
  EXPECT_EQ(log, (std::vector<std::string>{"c event 1 0", "b event 1 0", "a event 1 0", "c property 2 X 3 4",
                                           "b property 2 X 3 4", "a property 2 X 3 4", "c value 1 5", "b value 1 5",
                                           "a value 1 5", "c value 7 empty", "b value 7 empty", "a value 7 empty"}));
  b.throws = false;
  // The same call succeeds once b stops throwing, so an earlier failure is not held against the
  // listener or the store.
  EXPECT_TRUE(store.DispatchPropertyEvent(2, "X", 3, Long(4)));
}

// The 0-then-1 pulse the routine-mode and stack groups send on value 3.
TEST(SharedValueStore, AZeroThenOnePulseIsHeardTwiceFromOneAndOnceFromZero) {
  struct Case {
    const char* start;  // the value before the pulse: "unset", "0" or "1"
    size_t heard;
  };
  // From 1, both steps are changes and two are heard. From 0, the first step changes nothing, so
  // one is heard. From unset, the first 0 is announced as a first set and the 1 as a change, which
  // makes two.
  for (const Case& c : {Case{"1", 2}, Case{"0", 1}, Case{"unset", 2}}) {
    std::vector<std::string> log;
    CCommandGroupList store;
    Listener a("a", log);
    // Done before the listener attaches, so the starting value does not add to what is heard. The
    // std::string makes this a comparison of text and not of pointers.
    if (c.start != std::string("unset")) store.SetSharedLong(3, c.start == std::string("1") ? 1 : 0);
    a.Attach(&store);
    EXPECT_TRUE(store.SetSharedLong(3, 0));
    EXPECT_TRUE(store.SetSharedLong(3, 1));
    EXPECT_EQ(log.size(), c.heard) << "from " << c.start;
    ULONG value = 0;
    ASSERT_TRUE(store.GetSharedLong(3, value));
    EXPECT_EQ(value, 1u);
  }
}

TEST(SharedValueStore, DoublesAreKeptAndReadBackAsDoublesOrNumbers) {
  CCommandGroupList store;
  double z = -1;
  EXPECT_FALSE(store.GetSharedDouble(2, z)) << "unset";
  // A failed read leaves the caller's variable untouched, so a value put there beforehand can
  // serve as a fallback.
  EXPECT_EQ(z, -1);
  EXPECT_TRUE(store.SetSharedDouble(2, 12.75));
  ASSERT_TRUE(store.GetSharedDouble(2, z));
  EXPECT_EQ(z, 12.75);
  ULONG truncated = 0;
  // Reading a double as a long drops the fraction: 12.75 gives 12, not 13.
  ASSERT_TRUE(store.GetSharedLong(2, truncated));
  EXPECT_EQ(truncated, 12u);
  EXPECT_TRUE(store.SetSharedLong(1, 3));
  ASSERT_TRUE(store.GetSharedDouble(1, z));
  EXPECT_EQ(z, 3.0);
  // Valid indexes run from 0 to 8, so -1 and 9 are refused for doubles as they are for longs.
  EXPECT_FALSE(store.SetSharedDouble(-1, 1.0));
  EXPECT_FALSE(store.GetSharedDouble(9, z));
}

TEST(SharedValueStore, AListenerThatGoesLeavesTheStore) {
  std::vector<std::string> log;
  CCommandGroupList store;
  Listener a("a", log);
  {
    // b attaches first and dies first, so its entry has to be taken out without disturbing that of
    // a.
    Listener b("b", log);
    b.Attach(&store);
    a.Attach(&store);
    EXPECT_EQ(store.GetGroupCount(), 2);
  }
  // The destructor of b has removed its entry. Otherwise the next dispatch would call a destroyed
  // object.
  EXPECT_EQ(store.GetGroupCount(), 1);
  store.DispatchEvent(1, Long(1));
  EXPECT_EQ(log, (std::vector<std::string>{"a event 1 1"}));
}

TEST(SharedValueStore, ValuesAreAnnouncedWhenFirstSetAndWhenTheyChange) {
  std::vector<std::string> log;
  CCommandGroupList store;
  Listener a("a", log);
  a.Attach(&store);
  ULONG value = 99;
  EXPECT_FALSE(store.GetSharedLong(1, value)) << "unset";
  EXPECT_EQ(value, 99u);
  EXPECT_TRUE(store.SetSharedLong(1, 0)) << "the first set of the initial value is announced";
  EXPECT_TRUE(store.SetSharedLong(1, 0));
  // Stored and announced as the signed -1, but read back below through an unsigned variable as
  // 0xFFFFFFFF.
  EXPECT_TRUE(store.SetSharedLong(1, -1));
  EXPECT_TRUE(store.SetSharedDouble(8, 2.0));
  EXPECT_TRUE(store.SetSharedDouble(8, 2.0));
  ASSERT_TRUE(store.GetSharedLong(1, value));
  EXPECT_EQ(value, 0xFFFFFFFFu) << "read as an unsigned 32-bit number";
  EXPECT_FALSE(store.SetSharedLong(9, 1)) << "beyond the nine values";
  EXPECT_FALSE(store.GetSharedLong(9, value));
  EXPECT_FALSE(store.GetSharedLong(-1, value));
  // Five successful sets give three entries, because the second 0 and the second 2.0 equal what
  // was already stored.
  EXPECT_EQ(log, (std::vector<std::string>{"a value 1 0", "a value 1 -1", "a value 8 2.000000"}));
}

// ---- sinks ----

// A source of events with one connection point.
template <const IID* Events>
class Source : public CComObjectRootEx<CComSingleThreadModel>,
               public IConnectionPointContainerImpl<Source<Events>>,
               public IConnectionPointImpl<Source<Events>, Events> {
 public:
  // The sink is handed the source as an object and finds the connection point through this
  // container interface, so it must be in the map.
  BEGIN_COM_MAP(Source)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(Source)
  CONNECTION_POINT_ENTRY(*Events)
  END_CONNECTION_POINT_MAP()
  HRESULT Fire(DISPID id, std::initializer_list<CComVariant> args) {
    // The base class depends on the template parameter, so its member has to be named with the
    // class; the bare name would not be looked up there.
    return IConnectionPointImpl<Source<Events>, Events>::FireEvent(id, args);
  }
};

TEST(HostEventSinks, HostAndStandEventsReachTheListenersAndUnknownOnesAreIgnored) {
  std::vector<std::string> log;
  CCommandGroupList store;
  Listener a("a", log), b("b", log);
  a.Attach(&store);
  b.Attach(&store);
  CComObject<Source<&IID__IKqvApplicationEvents>>* source = nullptr;
  ASSERT_EQ(CComObject<Source<&IID__IKqvApplicationEvents>>::CreateInstance(&source), S_OK);
  // The test holds its own reference, so the source outlives the sink of the inner block and can
  // still fire after Unadvise.
  source->AddRef();
  {
    CHostEventSink sink(IID__IKqvApplicationEvents, CHostEventSink::Kind::kHostEvents, store);
    EXPECT_EQ(sink.GetCookie(), CHostEventSink::kNotAdvised);
    ASSERT_EQ(sink.Advise(source), S_OK);
    EXPECT_NE(sink.GetCookie(), CHostEventSink::kNotAdvised);
    // Member 1 carries an event number and a value, and reaches the listeners through OnEvent.
    source->Fire(1, {CComVariant(LONG(12)), CComVariant(2.5)});
    // Member 2 carries the number, the object's name, the property and the value, in the order
    // OnObjectPropertyChanged takes them.
    source->Fire(2, {CComVariant(LONG(33)), CComVariant("SamplesPerLine µ"), CComVariant(LONG(1)),
                     CComVariant(LONG(512))});
    source->Fire(3, {CComVariant(LONG(1))});                        // unknown member
    source->Fire(1, {CComVariant("not a number"), CComVariant(1)});  // an event number that does not convert
    source->Fire(2, {CComVariant(LONG(1))});                        // too few arguments
    // A BSTR may be a null pointer. The event still goes out, and the name reaches the listeners
    // as null, not as an empty string.
    VARIANT noName;
    VariantInit(&noName);
    noName.vt = VT_BSTR;
    noName.bstrVal = nullptr;
    source->Fire(2, {CComVariant(LONG(33)), CComVariant(noName), CComVariant(LONG(2)), CComVariant(LONG(0))});
    sink.Unadvise();
    EXPECT_EQ(sink.GetCookie(), CHostEventSink::kNotAdvised);
    // Fired after Unadvise, so 13 must not appear in the log.
    source->Fire(1, {CComVariant(LONG(13)), CComVariant(LONG(0))});
  }
  // Of the seven events fired, three get through, each heard by b and then by a, which makes six
  // entries.
  EXPECT_EQ(log, (std::vector<std::string>{"b event 12 2.500000", "a event 12 2.500000",
                                           "b property 33 SamplesPerLine µ 1 512",
                                           "a property 33 SamplesPerLine µ 1 512", "b property 33 <null> 2 0",
                                           "a property 33 <null> 2 0"}));
  source->Release();
}

TEST(HostEventSinks, ADyeDatabaseChangeArrivesAsPropertyEvent100OfDyeDB) {
  std::vector<std::string> log;
  CCommandGroupList store;
  Listener a("a", log);
  a.Attach(&store);
  CComObject<Source<&IID__IDyeDatabaseEvents>>* source = nullptr;
  ASSERT_EQ(CComObject<Source<&IID__IDyeDatabaseEvents>>::CreateInstance(&source), S_OK);
  source->AddRef();
  CHostEventSink sink(IID__IDyeDatabaseEvents, CHostEventSink::Kind::kDyeDatabaseEvents, store);
  ASSERT_EQ(sink.Advise(source), S_OK);
  // The kind of change arrives as property 5 with the value 0. The two names are not passed on, so
  // a listener learns what sort of change happened but not to which dye.
  source->Fire(1, {CComVariant(LONG(eDyeWritten)), CComVariant("Cyanines"), CComVariant("Cy5")});
  // The sink is a local object, so the connection is ended while both it and the source still
  // exist.
  sink.Unadvise();
  EXPECT_EQ(log, (std::vector<std::string>{"a property 100 DyeDB 5 0"}));
  source->Release();
}

TEST(HostEventSinks, TheSinkAnswersOnlyItsEventInterfaceAndCountsNothing) {
  CCommandGroupList store;
  CHostEventSink sink(IID__IKqvApplicationEvents, CHostEventSink::Kind::kHostEvents, store);
  void* out = nullptr;
  // The pointer obtained needs no Release, since the sink keeps no count.
  EXPECT_EQ(sink.QueryInterface(IID__IKqvApplicationEvents, &out), S_OK);
  EXPECT_EQ(sink.QueryInterface(IID_IDispatch, &out), S_OK);
  EXPECT_EQ(sink.QueryInterface(IID__IDyeDatabaseEvents, &out), E_NOINTERFACE);
  // The sink's lifetime is that of the local variable. Both calls answer a fixed 1, and Release
  // must not delete the object.
  EXPECT_EQ(sink.AddRef(), 1u);
  EXPECT_EQ(sink.Release(), 1u);
  EXPECT_EQ(sink.Advise(nullptr), E_POINTER);
  UINT count = 7;
  ITypeInfo* info = nullptr;
  DISPID dispid = 0;
  // The interface takes names without const, hence the cast. The literal is UTF-16, the character
  // type of OLE strings here.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"ThrowEvent")};
  // The sink offers no type information and no lookup by name; events reach it by member number
  // through Invoke.
  EXPECT_EQ(sink.GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(sink.GetTypeInfo(0, 0, &info), E_NOTIMPL);
  EXPECT_EQ(sink.GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), E_NOTIMPL);
  EXPECT_EQ(sink.QueryInterface(IID_IDispatch, nullptr), E_POINTER);
}

}  // namespace
}  // namespace frontis
