// The proxy driver over an interface declaration: each proxy method makes
// one Invoke with the declared DISPID, kind and types, turns the answer into
// the C++ result, and raises the framework's two exceptions on failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "automation/core/KqvProxy.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"

// Each row gives the invoke kind, the DISPID, the name and the parameters. RETVAL marks the
// parameter that the proxy returns as its C++ result. The YREL_DISP_RW row stands for a pair,
// get_Level and put_Level, under the one DISPID 6.
#define IPROXYSERVER_MEMBERS(M)                                                  \
  M(METHOD, 3, Add, (LONG a, SHORT b, RETVAL LONG * sum))                        \
  M(METHOD, 4, Name, (BSTR prefix, RETVAL BSTR * name))                          \
  M(METHOD, 5, Flags, (LONG * out, VARIANT_BOOL * flag, RETVAL VARIANT_BOOL * result)) \
  YREL_DISP_RW(M, 6, Level, DOUBLE)                                              \
  M(PROPGET, 7, Item, (LONG index, RETVAL IDispatch * *item))                    \
  M(METHOD, 8, Fail, ())                                                         \
  M(METHOD, 9, Echo, (VARIANT value, RETVAL VARIANT * echoed))
YREL_DUAL_INTERFACE(IProxyServer, IDispatch, IPROXYSERVER_MEMBERS, 0x3C81A0D0, 0x1B7E, 0x4C55, 0x8F, 0x10, 0x61, 0x2D,
                    0x9A, 0x44, 0x07, 0x11);
// Expands the same rows as the interface above, so the DISPIDs and types on the calling side
// cannot drift from those the server implements.
KQV_DECLARE_PROXY(IProxyServer, IPROXYSERVER_MEMBERS);

namespace {

// Lives on the test's stack, so Release counts down but deletes nothing. The count starts at 1 for
// the test itself; ending at 1 again shows that the proxy gave back what it took.
class Server final : public IDispatchImpl<IProxyServer> {
 public:
  // The result is stored before it is tested, so the caller's pointer is null whenever
  // E_NOINTERFACE is returned.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IProxyServer) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(Add)(LONG a, SHORT b, LONG* sum) override {
    calls.push_back("Add");
    *sum = a + b;
    return S_OK;
  }
  // The appended text holds a non-ASCII character, which makes the conversion visible; plain ASCII
  // would look the same in either encoding.
  STDMETHOD(Name)(BSTR prefix, BSTR* name) override {
    *name = yrel::com::BstrFromUtf8(yrel::com::BstrToUtf8(prefix) + "µ1");
    return S_OK;
  }
  STDMETHOD(Flags)(LONG* out, VARIANT_BOOL* flag, VARIANT_BOOL* result) override {
    *out = 41;
    *flag = VARIANT_TRUE;
    *result = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHOD(get_Level)(DOUBLE* value) override {
    *value = level;
    return S_OK;
  }
  STDMETHOD(put_Level)(DOUBLE value) override {
    level = value;
    return S_OK;
  }
  // Index 0 answers with this object and an added reference, which the caller must release.
  // Another index answers null with S_OK, so a null item is a result and not a failure.
  STDMETHOD(get_Item)(LONG index, IDispatch** item) override {
    *item = index == 0 ? static_cast<IDispatch*>(this) : nullptr;
    if (*item) AddRef();
    return S_OK;
  }
  STDMETHOD(Fail)() override {
    return yrel::com::ReportError(E_ACCESSDENIED, IID_IProxyServer, u"ProxyServer", u"The device is busy.");
  }
  // VariantCopy clears its target before copying, so the caller must hand in an initialised
  // VARIANT.
  STDMETHOD(Echo)(VARIANT value, VARIANT* echoed) override { return VariantCopy(echoed, &value); }

  ULONG refs = 1;
  double level = 0;
  std::vector<std::string> calls;
};

TEST(Proxy, CallsEachMemberByItsDeclarationAndConvertsTheAnswer) {
  Server server;
  CKqvProxy<IProxyServer> proxy;
  // AttachDispatch with TRUE takes over a reference that ReleaseDispatch later gives back. This
  // AddRef supplies it: the count goes from 1 to 2 here and returns to 1 at the end.
  server.AddRef();
  proxy.AttachDispatch(&server, TRUE);

  EXPECT_EQ(proxy.Add(40, SHORT(2)), 42);
  EXPECT_EQ(server.calls, std::vector<std::string>{"Add"}) << "one call per proxy method";
  EXPECT_EQ(proxy.Name("Pmt").str(), "Pmtµ1") << "texts cross in the ANSI code page";
  LONG out = 0;
  SHORT flag = 0;
  // VARIANT_TRUE is -1 and not 1, so a set flag arrives as SHORT(-1).
  EXPECT_EQ(proxy.Flags(&out, &flag), SHORT(-1)) << "a flag result is a 16-bit integer";
  EXPECT_EQ(out, 41);
  EXPECT_EQ(flag, SHORT(-1)) << "by-reference arguments are written through";
  proxy.put_Level(2.5);
  EXPECT_EQ(proxy.get_Level(), 2.5);
  // get_Item raises the count from 2 to 3. Without the Release below, the final check would find 2
  // references instead of 1.
  IDispatch* item = proxy.get_Item(0L);
  EXPECT_EQ(item, static_cast<IDispatch*>(&server)) << "a dispatch result is the caller's reference";
  if (item) item->Release();
  EXPECT_EQ(proxy.get_Item(1L), nullptr);
  VARIANT in;
  VariantInit(&in);
  in.vt = VT_I4;
  in.lVal = 7;
  VARIANT echoed = proxy.Echo(in);
  EXPECT_EQ(echoed.vt, VT_I4);
  EXPECT_EQ(echoed.lVal, 7);
  // The returned VARIANT belongs to the caller. A VT_I4 holds nothing to free, but a string or an
  // object would leak without this call.
  VariantClear(&echoed);
  proxy.ReleaseDispatch();
  EXPECT_EQ(server.refs, 1u);
}

TEST(Proxy, AFailedMemberRaisesTheServersExceptionAndAFailedCallTheOleException) {
  Server server;
  CKqvProxy<IProxyServer> proxy;
  server.AddRef();
  proxy.AttachDispatch(&server, TRUE);
  try {
    proxy.Fail();
    FAIL() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_strSource.str(), "ProxyServer");
    EXPECT_EQ(e->m_strDescription.str(), "The device is busy.");
    EXPECT_EQ(e->m_scError, E_ACCESSDENIED);
    // Framework exceptions are thrown as pointers, so the handler that ends their journey disposes
    // of them with Delete.
    e->Delete();
  }
  proxy.ReleaseDispatch();
  try {
    // With the object released, the call cannot reach a server and has no exception information to
    // carry. It therefore raises COleException, and the type caught is as much a part of the check
    // as the code.
    proxy.Add(1, SHORT(1));
    FAIL() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, E_POINTER) << "a driver without an object";
    e->Delete();
  }
}

