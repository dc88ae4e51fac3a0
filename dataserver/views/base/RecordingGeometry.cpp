/*
 * Answers a view's questions about its recording by looking up the store anew on each call and
 * reading the wanted value from it. Store() is the common gate: it yields null without a source,
 * without a store or while the store holds no data, and each query then falls back to its own
 * neutral value. The scan-kind tests build on the image and data kind, the time-series tests on
 * the counts. Nothing is cached, so two calls in a row may see different recordings.
 */
#include "dataserver/views/base/RecordingGeometry.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

// The order must match the counts table in Count, which is indexed with these values.
enum Counts { kSamples, kLines, kPlanes, kChannels, kTimes };

}  // namespace

// A store that exists but holds no data counts as none, so callers need a single null test.
CImageDataStore* IRecordingGeometry::Store() const {
  CImageDataStore* store = m_source ? m_source->QueryRecording() : nullptr;
  return store && store->HasData() ? store : nullptr;
}

// Gives 1 without a store, so a view can divide or loop by the result; with a store the number is
// passed on as it stands.
int IRecordingGeometry::Count(int which) const {
  CImageDataStore* store = Store();
  if (!store) return 1;
  const CImageGeometry g = store->GetGeometry();
  const DWORD counts[] = {g.m_nSamples, g.m_nLines, g.m_nPlanes, g.m_nChannels, g.m_nTimePoints};
  return static_cast<int>(counts[which]);
}

int IRecordingGeometry::ImageKind() const {
  CImageDataStore* store = Store();
  return store ? store->GetImageKind() : -1;
}

int IRecordingGeometry::DataKind() const {
  CImageDataStore* store = Store();
  return store ? store->GetDataKind() : -1;
}

// The first two outputs are dropped; the angle stays 0 when there is no store.
double IRecordingGeometry::GetRotation() const {
  CImageDataStore* store = Store();
  double a = 0, b = 0, degrees = 0;
  if (store) store->GetPositionAndRotation(a, b, degrees);
  return degrees;
}

int IRecordingGeometry::GetSamplesPerLine() const { return Count(kSamples); }
int IRecordingGeometry::GetLineCount() const { return Count(kLines); }
int IRecordingGeometry::GetPlaneCount() const { return Count(kPlanes); }
int IRecordingGeometry::GetChannelCount() const { return Count(kChannels); }
int IRecordingGeometry::GetTimeCount() const { return Count(kTimes); }

// Float and 12-bit pass through; whatever else the store reports becomes 8-bit.
int IRecordingGeometry::GetMaxDataType() const {
  CImageDataStore* store = Store();
  if (!store) return kImageType8Bit;
  const int largest = store->GetLargestDataType();
  return largest == kImageTypeFloat || largest == kImageType12Bit ? largest : kImageType8Bit;
}

// A channel number out of range gives the 8-bit type instead of reaching the geometry.
int IRecordingGeometry::GetChannelDataType(int channel) const {
  CImageDataStore* store = Store();
  if (!store) return kImageType8Bit;
  const CImageGeometry g = store->GetGeometry();
  if (channel < 0 || channel >= static_cast<int>(g.m_nChannels)) return kImageType8Bit;
  return g.GetChannelDataType(channel);
}

double IRecordingGeometry::GetTimeOfIndex(int index) const {
  CImageDataStore* store = Store();
  return store ? store->GetTimeOfPoint(index) : 0.0;
}

// A band from 500 nm to 600 nm gives 550 nm. Both ends start at 0, so a range that is not filled
// in gives 0.
double IRecordingGeometry::GetChannelMidValue(int channel) const {
  CImageDataStore* store = Store();
  if (!store) return 0.0;
  double start = 0, end = 0;
  store->GetDetectionRange(channel, start, end);
  return (start + end) / 2;
}

double IRecordingGeometry::GetTotalTime() const {
  CImageDataStore* store = Store();
  return store ? store->GetTotalTime() : 0.0;
}

double IRecordingGeometry::GetVoxelSizeX() const {
  CImageDataStore* store = Store();
  return store ? store->GetVoxelSizeX() : 0.000001;
}

