// Image file paths of a recording, kept relative to its database where the
// image lies below the database's folder.
#include <cstring>

#include "dataserver/core/MessageCodes.h"
#include "dataserver/core/MessageReporter.h"
#include "dataserver/document/OleRecording.h"

namespace {

// The closing backslash belongs to the prefix, because FolderOf returns the folder with its own.
// Joining the two parts therefore needs no separator.
constexpr const char* kDatabasePathPrefix = "%DatabasePath%\\";

// Drive and folder of a file path, with the folder's trailing separator.
BOOL FolderOf(const char* file, CSafeString& folder) {
  CSafeString path, drive, dir, name, ext;
  if (!path.Assign(file) || !path.SplitPath(&drive, &dir, &name, &ext)) return FALSE;
  return folder.Assign(drive) && folder.Append(dir);
}

}  // namespace

// Turns a stored path into a usable one. With database "D:\Data\x.mdb", the stored
// "%DatabasePath%\img\a.lsm" becomes "D:\Data\img\a.lsm". An empty stored path returns FALSE
// without a message and leaves out untouched.
BOOL COleRecording::ResolveDatabasePath(CSafeString& out, const char* stored, const char* databaseFile) {
  if (stored == nullptr || *stored == 0) return FALSE;
  Lock();
  CSafeString database;
  // The caller's database file goes before the recording's own; the lock covers just this copy of
  // the shared member.
  BOOL ok = database.Assign(databaseFile && *databaseFile ? databaseFile : static_cast<const char*>(m_databasePath));
  Unlock();
  size_t prefix = std::strlen(kDatabasePathPrefix);
  if (ok && !database.IsEmpty() && std::strncmp(stored, kDatabasePathPrefix, prefix) == 0) {
    ok = FolderOf(database, out) && out.Append(stored + prefix);
  } else if (ok) {
    // Paths without the prefix pass unchanged, and so do prefixed ones when no database is known.
    ok = out.Assign(stored);
  }
  if (!ok) ReportMessage(kMsgLowOnMemory);
  return ok;
}

BOOL COleRecording::SetSampleDataPath(const char* databaseFile, const char* imagePath) {
  CSafeString folder, value;
  BOOL ok = TRUE;
  const char* image = imagePath ? imagePath : "";
  // The folder must match byte for byte, case included; otherwise the full path is stored.
  if (databaseFile && *databaseFile && FolderOf(databaseFile, folder) && !folder.IsEmpty() &&
      std::strncmp(image, folder, folder.GetLength()) == 0)
    ok = value.Assign(kDatabasePathPrefix) && value.Append(image + folder.GetLength());
  else
    ok = value.Assign(image);
  if (!ok) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The value is complete before the lock is taken, so a failure above leaves the old path in
  // place.
  Lock();
  m_sampleData = value;
  Unlock();
  return TRUE;
}
