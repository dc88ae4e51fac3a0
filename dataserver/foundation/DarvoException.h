#pragma once
// The data server's exceptions. Each carries a message code and the text
// built from it when it was thrown (on the thrower's thread, so the code's
// "append the system's text" flag sees the thrower's last error). They are
// thrown as pointers to heap objects; the catcher shows the message unless
// asked to stay quiet and then calls Delete:
//   try { ... } catch (CDarvoException* e) { if (!quiet) e->ShowMessage(); e->Delete(); return 0; }
//   catch (...) { return ReportOutOfMemory(); }
#include <cstdarg>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/Exception.h"

class CDarvoException : public CException {
 public:
  // Silent: abandons an operation whose failure was already reported.
  CDarvoException();
  explicit CDarvoException(DWORD code, ...);
  ~CDarvoException() override;

  DWORD GetCode() const { return m_code; }
  const CSafeString& GetText() const { return m_text; }
  // Shows the text as the code says (1, -1 or the pressed button).
  int ShowMessage();

 protected:
  // Sets the code to code | category and builds the text from `code`.
  void Build(DWORD code, DWORD category, va_list args);

 private:
  DWORD m_code;
  CSafeString m_text;
};

class CInternalError : public CDarvoException {
 public:
  explicit CInternalError(DWORD code, ...);
};

class CSystemResourcesError : public CDarvoException {
 public:
  explicit CSystemResourcesError(DWORD code, ...);
};

// "System is low on memory." under the current application's low-memory
// code (the data server's 0x03000D1D).
class CLowOnMemoryError : public CSystemResourcesError {
 public:
  CLowOnMemoryError();
};

class CUserInputError : public CDarvoException {
 public:
  explicit CUserInputError(DWORD code, ...);
};

class CNotSupportedError : public CDarvoException {
 public:
  explicit CNotSupportedError(DWORD code, ...);
};
