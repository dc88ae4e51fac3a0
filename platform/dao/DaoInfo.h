#pragma once
// The information records of the DAO classes' Get...Info calls. Plain data;
// texts are UTF-8.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/dao/OleVariant.h"

struct CDaoFieldInfo {
  std::string m_strName;
  short m_nType = 0;  // dbText, dbLong ...
  long m_lSize = 0;  // bytes; the maximum characters of a text field
  long m_lAttributes = 0;  // dbAutoIncrField, dbFixedField, dbVariableField, dbUpdatableField
  short m_nOrdinalPosition = 0;
  BOOL m_bRequired = FALSE;
  BOOL m_bAllowZeroLength = TRUE;
  long m_lCollatingOrder = 0;
  std::string m_strForeignName;
  std::string m_strSourceField;
  std::string m_strSourceTable;
  std::string m_strValidationRule;
  std::string m_strValidationText;
  std::string m_strDefaultValue;
};

struct CDaoIndexFieldInfo {
  std::string m_strName;
  BOOL m_bDescending = FALSE;
};

struct CDaoIndexInfo {
  std::string m_strName;
  std::vector<CDaoIndexFieldInfo> m_fields;
  BOOL m_bPrimary = FALSE;
  BOOL m_bUnique = FALSE;
  BOOL m_bClustered = FALSE;
  BOOL m_bIgnoreNulls = FALSE;
  BOOL m_bRequired = FALSE;
  BOOL m_bForeign = FALSE;
  long m_lDistinctCount = 0;
  // The framework's pointer-and-count form of m_fields, kept for callers
  // that fill it that way; CreateIndex reads m_fields when it is not empty.
  CDaoIndexFieldInfo* m_pFieldInfos = nullptr;
  short m_nFields = 0;
};

struct CDaoTableDefInfo {
  std::string m_strName;
  BOOL m_bUpdatable = TRUE;
  long m_lAttributes = 0;
  std::string m_strSrcTableName;
  std::string m_strConnect;
  std::string m_strValidationRule;
  std::string m_strValidationText;
  long m_lRecordCount = 0;
};

struct CDaoQueryDefInfo {
  std::string m_strName;
  short m_nType = 0;  // dbQSelect, dbQUpdate ...
  BOOL m_bUpdatable = FALSE;
  BOOL m_bReturnsRecords = FALSE;
  std::string m_strSQL;
  std::string m_strConnect;
  long m_nODBCTimeout = 0;
};

struct CDaoRelationFieldInfo {
  std::string m_strName;  // field of the primary (referenced) table
  std::string m_strForeignName;  // field of the foreign (referencing) table
};

struct CDaoRelationInfo {
  std::string m_strName;
  std::string m_strTable;  // the primary table
  std::string m_strForeignTable;  // the table whose rows refer to it
  long m_lAttributes = 0;  // dbRelationUpdateCascade, dbRelationDeleteCascade ...
  std::vector<CDaoRelationFieldInfo> m_fields;
  CDaoRelationFieldInfo* m_pFieldInfos = nullptr;
  short m_nFields = 0;
};

struct CDaoParameterInfo {
  std::string m_strName;
  short m_nType = 0;
  COleVariant m_varValue;
};
