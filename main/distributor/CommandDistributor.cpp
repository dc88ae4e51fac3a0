/*
 * Connects command servers and clients that know each other by a command name. An entry holds one
 * server, its clients and the answers cached from the server; a handle is the entry's index plus
 * 1, and m_byName and m_free hold indexes into the same array. A getter goes through Lookup, then
 * the cache, then the server, converting between kinds where the server lacks the one wanted.
 * Setters and executions go to the server and end in FireChanged, which drops the cached values
 * before Notify tells the clients. Either side may register first, and an entry is freed once it
 * has neither a server nor a live client.
 */
#include "main/distributor/CommandDistributor.h"

#include <cmath>
#include <optional>

#include "main/distributor/CommandValueText.h"
#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

namespace dv = yrel::distributor;
using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

// Holds a reference for the duration of a call out of the distributor.
template <class I>
class Held {
 public:
  // Accepts null, so the result of TakeServer can be wrapped without a test first.
  explicit Held(I* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // A copy would release twice for a single AddRef.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p_) p_->Release();
  }
  I* get() const { return p_; }

 private:
  I* p_;
};

// A name as it arrives: turned into ANSI text.
bool NameOf(BSTR command, CSmallString& name) { return name.Assign(BstrToUtf8(command).c_str()) != 0; }

// The caller owns the result and frees it with SysFreeString or hands it on.
BSTR NewBstr(const std::string& text) { return BstrFromUtf8(text); }

// The name of a parameterised command: the text before the first blank, when
// that blank lies past position 0 and something other than blanks follows.
bool BaseName(const CSmallString& name, CSmallString& base) {
  // "Zoom 50" has its blank at 4 and '5' at 5, so the base is "Zoom". " Zoom" fails because the
  // blank is at 0, and "Zoom  " fails because the scan over blanks ends at the terminator.
  const int blank = name.Find(" ");
  if (blank <= 0) return false;
  int next = blank;
  while (name.GetAt(next) == ' ') ++next;
  if (name.GetAt(next) == 0) return false;
  return name.Left(base, blank) != 0;
}

}  // namespace

// Handle 1 is index 0, so handle 0 gives -1 and is refused like one past the end. The subtraction
// is done in long long because the smallest LONG minus 1 would overflow. A freed entry still has
// its slot and is found here, so callers test entry->server or the clients themselves.
HRESULT CCommandDistributor::Lookup(LONG handle, CCommandEntry** entry) const {
  const long long index = static_cast<long long>(handle) - 1;
  if (index < 0 || index >= m_entries.GetCount()) return E_INVALIDARG;
  *entry = m_entries.GetAt(static_cast<int>(index));
  return *entry ? S_OK : E_FAIL;
}

// Gives an index, not a handle, and -1 for an unknown name.
int CCommandDistributor::FindName(const CSmallString& name) const {
  const auto found = m_byName.find(std::string(name.GetText(), static_cast<size_t>(name.GetLength())));
  return found == m_byName.end() ? -1 : found->second;
}

// Binds an index to a name and takes it out of the free set. The old key has to be erased before
// entry->name is overwritten, since that text is what finds it. Calling this again with the same
// name just erases and restores the same key.
bool CCommandDistributor::NameEntry(int index, const CSmallString& name) {
  CCommandEntry* entry = m_entries.GetAt(index);
  if (!entry) return false;
  if (!entry->IsFree()) m_byName.erase(std::string(entry->name.GetText()));
  entry->name = name;
  m_free.erase(index);
  m_byName[std::string(name.GetText())] = index;
  return true;
}

// Takes an index, so callers pass handle - 1. The name is removed from the map before MakeFree,
// while IsFree and the name still describe the used entry. The slot stays in m_entries, which
// keeps the other handles at their positions.
void CCommandDistributor::FreeEntry(int index) {
  CCommandEntry* entry = m_entries.GetAt(index);
  if (!entry) return;
  if (!entry->IsFree()) m_byName.erase(std::string(entry->name.GetText()));
  entry->MakeFree();
  m_free.insert(index);
}

// Server calls go through this pointer. Callers put it in a Held, because the server may
// unregister itself during the call and the entry's own reference would then be gone.
IYrelCommandServer* CCommandDistributor::TakeServer(CCommandEntry* entry) {
  return entry->server ? DirectServer(entry->server) : nullptr;
}

