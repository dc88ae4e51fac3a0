/*
 * Holds the items of a collection and moves them as a group between database rows, another
 * collection and the scan controller. Derived classes supply the item type, the query and the
 * address slot; the loops here do the rest. Requests for the lock or the controller climb from
 * item to collection to owner, and each collection with a slot adds a position on the way. Because
 * that position is worked out from m_items at the time of the call, the list has to match the
 * controller's order whenever an item is added, sent or detached. The lock is re-entrant, so
 * methods holding it may call one another.
 */
#include "dataserver/parameters/OleCollectionCommandTarget.h"

#include <memory>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "platform/afx/OleLock.h"

IMPLEMENT_DYNAMIC(COleCollectionCommandTarget, CCmdTarget)

// Every live object holds the application lock, so the server stays loaded under it.
COleCollectionCommandTarget::COleCollectionCommandTarget(COleAndDatabaseCommandTarget* owner) : m_pOwner(owner) {
  EnableAutomation();
  AfxOleLockApp();
}

COleCollectionCommandTarget::~COleCollectionCommandTarget() {
  // After Detach the list is already empty; the loop matters for a collection destroyed without
  // it.
  for (COleAndDatabaseCommandTarget* item : m_items)
    if (item) item->Detach();
  AfxOleUnlockApp();
}

void COleCollectionCommandTarget::NotifyParametersChanged() {
  if (m_pOwner) m_pOwner->NotifyParametersChanged();
}

COleAndDatabaseCommandTarget* COleCollectionCommandTarget::CreateItem() { return nullptr; }

void COleCollectionCommandTarget::Detach() {
  // The items go while the owner is still set, since they need it for the lock and the controller.
  // Release comes last because it may destroy this object.
  RemoveAll();
  m_pOwner = nullptr;
  Release();
}

void COleCollectionCommandTarget::RemoveAll() {
  Lock();
  std::vector<COleAndDatabaseCommandTarget*> items;
  items.swap(m_items);
  // Detached from the back, so each item's scan-controller index is still
  // its position when it deletes its record.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (*it == nullptr) continue;
    // Cuts the list to the entries up to and including the current one. With A, B and C, C is
    // detached at index 2 from the full list, then B at index 1 from a list of A and B.
    m_items.assign(items.begin(), it.base());
    COleAndDatabaseCommandTarget* item = *it;
    item->Detach();
  }
  m_items.clear();
  Unlock();
}

BOOL COleCollectionCommandTarget::FormatSelect(CSafeString&, long, long) { return FALSE; }

BOOL COleCollectionCommandTarget::ReadRecords(CDaoDatabaseAccess* access, long version, long parentId) {
  // The old items go first, even when access is null or the query then fails.
  RemoveAll();
  if (access == nullptr) return FALSE;
  Lock();
  BOOL result = FALSE;
  CSafeString sql;
  if (FormatSelect(sql, version, parentId)) {
    CDaoDatabaseAccess rows(*access);
    if (rows.OpenRecordset(sql)) {
      // A query that opens but finds no rows is a success and leaves the collection empty.
      result = TRUE;
      while (!rows.IsEOF()) {
        COleAndDatabaseCommandTarget* item = CreateItem();
        if (item == nullptr) {
          result = FALSE;
          break;
        }
        BOOL ok = FALSE;
        // An unreadable row ends the loading, but items from earlier rows stay in the list.
        if (!item->ReadRecord(ok, &rows, version, parentId)) {
          item->Detach();
          result = FALSE;
          break;
        }
        m_items.push_back(item);
        // A row with a failed column is kept; it only turns the overall result to FALSE.
        result = result && ok;
        if (!rows.MoveNext(TRUE)) break;
      }
    }
  }
  Unlock();
  return result;
}

BOOL COleCollectionCommandTarget::WriteRecords(CDaoDatabaseAccess* access, long version, long parentId) {
  if (access == nullptr) return FALSE;
  Lock();
  BOOL result = FALSE;
  CSafeString sql;
  // The query is formatted for version 1.6 whatever the caller's version, which goes only to
  // WriteRecord. One item's failure does not keep the others from being written.
  if (FormatSelect(sql, MakeDatabaseVersion(1, 6), parentId)) {
    CDaoDatabaseAccess rows(*access);
    if (rows.OpenRecordset(sql)) {
      result = TRUE;
      for (COleAndDatabaseCommandTarget* item : m_items)
        if (item && !item->WriteRecord(&rows, version, parentId)) result = FALSE;
    }
  }
  Unlock();
  return result;
}

