#include "platform/afx/Exception.h"

#include <cstring>

#include "platform/win/MessageBox.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

BOOL CException::GetErrorMessage(LPSTR text, UINT max, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!text || max == 0) return FALSE;
  std::string message = Message();
  size_t n = std::min<size_t>(message.size(), max - 1);
  std::memcpy(text, message.data(), n);
  text[n] = 0;
  return TRUE;
}

int CException::ReportError(UINT type, UINT) const { return MessageBoxA(nullptr, Message().c_str(), nullptr, type); }

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowUserException() { throw new CUserException; }
