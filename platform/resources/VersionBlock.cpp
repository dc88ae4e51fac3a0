/*
 * Serialises a version block by appending its parts in order to one string, with the total size
 * patched in at the end, once it is known.
 */
#include "platform/resources/VersionBlock.h"

namespace yrel::resources {
namespace {

void PutDword(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& text) {
  PutDword(out, static_cast<uint32_t>(text.size()));
  out += text;
  // The terminating zero is not in the stored length. Padding goes by the size of the whole block,
  // which is a multiple of 4 before each text: "abc" takes 4 bytes after its length, "abcd" takes
  // 8.
  out += '\0';
  while (out.size() % 4) out += '\0';
}

}  // namespace

std::string VersionBlock::Bytes() const {
  std::string out = "YRV1";
  PutDword(out, 0);  // the size, set below
  uint32_t info[13];
  for (int i = 0; i < 13; ++i) info[i] = fixed[i];
  info[0] = 0xFEEF04BDu;
  info[1] = 0x00010000u;
  for (uint32_t value : info) PutDword(out, value);
  PutDword(out, static_cast<uint32_t>(translations.size()));
  for (uint32_t translation : translations) PutDword(out, translation);
  for (const auto& [key, value] : values) {
    PutText(out, key);
    PutText(out, value);
  }
  const uint32_t size = static_cast<uint32_t>(out.size());
  // Overwrites the placeholder at bytes 4 to 7; the size counts the whole block, tag included.
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace yrel::resources
