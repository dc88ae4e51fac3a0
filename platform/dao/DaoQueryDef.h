#pragma once
// CDaoQueryDef: a query in the engine's SQL, stored in the database under a
// name (Create with a name, then Append) or temporary (no name). Parameters
// declared with PARAMETERS get their values with SetParamValue; "?" in the
// text takes no value here (use the record set's or Execute's bound values).
// Owned by its creator; closed with its database; one thread at a time.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoInfo.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/OleVariant.h"

class CDaoDatabase;

class CDaoQueryDef {
 public:
  explicit CDaoQueryDef(CDaoDatabase* database);
  virtual ~CDaoQueryDef();
  CDaoQueryDef(const CDaoQueryDef&) = delete;
  CDaoQueryDef& operator=(const CDaoQueryDef&) = delete;

  virtual void Create(LPCTSTR name = nullptr, LPCTSTR sql = nullptr);
  // kErrItemNotFound when no query has that name.
  virtual void Open(LPCTSTR name = nullptr);
  virtual void Append();
  virtual void Close();
  BOOL IsOpen() const;
  BOOL CanUpdate() const;
  std::string GetName() const;
  std::string GetSQL() const;
  void SetSQL(LPCTSTR sql);
  short GetType() const;
  BOOL GetReturnsRecords() const;

  short GetParameterCount() const;
  void GetParameterInfo(int index, CDaoParameterInfo& info, DWORD infoOptions = AFX_DAO_PRIMARY_INFO) const;
  COleVariant GetParamValue(LPCTSTR name) const;
  COleVariant GetParamValue(int index) const;
  void SetParamValue(LPCTSTR name, const COleVariant& value);
  void SetParamValue(int index, const COleVariant& value);

  void Execute(int options = dbFailOnError);
  long GetRecordsAffected() const { return recordsAffected_; }

  // The text and the parameter values, for the record set opened on it.
  const std::vector<std::pair<std::string, COleVariant>>& ParameterValues() const { return parameters_; }

  CDaoDatabase* m_pDatabase;

 private:
  void ReadParameters();
  bool open_ = false;
  bool stored_ = false;
  std::string name_;
  std::string sql_;
  std::vector<std::pair<std::string, COleVariant>> parameters_;
  long recordsAffected_ = 0;
};
