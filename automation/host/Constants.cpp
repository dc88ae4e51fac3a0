/*
 * Looks up each word by its resource id, with a literal passed beside it, and asks the data server
 * for the detector count.
 */
#include "automation/host/Constants.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/data/ScanHardwareInfo.h"

CString CConstants::GetStandDrav() const { return KqvLoadString(IDS_STAND_DRAV, "Drav"); }
CString CConstants::GetStandUlvi() const { return KqvLoadString(IDS_STAND_ULVI, "Ulvi"); }
CString CConstants::GetSubStandBaseport() const { return KqvLoadString(IDS_SUBSTAND_BASEPORT, "Baseport"); }
CString CConstants::GetSubStandSideport() const { return KqvLoadString(IDS_SUBSTAND_SIDEPORT, "Sideport"); }
CString CConstants::GetNothingString() const { return KqvLoadString(IDS_NOTHING_SELECTED, "None"); }

// A null server and a failed query both give 0, so callers cannot tell them apart.
LONG CConstants::GetMaxActiveChannelsPerTrack(CKqvDarvo* darvo) const {
  LONG count = 0;
  return darvo && kqv::GetNumberDetectorsPerTrack(*darvo, &count) ? count : 0;
}
