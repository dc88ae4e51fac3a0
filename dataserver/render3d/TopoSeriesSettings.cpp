/*
 * Wraps a vector of entries so that bad indices and failed allocations end in a false result, a
 * spare entry or no action instead of an exception. Resizing, inserting and erasing can move the
 * entries, so a reference from ElementAt must be fetched again afterwards.
 */
#include "dataserver/render3d/TopoSeriesSettings.h"

#include <new>

bool CTopoSeriesSettings::SetSize(int size) {
  if (size < 0) return false;
  try {
    m_entries.resize(static_cast<size_t>(size));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

CRender3dPropertiesEx& CTopoSeriesSettings::ElementAt(int index) {
  if (index < 0 || index >= GetSize()) {
    // Reset on each miss, so nothing written through an earlier bad index shows up later.
    m_template = CRender3dPropertiesEx{};
    return m_template;
  }
  return m_entries[static_cast<size_t>(index)];
}

const CRender3dPropertiesEx& CTopoSeriesSettings::ElementAt(int index) const {
  // The cast is allowed because the other overload changes nothing but the mutable m_template.
  return const_cast<CTopoSeriesSettings*>(this)->ElementAt(index);
}

bool CTopoSeriesSettings::InsertAt(int index, const CRender3dPropertiesEx& entry) {
  // An index equal to the size is valid and appends, which Add relies on.
  if (index < 0 || index > GetSize()) return false;
  try {
    m_entries.insert(m_entries.begin() + index, entry);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void CTopoSeriesSettings::RemoveAt(int index) {
  if (index >= 0 && index < GetSize()) m_entries.erase(m_entries.begin() + index);
}

bool CTopoSeriesSettings::CopyFrom(const CTopoSeriesSettings& other) {
  if (&other == this) return true;
  try {
    // The copy that can throw comes first, so the flags change only once the entries have arrived.
    m_entries = other.m_entries;
  } catch (const std::exception&) {
    return false;
  }
  further = other.further;
  interpolateViewAngle = other.interpolateViewAngle;
  interpolateLight = other.interpolateLight;
  interpolateMaterial = other.interpolateMaterial;
  return true;
}
