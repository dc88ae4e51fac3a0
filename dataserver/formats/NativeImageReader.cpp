/*
 * Reads one image of a chained TIFF-style file into a geometry, a recording or an image store.
 * Each of the four single-image reads clears the last message, opens the file anew and has Locate
 * walk the chain until the directory of the wanted image is filled; the rest of the read works
 * from that directory. Reduced and StoreType turn the shared step and 8-bit settings into sizes
 * and sample types, so the settings must be in place before the first read and stay unchanged
 * between reads that belong together. ReadImageData allocates the store and leaves the samples to
 * ReadPlanes, while ReadAttributes copies header values and the optional blocks.
 */
#include "dataserver/formats/NativeImageReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/HorizontalDifferencing.h"
#include "dataserver/formats/LzwCodec.h"
#include "dataserver/formats/NativeAttributeBlocks.h"
#include "dataserver/formats/NativeImageMessages.h"
#include "dataserver/formats/NativePlaneLayout.h"
#include "dataserver/formats/RecordingScanInfo.h"
#include "dataserver/formats/ScanInfoBlock.h"
#include "dataserver/formats/ScanInfoTags.h"
#include "dataserver/parameters/OleRecording.h"

using namespace native_messages;

namespace {

// A step of 0 or less becomes 1, so Ceil never divides by zero and the strides below always move
// on; 25 becomes 10.
int Clamp(int v) { return std::clamp(v, 1, 10); }
// Counts the samples kept when each b-th one is taken from the first: 10 at step 3 give (10 + 2) /
// 3 = 4, namely 0, 3, 6 and 9. The last index kept, (result - 1) * b, lies below a for any a of 1
// or more, so row and plane indices built from it need no further check.
int Ceil(int a, int b) { return std::max(1, (a + b - 1) / b); }

// A block whose first 32-bit value (or the one at `field`) is its size.
bool ReadSizedBlock(CNativeFileSource& f, uint64_t at, size_t field, ByteBlock& out) {
  uint8_t size[4];
  if (!f.Read(at + field, size, 4)) return false;
  const uint32_t total = GetLe<uint32_t>(size);
  // The size counts from the start of the block, so it has to cover its own field: with the field
  // at 4, a total below 8 is refused before the block is read.
  return total >= field + 4 && f.ReadBlock(at, total, out);
}

// A block of a count or size word followed by `unit` bytes per count.
bool ReadCountedBlock(CNativeFileSource& f, uint64_t at, uint64_t unit, ByteBlock& out) {
  uint8_t count[4];
  if (!f.Read(at, count, 4)) return false;
  // Computed in 64 bits because 16 times a large 32-bit count would wrap. Three ranges of 16 bytes
  // give 4 + 48 = 52. Contains is asked before the narrowing cast, so a count the file cannot hold
  // never becomes a read length.
  const uint64_t length = 4 + unit * GetLe<uint32_t>(count);
  return f.Contains(at, length) && f.ReadBlock(at, static_cast<size_t>(length), out);
}

}  // namespace

// The steps stay in force until set again. Changing them between ReadImageInfo, ReadAttributes and
// ReadImageData would make the geometry, the voxel sizes and time interval, and the allocated
// store disagree.
void CNativeImageReader::SetSteps(int xy, int z, int t) {
  m_xy = Clamp(xy);
  m_z = Clamp(z);
  m_t = Clamp(t);
}

// The result is 0 so that a caller can return it directly as FALSE or failure. The silent flag
// becomes part of the stored code: a silent kNotValidFile is kept as 0x15200D25, which a
// comparison with the plain constant does not match.
int CNativeImageReader::Report(DWORD code, const char* fileName, BOOL silent) {
  if (silent) code |= kSilent;
  m_lastMessage = code;
  ReportMessage(code, fileName ? fileName : "");
  return 0;
}

