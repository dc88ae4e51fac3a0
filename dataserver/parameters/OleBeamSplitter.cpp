/*
 * Carries a beam splitter's two filter identifiers and its name between the object, a database row
 * and a scan-controller record. The base class drives the transfer, calling FillRecord and
 * SetRecord to send, GetRecord and TakeRecord to receive. Track and beam-splitter indices come
 * from the owner chain, so adding and deleting work only while the object is attached.
 */
#include "dataserver/parameters/OleBeamSplitter.h"

#include <climits>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordLayout.h"

COleBeamSplitter::COleBeamSplitter(COleCollectionCommandTarget* owner) : COleAndDatabaseCommandTarget(owner) {}

void COleBeamSplitter::FillRecord(BYTE* record) const {
  PutText(record, m_filterSet);
  PutText(record + 50, m_potentialFilter);
}

BOOL COleBeamSplitter::TakeRecord(const BYTE* record) {
  // One byte more than the 50-byte field, which leaves room for a terminator when the text fills
  // the field.
  char text[51];
  m_filterSet.Assign(TextAt(record, 0, text));
  m_potentialFilter.Assign(TextAt(record, 50, text));
  return TRUE;
}

HRESULT COleBeamSplitter::SetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT record) {
  return rastrion->BeamSplitterSet(a[HardwareAddress::kTrack], a[HardwareAddress::kBeamSplitter], record);
}

HRESULT COleBeamSplitter::GetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT* record) {
  return rastrion->BeamSplitterGet(a[HardwareAddress::kTrack], a[HardwareAddress::kBeamSplitter], record);
}

BOOL COleBeamSplitter::AddToHardware() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  // Starting at -1 makes a call that succeeds without supplying an index count as a failure.
  LONG index = -1;
  return rastrion != nullptr && SUCCEEDED(rastrion->BeamSplitterAdd(address[HardwareAddress::kTrack], &index)) &&
         index >= 0;
}

// The controller's record goes first, because the base Detach cuts the owner link through which
// the interface and both indices are found.
void COleBeamSplitter::Detach() {
  HardwareAddress a;
  if (IOldRastrion* rastrion = GetHardwareInterface(a)) {
    short ok = 0;
    rastrion->BeamSplitterDelete(a[HardwareAddress::kTrack], a[HardwareAddress::kBeamSplitter], &ok);
  }
  COleAndDatabaseCommandTarget::Detach();
}

COleAndDatabaseCommandTarget* COleBeamSplitter::Assign(const COleAndDatabaseCommandTarget* source) {
  CopySettings(source);
  return this;
}

// Copies the name and the available filter set but not the potential filter, which only
// CopySettings adds. A null source or one of another class gives FALSE; the object itself as
// source gives TRUE with nothing to do.
BOOL COleBeamSplitter::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleBeamSplitter*>(source);
  return from != nullptr && (from == this || (m_name.Assign(from->m_name) && m_filterSet.Assign(from->m_filterSet)));
}

BOOL COleBeamSplitter::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleBeamSplitter*>(source);
  return from != nullptr && (from == this || (CopyParameters(source) && m_potentialFilter.Assign(from->m_potentialFilter)));
}

BOOL COleBeamSplitter::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long, long parentId) {
  ok = FALSE;
  if (access == nullptr) return FALSE;
  Lock();
  // The single & has no short circuit, so the remaining columns are still read after one fails.
  ok = access->GetFieldLong(m_id, "IDBeamSplitter", 0, LONG_MIN, LONG_MAX) &
       access->GetFieldString(m_filterSet, "IDAvailableFilterSet", "") &
       access->GetFieldString(m_potentialFilter, "IDPotentialFilter", "") & access->GetFieldString(m_name, "Name", "");
  m_trackId = parentId;
  Unlock();
  return TRUE;
}

BOOL COleBeamSplitter::WriteRecord(CDaoDatabaseAccess* access, long, long parentId) {
  if (access == nullptr || !access->AddNew()) return FALSE;
  Lock();
  // IDBeamSplitter is read from the new row into m_id, not written to it.
  BOOL ok = access->SetFieldLong(parentId, "IDTrack") & access->SetFieldString(m_filterSet, "IDAvailableFilterSet") &
            access->SetFieldString(m_potentialFilter, "IDPotentialFilter") & access->SetFieldString(m_name, "Name") &
            access->GetFieldLong(m_id, "IDBeamSplitter", 0, LONG_MIN, LONG_MAX);
  m_trackId = parentId;
  Unlock();
  // Update stands first so that the row is stored even when a column failed; the result is then
  // still FALSE.
  return access->Update() && ok;
}
