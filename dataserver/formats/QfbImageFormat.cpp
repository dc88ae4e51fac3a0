#include "dataserver/formats/QfbImageFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dataserver/formats/QfbValueReader.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "platform/com/Storage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr int kMaxValuesBeforePixels = 100;
constexpr int kCoordinateValue = 11;
enum TagId { kTagPixelType = 518, kTagSignificantBits = 531, kTagWidth = 2830, kTagHeight = 2831, kTagPlanes = 2832,
             kTagChannels = 2833, kTagTimePoints = 2834 };

std::u16string Wide(const char* text) { return yrel::com::Utf8ToUtf16(text ? text : ""); }

// Counted interface pointers released on every path.
template <class T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
  T** out() { return &p; }
};

bool OpenRoot(const char* fileName, Held<IStorage>& root) {
  const std::u16string name = Wide(fileName);
  return SUCCEEDED(StgOpenStorage(reinterpret_cast<const OLECHAR*>(name.c_str()), nullptr,
                                  STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.out())) &&
         root.p;
}

bool OpenStorage(IStorage* parent, const char16_t* name, Held<IStorage>& out) {
  return SUCCEEDED(parent->OpenStorage(reinterpret_cast<const OLECHAR*>(name), nullptr, kRead, nullptr, 0, out.out())) &&
         out.p;
}

bool OpenStream(IStorage* parent, const char16_t* name, Held<IStream>& out) {
  return SUCCEEDED(parent->OpenStream(reinterpret_cast<const OLECHAR*>(name), nullptr, kRead, 0, out.out())) && out.p;
}

std::u16string ItemName(long n) {
  char text[32];
  std::snprintf(text, sizeof text, "Item(%ld)", n);
  return Wide(text);
}

bool ReadTagTable(IStorage* root, CTaggedValueArray& tags) {
  Held<IStream> stream;
  if (!OpenStream(root, u"Tags", stream)) return false;
  CQfbStreamReader r(stream.p);
  int32_t version = 0, count = 0;
  uint8_t count4[4];
  if (!r.Skip(16) || !r.Read(&version, 4) || !r.Read(count4, 4)) return false;
  count = static_cast<int32_t>(count4[0] | count4[1] << 8 | count4[2] << 16 | uint32_t(count4[3]) << 24);
  // Each entry takes at least ten bytes: no count claims more than the stream holds.
  if (count < 1 || static_cast<uint64_t>(count) * 10 > r.Remaining() || !tags.Allocate(count)) return false;
  for (int i = 0; i < count; ++i) {
    CTaggedValueArray::Entry& e = tags.GetAt(i);
    uint8_t id[4], attribute[4];
    if (!r.ReadValue(e.value) || !r.Read(id, 4) || !r.Read(attribute, 4)) return false;
    e.id = static_cast<int32_t>(id[0] | id[1] << 8 | id[2] << 16 | uint32_t(id[3]) << 24);
    e.attribute = static_cast<int32_t>(attribute[0] | attribute[1] << 8 | attribute[2] << 16 | uint32_t(attribute[3]) << 24);
  }
  return true;
}

bool AxisSize(double& size, int32_t unit, int axis) {
  switch (unit) {
    case 0: size = axis == 2 ? 4e-7 : 1e-7; return true;
    case 72: return true;
    case 73: size *= 0.1; return true;
    case 74: size *= 0.1, size *= 0.1; return true;
    case 75: size *= 0.1, size *= 0.1, size *= 0.1; return true;
    case 76: size *= 0.001, size *= 0.1, size *= 0.1, size *= 0.1; return true;
    case 77: size *= 0.001, size *= 0.001, size *= 0.1, size *= 0.1, size *= 0.1; return true;
    case 81: size *= 0.0254; return true;
    case 136: case 139: case 140: case 145: case 146:
      if (axis != 2) return false;
      size = 1e-6;  // a time axis
      return true;
    default: return false;
  }
}

