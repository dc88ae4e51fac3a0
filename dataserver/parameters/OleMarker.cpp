/*
 * Keeps a marker's name, description and two trigger names, and moves them between objects, the
 * database and the scan controller. The database stores the triggers as text, whereas the
 * controller gets them as numbers from GetTriggerNumber. Controller entries are found by marker
 * index alone, without a track.
 */
#include "dataserver/parameters/OleMarker.h"

#include <cstring>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/TriggerNumber.h"

COleMarker::COleMarker(COleCollectionCommandTarget* owner) : COleAndDatabaseCommandTarget(owner) {}

// Both numbers are copied as 32-bit integers, the incoming trigger at byte 0 and the outgoing one
// at byte 4, which makes 8 bytes. memcpy avoids any demand on the buffer's alignment.
void COleMarker::FillRecord(BYTE* record) const {
  int32_t in = GetTriggerNumber(m_triggerIn), out = GetTriggerNumber(m_triggerOut);
  std::memcpy(record, &in, 4);
  std::memcpy(record + 4, &out, 4);
}

HRESULT COleMarker::SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) {
  return rastrion->MarkerSet(address[HardwareAddress::kMarker], record);
}

BOOL COleMarker::SendToHardware() { return SendRecord(yrel::scan::kMarkerRecordSize); }

BOOL COleMarker::AddToHardware() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  LONG index = -1;
  // The index starts at -1, so a call that succeeds without setting it still counts as refused.
  return rastrion != nullptr && SUCCEEDED(rastrion->MarkerAdd(&index)) && index >= 0;
}

// The controller's marker is deleted first, while its address can still be looked up; the result
// is not checked.
void COleMarker::Detach() {
  HardwareAddress address;
  if (IOldRastrion* rastrion = GetHardwareInterface(address)) {
    short ok = 0;
    rastrion->MarkerDelete(address[HardwareAddress::kMarker], &ok);
  }
  COleAndDatabaseCommandTarget::Detach();
}

COleAndDatabaseCommandTarget* COleMarker::Assign(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleMarker*>(source);
  if (from == nullptr || from == this) return this;
  m_description = from->m_description;
  m_name = from->m_name;
  m_triggerIn = from->m_triggerIn;
  m_triggerOut = from->m_triggerOut;
  return this;
}

// Copies the two triggers only and leaves name and description alone; CopySettings takes all four.
BOOL COleMarker::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleMarker*>(source);
  if (from == nullptr) return FALSE;
  return m_triggerOut.Assign(from->m_triggerOut) && m_triggerIn.Assign(from->m_triggerIn);
}

BOOL COleMarker::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleMarker*>(source);
  if (from == nullptr) return FALSE;
  return m_description.Assign(from->m_description) && m_name.Assign(from->m_name) &&
         m_triggerOut.Assign(from->m_triggerOut) && m_triggerIn.Assign(from->m_triggerIn);
}

BOOL COleMarker::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long) {
  ok = FALSE;
  if (access == nullptr || version < MakeDatabaseVersion(1, 6)) return FALSE;
  Lock();
  // With &, all four texts are read even if one fails; ok then reports the failure while the
  // method still returns TRUE.
  ok = access->GetFieldString(m_description, "Description", "") & access->GetFieldString(m_name, "Name", "") &
       access->GetFieldString(m_triggerIn, "TriggerIn", "") & access->GetFieldString(m_triggerOut, "TriggerOut", "");
  Unlock();
  return TRUE;
}

BOOL COleMarker::WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) {
  // Writing checks the version as well, so no row is added to a database older than 1.6.
  if (access == nullptr || version < MakeDatabaseVersion(1, 6)) return FALSE;
  if (!access->AddNew()) return FALSE;
  Lock();
  BOOL ok = access->SetFieldLong(parentId, "IDRecording") & access->SetFieldString(m_description, "Description") &
            access->SetFieldString(m_name, "Name") & access->SetFieldString(m_triggerIn, "TriggerIn") &
            access->SetFieldString(m_triggerOut, "TriggerOut");
  Unlock();
  // Update is called first, whatever ok says, and a failed field still makes the result FALSE.
  return access->Update() && ok;
}
