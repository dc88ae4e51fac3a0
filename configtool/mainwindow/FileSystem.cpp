#include "configtool/mainwindow/FileSystem.h"

#include <cerrno>
#include <cstring>

#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/LastError.h"

namespace yrel::setarn::files {
namespace {

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// The cause in the system's words: the file system's own when it gave the
// error, else the text of the error code.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  const DWORD code = GetLastError();
  const int cause = errno;
  std::string why;
  if (cause != 0 && platform::ErrorFromErrno(cause) == code) {
    why = std::strerror(cause);
  } else if (const char* text = platform::SystemMessageText(code)) {
    why = text;
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.')) why.pop_back();
  } else {
    why = "error " + std::to_string(code);
  }
  throw FileError(what + " " + path + " failed: " + why);
}

}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CreateFolder(const std::string& path) {
  if (!CreateDirectoryA(path.c_str(), nullptr) && !FolderExists(path)) Fail("Creating the folder", path);
}

void CopyOver(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) Fail("Copying " + from + " to", to);
}

void Delete(const std::string& path) {
  if (!FileExists(path)) return;
  ClearReadOnly(path);
  if (!DeleteFileA(path.c_str())) Fail("Deleting", path);
}

void Replace(const std::string& from, const std::string& to) {
  if (FileExists(to)) ClearReadOnly(to);
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) Fail("Renaming " + from + " to", to);
}

void ClearReadOnly(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path.c_str(), attributes - FILE_ATTRIBUTE_READONLY);
}

void MakeReadOnly(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) Fail("Reading the attributes of", path);
  if (!(attributes & FILE_ATTRIBUTE_READONLY) && !SetFileAttributesA(path.c_str(), attributes + FILE_ATTRIBUTE_READONLY))
    Fail("Setting the attributes of", path);
}

void MakeReadOnlyAndHidden(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) Fail("Reading the attributes of", path);
  DWORD wanted = attributes & ~FILE_ATTRIBUTE_NORMAL;
  if (!(wanted & FILE_ATTRIBUTE_READONLY)) wanted += FILE_ATTRIBUTE_READONLY;
  if (!(wanted & FILE_ATTRIBUTE_HIDDEN)) wanted += FILE_ATTRIBUTE_HIDDEN;
  if (wanted != attributes && !SetFileAttributesA(path.c_str(), wanted)) Fail("Setting the attributes of", path);
}

void ClearReadOnlyAndHidden(const std::string& path) {
  DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN))
    SetFileAttributesA(path.c_str(), attributes - FILE_ATTRIBUTE_HIDDEN);
  ClearReadOnly(path);
}

bool IsHidden(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

bool IsReadOnly(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace yrel::setarn::files
