// String tables and bitmaps kept as resources.
#include <gtest/gtest.h>

#include "platform/win/IconMessages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/Dialogs.h"
#include "platform/win/Resources.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Strings and bitmaps are registered either at run time or as compiled entries, then loaded back
// by number and compared by length, text or pixels. BmpFile supplies the bitmaps: whole files for
// AddBitmapResource, or the same bytes without the file header for a ResourceRegistration, which
// has to exist before its module handle is asked for anything. The strings and bitmap 130 are not
// removed again, so the tests keep to ids of their own. The two dialog tests go on to parse a
// template, dispatch the waiting messages and capture the controls to compare what was painted.
TEST(Resources, StringTablesLoadWithTheirEscapes) {
  std::string error;
  // The map gives the names their numbers, while 3216 is taken as it stands. A comma between the
  // id and its string is optional.
  ASSERT_TRUE(yrel::platform::AddStringTable(nullptr, R"(
    STRINGTABLE DISCARDABLE
    BEGIN
      IDS_READY        "Ready"
      3216             "Print\nDocument"
      IDS_QUOTE,       "Say ""cheese"""
    END)", {{"IDS_READY", 61446}, {"IDS_QUOTE", 3300}}, error)) << error;
  char text[32];
  EXPECT_EQ(LoadStringA(nullptr, 61446, text, sizeof(text)), 5);
  EXPECT_STREQ(text, "Ready");
  // Five letters, a line feed and eight letters: the backslash and n of the script become one
  // character.
  EXPECT_EQ(LoadStringA(nullptr, 3216, text, sizeof(text)), 14);
  EXPECT_STREQ(text, "Print\nDocument");
  // Each doubled quote counts once: 4 + 1 + 6 + 1 = 12.
  EXPECT_EQ(LoadStringA(nullptr, 3300, text, sizeof(text)), 12);
  EXPECT_STREQ(text, "Say \"cheese\"");
  // Six bytes hold five characters and the NUL, which the returned length leaves out.
  EXPECT_EQ(LoadStringA(nullptr, 3216, text, 6), 5) << "a short buffer gets the start, terminated";
  EXPECT_STREQ(text, "Print");
  // The buffer still holds "Print" here, so the empty string below shows that a failed load clears
  // it.
  EXPECT_EQ(LoadStringA(nullptr, 9999, text, sizeof(text)), 0);
  EXPECT_STREQ(text, "");
  // In turn: another kind of resource, a name missing from the empty map, a string never closed,
  // and a number where the string belongs.
  for (const char* bad : {"MENU BEGIN END", "STRINGTABLE BEGIN IDS_NONE \"x\" END", "STRINGTABLE BEGIN 1 \"open", "STRINGTABLE BEGIN 1 2 END"})
    EXPECT_FALSE(yrel::platform::AddStringTable(nullptr, bad, {}, error)) << bad;
}

// Builds a 24-bit BMP file in memory. `pixels` must hold width * height colours, row by row from
// the top.
std::vector<BYTE> BmpFile(int width, int height, const std::vector<COLORREF>& pixels) {
  // Rows are padded to a multiple of four bytes: 2 pixels take 6 bytes and get 8, 3 pixels take 9
  // and get 12.
  int stride = ((width * 24 + 31) / 32) * 4;
  BITMAPFILEHEADER file{0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // The zero fill also supplies the padding bytes, which the pixel loop skips.
  std::vector<BYTE> out(file.bfOffBits + static_cast<size_t>(stride) * height, 0);
  // The total is known only once the buffer is sized, and must be set before the header is copied
  // into it.
  file.bfSize = static_cast<DWORD>(out.size());
  std::memcpy(out.data(), &file, sizeof(file));
  std::memcpy(out.data() + sizeof(file), &info, sizeof(info));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF c = pixels[static_cast<size_t>(y * width + x)];  // y counted from the top
      // A positive height means the bottom row is stored first: with height 2, row 0 lands in the
      // second stored row.
      BYTE* p = out.data() + file.bfOffBits + static_cast<size_t>(height - 1 - y) * stride + x * 3;
      // The file keeps each pixel as blue, green, red.
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  return out;
}

TEST(Resources, BitmapsLoadAsNewBitmapsAndBadFilesAreRefused) {
  std::vector<BYTE> file = BmpFile(2, 2, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)});
  ASSERT_TRUE(yrel::platform::AddBitmapResource(nullptr, MAKEINTRESOURCE(130), file));
  HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCE(130));
  ASSERT_TRUE(bitmap);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(9, 9, 9));
  // The DC goes first, because a bitmap still selected into one cannot be deleted.
  DeleteDC(dc);
  // The first bitmap is still alive here, so its handle cannot simply have been used again.
  HBITMAP second = LoadBitmapA(nullptr, MAKEINTRESOURCE(130));
  EXPECT_NE(second, bitmap) << "each load is a bitmap of its own";
  DeleteObject(bitmap);
  DeleteObject(second);
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(131)), nullptr);
  // A row is 6 colour bytes and 2 of padding, so losing 4 bytes cuts into the colours as well.
  std::vector<BYTE> cut(file.begin(), file.end() - 4);
  EXPECT_FALSE(yrel::platform::AddBitmapResource(nullptr, "CUT", cut));
  std::vector<BYTE> wrong = file;
  wrong[0] = 'X';
  EXPECT_FALSE(yrel::platform::AddBitmapResource(nullptr, "WRONG", wrong));
}

