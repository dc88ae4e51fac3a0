/*
 * Reads and writes lines on top of CFile. Open settles m_text from the flags, and reading and
 * writing follow it from then on. Both ReadString overloads take their bytes from ReadLine, which
 * reads in chunks and seeks back over what it did not use, so the file has to be seekable.
 */
#include "platform/afx/StdioFile.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(LPCSTR fileName, UINT openFlags) {
  auto* error = new CFileException;
  // The thrown error passes to the catcher; it is deleted here only when the open succeeds.
  if (!Open(fileName, openFlags, error)) throw error;
  error->Delete();
}

BOOL CStdioFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  m_text = !(openFlags & typeBinary);
  return CFile::Open(fileName, openFlags, error);
}

void CStdioFile::WriteString(LPCSTR text) {
  if (!text) return;
  std::string out;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n' && m_text) out += '\r';
    out += *c;
  }
  Write(out.data(), static_cast<UINT>(out.size()));
}

std::string CStdioFile::ReadLine(size_t max) {
  std::string line;
  char chunk[256];
  while (line.size() < max) {
    UINT want = static_cast<UINT>(std::min(sizeof chunk, max - line.size()));
    UINT got = Read(chunk, want);
    if (got == 0) break;
    const void* newline = std::memchr(chunk, '\n', got);
    UINT take = newline ? static_cast<UINT>(static_cast<const char*>(newline) - chunk) + 1 : got;
    line.append(chunk, take);
    // Leave what follows the line for the next read.
    if (take < got) Seek(-static_cast<LONGLONG>(got - take), current);
    if (newline) break;
  }
  if (m_text && line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.erase(line.size() - 2, 1);
  return line;
}

BOOL CStdioFile::ReadString(CString& line) {
  std::string text = ReadLine(static_cast<size_t>(-1) / 2);
  // A blank line still holds its line end, so empty text means nothing was left to read.
  if (text.empty()) {
    line = CString();
    return FALSE;
  }
  if (text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  line = CString(text);
  return TRUE;
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT max) {
  if (!buffer || max == 0) return nullptr;
  // One byte more for a "\r" that text mode drops.
  std::string text = ReadLine(max - 1 + (m_text ? 1 : 0));
  // In text mode with max 4, "abcdef" yields 4 bytes, so the file steps back one and "abc" is
  // returned, while "ab\r\n" has already shrunk to 3 and fits.
  if (text.size() > max - 1) {
    Seek(-static_cast<LONGLONG>(text.size() - (max - 1)), current);
    text.resize(max - 1);
  }
  if (text.empty()) return nullptr;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return buffer;
}
