/*
 * Carries text archives between memory and disk and adds stricter value exchanges on top of the
 * archive's own. Archive text is UTF-8 in memory and code page 1252 in the file, so both
 * directions convert it. Writing copies the archive's buffer and replaces the file atomically;
 * reading cuts the bytes at the first NUL and sets the archive to reading. The exchange helpers
 * work on a local value and hand it over only after their checks, so a failed one leaves the
 * caller's value as it was.
 */
#include "dataserver/render3d/RenderFileIo.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/render3d/RenderMessages.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Cp1252.h"
#include "platform/base/PathLayer.h"

namespace {

}  // namespace

BOOL WriteArchiveFile(const char* path, const CParameterArchive& archive, BOOL silent) {
  DWORD length = 0;
  // The copy belongs to this function and is released with free once the converted string exists.
  BYTE* text = archive.CopyBuffer(&length);
  if (!text) return FALSE;
  // The copy ends with its NUL, which the file keeps.
  std::string bytes = yrel::platform::Utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(text), length));
  std::free(text);
  std::string posix;
  if (!path || !yrel::platform::ToPosixPath(path, posix) || !yrel::platform::WriteFileAtomically(posix, bytes)) {
    ReportMessage(SilentIf(kMsgRenderFileCannotOpen, silent), path ? path : "");
    return FALSE;
  }
  return TRUE;
}

BOOL ReadArchiveFile(const char* path, CParameterArchive& archive, BOOL silent) {
  std::string posix;
  std::ifstream in;
  // Binary mode hands over the bytes as stored, without line-end translation.
  if (path && yrel::platform::ToPosixPath(path, posix)) in.open(posix, std::ios::binary);
  if (!in) {
    ReportMessage(SilentIf(kMsgRenderFileCannotOpen, silent), path ? path : "");
    return FALSE;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) {
    ReportMessage(SilentIf(kMsgRenderFileCannotOpen, silent), path);
    return FALSE;
  }
  if (!SetArchiveFileBytes(archive, bytes)) {
    if (!silent) ReportOutOfMemory();
    return FALSE;
  }
  return TRUE;
}

BOOL SetArchiveFileBytes(CParameterArchive& archive, std::string_view bytes) {
  // Drops the closing NUL and whatever follows it; bytes without a NUL are used whole.
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  if (bytes.size() > 0x7FFFFFFF) return FALSE;
  const std::string text = yrel::platform::Cp1252ToUtf8(bytes);
  archive.SetTextForm(TRUE);
  archive.StartReading();
  return archive.SetBuffer(text.data(), static_cast<DWORD>(text.size()));
}

// Writing, and any archive not in text form, goes straight to ExchangeULong. Only text reading
// takes the strict path, where the value is fetched as a string so that a missing key shows up as
// empty.
BOOL ExchangeRequiredULong(CParameterArchive& archive, const char* name, ULONG& value) {
  if (archive.IsWriting() || !archive.IsTextForm()) return archive.ExchangeULong(name, value);
  // The archive keeps the value of a missing unsigned key; these files
  // must have it.
  CSafeString text;
  if (!archive.ExchangeString(name, text) || text.GetLength() == 0) return FALSE;
  const char* start = text;
  // strtoull accepts a minus sign and wraps the result: "-18446744073709551615" would come back as
  // 1.
  if (*start == '-') return FALSE;
  char* end = nullptr;
  // strtoull sets errno only on failure, so an old ERANGE would otherwise refuse a good number.
  errno = 0;
  const unsigned long long read = std::strtoull(start, &end, 10);
  // Refuses text without digits and numbers above 32 bits, such as 4294967296.
  if (end == start || errno == ERANGE || read > 0xFFFFFFFFull) return FALSE;
  while (*end == ' ' || *end == '\t') ++end;
  // Trailing blanks are allowed, other text is not: "0xFFFFFF" stops at the x after reading 0 and
  // fails.
  if (*end != '\0') return FALSE;
  value = static_cast<ULONG>(read);
  return TRUE;
}

BOOL ExchangeFiniteDouble(CParameterArchive& archive, const char* name, double& value, int decimals) {
  double exchanged = value;
  if (!archive.ExchangeDouble(name, exchanged, decimals, 1.0, nullptr)) return FALSE;
  // Checked in both directions, so a NaN or infinity in memory makes writing fail as well.
  if (!std::isfinite(exchanged)) return FALSE;
  value = exchanged;
  return TRUE;
}

BOOL ExchangeCount(CParameterArchive& archive, const char* name, LONG& value, LONG low, LONG high) {
  LONG exchanged = value;
  if (!archive.ExchangeLong(name, exchanged)) return FALSE;
  // The limits apply to reading only. For a channel count, -1 and 4097 are refused and 0 is
  // accepted.
  if (!archive.IsWriting() && (exchanged < low || exchanged > high)) return FALSE;
  value = exchanged;
  return TRUE;
}

BOOL ExchangeVersionEntry(CParameterArchive& archive, const char* key) {
  double version = 1.0;
  const BOOL exchanged = archive.ExchangeDouble(key, version, 3, 1.0, nullptr);
  // A failed write counts, but a failed read does not, so a file without this entry still loads.
  return archive.IsWriting() ? exchanged : TRUE;
}

BOOL BeginVersionBlock(CParameterArchive& archive, const char* name) {
  // BeginBlock gets a local variable, so a version read from the file is dropped on return.
  LONG version = 0x10000;
  return archive.BeginBlock(name, version);
}
