/*
 * Turns a QuickTime movie into a flat list of frame records and, from these, into an imported
 * recording or a preview bitmap. Parser walks the nested atoms and gathers the sample tables of
 * the video tracks into shared vectors; Build joins them into records once the walk is over.
 * Import and preview both parse first, then pass the samples they need through DecodeFrame into a
 * buffer they own and copy rows out of it. Rows in that buffer are decodeWidth long, of which only
 * the first width pixels belong to the picture.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/NativeFileSource.h"
#include "dataserver/formats/MovieFrames.h"
#include "dataserver/formats/QuickTimeMovie.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A frame of 8192 x 8192 just passes; at 4 bytes per pixel this keeps a frame's decode area within
// 256 MB.
constexpr uint64_t kMaxDecodePixels = uint64_t{1} << 26;  // a larger frame is refused

uint32_t Type(const char (&c)[5]) { return CQuickTimeMovie::Code(c); }

// The body of one atom, read whole; every field read is checked.
struct Body {
  std::vector<uint8_t> bytes;
  // Next byte to read. A read that fails moves neither this position nor the caller's variable.
  size_t at = 0;
  size_t Left() const { return at <= bytes.size() ? bytes.size() - at : 0; }
  bool U32(uint32_t& v) {
    if (Left() < 4) return false;
    const uint8_t* p = bytes.data() + at;
    v = static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    at += 4;
    return true;
  }
  bool U16(uint16_t& v) {
    if (Left() < 2) return false;
    v = static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
    at += 2;
    return true;
  }
  bool Skip(size_t n) {
    if (Left() < n) return false;
    at += n;
    return true;
  }
};

struct SampleToChunk {
  // Counted from 0 over the chunks of all video tracks, not from 1 within a track as in the file.
  uint32_t firstChunk;
  int64_t perChunk;  // -1: no limit
  uint32_t description;
};

struct Description {
  uint32_t width, height, depth, codec;
};

void GreyPalette(std::vector<uint8_t>& palette) {
  palette.assign(1024, 0);
  for (int i = 0; i < 256; ++i) palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(i);
}

void SetEntry(std::vector<uint8_t>& palette, int i, int r, int g, int b) {
  palette[4 * i] = static_cast<uint8_t>(b), palette[4 * i + 1] = static_cast<uint8_t>(g);
  palette[4 * i + 2] = static_cast<uint8_t>(r), palette[4 * i + 3] = 0;
}

void DefaultPalette(std::vector<uint8_t>& palette, uint32_t depth) {
  // The grey ramp fills all 256 entries first, so indexes beyond a short table still have a
  // colour.
  GreyPalette(palette);
  if (depth == 2) {
    const int t[4][3] = {{147, 101, 94}, {255, 255, 255}, {223, 208, 171}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) SetEntry(palette, i, t[i][0], t[i][1], t[i][2]);
  } else if (depth == 4) {
    const int t[16][3] = {{255, 251, 255}, {239, 217, 187}, {232, 201, 177}, {147, 101, 94}, {252, 222, 232},
                          {157, 136, 145}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {71, 72, 55},
                          {122, 94, 85},   {223, 208, 171}, {255, 251, 249}, {232, 202, 197}, {138, 124, 119},
                          {0, 0, 0}};
    for (int i = 0; i < 16; ++i) SetEntry(palette, i, t[i][0], t[i][1], t[i][2]);
  } else if (depth == 8) {
    // A 6 x 6 x 6 colour cube, from white downwards in steps of 51: k = 43 splits into 1, 1, 1 and
    // gives 204, 204, 204. The cube's last corner, black, is left out here and set at index 255.
    for (int k = 0; k < 215; ++k) SetEntry(palette, k, 255 - 51 * (k / 36), 255 - 51 * ((k / 6) % 6), 255 - 51 * (k % 6));
    // The multiples of 17 that the cube's steps of 51 miss, laid out as red, green, blue and grey
    // ramps from 215, 225, 235 and 245.
    const int levels[10] = {238, 221, 187, 170, 136, 119, 85, 68, 34, 17};
    for (int j = 0; j < 10; ++j) {
      SetEntry(palette, 215 + j, levels[j], 0, 0);
      SetEntry(palette, 225 + j, 0, levels[j], 0);
      SetEntry(palette, 235 + j, 0, 0, levels[j]);
      SetEntry(palette, 245 + j, levels[j], levels[j], levels[j]);
    }
    SetEntry(palette, 255, 0, 0, 0);
  } else if (depth == 36) {
    // Runs from white at index 0 to black at 15, since 17 x 15 = 255.
    for (int i = 0; i < 16; ++i) SetEntry(palette, i, 255 - 17 * i, 255 - 17 * i, 255 - 17 * i);
  } else if (depth == 34 || depth == 40) {
    for (int i = 0; i < 256; ++i) SetEntry(palette, i, 255 - i, 255 - i, 255 - i);
  }
}

// Colour-table entries (value, red, green, blue; high bytes kept) while
// `limit` bytes or more remain; false when the header is cut.
bool ReadColorTable(Body& b, std::vector<uint8_t>& palette, size_t minimumLeft) {
  uint32_t seed = 0;
  uint16_t flags = 0, size = 0;
  if (!b.U32(seed) || !b.U16(flags) || !b.U16(size)) return false;
  // size is the last index, not a count: 255 means 256 entries. Testing for 8 bytes up front means
  // that the four reads below cannot fail. An entry's place in the list, not its value field,
  // picks the palette index, and entries that are cut off keep the colour they had.
  for (int i = 0; i <= size && i < 256 && b.Left() >= std::max<size_t>(8, minimumLeft); ++i) {
    uint16_t value = 0, r = 0, g = 0, bl = 0;
    b.U16(value), b.U16(r), b.U16(g), b.U16(bl);
    SetEntry(palette, i, r >> 8, g >> 8, bl >> 8);
  }
  return true;
}

// Decode depth and buffer size of a sample description; false for codecs
// and depths without a decoder.
bool CheckCodec(const Description& d, QtFrameRecord& r) {
  // Everything but fileOffset and byteCount is filled here; Build adds those for each sample. The
  // decode size may exceed the picture where a decoder works on groups or blocks of pixels, while
  // width and height keep the size that is shown.
  r.width = d.width, r.height = d.height, r.codec = d.codec;
  r.decodeWidth = d.width, r.decodeHeight = d.height;
  const uint32_t depth = d.depth;
  // Rounds up to a multiple of m: 317 with m = 4 gives 320.
  auto up = [](uint32_t v, uint32_t m) { return (v + m - 1) / m * m; };
  if (d.codec == Type("raw ")) {
    if (depth == 1 || depth == 33) r.decodeDepth = 1;
    else if (depth == 4 || depth == 36) r.decodeDepth = 4;
    else if (depth == 8 || depth == 40) r.decodeDepth = 8;
    else if (depth == 16 || depth == 24 || depth == 32) r.decodeDepth = depth;
    else return false;
  } else if (d.codec == Type("rle ")) {
    if (depth == 1 || depth == 33) r.decodeDepth = 1, r.decodeWidth = up(d.width, 16);
    else if (depth == 2 || depth == 34) r.decodeDepth = 2, r.decodeWidth = up(d.width, 16);
    else if (depth == 4 || depth == 36) r.decodeDepth = 4, r.decodeWidth = up(d.width, 8);
    else if (depth == 8 || depth == 40) r.decodeDepth = 8, r.decodeWidth = up(d.width, 4);
    else if (depth == 16 || depth == 24 || depth == 32) r.decodeDepth = depth;
    else return false;
  } else if (d.codec == Type("rpza") || d.codec == Type("azpr")) {
    if (depth != 16) return false;
    r.decodeDepth = 16, r.decodeWidth = up(d.width, 4), r.decodeHeight = up(d.height, 4);
  } else if (d.codec == Type("smc ")) {
    if (depth != 8 && depth != 40) return false;
    r.decodeDepth = 8, r.decodeWidth = up(d.width, 4), r.decodeHeight = up(d.height, 4);
  } else if (d.codec == Type("8BPS")) {
    if (depth == 8 || depth == 24) r.decodeDepth = depth;
    else if (depth == 40) r.decodeDepth = 8;
    else return false;
  } else if (d.codec == Type("yuv2")) {
    // The description's depth plays no part: this codec decodes to colour, and a decode depth
    // above 8 is what marks a frame as colour later on.
    r.decodeDepth = 24;
  } else {
    return false;
  }
  // The product needs 64 bits: sides of 65535 rounded up to 65536 would multiply to 0 in 32 bits
  // and pass the limit.
  return r.decodeWidth > 0 && r.decodeHeight > 0 &&
         static_cast<uint64_t>(r.decodeWidth) * r.decodeHeight <= kMaxDecodePixels;
}

// Collects tables during one walk and joins them only afterwards, so they may come in any order
// within a track. It refers to the movie's vectors and the file without owning them, so both must
// outlive it. Its own tables are never cleared: one object serves one Run.
class Parser {
 public:
  Parser(CNativeFileSource& file, std::vector<QtFrameRecord>& frames, std::vector<uint8_t>& palette)
      : m_file(file), m_frames(frames), m_palette(palette) {}

  bool Run() {
    // Every top-level atom in turn: a leading "ftyp", "wide" or "free" atom
    // and the sample data ("mdat", before or after the tables) are passed by.
    uint64_t pos = 0;
    while (pos + 8 <= m_file.Size()) {
      uint64_t end = 0;
      uint32_t type = 0;
      if (!Header(pos, m_file.Size(), end, type)) return false;
      // A size of 1 to 7 ends the walk without an error, and what was gathered so far still goes
      // to Build.
      if (end == pos) break;
      if (type != Type("mdat") && !Atom(type, pos + 8, end)) return false;
      pos = end;
    }
    return Build();
  }

  // Size and type of the atom at pos inside [.., limit); end == pos stops.
  bool Header(uint64_t pos, uint64_t limit, uint64_t& end, uint32_t& type) {
    uint8_t h[8];
    if (!m_file.Read(pos, h, 8)) return false;
    const uint32_t size = static_cast<uint32_t>(h[0]) << 24 | h[1] << 16 | h[2] << 8 | h[3];
    type = static_cast<uint32_t>(h[4]) << 24 | h[5] << 16 | h[6] << 8 | h[7];
    if (size == 0) {
      if (type == Type("mdat")) return false;
      end = limit;
    } else if (size < 8) {
      end = pos;
    } else {
      // Cut to the enclosing range, so that a child atom cannot reach beyond its parent. As the
      // size is at least 8 here, each step moves forward and the walks come to an end.
      end = std::min<uint64_t>(pos + size, limit);
    }
    return true;
  }

  bool Container(uint64_t begin, uint64_t end) {
    uint64_t pos = begin;
    while (pos + 8 <= end) {
      uint64_t next = 0;
      uint32_t type = 0;
      if (!Header(pos, end, next, type)) return false;
      if (next == pos) break;
      if (!Atom(type, pos + 8, next)) return false;
      pos = next;
    }
    return true;
  }

  bool Atom(uint32_t type, uint64_t begin, uint64_t end) {
    if (type == Type("moov") || type == Type("edts") || type == Type("mdia") || type == Type("minf") ||
        type == Type("stbl"))
      return Container(begin, end);
    if (type == Type("trak")) {
      // Cleared for each track, so that the tables of a track without a vmhd atom are passed over
      // even when they follow a video track.
      m_video = false;
      // Chunk and description numbers start again at 1 in each track, and the bases shift them
      // behind those already stored. With 10 chunks stored, chunk 1 of this track becomes index
      // 10.
      m_chunkBase = static_cast<uint32_t>(m_chunks.size());
      m_descriptionBase = static_cast<uint32_t>(m_descriptions.size());
      return Container(begin, end);
    }
    if (type == Type("vmhd")) {
      // Has to be met before the track's sample tables, which are skipped while this is false.
      m_video = true;
      return true;
    }
    const bool tables = type == Type("stsd") || type == Type("stsc") || type == Type("stsz") || type == Type("stco");
    if (type != Type("ctab") && !(tables && m_video)) return true;
    Body b;
    if (!m_file.ReadBlock(begin, static_cast<size_t>(end - begin), b.bytes)) return false;
    uint32_t versionFlags = 0, count = 0;
    if (type == Type("ctab")) {
      // Replaces a palette that an earlier description set, and a filled palette keeps later
      // descriptions from setting theirs. Entries the table does not list stay grey.
      GreyPalette(m_palette);
      return ReadColorTable(b, m_palette, 0);
    }
    if (!b.U32(versionFlags)) return false;
    if (type == Type("stsd")) {
      // The reads below take 86 bytes up to and including tableId (4 + 4 + 24 + 4 + 14 + 32 + 4),
      // so the division caps count by what the atom can hold.
      if (!b.U32(count) || count > b.Left() / 86) return false;
      for (uint32_t i = 0; i < count; ++i) {
        const size_t start = b.at;
        uint32_t size = 0, codec = 0, skip32 = 0;
        uint16_t width = 0, height = 0, skip16 = 0, depth = 0, tableId = 0;
        // size includes its own 4 bytes, which are already read, hence size - 4. The test against
        // 86 comes first so that the subtraction cannot wrap. After it, the reads up to tableId
        // need no checks of their own.
        if (!b.U32(size) || size < 86 || size - 4 > b.Left() + 0u) return false;
        b.U32(codec);
        b.Skip(6 + 2 + 2 + 2 + 4 + 4 + 4);
        b.U16(width), b.U16(height);
        b.U32(skip32), b.U32(skip32), b.U32(skip32), b.U16(skip16);
        b.Skip(32);
        b.U16(depth), b.U16(tableId);
        const size_t entryEnd = start + size;
        // The movie has one palette for all frames, so only the first description with one of
        // these depths sets it.
        if ((depth == 2 || depth == 4 || depth == 8 || depth == 34 || depth == 36 || depth == 40) &&
            m_palette.empty()) {
          DefaultPalette(m_palette, depth);
          // Bit 3 of the id decides: 0xFFFF has it set and keeps the default colours. The copy
          // stops at the entry's end, so that a table with too large a size cannot run into the
          // next entry.
          if (!(tableId & 8) && entryEnd - b.at >= 8) {
            Body table;
            table.bytes.assign(b.bytes.begin() + static_cast<std::ptrdiff_t>(b.at),
                               b.bytes.begin() + static_cast<std::ptrdiff_t>(entryEnd));
            if (!ReadColorTable(table, m_palette, 8)) return false;
          }
        }
        m_descriptions.push_back({width, height, depth, codec});
        // Moves to the stated end of the entry, past whatever follows the fields read above.
        b.at = entryEnd;
      }
      return true;
    }
    if (type == Type("stsc")) {
      if (!b.U32(count) || count > b.Left() / 12) return false;
      // Entries take 12 or 16 bytes, told apart by the room left: 3 entries with 48 bytes left are
      // read as the 16-byte layout.
      const bool wide = count != 0 && b.Left() / count == 16;
      const size_t firstEntry = m_stsc.size();
      uint32_t previousRaw = 0;
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t first = 0, perChunk = 0, description = 0, ignored = 0;
        if (wide) {
          if (!b.U32(first) || !b.U32(ignored) || !b.U32(ignored) || !b.U32(description)) return false;
        } else if (!b.U32(first) || !b.U32(perChunk) || !b.U32(description)) {
          return false;
        }
        // Both numbers count from 1; a 0 in the first track would wrap when 1 is subtracted below.
        if (first == 0 || description == 0) return false;
        // A 16-byte entry is stored without a limit and gets one only when the next entry is read,
        // so the last one keeps -1 and takes all samples that remain.
        if (wide && i > 0) m_stsc.back().perChunk = static_cast<int64_t>(first) - (previousRaw + m_chunkBase - 1);
        previousRaw = first;
        m_stsc.push_back({first + m_chunkBase - 1, wide ? -1 : static_cast<int64_t>(perChunk),
                          description + m_descriptionBase - 1});
      }
      (void)firstEntry;
      return true;
    }
    if (type == Type("stsz")) {
      uint32_t common = 0;
      if (!b.U32(common) || !b.U32(count)) return false;
      if (common == 1) count = 1;
      // With common 0 each size must be listed. Otherwise, a common size of 1000 in a file of
      // 5,000,000 bytes allows 5000 samples beyond the listed ones. Testing common against 0 first
      // also guards the division.
      const size_t listed = b.Left() / 4;
      // Samples must fit the file: the count is capped before anything grows.
      if (count > listed && (common == 0 || count - listed > m_file.Size() / common)) return false;
      m_sizes.reserve(m_sizes.size() + count);
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = common;
        if (i < listed) b.U32(size);
        m_sizes.push_back(size);
      }
      return true;
    }
    // stco
    if (!b.U32(count) || count > b.Left() / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t offset = 0;
      b.U32(offset);
      m_chunks.push_back(offset);
    }
    return true;
  }

  // Walks chunks and samples side by side: the runs say how many samples a chunk holds, the sizes
  // where each one starts. Chunks left over after the last sample, or samples after the last
  // chunk, yield no frames.
  bool Build() {
    if (m_stsc.empty() || m_descriptions.empty()) return !m_frames.empty();
    size_t entry = 0, sample = 0;
    for (size_t chunk = 0; chunk < m_chunks.size() && sample < m_sizes.size(); ++chunk) {
      // A run holds until the next one's first chunk. Runs from chunks 1 and 5 with 3 and 1
      // samples are stored as 0 and 4, so chunks 0 to 3 take 3 samples each and later ones 1.
      if (entry + 1 < m_stsc.size() && m_stsc[entry + 1].firstChunk == chunk) ++entry;
      const SampleToChunk& s = m_stsc[entry];
      if (s.description >= m_descriptions.size()) return false;
      QtFrameRecord record{};
      // Only descriptions that a chunk uses are checked, so one without a decoder does not fail
      // the movie unless samples depend on it.
      if (!CheckCodec(m_descriptions[s.description], record)) return false;
      // Samples lie end to end within a chunk: a chunk at 1000 with sizes 300 and 200 gives
      // offsets 1000 and 1300.
      uint64_t offset = m_chunks[chunk];
      for (int64_t k = 0; (s.perChunk < 0 || k < s.perChunk) && sample < m_sizes.size(); ++k, ++sample) {
        const uint32_t size = m_sizes[sample];
        if (!m_file.Contains(offset, size)) return false;
        record.fileOffset = static_cast<uint32_t>(offset);
        record.byteCount = size;
        m_frames.push_back(record);
        offset += size;
      }
    }
    return !m_frames.empty();
  }

  CNativeFileSource& m_file;
  std::vector<QtFrameRecord>& m_frames;
  std::vector<uint8_t>& m_palette;
  bool m_video = false;
  uint32_t m_chunkBase = 0, m_descriptionBase = 0;
  std::vector<uint32_t> m_chunks, m_sizes;
  std::vector<SampleToChunk> m_stsc;
  std::vector<Description> m_descriptions;
};

}  // namespace

// Leaves either a complete frame table or an empty one: running out of memory counts as a failed
// parse, and a failure drops whatever was gathered.
int CQuickTimeMovie::ParseAtoms(CNativeFileSource& file) {
  Clear();
  try {
    Parser parser(file, m_frames, m_palette);
    if (parser.Run()) return 1;
  } catch (const std::bad_alloc&) {
  }
  Clear();
  return 0;
}

int CQuickTimeMovie::ParseFile(const char* fileName) {
  // Done before the file is opened, so that a failed open does not leave the frames of an earlier
  // file.
  Clear();
  CNativeFileSource file;
  if (!fileName || !file.Open(fileName)) return 0;
  return ParseAtoms(file);
}

int CQuickTimeMovie::GetFrameExtent(uint32_t& width, uint32_t& height, uint32_t& frames, uint32_t& channels) const {
  if (m_frames.empty()) return 0;
  // Width and height are separate maxima: frames of 320 x 100 and 200 x 240 give 320 x 240, a size
  // that no single frame has.
  width = height = 0, channels = 1;
  for (const QtFrameRecord& r : m_frames) {
    width = std::max(width, r.width), height = std::max(height, r.height);
    if (r.decodeDepth > 8) channels = 3;
  }
  frames = static_cast<uint32_t>(m_frames.size());
  return 1;
}

// The buffer must hold decodeWidth x decodeHeight x 4 bytes, enough for indexed and colour output
// alike. The sample vector is scratch space that callers pass again for the next frame.
bool CQuickTimeMovie::DecodeFrame(CNativeFileSource& file, const QtFrameRecord& frame, std::vector<uint8_t>& sample,
                                  uint8_t* buffer) const {
  if (!file.ReadBlock(frame.fileOffset, frame.byteCount, sample)) return false;
  return DecodeSample(buffer, sample.data(), sample.size(), static_cast<int>(frame.decodeWidth),
                      static_cast<int>(frame.decodeHeight), static_cast<int>(frame.decodeDepth),
                      m_palette.size() == 1024 ? m_palette.data() : nullptr, frame.codec) == 1;
}

int CQuickTimeMovie::ImportFile(CImageDataStore* store, const char* fileName, CProgressThread* progress) {
  Clear();
  CNativeFileSource file;
  if (!fileName || !file.Open(fileName)) return 0;
  const int result = ImportFrames(store, file, progress);
  // The table is dropped whatever the result, so Frames() and Palette() are empty after an import.
  Clear();
  return result;
}

int CQuickTimeMovie::ImportFrames(CImageDataStore* store, CNativeFileSource& file, CProgressThread* progress) {
  uint32_t width = 0, height = 0, frames = 0, channels = 0;
  if (!store || !ParseAtoms(file) || !GetFrameExtent(width, height, frames, channels)) return 0;
  try {
    CImageGeometry wanted;
    wanted.SetChannelCount(static_cast<int>(channels));
    for (uint32_t c = 0; c < channels; ++c) wanted.SetChannelDataType(static_cast<int>(c), kImageType8Bit);
    wanted.m_nChannels = channels, wanted.m_nTimePoints = frames, wanted.m_nPlanes = 1;
    wanted.m_nLines = height, wanted.m_nSamples = width;
    if (!store->GetGeometry().SameAs(wanted) && !store->AllocateLike(wanted)) return 0;
    uint64_t bufferBytes = (static_cast<uint64_t>(height) + 4) * (width + 4) * 4;
    for (const QtFrameRecord& r : m_frames)
      bufferBytes = std::max<uint64_t>(bufferBytes, static_cast<uint64_t>(r.decodeWidth) * r.decodeHeight * 4);
    // Sized for the most demanding frame, so it never grows in the loop. It is not cleared between
    // frames either: where a decoder writes only part of the picture, the rest stays from the
    // frame before.
    std::vector<uint8_t> buffer(static_cast<size_t>(bufferBytes), 0), sample, line(width);
    const bool palette = m_palette.size() == 1024;
    for (size_t f = 0; f < m_frames.size(); ++f) {
      const QtFrameRecord& r = m_frames[f];
      if (!DecodeFrame(file, r, sample, buffer.data())) return 0;
      // Set once, after the first frame has decoded. A store that gives no lookup tables is
      // accepted, but tables that refuse the palette fail the import.
      if (f == 0 && palette) {
        CChannelLookupTables* tables = nullptr;
        if (store->GetLookupTables(&tables) && tables) {
          uint8_t red[256], green[256], blue[256];
          for (int i = 0; i < 256; ++i) blue[i] = m_palette[4 * i], green[i] = m_palette[4 * i + 1], red[i] = m_palette[4 * i + 2];
          const BOOL ok = tables->SetRgbPalette(red, green, blue);
          // Comes before the test of ok, so that the tables are released on both paths.
          tables->DropUse();
          if (!ok) return 0;
        }
      }
      if (progress) progress->SetCurrentTimePoint(static_cast<LONG>(f));
      const bool colour = r.decodeDepth > 8;
      for (uint32_t y = 0; y < r.height; ++y) {
        for (uint32_t c = 0; c < channels; ++c) {
          if (colour) {
            const uint8_t* row = buffer.data() + static_cast<size_t>(y) * r.decodeWidth * 4;
            // Pixels are stored blue, green, red, so channel 0 takes byte 2 (red) and channel 2
            // takes byte 0 (blue). One colour frame makes the whole movie three channels, so c
            // stays within 0 to 2.
            for (uint32_t x = 0; x < r.width; ++x) line[x] = row[4 * x + 2 - c];
          } else {
            // An indexed frame in a colour movie shows its indexes in every channel.
            std::memcpy(line.data(), buffer.data() + static_cast<size_t>(y) * r.decodeWidth, r.width);
          }
          // A frame smaller than the movie writes only its own rows and width; the rest of its
          // time point is not written here.
          if (!store->WriteLine(static_cast<int>(c), static_cast<int>(f), 0, static_cast<int>(y),
                                static_cast<int>(r.width), kImageType8Bit, line.data()))
            return 0;
        }
        // Asked after each row, so a cancelled import can end with the current frame partly
        // written.
        if (progress && progress->WaitForStopRequest(0)) return -1;
        if (progress) progress->AddSteps(r.width * channels);
      }
    }
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

HBITMAP CQuickTimeMovie::CreatePreviewFromFile(const char* fileName, int width, int height) {
  CNativeFileSource file;
  if (!fileName || !file.Open(fileName)) return nullptr;
  return CreatePreview(file, width, height);
}

HBITMAP CQuickTimeMovie::CreatePreview(CNativeFileSource& file, int boxWidth, int boxHeight) {
  uint32_t W = 0, H = 0, frames = 0, channels = 0;
  if (boxWidth < 1 || boxHeight < 1 || !ParseAtoms(file) || !GetFrameExtent(W, H, frames, channels)) return nullptr;
  try {
    // The successful parse guarantees at least one frame, so the index is valid: 1 frame gives
    // index 0, 9 frames give 4.
    const QtFrameRecord& r = m_frames[frames / 2];
    std::vector<uint8_t> buffer(static_cast<size_t>(r.decodeWidth) * r.decodeHeight * 4, 0), sample;
    if (!DecodeFrame(file, r, sample, buffer.data())) return nullptr;
    // The frame's rows are decode-width long: repack them to its width.
    const bool colour = channels == 3;
    const size_t pixel = colour ? 4 : 1;
    std::vector<uint8_t> frame(static_cast<size_t>(r.width) * r.height * pixel);
    for (uint32_t y = 0; y < r.height; ++y)
      std::memcpy(frame.data() + y * r.width * pixel, buffer.data() + y * r.decodeWidth * pixel, r.width * pixel);
    // The box fits the movie's largest frame; the middle frame is sampled into it at its own size.
    return MakeFramePreview(frame.data(), r.width, r.height, colour, m_palette.size() == 1024 ? m_palette.data() : nullptr,
                            boxWidth, boxHeight, W, H);
  } catch (...) {
    // Running out of memory, like any other exception, ends as a null bitmap and does not reach
    // the caller.
    return nullptr;
  }
}
