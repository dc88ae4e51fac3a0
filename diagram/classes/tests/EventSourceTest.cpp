/*
 * Checks how an event source registers sinks, hands them events and lets them go again. Advise
 * asks a sink for its interfaces and returns a cookie, from kDirectCookieBase up for a direct sink
 * and below it for a dispatch sink; Fire then calls the registered sinks, and Unadvise ends the
 * connection the cookie names. A small container owns the source and counts references for it. The
 * sinks live on the stack and record their calls, so they must be unadvised before a test ends,
 * and a count back at 1 shows that no reference was left behind.
 */
#include "diagram/classes/EventSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/com/UnknownImpl.h"

namespace {

// The owner: counts references and hands out its one connection point.
class TestContainer final : public IConnectionPointContainer {
 public:
  TestContainer() : m_source(&Resolve, this, IID__IPlotwerkEvents) {}
  // The owner travels as void*, so it is cast back to the exact type that went in before it
  // converts to the interface. No reference is added here; the pointer is only lent.
  static IConnectionPointContainer* Resolve(void* owner) { return static_cast<TestContainer*>(owner); }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IUnknown || riid == IID_IConnectionPointContainer) {
      *object = static_cast<IConnectionPointContainer*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  // Reaching 0 deletes nothing, as the fixture owns the container as a member.
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }

  CEventSource m_source;
  // Declared after m_source and so initialised after it: a reference taken while the source is
  // being constructed would be overwritten by this 1.
  ULONG m_refs = 1;
};

using Reaction = std::function<void()>;

// A sink that records the events it gets; kind selects its interfaces.
// Failing: asked for the event interface, it answers E_OUTOFMEMORY.
enum class SinkKind { Dispatch, Direct, Both, Neither, Failing };

// Both interfaces are bases of one object and share one count, so a reference taken through either
// shows in m_refs.
class TestSink final : public _IPlotwerkEvents, public IPlotwerkEventSink {
 public:
  explicit TestSink(SinkKind kind) : m_kind(kind) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    // Neither and Failing leave both flags false and answer IUnknown alone; they differ only in
    // the error given for the event interface.
    bool dispatch = m_kind == SinkKind::Dispatch || m_kind == SinkKind::Both;
    bool direct = m_kind == SinkKind::Direct || m_kind == SinkKind::Both;
    // Answered for every kind and with the same base each time, since COM compares objects by
    // their IUnknown pointer.
    if (riid == IID_IUnknown) {
      *object = static_cast<_IPlotwerkEvents*>(this);
    } else if (dispatch && (riid == IID__IPlotwerkEvents || riid == IID_IDispatch)) {
      *object = static_cast<_IPlotwerkEvents*>(this);
    } else if (direct && riid == IID_IPlotwerkEventSink) {
      *object = static_cast<IPlotwerkEventSink*>(this);
    } else if (m_kind == SinkKind::Failing && riid == IID__IPlotwerkEvents) {
      *object = nullptr;
      // Unlike E_NOINTERFACE this does not mean that the interface is missing, so a test can see
      // whether the source tells the two apart.
      return E_OUTOFMEMORY;
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // Reached only by the branches that answered; the refusing ones have returned with the count
    // unchanged.
    ++m_refs;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT*) override {
    // These checks fix the form of a dispatch call: a plain method call with positional arguments
    // and no place for a result, as events return nothing.
    EXPECT_EQ(riid, IID_NULL);
    EXPECT_EQ(lcid, static_cast<LCID>(0x0400));
    EXPECT_EQ(flags, DISPATCH_METHOD);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(params->cNamedArgs, 0u);
    Record(member, params->cArgs);
    return E_FAIL;  // ignored by the source
  }
  STDMETHODIMP OnEvent(DISPID eventNumber, UINT argumentCount, VARIANT*) override {
    Record(eventNumber, argumentCount);
    // A failure here too, so that a source which stopped at the first failing sink or passed the
    // error on would break the tests.
    return E_FAIL;
  }
  void Record(DISPID event, UINT count) {
    // Recorded before the reaction runs, so the event is already listed when the reaction changes
    // the registrations.
    m_events.push_back(event);
    m_counts.push_back(count);
    if (m_reaction) m_reaction();
  }

  SinkKind m_kind;
  // The 1 stands for the test's own hold on the object.
  ULONG m_refs = 1;
  std::vector<DISPID> m_events;
  std::vector<UINT> m_counts;
  Reaction m_reaction;
};

