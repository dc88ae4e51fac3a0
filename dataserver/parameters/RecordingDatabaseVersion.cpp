/*
 * Reads the first row of the Version table and packs its two numbers into one long, with 0 for
 * every failure.
 */
#include "dataserver/parameters/RecordingDatabaseVersion.h"

#include <climits>

#include "dataserver/foundation/DatabaseAccess.h"

long ReadDatabaseVersion(CDaoDatabaseAccess* access) {
  if (access == nullptr || !access->TableExists("Version")) return 0;
  CDaoDatabaseAccess query(*access);
  if (!query.OpenRecordset("SELECT * FROM [Version];") || !query.MoveFirst(TRUE)) return 0;
  long minor = 0, major = 0;
  if (!query.GetFieldLong(minor, "Version Minor", 0, LONG_MIN, LONG_MAX)) return 0;
  if (!query.GetFieldLong(major, "Version Major", 0, LONG_MIN, LONG_MAX)) return 0;
  // Version 3.3 gives (3 << 16) + 3 = 0x00030003.
  return MakeDatabaseVersion(major, minor);
}
