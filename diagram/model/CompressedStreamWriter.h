#pragma once
// CCompressedStreamWriter: produces a zlib stream (RFC 1950 around deflate
// blocks of RFC 1951) in memory, as the image class stores its pictures.
//
// Use: SetLevel, AppendInput, FinishInput, Encode, then GetAvailable and
// Read. Until the input is finished, nothing is coded while 260 bytes or
// fewer wait; otherwise all waiting input becomes one block, dynamic Huffman
// or stored, whichever is smaller. Matching is greedy over hash chains of
// the 32768-byte window, without deferred matching; a match never reaches
// past the position it is coded at. One thread at a time.
#include <cstdint>
#include <vector>

#include "diagram/model/DeflateFormat.h"
#include "platform/base/WinTypes.h"

class CCompressedStreamWriter {
 public:
  CCompressedStreamWriter();

  // 0, 1, 2, 3: match-chain limits 0, 16, 128, 32768; anything else is 2.
  void SetLevel(int level);
  HRESULT AppendInput(const void* bytes, size_t count);
  void FinishInput() { m_finished = true; }
  HRESULT Encode();
  size_t GetAvailable() const { return m_output.size() - m_readPosition; }
  // E_INVALIDARG (nothing copied) when fewer than count bytes are produced.
  HRESULT Read(void* buffer, size_t count);

 private:
  enum class State { Header, Blocks, Done };
  // One coded symbol: a literal (distance 0) or a length/distance pair.
  struct Symbol {
    uint16_t value;  // literal byte or match length
    uint16_t distance;
  };
  // Run-coded code lengths: a code-length symbol and its extra bits.
  struct LengthRun {
    uint8_t symbol;
    uint8_t extra;
  };

  void WriteHeader();
  void CodeBlock(size_t start, size_t end, bool final);
  void FindSymbols(size_t start, size_t end, std::vector<Symbol>& symbols);
  void Insert(size_t position);
  uint32_t Hash(size_t position) const;
  void WriteStored(size_t start, size_t end, bool final);
  static void RunCode(const uint8_t* lengths, int count, std::vector<LengthRun>& runs);
  void PutBits(uint32_t value, int count);
  void PutCode(uint16_t code, int length);
  void AlignToByte();

  int m_level = 2;
  int m_chainLimit = 128;
  std::vector<uint8_t> m_input;
  size_t m_consumed = 0;
  bool m_finished = false;
  std::vector<int64_t> m_head;  // newest position per hash, -1: none
  std::vector<int64_t> m_chain;  // per window slot: the older position of the same hash
  std::vector<uint8_t> m_output;
  size_t m_readPosition = 0;
  uint64_t m_bits = 0;
  int m_bitCount = 0;
  deflate_format::CAdler32 m_adler;
  State m_state = State::Header;
};
