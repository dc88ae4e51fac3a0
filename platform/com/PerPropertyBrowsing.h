#pragma once
// What a property browser asks an object about one of its properties: the
// text of its value, its property page, and the named values it may take
// (the strings and cookies in task memory the caller frees).
#include "platform/com/Dispatch.h"

struct CALPOLESTR {
  ULONG cElems;
  LPOLESTR* pElems;
};

struct CADWORD {
  ULONG cElems;
  DWORD* pElems;
};

// No property page shows the property.
#define PERPROP_E_NOPAGEAVAILABLE static_cast<HRESULT>(0x80040200L)

struct IPerPropertyBrowsing : IUnknown {
  STDMETHOD(GetDisplayString)(DISPID dispid, BSTR* text) PURE;
  STDMETHOD(MapPropertyToPage)(DISPID dispid, CLSID* page) PURE;
  STDMETHOD(GetPredefinedStrings)(DISPID dispid, CALPOLESTR* strings, CADWORD* cookies) PURE;
  STDMETHOD(GetPredefinedValue)(DISPID dispid, DWORD cookie, VARIANT* value) PURE;

 protected:
  ~IPerPropertyBrowsing() = default;
};
YREL_DECLARE_IID(IPerPropertyBrowsing, 0x376BD3AA, 0x3845, 0x101B, 0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13);
