// The clipboard as other programs read it on a desktop: run on a virtual
// display by the OnXvfb test (xclip takes what the program put there, and
// ImageMagick reads the picture); skipped headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "WinTestFixture.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// The standard output of a command another program runs, while this one
// serves the display (the clipboard's owner answers the request).
std::string OtherProgram(const std::string& command) {
  auto output = std::async(std::launch::async, [command] {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) out.append(buffer, n);
      pclose(pipe);
    }
    return out;
  });
  while (output.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
    yrel::platform::ProcessGuiEvents();
  return output.get();
}

class DesktopClipboard : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    if (yrel::platform::IsHeadless() || !std::getenv("DISPLAY")) GTEST_SKIP() << "no desktop";
    ASSERT_EQ(0, std::system("command -v xclip >/dev/null && command -v convert >/dev/null"))
        << "xclip and ImageMagick read the desktop's clipboard";
  }
};

// A bitmap and a text the program puts on its clipboard are what another
// program pastes: the picture pixel for pixel, the text as typed.
TEST_F(DesktopClipboard, ABitmapAndATextOnTheClipboardReachOtherPrograms) {
  constexpr int kWidth = 40, kHeight = 30;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(bitmap && bits);
  auto truth = [](int x, int y) -> uint32_t { return (x * 6) << 16 | (y * 8) << 8 | ((x + y) % 2 ? 255 : 0); };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) static_cast<uint32_t*>(bits)[y * kWidth + x] = truth(x, y);
  const char* text = "Zoom 2.0 \xC2\xB5m";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_BITMAP, bitmap));
  ASSERT_TRUE(SetClipboardData(CF_TEXT, block));
  ASSERT_TRUE(CloseClipboard());

  EXPECT_EQ(text, OtherProgram("xclip -selection clipboard -o"));
  const std::string rgb =
      OtherProgram("xclip -selection clipboard -t image/png -o | convert png:- -depth 8 rgb:-");
  ASSERT_EQ(static_cast<size_t>(kWidth * kHeight * 3), rgb.size()) << "the picture is not 40 x 30";
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (y * kWidth + x) * 3;
      wrong += (static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]) != truth(x, y);
    }
  EXPECT_EQ(0, wrong) << "pixels another program pastes otherwise";

  // Emptied, the desktop's clipboard holds nothing of the program's any more.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ("", OtherProgram("xclip -selection clipboard -o 2>/dev/null"));
}

}  // namespace
