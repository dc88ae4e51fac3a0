#include "dataserver/foundation/PathName.h"

#include <string>
#include <vector>

#include "dataserver/foundation/FolderTree.h"
#include "platform/base/Directory.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/LastError.h"
#include "platform/base/Module.h"
#include "platform/base/WinError.h"

CPathName::~CPathName() {
  if (m_errorModeChanged) ::SetErrorMode(m_savedErrorMode);
}

void CPathName::SetErrorMode(UINT mode) {
  UINT previous = ::SetErrorMode(mode);
  if (!m_errorModeChanged) {
    m_savedErrorMode = previous;
    m_errorModeChanged = TRUE;
  }
}

int CPathName::SetPath(const char* text) { return m_path.Assign(text ? text : ""); }

int CPathName::Split() { return m_path.SplitPath(&m_drive, &m_dir, &m_name, &m_ext); }

int CPathName::MakePath() {
  CSafeString path;
  if (!path.MakePath(m_drive, m_dir, m_name, m_ext)) return 0;
  m_path = path;
  return 1;
}

int CPathName::SetModulePath(HMODULE module) {
  for (DWORD size = 100; size <= 2147483546u - 100; size += 100) {
    std::vector<char> buffer(size);
    DWORD length = GetModuleFileNameA(module, buffer.data(), size);
    if (length == 0) return 0;
    if (length < size - 1) return m_path.Assign(buffer.data(), static_cast<int>(length));
  }
  return 0;
}

int CPathName::SetToCurrentDirectory() {
  UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  std::vector<char> buffer(260);
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  ::SetErrorMode(previous);
  if (length == 0 || length >= buffer.size()) return 0;
  return m_path.Assign(buffer.data(), static_cast<int>(length));
}

BOOL CPathName::MakeCurrentDirectory() {
  UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  BOOL entered = CanEnterFolder(m_path) ? TRUE : FALSE;
  ::SetErrorMode(previous);
  if (!entered) SetLastError(ERROR_PATH_NOT_FOUND);
  return entered;
}
