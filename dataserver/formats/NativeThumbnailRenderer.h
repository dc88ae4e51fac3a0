#pragma once
// The thumbnails of a native image file as the image is displayed: an image
// display set up for the store's scan kind renders each stored plane into a
// 24-bit picture, which is split into red, green and blue strips. Spectral
// images are colour-coded first. Owned by the writer for one image, on its
// thread; the store is only borrowed.
#include <cstdint>
#include <memory>

class CImageDataStore;
class CImageDisplay;

class CNativeThumbnailRenderer {
 public:
  CNativeThumbnailRenderer();
  ~CNativeThumbnailRenderer();
  CNativeThumbnailRenderer(const CNativeThumbnailRenderer&) = delete;
  CNativeThumbnailRenderer& operator=(const CNativeThumbnailRenderer&) = delete;

  // Sets the display up for the store and fits the box (tx x ty) to the
  // displayed aspect, one row high for stored planes of one line; false
  // when no display can render the store.
  bool SetUp(CImageDataStore& store, bool oneLine, int& tx, int& ty);
  // Stored plane n into three strips of tx x ty bytes (red, green, blue),
  // rows the picture does not have left zero; false when it cannot be rendered.
  bool Render(int plane, uint8_t* const strips[3]);

 private:
  CImageDataStore* m_store = nullptr;
  std::unique_ptr<CImageDisplay> m_display;
  int m_kind = 0, m_planes = 1, m_tx = 0, m_ty = 0;
};
