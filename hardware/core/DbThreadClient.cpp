#include "hardware/core/DbThreadClient.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {

namespace {
bool SameValue(const VARIANT& a, const VARIANT& b);
}

// The database thread: the DAO objects live and are used here only.
struct CDbThreadClient::Thread {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::function<void()>> requests;
  bool stop = false;
  HANDLE handle = nullptr;
  int clients = 0;
  // Thread-only state.
  std::unique_ptr<CDaoDatabase> database;
  std::unique_ptr<CDaoRecordset> records;
  std::string openPath, shownTable;
  // Set when an open found no engine to start; taken by the exchange.
  bool noEngine = false;
  // The question whether the engine is installed is asked once per thread:
  // every request opens again, and the boot retries each table.
  std::atomic<bool> noEngineShown{false};

  void Run() {
    database = std::make_unique<CDaoDatabase>();
    for (;;) {
      std::function<void()> request;
      {
        std::unique_lock<std::mutex> guard(lock);
        wake.wait(guard, [this] { return stop || !requests.empty(); });
        if (requests.empty()) break;
        request = std::move(requests.front());
        requests.pop_front();
      }
      request();
    }
    records.reset();
    if (database && database->IsOpen()) database->Close();
    database.reset();
  }

  // Runs fn on the database thread and waits for it: one exchange.
  bool Call(const std::function<bool(Thread&)>& fn) {
    std::mutex done;
    std::condition_variable finished;
    bool ready = false, result = false, engineMissing = false;
    {
      std::lock_guard<std::mutex> guard(lock);
      if (stop || !handle) return false;
      requests.push_back([&] {
        bool r = false;
        try {
          r = fn(*this);
        } catch (CDaoException* e) {
          e->Delete();
          r = false;
        }
        std::lock_guard<std::mutex> g(done);
        result = r;
        engineMissing = std::exchange(noEngine, false);
        ready = true;
        finished.notify_one();
      });
    }
    wake.notify_one();
    {
      std::unique_lock<std::mutex> guard(done);
      finished.wait(guard, [&] { return ready; });
    }
    // Asked on the requesting thread: the main thread may be the one waiting
    // here, and a box asked for on the database thread would wait for it.
    if (engineMissing && !noEngineShown.exchange(true))
      MessageBoxA(nullptr, "DAO installed?", "Ketra", MB_OK | MB_SYSTEMMODAL);
    return result;
  }

  bool OpenPath(const std::string& path) {
    if (path.empty()) return false;
    if (database->IsOpen() && path == openPath) return true;
    records.reset();
    shownTable.clear();
    if (database->IsOpen()) database->Close();
    openPath.clear();
    try {
      database->Open(path.c_str());
    } catch (CDaoException* e) {
      // An engine that cannot start fails like any database error, and the
      // user is asked whether it is installed.
      if (e->m_nAfxDaoError == AFX_DAO_ERROR_ENGINE_INITIALIZATION) noEngine = true;
      throw;
    }
    openPath = path;
    return true;
  }

  bool HasTable(const std::string& table) {
    const short n = database->GetTableDefCount();
    for (short i = 0; i < n; ++i) {
      CDaoTableDefInfo info;
      database->GetTableDefInfo(i, info);
      if (info.m_strName == table) return true;
    }
    // The "Ketra" views of a release-3 database are stored queries.
    const short queries = database->GetQueryDefCount();
    for (short i = 0; i < queries; ++i) {
      CDaoQueryDefInfo info;
      database->GetQueryDefInfo(i, info);
      if (info.m_strName == table) return true;
    }
    return false;
  }

  bool Show(const std::string& path, const std::string& table) {
    if (!OpenPath(path)) return false;
    if (records && records->IsOpen() && shownTable == table) return true;
    // Only a name the database has reaches the statement.
    if (!HasTable(table) || table.find(']') != std::string::npos) return false;
    records.reset();
    shownTable.clear();
    auto set = std::make_unique<CDaoRecordset>(database.get());
    const std::string sql = "SELECT * FROM [" + table + "];";
    set->Open(dbOpenDynaset, sql.c_str());
    records = std::move(set);
    shownTable = table;
    return true;
  }