// Strings and bitmaps compiled into a module (kept as the resource compiler
// emits them: a string without its NUL, a bitmap without its file header)
// load through the same calls as the ones added at run time.
TEST(Resources, CompiledStringsAndBitmapsLoadBesideAddedOnes) {
  // An array of characters rather than a literal, so there is no NUL and the length has to come
  // from the entry's size.
  static const char kTitle[] = {'S', 'c', 'a', 'n'};
  // Static because the entries below hold a pointer into these bytes.
  static std::vector<BYTE> dib = [] {
    std::vector<BYTE> file = BmpFile(2, 1, {RGB(1, 2, 3), RGB(200, 100, 50)});
    return std::vector<BYTE>(file.begin() + sizeof(BITMAPFILEHEADER), file.end());
  }();
  // The single row is 6 colour bytes and 2 of padding; dropping 3 loses one colour byte, not just
  // padding.
  static std::vector<BYTE> cut(dib.begin(), dib.end() - 3);
  // The third field is the number the load calls ask for. A string has an entry under its own
  // number here, not a place in a block of sixteen.
  static const yrel::platform::ResourceEntry entries[] = {
      {6, nullptr, 4711, nullptr, reinterpret_cast<const unsigned char*>(kTitle), sizeof kTitle},
      {2, nullptr, 140, nullptr, dib.data(), static_cast<DWORD>(dib.size())},
      {2, nullptr, 141, nullptr, cut.data(), static_cast<DWORD>(cut.size())},
  };
  // No module stands behind this handle; the test uses it only as the key that ties the
  // registration to the loads.
  HMODULE module = reinterpret_cast<HMODULE>(0x5150);
  yrel::platform::ResourceRegistration registration(module, entries, 3);
  yrel::platform::AddStringResource(nullptr, 4712, "Added");
  char text[16];
  EXPECT_EQ(LoadStringA(module, 4711, text, sizeof text), 4);
  EXPECT_STREQ(text, "Scan");
  EXPECT_EQ(LoadStringA(module, 4712, text, sizeof text), 5) << "a string added for every module";
  EXPECT_STREQ(text, "Added");
  HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCE(140));
  ASSERT_TRUE(bitmap);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(200, 100, 50));
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmapA(module, MAKEINTRESOURCE(141)), nullptr) << "a cut bitmap is refused";
}

// A bitmap added at run time and removed again is gone, and the module's
// compiled bitmap of the name, which it stood in front of, loads again.
TEST(Resources, ARemovedBitmapUncoversTheCompiledOne) {
  static std::vector<BYTE> dib = [] {
    std::vector<BYTE> file = BmpFile(1, 1, {RGB(10, 20, 30)});
    return std::vector<BYTE>(file.begin() + sizeof(BITMAPFILEHEADER), file.end());
  }();
  static const yrel::platform::ResourceEntry entries[] = {
      {2, nullptr, 160, nullptr, dib.data(), static_cast<DWORD>(dib.size())}};
  HMODULE module = reinterpret_cast<HMODULE>(0x5152);
  yrel::platform::ResourceRegistration registration(module, entries, 1);
  // Gives the colour of a one-pixel bitmap, or CLR_INVALID if none loads, so a missing bitmap can
  // be told from any colour.
  auto pixel = [](HINSTANCE from, int id) {
    HBITMAP bitmap = LoadBitmapA(from, MAKEINTRESOURCE(id));
    if (!bitmap) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, 0, 0);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return color;
  };
  // Same module and number as the compiled entry, which it hides without replacing.
  ASSERT_TRUE(yrel::platform::AddBitmapResource(module, MAKEINTRESOURCE(160), BmpFile(1, 1, {RGB(200, 0, 0)})));
  ASSERT_TRUE(yrel::platform::AddBitmapResource(nullptr, MAKEINTRESOURCE(161), BmpFile(1, 1, {RGB(0, 200, 0)})));
  EXPECT_EQ(pixel(module, 160), RGB(200, 0, 0)) << "the added one first";
  EXPECT_EQ(pixel(module, 161), RGB(0, 200, 0)) << "one added for every module";
  EXPECT_TRUE(yrel::platform::RemoveBitmapResource(module, MAKEINTRESOURCE(160)));
  EXPECT_TRUE(yrel::platform::RemoveBitmapResource(nullptr, MAKEINTRESOURCE(161)));
  EXPECT_EQ(pixel(module, 160), RGB(10, 20, 30)) << "the compiled one again";
  // Nothing compiled lies under 161, so removing the added one leaves no bitmap to load.
  EXPECT_EQ(pixel(module, 161), CLR_INVALID);
  // Removal reaches only bitmaps added at run time; with the compiled one alone left, it reports
  // failure.
  EXPECT_FALSE(yrel::platform::RemoveBitmapResource(module, MAKEINTRESOURCE(160))) << "nothing added is left";
  EXPECT_EQ(pixel(module, 160), RGB(10, 20, 30)) << "the compiled one stays";
}

