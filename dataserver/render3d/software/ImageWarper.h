#pragma once
// CImageWarper: maps an intermediate image onto a 32-bit destination through
// a two-dimensional affine map, row by row: the columns of a row whose source
// position falls inside the source go to SampleSpan (bilinear in 16.16 fixed
// point), the others to FillSpan. Derived warpers choose the two operations.
//
// Lives on the stack of the stage that presents; holds nothing, allocates
// nothing, any thread. A sampled position never reads outside the source:
// its integer part lies in [0, width - 2] x [0, height - 2].
#include "dataserver/render3d/software/WarpSpans.h"

class CDibSurface;
class CMatrix4;
class CMultiDimArray;

class CImageWarper {
 public:
  virtual ~CImageWarper() = default;
  virtual void FillSpan(void* destination, int count, DWORD fillValue);
  virtual void SampleSpan(const WarpSpanArgs& args);

  // Fills destinationHeight rows of destinationWidth pixels (rows in memory
  // order). The source position of column c in row r is
  // (originX + columnStepX c + rowStepX r, originY + columnStepY c + rowStepY r).
  void Warp(void* destinationBits, int destinationWidth, int destinationHeight, const void* source, int sourceWidth,
            int sourceHeight, double rowStepX, double rowStepY, double columnStepX, double columnStepY, double originX,
            double originY, DWORD fillValue, DWORD parameter2 = 0, DWORD parameter3 = 0, DWORD parameter4 = 0);

  // The warp of a two-dimensional image array ([rows][columns]) onto the
  // surface, the six doubles taken from the matrix that maps surface pixels
  // to image coordinates.
  void WarpOntoSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& surfaceToImage,
                       DWORD fillValue, DWORD parameter2 = 0, DWORD parameter3 = 0, DWORD parameter4 = 0);

 protected:
  // Bytes of one destination pixel: 4 here, 1 for the byte warper.
  virtual int DestinationPixelBytes() const { return 4; }
};
