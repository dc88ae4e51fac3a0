/*
 * Checks an LZW encoder and decoder, an expander for blocks that state their length, and the
 * differencing of image rows, using hand-packed streams, round trips and libtiff as the judge.
 * Streams mostly come from a helper that prepares new tables each time, while one test keeps the
 * same tables over several calls. The encoder reports failure as a length of 0. The decoder
 * reports it by its return value and hands back the number of bytes separately, because a stream
 * that ends early still counts as decoded.
 */
#include "dataserver/formats/LzwCodec.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dataserver/formats/HorizontalDifferencing.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Shrinks the buffer to the length the encoder returns, so an empty result means refusal. That
// cannot be mistaken for success, since even an empty source gives three bytes.
Bytes Encode(const Bytes& src, size_t capacity) {
  CLzwEncoderTables tables;
  // A fatal assertion needs a function that returns nothing, so this one only records the failure.
  EXPECT_TRUE(tables.Prepare());
  Bytes out(capacity);
  out.resize(LzwEncode(tables, src.data(), src.size(), out.data(), out.size()));
  return out;
}

Bytes Encode(const Bytes& src) { return Encode(src, src.size() * 2 + 16); }

// Strings hardly repeat here, which is the worst case for the encoder. The generator is fixed by
// the C++ standard, so a seed gives the same bytes everywhere.
Bytes Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<uint8_t>(rng());
  return b;
}

// Runs of a few values: long strings, the table fills and resets many times.
Bytes Runs(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  // Steps of 13 equal bytes run through 0 to 4 and start again at byte 65; about one byte in seven
  // is replaced by a random 0 to 3.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((rng() % 7 == 0) ? rng() % 4 : (i / 13) % 5);
  return b;
}

Bytes Ramp(size_t n) {
  Bytes b(n);
  // The second term shifts the pattern by one after each 256 bytes, so it does not simply repeat:
  // byte 0 is 0 and byte 256 is 1792 + 1, which is 1 in eight bits.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return b;
}

// A one-strip 256 x 200 grey LZW image open for writing.
TIFF* OpenLzwTiff(const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return nullptr;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 256);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 200);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 200);
  // No predictor is set, so libtiff codes the bytes as they are and the strip holds plain LZW.
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  return tif;
}

}  // namespace

TEST(LzwEncode, EmptyAndOneByteSourcesGiveTheNineBitCodes) {
  // Clear and End alone, 100000000 100000001, take 18 bits; six zero bits fill the third byte.
  EXPECT_EQ(Encode({}), (Bytes{0x80, 0x40, 0x40}));
  // Clear 256, 0x41, End 257, each 9 bits: 100000000 001000001 100000001
  EXPECT_EQ(Encode({0x41}), (Bytes{0x80, 0x10, 0x60, 0x20}));
}

TEST(LzwEncode, RefusesAnOutputOneByteShortOfTheStream) {
  const Bytes src = Ramp(3000);
  const Bytes whole = Encode(src);
  ASSERT_GT(whole.size(), 3u);
  // An exact fit must still work, so the limit is tight from both sides; one byte less gives no
  // stream at all, not a shortened one.
  EXPECT_EQ(Encode(src, whole.size()), whole);
  EXPECT_TRUE(Encode(src, whole.size() - 1).empty());
  EXPECT_TRUE(Encode({}, 2).empty());
}

TEST(LzwEncode, LeavesTheTablesCleanForTheNextStream) {
  CLzwEncoderTables tables;
  ASSERT_TRUE(tables.Prepare());
  // The first coding of b, with new tables, is the reference. Then a is coded once in full and
  // once into ten bytes, where it has to give up; entries left behind by either would change the
  // second coding of b.
  const Bytes a = Runs(20000, 1), b = Runs(20000, 2);
  Bytes out(50000), small(10);
  const size_t fresh = LzwEncode(tables, b.data(), b.size(), out.data(), out.size());
  // Copied, because the later calls overwrite out.
  const Bytes expected(out.begin(), out.begin() + fresh);
  LzwEncode(tables, a.data(), a.size(), out.data(), out.size());
  EXPECT_EQ(LzwEncode(tables, a.data(), a.size(), small.data(), small.size()), 0u);  // failed midway
  const size_t again = LzwEncode(tables, b.data(), b.size(), out.data(), out.size());
  EXPECT_EQ(Bytes(out.begin(), out.begin() + again), expected);
}

