/*
 * Makes detection channel items for a track's collection and builds the query that selects their
 * rows by track id.
 */
#include "dataserver/parameters/OleDetectionChannels.h"

#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleDetectionChannels, COleCollectionCommandTarget, IOleDetectionChannels)

COleAndDatabaseCommandTarget* COleDetectionChannels::CreateItem() { return new COleDetectionChannel(this); }

BOOL COleDetectionChannels::FormatSelect(CSafeString& sql, long version, long parentId) {
  // Older databases get no query: FALSE comes back and sql stays untouched.
  if (version < MakeDatabaseVersion(1, 6)) return FALSE;
  return sql.Format("SELECT * FROM [DetectionChannels] WHERE [IDTrack] = %ld;", parentId) ? TRUE : FALSE;
}
