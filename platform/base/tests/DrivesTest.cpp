/*
 * Checks the drive calls against the host: C: is the one drive, its space is that of the file
 * system under the program folder, and network folders come from a mount table. The space test
 * compares two live readings, so it allows a tolerance. The mount test points the reader at a
 * table of its own, then at a missing one, and resets that shared setting at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Drives.h"
#include "platform/base/LastError.h"
#include "platform/base/ProgramFolder.h"

TEST(Drives, DriveCIsTheOneFixedDrive) {
  // Bit 0 stands for A:, so C: is bit 2 and the mask is 4.
  EXPECT_EQ(GetLogicalDrives(), 1u << 2);
  EXPECT_EQ(GetDriveType("C:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType(nullptr), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType("D:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST(Drives, FreeSpaceIsThatOfTheFileSystemHoldingThePath) {
  auto space = std::filesystem::space(yrel::platform::ProgramFolder());
  ULARGE_INTEGER available{}, total{}, free{};
  ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", &available, &total, &free));
  EXPECT_EQ(total.QuadPart, space.capacity);
  // Free space can change between the two readings, hence the margin of 64 MiB.
  EXPECT_NEAR(static_cast<double>(available.QuadPart), static_cast<double>(space.available), 64.0 * (1 << 20));
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  ASSERT_TRUE(GetDiskFreeSpace("C:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters));
  const ULONGLONG clusterBytes = ULONGLONG{sectorsPerCluster} * bytesPerSector;
  // The cluster count has 32 bits; at its highest value it may be capped, so the product is not
  // compared.
  if (freeClusters != 0xFFFFFFFFu) {
    EXPECT_NEAR(static_cast<double>(clusterBytes * freeClusters), static_cast<double>(available.QuadPart),
                64.0 * (1 << 20));
  }
  EXPECT_FALSE(GetDiskFreeSpaceEx("C:\\no such folder", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Drives, TheNetworkFoldersAreTheMountPointsOfNetworkFileSystemsInTableOrder) {
  const std::filesystem::path table = std::filesystem::temp_directory_path() / "yrel-drives-mounts";
  {
    std::ofstream out(table);
    // The cifs, nfs4 and fuse.sshfs lines count as network mounts. "\\040" is the table's octal
    // escape for a space, and the line with too few fields is skipped.
    out << "/dev/sda1 / ext4 rw,relatime 0 0\n"
           "proc /proc proc rw 0 0\n"
           "//nas/images /mnt/images cifs rw,vers=3.0 0 0\n"
           "server:/export /home/shared nfs4 rw 0 0\n"
           "tmpfs /run tmpfs rw 0 0\n"
           "user@host:/data /media/My\\040Data fuse.sshfs rw 0 0\n"
           "broken line\n";
  }
  yrel::platform::SetMountTableFile(table.c_str());
  const std::vector<std::string> expected = {"/mnt/images", "/home/shared", "/media/My Data"};
  EXPECT_EQ(yrel::platform::NetworkFolders(), expected);
  yrel::platform::SetMountTableFile((table.string() + "-missing").c_str());
  EXPECT_TRUE(yrel::platform::NetworkFolders().empty()) << "no table, no network";
  yrel::platform::SetMountTableFile(nullptr);
  std::filesystem::remove(table);
}
