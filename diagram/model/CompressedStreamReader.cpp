/*
 * Decoding runs as a state machine: Decode calls Step until a step makes no progress, and Step
 * hands each state to the method that reads that part of the stream. Input bits pass through a
 * small bit buffer filled by Bits, which sets m_short instead of failing when the input runs out.
 * Step then puts the saved read position back, so the same piece is read again once more input has
 * come. Decoded bytes gather in m_output, which is also the window that matches copy from, so Read
 * only moves a position and drops nothing.
 */
#include "diagram/model/CompressedStreamReader.h"

#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

using namespace deflate_format;

namespace {
constexpr size_t kPadding = 288;
constexpr size_t kStoredStep = 8192;
}  // namespace

CCompressedStreamReader::CCompressedStreamReader() = default;

HRESULT CCompressedStreamReader::AppendInput(const void* bytes, size_t count) {
  if (count == 0) return S_OK;
  // Nothing may follow the padding that FinishInput adds, because ReadTrailer finds the real end
  // by subtracting it from the input size.
  if (!bytes || m_finished) return RecordError(E_INVALIDARG);
  try {
    if (m_input.capacity() < kWindowSize) m_input.reserve(kWindowSize);
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    m_input.insert(m_input.end(), from, from + count);
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}

HRESULT CCompressedStreamReader::FinishInput() {
  if (m_finished) return S_OK;
  try {
    m_input.insert(m_input.end(), kPadding, 0);
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  // Set only after the insert has worked, so a call that ran out of memory can be repeated.
  m_padding = kPadding;
  m_finished = true;
  return S_OK;
}

HRESULT CCompressedStreamReader::Read(void* buffer, size_t count) {
  if (count > GetAvailable() || (count > 0 && !buffer)) return RecordError(E_INVALIDARG);
  if (count > 0) std::memcpy(buffer, m_output.data() + m_readPosition, count);
  m_readPosition += count;
  return S_OK;
}

// The Failed state is final: each later Decode returns E_UNEXPECTED at once. m_output is left
// alone, so Read still works.
HRESULT CCompressedStreamReader::Fail() {
  m_state = State::Failed;
  return RecordError(E_UNEXPECTED);
}

// Takes back the read position only, not m_state or m_output. A step that may run short must
// therefore check m_short before it changes the state or emits bytes.
void CCompressedStreamReader::Restore(const Mark& mark) {
  m_position = mark.position;
  m_bits = mark.bits;
  m_bitCount = mark.bitCount;
  m_short = false;
}

// Takes bits from the low end of each byte: with 0xB5 next, Bits(3) gives 5 and leaves 22 in the
// buffer. Bytes are loaded only as needed, so at most 7 bits stay behind. A short read returns 0,
// which looks like data, so callers must test m_short before trusting the value. Bits(0) gives 0
// and reads nothing.
uint32_t CCompressedStreamReader::Bits(int count) {
  while (m_bitCount < count) {
    if (m_position >= m_input.size()) {
      m_short = true;
      return 0;
    }
    m_bits |= static_cast<uint64_t>(m_input[m_position++]) << m_bitCount;
    m_bitCount += 8;
  }
  uint32_t value = static_cast<uint32_t>(m_bits & ((uint64_t{1} << count) - 1));
  m_bits >>= count;
  m_bitCount -= count;
  return value;
}

void CCompressedStreamReader::AlignToByte() {
  int drop = m_bitCount % 8;
  m_bits >>= drop;
  m_bitCount -= drop;
}

void CCompressedStreamReader::Emit(const uint8_t* bytes, size_t count) {
  m_output.insert(m_output.end(), bytes, bytes + count);
  m_adler.Update(bytes, count);
}

// S_OK means either that the stream is complete or that more input is needed; IsDone tells the two
// apart.
HRESULT CCompressedStreamReader::Decode() {
  if (m_state == State::Failed) return RecordError(E_UNEXPECTED);
  try {
    bool progressed = true;
    while (progressed && m_state != State::Done) {
      progressed = false;
      HRESULT hr = Step(&progressed);
      if (FAILED(hr)) return hr;
    }
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}

// One state step. A step that runs out of input is taken back and waits for
// more; past FinishInput's padding that is a cut-off stream.
HRESULT CCompressedStreamReader::Step(bool* progressed) {
  if (m_state == State::Done || m_state == State::Failed) return S_OK;
  // 288 bytes or fewer ahead: wait for more input. After FinishInput the
  // padding keeps this from stopping the real stream short of its end.
  if (Ahead() <= kPadding) return S_OK;
  Mark mark = Save();
  State before = m_state;
  HRESULT hr = S_OK;
  switch (m_state) {
    case State::Header: {
      // The two bytes name method 8 (deflate) with a window of at most 32768 bytes, and as one
      // big-endian number must divide by 31. 0x78 0x9C passes: 30876 is 996 * 31.
      uint32_t first = Bits(8), second = Bits(8);
      if ((first & 0x0F) != 8 || (first >> 4) > 7 || (second & 0x20) != 0 || ((first << 8) | second) % 31 != 0)
        return Fail();
      m_state = State::BlockHeader;
      break;
    }
    case State::BlockHeader:
      hr = ReadBlockHeader();
      break;
    case State::Huffman:
      hr = DecodeSymbols();
      break;
    case State::Stored:
      hr = CopyStored();
      break;
    case State::Trailer:
      hr = ReadTrailer();
      break;
    case State::Done:
    case State::Failed:
      return S_OK;
  }
  if (FAILED(hr)) return hr;
  // After FinishInput no more input can come, so a short read is an error then and a reason to
  // wait before.
  if (m_short) {
    Restore(mark);
    return m_finished ? Fail() : S_OK;
  }
  *progressed = m_state != before || m_position != mark.position || m_bitCount != mark.bitCount;
  return S_OK;
}

HRESULT CCompressedStreamReader::ReadBlockHeader() {
  m_finalBlock = Bits(1) != 0;
  uint32_t type = Bits(2);
  switch (type) {
    case 0: {
      // The length fields of a stored block start on a byte boundary; the bits left over after the
      // block type are filler.
      AlignToByte();
      uint32_t length = Bits(16), complement = Bits(16);
      if (m_short) return S_OK;
      if ((length ^ 0xFFFF) != complement) return Fail();
      m_storedLeft = length;
      // An empty stored block skips the Stored state. CopyStored would have nothing to copy there
      // and never leave it, and Decode would stop for lack of progress.
      m_state = length == 0 ? (m_finalBlock ? State::Trailer : State::BlockHeader) : State::Stored;
      return S_OK;
    }
    case 1:
      // The fixed codes are the same for each block that uses them, so they are built once and
      // kept.
      if (!m_fixedBuilt) {
        uint8_t lengths[kLiteralCodes];
        for (int s = 0; s < kLiteralCodes; ++s) lengths[s] = static_cast<uint8_t>(FixedLiteralLength(s));
        BuildCode(m_fixedLiterals, lengths, kLiteralCodes);
        // All 32 five-bit codes are needed to fill the code, though DecodeSymbols refuses the
        // symbols from kDistanceCodes on.
        std::memset(lengths, 5, 32);
        BuildCode(m_fixedDistances, lengths, 32);
        m_fixedBuilt = true;
      }
      m_literalCode = &m_fixedLiterals;
      m_distanceCode = &m_fixedDistances;
      m_state = State::Huffman;
      return S_OK;
    case 2:
      return ReadDynamicCodes();
    default:
      return m_short ? S_OK : Fail();
  }
}

HRESULT CCompressedStreamReader::ReadDynamicCodes() {
  int literalCount = static_cast<int>(Bits(5)) + 257;
  int distanceCount = static_cast<int>(Bits(5)) + 1;
  int lengthCodeCount = static_cast<int>(Bits(4)) + 4;
  if (m_short) return S_OK;
  if (literalCount > kLengthSymbolsUsed || distanceCount > kDistanceCodes) return Fail();

  uint8_t lengthCodeLengths[kCodeLengthCodes] = {};
  for (int i = 0; i < lengthCodeCount; ++i) lengthCodeLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(Bits(3));
  if (m_short) return S_OK;
  Code lengthCode;
  if (!BuildCode(lengthCode, lengthCodeLengths, kCodeLengthCodes)) return Fail();

  // Literal and distance lengths form one sequence, since a repeat may run across the border
  // between them.
  uint8_t lengths[kLengthSymbolsUsed + kDistanceCodes] = {};
  int total = literalCount + distanceCount;
  for (int i = 0; i < total;) {
    int symbol = DecodeSymbol(lengthCode);
    if (m_short) return S_OK;
    if (symbol < 0) return Fail();
    if (symbol < 16) {
      lengths[i++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    int repeat;
    if (symbol == 16) {
      // Symbol 16 repeats the previous length, and there is none before the first.
      if (i == 0) return Fail();
      value = lengths[i - 1];
      repeat = 3 + static_cast<int>(Bits(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(Bits(3));
    } else {
      repeat = 11 + static_cast<int>(Bits(7));
    }
    if (m_short) return S_OK;
    // Keeps a repeat from writing past the announced lengths. At i = 315 of 316, even the shortest
    // repeat of 3 is refused.
    if (i + repeat > total) return Fail();
    while (repeat-- > 0) lengths[i++] = value;
  }
  if (!BuildCode(m_literals, lengths, literalCount) || !BuildCode(m_distances, lengths + literalCount, distanceCount))
    return Fail();
  m_literalCode = &m_literals;
  m_distanceCode = &m_distances;
  m_state = State::Huffman;
  return S_OK;
}

// Refuses an over-subscribed set of lengths; incomplete codes are accepted.
bool CCompressedStreamReader::BuildCode(Code& code, const uint8_t* lengths, int count) {
  std::memset(code.count, 0, sizeof(code.count));
  for (int s = 0; s < count; ++s) code.count[lengths[s]]++;
  // left counts the codes still free at each length. Three codes of length 1 give 2 - 3 = -1,
  // which is refused.
  int left = 1;
  for (int length = 1; length <= kMaxBits; ++length) {
    left <<= 1;
    left -= code.count[length];
    if (left < 0) return false;
  }
  // offsets holds where the symbols of each length start. Lengths 2, 1, 3, 3 for symbols 0 to 3
  // give the order 1, 0, 2, 3; symbols with length 0 get no place.
  uint16_t offsets[16];
  offsets[1] = 0;
  for (int length = 1; length < kMaxBits; ++length) offsets[length + 1] = offsets[length] + code.count[length];
  code.symbol.assign(count, 0);
  for (int s = 0; s < count; ++s)
    if (lengths[s] != 0) code.symbol[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
  return true;
}

// The next symbol, or -1 for a code that names none.
int CCompressedStreamReader::DecodeSymbol(const Code& code) {
  // first is the lowest code of the current length and index the place of its symbol. With the
  // lengths 2, 1, 3, 3, the bits 1, 1, 0 reach length 3 with value 6, first 6 and index 2, which
  // gives symbol 2.
  int value = 0, first = 0, index = 0;
  for (int length = 1; length <= kMaxBits; ++length) {
    value |= static_cast<int>(Bits(1));
    if (m_short) return -1;
    int count = code.count[length];
    if (value - count < first) return code.symbol[index + (value - first)];
    index += count;
    first += count;
    first <<= 1;
    value <<= 1;
  }
  return -1;
}

HRESULT CCompressedStreamReader::DecodeSymbols() {
  m_output.reserve(m_output.size() + 2048);
  while (Ahead() > kPadding) {
    // The mark is taken per symbol, not per step. Restore also clears m_short, so Step does not
    // rewind to its older mark and bytes already emitted are not decoded twice.
    Mark mark = Save();
    int symbol = DecodeSymbol(*m_literalCode);
    if (m_short) {  // waits for more input from this symbol on
      Restore(mark);
      return S_OK;
    }
    if (symbol < 0) return Fail();
    if (symbol < 256) {
      uint8_t byte = static_cast<uint8_t>(symbol);
      Emit(&byte, 1);
      continue;
    }
    if (symbol == kEndOfBlock) {
      m_state = m_finalBlock ? State::Trailer : State::BlockHeader;
      return S_OK;
    }
    symbol -= 257;
    // The fixed code also has symbols 286 and 287, which stand for no length.
    if (symbol >= 29) return Fail();
    size_t length = kLengthBase[symbol] + Bits(kLengthExtra[symbol]);
    int distanceSymbol = DecodeSymbol(*m_distanceCode);
    if (m_short) {  // waits for more input from this symbol on
      Restore(mark);
      return S_OK;
    }
    if (distanceSymbol < 0 || distanceSymbol >= kDistanceCodes) return Fail();
    size_t distance = kDistanceBase[distanceSymbol] + Bits(kDistanceExtra[distanceSymbol]);
    if (m_short) {  // waits for more input from this symbol on
      Restore(mark);
      return S_OK;
    }
    // A match may not reach back before the first decoded byte.
    if (distance > m_output.size()) return Fail();
    size_t from = m_output.size() - distance;
    size_t start = m_output.size();
    // Copied byte by byte because source and target may overlap: distance 1 and length 5 repeat
    // the last byte five times. Indexes stay valid when push_back moves the buffer.
    for (size_t i = 0; i < length; ++i) m_output.push_back(m_output[from + i]);
    m_adler.Update(m_output.data() + start, length);
  }
  return S_OK;
}

HRESULT CCompressedStreamReader::CopyStored() {
  // Only bytes beyond the last 288 are copied, so the padding is never taken for stored data.
  size_t room = Ahead() > kPadding ? Ahead() - kPadding : 0;
  size_t step = m_storedLeft;
  if (step > kStoredStep) step = kStoredStep;
  if (step > room) step = room;
  if (step == 0) return S_OK;
  // Stored data starts on a byte boundary: the bit buffer is empty here.
  Emit(m_input.data() + m_position, step);
  m_position += step;
  m_storedLeft -= static_cast<uint32_t>(step);
  if (m_storedLeft == 0) m_state = m_finalBlock ? State::Trailer : State::BlockHeader;
  return S_OK;
}

HRESULT CCompressedStreamReader::ReadTrailer() {
  AlignToByte();
  // Whole bytes still in the bit buffer were read ahead of the position.
  size_t position = m_position - static_cast<size_t>(m_bitCount / 8);
  size_t realEnd = m_input.size() - m_padding;
  if (position + 4 > realEnd) {
    if (m_finished) return Fail();
    m_short = true;
    return S_OK;
  }
  uint32_t stored = 0;
  // The checksum is stored with its high byte first and covers the decoded bytes, not the
  // compressed ones.
  for (int i = 0; i < 4; ++i) stored = (stored << 8) | Bits(8);
  if (stored != m_adler.Value()) return Fail();
  m_state = State::Done;
  return S_OK;
}
