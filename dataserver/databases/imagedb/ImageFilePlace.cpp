/*
 * Decides whether an image file may be deleted along with its database row. Paths are converted to
 * POSIX form first, so that plain string comparison can tell folders and files apart.
 * RemoveImageFileOfDatabase asks the cheap folder question before it walks through the rows, and
 * rows that cannot be opened or reached count as using the file.
 */
#include "dataserver/databases/imagedb/ImageFilePlace.h"

#include <sys/stat.h>

#include <string>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"

namespace {

bool Posix(const char* path, std::string& out) { return path && *path && yrel::platform::ToPosixPath(path, out); }

}  // namespace

ULONGLONG ImageFileSize(const char* path) {
  std::string posix;
  struct stat info {};
  // A folder or an unusable path gives 0 as well, so 0 does not tell an empty file from a missing
  // one.
  if (!Posix(path, posix) || ::stat(posix.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<ULONGLONG>(info.st_size);
}

BOOL IsInsideDatabaseFolder(const char* imagePath, const char* databasePath) {
  std::string image, database;
  if (!Posix(imagePath, image) || !Posix(databasePath, database)) return FALSE;
  std::string folder = yrel::platform::PosixParent(database);
  // Without the closing slash, "/data/db2/x" would pass as lying inside "/data/db".
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return image.size() > folder.size() && image.compare(0, folder.size(), folder) == 0;
}

BOOL IsNamedByARow(CDaoDatabaseAccess* access, const char* imagePath, const char* databasePath) {
  std::string image;
  if (access == nullptr || !Posix(imagePath, image)) return FALSE;
  CDaoDatabaseAccess rows(*access);
  // Unreadable rows keep the file: it may be theirs.
  if (!rows.OpenRecordset("SELECT [SampleData] FROM [Recordings];")) return TRUE;
  for (int i = 0, n = rows.GetRecordCount(); i < n; ++i) {
    CSafeString stored, expanded;
    std::string other;
    if (!rows.MoveTo(i, TRUE)) return TRUE;
    // A row without a stored path names no file and cannot keep one.
    if (!rows.GetFieldString(stored, "SampleData", "") || stored.IsEmpty()) continue;
    if (COleRecording::ExpandDatabasePath(expanded, stored, databasePath) && Posix(expanded, other) && other == image)
      return TRUE;
  }
  return FALSE;
}

BOOL RemoveImageFileOfDatabase(const char* imagePath, const char* databasePath, CDaoDatabaseAccess* access) {
  if (!IsInsideDatabaseFolder(imagePath, databasePath) || IsNamedByARow(access, imagePath, databasePath)) return FALSE;
  return DeleteFileA(imagePath);
}
