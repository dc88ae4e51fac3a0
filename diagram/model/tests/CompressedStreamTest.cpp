/*
 * Checks the compressed stream writer and reader against each other and against zlib, so that a
 * mistake made alike on both sides still shows. Small helpers run a whole buffer through one
 * coder, and a shared list of inputs feeds several tests. Both coders are driven in the same
 * order: append input, finish it, run the coder, then read what is available. Malformed streams
 * are written bit by bit with a small builder, because no encoder would produce them. Other tests
 * cover the exact header bytes, input in pieces, cut-off streams and how much the reader holds
 * back before its input is finished.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "diagram/model/CompressedStreamReader.h"
#include "diagram/model/CompressedStreamWriter.h"
#include "platform/com/HResult.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One-shot compression: the input is finished before the single Encode call, so the available
// bytes are the complete stream, trailer included.
Bytes Encode(const Bytes& input, int level) {
  CCompressedStreamWriter writer;
  writer.SetLevel(level);
  EXPECT_EQ(writer.AppendInput(input.data(), input.size()), S_OK);
  writer.FinishInput();
  EXPECT_EQ(writer.Encode(), S_OK);
  Bytes out(writer.GetAvailable());
  EXPECT_EQ(writer.Read(out.data(), out.size()), S_OK);
  return out;
}

// Outcome of one Decode call on a finished input; bytes holds what was produced even when hr is a
// failure.
struct Decoded {
  HRESULT hr;
  bool done;
  Bytes bytes;
};

Decoded Decode(const Bytes& stream) {
  CCompressedStreamReader reader;
  reader.AppendInput(stream.data(), stream.size());
  reader.FinishInput();
  // A braced list is evaluated left to right, so IsDone is asked after Decode has run.
  Decoded d{reader.Decode(), reader.IsDone(), {}};
  d.bytes.resize(reader.GetAvailable());
  reader.Read(d.bytes.data(), d.bytes.size());
  return d;
}

Bytes ZlibCompress(const Bytes& input, int level) {
  // compressBound gives the worst-case size, so compress2 has room even for noise; size then comes
  // back as the real length.
  uLongf size = compressBound(input.size());
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, input.data(), input.size(), level), Z_OK);
  out.resize(size);
  return out;
}

Bytes ZlibUncompress(const Bytes& stream, size_t expected) {
  // The spare byte gives the empty input a real buffer and exposes excess output: one byte too
  // many changes the size, more makes uncompress fail.
  uLongf size = expected + 1;
  Bytes out(size);
  EXPECT_EQ(uncompress(out.data(), &size, stream.data(), stream.size()), Z_OK);
  out.resize(size);
  return out;
}

// Tests also pick inputs by position (3 text, 4 noise, 5 picture), so a new input belongs at the
// end.
std::vector<std::pair<std::string, Bytes>> Inputs() {
  std::vector<std::pair<std::string, Bytes>> inputs;
  inputs.push_back({"empty", {}});
  inputs.push_back({"one byte", {0x41}});
  inputs.push_back({"100 zeros", Bytes(100, 0)});
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i % 37) + " of the diagram legend\n";
  inputs.push_back({"text", Bytes(text.begin(), text.end())});
  // A fixed seed gives the same noise in every run, so the size limit tested on it is repeatable.
  std::mt19937 random(7);
  Bytes noise(100000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  inputs.push_back({"noise", noise});
  // An image-like picture: runs of few values over more than one window.
  Bytes picture(200000);
  // Of every three 640-byte rows the first cycles through 0 to 6 and the other two are solid 255,
  // which gives both short-distance matches and long runs.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>((i / 640) % 3 == 0 ? i % 7 : 255);
  inputs.push_back({"picture", picture});
  return inputs;
}

TEST(CompressedStreamTest, RoundTripsWithItselfAndZlibBothWays) {
  for (const auto& [name, input] : Inputs()) {
    for (int level = 0; level <= 3; ++level) {
      Bytes stream = Encode(input, level);
      Decoded ours = Decode(stream);
      EXPECT_EQ(ours.hr, S_OK) << name << " level " << level;
      EXPECT_TRUE(ours.done) << name << " level " << level;
      EXPECT_EQ(ours.bytes, input) << name << " level " << level;
      EXPECT_EQ(ZlibUncompress(stream, input.size()), input) << name << " level " << level;
    }
    for (int zlibLevel : {0, 1, 6, 9}) {
      Decoded ours = Decode(ZlibCompress(input, zlibLevel));
      EXPECT_EQ(ours.hr, S_OK) << name << " zlib level " << zlibLevel;
      EXPECT_TRUE(ours.done);
      EXPECT_EQ(ours.bytes, input) << name << " zlib level " << zlibLevel;
    }
  }
}

TEST(CompressedStreamTest, RepetitiveInputIsCompressedAndStaysBelowItsSizeOnNoise) {
  Bytes text = Inputs()[3].second;
  EXPECT_LT(Encode(text, 2).size(), text.size() / 4);
  // Noise does not pay: stored blocks, a few bytes of overhead per 32 KB.
  Bytes noise = Inputs()[4].second;
  // 6 is the 2-byte header plus the 4-byte checksum; 100000 bytes need four stored blocks of up to
  // 32 KB, each with 5 bytes of its own, so the limit is 100026.
  EXPECT_LE(Encode(noise, 3).size(), noise.size() + 6 + 5 * 4);
}

TEST(CompressedStreamTest, TheHeaderFollowsTheLevelAndAnEmptyInputIsOneStoredBlock) {
  struct Case {
    int level;
    uint8_t flags;
  } cases[] = {{3, 0xDA}, {2, 0x9C}, {1, 0x5E}, {0, 0x01}, {9, 0x9C}, {-1, 0x9C}};
  // Levels 9 and -1 must give the same flag byte as level 2.
  for (const Case& c : cases) {
    Bytes stream = Encode({}, c.level);
    // After the two header bytes come the final stored block (0x01), length 0 with its complement
    // 0xFFFF, and 1, the Adler-32 of no data, high byte first.
    Bytes expected{0x78, c.flags, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(stream, expected) << c.level;
  }
}

TEST(CompressedStreamTest, PiecewiseInputAndOutputGiveTheSameData) {
  Bytes input = Inputs()[5].second;
  CCompressedStreamWriter writer;
  Bytes stream;
  for (size_t at = 0; at < input.size(); at += 7000) {
    // 200000 bytes make 28 pieces of 7000 and a last one of 4000.
    size_t n = std::min<size_t>(7000, input.size() - at);
    writer.AppendInput(input.data() + at, n);
    ASSERT_EQ(writer.Encode(), S_OK);
    // Output is drained after each piece, so matches reaching back into earlier pieces must not
    // depend on bytes still waiting to be read.
    Bytes part(writer.GetAvailable());
    writer.Read(part.data(), part.size());
    stream.insert(stream.end(), part.begin(), part.end());
  }
  writer.FinishInput();
  ASSERT_EQ(writer.Encode(), S_OK);
  Bytes tail(writer.GetAvailable());
  writer.Read(tail.data(), tail.size());
  stream.insert(stream.end(), tail.begin(), tail.end());
  EXPECT_EQ(ZlibUncompress(stream, input.size()), input);

  CCompressedStreamReader reader;
  Bytes output;
  for (size_t at = 0; at < stream.size(); at += 333) {
    reader.AppendInput(stream.data() + at, std::min<size_t>(333, stream.size() - at));
    ASSERT_EQ(reader.Decode(), S_OK);
    Bytes part(reader.GetAvailable());
    reader.Read(part.data(), part.size());
    output.insert(output.end(), part.begin(), part.end());
  }
  // All bytes have been appended, but the reader still holds back the end of the stream until
  // FinishInput.
  EXPECT_FALSE(reader.IsDone());
  reader.FinishInput();
  ASSERT_EQ(reader.Decode(), S_OK);
  EXPECT_TRUE(reader.IsDone());
  Bytes part(reader.GetAvailable());
  reader.Read(part.data(), part.size());
  output.insert(output.end(), part.begin(), part.end());
  EXPECT_EQ(output, input);
}

TEST(CompressedStreamTest, ReadingMoreThanIsAvailableCopiesNothing) {
  Bytes stream = Encode(Bytes(10, 5), 2);
  CCompressedStreamReader reader;
  reader.AppendInput(stream.data(), stream.size());
  reader.FinishInput();
  ASSERT_EQ(reader.Decode(), S_OK);
  Bytes buffer(11, 0xEE);
  // Read is all or nothing: asking for 11 of 10 bytes fails, leaves the buffer untouched and keeps
  // all 10 for the next call.
  EXPECT_EQ(reader.Read(buffer.data(), 11), E_INVALIDARG);
  EXPECT_EQ(buffer, Bytes(11, 0xEE));
  EXPECT_EQ(reader.GetAvailable(), 10u);
  EXPECT_EQ(reader.Read(buffer.data(), 10), S_OK);
  EXPECT_EQ(buffer[9], 5);
}

// Before FinishInput the reader leaves the last 288 bytes ahead of it
// alone, also inside a stored block and before the trailer; finishing the
// input lets it decode to the end.
TEST(CompressedStreamTest, DecodingWaitsWhile288BytesOrFewerLieAheadUntilTheInputIsFinished) {
  std::mt19937 random(3);
  // Behind the 7 header bytes lie size + 4 bytes, of which 288 stay untouched: 1000 gives 716 and
  // 300 gives 16. With 200 the whole stream is 211 bytes, so nothing is decoded yet.
  struct Case {
    size_t size;
    size_t beforeFinish;  // bytes decoded before FinishInput
  } cases[] = {
      {1000, 1000 + 4 - 288},  // stored: 2 + 5 header bytes, 1000 data, 4 trailer
      {300, 300 + 4 - 288},
      {200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Bytes noise(c.size);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    const Bytes stream = Encode(noise, 0);
    ASSERT_EQ(stream.size(), 2 + 5 + c.size + 4) << "one stored block";
    CCompressedStreamReader reader;
    ASSERT_EQ(reader.AppendInput(stream.data(), stream.size()), S_OK);
    ASSERT_EQ(reader.Decode(), S_OK);
    EXPECT_EQ(reader.GetAvailable(), c.beforeFinish);
    EXPECT_FALSE(reader.IsDone());
    ASSERT_EQ(reader.FinishInput(), S_OK);
    ASSERT_EQ(reader.Decode(), S_OK);
    EXPECT_TRUE(reader.IsDone());
    Bytes out(reader.GetAvailable());
    ASSERT_EQ(reader.Read(out.data(), out.size()), S_OK);
    EXPECT_EQ(out, noise);
  }
}

// Builds deflate bit streams: fields least significant bit first, Huffman
// codes most significant bit first.
class Bits {
 public:
  // Field(2, 2) puts 0, then 1.
  Bits& Field(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Put((value >> i) & 1);
    return *this;
  }
  // Code(30, 5) puts 1, 1, 1, 1, 0, the reverse of the order Field would use.
  Bits& Code(uint32_t code, int count) {
    for (int i = count - 1; i >= 0; --i) Put((code >> i) & 1);
    return *this;
  }
  // Fixed-code literal/length symbol.
  Bits& Fixed(int symbol) {
    // 'a' (97) becomes 0x91 in 8 bits, 256 (end of block) seven zero bits, and 257 (a match of
    // length 3) the 7-bit code 1. Symbol 286 has a code too, which lets a test send it although it
    // stands for no length.
    if (symbol < 144) return Code(0x30 + symbol, 8);
    if (symbol < 256) return Code(0x190 + symbol - 144, 9);
    if (symbol < 280) return Code(symbol - 256, 7);
    return Code(0xC0 + symbol - 280, 8);
  }
  // Adds the zlib header and pads the last byte with zero bits. No checksum is added; a stream
  // meant to decode to the end needs WithTrailer.
  Bytes Stream() const {
    Bytes out{0x78, 0x9C};
    out.insert(out.end(), m_bytes.begin(), m_bytes.end());
    if (m_count % 8) out.push_back(m_current);
    return out;
  }

 private:
  void Put(uint32_t bit) {
    // The first bit of a byte lands in bit 0, the order deflate reads them in.
    m_current |= static_cast<uint8_t>(bit << (m_count % 8));
    if (++m_count % 8 == 0) {
      m_bytes.push_back(m_current);
      m_current = 0;
    }
  }
  Bytes m_bytes;
  uint8_t m_current = 0;
  // Counts all bits put so far; modulo 8 it is the next free bit of m_current.
  int m_count = 0;
};

// Appends the Adler-32 of the uncompressed data, most significant byte first, unlike the fields
// inside the blocks.
Bytes WithTrailer(Bytes stream, const Bytes& data) {
  uint32_t sum = adler32(1, data.data(), data.size());
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<uint8_t>(sum >> shift));
  return stream;
}

TEST(CompressedStreamTest, MalformedStreamsAreRefused) {
  Bytes good = Encode(Bytes(5000, 'x'), 2);
  Bytes stored = Encode(Bytes{'a', 'b', 'c', 'd'}, 0);
  // Works on a copy, so the good streams stay usable. In stored, bytes 0 and 1 are the header, 2
  // the block type, 3 and 4 the length, 5 and 6 its complement, and the data starts at 7.
  auto change = [](Bytes b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
  };
  // Dynamic block header: final, type 2, then HLIT, HDIST, HCLEN fields.
  auto dynamic = [](int hlit, int hdist, int hclen) {
    Bits bits;
    // The fields hold the counts less 257, 1 and 4. So hlit 30 asks for 287 literal codes and
    // hdist 30 for 31 distance codes, each one too many, and hclen 0 sends four code-length
    // lengths, for 16, 17, 18 and 0 in that order.
    bits.Field(1, 1).Field(2, 2).Field(hlit, 5).Field(hdist, 5).Field(hclen, 4);
    return bits;
  };
  struct Case {
    const char* name;
    Bytes stream;
  } cases[] = {
      {"preset dictionary", {0x78, 0xBB, 0x00}},  // 0x78BB is a multiple of 31
      {"method 15", {0x7F, 0x07, 0x00}},
      {"window above 7", {0x88, 0x1C, 0x00}},
      {"header not a multiple of 31", change(good, 1, 0x9D)},
      {"block type 3", Bits().Field(1, 1).Field(3, 2).Stream()},
      {"stored length without its complement", change(stored, 5, 0x00)},
      {"changed stored byte", change(stored, 7, 'z')},
      {"wrong checksum", change(good, good.size() - 1, static_cast<uint8_t>(good.back() ^ 1))},
      {"distance before the first byte", Bits().Field(1, 1).Field(1, 2).Fixed(257).Code(0, 5).Fixed(256).Stream()},
      {"distance beyond the bytes produced",
       Bits().Field(1, 1).Field(1, 2).Fixed('a').Fixed(257).Code(1, 5).Fixed(256).Stream()},
      {"distance symbol 30", Bits().Field(1, 1).Field(1, 2).Fixed('a').Fixed(257).Code(30, 5).Fixed(256).Stream()},
      {"distance symbol 31", Bits().Field(1, 1).Field(1, 2).Fixed('a').Fixed(257).Code(31, 5).Fixed(256).Stream()},
      {"length symbol 286", Bits().Field(1, 1).Field(1, 2).Fixed('a').Fixed(286).Code(0, 5).Fixed(256).Stream()},
      {"more than 286 literal codes", dynamic(30, 0, 0).Field(0, 12).Stream()},
      {"more than 30 distance codes", dynamic(0, 30, 0).Field(0, 12).Stream()},
      // Nineteen code-length codes of one bit each.
      {"over-subscribed code", [&] {
         Bits b = dynamic(0, 0, 15);
         // Only two one-bit codes can exist, so nineteen claim far more than the code space.
         for (int i = 0; i < 19; ++i) b.Field(1, 3);
         return b.Stream();
       }()},
      // Code-length code: 16 and 0 with one bit each (0 -> '0', 16 -> '1').
      {"repeat without a previous length", dynamic(0, 0, 0).Field(1, 3).Field(0, 3).Field(0, 3).Field(1, 3).Code(1, 1).Field(0, 2).Stream()},
      // 18 and 0 with one bit each (0 -> '0', 18 -> '1'): 2 x 138 zeros for 258 lengths.
      {"run past the lengths", dynamic(0, 0, 0).Field(0, 3).Field(0, 3).Field(1, 3).Field(1, 3).Code(1, 1).Field(127, 7).Code(1, 1).Field(127, 7).Stream()},
      {"trailer in the padding", Bytes(good.begin(), good.end() - 2)},
  };
  for (const Case& c : cases) {
    // Decode finishes the input, so even streams shorter than the 288 held-back bytes are judged
    // instead of waiting for more.
    Decoded d = Decode(c.stream);
    EXPECT_EQ(d.hr, E_UNEXPECTED) << c.name;
    EXPECT_FALSE(d.done) << c.name;
  }
  // The bytes before the fault stay readable.
  Decoded partial = Decode(Bits().Field(1, 1).Field(1, 2).Fixed('a').Fixed('b').Fixed(257).Code(30, 5).Stream());
  EXPECT_EQ(partial.bytes, (Bytes{'a', 'b'}));
  // The good streams pass: the cases fail for the reason named.
  EXPECT_EQ(Decode(WithTrailer(Bits().Field(1, 1).Field(1, 2).Fixed('a').Fixed(257).Code(0, 5).Fixed(256).Stream(),
                               Bytes{'a', 'a', 'a', 'a'})).bytes,
            (Bytes{'a', 'a', 'a', 'a'}));
}

TEST(CompressedStreamTest, ACutOffStreamNeverEnds) {
  Bytes input = Inputs()[3].second;
  Bytes stream = Encode(input, 2);
  // The cuts leave the header and one byte, a third, half, and everything but the trailer and the
  // last byte before it.
  for (size_t keep : {size_t{3}, stream.size() / 3, stream.size() / 2, stream.size() - 5}) {
    Decoded d = Decode(Bytes(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(keep)));
    EXPECT_FALSE(d.done) << keep;
    EXPECT_LE(d.bytes.size(), input.size()) << keep;
    // What does come out must be a true prefix of the input; the result code is left open here.
    EXPECT_TRUE(std::equal(d.bytes.begin(), d.bytes.end(), input.begin())) << keep;
  }
}

}  // namespace
