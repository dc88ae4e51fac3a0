// Bitmap pictures: their handle, kind and HIMETRIC size, drawing, ownership,
// and the same through automation.
#include <gtest/gtest.h>

#include "platform/com/DispatchCall.h"
#include "platform/win/OlePicture.h"
#include "platform/win/WinUser.h"

namespace {

// Pictures are made from two-coloured bitmaps through OleCreatePictureIndirect, then asked for
// their properties, drawn or released. The third argument of that call decides who deletes the
// bitmap: with TRUE a successful call hands it to the picture, whose last Release deletes it,
// while with FALSE or after a failed call the test must delete it. IsBitmap tells afterwards
// whether the handle still lives. Expected sizes are worked out from the screen's resolution, so
// the tests hold at any dpi.
LONG Himetric(int pixels, int index) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  // Adding half the divisor rounds to the nearest unit: 10 pixels at 96 dpi give (25400 + 48) / 96
  // = 265, where plain division would give 264.
  return (pixels * 2540 + dpi / 2) / dpi;
}

// A bitmap of `width` by `height`, red on its left half and blue on its right.
HBITMAP TwoColourBitmap(int width, int height) {
  HDC screen = GetDC(nullptr);
  // Made to match the screen DC, because a new memory DC holds a monochrome bitmap and one made to
  // match it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  // Right edges are exclusive: a width of 8 gives columns 0 to 3 to red and 4 to 7 to blue.
  RECT left{0, 0, width / 2, height}, right{width / 2, 0, width, height};
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  // The bitmap must leave this DC before it is returned, since it can be selected into only one DC
  // at a time.
  SelectObject(dc, old);
  DeleteObject(red);
  DeleteObject(blue);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

PICTDESC BitmapDesc(HBITMAP bitmap) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  return desc;
}

// GetObject returns 0 for a deleted handle and the size of a BITMAP for a live one.
bool IsBitmap(HBITMAP bitmap) {
  BITMAP info{};
  return GetObject(bitmap, sizeof info, &info) == sizeof info;
}

TEST(OlePictureTest, BitmapPictureReportsItsHandleTypeAndSize) {
  HBITMAP bitmap = TwoColourBitmap(40, 20);
  PICTDESC desc = BitmapDesc(bitmap);
  IPicture* picture = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&desc, __uuidof(IPicture), TRUE, reinterpret_cast<void**>(&picture)), S_OK);
  OLE_HANDLE handle = 0;
  SHORT type = 0;
  LONG width = 0, height = 0;
  ASSERT_EQ(picture->get_Handle(&handle), S_OK);
  ASSERT_EQ(picture->get_Type(&type), S_OK);
  ASSERT_EQ(picture->get_Width(&width), S_OK);
  ASSERT_EQ(picture->get_Height(&height), S_OK);
  // OLE_HANDLE has 32 bits, so a 64-bit handle is cut to its low half before the comparison.
  EXPECT_EQ(handle, static_cast<OLE_HANDLE>(reinterpret_cast<uintptr_t>(bitmap)));
  EXPECT_EQ(type, PICTYPE_BITMAP);
  EXPECT_EQ(width, Himetric(40, LOGPIXELSX));
  EXPECT_EQ(height, Himetric(20, LOGPIXELSY));
  picture->Release();
  EXPECT_FALSE(IsBitmap(bitmap)) << "an owning picture deletes its bitmap";
}

TEST(OlePictureTest, PictureNotOwningLeavesTheBitmap) {
  HBITMAP bitmap = TwoColourBitmap(8, 8);
  PICTDESC desc = BitmapDesc(bitmap);
  IPicture* picture = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&desc, __uuidof(IPicture), FALSE, reinterpret_cast<void**>(&picture)), S_OK);
  picture->Release();
  EXPECT_TRUE(IsBitmap(bitmap));
  DeleteObject(bitmap);
}

TEST(OlePictureTest, RenderDrawsTheWholePictureUpright) {
  HBITMAP bitmap = TwoColourBitmap(8, 4);
  // The top row black, so a picture drawn upside down shows.
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT top{0, 0, 8, 1};
    FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  PICTDESC desc = BitmapDesc(bitmap);
  IPicture* picture = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&desc, __uuidof(IPicture), TRUE, reinterpret_cast<void**>(&picture)), S_OK);
  LONG width = 0, height = 0;
  picture->get_Width(&width);
  picture->get_Height(&height);
  HDC screen = GetDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(screen, 16, 8);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  // HIMETRIC heights run upwards, so the source starts at its top edge, `height`, and extends by
  // -height. The 8 by 4 picture doubles to 16 by 8: target (3, 0) shows source (1, 0), black; (3,
  // 6) shows (1, 3), red; and (12, 6) shows (6, 3), blue.
  ASSERT_EQ(picture->Render(dc, 0, 0, 16, 8, 0, height, width, -height, nullptr), S_OK);
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 6), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 12, 6), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
  picture->Release();
}

TEST(OlePictureTest, AutomationReadsTheSameProperties) {
  HBITMAP bitmap = TwoColourBitmap(30, 10);
  PICTDESC desc = BitmapDesc(bitmap);
  IDispatch* picture = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, reinterpret_cast<void**>(&picture)), S_OK);
  struct Case {
    const char16_t* name;
    LONG expected;
  } cases[] = {{u"Handle", static_cast<LONG>(reinterpret_cast<uintptr_t>(bitmap))},
               {u"Type", PICTYPE_BITMAP},
               {u"Width", Himetric(30, LOGPIXELSX)},
               {u"Height", Himetric(10, LOGPIXELSY)}};
  for (const Case& c : cases) {
    DISPID id = 0;
    ASSERT_EQ(yrel::com::DispatchIdOfName(picture, c.name, &id), S_OK);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(yrel::com::DispatchInvoke(picture, id, DISPATCH_PROPERTYGET, nullptr, 0, &result), S_OK);
    // Converted in place, so that one comparison serves whatever integer type a property comes in.
    ASSERT_EQ(VariantChangeType(&result, &result, 0, VT_I4), S_OK);
    EXPECT_EQ(result.lVal, c.expected);
  }
  picture->Release();
}

TEST(OlePictureTest, DescriptionsThatAreNoBitmapAreRefused) {
  HBITMAP bitmap = TwoColourBitmap(4, 4);
  PICTDESC wrongKind = BitmapDesc(bitmap);
  wrongKind.picType = PICTYPE_NONE;
  PICTDESC noBitmap = BitmapDesc(nullptr);
  PICTDESC tooShort = BitmapDesc(bitmap);
  // Four bytes cover no more than the size field itself.
  tooShort.cbSizeofstruct = 4;
  for (PICTDESC* desc : {&wrongKind, &noBitmap, &tooShort, static_cast<PICTDESC*>(nullptr)}) {
    // Starts as a non-null value, so the null found afterwards was written by the refused call.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleCreatePictureIndirect(desc, __uuidof(IPicture), TRUE, &object), E_INVALIDARG);
    EXPECT_EQ(object, nullptr);
  }
  // An interface the picture lacks leaves the bitmap to the caller.
  PICTDESC good = BitmapDesc(bitmap);
  void* object = nullptr;
  EXPECT_EQ(OleCreatePictureIndirect(&good, IID_IClassFactory, TRUE, &object), E_NOINTERFACE);
  // This also covers the refused calls above: two of them named this bitmap and passed TRUE, yet
  // did not delete it.
  EXPECT_TRUE(IsBitmap(bitmap));
  DeleteObject(bitmap);
}

}  // namespace