struct RoundTripCase {
  // Becomes part of the test's name, where googletest allows letters, digits and underscores, and
  // must differ from the others.
  const char* name;
  Bytes data;
};

class LzwRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LzwRoundTrip, DecodesWhatItEncoded) {
  const Bytes& src = GetParam().data;
  const Bytes codes = Encode(src);
  ASSERT_FALSE(codes.empty());
  // Just as long as the source, so the end code arrives when the output is already full.
  Bytes back(src.size());
  size_t produced = 0;
  ASSERT_TRUE(LzwDecode(codes.data(), codes.size(), back.data(), back.size(), &produced));
  EXPECT_EQ(produced, src.size());
  EXPECT_EQ(back, src);
}

// The equal bytes make the encoder send a code that the decoder is only about to define; noise
// yields short strings and many codes, and the long sources fill the table repeatedly.
INSTANTIATE_TEST_SUITE_P(Sources, LzwRoundTrip,
                         ::testing::Values(RoundTripCase{"single", {7}}, RoundTripCase{"repeats", Bytes(100000, 9)},
                                           RoundTripCase{"ramp", Ramp(70000)},
                                           RoundTripCase{"noise", Noise(200000, 3)},
                                           RoundTripCase{"runs", Runs(300000, 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LzwDecode, AStringBeyondTheOutputOrMoreCodesAfterAFullOutputFail) {
  const Bytes src = Runs(5000, 5);
  const Bytes codes = Encode(src);
  Bytes back(src.size());
  size_t produced = 0;
  // The last string would pass the end by one byte, which is an error and not a reason to cut it.
  EXPECT_FALSE(LzwDecode(codes.data(), codes.size(), back.data(), src.size() - 1, &produced));
  // Exactly full at the end of a string, then End: success.
  EXPECT_TRUE(LzwDecode(codes.data(), codes.size(), back.data(), src.size(), &produced));
  EXPECT_EQ(produced, src.size());
}

TEST(LzwDecode, AClearAfterAFullOutputFailsAsAnyCodeButTheEndDoes) {
  // 9-bit codes packed most significant bit first, and the one last byte
  // that holds only the end code's bits.
  auto pack = [](std::initializer_list<unsigned> codes) {
    Bytes out;
    uint32_t bits = 0;
    int held = 0;
    for (unsigned code : codes) {
      // Fewer than 8 bits are held between codes, so at most 16 matter at a time; older bits move
      // up and are dropped by the cast.
      bits = (bits << 9) | code;
      held += 9;
      for (; held >= 8; held -= 8) out.push_back(static_cast<uint8_t>(bits >> (held - 8)));
    }
    if (held) out.push_back(static_cast<uint8_t>(bits << (8 - held)));
    // With this byte added, all code bits lie before the last byte, from which the decoder takes
    // no code.
    out.push_back(0);
    return out;
  };
  const Bytes clearThenEnd = pack({256, 'A', 256, 257});
  Bytes back(2);
  size_t produced = 0;
  // 'A' fills the one byte of room, and the code after it is not the end code.
  EXPECT_FALSE(LzwDecode(clearThenEnd.data(), clearThenEnd.size(), back.data(), 1, &produced));
  EXPECT_TRUE(LzwDecode(clearThenEnd.data(), clearThenEnd.size(), back.data(), 2, &produced))
      << "with room left a clear is an ordinary code";
  EXPECT_EQ(produced, 1u);
  const Bytes end = pack({256, 'A', 257});
  EXPECT_TRUE(LzwDecode(end.data(), end.size(), back.data(), 1, &produced));
  EXPECT_EQ(back[0], 'A');
}

TEST(LzwDecode, ATruncatedStreamYieldsFewerBytesAndACodeFromNowhereFails) {
  const Bytes src = Noise(4000, 6);
  Bytes codes = Encode(src);
  Bytes back(src.size());
  size_t produced = 0;
  // Running out of codes is no error; only the count shows that bytes are absent.
  EXPECT_TRUE(LzwDecode(codes.data(), codes.size() / 2, back.data(), back.size(), &produced));
  EXPECT_LT(produced, src.size());
  // Clear, then a first code that is no character.
  const Bytes bad{0x80, 0x7F, 0xC0, 0x00};
  // The second code is 111111111 = 511, while the first string after a clear must be a single
  // byte.
  EXPECT_FALSE(LzwDecode(bad.data(), bad.size(), back.data(), back.size(), &produced));
  // Clear, 'A', then code 300 while 258 is the next free one.
  const Bytes ahead{0x80, 0x10, 0x64, 0xB0, 0x00};
  EXPECT_FALSE(LzwDecode(ahead.data(), ahead.size(), back.data(), back.size(), &produced));
}

// A stream cut anywhere expands to a beginning of the source, and its last
// byte is never read for codes: whatever it holds, the result is the same.
TEST(LzwDecode, ACutStreamExpandsToABeginningOfTheSourceWhateverItsLastByte) {
  const Bytes src = Runs(3000, 9);
  const Bytes codes = Encode(src);
  ASSERT_GT(codes.size(), 40u);
  size_t previous = 0;
  // The longest piece differs from the full stream in its last byte only, so it must still give
  // the whole source, which is checked after the loop.
  for (size_t cut = 0; cut < codes.size(); ++cut) {
    size_t produced[2] = {};
    Bytes back[2];
    for (int k = 0; k < 2; ++k) {
      Bytes piece(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(cut));
      piece.push_back(k == 0 ? 0x00 : 0xFF);
      // Both buffers start as zeros, so comparing them whole also covers the bytes behind the
      // produced ones.
      back[k].assign(src.size(), 0);
      ASSERT_TRUE(LzwDecode(piece.data(), piece.size(), back[k].data(), back[k].size(), &produced[k]))
          << "cut " << cut;
    }
    ASSERT_EQ(produced[0], produced[1]) << "cut " << cut;
    // One more byte of input must never lead to less output.
    ASSERT_GE(produced[0], previous) << "cut " << cut;
    EXPECT_TRUE(std::equal(back[0].begin(), back[0].begin() + static_cast<std::ptrdiff_t>(produced[0]), src.begin()))
        << "cut " << cut;
    EXPECT_EQ(back[0], back[1]) << "cut " << cut;
    previous = produced[0];
  }
  EXPECT_EQ(previous, src.size());
}

TEST(LzwExpand, TakesTheStatedSizeAndRefusesShortOrLyingBlocks) {
  const Bytes src = Runs(10000, 7);
  const Bytes codes = Encode(src);
  // The size comes first, little-endian in four bytes: 0x10 + 0x27 * 256 = 16 + 9984.
  Bytes block{0x10, 0x27, 0, 0};  // 10000
  block.insert(block.end(), codes.begin(), codes.end());
  Bytes out;
  ASSERT_TRUE(LzwExpand(block.data(), block.size(), out));
  EXPECT_EQ(out, src);
  block[0] = 0x11;  // one byte more than the stream holds
  EXPECT_FALSE(LzwExpand(block.data(), block.size(), out));
  // A refusal also clears the result of the earlier, successful call.
  EXPECT_TRUE(out.empty());
  // States 2147483647 bytes in front of a stream that holds none.
  const Bytes huge{0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x40, 0x40};
  EXPECT_FALSE(LzwExpand(huge.data(), huge.size(), out));
  // Three bytes cannot even hold the size.
  EXPECT_FALSE(LzwExpand(block.data(), 3, out));
}

TEST(LzwExpand, TheEmptyStreamExpandsToNothing) {
  const Bytes empty = Encode({});
  // Starts at 7, and out below starts filled, so that both results must have been set by the
  // calls.
  size_t produced = 7;
  EXPECT_TRUE(LzwDecode(empty.data(), empty.size(), nullptr, 0, &produced));
  EXPECT_EQ(produced, 0u);
  Bytes block{0, 0, 0, 0};
  block.insert(block.end(), empty.begin(), empty.end());
  Bytes out{1, 2, 3};
  EXPECT_TRUE(LzwExpand(block.data(), block.size(), out));
  EXPECT_TRUE(out.empty());
  // A byte after the clear code still needs room.
  const Bytes one = Encode({0x41});
  EXPECT_FALSE(LzwDecode(one.data(), one.size(), nullptr, 0, &produced));
}

TEST(HorizontalDifferencing, DifferencesRowsAndUndoesThem) {
  uint8_t row8[] = {10, 12, 9, 10, 12, 9};
  ApplyHorizontalDifferencing(row8, 3, 2, 1);
  // 12 - 10 = 2 and 9 - 12 = -3, which is 253 in eight bits. The second row starts again from its
  // own first sample, 10.
  EXPECT_EQ(Bytes(row8, row8 + 6), (Bytes{10, 2, 253, 10, 2, 253}));
  UndoHorizontalDifferencing(row8, 3, 2, 1);
  EXPECT_EQ(Bytes(row8, row8 + 6), (Bytes{10, 12, 9, 10, 12, 9}));
  uint16_t row16[] = {1000, 5, 65535};
  ApplyHorizontalDifferencing(row16, 3, 1, 2);
  // 5 - 1000 = -995, which wraps to 65536 - 995 = 64541.
  EXPECT_EQ(row16[1], 64541);
  EXPECT_EQ(row16[2], 65530);
  UndoHorizontalDifferencing(row16, 3, 1, 2);
  EXPECT_EQ(row16[2], 65535);
  uint32_t row32[] = {4, 9};
  ApplyHorizontalDifferencing(row32, 2, 1, 4);
  // Four-byte samples are left as they are; a difference would have been 5.
  EXPECT_EQ(row32[1], 9u);
}

// libtiff's own LZW codec writes a strip; ours must read it, and the other way round.
TEST(LzwCodec, AgreesWithAnOrdinaryTiffCodec) {
  // Exactly the 256 x 200 bytes of the single strip.
  const Bytes src = Runs(256 * 200, 8);
  const std::string path = ::testing::TempDir() + "lzw_agree.tif";
  TIFF* tif = OpenLzwTiff(path);
  ASSERT_NE(tif, nullptr);
  ASSERT_GT(TIFFWriteEncodedStrip(tif, 0, const_cast<uint8_t*>(src.data()), static_cast<tmsize_t>(src.size())), 0);
  // Closing writes the directory, without which the file could not be opened again for reading.
  TIFFClose(tif);

  tif = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  Bytes raw(static_cast<size_t>(TIFFRawStripSize(tif, 0)));
  // Fetches the strip still compressed, so that our decoder does the expanding.
  ASSERT_GT(TIFFReadRawStrip(tif, 0, raw.data(), static_cast<tmsize_t>(raw.size())), 0);
  Bytes ours(src.size());
  size_t produced = 0;
  ASSERT_TRUE(LzwDecode(raw.data(), raw.size(), ours.data(), ours.size(), &produced));
  EXPECT_EQ(ours, src);
  TIFFClose(tif);

  // Our stream inside a raw strip, expanded by the library.
  const Bytes codes = Encode(src);
  tif = OpenLzwTiff(path);
  ASSERT_NE(tif, nullptr);
  // A raw strip is stored without going through libtiff's codec, though the header still says LZW.
  ASSERT_GT(TIFFWriteRawStrip(tif, 0, const_cast<uint8_t*>(codes.data()), static_cast<tmsize_t>(codes.size())), 0);
  TIFFClose(tif);
  tif = TIFFOpen(path.c_str(), "r");
  Bytes theirs(src.size());
  ASSERT_EQ(TIFFReadEncodedStrip(tif, 0, theirs.data(), static_cast<tmsize_t>(theirs.size())),
            static_cast<tmsize_t>(src.size()));
  EXPECT_EQ(theirs, src);
  TIFFClose(tif);
  std::remove(path.c_str());
}