// A sink whose event interface is a dispinterface of its own beside the
// object's IDispatch (which it may not answer at all); both record.
class SeparateEventsSink final : public IDispatch {
 public:
  // The face only stores the reference, so passing *this before construction has finished does no
  // harm.
  explicit SeparateEventsSink(bool answersDispatch) : m_answersDispatch(answersDispatch), m_face(*this) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    // Without answersDispatch a request for IDispatch is refused, yet the event interface is still
    // answered through the face.
    if (riid == IID_IUnknown || (m_answersDispatch && riid == IID_IDispatch)) {
      *object = static_cast<IDispatch*>(this);
    } else if (riid == IID__IPlotwerkEvents) {
      *object = static_cast<_IPlotwerkEvents*>(&m_face);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ++m_refs;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    // Filled only by calls through the object's own IDispatch, which is not where events belong;
    // the test expects it to stay empty.
    m_own.push_back(member);
    return S_OK;
  }

  // A second dispatch interface at an address of its own. It forwards the IUnknown methods to the
  // owner, so both interfaces count as one COM object with one reference count.
  class Face final : public _IPlotwerkEvents {
   public:
    explicit Face(SeparateEventsSink& owner) : m_owner(owner) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override { return m_owner.QueryInterface(riid, object); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_owner.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_owner.Release(); }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
      m_owner.m_events.push_back(member);
      return S_OK;
    }

   private:
    SeparateEventsSink& m_owner;
  };

  bool m_answersDispatch;
  Face m_face;
  ULONG m_refs = 1;
  std::vector<DISPID> m_own, m_events;
};

// The framework builds a new fixture for each test, so the source starts without sinks.
class EventSourceTest : public ::testing::Test {
 protected:
  CEventSource& Source() { return m_container.m_source; }
  TestContainer m_container;
};

TEST_F(EventSourceTest, SinksAreKeptByTheirInterfaceAndCalledOncePerEvent) {
  TestSink dispatch(SinkKind::Dispatch), direct(SinkKind::Direct), both(SinkKind::Both);
  DWORD dispatchCookie = 0, directCookie = 0, bothCookie = 0;
  // A TestSink reaches IUnknown through two bases, so the cast picks one path. It says nothing of
  // the sink's kind: the direct sink is passed the same way and refuses this interface when asked
  // for it.
  ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&dispatch), &dispatchCookie), S_OK);
  ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&direct), &directCookie), S_OK);
  ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&both), &bothCookie), S_OK);
  EXPECT_LT(dispatchCookie, CEventSource::kDirectCookieBase);
  EXPECT_GE(directCookie, CEventSource::kDirectCookieBase);
  // A sink that answers both interfaces is kept as a direct one only; kept under both, it would
  // get each event twice.
  EXPECT_GE(bothCookie, CEventSource::kDirectCookieBase);
  EXPECT_NE(directCookie, bothCookie);

  // S_OK although all three sinks return E_FAIL.
  EXPECT_EQ(Source().Fire(kPlotwerkMarkerChanged, 0, nullptr), S_OK);
  EXPECT_EQ(Source().Fire(kPlotwerkZoomChanged, 0, nullptr), S_OK);
  std::vector<DISPID> expected{kPlotwerkMarkerChanged, kPlotwerkZoomChanged};
  EXPECT_EQ(dispatch.m_events, expected);
  EXPECT_EQ(direct.m_events, expected);
  EXPECT_EQ(both.m_events, expected);

  // Only the dispatch sink is enumerated.
  IEnumConnections* connections = nullptr;
  ASSERT_EQ(Source().EnumConnections(&connections), S_OK);
  // Room for all three sinks, so a direct one wrongly listed would show as a fetched count above
  // 1.
  CONNECTDATA data[3];
  ULONG fetched = 0;
  connections->Next(3, data, &fetched);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(data[0].dwCookie, dispatchCookie);
  // Next hands out each pUnk with a reference for the caller. Kept, it would make the count check
  // at the end see 2.
  data[0].pUnk->Release();
  connections->Release();

  for (DWORD cookie : {dispatchCookie, directCookie, bothCookie}) EXPECT_EQ(Source().Unadvise(cookie), S_OK);
  EXPECT_EQ(dispatch.m_refs, 1u);
  EXPECT_EQ(direct.m_refs, 1u);
  EXPECT_EQ(both.m_refs, 1u);
}