// The count is read again on each pass, so a client whose cell is appended during the round is
// told as well, and a cleared cell is skipped. The entry pointer is kept across the callbacks, so
// the entry must stay in m_entries until the loop ends; FreeEntry leaves it there.
void CCommandDistributor::Notify(LONG handle, bool list) {
  CCommandEntry* entry = nullptr;
  if (FAILED(Lookup(handle, &entry))) return;
  // Cells may be added or cleared by the clients while they are told.
  for (int i = 0; i < entry->clients.GetCount(); ++i) {
    CClientCell* cell = entry->clients.GetAt(i);
    if (!cell || !cell->client) continue;
    // A client may unregister from inside its callback, which clears the cell; this reference
    // keeps it alive until the callback returns. Its result is ignored, so a failing client does
    // not keep the later ones from being told.
    Held<IYrelCommandClient> client(cell->client);
    if (list) client.get()->OnCommandListChanged(handle);
    else client.get()->OnCommandChanged(handle);
  }
}

// Registration.

STDMETHODIMP CCommandDistributor::RegisterCommandServer(BSTR command, IYrelCommandServer* server, LONG serverHandle,
                                                        LONG* handle) {
  // Attaches a server to its name, either on an entry that clients have already opened or on a new
  // one. An empty name is refused, and so is a second server for a name that is already served.
  CSmallString name;
  if (!NameOf(command, name)) return E_OUTOFMEMORY;
  if (name.GetLength() == 0 || !handle || !server) return E_INVALIDARG;
  if (const int i = FindName(name); i >= 0) {
    CCommandEntry* entry = m_entries.GetAt(i);
    if (!entry) return E_FAIL;
    if (entry->server) return E_FAIL;
    server->AddRef();
    entry->server = server;
    entry->serverHandle = serverHandle;
    const LONG ours = i + 1;
    // Clients that were waiting for this name learn of the server here, and the two calls also
    // drop what was cached. The server is already in place, so clients can query it from the
    // callback, before the server's caller has received its handle.
    if (HRESULT hr = FireListChanged(ours); FAILED(hr)) return hr;
    if (HRESULT hr = FireChanged(ours); FAILED(hr)) return hr;
    *handle = ours;
    return S_OK;
  }
  // Freed slots are used before the array grows. After an append the new index is the count minus
  // 1.
  const int freeIndex = HighestFree();
  CCommandEntry* entry = freeIndex >= 0 ? m_entries.GetAt(freeIndex) : m_entries.InsertNewAt(m_entries.GetCount());
  if (!entry) return E_OUTOFMEMORY;
  const int index = freeIndex >= 0 ? freeIndex : m_entries.GetCount() - 1;
  // A reused slot may still hold cells and cached answers of its former command; they go here and
  // in the two resets below. With no clients left there is nobody to notify.
  entry->clients.RemoveAll();
  if (!NameEntry(index, name)) return E_OUTOFMEMORY;
  server->AddRef();
  entry->server = server;
  entry->serverHandle = serverHandle;
  entry->ResetValues();
  entry->ResetLists();
  *handle = index + 1;
  return S_OK;
}

// An entry with live clients outlives its server: their handles stay valid, they are told to read
// again and get neutral answers, and a later server of the same name finds the entry through
// FindName. Without clients the slot is freed at once, and its handle may be given to another
// command.
STDMETHODIMP CCommandDistributor::UnregisterCommandServer(LONG handle) {
  CCommandEntry* entry = nullptr;
  if (HRESULT hr = Lookup(handle, &entry); FAILED(hr)) return hr;
  entry->ReleaseServer();
  entry->ResetValues();
  entry->ResetLists();
  if (entry->HasLiveClient()) {
    if (HRESULT hr = FireListChanged(handle); FAILED(hr)) return hr;
    return FireChanged(handle);
  }
  FreeEntry(handle - 1);
  return S_OK;
}

STDMETHODIMP CCommandDistributor::RegisterCommandClient(BSTR command, IYrelCommandClient* client, LONG* handle) {
  // A client may register before there is a server; the entry is then created without one. A
  // client that registers twice takes two cells and has to unregister twice.
  CSmallString name;
  if (!NameOf(command, name)) return E_OUTOFMEMORY;
  if (!handle || !client) return E_INVALIDARG;
  int found = FindName(name);
  int baseIndex = -1;
  // The base command is looked up only when the full name is new, so a second client of "Zoom 50"
  // does not trigger another request. The base is kept as an index and turned into a pointer only
  // after the array may have grown.
  if (found < 0) {
    CSmallString base;
    if (BaseName(name, base)) baseIndex = FindName(base);
    if (const int freeIndex = HighestFree(); freeIndex >= 0) {
      found = freeIndex;
    } else {
      if (!m_entries.InsertNewAt(m_entries.GetCount())) return E_OUTOFMEMORY;
      found = m_entries.GetCount() - 1;
    }
  }
  CCommandEntry* entry = m_entries.GetAt(found);
  if (!entry) return E_FAIL;
  if (!NameEntry(found, name)) return E_OUTOFMEMORY;
  CClientCell* cell = nullptr;
  // Cells emptied by UnregisterCommandClient are filled again before a new one is appended.
  for (int i = 0; i < entry->clients.GetCount() && !cell; ++i) {
    CClientCell* candidate = entry->clients.GetAt(i);
    if (candidate && !candidate->client) cell = candidate;
  }
  if (!cell) cell = entry->clients.InsertNewAt(entry->clients.GetCount());
  if (!cell) return E_OUTOFMEMORY;
  client->AddRef();
  cell->client = client;
  *handle = found + 1;
  // The server of the base command is told the full name, so it can supply a server for it. By now
  // the entry is named, the client is in its cell and the handle is written, so a
  // RegisterCommandServer made from inside this call finds the entry and notifies the client. The
  // result is ignored: if the request is declined, the entry just stays without a server.
  if (baseIndex >= 0) {
    CCommandEntry* base = m_entries.GetAt(baseIndex);
    if (base && base->server) {
      Held<IYrelCommandServer> server(TakeServer(base));
      BSTR full = NewBstr(name.GetText());
      if (full) server.get()->RequestForServer(base->serverHandle, full);
      SysFreeString(full);
    }
  }
  return S_OK;
}

