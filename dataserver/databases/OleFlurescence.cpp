/*
 * Holds a fluorophore's name and eight range limits and offers them to automation clients. The COM
 * accessors convert and check pointers, then go through SetName, GetRange and SetRange, whose
 * setters also call SendToHardware. ReadRecord and Assign fill the fields directly and so bypass
 * that call.
 */
#include "dataserver/databases/OleFlurescence.h"

#include <climits>

#include "dataserver/foundation/DatabaseAccess.h"
#include "platform/com/Bstr.h"

BEGIN_DISPATCH_MAP(COleFlurescence, COleAndDatabaseCommandTarget)
  DISP_INTERFACE(IOleFlurescence)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFlurescence, COleAndDatabaseCommandTarget)
  INTERFACE_PART(COleFlurescence, IID_IOleFlurescence, IOleFlurescence)
END_INTERFACE_MAP()

COleFlurescence::COleFlurescence() : COleAndDatabaseCommandTarget(nullptr) { EnableAutomation(); }

STDMETHODIMP COleFlurescence::get_Name(BSTR* value) {
  if (!value) return E_POINTER;
  *value = yrel::com::BstrFromUtf8(static_cast<const char*>(m_name));
  // A null string can only mean that the conversion failed, since an empty name still needs a BSTR
  // of its own.
  return *value ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleFlurescence::put_Name(BSTR value) {
  SetName(yrel::com::BstrToUtf8(value).c_str());
  return S_OK;
}

HRESULT COleFlurescence::GetRangeValue(int index, LONG* value) {
  if (!value) return E_POINTER;
  *value = GetRange(index);
  return S_OK;
}

HRESULT COleFlurescence::PutRangeValue(int index, LONG value) {
  SetRange(index, value);
  return S_OK;
}

// Indexed like m_ranges, so the order must match the index numbers used by the property accessors.
const char* const COleFlurescence::kRangeColumns[8] = {
    "Excitation 1 from", "Excitation 1 to", "Excitation 2 from", "Excitation 2 to",
    "Emission 1 from",   "Emission 1 to",   "Emission 2 from",   "Emission 2 to",
};

void COleFlurescence::SetName(const char* value) {
  m_name.Assign(value ? value : "");
  SendToHardware();
}

long COleFlurescence::GetRange(int index) const { return index >= 0 && index < 8 ? m_ranges[index] : 0; }

void COleFlurescence::SetRange(int index, long value) {
  // An index outside 0 to 7 changes nothing and sends nothing.
  if (index < 0 || index >= 8) return;
  m_ranges[index] = value;
  SendToHardware();
}

COleAndDatabaseCommandTarget* COleFlurescence::Assign(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleFlurescence*>(source);
  // A null source, one of another class or the object itself leaves the values as they are.
  if (from == nullptr || from == this) return this;
  m_name = from->m_name;
  for (int i = 0; i < 8; ++i) m_ranges[i] = from->m_ranges[i];
  return this;
}

BOOL COleFlurescence::ReadRecord(CDaoDatabaseAccess* access) {
  // The name is required and decides the result; the ranges below do not affect it.
  if (access == nullptr || !access->GetFieldString(m_name, "Name", "")) return FALSE;
  // A range that cannot be read keeps 0.
  for (int i = 0; i < 8; ++i) access->GetFieldLong(m_ranges[i], kRangeColumns[i], 0, LONG_MIN, LONG_MAX);
  return TRUE;
}
