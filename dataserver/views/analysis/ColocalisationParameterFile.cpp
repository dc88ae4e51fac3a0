/*
 * Turns colocalisation parameters into file bytes and back. Writing and reading share one fixed
 * order: header, ten integers, then three blocks that each follow their length. The reader moves
 * one offset through the bytes, checks each block before going on, and fills the caller's
 * structure only at the very end.
 */
#include "dataserver/views/analysis/ColocalisationParameterFile.h"

#include <cstring>

namespace {

// Header and fields take 52 + 4 x 10 = 92 bytes, so the first block length stands at offset 92.
constexpr size_t kFields = 10;  // seven fields and three reserved words before A

// Low byte first whatever the machine's byte order: 300 is written as 2C 01 00 00.
void PutInt(std::vector<BYTE>* out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(u >> (8 * i)));
}

// The bytes are widened to unsigned before shifting, so a set top bit is no signed overflow; FF FF
// FF FF comes back as -1.
int32_t GetInt(const BYTE* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutBlock(std::vector<BYTE>* out, const std::vector<BYTE>& block) {
  PutInt(out, static_cast<int32_t>(block.size()));
  out->insert(out->end(), block.begin(), block.end());
}

// Reads one length-prefixed block at *at; FALSE when it runs past the end.
BOOL TakeBlock(const BYTE* data, size_t size, size_t* at, std::vector<BYTE>* block, const char* name,
               std::string* error) {
  // *at must not exceed size, or this unsigned difference would wrap. The size check in the parser
  // and the checks here keep it so.
  if (size - *at < 4) {
    if (error) *error = std::string("the length of the ") + name + " is missing";
    return FALSE;
  }
  const int32_t length = GetInt(data + *at);
  *at += 4;
  // The length is compared with what is left instead of being added to *at, so a huge value cannot
  // wrap past the test.
  if (length < 0 || static_cast<size_t>(length) > size - *at) {
    if (error) *error = std::string("the ") + name + " runs past the end of the file";
    return FALSE;
  }
  block->assign(data + *at, data + *at + length);
  *at += static_cast<size_t>(length);
  return TRUE;
}

// An overlay block states its own total at offset 4; it must be the block's length.
BOOL OverlayBlockConsistent(const std::vector<BYTE>& block, const char* name, std::string* error) {
  if (block.empty()) return TRUE;
  // The size test comes first because the total occupies bytes 4 to 7; a shorter block is refused
  // unread.
  if (block.size() >= 8 && GetInt(block.data() + 4) == static_cast<int32_t>(block.size())) return TRUE;
  if (error) *error = std::string("the ") + name + " does not hold the overlay block its length gives";
  return FALSE;
}

}  // namespace

std::vector<BYTE> FormatColocalisationParameters(const ColocalisationParameters& p) {
  // The zero fill supplies the header's end: the text has 51 characters and the 52nd byte stays
  // zero.
  std::vector<BYTE> out(ColocalisationParameters::kHeaderSize, 0);
  std::memcpy(out.data(), ColocalisationParameters::kHeader, std::strlen(ColocalisationParameters::kHeader));
  for (int32_t v : {p.maskMode, p.quadrantMode, p.threshold1Of255, p.threshold2Of255, p.threshold1, p.threshold2,
                    p.imageRegionsPresent, 0, 0, 0})
    PutInt(&out, v);
  // The three lengths are written even for empty blocks, so the smallest output is 92 + 12 = 104
  // bytes.
  PutBlock(&out, p.scatterRegions);
  PutBlock(&out, p.scatterMask);
  PutBlock(&out, p.imageRegions);
  return out;
}

BOOL ParseColocalisationParameters(const BYTE* data, size_t size, ColocalisationParameters* out, std::string* error) {
  constexpr size_t H = ColocalisationParameters::kHeaderSize;
  // Once this has passed, the header and all field reads below lie inside the data.
  if (!data || !out || size < H + 4 * kFields) {
    if (error) *error = "the file is shorter than its header and fields";
    return FALSE;
  }
  // The + 1 compares the closing zero too, so a longer text with the same beginning is refused.
  if (std::memcmp(data, ColocalisationParameters::kHeader, std::strlen(ColocalisationParameters::kHeader) + 1) != 0) {
    if (error) *error = "the header text is not there";
    return FALSE;
  }
  ColocalisationParameters p;
  p.maskMode = GetInt(data + H);
  p.quadrantMode = GetInt(data + H + 4);
  p.threshold1Of255 = GetInt(data + H + 8);
  p.threshold2Of255 = GetInt(data + H + 12);
  p.threshold1 = GetInt(data + H + 16);
  p.threshold2 = GetInt(data + H + 20);
  p.imageRegionsPresent = GetInt(data + H + 24);
  // Starts behind the three reserved words, whose values are not looked at.
  size_t at = H + 4 * kFields;
  if (!TakeBlock(data, size, &at, &p.scatterRegions, "scatter region block", error) ||
      !OverlayBlockConsistent(p.scatterRegions, "scatter region block", error))
    return FALSE;
  if (!TakeBlock(data, size, &at, &p.scatterMask, "scatter mask block", error)) return FALSE;
  if (!p.scatterMask.empty() && p.scatterMask.size() != ColocalisationParameters::kMaskSize) {
    if (error) *error = "the scatter mask block is neither empty nor 65536 bytes";
    return FALSE;
  }
  // Files that say they hold no image regions may end after B.
  if (p.imageRegionsPresent || at < size) {
    if (!TakeBlock(data, size, &at, &p.imageRegions, "image region block", error) ||
        !OverlayBlockConsistent(p.imageRegions, "image region block", error))
      return FALSE;
  }
  // A file with the flag at 0 and empty A and B may stop at 100 bytes; one more byte would already
  // be taken as the start of C's length and fail there.
  if (at != size) {
    if (error) *error = "bytes follow the image region block";
    return FALSE;
  }
  *out = std::move(p);
  return TRUE;
}
