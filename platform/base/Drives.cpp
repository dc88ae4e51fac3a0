#include "platform/base/Drives.h"

#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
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

namespace {

std::mutex g_mountTableLock;
std::string g_mountTable;  // empty: the system's

// A mount table field with its octal escapes ("\040" for a space) undone.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::isdigit(static_cast<unsigned char>(field[i + 1])) && std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool IsNetworkType(const std::string& type) {
  static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph",
                                       "glusterfs", "davfs", "fuse.sshfs", "fuse.glusterfs", "fuse.davfs2",
                                       "fuse.rclone", "fuse.smbnetfs"};
  for (const char* known : kTypes)
    if (type == known) return true;
  return false;
}

}  // namespace

namespace yrel::platform {

void SetMountTableFile(const char* path) {
  std::lock_guard<std::mutex> guard(g_mountTableLock);
  g_mountTable = path ? path : "";
}

std::vector<std::string> NetworkFolders() {
  std::string table;
  {
    std::lock_guard<std::mutex> guard(g_mountTableLock);
    table = g_mountTable.empty() ? "/proc/self/mounts" : g_mountTable;
  }
  std::vector<std::string> folders;
  std::ifstream file(table);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string device, folder, type;
    if (!(fields >> device >> folder >> type) || !IsNetworkType(type)) continue;
    folders.push_back(Unescaped(folder));
  }
  return folders;
}

}  // namespace yrel::platform
