#pragma once
// CDaoDatabaseAccess: one database file and one current record set, with
// typed column reads and writes, record search and column changes that
// never throw (DAO errors are caught, deleted and answered with FALSE). A
// second access made from a first (or ShareDatabase) shares its open
// database, which the first keeps owning. Its messages are the data
// server's unless a library gives its own (UseMessages). Used by one thread
// at a time (DAO objects never cross threads).
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/dao/Dao.h"

// The message codes an access reports with.
struct DatabaseAccessMessages {
  DWORD cannotOpen;  // "Unable to open database. \n%s" (the path)
  DWORD accessError;  // "Database access error "
  DWORD cannotReadColumn;  // "Unable to read from column \"%s\" in database!"
  DWORD cannotWriteColumn;  // "Unable to write to column \"%s\" in database!"
  DWORD openedReadOnly;  // the file is open for reading only (the path)
};

class CDaoDatabaseAccess {
 public:
  CDaoDatabaseAccess();
  // Shares other's open database; its own record set starts closed.
  explicit CDaoDatabaseAccess(const CDaoDatabaseAccess& other);
  CDaoDatabaseAccess& operator=(const CDaoDatabaseAccess&) = delete;
  ~CDaoDatabaseAccess();

  // Opens the file (exclusive and read-only when the file is read-only);
  // reports "Unable to open database." with the path unless silent. A
  // writable file that cannot be opened for writing (another program holds
  // it) is opened read-only: that is reported once (unless silent) and
  // every later write answers FALSE.
  BOOL Open(const char* path, BOOL bSilent);
  BOOL IsReadOnly() const { return m_bReadOnly; }
  // Uses other's open database and path without owning it.
  void ShareDatabase(const CDaoDatabaseAccess& other);
  // The codes of the messages this access reports (a library's own).
  void UseMessages(const DatabaseAccessMessages& messages) { m_messages = messages; }
  // Opens the file read-only and shared, whatever its attributes; a missing
  // file fails. Nothing done through the access can change the file.
  BOOL OpenForReading(const char* path, BOOL bSilent);
  BOOL OpenRecordset(const char* sql);
  // The same with the query's "?" bound to the values in order.
  BOOL OpenRecordset(const char* sql, const std::vector<COleVariant>& values);
  void Close();
  void CloseRecordset();
  // A database is attached and open.
  BOOL IsDatabaseOpen() const;
  // The database is open and the current record set exists and is open.
  BOOL IsRecordsetOpen() const;
  BOOL IsEOF() const;
  BOOL MoveFirst(BOOL bSilent);
  BOOL MoveNext(BOOL bSilent);
  // Starts a new record when the record set can be updated.
  BOOL AddNewRecord();
  BOOL AddNew() { return AddNewRecord(); }  // the data server's name
  // Starts editing the current record (Update stores it).
  BOOL Edit();
  // Stores the new record and makes the last record current.
  BOOL UpdateNewRecord();
  // Stores the new or edited record and makes the first record current.
  BOOL Update();
  // Deletes every record of the record set; a database error is reported
  // ("Database access error ").
  BOOL DeleteAllRecords();
  // The same without a message.
  BOOL DeleteAll();
  // Deletes the current record and steps to the next.
  BOOL DeleteCurrentRecord();
  BOOL TableExists(const char* name) const;

  // From the record after the current one to the end, then from the first:
  // the first record whose column equals the text ignoring case becomes
  // current and the text takes its stored spelling.
  BOOL FindRecord(const char* column, CSafeString& text, BOOL bSilent);

  // Column operations on a table of the schema (a table or column name
  // that the schema does not hold, or that is no plain name, is refused).
  // exists: whether the table has the column.
  BOOL FieldExists(const char* table, const char* column, BOOL& exists, BOOL bSilent);
  BOOL DeleteField(const char* table, const char* column, BOOL bSilent);
  // Adds the column of the kind (VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE,
  // VT_BOOL) and gives every record the value, bound (never in the SQL
  // text, so no locale's number format reaches it).
  BOOL AddFieldWithValue(const char* table, const char* column, VARTYPE kind, const COleVariant& value,
                         BOOL bSilent);
  // The text with every apostrophe doubled, for a literal in single quotes.
  static BOOL EscapeSqlQuotes(CSafeString& out, const char* text);

  // Number of records of the current record set, counted once by a walk
  // that leaves the record set at its end; 0 without one or on errors.
  int GetRecordCount();
  // Positions on record index (from 0); FALSE without a message for an
  // index beyond the count. Jumps straight to the record: the count walk
  // keeps every record's bookmark.
  BOOL MoveTo(int index, BOOL bSilent);
  // TRUE when the record set is then on its last record.
  BOOL MoveLast(BOOL bSilent);
  BOOL CanUpdate() const;
  // Reads the current record again (what others changed shows); outside
  // an edit only.
  BOOL RereadCurrentRecord();
  const char* GetPath() const { return m_strPath; }

