#pragma once
// CLayerMergeKernels: the two layer-merge kernels of the SIMD shadow render
// object (mode 2), which merge a layer image of several channels into the
// accumulated image, four pixels at a time. Both images are 16-bit
// [rows][components][width] arrays with component 0 the transmittance (Q14)
// and 1, 2, 3 the colour. Each kernel is a template in the sense of the
// render objects' templates: its sixteen operands (the byte distances from a
// row's component 0 to the component it reads or writes, for S and L apart)
// are patched into the holder's block on every call.
//
// Owner: the mode 2 SIMD object (one merge at a time). E_UNEXPECTED while a
// block cannot be committed; the images are then untouched.
#include "dataserver/render3d/stages/VirtualBlock.h"
#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

class CMultiDimArray;

class CLayerMergeKernels {
 public:
  // Rows c .. d - 1, columns a .. b - 1 (a and b multiples of 4, a < b, c < d,
  // inside both images): back to front S.colour = ((S.colour x L.T) >> 16 << 2)
  // + L.colour, S.T = (S.T x L.T) >> 16 << 2; front to back S.colour =
  // ((L.colour x S.T) >> 16 << 2) + S.colour, S.T the same; the layer's
  // pixels are reset (colour 0, T 0x4000).
  HRESULT MergeLayerColorBackToFront(CMultiDimArray& accumulated, CMultiDimArray& layer, int a, int b, int c, int d);
  HRESULT MergeLayerColorFrontToBack(CMultiDimArray& accumulated, CMultiDimArray& layer, int a, int b, int c, int d);

  const CVirtualBlock& GetBackToFrontHolder() const { return m_backToFront; }
  const CVirtualBlock& GetFrontToBackHolder() const { return m_frontToBack; }

 private:
  HRESULT Merge(CVirtualBlock& holder, bool backToFront, CMultiDimArray& s, CMultiDimArray& l, int a, int b, int c,
                int d);
  CVirtualBlock m_backToFront;
  CVirtualBlock m_frontToBack;
};