int CNativeImageReader::Locate(CNativeFileSource& file, const char* fileName, int image, BOOL silent,
                               NativeDirectory& dir) {
  // An index outside the chain's three images counts as a missing image, not as an error, and the
  // file is not even opened.
  if (image < 0 || image > 2) return 0;
  if (!file.Open(fileName)) {
    Report(kCannotOpen, fileName, silent);
    return -1;
  }
  uint64_t base = 0;
  for (int i = 0;; ++i) {
    if (!dir.Read(file, base)) {
      Report(kNotValidFile, fileName, silent);
      return -1;
    }
    // Tested before the link to the next image, so the last image of a chain is found although its
    // link is 0. Directories on the way are read completely, so a broken image 0 also blocks
    // access to image 1.
    if (i == image) return 1;
    if (dir.info.offsetNextImage == 0) return 0;
    // Companions lie behind the image before them.
    if (dir.info.offsetNextImage <= base) {
      Report(kNotValidFile, fileName, silent);
      return -1;
    }
    // The link is a position in the whole file, unlike the block offsets in the same header, which
    // callers add to dir.base.
    base = dir.info.offsetNextImage;
  }
}

// With 512 x 512 samples, 20 planes and steps of 2 in XY and 3 in Z this gives 256 x 256 and 7
// planes. Both the reported geometry and the allocation come from here.
void CNativeImageReader::Reduced(const NativeDirectory& dir, int& x, int& y, int& z, int& t) const {
  const ImageInfoBlock& b = dir.info;
  x = Ceil(b.dimensionX, m_xy);
  y = Ceil(b.dimensionY, m_xy);
  t = Ceil(b.dimensionTime, m_t);
  z = dir.meanOfRegions ? b.dimensionZ : Ceil(b.dimensionZ, m_z);
}

// Geometry, allocation and the choice of copy path in ReadPlanes all ask this one method. A second
// rule elsewhere could make ReadPlanes copy samples of one size into lines of another.
int CNativeImageReader::StoreType(const NativeDirectory& dir, int channel) const {
  const int type = dir.channelTypes[static_cast<size_t>(channel)];
  // The store converts only 12-bit samples to 8 bits; other types keep theirs.
  if (m_eightBit && !dir.meanOfRegions && (type == kImageType8Bit || type == kImageType12Bit)) return kImageType8Bit;
  return type;
}

BOOL CNativeImageReader::ReadImageInfo(CImageGeometry* geometry, double* voxelSize, const char* fileName, int image,
                                       BOOL silent) {
  m_lastMessage = 0;
  if (!geometry || !fileName) return Report(kInvalidInfoParameter, nullptr, silent);
  CNativeFileSource file;
  NativeDirectory dir;
  // An image that the chain does not have also ends in FALSE, but without a message; geometry and
  // voxel sizes are then untouched.
  if (Locate(file, fileName, image, silent, dir) != 1) return FALSE;
  if (voxelSize) {
    // Keeping each second sample doubles the distance between neighbours: 0.1 at an XY step of 2
    // becomes 0.2.
    voxelSize[0] = m_xy * dir.info.voxelSize[0];
    voxelSize[1] = m_xy * dir.info.voxelSize[1];
    voxelSize[2] = m_z * dir.info.voxelSize[2];
  }
  int x, y, z, t;
  Reduced(dir, x, y, z, t);
  const int C = dir.info.channelCount;
  if (!geometry->SetChannelCount(C)) return Report(kLowOnMemory, fileName, silent);
  // The types the data will be read in, so the geometry matches the store.
  for (int c = 0; c < C; ++c) geometry->SetChannelDataType(c, StoreType(dir, c));
  geometry->m_nSamples = static_cast<DWORD>(x);
  geometry->m_nLines = static_cast<DWORD>(y);
  geometry->m_nPlanes = static_cast<DWORD>(z);
  geometry->m_nTimePoints = static_cast<DWORD>(t);
  return TRUE;
}

BOOL CNativeImageReader::ReadRecording(COleRecording* recording, const char* fileName, int image, BOOL silent) {
  m_lastMessage = 0;
  if (!recording || !fileName) return Report(kInvalidInfoParameter, nullptr, silent);
  CNativeFileSource file;
  NativeDirectory dir;
  if (Locate(file, fileName, image, silent, dir) != 1) return FALSE;
  if (dir.info.offsetScanInformation == 0) return TRUE;
  const uint64_t at = dir.base + dir.info.offsetScanInformation;
  // Has to come before the subtraction below: an offset behind the end of the file would wrap the
  // unsigned rest to a huge value.
  if (!file.Contains(at, 0)) return Report(kNotValidFile, fileName, silent);
  // The block carries no length: read a growing window until it ends
  // inside one, the whole rest of the file at most.
  const uint64_t rest = file.Size() - at;
  CScanInfoItem info(scan_info::kRecording);
  try {
    ByteBlock block;
    // With 100000 bytes left the tries cover 4096, 32768 and then 100000 bytes. Each one parses
    // from the start into an empty item, so nothing from a failed try is carried over. When the
    // window already equals the rest, no larger one can help and the block is reported.
    for (uint64_t window = std::min<uint64_t>(rest, 4096);; window = std::min(rest, 8 * window)) {
      info = CScanInfoItem(scan_info::kRecording);
      if (!file.ReadBlock(at, static_cast<size_t>(window), block)) return Report(kNotValidFile, fileName, silent);
      if (ReadScanInformation(block.data(), block.size(), info)) break;
      if (window == rest) return Report(kNotValidFile, fileName, silent);
    }
  } catch (const std::bad_alloc&) {
    return Report(kLowOnMemory, fileName, silent);
  }
  // An item the recording refuses to create was already reported by its collection.
  return ApplyScanInfo(info, *recording);
}