// Clients are matched by pointer, and one matching cell is cleared per call. The cell itself stays
// in the array, so a Notify loop in progress does not lose its place.
STDMETHODIMP CCommandDistributor::UnregisterCommandClient(LONG handle, IYrelCommandClient* client) {
  CCommandEntry* entry = nullptr;
  if (HRESULT hr = Lookup(handle, &entry); FAILED(hr)) return hr;
  CClientCell* held = nullptr;
  for (int i = 0; i < entry->clients.GetCount() && !held; ++i) {
    CClientCell* cell = entry->clients.GetAt(i);
    if (cell && cell->client && cell->client == client) held = cell;
  }
  if (!held) return E_INVALIDARG;
  held->Clear();
  // A served entry stays even without clients, because the server still holds its handle.
  if (!entry->server && !entry->HasLiveClient()) FreeEntry(handle - 1);
  return S_OK;
}

// Truth values and ranges.

#define YREL_HANDLE_AND_OUT_(out)                              \
  CCommandEntry* entry = nullptr;                              \
  if (HRESULT hr = Lookup(handle, &entry); FAILED(hr)) return hr; \
  if (!(out)) return E_INVALIDARG

// One road for the single values: no server answers the neutral value; a
// cached answer is given again; otherwise the server is asked (held for the
// call) and a valid answer cached. What E_NOTIMPL means differs per value.
template <class T, class Ask>
HRESULT CCommandDistributor::AskSingle(LONG handle, T* out, CCachedValue<T> CCommandEntry::*cache,
                                       NotServed notServed, T notServedValue, Ask ask) {
  // The macro declares entry and returns on a bad handle or a null out pointer, so neither reaches
  // the server.
  YREL_HANDLE_AND_OUT_(out);
  // The neutral value is zero, so a command without a server reads as hidden, while a server that
  // answers E_NOTIMPL to IsVisible reads as visible.
  if (!entry->server) return *out = T{}, S_OK;
  // A null member pointer means the value has no cache and the server is asked on each call.
  CCachedValue<T>* cached = cache ? &(entry->*cache) : nullptr;
  if (cached && cached->valid) return *out = cached->value, S_OK;
  Held<IYrelCommandServer> server(TakeServer(entry));
  T value{};
  HRESULT hr = ask(entry, server.get(), &value);
  // kAnswerUncached gives the default but asks the server again next time. kAnswer turns the
  // default into a normal answer, which is cached below. With kFail neither line applies, and
  // E_NOTIMPL goes back to the caller as a failure with *out untouched.
  if (hr == E_NOTIMPL && notServed == NotServed::kAnswerUncached) return *out = notServedValue, S_OK;
  if (hr == E_NOTIMPL && notServed == NotServed::kAnswer) value = notServedValue, hr = S_OK;
  if (FAILED(hr)) return hr;
  if (cached) *cached = {TRUE, value};
  *out = value;
  return hr;
}

STDMETHODIMP CCommandDistributor::IsVisible(LONG handle, VARIANT_BOOL* visible) {
  return AskSingle(handle, visible, &CCommandEntry::visible, NotServed::kAnswer, VARIANT_BOOL(VARIANT_TRUE),
                   [](CCommandEntry* e, IYrelCommandServer* s, VARIANT_BOOL* v) { return s->IsVisible(e->serverHandle, v); });
}

// Without an answer from the server the command counts as disabled, the opposite of IsVisible's
// default.
STDMETHODIMP CCommandDistributor::IsEnabled(LONG handle, VARIANT_BOOL* enabled) {
  return AskSingle(handle, enabled, &CCommandEntry::enabled, NotServed::kAnswer, VARIANT_BOOL(VARIANT_FALSE),
                   [](CCommandEntry* e, IYrelCommandServer* s, VARIANT_BOOL* v) { return s->IsEnabled(e->serverHandle, v); });
}

