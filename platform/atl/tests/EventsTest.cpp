/*
 * Checks how the calculator delivers events to connected sinks and how it describes its event
 * interface. A sink is advised and yields a cookie, Notify makes the calculator call it, and the
 * sink turns each call into a line of text that the test compares. Unadvise with that cookie ends
 * the connection. The tests finish by releasing the sink and expecting a count of zero, which
 * holds only if the calculator has dropped its own reference, so Unadvise must come before that
 * Release.
 */
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/atl/tests/CalculatorFixture.h"

namespace {

// A client's event sink: records what arrives, from whichever thread.
class CEventSink : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<_ICalculatorEvents> {
 public:
  BEGIN_COM_MAP(CEventSink)
  COM_INTERFACE_ENTRY(_ICalculatorEvents)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHODIMP Computed(LONG value) override {
    // Events may arrive on a thread other than the one that reads the list, so both sides take the
    // same lock.
    std::lock_guard<std::mutex> guard(lock_);
    events_.push_back("Computed " + std::to_string(value));
    return S_OK;
  }
  // A null text is recorded as empty, so Message(null, 1) becomes "Message  1" with two spaces.
  STDMETHODIMP Message(BSTR text, LONG value) override {
    std::lock_guard<std::mutex> guard(lock_);
    events_.push_back("Message " + yrel::com::BstrToUtf8(text) + " " + std::to_string(value));
    return S_OK;
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> guard(lock_);
    // A copy is returned, made under the lock, so the caller can compare it while further events
    // arrive.
    return events_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> events_;
};

CComObject<CEventSink>* NewSink() {
  // CreateInstance leaves the count at zero; the AddRef below gives the caller one reference, to
  // be ended with Release.
  CComObject<CEventSink>* sink = nullptr;
  EXPECT_EQ(CComObject<CEventSink>::CreateInstance(&sink), S_OK);
  sink->AddRef();
  return sink;
}

using EventsTest = CalculatorFixture;
using Events = std::vector<std::string>;

TEST_F(EventsTest, EventsReachEverySinkUntilItUnadvises) {
  CComPtr<ICalculator> calculator = Create();
  ASSERT_TRUE(calculator);
  CComObject<CEventSink>* first = NewSink();
  CComObject<CEventSink>* second = NewSink();

  DWORD firstCookie = 0, secondCookie = 0;
  ASSERT_EQ(yrel::com::Advise(calculator, first->GetUnknown(), IID__ICalculatorEvents, &firstCookie), S_OK);
  HRESULT advisedThere = E_FAIL;
  // The thread joins the multithreaded apartment just for this call and is finished before its
  // results are read, as the lambda writes to the test's locals. The connection must outlast the
  // thread that made it.
  std::thread([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    advisedThere = yrel::com::Advise(calculator, second->GetUnknown(), IID__ICalculatorEvents, &secondCookie);
    CoUninitialize();
  }).join();
  ASSERT_EQ(advisedThere, S_OK);
  EXPECT_NE(firstCookie, secondCookie);

  ASSERT_EQ(calculator->Notify(5, CComBSTR(u"hi")), S_OK);
  // One Notify fires two events in a fixed order, Computed and then Message.
  EXPECT_EQ(first->Events(), (Events{"Computed 5", "Message hi 5"}));
  EXPECT_EQ(second->Events(), (Events{"Computed 5", "Message hi 5"}));

  ASSERT_EQ(yrel::com::Unadvise(calculator, IID__ICalculatorEvents, firstCookie), S_OK);
  ASSERT_EQ(calculator->Notify(6, CComBSTR(u"again")), S_OK);
  EXPECT_EQ(first->Events().size(), 2u);
  EXPECT_EQ(second->Events(), (Events{"Computed 5", "Message hi 5", "Computed 6", "Message again 6"}));

  // A stale cookie, and one never given, end nothing.
  EXPECT_EQ(yrel::com::Unadvise(calculator, IID__ICalculatorEvents, firstCookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(yrel::com::Unadvise(calculator, IID__ICalculatorEvents, secondCookie + 100), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(calculator->Notify(7, CComBSTR(u"still")), S_OK);
  // Three notifications of two events each: the failed Unadvise calls have not cut the second sink
  // off.
  EXPECT_EQ(second->Events().size(), 6u);

  // The source holds sinks while connected and lets go when they unadvise.
  EXPECT_EQ(first->Release(), 0u);
  ASSERT_EQ(yrel::com::Unadvise(calculator, IID__ICalculatorEvents, secondCookie), S_OK);
  EXPECT_EQ(second->Release(), 0u);
}

TEST_F(EventsTest, EventsFiredOnAnotherThreadArrive) {
  CComPtr<ICalculator> calculator = Create();
  CComObject<CEventSink>* sink = NewSink();
  DWORD cookie = 0;
  ASSERT_EQ(yrel::com::Advise(calculator, sink->GetUnknown(), IID__ICalculatorEvents, &cookie), S_OK);
  std::thread([&] { calculator->Notify(1, nullptr); }).join();
  EXPECT_EQ(sink->Events(), (Events{"Computed 1", "Message  1"}));
  ASSERT_EQ(yrel::com::Unadvise(calculator, IID__ICalculatorEvents, cookie), S_OK);
  EXPECT_EQ(sink->Release(), 0u);
}

TEST_F(EventsTest, ConnectionsAreListedAndWrongSinksRefused) {
  CComPtr<ICalculator> calculator = Create();
  CComQIPtr<IConnectionPointContainer> container(calculator.p);
  ASSERT_TRUE(container);
  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID__ICalculatorEvents, &point), S_OK);
  CComPtr<IConnectionPoint> none;
  EXPECT_EQ(container->FindConnectionPoint(IID_ICalculator, &none), CONNECT_E_NOCONNECTION);
  IID iid;
  ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IID__ICalculatorEvents);

  // The calculator is no sink of its own events.
  DWORD cookie = 123;
  EXPECT_EQ(point->Advise(calculator, &cookie), CONNECT_E_CANNOTCONNECT);
  // The 123 put in beforehand shows that a refused Advise clears the cookie.
  EXPECT_EQ(cookie, 0u);

  CComObject<CEventSink>* sink = NewSink();
  DWORD cookies[2];
  ASSERT_EQ(point->Advise(sink->GetUnknown(), &cookies[0]), S_OK);
  // Advising the same sink twice makes two connections, each with its own cookie and each to be
  // ended separately.
  ASSERT_EQ(point->Advise(sink->GetUnknown(), &cookies[1]), S_OK);
  CComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(&connections), S_OK);
  CONNECTDATA data[3];
  ULONG fetched = 0;
  // Three are asked for and two exist, so the answer is S_FALSE with the two delivered.
  EXPECT_EQ(connections->Next(3, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(data[0].dwCookie, cookies[0]);
  EXPECT_EQ(data[1].dwCookie, cookies[1]);
  // Next hands out counted references, which would keep the sink's count above zero at the end.
  for (ULONG i = 0; i < fetched; ++i) data[i].pUnk->Release();

  CComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
  IConnectionPoint* listed[2] = {};
  EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(listed[0], point.p);
  listed[0]->Release();

  for (DWORD c : cookies) EXPECT_EQ(point->Unadvise(c), S_OK);
  // The enumerator goes before the count is checked, so that no reference it may hold on the sink
  // is included.
  connections.Release();
  EXPECT_EQ(sink->Release(), 0u);
}

TEST_F(EventsTest, ClassInfoNamesTheEventInterface) {
  CComPtr<ICalculator> calculator = Create();
  CComQIPtr<IProvideClassInfo2> classInfo(calculator.p);
  ASSERT_TRUE(classInfo);
  GUID source;
  ASSERT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
  EXPECT_EQ(source, IID__ICalculatorEvents);

  CComPtr<ITypeInfo> coclass;
  ASSERT_EQ(classInfo->GetClassInfo(&coclass), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  EXPECT_EQ(attr->guid, CLSID_Calculator);
  // Taken out before the attributes are released, since attr may not be read afterwards.
  const WORD implemented = attr->cImplTypes;
  coclass->ReleaseTypeAttr(attr);
  ASSERT_EQ(implemented, 2);

  // The source interface, found the way an event-binding client looks for it.
  for (UINT i = 0; i < implemented; ++i) {
    INT flags = 0;
    ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
    if (!(flags & IMPLTYPEFLAG_FSOURCE)) continue;
    HREFTYPE ref;
    // The index gives a reference handle, and the handle gives the type information of the
    // interface itself.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
    CComPtr<ITypeInfo> events;
    ASSERT_EQ(coclass->GetRefTypeInfo(ref, &events), S_OK);
    ASSERT_EQ(events->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID__ICalculatorEvents);
    EXPECT_FALSE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_EQ(attr->cFuncs, 2);
    events->ReleaseTypeAttr(attr);
    // Written in lower case to show that the lookup ignores case; Message has DISPID 2.
    LPOLESTR name[] = {const_cast<LPOLESTR>(u"message")};
    MEMBERID id;
    EXPECT_EQ(events->GetIDsOfNames(name, 1, &id), S_OK);
    EXPECT_EQ(id, 2);
  }
}

}  // namespace
