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

// A file operation failed: m_cause says how, m_lOsError is the system's code.
class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };
  explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : "") {}
  static int OsErrorToException(LONG osError);
  [[noreturn]] static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);

  int m_cause;
  LONG m_lOsError;
  std::string m_strFileName;

 protected:
  std::string Message() const override;
};

// Stored data could not be read back: m_cause says why.
class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, LPCSTR fileName = nullptr)
      : m_cause(cause), m_strFileName(fileName ? fileName : "") {}

  int m_cause;
  std::string m_strFileName;

 protected:
  std::string Message() const override;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR fileName = nullptr);
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
