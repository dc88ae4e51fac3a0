/*
 * Wraps a DAO database and one recordset at a time, catching the library's exceptions and turning
 * them into return values and, in many places, reported messages. An object either owns its
 * database or borrows another object's, and Close deletes only an owned one. The database has to
 * be open before a recordset, and the recordset before records are moved to, read or written.
 * Typed getters and setters pass through ReadField and WriteField, which hold the exception
 * handling. Counting the records also caches their bookmarks for moves by index, so adding or
 * deleting a record clears that cache.
 */
#include "dataserver/foundation/DatabaseAccess.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <utility>

#include "dataserver/foundation/MessageReporter.h"

namespace {

// ORed into a message code when the caller asks for silence. ReportMessage is still called, with
// the changed code.
constexpr DWORD kSilent = 0x00200000u;
// The data server's messages.
constexpr DatabaseAccessMessages kDataServerMessages = {0x13000D83u, 0x13000CC8u, 0x13000D8Au, 0x13000D8Du,
                                                        0x13000D83u};

// Not a number, and numbers below the minimum, give the minimum.
double ClampDouble(double value, double minimum, double maximum) {
  // Not a number fails every comparison, so the negated test catches it; `value < minimum` would
  // let it fall through to the return below.
  if (!(value >= minimum)) return minimum;
  return value > maximum ? maximum : value;
}

long FloatToLong(double value, long minimum, long maximum) {
  if (!(value > static_cast<double>(minimum))) return minimum;
  if (value >= static_cast<double>(maximum)) return maximum;
  return static_cast<long>(value);
}

}  // namespace

CDaoDatabaseAccess::CDaoDatabaseAccess() : m_messages(kDataServerMessages) {}

// A second query starts with the report flag clear, as a new access does.
CDaoDatabaseAccess::CDaoDatabaseAccess(const CDaoDatabaseAccess& other)
    : m_pDatabase(other.m_pDatabase),
      m_bOwnsDatabase(FALSE),
      m_bReadOnly(other.m_bReadOnly),
      m_messages(other.m_messages),
      m_strPath(other.m_strPath) {}

// Borrows the other object's database without taking ownership, so `other` has to keep it open for
// as long as this object uses it. The recordset is not shared.
void CDaoDatabaseAccess::ShareDatabase(const CDaoDatabaseAccess& other) {
  // Has to come first: it deletes a database owned so far and resets the very fields set below.
  Close();
  m_pDatabase = other.m_pDatabase;
  m_bOwnsDatabase = FALSE;
  m_bReadOnly = other.m_bReadOnly;
  m_strPath.Assign(other.m_strPath);
}

CDaoDatabaseAccess::~CDaoDatabaseAccess() { Close(); }

// Chooses the access mode. A file without the owner's write permission goes straight to an
// exclusive read-only open. Any other file is first tried shared and writable, with that failure
// kept silent because the read-only attempt after it gives the final result.
BOOL CDaoDatabaseAccess::Open(const char* path, BOOL bSilent) {
  if (path == nullptr) return FALSE;
  // When stat fails, as for a missing file, readOnly stays false and the open attempts below
  // decide the result.
  struct stat info {};
  bool readOnly = ::stat(path, &info) == 0 && (info.st_mode & S_IWUSR) == 0;
  if (readOnly) return OpenFile(path, true, true, bSilent);
  // A writable file that another program holds: read-only, said once.
  if (OpenFile(path, false, false, TRUE)) return TRUE;
  if (!OpenFile(path, true, true, bSilent)) return FALSE;
  // Set only after OpenFile, whose Close resets the flag. From here on WriteField, CanUpdate and
  // the column changes refuse to work.
  m_bReadOnly = TRUE;
  ReportMessage(bSilent ? (m_messages.openedReadOnly | kSilent) : m_messages.openedReadOnly, path);
  return TRUE;
}

// Asks for shared access, where the read-only attempts of Open ask for exclusive access.
BOOL CDaoDatabaseAccess::OpenForReading(const char* path, BOOL bSilent) {
  return path != nullptr && OpenFile(path, false, true, bSilent);
}

