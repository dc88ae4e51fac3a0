/*
 * Keeps one pending error, a code and its finished text, for each thread that records one, and
 * hands it out or shows it later. The Record functions look up the code's template, fill in its
 * inserts, may append the system's text and store the result in the calling thread's entry. A
 * worker's error reaches the main thread through ForwardRecordedError, which moves it to a queue
 * that only the main thread reads, after its own entry and the out-of-memory notice. One
 * process-wide registry holds all this behind a mutex that is not recursive, so no function here
 * may call another that locks while it holds the lock. The flavour selects the lookup, the source
 * interface and whether errors are shown at all.
 */
#include "dataserver/foundation/ErrorRegistry.h"

#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include "dataserver/foundation/ErrorEntryOfThread.h"
#include "dataserver/foundation/InsertFormat.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/StringTable.h"
#include "interfaces/dataserver/LastErrorSource.h"
#include "interfaces/plotwerk/ErrorSource.h"
#include "platform/afx/WinApp.h"
#include "platform/base/LastError.h"
#include "platform/base/ModuleThreadLocal.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/HResult.h"
#include "platform/win/MessageBox.h"
#include "platform/win/QueueState.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

namespace {

// An entry is empty only when code and text both are: code 0 with a text still counts as an error
// to hand out.
struct RecordedError {
  DWORD threadId = 0;
  HRESULT code = 0;
  CSafeString text;
  bool IsEmpty() const { return code == 0 && text.IsEmpty(); }
};

// Everything here is read and written under the lock. Entries stay in the vector when their error
// is taken, emptied for reuse by the same thread id.
struct Registry {
  std::mutex lock;
  std::vector<const ErrorMessageEntry*> tables;
  std::vector<RecordedError> threads;
  // Errors moved over from other threads, oldest first.
  std::deque<RecordedError> forwarded;
  DWORD mainThread = yrel::platform::MainThreadId();
  // Stands in for an error that could not be stored; setting a flag needs no memory, so it works
  // when storing a text has just failed.
  bool outOfMemory = false;
  CSafeString lastShown;
  ErrorRegistryFlavour flavour = ErrorRegistryFlavour::DataServer;

  // The pointer holds only while the lock is held, since adding or erasing an entry moves the
  // others.
  RecordedError* EntryOf(DWORD threadId) {
    for (RecordedError& entry : threads)
      if (entry.threadId == threadId) return &entry;
    return nullptr;
  }
};

// The registry is never deleted, so a CErrorEntryOfThread destroyed late, while its thread or the
// library goes, still finds it.
Registry& TheRegistry() {
  // Lives to the end of the process; the foundation's own table is always there.
  static Registry* registry = [] {
    auto* made = new Registry;
    // Being first in the list, the base table wins over later tables that hold the same code.
    made->tables.push_back(kBaseErrorMessages);
    return made;
  }();
  return *registry;
}

// Takes the lock itself; code that already holds it must read the flavour field directly, as Store
// and HandRecordedError do.
bool IsDiagram() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return registry.flavour == ErrorRegistryFlavour::Diagram;
}

// Not a thread_local object: one with a destructor would keep the library
// that records (a server the COM layer unloads) loaded for good.
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<CErrorEntryOfThread> g_entryOfThread;

// Set while this thread looks a text up through the string table, so the
// error of a failed lookup does not look itself up again.
thread_local bool t_lookingUp = false;

const char kRanOutOfMemory[] = "Ran out of memory";

