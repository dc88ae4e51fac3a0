/*
 * Turns an AVI file into an image store or into a preview bitmap. Both ways first run Parse, whose
 * Walk goes through the RIFF chunks and fills m_streams and m_frames. GetFrameExtent then sizes
 * the result from the frames that pass ValidFrame, and DecodeFrame unpacks those whose rows cannot
 * be copied as stored. The stream number in a chunk's name indexes m_streams, so a stream that
 * cannot be shown still needs its entry there. Frames come either from the idx1 index or from
 * walking the movi list, as the main header's flags and the state of the file decide.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/MovieFrames.h"
#include "dataserver/formats/NativeFileSource.h"
#include "dataserver/formats/PackedDib.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

constexpr uint32_t kMaxSide = kMaxDibSide;  // pixels of a frame side
// Bounds the recursion of Walk: a file whose lists nest deeper than this is refused.
constexpr int kMaxListDepth = 8;
// Bits of the main header's flags word. Either one makes the parser take the frames from idx1
// instead of walking the movi list.
constexpr uint32_t kMustUseIndex = 0x20, kHasIndex = 0x10;

// Little-endian, whatever the host. The top byte is widened before its shift because a byte of
// 0x80 or more would not fit in a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The stream of a chunk named "0n.." with n from 0 to 7; -1 for other names.
int ChunkStream(uint32_t id) {
  // The first character of a name is the low byte of its code, so "01wb" gives '0' and '1' and
  // thus stream 1. The last two characters are not looked at.
  const char a = static_cast<char>(id & 0xFF), b = static_cast<char>((id >> 8) & 0xFF);
  return a == '0' && b >= '0' && b <= '7' ? b - '0' : -1;
}

// Folds the spellings of a codec into one code, so that later tests compare a single value. An
// unknown code passes through unchanged and is refused by ReadStreamFormat.
uint32_t NormalCompression(uint32_t code) {
  using F = CAviFile;
  // A DIB header gives uncompressed and RLE8 data as the numbers 0 and 1 rather than as four
  // characters.
  if (code == 0 || code == F::Code("RGB ")) return F::Code("RGB ");
  if (code == 1 || code == F::Code("RLE8")) return F::Code("RLE8");
  for (const char* c : {"CRAM", "cram", "MSVC", "msvc", "WHAM", "wham"})
    if (code == (static_cast<uint32_t>(static_cast<uint8_t>(c[0])) | static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 8 |
                 static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 16 |
                 static_cast<uint32_t>(static_cast<uint8_t>(c[3])) << 24))
      return F::Code("CRAM");
  return code;
}

}  // namespace

// Walk only appends to the lists, so a second parse without this would mix the streams and frames
// of two files.
void CAviFile::Clear() {
  m_streams.clear();
  m_frames.clear();
  m_announcedStreams = 0;
  m_lastStreamType = 0;
  m_useIndex = false;
  m_cutMovie = false;
  m_haveMainHeader = false;
  m_moviPosition = 0;
  m_fileSize = 0;
}

bool CAviFile::ParseFile(const char* fileName) {
  CNativeFileSource file;
  return fileName && file.Open(fileName) && Parse(file);
}

bool CAviFile::Parse(CNativeFileSource& file) {
  Clear();
  // Set after Clear, which zeroes it. ValidFrame needs it long after the parse.
  m_fileSize = file.Size();
  uint8_t head[12];
  if (!file.Read(0, head, sizeof head) || U32(head) != Code("RIFF") || U32(head + 8) != Code("AVI ")) return false;
  // A RIFF size past the file's end is read as far as the file goes.
  const uint64_t end = std::min<uint64_t>(8 + static_cast<uint64_t>(U32(head + 4)), m_fileSize);
  // The lists grow with the file's content. Running out of memory empties them; other failures may
  // leave them partly filled, so callers must heed the result.
  try {
    return Walk(file, 12, end, 0);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
}

// Visits the chunks from at to end and enters each list by recursion. Chunks act on one another
// through members: avih decides how movi is treated, and strh tells what the next strf describes,
// so they take effect in file order.
bool CAviFile::Walk(CNativeFileSource& file, uint64_t at, uint64_t end, int depth) {
  if (depth > kMaxListDepth) return false;
  while (at + 8 <= end) {
    uint8_t head[8];
    if (!file.Read(at, head, sizeof head)) return false;
    const uint32_t id = U32(head), size = U32(head + 4);
    const uint64_t body = at + 8;
    // Chunks start at even positions: a body of 5 bytes at 100 is followed by the next chunk at
    // 106. The sums are 64-bit, so a huge size cannot wrap back into the file.
    const uint64_t next = body + size + (size & 1);
    if (id == Code("LIST")) {
      uint8_t type[4];
      if (size < 4 || !file.Read(body, type, 4)) return false;
      const uint64_t listEnd = body + size;
      if (U32(type) == Code("movi")) {
        // The position of the "movi" characters themselves, which is what relative idx1 offsets
        // count from.
        m_moviPosition = body;
        if (listEnd > end) {
          // A cut movie: its chunks are found by walking, not by its index.
          m_useIndex = false;
          m_cutMovie = true;
          return Walk(file, body + 4, end, depth + 1);
        }
        // With an index in use the whole list is stepped over, and idx1, which comes after it,
        // supplies the frames.
        if (!m_useIndex && !Walk(file, body + 4, listEnd, depth + 1)) return false;
      } else {
        if (listEnd > end || !Walk(file, body + 4, listEnd, depth + 1)) return false;
      }
      at = next;
      continue;
    }
    // The chunk cut by the file's end ends a cut movie; elsewhere it is an error.
    if (body + size > end) return m_cutMovie;
    if (id == Code("avih")) {
      uint8_t h[56];
      // A shorter main header is passed over. m_announcedStreams then stays 0 and no strf is taken
      // as a video stream.
      if (size >= 56) {
        if (!file.Read(body, h, sizeof h)) return false;
        const uint32_t flags = U32(h + 12);
        m_useIndex = (flags & (kMustUseIndex | kHasIndex)) != 0;
        m_announcedStreams = U32(h + 24);
        m_haveMainHeader = true;
      }
    } else if (id == Code("strh")) {
      if (size >= 36) {
        uint8_t h[4];
        if (!file.Read(body, h, 4)) return false;
        m_lastStreamType = U32(h);
        // A stream that is not video takes its place here, since its strf is ignored; a video
        // stream gets its entry from ReadStreamFormat. With sound first and video second, "01db"
        // then finds the video at index 1.
        if (m_lastStreamType != Code("vids")) m_streams.push_back(AviStream{});
      }
    } else if (id == Code("strf")) {
      if (m_streams.size() < m_announcedStreams && m_lastStreamType == Code("vids")) {
        if (!ReadStreamFormat(file, body, size)) return false;
        // A second strf under the same header must not add another stream and shift the numbers of
        // those that follow.
        m_lastStreamType = 0;
      }
    } else if (id == Code("idx1")) {
      if (m_useIndex && !ReadIndex(file, body, size)) return false;
    } else {
      const int stream = ChunkStream(id);
      // Frames found by walking carry no flags, so the preview finds no key frame among them and
      // falls back to the first valid one.
      if (!m_useIndex && stream >= 0 && static_cast<size_t>(stream) < m_streams.size() && m_streams[stream].video)
        m_frames.push_back({static_cast<uint32_t>(stream), body, 0, size + (size & 1)});
    }
    at = next;
  }
  return true;
}

// Appends exactly one entry whenever it returns true, even for a format it cannot show, to keep
// the stream numbers in step. False abandons the parse.
bool CAviFile::ReadStreamFormat(CNativeFileSource& file, uint64_t at, uint32_t size) {
  AviStream stream;
  uint8_t h[40];
  if (size < sizeof h) {
    m_streams.push_back(stream);
    return true;
  }
  if (!file.Read(at, h, sizeof h)) return false;
  const int32_t width = static_cast<int32_t>(U32(h + 4)), height = static_cast<int32_t>(U32(h + 8));
  stream.bitsPerPixel = U16(h + 14);
  stream.compression = NormalCompression(U32(h + 16));
  const uint32_t used = U32(h + 32);
  // A count of 0 means the full table of the depth, 16 entries for 4 bits and 256 for 8. The next
  // line caps a larger count, so 1000 entries at 8 bits become 256.
  uint32_t colours = used ? used : (stream.bitsPerPixel <= 8 ? 1u << stream.bitsPerPixel : 0u);
  colours = std::min<uint32_t>(colours, stream.bitsPerPixel <= 8 ? 1u << stream.bitsPerPixel : 256u);
  const bool rgb = stream.compression == Code("RGB "), rle = stream.compression == Code("RLE8"),
             cram = stream.compression == Code("CRAM");
  const uint32_t b = stream.bitsPerPixel;
  // A negative height marks uncompressed rows stored top row first.
  stream.topDown = height < 0 && rgb;
  // Widened before the sign change, as the lowest 32-bit value has no positive counterpart. A
  // negative height on compressed data stays negative and is refused below.
  const int64_t rows = height < 0 && rgb ? -static_cast<int64_t>(height) : height;
  const bool accepted = width > 0 && rows > 0 && static_cast<uint32_t>(width) <= kMaxSide && rows <= kMaxSide &&
                        ((rgb && (b == 4 || b == 8 || b == 16 || b == 24)) || (rle && b == 8) ||
                         (cram && (b == 8 || b == 16)));
  if (accepted) {
    stream.width = static_cast<uint32_t>(width), stream.height = static_cast<uint32_t>(rows);
    // RLE8 rounds the width up to a multiple of 4, and CRAM, which codes blocks of 4 x 4 pixels,
    // both sides: 318 becomes 320.
    stream.alignedWidth = rle || cram ? (stream.width + 3) & ~3u : stream.width;
    stream.alignedHeight = cram ? (stream.height + 3) & ~3u : stream.height;
    if (b <= 8) {
      // The table must lie within the chunk: 256 colours need 1024 + 40 = 1064 bytes.
      if (static_cast<uint64_t>(colours) * 4 + sizeof h > size) return false;
      stream.colours.resize(static_cast<size_t>(colours) * 4);
      if (colours && !file.Read(at + sizeof h, stream.colours.data(), stream.colours.size())) return false;
    }
    stream.video = true;
  } else {
    stream = AviStream{};
  }
  m_streams.push_back(std::move(stream));
  return true;
}

// An entry is 16 bytes: chunk name, flags, offset and length. Bytes left over after the last whole
// entry are ignored.
bool CAviFile::ReadIndex(CNativeFileSource& file, uint64_t at, uint32_t size) {
  std::vector<uint8_t> entries;
  const size_t count = size / 16;
  if (!file.ReadBlock(at, count * 16, entries)) return false;
  uint64_t smallest = UINT64_MAX;
  for (size_t i = 0; i < count; ++i) smallest = std::min<uint64_t>(smallest, U32(&entries[16 * i + 8]));
  // Offsets count from the file's start or from "movi", and the smallest one tells which. With
  // movi at 212, a first offset of 4 gives 212 + 8 + 4 = 224, and an absolute 216 gives 8 + 216 =
  // 224 as well. The 8 skips the chunk head.
  const uint64_t base = (smallest < m_moviPosition ? m_moviPosition : 0) + 8;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = &entries[16 * i];
    const uint32_t length = U32(e + 12);
    if (length == 0) break;
    const int stream = ChunkStream(U32(e));
    if (stream < 0 || static_cast<size_t>(stream) >= m_streams.size() || !m_streams[stream].video) continue;
    m_frames.push_back({static_cast<uint32_t>(stream), base + U32(e + 8), U32(e + 4), length + (length & 1)});
  }
  return true;
}

// Sizes include the pad byte, which may be missing at the file's end, so a frame may run one byte
// over: at offset 900 of a 1000-byte file, size 101 passes. The tests for a zero size and for the
// offset come first so that neither subtraction wraps.
bool CAviFile::ValidFrame(const AviFrame& f) const {
  return f.stream < m_streams.size() && m_streams[f.stream].video && f.offset != 0 && f.size != 0 &&
         f.offset < m_fileSize && f.size - 1 <= m_fileSize - f.offset;
}

// Frames of all video streams share one time axis and the largest width and height. One stream
// above 8 bits makes the result three-channel. False means there is no valid frame.
bool CAviFile::GetFrameExtent(uint32_t& width, uint32_t& height, uint32_t& frames, uint32_t& channels) const {
  width = height = frames = 0;
  bool colour = false;
  for (const AviFrame& f : m_frames) {
    if (!ValidFrame(f)) continue;
    const AviStream& s = m_streams[f.stream];
    width = std::max(width, s.width), height = std::max(height, s.height);
    colour = colour || s.bitsPerPixel > 8;
    ++frames;
  }
  channels = colour ? 3 : 1;
  return frames > 0;
}

namespace {

// The frame's bytes that lie inside the file.
bool ReadFrameData(CNativeFileSource& file, const AviFrame& f, std::vector<uint8_t>& data) {
  // Needs a frame that passed ValidFrame, or the subtraction could wrap.
  const uint64_t length = std::min<uint64_t>(f.size, file.Size() - f.offset);
  return file.ReadBlock(f.offset, static_cast<size_t>(length), data);
}

}  // namespace

// Returns 1 when done, 0 on failure and -1 when stopped. Lines written before a failure or stop
// stay in the store.
int CAviFile::ImportFile(CImageDataStore* store, const char* fileName, CProgressThread* progress) {
  CNativeFileSource file;
  uint32_t width = 0, height = 0, frames = 0, channels = 0;
  if (!store || !fileName || !file.Open(fileName) || !Parse(file) || !GetFrameExtent(width, height, frames, channels))
    return 0;
  try {
    const bool colour = channels == 3;
    CImageGeometry wanted;
    wanted.SetChannelCount(static_cast<int>(channels));
    for (uint32_t c = 0; c < channels; ++c) wanted.SetChannelDataType(static_cast<int>(c), kImageType8Bit);
    wanted.m_nChannels = channels, wanted.m_nTimePoints = frames, wanted.m_nPlanes = 1;
    wanted.m_nLines = height, wanted.m_nSamples = width;
    if (!store->GetGeometry().SameAs(wanted) && !store->AllocateLike(wanted)) return 0;
    // The line buffer has the greatest width of the streams, so a line of any of them fits.
    std::vector<uint8_t> data, picture, line(width);
    // One earlier picture per stream, so that interleaved streams do not decode against each
    // other's frames.
    std::vector<std::vector<uint8_t>> previous(m_streams.size());
    int t = 0;
    for (const AviFrame& f : m_frames) {
      if (!ValidFrame(f)) continue;
      const AviStream& s = m_streams[f.stream];
      if (!ReadFrameData(file, f, data)) return 0;
      // Uncompressed 24-bit and 8-bit rows go to the channels directly.
      const uint64_t rowBytes = ((static_cast<uint64_t>(s.width) * s.bitsPerPixel + 31) / 32) * 4;
      const bool direct = s.compression == Code("RGB ") && ((colour && s.bitsPerPixel == 24) ||
                                                             (!colour && s.bitsPerPixel == 8));
      // A direct frame must hold all its padded rows: 5 pixels of 24 bits are 15 bytes but take 16
      // in the file.
      if (direct ? rowBytes * s.height > data.size()
                 : !DecodeFrame(s, data.data(), data.size(), !colour, previous[f.stream], picture))
        return 0;
      // The store gets one palette, that of the first valid frame's stream; later streams do not
      // change it.
      if (t == 0 && !colour && !s.colours.empty()) {
        // 4-bit indexes are stored in the high four bits.
        const int shift = s.bitsPerPixel == 4 ? 4 : 0;
        uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
        for (int k = 0; k < 256; ++k) {
          const size_t entry = static_cast<size_t>(k >> shift) * 4;
          if (entry + 3 >= s.colours.size()) continue;
          // Table entries are stored blue, green, red and a spare byte. Indexes past a short table
          // stay black.
          blue[k] = s.colours[entry], green[k] = s.colours[entry + 1], red[k] = s.colours[entry + 2];
        }
        CChannelLookupTables* tables = nullptr;
        if (store->GetLookupTables(&tables) && tables) {
          const BOOL ok = tables->SetRgbPalette(red, green, blue);
          // Dropped before the result is tested, so the failure path gives the tables back too.
          tables->DropUse();
          if (!ok) return 0;
        }
      }
      if (progress) progress->SetCurrentTimePoint(t);
      for (uint32_t y = 0; y < s.height; ++y) {
        const uint8_t* stored =
            direct ? data.data() + (s.topDown ? y : s.height - 1 - y) * rowBytes : nullptr;
        for (uint32_t c = 0; c < channels; ++c) {
          const uint8_t* source = nullptr;
          if (direct && !colour) {
            source = stored;
          } else {
            // Stored pixels take 3 bytes and decoded colour pixels 4, the decoded rows having no
            // padding.
            const size_t step = direct ? 3 : 4;
            const uint8_t* row = direct ? stored : picture.data() + static_cast<size_t>(y) * s.width * 4;
            if (colour) {
              // Pixels are in blue, green, red order: channel 0 reads byte 2 (red) and channel 2
              // reads byte 0 (blue).
              for (uint32_t x = 0; x < s.width; ++x) line[x] = row[step * x + 2 - c];
            } else {
              std::memcpy(line.data(), picture.data() + static_cast<size_t>(y) * s.width, s.width);
            }
            source = line.data();
          }
          if (!store->WriteLine(static_cast<int>(c), t, 0, static_cast<int>(y), static_cast<int>(s.width),
                                kImageType8Bit, source))
            return 0;
        }
        if (progress && progress->WaitForStopRequest(0)) return -1;
        if (progress) progress->AddProgress(static_cast<double>(s.width) * channels);
      }
      // Counts valid frames only, as GetFrameExtent does, so a skipped entry leaves no gap in the
      // time points.
      ++t;
    }
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

HBITMAP CAviFile::CreatePreviewFromFile(const char* fileName, int boxWidth, int boxHeight) {
  CNativeFileSource file;
  uint32_t width = 0, height = 0, frames = 0, channels = 0;
  if (boxWidth < 1 || boxHeight < 1 || !fileName || !file.Open(fileName) || !Parse(file) ||
      !GetFrameExtent(width, height, frames, channels))
    return nullptr;
  const bool colour = channels == 3;
  try {
    // Looks for a key frame from the middle onwards, then backwards, because the preview decodes
    // one frame with no earlier picture to build on.
    const size_t middle = m_frames.size() / 2;
    const AviFrame* chosen = nullptr;
    for (size_t i = middle; i < m_frames.size() && !chosen; ++i)
      if (ValidFrame(m_frames[i]) && (m_frames[i].flags & kKeyFrame)) chosen = &m_frames[i];
    for (size_t i = middle; i-- > 0 && !chosen;)
      if (ValidFrame(m_frames[i]) && (m_frames[i].flags & kKeyFrame)) chosen = &m_frames[i];
    // GetFrameExtent has found at least one valid frame, so chosen is set after this loop.
    if (!chosen)
      for (const AviFrame& f : m_frames)
        if (!chosen && ValidFrame(f)) chosen = &f;
    const AviStream& s = m_streams[chosen->stream];
    std::vector<uint8_t> data, previous, picture;
    if (!ReadFrameData(file, *chosen, data) ||
        !DecodeFrame(s, data.data(), data.size(), !colour, previous, picture))
      return nullptr;
    std::vector<uint8_t> palette;
    if (!colour && !s.colours.empty()) {
      // Always 256 entries, with black for those the file lacks, so that any byte in the picture
      // has an entry.
      palette.assign(1024, 0);
      const int shift = s.bitsPerPixel == 4 ? 4 : 0;
      for (size_t k = 0; k < 256; ++k) {
        const size_t entry = (k >> shift) * 4;
        if (entry + 3 < s.colours.size()) std::memcpy(&palette[4 * k], &s.colours[entry], 4);
      }
    }
    return MakeFramePreview(picture.data(), s.width, s.height, colour, palette.empty() ? nullptr : palette.data(),
                            boxWidth, boxHeight);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
