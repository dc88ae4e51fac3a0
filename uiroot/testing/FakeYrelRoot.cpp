/*
 * A loadable COM server whose root object writes the calls it gets to a log file and answers them
 * from a script file, both named by environment variables. SetCommandDistributor leads to Attach,
 * which registers a counter command and a client for "CommandList"; PostConfigurationLoad then
 * uses both through the distributor. The exported functions hand out the object through a static
 * class factory, and a count of living roots decides whether the library may unload.
 */
#include "uiroot/testing/FakeYrelRoot.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/Module.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace yrel::uiroot::testing {

namespace {

// Counts living roots only; DllCanUnloadNow keeps the library loaded while it is above zero.
LONG g_objects = 0;

std::string Hex(HRESULT hr) {
  std::ostringstream text;
  // Goes through ULONG first, so that a failure code is not sign-extended where unsigned long has
  // 64 bits: E_FAIL prints as 0x80004005.
  text << "0x" << std::hex << static_cast<unsigned long>(static_cast<ULONG>(hr));
  return text.str();
}

}  // namespace

// "Fake.Counter": a number that ExecuteCommand raises by one.
class FakeYrelRoot::Counter : public IDispatchImpl<IYrelCommandServer> {
 public:
  explicit Counter(FakeYrelRoot* root) : root_(root) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelCommandServer)) {
      *object = static_cast<IYrelCommandServer*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs_); }
  STDMETHOD_(ULONG, Release)() override {
    // Kept in a local because refs_ can no longer be read once the object has deleted itself.
    const LONG refs = --refs_;
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }
  STDMETHOD(IsVisible)(LONG, VARIANT_BOOL* v) override { return *v = VARIANT_TRUE, S_OK; }
  STDMETHOD(IsEnabled)(LONG, VARIANT_BOOL* v) override { return *v = VARIANT_TRUE, S_OK; }
  STDMETHOD(IsChecked)(LONG, VARIANT_BOOL* v) override { return *v = VARIANT_FALSE, S_OK; }
  STDMETHOD(GetMinimum)(LONG, DOUBLE* v) override { return *v = 0, S_OK; }
  STDMETHOD(GetMaximum)(LONG, DOUBLE* v) override { return *v = 1000, S_OK; }
  STDMETHOD(GetListSize)(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetListString)(LONG, LONG, BSTR*) override { return E_NOTIMPL; }
  STDMETHOD(GetListColor)(LONG, LONG, OLE_COLOR*) override { return E_NOTIMPL; }
  STDMETHOD(GetListDoubleValue)(LONG, LONG, DOUBLE*) override { return E_NOTIMPL; }
  STDMETHOD(GetListLongValue)(LONG, LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetDoubleValue)(LONG, DOUBLE*) override { return E_NOTIMPL; }
  STDMETHOD(GetLongValue)(LONG, LONG* v) override {
    root_->Log("Fake.Counter asked");
    return *v = value_, S_OK;
  }
  STDMETHOD(GetStringValue)(LONG, BSTR*) override { return E_NOTIMPL; }
  STDMETHOD(GetColor)(LONG, OLE_COLOR*) override { return E_NOTIMPL; }
  STDMETHOD(GetInterface)(LONG, IUnknown**) override { return E_NOTIMPL; }
  STDMETHOD(ExecuteCommand)(LONG) override {
    ++value_;
    root_->Log("Fake.Counter executed " + std::to_string(value_));
    return S_OK;
  }
  STDMETHOD(ExecuteListCommand)(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ExecuteListSelection)(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(SetDoubleValue)(LONG, DOUBLE) override { return E_NOTIMPL; }
  STDMETHOD(SetLongValue)(LONG, LONG v) override {
    value_ = v;
    root_->Log("Fake.Counter set " + std::to_string(v));
    return S_OK;
  }
  STDMETHOD(SetStringValue)(LONG, BSTR) override { return E_NOTIMPL; }
  STDMETHOD(SetColor)(LONG, OLE_COLOR) override { return E_NOTIMPL; }
  STDMETHOD(RequestForServer)(LONG, BSTR) override { return S_OK; }

 private:
  // Not counted: the root owns this object, and a reference back would keep both alive for ever.
  FakeYrelRoot* root_;
  LONG refs_ = 1;
  LONG value_ = 0;
};