// A server that answers every call with one failure: DISP_E_EXCEPTION with
// the given exception information, or a plain failing HRESULT. It keeps the
// locale each call named.
class FailingServer final : public IDispatch {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IDispatch) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  // Logs the locale before choosing the answer, so plain failures are counted too. The exception
  // record is filled just for DISP_E_EXCEPTION; its three strings then belong to the caller, who
  // must free them.
  STDMETHOD(Invoke)(DISPID, REFIID, LCID lcid, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* error, UINT*) override {
    locales.push_back(lcid);
    if (answer != DISP_E_EXCEPTION) return answer;
    error->wCode = 1001;
    error->bstrSource = yrel::com::BstrFromUtf8("Ketra.Pinhole");
    error->bstrDescription = yrel::com::BstrFromUtf8("The pinhole drive does not answer.");
    error->bstrHelpFile = yrel::com::BstrFromUtf8("ketra.hlp");
    error->dwHelpContext = 4711;
    error->scode = static_cast<SCODE>(0x80040201);
    return DISP_E_EXCEPTION;
  }

  ULONG refs = 1;
  HRESULT answer = DISP_E_EXCEPTION;
  std::vector<LCID> locales;
};

// Whatever the member, the call names locale 0, and a member that raises
// hands the caller all of the server's exception information.
TEST(Proxy, CallsNameLocaleZeroAndCarryTheServersWholeExceptionInformation) {
  FailingServer server;
  CKqvProxy<IProxyServer> proxy;
  server.AddRef();
  proxy.AttachDispatch(&server, TRUE);
  try {
    proxy.Add(1, SHORT(2));
    FAIL() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_wCode, 1001);
    EXPECT_EQ(e->m_strSource.str(), "Ketra.Pinhole");
    EXPECT_EQ(e->m_strDescription.str(), "The pinhole drive does not answer.");
    EXPECT_EQ(e->m_strHelpFile.str(), "ketra.hlp");
    EXPECT_EQ(e->m_dwHelpContext, 4711u);
    EXPECT_EQ(e->m_scError, static_cast<SCODE>(0x80040201));
    e->Delete();
  }
  // From here on Invoke returns before touching the exception record, so the three calls below
  // must raise COleException.
  server.answer = CO_E_OBJNOTCONNECTED;
  const struct {
    const char* call;
    std::function<void()> make;
  } calls[] = {{"method", [&] { proxy.Name("x"); }},
               {"property get", [&] { proxy.get_Level(); }},
               {"property put", [&] { proxy.put_Level(1.5); }}};
  for (const auto& c : calls) {
    try {
      c.make();
      // Records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << c.call << ": no exception";
    } catch (COleException* e) {
      EXPECT_EQ(e->m_sc, CO_E_OBJNOTCONNECTED) << c.call;
      e->Delete();
    }
  }
  // One Add and the three table calls make four entries. This also shows that each proxy call led
  // to a single Invoke, even when it failed.
  EXPECT_EQ(server.locales, (std::vector<LCID>{0, 0, 0, 0}));
  proxy.ReleaseDispatch();
  EXPECT_EQ(server.refs, 1u);
}

}  // namespace
