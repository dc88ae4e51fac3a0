/*
 * Swaps the line pointers of a store channel for addresses inside a grab buffer and later swaps
 * them back. The buffer must stay valid from Install to Restore, because readers of the channel
 * then read it directly.
 */
#include "dataserver/camera/GrabLineTable.h"

#include "dataserver/image/ImageDataStore.h"

BOOL CGrabLineTable::Install(CImageDataStore* store, ImageWord* root, const CImageGeometry& geometry, int channel,
                             const GrabFrame& frame) {
  // Without this, a second Install would save grab addresses as if they were the store's own.
  Restore();
  if (!store || !root || !frame.data || channel < 0 || static_cast<DWORD>(channel) >= geometry.m_nChannels ||
      !root[channel] || geometry.GetChannelBytesPerSample(channel) != frame.bytesPerSample)
    return FALSE;
  ImageWord* lines = CImageMemoryManager::LineArray(root, static_cast<size_t>(channel), 0, 0);
  if (!lines || CImageMemoryManager::SwapFileOf(lines)) return FALSE;
  const int storeLines = static_cast<int>(geometry.m_nLines);
  const CentredSpan rows = CentreSpan(frame.height, storeLines);
  const CentredSpan columns = CentreSpan(frame.width, static_cast<int>(geometry.m_nSamples));
  // A frame narrower than the store's lines would leave their ends unknown.
  if (columns.target != 0) return FALSE;
  // Saves every line, covered or not, so that the saved count can be compared with the store's
  // line count in Restore.
  m_saved.assign(lines, lines + storeLines);
  for (int i = 0; i < rows.count; ++i)
    lines[rows.target + i] = reinterpret_cast<ImageWord>(frame.data + static_cast<size_t>(rows.source + i) * frame.pitch +
                                                         static_cast<size_t>(columns.source) * frame.bytesPerSample);
  // Keeps the store alive until Restore has written its pointers back.
  store->AddRef();
  m_store = store;
  m_channel = channel;
  m_lines = lines;
  return TRUE;
}

void CGrabLineTable::Restore() {
  if (!m_store) return;
  CImageDataStore* store = m_store;
  const CImageGeometry* geometry = nullptr;
  if (ImageWord* root = store->LockData(&geometry)) {
    // Only the tree it was installed in: a replaced tree no longer points here.
    if (static_cast<DWORD>(m_channel) < geometry->m_nChannels && root[m_channel] &&
        CImageMemoryManager::LineArray(root, static_cast<size_t>(m_channel), 0, 0) == m_lines &&
        geometry->m_nLines == m_saved.size())
      for (size_t i = 0; i < m_saved.size(); ++i) m_lines[i] = m_saved[i];
    store->UnlockData();
  }
  // The members are cleared before Release, which may drop the last reference to the store.
  m_store = nullptr;
  m_lines = nullptr;
  m_saved.clear();
  store->Release();
}
