/*
 * Writes up to three image stores one behind the other into a single little-endian TIFF file.
 * WriteImages resets the state of the run, namely progress, start position and link field, and
 * calls WriteImage for each store in order. WriteImage first computes all positions of the fixed
 * part in memory, then writes the attribute blocks, the channel strips and thumbnails of each
 * plane, and last the header, whose offsets were filled in on the way. Only then is the previous
 * image linked to the new one. The file is committed after all images have succeeded.
 */
#include "dataserver/formats/NativeImageWriter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/HorizontalDifferencing.h"
#include "dataserver/formats/ImageInfoBlock.h"
#include "dataserver/formats/LzwCodec.h"
#include "dataserver/formats/NativeAttributeBlocks.h"
#include "dataserver/formats/NativeFileSink.h"
#include "dataserver/formats/NativeImageMessages.h"
#include "dataserver/formats/NativePlaneLayout.h"
#include "dataserver/formats/NativeThumbnailRenderer.h"
#include "dataserver/formats/RecordingScanInfo.h"
#include "dataserver/formats/ScanInfoBlock.h"
#include "dataserver/formats/TiffTag.h"

using namespace native_messages;

namespace {

// Field types of TIFF entries: 8-bit, 16-bit and 32-bit unsigned values.
constexpr uint16_t kByte = 1, kShort = 3, kLong = 4;

// Moves the cursor behind the entry and returns where its value field lies in the buffer, which
// lets the plane loop patch the value later. The leading :: reaches the shared function; without
// it the call would not leave this namespace.
size_t WriteTiffTag(ByteBlock& b, size_t& cursor, uint16_t type, uint16_t tag, uint32_t count, uint32_t value) {
  return ::WriteTiffTag(b.data(), cursor, type, tag, count, value);
}

// The high byte of a sample of any type, for thumbnails of types the store
// does not read as 8 bits.
uint8_t HighByte(const uint8_t* sample, int type) {
  // Samples are little-endian, so the highest byte comes last: 0x1234 is stored as 34 12 and gives
  // 0x12.
  switch (type) {
    case kImageType16Bit: return sample[1];
    case kImageType32Bit: return sample[3];
    case kImageType64Bit: return sample[7];
    default: return sample[0];
  }
}

// Positions in the header buffer that are noted while the directories are laid out and filled once
// a plane has been written. With one strip the position is the value field of the entry itself,
// with several it is an array outside; adding 4 * j works for both.
struct PlaneSlots {
  size_t stripOffsets;  // position of the first strip offset in the header buffer
  size_t compression;   // value field of the Compression entry
  size_t thumbOffsets;
};

}  // namespace

int CNativeImageWriter::Report(DWORD code, const char* fileName) {
  // The last code is kept for the caller, and the result 0 lets a failing step return this call
  // directly.
  m_lastMessage = code;
  ReportMessage(code, fileName ? fileName : "");
  return 0;
}

// A wait of 0 only polls, so it can be asked after each line. Without a progress thread nothing
// can cancel.
bool CNativeImageWriter::Cancelled() { return m_progress && m_progress->WaitForStopRequest(0); }

void CNativeImageWriter::Advance(double samples) {
  // The sum runs on across all images of the file, matching the scale that WriteImages derives
  // from their common total.
  m_done += samples;
  if (m_progress) m_progress->SetProgress(m_done);
}

int CNativeImageWriter::WriteImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                                    CImageDataStore* store3, CProgressThread* progress, BOOL compress) {
  m_lastMessage = 0;
  if (!fileName || !*fileName || !store1) return Report(kInvalidWriteParameter, nullptr);
  m_fileName = fileName;
  m_progress = progress;
  m_done = 0;
  m_start = 0;
  // Negative means that no image has been written yet, so the first one has no link field to
  // patch.
  m_previousNext = -1;
  CImageDataStore* stores[3] = {store1, store2, store3};
  double total = 0;
  for (CImageDataStore* s : stores) {
    if (!s) continue;
    const CImageGeometry g = s->GetGeometry();
    // Summed as double because the product outgrows 32 bits quickly: 2048 x 2048 samples, 100
    // planes, 100 time points and 4 channels are about 1.7e11.
    total += static_cast<double>(g.m_nSamples) * g.m_nLines * g.m_nPlanes * g.m_nTimePoints * g.m_nChannels;
  }
  if (progress && total > 1e-10) progress->SetScale(1.0 / total, TRUE);
  CNativeFileSink file;
  if (!file.Create(fileName)) return Report(kCannotOpen, fileName);
  for (CImageDataStore* s : stores) {
    if (!s) continue;
    const int result = WriteImage(file, *s, compress);
    if (result != 1) return result;  // the sink deletes the new file
  }
  if (!file.Commit()) return Report(file.VolumeFull() ? kOutOfDiskSpace : kCannotWrite, fileName);
  return 1;
}

