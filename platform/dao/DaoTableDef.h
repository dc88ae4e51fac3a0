#pragma once
// CDaoTableDef: the definition of one table. Create + CreateField/CreateIndex
// + Append makes a new table; Open on an existing one and its CreateField,
// DeleteField, CreateIndex and DeleteIndex change it at once. Owned by its
// creator; closed with its database; one thread at a time.
#include <memory>
#include <string>

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoInfo.h"
#include "platform/dao/DaoTypes.h"

class CDaoDatabase;

class CDaoTableDef {
 public:
  explicit CDaoTableDef(CDaoDatabase* database);
  virtual ~CDaoTableDef();
  CDaoTableDef(const CDaoTableDef&) = delete;
  CDaoTableDef& operator=(const CDaoTableDef&) = delete;

  virtual void Create(LPCTSTR name, long attributes = 0, LPCTSTR sourceTable = nullptr, LPCTSTR connect = nullptr);
  // kErrItemNotFound when the database has no table of that name.
  virtual void Open(LPCTSTR name);
  // Stores a table made with Create.
  virtual void Append();
  virtual void Close();
  BOOL IsOpen() const;
  BOOL CanUpdate() const;
  std::string GetName() const;
  long GetAttributes() const { return 0; }
  long GetRecordCount();

  void CreateField(LPCTSTR name, short type, long size, long attributes = 0);
  void CreateField(CDaoFieldInfo& info);
  void DeleteField(LPCTSTR name);
  void DeleteField(int index);
  short GetFieldCount();
  void GetFieldInfo(int index, CDaoFieldInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  void GetFieldInfo(LPCTSTR name, CDaoFieldInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);

  void CreateIndex(CDaoIndexInfo& info);
  void DeleteIndex(LPCTSTR name);
  void DeleteIndex(int index);
  short GetIndexCount();
  void GetIndexInfo(int index, CDaoIndexInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);
  void GetIndexInfo(LPCTSTR name, CDaoIndexInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO);

  CDaoDatabase* m_pDatabase;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