  bool HasField(const std::string& field) const {
    if (!records || !records->IsOpen()) return false;
    const short n = records->GetFieldCount();
    for (short i = 0; i < n; ++i) {
      CDaoFieldInfo info;
      records->GetFieldInfo(i, info);
      if (info.m_strName == field) return true;
    }
    return false;
  }

  // False, position unchanged, when no record is left.
  bool MoveFirst() {
    try {
      records->MoveFirst();
      return true;
    } catch (CDaoException* e) {
      e->Delete();
      return false;
    }
  }

  bool Current() const { return records && records->IsOpen() && !records->IsEOF() && !records->IsBOF(); }

  // The engine counts the rows visited: walk them once, from the first
  // whatever the position (a search that found nothing leaves the end),
  // and stand on the first again.
  long CountRows() {
    long rows = 0;
    if (MoveFirst()) {
      while (!records->IsEOF()) {
        ++rows;
        records->MoveNext();
      }
      records->MoveFirst();
    }
    return rows;
  }
};

namespace {
std::mutex g_threadLock;

// Key values compare by their text, as the keys of the tables are texts.
bool SameValue(const VARIANT& a, const VARIANT& b) {
  VARIANT x, y;
  VariantInit(&x);
  VariantInit(&y);
  bool same = SUCCEEDED(VariantChangeType(&x, const_cast<VARIANT*>(&a), 0, VT_BSTR)) &&
              SUCCEEDED(VariantChangeType(&y, const_cast<VARIANT*>(&b), 0, VT_BSTR)) &&
              yrel::com::BstrToUtf8(x.bstrVal) == yrel::com::BstrToUtf8(y.bstrVal);
  VariantClear(&x);
  VariantClear(&y);
  return same;
}
std::weak_ptr<CDbThreadClient::Thread> g_thread;
}  // namespace

CDbThreadClient::CDbThreadClient() = default;
CDbThreadClient::~CDbThreadClient() { Detach(); }

bool CDbThreadClient::Attach() {
  if (attached_) return true;
  std::lock_guard<std::mutex> guard(g_threadLock);
  std::shared_ptr<Thread> thread = g_thread.lock();
  if (!thread) {
    thread = std::make_shared<Thread>();
    Thread* raw = thread.get();
    // The thread keeps its own reference, so it outlives every client.
    std::shared_ptr<Thread> keep = thread;
    thread->handle = yrel::platform::StartThread(
        [keep] {
          keep->Run();
          return DWORD(0);
        },
        0, CREATE_SUSPENDED, nullptr);
    if (!raw->handle) return false;
    // Above normal: the device threads that wait on their requests are not
    // starved by the work they wait for.
    SetThreadPriority(raw->handle, THREAD_PRIORITY_ABOVE_NORMAL);
    ResumeThread(raw->handle);
    g_thread = thread;
  }
  {
    std::lock_guard<std::mutex> g(thread->lock);
    ++thread->clients;
  }
  thread_ = thread;
  attached_ = true;
  return true;
}

void CDbThreadClient::Detach() {
  if (!attached_) return;
  attached_ = false;
  std::shared_ptr<Thread> thread = std::move(thread_);
  HANDLE handle = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_threadLock);
    std::lock_guard<std::mutex> g(thread->lock);
    if (--thread->clients == 0) {
      thread->stop = true;
      handle = thread->handle;
      thread->handle = nullptr;
      g_thread.reset();
    }
  }
  if (handle) {
    // The last client waits for the thread's end: it ends at the highest
    // priority, so that wait is short.
    SetThreadPriority(handle, THREAD_PRIORITY_HIGHEST);
    thread->wake.notify_one();
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
  }
}

bool CDbThreadClient::IsAttached() const { return attached_; }

int CDbThreadClient::DatabaseThreadPriority() const {
  std::lock_guard<std::mutex> guard(g_threadLock);
  return attached_ && thread_ && thread_->handle ? GetThreadPriority(thread_->handle) : THREAD_PRIORITY_ERROR_RETURN;
}

void CDbThreadClient::SetDatabasePath(const std::string& path) { path_ = path; }

bool CDbThreadClient::OpenDatabase() {
  if (!attached_) return false;
  const std::string path = path_;
  return thread_->Call([path](Thread& t) { return t.OpenPath(path); });
}

