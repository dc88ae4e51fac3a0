/*
 * The first Encode writes the stream header, and each call then turns the waiting input into one
 * coded block or a run of stored ones. CodeBlock has FindSymbols split the bytes into literals and
 * matches, counts them, gets code lengths from the counts and works out the exact size before it
 * writes a bit. Positions are indexes into m_input, which is never trimmed, so a block can match
 * bytes of earlier blocks. The bit buffer also lives on between blocks, as a dynamic block may end
 * within a byte. Once the input is finished, the last block is marked final and the checksum
 * closes the stream.
 */
#include "diagram/model/CompressedStreamWriter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/HuffmanLengths.h"
#include "platform/com/HResult.h"

using namespace deflate_format;

namespace {

constexpr size_t kHoldBack = 260;
constexpr size_t kStoredMax = 32768;
constexpr int kHashSize = 1 << 15;

// Finds the last table entry whose base is not above the length; the extra bits carry the rest.
// Length 14 gives index 9 with base 13 and a rest of 1. The length must be at least 3, or the
// search would run off the front of the table.
int LengthSymbol(int length) {
  int s = 28;
  while (kLengthBase[s] > length) --s;
  return s;
}

// Works the same way for distances from 1 up: distance 6 gives index 4 with base 5 and a rest of
// 1.
int DistanceSymbol(int distance) {
  int s = 29;
  while (kDistanceBase[s] > distance) --s;
  return s;
}

// Deflate sends Huffman codes from their top bit, while PutBits sends the lowest bit first. Code
// 110 of length 3 becomes 011.
uint16_t Reverse(uint16_t code, int length) {
  uint16_t reversed = 0;
  for (int i = 0; i < length; ++i) {
    reversed = static_cast<uint16_t>((reversed << 1) | (code & 1));
    code >>= 1;
  }
  return reversed;
}

// Extra bits of a code-length symbol.
int RunExtraBits(int symbol) { return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0; }

}  // namespace

CCompressedStreamWriter::CCompressedStreamWriter() = default;

void CCompressedStreamWriter::SetLevel(int level) {
  // A limit of 0 turns matching off, and blocks then hold literals only. The level also goes into
  // the stream header, which the first Encode writes, so a later change affects the search alone.
  static const int kChainLimits[4] = {0, 16, 128, 32768};
  if (level < 0 || level > 3) level = 2;
  m_level = level;
  m_chainLimit = kChainLimits[level];
}

