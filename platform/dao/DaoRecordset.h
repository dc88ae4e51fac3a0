#pragma once
// CDaoRecordset: the rows of a table, a stored query or an SQL text.
//   table (dbOpenTable): a table's rows, updatable, with Seek on an index;
//   dynaset (dbOpenDynaset, the default): the rows that matched when it
//     opened, read live (changes by others show, rows they delete read as
//     deleted), updatable when they come from one table or stored query;
//   snapshot (dbOpenSnapshot): a copy made when it opened, read-only.
// Field values are COleVariants with the engine's types. The record count
// is, as the engine counts it, the rows visited so far (all after MoveLast).
// Owned by its creator; closed with its database; one thread at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoInfo.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/OleVariant.h"

class CDaoDatabase;
class CDaoTableDef;
namespace yrel::dao {
struct OpenRequest;
}
class CDaoQueryDef;

class CDaoRecordset {
 public:
  explicit CDaoRecordset(CDaoDatabase* database = nullptr);
  virtual ~CDaoRecordset();
  CDaoRecordset(const CDaoRecordset&) = delete;
  CDaoRecordset& operator=(const CDaoRecordset&) = delete;

  // sql: an SQL text in the engine's dialect, or the name of a table or
  // stored query (plain or in brackets). m_strFilter and m_strSort, when
  // set, filter and order a record set opened on a name.
  virtual void Open(int openType = AFX_DAO_USE_DEFAULT_TYPE, LPCTSTR sql = nullptr, int options = 0);
  // The same with the text's "?" bound to the values in order.
  void Open(int openType, LPCTSTR sql, const std::vector<COleVariant>& values, int options = 0);
  virtual void Open(CDaoTableDef* tableDef, int openType = dbOpenTable, int options = 0);
  virtual void Open(CDaoQueryDef* queryDef, int openType = dbOpenDynaset, int options = 0);
  virtual void Close();
  BOOL IsOpen() const;

  BOOL IsBOF() const;
  BOOL IsEOF() const;
  BOOL IsDeleted() const;
  BOOL CanUpdate() const;
  BOOL CanAppend() const;
  BOOL CanBookmark() const;
  BOOL CanScroll() const;
  BOOL CanRestart() const;
  BOOL CanTransact() const;
  short GetType() const;
  std::string GetName() const;
  std::string GetSQL() const;
  short GetEditMode() const;
  long GetRecordCount() const;
  long GetAbsolutePosition() const;
  void SetAbsolutePosition(long position);

  short GetFieldCount() const;
  void GetFieldInfo(int index, CDaoFieldInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO) const;
  void GetFieldInfo(LPCTSTR name, CDaoFieldInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO) const;

  COleVariant GetFieldValue(LPCTSTR name);
  COleVariant GetFieldValue(int index);
  void GetFieldValue(LPCTSTR name, COleVariant& value);
  void GetFieldValue(int index, COleVariant& value);
  void SetFieldValue(LPCTSTR name, const COleVariant& value);
  void SetFieldValue(int index, const COleVariant& value);
  void SetFieldValue(LPCTSTR name, LPCTSTR value);
  void SetFieldValue(int index, LPCTSTR value);
  void SetFieldValueNull(LPCTSTR name);
  void SetFieldValueNull(int index);

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrev();
  void Move(long rows);

  // AddNew gives AutoNumber fields their value at once, readable before Update.
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();

  COleVariant GetBookmark();
  void SetBookmark(COleVariant bookmark);
  COleVariant GetLastModifiedBookmark();

  // criteria: an expression in the engine's SQL ("[Name] = 'x'"); FALSE and
  // the position unchanged when no row matches.
  BOOL FindFirst(LPCTSTR criteria);
  BOOL FindLast(LPCTSTR criteria);
  BOOL FindNext(LPCTSTR criteria);
  BOOL FindPrev(LPCTSTR criteria);
  BOOL Find(long findType, LPCTSTR criteria);

  // Table-type record sets: the index that orders the rows and that Seek uses.
  void SetCurrentIndex(LPCTSTR index);
  std::string GetCurrentIndex() const;
  // comparison "=", "<", "<=", ">" or ">="; FALSE when no row matches.
  BOOL Seek(LPCTSTR comparison, COleVariant* key1, COleVariant* key2 = nullptr, COleVariant* key3 = nullptr);
  BOOL Seek(LPCTSTR comparison, COleVariant* keys, WORD keyCount);

  void Requery();

  std::string m_strFilter;
  std::string m_strSort;
  CDaoDatabase* m_pDatabase;

 private:
  void OpenWith(const yrel::dao::OpenRequest& request);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
