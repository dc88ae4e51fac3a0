#pragma once
// Values to pixel coordinates on a linear axis: offset + factor * value,
// rounded toward minus infinity and kept far inside the int range; NaN
// gives INT_MIN. Every form gives the same coordinates bit for bit.

// Rounded toward minus infinity, kept far inside the int range.
inline int FloorPixel(double v) {
  v = v < -1e9 ? -1e9 : v > 1e9 ? 1e9 : v;
  int i = static_cast<int>(v);
  return v < i ? i - 1 : i;
}

// out[i] = FloorPixel(offset + factor * values[i]) for i < n, in the widest
// form the processor has.
void MapPixels(const double* values, int n, double offset, double factor, int* out);

// The pixel of one equidistant value, as MapEquidistantPixels gives it.
inline int EquidistantPixel(int index, double first, double distance, double offset, double factor) {
  const double value = static_cast<double>(index) * distance + first;
  return FloorPixel(offset + factor * value);
}

// The same for equidistant values made on the way: out[i] =
// FloorPixel(offset + factor * (static_cast<double>(index + i) * distance + first)),
// the value rounded once before it is mapped, as when it is stored first.
void MapEquidistantPixels(int index, int n, double first, double distance, double offset, double factor, int* out);

// The forms on their own, for comparing them; the wide ones need AVX2.
void MapPixelsScalar(const double* values, int n, double offset, double factor, int* out);
void MapPixelsWide(const double* values, int n, double offset, double factor, int* out);
void MapEquidistantPixelsScalar(int index, int n, double first, double distance, double offset, double factor,
                                int* out);
void MapEquidistantPixelsWide(int index, int n, double first, double distance, double offset, double factor,
                              int* out);
bool HasWidePixelMapping();

// The lowest and highest of n > 0 values, false when one of them is NaN. A
// zero may come back with either sign (both map to one pixel).
bool ValueRange(const double* values, int n, double& low, double& high);
bool ValueRangeScalar(const double* values, int n, double& low, double& high);
bool ValueRangeWide(const double* values, int n, double& low, double& high);

// Whether each of n values is no less than the one before it; false at a
// NaN (for n > 1).
bool RunsUp(const double* values, int n);
bool RunsUpScalar(const double* values, int n);
bool RunsUpWide(const double* values, int n);
