/*
 * Creates the timers of a collection and builds the query for their rows, which exist from
 * database version 1.6.
 */
#include "dataserver/parameters/OleTimers.h"

#include "dataserver/parameters/OleTimer.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleTimers, COleCollectionCommandTarget, IOleTimers)

COleAndDatabaseCommandTarget* COleTimers::CreateItem() { return new COleTimer(this); }

// With parentId 12 the condition reads [IDRecording] = 12.
BOOL COleTimers::FormatSelect(CSafeString& sql, long version, long parentId) {
  if (version < MakeDatabaseVersion(1, 6)) return FALSE;
  return sql.Format("SELECT * FROM [Timers] WHERE [IDRecording] = %ld;", parentId) ? TRUE : FALSE;
}