// The template of a code: the string table (with the module's strings), or
// the registered tables; false when no table holds it.
bool FindTemplate(HRESULT code, CSafeString& text) {
  if (!t_lookingUp) {
    t_lookingUp = true;
    bool found = false;
    try {
      if (!IsDiagram()) {
        found = LookupTableOrModuleString(code, text);
      } else if (SUCCEEDED(CStringTable::Instance().LookupString(code, text))) {
        found = true;
      } else {
        // Drops the error that the failed lookup recorded, before the module's strings are tried.
        ClearRecordedError();
        // The low 16 bits of the code serve as the string's id: 0x80100003 gives 3. An empty
        // string counts as not found, so the registered tables get their turn.
        found = LoadModuleString(static_cast<UINT>(code) & 0xFFFFu, text) && !text.IsEmpty();
      }
    } catch (const std::bad_alloc&) {
    }
    // Reached after a bad_alloc too, because the catch swallows it; otherwise this thread would
    // never use the string table again.
    t_lookingUp = false;
    if (found) return true;
  }
  Registry& registry = TheRegistry();
  std::vector<const ErrorMessageEntry*> tables;
  {
    // Only the list of pointers is copied under the lock. The search can run without it because
    // registered tables live as long as the process.
    std::lock_guard<std::mutex> guard(registry.lock);
    tables = registry.tables;
  }
  for (const ErrorMessageEntry* table : tables)
    for (const ErrorMessageEntry* entry = table; entry->code; ++entry)
      if (entry->code == code) return text.Assign(entry->text ? entry->text : "") != 0;
  return false;
}

// Replaces the calling thread's error, so only the latest one is kept; a null text stores none. It
// never throws bad_alloc from its own storing: the entry is emptied and the flag set instead.
void Store(HRESULT code, const CSafeString* text) {
  Registry& registry = TheRegistry();
  DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(registry.lock);
  try {
    RecordedError* entry = registry.EntryOf(self);
    if (!entry) {
      registry.threads.emplace_back();
      entry = &registry.threads.back();
      entry->threadId = self;
      // Made together with a new entry, so the entry goes when the thread ends. It runs under the
      // lock, which works because the keeper's constructor leaves the registry alone; its
      // destructor does lock. In the other flavour the entry outlives the thread and can still be
      // forwarded by id.
      if (registry.flavour == ErrorRegistryFlavour::Diagram) g_entryOfThread.Get();
    }
    entry->code = code;
    if (text)
      entry->text = *text;
    else
      entry->text.Empty();
  } catch (const std::bad_alloc&) {
    if (RecordedError* entry = registry.EntryOf(self)) {
      entry->code = 0;
      entry->text.Empty();
    }
    registry.outOfMemory = true;
  }
}

// Builds the whole text before storing it, and returns the code it was given even when memory ran
// out, so callers can return the result directly. Without specifiers the template is taken as it
// stands, inserts unfilled.
HRESULT Record(bool appendSystemText, HRESULT code, const char* specifiers, va_list* args) {
  // Read first, because the lookups and allocations below may change the thread's last error.
  DWORD lastError = GetLastError();
  try {
    CSafeString templateText, text;
    if (!FindTemplate(code, templateText)) {
      // The code appears as a signed decimal: 0x80100002 reads -2146435070.
      if (!text.Format("Internal program error\nNo entry for error message %ld", static_cast<long>(code)))
        throw std::bad_alloc();
    } else if (specifiers && args) {
      bool shortage = false;
      if (!FormatInsertsV(text, templateText, specifiers, &shortage, *args)) throw std::bad_alloc();
      // A shortage only adds a warning box for the data server; the text is recorded in both
      // flavours.
      if (shortage && !IsDiagram()) {
        CSafeString warning;
        warning.Format("Not enough string specifiers for error message table entry 0x%08lx",
                       static_cast<unsigned long>(static_cast<DWORD>(code)));
        MessageBoxA(nullptr, warning, nullptr, MB_OK);
      }
    } else {
      text = templateText;
    }
    CSafeString systemText;
    if (appendSystemText && lastError && LoadSystemErrorText(lastError, systemText)) {
      // The line break separates the two texts; the diagram flavour leaves it out when there is no
      // text before it.
      bool alone = text.IsEmpty() && IsDiagram();
      if ((!alone && !text.Append("\n")) || !text.Append(systemText)) throw std::bad_alloc();
    }
    Store(code, &text);
  } catch (const std::bad_alloc&) {
    // Empties the entry so that an older error does not pass for this one. Store locks for itself,
    // so the guard below may come only after it.
    Store(0, nullptr);
    std::lock_guard<std::mutex> guard(TheRegistry().lock);
    TheRegistry().outOfMemory = true;
  }
  return code;
}

}  // namespace

CErrorEntryOfThread::CErrorEntryOfThread() : m_threadId(GetCurrentThreadId()) {}