// The check state is asked every time.
STDMETHODIMP CCommandDistributor::IsChecked(LONG handle, VARIANT_BOOL* checked) {
  // The cast gives the template a member pointer type to deduce from; a bare nullptr would not
  // compile.
  return AskSingle(handle, checked, static_cast<CCachedValue<VARIANT_BOOL> CCommandEntry::*>(nullptr),
                   NotServed::kAnswer, VARIANT_BOOL(VARIANT_FALSE),
                   [](CCommandEntry* e, IYrelCommandServer* s, VARIANT_BOOL* v) { return s->IsChecked(e->serverHandle, v); });
}

// A missing limit is reported as E_NOTIMPL rather than as a made-up number; the 0.0 is there only
// to fill the parameter.
STDMETHODIMP CCommandDistributor::GetMinimum(LONG handle, DOUBLE* minimum) {
  return AskSingle(handle, minimum, &CCommandEntry::minimum, NotServed::kFail, 0.0,
                   [](CCommandEntry* e, IYrelCommandServer* s, double* v) { return s->GetMinimum(e->serverHandle, v); });
}

STDMETHODIMP CCommandDistributor::GetMaximum(LONG handle, DOUBLE* maximum) {
  return AskSingle(handle, maximum, &CCommandEntry::maximum, NotServed::kFail, 0.0,
                   [](CCommandEntry* e, IYrelCommandServer* s, double* v) { return s->GetMaximum(e->serverHandle, v); });
}

// Lists.

STDMETHODIMP CCommandDistributor::GetListSize(LONG handle, LONG* size) {
  return AskSingle(handle, size, &CCommandEntry::listSize, NotServed::kAnswer, LONG(0),
                   [](CCommandEntry* e, IYrelCommandServer* s, LONG* v) { return s->GetListSize(e->serverHandle, v); });
}

// Only a negative index is refused here, before the handle is looked at; the upper bound is left
// to the server.
#define YREL_LIST_HANDLE_AND_OUT_(out)                                      \
  if (index < 0) return E_INVALIDARG;                                       \
  YREL_HANDLE_AND_OUT_(out)

