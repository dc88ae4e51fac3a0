#pragma once
// CDaoException: the error the DAO classes throw, as a pointer made with new
// (catch (CDaoException* e) { ...; e->Delete(); }); a framework exception, so
// catch (CException* e) takes it too. It carries one error record: the
// engine's error number, its text and its source.
#include <string>

#include "platform/afx/Exception.h"
#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

#define NO_AFX_DAO_ERROR 0
#define AFX_DAO_ERROR_ENGINE_INITIALIZATION 1
#define AFX_DAO_ERROR_DFX_BIND 2
#define AFX_DAO_ERROR_OBJECT_NOT_OPEN 3

struct CDaoErrorInfo {
  long m_lErrorCode = 0;
  std::string m_strSource;
  std::string m_strDescription;
  std::string m_strHelpFile;
  long m_lHelpContext = 0;
};

class CDaoException : public CException {
  DECLARE_DYNAMIC(CDaoException)
 public:
  CDaoException();
  virtual ~CDaoException();
  CDaoException(const CDaoException&) = delete;
  CDaoException& operator=(const CDaoException&) = delete;

  // One error record is kept; GetErrorInfo(0) leaves it in m_pErrorInfo.
  short GetErrorCount() const;
  void GetErrorInfo(int index);
  // The description, truncated to maxError - 1 characters; FALSE when there is none.
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;

  CDaoErrorInfo* m_pErrorInfo;
  SCODE m_scode;
  int m_nAfxDaoError;

 protected:
  std::string Message() const override;

 private:
  CDaoErrorInfo info_;
};

void AfxThrowDaoException(int afxDaoError = NO_AFX_DAO_ERROR, SCODE scode = S_OK);
