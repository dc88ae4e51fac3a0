/*
 * Makes and tests folders by absolute path. CreateFolderTree and CanEnterFolder both send the path
 * through AbsoluteFolderOf and judge the outcome by IsFolder. CreateDirectoryTree wraps the first
 * and turns its failure into a message and a 0. Running out of memory travels as std::bad_alloc,
 * which CreateDirectoryTree catches and the two bool functions let through.
 */
#include "dataserver/foundation/FolderTree.h"

#include <string>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PathName.h"
#include "platform/base/Directory.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/FileApi.h"

namespace {


bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it must be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The absolute folder path of drive and directory of `path`, without a
// trailing backslash; empty when there is none.
std::string AbsoluteFolderOf(const char* path) {
  CPathName name;
  if (!name.SetPath(path) || !name.Split()) throw std::bad_alloc();
  name.m_name.Empty();
  name.m_ext.Empty();
  if (!name.MakePath()) throw std::bad_alloc();
  std::string folder(name.m_path);
  if (folder.empty()) return folder;
  DWORD size = GetFullPathNameA(folder.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::string();
  std::vector<char> full(size + 1);
  if (!GetFullPathNameA(folder.c_str(), size + 1, full.data(), nullptr)) return std::string();
  folder = full.data();
  // "C:\A\" loses its last backslash but "C:\" keeps it, since "C:" alone would mean the current
  // folder of that drive.
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && folder[folder.size() - 2] != ':')
    folder.pop_back();
  return folder;
}

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

}  // namespace

bool CreateFolderTree(const char* path) {
  if (!path || !*path) return false;
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  std::string folder = AbsoluteFolderOf(path);
  bool made = false;
  if (!folder.empty()) {
    // For "C:\A\B" the backslash after the colon is skipped, the next one makes "C:\A", and the
    // call below the loop makes the whole path. Results are ignored because an existing folder
    // fails too; IsFolder decides.
    for (size_t i = 1; i < folder.size(); ++i)
      if (IsSeparator(folder[i]) && folder[i - 1] != ':') CreateDirectoryA(folder.substr(0, i).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);  // may exist already
    made = IsFolder(folder);
  }
  SetErrorMode(previous);
  return made;
}

bool CanEnterFolder(const char* path) {
  if (!path || !*path) return false;
  std::string folder(path);
  // Without a separator at the end AbsoluteFolderOf would take the last name for a file and only
  // its parent would be tested.
  if (!IsSeparator(folder.back()) && folder.back() != ':') folder += '\\';
  folder = AbsoluteFolderOf(folder.c_str());
  return !folder.empty() && IsFolder(folder);
}

int CreateDirectoryTree(const char* path, BOOL bSilent) {
  try {
    if (!CreateFolderTree(path)) throw new CSystemResourcesError(0x0C99, path ? path : "");
    return 1;
  } catch (CDarvoException* e) {
    if (!bSilent) e->ShowMessage();
    e->Delete();
  } catch (...) {
    if (!bSilent) ReportOutOfMemory();
  }
  return 0;
}

int SetCurrentDirectoryPath(const char* path) {
  if (!path || !*path) return 0;
  CPathName folder;
  if (!folder.SetPath(path)) return 0;
  return folder.MakeCurrentDirectory() ? 1 : 0;
}
