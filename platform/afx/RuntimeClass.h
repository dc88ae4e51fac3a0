#pragma once
// Run-time class information: the class name, its base, and a factory for
// classes that can be created by name. Each class declares one static
// instance; they link themselves into one process-wide list at start-up.
//
// Threads: the list changes only as modules are loaded and unloaded.
#include "platform/base/WinTypes.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();  // null: not creatable
  CRuntimeClass* m_pBaseClass;
  CRuntimeClass* m_pNextClass;

  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // The registered class with a name (exact, case-sensitive), or null.
  static CRuntimeClass* FromName(LPCSTR className);
  static CObject* CreateObject(LPCSTR className);
};

// Puts a class into the list; used by IMPLEMENT_DYNAMIC. Its end takes the
// class out again: a module unloaded leaves no class behind in the list.
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* newClass);
  ~AFX_CLASSINIT();
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
  CRuntimeClass* m_pClass;  // null when the class was listed already
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)        \
 public:                                   \
  static CRuntimeClass* GetThisClass();    \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

// Classes stored by CArchive: creatable by name, with a schema number
// that a loaded object's must equal.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, creator) \
  IMPLEMENT_RUNTIMECLASS_SCHEMA(class_name, base_class_name, creator, 0xFFFF)

#define IMPLEMENT_RUNTIMECLASS_SCHEMA(class_name, base_class_name, creator, schema)                      \
  CRuntimeClass* class_name::GetThisClass() {                                                            \
    static CRuntimeClass info = {#class_name, sizeof(class_name), schema, creator,                       \
                                 RUNTIME_CLASS(base_class_name), nullptr};                               \
    return &info;                                                                                        \
  }                                                                                                      \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }               \
  static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)           \
  CObject* class_name::CreateObject() { return new class_name; }   \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)    \
  CObject* class_name::CreateObject() { return new class_name; } \
  IMPLEMENT_RUNTIMECLASS_SCHEMA(class_name, base_class_name, class_name::CreateObject, schema)