  BOOL GetFieldLong(long& out, const char* name, long def, long minimum, long maximum);
  BOOL GetFieldDouble(double& out, const char* name, double def, double minimum, double maximum);
  BOOL GetFieldBool(BOOL& out, const char* name, BOOL def);
  BOOL GetFieldString(CSafeString& out, const char* name, const char* def);
  // An automation date (days since 30 December 1899).
  BOOL GetFieldDate(double& out, const char* name, double def);

  BOOL SetFieldLong(long value, const char* name, BOOL bEdit = FALSE);
  BOOL SetFieldDouble(double value, const char* name, BOOL bEdit = FALSE);
  BOOL SetFieldBool(BOOL value, const char* name, BOOL bEdit = FALSE);
  BOOL SetFieldDate(double value, const char* name, BOOL bEdit = FALSE);
  // An empty or null text is stored as a single blank.
  BOOL SetFieldString(const char* text, const char* name, BOOL bEdit = FALSE);
  // The column's value as the engine gives it; reports "Database access
  // error " unless silent.
  BOOL GetFieldValue(COleVariant& out, const char* name, BOOL bSilent);
  // With bEdit the current record is edited, set and updated at once;
  // without it only the value is stored (between AddNew and Update). A text
  // value without text stores a null.
  BOOL SetFieldValue(const COleVariant& value, const char* name, BOOL bEdit, BOOL bSilent);
  // The data server's names of the two.
  BOOL GetFieldVariant(COleVariant& out, const char* name, BOOL bSilent) { return GetFieldValue(out, name, bSilent); }
  BOOL SetFieldVariant(const COleVariant& value, const char* name, BOOL bEdit, BOOL bSilent) {
    return SetFieldValue(value, name, bEdit, bSilent);
  }
  // The text as a byte string, as the field setters take it; a null text is
  // a text value without text (SetFieldValue stores a null).
  static COleVariant MakeTextVariant(const char* text);
  BOOL SetFieldLongInNewRecord(long value, const char* name) { return SetFieldLong(value, name, FALSE); }
  // Binary columns keep the bytes with one zero byte behind them; reading
  // gives back exactly the bytes written. FALSE for no bytes.
  BOOL SetFieldBinary(const BYTE* bytes, long length, const char* name, BOOL bEdit = FALSE);
  BOOL GetFieldBinary(std::vector<BYTE>& out, const char* name);
  // The data server's names of the two: the bytes read come in a new buffer
  // of length + 1 bytes, the spare one zero.
  BOOL SetFieldBlob(const BYTE* bytes, long length, const char* name, BOOL bEdit = FALSE) {
    return SetFieldBinary(bytes, length, name, bEdit);
  }
  BOOL GetFieldBlob(std::unique_ptr<BYTE[]>& buffer, long& length, const char* name);

  CDaoDatabase* Database() const { return m_pDatabase; }
  CDaoRecordset* Recordset() const { return m_pRecordset.get(); }
  const CSafeString& Path() const { return m_strPath; }

  // When set, failed reads report "Unable to read from column ..." and
  // failed writes "Unable to write to column ..." with the column name.
  BOOL m_bReportMissingFields = FALSE;

 private:
  BOOL OpenFile(const char* path, bool exclusive, bool readOnly, BOOL bSilent);
  // Stores the edit buffer; the record set is left where the engine puts it.
  BOOL StoreRecord();
  // Stores the edited or new record, then makes the first or the last current.
  BOOL StoreRecordAndMove(bool toLast);
  BOOL DeleteEveryRecord(BOOL report);
  BOOL ReadField(const char* name, COleVariant& value);
  // FALSE, and the column reported when missing columns are reported.
  BOOL ReportUnreadColumn(const char* name) const;
  BOOL WriteField(const char* name, const COleVariant& value, BOOL bEdit);

  BOOL IsPlainName(const char* name) const;
  void ReportAccessError(BOOL bSilent);

  CDaoDatabase* m_pDatabase = nullptr;
  BOOL m_bOwnsDatabase = FALSE;
  BOOL m_bReadOnly = FALSE;
  DatabaseAccessMessages m_messages;
  std::unique_ptr<CDaoRecordset> m_pRecordset;
  CSafeString m_strPath;
  int m_recordCount = -1;               // -1 until counted
  std::vector<COleVariant> m_bookmarks;  // one per record, made by the count walk
};
