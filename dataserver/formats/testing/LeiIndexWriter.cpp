/*
 * Builds the index in one growing byte vector, little-endian. Each series gets a directory of
 * three tagged blocks, written with zero offsets that are patched once the position of each block
 * is known. The directory's last entry links to the next series, and the last series keeps 0
 * there.
 */
#include "dataserver/formats/testing/LeiIndexWriter.h"

namespace {

void Put(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Patch(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Takes two bytes a character; a longer text is cut at width and a shorter one filled with zeros,
// so a text of full width has no terminator.
void Wide(std::vector<uint8_t>& b, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    const uint8_t c = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    b.push_back(c), b.push_back(0);
  }
}
void Counted(std::vector<uint8_t>& b, const std::string& text) {
  Put(b, static_cast<uint32_t>(text.size()));
  Wide(b, text, text.size());
}

}  // namespace

std::vector<uint8_t> CLeiIndexWriter::Build(const std::vector<Series>& all) {
  std::vector<uint8_t> b;
  Put(b, 0x49494949), Put(b, 0), Put(b, 0), Put(b, 0);
  size_t link = 12;  // where the next series' offset goes
  for (const Series& s : all) {
    Patch(b, link, static_cast<uint32_t>(b.size()));
    const size_t block = b.size();
    Put(b, 4);
    const uint32_t tags[3] = {20, 40, 15};
    for (uint32_t tag : tags) Put(b, tag), Put(b, 0);
    Put(b, 0), Put(b, 0);  // last entry: the next series
    // The directory is 9 words: the count, three pairs of tag and offset, then the last pair,
    // whose offset is word 8.
    link = block + 8 * 4;
    Patch(b, block + 8, static_cast<uint32_t>(b.size()));
    Put(b, 20);
    for (int i = 0; i < 4; ++i) Put(b, 0);
    // Both texts must be present, except for tag 73, which writes none, and for tags 116 and 120
    // to 122 with count 0, which use only the first.
    for (const Entry& e : s.dimensions) {
      Put(b, e.tag), Put(b, e.count), Put(b, 0);
      if (e.tag == 120 || e.tag == 121 || e.tag == 122 || e.tag == 116) {
        Counted(b, e.texts[0]);
        if (e.count >= 1) Counted(b, e.texts[1]);
      } else if (e.tag != 73) {
        Counted(b, e.texts[0]), Counted(b, e.texts[1]);
        if (e.extraWord) Put(b, 0);
      }
    }
    Put(b, 999), Put(b, 0), Put(b, 0);  // unknown tag ends the entries
    Patch(b, block + 16, static_cast<uint32_t>(b.size()));
    Put(b, 40);
    for (int i = 0; i < 3; ++i) Put(b, 0);
    Put(b, 1);
    b.resize(b.size() + 12 + 8, 0);
    for (const std::string& stamp : s.stamps) Wide(b, stamp, 32);
    Patch(b, block + 24, static_cast<uint32_t>(b.size()));
    Put(b, 15);
    for (int i = 0; i < 3; ++i) Put(b, 0);
    Put(b, static_cast<uint32_t>(s.nameCount >= 0 ? s.nameCount : static_cast<int>(s.names.size())));
    for (int i = 0; i < 4; ++i) Put(b, 0);
    for (const std::string& name : s.names) Wide(b, name, 256);
  }
  return b;
}
