#pragma once
// A set of spectral channels (columns of a reference matrix) or components
// (rows), one bit each, as wide as the set needs: a lambda stack may hold
// more channels than one machine word.
#include <cstddef>
#include <cstdint>
#include <vector>

class CChannelMask {
 public:
  CChannelMask() = default;
  // `bits` bits, all set or all clear.
  CChannelMask(int bits, bool set) { Reset(bits, set); }
  void Reset(int bits, bool set) {
    m_bits = bits > 0 ? bits : 0;
    m_words.assign(static_cast<size_t>((m_bits + 63) / 64), set ? ~std::uint64_t{0} : 0);
    if (set && m_bits % 64) m_words.back() = (std::uint64_t{1} << (m_bits % 64)) - 1;
  }
  int Bits() const { return m_bits; }
  bool Test(int bit) const {
    return bit >= 0 && bit < m_bits && (m_words[static_cast<size_t>(bit) >> 6] >> (bit & 63) & 1u);
  }
  void Set(int bit) {
    if (bit >= 0 && bit < m_bits) m_words[static_cast<size_t>(bit) >> 6] |= std::uint64_t{1} << (bit & 63);
  }
  void Clear(int bit) {
    if (bit >= 0 && bit < m_bits) m_words[static_cast<size_t>(bit) >> 6] &= ~(std::uint64_t{1} << (bit & 63));
  }
  bool Any() const {
    for (std::uint64_t w : m_words)
      if (w) return true;
    return false;
  }
  int Count() const {
    int n = 0;
    for (std::uint64_t w : m_words) n += __builtin_popcountll(w);
    return n;
  }
  // This AND other, bit for bit (the shorter set's missing bits are clear).
  void And(const CChannelMask& other) {
    for (size_t i = 0; i < m_words.size(); ++i) m_words[i] &= i < other.m_words.size() ? other.m_words[i] : 0;
  }
  bool operator==(const CChannelMask& other) const { return m_bits == other.m_bits && m_words == other.m_words; }
  bool operator!=(const CChannelMask& other) const { return !(*this == other); }

 private:
  int m_bits = 0;
  std::vector<std::uint64_t> m_words;
};
