#include "uiroot/testing/TestCommandDistributor.h"

#include "platform/com/Bstr.h"

namespace frontis::testing {

CTestCommandDistributor* CTestCommandDistributor::Create() {
  CComObject<CTestCommandDistributor>* object = nullptr;
  if (FAILED(CComObject<CTestCommandDistributor>::CreateInstance(&object)) || !object) return nullptr;
  object->AddRef();
  return object;
}

void CTestCommandDistributor::FinalRelease() {
  std::vector<Entry> entries;
  entries.swap(entries_);  // a server that goes now may call back
  for (Entry& entry : entries) {
    if (entry.server) entry.server->Release();
    for (IYrelCommandClient* client : entry.clients) client->Release();
  }
}

void CTestCommandDistributor::DropServers() {
  std::vector<IYrelCommandServer*> servers;
  for (Entry& entry : entries_) {
    if (entry.server) servers.push_back(entry.server);
    entry.server = nullptr;
  }
  for (IYrelCommandServer* server : servers) server->Release();
}

LONG CTestCommandDistributor::FindByName(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].used && entries_[i].name == name) return static_cast<LONG>(i);
  return -1;
}

LONG CTestCommandDistributor::FreeEntry() {
  LONG free = -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].used) free = static_cast<LONG>(i);  // the last free one
  if (free >= 0) return free;
  entries_.emplace_back();
  return static_cast<LONG>(entries_.size() - 1);
}

// A freed entry stays an entry: only a handle outside the table is refused.
CTestCommandDistributor::Entry* CTestCommandDistributor::EntryOf(LONG lHandle, HRESULT& failure) {
  if (lHandle - 1 < 0 || lHandle - 1 >= static_cast<LONG>(entries_.size())) {
    failure = E_INVALIDARG;
    return nullptr;
  }
  return &entries_[lHandle - 1];
}

CTestCommandDistributor::Entry* CTestCommandDistributor::ServedEntry(LONG lHandle, HRESULT& failure,
                                                                     const char* method) {
  ++calls_[method];
  Entry* entry = EntryOf(lHandle, failure);
  if (entry && !entry->server) {
    failure = E_FAIL;
    return nullptr;
  }
  return entry;
}

namespace {
// What a query of an entry without server answers.
template <class T>
HRESULT Neutral(T* out) {
  if (!out) return E_INVALIDARG;
  *out = T{};
  return S_OK;
}
template <>
HRESULT Neutral(BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = SysAllocString(u"");
  return *out ? S_OK : E_OUTOFMEMORY;
}
template <>
HRESULT Neutral(IUnknown** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  return E_NOINTERFACE;
}
}  // namespace

void CTestCommandDistributor::Notify(const Entry& entry, LONG lHandle, bool list, bool changed) {
  const std::vector<IYrelCommandClient*> clients = entry.clients;  // a client may leave while told
  for (IYrelCommandClient* client : clients) {
    if (list) client->OnCommandListChanged(lHandle);
    if (changed) client->OnCommandChanged(lHandle);
  }
}

LONG CTestCommandDistributor::HandleOf(const std::string& name) const { return FindByName(name) + 1; }

bool CTestCommandDistributor::IsServed(const std::string& name) const {
  const LONG index = FindByName(name);
  return index >= 0 && entries_[index].server;
}

std::vector<std::string> CTestCommandDistributor::ServedNames() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_)
    if (entry.used && entry.server) names.push_back(entry.name);
  return names;
}

int CTestCommandDistributor::Calls(const std::string& method) const {
  const auto found = calls_.find(method);
  return found == calls_.end() ? 0 : found->second;
}

STDMETHODIMP CTestCommandDistributor::RegisterCommandServer(BSTR Command, IYrelCommandServer* pHandler, LONG lHandle,
                                                            LONG* plHandle) {
  ++calls_["RegisterCommandServer"];
  const std::string name = Command ? yrel::com::BstrToUtf8(Command) : "";
  if (name.empty() || !pHandler || !plHandle) return E_INVALIDARG;
  if (name == refused_) return E_OUTOFMEMORY;
  LONG index = FindByName(name);
  if (index >= 0) {
    Entry& entry = entries_[index];
    if (entry.server) return E_FAIL;
    pHandler->AddRef();
    entry.server = pHandler;
    entry.serverHandle = lHandle;
    *plHandle = index + 1;
    Notify(entry, index + 1, true, true);
    return S_OK;
  }
  index = FreeEntry();
  Entry& entry = entries_[index];
  entry.used = true;
  entry.name = name;
  pHandler->AddRef();
  entry.server = pHandler;
  entry.serverHandle = lHandle;
  *plHandle = index + 1;
  return S_OK;
}

STDMETHODIMP CTestCommandDistributor::UnregisterCommandServer(LONG lHandle) {
  ++calls_["UnregisterCommandServer"];
  HRESULT failure = S_OK;
  Entry* entry = EntryOf(lHandle, failure);
  if (!entry) return failure;
  if (entry->server) entry->server->Release();
  entry->server = nullptr;
  entry->serverHandle = 0;
  if (!entry->clients.empty()) {
    Notify(*entry, lHandle, true, true);
  } else {
    *entry = Entry{};
  }
  return S_OK;
}

