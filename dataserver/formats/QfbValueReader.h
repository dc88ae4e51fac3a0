#pragma once
// Reading the typed values of the structured-storage image files: a 16-bit
// type code and its payload. Every count is bounded by what is left of the
// stream, a short read fails the value, and objects saved in a value are
// never loaded (the value fails).
#include <cstdint>
#include <string>
#include <vector>

struct IStream;

struct QfbValue {
  uint16_t type = 0;
  bool hasContent = false;
  int64_t integer = 0;  // the 1-, 2- and 4-byte payloads
  double real = 0;      // type 5
  std::string text;     // the wide texts, as UTF-8
  std::vector<uint8_t> blob;  // type 65
};

class CQfbStreamReader {
 public:
  explicit CQfbStreamReader(IStream* stream);
  bool IsOpen() const { return m_stream != nullptr; }
  bool Read(void* buffer, uint64_t count);
  bool Skip(uint64_t count);
  uint64_t Position() const { return m_position; }
  bool SeekTo(uint64_t position);
  uint64_t Remaining() const { return m_size > m_position ? m_size - m_position : 0; }

  bool ReadValue(QfbValue& value);
  // Only type 3, only type 5, empty or text.
  bool ReadInt32(int32_t& out);
  bool ReadDouble(double& out);
  bool ReadText(std::string& out);

 private:
  IStream* m_stream;
  uint64_t m_size = 0, m_position = 0;
};

// The tag table's entries: a value, its id and an attribute. The importer
// fills it with Allocate and reads it with GetAt; the other operations keep
// it a complete array of entries.
class CTaggedValueArray {
 public:
  struct Entry {
    QfbValue value;
    int32_t attribute = 0;
    int32_t id = 0;
  };
  virtual ~CTaggedValueArray() = default;
  // Frees everything and makes `count` empty entries; false below 1 or out of memory.
  virtual bool Allocate(int count);
  // Keeps the first `count` entries, adding empty ones; false below 0 or out of memory.
  virtual bool Resize(int count);
  // Every entry of `other` copied (value, attribute and id); false out of memory.
  virtual bool CopyFrom(const CTaggedValueArray& other);
  // A shared empty entry out of range.
  virtual Entry& GetAt(int index);
  // The entry at index, the array grown to hold it; the shared empty entry
  // for a negative index or out of memory.
  virtual Entry& GetAtGrow(int index);
  // A copy of `entry` before the entry at index (at the end past it).
  virtual bool InsertAt(int index, const Entry& entry);
  // A new empty entry before the entry at index (at the end past it).
  virtual bool CreateAt(int index);
  // False out of range.
  virtual bool RemoveAt(int index);
  void RemoveAll() { m_entries.clear(); }
  int GetSize() const { return static_cast<int>(m_entries.size()); }
  // The first 32-bit integer entry with that id.
  bool FindTagValue(int32_t& out, int32_t id) const;

 private:
  std::vector<Entry> m_entries;
  Entry m_empty;
};
