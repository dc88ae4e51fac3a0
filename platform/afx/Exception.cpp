/*
 * Turns failures into heap-allocated exceptions and exceptions into text. GetErrorMessage and
 * ReportError both take their words from the virtual Message, so one override changes both. The
 * file and archive classes pick a sentence by m_cause, which means their text tables must keep the
 * order of the enums in the header.
 */
#include "platform/afx/Exception.h"

#include <cstring>

#include "platform/base/WinError.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

BOOL CException::GetErrorMessage(LPSTR text, UINT max, UINT* helpContext) const {
  // Set before the buffer is checked, so the caller gets a defined value even when the result is
  // FALSE.
  if (helpContext) *helpContext = 0;
  if (!text || max == 0) return FALSE;
  std::string message = Message();
  // One place is kept for the terminator: a max of 8 copies at most 7 characters. The test for
  // zero above matters because max - 1 would wrap around.
  size_t n = std::min<size_t>(message.size(), max - 1);
  std::memcpy(text, message.data(), n);
  text[n] = 0;
  return TRUE;
}

int CException::ReportError(UINT type, UINT) const { return MessageBoxA(nullptr, Message().c_str(), nullptr, type); }

void AfxThrowMemoryException() { throw new CMemoryException; }

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) { throw new CFileException(cause, osError, fileName); }

void AfxThrowArchiveException(int cause, LPCSTR fileName) { throw new CArchiveException(cause, fileName); }

// Several system codes fold into one cause, for example ERROR_CRC and ERROR_READ_FAULT into
// hardIO. ThrowOsError therefore stores the system code beside the cause. Codes not listed become
// genericException.
int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SEEK: return badSeek;
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName) {
  throw new CFileException(OsErrorToException(osError), osError, fileName);
}

std::string CFileException::Message() const {
  // Indexed by the cause: fileNotFound is 2, so a.txt gives "Could not find a.txt." A new cause
  // needs its text at the same index.
  static const char* const texts[] = {
      "No error occurred.",
      "An unspecified error occurred while accessing",
      "Could not find",
      "The path is invalid:",
      "Too many files are open to open",
      "Access was denied to",
      "An invalid file handle was associated with",
      "Could not remove the current working directory:",
      "There are no more directory entries to create",
      "An error occurred while setting the file pointer of",
      "A hardware I/O error occurred while accessing",
      "A sharing violation occurred while accessing",
      "A locking violation occurred while locking",
      "The disk is full while accessing",
      "An attempt was made to access beyond the end of",
  };
  // m_cause is a public int and may hold any value, so one outside the table falls back to the
  // generic text.
  std::string text = m_cause >= 0 && m_cause <= endOfFile ? texts[m_cause] : texts[genericException];
  // The text for none is already a full sentence; the others are completed by the file name and a
  // full stop.
  if (m_cause != none) text += " " + (m_strFileName.empty() ? std::string("an unnamed file") : m_strFileName) + ".";
  return text;
}

std::string CArchiveException::Message() const {
  // Follows this class's own enum. endOfFile is 3 here but 14 in CFileException, so causes of the
  // two classes cannot be exchanged.
  static const char* const texts[] = {
      "No error occurred.",
      "An unexpected error occurred while reading",
      "Tried to write to an archive opened for loading:",
      "Unexpected end of file while reading",
      "Tried to read from an archive opened for storing:",
      "Invalid object reference in",
      "Unexpected object class while reading",
      "Unexpected class version while reading",
  };
  std::string text = m_cause >= 0 && m_cause <= badSchema ? texts[m_cause] : texts[genericException];
  if (m_cause != none) text += " " + (m_strFileName.empty() ? std::string("an unnamed file") : m_strFileName) + ".";
  return text;
}
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowUserException() { throw new CUserException; }