STDMETHODIMP CTestCommandDistributor::RegisterCommandClient(BSTR Command, IYrelCommandClient* pClient,
                                                            LONG* plHandle) {
  ++calls_["RegisterCommandClient"];
  const std::string name = Command ? yrel::com::BstrToUtf8(Command) : "";
  if (name.empty() || !pClient || !plHandle) return E_INVALIDARG;
  LONG index = FindByName(name);
  if (index < 0) {
    index = FreeEntry();
    entries_[index].used = true;
    entries_[index].name = name;
  }
  pClient->AddRef();
  entries_[index].clients.push_back(pClient);
  *plHandle = index + 1;
  return S_OK;
}

STDMETHODIMP CTestCommandDistributor::UnregisterCommandClient(LONG lHandle, IYrelCommandClient* pClient) {
  ++calls_["UnregisterCommandClient"];
  HRESULT failure = S_OK;
  Entry* entry = EntryOf(lHandle, failure);
  if (!entry) return failure;
  for (auto it = entry->clients.begin(); it != entry->clients.end(); ++it) {
    if (*it != pClient) continue;
    (*it)->Release();
    entry->clients.erase(it);
    if (entry->clients.empty() && !entry->server) *entry = Entry{};
    return S_OK;
  }
  return E_INVALIDARG;
}

// Queries of an entry without server give neutral values; executions and
// setters fail there.
#define QUERY(Method, Params, Args, out)                       \
  STDMETHODIMP CTestCommandDistributor::Method Params {        \
    HRESULT failure = S_OK;                                    \
    Entry* entry = EntryOf(lHandle, failure);                  \
    ++calls_[#Method];                                         \
    if (!entry) return failure;                                \
    if (!entry->server) return Neutral(out);                   \
    return entry->server->Method Args;                         \
  }

#define FORWARD(Method, Params, Args)                          \
  STDMETHODIMP CTestCommandDistributor::Method Params {        \
    HRESULT failure = S_OK;                                    \
    Entry* entry = ServedEntry(lHandle, failure, #Method);     \
    if (!entry) return failure;                                \
    return entry->server->Method Args;                         \
  }

QUERY(IsVisible, (LONG lHandle, VARIANT_BOOL* out), (entry->serverHandle, out), out)
QUERY(IsEnabled, (LONG lHandle, VARIANT_BOOL* out), (entry->serverHandle, out), out)
QUERY(IsChecked, (LONG lHandle, VARIANT_BOOL* out), (entry->serverHandle, out), out)
QUERY(GetMinimum, (LONG lHandle, DOUBLE* out), (entry->serverHandle, out), out)
QUERY(GetMaximum, (LONG lHandle, DOUBLE* out), (entry->serverHandle, out), out)
QUERY(GetListSize, (LONG lHandle, LONG* out), (entry->serverHandle, out), out)
QUERY(GetListString, (LONG lHandle, LONG lIndex, BSTR* out), (entry->serverHandle, lIndex, out), out)
QUERY(GetListColor, (LONG lHandle, LONG lIndex, OLE_COLOR* out), (entry->serverHandle, lIndex, out), out)
QUERY(GetDoubleValue, (LONG lHandle, DOUBLE* out), (entry->serverHandle, out), out)
QUERY(GetLongValue, (LONG lHandle, LONG* out), (entry->serverHandle, out), out)
QUERY(GetStringValue, (LONG lHandle, BSTR* out), (entry->serverHandle, out), out)
QUERY(GetColor, (LONG lHandle, OLE_COLOR* out), (entry->serverHandle, out), out)
QUERY(GetListLongValue, (LONG lHandle, LONG lIndex, LONG* out), (entry->serverHandle, lIndex, out), out)
QUERY(GetListDoubleValue, (LONG lHandle, LONG lIndex, DOUBLE* out), (entry->serverHandle, lIndex, out), out)
FORWARD(ExecuteCommand, (LONG lHandle), (entry->serverHandle))
FORWARD(ExecuteListCommand, (LONG lHandle, LONG lIndex), (entry->serverHandle, lIndex))
FORWARD(ExecuteListSelection, (LONG lHandle, LONG lIndex), (entry->serverHandle, lIndex))
FORWARD(SetDoubleValue, (LONG lHandle, DOUBLE value), (entry->serverHandle, value))
FORWARD(SetLongValue, (LONG lHandle, LONG value), (entry->serverHandle, value))
FORWARD(SetStringValue, (LONG lHandle, BSTR value), (entry->serverHandle, value))
FORWARD(SetColor, (LONG lHandle, OLE_COLOR value), (entry->serverHandle, value))
QUERY(GetInterface, (LONG lHandle, IUnknown** out), (entry->serverHandle, out), out)
#undef QUERY
#undef FORWARD

STDMETHODIMP CTestCommandDistributor::FireChanged(LONG lHandle) {
  ++calls_["FireChanged"];
  HRESULT failure = S_OK;
  Entry* entry = EntryOf(lHandle, failure);
  if (!entry) return failure;
  Notify(*entry, lHandle, false, true);
  return S_OK;
}

STDMETHODIMP CTestCommandDistributor::FireListChanged(LONG lHandle) {
  ++calls_["FireListChanged"];
  HRESULT failure = S_OK;
  Entry* entry = EntryOf(lHandle, failure);
  if (!entry) return failure;
  Notify(*entry, lHandle, true, false);
  return S_OK;
}

}  // namespace frontis::testing
