#pragma once
// The bytes of one line (or of consecutive lines) of a line array, addressed
// directly or mapped from the swap file for as long as the object lives.
// Used under the store's image lock.
#include "dataserver/image/ImageMemoryManager.h"

class CMappedLine {
 public:
  CMappedLine() = default;
  // Lines first..first+count-1 of the line array, `bytes` per line.
  CMappedLine(ImageWord* lineArray, size_t first, size_t count, size_t bytes, bool write) {
    Map(lineArray, first, count, bytes, write);
  }
  CMappedLine(const CMappedLine&) = delete;
  CMappedLine& operator=(const CMappedLine&) = delete;
  ~CMappedLine() { Unmap(); }

  BYTE* Map(ImageWord* lineArray, size_t first, size_t count, size_t bytes, bool write) {
    Unmap();
    m_file = CImageMemoryManager::SwapFileOf(lineArray);
    if (!m_file) return m_data = reinterpret_cast<BYTE*>(lineArray[first]);
    void* data = nullptr;
    m_view = m_file->MapRange(lineArray[first], count * bytes, write ? TRUE : FALSE, &data, 0);
    m_data = m_view ? static_cast<BYTE*>(data) : nullptr;
    return m_data;
  }
  void Unmap() {
    if (m_view) m_file->ReleaseRange(m_view, FALSE);
    m_view = 0;
    m_file = nullptr;
    m_data = nullptr;
  }
  BYTE* Data() const { return m_data; }
  // The view number and swap file; the caller takes over the release.
  UINT Detach(CMappedViewCache** file) {
    *file = m_file;
    const UINT view = m_view;
    m_view = 0;
    m_file = nullptr;
    return view;
  }

 private:
  CMappedViewCache* m_file = nullptr;
  UINT m_view = 0;
  BYTE* m_data = nullptr;
};
