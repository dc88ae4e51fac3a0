/*
 * Supplies the temporary folder and file names in it. With a number given, a name is only formed;
 * with 0, numbers from a process-wide counter are tried until a file can be created, and that file
 * reserves the name.
 */
#include "platform/base/TempFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/base/PendingDeletions.h"
#include "platform/base/ProgramFolder.h"

using namespace yrel::platform;

namespace {

// Only the low 16 bits count, unpadded: 0x1ABCD gives "ABCD" and 10 gives "A".
std::string NameFor(const std::string& folder, const std::string& prefix, UINT unique) {
  char number[16];
  snprintf(number, sizeof number, "%X", unique & 0xFFFFu);
  return folder + prefix + number + ".tmp";
}

}  // namespace

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  std::string folder = ProgramFolder() + "/TEMP";
  // A folder that already exists is the usual case and no failure.
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    SetLastErrorFromErrno();
    return 0;
  }
  folder += "/";
  // The size returned here includes the NUL while the success value below does not, so a result
  // larger than bufferLength means that nothing was copied.
  if (!buffer || bufferLength < folder.size() + 1) return static_cast<DWORD>(folder.size() + 1);
  memcpy(buffer, folder.c_str(), folder.size() + 1);
  return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (!pathName || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  RunPendingDeletionsOnce();
  // An empty path becomes the current folder, which also makes back() valid below.
  std::string folder(*pathName ? pathName : ".");
  if (folder.back() != '\\' && folder.back() != '/') {
    // The added separator follows the path's own style: "/data/x" gets a slash, while "C:\x" and a
    // bare "." get a backslash.
    const bool posixStyle = folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos;
    folder.append(1, posixStyle ? '/' : '\\');
  }
  std::string posix;
  struct stat info {};
  if (!ToPosixPath(folder.c_str(), posix) || stat(posix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  std::string prefix = prefixString ? std::string(prefixString).substr(0, 3) : std::string();
  auto deliver = [&](const std::string& name, UINT number) -> UINT {
    // MAX_PATH counts the NUL, so a name of exactly that length no longer fits.
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    memcpy(tempFileName, name.c_str(), name.size() + 1);
    return number;
  };
  if (unique != 0) return deliver(NameFor(folder, prefix, unique), unique & 0xFFFFu);

  // Seeding with the process id makes processes tend to start at different numbers; the atomic
  // step gives threads successive ones.
  static std::atomic<UINT> counter{static_cast<UINT>(getpid()) * 7919u};
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    UINT number = counter.fetch_add(1) & 0xFFFFu;
    // 0 is the failure result, so it cannot serve as a number.
    if (number == 0) continue;
    std::string name = NameFor(folder, prefix, number);
    // CREATE_NEW checks and creates in one step, so two callers cannot both get the same name.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      // A temporary file (a shared buffer among them) is its user's alone.
      std::string made;
      if (ToPosixPath(name.c_str(), made)) chmod(made.c_str(), S_IRUSR | S_IWUSR);
      // Earlier attempts may have left ERROR_FILE_EXISTS behind.
      SetLastError(ERROR_SUCCESS);
      return deliver(name, number);
    }
    // Only a taken name leads to the next number; other errors end the search with CreateFileA's
    // error still set.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_SHARING_VIOLATION) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
