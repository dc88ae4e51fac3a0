#pragma once
// CoKqvObject<Interface, Wrapper, &CLSID>: the part every automation object
// over one embedded wrapper shares (the data objects' CoDarvoObject, the
// hardware objects' CoKetraObject): the COM bases and map of its dual
// interface, error information for that interface, its coclass's type
// information (named and described as the type library does), the
// CKqvInterface slots, no event source, and the member
// frame (KqvMember.h) around one wrapper read: a null out-pointer answers
// 0x80040520, the out-value is cleared before the wrapper is asked, yes/no
// answers are VARIANT_BOOL, a text that cannot be made answers 0x80040503.
//
// Owner: the clients' references. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "automation/core/KqvMember.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

template <class Interface, class Wrapper, const CLSID* pclsid>
class CoKqvObject : public CComObjectRootEx<CComSingleThreadModel>,
                    public IDispatchImpl<Interface>,
                    public ISupportErrorInfoImpl<&__uuidof(Interface)>,
                    public IProvideClassInfo2Impl<pclsid, void, Interface, true>,
                    public CKqvInterface {
 public:
  using KqvObject = CoKqvObject;
  BEGIN_COM_MAP(KqvObject)
  COM_INTERFACE_ENTRY(Interface)
  COM_INTERFACE_ENTRY2(IDispatch, Interface)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  STDMETHOD(GetGUID)(DWORD, GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    return E_FAIL;
  }

  Wrapper& GetWrapper() { return wrapper_; }

 protected:
  template <class T, class Read>
  HRESULT Value(T* out, Read&& read) {
    return KqvMember(__uuidof(Interface), [&] {
      *out = T();
      *out = static_cast<T>(read(wrapper_));
      return S_OK;
    }, out);
  }
  template <class Read>
  HRESULT Flag(VARIANT_BOOL* out, Read&& read) {
    return KqvMember(__uuidof(Interface), [&] {
      *out = VARIANT_FALSE;
      return KqvPutBool(out, read(wrapper_));
    }, out);
  }
  template <class Read>
  HRESULT Text(BSTR* out, Read&& read) {
    return KqvMember(__uuidof(Interface), [&] {
      *out = nullptr;
      return KqvPutString(out, read(wrapper_));
    }, out);
  }

  // A VARIANT answer handed over as it is.
  template <class Read>
  HRESULT Variant(VARIANT* out, Read&& read) {
    return KqvMember(__uuidof(Interface), [&] {
      VariantInit(out);
      *out = read(wrapper_);
      return S_OK;
    }, out);
  }
  // A call without an out-value.
  template <class Act>
  HRESULT Do(Act&& act) {
    return KqvMember(__uuidof(Interface), [&] {
      act(wrapper_);
      return S_OK;
    });
  }

  Wrapper wrapper_;
};
