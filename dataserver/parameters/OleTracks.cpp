/*
 * Supplies the track-specific parts of the collection: new tracks owned by it and the query for
 * their rows.
 */
#include "dataserver/parameters/OleTracks.h"

#include "dataserver/parameters/OleTrack.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleTracks, COleCollectionCommandTarget, IOleTracks)

COleAndDatabaseCommandTarget* COleTracks::CreateItem() { return new COleTrack(this); }

// The version is ignored; parentId 7 selects rows whose IDRecording is 7.
BOOL COleTracks::FormatSelect(CSafeString& sql, long, long parentId) {
  return sql.Format("SELECT * FROM [Tracks] WHERE [IDRecording] = %ld;", parentId) ? TRUE : FALSE;
}
