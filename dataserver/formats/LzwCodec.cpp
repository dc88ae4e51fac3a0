#include "dataserver/formats/LzwCodec.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr unsigned kClear = 256;
constexpr unsigned kEnd = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kMaxCodes = 4096;

// Packs codes most significant bit first; refuses any byte beyond capacity.
class CodeWriter {
 public:
  CodeWriter(uint8_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {}
  bool Put(unsigned code, int width) {
    m_bits = (m_bits << width) | code;
    m_held += width;
    while (m_held >= 8) {
      if (m_pos >= m_capacity) return false;
      m_held -= 8;
      m_out[m_pos++] = static_cast<uint8_t>(m_bits >> m_held);
    }
    return true;
  }
  // The length with the partly used last byte; 0 when that byte does not fit.
  size_t Finish() {
    if (m_held > 0) {
      if (m_pos >= m_capacity) return 0;
      m_out[m_pos++] = static_cast<uint8_t>(m_bits << (8 - m_held));
    }
    return m_pos;
  }

 private:
  uint8_t* m_out;
  size_t m_capacity;
  size_t m_pos = 0;
  uint64_t m_bits = 0;
  int m_held = 0;
};

// Frees the stream's table entries on every way out.
struct TableReset {
  CLzwEncoderTables& tables;
  ~TableReset() { tables.ResetUsed(); }
};

}  // namespace

size_t LzwEncode(CLzwEncoderTables& tables, const uint8_t* src, size_t length, uint8_t* out, size_t capacity) {
  if (!tables.IsPrepared() || !out || capacity < 2) return 0;
  TableReset reset{tables};
  CodeWriter writer(out, capacity);
  int width = 9;
  if (!writer.Put(kClear, width)) return 0;
  if (length > 0) {
    unsigned prefix = src[0];
    unsigned next = kFirstFree;
    for (size_t k = 1; k < length; ++k) {
      const uint8_t ch = src[k];
      const uint32_t index = prefix * 256u + ch;
      const uint16_t code = tables.Lookup(index);
      if (code != CLzwEncoderTables::kUnused) {
        prefix = code;
        continue;
      }
      if (next == kMaxCodes - 2) {
        if (!writer.Put(prefix, width) || !writer.Put(kClear, width)) return 0;
        tables.ResetUsed();
        next = kFirstFree;
        width = 9;
      } else {
        tables.Set(index, static_cast<uint16_t>(next));
        if (!writer.Put(prefix, width)) return 0;
        ++next;
        if (next & (1u << width)) ++width;
      }
      prefix = ch;
    }
    if (!writer.Put(prefix, width)) return 0;
  }
  if (!writer.Put(kEnd, width)) return 0;
  return writer.Finish();
}

BOOL LzwDecode(const uint8_t* codes, size_t length, uint8_t* out, size_t capacity, size_t* produced) {
  if (produced) *produced = 0;
  if (!codes || (!out && capacity > 0)) return FALSE;
  // Strings are written back to front straight into the output, walking
  // prefix links from the last byte; lengths say where each one ends.
  struct Tables {
    uint16_t prefix[kMaxCodes];
    uint16_t length[kMaxCodes];
    uint8_t suffix[kMaxCodes];
  };
  std::unique_ptr<Tables> t(new (std::nothrow) Tables);
  if (!t) return FALSE;
  for (unsigned i = 0; i < 256; ++i) {
    t->prefix[i] = kMaxCodes;
    t->length[i] = 1;
    t->suffix[i] = static_cast<uint8_t>(i);
  }
  int width = 9;
  unsigned maxCode = 511;
  unsigned next = kFirstFree;
  bool havePrevious = false;
  unsigned previous = 0;
  uint8_t first = 0;
  size_t pos = 0;
  size_t in = 0;
  uint32_t bits = 0;
  int held = 0;
  auto done = [&](BOOL ok) {
    if (produced) *produced = pos;
    return ok;
  };
  for (;;) {
    // The last input byte carries only bits of EndOfInformation.
    while (held < width) {
      if (in + 1 >= length) return done(TRUE);
      bits |= static_cast<uint32_t>(codes[in++]) << (24 - held);
      held += 8;
    }
    const unsigned code = bits >> (32 - width);
    bits <<= width;
    held -= width;
    if (code == kEnd) return done(TRUE);
    if (code == kClear) {
      width = 9;
      maxCode = 511;
      next = kFirstFree;
      havePrevious = false;
      continue;
    }
    if (pos == capacity) return done(FALSE);  // more data after a full output
    if (code > next || (code == next && !havePrevious)) return done(FALSE);
    if (!havePrevious) {
      if (code > 255) return done(FALSE);
      out[pos++] = static_cast<uint8_t>(code);
      previous = code;
      first = static_cast<uint8_t>(code);
      havePrevious = true;
      continue;
    }
    // The string of the code; one not yet in the table is the previous
    // string followed by its own first byte.
    const bool pending = code == next;
    const size_t n = pending ? t->length[previous] + 1u : t->length[code];
    if (n > capacity - pos) return done(FALSE);
    uint8_t* end = out + pos + n;
    unsigned walk = code;
    if (pending) {
      *--end = first;
      walk = previous;
    }
    while (walk > 256) {
      *--end = t->suffix[walk];
      walk = t->prefix[walk];
    }
    *--end = static_cast<uint8_t>(walk);
    first = static_cast<uint8_t>(walk);
    if (next < kMaxCodes) {
      t->prefix[next] = static_cast<uint16_t>(previous);
      t->suffix[next] = first;
      t->length[next] = static_cast<uint16_t>(t->length[previous] + 1u);
      ++next;
      if (next >= maxCode && width < 12) {
        ++width;
        maxCode = (1u << width) - 1;
      }
    }
    previous = code;
    pos += n;
  }
}

BOOL LzwExpand(const uint8_t* block, size_t length, std::vector<uint8_t>& out) {
  out.clear();
  if (!block || length < 4) return FALSE;
  const size_t size = static_cast<size_t>(block[0]) | static_cast<size_t>(block[1]) << 8 |
                      static_cast<size_t>(block[2]) << 16 | static_cast<size_t>(block[3]) << 24;
  // One code yields at most 4096 bytes; a larger claim is corrupt.
  if (size / kMaxCodes > length * 8 / 9 + 1) return FALSE;
  try {
    out.resize(size);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  size_t produced = 0;
  if (!LzwDecode(block + 4, length - 4, out.data(), size, &produced) || produced != size) {
    out.clear();
    return FALSE;
  }
  return TRUE;
}
