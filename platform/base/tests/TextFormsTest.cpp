// Windows-1252 conversion, Windows printf rules and system message texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/Cp1252.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/WinPrintf.h"

using namespace yrel::platform;

TEST(Cp1252, MicroSignAndTheHighBytesRoundTrip) {
  // The micro sign takes two bytes in UTF-8 and the single byte B5 in Windows-1252.
  EXPECT_EQ(Utf8ToCp1252("5 µm"), "5 \xB5m");
  EXPECT_EQ(Cp1252ToUtf8("5 \xB5m"), "5 µm");
  EXPECT_EQ(Cp1252ToUtf8("\x80\x85\x96\xE4"), "€…–ä");
  std::string every;
  // Zero is left out. The range includes the bytes to which Windows-1252 assigns no character;
  // they too have to come back unchanged.
  for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
  // Starts as true so that the check below proves that a lossless conversion clears it.
  bool lossy = true;
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(every), &lossy), every);
  EXPECT_FALSE(lossy);
  // Each character without a counterpart becomes one question mark, however many bytes it has, and
  // so does the invalid byte FF.
  EXPECT_EQ(Utf8ToCp1252("Ω≈\xFF", &lossy), "???");
  EXPECT_TRUE(lossy);
}

TEST(WinPrintf, FormatsAsTheWindowsRuntime) {
  const char16_t wide[] = u"µm";
  struct Case {
    std::string got, expected;
  };
  // Exponents have at least three digits, and 300 needs no padding. Zero padding goes between sign
  // and digits, so -3.14e+001 at width 12 becomes -003.14e+001. An unknown conversion such as %q
  // loses its percent sign, and %hd keeps the low 16 bits: 70000 - 65536 is 4464.
  const Case cases[] = {
      {WinFormat("%.3E", 2.5), "2.500E+000"},
      {WinFormat("%e", -1.5e-7), "-1.500000e-007"},
      {WinFormat("%g", 1e20), "1e+020"},
      {WinFormat("%g", 0.5), "0.5"},
      {WinFormat("%12.3e|%-12.1E|%012.2e", 31.4, 31.4, -31.4), "  3.140e+001|3.1E+001    |-003.14e+001"},
      {WinFormat("%e", 1e300), "1.000000e+300"},
      {WinFormat("%ld %lu %lx", -1, 4294967295u, 0xABCDu), "-1 4294967295 abcd"},
      {WinFormat("%I64d %I64u", -5000000000ll, 18000000000000000000ull), "-5000000000 18000000000000000000"},
      {WinFormat("%Iu %zd", size_t{7}, ptrdiff_t{-7}), "7 -7"},
      {WinFormat("%05d|%-5d|%+d|%x|%#X|%o", 42, 42, 42, 255, 255, 8), "00042|42   |+42|ff|0XFF|10"},
      {WinFormat("%*d|%-*.*f", 4, 7, 8, 2, 3.14159), "   7|3.14    "},
      {WinFormat("%p", reinterpret_cast<void*>(0x12ff7c)), "000000000012FF7C"},
      {WinFormat("%S|%ls|%5.1s|%s", wide, wide, "abc", static_cast<const char*>(nullptr)), "µm|µm|    a|(null)"},
      {WinFormat("%c%C", 'x', u'µ'), "xµ"},
      {WinFormat("100%% %q"), "100% %q"},
      {WinFormat("%hd %hu", 70000, 70000), "4464 4464"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  int stored = 5;
  // %n prints nothing and stores nothing, so the variable keeps its 5.
  EXPECT_EQ(WinFormat("a%nb", &stored), "ab");
  EXPECT_EQ(stored, 5);
  // The extra exponent digit doesn't matter when such text is read back.
  EXPECT_DOUBLE_EQ(strtod("2.500E+000", nullptr), strtod("2.500E+00", nullptr));
}

TEST(WinPrintf, BoundedFormsTellTruncationAsTheRuntimeDoes) {
  char buffer[8] = "xxxxxxx";
  // Seven characters and the NUL just fill the eight bytes.
  EXPECT_EQ(_snprintf(buffer, 8, "%d", 1234567), 7);
  EXPECT_STREQ(buffer, "1234567");
  EXPECT_EQ(_snprintf(buffer, 4, "%s", "abcd"), 4);  // exactly full: no NUL
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  // A cut text gives -1, not the length needed as standard snprintf does.
  EXPECT_EQ(_snprintf(buffer, 4, "%s", "abcde"), -1);
  // Counts without writing, and without the NUL: "1.00E+000" has nine characters.
  EXPECT_EQ(_scprintf("%.2E", 1.0), 9);
  // Unlike _snprintf this form insists on room for the NUL, so four characters don't fit in four
  // bytes. On failure it leaves an empty string.
  EXPECT_EQ(sprintf_s(buffer, 4, "%s", "abcd"), -1);
  EXPECT_STREQ(buffer, "");
  char wider[9];
  EXPECT_EQ(sprintf_s(wider, sizeof wider, "%.1e", 1.0), 8);
  EXPECT_STREQ(wider, "1.0e+000");
}

TEST(MessageText, SystemTextsEndInALineBreakAndUnknownCodesFail) {
  char text[256];
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               ERROR_SHARING_VIOLATION, 0, text, sizeof text, nullptr);
  EXPECT_EQ(std::string(text, length),
            "The process cannot access the file because it is being used by another process.\r\n");
  // An HRESULT made from a Win32 code has that code's text.
  EXPECT_NE(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x80070005u, 0, text, sizeof text, nullptr), 0u);
  // The low 16 bits of 0x80070005 are 5, the Win32 code for denied access.
  EXPECT_STREQ(text, "Access is denied.\r\n");
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x1234567u, 0, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  LPSTR allocated = nullptr;
  // With the allocate flag the text parameter is the address of a pointer, hence the cast. The
  // function allocates the buffer, and the caller has to release it with LocalFree.
  length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_FILE_NOT_FOUND,
                         0, reinterpret_cast<LPSTR>(&allocated), 0, nullptr);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(std::string(allocated, length), "The system cannot find the file specified.\r\n");
  LocalFree(allocated);
  // Ten bytes can't hold the message. The call fails with zero instead of returning a cut text.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, text, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

namespace {
// Passes its variable arguments on by the address of the va_list, which is the form FormatMessage
// expects when the array flag is absent.
std::string FromString(const char* message, ...) {
  char text[256];
  va_list args;
  va_start(args, message);
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_STRING, message, 0, 0, text, sizeof text, &args);
  va_end(args);
  return std::string(text, length);
}
}  // namespace

TEST(MessageText, InsertsTakeTheirArgumentsByNumber) {
  EXPECT_EQ(FromString("%2 before %1", "one", "two"), "two before one");
  // An insert is a string unless a printf format follows between exclamation marks. The
  // three-digit exponent shows that the Windows rules apply here too, and %n becomes a carriage
  // return and line feed.
  EXPECT_EQ(FromString("%1!d! items at %2!.2e!%n", 3, 1.5), "3 items at 1.50e+000\r\n");
  // %0 ends the message on the spot: the rest is dropped and no line break is added.
  EXPECT_EQ(FromString("100%% sure%0 and more"), "100% sure");
  // Every element is pointer-sized, whether it holds a string address or a number; the format in
  // the message decides how it is read.
  DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>("x.lsm"), 17};
  char text[64];
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%1 (%2!u!)", 0, 0, text,
                               sizeof text, reinterpret_cast<va_list*>(array));
  EXPECT_EQ(std::string(text, length), "x.lsm (17)");
}
