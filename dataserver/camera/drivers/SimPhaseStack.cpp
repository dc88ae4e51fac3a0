#include "dataserver/camera/drivers/SimPhaseStack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/MappedLine.h"

BOOL CSimPhaseStack::Allocate(int width, int height, int count, int type) {
  m_phases.clear();
  m_next = 0;
  if (m_mode == 0) return TRUE;
  // The combination is defined for 12-bit samples only.
  if (type != 12 || count != 3 || width <= 0 || height <= 0) return FALSE;
  try {
    m_phases.assign(3, std::vector<uint16_t>(static_cast<size_t>(width) * height, 0));
  } catch (const std::bad_alloc&) {
    m_phases.clear();
    return FALSE;
  }
  m_width = width, m_height = height, m_count = count, m_type = type;
  return TRUE;
}

BOOL CSimPhaseStack::EnsureTable() {
  if (!m_sqrt.empty()) return TRUE;
  try {
    m_sqrt.resize(131072);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (size_t i = 0; i < m_sqrt.size(); ++i)
    m_sqrt[i] = i < 65536 ? static_cast<uint16_t>(16.0 * std::sqrt(static_cast<double>(i))) : 4095;
  return TRUE;
}

uint16_t CSimPhaseStack::CombinedSample(int mode, int a, int b, int c) {
  a = std::clamp(a, 0, 4095), b = std::clamp(b, 0, 4095), c = std::clamp(c, 0, 4095);
  if (mode == 2) return static_cast<uint16_t>(std::min(a + b + c, 4095));
  const uint32_t s = static_cast<uint32_t>((a - b) * (a - b) + (b - c) * (b - c) + (c - a) * (c - a));
  if (!EnsureTable()) return 0;
  return m_sqrt[std::min<size_t>(s / 256, m_sqrt.size() - 1)];
}

BOOL CSimPhaseStack::Process(CImageDataStore* store, const GrabFrame& frame) {
  if (m_mode == 0) return TRUE;
  if (m_next < m_count - 1) return AddPhase(frame);
  if (!store) return FALSE;
  return Combine(store, frame);
}

BOOL CSimPhaseStack::AddPhase(const GrabFrame& frame) {
  if (m_next >= static_cast<int>(m_phases.size()) || m_next >= m_count - 1 || !frame.data ||
      frame.bytesPerSample != 2)
    return FALSE;
  const CentredSpan rows = CentreSpan(frame.height, m_height), columns = CentreSpan(frame.width, m_width);
  std::vector<uint16_t>& phase = m_phases[static_cast<size_t>(m_next)];
  for (int i = 0; i < rows.count; ++i)
    std::memcpy(&phase[static_cast<size_t>(rows.target + i) * m_width + columns.target],
                frame.data + static_cast<size_t>(rows.source + i) * frame.pitch + columns.source * 2u,
                static_cast<size_t>(columns.count) * 2);
  ++m_next;
  return TRUE;
}

BOOL CSimPhaseStack::Combine(CImageDataStore* store, const GrabFrame& frame) {
  if (!store || !frame.data || frame.bytesPerSample != 2 || m_phases.size() < 2) return FALSE;
  if (!EnsureTable()) return FALSE;
  const int mode = m_mode;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  if (!root) return FALSE;
  const int channel = store->GetCameraChannel(CImageDataStore::kCameraGrey);
  // The sample size of the channel written, not of the store's first channel.
  const int bytes = channel >= 0 ? geometry->GetChannelBytesPerSample(channel) : 0;
  BOOL ok = FALSE;
  if (channel >= 0 && static_cast<DWORD>(channel) < geometry->m_nChannels && root[channel] && bytes > 0) {
    const int lines = static_cast<int>(geometry->m_nLines), samples = static_cast<int>(geometry->m_nSamples);
    // The area where frame, store and stack, centred on one another, all lie.
    const int width = std::min({frame.width, samples, m_width});
    const int height = std::min({frame.height, lines, m_height});
    const int frameX = (frame.width - width) / 2, frameY = (frame.height - height) / 2;
    const int storeX = (samples - width) / 2, storeY = (lines - height) / 2;
    const int stackX = (m_width - width) / 2, stackY = (m_height - height) / 2;
    ImageWord* lineArray = CImageMemoryManager::LineArray(root, static_cast<size_t>(channel), 0, 0);
    const size_t lineBytes = static_cast<size_t>(samples) * bytes;
    ok = TRUE;
    for (int y = 0; y < lines && ok; ++y) {
      CMappedLine line(lineArray, static_cast<size_t>(y), 1, lineBytes, true);
      BYTE* to = line.Data();
      if (!to) {
        ok = FALSE;
        break;
      }
      std::memset(to, 0, lineBytes);
      const int row = y - storeY;
      if (row < 0 || row >= height) continue;
      const uint16_t* a = &m_phases[0][static_cast<size_t>(stackY + row) * m_width + stackX];
      const uint16_t* b = &m_phases[1][static_cast<size_t>(stackY + row) * m_width + stackX];
      const BYTE* c = frame.data + static_cast<size_t>(frameY + row) * frame.pitch + frameX * 2u;
      const uint16_t* table = m_sqrt.data();
      uint16_t* out16 = bytes == 2 ? reinterpret_cast<uint16_t*>(to) + storeX : nullptr;
      for (int x = 0; x < width; ++x) {
        uint16_t third;
        std::memcpy(&third, c + 2 * x, 2);
        // 12-bit samples: larger words are taken as the largest sample.
        const int pa = std::min<int>(a[x], 4095), pb = std::min<int>(b[x], 4095), pc = std::min<int>(third, 4095);
        uint16_t value;
        if (mode == 2) {
          value = static_cast<uint16_t>(std::min(pa + pb + pc, 4095));
        } else {
          const uint32_t sum = static_cast<uint32_t>((pa - pb) * (pa - pb) + (pb - pc) * (pb - pc) + (pc - pa) * (pc - pa));
          value = table[sum >> 8];
        }
        if (out16)
          out16[x] = value;
        else
          to[storeX + x] = static_cast<BYTE>(value >> 4);
      }
    }
  }
  store->UnlockData();
  m_next = 0;
  return ok;
}
