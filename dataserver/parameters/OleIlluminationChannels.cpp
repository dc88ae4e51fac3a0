/*
 * Makes illumination channel items for a track's collection and builds the query that selects
 * their rows by track id.
 */
#include "dataserver/parameters/OleIlluminationChannels.h"

#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleIlluminationChannels, COleCollectionCommandTarget, IOleIlluminationChannels)

COleAndDatabaseCommandTarget* COleIlluminationChannels::CreateItem() { return new COleIlluminationChannel(this); }

// Needs no version check; the same query serves all database versions.
BOOL COleIlluminationChannels::FormatSelect(CSafeString& sql, long /*version*/, long parentId) {
  return sql.Format("SELECT * FROM [IlluminationChannels] WHERE [IDTrack] = %ld;", parentId) ? TRUE : FALSE;
}
