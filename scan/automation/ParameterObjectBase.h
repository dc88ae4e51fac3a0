#pragma once
// CParameterObjectBase: what the parameter-set automation objects share: the
// set-up they ask to apply, the parameter set they view (requested or
// current), the read-only flag and the set-up's lock, with the three member
// shapes (getter, setter, dump) run under that lock.
//
// A new object is unattached and read-only. Owner: the scan controller.
// Threads: every member holds the set-up's recursive lock from its first test
// to its last step; Attach swaps the pointers under the lock held before.
#include <initializer_list>

#include "platform/base/CriticalSection.h"
#include "platform/com/Com.h"
#include "scan/automation/ScanSetupOperations.h"

class CSafeString;

class CParameterObjectBase {
 public:
  using ApplyOperation = bool (IScanSetupOperations::*)();

  CParameterObjectBase() = default;
  CParameterObjectBase(const CParameterObjectBase&) = delete;
  CParameterObjectBase& operator=(const CParameterObjectBase&) = delete;

  void Attach(IScanSetupOperations* setup, CScanParameterSet* set, LONG readOnly, CRITICAL_SECTION* lock);
  bool IsAttached() const { return setup_ && set_; }
  CRITICAL_SECTION* GetLock() const { return lock_; }
  bool IsReadOnly() const { return readOnly_ != 0; }

 protected:
  class CHold {
   public:
    explicit CHold(CRITICAL_SECTION* lock) : lock_(lock) {
      if (lock_) EnterCriticalSection(lock_);
    }
    ~CHold() {
      if (lock_) LeaveCriticalSection(lock_);
    }
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

   private:
    CRITICAL_SECTION* lock_;
  };

  // read(set, value) answers the member's result after the null and
  // attachment tests.
  template <class T, class Read>
  HRESULT GetValue(T* value, Read read) const {
    CHold hold(lock_);
    if (!value) return E_INVALIDARG;
    if (!IsAttached()) return E_OUTOFMEMORY;
    return read(static_cast<const CScanParameterSet&>(*set_), *value);
  }

  // check is the argument test's result (S_OK to go on); store(set) answers
  // the store's result; then the applies run in order until one fails.
  template <class Store>
  HRESULT PutValue(HRESULT check, Store store, std::initializer_list<ApplyOperation> applies) {
    CHold hold(lock_);
    if (readOnly_) return E_ACCESSDENIED;
    if (FAILED(check)) return check;
    if (!IsAttached()) return E_OUTOFMEMORY;
    const HRESULT stored = store(*set_);
    if (FAILED(stored)) return stored;
    return Apply(applies);
  }

  // The text of one part of the attached set as a new BSTR.
  using DumpPart = bool (*)(const CScanParameterSet&, const CScanHardwareModel*, CSafeString&);
  HRESULT DumpText(BSTR* text, DumpPart part) const;

  HRESULT Apply(std::initializer_list<ApplyOperation> applies);

  static BOOL AutomationBool(int value) { return value ? -1 : 0; }
  static HRESULT Stored(bool ok) { return ok ? S_OK : E_INVALIDARG; }

 private:
  IScanSetupOperations* setup_ = nullptr;
  CScanParameterSet* set_ = nullptr;
  LONG readOnly_ = 1;
  CRITICAL_SECTION* lock_ = nullptr;
};
