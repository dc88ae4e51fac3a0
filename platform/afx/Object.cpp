/*
 * Keeps a linked list of run-time classes, finds them by name and follows base links for kind
 * tests. Constructing an AFX_CLASSINIT enters its class; destroying it takes the class out.
 */
#include "platform/afx/Object.h"

#include <cstring>

namespace {

CRuntimeClass*& FirstClass() {
  // A local static, so the head exists for the first AFX_CLASSINIT whatever order static objects
  // are built in.
  static CRuntimeClass* first = nullptr;
  return first;
}

}  // namespace

CRuntimeClass* CObject::GetThisClass() {
  static CRuntimeClass info = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
  return &info;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* newClass) : m_pClass(nullptr) {
  // A class whose code two modules carry (one class information for both)
  // is listed once, by the first: listed again, it would close the list
  // into a ring.
  for (const CRuntimeClass* c = FirstClass(); c; c = c->m_pNextClass)
    if (c == newClass) return;
  // Set only when this instance listed the class; otherwise it stays null and the destructor
  // leaves the list alone.
  m_pClass = newClass;
  newClass->m_pNextClass = FirstClass();
  FirstClass() = newClass;
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
  if (!m_pClass) return;
  // Walks the links themselves, so removing the first class needs no special case.
  for (CRuntimeClass** at = &FirstClass(); *at; at = &(*at)->m_pNextClass)
    if (*at == m_pClass) {
      *at = m_pClass->m_pNextClass;
      return;
    }
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // Starts at this class: a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (!className) return nullptr;
  if (std::strcmp(className, "CObject") == 0) return CObject::GetThisClass();
  for (CRuntimeClass* c = FirstClass(); c; c = c->m_pNextClass)
    if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  CRuntimeClass* c = FromName(className);
  return c ? c->CreateObject() : nullptr;
}
