/*
 * Looks up values and collections of a scan item without inserting what is absent, and compares
 * two items through all their nested levels.
 */
#include "dataserver/formats/ScanInfoItem.h"

int32_t CScanInfoItem::Integer(uint32_t tag) const {
  const auto it = m_values.find(tag);
  return it == m_values.end() ? 0 : it->second.integer;
}

double CScanInfoItem::Double(uint32_t tag) const {
  const auto it = m_values.find(tag);
  return it == m_values.end() ? 0.0 : it->second.number;
}

std::string CScanInfoItem::Text(uint32_t tag) const {
  const auto it = m_values.find(tag);
  return it == m_values.end() ? std::string() : it->second.text;
}

const std::vector<CScanInfoItem>* CScanInfoItem::FindCollection(uint32_t level) const {
  const auto it = m_collections.find(level);
  return it == m_collections.end() ? nullptr : &it->second;
}

bool CScanInfoItem::operator==(const CScanInfoItem& other) const {
  // Comparing the collections comes back to this operator for every nested item, in order.
  if (m_kind != other.m_kind || m_values.size() != other.m_values.size() || m_collections != other.m_collections)
    return false;
  // Both maps have the same size here, so finding each tag of this item in the other also rules
  // out extra tags there.
  for (const auto& [tag, v] : m_values) {
    const auto it = other.m_values.find(tag);
    if (it == other.m_values.end() || it->second.integer != v.integer || it->second.number != v.number ||
        it->second.text != v.text)
      return false;
  }
  return true;
}
