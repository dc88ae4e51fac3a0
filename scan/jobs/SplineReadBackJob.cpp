/*
 * Turns blocks of raw read-back words into scanner positions held by the calibration. Calibration
 * and dead-sample counts have to be set while idle; Start then checks the scan and the destination
 * and sizes the buffers. ProcessGrabBuffer takes whole blocks, converts the forward line of each
 * and copies the positions to the destination, if there is one.
 */
#include "scan/jobs/SplineReadBackJob.h"

#include <cstring>
#include <new>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/SectionLock.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/parameters/ScanParameterSet.h"

using yrel::platform::SectionLock;

BOOL CSplineReadBackJob::SetReadBackCalibration(CReadBackCalibration* calibration) {
  SectionLock hold(m_lock);
  if (IsRunning()) return FALSE;
  m_calibration = calibration;
  return TRUE;
}

BOOL CSplineReadBackJob::SetDeadSamples(int before, int after) {
  SectionLock hold(m_lock);
  if (IsRunning()) return FALSE;
  m_before = before;
  m_after = after;
  return TRUE;
}

BOOL CSplineReadBackJob::SetScaleFactors(double y, double x) {
  SectionLock hold(m_lock);
  if (IsRunning()) return FALSE;
  m_scaleY = y;
  m_scaleX = x;
  return TRUE;
}

int CSplineReadBackJob::Start(BOOL continuous) {
  SectionLock hold(m_lock);
  CScanParameterSet* set = GetParameters();
  // The dead-sample counts begin at -1, so a job whose SetDeadSamples was not called is refused
  // here.
  if (IsRunning() || !m_calibration || !set || m_before < 0 || m_after < 0) return 0;
  if (set->GetScanScanMode() != eScanModeSplineReadBack) return 0;
  const int samples = set->GetScanDimensionX();
  if (samples < 1) return 0;
  // A position fills two image samples, X and Y: a scan of 512 samples needs an image line of
  // 1024.
  if (CScanDestination* image = GetDestinationImage())
    if (image->GetSamplesPerLine() != 2 * samples || image->GetChannelCount() != 1 || image->GetChannelDataType(0) != 5)
      return 0;
  try {
    m_positions.assign(size_t(samples), CReadBackPosition{0.0f, 0.0f});
    m_raw.assign(size_t(samples) * 2, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_continuous = continuous;
  m_samples = samples;
  m_blocks = 0;
  // Two lines of two 16-bit words per sample make 8 bytes: 512 samples with 10 dead ones on either
  // side give 532 * 8 = 4256 bytes.
  m_blockBytes = int64_t(samples + m_before + m_after) * 8;
  BeginCycles(m_blockBytes, continuous);
  return 1;
}

int CSplineReadBackJob::Stop() {
  SectionLock hold(m_lock);
  SetRunning(FALSE);
  return 1;
}

int CSplineReadBackJob::ProcessGrabBuffer(const void* data, int64_t bytes, const double*, int) {
  SectionLock hold(m_lock);
  if (!IsRunning() || !data || bytes < 0) return 0;
  CScanDestination* image = GetDestinationImage();
  const auto* source = static_cast<const unsigned char*>(data);
  for (int64_t at = 0; bytes - at >= m_blockBytes && !IsFinished(); at += m_blockBytes) {
    // Skips the leading dead samples, 4 bytes each, and takes the forward line alone; the loop's
    // step passes over the trailing dead samples and the backward line.
    std::memcpy(m_raw.data(), source + at + int64_t(m_before) * 4, m_raw.size() * 2);
    if (!m_calibration->ConvertSamples(m_raw.data(), m_samples, m_scaleY, m_scaleX)) return 0;
    if (image) {
      if (!m_calibration->CopyPositions(m_positions.data(), m_samples)) return 0;
      DestinationHandle handle = 0;
      void* line = image->LockLine(&handle, 0, 0, 0, 0, TRUE);
      if (!line) return 0;
      std::memcpy(line, m_positions.data(), m_positions.size() * sizeof(CReadBackPosition));
      image->ReleaseLine(handle, 0);
    }
    ++m_blocks;
    if (IsStopRequested() || !m_continuous) SetFinished(TRUE);
  }
  return 1;
}

int CSplineReadBackJob::GetProgressCycle() {
  SectionLock hold(m_lock);
  return m_blocks;
}

int64_t CSplineReadBackJob::GetBytesGrabbed() {
  SectionLock hold(m_lock);
  return GetDestinationImage() ? int64_t(m_blocks) * m_blockBytes : 0;
}
