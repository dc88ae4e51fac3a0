/*
 * Carries a single error record inside the exception and produces its message: the engine's
 * description when there is one, otherwise a fixed text chosen by m_nAfxDaoError.
 */
#include "platform/dao/DaoException.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDaoException, CException)

CDaoException::CDaoException() : m_pErrorInfo(&info_), m_scode(S_OK), m_nAfxDaoError(NO_AFX_DAO_ERROR) {}

CDaoException::~CDaoException() = default;

short CDaoException::GetErrorCount() const { return info_.m_lErrorCode != 0 ? 1 : 0; }

void CDaoException::GetErrorInfo(int) { m_pErrorInfo = &info_; }

std::string CDaoException::Message() const {
  if (!info_.m_strDescription.empty()) return info_.m_strDescription;
  if (m_nAfxDaoError == AFX_DAO_ERROR_ENGINE_INITIALIZATION) return "The database engine could not be started.";
  if (m_nAfxDaoError != NO_AFX_DAO_ERROR) return "The database object is not open.";
  return std::string();
}

BOOL CDaoException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const {
  if (helpContext) *helpContext = static_cast<UINT>(info_.m_lHelpContext);
  if (!error || maxError == 0) return FALSE;
  std::string text = Message();
  // One place is kept for the terminator: with maxError 5, "Invalid argument." is copied as "Inva"
  // plus the null. The limit counts bytes, so it can split a multibyte UTF-8 character.
  size_t n = text.size() < maxError - 1 ? text.size() : maxError - 1;
  std::memcpy(error, text.data(), n);
  error[n] = '\0';
  return text.empty() ? FALSE : TRUE;
}

void AfxThrowDaoException(int afxDaoError, SCODE scode) {
  CDaoException* e = new CDaoException;
  e->m_nAfxDaoError = afxDaoError;
  e->m_scode = scode;
  throw e;
}
