#pragma once
// One item of the scan information of a recording (the recording itself, a
// laser, a track, a channel, a timer or a marker): its values by tag and its
// collections by level tag. A collection that is absent writes no level; an
// empty one writes its start and end. Plain value tree owned by the caller;
// the recording's objects fill it and take it over.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ScanInfoValue {
  int32_t integer = 0;
  double number = 0;
  std::string text;  // UTF-8
};

class CScanInfoItem {
 public:
  explicit CScanInfoItem(uint32_t kind = 0) : m_kind(kind) {}

  uint32_t Kind() const { return m_kind; }
  void SetInteger(uint32_t tag, int32_t v) { m_values[tag].integer = v; }
  void SetBoolean(uint32_t tag, bool v) { m_values[tag].integer = v ? -1 : 0; }
  void SetDouble(uint32_t tag, double v) { m_values[tag].number = v; }
  void SetText(uint32_t tag, const std::string& v) { m_values[tag].text = v; }
  bool Has(uint32_t tag) const { return m_values.count(tag) != 0; }
  // Absent values read as 0 and "".
  int32_t Integer(uint32_t tag) const;
  double Double(uint32_t tag) const;
  std::string Text(uint32_t tag) const;
  const std::map<uint32_t, ScanInfoValue>& Values() const { return m_values; }

  // The collection of a level, created empty when absent.
  std::vector<CScanInfoItem>& Collection(uint32_t level) { return m_collections[level]; }
  const std::vector<CScanInfoItem>* FindCollection(uint32_t level) const;

  bool operator==(const CScanInfoItem& other) const;

 private:
  uint32_t m_kind;
  std::map<uint32_t, ScanInfoValue> m_values;
  std::map<uint32_t, std::vector<CScanInfoItem>> m_collections;
};
