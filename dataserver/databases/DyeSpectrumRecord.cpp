/*
 * Copies and clears a dye record field by field, so a new field has to be added to both methods.
 */
#include "dataserver/databases/DyeSpectrumRecord.h"

// The chain stops at the first failure: fields before it already hold the new values, later ones
// the old, so a record must not be used after FALSE.
BOOL CDyeSpectrumRecord::CopyFrom(const CDyeSpectrumRecord& other) {
  if (&other == this) return TRUE;
  return folderPath.Assign(other.folderPath) && name.Assign(other.name) && comment.Assign(other.comment) &&
         mbs.Assign(other.mbs) && objective.Assign(other.objective) && intensities.CopyFrom(other.intensities) &&
         wavelengths.CopyFrom(other.wavelengths) && excitationFrom.CopyFrom(other.excitationFrom) &&
         excitationTo.CopyFrom(other.excitationTo);
}

void CDyeSpectrumRecord::Empty() {
  folderPath.Empty();
  name.Empty();
  comment.Empty();
  mbs.Empty();
  objective.Empty();
  intensities.Free();
  wavelengths.Free();
  excitationFrom.Free();
  excitationTo.Free();
}