CErrorEntryOfThread::~CErrorEntryOfThread() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.threads.begin(); it != registry.threads.end(); ++it)
    if (it->threadId == m_threadId) {
      registry.threads.erase(it);
      break;
    }
}

HRESULT RecordError(HRESULT code) { return Record(false, code, nullptr, nullptr); }

// Where va_list is an array type, a parameter of it is really a pointer and its address no
// va_list*; the local copy has the right type and leaves the caller's list unread.
HRESULT RecordErrorFormatV(HRESULT code, const char* specifiers, va_list args) {
  va_list copy;
  va_copy(copy, args);
  HRESULT result = Record(false, code, specifiers, &copy);
  va_end(copy);
  return result;
}

HRESULT RecordErrorFormat(HRESULT code, const char* specifiers, ...) {
  va_list args;
  va_start(args, specifiers);
  HRESULT result = Record(false, code, specifiers, &args);
  va_end(args);
  return result;
}

HRESULT RecordOsError(HRESULT code) { return Record(true, code, nullptr, nullptr); }

HRESULT RecordOsErrorFormat(HRESULT code, const char* specifiers, ...) {
  va_list args;
  va_start(args, specifiers);
  HRESULT result = Record(true, code, specifiers, &args);
  va_end(args);
  return result;
}

HRESULT RecordOutOfMemory() {
  RecordError(E_OUTOFMEMORY);
  return E_OUTOFMEMORY;
}

namespace {
// The diagram flavour: the object's IErrorSource hands out its code and text.
HRESULT RecordErrorFromErrorSource(IUnknown* object) {
  IErrorSource* source = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&source))) || !source) {
    RecordError(E_UNEXPECTED);
    return GetRecordedError();
  }
  LONG code = 0;
  BSTR text = nullptr;
  if (FAILED(source->FetchError(&code, &text))) {
    RecordOutOfMemory();
  } else {
    CSafeString copy;
    std::string utf8 = yrel::com::BstrToUtf8(text);
    // Assigning an empty text may answer 0 without being a failure, hence the second test.
    if (copy.Assign(utf8.c_str(), static_cast<int>(utf8.size())) || utf8.empty())
      Store(code, &copy);
    else
      RecordOutOfMemory();
  }
  SysFreeString(text);
  source->Release();
  return GetRecordedError();
}
}  // namespace

HRESULT RecordErrorFromObject(IUnknown* object) {
  if (IsDiagram()) return RecordErrorFromErrorSource(object);
  ILastErrorSource* source = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_ILastErrorSource, reinterpret_cast<void**>(&source))) || !source) {
    RecordError(E_UNEXPECTED);
    return GetRecordedError();
  }
  HRESULT code = 0;
  BSTR text = nullptr;
  if (FAILED(source->TakeLastError(&code, &text))) {
    RecordOutOfMemory();
  } else {
    CSafeString copy;
    std::string utf8 = yrel::com::BstrToUtf8(text);
    copy.Assign(utf8.c_str(), static_cast<int>(utf8.size()));
    Store(code, &copy);
  }
  SysFreeString(text);
  source->Release();
  return GetRecordedError();
}

// Prefers the object's own error and falls back to the given failure. The interface is queried
// only to choose between them and released at once, as RecordErrorFromObject queries for itself.
HRESULT RecordFailureOf(IUnknown* object, HRESULT failure) {
  ILastErrorSource* source = nullptr;
  if (object && SUCCEEDED(object->QueryInterface(IID_ILastErrorSource, reinterpret_cast<void**>(&source))) && source) {
    source->Release();
    return RecordErrorFromObject(object);
  }
  return RecordError(failure);
}

// Records the code with the object's COM error description as its single insert, empty when there
// is none. It returns the given code even for a null object, where E_UNEXPECTED is recorded.
HRESULT RecordErrorInfo(IUnknown* object, REFIID iid, HRESULT code) {
  if (!object) {
    RecordError(E_UNEXPECTED);
    return code;
  }
  std::string description;
  ISupportErrorInfo* support = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support))) && support) {
    // Compared with S_OK because S_FALSE, the answer for "no", is a success code too; the same
    // goes for GetErrorInfo below.
    if (support->InterfaceSupportsErrorInfo(iid) == S_OK) {
      IErrorInfo* info = nullptr;
      if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR text = nullptr;
        if (SUCCEEDED(info->GetDescription(&text))) description = yrel::com::BstrToUtf8(text);
        SysFreeString(text);
        info->Release();
      }
    }
    support->Release();
  }
  return RecordErrorFormat(code, "%s", description.c_str());
}

