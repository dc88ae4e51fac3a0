/*
 * Unpacks a compressed database from a module resource into a file when that file cannot be
 * opened. ProvideDatabaseFile tests the path, WriteDatabaseFromResource locates the packed block,
 * and WriteDatabaseFromBlock expands it and puts it in place. Expansion is finished before the
 * disk is touched, so a damaged block leaves an existing file alone.
 */
#include "dataserver/databases/PackedDatabase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/LzwCodec.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"

namespace {

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB; 2.5 GiB
    // takes three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  // CloseHandle stands first so that it runs after a failed write too.
  return CloseHandle(file) && ok;
}

}  // namespace

BOOL WriteDatabaseFromBlock(const uint8_t* block, size_t length, const char* path) {
  if (!path || !*path) return FALSE;
  std::vector<uint8_t> expanded;
  if (!block || !LzwExpand(block, length, expanded)) {
    ReportMessage(kMsgDatabaseResourceError);
    return FALSE;
  }
  if (!CreateDirectoryPath(path, FALSE)) return FALSE;
  const std::string target = path;
  // The data goes to a neighbouring file first and is then moved over the target, so a write that
  // breaks off does not leave a partial database under the real name.
  const std::string beside = target + ".new";
  if (!WriteWhole(beside, expanded) || !MoveFileExA(beside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // Removes what a failed write or move left behind.
    DeleteFileA(beside.c_str());
    ReportMessage(kMsgDatabaseResourceError);
    return FALSE;
  }
  return TRUE;
}

BOOL WriteDatabaseFromResource(HMODULE module, const char* name, const char* path) {
  HRSRC resource = name ? FindResourceA(module, name, kPackedDatabaseType) : nullptr;
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const DWORD size = resource ? SizeofResource(module, resource) : 0;
  // Also covers a null name and a resource that was not found, as both leave loaded null.
  if (!loaded || size < 4) {
    ReportMessage(kMsgDatabaseResourceError);
    return FALSE;
  }
  const auto* block = static_cast<const uint8_t*>(LockResource(loaded));
  if (!block) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  return WriteDatabaseFromBlock(block, size, path);
}

BOOL ProvideDatabaseFile(const char* path, const char* resource) {
  if (path == nullptr || !*path) return FALSE;
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return WriteDatabaseFromResource(YREL_THIS_MODULE(), resource, path);
  // The handle served only to test that the file opens.
  CloseHandle(file);
  // A copy taken from a read-only medium keeps the attribute: the database must be written.
  const DWORD attributes = GetFileAttributesA(path);
  // Clears just the read-only bit and keeps the other attributes; the result is not checked, so
  // the function still returns TRUE if this fails.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  return TRUE;
}
