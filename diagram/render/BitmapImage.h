#pragma once
// CBitmapImage: an 8-bit palette image or a 32-bit image in memory, rows
// bottom first, with a compressed serialised form (the zlib codec around a
// header of palette count, width and height, the palette 0x00RRGGBB and the
// unpadded rows).
//
// An 8-bit image always has 256 palette entries; its stride is the width
// rounded up to 4 bytes, a 32-bit image's 4 x width. Decoding refuses
// headers whose pixel bytes pass kMaxPixelBytes (checked in 64 bits) and
// leaves the image as it was after any failure.
// Threads: one at a time.
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CBitmapImage {
 public:
  static constexpr int64_t kMaxPixelBytes = int64_t{1} << 28;

  CBitmapImage() = default;
  CBitmapImage(const CBitmapImage&) = delete;
  CBitmapImage& operator=(const CBitmapImage&) = delete;
  virtual ~CBitmapImage() = default;

  // Decodes the serialised form; none clears the image.
  virtual HRESULT ReadFromStream();
  // Encodes the picture into the serialised form (used palette entries only).
  virtual HRESULT WriteToStream();
  virtual void Clear();
  // A copy of other (null: cleared); false without memory.
  virtual bool CopyFrom(const CBitmapImage* other);
  // Moves other's lists here, leaving other empty (null: cleared).
  virtual void TakeOver(CBitmapImage* other);
  // bytesPerPixel 1 (grey palette) or 4; 0 pixels clear the image.
  virtual HRESULT Create(int width, int height, int bytesPerPixel);
  virtual HRESULT GetPaletteEntries(int first, int count, uint32_t* entries) const;
  virtual HRESULT SetPaletteEntries(int first, int count, const uint32_t* entries);
  virtual HRESULT LoadFromBytes(const void* bytes, size_t length);
  virtual HRESULT GetStreamBytes(std::vector<uint8_t>* bytes);
  virtual int GetWidth() const { return m_width; }
  virtual int GetHeight() const { return m_height; }
  virtual int GetStride() const { return m_stride; }
  virtual int GetBytesPerPixel() const { return m_palette.empty() ? 4 : 1; }
  virtual uint8_t* GetPixels() { return m_pixelPointer; }
  virtual int GetRowOrder() const { return m_rowOrder; }

  const std::vector<uint32_t>& Palette() const { return m_palette; }

 protected:
  // Where the pixels are now: the pixel list, or a DIB section's bits.
  void PointPixelsAt(uint8_t* bits) { m_pixelPointer = bits; }
  std::vector<uint8_t>& PixelList() { return m_pixels; }

 private:
  static int StrideOf(int width, int bytesPerPixel);
  // The palette to write and the pixels indexing it (reduced when needed).
  void PaletteToWrite(std::vector<uint32_t>& palette, std::vector<uint8_t>& pixels) const;

  std::vector<uint8_t> m_serialised;
  std::vector<uint32_t> m_palette;
  std::vector<uint8_t> m_pixels;
  uint8_t* m_pixelPointer = nullptr;
  int m_width = 0, m_height = 0;
  int m_stride = 0;
  int m_rowOrder = 0;
};
