/*
 * Walks the chain of TIFF directories of a native image and collects where its strips and
 * thumbnails are, how they are packed and which type each channel has. NativeDirectory::Read takes
 * the first directory and its information block, which fix the expected plane size, plane count
 * and channels, and then holds the later directories against them. ReadIfd parses one directory
 * into an Ifd and CompressionCode judges its packing. Offsets in the file count from base, while
 * the positions kept are absolute. A false result can leave the members partly filled, so they are
 * meaningful only after true.
 */
#include "dataserver/formats/NativeDirectory.h"

#include <algorithm>

#include "dataserver/image/ImageGeometry.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/NativePlaneLayout.h"

namespace {

// The initial values stand for tags a directory does not carry, for example one uncompressed
// sample; the has flags tell a missing array from one that was read.
struct Ifd {
  uint32_t subfileType = 0;
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> bits, counts;  // BitsPerSample, StripByteCounts
  bool hasBits = false, hasCounts = false;
  uint32_t compression = 1, photometric = 0, samples = 1, planar = 1, predictor = 1;
  bool hasOffsets = false;
  uint32_t offsetCount = 0;
  uint64_t offsets = 0;  // absolute position of the strip-offset array
  uint32_t colorMapCount = 0;
  uint64_t colorMap = 0;
  uint32_t infoCount = 0;
  uint64_t info = 0;
  uint32_t next = 0;
};

// A SHORT fills only the first two bytes of the 4-byte field, so the other two must not be read
// into the value; other types are read as 32 bits.
uint32_t ValueOf(uint16_t type, const uint8_t* field) {
  return type == 3 ? GetLe<uint16_t>(field) : GetLe<uint32_t>(field);
}

// An array of SHORT or LONG values: inline when it fits the value field.
bool ReadArray(CNativeFileSource& f, uint64_t base, uint16_t type, uint32_t count, const uint8_t* field,
               std::vector<uint32_t>& out) {
  const size_t size = type == 3 ? 2 : 4;
  // The cap bounds the allocation and equals the largest channel count that Read accepts.
  if ((type != 3 && type != 4) || count == 0 || count > 1024) return false;
  std::vector<uint8_t> bytes;
  // Two SHORTs take 4 bytes and stand in the field itself; three take 6, so the field holds their
  // offset instead.
  if (count * size <= 4) {
    bytes.assign(field, field + 4);
  } else if (!f.ReadBlock(base + GetLe<uint32_t>(field), count * size, bytes)) {
    return false;
  }
  out.resize(count);
  for (uint32_t i = 0; i < count; ++i) out[i] = ValueOf(type, bytes.data() + size * i);
  return true;
}

bool ReadIfd(CNativeFileSource& f, uint64_t base, uint32_t at, Ifd& ifd) {
  uint8_t countBytes[2];
  if (!f.Read(base + at, countBytes, 2)) return false;
  const uint16_t entries = GetLe<uint16_t>(countBytes);
  std::vector<uint8_t> body;
  // Entries are 12 bytes each and the offset of the next directory follows: 3 entries need 40
  // bytes.
  if (!f.ReadBlock(base + at + 2, entries * 12u + 4u, body)) return false;
  for (uint16_t i = 0; i < entries; ++i) {
    const uint8_t* e = body.data() + 12 * i;
    const uint16_t tag = GetLe<uint16_t>(e), type = GetLe<uint16_t>(e + 2);
    const uint32_t count = GetLe<uint32_t>(e + 4);
    const uint8_t* field = e + 8;
    const uint64_t fieldPos = base + at + 2 + 12 * i + 8;
    const uint32_t value = ValueOf(type, field);
    switch (tag) {
      case 254: ifd.subfileType = value; break;
      case 256: ifd.width = value; break;
      case 257: ifd.height = value; break;
      case 258:
        if (!ReadArray(f, base, type, count, field, ifd.bits)) return false;
        ifd.hasBits = true;
        break;
      case 259: ifd.compression = value; break;
      case 262: ifd.photometric = value; break;
      case 273:
        if (type != 4 || count == 0) return false;
        ifd.hasOffsets = true;
        ifd.offsetCount = count;
        // A single offset stands in the entry itself, so the array's position is that of the
        // field: with at = 8 and i = 2, base + 42. The offsets are not read here, only located.
        ifd.offsets = count == 1 ? fieldPos : base + GetLe<uint32_t>(field);
        if (!f.Contains(ifd.offsets, 4ull * count)) return false;
        break;
      case 277: ifd.samples = value; break;
      case 279:
        if (!ReadArray(f, base, type, count, field, ifd.counts)) return false;
        ifd.hasCounts = true;
        break;
      case 284: ifd.planar = value; break;
      case 317: ifd.predictor = value; break;
      case 320:
        // Three colours of 256 two-byte values, hence the 1536 bytes checked below.
        if (count != 768) return false;
        ifd.colorMapCount = count;
        ifd.colorMap = base + GetLe<uint32_t>(field);
        if (!f.Contains(ifd.colorMap, 1536)) return false;
        break;
      case ImageInfoBlock::kTag:
        ifd.infoCount = count;
        ifd.info = base + GetLe<uint32_t>(field);
        break;
      default: break;
    }
  }
  ifd.next = GetLe<uint32_t>(body.data() + 12 * entries);
  return true;
}

// 0 marks a packing that is not supported, such as LZW with a predictor other than 1 or 2. For raw
// strips the predictor is ignored.
int CompressionCode(const Ifd& ifd) {
  if (ifd.compression == 1) return kStripRaw;
  if (ifd.compression == 5 && ifd.predictor == 1) return kStripLzw;
  if (ifd.compression == 5 && ifd.predictor == 2) return kStripLzwDifferenced;
  return 0;
}

}  // namespace

