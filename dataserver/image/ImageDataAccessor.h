#pragma once
// A cursor over one store's lines and planes for direct access. From its
// first GetLine or GetPlaneLines until Release it holds the store's image lock
// (recursive, so one thread may hold several accessors); a swapped line or
// plane stays mapped until the next call or Release. Used by one thread at a
// time; the store must outlive it.
#include <vector>

#include "dataserver/image/ImageDataStore.h"

class CImageDataAccessor {
 public:
  CImageDataAccessor() = default;
  explicit CImageDataAccessor(CImageDataStore* store) : m_store(store) {}
  CImageDataAccessor(const CImageDataAccessor&) = delete;
  CImageDataAccessor& operator=(const CImageDataAccessor&) = delete;
  ~CImageDataAccessor() { Release(); }

  void SetStore(CImageDataStore* store);
  CImageDataStore* GetStore() const { return m_store; }
  // The first sample of a line; null when out of range or the store is empty.
  void* GetLine(int channel, int time, int plane, int line, BOOL bWrite);
  // A line a scan writes: as GetLine for writing; in a swapped plane the
  // swap file's write window is kept over this line and the bytes after it
  // (up to kScanWindowBytes), so that line after line is found mapped and
  // writable.
  void* GetScanLine(int channel, int time, int plane, int line);
  static constexpr size_t kScanWindowBytes = size_t{4} << 20;
  // The line-pointer table of a plane; null when out of range.
  void** GetPlaneLines(int channel, int time, int plane, BOOL bWrite);
  // Leaves the image lock if held and releases the mapped view.
  void Release();
  // Takes over one entry of the image lock the caller made by LockData (the
  // accessor holds none yet); Release leaves it.
  void Adopt(ImageWord* root, const CImageGeometry* geometry) {
    m_root = root;
    m_geometry = geometry;
  }
  int GetChannelDataType(int channel) const { return m_geometry ? m_geometry->GetChannelDataType(channel) : 0; }
  int GetChannelBytesPerSample(int channel) const { return CImageGeometry::BytesPerSample(GetChannelDataType(channel)); }
  bool HoldsLock() const { return m_root != nullptr; }

 private:
  ImageWord* Enter(int channel, int time, int plane);
  void* MapLine(int channel, int time, int plane, int line, BOOL bWrite, bool scan);
  void ReleaseView();

  CImageDataStore* m_store = nullptr;
  UINT m_view = 0;
  CMappedViewCache* m_viewFile = nullptr;
  const CImageGeometry* m_geometry = nullptr;
  ImageWord* m_root = nullptr;  // non-null exactly while the lock is held
  std::vector<void*> m_table;   // line addresses of a swapped plane
};
