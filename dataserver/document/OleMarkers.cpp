/*
 * Makes marker items for the base collection and selects their rows by recording id, with the same
 * query for every database version.
 */
#include "dataserver/document/OleMarkers.h"

#include "dataserver/document/OleMarker.h"
#include "dataserver/document/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleMarkers, COleCollectionCommandTarget, IOleMarkers)

COleAndDatabaseCommandTarget* COleMarkers::CreateItem() { return new COleMarker(this); }

BOOL COleMarkers::FormatSelect(CSafeString& sql, long /*version*/, long parentId) {
  return sql.Format("SELECT * FROM [Markers] WHERE [IDRecording] = %ld;", parentId) ? TRUE : FALSE;
}
