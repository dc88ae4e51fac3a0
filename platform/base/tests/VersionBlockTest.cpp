// Text values of a version block are handed out only whole: inside the
// block's size and ending with their terminator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/VersionInfo.h"

namespace {

void Put(std::vector<unsigned char>& block, DWORD value) {
  // Copies the value byte by byte at the old end, since the vector's bytes need not be aligned for
  // a DWORD.
  const size_t at = block.size();
  block.resize(at + 4);
  memcpy(block.data() + at, &value, 4);
}

// Writes the text, its terminator and zeros up to the next multiple of four. "4.2" takes exactly 4
// bytes and gets no padding.
void PutText(std::vector<unsigned char>& block, const std::string& text) {
  block.insert(block.end(), text.begin(), text.end());
  block.push_back(0);
  while (block.size() % 4) block.push_back(0);
}

// "YRV1", size, fixed info, no translations, one text value.
std::vector<unsigned char> Block(const std::string& key, const std::string& value) {
  std::vector<unsigned char> block = {'Y', 'R', 'V', '1'};
  // Holds the place of the total size, which is known and filled in at offset 4 only when
  // everything has been appended.
  Put(block, 0);
  block.resize(block.size() + sizeof(VS_FIXEDFILEINFO));
  Put(block, 0);
  Put(block, DWORD(key.size()));
  PutText(block, key);
  // The stored length leaves out the terminator: 3 for "4.2".
  Put(block, DWORD(value.size()));
  PutText(block, value);
  const DWORD total = DWORD(block.size());
  memcpy(block.data() + 4, &total, 4);
  return block;
}

const char kKey[] = "StringFileInfo\\040904b0\\ProductVersion";

TEST(VersionBlock, ATextIsHandedOutOnlyWithItsTerminatorInsideTheBlock) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<unsigned char>&);
    bool found;
  } cases[] = {
      {"a whole block", [](std::vector<unsigned char>&) {}, true},
      {"the terminator overwritten",
       [](std::vector<unsigned char>& b) {
         // The last 4 bytes are the value "4.2" and its terminator, so no zero is left after the
         // text.
         for (size_t i = b.size() - 4; i < b.size(); ++i) b[i] = 'x';
       },
       false},
      {"a size that ends before the text's end",
       [](std::vector<unsigned char>& b) {
         // The text takes the last 4 bytes and its length the 4 before, so a total 6 bytes short
         // ends inside the length field.
         const DWORD total = DWORD(b.size() - 6);
         memcpy(b.data() + 4, &total, 4);
       },
       false},
      {"a value length beyond the block",
       [](std::vector<unsigned char>& b) {
         const DWORD huge = 0xFFFFFFF0u;
         // The length field starts 8 bytes before the end. A value this large would also wrap
         // around if it were added to an offset in 32 bits.
         memcpy(b.data() + b.size() - 8, &huge, 4);
       },
       false},
  };
  for (const Case& c : cases) {
    // Built anew for each case, as the damage is done in place.
    std::vector<unsigned char> block = Block(kKey, "4.2");
    c.damage(block);
    LPVOID data = nullptr;
    UINT length = 0;
    const BOOL found = VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\ProductVersion", &data, &length);
    EXPECT_EQ(found != FALSE, c.found) << c.what;
    if (found) {
      EXPECT_STREQ(static_cast<const char*>(data), "4.2") << c.what;
      // The reported length counts the terminator, one more than the 3 stored.
      EXPECT_EQ(length, 4u) << c.what;
    }
  }
}

}  // namespace