BOOL COleCollectionCommandTarget::ReceiveAllFromHardware() {
  Lock();
  BOOL result = TRUE;
  for (COleAndDatabaseCommandTarget* item : m_items)
    if (item && !item->ReceiveAllFromHardware()) result = FALSE;
  Unlock();
  return result;
}

COleCollectionCommandTarget* COleCollectionCommandTarget::Assign(const COleCollectionCommandTarget* source) {
  RemoveAll();
  if (source == nullptr || source == this) return this;
  Lock();
  // Count and positions are the source's from the start; a copy that stops
  // leaves the entries after it empty.
  m_items.assign(source->m_items.size(), nullptr);
  for (size_t i = 0; i < source->m_items.size(); ++i) {
    const COleAndDatabaseCommandTarget* from = source->m_items[i];
    if (from == nullptr) continue;
    COleAndDatabaseCommandTarget* item = CreateItem();
    if (item == nullptr) {
      ReportMessage(kMsgLowOnMemory);
      break;
    }
    item->Assign(from);
    m_items[i] = item;
  }
  Unlock();
  return this;
}

BOOL COleCollectionCommandTarget::Synchronize(const COleCollectionCommandTarget* source) {
  if (source == this) return TRUE;
  Lock();
  BOOL result = TRUE;
  if (source == nullptr || source->m_items.empty()) {
    RemoveAll();
  } else {
    // Surplus items go from the back so the scan controller's indices stay aligned.
    while (m_items.size() > source->m_items.size()) {
      COleAndDatabaseCommandTarget* item = m_items.back();
      if (item) item->Detach();
      m_items.pop_back();
    }
    // Growing adds null entries for the loop to fill. With 2 items here and 4 in the source, items
    // 0 and 1 take over parameters, while 2 and 3 are created and added to the controller.
    m_items.resize(source->m_items.size(), nullptr);
    for (size_t i = 0; i < source->m_items.size() && result; ++i) {
      const COleAndDatabaseCommandTarget* from = source->m_items[i];
      // A reference to the list entry, so a new item already has its position when AddToHardware
      // asks for its address.
      COleAndDatabaseCommandTarget*& item = m_items[i];
      if (from == nullptr) {
        if (item) item->Detach();
        item = nullptr;
      } else if (item == nullptr) {
        item = CreateItem();
        if (item == nullptr) {
          result = FALSE;
        } else {
          item->Assign(from);
          item->AddToHardware();
        }
      } else if (!item->CopyParameters(from)) {
        result = FALSE;
      }
    }
    // A failure empties the collection instead of leaving it half matched.
    if (!result) RemoveAll();
  }
  Unlock();
  return result;
}

BOOL COleCollectionCommandTarget::CopySettingsFrom(const COleCollectionCommandTarget* source) {
  if (source == nullptr) return FALSE;
  Lock();
  BOOL result = TRUE;
  // Only positions present in both lists are copied: with 3 items here and 2 in the source, the
  // third keeps its settings. Copying stops at the first failure, and what was copied before it
  // stays.
  size_t n = std::min(m_items.size(), source->m_items.size());
  for (size_t i = 0; i < n && result; ++i)
    if (m_items[i] && source->m_items[i] && !m_items[i]->CopySettings(source->m_items[i])) result = FALSE;
  Unlock();
  return result;
}

IOldRastrion* COleCollectionCommandTarget::GetHardwareInterfaceFor(HardwareAddress& address,
                                                                  COleAndDatabaseCommandTarget* item) {
  int slot = AddressSlot();
  // A collection without a slot returns -1 and writes nothing, but still passes the request up.
  if (slot >= 0 && slot < HardwareAddress::kSlotCount) address.index[slot] = IndexOf(item);
  return m_pOwner ? m_pOwner->GetHardwareInterface(address) : nullptr;
}

BOOL COleCollectionCommandTarget::IsHardwareLocked() { return m_pOwner ? m_pOwner->IsHardwareLocked() : FALSE; }

void COleCollectionCommandTarget::Lock() {
  // Without an owner no lock is taken, so the owner must not change between Lock and the matching
  // Unlock.
  if (m_pOwner) m_pOwner->Lock();
}

void COleCollectionCommandTarget::Unlock() {
  if (m_pOwner) m_pOwner->Unlock();
}

