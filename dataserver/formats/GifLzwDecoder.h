#pragma once
// The GIF reader's LZW decoder: sub-blocks in, at most `limit` indexes out
// (a longer stream is dropped past the image). Every code is checked
// against the table. One object per image, on the calling thread.
#include <cstddef>
#include <cstdint>
#include <vector>

class CProgressThread;
class CWorkerThread;

class CGifLzwDecoder {
 public:
  CGifLzwDecoder();
  // `data` starts at the minimum code size byte; `used` receives the bytes
  // taken, up to and including the zero-length block that ends the data.
  // 1 decoded, -1 stopped, 0 for damaged data.
  int Decode(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& indexes, size_t& used,
             CProgressThread* progress, CWorkerThread* stopSource);

 private:
  std::vector<uint8_t> m_suffix;
  std::vector<uint16_t> m_prefix;
  std::vector<uint8_t> m_stack;
};
