/*
 * Puts a resampling step in front of the image job's line processing. Start sizes one buffer for
 * the widest group's grab line, ProcessGrabLine fills it through the bound calibration and hands
 * it to the base class in place of the raw line, and Stop gives the memory back.
 */
#include "scan/jobs/SplineImageAcquisitionJob.h"

#include <algorithm>
#include <new>

#include "platform/base/SectionLock.h"
#include "scan/jobs/ReadBackCalibration.h"

using yrel::platform::SectionLock;

BOOL CSplineImageAcquisitionJob::SetReadBackCalibration(CReadBackCalibration* calibration) {
  SectionLock hold(m_lock);
  if (IsRunning()) return FALSE;
  m_calibration = calibration;
  return TRUE;
}

int CSplineImageAcquisitionJob::Start(BOOL continuous) {
  SectionLock hold(m_lock);
  if (!CImageAcquisitionJob::Start(continuous)) return 0;
  int64_t widest = 0;
  size_t subChannels = 0;
  for (int g = 0; g < GetGroupCount(); ++g) {
    widest = std::max(widest, GrabLineBytes(g));
    subChannels += GetGroup(g)->subChannels.size();
  }
  bool ok = subChannels > 0;
  try {
    if (ok) m_resampled.assign(size_t(widest), 0);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  // The base start has already succeeded here, so it has to be undone before 0 is returned.
  if (!ok) CImageAcquisitionJob::Stop();
  return ok ? 1 : 0;
}

int CSplineImageAcquisitionJob::Stop() {
  SectionLock hold(m_lock);
  const int stopped = CImageAcquisitionJob::Stop();
  // Swapping with an empty vector gives the storage up; clear() would keep the capacity.
  std::vector<unsigned char>().swap(m_resampled);
  return stopped;
}

BOOL CSplineImageAcquisitionJob::ProcessGrabLine(const unsigned char* data, int g, int* written) {
  const CGrabChannelGroup* group = GetGroup(g);
  if (!m_calibration || !group) return CImageAcquisitionJob::ProcessGrabLine(data, g, written);
  const int64_t lineBytes = GrabLineBytes(g);
  if (int64_t(m_resampled.size()) < lineBytes || group->subChannels.empty()) return FALSE;
  const int count = group->samples * group->oversampling;
  const int bits = GetSampleWidth();
  const size_t subBytes = size_t(lineBytes) / group->subChannels.size();
  for (size_t d = 0; d < group->subChannels.size(); ++d) {
    // An interleaved pair is resampled as one, from its even sub-channel.
    if (group->twoChannels && d % 2) continue;
    // Sub-channel d starts at d * subBytes in both buffers. A failure returns before the base
    // call, so no part of the line is passed on.
    if (!m_calibration->Resample(m_resampled.data() + d * subBytes, data + d * subBytes, group->twoChannels, count,
                                 bits))
      return FALSE;
  }
  return CImageAcquisitionJob::ProcessGrabLine(m_resampled.data(), g, written);
}
