/*
 * Finds the library's file through the current module state and reads texts from its version
 * block. ReadOwnVersionValue gets the size, loads the block and queries one value. The caller's
 * string is written only on success.
 */
#include "automation/core/ModuleVersion.h"

#include <string>
#include <vector>

#include "automation/core/KqvModuleState.h"
#include "platform/base/Module.h"
#include "platform/base/VersionInfo.h"

BOOL GetModulePath(CString& path) {
  char text[261] = {};
  const DWORD length = GetModuleFileNameA(KqvInstance(), text, sizeof text);
  // A path that fills the whole buffer was cut short, so it counts as a failure: 260 characters
  // pass, 261 do not.
  if (length == 0 || length >= sizeof text) return FALSE;
  path = CString(text, static_cast<int>(length));
  return TRUE;
}

BOOL ReadOwnVersionValue(LPCSTR block, LPCSTR name, CString& value) {
  CString path;
  if (!GetModulePath(path)) return FALSE;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return FALSE;
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoA(path, handle, size, data.data())) return FALSE;
  const std::string query = std::string("\\StringFileInfo\\") + block + "\\" + name;
  LPVOID text = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), query.c_str(), &text, &length) || !text) return FALSE;
  // text points into data, so it must be copied before the vector ends.
  value = CString(static_cast<const char*>(text));
  return TRUE;
}

BOOL GetOwnFileVersion(CString& version) { return ReadOwnVersionValue("040904b0", "FileVersion", version); }

BOOL GetOwnLegalNotice(CString& notice) { return ReadOwnVersionValue("040904b0", "LegalCopyright", notice); }