bool ReadScaling(IStorage* image, QfbImageInfo& info) {
  Held<IStorage> scaling;
  Held<IStream> stream;
  if (!OpenStorage(image, u"Scaling", scaling) || !OpenStream(scaling.p, u"Contents", stream)) return false;
  CQfbStreamReader r(stream.p);
  int32_t version = 0, skipped = 0;
  std::string text;
  if (!r.ReadInt32(version) || static_cast<uint32_t>(version) > 0x20001002u || !r.ReadText(text) || !r.ReadInt32(skipped))
    return false;
  for (int axis = 0; axis < 3; ++axis) {
    double size = 0, a = 0, b = 0;
    int32_t unit = 0;
    if (!r.ReadDouble(size) || !r.ReadInt32(unit) || !r.ReadText(text) || !r.ReadDouble(a) || !r.ReadDouble(b)) return false;
    if (!AxisSize(size, unit, axis)) return false;
    info.voxel[axis] = size;
  }
  return true;
}

// Bytes per pixel of a readable pixel type; 0 for none.
int PixelBytes(int32_t pixelType) {
  switch (pixelType) {
    case 1: return 3;
    case 3: return 1;
    case 4: return 2;
    case 8: return 6;
    default: return 0;
  }
}

// The sample shifted right (left for a negative shift); a shift the width of
// the sample or more, which a damaged file can ask for, leaves no bit of it.
uint32_t ShiftSample(uint32_t sample, int shift) {
  if (shift >= 32 || shift <= -32) return 0;
  return shift >= 0 ? sample >> shift : sample << -shift;
}

uint16_t Shift12(uint32_t sample, int shift) { return static_cast<uint16_t>(ShiftSample(sample, shift) & 0xFFF); }

}  // namespace

bool CQfbImageFormat::AppendFilter(CSafeString& filter, bool forExport) const {
  return forExport || AppendEntry(filter, "*.qfb");
}

