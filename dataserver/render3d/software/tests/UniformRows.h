#pragma once
// Rows of one sample value per channel for the stage tests of modes 3 and 5:
// `count` samples (and a few beyond, for the eight-wide loads) of one or two
// bytes by the channel's data type; Rows() holds one pointer per channel.
#include <cstddef>
#include <vector>

#include "platform/base/WinTypes.h"

class UniformRows {
 public:
  UniformRows(const std::vector<int>& types, const std::vector<int>& samples, int count)
      : m_bytes(types.size()), m_words(types.size()), m_rows(types.size()) {
    for (size_t c = 0; c < types.size(); ++c) {
      m_bytes[c].assign(static_cast<size_t>(count) + 8, static_cast<BYTE>(samples[c]));
      m_words[c].assign(static_cast<size_t>(count) + 8, static_cast<WORD>(samples[c]));
      m_rows[c] = types[c] == 1 ? static_cast<const void*>(m_bytes[c].data()) : m_words[c].data();
    }
  }
  const void* const* Rows() const { return m_rows.data(); }

 private:
  std::vector<std::vector<BYTE>> m_bytes;
  std::vector<std::vector<WORD>> m_words;
  std::vector<const void*> m_rows;
};
