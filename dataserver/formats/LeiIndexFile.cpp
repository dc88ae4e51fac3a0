/*
 * Walks a chain of series blocks in a binary file and turns a block into a LeiSeriesInfo.
 * SeriesOffsets collects the block offsets by following the links. ReadSeriesAt takes one such
 * offset, finds the dimension, stamp and name sections through the block's table and reads them in
 * that order, because the dimensions fix how many stamps and names must follow. ReadSeries picks a
 * block by index, FindSeries by a listed file name. Each reader makes its own Cursor with its own
 * position, so they share nothing but the open file.
 */
#include "dataserver/formats/LeiIndexFile.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "dataserver/formats/ByteOrder.h"
#include "platform/com/OleDate.h"

namespace {

constexpr uint32_t kMagic = 0x49494949;
constexpr uint32_t kNamesTag = 15, kDimensionsTag = 20, kStampsTag = 40;
constexpr uint32_t kLambda = 0x0061006C, kChannel = 0x00680063;

// Sequential little-endian reads; every read must arrive whole.
class Cursor {
 public:
  explicit Cursor(CNativeFileSource& file) : m_file(file) {}
  bool Seek(uint64_t offset) {
    if (offset > m_file.Size()) return false;
    m_pos = offset;
    return true;
  }
  bool Skip(uint64_t n) { return Seek(m_pos + n); }
  bool ReadExact(void* target, size_t n) {
    // Compares by subtraction, so a large position cannot wrap the sum past the size check. The
    // position moves only after a full read.
    if (n > m_file.Size() || m_pos > m_file.Size() - n || !m_file.Read(m_pos, target, n)) return false;
    m_pos += n;
    return true;
  }
  bool U32(uint32_t& v) {
    uint8_t b[4];
    if (!ReadExact(b, 4)) return false;
    v = GetLe<uint32_t>(b);
    return true;
  }
  // Uses up all count x 2 bytes even when a zero ends the text early, so the next fixed-width
  // field is read from its true start. Each 16-bit unit becomes UTF-8: 0x00B5 gives C2 B5. The
  // buffer is allocated before the size is checked, so callers must bound count.
  bool WideText(size_t count, std::string& out) {
    out.clear();
    std::vector<uint8_t> b(count * 2);
    if (!ReadExact(b.data(), b.size())) return false;
    for (size_t i = 0; i < count; ++i) {
      const unsigned c = GetLe<uint16_t>(b.data() + 2 * i);
      if (c == 0) break;
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return true;
  }
  bool CountedText(std::string& out) {
    uint32_t count = 0;
    return U32(count) && count <= 10000 && WideText(count, out);
  }
  bool AtEnd() const { return m_pos >= m_file.Size(); }

 private:
  CNativeFileSource& m_file;
  uint64_t m_pos = 0;
};

// Takes the leading number and ignores what follows it; text without one gives 0.
double Number(const std::string& text) {
  double v = 0;
  std::sscanf(text.c_str(), "%lf", &v);
  return v;
}

// Needs seven numbers, year down to millisecond, split by colons, commas or blanks. The ranges are
// checked before the casts to WORD, which would cut larger values.
bool ParseStamp(std::string text, double& days) {
  for (char& c : text)
    if (c == ':' || c == ',') c = ' ';
  long v[7];
  if (std::sscanf(text.c_str(), "%ld %ld %ld %ld %ld %ld %ld", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) != 7)
    return false;
  if (v[0] < 100 || v[0] > 9999 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] < 0 || v[3] > 23 ||
      v[4] < 0 || v[4] > 59 || v[5] < 0 || v[5] > 59 || v[6] < 0 || v[6] > 999)
    return false;
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(v[0]), time.wMonth = static_cast<WORD>(v[1]), time.wDay = static_cast<WORD>(v[2]);
  time.wHour = static_cast<WORD>(v[3]), time.wMinute = static_cast<WORD>(v[4]), time.wSecond = static_cast<WORD>(v[5]);
  DOUBLE date = 0;
  if (!SystemTimeToVariantTime(&time, &date)) return false;
  // The conversion works in whole seconds, so milliseconds are added as fractions of a day: 250 ms
  // adds about 2.9e-6.
  days = date + v[6] * 1.1574074074074074e-8;
  return true;
}

bool ReadDimensions(Cursor& in, LeiSeriesInfo& s) {
  uint32_t head = 0;
  if (!in.U32(head) || head != kDimensionsTag || !in.Skip(16)) return false;
  // An axis that is not listed keeps its default of 1. The end of the file or an unknown tag ends
  // the list with success; a bad count or text inside a known record fails it.
  while (!in.AtEnd()) {
    uint32_t tag = 0, v = 0, unused = 0;
    if (!in.U32(tag) || !in.U32(v) || !in.U32(unused)) break;
    std::string first, second;
    const int32_t count = static_cast<int32_t>(v);
    if (tag == 120 || tag == 121 || tag == 122 || tag == 116) {
      if (!in.CountedText(first) || (count >= 1 && !in.CountedText(second))) return false;
      if (count < 1) return false;
      const double extent = Number(first);
      // The text gives the length of the whole axis: 0.000256 over 512 pixels is 5e-7 per pixel.
      if (tag == 120) s.x = count, s.xSize = extent / count;
      if (tag == 121) s.y = count, s.ySize = extent / count;
      if (tag == 122) s.z = count, s.zSize = extent / count;
      if (tag == 116) s.t = count;
    } else if (tag == kLambda || tag == kChannel) {
      if (!in.CountedText(first) || !in.CountedText(second) || count < 1) return false;
      if (tag == kLambda) {
        // Range and start are kept only while no earlier record has raised the channel count above
        // 1.
        if (s.channels == 1) s.spectral = true, s.spectralRange = Number(first), s.spectralStart = Number(second);
      }
      if (static_cast<int64_t>(s.channels) * count > 4096) return false;
      // Records multiply: 20 spectral steps and 2 channels make 40.
      s.channels *= count;
    } else if (tag == 10 || tag == 30) {
      if (!in.CountedText(first) || !in.CountedText(second) || !in.Skip(4)) return false;
      if (tag == 30) s.rgb = true;
    } else if (tag != 73) {
      break;
    }
  }
  return true;
}

}  // namespace

