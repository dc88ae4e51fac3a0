// Image file paths of a recording, kept relative to its database where the
// image lies below the database's folder.
#include <cstring>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"

namespace {

// Stored image paths go through a round trip here: saving swaps the database's folder for the
// marker, and expanding puts the folder back, so that a database can move together with its
// images. Both directions get the folder from the same helper, whose trailing separator they rely
// on. A second, separate job finds an unused image name beside the database or in its images
// folder, by trying candidates until one is free. The member functions hold the lock just while
// they touch the recording's fields, not while they work on strings.
constexpr const char* kDatabasePathPrefix = "%DatabasePath%\\";

// Drive and folder of a file path, with the folder's trailing separator.
BOOL FolderOf(const char* file, CSafeString& folder) {
  CSafeString path, drive, dir, name, ext;
  if (!path.Assign(file) || !path.SplitPath(&drive, &dir, &name, &ext)) return FALSE;
  return folder.Assign(drive) && folder.Append(dir);
}

}  // namespace

// Null or empty databaseFile means the recording's own database. The name is copied under the
// lock, so the expansion can run without it.
BOOL COleRecording::ResolveDatabasePath(CSafeString& out, const char* stored, const char* databaseFile) {
  if (stored == nullptr || *stored == 0) return FALSE;
  Lock();
  CSafeString database;
  BOOL ok = database.Assign(databaseFile && *databaseFile ? databaseFile : static_cast<const char*>(m_databasePath));
  Unlock();
  if (!ok) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  return ExpandDatabasePath(out, stored, database);
}

// Without a database name the marker stays in the result as it is. With "C:\data\scan.mdb",
// "%DatabasePath%\img\a.kqv" becomes "C:\data\img\a.kqv".
BOOL COleRecording::ExpandDatabasePath(CSafeString& out, const char* stored, const char* databaseFile) {
  if (stored == nullptr || *stored == 0) return FALSE;
  CSafeString database;
  BOOL ok = database.Assign(databaseFile ? databaseFile : "");
  size_t prefix = std::strlen(kDatabasePathPrefix);
  if (ok && !database.IsEmpty() && std::strncmp(stored, kDatabasePathPrefix, prefix) == 0) {
    ok = FolderOf(database, out) && out.Append(stored + prefix);
  } else if (ok) {
    ok = out.Assign(stored);
  }
  if (!ok) ReportMessage(kMsgLowOnMemory);
  return ok;
}

// The folder ends in its separator, so "C:\data2\a.kqv" does not count as lying below "C:\data\".
// A path outside the folder, or one that differs from it in case, is stored whole.
BOOL COleRecording::SetSampleDataPath(const char* databaseFile, const char* imagePath) {
  CSafeString folder, value;
  BOOL ok = TRUE;
  const char* image = imagePath ? imagePath : "";
  if (databaseFile && *databaseFile && FolderOf(databaseFile, folder) && !folder.IsEmpty() &&
      std::strncmp(image, folder, folder.GetLength()) == 0)
    ok = value.Assign(kDatabasePathPrefix) && value.Append(image + folder.GetLength());
  else
    ok = value.Assign(image);
  if (!ok) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The new value is complete before the lock is taken, so running out of memory leaves the old
  // path in place.
  Lock();
  m_sampleData = value;
  Unlock();
  return TRUE;
}

void COleRecording::LeaveDatabase() {
  Lock();
  m_databasePath.Empty();
  m_sampleData.Empty();
  m_recordingId = 0;
  Unlock();
}

namespace {

constexpr long kMaxNumberedNames = 2046;
// Compared with the folder's length without the drive. A folder of 245 characters still grows by
// "\IMAGES\" to 253, close to the 260 characters of TryImageName's buffer.
constexpr int kFolderRoomForImages = 246;

// 1: path made, folders there and the name claimed; 0: not free; -1: the folders cannot be made.
int TryImageName(CSafeString& out, const CSafeString& drive, const CSafeString& dir, const char* name,
                 bool createFolders) {
  char path[260];
  // A path that cannot be built counts as taken, so the caller moves on to its next name.
  if (!MakePathName(path, drive, dir, name, ".kqv")) return 0;
  if (createFolders) {
    CSafeString folder;
    if (!folder.Assign(drive) || !folder.Append(dir)) return -1;
    if (!folder.IsEmpty() && !CreateDirectoryPath(folder, FALSE)) return -1;
  }
  if (!IsFileNameFree(path)) return 0;
  return out.Assign(path) ? 1 : -1;
}

}  // namespace

// For "Embryo" the order is "Embryo", "Embryo1" to "Embryo2046", then "Embr1" to "Embr2046". An
// empty name starts at "1".
BOOL MakeUniqueImageFileName(CSafeString& out, const char* name, const char* databaseFile, BOOL useImagesFolder) {
  CSafeString base, file, drive, dir, title, ext;
  if (!base.Assign(name ? name : "") || (!base.IsEmpty() && !base.MakeValidFileName()) ||
      !file.Assign(databaseFile ? databaseFile : "") || (!file.IsEmpty() && !file.SplitPath(&drive, &dir, &title, &ext))) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  if (useImagesFolder && dir.GetLength() < kFolderRoomForImages) {
    char last = dir.IsEmpty() ? 0 : static_cast<const char*>(dir)[dir.GetLength() - 1];
    if ((last != '\\' && last != '/' && !dir.Append("\\")) || !dir.Append("IMAGES\\")) {
      ReportMessage(kMsgLowOnMemory);
      return FALSE;
    }
  }
  if (!base.IsEmpty()) {
    int r = TryImageName(out, drive, dir, base, true);
    // A negative result ends the search, because the other names would need the same folder.
    if (r != 0) return r > 0;
  }
  CSafeString numbered;
  for (long n = 1; n <= kMaxNumberedNames; ++n) {
    if (!numbered.Format("%s%0ld", static_cast<const char*>(base), n)) {
      ReportMessage(kMsgLowOnMemory);
      return FALSE;
    }
    int r = TryImageName(out, drive, dir, numbered, true);
    if (r != 0) return r > 0;
  }
  // A base of four characters or fewer would only repeat the names already tried.
  if (base.GetLength() > 4) {
    CSafeString shorter;
    if (!shorter.Assign(base, 4)) return FALSE;
    for (long n = 1; n <= kMaxNumberedNames; ++n) {
      if (!numbered.Format("%s%0ld", static_cast<const char*>(shorter), n)) return FALSE;
      if (TryImageName(out, drive, dir, numbered, false) > 0) return TRUE;
    }
  }
  return FALSE;
}
