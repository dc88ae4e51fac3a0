/*
 * Blends the scan lines of a channel's slices into an accumulation line, as a running maximum or
 * by opacity. BuildProjectionCompositing prepares the tables for one view, and PlaceScanSamples
 * the positions the fast form needs. CompositeScanPlain or CompositeScanFast is then called slice
 * by slice on a line the caller has zeroed, each call building on what the previous ones left
 * there. A fast line has to pass through ClampAccumulation before its values serve as table
 * indices. The brightness table is built here but applied by the caller.
 */
#include "dataserver/calc/volume/ProjectionCompositing.h"

#include <cmath>
#include <cstring>

#include "dataserver/calc/volume/RotatedProjection.h"

namespace {

// The sample s indexes the tables, so the caller must have cut it to kMaximum. In 12-bit, 2048
// stands for full opacity: d 100, s 300 and opacity 1024 give 100 + (200 * 1024 >> 11) = 200.
template <class T>
inline void Composite(const ProjectionCompositing<T>& k, int& d, int s) {
  if (!k.transparent) {
    if (s > d) d = s;
  } else if constexpr (sizeof(T) == 1) {
    d = k.table[static_cast<size_t>(s) * 256 + static_cast<size_t>(d)];
  } else if (k.keepMaximum && s > d) {
    d = s;
  } else {
    d = std::clamp(d + (((s - d) * k.opacity[static_cast<size_t>(s)]) >> 11), 0, ProjectionDepth<T>::kMaximum);
  }
}

// Built for the processor at hand where the compiler can choose at load
// time; the same samples either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PROJECTION_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PROJECTION_CLONES
#endif

// line[i] = max(line[i], scan[i]) for n samples, 32 bytes at a time.
template <class T>
PROJECTION_CLONES void MaximumRun(T* line, const T* scan, int n) {
  constexpr int kLanes = 32 / sizeof(T);
  typedef T Lanes __attribute__((vector_size(32)));
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Lanes a, b;
    // Going through memcpy lets both runs start at any address, since a slice's shift can put the
    // first sample anywhere in the line.
    std::memcpy(&a, line + i, sizeof a);
    std::memcpy(&b, scan + i, sizeof b);
    a = a > b ? a : b;
    std::memcpy(line + i, &a, sizeof a);
  }
  for (; i < n; ++i)
    if (scan[i] > line[i]) line[i] = scan[i];
}
#undef PROJECTION_CLONES

}  // namespace

template <class T>
void BuildProjectionCompositing(ProjectionCompositing<T>& k, const CTransparencyParameters& p, double distance) {
  using D = ProjectionDepth<T>;
  k.transparent = p.m_transparent != 0;
  k.keepMaximum = p.m_keepMaximum != 0;
  // Without transparency the tables stay unbuilt, so brightness has no effect on a maximum
  // projection.
  if (!k.transparent) return;
  const int levels = D::kMaximum + 1;
  k.opacity = OpacityRamp(p, sizeof(T) == 2, distance);
  if constexpr (sizeof(T) == 1) k.table = CompositingTable8(k.opacity, k.keepMaximum);
  const double b = p.m_brightness;
  // An empty table means no brightness step. Above 1 the curve is the one for 1 / b turned about
  // the centre: with b = 2 in 8-bit, i = 51 gives 10, so entry 204 becomes 245. Entries 0 and top
  // map to themselves.
  if (b > 1e-10 && b != 1) {
    const int top = D::kMaximum;
    k.brightness.assign(static_cast<size_t>(levels), 0);
    k.brightness[static_cast<size_t>(top)] = top;
    const double g = 1 / b;
    for (int i = 1; i < top; ++i) {
      if (g >= 1) {
        k.brightness[static_cast<size_t>(i)] =
            std::min(top, static_cast<int>(top * std::pow(static_cast<double>(i) / top, g) + 0.5));
      } else {
        k.brightness[static_cast<size_t>(top - i)] =
            top - std::min(top, static_cast<int>(top * std::pow(static_cast<double>(i) / top, 1 / g) + 0.5));
      }
    }
  }
}