int CNativeImageWriter::WriteImage(CNativeFileSink& file, CImageDataStore& store, BOOL compress) {
  const char* name = m_fileName.c_str();
  const CImageGeometry g = store.GetGeometry();
  // An empty dimension is refused here because the code below relies on at least one plane, row
  // and sample, for instance in N - 1 and H - 1.
  if (!store.HasData() || g.m_nChannels == 0 || g.m_nSamples == 0 || g.m_nLines == 0 || g.m_nPlanes == 0 ||
      g.m_nTimePoints == 0)
    return Report(kInvalidWriteParameter, name);
  const int C = static_cast<int>(g.m_nChannels);
  const int X = static_cast<int>(g.m_nSamples), Y = static_cast<int>(g.m_nLines);
  const int Z = static_cast<int>(g.m_nPlanes), T = static_cast<int>(g.m_nTimePoints);
  const int kind = store.GetImageKind();
  // The layout decides how time, Z and lines become stored planes and rows. From here on the sizes
  // are W, H and N, and StoreLine maps a stored row back to the store. W can exceed X for
  // mean-of-regions data.
  const CNativePlaneLayout layout(kind == CNativePlaneLayout::kMeanOfRegionsKind, X, Y, Z, T);
  const int W = layout.Width(), H = layout.Height(), N = layout.Planes();
  std::vector<int> types(static_cast<size_t>(C)), bps(static_cast<size_t>(C));
  bool sameType = true;
  for (int c = 0; c < C; ++c) {
    types[c] = g.GetChannelDataType(c);
    bps[c] = CImageGeometry::BytesPerSample(types[c]);
    if (bps[c] == 0) return Report(kInvalidWriteParameter, name);
    sameType = sameType && types[c] == types[0];
  }
  // Two channels get three strip entries. The third has 0 bits and 0 bytes and later shares the
  // offset of the second channel.
  const size_t S = C == 2 ? 3 : static_cast<size_t>(C);
  const size_t pixels = static_cast<size_t>(W) * H;

  // Thumbnails as the image is displayed; without a display the box is
  // fitted to the image and the planes are reduced.
  int TX = 0, TY = 0;
  CNativePlaneLayout::ThumbnailBox(W, H, TX, TY);
  CNativeThumbnailRenderer renderer;
  const bool rendered = renderer.SetUp(store, H < 2, TX, TY);
  if (!rendered) CNativePlaneLayout::FitThumbnail(W, H, TX, TY);
  // A rendered thumbnail has three colour strips even for one channel; a reduced one-channel
  // thumbnail has one grey strip.
  const int U = rendered || C > 1 ? 3 : 1;

  CChannelLookupTables* palette = nullptr;
  store.GetPaletteTables(&palette);
  // The palette is needed until the colour map is filled, with many returns on the way, so its use
  // is dropped by scope. A null palette is fine, as the deleter is then not called.
  const std::unique_ptr<CChannelLookupTables, void (*)(CChannelLookupTables*)> paletteUse(
      palette, [](CChannelLookupTables* p) { p->DropUse(); });
  const bool writeColorMap = palette && !IsIdentityPalette(*palette);
  const int A = writeColorMap ? 2 : 1;
  // Directory entries of a stored plane, and A the extra ones of the first. Both must equal the
  // number of WriteTiffTag calls in the loop below, since all positions that follow are computed
  // from them before anything is written.
  const int E = compress ? 11 : 10;
  if (compress && !m_tables.Prepare()) return Report(kLowOnMemory, name);

  // Fixed area.
  const size_t imageIfd0 = 2 + 12 * static_cast<size_t>(E + A) + 4;
  const size_t imageIfd = 2 + 12 * static_cast<size_t>(E) + 4;
  const size_t thumbIfd = 126;
  const size_t infoOffset = 8 + imageIfd0 + (N - 1) * imageIfd + N * thumbIfd;
  size_t end = infoOffset + ImageInfoBlock::kSize;
  const size_t colorMapOffset = end;
  if (writeColorMap) end += 1536;
  size_t bpsArray = 0, countArray = 0, offsetArrays = 0;
  if (C > 1) {
    // S is at least 3 here, so even the 16-bit list exceeds the 4-byte value field and has to lie
    // outside the entry. The bit and byte counts are shared by all planes, the offsets are not:
    // three channels and three planes take 6 + 12 + 36 bytes.
    bpsArray = end, countArray = bpsArray + 2 * S, offsetArrays = countArray + 4 * S;
    end = offsetArrays + 4 * S * N;
  }
  size_t thumbBps = 0, thumbCounts = 0, thumbOffsets = 0;
  if (U == 3) {
    // Three 16-bit depths (6 bytes) and three byte counts (12 bytes) serve all thumbnails; each
    // plane adds three offsets.
    thumbBps = end, thumbCounts = end + 6, thumbOffsets = end + 18;
    end = thumbOffsets + 12 * static_cast<size_t>(N);
  }
  ByteBlock header;
  try {
    header.assign(end, 0);
  } catch (const std::bad_alloc&) {
    return Report(kLowOnMemory, name);
  }

  // Information block and attribute blocks, placed at the running end.
  ImageInfoBlock info;
  info.dimensionX = X, info.dimensionY = Y, info.dimensionZ = Z, info.channelCount = C, info.dimensionTime = T;
  // A type of 0 stands for mixed channel types; the list of types per channel is then placed as a
  // block of its own.
  info.dataType = sameType ? types[0] : 0;
  info.thumbnailX = TX, info.thumbnailY = TY;
  store.GetVoxelSize(info.voxelSize[0], info.voxelSize[1], info.voxelSize[2]);
  info.scanType = ScanTypeOfKind(kind) | (store.IsSpectral() ? 0x10000u : 0u);
  info.recordingDataType = static_cast<uint32_t>(store.GetDataKind());
  info.timeInterval = store.GetTimeInterval();
  store.GetAspectFactors(info.aspectFactors[0], info.aspectFactors[1], info.aspectFactors[2], info.aspectFactors[3]);
  // Set bits mean disabled, the inverse of the store's getters; ReadAttributes turns them back.
  info.flags = (store.GetCropEnabled() ? 0u : 1u) | (store.GetReuseEnabled() ? 0u : 2u);
  info.objectiveSphere = store.GetObjectiveSphere();

  // Pairs each block with the header field that will receive its offset, because the offsets are
  // known only after sorting. The pointers refer to the local info, which must therefore stay in
  // place until the offsets are assigned.
  std::vector<std::pair<uint32_t*, ByteBlock>> blocks;
  auto place = [&](uint32_t* field, ByteBlock block) {
    // An empty block is dropped here, so its field receives no offset.
    if (!block.empty()) blocks.emplace_back(field, std::move(block));
  };
  try {
    if (!sameType) {
      ByteBlock t(4 * static_cast<size_t>(C));
      for (int c = 0; c < C; ++c) PutLe(t.data() + 4 * c, static_cast<int32_t>(types[c]));
      place(&info.offsetChannelDataTypes, std::move(t));
    }
    // Overlays in the order 1, 4, 3, 2, 5.
    for (int n : {1, 4, 3, 2, 5}) {
      CVectorOverlay* overlay = nullptr;
      if (store.GetOverlay(n, &overlay) && overlay) {
        place(&info.offsetOverlay[n - 1], SaveOverlay(*overlay));
        overlay->DropUse();
      }
    }
    CChannelLookupTables* lookup = nullptr;
    if (store.GetLookupTables(&lookup) && lookup) {
      place(&info.offsetChannelLookupTables, SaveLookupTables(*lookup));
      lookup->DropUse();
    }
    if (palette) place(&info.offsetPaletteLookupTables, SaveLookupTables(*palette));
    CChannelColorTable* colours = nullptr;
    if (store.GetChannelColorTable(&colours) && colours) {
      place(&info.offsetChannelColors, SaveColorTable(*colours));
      colours->DropUse();
    }
    // The recording (its parameters and regions) belongs to the main image only.
    if (m_recording && m_start == 0) {
      place(&info.offsetScanInformation, WriteScanInformation(ScanInfoOfRecording(*m_recording)));
      place(&info.offsetRoiOverlay, SaveRecordingRegions(*m_recording, false));
      place(&info.offsetBleachRoiOverlay, SaveRecordingRegions(*m_recording, true));
    }
    if (CRecordingTimeLine* line = store.GetTimeLine()) {
      place(&info.offsetTimeStamps, SaveTimeStamps(*line));
      place(&info.offsetEventList, SaveEvents(*line));
    }
    if (store.IsSpectral()) {
      // A count followed by a pair of doubles per channel, the layout ReadAttributes expects with
      // its unit of 16.
      ByteBlock w(4 + 16 * static_cast<size_t>(C));
      PutLe(w.data(), static_cast<uint32_t>(C));
      for (int c = 0; c < C; ++c) {
        double from = 0, to = 0;
        store.GetDetectionRange(c, from, to);
        PutLe(w.data() + 4 + 16 * c, from);
        PutLe(w.data() + 12 + 16 * c, to);
      }
      place(&info.offsetWavelengthRanges, std::move(w));
    }
    ByteBlock f(4 + 32 * static_cast<size_t>(C), 0);
    // This word is a length in bytes, not a count: 96 for three channels. Each 32-byte entry uses
    // 20 bytes, and the other 12 stay zero from the fill above.
    PutLe(f.data(), static_cast<uint32_t>(32 * C));
    for (int c = 0; c < C; ++c) {
      PutLe(f.data() + 4 + 32 * c, store.GetIntensityFactor(c));
      PutLe(f.data() + 12 + 32 * c, store.GetChannelDouble(c));
      PutLe(f.data() + 20 + 32 * c, static_cast<int32_t>(store.GetChannelLong(c)));
    }
    place(&info.offsetChannelFactors, std::move(f));
    CDynArray<BYTE> extra;
    if (store.CopyByteArray(extra) && extra.GetSize() > 0) {
      ByteBlock x(4 + static_cast<size_t>(extra.GetSize()));
      PutLe(x.data(), static_cast<uint32_t>(extra.GetSize()));
      for (int i = 0; i < extra.GetSize(); ++i) x[4 + i] = extra.GetAt(i);
      place(&info.offsetExtraBytes, std::move(x));
    }
  } catch (const std::bad_alloc&) {
    return Report(kLowOnMemory, name);
  }
  // Block order of the format: types, overlays 1 4 3 2 5, tables, palette, colours, ...
  auto rank = [&](const uint32_t* field) {
    // The position in this list is the sort key, so the order of the place calls above has no
    // effect on the file. A field missing here would rank behind all others, so a new block needs
    // an entry in this list too.
    const uint32_t* order[] = {&info.offsetChannelDataTypes, &info.offsetOverlay[0], &info.offsetOverlay[3],
                               &info.offsetOverlay[2], &info.offsetOverlay[1], &info.offsetOverlay[4],
                               &info.offsetChannelLookupTables, &info.offsetPaletteLookupTables,
                               &info.offsetChannelColors, &info.offsetScanInformation, &info.offsetRoiOverlay,
                               &info.offsetBleachRoiOverlay, &info.offsetTimeStamps, &info.offsetEventList,
                               &info.offsetWavelengthRanges, &info.offsetChannelFactors, &info.offsetExtraBytes};
    return std::find(std::begin(order), std::end(order), field) - std::begin(order);
  };
  std::stable_sort(blocks.begin(), blocks.end(), [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  uint64_t running = end;
  // Offsets count from the start of this image: with end at 1400, blocks of 100 and 60 bytes get
  // 1400 and 1500, and the planes start at 1560.
  for (auto& [field, block] : blocks) {
    *field = static_cast<uint32_t>(running);
    running += block.size();
  }
  // Tested before a byte of this image is written; the later checks add the planes and the
  // padding.
  if (m_start + running > m_sizeLimit) return Report(kSizeLimit, nullptr);

  // Header and IFDs.
  uint8_t* h = header.data();
  // The TIFF signature: "II" for little-endian, 42, and the first directory at byte 8. A companion
  // image gets such a header at its own start as well.
  PutLe<uint16_t>(h, 0x4949);
  PutLe<uint16_t>(h + 2, 42);
  PutLe<uint32_t>(h + 4, 8);
  const uint32_t planeBytes0 = static_cast<uint32_t>(bps[0] * pixels);
  std::vector<PlaneSlots> slots(static_cast<size_t>(N));
  size_t cursor = 8;
  // Each plane gets its own directory followed directly by that of its thumbnail. TIFF wants the
  // entries in ascending tag order, so a new one has to go in at its place and be counted in E or
  // A.
  for (int n = 0; n < N; ++n) {
    const int entries = E + (n == 0 ? A : 0);
    PutLe<uint16_t>(h + cursor, static_cast<uint16_t>(entries));
    cursor += 2;
    WriteTiffTag(header, cursor, kLong, 254, 1, 0);
    WriteTiffTag(header, cursor, kLong, 256, 1, static_cast<uint32_t>(W));
    WriteTiffTag(header, cursor, kLong, 257, 1, static_cast<uint32_t>(H));
    // One value sits in the entry itself; several are replaced by the offset of their list.
    WriteTiffTag(header, cursor, kShort, 258, C == 1 ? 1 : static_cast<uint32_t>(S),
                 C == 1 ? static_cast<uint32_t>(8 * bps[0]) : static_cast<uint32_t>(bpsArray));
    // Starts as 1, uncompressed, and is patched only for planes whose packing succeeds, so one
    // file can mix both kinds.
    slots[n].compression = WriteTiffTag(header, cursor, kShort, 259, 1, 1);
    // The photometric value is 2 (RGB) for several channels, 3 (palette) for one channel with a
    // colour map, and 1 (black is zero) otherwise.
    WriteTiffTag(header, cursor, kShort, 262, 1, C > 1 ? 2 : (writeColorMap ? 3 : 1));
    const size_t offsets = WriteTiffTag(header, cursor, kLong, 273, C == 1 ? 1 : static_cast<uint32_t>(S),
                                        C == 1 ? 0 : static_cast<uint32_t>(offsetArrays + 4 * S * n));
    slots[n].stripOffsets = C == 1 ? offsets : offsetArrays + 4 * S * n;
    WriteTiffTag(header, cursor, kShort, 277, 1, static_cast<uint32_t>(C));
    WriteTiffTag(header, cursor, kLong, 279, C == 1 ? 1 : static_cast<uint32_t>(S),
                 C == 1 ? planeBytes0 : static_cast<uint32_t>(countArray));
    WriteTiffTag(header, cursor, kShort, 284, 1, 2);
    if (compress) WriteTiffTag(header, cursor, kShort, 317, 1, 2);
    if (n == 0 && writeColorMap) WriteTiffTag(header, cursor, kShort, 320, 768, static_cast<uint32_t>(colorMapOffset));
    if (n == 0) WriteTiffTag(header, cursor, kByte, ImageInfoBlock::kTag, 512, static_cast<uint32_t>(infoOffset));
    // The link field occupies the 4 bytes at the cursor, so the thumbnail directory begins right
    // behind it.
    PutLe<uint32_t>(h + cursor, static_cast<uint32_t>(cursor + 4));
    cursor += 4;
    // Thumbnail IFD.
    PutLe<uint16_t>(h + cursor, 10);
    cursor += 2;
    const uint32_t thumbBytes = static_cast<uint32_t>(TX) * static_cast<uint32_t>(TY);
    WriteTiffTag(header, cursor, kLong, 254, 1, 1);
    WriteTiffTag(header, cursor, kLong, 256, 1, static_cast<uint32_t>(TX));
    WriteTiffTag(header, cursor, kLong, 257, 1, static_cast<uint32_t>(TY));
    WriteTiffTag(header, cursor, kShort, 258, U == 1 ? 1 : 3, U == 1 ? 8 : static_cast<uint32_t>(thumbBps));
    WriteTiffTag(header, cursor, kShort, 259, 1, 1);
    WriteTiffTag(header, cursor, kShort, 262, 1, U == 1 ? 1 : 2);
    const size_t tOffsets = WriteTiffTag(header, cursor, kLong, 273, U == 1 ? 1 : 3,
                                         U == 1 ? 0 : static_cast<uint32_t>(thumbOffsets + 12 * n));
    slots[n].thumbOffsets = U == 1 ? tOffsets : thumbOffsets + 12 * n;
    WriteTiffTag(header, cursor, kShort, 277, 1, static_cast<uint32_t>(U));
    WriteTiffTag(header, cursor, kLong, 279, U == 1 ? 1 : 3, U == 1 ? thumbBytes : static_cast<uint32_t>(thumbCounts));
    WriteTiffTag(header, cursor, kShort, 284, 1, 2);
    // The thumbnail of the last plane ends the TIFF chain with 0. Companion images are not part of
    // that chain but are linked through the information block.
    PutLe<uint32_t>(h + cursor, n + 1 < N ? static_cast<uint32_t>(cursor + 4) : 0u);
    cursor += 4;
  }
  if (writeColorMap) {
    BYTE rgb[3][256];
    palette->GetRgbPalette(rgb[0], rgb[1], rgb[2]);
    for (int k = 0; k < 3; ++k)
      for (int v = 0; v < 256; ++v) PutLe<uint16_t>(h + colorMapOffset + 512 * k + 2 * v, rgb[k][v] * 257);
  }
  if (C > 1) {
    for (size_t j = 0; j < S; ++j) {
      const bool real = j < static_cast<size_t>(C);
      PutLe<uint16_t>(h + bpsArray + 2 * j, real ? static_cast<uint16_t>(8 * bps[j]) : 0);
      PutLe<uint32_t>(h + countArray + 4 * j, real ? static_cast<uint32_t>(bps[j] * pixels) : 0);
    }
  }
  if (U == 3) {
    for (int j = 0; j < 3; ++j) {
      PutLe<uint16_t>(h + thumbBps + 2 * j, 8);
      PutLe<uint32_t>(h + thumbCounts + 4 * j, static_cast<uint32_t>(TX) * static_cast<uint32_t>(TY));
    }
  }

  // Attribute blocks.
  const uint64_t base = m_start;
  auto fail = [&]() { return Report(file.VolumeFull() ? kOutOfDiskSpace : kCannotWrite, name); };
  for (auto& [field, block] : blocks)
    if (!file.WriteAt(base + *field, block.data(), block.size())) return fail();

  // Planes.
  size_t planeTotal = 0;
  for (int c = 0; c < C; ++c) planeTotal += static_cast<size_t>(bps[c]) * pixels;
  const size_t thumbPixels = static_cast<size_t>(TX) * TY;
  std::vector<ByteBlock> raw(static_cast<size_t>(C));
  ByteBlock scratch, packed, thumb;
  ByteBlock colour[3];
  try {
    for (int c = 0; c < C; ++c) raw[c].resize(static_cast<size_t>(bps[c]) * pixels);
    // The packed channels of a plane share a buffer of just the uncompressed size, so a plane that
    // is stored packed never takes more room than a raw one.
    if (compress) packed.resize(planeTotal);
    thumb.resize(thumbPixels);
    if (rendered)
      for (ByteBlock& strip : colour) strip.resize(thumbPixels);
  } catch (const std::bad_alloc&) {
    return Report(kLowOnMemory, name);
  }
  std::vector<uint8_t> line8(static_cast<size_t>(W));
  CImageDataAccessor access(&store);
  // Byte counts give the uncompressed size also for packed strips, and
  // ordinary TIFF readers read that many bytes: the image is padded so
  // that every such range lies inside the file.
  uint64_t claimedEnd = 0;
  // The uncompressed reading of a channel plane asks for a stop and counts
  // each line; the compressed attempt counts each channel it encodes.
  auto countLines = [&]() {
    for (int row = 0; row < H; ++row) {
      if (Cancelled()) return false;
      Advance(static_cast<double>(W));
    }
    return true;
  };
  for (int n = 0; n < N; ++n) {
    // Read the channel planes of this stored plane.
    for (int c = 0; c < C; ++c) {
      // Frames are copied from the store's lines, holding its lock per plane.
      if (!layout.MeanOfRegions() && Y >= 2) {
        int t = 0, z = 0, y = 0;
        // Row 0 is enough to find the time point and Z plane, since all rows of a frame belong to
        // the same image. If the store gives no lines, the loop below reads the plane line by
        // line.
        layout.StoreLine(n, 0, t, z, y);
        if (void** lines = access.GetPlaneLines(c, t, z, FALSE)) {
          const size_t rowBytes = static_cast<size_t>(W) * bps[c];
          for (int row = 0; row < H; ++row) std::memcpy(raw[c].data() + row * rowBytes, lines[row], rowBytes);
          access.Release();
          if (!compress && !countLines()) return -1;
          continue;
        }
      }
      for (int row = 0; row < H; ++row) {
        int t = 0, z = 0, y = 0;
        layout.StoreLine(n, row, t, z, y);
        uint8_t* dst = raw[c].data() + static_cast<size_t>(row) * W * bps[c];
        if (W > X) std::memset(dst, 0, static_cast<size_t>(W) * bps[c]);  // regions beyond the line
        if (!store.ReadLine(c, t, z, y, W, types[c], dst)) return Report(kCannotWrite, name);
        if (!compress) {
          if (Cancelled()) return -1;
          Advance(static_cast<double>(W));
        }
      }
    }
    bool packedPlane = false;
    size_t used = 0;
    std::vector<uint32_t> stripAt(static_cast<size_t>(C));
    if (compress) {
      packedPlane = true;
      int counted = 0;
      for (int c = 0; c < C && packedPlane; ++c) {
        // Differencing changes the samples in place, so it works on a copy. The raw ones are still
        // needed if packing is given up, and for thumbnails taken from high bytes.
        scratch.assign(raw[c].begin(), raw[c].end());
        ApplyHorizontalDifferencing(scratch.data(), static_cast<size_t>(W), static_cast<size_t>(H), bps[c]);
        // Each channel may use only what the ones before it left over. A result of 0 gives up
        // packing for the whole plane, which is then stored raw in all channels.
        const size_t got = LzwEncode(m_tables, scratch.data(), scratch.size(), packed.data() + used, planeTotal - used);
        stripAt[c] = static_cast<uint32_t>(used);
        used += got;
        packedPlane = got > 0;
        ++counted;
        if (Cancelled()) return -1;
        Advance(static_cast<double>(pixels));
      }
      // Channels the attempt did not reach are read as they are stored.
      for (int c = counted; c < C && !packedPlane; ++c)
        if (!countLines()) return -1;
    }
    // Covers the strips and thumbnails of this plane before any of it is written. The offsets are
    // 32-bit values, so a position beyond that range could not be stored.
    if (running + (packedPlane ? used : planeTotal) + U * thumbPixels + base > m_sizeLimit)
      return Report(kSizeLimit, nullptr);
    auto setOffset = [&](size_t slot, size_t j, uint64_t value) {
      PutLe<uint32_t>(h + slot + 4 * j, static_cast<uint32_t>(value));
    };
    if (packedPlane) {
      if (!file.WriteAt(base + running, packed.data(), used)) return fail();
      for (int c = 0; c < C; ++c) {
        setOffset(slots[n].stripOffsets, c, running + stripAt[c]);
        claimedEnd = std::max<uint64_t>(claimedEnd, running + stripAt[c] + static_cast<uint64_t>(bps[c]) * pixels);
      }
      // 5 is TIFF's code for LZW.
      PutLe<uint16_t>(h + slots[n].compression, 5);
      running += used;
    } else {
      for (int c = 0; c < C; ++c) {
        if (!file.WriteAt(base + running, raw[c].data(), raw[c].size())) return fail();
        setOffset(slots[n].stripOffsets, c, running);
        running += raw[c].size();
      }
    }
    // Has to follow both branches above, as either of them sets the second entry that is copied
    // here.
    if (C == 2) setOffset(slots[n].stripOffsets, 2, GetLe<uint32_t>(h + slots[n].stripOffsets + 4));
    // Thumbnail strips: the display's picture of the plane, or, when it
    // cannot render it, nearest neighbour from the 8-bit reading of each channel.
    uint8_t* const strips[3] = {colour[0].data(), colour[1].data(), colour[2].data()};
    // Rendering can fail for a single plane although SetUp succeeded. Such a plane falls through
    // to the reduction below, with the same box and number of strips.
    if (rendered && renderer.Render(n, strips)) {
      for (int k = 0; k < 3; ++k) {
        if (!file.WriteAt(base + running, strips[k], thumbPixels)) return fail();
        setOffset(slots[n].thumbOffsets, k, running);
        running += thumbPixels;
      }
      continue;
    }
    const int thumbChannels = std::min(C, 3);
    for (int k = 0; k < U; ++k) {
      // Strips without a channel of their own repeat the offset before them. One channel with
      // three strips thus points three times at the same grey picture, which is stored once.
      if (k >= thumbChannels) {
        setOffset(slots[n].thumbOffsets, k, GetLe<uint32_t>(h + slots[n].thumbOffsets + 4 * (k - 1)));
        continue;
      }
      const bool storeReads8 = types[k] == kImageType8Bit || types[k] == kImageType12Bit || types[k] == kImageTypeFloat;
      for (int i = 0; i < TY; ++i) {
        // Nearest neighbour: with 512 rows and 128 thumbnail rows, row 5 comes from 512 * 5 / 128
        // = 20. The product is formed in 64 bits so that large images do not overflow.
        const int row = std::min(H - 1, static_cast<int>(static_cast<long long>(H) * i / TY));
        int t = 0, z = 0, y = 0;
        layout.StoreLine(n, row, t, z, y);
        if (storeReads8) {
          if (!store.ReadLine(k, t, z, y, W, kImageType8Bit, line8.data())) return Report(kCannotWrite, name);
        } else {
          const uint8_t* src = raw[k].data() + static_cast<size_t>(row) * W * bps[k];
          for (int x = 0; x < W; ++x) line8[x] = HighByte(src + static_cast<size_t>(x) * bps[k], types[k]);
        }
        for (int j = 0; j < TX; ++j) {
          const int col = std::min(W - 1, static_cast<int>(static_cast<long long>(W) * j / TX));
          thumb[static_cast<size_t>(i) * TX + j] = line8[col];
        }
      }
      if (!file.WriteAt(base + running, thumb.data(), thumbPixels)) return fail();
      setOffset(slots[n].thumbOffsets, k, running);
      running += thumbPixels;
    }
  }
  // A strip at 10000 packed to 3000 bytes but listed with 8000 claims the range up to 18000. If
  // the image ends at 15000, 3000 zero bytes are added.
  if (claimedEnd > running) {
    if (base + claimedEnd > m_sizeLimit) return Report(kSizeLimit, nullptr);
    const ByteBlock zeros(static_cast<size_t>(claimedEnd - running), 0);
    if (!file.WriteAt(base + running, zeros.data(), zeros.size())) return fail();
    running = claimedEnd;
  }
  info.Encode(h + infoOffset);
  // Written after the planes because strip offsets, compression codes and thumbnail offsets
  // entered the buffer while they were being stored.
  if (!file.WriteAt(base, header.data(), header.size())) return fail();
  // Links the image before to this one now that it is complete. The value is a position in the
  // whole file, as Locate expects it.
  if (m_previousNext >= 0) {
    uint8_t at[4];
    PutLe<uint32_t>(at, static_cast<uint32_t>(base));
    if (!file.WriteAt(static_cast<uint64_t>(m_previousNext), at, 4)) return fail();
  }
  // Remembers where this image keeps its link to the next, again counted from the start of the
  // file, and lets the next image begin right behind the padding.
  m_previousNext = static_cast<int64_t>(base + infoOffset + ImageInfoBlock::kNextImageField);
  m_start = base + running;
  return 1;
}
