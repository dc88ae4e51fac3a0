/*
 * Converts Windows paths to POSIX paths and back. ToPosixPath works in two steps: TranslatePath
 * maps the root and folds "." and ".." as text, then ResolveCase searches the disk for names that
 * differ only in case. TranslatePath reports a failure by returning false with the last error set.
 * ToDataPath makes the reverse mapping, and NotFoundError chooses the error for a missing path.
 */
#include "platform/base/PathLayer.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/Utf8.h"

namespace yrel::platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Empty names vanish, so "a//b\" gives just "a" and "b".
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    if (end > start) names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A name as Windows keeps it: trailing dots and spaces dropped, forbidden
// characters refused. Returns false for an invalid name.
bool CleanName(std::string& name) {
  // Both are kept for TranslatePath to fold.
  if (name == "." || name == "..") return true;
  if (name.find_first_not_of('.') == std::string::npos) return false;  // "..." and longer
  for (unsigned char c : name) {
    if (c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*')
      return false;
  }
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  // A trimmed name never ends in a dot, so ".. " cannot turn into a parent step; it ends empty and
  // is refused.
  return !name.empty();
}

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  // Going through c_str() cuts the buffer at the terminator and drops the padding.
  return buffer.c_str();
}

std::string Join(const std::string& root, const std::vector<std::string>& names) {
  // A root of "/" is emptied so that joining "a" gives "/a" and not "//a".
  std::string out = root == "/" ? "" : root;
  for (const auto& name : names) out += "/" + name;
  return out.empty() ? "/" : out;
}

bool Exists(const std::string& posix) {
  struct stat info;
  // lstat does not follow links, so a dangling link still counts as an existing name.
  return lstat(posix.c_str(), &info) == 0;
}

}  // namespace

bool IsDevicePath(const char* path, std::string* name) {
  // The tests run left to right and stop at the terminator, so a short string is not read past its
  // end.
  if (!path || !IsSeparator(path[0]) || !IsSeparator(path[1]) || path[2] != '.' || !IsSeparator(path[3]))
    return false;
  if (name) *name = path + 4;
  return true;
}

bool TranslatePath(const char* path, std::string& posix) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  std::string text = path;
  if (text.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (text.size() >= 4 && IsSeparator(text[0]) && IsSeparator(text[1]) && text[2] == '?' &&
      IsSeparator(text[3]))
    text = text.substr(4);
  // Must precede the network test, which would match "\\.\name" too.
  if (IsDevicePath(text.c_str(), nullptr)) return Fail(ERROR_FILE_NOT_FOUND);
  if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) return Fail(ERROR_BAD_NETPATH);

  std::string root;
  std::vector<std::string> names;  // below root, already folded
  std::string rest;
  // C: stands for the program folder, and no current folder is kept for it: "C:a.txt" and
  // "C:\a.txt" are the same file.
  if (text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':') {
    if (text[0] != 'C' && text[0] != 'c') return Fail(ERROR_PATH_NOT_FOUND);
    root = ProgramFolder();
    rest = text.substr(2);
  } else if (IsSeparator(text[0])) {
    root = "/";
    rest = text;
  } else {
    root = "/";
    names = SplitNames(CurrentDirectory());
    rest = text;
  }
  for (std::string name : SplitNames(rest)) {
    if (!CleanName(name)) return Fail(ERROR_INVALID_NAME);
    if (name == ".") continue;
    if (name == "..") {
      // At the root ".." does nothing: "C:\a\..\..\b" gives "b" directly in the program folder.
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(std::move(name));
  }
  posix = Join(root, names);
  return true;
}

std::string ResolveCase(const std::string& posix) {
  if (Exists(posix)) return posix;
  std::vector<std::string> names = SplitNames(posix);
  std::string resolved;
  size_t i = 0;
  if (names.size() >= 2) {
    // Mostly a new name in a folder written as it stands: only the last
    // name is looked for.
    std::string parent;
    for (size_t n = 0; n + 1 < names.size(); ++n) parent += "/" + names[n];
    if (Exists(parent)) {
      resolved = std::move(parent);
      // The existing parent is taken whole: for "/data/Save/New.txt" the search starts at index 2.
      i = names.size() - 1;
    }
  }
  for (; i < names.size(); ++i) {
    std::string exact = resolved + "/" + names[i];
    // An exact match wins over names that differ in case.
    if (Exists(exact)) {
      resolved = exact;
      continue;
    }
    DIR* dir = opendir(resolved.empty() ? "/" : resolved.c_str());
    if (!dir) break;
    std::string best;
    while (dirent* entry = readdir(dir)) {
      std::string_view candidate = entry->d_name;
      if (candidate == "." || candidate == "..") continue;
      // Folder order is arbitrary, so the smallest name in byte order is chosen: for "SAVE",
      // "Save" beats "save".
      if (EqualNoCaseUtf8(candidate, names[i]) && (best.empty() || candidate < best)) best = candidate;
    }
    closedir(dir);
    if (best.empty()) break;
    resolved += "/" + best;
  }
  // From the first name not found on, the rest is added as written, so a path for a new file still
  // comes out whole.
  for (; i < names.size(); ++i) resolved += "/" + names[i];
  return resolved.empty() ? "/" : resolved;
}

bool ToPosixPath(const char* path, std::string& posix) {
  std::string translated;
  if (!TranslatePath(path, translated)) return false;
  posix = ResolveCase(translated);
  return true;
}

std::string PosixParent(const std::string& posix) {
  size_t slash = posix.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : posix.substr(0, slash);
}

std::string ToDataPath(const std::string& posix) {
  const std::string& home = ProgramFolder();
  std::string path;
  if (posix == home) {
    // The folder itself needs the trailing backslash, which the branch below gets from the
    // remaining text.
    path = "C:\\";
  } else if (posix.size() > home.size() && posix.compare(0, home.size(), home) == 0 && posix[home.size()] == '/') {
    path = "C:" + posix.substr(home.size());
  } else {
    // A path outside gets no drive: "/tmp/x" becomes "\tmp\x", which TranslatePath roots at "/"
    // again.
    path = posix;
  }
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

DWORD NotFoundError(const std::string& posix) {
  struct stat info;
  std::string parent = PosixParent(posix);
  // stat follows links, so a parent that is a link to a folder counts as present.
  if (stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return ERROR_FILE_NOT_FOUND;
  return ERROR_PATH_NOT_FOUND;
}

}  // namespace yrel::platform
