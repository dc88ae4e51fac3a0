/*
 * Makes laser items and selects their rows by recording id.
 */
#include "dataserver/document/OleLasers.h"

#include "dataserver/document/OleLaser.h"
#include "dataserver/document/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleLasers, COleCollectionCommandTarget, IOleLasers)

COleAndDatabaseCommandTarget* COleLasers::CreateItem() { return new COleLaser(this); }

BOOL COleLasers::FormatSelect(CSafeString& sql, long version, long parentId) {
  // Returns before sql is touched: a 1.3 database gets FALSE, while 1.4 itself passes the test.
  if (version < MakeDatabaseVersion(1, 4)) return FALSE;
  return sql.Format("SELECT * FROM [Lasers] WHERE [IDRecording] = %ld;", parentId) ? TRUE : FALSE;
}
