/*
 * Maps type codes to sample sizes and keeps one code per channel beside the public channel count.
 * The code table may be longer than the count, since shrinking leaves old codes in place, or
 * shorter if the count was set directly; the accessors therefore check an index against both. An
 * unknown channel reads as code 0, which has 0 bytes and adds nothing to a size sum.
 */
#include "dataserver/image/ImageGeometry.h"

#include <new>

int CImageGeometry::BytesPerSample(int code) {
  switch (code) {
    case kImageType8Bit: return 1;
    case kImageType12Bit:
    case kImageType16Bit: return 2;
    case kImageType32Bit:
    case kImageTypeFloat: return 4;
    case kImageType64Bit: return 8;
    default: return 0;
  }
}

int CImageGeometry::GetChannelDataType(int channel) const {
  if (channel < 0 || static_cast<DWORD>(channel) >= m_nChannels) return 0;
  if (static_cast<size_t>(channel) >= m_types.size()) return 0;
  return m_types[static_cast<size_t>(channel)];
}

int CImageGeometry::GetBytesPerVoxel(int n) const {
  // An n above the channel count also means all. For 8-bit, 12-bit and float channels, n = 2 gives
  // 1 + 2 = 3 and n = 9 gives 7.
  const int count = (n < 0 || static_cast<DWORD>(n) > m_nChannels) ? static_cast<int>(m_nChannels) : n;
  int bytes = 0;
  for (int c = 0; c < count; ++c) bytes += GetChannelBytesPerSample(c);
  return bytes;
}

int CImageGeometry::SetChannelDataType(int channel, int code) {
  if (channel < 0 || static_cast<DWORD>(channel) >= m_nChannels) return 0;
  if (static_cast<size_t>(channel) >= m_types.size()) return 0;
  m_types[static_cast<size_t>(channel)] = code;
  return 1;
}

int CImageGeometry::SetChannelCount(int n) {
  if (n < 0) return 0;
  try {
    if (static_cast<size_t>(n) > m_types.size()) m_types.resize(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Set only after the table has grown, so a failed allocation changes nothing.
  m_nChannels = static_cast<DWORD>(n);
  return 1;
}

void CImageGeometry::CopyFrom(const CImageGeometry& other) {
  if (&other == this) return;
  // The table goes first because its copy can throw; the dimensions are then still the old ones.
  m_types = other.m_types;
  m_nChannels = other.m_nChannels;
  m_nTimePoints = other.m_nTimePoints;
  m_nPlanes = other.m_nPlanes;
  m_nLines = other.m_nLines;
  m_nSamples = other.m_nSamples;
}

bool CImageGeometry::SameAs(const CImageGeometry& other) const {
  if (m_nChannels != other.m_nChannels || m_nTimePoints != other.m_nTimePoints || m_nPlanes != other.m_nPlanes ||
      m_nLines != other.m_nLines || m_nSamples != other.m_nSamples)
    return false;
  for (DWORD c = 0; c < m_nChannels; ++c)
    if (GetChannelDataType(static_cast<int>(c)) != other.GetChannelDataType(static_cast<int>(c))) return false;
  return true;
}
