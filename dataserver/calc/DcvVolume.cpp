/*
 * Translates a store's geometry into the width, height, depth and sample format that the server
 * objects report. Without a store, data or a nonzero size in each dimension, valid stays false and
 * the other fields stay 0.
 */
#include "dataserver/calc/DcvVolume.h"

DcvVolume DcvVolume::Of(CImageDataStore* store, int channel) {
  DcvVolume v;
  if (!store || !store->HasData()) return v;
  const CImageGeometry g = store->GetGeometry();
  if (!g.m_nSamples || !g.m_nLines || !g.m_nPlanes || !g.m_nTimePoints || !g.m_nChannels) return v;
  v.valid = true;
  v.samples = static_cast<int>(g.m_nSamples), v.lines = static_cast<int>(g.m_nLines);
  v.planes = static_cast<int>(g.m_nPlanes), v.timePoints = static_cast<int>(g.m_nTimePoints);
  v.channels = static_cast<int>(g.m_nChannels);
  // A store of 512 samples, 1 line and 100 planes becomes 512 wide, 100 high and 1 deep.
  v.linePerPlane = v.lines == 1;
  v.width = v.samples;
  v.height = v.linePerPlane ? v.planes : v.lines;
  v.depth = v.linePerPlane ? 1 : v.planes;
  v.dataType = g.GetChannelDataType(channel);
  // The row number is the data type: type 2 gives 2 bytes, code 4 and 12 significant bits.
  static const int kFormats[7][3] = {{0, 0, 0}, {1, 3, 8}, {2, 4, 12}, {2, 4, 16}, {4, 5, 32}, {4, 6, 32}, {8, 7, 64}};
  if (v.dataType >= 1 && v.dataType <= 6) {
    v.bytesPerSample = kFormats[v.dataType][0];
    v.typeCode = kFormats[v.dataType][1];
    v.significantBits = kFormats[v.dataType][2];
  }
  v.imageSampleType = v.dataType == kImageType8Bit ? 3 : (v.dataType == kImageType12Bit ? 4 : 0);
  return v;
}