// The client of "CommandList": logs its notifications.
class FakeYrelRoot::ListClient : public IYrelCommandClient {
 public:
  explicit ListClient(FakeYrelRoot* root) : root_(root) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == __uuidof(IYrelCommandClient)) {
      *object = static_cast<IYrelCommandClient*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs_); }
  STDMETHOD_(ULONG, Release)() override {
    const LONG refs = --refs_;
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor*) override { return S_OK; }
  STDMETHOD(OnCommandChanged)(LONG handle) override {
    root_->Log("CommandList changed " + std::to_string(handle));
    return S_OK;
  }
  STDMETHOD(OnCommandListChanged)(LONG handle) override {
    root_->Log("CommandList list changed " + std::to_string(handle));
    return S_OK;
  }

 private:
  FakeYrelRoot* root_;
  LONG refs_ = 1;
};

FakeYrelRoot::FakeYrelRoot() {
  ++g_objects;
  if (const char* log = std::getenv("YREL_FAKE_ROOT_LOG")) m_logPath = log;
  if (const char* script = std::getenv("YREL_FAKE_ROOT_SCRIPT")) {
    std::ifstream in(script);
    std::string line;
    // One answer per line: method, hexadecimal result, then an optional value that runs to the end
    // of the line and may hold blanks. "DoIdle 0 true" gives S_OK with the value "true". A line
    // with fewer than two words is skipped, and several lines for one method are kept in file
    // order.
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string method, code;
      if (!(words >> method >> code)) continue;
      ScriptedAnswer answer;
      answer.result = static_cast<HRESULT>(std::stoul(code, nullptr, 16));
      std::getline(words >> std::ws, answer.value);
      m_script[method].push_back(answer);
    }
  }
  Log("created");
}

FakeYrelRoot::~FakeYrelRoot() {
  // Unregisters first, because the counter and the list client point back to this root and must
  // not be called once it is gone.
  Attach(nullptr);
  Log("destroyed");
  --g_objects;
}