// The string returned belongs to the caller. The cache keeps a copy of its own, so freeing one
// does not affect the other.
STDMETHODIMP CCommandDistributor::GetListString(LONG handle, LONG index, BSTR* text) {
  YREL_LIST_HANDLE_AND_OUT_(text);
  if (!entry->server) {
    *text = SysAllocString(u"");
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  if (entry->listStringValid.GetAt(index)) {
    CBstrCell* cell = entry->listStrings.GetAt(index);
    // A missing cell or null text comes out as an empty string, since SysStringLen(nullptr) is 0
    // and SysAllocStringLen then allocates an empty BSTR.
    BSTR cached = cell ? cell->text : nullptr;
    *text = SysAllocStringLen(cached, SysStringLen(cached));
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  Held<IYrelCommandServer> server(TakeServer(entry));
  BSTR value = nullptr;
  HRESULT hr = server.get()->GetListString(entry->serverHandle, index, &value);
  // This default is not cached, so the server is asked again on the next call.
  if (hr == E_NOTIMPL) {
    *text = SysAllocString(u"");
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  if (FAILED(hr)) return hr;
  // Caching may fail without failing the call: the flag is set only once the copy exists, and the
  // caller still gets the server's own string, handed over without another copy.
  if (CBstrCell* cell = entry->listStrings.ElementAt(index)) {
    cell->Clear();
    cell->text = SysAllocStringLen(value, SysStringLen(value));
    if (cell->text) entry->listStringValid.SetAt(index, 1);
  }
  *text = value;
  return hr;
}

// One road for the numbers of a list's items, as for the single values;
// a server that does not serve them answers 0.
template <class T, class Ask>
HRESULT CCommandDistributor::AskListItem(LONG handle, LONG index, T* out, CValueArray<T> CCommandEntry::*values,
                                         CValueArray<LONG> CCommandEntry::*valid, Ask ask) {
  // Follows AskSingle, with one value array and one flag array per kind. E_NOTIMPL gives 0 and is
  // not cached.
  YREL_LIST_HANDLE_AND_OUT_(out);
  if (!entry->server) return *out = T{}, S_OK;
  if ((entry->*valid).GetAt(index)) return *out = (entry->*values).GetAt(index), S_OK;
  Held<IYrelCommandServer> server(TakeServer(entry));
  T value{};
  HRESULT hr = ask(entry, server.get(), &value);
  if (hr == E_NOTIMPL) return *out = T{}, S_OK;
  if (FAILED(hr)) return hr;
  // The value goes in before its flag, and the flag is set only if the value was stored, so a set
  // flag has a stored value behind it.
  if ((entry->*values).SetAt(index, value)) (entry->*valid).SetAt(index, 1);
  *out = value;
  return hr;
}

STDMETHODIMP CCommandDistributor::GetListColor(LONG handle, LONG index, OLE_COLOR* color) {
  return AskListItem(handle, index, color, &CCommandEntry::listColors, &CCommandEntry::listColorValid,
                     [index](CCommandEntry* e, IYrelCommandServer* s, OLE_COLOR* v) {
                       return s->GetListColor(e->serverHandle, index, v);
                     });
}

// A server that serves only one kind of number is asked for the other.
STDMETHODIMP CCommandDistributor::GetListLongValue(LONG handle, LONG index, LONG* result) {
  return AskListItem(handle, index, result, &CCommandEntry::listLongs, &CCommandEntry::listLongValid,
                     [index](CCommandEntry* e, IYrelCommandServer* s, LONG* v) {
                       // Any failure, not just E_NOTIMPL, leads to the second question, and the
                       // result of that one decides. If it is E_NOTIMPL, AskListItem answers 0.
                       HRESULT hr = s->GetListLongValue(e->serverHandle, index, v);
                       if (SUCCEEDED(hr)) return hr;
                       double d = 0;
                       hr = s->GetListDoubleValue(e->serverHandle, index, &d);
                       if (SUCCEEDED(hr)) *v = dv::RoundToLong(d);
                       return hr;
                     });
}

STDMETHODIMP CCommandDistributor::GetListDoubleValue(LONG handle, LONG index, DOUBLE* result) {
  return AskListItem(handle, index, result, &CCommandEntry::listDoubles, &CCommandEntry::listDoubleValid,
                     [index](CCommandEntry* e, IYrelCommandServer* s, double* v) {
                       HRESULT hr = s->GetListDoubleValue(e->serverHandle, index, v);
                       if (SUCCEEDED(hr)) return hr;
                       LONG n = 0;
                       hr = s->GetListLongValue(e->serverHandle, index, &n);
                       // A LONG fits a double exactly, so nothing is lost in this direction.
                       if (SUCCEEDED(hr)) *v = n;
                       return hr;
                     });
}

// Values: each kind is asked in its chain until one answers; the answer is
// converted to the kind wanted.

HRESULT CCommandDistributor::FetchString(CCommandEntry* entry, IYrelCommandServer* server, std::string* value) {
  // The text is freed on failure too; SysFreeString accepts null.
  BSTR text = nullptr;
  HRESULT hr = server->GetStringValue(entry->serverHandle, &text);
  if (SUCCEEDED(hr)) *value = BstrToUtf8(text);
  SysFreeString(text);
  return hr;
}

// Asks for double, long, text and colour in that order. The code returned is that of the last
// question, so AskSingle sees E_NOTIMPL, and answers 0, when GetColor returned it, whatever the
// earlier calls reported. Text that none of the readers accepts leads on to the colour.
HRESULT CCommandDistributor::FetchDouble(CCommandEntry* entry, IYrelCommandServer* server, double* value) {
  HRESULT hr = server->GetDoubleValue(entry->serverHandle, value);
  if (SUCCEEDED(hr)) return hr;
  LONG n = 0;
  if (SUCCEEDED(hr = server->GetLongValue(entry->serverHandle, &n))) return *value = n, hr;
  std::string text;
  if (SUCCEEDED(hr = FetchString(entry, server, &text))) {
    if (auto d = dv::ReadDouble(text.c_str())) return *value = *d, hr;
    if (auto c = dv::ReadHex(text.c_str())) return *value = static_cast<double>(*c), hr;
    if (auto l = dv::ReadLong(text.c_str())) return *value = *l, hr;
    hr = E_FAIL;
  }
  OLE_COLOR c = 0;
  // Going through ULONG keeps the number positive: 0xFFFFFFFF becomes 4294967295, not -1.
  if (SUCCEEDED(hr = server->GetColor(entry->serverHandle, &c))) return *value = static_cast<ULONG>(c), hr;
  return hr;
}

// The order of the readers differs from FetchDouble: whole number, hex, then double. Where several
// accept the same text, the first one decides the value, so changing the order changes results.
HRESULT CCommandDistributor::FetchLong(CCommandEntry* entry, IYrelCommandServer* server, LONG* value) {
  HRESULT hr = server->GetLongValue(entry->serverHandle, value);
  if (SUCCEEDED(hr)) return hr;
  double d = 0;
  if (SUCCEEDED(hr = server->GetDoubleValue(entry->serverHandle, &d))) return *value = dv::RoundToLong(d), hr;
  std::string text;
  if (SUCCEEDED(hr = FetchString(entry, server, &text))) {
    if (auto l = dv::ReadLong(text.c_str())) return *value = *l, hr;
    if (auto c = dv::ReadHex(text.c_str())) return *value = static_cast<LONG>(*c), hr;
    if (auto r = dv::ReadDouble(text.c_str())) return *value = dv::RoundToLong(*r), hr;
    hr = E_FAIL;
  }
  OLE_COLOR c = 0;
  if (SUCCEEDED(hr = server->GetColor(entry->serverHandle, &c))) return *value = c, hr;
  return hr;
}

// Hex is tried first here, so a text that both ReadHex and ReadLong accept may give another number
// than in FetchLong. The double is asked last, and its result is the one returned when the whole
// chain fails.
HRESULT CCommandDistributor::FetchColor(CCommandEntry* entry, IYrelCommandServer* server, OLE_COLOR* value) {
  HRESULT hr = server->GetColor(entry->serverHandle, value);
  if (SUCCEEDED(hr)) return hr;
  LONG n = 0;
  if (SUCCEEDED(hr = server->GetLongValue(entry->serverHandle, &n))) return *value = n, hr;
  std::string text;
  if (SUCCEEDED(hr = FetchString(entry, server, &text))) {
    if (auto c = dv::ReadHex(text.c_str())) return *value = static_cast<OLE_COLOR>(*c), hr;
    if (auto l = dv::ReadLong(text.c_str())) return *value = *l, hr;
    if (auto r = dv::ReadDouble(text.c_str())) return *value = dv::RoundToLong(*r), hr;
    hr = E_FAIL;
  }
  double d = 0;
  if (SUCCEEDED(hr = server->GetDoubleValue(entry->serverHandle, &d))) return *value = dv::RoundToLong(d), hr;
  return hr;
}

// Each kind has a cache of its own holding the converted value, so reading one command as double
// and as long asks the server once for each.
STDMETHODIMP CCommandDistributor::GetDoubleValue(LONG handle, DOUBLE* result) {
  return AskSingle(handle, result, &CCommandEntry::doubleValue, NotServed::kAnswerUncached, 0.0,
                   [this](CCommandEntry* e, IYrelCommandServer* s, double* v) { return FetchDouble(e, s, v); });
}

STDMETHODIMP CCommandDistributor::GetLongValue(LONG handle, LONG* result) {
  return AskSingle(handle, result, &CCommandEntry::longValue, NotServed::kAnswerUncached, LONG(0),
                   [this](CCommandEntry* e, IYrelCommandServer* s, LONG* v) { return FetchLong(e, s, v); });
}

STDMETHODIMP CCommandDistributor::GetColor(LONG handle, OLE_COLOR* result) {
  return AskSingle(handle, result, &CCommandEntry::color, NotServed::kAnswerUncached, OLE_COLOR(0),
                   [this](CCommandEntry* e, IYrelCommandServer* s, OLE_COLOR* v) { return FetchColor(e, s, v); });
}

STDMETHODIMP CCommandDistributor::GetStringValue(LONG handle, BSTR* result) {
  YREL_HANDLE_AND_OUT_(result);
  // Serves two cases: without a server the null pointer yields an empty string, otherwise the
  // cached text is copied for the caller.
  if (!entry->server || entry->stringValue.valid) {
    BSTR cached = entry->server ? entry->stringValue.value : nullptr;
    *result = SysAllocStringLen(cached, SysStringLen(cached));
    return *result ? S_OK : E_OUTOFMEMORY;
  }
  Held<IYrelCommandServer> server(TakeServer(entry));
  std::string text;
  HRESULT hr = FetchString(entry, server.get(), &text);
  // Numbers are turned into text only when the server gives no string. hr is overwritten by each
  // attempt, so the E_NOTIMPL test below concerns GetColor, the last one asked.
  if (FAILED(hr)) {
    LONG n = 0;
    double d = 0;
    OLE_COLOR c = 0;
    if (SUCCEEDED(hr = server.get()->GetLongValue(entry->serverHandle, &n))) text = dv::FormatLong(n);
    else if (SUCCEEDED(hr = server.get()->GetDoubleValue(entry->serverHandle, &d))) text = dv::FormatDouble(d);
    else if (SUCCEEDED(hr = server.get()->GetColor(entry->serverHandle, &c))) text = dv::FormatColor(c);
  }
  if (hr == E_NOTIMPL) {
    *result = SysAllocString(u"");
    return *result ? S_OK : E_OUTOFMEMORY;
  }
  if (FAILED(hr)) return hr;
  BSTR value = NewBstr(text);
  if (!value) return E_OUTOFMEMORY;
  // The old cached string is freed before its pointer is replaced. If the copy cannot be
  // allocated, the entry is marked as not cached and the caller still gets the value.
  SysFreeString(entry->stringValue.value);
  entry->stringValue.value = SysAllocStringLen(value, SysStringLen(value));
  entry->stringValue.valid = entry->stringValue.value != nullptr;
  *result = value;
  return hr;
}

STDMETHODIMP CCommandDistributor::GetInterface(LONG handle, IUnknown** result) {
  YREL_HANDLE_AND_OUT_(result);
  *result = nullptr;
  // Interfaces are not cached. Both a missing server and E_NOTIMPL are reported as E_NOINTERFACE
  // with a null result.
  if (!entry->server) return E_NOINTERFACE;
  Held<IYrelCommandServer> server(TakeServer(entry));
  HRESULT hr = server.get()->GetInterface(entry->serverHandle, result);
  if (hr == E_NOTIMPL) {
    *result = nullptr;
    return E_NOINTERFACE;
  }
  return hr;
}

// Executions.

STDMETHODIMP CCommandDistributor::ExecuteCommand(LONG handle) {
  CCommandEntry* entry = nullptr;
  if (HRESULT found = Lookup(handle, &entry); FAILED(found)) return found;
  if (!entry->server) return E_FAIL;
  // The inner block drops the extra reference before the clients are told. The command may
  // unregister its own server, so entry is not used after the call and FireChanged looks the
  // handle up again. Clients are told even if the command failed, and the command's result is what
  // the caller gets.
  HRESULT hr;
  {
    Held<IYrelCommandServer> server(TakeServer(entry));
    hr = server.get()->ExecuteCommand(entry->serverHandle);
  }
  FireChanged(handle);
  return hr;
}

STDMETHODIMP CCommandDistributor::ExecuteListCommand(LONG handle, LONG index) {
  CCommandEntry* entry = nullptr;
  if (HRESULT found = Lookup(handle, &entry); FAILED(found)) return found;
  if (!entry->server) return E_FAIL;
  // Cached values are dropped before the call as well as after it, so a value read through the
  // distributor while the command runs is asked for afresh.
  entry->ResetValues();
  HRESULT hr;
  {
    Held<IYrelCommandServer> server(TakeServer(entry));
    hr = server.get()->ExecuteListCommand(entry->serverHandle, index);
  }
  FireChanged(handle);
  return hr;
}

STDMETHODIMP CCommandDistributor::ExecuteListSelection(LONG handle, LONG index) {
  CCommandEntry* entry = nullptr;
  if (HRESULT found = Lookup(handle, &entry); FAILED(found)) return found;
  if (!entry->server) return E_FAIL;
  // As in ExecuteListCommand, the index goes to the server as given, negative values included.
  entry->ResetValues();
  HRESULT hr;
  {
    Held<IYrelCommandServer> server(TakeServer(entry));
    hr = server.get()->ExecuteListSelection(entry->serverHandle, index);
  }
  FireChanged(handle);
  return hr;
}

// Setters: the value is offered in one kind after another until one is taken.

HRESULT CCommandDistributor::OfferString(IYrelCommandServer* server, LONG serverHandle, const std::string& text) {
  // The setters stop on E_OUTOFMEMORY from here, whether the string could not be allocated or the
  // server returned that code; they then leave without notifying the clients.
  BSTR value = NewBstr(text);
  if (!value) return E_OUTOFMEMORY;
  HRESULT hr = server->SetStringValue(serverHandle, value);
  SysFreeString(value);
  return hr;
}

// Runs after a refused value too, so that clients showing the new value read the real one again.
// The setter's own result is returned, not that of FireChanged.
HRESULT CCommandDistributor::AfterSet(LONG handle, HRESULT hr) {
  FireChanged(handle);
  return hr;
}

// Declares entry, held, server and key in the setter's scope. The key is copied so that later
// offers use the same server handle even if the entry changes during the first, and held lasts to
// the end of the setter, past the notification.
#define YREL_SETTER_START_()                                                   \
  CCommandEntry* entry = nullptr;                                              \
  if (HRESULT found = Lookup(handle, &entry); FAILED(found)) return found;     \
  if (!entry->server) return E_FAIL;                                           \
  Held<IYrelCommandServer> held(TakeServer(entry));                            \
  IYrelCommandServer* server = held.get();                                     \
  const LONG key = entry->serverHandle

STDMETHODIMP CCommandDistributor::SetDoubleValue(LONG handle, DOUBLE value) {
  YREL_SETTER_START_();
  HRESULT hr = server->SetDoubleValue(key, value);
  // A server that takes whole numbers gets the rounded value, before the text with its fraction is
  // offered.
  if (FAILED(hr)) hr = server->SetLongValue(key, dv::RoundToLong(value));
  if (FAILED(hr)) {
    hr = OfferString(server, key, dv::FormatDouble(value));
    if (hr == E_OUTOFMEMORY) return hr;
  }
  if (FAILED(hr)) hr = server->SetColor(key, dv::RoundToLong(value));
  return AfterSet(handle, hr);
}

STDMETHODIMP CCommandDistributor::SetLongValue(LONG handle, LONG value) {
  YREL_SETTER_START_();
  HRESULT hr = server->SetLongValue(key, value);
  if (FAILED(hr)) hr = server->SetDoubleValue(key, value);
  if (FAILED(hr)) {
    hr = OfferString(server, key, dv::FormatLong(value));
    if (hr == E_OUTOFMEMORY) return hr;
  }
  if (FAILED(hr)) hr = server->SetColor(key, value);
  return AfterSet(handle, hr);
}

// The double offered last goes through ULONG, so 0x80000000 is sent as 2147483648 and not as a
// negative number.
STDMETHODIMP CCommandDistributor::SetColor(LONG handle, OLE_COLOR value) {
  YREL_SETTER_START_();
  HRESULT hr = server->SetColor(key, value);
  if (FAILED(hr)) hr = server->SetLongValue(key, value);
  if (FAILED(hr)) {
    hr = OfferString(server, key, dv::FormatColor(static_cast<ULONG>(value)));
    if (hr == E_OUTOFMEMORY) return hr;
  }
  if (FAILED(hr)) hr = server->SetDoubleValue(key, static_cast<double>(static_cast<ULONG>(value)));
  return AfterSet(handle, hr);
}

STDMETHODIMP CCommandDistributor::SetStringValue(LONG handle, BSTR value) {
  YREL_SETTER_START_();
  HRESULT hr = server->SetStringValue(key, value);
  if (SUCCEEDED(hr)) return AfterSet(handle, hr);
  // Reached when the server refuses the text itself. A whole number is offered as long, then as
  // colour; a hex text as colour, then as long. If these are refused or neither reader accepts the
  // text, it is tried as a double. Text that no reader accepts returns the failure from
  // SetStringValue.
  const std::string text = BstrToUtf8(value);
  bool parsed = false;
  if (auto n = dv::ReadLong(text.c_str())) {
    parsed = true;
    hr = server->SetLongValue(key, *n);
    if (FAILED(hr)) hr = server->SetColor(key, *n);
  } else if (auto c = dv::ReadHex(text.c_str())) {
    parsed = true;
    hr = server->SetColor(key, static_cast<OLE_COLOR>(*c));
    if (FAILED(hr)) hr = server->SetLongValue(key, static_cast<LONG>(*c));
  }
  if (FAILED(hr) || !parsed) {
    if (auto d = dv::ReadDouble(text.c_str())) hr = server->SetDoubleValue(key, *d);
  }
  return AfterSet(handle, hr);
}

// Notifications.

STDMETHODIMP CCommandDistributor::FireChanged(LONG handle) {
  CCommandEntry* entry = nullptr;
  if (HRESULT hr = Lookup(handle, &entry); FAILED(hr)) return hr;
  // The cache has to be emptied first: clients usually read the value from inside the callback and
  // would get the old one back.
  entry->ResetValues();
  Notify(handle, false);
  return S_OK;
}

STDMETHODIMP CCommandDistributor::FireListChanged(LONG handle) {
  CCommandEntry* entry = nullptr;
  if (HRESULT hr = Lookup(handle, &entry); FAILED(hr)) return hr;
  // Only the list caches are dropped here; a server whose value changed as well has to call
  // FireChanged too.
  entry->ResetLists();
  Notify(handle, true);
  return S_OK;
}

// The exit path and "CommandList".

void CCommandDistributor::ReleaseAllServersAndClients() {
  // Drops the references but keeps entries and names, so handles can still be looked up, and tells
  // no client. Cached answers may remain, but the getters test for a server before they use them.
  for (int i = 0; i < m_entries.GetCount(); ++i) {
    if (CCommandEntry* entry = m_entries.GetAt(i)) {
      entry->ReleaseServer();
      entry->ReleaseClients();
    }
  }
}

// The three containers are emptied together because the map and the free set hold indexes into the
// array.
void CCommandDistributor::DestroyEntries() {
  m_entries.RemoveAll();
  m_byName.clear();
  m_free.clear();
}

int CCommandDistributor::GetServedCount() const {
  int count = 0;
  for (int i = 0; i < m_entries.GetCount(); ++i) {
    const CCommandEntry* entry = m_entries.GetAt(i);
    if (entry && entry->server) ++count;
  }
  return count;
}

// The index counts served entries only and is not a handle: with servers at entries 0, 2 and 5,
// index 1 gives the name of entry 2. Positions shift when servers come or go, so an enumeration
// with GetServedCount holds only while none do. On false, name is left as it was.
bool CCommandDistributor::GetServedName(int index, CSmallString& name) const {
  if (index < 0) return false;
  for (int i = 0; i < m_entries.GetCount(); ++i) {
    const CCommandEntry* entry = m_entries.GetAt(i);
    if (!entry || !entry->server) continue;
    if (index-- == 0) {
      name = entry->name;
      return true;
    }
  }
  return false;
}
