/*
 * Writes variants, strings and pictures to memory streams, compares the exact bytes, and reads
 * them back. Each record starts with a two-byte variant type, followed by a value whose layout
 * depends on that type. Damaged or foreign records are fed in as literal bytes to pin down which
 * error each one gives. Writing and reading share one stream position, so the tests seek to the
 * start in between.
 */
#include "main/dialogs/StreamValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/Bstr.h"
#include "platform/win/OlePicture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Owns one reference to its stream and releases it at the end of the scope, so it is used as a
// local and not copied.
struct Memory {
  Memory() { CreateStreamOnHGlobal(nullptr, TRUE, &stream); }
  explicit Memory(const std::string& bytes) : Memory() {
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    SeekStream(stream, 0);
  }
  ~Memory() { stream->Release(); }
  // Takes the size from Stat, whatever the position, and leaves the position at the end; seek back
  // before reading the stream again.
  std::string Bytes() {
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::string out(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    ULONG read = 0;
    SeekStream(stream, 0);
    stream->Read(out.data(), static_cast<ULONG>(out.size()), &read);
    return out;
  }
  IStream* stream = nullptr;
};

TEST(StreamValues, EveryNumberTypeTakesItsSizeAndReadsBackTheSame) {
  const struct {
    VARTYPE type;
    size_t bytes;
  } cases[] = {{VT_I1, 1}, {VT_UI1, 1}, {VT_I2, 2}, {VT_BOOL, 2}, {VT_UI2, 2}, {VT_I4, 4},
               {VT_R4, 4}, {VT_ERROR, 4}, {VT_UI4, 4}, {VT_INT, 4}, {VT_UINT, 4}, {VT_R8, 8},
               {VT_CY, 8}, {VT_DATE, 8}};
  for (const auto& c : cases) {
    VARIANT value;
    VariantInit(&value);
    value.vt = c.type;
    // Every byte differs, so a wrong size or byte order shows. VT_I2 has to write 08 07 after its
    // type, and VT_BOOL keeps the same raw bytes although they are neither true nor false.
    value.llVal = 0x0102030405060708LL;
    Memory memory;
    ASSERT_EQ(S_OK, WriteVariant(&value, memory.stream)) << c.type;
    const std::string bytes = memory.Bytes();
    ASSERT_EQ(2 + c.bytes, bytes.size()) << c.type;
    EXPECT_EQ(std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8).substr(0, c.bytes), bytes.substr(2)) << c.type;
    SeekStream(memory.stream, 0);
    VARIANT back;
    VariantInit(&back);
    ASSERT_EQ(S_OK, ReadVariant(&back, memory.stream)) << c.type;
    EXPECT_EQ(c.type, back.vt);
    EXPECT_EQ(0, std::memcmp(&back.llVal, &value.llVal, c.bytes)) << c.type;
  }
}

TEST(StreamValues, StringsCarryTheirTerminatorAndBadByteCountsAreRefused) {
  Memory memory;
  ASSERT_EQ(S_OK, WriteStringValue("Ab", memory.stream));
  // Type 8 (VT_BSTR), then a byte count of 6 for A, b and the terminator at two bytes each: 12
  // bytes in all. The literal is split because A is a hex digit and would otherwise be read as
  // part of the escape before it.
  EXPECT_EQ(std::string("\x08\x00\x06\x00\x00\x00" "A\0b\0\0\0", 12), memory.Bytes());
  // The count follows the type as four bytes, lowest first: 00 01 00 00 claims 256 bytes where
  // only two follow, and the short count stops after one byte of four. Type 3 is VT_I4, a
  // well-formed record that is not a text.
  const struct {
    const char* what;
    std::string bytes;
    HRESULT result;
  } cases[] = {
      {"a null string", std::string("\x08\x00\x00\x00\x00\x00", 6), E_UNEXPECTED},  // read as a text
      {"an odd byte count", std::string("\x08\x00\x03\x00\x00\x00" "abc", 9), E_FAIL},
      {"a byte count of 1", std::string("\x08\x00\x01\x00\x00\x00" "a", 7), E_FAIL},
      {"more bytes than the stream", std::string("\x08\x00\x00\x01\x00\x00" "ab", 8), E_FAIL},
      {"a short count", std::string("\x08\x00\x02", 3), E_FAIL},
      {"a number, not a text", std::string("\x03\x00\x01\x00\x00\x00", 6), E_UNEXPECTED},
  };
  for (const auto& c : cases) {
    Memory in(c.bytes);
    CSmallString text;
    EXPECT_EQ(c.result, ReadStringValue(text, in.stream)) << c.what;
  }
}