COleAndDatabaseCommandTarget* COleCollectionCommandTarget::GetItem(const VARIANT& selector) {
  long index = -1;
  switch (selector.vt) {
    case VT_I2: index = selector.iVal; break;
    case VT_I4: index = selector.lVal; break;
    case VT_I2 | VT_BYREF:
      if (selector.piVal == nullptr) return nullptr;
      index = *selector.piVal;
      break;
    case VT_I4 | VT_BYREF:
      if (selector.plVal == nullptr) return nullptr;
      index = *selector.plVal;
      break;
    case VT_BSTR: {
      if (selector.bstrVal == nullptr) return nullptr;
      std::string name = yrel::com::BstrToUtf8(selector.bstrVal);
      return FindItemByName(name.c_str());
    }
    default: return nullptr;
  }
  Lock();
  // This index counts null entries, unlike IndexOf, so a valid index may still give null.
  COleAndDatabaseCommandTarget* item = index >= 0 && index < GetCount() ? m_items[index] : nullptr;
  Unlock();
  return item;
}

COleAndDatabaseCommandTarget* COleCollectionCommandTarget::GetItemAt(long index) {
  VARIANT selector;
  VariantInit(&selector);
  selector.vt = VT_I4;
  selector.lVal = index;
  return GetItem(selector);
}

// The first match in list order wins when names repeat.
COleAndDatabaseCommandTarget* COleCollectionCommandTarget::FindItemByName(const char* name) {
  Lock();
  COleAndDatabaseCommandTarget* found = nullptr;
  for (COleAndDatabaseCommandTarget* item : m_items)
    if (item && item->HasName(name)) {
      found = item;
      break;
    }
  Unlock();
  return found;
}

COleAndDatabaseCommandTarget* COleCollectionCommandTarget::AddNewItem() {
  Lock();
  COleAndDatabaseCommandTarget* item = CreateItem();
  if (item != nullptr) {
    // The probe only finds out whether a controller can be reached; its indices are not used.
    // Without one, the item is kept and simply not added.
    HardwareAddress probe;
    bool connected = m_pOwner != nullptr && m_pOwner->GetHardwareInterface(probe) != nullptr;
    // Appended first, so the item's index in the address is its new position.
    m_items.push_back(item);
    if (connected && !item->AddToHardware()) {
      m_items.pop_back();
      // Cleared by hand instead of through Detach, which for an item such as a beam splitter would
      // ask the controller to delete a record it never added.
      item->m_pOwner = nullptr;
      item->Release();
      item = nullptr;
    }
  }
  Unlock();
  return item;
}

COleAndDatabaseCommandTarget* COleCollectionCommandTarget::AppendItem() {
  Lock();
  COleAndDatabaseCommandTarget* item = CreateItem();
  if (item) m_items.push_back(item);
  Unlock();
  return item;
}

BOOL COleCollectionCommandTarget::RemoveAt(long index) {
  Lock();
  BOOL removed = FALSE;
  if (index >= 0 && index < GetCount() && m_items[index] != nullptr) {
    // Detached before the erase, because the item still needs its position to delete its record. A
    // null entry is left in place and gives FALSE.
    m_items[index]->Detach();
    m_items.erase(m_items.begin() + index);
    removed = TRUE;
  }
  Unlock();
  return removed;
}

long COleCollectionCommandTarget::IndexOf(const COleAndDatabaseCommandTarget* item) const {
  long position = 0;
  for (const COleAndDatabaseCommandTarget* entry : m_items) {
    // Null entries have no record in the controller and are not counted: in A, null, B the
    // position of B is 1.
    if (entry == nullptr) continue;
    if (entry == item) return position;
    ++position;
  }
  return -1;
}

BOOL COleCollectionCommandTarget::SendToHardware() {
  Lock();
  BOOL result = TRUE;
  // While the hardware is locked nothing is sent and the result is TRUE. Otherwise a failing item
  // does not stop the ones after it.
  if (!IsHardwareLocked())
    for (COleAndDatabaseCommandTarget* item : m_items)
      if (item && !item->SendToHardware()) result = FALSE;
  Unlock();
  return result;
}

BOOL COleCollectionCommandTarget::SendAllToHardware() {
  Lock();
  BOOL result = TRUE;
  if (!IsHardwareLocked())
    for (COleAndDatabaseCommandTarget* item : m_items)
      if (item && !item->SendAllToHardware()) result = FALSE;
  Unlock();
  return result;
}

BOOL COleCollectionCommandTarget::AddAllToHardware() {
  Lock();
  BOOL result = TRUE;
  for (COleAndDatabaseCommandTarget* item : m_items)
    if (item == nullptr || !item->AddToHardware()) {
      result = FALSE;
      break;
    }
  Unlock();
  return result;
}
