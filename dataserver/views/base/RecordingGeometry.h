#pragma once
// IRecordingGeometry: what a view asks of the recording it shows (counts,
// data types, times, voxel sizes, scan kinds), read from the store its
// source hands out at call time. Without a store every query gives the
// neutral answer a view can lay out with: counts of 1, voxels of 1 µm
// (10 µm in z), zero times and origins, no scan kind.
//
// Ownership: a member of its view; the source outlives it. Threads: the
// caller's; each query reads the store under the store's own lock.
#include "platform/base/WinTypes.h"

class CImageDataStore;

// Hands out the store a view shows now (null when there is none).
class IRecordingSource {
 public:
  virtual CImageDataStore* QueryRecording() const = 0;

 protected:
  ~IRecordingSource() = default;
};

class IRecordingGeometry {
 public:
  explicit IRecordingGeometry(const IRecordingSource* source = nullptr) : m_source(source) {}
  void Bind(const IRecordingSource* source) { m_source = source; }

  double GetRotation() const;  // degrees
  int GetSamplesPerLine() const;
  int GetLineCount() const;
  int GetPlaneCount() const;
  int GetChannelCount() const;
  int GetTimeCount() const;
  // 5 when any channel is floating point, else 2 when any is 12-bit, else 1.
  int GetMaxDataType() const;
  int GetChannelDataType(int channel) const;
  // Seconds: the recorded stamp, else index x interval.
  double GetTimeOfIndex(int index) const;
  // The middle of the channel's detection band (metres), 0 without one.
  double GetChannelMidValue(int channel) const;
  double GetTotalTime() const;
  double GetVoxelSizeX() const;  // metres
  double GetVoxelSizeY() const;
  double GetVoxelSizeZ() const;
  double GetOriginX() const;
  double GetOriginY() const;
  double GetOriginZ() const;
  BOOL IsZScan() const;
  BOOL IsLineScan() const;
  BOOL IsPointScan() const;
  BOOL IsLambdaStack() const;
  BOOL IsCalculatedData() const;
  BOOL IsAnimation() const;
  BOOL IsFrameTimeSeries() const;
  BOOL IsZScanTimeSeries() const;
  BOOL IsStackTimeSeries() const;
  BOOL IsLineScanTimeSeries() const;
  BOOL IsMeanOfRoiScan() const;
  BOOL IsTvData() const;
  // The third and fourth display scale factors of the store (1.0 without one).
  double GetScaleZ() const { return GetScale(2); }
  double GetScaleT() const { return GetScale(3); }
  void SetScaleZ(double value) { SetScale(2, value); }
  void SetScaleT(double value) { SetScale(3, value); }
  // The store's two integer attributes: cropping, then reuse of its scan
  // parameters allowed (0 without a store).
  int GetAttributeA() const;
  int GetAttributeB() const;

 private:
  CImageDataStore* Store() const;
  int Count(int which) const;
  int ImageKind() const;
  int DataKind() const;
  double GetScale(int index) const;
  void SetScale(int index, double value);

  const IRecordingSource* m_source;
};
