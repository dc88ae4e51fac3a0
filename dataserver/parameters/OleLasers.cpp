/*
 * Makes laser items for a recording's collection and builds the query that selects their rows by
 * recording id.
 */
#include "dataserver/parameters/OleLasers.h"

#include "dataserver/parameters/OleLaser.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleLasers, COleCollectionCommandTarget, IOleLasers)

COleAndDatabaseCommandTarget* COleLasers::CreateItem() { return new COleLaser(this); }

BOOL COleLasers::FormatSelect(CSafeString& sql, long version, long parentId) {
  // Older databases get no query, and sql stays untouched.
  if (version < MakeDatabaseVersion(1, 4)) return FALSE;
  return sql.Format("SELECT * FROM [Lasers] WHERE [IDRecording] = %ld;", parentId) ? TRUE : FALSE;
}
