#pragma once
// A text file read and written line by line. Opened without typeBinary it
// is in text mode: WriteString writes each "\n" as "\r\n" and reading turns
// "\r\n" back into "\n".
//
// Threads: one thread at a time.
#include "platform/afx/File.h"
#include "platform/afx/String.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile() = default;
  CStdioFile(LPCSTR fileName, UINT openFlags);  // throws

  BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  void WriteString(LPCSTR text);
  // The next line without its line end; FALSE at the end of the file.
  BOOL ReadString(CString& line);
  // At most max - 1 characters of the next line, its "\n" kept; null at the end.
  LPSTR ReadString(LPSTR buffer, UINT max);

 private:
  // Up to max bytes of the next line, "\n" included when reached; the file
  // stands after what was taken.
  std::string ReadLine(size_t max);
  bool m_text = true;
};