STDMETHODIMP FakeYrelRoot::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelRoot)) {
    *object = static_cast<IYrelRoot*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) FakeYrelRoot::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) FakeYrelRoot::Release() {
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

ScriptedAnswer FakeYrelRoot::Answer(const std::string& method) {
  auto found = m_script.find(method);
  if (found == m_script.end() || found->second.empty()) return {};
  size_t& taken = m_taken[method];
  // Past the end of the list the last answer repeats. With "0 true" and "0 false" scripted, the
  // first call gets true and each later one false. An unscripted method has already got a
  // default-made ScriptedAnswer above.
  const ScriptedAnswer answer = found->second[taken < found->second.size() ? taken : found->second.size() - 1];
  ++taken;
  return answer;
}

void FakeYrelRoot::Log(const std::string& line) {
  if (m_logPath.empty()) return;
  // Opened for appending and closed again for each line, so the lines written so far are in the
  // file even if the process ends abruptly.
  std::ofstream out(m_logPath, std::ios::app);
  out << line << "\n";
}

void FakeYrelRoot::Attach(IYrelCommandDistributor* distributor) {
  // The old registrations go before anything new is made, and while the distributor is still held.
  // A handle of 0 means that nothing was registered.
  if (m_distributor) {
    if (m_counterHandle) m_distributor->UnregisterCommandServer(m_counterHandle);
    if (m_listHandle) m_distributor->UnregisterCommandClient(m_listHandle, m_listClient);
    m_counterHandle = m_listHandle = 0;
    m_distributor->Release();
    m_distributor = nullptr;
  }
  if (m_counter) m_counter->Release();
  if (m_listClient) m_listClient->Release();
  m_counter = nullptr;
  m_listClient = nullptr;
  if (!distributor) return;
  distributor->AddRef();
  m_distributor = distributor;
  m_counter = new Counter(this);
  m_listClient = new ListClient(this);
  BSTR counter = BstrFromUtf8("Fake.Counter");
  BSTR list = BstrFromUtf8("CommandList");
  // The names stay ours and are freed after both calls. A refused registration does not stop the
  // attachment; it shows only in the log line.
  const HRESULT served = distributor->RegisterCommandServer(counter, m_counter, 0, &m_counterHandle);
  const HRESULT bound = distributor->RegisterCommandClient(list, m_listClient, &m_listHandle);
  SysFreeString(counter);
  SysFreeString(list);
  Log("registered Fake.Counter " + Hex(served) + " handle " + std::to_string(m_counterHandle) + ", CommandList " +
      Hex(bound) + " handle " + std::to_string(m_listHandle));
}

void FakeYrelRoot::LogCommandList() {
  if (!m_distributor || !m_listHandle) return;
  LONG size = 0;
  const HRESULT hr = m_distributor->GetListSize(m_listHandle, &size);
  std::string names;
  for (LONG i = 0; i < size; ++i) {
    BSTR name = nullptr;
    // Two entries A and B give "CommandList 0x0 2: A,B"; an entry that cannot be read adds
    // nothing.
    if (SUCCEEDED(m_distributor->GetListString(m_listHandle, i, &name))) names += (i ? "," : "") + BstrToUtf8(name);
    SysFreeString(name);
  }
  Log("CommandList " + Hex(hr) + " " + std::to_string(size) + ": " + names);
  // One execution of the counter through the distributor, as a control would.
  if (m_counterHandle) {
    const HRESULT run = m_distributor->ExecuteCommand(m_counterHandle);
    LONG value = -1;
    m_distributor->GetLongValue(m_counterHandle, &value);
    // Asked a second time, so the number of "Fake.Counter asked" lines tells whether the
    // distributor passes each question on to the counter.
    m_distributor->GetLongValue(m_counterHandle, &value);
    Log("Fake.Counter through the distributor " + Hex(run) + " value " + std::to_string(value));
  }
}

// IYrelRoot: each call is logged and answered from the script.

STDMETHODIMP FakeYrelRoot::SetCommandDistributor(IYrelCommandDistributor* distributor) {
  Log(std::string("SetCommandDistributor ") + (distributor ? "distributor" : "null"));
  const ScriptedAnswer answer = Answer("SetCommandDistributor");
  // A scripted failure leaves the former attachment as it is, but null detaches even then, so the
  // client can always take its distributor back.
  if (FAILED(answer.result) && distributor) return answer.result;
  Attach(distributor);
  return answer.result;
}

STDMETHODIMP FakeYrelRoot::SetCommandLine(BSTR line) {
  const std::string text = BstrToUtf8(line);
  Log("SetCommandLine " + text);
  // As the root does: the last of "-offline" and "-online" (or with "/") wins.
  std::istringstream words(text);
  // Splits at blanks only and compares whole words: "-offline -online" ends as online. The mode is
  // kept even when the scripted answer is a failure, and GetCommandLine reports it.
  for (std::string word; words >> word;) {
    if (word == "-offline" || word == "/offline") m_offline = true;
    if (word == "-online" || word == "/online") m_offline = false;
  }
  return Answer("SetCommandLine").result;
}

STDMETHODIMP FakeYrelRoot::GetCommandLine(BSTR* line) {
  Log("GetCommandLine");
  // Taken before the null check, so a call with a null pointer also uses up a scripted answer.
  const ScriptedAnswer answer = Answer("GetCommandLine");
  if (!line) return E_INVALIDARG;
  const std::string mode = m_offline ? "-offline" : "-online";
  *line = SUCCEEDED(answer.result) ? BstrFromUtf8(answer.value.empty() ? mode : answer.value) : nullptr;
  return answer.result;
}

STDMETHODIMP FakeYrelRoot::GetStartupConfiguration(BSTR* name) {
  Log("GetStartupConfiguration");
  const ScriptedAnswer answer = Answer("GetStartupConfiguration");
  if (!name) return E_INVALIDARG;
  *name = SUCCEEDED(answer.result) ? BstrFromUtf8(answer.value.empty() ? "StartupKqv770" : answer.value) : nullptr;
  return answer.result;
}

// The method name serves as log line and as script key. On success only the value "false" clears
// the flag, and an empty value sets it; on failure the flag is not written. The text declares a
// local and ends in a return without a semicolon, so it has to be a method's whole body.
#define YREL_FAKE_FLAG_(Method, out)                                         \
  Log(#Method);                                                              \
  const ScriptedAnswer answer = Answer(#Method);                             \
  if (!(out)) return E_INVALIDARG;                                           \
  if (SUCCEEDED(answer.result)) *(out) = answer.value == "false" ? VARIANT_FALSE : VARIANT_TRUE; \
  return answer.result

STDMETHODIMP FakeYrelRoot::PreConfigurationLoad(VARIANT_BOOL* go) { YREL_FAKE_FLAG_(PreConfigurationLoad, go); }

STDMETHODIMP FakeYrelRoot::PostConfigurationLoad() {
  Log("PostConfigurationLoad");
  // Runs before the scripted answer is taken, so the list is logged even when the call then fails.
  LogCommandList();
  return Answer("PostConfigurationLoad").result;
}

STDMETHODIMP FakeYrelRoot::PreConfigurationUnload(VARIANT_BOOL* go) { YREL_FAKE_FLAG_(PreConfigurationUnload, go); }

STDMETHODIMP FakeYrelRoot::PostConfigurationUnload() {
  Log("PostConfigurationUnload");
  return Answer("PostConfigurationUnload").result;
}

// Does not detach: the counter and the list client stay registered until the distributor is
// withdrawn or the object destroyed.
STDMETHODIMP FakeYrelRoot::Shutdown(VARIANT_BOOL* done) { YREL_FAKE_FLAG_(Shutdown, done); }

STDMETHODIMP FakeYrelRoot::MessageFilter(LONG_PTR, ULONG, WPARAM, LPARAM, VARIANT_BOOL* handled) {
  // Not logged: every message passes here. "true" swallows every message;
  // unscripted, the flag is not written (the root without an automation host).
  const ScriptedAnswer answer = Answer("MessageFilter");
  // Unlike in the flag macro, an empty value leaves the flag alone, any other value but "true"
  // clears it, and a null pointer is accepted.
  if (handled && SUCCEEDED(answer.result) && !answer.value.empty())
    *handled = answer.value == "true" ? VARIANT_TRUE : VARIANT_FALSE;
  return answer.result;
}

STDMETHODIMP FakeYrelRoot::DoIdle(VARIANT_BOOL* more) {
  Log("DoIdle");
  const ScriptedAnswer answer = Answer("DoIdle");
  if (more && SUCCEEDED(answer.result) && !answer.value.empty())
    *more = answer.value == "true" ? VARIANT_TRUE : VARIANT_FALSE;
  return answer.result;
}

STDMETHODIMP FakeYrelRoot::GetIApc(IUnknown** apc) {
  Log("GetIApc");
  // No macro engine: the out value is not written.
  const ScriptedAnswer answer = Answer("GetIApc");
  (void)apc;
  return answer.result;
}

STDMETHODIMP FakeYrelRoot::SetMainWindow(LONG_PTR window) {
  // The handle's number is left out because it changes from run to run.
  Log(std::string("SetMainWindow ") + (window ? "window" : "null"));
  return Answer("SetMainWindow").result;
}

}  // namespace yrel::uiroot::testing

// The library's class object and registration.

namespace {

using yrel::uiroot::testing::FakeYrelRoot;

class FakeRootFactory : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts: the factory is a static object that is never deleted, so nothing is counted.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* root = new FakeYrelRoot;
    const HRESULT hr = root->QueryInterface(iid, object);
    // Gives up the creating reference; if QueryInterface refused the iid, this destroys the new
    // root.
    root->Release();
    return hr;
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
};
FakeRootFactory g_factory;

// "Apartment" ties each root to the thread that made it, so its plain reference count needs no
// interlocked steps.
const yrel::com::ClassRegistration kRegistration = {
    CLSID_YrelRoot, kYrelRootDescription, kYrelRootProgId, kYrelRootIndependentProgId, "Apartment", nullptr};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != CLSID_YrelRoot) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow() { return yrel::uiroot::testing::g_objects == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  char path[4096] = {};
  // COM loads the server from the registered path, so it must be this library's and not that of
  // the running program.
  GetModuleFileName(YREL_THIS_MODULE(), path, sizeof path);
  return yrel::com::RegisterServerClass(kRegistration, path);
}

STDAPI DllUnregisterServer() { return yrel::com::UnregisterServerClass(kRegistration); }
