#pragma once
// Aggregation: an object made part of an outer object. The outer object
// (the controlling unknown) holds the inner object's own IUnknown, which
// counts the inner object's life and answers its interfaces; every interface
// the inner object hands out sends AddRef, Release and QueryInterface to the
// outer object, so a client holding it keeps the outer object alive. The
// outer object releases the inner IUnknown when it ends, and with it the
// inner object.
#include <new>

#include "platform/atl/CComObject.h"

// The inner object's interfaces: IUnknown goes to the controlling unknown.
template <class Base>
class CComContainedObject : public Base {
 public:
  explicit CComContainedObject(IUnknown* outer) { this->m_pOuterUnknown = outer; }
  STDMETHOD_(ULONG, AddRef)() override { return this->m_pOuterUnknown->AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return this->m_pOuterUnknown->Release(); }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    return this->m_pOuterUnknown->QueryInterface(iid, out);
  }
  IUnknown* GetControllingUnknown() { return this->m_pOuterUnknown; }
};

// The inner object's own IUnknown, which owns it; holds the module lock while
// it lives.
template <class Contained>
class CComAggObject : public IUnknown {
 public:
  explicit CComAggObject(IUnknown* outer) : m_contained(outer) { yrel::atl::LockModule(); }
  virtual ~CComAggObject() {
    m_dwRef = -(INT32_MAX / 2);
    m_contained.FinalRelease();
    yrel::atl::UnlockModule();
  }
  CComAggObject(const CComAggObject&) = delete;
  CComAggObject& operator=(const CComAggObject&) = delete;

  STDMETHOD_(ULONG, AddRef)() override { return ++m_dwRef; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --m_dwRef;
    if (left == 0) delete this;
    return left;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return m_contained._InternalQueryInterface(iid, out);
  }

  // A new inner object of outer with no references (the caller adds the first).
  static HRESULT CreateInstance(IUnknown* outer, CComAggObject** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!outer) return E_POINTER;
    auto* object = new (std::nothrow) CComAggObject(outer);
    if (!object) return E_OUTOFMEMORY;
    object->m_dwRef = 1;
    HRESULT hr = object->m_contained.FinalConstruct();
    object->m_dwRef = 0;
    if (FAILED(hr)) {
      delete object;
      return hr;
    }
    *out = object;
    return S_OK;
  }

  CComContainedObject<Contained> m_contained;

 private:
  LONG m_dwRef = 0;
};