HRESULT CCompressedStreamWriter::AppendInput(const void* bytes, size_t count) {
  if (count == 0) return S_OK;
  if (!bytes || m_finished) return RecordError(E_INVALIDARG);
  try {
    if (m_input.capacity() < static_cast<size_t>(kWindowSize)) m_input.reserve(kWindowSize);
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    m_input.insert(m_input.end(), from, from + count);
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}

HRESULT CCompressedStreamWriter::Read(void* buffer, size_t count) {
  if (count > GetAvailable() || (count > 0 && !buffer)) return RecordError(E_INVALIDARG);
  if (count > 0) std::memcpy(buffer, m_output.data() + m_readPosition, count);
  m_readPosition += count;
  return S_OK;
}

HRESULT CCompressedStreamWriter::Encode() {
  try {
    if (m_state == State::Header) {
      if (m_output.capacity() < 4096) m_output.reserve(4096);
      WriteHeader();
      m_state = State::Blocks;
    }
    if (m_state != State::Blocks) return S_OK;
    size_t waiting = m_input.size() - m_consumed;
    // Once the input is finished this test no longer holds back, and even zero waiting bytes go on
    // to CodeBlock, since the stream needs a final block.
    if (!m_finished && waiting <= kHoldBack) return S_OK;
    size_t start = m_consumed;
    m_consumed = m_input.size();
    m_adler.Update(m_input.data() + start, m_consumed - start);
    CodeBlock(start, m_consumed, m_finished);
    if (m_finished) {
      // The checksum starts on a byte boundary and goes out high byte first. It covers the input,
      // not the coded bytes.
      AlignToByte();
      uint32_t sum = m_adler.Value();
      for (int shift = 24; shift >= 0; shift -= 8) m_output.push_back(static_cast<uint8_t>(sum >> shift));
      m_state = State::Done;
    }
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}

void CCompressedStreamWriter::WriteHeader() {
  uint32_t flags = static_cast<uint32_t>(m_level) * 64;
  // Raises the flags to the next value that makes the two header bytes divide by 31. Level 2
  // starts at 128, the remainder of 0x7880 is 3, and 128 - 3 + 31 = 156 gives 0x78 0x9C. At most
  // 31 is added, so the level bits and the dictionary bit 0x20 stay as they were.
  flags = flags - ((0x7800 + flags) % 31) + 31;
  m_output.push_back(0x78);
  m_output.push_back(static_cast<uint8_t>(flags));
  m_head.assign(kHashSize, -1);
  m_chain.assign(kWindowSize, -1);
}

// Reads three bytes, so position + 2 must lie within the input. Only the low five bits of each
// count, which keeps the result below kHashSize. Different bytes can share a hash, so FindSymbols
// compares the real ones.
uint32_t CCompressedStreamWriter::Hash(size_t position) const {
  const uint8_t* b = m_input.data() + position;
  return (b[0] & 31u) | (b[1] & 31u) << 5 | (b[2] & 31u) << 10;
}

void CCompressedStreamWriter::Insert(size_t position) {
  uint32_t hash = Hash(position);
  // The slot of the position one window back is reused, so the table never grows.
  m_chain[position % kWindowSize] = m_head[hash];
  m_head[hash] = static_cast<int64_t>(position);
}

void CCompressedStreamWriter::FindSymbols(size_t start, size_t end, std::vector<Symbol>& symbols) {
  for (size_t position = start; position < end;) {
    size_t left = end - position;
    size_t bestLength = 0, bestDistance = 0;
    if (m_chainLimit > 0 && left >= static_cast<size_t>(kMinMatch)) {
      size_t fullLength = std::min<size_t>(kMaxMatch, left);
      // The current position is inserted only after the search. It cannot find itself at distance
      // 0, and the slot it shares with the position 32768 bytes back still holds that one's link.
      int64_t candidate = m_head[Hash(position)];
      for (int tries = 0; candidate >= 0 && tries < m_chainLimit; ++tries) {
        size_t distance = position - static_cast<size_t>(candidate);
        // Links lead to ever older positions, so after the first one outside the window no nearer
        // one follows.
        if (distance > static_cast<size_t>(kWindowSize)) break;
        // A match stops at the current position: never longer than its distance.
        size_t most = std::min(fullLength, distance);
        const uint8_t* a = m_input.data() + candidate;
        const uint8_t* b = m_input.data() + position;
        size_t length = 0;
        while (length < most && a[length] == b[length]) ++length;
        // On equal length the earlier find stays, which is the nearer one and needs no more extra
        // bits.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == fullLength) break;
        }
        candidate = m_chain[static_cast<size_t>(candidate) % kWindowSize];
      }
    }
    size_t coded = 1;
    if (bestLength >= static_cast<size_t>(kMinMatch)) {
      symbols.push_back(Symbol{static_cast<uint16_t>(bestLength), static_cast<uint16_t>(bestDistance)});
      coded = bestLength;
    } else {
      symbols.push_back(Symbol{m_input[position], 0});
    }
    // Each position a match covers is entered too, so later matches can start inside it. The last
    // two positions of a block are left out, as their hash would read past the input.
    if (m_chainLimit > 0)
      for (size_t p = position; p < position + coded; ++p)
        if (p + 2 < end) Insert(p);
    position += coded;
  }
}

void CCompressedStreamWriter::RunCode(const uint8_t* lengths, int count, std::vector<LengthRun>& runs) {
  for (int i = 0; i < count;) {
    uint8_t value = lengths[i];
    int run = 1;
    while (i + run < count && lengths[i + run] == value) ++run;
    i += run;
    // Zeros have two repeat symbols: 17 for 3 to 10 and 18 for 11 to 138. A run of 140 becomes
    // symbol 18 with extra 127, then two single zeros.
    if (value == 0 && run > 2) {
      while (run > 0) {
        if (run > 10) {
          int take = std::min(run, 138);
          runs.push_back(LengthRun{18, static_cast<uint8_t>(take - 11)});
          run -= take;
        } else if (run >= 3) {
          runs.push_back(LengthRun{17, static_cast<uint8_t>(run - 3)});
          run = 0;
        } else {
          runs.push_back(LengthRun{0, 0});
          --run;
        }
      }
    } else if (value != 0 && run > 3) {
      // Symbol 16 repeats the length before it, so the value itself goes first. Nine lengths of 5
      // become a 5, symbol 16 with extra 3 for six more, and two single 5s.
      runs.push_back(LengthRun{value, 0});
      --run;
      while (run >= 3) {
        int take = std::min(run, 6);
        runs.push_back(LengthRun{16, static_cast<uint8_t>(take - 3)});
        run -= take;
      }
      while (run-- > 0) runs.push_back(LengthRun{value, 0});
    } else {
      while (run-- > 0) runs.push_back(LengthRun{value, 0});
    }
  }
}

void CCompressedStreamWriter::CodeBlock(size_t start, size_t end, bool final) {
  size_t bytes = end - start;
  if (bytes == 0) {
    WriteStored(start, end, final);
    return;
  }
  std::vector<Symbol> symbols;
  symbols.reserve(bytes);
  FindSymbols(start, end, symbols);

  uint32_t literalFrequency[kLiteralCodes] = {};
  uint32_t distanceFrequency[kDistanceCodes] = {};
  for (const Symbol& s : symbols) {
    if (s.distance == 0) {
      literalFrequency[s.value]++;
    } else {
      literalFrequency[257 + LengthSymbol(s.value)]++;
      distanceFrequency[DistanceSymbol(s.distance)]++;
    }
  }
  // The end mark occurs once in each block and must be counted, or it would get no code.
  literalFrequency[kEndOfBlock] = 1;

  uint8_t literalLengths[kLengthSymbolsUsed], distanceLengths[kDistanceCodes];
  huffman_lengths::Build(literalFrequency, kLengthSymbolsUsed, kMaxBits, literalLengths);
  huffman_lengths::Build(distanceFrequency, kDistanceCodes, kMaxBits, distanceLengths);
  // Unused codes at the end are not sent. The floor of 257 keeps the end mark, and the header
  // field holds the count less 257.
  int literalCount = kLengthSymbolsUsed;
  while (literalCount > 257 && literalLengths[literalCount - 1] == 0) --literalCount;
  int distanceCount = kDistanceCodes;
  while (distanceCount > 1 && distanceLengths[distanceCount - 1] == 0) --distanceCount;

  std::vector<LengthRun> runs;
  // The two tables are run-coded separately, so no run crosses from one into the other.
  RunCode(literalLengths, literalCount, runs);
  RunCode(distanceLengths, distanceCount, runs);
  uint32_t runFrequency[kCodeLengthCodes] = {};
  for (const LengthRun& r : runs) runFrequency[r.symbol]++;
  uint8_t runLengths[kCodeLengthCodes];
  huffman_lengths::Build(runFrequency, kCodeLengthCodes, 7, runLengths);
  int runCodeCount = kCodeLengthCodes;
  while (runCodeCount > 4 && runLengths[kCodeLengthOrder[runCodeCount - 1]] == 0) --runCodeCount;

  // The dynamic block's size in bits, to choose against a stored block.
  uint64_t bits = 3 + 5 + 5 + 4 + 3 * static_cast<uint64_t>(runCodeCount);
  // This sum must match what is written below, bit for bit; a change to the block layout has to be
  // made in both places.
  for (const LengthRun& r : runs) bits += runLengths[r.symbol] + RunExtraBits(r.symbol);
  for (const Symbol& s : symbols) {
    if (s.distance == 0) {
      bits += literalLengths[s.value];
    } else {
      int ls = LengthSymbol(s.value), ds = DistanceSymbol(s.distance);
      bits += literalLengths[257 + ls] + kLengthExtra[ls] + distanceLengths[ds] + kDistanceExtra[ds];
    }
  }
  bits += literalLengths[kEndOfBlock];
  // A block of 100 bytes is coded at 792 bits, which are 99 bytes, but stored at 793. The
  // positions FindSymbols entered stay usable, because stored bytes belong to the decoder's window
  // as well.
  if ((bits + 7) / 8 >= bytes) {
    WriteStored(start, end, final);
    return;
  }

  m_output.reserve(m_output.size() + static_cast<size_t>((bits / 8) * 1.1) + 1024);
  uint16_t literalCodes[kLengthSymbolsUsed], distanceCodes[kDistanceCodes], runCodes[kCodeLengthCodes];
  huffman_lengths::Codes(literalLengths, kLengthSymbolsUsed, literalCodes);
  huffman_lengths::Codes(distanceLengths, kDistanceCodes, distanceCodes);
  huffman_lengths::Codes(runLengths, kCodeLengthCodes, runCodes);

  PutBits(final ? 1 : 0, 1);
  PutBits(2, 2);
  PutBits(static_cast<uint32_t>(literalCount - 257), 5);
  PutBits(static_cast<uint32_t>(distanceCount - 1), 5);
  PutBits(static_cast<uint32_t>(runCodeCount - 4), 4);
  // The lengths go out in the order of kCodeLengthOrder, which puts the seldom used ones last so
  // that they can be cut off.
  for (int i = 0; i < runCodeCount; ++i) PutBits(runLengths[kCodeLengthOrder[i]], 3);
  for (const LengthRun& r : runs) {
    PutCode(runCodes[r.symbol], runLengths[r.symbol]);
    PutBits(r.extra, RunExtraBits(r.symbol));
  }
  for (const Symbol& s : symbols) {
    if (s.distance == 0) {
      PutCode(literalCodes[s.value], literalLengths[s.value]);
      continue;
    }
    int ls = LengthSymbol(s.value), ds = DistanceSymbol(s.distance);
    PutCode(literalCodes[257 + ls], literalLengths[257 + ls]);
    // Extra bits are plain numbers and go through PutBits unreversed, unlike the codes around
    // them.
    PutBits(static_cast<uint32_t>(s.value - kLengthBase[ls]), kLengthExtra[ls]);
    PutCode(distanceCodes[ds], distanceLengths[ds]);
    PutBits(static_cast<uint32_t>(s.distance - kDistanceBase[ds]), kDistanceExtra[ds]);
  }
  PutCode(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
}

void CCompressedStreamWriter::WriteStored(size_t start, size_t end, bool final) {
  // The loop runs at least once, so empty input still gives a block of length 0. 70000 bytes give
  // blocks of 32768, 32768 and 4464, and only the last can carry the final mark.
  do {
    size_t length = std::min(end - start, kStoredMax);
    bool last = start + length == end;
    PutBits(final && last ? 1 : 0, 1);
    PutBits(0, 2);
    AlignToByte();
    uint16_t len = static_cast<uint16_t>(length);
    uint16_t nlen = static_cast<uint16_t>(~len);
    // Length and complement go out low byte first: length 5 gives 05 00 FA FF.
    m_output.push_back(static_cast<uint8_t>(len));
    m_output.push_back(static_cast<uint8_t>(len >> 8));
    m_output.push_back(static_cast<uint8_t>(nlen));
    m_output.push_back(static_cast<uint8_t>(nlen >> 8));
    m_output.insert(m_output.end(), m_input.begin() + static_cast<ptrdiff_t>(start),
                    m_input.begin() + static_cast<ptrdiff_t>(start + length));
    start += length;
  } while (start < end);
}

// The value must have no bits set above count, or they would spoil the bits that follow. Whole
// bytes leave at once, and up to 7 bits wait for the next call.
void CCompressedStreamWriter::PutBits(uint32_t value, int count) {
  m_bits |= static_cast<uint64_t>(value) << m_bitCount;
  m_bitCount += count;
  while (m_bitCount >= 8) {
    m_output.push_back(static_cast<uint8_t>(m_bits));
    m_bits >>= 8;
    m_bitCount -= 8;
  }
}

void CCompressedStreamWriter::PutCode(uint16_t code, int length) { PutBits(Reverse(code, length), length); }

// Fills the last partial byte with zero bits; on a byte boundary it adds nothing.
void CCompressedStreamWriter::AlignToByte() {
  if (m_bitCount > 0) m_output.push_back(static_cast<uint8_t>(m_bits));
  m_bits = 0;
  m_bitCount = 0;
}
