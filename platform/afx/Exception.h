#pragma once
// The framework's exceptions. They are thrown as pointers and the catcher
// calls Delete, as the framework's code is written:
//   try { ... } catch (CException* e) { e->ReportError(); e->Delete(); }
#include <string>

#include "platform/afx/Object.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  void Delete() { delete this; }
  virtual BOOL GetErrorMessage(LPSTR text, UINT max, UINT* helpContext = nullptr) const;
  // Shows the message through the UI service; returns the box's answer.
  virtual int ReportError(UINT type = 0x10, UINT messageId = 0) const;

 protected:
  virtual std::string Message() const { return "An unknown error occurred."; }
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 protected:
  std::string Message() const override { return "Out of memory."; }
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
 protected:
  std::string Message() const override { return "An unsupported operation was attempted."; }
};

// Thrown after the user has been told what went wrong (validation): callers
// end the operation without a second message.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