// Follows the same order as HandRecordedError: own entry, then, on the main thread only, the
// notice and the oldest forwarded error. A worker without an error gets 0.
HRESULT GetRecordedError() {
  Registry& registry = TheRegistry();
  DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(registry.lock);
  if (RecordedError* entry = registry.EntryOf(self); entry && !entry->IsEmpty()) return entry->code;
  if (self != registry.mainThread) return 0;
  if (registry.outOfMemory) return E_OUTOFMEMORY;
  return registry.forwarded.empty() ? 0 : registry.forwarded.front().code;
}

namespace {
// The calling thread's error (on the main thread, when it has none, the
// out-of-memory notice or the head of the forwarded queue), removed from
// the registry when `take` is set.
BOOL HandRecordedError(HRESULT* code, CSafeString* text, bool take) {
  Registry& registry = TheRegistry();
  DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(registry.lock);
  // Runs with the lock held, so it sets the flag directly. The code is written before the text is
  // copied and is valid even when the copy fails.
  auto hand = [&](HRESULT handedCode, const CSafeString& handedText) -> BOOL {
    if (code) *code = handedCode;
    if (!text) return TRUE;
    try {
      *text = handedText;
      return TRUE;
    } catch (const std::bad_alloc&) {
      registry.outOfMemory = true;
      return FALSE;
    }
  };
  if (RecordedError* entry = registry.EntryOf(self); entry && !entry->IsEmpty()) {
    if (!take) return hand(entry->code, entry->text);
    RecordedError taken;
    taken.code = entry->code;
    taken.text.TakeFrom(&entry->text);
    entry->code = 0;
    return hand(taken.code, taken.text);
  }
  if (self != registry.mainThread) return FALSE;
  if (registry.outOfMemory) {
    // Cleared before handing, because a failed copy of the notice sets it again.
    if (take) registry.outOfMemory = false;
    CSafeString notice;
    notice.Assign(kRanOutOfMemory);
    // The data server gets code 0 with the notice, so callers must go by the BOOL and not by the
    // code.
    return hand(registry.flavour == ErrorRegistryFlavour::Diagram ? E_OUTOFMEMORY : 0, notice);
  }
  if (registry.forwarded.empty()) return FALSE;
  if (!take) return hand(registry.forwarded.front().code, registry.forwarded.front().text);
  RecordedError taken = registry.forwarded.front();
  registry.forwarded.pop_front();
  return hand(taken.code, taken.text);
}
}  // namespace

BOOL TakeRecordedError(HRESULT* code, CSafeString* text) { return HandRecordedError(code, text, true); }

BOOL GetRecordedErrorAndText(HRESULT* code, CSafeString* text) { return HandRecordedError(code, text, false); }

// Removes just the one error that GetRecordedError would report: with an own error and two
// forwarded ones, the main thread needs three calls.
void ClearRecordedError() {
  Registry& registry = TheRegistry();
  DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(registry.lock);
  if (RecordedError* entry = registry.EntryOf(self); entry && !entry->IsEmpty()) {
    entry->code = 0;
    entry->text.Empty();
    return;
  }
  if (self != registry.mainThread) return;
  if (registry.outOfMemory)
    registry.outOfMemory = false;
  else if (!registry.forwarded.empty())
    registry.forwarded.pop_front();
}

// Moves the thread's error to the end of the main thread's queue. The entry is emptied even when
// the queue cannot grow; the flag then stands for the lost error.
void ForwardRecordedError(DWORD threadId) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  RecordedError* entry = registry.EntryOf(threadId);
  if (!entry || entry->IsEmpty()) return;
  try {
    registry.forwarded.push_back(*entry);
  } catch (const std::bad_alloc&) {
    registry.outOfMemory = true;
  }
  entry->code = 0;
  entry->text.Empty();
}

