#pragma once
// CByteImageWarper: the image warp (CImageWarper) for destinations of one
// byte per pixel; fills with FillBytes and samples with SampleByte unless a
// derived warper chooses otherwise.
#include "dataserver/render3d/software/ImageWarper.h"

class CByteImageWarper : public CImageWarper {
 public:
  void FillSpan(void* destination, int count, DWORD fillValue) override;
  void SampleSpan(const WarpSpanArgs& args) override;

 protected:
  int DestinationPixelBytes() const override { return 1; }
};
