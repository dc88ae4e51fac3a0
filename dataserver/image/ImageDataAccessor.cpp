/*
 * Turns channel, time, plane and line numbers into sample addresses. Enter drops the previous
 * view, takes the store's image lock on first use and finds the plane's line array; MapLine and
 * GetPlaneLines then return the pointers in that array or, for a plane in a swap file, map a view
 * and remember it for release.
 */
#include "dataserver/image/ImageDataAccessor.h"

#include "dataserver/image/MappedLine.h"

void CImageDataAccessor::SetStore(CImageDataStore* store) {
  if (store == m_store) return;
  // Has to come before m_store changes, because the lock is left through the store that granted
  // it.
  Release();
  m_table.clear();
  m_table.shrink_to_fit();
  m_store = store;
}

void CImageDataAccessor::ReleaseView() {
  if (!m_view) return;
  m_viewFile->ReleaseRange(m_view, FALSE);
  m_view = 0;
  m_viewFile = nullptr;
}

void CImageDataAccessor::Release() {
  // The view goes first, while the image lock still protects the store.
  ReleaseView();
  if (m_root) {
    m_root = nullptr;
    m_geometry = nullptr;
    m_store->UnlockData();
  }
}

ImageWord* CImageDataAccessor::Enter(int channel, int time, int plane) {
  if (m_view) ReleaseView();
  if (!m_store) return nullptr;
  if (!m_root) {
    m_root = m_store->LockData(&m_geometry);
    if (!m_root) return nullptr;
  }
  const CImageGeometry& g = *m_geometry;
  // An index out of range gives null but keeps the lock just taken; it stays held until Release.
  if (channel < 0 || time < 0 || plane < 0 || static_cast<DWORD>(channel) >= g.m_nChannels ||
      static_cast<DWORD>(time) >= g.m_nTimePoints || static_cast<DWORD>(plane) >= g.m_nPlanes || !m_root[channel])
    return nullptr;
  return CImageMemoryManager::LineArray(m_root, static_cast<size_t>(channel), static_cast<size_t>(time),
                                        static_cast<size_t>(plane));
}

void* CImageDataAccessor::GetLine(int channel, int time, int plane, int line, BOOL bWrite) {
  return MapLine(channel, time, plane, line, bWrite, false);
}

void* CImageDataAccessor::GetScanLine(int channel, int time, int plane, int line) {
  return MapLine(channel, time, plane, line, TRUE, true);
}

void* CImageDataAccessor::MapLine(int channel, int time, int plane, int line, BOOL bWrite, bool scan) {
  ImageWord* lines = Enter(channel, time, plane);
  // The line is checked only after Enter, which is what sets m_geometry.
  if (!lines || line < 0 || static_cast<DWORD>(line) >= m_geometry->m_nLines) return nullptr;
  CMappedViewCache* file = CImageMemoryManager::SwapFileOf(lines);
  if (!file) return reinterpret_cast<void*>(lines[line]);
  const size_t bytes = m_geometry->m_nSamples * static_cast<size_t>(m_geometry->GetChannelBytesPerSample(channel));
  if (scan) file->HoldWriteWindow(lines[line], bytes, kScanWindowBytes);
  CMappedLine mapped(lines, static_cast<size_t>(line), 1, bytes, bWrite != FALSE);
  // The view passes to this accessor, which from now on has to release it through m_viewFile.
  m_view = mapped.Detach(&m_viewFile);
  return mapped.Data();
}

void** CImageDataAccessor::GetPlaneLines(int channel, int time, int plane, BOOL bWrite) {
  ImageWord* lines = Enter(channel, time, plane);
  if (!lines) return nullptr;
  if (!CImageMemoryManager::SwapFileOf(lines)) return reinterpret_cast<void**>(lines);
  const size_t Y = m_geometry->m_nLines;
  const size_t lineBytes =
      m_geometry->m_nSamples * static_cast<size_t>(m_geometry->GetChannelBytesPerSample(channel));
  CMappedLine mapped(lines, 0, Y, lineBytes, bWrite != FALSE);
  if (!mapped.Data()) return nullptr;
  if (m_table.size() != Y) m_table.assign(Y, nullptr);
  for (size_t y = 0; y < Y; ++y) m_table[y] = mapped.Data() + y * lineBytes;
  m_view = mapped.Detach(&m_viewFile);
  return m_table.data();
}