bool CLeiIndexFile::IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\:") != std::string::npos) return false;
  return name.find("..") == std::string::npos;
}

bool CLeiIndexFile::SeriesOffsets(CNativeFileSource& file, std::vector<uint32_t>& offsets) {
  offsets.clear();
  Cursor in(file);
  uint32_t magic = 0, offset = 0;
  if (!in.U32(magic) || magic != kMagic || !in.Seek(12) || !in.U32(offset)) return false;
  std::set<uint32_t> seen;
  // A broken or circular link ends the list.
  while (offset != 0 && offsets.size() < 10000 && seen.insert(offset).second) {
    uint32_t n = 0, next = 0;
    if (!in.Seek(offset) || !in.U32(n) || n < 1 || n > file.Size() / 8) break;
    offsets.push_back(offset);
    // The link is the second word of the last table pair. For a block at 100 with 3 pairs, the
    // pairs start at 104, 112 and 120, and the link is at 100 + 24 = 124. A block whose link
    // cannot be read stays in the list.
    if (!in.Seek(static_cast<uint64_t>(offset) + 8ull * n) || !in.U32(next)) break;
    offset = next;
  }
  return true;
}

bool CLeiIndexFile::ReadSeries(CNativeFileSource& file, int index, LeiSeriesInfo& s) {
  s = LeiSeriesInfo();
  std::vector<uint32_t> offsets;
  if (!SeriesOffsets(file, offsets) || index < 0 || static_cast<size_t>(index) >= offsets.size()) {
    // Also set when the header is not recognized. A block that is listed but cannot be read fails
    // with notFound still false.
    s.notFound = true;
    return false;
  }
  return ReadSeriesAt(file, offsets[static_cast<size_t>(index)], s);
}