bool CDbThreadClient::OpenTable(const std::string& table, long* count) {
  if (!attached_) return false;
  const std::string path = path_;
  long n = 0;
  const bool ok = thread_->Call([&](Thread& t) {
    if (!t.Show(path, table)) return false;
    n = t.CountRows();
    return true;
  });
  if (count) *count = ok ? n : 0;
  return ok;
}

bool CDbThreadClient::OpenTableWaiting(const std::string& table, long* count, int attempts) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) Sleep(20);
    if (OpenTable(table, count)) return true;
    // Only a busy database is worth waiting for: a table the open file
    // lacks (a device the system does not have) will not come.
    bool exists = true;
    if (TableExists(table, &exists) && !exists) return false;
  }
  return false;
}

long CDbThreadClient::OpenDeviceTable(const std::string& table) {
  long count = 0;
  return OpenTableWaiting(table, &count, 100) ? count : 0;
}

bool CDbThreadClient::TableExists(const std::string& table, bool* exists) {
  if (!attached_) return false;
  const std::string path = path_;
  bool found = false;
  const bool ok = thread_->Call([&](Thread& t) {
    if (!t.OpenPath(path)) return false;
    found = t.HasTable(table);
    return true;
  });
  if (exists) *exists = found;
  return ok;
}

bool CDbThreadClient::FieldExists(const std::string& field, bool* exists) {
  if (!attached_) return false;
  bool found = false;
  const bool ok = thread_->Call([&](Thread& t) {
    found = t.Current() && t.HasField(field);
    return true;
  });
  if (exists) *exists = found;
  return ok;
}

bool CDbThreadClient::GetFieldValue(const std::string& field, VARIANT* value) {
  if (!value) return false;
  // Cleared first, so a failed read never leaves the caller an old value.
  VariantClear(value);
  if (!attached_) return false;
  return thread_->Call([&](Thread& t) {
    if (!t.Current() || !t.HasField(field)) return false;
    COleVariant v = t.records->GetFieldValue(field.c_str());
    return SUCCEEDED(VariantCopy(value, &v));
  });
}

bool CDbThreadClient::SetFieldValue(const std::string& field, const VARIANT& value) {
  if (!attached_) return false;
  return thread_->Call([&](Thread& t) {
    if (!t.records || !t.records->IsOpen() || !t.HasField(field)) return false;
    bool adding = t.records->GetEditMode() == dbEditAdd;
    if (!adding && !t.Current()) {
      // An empty table gets the record the value is written into.
      if (!t.records->IsEOF() || !t.records->IsBOF() || !t.records->CanUpdate()) return false;
      t.records->AddNew();
      adding = true;
    }
    if (!adding) t.records->Edit();
    t.records->SetFieldValue(field.c_str(), COleVariant(value));
    t.records->Update();
    // The stored new record stays current, so the writes that follow an
    // add land in it and not in the record current before.
    if (adding) t.records->SetBookmark(t.records->GetLastModifiedBookmark());
    return true;
  });
}

bool CDbThreadClient::NextRecord() {
  if (!attached_) return false;
  return thread_->Call([](Thread& t) {
    if (!t.Current()) return false;
    t.records->MoveNext();
    return true;
  });
}

bool CDbThreadClient::MoveTo(long index) {
  if (!attached_ || index < 0) return false;
  return thread_->Call([index](Thread& t) {
    if (!t.records || !t.records->IsOpen() || !t.MoveFirst()) return false;
    for (long i = 0; i < index && !t.records->IsEOF(); ++i) t.records->MoveNext();
    return !t.records->IsEOF();
  });
}

bool CDbThreadClient::AddRecord() {
  if (!attached_) return false;
  return thread_->Call([](Thread& t) {
    if (!t.records || !t.records->IsOpen() || !t.records->CanUpdate()) return false;
    t.records->AddNew();
    return true;
  });
}

bool CDbThreadClient::DeleteRecord() {
  if (!attached_) return false;
  return thread_->Call([](Thread& t) {
    if (!t.Current() || !t.records->CanUpdate()) return false;
    t.records->Delete();
    // The record is gone whatever follows: an emptied table has no first one.
    t.MoveFirst();
    return true;
  });
}

bool CDbThreadClient::CloseRecordset() {
  if (!attached_) return false;
  return thread_->Call([](Thread& t) {
    t.records.reset();
    t.shownTable.clear();
    return true;
  });
}

