/*
 * Makes marker items for a recording's collection and builds the query that selects their rows by
 * recording id.
 */
#include "dataserver/parameters/OleMarkers.h"

#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleMarkers, COleCollectionCommandTarget, IOleMarkers)

COleAndDatabaseCommandTarget* COleMarkers::CreateItem() { return new COleMarker(this); }

// Version checks are left to COleMarker::ReadRecord.
BOOL COleMarkers::FormatSelect(CSafeString& sql, long /*version*/, long parentId) {
  return sql.Format("SELECT * FROM [Markers] WHERE [IDRecording] = %ld;", parentId) ? TRUE : FALSE;
}