double IRecordingGeometry::GetVoxelSizeY() const {
  CImageDataStore* store = Store();
  return store ? store->GetVoxelSizeY() : 0.000001;
}

double IRecordingGeometry::GetVoxelSizeZ() const {
  CImageDataStore* store = Store();
  return store ? store->GetVoxelSizeZ() : 0.00001;
}

double IRecordingGeometry::GetOriginX() const {
  double x = 0, y = 0, z = 0;
  if (CImageDataStore* store = Store()) store->GetOrigin(x, y, z);
  return x;
}

double IRecordingGeometry::GetOriginY() const {
  double x = 0, y = 0, z = 0;
  if (CImageDataStore* store = Store()) store->GetOrigin(x, y, z);
  return y;
}

double IRecordingGeometry::GetOriginZ() const {
  double x = 0, y = 0, z = 0;
  if (CImageDataStore* store = Store()) store->GetOrigin(x, y, z);
  return z;
}

BOOL IRecordingGeometry::IsZScan() const {
  const int kind = ImageKind();
  return kind == kImageKindZScan || kind == kImageKind9;
}

BOOL IRecordingGeometry::IsLineScan() const {
  const int kind = ImageKind();
  return kind == kImageKindLineScan || kind == kImageKind8;
}

BOOL IRecordingGeometry::IsPointScan() const { return ImageKind() == kImageKindPointScan; }

BOOL IRecordingGeometry::IsLambdaStack() const {
  CImageDataStore* store = Store();
  return store && store->IsSpectral();
}

BOOL IRecordingGeometry::IsCalculatedData() const { return DataKind() == kDataKindCalculated; }
BOOL IRecordingGeometry::IsAnimation() const { return DataKind() == kDataKindAnimation; }

// This and the next two tests exclude each other: 512 lines, 1 plane and 10 times is a frame
// series, 1 line with 20 planes a z-scan series, and many of both a stack series.
BOOL IRecordingGeometry::IsFrameTimeSeries() const {
  return Store() && GetLineCount() > 1 && GetPlaneCount() < 2 && GetTimeCount() > 1;
}

BOOL IRecordingGeometry::IsZScanTimeSeries() const {
  return Store() && GetLineCount() < 2 && GetPlaneCount() > 1 && GetTimeCount() > 1;
}

BOOL IRecordingGeometry::IsStackTimeSeries() const {
  return Store() && GetLineCount() > 1 && GetPlaneCount() > 1 && GetTimeCount() > 1;
}

// Goes by the image kind, not by the line count as the three tests above do.
BOOL IRecordingGeometry::IsLineScanTimeSeries() const { return IsLineScan() && GetTimeCount() > 1; }

BOOL IRecordingGeometry::IsMeanOfRoiScan() const { return ImageKind() == kImageKindMeanOfRoi; }

BOOL IRecordingGeometry::IsTvData() const {
  CImageDataStore* store = Store();
  return store && store->IsTvScan();
}

// The index is not checked and must lie in 0 to 3; the header's wrappers pass 2 and 3.
double IRecordingGeometry::GetScale(int index) const {
  CImageDataStore* store = Store();
  if (!store) return 1.0;
  double f[4] = {};
  store->GetAspectFactors(f[0], f[1], f[2], f[3]);
  return f[index];
}

// The store takes its four factors together, so the other three are read first and written back
// unchanged.
void IRecordingGeometry::SetScale(int index, double value) {
  CImageDataStore* store = Store();
  if (!store) return;
  double f[4] = {};
  store->GetAspectFactors(f[0], f[1], f[2], f[3]);
  f[index] = value;
  store->SetAspectFactors(f[0], f[1], f[2], f[3]);
}

int IRecordingGeometry::GetAttributeA() const {
  CImageDataStore* store = Store();
  return store ? store->GetCropEnabled() : 0;
}

int IRecordingGeometry::GetAttributeB() const {
  CImageDataStore* store = Store();
  return store ? store->GetReuseEnabled() : 0;
}
