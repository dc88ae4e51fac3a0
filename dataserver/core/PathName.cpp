/*
 * Splits a path into drive, directory, name and extension, joins such parts again, and fills the
 * path from a module's file name or the current directory. Split and MakePath go opposite ways
 * between m_path and the four parts, so a change on one side reaches the other only through that
 * call. 0 means failure.
 */
#include "dataserver/core/PathName.h"

#include <string>
#include <vector>

#include "platform/base/CrtPath.h"
#include "platform/base/Directory.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/Module.h"

CPathName::~CPathName() {
  if (m_errorModeChanged) ::SetErrorMode(m_savedErrorMode);
}

void CPathName::SetErrorMode(UINT mode) {
  UINT previous = ::SetErrorMode(mode);
  // Only the first call saves the mode, so the destructor goes back to what was set before this
  // object changed it.
  if (!m_errorModeChanged) {
    m_savedErrorMode = previous;
    m_errorModeChanged = TRUE;
  }
}

int CPathName::SetPath(const char* text) { return m_path.Assign(text ? text : ""); }

int CPathName::Split() {
  char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
  _splitpath(m_path, drive, dir, name, ext);
  return m_drive.Assign(drive) && m_dir.Assign(dir) && m_name.Assign(name) && m_ext.Assign(ext);
}

int CPathName::MakePath() {
  // Room for every part, a separator between each and the NUL.
  int size = m_drive.GetLength() + m_dir.GetLength() + m_name.GetLength() + m_ext.GetLength() + 4;
  // With "C", "dir", "name" and "ext" the size is 1+3+4+3+4 = 15: the 14 characters of
  // "C:dir\name.ext" and the NUL.
  std::vector<char> buffer(static_cast<size_t>(size));
  _makepath(buffer.data(), m_drive, m_dir, m_name, m_ext);
  return m_path.Assign(buffer.data());
}

int CPathName::SetModulePath(HMODULE module) {
  for (DWORD size = 100; size <= 2147483546u - 100; size += 100) {
    std::vector<char> buffer(size);
    DWORD length = GetModuleFileNameA(module, buffer.data(), size);
    if (length == 0) return 0;
    // A cut-off name fills the buffer, so a length of size - 1 or more means another round with
    // 100 bytes more.
    if (length < size - 1) return m_path.Assign(buffer.data(), static_cast<int>(length));
  }
  return 0;
}

int CPathName::SetToCurrentDirectory() {
  UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  std::vector<char> buffer(260);
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  // For a buffer that is too small the call returns the size needed, NUL included, so one resize
  // to it is enough.
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  ::SetErrorMode(previous);
  if (length == 0 || length >= buffer.size()) return 0;
  return m_path.Assign(buffer.data(), static_cast<int>(length));
}