// A picture goes out in the COM stream form (its class, "lt", the byte count,
// the bitmap as a .bmp file) and comes back pixel for pixel; a damaged one
// fails the record.
TEST(StreamValues, APictureIsWrittenInItsStreamFormAndReadBackPixelForPixel) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Six different colours, so swapped rows, columns or colour channels cannot go unnoticed.
  const COLORREF colours[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                  {RGB(10, 20, 30), RGB(255, 255, 255), RGB(0, 0, 0)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(dc, x, y, colours[y][x]);
  // A bitmap can be selected into only one device context at a time, so it is taken out before the
  // picture gets it.
  SelectObject(dc, old);
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  IDispatch* picture = nullptr;
  // TRUE makes the picture the owner of the bitmap, which is why the test does not delete it.
  ASSERT_EQ(S_OK, OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, reinterpret_cast<void**>(&picture)));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = picture;
  Memory memory;
  ASSERT_EQ(S_OK, WriteVariant(&value, memory.stream));
  ASSERT_EQ(S_OK, WriteVariant(&value, memory.stream)) << "twice, to read past the first";
  const std::string bytes = memory.Bytes();
  // Type, class, mark with byte count, the two .bmp headers, and six pixels of four bytes: 104
  // bytes. The mark therefore starts at 18 and the .bmp file at 26.
  const size_t one = 2 + 16 + 8 + 14 + 40 + 3 * 2 * 4;
  ASSERT_EQ(2 * one, bytes.size());
  EXPECT_EQ(0, std::memcmp(bytes.data() + 2, &CLSID_StdPicture, 16));
  EXPECT_EQ(std::string("lt\0\0", 4), bytes.substr(18, 4));
  EXPECT_EQ("BM", bytes.substr(26, 2));
  SeekStream(memory.stream, 0);
  // The second round succeeds only if the first read took exactly its 104 bytes.
  for (int copy = 0; copy < 2; ++copy) {
    VARIANT back;
    VariantInit(&back);
    ASSERT_EQ(S_OK, ReadVariant(&back, memory.stream)) << copy;
    ASSERT_EQ(VT_DISPATCH, back.vt);
    ASSERT_NE(nullptr, back.pdispVal);
    IPicture* read = nullptr;
    ASSERT_EQ(S_OK, back.pdispVal->QueryInterface(__uuidof(IPicture), reinterpret_cast<void**>(&read)));
    OLE_HANDLE handle = 0;
    read->get_Handle(&handle);
    HGDIOBJ was = SelectObject(dc, reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(colours[y][x], GetPixel(dc, x, y)) << copy << " at " << x << "," << y;
    // The handle belongs to the picture, so it leaves the device context before the references are
    // released.
    SelectObject(dc, was);
    read->Release();
    VariantClear(&back);
  }
  // Cut inside the bitmap or with a wrong mark: the record fails.
  for (const std::string& damaged : {bytes.substr(0, one - 5), bytes.substr(0, 18) + "xx" + bytes.substr(20, one - 20)}) {
    // The first record stops after 99 of its 104 bytes; the second is complete but has xx in place
    // of lt.
    Memory in(damaged);
    VARIANT back;
    VariantInit(&back);
    EXPECT_EQ(E_FAIL, ReadVariant(&back, in.stream));
    EXPECT_EQ(VT_EMPTY, back.vt);
  }
  picture->Release();
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(StreamValues, OnlyTheNullObjectAndPicturesCanBeReadBack) {
  // Type 13 is VT_UNKNOWN; sixteen zero bytes as the class stand for no object, and nothing
  // follows them.
  const std::string nullObject = std::string("\x0D\x00", 2) + std::string(16, '\0');
  Memory null(nullObject);
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(S_OK, ReadVariant(&value, null.stream));
  EXPECT_EQ(VT_UNKNOWN, value.vt);
  EXPECT_EQ(nullptr, value.punkVal);
  // Another class's bytes carry no length: the record cannot go on after them.
  std::string foreign = std::string("\x09\x00", 2) + std::string(16, '\x11') + "payload";
  Memory other(foreign);
  EXPECT_EQ(E_FAIL, ReadVariant(&value, other.stream));
  // Writing the null object writes the null class.
  VARIANT empty;
  VariantInit(&empty);
  empty.vt = VT_DISPATCH;
  empty.pdispVal = nullptr;
  Memory out;
  ASSERT_EQ(S_OK, WriteVariant(&empty, out.stream));
  // Type 9 is VT_DISPATCH. The record ends after the class, 18 bytes in all.
  EXPECT_EQ(std::string("\x09\x00", 2) + std::string(16, '\0'), out.Bytes());
}

}  // namespace
