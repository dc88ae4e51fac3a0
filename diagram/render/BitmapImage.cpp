/*
 * Holds one picture in three vectors and turns it into and out of a compressed byte form.
 * LoadFromBytes decodes into a temporary image through ReadFromStream, and TakeOver then moves the
 * result in, so a failure on the way leaves the current picture alone. Encoding runs through
 * WriteToStream, which asks PaletteToWrite for a compact palette and strips the row padding. An
 * empty m_palette is what marks a picture as 32-bit. m_serialised acts as a cache: GetStreamBytes
 * encodes only when it is empty, so pixels changed through GetPixels after an encode show up only
 * once WriteToStream runs again.
 */
#include "diagram/render/BitmapImage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <queue>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/CompressedStreamReader.h"
#include "diagram/model/CompressedStreamWriter.h"
#include "platform/com/HResult.h"

namespace {

constexpr size_t kHeaderBytes = 12;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 01 02 00 00
// gives 0x0201, which is 513. The casts come before the shifts so that a top byte of 0x80 or more
// is not shifted into the sign bit of an int.
uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void WriteLe32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

int CBitmapImage::StrideOf(int width, int bytesPerPixel) {
  return bytesPerPixel == 1 ? (width + 3) & ~3 : 4 * width;
}

void CBitmapImage::Clear() {
  m_serialised.clear();
  m_palette.clear();
  m_pixels.clear();
  m_pixelPointer = nullptr;
  // m_rowOrder is not reset here; it changes only when TakeOver or CopyFrom brings in another
  // image's value.
  m_width = m_height = m_stride = 0;
}

HRESULT CBitmapImage::Create(int width, int height, int bytesPerPixel) {
  if (width < 0 || height < 0 || (bytesPerPixel != 1 && bytesPerPixel != 4)) return RecordError(E_INVALIDARG);
  // From here on the old picture is gone: a refused size leaves the image empty, while the
  // argument check above leaves it untouched.
  Clear();
  if (static_cast<int64_t>(width) * height == 0) return S_OK;
  // Widened before the arithmetic, so width + 3 cannot overflow an int. Adding 3 and dropping the
  // low two bits rounds up: width 5 gives 8, width 8 stays 8.
  int64_t stride = bytesPerPixel == 1 ? (int64_t{width} + 3) & ~int64_t{3} : 4 * int64_t{width};
  if (stride * height > kMaxPixelBytes) return RecordError(E_OUTOFMEMORY);
  try {
    m_pixels.assign(static_cast<size_t>(stride * height), 0);
    if (bytesPerPixel == 1) {
      m_palette.resize(256);
      // Repeats i in all three colour bytes, so entry 0x80 becomes 0x808080.
      for (uint32_t i = 0; i < 256; ++i) m_palette[i] = i * 0x010101u;
    }
  } catch (const std::bad_alloc&) {
    Clear();
    return RecordError(E_OUTOFMEMORY);
  }
  // The dimensions are set only after both allocations succeeded, so a nonzero width means that
  // the pixels exist.
  m_width = width;
  m_height = height;
  m_stride = static_cast<int>(stride);
  m_pixelPointer = m_pixels.data();
  return S_OK;
}

bool CBitmapImage::CopyFrom(const CBitmapImage* other) {
  if (!other) {
    Clear();
    return true;
  }
  if (other == this) return true;
  // Everything is gathered in a local image first; if memory runs out, this image still holds its
  // old picture.
  CBitmapImage copy;
  try {
    copy.m_serialised = other->m_serialised;
    copy.m_palette = other->m_palette;
    // Read through GetPixels rather than m_pixels, because the pointer may lead to bits outside
    // the list. The copy ends up with those pixels in a list of its own.
    const uint8_t* from = const_cast<CBitmapImage*>(other)->GetPixels();
    size_t bytes = static_cast<size_t>(other->m_stride) * static_cast<size_t>(other->m_height);
    copy.m_pixels.assign(from, from ? from + bytes : from);
  } catch (const std::bad_alloc&) {
    RecordError(E_OUTOFMEMORY);
    return false;
  }
  copy.m_pixelPointer = copy.m_pixels.empty() ? nullptr : copy.m_pixels.data();
  copy.m_width = other->m_width;
  copy.m_height = other->m_height;
  copy.m_stride = other->m_stride;
  copy.m_rowOrder = other->m_rowOrder;
  TakeOver(&copy);
  return true;
}

void CBitmapImage::TakeOver(CBitmapImage* other) {
  Clear();
  if (!other || other == this) return;
  m_serialised = std::move(other->m_serialised);
  m_palette = std::move(other->m_palette);
  m_pixels = std::move(other->m_pixels);
  // Moving a vector hands over its buffer, so a pointer into other's pixel list stays valid for
  // this image.
  m_pixelPointer = other->m_pixelPointer;
  m_width = other->m_width;
  m_height = other->m_height;
  m_stride = other->m_stride;
  m_rowOrder = other->m_rowOrder;
  // A moved-from vector has no promised content in general, so the lists are emptied explicitly to
  // match the zero dimensions set below.
  other->m_serialised.clear();
  other->m_palette.clear();
  other->m_pixels.clear();
  other->m_pixelPointer = nullptr;
  other->m_width = other->m_height = other->m_stride = 0;
}

HRESULT CBitmapImage::GetPaletteEntries(int first, int count, uint32_t* entries) const {
  if (!entries || first < 0 || first > 255 || count <= 0 || first + count > 256) return RecordError(E_INVALIDARG);
  // Only 8-bit images carry a palette; a 32-bit or empty image is refused here.
  if (m_palette.size() != 256) return RecordError(E_ACCESSDENIED);
  std::copy_n(m_palette.begin() + first, count, entries);
  return S_OK;
}

HRESULT CBitmapImage::SetPaletteEntries(int first, int count, const uint32_t* entries) {
  if (!entries || first < 0 || first > 255 || count <= 0 || first + count > 256) return RecordError(E_INVALIDARG);
  if (m_palette.size() != 256) return RecordError(E_ACCESSDENIED);
  std::copy_n(entries, count, m_palette.begin() + first);
  m_serialised.clear();  // the stored form no longer shows this picture
  return S_OK;
}

HRESULT CBitmapImage::LoadFromBytes(const void* bytes, size_t length) {
  if (length > 0 && !bytes) return RecordError(E_INVALIDARG);
  std::vector<uint8_t> kept;
  try {
    kept.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  if (kept.empty()) {
    Clear();
    return S_OK;
  }
  // Decode into a new image so that a failure leaves this one as it was.
  CBitmapImage decoded;
  decoded.m_serialised = std::move(kept);
  HRESULT hr = decoded.ReadFromStream();
  if (FAILED(hr)) return hr;
  TakeOver(&decoded);
  return S_OK;
}

HRESULT CBitmapImage::ReadFromStream() {
  if (m_serialised.empty()) {
    Clear();
    return S_OK;
  }
  std::vector<uint8_t> data;
  {
    CCompressedStreamReader reader;
    HRESULT hr = reader.AppendInput(m_serialised.data(), m_serialised.size());
    if (SUCCEEDED(hr)) hr = reader.FinishInput();
    if (SUCCEEDED(hr)) hr = reader.Decode();
    if (FAILED(hr)) return hr;
    // Input that runs out before the compressed stream ends is not accepted as a shorter picture.
    if (!reader.IsDone()) return RecordError(E_UNEXPECTED);
    try {
      data.resize(reader.GetAvailable());
    } catch (const std::bad_alloc&) {
      return RecordError(E_OUTOFMEMORY);
    }
    reader.Read(data.data(), data.size());
  }
  if (data.size() < kHeaderBytes) return RecordError(E_UNEXPECTED);
  uint32_t count = ReadLe32(&data[0]);
  int32_t width = static_cast<int32_t>(ReadLe32(&data[4]));
  int32_t height = static_cast<int32_t>(ReadLe32(&data[8]));
  // Checked before any of these fields is used as a size. A count of 0 is valid and means 32-bit
  // pixels without a palette.
  if ((count & 0x80000000u) || count > 256 || width <= 0 || height <= 0) return RecordError(E_UNEXPECTED);
  int bytesPerPixel = count > 0 ? 1 : 4;
  int64_t rowBytes = int64_t{bytesPerPixel} * width;
  int64_t needed = rowBytes * height + 4 * int64_t{count};
  if (rowBytes * height > kMaxPixelBytes) return RecordError(E_UNEXPECTED);
  // Only too little data is refused; bytes after the last row are ignored.
  if (static_cast<int64_t>(data.size() - kHeaderBytes) < needed)
    return RecordError(count > 0 ? E_INVALIDARG : E_UNEXPECTED);

  CBitmapImage image;
  if (HRESULT hr = image.Create(width, height, bytesPerPixel); FAILED(hr)) return hr;
  const uint8_t* p = data.data() + kHeaderBytes;
  if (count > 0) {
    for (uint32_t i = 0; i < count; ++i) image.m_palette[i] = ReadLe32(p + 4 * i) & 0x00FFFFFFu;
    // The writer may drop a tail that merely repeats the first colour and leave pixels indexing
    // into it, so this padding must use entry 0 to restore their colour.
    for (uint32_t i = count; i < 256; ++i) image.m_palette[i] = image.m_palette[0];
    p += 4 * count;
  }
  // Stored rows have no padding. An 8-bit row of width 5 takes 5 bytes here but 8 in memory, so it
  // is copied row by row and the 3 spare bytes stay zero; 32-bit rows always match and go in one
  // block.
  if (rowBytes == image.m_stride) {
    std::memcpy(image.m_pixels.data(), p, static_cast<size_t>(rowBytes * height));
  } else {
    for (int row = 0; row < height; ++row)
      std::memcpy(image.m_pixels.data() + static_cast<size_t>(row) * image.m_stride, p + rowBytes * row,
                  static_cast<size_t>(rowBytes));
  }
  // The new image has no serialised form, so this also empties m_serialised, and the next
  // GetStreamBytes encodes afresh.
  TakeOver(&image);
  return S_OK;
}

// Leaves both lists empty for a 32-bit image. An empty pixels list tells WriteToStream to use the
// pixels as they are.
void CBitmapImage::PaletteToWrite(std::vector<uint32_t>& palette, std::vector<uint8_t>& pixels) const {
  if (m_palette.empty()) return;
  // Length of the strictly rising run at the start. A palette of 0, 0xFF, 0xFF00 followed by 253
  // zeros gives 3, and only those three entries are written; the full grey palette gives 256.
  size_t ascending = 1;
  while (ascending < m_palette.size() && m_palette[ascending] > m_palette[ascending - 1]) ++ascending;
  bool restRepeatsFirst = std::all_of(m_palette.begin() + static_cast<ptrdiff_t>(ascending), m_palette.end(),
                                      [&](uint32_t c) { return c == m_palette[0]; });
  if (restRepeatsFirst) {
    palette.assign(m_palette.begin(), m_palette.begin() + static_cast<ptrdiff_t>(ascending));
    return;
  }
  // Reduce: the used colours in ascending order, equal colours sharing one
  // index, and the pixels renumbered through the old-to-new map.
  bool used[256] = {};
  for (int row = 0; row < m_height; ++row)
    for (int x = 0; x < m_width; ++x) used[m_pixelPointer[static_cast<size_t>(row) * m_stride + x]] = true;
  struct Entry {
    uint32_t colour;
    int index;
  };
  // priority_queue puts the largest element on top, so comparing with > makes the smallest colour
  // come out first.
  auto larger = [](const Entry& a, const Entry& b) { return a.colour > b.colour; };
  std::priority_queue<Entry, std::vector<Entry>, decltype(larger)> heap(larger);
  for (int i = 0; i < 256; ++i)
    if (used[i]) heap.push(Entry{m_palette[static_cast<size_t>(i)], i});
  uint8_t map[256] = {};
  while (!heap.empty()) {
    Entry e = heap.top();
    heap.pop();
    // Equal colours leave the heap one after another, so comparing with the last one written finds
    // every duplicate. If used indices 5 and 9 are both 0x10 and 2 is 0x20, the palette becomes
    // 0x10, 0x20, with 5 and 9 mapped to 0 and 2 to 1.
    if (palette.empty() || palette.back() != e.colour) palette.push_back(e.colour);
    map[e.index] = static_cast<uint8_t>(palette.size() - 1);
  }
  pixels.assign(m_pixelPointer, m_pixelPointer + static_cast<size_t>(m_stride) * m_height);
  // This also renumbers the padding bytes, which may hold unused indices; those map to 0 and are
  // never written out.
  for (uint8_t& b : pixels) b = map[b];
}

HRESULT CBitmapImage::WriteToStream() {
  if (m_width == 0 || m_height == 0) {
    m_serialised.clear();
    return S_OK;
  }
  std::vector<uint8_t> out;
  try {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> renumbered;
    PaletteToWrite(palette, renumbered);
    const uint8_t* pixels = renumbered.empty() ? GetPixels() : renumbered.data();
    size_t rowBytes = static_cast<size_t>(GetBytesPerPixel()) * static_cast<size_t>(m_width);
    // Each row below is read rowBytes long from a start that advances by m_stride, so a longer row
    // would run into the next one and past the end of the last.
    if (rowBytes > static_cast<size_t>(m_stride)) return RecordError(E_UNEXPECTED);

    std::vector<uint8_t> raw;
    raw.reserve(kHeaderBytes + 4 * palette.size() + rowBytes * static_cast<size_t>(m_height));
    // The size is 0 for a 32-bit image, which is how ReadFromStream tells the two formats apart.
    WriteLe32(raw, static_cast<uint32_t>(palette.size()));
    WriteLe32(raw, static_cast<uint32_t>(m_width));
    WriteLe32(raw, static_cast<uint32_t>(m_height));
    for (uint32_t colour : palette) WriteLe32(raw, colour);
    for (int row = 0; row < m_height; ++row) {
      const uint8_t* from = pixels + static_cast<size_t>(row) * static_cast<size_t>(m_stride);
      raw.insert(raw.end(), from, from + rowBytes);
    }
    CCompressedStreamWriter writer;
    if (HRESULT hr = writer.AppendInput(raw.data(), raw.size()); FAILED(hr)) return hr;
    writer.FinishInput();
    if (HRESULT hr = writer.Encode(); FAILED(hr)) return hr;
    out.resize(writer.GetAvailable());
    writer.Read(out.data(), out.size());
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  // Replaced only once encoding has succeeded, so a failure keeps the earlier serialised form.
  m_serialised = std::move(out);
  return S_OK;
}

HRESULT CBitmapImage::GetStreamBytes(std::vector<uint8_t>* bytes) {
  if (!bytes) return RecordError(E_POINTER);
  // An image without pixels also gets here, and WriteToStream succeeds with nothing written, so
  // the caller receives an empty list and S_OK.
  if (m_serialised.empty())
    if (HRESULT hr = WriteToStream(); FAILED(hr)) return hr;
  try {
    *bytes = m_serialised;
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}
