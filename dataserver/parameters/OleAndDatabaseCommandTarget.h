#pragma once
// COleAndDatabaseCommandTarget: the base of every object of a recording's
// parameter tree. Each object is a table row of a recording database and a
// byte record in the scan controller; it finds the controller, the hardware
// lock and the recording's one re-entrant lock through its owner collection.
//
// Life: reference counted; the collection that creates an item holds its
// first reference and gives it up in Detach. A detached object keeps its
// values but has no lock and reaches no scan controller. Every getter and
// setter takes the recording's lock; no call into the scan controller is
// made while a record is being taken back under it.
#include <cmath>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/parameters/HardwareAddress.h"
#include "interfaces/scan/OldRastrion.h"
#include "platform/afx/CmdTarget.h"

class CDaoDatabaseAccess;
class COleCollectionCommandTarget;

// A property's getter and setter pair over one field, in the handler pattern of the base.
#define YREL_STRING_PROPERTY(Name, field) \
  CSafeString Get##Name() { return Get(field); } \
  BOOL Set##Name(const char* value) { return SetString(field, value); }
#define YREL_DOUBLE_PROPERTY(Name, field) \
  double Get##Name() { return Get(field); } \
  BOOL Set##Name(double value) { return SetDouble(field, value); }
#define YREL_LONG_PROPERTY(Name, field) \
  long Get##Name() { return Get(field); } \
  BOOL Set##Name(long value) { return SetLong(field, value); }
// A flag kept as a long (0 or 1), read as an automation boolean.
#define YREL_FLAG_PROPERTY(Name, field) \
  short Get##Name() { return Get(field) ? -1 : 0; } \
  BOOL Set##Name(short value) { return SetLong(field, value ? 1 : 0); }

class COleAndDatabaseCommandTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleAndDatabaseCommandTarget)
 public:
  explicit COleAndDatabaseCommandTarget(COleCollectionCommandTarget* owner = nullptr);
  ~COleAndDatabaseCommandTarget() override;
  COleAndDatabaseCommandTarget(const COleAndDatabaseCommandTarget&) = delete;
  COleAndDatabaseCommandTarget& operator=(const COleAndDatabaseCommandTarget&) = delete;

  // The object's one reference count, shared with its dispatch interface.
  ULONG AddRef() { return InternalAddRef(); }
  // Destroys the object when the last reference goes.
  ULONG Release() { return InternalRelease(); }

  virtual BOOL HasName(const char* name) const;
  virtual BOOL SendAllToHardware();
  virtual BOOL SendToHardware();
  virtual BOOL ReceiveAllFromHardware();
  virtual BOOL ReceiveFromHardware();
  virtual BOOL AddToHardware();
  virtual void Detach();
  virtual COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source);
  virtual BOOL CopyParameters(const COleAndDatabaseCommandTarget* source);
  virtual BOOL CopySettings(const COleAndDatabaseCommandTarget* source);
  // Fills the object from the current row; ok is TRUE only when every
  // column was read. FALSE only when the row cannot be read at all.
  virtual BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId);
  // Appends one row with parentId in the parent column; TRUE only when
  // every column and the update succeeded.
  virtual BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId);
  // The recording's scan controller (no reference added) with the indices
  // of this object filled in; null when detached or not connected.
  virtual IOldRastrion* GetHardwareInterface(HardwareAddress& address);
  virtual BOOL IsHardwareLocked();
  // -1 while the scan controller scans, else 0.
  virtual short IsScanning();
  virtual void Lock();
  virtual void Unlock();
  // Tells the owner chain that parameters changed; the recording at the top
  // passes it to whoever linked its event part. Nothing when detached.
  virtual void NotifyParametersChanged();

  COleCollectionCommandTarget* Owner() const { return m_pOwner; }

 protected:
  // Tells whether a name-test against stored matches (ignoring case, never for empty names).
  static BOOL NameMatches(const CSafeString& stored, const char* name);

  // The setter pattern: under the lock, a changed value is stored and sent.
  // TRUE when the value changed.
  BOOL SetLong(long& field, long value);
  BOOL SetDouble(double& field, double value);
  BOOL SetBool(short& field, short value);
  BOOL SetString(CSafeString& field, const char* value);
  template <class T>
  T Get(const T& field) {
    Lock();
    T copy = field;
    Unlock();
    return copy;
  }

  // Passes changed on, telling the owner chain when it is set.
  BOOL NotifyIf(BOOL changed) {
    if (changed) NotifyParametersChanged();
    return changed;
  }

  // Sends the record FillRecord makes through Set, then takes back what the
  // controller corrected with ReceiveRecord. TRUE at once while the
  // hardware is locked.
  BOOL SendRecord(long size);
  // Reads the record through Get and hands it to TakeRecord under the lock;
  // FALSE when TakeRecord cannot take it.
  BOOL ReceiveRecord(long size);
  virtual void FillRecord(BYTE* /*record*/) const {}
  virtual BOOL TakeRecord(const BYTE* /*record*/) { return TRUE; }
  virtual HRESULT SetRecord(IOldRastrion* /*rastrion*/, const HardwareAddress& /*address*/, VARIANT /*record*/) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetRecord(IOldRastrion* /*rastrion*/, const HardwareAddress& /*address*/, VARIANT* /*record*/) {
    return E_NOTIMPL;
  }

  // Writes text into a fixed 50-byte record field, cut and zero-terminated.
  static void PutText(BYTE* field, const char* text);

  COleCollectionCommandTarget* m_pOwner;

 private:
  friend class COleCollectionCommandTarget;
};
