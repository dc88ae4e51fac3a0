/*
 * Checks bitmap images in memory, in serialised form and when drawn through GDI. The helpers build
 * raw serialised bytes, compress them for loading, and unpack what an image writes, so a test can
 * compare single header, palette and row bytes. ColourAt hides the two pixel formats behind one
 * 0x00RRGGBB value. The drawing tests build on the same fixture and paint into small white test
 * pictures, whose pixels are then counted or read. Rows are stored bottom first, so row 0 in
 * memory is the lowest one on screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/CompressedStreamReader.h"
#include "diagram/model/CompressedStreamWriter.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DibImage.h"
#include "diagram/render/DrawContext.h"
#include "diagram/testing/TestDib.h"
#include "platform/com/HResult.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the lowest byte first whatever the host's byte order: 0x00FF0000 becomes 00 00 FF 00.
void Le32(Bytes& out, uint32_t v) {
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
}

Bytes Compress(const Bytes& raw) {
  CCompressedStreamWriter writer;
  writer.AppendInput(raw.data(), raw.size());
  writer.FinishInput();
  writer.Encode();
  // The buffer can be sized only now: GetAvailable is asked after the input is finished and Encode
  // has run.
  Bytes out(writer.GetAvailable());
  writer.Read(out.data(), out.size());
  return out;
}

Bytes Decompress(const Bytes& stream) {
  CCompressedStreamReader reader;
  reader.AppendInput(stream.data(), stream.size());
  reader.FinishInput();
  // A failed decode is recorded but does not stop the helper, so callers check the size of the
  // result before they index into it.
  EXPECT_EQ(reader.Decode(), S_OK);
  Bytes out(reader.GetAvailable());
  reader.Read(out.data(), out.size());
  return out;
}

// The raw serialised form: header, palette, then the rows as given.
Bytes Serialised(uint32_t count, int32_t width, int32_t height, const std::vector<uint32_t>& palette,
                 const Bytes& rows) {
  // The three header fields take 12 bytes. Neither count nor the dimensions are compared with the
  // palette and rows passed in, which lets the refusal test build forms that contradict
  // themselves.
  Bytes raw;
  Le32(raw, count);
  Le32(raw, static_cast<uint32_t>(width));
  Le32(raw, static_cast<uint32_t>(height));
  for (uint32_t c : palette) Le32(raw, c);
  raw.insert(raw.end(), rows.begin(), rows.end());
  return Compress(raw);
}

// The colour (0x00RRGGBB) at (x, row) of an image.
uint32_t ColourAt(CBitmapImage& image, int x, int row) {
  const uint8_t* p = image.GetPixels() + static_cast<size_t>(row) * image.GetStride();
  if (image.GetBytesPerPixel() == 1) return image.Palette()[p[x]];
  uint32_t v;
  // Copied rather than read through a cast pointer, since the pixels are a byte buffer. The mask
  // then drops the fourth byte, which is no part of the colour.
  std::memcpy(&v, p + 4 * x, 4);
  return v & 0xFFFFFF;
}

class BitmapImageTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs without the error
  // registration. TearDown clears the recorded error to keep it from reaching the next test.
  void SetUp() override { ASSERT_EQ(StartPlotwerkErrors(), S_OK); }
  void TearDown() override { ClearRecordedError(); }
};

TEST_F(BitmapImageTest, CreateMakesZeroedPixelsWithTheGreyPaletteAndChecksItsArguments) {
  CBitmapImage image;
  ASSERT_EQ(image.Create(5, 3, 1), S_OK);
  // Rows are padded to a multiple of four bytes: 5 one-byte pixels take 8, while 5 four-byte
  // pixels take exactly 20. The last byte of the three padded rows is therefore at 8 * 3 - 1 = 23.
  EXPECT_EQ(image.GetStride(), 8);
  EXPECT_EQ(image.GetBytesPerPixel(), 1);
  ASSERT_EQ(image.Palette().size(), 256u);
  EXPECT_EQ(image.Palette()[0x80], 0x808080u);
  EXPECT_EQ(image.GetPixels()[8 * 3 - 1], 0);
  ASSERT_EQ(image.Create(5, 3, 4), S_OK);
  EXPECT_EQ(image.GetStride(), 20);
  EXPECT_TRUE(image.Palette().empty());

  // The last case asks for 2^16 * 2^16 * 4 = 2^34 bytes, more than 32 bits can count, and must
  // give the memory error rather than the argument error.
  struct Case {
    int width, height, bytes;
    HRESULT hr;
  } cases[] = {{-1, 3, 1, E_INVALIDARG}, {3, -1, 4, E_INVALIDARG}, {3, 3, 2, E_INVALIDARG},
               {3, 3, 3, E_INVALIDARG},  {1 << 16, 1 << 16, 4, E_OUTOFMEMORY}};
  for (const Case& c : cases) EXPECT_EQ(image.Create(c.width, c.height, c.bytes), c.hr) << c.width << " " << c.bytes;
  // Zero is a valid size, unlike a negative one: the call succeeds and leaves an image without
  // pixels.
  EXPECT_EQ(image.Create(0, 7, 1), S_OK);
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST_F(BitmapImageTest, PaletteAccessChecksRangeAndKind) {
  CBitmapImage image;
  image.Create(2, 2, 1);
  uint32_t entries[256] = {};
  // 250 + 7 = 257 reaches one entry past the palette, whereas the 250 + 6 = 256 read further down
  // just fits. A count of zero is refused too.
  struct Case {
    int first, count;
    bool buffer;
  } bad[] = {{-1, 1, true}, {256, 1, true}, {0, 0, true}, {250, 7, true}, {0, 1, false}};
  for (const Case& c : bad) {
    EXPECT_EQ(image.GetPaletteEntries(c.first, c.count, c.buffer ? entries : nullptr), E_INVALIDARG) << c.first;
    EXPECT_EQ(image.SetPaletteEntries(c.first, c.count, c.buffer ? entries : nullptr), E_INVALIDARG) << c.first;
  }
  uint32_t red = 0xFF0000;
  EXPECT_EQ(image.SetPaletteEntries(255, 1, &red), S_OK);
  EXPECT_EQ(image.GetPaletteEntries(250, 6, entries), S_OK);
  // Reading started at entry 250, so element 5 is entry 255, the one just set.
  EXPECT_EQ(entries[5], red);
  image.Create(2, 2, 4);
  // The range and buffer are valid here; the call is refused because a 32-bit image has no
  // palette.
  EXPECT_EQ(image.GetPaletteEntries(0, 1, entries), E_ACCESSDENIED);
}

TEST_F(BitmapImageTest, AShortPaletteIsFilledWithEntryZeroAndStoredShortAgain) {
  // Two rows of three pixels (bottom row first), palette blue, green, red.
  std::vector<uint32_t> palette{0x0000FF, 0x00FF00, 0xFF0000};
  // Serialised rows carry no padding: 3 x 2 pixels are 6 bytes, although each row takes 4 in
  // memory. Row 0 is {0, 1, 2} and row 1 is {2, 1, 0}, so index 2, red, is expected at (2, 0) and
  // (0, 1).
  Bytes stream = Serialised(3, 3, 2, palette, Bytes{0, 1, 2, 2, 1, 0});
  CBitmapImage image;
  ASSERT_EQ(image.LoadFromBytes(stream.data(), stream.size()), S_OK);
  ASSERT_EQ(image.Palette().size(), 256u);
  for (size_t i = 3; i < 256; ++i) ASSERT_EQ(image.Palette()[i], 0x0000FFu) << i;
  EXPECT_EQ(ColourAt(image, 2, 0), 0xFF0000u);
  EXPECT_EQ(ColourAt(image, 0, 1), 0xFF0000u);

  Bytes written;
  ASSERT_EQ(image.WriteToStream(), S_OK);
  ASSERT_EQ(image.GetStreamBytes(&written), S_OK);
  Bytes raw = Decompress(written);
  // Header, three palette entries and six indices make 30 bytes. This must be fatal, because
  // stepping back 6 from the end of a shorter buffer would be undefined.
  ASSERT_GE(raw.size(), 12u + 12u + 6u);
  EXPECT_EQ(raw[0], 3);
  EXPECT_EQ(Bytes(raw.end() - 6, raw.end()), (Bytes{0, 1, 2, 2, 1, 0}));
}

// Green (0x00FF00) sorts before red (0xFF0000), so entry 3 becomes index 0 and entries 9 and 200
// both become index 1. The pixels 9, 3, 200, 3 are thus written as 1, 0, 1, 0. Entry 7 would sort
// first if unused colours were kept.
TEST_F(BitmapImageTest, AnUnorderedPaletteIsReducedToTheUsedColoursAscending) {
  CBitmapImage image;
  ASSERT_EQ(image.Create(4, 2, 1), S_OK);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = 0x123456;
  palette[9] = 0xFF0000;
  palette[3] = 0x00FF00;
  palette[200] = 0xFF0000;  // the same colour as entry 9
  palette[7] = 0x000001;    // not used by any pixel
  image.SetPaletteEntries(0, 256, palette);
  const uint8_t indices[8] = {9, 3, 200, 3, 200, 200, 9, 3};
  for (int row = 0; row < 2; ++row) std::memcpy(image.GetPixels() + row * image.GetStride(), indices + 4 * row, 4);

  Bytes written;
  ASSERT_EQ(image.GetStreamBytes(&written), S_OK);
  Bytes raw = Decompress(written);
  // 12 header bytes, two palette entries of 4 bytes and eight one-byte indices; the offsets 12, 16
  // and 20 used below follow from this.
  ASSERT_EQ(raw.size(), 12u + 8u + 8u);
  EXPECT_EQ(raw[0], 2);
  uint32_t first, second;
  std::memcpy(&first, &raw[12], 4);
  std::memcpy(&second, &raw[16], 4);
  EXPECT_EQ(first, 0x00FF00u);
  EXPECT_EQ(second, 0xFF0000u);
  EXPECT_EQ(Bytes(raw.begin() + 20, raw.end()), (Bytes{1, 0, 1, 0, 1, 1, 1, 0}));

  // The indices have been renumbered, so the reloaded image is compared by colour and not by pixel
  // byte.
  CBitmapImage back;
  ASSERT_EQ(back.LoadFromBytes(written.data(), written.size()), S_OK);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ColourAt(back, x, row), ColourAt(image, x, row)) << x << "," << row;
}

TEST_F(BitmapImageTest, ThirtyTwoBitImagesRoundTrip) {
  CBitmapImage image;
  image.Create(3, 2, 4);
  // Rows of 3 * 4 = 12 bytes need no padding, so the six pixels lie one after another and all 24
  // bytes can be compared at once.
  for (int i = 0; i < 6; ++i) {
    uint32_t v = 0x010203u * static_cast<uint32_t>(i + 1);
    std::memcpy(image.GetPixels() + 4 * i, &v, 4);
  }
  Bytes written;
  ASSERT_EQ(image.GetStreamBytes(&written), S_OK);
  CBitmapImage back;
  ASSERT_EQ(back.LoadFromBytes(written.data(), written.size()), S_OK);
  EXPECT_EQ(back.GetBytesPerPixel(), 4);
  EXPECT_EQ(std::memcmp(back.GetPixels(), image.GetPixels(), 24), 0);
}

TEST_F(BitmapImageTest, BadSerialisedFormsAreRefusedAndKeepThePicture) {
  // Several cases miss a limit by one: 11 header bytes of 12, a count of 257, 3 index bytes of 4,
  // 7 pixel bytes of 8. A count of 0 stands for 32-bit pixels without a palette. The large palette
  // image needs 2^32 bytes, which would wrap to 0 in 32-bit arithmetic.
  std::vector<uint32_t> one{0xABCDEF};
  struct Case {
    const char* name;
    Bytes stream;
    HRESULT hr;
  } cases[] = {
      {"not a stream", Bytes{1, 2, 3, 4, 5}, E_UNEXPECTED},
      {"short header", Compress(Bytes(11, 0)), E_UNEXPECTED},
      {"count bit 31", Serialised(0x80000001u, 1, 1, one, Bytes{0}), E_UNEXPECTED},
      {"count 257", Serialised(257, 1, 1, one, Bytes{0}), E_UNEXPECTED},
      {"width 0", Serialised(1, 0, 1, one, Bytes{0}), E_UNEXPECTED},
      {"height -1", Serialised(1, 1, -1, one, Bytes{0}), E_UNEXPECTED},
      {"8-bit rows missing", Serialised(1, 2, 2, one, Bytes{0, 0, 0}), E_INVALIDARG},
      {"32-bit rows missing", Serialised(0, 2, 1, {}, Bytes(7, 0)), E_UNEXPECTED},
      // 2^20 x 2^20 pixels would be a terabyte: refused before any allocation.
      {"too large", Serialised(0, 1 << 20, 1 << 20, {}, Bytes(16, 0)), E_UNEXPECTED},
      {"too large palette image", Serialised(1, 1 << 16, 1 << 16, one, Bytes(16, 0)), E_UNEXPECTED},
  };
  CBitmapImage image;
  Bytes good = Serialised(1, 2, 1, one, Bytes{0, 0});
  for (const Case& c : cases) {
    // The good picture is loaded again before each bad stream, so every case starts from the same
    // state and the checks below show that the refused load left it alone.
    ASSERT_EQ(image.LoadFromBytes(good.data(), good.size()), S_OK);
    EXPECT_EQ(image.LoadFromBytes(c.stream.data(), c.stream.size()), c.hr) << c.name;
    EXPECT_EQ(image.GetWidth(), 2) << c.name;
    EXPECT_EQ(ColourAt(image, 1, 0), 0xABCDEFu) << c.name;
  }
  // Empty input counts as an empty picture, not as a bad stream: it succeeds and, unlike the
  // refusals above, drops the old pixels.
  EXPECT_EQ(image.LoadFromBytes(nullptr, 0), S_OK);
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST_F(BitmapImageTest, CopyAndTakeOverMoveWholePictures) {
  CBitmapImage image, copy, taker;
  image.Create(3, 3, 1);
  image.GetPixels()[4] = 77;
  ASSERT_TRUE(copy.CopyFrom(&image));
  // Changing the source after the copy shows that the copy has pixels of its own.
  image.GetPixels()[4] = 1;
  EXPECT_EQ(copy.GetPixels()[4], 77);
  EXPECT_EQ(copy.Palette().size(), 256u);
  taker.TakeOver(&copy);
  EXPECT_EQ(taker.GetPixels()[4], 77);
  EXPECT_EQ(copy.GetWidth(), 0);
  EXPECT_EQ(copy.GetPixels(), nullptr);
  // Copying from null succeeds and empties the target.
  EXPECT_TRUE(taker.CopyFrom(nullptr));
  EXPECT_EQ(taker.GetWidth(), 0);
}

// A 4 x 2 32-bit image: silver, red, silver, blue on top, green below.
void FillSample(CDibImage& image) {
  // Each row is 4 * 4 = 16 bytes, so the top row starts at byte 16.
  image.Create(4, 2, 4);
  const uint32_t top[4] = {0xC0C0C0, 0xFF0000, 0xC0C0C0, 0x0000FF};
  const uint32_t bottom[4] = {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00};
  std::memcpy(image.GetPixels(), bottom, 16);  // row 0 is the bottom row
  std::memcpy(image.GetPixels() + 16, top, 16);
}

class DibImageTest : public BitmapImageTest {
 protected:
  // Draws into a 10 x 10 white test picture through a memory DC.
  template <class Drawing>
  void DrawInto(CTestDib& dib, Drawing draw) {
    // The old bitmap is selected back before the DC is deleted, which releases the test picture
    // from the DC before its pixels are read.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib.Bitmap());
    draw(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
  }
};

TEST_F(DibImageTest, DrawCopiesThePictureOrReplacesTheKeyColour) {
  // COLORREF keeps red in its lowest byte while image pixels keep it in bits 16 to 23, so the
  // sample's 0xFF0000 is expected as RGB(255, 0, 0), not as the same number.
  constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0), kWhite = RGB(255, 255, 255);
  for (bool copyOnly : {true, false}) {
    CDibImage image;
    FillSample(image);
    CTestDib plain(10, 10), keyed(10, 10);
    // With ColourNone as the replacement the silver key pixels are drawn as they are; with white
    // they turn white. Both values of copyOnly must give the same result.
    DrawInto(plain, [&](HDC dc) { EXPECT_EQ(image.Draw(dc, 2, 3, 4, 2, 0, 0, ColourNone, kSilver, copyOnly), S_OK); });
    DrawInto(keyed, [&](HDC dc) { EXPECT_EQ(image.Draw(dc, 2, 3, 4, 2, 0, 0, kWhite, kSilver, copyOnly), S_OK); });
    const COLORREF expectedTop[4] = {kSilver, RGB(255, 0, 0), kSilver, RGB(0, 0, 255)};
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(plain.Pixel(2 + x, 3), expectedTop[x]) << x;
      EXPECT_EQ(plain.Pixel(2 + x, 4), RGB(0, 255, 0)) << x;
      EXPECT_EQ(keyed.Pixel(2 + x, 3), expectedTop[x] == kSilver ? kWhite : expectedTop[x]) << x;
    }
    EXPECT_EQ(plain.Count(kWhite, 0, 0, 10, 10), 100 - 8);
    // The image itself keeps its key colour.
    EXPECT_EQ(ColourAt(image, 0, 1), 0xC0C0C0u);
  }
}

TEST_F(DibImageTest, PaletteImagesReplaceTheirKeyEntry) {
  CDibImage image;
  image.Create(2, 1, 1);
  uint32_t entries[2] = {0xC0C0C0, 0x00FF00};
  image.SetPaletteEntries(0, 2, entries);
  // Pixel 0 stays at index 0 from Create, the silver entry, so it must come out black; pixel 1
  // uses the green entry and must not change.
  image.GetPixels()[1] = 1;
  CTestDib dib(4, 4);
  DrawInto(dib, [&](HDC dc) { EXPECT_EQ(image.Draw(dc, 0, 0, 2, 1, 0, 0, RGB(0, 0, 0), RGB(0xC0, 0xC0, 0xC0), true), S_OK); });
  EXPECT_EQ(dib.Pixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(dib.Pixel(1, 0), RGB(0, 255, 0));
}

TEST_F(DibImageTest, DrawInRectFillsAroundTheImageAndShowsTheBackgroundForKeyPixels) {
  constexpr COLORREF kYellow = RGB(255, 255, 0);
  CDibImage image;
  FillSample(image);
  CTestDib dib(10, 10);
  ASSERT_EQ(image.DrawInRect(dib.Bitmap(), 1, 1, 9, 9, 3, 3, kYellow, RGB(0xC0, 0xC0, 0xC0)), S_OK);
  // The right and bottom edges are left out, so 1 to 9 spans 8 x 8 = 64 pixels. The image covers 8
  // of them and 2 show through, which leaves 58 yellow.
  EXPECT_EQ(dib.Count(kYellow, 1, 1, 9, 9), 64 - 8 + 2);  // two silver pixels show the background
  EXPECT_EQ(dib.Pixel(4, 3), RGB(255, 0, 0));
  EXPECT_EQ(dib.Pixel(3, 4), RGB(0, 255, 0));
  EXPECT_EQ(dib.Count(RGB(255, 255, 255), 0, 0, 10, 10), 100 - 64);

  // Wholly outside: only the background.
  CTestDib outside(10, 10);
  ASSERT_EQ(image.DrawInRect(outside.Bitmap(), 0, 0, 5, 5, 20, 20, kYellow, ColourNone), S_OK);
  // Equal counts over the whole picture and over the 5 x 5 rectangle mean that nothing was filled
  // outside it.
  EXPECT_EQ(outside.Count(kYellow, 0, 0, 10, 10), 25);
  EXPECT_EQ(outside.Count(kYellow, 0, 0, 5, 5), 25);
  EXPECT_EQ(image.DrawInRect(nullptr, 0, 0, 5, 5, 0, 0, kYellow, ColourNone), kPlotwerkErrInvalidDevice);
}

TEST_F(DibImageTest, PixelsDrawnThroughTheDcAreReadBackUntilTheSectionGoes) {
  CDibImage image;
  image.Create(8, 8, 4);
  HDC dc = nullptr;
  ASSERT_EQ(image.GetDc(&dc), S_OK);
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, red);
  DeleteObject(red);
  // While the section exists, GetPixels leads to what GDI painted. After DeleteDib it leads back
  // to the memory pixels, still zero from Create, so callers must not keep the pointer across that
  // call.
  EXPECT_EQ(ColourAt(image, 5, 5), 0xFF0000u);
  image.DeleteDib();
  EXPECT_EQ(ColourAt(image, 5, 5), 0u);  // the memory pixels never saw the drawing
  EXPECT_EQ(image.CreateMemoryDc(), E_UNEXPECTED);
}

}  // namespace
