#include "uiroot/framework/CommandGroupList.h"

#include <exception>
#include <string>

#include "platform/base/DebugOutput.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

CCommandGroupList::CCommandGroupList() {
  for (VARIANT& value : m_Values) {
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 0;
  }
}

CCommandGroupList::~CCommandGroupList() {
  // Listeners that outlive the store forget it.
  for (int i = 0; i < m_Listeners.GetCount(); ++i) m_Listeners.GetAt(i)->m_pStore = nullptr;
  for (VARIANT& value : m_Values) VariantClear(&value);
}

bool CCommandGroupList::AddGroup(CSharedValueListener* listener) {
  if (!listener) return false;
  for (int i = 0; i < m_Listeners.GetCount(); ++i)
    if (m_Listeners.GetAt(i) == listener) return true;
  if (!m_Listeners.Add(listener)) return false;
  listener->m_pStore = this;
  return true;
}

void CCommandGroupList::RemoveGroup(CSharedValueListener* listener) {
  for (int i = 0; i < m_Listeners.GetCount(); ++i) {
    if (m_Listeners.GetAt(i) != listener) continue;
    m_Listeners.RemoveAt(i);
    listener->m_pStore = nullptr;
    return;
  }
}

// Last attached first; a listener that leaves during the call shortens the
// walk. A listener that throws is logged and passed over: the others still
// hear the broadcast, which then answers false.
template <class Call>
bool CCommandGroupList::Broadcast(Call call) {
  bool heard = true;
  for (int i = m_Listeners.GetCount() - 1; i >= 0; --i) {
    if (i >= m_Listeners.GetCount()) continue;
    try {
      call(m_Listeners.GetAt(i));
    } catch (const std::exception& error) {
      heard = false;
      OutputDebugStringA((std::string("Frontis: a command group's handler failed: ") + error.what() + "\n").c_str());
    } catch (...) {
      heard = false;
      OutputDebugStringA("Frontis: a command group's handler failed\n");
    }
  }
  return heard;
}

void CCommandGroupList::DispatchEvent(LONG eventNumber, const VARIANT& value) {
  Broadcast([&](CSharedValueListener* listener) { listener->OnEvent(eventNumber, value); });
}

bool CCommandGroupList::DispatchPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                              const VARIANT& value) {
  return Broadcast([&](CSharedValueListener* listener) {
    listener->OnObjectPropertyChanged(eventNumber, objectName, propertyNumber, value);
  });
}

bool CCommandGroupList::NotifySharedValue(LONG index) {
  VARIANT empty;
  VariantInit(&empty);
  return Broadcast([&](CSharedValueListener* listener) { listener->OnSharedValueChanged(index, empty); });
}

bool CCommandGroupList::SetValue(LONG index, const VARIANT& value) {
  if (index < 0 || index >= kValueCount) return false;
  VARIANT& stored = m_Values[index];
  const bool same = m_Set[index] && stored.vt == value.vt &&
                    ((value.vt == VT_I4 && stored.lVal == value.lVal) || (value.vt == VT_R8 && stored.dblVal == value.dblVal));
  VariantClear(&stored);
  VariantCopy(&stored, &value);
  const bool first = !m_Set[index];
  m_Set[index] = true;
  if (same && !first) return true;
  return Broadcast([&](CSharedValueListener* listener) { listener->OnSharedValueChanged(index, value); });
}

bool CCommandGroupList::SetSharedLong(LONG index, LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return SetValue(index, v);
}

bool CCommandGroupList::SetSharedDouble(LONG index, double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return SetValue(index, v);
}

bool CCommandGroupList::GetSharedDouble(LONG index, double& value) const {
  if (index < 0 || index >= kValueCount || !m_Set[index]) return false;
  const VARIANT& stored = m_Values[index];
  value = stored.vt == VT_R8 ? stored.dblVal : static_cast<double>(stored.lVal);
  return true;
}

bool CCommandGroupList::GetSharedLong(LONG index, ULONG& value) const {
  if (index < 0 || index >= kValueCount || !m_Set[index]) return false;
  const VARIANT& stored = m_Values[index];
  value = stored.vt == VT_R8 ? static_cast<ULONG>(static_cast<LONG>(stored.dblVal)) : static_cast<ULONG>(stored.lVal);
  return true;
}

}  // namespace frontis
