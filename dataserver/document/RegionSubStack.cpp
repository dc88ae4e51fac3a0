/*
 * Checks that the region lies inside the source, resizes the target, carries over the scan
 * description, then copies line by line through two buffers while applying the mask. The fit check
 * has to come first, because the sizes and offsets after it rely on a non-empty rectangle within
 * the planes.
 */
#include "dataserver/document/RegionSubStack.h"

#include <algorithm>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/parameters/OleRecording.h"
#include "interfaces/dataserver/RegionMask.h"

BOOL RegionFitsStore(CImageDataStore& store, const RegionMask& mask) {
  if (mask.Empty() || !store.HasData()) return FALSE;
  const CImageGeometry g = store.GetGeometry();
  const RECT r = mask.rect;
  // right and bottom are exclusive, so a rectangle ending exactly at m_nSamples or m_nLines still
  // fits.
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
         r.right <= static_cast<LONG>(g.m_nSamples) && r.bottom <= static_cast<LONG>(g.m_nLines);
}

BOOL CopyRegionSubStack(CImageDataStore& from, const RegionMask& mask, CImageDataStore& to) {
  if (!RegionFitsStore(from, mask)) return FALSE;
  const CImageGeometry g = from.GetGeometry();
  const RECT r = mask.rect;
  const LONG width = r.right - r.left, height = r.bottom - r.top;
  CImageGeometry geometry(g);
  geometry.m_nSamples = static_cast<DWORD>(width);
  geometry.m_nLines = static_cast<DWORD>(height);
  int changed = 0;
  if (!to.Reallocate(geometry, changed)) return FALSE;

  COleRecording *own = nullptr, *theirs = nullptr;
  if (from.GetRecording(&theirs) && to.GetRecording(&own)) own->CopyFrom(theirs);
  // Each recording is released on its own, since one may have been obtained without the other.
  if (own) own->Release();
  if (theirs) theirs->Release();
  double x = 0, y = 0, z = 0;
  from.GetVoxelSize(x, y, z);
  to.SetVoxelSize(x, y, z);
  double ox = 0, oy = 0, oz = 0;
  from.GetOrigin(ox, oy, oz);
  // The corner is scaled from pixels to voxel units: origin 3, left 10 and voxel size 0.5 give 8.
  // z stays, as all planes are kept.
  to.SetOrigin(ox + r.left * x, oy + r.top * y, oz);
  to.SetImageKind(from.GetImageKind());

  // Each channel is copied in its own sample type (8 bytes cover the widest).
  const size_t words = RegionMaskRowWords(width);
  // whole takes a full source line, because the read starts at sample 0 and r.left is applied only
  // when copying.
  std::vector<BYTE> line(static_cast<size_t>(width) * 8), whole(static_cast<size_t>(g.m_nSamples) * 8);
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    const int type = g.GetChannelDataType(static_cast<int>(c));
    const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(type));
    for (DWORD t = 0; t < g.m_nTimePoints; ++t)
      for (DWORD p = 0; p < g.m_nPlanes; ++p)
        for (LONG l = 0; l < height; ++l) {
          if (!from.ReadLine(static_cast<int>(c), static_cast<int>(t), static_cast<int>(p), r.top + l,
                             static_cast<int>(g.m_nSamples), type, whole.data()))
            return FALSE;
          const DWORD* row = mask.bits + static_cast<size_t>(l) * words;
          for (LONG k = 0; k < width; ++k) {
            // Low bit first: pixel 37 is bit 5 of word 1. k counts from the rectangle's left edge,
            // not the image's.
            const bool inside = (row[k / 32] >> (k % 32)) & 1u;
            BYTE* out = line.data() + static_cast<size_t>(k) * bytes;
            if (inside) std::copy_n(whole.data() + static_cast<size_t>(r.left + k) * bytes, bytes, out);
            else std::fill_n(out, bytes, BYTE{0});
          }
          if (!to.WriteLine(static_cast<int>(c), static_cast<int>(t), static_cast<int>(p), l, width, type, line.data()))
            return FALSE;
        }
  }
  return TRUE;
}
