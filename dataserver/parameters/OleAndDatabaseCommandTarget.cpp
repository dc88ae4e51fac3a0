/*
 * Gives the parameter objects their shared behaviour: change detection in the setters, access to
 * the scan controller through the owner, and the exchange of whole records with it. A setter
 * stores a changed value and calls SendToHardware while it holds the owner's lock. SendRecord
 * fills a byte record, passes it on and reads the controller's state back, and ReceiveRecord does
 * the reading. An object without an owner has no controller and no lock, so its sends and reads
 * find no interface while its setters still store values.
 */
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "dataserver/parameters/OleCollectionCommandTarget.h"
#include "dataserver/parameters/RecordVariant.h"
#include "platform/afx/OleLock.h"

IMPLEMENT_DYNAMIC(COleAndDatabaseCommandTarget, CCmdTarget)

// Every live object holds the application lock, so the server stays loaded under it.
COleAndDatabaseCommandTarget::COleAndDatabaseCommandTarget(COleCollectionCommandTarget* owner) : m_pOwner(owner) {
  EnableAutomation();
  AfxOleLockApp();
}

COleAndDatabaseCommandTarget::~COleAndDatabaseCommandTarget() { AfxOleUnlockApp(); }

// An empty stored name matches nothing, not even an empty name; "chs" matches "ChS".
BOOL COleAndDatabaseCommandTarget::NameMatches(const CSafeString& stored, const char* name) {
  return !stored.IsEmpty() && name != nullptr && strcasecmp(stored, name) == 0;
}

BOOL COleAndDatabaseCommandTarget::HasName(const char*) const { return FALSE; }
BOOL COleAndDatabaseCommandTarget::SendAllToHardware() { return SendToHardware(); }
BOOL COleAndDatabaseCommandTarget::SendToHardware() { return TRUE; }
BOOL COleAndDatabaseCommandTarget::ReceiveAllFromHardware() { return ReceiveFromHardware(); }
BOOL COleAndDatabaseCommandTarget::ReceiveFromHardware() { return TRUE; }
BOOL COleAndDatabaseCommandTarget::AddToHardware() { return TRUE; }

void COleAndDatabaseCommandTarget::Detach() {
  // The owner is cleared first because Release may destroy the object; no member may be touched
  // after it.
  m_pOwner = nullptr;
  Release();
}

COleAndDatabaseCommandTarget* COleAndDatabaseCommandTarget::Assign(const COleAndDatabaseCommandTarget*) {
  return this;
}
BOOL COleAndDatabaseCommandTarget::CopyParameters(const COleAndDatabaseCommandTarget*) { return TRUE; }
BOOL COleAndDatabaseCommandTarget::CopySettings(const COleAndDatabaseCommandTarget*) { return TRUE; }
BOOL COleAndDatabaseCommandTarget::ReadRecord(BOOL& ok, CDaoDatabaseAccess*, long, long) {
  ok = FALSE;
  return FALSE;
}
BOOL COleAndDatabaseCommandTarget::WriteRecord(CDaoDatabaseAccess*, long, long) { return FALSE; }

IOldRastrion* COleAndDatabaseCommandTarget::GetHardwareInterface(HardwareAddress& address) {
  // Passing this lets the owner find the item it is asked for while the address is filled in on
  // the way up.
  return m_pOwner ? m_pOwner->GetHardwareInterfaceFor(address, this) : nullptr;
}

BOOL COleAndDatabaseCommandTarget::IsHardwareLocked() { return m_pOwner ? m_pOwner->IsHardwareLocked() : FALSE; }

short COleAndDatabaseCommandTarget::IsScanning() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  short scanning = 0;
  if (rastrion == nullptr || FAILED(rastrion->IsScanning(&scanning))) return 0;
  // -1 is the automation form of true. No controller or a failed call reads as not scanning.
  return scanning ? -1 : 0;
}

void COleAndDatabaseCommandTarget::Lock() {
  if (m_pOwner) m_pOwner->Lock();
}

void COleAndDatabaseCommandTarget::Unlock() {
  if (m_pOwner) m_pOwner->Unlock();
}

void COleAndDatabaseCommandTarget::NotifyParametersChanged() {
  if (m_pOwner) m_pOwner->NotifyParametersChanged();
}

// The result tells whether the value changed, not whether sending worked. If SendToHardware goes
// through SendRecord, the lock is taken a second time on the same thread, so it must allow
// nesting.
BOOL COleAndDatabaseCommandTarget::SetLong(long& field, long value) {
  Lock();
  const BOOL changed = field != value;
  if (changed) {
    field = value;
    SendToHardware();
  }
  Unlock();
  return changed;
}

BOOL COleAndDatabaseCommandTarget::SetDouble(double& field, double value) {
  Lock();
  // A NaN makes this comparison false, so it is neither stored nor sent.
  const BOOL changed = std::fabs(field - value) > 1e-30;
  if (changed) {
    field = value;
    SendToHardware();
  }
  Unlock();
  return changed;
}

BOOL COleAndDatabaseCommandTarget::SetBool(short& field, short value) {
  Lock();
  // Compared as truth values: 1 over a stored -1 is no change.
  const BOOL changed = (field != 0) != (value != 0);
  if (changed) {
    field = value ? -1 : 0;
    SendToHardware();
  }
  Unlock();
  return changed;
}

BOOL COleAndDatabaseCommandTarget::SetString(CSafeString& field, const char* value) {
  Lock();
  // Null counts as empty text. If Assign fails, nothing is sent and the result is FALSE.
  const BOOL changed = std::strcmp(field, value ? value : "") != 0 && field.Assign(value ? value : "");
  if (changed) SendToHardware();
  Unlock();
  return changed;
}

void COleAndDatabaseCommandTarget::PutText(BYTE* field, const char* text) {
  // The field must have room for 50 bytes; longer text is cut to 49 characters and the closing
  // zero.
  std::snprintf(reinterpret_cast<char*>(field), 50, "%s", text ? text : "");
}

BOOL COleAndDatabaseCommandTarget::SendRecord(long size) {
  // With the hardware locked nothing is sent, yet the caller gets TRUE.
  if (IsHardwareLocked()) return TRUE;
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  if (rastrion == nullptr) return FALSE;
  // Zeroed first, so bytes that FillRecord leaves alone go out as 0.
  std::vector<BYTE> record(static_cast<size_t>(size), 0);
  Lock();
  FillRecord(record.data());
  Unlock();
  VARIANT variant;
  if (!MakeByteArrayVariant(&variant, record.data(), size)) return FALSE;
  // The controller's answer to Set is not judged: what it holds comes back
  // through the read either way.
  SetRecord(rastrion, address, variant);
  ClearByteArrayVariant(&variant);
  // Brings the fields in line with what the controller holds now; the outcome of this read does
  // not change the result.
  ReceiveFromHardware();
  return TRUE;
}

BOOL COleAndDatabaseCommandTarget::ReceiveRecord(long size) {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  if (rastrion == nullptr) return FALSE;
  VARIANT variant;
  VariantInit(&variant);
  if (FAILED(GetRecord(rastrion, address, &variant))) {
    VariantClear(&variant);
    return FALSE;
  }
  std::vector<BYTE> record(static_cast<size_t>(size), 0);
  if (!CopyByteArray(&variant, record.data(), size)) return FALSE;
  // The lock covers only the update of the fields, not the call to the controller before it.
  Lock();
  const BOOL taken = TakeRecord(record.data());
  Unlock();
  return taken;
}
