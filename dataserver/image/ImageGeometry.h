#pragma once
// The geometry record of an image data set: five dimensions and one data-type
// code per channel. Plain value owned by whoever embeds it (a store, a file
// format, a calculation); not locked, its owner guards it.
#include <vector>

#include "platform/base/WinTypes.h"

// Data-type codes of image channels, shared by the store, the bridge and every
// file format.
enum ImageDataType : int {
  kImageTypeNone = 0,
  kImageType8Bit = 1,
  kImageType12Bit = 2,  // 12 significant bits in a 16-bit word
  kImageType16Bit = 3,
  kImageType32Bit = 4,
  kImageTypeFloat = 5,
  kImageType64Bit = 6,
};

class CImageGeometry {
 public:
  CImageGeometry() = default;
  CImageGeometry(const CImageGeometry& other) { CopyFrom(other); }
  CImageGeometry& operator=(const CImageGeometry& other) {
    CopyFrom(other);
    return *this;
  }

  // Bytes of one sample of a data-type code; 0 for codes without samples.
  static int BytesPerSample(int code);

  int GetChannelDataType(int channel) const;
  int GetChannelBytesPerSample(int channel) const { return BytesPerSample(GetChannelDataType(channel)); }
  // Sum over channels 0..n-1; n < 0 means all channels.
  int GetBytesPerVoxel(int n) const;
  int SetChannelDataType(int channel, int code);
  // Growing fills new codes with 0; shrinking keeps the table.
  int SetChannelCount(int n);
  void CopyFrom(const CImageGeometry& other);
  // The codes of channels 0..count-1, for calls that take a type table.
  const int* DataTypes() const { return m_types.empty() ? nullptr : m_types.data(); }
  // Same dimensions and codes.
  bool SameAs(const CImageGeometry& other) const;

  DWORD m_nChannels = 0;
  DWORD m_nTimePoints = 0;
  DWORD m_nPlanes = 0;
  DWORD m_nLines = 0;    // lines per plane
  DWORD m_nSamples = 0;  // samples per line

 private:
  std::vector<int> m_types;
};
