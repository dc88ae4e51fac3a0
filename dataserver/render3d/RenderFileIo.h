#pragma once
// The file side of the render property, render series and topography series
// files: a text parameter archive goes to disk in the ANSI code page with its
// closing NUL, written beside the target and renamed over it; a file comes
// back as the archive's reading buffer. Also the exchanges these files need
// stricter than the archive gives them: a colour whose key is missing fails,
// a count outside its range fails, a double read must be a number.
#include <string_view>

#include "dataserver/foundation/ParameterArchive.h"

// Largest per-channel count and entry count a file may give.
constexpr LONG kMaxFileChannels = 4096;
constexpr LONG kMaxFileListSize = 1000;

// Writes what the (writing, text-form) archive holds. FALSE when the archive
// holds nothing or the file cannot be written ("Can not open file." unless
// silent); the previous file is then untouched.
BOOL WriteArchiveFile(const char* path, const CParameterArchive& archive, BOOL silent);
// Sets the archive to reading the text form of the file. FALSE when the file
// cannot be read ("Can not open file." unless silent) or memory runs out.
BOOL ReadArchiveFile(const char* path, CParameterArchive& archive, BOOL silent);

// Sets the archive to reading the text form of a file's bytes (ANSI code
// page; a NUL ends the text). FALSE when memory runs out.
BOOL SetArchiveFileBytes(CParameterArchive& archive, std::string_view bytes);

// Unsigned decimals; reading fails for a missing key or a value that is no
// number.
BOOL ExchangeRequiredULong(CParameterArchive& archive, const char* name, ULONG& value);
// As ExchangeDouble; reading also fails for a value that is not finite.
BOOL ExchangeFiniteDouble(CParameterArchive& archive, const char* name, double& value, int decimals);
// As ExchangeLong; reading fails for a value outside low..high.
BOOL ExchangeCount(CParameterArchive& archive, const char* name, LONG& value, LONG low, LONG high);
// The version entry of a file's first line: written with three decimals,
// neither required nor checked on reading (TRUE).
BOOL ExchangeVersionEntry(CParameterArchive& archive, const char* key);
// A block of version 0x10000; the version read is not checked.
BOOL BeginVersionBlock(CParameterArchive& archive, const char* name);