// The old database is closed before the new one is tried, so a failed open leaves the object
// without a database. The unique_ptr deletes the new object if its Open throws.
BOOL CDaoDatabaseAccess::OpenFile(const char* path, bool exclusive, bool readOnly, BOOL bSilent) {
  Close();
  auto database = std::make_unique<CDaoDatabase>();
  try {
    database->Open(path, exclusive ? TRUE : FALSE, readOnly ? TRUE : FALSE);
  } catch (CException* e) {
    e->Delete();
    ReportMessage(bSilent ? (m_messages.cannotOpen | kSilent) : m_messages.cannotOpen, path);
    return FALSE;
  }
  // The pointer and the ownership flag are set together, since Close deletes the database only
  // when both are there.
  m_pDatabase = database.release();
  m_bOwnsDatabase = TRUE;
  // An open database whose path could not be stored counts as a failure and is closed again,
  // without a report.
  if (!m_strPath.Assign(path)) {
    Close();
    return FALSE;
  }
  return TRUE;
}

BOOL CDaoDatabaseAccess::OpenRecordset(const char* sql) { return OpenRecordset(sql, {}); }

BOOL CDaoDatabaseAccess::OpenRecordset(const char* sql, const std::vector<COleVariant>& values) {
  // The previous recordset goes before the arguments are checked, so a failed call leaves none
  // open. Failures here are returned but not reported.
  CloseRecordset();
  if (m_pDatabase == nullptr || sql == nullptr) return FALSE;
  auto recordset = std::make_unique<CDaoRecordset>(m_pDatabase);
  try {
    recordset->Open(dbOpenDynaset, sql, values);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  m_pRecordset = std::move(recordset);
  m_recordCount = -1;
  m_bookmarks.clear();
  return TRUE;
}

// Drops the count and the bookmarks with the recordset they came from. An exception while closing
// is swallowed, and the object is released either way.
void CDaoDatabaseAccess::CloseRecordset() {
  m_recordCount = -1;
  m_bookmarks.clear();
  if (!m_pRecordset) return;
  try {
    if (m_pRecordset->IsOpen()) m_pRecordset->Close();
  } catch (CException* e) {
    e->Delete();
  }
  m_pRecordset.reset();
}

void CDaoDatabaseAccess::Close() {
  // The recordset was opened on m_pDatabase, so it has to go before the database does.
  CloseRecordset();
  if (m_bOwnsDatabase && m_pDatabase != nullptr) {
    try {
      m_pDatabase->Close();
    } catch (CException* e) {
      e->Delete();
    }
    // Reached even when closing threw. The pointer is cleared below, which makes a second Close,
    // such as the destructor's, harmless.
    delete m_pDatabase;
  }
  m_pDatabase = nullptr;
  m_bOwnsDatabase = FALSE;
  m_bReadOnly = FALSE;
  m_strPath.Empty();
}

// Without a recordset the answer is FALSE, so FALSE alone does not prove that there is a record to
// read. A failed query answers TRUE, which ends a loop that runs to the end.
BOOL CDaoDatabaseAccess::IsEOF() const {
  if (!m_pRecordset) return FALSE;
  try {
    return m_pRecordset->IsEOF();
  } catch (CException* e) {
    e->Delete();
    return TRUE;
  }
}

BOOL CDaoDatabaseAccess::MoveFirst(BOOL bSilent) {
  if (!m_pRecordset) return FALSE;
  try {
    // Being before the first and after the last record at once means that the set is empty. That
    // is an ordinary FALSE, not an access error to report.
    if (m_pRecordset->IsBOF() && m_pRecordset->IsEOF()) return FALSE;
    m_pRecordset->MoveFirst();
    return !m_pRecordset->IsEOF();
  } catch (CException* e) {
    e->Delete();
    ReportMessage(bSilent ? (m_messages.accessError | kSilent) : m_messages.accessError);
    return FALSE;
  }
}

BOOL CDaoDatabaseAccess::MoveNext(BOOL bSilent) {
  if (!m_pRecordset) return FALSE;
  try {
    // At the end (an empty set, or after the count's walk) there is no next.
    if (m_pRecordset->IsEOF()) return FALSE;
    m_pRecordset->MoveNext();
    if (m_pRecordset->IsEOF()) {
      // Stepping past the last record goes back to it, so a record stays current after the FALSE.
      // With three records, starting on the first, the calls give TRUE, TRUE, FALSE and stay on
      // the third.
      m_pRecordset->MoveLast();
      return FALSE;
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    ReportMessage(bSilent ? (m_messages.accessError | kSilent) : m_messages.accessError);
    return FALSE;
  }
}

BOOL CDaoDatabaseAccess::IsDatabaseOpen() const {
  if (!m_pDatabase) return FALSE;
  try {
    return m_pDatabase->IsOpen();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CDaoDatabaseAccess::IsRecordsetOpen() const {
  if (!IsDatabaseOpen() || !m_pRecordset) return FALSE;
  try {
    return m_pRecordset->IsOpen();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

// A null text becomes a string variant with a null pointer, the form that SetFieldValue recognises
// and stores as a null column.
COleVariant CDaoDatabaseAccess::MakeTextVariant(const char* text) {
  if (text) return COleVariant(text, VT_BSTRT);
  COleVariant none;
  none.vt = VT_BSTR;
  none.bstrVal = nullptr;
  return none;
}

// Starts a new record. The fields are then set with bEdit FALSE, because TRUE would run an Edit
// and Update of its own, and UpdateNewRecord stores the result.
BOOL CDaoDatabaseAccess::AddNewRecord() {
  if (!m_pRecordset) return FALSE;
  try {
    if (!m_pRecordset->CanUpdate()) return FALSE;
    // Positions and count are about to change, so the cache is dropped before the attempt, whether
    // or not it succeeds.
    m_recordCount = -1;
    m_bookmarks.clear();
    m_pRecordset->AddNew();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

// Opens the current record for changes; the setters then take bEdit FALSE, and Update stores them
// together.
BOOL CDaoDatabaseAccess::Edit() {
  if (!m_pRecordset) return FALSE;
  try {
    if (!m_pRecordset->CanUpdate() || m_pRecordset->IsEOF()) return FALSE;
    m_pRecordset->Edit();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CDaoDatabaseAccess::Update() { return StoreRecordAndMove(false); }

BOOL CDaoDatabaseAccess::UpdateNewRecord() { return StoreRecordAndMove(true); }

// Moves after storing: to the first record after an edit, to the last after an addition. The
// caller therefore cannot count on still standing on the record it edited. FALSE can also come
// from the move, after the record was stored.
BOOL CDaoDatabaseAccess::StoreRecordAndMove(bool toLast) {
  if (!StoreRecord()) return FALSE;
  try {
    if (!(m_pRecordset->IsBOF() && m_pRecordset->IsEOF())) {
      if (toLast)
        m_pRecordset->MoveLast();
      else
        m_pRecordset->MoveFirst();
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CDaoDatabaseAccess::StoreRecord() {
  if (!m_pRecordset) return FALSE;
  try {
    m_pRecordset->Update();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    try {
      // A failed store can leave the edit pending. Cancelling it lets the next Edit or AddNew
      // start afresh, and since cancelling can throw as well it has its own try.
      if (m_pRecordset->GetEditMode() != dbEditNone) m_pRecordset->CancelUpdate();
    } catch (CException* again) {
      again->Delete();
    }
    return FALSE;
  }
}

BOOL CDaoDatabaseAccess::DeleteAll() { return DeleteEveryRecord(FALSE); }

BOOL CDaoDatabaseAccess::DeleteAllRecords() { return DeleteEveryRecord(TRUE); }

// Deletes record by record, without a transaction here, so the records removed before a failure
// stay removed. The two public forms differ only in whether that failure is reported.
BOOL CDaoDatabaseAccess::DeleteEveryRecord(BOOL report) {
  // Also covers a missing recordset, so the code below uses the pointer without a test.
  if (!CanUpdate()) return FALSE;
  m_recordCount = -1;
  m_bookmarks.clear();
  try {
    if (!(m_pRecordset->IsBOF() && m_pRecordset->IsEOF())) m_pRecordset->MoveFirst();
    while (!m_pRecordset->IsEOF()) {
      m_pRecordset->Delete();
      // A deleted record stays current until the set moves, so this step is needed before the next
      // Delete.
      m_pRecordset->MoveNext();
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    if (report) ReportAccessError(FALSE);
    return FALSE;
  }
}

// Compares names without regard to case, so "orders" finds "Orders". An exception gives FALSE, the
// same answer as for a table that is not there.
BOOL CDaoDatabaseAccess::TableExists(const char* name) const {
  if (m_pDatabase == nullptr || name == nullptr) return FALSE;
  try {
    short count = m_pDatabase->GetTableDefCount();
    for (short i = 0; i < count; ++i) {
      CDaoTableDefInfo info;
      m_pDatabase->GetTableDefInfo(i, info);
      if (strcasecmp(info.m_strName.c_str(), name) == 0) return TRUE;
    }
  } catch (CException* e) {
    e->Delete();
  }
  return FALSE;
}

// The constant FALSE lets a getter report a column of the wrong type and mark its own failure in
// one statement.
BOOL CDaoDatabaseAccess::ReportUnreadColumn(const char* name) const {
  if (m_bReportMissingFields) ReportMessage(m_messages.cannotReadColumn, name ? name : "");
  return FALSE;
}

BOOL CDaoDatabaseAccess::ReadField(const char* name, COleVariant& value) {
  bool ok = false;
  if (m_pRecordset && name != nullptr) {
    try {
      m_pRecordset->GetFieldValue(name, value);
      ok = true;
    } catch (CException* e) {
      e->Delete();
    }
  }
  if (!ok && m_bReportMissingFields) ReportMessage(m_messages.cannotReadColumn, name ? name : "");
  return ok ? TRUE : FALSE;
}

// With bEdit the write is a complete Edit and Update of its own. Without it the caller must
// already have an Edit or AddNew pending and has to store the record afterwards.
BOOL CDaoDatabaseAccess::WriteField(const char* name, const COleVariant& value, BOOL bEdit) {
  bool ok = false;
  if (m_pRecordset && name != nullptr && !m_bReadOnly) {
    try {
      if (bEdit) m_pRecordset->Edit();
      m_pRecordset->SetFieldValue(name, value);
      if (bEdit) m_pRecordset->Update();
      ok = true;
    } catch (CException* e) {
      e->Delete();
    }
  }
  if (!ok && m_bReportMissingFields) ReportMessage(m_messages.cannotWriteColumn, name ? name : "");
  return ok ? TRUE : FALSE;
}

// Sets `out` even on failure, to the default held within the limits: a default of 5 with the range
// 10 to 20 gives 10. A stored number outside the range is clamped too and still counts as read.
// Text is not converted, so a text column holding "12" gives the default and FALSE.
BOOL CDaoDatabaseAccess::GetFieldLong(long& out, const char* name, long def, long minimum, long maximum) {
  COleVariant value;
  BOOL ok = ReadField(name, value);
  long result = def;
  if (ok) {
    switch (value.vt) {
      case VT_I2: result = value.iVal; break;
      case VT_I4: result = value.lVal; break;
      // A number beyond the range is clamped before it is truncated: its
      // conversion to an integer would have no defined value.
      case VT_R4: result = FloatToLong(value.fltVal, minimum, maximum); break;
      case VT_R8: result = FloatToLong(value.dblVal, minimum, maximum); break;
      default: ok = ReportUnreadColumn(name);
    }
  }
  // std::clamp needs minimum to be no greater than maximum; the caller has to keep to that.
  out = std::clamp(result, minimum, maximum);
  return ok;
}

BOOL CDaoDatabaseAccess::GetFieldDouble(double& out, const char* name, double def, double minimum, double maximum) {
  COleVariant value;
  BOOL ok = ReadField(name, value);
  double result = def;
  if (ok) {
    switch (value.vt) {
      case VT_I2: result = value.iVal; break;
      case VT_I4: result = value.lVal; break;
      case VT_R4: result = value.fltVal; break;
      case VT_R8: result = value.dblVal; break;
      default: ok = ReportUnreadColumn(name);
    }
  }
  // The default passes through the limits as well, and a stored value that is not a number ends as
  // the minimum.
  out = ClampDouble(result, minimum, maximum);
  return ok;
}

// Accepts only a boolean column; a numeric 0 or 1 gives the default and FALSE. A stored true is
// usually -1 in a variant, so it is tested against zero and returned as TRUE.
BOOL CDaoDatabaseAccess::GetFieldBool(BOOL& out, const char* name, BOOL def) {
  COleVariant value;
  BOOL ok = ReadField(name, value);
  out = def;
  if (ok && value.vt == VT_BOOL)
    out = value.boolVal != 0 ? TRUE : FALSE;
  else if (ok)
    ok = ReportUnreadColumn(name);
  return ok;
}

// The default is used only when the column cannot be read or holds another type. A null column
// succeeds with an empty text, so the default does not replace it.
BOOL CDaoDatabaseAccess::GetFieldString(CSafeString& out, const char* name, const char* def) {
  COleVariant value;
  BOOL ok = ReadField(name, value);
  if (ok && value.vt == VT_BSTR) {
    out.Assign(yrel::com::BstrToUtf8(value.bstrVal).c_str());
    return TRUE;
  }
  // A column without text (null) reads as an empty text.
  if (ok && (value.vt == VT_NULL || value.vt == VT_EMPTY)) {
    out.Empty();
    return TRUE;
  }
  out.Assign(def ? def : "");
  if (ok) ReportUnreadColumn(name);
  return FALSE;
}

BOOL CDaoDatabaseAccess::GetFieldDate(double& out, const char* name, double def) {
  COleVariant value;
  BOOL ok = ReadField(name, value);
  out = def;
  // A variant's date is a double in the same union as dblVal, so one read serves both types.
  if (ok && (value.vt == VT_DATE || value.vt == VT_R8))
    out = value.dblVal;
  else if (ok)
    ok = ReportUnreadColumn(name);
  return ok;
}

BOOL CDaoDatabaseAccess::SetFieldDate(double value, const char* name, BOOL bEdit) {
  return WriteField(name, COleVariant(value, VT_DATE), bEdit);
}

BOOL CDaoDatabaseAccess::SetFieldLong(long value, const char* name, BOOL bEdit) {
  return WriteField(name, COleVariant(value), bEdit);
}

BOOL CDaoDatabaseAccess::SetFieldDouble(double value, const char* name, BOOL bEdit) {
  return WriteField(name, COleVariant(value), bEdit);
}

BOOL CDaoDatabaseAccess::SetFieldBool(BOOL value, const char* name, BOOL bEdit) {
  // The value is reduced to 1 or 0 before the cast to short, which would otherwise cut 0x10000
  // down to 0 and store false.
  return WriteField(name, COleVariant(static_cast<short>(value ? 1 : 0), VT_BOOL), bEdit);
}

BOOL CDaoDatabaseAccess::SetFieldString(const char* text, const char* name, BOOL bEdit) {
  // A null or empty text is stored as one space, and GetFieldString reads that space back. To
  // store a null, use SetFieldValue with the variant from MakeTextVariant.
  return WriteField(name, COleVariant((text == nullptr || *text == 0) ? " " : text), bEdit);
}

BOOL CDaoDatabaseAccess::SetFieldBinary(const BYTE* bytes, long length, const char* name, BOOL bEdit) {
  if (bytes == nullptr || name == nullptr || length <= 0) {
    if (m_bReportMissingFields) ReportMessage(m_messages.cannotWriteColumn, name ? name : "");
    return FALSE;
  }
  std::vector<BYTE> stored(bytes, bytes + length);
  // One zero byte is added to what is stored, so three bytes take up four. GetFieldBinary removes
  // it again, and the two have to change together.
  stored.push_back(0);
  return WriteField(name, COleVariant(stored), bEdit);
}

BOOL CDaoDatabaseAccess::GetFieldBinary(std::vector<BYTE>& out, const char* name) {
  out.clear();
  COleVariant value;
  if (!ReadField(name, value)) return FALSE;
  std::vector<BYTE> stored = yrel::dao::VariantBytes(value);
  // Checked before the last byte is removed, as an empty vector has none to remove. A stored array
  // of one byte is valid and reads as empty data.
  if (value.vt != (VT_ARRAY | VT_UI1) || stored.empty()) return ReportUnreadColumn(name);
  stored.pop_back();
  out = std::move(stored);
  return TRUE;
}

BOOL CDaoDatabaseAccess::GetFieldBlob(std::unique_ptr<BYTE[]>& buffer, long& length, const char* name) {
  buffer.reset();
  length = 0;
  std::vector<BYTE> bytes;
  if (!GetFieldBinary(bytes, name)) return FALSE;
  // One byte more than the data is allocated and all of it zeroed, so a zero follows the data. For
  // three bytes the buffer has four and length says 3.
  buffer.reset(new (std::nothrow) BYTE[bytes.size() + 1]());
  if (!buffer) return FALSE;
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  length = static_cast<long>(bytes.size());
  return TRUE;
}

// Counts by walking the whole set, which leaves it at its end, so a caller that needs a current
// record has to move afterwards. A later call answers from the cache and does not move. After a
// failure the result is 0 but the cache stays unset, so the next call walks again.
int CDaoDatabaseAccess::GetRecordCount() {
  if (!m_pRecordset) return 0;
  if (m_recordCount >= 0) return m_recordCount;
  std::vector<COleVariant> bookmarks;
  try {
    if (!(m_pRecordset->IsBOF() && m_pRecordset->IsEOF())) {
      m_pRecordset->MoveFirst();
      while (!m_pRecordset->IsEOF()) {
        bookmarks.push_back(m_pRecordset->GetBookmark());
        m_pRecordset->MoveNext();
      }
    }
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  m_bookmarks = std::move(bookmarks);
  m_recordCount = static_cast<int>(m_bookmarks.size());
  return m_recordCount;
}

// Takes an index from zero, so three records allow 0 to 2; any other index gives FALSE without a
// report. The count comes first because it fills the bookmarks used below.
BOOL CDaoDatabaseAccess::MoveTo(int index, BOOL bSilent) {
  if (!m_pRecordset) return FALSE;
  int count = GetRecordCount();
  if (index < 0 || index >= count) return FALSE;
  try {
    m_pRecordset->SetBookmark(m_bookmarks[static_cast<size_t>(index)]);
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    ReportMessage(bSilent ? (m_messages.accessError | kSilent) : m_messages.accessError);
    return FALSE;
  }
}

// Does not test for an empty set as MoveFirst does; an exception from the move is reported as an
// access error.
BOOL CDaoDatabaseAccess::MoveLast(BOOL bSilent) {
  if (!m_pRecordset) return FALSE;
  try {
    m_pRecordset->MoveLast();
    return !m_pRecordset->IsEOF();
  } catch (CException* e) {
    e->Delete();
    ReportMessage(bSilent ? (m_messages.accessError | kSilent) : m_messages.accessError);
    return FALSE;
  }
}

// Combines the access object's own read-only flag with the recordset's answer, and doubles as the
// null check for the methods that delete records.
BOOL CDaoDatabaseAccess::CanUpdate() const {
  if (!m_pRecordset || m_bReadOnly) return FALSE;
  try {
    return m_pRecordset->CanUpdate();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

// Returns the raw variant. A failure is reported as an access error whatever
// m_bReportMissingFields says, unlike in the typed getters.
BOOL CDaoDatabaseAccess::GetFieldValue(COleVariant& out, const char* name, BOOL bSilent) {
  if (m_pRecordset && name != nullptr) {
    try {
      m_pRecordset->GetFieldValue(name, out);
      return TRUE;
    } catch (CException* e) {
      e->Delete();
    }
  }
  ReportMessage(bSilent ? (m_messages.accessError | kSilent) : m_messages.accessError);
  return FALSE;
}

BOOL CDaoDatabaseAccess::SetFieldValue(const COleVariant& value, const char* name, BOOL bEdit, BOOL bSilent) {
  if (m_pRecordset && name != nullptr && (!bEdit || CanUpdate())) {
    try {
      if (bEdit) m_pRecordset->Edit();
      // A string variant without a string stands for null and needs the separate call.
      if (value.vt == VT_BSTR && value.bstrVal == nullptr)
        m_pRecordset->SetFieldValueNull(name);
      else
        m_pRecordset->SetFieldValue(name, value);
      if (bEdit) m_pRecordset->Update();
      return TRUE;
    } catch (CException* e) {
      e->Delete();
      try {
        // This also cancels an edit that the caller began with Edit or AddNewRecord, so after a
        // failure the caller has to begin that record again.
        if (m_pRecordset->GetEditMode() != dbEditNone) m_pRecordset->CancelUpdate();
      } catch (CException* again) {
        again->Delete();
      }
    }
  }
  ReportMessage(bSilent ? (m_messages.accessError | kSilent) : m_messages.accessError);
  return FALSE;
}

void CDaoDatabaseAccess::ReportAccessError(BOOL bSilent) {
  ReportMessage(bSilent ? (m_messages.accessError | kSilent) : m_messages.accessError);
}

BOOL CDaoDatabaseAccess::DeleteCurrentRecord() {
  if (!CanUpdate()) return FALSE;
  // Every later record moves up one place, so the old bookmarks no longer match their indexes:
  // after deleting index 2, the former 3 is 2.
  m_recordCount = -1;
  m_bookmarks.clear();
  try {
    m_pRecordset->Delete();
    // Leaves the deleted record. After the last one this ends past the end, with no current
    // record.
    m_pRecordset->MoveNext();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

// `text` is both the search key and the result: "abc" finds "ABC" and then holds "ABC". The match
// ignores case, and the found record stays current.
BOOL CDaoDatabaseAccess::FindRecord(const char* column, CSafeString& text, BOOL bSilent) {
  if (!m_pRecordset || column == nullptr) return FALSE;
  const int count = GetRecordCount();
  if (count <= 0) return FALSE;
  // GetRecordCount leaves the set at its end: the search starts over.
  try {
    // With a count already cached the first pass starts at the current record, so the second goes
    // back to the first record and covers what lay before it. A search repeated from a found
    // record finds that same record again.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1 || m_pRecordset->IsEOF()) m_pRecordset->MoveFirst();
      for (; !m_pRecordset->IsEOF(); m_pRecordset->MoveNext()) {
        COleVariant value;
        m_pRecordset->GetFieldValue(column, value);
        if (value.vt != VT_BSTR) {
          if (value.vt == VT_NULL || value.vt == VT_EMPTY) continue;
          // A column that holds something other than text ends the search without a report, while
          // null values are skipped.
          return FALSE;
        }
        const std::string stored = yrel::com::BstrToUtf8(value.bstrVal);
        if (strcasecmp(stored.c_str(), text) == 0) return text.Assign(stored.c_str());
      }
    }
  } catch (CException* e) {
    e->Delete();
    ReportAccessError(bSilent);
  }
  return FALSE;
}

BOOL CDaoDatabaseAccess::IsPlainName(const char* name) const {
  if (name == nullptr || *name == 0) return FALSE;
  // The column name is placed between brackets in an SQL statement, where a bracket of its own
  // would break the quoting. The cast keeps bytes from 128 up, as in UTF-8 names, from counting as
  // negative and so as control characters.
  for (const char* p = name; *p; ++p)
    if (*p == '[' || *p == ']' || *p == '\'' || *p == '"' || *p == ';' || static_cast<unsigned char>(*p) < 32)
      return FALSE;
  return TRUE;
}

// The return value says whether the question could be answered, and `exists` holds the answer. A
// missing column in a known table gives TRUE with `exists` FALSE.
BOOL CDaoDatabaseAccess::FieldExists(const char* table, const char* column, BOOL& exists, BOOL bSilent) {
  exists = FALSE;
  if (m_pDatabase == nullptr || !IsPlainName(column)) return FALSE;
  // The comma operator reports first and then yields FALSE, as ReportAccessError returns nothing.
  if (!TableExists(table)) return ReportAccessError(bSilent), FALSE;
  CDaoTableDef definition(m_pDatabase);
  try {
    definition.Open(table);
    CDaoFieldInfo info;
    try {
      definition.GetFieldInfo(column, info);
      exists = TRUE;
    } catch (CDaoException* missing) {
      // 0x0CC1 is 3265, so both tests look for the same error number, once in the status code and
      // once in the error details.
      const bool notFound = missing->m_scode == static_cast<SCODE>(0x800A0CC1) ||
                            (missing->m_pErrorInfo && missing->m_pErrorInfo->m_lErrorCode == 3265);
      // Passes any other error to the outer catch, which deletes and reports it; deleting it here
      // as well would free it twice.
      if (!notFound) throw;
      missing->Delete();
    }
    definition.Close();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    ReportAccessError(bSilent);
    return FALSE;
  }
}

// Refuses a read-only database or an unusable column name without a report; an unknown table or a
// failed change is reported.
BOOL CDaoDatabaseAccess::DeleteField(const char* table, const char* column, BOOL bSilent) {
  if (m_pDatabase == nullptr || m_bReadOnly || !IsPlainName(column)) return FALSE;
  if (!TableExists(table)) return ReportAccessError(bSilent), FALSE;
  CDaoTableDef definition(m_pDatabase);
  try {
    definition.Open(table);
    definition.DeleteField(column);
    definition.Close();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    ReportAccessError(bSilent);
    return FALSE;
  }
}

// Creates the column and then gives every existing record the value. `kind` decides both the
// column type and the type of the value.
BOOL CDaoDatabaseAccess::AddFieldWithValue(const char* table, const char* column, VARTYPE kind,
                                           const COleVariant& value, BOOL bSilent) {
  if (m_pDatabase == nullptr || m_bReadOnly || !IsPlainName(column)) return FALSE;
  if (!TableExists(table)) return ReportAccessError(bSilent), FALSE;
  short type = 0;
  switch (kind) {
    case VT_I2: type = dbInteger; break;
    case VT_I4: type = dbLong; break;
    case VT_R4: type = dbSingle; break;
    case VT_R8: type = dbDouble; break;
    case VT_CY: type = dbCurrency; break;
    case VT_DATE: type = dbDate; break;
    case VT_BOOL: type = dbBoolean; break;
    default: return FALSE;
  }
  // The value is read as the kind, whatever its own tag says.
  COleVariant typed;
  // Converted before the table is touched, so a value that does not fit the kind adds no column.
  // The text "12" as VT_I4 becomes the number 12.
  if (FAILED(VariantChangeType(&typed, &value, 0, kind))) return FALSE;
  CDaoTableDef definition(m_pDatabase);
  try {
    definition.Open(table);
    definition.CreateField(column, type, 255, dbFixedField);
    definition.Close();
    // Names cannot be passed as parameters, so they are written into the statement: the column has
    // passed IsPlainName and the table has matched an existing one. The value goes in through the
    // placeholder.
    const std::string sql = std::string("UPDATE [") + table + "] SET [" + column + "] = ?";
    m_pDatabase->Execute(sql.c_str(), {typed}, dbDenyWrite);
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    ReportAccessError(bSilent);
    return FALSE;
  }
}

// Doubles each single quote, so O'Brien becomes O''Brien; the caller adds the enclosing quotes.
// The result is built apart from `out`, so `text` may point into it.
BOOL CDaoDatabaseAccess::EscapeSqlQuotes(CSafeString& out, const char* text) {
  std::string escaped;
  for (const char* p = text ? text : ""; *p; ++p) {
    escaped += *p;
    if (*p == '\'') escaped += '\'';
  }
  return out.Assign(escaped.c_str());
}

BOOL CDaoDatabaseAccess::RereadCurrentRecord() {
  if (!m_pRecordset) return FALSE;
  try {
    // Moving would discard a pending edit, so the record is left as it is and the call succeeds.
    if (m_pRecordset->GetEditMode() != dbEditNone) return TRUE;
    if (m_pRecordset->IsBOF() || m_pRecordset->IsEOF()) return FALSE;
    // Going to the bookmark of the current record loads it again without changing the position.
    m_pRecordset->SetBookmark(m_pRecordset->GetBookmark());
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}