bool CLeiIndexFile::ReadSeriesAt(CNativeFileSource& file, uint32_t offset, LeiSeriesInfo& s) {
  s = LeiSeriesInfo();
  Cursor in(file);
  uint32_t n = 0;
  if (!in.Seek(offset) || !in.U32(n)) return false;
  uint64_t names = 0, dimensions = 0, stamps = 0;
  // When a tag occurs twice the last one counts; an offset of 0 means the section is absent.
  for (uint32_t e = 0; e < n; ++e) {
    uint32_t tag = 0, at = 0;
    if (!in.U32(tag) || !in.U32(at)) return false;
    if (tag == kNamesTag) names = at;
    if (tag == kDimensionsTag) dimensions = at;
    if (tag == kStampsTag) stamps = at;
  }
  if (!names || !dimensions) return false;
  if (!in.Seek(dimensions) || !ReadDimensions(in, s)) return false;
  const uint64_t images = static_cast<uint64_t>(s.z) * s.t * s.channels;
  if (images > 1u << 24) return false;
  if (s.t > 1 && (s.y > 1 || s.z > 1)) {
    uint32_t head = 0, k = 0;
    if (!stamps || !in.Seek(stamps) || !in.U32(head) || head != kStampsTag || !in.Skip(12) || !in.U32(k) ||
        k > 20000 || !in.Skip(12ull * k + 8))
      return false;
    // RGB series must have the stamp section too, but their stamps stay empty.
    if (!s.rgb) {
      for (uint64_t i = 0; i < images; ++i) {
        std::string text;
        double days = 0;
        if (!in.WideText(32, text) || !ParseStamp(text, days)) return false;
        s.stamps.push_back(days);
      }
    }
  }
  uint32_t head = 0, m = 0;
  if (!in.Seek(names) || !in.U32(head) || head != kNamesTag || !in.Skip(12) || !in.U32(m) || !in.Skip(16)) return false;
  // With 10 time points, 5 planes and 2 channels, images of several lines need 100 names, one-line
  // images 20 (one per time point and channel). With one line and one plane only the 2 channels
  // are named.
  const uint64_t expected = s.y >= 2 ? images : (s.z >= 2 ? static_cast<uint64_t>(s.t) * s.channels : s.channels);
  if (m != expected) return false;
  s.files.assign(m, std::string());
  for (uint32_t i = 0; i < m; ++i) {
    // A name cut off by the end of the file stops the loop, and the remaining entries stay empty
    // strings. A slot that was read but holds no text fails the series instead.
    if (!in.WideText(256, s.files[i])) break;
    if (!IsPlainName(s.files[i])) return false;
  }
  // Done last, because the name count above is checked against the listed channels.
  if (s.rgb) s.channels = 3;
  return true;
}

bool CLeiIndexFile::ReadSeries(const std::string& indexFile, int index, LeiSeriesInfo& info) {
  CNativeFileSource file;
  info = LeiSeriesInfo();
  return file.Open(indexFile.c_str()) && ReadSeries(file, index, info);
}

bool CLeiIndexFile::FindIndexFile(const std::string& imageFile, std::string& indexFile) {
  const size_t slash = imageFile.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : imageFile.substr(0, slash + 1);
  std::string name = imageFile.substr(folder.size());
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  // For "run_ch00.tif" this tries "run_ch00.lei", "run_ch0.lei" and so on down to "r.lei", so the
  // longest matching name wins.
  for (; !name.empty(); name.pop_back()) {
    const std::string candidate = folder + name + ".lei";
    if (FILE* f = std::fopen(candidate.c_str(), "rb")) {
      std::fclose(f);
      indexFile = candidate;
      return true;
    }
  }
  return false;
}

bool CLeiIndexFile::FindSeries(const std::string& indexFile, const std::string& imageFile, LeiSeriesInfo& info) {
  const size_t slash = imageFile.find_last_of('/');
  const std::string name = slash == std::string::npos ? imageFile : imageFile.substr(slash + 1);
  CNativeFileSource file;
  std::vector<uint32_t> offsets;
  if (!file.Open(indexFile.c_str()) || !SeriesOffsets(file, offsets)) return false;
  for (uint32_t offset : offsets) {
    // An unreadable series is passed over, so it does not hide later ones. After a false result
    // info may hold leftovers of the last series tried.
    if (!ReadSeriesAt(file, offset, info)) continue;
    for (const std::string& listed : info.files)
      if (strcasecmp(listed.c_str(), name.c_str()) == 0) return true;
  }
  return false;
}
