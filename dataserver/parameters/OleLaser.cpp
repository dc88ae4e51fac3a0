/*
 * Copies one laser's settings between objects and moves them to and from its database row. Reading
 * needs version 1.4 or later, and writing makes a row only for a laser that is switched on, so a
 * laser that is off leaves no trace in the database.
 */
#include "dataserver/parameters/OleLaser.h"

#include <cfloat>
#include <climits>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

COleLaser::COleLaser(COleCollectionCommandTarget* owner) : COleAndDatabaseCommandTarget(owner) {}

COleAndDatabaseCommandTarget* COleLaser::Assign(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleLaser*>(source);
  if (from == nullptr || from == this) return this;
  m_laserId = from->m_laserId;
  m_power = from->m_power;
  m_acquire = from->m_acquire;
  return this;
}

// Takes over only which laser it is; power and the acquire flag stay.
BOOL COleLaser::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleLaser*>(source);
  return from != nullptr && m_laserId.Assign(from->m_laserId);
}

BOOL COleLaser::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleLaser*>(source);
  if (from == nullptr) return FALSE;
  m_power = from->m_power;
  m_acquire = from->m_acquire;
  return m_laserId.Assign(from->m_laserId);
}

BOOL COleLaser::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long) {
  ok = FALSE;
  if (access == nullptr || version < MakeDatabaseVersion(1, 4)) return FALSE;
  Lock();
  BOOL acquire = FALSE;
  // A missing power falls back to -1.0, not to the 0.0 of a new object. With &, each field is read
  // even after an earlier one failed.
  ok = access->GetFieldString(m_laserId, "IdAvailableLaser", "") &
       access->GetFieldDouble(m_power, "Power", -1.0, -DBL_MAX, DBL_MAX) &
       access->GetFieldBool(acquire, "Acquire", FALSE);
  m_acquire = acquire ? 1 : 0;
  Unlock();
  return TRUE;
}

BOOL COleLaser::WriteRecord(CDaoDatabaseAccess* access, long, long parentId) {
  if (access == nullptr) return FALSE;
  Lock();
  BOOL acquire = m_acquire != 0;
  Unlock();
  // Skipping counts as success, so the caller does not take it for a failed write.
  if (!acquire) return TRUE;  // only the lasers a recording uses are kept
  if (!access->AddNew()) return FALSE;
  Lock();
  BOOL ok = access->SetFieldLong(parentId, "IDRecording") & access->SetFieldString(m_laserId, "IdAvailableLaser") &
            access->SetFieldDouble(m_power, "Power") & access->SetFieldBool(TRUE, "Acquire");
  Unlock();
  return access->Update() && ok;
}