// A bitmap static of a dialog template shows the bitmap its text names, from
// the module the dialog is made for, and takes its size; a name without a
// bitmap leaves the control as the template sized it, in the face colour.
TEST(Resources, BitmapStaticsOfATemplateShowTheirBitmaps) {
  // Listed from the top row down, the order in which pictureOf reads a control, so the two vectors
  // compare directly.
  const std::vector<COLORREF> pixels = {RGB(0, 160, 0), RGB(0, 0, 0), RGB(255, 0, 0),
                                        RGB(7, 8, 9),   RGB(0, 0, 255), RGB(250, 250, 250)};
  static std::vector<BYTE> dib;
  std::vector<BYTE> file = BmpFile(3, 2, pixels);
  dib.assign(file.begin() + sizeof(BITMAPFILEHEADER), file.end());
  const yrel::platform::ResourceEntry entries[] = {
      {2, nullptr, 150, nullptr, dib.data(), static_cast<DWORD>(dib.size())}};
  HMODULE module = reinterpret_cast<HMODULE>(0x5151);
  yrel::platform::ResourceRegistration registration(module, entries, 1);
  DialogTemplate dialog;
  int id = 0;
  std::string error;
  // "#150" names a bitmap by number, and 151 has no entry. Both controls ask for 8 by 8 dialog
  // units, so any difference in size comes from the bitmap.
  ASSERT_TRUE(yrel::platform::ParseDialogResource(R"(
    7 DIALOGEX 0, 0, 100, 60
    STYLE WS_POPUP
    FONT 8, "MS Shell Dlg"
    BEGIN
      CONTROL "#150", 10, "Static", SS_BITMAP | WS_VISIBLE, 8, 8, 8, 8
      CONTROL "#151", 11, "Static", SS_BITMAP | WS_VISIBLE, 40, 8, 8, 8
    END)", {}, id, dialog, error)) << error;
  // The module passed here is where the bitmap names are looked up; the registration above used
  // the same handle.
  HWND window = CreateDialogIndirectParamA(module, &dialog, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_TRUE(window);
  ShowWindow(window, SW_SHOWNA);
  HWND shown = GetDlgItem(window, 10), missing = GetDlgItem(window, 11);
  // Dispatches what is waiting, paint messages included, before the controls are measured and
  // captured.
  for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&msg);
  RECT place{}, empty{};
  GetClientRect(shown, &place);
  GetClientRect(missing, &empty);
  EXPECT_EQ(place.right, 3);
  EXPECT_EQ(place.bottom, 2);
  EXPECT_GT(empty.right, 3) << "no bitmap: the template's size";
  // Captures a control and returns its pixels from the top left, row by row. The mask keeps the
  // three colour bytes, so the values compare with RGB().
  auto pictureOf = [](HWND control) {
    std::vector<COLORREF> out;
    HBITMAP picture = yrel::platform::win::CaptureWindow(control);
    BITMAP size{};
    GetObjectA(picture, sizeof size, &size);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    for (int y = 0; y < size.bmHeight; ++y)
      for (int x = 0; x < size.bmWidth; ++x) out.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return out;
  };
  EXPECT_EQ(pictureOf(shown), pixels);
  const std::vector<COLORREF> blank = pictureOf(missing);
  // With no pixels at all the count below would be 0 of 0 and pass.
  ASSERT_FALSE(blank.empty());
  EXPECT_EQ(std::count(blank.begin(), blank.end(), GetSysColor(COLOR_BTNFACE)), static_cast<long>(blank.size()));
  // A bitmap given by STM_SETIMAGE replaces the resource's, which goes back
  // to the caller; the given one stays the caller's.
  HBITMAP given = CreateBitmap(3, 2, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, given);
  // Fills the 3 by 2 bitmap row by row: i = 4 sets column 1 of row 1 to RGB(40, 200, 30).
  for (int i = 0; i < 6; ++i) SetPixel(dc, i % 3, i / 3, RGB(10 * i, 200, 30));
  // Taken out of the DC before it is handed over, so that the control can select it into a DC of
  // its own to draw it.
  SelectObject(dc, old);
  DeleteDC(dc);
  const HBITMAP before = reinterpret_cast<HBITMAP>(SendMessageA(shown, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(before, nullptr) << "the resource's bitmap";
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(shown, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(given))), before);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(shown, STM_GETIMAGE, IMAGE_BITMAP, 0)), given);
  // Once exchanged, the resource's bitmap belongs to the test, and the control no longer shows it.
  DeleteObject(before);
  for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&msg);
  std::vector<COLORREF> replaced;
  for (int i = 0; i < 6; ++i) replaced.push_back(RGB(10 * i, 200, 30));
  EXPECT_EQ(pictureOf(shown), replaced);
  // The window goes before the check, since a control that wrongly owned the bitmap would delete
  // it on the way out.
  DestroyWindow(window);
  BITMAP kept{};
  EXPECT_TRUE(GetObjectA(given, sizeof kept, &kept)) << "the control does not delete a bitmap it was given";
  DeleteObject(given);
}

