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

// Copies n bytes between ranges that do not overlap, short ones without a call.
inline void CopyShort(uint8_t* to, const uint8_t* from, size_t n) {
  if (n >= 8) {
    if (n > 16) {
      std::memcpy(to, from, n);
      return;
    }
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n >= 2) {
    uint16_t a, b;
    std::memcpy(&a, from, 2);
    std::memcpy(&b, from + n - 2, 2);
    std::memcpy(to, &a, 2);
    std::memcpy(to + n - 2, &b, 2);
  } else if (n == 1) {
    *to = *from;
  }
}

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

namespace {

// Expands the codes of the first `usable` of `length` bytes. The width grows
// up to `widest` bits: 12 for image strips; 13 for the packed resources, whose
// table is full at 4096 entries while the next code is one bit wider.
BOOL DecodeCodes(const uint8_t* codes, size_t usable, uint8_t* out, size_t capacity, size_t* produced,
                 int widest) {
  if (produced) *produced = 0;
  if (!codes || (!out && capacity > 0)) return FALSE;
  // Every table string already stands in the output: a code's string is
  // where the previous code's string began, one byte longer than that. So a
  // string is copied from earlier output instead of walked link by link.
  struct Tables {
    size_t offset[kMaxCodes];
    uint16_t length[kMaxCodes];
  };
  std::unique_ptr<Tables> t(new (std::nothrow) Tables);
  if (!t) return FALSE;
  for (unsigned i = 0; i < 256; ++i) t->length[i] = 1;
  int width = 9;
  unsigned maxCode = 511;
  unsigned next = kFirstFree;
  bool havePrevious = false;
  unsigned previous = 0;
  size_t previousAt = 0;  // where the previous code's string begins
  size_t pos = 0;
  size_t in = 0;
  // Input bits, the next one highest; `held` of them are counted. Below them
  // may stand the first bits of the next byte, the same ones a later refill
  // puts there.
  uint64_t bits = 0;
  int held = 0;
  auto done = [&](BOOL ok) {
    if (produced) *produced = pos;
    return ok;
  };
  for (;;) {
    if (held < width) {
      if (usable >= 8 && in <= usable - 8) {
        uint64_t word;
        std::memcpy(&word, codes + in, 8);
        bits |= __builtin_bswap64(word) >> held;
        const int taken = (64 - held) >> 3;
        in += static_cast<size_t>(taken);
        held += 8 * taken;
      } else {
        while (held < width) {
          if (in >= usable) return done(TRUE);
          bits |= static_cast<uint64_t>(codes[in++]) << (56 - held);
          held += 8;
        }
      }
    }
    const unsigned code = static_cast<unsigned>(bits >> (64 - width));
    bits <<= width;
    held -= width;
    if (code == kEnd) return done(TRUE);
    // Once an image strip's output has filled, any code but the end is an
    // error (a strip begins with a clear even when it holds nothing). A
    // packed resource fails only on a code that has to write: a clear
    // needs no room.
    if (pos == capacity && pos > 0 && widest == 12) return done(FALSE);
    if (code == kClear) {
      width = 9;
      maxCode = 511;
      next = kFirstFree;
      havePrevious = false;
      continue;
    }
    if (pos == capacity) return done(FALSE);
    if (code >= kMaxCodes) return done(FALSE);  // beyond a full table (13-bit codes)
    if (code > next || (code == next && !havePrevious)) return done(FALSE);
    if (!havePrevious) {
      if (code > 255) return done(FALSE);
      out[pos] = static_cast<uint8_t>(code);
      previous = code;
      previousAt = pos++;
      havePrevious = true;
      continue;
    }
    // A code not yet in the table is the previous string followed by its
    // own first byte: the same copy from the previous string's start, which
    // runs one byte into what it writes.
    const bool pending = code == next;
    const size_t n = pending ? t->length[previous] + 1u : t->length[code];
    if (n > capacity - pos) return done(FALSE);
    uint8_t* to = out + pos;
    if (code < 256) {
      *to = static_cast<uint8_t>(code);
    } else {
      const uint8_t* from = out + (pending ? previousAt : t->offset[code]);
      if (static_cast<size_t>(to - from) >= n)
        CopyShort(to, from, n);
      else
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    }
    if (next < kMaxCodes) {
      t->offset[next] = previousAt;
      t->length[next] = static_cast<uint16_t>(t->length[previous] + 1u);
      ++next;
      if (next >= maxCode && width < widest) {
        ++width;
        maxCode = (1u << width) - 1;
      }
    }
    previous = code;
    previousAt = pos;
    pos += n;
  }
}

}  // namespace

BOOL LzwDecode(const uint8_t* codes, size_t length, uint8_t* out, size_t capacity, size_t* produced) {
  // The last byte of an image strip carries only bits of EndOfInformation:
  // codes are taken from the bytes before it.
  return DecodeCodes(codes, length > 0 ? length - 1 : 0, out, capacity, produced, 12);
}

BOOL ExpandLzw(const uint8_t* codes, size_t length, uint8_t* out, size_t capacity, size_t* produced) {
  return DecodeCodes(codes, length, out, capacity, produced, 13);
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
  if (!ExpandLzw(block + 4, length - 4, out.data(), size, &produced) || produced != size) {
    out.clear();
    return FALSE;
  }
  return TRUE;
}
