/*
 * Copies a grabbed frame line by line into a store channel, centred on it. CentreSpan works out
 * the overlap once for the rows and once for the columns, and CopyGrabFrame fills what lies
 * outside with zeros, so each store line is written in full.
 */
#include "dataserver/camera/GrabFrameCopy.h"

#include <cstring>

#include "dataserver/image/MappedLine.h"

// From 1000 to 600 gives source 200 and count 600; from 5 to 8 gives target 1 and count 5, leaving
// 2 at the end. A size of zero or less gives an empty span.
CentredSpan CentreSpan(int from, int to) {
  CentredSpan span;
  if (from <= 0 || to <= 0) return span;
  if (from >= to) {
    span.source = (from - to) / 2;
    span.count = to;
  } else {
    span.target = (to - from) / 2;
    span.count = from;
  }
  return span;
}

BOOL CopyGrabFrame(ImageWord* root, const CImageGeometry& geometry, int channel, const GrabFrame& frame) {
  if (!root || channel < 0 || static_cast<DWORD>(channel) >= geometry.m_nChannels || !frame.data ||
      geometry.GetChannelBytesPerSample(channel) != frame.bytesPerSample || !root[channel])
    return FALSE;
  ImageWord* lines = CImageMemoryManager::LineArray(root, static_cast<size_t>(channel), 0, 0);
  if (!lines) return FALSE;
  const int storeLines = static_cast<int>(geometry.m_nLines), storeSamples = static_cast<int>(geometry.m_nSamples);
  const size_t lineBytes = static_cast<size_t>(storeSamples) * frame.bytesPerSample;
  const CentredSpan rows = CentreSpan(frame.height, storeLines);
  const CentredSpan columns = CentreSpan(frame.width, storeSamples);
  const size_t before = static_cast<size_t>(columns.target) * frame.bytesPerSample;
  const size_t inside = static_cast<size_t>(columns.count) * frame.bytesPerSample;
  for (int y = 0; y < storeLines; ++y) {
    CMappedLine line(lines, static_cast<size_t>(y), 1, lineBytes, true);
    BYTE* to = line.Data();
    // Lines before this one have already been written when the copy fails here.
    if (!to) return FALSE;
    const int sourceLine = y - rows.target + rows.source;
    if (y < rows.target || y >= rows.target + rows.count) {
      std::memset(to, 0, lineBytes);
      continue;
    }
    std::memset(to, 0, before);
    std::memcpy(to + before,
                frame.data + static_cast<size_t>(sourceLine) * frame.pitch +
                    static_cast<size_t>(columns.source) * frame.bytesPerSample,
                inside);
    // Cannot go below zero, as target plus count never exceeds the store's samples.
    std::memset(to + before + inside, 0, lineBytes - before - inside);
  }
  return TRUE;
}
