// The clipboard with standard and registered formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Returns a movable block, as the clipboard requires. Once SetClipboardData accepts it the system
// owns it, so the tests do not free it.
HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  return block;
}

TEST(Clipboard, CustomFormatRoundTrip) {
  UINT format = RegisterClipboardFormatA("Yrel Region List");
  // Registered formats are numbered from 0xC000 up, apart from the standard ones.
  ASSERT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("yrel region list"), format) << "names are compared without case";
  EXPECT_NE(RegisterClipboardFormatA("Yrel Other"), format);
  char name[64];
  // The length returned leaves out the terminator: 16 characters.
  EXPECT_EQ(GetClipboardFormatNameA(format, name, sizeof(name)), 16);
  EXPECT_STREQ(name, "Yrel Region List");

  // The zero in the middle would cut the data short if it were handled as text.
  const BYTE payload[] = {1, 2, 3, 0, 255, 7};
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(format, Block(payload, sizeof(payload)));
  // Eight characters and the terminator, which text on the clipboard needs.
  SetClipboardData(CF_TEXT, Block("two rois", 9));
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(recording, 0, 0, 5, 5);
  SetClipboardData(CF_ENHMETAFILE, CloseEnhMetaFile(recording));
  ASSERT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(format));
  // Registering the name again gives the same number, for which no data was set.
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("Yrel Other")));
  EXPECT_EQ(GetClipboardData(format), nullptr) << "reading needs the clipboard open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(format);
  ASSERT_TRUE(data);
  ASSERT_EQ(GlobalSize(data), sizeof(payload));
  EXPECT_EQ(std::memcmp(GlobalLock(data), payload, sizeof(payload)), 0);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "two rois");
  EXPECT_TRUE(GetObjectType(GetClipboardData(CF_ENHMETAFILE)) == OBJ_ENHMETAFILE);
  // Formats enumerate in the order they were set.
  EXPECT_EQ(EnumClipboardFormats(0), format);
  EXPECT_EQ(EnumClipboardFormats(format), static_cast<UINT>(CF_TEXT));
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), static_cast<UINT>(CF_ENHMETAFILE));
  EXPECT_EQ(EnumClipboardFormats(CF_ENHMETAFILE), 0u);
  // Another thread cannot open it meanwhile.
  BOOL other = TRUE;
  // The join makes the result ready to read while this thread still holds the clipboard open.
  std::thread([&] { other = OpenClipboard(nullptr); }).join();
  EXPECT_FALSE(other);
  // Emptying needs the clipboard open, and leaves no data behind for later tests.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
}

}  // namespace