ScanPlacement PlaceScanSamples(int length, int sliceStep) {
  ScanPlacement p;
  p.offset.resize(static_cast<size_t>(std::max(length, 0)));
  p.distinct = true;
  int position = 0;
  // Starting at half a sample rounds to the nearest place. A step of 32768 puts samples at 0, 1,
  // 1, 2, 2; a step of 65535 loses one unit of fraction per sample and still gives 32768 samples
  // distinct places.
  unsigned fraction = 0x8000;
  for (int j = 0; j < length; ++j) {
    p.offset[static_cast<size_t>(j)] = position;
    if (position != j) p.distinct = false;
    fraction += static_cast<unsigned>(sliceStep);
    position += static_cast<int>(fraction >> 16);
    fraction &= 0xFFFF;
  }
  return p;
}

template <class T>
void CompositeScanPlain(const ProjectionCompositing<T>& k, int* line, int size, int origin, int position, int sliceStep,
                        const T* scan, int length) {
  int* acc = line + origin;
  unsigned fraction = 0x8000;
  for (int j = 0; j < length; ++j) {
    const int at = position + origin;
    if (at >= 0 && at < size) Composite(k, acc[position], std::min<int>(scan[j], ProjectionDepth<T>::kMaximum));
    fraction += static_cast<unsigned>(sliceStep);
    position += static_cast<int>(fraction >> 16);
    fraction &= 0xFFFF;
  }
}

template <class T>
void CompositeScanFast(const ProjectionCompositing<T>& k, T* line, int size, int origin, int position,
                       const ScanPlacement& placement, const T* scan, int length) {
  using D = ProjectionDepth<T>;
  const int* offset = placement.offset.data();
  // The samples that land inside the line: offsets never decrease.
  const int start = position + origin;
  // Both branches find the same range; distinct offsets equal their index and need no search. With
  // size 10, start -2 and 20 samples, j runs from 2 to 11 and fills places 0 to 9.
  const int first = placement.distinct ? std::clamp(-start, 0, length)
                                       : static_cast<int>(std::lower_bound(offset, offset + length, -start) - offset);
  const int end = placement.distinct ? std::clamp(size - start, 0, length)
                                     : static_cast<int>(std::lower_bound(offset, offset + length, size - start) - offset);
  if (first >= end) return;
  T* at = line + start;
  if (!k.transparent) {
    if (placement.distinct) {
      // Samples above kMaximum may enter here, because cutting the finished line gives the same
      // maximum as cutting each sample first.
      MaximumRun(at + first, scan + first, end - first);
    } else {
      for (int j = first; j < end; ++j) {
        T& d = at[offset[j]];
        if (scan[j] > d) d = scan[j];
      }
    }
  } else if constexpr (sizeof(T) == 1) {
    const BYTE* table = k.table.data();
    for (int j = first; j < end; ++j) {
      T& d = at[offset[j]];
      d = table[static_cast<size_t>(scan[j]) * 256 + d];
    }
  } else {
    const int* opacity = k.opacity.data();
    for (int j = first; j < end; ++j) {
      T& d = at[offset[j]];
      // The cut must come before the lookup, since opacity has kMaximum + 1 entries.
      const int s = std::min<int>(scan[j], D::kMaximum), was = d;
      if (k.keepMaximum && s > was)
        d = static_cast<T>(s);
      else
        d = static_cast<T>(std::clamp(was + (((s - was) * opacity[s]) >> 11), 0, D::kMaximum));
    }
  }
}

template <class T>
void ClampAccumulation(const T* line, int* out, int size) {
  for (int i = 0; i < size; ++i) out[i] = std::min<int>(line[i], ProjectionDepth<T>::kMaximum);
}

// The template bodies are in this file, so other translation units can link only to the types
// instantiated here.
template void BuildProjectionCompositing<BYTE>(ProjectionCompositing<BYTE>&, const CTransparencyParameters&, double);
template void BuildProjectionCompositing<WORD>(ProjectionCompositing<WORD>&, const CTransparencyParameters&, double);
template void CompositeScanPlain<BYTE>(const ProjectionCompositing<BYTE>&, int*, int, int, int, int, const BYTE*, int);
template void CompositeScanPlain<WORD>(const ProjectionCompositing<WORD>&, int*, int, int, int, int, const WORD*, int);
template void CompositeScanFast<BYTE>(const ProjectionCompositing<BYTE>&, BYTE*, int, int, int, const ScanPlacement&,
                                      const BYTE*, int);
template void CompositeScanFast<WORD>(const ProjectionCompositing<WORD>&, WORD*, int, int, int, const ScanPlacement&,
                                      const WORD*, int);
template void ClampAccumulation<BYTE>(const BYTE*, int*, int);
template void ClampAccumulation<WORD>(const WORD*, int*, int);
