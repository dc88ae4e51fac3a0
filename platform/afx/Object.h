#pragma once
// The root of the framework's classes: run-time class information and
// IsKindOf. Objects are owned as each subclass says (windows and documents
// usually by the framework, which deletes them when they end).
#include "platform/afx/RuntimeClass.h"

class CArchive;

class CObject {
 public:
  virtual ~CObject() = default;
  static CRuntimeClass* GetThisClass();
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const { return GetRuntimeClass()->IsDerivedFrom(runtimeClass); }
  // Writes or reads the object's own data (see CArchive::IsStoring).
  virtual void Serialize(CArchive&) {}

 protected:
  CObject() = default;
};

// A checked downcast: null when the object is not of the class.
template <typename T>
T* DYNAMIC_DOWNCAST_IMPL(CObject* object) {
  return object && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(object) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) DYNAMIC_DOWNCAST_IMPL<class_name>(object)
#define STATIC_DOWNCAST(class_name, object) static_cast<class_name*>(object)