// Objects obtained from the store for the overlays, tables, colours and recording are given back
// before the result of loading them is tested, so a failed load does not keep them in use. The
// time line is borrowed without such a step.
BOOL CNativeImageReader::ReadAttributes(CImageDataStore* store, const char* fileName, int image, BOOL silent) {
  m_lastMessage = 0;
  if (!store || !fileName) return Report(kInvalidInfoParameter, nullptr, silent);
  CNativeFileSource file;
  NativeDirectory dir;
  if (Locate(file, fileName, image, silent, dir) != 1) return FALSE;
  const ImageInfoBlock& b = dir.info;
  const uint64_t base = dir.base;
  try {
    store->SetImageKind(KindOfScanType(b.scanType, b.dimensionZ, b.dimensionTime));
    // The upper 16 bits hold the spectral mark and must equal exactly 1; the lower bits do not
    // matter here. The writer adds the same 0x10000.
    store->SetSpectral((b.scanType & 0xFFFF0000u) == 0x10000u);
    const uint32_t kind = b.recordingDataType;
    // Kind 1 does not replace a kind 2 the store already has. Values 2 to 4 are taken over, and
    // anything else, such as 0 or 7, becomes 0.
    if (kind == 1) {
      if (store->GetDataKind() != 2) store->SetDataKind(1);
    } else {
      store->SetDataKind(kind >= 2 && kind <= 4 ? static_cast<int>(kind) : 0);
    }
    // Both bits are stored inverted: a set bit switches the feature off, so flags of 0 enable
    // cropping and reuse.
    store->SetCropEnabled((b.flags & 1u) ? 0 : 1);
    store->SetReuseEnabled((b.flags & 2u) ? 0 : 1);
    // Sizes grow with the steps but are capped at 1.0: 0.2 at a step of 10 is set as 1.0, not 2.0.
    const double z = std::min(1.0, m_z * b.voxelSize[2]);
    store->SetVoxelSize(std::min(1.0, m_xy * b.voxelSize[0]), std::min(1.0, m_xy * b.voxelSize[1]), z);
    double f[4];
    // Zero, negative and tiny factors are replaced by the neutral 1.0, so an unset entry does not
    // shrink the image to nothing.
    for (int i = 0; i < 4; ++i) f[i] = b.aspectFactors[i] < 0.001 ? 1.0 : b.aspectFactors[i];
    store->SetAspectFactors(f[0], f[1], f[2], f[3]);
    store->SetObjectiveSphere(std::isfinite(b.objectiveSphere) ? b.objectiveSphere : 0.0);

    ByteBlock block;
    // Overlay coordinates count stored samples, so they shrink with the image: at an XY step of 2,
    // column 100 becomes column 50.
    const double scale = 1.0 / m_xy;
    for (int n : {1, 4, 5, 3, 2}) {
      CVectorOverlay* overlay = nullptr;
      if (!store->GetOverlay(n, &overlay) || !overlay) continue;
      const uint32_t at = b.offsetOverlay[n - 1];
      bool ok = true;
      // An absent block empties the overlay, so drawings of an image read earlier into the same
      // store do not remain. Absent lookup tables further down, in contrast, leave the store's
      // tables as they are.
      if (at == 0) {
        overlay->RemoveAllElements();
      } else {
        // Overlay 2 keeps its coordinates whatever the XY step; the other four are scaled.
        const double s = n == 2 ? 1.0 : scale;
        ok = ReadSizedBlock(file, base + at, kOverlaySizeField, block) &&
             LoadOverlay(*overlay, block.data(), block.size(), s, s);
      }
      overlay->DropUse();
      if (!ok) return FALSE;
    }
    if (b.offsetChannelLookupTables) {
      CChannelLookupTables* tables = nullptr;
      if (!store->GetLookupTables(&tables) || !tables) return Report(kLowOnMemory, fileName, silent);
      const bool ok = ReadSizedBlock(file, base + b.offsetChannelLookupTables, 0, block) &&
                      LoadLookupTables(*tables, block.data(), block.size());
      tables->DropUse();
      if (!ok) return FALSE;
    }
    const int C = b.channelCount;
    if (b.offsetWavelengthRanges) {
      if (!ReadCountedBlock(file, base + b.offsetWavelengthRanges, 16, block)) return FALSE;
      // The loop follows the count in the block, not the channel count. ReadCountedBlock has made
      // sure that all pairs lie inside the buffer.
      const uint32_t count = GetLe<uint32_t>(block.data());
      for (uint32_t j = 0; j < count; ++j)
        store->SetDetectionRange(static_cast<int>(j), GetLe<double>(block.data() + 4 + 16 * j),
                                 GetLe<double>(block.data() + 12 + 16 * j));
    }
    if (b.offsetChannelFactors) {
      if (!ReadCountedBlock(file, base + b.offsetChannelFactors, 1, block)) return FALSE;
      // This block begins with its length in bytes, hence the unit of 1 above. A length of 100
      // gives 3 entries, and the 4 bytes left over are ignored. Of the 32 bytes of an entry the
      // first 20 are used.
      const uint32_t entries = GetLe<uint32_t>(block.data()) / 32;
      for (uint32_t j = 0; j < entries; ++j) {
        const uint8_t* e = block.data() + 4 + 32 * j;
        store->SetIntensityFactor(static_cast<int>(j), GetLe<double>(e));
        store->SetChannelDouble(static_cast<int>(j), GetLe<double>(e + 8));
        store->SetChannelLong(static_cast<int>(j), GetLe<int32_t>(e + 16));
      }
    }
    if (b.offsetExtraBytes) {
      if (!ReadCountedBlock(file, base + b.offsetExtraBytes, 1, block)) return FALSE;
      const uint32_t n = GetLe<uint32_t>(block.data());
      for (uint32_t i = 0; i < n; ++i)
        if (!store->SetByteArrayElement(static_cast<int>(i), block[4 + i])) return Report(kLowOnMemory, fileName, silent);
    }
    CChannelLookupTables* palette = nullptr;
    if (b.offsetPaletteLookupTables || dir.colorMap) {
      if (!store->GetPaletteTables(&palette) || !palette) return Report(kLowOnMemory, fileName, silent);
      // The colour map gives the palette curves ("Palette from Image File");
      // the palette block then the tables as they were shown.
      bool ok = true;
      if (dir.colorMap) {
        // The map is three runs of 256 16-bit values, one run per colour, so colour k starts at
        // byte 512 * k and the whole takes 3 * 512 = 1536 bytes.
        ok = file.ReadBlock(dir.colorMap, 1536, block);
        if (ok) {
          // The high bytes unless every entry is below 256.
          bool high = false;
          // A map written as value * 257 holds 200 as 0xC8C8, and its high byte gives 200 back. A
          // map that stores plain 0 to 255 has high bytes of zero throughout and would turn black,
          // so its low bytes are taken instead.
          for (int i = 0; i < 768; ++i) high = high || block[2 * i + 1] != 0;
          BYTE rgb[3][256];
          for (int k = 0; k < 3; ++k)
            for (int v = 0; v < 256; ++v) rgb[k][v] = block[512 * k + 2 * v + (high ? 1 : 0)];
          ok = palette->SetRgbPalette(rgb[0], rgb[1], rgb[2]) != FALSE;
        }
      }
      if (ok && b.offsetPaletteLookupTables)
        ok = ReadSizedBlock(file, base + b.offsetPaletteLookupTables, 0, block) &&
             LoadLookupTables(*palette, block.data(), block.size());
      palette->DropUse();
      if (!ok) return FALSE;
    }
    CChannelColorTable* colours = nullptr;
    if (!store->GetChannelColorTable(&colours) || !colours) return Report(kLowOnMemory, fileName, silent);
    bool ok = true;
    if (b.offsetChannelColors) {
      ok = ReadSizedBlock(file, base + b.offsetChannelColors, 0, block) &&
           LoadColorTable(*colours, block.data(), block.size());
    } else {
      // Without a block the colours are reset to the defaults, so those of an earlier image do not
      // stay.
      for (int c = 0; c < C; ++c) colours->SetChannelColor(c, CChannelColorTable::DefaultColor(c));
    }
    colours->DropUse();
    if (!ok) return FALSE;
    // With a time step of 3, images 2 seconds apart end up 6 seconds apart; the time stamps below
    // are loaded with the same step.
    store->SetTimeInterval(m_t * b.timeInterval);
    CRecordingTimeLine* line = store->GetTimeLine();
    if (!line) return Report(kLowOnMemory, fileName, silent);
    if (b.offsetTimeStamps) {
      if (!ReadSizedBlock(file, base + b.offsetTimeStamps, 0, block) ||
          !LoadTimeStamps(*line, block.data(), block.size(), m_t))
        return FALSE;
    } else {
      line->ClearTimeStamps();
    }
    if (b.offsetEventList) {
      if (!ReadSizedBlock(file, base + b.offsetEventList, 0, block) || !LoadEvents(*line, block.data(), block.size()))
        return FALSE;
    } else {
      line->ClearEvents();
    }
    // The regions of the store's recording; absent ones stay as they are.
    // Both blocks are read whole before either is taken over.
    if (b.offsetRoiOverlay || b.offsetBleachRoiOverlay) {
      ByteBlock regions[2];
      const uint32_t at[2] = {b.offsetRoiOverlay, b.offsetBleachRoiOverlay};
      for (int k = 0; k < 2; ++k)
        if (at[k] && (!ReadSizedBlock(file, base + at[k], kOverlaySizeField, regions[k]) ||
                      !IsWholeOverlayBlock(regions[k].data(), regions[k].size())))
          return Report(kNotValidFile, fileName, silent);
      COleRecording* recording = nullptr;
      if (!store->GetRecording(&recording) || !recording) return Report(kLowOnMemory, fileName, silent);
      bool ok = true;
      for (int k = 0; k < 2 && ok; ++k)
        ok = !at[k] || LoadRecordingRegions(*recording, k == 1, regions[k].data(), regions[k].size(), scale);
      recording->Release();
      if (!ok) return Report(kNotValidFile, fileName, silent);
    }
  } catch (const std::bad_alloc&) {
    return Report(kLowOnMemory, fileName, silent);
  }
  return TRUE;
}

