/*
 * Puts a file handle behind the framework's file interface and turns system errors into
 * CFileException with the stored path. The state is that path and m_hFile, where hFileNull means
 * closed. Open sets the handle, and Close and Abort reset it, so calling either again does
 * nothing. Reading, writing and positioning go straight to the handle and need an open file.
 */
#include "platform/afx/File.h"

#include "platform/base/FileApi.h"
#include "platform/base/LastError.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(LPCSTR fileName, UINT openFlags) {
  // Made before the call so that Open can fill it and the same object can be thrown; on success it
  // is deleted again.
  auto* error = new CFileException;
  if (!Open(fileName, openFlags, error)) throw error;
  error->Delete();
}

CFile::~CFile() {
  // Abort rather than Close, because Close can throw and a destructor must not.
  if (m_hFile != hFileNull) Abort();
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  if (m_hFile != hFileNull) Abort();
  m_strFileName = fileName ? fileName : "";
  DWORD access = 0;
  // The low two bits choose the access. The value 3 matches no mode and fails before the system is
  // asked.
  switch (openFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
      if (error) *error = CFileException(CFileException::genericException, ERROR_INVALID_PARAMETER, fileName);
      return FALSE;
  }
  DWORD share = 0;
  // The flags name what others are denied while the system wants what they are allowed, so denying
  // writes becomes sharing reads.
  switch (openFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;  // compatible and exclusive share nothing
  }
  DWORD disposition = OPEN_EXISTING;
  // modeCreate empties an existing file unless modeNoTruncate is also given. Without modeCreate
  // the file must already exist.
  if (openFlags & modeCreate) disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  HANDLE file = CreateFileA(m_strFileName.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    LONG code = static_cast<LONG>(GetLastError());
    if (error) *error = CFileException(CFileException::OsErrorToException(code), code, fileName);
    return FALSE;
  }
  m_hFile = file;
  return TRUE;
}

void CFile::ThrowLastError() const {
  CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName.c_str());
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, count, &read, nullptr)) ThrowLastError();
  return read;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) ThrowLastError();
  // A short write means the medium is full.
  if (written != count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName.c_str());
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(m_hFile, distance, &position, from)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER distance;
  distance.QuadPart = 0;
  LARGE_INTEGER position;
  // Moving by zero from the current place reports the position without changing it.
  if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG length) {
  ULONGLONG position = GetPosition();
  // SetEndOfFile cuts or extends at the file pointer, so the pointer has to move there first. From
  // position 100, a new length of 200 returns to 100, while a length of 40 leaves the pointer at
  // 40, the new end.
  Seek(static_cast<LONGLONG>(length), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
  if (position < length) Seek(static_cast<LONGLONG>(position), begin);
}

void CFile::Flush() {
  if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  HANDLE file = m_hFile;
  // Forgotten before the handle is closed, so that if the error below is thrown the destructor
  // does not close it a second time.
  m_hFile = hFileNull;
  if (!CloseHandle(file)) ThrowLastError();
}

void CFile::Abort() {
  if (m_hFile == hFileNull) return;
  CloseHandle(m_hFile);
  m_hFile = hFileNull;
}

std::string CFile::GetFileName() const {
  size_t slash = m_strFileName.find_last_of("/\\");
  return slash == std::string::npos ? m_strFileName : m_strFileName.substr(slash + 1);
}
