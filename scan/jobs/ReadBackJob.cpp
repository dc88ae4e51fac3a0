/*
 * Copies read-back samples from the grab buffers over the single line of the destination image,
 * block by block. Start checks the image and the scan mode and fixes the block size;
 * ProcessGrabBuffer then counts the blocks, and that count alone gives the progress and decides
 * when the scan is finished. All entry points take the job lock.
 */
#include "scan/jobs/ReadBackJob.h"

#include <cstring>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/SectionLock.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/parameters/ScanParameterSet.h"

using yrel::platform::SectionLock;

namespace {
constexpr uint32_t kPositionBits = 0x0FFF0FFF;
}

int CReadBackJob::Start(BOOL continuous) {
  SectionLock hold(m_lock);
  if (IsRunning()) return 0;
  CScanDestination* image = GetDestinationImage();
  CScanParameterSet* set = GetParameters();
  if (!image || !set || set->GetScanScanMode() != eScanModeReadBack) return 0;
  if (image->GetChannelCount() != 1 || image->GetChannelDataType(0) != 2 || image->GetTimePointCount() != 1 ||
      image->GetPlaneCount() != 1 || image->GetLineCount() != 1 || image->GetSamplesPerLine() < 2)
    return 0;
  m_continuous = continuous;
  m_blocks = 0;
  // Two bytes per sample: 1024 samples make blocks of 2048 bytes, or 512 position words.
  m_blockBytes = int64_t(image->GetSamplesPerLine()) * 2;
  BeginCycles(m_blockBytes, continuous);
  return 1;
}

int CReadBackJob::Stop() {
  SectionLock hold(m_lock);
  SetRunning(FALSE);
  return 1;
}

int CReadBackJob::ProcessGrabBuffer(const void* data, int64_t bytes, const double*, int) {
  SectionLock hold(m_lock);
  CScanDestination* image = GetDestinationImage();
  if (!IsRunning() || !image || !data || bytes < 0) return 0;
  DestinationHandle handle = 0;
  auto* line = static_cast<uint32_t*>(image->LockLine(&handle, 0, 0, 0, 0, TRUE));
  if (!line) return 0;
  const auto* source = static_cast<const unsigned char*>(data);
  const size_t words = size_t(m_blockBytes / 4);
  // Only whole blocks are taken; a remainder shorter than a block is not kept for the next call.
  for (int64_t at = 0; bytes - at >= m_blockBytes && !IsFinished(); at += m_blockBytes) {
    for (size_t i = 0; i < words; ++i) {
      uint32_t raw;
      // Copied bytewise because the buffer carries no promise of 32-bit alignment.
      std::memcpy(&raw, source + at + int64_t(i) * 4, 4);
      line[i] = raw & kPositionBits;
    }
    ++m_blocks;
    const int64_t grabbed = int64_t(m_blocks) * m_blockBytes;
    // The end is accepted only on a whole number of cycles, so a stop request may let further
    // blocks through first.
    if ((IsStopRequested() || (!m_continuous && grabbed >= GetBytesToGrab())) && grabbed % GetBytesPerCycle() == 0)
      SetFinished(TRUE);
  }
  // Pairs with LockLine above; leaving the loop early by a return would keep the line locked.
  image->ReleaseLine(handle, 0);
  return 1;
}

int CReadBackJob::GetProgressCycle() {
  SectionLock hold(m_lock);
  return m_blocks;
}

int64_t CReadBackJob::GetBytesGrabbed() {
  SectionLock hold(m_lock);
  return int64_t(m_blocks) * m_blockBytes;
}
