/*
 * Decodes type-coded values from an IStream and keeps decoded values in a growable array of tagged
 * entries. ReadValue takes a two-byte code and then its payload through Read, and the typed
 * readers accept the result only for a matching code. Read, Skip and SeekTo share m_position and
 * the size taken at construction, which together bound the accesses.
 */
#include "dataserver/formats/QfbValueReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/com/Storage.h"
#include "platform/com/Utf16.h"

// A stream whose size cannot be had is dropped, so IsOpen reports false and reads fail. Positions
// count from 0 without a seek here, so the stream must be handed over at its start.
CQfbStreamReader::CQfbStreamReader(IStream* stream) : m_stream(stream) {
  STATSTG stat{};
  if (m_stream && SUCCEEDED(m_stream->Stat(&stat, STATFLAG_NONAME))) m_size = stat.cbSize.QuadPart;
  else m_stream = nullptr;
}

bool CQfbStreamReader::Read(void* buffer, uint64_t count) {
  if (!m_stream || count > Remaining()) return false;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // IStream counts are 32-bit, so a large request goes out in pieces of at most 1 GiB.
    const ULONG chunk = static_cast<ULONG>(count > 0x40000000u ? 0x40000000u : count);
    ULONG read = 0;
    if (FAILED(m_stream->Read(out, chunk, &read)) || read != chunk) return false;
    out += chunk;
    count -= chunk;
    m_position += chunk;
  }
  return true;
}

bool CQfbStreamReader::SeekTo(uint64_t position) {
  if (!m_stream || position > m_size) return false;
  LARGE_INTEGER move;
  move.QuadPart = static_cast<LONGLONG>(position);
  if (FAILED(m_stream->Seek(move, STREAM_SEEK_SET, nullptr))) return false;
  m_position = position;
  return true;
}

// Testing count against Remaining first keeps the addition from wrapping.
bool CQfbStreamReader::Skip(uint64_t count) { return count <= Remaining() && SeekTo(m_position + count); }

bool CQfbStreamReader::ReadValue(QfbValue& value) {
  value = QfbValue();
  uint8_t code[2];
  if (!Read(code, 2)) return false;
  value.type = static_cast<uint16_t>(code[0] | code[1] << 8);
  auto fixed = [&](int bytes) {
    uint8_t payload[8] = {};
    if (!Read(payload, bytes)) return false;
    if (value.type == 5) {
      std::memcpy(&value.real, payload, 8);
    } else {
      uint64_t v = 0;
      // Little-endian bytes are gathered from the highest down. A two-byte FE FF becomes 0xFFFE,
      // its bit 15 is set, and the extension below makes it -2.
      for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | payload[i];
      // Signed payloads keep their sign.
      if (bytes < 8 && (v >> (8 * bytes - 1)) & 1) v |= ~uint64_t(0) << (8 * bytes);
      value.integer = static_cast<int64_t>(v);
    }
    value.hasContent = true;
    return true;
  };
  switch (value.type) {
    case 0: return true;
    case 2: case 11: case 18: return fixed(2);
    case 3: case 4: case 10: case 19: case 22: case 23: return fixed(4);
    case 5: case 6: case 7: return fixed(8);
    case 16: case 17: return fixed(1);
    case 9: case 13: return false;  // an object saved in the value is not loaded
    default: break;
  }
  uint8_t countBytes[4];
  if (!Read(countBytes, 4)) return false;
  const uint32_t count = countBytes[0] | countBytes[1] << 8 | countBytes[2] << 16 | uint32_t(countBytes[3]) << 24;
  // A zero length succeeds without content, so ReadText rejects it although it accepts type 0 as
  // empty text.
  if (count == 0) return true;
  // The length is checked before the allocation, so a damaged count cannot ask for more memory
  // than the stream has bytes.
  if (count > Remaining()) return false;
  std::vector<uint8_t> bytes(count);
  if (!Read(bytes.data(), count)) return false;
  value.hasContent = true;
  if (value.type == 65) {
    value.blob = std::move(bytes);
    return true;
  }
  std::u16string wide;
  // Text ends at the first zero unit, and an odd last byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (c == 0) break;
    wide.push_back(c);
  }
  value.text = yrel::com::Utf16ToUtf8(wide);
  // Unlisted codes that get this far are stored as type 8, the code ReadText tests for.
  value.type = 8;
  return true;
}

bool CQfbStreamReader::ReadInt32(int32_t& out) {
  QfbValue v;
  // A value of another type has been consumed even though the call fails; out keeps its old
  // content.
  if (!ReadValue(v) || v.type != 3 || !v.hasContent) return false;
  out = static_cast<int32_t>(v.integer);
  return true;
}

bool CQfbStreamReader::ReadDouble(double& out) {
  QfbValue v;
  if (!ReadValue(v) || v.type != 5 || !v.hasContent) return false;
  out = v.real;
  return true;
}

bool CQfbStreamReader::ReadText(std::string& out) {
  QfbValue v;
  if (!ReadValue(v)) return false;
  if (v.type == 0) {
    out.clear();
    return true;
  }
  if (v.type != 8 || !v.hasContent) return false;
  out = v.text;
  return true;
}

bool CTaggedValueArray::Allocate(int count) {
  RemoveAll();
  return count >= 1 && Resize(count);
}

bool CTaggedValueArray::Resize(int count) {
  if (count < 0) return false;
  try {
    m_entries.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CTaggedValueArray::CopyFrom(const CTaggedValueArray& other) {
  if (&other == this) return true;
  try {
    m_entries = other.m_entries;
  } catch (const std::bad_alloc&) {
    m_entries.clear();
    return false;
  }
  return true;
}

CTaggedValueArray::Entry& CTaggedValueArray::GetAtGrow(int index) {
  if (index < 0 || (index >= GetSize() && !Resize(index + 1))) {
    // The shared entry is reset first because a caller may have written through a reference
    // returned earlier.
    m_empty = Entry();
    return m_empty;
  }
  return m_entries[static_cast<size_t>(index)];
}

bool CTaggedValueArray::InsertAt(int index, const Entry& entry) {
  if (index < 0) return false;
  // With three entries, index 10 becomes 3, which appends.
  const size_t at = std::min(static_cast<size_t>(index), m_entries.size());
  try {
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CTaggedValueArray::CreateAt(int index) { return InsertAt(index, Entry()); }

bool CTaggedValueArray::RemoveAt(int index) {
  if (index < 0 || index >= GetSize()) return false;
  m_entries.erase(m_entries.begin() + index);
  return true;
}

CTaggedValueArray::Entry& CTaggedValueArray::GetAt(int index) {
  if (index < 0 || index >= GetSize()) {
    m_empty = Entry();
    return m_empty;
  }
  return m_entries[static_cast<size_t>(index)];
}

// Entries with the right id but another type are passed over, and out is untouched when none fits.
bool CTaggedValueArray::FindTagValue(int32_t& out, int32_t id) const {
  for (const Entry& e : m_entries)
    if (e.id == id && e.value.type == 3 && e.value.hasContent) {
      out = static_cast<int32_t>(e.value.integer);
      return true;
    }
  return false;
}