bool NativeDirectory::Read(CNativeFileSource& f, uint64_t at) {
  base = at;
  uint8_t head[8];
  // 0x4949 is "II", the little-endian mark of TIFF, and 42 its fixed version number.
  if (!f.Read(base, head, 8) || GetLe<uint16_t>(head) != 0x4949 || GetLe<uint16_t>(head + 2) != 42) return false;
  Ifd first;
  if (!ReadIfd(f, base, GetLe<uint32_t>(head + 4), first)) return false;
  if (first.subfileType != 0 || first.infoCount < 64) return false;
  // Zeroed first, because a block of 64 bytes or more is accepted even when shorter than kSize;
  // the fields it lacks then decode from zeros.
  uint8_t block[ImageInfoBlock::kSize] = {};
  const uint64_t infoBytes = std::min<uint64_t>(first.infoCount, ImageInfoBlock::kSize);
  if (!f.Read(first.info, block, infoBytes)) return false;
  info.Decode(block);
  ImageInfoBlock& b = info;
  if (b.magic != ImageInfoBlock::kMagic && b.magic != ImageInfoBlock::kOlderMagic) return false;
  // Blocks with the older magic keep some extents in another dimension. For scan type 1, Y = 40
  // becomes Z = 40 with Y = 1; for type 3, Z moves to time. This must precede the range checks and
  // the layout, which use the final dimensions.
  if (b.magic == ImageInfoBlock::kOlderMagic) {
    if ((b.scanType & 0xFFFF) == 1) b.dimensionZ = b.dimensionY, b.dimensionY = 1;
    if ((b.scanType & 0xFFFF) == 3) b.dimensionTime = b.dimensionZ, b.dimensionZ = 1;
  }
  auto within = [](int32_t v, int32_t hi) { return v >= 1 && v <= hi; };
  if (!within(b.dimensionX, 32768) || !within(b.dimensionY, 32768) || !within(b.dimensionZ, 8192) ||
      !within(b.channelCount, 1024) || !within(b.dimensionTime, 131072) || !within(b.thumbnailX, 256) ||
      !within(b.thumbnailY, 256))
    return false;
  // The negated comparison also refuses NaN, which a plain v < 1e-20 would let through; the next
  // loop does the same.
  for (double v : b.voxelSize)
    if (!(v >= 1e-20)) return false;
  for (double v : b.aspectFactors)
    if (!(v >= -0.001 && v <= 1000)) return false;
  // One size above 0.1 rescales all three: 0.2, 0.2, 1.0 become 2e-7, 2e-7, 1e-6.
  if (b.voxelSize[0] > 0.1 || b.voxelSize[1] > 0.1 || b.voxelSize[2] > 0.1)
    for (double& v : b.voxelSize) v *= 1e-6;
  meanOfRegions = (b.scanType & 0xFFFF) == CNativePlaneLayout::kMeanOfRegionsType;
  const CNativePlaneLayout layout(meanOfRegions, b.dimensionX, b.dimensionY, b.dimensionZ, b.dimensionTime);
  width = layout.Width(), height = layout.Height(), planes = layout.Planes();
  const uint32_t C = static_cast<uint32_t>(b.channelCount);
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);

  // Channel types and their agreement with the first IFD.
  channelTypes.assign(C, b.dataType);
  // Type 0 means that the channels have types of their own, listed in a table of 4 bytes per
  // channel.
  if (b.dataType == 0) {
    std::vector<uint8_t> table;
    if (b.offsetChannelDataTypes == 0 || !f.ReadBlock(base + b.offsetChannelDataTypes, 4ull * C, table)) return false;
    // These lengths make the indexing by channel below valid.
    if (first.bits.size() < first.samples || first.counts.size() < first.samples || first.samples < C) return false;
    for (uint32_t j = 0; j < C; ++j) {
      channelTypes[j] = GetLe<int32_t>(table.data() + 4 * j);
      // An unknown type gives 0 bytes and is refused. Bit depths round up to whole bytes, so 12
      // bits match a 2-byte type.
      const int bytes = CImageGeometry::BytesPerSample(channelTypes[j]);
      if (bytes == 0 || static_cast<uint32_t>(bytes) != (first.bits[j] + 7) / 8 ||
          bytes * pixels != first.counts[j])
        return false;
    }
  } else {
    // One BitsPerSample value is checked alone; an array also makes the
    // byte counts (an array or one value) give whole channel planes.
    const int bytes = CImageGeometry::BytesPerSample(b.dataType);
    if (bytes == 0 || !first.hasBits) return false;
    if (first.bits.size() == 1) {
      if ((first.bits[0] + 7) / 8 != static_cast<uint32_t>(bytes)) return false;
    } else {
      if (first.samples < C || first.bits.size() < first.samples || !first.hasCounts) return false;
      for (size_t j = 0; j < first.samples; ++j)
        if ((first.bits[j] + 7) / 8 != static_cast<uint32_t>(bytes)) return false;
      if (first.counts.size() == 1) {
        if (first.counts[0] != bytes * pixels) return false;
      } else {
        if (first.counts.size() < C) return false;
        for (uint32_t j = 0; j < C; ++j)
          if (first.counts[j] != bytes * pixels) return false;
      }
    }
  }
  // Planar 2 stores channels in separate strips, so at least one offset per channel is needed.
  // Byte counts are compared only when both directories give a single value.
  auto imageOk = [&](const Ifd& ifd) {
    return ifd.width == static_cast<uint32_t>(width) && ifd.height == static_cast<uint32_t>(height) &&
           ifd.samples == C && ifd.planar == 2 && ifd.hasOffsets && ifd.offsetCount >= C && CompressionCode(ifd) != 0 &&
           (ifd.counts.size() != 1 || first.counts.size() != 1 || ifd.counts[0] == first.counts[0]);
  };
  if (!imageOk(first)) return false;
  colorMap = first.colorMap;
  // assign also discards what an earlier Read left in the lists.
  stripOffsets.assign(1, first.offsets);
  compression.assign(1, CompressionCode(first));
  thumbOffsets.clear();
  thumbSamples = 0;
  uint32_t next = first.next;
  uint32_t previous = GetLe<uint32_t>(head + 4);
  // One image and one thumbnail directory per plane: 10 planes need 20, the first of which is
  // already read.
  const size_t wanted = 2 * static_cast<size_t>(planes);
  // Every IFD takes at least 6 bytes and lies behind the one before it, so
  // a chain that loops or claims more IFDs than the file holds ends early.
  if (wanted * 6 > f.Size()) return false;
  stripOffsets.reserve(static_cast<size_t>(planes));
  for (size_t found = 1; found < wanted; ++found) {
    Ifd ifd;
    // A next offset of 0, the end of the chain, also fails here, so a chain that stops too soon is
    // refused.
    if (next <= previous || !ReadIfd(f, base, next, ifd)) return false;
    previous = next;
    if (ifd.subfileType == 0) {
      if (stripOffsets.size() >= static_cast<size_t>(planes) || !imageOk(ifd)) return false;
      stripOffsets.push_back(ifd.offsets);
      compression.push_back(CompressionCode(ifd));
    } else if (ifd.subfileType == 1) {
      // Thumbnails are uncompressed, and the first one sets the sample count, 1 or 3, that the
      // others must share.
      if (thumbOffsets.size() >= static_cast<size_t>(planes) || ifd.height != static_cast<uint32_t>(b.thumbnailY) ||
          ifd.compression != 1 || !ifd.hasOffsets || (ifd.samples != 1 && ifd.samples != 3) ||
          ifd.offsetCount < ifd.samples || (thumbSamples != 0 && static_cast<int>(ifd.samples) != thumbSamples))
        return false;
      for (size_t j = 1; j < ifd.counts.size(); ++j)
        if (ifd.counts[j] != ifd.counts[0]) return false;
      for (size_t j = 1; j < ifd.bits.size(); ++j)
        if (ifd.bits[j] != ifd.bits[0]) return false;
      thumbSamples = static_cast<int>(ifd.samples);
      thumbOffsets.push_back(ifd.offsets);
    } else {
      return false;
    }
    next = ifd.next;
  }
  // Neither list can exceed planes and together they hold twice that, so equality here also means
  // one thumbnail per plane.
  if (stripOffsets.size() != static_cast<size_t>(planes)) return false;
  // The samples must fit the file before a reader allocates for them: a raw
  // plane takes its size, a packed one at least 1/3641 of it (one 9-bit
  // code stands for at most 4096 bytes).
  uint64_t planeBytes = 0;
  for (int type : channelTypes) planeBytes += CImageGeometry::BytesPerSample(type) * pixels;
  uint64_t needed = 0;
  for (int code : compression) {
    // Two 2-byte channels of 512 x 512 take 1048576 bytes raw, but packed they are only required
    // to take 287 + 1 = 288.
    needed += code == kStripRaw ? planeBytes : planeBytes / 3641 + 1;
    if (needed > f.Size()) return false;
  }
  return true;
}
