#pragma once
// CCompressedStreamReader: restores a zlib stream (RFC 1950 around deflate
// blocks of RFC 1951) from memory, as the image class and the cursor images
// store their pictures.
//
// Use: AppendInput the compressed bytes, FinishInput once, Decode, then
// GetAvailable and Read. Decode stops and waits for more input while 288
// bytes or fewer lie ahead; FinishInput's padding lets the real stream be
// decoded to its end. Every format error, a wrong checksum and a trailer in
// the padding are E_UNEXPECTED (recorded); what was decoded stays readable.
// A stream with a preset dictionary is refused. One thread at a time.
#include <cstdint>
#include <vector>

#include "diagram/model/DeflateFormat.h"
#include "platform/base/WinTypes.h"

class CCompressedStreamReader {
 public:
  CCompressedStreamReader();

  HRESULT AppendInput(const void* bytes, size_t count);
  HRESULT FinishInput();
  HRESULT Decode();
  size_t GetAvailable() const { return m_output.size() - m_readPosition; }
  // E_INVALIDARG (nothing copied) when fewer than count bytes are decoded.
  HRESULT Read(void* buffer, size_t count);
  bool IsDone() const { return m_state == State::Done; }

 private:
  enum class State { Header, BlockHeader, Huffman, Stored, Trailer, Done, Failed };
  // Canonical Huffman decoding: codes per length and symbols in code order.
  struct Code {
    uint16_t count[16];
    std::vector<uint16_t> symbol;
  };
  // Read position, saved before a step that may run out of input.
  struct Mark {
    size_t position;
    uint64_t bits;
    int bitCount;
  };

  HRESULT Step(bool* progressed);
  HRESULT ReadBlockHeader();
  HRESULT ReadDynamicCodes();
  HRESULT DecodeSymbols();
  HRESULT CopyStored();
  HRESULT ReadTrailer();
  HRESULT Fail();
  static bool BuildCode(Code& code, const uint8_t* lengths, int count);
  int DecodeSymbol(const Code& code);
  uint32_t Bits(int count);
  void AlignToByte();
  size_t Ahead() const { return m_input.size() - m_position; }
  Mark Save() const { return Mark{m_position, m_bits, m_bitCount}; }
  void Restore(const Mark& mark);
  void Emit(const uint8_t* bytes, size_t count);

  std::vector<uint8_t> m_input;
  size_t m_padding = 0;
  bool m_finished = false;
  size_t m_position = 0;
  uint64_t m_bits = 0;
  int m_bitCount = 0;
  bool m_short = false;  // a read ran past the input
  State m_state = State::Header;
  bool m_finalBlock = false;
  uint32_t m_storedLeft = 0;
  Code m_literals;
  Code m_distances;
  const Code* m_literalCode = nullptr;  // the current block's codes
  const Code* m_distanceCode = nullptr;
  bool m_fixedBuilt = false;
  Code m_fixedLiterals;
  Code m_fixedDistances;
  std::vector<uint8_t> m_output;
  size_t m_readPosition = 0;
  deflate_format::CAdler32 m_adler;
};
