/*
 * Carries one illumination channel's settings between the object, its controller record and its
 * database row, and copies them between channels. FillRecord and TakeRecord share one byte layout,
 * and the controller calls find the channel by track index and channel index. Reading a row fills
 * in values that older database versions did not store. The detection channel name travels with
 * the row and with CopySettings but is not part of the controller record.
 */
#include "dataserver/parameters/OleIlluminationChannel.h"

#include <cfloat>
#include <climits>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

COleIlluminationChannel::COleIlluminationChannel(COleCollectionCommandTarget* owner)
    : COleAndDatabaseCommandTarget(owner) {}

// The name takes the first 50 bytes. Four 8-byte doubles follow at 50, 58, 66 and 74, and the
// 4-byte flag at 82 ends the record at 86. TakeRecord reads the same offsets, so a change here
// must be made there too.
void COleIlluminationChannel::FillRecord(BYTE* record) const {
  PutText(record, m_name);
  PutDouble(record, 50, m_wavelength);
  PutDouble(record, 58, m_power);
  PutDouble(record, 66, m_powerFirst);
  PutDouble(record, 74, m_powerLast);
  PutLong(record, 82, m_acquire);
}

// The name in the record is not taken back; the object keeps its own.
BOOL COleIlluminationChannel::TakeRecord(const BYTE* record) {
  m_wavelength = DoubleAt(record, 50);
  m_power = DoubleAt(record, 58);
  m_powerFirst = DoubleAt(record, 66);
  m_powerLast = DoubleAt(record, 74);
  m_acquire = LongAt(record, 82);
  return TRUE;
}

HRESULT COleIlluminationChannel::SetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT record) {
  return rastrion->IlluminationChannelSet(a[HardwareAddress::kTrack], a[HardwareAddress::kIlluminationChannel], record);
}

HRESULT COleIlluminationChannel::GetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT* record) {
  return rastrion->IlluminationChannelGet(a[HardwareAddress::kTrack], a[HardwareAddress::kIlluminationChannel], record);
}

BOOL COleIlluminationChannel::AddToHardware() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  LONG index = -1;
  // Success needs both a good HRESULT and an index the controller really set, as index starts at
  // -1.
  return rastrion != nullptr && SUCCEEDED(rastrion->IlluminationChannelAdd(address[HardwareAddress::kTrack], &index)) &&
         index >= 0;
}

// The controller's entry is deleted before the base class detaches the object, because interface
// and address are looked up at this moment. A failed delete does not stop the detaching.
void COleIlluminationChannel::Detach() {
  HardwareAddress a;
  if (IOldRastrion* rastrion = GetHardwareInterface(a)) {
    short ok = 0;
    rastrion->IlluminationChannelDelete(a[HardwareAddress::kTrack], a[HardwareAddress::kIlluminationChannel], &ok);
  }
  COleAndDatabaseCommandTarget::Detach();
}

// The result of CopySettings is dropped, so a source of another type leaves the channel unchanged
// without notice.
COleAndDatabaseCommandTarget* COleIlluminationChannel::Assign(const COleAndDatabaseCommandTarget* source) {
  CopySettings(source);
  return this;
}

// Copies only what identifies the line, its wavelength and name; powers, the acquire flag and the
// detection channel name stay as they are.
BOOL COleIlluminationChannel::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleIlluminationChannel*>(source);
  if (from == nullptr) return FALSE;
  m_wavelength = from->m_wavelength;
  return m_name.Assign(from->m_name);
}

BOOL COleIlluminationChannel::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleIlluminationChannel*>(source);
  // Copying onto itself succeeds without work; a null source or one of another type fails.
  if (from == nullptr || from == this) return from != nullptr;
  m_power = from->m_power;
  m_powerFirst = from->m_powerFirst;
  m_powerLast = from->m_powerLast;
  m_wavelength = from->m_wavelength;
  m_acquire = from->m_acquire;
  return m_name.Assign(from->m_name) && m_detectionChannelName.Assign(from->m_detectionChannelName);
}

// The return value tells whether a read took place, and ok whether all fields could be read. A
// caller needs both.
BOOL COleIlluminationChannel::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long v, long parentId) {
  ok = FALSE;
  if (access == nullptr) return FALSE;
  Lock();
  // The single & is deliberate in effect: unlike &&, it lets the later fields be read after one
  // has failed.
  ok = access->GetFieldLong(m_id, "IDIlluminationChannel", -1, LONG_MIN, LONG_MAX) &
       access->GetFieldLong(m_trackId, "IDTrack", -1, LONG_MIN, LONG_MAX) &
       access->GetFieldDouble(m_power, "Power", 0, -DBL_MAX, DBL_MAX) &
       access->GetFieldDouble(m_wavelength, "Wavelength", 0, -DBL_MAX, DBL_MAX) &
       access->GetFieldString(m_name, "Name", "");
  // Before 2.6 a row has one power, which then serves both ends of the stack: 5 gives 5 and 5.
  // This relies on m_power having been read above.
  if (v < MakeDatabaseVersion(2, 6)) {
    m_powerFirst = m_powerLast = m_power;
  } else {
    ok &= access->GetFieldDouble(m_powerFirst, "PowerFirstImage", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_powerLast, "PowerLastImage", 0, -DBL_MAX, DBL_MAX);
  }
  if (v < MakeDatabaseVersion(1, 4)) {
    m_acquire = 1;
  } else {
    BOOL acquire = TRUE;
    ok &= access->GetFieldBool(acquire, "Acquire", TRUE);
    m_acquire = acquire ? 1 : 0;
  }
  if (v < MakeDatabaseVersion(1, 7))
    m_detectionChannelName.Empty();
  else
    ok &= access->GetFieldString(m_detectionChannelName, "DetectionChannelName", "");
  // The caller's parent id wins over the IDTrack value read from the row.
  m_trackId = parentId;
  Unlock();
  return TRUE;
}

BOOL COleIlluminationChannel::WriteRecord(CDaoDatabaseAccess* access, long, long parentId) {
  if (access == nullptr || !access->AddNew()) return FALSE;
  if (!access->SetFieldLong(parentId, "IDTrack")) return FALSE;
  Lock();
  // The new row's own id is read back before Update, so that m_id matches the row being written.
  BOOL ok = access->SetFieldString(m_name, "Name") &
            access->SetFieldString(m_detectionChannelName, "DetectionChannelName") &
            access->SetFieldDouble(m_power, "Power") & access->SetFieldDouble(m_powerFirst, "PowerFirstImage") &
            access->SetFieldDouble(m_powerLast, "PowerLastImage") & access->SetFieldDouble(m_wavelength, "Wavelength") &
            access->SetFieldBool(m_acquire != 0, "Acquire") &
            access->GetFieldLong(m_id, "IDIlluminationChannel", -1, LONG_MIN, LONG_MAX);
  m_trackId = parentId;
  Unlock();
  // Update runs even when a field failed; ok then turns the result to FALSE.
  return access->Update() && ok;
}