// A missing image and a refused allocation both give 0 without a message from here. A cancelled
// read passes through as -1, also without one, and leaves the rows stored so far in the store.
int CNativeImageReader::ReadImageData(const char* fileName, CImageDataStore* store, CProgressThread* progress,
                                      int image, BOOL silent) {
  m_lastMessage = 0;
  if (!store || !fileName) return Report(kInvalidInfoParameter, nullptr, silent);
  CNativeFileSource file;
  NativeDirectory dir;
  if (Locate(file, fileName, image, silent, dir) != 1) return 0;
  int x, y, z, t;
  Reduced(dir, x, y, z, t);
  const int C = dir.info.channelCount;
  std::vector<int> types(static_cast<size_t>(C));
  for (int c = 0; c < C; ++c) types[c] = StoreType(dir, c);
  if (!store->Allocate(C, t, z, y, x, types.data(), -1, nullptr)) return 0;
  try {
    const int result = ReadPlanes(file, dir, *store, progress);
    if (result == 0) Report(kNotValidFile, fileName, silent);
    return result;
  } catch (const std::bad_alloc&) {
    return Report(kLowOnMemory, fileName, silent);
  }
}

// Goes through the stored planes that the steps keep and spreads their rows over the store. For
// frames a stored plane is one image of one time point; for a line stack its rows are the Z planes
// of one time point; in the remaining layouts a single plane holds one row per time point. Planes
// that a step skips are never read.
int CNativeImageReader::ReadPlanes(CNativeFileSource& file, const NativeDirectory& dir, CImageDataStore& store,
                                   CProgressThread* progress) {
  const ImageInfoBlock& b = dir.info;
  const int C = b.channelCount, W = dir.width, H = dir.height;
  const int Y = b.dimensionY, Z = b.dimensionZ;
  int x2, y2, z2, t2;
  Reduced(dir, x2, y2, z2, t2);
  const size_t pixels = static_cast<size_t>(W) * H;
  std::vector<int> bps(static_cast<size_t>(C));
  size_t planeTotal = 0;
  for (int c = 0; c < C; ++c) {
    bps[c] = CImageGeometry::BytesPerSample(dir.channelTypes[c]);
    // Sum of the unpacked strips of one stored plane, used below as the upper bound for reading
    // its packed strips.
    planeTotal += bps[c] * pixels;
  }
  // Visits of stored planes and which rows of each are kept, by layout.
  const bool regions = dir.meanOfRegions;
  const bool frames = !regions && Y >= 2;
  const bool lineStack = !regions && Y < 2 && Z >= 2;
  const int visits = frames ? t2 * z2 : lineStack ? t2 : 1;
  std::vector<uint8_t> plane, piece;
  std::vector<int> types(static_cast<size_t>(C));
  for (int c = 0; c < C; ++c) types[c] = StoreType(dir, c);
  CImageDataAccessor access(&store);
  std::vector<uint32_t> offsets(static_cast<size_t>(C));
  uint8_t offsetBytes[4];
  // After every stored row: a stop request ends the read, else the progress
  // advances by the row's samples (the load job counts samples).
  auto rowStored = [&]() {
    if (!progress) return true;
    if (progress->WaitForStopRequest(0)) return false;
    progress->AddCount(static_cast<unsigned>(x2));
    return true;
  };
  for (int k = 0; k < visits; ++k) {
    if (progress) {
      progress->SetCurrentPlane(frames ? k % z2 : 0);
      progress->SetCurrentTimePoint(frames ? k / z2 : k);
    }
    // Planes are stored with Z running fastest. With Z = 5, a Z step of 2 (z2 = 3) and a time step
    // of 3, visit 7 is time 2 and plane 1 of the store, that is stored time 6 and plane 2: 2 * 3 *
    // 5 + 1 * 2 = 32.
    const int ifd = frames ? (k / z2) * m_t * Z + (k % z2) * m_z : lineStack ? k * m_t : 0;
    for (int c = 0; c < C; ++c) {
      // The directory knows where the offset list of a plane lies in the file; the offsets
      // themselves are read here and count from the start of the image.
      if (!file.Read(dir.stripOffsets[static_cast<size_t>(ifd)] + 4ull * c, offsetBytes, 4)) return 0;
      offsets[c] = GetLe<uint32_t>(offsetBytes);
    }
    const int code = dir.compression[static_cast<size_t>(ifd)];
    if (code != kStripRaw) {
      // The lengths of packed strips are not known, so one piece is read from the lowest strip
      // onwards: at most the unpacked size of the plane, cut at the end of the file.
      const uint64_t start = dir.base + *std::min_element(offsets.begin(), offsets.end());
      if (start >= file.Size()) return 0;
      if (!file.ReadBlock(start, static_cast<size_t>(std::min<uint64_t>(planeTotal, file.Size() - start)), piece))
        return 0;
    }
    for (int c = 0; c < C; ++c) {
      const size_t bytes = static_cast<size_t>(bps[c]) * pixels;
      const int source = dir.channelTypes[c];
      const size_t rowBytes = static_cast<size_t>(W) * bps[c];
      // A plain frame that fills a store plane of its own type whose lines lie
      // one after the other is read straight into it. (Packed ones expand
      // faster into the warm plane buffer than into fresh store pages.)
      uint8_t* direct = nullptr;
      // Any thinning, cropping or type change rules this path out, because the file's bytes land
      // in the store exactly as they are.
      if (code == kStripRaw && frames && m_xy == 1 && x2 == W && y2 == H && source == types[static_cast<size_t>(c)]) {
        if (void** lines = access.GetPlaneLines(c, k / z2, k % z2, TRUE)) {
          direct = static_cast<uint8_t*>(lines[0]);
          // One read needs one unbroken target, so each line must start exactly rowBytes after the
          // one before it. A gap sends the plane through the buffer, and the lines are released
          // first because the frame branch asks for them again.
          for (int yy = 1; direct && yy < H; ++yy)
            if (static_cast<uint8_t*>(lines[yy]) != direct + static_cast<size_t>(yy) * rowBytes) direct = nullptr;
          if (!direct) access.Release();
        }
      }
      if (!direct) plane.resize(bytes);
      uint8_t* target = direct ? direct : plane.data();
      if (code == kStripRaw) {
        if (!file.Read(dir.base + offsets[c], target, bytes)) return 0;
      } else {
        // The image start cancels out: strips at offsets 5000 and 7300 begin at 0 and 2300 within
        // the piece.
        const uint64_t at = dir.base + offsets[c] - (dir.base + *std::min_element(offsets.begin(), offsets.end()));
        if (at >= piece.size()) return 0;
        size_t produced = 0;
        // The decoder gets everything up to the end of the piece, following strips included, since
        // it has to find the end itself. Accepting a shorter result would leave samples of the
        // previous plane in the reused buffer.
        if (!LzwDecode(piece.data() + at, piece.size() - at, target, bytes, &produced) || produced != bytes)
          return 0;
        // Undone on the full plane before any thinning, because each sample is stored as the
        // difference from its left neighbour, including neighbours that a step drops.
        if (code == kStripLzwDifferenced)
          UndoHorizontalDifferencing(target, static_cast<size_t>(W), static_cast<size_t>(H), bps[c]);
      }
      if (direct) {
        access.Release();
        // The samples are already in place; the rows are still counted so that progress reaches
        // the same total as on the other paths and a stop request is noticed. The lines were
        // released before this, so a cancelled read holds none.
        for (int yy = 0; yy < y2; ++yy)
          if (!rowStored()) return -1;
        continue;
      }
      // Rows are handed over in their stored type, which leaves a conversion such as 12 to 8 bits
      // to the store.
      auto put = [&](int time, int planeIndex, int line, int row, int count, int stride) {
        return store.WriteLineStrided(c, time, planeIndex, line, count, source, stride, plane.data() + row * rowBytes);
      };
      if (regions) {
        for (int tt = 0; tt < t2; ++tt) {
          if (!put(tt, 0, 0, tt * m_t, W, 1)) return 0;
          if (!rowStored()) return -1;
        }
      } else if (frames) {
        // Samples of the store's own type go straight into its lines.
        void** lines = source == types[static_cast<size_t>(c)] ? access.GetPlaneLines(c, k / z2, k % z2, TRUE) : nullptr;
        for (int yy = 0; yy < y2; ++yy) {
          if (!lines) {
            if (!put(k / z2, k % z2, yy, yy * m_xy, W, m_xy)) return 0;
            if (!rowStored()) return -1;
            continue;
          }
          const uint8_t* src = plane.data() + static_cast<size_t>(yy) * m_xy * rowBytes;
          auto* dst = static_cast<uint8_t*>(lines[yy]);
          const size_t b = static_cast<size_t>(bps[c]);
          if (m_xy == 1) {
            std::memcpy(dst, src, rowBytes);
          } else {
            // Copies whole samples: at a step of 2 with 2-byte samples, sample xx comes from
            // source byte 4 * xx and goes to byte 2 * xx.
            for (int xx = 0; xx < x2; ++xx) std::memcpy(dst + xx * b, src + static_cast<size_t>(xx) * m_xy * b, b);
          }
          // This is the one way out of the loop with the lines still held, so they are released
          // here as well.
          if (!rowStored()) {
            access.Release();
            return -1;
          }
        }
        access.Release();
      } else if (lineStack) {
        // Row zz * m_z of the stored plane becomes the single line of Z plane zz.
        for (int zz = 0; zz < z2; ++zz) {
          if (!put(k, zz, 0, zz * m_z, W, m_xy)) return 0;
          if (!rowStored()) return -1;
        }
      } else {
        for (int tt = 0; tt < t2; ++tt) {
          if (!put(tt, 0, 0, tt * m_t, W, m_xy)) return 0;
          if (!rowStored()) return -1;
        }
      }
    }
  }
  return 1;
}

// A store given for an image the file lacks ends the call with 0 and no message, while the stores
// before it stay filled. Pass null for companions that may be absent.
int CNativeImageReader::ReadImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                                   CImageDataStore* store3, CProgressThread* progress, BOOL silent) {
  CImageDataStore* stores[3] = {store1, store2, store3};
  for (int i = 0; i < 3; ++i) {
    if (!stores[i]) continue;
    const int result = ReadImageData(fileName, stores[i], progress, i, silent);
    if (result != 1) return result;
  }
  return 1;
}
