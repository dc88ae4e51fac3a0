/*
 * Moves a timer's settings between its members, a packed controller record and a database row.
 * SendToHardware and ReceiveFromHardware pass the record size to the base class, while FillRecord,
 * TakeRecord, SetRecord and GetRecord supply the timer's own part of the exchange. Trigger texts
 * go out as numbers and are not read back, so the members remain the source of the texts. Reading
 * and writing rows needs database version 1.6 or later.
 */
#include "dataserver/parameters/OleTimer.h"

#include <cfloat>
#include <climits>
#include <cstring>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/TriggerNumber.h"

COleTimer::COleTimer(COleCollectionCommandTarget* owner) : COleAndDatabaseCommandTarget(owner) {}

// Byte layout: trigger in at 0, trigger out at 4, interval at 8, activation time at 16 and
// activation number at 24, ending at 28. TakeRecord uses the same offsets, so both must change
// together.
void COleTimer::FillRecord(BYTE* record) const {
  int32_t in = GetTriggerNumber(m_triggerIn), out = GetTriggerNumber(m_triggerOut);
  // The int32_t copy keeps this field at four bytes whatever the width of long.
  int32_t number = static_cast<int32_t>(m_activationNumber);
  std::memcpy(record, &in, 4);
  std::memcpy(record + 4, &out, 4);
  std::memcpy(record + 8, &m_timeInterval, 8);
  std::memcpy(record + 16, &m_activationTime, 8);
  std::memcpy(record + 24, &number, 4);
}

// Bytes 0 to 7 are skipped because they hold trigger numbers, whereas the members hold trigger
// texts.
BOOL COleTimer::TakeRecord(const BYTE* record) {
  int32_t number = 0;
  std::memcpy(&m_timeInterval, record + 8, 8);
  std::memcpy(&m_activationTime, record + 16, 8);
  std::memcpy(&number, record + 24, 4);
  m_activationNumber = number;
  return TRUE;
}

HRESULT COleTimer::SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) {
  return rastrion->TimerSet(address[HardwareAddress::kTimer], record);
}

HRESULT COleTimer::GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) {
  return rastrion->TimerGet(address[HardwareAddress::kTimer], record);
}

BOOL COleTimer::SendToHardware() { return SendRecord(yrel::scan::kTimerRecordSize); }
BOOL COleTimer::ReceiveFromHardware() { return ReceiveRecord(yrel::scan::kTimerRecordSize); }

BOOL COleTimer::AddToHardware() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  // Starting at -1 makes a call that succeeds without handing back an index count as a failure.
  LONG index = -1;
  return rastrion != nullptr && SUCCEEDED(rastrion->TimerAdd(&index)) && index >= 0;
}

void COleTimer::Detach() {
  HardwareAddress address;
  // The controller entry is deleted before the base class detaches. Without an interface this step
  // is skipped, and ok is not examined, so detaching goes on in either case.
  if (IOldRastrion* rastrion = GetHardwareInterface(address)) {
    short ok = 0;
    rastrion->TimerDelete(address[HardwareAddress::kTimer], &ok);
  }
  COleAndDatabaseCommandTarget::Detach();
}

COleAndDatabaseCommandTarget* COleTimer::Assign(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleTimer*>(source);
  // A source of another type, or the timer itself, changes nothing. The caller gets this back as
  // after a real copy, so the result does not reveal a mismatch.
  if (from == nullptr || from == this) return this;
  m_name = from->m_name;
  m_description = from->m_description;
  m_triggerIn = from->m_triggerIn;
  m_triggerOut = from->m_triggerOut;
  m_timeInterval = from->m_timeInterval;
  m_activationTime = from->m_activationTime;
  m_activationNumber = from->m_activationNumber;
  return this;
}

// Name and description stay as they are, unlike in CopySettings. The numbers are copied first, so
// a failed string copy returns FALSE with the numbers already changed.
BOOL COleTimer::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleTimer*>(source);
  if (from == nullptr) return FALSE;
  m_timeInterval = from->m_timeInterval;
  m_activationTime = from->m_activationTime;
  m_activationNumber = from->m_activationNumber;
  return m_triggerOut.Assign(from->m_triggerOut) && m_triggerIn.Assign(from->m_triggerIn);
}

BOOL COleTimer::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleTimer*>(source);
  if (from == nullptr) return FALSE;
  m_timeInterval = from->m_timeInterval;
  m_activationTime = from->m_activationTime;
  m_activationNumber = from->m_activationNumber;
  return m_description.Assign(from->m_description) && m_name.Assign(from->m_name) &&
         m_triggerOut.Assign(from->m_triggerOut) && m_triggerIn.Assign(from->m_triggerIn);
}

// The return value tells whether a read was attempted, and ok tells whether the fields came
// through. A caller has to look at both.
BOOL COleTimer::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long) {
  ok = FALSE;
  if (access == nullptr || version < MakeDatabaseVersion(1, 6)) return FALSE;
  Lock();
  // The single & does not short-circuit, so the remaining fields are still read after one fails.
  ok = access->GetFieldString(m_name, "Name", "") & access->GetFieldString(m_description, "Description", "") &
       access->GetFieldString(m_triggerIn, "TriggerIn", "") & access->GetFieldString(m_triggerOut, "TriggerOut", "") &
       access->GetFieldDouble(m_timeInterval, "TimeInterval", 1.0, -DBL_MAX, DBL_MAX) &
       access->GetFieldDouble(m_activationTime, "ActivationTime", -1.0, -DBL_MAX, DBL_MAX) &
       access->GetFieldLong(m_activationNumber, "ActivationNumber", -1, LONG_MIN, LONG_MAX);
  Unlock();
  return TRUE;
}

BOOL COleTimer::WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) {
  if (access == nullptr || version < MakeDatabaseVersion(1, 6)) return FALSE;
  if (!access->AddNew()) return FALSE;
  Lock();
  BOOL ok = access->SetFieldLong(parentId, "IDRecording") & access->SetFieldString(m_name, "Name") &
            access->SetFieldString(m_description, "Description") & access->SetFieldString(m_triggerIn, "TriggerIn") &
            access->SetFieldString(m_triggerOut, "TriggerOut") & access->SetFieldDouble(m_timeInterval, "TimeInterval") &
            access->SetFieldDouble(m_activationTime, "ActivationTime") &
            access->SetFieldLong(m_activationNumber, "ActivationNumber");
  Unlock();
  // Update comes first in the expression, so the row begun by AddNew is completed even when a
  // field failed; the result is then still FALSE.
  return access->Update() && ok;
}
