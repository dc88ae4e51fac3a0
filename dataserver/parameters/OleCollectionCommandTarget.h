#pragma once
// COleCollectionCommandTarget: the base of every collection of a recording's
// parameter tree. It owns its items (one reference each, given up by their
// Detach), may hold null entries, and relays its items' questions (scan
// controller, hardware lock, the recording's lock) to its owner, writing the
// item's position into its slot of the scan-controller address on the way.
// Every operation on the items takes the recording's lock; Count does not.
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/parameters/HardwareAddress.h"
#include "interfaces/scan/OldRastrion.h"
#include "platform/afx/CmdTarget.h"

class CDaoDatabaseAccess;
class COleAndDatabaseCommandTarget;

class COleCollectionCommandTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleCollectionCommandTarget)
 public:
  explicit COleCollectionCommandTarget(COleAndDatabaseCommandTarget* owner = nullptr);
  ~COleCollectionCommandTarget() override;
  COleCollectionCommandTarget(const COleCollectionCommandTarget&) = delete;
  COleCollectionCommandTarget& operator=(const COleCollectionCommandTarget&) = delete;

  // The collection's one reference count, shared with its dispatch interface.
  ULONG AddRef() { return InternalAddRef(); }
  ULONG Release() { return InternalRelease(); }

  virtual COleAndDatabaseCommandTarget* CreateItem();
  virtual void Detach();
  virtual void RemoveAll();
  virtual BOOL WriteRecords(CDaoDatabaseAccess* access, long version, long parentId);
  // Replaces the items by the rows of parentId; TRUE only when the query
  // opened and every row was read completely.
  virtual BOOL ReadRecords(CDaoDatabaseAccess* access, long version, long parentId);
  virtual BOOL ReceiveAllFromHardware();
  // A full copy: same count, same positions, null entries kept; nothing sent.
  virtual COleCollectionCommandTarget* Assign(const COleCollectionCommandTarget* source);
  // Matches source item by item, keeping existing items and adding new
  // ones to the scan controller.
  virtual BOOL Synchronize(const COleCollectionCommandTarget* source);
  virtual BOOL CopySettingsFrom(const COleCollectionCommandTarget* source);
  virtual IOldRastrion* GetHardwareInterfaceFor(HardwareAddress& address, COleAndDatabaseCommandTarget* item);
  virtual BOOL IsHardwareLocked();
  virtual void Lock();
  virtual void Unlock();
  // Passed on to the owner.
  void NotifyParametersChanged();
  // The query that selects this collection's rows of one parent; FALSE where
  // the version has no such rows.
  virtual BOOL FormatSelect(CSafeString& sql, long version, long parentId);

  // Selects by zero-based index (VT_I2, VT_I4, also by reference) or by name
  // (VT_BSTR, ignoring case); null for anything else.
  COleAndDatabaseCommandTarget* GetItem(const VARIANT& selector);
  COleAndDatabaseCommandTarget* GetItemAt(long index);
  COleAndDatabaseCommandTarget* FindItemByName(const char* name);
  // A new item, added to the scan controller when the owner reaches one;
  // null (count unchanged) when that fails. No reference added.
  COleAndDatabaseCommandTarget* AddNewItem();
  // A new item appended without contacting the scan controller.
  COleAndDatabaseCommandTarget* AppendItem();
  BOOL RemoveAt(long index);
  // Position among the non-null entries, -1 when absent.
  long IndexOf(const COleAndDatabaseCommandTarget* item) const;
  BOOL SendToHardware();
  BOOL SendAllToHardware();
  BOOL AddAllToHardware();

  long GetCount() const { return static_cast<long>(m_items.size()); }
  COleAndDatabaseCommandTarget* Owner() const { return m_pOwner; }

 protected:
  // The slot of the scan-controller address this collection fills; none by default.
  virtual int AddressSlot() const { return -1; }

  std::vector<COleAndDatabaseCommandTarget*> m_items;
  COleAndDatabaseCommandTarget* m_pOwner;
};