bool CDbThreadClient::FindRecord(const std::string& table, const std::string& keyColumn, const VARIANT& key,
                                 long* matches) {
  if (matches) *matches = 0;
  if (!attached_) return false;
  const std::string path = path_;
  COleVariant wanted(key);
  return thread_->Call([&](Thread& t) {
    if (!t.Show(path, table) || !t.HasField(keyColumn)) return false;
    if (t.records->IsEOF() && t.records->IsBOF()) return false;
    long first = -1, count = 0;
    t.records->MoveFirst();
    for (long i = 0; !t.records->IsEOF(); ++i, t.records->MoveNext()) {
      COleVariant v = t.records->GetFieldValue(keyColumn.c_str());
      if (!SameValue(v, wanted)) continue;
      if (first < 0) first = i;
      ++count;
      if (!matches) break;
    }
    if (first < 0) return false;
    if (matches) {
      *matches = count;
      t.records->MoveFirst();
      for (long i = 0; i < first; ++i) t.records->MoveNext();
    }
    return true;
  });
}

bool CDbThreadClient::OpenSelection(const std::string& table, const std::vector<Match>& conditions, long* count) {
  if (count) *count = 0;
  if (!attached_) return false;
  const std::string path = path_;
  long n = 0;
  const bool ok = thread_->Call([&](Thread& t) {
    // The whole table first: its fields are the only names the request may hold.
    if (!t.Show(path, table)) return false;
    std::string sql = "SELECT * FROM [" + table + "]";
    std::vector<COleVariant> values;
    for (size_t i = 0; i < conditions.size(); ++i) {
      const Match& m = conditions[i];
      if (!t.HasField(m.column) || m.column.find(']') != std::string::npos) return false;
      sql += (i ? " AND [" : " WHERE [") + m.column + (m.equal ? "] = ?" : "] <> ?");
      values.emplace_back(m.value);
    }
    sql += ";";
    t.records.reset();
    t.shownTable.clear();
    auto set = std::make_unique<CDaoRecordset>(t.database.get());
    set->Open(dbOpenDynaset, sql.c_str(), values);
    t.records = std::move(set);
    n = t.CountRows();
    return true;
  });
  if (count) *count = ok ? n : 0;
  return ok;
}

bool CDbThreadClient::ColumnExists(const char* column) const {
  bool exists = false;
  return const_cast<CDbThreadClient*>(this)->FieldExists(column, &exists) && exists;
}

bool CDbThreadClient::ReadText(const char* column, std::string& value) const {
  VARIANT v;
  VariantInit(&v);
  if (!const_cast<CDbThreadClient*>(this)->GetFieldValue(column, &v)) return false;
  bool ok = true;
  if (v.vt == VT_NULL || v.vt == VT_EMPTY)
    value.clear();
  else if (v.vt == VT_BSTR)
    value = yrel::com::BstrToUtf8(v.bstrVal);
  else
    ok = false;
  VariantClear(&v);
  return ok;
}

namespace {
bool Convert(VARIANT& v, VARTYPE type) {
  if (v.vt == VT_NULL || v.vt == VT_EMPTY) return false;
  return SUCCEEDED(VariantChangeType(&v, &v, 0, type));
}
}  // namespace

bool CDbThreadClient::ReadDouble(const char* column, double& value) const {
  VARIANT v;
  VariantInit(&v);
  bool ok = const_cast<CDbThreadClient*>(this)->GetFieldValue(column, &v) && Convert(v, VT_R8);
  if (ok) value = v.dblVal;
  VariantClear(&v);
  return ok;
}

bool CDbThreadClient::ReadInt(const char* column, long& value) const {
  VARIANT v;
  VariantInit(&v);
  bool ok = const_cast<CDbThreadClient*>(this)->GetFieldValue(column, &v) && Convert(v, VT_I4);
  if (ok) value = v.lVal;
  VariantClear(&v);
  return ok;
}

bool CDbThreadClient::ReadBool(const char* column, bool& value) const {
  VARIANT v;
  VariantInit(&v);
  bool ok = const_cast<CDbThreadClient*>(this)->GetFieldValue(column, &v) && Convert(v, VT_BOOL);
  if (ok) value = v.boolVal != VARIANT_FALSE;
  VariantClear(&v);
  return ok;
}

}  // namespace yrel::hardware