bool CQfbImageFormat::FindPixelBlock(CQfbStreamReader& r, QfbBlockHeader* header, int* channel, int* plane, int* time) {
  for (int position = 0; position < kMaxValuesBeforePixels; ++position) {
    const uint64_t at = r.Position();
    uint8_t marker[4];
    if (r.Read(marker, 4) &&
        (marker[0] | marker[1] << 8 | marker[2] << 16 | uint32_t(marker[3]) << 24) == kPixelMarker) {
      int32_t fields[6];
      if (!r.Read(fields, sizeof fields)) return false;
      if (header) *header = {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
      return true;
    }
    if (!r.SeekTo(at)) return false;
    QfbValue value;
    if (!r.ReadValue(value)) return false;
    if (position == kCoordinateValue && (channel || plane || time) && value.type == 65) {
      if (value.blob.empty()) return false;
      if (value.blob.size() >= 20) {
        auto word = [&](size_t i) {
          return static_cast<int>(value.blob[i] | value.blob[i + 1] << 8 | value.blob[i + 2] << 16 |
                                  uint32_t(value.blob[i + 3]) << 24);
        };
        if (plane) *plane = word(8);
        if (channel) *channel = word(12);
        if (time) *time = word(16);
      }
    }
  }
  return false;
}

bool CQfbImageFormat::ReadHeader(const char* fileName, QfbImageInfo& info, bool* notRecognised) {
  if (notRecognised) *notRecognised = true;
  Held<IStorage> root, image;
  Held<IStream> header;
  if (!fileName || !OpenRoot(fileName, root) || !OpenStorage(root.p, u"Image", image) ||
      !OpenStream(image.p, u"Contents", header))
    return false;
  CQfbStreamReader r(header.p);
  int32_t version = 0;
  if (!r.ReadInt32(version) || (static_cast<uint32_t>(version) != 0x30001001u && static_cast<uint32_t>(version) != 0x30001003u))
    return false;
  if (notRecognised) *notRecognised = false;
  info = QfbImageInfo();
  int32_t type = 0, items = 0, bits = 0;
  std::string text;
  if (!r.ReadInt32(type) || !r.ReadText(text) || !r.ReadText(text) || !r.ReadInt32(info.width) ||
      !r.ReadInt32(info.height) || !r.ReadInt32(info.planes) || !r.ReadInt32(info.pixelType) || !r.ReadInt32(items) ||
      !r.ReadInt32(bits))
    return false;
  if (type != 1 && type != 82 && type != 83 && type != 84 && type != 95) return false;
  switch (type) {
    case 82: info.planes = 1, info.channels = items, info.channelsAsItems = true; break;
    case 83: info.planes = 1, info.timePoints = items; break;
    case 84: info.planes = items; break;
    case 95: {
      CTaggedValueArray tags;
      if (!ReadTagTable(root.p, tags)) return false;
      tags.FindTagValue(info.width, kTagWidth);
      tags.FindTagValue(info.height, kTagHeight);
      tags.FindTagValue(info.planes, kTagPlanes);
      tags.FindTagValue(info.timePoints, kTagTimePoints);
      tags.FindTagValue(info.channels, kTagChannels);
      tags.FindTagValue(info.significantBits, kTagSignificantBits);
      if (!tags.FindTagValue(info.pixelType, kTagPixelType)) return false;
      info.channelsAsItems = info.itemCoordinates = true;
      break;
    }
    default: {
      if (info.planes > 1) break;
      CTaggedValueArray tags;
      if (ReadTagTable(root.p, tags)) tags.FindTagValue(info.significantBits, kTagSignificantBits);
      long largest = -1;
      Held<IEnumSTATSTG> elements;
      if (SUCCEEDED(image.p->EnumElements(0, nullptr, 0, elements.out())) && elements.p) {
        STATSTG stat;
        ULONG fetched = 0;
        while (elements.p->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
          long n = -1;
          char tail = 0;
          const std::string name = yrel::com::Utf16ToUtf8(reinterpret_cast<const char16_t*>(stat.pwcsName));
          if (std::sscanf(name.c_str(), "Item(%ld%c", &n, &tail) == 2 && tail == ')' && n >= 0) largest = std::max(largest, n);
          CoTaskMemFree(stat.pwcsName);
        }
      }
      long remaining = largest + 1;
      int channels = 1, planes = 1, times = 1;
      bool complete = remaining > 0;
      while (remaining > 0) {
        Held<IStorage> item;
        Held<IStream> stream;
        if (!OpenStorage(image.p, ItemName(remaining - 1).c_str(), item) || !OpenStream(item.p, u"Contents", stream)) {
          complete = false;
          break;
        }
        CQfbStreamReader ir(stream.p);
        int c = 0, p = 0, t = 0;
        if (!FindPixelBlock(ir, nullptr, &c, &p, &t)) {
          complete = false;
          break;
        }
        channels = c + 1, planes = p + 1, times = t + 1;
        if (channels < 1 || planes < 1 || times < 1) {
          complete = false;
          break;
        }
        remaining -= static_cast<long>(channels) * planes * times;
      }
      if (complete && remaining == 0) {
        info.channels = channels, info.planes = planes, info.timePoints = times;
        info.channelsAsItems = info.itemCoordinates = true;
      } else {
        info.channels = info.planes = info.timePoints = 1;
      }
      break;
    }
  }
  switch (info.pixelType) {
    case 1:
      if (bits != 24) return false;
      info.bitsPerSample = 8, info.channels = 3, info.channelsAsItems = false, info.dataType = kImageType8Bit;
      break;
    case 2:
      if (bits != 32) return false;
      info.bitsPerSample = 8, info.channels = 4, info.dataType = kImageType8Bit;
      break;
    case 3:
      if (bits != 8) return false;
      info.bitsPerSample = 8, info.dataType = kImageType8Bit;
      break;
    case 4:
      if (bits > 16) return false;
      info.bitsPerSample = bits, info.dataType = kImageType12Bit;
      break;
    case 6: info.bitsPerSample = bits, info.dataType = kImageTypeFloat; break;
    case 7: info.bitsPerSample = bits, info.dataType = kImageType64Bit; break;
    case 8:
      if (bits > 64) return false;
      info.bitsPerSample = bits / 4, info.channels = 3, info.channelsAsItems = false, info.dataType = kImageType12Bit;
      break;
    default: return false;
  }
  if (info.width < 1 || info.height < 1 || info.planes < 1 || info.timePoints < 1 || info.channels < 1) return false;
  return ReadScaling(image.p, info);
}

int CQfbImageFormat::ItemCount(const QfbImageInfo& info) {
  long long count = static_cast<long long>(info.timePoints) * info.planes;
  if (info.channels > 1 && info.channelsAsItems) count *= info.channels;
  return static_cast<int>(std::min<long long>(count, 0x7FFFFFFF));
}

bool CQfbImageFormat::Recognize(const char* fileName, int* recognized) {
  if (!recognized) return false;
  QfbImageInfo info;
  bool notRecognised = true;
  if (ReadHeader(fileName, info, &notRecognised)) {
    *recognized = 1;
    return true;
  }
  *recognized = 0;
  return notRecognised;
}

int CQfbImageFormat::ReadGeometry(CImageGeometry& geometry, CImageDataStore*, int imageIndex, double voxelSizes[3],
                                  const char* fileName) {
  if (imageIndex > 0) return 0;
  QfbImageInfo info;
  if (!ReadHeader(fileName, info, nullptr)) return 0;
  geometry.m_nPlanes = static_cast<DWORD>(info.planes);
  geometry.m_nTimePoints = static_cast<DWORD>(info.timePoints);
  geometry.m_nLines = static_cast<DWORD>(info.height);
  geometry.m_nSamples = static_cast<DWORD>(info.width);
  geometry.SetChannelCount(info.channels);
  for (int c = 0; c < info.channels; ++c) geometry.SetChannelDataType(c, info.dataType);
  if (voxelSizes) std::copy(info.voxel, info.voxel + 3, voxelSizes);
  return 1;
}

namespace {

// Rows of one item into the store.
int ReadItem(CQfbStreamReader& r, CImageDataStore* store, const QfbImageInfo& info, int plane, int time, int channel,
             CProgressThread* progress) {
  QfbBlockHeader header;
  int c = channel, p = plane, t = time;
  if (!CQfbImageFormat::FindPixelBlock(r, &header, info.itemCoordinates ? &c : nullptr,
                                       info.itemCoordinates ? &p : nullptr, info.itemCoordinates ? &t : nullptr))
    return 0;
  const int bytes = PixelBytes(info.pixelType);
  if (!bytes || header.width != info.width || header.height < 1) return 0;
  if (progress) {
    progress->SetCurrentPlane(p);
    progress->SetCurrentChannel(c);
    progress->SetCurrentTimePoint(t);
  }
  const int width = info.width;
  // A row longer than the stream still holds cannot be read: no buffer for it.
  if (static_cast<uint64_t>(width) * bytes > r.Remaining()) return 0;
  std::vector<uint8_t> row(static_cast<size_t>(width) * bytes);
  std::vector<uint16_t> words(static_cast<size_t>(width));
  std::vector<uint8_t> plain(static_cast<size_t>(width));
  const int bits = info.significantBits > 0 ? info.significantBits : header.bits;
  // Every row of the block goes to the store; a row beyond the image's lines,
  // which the store would refuse, fails the item (silently, as every
  // structure failure).
  for (int y = 0; y < header.height; ++y) {
    if (y >= info.height || !r.Read(row.data(), row.size())) return 0;
    switch (info.pixelType) {
      case 3:
        if (!store->WriteLine(c, t, p, y, width, kImageType8Bit, row.data())) return 0;
        break;
      case 4:
        for (int x = 0; x < width; ++x) words[x] = Shift12(row[2 * x] | row[2 * x + 1] << 8, bits - 12);
        if (!store->WriteLine(c, t, p, y, width, kImageType12Bit, words.data())) return 0;
        break;
      case 1:
        for (int k = 0; k < 3; ++k) {
          for (int x = 0; x < width; ++x) plain[x] = row[3 * x + 2 - k];
          if (!store->WriteLine(k, t, p, y, width, kImageType8Bit, plain.data())) return 0;
        }
        break;
      case 8:
        for (int k = 0; k < 3; ++k) {
          for (int x = 0; x < width; ++x) {
            const size_t at = 6 * static_cast<size_t>(x) + 2 * (2 - k);
            words[x] = Shift12(row[at] | row[at + 1] << 8, bits / 3 - 12);
          }
          if (!store->WriteLine(k, t, p, y, width, kImageType12Bit, words.data())) return 0;
        }
        break;
      default: return 0;
    }
    if (progress) {
      if (progress->WaitForStopRequest(0)) return -1;
      progress->AddProgress(info.pixelType == 1 || info.pixelType == 8 ? 3.0 * width : width);
    }
  }
  return 1;
}

}  // namespace

int CQfbImageFormat::ImportImages(CImageDataStore* destination, int, int, const char* fileName, const CImportSettings*,
                                  CProgressThread* progress) {
  QfbImageInfo info;
  if (!destination || !ReadHeader(fileName, info, nullptr) || !PixelBytes(info.pixelType)) return 0;
  // The pixels must be in the file: no geometry asks for more memory than it holds.
  const uint64_t needed = static_cast<uint64_t>(info.width) * info.height * PixelBytes(info.pixelType) *
                          static_cast<uint64_t>(std::max(1, ItemCount(info)));
  if (needed > GetFileSizeLow(fileName)) return 0;
  std::vector<int> types(static_cast<size_t>(info.channels), info.dataType);
  if (!destination->Allocate(info.channels, info.timePoints, info.planes, info.height, info.width, types.data(), -1,
                             nullptr))
    return 0;
  destination->SetVoxelSize(info.voxel[0], info.voxel[1], info.voxel[2]);
  Held<IStorage> root, image;
  if (!OpenRoot(fileName, root) || !OpenStorage(root.p, u"Image", image)) return 0;
  const int count = ItemCount(info);
  auto readHeaderStream = [&](int plane, int time, int channel) {
    Held<IStream> stream;
    if (!OpenStream(image.p, u"Contents", stream)) return 0;
    CQfbStreamReader r(stream.p);
    return ReadItem(r, destination, info, plane, time, channel, progress);
  };
  if (count < 1) return readHeaderStream(0, 0, 0);
  for (int k = 0; k < count; ++k) {
    int channel = 0, plane = 0, time = 0;
    if (info.channelsAsItems && info.channels > 1) {
      channel = k % info.channels, plane = (k / info.channels) % info.planes, time = k / info.channels / info.planes;
    } else {
      plane = k % info.planes, time = k / info.planes;
    }
    Held<IStorage> item;
    int result;
    if (!OpenStorage(image.p, ItemName(k).c_str(), item)) {
      if (count > 1) return 0;
      result = readHeaderStream(plane, time, channel);
    } else {
      Held<IStream> stream;
      if (!OpenStream(item.p, u"Contents", stream)) return 0;
      CQfbStreamReader r(stream.p);
      result = ReadItem(r, destination, info, plane, time, channel, progress);
    }
    if (result != 1) return result;
  }
  return 1;
}

HBITMAP CQfbImageFormat::CreatePreview(const char* fileName, CWorkerThread* stopSource, int maxWidth, int maxHeight) {
  QfbImageInfo info;
  if (!fileName || !ReadHeader(fileName, info, nullptr) || !PixelBytes(info.pixelType)) return nullptr;
  int width = std::max(1, maxWidth), height = std::max(1, maxHeight);
  if (static_cast<long long>(info.height) * maxWidth > static_cast<long long>(info.width) * maxHeight)
    width = std::max(1, static_cast<int>(static_cast<long long>(info.width) * maxHeight / info.height));
  else
    height = std::max(1, static_cast<int>(static_cast<long long>(info.height) * maxWidth / info.width));
  const bool colour = info.pixelType == 1 || info.pixelType == 8 || info.channels > 1;
  BITMAPINFO* bmi = static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)));
  if (!bmi) return nullptr;
  bmi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(colour ? 24 : 8),
                                    BI_RGB, 0, 0, 0, 0, 0};
  for (int i = 0; i < 256; ++i) bmi->bmiColors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::free(bmi);
  if (!bitmap || !bits) return nullptr;
  const int stride = ((width * (colour ? 3 : 1)) + 3) & ~3;
  auto fail = [&] {
    DeleteObject(bitmap);
    return static_cast<HBITMAP>(nullptr);
  };
  Held<IStorage> root, image;
  if (!OpenRoot(fileName, root) || !OpenStorage(root.p, u"Image", image)) return fail();
  // The items shown: the middle one, or the first three channels.
  const bool perChannel = colour && (info.pixelType == 3 || info.pixelType == 4);
  const int count = ItemCount(info);
  std::vector<int> items = perChannel ? std::vector<int>{0, 1, 2} : std::vector<int>{count / 2};
  if (perChannel) items.resize(static_cast<size_t>(std::min(3, info.channels)));
  const int bytes = PixelBytes(info.pixelType);
  const int sigBits = info.significantBits > 0 ? info.significantBits : info.bitsPerSample;
  for (size_t plane = 0; plane < items.size(); ++plane) {
    Held<IStorage> item;
    Held<IStream> stream;
    if (!OpenStorage(image.p, ItemName(items[plane]).c_str(), item)) {
      if (!OpenStream(image.p, u"Contents", stream)) return fail();
    } else if (!OpenStream(item.p, u"Contents", stream)) {
      return fail();
    }
    CQfbStreamReader r(stream.p);
    QfbBlockHeader header;
    if (!FindPixelBlock(r, &header, nullptr, nullptr, nullptr)) return fail();
    const int blockBits = info.significantBits > 0 ? info.significantBits : header.bits;
    // A row longer than the stream still holds cannot be read: no buffer for it.
    if (bytes <= 0 || static_cast<uint64_t>(info.width) * bytes > r.Remaining()) return fail();
    std::vector<uint8_t> row(static_cast<size_t>(info.width) * bytes);
    int next = 0;  // the next image row in the stream
    for (int y = 0; y < height; ++y) {
      const int source = std::min(info.height - 1, static_cast<int>(static_cast<long long>(y) * info.height / height));
      while (next <= source) {
        if (!r.Read(row.data(), row.size())) return fail();
        ++next;
      }
      uint8_t* out = static_cast<uint8_t*>(bits) + static_cast<size_t>(height - 1 - y) * stride;
      for (int x = 0; x < width; ++x) {
        const int sx = std::min(info.width - 1, static_cast<int>(static_cast<long long>(x) * info.width / width));
        const uint8_t* px = row.data() + static_cast<size_t>(sx) * bytes;
        auto grey = [&]() -> uint8_t {
          if (info.pixelType == 3) return px[0];
          const int s = sigBits - 8;
          const uint32_t v = px[0] | px[1] << 8;
          return static_cast<uint8_t>(ShiftSample(v, s));
        };
        if (info.pixelType == 1) {
          std::memcpy(out + 3 * x, px, 3);
        } else if (info.pixelType == 8) {
          const int s = blockBits / 3 - 8;
          for (int k = 0; k < 3; ++k) {
            const uint32_t v = px[2 * k] | px[2 * k + 1] << 8;
            out[3 * x + k] = static_cast<uint8_t>(ShiftSample(v, s));
          }
        } else if (perChannel) {
          out[3 * x + 2 - plane] = grey();  // items 0, 1, 2 are red, green, blue
        } else {
          out[x] = grey();
        }
      }
      if (stopSource && stopSource->WaitForStopRequest(0)) return fail();
    }
  }
  return bitmap;
}

bool CQfbImageFormat::DescribeFile(CSafeString& out, const char* fileName) {
  QfbImageInfo info;
  if (!ReadHeader(fileName, info, nullptr)) return false;
  CSafeString size;
  if (!out.Format("%ld", static_cast<long>(info.width))) return false;
  for (int32_t v : {info.height, info.planes, info.timePoints})
    if (v > 1 && !out.AppendFormat(" x %ld", static_cast<long>(v))) return false;
  if (!out.AppendFormat("\n%ld bpp\n", static_cast<long>(info.bitsPerSample) * info.channels)) return false;
  if (GetFileSizeText(size, fileName) && !out.Append(size)) return false;
  return true;
}
