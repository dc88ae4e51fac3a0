#include "platform/base/Drives.h"

#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"

using namespace yrel::platform;

namespace {

constexpr DWORD kBytesPerSector = 512;

// A drive letter other than C names no drive here.
bool OtherDrive(LPCSTR path) {
  return path && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && toupper(path[0]) != 'C';
}

bool StatFolder(LPCSTR path, struct statvfs& info) {
  if (OtherDrive(path)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::string posix;
  if (!ToPosixPath(path && *path ? path : ".", posix)) return false;
  if (statvfs(posix.c_str(), &info) != 0) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

DWORD Clamp(ULONGLONG value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(value); }

}  // namespace

DWORD GetLogicalDrives() { return 1u << ('C' - 'A'); }

DWORD GetLogicalDriveStringsA(DWORD bufferLength, LPSTR buffer) {
  static const char kDrives[] = "C:\\\0";  // one root, then the empty string that ends the list
  if (!buffer || bufferLength < sizeof kDrives) return sizeof kDrives;
  memcpy(buffer, kDrives, sizeof kDrives);
  return sizeof kDrives - 1;
}

UINT GetDriveTypeA(LPCSTR rootPathName) {
  if (OtherDrive(rootPathName)) return DRIVE_NO_ROOT_DIR;
  struct statvfs info {};
  return StatFolder(rootPathName, info) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters) {
  struct statvfs info {};
  if (!StatFolder(rootPathName, info)) return FALSE;
  ULONGLONG cluster = info.f_frsize < kBytesPerSector ? kBytesPerSector : info.f_frsize;
  if (sectorsPerCluster) *sectorsPerCluster = static_cast<DWORD>(cluster / kBytesPerSector);
  if (bytesPerSector) *bytesPerSector = kBytesPerSector;
  if (numberOfFreeClusters) *numberOfFreeClusters = Clamp(info.f_bavail * info.f_frsize / cluster);
  if (totalNumberOfClusters) *totalNumberOfClusters = Clamp(info.f_blocks * info.f_frsize / cluster);
  return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes, PULARGE_INTEGER totalNumberOfFreeBytes) {
  struct statvfs info {};
  if (!StatFolder(directoryName, info)) return FALSE;
  if (freeBytesAvailableToCaller) freeBytesAvailableToCaller->QuadPart = info.f_bavail * info.f_frsize;
  if (totalNumberOfBytes) totalNumberOfBytes->QuadPart = info.f_blocks * info.f_frsize;
  if (totalNumberOfFreeBytes) totalNumberOfFreeBytes->QuadPart = info.f_bfree * info.f_frsize;
  return TRUE;
}