// An icon static wider and higher than its icon shows the icon at its
// top-left corner on the face colour: beside and under the icon, and under
// its transparent corner, the control is the face colour, as its
// template's statics are.
TEST(Resources, AnIconStaticShowsItsIconOnTheFaceColour) {
  DialogTemplate dialog;
  int id = 0;
  std::string error;
  // The control's text is empty, so its icon can only come from the STM_SETICON below.
  ASSERT_TRUE(yrel::platform::ParseDialogResource(R"(
    8 DIALOGEX 0, 0, 120, 80
    STYLE WS_POPUP
    FONT 8, "MS Shell Dlg"
    BEGIN
      CONTROL "", 10, "Static", SS_ICON | WS_VISIBLE, 4, 4, 60, 40
    END)", {}, id, dialog, error)) << error;
  HWND window = CreateDialogIndirectParamA(nullptr, &dialog, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_TRUE(window);
  HWND icon = GetDlgItem(window, 10);
  HICON application = LoadIconA(nullptr, IDI_APPLICATION);
  SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(application), 0);
  ShowWindow(window, SW_SHOWNA);
  for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&msg);
  // The icon drawn by itself on the face colour: the control's top-left corner must show the same.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP expected = CreateBitmap(32, 32, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, expected);
  RECT square{0, 0, 32, 32};
  // The face colour goes down first, because the icon's transparent pixels leave what is under
  // them showing.
  FillRect(dc, &square, GetSysColorBrush(COLOR_BTNFACE));
  DrawIcon(dc, 0, 0, application);
  std::vector<COLORREF> want;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) want.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
  SelectObject(dc, old);
  // Only the bitmap goes; the DC is kept to read the captured control below.
  DeleteObject(expected);
  HBITMAP picture = yrel::platform::win::CaptureWindow(icon);
  ASSERT_NE(picture, nullptr);
  BITMAP size{};
  GetObjectA(picture, sizeof size, &size);
  // More than 40 pixels each way guarantees an area outside the 32 by 32 icon; without it the
  // count of face-coloured pixels would compare 0 with 0.
  ASSERT_GT(size.bmWidth, 40);
  ASSERT_GT(size.bmHeight, 40);
  old = SelectObject(dc, picture);
  std::vector<COLORREF> corner;
  int beside = 0, face = 0;
  for (int y = 0; y < size.bmHeight; ++y)
    for (int x = 0; x < size.bmWidth; ++x) {
      const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
      if (x < 32 && y < 32) {
        // Collected row by row, the same order as `want`.
        corner.push_back(c);
      } else {
        ++beside;
        // The comparison adds 1 for a match, so `face` equals `beside` only if no pixel outside
        // the icon differs.
        face += c == GetSysColor(COLOR_BTNFACE);
      }
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  EXPECT_EQ(corner, want) << "the icon on the face colour";
  EXPECT_EQ(face, beside) << "beside and under the icon: the face colour";
  DestroyWindow(window);
}

}  // namespace
