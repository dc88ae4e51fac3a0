/*
 * Ties one interface reference to the life of a C++ object. Construction or assignment from a raw
 * pointer adds a reference, while Attach, Detach and the moves transfer one without adding any.
 * operator& and CoCreateInstance empty the pointer first, then let the callee write an already
 * referenced pointer straight into p. CComQIPtr takes a T* as it is and sends other interface
 * types through QueryInterface.
 */
#pragma once
// Smart interface pointers: CComPtr holds one reference and releases it when
// it goes; CComQIPtr fills itself by QueryInterface from any interface. Not
// guarded: one owner thread at a time, as with a raw pointer.
#include <memory>

#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Unknown.h"

template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* object) : p(object) {  // NOLINT: implicit as its model
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& other) : CComPtr(other.p) {}
  CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
  ~CComPtr() { Release(); }

  CComPtr& operator=(T* object) {
    // The new object is referenced before the old one is released: reassigning the object already
    // held at count 1 goes 1, 2, 1 and never reaches 0.
    if (object) object->AddRef();
    T* old = p;
    p = object;
    if (old) old->Release();
    return *this;
  }
  CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
  CComPtr& operator=(CComPtr&& other) noexcept {
    // std::addressof is needed because operator& here releases the pointer and yields a T**.
    if (this != std::addressof(other)) {
      Release();
      p = other.p;
      other.p = nullptr;
    }
    return *this;
  }

  operator T*() const { return p; }
  T& operator*() const { return *p; }
  T* operator->() const { return p; }
  // For out-parameters: the pointer must be empty (any held reference is released).
  T** operator&() {
    Release();
    return &p;
  }
  bool operator!() const { return p == nullptr; }
  bool operator==(const T* other) const { return p == other; }
  bool operator==(std::nullptr_t) const { return p == nullptr; }

  void Release() {
    T* old = p;
    // Cleared before the call, so code that the release runs and that reaches this pointer again
    // finds it null and cannot release twice.
    p = nullptr;
    if (old) old->Release();
  }
  void Attach(T* object) {
    // Takes over the caller's reference without an AddRef.
    Release();
    p = object;
  }
  T* Detach() {
    T* out = p;
    p = nullptr;
    return out;
  }
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p;
    if (p) p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(Q** out) const {
    if (!p) return E_POINTER;
    return p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(out));
  }
  // True when both pointers reach the same object (compared as IUnknown).
  bool IsEqualObject(IUnknown* other) const;

  HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) {
    Release();
    return ::CoCreateInstance(clsid, outer, context, __uuidof(T), reinterpret_cast<void**>(&p));
  }
  HRESULT CoCreateInstance(LPCOLESTR progId, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    return FAILED(hr) ? hr : CoCreateInstance(clsid, outer, context);
  }

  T* p = nullptr;
};

template <class T>
bool CComPtr<T>::IsEqualObject(IUnknown* other) const {
  if (!p && !other) return true;
  if (!p || !other) return false;
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  // One object may have a different address for each interface, so COM identity is decided on the
  // IUnknown pointers. Both start null, and a failed query on p counts as not equal.
  p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  bool same = a && a == b;
  if (a) a->Release();
  if (b) b->Release();
  return same;
}

template <class T, const IID* piid = &__uuidof(T)>
class CComQIPtr : public CComPtr<T> {
 public:
  CComQIPtr() = default;
  CComQIPtr(T* object) : CComPtr<T>(object) {}  // NOLINT
  CComQIPtr(const CComQIPtr& other) : CComPtr<T>(other.p) {}
  template <class U>
    requires(!std::is_same_v<U, T>)
  CComQIPtr(U* object) {  // NOLINT
    if (object) object->QueryInterface(*piid, reinterpret_cast<void**>(&this->p));
  }
  CComQIPtr& operator=(T* object) {
    CComPtr<T>::operator=(object);
    return *this;
  }
  CComQIPtr& operator=(const CComQIPtr& other) {
    CComPtr<T>::operator=(other.p);
    return *this;
  }
  template <class U>
    requires(!std::is_same_v<U, T>)
  CComQIPtr& operator=(U* object) {
    // The query finishes before Attach drops the old reference, which may be what keeps object
    // alive.
    T* found = nullptr;
    if (object) object->QueryInterface(*piid, reinterpret_cast<void**>(&found));
    this->Attach(found);
    return *this;
  }
};
