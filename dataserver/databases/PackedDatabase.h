#pragma once
// Database files written from the packed copies a module carries as
// resources of the type "RawDatabaseFile": a 4-byte little-endian expanded
// size, then one LZW code stream of the file. The file is expanded in memory
// and written beside its target, which it replaces only when whole, so a
// failure leaves what was there before. Reports its failures; any thread.
#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

inline constexpr char kPackedDatabaseType[] = "RawDatabaseFile";
inline constexpr DWORD kMsgDatabaseResourceError = 0x12000CD1u;  // "Internal program error loading database resource."

// The packed database `name` of `module` written to `path` (its folders are
// made); TRUE on success.
BOOL WriteDatabaseFromResource(HMODULE module, const char* name, const char* path);
// The same from a packed block in memory.
BOOL WriteDatabaseFromBlock(const uint8_t* block, size_t length, const char* path);
// Makes sure a database file exists: when it cannot be opened for reading it
// is written from the packed database `resource` of this module. A file that
// exists keeps its contents and loses its read-only attribute.
BOOL ProvideDatabaseFile(const char* path, const char* resource);
