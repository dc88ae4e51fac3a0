/*
 * Supplies the item type and the row query that the base collection's loading and saving loops
 * call for.
 */
#include "dataserver/parameters/OleBeamSplitters.h"

#include "dataserver/parameters/OleBeamSplitter.h"

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleBeamSplitters, COleCollectionCommandTarget, IOleBeamSplitters)

COleAndDatabaseCommandTarget* COleBeamSplitters::CreateItem() { return new COleBeamSplitter(this); }

// The version plays no part; parentId 7 selects the rows whose IDTrack is 7.
BOOL COleBeamSplitters::FormatSelect(CSafeString& sql, long, long parentId) {
  return sql.Format("SELECT * FROM [BeamSplitters] WHERE [IDTrack] = %ld;", parentId) ? TRUE : FALSE;
}
