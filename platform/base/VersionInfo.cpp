#include "platform/base/VersionInfo.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Module.h"
#include "platform/base/PathLayer.h"
#include "platform/base/Resources.h"
#include "platform/base/Utf8.h"

// The block as the resource compiler lays it out, all numbers little-endian DWORDs:
//   "YRV1", total size, VS_FIXEDFILEINFO, translation count, translations,
//   then per text value: key length, key ("StringFileInfo\<lang>\<name>") and NUL,
//   value length, value and NUL, each padded to 4 bytes.

namespace {

constexpr char kMagic[4] = {'Y', 'R', 'V', '1'};

DWORD ReadDword(const unsigned char* at) {
  DWORD value;
  memcpy(&value, at, sizeof value);
  return value;
}

size_t Padded(size_t size) { return (size + 3) & ~size_t{3}; }

// The module of a file name: the executable, or the library loaded (or
// referenced again) for the look; *loaded is then to be let go with FreeLibrary.
HMODULE ModuleOfFile(LPCSTR fileName, bool* loaded) {
  *loaded = false;
  std::string posix;
  if (!fileName || !yrel::platform::ToPosixPath(fileName, posix)) return nullptr;
  char wanted[PATH_MAX], own[PATH_MAX], ownReal[PATH_MAX];
  if (!realpath(posix.c_str(), wanted)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (GetModuleFileNameA(nullptr, own, sizeof own) && realpath(own, ownReal) && strcmp(ownReal, wanted) == 0)
    return GetModuleHandleA(nullptr);
  HMODULE module = LoadLibraryA(wanted);
  if (!module) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  *loaded = true;
  return module;
}

// The module's block, or null (last error set).
const unsigned char* BlockOf(HMODULE module, DWORD* size) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCE(1), RT_VERSION);
  if (!found) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  *size = SizeofResource(module, found);
  return static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
}

std::string Normalised(const char* path) {
  std::string text;
  for (const char* at = path; *at; ++at) text += (*at == '/') ? '\\' : *at;
  while (!text.empty() && text[0] == '\\') text.erase(0, 1);
  return text;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  bool loaded = false;
  HMODULE module = ModuleOfFile(fileName, &loaded);
  DWORD size = 0;
  if (module && !BlockOf(module, &size)) size = 0;
  if (loaded) FreeLibrary(module);
  return size;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD length, LPVOID data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool loaded = false;
  HMODULE module = ModuleOfFile(fileName, &loaded);
  DWORD size = 0;
  const unsigned char* block = module ? BlockOf(module, &size) : nullptr;
  if (block) {
    const DWORD copied = size < length ? size : length;
    memcpy(data, block, copied);
    // The recorded size never claims more than was copied, so queries stay
    // inside the buffer: a cut block keeps only what fits, and a block that
    // claims more than its resource holds is read as far as it goes.
    if (copied >= 8) {
      const DWORD claimed = ReadDword(static_cast<unsigned char*>(data) + 4);
      const DWORD kept = claimed < copied ? claimed : copied;
      memcpy(static_cast<unsigned char*>(data) + 4, &kept, sizeof kept);
    } else if (copied >= 4) {
      memset(data, 0, 4);  // too short to be a block
    }
  }
  if (loaded) FreeLibrary(module);
  return block ? TRUE : FALSE;
}

BOOL VerQueryValueA(LPCVOID blockPointer, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
  if (!blockPointer || !subBlock || !buffer || !length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* block = static_cast<const unsigned char*>(blockPointer);
  if (memcmp(block, kMagic, 4) != 0) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const size_t total = ReadDword(block + 4);
  const size_t fixedAt = 8, fixedSize = sizeof(VS_FIXEDFILEINFO);
  if (total < fixedAt + fixedSize + 4) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  std::string wanted = Normalised(subBlock);
  if (wanted.empty()) {
    *buffer = const_cast<unsigned char*>(block + fixedAt);
    *length = static_cast<UINT>(fixedSize);
    return TRUE;
  }
  const size_t translationsAt = fixedAt + fixedSize + 4;
  const size_t translations = ReadDword(block + fixedAt + fixedSize);
  if (translationsAt + translations * 4 > total) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (yrel::platform::EqualNoCaseUtf8(wanted, "VarFileInfo\\Translation")) {
    if (translations == 0) return FALSE;
    *buffer = const_cast<unsigned char*>(block + translationsAt);
    *length = static_cast<UINT>(translations * 4);
    return TRUE;
  }
  for (size_t at = translationsAt + translations * 4; at + 4 <= total;) {
    const size_t keyLength = ReadDword(block + at);
    const size_t keyAt = at + 4;
    if (keyAt + Padded(keyLength + 1) + 4 > total) break;
    const size_t valueHeader = keyAt + Padded(keyLength + 1);
    const size_t valueLength = ReadDword(block + valueHeader);
    const size_t valueAt = valueHeader + 4;
    if (valueAt + valueLength + 1 > total) break;
    // A text is handed out only with its terminator inside the block.
    if (block[valueAt + valueLength] != 0) break;
    std::string key(reinterpret_cast<const char*>(block + keyAt), keyLength);
    if (yrel::platform::EqualNoCaseUtf8(wanted, key)) {
      *buffer = const_cast<unsigned char*>(block + valueAt);
      *length = static_cast<UINT>(valueLength + 1);
      return TRUE;
    }
    at = valueAt + Padded(valueLength + 1);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return FALSE;
}
