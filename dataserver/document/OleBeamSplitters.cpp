/*
 * Feeds the base collection with beam splitter items and a query by track id, the same for every
 * version.
 */
#include "dataserver/document/OleBeamSplitters.h"

#include "dataserver/document/OleBeamSplitter.h"

COleAndDatabaseCommandTarget* COleBeamSplitters::CreateItem() { return new COleBeamSplitter(this); }

BOOL COleBeamSplitters::FormatSelect(CSafeString& sql, long, long parentId) {
  return sql.Format("SELECT * FROM [BeamSplitters] WHERE [IDTrack] = %ld;", parentId) ? TRUE : FALSE;
}
