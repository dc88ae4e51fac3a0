/*
 * Runs a whole folder search up front. FindFirstFileA splits its argument into folder and pattern,
 * keeps the entries that match, sorts them and stores the list in a FindObject behind a handle.
 * FindNextFileA then just moves an index through that list, so later changes in the folder do not
 * show.
 */
#include "platform/base/FindFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/FileApi.h"
#include "platform/base/FileObject.h"
#include "platform/base/FileTime.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/Utf8.h"

using namespace yrel::platform;

namespace {

// A search's snapshot of matching entries; FindNextFile walks it.
class FindObject : public KernelObject {
 public:
  std::vector<WIN32_FIND_DATAA> found;
  size_t next = 0;
};

// Works on code points rather than bytes, so that "?" takes one whole character, and upper-cases
// them so that plain equality ignores case. The loop needs DecodeUtf8 to take at least one byte
// each time.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  while (!text.empty()) {
    char32_t point = 0;
    size_t length = DecodeUtf8(text, &point);
    points.push_back(UpperCaseOf(point));
    text.remove_prefix(length);
  }
  return points;
}

// Linear scan without recursion. For "*AB" against "AAB" the star first takes nothing and "A"
// matches; "B" then fails on the second "A", so p goes back to 1 and n to 1, and "AB" matches the
// rest.
bool Matches(const std::vector<char32_t>& pattern, size_t p, const std::vector<char32_t>& name, size_t n) {
  // Iterative wildcard match with one backtrack point for the latest "*".
  size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // The latest star takes one more character and the pattern resumes right after it.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

// The name must be shorter than MAX_PATH, since it is copied with its NUL into cFileName
// unchecked; FindFirstFileA skips longer ones. Directories keep a size of zero.
WIN32_FIND_DATAA Describe(const std::string& name, const std::string& path, const struct stat& info) {
  WIN32_FIND_DATAA data{};
  if (S_ISDIR(info.st_mode)) {
    data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  } else {
    DWORD attributes = IsReadOnlyMode(info.st_mode) ? FILE_ATTRIBUTE_READONLY : 0;
    if (IsHiddenFile(path)) attributes |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is valid only alone, so it stands in just when no other attribute is
    // set.
    data.dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    // A file of 5368709120 bytes gives 1 here and 1073741824 in the low half.
    data.nFileSizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(info.st_size) >> 32);
    data.nFileSizeLow = static_cast<DWORD>(info.st_size);
  }
  data.ftCreationTime = FileTimeFromUnix(info.st_ctim);
  data.ftLastAccessTime = FileTimeFromUnix(info.st_atim);
  data.ftLastWriteTime = FileTimeFromUnix(info.st_mtim);
  memcpy(data.cFileName, name.c_str(), name.size() + 1);
  return data;
}

}  // namespace

namespace yrel::platform {

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  return Matches(CodePoints(pattern), 0, CodePoints(name), 0);
}

}  // namespace yrel::platform

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findFileData) {
  if (!fileName || !findFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string text = fileName;
  size_t cut = text.find_last_of("\\/");
  std::string pattern = cut == std::string::npos ? text : text.substr(cut + 1);
  // The separator stays on the folder: "C:\*.txt" searches "C:\", while a bare "C:" would mean the
  // drive's current folder.
  std::string folderText = cut == std::string::npos ? "." : text.substr(0, cut + 1);
  if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') {  // "C:*.txt"
    pattern = text.substr(2);
    folderText = text.substr(0, 2);
  }
  std::string folder;
  if (!ToPosixPath(folderText.c_str(), folder)) return INVALID_HANDLE_VALUE;
  // A path ending in a separator names no entry to look for, so it fails instead of listing the
  // folder.
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* directory = opendir(folder.c_str());
  if (!directory) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  const bool driveRoot = folder == ProgramFolder() || folder == "/";
  auto search = std::make_shared<FindObject>();
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    bool dots = name == "." || name == "..";
    if ((dots && driveRoot) || name.size() >= MAX_PATH || !MatchesWildcard(pattern, name)) continue;
    struct stat info {};
    const std::string path = folder + "/" + name;
    if (stat(path.c_str(), &info) != 0) continue;  // a dangling link
    search->found.push_back(Describe(name, path, info));
  }
  closedir(directory);
  if (search->found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Names that differ only in case can share a folder here; strcmp breaks the tie so that their
  // order does not depend on readdir.
  std::sort(search->found.begin(), search->found.end(), [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    int order = CompareNoCaseUtf8(a.cFileName, b.cFileName);
    return order != 0 ? order < 0 : strcmp(a.cFileName, b.cFileName) < 0;
  });
  *findFileData = search->found[search->next++];
  SetLastError(ERROR_SUCCESS);
  return InsertHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findFileData) {
  auto search = LookupHandleAs<FindObject>(findFile);
  if (!search) return FALSE;
  if (!findFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The index stays at the end, so further calls keep failing the same way.
  if (search->next >= search->found.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findFileData = search->found[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  // Checks the object's type first, so that a handle of another kind is not closed through this
  // call.
  if (!LookupHandleAs<FindObject>(findFile)) return FALSE;
  return CloseHandle(findFile);
}
