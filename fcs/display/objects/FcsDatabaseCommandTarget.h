#pragma once
// CFcsDatabaseCommandTarget: binds a method object (beam path, sample
// carrier, measure parameters) to one row of its table in the method
// database: a dynaset over the whole table whose current row is the
// object's, on the database of the access it was opened from (shared, never
// owned). Moving, selecting by name, adding and deleting rows end with
// Refresh, which the derived class overrides to read what it keeps of the
// row. The bound accessors read a column into a member before it is handed
// out, and write a member through at once.
//
// Unbound (no record set), the members are the only copy of the values and
// every row operation answers FALSE or 0.
//
// Owner: the object that holds it (its measure parameters, the method
// database). Threads: the thread of the automation call.
#include <memory>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/Object.h"
#include "platform/com/Dispatch.h"

namespace yrel::fcs {
class CFcsControllerDriver;
}

// The measure parameters that own a method part, as the part asks them.
class IFcsMethodPartOwner {
 public:
  virtual ~IFcsMethodPartOwner() = default;
  // Whether they hand out a controller (the part's values then follow it).
  virtual BOOL HasController() = 0;
  // The controller with one reference for the caller; FALSE (and null) when
  // they hand out none.
  virtual BOOL GetFcsController(IDispatch** controller) {
    if (controller) *controller = nullptr;
    return FALSE;
  }
  // Stamps the owner's method row with the time of a change.
  virtual void UpdateMethodDateTime() = 0;
};

// The owner's controller as a driver, null when it hands out none (or there
// is no owner). Asked anew at every use: the session may connect or part.
std::unique_ptr<yrel::fcs::CFcsControllerDriver> OwnerController(IFcsMethodPartOwner* owner);

// A holder's pointer to a method part: it lets the part go with
// CloseAndRelease.
struct CFcsPartRelease {
  void operator()(class CFcsDatabaseCommandTarget* part) const;
};
template <class Part>
using FcsPartPtr = std::unique_ptr<Part, CFcsPartRelease>;

// A framework object: the three method parts are made by their runtime
// class names too (RUNTIME_CLASS, CRuntimeClass::CreateObject).
class CFcsDatabaseCommandTarget : public CObject {
  DECLARE_DYNAMIC(CFcsDatabaseCommandTarget)

 public:
  CFcsDatabaseCommandTarget(const char* table, const char* keyColumn);
  virtual ~CFcsDatabaseCommandTarget();
  CFcsDatabaseCommandTarget(const CFcsDatabaseCommandTarget&) = delete;
  CFcsDatabaseCommandTarget& operator=(const CFcsDatabaseCommandTarget&) = delete;

  // Re-reads what the object keeps of the current row.
  virtual BOOL Refresh() { return TRUE; }
  // The holder gives the object up (instead of deleting it; it was made
  // with new): the record access closes (the shared database stays with its
  // owner) and the holder's reference goes. The object is deleted at once,
  // or, while automation clients hold it, when the last of them lets go; it
  // then answers unbound and has forgotten its owner.
  virtual void CloseAndRelease();
  // Binds to the table on source's database; the first row becomes
  // current. A table the database lacks is reported ("<table>" / "Unable to
  // open Recordset!") and leaves the object unbound.
  virtual BOOL Open(const CDaoDatabaseAccess& source);
  // Row position from 0 in the table's order; beyond the rows moves nothing.
  virtual BOOL MoveTo(LONG index);
  // The row whose key equals the name (normalised) ignoring case, searched
  // from the row after the current one round to it.
  virtual BOOL SelectByName(const char* name, LONG reserved = 0);
  // As SelectByName; a database error met while searching is not shown.
  BOOL SelectByNameSilently(const char* name);
  virtual LONG GetRecordCount();
  // A new row named "New Entry", or "New Entry <date and time>" when that
  // name is taken.
  virtual BOOL AddNew();
  // Deletes the current row; the next one becomes current.
  virtual BOOL Delete();

  // '|' becomes 'I', superscript two and three become '2' and '3'.
  static BOOL NormalizeName(CSafeString& text);

  BOOL IsBound() const;
  const char* GetTableName() const { return m_table; }
  const char* GetKeyColumn() const { return m_keyColumn; }
  CDaoDatabaseAccess& Access() { return m_access; }

 protected:
  // Hands the closed object over to the automation clients that hold it:
  // TRUE when there are any (they then delete it), FALSE to be deleted now.
  virtual BOOL HandOverToClients() { return FALSE; }

  // Bound accessors: a read gives the column of the current row (the
  // member when unbound or unreadable); a write stores the member, then
  // writes the column (TRUE when unbound or written).
  const CSafeString& ReadString(CSafeString& member, const char* column);
  BOOL WriteString(CSafeString& member, const char* value, const char* column);
  LONG ReadLong(LONG& member, const char* column);
  BOOL WriteLong(LONG& member, LONG value, const char* column);
  BOOL ReadBool(BOOL& member, const char* column);
  BOOL WriteBool(BOOL& member, BOOL value, const char* column);
  double ReadDouble(double& member, const char* column);
  BOOL WriteDouble(double& member, double value, const char* column);
  double ReadDate(double& member, const char* column);
  BOOL WriteDate(double& member, double value, const char* column);

  CDaoDatabaseAccess m_access;

 private:
  BOOL StoreNewRow(const char* name);
  BOOL FindByName(const char* name, BOOL silent);

  CSafeString m_table;
  CSafeString m_keyColumn;
};
