#include "dataserver/parameters/OleDataChannels.h"

#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleDataChannels, COleCollectionCommandTarget, IOleDataChannels)

COleAndDatabaseCommandTarget* COleDataChannels::CreateItem() { return new COleDataChannel(this); }

BOOL COleDataChannels::FormatSelect(CSafeString& sql, long version, long parentId) {
  // Before 1.4 data channels belonged to the recording, not to a track.
  const char* parent = version < MakeDatabaseVersion(1, 4) ? "IDRecording" : "IDTrack";
  return sql.Format("SELECT * FROM [DataChannels] WHERE [%s] = %ld;", parent, parentId) ? TRUE : FALSE;
}
