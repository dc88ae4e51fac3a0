#pragma once
// Drives and free space. Drive C (the program folder, PathLayer.h) is the one
// drive and a fixed disk; every other letter has no root. Free space is that
// of the file system holding the path, with 512-byte sectors and clusters of
// the file system's fragment size.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// A bit per drive letter (bit 0 = A:).
DWORD GetLogicalDrives();
// "C:\" and the closing NUL: the length without that NUL, or the size needed
// (with it) when the buffer is too small.
DWORD GetLogicalDriveStringsA(DWORD bufferLength, LPSTR buffer);
#define GetLogicalDriveStrings GetLogicalDriveStringsA
// The type of the drive a root path ("C:\", or any folder path) is on; null
// means the current directory's.
UINT GetDriveTypeA(LPCSTR rootPathName);
#define GetDriveType GetDriveTypeA
// Counts that do not fit 32 bits are given as 0xFFFFFFFF.
BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters);
#define GetDiskFreeSpace GetDiskFreeSpaceA
BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes, PULARGE_INTEGER totalNumberOfFreeBytes);
#define GetDiskFreeSpaceEx GetDiskFreeSpaceExA

namespace yrel::platform {

// The folders network file systems (NFS, SMB, SSHFS, WebDAV and the like)
// are mounted on, in the order of the system's mount table. A share is
// mounted by the system, not mapped to a drive letter by a program: these
// folders are where a user reaches the network.
std::vector<std::string> NetworkFolders();
// Reads the mount table from that file instead (tests); null: the system's.
void SetMountTableFile(const char* path);

}  // namespace yrel::platform
