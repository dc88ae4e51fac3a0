#pragma once
// Image kinds (CImageDataStore::GetImageKind) the imported series formats
// give their stores, by the series' extents.

constexpr int kSeriesKindZScan = 1;
constexpr int kSeriesKindLineScan = 2;
constexpr int kSeriesKindFrameTimeSeries = 4;
constexpr int kSeriesKindLineTimeSeries = 5;  // one-line z-scans over time
constexpr int kSeriesKindStackTimeSeries = 6;

// The kind of a series of T time points of Z planes of Y lines; -1 when its
// extents say nothing beyond a frame or stack (the store's kind stays).
constexpr int SeriesImageKind(long long timePoints, long long planes, long long lines) {
  if (timePoints > 1) {
    if (planes < 2) return lines > 1 ? kSeriesKindFrameTimeSeries : kSeriesKindLineScan;
    return lines > 1 ? kSeriesKindStackTimeSeries : kSeriesKindLineTimeSeries;
  }
  return lines < 2 && planes > 1 ? kSeriesKindZScan : -1;
}
