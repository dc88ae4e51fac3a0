#pragma once
// The automation face shared by the objects of a recording's parameter tree:
// the declarations every item class adds for its dispatch interface, and the
// slot bodies that hand a property to and from the class's own getter and
// setter (Get<Name>, Set<Name>), which follow the lock-compare-store-send
// pattern of the base. Members raise no automation exceptions: a null out
// pointer is the only failure.
#include <string>

#include "platform/afx/InterfacePart.h"
#include "platform/com/Bstr.h"

// Inside an item class that derives from COleAndDatabaseCommandTarget and
// AfxInterfacePart<Class, Interface>: its run-time class, maps and slots.
// AddRef and Release stay the object's one reference count either way.
#define YREL_PARAMETER_AUTOMATION(Class, MEMBERS)   \
  DECLARE_DYNCREATE(Class)                          \
  DECLARE_DISPATCH_MAP()                            \
  DECLARE_INTERFACE_MAP()                           \
 public:                                            \
  using COleAndDatabaseCommandTarget::AddRef;       \
  using COleAndDatabaseCommandTarget::Release;      \
  YREL_DISP_OVERRIDES(MEMBERS)

// The dispatch map naming the interface and the interface map answering its IID.
#define YREL_IMPLEMENT_PARAMETER_AUTOMATION(Class, Base, Interface) \
  IMPLEMENT_DYNCREATE(Class, Base)                                   \
  BEGIN_DISPATCH_MAP(Class, Base)                                    \
  DISP_INTERFACE(Interface)                                          \
  END_DISPATCH_MAP()                                                 \
  BEGIN_INTERFACE_MAP(Class, Base)                                   \
  INTERFACE_PART(Class, IID_##Interface, Interface)                  \
  END_INTERFACE_MAP()

namespace yrel::document {

inline HRESULT ReturnText(BSTR* out, const char* text) {
  if (!out) return E_POINTER;
  *out = yrel::com::BstrFromUtf8(text ? text : "");
  return *out ? S_OK : E_OUTOFMEMORY;
}

template <class T, class V>
HRESULT ReturnValue(T* out, V value) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

// An automation boolean: -1 for any non-zero value.
inline HRESULT ReturnBool(VARIANT_BOOL* out, long value) { return ReturnValue(out, value ? -1 : 0); }

inline HRESULT ReturnDispatch(IDispatch** out, CCmdTarget* target) {
  if (!out) return E_POINTER;
  *out = target ? target->GetIDispatch(TRUE) : nullptr;
  return S_OK;
}

inline std::string TextOf(BSTR text) { return yrel::com::BstrToUtf8(text); }

}  // namespace yrel::document

// Slot bodies of one property over Get<Name> and Set<Name>.
#define YREL_AUTOMATION_TEXT(Class, Name)                                                             \
  STDMETHODIMP Class::get_##Name(BSTR* value) { return yrel::document::ReturnText(value, Get##Name()); } \
  STDMETHODIMP Class::put_##Name(BSTR value) {                                                        \
    Set##Name(yrel::document::TextOf(value).c_str());                                                 \
    return S_OK;                                                                                      \
  }
#define YREL_AUTOMATION_VALUE(Class, Name, Type)                                                       \
  STDMETHODIMP Class::get_##Name(Type* value) { return yrel::document::ReturnValue(value, Get##Name()); } \
  STDMETHODIMP Class::put_##Name(Type value) {                                                         \
    Set##Name(value);                                                                                  \
    return S_OK;                                                                                       \
  }
