#include "scan/jobs/ImageAcquisitionJob.h"

#include <cstring>
#include <new>

#include "platform/base/SectionLock.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/RawSampleUnpack.h"
#include "scan/parameters/ScanParameterSet.h"

using yrel::platform::SectionLock;

int CImageAcquisitionJob::Start(BOOL continuous) {
  SectionLock hold(m_lock);
  if (IsRunning()) return 0;
  CScanDestination* image = GetDestinationImage();
  CScanParameterSet* set = GetParameters();
  if (!image || !set) return 0;
  const int samples = set->GetScanDimensionX(), lines = set->GetScanDimensionY();
  if (samples < 1 || lines < 1) return 0;
  const int bits = set->GetScanBitsPerSample() == 12 ? 12 : set->GetScanBitsPerSample() <= 8 ? 8 : 0;
  if (bits == 0) return 0;
  const int type = bits == 8 ? 1 : 2;
  for (int c = 0; c < image->GetChannelCount(); ++c)
    if (image->GetChannelDataType(c) != type) return 0;
  if (image->GetSamplesPerLine() < samples || image->GetLineCount() < lines) return 0;
  int channel = 0;
  if (CChannelMap* map = GetChannelMap(); map && !map->IsDefault()) {
    channel = -1;
    for (int d = 0; channel < 0 && d < set->GetDetectorCount(0); ++d) channel = map->FindDetectorChannel(0, d);
  }
  if (channel < 0 || channel >= image->GetChannelCount()) return 0;
  try {
    m_line.assign(size_t(samples) * (bits == 8 ? 1 : 2), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_continuous = continuous;
  m_samples = samples;
  m_lines = lines;
  m_mode = bits;
  m_channel = channel;
  m_lineBytes = int64_t(samples) * (bits == 8 ? 1 : 2);
  // One plane, one average and one time point: every scan order steps alike.
  m_cursor.SetUp(0, lines, 0, 1, 1, 1, 1);
  BeginCycles(m_lineBytes * lines, continuous);
  return 1;
}

int CImageAcquisitionJob::Stop() {
  SectionLock hold(m_lock);
  SetRunning(FALSE);
  m_line.clear();
  return 1;
}

BOOL CImageAcquisitionJob::WriteLine(const unsigned char* source) {
  CScanDestination* image = GetDestinationImage();
  if (!UnpackDetectorLine(m_line.data(), nullptr, source, m_samples, FALSE, 1, m_mode)) return FALSE;
  DestinationHandle handle = 0;
  void* target = image->LockLine(&handle, m_channel, 0, 0, m_cursor.GetLine(), TRUE);
  if (!target) return FALSE;
  std::memcpy(target, m_line.data(), m_line.size());
  image->ReleaseLine(handle, m_channel);
  return TRUE;
}

int CImageAcquisitionJob::ProcessGrabBuffer(const void* data, int64_t bytes, const double*, int) {
  if (!IsRunning() || !data || bytes < 0 || m_lineBytes <= 0 || bytes % m_lineBytes != 0) return 0;
  const unsigned char* source = static_cast<const unsigned char*>(data);
  for (int64_t at = 0; at < bytes && !IsFinished(); at += m_lineBytes) {
    if (!WriteLine(source + at)) return 0;
    m_cursor.Step();
    const bool frameEnd = m_cursor.GetLine() == 0;
    if (frameEnd && (!m_continuous || IsStopRequested())) SetFinished(TRUE);
  }
  return 1;
}

int CImageAcquisitionJob::GetProgressY() { return m_cursor.GetLine() > m_cursor.GetFirstLine() ? m_cursor.GetLine() : 0; }

int CImageAcquisitionJob::GetProgressCycle() { return m_cursor.GetCycle(); }

int64_t CImageAcquisitionJob::GetBytesGrabbed() {
  SectionLock hold(m_lock);
  return m_cursor.GetSteps() * m_lineBytes;
}