TEST_F(EventSourceTest, BadAdviseAndUnadviseAreRefusedAndChangeNothing) {
  TestSink neither(SinkKind::Neither), direct(SinkKind::Direct);
  // A nonzero start value, so that the 0 expected afterwards proves that the failing Advise wrote
  // it.
  DWORD cookie = 77;
  EXPECT_EQ(Source().Advise(nullptr, &cookie), E_POINTER);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&neither), nullptr), E_POINTER);
  cookie = 77;
  EXPECT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&neither), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  // Whatever Advise took while asking for interfaces has been given back.
  EXPECT_EQ(neither.m_refs, 1u);
  // A sink that cannot answer for another reason: its own failure.
  TestSink failing(SinkKind::Failing);
  cookie = 77;
  // The sink's own error comes through unchanged; CONNECT_E_CANNOTCONNECT is kept for sinks that
  // lack the interfaces.
  EXPECT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&failing), &cookie), E_OUTOFMEMORY);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(failing.m_refs, 1u);

  DWORD directCookie = 0;
  ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&direct), &directCookie), S_OK);
  // With a single direct sink registered these name nothing: 0, 1 and the last value below the
  // base lie in the dispatch range, and directCookie + 1 is an unused direct cookie.
  for (DWORD stale : {0u, 1u, directCookie + 1, CEventSource::kDirectCookieBase - 1})
    EXPECT_EQ(Source().Unadvise(stale), CONNECT_E_NOCONNECTION) << stale;
  Source().Fire(kPlotwerkZoomChanged, 0, nullptr);
  // The refused calls left the valid connection in place, and it is called once.
  EXPECT_EQ(direct.m_events.size(), 1u);
  EXPECT_EQ(Source().Unadvise(directCookie), S_OK);
  // A cookie is spent once used.
  EXPECT_EQ(Source().Unadvise(directCookie), CONNECT_E_NOCONNECTION);
}

TEST_F(EventSourceTest, CookiesStayValidWhileOtherSinksComeAndGo) {
  // Direct and dispatch sinks alike: removing an earlier sink and adding
  // later ones never changes what a cookie names.
  for (SinkKind kind : {SinkKind::Direct, SinkKind::Dispatch}) {
    // Five copies of one prototype, each with its own count of 1. The vector must not grow
    // afterwards, as the source holds pointers to its elements.
    std::vector<TestSink> sinks(5, TestSink(kind));
    std::vector<DWORD> cookies(sinks.size());
    for (size_t i = 0; i < 3; ++i)
      ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&sinks[i]), &cookies[i]), S_OK);
    // Removing the first sink is the case that would shift the later ones if a cookie were a mere
    // position in a list.
    EXPECT_EQ(Source().Unadvise(cookies[0]), S_OK);
    for (size_t i = 3; i < sinks.size(); ++i)
      ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&sinks[i]), &cookies[i]), S_OK);
    // Starts from cookies[0], which was already given back, so a freed cookie must not be handed
    // to a later sink in this round either.
    for (size_t i = 1; i < sinks.size(); ++i)
      for (size_t j = 0; j < i; ++j) EXPECT_NE(cookies[i], cookies[j]);

    Source().Fire(kPlotwerkMarkerChanged, 0, nullptr);
    EXPECT_TRUE(sinks[0].m_events.empty());
    // Between the two events, so sinks[2] sees the first and misses the second, while sinks[1]
    // gets both.
    EXPECT_EQ(Source().Unadvise(cookies[2]), S_OK);
    Source().Fire(kPlotwerkZoomChanged, 0, nullptr);
    EXPECT_EQ(sinks[1].m_events.size(), 2u);
    EXPECT_EQ(sinks[2].m_events.size(), 1u);
    // Cookies 0 and 2 are already spent. The rest must go too, because the second kind uses the
    // same source.
    for (size_t i : {1u, 3u, 4u}) EXPECT_EQ(Source().Unadvise(cookies[i]), S_OK);
    for (TestSink& sink : sinks) EXPECT_EQ(sink.m_refs, 1u);
  }
}

