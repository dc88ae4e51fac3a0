#pragma once
// The object templates: a class derives from CComObjectRootEx<model> and its
// interfaces, lists them in a COM map, and is created as CComObject<Class>,
// which adds the reference count and the module lock. The threading model
// says who may touch the object: CComSingleThreadModel objects belong to the
// apartment thread that created them (plain counts, no lock);
// CComMultiThreadModel objects count atomically and Lock()/Unlock() a
// re-entrant critical section. An object ends when its count reaches zero:
// FinalRelease runs, then the destructor.
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/atl/CComModule.h"
#include "platform/base/Interlocked.h"
#include "platform/com/Unknown.h"

class CComFakeCriticalSection {
 public:
  void Lock() {}
  void Unlock() {}
};

class CComAutoCriticalSection {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

class CComSingleThreadModel {
 public:
  static ULONG Increment(LONG* p) { return static_cast<ULONG>(++*p); }
  static ULONG Decrement(LONG* p) { return static_cast<ULONG>(--*p); }
  using AutoCriticalSection = CComFakeCriticalSection;
};

class CComMultiThreadModel {
 public:
  static ULONG Increment(LONG* p) { return static_cast<ULONG>(InterlockedIncrement(p)); }
  static ULONG Decrement(LONG* p) { return static_cast<ULONG>(InterlockedDecrement(p)); }
  using AutoCriticalSection = CComAutoCriticalSection;
};

using CComObjectThreadModel = CComSingleThreadModel;

namespace yrel::atl {
// One line of a COM map: the IID and how to reach the interface from the object.
struct InterfaceMapEntry {
  const IID* iid;
  IUnknown* (*cast)(void* object);
  // Set for an interface that an aggregated inner object answers.
  HRESULT (*query)(void* object, REFIID iid, void** out) = nullptr;
};
}  // namespace yrel::atl

class CComObjectRootBase {
 public:
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
  // IID_IUnknown answers with the map's first interface.
  static HRESULT InternalQueryInterface(void* object, const yrel::atl::InterfaceMapEntry* entries, REFIID iid,
                                        void** out);
  LONG m_dwRef = 0;
  // The controlling unknown while the object is aggregated, else null.
  IUnknown* m_pOuterUnknown = nullptr;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
 public:
  using _ThreadModel = ThreadModel;
  ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
  ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
  void Lock() { m_critsec.Lock(); }
  void Unlock() { m_critsec.Unlock(); }

 private:
  typename ThreadModel::AutoCriticalSection m_critsec;
};

using CComObjectRoot = CComObjectRootEx<CComObjectThreadModel>;

#define BEGIN_COM_MAP(x)                                                                         \
 public:                                                                                         \
  using _ComMapClass = x;                                                                        \
  HRESULT _InternalQueryInterface(REFIID iid, void** out) {                                      \
    return InternalQueryInterface(this, _GetEntries(), iid, out);                                \
  }                                                                                              \
  IUnknown* GetUnknown() { return _GetEntries()->cast(this); }                                   \
  static const ::yrel::atl::InterfaceMapEntry* _GetEntries() {                                   \
    static const ::yrel::atl::InterfaceMapEntry entries[] = {
#define COM_INTERFACE_ENTRY_IID(iid, I) \
  {&iid, [](void* self) -> IUnknown* { return static_cast<I*>(static_cast<_ComMapClass*>(self)); }},
#define COM_INTERFACE_ENTRY(I) COM_INTERFACE_ENTRY_IID(__uuidof(I), I)
// An interface reached through one of several bases that derive from it.
#define COM_INTERFACE_ENTRY2(I, Via)                                                        \
  {&__uuidof(I), [](void* self) -> IUnknown* {                                              \
     return static_cast<I*>(static_cast<Via*>(static_cast<_ComMapClass*>(self)));           \
   }},
// An interface answered by an aggregated inner object: punk is the member
// holding the inner object's non-delegating IUnknown.
#define COM_INTERFACE_ENTRY_AGGREGATE(iid, punk)                                                  \
  {&iid, nullptr, [](void* self, REFIID requested, void** out) -> HRESULT {                       \
     IUnknown* inner = static_cast<_ComMapClass*>(self)->punk;                                    \
     return inner ? inner->QueryInterface(requested, out) : E_NOINTERFACE;                        \
   }},
#define END_COM_MAP()   \
  {nullptr, nullptr}    \
  }                     \
  ;                     \
  return entries;       \
  }

namespace yrel::atl {
// The reference count and IUnknown of a finished object; with LocksModule it
// also holds the module lock while it lives (released after FinalRelease).
template <class Base, bool LocksModule>
class ObjectBody : public Base {
 public:
  ObjectBody() {
    if constexpr (LocksModule) LockModule();
  }
  virtual ~ObjectBody() {
    this->m_dwRef = -(INT32_MAX / 2);  // a stray AddRef/Release in FinalRelease cannot delete twice
    this->FinalRelease();
    if constexpr (LocksModule) UnlockModule();
  }
  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG left = this->InternalRelease();
    if (left == 0) delete this;
    return left;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return this->_InternalQueryInterface(iid, out); }
};
}  // namespace yrel::atl

// The creatable form of an object: counts references, locks the module while
// it lives, and deletes itself on the last Release.
template <class Base>
class CComObject : public yrel::atl::ObjectBody<Base, true> {
 public:
  // A new object with no references (the caller adds the first).
  static HRESULT CreateInstance(CComObject** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* object = new (std::nothrow) CComObject;
    if (!object) return E_OUTOFMEMORY;
    object->m_dwRef = 1;  // FinalConstruct may hand itself out and back
    HRESULT hr = object->FinalConstruct();
    object->m_dwRef = 0;
    if (FAILED(hr)) {
      delete object;
      return hr;
    }
    *out = object;
    return S_OK;
  }
};

// As CComObject, without the module lock (class factories, objects the
// module itself keeps).
template <class Base>
class CComObjectNoLock : public yrel::atl::ObjectBody<Base, false> {};
