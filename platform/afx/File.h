#pragma once
// A binary file on a file handle. Failures throw CFileException (Open
// returns FALSE and fills the given exception instead); a short Read at the
// end of the file is not a failure.
//
// Ownership: the file closes its handle on destruction (errors ignored there;
// Close reports them). Threads: one thread at a time.
#include <string>

#include "platform/afx/Exception.h"
#include "platform/base/KernelObject.h"

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
  static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;

  CFile() = default;
  CFile(LPCSTR fileName, UINT openFlags);  // throws
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual void Flush();
  virtual void Close();
  // Closes without reporting errors.
  virtual void Abort();

  const std::string& GetFilePath() const { return m_strFileName; }
  std::string GetFileName() const;

  HANDLE m_hFile = hFileNull;

 protected:
  [[noreturn]] void ThrowLastError() const;
  std::string m_strFileName;
};