namespace {
// Whether the calling thread has a message queue to show boxes from: a
// posted empty message tells, as it can only reach a queue that exists.
bool HasMessageQueue() {
  const DWORD self = yrel::platform::ExistingQueueThreadId();
  return self && PostThreadMessageA(self, WM_NULL, 0, 0) != FALSE;
}

// Drains the errors one at a time. On the main thread that covers its own, the notice and then the
// whole forwarded queue.
void ShowEach(bool once) {
  if (IsDiagram()) return;  // the diagram library never shows its errors
  // A worker without a queue keeps its errors for its owner to forward.
  if (!HasMessageQueue()) return;
  HRESULT code = 0;
  CSafeString text;
  while (TakeRecordedError(&code, &text)) {
    // An abort is taken off the registry without being shown.
    if (code == E_ABORT) continue;
    if (once) {
      Registry& registry = TheRegistry();
      std::lock_guard<std::mutex> guard(registry.lock);
      // Compares only with the text last shown in this mode: A, A, B, A shows A, B, A.
      if (!registry.lastShown.IsEmpty() && registry.lastShown.Compare(text) == 0) continue;
      try {
        registry.lastShown = text;
      } catch (const std::bad_alloc&) {
        registry.outOfMemory = true;
        return;
      }
    }
    // The lock is free here. The box runs a message loop, and code called from it may record
    // errors on this same thread.
    AfxMessageBox(text, MB_OK);
  }
}
}  // namespace

void ShowRecordedErrors() { ShowEach(false); }

void ShowRecordedErrorsOnce() { ShowEach(true); }

void SetErrorMainThread(DWORD threadId) {
  std::lock_guard<std::mutex> guard(TheRegistry().lock);
  TheRegistry().mainThread = threadId;
}

// Adding a table twice is harmless, as tables are compared by address. The table must end with
// code 0, or FindTemplate runs past it.
BOOL RegisterErrorMessageTable(const ErrorMessageEntry* table) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  try {
    for (const ErrorMessageEntry* known : registry.tables)
      if (known == table) return TRUE;
    registry.tables.push_back(table);
    return TRUE;
  } catch (const std::bad_alloc&) {
    registry.outOfMemory = true;
    return FALSE;
  }
}

// Recording happens during construction, on the constructing thread, whatever becomes of the
// object afterwards.
CYrelError::CYrelError(HRESULT code, const char* specifiers, ...) {
  va_list args;
  va_start(args, specifiers);
  RecordErrorFormatV(code, specifiers, args);
  va_end(args);
}

HRESULT LastErrorSourceGetCode() { return GetRecordedError(); }

namespace {
// Having no error is no failure: the caller gets code 0, an empty text and S_OK. The caller owns
// the BSTR and frees it, as RecordErrorFromObject does; E_OUTOFMEMORY means that the string could
// not be made.
HRESULT HandToErrorSource(HRESULT* code, BSTR* text, bool take) {
  HRESULT handed = 0;
  CSafeString message;
  HandRecordedError(&handed, &message, take);
  if (code) *code = handed;
  if (text) {
    *text = yrel::com::BstrFromUtf8(std::string_view(message, static_cast<size_t>(message.GetLength())));
    if (!*text) return E_OUTOFMEMORY;
  }
  return S_OK;
}
}  // namespace

HRESULT LastErrorSourceTake(HRESULT* code, BSTR* text) { return HandToErrorSource(code, text, true); }

HRESULT LastErrorSourceGet(HRESULT* code, BSTR* text) { return HandToErrorSource(code, text, false); }

// Belongs before the first recording: Store makes a thread's keeper only together with a new
// entry, so entries that already exist would not get one.
void SetErrorRegistryFlavour(ErrorRegistryFlavour flavour) {
  std::lock_guard<std::mutex> guard(TheRegistry().lock);
  TheRegistry().flavour = flavour;
}

ErrorRegistryFlavour GetErrorRegistryFlavour() { return IsDiagram() ? ErrorRegistryFlavour::Diagram : ErrorRegistryFlavour::DataServer; }