TEST_F(EventSourceTest, SinksMayAdviseAndUnadviseFromInsideAnEvent) {
  for (SinkKind kind : {SinkKind::Direct, SinkKind::Dispatch}) {
    TestSink first(kind), second(kind), late(kind);
    DWORD firstCookie = 0, secondCookie = 0, lateCookie = 0;
    ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&first), &firstCookie), S_OK);
    ASSERT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&second), &secondCookie), S_OK);
    // Runs inside Fire, while the source is still working through its sinks.
    first.m_reaction = [&] {
      // The first sink removes itself during its own call. A loop by position over the live list
      // could then skip the second sink, which the check of its events would show.
      EXPECT_EQ(Source().Unadvise(firstCookie), S_OK);
      // A sink added during an event does not get that event; late records only the zoom event
      // that follows.
      EXPECT_EQ(Source().Advise(static_cast<_IPlotwerkEvents*>(&late), &lateCookie), S_OK);
      first.m_reaction = nullptr;
    };
    EXPECT_EQ(Source().Fire(kPlotwerkMarkerChanged, 0, nullptr), S_OK);
    Source().Fire(kPlotwerkZoomChanged, 0, nullptr);
    EXPECT_EQ(first.m_events, std::vector<DISPID>{kPlotwerkMarkerChanged});
    EXPECT_EQ(second.m_events, (std::vector<DISPID>{kPlotwerkMarkerChanged, kPlotwerkZoomChanged}));
    EXPECT_EQ(late.m_events, std::vector<DISPID>{kPlotwerkZoomChanged});
    EXPECT_EQ(Source().Unadvise(secondCookie), S_OK);
    EXPECT_EQ(Source().Unadvise(lateCookie), S_OK);
    EXPECT_EQ(first.m_refs, 1u);
  }
}

TEST_F(EventSourceTest, ArgumentsReachBothKindsInDispparamsOrder) {
  TestSink dispatch(SinkKind::Dispatch), direct(SinkKind::Direct);
  DWORD a = 0, b = 0;
  Source().Advise(static_cast<_IPlotwerkEvents*>(&dispatch), &a);
  Source().Advise(static_cast<_IPlotwerkEvents*>(&direct), &b);
  VARIANT args[2];
  Source().Fire(7, 2, args);
  // A dispatch sink reads the count from DISPPARAMS and a direct one gets it as a parameter. A
  // list holding a single 2 means one call with two arguments.
  EXPECT_EQ(dispatch.m_counts, std::vector<UINT>{2});
  EXPECT_EQ(direct.m_counts, std::vector<UINT>{2});
  Source().Unadvise(a);
  Source().Unadvise(b);
}

TEST_F(EventSourceTest, ThePointAnswersForTheEventInterfaceAndItsContainer) {
  IID iid{};
  EXPECT_EQ(Source().GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IID__IPlotwerkEvents);
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(Source().GetConnectionPointContainer(&container), S_OK);
  EXPECT_EQ(container, static_cast<IConnectionPointContainer*>(&m_container));
  // The container came with a reference for the caller, given back before the count is read below.
  container->Release();
  ULONG before = m_container.m_refs;
  Source().AddRef();
  // The source keeps no separate count: a hold on the connection point keeps its whole owner
  // alive.
  EXPECT_EQ(m_container.m_refs, before + 1);
  Source().Release();
}

TEST_F(EventSourceTest, AnEventGoesToTheInterfaceTheSinkAnsweredForTheEvents) {
  // The outcome must be the same whether or not the object also answers IDispatch.
  for (bool answersDispatch : {true, false}) {
    SCOPED_TRACE(answersDispatch);
    SeparateEventsSink sink(answersDispatch);
    DWORD cookie = 0;
    // No cast is needed: the face is a member and not a base, so there is one path to IUnknown.
    ASSERT_EQ(Source().Advise(&sink, &cookie), S_OK);
    EXPECT_LT(cookie, CEventSource::kDirectCookieBase);
    EXPECT_EQ(Source().Fire(kPlotwerkMarkerChanged, 0, nullptr), S_OK);
    EXPECT_EQ(Source().Fire(kPlotwerkZoomChanged, 0, nullptr), S_OK);
    // Both events arrive through the face, which shows that the source calls the pointer it got
    // for the event interface.
    EXPECT_EQ(sink.m_events, (std::vector<DISPID>{kPlotwerkMarkerChanged, kPlotwerkZoomChanged}));
    EXPECT_EQ(sink.m_own, std::vector<DISPID>{});
    EXPECT_EQ(Source().Unadvise(cookie), S_OK);
    // References taken through the face are counted by the owner, so this one count covers both
    // interfaces.
    EXPECT_EQ(sink.m_refs, 1u);
  }
}

}  // namespace
